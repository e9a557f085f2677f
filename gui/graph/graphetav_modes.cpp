// The special plot modes of curves: bit traces, grey-level intensity bands, indicator colours,
// the wavelength band, the sonogram, statistics histograms, texts at the points and residuals;
// and the wire frame between superposed pages.
#include "graph/graphetav_modes.h"
#include "graph/bordsrect.h"
#include "graph/couleursgraphe.h"
#include "graph/graphetav.h"
#include "graph/reglagesgraphe.h"
#include "graph/sortiegraphe.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "platform/canevas.h"
#include "shell/indicateur.h"
#include "util/fft.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Each plot mode takes a curve's two columns, limits its rows with DernierPointCourbe and turns
// the points into pixels. There are two ways to do so: PixelDansBande and PixelBorne bring a point
// back to the edge of the plot, while WindowRT may answer with one of the codes tested here, which
// must not be used as a position. The modes that set a fill brush of their own clear it before
// leaving. Some also change state kept between drawings, such as indexHisto and FilDeFer.
bool EstCode(int pixel)
{
    return pixel == pixelInvalide || pixel == pixelAuDela || pixel == pixelEnDeca;
}

TColor Gris(int g)
{
    return RGBVersCouleur(g, g, g);
}

// A grey level 0..255 from a real, or the fallback when it is not a number.
int NiveauGris(double v, int plancher, int secours)
{
    // Infinities are caught along with NaN, before the cast: converting such a value to int is
    // undefined. The caller chooses what they become.
    if (!std::isfinite(v)) {
        return secours;
    }
    // With a floor of 16, a level of 12.4 gives 16 and one of 300 gives 255.
    return static_cast<int>(std::clamp(std::nearbyint(v), static_cast<double>(plancher), 255.0));
}

// Half-size in pixels of an uncertainty mark: 0 for a value that is not a number.
int Demi(double v)
{
    // The sign is dropped, so a scale factor of either sign gives a length: -3.6 gives 4. The cap
    // of a million keeps the cast within int for a huge uncertainty.
    return std::isfinite(v) ? static_cast<int>(std::min(std::fabs(std::nearbyint(v)), 1e6)) : 0;
}

// The grey of the intensity plot around each column from the points of a curve: the value of the
// nearest point on each side, interpolated linearly. Built once per curve from the points'
// columns, so that a curve of many points over many columns costs their sum, not their product.
class TprofilIntensite {
public:
    // Columns premiere..derniere are asked for; points may lie on either side of them.
    TprofilIntensite(int premiere, int derniere)
        : premiere_(premiere), taille_(std::max(derniere - premiere + 1, 0)),
          indexColonne_(static_cast<std::size_t>(taille_), -1)
    {
    }
    // Point `index` lies in column `colonne`. Points come in index order: the first one found in a
    // column stands for it.
    void Ajoute(int colonne, int index)
    {
        if (colonne < premiere_) {
            // Of the points left of the range just the nearest one matters, since it is the left
            // neighbour of the first columns. The strict comparison keeps the first point found
            // when several share a column.
            if (colonne > colonneAvant_) {
                colonneAvant_ = colonne;
                indexAvant_ = index;
            }
        } else if (colonne >= premiere_ + taille_) {
            // The mirror case on the right: the lowest column beyond the range is kept.
            if (colonne < colonneApres_) {
                colonneApres_ = colonne;
                indexApres_ = index;
            }
        } else if (int& k = indexColonne_[static_cast<std::size_t>(colonne - premiere_)]; k < 0) {
            k = index;
        }
    }
    // Finds for every column the nearest point on its left (column ≤) and on its right (≥).
    void Prepare()
    {
        const auto n = static_cast<std::size_t>(taille_);
        gauche_.assign(n, {-1, 0});
        droite_.assign(n, {-1, 0});
        // The sweep starts from the point left of the range and carries the last one met. An
        // occupied column is its own neighbour on both sides, which Valeur relies on.
        Voisin courant{indexAvant_, colonneAvant_};
        for (std::size_t k = 0; k < n; ++k) {
            if (indexColonne_[k] >= 0) {
                courant = {indexColonne_[k], premiere_ + static_cast<int>(k)};
            }
            gauche_[k] = courant;
        }
        courant = {indexApres_, colonneApres_};
        // The index is unsigned: testing before decrementing visits n - 1 down to 0 and stops
        // without wrapping round.
        for (std::size_t k = n; k-- > 0;) {
            if (indexColonne_[k] >= 0) {
                courant = {indexColonne_[k], premiere_ + static_cast<int>(k)};
            }
            droite_[k] = courant;
        }
    }
    // The value at column xc from the ordinates y of the points; false when a side has no point.
    bool Valeur(int xc, const TVecteur& y, double& v) const
    {
        if (xc < premiere_ || xc >= premiere_ + taille_) {
            return false;
        }
        const Voisin& l = gauche_[static_cast<std::size_t>(xc - premiere_)];
        const Voisin& r = droite_[static_cast<std::size_t>(xc - premiere_)];
        // Columns before the first point or after the last one have no value: nothing is
        // extrapolated, and v is left untouched.
        if (l.index < 0 || r.index < 0) {
            return false;
        }
        const double yl = y[static_cast<std::size_t>(l.index)];
        const double yr = y[static_cast<std::size_t>(r.index)];
        // One point on both sides means an occupied column; it must be handled apart because the
        // distance between neighbours would be zero below. Two different points always stand in
        // different columns.
        if (l.index == r.index) {
            v = std::fabs(yl);
        } else {
            // Each ordinate is weighted by the distance to the other point: with 2 in column 10
            // and 6 in column 14, column 11 gets (6 * 1 + 2 * 3) / 4 = 3.
            v = std::fabs(yr * (xc - l.colonne) + yl * (r.colonne - xc)) / (r.colonne - l.colonne);
        }
        return true;
    }

private:
    // A neighbouring point with the column it stands in; index -1 means that there is none on that
    // side.
    struct Voisin {
        int index;
        int colonne;
    };
    int premiere_;
    // Must stay declared before indexColonne_, which is sized from it: members are initialised in
    // the order of their declaration.
    int taille_;
    std::vector<int> indexColonne_;
    std::vector<Voisin> gauche_;
    std::vector<Voisin> droite_;
    // Starting from the lowest int, and from the highest for colonneApres_, lets the first point
    // outside the range replace it without a special case.
    int colonneAvant_ = std::numeric_limits<int>::min();
    int indexAvant_ = -1;
    int colonneApres_ = std::numeric_limits<int>::max();
    int indexApres_ = -1;
};

} // namespace

