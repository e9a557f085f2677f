// The local menus of the graph window in the running frame, and the view commands they hold:
// markers, intersections, bounds, annotations, the quick ordinate buttons, vectors.
#include "graphe_cadre_essai.h"

#include "graph/courbe.h"
#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graphwin/choixtangente.h"
#include "graphwin/coordonneesphys.h"
#include "graphwin/savepositiondlg.h"
#include "model/compile_document.h"
#include "reglages/options_reglages.h"
#include "shell/indicateur.h"
#include "shell/indicateurU.h"

#include <QLabel>
#include <QLineEdit>
#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

class MenusGraphe : public GrapheCadre {
protected:
    void Redessine(int i = 1)
    {
        G(i).modif.fixe(gmOptions, true);
        FgrapheVariab->RepaintGraphe(i);
        QTRY_VERIFY(G(i).modif.vide());
    }
    // A marker of that kind on page p of graph i, at row r of the document.
    Tequivalence& Marqueur(int i, int p, TligneRappel genre, double t = 5, double x = 16)
    {
        auto e = std::make_unique<Tequivalence>(t, x, t, x, t, x, 0, &G(i));
        e->ligneRappel = genre;
        Tequivalence& marqueur = *e;
        G(i).Equivalences[static_cast<std::size_t>(p)].Add(std::move(e));
        return marqueur;
    }
    std::vector<TligneRappel> Genres(int i, int p) const
    {
        std::vector<TligneRappel> genres;
        const TlisteEquivalence& liste = G(i).Equivalences[static_cast<std::size_t>(p)];
        for (int k = 0; k < liste.Count(); ++k)
            genres.push_back(liste[k]->ligneRappel);
        return genres;
    }
    // Right click at p of graph 1: the local menu it opens, left open.
    QMenu* MenuLocal(QPoint p)
    {
        QTest::mouseClick(Boite(1), Qt::RightButton, {}, p);
        QMenu* menu = FgrapheVariab->menuLocal;
        EXPECT_NE(menu, nullptr);
        if (menu != nullptr) {
            EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        }
        return menu;
    }
    QPoint Milieu() const { return Boite(1)->rect().center(); }
};

TEST_F(MenusGraphe, TheAxesMenuNamesItsMarkerItemsAfterTheFirstMarkerOfThePage)
{
    QMenu* menu = MenuLocal(Milieu());
    ASSERT_EQ(menu, FgrapheVariab->MenuAxes);
    EXPECT_FALSE(Item("TableauXYItem")->isVisible());
    EXPECT_FALSE(Item("SavePosItem")->isVisible());
    for (const char* nom : {"CoordonneesItem", "ModeleItem", "AffIncertBis", "ProprieteCourbe",
                            "EnregistrerGrapheItem", "Imprimergraphe1"})
        EXPECT_TRUE(menu->actions().contains(Item(nom))) << nom;
    EXPECT_EQ(Item("ProprieteCourbe")->text(), "Characteristics of x=f(t)");
    menu->close();

    struct Cas {
        TligneRappel premier;
        const char* tableau;
        const char* vider;
    };
    for (const Cas& c : {Cas{lrTangente, "&Table of tangents", "Reset tangents"},
                         Cas{lrXdeY, "&Table of values", "Reset values"}}) {
        G(1).ResetEquivalence();
        Marqueur(1, 1, c.premier);
        Marqueur(1, 1, lrReticule);
        menu = MenuLocal(Milieu());
        EXPECT_TRUE(Item("TableauXYItem")->isVisible());
        EXPECT_EQ(Item("TableauXYItem")->text(), c.tableau);
        EXPECT_EQ(Item("ViderXYItem")->text(), c.vider);
        menu->close();
    }
}

