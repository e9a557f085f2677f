/*
 * Builds spectra of synthetic signals and compares curves, peaks, table cells and scales with
 * values worked out from the sampling rate and the row count. A test fills the pages with Document
 * and Signal, sets options on a TspectresFFT and in globals, then calls PrepareSpectres before
 * GenereSpectres, mostly through Construit. The results are read from courbesFrequence,
 * courbesTemps, listePic and tableau. Several FFT options are globals shared by all tests, so the
 * fixture saves four of them, gives them known values and puts them back.
 */
#include "analysis/graphfft_spectre.h"

#include "../model/test_compile_recalcul_outils.h"
#include "../support/utilisateur_factice.h"
#include "model/compile_fourier.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

using std::numbers::pi;

class SpectresFFT : public Recalcul {
protected:
    void SetUp() override
    {
        Recalcul::SetUp();
        // The saved values are those found after the base set-up, and TearDown puts them back
        // before the base tear-down, in mirror order.
        gardeOptimise = optimiseFFT;
        gardePrecision = precisionFFT;
        gardeSurPeriode = analyseSurPeriode;
        gardePeriodique = fftPeriodique;
        optimiseFFT = false;
        precisionFFT = 0.05;
        analyseSurPeriode = false;
        fftPeriodique = true;
    }
    void TearDown() override
    {
        optimiseFFT = gardeOptimise;
        precisionFFT = gardePrecision;
        analyseSurPeriode = gardeSurPeriode;
        fftPeriodique = gardePeriodique;
        Recalcul::TearDown();
    }

    // Quantities t (s) and the named signals, on `pages` pages of n rows; t = i / fe.
    void Document(int pages, int n, const QStringList& signaux = {"y"})
    {
        Donnee("t", "s");
        for (const QString& s : signaux)
            Donnee(s, "V");
        // Pages are created empty and then given their row count one by one, so that a test can
        // later shorten a single page with EcritNmes.
        Pages(pages, 0);
        for (int p = 1; p <= pages; ++p)
            tabPages[p]->EcritNmes(n);
        // The lists of quantities must be refreshed after Donnee, since the choice of variables to
        // analyse depends on them.
        MajListesGrandeurs();
    }
    void Signal(const QString& nom, int page, double fe, const std::function<double(double)>& y)
    {
        // The time column is rewritten for each signal. Signals sharing a page must therefore use
        // the same rate, or the last call decides the time scale of all of them.
        Genere(
            "t", [fe](int i) { return i / fe; }, page);
        Genere(
            nom, [fe, &y](int i) { return y(i / fe); }, page);
    }
    // A constant of 0.5, a main line of amplitude 1 at 440 Hz and its second harmonic of 0.3 at
    // 880 Hz: enough to test the DC read-out, the main peak and the order by height.
    static double Canonique(double t)
    {
        return 0.5 + std::sin(2 * pi * 440 * t) + 0.3 * std::sin(2 * pi * 880 * t);
    }

    // Builds as the window does on a rebuild.
    void Construit(TspectresFFT& s, const QString& defaut = {})
    {
        // GenereSpectres runs after a successful preparation; the assertion leaves this helper
        // when it fails.
        ASSERT_TRUE(s.PrepareSpectres(defaut));
        s.GenereSpectres();
    }
    // True if at least one peak lies within the given distance of f, both in hertz, whatever its
    // rank or height.
    static bool PicPres(const TlistePic& l, double f, double ecart)
    {
        return std::any_of(l.picsF.begin(), l.picsF.end(),
                           [&](double x) { return std::abs(x - f) <= ecart; });
    }

    bool gardeOptimise = false;
    double gardePrecision = 0.05;
    bool gardeSurPeriode = false;
    bool gardePeriodique = true;
};

