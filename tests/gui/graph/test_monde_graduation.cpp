/*
 * Checks how Tmonde graduates an axis. Each test gives a world a range and usually a quantity,
 * calls setDelta, then reads the tick step, ticks per labelled step, exponent and starting point
 * it leaves behind, and often the labels FormatMonde builds from them. Scale, manual step, polar
 * mode and quantity format must be in place before setDelta, since it picks the graduation from
 * them. The user locale and the angle and π settings are shared by the whole program, so the
 * fixture resets them around each test.
 */
#include "graph/monde.h"

#include "../../core/support/utilisateur_factice.h"
#include "model/compile_grandeur.h"
#include "reglages/options_reglages.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

class Graduation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the change, so that TearDown can give the rest of the run its own locale
        // back. US English makes the decimal point the one the expected labels use.
        localeAvant = localeUtilisateur();
        setLocaleUtilisateur(QLocale(QLocale::English, QLocale::UnitedStates));
        ReglagesParDefaut();
        // Set after the defaults are loaded, so that both flags are off here whatever values the
        // defaults give them.
        avecGraduationPi = false;
        angleEnDegre = false;
    }
    void TearDown() override
    {
        setLocaleUtilisateur(localeAvant);
        ReglagesParDefaut();
        avecGraduationPi = false;
        angleEnDegre = false;
    }

    // A world over mini..maxi showing quantity g.
    static Tmonde monde(Tgrandeur& g, double mini, double maxi)
    {
        Tmonde m;
        // The world keeps only the address of g: the caller's quantity must outlive the returned
        // world, and a later change to it is seen by the world.
        m.Axe = &g;
        m.mini = mini;
        m.maxi = maxi;
        m.miniOrtho = mini;
        m.maxiOrtho = maxi;
        return m;
    }

    QLocale localeAvant;
};

// The labelled step is Nticks times deltaAxe, and a label is the value divided by Fexposant. For
// 0..25000 that is 5 * 1000 = 5000, shown as "5" in thousands. The long axis has room for more
// labels: 0..7.3 goes from 4 * 0.5 = 2 down to 5 * 0.2 = 1.
TEST_F(Graduation, AutomaticStepsTicksExponentAndLabels)
{
    struct Cas {
        const char* quoi;
        double mini;
        double maxi;
        bool grandAxe;
        double deltaAxe; // tick step
        int Nticks;
        double Fexposant;
        double pointDebut;
        const char* labels[3]; // of the first three labelled steps from pointDebut
    };
    const Cas cas[] = {
        {"0..7.3 short axis: step 2", 0, 7.3, false, 0.5, 4, 1, 0, {"0", "2", "4"}},
        {"0..7.3 long axis: step 1", 0, 7.3, true, 0.2, 5, 1, 0, {"0", "1", "2"}},
        {"0..25000 in thousands", 0, 25000, true, 1000, 5, 1000, 0, {"0", "5", "10"}},
        {"-0.5..0.5 without exponent", -0.5, 0.5, false, 0.1, 5, 1, -0.5, {"-0.5", "0", "0.5"}},
        {"a tenth of the unit reads without exponent",
         -0.05,
         0.05,
         false,
         0.01,
         5,
         1,
         -0.05,
         {"-0.05", "0", "0.05"}},
        {"thousandths get an exponent", 0, 0.002, false, 0.0001, 5, 0.001, 0, {"0", "0.5", "1"}},
    };
    Tgrandeur g;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        Tmonde m = monde(g, c.mini, c.maxi);
        m.setDelta(c.grandAxe);
        EXPECT_NEAR(m.deltaAxe, c.deltaAxe, 1e-12 * c.deltaAxe);
        EXPECT_EQ(m.Nticks, c.Nticks);
        EXPECT_DOUBLE_EQ(m.Fexposant, c.Fexposant);
        EXPECT_NEAR(m.pointDebut, c.pointDebut, 1e-9 * (c.maxi - c.mini));
        // Each range of the table starts on a labelled step, so no tick has to be skipped before
        // the first label.
        EXPECT_EQ(m.TickDebut, 0);
        EXPECT_GE(m.NbreChiffres, 3);
        EXPECT_LE(m.NbreChiffres, 6);
        for (int k = 0; k < 3; ++k) {
            // For 0..0.002 the second label stands at 5 * 0.0001 = 0.0005, which over the exponent
            // 0.001 reads "0.5".
            EXPECT_EQ(m.FormatMonde(m.pointDebut + k * m.Nticks * m.deltaAxe), c.labels[k]);
        }
    }
}

