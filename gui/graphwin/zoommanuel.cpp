/*
 * Lets the user type the bounds, graduations and divisions of a graph's axes. ZoomManuelGraphe
 * points the single kept dialog at the graph and runs it; showing it makes FormActivate copy the
 * scales into X, whose indexes match the grid rows. ValideCellule moves typed text from the grid
 * into X, and OKBtnClick copies X into the graph, so until then the graph keeps its scales. The
 * result tells three endings apart: typed scales, return to automatic scales through resultatAuto,
 * and Cancel.
 */
#include "graphwin/zoommanuel.h"

#include "ui_zoommanuel.h"

#include "graph/graphetav.h"
#include "model/compile_document.h"
#include "platform/ecran.h"
#include "shell/tavmain.h"
#include "util/erreurs.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include <cmath>

TZoomManuelDlg* ZoomManuelDlg = nullptr;

namespace {

constexpr int aideZoomManuel = 812;

// The editor of a cell takes only what a number or an expression may hold.
class FiltreNombre : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key, returning false lets the editor have it. Keys without text
    // and control characters, such as the arrows or Backspace, pass untouched. FiltreToucheNombre
    // refuses a character by making it null; c is a local copy, so only that refusal counts here.
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() != QEvent::KeyPress)
            return QObject::eventFilter(objet, evenement);
        const auto* touche = static_cast<QKeyEvent*>(evenement);
        if (touche->text().isEmpty() || touche->text().at(0) < u' ')
            return false;
        QChar c = touche->text().at(0);
        FiltreToucheNombre(c);
        return c.isNull();
    }
};

class DelegueNombre : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editeur = QStyledItemDelegate::createEditor(parent, option, index);
        // The filter is a child of the editor and is destroyed with it, so none build up as cells
        // are edited one after another.
        if (editeur != nullptr)
            editeur->installEventFilter(new FiltreNombre(editeur));
        return editeur;
    }
};

} // namespace

TZoomManuelDlg& ZoomManuelDlgCree(QWidget* fenetre)
{
    if (ZoomManuelDlg == nullptr) {
        // Made without a parent, so no window deletes it: it is released when the application
        // quits, and each call ties it to the window that asks for it.
        ZoomManuelDlg = new TZoomManuelDlg();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, ZoomManuelDlg, &QObject::deleteLater);
    }
    plateforme::RattacheDialogue(*ZoomManuelDlg, fenetre);
    return *ZoomManuelDlg;
}

bool ZoomManuelGraphe(TgrapheTav& G, QAction* bouton, QWidget* fenetre)
{
    TZoomManuelDlg& dialogue = ZoomManuelDlgCree(fenetre);
    dialogue.Echelle = &G;
    // The modal call returns after the graph has been updated or left alone, so useDefaut is read
    // afterwards. The button is set on Cancel too, since clicking it may have changed its state.
    const int resultat = dialogue.exec();
    // The button stays down exactly while the scale is locked.
    bouton->setChecked(G.useDefaut);
    if (resultat != QDialog::Accepted && resultat != TZoomManuelDlg::resultatAuto)
        return false;
    G.modif.fixe(gmEchelle, true);
    // After OK the X world counts as defined by the values typed; after the automatic button it is
    // marked undefined. In both cases the scale is flagged as modified, and true tells the caller
    // that something changed.
    G.monde[mondeX].defini = resultat == QDialog::Accepted;
    return true;
}

