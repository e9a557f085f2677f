// The graphs of the window on the printer, on the clipboard and in image files.
#include "modele_essai.h"

#include "graph/sortiegraphe.h"
#include "platform/impression.h"
#include "reglages/options_reglages.h"
#include "util/tavutil_messages.h"

#include "../quand_modal.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

// The suffix goes in before the last dot of the file name proper. A dot in a folder name is no
// extension: "/tmp/a.b/run" with "2" gives "/tmp/a.b/run2". With several dots only the last
// counts, so "fall.tar.png" with "3" gives "fall.tar3.png".
TEST(NomFichierSuffixe, TheSuffixGoesBeforeTheExtensionOfTheFileNameOnly)
{
    struct Cas {
        const char* nom;
        const char* suffixe;
        const char* attendu;
    };
    const Cas cas[] = {
        {"c:\\data\\run.png", "2", "c:\\data\\run2.png"},
        {"c:\\my.data\\run.png", "2", "c:\\my.data\\run2.png"},
        {"/home/me/my.data/fall.png", "R", "/home/me/my.data/fallR.png"},
        {"fall.tar.png", "3", "fall.tar3.png"},
        {"/tmp/a.b/run.1.png", "R", "/tmp/a.b/run.1R.png"},
        {"/tmp/a.b/run", "2", "/tmp/a.b/run2"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(NomFichierSuffixe(QString::fromLatin1(c.nom), QString::fromLatin1(c.suffixe)), c.attendu) << c.nom;
}

// The window with a record of the graphs it hands to the printer and of their share of the page.
class SortiesGraphe : public FenetreModele {
protected:
    // The base builds the window first, because the hook is set on it. Printing is sent to a PDF
    // in the temporary folder, and the page starts in portrait since the expected shares depend on
    // the orientation.
    void SetUp() override
    {
        FenetreModele::SetUp();
        ASSERT_TRUE(dossier.isValid());
        pdf = dossier.filePath(QStringLiteral("graphe.pdf"));
        DirigeImpressionVersPdf(pdf);
        Imprimante().setPageOrientation(QPageLayout::Portrait);
        // The hook finds the graph's number by its address, notes it with its share, then really
        // prints it. Tests can thus check both the list and the PDF.
        fenetre->VersImprimanteGraphe = [this](TgrapheTav& G, double part, int& bas) {
            for (int i = 1; i <= 3; ++i)
                if (&G == fenetre->Graphes[static_cast<std::size_t>(i)].get())
                    imprimes.emplace_back(i, part);
            return G.VersImprimante(part, bas);
        };
    }
    // The printer does not belong to the fixture, so its orientation and PDF path are reset here
    // for the next test.
    void TearDown() override
    {
        Imprimante().setPageOrientation(QPageLayout::Portrait);
        DirigeImpressionVersPdf({});
        FenetreModele::TearDown();
    }
    // Triggers a display action, then waits until the boxes match it. "DeuxGraphesVert" must show
    // box 2 and "DeuxGraphesHoriz" box 3; box 3 is also expected while the residuals item is
    // checked. Each visible graph must then be drawn before the test goes on.
    void Montre(const char* item)
    {
        Enfant<QAction>(QString::fromLatin1(item))->trigger();
        for (int i : {2, 3})
            QTRY_COMPARE(fenetre->PaintBox(i)->isVisible(),
                         (i == 2 && QByteArray(item) == "DeuxGraphesVert") ||
                             (i == 3 && (QByteArray(item) == "DeuxGraphesHoriz" ||
                                         Enfant<QAction>(QStringLiteral("ResidusItem"))->isChecked())));
        for (int i = 1; i <= 3; ++i)
            if (fenetre->PaintBox(i)->isVisible())
                QTRY_VERIFY(fenetre->Graphes[static_cast<std::size_t>(i)]->grapheOK);
    }
    // Fits a straight line and shows its residuals in box 3. The model must be computed before the
    // residuals are asked for. A failed ASSERT leaves only this helper, not the calling test.
    void Residus()
    {
        Ouvre();
        Texte(QStringLiteral("x=a*t+b"));
        fenetre->AjusteBtnClick();
        ASSERT_TRUE(Page().ModeleCalcule);
        Enfant<QAction>(QStringLiteral("ResidusItem"))->trigger();
        QTRY_VERIFY(fenetre->PaintBox(3)->isVisible() && fenetre->Graphes[3]->grapheOK);
    }
    // Saves the graphs under that name through the window's file dialog.
    void Enregistre(const QString& nom)
    {
        // The handler is set before the action is triggered, since the dialog is modal and the
        // trigger comes back only once it is closed. accept() is protected in QFileDialog, hence
        // the call by name.
        QuandModal<QFileDialog>([nom](QFileDialog* dialogue) {
            NommeFichier(dialogue, nom);
            QMetaObject::invokeMethod(dialogue, "accept");
        });
        Enfant<QAction>(QStringLiteral("EnregistrerGrapheItem"))->trigger();
    }
    // An unreadable or absent file gives a null image of size 0x0, so the comparison fails
    // cleanly.
    static QSize Taille(const QString& fichier) { return QImage(fichier).size(); }

    // Deleted with its content when the fixture goes; each test has its own.
    QTemporaryDir dossier;
    QString pdf;
    // Graph number (1 to 3) and share of the page, in printing order. The list grows from one job
    // to the next until a test clears it.
    std::vector<std::pair<int, double>> imprimes;
};

using Imprimes = std::vector<std::pair<int, double>>;

// Graphs 1 and 3 are shown, so graph 2 must not appear in the list. The share depends on the
// orientation given to DebutImpression: 0.32 each in portrait, 0.9 each in landscape.
TEST_F(SortiesGraphe, TheDocumentPrintTakesEveryShownGraphWithItsShareOfThePage)
{
    Residus();
    int y = 0;
    DebutImpression(poPortrait, y);
    fenetre->ImprimerGraphe(y);
    FinImpression();
    EXPECT_EQ(imprimes, (Imprimes{{1, 0.32}, {3, 0.32}}));
    EXPECT_GT(QFile(pdf).size(), 0);

    imprimes.clear();
    DebutImpression(poLandscape, y);
    fenetre->ImprimerGraphe(y);
    FinImpression();
    EXPECT_EQ(imprimes, (Imprimes{{1, 0.9}, {3, 0.9}}));
}

// The printer is set to landscape on purpose: two graphs must still come out with the portrait
// share, 0.43 each, and the landscape setting must be found again afterwards.
TEST_F(SortiesGraphe, PrintGraphAsksForTwoGraphsAndPrintsThemInPortrait)
{
    Montre("DeuxGraphesVert");
    Imprimante().setPageOrientation(QPageLayout::Landscape);
    // Answers are used in order: the first request is refused and must leave no record and no PDF,
    // the second is accepted.
    utilisateur->reponses = {false, true};
    Enfant<QAction>(QStringLiteral("Imprimergraphe1"))->trigger();
    ASSERT_EQ(utilisateur->questions.size(), 1U);
    EXPECT_EQ(utilisateur->questions[0].texte, "Printing graph");
    EXPECT_TRUE(imprimes.empty());
    EXPECT_FALSE(QFile::exists(pdf));

    fenetre->ImprimeGrItemClick();
    EXPECT_EQ(imprimes, (Imprimes{{1, 0.43}, {2, 0.43}}));
    EXPECT_GT(QFile(pdf).size(), 0);
    // The printer has its orientation back.
    EXPECT_EQ(Imprimante().pageLayout().orientation(), QPageLayout::Landscape);
}

// The residuals are on screen in box 3, yet only graph 1 is printed. Its share follows the
// printer, 0.9 in landscape and 0.43 in portrait, and no question is asked.
TEST_F(SortiesGraphe, PrintGraphOfOneGraphFollowsThePrinterAndLeavesTheResidualsOut)
{
    Residus();
    Imprimante().setPageOrientation(QPageLayout::Landscape);
    fenetre->ImprimeGrItemClick();
    EXPECT_EQ(imprimes, (Imprimes{{1, 0.9}}));
    Imprimante().setPageOrientation(QPageLayout::Portrait);
    imprimes.clear();
    fenetre->ImprimeGrItemClick();
    EXPECT_EQ(imprimes, (Imprimes{{1, 0.43}}));
    EXPECT_TRUE(utilisateur->questions.empty());
}

TEST_F(SortiesGraphe, PrintingErrorsAreToldAndTheJobDropped)
{
    DirigeImpressionVersPdf(dossier.filePath(QStringLiteral("missing/folder/graph.pdf")));
    fenetre->ImprimeGrItemClick();
    // Either list may receive the report, but there must be exactly one. The null painter on the
    // next line shows that the job is closed.
    EXPECT_EQ(utilisateur->messages.size() + utilisateur->erreurs.size(), 1U);
    EXPECT_EQ(PeintreImpression(), nullptr);

    // A graph that cannot be drawn: nothing at all, and no message.
    DirigeImpressionVersPdf(pdf);
    // Neither printing nor copying may add a report, so the total below is still the one from the
    // bad path.
    fenetre->Graphes[1]->grapheOK = false;
    fenetre->ImprimeGrItemClick();
    fenetre->CopierItemClick();
    EXPECT_TRUE(imprimes.empty());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(utilisateur->messages.size() + utilisateur->erreurs.size(), 1U);
}

TEST_F(SortiesGraphe, SaveGraphWritesEveryShownGraphUnderItsSuffix)
{
    struct Cas {
        const char* montre;
        const char* second;
    };
    const QString sous = dossier.filePath(QStringLiteral("my.data"));
    ASSERT_TRUE(QDir().mkpath(sous));
    for (const Cas& c : {Cas{"DeuxGraphesVert", "run2.png"}, Cas{"DeuxGraphesHoriz", "run3.png"}}) {
        SCOPED_TRACE(c.montre);
        Montre(c.montre);
        // The folder is emptied before each save, so the listing holds only the files of that
        // save.
        QDir(sous).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(sous));
        Enregistre(sous + QStringLiteral("/run.png"));
        EXPECT_EQ(QDir(sous).entryList(QDir::Files), (QStringList{"run.png", c.second}));
        EXPECT_EQ(Taille(sous + QStringLiteral("/run.png")), QSize(largeurImageGraphe, hauteurImageGraphe));
        EXPECT_EQ(Taille(sous + u'/' + QString::fromLatin1(c.second)), QSize(largeurImageGraphe, hauteurImageGraphe));
    }
    // A dot inside the name is part of it: the suffix goes before the extension.
    QDir(sous).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(sous));
    // The horizontal pair is still shown from the last pass of the loop, so the second file is
    // that of graph 3: "run.1" plus "3" gives "run.13.png".
    Enregistre(sous + QStringLiteral("/run.1.png"));
    EXPECT_EQ(QDir(sous).entryList(QDir::Files), (QStringList{"run.1.png", "run.13.png"}));
    // Back to a single graph first, so that box 3 shows the residuals and its file takes "R"
    // instead of "3".
    Montre("UngrapheItem");
    Residus();
    QDir(sous).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(sous));
    // A name typed without extension gets the PNG one.
    Enregistre(sous + QStringLiteral("/run"));
    EXPECT_EQ(QDir(sous).entryList(QDir::Files), (QStringList{"run.png", "runR.png"}));
    QDir(sous).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(sous));
    Enregistre(sous + QStringLiteral("/run.1.png"));
    EXPECT_EQ(QDir(sous).entryList(QDir::Files), (QStringList{"run.1.png", "run.1R.png"}));
    EXPECT_TRUE(utilisateur->erreurs.empty());
}

