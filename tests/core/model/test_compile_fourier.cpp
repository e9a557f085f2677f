#include "test_compile_recalcul_outils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <tuple>

namespace {

using std::numbers::pi;

class FourierPage : public Recalcul {
protected:
    // t over n rows of 1 ms and y = signal(t).
    template <typename F> void Signal(int n, F signal)
    {
        Donnee("t", "s");
        Donnee("y");
        Pages(1, n);
        Genere("t", [](int i) { return i * 0.001; });
        Genere("y", [&signal](int i) { return signal(i * 0.001); });
    }
    static double Maximum(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }
};

TEST_F(FourierPage, SpectrumRange)
{
    Signal(1000, [](double t) { return std::sin(2 * pi * 50 * t); });
    Memo({"z=y"});
    Tpage& page = *tabPages[1];
    AffecteNbreFFT(page);
    EXPECT_EQ(page.NbreFFT, 512);
    EXPECT_EQ(page.debutFFT, 0);
    EXPECT_EQ(page.finFFT, 999);
    EXPECT_DOUBLE_EQ(tabGrandeurs[cFrequence]->valeurPropre[10], 10.0);

    page.debutFFT = 10;
    page.finFFT = 14;
    GenereSpectreFourierP(page, static_cast<TcodeGrandeur>(IndexGrandeur("y")));
    EXPECT_EQ(page.debutFFT, 0);
    EXPECT_EQ(page.finFFT, 999);
    EXPECT_NEAR(Maximum(std::vector<double>(page.FFTampl[IndexGrandeur("y")].begin(),
                                            page.FFTampl[IndexGrandeur("y")].begin() + 512)),
                1, 0.05);
}

// The transform resamples its signal in a column of its own: the sort variable's smoothed slot,
// which the graphs draw from, keeps sharing the measured times, whatever computed a spectrum.
TEST_F(FourierPage, TheTransformResamplesInAColumnOfItsOwn)
{
    Signal(1000, [](double t) { return std::sin(2 * pi * 50 * t); });
    const std::pair<const char*, std::function<void(Tpage&)>> calculs[] = {
        {"spectrum", [](Tpage& page) { GenereSpectreFourierP(page, IndexGrandeur("y")); }},
        {"filter", [](Tpage&) { Memo({"g=FILTRE(y,1)"}); }},
    };
    for (const auto& [nom, calcul] : calculs) {
        SCOPED_TRACE(nom);
        Tpage& page = *tabPages[1];
        page.TempsFourier.clear();
        calcul(page);
        for (int k = 0; k < NbreGrandeurs; ++k)
            EXPECT_TRUE(page.ValeurLisse[static_cast<std::size_t>(k)].empty()) << k;
        EXPECT_EQ(page.colonneLisse(IndexGrandeur("t"))[999], 0.999);
        // The times of the record's 1000 rows of 1 ms, then the start of its next period.
        ASSERT_EQ(page.NbreFFT, 1000);
        ASSERT_GE(page.TempsFourier.size(), 1001u);
        EXPECT_DOUBLE_EQ(page.TempsFourier[0], 0);
        EXPECT_EQ(page.TempsFourier[500], 0.5);
        EXPECT_EQ(page.TempsFourier[999], 0.999);
        EXPECT_NEAR(page.TempsFourier[1000], 1.0, 1e-12);
    }
}

TEST_F(FourierPage, FiltersScaleTheSignal)
{
    struct Cas {
        const char* transfert;
        double gain;
    };
    const Cas cas[] = {{"1", 1}, {"2", 2}, {"0", 0}};
    Signal(512, [](double t) { return std::sin(2 * pi * 31.25 * t); });
    typeFenetreFFT = 1;
    tabPages[1]->debutFFT = 3;
    tabPages[1]->finFFT = 100;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.transfert);
        Memo({QString("g=FILTRE(y,%1)").arg(c.transfert)});
        for (int i = 0; i < 512; i += 17)
            EXPECT_NEAR(Valeur("g", i), c.gain * Valeur("y", i), 1e-9) << i;
        EXPECT_EQ(typeFenetreFFT, 1);
        EXPECT_EQ(tabPages[1]->debutFFT, 3);
        EXPECT_EQ(tabPages[1]->finFFT, 100);
    }
}

TEST_F(FourierPage, RecalculationOfTheFourierColumns)
{
    Signal(256, [](double t) { return std::sin(2 * pi * 125 * t); });
    Memo({"g=FILTRE(y,2)", "k=g+1", "m=y+1"});
    Genere("y", [](int i) { return std::cos(2 * pi * 125 * i * 0.001); });
    Genere("m", [](int) { return 0.0; });
    RecalculFourier();
    EXPECT_NEAR(Valeur("g", 2), 2 * Valeur("y", 2), 1e-9);
    EXPECT_NEAR(Valeur("k", 2), 2 * Valeur("y", 2) + 1, 1e-9);
    EXPECT_EQ(Valeur("m", 2), 0);
    EXPECT_FALSE(tabPages[1]->ModifiedP);
}

