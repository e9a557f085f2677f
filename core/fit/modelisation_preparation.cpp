// The set-up of checked models: derivative trees, straight lines, the graph that shows the
// model, and the pages cleared of their model results.
#include "fit/modelisation.h"

#include "model/compile_arbre.h"
#include "model/compile_derivee.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "reglages/options_reglages.h"
#include "util/tavutil_messages.h"

#include <cmath>
#include <limits>
#include <random>

// Turns checked models into what a fit needs: derf[k][i] receives the derivative tree of model k
// for fitted parameter i, built by one of three routes chosen from genreC. PrepareModele drives
// the work and its order matters: the graph check may change the curves, old trees are freed
// before new ones are stored, and page results are cleared once the models are ready. Models,
// parameters, pages and graphs are numbered from 1 here. Linearity is kept twice, in each model
// and in etatModele, and every route updates both.
Tmodelisation::Tmodelisation() : graineRecuit(std::random_device{}()) {}

Tmodelisation::~Tmodelisation()
{
    LibereDerivees();
}

void Tmodelisation::LibereDerivees()
{
    // Covers the whole table rather than NbreModeles and NbreParametres, because those counts may
    // have shrunk since the trees were built.
    for (int k = 1; k <= NbreMaxModeles; ++k)
        for (int i = 1; i <= NbreMaxParam; ++i)
            LibereElement(derf[k][i]);
}

namespace {

Tgrandeur* ParametreAjuste(int i)
{
    return tabParametres[ParamNormal][i];
}

QString NomGrandeur(TcodeGrandeur index)
{
    const Tgrandeur* g = tabGrandeurs[index];
    return g ? g->nom : QString();
}

} // namespace

void Tmodelisation::PrepareFonction(int k)
{
    Tmodele& m = *tabModeles[k];
    Tgrandeur* x = tabGrandeurs[m.indexX];
    TsetGrandeur dependances;
    m.Lineaire = true;
    // The x derivative is wanted here for its dependances; the tree itself is kept only when
    // avecChi2 is set.
    m.DeriveePartielle(x, m.fchi2, dependances);
    if (!avecChi2)
        LibereElement(m.fchi2);
    // A straight line has an x derivative free of x: a*x+b gives a and passes, a*x*x gives 2*a*x
    // and fails. Read dependances now, since the loop below passes it to further derivations.
    m.Lineaire = x != nullptr && !dependances.test(m.indexX);
    m.indexPente = grandeurInconnue;
    m.indexOrigine = grandeurInconnue;
    for (int i = 1; i <= NbreParametres[ParamNormal]; ++i) {
        m.DeriveePartielle(ParametreAjuste(i), derf[k][i], dependances);
        const Telement* d = derf[k][i].get();
        if (!m.Lineaire || d == nullptr)
            continue;
        // With a as parameter 1 and b as parameter 2, a*x+b has the derivatives x and 1, so
        // indexPente becomes 1 and indexOrigine 2. Only a bare x or the number 1 matches: a*x+2*b
        // gives 2 for b and is not accepted.
        if (d->TypeElement == Grandeur && d->Pvar == x)
            m.indexPente = static_cast<TcodeGrandeur>(i);
        else if (d->TypeElement == Nombre && d->Valeur == 1.0)
            m.indexOrigine = static_cast<TcodeGrandeur>(i);
    }
    // Both roles must be filled: a*x alone has no intercept parameter, so it is not treated as
    // linear.
    m.Lineaire = m.Lineaire && m.indexPente != grandeurInconnue && m.indexOrigine != grandeurInconnue;
    etatModele.fixe(ModeleLineaire, m.Lineaire);
}

void Tmodelisation::PrepareImplicite(int k)
{
    Tmodele& m = *tabModeles[k];
    etatModele.retire(ModeleLineaire);
    m.Lineaire = false;
    LibereElement(m.fchi2);
    // For a relation F(x, y, p) = 0, the change of y with p is -(dF/dp)/(dF/dy), so dFdy is
    // derived once and lent to each parameter's step.
    Pelement dFdy = DeriveeElement(m.calcul.get(), m.addrY);
    for (int i = 1; i <= NbreParametres[ParamNormal]; ++i) {
        Pelement d = DeriveeElement(m.calcul.get(), ParametreAjuste(i));
        SensibiliteImplicite(dFdy.get(), d);
        derf[k][i] = std::move(d);
    }
}

void Tmodelisation::PrepareEquaDiff(int k)
{
    Tmodele& m = *tabModeles[k];
    etatModele.retire(ModeleLineaire);
    m.Lineaire = false;
    LibereElement(m.fchi2);
    const Telement* racine = m.calcul.get();
    // Without the expected root node no tree is built, and derf[k] stays empty as PrepareModele
    // left it.
    if (racine == nullptr || racine->TypeElement != FonctionGlb)
        return;
    const Telement* F = racine->OperandGlb.get();
    const bool secondOrdre = m.genreC == g_diff2;
    Pelement dFdy = DeriveeElement(F, m.addrY);
    Pelement dFdyp = secondOrdre ? DeriveeElement(F, m.addrYp) : Pelement();
    for (int i = 1; i <= NbreParametres[ParamNormal]; ++i) {
        Tgrandeur* p = ParametreAjuste(i);
        Pelement d = DeriveeElement(F, p);
        if (secondOrdre)
            SensibiliteEquaDiff2(dFdy.get(), dFdyp.get(), d, static_cast<TCodeParam>(i));
        else
            SensibiliteEquaDiff1(dFdy.get(), d, static_cast<TCodeParam>(i));
        // The sensitivity to an initial value starts at 1, that of an initial slope too.
        d->valeurGlb = p == racine->varx ? 1 : 0;
        // The null test keeps a missing parameter from matching a null vary and starting with a
        // slope of 1.
        d->valeurInitDer = p != nullptr && p == racine->vary ? 1 : 0;
        derf[k][i] = std::move(d);
    }
}

