// Column calculations of a page: derivatives, smoothing, instantaneous frequency and RMS value,
// continuous phase and cumulative integral.
#include "model/compile_colonne.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_recalcul_interne.h"
#include "util/maths_courbe.h"
#include "util/maths_lissage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using recalcul::NaN;

namespace {

// The column-function node of q, with the columns it needs; nil when something is missing.
Telement* NoeudColonne(const Tgrandeur& q)
{
    Telement* N = q.fonct->calcul.get();
    if (N == nullptr || N->TypeElement != FonctionGlb)
        return nullptr;
    return N;
}

bool ColonneUtilisable(const Tgrandeur* g)
{
    return g != nullptr && g->valeur != nullptr;
}

// Rows of the page that q's column and the argument column both hold.
int Lignes(const Tpage& page, const TVecteur& a, const TVecteur& b)
{
    return std::min({page.nmes(), static_cast<int>(a.size()), static_cast<int>(b.size())});
}

// Degree and window of a derivative column: the node's operands when usable, else the settings.
void ParametresColonneDerivee(Telement* N, int& degre, int& nbrePoints)
{
    int d;
    degre = recalcul::ArrondiOperande(N->OperandGlb.get(), d) && d >= 1 && d <= 3 ? d : degreDerivee;
    int p;
    if (recalcul::ArrondiOperande(N->OperandDebut.get(), p)) {
        if (p % 2 == 0)
            ++p;
        nbrePoints = p >= 3 && p <= 15 ? p : nbrePointsDerivee;
    } else {
        nbrePoints = nbrePointsDerivee;
    }
}

void CalculDerivee(Tpage& page, Tgrandeur& q, Telement* N, bool seconde)
{
    Tgrandeur* gx = N->varx;
    Tgrandeur* gy = N->vary;
    if (!ColonneUtilisable(gx) || !ColonneUtilisable(gy) || q.valeur == nullptr)
        return;
    int degre, nbrePoints;
    ParametresColonneDerivee(N, degre, nbrePoints);
    const TVecteur& x = *gx->valeur;
    const TVecteur& y = *gy->valeur;
    TVecteur& resultat = *q.valeur;
    const int n = std::min(Lignes(page, x, y), static_cast<int>(resultat.size()));
    if (q.ValIncert != nullptr && !recalcul::ColonneLissee(page, q))
        q.ValIncert->Remplit(0, static_cast<std::size_t>(std::max(n, 0)), NaN);
    double facteur = 1;
    if (uniteSIActive) {
        const int p = seconde ? gy->puissance - 2 * gx->puissance : gy->puissance - gx->puissance;
        facteur = Puissance10(p);
    }
    const auto derive = [&](const TVecteur& a, const TVecteur& b, int lignes, TVecteur& d) {
        if (seconde)
            DeriveeSecondeVecteur(a, b, lignes, d, degre, nbrePoints);
        else
            DeriveeVecteur(a, b, lignes, d, degre, nbrePoints);
    };
    const bool complet = std::none_of(x.begin(), x.begin() + std::max(n, 0), [](double v) { return std::isnan(v); }) &&
                         std::none_of(y.begin(), y.begin() + std::max(n, 0), [](double v) { return std::isnan(v); });
    if (complet && &resultat != &x && &resultat != &y) {
        // Every row has its values: the derivative goes straight into the column, with no copy.
        derive(x, y, n, resultat);
        if (facteur != 1)
            for (int i = 0; i < n; ++i)
                resultat[static_cast<std::size_t>(i)] *= facteur;
        return;
    }
    // The rows with both values, side by side; the others are missing from the result.
    TVecteur tx(static_cast<std::size_t>(n)), ty(static_cast<std::size_t>(n)), d;
    TVecteurInt lignes(static_cast<std::size_t>(n));
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const auto r = static_cast<std::size_t>(i);
        if (std::isnan(x[r]) || std::isnan(y[r])) {
            resultat[r] = NaN;
            continue;
        }
        const auto k = static_cast<std::size_t>(m++);
        tx[k] = x[r];
        ty[k] = y[r];
        lignes[k] = i;
    }
    derive(tx, ty, m, d);
    for (int k = 0; k < m; ++k) {
        const auto j = static_cast<std::size_t>(k);
        resultat[static_cast<std::size_t>(lignes[j])] = j < d.size() ? d[j] * facteur : NaN;
    }
}