TEST_F(MenusGraphe, TheResetItemsEmptyEveryPageOfEveryShownGraphOfTheirKindOnly)
{
    Choisit("NgraphesBtn", "DeuxGraphesVert");
    QTRY_VERIFY(Boite(2)->isVisible());
    for (int i : {1, 2})
        for (int p : {1, 2})
            for (TligneRappel genre : {lrTangente, lrReticule, lrEquivalence, lrPente, lrXdeY})
                Marqueur(i, p, genre);
    FgrapheVariab->AffecteCurseur(curReticule);
    QMenu* menu = MenuLocal(Milieu());
    ASSERT_EQ(menu, FgrapheVariab->MenuReticule);
    EXPECT_EQ(Item("FinReticuleItem")->text(), "End of free crosshairs (ESC)");
    EXPECT_TRUE(Item("ViderTangenteItem")->isVisible());
    EXPECT_TRUE(Item("SavePosItemBis")->isVisible());
    // Save keeps the markers: each reset is a change Exit asks about.
    modifDonnees = false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(Item("ViderXYItemBis")).center());
    for (int i : {1, 2})
        for (int p : {1, 2})
            EXPECT_EQ(Genres(i, p), (std::vector<TligneRappel>{lrTangente, lrEquivalence})) << i << p;
    EXPECT_TRUE(modifDonnees);
    modifDonnees = false;
    Item("ViderTangenteItem")->trigger();
    for (int i : {1, 2})
        for (int p : {1, 2})
            EXPECT_TRUE(Genres(i, p).empty()) << i << p;
    EXPECT_TRUE(modifDonnees);
}

TEST_F(MenusGraphe, SavingTheTangentPositionKeepsTheMarkerAndItsResetItem)
{
    struct Fin {
        ~Fin()
        {
            delete ChoixTangenteDlg;
            delete SavePositionDlg;
        }
    } fin;
    // Tools > Tangent, the simple tangent chosen, then a click on a point of the curve.
    QuandModal<TChoixTangenteDlg>([](TChoixTangenteDlg* dialogue) {
        Dans<QComboBox>(dialogue, "TangenteCB")->setCurrentIndex(2);
        Dans<QAbstractButton>(dialogue, "OKBtn")->click();
    });
    Choisit("CurseurBtn", "CurTangenteItem");
    ASSERT_EQ(FgrapheVariab->Curseur, curEquivalence);
    Redessine();
    const TCourbe& courbe = *G(1).courbes[0];
    int x = 0;
    int y = 0;
    G(1).WindowRT((*courbe.valX)[10], (*courbe.valY)[10], courbe.iMondeC, x, y);
    QTest::mouseClick(Boite(1), Qt::LeftButton, {}, QPoint(x, y));
    Redessine();
    ASSERT_EQ(G(1).Equivalences[1].Count(), 1);

    // Right click > Save position > OK: the constants are made, the marker stays.
    QuandModal<TSavePositionDlg>([](TSavePositionDlg* dialogue) {
        EXPECT_EQ(Dans<QLabel>(dialogue, "Label2")->text(), "Meaning");
        Dans<QAbstractButton>(dialogue, "OKBtn")->click();
    });
    const int constantes = NbreConst;
    QMenu* menu = MenuLocal(QPoint(x, y));
    ASSERT_EQ(menu, FgrapheVariab->MenuReticule);
    EXPECT_TRUE(Item("ViderTangenteItem")->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(Item("SavePosItemBis")).center());
    QTRY_VERIFY(!menu->isVisible());
    ASSERT_GT(NbreConst, constantes);
    Redessine();
    EXPECT_EQ(G(1).Equivalences[1].Count(), 1);
    menu = MenuLocal(QPoint(x, y));
    ASSERT_EQ(menu, FgrapheVariab->MenuReticule);
    EXPECT_TRUE(Item("ViderTangenteItem")->isVisible());
    menu->close();
}