// ---- Shared by the plot modes

const TVecteur& ValeursCourbe(const TVecteurPartage& v)
{
    // A curve without a column is read as an empty one, so callers can take sizes without testing
    // the pointer. The object is static because a reference to it is returned.
    static const TVecteur vide;
    return v ? *v : vide;
}

int DernierPointCourbe(const TCourbe& c)
{
    // The last row is limited both by finC and by the shorter column: finC = 99 with 80 values
    // gives 79. A negative finC or an empty column gives -1, so loops starting at row 0 do not
    // run.
    const auto taille = std::min(ValeursCourbe(c.valX).size(), ValeursCourbe(c.valY).size());
    return static_cast<int>(
               std::min<std::size_t>(static_cast<std::size_t>(std::max(c.finC, -1) + 1), taille)) -
           1;
}

Tpage* PageCourbe(const TCourbe& c)
{
    // The result is null for a page number out of range or an empty slot, so callers test it
    // before asking whether a point is active.
    return c.Page >= 0 && c.Page <= NbreMaxPages ? tabPages[static_cast<std::size_t>(c.Page)].get() : nullptr;
}

int PixelDansBande(const Tmonde& w, double s)
{
    // s must already be in scale values, for the conversion is linear. NaN is tested first since
    // it cannot be cast to int; the rest is held in the band, so with limits 50 and 450 a position
    // of 1000 gives 450.
    const double p = w.a * s + w.b;
    if (std::isnan(p)) {
        return pixelInvalide;
    }
    // std::clamp requires its upper bound not to be below the lower one, hence the max when the
    // band is reversed.
    return static_cast<int>(std::clamp(std::nearbyint(p), static_cast<double>(w.miniInt),
                                       static_cast<double>(std::max(w.miniInt, w.maxiInt))));
}

void PixelBorne(const TgrapheTav& g, double x, double y, TindiceMonde m, int& xi, int& yi)
{
    // x and y are copies, turned here from physical into scale values, which PixelDansBande
    // expects.
    g.RTversXY(x, y, m);
    xi = PixelDansBande(g.monde[mondeX], x);
    yi = PixelDansBande(g.monde[static_cast<std::size_t>(m)], y);
}

double NiveauSonagramme(double amplitude)
{
    double v = amplitude;
    if (nbreDecadesDB > 0) {
        // With 4 decades shown, an amplitude of 1 gives 1, 0.01 gives 0.5 and 0.0001 gives 0.
        v = std::log10(v) / nbreDecadesDB + 1;
    }
    // Written so that NaN fails the test and gives 0, as does the minus infinity coming from the
    // logarithm of a zero amplitude.
    return v >= 0 ? std::min(v, 1.0) : 0.0;
}

