// The step rules of a fit. One run goes on until the parameters settle at the least-squares
// minimum: Gauss-Newton steps halved when they raise the sum, or a Levenberg-Marquardt trust
// region scaled by the norms of the derivative columns, which Gauss-Newton also hands over to
// when no halving lowers the sum. Only the trials that fail to lower the sum count toward the
// limit of a run; a bound on all trials stops a run that would never end.
#include "fit/ajustement.h"

#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "reglages/options_reglages.h"
#include "util/aides.h"
#include "util/tavutil_messages.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int echecsMaxi = 32;
constexpr int iterationsParParametre = 100; // the whole run: 100 × (parameters + 1) trials
constexpr int demiPasMaxi = 6;
// A step settles the parameters when no component moves by more than this part of its value
// (or, for a value near 0, of a thousandth of the others' scale).
constexpr double tolerancePas = 1e-10;
constexpr double partValeurProche = 1e-3;
// A run that could lower nothing still stands at a minimum when the residuals are this close to
// orthogonal to every derivative column.
constexpr double toleranceImmobile = 1e-4;
// Gauss-Newton accepts a step that raises the sum by less than this part of it (rounding).
constexpr double toleranceHausse = 1e-7;
// The relative change of the sum that rounding hides.
constexpr double toleranceSomme = 1e-14;
constexpr double facteurRayon = 100; // first radius: this times the scaled norm of the values
// A derivative column this small beside the largest seen has vanished: the model no longer
// depends on the parameter (an exponential that underflowed, a plateau).
constexpr double toleranceSature = 1e-14;

const QString texteDivergence = QStringLiteral("The fit diverges");
constexpr int aideDivergence = 13;

constexpr std::size_t Rang(int a)
{
    return static_cast<std::size_t>(a);
}

} // namespace

// The damped normal matrix over the fitted parameters, scaled to a unit diagonal (parameters of
// very different sizes then do not spoil the factorisation) and factorised by Cholesky. A
// parameter whose pivot vanishes leaves the system: its component of every solution is 0.
class TsystemeAmorti {
public:
    using Vecteur = std::array<double, NbreMaxParam + 1>;
    using Matrice = std::array<Vecteur, NbreMaxParam + 1>;

    TsystemeAmorti(const Matrice& A, const Vecteur& echelle, double mu,
                   const std::array<int, NbreMaxParam>& actifs, int n)
        : actifs_(actifs), n_(n)
    {
        for (int a = 0; a < n_; ++a) {
            const int i = actifs_[Rang(a)];
            const double d = A[i][i] + mu * echelle[i] * echelle[i];
            s_[Rang(a)] = d > 0 && std::isfinite(d) ? std::sqrt(d) : 0;
        }
        for (int a = 0; a < n_; ++a) {
            const int i = actifs_[Rang(a)];
            double pivot = 1;
            for (int c = 0; c < a; ++c)
                pivot -= L_[Rang(a)][Rang(c)] * L_[Rang(a)][Rang(c)];
            if (s_[Rang(a)] == 0 || !(pivot > 0)) {
                L_[Rang(a)][Rang(a)] = 0;
                continue;
            }
            const double lii = std::sqrt(pivot);
            L_[Rang(a)][Rang(a)] = lii;
            for (int b = a + 1; b < n_; ++b) {
                const int j = actifs_[Rang(b)];
                if (s_[Rang(b)] == 0)
                    continue;
                double t = A[j][i] / (s_[Rang(a)] * s_[Rang(b)]);
                for (int c = 0; c < a; ++c)
                    t -= L_[Rang(b)][Rang(c)] * L_[Rang(a)][Rang(c)];
                L_[Rang(b)][Rang(a)] = t / lii;
            }
        }
    }

    // x := (A + mu·diag(echelle²))⁻¹·b over the fitted parameters.
    void Resout(const Vecteur& b, Vecteur& x) const
    {
        std::array<double, NbreMaxParam> y{};
        for (int a = 0; a < n_; ++a) {
            if (L_[Rang(a)][Rang(a)] == 0)
                continue;
            double t = b[actifs_[Rang(a)]] / s_[Rang(a)];
            for (int c = 0; c < a; ++c)
                t -= L_[Rang(a)][Rang(c)] * y[Rang(c)];
            y[Rang(a)] = t / L_[Rang(a)][Rang(a)];
        }
        for (int a = n_ - 1; a >= 0; --a) {
            if (L_[Rang(a)][Rang(a)] == 0) {
                y[Rang(a)] = 0;
                continue;
            }
            double t = y[Rang(a)];
            for (int b = a + 1; b < n_; ++b)
                t -= L_[Rang(b)][Rang(a)] * y[Rang(b)];
            y[Rang(a)] = t / L_[Rang(a)][Rang(a)];
        }
        x.fill(0);
        for (int a = 0; a < n_; ++a)
            if (L_[Rang(a)][Rang(a)] != 0)
                x[actifs_[Rang(a)]] = y[Rang(a)] / s_[Rang(a)];
    }

private:
    const std::array<int, NbreMaxParam>& actifs_;
    int n_;
    std::array<double, NbreMaxParam> s_{};
    // Lower factor: column a is zero when parameter a left the system.
    std::array<std::array<double, NbreMaxParam>, NbreMaxParam> L_{};
};

