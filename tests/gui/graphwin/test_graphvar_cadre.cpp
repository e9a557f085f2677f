// The variables graph window in the running frame: its graphs button, the second and the
// residual graph, the normalised residuals, the residuals after a change of model.
#include "graphe_cadre_essai.h"

#include "fit/sauvemodele.h"
#include "graph/courbe.h"
#include "graph/graphetav_curseurs.h"
#include "graph/typesgraphe.h"
#include "graph/dessin.h"
#include "graph/optionlignedlg.h"
#include "graphwin/choixtangente.h"
#include "graphwin/optionsvitesse.h"
#include "graphwin/zoommanuel.h"
#include "platform/controles.h"
#include "platform/couleurs.h"
#include "reglages/options_reglages.h"
#include "util/statcalc.h"
#include "util/statcalc_ecarts.h"
#include "util/tavutil_nombres.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <cstring>
#include <string>
#include <tuple>

namespace {

// Tells whether a widget was painted whole since the last reset.
class PeintureEntiere : public QObject {
public:
    bool entiere = false;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Paint)
            entiere = entiere || static_cast<QPaintEvent*>(evenement)->region().contains(
                                     static_cast<QWidget*>(objet)->rect());
        return false;
    }
};

TEST_F(GrapheCadre, TheGraphsButtonShowsASecondGraphBesideOrAboveThenOneAgain)
{
    Choisit("NgraphesBtn", "DeuxGraphesVert");
    QTRY_VERIFY(Boite(2)->isVisible() && G(2).grapheOK);
    EXPECT_FALSE(Boite(3)->isVisible());
    Choisit("NgraphesBtn", "DeuxGraphesHoriz");
    QTRY_VERIFY(Boite(3)->isVisible() && G(3).grapheOK);
    EXPECT_FALSE(Boite(2)->isVisible());
    Choisit("NgraphesBtn", "UngrapheItem");
    QTRY_VERIFY(!Boite(2)->isVisible() && !Boite(3)->isVisible());
    EXPECT_EQ(FgrapheVariab->GrapheCourant, &G(1));
    // Page identification is offered there too.
    ASSERT_NE(Item("NgraphesBtn")->menu(), nullptr);
    EXPECT_TRUE(Item("NgraphesBtn")->menu()->actions().contains(Item("IdentifierPagesItemN")));
}

TEST_F(GrapheCadre, TheGraphsButtonShowsTheResidualsOfAFit)
{
    Ajuste(QStringLiteral("x=a*t+b"));
    Choisit("NgraphesBtn", "ResidusItemBis");
    EXPECT_TRUE(Item("ResidusItem")->isChecked());
    QTRY_VERIFY(Boite(3)->isVisible() && CourbesResidus() == 1);

    // The normalised residuals replace the plain ones at once.
    auto* normalises = Dans<QCheckBox>(FgrapheVariab, "ResidusNormalisesCB");
    QTRY_VERIFY(normalises->isVisible());
    QTest::mouseClick(normalises, Qt::LeftButton, {}, QPoint(5, normalises->height() / 2));
    ASSERT_TRUE(normalises->isChecked());
    QTRY_VERIFY(G(3).residuNormalise);

    // Unticked from the graphs button, the residual graph goes.
    Choisit("NgraphesBtn", "ResidusItemBis");
    EXPECT_FALSE(Item("ResidusItem")->isChecked());
    QTRY_VERIFY(!Boite(3)->isVisible());
}

