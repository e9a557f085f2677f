/*
 * Fills a check list with the exportable variables and, on OK, turns the ticked rows into the list
 * of indexes that the caller reads. Row i of the list widget stands for variables_[i], so the two
 * must be cleared and filled together.
 */
#include "io/selColonne.h"

#include "io/texte_export.h"
#include "ui_selColonne.h"

#include <algorithm>

TSelectColonneDlg* SelectColonneDlg = nullptr;

TSelectColonneDlg::TSelectColonneDlg(bool csv, QWidget* parent)
    : QDialog(parent), ui(new Ui::TSelectColonneDlg)
{
    ui->setupUi(this);
    ui->CSVCB->setVisible(csv);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TSelectColonneDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FormActivate();
}

TSelectColonneDlg::~TSelectColonneDlg()
{
    // Another dialog may have been registered since; its pointer must survive this one's end.
    if (SelectColonneDlg == this)
        SelectColonneDlg = nullptr;
    delete ui;
}

void TSelectColonneDlg::FormActivate()
{
    SelVariab.clear();
    variables_.clear();
    ui->GrandeursListBox->clear();
    for (const TvariableExport& v : VariablesExportables()) {
        auto* ligne = new QListWidgetItem(v.ligne, ui->GrandeursListBox);
        ligne->setFlags(ligne->flags() | Qt::ItemIsUserCheckable);
        ligne->setCheckState(Qt::Checked);
        variables_.push_back(v.index);
    }
    // About 22 pixels a row plus 60, within 240 and 420: 10 variables give 280, 5 give 170, raised
    // to 240.
    resize(width(), std::clamp(22 * static_cast<int>(variables_.size()) + 60, 240, 420));
}

void TSelectColonneDlg::OKBtnClick()
{
    SelVariab.clear();
    for (int i = 0; i < ui->GrandeursListBox->count(); ++i)
        if (ui->GrandeursListBox->item(i)->checkState() == Qt::Checked)
            SelVariab.push_back(variables_[static_cast<std::size_t>(i)]);
    accept();
}
