/*
 * Changes the number of rows of the current page from a small form. Each showing puts the page's
 * present count in both the old and the new field, so a number typed at an earlier showing is not
 * carried over. OK reads the group of controls, bounds the result, calls EchantillonnePageCourante
 * and closes.
 */
#include "shell/pageechant.h"

#include "ui_pageechant.h"

#include "model/compile_document.h"
#include "shell/pages_echantillon.h"
#include "util/tavutil_messages.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

TPageEchantillonDlg::TPageEchantillonDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TPageEchantillonDlg)
{
    ui->setupUi(this);
    GroupeNmes().Cable(this);
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(82); });
}

TPageEchantillonDlg::~TPageEchantillonDlg()
{
    delete ui;
}

TgroupeNmes TPageEchantillonDlg::GroupeNmes() const
{
    return {ui->OldNmesEdit, ui->NewNmesEdit, ui->NmesSpin, ui->UnsurNCB, ui->UnsurNSE, ui->PointsLabel};
}

void TPageEchantillonDlg::showEvent(QShowEvent* evenement)
{
    FormActivate();
    QDialog::showEvent(evenement);
}

void TPageEchantillonDlg::FormActivate()
{
    const Tgrandeur* x = tabGrandeurs[indexVariab[0]];
    ui->EditX->setText(x ? x->nom : QString());
    // With no valid current page the pointer stays null, and the form shows an empty comment and 0
    // rows.
    const Tpage* page =
        pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
    ui->EditComment->setText(page ? page->TitrePage() : QString());
    ui->EditComment->setVisible(NbrePages > 1);
    ui->LabelPage->setVisible(NbrePages > 1);
    const QString nmes = QString::number(page ? page->nmes() : 0);
    ui->NewNmesEdit->setText(nmes);
    ui->OldNmesEdit->setText(nmes);
    GroupeNmes().Rafraichit();
}

void TPageEchantillonDlg::OKBtnClick()
{
    // The cap applies here, after the entry: a larger number is reduced to NmesMaxEchantillon, and
    // newNmes keeps the reduced one.
    newNmes = std::min(GroupeNmes().nouveau(), NmesMaxEchantillon);
    EchantillonnePageCourante(newNmes, ui->UnsurNCB->isChecked(), ui->UnsurNSE->value());
}
