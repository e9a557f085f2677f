/*
 * Fills a grid of constants from a file, or from the defaults when reading the file gives no
 * result, and writes the grid back on request. Loading and the defaults button both call vide
 * first, then pass each constant to the grid and to ajoute. Saving collects the grid's rows and
 * hands them to the writer together with the dialog itself, which closes with OK only when the
 * write succeeds.
 */
#include "shell/constante.h"

#include "ui_constante.h"

#include "reglages/options.h"
#include "shell/tavmain.h"
#include "util/tavutil_messages.h"

#include <QDir>
#include <QHeaderView>

TConstanteUnivDlg* ConstanteUnivDlg = nullptr;

namespace {

constexpr int aideConstantes = 15;

} // namespace

TConstanteUnivDlg::TConstanteUnivDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TConstanteUnivDlg)
{
    ui->setupUi(this);
    ConstanteUnivDlg = this;
    ui->HelpBtn->setVisible(false);
    connect(ui->DefautBtn, &QPushButton::clicked, this, &TConstanteUnivDlg::DefautBtnClick);
    connect(ui->SaveBtn, &QPushButton::clicked, this, &TConstanteUnivDlg::SaveBtnClick);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(aideConstantes); });
    FormCreate();
}

TConstanteUnivDlg::~TConstanteUnivDlg()
{
    if (ConstanteUnivDlg == this)
        ConstanteUnivDlg = nullptr;
    delete ui;
}

QString TConstanteUnivDlg::FichierConstantes()
{
    // Plain concatenation: repertoireProgramme must already end with a separator.
    return emplacementsOptions.repertoireProgramme + QStringLiteral("constante.ini");
}

void TConstanteUnivDlg::FormCreate()
{
    vide();
    ui->Tableau->verticalHeader()->setDefaultSectionSize(hauteurLigneGrille);
    ui->Tableau->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    const auto constantes = LitFichierConstantes(FichierConstantes());
    if (!constantes) {
        DefautBtnClick();
        return;
    }
    const int n = static_cast<int>(constantes->size());
    // The grid grows to fit but never shrinks: with 30 rows and 20 constants, the last 10 stay in
    // place.
    if (ui->Tableau->rowCount() < n)
        ui->Tableau->setRowCount(n);
    for (int k = 0; k < n; ++k) {
        RemplitLigne(k, (*constantes)[k]);
        ajoute((*constantes)[k]);
    }
}

void TConstanteUnivDlg::RemplitLigne(int ligne, const TconstanteUniv& constante)
{
    const QString textes[] = {constante.titre, constante.aide, constante.valeur};
    for (int colonne = 0; colonne < 3; ++colonne) {
        // A cell has no item until one is set; setItem gives the new item to the table, which then
        // owns it.
        if (QTableWidgetItem* cellule = ui->Tableau->item(ligne, colonne))
            cellule->setText(textes[colonne]);
        else
            ui->Tableau->setItem(ligne, colonne, new QTableWidgetItem(textes[colonne]));
    }
}

std::vector<TconstanteUniv> TConstanteUnivDlg::LignesGrille() const
{
    std::vector<TconstanteUniv> lignes;
    auto texte = [this](int ligne, int colonne) {
        // A cell that was never filled has no item and reads as an empty string, so blank rows are
        // returned too.
        const QTableWidgetItem* cellule = ui->Tableau->item(ligne, colonne);
        return cellule ? cellule->text() : QString();
    };
    for (int ligne = 0; ligne < ui->Tableau->rowCount(); ++ligne)
        lignes.push_back({texte(ligne, 0), texte(ligne, 1), texte(ligne, 2)});
    return lignes;
}

void TConstanteUnivDlg::DefautBtnClick()
{
    vide();
    const auto& defaut = ConstantesDefaut();
    const int n = static_cast<int>(defaut.size());
    if (ui->Tableau->rowCount() < n)
        ui->Tableau->setRowCount(n);
    for (int k = 0; k < n; ++k) {
        RemplitLigne(k, defaut[k]);
        ajoute(defaut[k]);
    }
    // Blanks what earlier contents left below the defaults: with 20 defaults in 30 rows, rows 20
    // to 29 are cleared.
    for (int ligne = n; ligne < ui->Tableau->rowCount(); ++ligne)
        RemplitLigne(ligne, {});
}

void TConstanteUnivDlg::SaveBtnClick()
{
    const QString fichier = FichierConstantes();
    if (!EcritFichierConstantes(fichier, LignesGrille(), *this)) {
        AfficheErreur(QStringLiteral("Cannot create file \"%1\"").arg(QDir::toNativeSeparators(fichier)), 0);
        return;
    }
    accept();
}
