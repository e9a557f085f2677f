#pragma once
// What the grid files of the quantities window share: the current page, the key filter of a
// cell and the status texts of the grids.
#include <QChar>
#include <QString>

#include "model/compile_types.h"

class Tgrandeur;
class Tpage;
class TmodeleVariab;
class QTableView;
class QWidget;

// The current page; null in an empty document.
Tpage* PageGrille();

// The character that a key typed into a cell of quantity g's column becomes: itself, another
// (the decimal separator), or the null character when the column refuses it. Digits (and the
// characters of angles in a column of degrees) flag `page` for sorting.
QChar FiltreToucheCellule(QChar c, const Tgrandeur* g, Tpage* page);

// The editor of a cell of the grid, while one is open and has the focus; else null.
QWidget* EditeurOuvert(const QTableView* grille);

// Width of the row numbers' column for a page of nmes rows.
int LargeurNumeros(int nmes);
TgenreCalcul GenreCalculColonne(const TmodeleVariab& modele, int colonne);

inline const QString texteAideEntete =
    QStringLiteral("Double-click the header to change the unit or the uncertainty");
// The hint over a cell that takes a value; F2 edits only in the grid that has the keys.
inline const QString texteAideCellule =
    QStringLiteral("Right-click: shortcut menu; F2: edit a cell; double-click the header: change the unit or "
                   "the uncertainty");
inline const QString texteAideCelluleSansF2 =
    QStringLiteral("Right-click: shortcut menu; double-click the header: change the unit or the uncertainty");
