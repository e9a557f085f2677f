// The table of values of the current page: its model, and the commands of the "Table" tab.
#include "shell/valeurs_grille.h"

#include "ui_valeurs.h"

#include "io/formdde.h"

#include "io/tw3_fenetres.h"
#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "model/compile_recalcul.h"
#include "model/notification.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/tavmain.h"
#include "shell/valeurs.h"
#include "shell/valeurs_cellules.h"
#include "shell/valeurs_grille_interne.h"
#include "util/erreurs.h"
#include "util/tavutil_messages.h"
#include "util/travail_long.h"
#include "util/tavutil_nombres.h"
#include "util/nan.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLocale>
#include <QMimeData>
#include <QTableView>
#include <QTextEdit>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <set>

namespace {

TgenreCalcul GenreCalcul(const Tgrandeur* g)
{
    return g && g->fonct ? g->fonct->genreC : g_experimentale;
}

} // namespace

QWidget* EditeurOuvert(const QTableView* grille)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == grille->viewport() || !grille->viewport()->isAncestorOf(focus))
        return nullptr;
    return focus;
}

int LargeurNumeros(int nmes)
{
    // Row numbers need more room as the page grows.
    const int chiffres = nmes < 100 ? 2 : nmes < 1000 ? 3 : nmes < 10000 ? 4 : 5;
    return std::max(largeurCaractereGrille, 8) * chiffres;
}

Tpage* PageGrille()
{
    if (pageCourante < 1 || pageCourante > NbrePages)
        return nullptr;
    return tabPages[pageCourante].get();
}

QChar FiltreToucheCellule(QChar c, const Tgrandeur* g, Tpage* page)
{
    if (!g || GenreCalcul(g) == g_texte)
        return c;
    const auto parmi = [c](const char* admis) {
        return QString::fromLatin1(admis).contains(c) || c.isDigit();
    };
    switch (g->FormatU) {
    case fLongueDuree:
        // What a duration shows can be typed: its sign, its days and the blank after them.
        return parmi(" +-.:dj") ? c : QChar();
    case fTime:
        return parmi(".:") ? c : QChar();
    case fDateTime:
        return parmi(" ./:") ? c : QChar();
    case fDate:
        return parmi("./") ? c : QChar();
    default:
        break;
    }
    if (g->nomUnite() == QStringLiteral("\u00B0") && (parmi("\"'+-.:") || c == QChar(0xB0))) {
        if (page)
            page->TriAfaire = true;
        return c;
    }
    QChar touche = c;
    FiltreToucheNombre(touche);
    if (touche.isDigit() && page)
        page->TriAfaire = true;
    return touche;
}

// ---- What the grids share

QVariant TmodeleGrille::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return TexteCellule(index.column(), index.row(), role);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TmodeleGrille::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(TexteLigne(section)) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return Titre(section) + QLatin1Char('\n') + Unite(section);
    case roleTitre:
        return Titre(section);
    case roleUnite:
        return Unite(section);
    default:
        return {};
    }
}

