/*
 * Runs a small tool window whose grid lists the markers of the main graph and takes typed values.
 * Remplit passes the grid through a TgrilleCurseur that the graph fills; Enter, from the grid or
 * from a cell editor, ends in TableauKeyDown, which notes the row and column and has the graph
 * window calculate. The global ligneRappelCourante decides which modes calculate and whether the
 * line controls act on tangents or on crosshairs. Keys meant for the graph are handed to its
 * window before the dialog uses them. Hiding the dialog copies edited comments back into the
 * markers, so the grid must still match the current page's list.
 */
#include "graphwin/curseurmodele.h"

#include "ui_curseurmodele.h"

#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graph/grillecurseur.h"
#include "graphwin/coordonneesphys.h"
#include "graphwin/graphvar.h"
#include "io/formdde.h"
#include "fit/modelisation.h"
#include "model/compile_document.h"
#include "model/compile_arbre.h"
#include "model/compile_eval.h"
#include "model/compile_expression.h"
#include "model/compile_grandeur.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/tavmain.h"
#include "util/grilletextes.h"
#include "util/inifile.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QShowEvent>
#include <QStyledItemDelegate>

#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <vector>

TCurseurModeleDlg* CurseurModeleDlg = nullptr;

namespace {

// Rows 0 and 1 hold the names and the units, so marker k of the list is in row k + 2.
constexpr int lignesFixes = 2;

// The rows of the table kept for the clipboard.
class TlignesCopiees : public TgrilleTextes {
public:
    std::vector<QStringList> lignes;
    // The first row sets the width for the whole table, and an empty table has no columns.
    int NbreColonnes() const override { return lignes.empty() ? 0 : static_cast<int>(lignes.front().size()); }
    int NbreLignes() const override { return static_cast<int>(lignes.size()); }
    QString Texte(int colonne, int ligne) const override
    {
        // QStringList::value gives an empty string for a column past the end, so a short row does
        // no harm. The row number itself is not checked.
        return lignes[static_cast<std::size_t>(ligne)].value(colonne);
    }
};

// Enter in a cell editor ends the edit, then counts as Enter on the grid.
class DelegueTableau : public QStyledItemDelegate {
public:
    // The dialog is the parent and so destroys the delegate: a view does not take ownership of the
    // one it is given.
    DelegueTableau(TCurseurModeleDlg* dialogue) : QStyledItemDelegate(dialogue), dialogue_(dialogue) {}

protected:
    bool eventFilter(QObject* editeur, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::KeyPress) {
            const int touche = static_cast<QKeyEvent*>(evenement)->key();
            if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
                auto* widget = static_cast<QWidget*>(editeur);
                // The order matters: the text is committed to the item, the editor closes, and
                // only then does the calculation start, so that it finds the new value in the
                // grid. Returning true keeps the base class from handling the same Enter again.
                Q_EMIT commitData(widget);
                Q_EMIT closeEditor(widget, QAbstractItemDelegate::NoHint);
                dialogue_->TableauKeyDown(touche);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(editeur, evenement);
    }

private:
    TCurseurModeleDlg* dialogue_;
};

} // namespace

double EvalueSaisie(const QString& texte)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    if (texte.trimmed().isEmpty() || grandeurAux == nullptr || grandeurAux->fonct == nullptr)
        return nan;
    // Only a comma with a digit on each side is replaced: "1,5" becomes "1.5", while "f(2, 3)"
    // keeps its comma thanks to the space. Without a space, "f(2,3)" turns into "f(2.3)".
    static const QRegularExpression virgule(QStringLiteral("(?<=\\d),(?=\\d)"));
    QString expression = texte;
    expression.replace(virgule, QStringLiteral("."));
    // The text is compiled in the function of the shared grandeurAux, so each call overwrites the
    // expression that was there.
    Tfonction& f = *grandeurAux->fonct;
    f.expression = expression;
    f.addrY = nullptr;
    f.depend.set();
    int position = 0;
    int longueur = 0;
    double valeur = nan;
    if (compileF(f, position, longueur, false, ParamNormal, 0) && f.calcul != nullptr) {
        try {
            // An evaluation that throws counts as no value: the caller gets NaN and no exception
            // derived from std::exception leaves here.
            valeur = EvalueElement(f.calcul);
        } catch (const std::exception&) {
            valeur = nan;
        }
    }
    // Reached on failure as well as on success, so a tree left by a compilation that did not
    // finish is released too.
    LibereElement(f.calcul);
    return valeur;
}

