// The sound window's plots, the band of the excerpt on the whole sound, the playback line, and
// the choice of the excerpt with the mouse and the keys.
#include "acquisition/WavMain.h"

#include "ui_WavMain.h"

#include "platform/canevas.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace {

// How close to an edge of the band a click takes that edge.
constexpr int prochePixels = 4;
// A band narrower than this moves whole whatever the click.
constexpr int bandeEtroite = 50;

} // namespace

// Returning true keeps the event from the box itself. A resize only marks the cached plot stale
// and goes on to normal handling, as do all events not treated here.
bool TWaveForm::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == ui->PaintBox) {
        switch (evenement->type()) {
        case QEvent::Paint:
            PaintBoxPaint();
            return true;
        case QEvent::Resize:
            fondAJour_ = false;
            break;
        case QEvent::MouseButtonPress:
            PaintBoxMouseDown(static_cast<QMouseEvent*>(evenement));
            return true;
        case QEvent::MouseMove:
            PaintBoxMouseMove(static_cast<QMouseEvent*>(evenement));
            return true;
        case QEvent::MouseButtonRelease:
            PaintBoxMouseUp(static_cast<QMouseEvent*>(evenement));
            return true;
        default:
            break;
        }
    } else if (objet == ui->PaintBoxZoom && evenement->type() == QEvent::Paint) {
        PaintBoxZoomPaint();
        return true;
    }
    return QWidget::eventFilter(objet, evenement);
}

void TWaveForm::PaintBoxPaint()
{
    QPainter p(ui->PaintBox);
    if (NomFichier.isEmpty()) {
        p.fillRect(ui->PaintBox->rect(), palette().color(QPalette::Window));
        return;
    }
    const qreal echelle = ui->PaintBox->devicePixelRatioF();
    // The whole sound is drawn into a pixmap kept between paints, so dragging the band or moving
    // the playback line does not redraw the curve. The size is in device pixels: a 400 by 100 box
    // at a scale of 1.5 needs 600 by 150.
    if (!fondAJour_ || fondPaintBox_.size() != ui->PaintBox->size() * echelle) {
        fondPaintBox_ = QPixmap(ui->PaintBox->size() * echelle);
        // Set before the painter is created, so that DrawG works in the logical coordinates of the
        // box.
        fondPaintBox_.setDevicePixelRatio(echelle);
        fondPaintBox_.fill(palette().color(QPalette::Window));
        QPainter fond(&fondPaintBox_);
        graphe.Canvas = &fond;
        graphe.LimiteCourbe = ui->PaintBox->rect().adjusted(2, 0, -2, 0);
        graphe.debutS = 0;
        graphe.finS = vecteurSon.FNbrePoints - 1;
        graphe.DrawG();
        // Canvas points at a painter local to this block and must not outlive it.
        graphe.Canvas = nullptr;
        fondAJour_ = true;
    }
    p.drawPixmap(0, 0, fondPaintBox_);
    // While an edge is dragged the band follows the mouse, not the samples.
    if (curseurT == curNormal) {
        debutPB = graphe.Xecran(float(debut));
        finPB = graphe.Xecran(float(fin));
    }
    TraceSelection(p);
    if (ligneVisible_)
        TracePosition(p);
}

void TWaveForm::TraceSelection(QPainter& p)
{
    p.save();
    // Not-xor mode keeps the curve visible under the band: with the C0 grey, white becomes C0 and
    // black becomes 3F.
    plateforme::AppliqueModePlume(p, pmNotXor);
    p.setPen(QPen(QColor(0, 128, 128), 3));
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    // The rectangle starts above the box and uses the height of the whole window, so its top and
    // bottom lines fall outside and only the two side edges show.
    p.drawRect(QRect(QPoint(debutPB, -2), QPoint(finPB, height())));
    p.restore();
}

void TWaveForm::TracePosition(QPainter& p)
{
    p.save();
    plateforme::AppliqueModePlume(p, pmNotXor);
    p.setPen(QPen(Qt::red, 1));
    p.drawLine(positionPB, 0, positionPB, ui->PaintBox->height());
    p.restore();
}

void TWaveForm::PaintBoxZoomPaint()
{
    QPainter p(ui->PaintBoxZoom);
    if (NomFichier.isEmpty()) {
        p.fillRect(ui->PaintBoxZoom->rect(), palette().color(QPalette::Window));
        return;
    }
    grapheZoom.Canvas = &p;
    grapheZoom.LimiteCourbe = ui->PaintBoxZoom->rect();
    grapheZoom.debutS = debut;
    grapheZoom.finS = fin;
    // The integer division plus one never gives 0, and it keeps the number of steps across the
    // excerpt within nbreMaxLignesSon.
    grapheZoom.pasS = (fin - debut) / nbreMaxLignesSon + 1;
    grapheZoom.DrawG();
    grapheZoom.Canvas = nullptr;
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    // Drawn one pixel inside, so that the 2-pixel pen is not cut off by the edge of the box.
    p.drawRect(ui->PaintBoxZoom->rect().adjusted(1, 1, -1, -1));
}

// ---- The excerpt chosen with the mouse

