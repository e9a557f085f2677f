/*
 * Lets the user edit, in a three-column grid, the rows that meteo prepares, and hands the edited
 * text back to it. The constructor loads meteo from fichierIni and sizes the grid, and the first
 * showing fills it through FormActivate. OK gathers the rows and passes them to meteo.Accepte,
 * whose result either closes the dialog or keeps it open on the refused row. Cancel goes straight
 * to reject, so the grid's text never reaches Accepte.
 */
#include "io/affectenomdlg.h"

#include "model/compile_document.h"
#include "reglages/options_reglages.h"
#include "shell/tavmain.h"
#include "ui_affectenomdlg.h"
#include "util/tavutil_messages.h"

#include <QHeaderView>
#include <QScrollBar>

TAffecteNomDlg* AffecteNomDlg = nullptr;

namespace {

constexpr int colonneSignification = 0;
constexpr int colonneNom = 1;
constexpr int colonneUnite = 2;

} // namespace

TAffecteNomDlg::TAffecteNomDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TAffecteNomDlg)
{
    ui->setupUi(this);
    meteo.Lit(fichierIni);
    const int caractere =
        largeurCaractereGrille > 0 ? largeurCaractereGrille : fontMetrics().averageCharWidth();
    // The widths add up to the 30 characters of the minimum width below, so change them together:
    // at 7 pixels a character, 98 + 56 + 56 = 210.
    ui->StringGrid->setColumnWidth(colonneSignification, 14 * caractere);
    ui->StringGrid->setColumnWidth(colonneNom, 8 * caractere);
    ui->StringGrid->setColumnWidth(colonneUnite, 8 * caractere);
    ui->StringGrid->horizontalHeader()->setStretchLastSection(true);
    // The grid's edit triggers open a cell's editor as soon as the cell becomes current, so that
    // the editor is always up. The three columns whole, without a scroll bar under them.
    ui->StringGrid->setMinimumWidth(30 * caractere + 2 * ui->StringGrid->frameWidth() +
                                    ui->StringGrid->verticalScrollBar()->sizeHint().width());
    connect(ui->OKBtn, &QPushButton::clicked, this, &TAffecteNomDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, &TAffecteNomDlg::HelpBtnClick);
}

TAffecteNomDlg::~TAffecteNomDlg()
{
    // Another dialog may have been registered since, and its pointer must survive this
    // destruction.
    if (AffecteNomDlg == this)
        AffecteNomDlg = nullptr;
    delete ui;
}

void TAffecteNomDlg::showEvent(QShowEvent* evenement)
{
    QDialog::showEvent(evenement);
    // Once: coming back from the message of a refused name keeps what was typed.
    if (!active_) {
        active_ = true;
        FormActivate();
    }
}

void TAffecteNomDlg::FormActivate()
{
    const std::vector<TnomsMeteo::Tligne> lignes = meteo.Prepare();
    QTableWidget* grille = ui->StringGrid;
    grille->setRowCount(static_cast<int>(lignes.size()));
    ui->TriCB->setChecked(triDonnees);
    for (int k = 0; k < static_cast<int>(lignes.size()); ++k) {
        const TnomsMeteo::Tligne& l = lignes[static_cast<std::size_t>(k)];
        auto* signification = new QTableWidgetItem(l.signification);
        // Clearing the flag keeps the cell selectable but stops an editor from opening on it.
        if (!meteo.significationModifiable)
            signification->setFlags(signification->flags() & ~Qt::ItemIsEditable);
        grille->setItem(k, colonneSignification, signification);
        grille->setItem(k, colonneNom, new QTableWidgetItem(l.nom));
        grille->setItem(k, colonneUnite, new QTableWidgetItem(l.unite));
    }
    // Starts on the first column the user may edit; an empty table has no cell to select.
    if (!lignes.empty())
        grille->setCurrentCell(0, meteo.significationModifiable ? colonneSignification : colonneNom);
}

void TAffecteNomDlg::OKBtnClick()
{
    QTableWidget* grille = ui->StringGrid;
    // Leaving the cell hands what its editor holds over to the grid.
    grille->setCurrentCell(-1, -1);
    // A cell without an item reads as empty text.
    auto texte = [grille](int ligne, int colonne) {
        const QTableWidgetItem* cellule = grille->item(ligne, colonne);
        return cellule ? cellule->text() : QString();
    };
    std::vector<TnomsMeteo::Tligne> lignes;
    for (int k = 0; k < grille->rowCount(); ++k)
        lignes.push_back({texte(k, colonneSignification), texte(k, colonneNom), texte(k, colonneUnite)});
    // The result is the index of the refused row, or negative when all are accepted; row 0 can be
    // refused, hence the test >= 0.
    const int refuse = meteo.Accepte(lignes, fichierIni);
    if (refuse >= 0) {
        AfficheErreur(texteErreurCompile, 0);
        grille->setCurrentCell(refuse, colonneNom);
        return;
    }
    sansTri = ui->TriCB->isChecked();
    accept();
}

void TAffecteNomDlg::HelpBtnClick()
{
    AfficheAide(0);
}
