// Drawing the markers: the automatic construction of an equivalence point (local parabolas, the
// titration models on a pH curve, the local cubic), the tangents and guide lines of every kind,
// the moving tangent, and the TikZ lines.
#include "graph/bordsrect.h"
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graph/graphetav_curseurs.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/modeleequivalence.h"
#include "platform/canevas.h"
#include "reglages/options_reglages.h"
#include "util/maths_courbe.h"
#include "util/tavutil_couleurs.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Samples of a construction curve.
constexpr int nbreEchantillons = 41;

// The sample of v (0..40) nearest to cible, the first of equal ones, and its distance.
int EchantillonProche(const TVecteur& v, double cible, double& ecart)
{
    int k = 0;
    ecart = std::abs(v[0] - cible);
    for (int i = 1; i < nbreEchantillons; ++i) {
        const double e = std::abs(v[static_cast<std::size_t>(i)] - cible);
        if (e < ecart) {
            ecart = e;
            k = i;
        }
    }
    return k;
}

// Meets the line of slope pente through (ve, phe) with the data segments from row debut up to
// row fin, in rising order; the first segment that holds the intersection moves (ve, phe) there.
bool AccrocheDonnees(const TVecteur& X, const TVecteur& Y, int debut, int fin, double pente, double& ve,
                     double& phe)
{
    for (int r = debut; r < fin; ++r) {
        double v = 0;
        double p = 0;
        if (CoupeSegment(X, Y, r, pente, ve, phe, v, p)) {
            ve = v;
            phe = p;
            return true;
        }
    }
    return false;
}

// N of the local parabolas for rows i1 and i2: two thirds of their distance, odd, within 3..7.
int PointsParabole(int i1, int i2)
{
    int n = (i2 - i1) * 2 / 3;
    if (n % 2 == 0) {
        n += 1;
    }
    return std::clamp(n, 3, 7);
}

QString SuffixeStyle(TPenStyle style)
{
    switch (style) {
    case psDash:
        return QStringLiteral(",dashed");
    case psDot:
        return QStringLiteral(",dotted");
    case psDashDot:
        return QStringLiteral(",dash dot");
    case psDashDotDot:
        return QStringLiteral(",dash dot dot");
    default:
        return {};
    }
}

// A line of the graph between two points in scale values (decades on a log scale), as the
// screen draws it and the LaTeX picture writes it.
struct TsegmentEchelle {
    double xa;
    double ya;
    double xb;
    double yb;
};

// The part of the line of slope pente through (x, y) inside the box, itself cut to the ranges
// of worlds m0 and mp; all in scale values.
TsegmentEchelle CoupeDroite(const Tmonde& m0, const Tmonde& mp, double x, double y, double pente, double xMin,
                            double yMin, double xMax, double Ymax)
{
    xMin = std::max(xMin, m0.mini);
    xMax = std::min(xMax, m0.maxi);
    yMin = std::max(yMin, mp.mini);
    Ymax = std::min(Ymax, mp.maxi);
    double xa = xMin;
    double xb = xMax;
    if (pente != 0) {
        xa = std::clamp(x + (yMin - y) / pente, std::min(xMin, xMax), std::max(xMin, xMax));
        xb = std::clamp(x + (Ymax - y) / pente, std::min(xMin, xMax), std::max(xMin, xMax));
    }
    return {xa, y + pente * (xa - x), xb, y + pente * (xb - x)};
}

// Scale value of physical value v on world m, and how fast it changes with v: a straight line
// of the physical plane is a curve on a log scale, so a tangent is drawn with the slope the
// curve has on the screen.
double ValeurEchelle(const Tmonde& m, double v)
{
    switch (m.Graduation) {
    case gLog:
        return std::log10(v);
    case gInv:
        return 1 / v;
    case gdB:
        return 20 * std::log10(v < m.MinidB ? m.MinidB : v);
    default:
        return v;
    }
}

