// Automatic scaling and layout of a graph: the ranges of the worlds from the curves, the plot
// rectangle and the bands of the ordinate worlds, the maps between scale values and pixels, and
// the options that couple worlds.
#include "graph/bordsrect.h"
#include "graph/graphetav.h"
#include "graph/sortiegraphe.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "reglages/options_reglages.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Raised by AjusteOrthonorme when equal unit lengths are asked for although the two scales differ
// by more than a factor of 100; lowered when the option is off or gets refused.
bool verifOrthonorme = false;

namespace {

const TVecteur vecteurVide;

// A null column reads as an empty one, so callers need no null test: their row loops simply do not
// run. The result is a reference and must not outlive the column.
const TVecteur& Valeurs(const TVecteurPartage& v)
{
    return v ? *v : vecteurVide;
}

// A curve counts for the automatic ranges when it holds data, or when it is a model curve the
// user asked to scale on.
bool CompteEchelle(const TCourbe& c, TsetOptionModele options)
{
    // A curve with a negative IndexModele counts only through CourbeExp, whatever the options say.
    return c.IndexModele == 0 || c.CourbeExp || (options.contient(OmEchelle) && c.IndexModele > 0);
}

// Whether a linear range reaches zero, in which case an axis goes through zero. A range that
// stops short of zero by less than a hundredth of its far end is extended to it.
bool AtteintZero(Tmonde& m)
{
    // A product of zero or less means the range straddles zero or touches it.
    if (m.mini * m.maxi <= 0) {
        return true;
    }
    // This changes the world, not only the answer: 0.5..100 becomes 0..100 since 0.5 < 1, while
    // 2..100 stays as it is and reports false.
    if (m.mini > 0 && m.maxi > 0 && m.mini < m.maxi / 100) {
        m.mini = 0;
        return true;
    }
    if (m.mini < 0 && m.maxi < 0 && std::fabs(m.maxi) < std::fabs(m.mini) / 100) {
        m.maxi = 0;
        return true;
    }
    return false;
}

// The rows of one page and the value vectors of quantity `code` on it: the raw column, or the
// smoothed one.
struct Tderivees {
    Tpage* page = nullptr;
    Tgrandeur* gx = nullptr;
    Tgrandeur* gy = nullptr;
};

// The page of curve c and the velocity (ordre 1) or acceleration (ordre 2) quantities of its
// abscissa and ordinate; page nil when one of them is missing.
Tderivees ChercheDerivees(const TCourbe& c, int ordre)
{
    Tderivees d;
    // The page number is checked before it indexes tabPages, and both quantities before their
    // names are read.
    if (c.varX == nullptr || c.varY == nullptr || c.Page < 0 || c.Page > NbreMaxPages) {
        return d;
    }
    Tpage* page = tabPages[static_cast<std::size_t>(c.Page)].get();
    const TcodeGrandeur ix = ordre == 1 ? IndexVitesse(c.varX->nom) : IndexAcceleration(c.varX->nom);
    const TcodeGrandeur iy = ordre == 1 ? IndexVitesse(c.varY->nom) : IndexAcceleration(c.varY->nom);
    d.gx = tabGrandeurs[ix];
    d.gy = tabGrandeurs[iy];
    // page is filled last and only when everything was found, so a non-null page tells callers
    // that gx and gy may be dereferenced. They must test it first.
    if (page != nullptr && d.gx != nullptr && d.gy != nullptr) {
        d.page = page;
    }
    return d;
}

// The curve plots the page's raw column of its abscissa, rather than a smoothed one.
bool ValeursBrutes(const TCourbe& c, Tpage& page)
{
    // The test compares addresses, not contents: a smoothed column holding the same numbers still
    // counts as smoothed. c.varX must not be null, which ChercheDerivees has already ensured when
    // it returns a page.
    const std::size_t i = c.varX->indexG;
    return i < page.ValeurVar.size() && c.valX.get() == &page.ValeurVar[i];
}

// The derivatives follow the abscissa's choice, so that a curve drawn from smoothed columns gets
// smoothed vectors too. Needs a non-null d.page and indices that passed IndexValide.
void ChargeColonnes(const TCourbe& c, const Tderivees& d, TVecteur& vx, TVecteur& vy)
{
    const bool brutes = ValeursBrutes(c, *d.page);
    const auto ix = static_cast<std::size_t>(d.gx->indexG);
    const auto iy = static_cast<std::size_t>(d.gy->indexG);
    vx = brutes ? d.page->ValeurVar[ix] : d.page->colonneLisse(d.gx->indexG);
    vy = brutes ? d.page->ValeurVar[iy] : d.page->colonneLisse(d.gy->indexG);
}

bool IndexValide(const Tgrandeur* g)
{
    return g->indexG < grandeurInconnue;
}

} // namespace

// ---- ChercheMonde

