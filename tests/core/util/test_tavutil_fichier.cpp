#include "util/tavutil_fichier.h"

#include "util/tavutil_nombres.h"
#include "util/nan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class FichierTexte : public testing::Test {
protected:
    void TearDown() override
    {
        try {
            fichierTexte.Ferme();
        } catch (const EInOutError&) {
        }
        finFichier = false;
        ligneCourante.clear();
    }

    QString Chemin() const { return dossier.filePath(QStringLiteral("essai.tw3")); }

    // Puts these bytes in the file and opens it for reading, as a document found on disk.
    void OuvreAvec(const QByteArray& octets)
    {
        QFile f(Chemin());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        f.close();
        ASSERT_TRUE(fichierTexte.OuvreLecture(Chemin()));
    }

    template <typename Fonction> QByteArray Ecrit(Fonction ecrit)
    {
        fichierTexte.OuvreEcriture(Chemin());
        ecrit();
        fichierTexte.Ferme();
        QFile f(Chemin());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir dossier;
};

constexpr double inf = std::numeric_limits<double>::infinity();

} // namespace

TEST_F(FichierTexte, LignesDeNombresEn23Caracteres)
{
    const struct {
        double x;
        const char* texte;
    } cas[] = {{150, " 1.50000000000000E+0002"},
               {-0.0025, "-2.50000000000000E-0003"},
               {123.45, " 1.23450000000000E+0002"},
               {-0.0, " 0.00000000000000E+0000"},
               {1234567890123455., " 1.23456789012346E+0015"},
               {4.9e-324, " 4.94065645841247E-0324"},
               {0, " 0.00000000000000E+0000"},
               {1.7976931348623157e308, " 1.79769313486232E+0308"},
               {NaN, "                    Nan"},
               {inf, "                   +Inf"},
               {-inf, "                   -Inf"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(Ecrit([&] { EcritReelLigne(c.x); }), QByteArray(c.texte) + "\r\n");
    }
    EXPECT_EQ(Ecrit([] {
                  EcritEntierLigne(-42);
                  EcritBooleenLigne(true);
                  EcritBooleenLigne(false);
              }),
              "-42\r\n1\r\n0\r\n");
}

TEST_F(FichierTexte, LectureDesNombres)
{
    const struct {
        const char* ligne;
        double x;
    } cas[] = {
        {" 1.50000000000000E+0002", 150},
        {"-2.5e-3", -0.0025},
        {"  7   reste de la ligne", 7},
        {"1E-26", NaN},
        {"1.00000000000000E-0026", NaN},
        {"1,5", NaN},
        {"Nan", NaN},
        {"", NaN},
        {"                   +Inf", inf},
        {"-Inf", -inf},
        {"abc", NaN},
    };
    QByteArray contenu;
    for (const auto& c : cas)
        contenu += QByteArray(c.ligne) + "\r\n";
    OuvreAvec(contenu + "fin");
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ligne);
        double x = 99;
        LitReelLigne(x);
        if (std::isnan(c.x))
            EXPECT_TRUE(std::isnan(x)) << x;
        else
            EXPECT_EQ(x, c.x);
    }
    // Each number took exactly its own line, the empty one included.
    EXPECT_EQ(LitLigne(), "fin");
    // Past the end of a file cut short, the value is missing.
    double x = 99;
    LitReelLigne(x);
    EXPECT_TRUE(std::isnan(x)) << x;
}

TEST_F(FichierTexte, NombresRelusTelsQuEcrits)
{
    const double valeurs[] = {150, -0.0025, 6.02214076e23, 1.5e-300, 123456789012345., NaN, inf, -inf};
    Ecrit([&] {
        for (const double v : valeurs)
            EcritReelLigne(v);
    });
    ASSERT_TRUE(fichierTexte.OuvreLecture(Chemin()));
    for (const double v : valeurs) {
        SCOPED_TRACE(v);
        double x = 0;
        LitReelLigne(x);
        if (std::isnan(v))
            EXPECT_TRUE(std::isnan(x));
        else
            EXPECT_EQ(x, v);
    }
}