TEST_F(Graduation, FirstTickInsideALabelledStep)
{
    // 0.7..7.3 by 2 in 4 ticks: the first tick 0.5 is the first of the step 0..2.
    Tgrandeur g;
    Tmonde m = monde(g, 0.7, 7.3);
    m.setDelta(false);
    // The start is the multiple of the tick step just under 0.7, so it may lie below mini. It is
    // one tick past the labelled 0, hence TickDebut 1, and the next label, 2, comes three ticks
    // later.
    EXPECT_DOUBLE_EQ(m.pointDebut, 0.5);
    EXPECT_EQ(m.TickDebut, 1);
}

TEST_F(Graduation, NarrowRangeFarFromZeroLabelsEachTickWithItsOwnValue)
{
    // Labelled steps and tick values worked out by hand from the step table; every label must
    // read back as its tick's value, so no two neighbouring ticks share one.
    struct Cas {
        const char* quoi;
        bool avecGrandeur;
        double mini;
        double maxi;
        double pasLabel;
    };
    const Cas cas[] = {
        {"123456..123457 by 0.5", true, 123456, 123457, 0.5},
        {"1e7..1e7+5 by 2", true, 1e7, 1e7 + 5, 2},
        {"1e7..1e7+50 by 20", true, 1e7, 1e7 + 50, 20},
        {"below zero without quantity, by 10", false, -1e7 - 50, -1e7, 10},
    };
    Tgrandeur g;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        Tmonde m = monde(g, c.mini, c.maxi);
        if (!c.avecGrandeur) {
            // Both setDelta and FormatMonde must cope with a world that has no quantity.
            m.Axe = nullptr;
        }
        m.setDelta(false);
        // An ASSERT, because the loop below walks by pasLabel: with another labelled step it would
        // test values that carry no label.
        ASSERT_NEAR(m.Nticks * m.deltaAxe, c.pasLabel, 1e-12 * c.pasLabel);
        QStringList labels;
        // Starts at the first multiple of the step inside the range: 123456 / 0.5 gives k =
        // 246912, then the values 123456, 123456.5 and 123457. Multiplying k each time, rather
        // than adding the step, keeps rounding errors from piling up.
        for (double k = std::ceil(c.mini / c.pasLabel); k * c.pasLabel <= c.maxi; ++k) {
            const double v = k * c.pasLabel;
            const QString label = m.FormatMonde(v);
            bool ok = false;
            // The label must read back as the full value, so no exponent may be divided out on
            // these axes.
            EXPECT_NEAR(QLocale(QLocale::English, QLocale::UnitedStates).toDouble(label, &ok), v, 1e-9)
                << label.toStdString();
            EXPECT_TRUE(ok) << label.toStdString();
            labels << label;
        }
        // removeDuplicates gives the number of entries it took out, so 0 means that all labels
        // differ.
        EXPECT_EQ(labels.removeDuplicates(), 0);
    }
}

TEST_F(Graduation, LabelsUseTheUsersDecimalSeparator)
{
    setLocaleUtilisateur(QLocale(QLocale::French, QLocale::France));
    Tgrandeur g;
    Tmonde m = monde(g, -0.5, 0.5);
    m.setDelta(false);
    EXPECT_EQ(m.FormatMonde(0.5), "0,5");
    // A value within a hundred-thousandth of a step of zero is zero.
    EXPECT_EQ(m.FormatMonde(1e-7), "0");
}

