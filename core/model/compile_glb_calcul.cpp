// Column functions that compute at each row: solving an equation for the quantity it defines,
// the integral of a column between two abscissae and the integral over a dummy variable.
#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_eval_interne.h"
#include "model/compile_grandeur.h"
#include "util/maths_fonctions.h"
#include "util/maths_vecteur.h"

#include <algorithm>
#include <cmath>

using evaluation::NaN;

namespace {

constexpr int iterationsNewton = 12;
constexpr int amortissementsNewton = 5;

// dF/du: the compiler's derivative tree when there is one, else a central difference.
double DeriveeEquation(Telement* p, Tgrandeur& u)
{
    if (p->OperandDer)
        return ValeurElement(p->OperandDer.get());
    const double x = u.valeurCourante;
    const double h = 6e-6 * std::max(1.0, std::fabs(x));
    u.valeurCourante = x + h;
    const double fPlus = ValeurElement(p->OperandGlb.get());
    u.valeurCourante = x - h;
    const double fMoins = ValeurElement(p->OperandGlb.get());
    u.valeurCourante = x;
    return (fPlus - fMoins) / (2 * h);
}

// The solve stops on a squared residual below |start|·1e-8, which leaves the root right to about
// half its digits (1.4142157 for √2). A few more Newton steps from there, each kept only while it
// brings the residual down, give it to the last digits; a failure keeps the root found.
void Affine(Telement* p, Tgrandeur& u, double f2, double delta)
{
    constexpr int pasSupplementaires = 3;
    for (int k = 0; k < pasSupplementaires && f2 > 0 && std::isfinite(delta); ++k) {
        const double avant = u.valeurCourante;
        try {
            u.valeurCourante = avant - delta;
            const double f = ValeurElement(p->OperandGlb.get());
            if (!(f * f < f2)) {
                u.valeurCourante = avant;
                return;
            }
            f2 = f * f;
            delta = f / DeriveeEquation(p, u);
        } catch (...) {
            u.valeurCourante = avant;
            return;
        }
    }
}

// One damped Newton solve of F(u) = 0 from depart; NaN when it does not converge.
double Newton(Telement* p, Tgrandeur& u, double depart)
{
    try {
        u.valeurCourante = depart;
        const double tolerance = std::max(std::fabs(depart) * 1e-8, 1e-15);
        double f = 0;
        double f2 = 0;
        double f2Precedent = 0;
        double delta = 0;
        bool pire = false;
        bool fini = false;
        auto evalue = [&] {
            f = ValeurElement(p->OperandGlb.get());
            f2 = f * f;
            pire = f2 > f2Precedent;
        };
        auto pas = [&] {
            delta = f / DeriveeEquation(p, u);
            fini = tolerance >= f2;
            pire = pire && !fini;
        };
        evalue();
        pire = false;
        pas();
        int iterations = 0;
        while (!fini && iterations < iterationsNewton && !pire) {
            f2Precedent = f2;
            u.valeurCourante -= delta;
            evalue();
            double lambda = 1;
            for (int essai = 0; pire && essai < amortissementsNewton; ++essai) {
                lambda /= 3;
                u.valeurCourante += lambda * delta;
                evalue();
            }
            pas();
            ++iterations;
        }
        if (!fini)
            return NaN;
        Affine(p, u, f2, delta);
        return u.valeurCourante;
    } catch (...) {
        return NaN;
    }
}

} // namespace

double evaluation::ResoudEquation(Telement* p)
{
    Tgrandeur* u = p->vary;
    if (u == nullptr || !p->OperandGlb)
        ErreurArbre();
    const double haut = p->OperandFin ? ValeurElement(p->OperandFin.get()) : NaN;
    const double bas = p->OperandDebut ? ValeurElement(p->OperandDebut.get()) : NaN;
    double depart = NaN;
    if (std::isnan(bas)) {
        depart = u->valeurCourante;
        const int ligne = LigneCourante();
        // The solution of the previous row is the best guess for this one.
        if (std::isnan(depart) && u->genreG == Variable && ligne >= 1 && u->valeur != nullptr &&
            static_cast<std::size_t>(ligne) <= u->valeur->size())
            depart = (*u->valeur)[static_cast<std::size_t>(ligne - 1)];
    } else if (std::isnan(haut)) {
        depart = bas;
    } else {
        depart = (bas + haut) / 2;
    }
    double racine = NaN;
    if (std::isfinite(depart)) {
        racine = Newton(p, *u, depart);
    } else {
        for (int k = 0; k <= 3 && std::isnan(racine); ++k)
            racine = Newton(p, *u, (2 * FoncAleatoire(1) - 1) * Puissance10(k));
    }
    if (!std::isnan(bas) && !std::isnan(haut)) {
        const double a = std::min(bas, haut);
        const double b = std::max(bas, haut);
        if (racine < a || racine > b)
            racine = NaN;
    }
    u->valeurCourante = racine;
    return u->valeurCourante;
}

