/*
 * Runs the dialog in which the user describes a document to be typed in, and carries the result to
 * the graph. DialogueClavier creates the dialog once and shows it modally; each showing resets the
 * options and the comment but keeps the rows typed before. OK first settles the fate of the
 * current document, then gathers both grids as text and has ConstruitDocumentClavier build the new
 * one or point at the cell it refuses. The accepted graph settings stay in the dialog for
 * AppliqueGrapheClavier. Return is caught in two places, in the cell editors and in the grids, so
 * that it walks through the cells.
 */
#include "shell/varkeyb.h"

#include "ui_varkeyb.h"

#include "graph/graphetav.h"
#include "model/compile_document.h"
#include "reglages/options_reglages.h"
#include "shell/filtresaisie.h"
#include "shell/liensvaleurs.h"
#include "shell/tavmain.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_texte.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

TNewClavierDlg* NewClavierDlg = nullptr;

namespace {

constexpr int aideClavier = 29;

// Moves the cursor of a grid one column to the right, or from the last column to the first
// column of the next row when there is one.
void Avance(QTableWidget* grille)
{
    const int ligne = grille->currentRow();
    const int colonne = grille->currentColumn();
    if (colonne + 1 < grille->columnCount())
        grille->setCurrentCell(ligne, colonne + 1);
    else if (ligne + 1 < grille->rowCount())
        grille->setCurrentCell(ligne + 1, 0);
}

// The type is tested first because only a key event may be cast to QKeyEvent. Key_Enter is the key
// of the numeric keypad.
bool EstRetour(const QEvent* evenement)
{
    if (evenement->type() != QEvent::KeyPress)
        return false;
    const int touche = static_cast<const QKeyEvent*>(evenement)->key();
    return touche == Qt::Key_Return || touche == Qt::Key_Enter;
}

// The cell editors of the grids: the Symbol column takes only the characters of a name, and
// Return ends the edit and moves on.
class TdelegueClavier : public QStyledItemDelegate {
public:
    // The grid is also the parent and so deletes the delegate, since setItemDelegate does not take
    // ownership. This keeps grille_ valid as long as the delegate lives.
    explicit TdelegueClavier(QTableWidget* grille) : QStyledItemDelegate(grille), grille_(grille) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editeur = QStyledItemDelegate::createEditor(parent, option, index);
        // Besides the characters of a name, the Symbol column accepts an ampersand, an opening
        // parenthesis and a full stop.
        if (editeur && index.column() == 0)
            new TfiltreSaisie(editeur, [](QChar c) { return c == u'&' || c == u'(' || c == u'.' || IsCaractereNom(c); });
        return editeur;
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (!EstRetour(evenement))
            return QStyledItemDelegate::eventFilter(objet, evenement);
        auto* editeur = static_cast<QWidget*>(objet);
        // The text must be committed before the editor closes, as closing gives the editor up.
        // NoHint keeps the view from choosing a next cell itself, and Avance then moves the
        // cursor. Returning true stops the key here, before it can press the dialog's default
        // button.
        Q_EMIT commitData(editeur);
        Q_EMIT closeEditor(editeur, QAbstractItemDelegate::NoHint);
        Avance(grille_);
        return true;
    }

private:
    QTableWidget* grille_;
};

void PrepareGrille(QTableWidget* grille, const QStringList& titres)
{
    grille->setHorizontalHeaderLabels(titres);
    grille->horizontalHeader()->setStretchLastSection(true);
    grille->setItemDelegate(new TdelegueClavier(grille));
    // Every cell gets an item, owned by the grid. FormCreate relies on this when it writes the
    // default ranges without testing for null.
    for (int ligne = 0; ligne < grille->rowCount(); ++ligne)
        for (int colonne = 0; colonne < grille->columnCount(); ++colonne)
            grille->setItem(ligne, colonne, new QTableWidgetItem);
}

} // namespace

