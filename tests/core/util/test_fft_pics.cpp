#include "util/fft.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

class Pics : public ::testing::Test {
protected:
    void SetUp() override
    {
        fftPeriodique = true;
        seuilPic = 0.05;
        nbreHarmAff = 0;
    }
    TlistePic liste;
};

} // namespace

TEST_F(Pics, ProcheCherchePresDeLaFrequence)
{
    liste.Add(100, 1);
    liste.Add(101, 2);
    liste.Add(300, 3);
    const struct {
        double x;
        int attendu;
    } cas[] = {{100.6, 1}, {100.5, 0}, {99, 0}, {150, -1}, {319, 2}, {321, -1}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(liste.proche(c.x, 1000), c.attendu);
    }
}

TEST_F(Pics, TrisGardentLesPairesEtLes128PlusHauts)
{
    for (int i = 0; i < 200; ++i) {
        const int h = (i * 37) % 200;
        liste.Add(10.0 * h, h);
    }
    liste.TriValeurDecroissante();
    ASSERT_EQ(liste.nbre(), 128);
    for (int i = 0; i < 128; ++i) {
        EXPECT_EQ(liste.picsH[i], 199 - i);
        EXPECT_EQ(liste.picsF[i], 10.0 * liste.picsH[i]);
    }
    liste.TriFrequenceCroissante();
    EXPECT_TRUE(std::is_sorted(liste.picsF.begin(), liste.picsF.end()));
    EXPECT_EQ(liste.picsH.front(), 72);
}

TEST_F(Pics, NettoieRetireLePlusBasDesVoisins)
{
    const struct {
        bool periodique;
        std::vector<double> restent;
    } cas[] = {
        // Spacing 1000/100 = 10: 104 and 201 go; the last pair (600, 603) is never compared.
        {true, {100, 200, 300, 600, 603}},
        // Spacing 1000/512: only 201 is too close to its neighbour.
        {false, {100, 104, 200, 300, 600, 603}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.periodique);
        fftPeriodique = c.periodique;
        liste.Clear();
        const std::vector<std::pair<double, double>> pics{{100, 5}, {104, 1}, {200, 2},  {201, 0.3},
                                                          {300, 1}, {600, 1}, {603, 0.5}};
        for (auto [f, h] : pics)
            liste.Add(f, h);
        liste.Nettoie(1000);
        EXPECT_EQ(liste.picsF, c.restent);
    }
}

TEST_F(Pics, CherchePicEnvGardeLesMaximaAuDessusDuSeuil)
{
    TVecteur AA(1025, 0.0), AF(1025);
    for (int i = 0; i < 1025; ++i)
        AF[i] = 2.0 * i;
    AA[100] = 1;
    AA[200] = 0.5;
    AA[300] = 0.04;
    AA[400] = 0.2;
    AA[401] = 0.2;
    liste.Add(7, 7);
    liste.CherchePicEnv(AA, AF, 2048);
    EXPECT_EQ(liste.picsF, (std::vector<double>{7, 200, 400}));
    EXPECT_EQ(liste.picsH, (std::vector<double>{7, 1, 0.5}));
}

TEST_F(Pics, EcritCSVRemplaceLeFichier)
{
    QTemporaryDir dossier;
    const QString nom = dossier.filePath(QStringLiteral("raies.csv"));
    {
        QFile ancien(nom);
        ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
        ancien.write(QByteArray(500, 'x'));
    }
    liste.Add(300, 0.25);
    liste.Add(100.5, 2);
    liste.Add(200, 1e-7);
    nbreHarmAff = 2;
    ASSERT_TRUE(liste.ecritCSV(nom));
    QFile fichier(nom);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    EXPECT_EQ(fichier.readAll(), QByteArray("f,a\r\nHz,\r\n100.5,2\r\n300,0.25\r\n"));
    fichier.close();
    ASSERT_TRUE(liste.ecritCSV(nom, QStringLiteral("kHz"), QStringLiteral("mV²")));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(fichier.readAll()), QStringLiteral("f,a\r\nkHz,mV²\r\n100.5,2\r\n300,0.25\r\n"));

    nbreHarmAff = 5;
    EXPECT_FALSE(liste.ecritCSV(dossier.filePath(QStringLiteral("absent/raies.csv"))));
}

namespace {

// The peak list as it was built before the cleaning pass and the cut to the highest peaks were
// made linear: one removal at a time, and a shell sort of every peak before the cut.
struct ListeAvant {
    std::vector<double> F, H;

