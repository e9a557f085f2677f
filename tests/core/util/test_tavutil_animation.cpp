/*
 * Pins down how an animated parameter repairs its start, end and step, and how it survives being
 * saved. The first two tests work on values in memory, where sliderMaxValue and normalise change
 * the object they are called on. The file tests share the global fichierTexte, which has to be
 * opened before a block is read or written and closed before the saved bytes are compared. The XML
 * test needs the reader placed on the element before loadXML runs.
 */
#include "util/tavutil_animation.h"

#include "util/tavutil_fichier.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TparamAnimation Param(double debut, double fin, double pas, bool log = false)
{
    TparamAnimation p;
    p.DebutA = debut;
    p.FinA = fin;
    p.PasA = pas;
    p.VariationLog = log;
    return p;
}

class AnimationFichier : public testing::Test {
protected:
    void TearDown() override
    {
        // fichierTexte and finFichier are globals that outlive the fixture: the file is released
        // before dossier is destroyed, and a flag left true would carry over into the next test.
        fichierTexte.Ferme();
        finFichier = false;
    }

    void OuvreAvec(const QByteArray& octets)
    {
        // No text mode, so the CR LF pairs reach the disk as given.
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        f.close();
        ASSERT_TRUE(fichierTexte.OuvreLecture(chemin));
    }

    QTemporaryDir dossier;
    QString chemin = dossier.filePath(QStringLiteral("anim.tw3"));
};

} // namespace

