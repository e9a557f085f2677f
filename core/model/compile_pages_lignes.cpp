// Operations on the rows of one page: deleting a range of rows or the points of a rectangle,
// recomputing the column functions afterwards, and the row intervals of the model lines.
#include "model/compile_pages.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_parseur.h"
#include "model/compile_recalcul.h"
#include "model/compile_undo.h"
#include "util/tavutil_messages.h"
#include "util/uniteker.h"
#include "util/nan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The value and uncertainty columns of slot k that hold storage: an uncertainty never given reads
// NaN on every row whatever rows are removed, so it is left as it is (null).
std::array<TVecteur*, 2> ColonnesStockees(Tpage& page, int k)
{
    const auto i = static_cast<std::size_t>(k);
    TcolonneDifferee& incert = page.IncertVar[i];
    return {&page.ValeurVar[i], incert.alloue() ? &static_cast<TVecteur&>(incert) : nullptr};
}

// The place of the page in the document, 0 when it is not one of its pages.
int NumeroDePage(const Tpage& page)
{
    for (int p = 1; p <= NbrePages; ++p)
        if (tabPages[p].get() == &page)
            return p;
    return 0;
}

// The value column of a Variable on the page when it holds every row; else nil.
const TVecteur* ColonneVariable(const Tpage& page, int index)
{
    if (index < 0 || index >= NbreGrandeurs || tabGrandeurs[index]->genreG != Variable)
        return nullptr;
    const TVecteur& v = page.ValeurVar[static_cast<std::size_t>(index)];
    return v.size() >= static_cast<std::size_t>(page.nmes()) ? &v : nullptr;
}

double ValeurLigne(const Tpage& page, TcodeGrandeur index, int ligne)
{
    if (index >= NbreMaxGrandeurs || ligne < 0)
        return NaN;
    const TVecteur& v = page.ValeurVar[index];
    return static_cast<std::size_t>(ligne) < v.size() ? v[static_cast<std::size_t>(ligne)] : NaN;
}

bool Manque(const Tpage& page, TcodeGrandeur index, int ligne)
{
    return index != grandeurInconnue && std::isnan(ValeurLigne(page, index, ligne));
}

const Tmodele* ModeleDeLigne(TCodeIntervalle i)
{
    if (i < 1 || i > NbreModeles || i > NbreMaxModeles)
        return nullptr;
    return tabModeles[i].get();
}

bool EstTexte(int index)
{
    return tabGrandeurs[index]->fonct->genreC == g_texte;
}

// The lines of a text column for rows 0..nmes-1 after the rows not kept are gone; a missing line
// reads as an empty text, and the lines after the new last row are emptied.
template <typename Garde> void TasseTextes(QStringList& lignes, int nmes, Garde garde)
{
    int w = 0;
    for (int r = 0; r < nmes; ++r) {
        if (!garde(r))
            continue;
        if (w != r && w < lignes.size())
            lignes[w] = lignes.value(r);
        ++w;
    }
    for (int r = w; r < std::min<qsizetype>(nmes, lignes.size()); ++r)
        lignes[r].clear();
}

} // namespace

void VideLignesPage(Tpage& page, int debut, int fin)
{
    for (int k = 0; k < NbreGrandeurs; ++k) {
        const Tgrandeur* g = tabGrandeurs[k];
        if (!g || g->genreG != Variable)
            continue;
        const auto slot = static_cast<std::size_t>(k);
        for (TVecteur* v : ColonnesStockees(page, k)) {
            if (v == nullptr)
                continue;
            const auto bout = std::min(static_cast<std::size_t>(std::max(fin, 0)), v->size());
            for (auto r = static_cast<std::size_t>(std::max(debut, 0)); r < bout; ++r)
                (*v)[r] = NaN;
        }
        QStringList& textes = page.FTexteVar[slot];
        for (qsizetype r = std::max(debut, 0); r < std::min<qsizetype>(fin, textes.size()); ++r)
            textes[r].clear();
    }
}