TEST_F(FourierPage, LowPassFilter)
{
    // A line of the spectrum, 4 bins up, goes through 1/(1+jf/10) with its gain and its phase.
    const double f1 = 1000.0 / 1024 * 4;
    const std::complex<double> H = 1.0 / (1.0 + std::complex<double>(0, f1 / 10));
    const QStringList memos[] = {{"g=FILTRE(y,1/(1+j*f/10))"}, {"H=FILTRE(1/(1+j*f/10))", "g=FILTRE(y,H)"}};
    Signal(1024, [f1](double t) { return std::sin(2 * pi * f1 * t); });
    for (const QStringList& memo : memos) {
        SCOPED_TRACE(memo.join(", ").toStdString());
        Memo(memo);
        for (int i = 0; i < 1024; i += 41)
            EXPECT_NEAR(Valeur("g", i), std::abs(H) * std::sin(2 * pi * f1 * i * 0.001 + std::arg(H)), 1e-9)
                << i;
    }
}

// The same line through a cut-off typed as a page constant and through the step of the times, each
// changed after the column was computed: the column follows the transfer function it now has.
TEST_F(FourierPage, LowPassFilterFollowsItsCutOffAndItsFrequencies)
{
    const double f1 = 1000.0 / 1024 * 4;
    Signal(1024, [f1](double t) { return std::sin(2 * pi * f1 * t); });
    const TcodeGrandeur fc = Donnee("fc", "Hz", Constante)->indexG;
    tabPages[1]->ValeurConst[fc] = 10;
    Memo({"g=FILTRE(y,1/(1+j*f/fc))"});
    struct Cas {
        double coupure, pas;
    };
    for (const Cas c : {Cas{10, 0.001}, Cas{40, 0.001}, Cas{40, 0.002}, Cas{10, 0.001}}) {
        SCOPED_TRACE(testing::Message() << "cut-off " << c.coupure << " Hz, rows " << c.pas << " s apart");
        tabPages[1]->ValeurConst[fc] = c.coupure;
        Genere("t", [&c](int i) { return i * c.pas; });
        RecalculP(*tabPages[1]);
        const double f = f1 * 0.001 / c.pas;
        const std::complex<double> H = 1.0 / (1.0 + std::complex<double>(0, f / c.coupure));
        for (int i = 0; i < 1024; i += 41)
            ASSERT_NEAR(Valeur("g", i), std::abs(H) * std::sin(2 * pi * f1 * i * 0.001 + std::arg(H)), 1e-9)
                << i;
    }
}

// The record of the spectrum tests on n rows 10 ms apart: u = 0.5 + 2 cos(2π·5t) + 0.3 sin(2π·13t)
// + 0.1 t, a record of no whole number of periods.
class FourierEnregistrement : public FourierPage {
protected:
    static void Enregistrement(int n)
    {
        Donnee("t", "s");
        Donnee("u", "V");
        Pages(1, 0);
        tabPages[1]->EcritNmes(n);
        Genere("t", [](int i) { return i * 0.01; });
        Genere("u", [](int i) {
            const double t = i * 0.01;
            return 0.5 + 2 * std::cos(2 * pi * 5 * t) + 0.3 * std::sin(2 * pi * 13 * t) + 0.1 * t;
        });
    }
    static void Nouveau()
    {
        RazDocument();
        InitialisationCompile();
    }
    void TearDown() override
    {
        avecZeroPadding = false;
        FourierPage::TearDown();
    }
};

// A transfer function of 1 gives the column back, to 1e-9 of its largest value, on any count of
// rows, the transform completing the record with zeros or interpolating it.
TEST_F(FourierEnregistrement, TheIdentityFilterGivesTheColumnBackAtEveryLength)
{
    for (const int n : {255, 256, 300, 600, 1000, 1023, 1025, 4097}) {
        for (const bool zeros : {false, true}) {
            SCOPED_TRACE(testing::Message() << n << (zeros ? " rows, zero padding" : " rows, interpolation"));
            Nouveau();
            avecZeroPadding = zeros;
            Enregistrement(n);
            Memo({"g=FILTRE(u,1)", "h=FILTRE(u,1+0*f)", "dg=g-u"});
            const std::vector<double> u = Colonne("u");
            const double echelle = std::max(Maximum(u), -*std::min_element(u.begin(), u.end()));
            for (int i = 0; i < n; ++i) {
                ASSERT_NEAR(Valeur("dg", i), 0, 1e-9 * echelle) << i;
                ASSERT_NEAR(Valeur("h", i), u[static_cast<std::size_t>(i)], 1e-9 * echelle) << i;
            }
        }
    }
}