TEST_F(SpectresFFT, LineSpectrumPeaksTableAndTimeCurves)
{
    Document(1, 4096);
    Signal("y", 1, 8000, Canonique);
    TspectresFFT s;
    s.ListeY = {"y"};
    Construit(s);

    // One bin is 8000 / 4096 = 1.953125 Hz. The 440 Hz line falls at 225.28 bins, between two of
    // them, hence the tolerance of one bin on the peaks.
    const double bin = 8000.0 / 4096;
    ASSERT_EQ(s.courbesFrequence.size(), 1u);
    const TcourbeFFT& raies = s.courbesFrequence[0];
    EXPECT_EQ(raies.nbre, 2048);
    EXPECT_FALSE(raies.ligne);
    EXPECT_EQ(raies.motif, mSpectre);
    EXPECT_EQ(raies.DebutC, 1);
    EXPECT_TRUE(raies.vecteursPropres);
    // The 2048 points are bins 0 to 2047, so the last frequency is 2047 bins, about 3998 Hz, and
    // not half the sampling rate.
    EXPECT_NEAR(s.fmax, 2047 * bin, 1e-9);
    // The natural window shows the signal alone on the time graph.
    ASSERT_EQ(s.courbesTemps.size(), 1u);
    EXPECT_EQ(s.courbesTemps[0].nbre, 4096);

    const TlistePic& pics = s.listePic[1];
    EXPECT_EQ(pics.index, IndexGrandeur("y"));
    EXPECT_TRUE(PicPres(pics, 440, bin));
    EXPECT_TRUE(PicPres(pics, 880, bin));
    // Sorted by decreasing height for the labels: the 440 Hz line first.
    ASSERT_GE(pics.nbre(), 2);
    EXPECT_NEAR(pics.picsF[0], 440, bin);

    EXPECT_EQ(s.tableau.colonnes(), 2);
    EXPECT_EQ(s.tableau.cellule(0, 0), "f");
    EXPECT_EQ(s.tableau.cellule(1, 0), "y");
    EXPECT_EQ(s.tableau.cellule(0, 1), "kHz");
    EXPECT_EQ(s.tableau.cellule(0, 2), "DC");
    // Three rows come before the peaks: names, units and DC.
    EXPECT_EQ(s.tableau.lignes(), pics.nbre() + 3);
    // Rows in increasing frequency, in kHz.
    EXPECT_NEAR(s.tableau.cellule(0, 3).replace(',', '.').toDouble(), 0.44, 0.002);
    EXPECT_TRUE(s.texteContinu.startsWith("DC y=")) << s.texteContinu.toStdString();
}

TEST_F(SpectresFFT, DCReadOutFromOne128thOfTheMainPeak)
{
    Document(1, 16);
    Tgrandeur& y = *tabGrandeurs[IndexGrandeur("y")];
    // The threshold is strict: a constant equal to 1/128 of the peak is not shown. With a peak of
    // 64 the limit is 64 / 128 = 0.5, and the next double above 0.5 is the first value that gives
    // a text.
    EXPECT_EQ(TexteContinu(y, 1.0 / 128, 1), "");
    EXPECT_EQ(TexteContinu(y, 0.5, 64), "");
    const QString texte = TexteContinu(y, std::nextafter(0.5, 1.0), 64);
    EXPECT_TRUE(texte.startsWith("DC y=")) << texte.toStdString();
    EXPECT_TRUE(texte.endsWith("V")) << texte.toStdString();
}

TEST_F(SpectresFFT, ListOfQuantitiesKeepsVariablesAndFallsBack)
{
    Document(1, 64, {"y", "z"});
    Donnee("k", "", Constante);
    MajListesGrandeurs();
    TspectresFFT s;
    // Three of the four names must go: w does not exist, t is the sort variable and k is a
    // constant. The default passed in is not added as long as one valid name remains.
    s.ListeY = {"w", "t", "k", "z"};
    s.VerifieListeY("y");
    EXPECT_EQ(s.ListeY, QStringList{"z"});

    s.ListeY.clear();
    s.VerifieListeY("y");
    EXPECT_EQ(s.ListeY, QStringList{"y"});
    s.ListeY.clear();
    // A constant is no valid default, so the choice falls on the second variable, y, the first one
    // being t.
    s.VerifieListeY("k");
    EXPECT_EQ(s.ListeY, QStringList{"y"}); // the second variable
}

TEST_F(SpectresFFT, FewerThanTwoVariablesIsAnError)
{
    Donnee("t", "s");
    Pages(1, 64);
    MajListesGrandeurs();
    TutilisateurFactice utilisateur;
    TspectresFFT s;
    s.ListeY = {"t"};
    // A leftover curve shows that a failed preparation also empties the curves, so that nothing of
    // an earlier build stays on display.
    s.courbesFrequence.emplace_back();
    EXPECT_FALSE(s.PrepareSpectres({}));
    ASSERT_EQ(utilisateur.erreurs.size(), 1u);
    EXPECT_EQ(utilisateur.erreurs[0].texte, "At least two variables are needed");
    EXPECT_TRUE(s.courbesFrequence.empty());
}