// The points of the derivative set in the tangent dialog are those the tangents and the
// document's derivatives go on with, whatever the rows of the page, paint after paint.
TEST_F(MenusGraphe, TheTangentToolKeepsTheDerivativePointsOfItsDialog)
{
    struct Fin {
        ~Fin()
        {
            delete ChoixTangenteDlg;
            nbrePointsDerivee = 5;
            degreDerivee = 2;
        }
    } fin;
    nbrePointsDerivee = 5;
    degreDerivee = 2;
    // Tools > Tangent, the method with a click, two points more twice, OK.
    QuandModal<TChoixTangenteDlg>([](TChoixTangenteDlg* dialogue) {
        Dans<QComboBox>(dialogue, "TangenteCB")->setCurrentIndex(0);
        for (int i = 0; i < 2; ++i)
            Dans<QAbstractButton>(dialogue, "SpinButton1Haut")->click();
        EXPECT_EQ(Dans<QLineEdit>(dialogue, "NbreEdit")->text(), "9");
        Dans<QAbstractButton>(dialogue, "OKBtn")->click();
    });
    Choisit("CurseurBtn", "CurTangenteItem");
    ASSERT_EQ(FgrapheVariab->Curseur, curEquivalence);
    ASSERT_EQ(ligneRappelCourante, lrEquivalence);
    for (int i = 0; i < 2; ++i) {
        Redessine();
        QCoreApplication::processEvents();
        EXPECT_EQ(nbrePointsDerivee, 9);
        EXPECT_EQ(degreDerivee, 2);
    }
}

TEST_F(MenusGraphe, SwitchingIntersectionsOffRemovesTheMarksOfModelsTwoToFourOfTheCurrentPage)
{
    // The document read again with the program's view of it, which writes the markers.
    const VueProgrammeEssai programme;
    Ouvre();
    for (int p : {1, 2})
        for (int k : {1, 2, 3, 4})
            Marqueur(1, p, lrReticule).indexModele = k;
    // The document's markers, as read with it; one of the marks is the current marker.
    G(1).EquivalenceCourante = G(1).Equivalences[1][2];
    modifDonnees = false;
    ASSERT_FALSE(cadre->ChangementsNonSauves());
    Item("intersectionTer")->setVisible(true);
    Item("intersectionTer")->setChecked(true);
    Item("IntersectionItem")->setChecked(true);
    Item("intersectionTer")->trigger();
    EXPECT_FALSE(Item("IntersectionItem")->isChecked());
    EXPECT_FALSE(Item("intersectionTer")->isChecked());
    const TlisteEquivalence& page1 = G(1).Equivalences[1];
    ASSERT_EQ(page1.Count(), 1);
    EXPECT_EQ(page1[0]->indexModele, 1);
    EXPECT_EQ(G(1).EquivalenceCourante, nullptr);
    EXPECT_EQ(G(1).Equivalences[2].Count(), 4);
    // Save keeps the markers: the marks taken away are a change Exit asks about.
    EXPECT_TRUE(cadre->ChangementsNonSauves());
    Redessine();
    // Switched on again, nothing goes.
    modifDonnees = false;
    Item("intersectionTer")->trigger();
    EXPECT_TRUE(Item("IntersectionItem")->isChecked());
    EXPECT_EQ(G(1).Equivalences[2].Count(), 4);
    EXPECT_FALSE(modifDonnees);
}

