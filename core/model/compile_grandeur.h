#pragma once
// Quantities, compiled functions and model lines of the document.
//
// A quantity owns its three functions; a function owns its tree; a model line also owns its
// residual statistics and its chi-square tree. The columns a quantity points at belong to the
// page bound last and are only referred to.
#include "model/compile_types.h"
#include "model/compile_unite.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_couleurs.h"

#include <QString>
#include <array>
#include <memory>

class TcalculStatistiqueResidu;
class TcolonneDifferee;

class Tfonction {
public:
    Tfonction();
    virtual ~Tfonction();
    Tfonction(const Tfonction&) = delete;
    Tfonction& operator=(const Tfonction&) = delete;

    Tgrandeur* addrY = nullptr;   // the quantity defined; nil for passing expressions
    Tgrandeur* addrYp = nullptr;  // its first derivative in a differential equation
    Tgrandeur* addrYp2 = nullptr; // its second derivative in a second-order equation
    QString expression;           // as the user wrote it; the description of an experimental quantity
    Pelement calcul;              // nil for an experimental quantity
    TsetGrandeur depend;
    TgenreCalcul genreC = g_fonction;
    bool isSysteme = false; // solved step by step with other functions
    bool ContientCalculGlb = false;
    bool bruitPresent = false;

    // Sets genreC, isSysteme and ContientCalculGlb from the tree; gf receives the kind of value
    // the expression gives (Variable, Constante or ConstanteGlb).
    void genreFonction(TgenreGrandeur& gf);
    // depend := the slots of the quantities the tree names.
    void SetDependF();
    // The first experimental Variable the function rests on, directly or through calculated
    // Variables; grandeurInconnue when none.
    TcodeGrandeur ChercheDebutDepend();
    // Replaces every reference to x by a copy of x's own tree.
    void ChangementVariable(Tgrandeur* x);
    // d := the derivative of the tree with respect to x; dep := the slots it names.
    void DeriveePartielle(Tgrandeur* x, Pelement& d, TsetGrandeur& dep);
};

class Tgrandeur : public TuniteCalc {
public:
    // The empty unit, NaN value, a Variable with an experimental formula of empty text.
    Tgrandeur();
    ~Tgrandeur() override;
    Tgrandeur(const Tgrandeur&) = delete;
    Tgrandeur& operator=(const Tgrandeur&) = delete;

    // Empty unit, then name N, unit text U (read when not empty), description or expression E
    // and kind Agenre.
    void init(const QString& N, const QString& U, const QString& E, TgenreGrandeur Agenre);
    // Title of column headers and axes.
    QString TitreAff() const;
    // The titles show the description (the expression text) in place of the name.
    bool TitreSignification() const;
    // The quantity holding the initial value of this differential-equation quantity, created
    // when missing; raises ECompile "Too many parameters" when a parameter is asked for and the
    // pool is full.
    TcodeGrandeur ChercheValeurInitiale(Tgrandeur*& g0, bool isParam);

    TgenreGrandeur genreG = Variable;
    double valeurCourante;       // at the row evaluated, or on the current page
    double valeurCouranteIm = 0; // imaginary part, for the filters only
    double IncertCourante = 0;
    std::unique_ptr<Tfonction> fonct;
    TVecteur* valeur = nullptr; // columns of the page bound last
    TcolonneDifferee* ValIncert = nullptr;
    TVecteur* valeurR = nullptr; // its Fourier transform: real part,
    TVecteur* valeurI = nullptr; // imaginary part
    TVecteur* valeurA = nullptr; // and amplitude
    std::array<double, NbreMaxPages + 1> valeurPage{};
    std::array<double, NbreMaxPages + 1> IncertPage{};
    std::unique_ptr<Tfonction> IncertCalcA; // type-A uncertainty
    std::unique_ptr<Tfonction> IncertCalcB; // type-B uncertainty
    bool AffSignif = false;                 // titles show the expression instead of the name
    TgenreMecanique GenreMecanique = gm_position;
    bool isCurseur = false;
    ToptionCurseur optionCurseur = coX;
    ToptionCurseurF optionCurseurF = gFrequence;
    QString nomVarPosition; // the position a velocity, acceleration or initial value belongs to
    bool valeurModelisee = false;
    TcodeGrandeur indexG = grandeurInconnue; // own slot in tabGrandeurs
    TcodeGrandeur indexOld = grandeurInconnue;
    Tgrandeur* varInit = nullptr;
    // An equation of the expressions started from this constant: it goes with the last of them,
    // even when a failed compilation came between (the trees that named it are gone by then).
    bool departEquation = false;
    // The column that "f" and "iPage" own; valeur points at it.
    TVecteur valeurPropre;
};

class Tmodele : public Tfonction {
public:
    Tmodele();
    ~Tmodele() override;

    TcodeGrandeur indexX = grandeurInconnue;
    TcodeGrandeur indexY = grandeurInconnue;
    TcodeGrandeur indexYp = grandeurInconnue;
    bool Ajuste = false; // a fitted "=" line rather than a ":=" definition
    bool Implicite = false;
    bool Lineaire = false;
    TgenreGrandeur GenreParam = ParamNormal;
    QString enTete;
    TColor couleur = 0;
    int LigneMemo = 0;
    bool IsSinusoide = false;
    bool IsCosinus = false;
    TVecteur valeurYEuler;
    double CoeffSI = 1;
    bool VariableEgalAbscisse = false;
    TcodeGrandeur Amplitude = 0;
    TcodeGrandeur Phase = 0;
    TcodeGrandeur PeriodeOuFrequence = 0;
    std::unique_ptr<TcalculStatistiqueResidu> ResiduStat;
    double SommeCarreY = 0;
    double sigmaY = 0;
    double chi2Relatif = 0;
    int NbreParamModele = 0;
    int NbrePointsModele = 0;
    Pelement fchi2;
    bool ErreurModele = false;
    int PosErreurModele = 0;
    double pValueWald = 0;
    TcodeGrandeur indexPente = 0;
    TcodeGrandeur indexOrigine = 0;
};
