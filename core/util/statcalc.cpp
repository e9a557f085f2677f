#include "util/statcalc.h"
#include "util/statcalc_ecarts.h"

#include "util/maths_fonctions.h"
#include "util/nan.h"
#include "util/tavutil_messages.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

bool statistiquesDuDocument = false;

namespace {

bool EstEntier(double x)
{
    return std::abs(x - std::nearbyint(x)) < 1e-6;
}

// A count held in a double, as an int for the Student tables; saturates instead of overflowing.
int EntierBorne(double x)
{
    if (std::isnan(x)) {
        return 0;
    }
    return static_cast<int>(std::clamp(x, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

std::int64_t Entier64Borne(double x)
{
    constexpr double limite = 9.0e18;
    if (std::isnan(x)) {
        return 0;
    }
    return static_cast<std::int64_t>(std::clamp(x, -limite, limite));
}

// A sum carrying the rounding error of each addition along (Neumaier's compensation): the
// result is the exact sum rounded once, to a few units in the last place whatever the number
// and the magnitude of the terms, where adding term by term loses a digit per tenfold count.
class SommeCompensee {
public:
    void ajoute(double v)
    {
        const double t = somme + v;
        correction += std::abs(somme) >= std::abs(v) ? (somme - t) + v : (v - t) + somme;
        somme = t;
    }
    double valeur() const { return somme + correction; }

private:
    double somme = 0;
    double correction = 0;
};

std::size_t Taille(int n)
{
    return static_cast<std::size_t>(std::max(n, 0));
}

// Rounds a class width w > 0 down to three significant digits below 4 and two from 4 on;
// g is the scale of the kept digits. A width that is not positive is left alone, with g = 1.
void ArrondiLargeur(double& w, double& g)
{
    g = 1;
    if (!(w > 0) || !std::isfinite(w)) {
        return;
    }
    const double e = std::floor(std::log10(w));
    g = w * std::pow(10.0, e) < 4 ? std::pow(10.0, 2 - e) : std::pow(10.0, 1 - e);
    w = std::floor(w * g) / g;
}

} // namespace

// ---------------------------------------------------------------- TcalculStatistique

TcalculStatistique::TcalculStatistique() : Effectif(2049, 0.0), Cible(NaN)
{
    setTaille(256);
}

void TcalculStatistique::FixeNbre(int valeur)
{
    FNbre = std::max(valeur, 0);
    StatOK = false;
}

void TcalculStatistique::setNbreClasse(int anbre)
{
    if (ClasseStat != csNombreImpose) {
        return;
    }
    NbreClasse = std::clamp(anbre, 2, 32);
    StatOK = false;
}

void TcalculStatistique::SetValeur(const TVecteur& valeur, int nmes, bool withTri)
{
    FixeNbre(nmes);
    Donnees = valeur;
    StatOK = false;
    avecTri = withTri;
    Calcul();
}

void TcalculStatistique::SetValeurEffectif(const TVecteur& valeur, const TVecteur& valEff, int nmes)
{
    FixeNbre(nmes);
    Donnees = valeur;
    Effectif = valEff;
    StatOK = false;
    avecTri = true;
    Calcul();
}

void TcalculStatistique::setTaille(int ataille)
{
    const std::size_t taille = std::max<std::size_t>(Taille(ataille) + 1, 257);
    MoyDist.resize(taille);
    NbreDist.resize(taille);
    BornesDist.resize(taille);
    DistPourCent.resize(taille);
}

void TcalculStatistique::TestDataEntier()
{
    DataInteger = true;
    for (std::size_t i = 0; i < Taille(FNbre); ++i) {
        if (!EstEntier(Donnees[i])) {
            DataInteger = false;
            return;
        }
    }
}

bool TcalculStatistique::TestEffectif() const
{
    const std::size_t n = Taille(FNbre);
    for (std::size_t i = 0; i < n; ++i) {
        if (!EstEntier(Effectif[i])) {
            return false;
        }
    }
    // A value given twice: sorted, equal values are neighbours (NaN equals nothing).
    TVecteur valeurs;
    valeurs.reserve(n);
    std::copy_if(Donnees.begin(), Donnees.begin() + static_cast<std::ptrdiff_t>(n),
                 std::back_inserter(valeurs), [](double v) { return !std::isnan(v); });
    std::sort(valeurs.begin(), valeurs.end());
    return std::adjacent_find(valeurs.begin(), valeurs.end()) == valeurs.end();
}

bool TcalculStatistique::TestFrequence()
{
    double somme = 0;
    for (std::size_t i = 0; i < Taille(FNbre); ++i) {
        somme += Effectif[i];
    }
    if (std::abs(somme - 1) < 0.01) {
        FpourCent = false;
        return true;
    }
    if (std::abs(somme - 100) < 1) {
        FpourCent = true;
        return true;
    }
    return false;
}

// A whole column may hold empty cells: the rows whose value (or count) is missing go after the
// valid ones, in their order, and FNbre counts the valid rows only.
void TcalculStatistique::RetireManquantes(bool avecEffectif)
{
    const std::size_t n = Taille(FNbre);
    auto valide = [&](std::size_t i) {
        return std::isfinite(Donnees[i]) && (!avecEffectif || std::isfinite(Effectif[i]));
    };
    std::size_t k = 0;
    while (k < n && valide(k)) {
        ++k;
    }
    if (k == n) {
        return;
    }
    TVecteur donneesManquantes, effectifsManquants;
    for (std::size_t i = k; i < n; ++i) {
        if (valide(i)) {
            Donnees[k] = Donnees[i];
            if (avecEffectif) {
                Effectif[k] = Effectif[i];
            }
            ++k;
        } else {
            donneesManquantes.push_back(Donnees[i]);
            if (avecEffectif) {
                effectifsManquants.push_back(Effectif[i]);
            }
        }
    }
    FNbre = static_cast<int>(k);
    std::copy(donneesManquantes.begin(), donneesManquantes.end(),
              Donnees.begin() + static_cast<std::ptrdiff_t>(k));
    if (avecEffectif) {
        std::copy(effectifsManquants.begin(), effectifsManquants.end(),
                  Effectif.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

// Shell sort with the gaps 1, 4, 13, 40...: a definite order even when a datum is NaN.
void TcalculStatistique::TrieDonnees(bool avecEffectif)
{
    const std::size_t n = Taille(FNbre);
    std::size_t h = 1;
    while (3 * h + 1 < n / 3) {
        h = 3 * h + 1;
    }
    for (; h >= 1; h /= 3) {
        for (std::size_t i = h; i < n; ++i) {
            const double v = Donnees[i];
            const double e = avecEffectif ? Effectif[i] : 0;
            std::size_t j = i;
            while (j >= h && Donnees[j - h] > v) {
                Donnees[j] = Donnees[j - h];
                if (avecEffectif) {
                    Effectif[j] = Effectif[j - h];
                }
                j -= h;
            }
            Donnees[j] = v;
            if (avecEffectif) {
                Effectif[j] = e;
            }
        }
    }
}

void TcalculStatistique::Calcul()
{
    if (StatOK) {
        return;
    }
    const bool apparie = ClasseStat == csEffectifDonne || ClasseStat == csFrequenceDonnee;
    // Never read past the data the caller gave.
    std::size_t disponible = Donnees.size();
    if (apparie) {
        disponible = std::min(disponible, Effectif.size());
    }
    if (Taille(FNbre) > disponible) {
        FNbre = static_cast<int>(disponible);
    }
    TVecteur copieDonnees, copieEffectif;
    if (!avecTri) {
        copieDonnees = Donnees;
        if (apparie) {
            copieEffectif = Effectif;
        }
    }
    // Frequencies must sum to 1 or 100: a missing one is refused by TestFrequence instead.
    if (ClasseStat != csFrequenceDonnee) {
        RetireManquantes(apparie);
    }
    StatOK = FNbre > 2;
    if (!StatOK) {
        if (!avecTri) {
            Donnees = std::move(copieDonnees);
            if (apparie) {
                Effectif = std::move(copieEffectif);
            }
        }
        return;
    }
    if (ClasseStat == csNombreImpose && NbreClasse > 32) {
        ClasseStat = csAuto;
    }
    try {
        switch (ClasseStat) {
        case csEffectifDonne:
            StatOK = TestEffectif();
            if (!StatOK) {
                AfficheErreur(QStringLiteral("A count is not a whole number!"), 0);
                break;
            }
            TrieDonnees(true);
            setTaille(FNbre);
            StatistiquesEffectif();
            ClassesDesValeurs(true);
            break;
        case csFrequenceDonnee:
            StatOK = TestFrequence();
            if (!StatOK) {
                AfficheErreur(QStringLiteral("The frequencies do not add up to 100%!"), 0);
                break;
            }
            setTaille(FNbre);
            TrieDonnees(true);
            StatistiquesFrequence();
            ClassesDesValeurs(false);
            break;
        default:
            TestDataEntier();
            setTaille(256);
            TrieDonnees(false);
            StatistiquesBrutes();
            ClassesAutomatiques();
            break;
        }
        if (!avecTri) {
            Donnees = std::move(copieDonnees);
            if (apparie) {
                Effectif = std::move(copieEffectif);
            }
        }
    } catch (const std::exception&) {
        StatOK = false;
        t95 = 1;
        t99 = 1;
    }
}

// The sums run about the mean: the same formulas as with the raw sums, without the
// cancellation that ruins them for data far from zero (dates, times of a long record).
void TcalculStatistique::StatistiquesBrutes()
{
    const std::size_t n = Taille(FNbre);
    const double nd = static_cast<double>(n);
    const TVecteur& x = Donnees;
    Min = x[0];
    Max = x[n - 1];
    FNbreTotal = FNbre;
    Mediane = n % 2 == 1 ? x[n / 2] : (x[n / 2 - 1] + x[n / 2]) / 2;
    SommeCompensee s1;
    for (std::size_t i = 0; i < n; ++i) {
        s1.ajoute(x[i]);
    }
    Moyenne = s1.valeur() / nd;
    SommeCompensee d1, d2, ecarts;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = x[i] - Moyenne;
        d1.ajoute(d);
        d2.ajoute(d * d);
        ecarts.ajoute(std::abs(d));
    }
    Sigma = std::sqrt((d2.valeur() - d1.valeur() * d1.valeur() / nd) / (nd - 1));
    SigmaMoyenne = Sigma / std::sqrt(nd);
    t99 = Sigma * StudentT99(FNbre - 1) / std::sqrt(nd);
    t95 = Sigma * StudentT95(FNbre - 1) / std::sqrt(nd);
    ecartMoyen = ecarts.valeur() / nd;
    Zscore = std::isnan(Cible) ? NaN
                               : std::abs(Cible - Moyenne) /
                                     std::sqrt(EcartTypeCible * EcartTypeCible + SigmaMoyenne * SigmaMoyenne);
}

// The range of the values that occur: a value given with a count or a frequency of zero is
// not among the data (the whole list when none occurs).
void TcalculStatistique::EtendueDesPresentes(std::size_t n)
{
    const TVecteur& x = Donnees;
    const TVecteur& c = Effectif;
    std::size_t premier = 0;
    while (premier < n && c[premier] == 0)
        ++premier;
    std::size_t dernier = n;
    while (dernier > premier && c[dernier - 1] == 0)
        --dernier;
    if (premier == n) {
        premier = 0;
        dernier = n;
    }
    Min = x[premier];
    Max = x[dernier - 1];
}

void TcalculStatistique::StatistiquesEffectif()
{
    const std::size_t n = Taille(FNbre);
    const TVecteur& x = Donnees;
    const TVecteur& c = Effectif;
    EtendueDesPresentes(n);
    double total = 0;
    SommeCompensee s1;
    for (std::size_t i = 0; i < n; ++i) {
        total += std::nearbyint(c[i]);
        s1.ajoute(c[i] * x[i]);
    }
    FNbreTotal = Entier64Borne(total);
    // The value of rank r (from 1) of the data each repeated by its count; the largest value when
    // negative counts keep the running sum below r.
    const auto auRang = [&](double r) {
        double cumul = 0;
        for (std::size_t i = 0; i < n; ++i) {
            cumul += std::nearbyint(c[i]);
            if (cumul >= r) {
                return x[i];
            }
        }
        return x[n - 1];
    };
    // The median of the same data given one by one: the middle one of an odd count, the mean of
    // the two middle ones of an even count.
    const double demi = std::trunc(total / 2);
    Mediane = std::fmod(total, 2) != 0 ? auRang(demi + 1) : (auRang(demi) + auRang(demi + 1)) / 2;
    Moyenne = s1.valeur() / total;
    SommeCompensee d1, d2;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = x[i] - Moyenne;
        d1.ajoute(c[i] * d);
        d2.ajoute(c[i] * d * d);
    }
    Sigma = std::sqrt((d2.valeur() - d1.valeur() * d1.valeur() / total) / (total - 1));
    SigmaMoyenne = Sigma / std::sqrt(total);
    t99 = Sigma * StudentT99(EntierBorne(total - 1)) / std::sqrt(total);
    t95 = Sigma * StudentT95(EntierBorne(total - 1)) / std::sqrt(total);
}

void TcalculStatistique::StatistiquesFrequence()
{
    const std::size_t n = Taille(FNbre);
    const TVecteur& x = Donnees;
    const TVecteur& f = Effectif;
    EtendueDesPresentes(n);
    FNbreTotal = 1;
    SommeCompensee somme, sommePoids;
    for (std::size_t i = 0; i < n; ++i) {
        somme.ajoute(f[i] * x[i]);
        sommePoids.ajoute(f[i]);
    }
    double m1 = somme.valeur();
    const double poids = sommePoids.valeur();
    if (FpourCent) {
        m1 /= 100;
        FNbreTotal = 100;
    }
    Moyenne = m1;
    // The weighted squared deviations about the mean, not M2 − M1², which loses every digit to
    // cancellation for values far from zero. The first-order sum corrects for a mean that is not
    // exactly the weighted one.
    SommeCompensee d1, d2;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = x[i] - Moyenne;
        d1.ajoute(f[i] * d);
        d2.ajoute(f[i] * d * d);
    }
    Sigma = std::sqrt((d2.valeur() - d1.valeur() * d1.valeur() / poids) / poids);
    SigmaMoyenne = Sigma / std::sqrt(static_cast<double>(n));
    t99 = 3 * Sigma;
    t95 = 2 * Sigma;
    Mediane = Moyenne;
}

// Each given value is a class of its own.
void TcalculStatistique::ClassesDesValeurs(bool effectifs)
{
    const std::size_t n = Taille(FNbre);
    const TVecteur& x = Donnees;
    const TVecteur& c = Effectif;
    NbreClasse = FNbre;
    // The spacing of the values given, those of no count included.
    EcartDist = (x[n - 1] - x[0]) / static_cast<double>(n - 1);
    DebutDist = x[0];
    maxDist = 0;
    const double total = static_cast<double>(FNbreTotal);
    for (std::size_t i = 0; i < n; ++i) {
        NbreDist[i] = c[i];
        BornesDist[i] = x[i];
        MoyDist[i] = x[i];
        DistPourCent[i] = c[i] * 100 / total;
        if (c[i] > maxDist) {
            maxDist = effectifs ? std::ceil(c[i]) : c[i];
        }
    }
    for (std::size_t i = n; i < NbreDist.size(); ++i) {
        NbreDist[i] = 0;
        MoyDist[i] = 0;
        DistPourCent[i] = 0;
    }
}

void TcalculStatistique::ClassesAutomatiques()
{
    constexpr std::size_t derniere = 256;
    const std::size_t n = Taille(FNbre);
    double w = EcartDist;
    double g = 1;
    switch (ClasseStat) {
    case csNombreImpose:
        if (NbreClasse < 2) {
            NbreClasse = 16;
        } else if (NbreClasse > 32) {
            NbreClasse = 32;
        }
        w = (Max - Min) / (NbreClasse - 1);
        ArrondiLargeur(w, g);
        DebutDist = std::nearbyint(Min * g) / g - w / NbreClasse / 2;
        break;
    case csAuto:
        w = Sigma / 2;
        if (w > 2) {
            w = std::trunc(w);
        }
        ArrondiLargeur(w, g);
        DebutDist = std::nearbyint(Moyenne * g) / g - w / 2 - 128 * w;
        if (w >= 2) {
            DebutDist = std::nearbyint(DebutDist);
        }
        break;
    case csSigma:
        w = Sigma;
        DebutDist = Moyenne - w / 2 - 128 * w;
        break;
    default: // csEcartImpose: width and origin are the caller's
        break;
    }
    EcartDist = w;
    if (DataInteger) {
        DebutDist = std::ceil(DebutDist) - 0.5;
    }
    for (std::size_t j = 0; j <= derniere; ++j) {
        BornesDist[j] = DebutDist + w * static_cast<double>(j);
        NbreDist[j] = 0;
        MoyDist[j] = 0;
        DistPourCent[j] = 0;
    }
    // Bin k ≥ 1 holds (BornesDist[k − 1], BornesDist[k]], bin 0 what is at or below DebutDist;
    // data above the last boundary are counted nowhere.
    std::size_t j = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = Donnees[i];
        while (j < derniere && BornesDist[j] < x) {
            ++j;
        }
        if (BornesDist[j] >= x) {
            NbreDist[j] += 1;
            MoyDist[j] += x;
        }
    }
    if (ClasseStat != csNombreImpose) {
        std::size_t premiere = 0, ultime = 0;
        bool trouve = false;
        for (std::size_t k = 0; k <= derniere; ++k) {
            if (NbreDist[k] > 0) {
                if (!trouve) {
                    premiere = k;
                    trouve = true;
                }
                ultime = k;
            }
        }
        const std::size_t ecart = ultime - premiere;
        NbreClasse = trouve && ecart >= 2 ? static_cast<int>(ecart + 1) : 3;
    }
    const double total = static_cast<double>(FNbreTotal);
    for (std::size_t k = 0; k <= derniere; ++k) {
        DistPourCent[k] = NbreDist[k] * 100 / total;
    }
    for (std::size_t k = 1; k <= derniere; ++k) {
        MoyDist[k] = NbreDist[k] > 0 ? MoyDist[k] / NbreDist[k] : (BornesDist[k - 1] + BornesDist[k]) / 2;
    }
    maxDist = 0;
    for (std::size_t k = 1; k <= derniere; ++k) {
        maxDist = std::max(maxDist, NbreDist[k]);
    }
    const double minimum = 0.2 * static_cast<double>(n);
    if (maxDist < minimum && ClasseStat != csEcartImpose) {
        maxDist = std::ceil(minimum);
    }
}

// ---------------------------------------------------------------- TcalculStatistiqueResidu

TcalculStatistiqueResidu::TcalculStatistiqueResidu()
    : Residus(tailleInitiale, 0.0), ResidusX(tailleInitiale, 0.0), ResidusNS(tailleInitiale, 0.0),
      ResidusXNS(tailleInitiale, 0.0), incertitudesY(tailleInitiale, 0.0), incertitudesX(tailleInitiale, 0.0)
{
}

void TcalculStatistiqueResidu::Raz()
{
    source_ = nullptr;
    if (remplis_) {
        TVecteur* const vecteurs[] = {&Residus,    &ResidusX,      &ResidusNS,
                                      &ResidusXNS, &incertitudesY, &incertitudesX};
        for (TVecteur* v : vecteurs) {
            if (v->capacity() > tailleInitiale)
                TVecteur(tailleInitiale, 0.0).swap(*v);
            else
                v->assign(tailleInitiale, 0.0);
        }
        remplis_ = false;
    }
    FNbre = 0;
    FNbreParam = 0;
    StatOK = false;
    avecIncertY = false;
    avecIncertX = false;
    sigma = 0;
    t95 = 0;
    ResiduSignificatif = false;
}

void TcalculStatistiqueResidu::FixeNbre(int valeur, bool agrandit)
{
    FNbre = std::max(valeur, 0);
    StatOK = FNbre > 2;
    source_ = nullptr;
    if (!agrandit)
        return;
    remplis_ = true;
    for (TVecteur* v : {&Residus, &ResidusNS}) {
        AgranditVecteur(*v, FNbre + 1);
    }
}

void TcalculStatistiqueResidu::PrepareIncertitudes()
{
    remplis_ = true;
    // A long recording fitted without uncertainties takes no room for them.
    if (avecIncertY)
        AgranditVecteur(incertitudesY, FNbre + 1);
    if (avecIncertX)
        for (TVecteur* v : {&incertitudesX, &ResidusX, &ResidusXNS})
            AgranditVecteur(*v, FNbre + 1);
}

void TcalculStatistiqueResidu::Calcul(const double* abscisses)
{
    CalculStatistiqueEcarts(*this, nullptr, nullptr, abscisses);
}

namespace {

// The normalised residuals of n residuals without uncertainty: the leverage h scales up those far
// from the mean abscissa.
void EcritResidusNormes(const double* X, const double* residus, double* normes, std::size_t n, double xMoyen,
                        double sxx, double sigma)
{
    const double nd = static_cast<double>(n);
    std::size_t j = 0;
#ifdef __SSE2__
    // Two rows at a time through the divider, each with the operations of one alone.
    const __m128d moyenne = _mm_set1_pd(xMoyen);
    const __m128d inverseN = _mm_set1_pd(1 / nd);
    const __m128d ecarts = _mm_set1_pd(sxx);
    const __m128d ecartType = _mm_set1_pd(sigma);
    const __m128d un = _mm_set1_pd(1.0);
    for (; j + 2 <= n; j += 2) {
        const __m128d dx = _mm_sub_pd(_mm_loadu_pd(X + j), moyenne);
        const __m128d h = _mm_add_pd(inverseN, _mm_div_pd(_mm_mul_pd(dx, dx), ecarts));
        const __m128d r = _mm_div_pd(_mm_loadu_pd(residus + j), ecartType);
        _mm_storeu_pd(normes + j, _mm_div_pd(r, _mm_sqrt_pd(_mm_sub_pd(un, h))));
    }
#endif
    for (; j < n; ++j) {
        const double dx = X[j] - xMoyen;
        const double h = 1 / nd + dx * dx / sxx;
        normes[j] = residus[j] / sigma / std::sqrt(1 - h);
    }
}

} // namespace

void TcalculStatistiqueResidu::CalculEcartsDifferes(const double* y, const double* modele,
                                                    const double* abscisses, TsourceEcarts source)
{
    avecIncertY = false;
    avecIncertX = false;
    ResiduSignificatif = true;
    const std::size_t n = Taille(FNbre);
    if (n < 2)
        return;
    // The sums of the stored residuals, in the same order, each residual taken again as it is
    // stored: the same statistics to the bit.
    const double nd = static_cast<double>(n);
    try {
        double s1r = 0, s1x = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const double r = y[j] - modele[j];
            s1r += r;
            s1x += abscisses[j];
        }
        const double moyenneR = s1r / nd;
        const double xMoyen = s1x / nd;
        double d1r = 0, d2r = 0, sxx = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const double r = y[j] - modele[j];
            const double dr = r - moyenneR;
            const double dx = abscisses[j] - xMoyen;
            d1r += dr;
            d2r += dr * dr;
            sxx += dx * dx;
        }
        sigma = std::sqrt((d2r - d1r * d1r / nd) / (nd - 1));
        xMoyen_ = xMoyen;
        sxx_ = sxx;
        t95 = StudentT95(FNbre - FNbreParam - 1);
        StatOK = true;
        source_ = std::move(source);
    } catch (const std::exception&) {
        StatOK = false;
    }
}

