// The frame of a graph: axes with arrow heads, ticks, labels and grid for every kind of scale,
// the polar frame, the oblique axis of the pseudo-3D view, the bands of the logic-analyser view,
// and the axis titles.
#include "graph/bordsrect.h"
#include "graph/couleursgraphe.h"
#include "graph/graphetav.h"
#include "graph/reglagesgraphe.h"
#include "model/compile_grandeur.h"
#include "model/compile_modele.h"
#include "util/tavutil_nombres.h"

#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace {

// More ticks than any axis can show: a walk that goes on longer has a broken step.
constexpr int ticksMax = 20000;
// More decades than doubles hold.
constexpr int decadesMax = 700;

// Checks the whole chain of pointers first, so a null quantity or one without a function counts as
// not text. Callers that go on to use the quantity must still test for null themselves.
bool EstTexte(const Tgrandeur* g)
{
    return g != nullptr && g->fonct != nullptr && g->fonct->genreC == g_texte;
}

// Tells a major tick: t is the tick's index and n the number of ticks per major one. An n of zero
// or less makes each tick major and is tested first, so the modulo never divides by zero. Adding n
// keeps the remainder positive for negative indexes: t = -3, n = 5 gives 2, a minor tick; t = -5
// gives 0, a major one.
bool Multiple(int t, int n)
{
    return n <= 0 || ((t % n) + n) % n == 0;
}

// Pixel of scale value s on world w without the clipping of affecteEntier, held far inside the
// integers: limits between labels are reckoned from positions off the plot too.
int PixelBrut(const Tmonde& w, double s)
{
    const double p = w.a * s + w.b;
    // Tested before the clamp, which would let a NaN through to the integer conversion, where the
    // result is undefined. Half of INT_MIN leaves callers room to add or subtract label widths
    // without overflow.
    if (std::isnan(p)) {
        return INT_MIN / 2;
    }
    return static_cast<int>(std::nearbyint(std::clamp(p, -1e8, 1e8)));
}

// Label of graduated value v: zero when v is zero to within a step, fractions of π on an angle
// graduation.
QString TexteGraduation(const Tmonde& w, double v)
{
    // Tick values are computed in floating point, so the tick at zero may come out as a tiny
    // residue: -0.3 + 3 * 0.1 gives about 5.6e-17. Without this line the residue would be printed
    // as the label.
    if (std::fabs(v) < w.deltaAxe) {
        v = 0;
    }
    return w.graduationPiActive ? FormatAnglePi(v) : w.FormatMonde(v);
}

// Walks the graduated values of world w from its first tick by its step: f(v, majeur) for each
// value up to fin (included, to rounding) or, when finExclue, below it. Nothing for a broken step.
template <typename F> void ParcourtTicks(const Tmonde& w, double fin, bool finExclue, F&& f)
{
    // Written as a negated comparison so that a NaN step is refused along with zero and negative
    // ones.
    if (!(w.deltaAxe > 0) || !std::isfinite(w.pointDebut) || !std::isfinite(fin)) {
        return;
    }
    // The tolerance of a billionth of a step keeps the last tick when rounding pushes it just past
    // fin: with fin = 1 and a step of 0.1, a value of 1.0000000000000002 still passes the limit of
    // 1.0000000001.
    const double limite = finExclue ? fin : fin + w.deltaAxe * 1e-9;
    for (int k = 0; k < ticksMax; ++k) {
        // Computed from the start each time rather than by repeated addition, so rounding errors
        // do not build up along the axis.
        const double v = w.pointDebut + k * w.deltaAxe;
        if (finExclue ? !(v < limite) : v > limite) {
            break;
        }
        // TickDebut sets the phase of the major ticks when the axis does not begin on one: with
        // TickDebut = 3 and Nticks = 5, the ticks k = 2, 7, 12 are major.
        f(v, Multiple(w.TickDebut + k, w.Nticks));
    }
}

// Walks the decades of a log world: f(d, 10^d) from Floor(mini) to Ceil(maxi). A decade that is no
// number ends the walk (those drawn stay) and sets erreurEchelleLog.
template <typename F> void ParcourtDecades(const Tmonde& w, F&& f)
{
    // Here mini and maxi are exponents. Rounding outwards takes in the decades cut by the plot
    // edges, whose minor ticks may show although the decade itself does not: 0.3 to 2.1 walks d =
    // 0 to 3. Callbacks therefore have to discard positions off the plot themselves.
    const double debut = std::floor(w.mini);
    const double fin = std::ceil(w.maxi);
    if (!std::isfinite(debut) || !std::isfinite(fin) || fin - debut > decadesMax) {
        erreurEchelleLog = true;
        return;
    }
    for (int d = static_cast<int>(debut); d <= static_cast<int>(fin); ++d) {
        const double puissance = std::pow(10.0, d);
        // 10^d becomes infinite from d = 309 and falls to zero for very negative d; neither can be
        // labelled.
        if (!(puissance > 0) || !std::isfinite(puissance)) {
            erreurEchelleLog = true;
            return;
        }
        f(d, puissance);
    }
}

// log10 of 2..9 in single precision, where the minor ticks of a log scale stand.
double LogMineur(int i)
{
    return static_cast<float>(std::log10(static_cast<double>(i)));
}

