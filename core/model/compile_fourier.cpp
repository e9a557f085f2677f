// Smoothed columns and Fourier data of a page, and the calculated columns computed through the
// spectrum.
#include "model/compile_fourier.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_recalcul.h"
#include "model/compile_recalcul_interne.h"
#include "model/compile_transfert.h"
#include "util/maths_courbe.h"
#include "util/maths_lineaire.h"
#include "util/maths_lissage.h"
#include "util/maths_vecteur.h"
#include "util/travail_long.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

using recalcul::NaN;

namespace {

bool EstVariable(TcodeGrandeur index)
{
    const Tgrandeur* g = index < NbreGrandeurs ? tabGrandeurs[index] : nullptr;
    return g != nullptr && g->genreG == Variable;
}

// The frequency axis: the column of "f".
TVecteur& Frequences()
{
    return tabGrandeurs[cFrequence]->valeurPropre;
}

// The natural window while a column is computed, whatever the spectrum window shows.
class FenetreNaturelle {
public:
    FenetreNaturelle() : gardee(typeFenetreFFT) { typeFenetreFFT = 0; }
    ~FenetreNaturelle() { typeFenetreFFT = gardee; }
    FenetreNaturelle(const FenetreNaturelle&) = delete;
    FenetreNaturelle& operator=(const FenetreNaturelle&) = delete;

private:
    std::uint8_t gardee;
};

// The spectrum range of the page set to every row until the end of the computation.
class PlageComplete {
public:
    explicit PlageComplete(Tpage& p) : page(p), debut(p.debutFFT), fin(p.finFFT)
    {
        page.debutFFT = 0;
        page.finFFT = page.nmes() - 1;
    }
    ~PlageComplete()
    {
        page.debutFFT = debut;
        page.finFFT = fin;
    }
    PlageComplete(const PlageComplete&) = delete;
    PlageComplete& operator=(const PlageComplete&) = delete;

private:
    Tpage& page;
    int debut, fin;
};

// Time column of the spectra: the values of the sort variable.
const TVecteur& ColonneTri(const Tpage& page)
{
    return page.ValeurVar[indexTri];
}

// The transform writes the times of its samples (zero-padded or resampled) into the page's
// TempsFourier, a column of its own: the smoothed column of the sort variable is data to the
// graphs and to the recalculation, never room for a computation.
// `valeurs` stands for the column's values when given.
void SpectreLignes(Tpage& page, TcodeGrandeur index, int debut, int fin, TcalculFFT calcul,
                   const TVecteur* valeurs = nullptr)
{
    if (!EstVariable(indexTri))
        return;
    if (page.TempsFourier.empty())
        DimensionneVecteur(page.TempsFourier, static_cast<std::size_t>(page.NmesMax) + 1, NaN);
    page.iRaie1[index] = 1;
    CalculSpectreFFT(debut, fin, page.NbreFFT, page.PeriodeFFT, ColonneTri(page),
                     valeurs != nullptr ? *valeurs : page.ValeurVar[index], Frequences(), page.TempsFourier,
                     page.FenetreFourier[index], page.FFTreel[index], page.FFTimag[index],
                     page.FFTampl[index], calcul);
}

// Q[j] := conjugate of Q[N-j] for the upper half, so that the inverse transform is real.
void Symetrise(TVecteur& reel, TVecteur& imag, int N)
{
    for (int j = N / 2 + 1; j < N; ++j) {
        reel[static_cast<std::size_t>(j)] = reel[static_cast<std::size_t>(N - j)];
        imag[static_cast<std::size_t>(j)] = -imag[static_cast<std::size_t>(N - j)];
    }
}

// The inverse transform of q's spectrum resampled onto the rows of the sort variable.
void InverseVersColonne(Tpage& page, Tgrandeur& q)
{
    const auto k = static_cast<std::size_t>(q.indexG);
    CalculFFTinverse(page.nmes(), page.NbreFFT, 0, page.PeriodeFFT, ColonneTri(page), *q.valeur,
                     page.FFTreel[k], page.FFTimag[k], c_spectre);
}

// The transfer function of a filter, or a filter definition, evaluated at every bin of the
// spectrum: with the filter definitions placed before q at their own value of the bin. Each
// value goes through `range`. False when an evaluation failed past bin 0.
template <typename Rangement>
bool ParcourtFrequences(Tpage& page, Tgrandeur& q, Telement* fonction, Rangement range)
{
    std::vector<TcodeGrandeur> filtres;
    for (int j = 0; j < NbreVariabFiltre; ++j) {
        const TcodeGrandeur k = indexVariabFiltre[static_cast<std::size_t>(j)];
        if (k < q.indexG && !page.FFTreel[k].empty())
            filtres.push_back(k);
    }
    Tgrandeur* f = tabGrandeurs[cFrequence];
    Tgrandeur* i = tabGrandeurs[cIndiceLigne];
    const TVecteur& frequences = Frequences();
    const int N = page.NbreFFT;
    int j = 0;
    // By blocks of bins while no bin raises, as long as the frequencies are there to read; the
    // walk then takes over from the block that raised, to tell which bin and why.
    if (filtres.empty() && static_cast<int>(frequences.size()) > N / 2) {
        TtransfertBlocs programme(fonction, f, i);
        if (programme.Possible()) {
            for (; j <= N / 2; j += TtransfertBlocs::tailleBloc) {
                const int nombre = std::min(TtransfertBlocs::tailleBloc, N / 2 + 1 - j);
                if ((j & 0xffff) + nombre > 0xffff)
                    PermetEvenements();
                const Tcomplexe* H = programme.Evalue(frequences, j, nombre);
                if (H == nullptr)
                    break;
                for (int k = 0; k < nombre; ++k)
                    range(static_cast<std::size_t>(j + k), H[k], false);
            }
            // The quantities are left with the last bin, as the walk leaves them.
            if (j > N / 2) {
                f->valeurCourante = frequences[static_cast<std::size_t>(N / 2)];
                i->valeurCourante = N / 2;
                return true;
            }
        }
    }
    for (; j <= N / 2; ++j) {
        if ((j & 0xffff) == 0xffff)
            PermetEvenements();
        const auto r = static_cast<std::size_t>(j);
        f->valeurCourante = frequences[r];
        i->valeurCourante = j;
        for (TcodeGrandeur k : filtres) {
            tabGrandeurs[k]->valeurCourante = page.FFTreel[k][r];
            tabGrandeurs[k]->valeurCouranteIm = page.FFTimag[k][r];
        }
        Tcomplexe H{0, 0};
        try {
            ValeurElementComplexe(fonction, H);
        } catch (...) {
            if (j > 0) {
                texteErreurCalcul = recalcul::MessageException(std::current_exception());
                return false;
            }
            H = {0, 0};
            range(r, H, true);
            continue;
        }
        range(r, H, false);
    }
    return true;
}

// True when the column was computed through to its end. The spectrum of q is the transform's
// room only: the filtered column keeps no spectrum of its own, as no quantity without one does.
bool CalculFiltrage(Tpage& page, Tgrandeur& q, Telement* N)
{
    if (N->varx == nullptr)
        return false;
    const TcodeGrandeur x = N->varx->indexG;
    PlageComplete plage(page);
    GenereSpectreFourierP(page, x);
    PermetEvenements();
    page.LibereFourierP(q.indexG);
    const TVecteur& Xr = page.FFTreel[x];
    const TVecteur& Xi = page.FFTimag[x];
    const auto M = static_cast<std::size_t>(page.NbreFFT);
    if (M < 2 || Xr.size() < M)
        return false;
    // The bins come in order, then the upper half is made from the lower: the room of the
    // spectrum is filled as it comes, with no clearing of its 2·M values beforehand. Fresh room
    // for a transform of a long page is laid on huge pages and mapped at once: a few page faults
    // rather than thousands.
    TVecteur Qr, Qi;
    ReserveVecteur(Qr, M);
    ReserveVecteur(Qi, M);
    const auto range = [&](std::size_t j, double re, double im) {
        if (j == Qr.size()) {
            Qr.push_back(re);
            Qi.push_back(im);
        } else {
            Qr.resize(std::max(Qr.size(), j + 1));
            Qi.resize(Qr.size());
            Qr[j] = re;
            Qi[j] = im;
        }
    };
    const bool complet =
        ParcourtFrequences(page, q, N->OperandGlb.get(), [&](std::size_t j, Tcomplexe H, bool echec) {
            if (echec) {
                range(j, 0, 0);
                return;
            }
            Tcomplexe z;
            ProduitComplexe(H, Tcomplexe{Xr[j], Xi[j]}, z);
            range(j, z.re, z.im);
        });
    if (!complet)
        return false;
    PermetEvenements();
    // Q[j] := conjugate of Q[N-j] for the upper half, so that the inverse transform is real.
    Qr.resize(std::max(Qr.size(), M / 2 + 1));
    Qi.resize(Qr.size());
    for (std::size_t j = M / 2 + 1; j < M; ++j)
        range(j, Qr[M - j], -Qi[M - j]);
    CalculFFTinverse(page.nmes(), page.NbreFFT, 0, page.PeriodeFFT, ColonneTri(page), *q.valeur,
                     std::move(Qr), std::move(Qi), c_spectre);
    return true;
}

// ---- A filtered column computed once per change of what it is computed from
//
// A filter costs two transforms of the page and its transfer function at every bin: the fit, a
// recalculation after an edit of another column or the model curves of the graph would compute it
// again from the same values. What the last computation of each filtered column was computed from,
// and what it left (the column, the spectra of the column and of its signal, the times of the
// transformed samples, the frequency axis), are kept as fingerprints of their bytes: when all of
// them are found as they were, the computation would write the very same bytes, and is skipped.

// Four lanes, so that the multiplications of successive words overlap.
class Empreinte {
public:
    void Ajoute(const void* debut, std::size_t octets)
    {
        const auto* p = static_cast<const unsigned char*>(debut);
        std::size_t i = 0;
        for (; i + 32 <= octets; i += 32)
            for (int l = 0; l < 4; ++l)
                Melange(voies[static_cast<std::size_t>(l)], Mot(p + i + 8 * l));
        for (; i + 8 <= octets; i += 8)
            Melange(voies[0], Mot(p + i));
        for (; i < octets; ++i)
            Melange(voies[1], p[i]);
        Melange(voies[2], octets);
    }
    void Ajoute(const TVecteur& v, std::size_t n)
    {
        Ajoute(v.data(), std::min(n, v.size()) * sizeof(double));
    }
    void Ajoute(const TVecteur& v)
    {
        Ajoute(v, v.size());
        Melange(voies[3], v.size());
    }
    template <typename T> void AjouteValeur(const T& valeur) { Ajoute(&valeur, sizeof valeur); }
    std::uint64_t Valeur() const
    {
        std::uint64_t h = 0;
        for (const std::uint64_t v : voies)
            Melange(h, v);
        return h;
    }

private:
    static std::uint64_t Mot(const unsigned char* p)
    {
        std::uint64_t m;
        std::memcpy(&m, p, sizeof m);
        return m;
    }
    static void Melange(std::uint64_t& h, std::uint64_t x)
    {
        h = (h ^ x) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    std::array<std::uint64_t, 4> voies{1, 2, 3, 4};
};

struct TfiltreCalcule {
    const Tpage* page = nullptr;
    TcodeGrandeur index = 0;
    std::uint64_t entrees = 0;
    std::uint64_t colonne = 0;
    std::uint64_t annexes = 0;
    // What the computation leaves besides the columns.
    int NbreFFT = 0;
    double PeriodeFFT = 0;
    TetatFFT etat;
    double frequence = 0;
    double ligne = 0;
};

// One per filtered column of a page; a page that went leaves an entry nothing matches any more.
std::vector<TfiltreCalcule> filtresCalcules;
constexpr std::size_t filtresCalculesMax = 64;

// What the filter q of signal x is computed from: its expression, the rows of x and of the sort
// variable, the values its transfer function names and the settings of the transform. False
// when the transfer function reads filter definitions, whose spectra are not followed.
bool EntreesFiltre(const Tpage& page, const Tgrandeur& q, TcodeGrandeur x, std::uint64_t& entrees)
{
    for (int j = 0; j < NbreVariabFiltre; ++j) {
        const TcodeGrandeur k = indexVariabFiltre[static_cast<std::size_t>(j)];
        if (k < q.indexG && !page.FFTreel[k].empty())
            return false;
    }
    Empreinte e;
    e.Ajoute(q.fonct->expression.utf16(), static_cast<std::size_t>(q.fonct->expression.size()) * 2);
    const int n = page.nmes();
    for (const int valeur :
         {static_cast<int>(q.indexG), static_cast<int>(x), static_cast<int>(indexTri), n, page.NmesMax,
          static_cast<int>(avecZeroPadding), static_cast<int>(angleEnDegre), static_cast<int>(uniteSIActive)})
        e.AjouteValeur(valeur);
    const auto lignes = static_cast<std::size_t>(std::max(n, 0));
    e.Ajoute(page.ValeurVar[x], lignes);
    e.AjouteValeur(page.ValeurVar[x].size());
    e.Ajoute(ColonneTri(page), lignes);
    e.AjouteValeur(ColonneTri(page).size());
    // The values the transfer function names; the frequency and the row are set at each bin.
    const TsetGrandeur& lues = q.fonct->depend;
    for (int s = 0; s < TtabGrandeurs::taille; ++s) {
        if (static_cast<std::size_t>(s) >= lues.size() || !lues.test(static_cast<std::size_t>(s)) ||
            (s >= NbreGrandeurs && s < NbreMaxGrandeurs) || s == cFrequence || s == cIndiceLigne)
            continue;
        const Tgrandeur* g = tabGrandeurs[s];
        if (g == nullptr || (s < NbreGrandeurs && g->genreG == Variable))
            continue;
        e.AjouteValeur(s);
        e.AjouteValeur(g->valeurCourante);
        e.AjouteValeur(g->valeurCouranteIm);
    }
    entrees = e.Valeur();
    return true;
}

// The entries of a filter that ReprendColonneFourier found changed, kept for the computation
// that calcColonneP runs next on them: a long page's columns are read once, not twice. Read and
// written under the lock of the transforms.
struct TentreesLues {
    const Tpage* page = nullptr;
    TcodeGrandeur index = 0;
    TcodeGrandeur x = 0;
    std::uint64_t entrees = 0;
};
std::optional<TentreesLues> entreesLues;

bool EntreesFiltreLues(const std::optional<TentreesLues>& lues, const Tpage& page, const Tgrandeur& q,
                       TcodeGrandeur x, std::uint64_t& entrees)
{
    if (lues && lues->page == &page && lues->index == q.indexG && lues->x == x) {
        entrees = lues->entrees;
        return true;
    }
    return EntreesFiltre(page, q, x, entrees);
}

// What the computation leaves beside the column: the spectra of q and x, the times of the
// transformed samples and the frequency axis, over their whole room.
std::uint64_t AnnexesFiltre(const Tpage& page, TcodeGrandeur q, TcodeGrandeur x)
{
    std::vector<const TVecteur*> colonnes;
    for (const TcodeGrandeur k : {q, x})
        for (const TVecteur* v :
             {&page.FFTreel[k], &page.FFTimag[k], &page.FFTampl[k], &page.FenetreFourier[k]})
            colonnes.push_back(v);
    colonnes.push_back(&page.TempsFourier);
    colonnes.push_back(&Frequences());
    // Each column's own fingerprint, the long ones read side by side by a few threads; then
    // theirs in order.
    std::vector<std::uint64_t> empreintes(colonnes.size());
    const auto calcule = [&](std::size_t premier, std::size_t pas) {
        for (std::size_t i = premier; i < colonnes.size(); i += pas) {
            Empreinte e;
            e.Ajoute(*colonnes[i]);
            empreintes[i] = e.Valeur();
        }
    };
    std::size_t octets = 0;
    for (const TVecteur* v : colonnes)
        octets += v->size() * sizeof(double);
    constexpr std::size_t octetsPartages = std::size_t{16} << 20;
    const std::size_t fils =
        octets < octetsPartages ? 1 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::thread> aides;
    for (std::size_t f = 1; f < fils; ++f) {
        try {
            aides.emplace_back(calcule, f, fils);
        } catch (const std::system_error&) {
            calcule(f, fils);
        }
    }
    calcule(0, fils);
    for (std::thread& a : aides)
        a.join();
    Empreinte e;
    for (const std::uint64_t h : empreintes)
        e.AjouteValeur(h);
    return e.Valeur();
}

std::uint64_t ColonneFiltre(const Tpage& page, const TVecteur& colonne)
{
    Empreinte e;
    e.Ajoute(colonne, static_cast<std::size_t>(std::max(page.nmes(), 0)));
    return e.Valeur();
}

TfiltreCalcule* FiltreCalcule(const Tpage& page, TcodeGrandeur index)
{
    for (TfiltreCalcule& f : filtresCalcules)
        if (f.page == &page && f.index == index)
            return &f;
    return nullptr;
}

void OublieFiltre(const Tpage& page, TcodeGrandeur index)
{
    std::erase_if(filtresCalcules,
                  [&](const TfiltreCalcule& f) { return f.page == &page && f.index == index; });
}

void NoteFiltre(const Tpage& page, const Tgrandeur& q, TcodeGrandeur x, std::uint64_t entrees)
{
    OublieFiltre(page, q.indexG);
    if (filtresCalcules.size() >= filtresCalculesMax)
        filtresCalcules.erase(filtresCalcules.begin());
    TfiltreCalcule f;
    f.page = &page;
    f.index = q.indexG;
    f.entrees = entrees;
    f.colonne = ColonneFiltre(page, *q.valeur);
    f.annexes = AnnexesFiltre(page, q.indexG, x);
    f.NbreFFT = page.NbreFFT;
    f.PeriodeFFT = page.PeriodeFFT;
    f.etat = EtatFFT();
    f.frequence = tabGrandeurs[cFrequence]->valeurCourante;
    f.ligne = tabGrandeurs[cIndiceLigne]->valeurCourante;
    filtresCalcules.push_back(f);
}

void CalculDefinitionFiltre(Tpage& page, Tgrandeur& q, Telement* N)
{
    PlageComplete plage(page);
    GenereSpectreFourierP(page, q.indexG);
    const auto k = static_cast<std::size_t>(q.indexG);
    TVecteur& Qr = page.FFTreel[k];
    TVecteur& Qi = page.FFTimag[k];
    TVecteur& Qa = page.FFTampl[k];
    if (page.NbreFFT < 2 || Qr.size() < static_cast<std::size_t>(page.NbreFFT))
        return;
    const bool complet =
        ParcourtFrequences(page, q, N->OperandGlb.get(), [&](std::size_t j, Tcomplexe H, bool) {
            Qr[j] = H.re;
            Qi[j] = H.im;
            Qa[j] = ModuleComplexe(H);
        });
    if (!complet)
        return;
    Symetrise(Qr, Qi, page.NbreFFT);
    // The impulse response is a function of time, read at the rows: no record of the page was
    // interpolated for it, whatever spectrum came before.
    TetatFFT etat = EtatFFT();
    etat.lignesReechantillonnees = 0;
    FixeEtatFFT(etat);
    InverseVersColonne(page, q);
}

void RetardCorrelation(Tpage& page, Tgrandeur& q)
{
    const TVecteur* t = recalcul::ColonneAbscisse();
    if (t == nullptr || q.valeur == nullptr)
        return;
    TVecteur& retard = *q.valeur;
    const int n = std::min({page.nmes(), static_cast<int>(t->size()), static_cast<int>(retard.size())});
    if (n < 2) {
        recalcul::Remplit(retard, 0, n, 0);
        return;
    }
    const double duree = (*t)[static_cast<std::size_t>(n - 1)] - (*t)[0];
    for (int j = 0; j < n; ++j)
        retard[static_cast<std::size_t>(j)] = duree * j / (n - 1);
}

void CopieColonne(const TVecteur& source, TVecteur& dest, int n)
{
    std::copy_n(source.begin(), n, dest.begin());
}

void CalculEnveloppe(Tpage& page, Tgrandeur& q, Telement* N)
{
    const TVecteur* temps = recalcul::ColonneAbscisse();
    if (N->varx == nullptr || N->varx->valeur == nullptr || temps == nullptr || q.valeur == nullptr)
        return;
    const TcodeGrandeur ix = N->varx->indexG;
    const TVecteur& x = *N->varx->valeur;
    const TVecteur& t = *temps;
    TVecteur& resultat = *q.valeur;
    const int n = std::min({page.nmes(), static_cast<int>(x.size()), static_cast<int>(t.size()),
                            static_cast<int>(resultat.size())});
    int methode = -1;
    recalcul::Arrondi(N->valeurGlb, methode);
    TVecteur xe, ye;
    int nbre = 0;
    switch (methode) {
    case 0:
    case 1:
        ChercheExtremums(t, x, n, methode == 0, nbre, xe, ye);
        break;
    case 2: {
        TVecteur v(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            AffecteLigne(i);
            v[static_cast<std::size_t>(i)] = EvalueElement(N->OperandGlb.get());
        }
        AffecteLigne(0);
        xe.reserve(static_cast<std::size_t>(n));
        ye.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i + 1 < n; ++i) {
            const auto r = static_cast<std::size_t>(i);
            if (!(v[r] * v[r + 1] <= 0))
                continue;
            const double tc = t[r] - v[r] * (t[r + 1] - t[r]) / (v[r + 1] - v[r]);
            const double xc = x[r] + (x[r + 1] - x[r]) * (tc - t[r]) / (t[r + 1] - t[r]);
            // Two rows both at zero give no crossing time of their own.
            if (!std::isfinite(tc) || !std::isfinite(xc))
                continue;
            xe.push_back(tc);
            ye.push_back(xc);
        }
        nbre = static_cast<int>(xe.size());
        break;
    }
    case 3:
        CalculFourierP(page, ix, c_enveloppe);
        CalculEnveloppeFFT(page.nmes(), page.NbreFFT, page.PeriodeFFT, t, resultat, page.FFTreel[ix],
                           page.FFTimag[ix]);
        GenereSpectreFourierP(page, ix);
        return;
    default:
        break;
    }
    // The spline needs five points to give a value anywhere: with fewer the envelope is the
    // signal itself rather than a column without any value.
    if (methode >= 0 && methode <= 2 && nbre >= 5)
        InterpoleAkima(t, n, xe, ye, nbre, resultat);
    else
        CopieColonne(x, resultat, n);
}

void CalculHarmoniques(Tpage& page, Tgrandeur& q, Telement* N)
{
    if (N->varx == nullptr)
        return;
    const TcodeGrandeur x = N->varx->indexG;
    int a, b;
    if (!recalcul::ArrondiOperande(N->OperandGlb.get(), a) ||
        !recalcul::ArrondiOperande(N->OperandDebut.get(), b))
        a = b = 1;
    CalculFourierP(page, x, c_spectre);
    page.NewFourierP(q.indexG);
    const int M = page.NbreFFT;
    const auto k = static_cast<std::size_t>(q.indexG);
    TVecteur& Qr = page.FFTreel[k];
    TVecteur& Qi = page.FFTimag[k];
    const TVecteur& Xr = page.FFTreel[x];
    const TVecteur& Xi = page.FFTimag[x];
    if (M < 2 || Qr.size() < static_cast<std::size_t>(M))
        return;
    const int F = ChercheFondamental(M, page.FFTampl[x]);
    page.iRaie1[k] = F;
    const long long F64 = F;
    long long bas = std::max(0LL, a * F64 - F64 / 16);
    const long long haut = std::min(std::max(F64 / 16 + b * F64, bas), static_cast<long long>(M / 2));
    bas = std::min(bas, haut);
    for (int j = 0; j <= M / 2; ++j) {
        const auto r = static_cast<std::size_t>(j);
        const bool garde = j >= bas && j <= haut;
        Qr[r] = garde ? Xr[r] : 0.0;
        Qi[r] = garde ? Xi[r] : 0.0;
    }
    Symetrise(Qr, Qi, M);
    InverseVersColonne(page, q);
    GenereSpectreFourierP(page, x);
}

// Column k's values less their mean m, over the first n rows.
TVecteur Centre(const Tpage& page, TcodeGrandeur k, int n, double& m)
{
    const TVecteur& v = page.ValeurVar[k];
    TVecteur c(static_cast<std::size_t>(std::max(n, 0)));
    double somme = 0;
    for (int i = 0; i < n; ++i)
        somme += v[static_cast<std::size_t>(i)];
    m = n > 0 ? somme / n : 0;
    for (int i = 0; i < n; ++i)
        c[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(i)] - m;
    return c;
}

// The spectrum of column k prepared for a correlation, taken of `valeurs` in the column's Fourier
// room.
void SpectreCorrelation(Tpage& page, TcodeGrandeur k, const TVecteur& valeurs)
{
    try {
        AffecteVariableTri();
        page.NewFourierP(k);
        SpectreLignes(page, k, 0, page.nmes() - 1, c_correlation, &valeurs);
    } catch (const std::bad_alloc&) {
    }
}

void CalculCorrelation(Tpage& page, Tgrandeur& q, Telement* N)
{
    if (N->varx == nullptr || N->vary == nullptr || q.valeur == nullptr)
        return;
    const TcodeGrandeur x = N->varx->indexG;
    const TcodeGrandeur y = N->vary->indexG;
    PlageComplete plage(page);
    // The transforms take the columns less their means: far from zero, a column's mean would
    // carry the rounding of the transforms over its fluctuations at every lag. The means' part of
    // each lag's sum is added back exactly afterwards.
    const int n = page.nmes();
    double mx = 0, my = 0;
    const TVecteur xc = Centre(page, x, n, mx);
    const TVecteur yc = x == y ? xc : Centre(page, y, n, my);
    if (x == y)
        my = mx;
    SpectreCorrelation(page, x, xc);
    SpectreCorrelation(page, y, yc);
    page.NewFourierP(q.indexG);
    const int M = page.NbreFFT;
    const auto k = static_cast<std::size_t>(q.indexG);
    TVecteur& Qr = page.FFTreel[k];
    TVecteur& Qi = page.FFTimag[k];
    const TVecteur& Xr = page.FFTreel[x];
    const TVecteur& Xi = page.FFTimag[x];
    const TVecteur& Yr = page.FFTreel[y];
    const TVecteur& Yi = page.FFTimag[y];
    if (M < 2 || Xr.size() < static_cast<std::size_t>(M) || Yr.size() < static_cast<std::size_t>(M))
        return;
    // Padded to twice the rows, the spectra outgrow the page's own Fourier arrays.
    AgranditVecteur(Qr, M);
    AgranditVecteur(Qi, M);
    Qr[0] = 2 * Xr[0] * Yr[0];
    Qi[0] = 0;
    // The spectra's lower half only: the amplitude correction of the zero padding scales bins
    // 0..M/2 and leaves the upper ones as the transform gave them. The real signals' product
    // is symmetric.
    for (int j = 1; j <= M / 2; ++j) {
        const auto r = static_cast<std::size_t>(j);
        Tcomplexe z;
        ProduitComplexe(Tcomplexe{Xr[r], -Xi[r]}, Tcomplexe{Yr[r], Yi[r]}, z);
        Qr[r] = z.re;
        Qi[r] = z.im;
    }
    Symetrise(Qr, Qi, M);
    TVecteur retards(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j)
        retards[static_cast<std::size_t>(j)] = page.PeriodeFFT / M * j;
    TVecteur& resultat = *q.valeur;
    CalculFFTinverse(n, M, 0, page.PeriodeFFT, retards, resultat, Qr, Qi, c_correlation);
    const int lignes = std::min(n, static_cast<int>(resultat.size()));
    // Lag k of the transform is 2/n Σ x̃ᵢ ỹᵢ₊ₖ over i = 0..n−1−k; with x = x̃ + mx and y = ỹ + my,
    // Σ xᵢ yᵢ₊ₖ adds my Σ x̃ᵢ (i < n − k), mx Σ ỹⱼ (j ≥ k) and (n − k) mx my.
    {
        TVecteur debutX(static_cast<std::size_t>(n) + 1, 0.0), debutY(static_cast<std::size_t>(n) + 1, 0.0);
        for (int i = 0; i < n; ++i) {
            const auto r = static_cast<std::size_t>(i);
            debutX[r + 1] = debutX[r] + xc[r];
            debutY[r + 1] = debutY[r] + yc[r];
        }
        const auto fin = static_cast<std::size_t>(n);
        for (int k = 0; k < lignes; ++k) {
            const auto r = static_cast<std::size_t>(k);
            const double moyennes =
                my * debutX[fin - r] + mx * (debutY[fin] - debutY[r]) + double(n - k) * mx * my;
            resultat[r] += 2.0 / n * moyennes;
        }
    }
    double facteur;
    if (x == y) {
        facteur = 1 / resultat[0];
    } else {
        const TVecteur& vx = page.ValeurVar[x];
        const TVecteur& vy = page.ValeurVar[y];
        double sx = 0, sy = 0;
        for (int i = 0; i < lignes; ++i) {
            sx += vx[static_cast<std::size_t>(i)] * vx[static_cast<std::size_t>(i)];
            sy += vy[static_cast<std::size_t>(i)] * vy[static_cast<std::size_t>(i)];
        }
        facteur = n / (2 * std::sqrt(sx * sy));
    }
    for (int i = 0; i < lignes; ++i)
        resultat[static_cast<std::size_t>(i)] *= facteur;
}

} // namespace

