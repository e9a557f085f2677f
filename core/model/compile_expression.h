#pragma once
// Compiling texts into the document's objects: one expression into the tree of a function, one
// statement of the calculation memo into a calculated quantity, the uncertainty expressions of
// a quantity into their trees, and a proposed name into a verdict.
//
// A memo compilation rebuilds every calculated quantity from the memo text: DebutCompilation
// keeps the experimental and text quantities at the front of the table and parks the others in
// the ring of removed quantities; each statement is then compiled in memo order
// (CompileLigneMemo, or CompileBoucle and FinBoucle for loop lines); FinCompilation settles
// kinds, units and lists and recalculates the pages. A quantity that comes back under the same
// name within one compilation takes over the settings the user gave it.
#include "model/compile_types.h"

#include <QString>

// ---- What the compiler asks of the variables graph window

// The window installs itself when it is created; while none is installed its options read as
// their defaults.
class TinterfaceGrapheVariab {
public:
    virtual ~TinterfaceGrapheVariab() = default;
    // The fit option "Initial value (diff. equa.)": fitting a differential equation also
    // determines its initial value.
    virtual bool AjusteOrigine() const = 0;
};

// Installs the window's side (nullptr: none); the caller keeps ownership. Returns the one
// installed before.
TinterfaceGrapheVariab* FixeInterfaceGrapheVariab(TinterfaceGrapheVariab* interface);
TinterfaceGrapheVariab* InterfaceGrapheVariab();

// ---- Compiling

// Compiles f.expression into f.calcul. The caller fills f.depend with the quantities the text
// may name and f.addrY with the quantity defined. Ajuste: unknown names become parameters of
// the pool GenreParam. ordreEqua 1 or 2: a differential equation of that order, whose tree is
// wrapped with the initial values it starts from. On failure: False, no tree, the message in
// texteErreurCompile and the 1-based position and length of the faulty text; the parameter
// counts are put back.
bool compileF(Tfonction& f, int& posErreur, int& LongErreur, bool Ajuste, TgenreGrandeur GenreParam,
              int ordreEqua);

// Compiles the expression of g as a calculated quantity (ordreEqua 0, 1 or 2): its kind, the
// unit written after "_" (a "'" or ";" after the unit starts a comment), and what a quantity of
// the same name removed by this memo compilation carried. Sets g.Correct to the result.
bool CompileG(Tgrandeur& g, int& posErreur, int& LongErreur, int ordreEqua);

// Compiles the two uncertainty expressions of g; True when every non-empty one compiled.
bool CompileIncertitude(Tgrandeur& g);

// Whether nom may name a new quantity; indexExclu is a slot whose own name does not count as
// taken (grandeurInconnue: none). On refusal the reason is in texteErreurCompile.
bool VerifNom(const QString& nom, TcodeGrandeur indexExclu);

// ---- Memo compilation

void DebutCompilation();
// Rewrites the old forms of the signal functions in a memo line; True when the line changed.
bool MajSyntaxe(QString& ligne);
// Compiles one statement "name = expression" of the memo; primes after the name make it a
// differential equation of order 1 or 2. The caller has set aside comment lines, loop lines
// and bare expressions. ligne may come back rewritten (MajSyntaxe), to be written back to the
// memo. On failure the quantities the line added are removed again, and posErreur counts from
// the start of the line.
bool CompileLigneMemo(QString& ligne, int& posErreur, int& LongErreur);
// The name part of a statement: the primes that end nom are taken off, and the order of the
// differential equation they make is given (0, 1 for "'", 2 for "''" or a double quote).
int RetirePrimes(QString& nom);
// Defines (or, for a quantity declared before, completes) the calculated quantity nom with the
// expression. On failure of the name check: posErreur 1 and the length of the name; on failure
// of the expression, posErreur comes back shifted by decalage (where the expression starts in
// its line), and the quantities added are removed again.
bool CompileDefinitionMemo(const QString& nom, const QString& expression, int ordre, int decalage,
                           int& posErreur, int& LongErreur);
void FinCompilation();
// The user has just chosen the angle mode: FinCompilation leaves it as it is while the angle
// units of the quantities stay the same. RazDocument forgets it.
void NoteChoixAngle();
void OublieChoixAngle();

// Typical magnitude of values in the unit of g, read from the first quantity of the same unit
// that has values; 1 when none has.
double OrdreDeGrandeur(const Tgrandeur& g);