// With the SI option a column holds its values in its own unit while the expressions, and the
// results of the column functions, are in SI: the factor from the first to the second.
double CoeffSIColonne(const Tgrandeur& g)
{
    return uniteSIActive ? g.coeffSI : 1.0;
}

void CalculLissage(Tpage& page, Tgrandeur& q, Telement* N, bool exponentiel)
{
    if (!ColonneUtilisable(N->varx) || q.valeur == nullptr)
        return;
    int ordre;
    if (!recalcul::ArrondiOperande(N->OperandDebut.get(), ordre))
        ordre = ordreLissage;
    const TVecteur& y = *N->varx->valeur;
    TVecteur& resultat = *q.valeur;
    const int n = Lignes(page, y, resultat);
    if (exponentiel)
        LissageExponentiel(y, resultat, ordre, n);
    else
        MoyenneGlissanteCentree(y, resultat, ordre, n);
    // The column is read in the unit it was typed in; with the SI option the result is in SI.
    const double c = CoeffSIColonne(*N->varx);
    if (c != 1)
        for (int i = 0; i < n; ++i)
            resultat[static_cast<std::size_t>(i)] *= c;
}

// The level a periodic signal crosses: the node's last operand when it has one, else the middle
// of its range (0 for a signal around 0 whose middle is close to 0).
double NiveauSignal(Telement* N, const TVecteur& y, int n)
{
    // A level given is in SI with the SI option, the column in its own unit.
    if (N->OperandFin)
        return EvalueElement(N->OperandFin.get()) / CoeffSIColonne(*N->varx);
    double maxi = NaN, mini = NaN;
    for (int i = 0; i < n; ++i) {
        const double v = y[static_cast<std::size_t>(i)];
        if (!std::isfinite(v))
            continue;
        if (!(v <= maxi))
            maxi = v;
        if (!(v >= mini))
            mini = v;
    }
    double a = (maxi + mini) / 2;
    if (maxi * mini < 0 && a < (maxi - mini) / 32)
        a = 0;
    return a;
}

// Time at which the signal reaches level a between rows j-1 and j.
double TempsPassage(const TVecteur& t, const TVecteur& y, int j, double a)
{
    const auto r = static_cast<std::size_t>(j);
    return t[r] - (t[r] - t[r - 1]) * (y[r] - a) / (y[r] - y[r - 1]);
}

// The first row j >= 1 where the signal rises through level a; n-1 when it never does.
int PremiereMontee(const TVecteur& y, int n, double a)
{
    for (int j = 1; j < n; ++j)
        if (y[static_cast<std::size_t>(j - 1)] < a && a <= y[static_cast<std::size_t>(j)])
            return j;
    return n - 1;
}

void CalculFrequenceInstantanee(Tpage& page, Tgrandeur& q, Telement* N)
{
    TVecteur* temps = recalcul::ColonneAbscisse();
    if (!ColonneUtilisable(N->varx) || q.valeur == nullptr || temps == nullptr)
        return;
    const TVecteur& y = *N->varx->valeur;
    const TVecteur& t = *temps;
    TVecteur& f = *q.valeur;
    const int n = std::min(Lignes(page, y, t), static_cast<int>(f.size()));
    if (n < 2) {
        recalcul::Remplit(f, 0, n, 0);
        return;
    }
    const double a = NiveauSignal(N, y, n);
    const double coeffTemps = CoeffSIColonne(*tabGrandeurs[0]);
    int j = PremiereMontee(y, n, a);
    double e = TempsPassage(t, y, j, a);
    int k = 0;
    double d = 0;
    auto Y = [&y](int i) { return y[static_cast<std::size_t>(i)]; };
    while (j < n - 8) {
        j += 3;
        while (j <= n - 6 && Y(j) >= a)
            ++j;
        j += 3;
        while (j < n - 2 && Y(j) < a)
            ++j;
        // Near the end the search may stop on a row still above the level: only a rise counts.
        if (Y(j - 1) < a && Y(j) >= a) {
            const double fin = TempsPassage(t, y, j, a);
            d = 1 / ((fin - e) * coeffTemps);
            recalcul::Remplit(f, k, j, d);
            k = j;
            e = fin;
        }
    }
    recalcul::Remplit(f, k, n, d);
}

