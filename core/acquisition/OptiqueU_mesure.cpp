/*
 * Prepares a picture for display and measures the light along a segment drawn on it. A factor fits
 * the picture to its panel, the same factor resizes it, and the segments and zoom rectangles are
 * converted between sizes. CalculeProfil then walks the segment and fills a TprofilOptique, which
 * the text table and the Python script read afterwards. In that structure Nbre is the index of the
 * last point, not a count, so loops over it run to Nbre inclusive.
 */
#include "acquisition/OptiqueU_mesure.h"

#include "acquisition/CourbesU_mesure.h"
#include "util/tavutil_nombres.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

// The zone is cut to the picture first, so one partly outside gives a smaller copy and one wholly
// outside an empty picture. Rows are copied singly because source rows are longer than those of
// the copy.
TimageRVB TimageRVB::Extrait(const QRect& zone) const
{
    const QRect z = zone.intersected(QRect(0, 0, largeur, hauteur));
    if (z.isEmpty())
        return {};
    TimageRVB c(z.width(), z.height());
    for (int y = 0; y < z.height(); ++y)
        std::copy_n(pixel(z.left(), z.top() + y), 3 * z.width(), c.pixel(0, y));
    return c;
}

namespace {

// A dimension times f, rounded half to even; 0 when it leaves nothing or cannot be held.
int Dimension(int n, float f)
{
    const double v = std::nearbyint(static_cast<double>(n) * f);
    // Written as a negation so that NaN is refused too. With n = 10 and f = 0.25, 2.5 rounds to 2;
    // a result of 0 makes RedimensionneBitmap return an empty picture.
    if (!(v >= 1) || v > 1e6)
        return 0;
    return static_cast<int>(v);
}

} // namespace

// Finds for each target pixel its position in the source and averages the neighbours there, the
// nearer ones weighing more.
TimageRVB RedimensionneBitmap(const TimageRVB& b, float f)
{
    if (b.vide() || !(f > 0))
        return {};
    const int L = Dimension(b.largeur, f);
    const int H = Dimension(b.hauteur, f);
    if (L == 0 || H == 0)
        return {};
    TimageRVB c(L, H);
    const double maxX = b.largeur - 1;
    const double maxY = b.hauteur - 1;
    for (int r = 0; r < H; ++r) {
        // Maps a target row back to the source: at f = 2, row 2 falls at 0.5, between rows 0 and
        // 1, and row 3 exactly on row 1. Row 0 gives -0.5, clamped to 0.
        double sy = r / static_cast<double>(f) - 0.5;
        const double iy = std::clamp(std::trunc(sy), 0.0, maxY);
        sy = std::clamp(sy, 0.0, maxY);
        const double fy = sy - std::floor(sy);
        const int y0 = static_cast<int>(std::floor(sy));
        const int y1 = y0 + 1;
        const double gy = 1 - fy;
        for (int k = 0; k < L; ++k) {
            double sx = k / static_cast<double>(f) - 0.5;
            const double ix = std::clamp(std::trunc(sx), 0.0, maxX);
            sx = std::clamp(sx, 0.0, maxX);
            std::uint8_t* sortie = c.pixel(k, r);
            // A position exactly on a source pixel is copied, which also covers those clamped to a
            // border. Past this test at least one fraction is not zero, so the weights below never
            // divide by 0 and the neighbours x1 and y1 that get read stay within the last column
            // and row.
            if (ix == sx && iy == sy) {
                std::copy_n(b.pixel(static_cast<int>(ix), static_cast<int>(iy)), 3, sortie);
                continue;
            }
            const double fx = sx - std::floor(sx);
            const int x0 = static_cast<int>(std::floor(sx));
            const int x1 = x0 + 1;
            const double gx = 1 - fx;
            // A weight is the inverse of the distance to the neighbour; a zero fraction puts the
            // centre on a row or column, which only needs the two neighbours along the other axis.
            const std::uint8_t* p[4];
            double w[4];
            int n;
            // With fy = 0.25 the weights are 4 and 1.333, or 0.75 and 0.25 once divided by their
            // sum: plain linear interpolation between two rows.
            if (fx == 0) {
                p[0] = b.pixel(x0, y0), w[0] = 1 / std::fabs(fy);
                p[1] = b.pixel(x0, y1), w[1] = 1 / std::fabs(gy);
                n = 2;
            } else if (fy == 0) {
                p[0] = b.pixel(x0, y0), w[0] = 1 / std::fabs(fx);
                p[1] = b.pixel(x1, y0), w[1] = 1 / std::fabs(gx);
                n = 2;
            } else {
                p[0] = b.pixel(x0, y0), w[0] = 1 / std::sqrt(fx * fx + fy * fy);
                p[1] = b.pixel(x1, y0), w[1] = 1 / std::sqrt(gx * gx + fy * fy);
                p[2] = b.pixel(x0, y1), w[2] = 1 / std::sqrt(fx * fx + gy * gy);
                p[3] = b.pixel(x1, y1), w[3] = 1 / std::sqrt(gx * gx + gy * gy);
                n = 4;
            }
            double somme = 0;
            for (int j = 0; j < n; ++j)
                somme += w[j];
            for (int o = 0; o < 3; ++o) {
                double v = 0;
                for (int j = 0; j < n; ++j)
                    v += w[j] * p[j][o];
                // Rounded: a uniform area keeps its level, which the weighted sum may leave a
                // hair below.
                sortie[o] = static_cast<std::uint8_t>(std::clamp(std::round(v / somme), 0.0, 255.0));
            }
        }
    }
    return c;
}

