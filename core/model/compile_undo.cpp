// Undo records: what each deletion keeps, how it is put back, and the undo stack.
#include "model/compile_undo.h"

#include "model/compile_document.h"
#include "model/compile_fourier.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_recalcul.h"
#include "reglages/tavmain_etat.h"
#include "util/nan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

TpileSauvegarde pileSauvegarde;

namespace {

constexpr int NbreMaxInitial = 2048;

bool PageValide(int p)
{
    return p >= 1 && p <= NbrePages && tabPages[p];
}

int NumeroDePage(const Tpage& page)
{
    for (int p = 1; p <= NbrePages; ++p)
        if (tabPages[p].get() == &page)
            return p;
    return 0;
}

// The page's calculated columns are computed again before the page is next used.
void RecalculePage(Tpage& page)
{
    page.ModifiedP = true;
}

// Rows debut..debut+n-1 of source, or fewer when it is shorter.
TVecteur Lignes(const TVecteur& source, int debut, int n)
{
    const auto taille = static_cast<int>(source.size());
    const int fin = std::min(debut + n, taille);
    if (debut < 0 || debut >= fin)
        return TVecteur();
    return TVecteur(source.begin() + debut, source.begin() + fin);
}

// dest from row debut takes the values of source, as many as both hold.
void RemetLignes(const TVecteur& source, TVecteur& dest, int debut)
{
    const auto place = static_cast<std::ptrdiff_t>(dest.size()) - debut;
    const auto n = std::min(static_cast<std::ptrdiff_t>(source.size()), place);
    if (n > 0)
        std::copy(source.begin(), source.begin() + n, dest.begin() + debut);
}

void RemplitNaN(TVecteur& v, int debut, int n)
{
    const auto fin = std::min(static_cast<std::size_t>(debut + n), v.size());
    for (auto r = static_cast<std::size_t>(debut); r < fin; ++r)
        v[r] = NaN;
}

// The same for an uncertainty column: one never given keeps no storage for NaN values.
TVecteur Lignes(const TcolonneDifferee& source, int debut, int n)
{
    if (const TVecteur* v = source.Stockage())
        return Lignes(*v, debut, n);
    const int fin = std::min(debut + n, static_cast<int>(source.size()));
    if (debut < 0 || debut >= fin)
        return TVecteur();
    return TVecteur(static_cast<std::size_t>(fin - debut), source.remplissage());
}

void RemetLignes(const TVecteur& source, TcolonneDifferee& dest, int debut)
{
    if (!dest.alloue() && std::all_of(source.begin(), source.end(), [](double u) { return std::isnan(u); }))
        return;
    RemetLignes(source, static_cast<TVecteur&>(dest), debut);
}

void RemplitNaN(TcolonneDifferee& v, int debut, int n)
{
    if (debut >= 0 && n > 0)
        v.Remplit(static_cast<std::size_t>(debut), static_cast<std::size_t>(debut + n), NaN);
}

// Rows debut..debut+n-1, the last of the page, go to row place: the rows from place on follow
// them in their order.
void RemetALeurPlace(Tpage& page, int place, int debut, int n)
{
    const int total = debut + n;
    const auto tourne = [&](auto& v) {
        if (static_cast<int>(v.size()) >= total)
            std::rotate(v.begin() + place, v.begin() + debut, v.begin() + total);
    };
    page.LibereAnnexesTri();
    for (int k = 0; k < NbreGrandeurs; ++k) {
        if (tabGrandeurs[k]->genreG != Variable)
            continue;
        QStringList& textes = page.FTexteVar[static_cast<std::size_t>(k)];
        if (!textes.isEmpty()) {
            if (textes.size() < total)
                textes.resize(total);
            tourne(textes);
        }
        tourne(page.ValeurVar[static_cast<std::size_t>(k)]);
        if (page.IncertVar[static_cast<std::size_t>(k)].alloue()) // NaN on every row: nothing moves
            tourne(static_cast<TVecteur&>(page.IncertVar[static_cast<std::size_t>(k)]));
    }
}

// Puts the storage of the saved page in the slots of the quantities it belongs to now: the
// table may have been reordered, shortened or lengthened since the page was deleted. A
// quantity the page never knew gets empty storage.
void RemetSlots(Tpage& page, const std::vector<Tsauvegarde::TslotPage>& anciens)
{
    const auto nAnciens = static_cast<int>(anciens.size());
    const int nSlots = std::max(nAnciens, NbreGrandeurs);
    // contenu[s]: the former slot whose storage is now in slot s; position is its inverse.
    std::vector<int> contenu(static_cast<std::size_t>(nSlots), -1);
    std::vector<int> position(static_cast<std::size_t>(nAnciens));
    std::vector<bool> pris(static_cast<std::size_t>(nAnciens), false);
    std::vector<bool> neuf(static_cast<std::size_t>(NbreGrandeurs), false);
    for (int j = 0; j < nAnciens; ++j) {
        contenu[static_cast<std::size_t>(j)] = j;
        position[static_cast<std::size_t>(j)] = j;
    }
    for (int k = 0; k < NbreGrandeurs; ++k) {
        const Tgrandeur* g = tabGrandeurs[k];
        int j = 0;
        while (j < nAnciens &&
               (pris[static_cast<std::size_t>(j)] || anciens[static_cast<std::size_t>(j)].nom != g->nom ||
                anciens[static_cast<std::size_t>(j)].genre != g->genreG))
            ++j;
        if (j == nAnciens) {
            neuf[static_cast<std::size_t>(k)] = true;
            continue;
        }
        pris[static_cast<std::size_t>(j)] = true;
        const int s = position[static_cast<std::size_t>(j)];
        if (s == k)
            continue;
        page.TransfereVariabP(s, k);
        const int autre = contenu[static_cast<std::size_t>(k)];
        contenu[static_cast<std::size_t>(k)] = j;
        contenu[static_cast<std::size_t>(s)] = autre;
        position[static_cast<std::size_t>(j)] = k;
        if (autre >= 0)
            position[static_cast<std::size_t>(autre)] = s;
    }
    for (int k = 0; k < NbreGrandeurs; ++k) {
        if (neuf[static_cast<std::size_t>(k)]) {
            page.VideSlot(k);
            page.AjouteGrandeurP(k);
        }
    }
    for (int s = NbreGrandeurs; s < nSlots; ++s)
        page.VideSlot(s);
}

bool RestaureGrandeur(Tsauvegarde& S)
{
    if (!S.GrandeurSauvee)
        return false;
    Tgrandeur* g = S.GrandeurSauvee.get();
    const TcodeGrandeur index = AjouteGrandeur(S.GrandeurSauvee);
    if (index == grandeurInconnue)
        return false;
    for (int p = 1; p <= NbrePages; ++p) {
        if (!PageValide(p))
            continue;
        Tpage& page = *tabPages[p];
        switch (S.undo) {
        case UsupprVariab:
            RemetLignes(Lignes(S.ValeurVect[p], 0, page.nmes()), page.ValeurVar[index], 0);
            RemetLignes(Lignes(S.IncertVect[p], 0, page.nmes()), page.IncertVar[index], 0);
            RecalculePage(page);
            break;
        case UsupprConst:
            page.ValeurConst[index] = S.ValeurUnique[p];
            page.IncertConst[index] = S.IncertUnique[p];
            break;
        case UsupprVariabTexte: {
            const QStringList& lignes = S.SauveTexte[p];
            const int n = std::min(page.nmes(), static_cast<int>(lignes.size()));
            for (int r = 0; r < n; ++r)
                page.setTexteVar(index, r, lignes.at(r));
            break;
        }
        case UsupprConstTexte:
            page.TexteConst[index] = S.SauveTexteUnique.value(p);
            break;
        default:
            break;
        }
    }
    for (auto& lignes : S.SauveTexte)
        lignes.clear();
    S.SauveTexteUnique.clear();
    if (g->genreG == Constante && PageValide(pageCourante)) {
        g->valeurCourante = tabPages[pageCourante]->ValeurConst[index];
        g->IncertCourante = tabPages[pageCourante]->IncertConst[index];
    }
    return true;
}

bool RestaurePage(Tsauvegarde& S)
{
    if (!S.PageSauvee || NbrePages >= NbreMaxPages)
        return false;
    if (S.slotsPageNotes)
        RemetSlots(*S.PageSauvee, S.slotsPage);
    // Back at the place it was deleted from, the pages after it moved up again: the document is
    // the one before the deletion, page numbers included.
    const int place = S.NumeroPage >= 1 && S.NumeroPage <= NbrePages + 1 ? S.NumeroPage : NbrePages + 1;
    ++NbrePages;
    for (int p = NbrePages; p > place; --p)
        tabPages[p] = std::move(tabPages[p - 1]);
    tabPages[place] = std::move(S.PageSauvee);
    pageCourante = place;
    return true;
}

bool RestaureLignes(Tsauvegarde& S)
{
    if (!PageValide(S.NumeroPage) || S.Fnbre <= 0)
        return false;
    Tpage& page = *tabPages[S.NumeroPage];
    const bool calculsIntacts = S.CalculsIntacts(page);
    const int r0 = page.nmes();
    const int n = S.Fnbre;
    page.EcritNmes(r0 + n);
    if (page.nmes() != r0 + n) {
        page.EcritNmes(r0);
        return false;
    }
    // The spectrum interval as a spectrum of the rows left made it goes back to the one the
    // deletion found; one the user chose since stays.
    if (BornesFFTSurLignes(S.debutFFTAvant, S.finFFTAvant, r0) == std::pair{page.debutFFT, page.finFFT}) {
        page.debutFFT = S.debutFFTAvant;
        page.finFFT = S.finFFTAvant;
    }
    // The rows put back start empty: a quantity not saved, or gone since, has nothing there.
    for (int j = 0; j < NbreVariab; ++j) {
        const int k = indexVariab[j];
        RemplitNaN(page.ValeurVar[k], r0, n);
        RemplitNaN(page.IncertVar[k], r0, n);
        QStringList& textes = page.FTexteVar[k];
        for (qsizetype r = r0; r < std::min<qsizetype>(textes.size(), r0 + n); ++r)
            textes[r].clear();
    }
    for (int i = 1; i <= S.NbreGrandeursSauvees; ++i) {
        const TcodeGrandeur index = IndexNom(S.nomData[i]);
        if (index >= NbreGrandeurs || tabGrandeurs[index]->genreG != Variable)
            continue;
        RemetLignes(Lignes(S.ValeurVect[i], 0, n), page.ValeurVar[index], r0);
        RemetLignes(Lignes(S.IncertVect[i], 0, n), page.IncertVar[index], r0);
        if (tabGrandeurs[index]->fonct->genreC == g_texte) {
            const QStringList& lignes = S.SauveTexte[i];
            const int nTextes = std::min(n, static_cast<int>(lignes.size()));
            for (int r = 0; r < nTextes; ++r)
                page.setTexteVar(index, r0 + r, lignes.at(r));
        }
    }
    // A simulated page gets back the ends it had, unless they were set anew since: its
    // abscissa is computed again on the step it had before the deletion.
    if (page.miniSimulation == S.miniSimulationApres && page.maxiSimulation == S.maxiSimulationApres) {
        page.miniSimulation = S.miniSimulationAvant;
        page.maxiSimulation = S.maxiSimulationAvant;
    }
    page.TriAfaire = true;
    // The undo announces the rows put back itself (MajSupprPoint), which rebuilds every window: a
    // sort announcement on top of it rebuilt them twice and wrote a recovery copy of the whole
    // document, which a deletion does not either. The document changed all the same.
    if (S.premiereLigne >= 0 && S.premiereLigne < r0) {
        // The rows go back where they were deleted from: the page is again what it was, in the
        // order it had, whatever its keys (missing ones, equal ones, a page never sorted). A
        // page sorted since sorts them among the others.
        RemetALeurPlace(page, S.premiereLigne, r0, n);
        page.Tri(false);
    } else {
        page.TriLignesRemises(r0, n, false);
    }
    modifDonnees.NoteChangement();
    // Columns worked out from neighbouring rows change around the rows put back: the whole page,
    // unless it holds again what it held before the deletion and nothing computed since.
    if (!(calculsIntacts && S.RemetCalculs(page)))
        RecalculP(page);
    return true;
}

} // namespace

