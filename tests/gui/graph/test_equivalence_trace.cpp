#include "equivalence_essai.h"

#include "model/modeleequivalence.h"
#include "platform/couleurs.h"
#include "reglages/options_reglages.h"
#include "util/tavutil_couleurs.h"
#include "util/tavutil_nombres.h"

#include <QRegularExpression>
#include <cmath>

namespace {

using TraceMarques = EquivalenceEssai;

// The straight line y = 2x + 1 over rows 0..40 of quantity y, on world 0 over 0..40 and world 1
// over 0..100: the parabolas of every row have the same slope.
class TraceDroiteDonnees : public EquivalenceEssai {
protected:
    void SetUp() override
    {
        EquivalenceEssai::SetUp();
        TVecteur vx;
        TVecteur vy;
        for (int i = 0; i <= 40; ++i) {
            vx.push_back(i);
            vy.push_back(2 * i + 1);
        }
        marque(vx, vy, x, y, 0, 40, 0, 100);
    }
    Tequivalence* equivalence(int i1, int i2)
    {
        Tequivalence* e = ajouteMarque(lrEquivalence, 0, 0, 0);
        e->index1 = i1;
        e->index2 = i2;
        return e;
    }
};

TEST_F(TraceDroiteDonnees, BuildsTheEquivalenceOnlyWhenItsWindowsFitTheCurve)
{
    // The parabolas take two thirds of the rows between the two points, odd, within 3..7:
    // 10 rows give 7 points (3 on each side), 30 rows 7, 3 rows 3 (1 on each side), 12 rows 7
    // and 8 rows 5 (2 on each side).
    struct Cas {
        int i1;
        int i2;
        bool construit;
    };
    const Cas cas[] = {
        {3, 13, true}, {2, 12, false}, {3, 33, true},   {2, 32, false}, {1, 4, true},
        {0, 3, false}, {30, 38, true}, {30, 39, false}, {28, 37, true}, {28, 40, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.i1 << ".." << c.i2);
        marques().Clear();
        Tequivalence* e = equivalence(c.i1, c.i2);
        const auto r = trace(*e);
        EXPECT_EQ(e->correcte, c.construit);
        if (c.construit) {
            // The two points of contact on the line, the slope of the line.
            EXPECT_NEAR(e->pente, 2, 1e-9);
            EXPECT_NEAR(e->x1, c.i1, 1e-9);
            EXPECT_NEAR(e->y2, 2 * e->x2 + 1, 1e-9);
            EXPECT_NEAR(e->phe, 2 * e->ve + 1, 1e-9);
        } else {
            EXPECT_TRUE(r->figures.empty());
        }
    }
}

TEST_F(TraceMarques, BuildsATitrationWithTheLogarithmicModelsOnAPhCurve)
{
    for (bool estPh : {true, false}) {
        SCOPED_TRACE(estPh);
        g.courbes.Clear();
        marques().Clear();
        titrage(0.5, estPh ? ph : u);
        int iApres = 0;
        double penteTg = 0;
        TconstructionTangentes r;
        ASSERT_TRUE(g.ChercheVpH(16, iApres, penteTg, r));
        Tequivalence* e = ajouteMarque(lrEquivalence, r.ve, r.phe, penteTg);
        e->index1 = r.i1;
        e->index2 = iApres;
        const auto dessin = trace(*e);
        ASSERT_TRUE(e->correcte);
        EXPECT_NEAR(e->ve, 10, 0.1);
        EXPECT_NEAR(e->phe, 7, 1.5);
        EXPECT_LT(e->x1, 10);
        EXPECT_GT(e->x2, 10);
        // The construction curves come first: the two models on a pH curve, the parabolas
        // around the two rows otherwise, each with its red disc.
        const std::vector<QPolygon> courbes = dessin->polylignes();
        ASSERT_GE(courbes.size(), 2u);
        int xi = 0;
        int yi = 0;
        if (estPh) {
            g.WindowXY(modeleAvant.Xl[0], modeleAvant.Yl[0], mondeY, xi, yi);
            EXPECT_EQ(modeleAvant.debut, r.i1 - 2);
        } else {
            g.WindowXY(vt[static_cast<std::size_t>(r.i1 - 2)], 0, mondeY, xi, yi);
            yi = courbes[0].first().y();
        }
        EXPECT_EQ(courbes[0].first(), QPoint(xi, yi));
        EXPECT_EQ(courbes[0].size(), 41);
        EXPECT_EQ(courbes[1].size(), 41);
        EXPECT_GE(dessin->compte(Tenregistrement::ellipse), 2);
    }
}

TEST_F(TraceMarques, CutsTheTangentsToTheirBox)
{
    titrage();
    EnregistreurPeinture r(800, 656);
    surCanevas(r, [this] {
        // Horizontal: from one side of the box to the other.
        g.TraceDroite(5, 7, 0, 2, 6, 8, 8, mondeY);
        // Beyond the worlds, the box is cut to them.
        g.TraceDroite(10, 7, 1, -50, -50, 50, 50, mondeY);
    });
    const std::vector<QLine> s = segments(r);
    ASSERT_EQ(s.size(), 2u);
    int xa = 0;
    int ya = 0;
    int xb = 0;
    int yb = 0;
    g.WindowXY(2, 7, mondeY, xa, ya);
    g.WindowXY(8, 7, mondeY, xb, yb);
    EXPECT_EQ(s[0], QLine(xa, ya, xb, yb));
    g.WindowXY(3, 0, mondeY, xa, ya);
    g.WindowXY(17, 14, mondeY, xb, yb);
    EXPECT_EQ(s[1], QLine(xa, ya, xb, yb));
}

TEST_F(TraceMarques, DrawsTheGuidesOfAValueReadOnEachWorld)
{
    place(2);
    place(3);
    struct Cas {
        TindiceMonde monde;
        std::vector<QLine> lignes;
    };
    const Cas cas[] = {
        {mondeY, {QLine(104, 320, 104, 620), QLine(4, 320, 104, 320)}},
        {2, {QLine(104, 320, 104, 620), QLine(796, 320, 104, 320)}},
        {3, {QLine(104, 320, 104, 620)}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.monde);
        marques().Clear();
        Tequivalence* e = ajouteMarque(lrXdeY, 100, 300);
        e->mondepH = c.monde;
        e->pen.couleur = clOlive;
        const auto r = trace(*e);
        EXPECT_TRUE(e->correcte);
        EXPECT_EQ(segments(*r), c.lignes);
        EXPECT_EQ(QPoint(e->vei, e->phei), QPoint(104, 320));
        // Drawn in the crosshair colour of the options; the colour the document gave it stays
        // for the next save.
        for (const Tenregistrement& f : r->figures)
            EXPECT_EQ(f.couleur, plateforme::VersQColor(couleurReticule).rgb());
        EXPECT_EQ(e->pen.couleur, clOlive);
    }
}

TEST_F(TraceMarques, WritesTheTangentsAndGuidesAsTikz)
{
    styleTangente = psDashDot;
    for (TligneRappel genre : {lrX, lrY, lrPente}) {
        SCOPED_TRACE(genre);
        QStringList latex;
        ajouteMarque(genre, 100, 300)->DrawLatex(latex);
        EXPECT_TRUE(latex.isEmpty());
    }
    Tequivalence* e = ajouteMarque(lrEquivalenceManuelle, 200, 200, 1);
    e->x1 = 100;
    e->y1 = 100;
    e->x2 = 300;
    e->y2 = 300;
    // The picture takes the colour the screen draws tangents in, whatever the marker holds.
    e->pen.couleur = clOlive;
    const TColor tangentes = couleurTangente;
    couleurTangente = clRed;
    QStringList latex;
    e->DrawLatex(latex);
    couleurTangente = tangentes;
    // The guides, then the normal to the tangents and the tangents through point 2, point 1 and
    // the marker point, as the screen draws them.
    ASSERT_EQ(latex.size(), 5);
    EXPECT_TRUE(latex[0].startsWith("\\draw[dotted,thick] (axis cs:0,200) node[above right] {"));
    auto point = [](double a, double b) {
        return QStringLiteral("(axis cs:") + ReelVersTexteLatex(a) + u',' + ReelVersTexteLatex(b) + u')';
    };
    const QString debut =
        QStringLiteral("\\draw[") + CouleurLatex(clRed) + QStringLiteral(",dash dot,thick] ");
    EXPECT_EQ(latex[1], debut + point(0, 400) + " -- " + point(400, 0) + ";");
    EXPECT_EQ(latex[2], debut + point(0, 0) + " -- " + point(400, 400) + ";");
    for (int k = 1; k < 5; ++k) {
        EXPECT_TRUE(latex[k].contains(",dash dot,thick]"));
    }
}

// A tangent stays the tangent of the curve the screen shows: on a log scale it is drawn with the
// slope the curve has there, and the LaTeX picture, whose axes are logarithmic too, draws it
// between the same points. y = x² is straight on log-log axes, y = e^x on a log ordinate and
// y = ln x on a log abscissa: each end of such a tangent lies on its curve.
TEST_F(TraceMarques, TangentsOnLogScalesAreWrittenWhereTheScreenDrawsThem)
{
    struct Cas {
        const char* nom;
        Tgraduation gx;
        Tgraduation gy;
        double x0;
        double x1;
        double y0;
        double y1;
        double (*f)(double);
        double (*derivee)(double);
        double x;
        const char* pente; // as the label writes it, in the units of the scales
    };
    const Cas cas[] = {
        {"loglog", gLog, gLog, 0, 3, 0, 6, [](double v) { return v * v; }, [](double v) { return 2 * v; }, 10,
         "2.00"},
        {"semilogy", gLin, gLog, 0, 6, -1, 3, [](double v) { return std::exp(v); },
         [](double v) { return std::exp(v); }, 2, "0.434"},
        {"semilogx", gLog, gLin, -1, 3, -3, 7, [](double v) { return std::log(v); },
         [](double v) { return 1 / v; }, 10, "2.30"},
        {"linear", gLin, gLin, 0, 20, 0, 400, [](double v) { return v * v; }, [](double v) { return 2 * v; },
         10, "20.0"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        marques().Clear();
        g.monde[mondeX].Graduation = c.gx;
        g.monde[mondeY].Graduation = c.gy;
        place(mondeY, c.y0, c.y1);
        g.SetMonde(mondeY, c.x0, c.y0, c.x1, c.y1);
        for (Tmonde& w : g.monde) {
            w.miniInt = -100000;
            w.maxiInt = 100000;
        }
        Tequivalence* e = ajouteMarque(lrTangente, c.x, c.f(c.x), c.derivee(c.x));
        const auto ecran = trace(*e);
        const std::vector<QLine> s = segments(*ecran);
        ASSERT_EQ(s.size(), 1u);
        QStringList latex;
        e->DrawLatex(latex);
        ASSERT_EQ(latex.size(), 2);
        const QRegularExpression ligne(
            QStringLiteral("\\(axis cs:([^,]+),([^)]+)\\) -- \\(axis cs:([^,]+),([^)]+)\\);$"));
        const QRegularExpressionMatch m = ligne.match(latex[0]);
        ASSERT_TRUE(m.hasMatch()) << latex[0].toStdString();
        const double xa = m.captured(1).toDouble();
        const double ya = m.captured(2).toDouble();
        const double xb = m.captured(3).toDouble();
        const double yb = m.captured(4).toDouble();
        // A tangent of some length, its ends on the curve when the curve is straight on the
        // screen.
        EXPECT_GT(std::abs(xb - xa), 0.1 * c.x);
        if (c.gx != gLin || c.gy != gLin) {
            EXPECT_NEAR(ya, c.f(xa), 2e-3 * std::max(1.0, std::abs(c.f(xa))));
            EXPECT_NEAR(yb, c.f(xb), 2e-3 * std::max(1.0, std::abs(c.f(xb))));
        } else {
            EXPECT_NEAR(ya, c.f(c.x) + c.derivee(c.x) * (xa - c.x), 1e-2);
        }
        // The slope in the units the label names: decades on a log scale (1/ln 10, a number
        // written as it is, and ln 10 on one log scale, the power on two).
        const qsizetype valeur = latex[1].indexOf(QStringLiteral("=") + QLatin1String(c.pente));
        ASSERT_GE(valeur, 0) << latex[1].toStdString();
        EXPECT_FALSE(latex[1].at(valeur + 1 + qsizetype(strlen(c.pente))).isDigit())
            << latex[1].toStdString();
        // The screen's line joins the same two pixels.
        QPoint a;
        QPoint b;
        g.WindowRT(xa, ya, mondeY, a.rx(), a.ry());
        g.WindowRT(xb, yb, mondeY, b.rx(), b.ry());
        const QLine vue = s[0].x1() <= s[0].x2() ? s[0] : QLine(s[0].p2(), s[0].p1());
        EXPECT_LE((vue.p1() - a).manhattanLength(), 2) << vue.p1().x() << ',' << vue.p1().y();
        EXPECT_LE((vue.p2() - b).manhattanLength(), 2) << vue.p2().x() << ',' << vue.p2().y();
    }
}

// The guides of a crosshair run to the edges of the plot in the values pgfplots reads, on a
// logarithmic scale as on a linear one; its labels are texts.
TEST_F(TraceMarques, CrosshairGuidesReachTheEdgesOfALogScale)
{
    Tmonde& m0 = g.monde[mondeX];
    Tmonde& m1 = g.monde[mondeY];
    m0.Graduation = gLin;
    m0.mini = -50;
    m0.maxi = 400;
    m1.Graduation = gLog;
    m1.mini = 1;
    m1.maxi = 3;
    QStringList latex;
    ajouteMarque(lrReticule, 200, 100)->DrawLatex(latex);
    ASSERT_EQ(latex.size(), 1);
    EXPECT_EQ(latex[0], "\\draw[dash dot,thick] (axis cs:-50,100) node[above right] {100.0 } -- "
                        "(axis cs:200,100) -- (axis cs:200,10) node[above right] {200.0 } ;");
}

} // namespace
