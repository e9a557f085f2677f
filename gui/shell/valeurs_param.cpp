// The parameter tables of the quantities window: the page constants and fitted parameters of
// every page (GridParam), and the global constants and parameters (GridParamGlb).
#include "shell/valeurs_grille.h"

#include "ui_valeurs.h"

#include "io/formdde.h"

#include "model/compile_document.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "model/compile_recalcul.h"
#include "model/notification.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/modif_grandeur.h"
#include "shell/valeurs.h"
#include "shell/valeurs_cellules.h"
#include "util/erreurs.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"
#include "util/nan.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// A null quantity, or one without a function, is reported as experimental. A caller that will use
// the quantity must therefore test the pointer itself, as ValideCellule does.
TgenreCalcul GenreCalculParam(const Tgrandeur* g)
{
    return g && g->fonct ? g->fonct->genreC : g_experimentale;
}

// Values are stored unscaled and multiplied by CoeffAff only for display: with a factor of 1000, a
// stored 0.005 is shown as 5. ValideCellule divides by the same factor on the way back. NaN and
// infinity give an empty cell, which is how a missing value looks.
QString Formate(const Tgrandeur& g, double x, bool incertitude)
{
    x *= g.CoeffAff;
    if (!std::isfinite(x))
        return {};
    return incertitude ? g.formatIncert(x) : g.formatNombre(x);
}

// Every experimental constant of the page has its value.
bool ConstantesCompletes(const Tpage& page)
{
    for (int k = 0; k < NbreConstExp; ++k)
        if (!std::isfinite(page.ValeurConst[indexConstExp[static_cast<std::size_t>(k)]]))
            return false;
    return true;
}

// A recalculation leaves its page bound: the current page takes the quantities back.
void LieePageCourante()
{
    // Pages are numbered from 1, and there may be no current page, or an empty slot in its place.
    if (pageCourante >= 1 && pageCourante <= NbrePages && tabPages[pageCourante]) {
        AffecteConstParam(*tabPages[pageCourante], false);
        tabPages[pageCourante]->AffecteVariableP(false);
    }
}

} // namespace

// ---- Page constants and fitted parameters

TmodeleParam::TmodeleParam(TFValeurs& fenetre) : TmodeleGrille(&fenetre), f_(fenetre) {}

// Takes the counts of constants and parameters again and decides which cells may be edited. The
// other methods work from these cached counts, so they change only between beginResetModel and
// endResetModel, where the views expect it.
void TmodeleParam::Reconstruit()
{
    beginResetModel();
    nbreConst_ = NbrePages > 0 ? NbreConst : 0;
    nbreParam_ = NbrePages > 0 ? NbreParametres[ParamNormal] : 0;
    largeur_ = f_.AvecIncertitudes() ? 2 : 1;
    // columnCount() depends on the three fields set just above, so this line must follow them. The
    // extra row is the blank one in which a simulation's next page is typed. It needs at least one
    // column, hence at least one existing page.
    extra_ = modeAcquisition == acqSimulation && NbrePages < NbreMaxPages && columnCount() > 0;
    PrepareColonnesParam();
    auto& permises = f_.ColPermise[0];
    permises.reset();
    for (int k = 0; k < nbreConst_; ++k) {
        const TgenreCalcul genre = GenreCalculParam(tabGrandeurs[indexConst[static_cast<std::size_t>(k)]]);
        // The bits of ColPermise are shifted by one from the model's columns, and ColonnePermise
        // adds the same 1. With uncertainties shown, constant k = 1 has model columns 2 and 3 and
        // bits 3 and 4.
        const auto c = static_cast<std::size_t>(k * largeur_ + 1);
        // Testing c + 1 keeps both bits of a constant inside the set. Constants beyond its size
        // stay read-only.
        if (c + 1 >= permises.size())
            break;
        if (genre == g_texte || genre == g_experimentale || genre == g_equation)
            permises.set(c);
        // A text constant has no uncertainty to type, so its second column stays closed.
        if (largeur_ == 2 && (genre == g_experimentale || genre == g_equation))
            permises.set(c + 1);
    }
    endResetModel();
}

int TmodeleParam::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || columnCount() == 0)
        return 0;
    return NbrePages + (extra_ ? 1 : 0);
}

int TmodeleParam::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : (nbreConst_ + nbreParam_) * largeur_;
}

