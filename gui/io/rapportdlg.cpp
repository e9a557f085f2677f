/*
 * Holds what the two report dialogs share: their content boxes, the windows a report draws from
 * and the choice of its pages. A TcasesRapport is built once the dialog's controls exist, and its
 * boxes are refreshed from the document through MajVisibilite. TpagesRapport brackets a showing,
 * with Garde before and Rend after, around the changes the page selection makes to the Active
 * flags. The graph helpers either mark the graphs for a later paint or repaint them at once, which
 * a page loop needs.
 */
#include "io/rapportdlg.h"

#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "io/rapport.h"
#include "model/compile_document.h"
#include "shell/selpage.h"
#include "shell/valeurs.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QPointer>
#include <QTableView>

namespace {

// The object names in each dialog's form must match the strings given here; in a debug build a
// mismatch stops at the assertion.
template <typename T> T* Controle(QDialog& dialogue, const char* nom)
{
    T* c = dialogue.findChild<T*>(QString::fromLatin1(nom));
    Q_ASSERT(c != nullptr);
    return c;
}

} // namespace

TcasesRapport::TcasesRapport(QDialog& d)
    : GrandeursCB(Controle<QCheckBox>(d, "GrandeursCB")),
      TableauVariabCB(Controle<QCheckBox>(d, "TableauVariabCB")),
      GrapheVariabCB(Controle<QCheckBox>(d, "GrapheVariabCB")),
      ModeleVariabCB(Controle<QCheckBox>(d, "ModeleVariabCB")),
      TangenteCB(Controle<QCheckBox>(d, "TangenteCB")),
      TableauParamCB(Controle<QCheckBox>(d, "TableauParamCB")),
      GrapheParamCB(Controle<QCheckBox>(d, "GrapheParamCB")),
      ModeleParamCB(Controle<QCheckBox>(d, "ModeleParamCB")),
      TableauFourierCB(Controle<QCheckBox>(d, "TableauFourierCB")),
      GrapheFourierCB(Controle<QCheckBox>(d, "GrapheFourierCB")),
      TableauStatCB(Controle<QCheckBox>(d, "TableauStatCB")),
      GrapheStatCB(Controle<QCheckBox>(d, "GrapheStatCB")), ParamGB(Controle<QGroupBox>(d, "ParamGB")),
      FourierGB(Controle<QGroupBox>(d, "FourierGB")), StatGB(Controle<QGroupBox>(d, "StatGB"))
{
}

void TcasesRapport::MajVisibilite(bool modeleVariab, const QString& titreTangente, bool effaceCaches)
{
    ModeleVariabCB->setVisible(modeleVariab);
    if (effaceCaches && !modeleVariab)
        ModeleVariabCB->setChecked(false);
    TangenteCB->setText(titreTangente);
    TangenteCB->setVisible(PageAvecEquivalences());

    TableauParamCB->setVisible(NbreConst + NbreParametres[ParamNormal] > 0);
    // Asks for the box's own state within its group. Plain isVisible would be false whenever the
    // group is hidden, and the group could then never come back.
    ParamGB->setVisible(TableauParamCB->isVisibleTo(ParamGB));
    const TfenetreRapport* param = FenetreRapport(TfenetreCadre::grapheParam);
    GrapheParamCB->setVisible(param != nullptr);
    const bool modeleParam = param != nullptr && param->ModeleRapportVisible();
    ModeleParamCB->setVisible(modeleParam);
    if (effaceCaches && !modeleParam)
        ModeleParamCB->setChecked(false);

    FourierGB->setVisible(FenetreRapport(TfenetreCadre::fourier) != nullptr);
    StatGB->setVisible(FenetreRapport(TfenetreCadre::statistique) != nullptr);
}

void TcasesRapport::PrepareFenetres() const
{
    if (TfenetreRapport* fourier = FenetreRapport(TfenetreCadre::fourier);
        fourier != nullptr && (Coche(GrapheFourierCB) || Coche(TableauFourierCB)))
        fourier->PrepareRapport();
    if (TfenetreRapport* stat = FenetreRapport(TfenetreCadre::statistique);
        stat != nullptr && (Coche(GrapheStatCB) || Coche(TableauStatCB)))
        stat->PrepareRapport();
    // The parameter table is not tested here: the print report takes it from the quantities
    // window, not from this one.
    if (TfenetreRapport* param = FenetreRapport(TfenetreCadre::grapheParam);
        param != nullptr && (Coche(GrapheParamCB) || Coche(ModeleParamCB)))
        param->PrepareRapport();
}

