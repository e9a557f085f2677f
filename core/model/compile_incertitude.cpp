// Uncertainties: propagation through expression trees, the uncertainties of a page, and the
// texts of parameters with their uncertainties.
#include "model/compile_incertitude.h"

#include "model/compile_arbre.h"
#include "model/compile_derivee.h"
#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_eval_bloc.h"
#include "model/compile_glb.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_recalcul_interne.h"
#include "reglages/options_reglages.h"
#include "util/maths_courbe.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"
#include "util/uniteker.h"

#include <algorithm>
#include <cmath>

using recalcul::NaN;

namespace {

// ---- Propagation

// Whether the tree names a quantity anywhere.
bool NommeGrandeur(const Telement* p)
{
    if (p == nullptr)
        return false;
    switch (p->TypeElement) {
    case Grandeur:
    case Incert:
    case GrandeurIndicee:
    case IncertIndicee:
    case grandeurEuler:
        return true;
    case Operateur:
        return NommeGrandeur(p->OperG.get()) || NommeGrandeur(p->OperD.get());
    case Fonction:
        return NommeGrandeur(p->Operand.get());
    case IfThenElse:
        return NommeGrandeur(p->test.get()) || NommeGrandeur(p->positif.get()) ||
               NommeGrandeur(p->negatif.get());
    case PieceWise:
        return NommeGrandeur(p->PWtest.get()) || NommeGrandeur(p->PWthen.get()) ||
               NommeGrandeur(p->PWtestElse.get());
    case FonctionGlb:
        return p->varx != nullptr || p->vary != nullptr || NommeGrandeur(p->OperandGlb.get()) ||
               NommeGrandeur(p->OperandDebut.get()) || NommeGrandeur(p->OperandFin.get());
    default:
        return false;
    }
}

bool OperateurPropage(char16_t op)
{
    return op == u'#' || op == u'*' || op == u'+' || op == u'-' || op == u'/' || op == u'<' || op == u'=' ||
           op == u'>' || op == u'@' || op == u'A' || op == u'O' || op == u'X' || op == u'^';
}

Pelement Copie(const Pelement& p)
{
    return CopieElement(p.get());
}

// The derivative of u op v from the derivatives du and dv of its operands.
Pelement DeriveeOperateur(char16_t op, Pelement du, Pelement dv, const Pelement& u, const Pelement& v)
{
    switch (op) {
    case u'*':
        return OperateurSimplifie(u'+', OperateurSimplifie(u'*', Copie(v), std::move(du)),
                                  OperateurSimplifie(u'*', Copie(u), std::move(dv)));
    case u'/':
        return OperateurSimplifie(u'/',
                                  OperateurSimplifie(u'-', OperateurSimplifie(u'*', Copie(v), std::move(du)),
                                                     OperateurSimplifie(u'*', Copie(u), std::move(dv))),
                                  FonctionSimplifiee(Carre, Copie(v)));
    case u'^': {
        Pelement logPuissance = OperateurSimplifie(u'*', FonctionSimplifiee(lognep, Copie(u)),
                                                   OperateurSimplifie(u'^', Copie(u), Copie(v)));
        Pelement puissanceMoinsUn =
            OperateurSimplifie(u'^', Copie(u), OperateurSimplifie(u'-', Copie(v), NouveauNombre(1)));
        return OperateurSimplifie(u'+', OperateurSimplifie(u'*', std::move(dv), std::move(logPuissance)),
                                  OperateurSimplifie(u'*', OperateurSimplifie(u'*', std::move(du), Copie(v)),
                                                     std::move(puissanceMoinsUn)));
    }
    default:
        return OperateurSimplifie(op, std::move(du), std::move(dv));
    }
}

// Whether two trees compute the same thing from the same quantities.
bool MemeArbre(const Telement* a, const Telement* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    if (a->TypeElement != b->TypeElement)
        return false;
    switch (a->TypeElement) {
    case Nombre:
        return a->Valeur == b->Valeur;
    case Grandeur:
    case Incert:
        return a->Pvar == b->Pvar;
    case Operateur:
        return a->CodeOp == b->CodeOp && MemeArbre(a->OperG.get(), b->OperG.get()) &&
               MemeArbre(a->OperD.get(), b->OperD.get());
    case Fonction:
        return a->CodeF == b->CodeF && MemeArbre(a->Operand.get(), b->Operand.get());
    case FonctionGlb:
        return a->CodeFglb == b->CodeFglb && a->typeGlb == b->typeGlb && a->varx == b->varx &&
               a->vary == b->vary && MemeArbre(a->OperandGlb.get(), b->OperandGlb.get()) &&
               MemeArbre(a->OperandDebut.get(), b->OperandDebut.get()) &&
               MemeArbre(a->OperandFin.get(), b->OperandFin.get());
    case IfThenElse:
        return MemeArbre(a->test.get(), b->test.get()) && MemeArbre(a->positif.get(), b->positif.get()) &&
               MemeArbre(a->negatif.get(), b->negatif.get());
    case PieceWise:
        return MemeArbre(a->PWtest.get(), b->PWtest.get()) && MemeArbre(a->PWthen.get(), b->PWthen.get()) &&
               MemeArbre(a->PWtestElse.get(), b->PWtestElse.get());
    case GrandeurIndicee:
    case IncertIndicee:
        return a->Pvariab == b->Pvariab && a->Numero == b->Numero &&
               MemeArbre(a->IndexLigne.get(), b->IndexLigne.get()) &&
               MemeArbre(a->indexPage.get(), b->indexPage.get());
    case RacineMoinsUn:
        return true;
    default:
        return false;
    }
}

bool MemeSource(const TderiveeIncert& a, const TderiveeIncert& b)
{
    if (a.resume != nullptr || b.resume != nullptr)
        return a.resume != nullptr && b.resume != nullptr && MemeArbre(a.resume, b.resume);
    const Telement* x = a.incertX.get();
    const Telement* y = b.incertX.get();
    return x != nullptr && y != nullptr && x->TypeElement == Incert && y->TypeElement == Incert &&
           x->Pvar == y->Pvar;
}

TlisteDeriveeIncert ListeOperateur(const Telement* p)
{
    TlisteDeriveeIncert Lu = ListeIncertitudes(p->OperG.get());
    TlisteDeriveeIncert Lv = ListeIncertitudes(p->OperD.get());
    std::vector<bool> utilise(static_cast<std::size_t>(Lv.Count()), false);
    TlisteDeriveeIncert resultat;
    for (int n = 0; n < Lu.Count(); ++n) {
        TderiveeIncert& tu = Lu.Get(n);
        Pelement dv;
        for (int m = 0; m < Lv.Count(); ++m) {
            if (!utilise[static_cast<std::size_t>(m)] &&
                MemeSource(tu, Lv.Get(m))) {
                utilise[static_cast<std::size_t>(m)] = true;
                dv = std::move(Lv.Get(m).deriveX);
                break;
            }
        }
        if (!dv)
            dv = NouveauNombre(0);
        resultat.Add(DeriveeOperateur(p->CodeOp, std::move(tu.deriveX), std::move(dv), p->OperG, p->OperD),
                     std::move(tu.incertX), tu.resume);
    }
    for (int m = 0; m < Lv.Count(); ++m) {
        if (utilise[static_cast<std::size_t>(m)])
            continue;
        TderiveeIncert& tv = Lv.Get(m);
        resultat.Add(DeriveeOperateur(p->CodeOp, NouveauNombre(0), std::move(tv.deriveX), p->OperG, p->OperD),
                     std::move(tv.incertX), tv.resume);
    }
    return resultat;
}

TlisteDeriveeIncert ListeFonction(const Telement* p)
{
    const Telement* w = p->Operand.get();
    if (p->CodeF == CodeBruit) {
        // The amplitude of the noise is its own uncertainty.
        TlisteDeriveeIncert L;
        L.Add(NouveauNombre(1), CopieElement(w));
        return L;
    }
    TlisteDeriveeIncert L = ListeIncertitudes(w);
    if (L.Count() == 0)
        return L;
    Pelement g = DeriveeFonctionMath(p->CodeF, w);
    for (int n = 0; n < L.Count(); ++n) {
        TderiveeIncert& terme = L.Get(n);
        if (!g || g.get() == elementZero)
            terme.deriveX = NouveauNombre(0);
        else
            terme.deriveX = OperateurSimplifie(u'*', std::move(terme.deriveX), CopieElement(g.get()));
    }
    return L;
}

TlisteDeriveeIncert ListeResumeLignes(const Telement* node);
TlisteDeriveeIncert ListeResumePages(const Telement* node);

// A sum or a mean of a column over the rows of the page, whose propagated uncertainty is already
// the page-wide one.
bool ResumeDeLignes(const Telement* p)
{
    return p->TypeElement == FonctionGlb && p->typeGlb == Variable &&
           (p->CodeFglb == Moyenne || p->CodeFglb == MoyenneAll || p->CodeFglb == Somme);
}

Pelement NouvelleIncertIndicee(const Telement* p)
{
    Pelement n(new Telement(IncertIndicee));
    n->Pvariab = p->Pvariab;
    n->IndexLigne = CopieElement(p->IndexLigne.get());
    n->Numero = p->Numero;
    return n;
}

// ---- Texts of parameters

struct TtexteParametre {
    QString valeur;
    int E = 0;
    // Where the uncertainty cannot be shown as a number: the value alone, and "?!" (negligible)
    // or "??" (none).
    QString nombre;
    QString marque;
};

double Logarithme(double x)
{
    return x > 0 ? std::log10(x) : NaN;
}

// A value of at least this fraction of a power of 1000 is written on that power.
constexpr double echelonPlein = 0.999;

// The value with the decimals the uncertainty justifies, in engineering notation. avecIncert:
// the uncertainty is shown (or "??" when there is none); controleRelatif: a negligible
// uncertainty shows "?!".
// sansUnite: the parameter is a number, written as it is where that takes no more than three
// zeros, as the values and constants are: (0.93 ±0.12), not (933 ±122)10⁻³.
TtexteParametre TexteParametre(double v, double u, bool avecIncert, bool controleRelatif, bool sansUnite)
{
    TtexteParametre t;
    // A value of exactly zero has no order of its own: it is written on its uncertainty's scale
    // and with its decimals, (0 ±23)mm, not as a value without uncertainty.
    const bool surIncertitude = v == 0 && avecIncert && u > 0 && std::isfinite(u);
    const double ordre = surIncertitude ? u : std::fabs(v);
    const double lv = Logarithme(ordre);
    int E = 0;
    // The engineering step of the value as the values and results show it, between 0.999 and
    // 999: 0.99999 m/s² reads in m/s², not as 999.99 mm/s².
    const double lEchelon = Logarithme(ordre / echelonPlein);
    if (std::isfinite(lEchelon))
        recalcul::Arrondi(3 * std::floor(lEchelon / 3), E);
    if (sansUnite && std::abs(E) <= 3)
        E = 0;
    int decimales = 6;
    // The uncertainty keeps its own digits where the value's are capped: "±0.000000" otherwise.
    int decimalesIncert = 6;
    bool incertitude = false;
    if (avecIncert && !std::isnan(u)) {
        const double lu = Logarithme(u);
        int dv, du;
        if (std::isfinite(lv) && std::isfinite(lu) && recalcul::Arrondi(std::floor(lv), dv) &&
            recalcul::Arrondi(std::floor(lu), du)) {
            int n = dv - du;
            const double chiffreTete = std::floor(u / Puissance10(du));
            switch (modeChiffreSignif) {
            case 0:
                ++n;
                break;
            case 1:
                if (chiffreTete < 4)
                    ++n;
                break;
            default:
                break;
            }
            decimalesIncert = std::max(n + E - dv, 0);
            n = std::min(n, 6);
            decimales = std::max(n + E - dv, 0);
            incertitude = true;
        }
    }
    if (!incertitude)
        E = 0;
    const double echelle = Puissance10(-E);
    t.E = E;
    // No sign for a zero: -0 would read "-0".
    t.valeur = QString::number(v == 0 ? 0.0 : v * echelle, 'f', decimales);
    t.nombre = t.valeur;
    if (avecIncert) {
        if (incertitude) {
            const bool negligeable = controleRelatif && !(std::fabs(u / v) > 1e-7);
            if (negligeable)
                t.marque = QStringLiteral("?!");
            t.valeur += modeLatex ? QStringLiteral("+-") : QStringLiteral(" ±");
            t.valeur += negligeable ? QStringLiteral(" ?!") : QString::number(u * echelle, 'f', decimalesIncert);
        } else {
            t.marque = QStringLiteral("??");
            t.valeur += QStringLiteral(" ??");
        }
    }
    // Shown beside the other results and the parameters' fields, in the user's separator; LaTeX
    // keeps the point.
    if (!modeLatex)
        t.valeur.replace(u'.', separateurDecimal());
    return t;
}

QString TexteUnite(Tgrandeur& p, int E)
{
    if (p.Correct)
        return p.NomAff(static_cast<int8_t>(E));
    QString texte;
    if (E != 0)
        texte = QStringLiteral("10") + TexteExposant(E);
    return texte + QStringLiteral(" S.I.");
}

// The parameter's unit is written as no text at all.
bool SansUnite(Tgrandeur& p)
{
    return p.Correct && p.NomAff(0).isEmpty();
}

QString TexteNomValeur(Tgrandeur& p, const TtexteParametre& t)
{
    return p.nom + "=(" + t.valeur + ")" + TexteUnite(p, t.E);
}

} // namespace

