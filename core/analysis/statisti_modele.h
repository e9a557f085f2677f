#pragma once
// The statistics of one quantity of the document without a screen: the calculators loaded from
// the pages (one per page for a column, one gathered over the pages for a per-page value), the
// characteristics and class tables as texts, the display power of ten, the theoretical curves
// and the settings block of the statistics window in the native document.
#include "model/compile_types.h"
#include "util/statcalc.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class Tgrandeur;
class Tunite;

class TmodeleStatistique {
public:
    TmodeleStatistique();

    QString NomStat;     // the studied quantity; empty: the first variable
    QString NomEffectif; // the headcount or frequency column of the given modes
    TClasseStat classe = csAuto; // the class mode chosen in the options
    TcodeGrandeur indexStat = 1;
    TcodeGrandeur indexEffectif = 0;
    TcalculStatistique StatGlb; // one value per page for a constant or a fitted parameter
    TcalculStatistique* statCourante = &StatGlb;
    bool PoissonPermis = false;

    Tgrandeur* GrandeurStat() const;
    bool EstVariable() const;
    // Resolves the names, loads the calculators of every page and computes the one shown.
    // False when the document has no quantity.
    bool Charge();
    void RemplitStatPages();
    // Loads page p alone when the quantity is a column and its calculator is still empty.
    void RemplitStatPage(int p);
    // The calculator of page p.
    static TcalculStatistique& StatPage(int p);

    // Values taken out by the user: they stay out of the current calculator until the quantity,
    // the current page or the document changes (a rebuild reloads the calculators).
    void RetireValeurs(int premier, int dernier);
    void OublieRetraits() { retraits_ = {}; }

private:
    struct Tretraits {
        TcodeGrandeur index = grandeurInconnue;
        int page = -1;
        TVecteur valeurs;
    };
    Tretraits retraits_;
    int pageRetraits() const;
    void AppliqueRetraits(TcalculStatistique& s, int page);
    void ChargePage(int i);
};

// How the tables write a value: divided by 10^exposant with `decimales` decimals, followed by
// "·10" and the exponent in superscript when the quantity has no usable unit.
struct TformatStatistique {
    int exposant = 0;
    int decimales = 0;
    bool suffixe = false;
    // The values are written in full, their digits beyond what a general format shows: the
    // median is written so too.
    bool enEntier = false;
    QString Valeur(double v) const;
};
TformatStatistique FormatStatistique(const TcalculStatistique& s, const Tunite& unite, int precisionDefaut);

// The characteristics table: one label and one value per row (10 rows, 14 with a target), the
// values with the quantity's unit.
std::vector<std::array<QString, 2>> GrilleCaracteristiques(const TcalculStatistique& s, Tunite& unite,
                                                           const TformatStatistique& f);
// The class table, row 0 the header; rows of 2 or 3 cells by the class mode.
std::vector<QStringList> GrilleClasses(const TcalculStatistique& s, Tunite& unite, const TformatStatistique& f);
// The first and last non-empty classes (indices of NbreDist); l < i when none.
void ClassesOccupees(const TcalculStatistique& s, int& i, int& l);

// The points of a theoretical curve; `debut` is the first one drawn.
struct TcourbeStatistique {
    TVecteur X, Y;
    int debut = 0;
};
// Expected counts of a class of width EcartDist under the normal law of the data.
TcourbeStatistique CourbeGauss(const TcalculStatistique& s);
int KmaxPoisson(const TcalculStatistique& s);
TcourbeStatistique CourbePoisson(const TcalculStatistique& s);
TcourbeStatistique CourbeBinome(const TcalculStatistique& s);
// Whole values with a mean below 64.
bool PoissonPossible(const TcalculStatistique& s);

// ---- The settings block "£0 STATISTIQUE"

struct TreglagesBlocStatistique {
    QString NomStat, NomEffectif;
    bool gauss = false, distribution = false, poisson = false, binome = false;
    int classe = 0;
    // State (0 normal, 1 minimised, 2 maximised), top, left, width, height.
    std::optional<std::array<int, 5>> fenetre;
};
// Writes the sections after the block head; the window section only when given.
void EcritBlocStatistique(const TreglagesBlocStatistique& r);
// Reads the sections from ligneCourante on, updating r; returns on the first line after them.
// A class-mode line that is not an integer raises EInOutError.
void LitBlocStatistique(TreglagesBlocStatistique& r);
