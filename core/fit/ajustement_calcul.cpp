// The evaluations of a fit: the rows each model may use, the model values with their derivative
// columns, the sums of squared residuals and the normal equations, and the values outside the
// fit interval.
#include "fit/ajustement.h"

#include "fit/ajustement_differentiel.h"
#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_eval_bloc.h"
#include "model/compile_fourier.h"
#include "model/compile_grandeur.h"
#include "model/compile_modele.h"
#include "model/compile_recalcul.h"
#include "reglages/options_reglages.h"
#include "util/erreurs.h"
#include "util/maths_vecteur.h"
#include "util/nan.h"
#include "util/tavutil_messages.h"
#include "util/travail_long.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

const QString messagePoints = QStringLiteral("Fit not possible: fewer values than parameters");
const QString messageCalcul = QStringLiteral("Calculation error");

double Lit(const TVecteur& v, int j)
{
    return j >= 0 && static_cast<std::size_t>(j) < v.size() ? v[static_cast<std::size_t>(j)] : NaN;
}

// The quantity of model m whose missing uncertainty forbids the weighting by uncertainties.
QString SansIncertitude(const Tmodele& m)
{
    const Tgrandeur* y = m.indexY < NbreMaxGrandeurs ? tabGrandeurs[m.indexY] : nullptr;
    if (y != nullptr && !IncertDefinie(*y))
        return y->nom;
    for (int i = 0; i < NbreGrandeurs; ++i) {
        const Tgrandeur* g = tabGrandeurs[i];
        if (g != nullptr && m.depend.test(static_cast<std::size_t>(i)) && !IncertDefinie(*g))
            return g->nom;
    }
    return QString();
}

// f(a) for a = 0..n-1; with N > 0 (and n == N) each a is a constant where f is inlined, so that
// the sums a fit keeps in small arrays stay in registers from row to row.
template <int N, typename F> [[gnu::always_inline]] inline void PourChaque(int n, F&& f)
{
    if constexpr (N > 0) {
        [&]<std::size_t... I>(std::index_sequence<I...>) __attribute__((always_inline)) {
            (f(std::integral_constant<std::size_t, I>{}), ...);
        }(std::make_index_sequence<static_cast<std::size_t>(N)>{});
    } else {
        for (int a = 0; a < n; ++a)
            f(static_cast<std::size_t>(a));
    }
}

// Whether the n values are all finite: a value times zero is zero unless it is infinite or not a
// number, and four sums of them keep the additions from waiting on each other.
bool ToutesFinies(const double* v, int n)
{
    double z0 = 0, z1 = 0, z2 = 0, z3 = 0;
    int l = 0;
    for (; l + 4 <= n; l += 4) {
        z0 += v[l] * 0.0;
        z1 += v[l + 1] * 0.0;
        z2 += v[l + 2] * 0.0;
        z3 += v[l + 3] * 0.0;
    }
    for (; l < n; ++l)
        z0 += v[l] * 0.0;
    return (z0 + z1) + (z2 + z3) == 0;
}

double CoeffSIGrandeur(TcodeGrandeur index)
{
    const Tgrandeur* g = tabGrandeurs[index];
    return uniteSIActive && g ? g->coeffSI : 1.0;
}

} // namespace

Tajustement::TlignesUtilisables Tajustement::LignesUtilisables(const Tmodele& m) const
{
    TlignesUtilisables u;
    u.page = &page;
    u.nmes = page.nmes();
    // A page of data knows which rows are active only while it is short: past that every row is.
    u.activite = page.Numero == 0 || page.nmes() < NbreLignesActivite;
    if (m.indexX < NbreMaxGrandeurs && m.indexY < NbreMaxGrandeurs) {
        u.x = page.ValeurVar[m.indexX].data();
        u.nx = page.ValeurVar[m.indexX].size();
        u.y = page.ValeurVar[m.indexY].data();
        u.ny = page.ValeurVar[m.indexY].size();
    } else {
        u.nmes = 0;
    }
    return u;
}

// What the sums of one model read, found once, and the sums themselves over the active parameters
// in their order, each taking the same terms in the same order whether the rows come all at once
// or block by block.
struct Tajustement::TsommesModele {
    const Tmodele* m = nullptr;
    const double* valeurs = nullptr;
    const TVecteur* y = nullptr;
    const TcolonneDifferee* uy = nullptr;
    const TcolonneDifferee* ux = nullptr;
    const TVecteur* deriveeX = nullptr;
    double coeffY = 1;
    double siY = 1;
    double siX = 1;
    double poids = 1;
    bool sansIncertY = true;
    bool parModele = false;
    bool derivees = false;
    TlignesUtilisables utilisables;
    std::array<double, NbreMaxParam> sommeB{};
    std::array<std::array<double, NbreMaxParam>, NbreMaxParam> sommeA{}, sommeAm{};
    double s = 0;
    double chi2 = 0;
};

