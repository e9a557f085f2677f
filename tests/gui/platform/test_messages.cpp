/*
 * These tests check the message, question and folder dialogs, the event pump and the opening of
 * documents by driving real windows. A dialog call blocks until its window closes, so each test
 * first arms a polling timer whose action reads the window into a `Vu` and then clicks a button.
 * That action runs inside the blocked call, and the expectations follow once the call returns. The
 * fixture gives each test an active corner window, a wait cursor, an empty temporary help folder
 * and a recorder in place of the desktop's file opener, then puts the shared settings back.
 */
#include "../quand_modal.h"
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

// Receives the pages the boxes ask the desktop to open.
class Visionneuse : public QObject {
    Q_OBJECT
public:
    // Pages add up over the whole test, in the order they were opened, so a loop of cases is
    // checked once against the full list.
    QList<QUrl> pages;
public Q_SLOTS:
    void ouvre(const QUrl& page) { pages << page; }
};

// What the user sees while a box is up, read when it shows.
struct Vu {
    QString texte;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QStringList boutons;
    // BitmapCursor stands for "no override cursor", which keeps that case distinct from the arrow
    // and the wait cursor the tests expect.
    Qt::CursorShape curseur = Qt::BitmapCursor;
    bool centree = false;
};

// Runs `action` on the next modal box other than `sauf`, as soon as it is up.
void QuandBoite(std::function<void(QMessageBox*)> action, QWidget* sauf = nullptr)
{
    // The owner ends the timer with the test, because `action` often holds references to the
    // test's locals.
    auto* attente = new QTimer(AttentesDuTest());
    QObject::connect(attente, &QTimer::timeout, [attente, action, sauf] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!boite || boite == sauf || !boite->isVisible()) {
            return;
        }
        // Stop before acting: the action may run a nested event loop, as a click on Help that
        // brings up another box does, and a live timer would fire into it again. The deletion is
        // deferred because the timer's own timeout is still running.
        attente->stop();
        attente->deleteLater();
        action(boite);
    });
    attente->start(5);
}

Vu Lit(QMessageBox* boite)
{
    Vu vu;
    vu.texte = boite->text();
    vu.icone = boite->icon();
    for (QAbstractButton* b : boite->buttons()) {
        // The ampersand marks the keyboard mnemonic, so "&Yes" is compared as "Yes".
        vu.boutons << b->text().remove(u'&');
    }
    // Button order varies with the platform's style; sorted, the expected lists stay alphabetical,
    // such as Help, No, Yes.
    vu.boutons.sort();
    vu.curseur = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::BitmapCursor;
    // Both centres are whole pixels, so rounding may shift them a little: an offset of (1, 1) sums
    // to 2 and passes, while (2, 1) sums to 3 and fails.
    const QPoint ecart = boite->frameGeometry().center() - boite->screen()->availableGeometry().center();
    vu.centree = ecart.manhattanLength() <= 2;
    return vu;
}

void Clique(QMessageBox* boite, QMessageBox::StandardButton bouton)
{
    QTest::mouseClick(boite->button(bouton), Qt::LeftButton);
}

class BoitesMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        plateforme::InstalleMessages();
        // The program's window sits in a corner: the boxes still come up in the middle of the screen.
        fenetre.setGeometry(0, 0, 200, 150);
        fenetre.show();
        QApplication::setActiveWindow(&fenetre);
        // A box is found through the active modal widget, so the test starts only once the window
        // system has made this window active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &visionneuse, "ouvre");
        ancienneAide = repertoireAide;
        repertoireAide = aide.path() + u'/';
        // The user is busy: the boxes must show the arrow instead.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    void TearDown() override
    {
        // A box that shows the arrow has to take its override away again on closing; the wait
        // cursor pushed in SetUp must be back on top here.
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QApplication::restoreOverrideCursor();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        repertoireAide = ancienneAide;
        FixeInterfaceUtilisateur(nullptr);
        FixePompeMessages({});
    }
    // Creates empty files: the recorder keeps only the address, so the content is never read.
    void PagesAide(std::initializer_list<const char*> noms)
    {
        for (const char* nom : noms) {
            QFile page(aide.filePath(QString::fromLatin1(nom)));
            ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        }
    }

    QWidget fenetre;
    Visionneuse visionneuse;
    QTemporaryDir aide;
    QString ancienneAide;
};

} // namespace

TEST_F(BoitesMessages, ErreurSansSujetNAPasDAide)
{
    Vu vu;
    // Armed before the call that blocks. The captured locals stay alive, since the call returns
    // only after the box is closed.
    QuandBoite([&](QMessageBox* b) {
        vu = Lit(b);
        Clique(b, QMessageBox::Ok);
    });
    AfficheErreur(QStringLiteral("Incorrect unit"), 0);
    EXPECT_EQ(vu.texte, QStringLiteral("Incorrect unit"));
    EXPECT_EQ(vu.icone, QMessageBox::Critical);
    EXPECT_EQ(vu.boutons, QStringList{"OK"});
    EXPECT_EQ(vu.curseur, Qt::ArrowCursor);
    EXPECT_TRUE(vu.centree);
}