Tajustement::Vecteur Tajustement::ValeursInternes() const
{
    Vecteur q{};
    for (int a = 0; a < nbreActifs; ++a) {
        const int i = actifs[Rang(a)];
        const double p = page.ValeurParam[ParamNormal][i];
        q[i] = (paramInverse[i] ? 1 / p : p) / FacteurPage(i);
    }
    return q;
}

double Tajustement::NormeEchelle(const Vecteur& v) const
{
    double s = 0;
    for (int a = 0; a < nbreActifs; ++a) {
        const int i = actifs[Rang(a)];
        s += (echelle[i] * v[i]) * (echelle[i] * v[i]);
    }
    return std::sqrt(s);
}

void Tajustement::MajEchelle()
{
    for (int a = 0; a < nbreActifs; ++a) {
        const int i = actifs[Rang(a)];
        if (A[i][i] > 0 && std::isfinite(A[i][i]))
            echelle[i] = std::max(echelle[i], std::sqrt(A[i][i]));
    }
}

bool Tajustement::ResoutPas(double mu, Vecteur& pas) const
{
    Vecteur moinsB{};
    for (int a = 0; a < nbreActifs; ++a)
        moinsB[actifs[Rang(a)]] = -B[actifs[Rang(a)]];
    TsystemeAmorti(A, echelle, mu, actifs, nbreActifs).Resout(moinsB, pas);
    for (int a = 0; a < nbreActifs; ++a)
        if (!std::isfinite(pas[actifs[Rang(a)]]))
            return false;
    return true;
}

double Tajustement::ParametreLevenberg(double rayon, double mu, Vecteur& pas) const
{
    // The Gauss-Newton step when it fits in the region.
    ResoutPas(0, pas);
    double norme = NormeEchelle(pas);
    double ecart = norme - rayon;
    if (std::isfinite(norme) && ecart <= 0.1 * rayon)
        return 0;
    // The parameter lies between 0 and the norm of the scaled gradient over the radius; Newton
    // steps on the norm of the step bring it to the radius within a tenth.
    double gradient = 0;
    for (int a = 0; a < nbreActifs; ++a) {
        const int i = actifs[Rang(a)];
        if (echelle[i] > 0)
            gradient += (B[i] / echelle[i]) * (B[i] / echelle[i]);
    }
    gradient = std::sqrt(gradient);
    double bas = 0;
    double haut = gradient / rayon;
    if (haut == 0)
        haut = std::numeric_limits<double>::min() / std::min(rayon, 0.1);
    mu = std::clamp(mu, bas, haut);
    if (mu == 0 && std::isfinite(norme) && norme > 0)
        mu = gradient / norme;
    for (int essai = 1; essai <= 10; ++essai) {
        if (!(mu > 0))
            mu = std::max(std::numeric_limits<double>::min(), 0.001 * haut);
        const TsystemeAmorti systeme(A, echelle, mu, actifs, nbreActifs);
        Vecteur moinsB{};
        for (int a = 0; a < nbreActifs; ++a)
            moinsB[actifs[Rang(a)]] = -B[actifs[Rang(a)]];
        systeme.Resout(moinsB, pas);
        norme = NormeEchelle(pas);
        const double ecartPrecedent = ecart;
        ecart = norme - rayon;
        if (!std::isfinite(norme) || std::fabs(ecart) <= 0.1 * rayon ||
            (bas == 0 && ecart <= ecartPrecedent && ecartPrecedent < 0) || essai == 10)
            break;
        Vecteur w{};
        for (int a = 0; a < nbreActifs; ++a) {
            const int i = actifs[Rang(a)];
            w[i] = echelle[i] * echelle[i] * pas[i] / norme;
        }
        Vecteur v{};
        systeme.Resout(w, v);
        double wv = 0;
        for (int a = 0; a < nbreActifs; ++a)
            wv += w[actifs[Rang(a)]] * v[actifs[Rang(a)]];
        if (ecart > 0)
            bas = std::max(bas, mu);
        else
            haut = std::min(haut, mu);
        const double correction = wv > 0 ? (ecart / rayon) / wv : 0;
        mu = std::max(bas, mu + correction);
    }
    return mu;
}

