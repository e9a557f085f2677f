#include "graph/reglagesgraphe.h"

int decalage3D = 2;
std::uint8_t genreResiduNormalise = 0;
std::uint8_t optionsIndicateur = 0;