TEST_F(MenusGraphe, WithFourModelsTheBoundsMenuOffersFourBoundariesAndNoNewFit)
{
    Ajuste(QStringLiteral("x=a*t+b"));
    FgrapheVariab->etatModele.ajoute(ModeleDefini);
    NbreModeles = 4;
    for (int k = 1; k <= 4; ++k) {
        tabModeles[k]->enTete = QStringLiteral("x");
        tabModeles[k]->expression = QStringLiteral("a%1*t+b%1+c%1").arg(k);
    }
    // Each expression whole; only one too long for a menu is cut, and says so.
    tabModeles[1]->expression = QStringLiteral("exp(-t/tau)");
    tabModeles[4]->expression = QStringLiteral("a4*t+b4*t^2+c4*t^3+d4*t^4+e4*t^5+f4*t^6+g4*t^7");
    QMenu* menu = FgrapheVariab->BornesMenu;
    Q_EMIT menu->aboutToShow();
    QStringList montres;
    for (QAction* item : menu->actions())
        if (item->isVisible() && item != Item("IntersectionItem"))
            montres << item->text();
    NbreModeles = 1;
    EXPECT_EQ(montres,
              (QStringList{"Boundaries of x=exp(-t/tau)", "Boundaries of x=a2*t+b2+c2",
                           "Boundaries of x=a3*t+b3+c3",
                           "Boundaries of x=a4*t+b4*t^2+c4*t^3+d4*t^4+e4*t^5+f4*t^6…", "Reset bounds"}));

    // Reset bounds: the whole page again, every row active.
    tabPages[1]->Debut[1] = 5;
    tabPages[1]->setPointActif(2, false);
    Item("RazBornes")->trigger();
    EXPECT_EQ(tabPages[1]->Debut[1], 0);
    EXPECT_TRUE(tabPages[1]->getPointActif(2));
    EXPECT_FALSE(tabPages[1]->ModeleCalcule);
    EXPECT_TRUE(G(1).modif.contient(gmModele));
}

TEST_F(MenusGraphe, TheDeleteItemOfTheAnnotationMenuRemovesTheAnnotationUnderIt)
{
    // A document whose file holds the annotation, opened as File > Open does.
    Redessine();
    LigneGraphe(2, 7, 8, 25);
    const QString nom = dossier.filePath(QStringLiteral("annotation.tw3"));
    ASSERT_TRUE(EcritFichierTw3(nom));
    ASSERT_TRUE(cadre->LitFichier(nom, false, false));
    ASSERT_TRUE(QTest::qWaitFor([this] { return G(1).grapheOK; }, 5000));
    Redessine();
    ASSERT_EQ(G(1).Dessins.Count(), 1);
    Tdessin* ligne = G(1).Dessins[0];
    ASSERT_FALSE(cadre->ChangementsNonSauves());
    QMenu* menu = MenuLocal(QPoint(ligne->x1i, ligne->y1i));
    ASSERT_EQ(menu, FgrapheVariab->MenuDessin);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(Item("DessinSupprimerItem")).center());
    EXPECT_EQ(G(1).Dessins.Count(), 0);
    EXPECT_EQ(G(1).DessinCourant, nullptr);
    // Save writes the annotations: the one taken away is a change Exit asks about.
    EXPECT_TRUE(cadre->ChangementsNonSauves());
}

TEST_F(MenusGraphe, TheQuantityButtonsAddRemoveAndReplaceOrdinates)
{
    Redessine();
    auto* boutonT = Dans<QAbstractButton>(FgrapheVariab, "ToolButton1");
    auto* boutonX = Dans<QAbstractButton>(FgrapheVariab, "ToolButton2");
    ASSERT_EQ(boutonT->property("Tag").toInt(), 0);
    ASSERT_EQ(boutonX->property("Tag").toInt(), 1);
    // The right button puts the new ordinate on the right axis.
    FgrapheVariab->ToolButton1MouseUp(boutonT, Qt::RightButton);
    ASSERT_EQ(G(1).NbreOrdonnee, 2);
    EXPECT_EQ(G(1).coordonnee[2].nomY, "t");
    EXPECT_EQ(G(1).coordonnee[2].nomX, "t");
    EXPECT_EQ(G(1).coordonnee[2].iMondeC, 2);
    EXPECT_EQ(G(1).coordonnee[2].couleur, couleurOrdonnee[2]);
    EXPECT_TRUE(G(1).modif.contient(gmXY));
    // Clicked again, the ordinate that shows it goes.
    boutonT->click();
    EXPECT_TRUE(G(1).coordonnee[2].nomY.isEmpty());
    Redessine();
    EXPECT_EQ(G(1).NbreOrdonnee, 1);

    // Six ordinates: the seventh replaces the first, in the first colour the others leave free.
    G(1).NbreOrdonnee = 6;
    const std::array<int, 7> couleurs{0, 4, 1, 3, 4, 5, 6};
    for (int i = 1; i <= 6; ++i) {
        G(1).coordonnee[i].nomX = QStringLiteral("t");
        G(1).coordonnee[i].nomY = QStringLiteral("x");
        G(1).coordonnee[i].codeY = 1;
        G(1).coordonnee[i].couleur = couleurOrdonnee[static_cast<std::size_t>(couleurs[static_cast<std::size_t>(i)])];
    }
    boutonT->click();
    EXPECT_EQ(G(1).NbreOrdonnee, 6);
    EXPECT_EQ(G(1).coordonnee[1].nomY, "t");
    EXPECT_EQ(G(1).coordonnee[1].couleur, couleurOrdonnee[2]);
    EXPECT_EQ(G(1).coordonnee[1].Motif, motifOrdonnee[2]);
}

