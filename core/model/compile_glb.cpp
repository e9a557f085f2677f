// Column functions: dispatch, the summaries over rows, pages and spectrum rows, the straight
// line of two columns, the per-row special functions and the uncertainty of means and sums.
#include "model/compile_glb.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_eval_interne.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_recalcul.h"
#include "util/maths_courbe.h"
#include "util/maths_fonctions.h"
#include "util/maths_vecteur.h"

#include <algorithm>
#include <cmath>
#include <limits>

using evaluation::ArrondiEntier;
using evaluation::NaN;

namespace evaluation {

int ModePosition(Telement* p)
{
    if (p->valeurInitDer < 1) {
        int mode = 0;
        if (!ArrondiEntier(p->valeurGlb, mode) || mode < 0 || mode > 4)
            mode = 0;
        p->valeurInitDer = mode + 1;
    }
    return static_cast<int>(p->valeurInitDer) - 1;
}

} // namespace evaluation

namespace {

const TVecteur* ColonneAbscisse()
{
    const Tgrandeur* t = tabGrandeurs[0];
    return t != nullptr && t->genreG == Variable ? t->valeur : nullptr;
}

// Rows debut..fin of a summary: all rows, or those between the optional abscissa bounds.
void BornesLignes(Telement* p, int n, int& debut, int& fin)
{
    debut = 0;
    fin = n - 1;
    const TVecteur* t = ColonneAbscisse();
    if (t == nullptr || t->size() < static_cast<std::size_t>(n))
        return;
    if (p->OperandDebut) {
        const double a = ValeurElement(p->OperandDebut.get());
        while (debut < n - 2 && a > (*t)[static_cast<std::size_t>(debut)])
            ++debut;
    }
    if (p->OperandFin) {
        const double b = ValeurElement(p->OperandFin.get());
        while (fin > 0 && (*t)[static_cast<std::size_t>(fin)] > b)
            --fin;
    }
    OrdonneEntiers(debut, fin);
}

// Minimum, maximum, sum and sum of squares of a run of values. The mean and the spread are
// accumulated from the first value, the deviations summed with their rounding errors carried
// along, so that a column far from zero keeps its precision: the mean of 1001 values 10^7 ± 0.1
// is right to its last digit, and the column less it is centred for what multiplies it.
class Resume {
public:
    void Ajoute(double v)
    {
        if (nombre == 0)
            origine = v;
        ++nombre;
        if (v < mini)
            mini = v;
        if (v > maxi)
            maxi = v;
        if (!std::isnan(v))
            ++comparees;
        somme += v;
        const double d = v - origine;
        const double t = sommeEcarts + d;
        reste += std::fabs(sommeEcarts) >= std::fabs(d) ? (sommeEcarts - t) + d : (d - t) + sommeEcarts;
        sommeEcarts = t;
        sommeCarresEcarts += d * d;
    }