// Times moved within the record, its ends kept, change how the rows are resampled and projected
// back: the identity filter still gives each record's column back, whichever record came before.
TEST_F(FourierEnregistrement, TheIdentityFilterFollowsTheTimesOfTheRows)
{
    Nouveau();
    Enregistrement(1000);
    Memo({"g=FILTRE(u,1)", "dg=g-u"});
    const std::vector<double> u = Colonne("u");
    const double echelle = std::max(Maximum(u), -*std::min_element(u.begin(), u.end()));
    for (const int ligne : {500, 501, 20}) {
        SCOPED_TRACE(testing::Message() << "time of row " << ligne << " moved");
        tabPages[1]->ValeurVar[IndexGrandeur("t")][static_cast<std::size_t>(ligne)] += 0.004;
        RecalculP(*tabPages[1]);
        for (int i = 0; i < 1000; ++i)
            ASSERT_NEAR(Valeur("dg", i), 0, 1e-9 * echelle) << i;
    }
}

// g = FILTRE(u, 1/(1+j·f/10)) at four rows of each record, against the same low-pass worked out
// with numpy: without zero padding, irfft(rfft(u)·H(k/(n × 10 ms)), n) of the rows themselves;
// completed with zeros to N = 2^k, the record's FFT times H(k/period), inverted, read at the rows.
TEST_F(FourierEnregistrement, LowPassFilterAtEveryLength)
{
    struct Cas {
        bool zeros;
        int lignes;
        std::pair<int, double> valeurs[4];
    };
    const Cas cas[] = {
        {false,
         255,
         {{0, 0.333100279508821},
          {85, 1.2807528311853549},
          {127, 0.4705240296909419},
          {254, -0.688497956038599}}},
        {false,
         256,
         {{0, 0.83190046104144277},
          {85, 1.2801981952138259},
          {128, -0.19130543666538735},
          {255, -0.072398019620090126}}},
        {false,
         300,
         {{0, 2.181056086507753},
          {100, 2.053482043167959},
          {150, -0.8066105169642722},
          {299, 1.9013740706772104}}},
        {false,
         600,
         {{0, 2.408685325177249},
          {200, 2.1534822983426674},
          {300, 2.2534268478382593},
          {599, 2.211407396454229}}},
        {false,
         1000,
         {{0, 2.7121909175974572},
          {333, -0.6122412068748179},
          {500, 2.4534269238741837},
          {999, 2.62478506666653}}},
        {false,
         1023,
         {{0, 2.902756210849338},
          {341, 2.775839826200853},
          {511, -0.5808687923746634},
          {1022, 3.1179328362339453}}},
        {false,
         1025,
         {{0, 2.577512870908651},
          {341, 2.775911881671592},
          {512, -0.6605228434569013},
          {1024, 2.7350279608654544}}},
        {false,
         4097,
         {{0, 4.188601439143232},
          {1365, 2.8356740303112224},
          {2048, 1.8244817962710416},
          {4096, 4.587922959992906}}},
        {true,
         255,
         {{0, 0.43835963457376892},
          {85, 1.280624242542677},
          {127, 0.46986262630765196},
          {254, -0.56658328168577077}}},
        {true,
         256,
         {{0, 0.83190046104144277},
          {85, 1.2801981952138259},
          {128, -0.19130543666538735},
          {255, -0.072398019620090126}}},
        {true,
         300,
         {{0, 0.59846544998283657},
          {100, 2.0526177729873609},
          {150, -0.80733039336349066},
          {299, 1.9824741191525423}}},
        {true,
         600,
         {{0, 0.59840457647030865},
          {200, 2.1530117825940343},
          {300, 2.2530454723258462},
          {599, 2.2925680642206974}}},
        {true,
         1000,
         {{0, 0.60254343764305973},
          {333, -0.61221237169014353},
          {500, 2.4534070792042191},
          {999, 2.703064357080645}}},
        {true,
         1023,
         {{0, 1.7127768736315698},
          {341, 2.7761665766917671},
          {511, -0.58082767924573964},
          {1022, 3.2398520157223278}}},
        {true,
         1025,
         {{0, 0.59832760697172294},
          {341, 2.7760219813805298},
          {512, -0.66051220926761189},
          {1024, 2.8162498733111718}}},
        {true,
         4097,
         {{0, 0.59832767529748265},
          {1365, 2.835768271612193},
          {2048, 1.8244459356852567},
          {4096, 4.6691448340939932}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message()
                     << c.lignes << (c.zeros ? " rows, zero padding" : " rows, interpolation"));
        Nouveau();
        avecZeroPadding = c.zeros;
        Enregistrement(c.lignes);
        Memo({"g=FILTRE(u,1/(1+j*f/10))", "H=FILTRE(1/(1+j*f/10))", "k=FILTRE(u,H)"});
        for (const auto& [ligne, valeur] : c.valeurs)
            EXPECT_NEAR(Valeur("g", ligne), valeur, 1e-11) << ligne;
        // A filter definition reads the frequencies the filter's spectrum has.
        for (int i = 0; i < c.lignes; ++i)
            ASSERT_NEAR(Valeur("k", i), Valeur("g", i), 1e-12) << i;
    }
}

// A recording of 10^6 rows at 100 kHz, x = sin(2π·440t) + 0.2 sin(2π·5000t): the low-pass
// w = filter(x, 1/(1+j·f/1000)) at five rows against numpy and scipy (as above), and the identity
// on every row.
TEST_F(FourierPage, FilterOfAMillionRows)
{
    constexpr int n = 1000000;
    Donnee("t", "s");
    Donnee("x", "V");
    Pages(1, 0);
    tabPages[1]->EcritNmes(n);
    Genere("t", [](int i) { return i * 1e-5; });
    Genere("x", [](int i) {
        const double t = i * 1e-5;
        return std::sin(2 * pi * 440 * t) + 0.2 * std::sin(2 * pi * 5000 * t);
    });
    Memo({"w=filter(x,1/(1+j*f/1000))", "g=filter(x,1)"});
    const std::pair<int, double> valeurs[] = {{0, -0.40709424623390117},
                                              {1, -0.37953496053444025},
                                              {250000, -0.40709424623553564},
                                              {500000, -0.4070942462350331},
                                              {999999, -0.4306069197395305}};
    for (const auto& [ligne, valeur] : valeurs)
        EXPECT_NEAR(Valeur("w", ligne), valeur, 1e-11) << ligne;
    const TVecteur& x = tabPages[1]->ValeurVar[IndexGrandeur("x")];
    const TVecteur& g = tabPages[1]->ValeurVar[IndexGrandeur("g")];
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR(g[static_cast<std::size_t>(i)], x[static_cast<std::size_t>(i)], 1.2e-9) << i;
}

// ENV(y,FFT) of an AM signal, 1 ms rows, y = (1 + 0.5 cos(2π·3t)) cos(2π·60t), at four rows,
// against numpy: the analytic signal of the rows (positive frequencies doubled, the Nyquist bin of
// an even count kept, DC out), its modulus plus the mean.
TEST_F(FourierPage, EnvelopeByTheSpectrumAtEveryLength)
{
    struct Cas {
        int lignes;
        std::pair<int, double> valeurs[4];
    };
    const Cas cas[] = {
        {512,
         {{0, 1.8551538724091547},
          {128, 0.62823063522205658},
          {256, 1.0546593348406794},
          {511, 1.3960379117061115}}},
        {600,
         {{0, 1.511044652942058},
          {150, 0.5244717453900462},
          {300, 1.404508497342087},
          {599, 1.2520024685273126}}},
        {1000,
         {{0, 1.4999999999999998},
          {250, 0.9999999999999994},
          {500, 0.4999999999999997},
          {999, 1.4999111761903858}}},
        {4097,
         {{0, 1.8011805214169987},
          {1024, 1.448760971316082},
          {2048, 1.3089363119128152},
          {4096, 1.4311877036462175}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.lignes);
        RazDocument();
        InitialisationCompile();
        Donnee("t", "s");
        Donnee("y", "V");
        Pages(1, 0);
        tabPages[1]->EcritNmes(c.lignes);
        Genere("t", [](int i) { return i * 0.001; });
        Genere("y", [](int i) {
            const double t = i * 0.001;
            return (1 + 0.5 * std::cos(2 * pi * 3 * t)) * std::cos(2 * pi * 60 * t);
        });
        Memo({"e=ENV(y,FFT)"});
        for (const auto& [ligne, valeur] : c.valeurs)
            EXPECT_NEAR(Valeur("e", ligne), valeur, 1e-11) << ligne;
    }
}

TEST_F(FourierPage, CorrelationAndDelayAxis)
{
    Signal(256, [](double t) { return std::sin(2 * pi * 125 * t) + 0.3; });
    Memo({"c=CORR(y,y)", "r=TCORR(y)"});
    EXPECT_DOUBLE_EQ(Valeur("c", 0), 1);
    EXPECT_LT(Valeur("c", 4), 0);
    EXPECT_DOUBLE_EQ(Valeur("r", 255), 0.255);
    EXPECT_DOUBLE_EQ(Valeur("r", 100), 0.1);
}

// The correlation of two columns is the linear one, lag by lag: CORR(x,y) = Σ xᵢ₊ₖyᵢ / √(Σx² Σy²),
// the references summed directly (numpy) over the rows; the record must not wrap onto itself.
TEST_F(FourierPage, CorrelationIsTheLinearOneAtEveryLag)
{
    Donnee("t", "s");
    Donnee("d");
    Pages(1, 3);
    Genere("t", [](int i) { return i * 0.001; });
    const double d[] = {-1, 1, 0};
    Genere("d", [&d](int i) { return d[i]; });
    Memo({"c=CORR(d,d)"});
    EXPECT_NEAR(Valeur("c", 0), 1, 1e-12);
    EXPECT_NEAR(Valeur("c", 1), -0.5, 1e-12);
    EXPECT_NEAR(Valeur("c", 2), 0, 1e-12);

    Donnee("x");
    Donnee("y");
    Pages(1, 100);
    Genere("t", [](int i) { return i * 0.001; });
    Genere("x", [](int i) { return std::sin(0.3 * i + 0.4) + 0.01 * ((37 * i) % 11); });
    Genere("y", [](int i) { return std::cos(0.2 * i) - 0.5 + 0.02 * ((13 * i) % 7); });
    Memo({"a=CORR(x,x)", "b=CORR(x,y)"});
    const struct {
        int retard;
        double auto_, croisee;
    } cas[] = {
        {0, 1, 0.084262326488110384},
        {1, 0.94459420529988747, 0.060823537470349395},
        {2, 0.81095954735082465, 0.028485336806486527},
        {5, 0.078520976700317366, -0.082836439544621304},
        {10, -0.87923984604370942, -0.17832841973481084},
        {21, 0.79288391105151634, 0.09484584834391098},
        {33, -0.59280489097391476, -0.054635664528010483},
        {50, -0.37761687389304749, -0.073842057102464359},
        {77, -0.10989044956467287, -0.065113537773275665},
        {98, -0.019859903837160849, -0.017836606580280818},
        {99, -0.0073094484658791144, -0.0082572048127890121},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.retard);
        EXPECT_NEAR(Valeur("a", c.retard), c.auto_, 1e-12);
        EXPECT_NEAR(Valeur("b", c.retard), c.croisee, 1e-12);
    }
}

// CORR of 1001 values about 10^7 (10000000.2 ± 0.1) with themselves, and with a noise about 0,
// at lags near and far, against the sums of the exact values (Python fractions): a few units of
// the last digit at every lag, however small the overlap of the record with itself.
TEST_F(FourierPage, CorrelationOfLargeValuesAtEveryLag)
{
    const auto bruit = [](std::uint32_t i) {
        std::uint32_t x = i * 2654435761u ^ 0x9e3779b9u;
        x ^= x >> 13;
        x *= 0x5bd1e995u;
        x ^= x >> 15;
        return (x & 0xffffff) / double(1 << 23) - 1;
    };
    Donnee("t", "s");
    Donnee("x");
    Donnee("y");
    Pages(1, 1001);
    Genere("t", [](int i) { return i * 0.001; });
    Genere("x", [&bruit](int i) { return 10000000.2 + 0.1 * bruit(static_cast<std::uint32_t>(i)); });
    Genere("y", [&bruit](int i) { return bruit(static_cast<std::uint32_t>(i + 7)); });
    Memo({"c=CORR(x,x)", "d=CORR(x,y)"});
    const struct {
        int retard;
        double auto_, croisee;
    } cas[] = {
        {1, 0.99900099900943429, -0.017815847200218178},
        {2, 0.99800199800920886, -0.0171111719568947},
        {500, 0.5004995005083811, -0.018623577963091463},
        {990, 0.010989011023244458, 0.0038505301884577867},
        {999, 0.001998001990791145, 0.00089471922339700726},
        {1000, 0.0009990009905656331, 0.0005621318759309158},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.retard);
        EXPECT_NEAR(Valeur("c", c.retard), c.auto_, 1e-15 * c.auto_);
        EXPECT_NEAR(Valeur("d", c.retard), c.croisee, 1e-14 * std::fabs(c.croisee));
    }
}

