#include "graph/grillecurseur.h"

#include <algorithm>

void TgrilleCurseur::SetRowCount(int n)
{
    lignes_.resize(static_cast<std::size_t>(std::max(0, n)));
}

QString TgrilleCurseur::Cells(int colonne, int ligne) const
{
    if (colonne < 0 || colonne > 1 || ligne < 0 || ligne >= RowCount()) {
        return {};
    }
    return lignes_[static_cast<std::size_t>(ligne)][static_cast<std::size_t>(colonne)];
}

void TgrilleCurseur::SetCells(int colonne, int ligne, const QString& texte)
{
    if (colonne < 0 || colonne > 1 || ligne < 0 || ligne >= RowCount()) {
        return;
    }
    lignes_[static_cast<std::size_t>(ligne)][static_cast<std::size_t>(colonne)] = texte;
}
