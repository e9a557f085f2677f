/*
 * Asks what becomes of a merged file's variable that the document lacks, and answers through the
 * result code; nom must be set before showing, since each show rebuilds the message and the list
 * from it.
 */
#include "io/fusiondlg.h"

#include "model/compile_document.h"
#include "ui_fusiondlg.h"
#include "util/tavutil_messages.h"

#include <QKeyEvent>

TFusionDlg* FusionDlg = nullptr;

namespace {

constexpr int aideFusion = 28;

} // namespace

TFusionDlg::TFusionDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TFusionDlg)
{
    ui->setupUi(this);
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { done(resultatCree); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { done(resultatRemplace); });
    // This button stops the merge; the help page itself opens with F1.
    connect(ui->HelpBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TFusionDlg::~TFusionDlg()
{
    if (FusionDlg == this)
        FusionDlg = nullptr;
    delete ui;
}

void TFusionDlg::FormActivate()
{
    ui->Label1->setText(nom + QStringLiteral(" does not exist"));
    ui->NomCB->clear();
    for (int i = 0; i < NbreGrandeurs; ++i) {
        const Tgrandeur* g = tabGrandeurs[i];
        // Filtering makes rows differ from indexes: with experimental variables at 0 and 3 only,
        // row 1 is tabGrandeurs[3].
        if (g->genreG == Variable && g->fonct->genreC == g_experimentale)
            ui->NomCB->addItem(g->nom);
    }
    ui->NomCB->setCurrentIndex(ui->NomCB->count() > 0 ? 0 : -1);
    adjustSize();
}

void TFusionDlg::showEvent(QShowEvent* evenement)
{
    FormActivate();
    QDialog::showEvent(evenement);
}

void TFusionDlg::keyPressEvent(QKeyEvent* evenement)
{
    if (evenement->key() == Qt::Key_F1) {
        AfficheAide(aideFusion);
        return;
    }
    // Escape must reach the base class, which rejects the dialog.
    QDialog::keyPressEvent(evenement);
}
