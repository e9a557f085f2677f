// The animation of the graph window and its Monte-Carlo uncertainties, in the running frame on
// the document of 20 rows: reached from the tool bar and the local menus, the animation stepped
// by calling its timer slot.
#include "../quand_modal.h"
#include "../shell/grille_test.h"
#include "graphe_cadre_essai.h"

#include "analysis/graphpar.h"
#include "graph/courbe.h"
#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graphwin/animparamdlg.h"
#include "graphwin/gripsplitter.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_pages.h"
#include "platform/controles.h"
#include "shell/valeurs.h"
#include "shell/valeurs_grille.h"
#include "util/tavutil_animation.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace {

class AnimationGraphe : public GrapheCadre {
protected:
    QWidget* Panneau() const { return Dans<QWidget>(FgrapheVariab, "PanelAnimation"); }
    QSlider* Curseur(const char* nom) const { return Dans<QSlider>(FgrapheVariab, nom); }
    void Peint()
    {
        FgrapheVariab->RepaintGraphe(1);
        QTRY_VERIFY(G(1).modif.vide());
    }
    // Ticks of the timer until it stops; at most limite.
    int Joue(int limite)
    {
        int n = 0;
        while (FgrapheVariab->TimerAnim->isActive() && n < limite) {
            FgrapheVariab->TimerAnimTimer();
            ++n;
        }
        return n;
    }
    // Experimental constants c1..cn, constant k on page 1 worth base + k.
    void Constantes(int n, double base)
    {
        for (int k = 1; k <= n; ++k) {
            auto q = std::make_unique<Tgrandeur>();
            q->init(QStringLiteral("c%1").arg(k), QString(), QString(), Constante);
            const TcodeGrandeur c = AjouteGrandeur(q);
            tabPages[1]->ValeurConst[c] = base + k;
        }
        MajListesGrandeurs();
    }
};

TEST_F(AnimationGraphe, TimeAnimationPlaysAlongTheRowsAndStopsOrLoops)
{
    ASSERT_TRUE(Item("AnimBtn")->isVisible());
    Choisit("AnimBtn", "AnimationTemps");
    ASSERT_TRUE(Panneau()->isVisible());
    EXPECT_FALSE(FgrapheVariab->SplitterModele()->isEnabled());
    EXPECT_EQ(FgrapheVariab->nbrePasAnim, 20);
    EXPECT_EQ(FgrapheVariab->debutTemps, 0);
    EXPECT_EQ(FgrapheVariab->finTemps, 19);
    Peint();
    EXPECT_TRUE(G(1).avecAnimTemporelle);

    // Speed.
    QSlider* vitesse = Curseur("NbreTickBar");
    for (auto [position, ms] : {std::pair{18, 55}, {1, 990}, {9, 550}}) {
        vitesse->setValue(position);
        EXPECT_EQ(FgrapheVariab->IntervalleAnimation(), ms);
    }

    // Forward without loop: it ends on the last row with the timer off.
    Dans<QCheckBox>(FgrapheVariab, "BoucleCB")->setChecked(false);
    Dans<QAbstractButton>(FgrapheVariab, "AvanceRapideBtn")->click();
    EXPECT_TRUE(FgrapheVariab->TimerAnim->isActive());
    EXPECT_EQ(FgrapheVariab->tempsCourant, 0);
    EXPECT_LT(Joue(100), 100);
    EXPECT_FALSE(FgrapheVariab->TimerAnim->isActive());
    EXPECT_EQ(FgrapheVariab->tempsCourant, 19);
    EXPECT_EQ(tabPages[1]->NumeroAnim, 19);
    Peint();

    // The time slider: first and last positions give the first and last rows. With the trail,
    // the frames add to the picture: the last row's trail stays when the instant goes back.
    QSlider* temps = Curseur("VideoTrackBar");
    ASSERT_TRUE(temps->isVisible());
    Dans<QCheckBox>(FgrapheVariab, "TraceCB")->click();
    Dans<QAbstractButton>(FgrapheVariab, "DebutBtn")->click();
    const QImage premiere = G(1).bitmapTav->copy();
    temps->setValue(temps->maximum());
    EXPECT_EQ(FgrapheVariab->tempsCourant, 19);
    temps->setValue(1);
    EXPECT_EQ(FgrapheVariab->tempsCourant, 0);
    EXPECT_NE(G(1).bitmapTav->copy(), premiere);

    // With the loop, the end starts again at the first instant on a cleared picture.
    Dans<QCheckBox>(FgrapheVariab, "BoucleCB")->setChecked(true);
    temps->setValue(temps->maximum());
    FgrapheVariab->WMTavAnimation(0);
    FgrapheVariab->TimerAnimTimer();
    EXPECT_TRUE(FgrapheVariab->TimerAnim->isActive());
    EXPECT_EQ(FgrapheVariab->tempsCourant, 0);
    EXPECT_EQ(tabPages[1]->NumeroAnim, 0);
    EXPECT_EQ(G(1).bitmapTav->copy(), premiere);
    Dans<QAbstractButton>(FgrapheVariab, "StopBtn")->click();
    EXPECT_FALSE(FgrapheVariab->TimerAnim->isActive());

    // Without the trail each frame stands alone.
    Dans<QCheckBox>(FgrapheVariab, "TraceCB")->click();
    temps->setValue(temps->maximum());
    temps->setValue(1);
    EXPECT_EQ(G(1).bitmapTav->copy(), premiere);
    Dans<QAbstractButton>(FgrapheVariab, "AvanceBtn")->click();
    EXPECT_EQ(tabPages[1]->NumeroAnim, 1);

    // A long page takes 128 steps.
    tabPages[1]->EcritNmes(1000);
    for (int i = 0; i < 1000; ++i)
        tabPages[1]->ValeurVar[0][i] = i;
    FgrapheVariab->InitAnimationTemps();
    EXPECT_EQ(FgrapheVariab->nbrePasAnim, 128);
    EXPECT_DOUBLE_EQ(FgrapheVariab->pasTemps, 999.0 / 127);

    // Not animation: the panel goes, the modelling is back.
    Choisit("AnimBtn", "AnimationNone");
    EXPECT_FALSE(Panneau()->isVisible());
    EXPECT_TRUE(FgrapheVariab->SplitterModele()->isEnabled());
    EXPECT_FALSE(FgrapheVariab->TimerAnim->isActive());
}

