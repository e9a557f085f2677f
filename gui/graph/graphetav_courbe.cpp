// The drawing of one curve: its plot modes in their fixed order, its colour and pens, its point
// markers and uncertainty marks, its fit-bound handles and its axis titles.
#include "graph/graphetav_courbe.h"

#include "graph/couleursgraphe.h"
#include "graph/decoupe.h"
#include "graph/reglagesgraphe.h"
#include "graph/sortiegraphe.h"
#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_expression.h"
#include "model/compile_modele.h"
#include "platform/canevas.h"
#include "util/tavutil_couleurs.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

// Draws one curve of the graph in a single pass. TraceCourbe builds a short-lived tracer whose
// Trace settles the row range and base colour, then runs the plot modes, with fit handles and axis
// titles last. For markers, Points calls MiseEnPlaceMotifs once to fix shape, pens, brush and base
// row in the tracer's fields, and Point then reads those fields for each row kept. The graph's
// canvas, pen, brush and histogram counters are shared by the steps, so a step that alters them
// has to restore them or set them again before the next drawing. Colonne and Rangee give plain
// pixels for geometry, while WindowX and WindowRT can give codes instead of a pixel.
const TVecteur TtraceurCourbe::vide;

namespace {

// Only these three shapes use the bar base and half width worked out at the start of
// MiseEnPlaceMotifs; the sampled and spectrum shapes compute a base of their own.
bool EstBarre(Tmotif m)
{
    return m == mHisto || m == mBarreD || m == mBarreG;
}

bool EstCode(int pixel)
{
    return pixel == pixelInvalide || pixel == pixelAuDela || pixel == pixelEnDeca;
}

// Capping the size at NbreLignesMax before the cast keeps the result within int, and an empty
// vector gives 0, so a last row computed as size minus one becomes -1.
int TailleVecteur(const TVecteur& v)
{
    return static_cast<int>(std::min<std::size_t>(v.size(), static_cast<std::size_t>(NbreLignesMax)));
}

} // namespace

// Draws the shapes that need nothing but a centre and a half size, and returns false for the
// others so that DessineMotif can handle them. Hollow and filled variants share the same call: the
// brush selected by the caller makes the difference.
bool DessineFormeSimple(TgrapheTav& g, int x, int y, int d, Tmotif motif)
{
    switch (motif) {
    case mCroix:
        g.Segment(x - d, y, x + d, y);
        g.Segment(x, y - d, x, y + d);
        return true;
    case mCroixDiag:
        g.Segment(x - d, y - d, x + d, y + d);
        g.Segment(x + d, y - d, x - d, y + d);
        return true;
    case mCercle:
    case mCerclePlein:
        g.Ellipse(x - d, y - d, x + d + 1, y + d + 1);
        return true;
    case mCarre:
    case mCarrePlein:
        g.Rectangle(x - d, y - d, x + d, y + d);
        return true;
    case mLosange: {
        const QPoint losange[5] = {{x - d, y}, {x, y - d}, {x + d, y}, {x, y + d}, {x - d, y}};
        g.Polyline(losange, 5);
        return true;
    }
    default:
        return false;
    }
}

