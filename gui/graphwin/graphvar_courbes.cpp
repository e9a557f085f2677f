/*
 * Turns the coordinate settings of a graph into the curves it draws. SetCoordonnee is the full
 * path: it resolves the settings' names through VerifCoordonnee, sorts the pages, then lets
 * TconstructeurCourbes add data, model, simulation and band curves. AjouteCourbesAnimation is a
 * shorter path that starts from an empty curve list and relies on codes already resolved, and
 * RafraichitCourbesAnimation then updates its curves in place. Data curves borrow the columns of
 * their page, while constants and many model curves own their vectors. Both building paths reset
 * and set courbeModele and indexCourbeModele, which therefore describe the graph built last.
 */
#include "graphwin/graphvar_courbes.h"

#include "fit/modelegr.h"
#include "fit/modelisation.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graph/reglagesgraphe.h"
#include "model/compile_document.h"
#include "model/compile_fourier.h"
#include "model/compile_modele.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "model/compile_recalcul.h"
#include "util/nan.h"
#include "util/travail_long.h"

#include <cmath>
#include <limits>
#include <vector>

// Points at a curve of the graph's list, so it is valid only while that list keeps the curve; both
// builders reset it before adding curves. When several settings or pages show model 1 in a full
// build, the last one made wins.
TCourbe* courbeModele = nullptr;
// Position of courbeModele in the same graph's curves, -1 when there is none. The two are set
// together, so a change to one must be matched in the other.
int indexCourbeModele = -1;

namespace {

// Worlds of a graph whose curves can be drawn: 1..9.
constexpr TindiceMonde mondeLimite = 10;
// The "without axis" world of a curve setting.
constexpr TindiceMonde mondeSansAxe = 3;
// Number of points of each confidence or prediction band curve, independent of the number of rows
// of the page.
constexpr int pointsBande = 256;

// Accepts null and answers false for it, so a table entry can be tested directly; EstConstante and
// GenreCalcul have no such guard and need a non-null quantity.
bool GenreTrace(const Tgrandeur* g)
{
    return g != nullptr && (g->genreG == Variable || g->genreG == Constante || g->genreG == ConstanteGlb);
}

bool EstConstante(const Tgrandeur* g)
{
    return g->genreG == Constante || g->genreG == ConstanteGlb;
}

// A quantity without a function counts as experimental, which VerifCoordonnee relies on to choose
// a default second ordinate.
TgenreCalcul GenreCalcul(const Tgrandeur* g)
{
    return g->fonct ? g->fonct->genreC : g_experimentale;
}

// {a, b} and {y, x} are the same pair.
bool MemePaire(int a, int b, int y, int x)
{
    return (a == y && b == x) || (a == x && b == y);
}

// The position of the quantity among the document's variables; -1 when it is none of them.
int PositionVariable(const QString& nom)
{
    for (int i = 0; i < NbreVariab; ++i) {
        // The result is a rank in indexVariab, not the quantity's code: a variable listed third
        // gives 2, whatever its index in tabGrandeurs.
        const Tgrandeur* g = tabGrandeurs[indexVariab[static_cast<std::size_t>(i)]];
        if (g != nullptr && g->nom == nom)
            return i;
    }
    return -1;
}

// The smoothed columns page p's last fit left to compute, before its curves read them: those of
// the quantities plotted, or all of them when the curves carry velocity or acceleration vectors
// (read on the smoothed columns). Computed as the fit would have, on the page made current for
// the time; not while a fit or a long work runs, whose end builds the curves again.
void CalculeLissesPage(int p, int X, int Y, const TsetTrace& m)
{
    Tpage& P = *tabPages[p];
    if (P.LissesDues.none() || TravailLongEnCours() || Tmodelisation::AjustementEnCours(&P))
        return;
    // Vectors make any column still due matter, even one of a quantity that is not plotted;
    // without them only X and Y are looked at.
    const bool vecteurs = m.contient(trVitesse) || m.contient(trAcceleration);
    if (!vecteurs && !P.LissesDues.test(static_cast<std::size_t>(X)) &&
        !P.LissesDues.test(static_cast<std::size_t>(Y)))
        return;
    // The calculation is run with pageCourante pointing at page p, and the former value must be
    // put back before anything else reads it.
    const int courante = pageCourante;
    pageCourante = p;
    CalculeLissesDues(P);
    pageCourante = courante;
    // When another page was computed, the constants, parameters and variables of the page that was
    // current are assigned again, as the work may have left those of page p in place. Nothing
    // needs restoring when p was already current.
    if (p != courante && courante >= 1 && courante <= NbrePages && tabPages[courante]) {
        AffecteConstParam(*tabPages[courante], true);
        tabPages[courante]->AffecteVariableP(false);
    }
}

TVecteurPartage VecteurVide(int taille)
{
    // A negative size is brought to 0, since converting it to size_t would ask for a huge vector.
    // The NaN values mean "no value yet": this code only reserves the points and does not compute
    // them.
    return VecteurPropre(TVecteur(static_cast<std::size_t>(std::max(taille, 0)), NaN));
}

// A row of a quantity on page P for a curve on a constant: the variable's value on that row, the
// page's value of a constant, the current value of a global constant.
TVecteur ValeursParLigne(const Tgrandeur& g, const Tpage& P, int n)
{
    // The result has exactly n values whatever the column holds: with n = 5 and a column of 3
    // values, rows 3 and 4 are NaN, and a longer column is cut at n. The vector is a copy, so
    // changing it leaves the page untouched.
    const auto index = static_cast<std::size_t>(g.indexG);
    if (g.genreG == Variable) {
        const TVecteur& colonne = P.ValeurVar[index];
        TVecteur v(static_cast<std::size_t>(n), NaN);
        std::copy_n(colonne.begin(), std::min(colonne.size(), v.size()), v.begin());
        return v;
    }
    const double valeur = g.genreG == Constante ? P.ValeurConst[index] : g.valeurCourante;
    return TVecteur(static_cast<std::size_t>(n), valeur);
}

// The point style is touched only when the setting names a point colour; otherwise the curve keeps
// the one it had.
void CopieStyle(TCourbe& c, TColor couleur, const TCoordonnee& s)
{
    c.setStyle(couleur, s.styleT, s.Motif);
    if (!s.couleurPoint.isEmpty())
        c.setStylePoint(s.couleurPoint, s.codeCouleur);
}

// The uncertainty columns of the page for a curve, read from its first drawn row: a column is
// taken when it has a value there; when only one is, the other is the page's column of zeros.
void AffecteIncertitudes(TCourbe& c, Tpage& P, int X, int Y)
{
    // DebutC has to be set before this call, because the test reads that row alone. For a curve
    // starting at row 5, a column whose value in row 5 is NaN is left out even if later rows have
    // values.
    const auto q = static_cast<std::size_t>(std::max(c.DebutC, 0));
    TcolonneDifferee& ux = P.IncertVar[static_cast<std::size_t>(X)];
    TcolonneDifferee& uy = P.IncertVar[static_cast<std::size_t>(Y)];
    // Read first: a column never given stays without storage.
    c.incertX = std::isfinite(ux.Lit(static_cast<std::ptrdiff_t>(q))) ? VecteurEmprunte(ux) : nullptr;
    c.incertY = !std::isnan(uy.Lit(static_cast<std::ptrdiff_t>(q))) ? VecteurEmprunte(uy) : nullptr;
    // After this step the two pointers are either both set or both null, so one can be tested for
    // the pair.
    if (c.incertX && !c.incertY)
        c.incertY = VecteurEmprunte(P.incertNulle);
    else if (c.incertY && !c.incertX)
        c.incertX = VecteurEmprunte(P.incertNulle);
}

// Builds the curves of one graph during a single Construit call. Settings are taken in order, and
// the flags gathered on the way decide at the end whether the two fallback curves, model interval
// and ":=" model, are still needed. The context is held by reference and must outlive the builder.
class TconstructeurCourbes {
public:
    TconstructeurCourbes(TgrapheTav& graphe, const TcontexteCourbes& contexte)
        : G(graphe), ctx(contexte), avecModele(contexte.modeleOuvert)
    {
    }