void TcalculStatistiqueResidu::EcritEcarts()
{
    if (!source_)
        return;
    const TsourceEcarts source = std::move(source_);
    source_ = nullptr;
    remplis_ = true;
    for (TVecteur* v : {&Residus, &ResidusNS})
        AgranditVecteur(*v, FNbre + 1);
    const std::size_t n = Taille(FNbre);
    const double* y = nullptr;
    const double* modele = nullptr;
    const double* abscisses = nullptr;
    if (!source(y, modele, abscisses)) {
        std::fill_n(Residus.begin(), n, NaN);
        std::fill_n(ResidusNS.begin(), n, NaN);
        return;
    }
    double* const residus = Residus.data();
    for (std::size_t j = 0; j < n; ++j)
        residus[j] = y[j] - modele[j];
    EcritResidusNormes(abscisses, residus, ResidusNS.data(), n, xMoyen_, sxx_, sigma);
}

void CalculStatistiqueEcarts(TcalculStatistiqueResidu& stat, const double* y, const double* modele,
                             const double* abscisses)
{
    const int FNbre = stat.FNbre;
    const int FNbreParam = stat.FNbreParam;
    TVecteur& Residus = stat.Residus;
    TVecteur& ResidusX = stat.ResidusX;
    TVecteur& ResidusNS = stat.ResidusNS;
    TVecteur& ResidusXNS = stat.ResidusXNS;
    const TVecteur& incertitudesY = stat.incertitudesY;
    const TVecteur& incertitudesX = stat.incertitudesX;
    const bool avecIncertY = stat.avecIncertY;
    const bool avecIncertX = stat.avecIncertX;
    double& sigma = stat.sigma;
    double& t95 = stat.t95;
    bool& StatOK = stat.StatOK;
    bool& ResiduSignificatif = stat.ResiduSignificatif;
    const double* const X = abscisses;
    std::size_t n = std::min({Taille(FNbre), Residus.size(), ResidusNS.size()});
    if (avecIncertY) {
        n = std::min(n, incertitudesY.size());
    }
    if (avecIncertX) {
        n = std::min({n, incertitudesX.size(), ResidusX.size(), ResidusXNS.size()});
    }
    // The residuals are taken as the first sums read them, unless no sum reads them all.
    const bool ecartsEnSommes = y != nullptr && n >= 2 && !avecIncertY;
    if (y != nullptr) {
        const std::size_t nombre = std::min(Taille(FNbre), Residus.size());
        for (std::size_t j = ecartsEnSommes ? n : 0; j < nombre; ++j)
            Residus[j] = y[j] - modele[j];
    }
    const double nd = static_cast<double>(n);
    try {
        if (n >= 2) {
            if (!avecIncertY) {
                double s1r = 0, s1x = 0;
                if (ecartsEnSommes) {
                    double* const residus = Residus.data();
                    for (std::size_t j = 0; j < n; ++j) {
                        const double r = y[j] - modele[j];
                        residus[j] = r;
                        s1r += r;
                        s1x += X[j];
                    }
                } else {
                    for (std::size_t j = 0; j < n; ++j) {
                        s1r += Residus[j];
                        s1x += X[j];
                    }
                }
                const double moyenneR = s1r / nd;
                const double xMoyen = s1x / nd;
                double d1r = 0, d2r = 0, sxx = 0;
                for (std::size_t j = 0; j < n; ++j) {
                    const double dr = Residus[j] - moyenneR;
                    const double dx = X[j] - xMoyen;
                    d1r += dr;
                    d2r += dr * dr;
                    sxx += dx * dx;
                }
                sigma = std::sqrt((d2r - d1r * d1r / nd) / (nd - 1));
                EcritResidusNormes(X, Residus.data(), ResidusNS.data(), n, xMoyen, sxx, sigma);
            } else {
                for (std::size_t j = 0; j < n; ++j) {
                    ResidusNS[j] = Residus[j] / incertitudesY[j];
                }
            }
            t95 = StudentT95(FNbre - FNbreParam - 1);
            StatOK = true;
        }
        if (avecIncertX && avecIncertY) {
            double sommeX = 0, sommeY = 0;
            for (std::size_t j = 0; j < n; ++j) {
                ResidusXNS[j] =
                    std::abs(ResidusX[j]) < 10 * incertitudesX[j] ? ResidusX[j] / incertitudesX[j] : 1;
                sommeX += ResidusXNS[j] * ResidusXNS[j];
                sommeY += ResidusNS[j] * ResidusNS[j];
            }
            ResiduSignificatif = std::sqrt(sommeX / nd) < std::sqrt(sommeY / nd) / 2;
        } else {
            ResiduSignificatif = true;
        }
    } catch (const std::exception&) {
        StatOK = false;
    }
}