void TgrapheTav::ChercheMonde()
{
    // The order matters: ranges from the data, then the vector scales, then the layout, whose
    // pixel maps divide by those ranges.
    const bool polaire = OptionGraphe.contient(OgPolaire);
    const bool analyseur = OptionGraphe.contient(OgAnalyseurLogique);
    grapheOK = true;
    for (Tmonde& m : monde) {
        m.autoTick = AutoTick;
    }
    // A defined abscissa world means the ranges are already settled: the curves are not scanned
    // again and only the vector scales and the layout are redone. To rescale on the data, defini
    // must first be false on that world.
    if (!monde[mondeX].defini) {
        if (!useDefautX) {
            monde[mondeX].raz(polaire);
        }
        if (!useDefaut) {
            for (TindiceMonde m = mondeY; m <= maxMonde; ++m) {
                monde[static_cast<std::size_t>(m)].raz(polaire);
            }
        }
        bool avecIndicateur = false;
        // The extremes of the last abscissa column scanned: the curves of one page share it, and
        // a long recording's column took as long to scan for each of them.
        struct {
            const double* valeurs = nullptr;
            std::size_t taille = 0;
            int debut = 0, fin = 0;
            bool trouve = false;
            double max = 0, min = 0;
        } abscisse;
        for (int i = 0; i < courbes.Count(); ++i) {
            TCourbe& c = *courbes[i];
            if (!CompteEchelle(c, OptionModele)) {
                continue;
            }
            Tmonde& my = monde[static_cast<std::size_t>(c.iMondeC)];
            if (!useDefaut) {
                const TVecteur& vy = Valeurs(c.valY);
                // With a kept abscissa range only the ordinates are searched. In polar mode both
                // worlds come from EtenduePolaire, since neither column is a screen coordinate by
                // itself.
                if (useDefautX) {
                    my.Trouve(vy, c.DebutC, c.finC);
                } else if (polaire) {
                    EtenduePolaire(c);
                } else {
                    const TVecteur& vx = Valeurs(c.valX);
                    // The cached extremes are reused only for the same storage, size and row
                    // range. An empty column is always scanned afresh, because its address
                    // identifies nothing.
                    if (abscisse.valeurs != vx.data() || abscisse.taille != vx.size() ||
                        abscisse.debut != c.DebutC || abscisse.fin != c.finC || vx.empty()) {
                        abscisse.valeurs = vx.data();
                        abscisse.taille = vx.size();
                        abscisse.debut = c.DebutC;
                        abscisse.fin = c.finC;
                        abscisse.trouve = Tmonde::Extremes(vx, c.DebutC, c.finC, abscisse.max, abscisse.min);
                    }
                    if (abscisse.trouve)
                        monde[mondeX].Trouve(abscisse.max, abscisse.min);
                    my.Trouve(vy, c.DebutC, c.finC);
                }
                // Room above the tallest bar of a histogram.
                if (c.trace.contient(trStat)) {
                    my.maxi *= 1.1;
                }
            }
            // Marked even when the ranges are kept or the column is empty: here defined means that
            // a counted curve uses the world.
            my.defini = true;
            monde[mondeX].defini = true;
            avecIndicateur = avecIndicateur || c.trace.contient(trIndicateur);
        }
        if (!avecIndicateur) {
            indicateur = nullptr;
        }
        grapheOK = grapheOK && courbes.Count() > 0;
        // Inverse scales were searched in physical values. A kept range is already in scale
        // space and must not be inverted again.
        for (TindiceMonde m = mondeX; m <= maxMonde; ++m) {
            Tmonde& w = monde[static_cast<std::size_t>(m)];
            const bool garde = m == mondeX ? useDefautX : useDefaut;
            if (w.Graduation != gInv || garde) {
                continue;
            }
            // The limits swap because 1/x decreases: 2..5 becomes 0.2..0.5. A limit of zero gives
            // an infinity, and the world then falls back to 1..10 with verifierInv raised.
            const double mini = 1 / w.maxi;
            const double maxi = 1 / w.mini;
            if (std::isfinite(mini) && std::isfinite(maxi)) {
                w.mini = mini;
                w.maxi = maxi;
            } else {
                verifierInv = true;
                w.mini = 1;
                w.maxi = 10;
            }
        }
    }
    ChercheEchellesVecteurs();
    for (Tmonde& m : monde) {
        m.setDefaut();
    }
    // n is the number of stacked bands: 1 for an ordinary graph, the number of defined ordinate
    // worlds for the logic analyser.
    int n = 1;
    mondeDebut = mondeX;
    if (analyseur) {
        n = 0;
        double mini = infiniReel;
        double maxi = -infiniReel;
        for (TindiceMonde m = mondeY; m <= maxMonde; ++m) {
            const Tmonde& w = monde[static_cast<std::size_t>(m)];
            if (w.defini) {
                if (n == 0) {
                    mondeDebut = m;
                }
                ++n;
                mini = std::min(mini, w.mini);
                maxi = std::max(maxi, w.maxi);
            }
        }
        if (OptionGraphe.contient(OgMemeEchelle)) {
            for (TindiceMonde m = mondeY; m <= maxMonde; ++m) {
                Tmonde& w = monde[static_cast<std::size_t>(m)];
                if (w.defini) {
                    w.mini = mini;
                    w.maxi = maxi;
                }
            }
        }
        // n divides the height further down, so it must not be zero even when no ordinate world is
        // defined.
        n = std::max(n, 1);
    }
    // The room of the ordinate labels depends on their graduation, which depends on the room:
    // a graduation that needs other room lays the plot out once more, so that the first drawing
    // of a graph is already right.
    for (int passe = 0; passe < 2; ++passe) {
        // The label widths this pass is laid out with. They are compared at the end with those the
        // graduation produced, and the loop stops when they agree.
        const int chiffres1 = monde[mondeY].NbreChiffres;
        const int chiffres2 = monde[2].NbreChiffres;
        const int h = LimiteFenetre.height();
        const int w = LimiteFenetre.width();
        // The minimum height grows with the bands: more than 40 pixels for one, more than 80 for
        // three. The flag only accumulates, so a failure in the first pass cannot be undone by the
        // second.
        grapheOK = grapheOK && h > 20 * (n + 1);
        // Integer arithmetic: with HautCarac 16 and one band the right side is 20, so the axis
        // appears from a height of 105. The larger graduation needs 40, hence a height of 205.
        avecAxeY = !sansAxeY && h / 5 > (5 * HautCarac * n) / 4;
        avecAxeX = !sansAxeX && w > 20 * LargCarac;
        grandAxeY = h / 5 > (10 * HautCarac * n) / 4;
        grandAxeX = w > 40 * LargCarac;

        int gauche = Gauche(LimiteFenetre) + Marge;
        int haut = Haut(LimiteFenetre) + Marge + (analyseur ? 0 : HautCarac);
        int droite = Droite(LimiteFenetre) - Marge;
        int bas = Bas(LimiteFenetre) - Marge;
        if (identificationPages && superposePage) {
            droite -= 20 * LargCarac; // the page legend
        }
        // Decided before the margins, since an axis through zero carries its labels inside the
        // plot and may need no margin. It can also extend a range to zero, which the computations
        // below must see.
        DecideGraduationZero();
        if (avecAxeY) {
            const int largeurLabels = (monde[mondeY].NbreChiffres + 1) * LargCarac;
            if (monde[mondeY].defini && !polaire && !GraduationZeroX) {
                gauche += largeurLabels;
            } else if (GraduationZeroX) {
                const Tmonde& mx = monde[mondeX];
                // Distance of the zero from the left edge. For -10..90 on 500 pixels it is 50; if
                // the labels are wider than that they would overrun the edge, so the margin is
                // reserved after all.
                const int xz = ArrondiEntierBorne((droite - gauche) * mx.mini / (mx.mini - mx.maxi));
                if (xz < largeurLabels) {
                    gauche += largeurLabels;
                }
            }
            // World 2 has its labels on the right; in the analyser the worlds are stacked instead
            // and no right margin is taken.
            if (monde[2].defini && !analyseur) {
                droite -= (monde[2].NbreChiffres + 1) * LargCarac;
            }
        }
        if (avecAxeX && !polaire && !GraduationZeroY) {
            bas -= 2 * HautCarac + Marge;
        } else if (GraduationZeroY) {
            const Tmonde& my = monde[mondeY];
            // Height of the zero above the bottom edge: -5..45 on 300 pixels gives 30. Under two
            // text lines, the abscissa labels would not fit below the axis.
            const int yz = ArrondiEntierBorne((bas - haut) * my.mini / (my.mini - my.maxi));
            if (yz < 2 * HautCarac) {
                bas -= 2 * HautCarac;
            }
        }
        for (TindiceMonde m = mondeY; m <= maxMonde; ++m) {
            monde[static_cast<std::size_t>(m)].courbeTop = haut;
            monde[static_cast<std::size_t>(m)].courbeBottom = bas;
        }
        // Reference length for the vectors, height plus width of the whole plot. It is taken
        // before the analyser moves haut, so splitting into bands does not shorten them.
        mondeVecteur[1].Dimension = (bas - haut) + (droite - gauche);
        mondeVecteur[2].Dimension = mondeVecteur[1].Dimension;
        if (analyseur) {
            // Stacked bands of equal height, top to bottom in world order, each below its title.
            int ecart;
            // With superposed pages one title line is reserved above all the bands and the gaps
            // shrink to Marge; otherwise each gap has room for a title.
            if (superposePage) {
                ecart = Marge;
                haut += HautCarac + Marge;
            } else {
                ecart = HautCarac + Marge;
            }
            // For 300 pixels, 3 bands and gaps of 20, each band is 80 high. The tops fall at 20,
            // 120 and 220 below haut and the last band ends exactly at 300.
            const int bande = (bas - haut) / n - ecart;
            int k = 0;
            for (TindiceMonde m = mondeY; m <= maxMonde; ++m) {
                Tmonde& wm = monde[static_cast<std::size_t>(m)];
                if (!wm.defini) {
                    continue;
                }
                // k counts defined worlds only, so an undefined world in the middle leaves no
                // empty band.
                wm.courbeTop = haut + k * bande + (k + 1) * ecart;
                wm.courbeBottom = wm.courbeTop + bande;
                ++k;
            }
        }
        LimiteCourbe = RectBords(gauche, haut, droite, bas);

        grapheOK = grapheOK && monde[mondeX].defini;
        // Leaves with LimiteCourbe set but without new pixel maps, so a and b must not be relied
        // on while grapheOK is false.
        if (!grapheOK) {
            return;
        }
        // The abscissa goes first: AffecteMondeY may call AjusteOrthonorme, which compares its
        // scale with the ordinate's and may change either.
        AffecteMondeX(true);
        for (TindiceMonde m = mondeY; m <= maxMonde; ++m) {
            if (monde[static_cast<std::size_t>(m)].defini) {
                AffecteMondeY(m, true);
            }
        }
        if (OptionGraphe.contient(OgOrthonorme)) {
            DecideGraduationZero();
        }
        AffecteFacteursVecteurs();
        if (OptionGraphe.contient(OgMemeZero) && !analyseur) {
            AffecteMemeZero();
        }

        // Two passes at most, so label widths that keep changing each other cannot loop forever.
        if (monde[mondeY].NbreChiffres == chiffres1 && monde[2].NbreChiffres == chiffres2) {
            break;
        }
    }
}

