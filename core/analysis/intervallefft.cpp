// The analysis interval's rules and the read-outs of the spectrum window's frequency graph.
#include "analysis/intervallefft.h"

#include "util/erreurs.h"
#include "util/fft.h"
#include "util/tavutil_nombres.h"

#include <algorithm>
#include <cmath>

namespace {

// The index is not checked here, so each caller bounds it against the column's size first.
double T(const TVecteur& t, int i)
{
    return t[static_cast<std::size_t>(i)];
}

} // namespace

// Each row stands for one whole step, so the mean step is multiplied by the number of rows, not of
// gaps: times 0, 1, 2, 3 last 3 / 3 * 4 = 4. A single row or bounds outside the column give 0.
double DureeLignes(const TVecteur& t, int debut, int fin)
{
    if (fin <= debut || debut < 0 || static_cast<std::size_t>(fin) >= t.size())
        return 0;
    return (T(t, fin) - T(t, debut)) / (fin - debut) * (fin - debut + 1);
}

// An interval that is too short grows at its end when it starts in the first half of the page,
// otherwise at its start. The flags are only ever set, so the caller must pass them already false.
void ImposePasMini(int n, int& debut, int& fin, bool* debutCorrige, bool* finCorrigee)
{
    if (fin < debut + pasMiniFFT) {
        if (debut < n / 2) {
            fin = debut + pasMiniFFT;
            if (finCorrigee != nullptr)
                *finCorrigee = true;
        } else {
            debut = fin - pasMiniFFT;
            if (debutCorrige != nullptr)
                *debutCorrige = true;
        }
    }
    // A page of fewer rows than the minimum keeps what it has.
    debut = std::clamp(debut, 0, std::max(n - 1, 0));
    fin = std::clamp(fin, debut, std::max(n - 1, 0));
}

// With times 0, 1, 2... and a selection from 2.5 to 6.5, the start is row 3 and the limit 7, which
// is excluded: rows 3 to 6, before the minimum length is imposed.
TintervalleFFT IntervalleRelache(const TVecteur& t, int n, double t1, double t2)
{
    TintervalleFFT r;
    n = std::min(n, static_cast<int>(t.size()));
    if (n < 1)
        return r;
    const double periode = t2 - t1;
    int debut = 0;
    while (debut < n - 1 && T(t, debut) < t1)
        ++debut;
    int fin = n - 1;
    // Measured from the row kept rather than from t1, so that rounding the start up to a row does
    // not shorten the interval.
    const double limite = T(t, debut) + periode;
    while (fin > debut && !(T(t, fin) < limite))
        --fin;
    ImposePasMini(n, debut, fin, &r.debutCorrige, &r.finCorrigee);
    r.debut = debut;
    r.fin = fin;
    r.periode = DureeLignes(t, debut, fin);
    return r;
}

// On false, the interval is left as it was; its start row is otherwise the one the typed duration
// begins from.
bool IntervalleSaisi(QString texte, const QString& unite, const TVecteur& t, int n, TintervalleFFT& intervalle)
{
    n = std::min(n, static_cast<int>(t.size()));
    if (n < 2)
        return false;
    if (!unite.isEmpty()) {
        if (const qsizetype p = texte.indexOf(unite); p >= 0)
            texte.truncate(p);
    }
    double periode = 0;
    try {
        periode = GetFloatExpression(texte);
    } catch (const EErreur&) {
        return false;
    }
    if (!std::isfinite(periode) || periode <= 0)
        return false;
    int debut = std::clamp(intervalle.debut, 0, n - 1);
    const double dt = T(t, 1) - T(t, 0);
    // The times of the rows and the end sought carry rounding errors: a duration of a whole
    // number of steps takes its last row even when the sum falls a hair short of it.
    const double tolerance = 1e-6 * std::fabs(dt);
    // The last row begins one step before the duration ends: from time 2, a duration of 4 with a
    // step of 1 ends on the row at 5.
    double e = T(t, debut) + periode - dt;
    // Too long to fit after the current start, the duration is counted again from the first row.
    if (e > T(t, n - 1) + tolerance) {
        debut = 0;
        e = T(t, 0) + periode - dt;
    }
    int fin = n - 1;
    while (fin > 0 && T(t, fin) > e + tolerance)
        --fin;
    bool corrige = false;
    bool corrigee = false;
    ImposePasMini(n, debut, fin, &corrige, &corrigee);
    intervalle.debut = debut;
    intervalle.fin = fin;
    intervalle.debutCorrige = corrige;
    intervalle.finCorrigee = corrigee;
    // A duration too short for the minimum becomes that of the rows taken.
    intervalle.periode = corrige || corrigee ? DureeLignes(t, debut, fin) : periode;
    return true;
}