// Step by step along a page of evenly spaced instants, each frame is the next row at its own
// instant, the label with it, and the last row comes once.
TEST_F(AnimationGraphe, EachStepOfTheTimeAnimationShowsTheNextRowAtItsInstant)
{
    Choisit("AnimBtn", "AnimationTemps");
    ASSERT_TRUE(Panneau()->isVisible());
    const Tpage& page = *tabPages[1];
    ASSERT_EQ(page.nmes(), 20);
    auto* etiquette = Dans<QLabel>(FgrapheVariab, "LabelTempsAnim");
    Dans<QAbstractButton>(FgrapheVariab, "DebutBtn")->click();
    for (int k = 1; k < 20; ++k) {
        SCOPED_TRACE(k);
        Dans<QAbstractButton>(FgrapheVariab, "AvanceBtn")->click();
        EXPECT_EQ(page.NumeroAnim, k);
        EXPECT_NEAR(FgrapheVariab->tempsCourant, page.ValeurVar[0][static_cast<std::size_t>(k)], 1e-9);
        EXPECT_EQ(etiquette->text(), QStringLiteral("t=%1 s").arg(k));
    }
    // At the last row a further step without the loop stays there.
    Dans<QCheckBox>(FgrapheVariab, "BoucleCB")->setChecked(false);
    Dans<QAbstractButton>(FgrapheVariab, "AvanceBtn")->click();
    EXPECT_EQ(page.NumeroAnim, 19);
    EXPECT_EQ(FgrapheVariab->tempsCourant, 19);

    // Rows 0.3 s apart: the steps add up a rounding short of the last instant, which is still
    // the last frame; backward, the first row comes back as the first frame.
    for (int i = 0; i < 20; ++i)
        tabPages[1]->ValeurVar[0][static_cast<std::size_t>(i)] = 0.3 * i;
    FgrapheVariab->InitAnimationTemps();
    Dans<QAbstractButton>(FgrapheVariab, "DebutBtn")->click();
    int pas = 0;
    FgrapheVariab->WMTavAnimation(0);
    for (int precedente = page.NumeroAnim; FgrapheVariab->TimerAnim->isActive() && pas < 40; ++pas) {
        FgrapheVariab->TimerAnimTimer();
        if (FgrapheVariab->TimerAnim->isActive()) {
            EXPECT_EQ(page.NumeroAnim, precedente + 1);
            precedente = page.NumeroAnim;
        }
    }
    EXPECT_EQ(pas, 20) << "19 steps, then the end";
    EXPECT_EQ(page.NumeroAnim, 19);
    FgrapheVariab->WMTavAnimation(1);
    for (pas = 0; FgrapheVariab->TimerAnim->isActive() && pas < 40; ++pas)
        FgrapheVariab->TimerAnimTimer();
    EXPECT_EQ(pas, 20);
    EXPECT_EQ(page.NumeroAnim, 0);
}