// Turns each row (angle, radius) into Cartesian coordinates and widens the abscissa world with the
// cosine part and the curve's ordinate world with the sine part. Rows are cut to the shorter of
// the two columns; an empty column gives fin = -1 and nothing is added.
void TgrapheTav::EtenduePolaire(TCourbe& c)
{
    const TVecteur& vx = Valeurs(c.valX);
    const TVecteur& vy = Valeurs(c.valY);
    const int fin = std::min({c.finC, static_cast<int>(vx.size()) - 1, static_cast<int>(vy.size()) - 1});
    const int debut = std::max(c.DebutC, 0);
    // A negative radius origin follows the smallest radius down, by tens.
    if (zeroPolaire < 0) {
        for (int i = debut; i <= fin; ++i) {
            if (vy[static_cast<std::size_t>(i)] < zeroPolaire) {
                zeroPolaire = vy[static_cast<std::size_t>(i)];
            }
        }
        // Rounded downwards: a smallest radius of -23 gives an origin of -30. The origin is a
        // member that AjusteMonde subtracts as well, so that both place points alike.
        zeroPolaire = 10 * std::floor(zeroPolaire / 10);
    }
    Tmonde& my = monde[static_cast<std::size_t>(c.iMondeC)];
    for (int i = debut; i <= fin; ++i) {
        double teta = vx[static_cast<std::size_t>(i)];
        // Converts teta in place, which is why it is a copy and not a reference to the column.
        AngleEnRadian(teta);
        const double rho = vy[static_cast<std::size_t>(i)] - zeroPolaire;
        monde[mondeX].affecteMinMax(rho * std::cos(teta));
        my.affecteMinMax(rho * std::sin(teta));
    }
}