// ---- Bit traces

bool TgrapheTav::TraceBits(TCourbe& c, TColor couleur)
{
    const TVecteur& vx = ValeursCourbe(c.valX);
    const TVecteur& vy = ValeursCourbe(c.valY);
    const int fin = DernierPointCourbe(c);
    for (int i = c.DebutC + 1; i <= fin; ++i) {
        const double y = vy[static_cast<std::size_t>(i)];
        // The negated form also refuses NaN. The check comes before any drawing, so a false answer
        // leaves nothing half drawn; true is also returned when there is no point to draw.
        if (!(y >= 0 && y < 256)) {
            return false;
        }
    }
    if (fin < c.DebutC) {
        return true;
    }
    const Tmonde& mx = monde[mondeX];
    const Tmonde& my = monde[static_cast<std::size_t>(std::clamp(c.iMondeC, mondeY, maxMonde))];
    CreatePen(psSolid, 1, couleur);

    constexpr int tailleLot = 1023;
    std::array<QPoint, tailleLot> tampon{};
    for (int bit = 0; bit < my.nombreBits; ++bit) {
        const int masque = 1 << bit;
        // r0 is the row of a 0 and r1 that of a 1. With courbeBottom 400, ecartBit -40 and
        // valeurBit -30, bit 2 rests at 320 and rises to 290.
        const int r0 = my.courbeBottom + bit * my.ecartBit;
        const int r1 = r0 + my.valeurBit;
        auto rangee = [&](double y) {
            // A value such as 255.7 passes the test above but rounds to 256, whose low eight bits
            // are all 0; the clamp makes it 255.
            const int v = std::isnan(y) ? 0 : static_cast<int>(std::clamp(std::nearbyint(y), 0.0, 255.0));
            return (v & masque) != 0 ? r1 : r0;
        };
        int n = 0;
        // A full batch is drawn and the next one starts from its last vertex: the trace goes on.
        auto ajoute = [&](int x, int y) {
            if (n == tailleLot) {
                Polyline(tampon.data(), n);
                tampon[0] = tampon[static_cast<std::size_t>(n - 1)];
                n = 1;
            }
            tampon[static_cast<std::size_t>(n++)] = QPoint(x, y);
        };
        int precedente = rangee(vy[static_cast<std::size_t>(c.DebutC)]);
        const int x0 = PixelDansBande(mx, vx[static_cast<std::size_t>(c.DebutC)]);
        if (x0 != pixelInvalide) {
            ajoute(x0, precedente);
        }
        for (int j = c.DebutC + 1; j <= fin; ++j) {
            const int x = PixelDansBande(mx, vx[static_cast<std::size_t>(j)]);
            const int r = rangee(vy[static_cast<std::size_t>(j)]);
            if (x != pixelInvalide) {
                // Two vertices make a step: the old level is held up to the new abscissa, then the
                // trace jumps to the new level.
                ajoute(x, precedente);
                ajoute(x, r);
            }
            // The level is updated even when the abscissa has no pixel, so the next step starts
            // from the last value read.
            precedente = r;
        }
        Polyline(tampon.data(), n);
    }
    return true;
}

// ---- Intensity

