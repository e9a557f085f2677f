#include "io/latexdlg.h"

#include "ui_latexdlg.h"

#include "graph/graphetav.h"
#include "graphwin/curseurmodele.h"
#include "graphwin/graphvar.h"
#include "io/latex.h"
#include "io/rapport.h"
#include "io/rapportdlg.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "model/compile_parseur.h"
#include "platform/impression.h"
#include "shell/valeurs.h"
#include "shell/valeurs_grille.h"
#include "util/erreurs.h"
#include "util/inifile.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QFileDialog>
#include <QHideEvent>
#include <QProcess>
#include <QShowEvent>
#include <QTableWidget>

TLatexDlg* LatexDlg = nullptr;

namespace {

const QString sectionLatex = QStringLiteral("Latex");
const QString filtreTex = QStringLiteral("TeX file (*.tex)");
const QString filtreEditeur = QStringLiteral("Program (*)");
constexpr int aideLatex = 81;

bool SimulationLatexPagesLiees()
{
    return modeAcquisition == acqSimulation && FValeurs != nullptr && !FValeurs->PagesIndependantesCochees();
}

QString MessageDe(const std::exception& erreur)
{
    const auto* tav = dynamic_cast<const EErreur*>(&erreur);
    return tav != nullptr ? tav->message() : QString::fromLocal8Bit(erreur.what());
}

void AjouteItems(const QStringList& lignes)
{
    AjouteLigneLatex(QStringLiteral("\\begin{itemize}[label=]"));
    for (const QString& ligne : lignes)
        AjouteItemLatex(ligne);
    AjouteLigneLatex(QStringLiteral("\\end{itemize}"));
}

} // namespace

TLatexDlg::TLatexDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TLatexDlg)
{
    ui->setupUi(this);
    cases_ = std::make_unique<TcasesRapport>(*this);
    // The content boxes start as the form has them; they are not kept in the settings.
    for (QCheckBox* cb : {cases_->GrandeursCB, cases_->GrapheVariabCB, cases_->ModeleVariabCB,
                          cases_->TableauParamCB, cases_->GrapheFourierCB, cases_->GrapheStatCB})
        cb->setChecked(true);
    connect(ui->SaveBtn, &QPushButton::clicked, this, &TLatexDlg::SaveBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, &TLatexDlg::HelpBtnClick);
    connect(ui->PagesBtn, &QPushButton::clicked, this, &TLatexDlg::PagesBtnClick);
    connect(ui->EditorDirBtn, &QToolButton::clicked, this, &TLatexDlg::EditorDirBtnClick);
    connect(ui->PathEditorEdit, &QLineEdit::editingFinished, this, &TLatexDlg::PathEditorEditExit);
    connect(ui->PageCouranteRB, &QRadioButton::toggled, this, &TLatexDlg::GraphePageRGClick);
    FormCreate();
}

TLatexDlg::~TLatexDlg()
{
    FormDestroy();
    if (LatexDlg == this)
        LatexDlg = nullptr;
    delete ui;
}

void TLatexDlg::FormCreate()
{
    const TfichierIni ini(fichierIni);
    // No editor is known on this system until the user names one.
    LatexEditor = ini.ReadString(sectionLatex, QStringLiteral("Editor"), QString());
    ui->PathEditorEdit->setText(LatexEditor);
    ui->LanceEditorCB->setChecked(ini.ReadBool(sectionLatex, QStringLiteral("LanceEditor"), false));
}

void TLatexDlg::FormDestroy()
{
    TfichierIni ini(fichierIni);
    ini.WriteString(sectionLatex, QStringLiteral("Editor"), LatexEditor);
    ini.WriteBool(sectionLatex, QStringLiteral("LanceEditor"), ui->LanceEditorCB->isChecked());
    if (!fichierIni.isEmpty())
        (void)ini.UpdateFile();
}

void TLatexDlg::FormActivate()
{
    const bool modele = FgrapheVariab != nullptr && (FgrapheVariab->PanelModeleOuvert() ||
                                                     FgrapheVariab->etatModele.contient(ModeleDefini));
    cases_->MajVisibilite(modele, QStringLiteral("Table ") + NomLigneRappel(ligneRappelCourante), false);
    ui->GraphePageRG->setItemIndex(0);
    ui->PanelPages->setVisible(NbrePages > 1 &&
                               !(FgrapheVariab != nullptr && FgrapheVariab->Graphes[1]->superposePage));
    ui->PagesBtn->setVisible(false);
}

void TLatexDlg::showEvent(QShowEvent* evenement)
{
    if (!evenement->spontaneous())
        FormActivate();
    QDialog::showEvent(evenement);
}