// Fills the derivative columns of the curves drawn with vectors and finds the range of each vector
// scale, 1 for velocity and 2 for acceleration. All curves share these two scales, and the last
// curve handled decides which ordinate world a scale is tied to.
void TgrapheTav::ChercheEchellesVecteurs()
{
    mondeVecteur[1].raz();
    mondeVecteur[2].raz();
    const bool polaire = OptionGraphe.contient(OgPolaire);
    for (int i = 0; i < courbes.Count(); ++i) {
        TCourbe& c = *courbes[i];
        if (c.trace.contient(trVitesse)) {
            const Tderivees d = ChercheDerivees(c, 1);
            // The null test on page must come first, as IndexValide dereferences its argument. A
            // curve without usable derivatives loses the trace flag itself, so later calls do not
            // look for them again.
            if (d.page == nullptr || !IndexValide(d.gx) || !IndexValide(d.gy)) {
                c.trace.fixe(trVitesse, false);
            } else {
                c.varDer[1] = d.gx;
                ChargeColonnes(c, d, c.valXder, c.valYder);
                TmondeVecteur& v = mondeVecteur[1];
                const int nbre = d.page->nmes();
                if (polaire) {
                    // Radial r' and tangential r·θ' components.
                    const TVecteur& r = Valeurs(c.valY);
                    // The columns can differ in length, so the product stops at the shortest. In
                    // polar mode valXder holds the angular velocity and valYder the radial one: r
                    // = 2 and θ' = 3 give a tangential 6.
                    const std::size_t taille = std::min({r.size(), c.valXder.size(), c.valYder.size()});
                    TVecteur tangentiel(taille);
                    for (std::size_t k = 0; k < taille; ++k) {
                        tangentiel[k] = r[k] * c.valXder[k];
                    }
                    v.Trouve(tangentiel, c.valYder, nbre);
                } else {
                    v.Trouve(c.valXder, c.valYder, nbre);
                }
                v.MondeOrd = c.iMondeC;
            }
        }
        if (c.trace.contient(trAcceleration)) {
            const Tderivees d = ChercheDerivees(c, 2);
            const Tderivees dv = polaire ? ChercheDerivees(c, 1) : Tderivees{};
            const bool vitesseManque =
                polaire && (dv.page == nullptr || !IndexValide(dv.gx) || !IndexValide(dv.gy));
            if (d.page == nullptr || !IndexValide(d.gx) || !IndexValide(d.gy) || vitesseManque) {
                c.trace.fixe(trAcceleration, false);
                continue;
            }
            c.varDer[2] = d.gx;
            ChargeColonnes(c, d, c.valXder2, c.valYder2);
            TmondeVecteur& v = mondeVecteur[2];
            const int nbre = d.page->nmes();
            if (polaire) {
                // The acceleration of a polar motion needs its velocity too: radial
                // r'' − r·θ'² and tangential 2·r'·θ' + r·θ''.
                ChargeColonnes(c, dv, c.valXder, c.valYder);
                const TVecteur& r = Valeurs(c.valY);
                const std::size_t taille = std::min(
                    {r.size(), c.valXder.size(), c.valYder.size(), c.valXder2.size(), c.valYder2.size()});
                TVecteur tangentiel(taille);
                TVecteur radial(taille);
                for (std::size_t k = 0; k < taille; ++k) {
                    // With r = 2, r' = 1, θ' = 3 and no second derivatives, the tangential part is
                    // 6 and the radial part -18.
                    tangentiel[k] = 2 * c.valYder[k] * c.valXder[k] + r[k] * c.valXder2[k];
                    radial[k] = c.valYder2[k] - r[k] * c.valXder[k] * c.valXder[k];
                }
                v.Trouve(tangentiel, radial, nbre);
            } else {
                v.Trouve(c.valXder2, c.valYder2, nbre);
            }
            v.MondeOrd = c.iMondeC;
        }
    }
}

