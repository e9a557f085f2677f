#include "graphe_essai.h"

#include "graph/bordsrect.h"
#include "graph/couleursgraphe.h"
#include "platform/couleurs.h"
#include "util/tavutil_messages.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <algorithm>

namespace {

class Axes : public GrapheEssai {
protected:
    // The vertical lines from the top to the bottom of the plot, in that colour.
    static std::vector<int> colonnesGrille(const EnregistreurPeinture& e, const QRect& courbe, QRgb couleur)
    {
        std::vector<int> colonnes;
        for (const Tenregistrement& f : e.figures) {
            if (f.genre == Tenregistrement::ligne && f.couleur == couleur &&
                f.points[0].x() == f.points[1].x() && f.points[0].y() == Haut(courbe) &&
                f.points[1].y() == Bas(courbe)) {
                colonnes.push_back(f.points[0].x());
            }
        }
        return colonnes;
    }
    static bool contientLigne(const EnregistreurPeinture& e, QPoint a, QPoint b)
    {
        return std::any_of(e.figures.begin(), e.figures.end(), [&](const Tenregistrement& f) {
            return f.genre == Tenregistrement::ligne &&
                   ((f.points[0] == a && f.points[1] == b) || (f.points[0] == b && f.points[1] == a));
        });
    }
    // Every text written, end to end: a title may reach the painter in pieces, one per script.
    static QString texteContinu(const EnregistreurPeinture& e)
    {
        QString t;
        for (const Tenregistrement& f : e.textes()) {
            t += f.chaine;
        }
        return t;
    }
    static std::vector<QString> chaines(const EnregistreurPeinture& e)
    {
        std::vector<QString> t;
        for (const Tenregistrement& f : e.textes()) {
            t.push_back(f.chaine);
        }
        return t;
    }
};

TEST_F(Axes, OnlyCurveOnWorldTwoGetsTheRightAxis)
{
    courbe({0, 1, 2}, {1, 5, 3}, {trLigne}, 2);
    // World 1 keeps a range from an earlier curve.
    fixe(mondeX, 0, 2);
    fixe(mondeY, 0, 10);
    fixe(2, 0, 10);
    g.coordonnee[1].nomY = "y";
    EnregistreurPeinture e(600, 400);
    peint(e, QRect(0, 0, 600, 400));
    ASSERT_TRUE(g.grapheOK);
    EXPECT_FALSE(g.monde[mondeY].defini);
    const Tmonde& w = g.monde[2];
    const int axe = Droite(g.LimiteCourbe);
    EXPECT_TRUE(contientLigne(e, {axe, w.courbeBottom}, {axe, w.courbeTop}));
    // Its graduation is written right of the axis; nothing is written left of it in the band.
    int labels = 0;
    for (const Tenregistrement& t : e.textes()) {
        const int yt = t.points[0].y();
        if (yt > w.courbeTop + g.HautCarac && yt < w.courbeBottom - g.HautCarac) {
            EXPECT_GT(t.points[0].x(), axe) << t.chaine.toStdString();
            ++labels;
        }
    }
    EXPECT_GE(labels, 2);
    // The title is on the right and marks where it can be clicked.
    EXPECT_EQ(g.monde[2].TitreAxe, QStringList{"y"});
    EXPECT_GT(g.coordonnee[1].regionTitre.left(), g.LimiteFenetre.width() / 2);
    EXPECT_EQ(g.coordonnee[1].iCourbe, 0);
}

TEST_F(Axes, LogAbscissaOverFiveDecadesCarriesGridOnEveryMinorTick)
{
    g.monde[mondeX].Graduation = gLog;
    g.OptionGraphe = {OgQuadrillage};
    courbe({1, 10, 100, 1000, 10000, 100000}, {0, 1, 2, 3, 4, 5});
    EnregistreurPeinture e(800, 500);
    peint(e, QRect(0, 0, 800, 500));
    ASSERT_EQ(g.monde[mondeX].Graduation, gLog);
    ASSERT_DOUBLE_EQ(g.monde[mondeX].mini, 0);
    ASSERT_DOUBLE_EQ(g.monde[mondeX].maxi, 5.05);
    // 2..9 in each of the five decades; the decades but the first, which is the ordinate axis.
    const QRgb claire = plateforme::VersQColor(CouleurClaire(couleurAxe)).rgb();
    EXPECT_EQ(colonnesGrille(e, g.LimiteCourbe, claire).size(), 40U);
    const QRgb axe = plateforme::VersQColor(couleurAxe).rgb();
    EXPECT_EQ(colonnesGrille(e, g.LimiteCourbe, axe).size(), 5U);
    const std::vector<QString> t = chaines(e);
    for (const double decade : {10.0, 100.0, 1000.0, 1e4}) {
        const QString label = g.monde[mondeX].FormatMonde(decade);
        EXPECT_NE(std::find(t.begin(), t.end(), label), t.end()) << label.toStdString();
    }
}

TEST_F(Axes, OnPaperTheMinorGridKeepsDotsOfTheScreensSize)
{
    g.monde[mondeX].Graduation = gLog;
    g.OptionGraphe = {OgQuadrillage};
    courbe({1, 10, 100, 1000}, {0, 1, 2, 3});
    // A graph on a page of 600 dots per inch.
    impressionEnCours = true;
    g.PixelsPerInchX = g.PixelsPerInchY = 600;
    EnregistreurPeinture e(4000, 2500);
    peint(e, QRect(0, 0, 4000, 2500));
    const QRgb claire = plateforme::VersQColor(CouleurClaire(couleurAxe)).rgb();
    int lignes = 0;
    for (const Tenregistrement& f : e.figures) {
        if ((f.genre == Tenregistrement::ligne || f.genre == Tenregistrement::polyligne) &&
            f.couleur == claire) {
            ++lignes;
            EXPECT_EQ(f.stylePlume, Qt::DotLine);
            EXPECT_EQ(f.largeurPlume, 6);
        }
    }
    EXPECT_GE(lignes, 16);
}

TEST_F(Axes, LabelsBetweenDecadesFollowTheRoomThere)
{
    struct Cas {
        double xMax;
        QStringList presents;
        QStringList absents;
    };
    // On 800 pixels: five decades leave room for 3 only, three for 2 and 5, one for all of them
    // as long as they keep apart.
    const Cas cas[] = {
        {1e5, {"30", "300"}, {"20", "50", "200", "500"}},
        {1e3, {"20", "50", "200", "500"}, {"30", "300"}},
        {10, {"2", "3", "4", "5"}, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.xMax);
        g.raz();
        g.monde[mondeX].Graduation = gLog;
        courbe({1, c.xMax}, {0, 1});
        EnregistreurPeinture e(800, 500);
        peint(e, QRect(0, 0, 800, 500));
        const std::vector<QString> t = chaines(e);
        for (const QString& label : c.presents) {
            EXPECT_NE(std::find(t.begin(), t.end(), label), t.end()) << label.toStdString();
        }
        for (const QString& label : c.absents) {
            EXPECT_EQ(std::find(t.begin(), t.end(), label), t.end()) << label.toStdString();
        }
    }
}

// The label of a graduation of the ordinate sits on the row of its value, its text centred on
// it, on linear and logarithmic scales alike.
TEST_F(Axes, OrdinateLabelsAreCentredOnTheRowsOfTheirValues)
{
    struct Cas {
        Tgraduation graduation;
        double yMin, yMax;
        std::vector<double> valeurs;
    };
    const Cas cas[] = {{gLin, 0, 30, {10, 20}}, {gLog, 1, 1e4, {10, 100, 1000}}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.graduation);
        g.raz();
        g.monde[mondeY].Graduation = c.graduation;
        g.OptionGraphe = {OgQuadrillage};
        courbe({0, 10}, {c.yMin, c.yMax});
        EnregistreurPeinture e(800, 500);
        peint(e, QRect(0, 0, 800, 500));
        const Tmonde& w = g.monde[mondeY];
        ASSERT_EQ(w.Graduation, c.graduation);
        const std::vector<Tenregistrement> textes = e.textes();
        for (const double v : c.valeurs) {
            const QString label = w.FormatMonde(v);
            SCOPED_TRACE(label.toStdString());
            const auto t = std::find_if(textes.begin(), textes.end(), [&](const Tenregistrement& f) {
                return f.chaine == label && f.points[0].x() < Gauche(g.LimiteCourbe);
            });
            ASSERT_NE(t, textes.end());
            QFont fonte(nomFonte);
            fonte.setPixelSize(t->taille);
            const QFontMetrics fm(fonte);
            const double centre = t->points[0].y() - fm.ascent() + fm.height() / 2.0;
            const int ligne = w.affecteEntier(c.graduation == gLog ? std::log10(v) : v);
            EXPECT_NEAR(centre, ligne, 1.0);
        }
    }
}

