/*
 * Lets the user tick the page constants whose names go into ListeParamAffiches. The ticks are
 * rebuilt from that shared list at each showing, and OK rewrites it whole, so a name that is no
 * longer a page constant drops out.
 */
#include "shell/selparam.h"

#include "ui_selparam.h"

#include "model/compile_document.h"
#include "reglages/tavmain_etat.h"

#include <QListWidgetItem>
#include <QPushButton>

TselParamDlg::TselParamDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TselParamDlg)
{
    ui->setupUi(this);
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TselParamDlg::~TselParamDlg()
{
    delete ui;
}

void TselParamDlg::showEvent(QShowEvent* evenement)
{
    FormActivate();
    QDialog::showEvent(evenement);
    // Centred on the main window.
    if (QWidget* principale = parentWidget() ? parentWidget()->window() : nullptr) {
        // The frame is read only now, since FormActivate may have changed the height that the
        // centring uses.
        QRect cadre = frameGeometry();
        cadre.moveCenter(principale->frameGeometry().center());
        move(cadre.topLeft());
    }
}

void TselParamDlg::FormActivate()
{
    ui->ParamListBox->clear();
    for (int i = 0; i < NbreConst; ++i) {
        const QString nom = tabGrandeurs[indexConst[i]]->nom;
        auto* item = new QListWidgetItem(nom, ui->ParamListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ListeParamAffiches.contains(nom) ? Qt::Checked : Qt::Unchecked);
    }
    // An empty list has no row to measure, so 16 stands in. With rows of 16, 12 constants give 12
    // * 17 + 30 = 234 and a resize; 5 give 115, and the height stays.
    const int ligne = ui->ParamListBox->sizeHintForRow(0) > 0 ? ui->ParamListBox->sizeHintForRow(0) : 16;
    const int hauteur = ui->ParamListBox->count() * (ligne + 1) + 30;
    if (hauteur > 180)
        resize(width(), hauteur);
}

void TselParamDlg::OKBtnClick()
{
    // The choice is saved with the document: another one is a change Exit asks about.
    const QStringList avant = ParamAffichesVerifies();
    // avant is a separate copy, so emptying the list here does not alter it.
    ListeParamAffiches.clear();
    for (int i = 0; i < ui->ParamListBox->count(); ++i) {
        const QListWidgetItem* item = ui->ParamListBox->item(i);
        if (item->checkState() == Qt::Checked)
            ListeParamAffiches << item->text();
    }
    if (ParamAffichesVerifies() != avant)
        modifDonnees = true;
}