// Draws the frame once and is then discarded. Trace() sets the crossing point x0, y0 first, since
// the tick, label and axis methods all place themselves from it; ordonnee() then shifts x0 and p
// for a right-hand axis and puts them back. Pen, font colour and text alignment live in the graph,
// so each step sets what it needs.
class TraceurAxes {
public:
    // The grid needs both the option and an initialising call; otherwise the same walks over the
    // graduations draw short ticks in place of grid lines.
    TraceurAxes(TgrapheTav& graphe, bool initialisation)
        : g(graphe), analyseur(graphe.OptionGraphe.contient(OgAnalyseurLogique)),
          grille(initialisation && graphe.OptionGraphe.contient(OgQuadrillage))
    {
    }
    void Trace();

private:
    const QRect& courbe() const { return g.LimiteCourbe; }
    const QRect& fenetre() const { return g.LimiteFenetre; }
    int longueurTick(bool majeur) const
    {
        const int l = g.Marge * tailleTick;
        return majeur ? l : l / 2;
    }
    // The column x0 is left out because the ordinate axis stands there: a tick would be hidden by
    // it and a label would be written across it.
    bool colonneUtile(int x) const { return x >= Gauche(courbe()) && x <= Droite(courbe()) && x != x0; }
    // Pixel rows grow downwards. The top three margins are kept free for the arrow head, which is
    // that long: with courbeTop = 20 and Marge = 4, y must exceed 32. Row y0 holds the abscissa
    // axis, so it takes a label but no tick. The limits are those of world w because worlds may
    // occupy different bands.
    bool ligneUtile(const Tmonde& w, int y, bool pourLabel) const
    {
        return y > w.courbeTop + 3 * g.Marge && y <= w.courbeBottom && (pourLabel || y != y0);
    }
    void label(int x, int y, const QString& s, bool fond)
    {
        if (fond) {
            g.MyTextOutFond(x, y, s, clWindow);
        } else {
            g.MyTextOut(x, y, s);
        }
    }
    // The label of an ordinate's graduation, centred on the row of its value (the texts are
    // written bottom-aligned).
    void labelOrdonnee(int x, int y, const QString& s, bool fond) { label(x, y + g.HauteurTexte() / 2, s, fond); }
    void marqueVerticale(int x, bool majeur, bool avecGrille);
    void marqueHorizontale(int y, bool majeur, bool avecGrille);
    void flecheDroite(int x, int y)
    {
        g.Segment(x - 3 * g.Marge, y - g.Marge, x, y);
        g.Segment(x - 3 * g.Marge, y + g.Marge, x, y);
    }
    void flecheHaut(int x, int y)
    {
        g.Segment(x - g.Marge, y + 3 * g.Marge, x, y);
        g.Segment(x + g.Marge, y + 3 * g.Marge, x, y);
    }
    void axeAbscisse()
    {
        g.CreatePen(psSolid, 1, clBlack);
        g.Segment(Gauche(fenetre()), y0, Droite(fenetre()), y0);
        flecheDroite(Droite(fenetre()), y0);
    }
    void axeOrdonnee(const Tmonde& w)
    {
        g.CreatePen(psSolid, 1, couleurAxeY);
        g.Segment(x0, w.courbeBottom, x0, w.courbeTop);
        flecheHaut(x0, w.courbeTop);
    }
    // Index of the first curve drawn on world m, or -1 when it has none. That curve supplies the
    // axis with its quantity, colour and title.
    int premiereCourbe(TindiceMonde m) const
    {
        for (int i = 0; i < g.courbes.Count(); ++i) {
            if (g.courbes[i]->iMondeC == m) {
                return i;
            }
        }
        return -1;
    }

    void ancres();
    void cadrePolaire();
    void graduationLineaireX();
    void graduationLogX();
    void graduationInverse(TindiceMonde m);
    void ordonnee(TindiceMonde m);
    bool miseEnPlace(TindiceMonde m, int premiere);
    void ligneZero(TindiceMonde m, bool fleche);
    void graduationLineaireY(TindiceMonde m);
    void graduationLogY(TindiceMonde m);
    void graduationBits(TindiceMonde m);

    TgrapheTav& g;
    const bool analyseur;
    const bool grille;
    int x0 = 0; // where the axes cross
    int y0 = 0;
    int sens = 1; // abscissa ticks go down
    int p = -1;   // ordinate ticks and labels go left of the axis; right for world 2
    // Set by miseEnPlace() for the world being drawn and read by its ticks, axis and zero line, so
    // miseEnPlace() has to run before them.
    TColor couleurAxeY = clBlack;
    int labelMin = 0; // columns where abscissa labels fit
    int labelMax = 0;
    // Once a linear ordinate has laid its grid, later ones draw ticks only, as two sets of
    // horizontal lines with different steps would be unreadable. The logic-analyser view ignores
    // this flag.
    bool grilleHorizontaleFaite = false;
};

// One graduation at column x: a line over the full height of the plot with the grid, solid for a
// major value and dotted and paler for a minor one; otherwise a short tick starting from the
// abscissa axis. The pen is chosen on each call, so callers may change it between marks.
void TraceurAxes::marqueVerticale(int x, bool majeur, bool avecGrille)
{
    if (avecGrille) {
        if (majeur) {
            g.CreatePen(psSolid, 1, couleurAxe);
        } else {
            g.CreatePenFin(psDot, CouleurClaire(couleurAxe));
        }
        g.Segment(x, Haut(courbe()), x, Bas(courbe()));
        return;
    }
    g.CreatePen(psSolid, 1, clBlack);
    g.Segment(x, y0, x, y0 + sens * longueurTick(majeur));
}

