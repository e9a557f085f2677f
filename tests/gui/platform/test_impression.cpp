/*
 * Checks print jobs by what they leave on paper. Each job goes to a PDF in a temporary folder, is
 * closed, and is then read back with pdftotext and pdfinfo, which must be installed.
 * DebutImpression opens the job and sets the position, the printing functions advance it and turn
 * the page at basImpression, and FinImpression ends it. Position and print options are globals, so
 * the fixture fixes the options before each test and restores them after.
 */
#include "platform/impression.h"

#include "../../core/support/utilisateur_factice.h"
#include "reglages/options_reglages.h"
#include "util/erreurs.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <functional>

namespace {

// A grid whose cells say where they are: "C<column>L<row>", titles "N<column>", units "U<column>".
class GrilleEssai : public TgrilleTextes {
public:
    GrilleEssai(int colonnes, int lignes) : colonnes_(colonnes), lignes_(lignes) {}
    int NbreColonnes() const override { return colonnes_; }
    int NbreLignes() const override { return lignes_; }
    // Rows 0 and 1 hold the titles and units, so the data starts at row 2: a grid of 200 rows has
    // 198 rows of values.
    QString Texte(int c, int l) const override
    {
        if (l == 0)
            return QStringLiteral("N%1").arg(c);
        if (l == 1)
            return QStringLiteral("U%1").arg(c);
        return QStringLiteral("C%1L%2").arg(c).arg(l);
    }

private:
    int colonnes_, lignes_;
};

class Impression : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        pdf = dossier.filePath(QStringLiteral("sortie.pdf"));
        DirigeImpressionVersPdf(pdf);
        // Saved before the options are changed; the braces fill the members of sauve in the order
        // they are declared.
        sauve = {permuteTableau, grilleImpression, precisionGlobale, nomUtilisateur};
        permuteTableau = false;
        grilleImpression = true;
        precisionGlobale = 4;
        nomUtilisateur = QStringLiteral("Ada Lovelace");
    }
    void TearDown() override
    {
        // Ends a job that a failed test may have left open, before the printer is turned back from
        // the PDF.
        FinImpression();
        DirigeImpressionVersPdf({});
        permuteTableau = sauve.permute;
        grilleImpression = sauve.grille;
        precisionGlobale = sauve.precision;
        nomUtilisateur = sauve.nom;
    }

    // Runs a job and gives back the printed text, pages separated by form feeds.
    QString Imprime(const std::function<void(int& y)>& travail)
    {
        int y = 0;
        DebutImpression(poPortrait, y);
        travail(y);
        // The PDF is complete only once the job has ended, so the tools run after this.
        FinImpression();
        return Outil(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }
    QString Outil(const QString& programme, const QStringList& arguments)
    {
        QProcess p;
        p.start(programme, arguments);
        EXPECT_TRUE(p.waitForFinished(20000)) << programme.toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QTemporaryDir dossier;
    QString pdf;
    struct {
        bool permute, grille;
        int precision;
        QString nom;
    } sauve{};
};

// Returns the row numbers of one column in the order they were printed, repeats included, so a
// comparison also catches rows out of order or printed twice. The L after the column number keeps
// C1 from matching C11.
QList<int> LignesImprimees(const QString& texte, int colonne)
{
    QList<int> lignes;
    const QRegularExpression cellule(QStringLiteral("\\bC%1L(\\d+)\\b").arg(colonne));
    for (auto it = cellule.globalMatch(texte); it.hasNext();)
        lignes << it.next().captured(1).toInt();
    return lignes;
}

TEST_F(Impression, JobStartsWithTheHeaderAndIsTitledAfterTheProgram)
{
    const QString texte = Imprime([](int& y) {
        EXPECT_GT(y, margeImpression);
        EXPECT_EQ(y, yImpression);
        ImprimeLigne(QStringLiteral("second line"), y);
    });
    const QStringList lignes = texte.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lignes.size(), 2);
    EXPECT_EQ(lignes[0].trimmed(), QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(lignes[1].trimmed(), QStringLiteral("second line"));
    EXPECT_TRUE(Outil(QStringLiteral("pdfinfo"), {pdf})
                    .contains(QRegularExpression(QStringLiteral("Title:\\s+Tavinexo"))));
    EXPECT_EQ(PeintreImpression(), nullptr);
}

TEST_F(Impression, PrinterThatCannotStartRaisesAndLeavesNoJob)
{
    // The folder "absent" does not exist, so the PDF cannot be created.
    DirigeImpressionVersPdf(dossier.filePath(QStringLiteral("absent/sortie.pdf")));
    int y = 0;
    EXPECT_THROW(DebutImpression(poPortrait, y), EInOutError);
    EXPECT_EQ(PeintreImpression(), nullptr);
}

TEST_F(Impression, LineThatWouldEndBelowTheBottomStartsANewPageAtTheMargin)
{
    const QString texte = Imprime([](int& y) {
        const int h = HauteurLigneImpression();
        ASSERT_GT(h, 0);
        // With h = 20 and a bottom at 1000 this is 961: the next line would start at 981 and end
        // at 1001, one unit too low, so the page turns.
        yImpression = basImpression - 2 * h + 1;
        y = LigneSuivanteImpression();
        EXPECT_EQ(y, margeImpression);
        EXPECT_EQ(xImpression, margeImpression);
        ImprimeTexte(QStringLiteral("top of page two"));
        // A block of lines that does not fit is moved whole to the next page.
        y = basImpression - 3 * h;
        // Room is left for three lines and five are asked for.
        ReserveLignesImpression(5, y);
        EXPECT_EQ(y, margeImpression);
        ImprimeTexte(QStringLiteral("top of page three"));
    });
    const QStringList pages = texte.split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[1].trimmed().startsWith(QStringLiteral("top of page two")));
    EXPECT_TRUE(pages[2].trimmed().startsWith(QStringLiteral("top of page three")));
}

