#include "dessin_essai.h"

#include "model/compile_impression.h"
#include "model/compile_incertitude.h"
#include "reglages/options_reglages.h"
#include "util/tavutil_texte.h"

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
        k = constante(QStringLiteral("k"), 0);
        page->ValeurConst[k->indexG] = 7;
    }
    void TearDown() override
    {
        NbreParametres[ParamNormal] = 0;
        tabParametres[ParamNormal][1]->nom.clear();
        tabModeles[1].reset();
        tabModeles[2].reset();
        tabModelesGlb[1].reset();
        NbreModeles = 0;
        NbreModelesGlb = 0;
        DessinEssai::TearDown();
    }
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
    ASSERT_FALSE(parametre.isEmpty());
    struct Cas {
        QString ligne;
        QString attendu;
    };
    const Cas cas[] = {
        {"%S at %x!", "run A at " + x->formatNomEtUnite(100, false) + "!"},
        {"%Y", y->formatNomEtUnite(100, false)},
        {"%S then %S", "run A then %S"},
        {"%P10", parametre + "0"},
        {"%p2 gone", " gone"},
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
    modeleNumerique = true;
    EXPECT_EQ(substitue(*d, "%M2*"), expressionNumerique(*tabModeles[2]) + "*");
}

TEST_F(TexteDessin, TikzOfALineAndItsCaption)
{
    Tdessin* d = ligne({100, 520}, {300, 320});
    d->pen = {clRed, psDash, 1};
    d->MotifTexte = mtFleche;
    QStringList latex;
    d->DrawLatex(latex);
    ASSERT_EQ(latex.size(), 1);
    EXPECT_EQ(latex[0], "\\draw[red,dashed,->,thick](axis cs:96,100) -- (axis cs:296,300);");

    // The caption goes on the side of the middle of the abscissa range that has more room.
    d->TexteLigne = tlEcartY;
    d->MotifTexte = mtDoubleFleche;
    d->pen.style = psSolid;
    trace(*d);
    latex.clear();
    d->DrawLatex(latex);
    ASSERT_EQ(latex.size(), 2);
    EXPECT_EQ(latex[0], "\\draw[red,<->,thick](axis cs:96,100) -- (axis cs:296,300);");
    EXPECT_EQ(latex[1], "\\draw[red] (axis cs:196,200) node[right] {" +
                            TexteBrutVersLatex(d->sousDessin->Texte.value(0)) + "} ;");
    // The caption annotation leaves its text to the line.
    latex.clear();
    d->sousDessin->DrawLatex(latex);
    EXPECT_TRUE(latex.isEmpty());

    place(*d, {500, 520}, {700, 320});
    trace(*d);
    latex.clear();
    d->DrawLatex(latex);
    ASSERT_EQ(latex.size(), 2);
    EXPECT_TRUE(latex[1].contains("(axis cs:596,200) node[left] {")) << latex[1].toStdString();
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
    EXPECT_EQ(latex[0], "\\draw[blue] (axis cs:0.296,320) node[align=center] {first\\\\run A\\\\50\\% a\\_b} ;");
    d->centre = false;
    latex.clear();
    d->DrawLatex(latex);
    ASSERT_EQ(latex.size(), 1);
    EXPECT_TRUE(latex[0].contains("node[align=center,anchor=south west] {first")) << latex[0].toStdString();
}

} // namespace