bool DebutMoins(int& debut)
{
    if (debut <= 0)
        return false;
    --debut;
    return true;
}

bool DebutPlus(int& debut, int fin)
{
    // Refusing the move here keeps at least pasMiniFFT steps between start and end, as FinMoins
    // does from the other side.
    if (debut >= fin - pasMiniFFT)
        return false;
    ++debut;
    return true;
}

bool FinPlus(int& fin, int n)
{
    if (fin >= n - 1)
        return false;
    ++fin;
    return true;
}

bool FinMoins(int& fin, int debut)
{
    if (fin <= debut + pasMiniFFT)
        return false;
    --fin;
    return true;
}

// The lift is 3 % of the height in decibels, otherwise a fixed share of the maximum: 10 under a
// maximum of 64 gives 12.
double HauteurEtiquetteRaie(double hauteur, bool dB, double maxiOrdonnee)
{
    return dB ? hauteur * 1.03 : hauteur + maxiOrdonnee / 32;
}

int PicProche(const TVecteur& X, const TVecteur& Y, int debut, int fin, double x, double w, double xmin,
              double xmax, int nmes)
{
    fin = std::min({fin, static_cast<int>(X.size()) - 1, static_cast<int>(Y.size()) - 1});
    debut = std::max(debut, 0);
    const double bas = std::max(x - w, xmin);
    const double haut = std::min(x + w, xmax);
    int premier = -1;
    int dernier = -1;
    for (int i = debut; i <= fin; ++i) {
        const double xi = T(X, i);
        if (xi >= bas && xi <= haut) {
            if (premier < 0)
                premier = i;
            dernier = i;
        }
    }
    if (premier < 0)
        return -1;
    // X is taken to be ascending, so the first and last matches bracket the window.
    const int milieu = (premier + dernier) / 2;
    if (milieu >= nmes)
        return -1;
    int meilleur = milieu;
    // The strict comparison starting from the middle point keeps that point on a flat stretch.
    for (int i = premier; i <= dernier; ++i)
        if (T(Y, i) > T(Y, meilleur))
            meilleur = i;
    return meilleur;
}

double DecalagePan(double deplacement, double mini)
{
    return std::min(deplacement, mini);
}

void AxeFrequencesSonagramme(TVecteur& f, double pas, double fmax)
{
    std::fill(f.begin(), f.end(), 0.0);
    // Written as a negation so that a NaN step is refused too; the axis then stays all zeros.
    if (f.empty() || !(pas > 0) || !std::isfinite(fmax / pas))
        return;
    const double k = std::nearbyint(fmax / pas);
    const int dernier = std::min(static_cast<int>(f.size()) - 1, tailleSonagramme / 2 - 1);
    // Bounded while still a double, since converting an oversized value to int is undefined. A
    // step of 10 and an fmax of 42 give K = 4, so 0 to 40 are filled and the rest stay zero.
    const int K = k < 0 ? 0 : k > dernier ? dernier : static_cast<int>(k);
    for (int i = 0; i <= K; ++i)
        f[static_cast<std::size_t>(i)] = i * pas;
}
