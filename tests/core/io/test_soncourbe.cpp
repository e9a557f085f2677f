// A curve heard as a sound.
#include "io/soncourbe.h"
#include "util/fft.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace {

// n + 1 points of ordinates f(i), sampled at parSeconde points per unit of abscissa.
template <typename F> void Courbe(int n, double parSeconde, F f, TVecteur& x, TVecteur& y)
{
    // n intervals need n + 1 points, hence the extra element and the loop that includes n.
    x.resize(static_cast<std::size_t>(n) + 1);
    y.resize(x.size());
    // A negative rate gives a negative step and so decreasing abscissas, which the test of refused
    // curves relies on.
    const double pas = 1 / parSeconde;
    for (int i = 0; i <= n; ++i) {
        x[i] = i * pas;
        y[i] = f(i);
    }
}

// The sound stores samples as fractions of 32768. Scaling back and rounding gives the 16-bit
// integer, free of floating-point residue.
qint16 Echantillon(const TvecteurSon& son, int i)
{
    return static_cast<qint16>(std::nearbyint(son.valeur[static_cast<std::size_t>(i)] * 32768.0));
}

TEST(SonCourbe, TheRateIsAStandardOneNearThePointsPerUnit)
{
    struct Cas {
        double parSeconde;
        int frequence;
    };
    // A frequency of 0 means that no rate fits: 1000 points per unit is refused while 1001 gets
    // 2000. 10000 goes up to 11025, which is 1025 away, rather than down to 8000, which is 2000
    // away. Both 48999 and 60000 end at 44100.
    const Cas cas[] = {{5000, 4000}, {10000, 11025}, {22050, 22050}, {60000, 44100},
                       {1001, 2000}, {1000, 0},      {48999, 44100}, {9000, 8000}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.parSeconde);
        EXPECT_EQ(FrequenceSonCourbe(c.parSeconde), c.frequence);
    }
}

TEST(SonCourbe, NinePointsAMillisecondGiveEightSamples)
{
    TVecteur x, y;
    // A sawtooth from 0 to 99000 in steps of 1000. Its 900 intervals at 9000 per unit last 0.1,
    // which makes 800 samples at 8000 per second.
    Courbe(900, 9000, [](int i) { return 1000.0 * (i % 100); }, x, y);
    TvecteurSon son;
    ASSERT_EQ(SonDeCourbe(x, y, 0, 900, son), scFait);
    EXPECT_EQ(son.freqAudio, 8000U);
    ASSERT_EQ(son.FNbrePoints, 800);
    // d = 1.125 points a sample; the values span 99000 and are scaled to span 58000.
    const double k = 58000.0 / 99000;
    const double milieu = 49500;
    for (int l : {0, 1, 7, 8, 799}) {
        SCOPED_TRACE(l);
        // A sample takes the point at the truncated position, without interpolation: sample 7
        // falls at 7.875 and takes point 7, sample 8 falls at 9 and takes point 9, so point 8 is
        // skipped.
        const int i = static_cast<int>(std::trunc(l * 1.125));
        EXPECT_EQ(Echantillon(son, l), static_cast<qint16>(std::nearbyint((y[i] - milieu) * k)));
    }
}

TEST(SonCourbe, TheSoundLastsAsLongAsTheRowsHeard)
{
    // Whatever the rate chosen, the samples cover the time of the rows heard, so that every
    // frequency of the curve keeps its pitch.
    struct Cas {
        double parSeconde;
        int lignes, debut, fin;
    };
    // Some ranges start inside the curve: rows 500 to 1500 at 5000 per unit last 0.2, so 4000
    // samples per second must give 800 samples.
    const Cas cas[] = {{5000, 2000, 500, 1500}, {9000, 900, 0, 900}, {44100, 4410, 0, 4410}, {22050, 3000, 100, 2305}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.parSeconde);
        TVecteur x, y;
        Courbe(c.lignes, c.parSeconde, [](int i) { return std::sin(0.3 * i); }, x, y);
        TvecteurSon son;
        ASSERT_EQ(SonDeCourbe(x, y, c.debut, c.fin, son), scFait);
        const double duree = (c.fin - c.debut) / c.parSeconde;
        // The sample count is a whole number, so rounding may put it up to half a sample away from
        // the exact duration.
        EXPECT_LE(std::abs(son.FNbrePoints - duree * son.freqAudio), 0.5);
    }
}

