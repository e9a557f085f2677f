/*
 * Changes the number of rows of a page and makes copies of a page with new abscissas and
 * ordinates. ChangeNmesPage chooses between keeping one row in N, keeping evenly spaced rows with
 * both ends, and interpolating more rows with a truncated sinc sum. Calculated columns are left to
 * RecalculP, which the callers here run afterwards. The copies evaluate two compiled expressions
 * on each row of the source page, then go through the same resampling. At the end the current page
 * is bound again before MajAjoutPage is sent.
 */
#include "shell/pages_echantillon.h"

#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_expression.h"
#include "model/compile_page_colonnes.h"
#include "model/compile_pages.h"
#include "model/compile_recalcul.h"
#include "model/notification.h"
#include "reglages/tavmain_etat.h"
#include "util/nan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// The data columns of the page: the experimental Variables, in table order, from slot `debut`.
std::vector<int> ColonnesEligibles(int debut = 0)
{
    std::vector<int> slots;
    for (int k = debut; k < NbreGrandeurs; ++k) {
        const Tgrandeur* g = tabGrandeurs[k];
        if (g && g->genreG == Variable && g->fonct && g->fonct->genreC == g_experimentale)
            slots.push_back(k);
    }
    return slots;
}

TVecteur& Colonne(Tpage& page, int slot)
{
    TVecteur& v = page.ValeurVar[static_cast<std::size_t>(slot)];
    const std::size_t taille = TailleColonnes(page);
    if (v.size() < taille)
        v.resize(taille, NaN);
    return v;
}

} // namespace

void LiePageCourante()
{
    if (pageCourante < 1 || pageCourante > NbrePages || !tabPages[pageCourante])
        return;
    AffecteConstParam(*tabPages[pageCourante], false);
    tabPages[pageCourante]->AffecteVariableP(false);
}

void UnSurNPage(Tpage& page, int N)
{
    if (N < 1)
        return;
    const int n = page.nmes();
    // The division drops the remainder: 10 rows with N = 3 keep rows 0, 3 and 6, and row 9 goes.
    // Row N * j is never before row j, so moving values in place loses none still to be read.
    const int m = n / N;
    for (int slot : ColonnesEligibles()) {
        TVecteur& v = Colonne(page, slot);
        for (int j = 1; j < m; ++j)
            v[static_cast<std::size_t>(j)] = v[static_cast<std::size_t>(N * j)];
    }
    VideLignesPage(page, m, n);
    page.EcritNmes(m);
}

void DecimePage(Tpage& page, int M)
{
    const int n = page.nmes();
    if (M <= 0 || M >= n)
        return;
    // M < n makes s at least 2, so the last row is not taken twice. With n = 10 and M = 4, s is 3
    // and rows 0, 3, 6 and 9 stay. The result need not be exactly M: 100 rows with M = 50 give s =
    // 3 and 34 rows.
    const int s = n / M + 1;
    // Each kept row lands at or before its old place, so the rows can move forward in place.
    for (int slot : ColonnesEligibles()) {
        TVecteur& v = Colonne(page, slot);
        std::size_t libre = 1;
        for (int r = s; r <= n - s; r += s)
            v[libre++] = v[static_cast<std::size_t>(r)];
        v[libre] = v[static_cast<std::size_t>(n - 1)];
    }
    int kept = 2;
    for (int r = s; r <= n - s; r += s)
        ++kept;
    VideLignesPage(page, kept, n);
    page.EcritNmes(kept);
}