void PropageIncertitude(Tfonction& f, Pelement& u)
{
    LibereElement(u);
    // The dependencies of the function may not be known yet: whether it depends on a quantity
    // is read from the tree.
    if (!f.calcul || !NommeGrandeur(f.calcul.get()))
        return;
    TlisteDeriveeIncert L = ListeIncertitudes(f.calcul.get());
    Pelement somme = NouveauNombre(0);
    for (int n = 0; n < L.Count(); ++n) {
        TderiveeIncert& terme = L.Get(n);
        Pelement produit = OperateurSimplifie(u'*', std::move(terme.incertX), std::move(terme.deriveX));
        somme = OperateurSimplifie(u'+', std::move(somme), FonctionSimplifiee(Carre, std::move(produit)));
    }
    u = FonctionSimplifiee(racine, std::move(somme));
}

TlisteDeriveeIncert ListeIncertitudes(const Telement* node)
{
    TlisteDeriveeIncert L;
    if (node == nullptr)
        return L;
    switch (node->TypeElement) {
    case Grandeur:
        L.Add(NouveauNombre(1), NouvelleIncert(node->Pvar));
        break;
    case GrandeurIndicee:
        L.Add(NouveauNombre(1), NouvelleIncertIndicee(node));
        break;
    case FonctionGlb:
        if (node->CodeFglb == Moyenne || node->CodeFglb == MoyenneAll || node->CodeFglb == Somme)
            return ResumeDeLignes(node) ? ListeResumeLignes(node) : ListeResumePages(node);
        break;
    case Operateur:
        if (OperateurPropage(node->CodeOp))
            return ListeOperateur(node);
        break;
    case Fonction:
        return ListeFonction(node);
    default:
        break;
    }
    return L;
}

