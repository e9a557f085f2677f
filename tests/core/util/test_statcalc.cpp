#include "util/statcalc.h"
#include "util/statcalc_ecarts.h"

#include "../support/utilisateur_factice.h"
#include "util/nan.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <vector>

namespace {

} // namespace

TEST(StatCalc, DonneesBrutes)
{
    TcalculStatistique s;
    s.Cible = 3;
    s.EcartTypeCible = 0.5;
    s.SetValeur({4, 1, 3, 2}, 4, false);
    ASSERT_TRUE(s.StatOK);
    EXPECT_EQ(s.Min, 1);
    EXPECT_EQ(s.Max, 4);
    EXPECT_DOUBLE_EQ(s.Moyenne, 2.5);
    EXPECT_DOUBLE_EQ(s.Mediane, 2.5);
    EXPECT_NEAR(s.Sigma, 1.29099, 1e-5);
    EXPECT_NEAR(s.SigmaMoyenne, 0.645497, 1e-6);
    EXPECT_DOUBLE_EQ(s.ecartMoyen, 1);
    EXPECT_NEAR(s.t95, 2.05397, 1e-5);
    EXPECT_NEAR(s.t99, 3.77035, 1e-5);
    EXPECT_NEAR(s.Zscore, 0.612372, 1e-6);
    EXPECT_EQ(s.Ntotal(), 4);
    EXPECT_TRUE(s.DataInteger);
    // Without sorting the caller's order is given back.
    EXPECT_EQ(s.Donnees, (TVecteur{4, 1, 3, 2}));

    s.Cible = NaN;
    s.SetValeur({4, 1, 3, 2, 7}, 5, true);
    EXPECT_TRUE(std::isnan(s.Zscore));
    EXPECT_EQ(s.Mediane, 3);
    EXPECT_EQ(s.Donnees, (TVecteur{1, 2, 3, 4, 7}));
}

TEST(StatCalc, DeuxDonneesNeCalculentRien)
{
    TcalculStatistique s;
    s.SetValeur({1, 2, 3}, 3, true);
    const double moyenne = s.Moyenne;
    s.SetValeur({10, 20}, 2, true);
    EXPECT_FALSE(s.StatOK);
    EXPECT_EQ(s.Moyenne, moyenne);
}

// Every datum of a column counts, however long the column.
TEST(StatCalc, ToutesLesDonneesDUneColonne)
{
    const int n = 1 << 20;
    TVecteur x(n);
    for (int i = 0; i < n; ++i) {
        x[i] = i % 2 == 0 ? 1.0 : 3.0;
    }
    x[n - 1] = 3.0 + n;
    TcalculStatistique s;
    s.SetValeur(x, n, true);
    ASSERT_TRUE(s.StatOK);
    EXPECT_EQ(s.Nbre(), n);
    EXPECT_EQ(s.Max, 3.0 + n);
    EXPECT_DOUBLE_EQ(s.Moyenne, 3.0);

    TVecteur valeurs(300), effectifs(300);
    for (int i = 0; i < 300; ++i) {
        valeurs[i] = i;
        effectifs[i] = 2;
    }
    s.ClasseStat = csEffectifDonne;
    s.SetValeurEffectif(valeurs, effectifs, 300);
    ASSERT_TRUE(s.StatOK);
    EXPECT_EQ(s.Ntotal(), 600);
    EXPECT_EQ(s.Max, 299);
    EXPECT_EQ(s.NbreDist[299], 2);
}

// Data far from zero (dates, long records) keep their spread.
TEST(StatCalc, DonneesLoinDeZero)
{
    TcalculStatistique s;
    s.SetValeur({1e9 + 1, 1e9 + 2, 1e9 + 3, 1e9 + 4}, 4, true);
    EXPECT_NEAR(s.Sigma, 1.29099, 1e-5);
}

