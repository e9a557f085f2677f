/*
 * Prints the fit to a PDF in a temporary folder and reads its text back with pdftotext to see
 * which pages were printed and in what order. SetUp redirects the printing, fills in the model
 * text and prepares a "yes" for the print question; the tests then choose superposed pages or the
 * current page, and change the answer or the target where needed.
 */
#include "modele_essai.h"

#include "platform/impression.h"
#include "util/tavutil_messages.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Three pages whose results say which page they belong to; page 2 is not active.
class ImpressionAjustement : public FenetreModele {
protected:
    void Document() override
    {
        Pages(3, 20);
        for (int p = 1; p <= 3; ++p) {
            // Each page carries its own marks, run2 and result2 for page 2, so a mark found in the
            // printed text tells which page it came from.
            Tpage& page = *tabPages[p];
            Droite(page, p, 0);
            page.CommentaireP = QStringLiteral("run%1").arg(p);
            page.TexteResultatModele = {QStringLiteral("result%1").arg(p)};
        }
        tabPages[2]->Active = false;
    }
    void SetUp() override
    {
        FenetreModele::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so nothing is printed without
        // a folder to receive it.
        ASSERT_TRUE(dossier.isValid());
        pdf = dossier.filePath(QStringLiteral("ajustement.pdf"));
        DirigeImpressionVersPdf(pdf);
        texteModelisation = {QStringLiteral("x=a*t+b"), QString(), QStringLiteral("'slope")};
        utilisateur->reponses = {true};
    }
    void TearDown() override
    {
        // The redirection and the model text outlive the fixture; left in place, they would reach
        // the tests that follow.
        DirigeImpressionVersPdf({});
        texteModelisation.clear();
        FenetreModele::TearDown();
    }
    QString Texte() const
    {
        QProcess outil;
        // The final "-" sends the text to standard output, and -layout keeps it arranged as on the
        // page. If the tool is not installed, waitForFinished() returns false and the test fails.
        outil.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(outil.waitForFinished(20000));
        return QString::fromUtf8(outil.readAllStandardOutput());
    }
    // The positions of the texts in the printed text, -1 for those missing.
    std::vector<qsizetype> Positions(const QString& texte, const QStringList& cherches) const
    {
        std::vector<qsizetype> positions;
        for (const QString& c : cherches)
            positions.push_back(texte.indexOf(c));
        return positions;
    }

    QTemporaryDir dossier;
    QString pdf;
};

TEST_F(ImpressionAjustement, SuperposedPagesPrintTheResultsOfActivePagesInOrder)
{
    fenetre->Graphes[1]->superposePage = true;
    Enfant<QAction>("ImprimeModeleItem")->trigger();
    ASSERT_EQ(utilisateur->questions.size(), 1U);
    EXPECT_EQ(utilisateur->questions[0].texte, "Print fit");
    EXPECT_TRUE(utilisateur->erreurs.empty());
    const QString texte = Texte();
    const auto p = Positions(texte, {"Fit", "x=a*t+b", "'slope", "run1", "result1", "run3", "result3"});
    for (std::size_t i = 0; i < p.size(); ++i) {
        SCOPED_TRACE(i);
        // A missing text has position -1 and stops the test here, before it could confuse the
        // comparison with its neighbour.
        ASSERT_GE(p[i], 0);
        if (i > 0) {
            EXPECT_GT(p[i], p[i - 1]);
        }
    }
    EXPECT_FALSE(texte.contains("run2"));
    EXPECT_FALSE(texte.contains("result2"));
}

TEST_F(ImpressionAjustement, WithoutSuperposedPagesOnlyTheCurrentPageIsPrinted)
{
    fenetre->Graphes[1]->superposePage = false;
    // Page 3 rather than the first, so that a print which took page 1 whatever the current page
    // would be noticed.
    pageCourante = 3;
    fenetre->ImprModeleBtnClick();
    const QString texte = Texte();
    EXPECT_TRUE(texte.contains("result3"));
    EXPECT_FALSE(texte.contains("result1"));
}

TEST_F(ImpressionAjustement, NoPrintsNothingAndAPrinterThatCannotStartIsReported)
{
    utilisateur->reponses = {false};
    fenetre->ImprModeleBtnClick();
    // The temporary folder is new for each test, so a file here could only come from the refused
    // print.
    EXPECT_FALSE(QFile::exists(pdf));

    // The parent folders do not exist, so the PDF cannot be opened. The failure must give one
    // error and leave no painter behind.
    DirigeImpressionVersPdf(dossier.filePath(QStringLiteral("missing/folder/fit.pdf")));
    utilisateur->reponses = {true};
    fenetre->ImprModeleBtnClick();
    EXPECT_EQ(utilisateur->erreurs.size(), 1U);
    EXPECT_EQ(PeintreImpression(), nullptr);
}

} // namespace