TEST_F(MenusGraphe, TheAbscissaListPutsTheQuantityUnderEveryOrdinate)
{
    Redessine();
    auto* liste = Dans<QComboBox>(FgrapheVariab, "AbscisseCB");
    const int x = liste->findText(QStringLiteral("x"));
    ASSERT_GE(x, 0);
    liste->setCurrentIndex(x);
    Q_EMIT liste->activated(x);
    EXPECT_EQ(G(1).coordonnee[1].nomX, "x");
    EXPECT_EQ(G(1).coordonnee[1].codeX, 1);
    Redessine();
    EXPECT_EQ(G(1).monde[mondeX].Axe, tabGrandeurs[1]);
}

TEST_F(MenusGraphe, EditCopyOfTheFrameCopiesTheCurrentGraph)
{
    Redessine();
    QGuiApplication::clipboard()->clear();
    FgrapheVariab->setFocus();
    Commande("CopyItem")->trigger();
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
}

TEST_F(MenusGraphe, TheIndicatorMenuListsTheIndicatorsAndGivesOneToTheGraphAndThePage)
{
    std::unique_ptr<TindicateurDlg> propre;
    if (indicateurDlg == nullptr)
        propre = std::make_unique<TindicateurDlg>();
    ASSERT_NE(indicateurDlg, nullptr);
    const TlisteIndicateurs& liste = indicateurDlg->indicateurs;
    ASSERT_GE(liste.size(), 2U);
    QMenu* menu = FgrapheVariab->MenuIndicateur;
    Q_EMIT menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), static_cast<qsizetype>(liste.size()));
    EXPECT_EQ(menu->actions()[1]->text(), liste[1]->nom + " (" + QString::number(liste[1]->pKa, 'g', 15) + ")");
    // Opened again, it does not grow.
    Q_EMIT menu->aboutToShow();
    EXPECT_EQ(menu->actions().size(), static_cast<qsizetype>(liste.size()));
    // The document read again with the program's view of it, which writes the indicators.
    const VueProgrammeEssai programme;
    Ouvre();
    modifDonnees = false;
    ASSERT_FALSE(cadre->ChangementsNonSauves());
    menu->actions()[1]->trigger();
    EXPECT_EQ(G(1).indicateur, liste[1].get());
    EXPECT_EQ(tabPages[1]->indicateurP, liste[1].get());
    // Save keeps the choice: Exit asks about it. The same choice again changes nothing.
    EXPECT_TRUE(cadre->ChangementsNonSauves());
    modifDonnees = false;
    menu->actions()[1]->trigger();
    EXPECT_FALSE(modifDonnees);
    G(1).indicateur = nullptr;
    tabPages[1]->indicateurP = nullptr;
}