TEST_F(Axes, PseudoThreeDimensionalViewHasAnObliqueAxis)
{
    g.OptionGraphe = {OgPseudo3D};
    for (int k = 0; k < 5; ++k) {
        courbe({0, 1, 2}, {0, 1, 2.0 + k});
    }
    EnregistreurPeinture e(600, 400);
    peint(e, QRect(0, 0, 600, 400));
    const QPoint zero = pixel(0, 0);
    EXPECT_TRUE(contientLigne(e, zero, zero + QPoint(8, -8)));
}

TEST_F(Axes, TextQuantityOnAnOrdinateGetsNeitherTitleNorGraduation)
{
    Tgrandeur* texte = ajoute("nom", "", g_texte);
    courbe({0, 1, 2}, {0, 1, 2}, {trPoint}, mondeY, x, texte);
    EnregistreurPeinture e(600, 400);
    peint(e, QRect(0, 0, 600, 400));
    ASSERT_TRUE(g.grapheOK);
    EXPECT_TRUE(g.monde[mondeY].TitreAxe.isEmpty());
    EXPECT_EQ(g.monde[mondeX].TitreAxe, QStringList{"x"});
    // No tick left of the ordinate axis, no label there.
    const int x0 = Gauche(g.LimiteCourbe);
    for (const Tenregistrement& f : e.figures) {
        if (f.genre == Tenregistrement::ligne && f.points[0].y() == f.points[1].y()) {
            EXPECT_FALSE(std::min(f.points[0].x(), f.points[1].x()) < x0 &&
                         std::max(f.points[0].x(), f.points[1].x()) <= x0);
        }
        if (f.genre == Tenregistrement::texte && f.points[0].y() < Bas(g.LimiteCourbe)) {
            EXPECT_GE(f.points[0].x(), x0) << f.chaine.toStdString();
        }
    }
}

