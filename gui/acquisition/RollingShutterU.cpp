/*
 * Passes the checked radio button on to the shared CorrectionRS as a unit step along x or y at the
 * moment of the click, so the button that accepts the dialog only closes it.
 */
#include "acquisition/RollingShutterU.h"

#include "acquisition/RollingShutterCalc.h"
#include "ui_RollingShutterU.h"

TRollingShutterForm::TRollingShutterForm(QWidget* parent) : QDialog(parent), ui(new Ui::TRollingShutterForm)
{
    ui->setupUi(this);
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
    for (QRadioButton* bouton : {ui->UpBtn, ui->DownBtn, ui->LeftBtn, ui->RightBtn})
        connect(bouton, &QRadioButton::clicked, this, &TRollingShutterForm::UpBtnClick);
}

TRollingShutterForm::~TRollingShutterForm()
{
    delete ui;
}

void TRollingShutterForm::UpBtnClick()
{
    // Without a store the click is dropped; the next opening does not recover it.
    if (CorrectionRS == nullptr)
        return;
    if (ui->UpBtn->isChecked())
        CorrectionRS->setDirection(0, 1);
    else if (ui->DownBtn->isChecked())
        CorrectionRS->setDirection(0, -1);
    else if (ui->LeftBtn->isChecked())
        CorrectionRS->setDirection(1, 0);
    else if (ui->RightBtn->isChecked())
        CorrectionRS->setDirection(-1, 0);
}