TEST_F(FichierTexte, TexteReluParLaTableDOctets)
{
    const struct {
        const char16_t* ecrit;
        const char16_t* relu;
    } cas[] = {
        {u"αβ ΔΩ m·s⁻² ²³ é ô", u"αβ ΔΩ m·s⁻² ²³ é ô"},
        {u"αβχδεφγηλνπθρστωξψζ ΔΦΓΛΠΘΣΩΞΨ", u"αβχδεφγηλνπθρστωξψζ ΔΦΓΛΠΘΣΩΞΨ"},
        {u"10⁰¹²³⁴⁵⁶⁷⁸⁹ m⁺ ‰ ‘x’ µ°±", u"10⁰¹²³⁴⁵⁶⁷⁸⁹ m⁺ ‰ ‘x’ μ°±"},
        {u"κ=2", u"k=2"},
        {u"kg\u22C5m \u2126", u"kg·m Ω"},
        {u"if(x≤1;a≥b)", u"if(x<=1;a>=b)"},
        {u"\u4E2D", u"?"},
    };
    for (const auto& c : cas) {
        const QString ecrit = QString::fromUtf16(c.ecrit);
        SCOPED_TRACE(ecrit.toStdString());
        Ecrit([&] { EcritLigne(ecrit); });
        ASSERT_TRUE(fichierTexte.OuvreLecture(Chemin()));
        EXPECT_EQ(LitLigneOctets(), QString::fromUtf16(c.relu));
        fichierTexte.Ferme();
        finFichier = false;
    }
}

TEST_F(FichierTexte, LignesLonguesEcritesEtReluesEntieres)
{
    const QString longue = QString(300, u'x') + u'π';
    const QByteArray octets = Ecrit([&] {
        EcritLigne(longue);
        EcritLigne(QStringLiteral("suite"));
    });
    EXPECT_EQ(octets.size(), 301 + 2 + 5 + 2);
    ASSERT_TRUE(fichierTexte.OuvreLecture(Chemin()));
    EXPECT_EQ(LitLigneOctets(), longue);
    EXPECT_EQ(LitLigne(), "suite");
}

TEST_F(FichierTexte, OctetsDesFichiersExistants)
{
    OuvreAvec("\xC2\xA3"
              "0 FOURIER\r\n"
              "\xC2\n"
              "a\xC2"
              "b{|}~\x7F\xA5\xA9\xBC\xB5\n"
              "\x80\xA3\x89\n"
              "\xC2\xA3"
              "0 FOURIER\n");
    EXPECT_EQ(LitLigne(), u"£0 FOURIER");
    EXPECT_EQ(LitLigne(), u"Â");
    EXPECT_EQ(LitLigneOctets(), u"abab\u03C3cd⁴⁵⁹μ");
    EXPECT_EQ(LitLigne(), u"€£‰");
    EXPECT_EQ(LitLigneOctets(), u"£0 FOURIER");
    EXPECT_EQ(ligneCourante, u"£0 FOURIER");
}

TEST_F(FichierTexte, FinDuFichierEtEnTete)
{
    OuvreAvec("QUORVANE TAVINEXO WINDOWS 1.0\r\nderniere\r\n");
    EXPECT_TRUE(LitEnTeteFichier());
    EXPECT_EQ(ligneCourante, "QUORVANE TAVINEXO WINDOWS 1.0");
    EXPECT_FALSE(finFichier);
    EXPECT_EQ(LitLigne(), "derniere");
    EXPECT_FALSE(finFichier);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(LitLigne(), "");
        EXPECT_TRUE(finFichier);
        EXPECT_EQ(LitLigneOctets(), "");
        EXPECT_EQ(ligneCourante, "");
    }
    fichierTexte.Ferme();

    // The next file is read from its first line, even by a reader that reads no header.
    OuvreAvec("a\r\nb\r\n");
    EXPECT_FALSE(finFichier);
    EXPECT_EQ(LitLigne(), "a");
    fichierTexte.Ferme();

    // A new document starts afresh; an empty one, or one of another program, is refused.
    OuvreAvec("");
    EXPECT_FALSE(LitEnTeteFichier());
    EXPECT_TRUE(finFichier);
    OuvreAvec("Autre programme\r\nQUORVANE TAVINEXO WINDOWS 1.0\r\n");
    EXPECT_FALSE(LitEnTeteFichier());
    EXPECT_FALSE(finFichier);
    EXPECT_EQ(LitLigne(), "QUORVANE TAVINEXO WINDOWS 1.0");

    // Without an open file nothing is read and nothing raises.
    fichierTexte.Ferme();
    finFichier = false;
    EXPECT_EQ(LitLigne(), "");
    EXPECT_TRUE(finFichier);
    EXPECT_FALSE(LitEnTeteFichier());
}

TEST_F(FichierTexte, CompteDesSections)
{
    const struct {
        const char16_t* ligne;
        int compte;
    } cas[] = {{u"&12 OPTIONS", 12}, {u"£0 GRAPHE VAR", 0}, {u"& OPTIONS", 0}, {u"&7", 7}, {u"", 0},
               {u"&3x4 B", 3}};
    for (const auto& c : cas) {
        const QString ligne = QString::fromUtf16(c.ligne);
        SCOPED_TRACE(ligne.toStdString());
        EXPECT_EQ(NombreEnTete(ligne), c.compte);
    }
    EXPECT_THROW(NombreEnTete(QStringLiteral("&99999999999 X")), EInOutError);
}