void SupprimeLignes(Tpage& page, int debutL, int finL)
{
    if (debutL > finL)
        std::swap(debutL, finL);
    if (debutL < 0)
        return;
    const int nmes = page.nmes();
    finL = std::min(finL, nmes - 1);
    if (finL < debutL)
        return;
    const int n = finL - debutL + 1;
    auto record = std::make_unique<Tsauvegarde>();
    record->SauveLignes(static_cast<TCodePage>(NumeroDePage(page)), debutL, finL);
    // Rows that could not be kept for undo are not deleted.
    if (record->nbre() != n)
        return;
    record->SauveCalculs(page, debutL, finL);
    const int reste = nmes - n;
    page.EcritNmes(reste);
    for (int j = 0; j < NbreVariab; ++j) {
        const int k = indexVariab[j];
        for (TVecteur* v : ColonnesStockees(page, k)) {
            if (v == nullptr || v->size() < static_cast<std::size_t>(nmes))
                continue;
            std::copy(v->begin() + finL + 1, v->begin() + nmes, v->begin() + debutL);
            std::fill(v->begin() + reste, v->begin() + nmes, NaN);
        }
        QStringList& textes = page.FTexteVar[static_cast<std::size_t>(k)];
        if (EstTexte(k) && !textes.isEmpty())
            TasseTextes(textes, nmes, [debutL, finL](int r) { return r < debutL || r > finL; });
    }
    // A simulation keeps its abscissa range over the rows left, with the step it had.
    if (modeAcquisition == acqSimulation && reste >= 2 && NbreGrandeurs > 0) {
        const TVecteur& abscisse = page.ValeurVar[0];
        if (abscisse.size() >= static_cast<std::size_t>(reste)) {
            page.miniSimulation = abscisse[0];
            page.maxiSimulation = abscisse[static_cast<std::size_t>(reste - 1)];
            page.maxiSimulation += (page.maxiSimulation - page.miniSimulation) / (reste - 1);
            record->miniSimulationApres = page.miniSimulation;
            record->maxiSimulationApres = page.maxiSimulation;
        }
    }
    calculGlb(page);
    record->NoteCalculsApres(page);
    pileSauvegarde.Push(std::move(record));
}

bool EffacePage(Tpage& page, double xdebut, double ydebut, double xfin, double yfin, int indexX, int indexY)
{
    const TVecteur* colonneX = ColonneVariable(page, indexX);
    const TVecteur* colonneY = ColonneVariable(page, indexY);
    if (!colonneX || !colonneY)
        return false;
    QString titre = page.CommentaireP;
    if (titre.isEmpty() && NbreConst > 0) {
        const int c = indexConst[0];
        titre = tabGrandeurs[c]->formatNomEtUnite(page.ValeurConst[static_cast<std::size_t>(c)], false);
    }
    if (!ConfirmeOuiNon(
            QStringLiteral("Deletion of selected data") + (titre.isEmpty() ? QString() : ": " + titre), 0))
        return false;
    if (xdebut > xfin)
        std::swap(xdebut, xfin);
    if (ydebut > yfin)
        std::swap(ydebut, yfin);
    const int nmes = page.nmes();
    std::vector<bool> garde(static_cast<std::size_t>(nmes));
    int reste = 0;
    for (int r = 0; r < nmes; ++r) {
        const double x = (*colonneX)[static_cast<std::size_t>(r)];
        const double y = (*colonneY)[static_cast<std::size_t>(r)];
        // Only the points drawn inside the rectangle go: a row without y is not on the graph, and
        // the other columns may hold measures there.
        const bool dedans = xdebut < x && x < xfin && ydebut < y && y < yfin;
        const bool g = !dedans;
        garde[static_cast<std::size_t>(r)] = g;
        reste += g ? 1 : 0;
    }
    if (reste == nmes)
        return false;
    for (int j = 0; j < NbreVariab; ++j) {
        const int k = indexVariab[j];
        for (TVecteur* v : ColonnesStockees(page, k)) {
            if (v == nullptr || v->size() < static_cast<std::size_t>(nmes))
                continue;
            int w = 0;
            for (int r = 0; r < nmes; ++r)
                if (garde[static_cast<std::size_t>(r)])
                    (*v)[static_cast<std::size_t>(w++)] = (*v)[static_cast<std::size_t>(r)];
            std::fill(v->begin() + reste, v->begin() + nmes, NaN);
        }
        QStringList& textes = page.FTexteVar[static_cast<std::size_t>(k)];
        if (EstTexte(k) && !textes.isEmpty())
            TasseTextes(textes, nmes, [&garde](int r) { return garde[static_cast<std::size_t>(r)]; });
    }
    page.EcritNmes(reste);
    return true;
}

