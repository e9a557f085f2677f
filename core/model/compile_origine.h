#pragma once
// The change of origin of an abscissa quantity on one page: its values shifted by the new origin,
// or kept beside a shifted copy. The copy of quantity q is the calculated Variable q + "0",
// defined by q − "Δ" + q, where the constant "Δ" + q holds the origin of each page.
#include "model/compile_types.h"

#include <QString>

class Tpage;

// The expression line of the shifted copy of the quantity named nom: nom0=nom-Δnom.
QString LigneOrigine(const QString& nom);

// Every row of quantity q (a Variable) on page p loses xOrigine.
void DecaleOrigine(Tpage& p, TcodeGrandeur q, double xOrigine);

struct TcopieOrigine {
    bool ok = false;
    bool grandeurCreee = false; // the constant or the copy was made
    QString erreur;             // why nothing changed
};

// Keeps the values of q on page p and gives the shifted copy its values there: the constant
// takes xOrigine on p, the copy q − xOrigine on each row of p. The constant and the copy are
// user quantities found by name, or made when missing (the copy compiled from the right-hand side
// of ligne, as the memo line ligne would define it). When the quantity table cannot take the
// quantities to make, or a name is refused, nothing changes and erreur holds the message.
TcopieOrigine CopieOrigine(Tpage& p, TcodeGrandeur q, double xOrigine, const QString& ligne);