void TgrapheTav::TraceIntensite(TCourbe& c)
{
    const TVecteur& vx = ValeursCourbe(c.valX);
    const TVecteur& vy = ValeursCourbe(c.valY);
    const int fin = DernierPointCourbe(c);
    const TindiceMonde m = std::clamp(c.iMondeC, mondeY, maxMonde);
    const Tmonde& my = monde[static_cast<std::size_t>(m)];
    // The grey is relative to the top of the scale: with gammaGris 2, half of maxi gives a quarter
    // of 255, that is 64. If ref is 0 the quotient is not finite and the fallback level is used.
    const double ref = std::pow(std::fabs(my.maxi), gammaGris);
    auto gris = [&](double v, int plancher, int secours) {
        return NiveauGris(std::pow(v, gammaGris) / ref * 255, plancher, secours);
    };

    if (impressionEnCours) {
        // A strip of 512 columns stretched over the plot, never quite white so that the band
        // shows on paper.
        constexpr int largeurBande = 512;
        const Tmonde& mx = monde[mondeX];
        TprofilIntensite profil(0, largeurBande - 1);
        for (int i = std::max(c.DebutC, 0); i <= fin; ++i) {
            double x = vx[static_cast<std::size_t>(i)];
            double y = vy[static_cast<std::size_t>(i)];
            RTversXY(x, y, m);
            // The right end of the scale falls in column 512, one past the strip, where it still
            // serves as the right neighbour of the last columns.
            const double p = std::nearbyint((x - mx.mini) / (mx.maxi - mx.mini) * largeurBande);
            if (std::isfinite(p)) {
                // The clamp lets a far-off point be cast to int while leaving it outside the
                // strip, so it keeps its role as a neighbour.
                profil.Ajoute(static_cast<int>(std::clamp(p, -1e6, 1e6)), i);
            }
        }
        profil.Prepare();
        QImage bande(largeurBande, 10, QImage::Format_RGB888);
        bande.fill(Qt::white);
        for (int i = 0; i < largeurBande; ++i) {
            double v = 0;
            if (!profil.Valeur(i, vy, v)) {
                continue;
            }
            // Level 16 is both the floor and the fallback in this strip, whereas the screen
            // drawing below goes down to 0.
            const int g = gris(v, 16, 16);
            for (int r = 0; r < 10; ++r) {
                bande.setPixel(i, r, qRgb(g, g, g));
            }
        }
        canvas->drawImage(
            RectBords(Gauche(LimiteCourbe), my.courbeTop, Droite(LimiteCourbe), my.courbeBottom), bande);
        return;
    }

    const int premiere = Gauche(LimiteCourbe);
    int nombre = Droite(LimiteCourbe) - Marge - Gauche(LimiteCourbe);
    int largeur = 1;
    int debut = premiere;
    if (nombre >= 1024) {
        // Wide plots are drawn in thicker bands. For 2000 columns and penWidth 1 the width is 2,
        // made 3, which leaves 666 steps. An odd width has a centre column, hence the start moved
        // by largeur / 2.
        largeur = nombre / 1024 / std::max(penWidth, 1) + 1;
        if (largeur % 2 == 0) {
            ++largeur;
        }
        nombre /= largeur;
        debut += largeur / 2;
    }
    if (nombre < 0) {
        return;
    }
    // The last column asked for is the one reached at k = nombre in the drawing loop, which
    // includes its upper bound.
    TprofilIntensite profil(debut, debut + nombre * largeur);
    for (int i = std::max(c.DebutC, 0); i <= fin; ++i) {
        int x = 0;
        int y = 0;
        WindowRT(vx[static_cast<std::size_t>(i)], vy[static_cast<std::size_t>(i)], m, x, y);
        // Just the abscissa has to be on the plot: the grey is read from the column of ordinates,
        // so a point whose height is off the scale still counts.
        if (!EstCode(x)) {
            profil.Ajoute(x, i);
        }
    }
    profil.Prepare();
    for (int k = 0; k <= nombre; ++k) {
        const int xc = debut + k * largeur;
        double v = 0;
        if (!profil.Valeur(xc, vy, v)) {
            continue;
        }
        CreatePen(psSolid, largeur, Gris(gris(v, 0, 0)));
        Segment(xc, my.courbeBottom, xc, my.courbeTop);
    }
}

// ---- Indicator colours

TColor TgrapheTav::CouleurIndicateur(double ph)
{
    return indicateur != nullptr ? indicateur->couleurph(ph) : clBlack;
}

bool TgrapheTav::IndicateurIncolore() const
{
    return indicateur != nullptr && indicateur->AcideBaseIncolore();
}

