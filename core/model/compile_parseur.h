#pragma once
// The reader of the expression language: it turns the text of one expression into its tree.
//
// A recursive-descent reader over the one-character, one-token look-ahead of the lexer, with
// an explicit operand stack: every rule pushes the node it built and the enclosing rule takes
// its operands from the stack. Names resolve against the document's quantities and parameters,
// the tables of built-in functions and a few keywords; while a model is read, unknown names
// become fitted parameters; expressions that use the imaginary unit are made real at the end.
#include "model/compile_lexer.h"
#include "model/compile_types.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class ECompile;

// ---- Document flags read or written while an expression is read

// Where the current document came from; the simulation step "Δt" is usable only in a
// simulation.
enum TmodeAcquisition : std::uint8_t {
    acqClavier,
    acqFichier,
    acqExterne,
    acqPressePapier,
    acqRS232,
    acqSimulation,
    acqVideo,
    acqSon,
    acqChronophoto,
    acqCourbes,
    acqArduino,
    acqOscilloArduino
};
extern TmodeAcquisition modeAcquisition;
// The text of each kind in documents; the kinds after the last are written as the last.
inline const std::array<QString, acqOscilloArduino + 1> nomsAcquisition = {
    QStringLiteral("CLAVIER"),       QStringLiteral("FICHIER"), QStringLiteral("EXTERNE"),
    QStringLiteral("PRESSE-PAPIER"), QStringLiteral("RS232"),   QStringLiteral("SIMULATION"),
    QStringLiteral("VIDEO"),         QStringLiteral("SON"),     QStringLiteral("CHRONOPHOTO"),
    QStringLiteral("COURBES"),       QStringLiteral("ARDUINO"), QStringLiteral("OSCILLOARDUINO")};
// A FOR loop of the calculation memo is open: the row index "i" may be used.
extern bool BoucleEnCours;
// An expression used a parameter outside its allowed set.
extern bool ParamModeleUtilise;

// ---- Names of the built-in functions (letter case ignored when matched)

// The name of a scalar built-in; empty for the codes that are never read from a text.
QString NomFonction(TCodeFonction code);
// The scalar built-in of that name.
bool ChercheFonction(const QString& nom, TCodeFonction& code);
// The French or English name of a column function; empty for the codes that have none.
QString NomFonctionGlb(TCodeFonctionGlb code, bool anglais);
// The column function of that name, the French names searched first; only those with
// francaisSeulement. A name shared by two codes gives the first of them.
bool ChercheFonctionGlb(const QString& nom, TCodeFonctionGlb& code, bool francaisSeulement = false);

// One operand of a column function as it is typed: a quantity or an expression.
struct TargumentGlb {
    const Tgrandeur* grandeur = nullptr;
    const Telement* expression = nullptr;
};
// The operands of a column-function node in the order the language reads them, for the writers
// that give a call back as it could be typed again (an optional operand left out is not
// written); empty for the functions whose text is not a plain call of their name.
std::vector<TargumentGlb> ArgumentsFonctionGlb(const Telement* p);

// ---- Reading one expression

inline constexpr int tailleMaxPile = 128;

class TanalyseurExpression {
public:
    // fonction: its expression is the text, its depend the allowed set on entry, its addrY the
    // quantity defined. Ajuste: unknown names become parameters of the pool GenreParam.
    // ordreEqua: 1 or 2 for a differential equation, -1 for a recurrence, otherwise 0.
    TanalyseurExpression(Tfonction& fonction, bool Ajuste, TgenreGrandeur GenreParam, int ordreEqua);
    ~TanalyseurExpression();
    TanalyseurExpression(const TanalyseurExpression&) = delete;
    TanalyseurExpression& operator=(const TanalyseurExpression&) = delete;

    // Frees the previous tree, reads the first token and prepares the allowed set.
    void Debut();
    // Reads the whole expression; fails with "syntax error" when something is left before the
    // unit, and makes a complex expression real.
    void LitExpression();
    // The tree read, taken off the stack.
    Pelement Resultat();
    // After an ECompile: frees every operand, keeps the message in texteErreurCompile and puts
    // the parameter counts back.
    void Abandon(const ECompile& e);

    int posErreur() const { return lex.posErreur; }
    int longErreur() const { return lex.longErreur; }
    bool complexePresent() const { return complexe; }

private:
    // grammar
    void Expression();
    void Terme();
    void Puissance();
    void Facteur();
    void FacteurParenthese();
    void Test();
    void Nombre();
    void FacteurNom();
    void IncertitudeType();
    void SiAlorsSinon();
    void PieceWiseRegle();
    void FonctionGlbRegle(TCodeFonctionGlb code);
    void DeriveeForme();
    void Reference();
    void UtiliseParametre(TgenreGrandeur genre, int k);
    void NouveauParametre();
    void IndiceParametre(Tgrandeur* g);
    void IndiceGrandeur(Tgrandeur* g);
    void PageGrandeur(Tgrandeur* g);

    // pieces of the column functions
    void ExigeToken(char16_t c, const char* message);
    void ExigeSeparateur(bool virguleSeule = false);
    void ExigeParentheseFermante();
    Tgrandeur* LitVariable(bool exigeVariable);
    Pelement LitExpressionArgument();
    Pelement LitEquation();
    Pelement LitFiltre();
    Pelement LitNumeroPage();

    // operand stack
    void Empile(Pelement p);
    // The operand on top, which must have been pushed above plancher.
    Pelement Depile(int plancher = 0);
    Pelement Negation(Pelement p);
    [[noreturn]] void Erreur(const QString& message) const { lex.Erreur(message); }

    // the complex expressions made real
    void ConversionReelle();

    static int SlotDe(const Tgrandeur* g);

    TlexeurExpression lex;
    Tfonction& f;
    bool Ajuste;
    TgenreGrandeur GenreParam;
    int ordreEqua;
    std::array<Pelement, tailleMaxPile> pile;
    int profondeur = 0;
    int imbrication = 0;
    // The next factor is the first of an expression that has no sign: "*" or "/" there are
    // reported as an expression that starts with an operator.
    bool debutExpression = false;
    bool complexeAutorise = false;
    bool complexe = false;
    TsetGrandeur permis;
    int nbreParamGlbDebut = 0;
    int nbreParamNormalDebut = 0;
};

// Reads fonction.expression into fonction.calcul as above (an order-0 expression). False with
// the error position and length of the faulty token and the message in texteErreurCompile.
bool AnalyseExpression(Tfonction& fonction, int& posErreur, int& LongErreur, bool Ajuste = false,
                       TgenreGrandeur GenreParam = ParamNormal, int ordreEqua = 0);