Qt::ItemFlags TmodeleGrille::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && CelluleEditable(index.row(), index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TmodeleGrille::setData(const QModelIndex& index, const QVariant& valeur, int role)
{
    return index.isValid() && role == Qt::EditRole &&
           ValideCellule(index.column(), index.row(), valeur.toString());
}

// ---- The table of values

TmodeleVariab::TmodeleVariab(TFValeurs& fenetre) : TmodeleGrille(&fenetre), f_(fenetre) {}

void TmodeleVariab::Reconstruit()
{
    beginResetModel();
    Tpage* page = PageGrille();
    actif_ = page && NbreVariab > 0;
    nbreVariab_ = actif_ ? NbreVariab : 0;
    largeur_ = f_.AvecIncertitudes() ? 2 : 1;
    entree_ = actif_ && LigneEntreeAutorisee();
    nmes_ = actif_ ? page->nmes() : 0;
    PrepareColonnesVariab(actif_ ? page : nullptr);
    titres_.clear();
    unites_.clear();
    for (int k = 0; k < nbreVariab_; ++k) {
        Tgrandeur* g = tabGrandeurs[indexVariab[static_cast<std::size_t>(k)]];
        titres_ << (g ? g->TitreAff() : QString());
        unites_ << (g ? g->NomAff(g->PuissAff) : QString());
    }
    // Editable columns, counted from the row numbers' column 0.
    auto& permises = f_.ColPermise[1];
    permises.reset();
    f_.DerniereColVariab = 0;
    for (int k = 0; k < nbreVariab_; ++k) {
        const Tgrandeur* g = tabGrandeurs[indexVariab[static_cast<std::size_t>(k)]];
        const TgenreCalcul genre = GenreCalcul(g);
        const int c = k * largeur_ + 1;
        if (c + 1 >= static_cast<int>(permises.size()))
            break;
        if (genre == g_texte || genre == g_equation || (genre == g_experimentale && entree_))
            permises.set(static_cast<std::size_t>(c));
        if (genre == g_experimentale && entree_)
            f_.DerniereColVariab = c;
        if (largeur_ == 2 && g && genre != g_texte &&
            (!g->IncertCalcA || g->IncertCalcA->expression.isEmpty()))
            permises.set(static_cast<std::size_t>(c + 1));
    }
    f_.triTexte = actif_ && GenreCalcul(tabGrandeurs[indexTri]) == g_texte && tabGrandeurs[indexTri] &&
                  tabGrandeurs[indexTri]->genreG == Variable;
    endResetModel();
}

int TmodeleVariab::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : nmes_ + (entree_ ? 1 : 0);
}

int TmodeleVariab::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : nbreVariab_ * largeur_;
}

TcodeGrandeur TmodeleVariab::IndexColonne(int colonne) const
{
    const int k = colonne / largeur_;
    if (colonne < 0 || k >= nbreVariab_)
        return grandeurInconnue;
    return indexVariab[static_cast<std::size_t>(k)];
}

Tgrandeur* TmodeleVariab::GrandeurColonne(int colonne) const
{
    return tabGrandeurs[IndexColonne(colonne)];
}

bool TmodeleVariab::ColonnePermise(int colonne) const
{
    const int c = colonne + 1;
    return colonne >= 0 && c < static_cast<int>(f_.ColPermise[1].size()) &&
           f_.ColPermise[1][static_cast<std::size_t>(c)];
}

int TmodeleVariab::ColonneTri() const
{
    for (int k = 0; k < nbreVariab_; ++k)
        if (indexVariab[static_cast<std::size_t>(k)] == indexTri)
            return k * largeur_;
    return -1;
}

QString TmodeleVariab::TexteCellule(int colonne, int ligne, int) const
{
    const Tpage* page = PageGrille();
    Tgrandeur* g = GrandeurColonne(colonne);
    if (!actif_ || !page || !g || ligne < 0)
        return {};
    const TcodeGrandeur index = IndexColonne(colonne);
    // The entry row shows what was typed into it, never what a calculation left beyond the rows.
    if (ligne >= nmes_ && !ColonnePermise(colonne))
        return {};
    const bool incertitude = ColonneIncertitude(colonne);
    if (GenreCalcul(g) == g_texte)
        return incertitude ? QString() : page->getTexteVar(index, ligne);
    const TVecteur& colonneValeurs = page->ValeurVar[index];
    if (!incertitude && static_cast<std::size_t>(ligne) >= colonneValeurs.size())
        return {};
    const double brut =
        incertitude ? page->IncertVar[index].Lit(ligne) : colonneValeurs[static_cast<std::size_t>(ligne)];
    const double x = brut * g->CoeffAff;
    if (!std::isfinite(x))
        return {};
    return incertitude ? g->formatIncert(x) : g->formatNombre(x);
}

QString TmodeleVariab::Titre(int colonne) const
{
    const int k = colonne / largeur_;
    if (colonne < 0 || k >= titres_.size())
        return {};
    if (ColonneIncertitude(colonne)) {
        const Tgrandeur* g = GrandeurColonne(colonne);
        return g ? g->nomIncertitude() : QString();
    }
    return titres_[k];
}

