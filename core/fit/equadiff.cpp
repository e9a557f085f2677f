// Fourth-order Runge-Kutta integration of the differential-equation models, for the fit (with or
// without sensitivities) and for the curves of the graph. The steps are fixed, except that a
// first-order fit step is cut where it is too long for the model.
#include "fit/equadiff.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "util/erreurs.h"
#include "util/maths_vecteur.h"
#include "util/nan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

std::array<TcodeGrandeur, NbreMaxEntreesEquaDiff> entreesEquaDiff{};
int NbreEntreesEquaDiff = 0;

namespace {

const QString messageModele = QStringLiteral("Function not initialized");
const QString messageIntervalle =
    QStringLiteral("A second-order differential equation needs a fit interval of two rows at least");
const QString messageGrille = QStringLiteral("The initial value of the differential equation lies outside "
                                             "the abscissa range of the simulation");

// Every model of a range holds y (and y'), then its sensitivities s_k (and s'_k).
constexpr int TailleMaxiEtat = NbreMaxModeles * 2 * (1 + NbreMaxParam);
using Tetat = std::array<double, TailleMaxiEtat>;

Tpage& PageDe(TCodePage p)
{
    if (p < 1 || p > NbrePages || !tabPages[p])
        throw EMathError(messageModele);
    return *tabPages[p];
}

Tmodele& Modele(int m)
{
    Tmodele* modele = m >= 1 && m <= NbreMaxModeles ? tabModeles[m].get() : nullptr;
    if (modele == nullptr)
        throw EMathError(messageModele);
    return *modele;
}

// The root of a differential model: an EquaDiff1 or EquaDiff2 node.
const Telement& Racine(const Tmodele& m)
{
    const Telement* racine = m.calcul.get();
    if (racine == nullptr || racine->TypeElement != FonctionGlb ||
        (racine->CodeFglb != EquaDiff1 && racine->CodeFglb != EquaDiff2))
        throw EMathError(messageModele);
    return *racine;
}

double ValeurInitiale(const Tgrandeur* g)
{
    return g != nullptr ? g->valeurCourante : NaN;
}

void Remplit(TVecteur& v, int debut, int fin, double valeur)
{
    debut = std::max(debut, 0);
    fin = std::min(fin, static_cast<int>(v.size()) - 1);
    for (int i = debut; i <= fin; ++i)
        v[static_cast<std::size_t>(i)] = valeur;
}

// The state of the models premier..dernier and one Runge-Kutta step of it. The stage buffers
// live in the object: a step allocates nothing.
class TintegrateurEquaDiff {
public:
    TintegrateurEquaDiff(int premier, int dernier, bool secondOrdre, const TMatriceFonction* derf,
                         int nbreParam, TCodePage page)
        : nbreModeles_(dernier - premier + 1), ordre_(secondOrdre ? 2 : 1),
          np_(derf != nullptr ? std::clamp(nbreParam, 0, NbreMaxParam) : 0), page_(page)
    {
        if (nbreModeles_ < 1 || nbreModeles_ > NbreMaxModeles || premier < 1)
            throw EMathError(messageModele);
        largeur_ = ordre_ * (1 + np_);
        taille_ = nbreModeles_ * largeur_;
        for (int j = 0; j < nbreModeles_; ++j) {
            Tmodele& m = Modele(premier + j);
            const Telement& racine = Racine(m);
            const auto jj = static_cast<std::size_t>(j);
            y_[jj] = m.addrY;
            yp_[jj] = secondOrdre ? m.addrYp : nullptr;
            if (y_[jj] == nullptr || (secondOrdre && yp_[jj] == nullptr))
                throw EMathError(messageModele);
            F_[jj] = racine.OperandGlb.get();
            depend_[jj] = &m.depend;
            for (int k = 1; k <= np_; ++k) {
                const Telement* s = (*derf)[premier + j][k].get();
                G_[jj][static_cast<std::size_t>(k - 1)] = s != nullptr ? s->OperandGlb.get() : nullptr;
            }
        }
        for (int k = 1; k <= np_; ++k) {
            s_[static_cast<std::size_t>(k - 1)] = tabParametres[ParamDiff1][k];
            sp_[static_cast<std::size_t>(k - 1)] = tabParametres[ParamDiff2][k];
        }
    }