void TraceurAxes::marqueHorizontale(int y, bool majeur, bool avecGrille)
{
    if (avecGrille) {
        if (majeur) {
            g.CreatePen(psSolid, 1, couleurAxe);
        } else {
            g.CreatePenFin(psDot, CouleurClaire(couleurAxe));
        }
        g.Segment(Gauche(courbe()), y, Droite(courbe()), y);
        return;
    }
    g.CreatePen(psSolid, 1, couleurAxeY);
    g.Segment(x0, y, x0 + p * longueurTick(majeur), y);
}

// Resets where each title starts. TraceTitreAxe() moves these anchors along as it writes, so they
// must be set again before the first title of each drawing, and after x0 and y0 are known. Outside
// the logic-analyser view, worlds from 3 on get the middle of the window, and TraceTitreAxe() uses
// the anchor of world 3 for all of them.
void TraceurAxes::ancres()
{
    Tmonde& mx = g.monde[mondeX];
    mx.xTitre = Droite(fenetre()) - g.Marge;
    mx.yTitre = y0 + g.HautCarac + g.Marge;
    for (TindiceMonde m = mondeY; m <= maxMonde; ++m) {
        Tmonde& w = g.monde[static_cast<std::size_t>(m)];
        if (analyseur) {
            w.xTitre = Gauche(fenetre()) + g.Marge;
            w.yTitre = g.superposePage ? Haut(fenetre()) : w.courbeTop - g.HautCarac;
            continue;
        }
        if (m > 6) {
            continue;
        }
        w.yTitre = Haut(fenetre());
        switch (m) {
        case 1:
            w.xTitre = x0 - w.NbreChiffres * g.LargCarac;
            break;
        case 2:
            w.xTitre = Droite(fenetre()) - g.Marge;
            break;
        default:
            w.xTitre = (Gauche(fenetre()) + Droite(fenetre())) / 2;
            break;
        }
    }
}

void TraceurAxes::Trace()
{
    const bool polaire = g.OptionGraphe.contient(OgPolaire);
    int xz = 0;
    int yz = 0;
    g.WindowXY(0, 0, mondeY, xz, yz);
    // Each axis passes through the pixel of the origin when graduation at zero is asked for, and
    // otherwise runs along the left or bottom edge of the plot.
    x0 = g.GraduationZeroX ? xz : Gauche(courbe());
    y0 = g.GraduationZeroY ? yz : Bas(courbe());
    Tmonde& mx = g.monde[mondeX];
    const int w = g.LargCarac * mx.NbreChiffres;
    // Labels are centred on their tick, so half a label must fit on either side: with characters 8
    // pixels wide and 5 digits, labels keep 20 pixels away from both window edges.
    labelMin = Gauche(fenetre()) + w / 2;
    labelMax = Droite(fenetre()) - w / 2;

    if (g.courbes.Count() > 0) {
        mx.Axe = g.courbes[0]->varX;
    }
    for (TindiceMonde m = mondeY; m <= maxMonde; ++m) {
        Tmonde& wm = g.monde[static_cast<std::size_t>(m)];
        const int premiere = premiereCourbe(m);
        if (wm.Axe == nullptr && premiere >= 0) {
            wm.Axe = g.courbes[premiere]->varY;
        }
    }
    // TraceTitreAxe() appends to these lists; left uncleared, they would grow with each redraw.
    for (Tmonde& wm : g.monde) {
        wm.TitreAxe.clear();
    }
    g.couleurFonte = clBlack;
    ancres();

    // The polar frame replaces the rest of the drawing. Its title anchor overrides the one just
    // set by ancres(), so this has to come after that call. Without abscissa graduation only a
    // plain cross through the origin is drawn.
    if (polaire) {
        g.monde[mondeY].xTitre = Droite(courbe()) - g.Marge;
        g.monde[mondeY].yTitre = yz + g.Marge;
        if (g.avecAxeX) {
            cadrePolaire();
        } else {
            g.CreatePen(psSolid, 1, clBlack);
            g.Segment(xz, Haut(fenetre()), xz, Bas(fenetre()));
            g.Segment(Gauche(fenetre()), yz, Droite(fenetre()), yz);
        }
        g.SetTextAlign(0);
        return;
    }

    const int colonneZero = mx.affecteEntier(0);
    const bool zeroDansCourbe = colonneZero > Gauche(courbe()) && colonneZero < Droite(courbe());
    if (mx.Graduation == gLin && !g.GraduationZeroY && zeroDansCourbe) {
        g.CreatePen(psSolid, 1, clBlack);
        g.Segment(colonneZero, Haut(courbe()), colonneZero, Bas(courbe()));
    }
    axeAbscisse();
    g.TraceTitreAxe(mx.Axe, mondeX, 0);
    // Set only after the title, because TraceTitreAxe() changes the alignment to its own and the
    // tick labels have to be centred.
    g.SetTextAlign(alignCentre);
    if (g.avecAxeX) {
        switch (mx.Graduation) {
        case gLog:
            graduationLogX();
            break;
        case gInv:
            graduationInverse(mondeX);
            break;
        default:
            graduationLineaireX();
            break;
        }
    }
    // With no quantity on the abscissa, the zero column is drawn as an axis of its own, with an
    // arrow head.
    if (mx.Axe == nullptr && mx.Graduation == gLin && zeroDansCourbe) {
        g.CreatePen(psSolid, 1, clBlack);
        g.Segment(colonneZero, Bas(courbe()), colonneZero, Haut(courbe()));
        flecheHaut(colonneZero, Haut(courbe()));
    }

    ordonnee(mondeY);
    if (g.OptionGraphe.contient(OgPseudo3D)) {
        // The oblique axis rises at 45° over the total shift between the first and last curves:
        // with a decalage3D of 10 and 4 curves it ends 30 pixels to the right and 30 up.
        const int d = decalage3D * (g.courbes.Count() - 1);
        if (xz >= 0 && yz >= 0) {
            g.CreatePen(psSolid, 1, clBlack);
            g.Segment(xz, yz, xz + d, yz - d);
        }
    }
    // Drawn after the main ordinate so that the latter has first claim on the linear grid; world 2
    // lays it only if it has not been done.
    ordonnee(2);
    if (analyseur) {
        for (TindiceMonde m = 3; m <= maxMonde; ++m) {
            ordonnee(m);
        }
    }
    g.SetTextAlign(0);
}