// The window passed counts only on the call that creates the dialog, of which it becomes the
// parent; later calls return the existing one whatever they pass.
TCurseurModeleDlg& CurseurModeleDlgCree(TFgrapheVariab* fenetre)
{
    if (CurseurModeleDlg == nullptr)
        CurseurModeleDlg = new TCurseurModeleDlg(fenetre);
    return *CurseurModeleDlg;
}

TCurseurModeleDlg::TCurseurModeleDlg(TFgrapheVariab* fenetre)
    : QDialog(fenetre, Qt::Tool), ui(new Ui::TCurseurModeleDlg), fenetre_(fenetre)
{
    // A tool of the graph window, the table stays above that window only: above every window,
    // it would hide the boxes its own keys open (Save position, F10) while they hold the program.
    ui->setupUi(this);
    setModal(false);
    ui->Tableau->verticalHeader()->setDefaultSectionSize(std::max(16, hauteurLigneGrille));
    ui->Tableau->setItemDelegate(new DelegueTableau(this));
    // The filter sees the keys typed while the grid itself has the focus; those typed in an open
    // cell editor go through DelegueTableau.
    ui->Tableau->installEventFilter(this);
    auto* entete = ui->Tableau->horizontalHeader();
    entete->setSectionResizeMode(QHeaderView::Stretch);
    IconesStyles(*ui->LigneCombo);
    connect(ui->FermeBtn, &QPushButton::clicked, this, &TCurseurModeleDlg::FermeBtnClick);
    connect(ui->RazBtn, &QPushButton::clicked, this, &TCurseurModeleDlg::RazBtnClick);
    connect(ui->RaztangenteBtn, &QPushButton::clicked, this, &TCurseurModeleDlg::RaztangenteBtnClick);
    connect(ui->CopyBtn, &QPushButton::clicked, this, &TCurseurModeleDlg::CopyBtnClick);
    // QComboBox::activated is sent for a user's choice only, so the setCurrentIndex calls in
    // FormActivate do not come back here.
    connect(ui->LigneCombo, &QComboBox::activated, this, &TCurseurModeleDlg::LigneComboClick);
    connect(ui->ColorBox1, &BoiteCouleur::couleurChoisie, this, &TCurseurModeleDlg::ColorBox1Change);
}

TCurseurModeleDlg::~TCurseurModeleDlg()
{
    // The window may destroy the dialog as its child, so the global is cleared to let
    // CurseurModeleDlgCree make a new one.
    if (CurseurModeleDlg == this)
        CurseurModeleDlg = nullptr;
    delete ui;
}

// Chooses between the two sets of line settings: true selects the style and colour of tangents,
// false those of crosshairs.
bool TCurseurModeleDlg::modeTangente() const
{
    return ligneRappelCourante == lrEquivalence || ligneRappelCourante == lrTangente ||
           ligneRappelCourante == lrEquivalenceManuelle;
}

void TCurseurModeleDlg::Remplit()
{
    // The graph fills a TgrilleCurseur, not the widget. The present texts are copied into it
    // first, so cells the graph does not write keep what they had.
    TgrilleCurseur grille;
    grille.SetColCount(3);
    grille.SetRowCount(ui->Tableau->rowCount());
    for (int r = 0; r < ui->Tableau->rowCount(); ++r)
        for (int c = 0; c < ui->Tableau->columnCount(); ++c)
            if (const QTableWidgetItem* item = ui->Tableau->item(r, c))
                grille.SetCells(c, r, item->text());
    fenetre_->Graphes[1]->RemplitTableauEquivalence(grille);
    CopieGrille(grille, *ui->Tableau);
    // The names and the units stay out of the edits.
    for (int r = 0; r < lignesFixes && r < ui->Tableau->rowCount(); ++r)
        for (int c = 0; c < ui->Tableau->columnCount(); ++c)
            if (QTableWidgetItem* item = ui->Tableau->item(r, c)) {
                // ItemIsEnabled alone takes away both editing and selection. This is done after
                // each fill, on whatever items the copy left in the first two rows.
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(palette().button());
            }
}