TEST_F(SpectresFFT, SuperposedPagesOnSeparateWorlds)
{
    Document(3, 1024, {"y", "z"});
    for (int p = 1; p <= 3; ++p) {
        Signal("y", p, 8000, Canonique);
        // The frequency depends on the page, 250, 500 and 750 Hz, so a peak of z tells which page
        // it was taken from.
        Signal("z", p, 8000, [p](double t) { return std::sin(2 * pi * 250 * p * t); });
    }
    pageCourante = 2;
    TspectresFFT s;
    s.ListeY = {"y"};
    s.superposePage = true;
    s.separeCourbes = true;
    s.CouleurPage = [](int p) { return static_cast<TColor>(100 + p); };
    Construit(s);
    ASSERT_EQ(s.courbesFrequence.size(), 3u);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(s.courbesFrequence[j].monde, j + 1);
        EXPECT_EQ(s.courbesFrequence[j].page, j + 1);
        EXPECT_EQ(s.courbesFrequence[j].couleur, 101 + j);
        EXPECT_EQ(s.courbesFrequence[j].decalage, 2 * j);
    }
    // CourbeCourante is an index from 0 while pages and worlds count from 1: page 2 is curve 1.
    EXPECT_EQ(s.CourbeCourante, 1);
    EXPECT_EQ(s.nbreMondes, 3);

    // The second quantity of the list fills the second column pair; page 3 current.
    pageCourante = 3;
    s.ListeY = {"y", "z"};
    s.separeCourbes = false;
    Construit(s);
    // Two quantities on three pages give six curves, while the table keeps one pair of columns per
    // quantity, for the current page.
    EXPECT_EQ(s.courbesFrequence.size(), 6u);
    EXPECT_EQ(s.tableau.colonnes(), 4);
    EXPECT_EQ(s.tableau.cellule(2, 0), "f");
    EXPECT_EQ(s.tableau.cellule(3, 0), "z");
    EXPECT_EQ(s.tableau.cellule(2, 2), "DC");
    // Page 3 has z at 750 Hz, or 0.75 kHz. With bins of 8000 / 1024 = 7.8125 Hz that is exactly
    // bin 96, which allows a tolerance of 1e-9.
    EXPECT_NEAR(s.tableau.cellule(2, 3).replace(',', '.').toDouble(), 0.75, 1e-9);
    EXPECT_TRUE(PicPres(s.listePic[2], 750, 1e-9));
    EXPECT_EQ(s.listePic[2].index, IndexGrandeur("z"));
    EXPECT_EQ(s.CourbeCourante, 5);
}

TEST_F(SpectresFFT, SeparateCurvesBeyondTheLastWorldShareIt)
{
    Document(12, 64);
    for (int p = 1; p <= 12; ++p)
        Signal("y", p, 8000, Canonique);
    TspectresFFT s;
    s.ListeY = {"y"};
    s.superposePage = true;
    s.separeCourbes = true;
    Construit(s);
    ASSERT_EQ(s.courbesFrequence.size(), 12u);
    // Curves take worlds 1, 2, 3 and so on until the last one: index 8 is still on world 9, and
    // from index 9 on the world stays at mondesFFT, as does the count of worlds.
    EXPECT_EQ(s.courbesFrequence[8].monde, 9);
    EXPECT_EQ(s.courbesFrequence[9].monde, mondesFFT);
    EXPECT_EQ(s.courbesFrequence[11].monde, mondesFFT);
    EXPECT_EQ(s.nbreMondes, mondesFFT);
}

TEST_F(SpectresFFT, PageWithoutSpectrumAddsNothing)
{
    Document(3, 256);
    for (int p = 1; p <= 3; ++p)
        Signal("y", p, 8000, Canonique);
    // Two rows are too few for a spectrum. The page is skipped without a gap in the list, and the
    // next curve keeps its page number, 3, rather than taking its rank.
    tabPages[2]->EcritNmes(2);
    TspectresFFT s;
    s.ListeY = {"y"};
    s.superposePage = true;
    Construit(s);
    ASSERT_EQ(s.courbesFrequence.size(), 2u);
    EXPECT_EQ(s.courbesFrequence[0].page, 1);
    EXPECT_EQ(s.courbesFrequence[1].page, 3);
}

