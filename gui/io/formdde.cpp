#include "io/formdde.h"

#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "io/addpageexpdlg.h"
#include "io/affectenomdlg.h"
#include "io/selColonne.h"
#include "io/texte_export.h"
#include "io/tw3_fenetres.h"
#include "model/compile_document.h"
#include "model/compile_parseur.h"
#include "platform/instance.h"
#include "reglages/tavmain_etat.h"
#include "shell/tavmain.h"
#include "shell/tavmain_formats.h"
#include "shell/valeurs.h"
#include "ui_selColonne.h"
#include "util/erreurs.h"
#include "util/tavutil_messages.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>

#include <new>

TFormDDE* FormDDE = nullptr;

QString NomServiceProgramme()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUpper();
}

TFormDDE::TFormDDE(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("FormDDE"));
}

TFormDDE::~TFormDDE()
{
    if (sablier_)
        QApplication::restoreOverrideCursor();
    if (FormDDE == this)
        FormDDE = nullptr;
}

bool TFormDDE::ImporteDonnees()
{
    if (FTavinexoMain) {
        if (!FTavinexoMain->VerifSauve())
            return false;
    } else {
        RazDocument();
    }
    // What the windows held belongs to the document being replaced.
    if (auto* vue = dynamic_cast<TvueDocumentMemoire*>(&VueDocument()))
        vue->Vide();
    NomFichierData.clear();
    const bool lu = LitDonneesNouveau();
    donnees.clear();
    const QString erreur = erreurFichier;
    if (lu) {
        modeAcquisition = acqPressePapier;
        if (FTavinexoMain) {
            FTavinexoMain->FinOuvertureFichier(true);
            if (FTavinexoMain->isMinimized())
                FTavinexoMain->showNormal();
            FTavinexoMain->SauveEtatCourant();
        }
        modifDonnees = true;
        // A section that could not be read ended the reading: what came before it is there.
        if (!erreur.isEmpty())
            AfficheErreur(erreur, 0);
        DitCeQuiEstLaisse();
    } else if (FTavinexoMain) {
        FTavinexoMain->FinOuvertureFichier(false);
    } else if (!erreur.isEmpty()) {
        AfficheErreur(erreur, 0);
    }
    return lu;
}

void TFormDDE::AjouteDonnees()
{
    ajoutEnCours = true;
    const int resultat = LitDonneesAjout();
    if (resultat == resultatAjoutPage) {
        if (FTavinexoMain && FTavinexoMain->isMinimized())
            FTavinexoMain->showNormal();
        // The new page is seen at once on the graph.
        if (FTavinexoMain)
            FTavinexoMain->MontreGrapheVariab();
        if (!erreurFichier.isEmpty())
            AfficheErreur(erreurFichier, 0);
        DitCeQuiEstLaisse();
    } else if (resultat == resultatNouveauFichier) {
        const TmodeAcquisition mode = modeAcquisition;
        const QStringList texte = donnees;
        ajoutEnCours = false;
        donnees = texte;
        if (ImporteDonnees())
            modeAcquisition = mode;
        if (FTavinexoMain)
            FTavinexoMain->MontreGrapheVariab();
    } else if (!erreurFichier.isEmpty()) {
        // Nothing was added, and not by the user's choice: he hears why.
        AfficheErreur(erreurFichier, 0);
    }
    donnees.clear();
    ajoutEnCours = false;
}

bool TFormDDE::PrendPressePapier()
{
    const QString texte = QApplication::clipboard()->text();
    if (texte.isEmpty())
        return false;
    donnees = texte.split(u'\n');
    for (QString& ligne : donnees)
        if (ligne.endsWith(u'\r'))
            ligne.chop(1);
    // A final line break ends the last line rather than opening an empty one.
    if (!donnees.isEmpty() && donnees.back().isEmpty())
        donnees.removeLast();
    return true;
}

bool TFormDDE::ImportePressePapier()
{
    donnees.clear();
    if (!PrendPressePapier())
        return false;
    return ImporteDonnees();
}

void TFormDDE::AjoutePressePapier()
{
    if (pageCourante == 0) {
        ImportePressePapier();
        return;
    }
    donnees.clear();
    if (!PrendPressePapier())
        return;
    AjouteDonnees();
}

// The values table of the quantities window shows the rows the clipboard brought.
static void RetraceGrilleValeurs()
{
    if (!FValeurs)
        return;
    FValeurs->MajGridVariab = true;
    FValeurs->TraceGridVariab();
}

void TFormDDE::AjouteLignesPressePapier()
{
    donnees.clear();
    if (PrendPressePapier())
        AjouteLignesDonnees();
    donnees.clear();
    RetraceGrilleValeurs();
}