TsetGrandeur GrandeursCalculGlb()
{
    TsetGrandeur recalculees;
    for (int i = 0; i < NbreGrandeurs; ++i) {
        const Tfonction& f = *tabGrandeurs[i]->fonct;
        if (f.genreC == g_experimentale || f.genreC == g_texte)
            continue;
        const bool colonne = f.calcul && f.calcul->TypeElement == FonctionGlb;
        if (!colonne && !f.ContientCalculGlb && (f.depend & recalculees).none())
            continue;
        recalculees.set(static_cast<std::size_t>(i));
    }
    return recalculees;
}

void calculGlb(Tpage& page)
{
    AffecteConstParam(page, false);
    page.AffecteVariableP(false);
    const TsetGrandeur recalculees = GrandeursCalculGlb();
    for (int i = 0; i < NbreGrandeurs; ++i)
        if (recalculees.test(static_cast<std::size_t>(i)))
            calcColonneP(page, static_cast<TcodeGrandeur>(i), false);
}

namespace {

// The interval of model line i over every row of the page, less the rows at either end where the
// model's x or y is missing.
void IntervalleComplet(const Tpage& page, TCodeIntervalle i, int& debut, int& fin)
{
    const int n = page.nmes();
    debut = 0;
    fin = n - 1;
    const Tmodele* modele = ModeleDeLigne(i);
    if (!modele || modele->indexX == grandeurInconnue || modele->indexY == grandeurInconnue)
        return;
    auto manque = [&](int r) { return Manque(page, modele->indexX, r) || Manque(page, modele->indexY, r); };
    while (debut < n - 1 && manque(debut))
        ++debut;
    while (fin > debut && manque(fin))
        --fin;
}

} // namespace

void ResetDebutFin(Tpage& page, TCodeIntervalle i)
{
    if (i < 1 || i > NbreMaxModeles)
        return;
    IntervalleComplet(page, i, page.Debut[i], page.Fin[i]);
}

void IntervallesVerifies(const Tpage& page, TableauBornes& debuts, TableauBornes& fins)
{
    debuts = page.Debut;
    fins = page.Fin;
    const int n = page.nmes();
    for (TCodeIntervalle i = 1; i <= NbreMaxModeles; ++i) {
        int& debut = debuts[i];
        int& fin = fins[i];
        // A page without rows has the empty interval.
        if (n == 0) {
            debut = 0;
            fin = -1;
            continue;
        }
        if (fin < 0 || fin >= n)
            fin = n - 1;
        if (debut < 0 || debut >= n)
            debut = 0;
        if (fin < debut)
            std::swap(debut, fin);
        if (fin == debut)
            IntervalleComplet(page, i, debut, fin);
        const Tmodele* modele = ModeleDeLigne(i);
        if (!modele)
            continue;
        while (debut < n - 1 && Manque(page, modele->indexY, debut))
            ++debut;
        while (debut < n - 1 && Manque(page, modele->indexX, debut))
            ++debut;
        while (fin > debut && Manque(page, modele->indexY, fin))
            --fin;
        while (fin > debut && Manque(page, modele->indexX, fin))
            --fin;
    }
}

void VerifIntervalles(Tpage& page)
{
    TableauBornes debuts;
    TableauBornes fins;
    IntervallesVerifies(page, debuts, fins);
    page.Debut = debuts;
    page.Fin = fins;
}
