// The line of a curve: decimation of sorted abscissae that keeps each group's extremes, the
// segments cut at the edges of the plot they cross, batches of points drawn in one go with
// vertical runs compressed, the path recorded for the cursor tools, smoothing, and the offset line.
#include "graph/equivalence.h"
#include "graph/graphetav_courbe.h"

#include "graph/reglagesgraphe.h"
#include "graph/sortiegraphe.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "util/maths_courbe.h"
#include "util/maths_lissage.h"

#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Growth of the recorded path.
constexpr int pasCheminEnregistre = 256;

bool OutilSurLaCourbe(Tcurseur outil)
{
    switch (outil) {
    case curReticule:
    case curReticuleData:
    case curEquivalence:
    case curReticuleModele:
    case curReticuleDataNew:
        return true;
    default:
        return false;
    }
}

} // namespace

void TtraceurCourbe::Ligne()
{
    c.finE = 0;
    if (dernierPoint < c.DebutC) {
        return;
    }
    int premier = c.DebutC;
    int dernier = dernierPoint;
    int n = dernier - premier + 1;
    const bool triee = AbscisseTriee();
    int pas = 1;
    bool dense = false;
    if (triee) {
        pas = std::max(1, n / (2 * largeurFenetre));
    } else {
        dense = n > largeurFenetre;
    }
    if (pas > 1 && !polaire) {
        Resserre(premier, dernier);
        n = dernier - premier + 1;
        pas = std::max(1, n / (2 * largeurFenetre));
    }

    const TVecteurPartage sauveX = c.valX;
    const TVecteurPartage sauveY = c.valY;
    bool lisse = false;
    if (c.OptionLigne == LiSpline && n < largeurFenetre / 2) {
        lisse = Lisse(true, premier, dernier);
    } else if (c.OptionLigne == LiSinc && triee) {
        lisse = Lisse(false, premier, dernier);
    }

    compresse = true;
    enregistre = pas == 1 && OutilSurLaCourbe(g.CurseurActif);
    if (dense && !lisse) {
        CheminDense(premier, dernier);
    } else {
        Marche(premier, dernier, pas, 0);
    }
    if (lisse) {
        c.valX = sauveX;
        c.valY = sauveY;
    }
}

void TtraceurCourbe::LigneDecalee()
{
    if (dernierPoint < c.DebutC) {
        return;
    }
    const int o = c.decalage * facteurDecalage;
    int premier = c.DebutC;
    int dernier = dernierPoint;
    int pas = std::max(1, (c.finC - c.DebutC) / largeurFenetre);
    if (!polaire) {
        Resserre(premier, dernier);
        pas = std::max(1, (dernier - premier) / largeurFenetre);
    }
    compresse = false;
    enregistre = false;
    Marche(premier, dernier, pas, o);
}

void TtraceurCourbe::Marche(int premier, int dernier, int pas, int o)
{
    const TVecteur& x = X();
    const TVecteur& y = Y();
    const int limite = std::min({dernier, static_cast<int>(x.size()) - 1, static_cast<int>(y.size()) - 1});
    Rompt();
    // A decimated walk stands each group of `pas` rows for its lowest and highest value, in their
    // order, and for a row that breaks the line: thinning must never hide the data's extremes.
    int groupe[3] = {};
    int nGroupe = 0;
    int dansGroupe = 0;
    for (int i = premier; i <= limite || dansGroupe != 0;) {
        if (dansGroupe == 0) {
            const int finGroupe = std::min(limite, i + pas - 1);
            int bas = -1;
            int haut = -1;
            int rupture = -1;
            for (int j = i; j <= finGroupe; ++j) {
                const double v = y[static_cast<std::size_t>(j)];
                if (!std::isfinite(v) || !std::isfinite(x[static_cast<std::size_t>(j)])) {
                    if (rupture < 0)
                        rupture = j;
                    continue;
                }
                if (bas < 0 || v < y[static_cast<std::size_t>(bas)])
                    bas = j;
                if (haut < 0 || v > y[static_cast<std::size_t>(haut)])
                    haut = j;
            }
            nGroupe = 0;
            for (const int k : {bas, haut, rupture})
                if (k >= 0 && std::find(groupe, groupe + nGroupe, k) == groupe + nGroupe)
                    groupe[nGroupe++] = k;
            for (int a = 1; a < nGroupe; ++a)
                for (int b = a; b > 0 && groupe[b - 1] > groupe[b]; --b)
                    std::swap(groupe[b - 1], groupe[b]);
            i = finGroupe + 1;
        }
        const int ligne = groupe[dansGroupe];
        dansGroupe = dansGroupe + 1 < nGroupe ? dansGroupe + 1 : 0;
        if (nGroupe == 0)
            continue;
        PointDeLigne(x[static_cast<std::size_t>(ligne)], y[static_cast<std::size_t>(ligne)], o);
    }
    Rompt();
}