bool Tajustement::VerifPointsActifs()
{
    const bool avecChi2Demande = avecChi2;
    page.chi2Actif = avecChi2;
    QString sansIncertitude;
    for (int k = premier; k <= dernier; ++k) {
        Tmodele& m = *tabModeles[k];
        if (page.Fin[k] < 0 || page.Debut[k] < 0) {
            AfficheErreur(messagePoints, 0);
            return false;
        }
        if (page.Fin[k] < page.Debut[k])
            std::swap(page.Debut[k], page.Fin[k]);
        // The values counted are the rows the model may use: an empty row of the interval counts
        // no more than a row outside it.
        int N = page.Fin[k] - page.Debut[k] + 1;
        double sommeY2 = 0;
        const TVecteur& y = page.ValeurVar[m.indexY < NbreMaxGrandeurs ? m.indexY : 0];
        const TlignesUtilisables utilisables = LignesUtilisables(m);
        constexpr int B = TevaluationBloc::tailleBloc;
        std::array<bool, B> utilisable{};
        for (int b = page.Debut[k]; b <= page.Fin[k]; b += B) {
            const int nombre = std::min(B, page.Fin[k] - b + 1);
            const double* yb = y.data() + b;
            if (utilisables.Bloc(b, nombre, utilisable.data())) {
                for (int l = 0; l < nombre; ++l)
                    sommeY2 += yb[l] * yb[l];
                continue;
            }
            for (int l = 0; l < nombre; ++l) {
                if (utilisable[static_cast<std::size_t>(l)])
                    sommeY2 += yb[l] * yb[l];
                else
                    --N;
            }
        }
        N -= m.NbreParamModele;
        if (N < 0) {
            AfficheErreur(messagePoints, 0);
            return false;
        }
        // As many values as parameters pass through every point: the scatter of the residuals
        // then says nothing about the uncertainties, which stay unknown.
        sansLiberte[static_cast<std::size_t>(k)] = N == 0;
        m.NbrePointsModele = std::max(N, 1);
        const Tgrandeur* gy = tabGrandeurs[m.indexY];
        m.CoeffSI = uniteSIActive && gy && gy->fonct->genreC == g_experimentale ? gy->coeffSI : 1.0;
        m.SommeCarreY = sommeY2 * m.CoeffSI * m.CoeffSI;
        if (seul == 0)
            m.sigmaY = NaN;
        if (page.chi2Actif && !chi2Permis(m)) {
            page.chi2Actif = false;
            sansIncertitude = SansIncertitude(m);
        }
    }
    if (!page.chi2Actif && avecChi2Demande) {
        // The weights need an uncertainty for every quantity of the models: the option is
        // switched off for the whole program, and the results say why.
        avecChi2 = false;
        fen.DecocheChi2();
        fen.raisonSansChi2 = QString::fromUtf8("χ² not used: no uncertainty on ") +
                             (sansIncertitude.isEmpty() ? QStringLiteral("the data") : sansIncertitude);
    } else if (avecChi2Demande) {
        fen.raisonSansChi2.clear();
    }
    for (int k = premier; k <= dernier; ++k) {
        poids[k] = 1;
        if (!page.chi2Actif && seul == 0) {
            const double p = tabModeles[premier]->SommeCarreY / tabModeles[k]->SommeCarreY;
            // A model whose ordinates are all zero keeps the plain weight.
            if (std::isfinite(p) && p > 0)
                poids[k] = p;
        }
    }
    for (int a = 0; a < nbreActifs; ++a)
        page.incertParam[actifs[static_cast<std::size_t>(a)]] = NaN;
    const Tmodele& reference = *tabModeles[premier];
    return reference.SommeCarreY > 1e-22 * page.nmes();
}

