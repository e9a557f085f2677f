#pragma once
// A grid of texts, addressed (column, row) like the program's string grids: row 0 holds the
// titles, row 1 the units when the grid has them. Printing, the clipboard and the LaTeX export
// read the windows' grids through it.
#include <QString>

class TgrilleTextes {
public:
    virtual ~TgrilleTextes() = default;
    virtual int NbreColonnes() const = 0;
    virtual int NbreLignes() const = 0;
    virtual QString Texte(int colonne, int ligne) const = 0;
};
