// The LaTeX export dialog reached from the main frame: the file it writes compiles, the editor
// gets the file as one argument, the save dialog's filters, and failures.
#include "rapport_essai.h"

#include "io/latexdlg.h"
#include "util/inifile.h"
#include "util/tavutil_nombres.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QToolButton>

namespace {

// Drives the export through the real dialogs. A handler is armed with QuandModal before the action
// that opens a modal dialog, because that action does not return until the dialog closes. Tests
// that write a report through Exporte read it back with Lu, then compile it where the test goes
// that far. The others drive the dialog themselves or call ExporteLatex directly.
class ExportLatex : public RapportCadre {
protected:
    // The base set-up comes first; then a document is opened and the graph window made active, so
    // each test starts with something to export. A test that needs other data opens its own
    // document over this one.
    void SetUp() override
    {
        RapportCadre::SetUp();
        Ouvre();
        Active(FgrapheVariab);
        tex = dossier.filePath(QStringLiteral("report.tex"));
    }
    // File/Export Latex, set up, Save, and the file named in the save dialog.
    void Exporte(const std::function<void(TLatexDlg*)>& regle, const QString& fichier)
    {
        // Set inside the handler and checked after the trigger: without it, a dialog that never
        // opened would leave the settings and checks in regle unrun with no failure here.
        bool vu = false;
        QuandModal<TLatexDlg>([&](TLatexDlg* d) {
            vu = true;
            regle(d);
            // Armed only after regle has run and just before the click on Save, so that this
            // handler meets the save dialog and not a dialog that regle might open.
            QuandModal<QFileDialog>([&](QFileDialog* f) {
                filtres = f->nameFilters();
                NommeFichier(f, fichier);
                // QFileDialog declares accept() as protected, so it is called by name through the
                // meta-object.
                QMetaObject::invokeMethod(f, "accept");
            });
            Dans<QPushButton>(d, "SaveBtn")->click();
        });
        Commande("ExporterLatexItem")->trigger();
        // A failed ASSERT leaves only this helper; the calling test goes on and its own checks
        // then run.
        ASSERT_TRUE(vu);
    }
    QString Lu() const
    {
        QFile f(tex);
        // EXPECT and not ASSERT, since ASSERT needs a function returning void. If the file cannot
        // be opened the test is marked failed and the text comes back empty.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }

    // pdflatex over the written file, which must end well; false when it is not installed.
    bool CompileTex() const
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdflatex")).isEmpty())
            return false;
        // Nonstop mode keeps TeX from waiting for an answer on the terminal, and halt-on-error
        // ends the run at the first error instead of carrying on to a damaged PDF.
        Outil(QStringLiteral("pdflatex"),
              {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"), tex},
              dossier.path());
        return true;
    }

    // Full path of the report in the test's folder; the compiled report.pdf is looked for beside
    // it.
    QString tex;
    // Name filters of the last file dialog a handler met, kept here because that dialog has closed
    // by the time they are compared.
    QStringList filtres;
};

// Follows one report from the dialog to the editor: a fit, a memo text and a table of values are
// exported, the text is checked, then the arguments the editor received, and last the compilation.
TEST_F(ExportLatex, AReportWithAGraphAndAFitCompilesAndTheEditorGetsItsFile)
{
    Ajuste(QStringLiteral("x=a*t+b"));
    FValeurs->FixeLignesMemo({QStringLiteral("'free fall")});
    // An editor whose path holds a blank, that writes down what it receives.
    QDir().mkpath(dossier.filePath(QStringLiteral("my editor")));
    const QString editeur = dossier.filePath(QStringLiteral("my editor/ed.sh"));
    const QString recu = dossier.filePath(QStringLiteral("arguments.txt"));
    {
        QFile script(editeur);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes the number of its arguments, then each one on its own line. arg()
        // fills only %1, as %s is not followed by a digit. The script must be closed before it is
        // run, since Linux refuses to execute a file still open for writing.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '%1'\n").arg(recu).toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    Exporte(
        [&editeur](TLatexDlg* d) {
            // isVisibleTo asks whether the box would show once the dialog does, so the answer does
            // not depend on the dialog being on screen yet.
            EXPECT_TRUE(Dans<QCheckBox>(d, "ModeleVariabCB")->isVisibleTo(d));
            EXPECT_FALSE(Dans<QWidget>(d, "PanelPages")->isVisibleTo(d));
            Dans<QCheckBox>(d, "LanceEditorCB")->setChecked(true);
            Dans<QLineEdit>(d, "PathEditorEdit")->setText(editeur);
            // setText does not emit editingFinished, which a user leaving the field would cause,
            // so it is emitted by hand.
            Q_EMIT Dans<QLineEdit>(d, "PathEditorEdit")->editingFinished();
            Dans<QLineEdit>(d, "EnteteEdit")->setText(QStringLiteral("Free fall"));
            Dans<QCheckBox>(d, "TableauVariabCB")->setChecked(true);
        },
        tex);
    EXPECT_EQ(filtres, QStringList{QStringLiteral("TeX file (*.tex)")});
    const QString texte = Lu();
    EXPECT_TRUE(texte.contains(QStringLiteral("free fall"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("\\begin{tikzpicture}"))) << texte.toStdString();
    // The table of values under its names and units.
    EXPECT_TRUE(texte.contains(QStringLiteral("i & $t$ & $x$\\\\\n & \\si{\\second} & \\si{\\second}\\\\\n")))
        << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("\\begin{itemize}[label=]"))) << texte.toStdString();
    EXPECT_TRUE(texte.trimmed().endsWith(QStringLiteral("\\end{document}")));
    // One page: the results get no page title; one model: no colour.
    EXPECT_FALSE(texte.contains(QStringLiteral("\\color{"))) << texte.toStdString();
    EXPECT_FALSE(modeLatex);
    // The editor is a process of its own and may write after the export has returned, hence the
    // wait for a file that is not empty.
    QTRY_VERIFY(QFileInfo(recu).size() > 0);
    QFile arguments(recu);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    // A count of 1 followed by the whole path shows that the file name came as a single argument;
    // a path cut in pieces would give a larger count and more lines.
    EXPECT_EQ(QString::fromUtf8(arguments.readAll()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{"1", tex}));