// The lag-1 autocorrelation of the 1001 values 10000000.2, 10000000.1, 10000000.3, ... (certified
// r1 = −0.999, mean 10000000.2, standard deviation 0.1): the column less its mean, correlated with
// itself, at lag 1. The mean right to its last digit leaves the column centred, and r1 at least
// as close to the certified value as numpy's two-pass sum of the same doubles (−0.9989999999813738,
// 10.7 digits); a mean 1e-7 off made it −0.998999999011 (9.0 digits).
TEST_F(FourierPage, LagOneAutocorrelationOfLargeValues)
{
    Donnee("t", "s");
    Donnee("y");
    Pages(1, 1001);
    Genere("t", [](int i) { return i * 0.001; });
    Genere("y", [](int i) { return i == 0 ? 10000000.2 : (i % 2 == 1 ? 10000000.1 : 10000000.3); });
    Memo({"m=MEAN(y)", "s=STDEV(y)", "d=y-m", "r=CORR(d,d)"});
    EXPECT_EQ(ValeurPage("m"), 10000000.2);
    EXPECT_NEAR(ValeurPage("s"), 0.10000000055879354, 1e-15);
    EXPECT_NEAR(Valeur("r", 1), -0.999, 1.9e-11);
}

TEST_F(FourierPage, Envelopes)
{
    Signal(1000, [](double t) { return (1 + t) * std::sin(2 * pi * 20 * t); });
    Memo({"e=ENV(y)", "b=ENV(y,MIN)", "n=ENV(y, y=0)", "c=ENV(y, y)"});
    EXPECT_NEAR(Valeur("e", 500), 1.5, 0.01);
    EXPECT_NEAR(Valeur("b", 500), -1.5, 0.01);

    // Too few points for the spline through them (three or four maxima, or four crossings of the
    // expression): the envelope is the signal itself, not a column without any value.
    for (const double f : {3.0, 4.2}) {
        SCOPED_TRACE(f);
        Genere("y", [f](int i) { return std::sin(2 * pi * f * i * 0.001); });
        RecalculGeneral();
        EXPECT_EQ(Colonne("e"), Colonne("y"));
        EXPECT_EQ(Colonne("b"), Colonne("y"));
    }
    Genere("y", [](int i) { return std::sin(2 * pi * 2.1 * i * 0.001 + 0.1); });
    RecalculGeneral();
    EXPECT_EQ(Colonne("c"), Colonne("y"));
}