// A document read with an indicator of the user's own on its page: Reset of the indicators takes
// it from the page, which Save then no longer names. Exit asks about it.
TEST_F(MenusGraphe, ResetOfTheIndicatorsThatTakesThePagesIndicatorIsAChangeToSave)
{
    std::unique_ptr<TindicateurDlg> propre;
    if (indicateurDlg == nullptr)
        propre = std::make_unique<TindicateurDlg>();
    ASSERT_NE(indicateurDlg, nullptr);
    const QTemporaryDir ini;
    const QString nomIni = indicateurDlg->nomIni, nomIniBis = indicateurDlg->nomIniBis;
    indicateurDlg->nomIni = ini.filePath(QStringLiteral("indicateur.ini"));
    indicateurDlg->nomIniBis = indicateurDlg->nomIni;
    indicateurDlg->AddBtnClick();
    Tindicateur* perso = indicateurDlg->indicateurs.back().get();
    const VueProgrammeEssai programme;
    OuvreDocument([perso] {
        tabPages[1] = std::make_unique<Tpage>();
        tabPages[1]->EcritNmes(20);
        for (int i = 0; i < 20; ++i) {
            tabPages[1]->ValeurVar[0][i] = i;
            tabPages[1]->ValeurVar[1][i] = 3 * i + 1;
        }
        tabPages[1]->indicateurP = perso;
        NbrePages = 1;
    });
    ASSERT_EQ(tabPages[1]->indicateurP, perso);
    ASSERT_FALSE(cadre->ChangementsNonSauves());

    indicateurDlg->findChild<QAbstractButton*>(QStringLiteral("ResetBtn"))->click();
    EXPECT_EQ(tabPages[1]->indicateurP, nullptr);
    EXPECT_TRUE(cadre->ChangementsNonSauves());
    G(1).indicateur = nullptr;
    indicateurDlg->nomIni = nomIni;
    indicateurDlg->nomIniBis = nomIniBis;
}

TEST_F(MenusGraphe, ResetOfTheIndicatorsLeavesTheGraphAndThePageTheIndicatorOfTheSameName)
{
    std::unique_ptr<TindicateurDlg> propre;
    if (indicateurDlg == nullptr)
        propre = std::make_unique<TindicateurDlg>();
    ASSERT_NE(indicateurDlg, nullptr);
    const QTemporaryDir dossier;
    const QString nomIni = indicateurDlg->nomIni, nomIniBis = indicateurDlg->nomIniBis;
    indicateurDlg->nomIni = dossier.filePath(QStringLiteral("indicateur.ini"));
    indicateurDlg->nomIniBis = indicateurDlg->nomIni;
    QMenu* menu = FgrapheVariab->MenuIndicateur;
    Q_EMIT menu->aboutToShow();
    const int methylRed = IndexIndicateur(indicateurDlg->indicateurs, QStringLiteral("Methyl Red"));
    ASSERT_GE(methylRed, 0);
    menu->actions()[methylRed]->trigger();
    indicateurDlg->indicateurs[static_cast<std::size_t>(methylRed)]->pKa = 9;
    indicateurDlg->findChild<QAbstractButton*>(QStringLiteral("ResetBtn"))->click();

    // Methyl Red of the built-in table (pKa 5.3, turning from 4.4 to 6.2), on the graph and on
    // the page that coloured with it.
    const Tindicateur* apres = indicateurDlg->indicateurs[5].get();
    EXPECT_EQ(apres->nom, "Methyl Red");
    EXPECT_EQ(apres->pKa, 5.3);
    EXPECT_EQ(G(1).indicateur, apres);
    EXPECT_EQ(tabPages[1]->indicateurP, apres);
    Redessine();

    // An indicator of the user's own leaves the page; the graph still reads it while it shows.
    indicateurDlg->AddBtnClick();
    Q_EMIT menu->aboutToShow();
    menu->actions().back()->trigger();
    indicateurDlg->ResetBtnClick();
    EXPECT_EQ(tabPages[1]->indicateurP, nullptr);
    ASSERT_NE(G(1).indicateur, nullptr);
    EXPECT_EQ(G(1).indicateur->nom, "BBT");
    Redessine();
    G(1).indicateur = nullptr;
    indicateurDlg->nomIni = nomIni;
    indicateurDlg->nomIniBis = nomIniBis;
}

