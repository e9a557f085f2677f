// File > New > Video, Sound and Image over an open document, driven as a user: the windows, menus
// and tool bar then show the new empty document as a fresh start shows it, the acquisition window
// exited or not.
#include "../acquisition/audio_factice.h"
#include "../acquisition/controles_son.h"
#include "programme_essai.h"

#include "graphwin/graphvar.h"
#include "shell/valeurs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

namespace {

class NouveauDocument : public Programme {
protected:
    void TearDown() override
    {
        Programme::TearDown();
        modeAcquisition = acqClavier;
    }

    // A native document of three pages of t, X and Y, opened by File > Open, then changed.
    void OuvreTroisPages()
    {
        QByteArray texte = "QUORVANE TAVINEXO WINDOWS 1.0\n\xa3"
                           "3 NOM VAR\nt\nX\nY\n\xa3"
                           "3 GENRE VAR\n0\n0\n0\n"
                           "\xa3"
                           "3 UNITE VAR\ns\nm\nm\n\xa3"
                           "1 MEMO GRANDEURS\nv=X/t\n";
        for (int p = 1; p <= 3; ++p) {
            texte += "\xa3"
                     "1 PAGE COMMENT\nessai " +
                     QByteArray::number(p) + "\n&4 VALEUR VAR\n";
            for (int i = 0; i < 4; ++i)
                texte += QByteArray::number(i + 1) + ' ' + QByteArray::number(p * i) + ' ' +
                         QByteArray::number(i * i) + '\n';
        }
        Ecrit(Chemin("chute.tw3"), texte.replace("\n", "\r\n"));
        Ouvre(Chemin("chute.tw3"));
        ASSERT_EQ(NbrePages, 3);
        ASSERT_EQ(NomFichierData, Chemin("chute.tw3"));
        // Page 3 shown, and a quantity added: the save question comes.
        Commande("PageSuivItem")->trigger();
        Commande("PageSuivItem")->trigger();
        Controle<QTextEdit>(FValeurs, "Memo")->setPlainText(QStringLiteral("v=X/t\nw=2*Y"));
        Controle<QAbstractButton>(FValeurs, "MajBtn")->click();
        ASSERT_EQ(pageCourante, 3);
        ASSERT_NE(IndexNom(QStringLiteral("w")), grandeurInconnue);
        ASSERT_TRUE(modifDonnees);
    }

    // What the user sees of the document, after a click on the Table tab and z = 2·X typed with
    // Update, line by line.
    std::string Vue() { return VueListe().join(u'\n').toStdString(); }
    QStringList VueListe()
    {
        QStringList vue{QStringLiteral("caption ") + cadre->windowTitle()};
        const auto visible = [this](const char* nom) {
            const QWidget* w = cadre->findChild<QWidget*>(QString::fromLatin1(nom));
            return QStringLiteral("%1 %2")
                .arg(QString::fromLatin1(nom))
                .arg(w && w->isVisibleTo(cadre.get()));
        };
        vue << visible("PanelStatut") << visible("PanelPage") << visible("CommPagePanel");
        for (const char* menu : {"MenuFenetre", "MenuPage"})
            vue << QStringLiteral("%1 %2")
                       .arg(QString::fromLatin1(menu))
                       .arg(cadre->findChild<QMenu*>(QString::fromLatin1(menu))->menuAction()->isEnabled());
        if (FValeurs == nullptr)
            return vue << QStringLiteral("no quantities window");
        QStringList liste;
        const auto* l = Controle<QListWidget>(FValeurs, "ListeGrandeur");
        for (int i = 0; i < l->count(); ++i)
            liste << l->item(i)->text();
        vue << QStringLiteral("list ") + liste.join(u' ');
        vue << QStringLiteral("columns %1")
                   .arg(Controle<QTableView>(FValeurs, "gridVariab")->model()->columnCount());
        QStringList boutons;
        if (Controle<QWidget>(FgrapheVariab, "ToolBarGrandeurs")->isVisibleTo(FgrapheVariab))
            for (const auto* b :
                 Controle<QWidget>(FgrapheVariab, "ToolBarGrandeurs")->findChildren<QToolButton*>())
                if (b->isVisibleTo(FgrapheVariab))
                    boutons << b->text();
        vue << QStringLiteral("graph buttons ") + boutons.join(u' ');
        QStringList abscisses;
        const auto* abscisse = Controle<QComboBox>(FgrapheVariab, "AbscisseCB");
        for (int i = 0; i < abscisse->count(); ++i)
            abscisses << abscisse->itemText(i);
        vue << QStringLiteral("abscissa ") + abscisses.join(u' ');
        auto* onglets = Controle<QTabWidget>(FValeurs, "Feuillets");
        onglets->setCurrentIndex(1);
        vue << QStringLiteral("tab %1").arg(onglets->currentIndex());
        onglets->setCurrentIndex(2);
        Controle<QTextEdit>(FValeurs, "Memo")->setPlainText(QStringLiteral("z=2*X"));
        utilisateur.erreurs.clear();
        Controle<QAbstractButton>(FValeurs, "MajBtn")->click();
        vue << QStringLiteral("errors ") + utilisateur.textesErreurs().join(u'|');
        vue << QStringLiteral("pages %1/%2, %3 quantities")
                   .arg(pageCourante)
                   .arg(NbrePages)
                   .arg(NbreGrandeurs);
        return vue;
    }

    SystemeFactice systeme;
};

// Each acquisition command over a changed document of three pages, answered No at the save
// question, leaves what a fresh start leaves after the same command: before its window is
// exited, and after.
TEST_F(NouveauDocument, OverADocumentTheWindowsShowTheNewEmptyDocument)
{
    const struct {
        const char* commande;
        const char* sortie;
    } cas[] = {{"VideoItem", "ExitBtn"},
               {"CourbesItem", "ExiBtn"},
               {"FileNewChronophoto", "ExiBtn"},
               {"FileNewIntensite", "ExitBtn"},
               {"SonItem", "ExitBtn"}};
    for (const auto& c : cas) {
        for (const bool quitte : {false, true}) {
            SCOPED_TRACE(std::string(c.commande) + (quitte ? ", exited" : ""));
            const auto commande = [&] {
                Commande(c.commande)->trigger();
                QAbstractButton* sortie = nullptr;
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(c.sortie));
                        b && b->isVisible())
                        sortie = b;
                ASSERT_NE(sortie, nullptr);
                if (quitte)
                    Clique(sortie);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            };
            Redemarre();
            commande();
            const std::string neuf = Vue();

            Redemarre();
            OuvreTroisPages();
            NeSauvePas();
            commande();
            EXPECT_EQ(Vue(), neuf);
        }
    }
}

} // namespace
