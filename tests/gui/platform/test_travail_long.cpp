// A document opened in the program as it is made at start, with the events running between the
// steps of the read and of the compilation that follows: the menus open meanwhile, and nothing
// the user or a timer does then reaches the document, which comes out as a quiet open leaves it.
#include "../shell/programme_essai.h"

#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "io/tw3_ecriture.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"
#include "shell/valeurs.h"
#include "util/travail_long.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <array>
#include <chrono>
#include <cmath>
#include <utility>

namespace {

class TravailLong : public Programme {
protected:
    void TearDown() override
    {
        FixeIntervalleEvenements(std::chrono::milliseconds(40));
        Programme::TearDown();
    }

    // t and x over 3000 rows with a product and a filtered column, and x = a·t + b fitted,
    // written by the program once its expressions were compiled and its model fitted.
    QString Document()
    {
        RazDocument();
        for (const char* n : {"t", "x"}) {
            auto q = std::make_unique<Tgrandeur>();
            q->init(QString::fromLatin1(n), QStringLiteral("s"), QString(), Variable);
            AjouteGrandeur(q);
        }
        MajListesGrandeurs();
        EXPECT_TRUE(NouvellePage());
        Tpage& page = *tabPages[1];
        page.EcritNmes(3000);
        for (int i = 0; i < 3000; ++i) {
            page.ValeurVar[0][i] = i * 1e-3;
            page.ValeurVar[1][i] = 2 * i * 1e-3 + std::sin(i * 0.05) + 0.3 * std::sin(i * 1.3);
        }
        const QString brut = Chemin("brut.tw3");
        EXPECT_TRUE(EcritFichierTw3(brut));
        RazDocument();
        EXPECT_TRUE(cadre->LitFichier(brut, false, false));
        FValeurs->FixeLignesMemo({QStringLiteral("p=2*x"), QStringLiteral("g=FILTRE(x,1/(1+j*f/40))")});
        FValeurs->CompileMemo();
        Commande("GrapheBtn")->trigger();
        EXPECT_TRUE(QTest::qWaitFor([] { return FgrapheVariab->Graphes[1]->grapheOK; }, 10000));
        FgrapheVariab->AffichePanelModele(true);
        FgrapheVariab->findChild<QTextEdit*>(QStringLiteral("memoModele"))
            ->setPlainText(QStringLiteral("x=a*t+b"));
        FgrapheVariab->findChild<QAbstractButton*>(QStringLiteral("AjusteBtn"))->click();
        EXPECT_TRUE(tabPages[1]->ModeleCalcule);
        const QString nom = Chemin("filtre.tw3");
        EXPECT_TRUE(EcritFichierTw3(nom));
        return nom;
    }
};

// The open reads the document and compiles its expressions, then the graph shows the fit it
// stores: the user clicks File at the first events of each, then an item of the menu.
TEST_F(TravailLong, UnMenuOuvertPendantLOuvertureRepondSansToucherAuDocument)
{
    const QString nom = Document();
    // The document a quiet open gives, saved.
    modifDonnees = false;
    ASSERT_TRUE(cadre->LitFichier(nom, false, false));
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return tabPages[1]->ModeleCalcule && FgrapheVariab->Graphes[1]->grapheOK; }, 10000));
    const QString calme = Chemin("calme.tw3");
    ASSERT_TRUE(EcritFichierTw3(calme));
    modifDonnees = false;
    QMenuBar* barre = cadre->menuBar();
    auto* fichier = cadre->findChild<QMenu*>(QStringLiteral("MenuFile"));
    ASSERT_NE(fichier, nullptr);
    int choisi = 0;
    QAction* essai = fichier->addAction(QStringLiteral("Essai"));
    QObject::connect(essai, &QAction::triggered, [&choisi] { ++choisi; });

    enum Etape { avant, lecture, ajustement, fin };
    Etape etape = avant;
    std::array<bool, fin> menuOuvert{};
    QObject::connect(fichier, &QMenu::aboutToShow, fichier, [&] {
        if (TravailLongEnCours())
            menuOuvert[etape] = true;
        // With the mouse, then with the keyboard, through the menu's window as the window system
        // gives them.
        QMetaObject::invokeMethod(
            fichier,
            [fichier, essai] {
                QWindow* fenetre = fichier->windowHandle();
                const QPoint ici = fichier->actionGeometry(essai).center();
                QTest::mouseMove(fenetre, ici);
                QTest::mousePress(fenetre, Qt::LeftButton, {}, ici);
                QTest::mouseRelease(fenetre, Qt::LeftButton, {}, ici);
                QTest::keyClick(fenetre, Qt::Key_Return);
            },
            Qt::QueuedConnection);
    });
    // A timer of the program, started during the read and due at once.
    bool minuteurPendantTravail = false;
    int minuteries = 0;
    QTimer minuteur(cadre.get());
    minuteur.setSingleShot(true);
    QObject::connect(&minuteur, &QTimer::timeout, [&] {
        minuteurPendantTravail = minuteurPendantTravail || TravailLongEnCours();
        ++minuteries;
    });
    // The events run at every step the work offers.
    std::array<bool, fin> clic{};
    FixePompeMessages([&] {
        if (TravailLongEnCours() && !std::exchange(clic[etape], true)) {
            fichier->hide();
            const QPoint titre = barre->actionGeometry(fichier->menuAction()).center();
            QTest::mousePress(cadre->windowHandle(), Qt::LeftButton, {}, barre->mapTo(cadre.get(), titre));
            if (etape == lecture)
                minuteur.start(0);
        }
        QCoreApplication::processEvents();
    });
    FixeIntervalleEvenements(std::chrono::milliseconds(0));

    etape = lecture;
    ASSERT_TRUE(cadre->LitFichier(nom, false, false));
    etape = ajustement;
    ASSERT_TRUE(QTest::qWaitFor([] { return tabPages[1]->ModeleCalcule && !TravailLongEnCours(); }, 10000));
    etape = fin;
    EXPECT_TRUE(menuOuvert[lecture]) << "the menu waited for the end of the read";
    EXPECT_TRUE(menuOuvert[ajustement]) << "the menu waited for the stored fit to be shown";
    fichier->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(choisi, 0) << "a command ran in the middle of the open";
    EXPECT_TRUE(QTest::qWaitFor([&] { return minuteries == 1; }, 5000));
    EXPECT_FALSE(minuteurPendantTravail);
    ASSERT_TRUE(QTest::qWaitFor([] { return FgrapheVariab->Graphes[1]->grapheOK; }, 10000));
    EXPECT_FALSE(modifDonnees);

    // The document is the one a quiet open gives: saved, the same bytes.
    const QString apres = Chemin("apres.tw3");
    ASSERT_TRUE(EcritFichierTw3(apres));
    EXPECT_EQ(Octets(apres), Octets(calme));
}

