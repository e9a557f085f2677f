/*
 * Connects the quantity dialogs to the quantities window through a set of global callbacks, so
 * that the dialogs need not know the window. CableDialoguesGrandeurs fills the callbacks and
 * attaches four handlers (add, delete, phase, sort) to the window's buttons and menu items; the
 * free functions above it forward to the callbacks, or do nothing when they are empty. The
 * callbacks refer to the window by reference, so DecableDialoguesGrandeurs has to run before the
 * window is destroyed.
 */
#include "shell/liensvaleurs.h"

#include "ui_valeurs.h"

#include "model/compile_document.h"
#include "reglages/tavmain_etat.h"
#include "shell/newvar.h"
#include "shell/newvar_creation.h"
#include "shell/supprdlg.h"
#include "shell/valeurs.h"
#include "shell/valeurs_grille.h"

#include <QAction>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <vector>

TliensValeurs liensValeurs;

QStringList LignesMemoValeurs()
{
    return liensValeurs.LignesMemo ? liensValeurs.LignesMemo() : QStringList();
}

void FixeLignesMemoValeurs(const QStringList& lignes)
{
    if (liensValeurs.FixeLignesMemo)
        liensValeurs.FixeLignesMemo(lignes);
}

// Reads the whole memo, adds the lines and writes everything back. With "x=1" in the memo, adding
// "y=2" gives two lines; with an empty memo it gives "y=2" alone.
void AjouteLignesMemoValeurs(const QStringList& lignes)
{
    if (lignes.isEmpty() || !liensValeurs.LignesMemo)
        return;
    QStringList memo = LignesMemoValeurs();
    // An empty memo reads as one empty line: the new lines start it rather than follow a blank.
    if (memo.size() == 1 && memo.front().isEmpty())
        memo.clear();
    FixeLignesMemoValeurs(memo + lignes);
}

void RecompileValeurs()
{
    if (liensValeurs.Recompile)
        liensValeurs.Recompile();
}

namespace {

// The window the callbacks currently refer to. It is only compared, never followed, and tells
// DecableDialoguesGrandeurs whether the links are still those of the window that is going.
const TFValeurs* fenetreLiee = nullptr;

// The kind of new quantity that suits the active tab: a parameter, a data column, an expression.
int GenreSelonOnglet(const TFValeurs& f)
{
    switch (f.ui->Feuillets->currentIndex()) {
    case 0:
        return nvParametre;
    case 1:
        return nvVariable;
    default:
        return nvCalcul;
    }
}

} // namespace