QString TLatexDlg::ChoisitFichier(bool editeur)
{
    // The file dialog lives only while shown: kept, it would go on watching its folder.
    QFileDialog dialogue(this, QStringLiteral("Export LaTeX"));
    dialogue.setObjectName(QStringLiteral("SaveDialog"));
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    if (!dossierChoisi_.isEmpty())
        dialogue.setDirectory(dossierChoisi_);
    if (editeur) {
        // The editor is a program that exists: it is opened, not written.
        dialogue.setAcceptMode(QFileDialog::AcceptOpen);
        dialogue.setFileMode(QFileDialog::ExistingFile);
        dialogue.setNameFilters({filtreEditeur});
    } else {
        dialogue.setAcceptMode(QFileDialog::AcceptSave);
        dialogue.setFileMode(QFileDialog::AnyFile);
        dialogue.setDefaultSuffix(QStringLiteral("tex"));
        dialogue.setNameFilters({filtreTex});
    }
    const bool choisi = dialogue.exec() == QDialog::Accepted && !dialogue.selectedFiles().isEmpty();
    dossierChoisi_ = dialogue.directory().absolutePath();
    return choisi ? dialogue.selectedFiles().constFirst() : QString();
}

void TLatexDlg::SaveBtnClick()
{
    const QString fichier = ChoisitFichier(false);
    if (fichier.isEmpty())
        return;
    ExporteLatex(fichier);
    accept();
}

void TLatexDlg::EditorDirBtnClick()
{
    const QString fichier = ChoisitFichier(true);
    if (fichier.isEmpty())
        return;
    LatexEditor = fichier;
    ui->PathEditorEdit->setText(LatexEditor);
}

void TLatexDlg::PathEditorEditExit()
{
    LatexEditor = ui->PathEditorEdit->text();
}

void TLatexDlg::PagesBtnClick()
{
    ChoisitPagesRapport(this, QStringLiteral("Choice of pages to save"), false);
}

void TLatexDlg::GraphePageRGClick()
{
    ui->PagesBtn->setVisible(ui->GraphePageRG->itemIndex() == 1);
}

void TLatexDlg::HelpBtnClick()
{
    AfficheAide(aideLatex);
}

bool TLatexDlg::ChoixPages() const
{
    return ui->PanelPages->isVisibleTo(const_cast<TLatexDlg*>(this)) && ui->GraphePageRG->itemIndex() == 1;
}

void TLatexDlg::ExporteLatex(const QString& NomFichier)
{
    setEnabled(false);
    modeLatex = true;
    DebutDocumentLatex(ui->EnteteEdit->text());
    // What was composed until a failure is still written; when the report itself cannot be
    // written either (a missing folder fails both), that one failure is told alone.
    QString echecComposition;
    try {
        Compose(NomFichier);
    } catch (const std::exception& erreur) {
        echecComposition = MessageDe(erreur);
    }
    if (FValeurs != nullptr)
        FValeurs->MajGridVariab = true;
    bool ecrit = false;
    try {
        EcritFichierLatex(NomFichier);
        ecrit = true;
    } catch (const std::exception& erreur) {
        AfficheMessage(MessageDe(erreur));
    }
    if (ecrit && !echecComposition.isEmpty())
        AfficheMessage(echecComposition);
    // The editor gets the file as one argument, whatever blanks its path holds.
    if (ecrit && ui->LanceEditorCB->isChecked() && !LatexEditor.isEmpty())
        QProcess::startDetached(LatexEditor, {NomFichier});
    setEnabled(true);
    modeLatex = false;
    if (FValeurs != nullptr) {
        FValeurs->MajGridVariab = true;
        FValeurs->TraceGrid();
    }
}

