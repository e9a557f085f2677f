/*
 * Copies a text annotation into the controls of a dialog and, on OK, back again. The caller sets
 * DessinLoc first; showing the dialog then runs FormActivate, which loads the controls and
 * rebuilds ListeVar, and OKBtnClick later turns the combo box indexes back into names through that
 * same list. Cancel leaves the annotation untouched, since nothing is written before OK.
 * NotSousDessin, decided at load time, tells both directions whether the text itself may be
 * edited.
 */
#include "graph/lecturetextedlg.h"

#include "ui_lecturetextedlg.h"

#include "graph/dessin.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "platform/couleurs.h"
#include "util/tavutil_messages.h"

#include <QShowEvent>
#include <algorithm>

TLectureTexteDlg* LectureTexteDlg = nullptr;

namespace {

constexpr int aideTexte = 57;

} // namespace

TLectureTexteDlg::TLectureTexteDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TLectureTexteDlg)
{
    ui->setupUi(this);
    LectureTexteDlg = this;
    connect(ui->OKBtn, &QPushButton::clicked, this, &TLectureTexteDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(aideTexte); });
    // The signal comes only when the state changes, so FormActivate also sets this visibility
    // itself: loading a value equal to the current one would emit nothing.
    connect(ui->OpaqueCB, &QCheckBox::toggled, ui->OpaqueColorBox, &QWidget::setVisible);
}

TLectureTexteDlg::~TLectureTexteDlg()
{
    // A second dialog takes over the global pointer when built; the test keeps the end of an older
    // one from clearing it.
    if (LectureTexteDlg == this) {
        LectureTexteDlg = nullptr;
    }
    delete ui;
}

void TLectureTexteDlg::showEvent(QShowEvent* evenement)
{
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; reloading then would throw away what the user has typed.
    if (!evenement->spontaneous()) {
        FormActivate();
    }
    QDialog::showEvent(evenement);
}

void TLectureTexteDlg::FormActivate()
{
    if (DessinLoc == nullptr) {
        return;
    }
    const Tdessin& d = *DessinLoc;
    NotSousDessin = d.Identification != identDroite;
    // A line's caption says what the line gives: only its look is edited.
    ui->PageControl->setTabVisible(ui->PageControl->indexOf(ui->TexteSheet), NotSousDessin);
    ui->LigneRappelCB->setVisible(NotSousDessin);
    ui->MotifRG->setVisible(NotSousDessin);
    ui->CouleurCombo->setVisible(NotSousDessin);
    ui->CouleurLabel->setVisible(NotSousDessin);
    if (NotSousDessin) {
        ui->PageControl->setCurrentWidget(ui->TexteSheet);
        ui->Edit->setPlainText(d.Texte.join(u'\n'));
        ui->Edit->setFocus();
    } else {
        ui->PageControl->setCurrentWidget(ui->OptionsSheet);
    }
    ui->CadreCB->setChecked(d.avecCadre);
    ui->VerticalCB->setChecked(d.vertical);
    ui->LigneRappelCB->setChecked(d.avecLigneRappel);
    ui->MotifRG->setItemIndex(d.MotifTexte);
    ui->CouleurCombo->setCouleur(d.pen.couleur);
    ui->penwidthSE->setValue(d.pen.largeur);
    ui->SpinEditHauteur->setValue(d.hauteur);
    ui->OpaqueCB->setChecked(d.isOpaque);
    ui->OpaqueColorBox->setVisible(d.isOpaque);
    ui->OpaqueColorBox->setCouleur(d.couleurFond);
    ui->TitreRG->setItemIndex(d.isTitre ? 1 : 0);

    ListeVar.clear();
    ListeVar.append(NomsGuidesDessin(QStringLiteral("mouse")));
    // A name that is empty or no longer offered selects entry 0: indexOf gives -1, which max
    // raises to 0.
    for (auto [liste, nom] : {std::pair{ui->Xcb, d.nomX}, std::pair{ui->Ycb, d.nomY}}) {
        liste->clear();
        liste->addItems(ListeVar);
        liste->setCurrentIndex(nom.isEmpty() ? 0 : std::max(0, static_cast<int>(ListeVar.indexOf(nom))));
    }
    // The maximum goes first, because a spin box cuts a value down to its current maximum.
    ui->NumeroPageSE->setMaximum(NbrePages);
    ui->NumeroPageSE->setValue(d.NumPage);
    ui->PageGB->setVisible(NbrePages > 1);
}

void TLectureTexteDlg::OKBtnClick()
{
    if (DessinLoc == nullptr) {
        reject();
        return;
    }
    Tdessin& d = *DessinLoc;
    d.pen.couleur = ui->CouleurCombo->couleur();
    d.pen.largeur = ui->penwidthSE->value();
    d.isOpaque = ui->OpaqueCB->isChecked();
    d.isTitre = ui->TitreRG->itemIndex() > 0;
    d.couleurFond = plateforme::CouleurRGB(ui->OpaqueColorBox->couleur());
    d.hauteur = ui->SpinEditHauteur->value();
    if (NotSousDessin) {
        d.Texte = ui->Edit->toPlainText().split(u'\n');
    }
    d.avecCadre = ui->CadreCB->isChecked();
    d.vertical = ui->VerticalCB->isChecked();
    d.avecLigneRappel = ui->LigneRappelCB->isChecked();
    // A negative index means no choice is selected; the old motif then stays.
    if (const int motif = ui->MotifRG->itemIndex(); motif >= 0) {
        d.MotifTexte = static_cast<TmotifTexte>(motif);
    }
    d.PositionsDepuisPixels();
    if (Trepere* r = d.RepereCourant()) {
        // value(0) gives an empty string when the text has no line, where a plain index would
        // fail.
        r->Texte = d.Texte.value(0);
    }
    // "mouse" keeps the name chosen before.
    if (ui->Xcb->currentIndex() > 0) {
        d.nomX = ListeVar.value(ui->Xcb->currentIndex());
    }
    if (ui->Ycb->currentIndex() > 0) {
        d.nomY = ListeVar.value(ui->Ycb->currentIndex());
    }
    d.NumPage = ui->NumeroPageSE->value();
    if (d.Identification == identCoord) {
        // Every point label follows.
        motifIdent = d.MotifTexte;
        hauteurIdent = d.hauteur;
        cadreIdent = d.avecCadre;
        opaqueIdent = d.isOpaque;
        couleurIdent = d.couleurFond;
    }
    accept();
}
