// The views of the quantities window's grids: their editors and key filters, the moves of Enter,
// the mouse's hints, the double-click on a title, the sort sign, the redraws and the buttons of
// the "Table" and "Parameters" tabs.
#include "shell/valeurs_grille.h"

#include "ui_valeurs.h"

#include "analysis/graphpar.h"
#include "graphwin/graphvar.h"
#include "io/tw3_empreinte.h"
#include "io/tw3_fenetres.h"
#include "model/compile_document.h"
#include "model/compile_modele.h"
#include "model/compile_parseur.h"
#include "model/compile_recalcul.h"
#include "model/compile_undo.h"
#include "model/notification.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/liensvaleurs.h"
#include "shell/modif.h"
#include "shell/supprdlg.h"
#include "shell/tavmain.h"
#include "shell/tavmain_pages.h"
#include "shell/valeurs.h"
#include "shell/valeurs_cellules.h"
#include "shell/valeurs_grille_interne.h"
#include "util/erreurs.h"
#include "util/nan.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include <functional>

namespace {

using TfiltreCellule = std::function<QChar(QChar c, const QModelIndex& index)>;

// Passes the keys typed into a cell's editor through the column's filter; with `basValide`, the
// down arrow in the last row commits the cell.
class TfiltreEditeur : public QObject {
public:
    TfiltreEditeur(QLineEdit* editeur, TfiltreCellule filtre, QPersistentModelIndex index,
                   QAbstractItemDelegate* delegue, bool basValide)
        : QObject(editeur), editeur_(editeur), filtre_(std::move(filtre)), index_(std::move(index)),
          delegue_(delegue), basValide_(basValide)
    {
        editeur->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() != QEvent::KeyPress)
            return QObject::eventFilter(objet, evenement);
        const auto* touche = static_cast<QKeyEvent*>(evenement);
        if (touche->key() == Qt::Key_Down && basValide_ && index_.isValid() &&
            index_.row() == index_.model()->rowCount() - 1) {
            Q_EMIT delegue_->commitData(editeur_);
            Q_EMIT delegue_->closeEditor(editeur_, QAbstractItemDelegate::NoHint);
            return true;
        }
        const QString texte = touche->text();
        if (texte.isEmpty() || (touche->modifiers() & Qt::ControlModifier))
            return false;
        const QChar c = texte.at(0);
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
        const QChar accepte = filtre_(c, index_);
        if (accepte.isNull())
            return true;
        if (accepte != c) {
            editeur_->insert(QString(accepte));
            return true;
        }
        return false;
    }

private:
    QLineEdit* editeur_;
    TfiltreCellule filtre_;
    QPersistentModelIndex index_;
    QAbstractItemDelegate* delegue_;
    bool basValide_;
};

// The editor of a cell: a line whose first text is the cell's text, committed through the model.
class TdelegueCellule : public QStyledItemDelegate {
public:
    TdelegueCellule(QObject* parent, TfiltreCellule filtre, bool basValide)
        : QStyledItemDelegate(parent), filtre_(std::move(filtre)), basValide_(basValide)
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        auto* editeur = new QLineEdit(parent);
        editeur->setFrame(false);
        editeur->setAlignment(Qt::AlignRight);
        new TfiltreEditeur(editeur, filtre_, index, const_cast<TdelegueCellule*>(this), basValide_);
        return editeur;
    }
    void setEditorData(QWidget* editeur, const QModelIndex& index) const override
    {
        static_cast<QLineEdit*>(editeur)->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editeur, QAbstractItemModel* modele, const QModelIndex& index) const override
    {
        modele->setData(index, static_cast<QLineEdit*>(editeur)->text(), Qt::EditRole);
    }

private:
    TfiltreCellule filtre_;
    bool basValide_;
};

// The titles of the table of values, with the sort sign on the sort variable's column.
class TenteteVariab : public QHeaderView {
public:
    TenteteVariab(TFValeurs& fenetre, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), f_(fenetre) {}

protected:
    void paintSection(QPainter* peintre, const QRect& rect, int section) const override
    {
        peintre->save();
        QHeaderView::paintSection(peintre, rect, section);
        peintre->restore();
        if (sansTri || !f_.modeleVariab || section != f_.modeleVariab->ColonneTri())
            return;
        const int d = std::max(4, logicalDpiX() / 12);
        peintre->save();
        peintre->setRenderHint(QPainter::Antialiasing);
        peintre->setPen(Qt::NoPen);
        peintre->setBrush(Qt::red);
        peintre->drawEllipse(QRect(rect.right() - d + 1, rect.top(), d, d));
        peintre->restore();
    }

private:
    TFValeurs& f_;
};