void Tmodelisation::VerifGrapheModele()
{
    if (NbreModeles < 1)
        return;
    const Tmodele& m1 = *tabModeles[1];
    const QString x1 = NomGrandeur(m1.indexX);
    const QString y1 = NomGrandeur(m1.indexY);
    // A curve counts as showing the pair even with its axes swapped.
    auto montre = [](const TcourbeModele& c, const QString& a, const QString& b) {
        return (c.nomX == a && c.nomY == b) || (c.nomX == b && c.nomY == a);
    };
    bool adapte = false;
    for (int g = 1; g <= NbreGraphesModele && !adapte; ++g) {
        const TgrapheModele graphe = GrapheModele(g);
        if (!graphe.visible || graphe.courbes.empty())
            continue;
        const TcourbeModele& premiere = graphe.courbes.front();
        // Graph 1 is also accepted when it plots the results of models 1 and 2 against each other,
        // as for a trajectory.
        adapte = montre(premiere, x1, y1) ||
                 (g == 1 && NbreModeles >= 2 && montre(premiere, y1, NomGrandeur(tabModeles[2]->indexY)));
    }
    if (!adapte && ConfirmeOuiNon(QStringLiteral("Modify the graph according to the model?"), 0)) {
        constexpr std::size_t maxiCourbes = 6;
        std::vector<TcourbeModele> principal{{x1, y1}};
        std::vector<TcourbeModele> second;
        for (int k = 2; k <= NbreModeles; ++k) {
            const TcourbeModele c{NomGrandeur(tabModeles[k]->indexX), NomGrandeur(tabModeles[k]->indexY)};
            // Models sharing the first abscissa join graph 1; the first one with another abscissa
            // sets that of graph 2. For x(t), y(t), y(x), graph 1 gets the first two and graph 2
            // the last. A model with a third abscissa is left out.
            if (c.nomX == x1) {
                if (c.nomY != y1 && principal.size() < maxiCourbes)
                    principal.push_back(c);
            } else if (second.empty() || (c.nomX == second.front().nomX && c.nomY != second.front().nomY &&
                                          second.size() < maxiCourbes)) {
                second.push_back(c);
            }
        }
        ChangeCourbes(1, principal);
        if (!second.empty())
            ChangeCourbes(2, second);
        ModeleModifie();
    }
    for (int k = NbreModeles + 1; k <= NbreMaxModeles; ++k)
        tabModeles[k]->VariableEgalAbscisse = false;
}

bool PageGardeSonModele(int p)
{
    // The current page never keeps its old results, since the model text being prepared is applied
    // to it.
    return ModelePagesIndependantes && p != pageCourante && p >= 1 && p <= NbrePages && tabPages[p] &&
           !tabPages[p]->TexteModeleP.isEmpty();
}

void Tmodelisation::PrepareModele()
{
    // A false verifGraphe skips the check for one call only, as it is set again just after.
    if (verifGraphe)
        VerifGrapheModele();
    verifGraphe = true;
    etatModele.ajoute(ModeleLineaire);
    LibereDerivees();
    for (int k = 1; k <= NbreModeles; ++k) {
        switch (tabModeles[k]->genreC) {
        case g_fonction:
            PrepareFonction(k);
            break;
        case g_equation:
            PrepareImplicite(k);
            break;
        case g_diff1:
        case g_diff2:
            PrepareEquaDiff(k);
            break;
        default:
            // A model the engine cannot derive: its fit reports the missing derivatives.
            etatModele.retire(ModeleLineaire);
            tabModeles[k]->Lineaire = false;
            break;
        }
    }
    DefinitUnitesParam();
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    for (int p = 1; p <= NbrePages; ++p) {
        Tpage* page = tabPages[p].get();
        if (page == nullptr)
            continue;
        // One more than NmesMax, so that the index NmesMax is itself valid.
        const auto taille = static_cast<std::size_t>(page->NmesMax) + 1;
        if (PageGardeSonModele(p)) {
            // Its model values stay; the graphs still find room for every model of this text.
            for (int k = 1; k <= NbreModeles; ++k)
                if (page->ValeurTheorique[k].size() < taille)
                    page->ValeurTheorique[k].resize(taille, NaN);
            continue;
        }
        page->ParamAjustes = false;
        page->ModeleCalcule = false;
        page->ModeleErrone = false;
        for (int k = 1; k <= NbreModeles; ++k)
            page->ValeurTheorique[k].assign(taille, NaN);
    }
    etatModele.ajoute(ModeleConstruit);
    // Read after VerifGrapheModele, which may have changed the curves and so the abscissa.
    const TcodeGrandeur abscisse = AbscisseGraphe();
    for (int k = 1; k <= NbreModeles; ++k)
        tabModeles[k]->VariableEgalAbscisse = tabModeles[k]->indexX == abscisse;
}