double DeriveeEchelle(const Tmonde& m, double v)
{
    switch (m.Graduation) {
    case gLog:
        return 1 / (v * std::numbers::ln10);
    case gInv:
        return -1 / (v * v);
    case gdB:
        return 20 / (v * std::numbers::ln10);
    default:
        return 1;
    }
}

// The slope pente at physical point (x, y) on the scales of worlds m0 and mp.
double PenteEchelle(const Tmonde& m0, const Tmonde& mp, double x, double y, double pente)
{
    return pente * DeriveeEchelle(mp, y) / DeriveeEchelle(m0, x);
}

// The tangents of a marker as its graph shows them, in scale values: the simple tangent, or the
// parallel tangents through the two construction points and the marker point after the line
// perpendicular to them on the screen, as for a marker of kind genre. None for the other kinds.
std::vector<TsegmentEchelle> Tangentes(const Tequivalence& e, const TgrapheTav& g, TligneRappel genre)
{
    std::vector<TsegmentEchelle> lignes;
    if (e.mondepH < mondeY || e.mondepH > maxMonde) {
        return lignes;
    }
    const Tmonde& m0 = g.monde[mondeX];
    const Tmonde& mp = g.monde[static_cast<std::size_t>(e.mondepH)];
    // A polar graph keeps its markers in the values it was given.
    const bool polaire = g.OptionGraphe.contient(OgPolaire);
    struct Tpoint {
        double x;
        double y;
        double pente;
    };
    auto point = [&](double x, double y) {
        if (polaire) {
            return Tpoint{x, y, e.pente};
        }
        return Tpoint{ValeurEchelle(m0, x), ValeurEchelle(mp, y), PenteEchelle(m0, mp, x, y, e.pente)};
    };
    auto droite = [&](const Tpoint& p, double pente, double xMin, double yMin, double xMax, double Ymax) {
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(pente)) {
            lignes.push_back(CoupeDroite(m0, mp, p.x, p.y, pente, xMin, yMin, xMax, Ymax));
        }
    };
    switch (genre) {
    case lrTangente: {
        const Tpoint p = point(e.ve, e.phe);
        const double sx = (m0.maxi - m0.mini) * largeurTangente;
        const double sy = (mp.maxi - mp.mini) * largeurTangente;
        droite(p, p.pente, p.x - sx, p.y - sy, p.x + sx, p.y + sy);
        break;
    }
    case lrEquivalence:
    case lrEquivalenceManuelle: {
        const Tpoint p1 = point(e.x1, e.y1);
        const Tpoint p2 = point(e.x2, e.y2);
        const Tpoint pe = point(e.ve, e.phe);
        const double xMin = p1.x - std::abs(p2.x - p1.x) / 2;
        const double xMax = p2.x + std::abs(p2.x - p1.x) / 2;
        const double yMin = (p1.y + p2.y) / 2 - std::abs(p2.y - p1.y);
        const double Ymax = (p1.y + p2.y) / 2 + std::abs(p2.y - p1.y);
        if (pe.pente != 0) {
            droite(pe, -m0.a * m0.a / (pe.pente * mp.a * mp.a), xMin, yMin, xMax, Ymax);
        }
        for (const Tpoint& p : {p2, p1, pe}) {
            droite(p, p.pente, xMin, yMin, xMax, Ymax);
        }
        break;
    }
    default:
        break;
    }
    return lignes;
}

// Draws the lines with the graph's pen; a line with an end on a negative pixel is left out.
void TraceSegmentsEchelle(TgrapheTav& g, const std::vector<TsegmentEchelle>& lignes, TindiceMonde m)
{
    for (const TsegmentEchelle& s : lignes) {
        int xai = 0;
        int yai = 0;
        int xbi = 0;
        int ybi = 0;
        g.WindowXY(s.xa, s.ya, m, xai, yai);
        g.WindowXY(s.xb, s.yb, m, xbi, ybi);
        if (xai >= 0 && yai >= 0 && xbi >= 0 && ybi >= 0) {
            g.Segment(xai, yai, xbi, ybi);
        }
    }
}

} // namespace

// ---- Lines of the graph

