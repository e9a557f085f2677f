#include "io/latexdlg.h"

#include "platform/dialogue_fichier.h"
#include "ui_latexdlg.h"

#include "graph/graphetav.h"
#include "graph/grillecurseur.h"
#include "graphwin/graphvar.h"
#include "io/latex.h"
#include "io/rapport.h"
#include "io/rapportdlg.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "model/compile_parseur.h"
#include "shell/valeurs.h"
#include "shell/valeurs_grille.h"
#include "util/erreurs.h"
#include "util/grilletextes.h"
#include "util/inifile.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QAbstractItemModel>
#include <QFileDialog>
#include <QHideEvent>
#include <QProcess>
#include <QShowEvent>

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

// A table of a window with the column titles its header shows (the statistics' classes) as its
// first row; a header that only numbers the columns is not a row of the table.
class TgrilleTitreeLatex : public TgrilleTextes {
public:
    explicit TgrilleTitreeLatex(const QAbstractItemModel& modele) : modele_(modele)
    {
        for (int c = 0; c < modele.columnCount() && !titree_; ++c)
            titree_ = modele.headerData(c, Qt::Horizontal, Qt::DisplayRole).typeId() == QMetaType::QString;
    }
    int NbreColonnes() const override { return modele_.columnCount(); }
    int NbreLignes() const override { return modele_.rowCount() + (titree_ ? 1 : 0); }
    QString Texte(int colonne, int ligne) const override
    {
        if (titree_ && ligne == 0)
            return modele_.headerData(colonne, Qt::Horizontal, Qt::DisplayRole).toString();
        return modele_.data(modele_.index(ligne - (titree_ ? 1 : 0), colonne), Qt::DisplayRole).toString();
    }
    int LignesTitre() const { return titree_ ? 1 : 0; }

private:
    const QAbstractItemModel& modele_;
    bool titree_ = false;
};

// The marker table as the marker dialog shows it, filled from the graph whether the dialog was
// opened or not.
class TgrilleCurseurLatex : public TgrilleTextes {
public:
    explicit TgrilleCurseurLatex(const TgrilleCurseur& grille) : grille_(grille) {}
    int NbreColonnes() const override { return grille_.ColCount(); }
    int NbreLignes() const override { return grille_.RowCount(); }
    QString Texte(int colonne, int ligne) const override { return grille_.Cells(colonne, ligne); }

private:
    const TgrilleCurseur& grille_;
};

// The rows of names and of units that head the tables of values.
constexpr int lignesTitreValeurs = 2;

} // namespace

TLatexDlg::TLatexDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TLatexDlg)
{
    ui->setupUi(this);
    cases_ = std::make_unique<TcasesRapport>(*this);
    pages_ = std::make_unique<TpagesRapport>();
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
    if (!evenement->spontaneous()) {
        pages_->Garde();
        FormActivate();
    }
    QDialog::showEvent(evenement);
}

void TLatexDlg::hideEvent(QHideEvent* evenement)
{
    if (!evenement->spontaneous())
        pages_->Rend();
    QDialog::hideEvent(evenement);
}