TEST_F(FourierPage, EnvelopeByTheSpectrumFollowsTheAnalyticSignalForAnyCarrier)
{
    // An AM signal, 1024 rows at 1 kHz, on carriers from 1/64 to 1/3 of the sampling rate; the
    // envelope of the analytic signal (scipy.signal.hilbert) at rows away from the ends.
    struct Cas {
        double porteuse;
        std::array<double, 7> enveloppe;
    };
    const int lignes[7] = {128, 256, 384, 512, 640, 768, 896};
    const Cas cas[] = {
        {1000.0 / 64, {1.3384, 0.5055, 1.4091, 0.8879, 0.7582, 1.4693, 0.5321}},
        {100, {1.3305, 0.5059, 1.4093, 0.8879, 0.7605, 1.4725, 0.5310}},
        {250, {1.3335, 0.5034, 1.4083, 0.8879, 0.7590, 1.4713, 0.5369}},
        {1000.0 / 3, {1.3352, 0.5041, 1.4074, 0.8879, 0.7587, 1.4733, 0.5353}},
    };
    Signal(1024, [](double) { return 0.0; });
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.porteuse);
        Genere("y", [&c](int i) {
            const double t = i * 0.001;
            return (1 + 0.5 * std::sin(2 * pi * 3 * t)) * std::sin(2 * pi * c.porteuse * t);
        });
        Memo({"e=ENV(y,FFT)"});
        for (int k = 0; k < 7; ++k)
            EXPECT_NEAR(Valeur("e", lignes[k]), c.enveloppe[k], 0.05 * c.enveloppe[k]) << lignes[k];
    }
}