    int Y(int j) const { return j * largeur_; }
    int Yp(int j) const { return j * largeur_ + 1; }
    int S(int j, int k) const { return j * largeur_ + ordre_ + k - 1; }
    int Sp(int j, int k) const { return j * largeur_ + ordre_ + np_ + k - 1; }
    int NbreParam() const { return np_; }
    int NbreModeles() const { return nbreModeles_; }

    double& operator[](int i) { return etat_[static_cast<std::size_t>(i)]; }

    // The state goes from abscissa a to abscissa b.
    void Pas(double a, double b)
    {
        const double h = b - a;
        const double hs = h / 2;
        depart_ = etat_;
        Derivees(a, etat_);
        for (int i = 0; i < taille_; ++i) {
            somme_[I(i)] = K_[I(i)];
            temp_[I(i)] = depart_[I(i)] + hs * K_[I(i)];
        }
        Derivees(a + hs, temp_);
        for (int i = 0; i < taille_; ++i) {
            somme_[I(i)] += 2 * K_[I(i)];
            temp_[I(i)] = depart_[I(i)] + hs * K_[I(i)];
        }
        Derivees(a + hs, temp_);
        for (int i = 0; i < taille_; ++i) {
            somme_[I(i)] += 2 * K_[I(i)];
            temp_[I(i)] = depart_[I(i)] + h * K_[I(i)];
        }
        Derivees(b, temp_);
        for (int i = 0; i < taille_; ++i)
            etat_[I(i)] = depart_[I(i)] + hs * (somme_[I(i)] + K_[I(i)]) / 3;
    }

    // The state goes from abscissa a to abscissa b in one step when two half steps agree with
    // it, else in halves, each checked the same way. A row interval too long for the model's own
    // time scale gives values that solve no equation (a decay of rate k over a step h of
    // k·h = 2.6 comes out as one of rate 0.5), and a fit would settle on them.
    void PasVerifie(double a, double b, int profondeur = 0)
    {
        const Tetat initial = etat_;
        Pas(a, b);
        if (profondeur >= profondeurMaxi_)
            return;
        const Tetat entier = etat_;
        const double milieu = a + (b - a) / 2;
        etat_ = initial;
        try {
            Pas(a, milieu);
            Pas(milieu, b);
        } catch (...) {
            // Only the halves meet what cannot be computed: the step stands as it was.
            etat_ = entier;
            return;
        }
        bool accord = true;
        for (int j = 0; j < nbreModeles_ && accord; ++j) {
            const std::size_t y = I(Y(j));
            const double un = entier[y];
            const double deux = etat_[y];
            // What is no number stays so, however the step is cut.
            if (!std::isfinite(un) || !std::isfinite(deux))
                continue;
            // Measured on the value reached: a decay falls far below where it started. Near a
            // zero crossing the start gives the scale its floor.
            const double echelle = std::max({std::fabs(un), std::fabs(deux), 1e-3 * std::fabs(initial[y])});
            accord = std::fabs(un - deux) <= toleranceDemiPas_ * echelle;
        }
        if (accord) {
            etat_ = entier;
            return;
        }
        etat_ = initial;
        PasVerifie(a, milieu, profondeur + 1);
        PasVerifie(milieu, b, profondeur + 1);
    }

private:
    static std::size_t I(int i) { return static_cast<std::size_t>(i); }
    // A step whose two halves differ by more than this share of the value reached is cut, at
    // most into 2^profondeurMaxi_ parts.
    static constexpr double toleranceDemiPas_ = 1e-3;
    static constexpr int profondeurMaxi_ = 8;

