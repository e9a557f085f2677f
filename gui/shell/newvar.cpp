/*
 * Runs the dialog that creates one quantity of a chosen kind. AjouteGrandeurDlg drives it:
 * Initialise fills the lists and picks the kind, showing it runs FormActivate, and closing with OK
 * goes through done to FormCloseQuery. That method gathers the widgets into one record, hands it
 * to CreeNouvelleGrandeur and either keeps the dialog open on the field at fault or leaves the
 * resulting lines in public members. The kind is a single number shared by the button group, the
 * page control and Genre(), so the three must stay in the same order.
 */
#include "shell/newvar.h"

#include "ui_newvar.h"

#include "model/compile_document.h"
#include "model/compile_parseur.h"
#include "model/notification.h"
#include "shell/filtresaisie.h"
#include "shell/liensvaleurs.h"
#include "shell/newvar_creation.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_messages.h"

#include <QButtonGroup>

// Set by the constructor and cleared by the destructor, so it follows the life of the object,
// shown or not.
TNewVarDlg* NewVarDlg = nullptr;

namespace {

constexpr int aideNouvelleGrandeur = 38;

// A `choisi` outside the list selects nothing (-1) rather than the nearest item. With one name and
// `choisi` 1, the list stays without a choice, and MajOK then keeps OK disabled for a kind that
// needs it.
void RemplitListe(QComboBox* liste, const QStringList& noms, int choisi)
{
    liste->clear();
    liste->addItems(noms);
    liste->setCurrentIndex(choisi >= 0 && choisi < noms.size() ? choisi : -1);
}

} // namespace

TNewVarDlg::TNewVarDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TNewVarDlg), genres_(new QButtonGroup(this))
{
    ui->setupUi(this);
    NewVarDlg = this;
    // The position in this array becomes the button's id, which Genre() returns and which also
    // serves as page index: moving a button here means moving its page too.
    QAbstractButton* const boutons[] = {ui->VariableRB, ui->ParametreRB, ui->CalculRB, ui->DeriveeRB,
                                        ui->IntegraleRB, ui->LissageRB, ui->TexteRB};
    for (int k = 0; k < 7; ++k)
        genres_->addButton(boutons[k], k);
    FiltreSymbole(ui->NomEdit);
    FiltreUnite(ui->UniteEdit);
    connect(genres_, &QButtonGroup::idClicked, this, [this] { GenreChange(); });
    // textChanged also follows setText, so a name written back by FormCloseQuery refreshes the
    // labels just as typing does.
    connect(ui->NomEdit, &QLineEdit::textChanged, this, &TNewVarDlg::NomEditChange);
    // clicked does not follow setChecked, unlike the toggled signal used for the next two boxes:
    // code that changes EulerCB must call EulerCBClick itself.
    connect(ui->EulerCB, &QCheckBox::clicked, this, &TNewVarDlg::EulerCBClick);
    connect(ui->OptionsCB, &QCheckBox::toggled, this, &TNewVarDlg::OptionsCBClick);
    connect(ui->GenerationCB, &QCheckBox::toggled, this, &TNewVarDlg::GenerationCBClick);
    for (QComboBox* liste : {ui->DeriveeYList, ui->DeriveeXList, ui->IntegraleVarList, ui->LissageList})
        connect(liste, &QComboBox::currentIndexChanged, this, &TNewVarDlg::MajOK);
    connect(ui->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(aideNouvelleGrandeur); });
}

TNewVarDlg::~TNewVarDlg()
{
    // Clears the pointer only if it still designates this dialog; a later one may have taken it
    // over.
    if (NewVarDlg == this)
        NewVarDlg = nullptr;
    delete ui;
}

// checkedId() is -1 when no button is checked; that case counts as kind 0, so the result can
// always index a page.
int TNewVarDlg::Genre() const
{
    return std::max(genres_->checkedId(), 0);
}