TEST_F(MenusGraphe, TheCoordinatesItemKeepsTheAnnotationsWhenTheQuantitiesStay)
{
    G(1).Dessins.Add(std::make_unique<Tdessin>(&G(1)));
    QuandModal<TFcoordonneesPhys>([](TFcoordonneesPhys* dialogue) {
        QMetaObject::invokeMethod(dialogue, "accept");
    });
    QMenu* menu = MenuLocal(Milieu());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(Item("CoordonneesItem")).center());
    EXPECT_EQ(G(1).Dessins.Count(), 1);
    EXPECT_TRUE(G(1).modif.contient(gmXY));
}

TEST_F(MenusGraphe, ActivatedTheWindowShowsTheFrameGraphButtonPressed)
{
    Active(FValeurs);
    Commande("GrandeursBtn")->setChecked(true);
    ASSERT_FALSE(Commande("GrapheBtn")->isChecked());
    Active(FgrapheVariab);
    EXPECT_TRUE(Commande("GrapheBtn")->isChecked());
    EXPECT_TRUE(Item("BornesBtn")->isVisible());
}

TEST_F(MenusGraphe, OneGraphAlsoHidesTheResidualGraph)
{
    Ajuste(QStringLiteral("x=a*t+b"));
    Choisit("NgraphesBtn", "ResidusItemBis");
    QTRY_VERIFY(Boite(3)->isVisible());
    Choisit("NgraphesBtn", "UngrapheItem");
    QTRY_VERIFY(!Boite(3)->isVisible());
    EXPECT_FALSE(Item("ResidusItem")->isChecked());
}

// A document of a trajectory: x(t) and y(t).
class VecteursGraphe : public CadreOuvert {
protected:
    void SetUp() override
    {
        CadreOuvert::SetUp();
        const QString nom = dossier.filePath(QStringLiteral("trajectoire.tw3"));
        QFile fichier(nom);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.close();
        EnregistreLecteur(TformatFichier::tw3, TusageLecteur::ouverture, [](const QString&, bool) {
            for (const char* n : {"t", "x", "y"}) {
                auto q = std::make_unique<Tgrandeur>();
                q->init(QString::fromLatin1(n), QStringLiteral("m"), QString(), Variable);
                AjouteGrandeur(q);
            }
            MajListesGrandeurs();
            tabPages[1] = std::make_unique<Tpage>();
            tabPages[1]->EcritNmes(20);
            for (int i = 0; i < 20; ++i) {
                tabPages[1]->ValeurVar[0][i] = 0.1 * i;
                tabPages[1]->ValeurVar[1][i] = 2 * i;
                tabPages[1]->ValeurVar[2][i] = 20 - 0.5 * i * i;
            }
            NbrePages = 1;
            pageCourante = 1;
            return true;
        });
        ASSERT_TRUE(cadre->LitFichier(nom, false, false));
        ASSERT_TRUE(QTest::qWaitFor([] { return FgrapheVariab->Graphes[1]->grapheOK; }, 5000));
        Active(FgrapheVariab);
    }
};

