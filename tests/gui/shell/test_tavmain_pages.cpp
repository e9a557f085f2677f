#include "cadre_test.h"
#include "grille_test.h"

#include "io/rapport.h"
#include "io/tw3_ecriture.h"
#include "model/compile_undo.h"
#include "shell/selpage.h"
#include "shell/supprdlg.h"
#include "shell/tavmain_pages.h"
#include "shell/valeurs.h"
#include "shell/valeurs_grille.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <limits>

namespace {

// A child window of the frame that writes down the codes it hears.
class Ecoute : public QWidget, public TrecepteurMaj {
public:
    void WMTavMaj(TWMTavMessage& message) override { codes.push_back(message.code()); }
    std::vector<int> codes;
};

class PanneauPages : public Cadre {
protected:
    void SetUp() override
    {
        Cadre::SetUp();
        ListeParamAffiches.clear();
    }
    void TearDown() override
    {
        ListeParamAffiches.clear();
        delete SelectPageDlg;
        Cadre::TearDown();
    }

    void CreeAvecGrandeurs()
    {
        Cree();
        GrandeursOpen(*cadre);
        grandeurs = new Ecoute;
        cadre->AjouteFenetre(grandeurs);
    }

    static Tgrandeur* Ajoute(const QString& nom, TgenreGrandeur genre = Variable, const QString& unite = {})
    {
        auto g = std::make_unique<Tgrandeur>();
        g->init(nom, unite, QString(), genre);
        g->fonct->genreC = g_experimentale;
        return tabGrandeurs[AjouteGrandeur(g)];
    }

    // Quantities t and u, then n pages of `lignes` rows: t = i, u = 10p + i.
    static void Document(int n, int lignes)
    {
        Ajoute("t");
        Ajoute("u");
        for (int p = 1; p <= n; ++p) {
            tabPages[p] = std::make_unique<Tpage>();
            tabPages[p]->Numero = static_cast<TCodePage>(p);
            tabPages[p]->EcritNmes(lignes);
            tabPages[p]->CommentaireP = QStringLiteral("run %1").arg(p);
            for (int i = 0; i < lignes; ++i) {
                tabPages[p]->ValeurVar[0][i] = i;
                tabPages[p]->ValeurVar[1][i] = 10.0 * p + i;
            }
        }
        NbrePages = n;
        pageCourante = 1;
    }

    template <typename T> T* Controle(const char* nom) const
    {
        auto* controle = cadre->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(controle, nullptr) << nom;
        return controle;
    }

    // Runs `action` on the next modal dialog of type T as soon as it is up.
    template <typename T> static void QuandDialogue(std::function<void(T*)> action)
    {
        auto* attente = new QTimer(AttentesDuTest());
        QObject::connect(attente, &QTimer::timeout, [attente, action] {
            auto* dialogue = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialogue || !dialogue->isVisible())
                return;
            attente->stop();
            attente->deleteLater();
            action(dialogue);
        });
        attente->start(5);
    }

    Ecoute* grandeurs = nullptr;
};

