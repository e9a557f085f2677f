#include "io/rapportdlg.h"

#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "model/compile_document.h"
#include "shell/selpage.h"
#include "shell/valeurs.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QTableView>

namespace {

template <typename T> T* Controle(QDialog& dialogue, const char* nom)
{
    T* c = dialogue.findChild<T*>(QString::fromLatin1(nom));
    Q_ASSERT(c != nullptr);
    return c;
}

} // namespace

TcasesRapport::TcasesRapport(QDialog& d)
    : GrandeursCB(Controle<QCheckBox>(d, "GrandeursCB")), TableauVariabCB(Controle<QCheckBox>(d, "TableauVariabCB")),
      GrapheVariabCB(Controle<QCheckBox>(d, "GrapheVariabCB")), ModeleVariabCB(Controle<QCheckBox>(d, "ModeleVariabCB")),
      TangenteCB(Controle<QCheckBox>(d, "TangenteCB")), TableauParamCB(Controle<QCheckBox>(d, "TableauParamCB")),
      GrapheParamCB(Controle<QCheckBox>(d, "GrapheParamCB")), ModeleParamCB(Controle<QCheckBox>(d, "ModeleParamCB")),
      TableauFourierCB(Controle<QCheckBox>(d, "TableauFourierCB")),
      GrapheFourierCB(Controle<QCheckBox>(d, "GrapheFourierCB")), TableauStatCB(Controle<QCheckBox>(d, "TableauStatCB")),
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
    if (TfenetreRapport* param = FenetreRapport(TfenetreCadre::grapheParam);
        param != nullptr && (Coche(GrapheParamCB) || Coche(ModeleParamCB)))
        param->PrepareRapport();
}

TfenetreRapport* FenetreRapport(TfenetreCadre genre)
{
    if (FTavinexoMain == nullptr)
        return nullptr;
    return dynamic_cast<TfenetreRapport*>(FTavinexoMain->Fenetre(genre));
}

void ChoisitPagesRapport(QWidget* parent, const QString& titre, bool appelPrint)
{
    if (SelectPageDlg == nullptr)
        SelectPageDlg = new TSelectPageDlg(FTavinexoMain != nullptr ? static_cast<QWidget*>(FTavinexoMain) : parent);
    SelectPageDlg->setWindowTitle(titre);
    SelectPageDlg->appelPrint = appelPrint;
    SelectPageDlg->exec();
}

void RedessineGraphesPage()
{
    if (FgrapheVariab == nullptr)
        return;
    for (int i = 1; i <= 3; ++i) {
        QWidget* boite = FgrapheVariab->PaintBox(i);
        if (boite == nullptr || !boite->isVisibleTo(FgrapheVariab))
            continue;
        FgrapheVariab->Graphes[static_cast<std::size_t>(i)]->modif = TsetModifGraphe{gmPage};
        boite->repaint();
    }
}

bool PageAvecEquivalences()
{
    if (FgrapheVariab == nullptr || pageCourante < 1 ||
        pageCourante >= static_cast<int>(FgrapheVariab->Graphes[1]->Equivalences.size()))
        return false;
    return FgrapheVariab->Graphes[1]->Equivalences[static_cast<std::size_t>(pageCourante)].Count() > 0;
}

bool Coche(const QCheckBox* cb)
{
    return cb->isVisibleTo(cb->window()) && cb->isChecked();
}

QTableView* GrilleGrandeurs(const char* nom)
{
    auto* grille = FValeurs->findChild<QTableView*>(QString::fromLatin1(nom));
    Q_ASSERT(grille != nullptr);
    return grille;
}