    // K := the derivatives of the state t at abscissa x.
    void Derivees(double x, const Tetat& t)
    {
        AffecteEntreesEquaDiff(x, page_);
        // Equations may be coupled: every model is loaded before any is evaluated.
        for (int j = 0; j < nbreModeles_; ++j) {
            const auto jj = I(j);
            y_[jj]->valeurCourante = t[I(Y(j))];
            if (ordre_ == 2)
                yp_[jj]->valeurCourante = t[I(Yp(j))];
        }
        for (int j = 0; j < nbreModeles_; ++j) {
            if (ordre_ == 1) {
                K_[I(Y(j))] = EvalueElement(F_[I(j)]);
            } else {
                K_[I(Y(j))] = t[I(Yp(j))];
                K_[I(Yp(j))] = EvalueElement(F_[I(j)]);
            }
        }
        if (np_ == 0)
            return;
        Couplages(t);
        // The sensitivity trees read s and s' from two pools that all models share: each
        // model's trees are evaluated with its own sensitivities in the pools.
        for (int j = 0; j < nbreModeles_; ++j) {
            for (int k = 1; k <= np_; ++k) {
                const auto kk = I(k - 1);
                if (s_[kk] != nullptr)
                    s_[kk]->valeurCourante = t[I(S(j, k))];
                if (ordre_ == 2 && sp_[kk] != nullptr)
                    sp_[kk]->valeurCourante = t[I(Sp(j, k))];
            }
            for (int k = 1; k <= np_; ++k) {
                Telement* G = G_[I(j)][I(k - 1)];
                // What the other equations of a system pass on: dF_j/dy_i·s_i (and dF_j/dy'_i·s'_i).
                double couplage = 0;
                for (int i = 0; i < nbreModeles_; ++i) {
                    if (i == j)
                        continue;
                    const auto ji = I(j * NbreMaxModeles + i);
                    if (dFdy_[ji] != 0)
                        couplage += dFdy_[ji] * t[I(S(i, k))];
                    if (ordre_ == 2 && dFdyp_[ji] != 0)
                        couplage += dFdyp_[ji] * t[I(Sp(i, k))];
                }
                if (ordre_ == 1) {
                    K_[I(S(j, k))] = EvalueElement(G) + couplage;
                } else {
                    K_[I(S(j, k))] = t[I(Sp(j, k))];
                    K_[I(Sp(j, k))] = EvalueElement(G) + couplage;
                }
            }
        }
    }

    // dF_j/dy_i (and dF_j/dy'_i) for the models i != j of a system whose y (or y') the equation of
    // model j refers to, by central differences at the state t: the sensitivity trees of a model
    // know its own y only, and without these terms the fit of coupled equations (y' = -a·z,
    // z' = a·y) stops on parameters that are no least squares.
    void Couplages(const Tetat& t)
    {
        for (int j = 0; j < nbreModeles_; ++j) {
            for (int i = 0; i < nbreModeles_; ++i) {
                const auto ji = I(j * NbreMaxModeles + i);
                dFdy_[ji] = 0;
                dFdyp_[ji] = 0;
                if (i == j)
                    continue;
                if (depend_[I(j)]->test(y_[I(i)]->indexG))
                    dFdy_[ji] = DeriveeNumerique(j, y_[I(i)], t[I(Y(i))]);
                if (ordre_ == 2 && depend_[I(j)]->test(yp_[I(i)]->indexG))
                    dFdyp_[ji] = DeriveeNumerique(j, yp_[I(i)], t[I(Yp(i))]);
            }
        }
    }

    double DeriveeNumerique(int j, Tgrandeur* g, double v)
    {
        const double d = 1e-6 * std::max(std::fabs(v), 1.0);
        g->valeurCourante = v + d;
        const double plus = EvalueElement(F_[I(j)]);
        g->valeurCourante = v - d;
        const double moins = EvalueElement(F_[I(j)]);
        g->valeurCourante = v;
        const double derivee = (plus - moins) / (2 * d);
        return std::isfinite(derivee) ? derivee : 0;
    }