void TgrapheTav::TraceDroite(double x, double y, double pente, double xMin, double yMin, double xMax,
                             double Ymax, TindiceMonde mondePH)
{
    if (mondePH < mondeY || mondePH > maxMonde) {
        return;
    }
    TraceSegmentsEchelle(*this,
                         {CoupeDroite(monde[mondeX], monde[static_cast<std::size_t>(mondePH)], x, y, pente,
                                      xMin, yMin, xMax, Ymax)},
                         mondePH);
}

void TgrapheTav::TraceCourbeEquivalence(const TVecteur& xvecteur, const TVecteur& yvecteur, int N, int N0)
{
    if (canvas == nullptr) {
        return;
    }
    N = std::min({N, static_cast<int>(xvecteur.size()), static_cast<int>(yvecteur.size())});
    CreatePen(psSolid, 1, couleurMethodeTangente);
    std::vector<QPoint> points;
    points.reserve(static_cast<std::size_t>(std::max(N, 0)));
    for (int i = 0; i < N; ++i) {
        int xi = 0;
        int yi = 0;
        WindowXY(xvecteur[static_cast<std::size_t>(i)], yvecteur[static_cast<std::size_t>(i)], mondeY, xi,
                 yi);
        if (xi > 0 && yi > 0) {
            points.emplace_back(xi, yi);
        }
    }
    Polyline(points.data(), static_cast<int>(points.size()));
    if (N0 < 0 || N0 >= N) {
        return;
    }
    int x = 0;
    int y = 0;
    WindowXY(xvecteur[static_cast<std::size_t>(N0)], yvecteur[static_cast<std::size_t>(N0)], mondeY, x, y);
    CreateSolidBrush(clRed);
    Ellipse(x - 3, y - 3, x + 4, y + 4);
    canvas->setBrush(Qt::NoBrush);
}

// ---- Markers

