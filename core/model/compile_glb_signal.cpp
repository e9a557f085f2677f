// Column functions of a signal: position of a crossing or an extremum, RMS value, frequency and
// phase over whole periods, area of a closed curve; over the rows of a Variable or over pages.
#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_eval_interne.h"
#include "model/compile_grandeur.h"
#include "util/maths_courbe.h"
#include "util/maths_vecteur.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using evaluation::NaN;

namespace {

enum ModeRecherche { rechercheAucune, rechercheMontee, rechercheDescente, rechercheMini, rechercheMaxi };

// The crossings of a level by a sampled signal.
class Croisements {
public:
    Croisements(const TVecteur& y, int n) : y_(y), n_(n) {}

    // Extremes over all rows, the maximum tested only when a value is not a new minimum.
    void Extremes(double& mini, double& maxi) const
    {
        mini = y(0);
        maxi = y(0);
        for (int k = 1; k < n_; ++k) {
            if (y(k) < mini)
                mini = y(k);
            else if (y(k) > maxi)
                maxi = y(k);
        }
    }

    // The next crossing of the level from row k in the given direction: the half-wave k stands
    // in is passed, then the other one. n when there is none; a row that compares with nothing
    // (a missing value) also ends the search, which would otherwise stand still.
    int Suivant(int k, double niveau, bool montant) const
    {
        const int depart = k;
        if (montant) {
            while (k < n_ && y(k) >= niveau)
                ++k;
            while (k < n_ && niveau > y(k))
                ++k;
        } else {
            while (k < n_ && niveau >= y(k))
                ++k;
            while (k < n_ && y(k) > niveau)
                ++k;
        }
        return k == depart ? n_ : k;
    }

    // The time at which the level is crossed between rows k - 1 and k.
    double Instant(const TVecteur& t, int k, double niveau) const
    {
        const auto i = static_cast<std::size_t>(k);
        if (k <= 0)
            return t[i];
        return t[i] - (t[i] - t[i - 1]) * (y(k) - niveau) / (y(k) - y(k - 1));
    }

    double y(int k) const { return y_[static_cast<std::size_t>(k)]; }

private:
    const TVecteur& y_;
    int n_;
};

// Whole periods of a signal: the rows of its first and last crossings in one direction and the
// number of periods between them.
struct Periodes {
    int debut = 0;
    int fin = 0;
    int nombre = 0;
    double niveau = NaN;
    bool montant = false;
    // The crossings were found: debut and fin are the first rows past the first and the last.
    bool trouvees = false;
};

Periodes CherchePeriodesEntieres(const Croisements& c, int n, double niveau, bool plusieurs)
{
    Periodes r;
    double mini = 0;
    double maxi = 0;
    c.Extremes(mini, maxi);
    r.niveau = std::isnan(niveau) ? (mini + maxi) / 2 : niveau;
    r.montant = r.niveau > c.y(0);
    int j = 0;
    if (r.montant)
        while (j < n && r.niveau > c.y(j))
            ++j;
    else
        while (j < n && c.y(j) > r.niveau)
            ++j;
    if (j == 0)
        r.montant = c.y(1) > r.niveau;
    r.debut = j;
    r.fin = c.Suivant(r.debut, r.niveau, r.montant);
    r.nombre = 1;
    const int longueur = r.fin - r.debut;
    if (plusieurs)
        while (r.fin < n - 2 * longueur) {
            r.fin = c.Suivant(r.fin, r.niveau, r.montant);
            ++r.nombre;
        }
    if (r.fin >= n) {
        r.debut = 0;
        r.fin = n - 1;
    } else {
        r.trouvees = true;
    }
    return r;
}

// POS over the rows: the value of varx at the row where the expression changes sign or is
// extreme.
void PositionSurLignes(Telement* p, int mode, int n)
{
    evaluation::RetourLigneZero retour;
    auto Y = [p](int k) {
        AffecteLigne(k);
        return EvalueElement(p->OperandGlb);
    };
    int ligne = -1;
    if (mode == rechercheMini || mode == rechercheMaxi) {
        double extreme = std::numeric_limits<double>::infinity() * (mode == rechercheMini ? 1 : -1);
        for (int k = 0; k < n; ++k) {
            const double v = Y(k);
            if (mode == rechercheMini ? v < extreme : v > extreme) {
                extreme = v;
                ligne = k;
            }
        }
    } else {
        // A missing value is stepped over, so that one gap does not hide the crossings after it.
        double a = Y(0);
        int ka = 0;
        for (int k = 1; k < n; ++k) {
            const double b = Y(k);
            if (std::isnan(b))
                continue;
            if (!std::isnan(a) && a * b <= 0 &&
                (mode == rechercheAucune || (mode == rechercheMontee && b > a) ||
                 (mode == rechercheDescente && a > b))) {
                ligne = mode == rechercheAucune && std::fabs(b) > std::fabs(a) ? ka : k;
                break;
            }
            a = b;
            ka = k;
        }
    }
    if (ligne < 0) {
        p->valeurGlb = NaN;
        return;
    }
    AffecteLigne(ligne);
    p->valeurGlb = p->varx->valeurCourante;
}

// Phase of vary against varx, whose periods have been found.
double PhaseRelative(const TVecteur& colonneZ, const TVecteur& t, const Periodes& periodes, double t0,
                     double t1, int n)
{
    if (colonneZ.size() < static_cast<std::size_t>(n))
        return NaN;
    const Croisements z(colonneZ, n);
    double mini = 0;
    double maxi = 0;
    z.Extremes(mini, maxi);
    const double niveau = (mini + maxi) / 2;
    const int k = z.Suivant(0, niveau, periodes.montant);
    if (k >= n)
        return NaN;
    const double t2 = z.Instant(t, k, niveau);
    double f = (t2 - t0) / (t1 - t0);
    if (f > 0.5)
        f -= 1;
    if (f < -0.5)
        f += 1;
    return f * (angleEnDegre ? 360.0 : 2 * std::numbers::pi);
}

} // namespace

