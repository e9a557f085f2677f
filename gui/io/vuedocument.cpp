/*
 * Routes what the document reads and writes to the program's windows when they exist, and to the
 * base class's own copy when they do not. The setters write the base copy first and then the
 * window, so the getters, which prefer the window, still have a value to fall back on. Merge
 * questions and the wait cursor go straight to the user, with nothing stored.
 */
#include "io/vuedocument.h"

#include "analysis/graphpar.h"
#include "graphwin/graphvar.h"
#include "io/fusiondlg.h"
#include "model/notification.h"
#include "shell/indicateurU.h"
#include "shell/valeurs.h"
#include "ui_fusiondlg.h"

#include <QApplication>
#include <QComboBox>
#include <QTextEdit>

// Qt stacks override cursors, so each call with true needs its own call with false.
void TvueDocumentProgramme::Attente(bool active)
{
    if (active)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Compares addresses, not contents: an equal copy of an indicator is not found and gives -1. The
// position counts from 0 and is what Indicateur() takes back.
int TvueDocumentProgramme::PositionIndicateur(const Tindicateur* indicateur) const
{
    if (!indicateurDlg)
        return -1;
    const TlisteIndicateurs& liste = indicateurDlg->indicateurs;
    for (std::size_t i = 0; i < liste.size(); ++i)
        if (liste[i].get() == indicateur)
            return static_cast<int>(i);
    return -1;
}

Tindicateur* TvueDocumentProgramme::Indicateur(int position) const
{
    if (!indicateurDlg || position < 0 || position >= static_cast<int>(indicateurDlg->indicateurs.size()))
        return nullptr;
    // The list keeps ownership; the caller only borrows the pointer.
    return indicateurDlg->indicateurs[static_cast<std::size_t>(position)].get();
}

TreponseFusion TvueDocumentProgramme::DemandeFusion(const QString& nom, QString& remplacant)
{
    // The dialog is kept from one question to the next, so the name has to be set again before
    // each exec().
    if (!FusionDlg)
        FusionDlg = new TFusionDlg(QApplication::activeWindow());
    FusionDlg->nom = nom;
    // The question waits for the user's own cursor.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int resultat = FusionDlg->exec();
    QApplication::restoreOverrideCursor();
    switch (resultat) {
    case TFusionDlg::resultatCree:
        return TreponseFusion::cree;
    case TFusionDlg::resultatRemplace:
        // The caller's string is written for this answer only; after the others it keeps its
        // former value.
        remplacant = FusionDlg->ui->NomCB->currentText();
        return TreponseFusion::remplace;
    default:
        return TreponseFusion::annule;
    }
}

QStringList TvueDocumentProgramme::LignesMemo() const
{
    return FValeurs ? FValeurs->LignesMemoEcrites() : TvueDocumentMemoire::LignesMemo();
}

bool TvueDocumentProgramme::LogBox() const
{
    return FValeurs ? FValeurs->LogBoxCochee() : TvueDocumentMemoire::LogBox();
}

bool TvueDocumentProgramme::PagesIndependantes() const
{
    return FValeurs ? FValeurs->PagesIndependantesCochees() : TvueDocumentMemoire::PagesIndependantes();
}

void TvueDocumentProgramme::FixeLignesMemo(const QStringList& lignes)
{
    TvueDocumentMemoire::FixeLignesMemo(lignes);
    if (FValeurs)
        FValeurs->FixeLignesMemo(lignes);
}

void TvueDocumentProgramme::FixeLogBox(bool b)
{
    TvueDocumentMemoire::FixeLogBox(b);
    if (FValeurs)
        FValeurs->FixeLogBoxCochee(b);
}

void TvueDocumentProgramme::FixePagesIndependantes(bool b)
{
    TvueDocumentMemoire::FixePagesIndependantes(b);
    if (FValeurs)
        FValeurs->FixePagesIndependantesCochees(b);
}

int TvueDocumentProgramme::LargeurColonneVariab(int colonne) const
{
    // Two cases end in the base class's width: no window or a column below 1, and a table that
    // answers with 0 or less.
    if (!FValeurs || colonne < 1)
        return TvueDocumentMemoire::LargeurColonneVariab(colonne);
    const int largeur = FValeurs->LargeurColonneTable(colonne);
    return largeur > 0 ? largeur : TvueDocumentMemoire::LargeurColonneVariab(colonne);
}

bool TvueDocumentProgramme::IncertitudesAffichees() const
{
    return FValeurs && FValeurs->AvecIncertitudes();
}

void TvueDocumentProgramme::AppliqueLargeursVariab()
{
    if (FValeurs) {
        FValeurs->MajWidthsVariab = true;
        FValeurs->MajGridVariab = true;
    }
}

void TvueDocumentProgramme::MajCalculsImportes()
{
    if (FValeurs)
        FValeurs->MajBtnClick(nullptr);
    // Comes after the recalculation, so that the graph is notified once the new values are there.
    if (FgrapheVariab) {
        // The window's curves and settings stay those of the document: only the calculations
        // and the model came from the file.
        FgrapheVariab->majFichierEnCours = true;
        FgrapheVariab->configCharge = true;
        // The two flags above have to be set before this notice, which is what makes the window
        // update.
        EnvoieMajDirect(FgrapheVariab, MajFinFichier);
    }
}

void TvueDocumentProgramme::FixeLignesModele(const QStringList& lignes)
{
    TvueDocumentMemoire::FixeLignesModele(lignes);
    // The editor is found by its object name; renaming it in the form would leave only the stored
    // lines updated.
    auto* memo = FgrapheVariab ? FgrapheVariab->findChild<QTextEdit*>(QStringLiteral("memoModele")) : nullptr;
    if (memo == nullptr)
        return;
    // The program fills the editor: its change handler stays quiet.
    const bool permis = FgrapheVariab->MajModelePermis;
    FgrapheVariab->MajModelePermis = false;
    memo->setPlainText(lignes.join(u'\n'));
    // Puts back the former value rather than true, so a caller that had already blocked updates
    // finds them still blocked.
    FgrapheVariab->MajModelePermis = permis;
}

QStringList TvueDocumentProgramme::LignesModeleGlb() const
{
    return fgrapheParam ? fgrapheParam->LignesModele() : TvueDocumentMemoire::LignesModeleGlb();
}

void TvueDocumentProgramme::FixeLignesModeleGlb(const QStringList& lignes)
{
    TvueDocumentMemoire::FixeLignesModeleGlb(lignes);
    // Empty text opens no window, yet it still clears the editor of one already open. The pointer
    // is tested again below because opening the window is what may set it.
    if (!fgrapheParam && !lignes.isEmpty() && FTavinexoMain)
        FTavinexoMain->OuvreFenetre(TfenetreCadre::grapheParam);
    if (fgrapheParam)
        fgrapheParam->FixeLignesModele(lignes);
}