void TtraceurCourbe::CheminDense(int premier, int dernier)
{
    const TVecteur& x = X();
    const TVecteur& y = Y();
    Rompt();
    for (int i = premier; i <= dernier; ++i)
        PointDeLigne(x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)], 0);
    Rompt();
}

namespace {

// The part of the segment p0 + t·(p1 - p0), t in 0..1, inside the rectangle: false when none.
bool CoupeSegment(double x0, double y0, double x1, double y1, const QRectF& r, double& t0, double& t1)
{
    t0 = 0;
    t1 = 1;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - r.left(), r.right() - x0, y0 - r.top(), r.bottom() - y0};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

// A pixel of a world's band, from an unrounded position held inside it.
int PixelDansBande(double p, const Tmonde& w)
{
    return std::clamp(static_cast<int>(std::nearbyint(p)), w.miniInt, w.maxiInt);
}

// The band's pixels are those a position rounds to: the edges lie half a pixel out.
bool DansBande(double p, const Tmonde& w)
{
    const double c = std::nearbyint(p);
    return c >= w.miniInt && c <= w.maxiInt;
}

} // namespace

void TtraceurCourbe::PointDeLigne(double xr, double yr, int o)
{
    g.RTversXY(xr, yr, c.iMondeC);
    const double px = mx.a * xr + mx.b;
    const double py = my.a * yr + my.b;
    if (!std::isfinite(px) || !std::isfinite(py)) {
        Rompt();
        return;
    }
    auto ajoute = [this, o](double x, double y) {
        Ajoute(PixelDansBande(x, mx) + o, PixelDansBande(y, my) - o);
    };
    const bool dedans = DansBande(px, mx) && DansBande(py, my);
    if (!precedentValide) {
        if (dedans)
            ajoute(px, py);
    } else if (dedans && nombre > 0) {
        ajoute(px, py);
    } else {
        // The segment from the point before crosses an edge, or two: only its part in the plot.
        const QRectF plot(QPointF(mx.miniInt - 0.5, my.miniInt - 0.5),
                          QPointF(mx.maxiInt + 0.5, my.maxiInt + 0.5));
        double t0 = 0;
        double t1 = 1;
        if (CoupeSegment(xPrecedent, yPrecedent, px, py, plot, t0, t1)) {
            if (nombre == 0)
                ajoute(xPrecedent + t0 * (px - xPrecedent), yPrecedent + t0 * (py - yPrecedent));
            if (dedans) {
                ajoute(px, py);
            } else {
                ajoute(xPrecedent + t1 * (px - xPrecedent), yPrecedent + t1 * (py - yPrecedent));
                Vide();
            }
        } else {
            Vide();
        }
    }
    precedentValide = true;
    xPrecedent = px;
    yPrecedent = py;
}

void TtraceurCourbe::Rompt()
{
    Vide();
    precedentValide = false;
}

void TtraceurCourbe::Ajoute(int x, int y)
{
    tampon[static_cast<std::size_t>(nombre++)] = QPoint(x, y);
    if (nombre == tailleLot) {
        const QPoint suite = tampon[tailleLot - 1];
        Vide();
        tampon[0] = suite;
        nombre = 1;
    }
}

void TtraceurCourbe::Vide()
{
    if (nombre >= 2) {
        if (compresse) {
            CompresseColonnes();
        }
        g.Polyline(tampon.data(), nombre);
        if (enregistre) {
            EnregistreChemin();
        }
    }
    nombre = 0;
}