TEST_F(SpectresFFT, SpectraOfDifferentRangesStopAtTheirLastPoint)
{
    Document(2, 512);
    Signal("y", 1, 8000, Canonique);
    Signal("y", 2, 2000, Canonique);
    TspectresFFT s;
    s.ListeY = {"y"};
    s.superposePage = true;
    Construit(s);
    ASSERT_EQ(s.courbesFrequence.size(), 2u);
    // Page 1 is sampled at 8000 Hz and page 2 at 2000 Hz, so the common maximum lies far beyond
    // the last frequency of page 2. Extending to it must stop at the last valid index of each
    // curve, or drawing would read past its points.
    s.EtendJusquaFmax();
    for (const TcourbeFFT& c : s.courbesFrequence)
        EXPECT_EQ(c.finC, c.nbre - 1);
}

TEST_F(SpectresFFT, PlaybackNeedsRowsAndAnAudibleRate)
{
    struct Cas {
        int intervalles;
        double fe;
        bool permis;
        const char* conseil;
    };
    // The number of intervals must exceed 2048, hence the neighbouring cases 2048 and 2049. The
    // other two have enough points and fail on the rate alone.
    const Cas cas[] = {{2048, 44100, false, "Unavailable: too few points"},
                       {2049, 44100, true, "Play"},
                       {3000, 1000, false, "Unavailable: sampling frequency below 2 kHz"},
                       {3000, 200000, false, "Unavailable: sampling frequency above 100 kHz"}};
    Document(1, 4000);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.intervalles);
        Signal("y", 1, c.fe, [](double t) { return t; });
        // Starting at row 10 instead of 0 shows that the length is the difference between the
        // bounds, not the end index.
        tabPages[1]->debutFFT = 10;
        tabPages[1]->finFFT = 10 + c.intervalles;
        const TdisponibiliteSon d = DisponibiliteSon(*tabPages[1]);
        EXPECT_EQ(d.permis, c.permis);
        EXPECT_EQ(d.conseil, c.conseil);
    }
}

TEST_F(SpectresFFT, FrequencyNamedAfterTheSortVariable)
{
    // The wavelength symbol gives the wavenumber symbol, and a sort variable already called f
    // gives t, which avoids two quantities with the same name. Another name, such as x, leaves f.
    const std::pair<const char*, const char*> cas[] = {{"\u03BB", "\u03C3"}, {"f", "t"}, {"x", "f"}};
    for (const auto& [tri, frequence] : cas) {
        SCOPED_TRACE(tri);
        RazDocument();
        // The frequency quantity is set back by hand, so that a name given in one case cannot
        // decide the next.
        tabGrandeurs[cFrequence]->nom = "f";
        Donnee(tri);
        Donnee("y");
        NommeFrequence();
        EXPECT_EQ(tabGrandeurs[cFrequence]->nom, QString(frequence));
    }
    tabGrandeurs[cFrequence]->nom = "f";
}

TEST_F(SpectresFFT, AutomaticFrequencyScaleToTheNextPowerOfTwo)
{
    // Lines on bins 10, 20 .. 300 of a 2048-point transform, nothing above.
    Document(1, 2048);
    // With 2048 rows at 2048 Hz a bin is 1 Hz wide, so k is both the frequency and the bin number.
    Signal("y", 1, 2048, [](double t) {
        double v = 0;
        for (int k = 10; k <= 300; k += 10)
            v += std::cos(2 * pi * k * t);
        return v;
    });
    optimiseFFT = true;
    TspectresFFT s;
    s.ListeY = {"y"};
    Construit(s);
    ASSERT_EQ(s.courbesFrequence.size(), 1u);
    // The highest line is at bin 300, and the next power of two is 512. Points 0 to 511 are kept,
    // so the scale ends at 511 Hz.
    EXPECT_EQ(s.courbesFrequence[0].nbre, 512);
    EXPECT_EQ(s.courbesFrequence[0].finC, 511);
    EXPECT_NEAR(s.fmax, 511, 1e-9);

    // A threshold above the main peak stops the search at the first bin, not before the array.
    precisionFFT = 2;
    // The threshold is twice the main peak, so no bin reaches it and the downward search ends at
    // bin 0: one point and a maximum of 0. The display power drops to 0, and the table unit
    // becomes Hz instead of kHz.
    Construit(s);
    ASSERT_EQ(s.courbesFrequence.size(), 1u);
    EXPECT_EQ(s.courbesFrequence[0].nbre, 1);
    EXPECT_EQ(s.fmax, 0);
    EXPECT_EQ(tabGrandeurs[cFrequence]->PuissAff, 0);
    EXPECT_EQ(s.tableau.cellule(0, 1), "Hz");

    // The automatic scale stops a bar spectrum before its closing zero.
    TcourbeFFT c;
    // The six values end in three zeros. With ligne false the end is index 2, the last non-zero
    // value; with ligne true it is index 5, the last point.
    c.nbre = 6;
    c.Y = std::make_shared<TVecteur>(TVecteur{3, 1, 2, 0, 0, 0});
    EXPECT_EQ(FinAutomatique(c), 2);
    c.ligne = true;
    EXPECT_EQ(FinAutomatique(c), 5);
}