double evaluation::ValeurIntegraleDefinie(Telement* p)
{
    try {
        RetourLigneZero retour;
        const Tgrandeur* gx = p->varx;
        if (gx == nullptr || gx->valeur == nullptr || !p->OperandGlb || !p->OperandDebut || !p->OperandFin)
            ErreurArbre();
        const TVecteur& colonne = *gx->valeur;
        const int n = std::min(NbrePointsCourant, static_cast<int>(colonne.size()));
        const double coeff = uniteSIActive && gx->coeffSI != 1 ? gx->coeffSI : 1;
        auto x = [&](int k) { return colonne[static_cast<std::size_t>(k)] * coeff; };
        auto g = [&](int k) {
            AffecteLigne(k);
            return ValeurElement(p->OperandGlb.get());
        };
        AffecteLigne(0);
        double a = ValeurElement(p->OperandDebut.get());
        double b = ValeurElement(p->OperandFin.get());
        if (n < 2)
            return NaN;
        double signe = 1;
        if (a > b) {
            std::swap(a, b);
            signe = -1;
        }
        int premiere = 0;
        while (premiere < n - 1 && x(premiere) < a)
            ++premiere;
        int derniere = n - 1;
        while (derniere > 1 && x(derniere) > b)
            --derniere;
        double somme = 0;
        if (premiere <= derniere) {
            double gPrecedent = g(premiere);
            if (premiere > 0) {
                const double gAvant = g(premiere - 1);
                const double xp = x(premiere);
                somme +=
                    (xp - a) * (gPrecedent + (gPrecedent - gAvant) / (xp - x(premiere - 1)) * (a - xp) / 2);
            }
            for (int k = premiere + 1; k <= derniere; ++k) {
                const double gk = g(k);
                somme += (x(k) - x(k - 1)) * (gk + gPrecedent) / 2;
                gPrecedent = gk;
            }
            if (derniere < n - 1) {
                const double gApres = g(derniere + 1);
                const double xq = x(derniere);
                somme +=
                    (b - xq) * (gPrecedent + (gApres - gPrecedent) / (x(derniere + 1) - xq) * (b - xq) / 2);
            }
        } else {
            // No row lies between the bounds: the trapezoid of the two bounds on the segment
            // that holds them.
            const double gq = g(derniere);
            const double gp = g(premiere);
            const double pente = (gp - gq) / (x(premiere) - x(derniere));
            somme = (b - a) * (gq + pente * (a - x(derniere)) + gq + pente * (b - x(derniere))) / 2;
        }
        return somme * signe;
    } catch (...) {
        texteErreurCalcul = MessageException(std::current_exception());
        return NaN;
    }
}

double evaluation::ValeurIntegraleMuette(Telement* p)
{
    try {
        Tgrandeur* s = p->varx != nullptr ? p->varx : tabGrandeurs[cMuette];
        if (s == nullptr || !p->OperandGlb || !p->OperandDebut || !p->OperandFin)
            ErreurArbre();
        const double a = ValeurElement(p->OperandDebut.get());
        const double b = ValeurElement(p->OperandFin.get());
        auto g = [&](double v) {
            s->valeurCourante = v;
            return ValeurElement(p->OperandGlb.get());
        };
        double h = (b - a) / 2;
        double trapezes = h * (g(a) + 2 * g((a + b) / 2) + g(b)) / 2;
        int nouveaux = 1;
        double ecart = 0;
        double precedent = trapezes;
        do {
            nouveaux *= 2;
            h /= 2;
            double somme = 0;
            for (int j = 0; j < nouveaux; ++j)
                somme += g(a + h + 2 * j * h);
            somme *= h;
            ecart = std::fabs(somme - trapezes / 2);
            precedent = trapezes;
            trapezes = trapezes / 2 + somme;
        } while (!(trapezes / 1000 > ecart) && nouveaux <= 100);
        // The trapezoids stop within a thousandth of the integral; the error of the last two
        // sums, which falls by four at each halving, is taken out of the last one (Simpson's
        // rule on the same points): 2.66699 becomes 8/3 for s² from 0 to 2.
        return trapezes + (trapezes - precedent) / 3;
    } catch (...) {
        return NaN;
    }
}