// GraduationZeroY concerns the ordinate range and so places the horizontal axis; GraduationZeroX
// places the vertical one. Analyser and polar graphs have neither.
void TgrapheTav::DecideGraduationZero()
{
    if (OptionGraphe.contient(OgZeroGradue) && !OptionGraphe.contient(OgAnalyseurLogique) &&
        !OptionGraphe.contient(OgPolaire)) {
        // The graduation is tested first so that AtteintZero, which may alter the range, is never
        // called on a scale that is not linear.
        GraduationZeroY = monde[mondeY].Graduation == gLin && AtteintZero(monde[mondeY]);
        // With several ordinate worlds only a common zero lets one horizontal axis serve them.
        if (GraduationZeroY && !OptionGraphe.contient(OgMemeZero)) {
            for (TindiceMonde m = 2; m <= maxMonde; ++m) {
                if (monde[static_cast<std::size_t>(m)].defini) {
                    GraduationZeroY = false;
                }
            }
        }
        GraduationZeroX = monde[mondeX].Graduation == gLin && AtteintZero(monde[mondeX]);
    } else {
        GraduationZeroX = false;
        GraduationZeroY = false;
    }
}

// Builds the map pixel = a·value + b. For 0..10 between pixels 50 and 550, a = 50 and b = 50.
// Inverted, a = -50 and b = 550, so that 10 falls on the left edge.
void TgrapheTav::AffecteMondeX(bool graduation)
{
    Tmonde& m = monde[mondeX];
    const int gauche = Gauche(LimiteCourbe);
    const int droite = Droite(LimiteCourbe);
    // A lower limit within a hundredth of the range from zero is snapped to it: 0.05..10 becomes
    // 0..10.
    if (std::fabs(m.mini) < 0.01 * (m.maxi - m.mini)) {
        m.mini = 0;
    }
    // Constant data would make the division below impossible: 5..5 is opened to 5..5.001.
    if (m.maxi - m.mini < 1e-30) {
        m.maxi = m.mini + 0.001;
    }
    m.a = (droite - gauche) / (m.maxi - m.mini);
    m.b = gauche - m.mini * m.a;
    if (m.axeInverse) {
        m.a = -m.a;
        m.b = gauche - m.maxi * m.a;
    }
    // The ortho limits start equal to the plain ones; AjusteOrthonorme replaces them only when it
    // changes the scale.
    m.miniOrtho = m.mini;
    m.maxiOrtho = m.maxi;
    m.maxiInt = droite + Marge;
    m.miniInt = gauche - Marge;
    if (graduation) {
        m.setDelta(grandAxeX);
    }
}