TEST_F(PanneauPages, UnePagePuisPlusieurs)
{
    Document(1, 3);
    CreeAvecGrandeurs();
    cadre->EnvoieMaj(MajFinFichier);
    auto* commPage = Controle<QLineEdit>("CommPageEdit");
    EXPECT_FALSE(Controle<QWidget>("PanelPage")->isVisibleTo(cadre.get()));
    EXPECT_TRUE(Controle<QWidget>("CommPagePanel")->isVisibleTo(cadre.get()));
    EXPECT_EQ(commPage->text(), "run 1");
    commPage->setFocus();
    commPage->selectAll();
    QTest::keyClicks(commPage, "first");
    EXPECT_EQ(tabPages[1]->CommentaireP, "first");

    // Two more pages: the panel with the moves.
    for (int p = 2; p <= 3; ++p) {
        tabPages[p] = std::make_unique<Tpage>();
        tabPages[p]->CommentaireP = QStringLiteral("run %1").arg(p);
    }
    NbrePages = 3;
    cadre->EnvoieMaj(MajAjoutPage);
    EXPECT_TRUE(Controle<QWidget>("PanelPage")->isVisibleTo(cadre.get()));
    EXPECT_FALSE(Controle<QWidget>("CommPagePanel")->isVisibleTo(cadre.get()));
    auto* numero = Controle<QLabel>("PanelNumPage");
    auto* commentaire = Controle<QLineEdit>("CommentaireEdit");
    EXPECT_EQ(numero->text(), "1/3");

    struct Cas {
        const char* bouton;
        int depart;
        int arrivee; // 0: nothing sent
    };
    const Cas cas[] = {{"PageSuivBtn", 1, 2}, {"PageSuivBtn", 3, 1},  {"PagePrecBtn", 1, 3},
                       {"PageFinBtn", 3, 0},  {"PageDebutBtn", 1, 0}, {"PageFinBtn", 1, 3}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.bouton) + " from " + std::to_string(c.depart));
        pageCourante = c.depart;
        grandeurs->codes.clear();
        QTest::mouseClick(Controle<QToolButton>(c.bouton), Qt::LeftButton);
        if (c.arrivee == 0) {
            EXPECT_TRUE(grandeurs->codes.empty());
            continue;
        }
        EXPECT_EQ(grandeurs->codes, (std::vector<int>{MajAvantPage, MajPage}));
        EXPECT_EQ(numero->text(), QStringLiteral("%1/3").arg(c.arrivee));
        EXPECT_EQ(commentaire->text(), tabPages[c.arrivee]->CommentaireP);
    }
    // F8 is Next as well; the comment typed goes to the current page.
    pageCourante = 1;
    Commande("PageSuivItem")->trigger();
    EXPECT_EQ(pageCourante, 2);
    commentaire->setFocus();
    commentaire->selectAll();
    QTest::keyClicks(commentaire, "second");
    EXPECT_EQ(tabPages[2]->CommentaireP, "second");
}

TEST_F(PanneauPages, MenuPagesEtSousMenuNouveau)
{
    Document(1, 3);
    CreeAvecGrandeurs();
    auto* menuPages = Controle<QMenu>("MenuPage");
    auto* nouveau = Controle<QMenu>("PageNewItem");
    Q_EMIT menuPages->aboutToShow();
    EXPECT_FALSE(Commande("PageSuivItem")->isEnabled());
    EXPECT_FALSE(Commande("PageDelItem")->isEnabled());
    EXPECT_TRUE(nouveau->menuAction()->isEnabled());

    for (int p = 2; p <= NbreMaxPages; ++p)
        tabPages[p] = std::make_unique<Tpage>();
    NbrePages = NbreMaxPages;
    Q_EMIT menuPages->aboutToShow();
    EXPECT_TRUE(Commande("PageSuivItem")->isEnabled());
    EXPECT_TRUE(Commande("PageGrouperItem")->isEnabled());
    EXPECT_FALSE(nouveau->menuAction()->isEnabled());

    struct Cas {
        TmodeAcquisition mode;
        const char* legende;
        bool visible;
    };
    const Cas cas[] = {{acqClavier, "Create &new page", true},
                       {acqSimulation, "Create &simulated page", true},
                       {acqFichier, "&Merge", true},
                       {acqChronophoto, "Chrono (image)", true},
                       {acqOscilloArduino, "Chrono (image)", false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.legende);
        modeAcquisition = c.mode;
        Q_EMIT nouveau->aboutToShow();
        EXPECT_EQ(Commande("PageAddItem")->text(), c.legende);
        EXPECT_EQ(Commande("PageAddItem")->isVisible(), c.visible);
    }
    modeAcquisition = acqPressePapier;
    Q_EMIT menuPages->aboutToShow();
    EXPECT_TRUE(Commande("PageClipItem")->isVisible());
}