bool SurechantillonnePage(Tpage& page, int M)
{
    const int n = page.nmes();
    const Tgrandeur* abscisse = tabGrandeurs[0];
    if (n <= 0 || M <= 0 || abscisse == nullptr || abscisse->genreG != Variable)
        return false;
    // r is the exact ratio and sets the spacing; c is its whole part, at least 1, and sets how
    // many rows follow each old one. For n = 100 and M = 250, r = 2.5, c = 2 and F = 201. F is a
    // long long so that the product cannot overflow before the limit is checked.
    const double r = static_cast<double>(M) / n;
    const int c = std::max(1, static_cast<int>(std::floor(r)));
    const long long F = 1 + static_cast<long long>(n) * c;
    if (F > NmesMaxEchantillon)
        return false;
    const TVecteur x(Colonne(page, 0).begin(), Colonne(page, 0).begin() + n);
    const std::vector<int> eligibles = ColonnesEligibles(1);
    const std::size_t interpolees = std::min<std::size_t>(eligibles.size(), NbreColonnesSurechantillon);
    std::vector<TVecteur> anciennes;
    for (std::size_t i = 0; i < interpolees; ++i) {
        const TVecteur& v = Colonne(page, eligibles[i]);
        anciennes.emplace_back(v.begin(), v.begin() + n);
    }
    page.EcritNmes(static_cast<int>(F));
    if (page.nmes() != F)
        return false;

    TVecteur& xs = Colonne(page, 0);
    std::size_t k = 0;
    xs[k++] = x[0];
    for (int j = 0; j + 1 < n; ++j) {
        // With r = 2.5, abscissas 0 and 1 give 0.4 and 0.8 in between; when r is whole, the last
        // step lands on the next old abscissa.
        const double d = (x[j + 1] - x[j]) / r;
        for (int i = 1; i <= c; ++i)
            xs[k++] = x[j] + i * d;
    }
    // The c rows after the last old one go on with the last spacing, or by steps of 1 when a
    // single row gives no spacing.
    const double dernier = n == 1 ? 1 : (x[n - 1] - x[n - 2]) / r;
    for (int i = 1; i <= c; ++i)
        xs[k++] = x[n - 1] + i * dernier;

    // sinc(π(δ − j)) = (−1)^j sin(πδ) / (π(δ − j)): one sine per row serves every term and column.
    constexpr int demiLargeur = 16;
    std::vector<TVecteur*> colonnes;
    for (std::size_t i = 0; i < interpolees; ++i)
        colonnes.push_back(&Colonne(page, eligibles[i]));
    double poids[2 * demiLargeur + 1];
    for (long long ligne = 0; ligne < F; ++ligne) {
        // The signal is read where the row's abscissa was put: row j.c + i at old row j + i/r.
        const double t = ligne == 0 ? 0.0 : (ligne - 1) / c + static_cast<double>((ligne - 1) % c + 1) / r;
        // t splits into the nearest old row and a rest within half a row. For c = 2 and r = 2.5,
        // row 4 is read at t = 1 + 2 / 2.5 = 1.8, so a = 2 and delta = -0.2.
        const double a = std::nearbyint(t);
        const double delta = t - a;
        const double sinus = std::sin(std::numbers::pi * delta);
        const int ia = static_cast<int>(a);
        // The bounds keep ia + j within 0..n - 1, even when ia reaches n past the last old row;
        // terms outside the data count as zero.
        const int jDebut = std::max(-demiLargeur, -ia);
        const int jFin = std::min(demiLargeur, n - 1 - ia);
        for (int j = jDebut; j <= jFin; ++j) {
            const double u = std::numbers::pi * (delta - j);
            // Near u = 0 the quotient tends to 1, which is set directly to avoid 0 / 0.
            poids[j + demiLargeur] = std::abs(u) <= 1e-6 ? 1 : ((j & 1) ? -sinus : sinus) / u;
        }
        for (std::size_t i = 0; i < interpolees; ++i) {
            const double* ancien = anciennes[i].data();
            double somme = 0;
            for (int j = jDebut; j <= jFin; ++j)
                somme += ancien[ia + j] * poids[j + demiLargeur];
            (*colonnes[i])[static_cast<std::size_t>(ligne)] = somme;
        }
    }
    // The columns beyond the sixth are not interpolated: rather than values that no longer sit
    // at their abscissas, they hold missing values.
    for (std::size_t i = interpolees; i < eligibles.size(); ++i) {
        TVecteur& v = Colonne(page, eligibles[i]);
        std::fill(v.begin(), v.begin() + F, NaN);
    }
    return true;
}

int NmesSpinBas(int nmes)
{
    int v = PuissanceDeuxInf(nmes);
    if (v == nmes)
        v /= 2;
    return std::max(v, NmesMinEchantillon);
}

int NmesSpinHaut(int nmes)
{
    int v = PuissanceDeuxSup(nmes);
    if (v == nmes)
        v *= 2;
    return std::min(v, NmesMaxEchantillon);
}

void ChangeNmesPage(Tpage& page, int newNmes, bool unSurN, int facteur, bool egalSurechantillonne)
{
    newNmes = std::min(newNmes, NmesMaxEchantillon);
    const int n = page.nmes();
    if (newNmes < n) {
        // With unSurN the factor decides the result, and newNmes has only selected this branch.
        if (unSurN)
            UnSurNPage(page, facteur);
        else
            DecimePage(page, newNmes);
    } else if (newNmes > n || egalSurechantillonne) {
        SurechantillonnePage(page, newNmes);
    }
}