// 1001 values typed as decimals about a million: the mean and the standard deviation to the
// last digit. References: the exact mean and deviation of the values as read (rational
// arithmetic over the doubles). Added one by one, the mean of the first set was 99 units off
// in its last place.
TEST(StatCalc, MoyenneEtEcartTypeAuDernierChiffre)
{
    struct Cas {
        const char* nom;
        QString (*texte)(int k);
        double moyenne, sigma;
    };
    const Cas cas[] = {
        {"three values", [](int k) { return QString("1000000.%1").arg(1 + (k * 7) % 3); }, 1000000.1999000999,
         0.08167000682407868},
        {"one value", [](int) { return QString("1000000.2"); }, 1000000.2, 0},
        {"spread values", [](int k) { return QString("1000000.%1").arg(100 + (k * 389) % 201); },
         1000000.2002697303, 0.058003078994352426},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TVecteur x(1001);
        for (int k = 0; k < 1001; ++k)
            x[k] = c.texte(k).toDouble();
        TcalculStatistique s;
        s.SetValeur(x, 1001, true);
        ASSERT_TRUE(s.StatOK);
        EXPECT_NEAR(s.Moyenne, c.moyenne, 0.6e-10) << std::setprecision(17) << s.Moyenne;
        EXPECT_NEAR(s.Sigma, c.sigma, 1e-15 * c.sigma) << std::setprecision(17) << s.Sigma;
    }
}

// A whole column handed over with empty cells: the statistics are those of the valid rows.
TEST(StatCalc, ValeursManquantes)
{
    TcalculStatistique s;
    s.SetValeur({NaN, 4, 1, NaN, 3, 2}, 6, false);
    ASSERT_TRUE(s.StatOK);
    EXPECT_EQ(s.Nbre(), 4);
    EXPECT_EQ(s.Ntotal(), 4);
    EXPECT_EQ(s.Min, 1);
    EXPECT_EQ(s.Max, 4);
    EXPECT_DOUBLE_EQ(s.Moyenne, 2.5);
    EXPECT_DOUBLE_EQ(s.Mediane, 2.5);
    EXPECT_NEAR(s.Sigma, 1.29099, 1e-5);
    EXPECT_DOUBLE_EQ(s.ecartMoyen, 1);
    EXPECT_TRUE(s.DataInteger);
    double compte = 0, pourCent = 0;
    for (int k = 0; k <= 256; ++k) {
        compte += s.NbreDist[k];
        pourCent += s.DistPourCent[k];
    }
    EXPECT_EQ(compte, 4);
    EXPECT_NEAR(pourCent, 100, 1e-12);
    // The caller's order is given back, empty cells included.
    ASSERT_EQ(s.Donnees.size(), 6u);
    EXPECT_TRUE(std::isnan(s.Donnees[0]));
    EXPECT_EQ(s.Donnees[1], 4);

    // Sorted: the valid data first.
    s.SetValeur({3, NaN, 1, 2}, 4, true);
    ASSERT_TRUE(s.StatOK);
    EXPECT_EQ(s.Nbre(), 3);
    EXPECT_EQ(s.Donnees[0], 1);
    EXPECT_EQ(s.Donnees[2], 3);
    EXPECT_TRUE(std::isnan(s.Donnees[3]));

    // Fewer than three valid rows: not valid, as for a short column.
    const double moyenne = s.Moyenne;
    s.SetValeur({1, NaN, 2, NaN}, 4, false);
    EXPECT_FALSE(s.StatOK);
    EXPECT_EQ(s.Moyenne, moyenne);
    EXPECT_EQ(s.Donnees.size(), 4u);

    // Counts: a row whose value or count is missing is skipped.
    TutilisateurFactice utilisateur;
    TcalculStatistique e;
    e.ClasseStat = csEffectifDonne;
    e.SetValeurEffectif({30, NaN, 10, 40, 20}, {1, 5, 1, NaN, 2}, 5);
    ASSERT_TRUE(e.StatOK);
    EXPECT_TRUE(utilisateur.erreurs.empty());
    EXPECT_EQ(e.Nbre(), 3);
    EXPECT_EQ(e.Ntotal(), 4);
    EXPECT_EQ(e.Mediane, 20);
    EXPECT_DOUBLE_EQ(e.Moyenne, 20);
    EXPECT_NEAR(e.Sigma, std::sqrt(200.0 / 3), 1e-12);
    EXPECT_EQ(e.NbreClasse, 3);
    EXPECT_EQ(e.BornesDist[2], 30);
    EXPECT_EQ(e.NbreDist[3], 0);
}

