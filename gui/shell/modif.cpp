/*
 * Shows the properties of one quantity in a modal dialog and hands the edited fields to
 * AccepteModif, which decides whether they are accepted. ModifieGrandeur sets the slot, and for a
 * parameter its object, before exec; showing the dialog then runs FormActivate, which fills the
 * fields. OK gathers them into one structure, passes a copy of the expression memo along with it,
 * and closes the dialog only if the result is an acceptance. Otherwise the dialog stays open, with
 * the focus on the field the result names.
 */
#include "shell/modif.h"

#include "ui_modif.h"

#include "model/compile_document.h"
#include "reglages/tavmain_etat.h"
#include "shell/filtresaisie.h"
#include "shell/liensvaleurs.h"
#include "shell/modif_grandeur.h"
#include "util/tavutil_messages.h"

TModifDlg* ModifDlg = nullptr;

namespace {

constexpr int aideModif = 38;
constexpr int aideIncertitude = 48;

} // namespace

TModifDlg::TModifDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TModifDlg)
{
    ui->setupUi(this);
    ModifDlg = this;
    // The labels must follow the order of TnombreFormat, since the list's index is converted to
    // that type and back. Filling the list before the connections keeps FormatListChange from
    // running this early.
    ui->FormatList->addItems(LibellesFormats());
    FiltreSymbole(ui->NomEdit);
    FiltreUnite(ui->UniteEdit);
    FiltreUnite(ui->UniteGrapheEdit);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TModifDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, [this] {
        modification = false;
        reject();
    });
    connect(ui->HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(aideModif); });
    connect(ui->IncertHelpBtn, &QPushButton::clicked, this, [] { AfficheAide(aideIncertitude); });
    connect(ui->RazIncertBtn, &QPushButton::clicked, this, &TModifDlg::RazIncertBtnClick);
    connect(ui->FormatList, &QComboBox::currentIndexChanged, this, &TModifDlg::FormatListChange);
    connect(ui->UniteGrapheCB, &QCheckBox::toggled, this, &TModifDlg::UniteGrapheCBClick);
}

TModifDlg::~TModifDlg()
{
    if (ModifDlg == this)
        ModifDlg = nullptr;
    delete ui;
}

// The fields are filled before the base class handles the event, so index and, for a parameter,
// grandeurModif must be set before the dialog is shown.
void TModifDlg::showEvent(QShowEvent* evenement)
{
    FormActivate();
    QDialog::showEvent(evenement);
}

void TModifDlg::FormActivate()
{
    modification = false;
    // These slots are looked up in the table of quantities. For the others the object given by the
    // caller stays; if there is none the fields are left alone, and OKBtnClick does nothing
    // either.
    if (index == cFrequence || index < NbreMaxGrandeurs)
        grandeurModif = tabGrandeurs[index];
    if (!grandeurModif)
        return;
    const Tgrandeur& g = *grandeurModif;
    const TpresentationModif p = PresentationModif(g, index);
    ui->NomEdit->setText(g.nom);
    ui->NomEdit->setEnabled(p.symboleActif);
    ui->UniteEdit->setText(g.nomUnite());
    ui->UniteEdit->setEnabled(p.symboleActif);
    ui->UniteEdit->setVisible(p.uniteVisible);
    ui->UniteLabel->setVisible(p.uniteVisible);
    ui->SignifEdit->setText(g.fonct->expression);
    ui->SignifEdit->setEnabled(p.symboleActif);
    ui->CalculAutoGB->setVisible(p.calculAutoVisible);
    ui->CalculAutoEdit->clear();
    ui->GenreLabel->setText(p.genre);
    ui->VerrouCB->setVisible(p.verrouVisible);
    ui->VerrouCB->setChecked(false);
    oldFormatU = g.FormatU;
    ui->FormatList->setCurrentIndex(g.FormatU);
    // Called directly because setCurrentIndex sends no signal when the format is the one already
    // selected. It has to precede setValue, which clamps to the spin box's range: under a range
    // ending at 3, a precision of 5 would become 3.
    FormatListChange(g.FormatU);
    ui->PrecisionSpin->setValue(g.PrecisionU);
    ui->IncertEdit->setText(g.IncertCalcA->expression);
    ui->IncertBEdit->setText(g.IncertCalcB->expression);
    ui->IncertPanel->setVisible(p.incertVisible);
    ui->AffSignifCB->setChecked(g.AffSignif);
    ui->UniteGrapheCB->setChecked(g.UniteGrapheImposee);
    ui->UniteGrapheEdit->setText(g.UniteGraphe);
    // Set here as well as in UniteGrapheCBClick, since toggled is not sent when the box already
    // had this state.
    ui->UniteGrapheEdit->setVisible(g.UniteGrapheImposee);
    adjustSize();
}

