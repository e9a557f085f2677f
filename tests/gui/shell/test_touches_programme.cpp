// The keys of the program as it starts, with every window of a document open: a key does in each
// window what the menus show beside it, and a letter key with Ctrl types its Greek letter in a
// text field whatever windows are open.
#include "../graphwin/programme_modele_essai.h"

#include "analysis/graphpar.h"
#include "shell/valeurs.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextEdit>

namespace {

class TouchesProgramme : public ProgrammeModele {
protected:
    // Where the keys go: the control with the focus, the frame itself when none has it.
    QWidget* Focus() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus : cadre.get();
    }
    QWidget* FenetreActive() const
    {
        const QMdiSubWindow* active = cadre->ZoneClient()->activeSubWindow();
        return active != nullptr ? active->widget() : nullptr;
    }
    void Active(QWidget* fenetre)
    {
        cadre->ZoneClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(fenetre->parentWidget()));
        QTRY_COMPARE(FenetreActive(), fenetre);
    }
    // The document of three pages, with the spectrum, statistics and parameter graph windows opened
    // by their buttons beside the quantities and the graph.
    void OuvreTout()
    {
        Ouvre(Series(3));
        ASSERT_NE(FValeurs, nullptr);
        ASSERT_NE(FgrapheVariab, nullptr);
        for (const char* bouton : {"FourierBtn", "StatistiqueBtn", "GrapheConstBtn"}) {
            ASSERT_TRUE(Commande(bouton)->isEnabled() && Commande(bouton)->isVisible()) << bouton;
            Commande(bouton)->trigger();
        }
        ASSERT_NE(cadre->Fenetre(TfenetreCadre::fourier), nullptr);
        ASSERT_NE(cadre->Fenetre(TfenetreCadre::statistique), nullptr);
        ASSERT_NE(cadre->Fenetre(TfenetreCadre::grapheParam), nullptr);
    }
};

// With all the windows of a document open, Ctrl+W types ω (Ctrl+Shift+W Ω) in the expressions and
// in the page comment, and closes no window; each window's Close keeps Ctrl+F4 alone, whatever key
// the window system gives a close, and Ctrl+F4 closes the window in front.
TEST_F(TouchesProgramme, CtrlWTypesOmegaWithEveryWindowOpenAndCtrlF4Closes)
{
    OuvreTout();
    const QList<QMdiSubWindow*> ouvertes = cadre->ZoneClient()->subWindowList();
    ASSERT_GE(ouvertes.size(), 5);
    for (QMdiSubWindow* fenetre : ouvertes) {
        ASSERT_NE(fenetre->systemMenu(), nullptr);
        for (const QAction* commande : fenetre->systemMenu()->actions()) {
            if (!commande->shortcuts().isEmpty()) {
                EXPECT_EQ(commande->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_F4)})
                    << commande->text().toStdString();
            }
        }
    }

    Active(FValeurs);
    Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "ExpSheet"));
    auto* memo = Enfant<QTextEdit>(FValeurs, "Memo");
    memo->setFocus();
    QTRY_VERIFY(memo->hasFocus());
    memo->moveCursor(QTextCursor::End);
    const QString avant = memo->toPlainText();
    QTest::keyClick(memo, Qt::Key_A);
    QTest::keyClick(memo, Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(memo->toPlainText(), avant + QStringLiteral("aωΩ"));
    EXPECT_EQ(FenetreActive(), FValeurs);

    // The page comment of the frame's page panel.
    QLineEdit* commentaire = nullptr;
    for (const char* nom : {"CommPageEdit", "CommentaireEdit"})
        if (auto* e = cadre->findChild<QLineEdit*>(QString::fromLatin1(nom)); e != nullptr && e->isVisible())
            commentaire = e;
    ASSERT_NE(commentaire, nullptr);
    commentaire->setFocus();
    QTRY_VERIFY(commentaire->hasFocus());
    commentaire->clear();
    QTest::keyClick(commentaire, Qt::Key_X);
    QTest::keyClick(commentaire, Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(commentaire, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(commentaire, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(commentaire->text(), QStringLiteral("xωΩλ"));
    EXPECT_EQ(cadre->ZoneClient()->subWindowList(), ouvertes);
    for (QMdiSubWindow* fenetre : ouvertes)
        EXPECT_TRUE(fenetre->isVisible()) << fenetre->windowTitle().toStdString();

    memo->setFocus();
    QTRY_VERIFY(memo->hasFocus());
    QTest::keyClick(memo, Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY(FenetreActive() != FValeurs);
    EXPECT_EQ(memo->toPlainText(), avant + QStringLiteral("aωΩ"));
}

// The File menu shows F3 beside Open only while F3 opens a file: with the graph of the variables
// or that of the parameters in front, F3 is the window's (it fits, or does nothing while the
// model panel is closed), and Open shows no key.
TEST_F(TouchesProgramme, TheFileMenuShowsF3OnlyWhereF3Opens)
{
    OuvreTout();
    QSignalSpy ouvre(Commande("FileOpenItem"), &QAction::triggered);
    const auto touche = [this] { return Commande("FileOpenItem")->shortcut(); };
    auto* parametres = dynamic_cast<TfgrapheParam*>(cadre->Fenetre(TfenetreCadre::grapheParam));
    ASSERT_NE(parametres, nullptr);

    Active(parametres);
    EXPECT_TRUE(touche().isEmpty()) << touche().toString().toStdString();
    ASSERT_FALSE(parametres->PanelModeleOuvert());
    QTest::keyClick(Focus(), Qt::Key_F3);
    QCoreApplication::processEvents();
    EXPECT_EQ(ouvre.count(), 0);
    // The window's own menu shows F3 for its Adjust, the key it answers.
    EXPECT_EQ(Enfant<QAction>(parametres, "AjusteItem")->shortcut(), QKeySequence(Qt::Key_F3));

    Active(FgrapheVariab);
    EXPECT_TRUE(touche().isEmpty()) << touche().toString().toStdString();
    QTest::keyClick(Focus(), Qt::Key_F3);
    QCoreApplication::processEvents();
    EXPECT_EQ(ouvre.count(), 0);

    for (QWidget* fenetre : {static_cast<QWidget*>(FValeurs), cadre->Fenetre(TfenetreCadre::statistique),
                             cadre->Fenetre(TfenetreCadre::fourier)}) {
        Active(fenetre);
        EXPECT_EQ(touche(), QKeySequence(Qt::Key_F3)) << fenetre->objectName().toStdString();
    }
    RepondDialogue({});
    QTest::keyClick(Focus(), Qt::Key_F3);
    EXPECT_EQ(ouvre.count(), 1);
}

} // namespace