    void Construit(TbilanCourbes& bilan);

private:
    // Every curve of this builder goes through here, so that origine stays parallel to the graph's
    // curves; calling AjouteCourbe directly would shift the two.
    TCourbe* Ajoute(TVecteurPartage vx, TVecteurPartage vy, TindiceMonde w, int nbre, Tgrandeur* gx,
                    Tgrandeur* gy, int page, int reglage);
    // Adds what setting i shows of page p in world w. It may add no curve at all, or several.
    void AjouteCourbesCoordonnee(int i, int p, TindiceMonde w);
    // The model curves of setting i on page P, with D its data curve; c the colour of the
    // setting's curves, changed to a model's colour by the curves that take it. Whether a model,
    // parametric, phase-portrait or implicit curve was made.
    bool CourbesModele(int i, Tpage& P, int p, TindiceMonde w, TCourbe& D, TColor& c, bool plusieurs);
    // Passes the colour of model k on to its text, to the optional callback and to
    // modelesGraphiques.
    void ColoreModele(int k, TColor c);

    TgrapheTav& G;
    const TcontexteCourbes& ctx;
    // Set once a setting has the same axes as an explicit model, even if that model is not
    // calculated on the page; it then prevents the interval fallback in Construit.
    bool modeleTrouve = false;
    // Set once a ":=" model has found a setting with its own axes; it then prevents the simulation
    // fallback in Construit.
    bool simulationTrouvee = false;
    // Starts true when the model is open, and becomes true when a setting produced a model curve
    // of some kind.
    bool avecModele;
    // The setting that produced each curve, by index in G's curves.
    std::vector<int> origine;
};

TCourbe* TconstructeurCourbes::Ajoute(TVecteurPartage vx, TVecteurPartage vy, TindiceMonde w, int nbre,
                                      Tgrandeur* gx, Tgrandeur* gy, int page, int reglage)
{
    TCourbe* c = G.AjouteCourbe(std::move(vx), std::move(vy), w, nbre, gx, gy, page);
    // Sizing on the graph's count covers curves that were there before the builder: with 3 curves
    // present, a first call for setting 2 gives {2, 2, 2, 2}. The last entry is the new curve's.
    origine.resize(static_cast<std::size_t>(G.courbes.Count()), reglage);
    origine.back() = reglage;
    return c;
}

void TconstructeurCourbes::ColoreModele(int k, TColor c)
{
    // With superposed pages the text and the callback receive black, while modelesGraphiques below
    // still keeps the curve's own colour.
    const TColor couleur = G.superposePage ? clBlack : c;
    // The results and the LaTeX equations write the model in the colour of its text.
    if (k >= 1 && k <= NbreMaxModeles && tabModeles[k])
        tabModeles[k]->couleur = couleur;
    // The callback is optional, hence the test before the call.
    if (ctx.coloreModele)
        ctx.coloreModele(k, couleur);
    modelesGraphiques[k].couleur = c;
}

void TconstructeurCourbes::AjouteCourbesCoordonnee(int i, int p, TindiceMonde w)
{
    // A world of 10 or more is skipped. This matters in the logic-analyser view, where each active
    // page takes the next world: with 12 active pages, the first 9 are drawn and the last 3 are
    // not.
    if (w >= mondeLimite || p < 1 || p > NbrePages || !tabPages[p])
        return;
    TCoordonnee& s = G.coordonnee[i];
    Tpage& P = *tabPages[p];
    const int X = s.codeX;
    const int Y = s.codeY;
    Tgrandeur* gX = tabGrandeurs[X];
    Tgrandeur* gY = tabGrandeurs[Y];
    if (gX == nullptr || gY == nullptr)
        return;
    const int n = P.nmes();

    // This is written into the setting itself, so the indicator trace stays off for later builds
    // until something sets it again; the same holds for the next line.
    if (G.indicateur == nullptr || optionsIndicateur == 0 || optionsIndicateur == oiNom)
        s.Trace.fixe(trIndicateur, false);
    s.Trace.fixe(trSonagramme, false);
    // From here m and l are working copies. What the branches below remove from them or replace in
    // them is not written back to the setting.
    TsetTrace m = s.Trace;
    Tligne l = s.Ligne;
    // Without a model the line falls back to straight segments for this build only; the setting
    // still asks for the model.
    if (l == LiModele && NbreModeles == 0)
        l = LiDroite;
    // Also a working copy, but passed by reference to CourbesModele, so the vectors added at the
    // end of this method take a model's colour if one was adopted.
    TColor c = s.couleur;
    // The mIncert pattern needs defined uncertainties on both axes. Otherwise the setting takes
    // the pattern whose number is its own rank, and this change stays in the setting.
    if (s.Motif == mIncert && !(IncertDefinie(*gY) && IncertDefinie(*gX)))
        s.Motif = static_cast<Tmotif>(i);

    // A text quantity writes its texts at the points of the page's first curve.
    if (GenreCalcul(gY) == g_texte) {
        // The carrier must already exist, so the order of the settings counts: the text quantity
        // has to come after one that made a curve on this page. If none is found, the loop ends
        // and the quantity goes on to the ordinary handling below.
        for (int j = 0; j < G.courbes.Count(); ++j) {
            TCourbe* porteuse = G.courbes[j];
            if (porteuse->Page != p)
                continue;
            porteuse->trace.fixe(trTexte, true);
            porteuse->couleurTexte = c;
            auto textes = std::make_unique<QStringList>();
            textes->reserve(n);
            for (int ligne = 0; ligne < n; ++ligne)
                textes->append(P.getTexteVar(Y, ligne));
            // One text per row of the page, so that the position in the list matches the row; the
            // curve takes ownership, replacing texts put there by an earlier setting.
            porteuse->texteC = std::move(textes);
            return;
        }
    }

    // A constant gives a horizontal or vertical line, two constants a single point.
    if (EstConstante(gX) || EstConstante(gY)) {
        // The values are copied into vectors owned by the curve, as a constant has no column to
        // borrow.
        TCourbe* K = Ajoute(VecteurPropre(ValeursParLigne(*gX, P, n)),
                            VecteurPropre(ValeursParLigne(*gY, P, n)), w, n, gX, gY, p, i);
        K->Adetruire = true;
        // The traces of the setting are ignored here. With two constants every row has the same
        // coordinates, so one point says it all; with one, the rows spread along a line.
        K->trace = EstConstante(gX) && EstConstante(gY) ? TsetTrace{trPoint} : TsetTrace{trLigne};
        K->setStyle(c, s.styleT, s.Motif);
        // Constants stop here: they get no model, no simulation and no uncertainties.
        return;
    }

    CalculeLissesPage(p, X, Y, m);
    TVecteur& colonneX = P.ValeurVar[static_cast<std::size_t>(X)];
    TVecteur& colonneY = P.ValeurVar[static_cast<std::size_t>(Y)];
    // A quantity without its column on this page has nothing to plot.
    if (colonneX.size() < static_cast<std::size_t>(n) || colonneY.size() < static_cast<std::size_t>(n))
        return;
    // The curve reads the page's own columns without copying them, so their values must not be
    // changed through the curve.
    TCourbe& D = *Ajoute(VecteurEmprunte(colonneX), VecteurEmprunte(colonneY), w, n, gX, gY, p, i);
    CopieStyle(D, c, s);
    AffecteIncertitudes(D, P, X, Y);

    // An empty choice takes the default: straight line for a simulation or traceDefaut 0, points
    // for 1, and for other values points joined by a spline. Only m and l change, so the setting
    // stays empty and follows a later change of the default.
    if (m.vide()) {
        if (modeAcquisition == acqSimulation || traceDefaut == 0) {
            m = {trLigne};
            l = LiDroite;
        } else if (traceDefaut == 1) {
            m = {trPoint};
        } else {
            m = {trLigne, trPoint};
            l = LiSpline;
        }
    }
    // D starts with all the requested traces. The branches below take away what another curve will
    // draw, and the final union can only add back what is still in m.
    D.trace = m;
    D.OptionLigne = LiDroite;
    // True when two models share an ordinate, for instance models 1 and 3 both on quantity 2. Each
    // then needs its own interval curve, since D can carry the number of one model only.
    bool plusieurs = false;
    for (int a = 1; a <= NbreModeles && !plusieurs; ++a)
        for (int b = a + 1; b <= NbreModeles; ++b)
            if (tabModeles[a] && tabModeles[b] && tabModeles[a]->indexY == tabModeles[b]->indexY)
                plusieurs = true;

    // Removes from m the traces already settled, so that the union further down does not give them
    // back to D.
    const auto sansTraits = [](TsetTrace& t) {
        t.fixe(trPoint, false);
        t.fixe(trLigne, false);
        t.fixe(trIndicateur, false);
    };
    bool f = false;
    if (m.contient(trLigne)) {
        if (l == LiModele) {
            // D loses the line, which the model will draw, but keeps its points. With line, point
            // and velocity requested, D.trace is {point, velocity} and m ends as {velocity}.
            D.trace.fixe(trLigne, false);
            sansTraits(m);
            f = CourbesModele(i, P, p, w, D, c, plusieurs);
        } else if (l == LiSpline || l == LiSinc) {
            // The line stays on D here, drawn through the data with the chosen interpolation
            // instead of being left to a model.
            D.CourbeExp = true;
            D.OptionLigne = l;
            sansTraits(m);
        }
    }

    if (ctx.etatModele.contient(SimulationDefinie) && ctx.modeleOuvert) {
        for (int k = 1; k <= NbreModelesDefinis; ++k) {
            const Tmodele* defini = tabModelesDefinis[k].get();
            if (defini == nullptr || defini->indexY != Y || defini->indexX != X)
                continue;
            // Reserved with NaN up to the page's capacity plus one, while n stays the count of
            // measured rows.
            TCourbe* S = Ajoute(VecteurVide(P.NmesMax + 1), VecteurVide(P.NmesMax + 1), w, n, gX, gY, p, i);
            // Simulations use negative numbers, fitted models positive ones: -2 is the second ":="
            // model, 2 the second fitted one. couleurModele is indexed with the same sign.
            S->IndexModele = static_cast<std::int8_t>(-k);
            CopieStyle(*S, couleurModele[-k], s);
            S->trace = {trLigne};
            S->Adetruire = true;
            simulationTrouvee = true;
        }
    }

    if (!m.vide()) {
        // Adds back the traces left in m. When sansTraits has emptied m of the settled ones, this
        // brings no line back to D.
        D.trace = TsetTrace::DepuisBits(D.trace.bits() | m.bits());
        if (f && (m.contient(trVitesse) || m.contient(trAcceleration))) {
            // Vectors of a modelled curve are drawn on the smoothed data.
            TCourbe* L = Ajoute(VecteurEmprunte(P.colonneLisse(X)), VecteurEmprunte(P.colonneLisse(Y)), w, n,
                                gX, gY, p, i);
            CopieStyle(*L, c, s);
            L->trace = {};
            for (Ttrace vecteur : {trVitesse, trAcceleration}) {
                if (m.contient(vecteur)) {
                    // Each vector moves from D to the smoothed curve, so it is never drawn by
                    // both. L starts with no trace and shows nothing but these vectors.
                    D.trace.fixe(vecteur, false);
                    L->trace.fixe(vecteur, true);
                }
            }
        }
    }
    avecModele = avecModele || f;
}

bool TconstructeurCourbes::CourbesModele(int i, Tpage& P, int p, TindiceMonde w, TCourbe& D, TColor& c,
                                         bool plusieurs)
{
    const TCoordonnee& s = G.coordonnee[i];
    const int X = s.codeX;
    const int Y = s.codeY;
    Tgrandeur* gX = tabGrandeurs[X];
    Tgrandeur* gY = tabGrandeurs[Y];
    const int n = P.nmes();
    const bool defini = ctx.etatModele.contient(ModeleDefini);
    bool f = false;
    // For curves whose points are not in any column of the page: the vectors are blank, with the
    // page's rows as count and the setting's axes.
    const auto nouvelle = [&](int reglage) {
        return Ajoute(VecteurVide(P.NmesMax + 1), VecteurVide(P.NmesMax + 1), w, n, gX, gY, p, reglage);
    };

    if (defini) {
        // The intervals as a fit will take them: a page not fitted yet keeps its own as they are.
        TableauBornes debuts;
        TableauBornes fins;
        IntervallesVerifies(P, debuts, fins);
        for (int k = 1; k <= NbreModeles; ++k) {
            const Tmodele* M = tabModeles[k].get();
            // The axes must match in this order, abscissa and ordinate; swapped pairs are left to
            // the parametric and phase cases below, and implicit models to their own case.
            if (M == nullptr || M->indexY != Y || M->indexX != X || M->Implicite)
                continue;
            // With 20 rows, an interval of 5 to 19 gets its own point curve over D, which goes on
            // showing all rows. An interval of 0 to 19 covers the page, so D itself stands for the
            // model's data, unless two models share an ordinate.
            if (debuts[k] > 0 || fins[k] < n - 1 || plusieurs) {
                TCourbe* I =
                    Ajoute(VecteurEmprunte(P.ValeurVar[static_cast<std::size_t>(X)]),
                           VecteurEmprunte(P.ValeurVar[static_cast<std::size_t>(Y)]), w, n, gX, gY, p, i);
                I->DebutC = debuts[k];
                I->finC = fins[k];
                I->trace = {trPoint};
                I->CourbeExp = true;
                I->IndexModele = static_cast<std::int8_t>(k);
                // Called once DebutC is set, as the first row of the interval decides which
                // uncertainty columns are taken.
                AffecteIncertitudes(*I, P, X, Y);
                // Since c is a reference, this colour also reaches the model's curve just below,
                // and the caller's vectors if no later model replaces it.
                c = couleurModele[k];
                CopieStyle(*I, c, s);
            } else {
                D.CourbeExp = true;
                D.IndexModele = static_cast<std::int8_t>(k);
                // A single model covering the whole page keeps the colour of the setting; from two
                // models on, each takes its own so they can be told apart.
                if (NbreModeles > 1)
                    c = couleurModele[k];
            }
            modeleTrouve = true;
            ColoreModele(k, c);

            // Before a calculation there are no model values to draw: the interval and the colour
            // are in place, and the model's curve is skipped.
            if (!P.ModeleCalcule)
                continue;
            // The page's abscissas and model values, borrowed as the model's refresh leaves them.
            TCourbe* Mc = Ajoute(VecteurEmprunte(P.ValeurVar[static_cast<std::size_t>(X)]),
                                 VecteurEmprunte(P.ValeurTheorique[k]), w, n, gX, gY, p, i);
            Mc->IndexModele = static_cast<std::int8_t>(k);
            // Taken right after the curve is added, while it is still the last one; band curves
            // may follow it.
            if (k == 1)
                indexCourbeModele = G.courbes.Count() - 1;
            // With the mHisto pattern the model is drawn as points of that pattern instead of a
            // line, and in the model's own colour even when it is the only one.
            if (s.Motif == mHisto) {
                Mc->trace = {trPoint};
                c = couleurModele[k];
                Mc->setStyle(c, psSolid, mHisto);
            } else {
                Mc->trace = {trLigne};
                CopieStyle(*Mc, c, s);
            }
            Mc->Adetruire = true;
            // Repeated because the mHisto branch may have changed c since the first call.
            ColoreModele(k, c);
            if (k == 1)
                courbeModele = Mc;
            f = true;

            if (M->Lineaire && (avecBandeConfiance || avecBandePrediction)) {
                // Numbers 1 and 2 are the confidence curves, 3 and 4 the prediction curves. With
                // prediction alone enabled, only 3 and 4 are added. Their count is pointsBande,
                // not the rows of the page.
                for (int b = 1; b <= 4; ++b) {
                    if (!((b <= 2 && avecBandeConfiance) || (b >= 3 && avecBandePrediction)))
                        continue;
                    TCourbe* B = Ajoute(VecteurVide(pointsBande), VecteurVide(pointsBande), w, pointsBande,
                                        gX, gY, p, i);
                    B->IndexModele = static_cast<std::int8_t>(k);
                    B->IndexBande = static_cast<std::int8_t>(b);
                    B->CourbeExp = false;
                    B->trace = {trLigne};
                    B->Adetruire = true;
                    B->setStyle(b <= 2 ? clGreen : clLime, b <= 2 ? psDot : psDash, mCroix);
                }
            }
        }
    }

    const Tmodele* M1 = NbreModeles >= 1 ? tabModeles[1].get() : nullptr;
    const Tmodele* M2 = NbreModeles >= 2 ? tabModeles[2].get() : nullptr;
    const bool calcule = defini && P.ModeleCalcule && M1 != nullptr;
    // Two models against quantity 0 that give the two axes of the setting, as x(t) and y(t) do for
    // a plot of y against x. It is tried only if no explicit model matched.
    if (!f && calcule && NbreModeles == 2 && M2 != nullptr && M1->genreC == g_fonction && M1->indexX == 0 &&
        M2->indexX == 0 && MemePaire(M1->indexY, M2->indexY, Y, X)) {
        TCourbe* Pm = nouvelle(i);
        Pm->ModeleParametrique = true;
        // Tells which model gives the abscissa. With model 1 on quantity 1 and model 2 on quantity
        // 2, a plot of 2 against 1 gives true, and a plot of 1 against 2 gives false.
        Pm->ModeleParamX1 = M1->indexY == X;
        Pm->trace = {trLigne};
        Pm->Adetruire = true;
        CopieStyle(*Pm, c, s);
        // One curve represents both models, so both take its colour.
        ColoreModele(2, c);
        ColoreModele(1, c);
        f = true;
    }
    // A single model can supply both axes when they are its ordinate and the quantity of its
    // indexYp, in either order.
    if (!f && calcule && NbreModeles == 1 && (M1->genreC == g_fonction || M1->genreC == g_diff2) &&
        M1->indexX == 0 && MemePaire(M1->indexY, M1->indexYp, Y, X)) {
        TCourbe* Ph = nouvelle(i);
        Ph->PortraitDePhase = true;
        Ph->ModeleParamX1 = M1->indexY == X;
        Ph->trace = {trLigne};
        CopieStyle(*Ph, c, s);
        Ph->Adetruire = true;
        ColoreModele(1, c);
        f = true;
    }
    // An implicit model needs neither matching axes nor a finished calculation here, and only
    // model 1 is considered. Its curve becomes courbeModele, as the loop above skipped it.
    if (!f && M1 != nullptr && M1->Implicite) {
        TCourbe* Im = nouvelle(i);
        Im->IndexModele = 1;
        Im->trace = {trLigne};
        Im->Adetruire = true;
        CopieStyle(*Im, couleurModele[1], s);
        courbeModele = Im;
        indexCourbeModele = G.courbes.Count() - 1;
        f = true;
    }
    // The smoothed columns hold what the page's last fit computed from its models: drawn while
    // that fit stands, never before one nor after the model changed.
    if (!f && calcule &&
        (!P.ValeurLisse[static_cast<std::size_t>(X)].empty() ||
         !P.ValeurLisse[static_cast<std::size_t>(Y)].empty())) {
        // This curve leaves the result false: it is not counted as a model curve, so the vectors
        // stay on D and avecModele is not raised. It keeps the setting's colour, not a model's.
        TCourbe* L = Ajoute(VecteurEmprunte(P.colonneLisse(X)), VecteurEmprunte(P.colonneLisse(Y)), w, n, gX,
                            gY, p, i);
        CopieStyle(*L, s.couleur, s);
        L->trace = {trLigne};
    }
    return f;
}

void TconstructeurCourbes::Construit(TbilanCourbes& bilan)
{
    TindiceMonde w = 1;
    // Superposition with a single page is handled as the plain case, which draws the current page
    // even if it is not active.
    const bool superpose = G.superposePage && NbrePages > 1;
    const bool analyseur = G.OptionGraphe.contient(OgAnalyseurLogique);
    for (int i = 1; i <= maxOrdonnee; ++i) {
        TCoordonnee& s = G.coordonnee[i];
        if (s.codeX == grandeurInconnue)
            continue;
        // World numbers restart for each setting, so the same active page lands on the same axis
        // for all of them.
        if (superpose && analyseur)
            w = 1;
        // In polar view all settings share the mondeY world, whose axis quantity is that of the
        // first setting.
        if (G.OptionGraphe.contient(OgPolaire)) {
            s.iMondeC = mondeY;
            if (i == 1)
                G.monde[mondeY].Axe = s.codeY == grandeurInconnue ? nullptr : tabGrandeurs[s.codeY];
        }
        // An open model imposes points and the model's line on each setting in use. This is stored
        // in the settings and outlasts the build.
        if (ctx.modeleOuvert) {
            s.Trace.fixe(trLigne, true);
            s.Trace.fixe(trPoint, true);
            s.Ligne = LiModele;
        }
        if (superpose) {
            // Each active page in turn; in the logic-analyser view each one on an axis of its own.
            for (int p = 1; p <= NbrePages; ++p) {
                if (!tabPages[p] || !tabPages[p]->Active)
                    continue;
                if (analyseur) {
                    // Inactive pages were skipped before this point and use up no world: with
                    // pages 1 and 3 active, they get worlds 1 and 2.
                    AjouteCourbesCoordonnee(i, p, w);
                    ++w;
                } else {
                    AjouteCourbesCoordonnee(i, p, s.iMondeC);
                }
            }
        } else {
            AjouteCourbesCoordonnee(i, pageCourante, s.iMondeC);
        }
    }

    // The rows of model 1's interval, once per graph, when no setting showed the model.
    if (ctx.etatModele.contient(ModeleDefini) && avecModele && !modeleTrouve && G.courbes.Count() > 0) {
        // Reached for instance with a parametric plot, where a model curve exists but no setting
        // has the axes of model 1. The first curve's vectors and axes are reused, limited to the
        // interval.
        const TCourbe& premiere = *G.courbes[0];
        Tpage* P = premiere.Page >= 1 && premiere.Page <= NbrePages ? tabPages[premiere.Page].get() : nullptr;
        if (P != nullptr && premiere.varX != nullptr && premiere.varY != nullptr) {
            const TCoordonnee& s1 = G.coordonnee[1];
            TCourbe* C = Ajoute(premiere.valX, premiere.valY, premiere.iMondeC, P->nmes(), premiere.varX,
                                premiere.varY, premiere.Page, 1);
            // The bounds come before AffecteIncertitudes, which reads the row given by DebutC.
            C->DebutC = P->Debut[1];
            C->finC = P->Fin[1];
            C->trace = {trPoint};
            AffecteIncertitudes(*C, *P, C->varX->indexG, C->varY->indexG);
            CopieStyle(*C, s1.couleur, s1);
            C->CourbeExp = true;
            C->IndexModele = 1;
        }
    }

    // The first ":=" model drawn against the abscissa of the last curve of its ordinate.
    if (ctx.etatModele.contient(SimulationDefinie) && ctx.modeleOuvert && !simulationTrouvee &&
        G.courbes.Count() > 0 && NbreModelesDefinis >= 1 && tabModelesDefinis[1]) {
        Tmodele& defini = *tabModelesDefinis[1];
        const Tgrandeur* gY = tabGrandeurs[defini.indexY];
        Tpage* P = pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
        // Goes backwards so that the most recent curve with the model's ordinate is chosen, and
        // stops after the first match.
        for (int j = G.courbes.Count() - 1; j >= 0 && gY != nullptr && P != nullptr; --j) {
            const TCourbe& trouvee = *G.courbes[j];
            if (trouvee.varY != gY || trouvee.varX == nullptr)
                continue;
            // origine leads back to the setting that made the curve found, whose style the
            // simulation then takes.
            const TCoordonnee& s = G.coordonnee[origine[static_cast<std::size_t>(j)]];
            TCourbe* S =
                Ajoute(VecteurVide(P->NmesMax + 1), VecteurVide(P->NmesMax + 1), trouvee.iMondeC, P->nmes(),
                       trouvee.varX, trouvee.varY, pageCourante, origine[static_cast<std::size_t>(j)]);
            S->IndexModele = -1;
            // This writes to the model: from now on it has this abscissa, and a later build can
            // match it directly in AjouteCourbesCoordonnee.
            defini.indexX = S->varX->indexG;
            CopieStyle(*S, couleurModele[-1], s);
            S->trace = {trLigne};
            S->Adetruire = true;
            break;
        }
    }

    // Set even when no curve was added, so an empty graph is also marked as built and its scale as
    // needing an update.
    G.modif.fixe(gmEchelle, true);
    G.grapheOK = true;
    bilan.abscisse = PositionVariable(G.coordonnee[1].nomX);
}

} // namespace