namespace {

// Σ (u·∂)² over the sources of a list: the square of the uncertainty they propagate.
Pelement SommeDesCarres(TlisteDeriveeIncert& L)
{
    Pelement carre;
    for (int n = 0; n < L.Count(); ++n) {
        const TderiveeIncert& terme = L.Get(n);
        Pelement t = FonctionSimplifiee(
            Carre, OperateurSimplifie(u'*', CopieElement(terme.incertX.get()), CopieElement(terme.deriveX.get())));
        carre = carre ? OperateurSimplifie(u'+', std::move(carre), std::move(t)) : std::move(t);
    }
    return carre;
}

// A sum or a mean of an operand e over the rows, read on row r, holds the sources of row r with
// the weight c (1 for a sum, 1/m for the mean of m rows) and those of the other rows as one
// source of its own, c·√(Σ u_e² − u_e(r)²), u_e being the propagated uncertainty of e. So
// x − MEAN(x) keeps the part of x that the mean shares with it, and 2·MEAN(x) written in a
// constant gets 2·c·√(Σ u_e²) whatever row is loaded. A mean between bounds may leave row r out:
// all of its rows then stand as that one source, c·√(Σ u_e²).
TlisteDeriveeIncert ListeResumeLignes(const Telement* node)
{
    TlisteDeriveeIncert L = ListeIncertitudes(node->OperandGlb.get());
    if (L.Count() == 0)
        return L;
    Pelement carre = SommeDesCarres(L);
    auto surLesLignes = [node](Pelement operande) {
        return NouvelleFonctionGlb(Somme, std::move(operande), CopieElement(node->OperandDebut.get()),
                                   CopieElement(node->OperandFin.get()), node->varx, node->vary);
    };
    const bool bornee = node->OperandDebut || node->OperandFin;
    Pelement total = surLesLignes(CopieElement(carre.get()));
    Pelement poids = node->CodeFglb == Somme
                         ? NouveauNombre(1)
                         : OperateurSimplifie(u'/', NouveauNombre(1), surLesLignes(NouveauNombre(1)));
    Pelement autres = bornee ? std::move(total) : OperateurSimplifie(u'-', std::move(total), std::move(carre));
    // The difference of two sums may round just below 0.
    Pelement positive = NouvelOperateur(u'>', CopieElement(autres.get()), NouveauNombre(0));
    Pelement racineAutres =
        NouveauSiAlorsSinon(std::move(positive), FonctionSimplifiee(racine, std::move(autres)), NouveauNombre(0));
    TlisteDeriveeIncert resultat;
    if (!bornee)
        for (int n = 0; n < L.Count(); ++n) {
            TderiveeIncert& terme = L.Get(n);
            resultat.Add(OperateurSimplifie(u'*', std::move(terme.deriveX), CopieElement(poids.get())),
                         std::move(terme.incertX), terme.resume);
        }
    resultat.Add(NouveauNombre(1), OperateurSimplifie(u'*', std::move(poids), std::move(racineAutres)), node);
    return resultat;
}

// The same over the pages, for a sum or a mean of a page quantity: the loaded page's sources
// with the weight c (1 for a sum, 1/P for the mean of P pages), the other pages as one source,
// c·√(Σ u_e² − u_e²(loaded page)). It took the loaded page's uncertainty alone with the weight 1:
// a mean of three pages as uncertain as one of them, c − MEAN(c) as uncertain as c.
TlisteDeriveeIncert ListeResumePages(const Telement* node)
{
    TlisteDeriveeIncert L = ListeIncertitudes(node->OperandGlb.get());
    if (L.Count() == 0)
        return L;
    Pelement carre = SommeDesCarres(L);
    auto surLesPages = [node](Pelement operande) {
        Pelement somme = NouvelleFonctionGlb(Somme, std::move(operande), nullptr, nullptr, node->varx, node->vary);
        somme->typeGlb = node->typeGlb;
        return somme;
    };
    // The loaded page's part is read before the sum over the pages, which loads each page in turn.
    Pelement propre = CopieElement(carre.get());
    Pelement total = surLesPages(std::move(carre));
    Pelement poids = node->CodeFglb == Somme
                         ? NouveauNombre(1)
                         : OperateurSimplifie(u'/', NouveauNombre(1), surLesPages(NouveauNombre(1)));
    // propre − total, the loaded page first; the difference of two sums may round just above 0.
    Pelement ecart = OperateurSimplifie(u'-', std::move(propre), std::move(total));
    Pelement negatif = NouvelOperateur(u'<', CopieElement(ecart.get()), NouveauNombre(0));
    Pelement racineAutres = NouveauSiAlorsSinon(
        std::move(negatif), FonctionSimplifiee(racine, OperateurSimplifie(u'-', NouveauNombre(0), std::move(ecart))),
        NouveauNombre(0));
    TlisteDeriveeIncert resultat;
    for (int n = 0; n < L.Count(); ++n) {
        TderiveeIncert& terme = L.Get(n);
        resultat.Add(OperateurSimplifie(u'*', std::move(terme.deriveX), CopieElement(poids.get())),
                     std::move(terme.incertX), terme.resume);
    }
    resultat.Add(NouveauNombre(1), OperateurSimplifie(u'*', std::move(poids), std::move(racineAutres)), node);
    return resultat;
}

} // namespace