void TCurseurModeleDlg::showEvent(QShowEvent* evenement)
{
    // A spontaneous event comes from the window system, as when a minimised window is restored;
    // the title and settings are then left as they are.
    if (!evenement->spontaneous())
        FormActivate();
    QDialog::showEvent(evenement);
}

void TCurseurModeleDlg::hideEvent(QHideEvent* evenement)
{
    // Only a hide asked for by the program saves the comments, whichever way the dialog was
    // closed.
    if (!evenement->spontaneous())
        FormClose();
    QDialog::hideEvent(evenement);
}

void TCurseurModeleDlg::FormActivate()
{
    // The same two modes that TableauKeyDown accepts; in the others the hint would promise a
    // calculation that does not happen.
    const bool calcul = ligneRappelCourante == lrEquivalence || ligneRappelCourante == lrXdeY;
    ui->Tableau->setStatusTip(calcul ? QStringLiteral("Enter a value and press Enter to calculate") : QString());
    switch (ligneRappelCourante) {
    case lrEquivalence:
    case lrEquivalenceManuelle:
        setWindowTitle(QStringLiteral("Equivalence"));
        break;
    case lrTangente:
        setWindowTitle(QStringLiteral("Tangent"));
        break;
    case lrXdeY:
        setWindowTitle(NbreModeles > 0 ? QStringLiteral("Fitted values") : QStringLiteral("Values of crosshairs"));
        break;
    case lrReticule:
        setWindowTitle(QStringLiteral("Values of crosshairs"));
        break;
    default:
        break;
    }
    const QSignalBlocker blocage(ui->LigneCombo);
    if (modeTangente()) {
        ui->LigneCombo->setCurrentIndex(styleTangente);
        ui->LigneCombo->setToolTip(QStringLiteral("Tangent"));
        ui->LigneCombo->setStatusTip(QStringLiteral("Line style of tangents"));
        ui->ColorBox1->setCouleur(couleurTangente);
    } else {
        ui->LigneCombo->setCurrentIndex(styleReticule);
        ui->LigneCombo->setToolTip(QStringLiteral("Guideline"));
        ui->LigneCombo->setStatusTip(QStringLiteral("Line style of guide lines"));
        ui->ColorBox1->setCouleur(couleurReticule);
    }
}

void TCurseurModeleDlg::LigneComboClick()
{
    // With no current entry the index is -1, which is taken as style 0.
    const auto style = static_cast<TPenStyle>(std::max(0, ui->LigneCombo->currentIndex()));
    (modeTangente() ? styleTangente : styleReticule) = style;
    fenetre_->RepaintGraphe(1);
}

void TCurseurModeleDlg::ColorBox1Change()
{
    (modeTangente() ? couleurTangente : couleurReticule) = ui->ColorBox1->couleur();
    fenetre_->RepaintGraphe(1);
}

void TCurseurModeleDlg::TableauKeyDown(int touche)
{
    if (ligneRappelCourante != lrEquivalence && ligneRappelCourante != lrXdeY)
        return;
    if (touche != Qt::Key_Return && touche != Qt::Key_Enter)
        return;
    const int colonne = ui->Tableau->currentColumn();
    if (colonne != 0 && colonne != 1)
        return;
    // Column 1 holds ordinates and column 0 abscissas. Both this flag and the row must be set
    // before CalculCurseurModele, which takes no argument.
    isEquation = colonne == 1;
    ligneXdeY = ui->Tableau->currentRow();
    fenetre_->CalculCurseurModele();
    // The row is read again because the calculation may have refilled the grid or moved the
    // current cell. The cursor then goes one row down, except from the last row, where it stays.
    const int ligne = ui->Tableau->currentRow();
    if (ligne < ui->Tableau->rowCount() - 1)
        ui->Tableau->setCurrentCell(ligne + 1, colonne);
    fenetre_->setFocus();
}

bool TCurseurModeleDlg::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == ui->Tableau && evenement->type() == QEvent::KeyPress) {
        auto* touche = static_cast<QKeyEvent*>(evenement);
        if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
            TableauKeyDown(touche->key());
            // Enter stops here even when TableauKeyDown did nothing, so the grid never uses it for
            // itself.
            return true;
        }
        // The grid's own uses of these keys (editing, selecting) give way to the graph's.
        if (ToucheGraphe(*touche))
            return true;
    }
    return QDialog::eventFilter(objet, evenement);
}