QString TLatexDlg::ChoisitFichier(bool editeur)
{
    // The file dialog lives only while shown: kept, it would go on watching its folder.
    QFileDialog dialogue(this, QStringLiteral("Export LaTeX"), plateforme::DossierDialogue(dossierChoisi_));
    dialogue.setObjectName(QStringLiteral("SaveDialog"));
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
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
    return plateforme::ExecuteDialogueFichier(dialogue, &dossierChoisi_).value(0);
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
    ChoisitPagesRapport(this, QStringLiteral("Choice of pages to save"));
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
    // Built before the report's texts turn to LaTeX, the windows keep the texts of the screen.
    cases_->PrepareFenetres();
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
    // The screen gets back the current page, with the texts of the screen.
    if (ChoixPages() && Coche(ui->GrapheVariabCB))
        RedessineGraphesPage();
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
        AjouteLigneLatex(LigneIntervalleSimulation(1));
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
                        AjouteLigneLatex(LigneIntervalleSimulation(p));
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
            TgardePageCourante garde;
            for (int p : PagesActives()) {
                pageCourante = p;
                RedessineGraphesPage();
                // Each page's picture reads data files of its own: named after the report
                // alone, the last page's would replace those of the others.
                GraphePage(NomFichierSuffixe(NomFichier, QStringLiteral("-p") + QString::number(p)));
            }
        } else if (modele) {
            if (!choix && !superpose)
                Resultats(pageCourante);
            else
                for (int p : PagesActives())
                    Resultats(p);
        }
    }
    if (Coche(ui->TangenteCB) && FgrapheVariab != nullptr) {
        TgrilleCurseur grille;
        FgrapheVariab->Graphes[1]->RemplitTableauEquivalence(grille, false);
        if (grille.RowCount() > 0)
            AjouteTableauLatex(TgrilleCurseurLatex(grille), lignesTitreValeurs);
    }
    // The tables of the other windows hold the texts they show; the spectrum's heads its values
    // with the names and units of its columns.
    auto tableaux = [](const TfenetreRapport& fenetre, std::size_t nombre, int lignesTitre) {
        const auto grilles = fenetre.TableauxRapport();
        for (std::size_t i = 0; i < grilles.size() && i < nombre; ++i)
            if (grilles[i] != nullptr) {
                const TgrilleTitreeLatex grille(*grilles[i]);
                AjouteTableauLatex(grille, lignesTitre + grille.LignesTitre());
            }
    };
    if (TfenetreRapport* fourier = FenetreRapport(TfenetreCadre::fourier)) {
        if (Coche(ui->GrapheFourierCB))
            fourier->VersLatex(NomFichier);
        if (Coche(ui->TableauFourierCB))
            tableaux(*fourier, 1, lignesTitreValeurs);
    }
    if (TfenetreRapport* stat = FenetreRapport(TfenetreCadre::statistique)) {
        if (Coche(ui->GrapheStatCB))
            stat->VersLatex(NomFichier);
        if (Coche(ui->TableauStatCB))
            tableaux(*stat, 2, 0);
    }
    // The table of the parameters is the quantities window's: it is written whether the parameter
    // graph window is open or not.
    if (TfenetreRapport* param = FenetreRapport(TfenetreCadre::grapheParam)) {
        if (Coche(ui->GrapheParamCB))
            param->VersLatex(NomFichier);
        if (Coche(ui->ModeleParamCB)) {
            AjouteParagrapheLatex(QStringLiteral("Fit"));
            AjouteListeLatex(param->LignesModeleRapport() + param->LignesResultatRapport(), true);
        }
    }
    if (Coche(ui->TableauParamCB) && FValeurs != nullptr) {
        FValeurs->TraceGridParam();
        AjouteTableauLatex(GrilleAffichee(*FValeurs->modeleParam), lignesTitreValeurs, TtexteLatex::latex);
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
    // Each shown constant as its formula, name = value and unit; a text constant as its text.
    for (const QString& nom : ListeParamAffiches) {
        const TcodeGrandeur index = IndexNom(nom);
        if (index == grandeurInconnue || tabGrandeurs[index] == nullptr)
            continue;
        const QString ligne = ConstanteAffichee(index, *tabPages[pageCourante]);
        if (tabGrandeurs[index]->fonct->genreC == g_texte)
            AjouteTexteLatex(ligne);
        else
            AjouteLigneLatex(ligne);
    }
    AjouteTableauLatex(GrilleAffichee(*FValeurs->modeleVariab), lignesTitreValeurs, TtexteLatex::latex);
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
    AjouteListeLatex(tabPages[p]->TexteResultatModele, true, TtexteLatex::latex);
    AjouteTexteLatex(QString());
}