    // The skip comes after the checks on the text, so these still count on a machine without
    // pdflatex.
    if (!CompileTex())
        GTEST_SKIP() << "pdflatex is not installed";
    EXPECT_TRUE(QFile::exists(dossier.filePath(QStringLiteral("report.pdf"))));
}

// Ticks the parameter graph, its model, its table and the marker table together, then checks the
// order of the parts in the source and two of their texts in the PDF.
TEST_F(ExportLatex, TheParameterGroupAndTheMarkerTableCompile)
{
    OuvrePages(3, true);
    Active(FgrapheVariab);
    MarqueurEtTable();
    GrapheParametresAjuste();
    Exporte(
        [](TLatexDlg* d) {
            EXPECT_TRUE(Dans<QCheckBox>(d, "GrapheParamCB")->isVisibleTo(d));
            EXPECT_TRUE(Dans<QCheckBox>(d, "ModeleParamCB")->isVisibleTo(d));
            EXPECT_EQ(Dans<QCheckBox>(d, "TangenteCB")->text(), QStringLiteral("Table Crosshairs"));
            for (const char* nom : {"GrapheParamCB", "ModeleParamCB", "TableauParamCB", "TangenteCB"})
                Dans<QCheckBox>(d, nom)->setChecked(true);
        },
        tex);
    const QString texte = Lu();
    // The marker table, the parameter graph, its model and results as a list, then the table of
    // the pages with its titles.
    QStringList ordre{QStringLiteral("4.250 & 13.75 & mark A"), QStringLiteral("xlabel={$T/\\si{\\kelvin}$}"),
                      QStringLiteral("\\paragraph{Fit}\n\\begin{itemize}[label=]\n\\item k=a*T+b\n"),
                      QStringLiteral("\\item Standard uncertainty"), QStringLiteral("Page & $T$ & $k$")};
    DansLOrdre(texte, ordre);

    if (!CompileTex())
        GTEST_SKIP() << "pdflatex is not installed";
    // The dash sends the extracted text to standard output, which gives the test what a reader of
    // the PDF would see, not just what the source says.
    const QString pdfTex = Outil(QStringLiteral("pdftotext"),
                                 {dossier.filePath(QStringLiteral("report.pdf")), QStringLiteral("-")});
    EXPECT_TRUE(pdfTex.contains(QStringLiteral("mark A"))) << pdfTex.toStdString();
    EXPECT_TRUE(pdfTex.contains(QStringLiteral("k=a*T+b"))) << pdfTex.toStdString();
}

// The constants shown above the table: a text constant is written with its text, as LaTeX text.
TEST_F(ExportLatex, AShownTextConstantIsWrittenWithItsText)
{
    OuvreDocument(QStringLiteral("lieu.tw3"), [] {
        for (const char* q : {"t", "x"}) {
            auto g = std::make_unique<Tgrandeur>();
            g->init(QString::fromLatin1(q), QStringLiteral("s"), QString(), Variable);
            AjouteGrandeur(g);
        }
        auto g = std::make_unique<Tgrandeur>();
        g->init(QStringLiteral("lieu"), QString(), QString(), Constante);
        // Makes the constant a text: its content goes in TexteConst under the code AjouteGrandeur
        // returned, not among the numeric values.
        g->fonct->genreC = g_texte;
        const TcodeGrandeur lieu = AjouteGrandeur(g);
        MajListesGrandeurs();
        tabPages[1] = std::make_unique<Tpage>();
        tabPages[1]->Numero = 1;
        tabPages[1]->EcritNmes(3);
        for (int i = 0; i < 3; ++i) {
            tabPages[1]->ValeurVar[0][i] = i;
            tabPages[1]->ValeurVar[1][i] = 2 * i;
        }
        tabPages[1]->TexteConst[lieu] = QStringLiteral("lab 2 & co");
        NbrePages = 1;
        pageCourante = 1;
        return true;
    });
    ListeParamAffiches = QStringList{QStringLiteral("lieu")};
    Exporte([](TLatexDlg* d) { Dans<QCheckBox>(d, "TableauVariabCB")->setChecked(true); }, tex);
    const QString texte = Lu();
    // A bare & separates columns in LaTeX, so the one in the text must come out as \&.
    EXPECT_TRUE(texte.contains(QStringLiteral("lieu=lab 2 \\& co"))) << texte.toStdString();
}

// With a choice of pages, each page's picture reads data files of its own, which hold that
// page's points.
TEST_F(ExportLatex, EachChosenPageHasItsOwnDataFiles)
{
    OuvrePages(3);
    Active(FgrapheVariab);
    Exporte(
        [](TLatexDlg* d) {
            // click() and not setChecked, so that the clicked signal is emitted as for a user's
            // choice.
            Dans<QRadioButton>(d, "ChoixPagesRB")->click();
            Dans<QCheckBox>(d, "GrapheVariabCB")->setChecked(true);
        },
        tex);
    const QString texte = Lu();
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        // The number is filled in before "10.txt" is joined on: in one literal, "%110.txt" would
        // be read as the marker %11. Page 2 gives "report-p210.txt".
        const QString donnees = QStringLiteral("report-p%1").arg(p) + QStringLiteral("10.txt");
        EXPECT_EQ(texte.count(QStringLiteral("{") + donnees + QStringLiteral("}")), 1) << texte.toStdString();
        QFile f(dossier.filePath(donnees));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The first point tells the pages apart: at 0 the second column is 2 on page 1, 3 on page
        // 2 and 4 on page 3, so a file holding another page's points fails.
        EXPECT_TRUE(f.readAll().startsWith(QStringLiteral("0\t%1\n").arg(1 + p).toLatin1()));
    }
}

