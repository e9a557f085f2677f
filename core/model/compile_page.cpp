// The page: creation and the per-quantity storage that the registry of quantities uses.
#include "model/compile_page.h"

#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_undo.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

Tpage::Tpage()
{
    iRaie1.fill(1);
    for (auto& pool : ValeurParam)
        pool.valeurs.fill(NaN);
    for (int i = 0; i < NbreGrandeurs; ++i)
        AjouteGrandeurP(i);
}

Tpage::~Tpage() = default;

bool Tpage::AjouteGrandeurP(int index)
{
    const Tgrandeur* g = tabGrandeurs[index];
    if (!g)
        return false;
    try {
        if (g->genreG == Variable) {
            ValeurVar[index].assign(NmesMax + 1, NaN);
            IncertVar[index].assign(NmesMax + 1, NaN);
            LibereFourierP(index);
            ValeurLisse[index] = TVecteur();
        } else if (g->genreG == Constante) {
            ValeurConst[index] = NaN;
            IncertConst[index] = NaN;
            ValeurConstLisse[index] = NaN;
            TexteConst[index].clear();
        }
    } catch (const std::bad_alloc&) {
        ValeurVar[index] = TVecteur();
        ValeurLisse[index] = TVecteur();
        return false;
    }
    FTexteVar[index].clear();
    iRaie1[index] = 1;
    return true;
}

void Tpage::LibereGrandeurP(int index)
{
    FTexteVar[index].clear();
    const Tgrandeur* g = tabGrandeurs[index];
    if (g && g->genreG == Variable) {
        LibereFourierP(index);
        LibereLisseP(index);
        ValeurVar[index] = TVecteur();
        IncertVar[index] = TVecteur();
    }
}

void Tpage::SupprimeGrandeurP(int index, Tsauvegarde* S)
{
    const Tgrandeur* g = tabGrandeurs[index];
    if (S && g) {
        int p = 0;
        for (int k = 1; k <= NbrePages; ++k)
            if (tabPages[k].get() == this)
                p = k;
        switch (S->undo) {
        case UsupprVariab:
            S->ValeurVect[p].assign(ValeurVar[index].begin(),
                                    ValeurVar[index].begin() +
                                        std::min<std::size_t>(Fnmes, ValeurVar[index].size()));
            S->IncertVect[p].assign(IncertVar[index].begin(),
                                    IncertVar[index].begin() +
                                        std::min<std::size_t>(Fnmes, IncertVar[index].size()));
            break;
        case UsupprConst:
            S->ValeurUnique[p] = ValeurConst[index];
            S->IncertUnique[p] = IncertConst[index];
            break;
        case UsupprVariabTexte:
            S->SauveTexte[p] = FTexteVar[index];
            while (S->SauveTexte[p].size() < Fnmes)
                S->SauveTexte[p].append(QString());
            while (S->SauveTexte[p].size() > Fnmes)
                S->SauveTexte[p].removeLast();
            break;
        case UsupprConstTexte:
            while (S->SauveTexteUnique.size() <= p)
                S->SauveTexteUnique.append(QString());
            S->SauveTexteUnique[p] = TexteConst[index];
            break;
        default:
            break;
        }
    }
    LibereGrandeurP(index);
    for (int k = index; k < NbreGrandeurs - 1; ++k) {
        ValeurVar[k] = std::move(ValeurVar[k + 1]);
        ValeurLisse[k] = std::move(ValeurLisse[k + 1]);
        IncertVar[k] = std::move(IncertVar[k + 1]);
        FenetreFourier[k] = std::move(FenetreFourier[k + 1]);
        FFTreel[k] = std::move(FFTreel[k + 1]);
        FFTimag[k] = std::move(FFTimag[k + 1]);
        FFTampl[k] = std::move(FFTampl[k + 1]);
        FTexteVar[k] = std::move(FTexteVar[k + 1]);
        ValeurConst[k] = ValeurConst[k + 1];
        IncertConst[k] = IncertConst[k + 1];
        ValeurConstLisse[k] = ValeurConstLisse[k + 1];
        TexteConst[k] = std::move(TexteConst[k + 1]);
    }
    if (NbreGrandeurs >= 1) {
        const int dernier = NbreGrandeurs - 1;
        if (dernier != index) {
            ValeurVar[dernier] = TVecteur();
            ValeurLisse[dernier] = TVecteur();
            IncertVar[dernier] = TVecteur();
            FenetreFourier[dernier] = TVecteur();
            FFTreel[dernier] = TVecteur();
            FFTimag[dernier] = TVecteur();
            FFTampl[dernier] = TVecteur();
            FTexteVar[dernier].clear();
            TexteConst[dernier].clear();
        }
    }
}

void Tpage::TransfereVariabP(int indexOrig, int IndexDest)
{
    std::swap(ValeurVar[indexOrig], ValeurVar[IndexDest]);
    std::swap(IncertVar[indexOrig], IncertVar[IndexDest]);
    std::swap(ValeurLisse[indexOrig], ValeurLisse[IndexDest]);
    std::swap(FFTreel[indexOrig], FFTreel[IndexDest]);
    std::swap(FFTimag[indexOrig], FFTimag[IndexDest]);
    std::swap(FFTampl[indexOrig], FFTampl[IndexDest]);
    std::swap(FenetreFourier[indexOrig], FenetreFourier[IndexDest]);
    std::swap(FTexteVar[indexOrig], FTexteVar[IndexDest]);
    std::swap(ValeurConst[indexOrig], ValeurConst[IndexDest]);
    std::swap(IncertConst[indexOrig], IncertConst[IndexDest]);
    std::swap(ValeurConstLisse[indexOrig], ValeurConstLisse[IndexDest]);
    std::swap(TexteConst[indexOrig], TexteConst[IndexDest]);
}

void Tpage::SauveVarP(int indexOrig, int IndexDest)
{
    OldValeurPython[IndexDest].assign(NmesMax + 1, NaN);
    std::swap(OldValeurPython[IndexDest], ValeurVar[indexOrig]);
}

void Tpage::LibereLisseP(int index)
{
    ValeurLisse[index] = TVecteur();
}

void Tpage::LibereFourierP(int index)
{
    FFTreel[index] = TVecteur();
    FFTimag[index] = TVecteur();
    FFTampl[index] = TVecteur();
    FenetreFourier[index] = TVecteur();
}

TVecteur& Tpage::colonneLisse(int index)
{
    return ValeurLisse[index].empty() ? ValeurVar[index] : ValeurLisse[index];
}

void Tpage::AffecteVariableP(bool lisse)
{
    for (int j = 0; j < NbreVariab; ++j) {
        const int k = indexVariab[j];
        Tgrandeur* g = tabGrandeurs[k];
        g->valeur = lisse ? &colonneLisse(k) : &ValeurVar[k];
        g->ValIncert = &IncertVar[k];
        g->valeurR = &FFTreel[k];
        g->valeurA = &FFTampl[k];
        g->valeurI = &FFTimag[k];
    }
    NbrePointsCourant = Fnmes;
    NbreFFTCourant = NbreFFT;
    tabGrandeurs[cNpoints]->valeurCourante = Fnmes;
}

void Tpage::calcColonneP(TcodeGrandeur, bool)
{
    // The column is computed by the next recalculation of the page.
    ModifiedP = true;
}