void Tajustement::PrepareColonnes(bool derivees)
{
    const int taille = page.NmesMax + 1;
    for (int k = premier; k <= dernier; ++k) {
        AgranditVecteur(page.ValeurTheorique[k], taille, NaN);
        // The slope along x weighs a row only through an uncertainty of x, under the chi-square:
        // a fit without it keeps no column of zeros for it.
        if (page.chi2Actif && tabModeles[k]->fchi2)
            AgranditVecteur(fen.ValeurDeriveeX[k], taille, 0);
        else
            TVecteur().swap(fen.ValeurDeriveeX[k]);
        if (!derivees || enFlux)
            continue;
        const bool differentiel = tabModeles[k]->genreC == g_diff1 || tabModeles[k]->genreC == g_diff2;
        for (int i = 1; i <= np; ++i) {
            TVecteur& colonne = D[k][i];
            // Allocated once for the run; the integrators expect zeros.
            if (colonne.size() < static_cast<std::size_t>(taille)) {
                colonne.clear();
                DimensionneVecteur(colonne, static_cast<std::size_t>(taille), 0.0);
            } else if (differentiel) {
                std::fill(colonne.begin(), colonne.end(), 0.0);
            }
        }
    }
}

void Tajustement::CalculModele(bool derivees)
{
    // Fitting one model, every evaluation gives its derivative columns.
    if (seul != 0)
        derivees = true;
    AffecteConstParam(page, true);
    page.AffecteVariableP(false);
    fen.erreurCalcul = false;
    fen.erreurParam = false;
    for (int k = premier; k <= dernier; ++k) {
        S[k] = 0;
        page.Chi2[k] = 0;
        tabModeles[k]->ErreurModele = false;
        tabModeles[k]->PosErreurModele = -1;
    }
    for (int i = 1; i <= NbreMaxParam; ++i) {
        B[i] = 0;
        A[i].fill(0);
    }
    for (Matrice& M : Am)
        for (Vecteur& ligne : M)
            ligne.fill(0);
    PrepareColonnes(derivees);
    if (enFlux) {
        fluxB = B;
        fluxA = A;
        fluxAm = Am;
    }
    PermetEvenements();
    bool lignesSeules = derivees && !deriveesFixes;
    // Summed by blocks, the derivatives of a linear model are computed again for B, but its normal
    // matrices stand as the first evaluation summed them while the same rows are used.
    matricesOmises = enFlux && derivees && deriveesFixes && normalesFixes && !page.chi2Actif;
    try {
        if (fen.IsModeleSysteme && seul == 0) {
            switch (tabModeles[premier]->genreC) {
            case g_diff1:
            case g_diff2:
                lignesSeules = false;
                CalculEquaDiff(premier, dernier, derivees);
                break;
            default:
                CalculFonctions(premier, dernier, derivees, lignesSeules);
                break;
            }
        } else {
            for (int k = premier; k <= dernier; ++k) {
                const TgenreCalcul genre = tabModeles[k]->genreC;
                if (genre == g_diff1 || genre == g_diff2) {
                    lignesSeules = false;
                    CalculEquaDiff(k, k, derivees);
                } else {
                    CalculFonctions(k, k, derivees, lignesSeules);
                }
            }
        }
    } catch (const EErreur& e) {
        texteErreurCalcul = e.message();
        fen.erreurCalcul = true;
    } catch (const std::exception& e) {
        texteErreurCalcul = QString::fromUtf8(e.what());
        fen.erreurCalcul = true;
    }
    // Derivative columns that read nothing but the rows, written at every usable row of every
    // model, hold for the rest of the run.
    for (int k = premier; k <= dernier && lignesSeules; ++k)
        lignesSeules = !tabModeles[k]->ErreurModele;
    if (lignesSeules && !fen.erreurCalcul)
        deriveesFixes = true;
    if (matricesOmises && !fen.erreurCalcul) {
        // A row that failed here leaves the matrices of other rows: they are summed again.
        bool memesLignes = true;
        for (int k = premier; k <= dernier; ++k)
            memesLignes = memesLignes && tabModeles[k]->PosErreurModele < 0;
        if (!memesLignes) {
            normalesFixes = false;
            CalculModele(derivees);
            return;
        }
    }
    if (!fen.erreurCalcul)
        AccumuleEcarts(derivees);
    normalesAJour = derivees && !fen.erreurCalcul && !fen.erreurParam;

    for (int k = premier; k <= dernier; ++k) {
        Tmodele& m = *tabModeles[k];
        const double N = m.NbrePointsModele;
        page.PrecisionModele[k] = std::sqrt(S[k] / m.SommeCarreY);
        if (page.chi2Actif)
            m.chi2Relatif = page.Chi2[k] / N;
        else
            m.sigmaY = sansLiberte[static_cast<std::size_t>(k)] ? NaN : std::sqrt(S[k] / N);
    }
}

double Tajustement::Objectif() const
{
    // The sum the normal equations minimise: each residual with the weight it has in them.
    double f = 0;
    for (int k = premier; k <= dernier; ++k)
        f += page.chi2Actif ? page.Chi2[k] : poids[k] * S[k];
    return f;
}