TEST_F(Graduation, LogLabelsAreWholePowersOfTenWithTheUsersSeparator)
{
    Tgrandeur g;
    Tmonde m = monde(g, -3, 4);
    // On this scale the bounds are powers of ten, which is why mini may be negative, while
    // FormatMonde is given the value itself, such as 0.001.
    m.Graduation = gLog;
    m.setDelta(false);
    EXPECT_DOUBLE_EQ(m.Fexposant, 1);
    EXPECT_EQ(m.NbreChiffres, 4);
    struct Cas {
        double x;
        const char* label;
    };
    // Values from 0.01 to 200 read as plain decimals; 0.005 and below, and 1000, read as a digit,
    // a middle dot and ten with a superscript exponent.
    const Cas cas[] = {
        {0.001, "1\u00B710\u207B\u00B3"},
        {0.005, "5\u00B710\u207B\u00B3"},
        {0.01, "0.01"},
        {0.05, "0.05"},
        {0.1, "0.1"},
        {1, "1"},
        {3, "3"},
        {10, "10"},
        {200, "200"},
        {1000, "1\u00B710\u00B3"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(m.FormatMonde(c.x), QString::fromUtf8(c.label));
    }
    // The same separator as the linear axes beside them.
    setLocaleUtilisateur(QLocale(QLocale::French, QLocale::France));
    // setDelta is not called again after the change of locale: FormatMonde takes the separator at
    // the time of the call.
    EXPECT_EQ(m.FormatMonde(0.05), "0,05");
    EXPECT_EQ(m.FormatMonde(0.1), "0,1");
}

TEST_F(Graduation, ManualStepIsKeptOrRefusedWithAMessage)
{
    TutilisateurFactice utilisateur;
    Tgrandeur g;
    // 0..7.3 by 1: 7 graduations, the user's step and at most 5 ticks.
    Tmonde m = monde(g, 0, 7.3);
    m.autoTick = false;
    // The sign of a manual step is dropped, giving 1, and the 9 ticks asked for are brought down
    // to 5.
    m.deltaAxe = -1;
    m.Nticks = 9;
    m.setDelta(false);
    EXPECT_FALSE(m.autoTick);
    EXPECT_DOUBLE_EQ(m.deltaAxe, 1);
    EXPECT_EQ(m.Nticks, 5);
    EXPECT_TRUE(utilisateur.erreurs.empty());

    // Over 7.3, a step of 5 gives a single graduation and 0.1 gives 73, both outside 2 to 64; a
    // step of 0 gives no count at all.
    for (const double pas : {5.0, 0.1, 0.0}) {
        SCOPED_TRACE(pas);
        Tmonde r = monde(g, 0, 7.3);
        r.autoTick = false;
        r.deltaAxe = pas;
        r.setDelta(false);
        EXPECT_TRUE(r.autoTick);
        EXPECT_DOUBLE_EQ(r.deltaAxe, 0.5); // the automatic step
        EXPECT_EQ(r.Nticks, 4);
    }
    // One message for each refused step and none from the accepted one. ASSERT guards the access
    // to the first message below.
    ASSERT_EQ(utilisateur.erreurs.size(), 3u);
    EXPECT_EQ(utilisateur.erreurs[0].texte,
              "The number of graduations must be from 2 to 64: back to automatic graduation");
}

TEST_F(Graduation, AnglesInDegreesAndFractionsOfPi)
{
    Tgrandeur degres;
    degres.init("teta", QString::fromUtf8("\u00B0"), QString(), Variable);
    Tgrandeur radians;
    radians.init("phi", "rad", QString(), Variable);

    avecGraduationPi = true;
    Tmonde d = monde(degres, 0, 360);
    d.setDelta(false);
    EXPECT_DOUBLE_EQ(d.deltaAxe, 45);
    EXPECT_EQ(d.Nticks, 1);
    EXPECT_DOUBLE_EQ(d.pointDebut, 0);
    // Degrees get the round 45 but stay plain numbers; the π flag is raised for radians only.
    EXPECT_FALSE(d.graduationPiActive);

    Tmonde r = monde(radians, 0, 2 * pi);
    r.setDelta(false);
    EXPECT_DOUBLE_EQ(r.deltaAxe, pi / 4);
    EXPECT_EQ(r.Nticks, 1);
    EXPECT_TRUE(r.graduationPiActive);

    // Steps of 5 twelfths become halves of π.
    Tmonde large = monde(radians, 0, 11);
    large.setDelta(false);
    // 11 is about 3.5 π, so halves of π cut the axis into seven steps.
    EXPECT_DOUBLE_EQ(large.deltaAxe, pi / 2);

    // Polar graphs and the setting off keep the decimal graduation.
    Tmonde polaire = monde(degres, 0, 360);
    // The π setting is still on here, so polar mode alone accounts for the return to steps of 20.
    polaire.Polaire = true;
    polaire.setDelta(false);
    EXPECT_DOUBLE_EQ(polaire.deltaAxe, 20);
    avecGraduationPi = false;
    Tmonde sans = monde(degres, 0, 360);
    sans.setDelta(false);
    EXPECT_DOUBLE_EQ(sans.deltaAxe, 20);
    EXPECT_EQ(sans.Nticks, 5);
}

TEST_F(Graduation, CalendarStepsForTimesDatesAndDurations)
{
    Tgrandeur heure;
    heure.FormatU = fTime;
    // Noon to 3 pm: 0.125 day in steps of two quarter hours.
    Tmonde t = monde(heure, 0.5, 0.625);
    t.setDelta(false);
    // Times are fractions of a day, so a quarter hour is 1/96 and this step is 30 minutes: six
    // steps over the three hours.
    EXPECT_DOUBLE_EQ(t.deltaAxe, 2.0 / 96);
    EXPECT_EQ(t.Nticks, 1);
    EXPECT_EQ(t.formatDuree, "HH:mm");
    EXPECT_EQ(t.NbreChiffres, 5);
    EXPECT_DOUBLE_EQ(t.pointDebut, 0.5);
    EXPECT_EQ(t.FormatMonde(0.5 + 2.0 / 96), "12:30");
    EXPECT_EQ(t.FormatMonde(0.5 + 2.0 / 96 + 1e-6), "12:30"); // rounded to the minute

    Tgrandeur date;
    date.FormatU = fDate;
    // 100 days: steps of 20 days, labelled day and month.
    Tmonde j = monde(date, 44950, 45050);
    j.setDelta(false);
    EXPECT_DOUBLE_EQ(j.deltaAxe, 20);
    EXPECT_EQ(j.FormatMonde(45000), "15/Mar");

    Tgrandeur duree;
    duree.FormatU = fLongueDuree;
    // Two hours in seconds: a sixth is 20 min, taken up to half an hour.
    Tmonde s = monde(duree, 0, 7200);
    s.setDelta(false);
    EXPECT_DOUBLE_EQ(s.deltaAxe, 1800);
    EXPECT_EQ(s.ArrondiAxe, 60);
    EXPECT_EQ(s.FormatMonde(5400), FormatDureeAxe(5400));
    // Ten days: 40 hours is taken up to whole days.
    Tmonde longue = monde(duree, 0, 864000);
    longue.setDelta(false);
    // A sixth of the range is 144000 s, about 1.67 days, hence steps of two days.
    EXPECT_DOUBLE_EQ(longue.deltaAxe, 2 * 86400);

    // An empty range has no calendar step: the ordinary graduation follows.
    Tmonde vide = monde(heure, 0.5, 0.5);
    vide.setDelta(false);
    // A zero step would never advance from one tick to the next, so even an empty range must get a
    // real one.
    EXPECT_NE(vide.deltaAxe, 0);
    EXPECT_EQ(vide.Nticks, 5);
}

TEST_F(Graduation, ImposedDisplayUnitDividesTheLabels)
{
    Tgrandeur longueur;
    longueur.init("L", "m", QString(), Variable);
    longueur.UniteGrapheImposee = true;
    longueur.UniteGraphe = "mm";
    Tmonde m = monde(longueur, 0, 0.02);
    m.setDelta(false);
    // One millimetre in the quantity's own metres: 0.01 / 0.001 gives the label "10", while the
    // bounds and the step stay in metres.
    EXPECT_DOUBLE_EQ(m.Fexposant, 0.001);
    EXPECT_NEAR(m.deltaAxe, 0.001, 1e-15);
    EXPECT_EQ(m.Nticks, 5);
    EXPECT_EQ(m.FormatMonde(0.01), "10");

    // A display unit of another dimension is ignored; no quantity at all takes the same road.
    longueur.UniteGraphe = "s";
    Tmonde autre = monde(longueur, 0, 0.02);
    autre.setDelta(false);
    EXPECT_DOUBLE_EQ(autre.Fexposant, 1);
    Tmonde sansAxe;
    sansAxe.mini = 0;
    sansAxe.maxi = 0.02;
    sansAxe.setDelta(false);
    EXPECT_DOUBLE_EQ(sansAxe.Fexposant, 1);
    EXPECT_NEAR(sansAxe.deltaAxe, 0.001, 1e-15);
}

} // namespace
