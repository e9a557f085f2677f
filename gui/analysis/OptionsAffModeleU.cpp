/*
 * Fills two checkable lists, the models and the fitted parameters, at each showing and gives back
 * the 1-based numbers of the checked rows. showEvent runs FormActivate, which reads the current
 * checks before rebuilding each list, so the widgets themselves carry the choice from one showing
 * to the next. isGlobal selects the tables read and has to be set before the dialog is shown. OK
 * copies the two check boxes into the global settings; Cancel leaves those settings alone, but the
 * list checks stay as the user left them.
 */
#include "analysis/OptionsAffModeleU.h"

#include "ui_OptionsAffModeleU.h"

#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "reglages/options_reglages.h"

#include <QCoreApplication>

#include <algorithm>

TOptionsAffModeleDlg* OptionsAffModeleDlg = nullptr;

namespace {

std::vector<bool> Coches(const QListWidget& liste)
{
    std::vector<bool> coches;
    for (int i = 0; i < liste.count(); ++i)
        coches.push_back(liste.item(i)->checkState() == Qt::Checked);
    return coches;
}

// The list is cleared first, so coches has to be read from it before the call. Rows past the end
// of coches come out unchecked: three texts with {true} give checked, unchecked, unchecked.
void Remplit(QListWidget& liste, const QStringList& textes, const std::vector<bool>& coches)
{
    liste.clear();
    for (qsizetype i = 0; i < textes.size(); ++i) {
        auto* item = new QListWidgetItem(textes[i], &liste);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool coche = static_cast<std::size_t>(i) < coches.size() && coches[static_cast<std::size_t>(i)];
        item->setCheckState(coche ? Qt::Checked : Qt::Unchecked);
    }
}

// Row i counts as number i + 1: with rows 0 and 2 checked the result is {1, 3}.
std::vector<int> Numeros(const QListWidget& liste)
{
    std::vector<int> numeros;
    for (int i = 0; i < liste.count(); ++i)
        if (liste.item(i)->checkState() == Qt::Checked)
            numeros.push_back(i + 1);
    return numeros;
}

// The range is tested before tabPages is indexed, so a document without pages gives false.
bool PageAvecModele()
{
    return pageCourante >= 1 && pageCourante <= NbrePages && tabPages[pageCourante] &&
           tabPages[pageCourante]->ModeleCalcule;
}

} // namespace

TOptionsAffModeleDlg& OptionsAffModeleDlgCree()
{
    if (OptionsAffModeleDlg == nullptr) {
        OptionsAffModeleDlg = new TOptionsAffModeleDlg();
        // The dialog has no parent to delete it, so its deletion is tied to the end of the
        // application.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, OptionsAffModeleDlg, &QObject::deleteLater);
    }
    return *OptionsAffModeleDlg;
}

TOptionsAffModeleDlg::TOptionsAffModeleDlg(QWidget* parent)
    : QDialog(parent), ui(new Ui::TOptionsAffModeleDlg)
{
    ui->setupUi(this);
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TOptionsAffModeleDlg::~TOptionsAffModeleDlg()
{
    if (OptionsAffModeleDlg == this)
        OptionsAffModeleDlg = nullptr;
    delete ui;
}

void TOptionsAffModeleDlg::showEvent(QShowEvent* evenement)
{
    FormActivate();
    QDialog::showEvent(evenement);
}

void TOptionsAffModeleDlg::FormActivate()
{
    // The global parameters exist once the parameter graph has compiled its models, whatever
    // the page models.
    const bool avecModele = isGlobal ? NbreModelesGlb > 0 && NbreParametres[ParamGlb] > 0 : PageAvecModele();
    if (avecModele) {
        const TgenreGrandeur pool = isGlobal ? ParamGlb : ParamNormal;
        QStringList noms;
        for (int k = 1; k <= NbreParametres[pool]; ++k)
            if (const Tgrandeur* g = tabParametres[pool][k])
                noms << g->nom;
        Remplit(*ui->ListeParamBox, noms, Coches(*ui->ListeParamBox));
    }
    // Without a model the parameter list is hidden but not emptied, so its checks are found again
    // at the next showing that has one.
    ui->ParamGB->setVisible(avecModele);

    const TtabModeles& modeles = isGlobal ? tabModelesGlb : tabModeles;
    const int nombre = isGlobal ? NbreModelesGlb : NbreModeles;
    QStringList textes;
    for (int k = 1; k <= nombre; ++k)
        textes << modeles[k]->enTete + u'=' + modeles[k]->expression;
    // With nothing checked, as at the first showing when the list is still empty, the first model
    // is checked: coches becomes {true} and the other rows stay unchecked.
    std::vector<bool> coches = Coches(*ui->ListeModeleBox);
    if (std::find(coches.begin(), coches.end(), true) == coches.end())
        coches.assign(1, true);
    Remplit(*ui->ListeModeleBox, textes, coches);
    // A single model leaves nothing to choose; its row still exists behind the hidden box and is
    // still read by ModelesCoches.
    ui->ListeModeleGB->setVisible(nombre > 1);

    ui->ModeleNumCB->setChecked(modeleNumerique);
    ui->AffCoeffElargCB->setChecked(affCoeffElargissement);
}

void TOptionsAffModeleDlg::OKBtnClick()
{
    modeleNumerique = ui->ModeleNumCB->isChecked();
    affCoeffElargissement = ui->AffCoeffElargCB->isChecked();
}

std::vector<int> TOptionsAffModeleDlg::ModelesCoches() const
{
    return Numeros(*ui->ListeModeleBox);
}

std::vector<int> TOptionsAffModeleDlg::ParametresCoches() const
{
    return Numeros(*ui->ListeParamBox);
}
