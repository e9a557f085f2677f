#pragma once
// The values of a graph settings carrier: what each of the six curves of a graph plots and how,
// how each axis world is scaled, and the graph options, as plain values that the axes dialog's
// rules read and change without a graph or a window. The carrier of the graph kernel adds the
// copies to and from a graph and the page block of the document.
#include "reglages/options_reglages.h"
#include "shell/typescourbe.h"
#include "util/enumerations.h"
#include "util/maths_vecteur.h"

#include <QString>
#include <array>

class Tindicateur;

class TdonneesTransfert {
public:
    // The defaults of a new graph: each curve plots Y against X as a line on world 1, in the
    // colour and marker of its rank; every world linear, from zero, not reversed.
    TdonneesTransfert();

    std::array<Tgraduation, nbreMondes> Grad{};
    std::array<bool, nbreMondes> Zero{};
    std::array<double, nbreMondes> MinidB{};
    std::array<bool, nbreMondes> AxeInverse{};
    TtableauBorne<TsetTrace, 1, maxOrdonnee> Trace;
    TtableauBorne<Tligne, 1, maxOrdonnee> Ligne;
    TtableauBorne<QString, 1, maxOrdonnee> nomX;
    TtableauBorne<QString, 1, maxOrdonnee> nomY;
    TtableauBorne<TindiceMonde, 1, maxOrdonnee> iMonde;
    TtableauBorne<TColor, 1, maxOrdonnee> Couleur;
    TtableauBorne<TPenStyle, 1, maxOrdonnee> Style;
    TtableauBorne<Tmotif, 1, maxOrdonnee> Motif;
    TtableauBorne<QString, 1, maxOrdonnee> couleurPoint; // expression colouring each point; empty for none
    TtableauBorne<TcodeCouleur, 1, maxOrdonnee> codeCouleur;
    TsetOptionGraphe optionGr;
    TsetOptionModele optionModele;
    bool SuperposePage = false;
    double ZeroPolaire = 0;
    bool FilDeFer = false;
    bool UseDefaut = false;
    bool UseDefautX = false;
    bool useZoom = false;
    int PasPoint = 1;
    bool AutoTick = true;
    Tindicateur* indicateur = nullptr; // an entry of the indicator dialog's list; never owned
};