void TgrapheTav::AffecteMondeY(TindiceMonde indice, bool graduation)
{
    Tmonde& m = monde[static_cast<std::size_t>(indice)];
    if (std::fabs(m.mini) < 0.01 * (m.maxi - m.mini)) {
        m.mini = 0;
    }
    m.setDefaut();
    m.a = (m.courbeTop - m.courbeBottom) / (m.maxi - m.mini);
    m.b = m.courbeBottom - m.mini * m.a;
    if (m.axeInverse) {
        m.a = -m.a;
        m.b = m.courbeBottom - m.maxi * m.a;
    }
    m.miniOrtho = m.mini;
    m.maxiOrtho = m.maxi;
    // Drawing may overrun the band by a 32nd of its height on both sides, 6 pixels for 200.
    const int d = (m.courbeBottom - m.courbeTop) / 32;
    m.maxiInt = m.courbeBottom + d;
    m.miniInt = m.courbeTop - d;
    // SetMonde stops here: it imposes its ranges, so neither the equal-unit adjustment nor a
    // graduation is applied.
    if (!graduation) {
        return;
    }
    if (!OptionGraphe.contient(OgOrthonorme)) {
        verifOrthonorme = false;
    }
    if (OptionGraphe.contient(OgPolaire) || OptionGraphe.contient(OgOrthonorme)) {
        // Comes before setDelta because it may replace the scale and the limits that are shown.
        AjusteOrthonorme(indice);
    }
    m.setDelta(grandAxeY);
    if (m.Graduation == gBits && m.mini >= -512 && m.maxi <= 1536) {
        // Bits needed to hold the upper limit: 200 gives 7.64, rounded up to 8. A negative limit
        // has no logarithm and counts as one bit, and the result stays within 1..10.
        const double bits = std::ceil(std::log(m.maxi) / std::log(2.0));
        m.nombreBits = std::isnan(bits) ? 1 : static_cast<int>(std::clamp(bits, 1.0, 10.0));
        // Negative, since the top row is the smaller one: stepping by ecartBit climbs from the
        // bottom of the band, and a bit at 1 rises three quarters of its lane.
        m.ecartBit = (m.courbeTop - m.courbeBottom) / m.nombreBits;
        m.valeurBit = 3 * m.ecartBit / 4;
    }
}

// Gives both axes the same length per unit by reducing the longer scale, never enlarging the
// other, so the data stay inside the plot. Needs the a and b of both worlds.
void TgrapheTav::AjusteOrthonorme(TindiceMonde indice)
{
    Tmonde& mx = monde[mondeX];
    Tmonde& my = monde[static_cast<std::size_t>(indice)];
    if (!OptionGraphe.contient(OgPolaire)) {
        const bool unites = mx.Axe != nullptr && my.Axe != nullptr && !mx.Axe->nomUnite().isEmpty() &&
                            !my.Axe->nomUnite().isEmpty();
        // One length per unit on both axes only means something for one unit on linear scales.
        if ((unites && mx.Axe->nomUnite() != my.Axe->nomUnite()) || mx.Graduation != gLin ||
            my.Graduation != gLin) {
            OptionGraphe.fixe(OgOrthonorme, false);
            verifOrthonorme = false;
            return;
        }
    }
    const double ppx = PixelsPerInchX;
    const double ppy = PixelsPerInchY;
    // Physical length of one unit on the abscissa over that on the ordinate.
    const double r = std::fabs((mx.a / ppx) / (my.a / ppy));
    verifOrthonorme = OptionGraphe.contient(OgOrthonorme) && (r > 100 || r < 0.01);
    // Ratios between 0.998 and 1.002 count as equal and leave both worlds untouched.
    if (r > 1.002) {
        // The abscissa is squeezed about the middle of its range.
        const double a0 = std::fabs(my.a / ppy * ppx);
        // b absorbs the change of a at the middle of the range. For 0..10 with a = 50 and b = 50,
        // going to a0 = 20 gives b = 200: the value 5 stays at pixel 300, and the plot from 50 to
        // 550 now spans -7.5..17.5.
        mx.b += (mx.maxi + mx.mini) / 2 * (mx.a - a0);
        mx.a = a0;
        mx.miniOrtho = (Gauche(LimiteCourbe) - mx.b) / mx.a;
        mx.maxiOrtho = (Droite(LimiteCourbe) - mx.b) / mx.a;
        mx.Orthonorme = true;
        // The abscissa was graduated by AffecteMondeX for its former scale, so it is graduated
        // again. The ordinate needs no such call here, as AffecteMondeY makes it on return.
        mx.setDelta(grandAxeX);
    } else if (r < 0.998) {
        const double am = -mx.a * ppy / ppx;
        my.b += (my.maxi + my.mini) / 2 * (my.a - am);
        my.a = am;
        my.maxiOrtho = (my.courbeTop - my.b) / my.a;
        my.miniOrtho = (my.courbeBottom - my.b) / my.a;
        my.Orthonorme = true;
    }
}

