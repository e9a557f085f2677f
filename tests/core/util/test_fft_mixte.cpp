#include "util/fft_mixte.h"

#include "../acquisition/python_numpy.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// numpy.fft.fft of each file x<i>.bin (complex values, real and imaginary parts side by side in
// doubles) written to X<i>.bin.
const char* const scriptFftMixteNumpy = R"(
import sys, numpy as np
d, n = sys.argv[1], int(sys.argv[2])
for i in range(n):
    x = np.fromfile(f'{d}/x{i}.bin', dtype=np.complex128)
    np.fft.fft(x).astype(np.complex128).tofile(f'{d}/X{i}.bin')
)";

bool ecritDoublesMixte(const QString& chemin, const std::vector<double>& v)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) &&
           f.write(reinterpret_cast<const char*>(v.data()), qint64(v.size() * sizeof(double))) ==
               qint64(v.size() * sizeof(double));
}

std::vector<double> litDoublesMixte(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    std::vector<double> v(std::size_t(b.size()) / sizeof(double));
    std::memcpy(v.data(), b.constData(), v.size() * sizeof(double));
    return v;
}

} // namespace

// Lengths with prime factors from 11 up to 61 are transformed by their own butterflies, longer
// primes by the chirp-z: every road against numpy, for complex values and for real ones (an even
// real length goes through the complex transform of half of it: 2002 through 1001).
TEST(TransformeeMixte, CommeNumpySurDesLongueursDePremiersImpairs)
{
    const QString python = PythonAvecNumpy();
    if (python.isEmpty())
        GTEST_SKIP() << "no python3 with numpy";
    struct Cas {
        int N;
        bool reel;
    };
    // Primes with a butterfly and one beyond (67), twice a prime, their products, the rows left
    // by deleting one of 10^6 (3³·7·11·13·37), and a length that keeps the chirp-z (9999 =
    // 3²·11·101).
    const Cas cas[] = {{11, false},    {13, false},   {17, true},      {37, false},   {61, true},
                       {67, false},    {22, true},    {26, false},     {122, false},  {74, true},
                       {999, false},   {1001, true},  {2002, true},    {3599, false}, {107113, false},
                       {215441, true}, {9999, false}, {999999, false}, {999999, true}};
    const int n = static_cast<int>(std::size(cas));
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    std::mt19937_64 alea(149);
    std::uniform_real_distribution<double> tirage(-1, 1);
    std::vector<std::vector<double>> entrees;
    for (int i = 0; i < n; ++i) {
        std::vector<double> x(2 * static_cast<std::size_t>(cas[i].N));
        for (std::size_t k = 0; k < x.size(); ++k)
            x[k] = (cas[i].reel && k % 2 == 1) ? 0.0 : tirage(alea);
        ASSERT_TRUE(ecritDoublesMixte(dossier.filePath(QStringLiteral("x%1.bin").arg(i)), x));
        entrees.push_back(std::move(x));
    }
    QProcess script;
    script.start(python, {QStringLiteral("-c"), QString::fromLatin1(scriptFftMixteNumpy), dossier.path(),
                          QString::number(n)});
    ASSERT_TRUE(script.waitForFinished(120000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().constData();
    for (int i = 0; i < n; ++i) {
        const int N = cas[i].N;
        SCOPED_TRACE(testing::Message() << N << (cas[i].reel ? " real" : " complex"));
        const std::vector<double> attendu =
            litDoublesMixte(dossier.filePath(QStringLiteral("X%1.bin").arg(i)));
        ASSERT_EQ(attendu.size(), 2 * static_cast<std::size_t>(N));
        // What the output held before is never read: a real transform works in its upper halves.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        std::vector<double> xr(N), xi(N), re(N, nan), im(N, nan);
        for (int k = 0; k < N; ++k) {
            xr[k] = entrees[i][2 * k];
            xi[k] = entrees[i][2 * k + 1];
        }
        if (cas[i].reel)
            FFTmixteReel(N, xr.data(), re.data(), im.data(), 1);
        else
            FFTmixteComplexe(*PlanMixte(N), xr.data(), xi.data(), re.data(), im.data(), 1);
        double ecart = 0, norme = 0;
        for (int k = 0; k < N; ++k) {
            ecart = std::max(ecart, std::hypot(re[k] - attendu[2 * k], im[k] - attendu[2 * k + 1]));
            norme = std::max(norme, std::hypot(attendu[2 * k], attendu[2 * k + 1]));
        }
        EXPECT_LE(ecart, 1e-12 * norme) << "largest error " << ecart << " for " << norme;
    }
}
