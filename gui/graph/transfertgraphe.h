#pragma once
// A snapshot of the settings of one graph that the user can set: what each of its six curves
// plots and how, how each axis world is scaled, and the graph options. It carries them between a
// graph and its axes dialog, between a graph and the per-page settings of the graph window, and
// between those and the native document, where one carrier is one page block. Its values, and
// their defaults, are those of TdonneesTransfert.
#include "graph/typesgraphe.h"
#include "shell/donneestransfert.h"

#include <cstdint>

class TgrapheTav;

class TtransfertGraphe : public TdonneesTransfert {
public:
    // Every field from the graph: all six curves and all eleven worlds.
    void AssignEntree(const TgrapheTav& Agraphe);
    // Every field onto the graph. Zero stays in a range only on a linear scale, in the carrier
    // too; a graph with one scale per unit or a common zero has no reversed axis; the current
    // page takes the carrier's indicator.
    void AssignSortie(TgrapheTav& Agraphe);

    // Appends the page block of page numero to the document being written. It holds the slots
    // that plot a curve (both names naming a variable or a constant), in their order; nothing is
    // written when there is none. The pen styles go in a section of their own, only when one is
    // not solid.
    void Ecrit(int numero);
    // Reads a page block; ligneCourante holds its first section head. Returns with ligneCourante
    // holding the line after the block. A line that should hold an integer and does not, a value
    // outside its enumeration, or the end of the file inside a section raises EInOutError; a
    // section count beyond any page's rows raises EFichierIncorrect.
    void Lit();
};

// A curve's plot modes packed for the XML document, and back: only the modes it stores.
std::uint16_t TraceVersEntier(TsetTrace t);
TsetTrace EntierVersTrace(std::uint16_t n);

// The readers of the page block, for the graph windows' own sections: the integer a line read as
// text holds, and a value of an enumeration 0..maximum (which indexes fixed tables). Each raises
// EInOutError otherwise.
int EntierLigneTexte(const QString& ligne);
int ValeurEnumeration(int valeur, int maximum);
