/*
 * One kept dialog offers the choice between moving the origin and creating a shifted quantity. It
 * changes no data itself: the caller sets index, shows it, then acts on the modal result and on
 * LigneCompile.
 */
#include "graphwin/origine.h"

#include "ui_origine.h"

#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_origine.h"

#include <QFontMetrics>
#include <QStyle>

TOrigineDlg* OrigineDlg = nullptr;

TOrigineDlg& OrigineDlgCree(QWidget* proprietaire)
{
    if (OrigineDlg == nullptr)
        OrigineDlg = new TOrigineDlg(proprietaire);
    return *OrigineDlg;
}

TOrigineDlg::TOrigineDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TOrigineDlg)
{
    ui->setupUi(this);
    // The caption is read whole in the title bar, beside the window manager's icon and buttons:
    // the dialog is at least that wide, however short its buttons' texts.
    QFont titre = font();
    titre.setBold(true);
    const int bouton = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    // For a caption 200 pixels wide and a title bar 30 high, the button gets at least 200 + 4 * 30
    // = 320 pixels.
    ui->TempsCourantBtn->setMinimumWidth(QFontMetrics(titre).horizontalAdvance(windowTitle()) + 4 * bouton);
    connect(ui->TempsCourantBtn, &QPushButton::clicked, this, [this] { done(resultatOui); });
    connect(ui->NouveauTempsBtn, &QPushButton::clicked, this, [this] { done(resultatNon); });
    connect(ui->escapeBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TOrigineDlg::~TOrigineDlg()
{
    if (OrigineDlg == this)
        OrigineDlg = nullptr;
    delete ui;
}

void TOrigineDlg::setVisible(bool visible)
{
    // Only the passage from hidden to visible rebuilds the texts.
    if (visible && !isVisible())
        FormActivate();
    QDialog::setVisible(visible);
}

void TOrigineDlg::FormActivate()
{
    // A slot out of range or empty gives an empty name instead of being dereferenced.
    const QString nom =
        index < NbreGrandeurs && tabGrandeurs[index] != nullptr ? tabGrandeurs[index]->nom : QString();
    ui->TempsCourantBtn->setText(QStringLiteral("Change the origin of ") + nom);
    LigneCompile = LigneOrigine(nom);
    ui->NouveauTempsBtn->setText(QStringLiteral("Create ") + LigneCompile);
}