TEST_F(Axes, ErrorInALogGraduationEndsItAndTheRestIsDrawn)
{
    courbe({1, 2}, {1, 2});
    courbe({1, 2}, {1, 2}, {trLigne}, 2, x, u);
    // Decades 300 to 310 of the abscissa: 10³⁰⁹ and beyond are no numbers.
    Tmonde& mx = g.monde[mondeX];
    mx.Graduation = gLog;
    mx.mini = 300.5;
    mx.maxi = 310;
    mx.defini = true;
    fixe(mondeY, 0, 10);
    fixe(2, 0, 10);
    g.useDefautX = true;
    EnregistreurPeinture e(800, 500);
    peint(e, QRect(0, 0, 800, 500));
    ASSERT_TRUE(g.grapheOK);
    EXPECT_TRUE(erreurEchelleLog);
    // The decades up to 10³⁰⁸ were marked, and both ordinate axes drawn.
    const std::vector<QString> t = chaines(e);
    EXPECT_NE(std::find(t.begin(), t.end(), mx.FormatMonde(1e308)), t.end());
    EXPECT_TRUE(contientLigne(e, {Gauche(g.LimiteCourbe), g.monde[1].courbeBottom},
                              {Gauche(g.LimiteCourbe), g.monde[1].courbeTop}));
    EXPECT_TRUE(contientLigne(e, {Droite(g.LimiteCourbe), g.monde[2].courbeBottom},
                              {Droite(g.LimiteCourbe), g.monde[2].courbeTop}));
    EXPECT_EQ(g.monde[2].TitreAxe, QStringList{"u"});
}

