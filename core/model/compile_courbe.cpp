// Curves of the models and the crossing of two models.
#include "model/compile_courbe.h"

#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_recalcul.h"
#include "util/erreurs.h"
#include "util/uniteker.h"
#include "util/nan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int intervallesGrossiers = 192;

std::size_t Taille(int i)
{
    return static_cast<std::size_t>(i);
}

void AssureTaille(TVecteur& X, TVecteur& Y, std::size_t n)
{
    if (X.size() < n)
        X.resize(n, NaN);
    if (Y.size() < X.size())
        Y.resize(X.size(), NaN);
}

Tpage* PageCourante()
{
    if (pageCourante < 1 || pageCourante > NbrePages)
        return nullptr;
    return tabPages[pageCourante].get();
}

void IndiceLigne(double valeur)
{
    if (Tgrandeur* i = tabGrandeurs[cIndiceLigne])
        i->valeurCourante = valeur;
}

// Keeps the points 0..dernier whose values are all valid for `garde`, in order; gives the index
// of the last one kept (-1 when none).
template <class Garde> int RetirePoints(int dernier, Garde garde, std::initializer_list<TVecteur*> vecteurs)
{
    int n = 0;
    for (int i = 0; i <= dernier; ++i) {
        if (!garde(i))
            continue;
        if (n != i)
            for (TVecteur* v : vecteurs)
                (*v)[Taille(n)] = (*v)[Taille(i)];
        ++n;
    }
    return n - 1;
}

// Shell sort of points 0..dernier by cle, the other vectors moved along.
void TriShell(TVecteur& cle, std::initializer_list<TVecteur*> autres, int dernier)
{
    const int n = dernier + 1;
    int ecart = 1;
    while (ecart < n / 3)
        ecart = 3 * ecart + 1;
    std::vector<double> valeurs(autres.size());
    for (; ecart >= 1; ecart /= 3) {
        for (int i = ecart; i < n; ++i) {
            const double c = cle[Taille(i)];
            std::size_t a = 0;
            for (TVecteur* v : autres)
                valeurs[a++] = (*v)[Taille(i)];
            int j = i;
            while (j >= ecart && cle[Taille(j - ecart)] > c) {
                cle[Taille(j)] = cle[Taille(j - ecart)];
                for (TVecteur* v : autres)
                    (*v)[Taille(j)] = (*v)[Taille(j - ecart)];
                j -= ecart;
            }
            cle[Taille(j)] = c;
            a = 0;
            for (TVecteur* v : autres)
                (*v)[Taille(j)] = valeurs[a++];
        }
    }
}

// Smallest and largest valid values of v over 0..dernier; NaN for both when there is none.
void Etendue(const TVecteur& v, int dernier, double& mini, double& maxi)
{
    mini = NaN;
    maxi = NaN;
    for (int i = 0; i <= dernier; ++i) {
        const double y = v[Taille(i)];
        if (!std::isfinite(y))
            continue;
        if (!(y >= mini))
            mini = y;
        if (!(y <= maxi))
            maxi = y;
    }
}

bool Courbure(const TVecteur& v, int k, double seuil)
{
    return std::fabs(v[Taille(k + 1)] + v[Taille(k - 1)] - 2 * v[Taille(k)]) > seuil;
}

// Factor from the value a column holds to the quantity's current value, as the row loader
// applies it: the unit prefix when the calculation accounts for prefixes.
double FacteurSI(const Tgrandeur* g)
{
    return uniteSIActive && g && g->puissance != 0 ? g->coeffSI : 1;
}

double Evalue(Telement* p)
{
    try {
        return EvalueElement(p);
    } catch (const EErreur&) {
        return NaN;
    }
}

// Sets the abscissa of a model of the graph of variables, and with it the quantities of the
// model that follow the rows of the current page.
class TabscisseModele {
public:
    explicit TabscisseModele(Tmodele& modele) : abscisse(tabGrandeurs[modele.indexX]), page(PageCourante())
    {
        IndiceLigne(0);
        // The Variables the model reads, and those the formulas of its calculated ones read in
        // turn: a formula evaluated at a row must find its own inputs at that row too.
        TsetGrandeur lues = modele.depend;
        for (bool ajout = true; ajout;) {
            ajout = false;
            for (int i = 0; i < TtabGrandeurs::taille; ++i) {
                const Tgrandeur* g = tabGrandeurs[i];
                if (!lues.test(Taille(i)) || !g || g->genreG != Variable || g->fonct->genreC != g_fonction)
                    continue;
                const TsetGrandeur avant = lues;
                lues |= g->fonct->depend;
                ajout = ajout || lues != avant;
            }
        }
        for (int i = 0; i < TtabGrandeurs::taille; ++i) {
            Tgrandeur* g = tabGrandeurs[i];
            if (lues.test(Taille(i)) && i != modele.indexX && g && g->genreG == Variable)
                aRafraichir.push_back(g);
        }
        if (!abscisse || !page || modele.indexX >= TtabGrandeurs::taille)
            return;
        colonne = &page->ValeurVar[modele.indexX];
        lignes = std::min(page->nmes(), static_cast<int>(colonne->size()));
        if (lignes < 2)
            return;
        bool monotone = modele.indexX == 0;
        if (!monotone && lignes >= 3) {
            const bool croissant = (*colonne)[2] > (*colonne)[0];
            monotone = true;
            for (int i = 1; i < lignes && monotone; ++i)
                monotone = croissant ? (*colonne)[Taille(i)] >= (*colonne)[Taille(i - 1)]
                                     : (*colonne)[Taille(i)] <= (*colonne)[Taille(i - 1)];
        }
        if (!monotone)
            return;
        origine = (*colonne)[0];
        pente = (lignes - 1) / ((*colonne)[Taille(lignes - 1)] - origine);
        retrouveLignes = true;
    }