// The corner of a grid shows the title of its row numbers, as a header does.
class TcoinGrille : public QObject {
public:
    TcoinGrille(QTableView* grille, std::function<QString()> texte)
        : QObject(grille), texte_(std::move(texte))
    {
        if ((coin_ = grille->findChild<QAbstractButton*>()))
            coin_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (objet != coin_ || evenement->type() != QEvent::Paint)
            return false;
        QStyleOptionHeader option;
        option.initFrom(coin_);
        option.rect = coin_->rect();
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.textAlignment = Qt::AlignCenter;
        option.text = texte_();
        QPainter peintre(coin_);
        coin_->style()->drawControl(QStyle::CE_Header, &option, &peintre, coin_);
        return true;
    }

private:
    QAbstractButton* coin_ = nullptr;
    std::function<QString()> texte_;
};

bool Editable(const QAbstractItemModel& modele, int ligne, int colonne)
{
    return modele.flags(modele.index(ligne, colonne)).testFlag(Qt::ItemIsEditable);
}

// Enter in the table of values: the next editable column to the right, else the first of the
// next row; after a new row, its first column.
void EntreeVariab(TFValeurs& f)
{
    QTableView* grille = f.ui->gridVariab;
    const QAbstractItemModel& modele = *grille->model();
    const QModelIndex courant = grille->currentIndex();
    if (!courant.isValid())
        return;
    const int r = courant.row();
    const int c = courant.column();
    if (f.modeleVariab->ligneAjoutee && r + 1 < modele.rowCount()) {
        f.modeleVariab->ligneAjoutee = false;
        grille->setCurrentIndex(modele.index(r + 1, 0));
        return;
    }
    for (int c2 = c + 1; c2 < modele.columnCount(); ++c2)
        if (Editable(modele, r, c2)) {
            grille->setCurrentIndex(modele.index(r, c2));
            return;
        }
    if (r + 1 >= modele.rowCount())
        return;
    for (int c2 = 0; c2 <= c; ++c2)
        if (Editable(modele, r + 1, c2)) {
            grille->setCurrentIndex(modele.index(r + 1, c2));
            return;
        }
}

// Enter in the page constants: after a page was added, the first column of the row below (the new
// extra row), else the next editable column; the editor opens there.
void EntreeParam(TFValeurs& f)
{
    QTableView* grille = f.ui->GridParam;
    const QAbstractItemModel& modele = *grille->model();
    const QModelIndex courant = grille->currentIndex();
    if (!courant.isValid())
        return;
    QModelIndex cible;
    if (f.modeleParam->pageAjoutee && courant.row() + 1 < modele.rowCount()) {
        f.modeleParam->pageAjoutee = false;
        cible = modele.index(courant.row() + 1, 0);
    } else {
        for (int c2 = courant.column() + 1; c2 < modele.columnCount() && !cible.isValid(); ++c2)
            if (Editable(modele, courant.row(), c2))
                cible = modele.index(courant.row(), c2);
    }
    if (!cible.isValid())
        return;
    grille->setCurrentIndex(cible);
    grille->edit(cible);
}

// Keys, mouse and hints of the three grids.
class TecouteGrilles : public QObject {
public:
    explicit TecouteGrilles(TFValeurs& fenetre) : QObject(&fenetre), f_(fenetre)
    {
        for (QTableView* grille : Grilles()) {
            grille->installEventFilter(this);
            grille->viewport()->installEventFilter(this);
            grille->viewport()->setMouseTracking(true);
            grille->horizontalHeader()->viewport()->installEventFilter(this);
            grille->horizontalHeader()->viewport()->setMouseTracking(true);
        }
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        switch (evenement->type()) {
        case QEvent::ShortcutOverride:
            // F2 edits the current cell of a focused grid, before any command of the frame.
            if (qobject_cast<QTableView*>(objet) && static_cast<QKeyEvent*>(evenement)->key() == Qt::Key_F2 &&
                static_cast<QKeyEvent*>(evenement)->modifiers() == Qt::NoModifier) {
                evenement->accept();
                return true;
            }
            break;
        case QEvent::KeyPress:
            return Touche(objet, static_cast<QKeyEvent*>(evenement));
        case QEvent::MouseButtonPress:
            for (QTableView* grille : Grilles())
                if (objet == grille->viewport()) {
                    const QModelIndex i =
                        grille->indexAt(static_cast<QMouseEvent*>(evenement)->position().toPoint());
                    f_.colClick = i.column();
                    f_.rowClick = i.row();
                }
            break;
        case QEvent::MouseMove:
            Survol(objet, static_cast<QMouseEvent*>(evenement)->position().toPoint());
            break;
        default:
            break;
        }
        return QObject::eventFilter(objet, evenement);
    }

private:
    std::array<QTableView*, 3> Grilles() const
    {
        return {f_.ui->gridVariab, f_.ui->GridParam, f_.ui->GridParamGlb};
    }