    void nettoie(double fMax)
    {
        if (H.empty())
            return;
        double a = fftPeriodique ? fMax / 100 : fMax / 512;
        const double fh = F[std::max_element(H.begin(), H.end()) - H.begin()];
        a = std::min(a, fftPeriodique ? fh / 4 : fh / 32);
        int i = 0;
        while (i < static_cast<int>(H.size()) - 2) {
            if (F[i + 1] - F[i] < a) {
                const int perdant = H[i + 1] > H[i] ? i : i + 1;
                F.erase(F.begin() + perdant);
                H.erase(H.begin() + perdant);
            } else {
                ++i;
            }
        }
    }
    void trie(bool parFrequence)
    {
        const int n = static_cast<int>(H.size());
        int h = 1;
        while (h < n / 3)
            h = 3 * h + 1;
        for (;;) {
            for (int i = h; i < n; ++i) {
                const double f = F[i], v = H[i];
                int j = i;
                while (j >= h && (parFrequence ? F[j - h] > f : H[j - h] < v)) {
                    F[j] = F[j - h];
                    H[j] = H[j - h];
                    j -= h;
                }
                F[j] = f;
                H[j] = v;
            }
            if (h == 1)
                break;
            h /= 3;
        }
    }
    void triValeur()
    {
        trie(false);
        if (H.size() > 128) {
            F.resize(128);
            H.resize(128);
        }
    }
};

// The maxima of a spectrum above seuilPic of its fundamental, as the envelope's search takes them.
void Maxima(const TVecteur& A, const TVecteur& F, std::vector<double>& f, std::vector<double>& h)
{
    const int M = static_cast<int>(A.size());
    const int a = ChercheFondamental(M, A);
    const int s = std::max(1, a / 8);
    for (int i = s + 1; i <= M - 2; ++i)
        if (A[i] > A[a] * seuilPic && A[i] > A[i - 1] && A[i] > A[i + 1]) {
            f.push_back(F[i]);
            h.push_back(A[i]);
        }
}

struct Spectre {
    const char* nom;
    bool periodique;
    int bins;
    std::function<double(int)> amplitude;
};

// Reproducible noise in [0, 1).
double Bruit(int i, unsigned graine)
{
    std::uint32_t x = static_cast<std::uint32_t>(i) * 2654435761u ^ graine;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return (x & 0xffffff) / double(1 << 24);
}

} // namespace

TEST_F(Pics, LongListsGiveTheSamePeaksAsBefore)
{
    // Frequencies in Hz are the bins: the spacing below which neighbours are cleaned is 1/100 of
    // the last frequency for a periodic signal, 1/512 otherwise (1/4 and 1/32 of the highest
    // peak's frequency when lower).
    const Spectre spectres[] = {
        // Runs of four maxima two bins apart, 128 bins from one run to the next, beside a high line
        // that brings the spacing under that: each run leaves its highest, or its last of the
        // highest.
        {"close peaks", true, 32768,
         [](int i) { return i == 300                    ? 100.0
                            : i % 128 < 8 && i % 2 == 0 ? 1 + Bruit(i, 11)
                                                        : 0.0; }},
        {"close equal peaks", false, 32768,
         [](int i) { return i == 2000                   ? 100.0
                            : i % 128 < 8 && i % 2 == 0 ? 10.0 + (i / 128) % 5
                                                        : 0.0; }},
        // Every maximum equally high: the order of the sorts decides which stay.
        {"equal peaks", true, 4096, [](int i) { return i % 2 ? 0.0 : 1.0; }},
        {"equal peaks, aperiodic", false, 8192, [](int i) { return i % 4 ? 0.0 : 1.0; }},
        // Equal heights in pairs: ties among the highest 128, none at the cut.
        {"equal pairs", false, 16384, [](int i) { return i % 32 ? 0.0 : 1 + std::floor(i / 64.0); }},
        // Distinct heights above the cut, hundreds of peaks equal at the 128th.
        {"tie at the cut", false, 16384, [](int i) { return i % 32 ? 0.0 : std::max(i / 32, 400) * 1.0; }},
        // Exactly 128, 129 and many more lines than kept.
        {"128 lines", false, 4100, [](int i) { return i % 32 || i == 0 ? 0.0 : 9000.0 - i; }},
        {"129 lines", false, 4132, [](int i) { return i % 32 || i == 0 ? 0.0 : 9000.0 - i; }},
        {"many lines", false, 16384, [](int i) { return i % 16 ? 0.0 : 20000.0 - i; }},
        // The noise of a long recording, alone or around a line.
        {"noise", true, 1 << 17, [](int i) { return Bruit(i, 17); }},
        {"noise, aperiodic", false, 1 << 17, [](int i) { return Bruit(i, 5) * Bruit(i, 9); }},
        {"noise on a line", false, 1 << 16, [](int i) { return (i == 900 ? 50.0 : 0.0) + Bruit(i, 3); }},
    };
    for (const Spectre& s : spectres) {
        SCOPED_TRACE(s.nom);
        fftPeriodique = s.periodique;
        TVecteur A(s.bins), F(s.bins);
        for (int i = 0; i < s.bins; ++i) {
            A[i] = s.amplitude(i);
            F[i] = i;
        }
        const double fMax = F.back();
        ListeAvant avant;
        Maxima(A, F, avant.F, avant.H);
        ASSERT_GT(avant.H.size(), 100u);

        // The envelope's peaks: cleaned, then the highest by decreasing height.
        liste.Clear();
        liste.CherchePicEnv(A, F, fMax);
        ListeAvant enveloppe = avant;
        enveloppe.nettoie(fMax);
        enveloppe.triValeur();
        EXPECT_EQ(liste.picsF, enveloppe.F);
        EXPECT_EQ(liste.picsH, enveloppe.H);

        // The lines: cleaned, the highest in increasing frequency for the table, then by height
        // for the labels.
        liste.Clear();
        for (std::size_t k = 0; k < avant.F.size(); ++k)
            liste.Add(avant.F[k], avant.H[k]);
        ListeAvant raies = avant;
        liste.Nettoie(fMax);
        raies.nettoie(fMax);
        EXPECT_EQ(liste.picsF, raies.F);
        liste.GardeLesPlusHauts();
        if (raies.H.size() > 128) {
            raies.triValeur();
            raies.trie(true);
        }
        EXPECT_EQ(liste.picsF, raies.F);
        EXPECT_EQ(liste.picsH, raies.H);
        liste.TriValeurDecroissante();
        raies.triValeur();
        EXPECT_EQ(liste.picsF, raies.F);
        EXPECT_EQ(liste.picsH, raies.H);
    }
}
