// Recurrences and systems of differential equations of a page.
#include "model/compile_differentielle.h"

#include "model/compile_arbre.h"
#include "model/compile_boucle.h"
#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_recalcul.h"
#include "model/compile_recalcul_interne.h"
#include "util/tavutil_messages.h"

#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

using recalcul::NaN;

namespace {

enum TordreMembre { algebrique = 0, premierOrdre = 1, secondOrdre = 2, recurrence = 3 };

struct Tmembre {
    Tgrandeur* g = nullptr;
    TcodeGrandeur index = grandeurInconnue;
    Tgrandeur* derivee = nullptr;
    Tgrandeur* deriveeSeconde = nullptr;
    Telement* arbre = nullptr;
    TordreMembre ordre = algebrique;
    int premiereLigne = 0;
};

class Tsysteme {
public:
    explicit Tsysteme(int& premier) : premier_(premier) {}

    // Adds a member at its place in index order; false, after the error box, for a 17th.
    bool Ajoute(Tgrandeur* g, TcodeGrandeur index, TordreMembre ordre)
    {
        if (static_cast<int>(membres.size()) >= NbreMaxEquations) {
            AfficheErreur(QStringLiteral("A system holds at most %1 equations").arg(NbreMaxEquations), 0);
            return false;
        }
        Tmembre m;
        m.g = g;
        m.index = index;
        m.ordre = ordre;
        m.arbre = g->fonct->calcul.get();
        if ((ordre == premierOrdre || ordre == secondOrdre) && m.arbre != nullptr &&
            m.arbre->TypeElement == FonctionGlb)
            m.arbre = m.arbre->OperandGlb.get();
        g->fonct->isSysteme = true;
        const auto position = std::find_if(membres.begin(), membres.end(),
                                           [index](const Tmembre& autre) { return autre.index > index; });
        membres.insert(position, m);
        ensemble.set(index);
        dependances |= g->fonct->depend;
        premier_ = std::min(premier_, static_cast<int>(index));
        return true;
    }