void CalculIncertitudeExp(Tgrandeur& g, double& Avaleur)
{
    Telement* a = g.IncertCalcA ? g.IncertCalcA->calcul.get() : nullptr;
    Telement* b = g.IncertCalcB ? g.IncertCalcB->calcul.get() : nullptr;
    if (a == nullptr && b == nullptr)
        return;
    const double A = a ? recalcul::Evalue(a) : 0.0;
    const double B = b ? recalcul::Evalue(b) : 0.0;
    Avaleur = std::sqrt(A * A + B * B);
}

namespace {

// Rows 0..n-1 of the propagated uncertainty of g computed by blocks of rows, as row by row
// CalculIncertitudeFonct would; false, with nothing done, when its tree must be walked.
bool IncertitudesParBlocs(Tgrandeur& g, TcolonneDifferee& incertitudes, int n)
{
    Telement* arbre = g.IncertCalcA ? g.IncertCalcA->calcul.get() : nullptr;
    TevaluationBloc programme(arbre);
    if (n <= 0 || !programme.Possible())
        return false;
    const bool versUniteImposee = uniteSIActive && g.UniteImposee;
    int debut = 0;
    if (programme.LigneZeroParArbre()) {
        AffecteLigne(0);
        double u = NaN;
        CalculIncertitudeFonct(g, u);
        incertitudes.Ecrit(0, u);
        debut = 1;
    }
    programme.Lie();
    TdernierEchec dernierEchec;
    for (int b = debut; b < n; b += TevaluationBloc::tailleBloc) {
        const int nombre = std::min(TevaluationBloc::tailleBloc, n - b);
        RangeBlocIncertitudes(incertitudes, programme, programme.Evalue(b, nombre), b, nombre,
                              versUniteImposee ? &g.coeffSI : nullptr, dernierEchec);
    }
    dernierEchec.Publie();
    // The quantities are left loaded with the last row, as the walk leaves them.
    AffecteLigne(n - 1);
    return true;
}

} // namespace

