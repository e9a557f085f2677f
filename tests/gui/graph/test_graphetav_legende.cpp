#include "graphe_essai.h"

#include "graph/bordsrect.h"
#include "graph/choixidentpages.h"
#include "graph/couleursgraphe.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "platform/couleurs.h"

#include <QColor>
#include <algorithm>
#include <limits>

namespace {

// The page identification dialog as the legend sees it.
class ChoixEssai : public TchoixIdentPages {
public:
    bool CommentaireCoche() const override { return commentaire; }
    int NombreItems() const override { return static_cast<int>(coches.size()); }
    // An item beyond the list throws from at() instead of reading out of bounds, so a legend that
    // trusts a stale list makes the test fail.
    bool ItemCoche(int item) const override { return coches.at(static_cast<std::size_t>(item)); }
    void InitParam() override
    {
        ++reinitialisations;
        // The rebuilt list has one box per constant, then one per parameter, and none is ticked: a
        // choice made before the rebuild is lost.
        coches.assign(static_cast<std::size_t>(NbreConst + NbreParametres[ParamNormal]), false);
    }

    bool commentaire = false;
    std::vector<bool> coches;
    int reinitialisations = 0;
};

// Not owned: it points at a local of the running test, and FabriqueEssai hands out that same
// object on each call.
ChoixEssai* choixEssai = nullptr;

TchoixIdentPages* FabriqueEssai()
{
    return choixEssai;
}

class Legende : public GrapheEssai {
protected:
    void TearDown() override
    {
        // The test's local dialog is already destroyed when this runs, so neither the factory nor
        // the pointer may outlive it into the next test.
        fabriqueChoixIdentPages = nullptr;
        choixEssai = nullptr;
        GrapheEssai::TearDown();
    }
    // n pages with the comments "page 1", "page 2"... and one curve on page 1.
    void pages(int n)
    {
        page({0, 1, 2}, {0, 1, 2}, x, y);
        for (int p = 1; p <= n; ++p) {
            // Page 1 comes from page() with its data. The others are bare objects with a number
            // and a comment, which is what the legend needs of them.
            if (p > 1) {
                tabPages[static_cast<std::size_t>(p)] = std::make_unique<Tpage>();
                tabPages[static_cast<std::size_t>(p)]->Numero = p;
            }
            tabPages[static_cast<std::size_t>(p)]->CommentaireP = QStringLiteral("page %1").arg(p);
        }
        // rangee() divides by this count, so pages() has to run before it.
        NbrePages = n;
        courbe({0, 1, 2}, {0, 1, 2}, {trLigne});
        g.superposePage = true;
        g.identificationPages = true;
    }
    // The texts of the rows, from top to bottom.
    std::vector<Tenregistrement> lignes(const EnregistreurPeinture& e) const
    {
        // Nothing is sorted here: the order is that of recording, and the tests that index the
        // result rely on the legend being written row by row.
        std::vector<Tenregistrement> t;
        for (const Tenregistrement& r : e.textes()) {
            // The abscissa's title stands below the plot's right end.
            if (r.points[0].x() > Droite(g.LimiteCourbe) && r.points[0].y() < Bas(g.LimiteCourbe)) {
                t.push_back(r);
            }
        }
        return t;
    }
    // Top of the row of page p, counted from 1. The division comes first and truncates: with a
    // plot 304 high and 5 pages a row is 60, and page 3 starts at 120 + HautCarac. Inactive pages
    // are counted too, so they keep their slot.
    int rangee(int p) const { return (p - 1) * (g.LimiteCourbe.height() / NbrePages) + g.HautCarac; }
};

TEST_F(Legende, ARowPerActivePageAtItsOwnPlace)
{
    pages(5);
    tabPages[3]->Active = false;
    EnregistreurPeinture e(800, 400);
    peint(e, QRect(0, 0, 800, 400));
    const auto t = lignes(e);
    ASSERT_EQ(t.size(), 4U);
    const int h = g.LimiteCourbe.height() / 5;
    const int pagesVues[] = {1, 2, 4, 5};
    for (std::size_t k = 0; k < 4; ++k) {
        const int p = pagesVues[k];
        SCOPED_TRACE(p);
        EXPECT_EQ(t[k].chaine, QStringLiteral("page %1").arg(p));
        // The text must lie strictly inside its own slot. If the rows closed up over inactive page
        // 3, page 4 would be written one slot too high and fail here.
        EXPECT_GT(t[k].points[0].y(), rangee(p));
        EXPECT_LT(t[k].points[0].y(), rangee(p) + h);
    }
    // A rule above each drawn row, none above the inactive page's.
    const int l = Droite(g.LimiteCourbe) + g.Marge;
    std::vector<int> regles;
    for (const Tenregistrement& r : e.figures) {
        // A rule is a horizontal line from one margin right of the plot to 800, the right edge of
        // the surface.
        if (r.genre == Tenregistrement::ligne && r.points[0].x() == l && r.points[1].x() == 800 &&
            r.points[0].y() == r.points[1].y()) {
            regles.push_back(r.points[0].y());
        }
    }
    // The whole list is compared, so an extra rule for page 3 fails as surely as a missing one.
    EXPECT_EQ(regles, (std::vector<int>{rangee(1), rangee(2), rangee(4), rangee(5)}));
}

TEST_F(Legende, PageFourteenTakesTheColourOfPageOne)
{
    pages(14);
    reperePage = 2;
    EnregistreurPeinture e(800, 800);
    peint(e, QRect(0, 0, 800, 800));
    const auto t = lignes(e);
    ASSERT_EQ(t.size(), 14U);
    EXPECT_EQ(t[13].chaine, QStringLiteral("page 14"));
    EXPECT_EQ(t[13].couleur, plateforme::VersQColor(CouleurPageDefaut(14)).rgb());
    EXPECT_EQ(t[13].couleur, t[0].couleur);
    // Without this, the equality above would also hold if the rows shared a single colour.
    EXPECT_NE(t[1].couleur, t[0].couleur);
}

TEST_F(Legende, TextOfTheTickedCommentConstantsAndParameters)
{
    auto q = std::make_unique<Tgrandeur>();
    q->init(QStringLiteral("L"), QStringLiteral("m"), QString(), Constante);
    Tgrandeur* L = tabGrandeurs[AjouteGrandeur(q)];
    ASSERT_EQ(NbreConst, 1);
    NbreParametres[ParamNormal] = 1;
    Tgrandeur* a = tabParametres[ParamNormal][1];
    a->nom = QStringLiteral("a");
    pages(2);
    for (int p = 1; p <= 2; ++p) {
        // The constant is worth p and the parameter 10p, so a value taken from the wrong page or
        // the wrong quantity changes the expected text.
        tabPages[static_cast<std::size_t>(p)]->ValeurConst[static_cast<std::size_t>(L->indexG)] = p;
        tabPages[static_cast<std::size_t>(p)]->ValeurParam[ParamNormal][1] = 10 * p;
    }
    ChoixEssai choix;
    choixEssai = &choix;
    fabriqueChoixIdentPages = FabriqueEssai;
    // Expected text of a row: the constant, then the parameter, joined by "; ". For page 2 these
    // are L at 2 and a at 20.
    auto valeurs = [&](int p) {
        return L->formatNomEtUnite(p, false) + QStringLiteral("; ") + a->formatNomEtUnite(10 * p, false);
    };
    struct Cas {
        const char* nom;
        bool commentaire;
        std::vector<bool> coches;
        QStringList attendu;
        int reinitialisations;
    };
    // A comment and the values are separate texts, hence four strings for two pages when both are
    // asked for. With nothing ticked, the row falls back on the comment.
    const Cas cas[] = {
        {"nothing ticked", false, {false, false}, {"page 1", "page 2"}, 0},
        {"comment, constant and parameter",
         true,
         {true, true},
         {"page 1", valeurs(1), "page 2", valeurs(2)},
         0},
        {"parameter alone",
         false,
         {false, true},
         {a->formatNomEtUnite(10, false), a->formatNomEtUnite(20, false)},
         0},
        // The list lost its parameter: it is rebuilt and the first row stays unfinished.
        {"list out of date", false, {true}, {"page 2"}, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        choix.commentaire = c.commentaire;
        // Set again for each case, because InitParam overwrites the list during the paint.
        choix.coches = c.coches;
        choix.reinitialisations = 0;
        EnregistreurPeinture e(900, 400);
        peint(e, QRect(0, 0, 900, 400));
        QStringList vus;
        for (const Tenregistrement& t : lignes(e)) {
            vus << t.chaine;
        }
        EXPECT_EQ(vus, c.attendu);
        // In the last case one box faces two quantities, so the first row triggers the rebuild.
        // The second row finds a list of the right length, with nothing ticked, and writes its
        // comment; hence one rebuild and not two.
        EXPECT_EQ(choix.reinitialisations, c.reinitialisations);
    }

    // Page 2 not fitted yet: its row tells the constant alone.
    tabPages[2]->ValeurParam[ParamNormal][1] = std::numeric_limits<double>::quiet_NaN();
    choix.commentaire = false;
    choix.coches = {true, true};
    EnregistreurPeinture e(900, 400);
    peint(e, QRect(0, 0, 900, 400));
    QStringList vus;
    for (const Tenregistrement& t : lignes(e))
        vus << t.chaine;
    // The missing parameter takes its separator with it: no "; " is left after the constant.
    EXPECT_EQ(vus, (QStringList{valeurs(1), L->formatNomEtUnite(2, false)}));
}

TEST_F(Legende, ATextConstantShowsItsText)
{
    // A text constant holds no number: the legend writes its text on each page.
    auto q = std::make_unique<Tgrandeur>();
    q->init(QStringLiteral("lieu"), QString(), QString(), Constante);
    q->fonct->genreC = g_texte;
    const TcodeGrandeur lieu = AjouteGrandeur(q);
    ASSERT_EQ(NbreConst, 1);
    pages(2);
    // The text is stored in TexteConst under the code that AjouteGrandeur returned.
    tabPages[1]->TexteConst[static_cast<std::size_t>(lieu)] = QStringLiteral("labo");
    tabPages[2]->TexteConst[static_cast<std::size_t>(lieu)] = QStringLiteral("room B");
    ChoixEssai choix;
    // One box for the one constant. A list of the wrong length would be rebuilt unticked, as in
    // the out-of-date case above, and the comments would appear instead.
    choix.coches = {true};
    choixEssai = &choix;
    fabriqueChoixIdentPages = FabriqueEssai;
    EnregistreurPeinture e(900, 400);
    peint(e, QRect(0, 0, 900, 400));
    QStringList vus;
    for (const Tenregistrement& t : lignes(e))
        vus << t.chaine;
    EXPECT_EQ(vus, (QStringList{"lieu=labo", "lieu=room B"}));
}

TEST_F(Legende, LongTextsWrapBetweenWordsAndEndInAnEllipsis)
{
    pages(2);
    tabPages[1]->CommentaireP =
        QStringLiteral("the temperature of the water bath was held at twenty degrees");
    tabPages[2]->CommentaireP = QStringLiteral("Sodiumhydroxidesolutionofunknownconcentration");
    EnregistreurPeinture e(800, 400);
    peint(e, QRect(0, 0, 800, 400));
    QStringList premiere;
    QString seconde;
    // The top of page 2's row separates the fragments of the two texts.
    const int milieu = rangee(2);
    for (const Tenregistrement& t : lignes(e)) {
        if (t.points[0].y() < milieu) {
            premiere << t.chaine;
        } else {
            seconde += t.chaine;
        }
    }
    EXPECT_GT(premiere.size(), 1);
    // Joining the pieces with single blanks gives back the comment, so the breaks fall on blanks
    // and no word is lost or cut.
    EXPECT_EQ(premiere.join(QLatin1Char(' ')), tabPages[1]->CommentaireP);
    // This word has no blank to break at and does not fit, so its row has to end in U+2026.
    EXPECT_TRUE(seconde.endsWith(QChar(0x2026))) << qPrintable(seconde);
}

TEST_F(Legende, SampleOfLineStyleOrMarkerBeforeTheText)
{
    pages(2);
    struct Cas {
        std::uint8_t repere;
        // Blanks expected before the text, which leave room for the sample drawn there.
        int blancs;
    };
    for (const Cas& c : {Cas{0, 9}, Cas{1, 6}}) {
        SCOPED_TRACE(c.repere);
        reperePage = c.repere;
        motifCourbe[2] = mCroix;
        EnregistreurPeinture e(800, 400);
        peint(e, QRect(0, 0, 800, 400));
        const auto t = lignes(e);
        ASSERT_EQ(t.size(), 2U);
        EXPECT_EQ(t[1].chaine, QString(c.blancs, QLatin1Char(' ')) + QStringLiteral("page 2"));
        const int l = Droite(g.LimiteCourbe) + g.Marge;
        const int haut = rangee(2);
        std::vector<QPolygon> rouges;
        for (const Tenregistrement& r : e.figures) {
            // The strict comparison leaves out the rule at the top of the row as well as the whole
            // of page 1's row.
            if (r.genre == Tenregistrement::ligne && r.couleur == rouge && r.points[0].y() > haut) {
                rouges.push_back(r.points);
            }
        }
        if (c.repere == 0) {
            // A stretch of the page's line style, three letters long.
            const int ys = haut + g.HautCarac / 2;
            EXPECT_TRUE(std::any_of(rouges.begin(), rouges.end(),
                                    [&](const QPolygon& s) { return s[0] == QPoint(l, ys); }));
        } else {
            // The page's marker: a cross centred a letter in.
            const QPoint centre(l + g.LargCarac, haut + g.HautCarac * 2 / 3);
            // Half the width of the cross. Its horizontal arm, drawn from left to right, is enough
            // to recognise the marker; with HautCarac at 18 it lies 12 pixels below the top of the
            // row.
            const int d = g.dimPoint;
            EXPECT_TRUE(std::any_of(rouges.begin(), rouges.end(), [&](const QPolygon& s) {
                return s[0] == centre - QPoint(d, 0) && s[1] == centre + QPoint(d, 0);
            }));
        }
    }
}

} // namespace