TEST_F(SpectresFFT, ReducedOrdinateOfLinesAndOfEnvelopes)
{
    Document(1, 1024);
    Signal("y", 1, 8000, Canonique);
    TspectresFFT s;
    s.ListeY = {"y"};
    Construit(s);
    // The amplitudes are copied, not referenced: the next build replaces the curve's values, and
    // the comparison needs the old ones.
    const TVecteur amplitude = *s.courbesFrequence[0].Y;
    const double Amax = AmplitudePicPrincipal(512, amplitude);

    s.ordonneeFFTgr = oReduite;
    Construit(s);
    const TVecteur& reduite = *s.courbesFrequence[0].Y;
    // Bin 0, the constant, keeps its amplitude in the reduced ordinate. The other bins are divided
    // by the main peak; bin 225, close to 440 Hz, stands for them.
    EXPECT_DOUBLE_EQ(reduite[0], amplitude[0]);
    EXPECT_DOUBLE_EQ(reduite[225], amplitude[225] / Amax);

    s.ordonneeFFTgr = oAmplitude;
    s.enveloppeSpectre = true;
    Construit(s);
    // The envelope joins the line spectrum.
    ASSERT_EQ(s.courbesFrequence.size(), 2u);
    const TVecteur enveloppe = *s.courbesFrequence[1].Y;
    EXPECT_TRUE(s.courbesFrequence[1].enveloppe);
    EXPECT_TRUE(s.courbesFrequence[1].ligne);
    EXPECT_EQ(s.courbesFrequence[1].nbre, 8192); // 16 × 1024 points, half of them drawn
    // The tolerance is two bins of the fine spectrum, 2 × 8000 / 16384 = 0.98 Hz, half of what one
    // bin of the 1024-point spectrum would need to be split by eight.
    EXPECT_TRUE(PicPres(s.listePic[1], 440, 8000.0 / 16384 * 2));
    // A second rebuild finds the same peaks, not twice as many.
    const int pics = s.listePic[1].nbre();
    Construit(s);
    EXPECT_EQ(s.listePic[1].nbre(), pics);
    // Unlike the line spectrum, the envelope is divided by the main peak at index 0 too.
    s.ordonneeFFTgr = oReduite;
    Construit(s);
    EXPECT_DOUBLE_EQ((*s.courbesFrequence[1].Y)[0], enveloppe[0] / Amax);
}