TNewClavierDlg::TNewClavierDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TNewClavierDlg)
{
    ui->setupUi(this);
    // DialogueClavier drops the result of its new expression and uses this pointer, so the
    // constructor has to set it.
    NewClavierDlg = this;
    connect(ui->OKBtn, &QPushButton::clicked, this, &TNewClavierDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(aideClavier); });
    // The setting changes at once, and Cancel does not restore it. The clicked signal comes from
    // the user only, so the setChecked of FormActivate does not pass through here.
    connect(ui->IncrementAutoCB, &QCheckBox::clicked, this, [](bool coche) { incrementAuto = coche; });
    FormCreate();
}

TNewClavierDlg::~TNewClavierDlg()
{
    // Another dialog may have registered itself since; its pointer is then left alone.
    if (NewClavierDlg == this)
        NewClavierDlg = nullptr;
    delete ui;
}

void TNewClavierDlg::FormCreate()
{
    PrepareGrille(ui->GridVariab, {QStringLiteral("Symbol"), QStringLiteral("Unit"), QStringLiteral("Meaning"),
                                   QStringLiteral("Minimum"), QStringLiteral("Maximum")});
    PrepareGrille(ui->GridConst, {QStringLiteral("Symbol"), QStringLiteral("Unit"), QStringLiteral("Meaning")});
    // Return moves the cursor in the grids rather than pressing a button.
    ui->GridVariab->installEventFilter(this);
    ui->GridConst->installEventFilter(this);
    // Each variable starts with a minimum of 0 and no maximum. This is done once, at creation, so
    // later showings keep what the user typed.
    for (int ligne = 0; ligne < nbreLignesVariables; ++ligne) {
        ui->GridVariab->item(ligne, 3)->setText(QStringLiteral("0"));
        ui->GridVariab->item(ligne, 4)->setText(QString());
    }
    ui->GridVariab->setCurrentCell(0, 0);
    ui->GridConst->setCurrentCell(0, 0);
}

void TNewClavierDlg::showEvent(QShowEvent* evenement)
{
    QDialog::showEvent(evenement);
    FormActivate();
}

void TNewClavierDlg::FormActivate()
{
    ui->GridVariab->setCurrentCell(0, 0);
    ui->GridConst->setCurrentCell(0, 0);
    // The box shows the opposite of triDonnees.
    ui->TriCB->setChecked(!triDonnees);
    ui->IncrementAutoCB->setChecked(incrementAuto);
    ui->MemoClavier->clear();
    // The row height follows the font and the screen, but never drops below the text height plus 6
    // pixels. For 10 points at 96 dpi the first term is 960 / 46 = 20; with a text height of 16
    // the floor of 22 wins.
    const int hauteur = std::max(QFontInfo(font()).pointSize() * logicalDpiY() / 46, fontMetrics().height() + 6);
    for (QTableWidget* grille : {ui->GridVariab, ui->GridConst}) {
        grille->verticalHeader()->setDefaultSectionSize(hauteur);
        // Equal widths, with the division's remainder going to the last column, which stretches:
        // 602 pixels over 5 columns give 120 each and 122 for the last.
        const int largeur = grille->viewport()->width() / grille->columnCount();
        for (int colonne = 0; colonne < grille->columnCount(); ++colonne)
            grille->setColumnWidth(colonne, largeur);
        // The height covers the header, every row, and the frame at top and bottom, so that the
        // rows fit without scrolling.
        grille->setFixedHeight(grille->horizontalHeader()->height() + hauteur * grille->rowCount() +
                               2 * grille->frameWidth());
    }
    ui->GridVariab->setFocus();
}

bool TNewClavierDlg::eventFilter(QObject* objet, QEvent* evenement)
{
    auto* grille = qobject_cast<QTableWidget*>(objet);
    if (grille && EstRetour(evenement)) {
        Avance(grille);
        return true;
    }
    return QDialog::eventFilter(objet, evenement);
}

QString TNewClavierDlg::Cellule(const QTableWidget* grille, int ligne, int colonne) const
{
    const QTableWidgetItem* cellule = grille->item(ligne, colonne);
    return cellule ? cellule->text() : QString();
}

