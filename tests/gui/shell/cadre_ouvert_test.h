#pragma once
// The main frame as the program makes it, with its quantities and graph windows, on a document
// read from a file: x = 3·t + 1 (with a small alternating deviation) over 20 rows. The keys and
// commands of these tests reach the windows through the whole frame, where shortcuts meet.
#include "cadre_test.h"

#include "graph/graphetav.h"
#include "io/tw3_ecriture.h"
#include "graphwin/graphvar.h"
#include "model/compile_page.h"
#include "reglages/options_reglages.h"
#include "shell/valeurs.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTextEdit>

#include <functional>

class CadreOuvert : public Cadre {
protected:
    void SetUp() override
    {
        Cadre::SetUp();
        ReglagesEssai();
        Cree();
        CableGrandeurs(*cadre);
        cadre->services.EcritFichierTw3 = [this](const QString&, TmodeEcritureTw3 mode) {
            enregistrements += mode == TmodeEcritureTw3::sauvegarde;
            return true;
        };
        MontreActif();
    }
    void TearDown() override
    {
        cadre.reset();
        ReglagesParDefaut();
        angleEnDegre = false;
        Cadre::TearDown();
    }

    // Opens the document as File > Open would.
    void Ouvre()
    {
        OuvreDocument([] {
            tabPages[1] = std::make_unique<Tpage>();
            tabPages[1]->EcritNmes(20);
            for (int i = 0; i < 20; ++i) {
                tabPages[1]->ValeurVar[0][i] = i;
                tabPages[1]->ValeurVar[1][i] = 3 * i + 1 + (i % 2 == 0 ? 0.1 : -0.1);
            }
            NbrePages = 1;
        });
    }
    // Opens as File > Open would a document of the Variables t and x (in s), whose pages and
    // further quantities `remplit` makes; the native reader comes back after it.
    void OuvreDocument(const std::function<void()>& remplit)
    {
        const QString nom = dossier.filePath(QStringLiteral("mesures.tw3"));
        QFile fichier(nom);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.close();
        EnregistreLecteur(TformatFichier::tw3, TusageLecteur::ouverture, [remplit](const QString&, bool) {
            for (const char* n : {"t", "x"}) {
                auto q = std::make_unique<Tgrandeur>();
                q->init(QString::fromLatin1(n), QStringLiteral("s"), QString(), Variable);
                AjouteGrandeur(q);
            }
            MajListesGrandeurs();
            remplit();
            pageCourante = 1;
            return true;
        });
        ASSERT_TRUE(cadre->LitFichier(nom, false, false));
        LecteursParDefaut();
        ASSERT_NE(FValeurs, nullptr);
        ASSERT_NE(FgrapheVariab, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([] { return FgrapheVariab->Graphes[1]->grapheOK; }, 5000));
    }

    // The sub-window of the frame that holds that window.
    QMdiSubWindow* SousFenetre(QWidget* fenetre) const
    {
        return qobject_cast<QMdiSubWindow*>(fenetre->parentWidget());
    }
    QWidget* FenetreActive() const
    {
        const QMdiSubWindow* active = cadre->ZoneClient()->activeSubWindow();
        return active ? active->widget() : nullptr;
    }
    // Makes that window of the frame the active one, as a click on it would.
    void Active(QWidget* fenetre)
    {
        cadre->ZoneClient()->setActiveSubWindow(SousFenetre(fenetre));
        QTRY_COMPARE(FenetreActive(), fenetre);
    }
    template <typename T> static T* Dans(const QObject* fenetre, const char* nom)
    {
        T* enfant = fenetre->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(enfant, nullptr) << nom;
        return enfant;
    }
    // The document saved under that name by File > Save as, with the program's own writer: its bytes.
    QByteArray EnregistreSous(const QString& nom)
    {
        cadre->services.EcritFichierTw3 = [this](const QString& fichier, TmodeEcritureTw3 mode) {
            enregistrements += mode == TmodeEcritureTw3::sauvegarde;
            return EcritFichierTw3(fichier, mode);
        };
        const QString chemin = dossier.filePath(nom);
        QuandModal<QFileDialog>([chemin](QFileDialog* dialogue) {
            NommeFichier(dialogue, chemin);
            QMetaObject::invokeMethod(dialogue, "accept", Qt::QueuedConnection);
        });
        Commande("FileSaveAsItem")->trigger();
        QFile fichier(chemin);
        EXPECT_TRUE(fichier.open(QIODevice::ReadOnly)) << nom.toStdString();
        return fichier.readAll();
    }
    // A file dialog that comes up is closed at once (a key that opened it did the wrong thing).
    // The watch ends with the frame: one that never came up closes no dialog of a later test.
    void FermeDialoguesFichier()
    {
        auto* attente = new QTimer(cadre.get());
        QObject::connect(attente, &QTimer::timeout, attente, [attente] {
            auto* dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialogue == nullptr || !dialogue->isVisible())
                return;
            attente->stop();
            attente->deleteLater();
            dialogue->reject();
        });
        attente->start(5);
    }

    // That document (in the test's folder) opened by File > Open.
    void OuvreParLeMenu(const QString& nom)
    {
        const QString chemin = dossier.filePath(nom);
        QuandModal<QFileDialog>([chemin](QFileDialog* dialogue) {
            NommeFichier(dialogue, chemin);
            QMetaObject::invokeMethod(dialogue, "accept", Qt::QueuedConnection);
        });
        Commande("FileOpenItem")->trigger();
    }

    // The user's saves (not the autosave copies).
    int enregistrements = 0;
};
