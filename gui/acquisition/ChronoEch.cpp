/*
 * Fills and reads back the scale dialog. Each showing copies the stored length, interval and time
 * switch into the fields, and OK puts the fields back into them once both numbers pass. Names and
 * units live in the widgets alone and are not reset on opening.
 */
#include "acquisition/ChronoEch.h"

#include "acquisition/ChronoBitmap_mesure.h"
#include "ui_ChronoEch.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/aides.h"

#include <QShortcut>

#include <cmath>

TEchelleMecaBmpDlg* EchelleMecaBmpDlg = nullptr;

TEchelleMecaBmpDlg::TEchelleMecaBmpDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TEchelleMecaBmpDlg)
{
    ui->setupUi(this);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, [] { AfficheAide(aideEchelle); });
    connect(ui->ReferenceCB, &QCheckBox::toggled, this, [this] { ReferenceCBClick(); });
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Later instances leave the pointer alone, so the first one made stays the shared dialog.
    if (EchelleMecaBmpDlg == nullptr)
        EchelleMecaBmpDlg = this;
}

TEchelleMecaBmpDlg::~TEchelleMecaBmpDlg()
{
    if (EchelleMecaBmpDlg == this)
        EchelleMecaBmpDlg = nullptr;
    delete ui;
}

void TEchelleMecaBmpDlg::showEvent(QShowEvent* evenement)
{
    FormActivate();
    QDialog::showEvent(evenement);
}

void TEchelleMecaBmpDlg::FormActivate()
{
    {
        // The toggled signal is blocked because the explicit call to ReferenceCBClick below
        // refreshes the time fields even when the box does not change state.
        const QSignalBlocker bloque(ui->ReferenceCB);
        ui->ReferenceCB->setChecked(AvecT);
    }
    ui->EchelleEdit->setText(FormatReelGeneral(Longueur, 5, 0));
    ui->EditT->setText(FormatReelGeneral(deltaT, 5, 0));
    ReferenceCBClick();
}

void TEchelleMecaBmpDlg::ReferenceCBClick()
{
    const bool t = ui->ReferenceCB->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(ui->nomT), static_cast<QWidget*>(ui->EditT),
                       static_cast<QWidget*>(ui->UniteT), static_cast<QWidget*>(ui->LabelT),
                       static_cast<QWidget*>(ui->LabelUniteT)})
        w->setVisible(t);
}

void TEchelleMecaBmpDlg::OKBtnClick()
{
    const double longueur = LitNombreOuUn(ui->EchelleEdit->text());
    const bool avecT = ui->ReferenceCB->isChecked();
    // With the box clear the hidden field is not read: the interval is 1, and a bad text left
    // there cannot block OK.
    const double intervalle = avecT ? LitNombreOuUn(ui->EditT->text()) : 1;
    // A length or an interval of zero would turn every position or time into 0: the dialog stays
    // open on the field, with what the user typed, and the window keeps its scale.
    const auto refuse = [](QLineEdit* champ, const QString& message) {
        AfficheErreur(message, aideEchelle);
        champ->setFocus();
        champ->selectAll();
    };
    // NaN <= 0 is false, so the finite test is needed to refuse a NaN.
    if (!std::isfinite(longueur) || longueur <= 0) {
        refuse(ui->EchelleEdit, QStringLiteral("The length of the scale must be a positive number."));
        return;
    }
    if (!std::isfinite(intervalle) || intervalle <= 0) {
        refuse(ui->EditT, QStringLiteral("The time between two points must be a positive number."));
        return;
    }
    // Stored only after both checks, so a refusal changes none of the three.
    Longueur = longueur;
    deltaT = intervalle;
    AvecT = avecT;
    accept();
}
