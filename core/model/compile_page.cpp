// The page: creation, reset, growth of its rows, per-quantity storage, row activity, text
// columns, markers and the binding of its columns to the quantities.
#include "model/compile_page.h"
#include "model/compile_page_colonnes.h"
#include "model/compile_recalcul.h"

#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_undo.h"
#include "util/nan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace {

// The titration stoichiometry a new page takes until the settings say otherwise.
constexpr int stoechBecherDefaut = 1;
constexpr int stoechBuretteDefaut = 1;

bool SlotValide(int index)
{
    return index >= 0 && index < NbreMaxGrandeurs;
}

bool EstVariable(int index)
{
    // Makes no range check: the index must already be a valid slot.
    const Tgrandeur* g = tabGrandeurs[index];
    return g && g->genreG == Variable;
}

// Grows v to n values, keeping its contents; the new values are remplissage. An absent column
// stays absent.
void Agrandit(TVecteur& v, std::size_t n, double remplissage)
{
    if (!v.empty())
        DimensionneVecteur(v, n, remplissage);
}

// Grows a column to n values when it holds fewer, like Agrandit; one without storage only learns
// its new size.
void Agrandit(TcolonneDifferee& c, std::size_t n)
{
    if (c.empty() || c.size() >= n)
        return;
    if (c.alloue())
        DimensionneVecteur(c, n, c.remplissage());
    else
        c.Differe(n);
}

// Up to this many rows the four model columns grow with the page whatever they hold; beyond it a
// model column that holds no value is dropped rather than grown (eight bytes a row each).
constexpr int lignesModelesToujours = 65536;

// A vector without elements also counts as empty, since all_of holds on an empty range.
bool ColonneVide(const TVecteur& v)
{
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isnan(x); });
}

} // namespace

int TlisteRepere::Add(const Trepere& r)
{
    reperes.push_back(r);
    return Count() - 1;
}

Tpage::Tpage()
{
    // First: its size is the room every column takes.
    incertNulle.Differe(static_cast<std::size_t>(NmesMax) + 1);
    iRaie1.fill(1);
    for (int i = 0; i < NbreGrandeurs; ++i)
        AjouteGrandeurP(i);
    // razPage leaves the row flags and the theoretical columns alone, so the constructor sets them
    // itself.
    ResetPointActif();
    StoechBecher = stoechBecherDefaut;
    StoechBurette = stoechBuretteDefaut;
    for (int i = 1; i <= NbreMaxModeles; ++i) {
        PrecisionModele[i] = 0;
        Chi2[i] = 0;
        ValeurTheorique[i].assign(TailleColonnes(*this), NaN);
        X_inter[i] = NaN;
        Y_inter[i] = NaN;
    }
    razPage();
}

Tpage::~Tpage() = default;

void Tpage::razPage()
{
    ParamAjustes = false;
    Active = true;
    // Only the count goes back to zero: the value columns keep their numbers beyond it until they
    // are written again.
    Fnmes = 0;
    finFFT = -1;
    TriAfaire = false;
    chi2Actif = false;
    ModifiedP = false;
    debutFFT = 0;
    CommentaireP.clear();
    ListeRepere.Clear();
    for (auto& pool : ValeurParam)
        pool.valeurs.fill(NaN);
    // An end below its start makes an empty interval, so no row belongs to a model until bounds
    // are given. finFFT and debutFFT follow the same convention.
    for (int i = 1; i <= NbreMaxModeles; ++i) {
        Debut[i] = 0;
        Fin[i] = -1;
    }
    TexteResultatModele.clear();
    TexteModeleP.clear();
    OublieLissesDues();
}

