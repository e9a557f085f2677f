/*
 * Exercises the statistics model from column to displayed text. A fixture fills the global pages,
 * Charge() points statCourante either at a page's own Stat or at the model's StatGlb, and the grid
 * and curve functions are then checked on that result. A second fixture writes and reads the saved
 * settings block through the shared fichierTexte and ligneCourante, so the tests close the file
 * after each pass. Expected numbers are worked out from the small data sets given in the tests.
 */
#include "analysis/statisti_modele.h"

#include "../model/test_compile_recalcul_outils.h"
#include "../support/utilisateur_factice.h"
#include "util/erreurs.h"
#include "util/maths_fonctions.h"
#include "util/tavutil_fichier.h"

#include <QTemporaryDir>

#include <cmath>

namespace {

class ModeleStatistique : public Recalcul {
protected:
    void SetUp() override
    {
        // The base set-up runs first; the C locale then fixes the decimal point that expected
        // texts such as "499.5 ms" contain.
        Recalcul::SetUp();
        setLocaleUtilisateur(QLocale::c());
    }
    // x (unit given) on `pages` pages with the values given for page 1.
    void Colonne(const std::vector<double>& v, const QString& unite = {}, int pages = 1)
    {
        // x is declared before n because a model without a NomStat picks the first variable.
        Donnee("x", unite);
        Donnee("n");
        Pages(pages, static_cast<int>(v.size()));
        for (int p = 1; p <= pages; ++p) {
            // tabPages counts from 1. Only x receives the given values; n exists so that tests
            // have a second column to select.
            tabPages[p]->ValeurVar[IndexGrandeur("x")].resize(v.size() + 1);
            tabPages[p]->ValeurVar[IndexGrandeur("n")].resize(v.size() + 1);
            Remplit("x", v, p);
        }
        MajListesGrandeurs();
    }
    TmodeleStatistique m;
};

TEST_F(ModeleStatistique, MeanDeviationAndConfidenceOfAColumn)
{
    // The sum is 40 over 8 values, hence a mean of 5; the squared deviations add up to 32 and are
    // divided by 8 - 1 = 7.
    Colonne({2, 4, 4, 4, 5, 5, 7, 9});
    ASSERT_TRUE(m.Charge());
    EXPECT_EQ(m.NomStat, "x"); // no name: the first variable
    const TcalculStatistique& s = *m.statCourante;
    // For a column, the model works on the page's own object, not on a copy.
    EXPECT_EQ(&s, &tabPages[1]->Stat);
    ASSERT_TRUE(s.StatOK);
    EXPECT_DOUBLE_EQ(s.Moyenne, 5);
    EXPECT_NEAR(s.Sigma, std::sqrt(32.0 / 7), 1e-12);
    // Student's t at 7 degrees of freedom, 95 %: 2.3646.
    EXPECT_NEAR(s.t95, 2.3646 * std::sqrt(32.0 / 7) / std::sqrt(8.0), 2e-3);
    EXPECT_TRUE(m.PoissonPermis);
}

TEST_F(ModeleStatistique, PerPageConstantGathersOneValuePerPage)
{
    // Three pages of five rows: a constant must yield 3 values, one per page, not 15. They are 10,
    // 20 and 30, with mean 20.
    Colonne({1, 2, 3, 4, 5}, {}, 3);
    Donnee("c", {}, Constante);
    MajListesGrandeurs();
    for (int p = 1; p <= 3; ++p)
        tabPages[p]->ValeurConst[IndexGrandeur("c")] = 10 * p;
    m.NomStat = "c";
    ASSERT_TRUE(m.Charge());
    EXPECT_EQ(m.statCourante, &m.StatGlb);
    EXPECT_EQ(m.StatGlb.FNbre, 3);
    EXPECT_DOUBLE_EQ(m.StatGlb.Moyenne, 20);
    int i, l;
    // i and l receive the bounds of the classes to add up; between them the counts must give back
    // all 3 values.
    ClassesOccupees(m.StatGlb, i, l);
    double total = 0;
    for (int j = i; j <= l; ++j)
        total += m.StatGlb.NbreDist[static_cast<std::size_t>(j)];
    EXPECT_EQ(total, 3);

    // Headcounts need a column: the studied quantity becomes a variable.
    m.classe = csEffectifDonne;
    m.NomEffectif = "n";
    ASSERT_TRUE(m.Charge());
    EXPECT_TRUE(m.EstVariable());
}

TEST_F(ModeleStatistique, PoissonOnlyForWholeValuesWithASmallMean)
{
    // The second series fails on 2.5 although its mean is 1.7; the third holds whole numbers only,
    // but its mean is 65.8.
    struct Cas {
        std::vector<double> v;
        bool permis;
    } cas[] = {{{1, 2, 3, 2, 1}, true}, {{1, 2, 2.5, 2, 1}, false}, {{64, 65, 66, 64, 70}, false}};
    for (const Cas& c : cas) {
        TcalculStatistique s;
        s.SetValeur(c.v, static_cast<int>(c.v.size()), true);
        EXPECT_EQ(PoissonPossible(s), c.permis) << c.v[2];
    }
}

TEST_F(ModeleStatistique, TargetOfZeroAndPowerOfTenWithoutUnit)
{
    Colonne({11900, 12000, 12100, 12050, 11950});
    ASSERT_TRUE(m.Charge());
    TcalculStatistique& s = *m.statCourante;
    // Cible is written directly, so the test clears StatOK and calls Calcul() itself before
    // formatting anything.
    s.Cible = 0;
    s.StatOK = false;
    s.Calcul();
    Tgrandeur& x = *m.GrandeurStat();
    const TformatStatistique f = FormatStatistique(s, x, precisionGlobale);
    EXPECT_EQ(f.exposant, 3);
    const auto g = GrilleCaracteristiques(s, x, f);
    ASSERT_EQ(g.size(), 14u);
    // Row 4 is the mean, 60000 / 5 = 12000, shown as 12.000 with the exponent 3 found above.
    EXPECT_EQ(g[4][1], "12.000·10³");
    EXPECT_EQ(g[8][0], "Target ");
    EXPECT_FALSE(g[9][1].isEmpty());
    EXPECT_FALSE(g[10][1].isEmpty());
    EXPECT_EQ(g[11][1], FormatPourCentage(2)); // infinite ratio, as every ratio of 1 or more
    const auto classes = GrilleClasses(s, x, f);
    EXPECT_EQ(classes[0][0], "Minimum");
    EXPECT_TRUE(classes[1][0].endsWith("·10³"));
}

TEST_F(ModeleStatistique, UnitTakesThePrefixInsteadOfTheSuffix)
{
    Colonne({11900, 12000, 12100, 12050, 11950}, "m");
    ASSERT_TRUE(m.Charge());
    Tgrandeur& x = *m.GrandeurStat();
    const TformatStatistique f = FormatStatistique(*m.statCourante, x, precisionGlobale);
    // With a unit, the factor 1000 moves into the prefix, m becoming km, and the power of ten must
    // not be shown as well.
    EXPECT_FALSE(f.suffixe);
    const auto classes = GrilleClasses(*m.statCourante, x, f);
    EXPECT_EQ(classes[0][0], "Min (km)");
    EXPECT_FALSE(classes[1][0].contains("·10"));
}

// Times in seconds measured in milliseconds: every value of the characteristics says its unit.
TEST_F(ModeleStatistique, CharacteristicsShowTheirUnit)
{
    std::vector<double> t(1000);
    for (int i = 0; i < 1000; ++i)
        t[static_cast<std::size_t>(i)] = i / 1000.0;
    Colonne(t, "s");
    ASSERT_TRUE(m.Charge());
    Tgrandeur& x = *m.GrandeurStat();
    const auto g = GrilleCaracteristiques(*m.statCourante, x, FormatStatistique(*m.statCourante, x, precisionGlobale));
    EXPECT_EQ(g[1][1], "0 ms");
    EXPECT_EQ(g[2][1], "999 ms");
    // The deviation of 0 to 999 is sqrt(1000 × 1001 / 12) = 288.8, and divided by sqrt(1000) it
    // gives the 9.1 behind the next row.
    EXPECT_EQ(g[5][1], "289 ms");
    EXPECT_EQ(g[6][1], "9 ms");
    // Median and mean are both 499.5 here; the mean is shown without decimals and so reads 500.
    EXPECT_EQ(g[3][1], "499.5 ms");
    EXPECT_EQ(g[4][1], "500 ms");
}

// Values near 10^9 spread by tenths: the six digits the values show leave none for the spread,
// which keeps its own (numpy: s = 0.202555, s/sqrt(7) = 0.0765586).
TEST_F(ModeleStatistique, ASpreadFarBelowTheValuesKeepsItsDigits)
{
    Colonne({1e9 + 0.1, 1e9 + 0.25, 1e9 + 0.3, 1e9 + 0.12, 1e9 + 0.7, 1e9 + 0.33, 1e9 + 0.41});
    ASSERT_TRUE(m.Charge());
    Tgrandeur& x = *m.GrandeurStat();
    const auto g = GrilleCaracteristiques(*m.statCourante, x, FormatStatistique(*m.statCourante, x, precisionGlobale));
    // Written in full, with the decimals the spread asks: 1.000000·10⁹ showed no digit of it.
    EXPECT_EQ(g[1][1], QStringLiteral("1000000000.100"));
    EXPECT_EQ(g[3][1], QStringLiteral("1000000000.300"));
    EXPECT_EQ(g[4][1], QStringLiteral("1000000000.316"));
    EXPECT_EQ(g[5][1].trimmed(), QStringLiteral("0.203"));
    EXPECT_EQ(g[6][1].trimmed(), QStringLiteral("0.077"));
}

TEST_F(ModeleStatistique, DecimalsWithoutSpreadComeFromTheProgramPrecision)
{
    // Equal values have no spread to derive decimals from, so the precision passed in, 4, is used.
    Colonne({0, 0, 0, 0});
    ASSERT_TRUE(m.Charge());
    const TformatStatistique f = FormatStatistique(*m.statCourante, *m.GrandeurStat(), 4);
    EXPECT_EQ(f.exposant, 0);
    EXPECT_EQ(f.decimales, 4);
}

TEST_F(ModeleStatistique, RemovedValuesStayOutUntilTheQuantityChanges)
{
    Colonne({1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(m.Charge());
    // The arguments are not values: the value 4 stays, as the maximum checked below shows.
    m.RetireValeurs(4, 5); // 5 and 6
    EXPECT_EQ(m.statCourante->FNbre, 4);
    ASSERT_TRUE(m.Charge()); // a rebuild keeps them out
    EXPECT_EQ(m.statCourante->FNbre, 4);
    EXPECT_DOUBLE_EQ(m.statCourante->Max, 4);
    // Loading another quantity and coming back forgets the removals, so all six values return.
    m.NomStat = "n";
    ASSERT_TRUE(m.Charge());
    m.NomStat = "x";
    ASSERT_TRUE(m.Charge());
    EXPECT_EQ(m.statCourante->FNbre, 6);
}

TEST_F(ModeleStatistique, TheoreticalCurves)
{
    TcalculStatistique s;
    s.SetValeur({1, 2, 2, 3, 3, 3, 4, 4, 5}, 9, true);
    ASSERT_TRUE(s.StatOK);
    const TcourbeStatistique g = CourbeGauss(s);
    ASSERT_EQ(g.X.size(), 61u);
    // Of the 61 points, index 30 is the centre. Its height is the normal density 0.398942 / Sigma,
    // scaled by the 9 values and the class width to compare with counts.
    EXPECT_DOUBLE_EQ(g.X[30], s.Moyenne);
    EXPECT_NEAR(g.Y[30], 9 * s.EcartDist / s.Sigma * 0.398942, 1e-5);
    EXPECT_GT(g.debut, 0); // positive data start at x >= 0
    EXPECT_GE(g.X[static_cast<std::size_t>(g.debut)], 0);
    const TcourbeStatistique p = CourbePoisson(s);
    ASSERT_EQ(static_cast<int>(p.X.size()), KmaxPoisson(s));
    EXPECT_EQ(KmaxPoisson(s), 6);
    EXPECT_NEAR(p.Y[3], LoiPoisson(3, 3) * 9 * s.EcartDist, 1e-12);
    EXPECT_EQ(CourbeBinome(s).X.size(), p.X.size());
}

// Fixture for the settings block; its temporary directory disappears with each test.
class BlocStatistique : public ::testing::Test {
protected:
    QString Chemin() const { return dossier.filePath("bloc.txt"); }
    void Ecrit(const QStringList& lignes)
    {
        fichierTexte.OuvreEcriture(Chemin());
        for (const QString& l : lignes)
            EcritLigne(l);
        fichierTexte.Ferme();
    }
    TreglagesBlocStatistique Lit()
    {
        TreglagesBlocStatistique r;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
        // returns one.
        EXPECT_TRUE(fichierTexte.OuvreLecture(Chemin()));
        // LitBlocStatistique expects the block's header line to be already in ligneCourante, and
        // leaves there the first line it does not consume.
        LitLigne();
        LitBlocStatistique(r);
        fichierTexte.Ferme();
        return r;
    }
    QTemporaryDir dossier;
};

TEST_F(BlocStatistique, RoundTripAndOldOptions)
{
    TreglagesBlocStatistique r;
    r.NomStat = "période";
    r.NomEffectif = "n";
    r.gauss = true;
    r.classe = 2;
    r.binome = true;
    r.fenetre = std::array<int, 5>{0, 10, 20, 300, 200};
    fichierTexte.OuvreEcriture(Chemin());
    EcritBlocStatistique(r);
    EcritLigne("£0 FIN");
    fichierTexte.Ferme();
    const TreglagesBlocStatistique lu = Lit();
    EXPECT_EQ(lu.NomStat, r.NomStat);
    EXPECT_EQ(lu.NomEffectif, "n");
    EXPECT_TRUE(lu.gauss);
    EXPECT_FALSE(lu.distribution);
    EXPECT_EQ(lu.classe, 2);
    EXPECT_TRUE(lu.binome);
    EXPECT_EQ(lu.fenetre, r.fenetre);
    EXPECT_EQ(ligneCourante, "£0 FIN");

    // Three option lines: Poisson and binomial stay as they were.
    Ecrit({"&3 OPTIONS", "1", "1", "4", "&2 AUTRE", "a", "b", "£0 FIN"});
    // The number after & counts the lines that follow. The three lines give gauss, distribution
    // and classe; the foreign block is skipped with its two lines. Lit() starts from fresh
    // settings, so the read is done by hand to preset poisson.
    TreglagesBlocStatistique vieux;
    vieux.poisson = true;
    ASSERT_TRUE(fichierTexte.OuvreLecture(Chemin()));
    LitLigne();
    LitBlocStatistique(vieux);
    fichierTexte.Ferme();
    EXPECT_TRUE(vieux.gauss && vieux.distribution && vieux.poisson);
    EXPECT_EQ(vieux.classe, 4);
    EXPECT_EQ(ligneCourante, "£0 FIN");
}

TEST_F(BlocStatistique, ClassModeNotAnIntegerEndsTheRead)
{
    // The third option line is the class mode, so "deux" must raise an error instead of becoming a
    // number.
    Ecrit({"&5 OPTIONS", "1", "0", "deux", "0", "0", "£0 FIN"});
    TreglagesBlocStatistique r;
    ASSERT_TRUE(fichierTexte.OuvreLecture(Chemin()));
    LitLigne();
    EXPECT_THROW(LitBlocStatistique(r), EInOutError);
    fichierTexte.Ferme();
}

} // namespace