void evaluation::SignalSurLignes(Telement* p)
{
    int n = NbrePointsCourant;
    if (n < 2)
        return;
    const TCodeFonctionGlb code = p->CodeFglb;
    if (code == Position) {
        PositionSurLignes(p, ModePosition(p), n);
        return;
    }
    Tgrandeur& gx = *p->varx;
    if (gx.valeur == nullptr || gx.valeur->size() < static_cast<std::size_t>(n))
        ErreurArbre();
    const Tgrandeur* abscisse = tabGrandeurs[0];
    const TVecteur* colonneT = abscisse != nullptr && abscisse->genreG == Variable ? abscisse->valeur : nullptr;
    const bool periodique = code == Efficace || code == Frequence || code == Phase;
    // The periods are sought among the signal's values: the rows missing at its ends (a column
    // worked out from the rows before, the edges of a smoothing) are left out, where they made
    // the search end at once and FREQ give one period over the whole page. A missing row between
    // values leaves no whole periods to count.
    TVecteur signal, temps, second;
    if (periodique) {
        const TVecteur& colonne = *gx.valeur;
        int a = 0;
        while (a < n && std::isnan(colonne[static_cast<std::size_t>(a)]))
            ++a;
        int b = n - 1;
        while (b > a && std::isnan(colonne[static_cast<std::size_t>(b)]))
            --b;
        const bool troue = std::any_of(colonne.begin() + a, colonne.begin() + b + 1,
                                       [](double v) { return std::isnan(v); });
        if (troue || b - a + 1 < 2) {
            p->valeurGlb = NaN;
            return;
        }
        auto extrait = [a, b](const TVecteur& v) {
            return v.size() > static_cast<std::size_t>(b) ? TVecteur(v.begin() + a, v.begin() + b + 1) : TVecteur();
        };
        signal = extrait(colonne);
        if (colonneT != nullptr)
            temps = extrait(*colonneT);
        if (code == Phase && p->vary != nullptr && p->vary->valeur != nullptr)
            second = extrait(*p->vary->valeur);
        n = b - a + 1;
    }
    const TVecteur& y = periodique ? signal : *gx.valeur;
    const TVecteur* t = periodique ? (colonneT != nullptr ? &temps : nullptr) : colonneT;
    const Croisements c(y, n);
    Periodes periodes;
    periodes.fin = n - 1;
    if (periodique) {
        double niveau = NaN;
        // The level is read in the units of the loaded rows, the column as stored.
        if (code != Efficace && p->OperandFin)
            niveau = ValeurElement(p->OperandFin.get()) / FacteurSI(&gx);
        periodes = CherchePeriodesEntieres(c, n, niveau, code != Phase);
    }
    // The rows of whole periods end before fin, the first row of the period after them: counting
    // it too put the RMS value of a sine of 20 rows a period 0.5 % low.
    const int derniere = code == Efficace && periodes.trouvees ? periodes.fin - 1 : periodes.fin;
    double q = 0;
    for (int k = periodes.debut; k <= derniere; ++k)
        q += c.y(k) * c.y(k);
    const double m = derniere - periodes.debut + 1;
    switch (code) {
    case Efficace:
        p->valeurGlb = std::sqrt(q / m) * (uniteSIActive ? gx.coeffSI : 1);
        break;
    case EfficaceAll:
        p->valeurGlb = std::sqrt(q / m) * FacteurSI(&gx);
        break;
    case Frequence:
    case Phase: {
        if (t == nullptr || t->size() < static_cast<std::size_t>(n)) {
            p->valeurGlb = NaN;
            break;
        }
        const double t0 = c.Instant(*t, periodes.debut, periodes.niveau);
        const double t1 = periodes.fin < n - 1 ? c.Instant(*t, periodes.fin, periodes.niveau)
                                               : (*t)[static_cast<std::size_t>(periodes.fin)];
        if (code == Frequence) {
            // The periods last what the abscissa's loaded rows say: in seconds under the SI option.
            p->valeurGlb = t1 > t0 ? periodes.nombre / ((t1 - t0) * FacteurSI(abscisse)) : NaN;
            break;
        }
        try {
            p->valeurGlb = PhaseRelative(second, *t, periodes, t0, t1, n);
        } catch (...) {
            p->valeurGlb = NaN;
        }
        break;
    }
    case Surface: {
        if (p->vary == nullptr || p->vary->valeur == nullptr) {
            p->valeurGlb = NaN;
            break;
        }
        double aire = AireCourbeFermee(y, *p->vary->valeur, static_cast<int>(m));
        if (uniteSIActive)
            aire *= gx.coeffSI * p->vary->coeffSI;
        p->valeurGlb = aire;
        break;
    }
    default:
        break;
    }
}