TcodeGrandeur TmodeleParam::IndexConstante(int colonne) const
{
    const int k = colonne / largeur_;
    // The sign is tested on the column and not on k: integer division truncates toward zero, so
    // column -1 with a width of 2 would give k = 0, a valid constant.
    return colonne >= 0 && k < nbreConst_ ? indexConst[static_cast<std::size_t>(k)] : grandeurInconnue;
}

// Columns hold the constants first, then the parameters, each taking largeur_ columns. The
// parameter number starts at 1, and 0 means that the column is a constant or does not exist. With
// two constants and a width of 2, column 5 gives k = 2, hence parameter 1.
Tgrandeur* TmodeleParam::GrandeurColonne(int colonne, int* parametre) const
{
    const int k = colonne / largeur_;
    if (parametre)
        *parametre = 0;
    if (colonne < 0)
        return nullptr;
    if (k < nbreConst_)
        return tabGrandeurs[indexConst[static_cast<std::size_t>(k)]];
    const int j = k - nbreConst_ + 1;
    if (j > nbreParam_)
        return nullptr;
    if (parametre)
        *parametre = j;
    return tabParametres[ParamNormal][j];
}

bool TmodeleParam::ColonnePermise(int colonne) const
{
    const int c = colonne + 1;
    return colonne >= 0 && c < static_cast<int>(f_.ColPermise[0].size()) &&
           f_.ColPermise[0][static_cast<std::size_t>(c)];
}

// Row 0 is page 1. The extra row gives p = NbrePages + 1 and so reads as empty.
QString TmodeleParam::TexteCellule(int colonne, int ligne, int) const
{
    const int p = ligne + 1;
    int j = 0;
    const Tgrandeur* g = GrandeurColonne(colonne, &j);
    if (!g || p < 1 || p > NbrePages || !tabPages[p])
        return {};
    const Tpage& page = *tabPages[p];
    const bool incertitude = ColonneIncertitude(colonne);
    if (j > 0)
        return Formate(*g, incertitude ? page.incertParam[j] : page.ValeurParam[ParamNormal][j], incertitude);
    const TcodeGrandeur index = IndexConstante(colonne);
    if (GenreCalculParam(g) == g_texte)
        return incertitude ? QString() : page.TexteConst[index];
    return Formate(*g, incertitude ? page.IncertConst[index] : page.ValeurConst[index], incertitude);
}

QString TmodeleParam::Titre(int colonne) const
{
    const Tgrandeur* g = GrandeurColonne(colonne);
    if (!g)
        return {};
    if (ColonneIncertitude(colonne))
        return g->nomIncertitude();
    // A report in LaTeX heads its columns with formulas, as the table of values does.
    return modeLatex ? u'$' + ChaineVersLatexMath(g->nom) + u'$' : g->nom;
}

// The value and its uncertainty share one quantity, hence the same unit.
QString TmodeleParam::Unite(int colonne) const
{
    Tgrandeur* g = GrandeurColonne(colonne);
    return g ? g->NomAff(g->PuissAff) : QString();
}