// A page shorter than sixteen rows: each step forward shows the next row, none twice.
TEST_F(AnimationGraphe, OnAShortPageEachStepShowsTheNextRow)
{
    tabPages[1]->EcritNmes(10);
    Choisit("AnimBtn", "AnimationTemps");
    ASSERT_TRUE(Panneau()->isVisible());
    const Tpage& page = *tabPages[1];
    Dans<QAbstractButton>(FgrapheVariab, "DebutBtn")->click();
    EXPECT_EQ(page.NumeroAnim, 0);
    for (int k = 1; k < 10; ++k) {
        SCOPED_TRACE(k);
        Dans<QAbstractButton>(FgrapheVariab, "AvanceBtn")->click();
        EXPECT_EQ(page.NumeroAnim, k);
        EXPECT_NEAR(FgrapheVariab->tempsCourant, k, 1e-9);
    }
}

TEST_F(AnimationGraphe, AVideoPageShowsTheSecondGraphBesideTheTimeAnimation)
{
    tabPages[1]->setNomFichierBitMap(QStringLiteral("chute.avi"));
    Choisit("AnimBtn", "AnimationTemps");
    QWidget* bis = Dans<QWidget>(FgrapheVariab, "PanelBis");
    ASSERT_TRUE(bis->isVisible());
    EXPECT_TRUE(Boite(2)->isVisible());
    EXPECT_NEAR(bis->width(), Dans<QWidget>(FgrapheVariab, "PanelCentral")->width() / 2, 1);
    Choisit("AnimBtn", "AnimationNone");
    EXPECT_FALSE(bis->isVisible());
}

TEST_F(AnimationGraphe, OpeningTheModellingPanelEndsTheAnimation)
{
    Choisit("AnimBtn", "AnimationTemps");
    ASSERT_TRUE(Panneau()->isVisible());
    FgrapheVariab->SplitterModele()->setEnabled(true);
    FgrapheVariab->AffichePanelModele(true);
    EXPECT_FALSE(Panneau()->isVisible());
    EXPECT_FALSE(Item("AnimBtn")->isEnabled());
    EXPECT_EQ(Item("AnimBtn")->statusTip(), "No animation while a fit is shown");
    EXPECT_TRUE(Item("AnimationNone")->isChecked());
    FgrapheVariab->AffichePanelModele(false);
    EXPECT_TRUE(Item("AnimBtn")->isEnabled());

    // The graphical-model tool's timer runs exactly while that tool is on.
    FgrapheVariab->AffecteCurseur(curModeleGr);
    EXPECT_TRUE(FgrapheVariab->TimerModele->isActive());
    EXPECT_EQ(FgrapheVariab->TimerModele->interval(), 100);
    FgrapheVariab->AffecteCurseur(curSelect);
    EXPECT_FALSE(FgrapheVariab->TimerModele->isActive());
}

// An animation is a look at the document: its frames leave the graph's markers and the page's
// fit as they were, however often the animated graph is drawn again.
TEST_F(AnimationGraphe, AnAnimationLeavesTheMarkersAndTheFitAsTheyWere)
{
    const auto marqueurs = [this] {
        std::vector<std::pair<double, double>> points;
        const TlisteEquivalence& liste = G(1).Equivalences[1];
        for (int k = 0; k < liste.Count(); ++k)
            points.emplace_back(liste[k]->ve, liste[k]->phe);
        return points;
    };
    for (const double t : {4.0, 12.0}) {
        auto e = std::make_unique<Tequivalence>(t, 3 * t + 1, t, 3 * t + 1, t, 3 * t + 1, 0, &G(1));
        e->ligneRappel = lrY;
        G(1).Equivalences[1].Add(std::move(e));
    }
    Peint();
    const auto avant = marqueurs();
    ASSERT_EQ(avant.size(), 2U);
    Choisit("AnimBtn", "AnimationTemps");
    ASSERT_TRUE(Panneau()->isVisible());
    Joue(8);
    Peint();
    Choisit("AnimBtn", "AnimationNone");
    Peint();
    EXPECT_EQ(marqueurs(), avant);

    // The fit of the page holds a value set by hand (b): frames drawn again with the constant
    // where it stands fit nothing.
    Constantes(1, 1);
    Ajuste(QStringLiteral("x=a*t+b"));
    FgrapheVariab->AffichePanelModele(false);
    tabPages[1]->ValeurParam[ParamNormal][2] = 1.5;
    const auto parametres = tabPages[1]->ValeurParam[ParamNormal];
    QuandModal<TAnimParamDlg>(
        [](TAnimParamDlg* dialogue) { Dans<QPushButton>(dialogue, "BitBtn1")->click(); });
    Choisit("AnimBtn", "AnimationParam");
    ASSERT_TRUE(Panneau()->isVisible());
    for (int fois = 0; fois < 2; ++fois) {
        G(1).modif.fixe(gmXY, true);
        Peint();
    }
    EXPECT_EQ(tabPages[1]->ValeurParam[ParamNormal][1], parametres[1]);
    EXPECT_EQ(tabPages[1]->ValeurParam[ParamNormal][2], 1.5);
    Choisit("AnimBtn", "AnimationNone");
}

