/*
 * Checks what the text of an annotation turns into: the values put in place of its % placeholders,
 * and the TikZ commands that DrawLatex writes for lines, captions and texts. The fixture fills the
 * global page, parameter, model and constant tables that the placeholders read, and empties them
 * afterwards because they outlive a test. The TikZ tests compare the exact command or, where the
 * axes vary, turn its coordinates back into pixels and compare them with what was painted; there
 * the painting has to come before DrawLatex.
 */
#include "dessin_essai.h"

#include "model/compile_impression.h"
#include "model/compile_incertitude.h"
#include "reglages/options_reglages.h"
#include "util/tavutil_texte.h"

#include <QRegularExpression>

namespace {

// Page 1 with a comment, fitted parameter a, two models of the page and one of the parameter
// graph, and constant k of value 7 on the page.
class TexteDessin : public DessinEssai {
protected:
    void SetUp() override
    {
        DessinEssai::SetUp();
        page = tabPages[1].get();
        page->CommentaireP = QStringLiteral("run A");
        // The parameter slots always exist: name the first one rather than replace it, so
        // that no other table is left pointing at a freed quantity.
        tabParametres[ParamNormal][1]->nom = QStringLiteral("a");
        NbreParametres[ParamNormal] = 1;
        page->ValeurParam[ParamNormal][1] = 2;
        page->incertParam[1] = 0.1;
        page->ParamAjustes = true;
        for (int k = 1; k <= 2; ++k) {
            tabModeles[k] = std::make_unique<Tmodele>();
            tabModeles[k]->indexX = x->indexG;
            tabModeles[k]->indexY = y->indexG;
            tabModeles[k]->expression = QStringLiteral("a*x+b");
        }
        NbreModeles = 2;
        tabModelesGlb[1] = std::make_unique<Tmodele>();
        tabModelesGlb[1]->indexX = x->indexG;
        tabModelesGlb[1]->indexY = u->indexG;
        tabModelesGlb[1]->expression = QStringLiteral("c");
        NbreModelesGlb = 1;
        // The constant must exist before its value can be set, as its indexG is the position in
        // the page's ValeurConst.
        k = constante(QStringLiteral("k"), 0);
        page->ValeurConst[k->indexG] = 7;
    }
    void TearDown() override
    {
        // Counts and models go back to empty before the base class tears down its own tables. The
        // parameter only loses its name, since its slot has to stay.
        NbreParametres[ParamNormal] = 0;
        tabParametres[ParamNormal][1]->nom.clear();
        tabModeles[1].reset();
        tabModeles[2].reset();
        tabModelesGlb[1].reset();
        NbreModeles = 0;
        NbreModelesGlb = 0;
        DessinEssai::TearDown();
    }
    // Runs SetPourCent on the second of two lines, in place, and checks that the line before it is
    // left alone.
    QString substitue(Tdessin& d, const QString& ligne)
    {
        QStringList lignes{QStringLiteral("before"), ligne};
        int i = 1;
        d.SetPourCent(i, lignes);
        EXPECT_EQ(lignes[0], "before");
        return lignes[1];
    }