// Zero-padded pages of 1000 and 700 rows, their spectra computed apart from the rebuild as the
// window's worker computes them: the fine spectrum of each page is scaled by its own padding
// (1024/1000 and 1024/700). A sine of amplitude 2 at 488.28125 Hz, a bin of the fine spectrum of
// 16384 points at 8 kHz, peaks there at 2/n |DFT|: 1.99884430653307 and 1.99611474174905.
TEST_F(SpectresFFT, EnvelopesOfSpectraComputedApartKeepTheirOwnPadding)
{
    Document(2, 1000);
    tabPages[2]->EcritNmes(700);
    for (int p = 1; p <= 2; ++p)
        Signal("y", p, 8000, [](double t) { return 2 * std::sin(2 * pi * 488.28125 * t); });
    // The fixture does not save this global, so the test keeps the old value and puts it back
    // after the build.
    const bool gardeZeros = avecZeroPadding;
    avecZeroPadding = true;
    pageCourante = 1;
    TspectresFFT s;
    s.ListeY = {"y"};
    s.superposePage = true;
    s.enveloppeSpectre = true;
    ASSERT_TRUE(s.PrepareSpectres(QString()));
    // The calculation follows the steps of a worker: prepared from s, run apart with a stop flag
    // that stays false, then handed back by moving its ownership. GenereSpectres comes last, so
    // that it finds the installed results.
    std::unique_ptr<TcalculSpectres> calcul = s.PrepareCalcul(0);
    ASSERT_NE(calcul, nullptr);
    const std::atomic<bool> arret{false};
    calcul->Calcule(arret);
    ASSERT_TRUE(s.InstalleCalcul(std::move(calcul)));
    s.GenereSpectres();
    avecZeroPadding = gardeZeros;
    const double attendus[] = {1.99884430653307, 1.99611474174905};
    // Counts the envelopes checked. Without it the loop would pass if no curve were an envelope.
    int vues = 0;
    for (const TcourbeFFT& c : s.courbesFrequence) {
        if (!c.enveloppe)
            continue;
        SCOPED_TRACE(c.page);
        const TVecteur& a = *c.Y;
        // The maximum is searched in the first nbre points, the part of the vector that belongs to
        // the curve.
        const auto pic = std::max_element(a.begin(), a.begin() + c.nbre) - a.begin();
        // Exact equality is possible: the frequency is 1000 × 8000 / 16384 = 488.28125, which a
        // double holds without rounding.
        EXPECT_EQ((*c.X)[pic], 488.28125);
        EXPECT_NEAR(a[pic], attendus[c.page - 1], 1e-9);
        ++vues;
    }
    EXPECT_EQ(vues, 2);
}

TEST_F(SpectresFFT, MoreThan128PeaksKeepTheHighest)
{
    // 200 lines on bins 8, 16 .. 1600 of decreasing heights.
    Document(1, 4096);
    Signal("y", 1, 4096, [](double t) {
        // Heights fall from 0.9975 for k = 1 to 0.5 for k = 200, so the strongest lines are also
        // the lowest in frequency.
        double v = 0;
        for (int k = 1; k <= 200; ++k)
            v += (1 - k / 400.0) * std::cos(2 * pi * 8 * k * t);
        return v;
    });
    fftPeriodique = false;
    TspectresFFT s;
    s.ListeY = {"y"};
    Construit(s);
    const TlistePic& pics = s.listePic[1];
    ASSERT_EQ(pics.nbre(), 128);
    // The 128 highest lines are k = 1 to 128, so the highest frequency kept is 8 × 128 = 1024 Hz
    // although the signal goes up to 1600 Hz.
    EXPECT_NEAR(*std::max_element(pics.picsF.begin(), pics.picsF.end()), 1024, 1e-6);
    EXPECT_EQ(s.tableau.lignes(), 131);
    // The table in increasing frequency.
    const double premiere = s.tableau.cellule(0, 3).replace(',', '.').toDouble();
    // Row 130 is the last of the 131: three heading rows, then 128 peaks.
    const double derniere = s.tableau.cellule(0, 130).replace(',', '.').toDouble();
    EXPECT_LT(premiere, derniere);
}

TEST_F(SpectresFFT, WholePeriodsWithTheNaturalWindowTakeEveryBin)
{
    Document(1, 4096);
    Signal("y", 1, 8000, Canonique);
    fftPeriodique = false;
    analyseSurPeriode = true;
    TspectresFFT s;
    s.ListeY = {"y"};
    // With window type 1 the peaks are still searched, and the two lines of the signal give two
    // peaks.
    typeFenetreFFT = 1;
    Construit(s);
    EXPECT_EQ(s.listePic[1].nbre(), 2);
    // The windowed signal joins the signal on the time graph.
    EXPECT_EQ(s.courbesTemps.size(), 2u);

    // Type 0 is the natural window. On whole periods the bins are taken as they are instead of
    // being searched for peaks, hence more than two entries for the same signal.
    typeFenetreFFT = 0;
    Construit(s);
    EXPECT_GT(s.listePic[1].nbre(), 2);
}

