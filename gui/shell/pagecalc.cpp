/*
 * Asks for one of six calculations and runs it through CalculePage. showEvent refreshes the
 * controls through FormActivate, and the radio buttons alone decide whether the expression box is
 * seen. OK closes the dialog only if OKBtnClick returns true, so a bad expression can be corrected
 * in place.
 */
#include "shell/pagecalc.h"

#include "ui_pagecalc.h"

#include "model/compile_document.h"
#include "shell/pages_calcul.h"
#include "util/tavutil_messages.h"

#include <QPushButton>
#include <QRadioButton>

TPageCalcDlg::TPageCalcDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TPageCalcDlg)
{
    ui->setupUi(this);
    // A change of choice toggles two buttons, and each signal reads the whole group again, so
    // their order does not matter.
    for (QRadioButton* bouton : ui->CalculRG->findChildren<QRadioButton*>())
        connect(bouton, &QRadioButton::toggled, this,
                [this] { ui->ExpGB->setVisible(CalculRGIndex() == 5); });
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] {
        if (OKBtnClick())
            accept();
    });
    connect(ui->CancelBtn, &QPushButton::clicked, this, [this] {
        modeCalculPage = false;
        reject();
    });
    connect(ui->HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(1); });
}

TPageCalcDlg::~TPageCalcDlg()
{
    modeCalculPage = false;
    delete ui;
}

int TPageCalcDlg::CalculRGIndex() const
{
    // The order must match the values of TcalculPage, since OKBtnClick casts this index straight
    // to it.
    const QRadioButton* items[] = {ui->CalculRG0, ui->CalculRG1, ui->CalculRG2,
                                   ui->CalculRG3, ui->CalculRG4, ui->CalculRG5};
    for (int i = 0; i < 6; ++i) {
        if (items[i]->isChecked())
            return i;
    }
    return 0;
}

void TPageCalcDlg::showEvent(QShowEvent* evenement)
{
    FormActivate();
    QDialog::showEvent(evenement);
}

void TPageCalcDlg::FormActivate()
{
    ui->ExpGB->setVisible(CalculRGIndex() == 5);
    const Tgrandeur* commune = tabGrandeurs[0];
    ui->LabelCommun->setText(QStringLiteral("Common quantity: ") + (commune ? commune->nom : QString()));
    ui->EditExp->clear();
}

bool TPageCalcDlg::OKBtnClick()
{
    int pos = 0;
    int lon = 0;
    const TresultatCalculPage resultat =
        CalculePage(static_cast<TcalculPage>(CalculRGIndex()), ui->EditExp->text(), pos, lon);
    switch (resultat) {
    case TresultatCalculPage::erreurCompile: {
        AfficheErreur(texteErreurCompile, 0);
        // The position counts in the expression as compiled, without its blanks.
        ui->EditExp->setFocus();
        const QString texte = ui->EditExp->text();
        int reel = 0;
        int compte = 0;
        // pos counts from 1 without blanks: for "a + b" and pos 3, two characters are passed, reel
        // stops at 3, and the next loop skips the blank to reach b at 4.
        while (reel < texte.size() && compte < pos - 1) {
            if (texte[reel].unicode() > u' ')
                ++compte;
            ++reel;
        }
        while (reel < texte.size() && texte[reel].unicode() <= u' ')
            ++reel;
        ui->EditExp->setSelection(reel, std::max(lon, 1));
        return false;
    }
    case TresultatCalculPage::sansRecouvrement:
        return false;
    default:
        return true;
    }
}