bool Tequivalence::Construit()
{
    TgrapheTav& g = *Fgraphe;
    if (g.courbes.Count() == 0) {
        return false;
    }
    const TCourbe& courbe = *g.courbes[g.indexCourbeEquivalence];
    Tgrandeur* ux = g.monde[mondeX].Axe;
    Tgrandeur* uy = g.monde[static_cast<std::size_t>(mondepH)].Axe;
    Tgrandeur* u1 = g.monde[mondeY].Axe;
    int nx = 0;
    int ny = 0;
    int n1 = 0;
    const TVecteur* px = ValeursPageCourante(ux, nx);
    const TVecteur* py = ValeursPageCourante(uy, ny);
    const TVecteur* p1 = ValeursPageCourante(u1, n1);
    if (px == nullptr || py == nullptr || p1 == nullptr) {
        return false;
    }
    const TVecteur& X = *px;
    const TVecteur& Y = *py;
    const TVecteur& Y1 = *p1;
    const int fin = std::min({courbe.finC, nx - 1, ny - 1, n1 - 1});

    // A marker read from a document has lost its second row: the search finds both again, from
    // the row kept or else from the row before the point whose slope is nearest to the marker's.
    if (index2 <= index1) {
        int depart = index1;
        if (depart <= 0) {
            int n = 0;
            const TVecteur* D = ValeursPageCourante(tabGrandeurs[IndexDerivee(uy, ux, false, false)], n);
            if (D == nullptr) {
                return false;
            }
            const double cible = uniteSIActive ? pente / facteurPente : pente;
            double ecart = INFINITY;
            for (int r = 0; r < n && r <= fin && X[static_cast<std::size_t>(r)] < ve; ++r) {
                const double e = std::abs((*D)[static_cast<std::size_t>(r)] - cible);
                if (e < ecart) {
                    ecart = e;
                    depart = r;
                }
            }
        }
        int iApres = 0;
        double penteTg = 0;
        TconstructionTangentes r;
        if (!g.ChercheVpH(depart, iApres, penteTg, r)) {
            return false;
        }
        index1 = r.i1;
        index2 = iApres;
    }

    const int i1 = index1;
    const int i2 = index2;
    const int N = PointsParabole(i1, i2);
    const int h = N / 2;
    if (i1 - h < 0 || i2 + h > fin) {
        return false;
    }

    TVecteur xp1;
    TVecteur yp1;
    TVecteur pp1;
    ParaboleLocale(X, Y, N, i1, xp1, yp1, pp1);
    pente = pp1[20];
    x1 = xp1[20];
    y1 = yp1[20];
    if (!std::isfinite(pente) || pente == 0) {
        return false;
    }

    TVecteur xp2;
    TVecteur yp2;
    TVecteur pp2;
    double ecart = 0;
    auto parabole2 = [&](int r) {
        ParaboleLocale(X, Y, N, r, xp2, yp2, pp2);
        return EchantillonProche(pp2, pente, ecart);
    };
    int k = parabole2(i2);
    if (k == 0 && i2 > (i1 + i2 + 1) / 2) {
        k = parabole2(i2 - 1);
    }
    if (k == nbreEchantillons - 1 && i2 + 1 + h <= fin) {
        k = parabole2(i2 + 1);
    }
    const bool loin = ecart / std::abs(pente) > 0.1;
    if ((k == 0 || k == nbreEchantillons - 1) && loin) {
        return false;
    }
    x2 = xp2[static_cast<std::size_t>(k)];
    y2 = yp2[static_cast<std::size_t>(k)];
    PointPondere();
    AccrocheDonnees(X, Y1, std::min(i1, i2), std::max(i1, i2), pente, ve, phe);

    bool modeles = false;
    if (u1 != nullptr && u1->nom == QStringLiteral("pH") && ux != nullptr && uy != nullptr) {
        auto prepare = [&](tModeleEquivalence& m, int ligne) {
            m.debut = ligne - h;
            m.fin = ligne + h;
            m.signe = pente < 0 ? -1 : 1;
            m.valeurParamE[0] = Y[static_cast<std::size_t>(ligne)];
            m.valeurParamE[1] = m.positionEquivalence == pAvant ? X[static_cast<std::size_t>(ligne + h + 1)]
                                                                : X[static_cast<std::size_t>(ligne - h - 1)];
            m.valeurParamE[2] = 1;
            m.indexX = IndexNom(ux->nom);
            m.indexY = IndexNom(uy->nom);
            return m.EffectueModeleNum();
        };
        // The sample of the after-model whose slope is nearest to the before-model's.
        double ecartModele = 0;
        auto accord = [&](int& kp) {
            kp = EchantillonProche(modeleApres.Yder, modeleAvant.Yder[20], ecartModele);
            return ecartModele / std::abs(pente) < 0.1;
        };
        const bool avant = prepare(modeleAvant, i1);
        const bool apres = prepare(modeleApres, i2);
        int kp = 0;
        const bool accorde = accord(kp);
        if (avant && apres && accorde) {
            modeles = true;
            x1 = modeleAvant.Xl[20];
            y1 = modeleAvant.Yl[20];
            x2 = modeleApres.Xl[static_cast<std::size_t>(kp)];
            y2 = modeleApres.Yl[static_cast<std::size_t>(kp)];
            pente = modeleAvant.Yder[20];
            PointPondere();
            // The window one row earlier, when it exists and its first row lies past the point.
            if (i2 - h - 2 >= 0 && X[static_cast<std::size_t>(i2 - 1 - h)] > ve &&
                prepare(modeleApres, i2 - 1)) {
                if (accord(kp)) {
                    x2 = modeleApres.Xl[static_cast<std::size_t>(kp)];
                    y2 = modeleApres.Yl[static_cast<std::size_t>(kp)];
                    PointPondere();
                }
            }
            g.TraceCourbeEquivalence(modeleAvant.Xl, modeleAvant.Yl, nbreEchantillons, 20);
            g.TraceCourbeEquivalence(modeleApres.Xl, modeleApres.Yl, nbreEchantillons, kp);
        }
    }
    if (!modeles) {
        g.TraceCourbeEquivalence(xp1, yp1, nbreEchantillons, 20);
        g.TraceCourbeEquivalence(xp2, yp2, nbreEchantillons, k);
    }

    // The row nearest to the point carries the cubic, which must stay within the curve.
    int b = (i1 + i2) / 2;
    double meilleur = std::abs(ve - X[static_cast<std::size_t>(i1)]);
    for (int r = i1 + 1; r <= i2; ++r) {
        const double d = std::abs(ve - X[static_cast<std::size_t>(r)]);
        if (d < meilleur) {
            meilleur = d;
            b = r;
        }
    }
    TVecteur tY;
    TVecteur tX;
    if (b - 2 >= 0 && b + 2 <= fin && CubiqueLocale(Y, X, b, tY, tX, ve, phe, pente)) {
        double e = 0;
        g.TraceCourbeEquivalence(tX, tY, nbreEchantillons, EchantillonProche(tY, phe, e));
    } else if (AccrocheDonnees(X, Y1, std::min(i1, i2), std::max(i1, i2), pente, ve, phe)) {
        int x = 0;
        int y = 0;
        g.WindowXY(ve, phe, mondeY, x, y);
        g.CreateSolidBrush(clRed);
        g.Ellipse(x - 3, y - 3, x + 4, y + 4);
        g.canvas->setBrush(Qt::NoBrush);
    }
    return true;
}