Tsauvegarde::Tsauvegarde()
{
    ValeurUnique.fill(NaN);
    IncertUnique.fill(NaN);
}

Tsauvegarde::~Tsauvegarde() = default;

void Tsauvegarde::EcritNbre(int a)
{
    a = std::max(a, 0);
    if (NbreMax >= a) {
        Fnbre = a;
        return;
    }
    if (a > NbreLignesMax)
        return;
    try {
        NbreMax = PuissanceDeuxSup(a);
        for (int i = 1; i <= NbreGrandeursSauvees; ++i) {
            ValeurVect[i].resize(static_cast<std::size_t>(NbreMax) + 2, NaN);
            IncertVect[i].resize(static_cast<std::size_t>(NbreMax) + 2, NaN);
        }
        Fnbre = a;
    } catch (const std::bad_alloc&) {
        NbreMax = NbreMaxInitial;
        for (int i = 1; i <= NbreGrandeursSauvees; ++i) {
            ValeurVect[i].resize(NbreMaxInitial + 2, NaN);
            IncertVect[i].resize(NbreMaxInitial + 2, NaN);
        }
    }
}

void Tsauvegarde::SauveGrandeurPage(const Tpage& page, int index)
{
    const int p = NumeroDePage(page);
    if (p == 0 || index < 0 || index >= NbreMaxGrandeurs)
        return;
    const int n = page.nmes();
    switch (undo) {
    case UsupprVariab:
        ValeurVect[p] = Lignes(page.ValeurVar[index], 0, n);
        IncertVect[p] = Lignes(page.IncertVar[index], 0, n);
        break;
    case UsupprConst:
        ValeurUnique[p] = page.ValeurConst[index];
        IncertUnique[p] = page.IncertConst[index];
        break;
    case UsupprVariabTexte: {
        QStringList& lignes = SauveTexte[p];
        lignes.clear();
        lignes.reserve(n);
        for (int r = 0; r < n; ++r)
            lignes.append(page.getTexteVar(index, r));
        break;
    }
    case UsupprConstTexte:
        while (SauveTexteUnique.size() <= p)
            SauveTexteUnique.append(QString());
        SauveTexteUnique[p] = page.TexteConst[index];
        break;
    default:
        break;
    }
}