// ---- Abscissa

void TraceurAxes::graduationLineaireX()
{
    const Tmonde& mx = g.monde[mondeX];
    // Labels far from zero on a narrow range are long ("1.0000001E9"): one that would run into
    // the label before it is left out rather than written over it.
    int finLabel = INT_MIN / 2;
    ParcourtTicks(mx, mx.Orthonorme ? mx.maxiOrtho : mx.maxi, false, [&](double v, bool majeur) {
        const int x = mx.affecteEntier(v);
        if (!colonneUtile(x)) {
            return;
        }
        marqueVerticale(x, majeur, grille);
        if (majeur && x >= labelMin && x <= labelMax) {
            const QString texte = TexteGraduation(mx, v);
            const int demi = g.LargeurTexte(texte) / 2;
            // Compares the left edge of this label with the end of the last one written, plus half
            // a character. A label 40 pixels wide centred on 100 ends at 120; with 8-pixel
            // characters the next one must begin beyond 124. A label left out does not move
            // finLabel.
            if (x - demi > finLabel) {
                label(x, y0 + g.Marge, texte, g.GraduationZeroX);
                finLabel = x + demi + g.LargCarac / 2;
            }
        }
    });
    // Drawn again because the grid lines and the backgrounds of labels may have covered the axis.
    axeAbscisse();
}

// Marks each decade, then the values 2 to 9 between it and the next. W, five characters, is the
// room reserved for one label. Minor labels must stay more than W from both neighbouring decades
// and from the last minor label written.
void TraceurAxes::graduationLogX()
{
    const Tmonde& mx = g.monde[mondeX];
    const double S = mx.maxi - mx.mini;
    const int W = 5 * g.LargCarac;
    ParcourtDecades(mx, [&](int d, double puissance) {
        const int xd = PixelBrut(mx, d);
        if (colonneUtile(xd)) {
            marqueVerticale(xd, true, grille);
            if (xd >= labelMin && xd <= labelMax) {
                label(xd, y0 + g.Marge, mx.FormatMonde(puissance), false);
            }
        }
        int L = xd < Gauche(courbe()) ? -W : xd;
        int R = PixelBrut(mx, d + 1);
        if (R > Droite(courbe())) {
            R = Droite(fenetre());
        }
        // How many values between two decades may carry a label in the room there.
        const int N = static_cast<int>(std::nearbyint(2.0 * (R - L) / (3.0 * W)));
        L = xd + W;
        R -= W;
        for (int i = 2; i <= 9; ++i) {
            const int x = PixelBrut(mx, d + LogMineur(i));
            if (colonneUtile(x)) {
                // S is the number of decades shown. Below 6 each minor value gets a grid line,
                // below 9 only 2 and 5, and beyond that the minor values keep just their ticks.
                const bool grilleMineure = grille && (S < 6 || (S < 9 && (i == 2 || i == 5)));
                marqueVerticale(x, false, grilleMineure);
            }
            const bool permis = N >= 6 || (N >= 3 ? i == 2 || i == 5 : N >= 1 && i == 3);
            if (permis && x > L && x < R && x >= Gauche(courbe()) && x <= Droite(courbe())) {
                label(x, y0 + g.Marge, mx.FormatMonde(i * puissance), false);
                L = x + W;
            }
        }
    });
}