void Tequivalence::DrawTangentes()
{
    TgrapheTav& g = *Fgraphe;
    g.WindowRT(ve, phe, mondepH, vei, phei);
    g.CreatePen(styleTangente, 1, CouleurMarque());
    g.Segment(vei, Bas(g.LimiteCourbe), vei, phei);
    g.Segment(Gauche(g.LimiteCourbe), phei, vei, phei);
    TraceSegmentsEchelle(g, Tangentes(*this, g, ligneRappel), mondepH);
    if (ligneRappel != lrEquivalenceManuelle) {
        return;
    }
    g.CreateSolidBrush(CouleurMarque());
    g.WindowRT(x1, y1, mondepH, x1i, y1i);
    g.WindowRT(x2, y2, mondepH, x2i, y2i);
    g.Rectangle(x1i - 3, y1i - 3, x1i + 3, y1i + 3);
    g.Rectangle(x2i - 3, y2i - 3, x2i + 3, y2i + 3);
    g.Rectangle(vei - 3, phei - 3, vei + 3, phei + 3);
    g.canvas->setBrush(Qt::NoBrush);
}

TColor Tequivalence::CouleurMarque() const
{
    const bool reticule =
        ligneRappel == lrXdeY || ligneRappel == lrReticule || ligneRappel == lrX || ligneRappel == lrY;
    return reticule ? couleurReticule : couleurTangente;
}

