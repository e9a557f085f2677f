#include "util/fft.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

    nbreHarmAff = 5;
    EXPECT_FALSE(liste.ecritCSV(dossier.filePath(QStringLiteral("absent/raies.csv"))));
}