void Tpage::EcritNmes(int Value)
{
    Value = std::min(std::max(Value, 0), NbreLignesMax);
    // Columns hold one element more than the rows they have room for: 2049 elements make room for
    // 2048 rows. This real room can be smaller than NmesMax, which is why it is the one compared
    // with Value.
    const int alloue = static_cast<int>(TailleColonnes(*this)) - 1;
    if (alloue >= Value) {
        Fnmes = Value;
        return;
    }
    const int ancienMax = NmesMax;
    try {
        // NmesMax is the nominal capacity, nouvelAlloue the room really taken. From a room of
        // 2048, asking for 5000 rows raises the capacity to 8192 but the columns to 5001 elements;
        // asking for 2049 doubles the room to 4096.
        const int nouveauMax = std::max(NmesMax, PuissanceDeuxSup(Value));
        // Row by row, the room doubles so that the copies stay few; a page set to its count at
        // once takes exactly that room.
        const int nouvelAlloue = std::min(nouveauMax, std::max(Value, 2 * alloue));
        const auto taille = static_cast<std::size_t>(nouvelAlloue) + 1;
        for (auto& v : ValeurTheorique) {
            if (nouvelAlloue > lignesModelesToujours && !ModeleCalcule && ColonneVide(v))
                v = TVecteur(); // the model preparation gives it its room again
            else
                DimensionneVecteur(v, taille, NaN);
        }
        for (int k = 0; k < NbreGrandeurs; ++k) {
            if (!EstVariable(k))
                continue;
            // The smoothed copy is dropped rather than grown; LibereLisseP also points a quantity
            // bound to it back at the value column before that column is resized.
            LibereLisseP(k);
            Agrandit(ValeurVar[k], taille, NaN);
            Agrandit(IncertVar[k], taille);
            Agrandit(FFTreel[k], taille, 0.0);
            Agrandit(FFTimag[k], taille, 0.0);
            Agrandit(FFTampl[k], taille, 0.0);
            Agrandit(FenetreFourier[k], taille, 0.0);
        }
        // Last: its size is the room of every column.
        Agrandit(incertNulle, taille);
        NmesMax = nouveauMax;
    } catch (const std::bad_alloc&) {
        // The columns already grown keep their extra room, which only their size tells of.
        NmesMax = ancienMax;
        // Fnmes keeps its old value. As incertNulle grows last, the room read by the next call is
        // still the old one, and that call tries the growth again.
        return;
    }
    changeAdresse = true;
    Fnmes = Value;
}

QString Tpage::TitrePage() const
{
    if (NbrePages == 1)
        return CommentaireP;
    return "N°" + QString::number(Numero) + " " + CommentaireP;
}