void TFormDDE::AjouteColonnesPressePapier()
{
    const int grandeurs = NbreGrandeurs;
    donnees.clear();
    if (PrendPressePapier())
        AjouteColonnesDonnees();
    donnees.clear();
    RetraceGrilleValeurs();
    // The quantities the expressions can name, the new columns' among them.
    if (FValeurs && NbreGrandeurs != grandeurs)
        FValeurs->RemplitListeGrandeurs();
}

bool TFormDDE::ExporteFichierTableur(const QString& NomFichier, bool csv)
{
    TexportTableur choix;
    choix.csv = csv;
    {
        TSelectColonneDlg dialogue(choix.csv, QApplication::activeWindow());
        SelectColonneDlg = &dialogue;
        const bool accepte = dialogue.exec() == QDialog::Accepted;
        SelectColonneDlg = nullptr;
        if (!accepte || dialogue.SelVariab.empty())
            return false;
        choix.variables = dialogue.SelVariab;
        choix.vraiCSV = dialogue.ui->CSVCB->isChecked();
        choix.valeursSeules = dialogue.ui->ValeursSeulesCB->isChecked();
    }
    try {
        EcritFichierTableur(NomFichier, choix);
    } catch (const EErreur& e) {
        AfficheErreur(e.message(), 0);
        return false;
    } catch (const std::bad_alloc&) {
        AfficheErreur(QStringLiteral("File write error"), 0);
        return false;
    }
    return true;
}

void TFormDDE::AffecteNoms()
{
    TAffecteNomDlg dialogue(QApplication::activeWindow());
    AffecteNomDlg = &dialogue;
    // The names wait for the user's own cursor.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    dialogue.exec();
    QApplication::restoreOverrideCursor();
    AffecteNomDlg = nullptr;
}

int TFormDDE::ChoisitAjoutPage(const QStringList& grandeurs, const QStringList& colonnes)
{
    TAddPageExpDlg dialogue(QApplication::activeWindow());
    AddPageExpDlg = &dialogue;
    dialogue.Remplit(grandeurs, colonnes);
    // The question waits for the user's own cursor.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int resultat = dialogue.exec();
    QApplication::restoreOverrideCursor();
    AddPageExpDlg = nullptr;
    return resultat == resultatAjoutPage || resultat == resultatNouveauFichier ? resultat : resultatAnnule;
}

bool TFormDDE::OuvreNouveauDocument(const QString& nom)
{
    // The frame's open asks the save question, then reads the file by its kind.
    return FTavinexoMain && FTavinexoMain->LitFichier(nom, true, false);
}

// The sections of a text change some settings of the variables graph window's first graph and
// leave the others: the document view's copy starts from the graph and goes back to it whole.
void TFormDDE::DebutLecture()
{
    if (!FgrapheVariab)
        return;
    TreglagesGrapheTexte& reglages = VueDocument().GrapheVariab();
    FgrapheVariab->CopieReglagesTexte(reglages);
    reglages.configCharge = FgrapheVariab->configCharge;
    reglages.majFichierEnCours = FgrapheVariab->majFichierEnCours;
}

// Without the window, what the sections set waits in the document view until the window
// applies the document's settings.
void TFormDDE::FinLecture()
{
    if (!FgrapheVariab)
        return;
    TreglagesGrapheTexte& reglages = VueDocument().GrapheVariab();
    FgrapheVariab->AppliqueReglagesTexte(reglages);
    FgrapheVariab->configCharge = reglages.configCharge;
    FgrapheVariab->majFichierEnCours = reglages.majFichierEnCours;
    // The graph has them: nothing is left for the window to take over again.
    reglages.configCharge = false;
}

void CableEchange(TFTavinexoMain& cadre)
{
    FormDDE = new TFormDDE(&cadre);
    cadre.services.AjoutePressePapier = [] { FormDDE->AjoutePressePapier(); };
    cadre.services.ImportePressePapier = [] { return FormDDE->ImportePressePapier(); };
    cadre.services.FocusAcquisition = [](const QString& programme) {
        programmeAcquisition = programme;
        FormDDE->FocusAcquisition();
    };
    // Text tables of any extension no other reader claims go through the hand-over text.
    EnregistreLecteur(TformatFichier::tableur, TusageLecteur::ouverture,
                      [](const QString& nom, bool) { return FormDDE->ImporteFichierTableur(nom); });
    EnregistreLecteur(TformatFichier::tableur, TusageLecteur::fusion,
                      [](const QString& nom, bool) { return FormDDE->AjouteFichierTableur(nom); });
    // Save as writes the pages as a text table, after the columns dialog.
    for (TformatEcriture format : {TformatEcriture::texte, TformatEcriture::csv})
        EnregistreEcrivain(format, [csv = format == TformatEcriture::csv](const QString& nom) {
            return FormDDE->ExporteFichierTableur(nom, csv);
        });
}