TfenetreRapport* FenetreRapport(TfenetreCadre genre)
{
    if (FTavinexoMain == nullptr)
        return nullptr;
    // The cast gives null both for a window that is not made and for one that does not take part
    // in reports.
    return dynamic_cast<TfenetreRapport*>(FTavinexoMain->Fenetre(genre));
}

void ChoisitPagesRapport(QWidget* parent, const QString& titre)
{
    if (SelectPageDlg == nullptr)
        SelectPageDlg =
            new TSelectPageDlg(FTavinexoMain != nullptr ? static_cast<QWidget*>(FTavinexoMain) : parent);
    // The dialog may be destroyed while exec runs its event loop; the QPointer then turns null and
    // the flag is not touched.
    const QPointer<TSelectPageDlg> dialogue = SelectPageDlg;
    dialogue->setWindowTitle(titre);
    dialogue->appelPrint = true;
    dialogue->choixRapport = true;
    // The choice moves the current page onto a chosen one; the report's page loops set it for
    // themselves, and the windows go on showing the page they show.
    const TgardePageCourante garde;
    dialogue->exec();
    if (dialogue != nullptr)
        dialogue->choixRapport = false;
}

void TpagesRapport::Garde()
{
    actives_.clear();
    for (int p = 1; p <= NbrePages; ++p)
        actives_.push_back(tabPages[p] && tabPages[p]->Active);
    garde_ = true;
}

void TpagesRapport::Rend()
{
    if (!garde_)
        return;
    garde_ = false;
    // Pages were added or removed since Garde: the saved flags no longer match the page numbers,
    // so the present ones stay.
    if (static_cast<int>(actives_.size()) != NbrePages)
        return;
    bool change = false;
    for (int p = 1; p <= NbrePages; ++p) {
        if (!tabPages[p])
            continue;
        const bool active = actives_[static_cast<std::size_t>(p - 1)];
        // Compared before the flag is overwritten. Saved flags on, off, on against present ones
        // on, on, on set change at page 2, and superposed graphs are then marked for redrawing.
        change = change || tabPages[p]->Active != active;
        tabPages[p]->Active = active;
    }
    // A report of superposed pages drew the chosen ones.
    if (change && FgrapheVariab != nullptr && FgrapheVariab->Graphes[1]->superposePage)
        MarqueGraphesPages();
}

void MarqueGraphesPages()
{
    if (FgrapheVariab == nullptr)
        return;
    for (int i = 1; i <= 3; ++i) {
        FgrapheVariab->Graphes[static_cast<std::size_t>(i)]->modif.fixe(gmXY, true);
        FgrapheVariab->RepaintGraphe(i);
    }
}

void RedessineGraphesPage()
{
    if (FgrapheVariab == nullptr)
        return;
    for (int i = 1; i <= 3; ++i) {
        QWidget* boite = FgrapheVariab->PaintBox(i);
        if (boite == nullptr || !boite->isVisibleTo(FgrapheVariab))
            continue;
        // Replaces the pending changes with gmPage alone, where MarqueGraphesPages adds gmXY to
        // them. repaint paints before it returns, so the caller can print straight after.
        FgrapheVariab->Graphes[static_cast<std::size_t>(i)]->modif = TsetModifGraphe{gmPage};
        boite->repaint();
    }
}

bool PageAvecEquivalences()
{
    // Equivalences is indexed by the page number itself: a size of 4 covers pages 1 to 3, and page
    // 4 gives false.
    if (FgrapheVariab == nullptr || pageCourante < 1 ||
        pageCourante >= static_cast<int>(FgrapheVariab->Graphes[1]->Equivalences.size()))
        return false;
    return FgrapheVariab->Graphes[1]->Equivalences[static_cast<std::size_t>(pageCourante)].Count() > 0;
}

bool Coche(const QCheckBox* cb)
{
    // A box inside a hidden group counts as not ticked, even though it keeps its check mark.
    return cb->isVisibleTo(cb->window()) && cb->isChecked();
}

// The quantities window must exist: FValeurs is used without a test.
QTableView* GrilleGrandeurs(const char* nom)
{
    auto* grille = FValeurs->findChild<QTableView*>(QString::fromLatin1(nom));
    Q_ASSERT(grille != nullptr);
    return grille;
}