bool GenereLisseP(Tpage& page, TcodeGrandeur index)
{
    if (!EstVariable(index))
        return false;
    TVecteur& lisse = page.ValeurLisse[index];
    if (lisse.empty()) {
        try {
            DimensionneVecteur(lisse, static_cast<std::size_t>(page.NmesMax) + 1, NaN);
        } catch (const std::bad_alloc&) {
            lisse = TVecteur();
        }
    }
    return !lisse.empty();
}

namespace {

// The smoothed copy of a Variable that has none, made from the model's values and NaN past them,
// as GenereLisseP then a copy would leave it: written once, where filling it with NaN first wrote
// a long recording's column twice.
void CreeLisseDesValeurs(Tpage& page, TcodeGrandeur index, const TVecteur& valeurs)
{
    if (!EstVariable(index))
        return;
    const auto taille = static_cast<std::size_t>(page.NmesMax) + 1;
    const std::size_t copiees = std::min(valeurs.size(), taille);
    try {
        TVecteur lisse;
        ReserveVecteur(lisse, taille);
        lisse.assign(valeurs.begin(), valeurs.begin() + static_cast<std::ptrdiff_t>(copiees));
        lisse.resize(taille, NaN);
        page.ValeurLisse[index].swap(lisse);
    } catch (const std::bad_alloc&) {
    }
}

} // namespace