// The decades of an inverse scale, and the values between them while the scale spans at most
// a factor 100; abscissa or ordinate m.
void TraceurAxes::graduationInverse(TindiceMonde m)
{
    const Tmonde& w = g.monde[static_cast<std::size_t>(m)];
    const bool horizontal = m == mondeX;
    const bool negatif = w.mini < 0;
    const double debut = negatif ? std::floor(std::log10(-w.maxi)) : std::floor(std::log10(w.mini));
    const double fin = negatif ? std::ceil(std::log10(-w.mini)) : std::ceil(std::log10(w.maxi));
    // A bound at zero gives an infinite logarithm and a range that straddles zero gives a NaN.
    // Such a scale has no usable first or last decade, and nothing is drawn.
    if (!std::isfinite(debut) || !std::isfinite(fin) || fin - debut > decadesMax) {
        return;
    }
    const double rapport = w.maxi / w.mini;
    // Governs only the labels and grid lines of the values between decades; their ticks are drawn
    // in either case. A range of 0.5 to 20 has a ratio of 40 and gets them.
    const bool entreDecades = rapport > 0 && rapport <= 100;
    const int ecart = horizontal ? g.LargCarac * w.NbreChiffres : 2 * g.HautCarac;
    int dernier = INT_MIN / 2;
    // A mark at physical value v; a label when asked, or when it keeps its distance from the last.
    auto marque = [&](double v, bool majeur, bool labelPermis) {
        const int pos = w.affecteEntier(1 / v);
        const bool utile = horizontal ? colonneUtile(pos) : ligneUtile(w, pos, false);
        if (utile) {
            const bool avecGrille = grille && (majeur || entreDecades) && (horizontal || m == mondeY);
            if (horizontal) {
                marqueVerticale(pos, majeur, avecGrille);
            } else {
                marqueHorizontale(pos, majeur, avecGrille);
            }
        }
        if (!labelPermis || !(horizontal ? colonneUtile(pos) : ligneUtile(w, pos, true))) {
            return;
        }
        // Labels of decades are written without a distance test and minor ones must fit around the
        // last label written. On the abscissa, minor labels also stop short of the right edge.
        if (!majeur) {
            const bool loin = std::abs(pos - dernier) >= ecart;
            if (!loin || (horizontal && pos >= labelMax - ecart)) {
                return;
            }
        }
        if (horizontal) {
            label(pos, y0 + g.Marge, w.FormatMonde(v), false);
        } else {
            labelOrdonnee(x0 + p * g.Marge, pos, w.FormatMonde(v), false);
        }
        dernier = pos;
    };
    for (int k = static_cast<int>(debut); k <= static_cast<int>(fin); ++k) {
        const double decade = std::pow(10.0, -k);
        // Only this decade is skipped when its power overflows or vanishes; unlike the log walk,
        // the loop goes on to the next.
        if (!(decade > 0) || !std::isfinite(decade)) {
            continue;
        }
        marque(negatif ? -decade : decade, true, true);
        if (negatif) {
            for (int j = 2; j <= 9; ++j) {
                marque(-j * decade, false, entreDecades);
            }
        } else {
            // Runs downwards because positions follow 1/v: after v = 100 come 90, 80, down to 20,
            // which lie in that order on the way to the decade 10.
            for (int j = 9; j >= 2; --j) {
                marque(j * decade / 10, false, entreDecades);
            }
        }
    }
    if (!horizontal) {
        axeOrdonnee(w);
    }
}

// ---- Ordinates

void TraceurAxes::ordonnee(TindiceMonde m)
{
    Tmonde& w = g.monde[static_cast<std::size_t>(m)];
    const int premiere = premiereCourbe(m);
    // A world without curves is marked undefined as well as left undrawn, so the flag stays
    // changed after the drawing.
    if (!w.defini || premiere < 0) {
        w.defini = false;
        return;
    }
    const int x0Sauve = x0;
    const int pSauve = p;
    // World 2 has its axis on the right edge with ticks and labels outside it. x0 and p are shared
    // by all the drawing methods, hence the restoration at the end; a return added in between
    // would have to do the same.
    if (m == 2 && !analyseur) {
        x0 = Droite(courbe());
        p = 1;
    }
    // Must precede the graduation: it sets the colour and the text alignment that the labels rely
    // on.
    const bool texte = miseEnPlace(m, premiere);
    if (!g.avecAxeY) {
        ligneZero(m, true);
    } else if (!texte) {
        switch (w.Graduation) {
        case gLog:
            graduationLogY(m);
            break;
        case gInv:
            graduationInverse(m);
            break;
        case gBits:
            graduationBits(m);
            break;
        case gLin:
        case gdB:
            graduationLineaireY(m);
            break;
        }
        if (analyseur && m >= 3) {
            g.CreatePen(psSolid, 1, couleurAxeY);
            g.Segment(Gauche(courbe()), w.courbeBottom, Droite(courbe()), w.courbeBottom);
        } else {
            ligneZero(m, false);
        }
    }
    x0 = x0Sauve;
    p = pSauve;
}

// The axis quantity, colour, title, zero line and label alignment of world m; whether its
// quantity is text, which gets no graduation.
bool TraceurAxes::miseEnPlace(TindiceMonde m, int premiere)
{
    Tmonde& w = g.monde[static_cast<std::size_t>(m)];
    w.Axe = g.courbes[premiere]->varY;
    if (EstTexte(w.Axe)) {
        return true;
    }
    // Axes take the colour of their first curve only when more than one world is in use, to tell
    // them apart; a single ordinate stays black, as do all those of the logic-analyser view.
    bool tousSurUn = true;
    for (int i = 0; i < g.courbes.Count(); ++i) {
        tousSurUn = tousSurUn && g.courbes[i]->iMondeC == mondeY;
    }
    couleurAxeY = tousSurUn || analyseur ? clBlack : g.courbes[premiere]->Couleur;
    if (!g.empilePage) {
        g.TraceTitreAxe(w.Axe, m, premiere);
    }
    if (w.Graduation == gLin && !g.GraduationZeroX) {
        const int y = w.affecteEntier(0);
        if (ligneUtile(w, y, false)) {
            g.CreatePen(psSolid, 1, couleurAxeY);
            g.Segment(Gauche(courbe()), y, Droite(courbe()), y);
        }
    }
    // Comes after the title, which sets its own alignment. Labels on the right-hand axis start at
    // the axis, the others end at it.
    g.SetTextAlign(m == 2 && !analyseur ? alignBas : alignDroite + alignBas);
    return false;
}

