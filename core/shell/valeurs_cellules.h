#pragma once
// The rules of the quantities window's grids that need no screen: the display prefix of a
// column, whether the keyboard-entry row exists, storing a typed text into a page, the
// automatic increment of the entry row and the fields of a pasted line.
#include "model/compile_types.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class Tgrandeur;
class Tpage;

// The power of ten shown in front of the unit of a column whose largest magnitude is `maxi`:
// a multiple of three (engineering steps); when the unit has a power of its own, corrected so
// that both powers add up to a multiple of three.
std::int8_t PuissanceAffichage(double maxi, std::int8_t puissanceUnite);

// Display prefixes (PuissAff, CoeffAff) of the variables for the page shown (null: none get
// one), of the page constants and fitted parameters over every page, and of the global
// constants and global parameters from their current values.
void PrepareColonnesVariab(const Tpage* page);
void PrepareColonnesParam();
void PrepareColonnesParamGlb();

// The table of values offers a row into which the user types new data: documents typed at the
// keyboard, read from a file or pasted, or any document while data may be modified.
bool LigneEntreeAutorisee();

// What storing a typed text did.
enum class TstockageCellule { rien, texte, valeur, incertitude };

// Stores the text typed into row `ligne` of quantity `index` (a Variable) on the page: a text
// quantity keeps the text; an experimental or equation quantity stores the value read with its
// number format, or with `incertitude` the uncertainty read as an expression, both typed in the
// column's displayed unit; an empty text stores NaN. A text that cannot be read raises the
// reader's error and stores nothing. Rows beyond the page's capacity store nothing.
TstockageCellule StockeCelluleVariab(Tpage& page, TcodeGrandeur index, int ligne, bool incertitude,
                                     const QString& texte);

// A value typed into a row reaches other rows: some calculated quantity is not worked out row by
// row from its own row alone (derivatives, integrals, smoothing, filters, recurrences, values of
// other rows or pages, functions of whole columns, constants calculated from the columns). The
// table then recalculates the whole page after an edit, not the edited row only.
bool CalculDependDesAutresLignes();

// The step of the automatic increment from the text of the last value typed: one unit of the
// last digit shown ("0.30" gives "0.01", "2.5E-3" gives "0.1E-3").
QString TexteIncrementAuto(const QString& texte);
// The value that continues x1, x2, x3 (the column's last three values, x3 the last) when their
// two differences agree within half the step of `texteDernier`; NaN otherwise.
double IncrementAuto(const QString& texteDernier, double x1, double x2, double x3);

// The fields of a line split by commas or blanks, double quotes grouping (a doubled quote inside
// stands for one).
QStringList ChampsVirgules(const QString& ligne);
