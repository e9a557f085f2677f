#pragma once
// A snapshot of the settings of one graph that the user can set: what each of its six curves
// plots and how, how each axis world is scaled, and the graph options. It carries them between a
// graph and its axes dialog, between a graph and the per-page settings of the graph window, and
// between those and the native document, where one carrier is one page block.
#include "graph/typesgraphe.h"
#include "util/enumerations.h"
#include "util/maths_vecteur.h"

#include <QString>
#include <array>
#include <cstdint>

class TgrapheTav;
class Tindicateur;

class TtransfertGraphe {
public:
    // The defaults of a new graph: each curve plots Y against X as a line on world 1, in the
    // colour and marker of its rank; every world linear, from zero, not reversed.
    TtransfertGraphe();

    // Every field from the graph: all six curves and all eleven worlds.
    void AssignEntree(const TgrapheTav& Agraphe);
    // Every field onto the graph. Zero stays in a range only on a linear scale, in the carrier
    // too; a graph with one scale per unit or a common zero has no reversed axis; the current
    // page takes the carrier's indicator.
    void AssignSortie(TgrapheTav& Agraphe);

    // Appends the page block of page numero to the document being written. It holds the curve
    // slots 1..n, n being the number of slots that plot a variable against a variable; nothing is
    // written when there is none.
    void Ecrit(int numero);
    // Reads a page block; ligneCourante holds its first section head. Returns with ligneCourante
    // holding the line after the block. A line that should hold an integer and does not, a value
    // outside its enumeration, or the end of the file inside a section raises EInOutError; a
    // section count beyond any page's rows raises EFichierIncorrect.
    void Lit();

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

// A curve's plot modes packed for the XML document, and back: only the modes it stores.
std::uint16_t TraceVersEntier(TsetTrace t);
TsetTrace EntierVersTrace(std::uint16_t n);

// The readers of the page block, for the graph windows' own sections: the integer a line read as
// text holds, and a value of an enumeration 0..maximum (which indexes fixed tables). Each raises
// EInOutError otherwise.
int EntierLigneTexte(const QString& ligne);
int ValeurEnumeration(int valeur, int maximum);