TEST_F(VecteursGraphe, SpeedVectorsOfXAndYAgainstTimeDrawTheTrajectoryAndMakeTheSpeeds)
{
    TgrapheTav& G = *FgrapheVariab->Graphes[1];
    G.NbreOrdonnee = 2;
    G.coordonnee[1].nomX = QStringLiteral("t");
    G.coordonnee[1].nomY = QStringLiteral("x");
    G.coordonnee[2].nomX = QStringLiteral("t");
    G.coordonnee[2].nomY = QStringLiteral("y");
    G.modif.fixe(gmXY, true);
    FgrapheVariab->RepaintGraphe(1);
    QTRY_VERIFY(G.modif.vide());
    // Vectors are offered for curves of two quantities other than the time.
    auto* vecteurs = Dans<QAction>(FgrapheVariab, "VecteursBtn");
    EXPECT_FALSE(vecteurs->isVisible());
    ASSERT_EQ(vecteurs->menu(), FgrapheVariab->VecteursMenu);

    Dans<QAction>(FgrapheVariab, "VitesseItem")->trigger();
    EXPECT_EQ(G.NbreOrdonnee, 1);
    EXPECT_EQ(G.coordonnee[1].nomX, "x");
    EXPECT_EQ(G.coordonnee[1].nomY, "y");
    EXPECT_TRUE(G.coordonnee[2].nomY.isEmpty());
    EXPECT_TRUE(G.OptionGraphe.contient(OgOrthonorme));
    EXPECT_TRUE(G.coordonnee[1].Trace.contient(trVitesse));
    EXPECT_FALSE(G.coordonnee[1].Trace.contient(trAcceleration));
    for (const char* nom : {"vx", "vy", "v"})
        EXPECT_NE(IndexNom(QString::fromLatin1(nom)), grandeurInconnue) << nom;
    EXPECT_TRUE(FValeurs->LignesMemo().contains(QStringLiteral("v=Sqrt(vx^2+vy^2)")));
    EXPECT_EQ(FenetreActive(), FgrapheVariab);
    QTRY_VERIFY(G.modif.vide());
    EXPECT_TRUE(vecteurs->isVisible());

    // Accelerations then take the speeds made; "No vectors" takes every vector away.
    Dans<QAction>(FgrapheVariab, "AccelerItem")->trigger();
    for (const char* nom : {"ax", "ay", "a"})
        EXPECT_NE(IndexNom(QString::fromLatin1(nom)), grandeurInconnue) << nom;
    EXPECT_TRUE(FValeurs->LignesMemo().contains(QStringLiteral("ax=Diff(vx,t)")));
    Dans<QAction>(FgrapheVariab, "NoVecteursItem")->trigger();
    EXPECT_FALSE(G.coordonnee[1].Trace.contient(trVitesse));
    EXPECT_FALSE(G.coordonnee[1].Trace.contient(trAcceleration));
}

// Tools that make quantities in the quantities window leave the user on the graph.
TEST_F(VecteursGraphe, TheSpeedOfTheAxesDialogKeepsTheGraphWindowInFront)
{
    QuandModal<TFcoordonneesPhys>([](TFcoordonneesPhys* dialogue) {
        const auto choisit = [dialogue](const char* liste, const char* nom) {
            auto* boite = dialogue->findChild<QComboBox*>(QString::fromLatin1(liste));
            const int index = boite->findText(QString::fromLatin1(nom));
            ASSERT_GE(index, 0) << nom;
            boite->setCurrentIndex(index);
            Q_EMIT boite->activated(index);
        };
        choisit("ListeX", "x");
        choisit("ListeY", "y");
        auto* vitesse = dialogue->findChild<QCheckBox*>(QStringLiteral("VitesseCB"));
        ASSERT_TRUE(vitesse->isEnabled());
        vitesse->click();
        EXPECT_TRUE(vitesse->isChecked());
        dialogue->accept();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    QCoreApplication::processEvents();
    ASSERT_NE(IndexNom(QStringLiteral("vx")), grandeurInconnue);
    EXPECT_EQ(FenetreActive(), FgrapheVariab);
}

TEST_F(VecteursGraphe, TheTangentToolKeepsTheGraphWindowInFront)
{
    // The quantities window was left on its expressions.
    FValeurs->findChild<QTabWidget*>(QStringLiteral("Feuillets"))
        ->setCurrentWidget(FValeurs->findChild<QWidget*>(QStringLiteral("ExpSheet")));
    QuandModal<TChoixTangenteDlg>([](TChoixTangenteDlg* dialogue) { dialogue->accept(); });
    Dans<QAction>(FgrapheVariab, "CurTangenteItem")->trigger();
    // After the dialog the window system gives the frame back its activation.
    cadre->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(cadre.get()));
    QCoreApplication::processEvents();
    // The tool wrote the derivative it draws the tangents with among the expressions.
    ASSERT_TRUE(FValeurs->LignesMemo().contains(QStringLiteral("derx=d(x)/d(t)")));
    EXPECT_EQ(FenetreActive(), FgrapheVariab);
}

} // namespace