TEST(StatCalc, Effectifs)
{
    TutilisateurFactice utilisateur;
    TcalculStatistique s;
    s.ClasseStat = csEffectifDonne;
    s.SetValeurEffectif({30, 10, 20}, {1, 1, 2}, 3);
    ASSERT_TRUE(s.StatOK);
    EXPECT_EQ(s.Ntotal(), 4);
    EXPECT_EQ(s.Mediane, 20);
    EXPECT_DOUBLE_EQ(s.Moyenne, 20);
    EXPECT_NEAR(s.Sigma, std::sqrt(200.0 / 3), 1e-12);
    EXPECT_EQ(s.NbreClasse, 3);
    EXPECT_EQ(s.EcartDist, 10);
    EXPECT_EQ(s.DebutDist, 10);
    EXPECT_EQ(s.maxDist, 2);
    EXPECT_EQ(s.BornesDist[2], 30);
    EXPECT_EQ(s.NbreDist[1], 2);
    EXPECT_EQ(s.DistPourCent[1], 50);
    EXPECT_EQ(s.NbreDist[3], 0);
    EXPECT_TRUE(utilisateur.erreurs.empty());

    struct Refus {
        const char* nom;
        TVecteur valeurs, effectifs;
    };
    const Refus refus[] = {{"count 1.5", {1, 2, 3}, {1, 1.5, 2}},
                           {"value given twice", {1, 1, 2}, {2, 3, 1}}};
    for (const auto& r : refus) {
        SCOPED_TRACE(r.nom);
        utilisateur.erreurs.clear();
        s.SetValeurEffectif(r.valeurs, r.effectifs, 3);
        EXPECT_FALSE(s.StatOK);
        EXPECT_EQ(utilisateur.textesErreurs(), QStringList{"A count is not a whole number!"});
        EXPECT_EQ(s.Donnees, r.valeurs);
    }
}

// Counts stand for the data given one by one: their median is the one of the repeated values
// (numpy.median of numpy.repeat(valeurs, effectifs)), the mean of the two middle ones for an
// even total.
TEST(StatCalc, MedianeAvecEffectifs)
{
    TutilisateurFactice utilisateur;
    struct Cas {
        TVecteur valeurs, effectifs;
        double mediane;
    };
    const Cas cas[] = {
        {{1, 2, 3}, {1, 1, 1}, 2},
        {{10, 20, 30, 40}, {1, 1, 1, 1}, 25},
        {{9, 5, 7}, {4, 3, 1}, 8},
        {{0.5, 1.5, 2.5}, {2, 2, 1}, 1.5},
        {{1, 2, 3, 4}, {0, 2, 0, 2}, 3},
        {{30, 10, 20}, {1, 1, 2}, 20},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::PrintToString(c.valeurs) + " x " + ::testing::PrintToString(c.effectifs));
        TcalculStatistique s;
        s.ClasseStat = csEffectifDonne;
        s.SetValeurEffectif(c.valeurs, c.effectifs, static_cast<int>(c.valeurs.size()));
        ASSERT_TRUE(s.StatOK);
        EXPECT_EQ(s.Mediane, c.mediane);
    }
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

TEST(StatCalc, Frequences)
{
    TutilisateurFactice utilisateur;
    struct Cas {
        TVecteur frequences;
        bool accepte, pourCent;
    };
    const Cas cas[] = {
        {{0.2, 0.3, 0.5}, true, false},   {{20, 30, 50}, true, true},   {{20, 30, 49.5}, true, true},
        {{0.2, 0.3, 0.52}, false, false}, {{20, 30, 52}, false, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.frequences[2]);
        utilisateur.erreurs.clear();
        TcalculStatistique s;
        s.ClasseStat = csFrequenceDonnee;
        s.SetValeurEffectif({3, 1, 2}, c.frequences, 3);
        EXPECT_EQ(s.StatOK, c.accepte);
        if (!c.accepte) {
            EXPECT_EQ(utilisateur.textesErreurs(), QStringList{"The frequencies do not add up to 100%!"});
            continue;
        }
        EXPECT_EQ(s.FpourCent, c.pourCent);
        EXPECT_EQ(s.Ntotal(), c.pourCent ? 100 : 1);
        // Values 1, 2, 3 with weights 0.3, 0.5, 0.2 once sorted with their frequencies.
        if (c.frequences[2] == 50 || c.frequences[2] == 0.5) {
            EXPECT_NEAR(s.Moyenne, 1.9, 1e-12);
            EXPECT_NEAR(s.Sigma, std::sqrt(0.49), 1e-12);
            EXPECT_NEAR(s.t95, 2 * s.Sigma, 1e-12);
            EXPECT_EQ(s.Mediane, s.Moyenne);
            EXPECT_NEAR(s.DistPourCent[1], 50, 1e-12);
        }
    }
}

