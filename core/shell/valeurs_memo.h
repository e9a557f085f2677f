#pragma once
// The expressions memo of the quantities window as the compiler sees it: what each line is, how
// a line is made ready for the parser, how the memo is tidied, where an error lies in the memo
// text, the compilation of the whole memo and the values shown beside its lines. The window
// keeps the display (styles, selection, focus, messages) and calls these on the memo's lines.
#include "model/compile_types.h"

#include <QString>
#include <QStringList>

#include <vector>

// What a memo line is to the compilation.
enum class TgenreLigneMemo {
    commentaire, // empty, blank, or first non-blank character "'" or ";"
    debutBoucle, // "for " at the very start
    finBoucle,   // "end" at the very start: alone, followed by ";" or by "for"
    expression,  // no name to assign: no "=", or "=" first once blanks are removed
    definition   // name = expression, with primes or brackets after the name
};
TgenreLigneMemo GenreLigneMemo(const QString& ligne);

// The line as the parser reads it: each blank-delimited word operator (XOR, AND, OR, NAND, MOD,
// in any letter case) has its two blanks turned into "$", then every blank and control
// character goes. origines, when given, receives for each character kept its index in the line.
QString LigneCompilable(const QString& ligne, std::vector<int>* origines = nullptr);

// Empty first lines go (a line of blanks is not empty); then, while the memo has at least three
// lines and its last two are empty, the last one goes.
void RangeMemo(QStringList& lignes);

// The 0-based character of the memo text (line breaks counted as one character) where the
// faulty text of line ligneErreur starts, posErreur being 1-based within that line.
int DebutErreurMemo(const QStringList& lignes, int ligneErreur, int posErreur);

// The comment the compiler puts after a line that uses a fitted or global parameter.
inline const QString texteParametreModele =
    QStringLiteral("Use of a modeling parameter (which may therefore be removed)");
inline const QString texteSyntaxeIndice = QStringLiteral("Syntax: x[i]=, not x[i+1]=");
inline constexpr int aideSyntaxeIndice = 22;

// Compiles memo line i into its quantity (comments succeed at once). On failure: False, the
// message in texteErreurCompile, posErreur (1-based, within the line as the memo holds it, blanks
// counted) and longErreur on the faulty text, and aide the help topic of the error. The line may be rewritten (old syntax), and
// a comment may be inserted after it (a modelling parameter used).
bool CompileLigne(QStringList& lignes, int i, int& posErreur, int& longErreur, int& aide);

struct TresultatCompileMemo {
    bool ok = true;
    int ligne = -1;       // the line that failed
    int debut = 0;        // where its faulty text starts in the memo text (DebutErreurMemo)
    int longueur = 0;     // and its length
    int aide = 0;         // help topic of the error
    QString message;      // texteErreurCompile
};

// The memo's whole compilation: DebutCompilation, the memo tidied, its lines compiled in order
// until one fails (FOR and END lines open and close loops), then FinCompilation, which
// recalculates every page in either case.
TresultatCompileMemo CompileLignesMemo(QStringList& lignes);

// The value shown beside a memo line: a bare expression computed as a calculator line (its value
// and unit), a global constant as name, value and unit. False when the line shows nothing.
bool TexteValeurLigne(const QString& ligne, QString& texte);

// After a successful compilation: the first experimental constant without value on the current
// page that some quantity uses, reported by a message that names it ("Enter an initial value of
// k in the Parameters tab" for a differential equation or a recurrence), its code in `manquant`;
// empty when none.
QString ParametreExpManquant(TcodeGrandeur* manquant = nullptr);
inline const QString texteGrandeurPredefinie =
    QStringLiteral("Define the declared quantity by a line x= or x[0]=a");
// In a simulation document, some quantity declared by an "[0]" line was never defined.
bool GrandeurPredefinieIndefinie();

// The labels of a quantity's kind and of its way of calculation, as the quantity list's status
// text and the properties of a quantity show them; empty for the kinds without one.
QString LibelleGenreGrandeur(TgenreGrandeur genre);
QString LibelleGenreCalcul(TgenreCalcul genre);