TEST_F(AnimationGraphe, ParameterAnimationOffersThirteenSlidersAndItsValueBand)
{
    Constantes(15, 0);
    // The ranges come from the data: the settings dialog opens; it is confirmed as it stands.
    QuandModal<TAnimParamDlg>(
        [](TAnimParamDlg* dialogue) { Dans<QPushButton>(dialogue, "BitBtn1")->click(); });
    Choisit("AnimBtn", "AnimationParam");
    ASSERT_TRUE(Panneau()->isVisible());
    EXPECT_EQ(nbreParamAnimation, 13);
    int visibles = 0;
    for (int k = 0; k < 13; ++k)
        visibles +=
            Dans<QGroupBox>(FgrapheVariab, QStringLiteral("GroupBoxAnim%1").arg(k).toLatin1().constData())
                ->isVisible();
    EXPECT_EQ(visibles, 13);

    // Moving the slider of c1 sets the constant on the page.
    TparamAnimation& p = tabParamAnimation[0];
    ASSERT_TRUE(p.Active);
    ASSERT_EQ(p.sliderA, Curseur("SliderAnim0"));
    p.sliderA->setValue(p.sliderA->maximum());
    // The slider at its end sets the end of the range.
    EXPECT_NEAR(tabPages[1]->ValeurConst[p.codeA], p.FinA, 1e-3);
    EXPECT_EQ(FgrapheVariab->ParamAnimCourant, 0);

    // Played forward to the end without loop.
    Dans<QAbstractButton>(FgrapheVariab, "AvanceRapideBtn")->click();
    EXPECT_EQ(p.sliderA->value(), 0);
    EXPECT_LE(Joue(10000), p.sliderA->maximum() + 1);
    EXPECT_EQ(p.sliderA->value(), p.sliderA->maximum());
    EXPECT_FALSE(FgrapheVariab->TimerAnim->isActive());

    // The value band names the active entries only.
    for (int k = 0; k < 13; ++k)
        tabParamAnimation[static_cast<std::size_t>(k)].Active = k == 0 || k == 2;
    Dans<QCheckBox>(FgrapheVariab, "TitreAnimCB")->click();
    const Tdessin* bande = nullptr;
    for (int i = 0; i < G(1).Dessins.Count(); ++i)
        if (G(1).Dessins[i]->Identification == identAnimation)
            bande = G(1).Dessins[i];
    ASSERT_NE(bande, nullptr);
    EXPECT_EQ(bande->Texte, QStringList{"%C1; %C3"});
    Dans<QCheckBox>(FgrapheVariab, "TitreAnimCB")->click();
    EXPECT_EQ(G(1).Dessins.Count(), 0);
}

// A curve on an animated constant keeps its place in the graph and takes the new value; the
// parameter graph window reads the changed page again after each frame.
TEST_F(AnimationGraphe, ParameterFramesRefillTheCurvesOfConstantsInPlace)
{
    Constantes(1, 1);
    G(1).NbreOrdonnee = 2;
    G(1).coordonnee[2] = G(1).coordonnee[1];
    G(1).coordonnee[2].nomY = QStringLiteral("c1");
    G(1).modif.fixe(gmXY, true);
    TfgrapheParam parametres;
    QuandModal<TAnimParamDlg>(
        [](TAnimParamDlg* dialogue) { Dans<QPushButton>(dialogue, "BitBtn1")->click(); });
    Choisit("AnimBtn", "AnimationParam");
    TparamAnimation& p = tabParamAnimation[0];
    ASSERT_TRUE(p.Active);
    const TCourbe* constante = nullptr;
    for (int i = 0; i < G(1).courbes.Count(); ++i)
        if (G(1).courbes[i]->varY != nullptr && G(1).courbes[i]->varY->nom == "c1")
            constante = G(1).courbes[i];
    ASSERT_NE(constante, nullptr);
    const int courbes = G(1).courbes.Count();

    parametres.GrapheP->modif = {};
    p.sliderA->setValue(p.sliderA->maximum());
    const double v = tabPages[1]->ValeurConst[p.codeA];
    EXPECT_NE(v, 2);
    ASSERT_EQ(G(1).courbes.Count(), courbes);
    EXPECT_EQ(G(1).courbes[courbes - 1], constante);
    ASSERT_EQ(constante->valY->size(), 20U);
    for (double y : *constante->valY)
        EXPECT_EQ(y, v);
    EXPECT_TRUE(parametres.GrapheP->modif.contient(gmXY));
}