    Tpage* page = nullptr;
    Tgrandeur* k = nullptr;
};

TEST_F(TexteDessin, PlaceholdersTakeTheirValues)
{
    Tdessin* d = texte({104, 520}, {104, 520}, {});
    d->NumeroPage = 1;
    const QString parametre = ParamEtPrec(*page, 1, true);
    // An empty string here would make the %P10 case below pass without showing a value.
    ASSERT_FALSE(parametre.isEmpty());
    struct Cas {
        QString ligne;
        QString attendu;
    };
    // The number after a placeholder is one digit: "%P10" is parameter 1 followed by "0". An index
    // with nothing behind it, such as %P2 or %M3, is deleted, while an unknown letter as in
    // "100%Q" stays. Only the first %S of a line is replaced. %M1 and %M2 are the page's models,
    // and %M6 reaches the first model of the parameter graph. Outside the placeholder, "a*b" also
    // gets its multiplication dot.
    const Cas cas[] = {
        {"%S at %x!", "run A at " + x->formatNomEtUnite(100, false) + "!"},
        {"%Y", y->formatNomEtUnite(100, false)},
        {"%S then %S", "run A then %S"},
        {"%P10", parametre + "0"},
        {"%P2 gone", " gone"},
        // A small letter after the sign is text: nothing is deleted.
        {"%p2 stays", "%p2 stays"},
        {"at 88%pH", "at 88%pH"},
        {"%M3 left", " left"},
        {"100%Q", "100%Q"},
        {"%C1", k->formatNomEtUnite(7, false)},
        {"%m1 and a*b", "y(x)=a\u00B7x + b and a\u00B7b"},
        {"%M6", "u(x)=c"},
        {"no placeholder", "no placeholder"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne.toStdString());
        EXPECT_EQ(substitue(*d, c.ligne), c.attendu);
    }
    // With this global switch on, the model is written by expressionNumerique instead of with its
    // parameter names.
    modeleNumerique = true;
    EXPECT_EQ(substitue(*d, "%M2*"), expressionNumerique(*tabModeles[2]) + "*");
}

TEST_F(TexteDessin, ATextConstantPlaceholderGivesItsText)
{
    // The quantity is fully set up, including its text kind, before AjouteGrandeur takes it;
    // afterwards the test works with the returned code.
    auto q = std::make_unique<Tgrandeur>();
    q->init(QStringLiteral("lieu"), QString(), QString(), Constante);
    q->fonct->genreC = g_texte;
    const TcodeGrandeur lieu = AjouteGrandeur(q);
    MajListesGrandeurs();
    ASSERT_EQ(NbreConst, 2);
    // The page's text is stored under the quantity's code, whereas %C2 counts constants: k is the
    // first, lieu the second.
    page->TexteConst[static_cast<std::size_t>(lieu)] = QStringLiteral("labo");
    Tdessin* d = texte({104, 520}, {104, 520}, {});
    d->NumeroPage = 1;
    EXPECT_EQ(substitue(*d, "%C2"), "lieu=labo");
}

TEST_F(TexteDessin, TikzOfALineWithItsStyleAndHeads)
{
    Tdessin* d = ligne({100, 520}, {300, 320});
    d->pen = {clRed, psDash, 1};
    d->MotifTexte = mtFleche;
    QStringList latex;
    d->DrawLatex(latex);
    ASSERT_EQ(latex.size(), 1);
    // On these linear axes x is the pixel minus 4 and y is 620 minus the pixel, so (100, 520)
    // becomes (96, 100) and (300, 320) becomes (296, 300).
    EXPECT_EQ(latex[0], "\\draw[red,dashed,->,thick](axis cs:96,100) -- (axis cs:296,300);");
}

// The lines and captions of the picture stand where the screen draws them, on linear and on
// logarithmic axes: a line between its points, a guide to constant k from the bottom or the left
// edge, a caption centred where its annotation is written.
TEST_F(TexteDessin, TikzOfLinesAndCaptionsIsWhereTheScreenDrawsThem)
{
    // Captures the four coordinates of a segment at the end of the command; the options before it
    // are not looked at.
    const QRegularExpression segment(
        QStringLiteral("\\(axis cs:([^,]+),([^)]+)\\) -- \\(axis cs:([^,]+),([^)]+)\\);$"));
    const QRegularExpression noeud(QStringLiteral("^\\\\draw\\[red\\] \\(axis cs:([^,]+),([^)]+)\\) node"));
    // WindowRT goes from graph coordinates to pixels, the way back from MondeRT below, so both
    // axis scalings can be compared in pixels.
    auto pixel = [this](double a, double b) {
        QPoint p;
        g.WindowRT(a, b, mondeY, p.rx(), p.ry());
        return p;
    };
    for (const bool log : {false, true}) {
        for (const char* guide : {"", "x", "y"}) {
            SCOPED_TRACE(testing::Message() << (log ? "log " : "linear ") << guide);
            g.Dessins.Clear();
            g.monde[mondeX].Graduation = log ? gLog : gLin;
            g.monde[mondeY].Graduation = log ? gLog : gLin;
            if (log) {
                g.SetMonde(mondeY, 0, 0, 3, 3);
            } else {
                GraphePlace::place(mondeY);
            }
            for (Tmonde& w : g.monde) {
                w.miniInt = -100000;
                w.maxiInt = 100000;
            }
            Tdessin* d = ligne({100, 520}, {300, 320});
            // The ends are computed again with the axes just set, which puts them at the same two
            // pixels on linear and logarithmic scales.
            g.MondeRT(100, 520, mondeY, d->x1, d->y1);
            g.MondeRT(300, 320, mondeY, d->x2, d->y2);
            d->pen = {clRed, psSolid, 1};
            d->TexteLigne = tlEcartY;
            // Comparing with a std::string compares the characters; two const char* would compare
            // addresses.
            d->nomX = guide == std::string("x") ? QStringLiteral("k") : QString();
            d->nomY = guide == std::string("y") ? QStringLiteral("k") : QString();
            // Painting comes first: it yields the screen segments to compare with and creates the
            // caption checked below.
            const std::vector<QLine> ecran = segments(*trace(*d));
            ASSERT_FALSE(ecran.empty());
            ASSERT_NE(d->sousDessin, nullptr);
            // The caption has to be painted as well, since its pixel position x2i, y2i is read
            // further down.
            trace(*d->sousDessin);
            QStringList latex;
            d->DrawLatex(latex);
            ASSERT_EQ(latex.size(), 2);
            const QRegularExpressionMatch m = segment.match(latex[0]);
            ASSERT_TRUE(m.hasMatch()) << latex[0].toStdString();
            const QPoint a = pixel(m.captured(1).toDouble(), m.captured(2).toDouble());
            const QPoint b = pixel(m.captured(3).toDouble(), m.captured(4).toDouble());
            // Two pixels of tolerance, horizontal and vertical added, leave room for rounding to
            // whole pixels.
            EXPECT_LE((a - ecran[0].p1()).manhattanLength(), 2) << latex[0].toStdString();
            EXPECT_LE((b - ecran[0].p2()).manhattanLength(), 2) << latex[0].toStdString();
            const QRegularExpressionMatch n = noeud.match(latex[1]);
            ASSERT_TRUE(n.hasMatch()) << latex[1].toStdString();
            const QPoint c = pixel(n.captured(1).toDouble(), n.captured(2).toDouble());
            EXPECT_LE((c - QPoint(d->sousDessin->x2i, d->sousDessin->y2i)).manhattanLength(), 2)
                << latex[1].toStdString();
            EXPECT_TRUE(latex[1].endsWith(QStringLiteral("node[align=center] {") +
                                          TexteBrutVersLatex(d->sousDessin->Texte.value(0)) +
                                          QStringLiteral("} ;")))
                << latex[1].toStdString();
            // The caption annotation leaves its text to the line.
            latex.clear();
            d->sousDessin->DrawLatex(latex);
            EXPECT_TRUE(latex.isEmpty());
        }
    }
}

// A text is one node where the screen writes it, its lines converted as texts, centred on its
// position as on the screen or starting there.
TEST_F(TexteDessin, TikzOfATextIsOneNodeWhereTheScreenWritesIt)
{
    g.monde[mondeX].Fexposant = 1000;
    Tdessin* d = texte({104, 520}, {300, 300}, {"first", "", "%S", "50% a_b"});
    d->NumeroPage = 1;
    QStringList latex;
    d->DrawLatex(latex);
    ASSERT_EQ(latex.size(), 1);
    // The empty line is dropped, %S becomes the page comment, and % and _ are escaped. The
    // position is the second point: 620 - 300 = 320, and x is 300 - 4 = 296 divided by the
    // Fexposant of 1000, hence 0.296.
    EXPECT_EQ(latex[0],
              "\\draw[blue] (axis cs:0.296,320) node[align=center] {first\\\\run A\\\\50\\% a\\_b} ;");
    // Without centring, the position is the lower left corner of the text, which TikZ calls the
    // south west anchor.
    d->centre = false;
    latex.clear();
    d->DrawLatex(latex);
    ASSERT_EQ(latex.size(), 1);
    EXPECT_TRUE(latex[0].contains("node[align=center,anchor=south west] {first")) << latex[0].toStdString();
}

} // namespace