void TgrapheTav::TraceIndicateur(TCourbe& c)
{
    if (indicateur == nullptr) {
        return;
    }
    const TindiceMonde m = std::clamp(c.iMondeC, mondeY, maxMonde);
    const Tmonde& my = monde[static_cast<std::size_t>(m)];
    const Tmonde& mx = monde[mondeX];
    const int gauche = Gauche(LimiteFenetre);

    if ((optionsIndicateur & oiEchelleTeinte) != 0) {
        const int etendue = my.courbeBottom - my.courbeTop;
        // About 256 steps at most: a height of 600 gives steps of 3 pixels and n = 200. Below 256
        // the step is 1 and each row of pixels is drawn as a line.
        const int d = etendue / 256 + 1;
        const int n = etendue / d;
        if (etendue >= 256) {
            canvas->setPen(Qt::NoPen);
        }
        for (int k = 0; k <= n; ++k) {
            const int yk = my.courbeTop + d * k;
            double x = 0;
            double ph = 0;
            // The colour is found backwards, from the height of the step to the ordinate the scale
            // shows there, so the strip follows the axis.
            MondeXY(gauche, yk, m, x, ph);
            const TColor couleur = CouleurIndicateur(ph);
            if (etendue > 255) {
                CreateSolidBrush(couleur);
                // The rectangle covers a step on either side and the next one paints over its
                // lower half, so rounding leaves no gap.
                Rectangle(gauche, yk + d, gauche + LargCarac, yk - d);
            } else {
                CreatePenFin(psSolid, couleur);
                Segment(gauche, yk, gauche + LargCarac, yk);
            }
        }
    }
    if ((optionsIndicateur & oiZoneVirage) != 0) {
        const double pKa = indicateur->pKa;
        const double dpka = indicateur->dpka;
        // The limits and the pKa go straight to PixelDansBande as scale values. The zone from pKa
        // - dpka to pKa + dpka is cut at the edges of the plot; with a pKa of 7 and dpka of 1 it
        // runs from 6 to 8.
        const int xa = PixelDansBande(mx, mx.mini);
        const int ya = PixelDansBande(my, pKa + dpka);
        const int xb = PixelDansBande(mx, mx.maxi);
        const int yb = PixelDansBande(my, pKa - dpka);
        canvas->setPen(Qt::NoPen);
        createHatchBrush(bsBDiagonal, CouleurIndicateur(pKa));
        Rectangle(xa + 2, ya, xb, yb);
    }
    if ((optionsIndicateur & oiNom) != 0) {
        int x = 0;
        int y = 0;
        WindowXY(mx.mini, indicateur->pKa, m, x, y);
        // Unlike the zone, the name is not brought back to the edge: it is left out when the pKa
        // is off the scale.
        if (!EstCode(x) && !EstCode(y)) {
            const TColor ancienne = couleurFonte;
            couleurFonte = CouleurIndicateur(indicateur->pKa);
            MyTextOutFond(x + LargCarac, y, QStringLiteral(" ") + indicateur->nom + QStringLiteral(" "),
                          clWindow);
            couleurFonte = ancienne;
        }
    }
    canvas->setBrush(Qt::NoBrush);
}

// ---- Wavelength band

void TgrapheTav::TraceBandeSpectre(TCourbe&)
{
    // Nothing is read from the curve: the band at the foot of the window depends on the abscissa
    // scale alone.
    const int gauche = Gauche(LimiteCourbe);
    const int w = Droite(LimiteCourbe) - gauche;
    // Same division as for the indicator strip: a width of 700 gives steps of 3 pixels and n =
    // 233, and below 256 each column has its own line.
    const int s = w / 256 + 1;
    const int n = w / s;
    const int bas = Bas(LimiteFenetre);
    if (w >= 256) {
        canvas->setPen(Qt::NoPen);
    }
    for (int k = 0; k <= n; ++k) {
        const int xk = gauche + s * k;
        double lambda = 0;
        double y = 0;
        MondeXY(xk, 0, mondeY, lambda, y);
        const TColor couleur = CouleurLambda(lambda);
        if (w > 255) {
            CreateSolidBrush(couleur);
            Rectangle(xk + s, bas, xk - s, bas - LargCarac);
        } else {
            CreatePenFin(psSolid, couleur);
            Segment(xk, bas - 1, xk, bas - LargCarac);
        }
    }
    canvas->setBrush(Qt::NoBrush);
}

// ---- Sonogram