TZoomManuelDlg::TZoomManuelDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TZoomManuelDlg)
{
    ui->setupUi(this);
    ui->MinMaxGrid->verticalHeader()->setDefaultSectionSize(hauteurLigneGrille);
    ui->MinMaxGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto* delegue = new DelegueNombre(ui->MinMaxGrid);
    ui->MinMaxGrid->setItemDelegate(delegue);
    // Return (or Enter) in a cell commits it and moves on to the next cell, as Tab does: the
    // values typed are applied by OK only.
    connect(delegue, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint fin) {
                if (fin == QAbstractItemDelegate::SubmitModelCache)
                    CelluleSuivante();
            });
    ui->MinMaxGrid->installEventFilter(this);
    Ligne.fill(-1);
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] {
        if (OKBtnClick())
            done(QDialog::Accepted);
    });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(aideZoomManuel); });
    connect(ui->ZoomAutoBtn, &QPushButton::clicked, this, [this] {
        ZoomAutoBtnClick();
        done(resultatAuto);
    });
    connect(ui->AutoTickCB, &QCheckBox::clicked, this, [this] { AutoTickCBClick(); });
    // itemChanged also fires when the program writes a cell, hence the remplissage_ test. Row 0
    // and column 0 hold titles and axis names, which are not values to read.
    connect(ui->MinMaxGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!remplissage_ && item->row() > 0 && item->column() > 0)
            ValideCellule(item->row(), item->column());
    });
}

TZoomManuelDlg::~TZoomManuelDlg()
{
    if (ZoomManuelDlg == this)
        ZoomManuelDlg = nullptr;
    delete ui;
}

void TZoomManuelDlg::showEvent(QShowEvent* evenement)
{
    FormActivate();
    QDialog::showEvent(evenement);
    plateforme::PlaceSurFenetre(*this, parentWidget());
    // The user types at once in the first cell.
    ui->MinMaxGrid->setFocus();
}