void TCurseurModeleDlg::keyPressEvent(QKeyEvent* evenement)
{
    // QDialog would hide the window on Escape without going through FermeBtnClick, and the line
    // settings would not be written.
    if (evenement->key() == Qt::Key_Escape && evenement->modifiers() == Qt::NoModifier) {
        FermeBtnClick();
        return;
    }
    // The graph's own keys come first, then the shortcuts of the window's actions; only a key that
    // neither took reaches QDialog.
    if (ToucheGraphe(*evenement) || FormShortCut(*evenement))
        return;
    QDialog::keyPressEvent(evenement);
}

namespace {

bool ToucheDuGraphe(const QKeyEvent& touche)
{
    const int cle = touche.key();
    // The keypad flag is dropped so that a key such as Delete counts the same from the keypad. Any
    // other modifier, Shift+F2 for example, makes the key none of the graph's, apart from Ctrl
    // with Pause.
    const Qt::KeyboardModifiers Shift = touche.modifiers() & ~Qt::KeypadModifier;
    return (Shift == Qt::NoModifier &&
            (cle == Qt::Key_F2 || cle == Qt::Key_F3 || cle == Qt::Key_F4 || cle == Qt::Key_F10 ||
             cle == Qt::Key_Space || cle == Qt::Key_Delete || cle == Qt::Key_Cancel)) ||
           (cle == Qt::Key_Pause && Shift == Qt::ControlModifier);
}

} // namespace

bool TCurseurModeleDlg::event(QEvent* evenement)
{
    // The frame's commands on the same keys (Save, Open...) give way to the graph's.
    if (evenement->type() == QEvent::ShortcutOverride &&
        ToucheDuGraphe(*static_cast<QKeyEvent*>(evenement))) {
        // Accepting a ShortcutOverride tells Qt to deliver the key as an ordinary key press
        // instead of triggering a shortcut; the press then arrives in eventFilter or
        // keyPressEvent.
        evenement->accept();
        return true;
    }
    return QDialog::event(evenement);
}