void CalculIncertitudeFonct(Tgrandeur& g, double& Avaleur)
{
    Telement* arbre = g.IncertCalcA ? g.IncertCalcA->calcul.get() : nullptr;
    if (arbre == nullptr) {
        Avaleur = NaN;
        return;
    }
    Avaleur = recalcul::Evalue(arbre);
    if (uniteSIActive && g.UniteImposee)
        Avaleur /= g.coeffSI;
}

void CalculIncertConstGlb(TcodeGrandeur index)
{
    Tgrandeur* g = tabGrandeurs[index];
    if (g == nullptr)
        return;
    const TgenreCalcul genre = g->fonct->genreC;
    if (genre == g_experimentale)
        return;
    Telement* arbre = g->IncertCalcA ? g->IncertCalcA->calcul.get() : nullptr;
    g->IncertCourante = genre == g_fonction && arbre != nullptr ? recalcul::Evalue(arbre) : NaN;
}

namespace {

// The uncertainty of a derivative column, from those of its two quantities. When either of them
// was never given, it reads NaN on every row, and so does every row the derivative computes: the
// column then keeps no storage for them.
void DeriveeIncertitudes(const Tgrandeur& g, int n, TcolonneDifferee& colonne)
{
    const Telement* N = g.fonct->calcul.get();
    if (N == nullptr || N->TypeElement != FonctionGlb || N->varx == nullptr || N->vary == nullptr)
        return;
    const Tgrandeur& x = *N->varx;
    const Tgrandeur& y = *N->vary;
    if (!x.valeur || !y.valeur || !x.ValIncert || !y.ValIncert)
        return;
    const TcolonneDifferee& ux = *x.ValIncert;
    const TcolonneDifferee& uy = *y.ValIncert;
    if (!ux.alloue() || !uy.alloue()) {
        const std::size_t lignes = std::min({static_cast<std::size_t>(std::max(n, 0)), x.valeur->size(),
                                             y.valeur->size(), ux.size(), uy.size()});
        if (lignes >= 3)
            colonne.Remplit(0, lignes, NaN);
        return;
    }
    int fenetre;
    if (recalcul::ArrondiOperande(N->OperandDebut.get(), fenetre)) {
        if (fenetre % 2 == 0)
            ++fenetre;
        if (fenetre < 3 || fenetre > 11)
            fenetre = nbrePointsDerivee;
    } else {
        fenetre = nbrePointsDerivee;
    }
    IncertitudeDerivee(*x.valeur, *y.valeur, *ux.Stockage(), *uy.Stockage(), n, colonne, fenetre);
    // With the SI option the derivative is written in SI (its column's unit): so is its uncertainty.
    if (uniteSIActive && y.puissance != x.puissance && colonne.alloue()) {
        const double facteur = Puissance10(y.puissance - x.puissance);
        const std::size_t lignes = std::min(static_cast<std::size_t>(std::max(n, 0)), colonne.size());
        for (std::size_t r = 0; r < lignes; ++r)
            colonne[r] *= facteur;
    }
}

} // namespace