TEST_F(FichierTexte, BooleensEntiersEtCouleurs)
{
    OuvreAvec("1\r\n\r\n0\r\n01\r\n"
              "12\r\nx\r\n"
              "255\r\n-16777211\r\n16777223\r\nrouge\r\n");
    EXPECT_TRUE(LitBooleenLigne());
    EXPECT_FALSE(LitBooleenLigne());
    EXPECT_FALSE(LitBooleenLigne());
    EXPECT_FALSE(LitBooleenLigne());
    EXPECT_EQ(LitEntierLigne(), 12);
    EXPECT_THROW(LitEntierLigne(), EInOutError);
    const QString avant = ligneCourante;
    EXPECT_EQ(LitCouleurLigne(clGreen), clRed);
    EXPECT_EQ(LitCouleurLigne(clGreen), 5);
    EXPECT_EQ(LitCouleurLigne(clGreen), 7);
    EXPECT_EQ(LitCouleurLigne(clGreen), clGreen);
    EXPECT_EQ(LitCouleurLigne(clGreen), clGreen);
    EXPECT_EQ(ligneCourante, avant);
    EXPECT_EQ(LitEntierLigne(), 0);
}

TEST_F(FichierTexte, LignesSimplesEtTetesDeSection)
{
    EXPECT_EQ(Ecrit([] {
                  EcritLigneAnsi(QStringLiteral("€ é\tœ π"));
                  EcritEnTete(MarqueurFichier, 12, QStringLiteral("NOM VAR"));
                  EcritEnTete(MarqueurSection, 0, QStringLiteral("OPTIONS"));
              }),
              "\x80 \xE9\t\x9C ?\r\n\xA3"
              "12 NOM VAR\r\n&0 OPTIONS\r\n");
    ASSERT_TRUE(fichierTexte.OuvreLecture(Chemin()));
    EXPECT_EQ(LitLigne(), u"€ é\tœ ?");
    const QByteArray brute = LitLigneBrute();
    EXPECT_EQ(brute, "\xA3"
                     "12 NOM VAR");
    EXPECT_EQ(ligneCourante, u"€ é\tœ ?") << "a raw line is not the current one";
    FixeLigneCourante(brute);
    EXPECT_EQ(ligneCourante, u"£12 NOM VAR");
}

TEST_F(FichierTexte, ChampsDesLignesDeDonnees)
{
    const struct {
        const char* champ;
        double x;
    } cas[] = {{"1.5", 1.5},     {"1,5", 1.5},      {"-2.5E-3", -0.0025}, {"+7", 7},       {".5", 0.5},
               {"5.", 5},        {"1e-26", 1e-26},  {"1E400", NaN},    {"1E-400", 0},   {"Nan", NaN},
               {"+Inf", NaN}, {"1,5.3", NaN}, {"1.2.3", NaN},    {"e5", NaN},  {"", NaN},
               {"-", NaN},    {"1e", NaN},    {"12abc", NaN},    {"0x10", NaN}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.champ);
        const double x = ChampVersReel(QByteArrayView(c.champ));
        if (std::isnan(c.x))
            EXPECT_TRUE(std::isnan(x)) << x;
        else
            EXPECT_EQ(x, c.x);
        // The same reading as the one of typed numbers.
        const double t = TexteVersReel(QString::fromLatin1(c.champ));
        EXPECT_TRUE(x == t || (std::isnan(x) && std::isnan(t))) << t;
    }
}

TEST_F(FichierTexte, UneEcritureAbandonneeLaisseLAncienFichier)
{
    Ecrit([] { EcritLigne(QStringLiteral("ancien")); });
    fichierTexte.OuvreEcriture(Chemin());
    EcritLigne(QStringLiteral("nouveau"));
    fichierTexte.Abandonne();
    QFile f(Chemin());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "ancien\r\n");
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{"essai.tw3"});

    // A device is written to, never replaced by a file.
    if (!QFileInfo(QStringLiteral("/dev/null")).exists())
        GTEST_SKIP() << "no null device";
    fichierTexte.OuvreEcriture(QStringLiteral("/dev/null"));
    EcritLigne(QStringLiteral("perdu"));
    fichierTexte.Ferme();
    EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/null")).isFile());
}

TEST_F(FichierTexte, EcritureImpossibleSignalee)
{
    EXPECT_THROW(EcritLigne(QStringLiteral("x")), EInOutError);
    EXPECT_THROW(fichierTexte.OuvreEcriture(dossier.filePath(QStringLiteral("absent/essai.tw3"))),
                 EInOutError);
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no full device to write to";
    fichierTexte.OuvreEcriture(QStringLiteral("/dev/full"));
    EXPECT_THROW(
        {
            for (int i = 0; i < 10000; ++i)
                EcritLigne(QStringLiteral("une ligne de la page"));
            fichierTexte.Ferme();
        },
        EInOutError);
}