TEST_F(AnimationGraphe, EndingTheParameterAnimationGivesTheConstantsTheirValuesBack)
{
    Constantes(1, 0.2);
    const TcodeGrandeur c1 = IndexNom(QStringLiteral("c1"));
    QuandModal<TAnimParamDlg>(
        [](TAnimParamDlg* dialogue) { Dans<QPushButton>(dialogue, "BitBtn1")->click(); });
    Choisit("AnimBtn", "AnimationParam");
    TparamAnimation& p = tabParamAnimation[0];
    ASSERT_TRUE(p.Active);
    p.sliderA->setValue(p.sliderA->maximum() / 3);
    ASSERT_NE(tabPages[1]->ValeurConst[c1], 1.2);

    Choisit("AnimBtn", "AnimationNone");
    EXPECT_FALSE(Panneau()->isVisible());
    EXPECT_EQ(tabPages[1]->ValeurConst[c1], 1.2);
    EXPECT_EQ(tabGrandeurs[c1]->valeurCourante, 1.2);
}

// The frame's band of page constants shows b as the page holds it: moved by the animation
// slider, back when the animation ends, and as typed in the parameters grid.
TEST_F(AnimationGraphe, TheBandOfConstantsFollowsTheAnimationItsEndAndTheGrid)
{
    OuvreDocument([] {
        auto q = std::make_unique<Tgrandeur>();
        q->init(QStringLiteral("b"), QStringLiteral("g/s"), QString(), Constante);
        const TcodeGrandeur b = AjouteGrandeur(q);
        MajListesGrandeurs();
        tabPages[1] = std::make_unique<Tpage>();
        tabPages[1]->EcritNmes(20);
        for (int i = 0; i < 20; ++i) {
            tabPages[1]->ValeurVar[0][i] = i;
            tabPages[1]->ValeurVar[1][i] = 3 * i + 1;
        }
        tabPages[1]->ValeurConst[b] = 1.2;
        NbrePages = 1;
    });
    Active(FgrapheVariab);
    auto* bandeau = Dans<QStatusBar>(cadre.get(), "ConstHeader");
    const auto lu = [bandeau] { return plateforme::Panneau(bandeau, 0)->text().trimmed().toStdString(); };
    ASSERT_EQ(lu(), "b=1.200 g/s");

    QuandModal<TAnimParamDlg>(
        [](TAnimParamDlg* dialogue) { Dans<QPushButton>(dialogue, "BitBtn1")->click(); });
    Choisit("AnimBtn", "AnimationParam");
    TparamAnimation& p = tabParamAnimation[0];
    ASSERT_TRUE(p.Active);
    p.sliderA->setValue(p.sliderA->maximum());
    const std::string anime = lu();
    EXPECT_NE(anime, "b=1.200 g/s");
    Choisit("AnimBtn", "AnimationNone");
    EXPECT_EQ(lu(), "b=1.200 g/s");

    // 3.4 typed for b in the parameters grid.
    Active(FValeurs);
    Dans<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Dans<QWidget>(FValeurs, "ParamSheet"));
    auto* grille = Dans<QTableView>(FValeurs, "GridParam");
    int colonne = -1;
    for (int c = 0; c < grille->model()->columnCount(); ++c)
        if (grille->model()->headerData(c, Qt::Horizontal, roleTitre).toString() == "b")
            colonne = c;
    ASSERT_GE(colonne, 0);
    ASSERT_TRUE(TapeCellule(grille, 0, colonne, [](QWidget* editeur) { QTest::keyClicks(editeur, "3.4"); }));
    ASSERT_EQ(tabPages[1]->ValeurConst[IndexNom(QStringLiteral("b"))], 3.4);
    EXPECT_EQ(lu(), "b=3.400 g/s");
}

