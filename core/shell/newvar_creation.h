#pragma once
// The creation of one quantity from the fields of the new-quantity dialog. Experimental
// variables and parameters and text variables are added to the document here; calculated
// quantities, derivatives, integrals and smoothed quantities are only checked, and the line
// that defines them is built for the quantities window to append to its memo and compile.
#include <QString>

// The kinds offered, in the order of the dialog's radio group and pages.
enum TgenreNouvelleGrandeur : int {
    nvVariable,   // experimental Variable
    nvParametre,  // experimental Constante, or one generated from the page number
    nvCalcul,     // symbol=expression, or an Euler pair of lines
    nvDerivee,    // symbol=DIFF(y,x[,degree,points])
    nvIntegrale,  // symbol=INTG(expression,x)
    nvLissage,    // symbol=LISSEC(y,order)
    nvTexte       // text Variable
};

// The function field of an Euler quantity s: "s[i-1]+( )*(t[i]-t[i-1])", t being quantity 0
// (no blank between the parentheses when `blanc` is false).
QString FonctionEuler(const QString& symbole, bool blanc);

// The fields of the dialog when OK is pressed.
struct TsaisieNouvelleGrandeur {
    int genre = nvVariable;
    QString symbole;
    QString unite;
    QString commentaire;
    // Parameter generated over the pages ("Generation auto.").
    bool generation = false;
    QString expressionGeneration;
    int nbrePagesGeneration = 1;
    // Calculated quantity.
    bool euler = false;
    QString fonction;
    QString valeurInitiale;
    // Derivative: y, x, and with the options the smoothing (0 affine, 1 parabolic) and points.
    QString deriveeY;
    QString deriveeX;
    bool optionsDerivee = false;
    int lissageDerivee = 1;
    int pointsDerivee = 5;
    // Integral.
    QString integrale;
    QString variableIntegration;
    // Smoothing.
    QString aLisser;
    int ordreLissage = 3;
};

// Where the dialog puts the focus when it stays open.
enum class TchampNouvelleGrandeur { aucun, symbole, unite, fonction, integrale };

struct TresultatNouvelleGrandeur {
    bool accepte = false;
    TchampNouvelleGrandeur focus = TchampNouvelleGrandeur::aucun;
    // The faulty text within the focused field (0-based start), when there is one.
    int debutErreur = 0;
    int longueurErreur = 0;
    // What the quantities window appends to its memo, in this order, each when not empty.
    QString LigneInit;
    QString LigneCompile;
    QString LigneSignif;
    // The quantity is defined by LigneCompile and was not created.
    bool Arecompiler = false;
};

inline const QString texteDonneesNonModifiables =
    QStringLiteral("Data cannot be edited (see Options, Acquisition)");

// Checks the fields and creates or describes the quantity. `saisie` comes back as the dialog
// must now show it: the symbol without blanks, "Generation auto." or "Euler method" unticked
// when they no longer apply. Errors and questions go through the user interface; on refusal
// nothing is added to the document.
TresultatNouvelleGrandeur CreeNouvelleGrandeur(TsaisieNouvelleGrandeur& saisie);

// Appends pages until the document has `nbrePages`, each with page 1's row count and its column
// of quantity 0, then evaluates the parameter of slot k, an expression of "iPage", on every page.
void GenereParametre(int k, int nbrePages);