void Tequivalence::Draw()
{
    correcte = false;
    if (Fgraphe == nullptr || Fgraphe->canvas == nullptr || mondepH < mondeY || mondepH > maxMonde) {
        return;
    }
    TgrapheTav& g = *Fgraphe;
    g.CreatePen(styleTangente, 1, CouleurMarque());
    if (g.indexCourbeEquivalence < 0 || g.indexCourbeEquivalence >= g.courbes.Count()) {
        g.indexCourbeEquivalence = 0;
    }
    const QRect& cadre = g.LimiteCourbe;
    switch (ligneRappel) {
    case lrTangente:
        g.WindowRT(ve, phe, mondepH, vei, phei);
        TraceSegmentsEchelle(g, Tangentes(*this, g, ligneRappel), mondepH);
        break;
    case lrXdeY:
    case lrReticule:
        g.WindowRT(ve, phe, mondepH, vei, phei);
        g.Segment(vei, phei, vei, Bas(cadre));
        if (mondepH == mondeY) {
            g.Segment(Gauche(cadre), phei, vei, phei);
        } else if (mondepH == 2) {
            g.Segment(Droite(cadre), phei, vei, phei);
        }
        break;
    case lrX: {
        g.WindowRT(x1, y1, mondepH, x1i, y1i);
        g.WindowRT(x2, y2, mondepH, x2i, y2i);
        g.CreatePen(psSolid, 1, clHighlight);
        const int y0 = Haut(cadre) + g.HautCarac / 2;
        const int m = g.Marge;
        g.Segment(x1i, y0, x2i, y0);
        const int d = x1i < x2i ? 1 : -1;
        g.Segment(x1i + 3 * d * m, y0 + m, x1i, y0);
        g.Segment(x1i + 3 * d * m, y0 - m, x1i, y0);
        g.Segment(x2i - 3 * d * m, y0 + m, x2i, y0);
        g.Segment(x2i - 3 * d * m, y0 - m, x2i, y0);
        g.CreatePenFin(psSolid, clHighlight);
        g.Segment(x1i, Bas(cadre), x1i, y0);
        g.Segment(x2i, Bas(cadre), x2i, y0);
        break;
    }
    case lrY: {
        g.WindowRT(x1, y1, mondepH, x1i, y1i);
        g.WindowRT(x2, y2, mondepH, x2i, y2i);
        g.CreatePen(psSolid, 1, clHighlight);
        const int xa = Droite(cadre) - 4 * g.LargCarac;
        const int m = g.Marge;
        g.Segment(xa, y1i, xa, y2i);
        const int d = y1i < y2i ? 1 : -1;
        g.Segment(xa - m, y1i + 3 * d * m, xa, y1i);
        g.Segment(xa + m, y1i + 3 * d * m, xa, y1i);
        g.Segment(xa - m, y2i - 3 * d * m, xa, y2i);
        g.Segment(xa + m, y2i - 3 * d * m, xa, y2i);
        g.CreatePen(psDash, 1, clHighlight);
        g.Segment(Gauche(cadre), y1i, xa, y1i);
        g.Segment(Gauche(cadre), y2i, xa, y2i);
        break;
    }
    case lrEquivalence:
        if (!Construit()) {
            return;
        }
        DrawTangentes();
        break;
    case lrEquivalenceManuelle:
        DrawTangentes();
        break;
    case lrPente:
        break;
    }
    correcte = true;
}

void Tequivalence::DrawFugitif()
{
    if (Fgraphe == nullptr || mondepH < mondeY || mondepH > maxMonde) {
        return;
    }
    TgrapheTav& g = *Fgraphe;
    // Where a tangent was just placed the moving line lies over it: inverted over its dots, it
    // would turn the placed line white on the plot. It is left out there, and so comes back out
    // of the picture by the same rule when the pointer moves on.
    if (pageCourante >= 1 && pageCourante < nbreListesEquivalence) {
        const TlisteEquivalence& placees = g.Equivalences[static_cast<std::size_t>(pageCourante)];
        for (int k = 0; k < placees.Count(); ++k) {
            const Tequivalence& p = *placees[k];
            if (&p != this && p.ligneRappel == lrTangente && p.mondepH == mondepH && p.ve == ve && p.phe == phe &&
                p.pente == pente) {
                return;
            }
        }
    }
    TsurfaceFugitive surface(g);
    if (!surface.active()) {
        return;
    }
    g.SetPenMode(pmNotXor);
    g.CreatePen(styleTangente, 1, couleurTangente);
    // The line of a simple tangent, whatever the kind of the marker being moved.
    TraceSegmentsEchelle(g, Tangentes(*this, g, lrTangente), mondepH);
    g.SetPenMode(pmCopy);
}

double Tequivalence::PenteEcran() const
{
    if (Fgraphe == nullptr || mondepH < mondeY || mondepH > maxMonde ||
        Fgraphe->OptionGraphe.contient(OgPolaire)) {
        return pente;
    }
    const TgrapheTav& g = *Fgraphe;
    return PenteEchelle(g.monde[mondeX], g.monde[static_cast<std::size_t>(mondepH)], ve, phe, pente);
}