// A value given with a frequency or a count of zero is not among the data: the range is that of
// the values that occur.
TEST(StatCalc, UneValeurDEffectifNulNEntrePasDansLEtendue)
{
    struct Cas {
        TClasseStat mode;
        TVecteur valeurs, effectifs;
        double min, max, moyenne;
    };
    const Cas cas[] = {
        {csFrequenceDonnee, {1, 2, 3, 4}, {0, 0.5, 0.5, 0}, 2, 3, 2.5},
        {csFrequenceDonnee, {0, 5, 10}, {0, 100, 0}, 5, 5, 5},
        {csEffectifDonne, {10, 20, 30, 40}, {0, 3, 1, 0}, 20, 30, 22.5},
        {csEffectifDonne, {10, 20, 30}, {1, 1, 2}, 10, 30, 22.5},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.valeurs[1]);
        TcalculStatistique s;
        s.ClasseStat = c.mode;
        s.SetValeurEffectif(c.valeurs, c.effectifs, static_cast<int>(c.valeurs.size()));
        ASSERT_TRUE(s.StatOK);
        EXPECT_EQ(s.Min, c.min);
        EXPECT_EQ(s.Max, c.max);
        EXPECT_NEAR(s.Moyenne, c.moyenne, 1e-12);
    }
}

// Values far from zero keep their spread with frequencies too.
TEST(StatCalc, FrequencesLoinDeZero)
{
    const TVecteur ecarts{0.5, -0.25, 1.125, 0, -1.375, 0.75, 0.25, -0.5, 1.5, -0.875};
    TVecteur valeurs, frequences(ecarts.size(), 0.1), pourCent(ecarts.size(), 10);
    for (double e : ecarts) {
        valeurs.push_back(1e8 + e);
    }
    for (const TVecteur* f : {&frequences, &pourCent}) {
        TcalculStatistique s;
        s.ClasseStat = csFrequenceDonnee;
        s.SetValeurEffectif(valeurs, *f, static_cast<int>(valeurs.size()));
        ASSERT_TRUE(s.StatOK);
        EXPECT_NEAR(s.Moyenne, 1e8 + 0.1125, 1e-7);
        EXPECT_NEAR(s.Sigma, 0.8504594346587026, 1e-9);
    }
}

TEST(StatCalc, NombreDeClasses)
{
    TcalculStatistique s;
    s.setNbreClasse(10);
    EXPECT_EQ(s.NbreClasse, 0);
    s.ClasseStat = csNombreImpose;
    s.setNbreClasse(40);
    EXPECT_EQ(s.NbreClasse, 32);
    s.setNbreClasse(1);
    EXPECT_EQ(s.NbreClasse, 2);

    // A count above 32 set before the mode falls back to automatic classes.
    TcalculStatistique t;
    t.NbreClasse = 50;
    t.ClasseStat = csNombreImpose;
    t.SetValeur({1, 2, 3, 4}, 4, true);
    EXPECT_EQ(t.ClasseStat, csAuto);
}

// Width rounding: three significant digits below 4, two from 4 on, cut towards zero.
TEST(StatCalc, ArrondiDeLaLargeurDesClasses)
{
    struct Cas {
        double ecart, largeur;
    };
    const Cas cas[] = {{1.5, 1.5}, {1.2345, 1.23}, {0.03674, 0.0367}, {5.78, 5.7}, {47.3, 47}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ecart);
        // csNombreImpose with 2 classes: the width is Max − Min.
        TcalculStatistique s;
        s.ClasseStat = csNombreImpose;
        s.setNbreClasse(2);
        s.SetValeur({0.5, 0.5 + c.ecart / 2, 0.5 + c.ecart}, 3, true);
        EXPECT_NEAR(s.EcartDist, c.largeur, 1e-12);
    }
}