// Opens the editor chooser and then the save dialog from the same export dialog, to show that the
// filter, mode and suffix of the second do not depend on the first.
TEST_F(ExportLatex, TheEditorButtonChangesTheFilterAndTheNextSaveSetsItBack)
{
    bool vu = false;
    QuandModal<TLatexDlg>([&](TLatexDlg* d) {
        vu = true;
        QFileDialog::AcceptMode mode{};
        QString suffixe;
        // Arms a handler for the next file dialog only, so it is called again before each click.
        // It notes the dialog's settings and rejects it, which is why no report exists at the end.
        const auto lit = [&] {
            QuandModal<QFileDialog>([&](QFileDialog* f) {
                filtres = f->nameFilters();
                mode = f->acceptMode();
                suffixe = f->defaultSuffix();
                f->reject();
            });
        };
        lit();
        Dans<QToolButton>(d, "EditorDirBtn")->click();
        EXPECT_EQ(filtres, QStringList{QStringLiteral("Program (*)")});
        EXPECT_EQ(mode, QFileDialog::AcceptOpen);
        lit();
        Dans<QPushButton>(d, "SaveBtn")->click();
        EXPECT_EQ(filtres, QStringList{QStringLiteral("TeX file (*.tex)")});
        EXPECT_EQ(mode, QFileDialog::AcceptSave);
        EXPECT_EQ(suffixe, QStringLiteral("tex"));
        // Closed, the file dialog is gone: nothing goes on watching its folder.
        EXPECT_EQ(d->findChild<QFileDialog*>(), nullptr);
        d->reject();
    });
    Commande("ExporterLatexItem")->trigger();
    ASSERT_TRUE(vu);
    EXPECT_FALSE(QFile::exists(tex));
}

