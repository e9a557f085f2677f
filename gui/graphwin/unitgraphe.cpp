#include "graphwin/unitgraphe.h"

#include "ui_unitgraphe.h"

#include "model/compile_grandeur.h"
#include "shell/vecteurs_regles.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_texte.h"

#include <QKeyEvent>
#include <QShowEvent>

TunitGrapheDlg* unitGrapheDlg = nullptr;

namespace {

constexpr int aideUniteGraphe = 0;

} // namespace

int ExecuteUnitGraphe(QWidget* proprietaire, Tgrandeur* x, Tgrandeur* y)
{
    if (unitGrapheDlg == nullptr)
        unitGrapheDlg = new TunitGrapheDlg(proprietaire);
    unitGrapheDlg->varX = x;
    unitGrapheDlg->varY = y;
    return unitGrapheDlg->exec();
}

TunitGrapheDlg::TunitGrapheDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TunitGrapheDlg)
{
    ui->setupUi(this);
    ui->EditUniteX->installEventFilter(this);
    ui->EditUniteY->installEventFilter(this);
    connect(ui->UniteXCB, &QCheckBox::clicked, this, &TunitGrapheDlg::UniteXCBClick);
    connect(ui->UniteYCB, &QCheckBox::clicked, this, &TunitGrapheDlg::UniteYCBClick);
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(aideUniteGraphe); });
}

TunitGrapheDlg::~TunitGrapheDlg()
{
    if (unitGrapheDlg == this)
        unitGrapheDlg = nullptr;
    delete ui;
}

void TunitGrapheDlg::showEvent(QShowEvent* evenement)
{
    if (!evenement->spontaneous())
        FormActivate();
    QDialog::showEvent(evenement);
}

void TunitGrapheDlg::FormActivate()
{
    // A missing quantity leaves its group at rest and disabled.
    const auto affiche = [](const Tgrandeur* g, QGroupBox* groupe, const QString& titre, QCheckBox* boite,
                            QLineEdit* edition) {
        groupe->setEnabled(g != nullptr);
        groupe->setTitle(g != nullptr ? titre + QStringLiteral(" : ") + g->nom : groupe->title());
        boite->setChecked(g != nullptr && g->UniteGrapheImposee);
        edition->setText(g != nullptr ? g->UniteGraphe : QString());
    };
    ui->xGB->setTitle(QStringLiteral("x-coordinate"));
    ui->yGB->setTitle(QStringLiteral("y-coordinate"));
    affiche(varX, ui->xGB, QStringLiteral("Abscissa"), ui->UniteXCB, ui->EditUniteX);
    affiche(varY, ui->yGB, QStringLiteral("y-coordinate"), ui->UniteYCB, ui->EditUniteY);
    UniteXCBClick();
    UniteYCBClick();
}

void TunitGrapheDlg::UniteXCBClick()
{
    ui->EditUniteX->setVisible(ui->UniteXCB->isChecked());
    ui->Label1->setVisible(ui->UniteXCB->isChecked());
}

void TunitGrapheDlg::UniteYCBClick()
{
    ui->EditUniteY->setVisible(ui->UniteYCB->isChecked());
    ui->Label2->setVisible(ui->UniteYCB->isChecked());
}

bool TunitGrapheDlg::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::KeyPress && (objet == ui->EditUniteX || objet == ui->EditUniteY)) {
        const QString texte = static_cast<QKeyEvent*>(evenement)->text();
        // Keys without text (arrows, backspace...) and control characters pass.
        const bool passe = texte.isEmpty() || texte.at(0).category() == QChar::Other_Control ||
                           texte == QStringLiteral(".") || IsCaractereUnite(texte.at(0));
        if (!passe)
            return true;
    }
    return QDialog::eventFilter(objet, evenement);
}

void TunitGrapheDlg::OKBtnClick()
{
    const auto stocke = [](Tgrandeur* g, const QCheckBox* boite, const QLineEdit* edition) {
        if (g == nullptr)
            return;
        g->UniteGrapheImposee = boite->isChecked();
        g->UniteGraphe = UniteGrapheSaisie(boite->isChecked(), edition->text());
    };
    stocke(varX, ui->UniteXCB, ui->EditUniteX);
    stocke(varY, ui->UniteYCB, ui->EditUniteY);
}