void RemplitVarLisse(Tpage& page)
{
    AffecteConstParam(page, false);
    TsetGrandeur S;
    const int nbreModeles = std::min(NbreModeles, NbreMaxModeles);
    for (int i = 1; i <= nbreModeles; ++i) {
        const Tmodele* m = tabModeles[i].get();
        if (m == nullptr)
            continue;
        if (m->indexY < NbreGrandeurs)
            S.set(m->indexY);
        if (m->indexX < NbreGrandeurs)
            page.LibereLisseP(m->indexX);
    }
    const int n = page.nmes();
    for (int i = 1; i <= nbreModeles; ++i) {
        const Tmodele* m = tabModeles[i].get();
        if (m == nullptr || !EstVariable(m->indexY))
            continue;
        const TcodeGrandeur y = m->indexY;
        const TVecteur& theorique = page.ValeurTheorique[i];
        bool dejaVu = false;
        for (int j = 1; j < i; ++j)
            dejaVu = dejaVu || (tabModeles[j] && tabModeles[j]->indexY == y);
        if (dejaVu) {
            // Two models of the same quantity share its smoothed column: each draws from where
            // the previous one stops, or from where the two curves meet.
            int s = page.Debut[i];
            if (EstVariable(m->indexX)) {
                const TVecteur& x = page.ValeurVar[m->indexX];
                const double xInter = page.X_inter[i];
                while (s > 1 && s > page.Fin[i - 1] && s < static_cast<int>(x.size()) &&
                       x[static_cast<std::size_t>(s)] > xInter)
                    --s;
            }
            for (int j = 1; j < i; ++j)
                s = std::max(s, page.Fin[j]);
            TVecteur& colonne = page.colonneLisse(y);
            const int fin =
                std::min({n, static_cast<int>(colonne.size()), static_cast<int>(theorique.size())});
            for (int r = std::max(s, 0); r < fin; ++r)
                colonne[static_cast<std::size_t>(r)] = theorique[static_cast<std::size_t>(r)];
        } else if (page.ValeurLisse[y].empty()) {
            CreeLisseDesValeurs(page, y, theorique);
        } else {
            TVecteur& colonne = page.ValeurLisse[y];
            std::copy_n(theorique.begin(), std::min(theorique.size(), colonne.size()), colonne.begin());
        }
    }
    if (nbreModeles >= 1 && tabModeles[1] && tabModeles[1]->genreC == g_diff2)
        for (int i = 1; i <= nbreModeles; ++i)
            if (tabModeles[i] && tabModeles[i]->indexYp < NbreGrandeurs)
                S.set(tabModeles[i]->indexYp);
    // The Variables computed from the models' values are computed when a graph draws them: on a
    // long recording they cost the fit more than the fit itself, and most fits show none.
    TsetGrandeur dues;
    for (int j = 0; j < NbreVariab; ++j) {
        const TcodeGrandeur k = indexVariab[static_cast<std::size_t>(j)];
        const Tgrandeur* g = tabGrandeurs[k];
        if (S.test(k))
            continue;
        const TgenreCalcul genre = g->fonct->genreC;
        if (genre != g_experimentale && genre != g_texte && (g->fonct->depend & S).any()) {
            dues.set(k);
            S.set(k);
        } else {
            page.LibereLisseP(k);
        }
    }
    page.LissesDues = dues;
    // The quantities are left bound as computing the first of them leaves them.
    if (dues.any())
        page.AffecteVariableP(true);
}

