#pragma once
// Operations that change the set of pages of the document or the rows of one page: appending,
// deleting, merging and sorting pages, turning pages into columns of the first page, deleting
// rows, recomputing the column functions after a deletion and keeping the model intervals
// inside the rows. Deletions and groupings push their undo records; the groupings announce
// themselves on the change-notification bus.
#include "model/compile_types.h"
#include "util/maths_vecteur.h"

#include <QStringList>

class Tpage;

// ---- Pages of the document

// Makes a page current for new data: the empty last page when there is one, else a new page
// after the last. False when the document already has 32 pages or the page cannot be made.
bool AjoutePage();
// Always appends a new page and makes it current; false with 32 pages or when it cannot be made.
bool NouvellePage();
// Deletes page index (1..NbrePages), keeping it in an undo record when sauve. The only page of
// the document is emptied instead.
void SupprimePage(int index, bool sauve);
// Appends the rows of the active pages to the first active page, as long as a page stays below
// 2^20 rows; a page that cannot take the next one's rows gives way to it. Every page becomes
// active again and the last page that took rows becomes current. A page holds one value per
// constant: the names of the constants that a page appended gave another value, which the
// grouped page does not keep, are returned.
QStringList GroupePages();
// Turns pages 2..NbrePages into columns of page 1: the experimental Variable x of page n becomes
// the experimental Variable "x<n>" of page 1. Page 1 alone remains and becomes current. Nothing
// is done while NomsColonnesRefuses() names any.
void GroupeColonnes();
// The names GroupeColonnes would give its columns and constants that it cannot give: a name a
// quantity already has (its values would be overwritten, or the column left out with its page),
// one two of the columns would share, one the name rules refuse. Empty when it can go on.
QStringList NomsColonnesRefuses();
// Stable sort of the pages by increasing value of a constant, or of a fitted parameter; the pages
// whose value is missing (NaN) come last, in their order.
void TriPagesConst(TcodeGrandeur index);
void TriPagesParam(TCodeParam k);

// ---- Rows of a page

// Rows debut..fin-1 of every Variable of the page emptied (values, uncertainties, texts): rows a
// shortened or cleared page no longer holds must not come back in its entry row nor under a row
// typed there.
void VideLignesPage(Tpage& page, int debut, int fin);
// Deletes rows debutL..finL (in either order, clipped to the rows of the page) with an undo
// record, then recomputes the column functions of the page.
void SupprimeLignes(Tpage& page, int debutL, int finL);
// Asks whether to delete the points of the page that lie strictly inside the rectangle, x read
// from quantity indexX and y from indexY; rows whose y is NaN go too. No undo record. True when
// rows were deleted.
bool EffacePage(Tpage& page, double xdebut, double ydebut, double xfin, double yfin, int indexX, int indexY);
// Recomputes, after a row deletion, the quantities that rest on a whole column: the column
// functions and everything computed from them.
void calculGlb(Tpage& page);
// The quantities calculGlb computes again. The others are worked out row by row from the same
// row's values: a deletion moves their values with the rows.
TsetGrandeur GrandeursCalculGlb();
// Brings the row intervals of the four model lines back inside the rows of the page, past the
// rows where the model's x or y is missing.
void VerifIntervalles(Tpage& page);
// The intervals VerifIntervalles would give the page, the page left as it is.
void IntervallesVerifies(const Tpage& page, TtableauBorne<int, 1, NbreMaxModeles>& debuts,
                         TtableauBorne<int, 1, NbreMaxModeles>& fins);
// The interval of model line i becomes every row of the page, less the rows at either end where
// the model's x or y is missing.
void ResetDebutFin(Tpage& page, TCodeIntervalle i);