// On another page the sliders show that page's constants, as the band and the graph do; the
// animation goes on from them.
TEST_F(AnimationGraphe, OnAnotherPageTheSlidersShowItsConstants)
{
    OuvreDocument([] {
        auto q = std::make_unique<Tgrandeur>();
        q->init(QStringLiteral("b"), QStringLiteral("g/s"), QString(), Constante);
        const TcodeGrandeur b = AjouteGrandeur(q);
        MajListesGrandeurs();
        for (int p = 1; p <= 2; ++p) {
            tabPages[p] = std::make_unique<Tpage>();
            tabPages[p]->EcritNmes(20);
            for (int i = 0; i < 20; ++i) {
                tabPages[p]->ValeurVar[0][i] = i;
                tabPages[p]->ValeurVar[1][i] = 3 * i + p;
            }
            tabPages[p]->ValeurConst[b] = p == 1 ? 1.2 : 5.5;
        }
        NbrePages = 2;
    });
    Active(FgrapheVariab);
    auto* bandeau = Dans<QStatusBar>(cadre.get(), "ConstHeader");
    const auto lu = [bandeau] { return plateforme::Panneau(bandeau, 0)->text().trimmed().toStdString(); };
    QuandModal<TAnimParamDlg>(
        [](TAnimParamDlg* dialogue) { Dans<QPushButton>(dialogue, "BitBtn1")->click(); });
    Choisit("AnimBtn", "AnimationParam");
    TparamAnimation& p = tabParamAnimation[0];
    ASSERT_TRUE(p.Active);
    p.sliderA->setValue(p.sliderA->maximum() / 2);
    ASSERT_NE(tabPages[1]->ValeurConst[p.codeA], 1.2);

    Commande("PageSuivItem")->trigger();
    Peint();
    ASSERT_EQ(pageCourante, 2);
    EXPECT_EQ(lu(), "b=5.500 g/s");
    EXPECT_EQ(tabPages[2]->ValeurConst[p.codeA], 5.5);
    EXPECT_TRUE(p.groupBoxA->title().startsWith(QStringLiteral("b=5.500 g/s"))) << p.groupBoxA->title().toStdString();
}

// Under a comma locale the bounds of an animated constant read apart from their decimal
// commas, shown the same way when the animation starts, after its settings and while it plays.
TEST_F(AnimationGraphe, UnderACommaLocaleTheBoundsOfAnAnimatedConstantArePartedBySemicolons)
{
    const LocaleVirgule virgule;
    Constantes(1, 0.2345);
    auto* boite = Dans<QGroupBox>(FgrapheVariab, "GroupBoxAnim0");
    TparamAnimation& p = tabParamAnimation[0];
    // "c1=… [start;end]": each bound reads back as the range it stands for.
    auto verifie = [&](const char* quand) {
        SCOPED_TRACE(quand);
        const QString titre = boite->title();
        const qsizetype ouvre = titre.lastIndexOf(u'[');
        ASSERT_GE(ouvre, 0) << titre.toStdString();
        ASSERT_TRUE(titre.endsWith(u']')) << titre.toStdString();
        const QStringList bornes = titre.mid(ouvre + 1, titre.size() - ouvre - 2).split(u';');
        ASSERT_EQ(bornes.size(), 2) << titre.toStdString();
        EXPECT_TRUE(bornes[0].contains(u',') && !titre.contains(u'.')) << titre.toStdString();
        EXPECT_NEAR(TexteVersReel(bornes[0]), p.DebutA, 1e-3 * std::abs(p.DebutA)) << titre.toStdString();
        EXPECT_NEAR(TexteVersReel(bornes[1]), p.FinA, 1e-3 * std::abs(p.FinA)) << titre.toStdString();
    };
    QuandModal<TAnimParamDlg>(
        [](TAnimParamDlg* dialogue) { Dans<QPushButton>(dialogue, "BitBtn1")->click(); });
    Choisit("AnimBtn", "AnimationParam");
    ASSERT_TRUE(p.Active);
    verifie("started");
    const QString depart = boite->title();
    p.sliderA->setValue(p.sliderA->maximum() / 2);
    verifie("played");
    EXPECT_EQ(boite->title().mid(boite->title().lastIndexOf(u'[')), depart.mid(depart.lastIndexOf(u'[')));
    QuandModal<TAnimParamDlg>(
        [](TAnimParamDlg* dialogue) { Dans<QPushButton>(dialogue, "BitBtn1")->click(); });
    Dans<QAbstractButton>(FgrapheVariab, "OptionsAnimBtn")->click();
    verifie("set");
}

// A constant shown as a duration shows the bounds of its animation as durations too.
TEST_F(AnimationGraphe, TheBoundsOfAnAnimatedDurationAreDurations)
{
    Constantes(1, 93899);
    tabGrandeurs[IndexNom(QStringLiteral("c1"))]->FormatU = fLongueDuree;
    QuandModal<TAnimParamDlg>(
        [](TAnimParamDlg* dialogue) { Dans<QPushButton>(dialogue, "BitBtn1")->click(); });
    Choisit("AnimBtn", "AnimationParam");
    const TparamAnimation& p = tabParamAnimation[0];
    ASSERT_TRUE(p.Active);
    const QString titre = Dans<QGroupBox>(FgrapheVariab, "GroupBoxAnim0")->title();
    EXPECT_TRUE(titre.startsWith(QStringLiteral("c1=1d 02:05 ["))) << titre.toStdString();
    const QStringList bornes = titre.mid(titre.lastIndexOf(u'[') + 1).chopped(1).split(u';');
    ASSERT_EQ(bornes.size(), 2) << titre.toStdString();
    EXPECT_NEAR(TexteVersValeur(bornes[0], fLongueDuree), p.DebutA, 60) << titre.toStdString();
    EXPECT_NEAR(TexteVersValeur(bornes[1], fLongueDuree), p.FinA, 60) << titre.toStdString();
}