// Draws the horizontal line at value zero across the plot, for linear scales only. Nothing is
// drawn when zero is off the band or falls on row y0, where the abscissa axis already stands.
void TraceurAxes::ligneZero(TindiceMonde m, bool fleche)
{
    const Tmonde& w = g.monde[static_cast<std::size_t>(m)];
    if (w.Graduation != gLin) {
        return;
    }
    const int y = w.affecteEntier(0);
    if (!ligneUtile(w, y, false)) {
        return;
    }
    g.CreatePen(psSolid, 1, m == mondeY ? clBlack : couleurAxeY);
    g.Segment(Gauche(courbe()), y, Droite(courbe()), y);
    if (fleche) {
        flecheDroite(Droite(courbe()), y);
    }
}

void TraceurAxes::graduationLineaireY(TindiceMonde m)
{
    const Tmonde& w = g.monde[static_cast<std::size_t>(m)];
    const bool avecGrille = grille && (analyseur || !grilleHorizontaleFaite);
    grilleHorizontaleFaite = grilleHorizontaleFaite || avecGrille;
    ParcourtTicks(w, w.Orthonorme ? w.maxiOrtho : w.maxi, false, [&](double v, bool majeur) {
        const int y = w.affecteEntier(v);
        // The two tests differ on row y0 alone: the value there is labelled but not marked, as the
        // abscissa axis runs through it.
        if (majeur && ligneUtile(w, y, true)) {
            labelOrdonnee(x0 + p * g.Marge, y, TexteGraduation(w, v), g.GraduationZeroY);
        }
        if (ligneUtile(w, y, false)) {
            marqueHorizontale(y, majeur, avecGrille);
        }
    });
    // Drawn last so that the axis lies over the grid lines that start from it.
    axeOrdonnee(w);
}

// Vertical counterpart of graduationLogX(). Rows decrease as values rise, so B is the lower limit
// for labels and T the upper, and each label written pulls B up by H. With H = 24 and decades at
// rows 200 and 100, the limits are 176 and 124: 2 at row 170 is labelled, 3 at 152 is too close, 4
// at 140 fits, and nothing after it does.
void TraceurAxes::graduationLogY(TindiceMonde m)
{
    const Tmonde& w = g.monde[static_cast<std::size_t>(m)];
    const bool avecGrille = grille && m == mondeY;
    const double S = w.maxi - w.mini;
    const int H = 2 * g.HautCarac;
    ParcourtDecades(w, [&](int d, double puissance) {
        const int y = PixelBrut(w, d);
        if (ligneUtile(w, y, false)) {
            marqueHorizontale(y, true, avecGrille);
        }
        if (ligneUtile(w, y, true)) {
            labelOrdonnee(x0, y, w.FormatMonde(puissance), false);
        }
        // A decade whose row is below the band, or whose successor is above it, has no visible
        // label at that end, so the limit is moved outwards to let minor labels use the space.
        int B = y > w.courbeBottom ? Bas(fenetre()) + H : y;
        int T = PixelBrut(w, d + 1);
        if (T < w.courbeTop) {
            T = -H;
        }
        // Zero when there is no room for labels between the two decades.
        const int M = static_cast<int>(std::nearbyint(static_cast<double>(T - B) / H));
        B -= H;
        T += H;
        for (int i = 2; i <= 9; ++i) {
            const int yi = PixelBrut(w, d + LogMineur(i));
            if (ligneUtile(w, yi, false)) {
                const bool grilleMineure = avecGrille && (S <= 4 || (S <= 6 && (i == 2 || i == 5)));
                marqueHorizontale(yi, false, grilleMineure);
            }
            if (M != 0 && ligneUtile(w, yi, true) && yi > T && yi < B) {
                labelOrdonnee(x0, yi, w.FormatMonde(i * puissance), false);
                B = yi - H;
            }
        }
    });
    axeOrdonnee(w);
}

// Draws two lines for each bit, one per logic level, with the bit's name between them. Halving
// valeurBit and doubling it again puts the name exactly midway despite integer division: 9 gives a
// second line at 8 and the name at 4.
void TraceurAxes::graduationBits(TindiceMonde m)
{
    const Tmonde& w = g.monde[static_cast<std::size_t>(m)];
    g.CreatePen(psSolid, 1, clSilver);
    g.couleurFonte = clSilver;
    for (int b = 0; b < w.nombreBits; ++b) {
        const int y = w.courbeBottom + b * w.ecartBit;
        g.Segment(x0, y, Droite(courbe()), y);
        g.MyTextOut(x0 + p * g.Marge, y + w.valeurBit / 2, QStringLiteral("bit ") + QString::number(b));
        const int haut = y + 2 * (w.valeurBit / 2);
        g.Segment(x0, haut, Droite(courbe()), haut);
    }
    // The font colour belongs to the graph and would otherwise leave the following texts silver.
    g.couleurFonte = clBlack;
    axeOrdonnee(w);
}

// ---- Polar frame