// Linking a second window replaces the callbacks of the first.
void CableDialoguesGrandeurs(TFValeurs& f)
{
    fenetreLiee = &f;
    liensValeurs.LignesMemo = [&f] { return f.LignesMemo(); };
    liensValeurs.FixeLignesMemo = [&f](const QStringList& lignes) { f.FixeLignesMemo(lignes); };
    liensValeurs.Recompile = [&f] { f.WMTavCalcul(1); };
    // The name is not used: the whole list is filled again.
    liensValeurs.AjouteListeGrandeurs = [&f](const QString&) { f.RemplitListeGrandeurs(); };

    const auto ajoute = [&f] {
        f.ValideCelluleCourante();
        // The constants present before the dialog, remembered as objects rather than positions,
        // since indexConst may be ordered differently once one has been added.
        std::vector<const Tgrandeur*> avant;
        for (int k = 0; k < NbreConst; ++k)
            avant.push_back(tabGrandeurs[indexConst[static_cast<std::size_t>(k)]]);
        if (AjouteGrandeurDlg(&f, GenreSelonOnglet(f))) {
            f.ArreteRappel();
            modifDonnees = true;
            // The new parameter's cell shows selected: the value typed next goes into it, not
            // into the first column's (another constant's, in a document that has some).
            if (f.ui->Feuillets->currentWidget() == f.ui->ParamSheet && f.ui->GridParam->isVisible()) {
                f.TraceGridParam();
                const Tgrandeur* nouvelle = nullptr;
                // The new constant is the first one absent from the earlier list: from A, B to A,
                // N, B it is N. If the user created another kind of quantity nothing is found, and
                // the grid gets the focus without a change of cell.
                for (int k = 0; k < NbreConst && nouvelle == nullptr; ++k) {
                    const Tgrandeur* g = tabGrandeurs[indexConst[static_cast<std::size_t>(k)]];
                    if (std::find(avant.begin(), avant.end(), g) == avant.end())
                        nouvelle = g;
                }
                QTableView* grille = f.ui->GridParam;
                const QAbstractItemModel* modele = grille->model();
                for (int c = 0; c < modele->columnCount() && nouvelle != nullptr; ++c)
                    if (f.modeleParam->GrandeurColonne(c) == nouvelle) {
                        // Pages count from 1 and rows from 0: page 3 selects row 2. With no
                        // current page, pageCourante - 1 is -1 and the clamp brings it to row 0.
                        grille->setCurrentIndex(modele->index(std::clamp(pageCourante - 1, 0, modele->rowCount() - 1), c));
                        break;
                    }
                grille->setFocus();
            }
        }
    };
    const auto supprime = [&f] {
        // The column the user is on, read before the compilation rebuilds the table and moves
        // its current cell.
        const QString nom = f.NomGrandeurColonne();
        f.MajBtnClick();
        f.ValideCelluleCourante();
        bool supprimee = false;
        // The chooser's answer comes out through supprimee, captured by reference, because it is
        // given inside the function handed over.
        SupprimeEnGardantAjustements([&] { supprimee = ChoisitGrandeur(&f, oSuppression, nom); });
        if (supprimee) {
            // Both flags are set before the calculation is requested. If the user cancels the
            // chooser, this second calculation is skipped.
            f.Recompiler = true;
            f.MajGridVariab = true;
            f.WMTavCalcul(1);
        }
    };
    // Only the grid of variables is redrawn here; unlike a deletion, this asks for no calculation.
    const auto phase = [&f] {
        f.ValideCelluleCourante();
        if (ChoisitGrandeur(&f, oPhase, f.NomGrandeurColonne())) {
            f.MajGridVariab = true;
            f.TraceGridVariab();
        }
    };
    // The active tab, not the button pressed, decides what is sorted: pages on the first tab, rows
    // of the variables elsewhere. Sorting pages needs a column under the cursor, whereas sorting
    // variables opens the chooser even without a name.
    const auto trie = [&f] {
        const bool pages = f.ui->Feuillets->currentIndex() == 0;
        f.ValideCelluleCourante();
        const QString nom = f.NomGrandeurColonne();
        if (pages && nom.isEmpty())
            return;
        if (ChoisitGrandeur(&f, pages ? oTriPage : oTriVariable, nom))
            f.TraceGrid();
    };
    // The casts give the list a single element type, which a braced list in a for loop requires.
    // Passing the window as context to connect ends these connections when it is destroyed.
    for (QAbstractButton* bouton : {static_cast<QAbstractButton*>(f.ui->AddVarBtn), static_cast<QAbstractButton*>(f.ui->AddBtn),
                                    static_cast<QAbstractButton*>(f.ui->AddParamBtn)})
        QObject::connect(bouton, &QAbstractButton::clicked, &f, ajoute);
    for (QAction* item : {f.CreerGrandeurItem, f.CreerGrandeurGrid})
        QObject::connect(item, &QAction::triggered, &f, ajoute);
    QObject::connect(f.ui->DeleteVarBtn, &QAbstractButton::clicked, &f, supprime);
    QObject::connect(f.ui->DeleteParamBtn, &QAbstractButton::clicked, &f, supprime);
    QObject::connect(f.DelGrandeurItem, &QAction::triggered, &f, supprime);
    QObject::connect(f.ui->PhaseBtn, &QAbstractButton::clicked, &f, phase);
    QObject::connect(f.Phase, &QAction::triggered, &f, phase);
    QObject::connect(f.PhaseItem, &QAction::triggered, &f, phase);
    QObject::connect(f.ui->TriBtn, &QAbstractButton::clicked, &f, trie);
    QObject::connect(f.ui->TriPageBtn, &QAbstractButton::clicked, &f, trie);
    QObject::connect(f.TrierItem, &QAction::triggered, &f, trie);
}

void DecableDialoguesGrandeurs(const TFValeurs& f)
{
    // Another window may have been linked since; its callbacks must survive the departure of this
    // one.
    if (fenetreLiee != &f)
        return;
    fenetreLiee = nullptr;
    liensValeurs = {};
}