    double Valeur(TCodeFonctionGlb code) const
    {
        const double m = nombre;
        switch (code) {
        // Without a value there is no extreme (a column of missing values has none).
        case Minimum:
            return comparees > 0 ? mini : NaN;
        case Maximum:
            return comparees > 0 ? maxi : NaN;
        case Moyenne:
        case MoyenneAll: {
            const double moyenne = origine + (sommeEcarts + reste) / m;
            return std::isfinite(moyenne) ? moyenne : somme / m;
        }
        case Somme:
            return somme;
        case EcartType: {
            const double ecarts = sommeEcarts + reste;
            return std::sqrt((sommeCarresEcarts - ecarts * ecarts / m) / (m - 1));
        }
        default:
            return NaN;
        }
    }

private:
    int nombre = 0;
    double origine = 0;
    // Infinite starts: a column of values beyond 10³⁶ has its own extremes.
    double mini = std::numeric_limits<double>::infinity();
    double maxi = -std::numeric_limits<double>::infinity();
    int comparees = 0;
    double somme = 0;
    double sommeEcarts = 0;
    double reste = 0; // the rounding errors of sommeEcarts
    double sommeCarresEcarts = 0;
};

// A tree that is only the value (or the uncertainty) of a Variable that AffecteLigne loads: row
// k of its column is read as AffecteLigne would load it, without loading every quantity of the
// row. Loaded false for any other tree.
class FeuilleColonne {
public:
    explicit FeuilleColonne(const Telement* p)
    {
        if (p == nullptr || (p->TypeElement != Grandeur && p->TypeElement != Incert) || p->Pvar == nullptr)
            return;
        const Tgrandeur* g = p->Pvar;
        bool chargee = false;
        for (int j = 0; j < NbreVariab && !chargee; ++j)
            chargee = tabGrandeurs[indexVariab[static_cast<std::size_t>(j)]] == g;
        if (!chargee)
            return;
        if (p->TypeElement == Grandeur)
            valeurs = g->valeur;
        else
            incertitudes = g->ValIncert;
        coeff = uniteSIActive && g->puissance != 0 ? g->coeffSI : 1;
        echelle = coeff != 1;
    }
    bool Chargee() const { return valeurs != nullptr || incertitudes != nullptr; }
    double operator()(int k) const
    {
        const auto ligne = static_cast<std::size_t>(k);
        double x = NaN;
        if (valeurs != nullptr)
            x = ligne < valeurs->size() ? (*valeurs)[ligne] : NaN;
        else
            x = ligne < incertitudes->size() ? (*incertitudes)[ligne] : NaN;
        return echelle ? x * coeff : x;
    }

private:
    const TVecteur* valeurs = nullptr;
    const TcolonneDifferee* incertitudes = nullptr;
    double coeff = 1;
    bool echelle = false;
};

void ResumeLignes(Telement* p)
{
    p->valeurGlb = NaN;
    const int n = NbrePointsCourant;
    if (n < 2)
        return;
    int debut = 0;
    int fin = 0;
    BornesLignes(p, n, debut, fin);
    evaluation::RetourLigneZero retour;
    Resume resume;
    if (const FeuilleColonne colonne(p->OperandGlb.get()); colonne.Chargee()) {
        for (int k = debut; k <= fin; ++k)
            resume.Ajoute(colonne(k));
    } else {
        for (int k = debut; k <= fin; ++k) {
            AffecteLigne(k);
            resume.Ajoute(ValeurElement(p->OperandGlb.get()));
        }
    }
    p->valeurGlb = resume.Valeur(p->CodeFglb);
}

// Loads again, when it goes out of scope, the constants of the page being recalculated, or of
// the current page outside a recalculation. While every page is recalculated the current page is
// not the one computed: going back to it, a formula went on with its constants, and on page 2
// MEAN(c)-c took page 1's c.
class RetourPageCourante {
public:
    RetourPageCourante() = default;
    ~RetourPageCourante()
    {
        if (pageRecalculee != nullptr)
            AffecteConstParam(*pageRecalculee, false);
        else if (pageCourante >= 1 && pageCourante <= NbreMaxPages &&
                 tabPages[static_cast<std::size_t>(pageCourante)])
            AffecteConstParam(*tabPages[static_cast<std::size_t>(pageCourante)], false);
    }
    RetourPageCourante(const RetourPageCourante&) = delete;
    RetourPageCourante& operator=(const RetourPageCourante&) = delete;
};

void ResumePages(Telement* p)
{
    p->valeurGlb = NaN;
    if (NbrePages == 0)
        return;
    RetourPageCourante retour;
    Resume resume;
    for (int page = 1; page <= std::min(NbrePages, NbreMaxPages); ++page) {
        if (!tabPages[static_cast<std::size_t>(page)])
            evaluation::ErreurArbre();
        AffecteConstParam(*tabPages[static_cast<std::size_t>(page)], false);
        resume.Ajoute(ValeurElement(p->OperandGlb.get()));
    }
    p->valeurGlb = resume.Valeur(p->CodeFglb);
}

void ResumeSpectre(Telement* p)
{
    p->valeurGlb = NaN;
    const int n = NbreFFTCourant;
    if (n < 2)
        return;
    evaluation::RetourLigneZero retour;
    double somme = 0;
    for (int k = 0; k < n / 2; ++k) {
        AffecteLigneFFT(k);
        somme += ValeurElement(p->OperandGlb.get());
    }
    // The mean is over the transform length, not over the half of it summed.
    p->valeurGlb = p->CodeFglb == SommeFFT ? somme : somme / n;
}

void ValeurInitiale(Telement* p)
{
    p->valeurGlb = NaN;
    if (p->varx == nullptr || p->varx->valeur == nullptr)
        return;
    const TVecteur& y = *p->varx->valeur;
    const auto n = std::min(static_cast<std::size_t>(std::max(NbrePointsCourant, 0)), y.size());
    for (std::size_t k = 0; k < n; ++k)
        if (!std::isnan(y[k])) {
            p->valeurGlb = y[k] * evaluation::FacteurSI(p->varx);
            return;
        }
}

// Slope and intercept of the least-squares line of vary against varx over all rows.
void Droite(Telement* p)
{
    if (p->varx == nullptr || p->vary == nullptr || p->varx->valeur == nullptr || p->vary->valeur == nullptr)
        evaluation::ErreurArbre();
    const TVecteur& x = *p->varx->valeur;
    const TVecteur& y = *p->vary->valeur;
    const auto n = std::min({static_cast<std::size_t>(std::max(NbrePointsCourant, 0)), x.size(), y.size()});
    double sx = 0;
    double sy = 0;
    for (std::size_t k = 0; k < n; ++k) {
        sx += x[k];
        sy += y[k];
    }
    const double nombre = static_cast<double>(n);
    const double mx = sx / nombre;
    const double my = sy / nombre;
    // Deviations from the means: the same sums as the raw formulas, without their cancellation.
    double sxx = 0;
    double sxy = 0;
    for (std::size_t k = 0; k < n; ++k) {
        sxx += (x[k] - mx) * (x[k] - mx);
        sxy += (x[k] - mx) * (y[k] - my);
    }
    const double pente = (sxy / (nombre - 1)) / (sxx / (nombre - 1));
    if (p->CodeFglb == Pente)
        p->valeurGlb = uniteSIActive ? pente * p->vary->coeffSI / p->varx->coeffSI : pente;
    else
        p->valeurGlb = (my - pente * mx) * (uniteSIActive ? p->vary->coeffSI : 1);
}

void CalculeValeurGlb(Telement* p)
{
    // The search mode of POS is taken out of valeurGlb before the result replaces it.
    if (p->CodeFglb == Position)
        evaluation::ModePosition(p);
    switch (p->CodeFglb) {
    case Minimum:
    case Moyenne:
    case MoyenneAll:
    case Somme:
    case EcartType:
    case Maximum:
        if (p->typeGlb == Variable)
            ResumeLignes(p);
        else
            ResumePages(p);
        break;
    case MoyenneFFT:
    case SommeFFT:
        if (p->typeGlb == Variable)
            ResumeSpectre(p);
        else
            ResumePages(p);
        break;
    case Position:
    case Efficace:
    case EfficaceAll:
    case Frequence:
    case Phase:
    case Surface:
        if (p->varx == nullptr)
            evaluation::ErreurArbre();
        if (p->varx->genreG == Variable)
            evaluation::SignalSurLignes(p);
        else
            evaluation::SignalSurPages(p);
        break;
    case Initial:
        ValeurInitiale(p);
        break;
    case Pente:
    case Origine:
        Droite(p);
        break;
    default:
        break;
    }
}

double Operande(const Pelement& p)
{
    return EvalueElement(p);
}

double ValeurX(const Telement* p)
{
    if (p->varx == nullptr)
        evaluation::ErreurArbre();
    return p->varx->valeurCourante;
}

bool Entier(const Pelement& p, int& n)
{
    return ArrondiEntier(Operande(p), n);
}

double DeriveeLigne(Telement* p)
{
    const int ligne = evaluation::LigneCourante();
    if (p->varx == nullptr || p->vary == nullptr || p->varx->valeur == nullptr ||
        p->vary->valeur == nullptr || ligne < 0)
        return NaN;
    const TVecteur& x = *p->varx->valeur;
    const TVecteur& y = *p->vary->valeur;
    const int n = std::min({NbrePointsCourant, static_cast<int>(x.size()), static_cast<int>(y.size())});
    if (ligne >= n)
        return NaN;
    int degre = 0;
    int points = 0;
    ParametresDerivee(p, degre, points);
    // The columns are read as stored: the slope takes the units the loaded rows have.
    const double echelleY = evaluation::FacteurSI(p->vary);
    const double echelleX = evaluation::FacteurSI(p->varx);
    return p->CodeFglb == Derivee ? DeriveePoint(x, y, ligne, n, degre, points) * echelleY / echelleX
                                  : DeriveeSecondePoint(x, y, ligne, n, degre, points) * echelleY /
                                        (echelleX * echelleX);
}

double ValeurPage(const Telement* p)
{
    // The argument is a number node.
    int e = 0;
    const Tgrandeur* iPage = tabGrandeurs[cIndicePage];
    if (!p->OperandGlb || p->OperandGlb->TypeElement != Nombre || !ArrondiEntier(p->OperandGlb->Valeur, e) ||
        iPage == nullptr || iPage->valeur == nullptr || e < 0 ||
        static_cast<std::size_t>(e) >= iPage->valeur->size())
        return NaN;
    return (*iPage->valeur)[static_cast<std::size_t>(e)];
}

} // namespace