// Resolves the names of each setting into codes, moves the valid settings to the front and, when
// none is left, proposes default ones. Codes and NbreOrdonnee are dependable only after this call.
TbilanVerif VerifCoordonnee(TgrapheTav& G, const TcontexteCourbes& contexte)
{
    TbilanVerif bilan;
    int n = 0;
    for (int i = 1; i <= maxOrdonnee; ++i) {
        TCoordonnee& s = G.coordonnee[i];
        int codeY = IndexNom(s.nomY);
        // The range is tested first so that tabGrandeurs is not read with a code beyond cNpoints.
        // A quantity of a kind that cannot be plotted counts as unknown, like a missing one.
        if (codeY > cNpoints || !GenreTrace(tabGrandeurs[codeY]))
            codeY = grandeurInconnue;
        int codeX = IndexNom(s.nomX);
        if (codeX != grandeurInconnue && !GenreTrace(tabGrandeurs[codeX]))
            codeX = grandeurInconnue;
        s.codeX = codeX;
        s.codeY = codeY;
        if (codeX == grandeurInconnue || codeY == grandeurInconnue)
            continue;
        // One axis with uncertainties is enough here, unlike the mIncert pattern, which needs
        // both.
        if (IncertDefinie(*tabGrandeurs[codeY]) || IncertDefinie(*tabGrandeurs[codeX]))
            bilan.incertitudes = true;
        ++n;
        // Closes the gaps while keeping the order: if 1 and 3 are valid and 2 is not, setting 3 is
        // copied onto 2 and n ends at 2. As n never exceeds i, a setting not yet read is never
        // overwritten.
        if (n != i)
            G.coordonnee[n] = s;
    }
    // Clears what is left after the valid settings, including the originals of those moved
    // forward. Names that could not be resolved are lost here, so they do not come back if the
    // quantity appears later.
    for (int i = n + 1; i <= maxOrdonnee; ++i) {
        TCoordonnee& s = G.coordonnee[i];
        s.codeX = grandeurInconnue;
        s.codeY = grandeurInconnue;
        s.iMondeC = mondeY;
        s.nomX.clear();
        s.nomY.clear();
        s.couleurPoint.clear();
        s.Ligne = LiDroite;
    }
    G.NbreOrdonnee = n;

    if (n == 0) {
        const TcodeGrandeur longitude = IndexGrandeur(QStringLiteral("Longitude"));
        const TcodeGrandeur distance = IndexGrandeur(QStringLiteral("Distance"));
        const Tgrandeur* gLongitude = tabGrandeurs[longitude];
        // A polar plot needs both quantities of the pair.
        if (gLongitude != nullptr && gLongitude->genreG == Variable && GenreTrace(tabGrandeurs[distance])) {
            // The polar plot goes to graphe1 when the context gives one, which may be another
            // graph than G.
            TgrapheTav& g1 = contexte.graphe1 != nullptr ? *contexte.graphe1 : G;
            g1.OptionGraphe = {OgPolaire, OgOrthonorme};
            g1.OptionModele = {};
            TCoordonnee& s1 = g1.coordonnee[1];
            s1.Trace = {trPoint};
            // These two are not fields of g1: the change reaches beyond this graph.
            ordreBSpline = 3;
            dimPointBase = 4;
            s1.nomX = tabGrandeurs[longitude]->nom;
            s1.nomY = tabGrandeurs[distance]->nom;
            s1.codeX = longitude;
            s1.codeY = distance;
            g1.NbreOrdonnee = 1;
        }
    }
    // The count is read again instead of n. If the polar plot was set on G it is now 1 and the
    // defaults are skipped; if it went to another graph, G still has none and gets its own.
    if (G.NbreOrdonnee == 0) {
        G.Dessins.Clear();
        for (int m = 0; m <= 6; ++m)
            G.monde[static_cast<std::size_t>(m)].Graduation = gLin;
        // With fewer than two variables there is no pair to plot, and the graph stays without
        // settings.
        if (NbreVariab >= 2) {
            const auto variable = [](int rang) {
                return tabGrandeurs[indexVariab[static_cast<std::size_t>(rang)]];
            };
            TCoordonnee& s1 = G.coordonnee[1];
            s1.nomX = variable(0)->nom;
            s1.nomY = variable(1)->nom;
            s1.codeX = variable(0)->indexG;
            s1.codeY = variable(1)->indexG;
            s1.iMondeC = mondeY;
            bilan.defaut = true;
            G.NbreOrdonnee = 1;
            const Tgrandeur* troisieme = NbreVariab >= 3 ? variable(2) : nullptr;
            // A third variable is added only if it has no function, so calculated quantities are
            // not plotted unasked.
            if (troisieme != nullptr && GenreCalcul(troisieme) == g_experimentale) {
                TCoordonnee& s2 = G.coordonnee[2];
                s2.nomX = variable(0)->nom;
                s2.nomY = troisieme->nom;
                s2.codeX = variable(0)->indexG;
                s2.codeY = troisieme->indexG;
                // An ordinate of the same dimension shares the first one's axis; otherwise it
                // takes the next world, to have its own scale.
                s2.iMondeC = troisieme->MemeDimension(*variable(1)) ? mondeY : mondeY + 1;
                G.NbreOrdonnee = 2;
            }
        }
    } else if (n > 0) {
        // If every setting is without axis, the first is given the mondeY world so that one
        // ordinate axis remains.
        bool tousSansAxe = true;
        for (int i = 1; i <= n; ++i)
            tousSansAxe = tousSansAxe && G.coordonnee[i].iMondeC == mondeSansAxe;
        if (tousSansAxe)
            G.coordonnee[1].iMondeC = mondeY;
    }
    // The curves drawn without uncertainties leave the document's option alone: drawing is no
    // change of the document, and the option comes back into use with the next uncertainties.
    return bilan;
}