void CalculeLissesDues(Tpage& page)
{
    if (page.LissesDues.none())
        return;
    // Taken first: the events let run meanwhile find nothing left to compute.
    const TsetGrandeur dues = std::exchange(page.LissesDues, TsetGrandeur());
    // In the order and from the values the fit left them, as it computed them itself.
    AffecteConstParam(page, false);
    for (int j = 0; j < NbreVariab; ++j) {
        const TcodeGrandeur k = indexVariab[static_cast<std::size_t>(j)];
        if (!dues.test(k))
            continue;
        PermetEvenements();
        calcColonneP(page, k, true);
    }
}

void AffecteNbreFFT(Tpage& page)
{
    const int n = page.nmes();
    page.debutFFT = 0;
    page.finFFT = n - 1;
    page.NbreFFT = PuissanceDeuxInf(n);
    if (n < 2 || !EstVariable(0))
        return;
    const TVecteur& t = page.ValeurVar[0];
    if (static_cast<int>(t.size()) < n)
        return;
    page.PeriodeFFT = (t[static_cast<std::size_t>(n - 1)] - t[0]) / (n - 1) * n;
    TVecteur& f = Frequences();
    const int fin = std::min(page.NbreFFT, static_cast<int>(f.size()));
    for (int i = 0; i < fin; ++i)
        f[static_cast<std::size_t>(i)] = i / page.PeriodeFFT;
}