void Tajustement::CalculFonctions(int debutModele, int finModele, bool derivees, bool& lignesSeules)
{
    // The derivative columns computed earlier in the run stand when no parameter changes them;
    // summed block by block, they are computed again with the blocks.
    if (deriveesFixes && !enFlux)
        derivees = false;
    for (int k = debutModele; k <= finModele; ++k) {
        Tmodele& m = *tabModeles[k];
        TVecteur& valeurs = page.ValeurTheorique[k];
        TVecteur& deriveeX = fen.ValeurDeriveeX[k];
        const bool avecX = page.chi2Actif && m.fchi2 &&
                           (seul == 0 || (m.indexX < NbreMaxGrandeurs && !page.IncertVar[m.indexX].empty()));
        if (avecX)
            AgranditVecteur(deriveeX, page.NmesMax + 1, 0);
        Telement* calcul = m.calcul.get();
        const TlignesUtilisables utilisables = LignesUtilisables(m);
        const auto ligne = [&](int j) {
            if (!utilisables(j))
                return;
            const auto r = static_cast<std::size_t>(j);
            AffecteLigne(j);
            try {
                // Floating-point faults are masked: a value that is not finite is the failure.
                const double v = EvalueElement(calcul);
                if (!std::isfinite(v))
                    throw EMathError(messageCalcul);
                valeurs[r] = v;
                if (derivees) {
                    for (int i = 1; i <= np; ++i) {
                        const double g = EvalueElement(fen.derf[k][i]);
                        if (!std::isfinite(g))
                            throw EMathError(messageCalcul);
                        Derivee(k, i, r) = g;
                    }
                }
                if (avecX) {
                    double dx = EvalueElement(m.fchi2);
                    if (std::isnan(dx))
                        dx = 0;
                    deriveeX[r] = dx;
                } else if (!deriveeX.empty()) {
                    deriveeX[r] = 0;
                }
            } catch (const EErreur& e) {
                if (m.ErreurModele)
                    throw EMathError(e.message());
                m.ErreurModele = true;
                m.PosErreurModele = j;
                texteErreurCalcul = e.message();
            }
        };
        if (!avecX && CalculFonctionsParBlocs(k, derivees, ligne, lignesSeules))
            continue;
        lignesSeules = false;
        for (int j = page.Debut[k]; j <= page.Fin[k]; ++j) {
            if (((j - page.Debut[k]) & 0xffff) == 0xffff)
                PermetEvenements();
            ligne(j);
        }
    }
}