    void Fixe(double x)
    {
        if (!abscisse)
            return;
        abscisse->valeurCourante = x * (uniteSIActive ? abscisse->coeffSI : 1);
        const int ligne = retrouveLignes ? Ligne(x) : -1;
        if (ligne >= 0 && ligne < lignes) {
            IndiceLigne(ligne);
            // The columns at that row, as the fit loads them.
            for (Tgrandeur* g : aRafraichir) {
                if (g->fonct->genreC == g_fonction)
                    continue;
                const TVecteur& v = page->ValeurVar[g->indexG];
                g->valeurCourante = Taille(ligne) < v.size() ? v[Taille(ligne)] * FacteurSI(g) : NaN;
            }
        }
        // Then the formulas, in slot order, which follow the abscissa between the rows, and also
        // where no row is found for it.
        for (Tgrandeur* g : aRafraichir)
            if (g->fonct->genreC == g_fonction)
                g->valeurCourante = Evalue(g->fonct->calcul.get());
    }

private:
    int Ligne(double x) const
    {
        const double r = std::nearbyint(pente * (x - origine));
        if (std::isfinite(r))
            return r < 0 ? -1 : r >= lignes ? lignes : static_cast<int>(r);
        int meilleure = -1;
        double ecart = std::numeric_limits<double>::infinity();
        for (int i = 0; i < lignes; ++i) {
            const double d = std::fabs((*colonne)[Taille(i)] - x);
            if (d < ecart) {
                ecart = d;
                meilleure = i;
            }
        }
        return meilleure;
    }

    Tgrandeur* abscisse;
    Tpage* page;
    const TVecteur* colonne = nullptr;
    std::vector<Tgrandeur*> aRafraichir;
    int lignes = 0;
    bool retrouveLignes = false;
    double pente = 0;
    double origine = 0;
};

void DiviseParCoeff(const Tmodele& modele, TVecteur& Y, int dernier)
{
    if (modele.CoeffSI == 1)
        return;
    for (int i = 0; i <= dernier; ++i)
        Y[Taille(i)] /= modele.CoeffSI;
}

double Valeur(const Tgrandeur* g)
{
    return g ? g->valeurCourante : NaN;
}

} // namespace

void GenereM(Tmodele& modele, TVecteur& X, TVecteur& Y, double miniX, double maxiX, bool logX,
             int& PointFinal, int place)
{
    AssureTaille(X, Y, Taille(intervallesGrossiers + 1));
    const int N = place >= 0 ? std::max(place, intervallesGrossiers) : static_cast<int>(X.size()) - 1;
    // Points added at a bend, and the fine step they are spaced by: even when every other coarse
    // point is refined the total stays within N + 1.
    const int b = 2 * (N - intervallesGrossiers) / intervallesGrossiers;
    const int c = 96 * b + intervallesGrossiers;
    const bool ratio = logX;
    const double pas = ratio ? std::pow(10.0, std::log10(maxiX / miniX) / intervallesGrossiers)
                             : (maxiX - miniX) / intervallesGrossiers;
    const double pasFin = ratio ? std::pow(10.0, std::log10(maxiX / miniX) / c) : (maxiX - miniX) / c;

    TabscisseModele abscisse(modele);
    auto ordonnee = [&](double x) {
        abscisse.Fixe(x);
        return Evalue(modele.calcul.get());
    };
    for (int i = 0; i <= intervallesGrossiers; ++i) {
        const double x = ratio ? miniX * std::pow(pas, i) : miniX + i * pas;
        X[Taille(i)] = x;
        Y[Taille(i)] = ordonnee(x);
    }
    auto valide = [&](int i) { return !std::isnan(Y[Taille(i)]); };
    const int dernier = RetirePoints(intervallesGrossiers, valide, {&X, &Y});
    double bas = 0, haut = 0;
    Etendue(Y, dernier, bas, haut);
    const double seuil = (haut - bas) / 128;
    PointFinal = dernier + 1;
    for (int k = 1; k < dernier;) {
        if (b > 0 && PointFinal + b <= N + 1 && Courbure(Y, k, seuil)) {
            double x = X[Taille(k - 1)];
            AssureTaille(X, Y, Taille(PointFinal + b));
            for (int j = 0; j < b; ++j) {
                x = ratio ? x * pasFin : x + pasFin;
                X[Taille(PointFinal + j)] = x;
                Y[Taille(PointFinal + j)] = ordonnee(x);
            }
            PointFinal += b;
            k += 2;
        } else
            ++k;
    }
    PointFinal = RetirePoints(PointFinal - 1, valide, {&X, &Y});
    TriShell(X, {&Y}, PointFinal);
    DiviseParCoeff(modele, Y, PointFinal);
}

