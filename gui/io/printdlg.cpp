/*
 * Prints a report of the open document from the choices ticked in a modal dialog, and connects
 * that dialog and the LaTeX one to the frame's commands. Showing the dialog saves the pages'
 * active flags and refreshes its boxes. A click on Print prepares the ticked windows, then
 * ImprimeRapport opens the job and hands one vertical position, y, from section to section until
 * FinImpression. Its page loops move the global pageCourante, which the table and graph helpers
 * read, under a guard. Hiding the dialog writes the choices to the settings and gives the active
 * flags back.
 */
#include "io/printdlg.h"

#include "ui_printdlg.h"

#include "graph/graphetav.h"
#include "graphwin/curseurmodele.h"
#include "graphwin/graphvar.h"
#include "io/latexdlg.h"
#include "io/rapport.h"
#include "io/rapportdlg.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "model/compile_parseur.h"
#include "platform/impression.h"
#include "reglages/options_reglages.h"
#include "shell/valeurs.h"
#include "shell/valeurs_grille.h"
#include "util/erreurs.h"
#include "util/inifile.h"
#include "util/tavutil_messages.h"

#include <QApplication>
#include <QDate>
#include <QHideEvent>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QShowEvent>
#include <QTableWidget>

// Set on first use by the lambda in CableRapports and cleared by the destructor, so that a dialog
// deleted with its parent frame leaves no dangling pointer behind.
TPrintDlg* PrintDlg = nullptr;

namespace {

const QString sectionImpression = QStringLiteral("Impression");
constexpr int aideImpression = 39;

// The fourteen content choices kept in the settings: box, key, default.
struct TcleImpression {
    // A pointer to member, because the table exists before any dialog does; ui->*c.cb then reaches
    // the box of a given dialog.
    QCheckBox* Ui::TPrintDlg::*cb;
    const char* cle;
    bool defaut;
};
// The keys are names in the settings file: renaming one loses the user's saved choice and brings
// back the default given here. The grid box and the number of copies are not in the list;
// FormActivate sets them at each showing.
const TcleImpression clesImpression[] = {
    {&Ui::TPrintDlg::GrandeursCB, "grandeurs", true},
    {&Ui::TPrintDlg::TableauVariabCB, "tabVar", false},
    {&Ui::TPrintDlg::GrapheVariabCB, "grVar", true},
    {&Ui::TPrintDlg::ModeleVariabCB, "modVar", true},
    {&Ui::TPrintDlg::TangenteCB, "Tangente", true},
    {&Ui::TPrintDlg::TableauParamCB, "tabPar", false},
    {&Ui::TPrintDlg::GrapheParamCB, "grPar", false},
    {&Ui::TPrintDlg::ModeleParamCB, "modPar", false},
    {&Ui::TPrintDlg::TableauFourierCB, "tabFFT", false},
    {&Ui::TPrintDlg::GrapheFourierCB, "grFFT", true},
    {&Ui::TPrintDlg::TableauStatCB, "tabStat", false},
    {&Ui::TPrintDlg::GrapheStatCB, "grStat", true},
    {&Ui::TPrintDlg::DateCB, "date", true},
    {&Ui::TPrintDlg::NomFichierCB, "nomFile", false},
};

// Pages are numbered from 1. With three pages, 0 and 4 both give null instead of an access to a
// slot that holds no page.
Tpage* Page(int p)
{
    return p >= 1 && p <= NbrePages ? tabPages[p].get() : nullptr;
}

// True when one interval stands for all the simulated pages: the report then states that of page 1
// once, at its head. Otherwise a simulation states each page's own interval in the table loop.
bool SimulationPagesLiees()
{
    return modeAcquisition == acqSimulation && FValeurs != nullptr && !FValeurs->PagesIndependantesCochees();
}

void ImprimeLignes(const QStringList& lignes, int& y)
{
    for (const QString& ligne : lignes)
        ImprimeLigne(ligne, y);
}

} // namespace