// Computes the pixels per unit of vector component. In both branches ay / ax equals am / a0, the
// ratio of the graph's own scales, so a velocity arrow keeps the direction of the curve's tangent
// on screen.
void TgrapheTav::AffecteFacteursVecteurs()
{
    const double a0 = monde[mondeX].a;
    const double a1 = monde[mondeY].a;
    for (int i = 1; i <= 2; ++i) {
        TmondeVecteur& v = mondeVecteur[i];
        // Without a range, maxi gives nothing to divide by.
        if (!v.defini) {
            continue;
        }
        const double am = monde[static_cast<std::size_t>(v.MondeOrd)].a;
        const double k = echelleVecteur;
        // The longest vector measures k·Dimension pixels along the axis whose unit is shorter.
        if (-a1 > a0) {
            // With Dimension 800, k = 0.1 and maxi 4, ax is 20; for scales a0 = 20 and am = -40,
            // ay is then -40.
            v.ax = v.Dimension * k / v.maxi;
            v.ay = v.ax * am / a0;
        } else {
            v.ay = -v.Dimension * k / v.maxi;
            v.ax = v.ay * a0 / am;
        }
        if (impressionEnCours && PixelsPerInchX > 0) {
            // On paper the scale legend measures whole centimetres.
            const double dpi = PixelsPerInchX;
            for (const double m : {1.0, 2.0, 5.0}) {
                // n is the legend's length in centimetres, rounded down, for 1, then 2, then 5
                // times v.echelle. At 254 dpi with echelle 1, ax = 250 gives 2.5, so n = 2 and ax
                // drops to 200. If no multiple reaches one centimetre the factors stay unchanged.
                const double n = std::floor(v.echelle * m * v.ax * 2.54 / dpi);
                if (n > 0) {
                    v.ax = n * dpi / (v.echelle * m * 2.54);
                    // ay follows ax, otherwise the rounding would turn the vectors.
                    v.ay = v.ax * am / a0;
                    break;
                }
            }
        }
    }
}

// Puts the zero of every defined linear ordinate world on one pixel row. A world's b is the row of
// its zero, so sharing b is enough; the scales are then reduced where a limit would leave the
// band. The maps must already be computed.
void TgrapheTav::AffecteMemeZero()
{
    std::vector<TindiceMonde> lineaires;
    int somme = 0;
    for (TindiceMonde m = mondeY; m <= maxMonde; ++m) {
        const Tmonde& w = monde[static_cast<std::size_t>(m)];
        if (w.defini && w.Graduation == gLin) {
            lineaires.push_back(m);
            // A zero far outside the band counts as lying on its edge, so it cannot drag the
            // average away. The inner max keeps the clamp bounds in order for a band of negative
            // height.
            somme += std::clamp(ArrondiEntierBorne(w.b), w.courbeTop, std::max(w.courbeTop, w.courbeBottom));
        }
    }
    if (lineaires.size() < 2) {
        return;
    }
    int z = somme / static_cast<int>(lineaires.size());
    const int c = (monde[mondeY].courbeTop + monde[mondeY].courbeBottom) / 2;
    // The zero row nearest the middle of world 1's band serves every world.
    for (const TindiceMonde m : lineaires) {
        const double b = monde[static_cast<std::size_t>(m)].b;
        // z starts as the average, which therefore stays if no world's zero is nearer to the
        // middle.
        if (std::fabs(b - c) < std::abs(z - c)) {
            z = ArrondiEntierBorne(b);
        }
    }
    for (const TindiceMonde m : lineaires) {
        Tmonde& w = monde[static_cast<std::size_t>(m)];
        w.b = z;
        // With the band 20..220, z = 150 and a = -10, a lower limit of -10 would fall on row 250;
        // a becomes -7 and it lands on 220. A limit of zero already lies on z and could not be
        // divided by.
        if (w.mini != 0 && w.a * w.mini + w.b > w.courbeBottom) {
            w.a = (w.courbeBottom - w.b) / w.mini;
        }
        if (w.maxi != 0 && w.a * w.maxi + w.b < w.courbeTop) {
            w.a = (w.courbeTop - w.b) / w.maxi;
        }
        // The limits are read back from the final map, so each range again fills its whole band:
        // in the same case the upper limit becomes about 18.6.
        w.mini = (w.courbeBottom - w.b) / w.a;
        w.maxi = (w.courbeTop - w.b) / w.a;
    }
}

// ---- Widening without rescaling