QString TmodeleVariab::Unite(int colonne) const
{
    const int k = colonne / largeur_;
    return colonne >= 0 && k < unites_.size() ? unites_[k] : QString();
}

QString TmodeleVariab::TexteLigne(int ligne) const
{
    if (f_.triTexte && ligne < nmes_)
        if (const Tpage* page = PageGrille())
            return page->getTexteVar(indexTri, ligne);
    return QString::number(ligne);
}

QString TmodeleVariab::TitreLignes() const
{
    const Tgrandeur* g = tabGrandeurs[f_.triTexte ? indexTri : cIndiceLigne];
    return g ? g->nom : QString();
}

bool TmodeleVariab::CelluleEditable(int, int colonne) const
{
    // Typing goes into the pages of experiments, not into simulated ones.
    const Tpage* page = PageGrille();
    return page && page->Experimentale && ColonnePermise(colonne);
}

bool TmodeleVariab::ValideCellule(int colonne, int ligne, const QString& texte)
{
    ligneAjoutee = false;
    Tpage* page = PageGrille();
    if (!actif_ || !page || !GrandeurColonne(colonne) || ligne < 0 || ligne > nmes_)
        return false;
    if (!texte.isEmpty() && texte == TexteCellule(colonne, ligne))
        return true;
    // The page's columns are computed again: the windows go on answering meanwhile.
    const TtravailLong travail;
    const TstockageCellule stockage = StockeSaisie(*page, colonne, ligne, texte);
    if (stockage == TstockageCellule::rien)
        return false;
    TermineSaisie(*page, colonne, ligne, ligne, CodeSaisie(stockage, ColonneIncertitude(colonne)));
    return true;
}

TstockageCellule TmodeleVariab::StockeSaisie(Tpage& page, int colonne, int ligne, const QString& texte)
{
    const bool incertitude = ColonneIncertitude(colonne);
    if (ligne >= NbreLignesMax)
        return TstockageCellule::rien;
    TstockageCellule stockage;
    try {
        stockage = StockeCelluleVariab(page, IndexColonne(colonne), ligne, incertitude, texte);
    } catch (const EErreur&) {
        return TstockageCellule::rien;
    }
    if (stockage == TstockageCellule::rien)
        return stockage;
    modifDonnees = true;
    // A value may leave the rows out of order on the sort variable: typed, the key filter flagged
    // the page already; pasted, it is flagged here.
    if (stockage == TstockageCellule::valeur)
        page.TriAfaire = true;
    if (stockage != TstockageCellule::texte && !incertitude && ligne == LigneEntree() &&
        colonne + 1 >= f_.DerniereColVariab)
        AjouteLigne(page, colonne, texte);
    return stockage;
}

TtypeMaj TmodeleVariab::CodeSaisie(TstockageCellule stockage, bool incertitude) const
{
    if (stockage == TstockageCellule::texte)
        return MajValeur;
    return incertitude ? MajIncertitude : ligneAjoutee ? MajLigne : MajValeur;
}

void TmodeleVariab::TermineSaisie(Tpage& page, int colonne, int premiere, int derniere, TtypeMaj code,
                                  bool trier)
{
    // Columns worked out from other rows change beyond the edited ones: the whole page, so that
    // no stale value shows.
    const bool toutePage = premiere < page.nmes() && CalculDependDesAutresLignes();
    if (!toutePage)
        for (int l = premiere; l <= derniere && l < page.nmes(); ++l)
            calculLigne(page, l);
    // The rows take their order on the sort variable, their calculated values with them, and the
    // one notice below tells of it: no later drawing of the graph moves a row (nor takes the fits
    // of the other pages away with a notice of rows sorted).
    const bool trie = trier && page.Tri(false);
    if (toutePage) {
        RecalculP(page);
        AffecteConstParam(page, false);
        page.AffecteVariableP(false);
    }
    if (toutePage || trie)
        Q_EMIT dataChanged(createIndex(0, 0), createIndex(rowCount() - 1, columnCount() - 1));
    else
        Q_EMIT dataChanged(createIndex(premiere, colonne), createIndex(derniere, columnCount() - 1));
    EnvoieMaj(code);
}