    int nbreModeles_;
    int ordre_;
    int np_;
    TCodePage page_;
    int largeur_ = 0;
    int taille_ = 0;
    std::array<Tgrandeur*, NbreMaxModeles> y_{}, yp_{};
    std::array<Telement*, NbreMaxModeles> F_{};
    std::array<const TsetGrandeur*, NbreMaxModeles> depend_{};
    std::array<double, NbreMaxModeles * NbreMaxModeles> dFdy_{}, dFdyp_{};
    std::array<std::array<Telement*, NbreMaxParam>, NbreMaxModeles> G_{};
    std::array<Tgrandeur*, NbreMaxParam> s_{}, sp_{};
    Tetat etat_{}, depart_{}, temp_{}, K_{}, somme_{};
};

// The current page, with the inputs of the models and the interval of model premier checked
// against the page.
Tpage& PageAIntegrer(int premier, int dernier, int& debut, int& fin)
{
    Tpage& page = PageDe(static_cast<TCodePage>(pageCourante));
    ListeEntreesEquaDiff(premier, dernier);
    debut = page.Debut[premier];
    fin = page.Fin[premier];
    const int n = std::min(page.nmes(), static_cast<int>(page.ValeurVar[0].size()));
    if (debut < 0 || fin < debut || fin >= n)
        throw EMathError(messageModele);
    return page;
}

// Second-order integrators take their quantities from the model as compiled.
void FixeIndexSecondOrdre(int premier, int dernier)
{
    for (int m = premier; m <= dernier; ++m) {
        Tmodele& modele = Modele(m);
        if (modele.addrY != nullptr)
            modele.indexY = modele.addrY->indexG;
        if (modele.addrYp != nullptr)
            modele.indexYp = modele.addrYp->indexG;
    }
}

[[noreturn]] void RelanceErreur()
{
    try {
        throw;
    } catch (const EErreur& e) {
        throw EMathError(e.message());
    } catch (const std::exception& e) {
        throw EMathError(QString::fromUtf8(e.what()));
    }
}

void IntegrePremierOrdre(const TMatriceFonction* derf, TmatriceDerivees* derivees, int premier, int dernier)
{
    int debut = 0;
    int fin = 0;
    Tpage& page = PageAIntegrer(premier, dernier, debut, fin);
    TintegrateurEquaDiff rk(premier, dernier, false, derf, NbreParametres[ParamNormal],
                            static_cast<TCodePage>(pageCourante));
    const int np = rk.NbreParam();
    for (int j = 0; j < rk.NbreModeles(); ++j) {
        AgranditVecteur(page.ValeurTheorique[premier + j], fin + 1, NaN);
        for (int k = 1; k <= np; ++k)
            AgranditVecteur((*derivees)[premier + j][k], fin + 1, 0);
    }
    const TVecteur& x = page.ValeurVar[0];
    int i = debut;
    try {
        AffecteLigne(debut);
        for (int j = 0; j < rk.NbreModeles(); ++j) {
            const double y0 = ValeurInitiale(Racine(Modele(premier + j)).varx);
            page.ValeurTheorique[premier + j][static_cast<std::size_t>(debut)] = y0;
            rk[rk.Y(j)] = y0;
            for (int k = 1; k <= np; ++k) {
                const Telement* s = (*derf)[premier + j][k].get();
                const double s0 = s != nullptr ? s->valeurGlb : 0;
                (*derivees)[premier + j][k][static_cast<std::size_t>(debut)] = s0;
                rk[rk.S(j, k)] = s0;
            }
        }
        for (; i < fin; ++i) {
            AffecteLigne(i);
            const auto r = static_cast<std::size_t>(i);
            rk.PasVerifie(x[r], x[r + 1]);
            for (int j = 0; j < rk.NbreModeles(); ++j) {
                page.ValeurTheorique[premier + j][r + 1] = rk[rk.Y(j)];
                for (int k = 1; k <= np; ++k)
                    (*derivees)[premier + j][k][r + 1] = rk[rk.S(j, k)];
            }
        }
    } catch (...) {
        for (int j = 0; j < rk.NbreModeles(); ++j)
            Remplit(page.ValeurTheorique[premier + j], i, fin, NaN);
        RelanceErreur();
    }
}

void IntegreSecondOrdre(const TMatriceFonction* derf, TmatriceDerivees* derivees, int premier, int dernier)
{
    int debut = 0;
    int fin = 0;
    Tpage& page = PageAIntegrer(premier, dernier, debut, fin);
    int N = 0;
    int nsub = 1;
    NbrePasEquaDiff(debut, fin, page.NmesMax, N, nsub);
    FixeIndexSecondOrdre(premier, dernier);
    TintegrateurEquaDiff rk(premier, dernier, true, derf, NbreParametres[ParamNormal],
                            static_cast<TCodePage>(pageCourante));
    const int np = rk.NbreParam();
    const int nbreModeles = rk.NbreModeles();
    const auto taille = static_cast<std::size_t>(N) + 1;
    // The fine grid of y and y'; that of s is the sensitivity column itself, and s' lives in
    // the state only.
    std::array<TVecteur, NbreMaxModeles> Yf, Ypf;
    for (int j = 0; j < nbreModeles; ++j) {
        Yf[static_cast<std::size_t>(j)].assign(taille, NaN);
        Ypf[static_cast<std::size_t>(j)].assign(taille, NaN);
        AgranditVecteur(page.ValeurTheorique[premier + j], fin + 1, NaN);
        for (int k = 1; k <= np; ++k)
            AgranditVecteur((*derivees)[premier + j][k], std::max(N, fin) + 1, 0);
    }
    const TVecteur& v = page.ValeurVar[0];
    TVecteur xf(taille + 1, NaN);
    for (int r = debut; r < fin; ++r) {
        const double a = v[static_cast<std::size_t>(r)];
        const double pas = (v[static_cast<std::size_t>(r) + 1] - a) / nsub;
        for (int s = 0; s < nsub; ++s)
            xf[static_cast<std::size_t>((r - debut) * nsub + s)] = a + s * pas;
    }
    xf[static_cast<std::size_t>(N)] = v[static_cast<std::size_t>(fin)];

    int j = 0;
    bool echec = false;
    QString message;
    try {
        AffecteLigne(debut);
        for (int m = 0; m < nbreModeles; ++m) {
            const Telement& racine = Racine(Modele(premier + m));
            const auto mm = static_cast<std::size_t>(m);
            Yf[mm][0] = rk[rk.Y(m)] = ValeurInitiale(racine.varx);
            Ypf[mm][0] = rk[rk.Yp(m)] = ValeurInitiale(racine.vary);
            for (int k = 1; k <= np; ++k) {
                const Telement* s = (*derf)[premier + m][k].get();
                (*derivees)[premier + m][k][0] = rk[rk.S(m, k)] = s != nullptr ? s->valeurGlb : 0;
                rk[rk.Sp(m, k)] = s != nullptr ? s->valeurInitDer : 0;
            }
        }
        for (; j < N; ++j) {
            if (j % nsub == 0)
                AffecteLigne(debut + j / nsub);
            const auto f = static_cast<std::size_t>(j);
            rk.Pas(xf[f], xf[f + 1]);
            for (int m = 0; m < nbreModeles; ++m) {
                const auto mm = static_cast<std::size_t>(m);
                Yf[mm][f + 1] = rk[rk.Y(m)];
                Ypf[mm][f + 1] = rk[rk.Yp(m)];
                for (int k = 1; k <= np; ++k)
                    (*derivees)[premier + m][k][f + 1] = rk[rk.S(m, k)];
            }
        }
    } catch (const EErreur& e) {
        echec = true;
        message = e.message();
    } catch (const std::exception& e) {
        echec = true;
        message = QString::fromUtf8(e.what());
    }
    if (echec)
        for (int m = 0; m < nbreModeles; ++m) {
            Remplit(Yf[static_cast<std::size_t>(m)], j, N, NaN);
            Remplit(Ypf[static_cast<std::size_t>(m)], j, N, NaN);
        }

    // Back to the rows. A sensitivity column is both the fine grid and the destination: its
    // values at the rows are all read before any is written.
    TVecteur lues(static_cast<std::size_t>(fin - debut) + 1);
    for (int m = 0; m < nbreModeles; ++m) {
        const auto mm = static_cast<std::size_t>(m);
        Tmodele& modele = Modele(premier + m);
        TVecteur& valeurs = page.ValeurTheorique[premier + m];
        TVecteur* lisse = modele.indexYp < NbreMaxGrandeurs ? &page.ValeurLisse[modele.indexYp] : nullptr;
        // Without its own smoothed column the y' quantity shares the measured one, which must
        // not be overwritten.
        if (lisse != nullptr && lisse->size() <= static_cast<std::size_t>(fin))
            lisse = nullptr;
        for (int r = debut; r <= fin; ++r) {
            const auto f = static_cast<std::size_t>((r - debut) * nsub);
            valeurs[static_cast<std::size_t>(r)] = Yf[mm][f];
            if (lisse != nullptr)
                (*lisse)[static_cast<std::size_t>(r)] = Ypf[mm][f];
        }
        for (int k = 1; k <= np; ++k) {
            TVecteur& colonne = (*derivees)[premier + m][k];
            for (int r = debut; r <= fin; ++r)
                lues[static_cast<std::size_t>(r - debut)] =
                    colonne[static_cast<std::size_t>((r - debut) * nsub)];
            std::copy(lues.begin(), lues.end(), colonne.begin() + debut);
        }
    }
    if (echec)
        throw EMathError(message);
}

void Simule(bool secondOrdre, TCodePage p, int ligne, double mini, double maxi, TVecteur& X,
            TvecteurExtrapole& Y, TvecteurExtrapole* Yp, int premier, int dernier)
{
    Tpage& page = PageDe(p);
    const int n = page.NmesMax;
    const auto taille = static_cast<std::size_t>(n) + 1;
    X.assign(taille, NaN);
    for (int m = premier; m <= dernier; ++m) {
        Y[m].assign(taille, NaN);
        if (Yp != nullptr)
            (*Yp)[m].assign(taille, NaN);
    }
    ListeEntreesEquaDiff(premier, dernier);
    const TVecteur& abscisse = page.ValeurVar[0];
    if (ligne < 0 || ligne >= std::min(page.nmes(), static_cast<int>(abscisse.size())) || n < 1)
        throw EMathError(messageGrille);
    AffecteLigne(ligne);
    const double x0 = abscisse[static_cast<std::size_t>(ligne)];
    // The grid always reaches back to the initial point.
    if (mini > x0)
        mini = x0;
    const double h = (maxi - mini) / n;
    const double q = (x0 - mini) / h;
    if (!std::isfinite(x0) || !std::isfinite(mini) || !(maxi > mini) || !(x0 <= maxi) || !std::isfinite(q))
        throw EMathError(messageGrille);
    // An initial point on the upper end of the range rounds to one point past the grid.
    const int i0 = std::min(static_cast<int>(std::nearbyint(q)), n - 1);
    for (int k = 0; k < n; ++k)
        X[static_cast<std::size_t>(k)] = x0 + (k - i0) * h;
    if (secondOrdre)
        FixeIndexSecondOrdre(premier, dernier);
    TintegrateurEquaDiff rk(premier, dernier, secondOrdre, nullptr, 0, p);
    const auto i0z = static_cast<std::size_t>(i0);
    for (int j = 0; j < rk.NbreModeles(); ++j) {
        const Telement& racine = Racine(Modele(premier + j));
        Y[premier + j][i0z] = rk[rk.Y(j)] = ValeurInitiale(racine.varx);
        if (secondOrdre)
            (*Yp)[premier + j][i0z] = rk[rk.Yp(j)] = ValeurInitiale(racine.vary);
    }
    const Tetat depart = [&] {
        Tetat e{};
        for (int j = 0; j < rk.NbreModeles(); ++j) {
            e[static_cast<std::size_t>(rk.Y(j))] = rk[rk.Y(j)];
            if (secondOrdre)
                e[static_cast<std::size_t>(rk.Yp(j))] = rk[rk.Yp(j)];
        }
        return e;
    }();
    auto ecrit = [&](int k) {
        const auto kk = static_cast<std::size_t>(k);
        for (int j = 0; j < rk.NbreModeles(); ++j) {
            Y[premier + j][kk] = rk[rk.Y(j)];
            if (secondOrdre)
                (*Yp)[premier + j][kk] = rk[rk.Yp(j)];
        }
    };
    auto efface = [&](int debut, int fin) {
        for (int j = 0; j < rk.NbreModeles(); ++j) {
            Remplit(Y[premier + j], debut, fin, NaN);
            if (secondOrdre)
                Remplit((*Yp)[premier + j], debut, fin, NaN);
        }
    };
    int k = i0;
    try {
        for (; k <= n - 2; ++k) {
            rk.Pas(X[static_cast<std::size_t>(k)], X[static_cast<std::size_t>(k) + 1]);
            ecrit(k + 1);
        }
    } catch (...) {
        efface(k, n - 1);
        RelanceErreur();
    }
    for (int j = 0; j < rk.NbreModeles(); ++j) {
        rk[rk.Y(j)] = depart[static_cast<std::size_t>(rk.Y(j))];
        if (secondOrdre)
            rk[rk.Yp(j)] = depart[static_cast<std::size_t>(rk.Yp(j))];
    }
    try {
        for (k = i0; k >= 1; --k) {
            rk.Pas(X[static_cast<std::size_t>(k)], X[static_cast<std::size_t>(k) - 1]);
            ecrit(k - 1);
        }
    } catch (...) {
        efface(0, k);
        RelanceErreur();
    }
}

} // namespace

