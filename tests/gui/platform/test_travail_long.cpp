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

#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>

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

    // t and x over 3000 rows with a product and a filtered column, written by the program after
    // its expressions were compiled in the quantities window.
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
            page.ValeurVar[1][i] = std::sin(i * 0.05) + 0.3 * std::sin(i * 1.3);
        }
        const QString brut = Chemin("brut.tw3");
        EXPECT_TRUE(EcritFichierTw3(brut));
        RazDocument();
        EXPECT_TRUE(cadre->LitFichier(brut, false, false));
        FValeurs->FixeLignesMemo({QStringLiteral("p=2*x"), QStringLiteral("g=FILTRE(x,1/(1+j*f/40))")});
        FValeurs->CompileMemo();
        const QString nom = Chemin("filtre.tw3");
        EXPECT_TRUE(EcritFichierTw3(nom));
        return nom;
    }
};

TEST_F(TravailLong, UnMenuOuvertPendantLaLectureRepondSansToucherAuDocument)
{
    const QString nom = Document();
    modifDonnees = false;

    QMenuBar* barre = cadre->menuBar();
    auto* fichier = cadre->findChild<QMenu*>(QStringLiteral("MenuFile"));
    ASSERT_NE(fichier, nullptr);
    int choisi = 0;
    QAction* essai = fichier->addAction(QStringLiteral("Essai"));
    QObject::connect(essai, &QAction::triggered, [&choisi] { ++choisi; });

    // The user clicks File while the document is read, then its last item, with the mouse and
    // with the keyboard.
    bool ouvertPendantLecture = false;
    QObject::connect(fichier, &QMenu::aboutToShow, fichier, [&] {
        ouvertPendantLecture = TravailLongEnCours();
        QMetaObject::invokeMethod(
            fichier,
            [fichier, essai] {
                const QPoint ici = fichier->actionGeometry(essai).center();
                const auto souris = [&](QEvent::Type type, Qt::MouseButtons boutons) {
                    QCoreApplication::postEvent(fichier,
                                                new QMouseEvent(type, ici, fichier->mapToGlobal(ici),
                                                                Qt::LeftButton, boutons, Qt::NoModifier));
                };
                souris(QEvent::MouseMove, Qt::NoButton);
                souris(QEvent::MouseButtonPress, Qt::LeftButton);
                souris(QEvent::MouseButtonRelease, Qt::NoButton);
                QCoreApplication::postEvent(fichier,
                                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
            },
            Qt::QueuedConnection);
    });
    // A timer of the program, started during the read and due at once.
    bool minuteurPendantLecture = false;
    int minuteries = 0;
    QTimer minuteur(cadre.get());
    minuteur.setSingleShot(true);
    QObject::connect(&minuteur, &QTimer::timeout, [&] {
        minuteurPendantLecture = minuteurPendantLecture || TravailLongEnCours();
        ++minuteries;
    });
    // The events run at every step the work offers; once the read has begun, the click on File
    // comes and the timer starts.
    const QPoint titre = barre->actionGeometry(fichier->menuAction()).center();
    bool debut = false;
    FixePompeMessages([&] {
        if (TravailLongEnCours() && !std::exchange(debut, true)) {
            QCoreApplication::postEvent(barre, new QMouseEvent(QEvent::MouseButtonPress, titre,
                                                               barre->mapToGlobal(titre), Qt::LeftButton,
                                                               Qt::LeftButton, Qt::NoModifier));
            minuteur.start(0);
        }
        QCoreApplication::processEvents();
    });
    FixeIntervalleEvenements(std::chrono::milliseconds(0));

    ASSERT_TRUE(cadre->LitFichier(nom, false, false));
    EXPECT_TRUE(ouvertPendantLecture) << "the menu waited for the end of the open";
    EXPECT_EQ(choisi, 0) << "a command ran in the middle of the open";
    EXPECT_TRUE(QTest::qWaitFor([&] { return minuteries == 1; }, 5000));
    EXPECT_FALSE(minuteurPendantLecture);
    fichier->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(choisi, 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return FgrapheVariab->Graphes[1]->grapheOK; }, 10000));
    EXPECT_FALSE(modifDonnees);

    // The document is the one a quiet open gives: saved, the same bytes as its file.
    const QString apres = Chemin("apres.tw3");
    ASSERT_TRUE(EcritFichierTw3(apres));
    EXPECT_EQ(Octets(apres), Octets(nom));
}

} // namespace
