#pragma once
// The results of a fit as the variables graph window shows them: coloured lines, some with a
// hint that explains them, and what the window changes besides its results text.
#include "util/tavutil_couleurs.h"

#include <QString>
#include <QStringList>

#include <vector>

// One line of the results, its text colour, and its hint (empty: none).
struct TligneResultat {
    QString texte;
    TColor couleur = 0;
    QString bulle;
    bool operator==(const TligneResultat&) const = default;
};

struct TresultatModele {
    std::vector<TligneResultat> lignes;
    // The fitted values shown in the parameter edits, parameter i at index i - 1; empty when the
    // values were set by hand.
    QStringList valeursParam;
    // An intersection of successive models is shown: its menu items are visible.
    bool intersectionVisible = false;
    // The values were set by hand: the update button is enabled.
    bool majPermise = false;
    // The note the residual graph writes at its bottom left; empty: none.
    QString noteGrapheResidus;
};