// The residuals of a fit of a long recording, plain then normalised in the residual graph, and as
// the cursor reads them anywhere, are those of its rows to the bit.
TEST_F(GrapheCadre, TheResidualsOfALongFitAreThoseOfItsRows)
{
    constexpr int n = 600001;
    OuvreDocument([] {
        tabPages[1] = std::make_unique<Tpage>();
        tabPages[1]->EcritNmes(n);
        for (int i = 0; i < n; ++i) {
            const double t = i / 48000.0;
            tabPages[1]->ValeurVar[0][i] = t;
            tabPages[1]->ValeurVar[1][i] = 2 * t * t - 0.3 * t + 0.7 + 0.05 * std::sin(7.3 * i);
        }
        NbrePages = 1;
    });
    Ajuste(QStringLiteral("x=a*t^2+b*t+c"));
    const Tpage& page = *tabPages[1];
    const auto debut = static_cast<std::size_t>(page.Debut[1]);
    const int nombre = page.Fin[1] - page.Debut[1] + 1;
    ASSERT_EQ(nombre, n);
    TcalculStatistiqueResidu attendu;
    attendu.FixeNbre(nombre);
    attendu.FixeNbreParam(3);
    CalculStatistiqueEcarts(attendu, page.ValeurVar[1].data() + debut, page.ValeurTheorique[1].data() + debut,
                            page.ValeurVar[0].data() + debut);
    TcalculStatistiqueResidu& stat = *tabModeles[1]->ResiduStat;
    ASSERT_TRUE(stat.StatOK);
    EXPECT_EQ(std::memcmp(&stat.sigma, &attendu.sigma, sizeof(double)), 0);
    EXPECT_EQ(stat.t95, attendu.t95);

    const auto courbeResidus = [this]() -> const TVecteur& { return *G(3).courbes[0]->valY; };
    Choisit("NgraphesBtn", "ResidusItemBis");
    QTRY_VERIFY(Boite(3)->isVisible() && CourbesResidus() == 1);
    ASSERT_FALSE(courbeResidus().empty());
    EXPECT_EQ(
        std::memcmp(courbeResidus().data(), attendu.Residus.data(), courbeResidus().size() * sizeof(double)),
        0);
    auto* normalises = Dans<QCheckBox>(FgrapheVariab, "ResidusNormalisesCB");
    QTRY_VERIFY(normalises->isVisible());
    QTest::mouseClick(normalises, Qt::LeftButton, {}, QPoint(5, normalises->height() / 2));
    QTRY_VERIFY(G(3).residuNormalise && CourbesResidus() == 1);
    EXPECT_EQ(std::memcmp(courbeResidus().data(), attendu.ResidusNS.data(),
                          courbeResidus().size() * sizeof(double)),
              0);
    // What the cursor reads on any row.
    ASSERT_GE(stat.Residus.size(), static_cast<std::size_t>(n));
    ASSERT_GE(stat.ResidusNS.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(std::memcmp(stat.Residus.data(), attendu.Residus.data(), n * sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(stat.ResidusNS.data(), attendu.ResidusNS.data(), n * sizeof(double)), 0);
}

// The abscissa chooser follows the abscissa title of the main graph as the residual graph comes
// and goes; "1 graph" takes the residual graph away with its box.
TEST_F(GrapheCadre, OneGraphTakesTheResidualBoxAwayAndPlacesTheAbscissaChooserAgain)
{
    auto* abscisse = Dans<QComboBox>(FgrapheVariab, "AbscisseCB");
    const auto placeAttendue = [this, abscisse] {
        const Tmonde& m = G(1).monde[mondeX];
        return QPoint(Boite(1)->x() + m.xTitre - abscisse->width(), Boite(1)->y() + m.yTitre);
    };
    Ajuste(QStringLiteral("x=a*t+b"));
    // The fit panel has narrowed the graph: it is drawn again at its new size.
    QTRY_VERIFY(G(1).grapheOK && G(1).modif.vide() && G(1).LimiteFenetre.size() == Boite(1)->size());
    QTRY_COMPARE(abscisse->pos(), placeAttendue());
    const QPoint seul = abscisse->pos();

    Choisit("NgraphesBtn", "ResidusItemBis");
    auto* normalises = Dans<QCheckBox>(FgrapheVariab, "ResidusNormalisesCB");
    QTRY_VERIFY(Boite(3)->isVisible() && normalises->isVisible() && G(1).modif.vide());
    QTRY_COMPARE(abscisse->pos(), placeAttendue());
    EXPECT_NE(abscisse->pos(), seul);

    Choisit("NgraphesBtn", "UngrapheItem");
    QTRY_VERIFY(!Boite(3)->isVisible() && G(1).modif.vide());
    EXPECT_FALSE(normalises->isVisible());
    QTRY_COMPARE(abscisse->pos(), placeAttendue());
}

TEST_F(GrapheCadre, TheResidualGraphWritesTheNoteOfTheFit)
{
    Ajuste(QStringLiteral("x=a*t+b"));
    Item("ResidusItem")->trigger();
    QTRY_VERIFY(Boite(3)->isVisible() && CourbesResidus() == 1);
    EXPECT_TRUE(G(3).noteGrapheResidus.isEmpty());
    // Residuals no larger than the uncertainties on the abscissa make them meaningless.
    tabModeles[1]->ResiduStat->ResiduSignificatif = false;
    PeintureEntiere peinture;
    Boite(3)->installEventFilter(&peinture);
    FgrapheVariab->AfficheResultatModele();
    EXPECT_EQ(G(3).noteGrapheResidus, "Non-significant residuals: uncertainties on the x-axis");
    QTRY_VERIFY(peinture.entiere);
}

TEST_F(GrapheCadre, TheResidualGraphFollowsTheNumberOfModels)
{
    tabPages[1]->Fin[1] = 9;
    Ajuste(QStringLiteral("x=a*t+b\nx=c*t+d"));
    ASSERT_EQ(NbreModeles, 2);
    Item("ResidusItem")->trigger();
    QTRY_COMPARE(CourbesResidus(), 2);
    // The Fits menu's affine model replaces both by one: the residual graph is drawn again.
    PeintureEntiere peinture;
    Boite(3)->installEventFilter(&peinture);
    // The paints already asked for go by first.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    peinture.entiere = false;
    Dans<QAction>(FgrapheVariab, "AffineItem")->trigger();
    ASSERT_EQ(NbreModeles, 1);
    QTRY_VERIFY(peinture.entiere);
    EXPECT_EQ(CourbesResidus(), 1);
}

// Once the model text is edited, the residual graph shows no residuals until the next fit.
TEST_F(GrapheCadre, TheResidualGraphShowsNoResidualsOnceTheModelTextIsEdited)
{
    Ajuste(QStringLiteral("x=a*t+b"));
    Item("ResidusItem")->trigger();
    QTRY_VERIFY(Boite(3)->isVisible() && CourbesResidus() == 1 && G(3).modif.vide());
    // The residual points, in the colour of the first model, as the screen shows them.
    const auto points = [this] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QImage image = Boite(3)->grab().toImage();
        const QRgb couleur = plateforme::VersQColor(couleurModele[1]).rgb();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == couleur;
        return n;
    };
    ASSERT_GT(points(), 0);

    auto* memo = Dans<QTextEdit>(FgrapheVariab, "memoModele");
    memo->setFocus();
    QTextCursor fin = memo->textCursor();
    fin.movePosition(QTextCursor::End);
    memo->setTextCursor(fin);
    QTest::keyClicks(memo, "+c*t^2");
    EXPECT_FALSE(tabPages[1]->ModeleCalcule);
    QTRY_COMPARE(points(), 0);

    // Adjust brings them back, for the new model.
    Dans<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
    ASSERT_TRUE(tabPages[1]->ModeleCalcule);
    QTRY_VERIFY(points() > 0);
}

// The editor of an annotation, opened from the menu a right click on it brings: what OK stores is
// a change Save keeps, so Exit asks; Cancel leaves the document as it was.
TEST_F(GrapheCadre, AnAnnotationChangedInItsEditorIsAChangeToSaveButNotOneCancelled)
{
    Tdessin* ligne = LigneGraphe(5, 16, 12, 10);
    G(1).modif.fixe(gmOptions, true);
    FgrapheVariab->RepaintGraphe(1);
    QTRY_VERIFY(G(1).modif.vide());
    const QPoint p(ligne->x1i, ligne->y1i);
    const int largeur = ligne->pen.largeur;
    struct Cas {
        const char* bouton;
        int largeur;
        bool change;
    };
    for (const Cas& c : {Cas{"CancelBtn", largeur + 4, false}, Cas{"OKBtn", largeur + 2, true}}) {
        SCOPED_TRACE(c.bouton);
        modifDonnees = false;
        ASSERT_FALSE(cadre->ChangementsNonSauves());
        QTest::mouseClick(Boite(1), Qt::RightButton, {}, p);
        QTRY_VERIFY(FgrapheVariab->menuLocal == FgrapheVariab->MenuDessin && FgrapheVariab->menuLocal->isVisible());
        FgrapheVariab->menuLocal->close();
        QuandModal<TOptionLigneDlg>([&c](TOptionLigneDlg* d) {
            d->findChild<QSpinBox*>(QStringLiteral("SpinEditWidth"))->setValue(c.largeur);
            d->findChild<QPushButton*>(QString::fromLatin1(c.bouton))->click();
        });
        Item("ProprietesDessin")->trigger();
        EXPECT_EQ(ligne->pen.largeur, c.change ? c.largeur : largeur);
        EXPECT_EQ(cadre->ChangementsNonSauves(), c.change);
    }
    modifDonnees = false;
}

// With the values taken in SI units, the fit of x in mV against t in ms shows its scatter in mV
// and its slope in V/s. numpy's least squares in the typed units: a = 2.0142857 (the same number
// in V/s), b = 1 mV with standard errors 0.0494872 and 0.192725 mV, residual deviation
// 0.207020 mV.
TEST_F(GrapheCadre, AFitInSIUnitsShowsItsResultsInTheUnitsOfTheirValues)
{
    const bool gardeSI = uniteSIActive;
    OuvreDocument([] {
        tabGrandeurs[0]->AffecteNomUnite(QStringLiteral("ms"));
        tabGrandeurs[1]->AffecteNomUnite(QStringLiteral("mV"));
        const double xs[] = {3.1, 4.9, 7.2, 9.0, 10.8, 13.3};
        tabPages[1] = std::make_unique<Tpage>();
        tabPages[1]->EcritNmes(6);
        for (int i = 0; i < 6; ++i) {
            tabPages[1]->ValeurVar[0][i] = i + 1;
            tabPages[1]->ValeurVar[1][i] = xs[i];
        }
        NbrePages = 1;
        uniteSIActive = true;
    });
    Active(FgrapheVariab);
    Ajuste(QStringLiteral("x=a*t+b"));
    const QStringList resultats = Dans<QTextEdit>(FgrapheVariab, "memoResultat")->toPlainText().split(u'\n');
    uniteSIActive = gardeSI;
    const qsizetype ecart = resultats.indexOf(QStringLiteral("Standard deviation data/fit "));
    ASSERT_GE(ecart, 0) << resultats.join(u'|').toStdString();
    ASSERT_GT(resultats.size(), ecart + 1);
    EXPECT_EQ(resultats[ecart + 1].toStdString(), "x=207 µV");
    const qsizetype standard = resultats.indexOf(QStringLiteral("Standard uncertainty"));
    ASSERT_GE(standard, 0);
    ASSERT_GT(resultats.size(), standard + 2);
    EXPECT_EQ(resultats[standard + 1].toStdString(), "a=(2.014 ±0.049)V/s");
    EXPECT_EQ(resultats[standard + 2].toStdString(), "b=(1.00 ±0.19)mV");
}

// Under a comma locale the window shows commas, in its results as in its parameters' fields,
// while the lines it writes into the expressions keep the point they are compiled with.
TEST_F(GrapheCadre, UnderACommaLocaleTheParametersSavedGloballyCompile)
{
    const LocaleVirgule virgule;
    Ajuste(QStringLiteral("x=a*t+b"));
    const double a = tabPages[1]->ValeurParam[ParamNormal][1];
    const double b = tabPages[1]->ValeurParam[ParamNormal][2];
    const QStringList resultats = Dans<QTextEdit>(FgrapheVariab, "memoResultat")->toPlainText().split(u'\n');
    const qsizetype standard = resultats.indexOf(QStringLiteral("Standard uncertainty"));
    ASSERT_GE(standard, 0);
    ASSERT_GT(resultats.size(), standard + 2);
    for (const QString& ligne : resultats.mid(standard + 1, 2)) {
        EXPECT_TRUE(ligne.contains(u',') && !ligne.contains(u'.')) << ligne.toStdString();
    }
    for (const QLineEdit* champ : FgrapheVariab->findChildren<QLineEdit*>())
        if (champ->isVisible() && champ->text().contains(QRegularExpression(QStringLiteral("^-?[0-9]")))) {
            EXPECT_FALSE(champ->text().contains(u'.')) << champ->text().toStdString();
        }

    QuandModal<TSaveModeleDlg>(
        [](TSaveModeleDlg* dlg) { Dans<QPushButton>(dlg, "SauveParamGlbBtn")->click(); });
    Item("SauverModeleItem")->trigger();
    const QStringList memo = FValeurs->LignesMemo();
    ASSERT_EQ(memo.size(), 3) << memo.join(u'|').toStdString();
    // The constants that keep the parameters take names of their own: the model's a and b stay its
    // parameters.
    EXPECT_TRUE(memo[0].startsWith(QStringLiteral("a1=")) && memo[0].contains(u'.') &&
                !memo[0].contains(u','))
        << memo[0].toStdString();
    EXPECT_EQ(memo[2], QStringLiteral("xth=a1*t+b1"));
    utilisateur.erreurs.clear();
    Dans<QAbstractButton>(FValeurs, "MajBtn")->click();
    EXPECT_TRUE(utilisateur.textesErreurs().isEmpty())
        << utilisateur.textesErreurs().join(u'|').toStdString();
    const TcodeGrandeur ca = IndexGrandeur(QStringLiteral("a1"));
    const TcodeGrandeur cb = IndexGrandeur(QStringLiteral("b1"));
    ASSERT_NE(ca, grandeurInconnue);
    ASSERT_NE(cb, grandeurInconnue);
    // To the digits the parameter shows.
    EXPECT_NEAR(tabGrandeurs[ca]->valeurCourante, a, 1e-3 * std::fabs(a));
    EXPECT_NEAR(tabGrandeurs[cb]->valeurCourante, b, 1e-3 * std::fabs(b));
}

TEST_F(GrapheCadre, AScaleButtonShowsTheShortHintAsTooltipAndTheLongOneInTheStatusBar)
{
    QTRY_VERIFY(G(1).grapheOK);
    QToolButton* manuel = Bouton("ZoomManuelBtn");
    EXPECT_EQ(manuel->toolTip(), "Manual scaling");
    QEvent entree(QEvent::Enter);
    QCoreApplication::sendEvent(manuel, &entree);
    auto* barre = Dans<QStatusBar>(FgrapheVariab, "HeaderXY");
    EXPECT_EQ(plateforme::Panneau(barre, 3)->text().trimmed(), "Manually set and lock the scale");
}

TEST_F(GrapheCadre, ClosingTheGraphOnlyPutsItAsideAndLeavesTheOtherWindowsAsTheyWere)
{
    QMdiSubWindow* grandeurs = SousFenetre(FValeurs);
    QMdiSubWindow* graphe = SousFenetre(FgrapheVariab);
    // Maximised, the window that comes to the front fills the frame as the graph did.
    ASSERT_EQ(dispositionFenetres, 0);
    ASSERT_TRUE(graphe->isMaximized());
    graphe->close();
    QTRY_VERIFY(graphe->isMinimized());
    EXPECT_TRUE(grandeurs->isMaximized());
    EXPECT_NE(FgrapheVariab, nullptr);

    // Side by side, every window keeps its place.
    cadre->WindowClick(2, true);
    const QRect place = grandeurs->geometry();
    graphe->close();
    QTRY_VERIFY(graphe->isMinimized());
    EXPECT_EQ(grandeurs->geometry(), place);
}

} // namespace

