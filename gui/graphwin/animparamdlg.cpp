/*
 * Edits the animation parameters in place. FormActivate copies the rows in use from
 * tabParamAnimation into the grid, clicks in the last two columns flip their flags in the table at
 * once, and BitBtn1Click parses the typed numbers back and then normalises each parameter. Row r
 * of the grid is entry r of the table in both directions. The grid is refilled whenever the dialog
 * passes from hidden to shown, so it follows changes made to the table in between.
 */
#include "graphwin/animparamdlg.h"

#include "ui_animparamdlg.h"

#include "model/compile_document.h"
#include "shell/tavmain.h"
#include "util/erreurs.h"
#include "util/tavutil_animation.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

TAnimParamDlg* AnimParamDlg = nullptr;

// proprietaire counts only when the dialog is made; later calls ignore it. If Qt deletes the
// dialog with its parent, the destructor clears the pointer and the next call makes another.
TAnimParamDlg& AnimParamDlgCree(QWidget* proprietaire)
{
    if (AnimParamDlg == nullptr)
        AnimParamDlg = new TAnimParamDlg(proprietaire);
    return *AnimParamDlg;
}

namespace {

QString OuiNon(bool b)
{
    return b ? QStringLiteral("Yes") : QStringLiteral("No");
}

int NbreParamAnimes()
{
    // Bounds the row indices used on tabParamAnimation: a count of -1 gives no row, one above
    // MaxParamAnimation gives MaxParamAnimation.
    return std::clamp(nbreParamAnimation, 0, MaxParamAnimation);
}

} // namespace

TAnimParamDlg::TAnimParamDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TAnimParamDlg)
{
    ui->setupUi(this);
    QTableWidget& grille = *ui->ParamGrid;
    grille.setColumnCount(6);
    grille.setHorizontalHeaderLabels({QString(), QStringLiteral("Start"), QStringLiteral("End"),
                                      QStringLiteral("Step"), QStringLiteral("Active"),
                                      QStringLiteral("Exp.")});
    grille.verticalHeader()->hide();
    grille.verticalHeader()->setDefaultSectionSize(hauteurLigneGrille);
    grille.setColumnWidth(4, 3 * largeurCaractereGrille);
    grille.setColumnWidth(5, 3 * largeurCaractereGrille);
    connect(&grille, &QTableWidget::cellClicked, this, &TAnimParamDlg::ParamGridMouseUp);
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] {
        // The values are stored before accept closes the dialog, so they are in place when exec
        // returns. The dialog closes even when BitBtn1Click has reported an exponential variation.
        BitBtn1Click();
        accept();
    });
    connect(ui->DesactiveBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TAnimParamDlg::~TAnimParamDlg()
{
    if (AnimParamDlg == this)
        AnimParamDlg = nullptr;
    delete ui;
}

void TAnimParamDlg::setVisible(bool visible)
{
    // Filled before the base class shows the window. A second show of a visible dialog keeps what
    // has been typed.
    if (visible && !isVisible())
        FormActivate();
    QDialog::setVisible(visible);
}

void TAnimParamDlg::FormActivate()
{
    QTableWidget& grille = *ui->ParamGrid;
    const int n = NbreParamAnimes();
    grille.setRowCount(n);
    for (int r = 0; r < n; ++r) {
        const TparamAnimation& p = tabParamAnimation[static_cast<std::size_t>(r)];
        const QString textes[6] = {p.nomA,
                                   FormatReelPrecision(p.DebutA),
                                   FormatReelPrecision(p.FinA),
                                   FormatReelPrecision(p.PasA),
                                   OuiNon(p.Active),
                                   OuiNon(p.VariationLog)};
        for (int c = 0; c < 6; ++c) {
            auto* cellule = new QTableWidgetItem(textes[c]);
            // The text shown is the value rounded: kept to tell whether the user typed another.
            cellule->setData(Qt::UserRole, textes[c]);
            // Only the numbers are typed into.
            if (c == 0 || c >= 4)
                cellule->setFlags(Qt::ItemIsEnabled);
            // The grid owns the item and deletes the one it replaces, so refilling does not leak.
            grille.setItem(r, c, cellule);
        }
    }
}

void TAnimParamDlg::ParamGridMouseUp(int ligne, int colonne)
{
    // Also drops clicks on rows outside the parameters in use, which would index past them.
    if (ligne < 0 || ligne >= NbreParamAnimes() || (colonne != 4 && colonne != 5))
        return;
    TparamAnimation& p = tabParamAnimation[static_cast<std::size_t>(ligne)];
    // A reference into the table itself: the flip takes effect now, and closing with the reject
    // button does not undo it.
    bool& drapeau = colonne == 4 ? p.Active : p.VariationLog;
    drapeau = !drapeau;
    if (QTableWidgetItem* cellule = ui->ParamGrid->item(ligne, colonne))
        cellule->setText(OuiNon(drapeau));
}

void TAnimParamDlg::BitBtn1Click()
{
    const int n = NbreParamAnimes();
    if (n < 1)
        return;
    for (int r = 0; r < n; ++r) {
        TparamAnimation& p = tabParamAnimation[static_cast<std::size_t>(r)];
        double* champs[3] = {&p.DebutA, &p.FinA, &p.PasA};
        for (int c = 1; c <= 3; ++c) {
            const QTableWidgetItem* cellule = ui->ParamGrid->item(r, c);
            // A cell left as shown keeps the value to all its digits.
            if (cellule == nullptr || cellule->text() == cellule->data(Qt::UserRole).toString())
                continue;
            // A cell that cannot be read leaves its field as it was.
            try {
                const double v = GetFloatExpression(cellule->text());
                // An expression that evaluates to NaN is treated like an unreadable one: the old
                // value stays.
                if (!std::isnan(v))
                    *champs[c - 1] = v;
            } catch (const EErreur&) {
            }
        }
    }
    // At least one parameter stays active: when all the flags are off, the last row in use is
    // switched on. n is at least 1 here, so n - 1 is a valid row.
    if (std::none_of(tabParamAnimation.begin(), tabParamAnimation.begin() + n,
                     [](const TparamAnimation& p) { return p.Active; }))
        tabParamAnimation[static_cast<std::size_t>(n - 1)].Active = true;
    bool refus = false;
    for (int i = 0; i < n; ++i) {
        TparamAnimation& p = tabParamAnimation[static_cast<std::size_t>(i)];
        // Entry i stands for the i-th experimental constant; entries beyond NbreConstExp get no
        // quantity.
        p.codeA = i < NbreConstExp ? static_cast<int>(indexConstExp[i]) : codeAucuneGrandeur;
        // normalise comes first in the expression so that it runs for each row, even after an
        // earlier refusal; the message then appears once.
        refus = !p.normalise() || refus;
    }
    if (refus)
        AfficheErreur(QStringLiteral("An exponential variation needs values above 0"), 0);
}