void TNewClavierDlg::OKBtnClick()
{
    // The question is asked before any cell is read. Without a verifSauve function or a main
    // window there is nobody to ask, and the document is simply emptied. A refusal closes the
    // dialog as Cancel does.
    const bool nouveau = verifSauve ? verifSauve() : (FTavinexoMain ? FTavinexoMain->VerifSauve() : (RazDocument(), true));
    if (!nouveau) {
        reject();
        return;
    }
    std::array<TligneClavier, nbreLignesVariables> variables;
    for (int ligne = 0; ligne < nbreLignesVariables; ++ligne)
        variables[ligne] = {Cellule(ui->GridVariab, ligne, 0), Cellule(ui->GridVariab, ligne, 1),
                            Cellule(ui->GridVariab, ligne, 2), Cellule(ui->GridVariab, ligne, 3),
                            Cellule(ui->GridVariab, ligne, 4)};
    std::array<TligneClavier, nbreLignesParametres> parametres;
    for (int ligne = 0; ligne < nbreLignesParametres; ++ligne)
        parametres[ligne] = {Cellule(ui->GridConst, ligne, 0), Cellule(ui->GridConst, ligne, 1),
                             Cellule(ui->GridConst, ligne, 2), QString(), QString()};
    const TresultatClavier r = ConstruitDocumentClavier(variables, parametres,
                                                        ui->MemoClavier->toPlainText().split(u'\n'),
                                                        ui->TriCB->isChecked());
    grapheMinMax = r.graphe.grapheMinMax;
    if (!r.accepte) {
        // The rows read before the refused one made quantities of a document that is not made:
        // the document stays empty, as the question before left it.
        RazDocument();
        QTableWidget* grille = r.refus.parametres ? ui->GridConst : ui->GridVariab;
        grille->setFocus();
        // The refused row is numbered from 1 and its column from 0: row 2 is grid row 1. The
        // dialog stays open with the cursor on that cell, and the next OK goes through the whole
        // sequence again.
        grille->setCurrentCell(r.refus.ligne - 1, r.refus.colonne);
        return;
    }
    grapheClavier = r.graphe;
    lignesMemo = r.lignesMemo;
    AjouteLignesMemoValeurs(lignesMemo);
    accept();
}

bool DialogueClavier(QWidget* parent, QString& commentaire, bool& grapheMinMax)
{
    if (!NewClavierDlg)
        new TNewClavierDlg(parent);
    // On Cancel both output arguments keep the values the caller gave them.
    if (NewClavierDlg->exec() != QDialog::Accepted)
        return false;
    commentaire = NewClavierDlg->ui->MemoClavier->toPlainText().section(u'\n', 0, 0);
    grapheMinMax = NewClavierDlg->grapheMinMax;
    return true;
}

void AppliqueGrapheClavier(TgrapheTav& graphe, const TgrapheClavier& config)
{
    // The graph numbers its curves from 1 and the set-up from 0. With two curves configured, k = 1
    // and 2 receive them, while 3 and 4 are emptied so that no curve of an earlier graph remains.
    // The X quantity is set on all four.
    for (int k = 1; k <= 4; ++k) {
        TCoordonnee& c = graphe.coordonnee[k];
        c.nomX = config.nomX;
        c.codeX = config.codeX;
        const std::size_t courbe = static_cast<std::size_t>(k - 1);
        if (courbe < config.courbes.size()) {
            c.nomY = config.courbes[courbe].nomY;
            c.codeY = config.courbes[courbe].codeY;
            c.iMondeC = config.courbes[courbe].axe;
        } else {
            c.nomY.clear();
            c.codeY = grandeurInconnue;
        }
    }
    // Bounded by both lists, as the set-up and the graph may differ in their number of axes.
    for (std::size_t axe = 0; axe < config.axes.size() && axe < graphe.monde.size(); ++axe) {
        Tmonde& monde = graphe.monde[axe];
        const TaxeClavier& a = config.axes[axe];
        monde.Graduation = gLin;
        monde.Axe = tabGrandeurs[a.grandeur];
        // The ranges typed are the graph's only when every axis has one; else each axis is
        // searched on the values, a defined world being one no search would change.
        if (a.avecBornes && config.grapheMinMax)
            monde.SetMinMaxDefaut(a.minimum, a.maximum);
        else
            monde.defini = false;
    }
    graphe.useDefaut = config.grapheMinMax;
}