bool TmodeleVariab::TrieSaisie(Tpage& page, bool annonce)
{
    if (!page.Tri(false))
        return false;
    if (CalculDependDesAutresLignes()) {
        RecalculP(page);
        AffecteConstParam(page, false);
        page.AffecteVariableP(false);
    }
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(createIndex(0, 0), createIndex(rowCount() - 1, columnCount() - 1));
    if (annonce)
        EnvoieMaj(MajValeur);
    return true;
}

void TmodeleVariab::AjouteLigne(Tpage& page, int colonneTapee, const QString& texteTape)
{
    const int n = page.nmes();
    if (n >= NbreLignesMax)
        return;
    bool donnee = false;
    for (int k = 0; k < NbreVariabExp && !donnee; ++k) {
        const TVecteur& x = page.ValeurVar[indexVariabExp[static_cast<std::size_t>(k)]];
        donnee = static_cast<std::size_t>(n) < x.size() && !std::isnan(x[static_cast<std::size_t>(n)]);
    }
    if (!donnee)
        return;
    page.EcritNmes(n + 1);
    if (page.nmes() != n + 1)
        return;
    modifDonnees = true;
    if (FTavinexoMain)
        FTavinexoMain->VerifSauvegardeLignes(page);
    // The new entry row starts empty.
    const auto suivante = static_cast<std::size_t>(n + 1);
    for (int k = 0; k < NbreVariab; ++k) {
        const TcodeGrandeur index = indexVariab[static_cast<std::size_t>(k)];
        const TgenreCalcul genre = GenreCalcul(tabGrandeurs[index]);
        if (genre == g_texte) {
            if (page.FTexteVar[index].size() > n + 1)
                page.FTexteVar[index][n + 1].clear();
            continue;
        }
        if (genre != g_experimentale && genre != g_equation)
            continue;
        if (suivante < page.ValeurVar[index].size())
            page.ValeurVar[index][suivante] = NaN;
        page.IncertVar[index].Ecrit(suivante, NaN);
    }
    beginInsertRows({}, n + 1, n + 1);
    nmes_ = n + 1;
    endInsertRows();
    Q_EMIT headerDataChanged(Qt::Vertical, n, n + 1);
    ligneAjoutee = true;
    if (modeAcquisition != acqClavier || !incrementAuto || n + 1 <= 2)
        return;
    // The first column whose last three values go up by even steps proposes the next one.
    for (int k = 0; k < nbreVariab_; ++k) {
        const int colonne = k * largeur_;
        Tgrandeur* g = GrandeurColonne(colonne);
        if (GenreCalcul(g) != g_experimentale)
            continue;
        const TVecteur& x = page.ValeurVar[IndexColonne(colonne)];
        if (suivante >= x.size())
            continue;
        const QString dernier = colonne == colonneTapee ? texteTape : TexteCellule(colonne, n);
        const double prochain = IncrementAuto(dernier, x[suivante - 3], x[suivante - 2], x[suivante - 1]);
        if (std::isnan(prochain))
            continue;
        const QString texte = g->formatNombre(prochain * g->CoeffAff);
        try {
            StockeCelluleVariab(page, IndexColonne(colonne), n + 1, false, texte);
        } catch (const EErreur&) {
            continue;
        }
        break;
    }
}

// ---- Grids as printed and copied

int TgrilleAffichee::NbreColonnes() const
{
    return modele_.columnCount() + (titres_ ? 1 : 0);
}

int TgrilleAffichee::NbreLignes() const
{
    return std::max(0, modele_.rowCount() - omises_) + 2;
}