TEST_F(PanneauPages, NouvellePageClavierSurLesParametres)
{
    Document(1, 3);
    Ajoute("m", Constante);
    tabPages[1]->ValeurConst[2] = 1.5;
    CreeAvecGrandeurs();
    modeAcquisition = acqClavier;
    modifDonnees = false;
    Commande("PageAddItem")->trigger();
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(tabPages[2]->ValeurConst[2], 1.5);
    ASSERT_NE(FValeurs, nullptr);
    EXPECT_EQ(FValeurs->findChild<QTabWidget*>("Feuillets")->currentWidget()->objectName(), "ParamSheet");
    EXPECT_TRUE(FValeurs->isVisibleTo(cadre.get()));
    EXPECT_EQ(grandeurs->codes, std::vector<int>{MajAjoutPage});
    EXPECT_TRUE(modifDonnees);
}

// A new page asked for over an empty last page is a new page: the empty one keeps the constant
// typed for it, and gives it to the new one.
TEST_F(PanneauPages, NouvellePageApresUnePageVideGardeSesConstantes)
{
    Document(1, 3);
    const TcodeGrandeur c1 = Ajoute("c1", Constante, "N/m")->indexG;
    CreeAvecGrandeurs();
    modeAcquisition = acqClavier;
    Commande("PageAddItem")->trigger();
    ASSERT_EQ(NbrePages, 2);
    auto* grille = FValeurs->findChild<QTableView*>("GridParam");
    ASSERT_NE(grille, nullptr);
    ASSERT_EQ(grille->model()->headerData(0, Qt::Horizontal, roleTitre).toString(), "c1");
    for (const auto& [ligne, texte] : {std::pair{0, "3"}, std::pair{1, "5"}})
        ASSERT_TRUE(TapeCellule(grille, ligne, 0, [texte = texte](QWidget* editeur) {
            QTest::keyClicks(editeur, QString::fromLatin1(texte));
        }));
    ASSERT_EQ(tabPages[1]->ValeurConst[c1], 3);
    ASSERT_EQ(tabPages[2]->ValeurConst[c1], 5);

    Commande("PageAddItem")->trigger();
    ASSERT_EQ(NbrePages, 3);
    EXPECT_EQ(pageCourante, 3);
    EXPECT_EQ(tabPages[1]->ValeurConst[c1], 3);
    EXPECT_EQ(tabPages[2]->ValeurConst[c1], 5);
    EXPECT_EQ(tabPages[3]->ValeurConst[c1], 5);
}

