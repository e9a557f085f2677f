// The print dialog reached from the main frame: what it shows, what the printed report holds,
// the choice of pages, the other windows' groups and a printer that fails.
#include "rapport_essai.h"

#include "analysis/statisti.h"
#include "graph/graphetav.h"
#include "model/compile_page.h"
#include "shell/valeurs.h"
#include "util/inifile.h"

#include <QCursor>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// A spectrum-like window that records what the reports ask of it.
class FenetreRapportFactice : public QWidget, public TfenetreRapport {
public:
    // Prints a text of its own at y and counts the call, so a test can tell from the PDF that the
    // graph was printed and from the counter how many times it was asked for.
    void ImprimerGraphe(int& y) override
    {
        ++graphesImprimes;
        ImprimeLigne(QStringLiteral("spectrum graph"), y);
    }
    void VersLatex(const QString&) override { ++graphesLatex; }
    int graphesImprimes = 0;
    int graphesLatex = 0;
};

// Imprime() drives one whole print and Seules() sets what goes into it. A test passes the checks
// it makes inside the dialog as the rule, then reads the PDF once Imprime() has returned.
class DialogueImpression : public RapportCadre {
protected:
    // Opens the dialog with File/Print's key on the frame, sets it up, and prints.
    void Imprime(const std::function<void(TPrintDlg*)>& regle, bool parTouche = false)
    {
        bool vu = false;
        // The handler is set before the command is given: the dialog has to be filled in and
        // printed while the command is still running, since vu is tested as soon as it returns.
        // The rule runs before the click on PrintBtn, so whatever it ticks or types counts for
        // this job.
        QuandModal<TPrintDlg>([&](TPrintDlg* d) {
            vu = true;
            regle(d);
            Dans<QPushButton>(d, "PrintBtn")->click();
        });
        // The key goes to the frame itself, so this way also covers the shortcut; the other way
        // triggers the action directly.
        if (parTouche)
            QTest::keyClick(cadre.get(), Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
        else
            Commande("FilePrintItem")->trigger();
        // Fails when the dialog did not open, in which case the checks inside the rule never ran.
        // An ASSERT leaves this function only: the calling test goes on.
        ASSERT_TRUE(vu);
    }
    // Only the given content boxes ticked.
    static void Seules(TPrintDlg* d, std::initializer_list<QCheckBox*> cochees)
    {
        // Goes through the boxes at any depth, hidden ones included, and unticks those not listed,
        // so choices kept from an earlier print have no effect. The date and file name boxes are
        // cleared too unless they are listed, and a listed box is ticked even if the dialog hides
        // it.
        for (QCheckBox* cb : d->findChildren<QCheckBox*>())
            cb->setChecked(std::find(cochees.begin(), cochees.end(), cb) != cochees.end());
    }
};

TEST_F(DialogueImpression, TheReportPrintsTheHeaderTheExpressionsAndTheTableUnderItsJobTitle)
{
    Ouvre();
    FValeurs->FixeLignesMemo({QStringLiteral("'falling ball")});
    Imprime(
        [](TPrintDlg* d) {
            // One page, no constants, no other window: only what applies is offered.
            EXPECT_FALSE(Dans<QWidget>(d, "PanelPages")->isVisibleTo(d));
            // isVisibleTo(d) tells whether the widget would show with the dialog, whatever the
            // state of the dialog itself; it is false as soon as the widget or a parent below d is
            // hidden.
            EXPECT_FALSE(Dans<QGroupBox>(d, "ParamGB")->isVisibleTo(d));
            EXPECT_FALSE(Dans<QGroupBox>(d, "FourierGB")->isVisibleTo(d));
            EXPECT_FALSE(Dans<QGroupBox>(d, "StatGB")->isVisibleTo(d));
            EXPECT_FALSE(Dans<QCheckBox>(d, "ModeleVariabCB")->isVisibleTo(d));
            EXPECT_EQ(Dans<QSpinBox>(d, "CopiesSE")->value(), 1);
            Seules(d, {Dans<QCheckBox>(d, "GrandeursCB"), Dans<QCheckBox>(d, "TableauVariabCB"),
                       Dans<QCheckBox>(d, "NomFichierCB"), Dans<QCheckBox>(d, "DateCB")});
            Dans<QLineEdit>(d, "EnteteEdit")->setText(QStringLiteral("Group 4"));
        },
        true);
    const QStringList lignes = LignesPdf();
    // The lines are indexed below, so a shorter report has to stop the test here.
    ASSERT_GE(lignes.size(), 4);
    // Header and date share the first line, separated by one space: "Group 4 " and then today's
    // date in the short format of the default locale.
    EXPECT_EQ(lignes[0],
              QStringLiteral("Group 4 ") + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    // Only the end is compared, so that a folder in front of the name does not matter.
    EXPECT_TRUE(lignes[1].endsWith(QStringLiteral("mesures.tw3"))) << lignes[1].toStdString();
    EXPECT_EQ(lignes[2], QStringLiteral("'falling ball"));
    EXPECT_TRUE(TextePdf().contains(QStringLiteral("57.90")))
        << TextePdf().toStdString(); // x of the last row
    // pdfinfo reads the properties of the document, not the text of its pages; the job title is
    // looked for there.
    EXPECT_TRUE(
        Outil(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("Tavinexo ") + NomFichierData));
    // The header stays the user's; the state is back to normal and the choices are kept.
    EXPECT_EQ(nomUtilisateur, QStringLiteral("Group 4"));
    // A wait cursor left on the application's stack would show here as a non-null pointer.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Imprimante().copyCount(), 1);
    // Opened after the print, so that it reads what the dialog has saved. Each default below is
    // the opposite of the value expected: a key that was not written fails the check instead of
    // passing by luck.
    const TfichierIni ini(fichierIni);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Impression"), QStringLiteral("tabVar"), false));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Impression"), QStringLiteral("grVar"), true));
}