std::recursive_mutex& VerrouFourier()
{
    static std::recursive_mutex verrou;
    return verrou;
}

std::pair<int, int> BornesFFTSurLignes(int debut, int fin, int n)
{
    fin = std::min(fin, n - 1);
    if (fin - debut < 8)
        return {0, n - 1};
    return {debut, fin};
}

bool PrepareSpectreFourierP(Tpage& page, TcodeGrandeur index)
{
    if (!EstVariable(index))
        return false;
    AffecteVariableTri();
    const int n = page.nmes();
    std::tie(page.debutFFT, page.finFFT) = BornesFFTSurLignes(page.debutFFT, page.finFFT, n);
    if (tabGrandeurs[index]->fonct->genreC != g_definitionFiltre)
        return true;
    const TVecteur& t = ColonneTri(page);
    if (n < 2 || static_cast<int>(t.size()) < n)
        return false;
    // The frequencies of the spectrum a filter will multiply by this definition, bin for bin.
    if (n >= 3) {
        page.PeriodeFFT = PeriodeSpectreFFT(0, n - 1, t, c_spectre, ReglagesFFT(), page.NbreFFT);
    } else {
        page.PeriodeFFT = (t[1] - t[0]) * 2;
        page.NbreFFT = 2;
    }
    TVecteur& f = Frequences();
    const int fin = std::min(page.NbreFFT / 2, static_cast<int>(f.size()) - 1);
    for (int i = 0; i <= fin; ++i)
        f[static_cast<std::size_t>(i)] = i / page.PeriodeFFT;
    return false;
}