TPrintDlg::TPrintDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TPrintDlg)
{
    ui->setupUi(this);
    // The boxes are looked up by object name, so setupUi must have made them before this.
    cases_ = std::make_unique<TcasesRapport>(*this);
    pages_ = std::make_unique<TpagesRapport>();
    connect(ui->PrintBtn, &QPushButton::clicked, this, &TPrintDlg::PrintBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, &TPrintDlg::HelpBtnClick);
    connect(ui->PagesBtn, &QPushButton::clicked, this, &TPrintDlg::PagesBtnClick);
    connect(ui->PrinterBtn, &QPushButton::clicked, this, &TPrintDlg::PrinterBtnClick);
    // toggled is emitted when the button goes on and when it goes off, so this one connection
    // follows the choice both ways.
    connect(ui->PageCouranteRB, &QRadioButton::toggled, this, &TPrintDlg::GraphePageRGClick);
    // activated comes from the user's choice alone; refilling the list in FormActivate does not
    // reach PrintCBChange.
    connect(ui->PrintCB, &QComboBox::activated, this, &TPrintDlg::PrintCBChange);
    FormCreate();
}

TPrintDlg::~TPrintDlg()
{
    if (PrintDlg == this)
        PrintDlg = nullptr;
    delete ui;
}

void TPrintDlg::FormCreate()
{
    const TfichierIni ini(fichierIni);
    for (const TcleImpression& c : clesImpression)
        (ui->*c.cb)->setChecked(ini.ReadBool(sectionImpression, QString::fromLatin1(c.cle), c.defaut));
    ui->EnteteEdit->setText(nomUtilisateur);
}

void TPrintDlg::FormActivate()
{
    // The fit box applies only when the variables graph window exists and its model is defined.
    const bool modele = FgrapheVariab != nullptr && FgrapheVariab->etatModele.contient(ModeleDefini);
    cases_->MajVisibilite(modele, NomLigneRappel(ligneRappelCourante), true);

    const QStringList imprimantes = QPrinterInfo::availablePrinterNames();
    ui->PrintCB->clear();
    ui->PrintCB->addItems(imprimantes);
    // indexOf gives -1 when the current printer is not in the list. The combo box then shows no
    // selection, and PrintCBChange ignores that index.
    ui->PrintCB->setCurrentIndex(static_cast<int>(imprimantes.indexOf(Imprimante().printerName())));
    ui->PrinterGB->setVisible(true);
    ui->PrintCB->setVisible(imprimantes.size() > 1);

    ui->GridPrintCB->setChecked(grilleImpression);
    // nbreCopies is the highest number allowed. With 5 the user may ask for 1 to 5 copies; with 1
    // or less the maximum stays at 1 and the box is hidden.
    ui->CopiesSE->setMaximum(std::max(1, nbreCopies));
    ui->CopiesSE->setValue(1);
    ui->CopiesSE->setVisible(nbreCopies > 1);
    ui->CopiesLabel->setVisible(nbreCopies > 1);

    ui->GraphePageRG->setItemIndex(0);
    ui->PanelPages->setVisible(NbrePages > 1);
    // Called directly, because selecting an item that is already selected emits no signal. It must
    // follow the line that shows or hides PanelPages, since ChoixPages reads that state.
    GraphePageRGClick();
    ui->EnteteEdit->setText(nomUtilisateur);
}

void TPrintDlg::FormDeactivate()
{
    // The settings file may be missing or read-only: the choices then last for the run only.
    TfichierIni ini(fichierIni);
    for (const TcleImpression& c : clesImpression)
        ini.WriteBool(sectionImpression, QString::fromLatin1(c.cle), (ui->*c.cb)->isChecked());
    if (!fichierIni.isEmpty())
        (void)ini.UpdateFile();
}

void TPrintDlg::showEvent(QShowEvent* evenement)
{
    // Spontaneous events come from the window system, as when a minimised window is restored.
    // Taking one for an opening would replace the saved page flags with those chosen for the
    // report and reset the dialog's controls.
    if (!evenement->spontaneous()) {
        pages_->Garde();
        FormActivate();
    }
    QDialog::showEvent(evenement);
}

void TPrintDlg::hideEvent(QHideEvent* evenement)
{
    // Accepting and cancelling both hide the dialog, so the document's active pages come back
    // whether or not a report was printed.
    if (!evenement->spontaneous()) {
        FormDeactivate();
        pages_->Rend();
    }
    QDialog::hideEvent(evenement);
}