void GenereMGlb(Tmodele& modele, TVecteur& X, TVecteur& Y, double miniX, double maxiX, bool logX,
                int& PointFinal)
{
    constexpr int intervalles = 256;
    AssureTaille(X, Y, Taille(intervalles + 1));
    Tgrandeur* abscisse = tabGrandeurs[modele.indexX];
    double facteur = 1;
    if (abscisse && uniteSIActive && abscisse->fonct->genreC == g_experimentale)
        facteur = std::pow(10.0, abscisse->puissance);
    const double pas =
        logX ? std::pow(10.0, std::log10(maxiX / miniX) / intervalles) : (maxiX - miniX) / intervalles;
    for (int i = 0; i <= intervalles; ++i) {
        X[Taille(i)] = i == 0 ? miniX : logX ? X[Taille(i - 1)] * pas : X[Taille(i - 1)] + pas;
        if (abscisse)
            abscisse->valeurCourante = X[Taille(i)] * facteur;
        Y[Taille(i)] = Evalue(modele.calcul.get());
    }
    DiviseParCoeff(modele, Y, intervalles);
    PointFinal = intervalles;
}

void GenereEquation(Tmodele& modele, TVecteur& X, TVecteur& Y, Tgrandeur& axeX, Tgrandeur& axeY, TCodePage p,
                    int& PointFinal)
{
    constexpr int points = 341;
    AssureTaille(X, Y, Taille(points));
    IndiceLigne(0);
    PointFinal = points - 1;
    const int dernierSlot = std::max<int>(axeX.indexG, axeY.indexG);
    Tgrandeur* abscisse = tabGrandeurs[modele.indexX];
    Tgrandeur* modelee = tabGrandeurs[modele.indexY];
    Tgrandeur* pilote = abscisse;
    if (abscisse && abscisse->fonct->genreC != g_experimentale) {
        const TcodeGrandeur debut = abscisse->fonct->ChercheDebutDepend();
        if (debut != grandeurInconnue)
            pilote = tabGrandeurs[debut];
    }
    const Tpage* page = p <= NbrePages ? tabPages[p].get() : nullptr;
    if (!pilote || !modelee || !page || pilote->indexG >= TtabGrandeurs::taille) {
        std::fill(X.begin(), X.begin() + points, NaN);
        std::fill(Y.begin(), Y.begin() + points, NaN);
        return;
    }
    double bas = 0, haut = 0;
    const TVecteur& colonne = page->ValeurVar[pilote->indexG];
    Etendue(colonne, std::min(page->nmes(), static_cast<int>(colonne.size())) - 1, bas, haut);
    const double pas = (haut - bas) / points;
    modelee->valeurCourante = NaN;

    auto calculee = [](const Tgrandeur* g) {
        return g && g->genreG == Variable &&
               (g->fonct->genreC == g_fonction || g->fonct->genreC == g_equation);
    };
    for (int k = 0; k < points; ++k) {
        try {
            // The range is read in the column's unit, the formulas take the quantity's value.
            pilote->valeurCourante = (bas + k * pas) * FacteurSI(pilote);
            for (int s = pilote->indexG + 1; s <= modele.indexX && s < TtabGrandeurs::taille; ++s) {
                Tgrandeur* g = tabGrandeurs[s];
                if (calculee(g))
                    g->valeurCourante = EvalueElement(g->fonct->calcul.get());
            }
            modelee->valeurCourante = EvalueElement(modele.calcul.get());
            for (int s = modele.indexY + 1; s <= dernierSlot && s < TtabGrandeurs::taille; ++s) {
                Tgrandeur* g = tabGrandeurs[s];
                if (calculee(g) && g->fonct->depend.test(modele.indexY))
                    g->valeurCourante = EvalueElement(g->fonct->calcul.get());
            }
            X[Taille(k)] = Valeur(&axeX) / FacteurSI(&axeX);
            Y[Taille(k)] = Valeur(&axeY) / FacteurSI(&axeY);
        } catch (const EErreur&) {
            X[Taille(k)] = NaN;
            Y[Taille(k)] = NaN;
        }
    }
}