bool TgrapheTav::AjusteMonde()
{
    // Limits only move outwards, and the result tells whether one did. The pixel maps are not
    // recomputed here, so after a change the layout has to be redone. Every curve takes part,
    // including model curves that ChercheMonde leaves out of the scaling.
    bool change = false;
    auto etend = [&change](Tmonde& m, double x) {
        if (x > m.maxi) {
            m.maxi = x;
            change = true;
        } else if (x < m.mini) {
            m.mini = x;
            change = true;
        }
    };
    if (OptionGraphe.contient(OgPolaire)) {
        for (int i = 0; i < courbes.Count(); ++i) {
            const TCourbe& c = *courbes[i];
            const TVecteur& vx = Valeurs(c.valX);
            const TVecteur& vy = Valeurs(c.valY);
            const int fin =
                std::min({c.finC, static_cast<int>(vx.size()) - 1, static_cast<int>(vy.size()) - 1});
            Tmonde& my = monde[static_cast<std::size_t>(c.iMondeC)];
            for (int k = std::max(c.DebutC, 0); k <= fin; ++k) {
                double teta = vx[static_cast<std::size_t>(k)];
                AngleEnRadian(teta);
                const double rho = vy[static_cast<std::size_t>(k)] - zeroPolaire;
                etend(monde[mondeX], rho * std::cos(teta));
                etend(my, rho * std::sin(teta));
            }
        }
    } else {
        // Both extremes of the data, in the world's scale space.
        auto elargit = [&change](Tmonde& m, const TVecteur& v, int debut, int fin) {
            fin = std::min(fin, static_cast<int>(v.size()) - 1);
            debut = std::max(debut, 0);
            if (debut > fin) {
                return;
            }
            double max;
            double min;
            MinMaxVecteur(v, max, min, debut, fin);
            // The limits are stored in scale space, so the extremes are converted before
            // comparing: on a dB world, 100 becomes 40. Graduations not listed here are not
            // widened at all.
            switch (m.Graduation) {
            case gLin:
                break;
            case gLog:
                max = std::log10(max);
                min = std::log10(min);
                break;
            case gdB:
                max = 20 * std::log10(max);
                min = 20 * std::log10(min);
                break;
            default:
                return;
            }
            // A zero or negative extreme has no finite logarithm. One invalid extreme rejects
            // both, leaving the world as it was.
            if (NombreInvalide(max) || NombreInvalide(min)) {
                return;
            }
            if (max > m.maxi) {
                m.maxi = max;
                change = true;
            }
            if (min < m.mini) {
                m.mini = min;
                change = true;
            }
        };
        for (int i = 0; i < courbes.Count(); ++i) {
            const TCourbe& c = *courbes[i];
            elargit(monde[static_cast<std::size_t>(c.iMondeC)], Valeurs(c.valY), c.DebutC, c.finC);
            elargit(monde[mondeX], Valeurs(c.valX), c.DebutC, c.finC);
        }
    }
    if (change) {
        // A margin of a 64th of the range, which never carries a limit across zero.
        for (TindiceMonde m = mondeY; m <= maxMonde; ++m) {
            Tmonde& w = monde[static_cast<std::size_t>(m)];
            // d is taken once, before either limit moves. 10..74 becomes 9..75; 0.5..64.5 keeps
            // 0.5, since 0.5 - 1 would be negative, and only the top goes to 65.5.
            const double d = (w.maxi - w.mini) / 64;
            if (w.mini * (w.mini - d) > 0) {
                w.mini -= d;
            }
            if (w.maxi * (w.maxi + d) > 0) {
                w.maxi += d;
            }
        }
    }
    return change;
}

// Takes physical values and converts them to each world's scale space before widening the limits;
// a and b are not updated.
void TgrapheTav::AjoutePoint(TindiceMonde m, double XX, double YY)
{
    Tmonde& mx = monde[mondeX];
    Tmonde& my = monde[static_cast<std::size_t>(m)];
    if (mx.Graduation == gLog) {
        XX = std::log10(XX);
    } else if (mx.Graduation == gInv) {
        XX = 1 / XX;
    }
    switch (my.Graduation) {
    case gLog:
        YY = std::log10(YY);
        break;
    case gInv:
        YY = 1 / YY;
        break;
    case gdB:
        YY = 20 * std::log10(YY);
        break;
    default:
        break;
    }
    // Two separate tests, so that a single point can set both limits of a world whose mini starts
    // above its maxi.
    auto etend = [](Tmonde& w, double v) {
        if (v > w.maxi) {
            w.maxi = v;
        }
        if (v < w.mini) {
            w.mini = v;
        }
    };
    etend(mx, XX);
    etend(my, YY);
}

// Imposes the ranges of the abscissa and of world m and builds their maps without looking at any
// curve. The limits are stored unconverted, so on a log or inverse world they must be given in
// scale space, unlike the values passed to AjoutePoint.
void TgrapheTav::SetMonde(TindiceMonde m, double minX, double minY, double maxX, double maxY)
{
    const int h = LimiteFenetre.height();
    const int w = LimiteFenetre.width();
    avecAxeY = h > (25 * HautCarac) / 4;
    avecAxeX = w > 20 * LargCarac;
    grandAxeY = h > (50 * HautCarac) / 4;
    grandAxeX = w > 40 * LargCarac;
    int gauche = Gauche(LimiteFenetre) + Marge;
    const int haut = Haut(LimiteFenetre) + HautCarac + Marge;
    const int droite = Droite(LimiteFenetre) - Marge;
    int bas = Bas(LimiteFenetre) - Marge;
    if (avecAxeX) {
        bas -= 2 * HautCarac;
    }
    if (avecAxeY && monde[mondeY].defini) {
        gauche += (monde[mondeY].NbreChiffres + 1) * LargCarac;
    }
    LimiteCourbe = RectBords(gauche, haut, droite, bas);
    // All ordinate worlds receive the full plot height, but only world m gets a new map below; the
    // others keep their former a and b.
    for (TindiceMonde k = mondeY; k <= maxMonde; ++k) {
        monde[static_cast<std::size_t>(k)].courbeTop = haut;
        monde[static_cast<std::size_t>(k)].courbeBottom = bas;
    }
    Tmonde& mx = monde[mondeX];
    Tmonde& my = monde[static_cast<std::size_t>(m)];
    mx.mini = minX;
    mx.maxi = maxX;
    mx.defini = true;
    my.mini = minY;
    my.maxi = maxY;
    my.defini = true;
    // The plain limits may still be adjusted: a minX within a hundredth of the range from zero
    // becomes zero.
    AffecteMondeX(false);
    AffecteMondeY(m, false);
}