// The smaller ratio lets both dimensions fit: a 1600 by 900 picture in an 800 by 600 panel gives
// min(0.667, 0.5) = 0.5. The 0 returned for an empty size is refused by RedimensionneBitmap.
float FacteurAjustement(QSize panneau, QSize image)
{
    if (image.width() <= 0 || image.height() <= 0 || panneau.width() <= 0 || panneau.height() <= 0)
        return 0;
    return std::min(static_cast<float>(panneau.height()) / static_cast<float>(image.height()),
                    static_cast<float>(panneau.width()) / static_cast<float>(image.width()));
}

QSize TailleAjustee(QSize image, float f)
{
    return {Dimension(image.width(), f), Dimension(image.height(), f)};
}

// Multiplying before dividing matters, as 15 / 16 alone would be 0 in integers. For 800 by 600, P1
// is (50, 300) and P2 (750, 300).
TsegmentsOptique SegmentsDefaut(QSize taille)
{
    const int W = taille.width();
    const int H = taille.height();
    return {QPoint(W / 16, H / 2), QPoint(15 * W / 16, H / 2), QPoint(W / 5, 3 * H / 4), QPoint(4 * W / 5, 3 * H / 4)};
}

// Each axis has its own factor because width and height were rounded separately. Points are
// rounded at each call, so shrinking and enlarging again can move one: 101 halves to 50, then
// doubles to 100.
TsegmentsOptique SegmentsMisAEchelle(const TsegmentsOptique& s, QSize avant, QSize apres)
{
    if (avant.isEmpty() || apres.isEmpty())
        return s;
    const double kx = static_cast<double>(apres.width()) / avant.width();
    const double ky = static_cast<double>(apres.height()) / avant.height();
    auto echelle = [&](QPoint p) {
        return QPoint(static_cast<int>(std::nearbyint(p.x() * kx)), static_cast<int>(std::nearbyint(p.y() * ky)));
    };
    return {echelle(s.P1), echelle(s.P2), echelle(s.E1), echelle(s.E2)};
}

// Gives the same rectangle whichever corner the drag starts from: (10, 10) and (60, 40) make 50 by
// 30 in either order, which ZoneZoomValide refuses for its height.
QRect ZoneZoom(QPoint debut, QPoint fin)
{
    return QRect(QPoint(std::min(debut.x(), fin.x()), std::min(debut.y(), fin.y())),
                 QSize(std::abs(fin.x() - debut.x()), std::abs(fin.y() - debut.y())));
}

bool ZoneZoomValide(QPoint debut, QPoint fin)
{
    const QRect zone = ZoneZoom(debut, fin);
    return zone.width() >= 50 && zone.height() >= 50;
}