TEST_F(FourierPage, EnvelopeThroughCrossingsSkipsFlatRuns)
{
    // Rows 549..551 of the expression are exactly 0: two neighbouring zeros give no crossing time.
    Signal(1000, [](double t) { return std::sin(2 * pi * 5 * t); });
    Memo({"n=ENV(y, IF(ABS(t-0.55)<0.0015,0,y))"});
    for (int i = 300; i <= 650; ++i)
        ASSERT_TRUE(std::isfinite(Valeur("n", i))) << i;
}

TEST_F(FourierPage, HarmonicsKeepTheirBand)
{
    Signal(1024, [](double t) { return std::sin(2 * pi * 1000.0 / 1024 * 16 * t) > 0 ? 1.0 : -1.0; });
    Memo({"h=HARM(y,1,1)", "h3=HARM(y,1,3)"});
    EXPECT_NEAR(Maximum(Colonne("h")), 4 / pi, 0.05);
    EXPECT_GT(Maximum(Colonne("h3")), 1.05);
    EXPECT_EQ(tabPages[1]->iRaie1[IndexGrandeur("h")], 16);
}

// The amplitudes are kept for half the longest transform the page holds: the sums over the
// spectrum and the fundamental of the harmonics read what the transform wrote, and so they do
// once the page has grown after its spectrum.
TEST_F(FourierPage, AmplitudesAreReadAsTheTransformWroteThemBeforeAndAfterThePageGrows)
{
    const double f0 = 1000.0 / 1024 * 16;
    auto carre = [f0](double t) { return std::sin(2 * pi * f0 * t) > 0 ? 1.0 : -1.0; };
    Signal(1024, carre);
    const int y = IndexGrandeur("y");
    for (const int lignes : {1024, 3000}) {
        SCOPED_TRACE(lignes);
        Tpage& page = *tabPages[1];
        if (lignes != page.nmes()) {
            page.EcritNmes(lignes);
            Genere("t", [](int i) { return i * 0.001; });
            Genere("y", [&carre](int i) { return carre(i * 0.001); });
            page.finFFT = lignes - 1;
        }
        Memo({"h=HARM(y,1,1)", "s=SOMMEF(y)"});
        const int N = page.NbreFFT;
        ASSERT_EQ(N, lignes);
        const TVecteur& A = page.FFTampl[y];
        ASSERT_GE(A.size(), static_cast<std::size_t>(N / 2 + 1));
        double somme = 0;
        for (int k = 0; k < N / 2; ++k)
            somme += A[static_cast<std::size_t>(k)];
        EXPECT_DOUBLE_EQ(ValeurPage("s"), somme);
        EXPECT_NEAR(page.iRaie1[IndexGrandeur("h")] / page.PeriodeFFT, f0, 1 / page.PeriodeFFT);
        EXPECT_NEAR(Maximum(Colonne("h")), 4 / pi, 0.05);
    }
}