void TraceurAxes::cadrePolaire()
{
    Tmonde& mx = g.monde[mondeX];
    Tmonde& my = g.monde[mondeY];
    // One world, that with the larger maximum, supplies the steps for both directions, so circles
    // and ticks on the two axes stand for the same radii.
    const Tmonde& wg = mx.maxi > my.maxi ? mx : my;
    double xr = 0;
    double yr = 0;
    // Converts the top right corner of the window to world values; the larger coordinate is how
    // far the circles and ticks go.
    g.MondeXY(Droite(fenetre()), Haut(fenetre()), mondeY, xr, yr);
    const double R = std::max(xr, yr);

    // Circles and ticks far off the frame must not be clipped to the codes of hidden positions.
    const int sauveX[2] = {mx.miniInt, mx.maxiInt};
    const int sauveY[2] = {my.miniInt, my.maxiInt};
    for (Tmonde* w : {&mx, &my}) {
        // Triples the larger bound, so -2000 and 3000 become -9000 and 9000. The long long
        // arithmetic avoids overflow in the absolute value and the product, and the cap keeps the
        // result within an int. The saved bounds go back at the end of the method, so nothing may
        // return before that.
        const int large =
            static_cast<int>(std::min<long long>(3LL * std::max(std::abs(static_cast<long long>(w->miniInt)),
                                                                std::abs(static_cast<long long>(w->maxiInt))),
                                                 INT_MAX / 2));
        w->miniInt = -large;
        w->maxiInt = large;
    }
    const int xc = mx.affecteEntier(0);
    const int yc = my.affecteEntier(0);
    if (grille) {
        g.canvas->setBrush(Qt::NoBrush);
        ParcourtTicks(wg, R, true, [&](double v, bool majeur) {
            // The radii are taken separately because the two worlds may have different scales; a
            // circle in values is then an ellipse in pixels.
            const int rx = std::abs(mx.affecteEntier(v) - xc);
            const int ry = std::abs(my.affecteEntier(v) - yc);
            if (majeur) {
                g.CreatePen(psSolid, 1, couleurAxe);
            } else {
                g.CreatePenFin(psDot, CouleurClaire(couleurAxe));
            }
            g.Ellipse(xc - rx, yc - ry, xc + rx, yc + ry);
        });
    }
    QString titre;
    if (my.Axe != nullptr && !EstTexte(my.Axe)) {
        titre = my.Axe->TitreAff();
    }
    // Keeps the radius labels clear of the title, which is written at the right end of the same
    // axis.
    const int limite = Droite(fenetre()) - g.LargeurTexte(titre) - g.LargCarac * wg.NbreChiffres;
    g.SetTextAlign(alignCentre);
    ParcourtTicks(wg, R, true, [&](double v, bool majeur) {
        const int xv = mx.affecteEntier(v);
        if (majeur && xv < limite) {
            // Radii are drawn from the centre, but the centre stands for zeroPolaire: with
            // zeroPolaire = -40, the circle at v = 10 is labelled -30.
            g.MyTextOutFond(xv, yc + g.Marge, wg.FormatMonde(v + g.zeroPolaire), clWindow);
        }
        g.CreatePen(psSolid, 1, clBlack);
        for (const double s : {v, -v}) {
            const int x = mx.affecteEntier(s);
            const int y = my.affecteEntier(s);
            g.Segment(x, yc - g.Marge, x, yc + g.Marge);
            g.Segment(xc - g.Marge, y, xc + g.Marge, y);
        }
    });
    g.CreatePen(psDashDot, 1, clBlack);
    g.Segment(Gauche(fenetre()), yc, Droite(fenetre()), yc);
    g.Segment(xc, Haut(fenetre()), xc, Bas(fenetre()));
    if (grille) {
        // Rays every 15° through the centre, as far as the frame.
        g.CreatePen(psDashDot, 1, CouleurClaire(clBlack));
        g.canvas->save();
        g.canvas->setClipRect(fenetre());
        // Width plus height exceeds the diagonal, so a ray from a centre inside the window reaches
        // its edge in any direction. The clip cuts off the rest.
        const double longueur = fenetre().width() + fenetre().height();
        // Each segment crosses the centre, so the angles from -75° to 75° cover both halves. Zero
        // is skipped, and 90° left out, because the two axes are already drawn.
        for (int i = -5; i <= 5; ++i) {
            if (i == 0) {
                continue;
            }
            const double teta = i * std::numbers::pi / 12;
            // Scaling by the coefficients of each world turns an angle in values into the
            // direction it has on screen; dividing by n then gives rays of equal length whatever
            // the scales.
            const double dx = std::cos(teta) * mx.a;
            const double dy = std::sin(teta) * my.a;
            const double n = std::hypot(dx, dy);
            if (!(n > 0)) {
                continue;
            }
            const int ex = static_cast<int>(std::lround(dx / n * longueur));
            const int ey = static_cast<int>(std::lround(dy / n * longueur));
            g.Segment(xc - ex, yc - ey, xc + ex, yc + ey);
        }
        g.canvas->restore();
    }
    mx.miniInt = sauveX[0];
    mx.maxiInt = sauveX[1];
    my.miniInt = sauveY[0];
    my.maxiInt = sauveY[1];
    g.TraceTitreAxe(my.Axe, mondeY, 0);
}

} // namespace