    bool Touche(QObject* objet, QKeyEvent* touche)
    {
        QTableView* grille = qobject_cast<QTableView*>(objet);
        if (!grille || EditeurOuvert(grille))
            return false;
        const bool entree = touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter;
        if (grille == f_.ui->gridVariab) {
            if (touche->key() == Qt::Key_Delete && grille->selectionModel() &&
                grille->selectionModel()->selectedIndexes().size() > 1) {
                f_.DelSelectItemClick();
                return true;
            }
            if (entree) {
                EntreeVariab(f_);
                return true;
            }
        } else if (grille == f_.ui->GridParam && entree) {
            EntreeParam(f_);
            return true;
        }
        return false;
    }

    void Survol(QObject* objet, const QPoint& position)
    {
        QStatusBar* barre = f_.ui->StatusBar;
        for (QTableView* grille : Grilles()) {
            if (objet == grille->horizontalHeader()->viewport()) {
                grille->horizontalHeader()->viewport()->setCursor(Qt::PointingHandCursor);
                QString texte = texteAideEntete;
                const int colonne = grille->horizontalHeader()->logicalIndexAt(position);
                const Tgrandeur* g =
                    grille == f_.ui->gridVariab ? f_.modeleVariab->GrandeurColonne(colonne) : nullptr;
                if (g && g->fonct && !g->fonct->expression.isEmpty())
                    texte += QStringLiteral("; ") + g->fonct->expression;
                barre->showMessage(texte);
                return;
            }
            if (objet == grille->viewport()) {
                const QModelIndex i = grille->indexAt(position);
                const bool aide = i.isValid() && grille != f_.ui->GridParamGlb &&
                                  Editable(*grille->model(), i.row(), i.column());
                if (aide)
                    barre->showMessage(grille->hasFocus() ? texteAideCellule : texteAideCelluleSansF2);
                else
                    barre->clearMessage();
                return;
            }
        }
    }

    TFValeurs& f_;
};

void MajBoutonsVariab(TFValeurs& f)
{
    const Tpage* page = PageGrille();
    f.ui->RazBtn->setVisible(modeAcquisition == acqClavier);
    f.ui->DeleteVarBtn->setVisible(NbreVariabExp > 0);
    f.ui->TriBtn->setVisible(page && page->Experimentale);
    f.ui->TriBtn->setToolTip(QStringLiteral("Sort data"));
    f.ui->TriBtn->setStatusTip(QStringLiteral("Sort data based on the current variable"));
    f.ui->DelLinesBtn->setVisible(true);
    f.ui->AddPageBtn->setVisible(modeAcquisition <= acqPressePapier || modeAcquisition == acqSimulation);
    const QString aide =
        modeAcquisition == acqExterne
            ? QStringLiteral("Acquisition by ") + QFileInfo(programmeAcquisition).completeBaseName()
            : QStringLiteral("New page");
    f.ui->AddPageBtn->setToolTip(aide);
    if (FTavinexoMain && FTavinexoMain->PanneauPages && FTavinexoMain->PanneauPages->PageAddBtn)
        FTavinexoMain->PanneauPages->PageAddBtn->setToolTip(aide);
}