TEST_F(SpectresFFT, SonogramOverTheWholePage)
{
    Document(1, 8000);
    // The phase grows as 500t + 1000t², so the instantaneous frequency is 500 + 2000t and sweeps
    // from 500 to 2500 Hz during the second recorded.
    Signal("y", 1, 8000, [](double t) { return std::sin(2 * pi * (500 + 1000 * t) * t); });
    // These narrower bounds must be replaced by the whole page, rows 0 to 7999, when the sonogram
    // is built.
    tabPages[1]->debutFFT = 100;
    tabPages[1]->finFFT = 2000;
    TspectresFFT s;
    s.ListeY = {"y"};
    ASSERT_TRUE(s.PrepareSpectres({}));
    ASSERT_TRUE(s.GenereSonagramme());
    EXPECT_EQ(tabPages[1]->debutFFT, 0);
    EXPECT_EQ(tabPages[1]->finFFT, 7999);
    EXPECT_EQ(s.indexSonagramme, IndexGrandeur("y"));
    ASSERT_EQ(s.courbesFrequence.size(), 1u);
    const TcourbeFFT& c = s.courbesFrequence[0];
    EXPECT_TRUE(c.sonagramme);
    EXPECT_EQ(c.nbre, 8000);
    // The Y values of a sonogram curve are its frequency scale, so index 1 holds one frequency
    // step.
    EXPECT_DOUBLE_EQ((*c.Y)[1], pasFreqSonagramme);
    EXPECT_GT(nbreTranches, 0);
    ASSERT_EQ(s.courbesTemps.size(), 1u);
    EXPECT_EQ(s.courbesTemps[0].nbre, 8000);
}

} // namespace

// A rebuild fills again the vectors of the build before it: every curve and peak list comes out
// as a first build gives them, whatever the previous build held (longer spectra, an envelope,
// another quantity).
TEST_F(SpectresFFT, ARebuildGivesWhatAFirstBuildGives)
{
    Document(2, 4096, {"y", "z"});
    // Pages of 4096 and 1000 rows make a change of page shorten or lengthen the vectors that are
    // filled again.
    tabPages[2]->EcritNmes(1000);
    for (int p = 1; p <= 2; ++p) {
        Signal("y", p, 8000, Canonique);
        Signal("z", p, 8000,
               [p](double t) { return std::cos(2 * pi * 300 * p * t) + 0.1 * std::sin(9e4 * t * t); });
    }
    struct Etape {
        int page;
        QStringList liste;
        bool enveloppe;
    };
    // The order of the steps matters, as each one inherits from the one before: a shorter page,
    // the two quantities swapped, the envelope removed, one quantity dropped, then everything back
    // again.
    const Etape etapes[] = {{1, {"y", "z"}, true}, {2, {"z", "y"}, true}, {2, {"z"}, false},
                            {1, {"y"}, false},     {1, {"y", "z"}, true}, {2, {"y"}, true}};
    TspectresFFT reprise;
    for (const Etape& e : etapes) {
        SCOPED_TRACE(testing::Message()
                     << e.page << " " << e.liste.join(',').toStdString() << " " << e.enveloppe);
        pageCourante = e.page;
        reprise.ListeY = e.liste;
        reprise.enveloppeSpectre = e.enveloppe;
        Construit(reprise);
        // A new object at each step gives the reference, while reprise lives through the whole
        // loop and carries its earlier vectors along.
        TspectresFFT premier;
        premier.ListeY = e.liste;
        premier.enveloppeSpectre = e.enveloppe;
        Construit(premier);
        ASSERT_EQ(reprise.courbesFrequence.size(), premier.courbesFrequence.size());
        for (std::size_t c = 0; c < premier.courbesFrequence.size(); ++c) {
            const TcourbeFFT& a = reprise.courbesFrequence[c];
            const TcourbeFFT& b = premier.courbesFrequence[c];
            // The values are compared without tolerance: both objects run the same calculation on
            // the same data, so a difference comes from what the earlier build left.
            EXPECT_EQ(*a.X, *b.X) << c;
            EXPECT_EQ(*a.Y, *b.Y) << c;
            EXPECT_EQ(a.nbre, b.nbre) << c;
            EXPECT_EQ(a.DebutC, b.DebutC) << c;
        }
        // Both peak lists are compared even when the step has one quantity, so peaks left in the
        // second list by an earlier step would show up.
        for (int i = 1; i <= 2; ++i) {
            EXPECT_EQ(reprise.listePic[i].picsF, premier.listePic[i].picsF) << i;
            EXPECT_EQ(reprise.listePic[i].picsH, premier.listePic[i].picsH) << i;
        }
    }
}