TEST(StatCalc, ClassesAutomatiques)
{
    // Mean 100.04, Sigma 10 (about): width 5, origin round(1000.4)/10 − 642.5 = −542.5 → −542.
    TVecteur x;
    for (int i = -5; i <= 5; ++i) {
        x.push_back(100.04 + i * 3.0151134457776365);
    }
    TcalculStatistique s;
    s.SetValeur(x, static_cast<int>(x.size()), true);
    ASSERT_NEAR(s.Sigma, 10, 1e-9);
    EXPECT_EQ(s.EcartDist, 5);
    EXPECT_EQ(s.DebutDist, -542);
    EXPECT_FALSE(s.DataInteger);
    // 11 data in 129 + k·5 bins; the 0.2·n floor of the scale applies.
    EXPECT_EQ(s.maxDist, 3);
    EXPECT_EQ(s.BornesDist[256], -542 + 256 * 5);
    double compte = 0;
    for (int k = 0; k <= 256; ++k) {
        compte += s.NbreDist[k];
    }
    EXPECT_EQ(compte, 11);
    EXPECT_EQ(s.BornesDist.size(), 257u);

    // Integer data: boundaries on half-integers; empty classes are shown at their centre.
    TcalculStatistique e;
    e.ClasseStat = csNombreImpose;
    e.setNbreClasse(5);
    e.SetValeur({1, 2, 2, 3, 3, 3, 4, 4, 5}, 9, true);
    EXPECT_EQ(e.EcartDist, 1);
    EXPECT_EQ(e.DebutDist, 0.5);
    EXPECT_EQ(e.NbreClasse, 5);
    const double comptes[] = {0, 1, 2, 3, 2, 1, 0};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(e.BornesDist[k], 0.5 + k);
        EXPECT_EQ(e.NbreDist[k], comptes[k]);
        EXPECT_NEAR(e.DistPourCent[k], comptes[k] * 100 / 9, 1e-12);
    }
    EXPECT_EQ(e.MoyDist[3], 3);
    EXPECT_EQ(e.MoyDist[6], 6);
    EXPECT_EQ(e.maxDist, 3);

    // Width and origin given by the caller; data beyond the last boundary are not counted.
    TcalculStatistique g;
    g.ClasseStat = csEcartImpose;
    g.EcartDist = 1;
    g.DebutDist = 0;
    g.SetValeur({0.5, 1.5, 1.7, 300}, 4, true);
    EXPECT_EQ(g.NbreDist[1], 1);
    EXPECT_EQ(g.NbreDist[2], 2);
    EXPECT_NEAR(g.MoyDist[2], 1.6, 1e-12);
    EXPECT_EQ(g.maxDist, 2);
    EXPECT_EQ(g.NbreClasse, 3);
}