void TraceTableValeurs(TFValeurs& f)
{
    if (!f.MajGridVariab) {
        MajBoutonsVariab(f);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTableView* grille = f.ui->gridVariab;
    const int ligneAvant = grille->currentIndex().row();
    TmodeleVariab& modele = *f.modeleVariab;
    modele.Reconstruit();
    Tpage* page = PageGrille();
    if (f.SauveLigneCourante && page && modele.AvecEntree()) {
        // What was being typed in the entry row before rows were deleted.
        const int n = modele.Nmes();
        for (int c = 0; c < std::min(modele.columnCount(), static_cast<int>(f.SauveLigne.size())); ++c) {
            if (!modele.ColonnePermise(c))
                continue;
            try {
                StockeCelluleVariab(*page, modele.IndexColonne(c), n, modele.ColonneIncertitude(c),
                                    f.SauveLigne[c]);
            } catch (const EErreur&) {
            }
        }
    }
    f.SauveLigneCourante = false;
    f.SauveLigne.clear();
    const int n = modele.Nmes();
    QHeaderView* lignes = grille->verticalHeader();
    // Each of these walks every row of the header, a million on a long recording: only a new
    // height (another font) needs them, the rows being fixed since the table was made.
    if (lignes->defaultSectionSize() != hauteurLigneGrille) {
        lignes->setSectionResizeMode(QHeaderView::Fixed);
        lignes->setDefaultSectionSize(hauteurLigneGrille);
    }
    int largeurLignes = f.triTexte ? largeurColTexte : LargeurNumeros(n);
    if (f.MajWidthsVariab) {
        for (int k = 0; k * modele.Largeur() < modele.columnCount(); ++k) {
            const int largeur = largeurColVariab[static_cast<std::size_t>(std::min(k, 100))];
            grille->setColumnWidth(k * modele.Largeur(), largeur);
            if (GenreCalculColonne(modele, k * modele.Largeur()) == g_texte) {
                largeurColTexte = largeur;
                largeurLignes = largeur;
            }
        }
    }
    lignes->setFixedWidth(std::max(largeurLignes, 16));
    if (modele.rowCount() > 0 && modele.columnCount() > 0)
        grille->setCurrentIndex(modele.index(std::clamp(ligneAvant, 0, modele.rowCount() - 1), 0));
    f.MajWidthsVariab = false;
    MajBoutonsVariab(f);
    QApplication::restoreOverrideCursor();
}

void TraceParametres(TFValeurs& f)
{
    QTableView* grille = f.ui->GridParam;
    // The column shown current stays that of its quantity (a parameter just added among others).
    const Tgrandeur* courante =
        grille->currentIndex().isValid() ? f.modeleParam->GrandeurColonne(grille->currentIndex().column()) : nullptr;
    f.modeleParam->Reconstruit();
    f.modeleParamGlb->Reconstruit();
    grille->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grille->verticalHeader()->setDefaultSectionSize(hauteurLigneGrille);
    grille->verticalHeader()->setFixedWidth(3 * std::max(largeurCaractereGrille, 8));
    grille->setVisible(f.modeleParam->columnCount() > 0);
    f.ui->GridParamGlb->setVisible(f.modeleParamGlb->columnCount() > 0);
    if (f.modeleParam->rowCount() > 0) {
        int colonne = 0;
        for (int c = 0; c < f.modeleParam->columnCount() && courante != nullptr; ++c)
            if (f.modeleParam->GrandeurColonne(c) == courante && !f.modeleParam->ColonneIncertitude(c)) {
                colonne = c;
                break;
            }
        grille->setCurrentIndex(
            f.modeleParam->index(std::clamp(pageCourante - 1, 0, f.modeleParam->rowCount() - 1), colonne));
    }
    if (f.modeleParamGlb->columnCount() > 0)
        f.ui->GridParamGlb->setCurrentIndex(f.modeleParamGlb->index(0, 0));
    f.ui->TriPageBtn->setVisible(NbrePages > 2);
    f.ui->TriPageBtn->setToolTip(QStringLiteral("Sort page"));
    f.ui->TriPageBtn->setStatusTip(QStringLiteral("Sort pages by a parameter"));
    f.ui->DeleteParamBtn->setVisible(NbreConstExp > 0);
}

void RecalculeTable(TFValeurs& f)
{
    if (Tpage* page = PageGrille()) {
        RecalculP(*page);
        page->AffecteVariableP(false);
    }
    f.MajGridVariab = true;
    switch (f.ui->Feuillets->currentIndex()) {
    case 0:
        f.TraceGridParam();
        break;
    case 1:
        f.TraceGrid();
        break;
    case 2: {
        for (int i = 0; i < f.ui->Memo->document()->blockCount(); ++i)
            f.AfficheValeurLigne(i);
        QTextCursor fin = f.ui->Memo->textCursor();
        fin.movePosition(QTextCursor::End);
        f.ui->Memo->setTextCursor(fin);
        f.ui->Memo->ensureCursorVisible();
        f.ui->Memo->setTextColor(Qt::black);
        break;
    }
    default:
        break;
    }
    EnvoieMaj(MajValeur);
    f.ArreteRappel();
}

namespace {

// The fits a save writes, as the graph of the pages and the parameter graph hold them.
struct TajustementsProprietes {
    struct Tpage {
        bool calcule = false;
        bool ajustes = false;
        bool errone = false;
        bool lu = false;
        bool inacheveLu = false;
        // As a save writes it.
        bool ecrit = false;
        bool inacheve = false;
        TableauParam valeurs, incert, incert95;
        // The models' intervals: rows deleted then put back leave them where the deletion did.
        TableauBornes debut, fin;
    };
    std::vector<Tpage> pages;
    std::optional<TfgrapheParam::TajustementGlbEcrit> glbLu;
    std::optional<TfgrapheParam::TajustementGlbEcrit> glbEcrit;
    std::vector<double> glbValeurs;
};

TajustementsProprietes AjustementsProprietes()
{
    TajustementsProprietes a;
    if (FgrapheVariab != nullptr)
        for (int p = 1; p <= NbrePages && p <= NbreMaxPages; ++p) {
            const Tpage* page = tabPages[p].get();
            if (page == nullptr)
                return {};
            const auto i = static_cast<std::size_t>(p);
            a.pages.push_back({page->ModeleCalcule, page->ParamAjustes, page->ModeleErrone,
                               FgrapheVariab->ModeleCalcLu[i], FgrapheVariab->ModeleInacheveLu[i],
                               FgrapheVariab->PageAjusteeEcrite(p), FgrapheVariab->PageInachevee(p),
                               page->ValeurParam[ParamNormal], page->incertParam, page->incert95Param,
                               page->Debut, page->Fin});
        }
    if (fgrapheParam != nullptr) {
        a.glbLu = fgrapheParam->ajustementGlbLu;
        a.glbEcrit = fgrapheParam->AjustementGlbEcrit();
        for (int k = 1; k <= NbreParametres[ParamGlb] && k <= NbreMaxParam; ++k)
            a.glbValeurs.push_back(tabParametres[ParamGlb][k] ? tabParametres[ParamGlb][k]->valeurCourante : NaN);
    }
    return a;
}

// Puts the fits back: as they stood (brut), or as a read of the document gives them, shown
// from what they stored.
void RemetAjustements(const TajustementsProprietes& a, bool brut)
{
    if (FgrapheVariab != nullptr && static_cast<int>(a.pages.size()) == std::min(NbrePages, NbreMaxPages))
        for (int p = 1; p <= static_cast<int>(a.pages.size()); ++p) {
            const TajustementsProprietes::Tpage& f = a.pages[static_cast<std::size_t>(p - 1)];
            ::Tpage& page = *tabPages[p];
            const auto i = static_cast<std::size_t>(p);
            page.ModeleCalcule = brut && f.calcule;
            page.ParamAjustes = brut && f.ajustes;
            page.ModeleErrone = brut && f.errone;
            FgrapheVariab->ModeleCalcLu[i] = brut ? f.lu : f.ecrit;
            FgrapheVariab->ModeleInacheveLu[i] = brut ? f.inacheveLu : f.inacheve;
            page.ValeurParam[ParamNormal] = f.valeurs;
            page.incertParam = f.incert;
            page.incert95Param = f.incert95;
            page.Debut = f.debut;
            page.Fin = f.fin;
        }
    if (fgrapheParam != nullptr && static_cast<int>(a.glbValeurs.size()) == std::clamp(NbreParametres[ParamGlb], 0, NbreMaxParam)) {
        fgrapheParam->ajustementGlbLu = brut ? a.glbLu : a.glbEcrit;
        for (int k = 1; k <= static_cast<int>(a.glbValeurs.size()); ++k)
            if (Tgrandeur* g = tabParametres[ParamGlb][k])
                g->valeurCourante = a.glbValeurs[static_cast<std::size_t>(k - 1)];
    }
}

// Fits written in avant that maintenant no longer writes.
bool AjustementsPerdus(const TajustementsProprietes& avant, const TajustementsProprietes& maintenant)
{
    bool perdus = avant.glbEcrit && !maintenant.glbEcrit;
    for (std::size_t p = 0; p < avant.pages.size(); ++p)
        perdus = perdus || (avant.pages[p].ecrit && (p >= maintenant.pages.size() || !maintenant.pages[p].ecrit));
    return perdus;
}

// The document before a property was first changed, and its fits: a change set back finds it
// again, fits included.
struct TavantProprietes {
    TempreinteDocument empreinte;
    TajustementsProprietes ajustements;
    // The pages it was taken on: another document's are not this one's.
    std::vector<const Tpage*> pages;
};

std::vector<const Tpage*> PagesDuDocument()
{
    std::vector<const Tpage*> pages;
    for (int p = 1; p <= NbrePages; ++p)
        pages.push_back(tabPages[p].get());
    return pages;
}
std::optional<TavantProprietes> avantProprietes;

// The document before the last deletion Undo may cancel, and that deletion's record.
struct TavantSuppression {
    TavantProprietes avant;
    const void* record = nullptr;
};
std::optional<TavantSuppression> avantSuppression;

// The fits of `avant` come back when the document, with them, is again what it was: their
// models and what they read are those they were fitted on. They come back as a read gives
// them, shown from what they stored. False, and the fits left as they stand, otherwise.
bool RetrouveAjustementsDe(const TavantProprietes& avant)
{
    if (avant.pages != PagesDuDocument())
        return false;
    const TajustementsProprietes maintenant = AjustementsProprietes();
    RemetAjustements(avant.ajustements, false);
    const std::optional<TempreinteDocument> empreinte = EmpreinteDocument();
    if (!empreinte || !(*empreinte == avant.empreinte)) {
        RemetAjustements(maintenant, true);
        return false;
    }
    // In the order opening takes: the parameter graph's fit first, on the pages as they stand;
    // the pages' fits shown then leave it be. Shown first, they found the parameter graph on
    // pages evaluated before constants were added since (saved parameters), and dropped its fit.
    if (fgrapheParam != nullptr && fgrapheParam->ajustementGlbLu) {
        fgrapheParam->majFichierEnCours = true;
        fgrapheParam->FinChargement();
    }
    if (FgrapheVariab != nullptr && FgrapheVariab->PanelModeleOuvert())
        FgrapheVariab->MontreAjustementsLus();
    return true;
}

// The fits the compilation of a property change dropped come back when the document is again
// what it was before the property first changed.
void RetrouveAjustements()
{
    if (avantProprietes && RetrouveAjustementsDe(*avantProprietes))
        avantProprietes.reset();
}

} // namespace

// The properties of a quantity or parameter from a double-click on its title.
void ProprietesVariab(TFValeurs& f, int colonne)
{
    const TcodeGrandeur index = f.modeleVariab->IndexColonne(colonne);
    if (index == grandeurInconnue)
        return;
    bool modification = false;
    // The document as it stands before the change, unless an earlier change dropped fits the
    // document held then: that document is the one a change set back finds again.
    std::optional<TavantProprietes> avant;
    TajustementsProprietes ajustements = AjustementsProprietes();
    if (!avantProprietes || avantProprietes->pages != PagesDuDocument() ||
        !AjustementsPerdus(avantProprietes->ajustements, ajustements))
        if (const std::optional<TempreinteDocument> empreinte = EmpreinteDocument())
            avant = TavantProprietes{*empreinte, std::move(ajustements), PagesDuDocument()};
    if (!ModifieGrandeur(&f, index, nullptr, &modification))
        return;
    if (modification && avant)
        avantProprietes = std::move(avant);
    f.MajGridVariab = true;
    if (colonne == 0)
        AffecteVariableTri();
    if (modification) {
        // A unit or a name is kept by Save: changed, even back as it was, Exit compares the
        // document with its file, whose fits the compilation may have dropped.
        modifDonnees = true;
        f.CompileMemo();
        // The units of the fitted parameters follow those of the quantities their models relate,
        // as the models compiled again give them when the document is read.
        bool modeles = uniteParamAuto && NbreModeles >= 1;
        for (int i = 1; i <= NbreModeles && modeles; ++i)
            modeles = tabModeles[i] && tabModeles[i]->calcul;
        if (modeles)
            CalculUnitesParam();
        RetrouveAjustements();
    }
    f.TraceGridVariab();
    f.RemplitListeGrandeurs();
}

void ProprietesParam(TFValeurs& f, bool globale, int colonne)
{
    int j = 0;
    Tgrandeur* g = globale ? f.modeleParamGlb->GrandeurColonne(colonne, &j)
                           : f.modeleParam->GrandeurColonne(colonne, &j);
    if (!g)
        return;
    const TcodeGrandeur index =
        j > 0 ? CodeGrandeurDeParam(globale ? ParamGlb : ParamNormal, static_cast<TCodeParam>(j)) : g->indexG;
    if (!ModifieGrandeur(&f, index, j > 0 ? g : nullptr))
        return;
    f.TraceGridParam();
    f.RemplitListeGrandeurs();
}

} // namespace