// Converts a rectangle on the picture drawn at factor f back to source pixels: at 0.5, a 200 by
// 100 zone at (100, 50) becomes 400 by 200 at (200, 100). The final cut absorbs rounding past the
// edge.
QRect ZoneSource(const QRect& zone, float f, QSize source)
{
    if (!(f > 0))
        return {};
    const double k = 1.0 / f;
    const int x = static_cast<int>(std::nearbyint(zone.left() * k));
    const int y = static_cast<int>(std::nearbyint(zone.top() * k));
    const int l = static_cast<int>(std::nearbyint(zone.width() * k));
    const int h = static_cast<int>(std::nearbyint(zone.height() * k));
    return QRect(x, y, l, h).intersected(QRect(QPoint(0, 0), source));
}

// In pixel mode longueur is already the size of one pixel; otherwise it is the length between E1
// and E2. A length of 5 with unit index 1 is 0.005, and over 100 pixels gives 0.00005. Coinciding
// ends give NaN.
double TaillePixel(int indexUnite, double longueur, bool modePixel, QPoint E1, QPoint E2)
{
    const double f = std::pow(10.0, -3.0 * std::clamp(indexUnite, 0, 3));
    const double L = longueur * f;
    if (modePixel)
        return L;
    const double d = std::hypot(E2.x() - E1.x(), E2.y() - E1.y());
    return d > 0 ? L / d : std::numeric_limits<double>::quiet_NaN();
}

// Positions restart as 0, 1, 2 and so on. With Nbre at 0 the inclusive loops still write one
// point.
void TprofilOptique::Efface()
{
    Nbre = 0;
    for (int i = 0; i < nbreMaxProfil; ++i)
        Position[static_cast<std::size_t>(i)] = i;
    intensite.fill(0);
    rouge.fill(0);
    vert.fill(0);
    bleu.fill(0);
}

// Chooses the axis to step along so that the other coordinate moves by at most about one pixel per
// step: (0, 0) to (10, 4) has slope 0.4 and steps in x, (0, 0) to (4, 10) has 2.5 and steps in y.
// Testing equal x first avoids a division by zero; two identical points count as aY.
Taxe ClasseSegment(QPoint P1, QPoint P2, float& Pente)
{
    Pente = 0;
    if (P1.x() == P2.x())
        return Taxe::aY;
    if (P1.y() == P2.y())
        return Taxe::aX;
    Pente = static_cast<float>(P2.y() - P1.y()) / static_cast<float>(P2.x() - P1.x());
    return std::fabs(Pente) <= 1 ? Taxe::apX : Taxe::apY;
}

void CalculeProfil(const TimageRVB& image, QPoint P1, QPoint P2, int x, double gamma, double p, TprofilOptique& profil)
{
    profil.intensite.fill(0);
    profil.rouge.fill(0);
    profil.vert.fill(0);
    profil.bleu.fill(0);
    x = std::max(x, 0);
    const Taxe axe = ClasseSegment(P1, P2, profil.Pente);
    profil.axeI = axe;
    const bool selonX = axe == Taxe::aX || axe == Taxe::apX;
    // The walk goes towards rising coordinates, so distance 0 is at the left or top end whichever
    // way the segment was drawn. The slope is the same after the swap.
    if (selonX ? P1.x() > P2.x() : P1.y() > P2.y())
        std::swap(P1, P2);
    // The arrays hold nbreMaxProfil points: a longer segment stops there.
    const int Nbre = std::min(selonX ? P2.x() - P1.x() : P2.y() - P1.y(), nbreMaxProfil - 1);
    profil.Nbre = Nbre;
    const double pente = profil.Pente;
    // The lines read at each point: a mean over the lines that fall inside the picture, so that
    // smoothing near an edge does not darken it.
    std::array<std::uint16_t, nbreMaxProfil> lues{};
    for (int k = 0; k <= 2 * x; ++k) {
        // Offsets run 0, 1, -1, 2, -2, so x = 2 averages five parallel lines, the segment itself
        // first.
        const int d = k == 0 ? 0 : (k % 2 == 1 ? (k + 1) / 2 : -(k / 2));
        const int x0 = P1.x() + (selonX ? 0 : d);
        const int y0 = P1.y() + (selonX ? d : 0);
        for (int i = 0; i <= Nbre; ++i) {
            int px = x0, py = y0;
            switch (axe) {
            case Taxe::aX:
                px += i;
                break;
            case Taxe::aY:
                py += i;
                break;
            case Taxe::apX:
                px += i;
                py += static_cast<int>(std::nearbyint(i * pente));
                break;
            case Taxe::apY:
                px += static_cast<int>(std::nearbyint(i / pente));
                py += i;
                break;
            }
            const auto j = static_cast<std::size_t>(i);
            // Distances come from the central line alone and are set before the bounds test, so
            // points outside the picture have them too. An offset of (3, 4) pixels is 5 times p.
            if (d == 0) {
                profil.Position[j] = p * std::hypot(px - P1.x(), py - P1.y());
                profil.PosRet[j] = QPoint(px, py);
            }
            if (px < 0 || py < 0 || px >= image.largeur || py >= image.hauteur)
                continue;
            const std::uint8_t* c = image.pixel(px, py);
            ++lues[j];
            profil.rouge[j] += c[0];
            profil.vert[j] += c[1];
            profil.bleu[j] += c[2];
            profil.intensite[j] += Luminance(c[0], c[1], c[2]);
        }
    }
    for (int i = 0; i <= Nbre; ++i) {
        const auto j = static_cast<std::size_t>(i);
        // A point with no line inside the picture stays at 0.
        const float n = static_cast<float>(std::max<int>(lues[j], 1));
        // Gamma is applied to the mean of the lines, not to each reading, and to the intensity
        // alone. The colours are scaled from 0..255 to 0..1.
        profil.intensite[j] = static_cast<float>(std::pow(profil.intensite[j] / n, gamma));
        profil.rouge[j] = profil.rouge[j] / 255 / n;
        profil.vert[j] = profil.vert[j] / 255 / n;
        profil.bleu[j] = profil.bleu[j] / 255 / n;
    }
}

