/*
 * The dialog loads the global vector settings and the component quantities of two positions into
 * its controls, and writes them back in a single pass on OK. ExecuteOptionsVitesse sets the two
 * positions before exec, because FormActivate, run by the first show event, needs them for the
 * labels and for the preselection. The component lists work by name: a quantity index is turned
 * into a name to select an item, and the chosen text goes to MarqueVecteur on OK.
 */
#include "graphwin/optionsvitesse.h"

#include "ui_optionsvitesse.h"

#include "graph/reglagesgraphe.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "platform/boitecouleur.h"
#include "reglages/options_reglages.h"
#include "shell/vecteurs_regles.h"
#include "util/tavutil_messages.h"

#include <QLineEdit>
#include <QShowEvent>

#include <algorithm>
#include <cmath>
#include <memory>

TOptionsVitesseDlg* OptionsVitesseDlg = nullptr;

namespace {

constexpr int aideVecteurs = 58;

// The list offers liste and selects the quantity index, when there is one.
void Remplit(QComboBox* boite, const TstrListe& liste, TcodeGrandeur index)
{
    // addItems appends, so the items of an earlier filling are removed first.
    boite->clear();
    boite->addItems(liste);
    // The index is checked before it is used in tabGrandeurs. An unknown quantity, or a name
    // absent from the list, gives -1: nothing is selected and the current text is empty.
    const int i = index != grandeurInconnue && index < NbreGrandeurs ? boite->findText(tabGrandeurs[index]->nom) : -1;
    boite->setCurrentIndex(i);
}

} // namespace

bool ExecuteOptionsVitesse(QWidget* proprietaire, Tgrandeur* x, Tgrandeur* y)
{
    auto dialogue = std::make_unique<TOptionsVitesseDlg>(proprietaire);
    dialogue->grandeurX = x;
    dialogue->grandeurY = y;
    return dialogue->exec() == QDialog::Accepted;
}

TOptionsVitesseDlg::TOptionsVitesseDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TOptionsVitesseDlg)
{
    ui->setupUi(this);
    OptionsVitesseDlg = this;
    ui->NbreSE->findChild<QLineEdit*>()->setReadOnly(true);
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(aideVecteurs); });
}

TOptionsVitesseDlg::~TOptionsVitesseDlg()
{
    // Left alone when another instance has registered itself since.
    if (OptionsVitesseDlg == this)
        OptionsVitesseDlg = nullptr;
    delete ui;
}

void TOptionsVitesseDlg::showEvent(QShowEvent* evenement)
{
    // Only a show made by the program refills the controls; a restore by the window system keeps
    // the edits in progress.
    if (!evenement->spontaneous())
        FormActivate();
    QDialog::showEvent(evenement);
}

void TOptionsVitesseDlg::FormActivate()
{
    // The factor is edited as a whole percentage from 1 to 100: 0.256 shows as 26, and 1.5 is
    // limited to 100. OK then stores the value shown, so 0.256 becomes 0.26 even if the box was
    // not touched.
    ui->EchelleVecteurSE->setValue(static_cast<int>(std::nearbyint(std::clamp(echelleVecteur * 100, 1.0, 100.0))));
    ui->ProlongeCB->setChecked(prolongeAcceleration);
    ui->ProjeteCB->setChecked(projeteVitesse);
    ui->UseSelectCB->setChecked(vecteurPointSelectionne);
    ui->NbreSE->setValue(nbreVecteurs);
    ui->CouleurVitesse->setCouleur(couleurVitesse);
    ui->CouleurAcceleration->setCouleur(couleurAcceleration);
    // The box states the opposite of the global flag; OKBtnClick inverts it again.
    ui->CouleurPointCB->setChecked(!couleurVitesseImposee);

    ListeVar = ListeVariablesVecteurs();
    const QString nomX = grandeurX != nullptr ? grandeurX->nom : QString();
    const QString nomY = grandeurY != nullptr ? grandeurY->nom : QString();
    ui->LabelX->setText(QStringLiteral("Abscissa") + QStringLiteral(" = ") + nomX);
    ui->LabelY->setText(QStringLiteral("y-coordinate") + QStringLiteral(" = ") + nomY);

    // A missing position gives grandeurInconnue, so its lists are still filled but have no
    // selection.
    const auto vitesse = [](const Tgrandeur* g) { return g != nullptr ? IndexVitesse(g->nom) : grandeurInconnue; };
    const auto acceleration = [](const Tgrandeur* g) {
        return g != nullptr ? IndexAcceleration(g->nom) : grandeurInconnue;
    };
    Remplit(ui->VitesseX, ListeVar, vitesse(grandeurX));
    Remplit(ui->VitesseY, ListeVar, vitesse(grandeurY));
    Remplit(ui->AccelerationX, ListeVar, acceleration(grandeurX));
    Remplit(ui->AccelerationY, ListeVar, acceleration(grandeurY));
}

void TOptionsVitesseDlg::OKBtnClick()
{
    // Dividing by 100.0 keeps the fraction: 25 gives 0.25, where an integer division would give 0.
    echelleVecteur = ui->EchelleVecteurSE->value() / 100.0;
    nbreVecteurs = ui->NbreSE->value();
    couleurVitesseImposee = !ui->CouleurPointCB->isChecked();
    prolongeAcceleration = ui->ProlongeCB->isChecked();
    projeteVitesse = ui->ProjeteCB->isChecked();
    vecteurPointSelectionne = ui->UseSelectCB->isChecked();
    couleurVitesse = ui->CouleurVitesse->couleur();
    couleurAcceleration = ui->CouleurAcceleration->couleur();

    // Each call passes the chosen name, the role and the position it belongs to. An empty
    // selection is passed on as an empty name.
    MarqueVecteur(ui->VitesseX->currentText(), gm_vitesse, grandeurX);
    MarqueVecteur(ui->VitesseY->currentText(), gm_vitesse, grandeurY);
    MarqueVecteur(ui->AccelerationX->currentText(), gm_acceleration, grandeurX);
    MarqueVecteur(ui->AccelerationY->currentText(), gm_acceleration, grandeurY);
}