QString TgrilleAffichee::Texte(int colonne, int ligne) const
{
    const int c = colonne - (titres_ ? 1 : 0);
    if (c < 0) {
        if (ligne < 2)
            return coin_.section(QLatin1Char('\n'), ligne, ligne);
        return modele_.headerData(ligne - 2, Qt::Vertical, Qt::DisplayRole).toString();
    }
    if (ligne == 0)
        return modele_.headerData(c, Qt::Horizontal, roleTitre).toString();
    if (ligne == 1) {
        // A LaTeX report gets the units in their siunitx form, which stands only inside \si.
        const QString unite = modele_.headerData(c, Qt::Horizontal, roleUnite).toString();
        return modeLatex && !unite.isEmpty() ? QStringLiteral("\\si{") + unite + u'}' : unite;
    }
    return modele_.data(modele_.index(ligne - 2, c), Qt::DisplayRole).toString();
}

TgrilleAffichee GrilleAffichee(const TmodeleVariab& modele)
{
    return {modele, modele.TitreLignes(), true, modele.AvecEntree() ? 1 : 0};
}

TgrilleAffichee GrilleAffichee(const TmodeleParam& modele)
{
    return {modele, QStringLiteral("Page\nNo."), true, modele.LigneSupplementaire() ? 1 : 0};
}

TgrilleAffichee GrilleAffichee(const TmodeleParamGlb& modele)
{
    return {modele, QString(), false};
}

// ---- Commands of the "Table" tab

bool TFValeurs::AvecIncertitudes() const
{
    return ui->DeltaBtn->isChecked();
}

void TFValeurs::TrierVariables(int index)
{
    if (NbreGrandeurs == 0 || !tabGrandeurs[index])
        return;
    const bool sansTriAvant = sansTri;
    sansTri = false;
    Tgrandeur* g = tabGrandeurs[index];
    if (index == 0) {
        nomTri = tabGrandeurs[0]->nom;
        indexTri = 0;
    } else if (g->fonct && g->fonct->genreC != g_experimentale) {
        nomTri = g->nom;
        indexTri = static_cast<TcodeGrandeur>(index);
    } else {
        // Data are sorted by their first column: the variable takes its place.
        nomTri.clear();
        EchangeGrandeurs(static_cast<TcodeGrandeur>(index), 0);
        indexTri = 0;
    }
    for (int p = 1; p <= NbrePages; ++p) {
        if (!tabPages[p])
            continue;
        tabPages[p]->TriAfaire = true;
        tabPages[p]->Tri();
    }
    sansTri = sansTriAvant;
    MajGridVariab = true;
    EnvoieMaj(MajTri);
}

void TFValeurs::PasteRange()
{
    const QMimeData* contenu = QGuiApplication::clipboard()->mimeData();
    QTableView* grille = ui->gridVariab;
    const QModelIndex courant = grille->currentIndex();
    Tpage* page = PageGrille();
    if (!contenu || !contenu->hasText() || !courant.isValid() || !page || !grille->isVisible())
        return;
    QStringList lignes = contenu->text().split(QLatin1Char('\n'));
    for (QString& l : lignes)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    if (!lignes.isEmpty() && lignes.last().isEmpty())
        lignes.removeLast();
    if (lignes.isEmpty())
        return;
    // The values go in as if typed one by one: into the cells a user may type into, a value in
    // the entry row adding its row, the text a cell already shows left alone; then the rows are
    // recalculated and the windows told once for the whole paste.
    TmodeleVariab& modele = *modeleVariab;
    const int largeurCollee = static_cast<int>(ChampsVirgules(lignes.first()).size());
    const int derniereColonne = std::min(modele.columnCount() - 1, courant.column() + largeurCollee - 1);
    const int finCollage = courant.row() + static_cast<int>(lignes.size());
    const TtravailLong travail;
    modele.ligneAjoutee = false;
    int premiere = -1;
    int derniere = -1;
    std::optional<TtypeMaj> code;
    // The rows a value in the entry row adds take the following lines.
    for (int l = courant.row(); l < finCollage && l < modele.rowCount(); ++l) {
        const QStringList champs = ChampsVirgules(lignes[l - courant.row()]);
        for (int c = courant.column(); c <= derniereColonne; ++c) {
            const int i = c - courant.column();
            if (i >= champs.size() || !modele.flags(modele.index(l, c)).testFlag(Qt::ItemIsEditable))
                continue;
            if (!champs[i].isEmpty() && champs[i] == modele.TexteCellule(c, l))
                continue;
            // A field that cannot be read is left out; the others are kept.
            const TstockageCellule stockage = modele.StockeSaisie(*page, c, l, champs[i]);
            if (stockage == TstockageCellule::rien)
                continue;
            if (premiere < 0)
                premiere = l;
            derniere = l;
            // One notice says it all: a row added, else values, else uncertainties only.
            const TtypeMaj ceCode = modele.CodeSaisie(stockage, modele.ColonneIncertitude(c));
            if (!code || ceCode == MajLigne || (ceCode == MajValeur && *code == MajIncertitude))
                code = ceCode;
        }
    }
    modele.ligneAjoutee = false;
    // The values are all in: the page is sorted now, not by the next look at the graph, so that
    // it is what a save writes as soon as the paste is done.
    if (code)
        modele.TermineSaisie(*page, 0, premiere, derniere, *code, true);
}