TEST(StatCalc, Residus)
{
    TcalculStatistiqueResidu r;
    r.FixeNbre(2);
    EXPECT_FALSE(r.StatOK);
    r.FixeNbre(5000);
    EXPECT_TRUE(r.StatOK);
    EXPECT_GE(r.Residus.size(), 5000u);

    r.FixeNbre(5);
    r.FixeNbreParam(2);
    const double residus[] = {0.1, -0.2, 0.15, -0.05, 0.0};
    const double x[] = {0, 1, 2, 3, 4};
    for (int j = 0; j < 5; ++j)
        r.Residus[j] = residus[j];
    r.Calcul(x);
    ASSERT_TRUE(r.StatOK);
    const double sigma = std::sqrt(0.075 / 4);
    EXPECT_NEAR(r.sigma, sigma, 1e-12);
    EXPECT_EQ(r.t95, 4.3); // 5 − 2 − 1 degrees of freedom
    // h = 1/5 + (x − 2)²/10: 0.6 at the ends, 0.2 in the middle.
    EXPECT_NEAR(r.ResidusNS[0], 0.1 / sigma / std::sqrt(0.4), 1e-12);
    EXPECT_NEAR(r.ResidusNS[2], 0.15 / sigma / std::sqrt(0.8), 1e-12);
    // Every row, the last of an odd count too, to the bit of the formula taken row by row.
    for (int j = 0; j < 5; ++j) {
        const double h = 1.0 / 5 + (x[j] - 2) * (x[j] - 2) / 10;
        EXPECT_EQ(r.ResidusNS[j], residus[j] / r.sigma / std::sqrt(1 - h)) << j;
    }
    EXPECT_TRUE(r.ResiduSignificatif);

    // With uncertainties: r/u; x residuals of 10 uncertainties or more count as 1.
    r.avecIncertY = true;
    r.avecIncertX = true;
    for (int j = 0; j < 5; ++j) {
        r.incertitudesY[j] = 0.1;
        r.incertitudesX[j] = 0.01;
        r.ResidusX[j] = 0.001;
    }
    r.ResidusX[4] = 0.5;
    r.Calcul(x);
    EXPECT_NEAR(r.ResidusNS[1], -2, 1e-12);
    EXPECT_NEAR(r.ResidusXNS[0], 0.1, 1e-12);
    EXPECT_EQ(r.ResidusXNS[4], 1);
    // √((4·0.01 + 1)/5) = 0.456 against √(7.5/5)/2 = 0.612.
    EXPECT_TRUE(r.ResiduSignificatif);
    r.ResidusX[0] = r.ResidusX[1] = r.ResidusX[2] = 0.5;
    r.Calcul(x);
    EXPECT_FALSE(r.ResiduSignificatif);

    // Reset for a new document, after a long use then after a short one: what a new one holds,
    // the long vector's room given back.
    const TcalculStatistiqueResidu neuf;
    for (const int nbre : {0, 3}) {
        SCOPED_TRACE(nbre);
        if (nbre > 0) {
            r.FixeNbre(nbre);
            r.Residus[1] = r.ResidusNS[2] = 0.5;
        }
        r.ResiduSignificatif = true;
        r.Raz();
        EXPECT_EQ(r.Nbre(), neuf.Nbre());
        EXPECT_EQ(r.NbreParam(), neuf.NbreParam());
        EXPECT_EQ(r.StatOK, neuf.StatOK);
        EXPECT_EQ(r.avecIncertY, neuf.avecIncertY);
        EXPECT_EQ(r.avecIncertX, neuf.avecIncertX);
        EXPECT_EQ(r.sigma, neuf.sigma);
        EXPECT_EQ(r.t95, neuf.t95);
        EXPECT_EQ(r.ResiduSignificatif, neuf.ResiduSignificatif);
        for (const auto membre :
             {&TcalculStatistiqueResidu::Residus, &TcalculStatistiqueResidu::ResidusX,
              &TcalculStatistiqueResidu::ResidusNS, &TcalculStatistiqueResidu::ResidusXNS,
              &TcalculStatistiqueResidu::incertitudesY, &TcalculStatistiqueResidu::incertitudesX}) {
            EXPECT_EQ(r.*membre, neuf.*membre);
            EXPECT_LE((r.*membre).capacity(), neuf.Residus.capacity());
        }
    }
}