TEST(Animation, NombreDePasDuCurseur)
{
    // The linear count is (end - start) / step, so 10 / 0.5 = 20; the geometric one is log(end /
    // start) / log(step), so 1 to 1000 by 10 gives 3. A zero step or a ratio of 1 falls back to 16
    // steps, as in 10 / 16 = 0.625, and the count stops at 8192.
    const struct {
        const char* cas;
        TparamAnimation p;
        int n;
        double debut, fin, pas;
    } cas[] = {
        {"lineaire", Param(0, 10, 0.5), 20, 0, 10, 0.5},
        {"pas nul", Param(0, 10, 0), 16, 0, 10, 0.625},
        {"debut egal fin", Param(5, 5, 1), 2, 5, 10, 5},
        {"zero a zero", Param(0, 0, 1), 2, 1e-9, 2e-9, 1e-9},
        {"trop de pas", Param(0, 1, 1e-6), 8192, 0, 1, 1.0 / 8192},
        {"etendue et pas nuls", Param(3, 3, 0), 16, 3, 4, 0.0625},
        {"decades", Param(1, 1000, 10, true), 3, 1, 1000, 10},
        {"raison proche de 1", Param(1, 1000, 1.0001, true), 8192, 1, 1000, std::pow(10.0, 3.0 / 8192)},
        {"raison 1", Param(1, 100, 1, true), 16, 1, 100, std::pow(10.0, 2.0 / 16)},
        {"debut negatif", Param(-1, 10, 2, true), 16, 1, 10, std::pow(10.0, 0.0625)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // A working copy, because counting the steps rewrites the bounds and step that are checked
        // afterwards.
        TparamAnimation p = c.p;
        EXPECT_EQ(p.sliderMaxValue(), c.n);
        EXPECT_DOUBLE_EQ(p.DebutA, c.debut);
        EXPECT_DOUBLE_EQ(p.FinA, c.fin);
        EXPECT_DOUBLE_EQ(p.PasA, c.pas);
    }
}

TEST(Animation, ReglagesDuDialogueNormalises)
{
    struct Cas {
        const char* quoi;
        TparamAnimation p;
        double debut, fin, pas;
        bool log, valide;
    };
    // The repairs are not those of the slider test: a zero step takes the finest one, 10 / 8192,
    // and too coarse a step is cut to five linear steps, 10 / 5 = 2, or four geometric ones,
    // 1000^(1/4) = 10^0.75. A geometric range from 0 starts at end / 100 = 0.5 and reports false;
    // 0..0 turns linear and reports false too.
    const Cas cas[] = {
        {"linear, too many steps", Param(0, 10, 0.0001), 0, 10, 10.0 / 8192, false, true},
        {"linear, fewer than 2 steps", Param(0, 10, 8), 0, 10, 2, false, true},
        {"linear, negative step, reversed range", Param(5, 1, -1), 1, 5, 1, false, true},
        {"linear, zero step", Param(0, 10, 0), 0, 10, 10.0 / 8192, false, true},
        {"linear, start equals end", Param(3, 3, 1), 3, 4, 0.2, false, true},
        {"log, too many steps", Param(1, 1000, 1.0001, true), 1, 1000, std::pow(10.0, 3.0 / 8192), true, true},
        {"log, fewer than 4 steps", Param(1, 1000, 10, true), 1, 1000, std::pow(10.0, 0.75), true, true},
        {"log, step not above 1", Param(1, 2, 0.5, true), 1, 2, 1.05, true, true},
        {"log, negative bounds", Param(-1000, -1, 10, true), 1, 1000, std::pow(10.0, 0.75), true, true},
        {"log from 0", Param(0, 50, 2, true), 0.5, 50, std::pow(10.0, 1.0 / 4096), true, false},
        {"log, start equals end", Param(2, 2, 1.1, true), 2, 3, 1.1, true, true},
        {"log 0..0", Param(0, 0, 2, true), 0, 1, 0.2, false, false},
    };
    for (Cas c : cas) {
        SCOPED_TRACE(c.quoi);
        // Beyond each range in the table, so it has to come back clamped to the end.
        c.p.ValeurA = 1e9;
        EXPECT_EQ(c.p.normalise(), c.valide);
        EXPECT_DOUBLE_EQ(c.p.DebutA, c.debut);
        EXPECT_DOUBLE_EQ(c.p.FinA, c.fin);
        EXPECT_NEAR(c.p.PasA, c.pas, 1e-12 * c.pas);
        EXPECT_EQ(c.p.VariationLog, c.log);
        EXPECT_EQ(c.p.ValeurA, c.p.FinA);
        // Every slider position now lands in the range, with a step that moves.
        const int n = c.p.sliderMaxValue();
        EXPECT_GE(n, 2);
        EXPECT_LE(n, 8192);
        EXPECT_NE(c.p.PasA, c.log ? 1.0 : 0.0);
    }
}

TEST_F(AnimationFichier, BlocRelu)
{
    TparamAnimation ecrit;
    ecrit.nomA = QStringLiteral("ωa");
    ecrit.DebutA = -2.5;
    ecrit.FinA = 40;
    ecrit.PasA = 0.25;
    ecrit.ValeurA = 3.75;
    ecrit.Active = true;
    ecrit.VariationLog = false;
    fichierTexte.OuvreEcriture(chemin);
    ecrit.ecritFichier();
    // The block itself is seven lines. This eighth one has to be skipped when eight are announced,
    // leaving the reader on the heading.
    EcritLigne(QStringLiteral("en plus"));
    EcritLigne(QStringLiteral("£0 SUITE"));
    fichierTexte.Ferme();

    // Each call reopens the file at its first line. EXPECT is used because ASSERT cannot return
    // from a lambda that yields a value.
    const auto relit = [&](int nbreItem) {
        EXPECT_TRUE(fichierTexte.OuvreLecture(chemin));
        TparamAnimation lu;
        lu.litFichier(nbreItem);
        return lu;
    };
    const TparamAnimation lu = relit(8);
    EXPECT_EQ(lu.nomA, ecrit.nomA);
    EXPECT_EQ(lu.DebutA, -2.5);
    EXPECT_EQ(lu.FinA, 40);
    EXPECT_EQ(lu.PasA, 0.25);
    EXPECT_EQ(lu.ValeurA, 3.75);
    EXPECT_TRUE(lu.Active);
    EXPECT_FALSE(lu.VariationLog);
    EXPECT_EQ(LitLigne(), u"£0 SUITE");

    // Older documents have six lines and no current value.
    const TparamAnimation ancien = relit(6);
    EXPECT_EQ(ancien.ValeurA, -2.5);
    EXPECT_EQ(LitLigne().trimmed(), "3.75000000000000E+0000");
}

TEST_F(AnimationFichier, ValeursReparees)
{
    // Lines run step, name, start, end, active, geometric, current value. Here the step loses its
    // sign, and start 100 and end 10 are swapped. In the second block the end is infinite and
    // becomes start + 16 × step = 2 + 16 × 1 = 18. The third has a word where the active flag
    // stands, which throws instead of being repaired.
    OuvreAvec("-0.5\r\nk\r\n 1.00000000000000E+0002\r\n 1.00000000000000E+0001\r\n0\r\n1\r\n"
              "Nan\r\n"
              "                    Nan\r\nk\r\n 2\r\n                   +Inf\r\n1\r\n0\r\nINF\r\n"
              " 1\r\nk\r\n 2\r\n 3\r\noui\r\n0\r\n");
    TparamAnimation p;
    p.litFichier(7);
    EXPECT_EQ(p.PasA, 0.5);
    EXPECT_EQ(p.DebutA, 10);
    EXPECT_EQ(p.FinA, 100);
    EXPECT_FALSE(p.Active);
    EXPECT_TRUE(p.VariationLog);
    EXPECT_EQ(p.ValeurA, 10);

    p.litFichier(7);
    EXPECT_EQ(p.PasA, 1);
    EXPECT_EQ(p.DebutA, 2);
    EXPECT_EQ(p.FinA, 18);
    EXPECT_EQ(p.ValeurA, 2);

    EXPECT_THROW(p.litFichier(7), EInOutError);
}

TEST_F(AnimationFichier, UnBlocIllisibleSEcritCommeIlSeRelit)
{
    // Unreadable number lines take the defaults at once: two saves of the document agree.
    OuvreAvec("pas\r\nk\r\n1..5\r\n?\r\n1\r\n0\r\nvaleur\r\n");
    TparamAnimation p;
    p.litFichier(7);
    const auto ecrit = [&] {
        fichierTexte.Ferme();
        fichierTexte.OuvreEcriture(chemin);
        p.ecritFichier();
        fichierTexte.Ferme();
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray premiere = ecrit();
    EXPECT_FALSE(premiere.contains("Nan"));
    EXPECT_EQ(p.PasA, 1);
    EXPECT_EQ(p.DebutA, 0);
    EXPECT_EQ(p.FinA, 16);
    EXPECT_EQ(p.ValeurA, 0);
    ASSERT_TRUE(fichierTexte.OuvreLecture(chemin));
    p.litFichier(7);
    EXPECT_EQ(ecrit(), premiere);
}

TEST(Animation, XML)
{
    TparamAnimation ecrit;
    ecrit.nomA = QStringLiteral("θ");
    ecrit.DebutA = 1e-9;
    ecrit.FinA = 12.5;
    ecrit.PasA = 0.1;
    // A missing current value stays missing in XML, whereas a text block replaces it with the
    // start.
    ecrit.ValeurA = std::nan("");
    ecrit.Active = true;
    ecrit.VariationLog = true;
    QString xml;
    QXmlStreamWriter w(&xml);
    w.writeStartElement(QStringLiteral("animation"));
    w.writeStartElement(QStringLiteral("param"));
    ecrit.storeXML(w);
    // An unknown child, which loadXML has to step over.
    w.writeTextElement(QStringLiteral("inconnu"), QStringLiteral("5"));
    w.writeEndElement();
    w.writeEmptyElement(QStringLiteral("param"));
    w.writeEndElement();
    EXPECT_TRUE(xml.contains(QStringLiteral("<param><valeur>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<pas>0.1</pas><Log>1</Log><active>1</active><Nom>θ</Nom>")));

    QXmlStreamReader r(xml);
    // The first call enters animation, the second param: loadXML starts on the opened element and
    // has to finish at its end for the sibling to be found.
    ASSERT_TRUE(r.readNextStartElement());
    ASSERT_TRUE(r.readNextStartElement());
    TparamAnimation lu;
    lu.loadXML(r);
    EXPECT_EQ(lu.nomA, ecrit.nomA);
    EXPECT_EQ(lu.DebutA, 1e-9);
    EXPECT_EQ(lu.FinA, 12.5);
    EXPECT_EQ(lu.PasA, 0.1);
    EXPECT_TRUE(std::isnan(lu.ValeurA));
    EXPECT_TRUE(lu.Active);
    EXPECT_TRUE(lu.VariationLog);

    // An element without children changes nothing, and reading goes on after it.
    ASSERT_TRUE(r.readNextStartElement());
    lu.loadXML(r);
    EXPECT_EQ(lu.FinA, 12.5);
    EXPECT_FALSE(r.readNextStartElement());
    EXPECT_FALSE(r.hasError());
}