// Entry point for drawing the frame. It does nothing without a canvas. A new TraceurAxes is built
// for each call, so no crossing point or grid flag carries over from the drawing before.
void TgrapheTav::DrawAxis(bool initialisation)
{
    if (canvas == nullptr) {
        return;
    }
    TraceurAxes(*this, initialisation).Trace();
}

// ---- Titles

namespace {

// Title text of quantity g on world m: its name or expression, then its unit.
QString TexteTitre(TgrapheTav& graphe, Tgrandeur& g, TindiceMonde m)
{
    const Tmonde& w = graphe.monde[static_cast<std::size_t>(m)];
    QString nom = g.TitreAff();
    QString unite;
    if (w.Graduation == gdB) {
        unite = QStringLiteral("/dB");
    } else if (g.UniteGrapheImposee) {
        unite = u'/' + g.UniteGraphe;
    } else {
        unite = g.UniteAxe(w.Fexposant, w.ArrondiAxe);
    }
    if (m == mondeY && graphe.courbes.Count() > 0 && graphe.courbes[0]->trace == TsetTrace{trResidus}) {
        const QString delta = QStringLiteral("\u0394(") + nom + u')';
        if (graphe.residuNormalise) {
            unite.clear();
            nom = genreResiduNormalise == 1 ? delta + QStringLiteral("/u(") + nom + u')'
                                            : delta + QStringLiteral(" standardized");
        } else {
            nom = delta;
        }
    }
    return nom + unite;
}

} // namespace

// Writes one title at the anchor of its world and moves the anchor past it, so that a further
// title for the same anchor lands beside it. It leaves the pen and the text alignment changed,
// which callers have to allow for; the font colour is restored.
void TgrapheTav::TraceTitreAxe(Tgrandeur* g, TindiceMonde m, int indexCourbe)
{
    if (g == nullptr || EstTexte(g) || canvas == nullptr || m < mondeX || m > maxMonde) {
        return;
    }
    canvas->setBrush(Qt::NoBrush);
    const TCourbe* courbe =
        indexCourbe >= 0 && indexCourbe < courbes.Count() ? courbes[indexCourbe] : nullptr;
    const TColor couleur =
        (m == mondeX && UnAxeX) || superposePage || courbe == nullptr ? clBlack : courbe->Couleur;
    const bool analyseur = OptionGraphe.contient(OgAnalyseurLogique);
    bool versGauche;
    Tmonde* ancre = &monde[static_cast<std::size_t>(m)];
    if (m == mondeX || OptionGraphe.contient(OgPolaire)) {
        versGauche = true;
    } else if (analyseur || m == mondeY) {
        versGauche = false;
    } else if (m == 2) {
        versGauche = true;
    } else {
        versGauche = false;
        // Worlds beyond 2 share this anchor and their titles follow one another in a row, although
        // each name is still recorded under its own world.
        ancre = &monde[3];
    }
    const QString texte = TexteTitre(*this, *g, m);
    const TColor fonteSauvee = couleurFonte;
    couleurFonte = couleur;
    CreatePen(psSolid, 1, couleur);
    SetTextAlign(versGauche ? 2 : 0);
    const int xDebut = ancre->xTitre;
    // The point symbol is shown beside the title to link axis and curve, which is of use only with
    // several curves. It is left out when the points are drawn as uncertainty ellipses.
    const bool avecMotif = courbes.Count() > 1 && (m == mondeY || m == 2) && !superposePage &&
                           courbe != nullptr && courbe->trace.contient(trPoint) &&
                           !(avecEllipse && IncertDefinie(*g));
    if (avecMotif) {
        const int y = ancre->yTitre + HautCarac / 2;
        if (m == 2) {
            TraceMotif(ancre->xTitre - LargeurTexte(texte) - LargCarac / 2, y, courbe->Motif);
        } else {
            TraceMotif(ancre->xTitre + LargCarac / 2, y, courbe->Motif);
            // Makes room for the symbol to the left of the text. On world 2 the text ends at the
            // anchor, so the symbol goes before it and the anchor need not move.
            ancre->xTitre += LargCarac;
        }
    }
    if (GraduationZeroX || GraduationZeroY) {
        MyTextOutFond(ancre->xTitre, ancre->yTitre, texte, clWindow);
    } else {
        MyTextOut(ancre->xTitre, ancre->yTitre, texte);
    }
    const int avance = LargeurTexte(texte) + LargCarac;
    // A text 50 pixels wide with 8-pixel characters moves the anchor by 58, to the left for titles
    // that end at their anchor and to the right for the others.
    ancre->xTitre += versGauche ? -avance : avance;
    if (m != mondeX) {
        // The anchor may have moved either way, hence the minimum and maximum. The rectangle is
        // stored with the first ordinate entry that bears the quantity's name, together with the
        // index of the curve.
        const QRect region = RectBords(std::min(xDebut, ancre->xTitre), ancre->yTitre,
                                       std::max(xDebut, ancre->xTitre), ancre->yTitre + HautCarac);
        for (int k = 1; k <= maxOrdonnee; ++k) {
            if (coordonnee[k].nomY == g->nom) {
                coordonnee[k].regionTitre = region;
                coordonnee[k].iCourbe = indexCourbe;
                break;
            }
        }
    }
    monde[static_cast<std::size_t>(m)].TitreAxe.append(g->nom);
    couleurFonte = fonteSauvee;
}