TEST_F(DialogueImpression, AnEmptyHeaderPrintsTheDateAloneOrNoLine)
{
    Ouvre();
    for (const bool date : {true, false}) {
        SCOPED_TRACE(date);
        // Without this, the second round could read the report of the first and pass or fail on
        // the wrong file.
        QFile::remove(pdf);
        Imprime([date](TPrintDlg* d) {
            Seules(d, {Dans<QCheckBox>(d, "NomFichierCB")});
            // Comes after Seules(), which has just unticked the date box.
            Dans<QCheckBox>(d, "DateCB")->setChecked(date);
            Dans<QLineEdit>(d, "EnteteEdit")->clear();
        });
        const QStringList lignes = LignesPdf();
        ASSERT_FALSE(lignes.isEmpty());
        if (date)
            EXPECT_EQ(lignes[0], QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
        else
            EXPECT_TRUE(lignes[0].endsWith(QStringLiteral("mesures.tw3"))) << lignes[0].toStdString();
    }
}

TEST_F(DialogueImpression, ChoiceOfPagesSkipsInactivePagesAndKeepsTheCurrentPage)
{
    OuvrePages(3);
    // Setting the number alone tells nobody; the MajPage update that follows passes the change on
    // to the frame. Page 3 is chosen because it is not where a walk through the pages starts, so a
    // position that is not restored shows at the end.
    pageCourante = 3;
    cadre->EnvoieMaj(MajPage);
    // tabPages is indexed from 1: this is the page titled "run 2", the one that must be absent
    // from the text.
    tabPages[2]->Active = false;
    Imprime([](TPrintDlg* d) {
        EXPECT_TRUE(Dans<QWidget>(d, "PanelPages")->isVisibleTo(d));
        EXPECT_FALSE(Dans<QPushButton>(d, "PagesBtn")->isVisibleTo(d));
        // The button that opens the page list shows only once this choice is made, hence the check
        // before and after the click.
        Dans<QRadioButton>(d, "ChoixPagesRB")->click();
        EXPECT_TRUE(Dans<QPushButton>(d, "PagesBtn")->isVisibleTo(d));
        Seules(d, {Dans<QCheckBox>(d, "TableauVariabCB"), Dans<QCheckBox>(d, "GrapheVariabCB")});
    });
    const QString texte = TextePdf();
    EXPECT_TRUE(texte.contains(QStringLiteral("run 1"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("run 3"))) << texte.toStdString();
    EXPECT_FALSE(texte.contains(QStringLiteral("run 2"))) << texte.toStdString();
    EXPECT_EQ(pageCourante, 3);
}

TEST_F(DialogueImpression, OtherWindowsArePrintedOnlyWhileTheyAreOpen)
{
    Ouvre();
    TfichierIni ini(fichierIni);
    ini.WriteBool(QStringLiteral("Impression"), QStringLiteral("grFFT"), true);
    // The choice has to be on disk before the dialog opens.
    ASSERT_TRUE(ini.UpdateFile());
    QPointer<FenetreRapportFactice> spectre;
    // Registering a factory opens nothing: the window is made when OuvreFenetre() is called, and
    // the first print below still finds the group hidden.
    EnregistreFabriqueFenetre(TfenetreCadre::fourier, [&spectre](TFTavinexoMain&) {
        spectre = new FenetreRapportFactice;
        return spectre.data();
    });
    Imprime([](TPrintDlg* d) {
        EXPECT_FALSE(Dans<QGroupBox>(d, "FourierGB")->isVisibleTo(d));
        // The box is ticked although its group is hidden. What keeps the graph out of the report
        // is therefore the window not being open, not the user's choice.
        Seules(d, {Dans<QCheckBox>(d, "GrapheFourierCB")});
    });
    EXPECT_FALSE(TextePdf().contains(QStringLiteral("spectrum graph")));

    ASSERT_NE(cadre->OuvreFenetre(TfenetreCadre::fourier), nullptr);
    Imprime([](TPrintDlg* d) {
        EXPECT_TRUE(Dans<QGroupBox>(d, "FourierGB")->isVisibleTo(d));
        Seules(d, {Dans<QCheckBox>(d, "GrapheFourierCB")});
    });
    // The window did not exist during the first print, so this single call comes from the second
    // one.
    EXPECT_EQ(spectre->graphesImprimes, 1);
    EXPECT_TRUE(TextePdf().contains(QStringLiteral("spectrum graph")));
}

TEST_F(DialogueImpression, TheStatisticsWindowTakesPartOnceOpen)
{
    OuvrePages(1);
    EnregistreFenetreStatistique();
    ASSERT_NE(cadre->OuvreFenetre(TfenetreCadre::statistique), nullptr);
    Imprime([](TPrintDlg* d) {
        EXPECT_TRUE(Dans<QGroupBox>(d, "StatGB")->isVisibleTo(d));
        Seules(d, {Dans<QCheckBox>(d, "TableauStatCB")});
    });
    EXPECT_TRUE(TextePdf().contains(QStringLiteral("Size")));
    // Puts an empty factory back in place of the statistics one, which would otherwise stay
    // registered after this test.
    EnregistreFabriqueFenetre(TfenetreCadre::statistique, {});
}

TEST_F(DialogueImpression, SuperposedPagesPrintTheResultsOfEveryActivePageThenTheGraphOnce)
{
    OuvrePages(3);
    FgrapheVariab->AffichePanelModele(true);
    Dans<QTextEdit>(FgrapheVariab, "memoModele")->setPlainText(QStringLiteral("x=a*t+b"));
    // Page 3 is fitted first and page 1 last, which leaves page 1 current for the final check.
    // Page 2 gets no fit here and is made inactive below.
    for (int p : {3, 1}) {
        pageCourante = p;
        cadre->EnvoieMaj(MajPage);
        Dans<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
        ASSERT_TRUE(tabPages[p]->ModeleCalcule) << p;
    }
    // With the pages superposed one graph stands for them together, while the results still come
    // page by page.
    FgrapheVariab->Graphes[1]->superposePage = true;
    tabPages[2]->Active = false;
    Imprime([](TPrintDlg* d) {
        Dans<QRadioButton>(d, "ChoixPagesRB")->click();
        Seules(d, {Dans<QCheckBox>(d, "ModeleVariabCB"), Dans<QCheckBox>(d, "GrapheVariabCB")});
    });
    const QString texte = TextePdf();
    // One for each active page, 1 and 3, both fitted above.
    EXPECT_EQ(texte.count(QStringLiteral("Standard uncertainty")), 2) << texte.toStdString();
    EXPECT_FALSE(texte.contains(QStringLiteral("run 2"))) << texte.toStdString();
    // The graph's abscissa title, once, below the results of the last active page.
    EXPECT_EQ(texte.count(QStringLiteral("t/s")), 1) << texte.toStdString();
    const qsizetype page1 = texte.indexOf(QStringLiteral("N°1 run 1"));
    const qsizetype page3 = texte.indexOf(QStringLiteral("N°3 run 3"));
    // indexOf() gives -1 for a text that is not found. The chain then breaks at whichever of the
    // three is missing, so it proves presence as well as order.
    EXPECT_TRUE(0 <= page1 && page1 < page3 && page3 < texte.indexOf(QStringLiteral("t/s")))
        << texte.toStdString();
    EXPECT_EQ(pageCourante, 1);
}

TEST_F(DialogueImpression, TheParameterGroupPrintsTheParameterGraphItsFitAndTheTable)
{
    OuvrePages(3, true);
    TfichierIni ini(fichierIni);
    ini.WriteBool(QStringLiteral("Impression"), QStringLiteral("grPar"), true);
    ASSERT_TRUE(ini.UpdateFile());
    GrapheParametresAjuste();
    Imprime([](TPrintDlg* d) {
        EXPECT_TRUE(Dans<QGroupBox>(d, "ParamGB")->isVisibleTo(d));
        EXPECT_TRUE(Dans<QCheckBox>(d, "GrapheParamCB")->isVisibleTo(d));
        EXPECT_TRUE(Dans<QCheckBox>(d, "ModeleParamCB")->isVisibleTo(d));
        Seules(d, {Dans<QCheckBox>(d, "GrapheParamCB"), Dans<QCheckBox>(d, "ModeleParamCB"),
                   Dans<QCheckBox>(d, "TableauParamCB")});
    });
    QString texte = TextePdf();
    // The graph (its abscissa title), the model and its results, then the table of the pages
    // with its titles and units.
    QStringList ordre{QStringLiteral("T/K"),
                      QStringLiteral("Fit"),
                      QStringLiteral("k=a*T+b"),
                      QStringLiteral("Standard deviation of k"),
                      QStringLiteral("Standard uncertainty"),
                      QStringLiteral("Page"),
                      QStringLiteral("K"),
                      QStringLiteral("30.00")};
    DansLOrdre(texte, ordre);
    EXPECT_EQ(texte.count(QStringLiteral("T/K")), 1) << texte.toStdString();

    // With the model panel folded, the fit box is hidden and cleared.
    fgrapheParam->AffichePanelModele(false);
    Imprime([](TPrintDlg* d) {
        EXPECT_FALSE(Dans<QCheckBox>(d, "ModeleParamCB")->isVisibleTo(d));
        EXPECT_FALSE(Dans<QCheckBox>(d, "ModeleParamCB")->isChecked());
        // Ticks the fit box again although it is hidden; the model must still be missing from the
        // text, so a tick on a hidden box does not print.
        Seules(d, {Dans<QCheckBox>(d, "GrapheParamCB"), Dans<QCheckBox>(d, "ModeleParamCB")});
    });
    texte = TextePdf();
    EXPECT_TRUE(texte.contains(QStringLiteral("T/K"))) << texte.toStdString();
    EXPECT_FALSE(texte.contains(QStringLiteral("k=a*T+b"))) << texte.toStdString();

    // Once the window is closed, its graph box goes although it was ticked; the table stays.
    SousFenetre(fgrapheParam)->close();
    // The window may be destroyed only when the event loop runs again, so the test waits for the
    // pointer to be cleared before it opens the dialog.
    QTRY_COMPARE(fgrapheParam, nullptr);
    Imprime([](TPrintDlg* d) {
        // Seules() is not called in this print: the tick is the one kept from the print before.
        EXPECT_TRUE(Dans<QCheckBox>(d, "GrapheParamCB")->isChecked());
        EXPECT_FALSE(Dans<QCheckBox>(d, "GrapheParamCB")->isVisibleTo(d));
        EXPECT_TRUE(Dans<QCheckBox>(d, "TableauParamCB")->isVisibleTo(d));
        Dans<QCheckBox>(d, "NomFichierCB")->setChecked(true);
    });
    EXPECT_FALSE(TextePdf().contains(QStringLiteral("T/K"))) << TextePdf().toStdString();
}

TEST_F(DialogueImpression, TheMarkerTablePrintsWhileThePageHasMarkers)
{
    Ouvre();
    Imprime([](TPrintDlg* d) {
        EXPECT_FALSE(Dans<QCheckBox>(d, "TangenteCB")->isVisibleTo(d));
        // Gives the job something to print while the page has no marker.
        Seules(d, {Dans<QCheckBox>(d, "NomFichierCB")});
    });
    MarqueurEtTable();
    Imprime([](TPrintDlg* d) {
        EXPECT_TRUE(Dans<QCheckBox>(d, "TangenteCB")->isVisibleTo(d));
        EXPECT_EQ(Dans<QCheckBox>(d, "TangenteCB")->text(), QStringLiteral("Crosshairs"));
        Seules(d, {Dans<QCheckBox>(d, "TangenteCB")});
    });
    const QStringList lignes = LignesPdf();
    // Nothing else is ticked, so the table is the whole report: the names, a second line not
    // compared here, and the row of the one marker. simplified() reduces the padding between
    // columns to single spaces.
    ASSERT_EQ(lignes.size(), 3) << lignes.join(u'\n').toStdString();
    EXPECT_EQ(lignes[0].simplified(), QStringLiteral("t x Comment"));
    EXPECT_EQ(lignes[2].simplified(), QStringLiteral("4.250 13.75 mark A"));
}

TEST_F(DialogueImpression, APrinterThatFailsIsToldAndTheDialogStaysUsable)
{
    Ouvre();
    // The folders of this path are not created, so the file cannot be opened for writing.
    DirigeImpressionVersPdf(dossier.filePath(QStringLiteral("missing/folder/report.pdf")));
    Imprime([](TPrintDlg*) {});
    ASSERT_EQ(utilisateur->messages.size(), 1);
    // A painter still held after the failure would mean that the job was not closed.
    EXPECT_EQ(PeintreImpression(), nullptr);
    ASSERT_NE(PrintDlg, nullptr);
    EXPECT_TRUE(PrintDlg->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Imprimante().copyCount(), 1);
    // The next job goes through.
    DirigeImpressionVersPdf(pdf);
    // The same steps with a path that can be written show that the failure left nothing behind
    // that blocks a later job.
    Imprime([](TPrintDlg* d) { Seules(d, {Dans<QCheckBox>(d, "NomFichierCB")}); });
    EXPECT_TRUE(QFile::exists(pdf));
}

// Without a printer, each print asks for its PDF file, offers the last one, and asks before it
// replaces a file that exists: a refusal leaves the file as it was.
TEST_F(DialogueImpression, WithoutAPrinterEachPrintAsksForItsFileAndBeforeReplacingOne)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    Ouvre();
    // Takes away the PDF path, so that the print has to ask for one.
    DirigeImpressionVersPdf({});
    const QString fichier = dossier.filePath(QStringLiteral("mine.pdf"));
    // Prints once with the given header and answers the question about replacing with the given
    // button. Returns how many times that question came and the name the file dialog offered.
    auto imprimeSous = [&](const QString& entete, QMessageBox::StandardButton remplace) {
        int fichiers = 0;
        int questions = 0;
        QString propose;
        QuandModal<QFileDialog>([&](QFileDialog* f) {
            ++fichiers;
            // Read before NommeFichier() types over it; value(0) gives an empty string when
            // nothing is selected.
            propose = f->selectedFiles().value(0);
            NommeFichier(f, fichier);
            // The question comes for a file that exists only; a watch left armed would answer
            // the next print's.
            if (QFile::exists(fichier))
                QuandModal<QMessageBox>([&](QMessageBox* b) {
                    ++questions;
                    b->button(remplace)->click();
                    // Refused, the name is not taken: the user cancels the file dialog, and the
                    // print dialog waits for another try.
                    if (remplace == QMessageBox::No)
                        QuandModal<QFileDialog>([](QFileDialog* encore) {
                            // Set before the file dialog is rejected, because the print dialog
                            // becomes the active one again after that and has to be closed for the
                            // command to return.
                            QuandModal<TPrintDlg>([](TPrintDlg* d) { d->reject(); });
                            encore->reject();
                        });
                });
            // Queued, so that it runs after this handler has returned. Accepting may bring up the
            // question at once, and the handler that answers it is already in place by then.
            QMetaObject::invokeMethod(f, "accept", Qt::QueuedConnection);
        });
        Imprime([&entete](TPrintDlg* d) {
            Seules(d, {Dans<QCheckBox>(d, "DateCB")});
            Dans<QLineEdit>(d, "EnteteEdit")->setText(entete);
        });
        // The second visit to the file dialog after a refusal has a handler of its own and is not
        // counted, so the number is 1 in each case.
        EXPECT_EQ(fichiers, 1);
        return std::pair{questions, propose};
    };
    auto texte = [&fichier] {
        // The dash makes pdftotext write the text to its standard output instead of a file.
        return Outil(QStringLiteral("pdftotext"), {fichier, QStringLiteral("-")});
    };
    // A new file: no question.
    EXPECT_EQ(imprimeSous(QStringLiteral("alpha"), QMessageBox::Yes).first, 0);
    EXPECT_TRUE(texte().contains(QStringLiteral("alpha")));
    // The same name again: the question, refused; then accepted.
    const auto refus = imprimeSous(QStringLiteral("beta"), QMessageBox::No);
    EXPECT_EQ(refus.first, 1);
    EXPECT_EQ(refus.second, fichier);
    // The refused job had the header "beta"; finding "alpha" shows that the file was not
    // rewritten.
    EXPECT_TRUE(texte().contains(QStringLiteral("alpha")));
    EXPECT_EQ(imprimeSous(QStringLiteral("gamma"), QMessageBox::Yes).first, 1);
    EXPECT_TRUE(texte().contains(QStringLiteral("gamma")));
}

TEST_F(DialogueImpression, TheCommandsWaitForTheirServiceAndPrinterSettingsOpenThePageSetUp)
{
    // Empties the three services, then refreshes the menus. A document is opened next, so the
    // commands below are disabled for want of their service and not for want of a document.
    cadre->services.Imprime = {};
    cadre->services.ReglageImprimante = {};
    cadre->services.ExporteLatex = {};
    cadre->UpdateMenuItems();
    Ouvre();
    EXPECT_FALSE(Commande("FilePrintItem")->isEnabled());
    EXPECT_FALSE(Commande("ExporterLatexItem")->isEnabled());
    CableRapports(*cadre);
    // No call to UpdateMenuItems() comes between: wiring the services must be enough to enable the
    // commands.
    EXPECT_TRUE(Commande("FilePrintItem")->isEnabled());
    EXPECT_TRUE(Commande("ExporterLatexItem")->isEnabled());
    EXPECT_TRUE(Commande("PrinterSetUpItem")->isEnabled());
    bool vu = false;
    QuandModal<QDialog>([&vu](QDialog* d) {
        // The handler accepts any QDialog, so the object name is what tells that the right one
        // opened.
        vu = d->objectName() == QStringLiteral("PrinterSetupDialog");
        d->reject();
    });
    Commande("PrinterSetUpItem")->trigger();
    EXPECT_TRUE(vu);
}

} // namespace