// Stores an edited constant, then recalculates the page and tells the other windows. Typing in the
// extra row first creates the page. It returns false when the text is refused or no page could be
// added; fitted parameters are refused by the column test.
bool TmodeleParam::ValideCellule(int colonne, int ligne, const QString& texte)
{
    // Cleared on every call, so that it speaks of this edit only.
    pageAjoutee = false;
    if (colonne < 0 || colonne >= nbreConst_ * largeur_ || ligne < 0 || ligne >= rowCount())
        return false;
    // Leaving a cell as it was succeeds without writing the formatted text back over the stored
    // number. It also means that an empty edit in the extra row adds no page.
    if (texte == TexteCellule(colonne, ligne))
        return true;
    const TcodeGrandeur index = IndexConstante(colonne);
    Tgrandeur* g = tabGrandeurs[index];
    const TgenreCalcul genre = GenreCalculParam(g);
    if (!g || (genre != g_texte && genre != g_experimentale && genre != g_equation))
        return false;
    const bool incertitude = ColonneIncertitude(colonne);
    // Read first: a text that cannot be read neither adds a page nor stores anything.
    double x = NaN;
    // An empty text leaves x at NaN, which erases the stored value.
    if (genre != g_texte && !texte.trimmed().isEmpty()) {
        try {
            x = TexteVersValeur(texte.trimmed(), g->FormatU);
        } catch (const EErreur&) {
            return false;
        }
        // Undoes the display factor of Formate: 5 typed with a factor of 1000 is stored as 0.005.
        // A factor of 0 is left out, as it cannot be divided by.
        if (g->CoeffAff != 0 && g->CoeffAff != 1)
            x /= g->CoeffAff;
    }
    int p = ligne + 1;
    // Rows count from 0, so the row numbered NbrePages is the one after the last page: with 3
    // pages, row 3 becomes page 4.
    if (modeAcquisition == acqSimulation && extra_ && ligne == NbrePages) {
        const int avant = NbrePages;
        if (!AjoutePage() || NbrePages != avant + 1)
            return false;
        p = NbrePages;
        // The new page takes its number of points, its simulation limits and the values of the
        // first variable from page 1, which exists because the extra row is offered only when
        // there are pages.
        Tpage& nouvelle = *tabPages[p];
        const Tpage& premiere = *tabPages[1];
        nouvelle.EcritNmes(premiere.nmes());
        nouvelle.maxiSimulation = premiere.maxiSimulation;
        nouvelle.miniSimulation = premiere.miniSimulation;
        if (NbreGrandeurs > 0)
            nouvelle.ValeurVar[0] = premiere.ValeurVar[0];
        pageAjoutee = true;
        // The row typed in now belongs to the new page, and another blank row follows it at index
        // p. At the maximum number of pages no blank row follows: one page more and no extra row
        // leave the row count unchanged.
        if (p < NbreMaxPages) {
            beginInsertRows({}, p, p);
            endInsertRows();
        } else {
            extra_ = false;
        }
        Q_EMIT headerDataChanged(Qt::Vertical, p - 1, rowCount() - 1);
    }
    Tpage& page = *tabPages[p];
    modifDonnees = true;
    if (genre == g_texte) {
        page.TexteConst[index] = texte;
        // A finite number keeps ConstantesCompletes from taking the text constant for a missing
        // value.
        page.ValeurConst[index] = 0;
        Q_EMIT dataChanged(createIndex(ligne, colonne), createIndex(ligne, colonne));
        // A text changes no value, but a page added must reach the other windows.
        if (pageAjoutee) {
            if (ConstantesCompletes(page)) {
                f_.MajGridVariab = true;
                RecalculP(page);
                LieePageCourante();
            }
            EnvoieMaj(MajAjoutPage);
        }
        return true;
    }
    bool manquait = false;
    if (incertitude) {
        page.IncertConst[index] = x;
    } else {
        // Must be read before the new value replaces the old one. An uncertainty never sets it,
        // since the completeness test looks at values only.
        manquait = !std::isfinite(page.ValeurConst[index]);
        page.ValeurConst[index] = x;
    }
    Q_EMIT dataChanged(createIndex(ligne, colonne), createIndex(ligne, colonne));
    const bool complete = ConstantesCompletes(page);
    if (manquait && complete && erreurCompilation) {
        // The compilation stopped on this missing value: it can go on now.
        f_.CompileMemo();
        return true;
    }
    // The recalculation waits until every experimental constant of the page has a value. It may
    // change other cells of the page, so the whole row is repainted.
    if (complete) {
        f_.MajGridVariab = true;
        RecalculP(page);
        LieePageCourante();
        Q_EMIT dataChanged(createIndex(p - 1, 0), createIndex(p - 1, columnCount() - 1));
    }
    // Sent even when the page is still incomplete, since the constant itself has changed.
    EnvoieMaj(pageAjoutee ? MajAjoutPage : MajConstante);
    return true;
}

// ---- Global constants and parameters

TmodeleParamGlb::TmodeleParamGlb(TFValeurs& fenetre) : TmodeleGrille(&fenetre), f_(fenetre) {}

void TmodeleParamGlb::Reconstruit()
{
    beginResetModel();
    nbreConst_ = NbreConstGlb;
    nbreParam_ = NbreParametres[ParamGlb];
    largeur_ = f_.AvecIncertitudes() ? 2 : 1;
    PrepareColonnesParamGlb();
    endResetModel();
}