bool TCurseurModeleDlg::ToucheGraphe(const QKeyEvent& touche)
{
    if (!ToucheDuGraphe(touche))
        return false;
    const int cle = touche.key();
    const Qt::KeyboardModifiers Shift = touche.modifiers() & ~Qt::KeypadModifier;
    // The user goes back to the graph: what the key opens shows over the graph, and the next
    // keys are the graph's.
    QPointer<QWidget> avant = focusWidget();
    fenetre_->window()->activateWindow();
    fenetre_->setFocus(Qt::OtherFocusReason);
    if (fenetre_->ToucheGraphe(cle, Shift))
        return true;
    // Nothing done: the user stays in the table.
    activateWindow();
    // The widget that had the focus may be gone, for instance a cell editor closed when it lost
    // it; the QPointer is then null.
    if (avant)
        avant->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TCurseurModeleDlg::FormShortCut(const QKeyEvent& touche)
{
    const QKeySequence sequence(touche.keyCombination());
    for (QAction* action : fenetre_->findChildren<QAction*>()) {
        // The search covers all nested actions of the window and stops at the first enabled one
        // with this sequence. A disabled action is passed over, so another with the same keys can
        // still run.
        if (!action->isEnabled() || !action->shortcuts().contains(sequence))
            continue;
        action->trigger();
        fenetre_->activateWindow();
        fenetre_->setFocus();
        return true;
    }
    return false;
}

void TCurseurModeleDlg::FormClose()
{
    TgrapheTav& G1 = *fenetre_->Graphes[1];
    // A page number outside the array of lists falls back to list 0.
    const int page = pageCourante >= 1 && pageCourante < nbreListesEquivalence ? pageCourante : 0;
    TlisteEquivalence& liste = G1.Equivalences[static_cast<std::size_t>(page)];
    // A grid filled before the markers changed (another page, another document) is no longer theirs.
    if (ui->Tableau->rowCount() != liste.Count() + lignesFixes + 1)
        return;
    for (int k = 0; k < liste.Count(); ++k) {
        Tequivalence& e = *liste[k];
        // Only for these kinds is column 2 taken as a comment; the other markers are left alone.
        const bool lecture = e.ligneRappel == lrXdeY || e.ligneRappel == lrReticule || e.ligneRappel == lrX ||
                             e.ligneRappel == lrY;
        if (!lecture)
            continue;
        const QTableWidgetItem* item = ui->Tableau->item(k + lignesFixes, 2);
        // An unchanged text is skipped, so merely closing the table does not mark the data as
        // modified.
        if (item == nullptr || item->text() == e.commentaire)
            continue;
        // Save keeps the comment: a new one is a change Exit asks about.
        e.commentaire = item->text();
        if (pageCourante > 0)
            modifDonnees = true;
    }
}

void TCurseurModeleDlg::FermeBtnClick()
{
    EcritIni();
    close();
}

void TCurseurModeleDlg::EcritIni()
{
    // The settings file may be missing or read-only: the settings then last for the run only.
    TfichierIni ini(fichierIni);
    ini.WriteInteger(QStringLiteral("PenStyle"), QStringLiteral("Tangente"), styleTangente);
    ini.WriteInteger(QStringLiteral("Color"), QStringLiteral("Tangente"), static_cast<int>(couleurTangente));
    ini.WriteInteger(QStringLiteral("Color"), QStringLiteral("MethTangente"), static_cast<int>(couleurMethodeTangente));
    ini.WriteInteger(QStringLiteral("PenStyle"), QStringLiteral("Reticule"), styleReticule);
    ini.WriteInteger(QStringLiteral("Color"), QStringLiteral("Reticule"), static_cast<int>(couleurReticule));
    // The result is dropped on purpose, so a failed write goes unreported.
    if (!fichierIni.isEmpty())
        (void)ini.UpdateFile();
}

void TCurseurModeleDlg::SupprimeMarqueurs(std::initializer_list<TligneRappel> genres)
{
    TgrapheTav& G1 = *fenetre_->Graphes[1];
    // Markers are removed only while the plot is visible, but the grid is filled again in either
    // case. The pages start at 1, so list 0 is not touched.
    if (fenetre_->PaintBox(1)->isVisible()) {
        for (int p = 1; p <= NbreMaxPages && p < nbreListesEquivalence; ++p) {
            TlisteEquivalence& liste = G1.Equivalences[static_cast<std::size_t>(p)];
            // Going backwards keeps the indexes right: deleting marker 2 of 0 to 3 moves marker 3
            // down to 2, and that one has already been tested.
            for (int k = liste.Count() - 1; k >= 0; --k)
                if (std::find(genres.begin(), genres.end(), liste[k]->ligneRappel) != genres.end()) {
                    // Cleared before the deletion, or the graph would keep a pointer to a marker
                    // no longer in its list.
                    if (G1.EquivalenceCourante == liste[k])
                        G1.EquivalenceCourante = nullptr;
                    liste.Delete(k);
                    // Save keeps the markers: one taken away is a change Exit asks about.
                    if (pageCourante > 0)
                        modifDonnees = true;
                }
        }
        G1.modif.fixe(gmOptions, true);
        fenetre_->RepaintGraphe(1);
    }
    Remplit();
}

void TCurseurModeleDlg::RazBtnClick()
{
    SupprimeMarqueurs({lrXdeY, lrReticule, lrX, lrY, lrPente});
}

void TCurseurModeleDlg::RaztangenteBtnClick()
{
    SupprimeMarqueurs({lrEquivalence, lrTangente, lrEquivalenceManuelle});
}

void TCurseurModeleDlg::CopyBtnClick()
{
    // The rows that hold something, as the other copies give a table: tab-separated text for
    // spreadsheets and rich text for word processors.
    TlignesCopiees grille;
    for (int r = 0; r < ui->Tableau->rowCount(); ++r) {
        QStringList cellules;
        bool vide = true;
        for (int c = 0; c < ui->Tableau->columnCount(); ++c) {
            const QTableWidgetItem* item = ui->Tableau->item(r, c);
            cellules.append(item != nullptr ? item->text() : QString());
            // Stays true only if every cell of the row is empty, so one filled cell is enough to
            // copy the whole row, blanks included, and keep the columns aligned.
            vide = vide && cellules.last().isEmpty();
        }
        if (!vide)
            grille.lignes.push_back(cellules);
    }
    // The lambda refers to the local grid, so it must be called before CopieBlocsRTF returns.
    CopieBlocsRTF([&grille](TFormDDE& dde) { dde.AjouteGrid(grille); });
}