void TFValeurs::DelSelectItemClick()
{
    Tpage* page = PageGrille();
    QItemSelectionModel* selection = ui->gridVariab->selectionModel();
    if (!page || !selection)
        return;
    const QModelIndexList cellules = selection->selectedIndexes();
    int haut = std::numeric_limits<int>::max();
    int bas = -1;
    for (const QModelIndex& i : cellules) {
        haut = std::min(haut, i.row());
        bas = std::max(bas, i.row());
    }
    bas = std::min(bas, page->nmes() - 1);
    if (bas < 0 || haut > bas)
        return;
    if (!ConfirmeOuiNon(QStringLiteral("Deletion of selected data"), 0))
        return;
    const TtravailLong travail;
    if (modeAcquisition == acqClavier && modeleVariab->AvecEntree()) {
        SauveLigne.clear();
        const int entree = modeleVariab->LigneEntree();
        for (int c = 0; c < modeleVariab->columnCount(); ++c)
            SauveLigne << modeleVariab->TexteCellule(c, entree);
        SauveLigneCourante = true;
    }
    SupprimeEnGardantAjustements([&] { SupprimeLignes(*page, haut, bas); });
    EnvoieMaj(MajLigne);
    MajGridVariab = true;
    TraceGridVariab();
    modifDonnees = true;
}

void TFValeurs::RazBtnClick()
{
    Tpage* page = PageGrille();
    if (!page || !ConfirmeOuiNon(QStringLiteral("Clearing the current page"), 0))
        return;
    // The rows go with their values: the entry row, row 0 from now on, shows none of them, and
    // a row typed there takes nothing the user did not type in it.
    VideLignesPage(*page, 0, page->nmes() + 1);
    page->EcritNmes(0);
    EnvoieMaj(MajLigne);
    MajGridVariab = true;
    TraceGridVariab();
    modifDonnees = true;
}

void TFValeurs::DeltaBtnClick(QObject* Sender)
{
    bool affiche = !AvecIncertitudes();
    if (auto* bouton = qobject_cast<QAbstractButton*>(Sender))
        affiche = bouton->isChecked();
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(ui->DeltaBtn), static_cast<QAbstractButton*>(ui->DeltaParamBtn)}) {
        const QSignalBlocker silence(b);
        b->setChecked(affiche);
    }
    MajGridVariab = true;
    // Showing the uncertainties shows them on the graph too, an option Save keeps: Exit asks
    // about it. Hiding them again puts the graph's option back as it was; a document then what it
    // was before they were shown is as modified as it was then, so a look changes nothing.
    if (affiche && !avecEllipse) {
        empreinteAvantDelta_ = EmpreinteDocument();
        modifAvantDelta_ = modifDonnees;
        avecEllipse = true;
        ellipseParDelta_ = true;
        modifDonnees = true;
    } else if (!affiche && ellipseParDelta_) {
        avecEllipse = false;
        ellipseParDelta_ = false;
        const bool commeAvant = empreinteAvantDelta_ && EmpreinteDocument() == empreinteAvantDelta_;
        modifDonnees = commeAvant ? modifAvantDelta_ : true;
        empreinteAvantDelta_.reset();
    }
    TraceGrid();
}