// A run of points in one pixel column shows only its two ends and its top and bottom: at most
// four points. The last point of the buffer stays, since the next batch starts from it.
void TtraceurCourbe::CompresseColonnes()
{
    const int n = nombre;
    int ecrit = 0;
    int k = 0;
    while (k < n) {
        const int colonne = tampon[static_cast<std::size_t>(k)].x();
        int j = k;
        while (j + 1 <= n - 2 && tampon[static_cast<std::size_t>(j + 1)].x() == colonne) {
            ++j;
        }
        if (j == k) {
            tampon[static_cast<std::size_t>(ecrit++)] = tampon[static_cast<std::size_t>(k++)];
            continue;
        }
        const QPoint debut = tampon[static_cast<std::size_t>(k)];
        const QPoint fin = tampon[static_cast<std::size_t>(j)];
        int haut = debut.y();
        int bas = debut.y();
        for (int r = k + 1; r <= j; ++r) {
            haut = std::min(haut, tampon[static_cast<std::size_t>(r)].y());
            bas = std::max(bas, tampon[static_cast<std::size_t>(r)].y());
        }
        tampon[static_cast<std::size_t>(ecrit++)] = debut;
        if (haut < std::min(debut.y(), fin.y())) {
            tampon[static_cast<std::size_t>(ecrit++)] = QPoint(colonne, haut);
        }
        if (bas > std::max(debut.y(), fin.y())) {
            tampon[static_cast<std::size_t>(ecrit++)] = QPoint(colonne, bas);
        }
        tampon[static_cast<std::size_t>(ecrit++)] = fin;
        k = j + 1;
    }
    nombre = ecrit;
}

// Every pixel step of the drawn segments, along the axis on which each segment runs longest,
// for the cursor tools to move along.
void TtraceurCourbe::EnregistreChemin()
{
    auto ajoute = [this](int x, int y) {
        if (c.finE >= c.lenvalXe || c.finE >= static_cast<int>(c.valXe.size())) {
            c.lenvalXe = c.finE + pasCheminEnregistre;
            c.valXe.resize(static_cast<std::size_t>(c.lenvalXe));
            c.valYe.resize(static_cast<std::size_t>(c.lenvalXe));
        }
        c.valXe[static_cast<std::size_t>(c.finE)] = x;
        c.valYe[static_cast<std::size_t>(c.finE)] = y;
        ++c.finE;
    };
    for (int s = 0; s + 1 < nombre; ++s) {
        const QPoint a = tampon[static_cast<std::size_t>(s)];
        const QPoint b = tampon[static_cast<std::size_t>(s + 1)];
        const int dx = b.x() - a.x();
        const int dy = b.y() - a.y();
        if (std::abs(dy) > std::abs(dx)) {
            const float pente = static_cast<float>(dx) / static_cast<float>(dy);
            const int sens = dy > 0 ? 1 : -1;
            for (int j = 0; j != dy; j += sens) {
                ajoute(a.x() + static_cast<int>(std::nearbyint(pente * static_cast<float>(j))), a.y() + j);
            }
        } else if (dx != 0) {
            const float pente = static_cast<float>(dy) / static_cast<float>(dx);
            const int sens = dx > 0 ? 1 : -1;
            for (int j = 0; j != dx; j += sens) {
                ajoute(a.x() + j, a.y() + static_cast<int>(std::nearbyint(pente * static_cast<float>(j))));
            }
        }
    }
}

