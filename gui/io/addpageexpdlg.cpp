#include "io/addpageexpdlg.h"

#include "ui_addpageexpdlg.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

TAddPageExpDlg* AddPageExpDlg = nullptr;

TAddPageExpDlg::TAddPageExpDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TAddPageExpDlg)
{
    ui->setupUi(this);
    // A dialog border without the title bar's buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    connect(ui->OKbtn, &QPushButton::clicked, this, [this] { done(resultatOK); });
    connect(ui->AddBtn, &QPushButton::clicked, this, [this] { done(resultatNouveauFichier); });
    connect(ui->escBtn, &QPushButton::clicked, this, [this] { done(resultatAnnule); });
}

TAddPageExpDlg::~TAddPageExpDlg()
{
    if (AddPageExpDlg == this)
        AddPageExpDlg = nullptr;
    delete ui;
}

void TAddPageExpDlg::Remplit(const QStringList& grandeurs, const QStringList& colonnes)
{
    QTableWidget* grille = ui->Grid;
    const int nbre = static_cast<int>(std::max(grandeurs.size(), colonnes.size()));
    grille->clearContents();
    grille->setColumnCount(nbre);
    for (int ligne = 0; ligne < 2; ++ligne) {
        const QStringList& noms = ligne == 0 ? grandeurs : colonnes;
        for (int c = 0; c < noms.size(); ++c)
            grille->setItem(ligne, c, new QTableWidgetItem(noms[c]));
    }
    grille->resizeColumnsToContents();
    QHeaderView* colonnesGrille = grille->horizontalHeader();
    // Every name in a column of its own, short names too; the last column takes what is left.
    constexpr int largeurMinimale = 64;
    int largeur = 2 * grille->frameWidth();
    for (int c = 0; c < nbre; ++c) {
        colonnesGrille->resizeSection(c, std::max(colonnesGrille->sectionSize(c), largeurMinimale));
        largeur += colonnesGrille->sectionSize(c);
    }
    colonnesGrille->setStretchLastSection(true);
    const int hauteur = 2 * grille->frameWidth() + grille->rowHeight(0) + grille->rowHeight(1);
    // The grid shows every column up to a reasonable width, and scrolls beyond it.
    grille->setMinimumWidth(std::clamp(largeur, 200, 640));
    grille->setFixedHeight(hauteur +
                           (largeur > 640 ? grille->horizontalScrollBar()->sizeHint().height() : 0));
    adjustSize();
}

void TAddPageExpDlg::reject()
{
    // Escape and closing the window are Cancel.
    done(resultatAnnule);
}