void CalculRmsInstantane(Tpage& page, Tgrandeur& q, Telement* N)
{
    if (!ColonneUtilisable(N->varx) || q.valeur == nullptr)
        return;
    const TVecteur& y = *N->varx->valeur;
    TVecteur& resultat = *q.valeur;
    const int n = Lignes(page, y, resultat);
    if (n < 1)
        return;
    const double a = NiveauSignal(N, y, n);
    const double coeff = CoeffSIColonne(*N->varx);
    auto Y = [&y](int i) { return y[static_cast<std::size_t>(i)]; };
    const int m = std::min(n, 16);
    double somme = 0;
    for (int i = 0; i < m; ++i)
        somme += (Y(i) - a) * (Y(i) - a);
    double s = std::sqrt(somme / m);
    if (n >= 2) {
        int j = PremiereMontee(y, n, a);
        int k = 0;
        while (j < n - 8) {
            j += 2;
            while (j <= n - 6 && Y(j) < a + s / 10)
                ++j;
            while (j <= n - 6 && Y(j) >= a)
                ++j;
            j += 2;
            while (j <= n - 6 && Y(j) > a - s / 10)
                ++j;
            while (j < n - 2 && Y(j) < a)
                ++j;
            if (Y(j - 1) < a && Y(j) >= a) {
                double carres = 0;
                for (int i = k; i < j; ++i)
                    carres += Y(i) * Y(i);
                s = std::sqrt(carres / (j - k));
                recalcul::Remplit(resultat, k, j, s * coeff);
                k = j;
            }
        }
        recalcul::Remplit(resultat, k, n, s * coeff);
    } else {
        recalcul::Remplit(resultat, 0, n, s * coeff);
    }
}

// The phase with the jumps of a whole turn taken out, so that no step between neighbouring rows
// exceeds half a turn. A missing row is stepped over: the next row is compared with the last
// valid one, so a gap does not undo the turns counted before it.
void CalculPhaseContinue(Tpage& page, Tgrandeur& q, Telement* N)
{
    if (!ColonneUtilisable(N->varx) || q.valeur == nullptr)
        return;
    const TVecteur& x = *N->varx->valeur;
    TVecteur& phase = *q.valeur;
    PhaseContinueAngle(x.data(), phase.data(), Lignes(page, x, phase));
}

void CalculIntegrale(Tpage& page, Tgrandeur& q, Telement* N)
{
    Tgrandeur* gx = N->varx;
    if (!ColonneUtilisable(gx) || q.valeur == nullptr)
        return;
    Telement* integrande = N->OperandGlb.get();
    const TVecteur& x = *gx->valeur;
    TVecteur& resultat = *q.valeur;
    const int n = Lignes(page, x, resultat);
    if (n < 1)
        return;
    const double c = uniteSIActive ? gx->coeffSI : 1.0;
    AffecteLigne(0);
    bool echec;
    double f0 = recalcul::Evalue(integrande, echec);
    if (echec)
        f0 = 0;
    resultat[0] = 0;
    double x0 = c * x[0];
    // A row whose integrand fails is missing; the next trapezoid spans the gap from the last row
    // that did not fail, so the sum goes on from there.
    double somme = 0;
    for (int i = 1; i < n; ++i) {
        const auto r = static_cast<std::size_t>(i);
        AffecteLigne(i);
        const double f = recalcul::Evalue(integrande, echec);
        if (echec) {
            resultat[r] = NaN;
            continue;
        }
        const double xi = c * x[r];
        somme += (xi - x0) * (f + f0) / 2;
        resultat[r] = somme;
        f0 = f;
        x0 = xi;
    }
    AffecteLigne(0);
}

} // namespace

void CalculColonne(Tpage& page, Tgrandeur& q)
{
    Telement* N = NoeudColonne(q);
    if (N == nullptr)
        return;
    switch (q.fonct->genreC) {
    case g_derivee:
        CalculDerivee(page, q, N, false);
        break;
    case g_deriveeSeconde:
        CalculDerivee(page, q, N, true);
        break;
    case g_lissageGlissant:
        CalculLissage(page, q, N, true);
        break;
    case g_lissageCentre:
        CalculLissage(page, q, N, false);
        break;
    case g_FreqInst:
        CalculFrequenceInstantanee(page, q, N);
        break;
    case g_RmsInst:
        CalculRmsInstantane(page, q, N);
        break;
    case g_phaseContinue:
        CalculPhaseContinue(page, q, N);
        break;
    case g_integrale:
        CalculIntegrale(page, q, N);
        break;
    default:
        break;
    }
}