void GenereSpectreFourierP(Tpage& page, TcodeGrandeur index)
{
    if (!EstVariable(index))
        return;
    try {
        AffecteVariableTri();
        page.NewFourierP(index);
        PermetEvenements();
        if (!PrepareSpectreFourierP(page, index))
            return;
        const std::lock_guard verrou(VerrouFourier());
        SpectreLignes(page, index, page.debutFFT, page.finFFT, c_spectre);
    } catch (const std::bad_alloc&) {
    }
}

void CalculFourierP(Tpage& page, TcodeGrandeur index, TcalculFFT calculFFT)
{
    if (!EstVariable(index))
        return;
    try {
        AffecteVariableTri();
        page.NewFourierP(index);
        const std::lock_guard verrou(VerrouFourier());
        SpectreLignes(page, index, 0, page.nmes() - 1, calculFFT);
    } catch (const std::bad_alloc&) {
    }
}

void CalculColonneFourier(Tpage& page, TcodeGrandeur index)
{
    if (!EstVariable(index))
        return;
    Tgrandeur& q = *tabGrandeurs[index];
    Telement* N = q.fonct->calcul.get();
    const TgenreCalcul genre = q.fonct->genreC;
    if (genre == g_retardCorr) {
        RetardCorrelation(page, q);
        return;
    }
    if (N == nullptr || N->TypeElement != FonctionGlb || q.valeur == nullptr)
        return;
    const std::lock_guard verrou(VerrouFourier());
    const std::optional<TentreesLues> lues = std::exchange(entreesLues, std::nullopt);
    FenetreNaturelle fenetre;
    switch (genre) {
    case g_filtrage: {
        std::uint64_t entrees = 0;
        const bool suivi = N->varx != nullptr && EntreesFiltreLues(lues, page, q, N->varx->indexG, entrees);
        PermetEvenements();
        const bool calcule = CalculFiltrage(page, q, N);
        PermetEvenements();
        if (calcule && suivi)
            NoteFiltre(page, q, N->varx->indexG, entrees);
        else
            OublieFiltre(page, q.indexG);
        break;
    }
    case g_definitionFiltre:
        CalculDefinitionFiltre(page, q, N);
        break;
    case g_enveloppe:
        CalculEnveloppe(page, q, N);
        break;
    case g_harmonique:
        CalculHarmoniques(page, q, N);
        break;
    case g_correlation:
        CalculCorrelation(page, q, N);
        break;
    default:
        break;
    }
}