double ValeurFonctionGlb(Telement* p)
{
    if (evaluation::LigneCourante() == 0)
        CalculeValeurGlb(p);
    int n = 0;
    int k = 0;
    switch (p->CodeFglb) {
    case cCnp:
        return Entier(p->OperandGlb, n) && Entier(p->OperandDebut, k) ? Combinaison(n, k) : NaN;
    case cCreneau:
    case cTriangle: {
        const double t = Operande(p->OperandGlb);
        const double f = Operande(p->OperandDebut);
        double rapport = p->OperandFin ? Operande(p->OperandFin) : NaN;
        if (std::isnan(rapport))
            rapport = 0.5;
        return p->CodeFglb == cCreneau ? SignalCreneau(t, f, rapport) : SignalTriangle(t, f, rapport);
    }
    case cBitAlea: {
        const double t = Operande(p->OperandGlb);
        const double periode = Operande(p->OperandDebut);
        int bits = 1;
        if (p->OperandFin) {
            const double b = Operande(p->OperandFin);
            if (!std::isnan(b))
                bits = static_cast<int>(std::clamp(std::nearbyint(b), 1.0, 8.0));
        }
        return SignalBitAleatoire(t, periode, bits);
    }
    case Equation:
        return evaluation::ResoudEquation(p);
    case Derivee:
    case DeriveeSeconde:
        return DeriveeLigne(p);
    case FonctionPage:
        return ValeurPage(p);
    case IntegraleDefinie:
        return evaluation::ValeurIntegraleDefinie(p);
    case IntegraleMuette:
        return evaluation::ValeurIntegraleMuette(p);
    case cPoisson:
        return LoiPoisson(ValeurX(p), Operande(p->OperandGlb));
    case cGauss:
        return DensiteGauss(ValeurX(p), Operande(p->OperandGlb), Operande(p->OperandDebut));
    case cBinomial: {
        const double x = ValeurX(p);
        return Entier(p->OperandGlb, n) && Entier(p->OperandDebut, k) ? LoiBinomiale(x, n, k) : NaN;
    }
    case cBessel:
        return FonctionBesselJ(Operande(p->OperandGlb), Operande(p->OperandDebut));
    case cPeigne:
        return TestPeigne(Operande(p->OperandDebut), Operande(p->OperandGlb));
    case cPhaseModulo:
        return RameneIntervalle(ValeurX(p), Operande(p->OperandGlb), Operande(p->OperandDebut));
    case dGaussMean:
        return DeriveeGaussMoyenne(ValeurX(p), Operande(p->OperandGlb), Operande(p->OperandDebut));
    case dGaussSigma:
        return DeriveeGaussSigma(ValeurX(p), Operande(p->OperandGlb), Operande(p->OperandDebut));
    case PythonVar:
    case PythonConst:
        return ValeurX(p);
    default:
        return p->valeurGlb;
    }
}

double IncertitudeFonctionGlb(Telement* p, Telement* u)
{
    if (p == nullptr || u == nullptr || p->TypeElement != FonctionGlb)
        return NaN;
    if (p->CodeFglb != Moyenne && p->CodeFglb != MoyenneAll && p->CodeFglb != Somme)
        return NaN;
    const int n = NbrePointsCourant;
    if (n < 2)
        return NaN;
    try {
        int debut = 0;
        int fin = 0;
        BornesLignes(p, n, debut, fin);
        evaluation::RetourLigneZero retour;
        double r = 0;
        if (const FeuilleColonne colonne(u); colonne.Chargee()) {
            for (int k = debut; k <= fin; ++k) {
                const double v = colonne(k);
                r += v * v;
            }
        } else {
            for (int k = debut; k <= fin; ++k) {
                AffecteLigne(k);
                const double v = ValeurElement(u);
                r += v * v;
            }
        }
        const double m = fin - debut + 1;
        return p->CodeFglb == Somme ? std::sqrt(r) : std::sqrt(r) / m;
    } catch (...) {
        return NaN;
    }
}