void GenereParametrique(TVecteur& X, TVecteur& Y, double mini, double maxi, int& PointFinal)
{
    constexpr int taille = 2048;
    constexpr int intervalles = 200;
    constexpr int ajoutes = 18;
    AssureTaille(X, Y, taille);
    TVecteur T(taille, NaN);
    IndiceLigne(0);
    Tgrandeur* temps = tabGrandeurs[0];
    Tmodele& modeleX = *tabModeles[1];
    Tmodele& modeleY = *tabModeles[2];
    // t runs in its column's unit; the models give their values in the units of their quantities,
    // as the curve of a single model does.
    const double facteurT = FacteurSI(temps);
    auto point = [&](int k) {
        if (temps)
            temps->valeurCourante = T[Taille(k)] * facteurT;
        X[Taille(k)] = Evalue(modeleX.calcul.get()) / modeleX.CoeffSI;
        Y[Taille(k)] = Evalue(modeleY.calcul.get()) / modeleY.CoeffSI;
        if (std::isnan(X[Taille(k)]) || std::isnan(Y[Taille(k)])) {
            X[Taille(k)] = NaN;
            Y[Taille(k)] = NaN;
        }
    };
    const double pas = (maxi - mini) / intervalles;
    for (int k = 0; k <= intervalles; ++k) {
        // From the first instant to the last: a curve that started a step early stopped a step
        // short of the data's end.
        T[Taille(k)] = mini + k * pas;
        point(k);
    }
    double bas = 0, haut = 0;
    Etendue(X, intervalles, bas, haut);
    const double seuilX = (haut - bas) / 128;
    Etendue(Y, intervalles, bas, haut);
    const double seuilY = (haut - bas) / 128;
    PointFinal = intervalles + 1;
    const double pasFin = (maxi - mini) / 2000;
    for (int k = 1; k < intervalles;) {
        if (std::isnan(X[Taille(k)]) || std::isnan(Y[Taille(k)])) {
            ++k;
            continue;
        }
        if (PointFinal + ajoutes <= taille && (Courbure(Y, k, seuilY) || Courbure(X, k, seuilX))) {
            for (int j = 0; j < ajoutes; ++j) {
                T[Taille(PointFinal + j)] = T[Taille(k - 1)] + (j + 1) * pasFin;
                point(PointFinal + j);
            }
            PointFinal += ajoutes;
            k += 2;
        } else
            ++k;
    }
    auto valide = [&](int i) { return !std::isnan(X[Taille(i)]) && !std::isnan(Y[Taille(i)]); };
    PointFinal = RetirePoints(PointFinal - 1, valide, {&X, &Y, &T});
    TriShell(T, {&X, &Y}, PointFinal);
}

void IntersectionModeles(TCodePage page, TcodeGrandeur indexX, Telement* f1, Telement* f2, double xdebut,
                         double xfin, double& y, double& x)
{
    x = NaN;
    y = NaN;
    Tgrandeur* abscisse = tabGrandeurs[indexX];
    if (!abscisse || page < 1 || page > NbrePages || !tabPages[page])
        return;
    try {
        AffecteConstParam(*tabPages[page], true);
        // The bounds and the crossing are read in the column's unit, the models take the value.
        const double facteur = FacteurSI(abscisse);
        auto ecart = [&](double u) {
            abscisse->valeurCourante = u * facteur;
            return EvalueElement(f1) - EvalueElement(f2);
        };
        double a = xdebut;
        double b = xfin;
        double ga = ecart(a);
        double gb = ecart(b);
        if (ga == 0) {
            // Curves that meet at an end of the interval, often a row of the data.
            x = a;
        } else if (gb == 0) {
            x = b;
        } else if (ga * gb < 0) {
            // Halved down to the precision of the abscissa, whatever the width of the interval;
            // the count of halvings bounds the search around 0.
            constexpr double precision = 1e-13;
            for (int n = 0; n < 200; ++n) {
                const double m = (a + b) / 2;
                x = m;
                if (std::abs(b - a) <= precision * std::max(std::abs(a), std::abs(b)))
                    break;
                const double gm = ecart(m);
                if (gm == 0 || std::isnan(gm))
                    break;
                if (gm * gb < 0) {
                    a = m;
                    ga = gm;
                } else {
                    b = m;
                    gb = gm;
                }
            }
        } else {
            return;
        }
        abscisse->valeurCourante = x * facteur;
        y = EvalueElement(f1);
    } catch (const EErreur&) {
        x = NaN;
        y = NaN;
    }
}