void Tsauvegarde::SauveLignes(TCodePage numero, int debutL, int finL)
{
    undo = uSupprPoint;
    NumeroPage = numero;
    NbreGrandeursSauvees = 0;
    Fnbre = 0;
    if (!PageValide(numero))
        return;
    const Tpage& page = *tabPages[numero];
    if (debutL > finL)
        std::swap(debutL, finL);
    debutL = std::max(debutL, 0);
    finL = std::min(finL, page.nmes() - 1);
    if (finL < debutL)
        return;
    const int n = finL - debutL + 1;
    EcritNbre(n);
    if (Fnbre != n) {
        Fnbre = 0;
        return;
    }
    debutFFTAvant = page.debutFFT;
    finFFTAvant = page.finFFT;
    premiereLigne = debutL;
    miniSimulationAvant = page.miniSimulation;
    maxiSimulationAvant = page.maxiSimulation;
    try {
        int i = 0;
        for (int j = 0; j < NbreVariab; ++j) {
            const int k = indexVariab[j];
            const Tgrandeur& g = *tabGrandeurs[k];
            const bool texte = g.fonct->genreC == g_texte;
            if (!texte && g.fonct->genreC != g_experimentale)
                continue;
            ++i;
            nomData[i] = g.nom;
            ValeurVect[i] = Lignes(page.ValeurVar[k], debutL, n);
            IncertVect[i] = Lignes(page.IncertVar[k], debutL, n);
            SauveTexte[i].clear();
            if (texte)
                for (int r = debutL; r <= finL; ++r)
                    SauveTexte[i].append(page.getTexteVar(k, r));
        }
        NbreGrandeursSauvees = i;
    } catch (const std::bad_alloc&) {
        for (int i = 1; i < NbreColonnesSauvees; ++i) {
            ValeurVect[i] = TVecteur();
            IncertVect[i] = TVecteur();
            SauveTexte[i].clear();
        }
        NbreGrandeursSauvees = 0;
        Fnbre = 0;
    }
}

