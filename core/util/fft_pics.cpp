#include "util/fft.h"
#include "util/tavutil_nombres.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <functional>

double seuilPic = 0.05;
int nbreHarmAff = 0;
bool fftPeriodique = true;

namespace {

constexpr int nbreMaxPics = 128;

} // namespace

int TlistePic::nbreAff() const
{
    return std::max(0, std::min(nbre(), nbreHarmAff));
}

void TlistePic::Add(double valF, double valH)
{
    picsF.push_back(valF);
    picsH.push_back(valH);
}

void TlistePic::Clear()
{
    picsF.clear();
    picsH.clear();
}

// Shell sort of the first n peaks, heights and frequencies moved together.
void TlistePic::trie(int n, bool parFrequence)
{
    n = std::min(n, nbre());
    int h = 1;
    while (h < n / 3)
        h = 3 * h + 1;
    for (;;) {
        for (int i = h; i < n; ++i) {
            const double f = picsF[i];
            const double v = picsH[i];
            int j = i;
            while (j >= h && (parFrequence ? picsF[j - h] > f : picsH[j - h] < v)) {
                picsF[j] = picsF[j - h];
                picsH[j] = picsH[j - h];
                j -= h;
            }
            picsF[j] = f;
            picsH[j] = v;
        }
        if (h == 1)
            break;
        h /= 3;
    }
}

// The indices of the nbreMaxPics highest peaks, in the order of the list, when no other peak is
// as high as the lowest of them (and, with `distinctes`, no two of them are equally high): any
// sort by height then keeps exactly these, in one order. Empty otherwise, or when a height is not
// a number.
std::vector<int> TlistePic::plusHautsSansEgalite(bool distinctes) const
{
    std::vector<double> h(picsH);
    if (std::any_of(h.begin(), h.end(), [](double v) { return std::isnan(v); }))
        return {};
    const auto dernier = h.begin() + (nbreMaxPics - 1);
    std::nth_element(h.begin(), dernier, h.end(), std::greater<>());
    const double seuil = *dernier;
    if (*std::max_element(dernier + 1, h.end()) == seuil)
        return {};
    if (distinctes) {
        std::sort(h.begin(), dernier + 1, std::greater<>());
        if (std::adjacent_find(h.begin(), dernier + 1) != dernier + 1)
            return {};
    }
    std::vector<int> gardes;
    gardes.reserve(nbreMaxPics);
    for (int i = 0; i < nbre(); ++i)
        if (picsH[i] >= seuil)
            gardes.push_back(i);
    return gardes;
}

void TlistePic::garde(const std::vector<int>& indices)
{
    for (std::size_t k = 0; k < indices.size(); ++k) {
        picsF[k] = picsF[indices[k]];
        picsH[k] = picsH[indices[k]];
    }
    picsF.resize(indices.size());
    picsH.resize(indices.size());
}

void TlistePic::TriValeurDecroissante()
{
    // The noise of a long recording gives thousands of maxima: the highest are kept in one pass
    // before the sort whenever no tie lets the order of a sort of them all decide.
    if (nbre() > nbreMaxPics) {
        if (const std::vector<int> gardes = plusHautsSansEgalite(true); !gardes.empty())
            garde(gardes);
    }
    trie(nbre(), false);
    if (nbre() > nbreMaxPics) {
        picsF.resize(nbreMaxPics);
        picsH.resize(nbreMaxPics);
    }
}

void TlistePic::TriFrequenceCroissante()
{
    trie(nbre(), true);
}

void TlistePic::GardeLesPlusHauts()
{
    if (nbre() <= nbreMaxPics)
        return;
    // Taken in the order of a list in increasing frequency, the highest peaks need no sort.
    if (const std::vector<int> gardes = plusHautsSansEgalite(false); !gardes.empty()) {
        bool croissantes = true;
        for (std::size_t k = 1; k < gardes.size() && croissantes; ++k)
            croissantes = picsF[gardes[k - 1]] < picsF[gardes[k]];
        if (croissantes) {
            garde(gardes);
            return;
        }
    }
    TriValeurDecroissante();
    TriFrequenceCroissante();
}

// Of two neighbours closer than `a`, the lower goes (the left one when they are equal) and the
// one left is compared with the next; the last peak is never compared with the one before it. One
// pass that compacts the list where it lies.
void TlistePic::Nettoie(double fMax)
{
    if (picsH.empty())
        return;
    double a = fftPeriodique ? fMax / 100 : fMax / 512;
    const auto plusHaut = std::max_element(picsH.begin(), picsH.end());
    const double fh = picsF[plusHaut - picsH.begin()];
    a = std::min(a, fftPeriodique ? fh / 4 : fh / 32);
    const int n = nbre();
    int ecrits = 0; // peaks kept for good, all before the one being compared
    double f = picsF[0];
    double h = picsH[0];
    int lu = 1;
    for (; n - lu >= 2; ++lu) {
        if (picsF[lu] - f < a) {
            if (picsH[lu] > h) {
                f = picsF[lu];
                h = picsH[lu];
            }
        } else {
            picsF[ecrits] = f;
            picsH[ecrits] = h;
            ++ecrits;
            f = picsF[lu];
            h = picsH[lu];
        }
    }
    picsF[ecrits] = f;
    picsH[ecrits] = h;
    ++ecrits;
    for (; lu < n; ++lu, ++ecrits) {
        picsF[ecrits] = picsF[lu];
        picsH[ecrits] = picsH[lu];
    }
    picsF.resize(ecrits);
    picsH.resize(ecrits);
    // The lines kept are few where every bin of a long noisy spectrum was a candidate.
    picsF.shrink_to_fit();
    picsH.shrink_to_fit();
}

int TlistePic::proche(double x, double xmax) const
{
    int resultat = -1;
    double meilleur = 0;
    for (int i = 0; i < nbre(); ++i) {
        const double d = std::fabs(x - picsF[i]);
        if (d / xmax < 0.02 && (resultat < 0 || d < meilleur)) {
            resultat = i;
            meilleur = d;
        }
    }
    return resultat;
}

void TlistePic::CherchePicEnv(const TVecteur& AA, const TVecteur& AF, double FreqMax)
{
    const int M = static_cast<int>(std::min(AA.size(), AF.size()));
    if (M < 3)
        return;
    const int a = ChercheFondamental(M, AA);
    const double seuil = AA[a] * seuilPic;
    const int s = std::max(1, a / 8);
    for (int i = s + 1; i <= M - 2; ++i)
        if (AA[i] > seuil && AA[i] > AA[i - 1] && AA[i] > AA[i + 1])
            Add(AF[i], AA[i]);
    Nettoie(FreqMax);
    TriValeurDecroissante();
}

bool TlistePic::ecritCSV(const QString& nomFichier, const QString& uniteF, const QString& uniteH)
{
    const int n = nbreAff();
    trie(n, true);
    QByteArray texte = "f,a\r\n" + (uniteF + QLatin1Char(',') + uniteH).toUtf8() + "\r\n";
    for (int i = 0; i < n; ++i) {
        texte += (ReelVersTextePoint(picsF[i]) + QLatin1Char(',') + ReelVersTextePoint(picsH[i])).toLatin1();
        texte += "\r\n";
    }
    QFile fichier(nomFichier);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ecrit = fichier.write(texte) == texte.size();
    fichier.close();
    return ecrit && fichier.error() == QFileDevice::NoError;
}
