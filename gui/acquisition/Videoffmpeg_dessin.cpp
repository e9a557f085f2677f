// What the video window draws over its frames: the axes or the small axes of a moving origin,
// the scale segment with its length, the measured points; and the square magnifier.
#include "acquisition/RollingShutterCalc.h"
#include "acquisition/Videoffmpeg.h"
#include "acquisition/Videoffmpeg_repere.h"
#include "acquisition/points_image.h"
#include "platform/couleurs.h"
#include "platform/images.h"
#include "ui_Videoffmpeg.h"
#include "util/tavutil_messages.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace grapheu;
using plateforme::VersQColor;

namespace {

// The drawing routines test this before rounding, so a position with a NaN or infinite coordinate
// is skipped instead of becoming an arbitrary pixel.
bool Fini(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

QPoint Arrondi(QPointF p)
{
    return {ArrondiEntier(p.x()), ArrondiEntier(p.y())};
}

// A cross of half-size m at p.
void Croix(QPainter& p, QPointF centre, int m)
{
    const QPoint c = Arrondi(centre);
    p.drawLine(c.x() - m + 1, c.y(), c.x() + m, c.y());
    p.drawLine(c.x(), c.y() - m + 1, c.x(), c.y() + m);
}

// Text with its top-left corner at p, as the screen's text output places it.
void EcritTexte(QPainter& p, QPoint coin, const QString& texte)
{
    // QPainter's drawText places the baseline at the given point, so the font's ascent is added to
    // bring the top of the text down to the corner.
    p.drawText(coin + QPoint(0, p.fontMetrics().ascent()), texte);
}

} // namespace

QString EtiquettePoint(int k, int i, int n)
{
    // Frames count from 0 inside and from 1 on screen: k = 2, i = 4 gives "2-5" when n = 3, and
    // just "5" when n = 1.
    return n > 1 ? QStringLiteral("%1-%2").arg(k).arg(i + 1) : QString::number(i + 1);
}

void TffmpegForm::TraceRepere(QImage& image)
{
    // While the images play, the frames stay bare and the colour boxes keep their present
    // visibility.
    if (!ouvert_ || TimerPlayImages->isActive())
        return;
    MajEchelle();
    ui->CouleurAxeCB->setVisible(ui->TraceEchCB->isChecked());
    ui->CouleurPointsCB->setVisible(ui->TracePointsCB->isChecked());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    QFont police(QStringLiteral("Courier New"));
    police.setStyleHint(QFont::TypeWriter);
    p.setFont(police);
    if (ui->TraceEchCB->isChecked()) {
        police.setPointSize(12);
        p.setFont(police);
        p.setPen(QPen(VersQColor(Couleur[0]), echelleEcran));
        // A moving origin has one position per measured frame, kept at index 0 of XY; fixed axes
        // are drawn once, from the handles.
        if (ui->origineMobileCB->isChecked()) {
            if (CorrectionRS) {
                for (int i = 0; i < Nmes && i < TCorrectionRS::NbreMaxImages; ++i)
                    DessineOrigineMobile(p, Affiche(CorrectionRS->XY[0][i]));
                // The frame being pointed is not yet counted in Nmes, so its origin sits at index
                // Nmes; it exists only once PointCourant has moved past 0.
                if (BorneSelect == bsMesure && PointCourant > 0 && Nmes < TCorrectionRS::NbreMaxImages)
                    DessineOrigineMobile(p, Affiche(CorrectionRS->XY[0][Nmes]));
            }
        } else if (BorneSelect != bsOrigine) {
            DessineAxesFixes(p);
        }
        // This sets no pen of its own: the scale takes the pen left by the axes, or the Couleur[0]
        // pen above when none were drawn.
        DessineEchelle(p);
    }
    if (ui->TracePointsCB->isChecked())
        DessinePoints(p);
}

void TffmpegForm::DessineAxesFixes(QPainter& p)
{
    p.setPen(QPen(VersQColor(ui->CouleurAxeCB->couleur()), echelleEcran));
    const QPointF o = PointRepere[bsOrigine];
    // Drawing also refreshes angleX from the X handle. When that handle lies on the origin no
    // direction can be found, so the former angle is kept.
    if (PointRepere[bsAxeX] != o)
        angleX = AngleVu(o, PointRepere[bsAxeX]);
    // Y is a quarter turn from X, on the side given by signeY: with angleX = 0 and signeY = -1 its
    // angle is -pi/2.
    const struct {
        double a;
        TstyleDrag borne;
        const char* lettre;
    } axes[] = {{angleX, bsAxeX, "X"}, {angleX + signeY * std::numbers::pi / 2, bsAxeY, "Y"}};
    for (const auto& axe : axes) {
        const TflecheAxe f = FlecheAxe(o, axe.a, LargeurAff, HauteurAff, HauteurAff / 16);
        p.drawLine(Arrondi(o), f.fin);
        const QPoint triangle[] = {f.fin, f.a, f.b};
        p.drawPolygon(triangle, 3);
        // The letter stands at the handle, not at the arrow's tip, and disappears while that
        // handle is dragged.
        if (ui->EtiquetteCB->isChecked() && BorneSelect != axe.borne)
            EcritTexte(p, Arrondi(PointRepere[axe.borne]), QString::fromLatin1(axe.lettre));
    }
}

void TffmpegForm::DessineEchelle(QPainter& p)
{
    const int m = tailleMarqueEcran;
    // Only these copies are shortened; the crosses and the text use the real handles. Dragging the
    // second end from (100, 100) to (200, 100) draws the line to (190, 100), without a cross
    // there.
    QPointF e1 = PointRepere[bsEchelle1];
    QPointF e2 = PointRepere[bsEchelle2];
    // While one end is dragged the line stops short of it.
    if (BorneSelect == bsEchelle2)
        e2 = e1 + 0.9 * (e2 - e1);
    else if (BorneSelect == bsEchelle1)
        e1 = e2 + 0.9 * (e1 - e2);
    p.drawLine(Arrondi(e1), Arrondi(e2));
    if (BorneSelect != bsEchelle1)
        Croix(p, PointRepere[bsEchelle1], m);
    if (BorneSelect != bsEchelle2)
        Croix(p, PointRepere[bsEchelle2], m);
    const int g = AngleTexteEchelle(PointRepere[bsEchelle1], PointRepere[bsEchelle2]);
    // The origin moves to the middle of the segment before the rotation, so the text turns about
    // that point. The restore keeps the transform from reaching the measured points drawn next.
    p.save();
    p.translate(Arrondi((PointRepere[bsEchelle1] + PointRepere[bsEchelle2]) / 2));
    p.rotate(-g);
    EcritTexte(p, QPoint(0, 0), ui->EchelleEdit->text() + QStringLiteral(" m"));
    p.restore();
}

void TffmpegForm::DessineOrigineMobile(QPainter& p, QPointF centre)
{
    if (!Fini(centre))
        return;
    p.setPen(QPen(VersQColor(ui->CouleurAxeCB->couleur()), echelleEcran));
    const int m = tailleMarqueEcran;
    const QPoint c = Arrondi(centre);
    const int x = c.x();
    const int y = c.y();
    p.drawLine(x - 4 * m, y, x + 4 * m, y);
    p.drawLine(x + 4 * m, y, x + 2 * m, y - m);
    p.drawLine(x + 4 * m, y, x + 2 * m, y + m);
    const int s = signeY;
    p.drawLine(x, y - 4 * m, x, y + 4 * m);
    // signeY chooses the end that carries the arrowhead: with m = 5, y = 100 and signeY = -1, the
    // tip is at 80 and its barbs end at 90, towards the top of the picture.
    p.drawLine(x, y + 4 * m * s, x - m, y + 2 * m * s);
    p.drawLine(x, y + 4 * m * s, x + m, y + 2 * m * s);
}

void TffmpegForm::DessinePoints(QPainter& p)
{
    if (!CorrectionRS)
        return;
    QFont police = p.font();
    police.setPointSize(8);
    p.setFont(police);
    const int m = tailleMarqueEcran;
    // The images measured hold the points per image of their measure: more asked for since
    // would be points never clicked, drawn at the picture's corner.
    const int n = CorrectionRS->NPoints() > 0 ? std::min(ui->NbreSE->value(), CorrectionRS->NPoints())
                                              : ui->NbreSE->value();
    const bool etiquette = ui->EtiquetteCB->isChecked();
    // Draws with the current pen, so the loops below set the point's colour before calling it.
    const auto point = [&](int k, int i) {
        const QPointF q = Affiche(CorrectionRS->XY[k][i]);
        if (!Fini(q))
            return;
        Croix(p, q, m);
        if (etiquette)
            EcritTexte(p, Arrondi(q) + QPoint(2, 2), EtiquettePoint(k, i, n));
    };
    // Nmes is capped to the frames the store can index. Point 0 is the moving origin, drawn
    // elsewhere, so the loops start at 1; n must stay within the indices of Couleur.
    const int mesures = std::min(Nmes, TCorrectionRS::NbreMaxImages);
    for (int k = 1; k <= n; ++k) {
        p.setPen(QPen(VersQColor(Couleur[k]), echelleEcran));
        for (int i = 0; i < mesures; ++i)
            point(k, i);
    }
    // The unfinished frame shows only what has been clicked: PointCourant is the next point
    // expected, so with PointCourant = 3 points 1 and 2 are drawn.
    if (BorneSelect == bsMesure && Nmes < TCorrectionRS::NbreMaxImages) {
        for (int k = 1; k < PointCourant && k <= n; ++k) {
            p.setPen(QPen(VersQColor(Couleur[k]), echelleEcran));
            point(k, Nmes);
        }
    }
}

// ---- The magnifier

QImage ImageLoupe(const QImage& image, int x, int y, int hauteurPanneau, int z, int ppp, bool fleches)
{
    const TgeometrieLoupe g = GeometrieLoupe(x, y, hauteurPanneau, z, image.width(), image.height());
    const int W = g.cote;
    // A side of at least 1 keeps the image paintable; a panel too small for a magnifier gets back
    // a single white pixel.
    QImage loupe(std::max(1, W), std::max(1, W), QImage::Format_RGB32);
    // What lies beyond the picture's edge stays white.
    loupe.fill(Qt::white);
    if (W <= 0)
        return loupe;
    QPainter p(&loupe);
    QColor contraste = Qt::black;
    if (!g.source.isEmpty()) {
        const QImage part = image.copy(g.source);
        p.drawImage(g.destination, part);
        contraste = VersQColor(CouleurContrastee(CouleurMoyenneBitmap(part), false));
    }
    // The reticle scales with the side: W = 160 gives c = 80, e = 5 and R = 10, so the arms stop 5
    // pixels from the centre, inside a circle of radius 10.
    const int c = W / 2;
    const int e = W / 32;
    const int R = W / 16;
    p.setBrush(Qt::NoBrush);
    const auto reticule = [&](int decalage, int rayon) {
        p.drawLine(0, c + decalage, c - e, c + decalage);
        p.drawLine(c + e, c + decalage, W, c + decalage);
        p.drawLine(c + decalage, 0, c + decalage, c - e);
        p.drawLine(c + decalage, c + e, c + decalage, W);
        p.drawEllipse(QPoint(c, c), rayon, rayon);
    };
    // XOR with white inverts the pixels beneath, so the lines adapt to the picture along their
    // length. The two short strokes cross at the centre pixel, which is inverted twice and shows
    // its own colour again.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(c, c - 2, c, c + 2);
    p.drawLine(c - 2, c, c + 2, c);
    reticule(0, R);
    // Normal drawing must return here, or the contrasting colour would be combined with the
    // picture instead of replacing it.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // On denser screens a one-pixel line is hard to see, so a copy on each side, in the colour
    // contrasting with the mean of the enlarged part, thickens it to three.
    if (ppp > 96) {
        p.setPen(QPen(contraste, 1));
        reticule(1, R + 1);
        reticule(-1, R - 1);
    }
    // The arrowheads turn the reticle into axes: with W = 160 their tips are at (158, 80) and (80,
    // 2).
    if (fleches) {
        p.setPen(QPen(contraste, 1));
        p.drawLine(W - 10, c - 4, W - 2, c);
        p.drawLine(W - 2, c, W - 10, c + 4);
        p.drawLine(c - 4, 10, c, 2);
        p.drawLine(c, 2, c + 4, 10);
    }
    return loupe;
}

void TffmpegForm::DessineLoupe(double x, double y)
{
    const int z = ui->zoomUD->value();
    const int xi = ArrondiEntier(x);
    const int yi = ArrondiEntier(y);
    // The enlarged image is the scaled frame, so x and y are in shown pixels. The arrows appear
    // while the next click is to place point 0, the moving origin.
    bitmapLoupePB = ImageLoupe(bitmapC, xi, yi, ui->PanelVideo->height(), z, logicalDpiY(),
                               BorneSelect == bsMesure && PointCourant == 0);
    demiHauteurLoupe = bitmapLoupePB.width() / 2;
    ui->LoupePB->resize(bitmapLoupePB.size());
    ui->LoupePB->setPixmap(QPixmap::fromImage(bitmapLoupePB));
    // The magnifier is centred on the pointed position: a side of 160 at (200, 150) puts its
    // corner at (120, 70) from that of the picture.
    ui->LoupePB->move(ui->imgPreview->pos() + QPoint(xi - demiHauteurLoupe, yi - demiHauteurLoupe));
    ui->LoupePB->show();
    ui->LoupePB->raise();
    // Painting at once, without waiting for the event loop, lets the magnifier keep up with the
    // pointer.
    ui->LoupePB->repaint();
}
