/*
 * Moves the tangent settings between shared variables and controls: FormActivate loads them each
 * time the program shows the dialog, and OKBtnClick writes them back. TangenteCBChange adapts the
 * layout to the kind of tangent and to the options button. The number of derivative points is
 * edited in pointsDerivee_, and a changed number makes OK recalculate the document and notify the
 * other views.
 */
#include "graphwin/choixtangente.h"

#include "ui_choixtangente.h"

#include "model/compile_document.h"
#include "model/compile_page.h"
#include "model/compile_recalcul.h"
#include "model/notification.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/options_dialogue.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_messages.h"

#include <QShowEvent>

#include <algorithm>
#include <cmath>

TChoixTangenteDlg* ChoixTangenteDlg = nullptr;

namespace {

// The marker kind of each item of the list.
constexpr TligneRappel genresTangente[] = {lrEquivalence, lrEquivalenceManuelle, lrTangente};
// The index of lrTangente in genresTangente, also used as the upper bound when indexing that
// table; the two must change together.
constexpr int itemTangenteSimple = 2;
constexpr int dernierTrait = psDashDotDot;
// Item k of LargeurCB means a factor of 1/(k + 1), so the last item, 4, gives 1/5.
constexpr int dernierLargeur = 4;
// The derivative points: odd, 3 to 15.
constexpr int pointsTangenteMin = 3;
constexpr int pointsTangenteMax = 15;

} // namespace

TChoixTangenteDlg& ChoixTangenteDlgCree(QWidget* proprietaire)
{
    // The parent is fixed by the first call; the destructor clears the pointer, so a dialog
    // deleted with its parent is made anew on the next call.
    if (ChoixTangenteDlg == nullptr)
        ChoixTangenteDlg = new TChoixTangenteDlg(proprietaire);
    return *ChoixTangenteDlg;
}

TChoixTangenteDlg::TChoixTangenteDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TChoixTangenteDlg)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    connect(ui->TangenteCB, &QComboBox::currentIndexChanged, this, &TChoixTangenteDlg::TangenteCBChange);
    connect(ui->OptionsBtn, &QToolButton::toggled, this, &TChoixTangenteDlg::OptionsBtnClick);
    connect(ui->SpinButton1Bas, &QToolButton::clicked, this, &TChoixTangenteDlg::SpinButton1DownClick);
    connect(ui->SpinButton1Haut, &QToolButton::clicked, this, &TChoixTangenteDlg::SpinButton1UpClick);
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] {
        // Settings are stored before accept, so a caller waiting in exec finds them up to date.
        OKBtnClick();
        accept();
    });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TChoixTangenteDlg::~TChoixTangenteDlg()
{
    if (ChoixTangenteDlg == this)
        ChoixTangenteDlg = nullptr;
    delete ui;
}

void TChoixTangenteDlg::showEvent(QShowEvent* evenement)
{
    // A spontaneous show comes from the window system, such as a restore after minimising;
    // reloading then would throw away the edits in progress.
    if (!evenement->spontaneous())
        FormActivate();
    QDialog::showEvent(evenement);
}

void TChoixTangenteDlg::FormActivate()
{
    // Keeps the index change from running TangenteCBChange on half-loaded controls; it is called
    // once at the end instead.
    const QSignalBlocker blocage(ui->TangenteCB);
    ui->TangenteCB->setCurrentIndex(ligneRappelTangente == lrTangente              ? itemTangenteSimple
                                    : ligneRappelTangente == lrEquivalenceManuelle ? 1
                                                                                   : 0);
    // Opens the options when a coefficient other than the usual 1 is in force, so that it does not
    // act unseen.
    if (coeffStoechBecher > 1 || coeffStoechBurette > 1) {
        const QSignalBlocker blocageOptions(ui->OptionsBtn);
        ui->OptionsBtn->setChecked(true);
    }
    // The factor is the inverse of a whole number of halves of the axis: 1, 1/2 ... 1/5.
    const int largeur = largeurTangente > 0 ? static_cast<int>(std::nearbyint(1 / largeurTangente)) - 1 : 2;
    ui->LargeurCB->setCurrentIndex(std::clamp(largeur, 0, dernierLargeur));
    pointsDerivee_ = nbrePointsDerivee;
    ui->NbreEdit->setText(QString::number(pointsDerivee_));
    ui->GridCB->setChecked(avecTableauValeurs);
    ui->TangenteColor->setCouleur(couleurTangente);
    ui->TraitCB->setCurrentIndex(std::clamp(static_cast<int>(styleTangente), 0, dernierTrait));
    TangenteCBChange();
}

