/*
 * Lets the user tick which experimental variables stay together, then hands the ticks to
 * DistribuePages. Each showing rebuilds the list, so ticks left by a cancelled dialog are lost,
 * and OK closes the dialog without testing a result.
 */
#include "shell/pageDistrib.h"

#include "ui_pageDistrib.h"

#include "model/compile_document.h"
#include "shell/pages_distribution.h"
#include "util/tavutil_messages.h"

#include <QListWidgetItem>
#include <QPushButton>

#include <vector>

TPageDistribDlg::TPageDistribDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TPageDistribDlg)
{
    ui->setupUi(this);
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(10); });
}

TPageDistribDlg::~TPageDistribDlg()
{
    delete ui;
}

void TPageDistribDlg::showEvent(QShowEvent* evenement)
{
    FormActivate();
    QDialog::showEvent(evenement);
}

void TPageDistribDlg::FormActivate()
{
    ui->ParamListBox->clear();
    for (int i = 0; i < NbreVariabExp; ++i) {
        auto* item = new QListWidgetItem(tabGrandeurs[indexVariabExp[i]]->nom, ui->ParamListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
    }
}

void TPageDistribDlg::OKBtnClick()
{
    QStringList noms;
    std::vector<bool> gardees;
    // The two lists run in parallel, one entry per row: with x and y ticked and z not, noms is x,
    // y, z and gardees is true, true, false.
    for (int i = 0; i < ui->ParamListBox->count(); ++i) {
        noms << ui->ParamListBox->item(i)->text();
        gardees.push_back(ui->ParamListBox->item(i)->checkState() == Qt::Checked);
    }
    DistribuePages(noms, gardees);
}