// The model and its derivatives by blocks of rows, with the very values the walk of the trees
// gives row by row (the evaluation by blocks keeps every bit). A block where a usable row fails
// or is not finite is walked again row by row, so that the failures are met, told and counted as
// the walk alone would. False, with nothing done, when a tree must be walked.
bool Tajustement::CalculFonctionsParBlocs(int k, bool derivees, const std::function<void(int)>& ligne,
                                          bool& lignesSeules)
{
    Tmodele& m = *tabModeles[k];
    std::vector<std::unique_ptr<TevaluationBloc>> programmes;
    std::vector<TVecteur*> sorties;
    programmes.push_back(std::make_unique<TevaluationBloc>(m.calcul.get()));
    sorties.push_back(&page.ValeurTheorique[k]);
    if (derivees)
        for (int i = 1; i <= np; ++i) {
            programmes.push_back(std::make_unique<TevaluationBloc>(fen.derf[k][i].get()));
            sorties.push_back(enFlux ? nullptr : &D[k][i]);
        }
    for (const auto& p : programmes)
        if (!p->Possible() || p->LigneZeroParArbre())
            return false;
    const int debut = page.Debut[k];
    const int fin = page.Fin[k];
    // Summed as they come, the model's sums follow those of the models before it.
    std::optional<TsommesModele> sommes;
    if (enFlux)
        sommes.emplace(DebutSommes(k, derivees, fluxB, fluxA, fluxAm[k]));
    const auto rendSommes = [&] {
        if (!sommes)
            return;
        for (int a = 0; a < nbreActifs && derivees; ++a) {
            const auto ua = static_cast<std::size_t>(a);
            const int i = actifs[ua];
            fluxB[i] = sommes->sommeB[ua];
            for (int b = 0; b <= a; ++b) {
                const auto ub = static_cast<std::size_t>(b);
                const int l = actifs[ub];
                fluxA[i][l] = sommes->sommeA[ua][ub];
                fluxAm[k][i][l] = sommes->sommeAm[ua][ub];
            }
        }
        fluxS[k] = sommes->s;
        fluxChi2[k] = sommes->chi2;
    };
    if (fin < debut) {
        rendSommes();
        return true;
    }
    for (const auto& p : programmes)
        p->Lie();
    for (std::size_t p = 1; p < programmes.size(); ++p)
        lignesSeules = lignesSeules && programmes[p]->LitLignesSeules();
    TVecteur& deriveeX = fen.ValeurDeriveeX[k];
    const TlignesUtilisables utilisables = LignesUtilisables(m);
    constexpr int B = TevaluationBloc::tailleBloc;
    std::array<bool, B> utilisable{};
    int derniere = -1;
    // The normal matrices that stand for the run need not be summed again.
    const auto AjouteSommes = [&](int b, int nombre, const std::array<const double*, NbreMaxParam>& g,
                                  bool lignesSures) {
        const auto decalage = static_cast<std::size_t>(b);
        if (matricesOmises)
            AjouteLignes<false>(*sommes, b, b + nombre - 1, g, decalage, lignesSures);
        else
            AjouteLignes<true>(*sommes, b, b + nombre - 1, g, decalage, lignesSures);
    };
    for (int b = debut; b <= fin; b += B) {
        const int nombre = std::min(B, fin - b + 1);
        if (((b - debut) & 0xffff) + nombre > 0xffff)
            PermetEvenements();
        bool sain = true;
        const bool toutes = utilisables.Bloc(b, nombre, utilisable.data());
        std::array<const double*, 1 + NbreMaxParam + 1> valeurs{};
        for (std::size_t p = 0; p < programmes.size() && sain; ++p) {
            valeurs[p] = programmes[p]->Evalue(b, nombre);
            // Every row looked at, without a branch per row: the block is sound or not all the same.
            const double* v = valeurs[p];
            if (toutes) {
                sain = ToutesFinies(v, nombre);
                continue;
            }
            int fini = 1;
            for (int l = 0; l < nombre; ++l)
                fini &= static_cast<int>(!utilisable[static_cast<std::size_t>(l)]) |
                        static_cast<int>(std::fabs(v[l]) <= std::numeric_limits<double>::max());
            sain = fini != 0;
        }
        std::array<const double*, NbreMaxParam> g{};
        if (!sain) {
            debutBlocD = b;
            for (int l = 0; l < nombre; ++l)
                ligne(b + l);
            if (sommes) {
                for (int a = 0; a < nbreActifs && derivees; ++a)
                    g[static_cast<std::size_t>(a)] =
                        blocD[static_cast<std::size_t>(actifs[static_cast<std::size_t>(a)])].data();
                AjouteSommes(b, nombre, g, false);
            }
            continue;
        }
        if (toutes) {
            // The whole block is stored as it stands.
            const auto r = static_cast<std::size_t>(b);
            std::copy_n(valeurs[0], nombre, sorties[0]->begin() + static_cast<std::ptrdiff_t>(r));
            for (std::size_t p = 1; p < programmes.size() && !enFlux; ++p)
                std::copy_n(valeurs[p], nombre, sorties[p]->begin() + static_cast<std::ptrdiff_t>(r));
            if (!deriveeX.empty())
                std::fill_n(deriveeX.begin() + static_cast<std::ptrdiff_t>(r), nombre, 0.0);
            derniere = b + nombre - 1;
        }
        for (int l = 0; l < nombre && !toutes; ++l) {
            if (!utilisable[static_cast<std::size_t>(l)])
                continue;
            const auto r = static_cast<std::size_t>(b + l);
            (*sorties[0])[r] = valeurs[0][l];
            for (std::size_t p = 1; p < programmes.size() && !enFlux; ++p)
                (*sorties[p])[r] = valeurs[p][l];
            if (!deriveeX.empty())
                deriveeX[r] = 0;
            derniere = b + l;
        }
        if (sommes) {
            for (int a = 0; a < nbreActifs && derivees; ++a)
                g[static_cast<std::size_t>(a)] =
                    valeurs[static_cast<std::size_t>(actifs[static_cast<std::size_t>(a)])];
            AjouteSommes(b, nombre, g, toutes);
        }
    }
    rendSommes();
    // The quantities are left loaded with the last usable row, as the walk leaves them.
    if (derniere >= 0)
        AffecteLigne(derniere);
    return true;
}