bool Tpage::AjouteGrandeurP(int index)
{
    if (!SlotValide(index))
        return false;
    // The genre decides which storage is made, so the quantity must already be in tabGrandeurs.
    const Tgrandeur* g = tabGrandeurs[index];
    if (!g)
        return false;
    try {
        if (g->genreG == Variable) {
            LibereFourierP(index);
            ValeurLisse[index] = TVecteur();
            LissesDues.reset(static_cast<std::size_t>(index));
            // Cleared first because resizing keeps the contents: without it, values left by an
            // earlier quantity of this slot would show up in the new one.
            ValeurVar[index].clear();
            DimensionneVecteur(ValeurVar[index], TailleColonnes(*this), NaN);
            IncertVar[index].Differe(TailleColonnes(*this));
        } else if (g->genreG == Constante) {
            ValeurConst[index] = NaN;
            IncertConst[index] = NaN;
            ValeurConstLisse[index] = NaN;
            TexteConst[index].clear();
        }
    } catch (const std::bad_alloc&) {
        // Gives back what was taken before the failure, so the slot does not stay with a partly
        // built set of columns.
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
    if (!SlotValide(index))
        return;
    FTexteVar[index].clear();
    // The genre is read from tabGrandeurs, so this must run while the quantity still stands at
    // this index.
    if (EstVariable(index)) {
        LibereFourierP(index);
        LibereLisseP(index);
        ValeurVar[index] = TVecteur();
        IncertVar[index].Differe(0);
    }
}

// Unlike LibereGrandeurP, this does not look at tabGrandeurs, so it also suits a slot whose
// contents have just moved away. It neither checks the index nor rebinds a quantity.
void Tpage::VideSlot(int index)
{
    ValeurVar[index] = TVecteur();
    ValeurLisse[index] = TVecteur();
    LissesDues.reset(static_cast<std::size_t>(index));
    IncertVar[index].Differe(0);
    LibereFourierP(index);
    FTexteVar[index].clear();
    TexteConst[index].clear();
    ValeurConst[index] = NaN;
    IncertConst[index] = NaN;
    ValeurConstLisse[index] = NaN;
    iRaie1[index] = 1;
}

void Tpage::SupprimeGrandeurP(int index, Tsauvegarde* S)
{
    if (!SlotValide(index))
        return;
    // Saving comes first, since the steps below empty the slot and then overwrite it.
    if (S)
        S->SauveGrandeurPage(*this, index);
    // The flags in LissesDues go by slot and are not moved by the loop below; left set, they would
    // name the neighbour of the quantity they were meant for.
    OublieLissesDues();
    LibereGrandeurP(index);
    // NbreGrandeurs must still count the quantity being removed. With 5 quantities and index 2,
    // slots 2 and 3 take the contents of 3 and 4, then slot 4 is emptied.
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
    // The slot left free at the end holds nothing of the moved quantity.
    if (NbreGrandeurs - 1 > index)
        VideSlot(NbreGrandeurs - 1);
}

void Tpage::TransfereVariabP(int indexOrig, int IndexDest)
{
    if (!SlotValide(indexOrig) || !SlotValide(IndexDest) || indexOrig == IndexDest)
        return;
    // The swaps exchange buffers without copying rows. Bindings held by the quantities are not
    // touched: a pointer to ValeurVar[k] now reads what the other slot held.
    std::swap(ValeurVar[indexOrig], ValeurVar[IndexDest]);
    IncertVar[indexOrig].swap(IncertVar[IndexDest]);
    std::swap(ValeurLisse[indexOrig], ValeurLisse[IndexDest]);
    {
        // Bits of a bitset cannot go through std::swap like the columns, so one flag is held aside
        // while the other is written over it.
        const bool dueOrig = LissesDues.test(static_cast<std::size_t>(indexOrig));
        LissesDues.set(static_cast<std::size_t>(indexOrig),
                       LissesDues.test(static_cast<std::size_t>(IndexDest)));
        LissesDues.set(static_cast<std::size_t>(IndexDest), dueOrig);
    }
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
    if (!SlotValide(indexOrig) || !SlotValide(IndexDest))
        return;
    // A full NaN column is prepared in the ring and then exchanged, so the slot keeps a column of
    // the page's room after its values are parked. Whatever was parked at this place before is
    // lost.
    OldValeurPython[IndexDest].assign(TailleColonnes(*this), NaN);
    std::swap(OldValeurPython[IndexDest], ValeurVar[indexOrig]);
}

void Tpage::RecupereVarP(int indexOrig, int IndexDest)
{
    if (!SlotValide(indexOrig) || !SlotValide(IndexDest) || OldValeurPython[indexOrig].empty())
        return;
    // An exchange, not a copy: the ring place now holds the column the destination had before.
    std::swap(OldValeurPython[indexOrig], ValeurVar[IndexDest]);
    // The page may have grown since the column was parked: every column keeps the page's room.
    if (ValeurVar[IndexDest].size() < TailleColonnes(*this))
        ValeurVar[IndexDest].resize(TailleColonnes(*this), NaN);
}

void Tpage::LibereLisseP(int index)
{
    if (!SlotValide(index))
        return;
    LissesDues.reset(static_cast<std::size_t>(index));
    if (ValeurLisse[index].empty())
        return;
    // The binding is compared by address, so a quantity bound to another page's column is left as
    // it is.
    ValeurLisse[index] = TVecteur();
    // A quantity bound to the smoothed copy reads the value column it now shares.
    if (Tgrandeur* g = tabGrandeurs[index]; g && g->valeur == &ValeurLisse[index])
        g->valeur = &ValeurVar[index];
}

void Tpage::OublieLissesDues()
{
    // Walks a copy of the set, because LibereLisseP clears flags in LissesDues as it goes.
    const TsetGrandeur dues = LissesDues;
    for (std::size_t k = 0; k < dues.size(); ++k)
        if (dues.test(k))
            LibereLisseP(static_cast<int>(k));
    LissesDues.reset();
}

void Tpage::LibereFourierP(int index)
{
    // Quantities point at these array elements, not at their data, so existing bindings stay valid
    // and simply see empty vectors. The caller checks the index.
    FFTreel[index] = TVecteur();
    FFTimag[index] = TVecteur();
    FFTampl[index] = TVecteur();
    FenetreFourier[index] = TVecteur();
}

void Tpage::NewFourierP(int index)
{
    if (!SlotValide(index))
        return;
    // The real part stands for all four arrays, which are made and freed together. They are sized
    // by the capacity NmesMax, not by the row count: 2048 gives 2049 elements, and 1025 for the
    // amplitudes.
    if (FFTreel[index].empty()) {
        const auto taille = static_cast<std::size_t>(NmesMax) + 1;
        for (TVecteur* v : {&FFTreel[index], &FFTimag[index], &FenetreFourier[index]}) {
            v->clear();
            DimensionneVecteur(*v, taille, 0.0);
        }
        FFTampl[index].clear();
        DimensionneVecteur(FFTampl[index], TailleAmplitudes(NmesMax), 0.0);
    }
    // Done even when the arrays already existed, since the quantity may still be bound to another
    // page.
    if (Tgrandeur* g = tabGrandeurs[index]) {
        g->valeurR = &FFTreel[index];
        g->valeurA = &FFTampl[index];
        g->valeurI = &FFTimag[index];
    }
}

TVecteur& Tpage::colonneLisse(int index)
{
    // Without a smoothed copy the caller gets the value column itself, and writing through the
    // result changes the original values.
    return ValeurLisse[index].empty() ? ValeurVar[index] : ValeurLisse[index];
}

void Tpage::AffecteVariableP(bool lisse)
{
    for (int j = 0; j < NbreVariab; ++j) {
        const int k = indexVariab[j];
        Tgrandeur* g = tabGrandeurs[k];
        // No values are copied: the quantities read and write this page through these pointers
        // until another page is bound. When lisse is set, a Variable without a smoothed copy falls
        // back to its values.
        g->valeur = lisse ? &colonneLisse(k) : &ValeurVar[k];
        g->ValIncert = &IncertVar[k];
        g->valeurR = &FFTreel[k];
        g->valeurA = &FFTampl[k];
        g->valeurI = &FFTimag[k];
    }
    NbrePointsCourant = Fnmes;
    NbreFFTCourant = NbreFFT;
    if (Tgrandeur* npoints = tabGrandeurs[cNpoints])
        npoints->valeurCourante = Fnmes;
}

// The leading :: reaches the free function; without it the name would find this member, which
// takes no page.
void Tpage::calcColonneP(TcodeGrandeur index, bool lisse)
{
    ::calcColonneP(*this, index, lisse);
}

bool Tpage::getPointActif(int index) const
{
    if (Numero == 0) {
        // Rows count from 0 and pages from 1, so row 2 answers for page 3. A row with no page
        // behind it counts as active.
        if (index >= 0 && index < NbrePages && tabPages[index + 1])
            return tabPages[index + 1]->Active;
        return true;
    }
    // The flags are bypassed here, not erased: if the count falls back below 2048, the stored ones
    // apply again.
    if (Fnmes >= NbreLignesActivite || index < 0 || index >= NbreLignesActivite)
        return true;
    return FPointActif[static_cast<std::size_t>(index)];
}

void Tpage::setPointActif(int index, bool Value)
{
    if (index >= 0 && index < NbreLignesActivite)
        FPointActif[static_cast<std::size_t>(index)] = Value;
}

void Tpage::ResetPointActif()
{
    // The bitset has one position more than there are flagged rows; it stays clear while 0 to 2047
    // are set.
    FPointActif.reset();
    for (std::size_t i = 0; i < NbreLignesActivite; ++i)
        FPointActif[i] = true;
}

QString Tpage::getTexteVar(int indexV, int indexP) const
{
    if (indexV < 0 || indexV >= static_cast<int>(FTexteVar.size()))
        return QString();
    // QStringList::value gives an empty string for a line out of range, negative ones included.
    return FTexteVar[static_cast<std::size_t>(indexV)].value(indexP);
}

void Tpage::setTexteVar(int indexV, int indexP, const QString& Value)
{
    if (indexV < 0 || indexV >= static_cast<int>(FTexteVar.size()) || indexP < 0 || indexP >= NbreLignesMax)
        return;
    QStringList& colonne = FTexteVar[static_cast<std::size_t>(indexV)];
    if (colonne.size() <= indexP)
        colonne.resize(indexP + 1);
    colonne[indexP] = Value;
}

void Tpage::AjouteRepere(double z, const QString& s)
{
    ListeRepere.Add(Trepere{z, s});
}

bool PointActifModele(const Tmodele& modele, int index)
{
    if (pageCourante < 1 || pageCourante > NbrePages || !tabPages[pageCourante])
        return false;
    const Tpage& page = *tabPages[pageCourante];
    if (!page.getPointActif(index))
        return false;
    // A slot without a column, a row past its end and a negative row all read as NaN and so end in
    // false. This is what rejects a negative row, which getPointActif accepts.
    auto valeur = [&page, index](TcodeGrandeur slot) {
        if (slot >= NbreMaxGrandeurs || index < 0)
            return NaN;
        const TVecteur& colonne = page.ValeurVar[slot];
        return static_cast<std::size_t>(index) < colonne.size() ? colonne[static_cast<std::size_t>(index)]
                                                                : NaN;
    };
    return !std::isnan(valeur(modele.indexX)) && !std::isnan(valeur(modele.indexY));
}

namespace {

// Whether an experimental Variable has an uncertainty on a page: an expression gives it, or the
// page has an uncertainty column for it without any NaN among its first 129 rows.
bool IncertDefinieExperimentale(const Tgrandeur& g, int index, const Tpage& page)
{
    if (!g.IncertCalcA->expression.isEmpty() || !g.IncertCalcB->expression.isEmpty())
        return true;
    const TcolonneDifferee& incert = page.IncertVar[static_cast<std::size_t>(index)];
    // On a page of 300 rows only rows 0 to 128 are read, so a NaN at row 200 goes unnoticed. With
    // no row, a column that is not empty is enough.
    const int n = std::min(page.nmes(), 129);
    if (incert.empty() || static_cast<int>(incert.size()) < n)
        return false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
        if (std::isnan(incert[i]))
            return false;
    return true;
}

} // namespace

bool Tpage::incertDefinie() const
{
    // One Variable with an uncertainty is enough; with no experimental Variable the answer is
    // false.
    for (int j = 0; j < NbreVariabExp; ++j) {
        const int k = indexVariabExp[j];
        if (IncertDefinieExperimentale(*tabGrandeurs[k], k, *this))
            return true;
    }
    return false;
}

bool Tpage::IncertCalculee() const
{
    // Here a single Variable without an expression decides, and either of its two expressions is
    // enough. With no experimental Variable the answer is true, the reverse of incertDefinie.
    for (int j = 0; j < NbreVariabExp; ++j) {
        const Tgrandeur& g = *tabGrandeurs[indexVariabExp[j]];
        if (g.IncertCalcA->expression.isEmpty() && g.IncertCalcB->expression.isEmpty())
            return false;
    }
    return true;
}
