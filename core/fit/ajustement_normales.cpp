// The normal equations of a fit: the Cholesky factor of the normal matrix, its inverse, the
// step and the parameter uncertainties.
#include "fit/ajustement.h"

#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "reglages/options_reglages.h"
#include "util/maths_fonctions.h"
#include "util/nan.h"
#include "util/tavutil_messages.h"

#include <cmath>
#include <limits>

namespace {

const QString texteHorsDomaine = QStringLiteral("Function outside its domain of definition");

} // namespace

void Tajustement::FactoriseCholesky()
{
    for (auto& ligne : U)
        ligne.fill(0);
    // A row that cannot be factorised leaves the system: its parameter does not move.
    auto annule = [this](int i) {
        for (int m = 1; m <= NbreMaxParam; ++m) {
            U[i][m] = U[m][i] = 0;
            A[i][m] = A[m][i] = 0;
        }
    };
    for (int a = 0; a < nbreActifs; ++a) {
        const int i = actifs[static_cast<std::size_t>(a)];
        double s = A[i][i] * (1 + lambda);
        for (int b = 0; b < a; ++b) {
            const int m = actifs[static_cast<std::size_t>(b)];
            s -= U[m][i] * U[m][i];
        }
        if (!(s >= 0) || !std::isfinite(s)) {
            annule(i);
            continue;
        }
        U[i][i] = std::sqrt(s);
        for (int c = a + 1; c < nbreActifs; ++c) {
            const int j = actifs[static_cast<std::size_t>(c)];
            double t = A[j][i];
            for (int b = 0; b < a; ++b) {
                const int m = actifs[static_cast<std::size_t>(b)];
                t -= U[m][i] * U[m][j];
            }
            const double v = t / U[i][i];
            if (!std::isfinite(v)) {
                annule(i);
                break;
            }
            U[i][j] = v;
        }
    }
}

void Tajustement::ColonneInverse(int i)
{
    Vecteur y{};
    for (int a = 0; a < nbreActifs; ++a) {
        const int k = actifs[static_cast<std::size_t>(a)];
        if (U[k][k] == 0) {
            y[k] = 0;
            continue;
        }
        double t = k == i ? 1 : 0;
        for (int b = 0; b < a; ++b) {
            const int m = actifs[static_cast<std::size_t>(b)];
            t -= U[m][k] * y[m];
        }
        const double v = t / U[k][k];
        y[k] = std::isfinite(v) ? v : 0;
    }
    for (int a = nbreActifs - 1; a >= 0; --a) {
        const int k = actifs[static_cast<std::size_t>(a)];
        double t = y[k];
        for (int b = a + 1; b < nbreActifs; ++b) {
            const int m = actifs[static_cast<std::size_t>(b)];
            t -= U[k][m] * C[i][m];
        }
        const double v = t / U[k][k];
        C[i][k] = std::isfinite(v) ? v : 0;
    }
}