TEST_F(Impression, LargeGridPrintsAboutSixtyFourRowsInBlocksOfColumns)
{
    const GrilleEssai grille(12, 200);
    const QString texte = Imprime([&](int& y) { ImprimeGrille(grille, y); });
    // Every fourth row is kept, from 2 to 198: 50 of the 198 rows of values. Every third would
    // give 66, more than 64.
    QList<int> attendues{2};
    for (int i = 6; i < 200; i += 4)
        attendues << i;
    EXPECT_EQ(LignesImprimees(texte, 0), attendues);
    // The columns that did not fit beside the first ones are printed after them, same rows.
    EXPECT_EQ(LignesImprimees(texte, 11), attendues);
    // Titles and units are printed once for each block of columns.
    EXPECT_EQ(texte.count(QStringLiteral("N0")), 1);
    EXPECT_EQ(texte.count(QStringLiteral("U11")), 1);
    // The first block runs down to its last row before the block holding column 11 begins.
    EXPECT_LT(texte.indexOf(QStringLiteral("C0L198")), texte.indexOf(QStringLiteral("N11")));
}

TEST_F(Impression, TransposedGridPrintsEachColumnAsLinesUpToSixtyFourRows)
{
    permuteTableau = true;
    TutilisateurFactice utilisateur;
    const GrilleEssai grille(3, 64);
    QString texte = Imprime([&](int& y) { ImprimeGrille(grille, y); });
    EXPECT_TRUE(utilisateur.erreurs.empty());
    // Transposed, a column becomes a line that opens with its name and unit, followed by its
    // values from row 2 on.
    EXPECT_TRUE(texte.contains(QRegularExpression(QStringLiteral("N1 \\(U1\\)\\s+C1L2\\s+C1L3"))));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(LignesImprimees(texte, c).size(), 62);

    // One row above the limit: the user is told and nothing of the grid is printed. At 64 rows,
    // the 62 values of each column all came out.
    const QString refuse = Imprime([&](int& y) { ImprimeGrille(GrilleEssai(3, 65), y); });
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList{texteTableauTropGrand});
    EXPECT_FALSE(refuse.contains(QStringLiteral("N0")));

    // A grid with more columns than rows keeps its orientation.
    const QString large = Imprime([&](int& y) { ImprimeGrille(GrilleEssai(5, 4), y); });
    EXPECT_TRUE(large.contains(QRegularExpression(QStringLiteral("N0\\s+N1\\s+N2"))));
}

TEST_F(Impression, TransposedGridWithoutRoomForValuesPrintsTheNames)
{
    permuteTableau = true;
    // The precision sets the column width, so a huge one leaves no place beside the names.
    precisionGlobale = 60; // one column fills the page
    const QString texte = Imprime([&](int& y) { ImprimeGrille(GrilleEssai(2, 10), y); });
    EXPECT_TRUE(texte.contains(QStringLiteral("N0 (U0)")));
    EXPECT_TRUE(texte.contains(QStringLiteral("N1 (U1)")));
    EXPECT_FALSE(texte.contains(QStringLiteral("C0L2")));
}

TEST_F(Impression, ItemModelPrintsThroughItsDisplayTexts)
{
    // The model follows the same layout, titles, units, then values. Cells (1, 0) and (2, 0) have
    // no item and must print as blanks.
    QStandardItemModel modele(3, 2);
    modele.setItem(0, 0, new QStandardItem(QStringLiteral("t")));
    modele.setItem(0, 1, new QStandardItem(QStringLiteral("x")));
    modele.setItem(1, 1, new QStandardItem(QStringLiteral("m")));
    modele.setItem(2, 1, new QStandardItem(QStringLiteral("0.25")));
    const QString texte = Imprime([&](int& y) { ImprimeGrille(modele, y); });
    EXPECT_TRUE(texte.contains(QRegularExpression(QStringLiteral("t\\s+x\\n"))));
    EXPECT_TRUE(texte.contains(QStringLiteral("0.25")));
}

// A job whose last line fills its page ends with that page; a line printed after it goes on the
// next.
TEST_F(Impression, AJobEndingOnAFullPageAddsNoBlankPage)
{
    for (const int apres : {0, 1}) {
        SCOPED_TRACE(apres);
        const QString texte = Imprime([apres](int& y) {
            // Lines until the one that fills the first page.
            for (int i = 0; i < 1000; ++i) {
                // The position grows down the page, so a smaller value after a line means that
                // this line filled the page and the next one was begun; the limit of 1000 only
                // stops the loop if that never happens.
                const int avant = yImpression;
                ImprimeLigne(QStringLiteral("line %1").arg(i), y);
                if (yImpression < avant)
                    break;
            }
            for (int i = 0; i < apres; ++i)
                ImprimeLigne(QStringLiteral("next page"), y);
        });
        const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                                  .match(Outil(QStringLiteral("pdfinfo"), {pdf}));
        ASSERT_TRUE(pages.hasMatch());
        // With no line after the full page the job has 1 page, with one more line it has 2.
        EXPECT_EQ(pages.captured(1).toInt(), 1 + apres);
        EXPECT_EQ(texte.contains(QStringLiteral("next page")), apres > 0);
    }
}

} // namespace