// Saved as XML through File > Save as, the document's numbers go to the file while the window
// answers: the user clicks File at the first events of the save, then an item of the menu, which
// does not run; the file holds what a quiet save writes, and the document stays as it was.
TEST_F(TravailLong, UnMenuOuvertPendantLEnregistrementXmlRepondSansToucherAuDocument)
{
    const QString nom = Document();
    ASSERT_TRUE(cadre->LitFichier(nom, false, false));
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return tabPages[1]->ModeleCalcule && !TravailLongEnCours() && FgrapheVariab->Graphes[1]->grapheOK;
        },
        10000));
    const QString filtre = QStringLiteral("Tavinexo XML (*.txml)");
    const QString calme = Chemin("calme.txml");
    EnregistreSous(calme, filtre);
    const bool modifie = modifDonnees;

    QMenuBar* barre = cadre->menuBar();
    auto* fichier = cadre->findChild<QMenu*>(QStringLiteral("MenuFile"));
    ASSERT_NE(fichier, nullptr);
    int choisi = 0;
    QAction* essai = fichier->addAction(QStringLiteral("Essai"));
    QObject::connect(essai, &QAction::triggered, [&choisi] { ++choisi; });
    bool menuOuvert = false;
    QObject::connect(fichier, &QMenu::aboutToShow, fichier, [&] {
        menuOuvert = menuOuvert || TravailLongEnCours();
        QMetaObject::invokeMethod(
            fichier,
            [fichier, essai] {
                QWindow* fenetre = fichier->windowHandle();
                const QPoint ici = fichier->actionGeometry(essai).center();
                QTest::mouseMove(fenetre, ici);
                QTest::mousePress(fenetre, Qt::LeftButton, {}, ici);
                QTest::mouseRelease(fenetre, Qt::LeftButton, {}, ici);
            },
            Qt::QueuedConnection);
    });
    bool clic = false;
    FixePompeMessages([&] {
        if (TravailLongEnCours() && !std::exchange(clic, true)) {
            const QPoint titre = barre->actionGeometry(fichier->menuAction()).center();
            QTest::mousePress(cadre->windowHandle(), Qt::LeftButton, {}, barre->mapTo(cadre.get(), titre));
        }
        QCoreApplication::processEvents();
    });
    FixeIntervalleEvenements(std::chrono::milliseconds(0));

    const QString pendant = Chemin("pendant.txml");
    EnregistreSous(pendant, filtre);
    EXPECT_TRUE(menuOuvert) << "the menu waited for the end of the save";
    fichier->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(choisi, 0) << "a command ran in the middle of the save";
    EXPECT_EQ(modifDonnees, modifie);
    // The XML file written is the document's own from then on, as a native save makes it.
    EXPECT_EQ(NomFichierData, pendant);
    // The time of writing aside, the same bytes.
    const auto sansDate = [](const QByteArray& octets) {
        return QString::fromUtf8(octets).remove(QRegularExpression(QStringLiteral("<Date>[^<]*</Date>")));
    };
    EXPECT_EQ(sansDate(Octets(pendant)), sansDate(Octets(calme)));
}

} // namespace
