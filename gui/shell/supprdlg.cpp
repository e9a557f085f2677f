/*
 * Runs a command on a quantity picked from a list. ChoisitGrandeur stores the operation and the
 * default name, then shows the one dialog; showEvent calls FormActivate, which reads both, so they
 * must be set first. OK passes the name to ExecuteOperation and closes only when the command was
 * done.
 */
#include "shell/supprdlg.h"

#include "ui_supprdlg.h"

#include "reglages/options_reglages.h"
#include "shell/liensvaleurs.h"

TSuppressionDlg* SuppressionDlg = nullptr;

TSuppressionDlg::TSuppressionDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TSuppressionDlg)
{
    ui->setupUi(this);
    SuppressionDlg = this;
    connect(ui->OKBtn, &QPushButton::clicked, this, &TSuppressionDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &TSuppressionDlg::CancelBtnClick);
}

TSuppressionDlg::~TSuppressionDlg()
{
    if (SuppressionDlg == this)
        SuppressionDlg = nullptr;
    delete ui;
}

void TSuppressionDlg::showEvent(QShowEvent* evenement)
{
    FormActivate();
    QDialog::showEvent(evenement);
}

void TSuppressionDlg::FormActivate()
{
    const TlibellesOperation libelles = LibellesOperation(Operation);
    setWindowTitle(libelles.titre);
    ui->Label1->setText(libelles.premier);
    ui->Label2->setText(libelles.second);
    ui->ListeVariableBox->clear();
    ui->ListeVariableBox->addItems(ListeOperation(Operation));
    // Without a match no row is made current, so a nomDefaut missing from the list does not fall
    // on another quantity.
    const QList<QListWidgetItem*> trouves = ui->ListeVariableBox->findItems(nomDefaut, Qt::MatchExactly);
    if (trouves.isEmpty())
        ui->ListeVariableBox->setCurrentRow(-1);
    else
        ui->ListeVariableBox->setCurrentItem(trouves.first());
    ui->SansTriCB->setVisible(libelles.avecTri);
    ui->SansTriCB->setChecked(sansTri);
}

void TSuppressionDlg::OKBtnClick()
{
    const QListWidgetItem* choisi = ui->ListeVariableBox->currentItem();
    // A row can be current without being selected, so both are tested; without a selection the
    // name passed is empty.
    const QString nom = choisi && choisi->isSelected() ? choisi->text() : QString();
    if (Operation == oTriVariable)
        sansTri = ui->SansTriCB->isChecked();
    const TsuiteOperation suite = ExecuteOperation(Operation, nom);
    if (!suite.fait)
        return;
    if (suite.trierVariable >= 0 && liensValeurs.TrierVariables)
        liensValeurs.TrierVariables(suite.trierVariable);
    if (!suite.ligneMemo.isEmpty())
        AjouteLignesMemoValeurs({suite.ligneMemo});
    accept();
}

void TSuppressionDlg::CancelBtnClick()
{
    // The sort choice is kept even on Cancel, but only while its box is on show.
    if (ui->SansTriCB->isVisible())
        sansTri = ui->SansTriCB->isChecked();
    reject();
}

bool ChoisitGrandeur(QWidget* parent, Toperation operation, const QString& nomDefaut)
{
    // The constructor stores the new dialog in SuppressionDlg, so the result of new is not kept
    // here. If the parent that owns it goes, the destructor clears the pointer and a later call
    // makes another.
    if (!SuppressionDlg)
        new TSuppressionDlg(parent);
    SuppressionDlg->Operation = operation;
    SuppressionDlg->nomDefaut = nomDefaut;
    return SuppressionDlg->exec() == QDialog::Accepted;
}
