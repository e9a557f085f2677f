/*
 * Exercises the global text file fichierTexte and the free functions that read and write its
 * lines. Most tests write bytes or lines, close, reopen and compare, which checks the writer and
 * the reader against each other and against fixed bytes. A document is in single bytes, with one
 * table for text lines and Windows-1252 for plain lines, or in UTF-8 when it starts with the mark.
 * Reading also moves two globals: ligneCourante holds the last text line decoded, and finFichier
 * turns true on a read past the end. The fixture resets both between tests.
 */
#include "util/tavutil_fichier.h"
#include "util/tavutil_fichier_vue.h"

#include "util/tavutil_nombres.h"
#include "util/nan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

class FichierTexte : public testing::Test {
protected:
    void TearDown() override
    {
        // Closing can throw when a write has failed, as on a full device; swallowing that lets the
        // resets below run, so the next test starts from known globals.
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

    // Runs the given writes in a fresh file and returns its bytes. The file is closed before it is
    // read and stays on disk, so a test can reopen Chemin() to check the reading.
    template <typename Fonction> QByteArray Ecrit(Fonction ecrit, TcodageTexte codage = TcodageTexte::octets)
    {
        fichierTexte.OuvreEcriture(Chemin(), codage);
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
    // The 23 characters are a sign or blank, one digit, the point, 14 digits, E, a sign and four
    // exponent digits. 1234567890123455 is a tie at the 15th digit and goes to the even 6. The
    // largest double is cut to 1.79769313486231, since rounding up would leave the range. Minus
    // zero loses its sign, and the names of non-finite values are padded on the left.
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
               {1.7976931348623157e308, " 1.79769313486231E+0308"},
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
        // A value that no line contains, so a call that left x alone would show.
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
    // Rounded up to 15 digits, the largest values would be written past the range and read back
    // as missing: they are written rounded toward zero.
    const double plusGrand = 1.79769313486231e308;
    const double valeurs[] = {150,
                              -0.0025,
                              6.02214076e23,
                              1.5e-300,
                              123456789012345.,
                              NaN,
                              inf,
                              -inf,
                              1.7976931348623157e308,
                              1.797693134862315e308,
                              -1.7976931348623157e308};
    Ecrit([&] {
        for (const double v : valeurs)
            EcritReelLigne(v);
    });
    ASSERT_TRUE(fichierTexte.OuvreLecture(Chemin()));
    for (const double v : valeurs) {
        SCOPED_TRACE(v);
        double x = 0;
        LitReelLigne(x);
        // Beyond plusGrand the digits are cut: 1.797693134862315e308 comes back as
        // 1.79769313486231e308, with the sign of v.
        if (std::isnan(v))
            EXPECT_TRUE(std::isnan(x));
        else
            EXPECT_EQ(x, std::isfinite(v) && std::abs(v) > plusGrand ? std::copysign(plusGrand, v) : v);
    }
}

// Every finite double written in the 23-character form holds the 15 significant digits of the
// exact decimal rounding (ties to even), whatever way the writer finds them.
TEST_F(FichierTexte, QuinzeChiffresArrondisExactement)
{
    // Builds the expected text through the standard library: to_chars rounds the exact value to 1
    // + 14 digits, and the sign is added separately so that minus zero gets a blank.
    const auto reference = [](double x) {
        char brut[40];
        const auto r = std::to_chars(brut, brut + sizeof brut, std::abs(x), std::chars_format::scientific, 14);
        const char* e = std::find(brut, r.ptr, 'e');
        int exposant = 0;
        // from_chars refuses a leading plus, so the start skips both characters of "e+" but only
        // the "e" before a minus.
        std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, exposant);
        char texte[32];
        // brut has no terminator; the precision of 16 stops the copy after the digit, the point
        // and 14 decimals.
        std::snprintf(texte, sizeof texte, "%c%.16sE%c%04d", std::signbit(x) && x != 0 ? '-' : ' ', brut,
                      exposant < 0 ? '-' : '+', std::abs(exposant));
        return std::string(texte, largeurReelFichier);
    };
    // Values where rounding is delicate: 999999999999999.5 is a tie that carries through all its
    // digits to 1.00000000000000E+0015, and the neighbours of 1 differ from it only beyond the
    // 15th digit.
    std::vector<double> valeurs = {1,
                                   9.999999999999995,
                                   9.9999999999999995,
                                   999999999999999.5,
                                   99999999999999.95,
                                   123456789012345.5, // a tie, to even
                                   123456789012344.5,
                                   0.1,
                                   1e-13,
                                   1e-14,
                                   1e27,
                                   1e28,
                                   5e-324,
                                   2.2250738585072014e-308,
                                   0.30000000000000004,
                                   1.0000000000000002,
                                   0.9999999999999999};
    // A fixed seed gives the same sequence in each run, so a failure can be repeated.
    std::mt19937_64 hasard(20261213);
    for (int i = 0; i < 200000; ++i) {
        // Any bit pattern, and decimal-looking values of every order of magnitude.
        const double x = std::bit_cast<double>(hasard());
        if (std::isfinite(x))
            valeurs.push_back(x);
        // A whole number below 10^15, scaled next by a power from 10^-40 to 10^19, with either
        // sign.
        const auto mantisse = static_cast<double>(hasard() % 1000000000000000ULL);
        valeurs.push_back(mantisse * std::pow(10.0, static_cast<int>(hasard() % 60) - 40) *
                          (hasard() % 2 ? 1 : -1));
        // Multiples of 0.05 below 5000, such as 4999.95.
        valeurs.push_back(static_cast<double>(hasard() % 100000) / 20);
    }
    int ecarts = 0;
    for (const double x : valeurs) {
        // There is no room for a terminator, so the length has to be given wherever this becomes a
        // string.
        char texte[largeurReelFichier];
        FormatReelFichier(x, texte);
        const std::string attendu = reference(x);
        // The count rises only on a mismatch, and goes on after the fifth, though only five are
        // printed.
        if (std::string(texte, largeurReelFichier) != attendu && ++ecarts <= 5)
            ADD_FAILURE() << std::hexfloat << x << ": " << std::string(texte, largeurReelFichier) << " instead of "
                          << attendu;
    }
    EXPECT_EQ(ecarts, 0);
}

// Lines are read from blocks of the file: lines longer than a block, and a CR LF whose two bytes
// stand in two blocks, come back whole; the count of bytes left follows the lines read.
TEST_F(FichierTexte, LignesAChevalSurLesBlocsLues)
{
    QByteArray contenu;
    QList<QByteArray> lignes;
    const int bloc = 1 << 20;
    lignes << QByteArray(bloc - 1, 'a'); // its CR is the last byte of the first block
    // Three times the block size, so the reader has to join several pieces for one line.
    lignes << QByteArray(3 * bloc, 'b');
    for (int i = 0; i < 50000; ++i)
        lignes << QByteArray::number(i * 7919);
    lignes << QByteArray(1, char(0xA3)) + "derniere sans fin";
    // Ends of line are mixed: LF alone when i % 3 is 1, CR LF otherwise, and none after the last
    // line.
    for (int i = 0; i < lignes.size(); ++i)
        contenu += lignes[i] + (i + 1 < lignes.size() ? (i % 3 == 1 ? "\n" : "\r\n") : "");
    OuvreAvec(contenu);
    EXPECT_EQ(OctetsRestantsFichier(), contenu.size());
    qint64 lus = 0;
    for (int i = 0; i < lignes.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(fichierTexte.FinAtteinte());
        // Declared outside the branch because ligne is only a view and must not outlive the bytes
        // it points to.
        QByteArray copie;
        QByteArrayView ligne;
        // The two readers take turns on one file, so each has to leave the position right for the
        // other.
        if (i % 2) {
            ligne = LitVueBrute();
        } else {
            copie = LitLigneBrute();
            ligne = copie;
        }
        ASSERT_EQ(ligne, lignes[i]);
        lus += lignes[i].size() + (i + 1 < lignes.size() ? (i % 3 == 1 ? 1 : 2) : 0);
        EXPECT_EQ(OctetsRestantsFichier(), contenu.size() - lus);
    }
    EXPECT_TRUE(fichierTexte.FinAtteinte());
    EXPECT_TRUE(LitLigneBrute().isEmpty());
    EXPECT_TRUE(finFichier);
}

TEST_F(FichierTexte, TexteReluParLaTableDOctets)
{
    // Characters without a byte of their own are written as a near one: κ as k, the micro sign as
    // μ, the Ohm sign as Ω, ≤ as <=, and ? when there is none.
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

TEST_F(FichierTexte, ChaqueCaractereImprimableEtLesLettresAccentueesRelusTelsQuels)
{
    QString ecrit;
    for (char16_t c = 32; c < 127; ++c)
        ecrit += QChar(c);
    ecrit += QStringLiteral("\x7F ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ ÂÂ{Â");
    const QByteArray octets = Ecrit([&] {
        EcritLigne(ecrit);
        // Takes 16 bytes: 11 characters, a byte 194 before each of {, } and Â, and CR LF.
        EcritLigne(QStringLiteral("run {A} Âge"));
    });
    // Only the characters the table reads as others take a byte 194 before them; the rest keep
    // their one byte, as in every document written before.
    EXPECT_TRUE(octets.endsWith("run \xC2{A\xC2} \xC2\xC2ge\r\n"));
    // {|}~, DEL, the Â of the letters and the four of "ÂÂ{Â": ten bytes 194 on the first line.
    EXPECT_EQ(octets.size(), ecrit.size() + 10 + 2 + 11 + 3 + 2);
    ASSERT_TRUE(fichierTexte.OuvreLecture(Chemin()));
    EXPECT_EQ(LitLigneOctets(), ecrit);
    EXPECT_EQ(LitLigneOctets(), "run {A} Âge");
}

TEST_F(FichierTexte, UnTexteQueLesOctetsDeformeraientEstRefuseEtUtf8LeGarde)
{
    // Each character alone, in exact single bytes: it reads back as itself, or it is refused.
    QStringList caracteres;
    for (char16_t c = 0x20; c <= 0xFF; ++c)
        caracteres << QString(QChar(c));
    for (const QChar c : QStringLiteral("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩαβγδεζηθικλμνξοπρςστυφχψω"))
        caracteres << QString(c);
    for (const QChar c : QStringLiteral("⁰⁴⁵⁶⁷⁸⁹⁺⁻⁼⁽⁾ⁿ‰‘’≤≥⋅∙\u2126中"))
        caracteres << QString(c);
    // Two UTF-16 units, which a loop over QChar would split.
    caracteres << QStringLiteral("😀");
    QString refuses;
    for (const QString& c : caracteres) {
        SCOPED_TRACE(c.toStdString());
        // Exact bytes refuse what the plain mode replaces: 中 raises here but is written as ?
        // there.
        fichierTexte.OuvreEcritureMemoire(TcodageTexte::octetsExacts);
        try {
            EcritLigne(c);
        } catch (const ETexteHorsOctets&) {
            refuses += c;
            // The write in progress has to be dropped before the next character opens a new one.
            fichierTexte.Abandonne();
            continue;
        }
        // The bytes are taken from memory before the close, then go through a real file to be
        // read.
        const QByteArray octets = fichierTexte.PrendMemoire();
        fichierTexte.Ferme();
        OuvreAvec(octets);
        EXPECT_EQ(LitLigneOctets(), c);
        fichierTexte.Ferme();
        finFichier = false;
    }
    // Built in the order of caracteres, since refuses grows in that order and the two are compared
    // as whole strings.
    QString attendus;
    for (char16_t c = 0x80; c <= 0x9F; ++c)
        attendus += QChar(c);
    // The Latin-1 characters whose bytes the table gives superscripts and μ.
    attendus += QStringLiteral("¤¥©ª¬\u00AD®µ¸º¼");
    attendus += QStringLiteral("ΑΒΕΖΗΙΚΜΝΟΡΤΥΧικοςυ⁼⁽⁾ⁿ≤≥⋅∙\u2126中😀");
    EXPECT_EQ(refuses, attendus);

    // In UTF-8 every one of them reads back, plain lines as text lines.
    const QString tous = caracteres.join(QString());
    const QByteArray octets = Ecrit(
        [&] {
            EcritLigneAnsi(QStringLiteral("QUORVANE TAVINEXO WINDOWS 1.0"));
            EcritEnTete(MarqueurFichier, 0, QStringLiteral("FOURIER"));
            EcritLigne(tous);
            // Even a plain line keeps these characters in UTF-8; in single bytes it would turn π
            // into ?.
            EcritLigneAnsi(QStringLiteral("Âme ") + tous);
        },
        TcodageTexte::utf8);
    // The literal is split after the A3 escape, because a hex escape would swallow the 0 that
    // follows.
    EXPECT_TRUE(octets.startsWith("\xEF\xBB\xBFQUORVANE TAVINEXO WINDOWS 1.0\r\n\xC2\xA3"
                                  "0 FOURIER\r\n"));
    ASSERT_TRUE(fichierTexte.OuvreLecture(Chemin()));
    EXPECT_TRUE(LitEnTeteFichier());
    EXPECT_EQ(LitLigne(), u"£0 FOURIER");
    EXPECT_EQ(LitLigneOctets(), tous);
    EXPECT_EQ(LitLigne(), QStringLiteral("Âme ") + tous);
}

TEST_F(FichierTexte, UnDocumentMarqueUtf8SeLitEnUtf8)
{
    OuvreAvec("\xEF\xBB\xBFQUORVANE TAVINEXO WINDOWS 1.0\r\n"
              "\xC2\xA3"
              "1 MEMO GRANDEURS\r\n"
              "' \xC3\xA9t\xC3\xA9 \xCE\xB8 \xC2\xA9 {x}\r\n");
    EXPECT_TRUE(LitEnTeteFichier());
    EXPECT_EQ(ligneCourante, "QUORVANE TAVINEXO WINDOWS 1.0");
    EXPECT_EQ(LitLigne(), u"£1 MEMO GRANDEURS");
    EXPECT_EQ(LitLigneOctets(), u"' été θ © {x}");
    fichierTexte.Ferme();

    // The next document, without the mark, is read in single bytes again.
    OuvreAvec("QUORVANE TAVINEXO WINDOWS 1.0\r\n\xA9\r\n");
    EXPECT_TRUE(LitEnTeteFichier());
    // The byte 0xA9 goes through the table and gives ⁵, where the marked document above has C2 A9
    // for ©.
    EXPECT_EQ(LitLigneOctets(), u"⁵");
}

TEST_F(FichierTexte, UnOctetQuiNEstPasUtf8DansUnDocumentMarqueUtf8SeLitCommeEnOctetsSimples)
{
    // Each run of bytes that is no UTF-8 reads as a file of single bytes reads it: through the
    // program's table for text lines (0x80 "α", 0xB5 "μ"), in Windows-1252 for plain lines
    // (0x80 "€", 0xB5 "µ"); the UTF-8 around it reads as UTF-8.
    const struct {
        // Only the faulty bytes fall back: 0xCE without its second byte is Î, and the three bytes
        // of a surrogate are read one by one. EF BF BD is valid UTF-8 for U+FFFD and must not be
        // taken for a failed decoding.
        QByteArray ligne;
        QString texte, ansi;
    } cas[] = {
        {"\xA3"
         "0 FoUR",
         QStringLiteral("£0 FoUR"), QStringLiteral("£0 FoUR")},
        {"\xE9t\xE9 \xC3\xA9t\xC3\xA9", QStringLiteral("été été"), QStringLiteral("été été")},
        {"\x80\xB5 \xCE\xB8", QStringLiteral("αμ θ"), QStringLiteral("€µ θ")},
        {"cut \xCE", QStringLiteral("cut Î"), QStringLiteral("cut Î")},
        {"overlong \xC0\xAF, surrogate \xED\xA0\x80", QStringLiteral("overlong À¯, surrogate í\u00A0α"),
         QStringLiteral("overlong À¯, surrogate í\u00A0€")},
        {"\xEF\xBF\xBD stays", QStringLiteral("\uFFFD stays"), QStringLiteral("\uFFFD stays")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ligne.toStdString());
        // The same line stands twice, once for each of the two readers. The lone 0xA9 in the
        // heading checks that the first line falls back in the same way.
        OuvreAvec("\xEF\xBB\xBFQUORVANE TAVINEXO WINDOWS 1.0 \xA9\r\n" + c.ligne + "\r\n" + c.ligne + "\r\n");
        EXPECT_TRUE(LitEnTeteFichier());
        EXPECT_EQ(ligneCourante, QStringLiteral("QUORVANE TAVINEXO WINDOWS 1.0 ©"));
        EXPECT_EQ(LitLigneOctets(), c.texte);
        EXPECT_EQ(LitLigne(), c.ansi);
        fichierTexte.Ferme();
    }
}

TEST_F(FichierTexte, LignesLonguesEcritesEtReluesEntieres)
{
    // π takes one byte, so the line is 301 bytes long.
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
    // LitLigneOctets drops the 194 before b and at the end of the line, and the table turns {, |,
    // }, ~ and 0x7F into a, b, σ, c and d. LitLigne also drops the 194 before £, but keeps it as Â
    // when it stands alone.
    OuvreAvec("\xC2\xA3"
              "0 FOURIER\r\n"
              "\xC2\n"
              "a\xC2"
              "b{|}~\x7F\xA5\xA9\xBC\xB5\xC2\n"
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
    // Reading the last line does not raise the flag; a read past it does, and repeating that read
    // gives the same answer.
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
    // The refused heading has been consumed, so the next read gives the second line.
    EXPECT_EQ(LitLigne(), "QUORVANE TAVINEXO WINDOWS 1.0");

    // Without an open file nothing is read and nothing raises.
    fichierTexte.Ferme();
    // Cleared so that the check after the read shows the read itself setting it.
    finFichier = false;
    EXPECT_EQ(LitLigne(), "");
    EXPECT_TRUE(finFichier);
    EXPECT_FALSE(LitEnTeteFichier());
}

TEST_F(FichierTexte, CompteDesSections)
{
    // The count is the run of digits right after the marker: 3 for &3x4, and 0 when there is none.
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
    // Too large for a 32-bit integer, which throws instead of wrapping.
    EXPECT_THROW(NombreEnTete(QStringLiteral("&99999999999 X")), EInOutError);
}

TEST_F(FichierTexte, BooleensEntiersEtCouleurs)
{
    // Only a lone 1 reads as true: 01 and an empty line are false. A colour keeps its low 24 bits:
    // -16777211 is 0xFF000005 and gives 5, 16777223 is 0x1000007 and gives 7. A word, or the end
    // of the file, gives the default passed.
    OuvreAvec("1\r\n\r\n0\r\n01\r\n"
              "12\r\nx\r\n"
              "255\r\n-16777211\r\n16777223\r\nrouge\r\n");
    EXPECT_TRUE(LitBooleenLigne());
    EXPECT_FALSE(LitBooleenLigne());
    EXPECT_FALSE(LitBooleenLigne());
    EXPECT_FALSE(LitBooleenLigne());
    EXPECT_EQ(LitEntierLigne(), 12);
    EXPECT_THROW(LitEntierLigne(), EInOutError);
    // Colour lines must leave ligneCourante as it was, which this copy lets the test check.
    const QString avant = ligneCourante;
    EXPECT_EQ(LitCouleurLigne(clGreen), clRed);
    EXPECT_EQ(LitCouleurLigne(clGreen), 5);
    EXPECT_EQ(LitCouleurLigne(clGreen), 7);
    EXPECT_EQ(LitCouleurLigne(clGreen), clGreen);
    EXPECT_EQ(LitCouleurLigne(clGreen), clGreen);
    EXPECT_EQ(ligneCourante, avant);
    // Past the end an integer is 0, whereas the unreadable x above throws.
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
    // Decodes a line read raw and makes it the current one, which LitLigneBrute does not do.
    FixeLigneCourante(brute);
    EXPECT_EQ(ligneCourante, u"£12 NOM VAR");
}

TEST_F(FichierTexte, ChampsDesLignesDeDonnees)
{
    // Unlike a number line, a field accepts a comma, keeps 1e-26 and refuses infinities. The whole
    // field must be a number, so 12abc is missing; an overflow is missing too, but an underflow
    // gives 0.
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
        // NaN differs from itself, so two missing values need their own comparison.
        EXPECT_TRUE(x == t || (std::isnan(x) && std::isnan(t))) << t;
    }
}

TEST_F(FichierTexte, UneEcritureAbandonneeLaisseLAncienFichier)
{
    Ecrit([] { EcritLigne(QStringLiteral("ancien")); });
    // Opens over the finished file, whose content has to survive because this write is never
    // completed.
    fichierTexte.OuvreEcriture(Chemin());
    EcritLigne(QStringLiteral("nouveau"));
    fichierTexte.Abandonne();
    QFile f(Chemin());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "ancien\r\n");
    // The abandoned write must leave no second file in the folder.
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
    // Writing with no open file throws, whereas reading in that state gives an empty line.
    EXPECT_THROW(EcritLigne(QStringLiteral("x")), EInOutError);
    EXPECT_THROW(fichierTexte.OuvreEcriture(dossier.filePath(QStringLiteral("absent/essai.tw3"))),
                 EInOutError);
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no full device to write to";
    // Writes to this device fail for lack of space. The error may surface on some line or only at
    // the close, when buffered bytes go out, so both stand in the checked block. 10000 lines of 22
    // bytes make 220000 bytes.
    fichierTexte.OuvreEcriture(QStringLiteral("/dev/full"));
    EXPECT_THROW(
        {
            for (int i = 0; i < 10000; ++i)
                EcritLigne(QStringLiteral("une ligne de la page"));
            fichierTexte.Ferme();
        },
        EInOutError);
}