void TgrapheTav::TraceMotif(int xi, int yi, Tmotif motif)
{
    if (canvas == nullptr) {
        return;
    }
    // The pen is saved and put back around the marker, but the brush is used as the caller left
    // it.
    const QPen ancienne = canvas->pen();
    canvas->setPen(QPen(ancienne.color(), penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    DessineFormeSimple(*this, xi, yi, dimPoint, motif);
    canvas->setPen(ancienne);
}

void TgrapheTav::TraceCourbe(int index)
{
    // The index has to be checked here because the tracer's constructor dereferences the curve at
    // once.
    if (canvas == nullptr || index < 0 || index >= courbes.Count()) {
        return;
    }
    TtraceurCourbe(*this, index).Trace();
}

// ---- Dispatcher

TtraceurCourbe::TtraceurCourbe(TgrapheTav& graphe, int index)
    : g(graphe), c(*graphe.courbes[index]), index(index), mx(graphe.monde[mondeX]),
      my(graphe.monde[static_cast<std::size_t>(std::clamp(c.iMondeC, mondeY, maxMonde))]),
      polaire(graphe.OptionGraphe.contient(OgPolaire)),
      largeurFenetre(std::max(1, graphe.LimiteFenetre.width()))
{
}

// Gives null both for a page number out of range and for a page that does not exist, so callers
// test the result before using it.
Tpage* TtraceurCourbe::Page() const
{
    return c.Page >= 0 && c.Page <= NbreMaxPages ? tabPages[static_cast<std::size_t>(c.Page)].get() : nullptr;
}

// Tells whether the abscissa is the sort quantity or the frequency. Points thins and narrows the
// rows only in that case, since Resserre trims from the two ends and would be wrong for a curve
// that comes back into view in the middle.
bool TtraceurCourbe::AbscisseTriee() const
{
    return c.varX != nullptr && (c.varX == tabGrandeurs[indexTri] || c.varX == tabGrandeurs[cFrequence]);
}

// Moves each end inwards while WindowX gives a negative value there. The two tests against the
// other end leave at least one row, even when no row is in view.
void TtraceurCourbe::Resserre(int& premier, int& dernier) const
{
    const TVecteur& x = X();
    while (premier < dernier && g.WindowX(x[static_cast<std::size_t>(premier)]) < 0) {
        ++premier;
    }
    while (dernier > premier && g.WindowX(x[static_cast<std::size_t>(dernier)]) < 0) {
        --dernier;
    }
}

namespace {

// Unlike WindowX, this keeps a real position for values off the scale, so that widths and gaps can
// be measured. The clamp at 1e8 keeps the conversion to int defined and leaves room to subtract
// two results; only NaN gives pixelInvalide.
int PixelSansCode(const Tmonde& w, double s)
{
    const double p = w.a * s + w.b;
    return std::isnan(p) ? pixelInvalide : static_cast<int>(std::nearbyint(std::clamp(p, -1e8, 1e8)));
}

// The pixel of scale value s on world w, held within one band's length beyond the band. A value
// whose logarithm is undefined (zero or below) lies infinitely far on the low side.
int PixelAuDelaDeLaBande(const Tmonde& w, double s)
{
    // Minus infinity then follows the sign of the slope. With a band from 100 to 500 and a
    // negative slope, p becomes plus infinity and is held at 500 + 400 = 900, beyond the low end
    // of the scale.
    if (std::isnan(s)) {
        s = -std::numeric_limits<double>::infinity();
    }
    const double p = w.a * s + w.b;
    const double etendue = std::abs(static_cast<double>(w.maxiInt) - w.miniInt);
    const double bas = std::min(w.miniInt, w.maxiInt) - etendue;
    const double haut = std::max(w.miniInt, w.maxiInt) + etendue;
    // A zero slope multiplied by an infinite value gives NaN, which the clamp would let through to
    // the int conversion, hence the separate test.
    return static_cast<int>(std::nearbyint(std::isnan(p) ? haut : std::clamp(p, bas, haut)));
}

} // namespace

int TtraceurCourbe::Colonne(double s) const
{
    return PixelSansCode(mx, s);
}

int TtraceurCourbe::Rangee(double s) const
{
    return PixelSansCode(my, s);
}

void TtraceurCourbe::Trace()
{
    // A negative bound stands for one not yet set: the start becomes row 0 and the end the last
    // row of the page, or of X when there is no page.
    if (c.DebutC < 0) {
        c.DebutC = 0;
    }
    Tpage* page = Page();
    if (c.finC < 0) {
        c.finC = page != nullptr ? page->nmes() - 1 : TailleVecteur(X()) - 1;
    }
    // An axis that has no quantity yet takes this curve's; one already set is kept.
    if (mx.Axe == nullptr) {
        mx.Axe = c.varX;
    }
    if (my.Axe == nullptr) {
        my.Axe = c.varY;
    }
    if (c.finC < c.DebutC) {
        return;
    }
    // The fit bound may lie past the data, so drawing stops at the shorter vector: finC = 99 with
    // 80 values of X and 100 of Y gives 79. An empty vector gives -1, which Points and the handle
    // test both reject.
    dernierPoint = std::min({c.finC, TailleVecteur(X()) - 1, TailleVecteur(Y()) - 1});

    // Superposed pages are told apart by reperePage: 0 changes the line style, 1 the marker shape
    // and 2 the colour. Page 0 is left out of all three.
    const bool superpose = g.superposePage && c.Page != 0;
    if (superpose && reperePage == 2) {
        couleur = CouleurPageDefaut(c.Page);
    } else {
        couleur = impressionMono ? clBlack : c.Couleur;
    }
    // The statistics drawing replaces the markers, so the point mode is removed before it is
    // tested further down.
    if (c.trace.contient(trStat)) {
        c.trace.fixe(trPoint, false);
    }
    if (my.Graduation == gBits && g.TraceBits(c, couleur)) {
        return;
    }
    if (c.trace.contient(trIntensite)) {
        g.TraceIntensite(c);
    }
    if (c.trace.contient(trIndicateur)) {
        // The name alone is no colouring.
        const bool dessinable = g.indicateur != nullptr && (optionsIndicateur & ~oiNom) != 0;
        // The mode is removed from the curve, not just skipped, because the marker code tests it
        // again to choose its colours.
        if (!dessinable) {
            c.trace.fixe(trIndicateur, false);
        } else {
            // The page's own indicator has to be installed before the call, and the markers drawn
            // later read the same g.indicateur.
            if (page != nullptr && page->indicateurP != nullptr) {
                g.indicateur = page->indicateurP;
            }
            g.TraceIndicateur(c);
        }
    }
    if (c.trace.contient(trCouleursSpectre) && !impressionMono) {
        g.TraceBandeSpectre(c);
    }
    // A sonagram ends the drawing here: no markers, line, handles or axis titles follow.
    if (c.trace.contient(trSonagramme)) {
        g.TraceSonagramme(c);
        return;
    }
    if (c.trace.contient(trPoint)) {
        g.CreatePen(psSolid, 1, couleur);
        // Points shrink to bare pixels only when the base size is 1 and no uncertainty has to be
        // shown, or when the curve asks for pixels. MiseEnPlaceMotifs can still cancel this for
        // shapes that need their full drawing.
        const bool incertitudes = avecEllipse && ((c.varY != nullptr && IncertDefinie(*c.varY)) ||
                                                  (c.varX != nullptr && IncertDefinie(*c.varX)));
        modePixel = (dimPointBase == 1 && !incertitudes) || c.Motif == mPixel;
        // A marker on the edge of the plot is drawn whole.
        const int d = g.dimPoint + 1;
        const TdecoupeZone decoupe(*g.canvas, g.LimiteCourbe.adjusted(-d, -d, d, d));
        Points();
        // Points leaves in couleur the colour of the last marker; the page's colour is put back so
        // that the line and the marks after it identify the page.
        if (c.trace.contient(trIndicateur) && superpose && reperePage == 2) {
            couleur = CouleurPageDefaut(c.Page);
        }
    }
    const TPenStyle style = superpose && reperePage == 0
                                ? styleCourbe[static_cast<std::size_t>(IndexCouleurPage(c.Page))]
                                : c.StyleT;
    g.CreatePen(style, penWidthEcran, couleur);
    if (c.trace.contient(trLigne)) {
        // After a zoom the curve goes on past the scale: only its part inside the plot shows.
        const TdecoupeZone decoupe(*g.canvas, g.LimiteCourbe.adjusted(0, 0, 1, 1));
        if (c.decalage != 0) {
            LigneDecalee();
        } else {
            Ligne();
        }
    }
    if (c.trace.contient(trStat)) {
        g.TraceStat(c, couleur);
    }
    if (c.trace.contient(trTexte)) {
        g.TraceTexte(c, couleur);
    }
    if (c.trace.contient(trResidus)) {
        g.TraceResidus(c, couleur);
    }
    if (c.trace.contient(trVitesse)) {
        g.TraceVecteurs(c, 1, couleur);
    }
    if (c.trace.contient(trAcceleration)) {
        g.TraceVecteurs(c, 2, couleur);
    }

    // Handles are drawn in the whole start and end styles, never the vertical ones. SetBorne
    // relies on this: traceBorne inverts pixels, so drawing the same shape at the same place again
    // erases it. Each bound is also checked against dernierPoint before it indexes X and Y.
    if (c.CourbeExp && g.borneVisible && c.Page == pageCourante && !impressionEnCours && !imageEnCours &&
        c.DebutC <= dernierPoint) {
        int x = 0;
        int y = 0;
        g.WindowRT(X()[static_cast<std::size_t>(c.DebutC)], Y()[static_cast<std::size_t>(c.DebutC)],
                   c.iMondeC, x, y);
        g.traceBorne(x, y, bsDebut, couleur, c.IndexModele);
        if (c.finC <= dernierPoint) {
            g.WindowRT(X()[static_cast<std::size_t>(c.finC)], Y()[static_cast<std::size_t>(c.finC)],
                       c.iMondeC, x, y);
            g.traceBorne(x, y, bsFin, couleur, c.IndexModele);
        }
    }

    if (polaire || c.varY == nullptr) {
        return;
    }
    // A title is written only if the quantity's name is not yet among those of the axis, so curves
    // sharing a quantity do not repeat it.
    if (g.avecAxeY && my.TitreAxe.MyIndexOf(c.varY->nom) < 0) {
        g.TraceTitreAxe(c.varY, c.iMondeC, index);
    }
    const Tmonde& debut = g.monde[static_cast<std::size_t>(g.mondeDebut)];
    if (g.empilePage && c.iMondeC == g.mondeDebut && debut.TitreAxe.MyIndexOf(c.varY->nom) < 0) {
        g.TraceTitreAxe(c.varY, c.iMondeC, index);
    }
    if (g.avecAxeX && c.varX != nullptr && mx.TitreAxe.MyIndexOf(c.varX->nom) < 0) {
        g.TraceTitreAxe(c.varX, mondeX, index);
    }
}

// ---- Markers

void TtraceurCourbe::Points()
{
    if (dernierPoint < c.DebutC) {
        return;
    }
    MiseEnPlaceMotifs();

    // Point colours computed from an expression read the rows of the curve's own page.
    Tpage* page = Page();
    const bool autrePage = couleurExpression && page != nullptr && c.Page != pageCourante;
    if (autrePage) {
        page->AffecteVariableP(false);
    }

    int premier = c.DebutC;
    int dernier = dernierPoint;
    int pas = std::max(1, g.PasPoint);
    // In a time animation the range shrinks to the single row NumAnim, or to nothing when that row
    // is past the data.
    if (g.avecAnimTemporelle) {
        premier = c.NumAnim;
        dernier = std::min(c.NumAnim, dernierPoint);
    } else if (AbscisseTriee()) {
        // Keeps about two markers per pixel column: 10000 intervals in a window 1000 wide give a
        // step of 5. If a zoom leaves only 3000 of those rows in view, the step is recomputed as
        // 3000 / 2000 = 1 and every visible row is drawn.
        pas = std::max({1, (c.finC - c.DebutC) / (2 * largeurFenetre), g.PasPoint});
        if (g.PasPoint == 1 && pas > 1 && !polaire) {
            Resserre(premier, dernier);
            pas = std::max(1, (dernier - premier + 1) / (2 * largeurFenetre));
        }
    }
    if (premier >= 0) {
        // Starts on a multiple of the step, so the rows chosen do not shift when the first row
        // changes: from row 7 with step 5, drawing begins at 10.
        const int debut = premier % pas == 0 ? premier : premier + (pas - premier % pas);
        for (int i = debut; i <= dernier; i += pas) {
            // A line spectrum thinned to the screen keeps the highest line of each group, so
            // that its peaks keep their height.
            int k = i;
            if (motif == mSpectre) {
                const TVecteur& y = Y();
                // The strict comparison keeps the earlier row when two heights are equal.
                for (int j = i + 1; j < i + pas && j <= dernier; ++j)
                    if (y[static_cast<std::size_t>(j)] > y[static_cast<std::size_t>(k)])
                        k = j;
            }
            Point(k);
        }
    }

    // Undoes the page switch made above, so that the variables refer to the current page again.
    if (autrePage && pageCourante >= 1 && pageCourante <= NbreMaxPages && tabPages[pageCourante]) {
        tabPages[pageCourante]->AffecteVariableP(false);
    }
    // Filled markers leave a brush and overlaid histograms leave the merge mode; both are cleared
    // before the line is drawn.
    g.canvas->setBrush(Qt::NoBrush);
    g.SetPenMode(pmCopy);
}

// Half the mean gap between columns, reduced to half the narrowest gap when there are fewer than
// 64 intervals, so unevenly spaced bars do not overlap. Columns 100 to 300 over 10 intervals give
// 10; a narrowest gap of 12 brings it to 6, then 5 once a pixel is taken off for spacing. Zero
// makes a histogram bar a single line.
int TtraceurCourbe::DemiLargeurBarres() const
{
    // One point has no neighbour to share the width with: a plain bar.
    const int intervalles = dernierPoint - c.DebutC;
    if (intervalles <= 0) {
        return 0;
    }
    const TVecteur& x = X();
    const int x1 = Colonne(x[static_cast<std::size_t>(c.DebutC)]);
    const int x2 = Colonne(x[static_cast<std::size_t>(dernierPoint)]);
    if (x1 == pixelInvalide || x2 == pixelInvalide) {
        return 0;
    }
    int demi = std::abs(x2 - x1) / intervalles / 2;
    if (intervalles < 64) {
        for (int i = c.DebutC; i < dernierPoint; ++i) {
            const int a = Colonne(x[static_cast<std::size_t>(i)]);
            const int b = Colonne(x[static_cast<std::size_t>(i + 1)]);
            if (a != pixelInvalide && b != pixelInvalide) {
                demi = std::min(demi, std::abs(b - a) / 2);
            }
        }
    }
    if (demi > 1) {
        --demi;
    }
    return demi;
}

// Settles the shape by successive replacements whose order matters: a later rule overrides an
// earlier one, and the final switch prepares pens and brushes for the shape that remains. Pen
// width is chosen before the page's marker is substituted.
void TtraceurCourbe::MiseEnPlaceMotifs()
{
    motif = c.Motif;
    couleurIndicateur = c.trace.contient(trIndicateur) && (optionsIndicateur & oiEchelleTeinte) != 0 &&
                        g.indicateur != nullptr;
    couleurSpectre = c.trace.contient(trCouleursSpectre);

    if (EstBarre(motif)) {
        // Bars need linear scales on both axes; otherwise the curve falls back to crosses.
        if (my.Graduation != gLin || mx.Graduation != gLin) {
            motif = mCroix;
        } else {
            base = std::clamp(Rangee(my.mini), my.miniInt, my.maxiInt);
            demiLargeur = DemiLargeurBarres();
            ++g.numeroHisto;
        }
    }
    if (couleurIndicateur && g.IndicateurIncolore() && motif != mCerclePlein && motif != mCarrePlein) {
        motif = mCerclePlein;
    }
    if (couleurSpectre) {
        motif = mCerclePlein;
    }

    couleurExpression = false;
    // grandeurAux is a shared work quantity, so the expression is compiled again for each curve.
    // Colouring by expression stays off unless compilation succeeds and yields something to
    // evaluate.
    if (!c.couleurPoint.isEmpty() && grandeurAux != nullptr && grandeurAux->fonct != nullptr) {
        Tfonction& f = *grandeurAux->fonct;
        f.expression = c.couleurPoint;
        f.addrY = nullptr;
        f.depend.set();
        int position = 0;
        int longueur = 0;
        couleurExpression = compileF(f, position, longueur, false, ParamNormal, 0) && f.calcul != nullptr;
    }

    const bool incertitudes = avecEllipse && ((c.varY != nullptr && IncertDefinie(*c.varY)) ||
                                              (c.varX != nullptr && IncertDefinie(*c.varX)));
    if (incertitudes) {
        if (!EstBarre(motif) && motif != mEchantillon && motif != mSpectre) {
            motif = mIncert;
        }
    } else if (motif == mIncert) {
        // Without uncertainties the uncertainty shape has nothing to show, so one of six ordinary
        // markers is taken by curve number: index 7 gives entry 1 + 7 % 6 = 2.
        motif = motifOrdonnee[static_cast<std::size_t>(1 + index % 6)];
    }

    largeurPlume = motif <= mLosange && c.finC < 32 ? penWidthEcran : 1;
    if (motif == mSpectre) {
        largeurPlume = penWidthEcran;
        if (dernierPoint >= 2) {
            // The pen is no wider than the gap between two neighbouring lines, so they stay
            // distinct; the test on dernierPoint guarantees that row 2 exists.
            const int ecart = std::abs(Colonne(X()[2]) - Colonne(X()[1]));
            largeurPlume = std::min(largeurPlume, std::max(1, ecart));
        }
    }
    g.CreatePen(psSolid, largeurPlume, couleur);

    if (!g.avecAnimTemporelle && g.superposePage && motif <= mCarrePlein && c.Page != 0 && reperePage == 1) {
        motif = motifCourbe[static_cast<std::size_t>(IndexCouleurPage(c.Page))];
    }

    brossePleine = false;
    // A wide pen turns the pixel into a small disc: width 3 gives a half size of 1. Zero is what
    // tells Point to draw one true pixel.
    if (modePixel && g.penWidth > 1) {
        g.CreateSolidBrush(couleur);
        demiPixel = g.penWidth / 2;
    } else {
        demiPixel = 0;
    }

    switch (motif) {
    case mCerclePlein:
    case mCarrePlein:
        g.CreateSolidBrush(couleur);
        brossePleine = true;
        break;
    case mIncert:
        modePixel = false;
        break;
    case mEchantillon:
        // Stems start from zero on a linear scale and from the scale's minimum otherwise, where
        // zero may have no position. The clamp moves a base outside the plot to its nearest edge.
        base = std::clamp(my.Graduation == gLin ? Rangee(0) : Rangee(my.mini), my.miniInt, my.maxiInt);
        g.CreateSolidBrush(couleur);
        brossePleine = true;
        modePixel = false;
        break;
    case mHisto:
        if (demiLargeur < 11) {
            g.CreateSolidBrush(couleur);
            brossePleine = true;
            largeurPlume = 1;
            g.CreatePen(psSolid, 1, couleur);
            // From the second bar series on, drawing merges with what is already there, so narrow
            // bars do not simply cover the earlier ones.
            if (g.numeroHisto > 1) {
                g.SetPenMode(pmMerge);
            }
        } else {
            // Room is made for the thicker outline, and the hatching changes with each series. The
            // double modulo keeps the table index between 0 and 2 even for a negative counter: -1
            // gives 2.
            demiLargeur -= 2;
            if (c.IndexModele == 0 || c.CourbeExp) {
                static constexpr TBrushStyle hachures[3] = {bsFDiagonal, bsHorizontal, bsVertical};
                g.createHatchBrush(hachures[((g.indexHisto % 3) + 3) % 3], couleur);
                g.indexHisto = (g.indexHisto + 1) % 3;
                largeurPlume = 3;
            } else {
                g.createHatchBrush(bsHorizontal, couleur);
                largeurPlume = 1;
            }
            g.CreatePen(psSolid, largeurPlume, couleur);
        }
        break;
    case mSpectre: {
        // The whole spectrum, baseline included, is moved right and up by the same number of
        // pixels, which sets successive spectra out along a diagonal.
        decalageSpectre = g.OptionGraphe.contient(OgAnalyseurLogique) ? 0 : c.decalage * facteurDecalage;
        base = std::clamp(my.Graduation == gLin ? Rangee(0) : Rangee(my.mini), my.miniInt, my.maxiInt);
        const int x1 = Colonne(X()[static_cast<std::size_t>(c.DebutC)]);
        const int x2 = Colonne(X()[static_cast<std::size_t>(dernierPoint)]);
        const int o = decalageSpectre;
        g.Segment(x1 + o, base - o, x2 + o, base - o);
        modePixel = false;
        break;
    }
    case mBarreD:
    case mBarreG:
        largeurPlume = 3;
        g.CreatePen(psSolid, 3, couleur);
        break;
    default:
        break;
    }
    // A pixel is one pixel whatever the pen the marker would have had.
    if (modePixel && demiPixel == 0) {
        g.CreatePenFin(psSolid, couleur);
    }
}

void TtraceurCourbe::Point(int i)
{
    const double xv = X()[static_cast<std::size_t>(i)];
    const double yv = Y()[static_cast<std::size_t>(i)];
    // The indicator takes precedence over spectral colours, and those over the expression. The pen
    // and brush are set again for each row because the colour depends on it.
    if (couleurIndicateur) {
        couleur = g.CouleurIndicateur(yv);
        g.CreateSolidBrush(couleur);
        if (motif == mCerclePlein || motif == mCarrePlein) {
            g.CreatePenFin(psSolid, clBlack);
        } else {
            g.CreatePen(psSolid, 1, couleur);
        }
    } else if (couleurSpectre) {
        couleur = CouleurLambda(xv);
        g.CreateSolidBrush(couleur);
        g.CreatePen(psSolid, 1, couleur);
    } else if (couleurExpression) {
        // The row has to be loaded first, since the compiled expression is evaluated on the
        // current variable values.
        AffecteLigne(i);
        const double v = EvalueElement(grandeurAux->fonct->calcul);
        couleur = c.codeCouleur == tHue ? CouleurArcEnCiel(v) : CouleurBleuRouge(v);
        g.CreateSolidBrush(couleur);
        g.CreatePen(psSolid, 1, couleur);
    }

    int x = 0;
    int y = 0;
    g.WindowRT(xv, yv, c.iMondeC, x, y);
    if (x < 1 || EstCode(y) || y < my.miniInt || y > my.maxiInt) {
        return;
    }
    if (modePixel) {
        if (demiPixel == 0) {
            g.canvas->drawPoint(x, y);
        } else {
            g.Ellipse(x - demiPixel, y - demiPixel, x + demiPixel + 1, y + demiPixel + 1);
        }
        return;
    }
    const Tpage* page = Page();
    const bool inactif = page != nullptr && !page->getPointActif(i);
    // An inactive row is drawn in silver with a ring of twice the marker size, then the curve's
    // pen and brush are restored for the next row.
    if (inactif) {
        g.CreatePenFin(psSolid, clSilver);
        if (brossePleine) {
            g.CreateSolidBrush(clSilver);
        }
    }
    DessineMotif(i, x, y);
    if (inactif) {
        const int d = 2 * g.dimPoint;
        g.canvas->setBrush(Qt::NoBrush);
        g.Ellipse(x - d, y - d, x + d + 1, y + d + 1);
        g.CreatePen(psSolid, largeurPlume, couleur);
        if (brossePleine) {
            g.CreateSolidBrush(couleur);
        }
    }
}

void TtraceurCourbe::DessineMotif(int i, int x, int y)
{
    const int d = g.dimPoint;
    if (DessineFormeSimple(g, x, y, d, motif)) {
        return;
    }
    switch (motif) {
    case mIncert:
        MarqueIncertitude(i, x, y);
        break;
    case mEchantillon:
        g.Segment(x, base, x, y);
        g.Ellipse(x - d, y - d, x + d + 1, y + d + 1);
        break;
    case mHisto:
        if (demiLargeur == 0) {
            g.Segment(x, base, x, y);
        } else {
            g.Rectangle(x - demiLargeur, base, x + demiLargeur, y);
        }
        break;
    case mSpectre: {
        const int o = decalageSpectre;
        g.Segment(x, base, x + o, base - o);
        g.Segment(x + o, base - o, x + o, y - o);
        break;
    }
    case mReticule: {
        int x0 = 0;
        int y0 = 0;
        g.WindowXY(mx.mini, my.mini, c.iMondeC, x0, y0);
        if (y != y0) {
            g.Segment(x0, y, x, y);
        }
        if (x != x0) {
            g.Segment(x, y0, x, y);
        }
        g.Ellipse(x - d, y - d, x + d + 1, y + d + 1);
        break;
    }
    // The two bar shapes sit 2 pixels either side of the point: with a pen 3 wide they cover x-3
    // to x-1 and x+1 to x+3, so two series at the same abscissa stay side by side.
    case mBarreD:
        g.Segment(x - 2, base, x - 2, y);
        break;
    case mBarreG:
        g.Segment(x + 2, base, x + 2, y);
        break;
    case mLigneH:
        g.Segment(x - d, y, x + d, y);
        break;
    default: // mPixel and mLigneEuler come from the pixel mode
        break;
    }
}

// Turns the uncertainties of row i into two opposite corners, converts them to pixels and draws an
// ellipse, a cross or a rectangle according to avecIncertRect. The small mark is used when the
// vectors lack the row, a value is not finite, or both corners fall on one pixel.
void TtraceurCourbe::MarqueIncertitude(int i, int x, int y)
{
    const int d = g.dimPoint;
    const int w = penWidthEcran;
    // The small mark of the chosen shape.
    auto repli = [&](int bras) {
        switch (avecIncertRect) {
        case 0:
            g.Ellipse(x - d, y - d, x + d + 1, y + d + 1);
            break;
        case 1:
            g.Segment(x - bras, y, x + bras, y);
            g.Segment(x, y - bras, x, y + bras);
            break;
        default:
            g.Rectangle(x - d, y - d, x + d, y + d);
            break;
        }
    };
    const auto ligne = static_cast<std::size_t>(i);
    const bool avecVecteurs = c.varX != nullptr && c.varY != nullptr && c.incertX && c.incertY &&
                              ligne < c.incertX->size() && ligne < c.incertY->size();
    if (!avecVecteurs) {
        repli(1);
        return;
    }
    const double k = coeffElargissement;
    const double xv = X()[ligne];
    const double yv = Y()[ligne];
    const double ux = (*c.incertX)[ligne];
    const double uy = (*c.incertY)[ligne];
    if (!std::isfinite(ux) || !std::isfinite(uy)) {
        repli(w);
        return;
    }
    // A mark reaching past the plot, or below zero on a logarithmic scale, still shows how far the
    // uncertainty goes: its corners are kept beyond the band (the clip cuts the mark at the edge)
    // instead of giving way to the small mark of a point without uncertainty.
    double xra = xv - k * ux;
    double yra = yv + k * uy;
    double xrb = xv + k * ux;
    double yrb = yv - k * uy;
    g.RTversXY(xra, yra, c.iMondeC);
    g.RTversXY(xrb, yrb, c.iMondeC);
    if (!polaire) {
        // On an inverse scale an end past zero lies beyond every value of the point's sign.
        auto auDelaDeZero = [](const Tmonde& w, double valeur, double bout, double& s) {
            // For a point at 2 with a half width of 3, the low end is -1. Its inverse would land
            // on the wrong side, so the end is sent to plus infinity, the limit of 1/x as x falls
            // to zero, and is later held just outside the band.
            if (w.Graduation == gInv && !(bout * valeur > 0)) {
                s = std::copysign(std::numeric_limits<double>::infinity(), valeur);
            }
        };
        auDelaDeZero(mx, xv, xv - k * ux, xra);
        auDelaDeZero(mx, xv, xv + k * ux, xrb);
        auDelaDeZero(my, yv, yv + k * uy, yra);
        auDelaDeZero(my, yv, yv - k * uy, yrb);
    }
    const int xa = PixelAuDelaDeLaBande(mx, xra);
    const int ya = PixelAuDelaDeLaBande(my, yra);
    const int xb = PixelAuDelaDeLaBande(mx, xrb);
    const int yb = PixelAuDelaDeLaBande(my, yrb);
    if (xa == xb && ya == yb) {
        repli(w);
        return;
    }
    // Either corner may be the left or upper one depending on the axis direction, so the edges are
    // sorted before drawing.
    const int gauche = std::min(xa, xb);
    const int droite = std::max(xa, xb);
    const int haut = std::min(ya, yb);
    const int bas = std::max(ya, yb);
    // The centre ticks are an eighth of the mark's size but never shorter than the pen width: 80
    // pixels give 10, while 8 pixels with a pen of 2 give 2.
    const int l = std::max((droite - gauche) / 8, w);
    const int m = std::max((bas - haut) / 8, w);
    switch (avecIncertRect) {
    case 0:
        // An ellipse with no width or height would be degenerate, so it is replaced by its two
        // axes.
        if (gauche == droite || haut == bas) {
            g.Segment(gauche, y, droite, y);
            g.Segment(x, haut, x, bas);
        } else {
            g.Segment(x, y - m, x, y + m);
            g.Segment(x - l, y, x + l, y);
            g.Ellipse(gauche, haut, droite + 1, bas + 1);
        }
        break;
    case 1:
        // A direction with no visible extent gets a short tick instead, which keeps the cross
        // readable.
        if (gauche == droite) {
            g.Segment(gauche - l, y, gauche + l, y);
        } else {
            g.Segment(gauche, y, droite, y);
        }
        if (haut == bas) {
            g.Segment(x, haut - m, x, haut + m);
        } else {
            g.Segment(x, haut, x, bas);
        }
        break;
    default:
        g.Segment(x, y - m, x, y + m);
        g.Segment(x - l, y, x + l, y);
        g.Rectangle(gauche, haut, droite, bas);
        break;
    }
    // Whatever the shape, a flat side is widened by one pixel each way so that it still shows at
    // the point.
    if (gauche == droite) {
        g.Segment(gauche - 1, y, gauche + 1, y);
    }
    if (haut == bas) {
        g.Segment(x, haut - 1, x, haut + 1);
    }
}