// The order matters: settings are resolved first, pages are sorted before curves read their
// columns, and the model pointers are reset before the build sets them.
TbilanCourbes SetCoordonnee(TgrapheTav& G, int indexGr, const TcontexteCourbes& contexte)
{
    TbilanCourbes bilan;
    G.residuNormalise = false;
    bilan.verif = VerifCoordonnee(G, contexte);
    courbeModele = nullptr;
    indexCourbeModele = -1;
    G.indexCourbeEquivalence = -1;
    // Read before the sorting loop, which may settle the pending sort and lose the answer.
    if (pageCourante >= 1 && pageCourante <= NbrePages && tabPages[pageCourante])
        bilan.grilleATrier = tabPages[pageCourante]->TriAfaire;
    for (int p = 1; p <= NbrePages; ++p)
        if (tabPages[p])
            tabPages[p]->Tri();
    TconstructeurCourbes constructeur(G, contexte);
    constructeur.Construit(bilan);
    // Only graph 1 reports the rank of its abscissa; the others answer -1, the same value as for a
    // quantity that is not a variable.
    if (indexGr != 1)
        bilan.abscisse = -1;
    return bilan;
}

// ---- Curves of the animation

namespace {

// The model curves of setting s on page p; whether one was made.
bool AjouteModelesAnimation(TgrapheTav& G, const TcontexteCourbes& ctx, const TCoordonnee& s, Tpage& P, int p,
                            TCourbe*& derniere)
{
    // Unlike the full build, an explicit model gets blank vectors of its own here, not the page's
    // calculated column, and no style: each new curve becomes derniere, which the caller then
    // styles.
    const int X = s.codeX;
    const int Y = s.codeY;
    Tgrandeur* gX = tabGrandeurs[X];
    Tgrandeur* gY = tabGrandeurs[Y];
    const int n = P.nmes();
    bool ajoute = false;
    const auto nouvelle = [&](int indexModele) {
        TCourbe* c =
            G.AjouteCourbe(VecteurVide(P.NmesMax + 1), VecteurVide(P.NmesMax + 1), s.iMondeC, n, gX, gY, p);
        c->IndexModele = static_cast<std::int8_t>(indexModele);
        c->trace = {trLigne};
        c->Adetruire = true;
        derniere = c;
        ajoute = true;
        return c;
    };
    if (ctx.etatModele.contient(ModeleDefini) && P.ModeleCalcule) {
        for (int k = 1; k <= NbreModeles; ++k) {
            const Tmodele* M = tabModeles[k].get();
            if (M != nullptr && M->indexX == X && M->indexY == Y && !M->Implicite)
                nouvelle(k);
        }
        const Tmodele* M1 = NbreModeles == 2 ? tabModeles[1].get() : nullptr;
        const Tmodele* M2 = NbreModeles == 2 ? tabModeles[2].get() : nullptr;
        if (M1 != nullptr && M2 != nullptr && M1->genreC == g_fonction && M1->indexX == 0 &&
            M2->indexX == 0 && MemePaire(M1->indexY, M2->indexY, Y, X)) {
            // Number 0 because the curve belongs to two models at once; ModeleParametrique is what
            // identifies it.
            TCourbe* c = nouvelle(0);
            c->ModeleParametrique = true;
            c->ModeleParamX1 = M1->indexY == X;
        }
    }
    if (ctx.etatModele.contient(SimulationDefinie)) {
        for (int k = 1; k <= NbreModelesDefinis; ++k) {
            const Tmodele* defini = tabModelesDefinis[k].get();
            if (defini != nullptr && defini->indexX == X && defini->indexY == Y)
                nouvelle(-k);
        }
    }
    return ajoute;
}

} // namespace

