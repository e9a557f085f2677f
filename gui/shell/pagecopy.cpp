/*
 * Collects what a copy of a page needs: the source page, the number of copies, the number of rows
 * and an expression for each of two variables. FormActivate fills the fields from page 1 and the
 * first two variables at each showing. OKBtnClick tries both expressions, then gathers the choices
 * in a TreglageCopie and calls CopiePages; when it returns false the dialog stays open.
 */
#include "shell/pagecopy.h"

#include "ui_pagecopy.h"

#include "model/compile_document.h"
#include "platform/ecran.h"
#include "shell/pages_echantillon.h"
#include "util/tavutil_messages.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace {

// Says why an expression does not compile and selects the faulty text.
void SignaleErreur(QLineEdit* champ, int pos, int lon)
{
    AfficheErreur(texteErreurCompile, 0);
    champ->setFocus();
    // pos counts from 1 and the field from 0, so 4 selects from index 3; a pos of 0 is held at the
    // start, and at least one character is asked for.
    champ->setSelection(std::max(pos - 1, 0), std::max(lon, 1));
}

} // namespace

TPageCopyDlg::TPageCopyDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TPageCopyDlg)
{
    ui->setupUi(this);
    GroupeNmes().Cable(this);
    auto pageChoisie = [this] {
        const int p = ui->PageSE->value();
        // The row count shown follows the page chosen; a number outside 1..NbrePages or an empty
        // slot leaves the old count in place.
        if (p >= 1 && p <= NbrePages && tabPages[p])
            ui->OldNmesEdit->setText(QString::number(tabPages[p]->nmes()));
        GroupeNmes().Rafraichit();
    };
    connect(ui->PageSE, &QSpinBox::valueChanged, this, pageChoisie);
    connect(ui->NbrePageSE, &QSpinBox::valueChanged, this, pageChoisie);
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] {
        if (OKBtnClick())
            accept();
    });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(10); });
}

TPageCopyDlg::~TPageCopyDlg()
{
    delete ui;
}

TgroupeNmes TPageCopyDlg::GroupeNmes() const
{
    // A new group is built over the same six widgets at each call, so what must last between calls
    // has to stay in the widgets.
    return {ui->OldNmesEdit, ui->NewNmesEdit, ui->NmesSpin, ui->UnsurNCB, ui->UnsurNSE, ui->PointsLabel};
}

void TPageCopyDlg::showEvent(QShowEvent* evenement)
{
    FormActivate();
    plateforme::ElargitPourTitre(*this);
    QDialog::showEvent(evenement);
}

void TPageCopyDlg::FormActivate()
{
    indexX = indexVariab[0];
    indexY = indexVariab[1];
    const Tgrandeur* x = tabGrandeurs[indexX];
    const Tgrandeur* y = tabGrandeurs[indexY];
    ui->EditX->setText(x ? x->nom : QString());
    ui->EditY->setText(y ? y->nom : QString());
    ui->LabelX->setText((x ? x->nom : QString()) + u'=');
    ui->LabelY->setText((y ? y->nom : QString()) + u'=');
    {
        // A new maximum or value would run pageChoisie while the row fields still hold the last
        // showing's numbers; they are set below and refreshed once.
        const QSignalBlocker silence(ui->PageSE);
        ui->PageSE->setMaximum(std::max(NbrePages, 1));
        ui->PageSE->setValue(1);
    }
    ui->PageSE->setVisible(NbrePages > 1);
    ui->LabelPageSE->setVisible(NbrePages > 1);
    const QString nmes = QString::number(NbrePages >= 1 && tabPages[1] ? tabPages[1]->nmes() : 0);
    ui->NewNmesEdit->setText(nmes);
    ui->OldNmesEdit->setText(nmes);
    GroupeNmes().Rafraichit();
}

bool TPageCopyDlg::OKBtnClick()
{
    pageCopiee = static_cast<TCodePage>(ui->PageSE->value());
    // The copy gives its first two variables by expressions: without them there is nothing to copy.
    if (NbreVariab < 2) {
        AfficheErreur(QStringLiteral("A page is copied with its first two variables, and this document has "
                                     "fewer than two: nothing was copied."),
                      0);
        return false;
    }
    int pos = 0;
    int lon = 0;
    auto gx = GrandeurEssai(ui->EditX->text(), pos, lon);
    if (!gx) {
        SignaleErreur(ui->EditX, pos, lon);
        return false;
    }
    // Both expressions are tried before CopiePages runs, so a fault in the second leaves no copy
    // made from the first.
    auto gy = GrandeurEssai(ui->EditY->text(), pos, lon);
    if (!gy) {
        SignaleErreur(ui->EditY, pos, lon);
        return false;
    }
    newNmes = std::min(GroupeNmes().nouveau(), NmesMaxEchantillon);
    TreglageCopie reglage;
    reglage.pageCopiee = pageCopiee;
    reglage.nbreCopies = ui->NbrePageSE->value();
    reglage.newNmes = newNmes;
    reglage.unSurN = ui->UnsurNCB->isChecked();
    reglage.facteur = ui->UnsurNSE->value();
    reglage.labelX = ui->LabelX->text();
    reglage.labelY = ui->LabelY->text();
    CopiePages(*gx, *gy, reglage);
    return true;
}
