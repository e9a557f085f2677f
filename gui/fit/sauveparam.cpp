/*
 * Lists the parameters that can be saved, afresh and all ticked at each showing, and on OK passes
 * the ticked names one at a time to SauveParametre. The calls share one flag that tells whether a
 * constant changed, and only then is the document marked as modified.
 */
#include "fit/sauveparam.h"

#include "ui_sauveparam.h"

#include "fit/sauveajustement.h"
#include "reglages/tavmain_etat.h"
#include "util/aides.h"
#include "util/tavutil_messages.h"

TSaveParamDlg* SaveParamDlg = nullptr;

TSaveParamDlg::TSaveParamDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TSaveParamDlg)
{
    ui->setupUi(this);
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(aideSauvegarde); });
}

TSaveParamDlg::~TSaveParamDlg()
{
    delete ui;
}

void TSaveParamDlg::showEvent(QShowEvent* evenement)
{
    FormActivate();
    QDialog::showEvent(evenement);
}

void TSaveParamDlg::FormActivate()
{
    ui->ParamListBox->clear();
    for (const QString& nom : ParametresASauver()) {
        auto* item = new QListWidgetItem(nom, ui->ParamListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

void TSaveParamDlg::OKBtnClick()
{
    // The constants are the document's from now on: a save writes them, so Exit asks, unless they
    // held these values already (the parameters saved again as the file keeps them).
    bool change = false;
    for (int j = 0; j < ui->ParamListBox->count(); ++j) {
        const QListWidgetItem* item = ui->ParamListBox->item(j);
        if (item->checkState() != Qt::Checked)
            continue;
        // j is the row in the whole list, unticked rows included: with only the third ticked, the
        // call receives 2.
        if (!SauveParametre(item->text(), j, &change)) {
            AfficheErreur(QStringLiteral("Too many quantities"), 0);
            // The first failure ends the loop, but changes made before it still count in the flag.
            break;
        }
    }
    if (change)
        modifDonnees = true;
}
