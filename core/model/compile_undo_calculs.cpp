// The computed values a row deletion keeps for its undo: a deletion undone at once gives the page
// back what it held, so the columns computed from it before need not be computed again.
#include "model/compile_undo.h"

#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "model/compile_recalcul.h"
#include "util/maths_vecteur.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace {

// A sum of 128 bits over the words of the values: two lanes, each of which weighs its words by
// all the words before them, so that rows swapped or shifted change it. It tells a page from the
// same page changed, not from an adversary. A column's words go to the lanes in turn, so that
// the two run side by side: a million rows cost a millisecond or two.
class TsommeValeurs {
public:
    void Mot(std::uint64_t mot)
    {
        A(mot);
        B(mot);
    }
    void Reel(double x)
    {
        std::uint64_t mot;
        std::memcpy(&mot, &x, sizeof mot);
        Mot(mot);
    }
    void Reels(const TVecteur& v, int n)
    {
        Mot(static_cast<std::uint64_t>(n));
        if (static_cast<int>(v.size()) < n) {
            Mot(~static_cast<std::uint64_t>(v.size()));
            return;
        }
        const double* x = v.data();
        int r = 0;
        for (; r + 1 < n; r += 2) {
            std::uint64_t m0, m1;
            std::memcpy(&m0, x + r, sizeof m0);
            std::memcpy(&m1, x + r + 1, sizeof m1);
            A(m0);
            B(m1);
        }
        if (r < n)
            Reel(x[r]);
    }
    void Texte(const QString& t)
    {
        Mot(static_cast<std::uint64_t>(t.size()));
        for (const QChar c : t)
            Mot(c.unicode());
    }
    std::array<std::uint64_t, 2> Valeur() const { return {a_, b_}; }

private:
    void A(std::uint64_t mot) { a_ = std::rotl((a_ ^ mot) * 0x9E3779B97F4A7C15ULL, 31); }
    void B(std::uint64_t mot) { b_ = std::rotl((b_ + mot) * 0xC2B2AE3D27D4EB4FULL, 27) ^ (b_ >> 17); }

    std::uint64_t a_ = 0x243F6A8885A308D3ULL;
    std::uint64_t b_ = 0x13198A2E03707344ULL;
};

bool Calculee(const Tgrandeur& g)
{
    return g.fonct->genreC != g_experimentale && g.fonct->genreC != g_texte;
}