std::unique_ptr<Tgrandeur> GrandeurEssai(const QString& expression, int& posErreur, int& LongErreur)
{
    auto g = std::make_unique<Tgrandeur>();
    g->init(QString(), QString(), expression, Variable);
    posErreur = 1;
    LongErreur = 1;
    if (!CompileG(*g, posErreur, LongErreur, 0))
        return nullptr;
    return g;
}

int CopiePages(Tgrandeur& gx, Tgrandeur& gy, const TreglageCopie& reglage)
{
    const int pageCopiee = reglage.pageCopiee;
    if (pageCopiee < 1 || pageCopiee > NbrePages || NbreVariab < 2)
        return 0;
    // The first two Variables receive the two expressions; the other experimental ones are copied
    // as they are.
    const int indexX = indexVariab[0];
    const int indexY = indexVariab[1];
    std::vector<int> autres;
    for (int slot : ColonnesEligibles()) {
        if (slot != indexX && slot != indexY)
            autres.push_back(slot);
    }
    int faites = 0;
    for (int copie = 0; copie < reglage.nbreCopies; ++copie) {
        // A new page each time: an empty last page may be the very page being copied.
        if (!NouvellePage())
            break;
        Tpage& T = *tabPages[NbrePages];
        Tpage& S = *tabPages[pageCopiee];
        ++faites;
        pageCourante = pageCopiee;
        const int n = S.nmes();
        T.EcritNmes(n);
        if (T.nmes() != n)
            break;
        AffecteConstParam(S, false);
        S.AffecteVariableP(false);
        TVecteur& colX = Colonne(T, indexX);
        TVecteur& colY = Colonne(T, indexY);
        for (int r = 0; r < n; ++r) {
            // Both expressions read row r of the source page while the results go to the copy, so
            // gy still sees the old abscissa where gx changes it.
            AffecteLigne(r);
            colX[static_cast<std::size_t>(r)] = EvalueElement(gx.fonct->calcul);
            colY[static_cast<std::size_t>(r)] = EvalueElement(gy.fonct->calcul);
        }
        for (int slot : autres) {
            const TVecteur& source = Colonne(S, slot);
            std::copy(source.begin(), source.begin() + n, Colonne(T, slot).begin());
        }
        if (uniteSIActive) {
            // The loaded values were SI values.
            for (int slot : {indexX, indexY}) {
                const Tgrandeur* g = tabGrandeurs[slot];
                if (g && g->UniteImposee && g->coeffSI != 1) {
                    // Stored values are in the quantity's own unit: with coeffSI = 0.001, a
                    // computed 0.05 is stored as 50.
                    TVecteur& v = Colonne(T, slot);
                    for (int r = 0; r < n; ++r)
                        v[static_cast<std::size_t>(r)] /= g->coeffSI;
                }
            }
        }
        for (int i = 0; i < NbreConst; ++i)
            T.ValeurConst[indexConst[i]] = S.ValeurConst[indexConst[i]];
        ChangeNmesPage(T, reglage.newNmes, reglage.unSurN, reglage.facteur, false);
        // Runs after the constants are copied and the rows resampled, because the calculated
        // columns may depend on both.
        RecalculP(T);
        T.CommentaireP = QStringLiteral("Copy of page ") + QString::number(pageCopiee) +
                         QStringLiteral(": ") + reglage.labelX + gx.fonct->expression + u' ' +
                         reglage.labelY + gy.fonct->expression;
    }
    if (faites > 0) {
        // Copies made before the page limit stopped the rest are kept, shown and to be saved.
        pageCourante = NbrePages;
        LiePageCourante();
        EnvoieMaj(MajAjoutPage);
        modifDonnees = true;
    }
    return faites;
}

void EchantillonnePageCourante(int newNmes, bool unSurN, int facteur)
{
    if (pageCourante < 1 || pageCourante > NbrePages || !tabPages[pageCourante])
        return;
    Tpage& page = *tabPages[pageCourante];
    // Keeping one row in N needs no newNmes, so a zero count is refused only without unSurN.
    if (page.nmes() == 0 || (newNmes <= 0 && !unSurN))
        return;
    // With True as the last argument, asking for the present count still resamples: 100 rows give
    // r = 1, c = 1 and F = 101.
    ChangeNmesPage(page, newNmes, unSurN, facteur, true);
    RecalculP(page);
    LiePageCourante();
    EnvoieMaj(MajAjoutPage);
    modifDonnees = true;
}