// Rebuilds the list from the codes found by an earlier VerifCoordonnee; names are not resolved and
// pages are not sorted here.
void AjouteCourbesAnimation(TgrapheTav& G, const TcontexteCourbes& contexte)
{
    G.courbes.Clear();
    // Reset right after the list is emptied, as the old pointer would refer to a curve no longer
    // in it. They stay unset if there is no current page.
    courbeModele = nullptr;
    indexCourbeModele = -1;
    Tpage* courante = pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
    if (courante == nullptr)
        return;
    for (int i = 1; i <= G.NbreOrdonnee && i <= maxOrdonnee; ++i) {
        TCoordonnee& s = G.coordonnee[i];
        if (s.codeX == grandeurInconnue || s.codeY == grandeurInconnue || s.iMondeC >= mondeLimite)
            continue;
        Tgrandeur* gX = tabGrandeurs[s.codeX];
        Tgrandeur* gY = tabGrandeurs[s.codeY];
        if (!GenreTrace(gX) || !GenreTrace(gY))
            continue;
        TCourbe* derniere = nullptr;
        // A constant gives one curve, with the current page's values, even when pages are
        // superposed. The setting's traces are kept, unlike in the full build.
        if (EstConstante(gX) || EstConstante(gY)) {
            const int n = courante->nmes();
            derniere = G.AjouteCourbe(VecteurPropre(ValeursParLigne(*gX, *courante, n)),
                                      VecteurPropre(ValeursParLigne(*gY, *courante, n)), s.iMondeC, n, gX, gY,
                                      pageCourante);
            derniere->Adetruire = true;
            derniere->trace = s.Trace;
        } else {
            for (int p = 1; p <= NbrePages; ++p) {
                Tpage* P = tabPages[p].get();
                // The current page is taken even when inactive; the others need both superposition
                // and their active flag.
                if (P == nullptr || (p != pageCourante && !(G.superposePage && P->Active)))
                    continue;
                const int n = P->nmes();
                TVecteur& colonneX = P->ValeurVar[static_cast<std::size_t>(s.codeX)];
                TVecteur& colonneY = P->ValeurVar[static_cast<std::size_t>(s.codeY)];
                if (colonneX.size() < static_cast<std::size_t>(n) ||
                    colonneY.size() < static_cast<std::size_t>(n))
                    continue;
                TCourbe* D = G.AjouteCourbe(VecteurEmprunte(colonneX), VecteurEmprunte(colonneY), s.iMondeC,
                                            n, gX, gY, p);
                D->trace = s.Trace;
                derniere = D;
                // The call comes last in the condition because it adds curves: it must run only
                // when a model line is asked for. D gives up its line only if a model curve was
                // really made.
                if (s.Trace.contient(trLigne) && s.Ligne == LiModele &&
                    AjouteModelesAnimation(G, contexte, s, *P, p, derniere))
                    D->trace.fixe(trLigne, false);
            }
        }
        if (derniere == nullptr)
            continue;
        CopieStyle(*derniere, s.couleur, s);
        // Reached only when the setting produced a curve, so a world without one is not marked by
        // this setting.
        G.monde[static_cast<std::size_t>(s.iMondeC)].defini = true;
    }
    // The model curve of model 1 on the current page, for the tools that read it.
    for (int j = 0; j < G.courbes.Count(); ++j) {
        TCourbe* c = G.courbes[j];
        // Adetruire separates the model's curve from a data curve that might carry the same
        // number; the first match is kept.
        if (c->Page == pageCourante && c->IndexModele == 1 && c->Adetruire) {
            courbeModele = c;
            indexCourbeModele = j;
            break;
        }
    }
    G.monde[mondeX].defini = true;
}