void ListeEntreesEquaDiff(TCodeIntervalle premier, TCodeIntervalle dernier)
{
    NbreEntreesEquaDiff = 0;
    for (int i = 0; i < NbreGrandeurs && NbreEntreesEquaDiff < NbreMaxEntreesEquaDiff; ++i) {
        const Tgrandeur* g = tabGrandeurs[i];
        if (g == nullptr || g->genreG != Variable)
            continue;
        bool utilisee = false;
        for (int m = premier; m <= dernier && !utilisee; ++m)
            utilisee = m >= 1 && m <= NbreMaxModeles && tabModeles[m] && tabModeles[m]->depend.test(i);
        if (utilisee)
            entreesEquaDiff[static_cast<std::size_t>(NbreEntreesEquaDiff++)] = static_cast<TcodeGrandeur>(i);
    }
}

void AffecteEntreesEquaDiff(double x, TCodePage page)
{
    tabGrandeurs[0]->valeurCourante = x;
    if (NbreEntreesEquaDiff == 0 || page > NbrePages || !tabPages[page])
        return;
    const Tpage& p = *tabPages[page];
    const TVecteur& v = p.ValeurVar[0];
    const int n = std::min(p.nmes(), static_cast<int>(v.size()));
    if (n < 1)
        return;
    const double q = (n - 1) * (x - v[0]) / (v[static_cast<std::size_t>(n) - 1] - v[0]);
    int b = 0;
    // Not a number, or beyond any row count: the first row.
    if (q >= std::numeric_limits<std::int32_t>::min() && q <= std::numeric_limits<std::int32_t>::max())
        b = std::clamp(static_cast<int>(std::nearbyint(q)), 0, n - 1);
    const auto ligne = static_cast<std::size_t>(b);
    for (int e = 0; e < NbreEntreesEquaDiff; ++e) {
        const TcodeGrandeur entree = entreesEquaDiff[static_cast<std::size_t>(e)];
        // The abscissa is the variable of integration, not a measured input: it keeps the stage
        // abscissa, or y' = x would be integrated as a staircase of the rows' abscissas.
        if (entree == 0)
            continue;
        const TVecteur& colonne = p.ValeurVar[entree];
        tabGrandeurs[entree]->valeurCourante = ligne < colonne.size() ? colonne[ligne] : NaN;
    }
}

