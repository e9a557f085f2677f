/*
 * Defines the settings shared by the graphs, with their start values. ReglagesGrapheParDefaut
 * repeats those values, so a start value has to be changed in both places.
 */
#include "graph/reglagesgraphe.h"

int decalage3D = 2;
std::uint8_t genreResiduNormalise = 0;
std::uint8_t optionsIndicateur = 0;
double gammaGris = 1.0;
bool faussesCouleurs = true;
int nbreDecadesDB = 2;
int nbreVecteurs = 32;
bool prolongeAcceleration = false;
bool projeteVitesse = false;
bool vecteurPointSelectionne = false;
QString messageResidus;

// Settings the header merely aliases are not reset here.
void ReglagesGrapheParDefaut()
{
    decalage3D = 2;
    genreResiduNormalise = 0;
    optionsIndicateur = 0;
    gammaGris = 1.0;
    faussesCouleurs = true;
    nbreDecadesDB = 2;
    nbreVecteurs = 32;
    prolongeAcceleration = false;
    projeteVitesse = false;
    vecteurPointSelectionne = false;
    messageResidus.clear();
}