TEST_F(PanneauPages, ConstantesDuBandeau)
{
    Document(1, 3);
    for (const char* nom : {"a", "b", "c", "d"})
        Ajoute(nom, Constante, "V");
    tabPages[1]->ValeurConst[3] = 2;
    // A text constant shows its text.
    const TcodeGrandeur c = IndexNom(QStringLiteral("c"));
    tabGrandeurs[c]->fonct->genreC = g_texte;
    MajListesGrandeurs();
    tabPages[1]->TexteConst[static_cast<std::size_t>(c)] = QStringLiteral("labo");
    CreeAvecGrandeurs();
    cadre->EnvoieMaj(MajFinFichier);
    auto* bandeau = Controle<QStatusBar>("ConstHeader");
    auto textes = [bandeau] {
        QStringList t;
        for (int i = 0;; ++i) {
            auto* panneau = bandeau->findChild<QLabel*>(QStringLiteral("panneau%1").arg(i));
            if (!panneau)
                return t;
            t << panneau->text();
        }
    };
    ASSERT_EQ(textes().size(), 3);
    EXPECT_EQ(textes()[1], " b=2 V ");
    EXPECT_EQ(textes()[2], " c=labo ");

    // Unticking every item empties the list; the first three come back. The choice is saved with
    // the document, so a new one is a change, and the same again is none.
    modifDonnees = false;
    QuandDialogue<QDialog>([](QDialog* dialogue) {
        EXPECT_EQ(dialogue->windowTitle(), "Parameters to display");
        auto* liste = dialogue->findChild<QListWidget*>("ParamListBox");
        EXPECT_EQ(liste->count(), 4);
        for (int i = 0; i < liste->count(); ++i)
            liste->item(i)->setCheckState(Qt::Unchecked);
        liste->item(3)->setCheckState(Qt::Checked);
        QTest::mouseClick(dialogue->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    });
    QTest::mouseClick(bandeau, Qt::LeftButton);
    EXPECT_EQ(ListeParamAffiches, QStringList{"d"});
    ASSERT_EQ(textes().size(), 1);
    EXPECT_TRUE(modifDonnees);
    modifDonnees = false;
    QuandDialogue<QDialog>([](QDialog* dialogue) {
        QTest::mouseClick(dialogue->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    });
    QTest::mouseClick(bandeau, Qt::LeftButton);
    EXPECT_FALSE(modifDonnees);
    QuandDialogue<QDialog>([](QDialog* dialogue) {
        auto* liste = dialogue->findChild<QListWidget*>("ParamListBox");
        liste->item(3)->setCheckState(Qt::Unchecked);
        QTest::mouseClick(dialogue->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    });
    QTest::mouseClick(bandeau, Qt::LeftButton);
    EXPECT_EQ(ListeParamAffiches, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(textes().size(), 3);

    // A text constant shows its text, not a number it does not hold; so does the report's line.
    Tgrandeur* lieu = Ajoute("lieu", Constante);
    lieu->fonct->genreC = g_texte;
    tabPages[1]->TexteConst[lieu->indexG] = QStringLiteral("lab 2");
    ListeParamAffiches = QStringList{"lieu", "b"};
    cadre->EnvoieMaj(MajFinFichier);
    EXPECT_EQ(textes(), (QStringList{" lieu=lab 2 ", " b=2 V "}));
    EXPECT_EQ(LigneParametresAffiches(), "lieu=lab 2b=2 V");
}

// Pages/Sort pages by a constant: a page where it was not typed goes last, and the others are
// sorted whatever its place.
TEST_F(PanneauPages, TrierLesPagesMetALaFinCelleSansValeur)
{
    Document(5, 2);
    const TcodeGrandeur T = Ajoute("T", Constante)->indexG;
    MajListesGrandeurs();
    const double valeurs[] = {30, 10, std::numeric_limits<double>::quiet_NaN(), 0, 20};
    for (int p = 1; p <= 5; ++p)
        tabPages[p]->ValeurConst[T] = valeurs[p - 1];
    CreeAvecGrandeurs();
    QuandModal<TSuppressionDlg>([](TSuppressionDlg* dialogue) {
        auto* liste = dialogue->findChild<QListWidget*>("ListeVariableBox");
        liste->setCurrentItem(liste->findItems("T", Qt::MatchExactly).value(0));
        dialogue->findChild<QAbstractButton*>("OKBtn")->click();
    });
    Commande("PageTrierItem")->trigger();
    QStringList ordre;
    for (int p = 1; p <= NbrePages; ++p)
        ordre << tabPages[p]->CommentaireP;
    EXPECT_EQ(ordre, (QStringList{"run 4", "run 2", "run 5", "run 1", "run 3"}));
}

TEST_F(PanneauPages, SuppressionPuisAnnulation)
{
    Document(3, 3);
    CreeAvecGrandeurs();
    pageCourante = 2;
    utilisateur.reponses = {false, true};
    Commande("PageDelItem")->trigger();
    EXPECT_EQ(NbrePages, 3);
    Commande("PageDelItem")->trigger();
    ASSERT_EQ(utilisateur.questions.size(), 2u);
    EXPECT_EQ(utilisateur.questions[1].texte, "Delete page 2?");
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(tabPages[2]->CommentaireP, "run 3");
    EXPECT_EQ(grandeurs->codes, std::vector<int>{MajSupprPage});

    grandeurs->codes.clear();
    Q_EMIT Controle<QMenu>("MenuEdition")->aboutToShow();
    Commande("RestaurerItem")->trigger();
    // The page comes back at its place, current, the page after it moved back.
    ASSERT_EQ(NbrePages, 3);
    EXPECT_EQ(tabPages[2]->CommentaireP, "run 2");
    EXPECT_EQ(tabPages[3]->CommentaireP, "run 3");
    EXPECT_EQ(Controle<QLabel>("PanelNumPage")->text(), "2/3");
    EXPECT_EQ(grandeurs->codes, std::vector<int>{MajAjoutPage});
}

// The toolbar's Undo button cancels a deletion made after the Edit menu last showed nothing to
// cancel: the button stays usable and brings the page back.
TEST_F(PanneauPages, LeBoutonAnnulerRetablitUneSuppressionFaiteApresLeMenu)
{
    Document(3, 3);
    CreeAvecGrandeurs();
    pageCourante = 2;
    Q_EMIT Controle<QMenu>("MenuEdition")->aboutToShow();
    EXPECT_FALSE(Commande("RestaurerItem")->isVisible());
    utilisateur.reponses = {true};
    Commande("PageDelItem")->trigger();
    ASSERT_EQ(NbrePages, 2);
    QAction* bouton = Commande("UndoBtn");
    EXPECT_TRUE(bouton->isEnabled());
    bouton->trigger();
    ASSERT_EQ(NbrePages, 3);
    EXPECT_EQ(tabPages[2]->CommentaireP, "run 2");
    EXPECT_EQ(pileSauvegarde.Count(), 0);
}

TEST_F(PanneauPages, GroupementPuisAnnulationGardeLeNom)
{
    Document(3, 4);
    CreeAvecGrandeurs();
    NomFichierData = dossier.filePath("mesures.tw3");
    QuandDialogue<QDialog>([](QDialog* dialogue) {
        EXPECT_EQ(dialogue->windowTitle(), "Choice of the pages to group into one");
        auto* barre = dialogue->findChild<QStatusBar*>("StatusBar");
        EXPECT_TRUE(barre->isVisible());
        EXPECT_EQ(barre->currentMessage(), "Note: the pages grouped must not overlap");
        QTest::mouseClick(dialogue->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    });
    Commande("PageGrouperItem")->trigger();
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(tabPages[1]->nmes(), 12);
    EXPECT_EQ(QDir(repertoireTemp).entryList({"Grouper*.TW3"}).size(), 1);
    EXPECT_TRUE(modifDonnees);

    Q_EMIT Controle<QMenu>("MenuEdition")->aboutToShow();
    EXPECT_EQ(Commande("RestaurerItem")->text(), "&Cancel group");
    Commande("RestaurerItem")->trigger();
    ASSERT_EQ(NbrePages, 3);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(tabPages[p]->nmes(), 4) << p;
        EXPECT_EQ(tabPages[p]->ValeurVar[1][3], 10.0 * p + 3) << p;
    }
    EXPECT_EQ(NomFichierData, dossier.filePath("mesures.tw3"));
    EXPECT_FALSE(cadre->MruList.join(' ').contains("Grouper"));
    EXPECT_TRUE(cadre->windowTitle().contains("mesures.tw3"));
    // The pages typed before the grouping are back, still not in their file: Exit asks.
    EXPECT_TRUE(cadre->ChangementsNonSauves());
}

// The temporary folder is shared by every copy of the program the user runs (a second one is
// started beside the first with /N): the undo of a grouping gives back this document's pages, not
// those another copy grouped meanwhile, and leaves that copy's files alone.
TEST_F(PanneauPages, AnnulerUnGroupementRelitSaCopieEtNonCelleDUnAutreProgramme)
{
    Document(3, 4);
    // The document of the other copy: the same quantities, other values and comments.
    for (int p = 1; p <= 3; ++p) {
        tabPages[p]->ValeurVar[1][3] = -1.0;
        tabPages[p]->CommentaireP = QStringLiteral("other run");
    }
    const QString autre = dossier.filePath("autre.tw3");
    ASSERT_TRUE(EcritFichierTw3(autre, TmodeEcritureTw3::copie));
    for (int p = 1; p <= 3; ++p) {
        tabPages[p]->ValeurVar[1][3] = 10.0 * p + 3;
        tabPages[p]->CommentaireP = QStringLiteral("run %1").arg(p);
    }
    CreeAvecGrandeurs();
    QuandDialogue<QDialog>([](QDialog* dialogue) {
        QTest::mouseClick(dialogue->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    });
    Commande("PageGrouperItem")->trigger();
    ASSERT_EQ(NbrePages, 1);
    const QStringList autresCopies = {"Grouper-autre12.TW3", "Grouper.TW3"};
    for (const QString& nom : autresCopies) {
        QFile::remove(repertoireTemp + nom);
        ASSERT_TRUE(QFile::copy(autre, repertoireTemp + nom));
    }

    Q_EMIT Controle<QMenu>("MenuEdition")->aboutToShow();
    Commande("RestaurerItem")->trigger();
    ASSERT_EQ(NbrePages, 3);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(tabPages[p]->ValeurVar[1][3], 10.0 * p + 3) << p;
        EXPECT_EQ(tabPages[p]->CommentaireP, QStringLiteral("run %1").arg(p));
    }
    // The frame gone, its copy goes with it; the other copy's files stay as they were.
    cadre.reset();
    QStringList restantes = QDir(repertoireTemp).entryList({"Grouper*.TW3"});
    restantes.sort();
    EXPECT_EQ(restantes, autresCopies);
    QFile original(autre);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray attendu = original.readAll();
    for (const QString& nom : autresCopies) {
        QFile copie(repertoireTemp + nom);
        ASSERT_TRUE(copie.open(QIODevice::ReadOnly));
        EXPECT_EQ(copie.readAll(), attendu) << nom.toStdString();
    }
}

TEST_F(PanneauPages, GrouperGardeLesTextesEtLesColonnesLeurUniteEtLeursIncertitudes)
{
    Document(2, 2);
    Tgrandeur* lieu = Ajoute("lieu");
    lieu->fonct->genreC = g_texte;
    MajListesGrandeurs();
    tabGrandeurs[1]->AffecteNomUnite("V");
    tabGrandeurs[1]->fonct->expression = QStringLiteral("tension");
    for (int p = 1; p <= 2; ++p)
        for (int i = 0; i < 2; ++i) {
            tabPages[p]->setTexteVar(lieu->indexG, i, QStringLiteral("site %1.%2").arg(p).arg(i));
            tabPages[p]->IncertVar[1][i] = 0.5 * p + 0.1 * i;
        }
    CreeAvecGrandeurs();
    NomFichierData = dossier.filePath("mesures.tw3");

    // Pages as columns: u2 is u measured on page 2, in volts, with its uncertainties.
    utilisateur.reponses = {true};
    Commande("GrouperColonnesItem")->trigger();
    ASSERT_EQ(NbrePages, 1);
    const TcodeGrandeur u2 = IndexGrandeur("u2");
    ASSERT_NE(u2, grandeurInconnue);
    EXPECT_EQ(tabGrandeurs[u2]->nomUnite(), "V");
    EXPECT_EQ(tabGrandeurs[u2]->fonct->expression, "tension");
    EXPECT_EQ(tabPages[1]->ValeurVar[u2][1], 21);
    EXPECT_EQ(tabPages[1]->IncertVar[u2][0], 1.0);
    EXPECT_EQ(tabPages[1]->IncertVar[u2][1], 1.1);
    // The texts of page 2 make a text column of their own.
    const TcodeGrandeur lieu2 = IndexGrandeur("lieu2");
    ASSERT_NE(lieu2, grandeurInconnue);
    EXPECT_EQ(tabGrandeurs[lieu2]->fonct->genreC, g_texte);
    EXPECT_EQ(tabPages[1]->getTexteVar(lieu2, 1), "site 2.1");
    Q_EMIT Controle<QMenu>("MenuEdition")->aboutToShow();
    Commande("RestaurerItem")->trigger();
    ASSERT_EQ(NbrePages, 2);

    // Pages grouped into one: every row keeps its text, whatever order the rows end in.
    QuandDialogue<QDialog>([](QDialog* dialogue) {
        QTest::mouseClick(dialogue->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    });
    Commande("PageGrouperItem")->trigger();
    ASSERT_EQ(NbrePages, 1);
    const Tpage& page = *tabPages[1];
    ASSERT_EQ(page.nmes(), 4);
    const TcodeGrandeur k = IndexGrandeur("lieu");
    const TcodeGrandeur u = IndexGrandeur("u");
    for (int r = 0; r < 4; ++r) {
        const int v = static_cast<int>(page.ValeurVar[u][r]);
        EXPECT_EQ(page.getTexteVar(k, r), QStringLiteral("site %1.%2").arg(v / 10).arg(v % 10)) << r;
    }
}

// Pages as columns: each page's constants hold one value, so page n's constant k becomes the
// first page's constant k<n>, with its value, uncertainty, unit and meaning; a text constant its
// text. The first page keeps its own.
TEST_F(PanneauPages, GrouperEnColonnesGardeLesConstantesDeChaquePage)
{
    Document(3, 2);
    Tgrandeur* k = Ajoute("k", Constante, "N/m");
    k->fonct->expression = QStringLiteral("raideur");
    Tgrandeur* lieu = Ajoute("lieu", Constante);
    lieu->fonct->genreC = g_texte;
    MajListesGrandeurs();
    for (int p = 1; p <= 3; ++p) {
        tabPages[p]->ValeurConst[k->indexG] = 10.0 * p;
        tabPages[p]->IncertConst[k->indexG] = 0.5 * p;
        tabPages[p]->TexteConst[lieu->indexG] = QStringLiteral("bench %1").arg(p);
    }
    CreeAvecGrandeurs();
    NomFichierData = dossier.filePath("mesures.tw3");

    utilisateur.reponses = {true};
    Commande("GrouperColonnesItem")->trigger();
    ASSERT_EQ(NbrePages, 1);
    const Tpage& page = *tabPages[1];
    EXPECT_EQ(page.ValeurConst[IndexGrandeur("k")], 10);
    EXPECT_EQ(page.TexteConst[IndexGrandeur("lieu")], "bench 1");
    for (int n = 2; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const TcodeGrandeur kn = IndexGrandeur(QStringLiteral("k%1").arg(n));
        ASSERT_NE(kn, grandeurInconnue);
        EXPECT_EQ(tabGrandeurs[kn]->genreG, Constante);
        EXPECT_EQ(tabGrandeurs[kn]->fonct->genreC, g_experimentale);
        EXPECT_EQ(tabGrandeurs[kn]->nomUnite(), "N/m");
        EXPECT_EQ(tabGrandeurs[kn]->fonct->expression, "raideur");
        EXPECT_EQ(page.ValeurConst[kn], 10.0 * n);
        EXPECT_EQ(page.IncertConst[kn], 0.5 * n);
        const TcodeGrandeur lieun = IndexGrandeur(QStringLiteral("lieu%1").arg(n));
        ASSERT_NE(lieun, grandeurInconnue);
        EXPECT_EQ(tabGrandeurs[lieun]->fonct->genreC, g_texte);
        EXPECT_EQ(page.TexteConst[lieun], QStringLiteral("bench %1").arg(n));
        EXPECT_EQ(page.ValeurVar[IndexGrandeur(QStringLiteral("u%1").arg(n))][1], 10.0 * n + 1);
    }
    EXPECT_EQ(NbreConstExp, 3);
    EXPECT_EQ(NbreConstTexte, 3);
}

// Pages as columns would make u2 of page 2's u, and k2 of its constant k: the document already
// has quantities of those names, whose values it would overwrite. The user is told, nothing is
// asked, and the document stays as it was.
TEST_F(PanneauPages, GrouperEnColonnesRefuseLesNomsDejaPris)
{
    Document(2, 2);
    Ajoute("u2");
    Ajoute("k", Constante);
    Ajoute("k2", Constante);
    for (int p = 1; p <= 2; ++p) {
        for (int i = 0; i < 2; ++i)
            tabPages[p]->ValeurVar[2][i] = 100.0 * p + i;
        tabPages[p]->ValeurConst[3] = p;
        tabPages[p]->ValeurConst[4] = 20.0 + p;
    }
    CreeAvecGrandeurs();
    NomFichierData = dossier.filePath("mesures.tw3");
    modifDonnees = false;

    utilisateur.reponses = {true};
    Commande("GrouperColonnesItem")->trigger();
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{"Converting pages to columns would name quantities u2, k2: these names are already "
                          "taken or not allowed. Rename the quantities first; nothing was changed."});
    EXPECT_TRUE(utilisateur.questions.empty());
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(NbreGrandeurs, 5);
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(tabPages[p]->ValeurVar[1][1], 10.0 * p + 1);
        EXPECT_EQ(tabPages[p]->ValeurVar[2][1], 100.0 * p + 1);
        EXPECT_EQ(tabPages[p]->ValeurConst[4], 20.0 + p);
    }
    EXPECT_FALSE(modifDonnees);
    EXPECT_FALSE(cadre->ChangementsNonSauves());
}

// Pages grouped into one: the page holds one value per constant, so the user is told which
// constants the pages gave other values, and the page keeps the first one's. Equal values, and
// constants given on no page, are no news.
TEST_F(PanneauPages, GrouperDitQuellesConstantesLesPagesDonnaientAutrement)
{
    Document(3, 2);
    Tgrandeur* k = Ajoute("k", Constante, "N/m");
    Tgrandeur* g = Ajoute("g", Constante, "m/s2");
    Tgrandeur* h = Ajoute("h", Constante);
    Tgrandeur* lieu = Ajoute("lieu", Constante);
    lieu->fonct->genreC = g_texte;
    MajListesGrandeurs();
    const double raideurs[] = {10, 20, 10};
    const char* lieux[] = {"bench", "bench", "desk"};
    for (int p = 1; p <= 3; ++p) {
        tabPages[p]->ValeurConst[k->indexG] = raideurs[p - 1];
        tabPages[p]->ValeurConst[g->indexG] = 9.81;
        tabPages[p]->ValeurConst[h->indexG] = std::numeric_limits<double>::quiet_NaN();
        tabPages[p]->TexteConst[lieu->indexG] = QString::fromLatin1(lieux[p - 1]);
    }
    CreeAvecGrandeurs();
    NomFichierData = dossier.filePath("mesures.tw3");

    QuandDialogue<QDialog>([](QDialog* dialogue) {
        QTest::mouseClick(dialogue->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    });
    Commande("PageGrouperItem")->trigger();
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(tabPages[1]->nmes(), 6);
    EXPECT_EQ(
        utilisateur.messages,
        QStringList{"The constants k, lieu differed from page to page: the grouped page keeps the values of "
                    "the first page grouped. Edit > Cancel group brings the pages back."});
    EXPECT_EQ(tabPages[1]->ValeurConst[IndexGrandeur("k")], 10);
    EXPECT_EQ(tabPages[1]->TexteConst[IndexGrandeur("lieu")], "bench");
}

} // namespace
