#pragma once
// What the readers of the native document share: the document reader, the page reader, the merge
// and the import of calculations.
#include "io/textes_lecture.h"
#include "util/maths_vecteur.h"

#include <QString>
#include <QStringList>

#include <vector>

class Tpage;

// Closes the document file read, on every road out.
class TfermeFichierLu {
public:
    TfermeFichierLu() = default;
    ~TfermeFichierLu();
    TfermeFichierLu(const TfermeFichierLu&) = delete;
    TfermeFichierLu& operator=(const TfermeFichierLu&) = delete;
};

// Opens a document to read (the closer above closes it) and reads its first line: False, with
// "Incorrect file format" shown, when that line is not the program's. EInOutError when the file
// cannot be opened.
bool OuvreDocumentLu(const QString& nom);

// The count of a section's head line ("£3 NOM VAR", "&12 OPTIONS"); EFichierIncorrect when it is
// beyond what any section of a document holds, EInOutError when it is too large to be read.
int CompteSection(const QString& ligne);

// Reads n rows of numbers into the columns (nullptr: a field not kept), from row `debut` on; a
// row of a column is stored when the column holds it. Gives the number of rows read whole. At a
// row with too few fields, or a line that begins a section, it stops (complet false) and makes
// the first line that begins a section, or the empty line or end of the file met before it, the
// current line.
int LitLignesValeurs(int n, const std::vector<TVecteur*>& colonnes, bool& complet, int debut = 0);

// The same into the page's columns, which grow as the rows come in; the page's row count becomes
// the number of rows read. std::bad_alloc when memory runs out.
int LitLignesPage(Tpage& page, int n, const std::vector<TVecteur*>& colonnes, bool& complet);

// The page's trailing rows that hold no experimental value go: they are not written.
void RetireLignesVides(Tpage& page);

// The n labelled points of a "REPERE" section, each "value<tab>text", added to the page.
void LitReperes(Tpage& page, int n);

// The name of a quantity as documents hold it: the wavelength and the transmittance of older
// documents have the names of today.
QString NomGrandeurLu(const QString& nom);

// The name an expression line defines: its text before the first "=", cut before a "[" or a
// "'", without blanks around it; empty for a line without "=" or a comment.
QString NomDefini(const QString& ligne);

// Skips the n lines of a section, then every "&" section that follows; the first line after
// them becomes the current line.
void SauteSectionEtSousSections(int n);

// The keyword stands at the fourth character of a head line, right after "£", a one-digit count
// and the blank.
bool MotCleEn4(const QString& ligne, const QString& motCle);

// The integer of a line; EInOutError when the line holds none.
int EntierLu(const QString& ligne);