TEST_F(AnimationGraphe, SettingsDialogReadsItsGridAndNormalisesTheRanges)
{
    nbreParamAnimation = 2;
    for (int k = 0; k < 2; ++k) {
        TparamAnimation& p = tabParamAnimation[static_cast<std::size_t>(k)];
        p.nomA = QStringLiteral("c%1").arg(k + 1);
        p.DebutA = 0;
        p.FinA = 10;
        p.PasA = 1;
        p.ValeurA = 5;
        p.Active = true;
        p.VariationLog = false;
    }
    TAnimParamDlg& dialogue = AnimParamDlgCree(FgrapheVariab);
    dialogue.show();
    QTableWidget* grille = Dans<QTableWidget>(&dialogue, "ParamGrid");
    ASSERT_EQ(grille->rowCount(), 2);
    EXPECT_EQ(grille->item(0, 4)->text(), "Yes");
    // Active toggles at once, for both rows; Exp. of row 2.
    const auto clique = [grille](int r, int c) {
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, {},
                          grille->visualItemRect(grille->item(r, c)).center());
    };
    for (int r = 0; r < 2; ++r)
        clique(r, 4);
    clique(1, 5);
    EXPECT_EQ(grille->item(0, 4)->text(), "No");
    EXPECT_TRUE(tabParamAnimation[1].VariationLog);
    grille->item(0, 1)->setText("5");
    grille->item(0, 2)->setText("1");
    grille->item(0, 3)->setText("not a number");
    grille->item(1, 1)->setText("0");
    grille->item(1, 2)->setText("50");
    Dans<QPushButton>(&dialogue, "BitBtn1")->click();
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList{"An exponential variation needs values above 0"});
    const TparamAnimation& a = tabParamAnimation[0];
    EXPECT_EQ(a.DebutA, 1);
    EXPECT_EQ(a.FinA, 5);
    EXPECT_EQ(a.PasA, 1);
    EXPECT_FALSE(a.Active);
    const TparamAnimation& b = tabParamAnimation[1];
    EXPECT_TRUE(b.Active) << "none active: the last one is";
    EXPECT_DOUBLE_EQ(b.DebutA, 0.5);
    EXPECT_DOUBLE_EQ(b.PasA, std::pow(10.0, 1.0 / 4096));
}

// The settings dialog of a running animation, reached from its options button: Cancel gives back
// the Active and Exp. cells clicked, whose change shows at once; OK with nothing changed leaves the
// document as it was, to the last digit of its steps; OK with a new range makes it one to save.
TEST_F(AnimationGraphe, TheSettingsDialogCancelledChangesNothingAndANewRangeIsOneToSave)
{
    Constantes(2, 0);
    QuandModal<TAnimParamDlg>(
        [](TAnimParamDlg* dialogue) { Dans<QPushButton>(dialogue, "BitBtn1")->click(); });
    Choisit("AnimBtn", "AnimationParam");
    ASSERT_EQ(nbreParamAnimation, 2);
    modifDonnees = false;
    const TparamAnimation& p = tabParamAnimation[0];
    const bool actif = p.Active;
    const bool log = p.VariationLog;
    const double fin = p.FinA;
    const auto reglages = [](std::function<void(TAnimParamDlg*, QTableWidget*)> action) {
        QuandModal<TAnimParamDlg>([action](TAnimParamDlg* dialogue) {
            action(dialogue, Dans<QTableWidget>(dialogue, "ParamGrid"));
        });
        Dans<QToolButton>(FgrapheVariab, "OptionsAnimBtn")->click();
    };
    reglages([log](TAnimParamDlg* dialogue, QTableWidget* grille) {
        for (int c : {4, 5})
            QTest::mouseClick(grille->viewport(), Qt::LeftButton, {},
                              grille->visualItemRect(grille->item(0, c)).center());
        EXPECT_EQ(grille->item(0, 5)->text(), log ? "No" : "Yes");
        Dans<QPushButton>(dialogue, "DesactiveBtn")->click();
    });
    EXPECT_EQ(p.Active, actif);
    EXPECT_EQ(p.VariationLog, log);
    EXPECT_FALSE(modifDonnees);
    // A step as a document may hold it, finer than the cell shows it.
    tabParamAnimation[0].PasA = (p.FinA - p.DebutA) / 30;
    const double pas = p.PasA;
    reglages([](TAnimParamDlg* dialogue, QTableWidget*) { Dans<QPushButton>(dialogue, "BitBtn1")->click(); });
    EXPECT_EQ(p.PasA, pas) << "a cell left as shown keeps its digits";
    EXPECT_FALSE(modifDonnees) << "confirmed as it stood";
    reglages([fin](TAnimParamDlg* dialogue, QTableWidget* grille) {
        grille->item(0, 2)->setText(QString::number(fin + 10));
        Dans<QPushButton>(dialogue, "BitBtn1")->click();
    });
    EXPECT_EQ(p.FinA, fin + 10);
    EXPECT_TRUE(modifDonnees);
}

