#pragma once
// A new document whose values the user will type: the quantities declared in the rows of the
// keyboard set-up, and the first graph of the variables graph window that goes with them (which
// variable is the abscissa, which axis each ordinate uses and its default range).
#include "model/compile_types.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// One row of either grid; a parameter row leaves Minimum and Maximum empty.
struct TligneClavier {
    QString symbole;
    QString unite;
    QString signification;
    QString minimum = QStringLiteral("0");
    QString maximum;
};

inline constexpr int nbreLignesVariables = 4;
inline constexpr int nbreLignesParametres = 2;

// An axis of the first graph, numbered from 0 in the order the variables need them.
struct TaxeClavier {
    TcodeGrandeur grandeur = grandeurInconnue; // the quantity the axis records
    bool avecBornes = false;                   // a default range was readable
    double minimum = 0;
    double maximum = 0;
};

// The curve of variable row r (2 to 4) is curve r - 1: its ordinate and the axis it uses.
struct TcourbeClavier {
    QString nomY;
    TcodeGrandeur codeY = grandeurInconnue;
    int axe = 0;
};

struct TgrapheClavier {
    QString nomX; // the variable of row 1, abscissa of every curve
    TcodeGrandeur codeX = grandeurInconnue;
    std::vector<TaxeClavier> axes;
    std::vector<TcourbeClavier> courbes;
    bool grapheMinMax = true; // a range was readable for every axis: the graph keeps them
};

// Where the cursor goes when a row is refused.
struct TrefusClavier {
    bool parametres = false; // in the parameters grid, else the variables grid
    int ligne = 0;           // 1-based data row
    int colonne = 0;         // 0 Symbol, 1 Unit
};

struct TresultatClavier {
    bool accepte = false;
    TrefusClavier refus;
    TgrapheClavier graphe;
    // The comment lines, each behind "'", for the expression memo.
    QStringList lignesMemo;
};

// Builds the quantities of the empty document from the rows, in order: variables, then
// parameters. A refused symbol or unit empties the document and stops at that row. `triCoche`
// is the state of "Automatic sorting based on the first variable".
TresultatClavier ConstruitDocumentClavier(const std::array<TligneClavier, nbreLignesVariables>& variables,
                                          const std::array<TligneClavier, nbreLignesParametres>& parametres,
                                          const QStringList& commentaire, bool triCoche);
