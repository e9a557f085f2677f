// The sound of a curve.
#include "io/soncourbe.h"

#include "util/fft.h"

#include <algorithm>
#include <cmath>

int FrequenceSonCourbe(double a)
{
    if (!(a > 0))
        return 0;
    if (a < 10000)
        return 2000 * static_cast<int>(std::nearbyint(a / 2000));
    if (a < 49000)
        return 11025 * static_cast<int>(std::nearbyint(a / 11025));
    return 44100;
}

TsonCourbe SonDeCourbe(const TVecteur& x, const TVecteur& y, int debut, int fin, TvecteurSon& son)
{
    const int taille = static_cast<int>(std::min(x.size(), y.size()));
    fin = std::min(fin, taille - 1);
    debut = std::max(debut, 0);
    const int n = fin - debut;
    if (n < 2)
        return scTropCourte;
    // The points per unit of abscissa of the rows heard: n intervals between the first and the
    // last. Counting n points over n - 1 intervals raised every pitch by n / (n - 1).
    const double a = std::nearbyint(n / (x[static_cast<std::size_t>(fin)] - x[static_cast<std::size_t>(debut)]));
    if (!(a > 0) || !std::isfinite(a))
        return scAbscisse;
    const int r = FrequenceSonCourbe(a);
    if (r == 0)
        return scTropLente;
    double c = std::nearbyint(r * static_cast<double>(n) / a);
    double d = n / c;
    if (!(d >= 0.1 && d <= 10)) {
        c = n;
        d = 1;
    }
    double maxi = -INFINITY;
    double mini = INFINITY;
    for (int i = debut; i <= fin; ++i) {
        const double v = y[static_cast<std::size_t>(i)];
        if (std::isnan(v))
            continue;
        maxi = std::max(maxi, v);
        mini = std::min(mini, v);
    }
    const double etendue = maxi - mini;
    const double milieu = (maxi + mini) / 2;
    // A constant (or empty) curve has nothing to scale: it is heard as silence.
    const bool silence = !(etendue > 0) || !std::isfinite(etendue);
    const double k = etendue > 65000 || etendue < 8000 ? 58000 / etendue : 1;
    const auto nbre = static_cast<int>(c);
    son.valeur.assign(static_cast<std::size_t>(nbre), 0.0f);
    son.valeurBis.clear();
    son.stereo = false;
    son.formatWave = f16;
    son.freqAudio = static_cast<std::uint32_t>(r);
    son.FNbrePoints = nbre;
    if (!silence) {
        for (int l = 0; l < nbre; ++l) {
            const auto i = static_cast<std::size_t>(debut + static_cast<int>(std::trunc(l * d)));
            const double echantillon = std::nearbyint((y[i] - milieu) * k);
            // The writer turns the value back into the same 16-bit sample, exactly.
            son.valeur[static_cast<std::size_t>(l)] =
                std::isnan(echantillon) ? 0.0f : static_cast<float>(std::clamp(echantillon, -32768.0, 32767.0) / 32768);
        }
    }
    return scFait;
}