TEST_F(AnimationGraphe, MonteCarloFromTheFitMenuWritesTheResults)
{
    tabPages[1]->IncertVar[1].assign(20, 0.1);
    Ajuste(QStringLiteral("x=a*t+b"));
    const auto lignes20 = [] {
        return std::vector<double>(tabPages[1]->ValeurVar[1].begin(), tabPages[1]->ValeurVar[1].begin() + 20);
    };
    const std::vector<double> avant = lignes20();
    nbreMonteCarlo = 64;
    FgrapheVariab->graineMonteCarlo = [] { return 5U; };
    FgrapheVariab->PopupMenuModele->popup(QPoint(0, 0));
    QTRY_VERIFY(FgrapheVariab->PopupMenuModele->isVisible());
    FgrapheVariab->PopupMenuModele->close();
    QAction* item = Item("MonteCarloItem");
    ASSERT_TRUE(item->isVisible());
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    const QStringList lignes = Dans<QTextEdit>(FgrapheVariab, "memoResultat")->toPlainText().split('\n');
    ASSERT_GE(lignes.size(), 5);
    EXPECT_EQ(lignes[0], "Monte-Carlo method");
    EXPECT_EQ(lignes[1], "64 iterations");
    EXPECT_EQ(lignes[2], "Value and standard uncertainty");
    EXPECT_EQ(lignes20(), avant);
    EXPECT_NEAR(tabPages[1]->ValeurParam[ParamNormal][1], 3, 0.05);
    EXPECT_GT(tabPages[1]->incertParam[1], 0);
    EXPECT_TRUE(utilisateur.textesErreurs().isEmpty());
    nbreMonteCarlo = 1024;
}

TEST_F(AnimationGraphe, AfterMonteCarloTheResidualsAndDeviationAreThoseOfTheData)
{
    tabPages[1]->IncertVar[1].assign(20, 0.5);
    Ajuste(QStringLiteral("x=a*t+b"));
    ASSERT_FALSE(tabPages[1]->chi2Actif);
    nbreMonteCarlo = 16;
    FgrapheVariab->graineMonteCarlo = [] { return 5U; };
    Item("MonteCarloItem")->trigger();
    nbreMonteCarlo = 1024;
    Choisit("NgraphesBtn", "ResidusItemBis");
    QTRY_VERIFY(Boite(3)->isVisible() && CourbesResidus() == 1);

    // The data less the model of the values found, not of the last draw.
    const Tpage& page = *tabPages[1];
    ASSERT_EQ(tabParametres[ParamNormal][1]->nom, "a");
    const double a = page.ValeurParam[ParamNormal][1];
    const double b = page.ValeurParam[ParamNormal][2];
    const TCourbe* residus = nullptr;
    for (int i = 0; i < G(3).courbes.Count(); ++i)
        if (G(3).courbes[i]->trace.contient(trResidus))
            residus = G(3).courbes[i];
    ASSERT_NE(residus, nullptr);
    double s2 = 0;
    for (int j = 0; j < 20; ++j) {
        const double r = page.ValeurVar[1][j] - (a * j + b);
        EXPECT_NEAR((*residus->valY)[static_cast<std::size_t>(j)], r, 1e-9) << j;
        s2 += r * r;
    }
    // Standard deviation data/fit, in the results and their LaTeX text.
    const double s = std::sqrt(s2 / (20 - 2));
    EXPECT_NEAR(page.ResultatModeleP[1].sigmaY, s, 1e-9);
    FgrapheVariab->MajResultatLatex(1);
    const QString ecart = tabGrandeurs[1]->formatNomEtUnite(s, false);
    EXPECT_TRUE(page.TexteResultatModele.join('|').contains(ecart))
        << ecart.toStdString() << " | " << page.TexteResultatModele.join('|').toStdString();
}

} // namespace