void TNewVarDlg::Initialise(int index)
{
    for (QLineEdit* champ : {ui->NomEdit, ui->UniteEdit, ui->SignifEdit, ui->IntegraleEdit, ui->FonctionEdit,
                             ui->GenerationEdit, ui->InitEdit})
        champ->clear();
    // Null entries of tabGrandeurs are skipped, so a position in these lists is not necessarily a
    // position in indexVariab. The later code works with the chosen names, not with positions.
    QStringList variables;
    for (int k = 0; k < NbreVariab; ++k)
        if (const Tgrandeur* g = tabGrandeurs[indexVariab[k]])
            variables << g->nom;
    // With variables t, x, v the derivative starts as x with respect to t, the integral on t and
    // the smoothing on v, the last one. With t alone, item 1 does not exist and no quantity to
    // differentiate is chosen.
    RemplitListe(ui->DeriveeXList, variables, 0);
    RemplitListe(ui->DeriveeYList, variables, 1);
    RemplitListe(ui->IntegraleVarList, variables, 0);
    RemplitListe(ui->LissageList, variables, static_cast<int>(variables.size()) - 1);
    if (QAbstractButton* bouton = genres_->button(std::clamp(index, 0, 6)))
        bouton->setChecked(true);
    // Checking a button from code does not emit idClicked, so the page and the OK button are
    // brought up to date here.
    GenreChange();
}

void TNewVarDlg::showEvent(QShowEvent* evenement)
{
    FormActivate();
    QDialog::showEvent(evenement);
}

void TNewVarDlg::FormActivate()
{
    // Comes before GenerationCBClick, which reads the visibility of this box to decide on the
    // panel.
    ui->GenerationCB->setVisible(modeAcquisition == acqSimulation);
    GenerationCBClick();
    ui->PageControl->setCurrentIndex(Genre());
    ui->PointsSpin->setValue(nbrePointsDerivee);
    (degreDerivee <= 1 ? ui->AffineRB : ui->ParaboliqueRB)->setChecked(true);
    OptionsCBClick();
    EulerCBClick();
    MajOK();
}

void TNewVarDlg::GenreChange()
{
    ui->PageControl->setCurrentIndex(Genre());
    MajOK();
}

void TNewVarDlg::MajOK()
{
    bool rempli = true;
    switch (Genre()) {
    case nvDerivee:
        rempli = ui->DeriveeYList->currentIndex() >= 0 && ui->DeriveeXList->currentIndex() >= 0;
        break;
    case nvIntegrale:
        rempli = ui->IntegraleVarList->currentIndex() >= 0;
        break;
    case nvLissage:
        rempli = ui->LissageList->currentIndex() >= 0;
        break;
    // The other kinds leave OK enabled even with empty fields; their input is judged on closing,
    // by FormCloseQuery.
    default:
        break;
    }
    ui->OKBtn->setEnabled(rempli);
}

void TNewVarDlg::NomEditChange()
{
    const QString s = ui->NomEdit->text();
    for (QLabel* libelle : {ui->DeriveeLabel, ui->IntegraleLabel, ui->FonctionLabel, ui->ParamLabel, ui->LissageLabel})
        libelle->setText(s + u'=');
    ui->InitLabel->setText(s + QStringLiteral("[0]="));
    // Runs after the loop above, which has just given FonctionLabel the plain form. For the name v
    // the label goes from "v=" to "v[i]=", and the formula is built again from the new name,
    // replacing what the field held.
    if (Genre() == nvCalcul && ui->EulerCB->isChecked()) {
        ui->FonctionLabel->setText(s + QStringLiteral("[i]="));
        ui->FonctionEdit->setText(FonctionEuler(s, true));
    }
}

void TNewVarDlg::EulerCBClick()
{
    const QString s = ui->NomEdit->text();
    const bool euler = ui->EulerCB->isChecked();
    ui->InitLabel->setVisible(euler);
    ui->InitEdit->setVisible(euler);
    if (euler) {
        ui->FonctionLabel->setText(s + QStringLiteral("[i]="));
        ui->FonctionEdit->setText(FonctionEuler(s, false));
        ui->FonctionEdit->setToolTip(QStringLiteral("Fill in between the parentheses"));
    } else {
        ui->FonctionLabel->setText(s + u'=');
        // A bracket marks an indexed formula, which has no meaning once the Euler mode is off, so
        // it is cleared. A plain formula such as 2*x stays.
        if (ui->FonctionEdit->text().contains(u'['))
            ui->FonctionEdit->clear();
        ui->FonctionEdit->setToolTip(QString());
    }
}

void TNewVarDlg::OptionsCBClick()
{
    ui->OptionsGB->setVisible(ui->OptionsCB->isChecked());
}

void TNewVarDlg::GenerationCBClick()
{
    ui->GenerationPanel->setVisible(ui->GenerationCB->isVisible() && ui->GenerationCB->isChecked());
}