QStringList TexteOptique(const TprofilOptique& profil, const TchoixOptique& choix, const QString& cheminProgramme,
                         const QString& NomFichier)
{
    struct Colonne {
        bool actif;
        const char* nom;
        const char* signif;
        const TprofilValeurs* valeurs;
        float niveau;
    };
    const bool m = choix.traceMini;
    // Headers and values both loop over this one table, which keeps the columns aligned. The level
    // is subtracted from each value written and is 0 unless traceMini is set.
    const Colonne colonnes[] = {
        {choix.bleu, "B", "Blue", &profil.bleu, m ? choix.miniBleu : 0},
        {choix.rouge, "R", "Red", &profil.rouge, m ? choix.miniRouge : 0},
        {choix.vert, "G", "Green", &profil.vert, m ? choix.miniVert : 0},
        {choix.lum, "L", "Relative intensity", &profil.intensite, m ? choix.miniI : 0},
    };
    const QChar tab = u'\t';
    QString noms = QStringLiteral("x"), unites = QStringLiteral("m"), signifs = QStringLiteral("Distance");
    for (const Colonne& c : colonnes) {
        if (!c.actif)
            continue;
        noms += tab + QLatin1String(c.nom);
        unites += tab;
        signifs += tab + QLatin1String(c.signif);
    }
    QStringList t{cheminProgramme, QString(), noms, unites, signifs};
    for (int i = 0; i <= profil.Nbre; ++i) {
        const auto j = static_cast<std::size_t>(i);
        QString ligne = ReelVersTextePoint(profil.Position[j]);
        for (const Colonne& c : colonnes)
            if (c.actif)
                ligne += tab + ReelVersTextePoint(static_cast<double>((*c.valeurs)[j] - c.niveau));
        t << ligne;
    }
    if (!NomFichier.isEmpty())
        t << QStringLiteral("&1 FICHIER") << NomFichier;
    return t;
}

// Writes the intensity as stored, without the miniI level that TexteOptique may subtract.
QStringList ScriptPythonOptique(const TprofilOptique& profil)
{
    QStringList x, I;
    for (int i = 0; i <= profil.Nbre; ++i) {
        const auto j = static_cast<std::size_t>(i);
        x << ReelVersTextePoint(profil.Position[j]);
        I << ReelVersTextePoint(profil.intensite[j]);
    }
    QStringList s{QStringLiteral("#!/usr/bin/env python3"), QStringLiteral("# -*- coding: utf-8 -*-"),
                  QStringLiteral("import numpy as np"), QString(), QString()};
    s << ListePython(QStringLiteral("x"), x) << QString() << ListePython(QStringLiteral("I"), I);
    return s;
}