bool Tsauvegarde::Restaure()
{
    switch (undo) {
    case UsupprVariab:
    case UsupprConst:
    case UsupprVariabTexte:
    case UsupprConstTexte:
        return RestaureGrandeur(*this);
    case UsupprPage:
        return RestaurePage(*this);
    case uSupprPoint:
        return RestaureLignes(*this);
    case Ugrouper:
        // The main window undoes a grouping by reading back the copy it saved before.
        return true;
    }
    return false;
}

void Tsauvegarde::LibereS()
{
    PageSauvee.reset();
    GrandeurSauvee.reset();
}

void Tsauvegarde::NoteSlotsPage()
{
    slotsPage.clear();
    for (int k = 0; k < NbreGrandeurs; ++k)
        slotsPage.push_back({tabGrandeurs[k]->nom, tabGrandeurs[k]->genreG});
    slotsPageNotes = true;
}

void TpileSauvegarde::Push(std::unique_ptr<Tsauvegarde> Asauvegarde)
{
    if (!Asauvegarde)
        return;
    // A deleted page is pushed at once: the table still matches its slots.
    if (Asauvegarde->undo == UsupprPage && !Asauvegarde->slotsPageNotes)
        Asauvegarde->NoteSlotsPage();
    // Only the newest deletion keeps the page's computed values: a page's worth each, nine
    // deep, would hold more memory than the page.
    for (const std::unique_ptr<Tsauvegarde>& ancien : records)
        ancien->calculsAvant.reset();
    while (Count() >= NbreMaxRecords) {
        records.front()->LibereS();
        records.pop_front();
    }
    records.push_back(std::move(Asauvegarde));
}

std::unique_ptr<Tsauvegarde> TpileSauvegarde::Pop()
{
    if (records.empty())
        return nullptr;
    std::unique_ptr<Tsauvegarde> s = std::move(records.back());
    records.pop_back();
    return s;
}

bool TpileSauvegarde::GardePage(const Tpage* page) const
{
    return page != nullptr && std::any_of(records.begin(), records.end(), [page](const std::unique_ptr<Tsauvegarde>& s) {
               return s->PageSauvee.get() == page;
           });
}

Tsauvegarde* TpileSauvegarde::Peek() const
{
    return records.empty() ? nullptr : records.back().get();
}
