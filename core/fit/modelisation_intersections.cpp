// The crossings of successive fitted models of the current page: two straight lines meet where
// their equations say, with uncertainties from the parameters of the fit or from least-squares
// lines; other models are searched for a crossing by halving between their intervals.
#include "fit/modelisation.h"

#include "model/compile_courbe.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "util/erreurs.h"
#include "util/maths_fonctions.h"
#include "util/statcalc.h"
#include "util/nan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A straight line y = a·x + b with the standard uncertainties of a and b and their covariance.
struct TdroiteMC {
    double a = NaN, b = NaN;
    double sigmaA = NaN, sigmaB = NaN;
    double covariance = NaN;
};

// Line 1 is model k, line 2 model k-1; t is the coverage factor of the uncertainties. False,
// the crossing undefined, when the lines do not meet at a finite point (parallel lines).
bool Croisement(Tpage& page, int k, const TdroiteMC& l1, const TdroiteMC& l2, double t)
{
    const double d = l1.a - l2.a;
    const double db = l2.b - l1.b;
    const double c = 2 * db / (d * d * d);
    const double w = db * db / (d * d * d * d);
    const double x = db / d;
    const double y = (l1.a * l2.b - l2.a * l1.b) / d;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        page.X_inter[k] = NaN;
        page.Y_inter[k] = NaN;
        return false;
    }
    page.X_inter[k] = x;
    page.Y_inter[k] = y;
    const double s2b = l1.sigmaB * l1.sigmaB + l2.sigmaB * l2.sigmaB;
    const double s2a = l1.sigmaA * l1.sigmaA + l2.sigmaA * l2.sigmaA;
    page.sigmaX_inter[k] = t * std::sqrt(s2b / (d * d) + s2a * w + (l1.covariance + l2.covariance) * c);
    const double a1sb2 = l1.a * l2.sigmaB;
    const double a2sb1 = l2.a * l1.sigmaB;
    const double a2sa1 = l2.a * l1.sigmaA;
    const double a1sa2 = l1.a * l2.sigmaA;
    page.sigmaY_inter[k] =
        t * std::sqrt((a1sb2 * a1sb2 + a2sb1 * a2sb1) / (d * d) + (a2sa1 * a2sa1 + a1sa2 * a1sa2) * w +
                      (l2.a * l2.a * l1.covariance + l1.a * l1.a * l2.covariance) * c);
    return true;
}

bool ParametreValide(int i)
{
    return i >= 1 && i <= NbreParametres[ParamNormal];
}

// The line of a straight-line model from the parameters of the fit.
bool DroiteParametres(const Tpage& page, const Tmodele& m, TdroiteMC& l)
{
    const int p = m.indexPente;
    const int o = m.indexOrigine;
    if (!ParametreValide(p) || !ParametreValide(o))
        return false;
    l.a = page.ValeurParam[ParamNormal][p];
    l.b = page.ValeurParam[ParamNormal][o];
    l.sigmaA = page.incertParam[p];
    l.sigmaB = page.incertParam[o];
    l.covariance = page.CovarianceParam[p][o];
    return true;
}

// From the fitted parameters and their covariance (a fit weighted by the uncertainties); false
// when the crossing could not be stored.
bool IntersectionParametres(Tpage& page, int k)
{
    const Tmodele& A = *tabModeles[k - 1];
    const Tmodele& B = *tabModeles[k];
    TdroiteMC l1, l2;
    if (!DroiteParametres(page, B, l1) || !DroiteParametres(page, A, l2)) {
        page.X_inter[k] = NaN;
        page.Y_inter[k] = NaN;
        return false;
    }
    const double t = std::sqrt(StudentT95(B.NbrePointsModele) * StudentT95(A.NbrePointsModele));
    return Croisement(page, k, l1, l2, t);
}

TdroiteMC DroiteMoindresCarres(const TStatistiqueDeuxVar& s)
{
    return {s.pente, s.Y0, s.sigmaPente, s.sigmaY0, s.covariancePenteY0};
}

const TVecteur& Colonne(const Tpage& page, TcodeGrandeur index)
{
    if (index >= NbreMaxGrandeurs)
        throw EMathError(QStringLiteral("Function not initialized"));
    return page.ValeurVar[index];
}