void TgrapheTav::TraceSonagramme(TCourbe& c)
{
    const TVecteur& vx = ValeursCourbe(c.valX);
    const TVecteur& vy = ValeursCourbe(c.valY);
    if (vx.empty() || vy.size() < 2) {
        return;
    }
    canvas->setPen(Qt::NoPen);
    // Half of the first frequency, so that a row is centred on its value: with y1 = 10 and even
    // steps, row 1 covers 5 to 15 and row 2 covers 15 to 25.
    const double h = vy[1] / 2;
    // The frequency rows: y1, y2... up to the first zero.
    int lignes = 0;
    while (lignes < 511 && static_cast<std::size_t>(lignes + 1) < vy.size()) {
        const double f = vy[static_cast<std::size_t>(lignes + 1)];
        if (f == 0 || std::isnan(f)) {
            break;
        }
        ++lignes;
    }
    int x = 0;
    int y = 0;
    PixelBorne(*this, vx[0], h, mondeY, x, y);
    int gauche = x + 4;
    // nbreTranches may exceed the lines of the table; the smaller count keeps the index j valid.
    const int tranches = std::min(nbreTranches, static_cast<int>(tableSonagramme.size()));
    for (int j = 0; j < tranches; ++j) {
        // A slice ends at the abscissa of row (j + 1) * pasTranche: with 256 the first one ends at
        // row 256. A step below 1 is taken as 1, or the slices would not advance.
        const auto suivant =
            static_cast<std::size_t>(j + 1) * static_cast<std::size_t>(std::max(pasTranche, 1));
        if (suivant >= vx.size()) {
            break;
        }
        int droite = 0;
        int bas = 0;
        PixelBorne(*this, vx[suivant], h, mondeY, droite, bas);
        const TligneSonagramme& ligne = tableSonagramme[static_cast<std::size_t>(j)];
        for (int k = 1; k <= lignes; ++k) {
            int haut = 0;
            PixelBorne(*this, vx[suivant], vy[static_cast<std::size_t>(k)] + h, mondeY, x, haut);
            const double v = NiveauSonagramme(ligne[static_cast<std::size_t>(k)]);
            // In grey the scale is reversed: the strongest level, 1, is black and 0 is white.
            CreateSolidBrush(faussesCouleurs ? CouleurDegrade(v) : Gris(255 - NiveauGris(255 * v, 0, 0)));
            // The extra pixel on the right and at the bottom makes neighbouring tiles overlap
            // instead of leaving a line between them.
            Rectangle(gauche, haut, droite + 1, bas + 1);
            // The top of this row is the bottom of the next one, so the rows must be drawn in
            // increasing order.
            bas = haut;
        }
        gauche = droite;
    }
    canvas->setBrush(Qt::NoBrush);

    if (faussesCouleurs) {
        const Tmonde& my = monde[mondeY];
        const int etendue = std::abs(my.courbeBottom - my.courbeTop);
        const int largeur = etendue / 256 / std::max(penWidth, 1) + 1;
        const int n = etendue / largeur;
        const int x0 = Gauche(LimiteFenetre);
        for (int d = 0; d <= n; ++d) {
            // Colour key of the levels, from 0 at the bottom to 1 at the top; the test on n avoids
            // dividing by zero when the plot has no height.
            CreatePen(psSolid, largeur, CouleurDegrade(n > 0 ? static_cast<double>(d) / n : 0.0));
            const int yd = my.courbeBottom - largeur * d;
            Segment(x0, yd, x0 + LargCarac, yd);
        }
    }
}

// ---- Statistics histogram

void TgrapheTav::TraceStat(TCourbe& c, TColor couleur)
{
    const TVecteur& vx = ValeursCourbe(c.valX);
    const TVecteur& vy = ValeursCourbe(c.valY);
    const int fin = DernierPointCourbe(c);
    if (fin < c.DebutC) {
        return;
    }
    const TBrushStyle hachure = indexHisto == 1 ? bsHorizontal : indexHisto == 2 ? bsVertical : bsBDiagonal;
    // The index is kept between calls, so successive histograms take different hatchings and can
    // be told apart when they overlap; the fourth one starts again with the first hatching.
    indexHisto = (indexHisto + 1) % 3;
    const TindiceMonde m = std::clamp(c.iMondeC, mondeY, maxMonde);
    int x = 0;
    int base = 0;
    // The bars stand on the pixel of ordinate 0, or on the edge of the plot when 0 is off the
    // scale.
    PixelBorne(*this, vx[static_cast<std::size_t>(c.DebutC)], 0, m, x, base);
    createHatchBrush(hachure, couleur);
    // The first abscissa is just the left edge of the first bar: a bar runs from the previous
    // abscissa to its own, so 4 points give 3 bars.
    int gauche = WindowX(vx[static_cast<std::size_t>(c.DebutC)]);
    const int p = penWidth;
    for (int i = c.DebutC + 1; i <= fin; ++i) {
        const double xv = vx[static_cast<std::size_t>(i)];
        const double yv = vy[static_cast<std::size_t>(i)];
        const int xi = WindowX(xv);
        // A point without a usable abscissa does not move the left edge, so the next bar starts
        // where the last valid one ended.
        if (xi <= 0) {
            continue;
        }
        if (yv > 0) {
            int yi = 0;
            PixelBorne(*this, xv, yv, m, x, yi);
            // Room is left for the pen between bars: with penWidth 3 this bar ends at xi - 2 and
            // the next one starts at xi + 2. A class that is zero, negative or NaN has no bar but
            // still moves the edge.
            Rectangle(gauche, yi, xi - p / 2 - 1, base);
        }
        gauche = xi + p / 2 + 1;
    }
    canvas->setBrush(Qt::NoBrush);
}

// ---- Texts at the points