bool TNewVarDlg::FormCloseQuery()
{
    TsaisieNouvelleGrandeur s;
    s.genre = Genre();
    s.symbole = ui->NomEdit->text();
    s.unite = ui->UniteEdit->text();
    s.commentaire = ui->SignifEdit->text();
    // A tick on a box that is not visible does not count; GenerationCBClick applies the same test
    // to the panel.
    s.generation = ui->GenerationCB->isVisible() && ui->GenerationCB->isChecked();
    s.expressionGeneration = ui->GenerationEdit->text();
    s.nbrePagesGeneration = ui->NbrePagesSpin->value();
    s.euler = ui->EulerCB->isChecked();
    s.fonction = ui->FonctionEdit->text();
    s.valeurInitiale = ui->InitEdit->text();
    s.deriveeY = ui->DeriveeYList->currentText();
    s.deriveeX = ui->DeriveeXList->currentText();
    s.optionsDerivee = ui->OptionsCB->isChecked();
    s.lissageDerivee = ui->ParaboliqueRB->isChecked() ? 1 : 0;
    s.pointsDerivee = ui->PointsSpin->value();
    s.integrale = ui->IntegraleEdit->text();
    s.variableIntegration = ui->IntegraleVarList->currentText();
    s.aLisser = ui->LissageList->currentText();
    s.ordreLissage = ui->OrdreSpin->value();

    const TresultatNouvelleGrandeur r = CreeNouvelleGrandeur(s);
    // Fields of `s` are read back after the call, so that the dialog shows the name and the modes
    // the creation ended with.
    ui->NomEdit->setText(s.symbole);
    if (!s.generation)
        ui->GenerationCB->setChecked(false);
    // The call to EulerCBClick is needed because setChecked emits no clicked; unticking
    // GenerationCB above needs none, since its toggled signal hides the panel.
    if (!s.euler && ui->EulerCB->isChecked()) {
        ui->EulerCB->setChecked(false);
        EulerCBClick();
    }
    LigneInit = r.LigneInit;
    LigneCompile = r.LigneCompile;
    LigneSignif = r.LigneSignif;
    Arecompiler = r.Arecompiler;
    // The focus and the selection come last: the updates above may rewrite FonctionEdit, which
    // would lose the selection of the faulty part.
    switch (r.focus) {
    case TchampNouvelleGrandeur::symbole:
        ui->NomEdit->setFocus();
        break;
    case TchampNouvelleGrandeur::unite:
        ui->UniteEdit->setFocus();
        break;
    case TchampNouvelleGrandeur::fonction:
        ui->FonctionEdit->setFocus();
        ui->FonctionEdit->setSelection(r.debutErreur, r.longueurErreur);
        break;
    case TchampNouvelleGrandeur::integrale:
        ui->IntegraleEdit->setFocus();
        ui->IntegraleEdit->setSelection(r.debutErreur, r.longueurErreur);
        break;
    case TchampNouvelleGrandeur::aucun:
        break;
    }
    return r.accepte;
}

// accept() and reject() both end here. Returning without calling the base leaves the modal loop
// running, so a refused entry keeps the dialog open with its contents; a cancel skips the checks.
void TNewVarDlg::done(int resultat)
{
    if (resultat == QDialog::Accepted && !FormCloseQuery())
        return;
    QDialog::done(resultat);
}

bool AjouteGrandeurDlg(QWidget* parent, int genre)
{
    TNewVarDlg dialogue(parent);
    dialogue.Initialise(genre);
    if (dialogue.exec() != QDialog::Accepted)
        return false;
    // Keeps the order initial value, definition, comment line, and drops the empty ones, so the
    // memo receives no blank line from here.
    QStringList lignes;
    for (const QString& ligne : {dialogue.LigneInit, dialogue.LigneCompile, dialogue.LigneSignif})
        if (!ligne.isEmpty())
            lignes << ligne;
    AjouteLignesMemoValeurs(lignes);
    if (dialogue.Arecompiler) {
        RecompileValeurs();
    } else {
        // This link is optional and is tested before the call. The name is read from the field,
        // where FormCloseQuery has put the final symbol.
        if (liensValeurs.AjouteListeGrandeurs)
            liensValeurs.AjouteListeGrandeurs(dialogue.ui->NomEdit->text());
        EnvoieMessageMaj(MajGrandeur);
    }
    return true;
}
