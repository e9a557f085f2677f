// The two drivers of the fit engine, the random restarts, the normalisation of sinusoids and the
// results stored in the page.
#include "fit/ajustement.h"

#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_modele.h"
#include "reglages/options_reglages.h"
#include "util/aides.h"
#include "util/maths_fonctions.h"
#include "util/tavutil_messages.h"
#include "util/travail_long.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

// Compared with PrecisionModele, which is sqrt(S / SommeCarreY): residual squares summing to 4
// against ordinate squares summing to 100 give exactly 0.2.
constexpr double seuilRecuit = 0.2;
constexpr int compteurRecuitMaxi = 6; // at most 5 restarts

constexpr int aideArret = 65;

// The pages on which a fit runs now.
std::vector<const Tpage*>& PagesEnAjustement()
{
    static std::vector<const Tpage*> pages;
    return pages;
}

// Marks a page as being fitted for the life of the run.
class TmarquePage {
public:
    explicit TmarquePage(const Tpage* page) : page_(page) { PagesEnAjustement().push_back(page); }
    // Removes one entry equal to the page, matching the one the constructor pushed. It also runs
    // on an early return or an exception, so a page cannot stay marked after its run.
    ~TmarquePage()
    {
        auto& pages = PagesEnAjustement();
        pages.erase(std::find(pages.begin(), pages.end(), page_));
    }
    // A copy would erase an entry it never pushed.
    TmarquePage(const TmarquePage&) = delete;
    TmarquePage& operator=(const TmarquePage&) = delete;

private:
    const Tpage* page_;
};

// Pages and models count from 1. A page already marked by TmarquePage gives null, so a second
// request made during its run does nothing.
Tpage* PageAjustable()
{
    if (pageCourante < 1 || pageCourante > NbrePages || NbreModeles < 1)
        return nullptr;
    Tpage* page = tabPages[pageCourante].get();
    if (page == nullptr || Tmodelisation::AjustementEnCours(page))
        return nullptr;
    return page;
}

bool ParametreValide(int k)
{
    return k >= 1 && k <= NbreParametres[ParamNormal];
}

} // namespace

// Only addresses are compared and the page is never read, so a null pointer simply gives false.
bool Tmodelisation::AjustementEnCours(const Tpage* page)
{
    const auto& pages = PagesEnAjustement();
    return std::find(pages.begin(), pages.end(), page) != pages.end();
}

void Tmodelisation::AjusteModeles(bool ajuste)
{
    Tpage* page = PageAjustable();
    if (page == nullptr)
        return;
    // Must stay a named local declared before the run: a temporary would unmark the page at the
    // end of its own statement.
    TmarquePage marque(page);
    Tajustement(*this, *page, 0).AjusteModeles(ajuste);
}

void Tmodelisation::AjusteModele(int k)
{
    Tpage* page = PageAjustable();
    if (page == nullptr || k < 1 || k > NbreModeles)
        return;
    TmarquePage marque(page);
    Tajustement(*this, *page, k).AjusteModele();
}

Tajustement::Tajustement(Tmodelisation& modelisation, Tpage& page_, int modeleSeul)
    : fen(modelisation), page(page_), seul(modeleSeul)
{
    // The clamp keeps parameter numbers inside the fixed arrays, whose index 0 is unused.
    np = std::clamp(NbreParametres[ParamNormal], 0, NbreMaxParam);
    premier = seul == 0 ? 1 : seul;
    // actifs is filled from index 0 but holds parameter numbers from 1. If np is 3 and the single
    // model uses parameters 1 and 3, it begins {1, 3} and nbreActifs is 2.
    dernier = seul == 0 ? NbreModeles : seul;
    for (int i = 1; i <= np; ++i)
        if (seul == 0 || ParametreDuModele(*tabModeles[seul], i))
            actifs[static_cast<std::size_t>(nbreActifs++)] = i;
}

bool Tajustement::ParametreDuModele(const Tmodele& m, int i) const
{
    return m.depend.test(CodeGrandeurDeParam(ParamNormal, static_cast<TCodeParam>(i)));
}

TableauParam Tajustement::ValeursPage() const
{
    return page.ValeurParam[ParamNormal];
}

// Every replacement of the values has to drop normalesAJour, since A and B were summed for the
// previous ones.
void Tajustement::FixeValeursPage(const TableauParam& valeurs)
{
    page.ValeurParam[ParamNormal] = valeurs;
    normalesAJour = false;
}