// Updates the current page's curves without rebuilding the list, so pointers such as courbeModele
// stay valid. Borrowed columns already follow the page, and only the lines on a constant are
// written again.
void RafraichitCourbesAnimation(TgrapheTav& G)
{
    Tpage* P = pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
    if (P == nullptr)
        return;
    const int n = P->nmes();
    for (int j = 0; j < G.courbes.Count(); ++j) {
        TCourbe& c = *G.courbes[j];
        if (c.Page != pageCourante)
            continue;
        // Each curve covers all the rows again: 0 to 9 for 10 rows, and an end of -1, hence no
        // row, for an empty page.
        c.DebutC = 0;
        c.finC = n - 1;
        // Only curves on a constant pass, and these own their vectors. Writing through a borrowed
        // one would overwrite the page's column. A parametric curve also has number 0, but its
        // axes are variables, so it is left alone.
        if (!c.Adetruire || c.IndexModele != 0 || c.varX == nullptr || c.varY == nullptr ||
            !(EstConstante(c.varX) || EstConstante(c.varY)))
            continue;
        // Both vectors: the variable beside a constant may itself depend on it.
        *c.valX = ValeursParLigne(*c.varX, *P, n);
        *c.valY = ValeursParLigne(*c.varY, *P, n);
    }
}