void CalculIncertG(Tpage& page, TcodeGrandeur i)
{
    if (i >= NbreGrandeurs)
        return;
    Tgrandeur* g = tabGrandeurs[i];
    if (g == nullptr)
        return;
    page.AffecteVariableP(false);
    recalcul::ChargeConstParamPage(page);
    const TgenreCalcul genre = g->fonct->genreC;
    const bool avecExpression =
        (g->IncertCalcA && g->IncertCalcA->calcul) || (g->IncertCalcB && g->IncertCalcB->calcul);
    switch (g->genreG) {
    case Variable: {
        if (g->valeur == nullptr || g->ValIncert == nullptr)
            return;
        TVecteur& valeurs = *g->valeur;
        TcolonneDifferee& colonne = *g->ValIncert;
        const int n =
            std::min({page.nmes(), static_cast<int>(valeurs.size()), static_cast<int>(colonne.size())});
        if (genre == g_experimentale && !avecExpression)
            return;
        if (genre != g_experimentale && genre != g_fonction && genre != g_derivee) {
            colonne.Remplit(0, static_cast<std::size_t>(std::max(n, 0)), NaN);
            return;
        }
        if (genre == g_derivee) {
            DeriveeIncertitudes(*g, n, colonne);
            return;
        }
        // Only the kinds that compute an uncertainty give the column its storage; a function of
        // quantities without any propagates none, and its column keeps none.
        switch (genre) {
        case g_experimentale: {
            TVecteur& incertitudes = colonne;
            for (int r = 0; r < n; ++r) {
                AffecteLigne(r);
                g->valeurCourante = valeurs[static_cast<std::size_t>(r)];
                CalculIncertitudeExp(*g, incertitudes[static_cast<std::size_t>(r)]);
            }
            break;
        }
        case g_fonction:
            if (!IncertitudesParBlocs(*g, colonne, n))
                for (int r = 0; r < n; ++r) {
                    AffecteLigne(r);
                    double u = NaN;
                    CalculIncertitudeFonct(*g, u);
                    colonne.Ecrit(static_cast<std::size_t>(r), u);
                }
            break;
        default:
            break;
        }
        break;
    }
    case Constante: {
        double& u = page.IncertConst[i];
        switch (genre) {
        case g_experimentale:
            CalculIncertitudeExp(*g, u);
            break;
        case g_fonction: {
            Telement* arbre = g->IncertCalcA ? g->IncertCalcA->calcul.get() : nullptr;
            Telement* racineArbre = g->fonct->calcul.get();
            if (arbre == nullptr) {
                u = NaN;
            } else if (racineArbre != nullptr && racineArbre->TypeElement == FonctionGlb &&
                       racineArbre->typeGlb == Variable && !ResumeDeLignes(racineArbre)) {
                u = IncertitudeFonctionGlb(racineArbre, arbre);
            } else {
                // The sums and means over the rows in the formula are computed on row 0.
                if (page.nmes() > 0)
                    AffecteLigne(0);
                u = recalcul::Evalue(arbre);
            }
            break;
        }
        default:
            u = NaN;
            break;
        }
        g->IncertCourante = u;
        break;
    }
    case ConstanteGlb:
        CalculIncertConstGlb(i);
        break;
    default:
        break;
    }
}