// An index of -1, for no selection, counts as format 0. A format without a digit setting hides the
// spin box and leaves its range as it was.
void TModifDlg::FormatListChange(int item)
{
    const TchiffresFormat chiffres = ChiffresFormat(static_cast<TnombreFormat>(std::max(item, 0)));
    ui->PrecisionSpin->setVisible(chiffres.visible);
    ui->PrecisionLabel->setVisible(chiffres.visible);
    if (!chiffres.visible)
        return;
    ui->PrecisionLabel->setText(chiffres.libelle);
    ui->PrecisionSpin->setRange(chiffres.minimum, chiffres.maximum);
}

void TModifDlg::UniteGrapheCBClick()
{
    ui->UniteGrapheEdit->setVisible(ui->UniteGrapheCB->isChecked());
}

// Clears the two fields and only notes the request; the stored uncertainties are reset in
// OKBtnClick. Slots from NbreMaxGrandeurs up are ignored.
void TModifDlg::RazIncertBtnClick()
{
    if (index >= NbreMaxGrandeurs)
        return;
    razIncertitudes_ = true;
    ui->IncertEdit->clear();
    ui->IncertBEdit->clear();
}

void TModifDlg::OKBtnClick()
{
    if (!grandeurModif)
        return;
    TsaisieModif s;
    s.symbole = ui->NomEdit->text();
    s.symboleActif = ui->NomEdit->isEnabled();
    s.unite = ui->UniteEdit->text();
    s.format = static_cast<TnombreFormat>(std::max(ui->FormatList->currentIndex(), 0));
    s.precision = ui->PrecisionSpin->value();
    s.commentaire = ui->SignifEdit->text();
    s.affSignif = ui->AffSignifCB->isChecked();
    s.incertA = ui->IncertEdit->text();
    s.incertB = ui->IncertBEdit->text();
    // A group that FormActivate hid for this quantity counts as empty; likewise a hidden
    // conversion box counts as unchecked.
    s.calculAuto = ui->CalculAutoGB->isVisible() ? ui->CalculAutoEdit->text() : QString();
    s.verrou = ui->VerrouCB->isVisible() && ui->VerrouCB->isChecked();
    s.uniteGrapheImposee = ui->UniteGrapheCB->isChecked();
    s.uniteGraphe = ui->UniteGrapheEdit->text();
    if (razIncertitudes_) {
        // Lowered as soon as it is used, so that pressing OK again after a refused entry does not
        // repeat the reset.
        razIncertitudes_ = false;
        RazIncertitude(index);
        // The uncertainties typed in the table are part of what Save keeps.
        modifDonnees = true;
    }
    // AccepteModif works on a copy of the memo's lines. The memo is written back only if they
    // differ, so an edit that does not concern it leaves it untouched. Without a quantities window
    // the list is empty.
    const QStringList avant = LignesMemoValeurs();
    QStringList memo = avant;
    const TresultatModif r = AccepteModif(*grandeurModif, index, oldFormatU, s, memo);
    if (memo != avant)
        FixeLignesMemoValeurs(memo);
    modification = r.modification;
    switch (r.focus) {
    case TchampModif::incertitude:
        ui->IncertEdit->setFocus();
        break;
    case TchampModif::unite:
        ui->UniteEdit->setFocus();
        break;
    case TchampModif::symbole:
        ui->NomEdit->setFocus();
        ui->NomEdit->selectAll();
        break;
    case TchampModif::aucun:
        break;
    }
    if (r.accepte)
        accept();
}

bool ModifieGrandeur(QWidget* parent, int index, Tgrandeur* parametre, bool* modification)
{
    TModifDlg dialogue(parent);
    dialogue.index = index;
    // Only parameter slots use the object passed in; for the others FormActivate finds it.
    if (index > NbreMaxGrandeurs && index <= 120)
        dialogue.grandeurModif = parametre;
    const bool ok = dialogue.exec() == QDialog::Accepted;
    // A refused OK may already have set the dialog's flag before the user leaves by Escape, so it
    // counts only together with acceptance. The caller's variable is written in both cases, false
    // on Cancel.
    if (modification)
        *modification = ok && dialogue.modification;
    return ok;
}
