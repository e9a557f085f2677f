// The spectra written as CSV: the names of the per-curve files, and the single file that only
// holds the curves read at curve 0's frequencies.
#include "analysis/spectre_csv.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList Lignes(const QString& nom)
{
    QFile f(nom);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

TEST(SpectreCSV, FileNamesOfTheCurves)
{
    const struct {
        const char* nom;
        int k;
        const char* attendu;
    } cas[] = {{"/d/a.csv", 0, "/d/a.csv"}, {"/d/a.csv", 1, "/d/a1.csv"}, {"/d/a.csv", 12, "/d/a12.csv"},
               {"ab", 2, "2ab"}};
    for (const auto& c : cas)
        EXPECT_EQ(NomFichierCourbe(QString::fromLatin1(c.nom), c.k), QString::fromLatin1(c.attendu)) << c.nom;
}

TEST(SpectreCSV, OneFileKeepsTheCurvesOfTheSameFrequenciesAndNeverReadsPastAnEnd)
{
    QTemporaryDir dossier;
    const TVecteur f = {0, 1, 2, 3};
    const TVecteur a = {0.5, 1, 0.25, 0.125};
    const TVecteur memeF = {0, 1, 2, 3};
    const TVecteur b = {4, 5}; // a shorter curve on the same frequencies
    const TVecteur fin = {0, 0.5, 1, 1.5, 2, 2.5, 3};
    const TVecteur env = {1, 1, 1, 1, 1, 1, 1}; // an envelope on finer frequencies
    std::vector<TcourbeCSV> courbes = {{"y", "V", &f, &a, 1, 3},
                                       {"z", "A", &memeF, &b, 0, 3},
                                       {"y", "V", &fin, &env, 0, 6}};
    const QString nom = dossier.filePath(QStringLiteral("s.csv"));
    EXPECT_TRUE(EcritSpectresCSV(nom, "f", "Hz", courbes, false).isEmpty());
    EXPECT_EQ(Lignes(nom), QStringList({"f,y,z", "Hz,V,A", "1,1,5", "2,0.25,", "3,0.125,"}));

    // One file per curve, each over its own points.
    EXPECT_TRUE(EcritSpectresCSV(nom, "f", "Hz", courbes, true).isEmpty());
    EXPECT_EQ(Lignes(nom).size(), 2 + 3);
    EXPECT_EQ(Lignes(dossier.filePath(QStringLiteral("s1.csv"))), QStringList({"f,z", "Hz,A", "0,4", "1,5"}));
    EXPECT_EQ(Lignes(dossier.filePath(QStringLiteral("s2.csv"))).size(), 2 + 7);

    // A file that cannot be written is named.
    const QString interdit = dossier.filePath(QStringLiteral("absent/s.csv"));
    EXPECT_EQ(EcritSpectresCSV(interdit, "f", "Hz", courbes, false), QStringList{interdit});
}

} // namespace