void Tequivalence::DrawLatex(QStringList& latexStr)
{
    if (Fgraphe == nullptr || mondepH < mondeY || mondepH > maxMonde) {
        return;
    }
    TgrapheTav& g = *Fgraphe;
    const Tmonde& m0 = g.monde[mondeX];
    const Tmonde& mp = g.monde[static_cast<std::size_t>(mondepH)];
    auto X = [&m0](double v) { return m0.TexteLatex(v); };
    auto Y = [&mp](double v) { return mp.TexteLatex(v); };
    auto nombre = [](const Tmonde& m, double v) {
        return TexteBrutVersLatex(m.Axe != nullptr ? m.Axe->formatNombre(v / m.Fexposant)
                                                   : FormatReelPrecision(v / m.Fexposant)) +
               QStringLiteral(" ");
    };
    // Texts beside a point are written towards the middle of the plot, as on the screen.
    auto cote = [&]() {
        int x = 0;
        int y = 0;
        g.WindowRT(ve, phe, mondepH, x, y);
        return x > (Gauche(g.LimiteCourbe) + Droite(g.LimiteCourbe)) / 2 ? QStringLiteral("above left")
                                                                         : QStringLiteral("above right");
    };
    // The lines where the screen draws them: their ends are taken back from the scale values to
    // the values pgfplots reads, so that a log axis places them as the screen does.
    auto tangentes = [&] {
        const QString debut = QStringLiteral("\\draw[") + CouleurLatex(CouleurMarque()) +
                              SuffixeStyle(styleTangente) + QStringLiteral(",thick] (axis cs:");
        for (TsegmentEchelle s : Tangentes(*this, g, ligneRappel)) {
            if (s.xb < s.xa) {
                std::swap(s.xa, s.xb);
                std::swap(s.ya, s.yb);
            }
            latexStr.append(debut + X(VersPhysique(m0, s.xa)) + u',' + Y(VersPhysique(mp, s.ya)) +
                            QStringLiteral(") -- (axis cs:") + X(VersPhysique(m0, s.xb)) + u',' +
                            Y(VersPhysique(mp, s.yb)) + QStringLiteral(");"));
        }
    };
    // The guides run down to the bottom of the plot and across from the edge the screen draws
    // them from: the left one, the right one, or none; a log scale keeps its range as logarithms.
    auto rappel = [&](const QString& debut, int bord) {
        QString ligne = debut;
        if (bord != 0) {
            const double A = VersPhysique(m0, bord > 0 ? m0.maxi : m0.mini);
            ligne += QStringLiteral("(axis cs:") + X(A) + u',' + Y(phe) + QStringLiteral(") node[") +
                     (bord > 0 ? QStringLiteral("above left") : QStringLiteral("above right")) +
                     QStringLiteral("] {") + nombre(mp, phe) + QStringLiteral("} -- ");
        }
        latexStr.append(ligne + QStringLiteral("(axis cs:") + X(ve) + u',' + Y(phe) +
                        QStringLiteral(") -- (axis cs:") + X(ve) + u',' + Y(VersPhysique(mp, mp.mini)) +
                        QStringLiteral(") node[above right] {") + nombre(m0, ve) + QStringLiteral("} ;"));
    };
    switch (ligneRappel) {
    case lrTangente:
        tangentes();
        g.SetUnitePente(mondepH);
        latexStr.append(QStringLiteral("\\draw (axis cs:") + X(ve) + u',' + Y(phe) +
                        QStringLiteral(") node[") + cote() + QStringLiteral("] {") +
                        g.UnitePente.FormatNomPenteUnite(PenteEcran()) + QStringLiteral("} ;"));
        break;
    case lrXdeY:
    case lrReticule:
        rappel(QStringLiteral("\\draw[dash dot,thick] "), mondepH == mondeY ? -1 : mondepH == 2 ? 1 : 0);
        break;
    case lrEquivalence:
    case lrEquivalenceManuelle:
        rappel(QStringLiteral("\\draw[dotted,thick] "), -1);
        tangentes();
        break;
    case lrX:
    case lrY:
    case lrPente:
        break;
    }
}
