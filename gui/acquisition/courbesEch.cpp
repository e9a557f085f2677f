/*
 * Edits the scale of a curve picture: axis bounds, logarithmic, polar and orthonormal choices.
 * Data makes a round trip: FormActivate() copies `echelle` into the fields each time the dialog is
 * shown, and OKBtnClick() reads them back and accepts. Cancelling leaves `echelle` untouched, as
 * nothing else here writes to it. MajPolaire() adapts the fields to the polar box, both when the
 * user toggles it and when the dialog is filled.
 */
#include "acquisition/courbesEch.h"

#include "ui_courbesEch.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/aides.h"

#include <QShortcut>

TEchelleBmpDlg* EchelleBmpDlg = nullptr;

namespace {

const QString degre = QStringLiteral("°");

// All the digits a double holds: OK reads the fields back, so a shorter text would move the axis
// each time the dialog is answered unchanged (1000.25 to 1000.75 became 1000.3 to 1000.8).
QString TexteBorneEchelle(double x)
{
    return FormatReelGeneral(x, 15, 0);
}

} // namespace

TEchelleBmpDlg::TEchelleBmpDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TEchelleBmpDlg)
{
    ui->setupUi(this);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, [] { AfficheAide(aideEchelle); });
    connect(ui->PolaireCB, &QCheckBox::toggled, this, [this] { MajPolaire(); });
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // The first dialog made takes the global pointer; a further one leaves it alone, and the
    // destructor clears it for its owner alone.
    if (EchelleBmpDlg == nullptr)
        EchelleBmpDlg = this;
}

TEchelleBmpDlg::~TEchelleBmpDlg()
{
    if (EchelleBmpDlg == this)
        EchelleBmpDlg = nullptr;
    delete ui;
}

void TEchelleBmpDlg::showEvent(QShowEvent* evenement)
{
    // The fields are filled before the base class handles the event, so the dialog does not appear
    // with its previous values.
    FormActivate();
    QDialog::showEvent(evenement);
}

void TEchelleBmpDlg::FormActivate()
{
    ui->EditX->setText(TexteBorneEchelle(echelle.MaxiX));
    ui->EditY->setText(TexteBorneEchelle(echelle.maxiY));
    ui->EditX0->setText(TexteBorneEchelle(echelle.MiniX));
    ui->EditY0->setText(TexteBorneEchelle(echelle.miniY));
    ui->logxcb->setChecked(echelle.echelleLogX);
    ui->logycb->setChecked(echelle.echelleLogY);
    // Without this, setChecked() would run MajPolaire() through `toggled` when the box changes,
    // and not when it keeps its value. Blocked, the update is left to the single call at the end,
    // which runs in both cases.
    const QSignalBlocker bloque(ui->PolaireCB);
    ui->PolaireCB->setChecked(echelle.polaire);
    ui->OrthoCB->setChecked(echelle.orthonorme);
    // Has to follow the filling of the fields, because in polar mode it overwrites EditY0 with 0.
    MajPolaire();
}

void TEchelleBmpDlg::MajPolaire()
{
    const bool p = ui->PolaireCB->isChecked();
    ui->EditX0->setVisible(!p);
    ui->EditX->setVisible(!p);
    ui->logxcb->setVisible(!p);
    ui->logycb->setVisible(!p);
    ui->EditY0->setEnabled(!p);
    ui->UniteX->setEnabled(!p);
    if (p) {
        ui->LabelX->setText(QStringLiteral("Angle"));
        // The degree sign is not remembered as a unit, since this method can run twice in polar
        // mode. From "m", the first run stores "m" and shows "°", the second stores nothing, and
        // leaving polar mode brings "m" back.
        if (ui->UniteX->text() != degre)
            oldUniteX = ui->UniteX->text();
        ui->UniteX->setText(degre);
        ui->EditY0->setText(QStringLiteral("0"));
        ui->LabelY->setText(QStringLiteral("Radius"));
    } else {
        // A unit other than the degree sign is left as typed, so a refresh outside polar mode does
        // not replace it.
        if (ui->UniteX->text() == degre)
            ui->UniteX->setText(oldUniteX);
        ui->LabelX->setText(QStringLiteral("Horizontal axis"));
        ui->LabelY->setText(QStringLiteral("Vertical axis"));
    }
}

void TEchelleBmpDlg::OKBtnClick()
{
    const bool polaire = ui->PolaireCB->isChecked();
    // The log boxes are hidden but may stay ticked in polar mode, so the polar choice overrides
    // them in the stored scale.
    echelle.echelleLogX = ui->logxcb->isChecked() && !polaire;
    echelle.echelleLogY = ui->logycb->isChecked() && !polaire;
    echelle.polaire = polaire;
    echelle.orthonorme = ui->OrthoCB->isChecked();
    const TbornesAxe x = LitBornesAxe(ui->EditX0->text(), ui->EditX->text(), ui->logxcb->isChecked());
    echelle.MiniX = x.mini;
    echelle.MaxiX = x.maxi;
    // In polar mode the y row is the radius, from 0 at the origin to its end: a log box left
    // ticked under it would move the end typed (2 became 3 against the origin 2 of a log axis).
    const TbornesAxe y = LitBornesAxe(ui->EditY0->text(), ui->EditY->text(), echelle.echelleLogY);
    echelle.miniY = y.mini;
    echelle.maxiY = y.maxi;
    modifierPointCourant = ui->modifPointCB->isChecked();
    // Comes last, so `echelle` and modifierPointCourant are complete when the caller sees the
    // dialog accepted.
    accept();
}

// These accessors read the fields themselves, so they give the text as it stands, typed or set by
// code. In polar mode UniteX() returns "°".
QString TEchelleBmpDlg::NomX() const { return ui->NomX->text(); }
QString TEchelleBmpDlg::NomY() const { return ui->NomY->text(); }
QString TEchelleBmpDlg::UniteX() const { return ui->UniteX->text(); }
QString TEchelleBmpDlg::UniteY() const { return ui->UniteY->text(); }
QString TEchelleBmpDlg::SignifX() const { return ui->signifx->text(); }
QString TEchelleBmpDlg::SignifY() const { return ui->signify->text(); }