void NbrePasEquaDiff(int Debut, int Fin, int NmesMax, int& N, int& nsub)
{
    if (Fin <= Debut)
        throw EMathError(messageIntervalle);
    nsub = std::clamp(NmesMax / (Fin - Debut), 1, 10);
    N = (Fin - Debut) * nsub;
}

void IntegreEquaDiff1(TCodeIntervalle premier, TCodeIntervalle dernier)
{
    IntegrePremierOrdre(nullptr, nullptr, premier, dernier);
}

void IntegreEquaDiff1Sensibilite(const TMatriceFonction& derf, TmatriceDerivees& derivees,
                                 TCodeIntervalle premier, TCodeIntervalle dernier)
{
    IntegrePremierOrdre(&derf, &derivees, premier, dernier);
}

void IntegreEquaDiff2(TCodeIntervalle premier, TCodeIntervalle dernier)
{
    IntegreSecondOrdre(nullptr, nullptr, premier, dernier);
}

void IntegreEquaDiff2Sensibilite(const TMatriceFonction& derf, TmatriceDerivees& derivees,
                                 TCodeIntervalle premier, TCodeIntervalle dernier)
{
    IntegreSecondOrdre(&derf, &derivees, premier, dernier);
}

void IntegreEquaDiff1Simulation(TCodePage p, int ligne, double mini, double maxi, TVecteur& X,
                                TvecteurExtrapole& Y, TCodeIntervalle premier, TCodeIntervalle dernier)
{
    Simule(false, p, ligne, mini, maxi, X, Y, nullptr, premier, dernier);
}

void IntegreEquaDiff2Simulation(TCodePage p, int ligne, double mini, double maxi, TVecteur& X,
                                TvecteurExtrapole& Y, TvecteurExtrapole& Yp, TCodeIntervalle premier,
                                TCodeIntervalle dernier)
{
    Simule(true, p, ligne, mini, maxi, X, Y, &Yp, premier, dernier);
}