void TPrintDlg::changeEvent(QEvent* evenement)
{
    // The choices are also saved when another window becomes active, for instance the page
    // selection dialog, and not only at closing.
    if (evenement->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        FormDeactivate();
    QDialog::changeEvent(evenement);
}

void TPrintDlg::PagesBtnClick()
{
    ChoisitPagesRapport(this, QStringLiteral("Choice of pages to print"));
}

void TPrintDlg::GraphePageRGClick()
{
    ui->PagesBtn->setVisible(ChoixPages());
}

void TPrintDlg::PrintCBChange()
{
    if (ui->PrintCB->currentIndex() >= 0)
        Imprimante().setPrinterName(ui->PrintCB->currentText());
}

void TPrintDlg::PrinterBtnClick()
{
    PrinterSetupDialog();
}

// Also called for the frame's printer command, when this dialog may never have been shown; it then
// serves only as parent. The settings apply to the shared printer object, so they hold for later
// reports.
void TPrintDlg::PrinterSetupDialog()
{
    QPageSetupDialog reglage(&Imprimante(), this);
    reglage.setObjectName(QStringLiteral("PrinterSetupDialog"));
    reglage.exec();
}

void TPrintDlg::HelpBtnClick()
{
    AfficheAide(aideImpression);
}

bool TPrintDlg::ChoixPages() const
{
    // isVisibleTo asks whether the panel would show along with the dialog, so the answer does not
    // depend on the dialog being on screen. With a single page the panel is hidden, and the result
    // is false whatever item is selected.
    return ui->PanelPages->isVisibleTo(const_cast<TPrintDlg*>(this)) && ui->GraphePageRG->itemIndex() == 1;
}

void TPrintDlg::PrintBtnClick()
{
    // Without a printer the user names a PDF file; without one either, nothing is printed.
    if (!ImprimantePrete(this))
        return;
    Imprimante().setCopyCount(ui->CopiesSE->value());
    grilleImpression = ui->GridPrintCB->isChecked();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Keeps the dialog from starting a second report should events be handled while this one is
    // drawn. The override cursor and this state are both undone after the catch, on success and on
    // error.
    setEnabled(false);
    // The windows restored with the document but never shown are built as for the LaTeX report.
    cases_->PrepareFenetres();
    try {
        ImprimeRapport();
    } catch (const std::exception& erreur) {
        // A painter still present means that the error came in the middle of the job, which is
        // aborted before FinImpression closes it. When the error came earlier, only the message
        // remains to be shown.
        if (PeintreImpression() != nullptr) {
            Imprimante().abort();
            FinImpression();
        }
        const auto* tav = dynamic_cast<const EErreur*>(&erreur);
        AfficheMessage(tav != nullptr ? tav->message() : QString::fromLocal8Bit(erreur.what()));
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    // The printer object is shared, so the number of copies must not carry over to the next print.
    Imprimante().setCopyCount(1);
    if (FValeurs != nullptr)
        FValeurs->MajGridVariab = true;
    accept();
}

void TPrintDlg::ImprimeRapport()
{
    int y = 0;
    OuvreImpression(OrientationImprimante(), QStringLiteral("Tavinexo ") + NomFichierData, y);
    InitPageImpression(y);

    // Kept in the global, so that FormActivate offers the same header next time.
    nomUtilisateur = ui->EnteteEdit->text();
    const QString entete = LigneEntete(nomUtilisateur, ui->DateCB->isChecked(), QDate::currentDate());
    if (!entete.isEmpty())
        ImprimeLigne(entete, y);
    if (ui->NomFichierCB->isChecked())
        ImprimeLigne(NomFichierData, y);
    if (ui->GrandeursCB->isChecked() && FValeurs != nullptr)
        ImprimeLignes(FValeurs->LignesMemo(), y);
    if (SimulationPagesLiees())
        ImprimeLigne(LigneIntervalleSimulation(1), y);

    // False: the report covers pageCourante alone. True: it covers the active pages. Tables,
    // graphs and results all follow this one value.
    const bool choix = ChoixPages();
    if (ui->TableauVariabCB->isChecked()) {
        if (!choix) {
            ImprimeTableauPage(y);
        } else {
            {
                // The inner block ends the guard first: pageCourante is the user's page again when
                // the grid, last filled for another page, is marked for refilling.
                TgardePageCourante garde;
                for (int p : PagesActives()) {
                    pageCourante = p;
                    if (modeAcquisition == acqSimulation && !SimulationPagesLiees())
                        ImprimeLigne(LigneIntervalleSimulation(p), y);
                    if (!tabPages[p]->CommentaireP.isEmpty())
                        ImprimeLigne(tabPages[p]->CommentaireP, y);
                    ImprimeTableauPage(y);
                }
            }
            if (FValeurs != nullptr)
                FValeurs->MajGridVariab = true;
        }
    }
    const bool modele = Coche(ui->ModeleVariabCB);
    if (modele) {
        ImprimeLigne(QStringLiteral("Fit"), y);
        ImprimeLignes(texteModelisation, y);
    }

    if (FgrapheVariab != nullptr) {
        // With pages 1 and 3 chosen and the fit ticked, superposed pages give results 1, results
        // 3, then one graph; separate pages give graph 1, results 1, graph 3, results 3. Without
        // the graph box, the results are still printed alone.
        const bool superpose = FgrapheVariab->Graphes[1]->superposePage;
        if (ui->GrapheVariabCB->isChecked() && !choix) {
            ImprimeGraphePage(y);
        } else if (ui->GrapheVariabCB->isChecked() && superpose) {
            // The superposed graph is drawn again from the pages chosen for the report.
            MarqueGraphesPages();
            if (modele)
                for (int p : PagesActives())
                    ImprimeResultats(p, y);
            ImprimeGraphePage(y);
        } else if (ui->GrapheVariabCB->isChecked()) {
            {
                TgardePageCourante garde;
                for (int p : PagesActives()) {
                    pageCourante = p;
                    // Rebuilt at once: a graph merely marked would wait for its next paint and
                    // could be printed with the previous page's data.
                    RedessineGraphesPage();
                    if (!tabPages[p]->CommentaireP.isEmpty())
                        ImprimeLigne(tabPages[p]->TitrePage(), y);
                    ImprimeGraphePage(y);
                }
            }
            // The guard has given the user's page back, so this puts its graphs on screen again in
            // place of the last printed page's.
            RedessineGraphesPage();
        } else if (modele) {
            if (!choix)
                ImprimeResultats(pageCourante, y);
            else
                for (int p : PagesActives())
                    ImprimeResultats(p, y);
        }
    }

    if (Coche(ui->TangenteCB) && CurseurModeleDlg != nullptr) {
        // Filled again just before printing, so that the table does not depend on when its window
        // was last filled.
        CurseurModeleDlg->Remplit();
        ImprimeGrille(*CurseurModeleDlg->findChild<QTableWidget*>(QStringLiteral("Tableau"))->model(), y);
    }
    ImprimeAutresFenetres(y);
    FinImpression();
}

// Prints the table of pageCourante, which a loop must therefore set before each call. Without the
// quantities window or the page, nothing is printed.
void TPrintDlg::ImprimeTableauPage(int& y)
{
    if (FValeurs == nullptr || Page(pageCourante) == nullptr)
        return;
    FValeurs->MajGridVariab = true;
    FValeurs->TraceGridVariab();
    ImprimeLigne(tabPages[pageCourante]->TitrePage(), y);
    if (!ListeParamAffiches.isEmpty())
        ImprimeLigne(LigneParametresAffiches(), y);
    ImprimeGrille(GrilleAffichee(*FValeurs->modeleVariab), y);
}

void TPrintDlg::ImprimeGraphePage(int& y)
{
    FgrapheVariab->ImprimerGraphe(y);
    // A superposed graph stands for several pages; for a choice of pages, ImprimeRapport has
    // already printed their results.
    if (!FgrapheVariab->Graphes[1]->superposePage && Coche(ui->ModeleVariabCB))
        ImprimeResultats(pageCourante, y);
}

// Takes the page as an argument and leaves pageCourante alone, so loops that print results only
// need no guard.
void TPrintDlg::ImprimeResultats(int p, int& y)
{
    const Tpage* page = Page(p);
    if (page == nullptr)
        return;
    InitPageImpression(y);
    ImprimeLigne(page->TitrePage(), y);
    ImprimeLignes(page->TexteResultatModele, y);
}

void TPrintDlg::ImprimeAutresFenetres(int& y)
{
    // Prints at most nombre grids starting at premiere and skips null ones. Asked for 0 and 2, a
    // window with a single table prints that one.
    auto grilles = [&y](const TfenetreRapport& fenetre, std::size_t premiere, std::size_t nombre) {
        const auto tableaux = fenetre.TableauxRapport();
        for (std::size_t i = premiere; i < tableaux.size() && i < premiere + nombre; ++i)
            if (tableaux[i] != nullptr)
                ImprimeGrille(*tableaux[i], y);
    };
    if (TfenetreRapport* fourier = FenetreRapport(TfenetreCadre::fourier);
        fourier && Coche(ui->GrapheFourierCB))
        fourier->ImprimerGraphe(y);
    if (TfenetreRapport* fourier = FenetreRapport(TfenetreCadre::fourier);
        fourier && Coche(ui->TableauFourierCB))
        grilles(*fourier, 0, 1);
    if (TfenetreRapport* stat = FenetreRapport(TfenetreCadre::statistique); stat && Coche(ui->GrapheStatCB))
        stat->ImprimerGraphe(y);
    if (TfenetreRapport* stat = FenetreRapport(TfenetreCadre::statistique); stat && Coche(ui->TableauStatCB))
        grilles(*stat, 0, 2);
    // All that follows belongs to the parameter group, so the Fourier and statistics parts must
    // stay above this return.
    if (!ui->ParamGB->isVisibleTo(this))
        return;
    TfenetreRapport* param = FenetreRapport(TfenetreCadre::grapheParam);
    if (param != nullptr && Coche(ui->GrapheParamCB))
        param->ImprimerGraphe(y);
    if (param != nullptr && Coche(ui->ModeleParamCB)) {
        const QStringList modele = param->LignesModeleRapport();
        const QStringList resultat = param->LignesResultatRapport();
        // Asks for room for the whole block, heading included: 4 model lines and 3 result lines
        // make 8.
        ReserveLignesImpression(static_cast<int>(modele.size() + resultat.size()) + 1, y);
        ImprimeLigne(QStringLiteral("Fit"), y);
        ImprimeLignes(modele, y);
        ImprimeLignes(resultat, y);
    }
    if (Coche(ui->TableauParamCB) && FValeurs != nullptr) {
        FValeurs->TraceGridParam();
        const TgrilleAffichee param = GrilleAffichee(*FValeurs->modeleParam);
        ReserveLignesImpression(param.NbreLignes(), y);
        ImprimeGrille(param, y);
        // The second grid is printed only when the quantities window shows it. GrilleGrandeurs
        // dereferences FValeurs, which the enclosing test has checked.
        if (GrilleGrandeurs("GridParamGlb")->isVisibleTo(FValeurs)) {
            const TgrilleAffichee glb = GrilleAffichee(*FValeurs->modeleParamGlb);
            ReserveLignesImpression(glb.NbreLignes(), y);
            ImprimeGrille(glb, y);
        }
    }
}

void CableRapports(TFTavinexoMain& cadre)
{
    // Makes the dialog at the first call and returns the same one afterwards. The lambdas outlive
    // this function, so they hold the frame's address by value.
    auto dialogue = [c = &cadre] {
        if (PrintDlg == nullptr)
            PrintDlg = new TPrintDlg(c);
        return PrintDlg;
    };
    // A report draws the pages, which places a row typed out of order: what waits to be applied
    // goes first, as Save does, so that the report and the file show the same document.
    cadre.services.Imprime = [dialogue, c = &cadre] {
        c->AppliqueSaisiesEnAttente();
        dialogue()->exec();
    };
    cadre.services.ReglageImprimante = [dialogue] { dialogue()->PrinterSetupDialog(); };
    cadre.services.ExporteLatex = [c = &cadre] {
        c->AppliqueSaisiesEnAttente();
        if (LatexDlg == nullptr)
            LatexDlg = new TLatexDlg(c);
        LatexDlg->exec();
    };
    // Comes last, so that the menu is refreshed with the three services in place.
    cadre.UpdateMenuItems();
}