bool ReprendColonneFourier(Tpage& page, TcodeGrandeur index, bool lisse)
{
    if (!EstVariable(index))
        return false;
    Tgrandeur& q = *tabGrandeurs[index];
    const Telement* N = q.fonct->calcul.get();
    if (q.fonct->genreC != g_filtrage || N == nullptr || N->TypeElement != FonctionGlb ||
        N->varx == nullptr || q.valeur == nullptr)
        return false;
    const TcodeGrandeur x = N->varx->indexG;
    const std::lock_guard verrou(VerrouFourier());
    entreesLues.reset();
    const TfiltreCalcule* f = FiltreCalcule(page, index);
    if (f == nullptr)
        return false;
    AffecteVariableTri();
    std::uint64_t entrees = 0;
    if (!EntreesFiltre(page, q, x, entrees))
        return false;
    if (entrees != f->entrees) {
        // Nothing of the page changes before the computation reads them again, when the page's
        // own values are computed; smoothed ones are made first.
        if (!lisse)
            entreesLues = TentreesLues{&page, index, x, entrees};
        return false;
    }
    if (ColonneFiltre(page, page.ValeurVar[index]) != f->colonne)
        return false;
    if (page.TempsFourier.empty()) {
        // The times of the transformed samples went with a sort of the rows: the spectrum of
        // the signal, the computation's first step, makes them again. Its other results are
        // then the ones checked below.
        FenetreNaturelle fenetre;
        PlageComplete plage(page);
        GenereSpectreFourierP(page, x);
    }
    if (AnnexesFiltre(page, index, x) != f->annexes)
        return false;
    if (lisse) {
        if (!GenereLisseP(page, index))
            return false;
        const auto n = static_cast<std::size_t>(page.nmes());
        std::copy_n(page.ValeurVar[index].begin(), n, page.ValeurLisse[index].begin());
    }
    page.AffecteVariableP(lisse);
    page.NewFourierP(x);
    page.iRaie1[x] = 1;
    page.NbreFFT = f->NbreFFT;
    page.PeriodeFFT = f->PeriodeFFT;
    FixeEtatFFT(f->etat);
    tabGrandeurs[cFrequence]->valeurCourante = f->frequence;
    tabGrandeurs[cIndiceLigne]->valeurCourante = f->ligne;
    return true;
}

void RecalculFourierP(Tpage& page)
{
    AffecteConstParam(page, false);
    page.AffecteVariableP(false);
    if (page.finFFT == -1)
        AffecteNbreFFT(page);
    TsetGrandeur calcules;
    for (int i = 0; i < NbreGrandeurs; ++i) {
        const Tgrandeur* g = tabGrandeurs[i];
        const TgenreCalcul genre = g->fonct->genreC;
        const bool fourier =
            g->genreG == Variable &&
            (genre == g_filtrage || genre == g_definitionFiltre || genre == g_retardCorr ||
             genre == g_enveloppe || genre == g_harmonique || genre == g_correlation || genre == g_decalage);
        if (fourier || (g->fonct->depend & calcules).any()) {
            calcColonneP(page, static_cast<TcodeGrandeur>(i), false);
            calcules.set(static_cast<std::size_t>(i));
        }
    }
    page.ModifiedP = false;
}