TEST(SonCourbe, ValuesAreCentredAndScaledOnlyOutsideTheirRange)
{
    TVecteur x, y;
    TvecteurSon son;
    // Values alternate between 20000 and 40000. Centring on 30000 gives 10000 and -10000, with no
    // scaling.
    Courbe(1000, 4000, [](int i) { return 20000.0 + (i % 2 == 0 ? 20000 : 0); }, x, y);
    ASSERT_EQ(SonDeCourbe(x, y, 0, 1000, son), scFait);
    EXPECT_EQ(Echantillon(son, 0), 10000);
    EXPECT_EQ(Echantillon(son, 1), -10000);

    // Values 0 and 1 span only 1, so they are stretched to the full 58000, that is 29000 on each
    // side of zero.
    Courbe(1000, 4000, [](int i) { return i % 2 == 0 ? 1.0 : 0.0; }, x, y);
    ASSERT_EQ(SonDeCourbe(x, y, 0, 1000, son), scFait);
    EXPECT_EQ(Echantillon(son, 0), 29000);
    EXPECT_EQ(Echantillon(son, 1), -29000);

    // A constant curve is silence.
    Courbe(1000, 5000, [](int) { return 3.0; }, x, y);
    // The span is 0 here, so no scale factor can be computed from it; each sample must still be
    // exactly 0.
    ASSERT_EQ(SonDeCourbe(x, y, 0, 1000, son), scFait);
    for (int l = 0; l < son.FNbrePoints; ++l)
        ASSERT_EQ(Echantillon(son, l), 0) << l;
}

TEST(SonCourbe, ACurveThatCannotBeHeardLeavesTheSoundAsItWas)
{
    TVecteur x, y;
    TvecteurSon son;
    // A marker: together with the empty sample list, it shows that none of the refused calls
    // touched the sound.
    son.freqAudio = 123;
    Courbe(1000, 999, [](int i) { return i; }, x, y);
    EXPECT_EQ(SonDeCourbe(x, y, 0, 1000, son), scTropLente);
    Courbe(1000, -5000, [](int i) { return i; }, x, y);
    EXPECT_EQ(SonDeCourbe(x, y, 0, 1000, son), scAbscisse);
    // The abscissas are still the decreasing ones, yet the answer is scTropCourte: the length of
    // the range is tested before the direction.
    EXPECT_EQ(SonDeCourbe(x, y, 5, 6, son), scTropCourte);
    EXPECT_EQ(son.freqAudio, 123U);
    EXPECT_TRUE(son.valeur.empty());
}

TEST(SonCourbe, TheWaveFileHoldsTheSamplesAsSixteenBitWords)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    TVecteur x, y;
    // The points 0, 1000, 2000 and 3000 become the samples -29000, -14500, 0 and 14500. The fifth
    // point, 4000, gives no sample but counts in the centre and the span.
    Courbe(4, 10000, [](int i) { return i * 1000.0; }, x, y);
    TvecteurSon son;
    ASSERT_EQ(SonDeCourbe(x, y, 0, 4, son), scFait);
    const QString nom = dossier.filePath("courbe.wav");
    ASSERT_TRUE(son.ecrit(nom));
    QFile f(nom);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // 4 intervals at 10000 points a second: 11025 samples a second give 4 samples, one a point,
    // centred on 2000 and scaled by 58000 / 4000.
    const QByteArray attendu = QByteArray("RIFF", 4) + QByteArray("\x2C\x00\x00\x00", 4) + "WAVEfmt " +
                               QByteArray("\x10\x00\x00\x00\x01\x00\x01\x00", 8) +
                               QByteArray("\x11\x2B\x00\x00\x22\x56\x00\x00\x02\x00\x10\x00", 12) + "data" +
                               QByteArray("\x08\x00\x00\x00", 4) +
                               QByteArray("\xB8\x8E\x5C\xC7\x00\x00\xA4\x38", 8);
    // Both sides are turned into spaced hexadecimal, so a failure shows which byte differs.
    EXPECT_EQ(f.readAll().toHex(' '), attendu.toHex(' '));
}

} // namespace
