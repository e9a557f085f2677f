// The normal equations of a fit (Cholesky factor of the damped normal matrix, its inverse, the
// step and the parameter uncertainties) and the two step rules.
#include "fit/ajustement.h"

#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "reglages/options_reglages.h"
#include "util/maths_fonctions.h"
#include "util/tavutil_messages.h"

#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr int iterationsMaxi = 32;

const QString messageDomaine = QStringLiteral("Function outside its domain of definition");
const QString messageDivergence = QStringLiteral("Divergence de la modélisation");

constexpr int aideDomaine = 20;
constexpr int aideDomaineDemiPas = 17;
constexpr int aideDivergence = 13;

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
    for (int a = 0; a < nbreActifs; ++a) {
        const int i = actifs[static_cast<std::size_t>(a)];
        const TcodeGrandeur slot = CodeGrandeurDeParam(ParamNormal, static_cast<TCodeParam>(i));
        const Tgrandeur& parametre = *tabParametres[ParamNormal][i];
        int nu = 0;
        double echelle = 1;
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
        }
        const double coeff = uniteSIActive ? parametre.coeffSI : 1.0;
        double incert = std::sqrt(C[i][i]) * echelle / coeff;
        if (paramInverse[i])
            incert /= parametre.valeurCourante * parametre.valeurCourante;
        double d = 0;
        for (int b = 0; b < nbreActifs; ++b) {
            const int j = actifs[static_cast<std::size_t>(b)];
            d -= C[j][i] * B[j];
        }
        // Floating-point faults are masked: what is not finite is the failure of this parameter.
        if (!(C[i][i] >= 0) || !std::isfinite(incert) || !std::isfinite(d)) {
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
    if (uniteSIActive) {
        for (int a = 0; a < nbreActifs; ++a) {
            const int i = actifs[static_cast<std::size_t>(a)];
            const double coeff = tabParametres[ParamNormal][i]->coeffSI;
            // The step of an inverse is a step of 1/p in SI units: p in the page's unit has
            // an inverse coeff times larger.
            delta[i] = paramInverse[i] ? delta[i] * coeff : delta[i] / coeff;
        }
    }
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
    AfficheErreur(messageDomaine + QStringLiteral(" : ") + texteErreurCalcul, aide);
}

bool Tajustement::Abandon(int aide)
{
    ErreurDomaine(aide);
    FixeValeursPage(repli);
    return false;
}

void Tajustement::NouvelleIteration(int& compteur)
{
    ++compteur;
    Sold = S;
    chi2old = page.Chi2;
    ResoutNormales();
}

bool Tajustement::PasLevenberg()
{
    lambda = 0.001;
    int compteur = 0;
    do {
        NouvelleIteration(compteur);
        AppliquePas(1);
        CalculModele(true);
        if (fen.erreurParam)
            return Abandon(aideDomaine);
        if (pire || fen.erreurCalcul) {
            AppliquePas(-1);
            const bool amortit = lambda < 10000;
            if (amortit)
                lambda *= 10;
            // The next step starts from the values kept, and is compared with them.
            CalculModele(true);
            converge = false;
            if (amortit)
                ++compteur; // a rejected step counts twice
            else
                pire = true;
        } else if (lambda > 0.0001) {
            lambda /= 10;
        }
        Progres(compteur);
    } while (!(compteur > iterationsMaxi || converge));
    if (pire) {
        FixeValeursPage(repli);
        if (!converge)
            AfficheErreur(messageDivergence, aideDivergence);
        return false;
    }
    ResolutionFinale();
    return true;
}

bool Tajustement::PasGaussNewton()
{
    lambda = 0;
    int compteur = 0;
    do {
        NouvelleIteration(compteur);
        if (fen.erreurCalcul)
            return Abandon(aideDomaine);
        AppliquePas(1);
        CalculModele(true);
        if (fen.erreurParam)
            return Abandon(aideDomaine);
        double f = 1;
        int h = 0;
        while ((pire || fen.erreurCalcul) && h < 6) {
            ++h;
            f /= 2;
            AppliquePas(-f);
            CalculModele(false);
        }
        if (pire && (converge || compteur <= 1)) {
            // No better point: the fit stops at the last accepted values.
            FixeValeursPage(repli);
            CalculModele(!converge);
            pire = false;
            converge = true;
            h = 0;
        }
        if (fen.erreurCalcul || fen.erreurParam || pire) {
            FixeValeursPage(repli);
            if (fen.erreurCalcul || fen.erreurParam)
                ErreurDomaine(aideDomaineDemiPas);
            else
                AfficheErreur(messageDivergence, aideDivergence);
            return false;
        }
        repli = ValeursPage();
        if (h > 0 && !converge && seul == 0) {
            // A halved step counts twice, and the next step starts from the derivatives of the
            // point it reached.
            ++compteur;
            CalculModele(true);
        }
        if (!converge)
            Progres(compteur);
    } while (!(compteur > iterationsMaxi || converge));
    ResolutionFinale();
    return true;
}

bool Tajustement::RegleDePas()
{
    return avecLevenberg ? PasLevenberg() : PasGaussNewton();
}

void Tajustement::ResolutionFinale()
{
    // The uncertainties belong to the undamped normal matrix of the final values.
    lambda = 0;
    if (!normalesAJour) {
        const bool pireFinal = pire;
        const bool convergeFinal = converge;
        CalculModele(true);
        pire = pireFinal;
        converge = convergeFinal;
    }
    ResoutNormales();
}