// Smooths the drawn rows of the page's columns into the curve's vectors: a B-spline, or a
// band-limited oversampling. premier..dernier become the smoothed points. False when nothing
// was smoothed.
bool TtraceurCourbe::Lisse(bool spline, int& premier, int& dernier)
{
    const TVecteur* colonneX = &X();
    const TVecteur* colonneY = &Y();
    Tpage* page = Page();
    if (page != nullptr && c.varX != nullptr && c.varY != nullptr) {
        const auto ix = static_cast<std::size_t>(c.varX->indexG);
        const auto iy = static_cast<std::size_t>(c.varY->indexG);
        if (ix < page->ValeurVar.size() && iy < page->ValeurVar.size() && !page->ValeurVar[ix].empty() &&
            !page->ValeurVar[iy].empty()) {
            colonneX = &page->ValeurVar[ix];
            colonneY = &page->ValeurVar[iy];
        }
    }
    const int fin =
        std::min({dernier, static_cast<int>(colonneX->size()) - 1, static_cast<int>(colonneY->size()) - 1});
    TVecteur x;
    TVecteur y;
    x.reserve(static_cast<std::size_t>(std::max(0, fin - premier + 1)));
    y.reserve(x.capacity());
    for (int i = premier; i <= fin; ++i) {
        const double xv = (*colonneX)[static_cast<std::size_t>(i)];
        const double yv = (*colonneY)[static_cast<std::size_t>(i)];
        if (!std::isnan(xv) && !std::isnan(yv)) {
            x.push_back(xv);
            y.push_back(yv);
        }
    }
    int nbre = static_cast<int>(x.size());
    if (nbre < 2) {
        return false;
    }
    TVecteur xs;
    TVecteur ys;
    if (spline) {
        CourbeBSpline(x, y, ordreBSpline, nbre, xs, ys);
    } else {
        const int facteur = largeurFenetre / nbre;
        if (facteur <= 2) {
            return false;
        }
        SurechantillonneSinc(x, y, facteur, nbre, xs, ys);
    }
    nbre = std::min({nbre, static_cast<int>(xs.size()), static_cast<int>(ys.size())});
    if (nbre < 2) {
        return false;
    }
    xs.resize(static_cast<std::size_t>(nbre));
    ys.resize(static_cast<std::size_t>(nbre));
    // Only the sort quantity's rows are the page's own rows in order.
    if (c.varX != nullptr && c.varX == tabGrandeurs[indexTri]) {
        PentesLissees(xs, ys, nbre, c.DebutC, dernierPoint);
    }
    c.valX = VecteurPropre(std::move(xs));
    c.valY = VecteurPropre(std::move(ys));
    premier = 0;
    dernier = nbre - 1;
    return true;
}

// The slopes of the smoothed curve at the page's rows become the curve's derivative vector and
// the page's column of dy/dx, which is looked up or made: the markers read the one, the document
// the other. A curve whose vectors are already there (velocity vectors) gets them rewritten.
void TtraceurCourbe::PentesLissees(const TVecteur& xs, const TVecteur& ys, int nbre, int premier, int dernier)
{
    Tpage* page = Page();
    if (page == nullptr || nbre < 3) {
        return;
    }
    const auto ix = static_cast<std::size_t>(c.varX->indexG);
    if (ix >= page->ValeurVar.size()) {
        return;
    }
    const TcodeGrandeur derivee = IndexDerivee(c.varY, c.varX, c.valYder.empty(), c.valYder.empty());
    TVecteur* colonne =
        derivee != grandeurInconnue && static_cast<std::size_t>(derivee) < page->ValeurVar.size()
            ? &page->ValeurVar[static_cast<std::size_t>(derivee)]
            : nullptr;
    if (c.valYder.empty()) {
        if (colonne == nullptr) {
            return;
        }
        c.valYder = *colonne;
    }
    const TVecteur& abscisses = page->ValeurVar[ix];
    const auto debut = xs.begin();
    const auto finLisse = xs.begin() + nbre;
    for (int i = premier + 1; i <= dernier - 1; ++i) {
        const auto ligne = static_cast<std::size_t>(i);
        if (ligne >= c.valYder.size() || ligne >= abscisses.size()) {
            break;
        }
        const double xi = abscisses[ligne];
        if (std::isnan(xi)) {
            continue;
        }
        int k = static_cast<int>(std::lower_bound(debut, finLisse, xi) - debut);
        k = std::clamp(k, 1, nbre - 2);
        // In the units of the document's derivative, which are coherent ones with SI units
        // active.
        const double pente = DeriveeDeLaPente(PenteParabole(xs, ys, k, xi), c.varX, c.varY);
        c.valYder[ligne] = pente;
        if (colonne != nullptr && ligne < colonne->size()) {
            (*colonne)[ligne] = pente;
        }
    }
}