TEST_F(FourierPage, ModelValuedColumns)
{
    Donnee("t");
    Donnee("y");
    Donnee("w");
    Pages(1, 4);
    Genere("t", [](int i) { return double(i); });
    Memo({"z=2*y", "v=w+1"});
    Tpage& page = *tabPages[1];
    NbreModeles = 1;
    // A model of its own: one left by another test (a second-order equation names a derivative
    // the smoothed copies then follow) would change which columns are kept.
    tabModeles[1] = std::make_unique<Tmodele>();
    tabModeles[1]->indexX = static_cast<TcodeGrandeur>(IndexGrandeur("t"));
    tabModeles[1]->indexY = static_cast<TcodeGrandeur>(IndexGrandeur("y"));
    for (int i = 0; i < 4; ++i)
        page.ValeurTheorique[1][static_cast<std::size_t>(i)] = 10 + i;
    GenereLisseP(page, static_cast<TcodeGrandeur>(IndexGrandeur("w")));
    const std::vector<double> incertitudes = {0.1, 0.2, 0.3, 0.4};
    std::copy(incertitudes.begin(), incertitudes.end(), page.IncertVar[IndexGrandeur("z")].begin());
    RemplitVarLisse(page);
    const int y = IndexGrandeur("y");
    const int z = IndexGrandeur("z");
    EXPECT_EQ(page.colonneLisse(y)[3], 13);
    // The quantities computed from the model wait until a graph asks for them.
    EXPECT_TRUE(page.ValeurLisse[static_cast<std::size_t>(z)].empty());
    EXPECT_TRUE(page.LissesDues.test(static_cast<std::size_t>(z)));
    CalculeLissesDues(page);
    EXPECT_TRUE(page.LissesDues.none());
    EXPECT_EQ(page.colonneLisse(z)[3], 26);
    EXPECT_TRUE(std::isnan(Colonne("z")[3]));
    EXPECT_TRUE(std::equal(incertitudes.begin(), incertitudes.end(), page.IncertVar[z].begin()));
    EXPECT_TRUE(page.ValeurLisse[IndexGrandeur("w")].empty());
    EXPECT_TRUE(page.ValeurLisse[IndexGrandeur("v")].empty());

    // A smoothed copy made afresh spans the page's room: the model's values, NaN past them.
    page.LibereLisseP(y);
    page.ValeurTheorique[1].resize(3);
    RemplitVarLisse(page);
    const TVecteur& lisse = page.ValeurLisse[static_cast<std::size_t>(y)];
    ASSERT_EQ(lisse.size(), static_cast<std::size_t>(page.NmesMax) + 1);
    for (std::size_t r = 0; r < lisse.size(); ++r) {
        SCOPED_TRACE(r);
        if (r < 3)
            EXPECT_EQ(lisse[r], 10.0 + static_cast<double>(r));
        else
            EXPECT_TRUE(std::isnan(lisse[r]));
    }
    NbreModeles = 0;
}

} // namespace