// Apart from the phase, values are scaled, never shifted: a parameter at zero stays there and
// signs are kept. When all models are fitted, a parameter shared by two of them is scaled once for
// each.
void Tajustement::Perturbe(std::mt19937& alea)
{
    std::uniform_real_distribution<double> uniforme(0.0, 1.0);
    auto r = [&] { return uniforme(alea); };
    TableauParam& p = page.ValeurParam[ParamNormal];
    for (int k = premier; k <= dernier; ++k) {
        const Tmodele& m = *tabModeles[k];
        if (m.IsSinusoide) {
            if (ParametreValide(m.Amplitude))
                p[m.Amplitude] *= r() + 0.5;
            // The phase is drawn afresh over a full turn in the current angle unit, whatever its
            // old value: r = 0.75 gives half of pi.
            if (ParametreValide(m.Phase))
                p[m.Phase] = (2 * r() - 1) * RadianEnAngle(std::numbers::pi);
            if (ParametreValide(m.PeriodeOuFrequence))
                p[m.PeriodeOuFrequence] *= r() + 0.5;
            continue;
        }
        // The factor runs from 0.5 to 2.5 for all models together, but only from 0.8 to 1.2 for
        // one alone. With r = 0.5 a value of 10 becomes 15 in the first case and stays 10 in the
        // second.
        for (int i = 1; i <= np; ++i)
            if (ParametreDuModele(m, i))
                p[i] *= seul == 0 ? 2 * r() + 0.5 : 0.4 * r() + 0.8;
    }
    normalesAJour = false;
}

void Tajustement::Recuit()
{
    const int reference = seul == 0 ? 1 : seul;
    // The result of the last run of the step rule, which a failed restart comes back to.
    TableauParam accepte = ValeursPage();
    bool convergeAccepte = converge;
    std::mt19937 alea(fen.graineRecuit);
    // The next restarts draw other values.
    fen.graineRecuit = static_cast<std::uint32_t>(alea());
    int compteur = 1;
    do {
        // Each restart leaves from the driver's starting values, so the random factors do not pile
        // up from one restart to the next.
        FixeValeursPage(base);
        Perturbe(alea);
        CalculModele(ajuste);
        // Values drawn outside the model's domain end the restarts without failing the fit. The
        // accepted values are evaluated again because the failed trial overwrote the model values
        // and sums.
        if (fen.erreurCalcul || fen.erreurParam) {
            FixeValeursPage(accepte);
            CalculModele(false);
            converge = convergeAccepte;
            return;
        }
        // Unlike a failed evaluation, this makes Lance return before ResultatsFinaux.
        if (!RegleDePas()) {
            page.ModeleErrone = true;
            return;
        }
        accepte = ValeursPage();
        convergeAccepte = converge;
        // Counting from 1 to 6 gives the five restarts. The negated test below also treats a
        // precision that is not a number as too poor, and goes on.
        ++compteur;
    } while (!(page.PrecisionModele[reference] < seuilRecuit || compteur >= compteurRecuitMaxi));
}

// Rewrites the parameters of each sinusoid without changing its curve, using -sin(x) = sin(x + pi)
// for a negative amplitude and a reflected phase for a negative period or frequency.
void Tajustement::NormaliseSinusoides()
{
    TableauParam& p = page.ValeurParam[ParamNormal];
    const double pi = RadianEnAngle(std::numbers::pi);
    auto rameneAngle = [](double phase) { return ArcTan2Angle(SinusAngle(phase), CosinusAngle(phase)); };
    for (int k = premier; k <= dernier; ++k) {
        const Tmodele& m = *tabModeles[k];
        if (!m.IsSinusoide || !ParametreValide(m.Phase))
            continue;
        // Parameter numbers start at 1, so 0 can stand for no such parameter.
        const int T = ParametreValide(m.PeriodeOuFrequence) ? m.PeriodeOuFrequence : 0;
        const bool amplitude =
            ParametreValide(m.Amplitude) && (seul == 0 || ParametreDuModele(m, m.Amplitude));
        if (amplitude && p[m.Amplitude] < 0) {
            p[m.Amplitude] = -p[m.Amplitude];
            p[m.Phase] += pi;
        }
        const bool periodeNegative = T != 0 && p[T] < 0;
        // cos(-wt + f) = cos(wt - f) and sin(-wt + f) = sin(wt + pi - f). In radians, a phase of
        // 0.3 becomes -0.3 for a cosine and about 2.84 for a sine.
        if (periodeNegative)
            p[m.Phase] = m.IsCosinus ? -p[m.Phase] : pi - p[m.Phase];
        if (seul == 0 || periodeNegative)
            p[m.Phase] = rameneAngle(p[m.Phase]);
        if (seul != 0 && periodeNegative)
            p[T] = -p[T];
    }
    // Signs are changed only after all phases are done: models may share a period, and a later one
    // must still see it negative to correct its own phase.
    if (seul == 0)
        for (int k = premier; k <= dernier; ++k) {
            const Tmodele& m = *tabModeles[k];
            if (m.IsSinusoide && ParametreValide(m.PeriodeOuFrequence))
                p[m.PeriodeOuFrequence] = std::fabs(p[m.PeriodeOuFrequence]);
        }
}

