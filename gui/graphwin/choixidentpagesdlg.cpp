/*
 * Holds the ticks that decide what a page legend writes, and answers the questions the legend asks
 * about them. InitParam rebuilds the list from the document's constants followed by the fitted
 * parameters, and the query methods read the controls directly, so there is no second copy of the
 * state to keep in step.
 */
#include "graphwin/choixidentpagesdlg.h"

#include "ui_choixidentpagesdlg.h"

#include "model/compile_document.h"
#include "model/compile_grandeur.h"

#include <QSet>

TChoixIdentPagesDlg* ChoixIdentPagesDlg = nullptr;

// Only the first call uses proprietaire; the same dialog is returned until it is destroyed.
TChoixIdentPagesDlg& ChoixIdentPagesDlgCree(QWidget* proprietaire)
{
    if (ChoixIdentPagesDlg == nullptr)
        ChoixIdentPagesDlg = new TChoixIdentPagesDlg(proprietaire);
    return *ChoixIdentPagesDlg;
}

TChoixIdentPagesDlg::TChoixIdentPagesDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TChoixIdentPagesDlg)
{
    ui->setupUi(this);
    connect(ui->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TChoixIdentPagesDlg::~TChoixIdentPagesDlg()
{
    if (ChoixIdentPagesDlg == this)
        ChoixIdentPagesDlg = nullptr;
    delete ui;
}

bool TChoixIdentPagesDlg::CommentaireCoche() const
{
    return ui->CommentaireCB->isChecked();
}

bool TChoixIdentPagesDlg::PanneauLateral() const
{
    return ui->NewIdentPageCB->isChecked();
}

int TChoixIdentPagesDlg::NombreItems() const
{
    return ui->ListeConstBox->count();
}

bool TChoixIdentPagesDlg::ItemCoche(int item) const
{
    // item() gives null for an index outside the list, which counts as not ticked.
    const QListWidgetItem* i = ui->ListeConstBox->item(item);
    return i != nullptr && i->checkState() == Qt::Checked;
}

void TChoixIdentPagesDlg::InitParam()
{
    // Ticks are remembered by name, not position, so they survive constants being added or
    // reordered; items that share a name share the tick.
    QSet<QString> coches;
    for (int i = 0; i < ui->ListeConstBox->count(); ++i)
        if (ItemCoche(i))
            coches.insert(ui->ListeConstBox->item(i)->text());
    ui->ListeConstBox->clear();
    QStringList noms;
    for (int i = 0; i < NbreConst; ++i) {
        const TcodeGrandeur index = indexConst[static_cast<std::size_t>(i)];
        if (index != grandeurInconnue && index < NbreMaxGrandeurs && tabGrandeurs[index] != nullptr)
            noms.append(tabGrandeurs[index]->nom);
        else
            noms.append(QString());
    }
    // Parameters count from 1: with 3 constants, parameter 1 is item 3.
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k) {
        const Tgrandeur* p = tabParametres[ParamNormal][k];
        noms.append(p != nullptr ? p->nom : QString());
    }
    for (const QString& nom : noms) {
        auto* item = new QListWidgetItem(nom, ui->ListeConstBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(coches.contains(nom) ? Qt::Checked : Qt::Unchecked);
    }
}