TEST_F(GrapheCadre, TheQuickOrdinateButtonsShowTheVariablesAndAddOrdinates)
{
    // One button per variable, with the label that says what a click does.
    EXPECT_TRUE(Dans<QLabel>(FgrapheVariab, "LabelToolBar")->isVisible());
    auto* t = Dans<QToolButton>(FgrapheVariab, "ToolButton1");
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(t->text(), QStringLiteral("t"));
    EXPECT_TRUE(Dans<QToolButton>(FgrapheVariab, "ToolButton2")->isVisible());
    EXPECT_FALSE(Dans<QToolButton>(FgrapheVariab, "ToolButton3")->isVisible());

    ASSERT_EQ(G(1).NbreOrdonnee, 1);
    QTest::mouseClick(t, Qt::LeftButton);
    ASSERT_EQ(G(1).NbreOrdonnee, 2);
    EXPECT_EQ(G(1).coordonnee[2].nomY, QStringLiteral("t"));
    // A second click takes it away again.
    QTest::mouseClick(t, Qt::LeftButton);
    EXPECT_TRUE(G(1).coordonnee[2].nomY.isEmpty());
}

// The graph dragged after a zoom moves as it is: both zoomed ranges shift with the mouse and keep
// their width once the graph is painted again.
TEST_F(GrapheCadre, DraggingTheGraphAfterAZoomShiftsItWithoutLosingTheVerticalZoom)
{
    TgrapheTav& g = G(1);
    QWidget* boite = Boite(1);
    const auto glisse = [boite](QPoint p) {
        QMouseEvent evenement(QEvent::MouseMove, QPointF(p), boite->mapToGlobal(QPointF(p)), Qt::NoButton,
                              Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(boite, &evenement);
    };
    const QRect plot = g.LimiteCourbe;
    Item("ZoomAvantBtn")->trigger();
    ASSERT_EQ(FgrapheVariab->Curseur, curZoomAv);
    const QPoint a = plot.topLeft() + QPoint(plot.width() / 5, plot.height() / 5);
    const QPoint b = plot.topLeft() + QPoint(plot.width() / 2, plot.height() / 2);
    QTest::mousePress(boite, Qt::LeftButton, {}, a);
    glisse(b);
    QTest::mouseRelease(boite, Qt::LeftButton, {}, b);
    QTRY_VERIFY(g.modif.vide());
    const Tmonde x = g.monde[mondeX];
    const Tmonde y = g.monde[mondeY];
    ASSERT_LT(y.maxi - y.mini, 0.75 * (tabPages[1]->ValeurVar[1][19] - tabPages[1]->ValeurVar[1][0]));

    // Pressed away from the points, in the zoomed graph's top left corner, and dragged 200 px.
    const QPoint depart = g.LimiteCourbe.topLeft() + QPoint(10, 10);
    QTest::mousePress(boite, Qt::LeftButton, {}, depart);
    ASSERT_EQ(FgrapheVariab->Curseur, curMove);
    for (int dx = 50; dx <= 200; dx += 50)
        glisse(depart + QPoint(dx, 0));
    QTest::mouseRelease(boite, Qt::LeftButton, {}, depart + QPoint(200, 0));
    QTRY_VERIFY(g.modif.vide());
    EXPECT_NEAR(g.monde[mondeX].mini, x.mini + 200 / x.a, 1e-9 * (x.maxi - x.mini));
    EXPECT_NEAR(g.monde[mondeX].maxi, x.maxi + 200 / x.a, 1e-9 * (x.maxi - x.mini));
    EXPECT_DOUBLE_EQ(g.monde[mondeY].mini, y.mini);
    EXPECT_DOUBLE_EQ(g.monde[mondeY].maxi, y.maxi);
}

// The graph of x = 3·t² at t = 1, 2, ... 100 s (rows evenly spread) on logarithmic axes, chosen
// with the Coord. button.
class LoiPuissanceCadre : public GrapheCadre {
protected:
    void SetUp() override
    {
        GrapheCadre::SetUp();
        OuvreDocument([] {
            tabPages[1] = std::make_unique<Tpage>();
            tabPages[1]->EcritNmes(100);
            for (int i = 0; i < 100; ++i) {
                tabPages[1]->ValeurVar[0][i] = i + 1;
                tabPages[1]->ValeurVar[1][i] = 3.0 * (i + 1) * (i + 1);
            }
            NbrePages = 1;
        });
        Active(FgrapheVariab);
        QuandModal<QDialog>([](QDialog* d) {
            for (const char* nom : {"GraduationX", "GraduationY"}) {
                auto* liste = Dans<QComboBox>(d, nom);
                liste->setCurrentIndex(liste->findText(QStringLiteral("log.")));
                Q_EMIT liste->activated(liste->currentIndex());
            }
            Dans<QPushButton>(d, "OKBtn")->click();
        });
        Item("CoordonneesBtn")->trigger();
        QTRY_VERIFY(G(1).monde[mondeX].Graduation == gLog && G(1).monde[mondeY].Graduation == gLog &&
                    G(1).modif.vide());
    }
    // Pixel of row i of the curve.
    QPoint Pixel(int i) const
    {
        QPoint p;
        EXPECT_TRUE(PixelLigne(G(1), *G(1).courbes[0], i, p.rx(), p.ry()));
        return p;
    }
    // The read-out grid as it shows: "name value" for each row that has a value.
    static std::string Grille()
    {
        QStringList lignes;
        auto* grille = Dans<QTableWidget>(FgrapheVariab, "CurseurGrid");
        for (int i = 0; i < grille->rowCount(); ++i) {
            const QTableWidgetItem* nom = grille->item(i, 0);
            const QTableWidgetItem* valeur = grille->item(i, 1);
            if (valeur != nullptr && !valeur->text().isEmpty())
                lignes << (nom != nullptr ? nom->text() : QString()) + u' ' + valeur->text();
        }
        return lignes.join(QStringLiteral(" | ")).toStdString();
    }
};

// Two data cursors with the slope: they start in the decades shown, the grid and the graph give
// the same slope, +2, from cursor 1 to cursor 2 whichever cursor was moved last, and the axes keep
// their units.
TEST_F(LoiPuissanceCadre, DataCursorsOnLogLogAxesReadThePowerLawFromCursor1ToCursor2)
{
    QuandModal<QDialog>([](QDialog* d) {
        Dans<QCheckBox>(d, "DeuxCurseursCB")->setChecked(true);
        for (const char* nom : {"XCB", "YCB", "DeltaXCB", "deltaYCB", "PenteCB", "GridCB"})
            Dans<QCheckBox>(d, nom)->setChecked(true);
        Dans<QPushButton>(d, "OKBtn")->click();
    });
    Item("curDataItem")->trigger();
    ASSERT_EQ(FgrapheVariab->Curseur, curReticuleData);
    QTRY_VERIFY(G(1).modif.vide() && !Grille().empty());
    const TcurseurOsc& c1 = G(1).CurseurOsc[4];
    const TcurseurOsc& c2 = G(1).CurseurOsc[5];
    // A third of the rows would put them at t = 34 and 67, both in the last decade.
    EXPECT_LT(c1.x, 10);
    EXPECT_GT(c2.x, 10);
    EXPECT_LT(c2.x, 40);

    // The cursor dragged from where it stands to row i.
    const auto deplace = [this](const TcurseurOsc& c, int i) {
        QWidget* boite = Boite(1);
        QTest::mousePress(boite, Qt::LeftButton, {}, QPoint(c.xi, c.yi));
        QMouseEvent glisse(QEvent::MouseMove, QPointF(Pixel(i)), boite->mapToGlobal(QPointF(Pixel(i))),
                           Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(boite, &glisse);
        QTest::mouseRelease(boite, Qt::LeftButton, {}, Pixel(i));
        ASSERT_EQ(c.ic, i);
    };
    // The grid with the cursor just moved selected, then the graph's labels and the grid once
    // the graph is painted again, cursors 1 and 2 being at t1 and t2.
    const auto lit = [this](const std::string& attendu, double t1, double t2) {
        SCOPED_TRACE(QStringLiteral("cursor %1 selected").arg(G(1).cCourant - 3).toStdString());
        EXPECT_EQ(Grille(), attendu);
        G(1).modif.fixe(gmEchelle, true);
        FgrapheVariab->RepaintGraphe(1);
        QTRY_VERIFY(G(1).modif.vide());
        EXPECT_EQ(Grille(), attendu);
        EXPECT_NEAR(G(1).valeurCurseur[coPente], 2, 1e-9);
        EXPECT_NEAR(G(1).valeurCurseur[coDeltaX], std::log10(t2 / t1), 1e-9);
        EXPECT_NEAR(G(1).valeurCurseur[coDeltaY], std::log10(t2 * t2 / (t1 * t1)), 1e-9);
    };
    deplace(c1, 3);
    deplace(c2, 21);
    ASSERT_EQ(G(1).cCourant, 5);
    // Whole values show their digits as the others in the grid do.
    lit("No. 3 | x 48.00 s | t 4.000 s | No. 21 | x 1.452 ks | t 22.00 s | x* 30.25 | t* 5.500 | "
        " dlog(x)/dlog(t)=2.00",
        4, 22);
    // Cursor 1 taken beyond cursor 2.
    deplace(c1, 49);
    ASSERT_EQ(G(1).cCourant, 4);
    lit("No. 49 | x 7.500 ks | t 50.00 s | No. 21 | x 1.452 ks | t 22.00 s | x* 0.1936 | t* 0.4400 | "
        " dlog(x)/dlog(t)=2.00",
        50, 22);
    // The slope's unit is worked out on copies: the quantities, and so the axis titles, keep
    // their units.
    for (const Tgrandeur* g : {tabGrandeurs[0], tabGrandeurs[1]})
        EXPECT_EQ(g->nomUnite(), "s") << g->nom.toStdString();
}

// The abscissa chooser is on the screen, whole, in every state where the graph is: inside the
// graph's box, and the pixels the screen shows where it stands are its own (moved while the graph
// painted, it used to keep the graph's picture over it, all but a strip of its bottom edge).
TEST_F(GrapheCadre, TheAbscissaChooserIsOnTheScreenAfterAZoomAReopenAndTheFitPanel)
{
    auto* abscisse = Dans<QComboBox>(FgrapheVariab, "AbscisseCB");
    const auto aLEcran = [this, abscisse](const char* etat) {
        SCOPED_TRACE(etat);
        QTRY_VERIFY(FgrapheVariab->Graphes[1]->grapheOK && FgrapheVariab->Graphes[1]->modif.vide());
        QTest::qWait(50);
        ASSERT_TRUE(abscisse->isVisible());
        EXPECT_TRUE(Boite(1)->geometry().contains(abscisse->geometry()))
            << abscisse->geometry().y() << "+" << abscisse->height() << " in " << Boite(1)->height();
        QWidget* fenetre = abscisse->window();
        const QPoint o = abscisse->mapTo(fenetre, QPoint(0, 0));
        const QImage ecran =
            fenetre->screen()
                ->grabWindow(fenetre->winId(), o.x(), o.y(), abscisse->width(), abscisse->height())
                .toImage();
        const QImage propre = abscisse->grab().toImage().convertToFormat(ecran.format());
        ASSERT_EQ(ecran.size(), propre.size());
        int differents = 0;
        for (int y = 0; y < ecran.height(); ++y)
            for (int x = 0; x < ecran.width(); ++x)
                differents += ecran.pixel(x, y) != propre.pixel(x, y);
        // A caret may blink in its field.
        EXPECT_LT(differents, ecran.width() * ecran.height() / 10);
    };
    // The frame as the program opens it on a screen of 1024 pixels.
    cadre->resize(1024, 700);
    aLEcran("opened");
    SousFenetre(FgrapheVariab)->showMaximized();
    aLEcran("maximised");

    TgrapheTav& g = G(1);
    QWidget* boite = Boite(1);
    const QRect plot = g.LimiteCourbe;
    Item("ZoomAvantBtn")->trigger();
    const QPoint a = plot.topLeft() + QPoint(plot.width() / 5, plot.height() / 5);
    const QPoint b = plot.topLeft() + QPoint(plot.width() / 2, plot.height() / 2);
    QTest::mousePress(boite, Qt::LeftButton, {}, a);
    QMouseEvent glisse(QEvent::MouseMove, QPointF(b), boite->mapToGlobal(QPointF(b)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(boite, &glisse);
    QTest::mouseRelease(boite, Qt::LeftButton, {}, b);
    aLEcran("zoomed");

    QTest::keyClick(FgrapheVariab, Qt::Key_F9);
    ASSERT_TRUE(FgrapheVariab->PanelModeleOuvert());
    aLEcran("fit panel opened");

    QTest::keyClick(FgrapheVariab, Qt::Key_F9);
    aLEcran("fit panel closed");

    Ouvre();
    aLEcran("reopened");
}

// The graph may be painted several times before the window gets back to its events (the frame
// resized twice while the machine is busy): the chooser ends where the last drawing puts it, and
// stays inside the graph in the meantime.
TEST_F(GrapheCadre, TheAbscissaChooserFollowsTheLastSizeOfTheGraph)
{
    auto* abscisse = Dans<QComboBox>(FgrapheVariab, "AbscisseCB");
    const auto placeAttendue = [this, abscisse] {
        const Tmonde& m = G(1).monde[mondeX];
        return QPoint(Boite(1)->x() + m.xTitre - abscisse->width(), Boite(1)->y() + m.yTitre);
    };
    const auto dedans = [this, abscisse] { return Boite(1)->geometry().contains(abscisse->geometry()); };
    const QSize petite(900, 600), grande(1200, 850);
    cadre->resize(petite);
    QTRY_VERIFY(G(1).grapheOK && G(1).modif.vide() && abscisse->pos() == placeAttendue());

    // Larger then smaller again, each size painted at once: the last drawing has the last word.
    cadre->resize(grande);
    Boite(1)->repaint();
    cadre->resize(petite);
    Boite(1)->repaint();
    QTest::qWait(50);
    EXPECT_TRUE(dedans());
    EXPECT_EQ(abscisse->pos(), placeAttendue());

    // Made smaller, the graph has the chooser inside before and after it paints again.
    cadre->resize(grande);
    QTRY_VERIFY(G(1).modif.vide() && abscisse->pos() == placeAttendue());
    cadre->resize(petite);
    EXPECT_TRUE(dedans()) << "resized";
    Boite(1)->repaint();
    EXPECT_TRUE(dedans()) << "painted";
    QTRY_COMPARE(abscisse->pos(), placeAttendue());

    // The residual graph's check box keeps to the bottom of its graph in the same way.
    Ajuste(QStringLiteral("x=a*t+b"));
    Choisit("NgraphesBtn", "ResidusItemBis");
    auto* normalises = Dans<QCheckBox>(FgrapheVariab, "ResidusNormalisesCB");
    QTRY_VERIFY(Boite(3)->isVisible() && normalises->isVisible() && G(3).modif.vide());
    const auto enBas = [this, normalises] {
        return Boite(3)->geometry().contains(normalises->geometry()) &&
               normalises->geometry().bottom() >= Boite(3)->geometry().bottom() - 10;
    };
    EXPECT_TRUE(enBas());
    cadre->resize(grande);
    EXPECT_TRUE(enBas()) << "resized";
    Boite(3)->repaint();
    EXPECT_TRUE(enBas()) << "painted";
}

// A dense sound page (48 kHz, 1 s, two sines) puts dozens of samples in each pixel column: the
// line still reaches the data's highest and lowest values, not just those of the samples it
// happened to keep.
TEST_F(GrapheCadre, ADenseSoundPageIsDrawnUpToItsHighestAndLowestSamples)
{
    constexpr int n = 48000;
    double haut = -1;
    double bas = 1;
    OuvreDocument([&haut, &bas] {
        tabPages[1] = std::make_unique<Tpage>();
        tabPages[1]->EcritNmes(n);
        for (int i = 0; i < n; ++i) {
            const double t = i / 48000.0;
            const double v = 0.3 * std::sin(2 * M_PI * 440 * t) + 0.15 * std::sin(2 * M_PI * 1000 * t);
            tabPages[1]->ValeurVar[0][i] = t;
            tabPages[1]->ValeurVar[1][i] = v;
            haut = std::max(haut, v);
            bas = std::min(bas, v);
        }
        NbrePages = 1;
    });
    ASSERT_GT(haut, 0.44);
    QTRY_VERIFY(G(1).grapheOK && G(1).modif.vide());
    ASSERT_EQ(G(1).courbes.Count(), 1);
    ASSERT_TRUE(G(1).courbes[0]->trace.contient(trLigne));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QImage image = Boite(1)->grab().toImage();
    const QRgb couleur = plateforme::VersQColor(G(1).courbes[0]->Couleur).rgb();
    // Inside the plot: the axis title is written in the curve's colour.
    const QRect trace = G(1).LimiteCourbe.intersected(image.rect());
    int dessus = image.height();
    int dessous = -1;
    for (int y = trace.top(); y <= trace.bottom(); ++y)
        for (int x = trace.left(); x <= trace.right(); ++x)
            if (image.pixel(x, y) == couleur) {
                dessus = std::min(dessus, y);
                dessous = std::max(dessous, y);
            }
    int colonne = 0;
    int rangHaut = 0;
    int rangBas = 0;
    G(1).WindowRT(0.5, haut, mondeY, colonne, rangHaut);
    G(1).WindowRT(0.5, bas, mondeY, colonne, rangBas);
    ASSERT_LT(rangHaut, rangBas);
    EXPECT_LE(std::abs(dessus - rangHaut), 1) << "top row " << dessus << ", highest sample at " << rangHaut;
    EXPECT_LE(std::abs(dessous - rangBas), 1) << "bottom row " << dessous << ", lowest sample at " << rangBas;
}

// The coordinates that a drag across the graph leaves under it belong to that document: a new
// simulation or the next document opened starts with an empty coordinate line.
TEST_F(GrapheCadre, TheCoordinateLineIsClearedWhenTheDocumentChanges)
{
    auto* barre = Dans<QStatusBar>(FgrapheVariab, "HeaderXY");
    const auto coordonnees = [barre] {
        return (plateforme::Panneau(barre, 1)->text() + plateforme::Panneau(barre, 2)->text()).trimmed();
    };
    const auto glisse = [this] {
        QTRY_VERIFY(G(1).grapheOK && G(1).modif.vide());
        Item("ZoomAvantBtn")->trigger();
        const QPoint a = G(1).LimiteCourbe.center();
        const QPoint b = a + QPoint(40, 30);
        QTest::mousePress(Boite(1), Qt::LeftButton, {}, a);
        QMouseEvent deplace(QEvent::MouseMove, b, Boite(1)->mapToGlobal(b), Qt::NoButton, Qt::LeftButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(Boite(1), &deplace);
        QTest::mouseRelease(Boite(1), Qt::LeftButton, {}, b);
        QTRY_VERIFY(G(1).modif.vide());
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changements = {
        {"another document", [this] { Ouvre(); }},
        {"a new simulation", [this] { Commande("NewSimulationItem")->trigger(); }},
    };
    for (const auto& [quoi, change] : changements) {
        SCOPED_TRACE(quoi);
        Active(FgrapheVariab);
        glisse();
        ASSERT_TRUE(coordonnees().contains(u'=')) << coordonnees().toStdString();
        // The zoom is a change Save keeps, which the next document would ask about.
        modifDonnees = false;
        change();
        QCoreApplication::processEvents();
        EXPECT_EQ(coordonnees().toStdString(), "");
    }
}

// A document without graph settings gets the default axes: linear on both, whatever the document
// before showed (its logarithmic abscissa used to stay while the ordinate went back to linear).
TEST_F(LoiPuissanceCadre, ADocumentWithoutGraphSettingsGetsLinearAxesOnBoth)
{
    // x = 2·t over t = 1 .. 50 s: both axes could be logarithmic.
    OuvreDocument([] {
        tabPages[1] = std::make_unique<Tpage>();
        tabPages[1]->EcritNmes(50);
        for (int i = 0; i < 50; ++i) {
            tabPages[1]->ValeurVar[0][i] = i + 1;
            tabPages[1]->ValeurVar[1][i] = 2.0 * (i + 1);
        }
        NbrePages = 1;
    });
    QTRY_VERIFY(G(1).grapheOK && G(1).modif.vide());
    EXPECT_EQ(G(1).monde[mondeX].Graduation, gLin);
    EXPECT_EQ(G(1).monde[mondeY].Graduation, gLin);
    // The rows, evenly spread in t, are drawn evenly spread.
    const QPoint debut = Pixel(0);
    const QPoint milieu = Pixel(24);
    const QPoint fin = Pixel(48);
    EXPECT_NEAR(milieu.x() - debut.x(), fin.x() - milieu.x(), 1);
    EXPECT_NEAR(debut.y() - milieu.y(), milieu.y() - fin.y(), 1);
}

// On logarithmic axes the tangent tool is refused before it asks anything or adds the derivative
// to the expressions: the memo and the quantities stay as they were.
TEST_F(GrapheCadre, TheTangentToolRefusedOnLogAxesLeavesTheMemoAsItWas)
{
    QuandModal<QDialog>([](QDialog* d) {
        auto* liste = Dans<QComboBox>(d, "GraduationY");
        liste->setCurrentIndex(liste->findText(QStringLiteral("log.")));
        Q_EMIT liste->activated(liste->currentIndex());
        Dans<QPushButton>(d, "OKBtn")->click();
    });
    Item("CoordonneesBtn")->trigger();
    QTRY_VERIFY(G(1).monde[mondeY].Graduation == gLog && G(1).modif.vide());
    const QStringList memo = FValeurs->LignesMemo();
    const int grandeurs = NbreGrandeurs;
    // A tangent dialog that comes up is answered OK, as the user would to go on.
    bool demande = false;
    auto* reponse = new QTimer(cadre.get());
    QObject::connect(reponse, &QTimer::timeout, reponse, [&demande] {
        if (auto* d = qobject_cast<TChoixTangenteDlg*>(QApplication::activeModalWidget());
            d && d->isVisible()) {
            demande = true;
            d->accept();
        }
    });
    reponse->start(5);
    Item("CurTangenteItem")->trigger();
    QCoreApplication::processEvents();
    reponse->stop();
    EXPECT_FALSE(demande);
    EXPECT_EQ(FValeurs->LignesMemo(), memo);
    EXPECT_EQ(NbreGrandeurs, grandeurs);
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList{"Not possible: the graduations are not linear"});
    EXPECT_EQ(FgrapheVariab->Curseur, curSelect);
}

// The end bound of a fit that is not a straight line, dragged by the mouse from the last row to
// row 8 (t = 8 s): the interval ends there, and the data after it stay drawn, also once the graph
// is painted again and once Auto has searched the scale (which does not follow the fit).
TEST_F(GrapheCadre, DraggingTheEndBoundOfACurvedFitKeepsTheLaterPointsShown)
{
    Ajuste(QStringLiteral("x=a*t^2+b*t+c"));
    ASSERT_FALSE(G(1).OptionModele.contient(OmEchelle));
    QTRY_VERIFY(G(1).modif.vide());
    const Tpage& page = *tabPages[1];
    ASSERT_EQ(page.Fin[1], 19);
    // The handle is drawn on the curve that carries the model's interval.
    int k = -1;
    for (int i = 0; i < G(1).courbes.Count() && k < 0; ++i)
        if (G(1).courbes[i]->CourbeExp && G(1).courbes[i]->IndexModele == 1)
            k = i;
    ASSERT_GE(k, 0);
    const auto pixel = [this](int i, int courbe) {
        QPoint p;
        EXPECT_TRUE(PixelLigne(G(1), *G(1).courbes[courbe], i, p.rx(), p.ry()));
        return p;
    };
    const QPoint poignee = pixel(19, k);
    const QPoint cible = pixel(8, k);
    modifDonnees = false;
    QTest::mousePress(Boite(1), Qt::LeftButton, {}, poignee);
    for (const QPoint p : {(poignee + cible) / 2, cible}) {
        QMouseEvent glisse(QEvent::MouseMove, QPointF(p), Boite(1)->mapToGlobal(QPointF(p)), Qt::NoButton,
                           Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Boite(1), &glisse);
    }
    QTest::mouseRelease(Boite(1), Qt::LeftButton, {}, cible);
    EXPECT_EQ(page.Fin[1], 8);
    EXPECT_EQ(page.Debut[1], 0);
    EXPECT_TRUE(modifDonnees) << "the interval is saved with the document";

    // Rows 0..19 at t = 0..19 s: the whole data, then the interval's rows 0..8 on their own.
    const auto verifie = [this, &page](const char* quand) {
        SCOPED_TRACE(quand);
        QTRY_VERIFY(G(1).modif.vide());
        bool entieres = false;
        bool intervalle = false;
        for (int i = 0; i < G(1).courbes.Count(); ++i) {
            const TCourbe& c = *G(1).courbes[i];
            if (c.Page != 1 || c.valY == nullptr || c.valY->data() != page.ValeurVar[1].data())
                continue;
            if (c.DebutC == 0 && c.finC == 19 && !entieres) {
                entieres = true;
                // The mark of row 15 is on the picture.
                QPoint p;
                ASSERT_TRUE(PixelLigne(G(1), c, 15, p.rx(), p.ry()));
                EXPECT_NE(G(1).bitmapTav->pixel(p), qRgb(255, 255, 255));
            }
            intervalle = intervalle || (c.CourbeExp && c.IndexModele == 1 && c.DebutC == 0 && c.finC == 8);
        }
        EXPECT_TRUE(entieres) << "every row is drawn";
        EXPECT_TRUE(intervalle) << "the interval's handles end at row 8";
        EXPECT_LE(G(1).monde[mondeX].mini, 0.0);
        EXPECT_GE(G(1).monde[mondeX].maxi, 19.0);
        EXPECT_LE(G(1).monde[mondeY].mini, 1.1);
        EXPECT_GE(G(1).monde[mondeY].maxi, 57.9);
    };
    verifie("released");
    G(1).modif.fixe(gmOptions, true);
    Boite(1)->repaint();
    verifie("painted again");
    ASSERT_NE(Bouton("ZoomAutoBtn"), nullptr);
    QTest::mouseClick(Bouton("ZoomAutoBtn"), Qt::LeftButton);
    verifie("automatic scale");
}

// The fit interval is saved with the document: changing it from the Bounds menu, by a rectangle
// drawn with the mouse or by "Reset bounds", is a change that Exit, New and Open ask about.
TEST_F(GrapheCadre, ChangingTheFitIntervalFromTheBoundsMenuIsAChangeToSave)
{
    Ajuste(QStringLiteral("x=a*t^2+b*t+c"));
    QTRY_VERIFY(G(1).modif.vide());
    Tpage& page = *tabPages[1];
    const auto pixel = [this](int i) {
        QPoint p;
        EXPECT_TRUE(PixelLigne(G(1), *G(1).courbes[0], i, p.rx(), p.ry()));
        return p;
    };
    const auto rectangle = [&] {
        FgrapheVariab->BornesMenuPopup();
        Item("Inter1")->trigger();
        ASSERT_EQ(FgrapheVariab->Curseur, curBornes);
        // Around rows 5 to 9 (x grows with t, upwards on the screen).
        const QPoint a = (pixel(4) + pixel(5)) / 2 + QPoint(0, 20);
        const QPoint b = (pixel(9) + pixel(10)) / 2 - QPoint(0, 20);
        const QPoint debut(a.x(), b.y());
        const QPoint fin(b.x(), a.y());
        QTest::mousePress(Boite(1), Qt::LeftButton, {}, debut);
        QMouseEvent glisse(QEvent::MouseMove, QPointF(fin), Boite(1)->mapToGlobal(QPointF(fin)), Qt::NoButton,
                           Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Boite(1), &glisse);
        QTest::mouseRelease(Boite(1), Qt::LeftButton, {}, fin);
    };
    struct Cas {
        const char* commande;
        std::function<void()> fait;
        int debut, fin;
    };
    const Cas cas[] = {
        {"rectangle", rectangle, 5, 9},
        {"Reset bounds", [this] { Item("RazBornes")->trigger(); }, 0, 19},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.commande);
        QTRY_VERIFY(G(1).modif.vide());
        modifDonnees = false;
        c.fait();
        EXPECT_EQ(page.Debut[1], c.debut);
        EXPECT_EQ(page.Fin[1], c.fin);
        EXPECT_TRUE(modifDonnees);
    }
}

// Save keeps the scale a user locks or unlocks in the manual scale dialog, the automatic plotting
// of the models, and the speed and boxes of the animation chosen: each is a change Exit asks
// about; a dialog cancelled is none.
TEST_F(GrapheCadre, TheScaleTheAutomaticPlottingAndTheAnimationSettingsAreChangesToSave)
{
    const auto echelle = [this](const char* bouton) {
        return [this, bouton] {
            QuandModal<TZoomManuelDlg>([bouton](TZoomManuelDlg* d) {
                d->findChild<QPushButton*>(QString::fromLatin1(bouton))->click();
            });
            Item("ZoomManuelBtn")->trigger();
        };
    };
    const auto clique = [](const char* boite) {
        return [boite] { Dans<QAbstractButton>(FgrapheVariab, boite)->click(); };
    };
    struct Cas {
        const char* commande;
        std::function<void()> fait;
        bool change;
    };
    const Cas cas[] = {
        {"manual scale cancelled", echelle("CancelBtn"), false},
        {"manual scale locked", echelle("OKBtn"), true},
        {"automatic scale from the dialog", echelle("ZoomAutoBtn"), true},
        {"fit panel opened", [] { FgrapheVariab->AffichePanelModele(true); }, false},
        {"automatic plotting unchecked", clique("TraceAutoCB"), true},
        {"fit panel closed", [] { FgrapheVariab->AffichePanelModele(false); }, false},
        {"time animation chosen", [this] { Choisit("AnimBtn", "AnimationTemps"); }, true},
        {"loop", clique("BoucleCB"), true},
        {"trail", clique("TraceCB"), true},
        {"lines kept", clique("LignePointCB"), true},
        {"speed", [] { QTest::keyClick(Dans<QSlider>(FgrapheVariab, "NbreTickBar"), Qt::Key_Right); }, true},
        {"next frame", clique("AvanceBtn"), false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.commande);
        QTRY_VERIFY(G(1).modif.vide());
        modifDonnees = false;
        ASSERT_FALSE(cadre->ChangementsNonSauves());
        c.fait();
        EXPECT_EQ(cadre->ChangementsNonSauves(), c.change);
    }
}

// A click on an axis that does not drag it leaves the scale automatic and the document as it was;
// a drag of the axis sets the scale, which Save keeps.
TEST_F(GrapheCadre, AClickOnAnAxisLeavesTheScaleAndADragChangesIt)
{
    TgrapheTav& g = G(1);
    QTRY_VERIFY(g.modif.vide());
    const QRect plot = g.LimiteCourbe;
    const QPoint axeX(plot.left() + 3 * plot.width() / 4, plot.bottom() + 6);
    const QPoint axeY(plot.left() - 6, plot.center().y());
    const auto echelle = [&g] {
        return std::tuple{g.monde[mondeX].mini, g.monde[mondeX].maxi, g.monde[mondeY].mini, g.monde[mondeY].maxi,
                          g.useDefaut, g.useDefautX};
    };
    const auto avant = echelle();
    for (const QPoint p : {axeX, axeY}) {
        SCOPED_TRACE(p.x());
        modifDonnees = false;
        QTest::mouseClick(Boite(1), Qt::LeftButton, {}, p);
        QTRY_VERIFY(g.modif.vide());
        EXPECT_EQ(FgrapheVariab->Curseur, curSelect);
        EXPECT_EQ(echelle(), avant);
        EXPECT_FALSE(cadre->ChangementsNonSauves());
    }
    QTest::mousePress(Boite(1), Qt::LeftButton, {}, axeX);
    ASSERT_EQ(FgrapheVariab->Curseur, curXMaxi);
    QTest::mouseRelease(Boite(1), Qt::LeftButton, {}, axeX + QPoint(40, 0));
    QTRY_VERIFY(g.modif.vide());
    EXPECT_TRUE(g.useDefautX);
    EXPECT_NE(g.monde[mondeX].maxi, std::get<1>(avant));
    EXPECT_TRUE(cadre->ChangementsNonSauves());
}

// A click on the title of an ordinate on an axis of its own puts the ordinates of its unit on
// the left axis: Save keeps the axis of each ordinate, so Exit asks.
TEST_F(GrapheCadre, RegroupingTheOrdinatesFromATitleIsAChangeToSave)
{
    TgrapheTav& g = G(1);
    Dans<QAbstractButton>(FgrapheVariab, "ToolButton1")->click();
    g.coordonnee[2].iMondeC = 3;
    g.modif.fixe(gmXY, true);
    FgrapheVariab->RepaintGraphe(1);
    QTRY_VERIFY(g.modif.vide());
    ASSERT_EQ(g.NbreOrdonnee, 2);
    ASSERT_FALSE(g.coordonnee[2].regionTitre.isEmpty());
    modifDonnees = false;
    QTest::mouseClick(Boite(1), Qt::LeftButton, {}, g.coordonnee[2].regionTitre.center());
    QTRY_VERIFY(g.modif.vide());
    EXPECT_EQ(g.coordonnee[2].iMondeC, mondeY);
    EXPECT_TRUE(cadre->ChangementsNonSauves());
}

// The vectors' settings are kept by Save: changed by OK they are a change Exit asks about,
// cancelled they are none.
TEST_F(GrapheCadre, TheVectorsSettingsChangedAreAChangeToSave)
{
    const double echelle = echelleVecteur;
    for (const char* bouton : {"CancelBtn", "OKBtn"}) {
        SCOPED_TRACE(bouton);
        modifDonnees = false;
        QuandModal<TOptionsVitesseDlg>([bouton](TOptionsVitesseDlg* d) {
            auto* valeur = Dans<QSpinBox>(d, "EchelleVecteurSE");
            valeur->setValue(valeur->value() + 5);
            Dans<QPushButton>(d, bouton)->click();
        });
        Item("OptionsItem")->trigger();
        EXPECT_EQ(cadre->ChangementsNonSauves(), QByteArray(bouton) == "OKBtn");
    }
    echelleVecteur = echelle;
}
