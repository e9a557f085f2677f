// The options dialog of the statistics window.
#include "analysis/statopt.h"

#include "ui_statopt.h"

#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "util/tavutil_messages.h"

#include <QButtonGroup>
#include <QRadioButton>

TStatOptDlg* StatOptDlg = nullptr;

TStatOptDlg::TStatOptDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TStatOptDlg)
{
    ui->setupUi(this);
    StatOptDlg = this;
    setProperty("aide", 56);
    ClasseGroupe = new QButtonGroup(this);
    const QList<QRadioButton*> modes = {ui->ClasseBtn0, ui->ClasseBtn1, ui->ClasseBtn2, ui->ClasseBtn3,
                                        ui->ClasseBtn4};
    // The button ids 0 to 4 are the class modes themselves: Classe and FixeClasse convert nothing,
    // so the order of the list above must follow TClasseStat.
    for (int k = 0; k < modes.size(); ++k)
        ClasseGroupe->addButton(modes[k], k);
    // idClicked answers the user's clicks and not setChecked, so FixeClasse does not refill the
    // lists; the next showing does.
    connect(ClasseGroupe, &QButtonGroup::idClicked, this, [this] { ClasseGroupeClick(); });
    connect(ui->CibleCB, &QCheckBox::clicked, this, [this] { ClasseGroupeClick(); });
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(56); });
    setSizeGripEnabled(false);
}

TStatOptDlg::~TStatOptDlg()
{
    // The global is cleared only if it still designates this dialog, so destroying an older one
    // leaves a newer one registered.
    if (StatOptDlg == this)
        StatOptDlg = nullptr;
    delete ui;
}

int TStatOptDlg::Classe() const
{
    // With no button checked, checkedId is -1 and the mode reads as 0.
    return std::max(ClasseGroupe->checkedId(), 0);
}

void TStatOptDlg::FixeClasse(int mode)
{
    // A mode from a settings block may be out of range: 7 selects button 4 and -2 selects button
    // 0.
    if (QAbstractButton* b = ClasseGroupe->button(std::clamp(mode, 0, 4)))
        b->setChecked(true);
}

void TStatOptDlg::showEvent(QShowEvent* evenement)
{
    // Run at each showing, because the document's quantities may have changed since the last one.
    FormActivate();
    QDialog::showEvent(evenement);
}

void TStatOptDlg::SelectionneNomStat()
{
    const auto trouves = ui->ListeGr->findItems(NomStat, Qt::MatchExactly);
    // When the stored name is no longer listed, the second row is taken. A list of one row is left
    // without a choice here, and OKBtnClick then takes row 0.
    if (!trouves.isEmpty())
        ui->ListeGr->setCurrentItem(trouves.first());
    else if (ui->ListeGr->count() > 1)
        ui->ListeGr->setCurrentRow(1);
}

void TStatOptDlg::FormActivate()
{
    ui->NombreSpin->setMaximum(32);
    RemplitListeGr();
    ui->EffectifCB->clear();
    for (int k = 0; k < NbreVariab; ++k)
        ui->EffectifCB->addItem(tabGrandeurs[indexVariab[static_cast<std::size_t>(k)]]->nom);
    // A headcount name that is not found gives index -1, hence no selection; OKBtnClick falls back
    // to the first column.
    ui->EffectifCB->setCurrentIndex(ui->EffectifCB->findText(NomEffectif));
    MajControles();
}

void TStatOptDlg::RemplitListeGr()
{
    ui->ListeGr->clear();
    for (int k = 0; k < NbreVariab; ++k)
        ui->ListeGr->addItem(tabGrandeurs[indexVariab[static_cast<std::size_t>(k)]]->nom);
    // Modes 3 and 4 work on columns, so constants and parameters are offered for modes 0 to 2
    // alone. Parameters are numbered from 1, and a missing one is skipped.
    if (Classe() < 3) {
        for (int k = 0; k < NbreConst; ++k)
            ui->ListeGr->addItem(tabGrandeurs[indexConst[static_cast<std::size_t>(k)]]->nom);
        for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
            if (const Tgrandeur* p = tabGrandeurs[CodeGrandeurDeParam(ParamNormal, static_cast<TCodeParam>(k))])
                ui->ListeGr->addItem(p->nom);
    }
    SelectionneNomStat();
}

void TStatOptDlg::ClasseGroupeClick()
{
    // The list is refilled because its content depends on the mode. The selection comes back from
    // NomStat, the last accepted name, and not from the row just highlighted.
    RemplitListeGr();
    MajControles();
}

void TStatOptDlg::MajControles()
{
    ui->EditCible->setVisible(ui->CibleCB->isChecked());
    // All the optional controls are hidden first, so each case below has just its own to show and
    // mode 0 shows none.
    for (QWidget* w : {static_cast<QWidget*>(ui->LabelNombre), static_cast<QWidget*>(ui->NombreSpin),
                       static_cast<QWidget*>(ui->LabelAmplitude), static_cast<QWidget*>(ui->EditAmplitude),
                       static_cast<QWidget*>(ui->LabelDebut), static_cast<QWidget*>(ui->EditDebut),
                       static_cast<QWidget*>(ui->EffectifGB)})
        w->setVisible(false);
    switch (Classe()) {
    case 1:
        ui->LabelNombre->setVisible(true);
        ui->NombreSpin->setVisible(true);
        break;
    case 2:
        for (QWidget* w : {static_cast<QWidget*>(ui->LabelAmplitude), static_cast<QWidget*>(ui->EditAmplitude),
                           static_cast<QWidget*>(ui->LabelDebut), static_cast<QWidget*>(ui->EditDebut)})
            w->setVisible(true);
        break;
    case 3:
        ui->EffectifGB->setTitle(QStringLiteral("Headcount"));
        ui->EffectifGB->setVisible(true);
        break;
    case 4:
        ui->EffectifGB->setTitle(QStringLiteral("Frequency"));
        ui->EffectifGB->setVisible(true);
        break;
    default:
        break;
    }
}

void TStatOptDlg::OKBtnClick()
{
    if (ui->ListeGr->currentRow() < 0 && ui->ListeGr->count() > 0)
        ui->ListeGr->setCurrentRow(0);
    // The names change here and not while the user browses, so Cancel leaves them as they were. An
    // empty list also keeps the old name.
    if (ui->ListeGr->currentItem() != nullptr)
        NomStat = ui->ListeGr->currentItem()->text();
    if (ui->EffectifCB->currentIndex() < 0 && ui->EffectifCB->count() > 0)
        ui->EffectifCB->setCurrentIndex(0);
    if (ui->EffectifCB->currentIndex() >= 0)
        NomEffectif = ui->EffectifCB->currentText();
    accept();
}