// From the least-squares lines of each model's data over its interval.
void IntersectionMoindresCarres(Tpage& page, int k)
{
    const Tmodele& A = *tabModeles[k - 1];
    const Tmodele& B = *tabModeles[k];
    TStatistiqueDeuxVar L1, L2;
    L1.Init(Colonne(page, B.indexX), Colonne(page, B.indexY), page.Debut[k], page.Fin[k]);
    L2.Init(Colonne(page, A.indexX), Colonne(page, A.indexY), page.Debut[k - 1], page.Fin[k - 1]);
    const double t = std::sqrt(StudentT95(L1.FNbre - 2) * StudentT95(L2.FNbre - 2));
    Croisement(page, k, DroiteMoindresCarres(L1), DroiteMoindresCarres(L2), t);
}

void IntersectionDroites(Tpage& page, int k)
{
    if (page.chi2Actif && IntersectionParametres(page, k))
        return;
    IntersectionMoindresCarres(page, k);
}

// The rows between which models k-1 and k are searched for a crossing: between their
// intervals, or over their common part, five rows at least and within the page.
void FenetreRecherche(const Tpage& page, int k, int& lo, int& hi)
{
    if (page.Fin[k - 1] < page.Debut[k]) {
        lo = page.Fin[k - 1] - 1;
        hi = page.Debut[k] + 1;
    } else if (page.Fin[k] < page.Debut[k - 1]) {
        lo = page.Fin[k] - 1;
        hi = page.Debut[k - 1] + 1;
    } else {
        lo = std::max(page.Debut[k - 1], page.Debut[k]) - 1;
        hi = std::min(page.Fin[k - 1], page.Fin[k]) + 1;
    }
    while (hi - lo < 5) {
        --lo;
        ++hi;
    }
    lo = std::max(lo, 0);
    hi = std::min(hi, page.nmes() - 1);
}

// The factor from a measured ordinate's column to its value when the calculation is in SI units.
double CoeffSIOrdonneeCroisement(const Tmodele& m)
{
    const Tgrandeur* g = tabGrandeurs[m.indexY];
    return uniteSIActive && g && g->fonct->genreC == g_experimentale ? g->coeffSI : 1.0;
}

double Ligne(const TVecteur& v, int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= v.size())
        throw EMathError(QStringLiteral("Function not initialized"));
    return v[static_cast<std::size_t>(i)];
}

} // namespace

void Tmodelisation::CalculIntersections()
{
    if (!IsModeleSysteme || NbreModeles < 1 || !tabModeles[1] || tabModeles[1]->genreC != g_fonction)
        return;
    if (pageCourante < 1 || pageCourante > NbrePages || !tabPages[pageCourante])
        return;
    Tpage& page = *tabPages[pageCourante];
    for (int k = 2; k <= std::min(NbreModeles, NbreMaxModeles); ++k) {
        const Tmodele& A = *tabModeles[k - 1];
        const Tmodele& B = *tabModeles[k];
        page.sigmaX_inter[k] = 0;
        page.sigmaY_inter[k] = 0;
        try {
            if (A.indexX != B.indexX || A.indexY != B.indexY) {
                page.X_inter[k] = NaN;
                page.Y_inter[k] = NaN;
            } else if (A.Lineaire && B.Lineaire) {
                IntersectionDroites(page, k);
            } else {
                int lo = 0;
                int hi = 0;
                FenetreRecherche(page, k, lo, hi);
                const TVecteur& x = Colonne(page, B.indexX);
                IntersectionModeles(static_cast<TCodePage>(pageCourante), B.indexX, A.calcul.get(),
                                    B.calcul.get(), Ligne(x, lo), Ligne(x, hi), page.Y_inter[k],
                                    page.X_inter[k]);
                // In the unit of the ordinate's column, as the curves are drawn.
                page.Y_inter[k] /= CoeffSIOrdonneeCroisement(B);
            }
        } catch (const EErreur&) {
            page.X_inter[k] = NaN;
            page.Y_inter[k] = NaN;
        }
    }
}