// Residuals taken from the ordinates and the model as the first sums read them give the very
// statistics of the same residuals stored first, whatever the count (none of them summed below
// three rows, an odd last row).
TEST(StatCalc, ResidusPrisAvecLesSommes)
{
    for (const int n : {0, 1, 2, 3, 5, 1001}) {
        SCOPED_TRACE(n);
        std::vector<double> y(static_cast<std::size_t>(n)), modele(y.size()), x(y.size());
        for (std::size_t j = 0; j < y.size(); ++j) {
            const double t = 0.01 * static_cast<double>(j);
            x[j] = t;
            modele[j] = 2 * t * t - 0.3 * t + 0.7;
            y[j] = modele[j] + 0.05 * std::sin(7.3 * static_cast<double>(j) + 0.2);
        }
        TcalculStatistiqueResidu rangees, prises;
        for (TcalculStatistiqueResidu* r : {&rangees, &prises}) {
            r->FixeNbre(n);
            r->FixeNbreParam(3);
            std::fill(r->Residus.begin(), r->Residus.end(), -1.0);
            std::fill(r->ResidusNS.begin(), r->ResidusNS.end(), -1.0);
        }
        for (std::size_t j = 0; j < y.size(); ++j)
            rangees.Residus[j] = y[j] - modele[j];
        rangees.Calcul(x.data());
        CalculStatistiqueEcarts(prises, y.data(), modele.data(), x.data());
        EXPECT_EQ(prises.StatOK, rangees.StatOK);
        EXPECT_EQ(std::memcmp(&prises.sigma, &rangees.sigma, sizeof(double)), 0);
        EXPECT_EQ(prises.t95, rangees.t95);
        ASSERT_EQ(prises.Residus.size(), rangees.Residus.size());
        EXPECT_EQ(std::memcmp(prises.Residus.data(), rangees.Residus.data(),
                              prises.Residus.size() * sizeof(double)),
                  0);
        EXPECT_EQ(std::memcmp(prises.ResidusNS.data(), rangees.ResidusNS.data(),
                              prises.ResidusNS.size() * sizeof(double)),
                  0);
    }
}

// Residuals left to be written until first read give the statistics of those written at once,
// then, once asked for, the same residuals to the bit; rows no longer there give missing values,
// and a new count drops what was left.
TEST(StatCalc, ResidusEcritsALaPremiereLecture)
{
    for (const int n : {3, 4, 5001}) {
        SCOPED_TRACE(n);
        std::vector<double> y(static_cast<std::size_t>(n)), modele(y.size()), x(y.size());
        for (std::size_t j = 0; j < y.size(); ++j) {
            const double t = 0.013 * static_cast<double>(j);
            x[j] = t;
            modele[j] = 2 * t * t - 0.3 * t + 0.7;
            y[j] = modele[j] + 0.05 * std::sin(7.3 * static_cast<double>(j) + 0.2);
        }
        TcalculStatistiqueResidu ecrits, differes;
        ecrits.FixeNbre(n);
        ecrits.FixeNbreParam(3);
        CalculStatistiqueEcarts(ecrits, y.data(), modele.data(), x.data());
        differes.FixeNbre(n, false);
        differes.FixeNbreParam(3);
        bool lignes = true;
        int lectures = 0;
        const auto source = [&](const double*& ly, const double*& lm, const double*& lx) {
            ++lectures;
            ly = y.data();
            lm = modele.data();
            lx = x.data();
            return lignes;
        };
        differes.CalculEcartsDifferes(y.data(), modele.data(), x.data(), source);
        EXPECT_EQ(differes.StatOK, ecrits.StatOK);
        EXPECT_EQ(std::memcmp(&differes.sigma, &ecrits.sigma, sizeof(double)), 0);
        EXPECT_EQ(differes.t95, ecrits.t95);
        EXPECT_EQ(differes.ResiduSignificatif, ecrits.ResiduSignificatif);
        EXPECT_EQ(lectures, 0);
        differes.EcritEcarts();
        differes.EcritEcarts();
        EXPECT_EQ(lectures, 1);
        ASSERT_EQ(differes.Residus.size(), ecrits.Residus.size());
        ASSERT_EQ(differes.ResidusNS.size(), ecrits.ResidusNS.size());
        EXPECT_EQ(std::memcmp(differes.Residus.data(), ecrits.Residus.data(), y.size() * sizeof(double)), 0);
        EXPECT_EQ(std::memcmp(differes.ResidusNS.data(), ecrits.ResidusNS.data(), y.size() * sizeof(double)),
                  0);

        lignes = false;
        differes.FixeNbre(n, false);
        differes.CalculEcartsDifferes(y.data(), modele.data(), x.data(), source);
        differes.EcritEcarts();
        EXPECT_TRUE(std::isnan(differes.Residus[0]) && std::isnan(differes.ResidusNS[y.size() - 1]));

        lignes = true;
        differes.FixeNbre(n, false);
        differes.CalculEcartsDifferes(y.data(), modele.data(), x.data(), source);
        differes.FixeNbre(n);
        differes.EcritEcarts();
        EXPECT_EQ(lectures, 2);
    }
}