bool TZoomManuelDlg::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == ui->MinMaxGrid && evenement->type() == QEvent::KeyPress) {
        const int cle = static_cast<QKeyEvent*>(evenement)->key();
        // Return is consumed here in both cases: passed on, it would reach QDialog, where it can
        // press the default button and close the window in the middle of typing.
        if (cle == Qt::Key_Return || cle == Qt::Key_Enter) {
            // From an editor, the cell moves on once its editor has given its value.
            if (QApplication::focusWidget() == ui->MinMaxGrid)
                CelluleSuivante();
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

void TZoomManuelDlg::CelluleSuivante()
{
    QTableWidget& grille = *ui->MinMaxGrid;
    const int ligne = grille.currentRow();
    const int colonne = grille.currentColumn();
    // The current cell is read before leaving it, so X is up to date whichever way the move was
    // asked for.
    if (ligne > 0 && colonne > 0)
        ValideCellule(ligne, colonne);
    const int colonnes = grille.columnCount();
    // Cells are numbered row by row as row * columns + column, and the search starts just after
    // the current one. With five columns, row 1, column 2 starts at 8; under automatic graduation
    // 8 and 9 are not editable, 10 is a name, and 11 gives row 2, column 1. After the last
    // editable cell the selection stays where it is.
    for (int i = (ligne < 1 ? 1 : ligne) * colonnes + std::max(colonne, 0) + 1;
         i < grille.rowCount() * colonnes; ++i) {
        const QTableWidgetItem* item = grille.item(i / colonnes, i % colonnes);
        if (i % colonnes > 0 && item != nullptr && (item->flags() & Qt::ItemIsEditable)) {
            grille.setCurrentCell(i / colonnes, i % colonnes);
            return;
        }
    }
}

// Returns a reference into X, so the caller can write through it. There is no bounds check here:
// ValideCellule makes sure of the row and of a column from 1 to 4 first, and column 4 is the
// default case.
double& TZoomManuelDlg::Valeur(int ligne, int colonne)
{
    TligneEchelle& r = X[static_cast<std::size_t>(ligne)];
    switch (colonne) {
    case 1:
        return r.mini;
    case 2:
        return r.maxi;
    case 3:
        return r.graduation;
    default:
        return r.divisions;
    }
}

QString TZoomManuelDlg::TexteCellule(int ligne, int colonne) const
{
    const TligneEchelle& r = X[static_cast<std::size_t>(ligne)];
    // "Auto" is display only: X keeps the graduation and the divisions, which come back when the
    // box is cleared. Divisions show as a whole number, 4.6 as 5.
    if (colonne >= 3 && ui->AutoTickCB->isChecked())
        return QStringLiteral("Auto");
    switch (colonne) {
    case 1:
        return FormatReelPrecision(r.mini);
    case 2:
        return FormatReelPrecision(r.maxi);
    case 3:
        return FormatReelPrecision(r.graduation);
    default:
        return QString::number(std::lround(r.divisions));
    }
}

void TZoomManuelDlg::EcritCellule(int ligne, int colonne, const QString& texte, bool editable)
{
    // Raised around the write so that the itemChanged handler does not take the program's own text
    // for user input and validate it.
    remplissage_ = true;
    QTableWidgetItem* item = ui->MinMaxGrid->item(ligne, colonne);
    if (item == nullptr) {
        item = new QTableWidgetItem();
        ui->MinMaxGrid->setItem(ligne, colonne, item);
    }
    item->setText(texte);
    Qt::ItemFlags drapeaux = Qt::ItemIsEnabled;
    if (editable)
        drapeaux |= Qt::ItemIsSelectable | Qt::ItemIsEditable;
    item->setFlags(drapeaux);
    remplissage_ = false;
}

void TZoomManuelDlg::ValideCellule(int ligne, int colonne)
{
    // Row 0 of X is a placeholder for the title row, so valid rows start at 1. Under automatic
    // graduation, columns 3 and 4 contain "Auto", which must not be evaluated as a number.
    if (ligne < 1 || ligne >= static_cast<int>(X.size()) || colonne < 1 || colonne > 4)
        return;
    QTableWidgetItem* item = ui->MinMaxGrid->item(ligne, colonne);
    if (item == nullptr || (colonne >= 3 && ui->AutoTickCB->isChecked()))
        return;
    try {
        const double valeur = GetFloatExpression(item->text());
        // An infinite or undefined result is sent down the same path as text that cannot be
        // evaluated, so X never receives a non-finite value from the grid. A valid entry leaves
        // the text as typed and stores only its value.
        if (!std::isfinite(valeur))
            throw EGetFloatError(QString());
        Valeur(ligne, colonne) = valeur;
    } catch (const EGetFloatError&) {
        // Nothing is said: the cell shows again the value it had.
        const double ancienne = Valeur(ligne, colonne);
        EcritCellule(ligne, colonne,
                     colonne == 4 ? QString::number(std::lround(ancienne)) : QString::number(ancienne, 'g', 15), true);
    }
}

void TZoomManuelDlg::FormActivate()
{
    if (Echelle == nullptr)
        return;
    TgrapheTav& G = *Echelle;
    QTableWidget& grille = *ui->MinMaxGrid;
    grille.hide();
    remplissage_ = true;
    grille.clearContents();
    grille.setRowCount(1);
    const QString titres[] = {QString(), QStringLiteral("Minimum"), QStringLiteral("Maximum"),
                              QStringLiteral("Grad."), QStringLiteral("Divisions")};
    for (int c = 0; c < 5; ++c)
        EcritCellule(0, c, titres[c], false);

    ui->AutoTickCB->setChecked(G.AutoTick);
    LigneTemps = -1;
    // Going back to automatic scales is offered only while the scale is locked.
    ui->ZoomAutoBtn->setVisible(G.useDefaut);

    bool avecTemps = true;
    // The placeholder at index 0 keeps X in step with the grid, and Ligne gives the row of each
    // world or -1. If worlds 0 and 2 alone are defined, Ligne holds 1, -1, 2 for the first three.
    X.assign(1, TligneEchelle{});
    Ligne.fill(-1);
    const bool autoTick = ui->AutoTickCB->isChecked();
    for (int w = 0; w < nbreMondes; ++w) {
        const Tmonde& monde = G.monde[static_cast<std::size_t>(w)];
        if (!monde.defini)
            continue;
        const int r = static_cast<int>(X.size());
        Ligne[static_cast<std::size_t>(w)] = r;
        grille.setRowCount(r + 1);
        EcritCellule(r, 0, monde.Axe != nullptr ? monde.Axe->nom : QString(), false);
        // indexG 0 is the first quantity. Once an axis shows it, its bounds are already editable
        // there and the extra row below is not added.
        if (monde.Axe != nullptr && monde.Axe->indexG == 0)
            avecTemps = false;
        X.push_back(LigneEchelleMonde(monde));
        for (int c = 1; c <= 4; ++c)
            EcritCellule(r, c, TexteCellule(r, c), c <= 2 || !autoTick);
    }
    if (G.OptionGraphe.contient(OgPolaire)) {
        if (grille.rowCount() > 1)
            EcritCellule(1, 0, QStringLiteral("Abscissa"), false);
        if (grille.rowCount() > 2)
            EcritCellule(2, 0, QStringLiteral("y-coordinate"), false);
    }
    ui->MemeZeroCB->setVisible(!G.OptionGraphe.contient(OgAnalyseurLogique) && !G.OptionGraphe.contient(OgPolaire));
    ui->MemeZeroCB->setChecked(G.OptionGraphe.contient(OgMemeZero));

    if (avecTemps) {
        const int r = static_cast<int>(X.size());
        LigneTemps = r;
        grille.setRowCount(r + 1);
        const Tgrandeur* premiere = NbreGrandeurs > 0 ? tabGrandeurs[0] : nullptr;
        EcritCellule(r, 0, (premiere != nullptr ? premiere->nom : QString()) + QStringLiteral(" (Mod)"), false);
        // This row carries only the bounds MiniTemps and MaxiTemps; it has no world, hence no
        // entry in Ligne, and is found again through LigneTemps. Its graduation and division cells
        // are not editable.
        X.push_back(TligneEchelle{G.MiniTemps, G.MaxiTemps, 0, 0});
        EcritCellule(r, 1, FormatReelPrecision(G.MiniTemps), true);
        EcritCellule(r, 2, FormatReelPrecision(G.MaxiTemps), true);
        EcritCellule(r, 3, QString(), false);
        EcritCellule(r, 4, QString(), false);
    }
    remplissage_ = false;
    if (grille.rowCount() > 1)
        grille.setCurrentCell(1, 1);
    grille.show();
    // The height is fitted to the rows just built, plus the frame above and below, since their
    // number changes from one graph to another.
    grille.setFixedHeight(grille.rowCount() * grille.verticalHeader()->defaultSectionSize() + 2 * grille.frameWidth());
}

void TZoomManuelDlg::AutoTickCBClick()
{
    const bool autoTick = ui->AutoTickCB->isChecked();
    // The cells are rewritten from X, which the box does not touch, so ticking and then clearing
    // it brings the earlier graduations back.
    for (int r = 1; r < static_cast<int>(X.size()); ++r) {
        if (r == LigneTemps) {
            // The time row has no graduation: its zeros show once the box is cleared.
            for (int c = 3; c <= 4; ++c)
                EcritCellule(r, c, autoTick ? QStringLiteral("Auto") : QStringLiteral("0"), false);
            continue;
        }
        for (int c = 3; c <= 4; ++c)
            EcritCellule(r, c, TexteCellule(r, c), !autoTick);
    }
    ui->MinMaxGrid->viewport()->update();
}

bool TZoomManuelDlg::OKBtnClick()
{
    if (Echelle == nullptr)
        return false;
    QTableWidget& grille = *ui->MinMaxGrid;
    if (QWidget* editeur = grille.focusWidget(); editeur != nullptr && editeur != &grille)
        grille.setCurrentCell(grille.currentRow(), grille.currentColumn()); // closes the editor, committing it
    // The cell being edited may not have been read yet, for example when OK is clicked straight
    // after typing.
    if (grille.currentRow() > 0 && grille.currentColumn() > 0)
        ValideCellule(grille.currentRow(), grille.currentColumn());

    TgrapheTav& G = *Echelle;
    // A range of one value cannot be drawn: the user is told which, rather than finding the
    // axis as it was.
    for (int w = 0; w < nbreMondes; ++w) {
        // This first loop only checks; the graph is written after it. A refusal therefore leaves
        // the graph as it was, and the dialog stays open with the Maximum cell of the faulty axis
        // selected.
        const int r = Ligne[static_cast<std::size_t>(w)];
        if (!G.monde[static_cast<std::size_t>(w)].defini || r < 1 || r >= static_cast<int>(X.size()))
            continue;
        const TligneEchelle& ligne = X[static_cast<std::size_t>(r)];
        if (!std::isfinite(ligne.mini) || ligne.mini != ligne.maxi)
            continue;
        const QTableWidgetItem* nom = grille.item(r, 0);
        const QString axe = nom != nullptr && !nom->text().isEmpty() ? nom->text() : QStringLiteral("this axis");
        AfficheErreur(QStringLiteral("The minimum and the maximum of %1 are equal: type two different values.")
                          .arg(axe),
                      aideZoomManuel);
        grille.setCurrentCell(r, 2);
        return false;
    }
    G.AutoTick = ui->AutoTickCB->isChecked();
    // From here on the graph is modified: its scale is locked to the typed values, and a zoom in
    // progress gives way to them.
    G.useDefaut = true;
    G.useZoom = false;
    for (int w = 0; w < nbreMondes; ++w) {
        Tmonde& monde = G.monde[static_cast<std::size_t>(w)];
        const int r = Ligne[static_cast<std::size_t>(w)];
        if (monde.defini && r >= 1 && r < static_cast<int>(X.size())) {
            // The text of the divisions cell goes along with the numbers, so AppliqueMonde
            // receives either "Auto" or what the cell shows.
            const QTableWidgetItem* divisions = grille.item(r, 4);
            AppliqueMonde(monde, X[static_cast<std::size_t>(r)], divisions != nullptr ? divisions->text() : QString());
        }
        monde.zeroInclus = false;
    }
    // With orthonormal axes, the other defined worlds take the deltaAxe of the X world. This comes
    // after the loop above, so that whatever AppliqueMonde did to the X world is in place before
    // it is copied.
    if (G.OptionGraphe.contient(OgOrthonorme))
        for (int w = 1; w < nbreMondes; ++w)
            if (G.monde[static_cast<std::size_t>(w)].defini)
                G.monde[static_cast<std::size_t>(w)].deltaAxe = G.monde[mondeX].deltaAxe;
    if (LigneTemps > 0 && LigneTemps < static_cast<int>(X.size())) {
        G.MiniTemps = X[static_cast<std::size_t>(LigneTemps)].mini;
        G.MaxiTemps = X[static_cast<std::size_t>(LigneTemps)].maxi;
    }
    G.useDefautX = true;
    // The box is hidden for a logic analyser or a polar graph, and the option then keeps its value
    // instead of taking the state of a control the user could not see.
    if (!ui->MemeZeroCB->isHidden())
        G.OptionGraphe.fixe(OgMemeZero, ui->MemeZeroCB->isChecked());
    return true;
}

void TZoomManuelDlg::ZoomAutoBtnClick()
{
    if (Echelle == nullptr)
        return;
    // The grid's values are not copied to the graph: this only releases the locks and the zoom.
    // The caller then closes with resultatAuto, which makes ZoomManuelGraphe mark the X world
    // undefined.
    Echelle->useDefaut = false;
    Echelle->useDefautX = false;
    Echelle->useZoom = false;
    Echelle->AutoTick = true;
}