// The page computes each of its quantities from its own rows, constants and parameters, the
// same way each time, and holds no uncertainty column (none typed, none computed): what was
// computed before a deletion is what a computation after the undo would give.
bool CalculsReproductibles(const Tpage& page)
{
    if (modeAcquisition == acqSimulation)
        return false;
    for (int k = 0; k < NbreGrandeurs; ++k) {
        const Tgrandeur* g = tabGrandeurs[k];
        if (g == nullptr || g->fonct == nullptr)
            return false;
        const Tfonction& f = *g->fonct;
        if (f.bruitPresent || f.isSysteme)
            return false;
        switch (f.genreC) {
        case g_experimentale:
        case g_texte:
        case g_fonction:
        case g_derivee:
        case g_deriveeSeconde:
        case g_lissageCentre:
        case g_FreqInst:
        case g_phaseContinue:
        case g_filtrage:
        case g_retardCorr:
        case g_enveloppe:
        case g_harmonique:
        case g_correlation:
        case g_integrale:
        case g_decalage:
        case g_lissageGlissant:
        case g_RmsInst:
            break;
        default:
            return false;
        }
        switch (g->genreG) {
        case Variable:
            if (page.IncertVar[static_cast<std::size_t>(k)].alloue())
                return false;
            break;
        case Constante:
            break;
        case ConstanteGlb:
            if (Calculee(*g))
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

// What the page's computed values are computed from: the table of quantities and their
// expressions, the rows and texts of the data, the constants typed and the parameters.
std::array<std::uint64_t, 2> SommeEntrees(const Tpage& page)
{
    TsommeValeurs s;
    const int n = page.nmes();
    s.Mot(static_cast<std::uint64_t>(NbreGrandeurs));
    for (int k = 0; k < NbreGrandeurs; ++k) {
        const Tgrandeur& g = *tabGrandeurs[k];
        const auto slot = static_cast<std::size_t>(k);
        s.Texte(g.nom);
        s.Texte(g.fonct->expression);
        s.Mot(static_cast<std::uint64_t>(g.genreG) << 8 | g.fonct->genreC);
        if (Calculee(g))
            continue;
        switch (g.genreG) {
        case Variable:
            s.Reels(page.ValeurVar[slot], n);
            if (g.fonct->genreC == g_texte) {
                const QStringList& textes = page.FTexteVar[slot];
                s.Mot(static_cast<std::uint64_t>(textes.size()));
                for (const QString& t : textes)
                    s.Texte(t);
            }
            break;
        case Constante:
            s.Reel(page.ValeurConst[slot]);
            s.Reel(page.IncertConst[slot]);
            s.Texte(page.TexteConst[slot]);
            break;
        default:
            s.Reel(g.valeurCourante);
            break;
        }
    }
    for (const TableauParam& ligne : page.ValeurParam)
        for (const double p : ligne)
            s.Reel(p);
    return s.Valeur();
}

// The page's computed values as they stand.
std::array<std::uint64_t, 2> SommeCalculs(const Tpage& page)
{
    TsommeValeurs s;
    const int n = page.nmes();
    for (int k = 0; k < NbreGrandeurs; ++k) {
        const Tgrandeur& g = *tabGrandeurs[k];
        const auto slot = static_cast<std::size_t>(k);
        if (!Calculee(g))
            continue;
        if (g.genreG == Variable) {
            s.Reels(page.ValeurVar[slot], n);
        } else if (g.genreG == Constante) {
            s.Reel(page.ValeurConst[slot]);
            s.Reel(page.IncertConst[slot]);
        }
    }
    return s.Valeur();
}

} // namespace

void Tsauvegarde::SauveCalculs(const Tpage& page, int debutL, int finL)
{
    calculsAvant.reset();
    // A sort still to come changes nothing here: the rows are taken in the order they stand, and
    // the undo compares that order with the one it finds.
    if (!CalculsReproductibles(page) || page.ModifiedP)
        return;
    auto calculs = std::make_unique<TcalculsSauves>();
    const int n = page.nmes();
    if (debutL < 0 || finL < debutL || finL >= n)
        return;
    calculs->debutLignes = debutL;
    // A column the deletion does not compute again keeps the rest of its rows on the page, moved
    // with them and moved back by the undo: only the rows deleted need keeping, not a copy of a
    // million rows.
    const TsetGrandeur recalculees = GrandeursCalculGlb();
    for (int k = 0; k < NbreGrandeurs; ++k) {
        const Tgrandeur& g = *tabGrandeurs[k];
        const auto slot = static_cast<std::size_t>(k);
        if (!Calculee(g))
            continue;
        if (g.genreG == Variable) {
            const TVecteur& v = page.ValeurVar[slot];
            if (static_cast<int>(v.size()) < n)
                return;
            if (!recalculees.test(slot)) {
                calculs->lignes.emplace_back(k, TVecteur(v.begin() + debutL, v.begin() + finL + 1));
                continue;
            }
            // Fresh room taken in one call on huge pages: a page fault for every few kilobytes
            // of a million rows cost more than the copy itself.
            TVecteur copie;
            ReserveVecteur(copie, static_cast<std::size_t>(n));
            copie.assign(v.begin(), v.begin() + n);
            calculs->colonnes.emplace_back(k, std::move(copie));
        } else if (g.genreG == Constante) {
            calculs->constantes.emplace_back(k, page.ValeurConst[slot]);
            calculs->constantes.emplace_back(k, page.IncertConst[slot]);
        }
    }
    calculs->entreesAvant = SommeEntrees(page);
    calculsAvant = std::move(calculs);
}

void Tsauvegarde::NoteCalculsApres(const Tpage& page)
{
    if (!calculsAvant)
        return;
    if (!CalculsReproductibles(page)) {
        calculsAvant.reset();
        return;
    }
    calculsAvant->nmesApres = page.nmes();
    calculsAvant->calculsApres = SommeCalculs(page);
}

bool Tsauvegarde::CalculsIntacts(const Tpage& page) const
{
    return calculsAvant && page.nmes() == calculsAvant->nmesApres && !page.ModifiedP &&
           CalculsReproductibles(page) && SommeCalculs(page) == calculsAvant->calculsApres;
}

bool Tsauvegarde::RemetCalculs(Tpage& page)
{
    const std::unique_ptr<TcalculsSauves> calculs = std::move(calculsAvant);
    if (!calculs || !CalculsReproductibles(page) || SommeEntrees(page) != calculs->entreesAvant)
        return false;
    const auto n = static_cast<std::size_t>(page.nmes());
    for (const auto& [k, valeurs] : calculs->colonnes) {
        TVecteur& v = page.ValeurVar[static_cast<std::size_t>(k)];
        if (valeurs.size() != n || v.size() < n)
            return false;
    }
    const auto debut = static_cast<std::size_t>(calculs->debutLignes);
    for (const auto& [k, valeurs] : calculs->lignes)
        if (debut + valeurs.size() > n || page.ValeurVar[static_cast<std::size_t>(k)].size() < n)
            return false;
    for (const auto& [k, valeurs] : calculs->colonnes)
        std::copy(valeurs.begin(), valeurs.end(), page.ValeurVar[static_cast<std::size_t>(k)].begin());
    // The entries are back in the order they had (their sum says so): the rows put back stand
    // where they were deleted from, between the rows the deletion moved.
    for (const auto& [k, valeurs] : calculs->lignes)
        std::copy(valeurs.begin(), valeurs.end(),
                  page.ValeurVar[static_cast<std::size_t>(k)].begin() + debut);
    for (std::size_t i = 0; i + 1 < calculs->constantes.size(); i += 2) {
        const auto slot = static_cast<std::size_t>(calculs->constantes[i].first);
        page.ValeurConst[slot] = calculs->constantes[i].second;
        page.IncertConst[slot] = calculs->constantes[i + 1].second;
    }
    // The spectra and smoothed columns the deletion's computation left belong to the rows it
    // left: they are made again from the rows back when something asks for them.
    page.LibereAnnexesTri();
    AffecteConstParam(page, false);
    page.AffecteVariableP(false);
    page.ModifiedP = false;
    return true;
}
