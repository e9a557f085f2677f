/*
 * Builds a new last page whose experimental columns are worked out row by row from other pages.
 * The pages used come either from the constant page numbers in a compiled expression or from each
 * page's experimental mark. They are sorted, their common range of quantity 0 is found, and the
 * rows of the first one inside that range give the new abscissas, at which the others are
 * interpolated linearly. During the loop a built-in quantity lends its value column to the
 * expression. The finished page is made current, recalculated and bound before the notification
 * goes out.
 */
#include "shell/pages_calcul.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_page_colonnes.h"
#include "model/compile_pages.h"
#include "model/compile_recalcul.h"
#include "model/notification.h"
#include "reglages/tavmain_etat.h"
#include "shell/pages_echantillon.h"
#include "util/tavutil_messages.h"
#include "util/nan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using TdependPage = std::array<bool, NbreMaxPages + 1>;

// The pages named by page(n) with a constant n, anywhere in the tree.
void PagesNommees(const Telement* p, TdependPage& depend)
{
    if (p == nullptr || EstElementPartage(p))
        return;
    if (p->TypeElement == FonctionGlb && p->CodeFglb == FonctionPage && p->OperandGlb &&
        p->OperandGlb->TypeElement == Nombre) {
        // The constant is rounded before the range check: 2.0 and 2.3 both mark page 2, while 0 or
        // a number above NbrePages marks none.
        const double n = std::nearbyint(p->OperandGlb->Valeur);
        if (n >= 1 && n <= NbrePages)
            depend[static_cast<std::size_t>(n)] = true;
    }
    for (const Pelement* fils :
         {&p->OperG, &p->OperD, &p->Operand, &p->OperandGlb, &p->OperandDer, &p->OperandDebut, &p->OperandFin,
          &p->test, &p->positif, &p->negatif, &p->PWtest, &p->PWthen, &p->PWtestElse, &p->IndexLigne,
          &p->indexPage, &p->IndexLigneE, &p->Istart, &p->Iend})
        PagesNommees(fils->get(), depend);
}

// The value column of a slot on a page, with room for every row.
const TVecteur& Valeurs(Tpage& page, int slot)
{
    // The vector is only ever lengthened, and with NaN, so a row that had no stored value reads as
    // missing instead of lying out of bounds.
    TVecteur& v = page.ValeurVar[static_cast<std::size_t>(slot)];
    const std::size_t taille = TailleColonnes(page);
    if (v.size() < taille)
        v.resize(taille, NaN);
    return v;
}

// Switches page mode of the compiler off on every way out but a compilation error.
struct ModeCalculPage {
    // Set before the return on a compilation error, so that the destructor leaves the mode on; the
    // other returns switch it off.
    bool garder = false;
    ModeCalculPage() { modeCalculPage = true; }
    ~ModeCalculPage()
    {
        if (!garder)
            modeCalculPage = false;
    }
};

} // namespace

QString NormaliseExpressionPage(const QString& expression)
{
    QString texte;
    for (QChar c : expression.toLower()) {
        if (c.unicode() > u' ')
            texte += c == u',' ? QChar(u'.') : c;
    }
    return texte;
}