QString ParamEtPrec(const Tpage& page, TcodeGrandeur k, bool incertType)
{
    if (k < 1 || k > NbreParametres[ParamNormal])
        return QString();
    Tgrandeur* p = tabParametres[ParamNormal][k];
    if (p == nullptr)
        return QString();
    const double v = page.ValeurParam[ParamNormal][k];
    const double u = incertType ? page.incertParam[k] : page.incert95Param[k];
    const TtexteParametre t = TexteParametre(v, u, page.ParamAjustes, true, SansUnite(*p));
    if (!modeLatex)
        return TexteNomValeur(*p, t);
    QString valeur = t.marque.isEmpty() ? t.valeur : t.nombre;
    QString unite;
    if (p->Correct)
        unite = p->NomAff(static_cast<int8_t>(t.E));
    else if (t.E != 0)
        valeur += "e" + QString::number(t.E);
    const QString nom = "$" + ChaineVersLatexMath(p->nom) + "=";
    if (t.marque.isEmpty())
        return nom + "\\SI{" + valeur + "}{" + unite + "}$";
    // siunitx reads numbers only: the mark that stands for the uncertainty is text beside one.
    const QString marque =
        (t.marque == QLatin1String("?!") ? "\\pm" : "\\ ") + QStringLiteral("\\text{") + t.marque + u'}';
    return nom + "(\\num{" + valeur + "}" + marque + ")" +
           (unite.isEmpty() ? QString() : "\\,\\si{" + unite + "}") + "$";
}

