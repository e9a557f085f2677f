#pragma once
// Changing the number of rows of a page, and copying a page with new first variables. The data
// columns (experimental Variables) are reduced or enlarged; calculated columns come back with the
// page's recalculation; text and uncertainty columns are left as they are.
#include <QString>

#include <memory>

class Tpage;
class Tgrandeur;

// Binds the current page to the quantities again (its constants, then its columns), after a
// routine worked on other pages.
void LiePageCourante();

// The largest number of rows a resampling may ask for.
inline constexpr int NmesMaxEchantillon = 1048576;
// The smallest number the spin buttons go down to.
inline constexpr int NmesMinEchantillon = 16;
// The oversampling interpolates at most this many data columns besides the abscissa.
inline constexpr int NbreColonnesSurechantillon = 6;

// Keeps one row out of N (2..16): row j takes row N.j; the page ends with n div N rows.
void UnSurNPage(Tpage& page, int N);
// Thins the page to about M rows (0 < M < rows): row 0, every multiple of the step
// s = n div M + 1 up to n - s, and the last row. Nothing happens for M <= 0 or M >= rows.
void DecimePage(Tpage& page, int M);
// Band-limited oversampling towards M rows: c = floor(M/n) new abscissas per interval of the
// abscissa (slot 0), c more beyond the last row, and the first six other data columns
// interpolated by a sum of 33 sinc terms. The page ends with 1 + n.c rows. False, nothing done,
// for a page without rows, without an abscissa column, or when the result would pass 2^20 rows.
bool SurechantillonnePage(Tpage& page, int M);

// The count of the spin buttons: down to the power of two below (at least 16), up to the power
// of two above (at most 2^20); from a power of two, the next one.
int NmesSpinBas(int nmes);
int NmesSpinHaut(int nmes);

// Resizes a page to the new number, as both dialogs do: below its rows one out of N (unSurN) or
// a thinning, above an oversampling; egalSurechantillonne: an equal number oversamples too.
void ChangeNmesPage(Tpage& page, int newNmes, bool unSurN, int facteur, bool egalSurechantillonne);

// A trial quantity for an expression typed in a dialog: compiled as a calculated quantity.
// Nullptr when it does not compile, with texteErreurCompile and the 1-based position and length
// of the faulty text.
std::unique_ptr<Tgrandeur> GrandeurEssai(const QString& expression, int& posErreur, int& LongErreur);

// What the copy of a page is asked for.
struct TreglageCopie {
    int pageCopiee = 1;  // the source page
    int nbreCopies = 1;  // 1..16
    int newNmes = 0;     // the requested number of rows
    bool unSurN = false; // reduce by one row out of `facteur`
    int facteur = 2;
    QString labelX, labelY; // "t=", as the dialog shows them, for the comment
};

// Appends copies of page `pageCopiee`: the first two Variables take the values of gx and gy
// evaluated on its rows, the other data columns and the page constants are copied, the row count
// changes as asked, and each copy is recalculated and commented. Stops at the page limit. When a
// page was made it becomes current, MajAjoutPage is sent and the document is flagged as changed.
// Gives the number of copies made.
int CopiePages(Tgrandeur& gx, Tgrandeur& gy, const TreglageCopie& reglage);

// Resamples the current page to newNmes rows (an equal number oversamples), recalculates it,
// sends MajAjoutPage and flags the document as changed. Nothing happens without a current page,
// or for a thinning to 0 rows.
void EchantillonnePageCourante(int newNmes, bool unSurN, int facteur);