namespace {

// The value of a constant on a page as the formulas read it there: an experimental one in SI
// only under the option that calculates in SI units (its per-page array is always in SI).
double ValeurSurPage(const Tgrandeur& g, int page)
{
    const double v = g.valeurPage[static_cast<std::size_t>(page)];
    const bool experimentale = g.fonct == nullptr || g.fonct->genreC == g_experimentale;
    return experimentale && !uniteSIActive && g.coeffSI != 0 ? v / g.coeffSI : v;
}

} // namespace

void evaluation::SignalSurPages(Telement* p)
{
    p->valeurGlb = NaN;
    const int nbre = std::min(NbrePages, NbreMaxPages);
    if (nbre < 1)
        return;
    const Tgrandeur& gy = *p->varx;
    const Tgrandeur* abscisse =
        NbreConst > 0 && tabGrandeurs[indexConst[0]] ? tabGrandeurs[indexConst[0]] : &gy;
    double mini = ValeurSurPage(gy, 1);
    double maxi = mini;
    double xMini = ValeurSurPage(*abscisse, 1);
    double xMaxi = xMini;
    double q = mini * mini;
    for (int page = 2; page <= nbre; ++page) {
        const double y = ValeurSurPage(gy, page);
        const double x = ValeurSurPage(*abscisse, page);
        if (y < mini) {
            mini = y;
            xMini = x;
        } else if (y > maxi) {
            maxi = y;
            xMaxi = x;
        }
        q += y * y;
    }
    switch (p->CodeFglb) {
    case Position: {
        const int mode = ModePosition(p);
        p->valeurGlb = mode == rechercheDescente || mode == rechercheMini ? xMini : xMaxi;
        break;
    }
    case Efficace:
    case EfficaceAll:
        p->valeurGlb = std::sqrt(q / nbre);
        break;
    default:
        break;
    }
}