void Tajustement::ResultatsFinaux()
{
    if (seul == 0)
        fen.CalculIntersections();
    page.ParamAjustes = ajuste && converge;
    // Has to be set before ValeursHorsIntervalle, which extrapolates only when it is true.
    page.ModeleCalcule = true;
    ValeursHorsIntervalle();
    for (int k = premier; k <= dernier; ++k) {
        PermetEvenements();
        const Tmodele& m = *tabModeles[k];
        CalculResidu(*tabModeles[k], k);
        // The residuals are taken in SI units when the values are: the scatter shown is in the
        // ordinate's own unit.
        const double sigma = m.CoeffSI > 0 ? m.sigmaY / m.CoeffSI : m.sigmaY;
        // With a CoeffSI of 0.001, a sigmaY of 0.002 is stored as 2. A position of -1 means that
        // no row failed.
        page.ResultatModeleP[k] = {sigma, m.chi2Relatif, m.NbrePointsModele,
                                   m.ErreurModele ? m.PosErreurModele : -1};
    }
    if (ajuste)
        NormaliseSinusoides();
    // Without the chi-square no covariance is kept between fitted parameters, diagonal included.
    // Entries of parameters outside the run are left alone.
    if (!page.chi2Actif)
        for (int a = 0; a < nbreActifs; ++a)
            for (int b = 0; b < nbreActifs; ++b)
                page.CovarianceParam[actifs[static_cast<std::size_t>(a)]]
                                    [actifs[static_cast<std::size_t>(b)]] = 0;
}

void Tajustement::AjusteModeles(bool ajuste_)
{
    ajuste = ajuste_;
    Lance();
}

void Tajustement::AjusteModele()
{
    ajuste = true;
    Lance();
}

void Tajustement::Lance()
{
    // Set pessimistically, so that each early return below leaves the page without a valid model.
    page.ModeleCalcule = false;
    page.ModeleErrone = true;
    // With nothing to move the sum of squares cannot fall: no step rule is to run and call that
    // a divergence.
    if (ajuste && nbreActifs == 0) {
        const TcodeGrandeur y = seul == 0 ? grandeurInconnue : tabModeles[seul]->indexY;
        if (y < NbreGrandeurs && tabGrandeurs[y] != nullptr)
            AfficheErreur(QStringLiteral("The model of %1 has no parameter to fit").arg(tabGrandeurs[y]->nom),
                          0);
        else if (NbreModeles > 1)
            AfficheErreur(QStringLiteral("The models have no parameter to fit"), 0);
        else
            AfficheErreur(QStringLiteral("The model has no parameter to fit"), 0);
        return;
    }
    // Has to precede the next two calls: it settles page.chi2Actif, which DeriveesEnFlux tests,
    // and the weights, CoeffSI and SommeCarreY that CalculModele uses.
    if (!VerifPointsActifs())
        return;
    enFlux = DeriveesEnFlux();
    CalculModele(ajuste);
    if (fen.erreurCalcul || fen.erreurParam) {
        ErreurDomaine(aideDomaine);
        return;
    }
    // Taken only once the evaluation has succeeded, so restarts scale values at which the models
    // could be computed.
    base = repli = ValeursPage();
    PermetEvenements();
    // Without ajuste the step rule is not run and the model counts as sound.
    page.ModeleErrone = ajuste && !RegleDePas();
    if (page.ModeleErrone)
        return;
    // When all models are fitted, the precision of the first alone decides whether to restart.
    const int reference = seul == 0 ? 1 : seul;
    const bool reprises = seul == 0 ? ajuste : tabModeles[seul]->Ajuste;
    if (avecRecuit && reprises && page.PrecisionModele[reference] > seuilRecuit) {
        Recuit();
        if (page.ModeleErrone)
            return;
    }
    ResultatsFinaux();
    // The values reached stand; the user may press "Adjust" again to go on. The refits of a
    // Monte-Carlo run stay silent: one box per draw would bury the user.
    if (arretIterations > 0 && !fen.MonteCarloActif)
        AfficheErreur(QStringLiteral("Modeling stopped after %1 iterations").arg(arretIterations), aideArret);
}