void TgrapheTav::TraceTexte(TCourbe& c, TColor couleur)
{
    if (!c.texteC) {
        return;
    }
    const QStringList& textes = *c.texteC;
    const TVecteur& vx = ValeursCourbe(c.valX);
    const TVecteur& vy = ValeursCourbe(c.valY);
    // There may be fewer texts than points; the loop must not index past either.
    const int fin = std::min(DernierPointCourbe(c), static_cast<int>(textes.size()) - 1);
    const TindiceMonde m = std::clamp(c.iMondeC, mondeY, maxMonde);
    const Tmonde& my = monde[static_cast<std::size_t>(m)];
    const Tpage* page = PageCourbe(c);

    // Font, colour and alignment are shared with the rest of the drawing, so they are kept here
    // and restored at the end.
    const QFont ancienneFonte = canvas->font();
    const TColor ancienneCouleur = couleurFonte;
    const int ancienAlignement = alignement;
    QFont fonte = ancienneFonte;
    // The size is a percentage of the window's height: 5 on 400 pixels gives 20. It is at least 1,
    // as Qt refuses a pixel size of zero.
    fonte.setPixelSize(
        std::max(1, static_cast<int>(std::nearbyint(LimiteFenetre.height() * tailleFonteGraphe / 100.0))));
    canvas->setFont(fonte);
    canvas->setBrush(Qt::NoBrush);
    SetTextAlign(alignCentreLigneBase);

    // The step limits the number of texts: rows 0 to 99 with nbreTexteMax 20 give a step of 5, so
    // 20 texts. PasPoint can make it larger.
    const int pas = std::max((c.finC - c.DebutC) / std::max(nbreTexteMax, 1) + 1, PasPoint);
    // The start is rounded up to a multiple of the step: DebutC = 7 with a step of 5 starts at 10.
    // The rows that carry a text thus do not shift when the range shown begins elsewhere.
    const int debut = c.DebutC % pas == 0 ? c.DebutC : c.DebutC + (pas - c.DebutC % pas);
    for (int i = debut; i <= fin; i += pas) {
        int x = 0;
        int y = 0;
        WindowRT(vx[static_cast<std::size_t>(i)], vy[static_cast<std::size_t>(i)], m, x, y);
        if (x <= 0 || y <= my.courbeTop || y >= my.courbeBottom || x <= Gauche(LimiteCourbe) ||
            x >= Droite(LimiteCourbe)) {
            continue;
        }
        couleurFonte = page != nullptr && !page->getPointActif(i) ? clSilver : couleur;
        MyTextOut(x, y, textes[i]);
    }

    canvas->setFont(ancienneFonte);
    couleurFonte = ancienneCouleur;
    SetTextAlign(ancienAlignement);
}

// ---- Residuals

void TgrapheTav::TraceResidus(TCourbe& c, TColor)
{
    const TVecteur& vx = ValeursCourbe(c.valX);
    const TVecteur& vy = ValeursCourbe(c.valY);
    const int fin = DernierPointCourbe(c);
    const TindiceMonde m = std::clamp(c.iMondeC, mondeY, maxMonde);
    const Tmonde& my = monde[static_cast<std::size_t>(m)];
    // The stems start from the pixel of a zero residual, or from the edge of the plot if zero is
    // off the scale.
    const int base = PixelDansBande(my, 0);
    const bool marquesX = avecEllipse && c.varX != nullptr && c.incertX;
    const bool marquesY = avecEllipse && c.varY != nullptr && c.incertY;
    // The slopes of the scales turn an uncertainty into pixels: 0.5 with a slope of 10 and
    // coeffElargissement 2 gives a half-size of 10.
    const double a0 = marquesX ? monde[mondeX].a : 0;
    const double am = marquesY ? my.a : 0;
    const Tpage* page = PageCourbe(c);
    const int d = dimPoint;
    // A missing or too short column of uncertainties counts as 0, which leads to the plain mark.
    auto incertitude = [](const TVecteurPartage& u, int i) {
        return u && static_cast<std::size_t>(i) < u->size() ? (*u)[static_cast<std::size_t>(i)] : 0.0;
    };

    for (int i = std::max(c.DebutC, 0); i <= fin; ++i) {
        if (page != nullptr && !page->getPointActif(i)) {
            continue;
        }
        int x = 0;
        int y = 0;
        WindowRT(vx[static_cast<std::size_t>(i)], vy[static_cast<std::size_t>(i)], m, x, y);
        if (EstCode(x) || EstCode(y)) {
            continue;
        }
        const int b = marquesX ? Demi(coeffElargissement * incertitude(c.incertX, i) * a0) : 0;
        const int h = marquesY ? Demi(coeffElargissement * incertitude(c.incertY, i) * am) : 0;
        // Neither half-size can be negative, so a zero sum means that both are zero: the point
        // gets a stem and a square instead of an uncertainty mark.
        if (b + h == 0) {
            Segment(x, base, x, y);
            Rectangle(x - d, y - d, x + d, y + d);
            continue;
        }
        // avecIncertRect chooses the shape: 1 a full cross, 0 an ellipse and any other value a
        // rectangle. The last two are used when both half-sizes are non-zero, since one alone
        // gives a bar.
        if (avecIncertRect == 1) {
            Segment(x - b, y, x + b, y);
            Segment(x, y - h, x, y + h);
            continue;
        }
        canvas->drawPoint(x, y);
        if (b == 0) {
            Segment(x, y - h, x, y + h);
        } else if (h == 0) {
            Segment(x - b, y, x + b, y);
        } else {
            // A small cross marks the centre of the shape, with arms a quarter of its half-size:
            // 10 gives 2, and at least 1 so that it stays visible.
            const int bras = std::max(b / 4, 1);
            const int jambe = std::max(h / 4, 1);
            Segment(x, y - jambe, x, y + jambe);
            Segment(x - bras, y, x + bras, y);
            if (avecIncertRect == 0) {
                Ellipse(x - b, y - h, x + b + 1, y + h + 1);
            } else {
                Rectangle(x - b, y - h, x + b, y + h);
            }
        }
    }

    if (!messageResidus.isEmpty()) {
        const QPaintDevice* sortie = canvas->device();
        // The message is placed from the size of the widget, or from that of the device painted on
        // when there is no widget; on 640 pixels it starts at 20.
        const int largeur = paintBox != nullptr ? paintBox->width() : sortie != nullptr ? sortie->width() : 0;
        const int hauteur = paintBox != nullptr ? paintBox->height()
                            : sortie != nullptr ? sortie->height()
                                                : 0;
        MyTextOut(largeur / 32, hauteur - HautCarac - 2, messageResidus);
    }
}

