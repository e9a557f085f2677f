/*
 * Keeps a rectangular table of strings: each row holds colonnes_ cells, so both cell accessors
 * need only compare their indexes with colonnes_ and the row count.
 */
#include "graph/grillecurseur.h"

#include <algorithm>

void TgrilleCurseur::SetRowCount(int n)
{
    // Only the added rows are copied from this blank row; kept rows retain their texts.
    lignes_.resize(static_cast<std::size_t>(std::max(0, n)),
                   std::vector<QString>(static_cast<std::size_t>(colonnes_)));
}

void TgrilleCurseur::SetColCount(int n)
{
    colonnes_ = std::max(1, n);
    for (auto& ligne : lignes_) {
        ligne.resize(static_cast<std::size_t>(colonnes_));
    }
}

QString TgrilleCurseur::Cells(int colonne, int ligne) const
{
    if (colonne < 0 || colonne >= colonnes_ || ligne < 0 || ligne >= RowCount()) {
        return {};
    }
    return lignes_[static_cast<std::size_t>(ligne)][static_cast<std::size_t>(colonne)];
}

void TgrilleCurseur::SetCells(int colonne, int ligne, const QString& texte)
{
    if (colonne < 0 || colonne >= colonnes_ || ligne < 0 || ligne >= RowCount()) {
        return;
    }
    lignes_[static_cast<std::size_t>(ligne)][static_cast<std::size_t>(colonne)] = texte;
}