void Tajustement::ResoutNormales()
{
    FactoriseCholesky();
    fen.erreurCalcul = false;
    for (auto& ligne : C)
        ligne.fill(0);
    for (int a = 0; a < nbreActifs; ++a)
        ColonneInverse(actifs[static_cast<std::size_t>(a)]);
    const bool chi2 = page.chi2Actif;
    // Models fitted together without the uncertainties as weights: their weights only even out
    // the sizes of their ordinates and carry their units. The covariance is then C·M·C, with M
    // the models' own normal matrices each times its (weight·σ)²: each model brings its own
    // scatter, and the uncertainties are the same whatever units the ordinates are in. For one
    // model it is σ²·C, computed as such.
    const bool sandwich = !chi2 && seul == 0 && dernier > premier;
    Matrice M{};
    if (sandwich)
        for (int k = premier; k <= dernier; ++k) {
            const double sw = tabModeles[k]->sigmaY * poids[k];
            for (int a = 0; a < nbreActifs; ++a) {
                const int i = actifs[static_cast<std::size_t>(a)];
                for (int b = 0; b <= a; ++b) {
                    const int l = actifs[static_cast<std::size_t>(b)];
                    M[i][l] += sw * sw * Am[k][i][l];
                    M[l][i] = M[i][l];
                }
            }
        }
    for (int a = 0; a < nbreActifs; ++a) {
        const int i = actifs[static_cast<std::size_t>(a)];
        const TcodeGrandeur slot = CodeGrandeurDeParam(ParamNormal, static_cast<TCodeParam>(i));
        const Tgrandeur& parametre = *tabParametres[ParamNormal][i];
        int nu = 0;
        double echelle = 1;
        double variance = C[i][i];
        if (seul != 0) {
            const Tmodele& m = *tabModeles[seul];
            nu = m.NbrePointsModele;
            echelle = chi2 ? 1 : m.sigmaY;
        } else {
            double s2 = 0;
            double W = 0;
            for (int k = premier; k <= dernier; ++k) {
                const Tmodele& m = *tabModeles[k];
                if (!m.depend.test(slot))
                    continue;
                const double N = m.NbrePointsModele;
                nu += m.NbrePointsModele;
                s2 += (m.sigmaY * poids[k]) * (m.sigmaY * poids[k]) * N;
                W += N * poids[k];
            }
            echelle = chi2 ? 1 : std::sqrt(s2 / W);
            if (sandwich) {
                echelle = 1;
                variance = 0;
                for (int b = 0; b < nbreActifs; ++b)
                    for (int c = 0; c < nbreActifs; ++c) {
                        const int j = actifs[static_cast<std::size_t>(b)];
                        const int l = actifs[static_cast<std::size_t>(c)];
                        variance += C[i][j] * M[j][l] * C[l][i];
                    }
            }
        }
        const double coeff = uniteSIActive ? parametre.coeffSI : 1.0;
        double incert = std::sqrt(variance) * echelle / coeff;
        if (paramInverse[i])
            incert /= parametre.valeurCourante * parametre.valeurCourante;
        double d = 0;
        for (int b = 0; b < nbreActifs; ++b) {
            const int j = actifs[static_cast<std::size_t>(b)];
            d -= C[j][i] * B[j];
        }
        // Floating-point faults are masked: what is not finite is the failure of this parameter.
        if (!(C[i][i] >= 0) || !(variance >= 0) || !std::isfinite(incert) || !std::isfinite(d)) {
            page.incertParam[i] = NaN;
            page.incert95Param[i] = NaN;
            delta[i] = 0;
            continue;
        }
        page.incertParam[i] = incert;
        page.incert95Param[i] = incert * StudentT95(nu);
        delta[i] = d;
        fen.erreurCalcul = fen.erreurCalcul || std::fabs(d) > 1e36;
    }
    if (chi2) {
        for (int a = 0; a < nbreActifs; ++a)
            for (int b = 0; b < nbreActifs; ++b) {
                const int i = actifs[static_cast<std::size_t>(a)];
                const int j = actifs[static_cast<std::size_t>(b)];
                page.CovarianceParam[i][j] = C[i][j];
            }
    }
    for (int a = 0; a < nbreActifs; ++a) {
        const int i = actifs[static_cast<std::size_t>(a)];
        delta[i] *= FacteurPage(i);
    }
}

double Tajustement::FacteurPage(int i) const
{
    if (!uniteSIActive)
        return 1;
    // The step of an inverse is a step of 1/p in SI units: p in the page's unit has an inverse
    // coeff times larger.
    const double coeff = tabParametres[ParamNormal][i]->coeffSI;
    return paramInverse[i] ? coeff : 1 / coeff;
}

void Tajustement::AppliquePas(double f)
{
    for (int a = 0; a < nbreActifs; ++a) {
        const int i = actifs[static_cast<std::size_t>(a)];
        double& p = page.ValeurParam[ParamNormal][i];
        if (paramInverse[i])
            p = 1 / (1 / p + f * delta[i]);
        else
            p += f * delta[i];
    }
    normalesAJour = false;
}

void Tajustement::Progres(int compteur)
{
    fen.ProgresAjustement(compteur);
    PompeMessages();
}

void Tajustement::ErreurDomaine(int aide)
{
    AfficheErreur(texteHorsDomaine + QStringLiteral(": ") + texteErreurCalcul, aide);
}

bool Tajustement::Abandon(int aide)
{
    ErreurDomaine(aide);
    FixeValeursPage(repli);
    return false;
}

void Tajustement::ResolutionFinale()
{
    // The uncertainties belong to the undamped normal matrix of the final values.
    lambda = 0;
    if (!normalesAJour)
        CalculModele(true);
    ResoutNormales();
}