int TmodeleParamGlb::rowCount(const QModelIndex& parent) const
{
    // Global quantities have one value for the whole document, hence a single row.
    return parent.isValid() || columnCount() == 0 ? 0 : 1;
}

int TmodeleParamGlb::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : (nbreConst_ + nbreParam_) * largeur_;
}

// Same layout as the page table: constants first, then parameters numbered from 1.
Tgrandeur* TmodeleParamGlb::GrandeurColonne(int colonne, int* parametre) const
{
    const int k = colonne / largeur_;
    if (parametre)
        *parametre = 0;
    if (colonne < 0)
        return nullptr;
    if (k < nbreConst_)
        return tabGrandeurs[indexConstGlb[static_cast<std::size_t>(k)]];
    const int j = k - nbreConst_ + 1;
    if (j > nbreParam_)
        return nullptr;
    if (parametre)
        *parametre = j;
    return tabParametres[ParamGlb][j];
}

// Only the uncertainties of the constants can be typed here. Uncertainty columns exist only at a
// width of 2, so the constants then fill the columns below 2 * nbreConst_: with three of them, 0
// to 5.
bool TmodeleParamGlb::ColonnePermise(int colonne) const
{
    return ColonneIncertitude(colonne) && colonne < 2 * nbreConst_;
}

QString TmodeleParamGlb::TexteCellule(int colonne, int, int role) const
{
    const Tgrandeur* g = GrandeurColonne(colonne);
    if (!g)
        return {};
    const bool incertitude = ColonneIncertitude(colonne);
    // The uncertainty format serves the cell editor only; on display an uncertainty is written
    // like a value.
    return Formate(*g, incertitude ? g->IncertCourante : g->valeurCourante,
                   incertitude && role == Qt::EditRole);
}

QString TmodeleParamGlb::Titre(int colonne) const
{
    const Tgrandeur* g = GrandeurColonne(colonne);
    if (!g)
        return {};
    if (ColonneIncertitude(colonne))
        return g->nomIncertitude();
    // A report in LaTeX heads its columns with formulas, as the table of values does.
    return modeLatex ? u'$' + ChaineVersLatexMath(g->nom) + u'$' : g->nom;
}

QString TmodeleParamGlb::Unite(int colonne) const
{
    Tgrandeur* g = GrandeurColonne(colonne);
    return g ? g->NomAff(g->PuissAff) : QString();
}

bool TmodeleParamGlb::ValideCellule(int colonne, int, const QString& texte)
{
    Tgrandeur* g = GrandeurColonne(colonne);
    if (!g || !ColonnePermise(colonne))
        return false;
    // An uncertainty has two texts, one shown and one edited, and getting either back means that
    // nothing was changed.
    if (texte == TexteCellule(colonne, 0) || texte == TexteCellule(colonne, 0, Qt::EditRole))
        return true;
    double x;
    try {
        // The text is read before anything is stored, so an unreadable one leaves the quantity as
        // it was.
        x = GetFloatExpression(texte.trimmed());
    } catch (const EErreur&) {
        return false;
    }
    if (g->CoeffAff != 0 && g->CoeffAff != 1)
        x /= g->CoeffAff;
    g->IncertCourante = x;
    modifDonnees = true;
    f_.MajGridVariab = true;
    // The uncertainties of every page follow from this quantity on.
    RecalculeIncertitudes(g->indexG);
    // Set before the recalculation so that the pages can use it, and again after it so that the
    // typed value stands whatever the recalculation left in the quantity.
    g->IncertCourante = x;
    Q_EMIT dataChanged(createIndex(0, colonne), createIndex(0, colonne));
    EnvoieMaj(MajIncertitude);
    return true;
}

// ---- Command of the "Parameters" tab

void TFValeurs::CopyParamBtnClick()
{
    TraceGridParam();
    const TgrilleAffichee grille = GrilleAffichee(*modeleParam);
    // isVisibleTo asks whether the table would show within this window, whatever the state of the
    // window itself. A hidden or empty global table is left out of the copy.
    const bool globaux = ui->GridParamGlb->isVisibleTo(this) && modeleParamGlb->columnCount() > 0;
    // Both tables go into one copy, the page table first.
    CopieBlocsRTF([&](TFormDDE& dde) {
        dde.AjouteGrid(grille);
        if (globaux)
            dde.AjouteGrid(GrilleAffichee(*modeleParamGlb));
    });
}