void SupprimeEnGardantAjustements(const std::function<void()>& suppression)
{
    avantSuppression.reset();
    // Only fits a save writes, or models whose intervals a row deletion moves, are worth the
    // document's digest (a long recording's rows).
    std::optional<TavantProprietes> avant;
    TajustementsProprietes ajustements = AjustementsProprietes();
    const bool ajustes = ajustements.glbEcrit || NbreModeles > 0 ||
                         std::any_of(ajustements.pages.begin(), ajustements.pages.end(),
                                     [](const TajustementsProprietes::Tpage& p) { return p.ecrit; });
    if (ajustes)
        if (const std::optional<TempreinteDocument> empreinte = EmpreinteDocument())
            avant = TavantProprietes{*empreinte, std::move(ajustements), PagesDuDocument()};
    const Tsauvegarde* dernier = pileSauvegarde.Peek();
    suppression();
    const Tsauvegarde* record = pileSauvegarde.Peek();
    if (avant && record != nullptr && record != dernier)
        avantSuppression = TavantSuppression{std::move(*avant), record};
}

void RetrouveAvantSuppression(const void* record)
{
    if (!avantSuppression || avantSuppression->record != record)
        return;
    const TavantSuppression avant = std::move(*avantSuppression);
    avantSuppression.reset();
    RetrouveAjustementsDe(avant.avant);
}