TEST_F(Axes, TitlesNameTheQuantityAndItsUnit)
{
    struct Cas {
        const char* quoi;
        bool residus;
        bool normalise;
        int genre;
        Tgraduation graduation;
        const char* titre;
    };
    const Cas cas[] = {
        {"plain", false, false, 0, gLin, "y/m"},
        {"decibels", false, false, 0, gdB, "y/dB"},
        {"residuals", true, false, 0, gLin, "\u0394(y)/m"},
        {"standardised residuals", true, true, 0, gLin, "\u0394(y) standardized"},
        {"residuals over their uncertainty", true, true, 1, gLin, "\u0394(y)/u(y)"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        g.raz();
        g.monde[mondeY].Graduation = c.graduation;
        courbe({1, 2, 3}, {1, 2, 3}, c.residus ? TsetTrace{trResidus} : TsetTrace{trLigne});
        g.residuNormalise = c.normalise;
        genreResiduNormalise = static_cast<std::uint8_t>(c.genre);
        EnregistreurPeinture e(600, 400);
        peint(e, QRect(0, 0, 600, 400));
        const std::vector<QString> t = chaines(e);
        EXPECT_TRUE(texteContinu(e).contains(c.titre)) << texteContinu(e).toStdString();
    }
}

TEST_F(Axes, ThousandsOfDegreesCelsiusAreNoKilokelvins)
{
    // Labels 0 to 3 stand for 0 to 3000 °C: the title gives the power of ten in front of the
    // degree Celsius, since 3 kK would be 2727 °C.
    Tgrandeur* t = ajoute(QStringLiteral("T"), QString::fromUtf8("\u00B0C"));
    courbe({1, 2, 3}, {0, 1500, 3000}, {trLigne}, mondeY, nullptr, t);
    EnregistreurPeinture e(600, 400);
    peint(e, QRect(0, 0, 600, 400));
    const QString texte = texteContinu(e);
    EXPECT_TRUE(texte.contains(QString::fromUtf8("T/10\u00B3 \u00B0C"))) << texte.toStdString();
    EXPECT_FALSE(texte.contains(QStringLiteral("kK"))) << texte.toStdString();
}

// A title whose values are shown in thousandths or thousands of the unit takes the prefix of
// the unit written with one: milliseconds in thousandths are microseconds. A text that only
// begins with a prefix letter keeps its power of ten in front.
TEST_F(Axes, ATitleTakesThePrefixOfItsUnitOnlyWhereTheUnitHasOne)
{
    const struct {
        const char* nom;
        const char* unite;
        double haut;
        const char* titre;
    } cas[] = {
        {"t", "ms", 0.004, "t/\u00B5s"},
        {"U", "mV", 4000, "U/V"},
        {"p", "MPa", 0.004, "p/kPa"},
        {"c", "ppm", 0.004, "c/10\u207B\u00B3 ppm"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.unite);
        g.raz();
        Tgrandeur* q = ajoute(QString::fromLatin1(c.nom), QString::fromUtf8(c.unite));
        courbe({1, 2, 3}, {0, c.haut / 2, c.haut}, {trLigne}, mondeY, nullptr, q);
        EnregistreurPeinture e(600, 400);
        peint(e, QRect(0, 0, 600, 400));
        EXPECT_TRUE(texteContinu(e).contains(QString::fromUtf8(c.titre))) << texteContinu(e).toStdString();
    }
}

TEST_F(Axes, BitsOrdinateShowsOneLanePerBit)
{
    g.monde[mondeY].Graduation = gBits;
    courbe({0, 1, 2, 3}, {0, 5, 2, 7});
    fixe(mondeY, 0, 7);
    fixe(mondeX, 0, 3);
    EnregistreurPeinture e(600, 400);
    peint(e, QRect(0, 0, 600, 400));
    const std::vector<QString> t = chaines(e);
    const int bits = g.monde[mondeY].nombreBits;
    ASSERT_EQ(bits, 3);
    for (int b = 0; b < bits; ++b) {
        EXPECT_NE(std::find(t.begin(), t.end(), QStringLiteral("bit %1").arg(b)), t.end()) << b;
    }
}

TEST_F(Axes, PolarFrameHasCirclesAndRays)
{
    g.OptionGraphe = {OgPolaire, OgQuadrillage};
    courbe({0, 1, 2, 3}, {1, 2, 3, 2});
    EnregistreurPeinture e(500, 500);
    peint(e, QRect(0, 0, 500, 500));
    ASSERT_TRUE(g.grapheOK);
    EXPECT_GT(e.compte(Tenregistrement::ellipse), 1);
    // Both axes through the centre across the drawing.
    const QPoint centre = pixel(0, 0);
    EXPECT_TRUE(contientLigne(e, {0, centre.y()}, {500, centre.y()}));
    EXPECT_TRUE(contientLigne(e, {centre.x(), 0}, {centre.x(), 500}));
    EXPECT_EQ(g.monde[mondeY].TitreAxe, QStringList{"y"});
}

TEST_F(Axes, TheFirstDrawingLeavesRoomForTheWholeOrdinateLabelsAndTitle)
{
    struct Cas {
        double mini, maxi;
    };
    for (const Cas c : {Cas{-8.54, 10.71}, Cas{10000, 52000}, Cas{-0.00123, 0.00456}}) {
        SCOPED_TRACE(c.maxi);
        // A graph never drawn before: no graduation known yet.
        g.courbes.Clear();
        for (Tmonde& m : g.monde)
            m.NbreChiffres = 0;
        courbe({0, 1, 2, 3}, {c.mini, c.maxi, c.mini, c.maxi});
        EnregistreurPeinture e(600, 400);
        peint(e, QRect(0, 0, 600, 400));
        ASSERT_TRUE(g.grapheOK);
        int ordonnees = 0;
        for (const Tenregistrement& t : e.textes()) {
            SCOPED_TRACE(t.chaine.toStdString());
            EXPECT_GE(t.points[0].x(), 0);
            EXPECT_GE(t.points[0].y(), g.HautCarac / 2);
            ordonnees += t.points[0].x() < Gauche(g.LimiteCourbe);
        }
        EXPECT_GE(ordonnees, 3); // the labels and the title left of the plot
    }
}

} // namespace
// Values near 10⁹ on a range of a few hundred give labels of eleven characters: where the plot is
// too narrow for all of them, some are left out, and none is written over another.
TEST_F(Axes, LongAbscissaLabelsAreNeverWrittenOverEachOther)
{
    courbe({999999814, 1000000000, 1000000286}, {0, 5, 18});
    g.monde[mondeX].zeroInclus = false;
    for (const int largeur : {420, 760}) {
        SCOPED_TRACE(largeur);
        EnregistreurPeinture e(largeur, 300);
        peint(e, QRect(0, 0, largeur, 300));
        // The labels of the abscissa: the texts of the row under the plot holding a value.
        std::vector<std::pair<int, int>> etendues;
        for (const Tenregistrement& t : e.textes()) {
            if (t.points[0].y() <= Bas(g.LimiteCourbe) || !t.chaine.contains(QStringLiteral("E"))) {
                continue;
            }
            QFont fonte(nomFonte);
            fonte.setPixelSize(t.taille);
            const int gauche = t.points[0].x();
            etendues.emplace_back(gauche, gauche + QFontMetrics(fonte).horizontalAdvance(t.chaine));
        }
        ASSERT_GE(etendues.size(), 2U);
        std::sort(etendues.begin(), etendues.end());
        for (std::size_t k = 1; k < etendues.size(); ++k) {
            EXPECT_LT(etendues[k - 1].second, etendues[k].first) << k;
        }
    }
}