void TFValeurs::CopyGridBtnClick()
{
    TraceGridVariab();
    const TgrilleAffichee grille = GrilleAffichee(*modeleVariab);
    // Word processors take the rich text, spreadsheets the tab-separated text.
    CopieBlocsRTF([&grille](TFormDDE& dde) { dde.AjouteGrid(grille); });
}

void TFValeurs::ValideCelluleCourante()
{
    for (QTableView* grille : {ui->gridVariab, ui->GridParam, ui->GridParamGlb}) {
        QWidget* editeur = EditeurOuvert(grille);
        if (!editeur)
            continue;
        Q_EMIT grille->itemDelegate()->commitData(editeur);
        Q_EMIT grille->itemDelegate()->closeEditor(editeur);
    }
}

void TFValeurs::TrieLignesTapees(bool annonce)
{
    Tpage* page = PageGrille();
    if (!page || !page->TriAfaire || !modeleVariab)
        return;
    // The cell still open belongs to the row being typed: it goes in before the row moves, so
    // that the row is not split.
    if (QWidget* editeur = EditeurOuvert(ui->gridVariab)) {
        Q_EMIT ui->gridVariab->itemDelegate()->commitData(editeur);
        Q_EMIT ui->gridVariab->itemDelegate()->closeEditor(editeur);
    }
    modeleVariab->TrieSaisie(*page, annonce);
}

int TFValeurs::LargeurColonneTable(int colonne) const
{
    if (colonne < 1)
        return 0;
    // Widths read with the document and not laid out yet (the table not shown since): they are
    // still the document's, and a save writes them back unchanged.
    if (MajWidthsVariab) {
        const int variable = (colonne - 1) / (AvecIncertitudes() ? 2 : 1);
        return largeurColVariab[static_cast<std::size_t>(std::min(variable, 100))];
    }
    return colonne <= modeleVariab->columnCount() ? ui->gridVariab->columnWidth(colonne - 1) : 0;
}

QString TFValeurs::NomGrandeurColonne() const
{
    const int onglet = ui->Feuillets->currentIndex();
    if (onglet == 1) {
        const Tgrandeur* g = modeleVariab->GrandeurColonne(ui->gridVariab->currentIndex().column());
        return g ? g->nom : QString();
    }
    if (onglet == 0) {
        const int colonne = ui->GridParam->currentIndex().column();
        const Tgrandeur* g = modeleParam->GrandeurColonne(colonne);
        return g ? g->nom : QString();
    }
    return {};
}

void TFValeurs::ImprimeGrilles()
{
    const QString nomFichier = NomFichierData;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    const auto remet = [this] {
        FinImpression();
        setEnabled(true);
        QApplication::restoreOverrideCursor();
    };
    try {
        if (!ImprimantePrete(this)) {
            remet();
            return;
        }
        int y = 0;
        DebutImpression(poPortrait, y);
        InitPageImpression(y);
        ImprimeLigne(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat) + QStringLiteral("  ") +
                         nomFichier,
                     y);
        for (const QString& ligne : LignesMemo())
            ImprimeLigne(ligne, y);
        if (NbrePages > 1 && (NbreConst > 0 || NbreParametres[ParamNormal] > 0)) {
            TraceGridParam();
            ImprimeGrille(GrilleAffichee(*modeleParam), y);
        }
        const Tpage* page = PageGrille();
        if (page && page->nmes() >= 60) {
            AfficheErreur(texteTableauTropGrand, 0);
        } else if (page && ConfirmeOuiNon(QStringLiteral("Print table of variables"), 0)) {
            MajGridVariab = true;
            TraceGridVariab();
            ImprimeGrille(GrilleAffichee(*modeleVariab), y);
        }
    } catch (const EErreur& e) {
        remet();
        AfficheErreur(e.message(), 0);
        return;
    }
    remet();
}