void Tajustement::CalculEquaDiff(int debutModele, int finModele, bool derivees)
{
    const bool secondOrdre = tabModeles[debutModele]->genreC == g_diff2;
    for (int k = debutModele + 1; k <= finModele; ++k) {
        page.Debut[k] = page.Debut[debutModele];
        page.Fin[k] = page.Fin[debutModele];
    }
    for (int k = debutModele; k <= finModele; ++k) {
        Tmodele& m = *tabModeles[k];
        if (secondOrdre && m.indexYp < NbreMaxGrandeurs)
            GenereLisseP(page, m.indexYp);
        std::fill(fen.ValeurDeriveeX[k].begin(), fen.ValeurDeriveeX[k].end(), 0.0);
    }
    IntegreModelesDifferentiels(secondOrdre, derivees ? &fen.derf : nullptr, derivees ? &D : nullptr,
                                debutModele, finModele);
}

Tajustement::TsommesModele Tajustement::DebutSommes(int k, bool derivees, const Vecteur& b_,
                                                    const Matrice& a_, const Matrice& am) const
{
    TsommesModele t;
    const Tmodele& m = *tabModeles[k];
    t.m = &m;
    t.valeurs = page.ValeurTheorique[k].data();
    t.y = &page.ValeurVar[m.indexY];
    t.uy = &page.IncertVar[m.indexY];
    t.ux = m.indexX < NbreMaxGrandeurs ? &page.IncertVar[m.indexX] : nullptr;
    if (t.ux && t.ux->empty())
        t.ux = nullptr;
    t.deriveeX = &fen.ValeurDeriveeX[k];
    t.coeffY = uniteSIActive ? m.CoeffSI : 1.0;
    t.siY = CoeffSIGrandeur(m.indexY);
    t.siX = CoeffSIGrandeur(m.indexX);
    t.poids = poids[k];
    t.sansIncertY = t.uy->empty();
    t.parModele = !page.chi2Actif && seul == 0;
    t.derivees = derivees;
    t.utilisables = LignesUtilisables(m);
    if (derivees) {
        for (int a = 0; a < nbreActifs; ++a) {
            const int i = actifs[static_cast<std::size_t>(a)];
            t.sommeB[static_cast<std::size_t>(a)] = b_[i];
            for (int b = 0; b <= a; ++b) {
                const int l = actifs[static_cast<std::size_t>(b)];
                t.sommeA[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = a_[i][l];
                t.sommeAm[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = am[i][l];
            }
        }
    }
    return t;
}

template <bool avecMatrices>
void Tajustement::AjouteLignes(TsommesModele& t, int debut, int fin,
                               const std::array<const double*, NbreMaxParam>& g, std::size_t decalage,
                               bool lignesSures) const
{
    // A count of parameters known when compiling lets the sums stay in registers from row to
    // row; each is still taken over the same rows in the same order.
    switch (t.derivees ? nbreActifs : 0) {
    case 1:
        AjouteLignesN<avecMatrices, 1>(t, debut, fin, g, decalage, lignesSures);
        break;
    case 2:
        AjouteLignesN<avecMatrices, 2>(t, debut, fin, g, decalage, lignesSures);
        break;
    case 3:
        AjouteLignesN<avecMatrices, 3>(t, debut, fin, g, decalage, lignesSures);
        break;
    case 4:
        AjouteLignesN<avecMatrices, 4>(t, debut, fin, g, decalage, lignesSures);
        break;
    default:
        AjouteLignesN<avecMatrices, 0>(t, debut, fin, g, decalage, lignesSures);
        break;
    }
}

template <bool avecMatrices, int nFixe>
void Tajustement::AjouteLignesN(TsommesModele& t, int debut, int fin,
                                const std::array<const double*, NbreMaxParam>& g, std::size_t decalage,
                                bool lignesSures) const
{
    const Tmodele& m = *t.m;
    const TVecteur& y = *t.y;
    const TcolonneDifferee& uy = *t.uy;
    const TcolonneDifferee* ux = t.ux;
    const TVecteur& deriveeX = *t.deriveeX;
    const double coeffY = t.coeffY;
    const bool sansIncertY = t.sansIncertY;
    const bool parModele = t.parModele;
    const bool derivees = t.derivees;
    const bool chi2Actif = page.chi2Actif;
    const TlignesUtilisables& utilisables = t.utilisables;
    const int n = nFixe > 0 ? nFixe : nbreActifs;
    constexpr std::size_t M = nFixe > 0 ? static_cast<std::size_t>(nFixe) : NbreMaxParam;
    double s = t.s;
    double chi2 = t.chi2;
    // In locals: the compiler need not store them at every row for fear of the derivatives.
    std::array<double, M> sommeB{};
    std::array<std::array<double, M>, M> sommeA{}, sommeAm{};
    std::array<const double*, M> gl{};
    PourChaque<nFixe>(n, [&](std::size_t ua) __attribute__((always_inline)) {
        sommeB[ua] = t.sommeB[ua];
        gl[ua] = g[ua];
        PourChaque<nFixe>(n, [&](std::size_t ub) __attribute__((always_inline)) {
            if (ub <= ua) {
                sommeA[ua][ub] = t.sommeA[ua][ub];
                sommeAm[ua][ub] = t.sommeAm[ua][ub];
            }
        });
    });
    for (int j = debut; j <= fin; ++j) {
        if (!lignesSures && (j == m.PosErreurModele || !utilisables(j)))
            continue;
        const auto r = static_cast<std::size_t>(j);
        const double yj = y[r] * coeffY;
        const double e = t.valeurs[r] - yj;
        s += e * e;
        double w = t.poids;
        if (chi2Actif) {
            if (sansIncertY) {
                w = 1e6 / (yj * yj);
                if (!std::isfinite(w))
                    w = 0;
            } else {
                double u = uy.Lit(j);
                u = std::isnan(u) ? 0 : u * t.siY;
                double v = ux ? ux->Lit(j) * Lit(deriveeX, j) : 0;
                v = std::isnan(v) ? 0 : v * t.siX;
                const double variance = u * u + v * v;
                // A row without any uncertainty would weigh infinitely: it is left out of the
                // weighted sums.
                if (!(variance > 0))
                    continue;
                w = 1 / variance;
            }
            chi2 += w * e * e;
        }
        if (derivees) {
            const std::size_t rg = r - decalage;
            PourChaque<nFixe>(n, [&](std::size_t ua) __attribute__((always_inline)) {
                const double gi = gl[ua][rg];
                sommeB[ua] += w * e * gi;
                if constexpr (avecMatrices)
                    PourChaque<nFixe>(n, [&](std::size_t ub) __attribute__((always_inline)) {
                        if (ub > ua)
                            return;
                        const double gil = gl[ub][rg] * gi;
                        sommeA[ua][ub] += w * gil;
                        if (parModele)
                            sommeAm[ua][ub] += gil;
                    });
            });
        }
    }
    t.s = s;
    t.chi2 = chi2;
    PourChaque<nFixe>(n, [&](std::size_t ua) __attribute__((always_inline)) {
        t.sommeB[ua] = sommeB[ua];
        PourChaque<nFixe>(n, [&](std::size_t ub) __attribute__((always_inline)) {
            if (ub <= ua) {
                t.sommeA[ua][ub] = sommeA[ua][ub];
                t.sommeAm[ua][ub] = sommeAm[ua][ub];
            }
        });
    });
}

double& Tajustement::Derivee(int k, int i, std::size_t r)
{
    static_assert(sizeof(blocD[0]) / sizeof(double) == TevaluationBloc::tailleBloc);
    return enFlux ? blocD[static_cast<std::size_t>(i)][r - static_cast<std::size_t>(debutBlocD)] : D[k][i][r];
}

bool Tajustement::DeriveesEnFlux() const
{
    // The weights of the chi-square read the rows' uncertainties and slopes: those fits keep the
    // columns.
    if (page.chi2Actif)
        return false;
    for (int k = premier; k <= dernier; ++k) {
        const Tmodele& m = *tabModeles[k];
        if (m.genreC == g_diff1 || m.genreC == g_diff2)
            return false;
        const auto parBlocs = [](Telement* arbre) {
            const TevaluationBloc programme(arbre);
            return programme.Possible() && !programme.LigneZeroParArbre();
        };
        if (!parBlocs(m.calcul.get()))
            return false;
        for (int i = 1; i <= np; ++i)
            if (!parBlocs(fen.derf[k][i].get()))
                return false;
    }
    return true;
}

void Tajustement::AccumuleEcarts(bool derivees)
{
    // The normal matrices sum products of the derivative columns with the weights over the rows
    // used: with columns and weights that no parameter changes, and the same rows, they come out
    // bit for bit as before, and only B and the residual sums are computed again.
    bool memesLignes = true;
    for (int k = premier; k <= dernier; ++k)
        memesLignes = memesLignes && tabModeles[k]->PosErreurModele < 0;
    const bool normalesConstantes = derivees && deriveesFixes && !page.chi2Actif && memesLignes;
    const bool reprendNormales = normalesConstantes && normalesFixes;
    if (enFlux) {
        // Summed with the blocks: every model was evaluated, its sums stand.
        for (int a = 0; a < nbreActifs && derivees; ++a) {
            const int i = actifs[static_cast<std::size_t>(a)];
            B[i] = fluxB[i];
            for (int b = 0; b <= a; ++b) {
                const int l = actifs[static_cast<std::size_t>(b)];
                A[i][l] = fluxA[i][l];
                for (int k = premier; k <= dernier; ++k)
                    Am[k][i][l] = fluxAm[k][i][l];
            }
        }
        for (int k = premier; k <= dernier; ++k) {
            S[k] = fluxS[k];
            page.Chi2[k] = fluxChi2[k];
        }
    }
    for (int k = premier; k <= dernier && !enFlux; ++k) {
        TsommesModele t = DebutSommes(k, derivees, B, A, Am[k]);
        std::array<const double*, NbreMaxParam> g{};
        for (int a = 0; a < nbreActifs && derivees; ++a)
            g[static_cast<std::size_t>(a)] = D[k][actifs[static_cast<std::size_t>(a)]].data();
        if (reprendNormales)
            AjouteLignes<false>(t, page.Debut[k], page.Fin[k], g, 0);
        else
            AjouteLignes<true>(t, page.Debut[k], page.Fin[k], g, 0);
        if (derivees) {
            for (int a = 0; a < nbreActifs; ++a) {
                const int i = actifs[static_cast<std::size_t>(a)];
                B[i] = t.sommeB[static_cast<std::size_t>(a)];
                if (reprendNormales)
                    continue;
                for (int b = 0; b <= a; ++b) {
                    const int l = actifs[static_cast<std::size_t>(b)];
                    A[i][l] = t.sommeA[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
                    Am[k][i][l] = t.sommeAm[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
                }
            }
        }
        S[k] = t.s;
        page.Chi2[k] = t.chi2;
    }
    if (reprendNormales) {
        A = Afixe;
        Am = Amfixe;
    } else if (normalesConstantes) {
        Afixe = A;
        Amfixe = Am;
        normalesFixes = true;
    }
    // Sums that overflow fail like a model value that is not finite.
    bool finies = true;
    for (int k = premier; k <= dernier; ++k)
        finies = finies && std::isfinite(S[k]) && std::isfinite(page.Chi2[k]);
    for (int a = 0; a < nbreActifs && finies; ++a) {
        const int i = actifs[static_cast<std::size_t>(a)];
        finies = std::isfinite(B[i]);
        for (int b = 0; b <= a && finies; ++b)
            finies = std::isfinite(A[i][actifs[static_cast<std::size_t>(b)]]);
    }
    if (!finies) {
        fen.erreurCalcul = true;
        texteErreurCalcul = messageCalcul;
    }
}

void Tajustement::ValeursHorsIntervalle()
{
    const int n = page.nmes();
    const bool extrapole = fen.ExtrapoleModele() && page.ModeleCalcule;
    const TgenreCalcul genre = tabModeles[1]->genreC;
    const bool calculeHors = extrapole && fen.IsModeleSysteme && (genre == g_fonction || genre == g_equation);
    if (calculeHors) {
        AffecteConstParam(page, true);
        page.AffecteVariableP(false);
        for (int k = premier; k <= dernier; ++k) {
            Tmodele& m = *tabModeles[k];
            TVecteur& valeurs = page.ValeurTheorique[k];
            for (int j = 0; j < n && static_cast<std::size_t>(j) < valeurs.size(); ++j) {
                if (j >= page.Debut[k] && j <= page.Fin[k])
                    continue;
                AffecteLigne(j);
                valeurs[static_cast<std::size_t>(j)] = EvalueElement(m.calcul);
            }
        }
    } else if (extrapole) {
        for (int k = premier; k <= dernier; ++k) {
            TVecteur& valeurs = page.ValeurTheorique[k];
            for (int j = 0; j < n && static_cast<std::size_t>(j) < valeurs.size(); ++j)
                if (j < page.Debut[1] || j > page.Fin[1])
                    valeurs[static_cast<std::size_t>(j)] = NaN;
        }
    }
    // The models were computed in SI units; the page shows them in the units of their
    // quantity. Only the rows computed by this run are converted.
    for (int k = premier; k <= dernier; ++k) {
        const double coeff = tabModeles[k]->CoeffSI;
        if (coeff == 1)
            continue;
        TVecteur& valeurs = page.ValeurTheorique[k];
        const int debut = calculeHors ? 0 : std::max(page.Debut[k], 0);
        const int fin = std::min(calculeHors ? n - 1 : page.Fin[k], static_cast<int>(valeurs.size()) - 1);
        for (int j = debut; j <= fin; ++j)
            valeurs[static_cast<std::size_t>(j)] /= coeff;
    }
    if (extrapole)
        RemplitVarLisse(page);
}