void TLatexDlg::Compose(const QString& NomFichier)
{
    if (ui->GrandeursCB->isChecked() && FValeurs != nullptr)
        AjouteExpressionsLatex(FValeurs->LignesMemo());
    if (SimulationLatexPagesLiees()) {
        AjouteTexteLatex(LigneIntervalleSimulation(1));
        AjouteTexteLatex(QString());
    }
    const bool choix = ChoixPages();
    if (Coche(ui->TableauVariabCB)) {
        if (!choix) {
            TableauPage();
        } else {
            {
                TgardePageCourante garde;
                for (int p : PagesActives()) {
                    pageCourante = p;
                    if (modeAcquisition == acqSimulation && !SimulationLatexPagesLiees()) {
                        AjouteTexteLatex(LigneIntervalleSimulation(p));
                        AjouteTexteLatex(QString());
                    }
                    TableauPage();
                }
            }
            if (FValeurs != nullptr)
                FValeurs->MajGridVariab = true;
        }
    }
    const bool modele = Coche(ui->ModeleVariabCB);
    if (modele) {
        AjouteParagrapheLatex(QStringLiteral("Fit"));
        AjouteModelesLatex(texteModelisation);
    }
    if (FgrapheVariab != nullptr) {
        const bool superpose = FgrapheVariab->Graphes[1]->superposePage;
        if (Coche(ui->GrapheVariabCB) && !choix) {
            if (superpose && modele)
                for (int p : PagesActives())
                    Resultats(p);
            GraphePage(NomFichier);
        } else if (Coche(ui->GrapheVariabCB)) {
            {
                TgardePageCourante garde;
                for (int p : PagesActives()) {
                    pageCourante = p;
                    RedessineGraphesPage();
                    GraphePage(NomFichier);
                }
            }
            RedessineGraphesPage();
        } else if (modele) {
            if (!choix && !superpose)
                Resultats(pageCourante);
            else
                for (int p : PagesActives())
                    Resultats(p);
        }
    }
    if (Coche(ui->TangenteCB) && CurseurModeleDlg != nullptr) {
        CurseurModeleDlg->Remplit();
        AjouteTableauLatex(
            TgrilleModele(*CurseurModeleDlg->findChild<QTableWidget*>(QStringLiteral("Tableau"))->model()));
    }
    auto tableaux = [](const TfenetreRapport& fenetre, std::size_t nombre) {
        const auto grilles = fenetre.TableauxRapport();
        for (std::size_t i = 0; i < grilles.size() && i < nombre; ++i)
            if (grilles[i] != nullptr)
                AjouteTableauLatex(TgrilleModele(*grilles[i]));
    };
    if (TfenetreRapport* fourier = FenetreRapport(TfenetreCadre::fourier)) {
        if (Coche(ui->GrapheFourierCB))
            fourier->VersLatex(NomFichier);
        if (Coche(ui->TableauFourierCB))
            tableaux(*fourier, 1);
    }
    if (TfenetreRapport* stat = FenetreRapport(TfenetreCadre::statistique)) {
        if (Coche(ui->GrapheStatCB))
            stat->VersLatex(NomFichier);
        if (Coche(ui->TableauStatCB))
            tableaux(*stat, 2);
    }
    TfenetreRapport* param = FenetreRapport(TfenetreCadre::grapheParam);
    if (param != nullptr && ui->GrapheParamCB->isVisibleTo(this) &&
        (ui->GrapheParamCB->isChecked() || ui->ModeleParamCB->isChecked() ||
         ui->TableauParamCB->isChecked())) {
        if (ui->GrapheParamCB->isChecked())
            param->VersLatex(NomFichier);
        if (Coche(ui->ModeleParamCB)) {
            AjouteParagrapheLatex(QStringLiteral("Fit"));
            AjouteItems(param->LignesModeleRapport() + param->LignesResultatRapport());
        }
        if (ui->TableauParamCB->isChecked() && FValeurs != nullptr) {
            FValeurs->TraceGridParam();
            AjouteTableauLatex(GrilleAffichee(*FValeurs->modeleParam));
        }
    }
    FinDocumentLatex();
}

void TLatexDlg::TableauPage()
{
    if (FValeurs == nullptr || pageCourante < 1 || pageCourante > NbrePages || !tabPages[pageCourante])
        return;
    FValeurs->MajGridVariab = true;
    FValeurs->TraceGridVariab();
    AjouteParagrapheLatex(tabPages[pageCourante]->TitrePage());
    if (!ListeParamAffiches.isEmpty())
        for (const QString& nom : ListeParamAffiches) {
            const TcodeGrandeur index = IndexNom(nom);
            if (index != grandeurInconnue && tabGrandeurs[index] != nullptr)
                AjouteTexteLatex(
                    tabGrandeurs[index]->formatNomEtUnite(tabPages[pageCourante]->ValeurConst[index], false));
        }
    AjouteTableauLatex(GrilleAffichee(*FValeurs->modeleVariab));
}

void TLatexDlg::GraphePage(const QString& NomFichier)
{
    FgrapheVariab->VersLatex(NomFichier);
    if (!FgrapheVariab->Graphes[1]->superposePage && Coche(ui->ModeleVariabCB))
        Resultats(pageCourante);
}

void TLatexDlg::Resultats(int p)
{
    if (p < 1 || p > NbrePages || !tabPages[p])
        return;
    if (NbrePages > 1)
        AjouteParagrapheLatex(tabPages[p]->TitrePage());
    else
        AjouteTexteLatex(QString());
    FgrapheVariab->MajResultatLatex(static_cast<TCodePage>(p));
    AjouteItems(tabPages[p]->TexteResultatModele);
    AjouteTexteLatex(QString());
}