TcurseurTemps TWaveForm::CurseurSous(int x) const
{
    // The order of the tests decides. In a band from 100 to 130 every point moves the whole band,
    // as its edges are too close to pick apart. In a band from 100 to 300, 104 takes the left edge
    // and 105 moves the band.
    if (finPB - debutPB < bandeEtroite && x >= debutPB && x <= finPB)
        return curDeplace;
    if (std::abs(x - debutPB) <= prochePixels)
        return curDebut;
    if (std::abs(x - finPB) <= prochePixels)
        return curFin;
    if (x > debutPB && x < finPB)
        return curDeplace;
    return curNormal;
}

namespace {

Qt::CursorShape Forme(TcurseurTemps curseur)
{
    switch (curseur) {
    case curDebut:
    case curFin:
        return Qt::SplitHCursor;
    case curDeplace:
        return Qt::OpenHandCursor;
    case curNormal:
        break;
    }
    return Qt::ArrowCursor;
}

} // namespace

int TWaveForm::PixelsVersEchantillon(int x) const
{
    float xr = 0, yr = 0;
    // Inverse of the Xecran conversion used for painting; the ordinate is ignored. The result is
    // not bounded, so PaintBoxMouseUp clamps it.
    graphe.MondeXY(x, 0, xr, yr);
    return grapheu::ArrondiPixel(xr) + graphe.debutS;
}

void TWaveForm::PaintBoxMouseDown(QMouseEvent* e)
{
    if (NomFichier.isEmpty() || e->button() != Qt::LeftButton)
        return;
    const int x = e->position().toPoint().x();
    // A press away from the band gives curNormal, which means that no drag is under way.
    curseurT = CurseurSous(x);
    ui->PaintBox->setCursor(Forme(curseurT));
    Xdeplace = x;
}

void TWaveForm::PaintBoxMouseMove(QMouseEvent* e)
{
    if (NomFichier.isEmpty())
        return;
    const int x = e->position().toPoint().x();
    // Without a drag, only the pointer shape changes, to announce what a click would take. During
    // a drag only the pixel ends move; debut and fin wait for the release.
    if (curseurT == curNormal) {
        ui->PaintBox->setCursor(Forme(CurseurSous(x)));
        return;
    }
    // The band stays strictly inside the plot area.
    const int gauche = graphe.LimiteCourbe.x();
    const int droite = grapheu::Droite(graphe.LimiteCourbe);
    switch (curseurT) {
    case curDebut:
        if (x > gauche && x < finPB)
            debutPB = x;
        break;
    case curFin:
        if (x > debutPB && x < droite)
            finPB = x;
        break;
    case curDeplace: {
        const int dx = x - Xdeplace;
        // Both ends are tested before either moves, so the band keeps its width. Pressed at 150
        // and moved to 160, a band from 100 to 200 goes to 110 to 210. Xdeplace follows only
        // accepted moves, so after a refused one the distance is still counted from the last valid
        // point.
        if (debutPB + dx > gauche && finPB + dx < droite) {
            debutPB += dx;
            finPB += dx;
            Xdeplace = x;
        }
        break;
    }
    case curNormal:
        break;
    }
    ui->PaintBox->update();
}

void TWaveForm::PaintBoxMouseUp(QMouseEvent* e)
{
    if (NomFichier.isEmpty() || curseurT == curNormal)
        return;
    const int x = e->position().toPoint().x();
    ui->PaintBox->setCursor(Qt::ArrowCursor);
    switch (curseurT) {
    case curDebut:
        // A release past the other edge keeps the last position accepted during the drag.
        if (x < finPB)
            debutPB = x;
        debut = PixelsVersEchantillon(debutPB);
        break;
    case curFin:
        if (x > debutPB)
            finPB = x;
        fin = PixelsVersEchantillon(finPB);
        break;
    case curDeplace:
        debut = PixelsVersEchantillon(debutPB);
        fin = PixelsVersEchantillon(finPB);
        break;
    case curNormal:
        break;
    }
    // debut is bounded first because it then serves as the lower limit for fin, which keeps debut
    // <= fin within the samples. The max with 0 keeps the limits in order when there are no
    // samples.
    debut = std::clamp(debut, graphe.debutS, std::max(vecteurSon.FNbrePoints - 1, 0));
    fin = std::clamp(fin, debut, std::max(vecteurSon.FNbrePoints - 1, 0));
    // Reset before the repaint, so that the band settles on the pixels of the chosen samples.
    curseurT = curNormal;
    ui->PaintBox->update();
    MajSelection();
}

void TWaveForm::keyPressEvent(QKeyEvent* evenement)
{
    // The keys move the mouse pointer itself, one or ten pixels at a time, which allows an edge to
    // be placed finely while the button is held. Shift+PageDown takes it from (200, 80) to (210,
    // 80).
    QPoint pas;
    const bool majuscule = evenement->modifiers() & Qt::ShiftModifier;
    switch (evenement->key()) {
    case Qt::Key_Left:
        pas = {-1, 0};
        break;
    case Qt::Key_Right:
        pas = {1, 0};
        break;
    case Qt::Key_Up:
        pas = {0, -1};
        break;
    case Qt::Key_Down:
        pas = {0, 1};
        break;
    case Qt::Key_PageUp:
        pas = majuscule ? QPoint(-10, 0) : QPoint(0, -10);
        break;
    case Qt::Key_PageDown:
        pas = majuscule ? QPoint(10, 0) : QPoint(0, 10);
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Accepted without any effect, so the key does not go on to the parent.
        evenement->accept();
        return;
    default:
        QWidget::keyPressEvent(evenement);
        return;
    }
    QCursor::setPos(QCursor::pos() + pas);
    evenement->accept();
}