TgenreCalcul GenreCalculColonne(const TmodeleVariab& modele, int colonne)
{
    const Tgrandeur* g = modele.GrandeurColonne(colonne);
    return g && g->fonct ? g->fonct->genreC : g_experimentale;
}

void CableGrilles(TFValeurs& f)
{
    f.modeleVariab = new TmodeleVariab(f);
    f.modeleParam = new TmodeleParam(f);
    f.modeleParamGlb = new TmodeleParamGlb(f);

    QTableView* variab = f.ui->gridVariab;
    variab->setHorizontalHeader(new TenteteVariab(f, variab));
    const std::array<std::pair<QTableView*, QAbstractItemModel*>, 3> grilles = {
        {{variab, f.modeleVariab}, {f.ui->GridParam, f.modeleParam}, {f.ui->GridParamGlb, f.modeleParamGlb}}};
    for (const auto& [grille, modele] : grilles) {
        grille->setModel(modele);
        grille->setWordWrap(false);
        grille->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
        grille->setSelectionMode(QAbstractItemView::ExtendedSelection);
        grille->horizontalHeader()->setDefaultSectionSize(8 * std::max(largeurCaractereGrille, 8));
        grille->horizontalHeader()->setSectionsClickable(true);
        grille->horizontalHeader()->setHighlightSections(true);
    }
    f.ui->GridParamGlb->verticalHeader()->hide();
    // The rows take their height while the table has none: set on a million rows, each would be
    // resized and announced one by one.
    variab->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    variab->verticalHeader()->setDefaultSectionSize(hauteurLigneGrille);

    variab->setItemDelegate(new TdelegueCellule(
        variab,
        [&f](QChar c, const QModelIndex& i) {
            return FiltreToucheCellule(c, f.modeleVariab->GrandeurColonne(i.column()), PageGrille());
        },
        true));
    f.ui->GridParam->setItemDelegate(new TdelegueCellule(
        f.ui->GridParam,
        [&f](QChar c, const QModelIndex& i) {
            return FiltreToucheCellule(c, f.modeleParam->GrandeurColonne(i.column()), nullptr);
        },
        false));
    f.ui->GridParamGlb->setItemDelegate(new TdelegueCellule(
        f.ui->GridParamGlb,
        [](QChar c, const QModelIndex&) {
            FiltreToucheNombre(c);
            return c;
        },
        false));
    // The row typed is left: it takes its place among the others.
    QObject::connect(variab->selectionModel(), &QItemSelectionModel::currentChanged, &f,
                     [&f](const QModelIndex& courant, const QModelIndex& avant) {
                         if (avant.isValid() && courant.row() != avant.row())
                             f.TrieLignesTapees();
                     });
    QObject::connect(variab->itemDelegate(), &QAbstractItemDelegate::closeEditor, &f,
                     [&f](QWidget*, QAbstractItemDelegate::EndEditHint indice) {
                         if (indice == QAbstractItemDelegate::SubmitModelCache)
                             EntreeVariab(f);
                     });
    QObject::connect(f.ui->GridParam->itemDelegate(), &QAbstractItemDelegate::closeEditor, &f,
                     [&f](QWidget*, QAbstractItemDelegate::EndEditHint indice) {
                         if (indice == QAbstractItemDelegate::SubmitModelCache)
                             EntreeParam(f);
                     });
    new TecouteGrilles(f);
    new TcoinGrille(variab, [&f] { return f.modeleVariab->TitreLignes() + QLatin1Char('\n'); });
    new TcoinGrille(f.ui->GridParam, [] { return QStringLiteral("Page\nNo."); });

    QObject::connect(variab->horizontalHeader(), &QHeaderView::sectionDoubleClicked, &f,
                     [&f](int colonne) { ProprietesVariab(f, colonne); });
    QObject::connect(f.ui->GridParam->horizontalHeader(), &QHeaderView::sectionDoubleClicked, &f,
                     [&f](int colonne) { ProprietesParam(f, false, colonne); });
    QObject::connect(f.ui->GridParamGlb->horizontalHeader(), &QHeaderView::sectionDoubleClicked, &f,
                     [&f](int colonne) { ProprietesParam(f, true, colonne); });

    f.traceGridVariab = TraceTableValeurs;
    f.traceGridParam = TraceParametres;
    f.RandomBtnClick = [&f](QObject*) { RecalculeTable(f); };
    f.ImprimeBtnClick = [&f] { f.ImprimeGrilles(); };

    for (QToolButton* bouton : {f.ui->DeltaBtn, f.ui->DeltaParamBtn}) {
        bouton->setCheckable(true);
        QObject::connect(bouton, &QToolButton::clicked, &f, [&f, bouton] { f.DeltaBtnClick(bouton); });
    }
    QObject::connect(f.DeltaItem, &QAction::triggered, &f, [&f] { f.DeltaBtnClick(nullptr); });
    QObject::connect(f.PopupMenuGrid, &QMenu::aboutToShow, &f, [&f] {
        f.DeltaItem->setCheckable(true);
        f.DeltaItem->setChecked(f.AvecIncertitudes());
        f.DeltaItem->setText(f.AvecIncertitudes() ? QStringLiteral("Hide uncertainties")
                                                  : QStringLiteral("Show uncertainties"));
    });
    for (QToolButton* bouton : {f.ui->PrintVarBtn, f.ui->PrintParamBtn})
        QObject::connect(bouton, &QToolButton::clicked, &f, [&f] { f.ImprimeGrilles(); });
    QObject::connect(f.ui->CopyGridBtn, &QToolButton::clicked, &f, [&f] { f.CopyGridBtnClick(); });
    QObject::connect(f.CopierTableauItem, &QAction::triggered, &f, [&f] {
        if (f.ui->Feuillets->currentIndex() == 0)
            f.CopyParamBtnClick();
        else
            f.CopyGridBtnClick();
    });
    QObject::connect(f.ui->CopyParamBtn, &QToolButton::clicked, &f, [&f] { f.CopyParamBtnClick(); });
    QObject::connect(f.ui->RazBtn, &QToolButton::clicked, &f, [&f] { f.RazBtnClick(); });
    QObject::connect(f.ui->DelLinesBtn, &QToolButton::clicked, &f, [&f] { f.DelSelectItemClick(); });
    QObject::connect(f.DelSelectItem, &QAction::triggered, &f, [&f] { f.DelSelectItemClick(); });

    liensValeurs.TrierVariables = [&f](int index) { f.TrierVariables(index); };
    if (FTavinexoMain && FTavinexoMain->PanneauPages && !FTavinexoMain->PanneauPages->TriePages)
        FTavinexoMain->PanneauPages->TriePages = [](const QString& nomDefaut) {
            return ChoisitGrandeur(FTavinexoMain, oTriPage, nomDefaut);
        };
}