// Calls ExporteLatex directly with a path in a folder that was never created, then with a good
// path, using the same dialog and editor settings.
TEST_F(ExportLatex, AFileThatCannotBeWrittenIsToldAndTheEditorNotStarted)
{
    const QString marque = dossier.filePath(QStringLiteral("started"));
    const QString editeur = dossier.filePath(QStringLiteral("ed.sh"));
    {
        QFile script(editeur);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marque).toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    QuandModal<TLatexDlg>([&editeur](TLatexDlg* d) {
        Dans<QCheckBox>(d, "LanceEditorCB")->setChecked(true);
        d->LatexEditor = editeur;
        // Rejecting closes the dialog but leaves the object behind LatexDlg, which the test needs
        // for its direct calls.
        d->reject();
    });
    Commande("ExporterLatexItem")->trigger();
    ASSERT_NE(LatexDlg, nullptr);
    const QString manque = dossier.filePath(QStringLiteral("missing/report.tex"));
    LatexDlg->ExporteLatex(manque);
    // The graph's data file and the report itself cannot be written: the report's failure alone
    // is told.
    ASSERT_EQ(utilisateur->messages.size(), 1);
    EXPECT_TRUE(utilisateur->messages.back().contains(manque))
        << utilisateur->messages.join(u'|').toStdString();
    EXPECT_FALSE(QFile::exists(manque));
    // A failed export must also leave LaTeX mode and enable the dialog again, or the next export
    // would start from the wrong state.
    EXPECT_FALSE(modeLatex);
    EXPECT_TRUE(LatexDlg->isEnabled());
    // The same export to a folder that exists starts the editor.
    LatexDlg->ExporteLatex(tex);
    QTRY_VERIFY(QFile::exists(marque));
}

TEST_F(ExportLatex, TheEditorSettingsAreKeptWhenTheDialogGoes)
{
    QuandModal<TLatexDlg>([](TLatexDlg* d) {
        Dans<QCheckBox>(d, "LanceEditorCB")->setChecked(false);
        Dans<QLineEdit>(d, "PathEditorEdit")->setText(QStringLiteral("/opt/tex studio/bin/texstudio"));
        Q_EMIT Dans<QLineEdit>(d, "PathEditorEdit")->editingFinished();
        d->reject();
    });
    Commande("ExporterLatexItem")->trigger();
    ASSERT_NE(LatexDlg, nullptr);
    // The settings are read from the file only after the dialog has been destroyed, and LatexDlg
    // must be null by then so that nothing uses the old pointer.
    delete LatexDlg;
    EXPECT_EQ(LatexDlg, nullptr);
    const TfichierIni ini(fichierIni);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Latex"), QStringLiteral("Editor"), {}),
              QStringLiteral("/opt/tex studio/bin/texstudio"));
    // The default passed is true, so a false answer can only come from a value stored in the file.
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Latex"), QStringLiteral("LanceEditor"), true));
}

// A unit typed with a caret is the power it means: kept as "m²" and written to LaTeX as one
// exponent, so that the report compiles.
TEST_F(ExportLatex, AUnitTypedWithACaretIsItsPower)
{
    FValeurs->FixeLignesMemo({QStringLiteral("S=x*t_m^2")});
    Dans<QAbstractButton>(FValeurs, "MajBtn")->click();
    const TcodeGrandeur S = IndexNom(QStringLiteral("S"));
    // Stops the test before the lookup below, which would otherwise index tabGrandeurs with the
    // code for an unknown quantity.
    ASSERT_NE(S, grandeurInconnue);
    EXPECT_EQ(tabGrandeurs[S]->nomUnite(), QStringLiteral("m²"));
    Exporte([](TLatexDlg* d) { Dans<QCheckBox>(d, "TableauVariabCB")->setChecked(true); }, tex);
    const QString texte = Lu();
    EXPECT_TRUE(texte.contains(QStringLiteral("$S$"))) << texte.toStdString();
    EXPECT_FALSE(texte.contains(QStringLiteral("^^"))) << texte.toStdString();

    if (!CompileTex())
        GTEST_SKIP() << "pdflatex is not installed";
    EXPECT_TRUE(QFile::exists(dossier.filePath(QStringLiteral("report.pdf"))));
}

} // namespace