// ---------------------------------------------------------------- TStatistiqueDeuxVar

void TStatistiqueDeuxVar::Init(const TVecteur& ax, const TVecteur& ay, int debut, int fin)
{
    X = &ax;
    Y = &ay;
    // Rows outside the columns are not read.
    const int derniere = static_cast<int>(std::min(ax.size(), ay.size())) - 1;
    debut = std::max(debut, 0);
    fin = std::min(fin, derniere);
    // An empty row (x or y not a number) is no value: it is left out of every sum and of the count.
    const auto vide = [&](int i) {
        return std::isnan(ax[static_cast<std::size_t>(i)]) || std::isnan(ay[static_cast<std::size_t>(i)]);
    };
    FNbre = 0;
    Sx = Sy = Sx2 = Sy2 = 0;
    for (int i = debut; i <= fin; ++i) {
        if (vide(i))
            continue;
        ++FNbre;
        const double x = ax[static_cast<std::size_t>(i)];
        const double y = ay[static_cast<std::size_t>(i)];
        Sx += x;
        Sy += y;
        Sx2 += x * x;
        Sy2 += y * y;
    }
    const double n = FNbre;
    xmoyen = Sx / n;
    ymoyen = Sy / n;
    // Sums of squares about the means: equal to Sx2 − Sx²/N and Sy2 − Sy²/N, without their
    // cancellation when the data lie far from zero.
    double sxy = 0;
    Sxx = Syy = 0;
    for (int i = debut; i <= fin; ++i) {
        if (vide(i))
            continue;
        const double dx = ax[static_cast<std::size_t>(i)] - xmoyen;
        const double dy = ay[static_cast<std::size_t>(i)] - ymoyen;
        Sxx += dx * dx;
        Syy += dy * dy;
        sxy += dx * dy;
    }
    const double sx = std::sqrt(Sxx / (n - 1));
    const double sy = std::sqrt(Syy / (n - 1));
    covariance = sxy / (n - 1);
    Fcorrelation = covariance / sx / sy;
    // Sxy/Sxx is r·sy/sx without the rounding of the square roots, and stays defined (0) for
    // points on a horizontal line.
    pente = sxy / Sxx;
    Y0 = ymoyen - pente * xmoyen;
    SSR = pente * pente * Sxx;
    // The residual sum of squares from the residuals themselves: Syy − SSR would leave a
    // rounding remainder for points exactly on a line, and a spread and uncertainties with it.
    SSE = 0;
    for (int i = debut; i <= fin; ++i) {
        if (vide(i))
            continue;
        const double r =
            (ay[static_cast<std::size_t>(i)] - ymoyen) - pente * (ax[static_cast<std::size_t>(i)] - xmoyen);
        SSE += r * r;
    }
    sigma = std::sqrt(SSE / (n - 2));
    const double a = n * Sxx;
    sigmaY0 = sigma * std::sqrt(Sx2 / a);
    sigmaPente = sigma * std::sqrt(n / a);
    covariancePenteY0 = -sigma * sigma * Sx / a;
    const double t = StudentT95(FNbre - 2);
    U95Y0 = t * sigmaY0;
    U95Pente = t * sigmaPente;
    covariance95PenteY0 = covariancePenteY0 * t * t;
}

void TStatistiqueDeuxVar::GenereBande(TVecteur& Xmin, TVecteur& Ymin, TVecteur& Xmax, TVecteur& Ymax, int fin,
                                      bool confiance) const
{
    fin = std::min(fin, static_cast<int>(std::min(Xmax.size(), Ymax.size())) - 1);
    if (fin < 0) {
        return;
    }
    AgranditVecteur(Xmin, fin + 1);
    AgranditVecteur(Ymin, fin + 1);
    const double t = StudentT95(FNbre - 2);
    const double n = FNbre;
    for (std::size_t i = 0; i <= static_cast<std::size_t>(fin); ++i) {
        Xmin[i] = Xmax[i];
        const double dx = Xmax[i] - xmoyen;
        const double c = 1 / n + dx * dx / Sxx;
        const double b = t * sigma * std::sqrt(confiance ? c : c + 1);
        Ymin[i] = Ymax[i] - b;
        Ymax[i] += b;
    }
}