// A filtered column recalculated after any change of what it reads holds the very bytes of a
// document computed from scratch on the changed values: the column, its spectrum and the spectrum
// of its signal.
class FiltreSuivi : public FourierPage {
protected:
    struct Etat {
        std::vector<double> g, spectreG, spectreY;
    };
    static Etat Lit()
    {
        const Tpage& page = *tabPages[1];
        const auto n = static_cast<std::size_t>(page.NbreFFT);
        const auto spectre = [&](const char* nom) {
            const TVecteur& re = page.FFTreel[IndexGrandeur(nom)];
            return std::vector<double>(re.begin(),
                                       re.begin() + static_cast<std::ptrdiff_t>(std::min(n, re.size())));
        };
        return {Colonne("g"), spectre("g"), spectre("y")};
    }
    static void ExpectMemesOctets(const Etat& a, const Etat& b)
    {
        for (const auto& [x, y, nom] :
             {std::tuple{&a.g, &b.g, "g"}, std::tuple{&a.spectreG, &b.spectreG, "g spectrum"},
              std::tuple{&a.spectreY, &b.spectreY, "y spectrum"}}) {
            ASSERT_EQ(x->size(), y->size()) << nom;
            if (!x->empty()) {
                EXPECT_EQ(std::memcmp(x->data(), y->data(), x->size() * sizeof(double)), 0) << nom;
            }
        }
    }
    // ligneTemps: a row whose time comes a third of a step later.
    void Document(double frequence, double coupure, int ligneChangee, int ligneTemps = -1)
    {
        RazDocument();
        InitialisationCompile();
        Signal(1000,
               [=](double t) { return std::sin(2 * pi * frequence * t) + 0.3 * std::sin(2 * pi * 200 * t); });
        if (ligneChangee >= 0)
            tabPages[1]->ValeurVar[IndexGrandeur("y")][static_cast<std::size_t>(ligneChangee)] = 5;
        if (ligneTemps >= 0)
            DecaleTemps(ligneTemps);
        // The cut-off a parameter of the page, as typed in the table.
        const TcodeGrandeur fc = Donnee("fc", "Hz", Constante)->indexG;
        tabPages[1]->ValeurConst[fc] = coupure;
        Memo({"g=FILTRE(y,1/(1+j*f/fc))"});
    }
    static void DecaleTemps(int ligne)
    {
        tabPages[1]->ValeurVar[IndexGrandeur("t")][static_cast<std::size_t>(ligne)] += 0.0003;
    }
};

TEST_F(FiltreSuivi, AFilteredColumnFollowsEveryChangeOfWhatItReads)
{
    struct Cas {
        const char* change;
        std::function<void()> applique;
        double frequence, coupure;
        int ligne;
        int ligneTemps = -1;
    };
    const Cas cas[] = {
        {"nothing", [] {}, 50, 100, -1},
        {"a value of the signal", [] { tabPages[1]->ValeurVar[IndexGrandeur("y")][321] = 5; }, 50, 100, 321},
        {"the signal",
         [] {
             Genere("y", [](int i) {
                 const double t = i * 0.001;
                 return std::sin(2 * pi * 60 * t) + 0.3 * std::sin(2 * pi * 200 * t);
             });
         },
         60, 100, -1},
        {"the parameter of the transfer function", [] { tabPages[1]->ValeurConst[IndexGrandeur("fc")] = 40; },
         50, 40, -1},
        {"the spectrum of the signal, shown over a range",
         [] {
             Tpage& page = *tabPages[1];
             page.debutFFT = 100;
             page.finFFT = 400;
             GenereSpectreFourierP(page, static_cast<TcodeGrandeur>(IndexGrandeur("y")));
             page.debutFFT = 0;
             page.finFFT = 999;
         },
         50, 100, -1},
        {"the filtered column itself", [] { tabPages[1]->ValeurVar[IndexGrandeur("g")][10] = 0; }, 50, 100,
         -1},
        // The rows are resampled onto the transform's times and projected back through them.
        {"a time inside the record", [] { DecaleTemps(500); }, 50, 100, -1, 500},
        {"the last time, and with it the frequency axis", [] { DecaleTemps(999); }, 50, 100, -1, 999},
        // A sort that moves no row keeps the spectra the previous values made.
        {"a time and a value, then a sort that moves no row",
         [] {
             DecaleTemps(500);
             tabPages[1]->ValeurVar[IndexGrandeur("y")][321] = 5;
             tabPages[1]->TriAfaire = true;
             EXPECT_FALSE(tabPages[1]->Tri());
         },
         50, 100, 321, 500},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.change);
        Document(c.frequence, c.coupure, c.ligne, c.ligneTemps);
        const Etat frais = Lit();
        Document(50, 100, -1);
        c.applique();
        RecalculP(*tabPages[1]);
        ExpectMemesOctets(Lit(), frais);
    }
}