// The errors add up over the two saves: one for the extension, a second for the absent folder.
TEST_F(SortiesGraphe, SaveGraphRefusesANameThatIsNoImageFileWithAMessage)
{
    Enregistre(dossier.filePath(QStringLiteral("run.txt")));
    EXPECT_EQ(utilisateur->erreurs.size(), 1U);
    EXPECT_FALSE(QFile::exists(dossier.filePath(QStringLiteral("run.txt"))));
    // A folder that cannot be written to: told too.
    Enregistre(dossier.filePath(QStringLiteral("missing/run.png")));
    EXPECT_EQ(utilisateur->erreurs.size(), 2U);
}

TEST_F(SortiesGraphe, CopyWithTwoGraphsCopiesTheGraphLastClicked)
{
    Montre("DeuxGraphesVert");
    // The second graph shows x against x, so that the two pictures differ.
    TgrapheTav& G2 = *fenetre->Graphes[2];
    G2.coordonnee[1].nomX = QStringLiteral("x");
    G2.modif.fixe(gmXY, true);
    fenetre->RepaintGraphe(2);
    // The flags empty once the redraw is done; before that the picture would still show the old
    // axes.
    QTRY_VERIFY(G2.modif.vide());
    QTest::mouseClick(fenetre->PaintBox(2), Qt::LeftButton, {}, fenetre->PaintBox(2)->rect().center());
    ASSERT_EQ(fenetre->GrapheCourant, &G2);
    formatCopieGraphe = gcPng;
    // Emptied so that an image left from before cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    auto* copier = Enfant<QAction>(QStringLiteral("CopierBtn"));
    ASSERT_TRUE(copier->isEnabled());
    copier->trigger();
    // QImage equality also compares the pixel format, so the clipboard image is brought to RGB888
    // before the comparison.
    const QImage copie = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB888);
    ASSERT_FALSE(copie.isNull());
    EXPECT_EQ(copie, G2.ImageGraphe());
    EXPECT_NE(copie, fenetre->Graphes[1]->ImageGraphe());
}

} // namespace