    std::vector<Tmembre> membres;
    TsetGrandeur ensemble;
    TsetGrandeur dependances;

private:
    int& premier_;
};

bool EstMembreDejaMarque(const Tfonction& f)
{
    const TgenreCalcul c = f.genreC;
    return f.isSysteme && c != g_derivee && c != g_deriveeSeconde && c != g_diff1 && c != g_diff2 &&
           c != g_euler;
}

TordreMembre OrdreDe(TgenreCalcul c)
{
    switch (c) {
    case g_euler:
        return recurrence;
    case g_diff1:
        return premierOrdre;
    case g_diff2:
        return secondOrdre;
    default:
        return algebrique;
    }
}

// The page holds no value for the initial-value constant of a differential-equation member.
bool ValeurInitialeManquante(const Tpage& page, const Tgrandeur* g)
{
    const TcodeGrandeur k = IndexValeurInitiale(g);
    if (k >= NbreGrandeurs || tabGrandeurs[k]->genreG != Constante)
        return false;
    return std::isnan(page.ValeurConst[k]);
}

// Gathers the members of the system of the given kind; false when there is nothing to solve on
// this page (no member of the kind, too many members, a missing initial value).
bool Construit(Tpage& page, bool differentiel, Tsysteme& s)
{
    bool genreTrouve = false;
    for (int i = 0; i < NbreGrandeurs; ++i) {
        Tgrandeur* g = tabGrandeurs[i];
        if (g->genreG != Variable)
            continue;
        const TgenreCalcul c = g->fonct->genreC;
        const bool deGenre = differentiel ? (c == g_diff1 || c == g_diff2) : c == g_euler;
        if (!deGenre && !EstMembreDejaMarque(*g->fonct))
            continue;
        const TordreMembre ordre = OrdreDe(c);
        if (!s.Ajoute(g, static_cast<TcodeGrandeur>(i), ordre))
            return false;
        genreTrouve = genreTrouve || deGenre;
    }
    if (!genreTrouve)
        return false;
    for (const Tmembre& m : s.membres)
        if ((m.ordre == premierOrdre || m.ordre == secondOrdre) && ValeurInitialeManquante(page, m.g))
            return false;
    // The formulas coupled to the members are computed with them, row by row.
    for (bool ajout = true; ajout;) {
        ajout = false;
        const int plusPetit = s.membres.front().index;
        const int plusGrand = s.membres.back().index;
        for (int i = 0; i < NbreGrandeurs; ++i) {
            Tgrandeur* g = tabGrandeurs[i];
            const Tfonction& f = *g->fonct;
            if (g->genreG != Variable || f.genreC != g_fonction || f.isSysteme || !s.dependances.test(i))
                continue;
            const bool dependDunMembre = (f.depend & s.ensemble).any();
            if (!dependDunMembre && !(i > plusPetit && i < plusGrand))
                continue;
            if (!s.Ajoute(g, static_cast<TcodeGrandeur>(i), algebrique))
                return false;
            ajout = true;
        }
    }
    for (int i = 0; i < NbreGrandeurs; ++i)
        if (s.dependances.test(i) && !s.ensemble.test(i))
            CalculGrandeurRecalcul(page, static_cast<TcodeGrandeur>(i));
    return std::all_of(s.membres.begin(), s.membres.end(),
                       [](const Tmembre& m) { return m.g->valeur != nullptr; });
}

double& Cellule(Tgrandeur* g, int ligne)
{
    return (*g->valeur)[static_cast<std::size_t>(ligne)];
}

// Rows of the recurrences: those of the loop on the row index "i" when the memo has one.
void LignesRecurrence(const Tpage& page, int& debut, int& fin)
{
    debut = 0;
    fin = page.nmes() - 1;
    const Tgrandeur* indiceLigne = tabGrandeurs[cIndiceLigne];
    for (int k = 0; k < listeBoucle.Count(); ++k) {
        Telement* boucle = listeBoucle.Get(k);
        if (boucle == nullptr || boucle->PvariabI != indiceLigne)
            continue;
        int n;
        if (recalcul::ArrondiOperande(boucle->Istart.get(), n))
            debut = std::max(n, 0);
        if (recalcul::ArrondiOperande(boucle->Iend.get(), n))
            fin = std::min(n, page.nmes() - 1);
        return;
    }
}

void PasRecurrence(Tpage& page, Tsysteme& s)
{
    const int n = std::min(page.nmes(), static_cast<int>(s.membres.front().g->valeur->size()));
    if (n < 1)
        return;
    for (Tmembre& m : s.membres) {
        if (m.ordre != recurrence)
            continue;
        if (m.g->varInit != nullptr) {
            Cellule(m.g, 0) = m.g->varInit->valeurCourante;
            m.premiereLigne = 1;
        } else {
            Cellule(m.g, 0) = 0;
            m.premiereLigne = 0;
        }
    }
    AffecteLigne(0);
    for (Tmembre& m : s.membres) {
        if (m.ordre != algebrique)
            continue;
        const double v = recalcul::Evalue(m.arbre);
        Cellule(m.g, 0) = v;
        m.g->valeurCourante = v;
    }
    int debut, fin;
    LignesRecurrence(page, debut, fin);
    for (int r = debut; r <= fin; ++r) {
        AffecteLigne(r);
        for (Tmembre& m : s.membres) {
            if (m.premiereLigne > r)
                continue;
            bool echec;
            double v = recalcul::Evalue(m.arbre, echec);
            if (echec)
                break;
            if (std::isnan(v))
                v = 0;
            m.g->valeurCourante = v;
            Cellule(m.g, r) = v;
        }
    }
}

// Links every equation to the quantities holding its derivatives and puts its initial values in
// row 0; false when a second-order equation has no first derivative to carry.
bool LieDerivees(Tsysteme& s)
{
    Tgrandeur* t = tabGrandeurs[0];
    for (Tmembre& m : s.membres) {
        if (m.ordre != premierOrdre && m.ordre != secondOrdre)
            continue;
        const Tfonction& f = *m.g->fonct;
        m.derivee = f.addrYp;
        if (m.derivee == nullptr)
            m.derivee = tabGrandeurs[IndexDerivee(m.g, t, false, false)];
        if (m.ordre == secondOrdre && m.derivee != nullptr) {
            m.deriveeSeconde = f.addrYp2;
            if (m.deriveeSeconde == nullptr)
                m.deriveeSeconde = tabGrandeurs[IndexDerivee(m.derivee, t, false, false)];
        }
        for (Tgrandeur* d : {m.derivee, m.deriveeSeconde})
            if (d != nullptr && (d->valeur == nullptr || d->genreG != Variable))
                return false;
        if (m.ordre == secondOrdre && (m.derivee == nullptr || m.deriveeSeconde == nullptr))
            return false;
        const Telement* racine = f.calcul.get();
        const Tgrandeur* initiale =
            racine != nullptr && racine->TypeElement == FonctionGlb ? racine->varx : nullptr;
        Cellule(m.g, 0) = initiale != nullptr ? initiale->valeurCourante : NaN;
        if (m.derivee != nullptr)
            m.derivee->fonct->isSysteme = true;
        if (m.ordre == secondOrdre) {
            m.deriveeSeconde->fonct->isSysteme = true;
            const Tgrandeur* initialeDerivee =
                racine != nullptr && racine->TypeElement == FonctionGlb ? racine->vary : nullptr;
            Cellule(m.derivee, 0) = initialeDerivee != nullptr ? initialeDerivee->valeurCourante : NaN;
        }
    }
    return true;
}

// The column that takes the value of a member's tree: the member itself, its derivative or its
// second derivative by the order of its equation.
Tgrandeur* Destination(const Tmembre& m)
{
    switch (m.ordre) {
    case premierOrdre:
        return m.derivee;
    case secondOrdre:
        return m.deriveeSeconde;
    default:
        return m.g;
    }
}

// A failed evaluation: the member and the column its tree fills get NaN from that row on, and
// the integration stops.
void Interrompt(const Tmembre& m, int ligne, int n)
{
    recalcul::Remplit(*m.g->valeur, ligne, n, NaN);
    if (Tgrandeur* dest = Destination(m); dest != nullptr && dest != m.g)
        recalcul::Remplit(*dest->valeur, ligne, n, NaN);
}

// The order in which the members' trees are evaluated at one instant: a member comes after those
// whose result its tree reads (an algebraic line, or the derivative an equation gives), so that
// every tree sees the values of that same instant. The unknowns themselves are known at that
// instant and order nothing. A loop of such readings keeps the index order for the rest.
std::vector<std::size_t> OrdreEvaluation(const Tsysteme& s)
{
    const std::size_t nbre = s.membres.size();
    std::vector<std::size_t> ordre;
    ordre.reserve(nbre);
    std::vector<bool> place(nbre, false);
    // The slot of the column each member fills.
    std::vector<int> produite(nbre, -1);
    for (std::size_t a = 0; a < nbre; ++a)
        if (const Tgrandeur* dest = Destination(s.membres[a]))
            for (int i = 0; i < NbreGrandeurs; ++i)
                if (tabGrandeurs[i] == dest)
                    produite[a] = i;
    auto attend = [&](std::size_t j) {
        const TsetGrandeur& lues = s.membres[j].g->fonct->depend;
        for (std::size_t a = 0; a < nbre; ++a) {
            if (a == j || place[a])
                continue;
            if (produite[a] >= 0 && lues.test(static_cast<std::size_t>(produite[a])))
                return true;
        }
        return false;
    };
    while (ordre.size() < nbre) {
        bool avance = false;
        for (std::size_t j = 0; j < nbre; ++j)
            if (!place[j] && !attend(j)) {
                place[j] = true;
                ordre.push_back(j);
                avance = true;
            }
        if (!avance)
            for (std::size_t j = 0; j < nbre; ++j)
                if (!place[j]) {
                    place[j] = true;
                    ordre.push_back(j);
                    break;
                }
    }
    return ordre;
}

// Evaluates every member's tree at the instant the current values describe, in the given order;
// each result becomes at once the current value of the column it fills, and k receives it. On
// failure: the index of the member whose tree failed.
std::optional<std::size_t> EvalueInstant(Tsysteme& s, const std::vector<std::size_t>& ordre,
                                         std::array<double, NbreMaxEquations>& k)
{
    for (const std::size_t j : ordre) {
        Tmembre& m = s.membres[j];
        bool echec;
        const double v = recalcul::Evalue(m.arbre, echec);
        if (echec)
            return j;
        k[j] = v;
        if (Tgrandeur* dest = Destination(m))
            dest->valeurCourante = v;
    }
    return std::nullopt;
}

// Classical fourth-order Runge-Kutta over the rows. The unknowns of row r come from those of row
// r-1 by one step; the derivative columns and the algebraic lines of row r are their trees
// evaluated at row r itself, so that each holds its value at that row and not an average over
// the step. That evaluation is also the first stage of the next step.
void Integre(Tpage& page, Tsysteme& s)
{
    if (!LieDerivees(s))
        return;
    Tgrandeur* t = tabGrandeurs[0];
    if (t->valeur == nullptr)
        return;
    const TVecteur& abscisse = *t->valeur;
    int n = std::min(page.nmes(), static_cast<int>(abscisse.size()));
    for (const Tmembre& m : s.membres)
        for (Tgrandeur* g : {m.g, m.derivee, m.deriveeSeconde})
            if (g != nullptr)
                n = std::min(n, static_cast<int>(g->valeur->size()));
    if (n < 1)
        return;
    const double c = uniteSIActive ? t->coeffSI : 1.0;
    const std::size_t nbre = s.membres.size();
    const std::vector<std::size_t> ordre = OrdreEvaluation(s);
    std::array<double, NbreMaxEquations> y0{}, yp0{}, y{}, yp{};
    std::array<std::array<double, NbreMaxEquations>, 4> k{}, d{};

    // The instant of row r, its unknowns already in their columns: every tree is evaluated there
    // and fills its column's row r; false when one fails.
    auto evalueLigne = [&](int r) {
        t->valeurCourante = c * abscisse[static_cast<std::size_t>(r)];
        for (const Tmembre& m : s.membres) {
            if (m.ordre == algebrique)
                continue;
            m.g->valeurCourante = Cellule(m.g, r);
            if (m.derivee != nullptr && m.ordre == secondOrdre)
                m.derivee->valeurCourante = Cellule(m.derivee, r);
        }
        if (const auto echec = EvalueInstant(s, ordre, k[0])) {
            Interrompt(s.membres[*echec], r, n);
            return false;
        }
        for (std::size_t j = 0; j < nbre; ++j)
            if (Tgrandeur* dest = Destination(s.membres[j]))
                Cellule(dest, r) = k[0][j];
        return true;
    };

    AffecteLigne(0);
    if (!evalueLigne(0))
        return;
    // Stage times from t0 and the fraction of the step each stage advances by.
    constexpr std::array<double, 4> decalage{0.0, 0.5, 0.5, 1.0};
    constexpr std::array<double, 4> avance{0.5, 0.5, 1.0, 0.0};
    QElapsedTimer chrono;
    chrono.start();
    for (int r = 1; r < n; ++r) {
        if (r % 1024 == 0 && chrono.elapsed() > 2000)
            PompeMessages();
        const double t0 = c * abscisse[static_cast<std::size_t>(r - 1)];
        const double h = c * abscisse[static_cast<std::size_t>(r)] - t0;
        AffecteLigne(r);
        for (std::size_t j = 0; j < nbre; ++j) {
            const Tmembre& m = s.membres[j];
            y0[j] = Cellule(m.g, r - 1);
            yp0[j] = m.derivee != nullptr ? Cellule(m.derivee, r - 1) : NaN;
            y[j] = y0[j];
            yp[j] = yp0[j];
        }
        for (int etape = 0; etape < 4; ++etape) {
            const auto e = static_cast<std::size_t>(etape);
            // The first stage is the instant of row r-1, evaluated at the end of the last step.
            if (etape > 0) {
                t->valeurCourante = t0 + decalage[e] * h;
                for (std::size_t j = 0; j < nbre; ++j) {
                    const Tmembre& m = s.membres[j];
                    if (m.ordre == algebrique)
                        continue;
                    m.g->valeurCourante = y[j];
                    if (m.ordre == secondOrdre)
                        m.derivee->valeurCourante = yp[j];
                }
                if (const auto echec = EvalueInstant(s, ordre, k[e])) {
                    Interrompt(s.membres[*echec], r, n);
                    return;
                }
            }
            const double a = avance[e] * h;
            for (std::size_t j = 0; j < nbre; ++j) {
                const double kj = k[e][j];
                switch (s.membres[j].ordre) {
                case premierOrdre:
                    y[j] = y0[j] + a * kj;
                    break;
                case secondOrdre:
                    d[e][j] = yp[j];
                    y[j] = y0[j] + a * yp[j];
                    yp[j] = yp0[j] + a * kj;
                    break;
                default:
                    break;
                }
            }
        }
        for (std::size_t j = 0; j < nbre; ++j) {
            const Tmembre& m = s.membres[j];
            const double pente = (k[0][j] + 2 * k[1][j] + 2 * k[2][j] + k[3][j]) / 6;
            switch (m.ordre) {
            case premierOrdre:
                Cellule(m.g, r) = y0[j] + h * pente;
                break;
            case secondOrdre:
                Cellule(m.derivee, r) = yp0[j] + h * pente;
                Cellule(m.g, r) = y0[j] + h * (d[0][j] + 2 * d[1][j] + 2 * d[2][j] + d[3][j]) / 6;
                break;
            default:
                break;
            }
        }
        if (!evalueLigne(r))
            return;
    }
}

} // namespace

void ResoutRecurrences(Tpage& page, int& premier)
{
    Tsysteme s(premier);
    if (Construit(page, false, s))
        PasRecurrence(page, s);
}

void ResoutEquationsDifferentielles(Tpage& page, int& premier)
{
    Tsysteme s(premier);
    if (Construit(page, true, s))
        Integre(page, s);
}