// ---- Wire frame

void TgrapheTav::TraceFilDeFer()
{
    // The limit on candidates is also the size of the vertex array, so one vertex per curve cannot
    // overflow it.
    constexpr int maxCandidats = 256;
    std::array<const TCourbe*, maxCandidats> candidats{};
    int nombre = 0;
    for (int i = 0; i < courbes.Count() && nombre < maxCandidats; ++i) {
        const TCourbe* c = courbes[i];
        const bool trace = c->trace.contient(trLigne) || c->trace.contient(trPoint);
        // Model curves are left out, except those marked experimental: the frame joins measured
        // points.
        if (trace && (c->IndexModele == 0 || c->CourbeExp)) {
            candidats[static_cast<std::size_t>(nombre++)] = c;
        }
    }
    // Also stays true with no curve or a single one, so past the return below there are at least
    // two candidates and candidats[0] can be used.
    bool memeAbscisse = true;
    for (int k = 1; k < nombre && memeAbscisse; ++k) {
        memeAbscisse = candidats[static_cast<std::size_t>(k)]->varX == candidats[0]->varX;
    }
    // Pages that share their abscissa quantity have nothing to join point by point.
    if (memeAbscisse) {
        FilDeFer = false;
        return;
    }
    // The first candidate rules for all: it gives the range of rows, the colour and the vertical
    // limits of the frame.
    const TCourbe& premier = *candidats[0];
    const Tmonde& bande = monde[static_cast<std::size_t>(std::clamp(premier.iMondeC, mondeY, maxMonde))];
    int debut = std::max(premier.DebutC, 0);
    int fin = premier.finC;
    if (avecAnimTemporelle) {
        // During a time animation the frame is reduced to a single row, the one being shown.
        debut = premier.NumAnim;
        fin = premier.NumAnim;
    }
    CreatePen(psSolid, 1, premier.Couleur);
    const int pas = std::max(PasPoint, 1);
    std::array<QPoint, maxCandidats> sommets{};
    for (int i = debut; i <= fin; ++i) {
        if (i % pas != 0) {
            continue;
        }
        int n = 0;
        for (int k = 0; k < nombre; ++k) {
            const TCourbe& c = *candidats[static_cast<std::size_t>(k)];
            const TVecteur& vx = ValeursCourbe(c.valX);
            const TVecteur& vy = ValeursCourbe(c.valY);
            // The range comes from the first curve and others may be shorter. A curve without this
            // row is passed over, and the line joins its neighbours directly.
            if (static_cast<std::size_t>(i) >= vx.size() || static_cast<std::size_t>(i) >= vy.size()) {
                continue;
            }
            int x = 0;
            int y = 0;
            WindowRT(vx[static_cast<std::size_t>(i)], vy[static_cast<std::size_t>(i)], c.iMondeC, x, y);
            // A point off the plot is dropped in the same way, so the line is not cut at that
            // place but goes on to the next visible point.
            if (x > 0 && y >= bande.miniInt && y <= bande.maxiInt) {
                sommets[static_cast<std::size_t>(n++)] = QPoint(x, y);
            }
        }
        // One line per row, through the same row of the successive curves.
        Polyline(sommets.data(), n);
    }
}
