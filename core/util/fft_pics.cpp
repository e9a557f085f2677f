#include "util/fft.h"
#include "util/tavutil_nombres.h"

#include <QFile>
#include <algorithm>
#include <cmath>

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

void TlistePic::TriValeurDecroissante()
{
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

void TlistePic::Nettoie(double fMax)
{
    if (picsH.empty())
        return;
    double a = fftPeriodique ? fMax / 100 : fMax / 512;
    const auto plusHaut = std::max_element(picsH.begin(), picsH.end());
    const double fh = picsF[plusHaut - picsH.begin()];
    a = std::min(a, fftPeriodique ? fh / 4 : fh / 32);
    int i = 0;
    while (i < nbre() - 2) {
        if (picsF[i + 1] - picsF[i] < a) {
            const int perdant = picsH[i + 1] > picsH[i] ? i : i + 1;
            picsF.erase(picsF.begin() + perdant);
            picsH.erase(picsH.begin() + perdant);
        } else {
            ++i;
        }
    }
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

bool TlistePic::ecritCSV(const QString& nomFichier)
{
    const int n = nbreAff();
    trie(n, true);
    QByteArray texte = "f,a\r\nHz,\r\n";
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