TresultatCalculPage CalculePage(TcalculPage calcul, const QString& expression, int& posErreur,
                                int& LongErreur)
{
    ModeCalculPage mode;
    TdependPage dependPage{};
    std::unique_ptr<Tgrandeur> essai;
    QString texte;
    if (calcul == TcalculPage::autre) {
        texte = NormaliseExpressionPage(expression);
        essai = GrandeurEssai(texte, posErreur, LongErreur);
        if (!essai) {
            mode.garder = true;
            return TresultatCalculPage::erreurCompile;
        }
        PagesNommees(essai->fonct->calcul.get(), dependPage);
    } else {
        for (int p = 1; p <= NbrePages; ++p)
            dependPage[static_cast<std::size_t>(p)] = tabPages[p]->Experimentale;
    }

    // Page numbers go in ascending order, so the reference page is the lowest one used:
    // "page(3)-page(2)" takes its abscissas from page 2.
    std::vector<int> utilisees;
    for (int p = 1; p <= NbrePages; ++p) {
        if (dependPage[static_cast<std::size_t>(p)])
            utilisees.push_back(p);
    }
    const int L = utilisees.empty() ? 1 : utilisees.back();
    double debut = -infiniReel;
    double fin = infiniReel;
    bool vide = utilisees.empty();
    for (int p : utilisees) {
        Tpage& page = *tabPages[p];
        // After the sort the first and last rows carry the ends of the page's range. Ranges 0..4
        // and 1.5..3.5 leave debut = 1.5 and fin = 3.5.
        page.Tri();
        const int n = page.nmes();
        if (n == 0) {
            vide = true;
            continue;
        }
        const TVecteur& x = Valeurs(page, 0);
        debut = std::max(debut, x[0]);
        fin = std::min(fin, x[static_cast<std::size_t>(n - 1)]);
    }
    // No page used, or one without rows, gives no range either.
    if (vide || !(debut <= fin)) {
        AfficheErreur(QStringLiteral("No overlapping areas between the different pages"), 0);
        return TresultatCalculPage::sansRecouvrement;
    }
    if (!NouvellePage())
        return TresultatCalculPage::documentPlein;
    Tpage& nouvelle = *tabPages[NbrePages];
    nouvelle.Experimentale = false;

    // The rows of the reference page inside the common range.
    Tpage& R = *tabPages[utilisees.front()];
    const TVecteur& xR = Valeurs(R, 0);
    const int nR = R.nmes();
    // The negated comparisons also step over a NaN abscissa at either end. With abscissas 0, 1, 2,
    // 3, 4 and the range 1.5..3.5, premiere is 2, derniere is 3 and two rows remain; when no row
    // falls inside, lignes is 0.
    int premiere = 0;
    while (premiere < nR && !(xR[static_cast<std::size_t>(premiere)] >= debut))
        ++premiere;
    int derniere = nR - 1;
    while (derniere >= premiere && !(xR[static_cast<std::size_t>(derniere)] <= fin))
        --derniere;
    const int lignes = std::max(0, derniere - premiere + 1);
    nouvelle.EcritNmes(lignes);
    // The count is read back in case EcritNmes did not take it; the page just appended is then
    // removed again.
    if (nouvelle.nmes() != lignes) {
        SupprimePage(NbrePages, false);
        return TresultatCalculPage::documentPlein;
    }
    TVecteur& xN = nouvelle.ValeurVar[0];
    for (int k = 0; k < lignes; ++k)
        xN[static_cast<std::size_t>(k)] = xR[static_cast<std::size_t>(premiere + k)];

    // Where each new abscissa falls in every other page used.
    const std::size_t nbreUtilisees = utilisees.size();
    std::vector<std::vector<int>> rang(nbreUtilisees, std::vector<int>(static_cast<std::size_t>(lignes)));
    for (std::size_t u = 1; u < nbreUtilisees; ++u) {
        Tpage& P = *tabPages[utilisees[u]];
        const TVecteur& x = Valeurs(P, 0);
        const int nP = P.nmes();
        // m is not reset between rows, since both abscissa columns ascend: it stops on the first
        // row at or after xk, or on the last row. The reference page, u = 0, needs no ranks.
        int m = 0;
        for (int k = 0; k < lignes; ++k) {
            const double xk = xN[static_cast<std::size_t>(k)];
            while (m < nP - 1 && x[static_cast<std::size_t>(m)] < xk)
                ++m;
            rang[u][static_cast<std::size_t>(k)] = m;
        }
    }

    // page(n) reads entry n of this column through the built-in quantity "iPage".
    Tgrandeur* iPage = tabGrandeurs[cIndicePage];
    TVecteur valeursPages(static_cast<std::size_t>(NbreMaxPages) + 1, NaN);
    // valeursPages is local, so the former pointer has to be put back on every way out from here
    // on.
    TVecteur* ancienneColonne = iPage ? iPage->valeur : nullptr;
    if (iPage)
        iPage->valeur = &valeursPages;

    const double N = static_cast<double>(nbreUtilisees);
    TVecteur valeursLigne(nbreUtilisees);
    for (int k = 0; k < NbreGrandeurs; ++k) {
        const Tgrandeur* g = tabGrandeurs[k];
        // Calculated columns come back with the recalculation of the new page.
        if (k == 0 || !g || g->genreG != Variable || !g->fonct || g->fonct->genreC != g_experimentale)
            continue;
        TVecteur& resultat = nouvelle.ValeurVar[static_cast<std::size_t>(k)];
        for (int ligne = 0; ligne < lignes; ++ligne) {
            const double x = xN[static_cast<std::size_t>(ligne)];
            double somme = 0;
            double maxi = -infiniReel;
            double mini = infiniReel;
            for (std::size_t u = 0; u < nbreUtilisees; ++u) {
                Tpage& P = *tabPages[utilisees[u]];
                const TVecteur& v = Valeurs(P, k);
                double valeur;
                if (u == 0) {
                    valeur = v[static_cast<std::size_t>(premiere + ligne)];
                } else {
                    const TVecteur& xP = Valeurs(P, 0);
                    // Linear interpolation between rows m - 1 and m: with abscissas 2 and 4 and
                    // values 10 and 30, x = 3 gives 30 + (-1) * 20 / 2 = 20. Row m - 1 lies
                    // strictly before x, so the divisor is not zero.
                    const auto m = static_cast<std::size_t>(rang[u][static_cast<std::size_t>(ligne)]);
                    // On a row's own abscissa, its value: the row before it, missing or not, has
                    // no share in it.
                    valeur = m == 0 || x == xP[m] ? v[m]
                                                  : v[m] + (x - xP[m]) * (v[m] - v[m - 1]) / (xP[m] - xP[m - 1]);
                }
                P.ValeurCourante[static_cast<std::size_t>(k)] = valeur;
                somme += valeur;
                valeursLigne[u] = valeur;
                // A NaN valeur loses both comparisons and leaves maxi and mini as they were,
                // whereas it turns somme, and with it the mean, into NaN.
                maxi = std::max(maxi, valeur);
                mini = std::min(mini, valeur);
                // Indexed by page number, not by u, because that is how page(n) looks it up;
                // entries of pages not used stay NaN.
                valeursPages[static_cast<std::size_t>(utilisees[u])] = valeur;
            }
            double r = 0;
            switch (calcul) {
            case TcalculPage::somme:
                r = somme;
                break;
            case TcalculPage::moyenne:
                r = somme / N;
                break;
            case TcalculPage::maximum:
                r = maxi;
                break;
            case TcalculPage::minimum:
                r = mini;
                break;
            case TcalculPage::ecartType: {
                // Deviations from the mean: the sum of squares less the square of the sum loses
                // every digit for close values and goes below zero for equal ones.
                const double moyenne = somme / N;
                double carres = 0;
                for (double valeur : valeursLigne)
                    carres += (valeur - moyenne) * (valeur - moyenne);
                // Dividing by N - 1 gives the sample deviation: 1, 2 and 3 have mean 2, carres 2
                // and r = 1. A single page comes to 0 / 0, thus NaN.
                r = std::sqrt(carres / (N - 1));
                break;
            }
            case TcalculPage::autre:
                r = EvalueElement(essai->fonct->calcul);
                break;
            }
            resultat[static_cast<std::size_t>(ligne)] = r;
        }
    }
    if (iPage)
        iPage->valeur = ancienneColonne;

    // legendesCalculPage is indexed by the enum value, so both must keep the same order.
    nouvelle.CommentaireP = calcul == TcalculPage::autre
                                ? texte
                                : legendesCalculPage[static_cast<std::size_t>(calcul)] +
                                      QStringLiteral("(1..") + QString::number(L) + u')';
    // pageCourante comes first because LiePageCourante works on it; RecalculP fills the calculated
    // columns that the loop left out.
    pageCourante = NbrePages;
    RecalculP(nouvelle);
    LiePageCourante();
    EnvoieMaj(MajAjoutPage);
    modifDonnees = true;
    return TresultatCalculPage::fait;
}