void Tajustement::PasVersPage(const Vecteur& pas)
{
    delta.fill(0);
    for (int a = 0; a < nbreActifs; ++a) {
        const int i = actifs[Rang(a)];
        delta[i] = pas[i] * FacteurPage(i);
    }
}

bool Tajustement::PasNegligeable(const Vecteur& pas) const
{
    // A value near 0 is judged against the scale of the others: its part in the model (its
    // value times the norm of its derivative column) beside theirs.
    const Vecteur q = ValeursInternes();
    Vecteur norme{};
    double total = 0;
    for (int a = 0; a < nbreActifs; ++a) {
        const int i = actifs[Rang(a)];
        norme[i] = A[i][i] > 0 ? std::sqrt(A[i][i]) : 0;
        total += (norme[i] * q[i]) * (norme[i] * q[i]);
    }
    total = std::sqrt(total);
    for (int a = 0; a < nbreActifs; ++a) {
        const int i = actifs[Rang(a)];
        const double p = std::fabs(pas[i]);
        const double echelleValeur = std::max(std::fabs(q[i]) * norme[i], partValeurProche * total);
        if (!(p <= tolerancePas * std::fabs(q[i]) || p * norme[i] <= tolerancePas * echelleValeur))
            return false;
    }
    return true;
}

bool Tajustement::GradientNul(double tolerance) const
{
    const double f = accepte.objectif;
    if (!(f > 0))
        return true;
    for (int a = 0; a < nbreActifs; ++a) {
        const int i = actifs[Rang(a)];
        if (A[i][i] > 0 && !(std::fabs(B[i]) <= tolerance * std::sqrt(A[i][i] * f)))
            return false;
    }
    return true;
}

bool Tajustement::Sature() const
{
    for (int a = 0; a < nbreActifs; ++a) {
        const int i = actifs[Rang(a)];
        if (echelle[i] > 0 && !(std::sqrt(A[i][i]) > toleranceSature * echelle[i]))
            return true;
    }
    return false;
}

bool Tajustement::Plat() const
{
    if (!(accepte.objectif > 0))
        return false;
    for (int a = 0; a < nbreActifs; ++a)
        if (A[actifs[Rang(a)]][actifs[Rang(a)]] > 0)
            return false;
    return true;
}

void Tajustement::Garde()
{
    accepte.A = A;
    accepte.Am = Am;
    accepte.B = B;
    accepte.S = S;
    accepte.chi2 = page.Chi2;
    accepte.objectif = Objectif();
    repli = ValeursPage();
}

void Tajustement::Restaure()
{
    FixeValeursPage(repli);
    A = accepte.A;
    Am = accepte.Am;
    B = accepte.B;
    S = accepte.S;
    page.Chi2 = accepte.chi2;
}

Tajustement::Fin Tajustement::Compte(bool baisse, bool finIteration)
{
    ++iterations;
    if (finIteration && !baisse)
        ++echecs;
    abaisse = abaisse || baisse;
    Progres(iterations);
    if (echecs >= echecsMaxi)
        return Fin::Plafond;
    if (iterations >= iterationsParParametre * (nbreActifs + 1))
        return Fin::Borne;
    return Fin::EnCours;
}

Tajustement::Fin Tajustement::GaussNewton()
{
    for (;;) {
        MajEchelle();
        if (Plat())
            return Fin::Bloque;
        if (GradientNul(0))
            return Fin::Converge;
        Vecteur pas{};
        const bool fini = ResoutPas(0, pas);
        if (fini && PasNegligeable(pas))
            return Fin::Converge;
        bool retenu = false;
        double f = 1;
        if (fini) {
            PasVersPage(pas);
            AppliquePas(1);
            CalculModele(true);
            for (int h = 0;; ++h) {
                if (fen.erreurParam)
                    return Fin::Abandon;
                const double objectif = Objectif();
                retenu = !fen.erreurCalcul && objectif - accepte.objectif <= toleranceHausse * objectif;
                if (retenu || h == demiPasMaxi)
                    break;
                f /= 2;
                FixeValeursPage(repli);
                AppliquePas(f);
                CalculModele(false);
            }
        }
        // The next step starts from the derivatives of the point reached.
        if (retenu && !normalesAJour)
            CalculModele(true);
        // No halving lowers the sum, or the step fell where the model no longer depends on a
        // parameter: the trust region goes on from the values kept.
        if (!retenu || fen.erreurCalcul || Sature()) {
            Restaure();
            const Fin fin = Compte(false);
            return fin == Fin::EnCours ? RegionDeConfiance() : fin;
        }
        const bool baisse = Objectif() < accepte.objectif;
        Garde();
        for (double& p : pas)
            p *= f;
        if (PasNegligeable(pas))
            return Fin::Converge;
        const Fin fin = Compte(baisse);
        if (fin != Fin::EnCours)
            return fin;
    }
}