void TChoixTangenteDlg::TangenteCBChange()
{
    const bool simple = ui->TangenteCB->currentIndex() == itemTangenteSimple;
    const bool options = ui->OptionsBtn->isChecked();
    ui->OptionsPC->setVisible(options);
    // The stoichiometry tab concerns the two equivalence kinds only, the width only the simple
    // tangent.
    ui->OptionsPC->setTabVisible(ui->OptionsPC->indexOf(ui->StoechTS), !simple);
    ui->LargeurCB->setVisible(simple);
    ui->LabelLargeur->setVisible(simple);
    adjustSize();
}

void TChoixTangenteDlg::OptionsBtnClick()
{
    TangenteCBChange();
}

void TChoixTangenteDlg::SpinButton1DownClick()
{
    // Steps of 2 keep an odd count odd: 7, 5, 3, then no further.
    if (pointsDerivee_ > pointsTangenteMin)
        pointsDerivee_ -= 2;
    ui->NbreEdit->setText(QString::number(pointsDerivee_));
}

void TChoixTangenteDlg::SpinButton1UpClick()
{
    if (pointsDerivee_ < pointsTangenteMax)
        pointsDerivee_ += 2;
    ui->NbreEdit->setText(QString::number(pointsDerivee_));
}

void TChoixTangenteDlg::OKBtnClick()
{
    // A list without a selection (-1) falls back to item 0, lrEquivalence.
    const int item = std::clamp(ui->TangenteCB->currentIndex(), 0, itemTangenteSimple);
    ligneRappelTangente = genresTangente[item];
    avecTableauValeurs = ui->GridCB->isChecked();
    ligneRappelCourante = ligneRappelTangente;
    styleTangente = static_cast<TPenStyle>(std::clamp(ui->TraitCB->currentIndex(), 0, dernierTrait));
    if (item != itemTangenteSimple) {
        coeffStoechBecher = ui->Becher->value();
        coeffStoechBurette = ui->Burette->value();
        // The current page keeps its own copy of the coefficients, written only if that page
        // exists.
        if (pageCourante >= 1 && pageCourante <= NbrePages && tabPages[pageCourante]) {
            tabPages[pageCourante]->StoechBecher = coeffStoechBecher;
            tabPages[pageCourante]->StoechBurette = coeffStoechBurette;
        }
    } else {
        // A simple tangent works with 1 and 1; the coefficients stored in the page are left alone.
        coeffStoechBecher = 1;
        coeffStoechBurette = 1;
    }
    largeurTangente = 1.0 / (std::clamp(ui->LargeurCB->currentIndex(), 0, dernierLargeur) + 1);
    couleurTangente = ui->TangenteColor->couleur();
    if (pointsDerivee_ != nbrePointsDerivee) {
        // The document saves the points, and its derivatives are calculated with them.
        nbrePointsDerivee = pointsDerivee_;
        if (pageCourante > 0)
            modifDonnees = true;
        // The recalculation precedes the messages so that the views told to refresh read the new
        // values and derivatives.
        RecalculGeneral();
        EnvoieMessageMaj(MajValeur);
        EnvoieMessageMaj(MajDerivee);
    }
}