TEST(StatCalc, DroiteDesMoindresCarres)
{
    const TVecteur x{0, 1, 2, 3};
    const TVecteur y{0, 1, 1, 3};
    TStatistiqueDeuxVar d;
    d.Init(x, y, 0, 3);
    EXPECT_EQ(d.Nbre(), 4);
    EXPECT_NEAR(d.pente, 0.9, 1e-12);
    EXPECT_NEAR(d.Y0, -0.1, 1e-12);
    EXPECT_NEAR(d.Correlation(), 0.923381, 1e-6);
    EXPECT_NEAR(d.SSE, 0.7, 1e-12);
    EXPECT_NEAR(d.SSR, 4.05, 1e-12);
    EXPECT_NEAR(d.sigma, 0.591608, 1e-6);
    EXPECT_NEAR(d.sigmaPente, 0.264575, 1e-6);
    EXPECT_NEAR(d.sigmaY0, 0.494975, 1e-6);
    EXPECT_NEAR(d.covariancePenteY0, -0.105, 1e-12);
    EXPECT_NEAR(d.U95Pente, 1.13767, 1e-5);
    EXPECT_NEAR(d.U95Y0, 2.12839, 1e-5);
    EXPECT_NEAR(d.covariance95PenteY0, -0.105 * 4.3 * 4.3, 1e-12);

    for (bool confiance : {true, false}) {
        SCOPED_TRACE(confiance);
        TVecteur xmin, ymin, xmax{1.5, 0}, ymax{1.25, -0.1};
        d.GenereBande(xmin, ymin, xmax, ymax, 1, confiance);
        const double b = confiance ? 1.27196 : 2.84418;
        EXPECT_EQ(xmin[0], 1.5);
        EXPECT_NEAR(ymin[0], 1.25 - b, 1e-5);
        EXPECT_NEAR(ymax[0], 1.25 + b, 1e-5);
        EXPECT_GT(ymax[1] - ymin[1], 2 * b);
    }
}

// Points exactly on a line, horizontal or far from zero, give exact zero uncertainties.
TEST(StatCalc, PointsAlignes)
{
    struct Cas {
        const char* nom;
        TVecteur x, y;
        double pente, y0;
    };
    const Cas cas[] = {
        {"y = 0.1x + 0.3", {0.1, 0.2, 0.3, 0.7, 1.1}, {0.31, 0.32, 0.33, 0.37, 0.41}, 0.1, 0.3},
        {"horizontal", {1, 2, 3, 4}, {5, 5, 5, 5}, 0, 5},
        {"dates", {45000.1, 45000.2, 45000.3, 45000.4}, {1, 2, 3, 4}, 10, -450000},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TStatistiqueDeuxVar d;
        d.Init(c.x, c.y, 0, static_cast<int>(c.x.size()) - 1);
        EXPECT_NEAR(d.pente, c.pente, 1e-9);
        EXPECT_NEAR(d.Y0, c.y0, 1e-4);
        EXPECT_GE(d.SSE, 0);
        EXPECT_FALSE(std::isnan(d.sigma));
        EXPECT_NEAR(d.U95Pente, 0, 1e-5);
    }
}

// Points exactly on a line give a spread, uncertainties and a band of exactly zero.
TEST(StatCalc, DroiteExacte)
{
    const TVecteur x{1, 2, 3, 4, 5};
    const TVecteur y{3, 5, 7, 9, 11};
    TStatistiqueDeuxVar d;
    d.Init(x, y, 0, 4);
    EXPECT_EQ(d.pente, 2);
    EXPECT_EQ(d.Y0, 1);
    EXPECT_EQ(d.SSE, 0);
    EXPECT_EQ(d.sigma, 0);
    EXPECT_EQ(d.sigmaPente, 0);
    EXPECT_EQ(d.sigmaY0, 0);
    EXPECT_EQ(d.U95Pente, 0);
    EXPECT_EQ(d.U95Y0, 0);
    TVecteur xmin, ymin, xmax = x, ymax = y;
    d.GenereBande(xmin, ymin, xmax, ymax, 4, true);
    EXPECT_EQ(ymin, y);
    EXPECT_EQ(ymax, y);
}