QString TexteValeurParametre(const Tpage& page, TcodeGrandeur k, double v)
{
    int chiffres = 3;
    Tgrandeur* p = k >= 1 && k <= NbreParametres[ParamNormal] ? tabParametres[ParamNormal][k] : nullptr;
    if (p != nullptr && page.ParamAjustes && v != 0 && std::isfinite(v)) {
        const TtexteParametre t = TexteParametre(v, page.incertParam[k], true, true, SansUnite(*p));
        if (t.marque.isEmpty()) {
            // The significant digits of the value the results write.
            int n = 0;
            bool tete = false;
            for (const QChar c : t.nombre)
                if (c.isDigit()) {
                    tete = tete || c != u'0';
                    n += tete ? 1 : 0;
                }
            if (n > 0)
                chiffres = n;
        }
    }
    return FormatReelSignificatif(v, chiffres);
}

QString ParamGlbEtPrec(TcodeGrandeur k, bool incertType)
{
    if (k < 1 || k > NbreParametres[ParamGlb])
        return QString();
    Tgrandeur* p = tabParametres[ParamGlb][k];
    if (p == nullptr)
        return QString();
    const double u = incertType ? incertParamGlb[k] : incert95ParamGlb[k];
    return TexteNomValeur(*p, TexteParametre(p->valeurCourante, u, true, false, SansUnite(*p)));
}