Tajustement::Fin Tajustement::RegionDeConfiance()
{
    bool premierPas = true;
    double rayon = 0;
    double mu = 0;
    for (;;) {
        MajEchelle();
        if (premierPas) {
            rayon = facteurRayon * NormeEchelle(ValeursInternes());
            if (!(rayon > 0) || !std::isfinite(rayon))
                rayon = facteurRayon;
        }
        if (Plat())
            return Fin::Bloque;
        if (GradientNul(0))
            return Fin::Converge;
        {
            Vecteur gaussNewton{};
            if (ResoutPas(0, gaussNewton) && PasNegligeable(gaussNewton))
                return Fin::Converge;
        }
        for (;;) {
            Vecteur pas{};
            mu = ParametreLevenberg(rayon, mu, pas);
            const double normePas = NormeEchelle(pas);
            if (premierPas)
                rayon = std::min(rayon, normePas);
            // The decrease the linear model promises, and the slope along the step, relative
            // to the sum.
            const double objectif = accepte.objectif;
            double pente = 0;
            double courbure = 0;
            for (int a = 0; a < nbreActifs; ++a) {
                const int i = actifs[Rang(a)];
                pente += B[i] * pas[i];
                for (int b = 0; b < nbreActifs; ++b) {
                    const int j = actifs[Rang(b)];
                    courbure += pas[i] * (b <= a ? A[i][j] : A[j][i]) * pas[j];
                }
            }
            const double promis = -(2 * pente + courbure) / objectif;
            const double derivee = pente / objectif;

            PasVersPage(pas);
            AppliquePas(1);
            CalculModele(true);
            if (fen.erreurParam)
                return Fin::Abandon;
            // A step whose values cannot be computed (an overflow, a value outside the domain),
            // or where the model no longer depends on a parameter, is a step rejected, which
            // shrinks the region.
            const bool rejete = fen.erreurCalcul || Sature();
            const double nouveau = rejete ? std::numeric_limits<double>::infinity() : Objectif();
            const bool tresPire = !(0.01 * nouveau < objectif);
            const double obtenu = tresPire ? -1 : 1 - nouveau / objectif;
            const double ratio = promis != 0 ? obtenu / promis : 0;
            // Near the minimum the sum no longer resolves what the step changes: the step,
            // which rests on the gradient, is taken as it is.
            const bool indiscernable =
                !rejete && promis >= 0 && promis <= toleranceSomme && std::fabs(obtenu) <= toleranceSomme;
            if (indiscernable) {
                // The region and the damping stay as they are.
            } else if (ratio <= 0.25) {
                double t = obtenu >= 0 ? 0.5 : 0.5 * derivee / (derivee + 0.5 * obtenu);
                if (tresPire || !(t >= 0.1))
                    t = 0.1;
                rayon = t * std::min(rayon, normePas / 0.1);
                mu /= t;
            } else if (mu == 0 || ratio >= 0.75) {
                rayon = normePas / 0.5;
                mu *= 0.5;
            }
            const bool reussi = ratio >= 1e-4 || indiscernable;
            if (reussi) {
                premierPas = false;
                Garde();
                // A damped step may be small while the minimum is still further on: only an
                // undamped one tells that the values settled.
                if (mu == 0 && PasNegligeable(pas))
                    return Fin::Converge;
            } else {
                Restaure();
            }
            // The trials rejected while the region shrinks belong to the iteration that finds
            // its step.
            const Fin fin = Compte(reussi && nouveau < objectif, reussi);
            if (fin != Fin::EnCours)
                return fin;
            // The region has shrunk to nothing: no step lowers the sum any more.
            if (!(rayon > tolerancePas * NormeEchelle(ValeursInternes())))
                return Fin::Bloque;
            if (reussi)
                break;
        }
    }
}

bool Tajustement::Termine(Fin fin)
{
    if (fin == Fin::Abandon)
        return Abandon(aideDomaine);
    // A run that lowered nothing stands at a minimum only when the gradient says so; otherwise
    // no method could lower the sum, and the start values come back.
    const bool immobile = !abaisse && fin != Fin::Converge;
    if (immobile && (Plat() || !GradientNul(toleranceImmobile))) {
        FixeValeursPage(depart);
        AfficheErreur(texteDivergence, aideDivergence);
        return false;
    }
    const bool limite = !immobile && (fin == Fin::Plafond || fin == Fin::Borne);
    converge = !limite;
    if (limite)
        arretIterations = fin == Fin::Plafond ? echecsMaxi : iterations;
    ResolutionFinale();
    return true;
}

bool Tajustement::RegleDePas()
{
    iterations = 0;
    echecs = 0;
    abaisse = false;
    arretIterations = 0;
    converge = false;
    echelle.fill(0);
    Garde();
    depart = repli;
    return Termine(avecLevenberg ? RegionDeConfiance() : GaussNewton());
}