// A box's layout may ask again once the box is up (a button polished late, as the window system
// pleases): the box keeps its width for the caption and its place.
TEST_F(BoitesMessages, UneBoiteResteEnPlaceQuandSaMiseEnPageRevient)
{
    const QPoint coin(40, 50);
    struct Cas {
        const char* nom;
        std::function<void()> montre;
        bool centree;
    };
    const Cas cas[] = {
        {"error", [] { AfficheErreur(QStringLiteral("Incorrect unit"), 0); }, true},
        {"message at a point", [&coin] { plateforme::MessageEn(QStringLiteral("Done"), coin); }, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QRect avant, apres;
        Vu vu;
        QuandBoite([&](QMessageBox* b) {
            avant = b->frameGeometry();
            QEvent miseEnPage(QEvent::LayoutRequest);
            // sendEvent delivers at once, so the geometry read next already includes whatever the
            // layout request did.
            QCoreApplication::sendEvent(b, &miseEnPage);
            apres = b->frameGeometry();
            vu = Lit(b);
            Clique(b, QMessageBox::Ok);
        });
        c.montre();
        EXPECT_EQ(apres, avant);
        if (c.centree)
            EXPECT_TRUE(vu.centree);
        else
            EXPECT_EQ(apres.topLeft(), coin);
    }
}

TEST_F(BoitesMessages, AideDUneErreurOuvreSonSujetEtLaisseLaBoite)
{
    PagesAide({"index.html", "12.html"});
    Vu vu;
    bool resteOuverte = false;
    QuandBoite([&](QMessageBox* b) {
        vu = Lit(b);
        Clique(b, QMessageBox::Help);
        // The click is handled synchronously, so a box that closed on Help would already be hidden
        // here.
        resteOuverte = b->isVisible();
        Clique(b, QMessageBox::Ok);
    });
    AfficheErreur(QStringLiteral("Fit impossible"), 12);
    EXPECT_EQ(vu.boutons, (QStringList{"Help", "OK"}));
    EXPECT_TRUE(resteOuverte);
    EXPECT_EQ(visionneuse.pages, QList<QUrl>{QUrl::fromLocalFile(aide.filePath(QStringLiteral("12.html")))});
}

TEST_F(BoitesMessages, AideAbsenteLeDit)
{
    Vu message;
    QuandBoite([&](QMessageBox* b) {
        // The second wait is armed inside the first box's action, because the click on Help below
        // blocks until the message it raises is closed. Box `b` is still the active modal window
        // when polling starts, so it is excluded; otherwise the wait could act on it. No help page
        // was created, which is what brings the message up.
        QuandBoite(
            [&](QMessageBox* m) {
                message = Lit(m);
                Clique(m, QMessageBox::Ok);
            },
            b);
        Clique(b, QMessageBox::Help);
        Clique(b, QMessageBox::Ok);
    });
    AfficheErreur(QStringLiteral("Fit impossible"), 12);
    EXPECT_EQ(message.texte, QStringLiteral("The help is not available in this version of Tavinexo"));
    EXPECT_EQ(message.icone, QMessageBox::NoIcon);
    EXPECT_TRUE(message.centree);
    EXPECT_TRUE(visionneuse.pages.isEmpty());
}

TEST_F(BoitesMessages, QuestionOuiNon)
{
    PagesAide({"index.html"});
    struct Cas {
        const char* nom;
        std::function<void(QMessageBox*)> geste;
        bool attendu;
    };
    // Escape and closing the window must both count as No. Help alone gives no answer, so its case
    // needs a second click to end the question.
    const Cas cas[] = {
        {"Yes", [](QMessageBox* b) { Clique(b, QMessageBox::Yes); }, true},
        {"No", [](QMessageBox* b) { Clique(b, QMessageBox::No); }, false},
        {"Escape", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, false},
        {"closed", [](QMessageBox* b) { b->close(); }, false},
        {"Help then Yes",
         [](QMessageBox* b) {
             Clique(b, QMessageBox::Help);
             Clique(b, QMessageBox::Yes);
         },
         true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Vu vu;
        QuandBoite([&](QMessageBox* b) {
            vu = Lit(b);
            c.geste(b);
        });
        EXPECT_EQ(ConfirmeOuiNon(QStringLiteral("Save changes?"), 0), c.attendu);
        EXPECT_EQ(vu.texte, QStringLiteral("Save changes?"));
        EXPECT_EQ(vu.icone, QMessageBox::Question);
        EXPECT_EQ(vu.boutons, (QStringList{"Help", "No", "Yes"}));
        EXPECT_EQ(vu.curseur, Qt::ArrowCursor);
        EXPECT_TRUE(vu.centree);
    }
    // Help of topic 0 opens the table of contents.
    EXPECT_EQ(visionneuse.pages,
              QList<QUrl>{QUrl::fromLocalFile(aide.filePath(QStringLiteral("index.html")))});
}

TEST_F(BoitesMessages, QuestionFormateeLaisseLeCurseur)
{
    Vu vu;
    QuandBoite([&](QMessageBox* b) {
        vu = Lit(b);
        Clique(b, QMessageBox::Yes);
    });
    // The number replaces %1 in the text. Unlike the plain question, this one leaves the wait
    // cursor showing.
    EXPECT_TRUE(ConfirmeOuiNonFormat(QStringLiteral("Delete %1 pages?"), 3));
    EXPECT_EQ(vu.texte, QStringLiteral("Delete 3 pages?"));
    EXPECT_EQ(vu.boutons, (QStringList{"Help", "No", "Yes"}));
    EXPECT_EQ(vu.curseur, Qt::WaitCursor);
}

TEST_F(BoitesMessages, ChoixDUnRepertoire)
{
    QTemporaryDir depart, cible;
    for (bool accepte : {true, false}) {
        SCOPED_TRACE(accepte);
        QString vuDepart;
        // QuandBoite only recognises message boxes, so the folder dialog gets its own wait on the
        // same pattern.
        auto* attente = new QTimer(AttentesDuTest());
        QObject::connect(attente, &QTimer::timeout, [&, attente] {
            auto* dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialogue || !dialogue->isVisible()) {
                return;
            }
            attente->stop();
            attente->deleteLater();
            // Read before the directory is changed, to prove the dialog opened on the folder
            // passed in.
            vuDepart = dialogue->directory().absolutePath();
            if (accepte) {
                dialogue->setDirectory(cible.path());
                // QFileDialog makes accept() protected while QDialog has it public; the call is
                // virtual, so the file dialog's own version still runs.
                static_cast<QDialog*>(dialogue)->accept();
            } else {
                dialogue->reject();
            }
        });
        attente->start(5);
        QString dossier = depart.path();
        // `dossier` is both input and output: it takes the chosen folder on acceptance and keeps
        // the starting one on cancel.
        EXPECT_EQ(ChoisitRepertoire(dossier), accepte);
        EXPECT_EQ(vuDepart, depart.path());
        EXPECT_EQ(dossier, accepte ? cible.path() : depart.path());
    }
}

TEST_F(BoitesMessages, LaPompeLaissePasserLesEvenements)
{
    bool passe = false;
    // A zero timer fires only when events are processed, so `passe` turns true only if the pump
    // runs them.
    QTimer::singleShot(0, [&] { passe = true; });
    PompeMessages();
    EXPECT_TRUE(passe);
}

#include "test_messages.moc"

TEST_F(BoitesMessages, UneAdresseWebSansNavigateurNEstPasOuverte)
{
    // A desktop whose opener exists but knows no browser, then one that knows one.
    QTemporaryDir programmes;
    // Opening for writing truncates, so calling this again with the same name replaces the script.
    // An empty body gives a program that succeeds and prints nothing.
    const auto script = [&programmes](const char* nom, const QString& corps) {
        QFile f(programmes.filePath(QString::fromLatin1(nom)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\n" + corps + u'\n').toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    };
    script("xdg-open", QString());
    script("xdg-mime", QString());
    const QByteArray chemin = qgetenv("PATH");
    const QByteArray navigateur = qgetenv("BROWSER");
    // The search path holds only the test's folder, which hides the machine's real tools. The
    // scripts still run, as they name /bin/sh in full and echo is built into the shell.
    qputenv("PATH", programmes.path().toUtf8());
    qunsetenv("BROWSER");
    plateforme::MessagesFenetres interface;
    const QString page = QStringLiteral("https://www.tavinexo.org/releases/latest");
    EXPECT_FALSE(interface.ouvreDocument(page));
    // The browser the desktop names gets the page.
    script("xdg-mime", QStringLiteral("echo navigateur.desktop"));
    // With the recorder taking https addresses, the accepted page reaches the test and no real
    // browser starts.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &visionneuse, "ouvre");
    EXPECT_TRUE(interface.ouvreDocument(page));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    qputenv("PATH", chemin);
    if (!navigateur.isEmpty())
        qputenv("BROWSER", navigateur);
    EXPECT_EQ(visionneuse.pages, QList<QUrl>{QUrl(page)});
}
