#pragma once
// Expression trees: the node record, the shared constant nodes, the builders (two of which
// simplify as they build), deep copy and freeing.
//
// A tree owns all its sub-trees through Pelement links; the quantities it names are only
// referred to. The five shared nodes belong to no tree and are never freed while the program
// runs: a number node whose value is exactly 0, 1 or 2 is always the shared one, so trees may
// compare against them by identity.
#include "model/compile_types.h"
#include "util/maths_fonctions.h"

// One node. Each kind reads only its own group of fields.
struct Telement {
    explicit Telement(TCodeElement type) : TypeElement(type) {}

    TCodeElement TypeElement;

    // Operateur: "+", "-", "*", "/", "^", "<", ">", "=", "≤", "≥", "A" (and), "O" (or),
    // "X" (exclusive or), "N" (not-and), "M" (remainder), "&" (angle of a point),
    // "@" (sum of angles), "#" (difference of angles).
    char16_t CodeOp = 0;
    Pelement OperG, OperD;

    // Fonction: AdresseF is the entry of tabFonctionsMath for CodeF, copied when built.
    TCodeFonction CodeF = FonctInconnue;
    TFonctionMath AdresseF = nullptr;
    Pelement Operand;

    // FonctionGlb. varx and vary are not owned; OperandDer holds a derivative tree made by the
    // compiler; typeGlb is the kind of value of OperandGlb; valeurGlb the page-wide value.
    TCodeFonctionGlb CodeFglb = Minimum;
    Pelement OperandGlb, OperandDer, OperandDebut, OperandFin;
    Tgrandeur* varx = nullptr;
    Tgrandeur* vary = nullptr;
    TgenreGrandeur typeGlb = Variable;
    double valeurGlb = 0;
    double valeurInitDer = 0;

    // IfThenElse.
    Pelement test, positif, negatif;

    // PieceWise: one link of a chain of conditions; the last link has no test and no value and
    // holds the final value in PWtestElse.
    Pelement PWtest, PWthen, PWtestElse;

    // Nombre.
    double Valeur = 0;

    // Grandeur and Incert.
    Tgrandeur* Pvar = nullptr;

    // GrandeurIndicee and IncertIndicee: the row (or page) is IndexLigne when present, else
    // Numero; the page of a Variable is indexPage when present.
    Tgrandeur* Pvariab = nullptr;
    Pelement IndexLigne, indexPage;
    double Numero = 0;

    // grandeurEuler: indexMod caches the model whose integration gave the values
    // (0 not searched yet, -1 none).
    Tgrandeur* PvariabE = nullptr;
    Pelement IndexLigneE;
    int indexMod = 0;

    // BoucleFor.
    Tgrandeur* PvariabI = nullptr;
    Pelement Istart, Iend;
    TcodeGrandeur VarStart = grandeurInconnue;
    TcodeGrandeur VarEnd = grandeurInconnue;
};

// The shared constant nodes, made once when the document model starts.
extern Telement* elementZero;
extern Telement* elementUn;
extern Telement* elementDeux;
extern Telement* elementPi;
extern Telement* elementJ;

// Makes the five shared nodes (J, 0, 1, 2, π in that order) when they do not exist yet.
void CreeElementsPartages();
// Frees them at program end; every tree must be gone by then.
void LibereElementsPartages();
bool EstElementPartage(const Telement* p);

// ---- Builders

// The shared node for 0, 1 or 2; otherwise a new number node.
Pelement NouveauNombre(double x);
Pelement NouvelleFonction(TCodeFonction code, Pelement operand);
Pelement NouvelleGrandeur(Tgrandeur* g);
Pelement NouvelleIncert(Tgrandeur* g);
Pelement NouvelleGrandeurIndicee(Tgrandeur* g, Pelement IndexLigne, Pelement indexPage, double Numero);
Pelement NouvelleGrandeurEuler(Tgrandeur* g, Pelement IndexLigneE);
Pelement NouvelleFonctionGlb(TCodeFonctionGlb code, Pelement OperandGlb, Pelement OperandDebut,
                             Pelement OperandFin, Tgrandeur* varx, Tgrandeur* vary);
Pelement NouvelleFonctionGlbComplete(TCodeFonctionGlb code, Pelement OperandGlb, Pelement OperandDebut,
                                     Pelement OperandFin, Tgrandeur* varx, Tgrandeur* vary, double valeurGlb,
                                     double valeurInitDer);
// An operator node. A right operand that is an arithmetic operator over two numbers is folded
// into one number first; x^(1/2) becomes racine(x).
Pelement NouvelOperateur(char16_t op, Pelement gauche, Pelement droite);
Pelement NouveauSiAlorsSinon(Pelement test, Pelement positif, Pelement negatif);
Pelement NouveauPieceWise(Pelement test, Pelement alors, Pelement sinon);
// An operator with the neutral and absorbing operands 0 and 1 taken out.
Pelement OperateurSimplifie(char16_t op, Pelement a, Pelement b);
// A function with the square of a root, the root of a square and the values at 0 and 1 taken
// out.
Pelement FonctionSimplifiee(TCodeFonction code, Pelement u);

// An independent deep copy; nil for nil.
Pelement CopieElement(const Telement* p);
// Frees the tree (never a shared node nor a quantity it names) and sets p to nil.
void LibereElement(Pelement& p);
// An operator or function path from the root reaches the imaginary unit.
bool ContientRacineMoinsUn(const Telement* p);
