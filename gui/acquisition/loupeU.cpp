/*
 * Builds the enlarged view of a picture and shows it in a small floating window that follows a
 * point of the host's picture. CoteLoupe gives the side of the lens, VueLoupe draws the view and
 * reports which part of it the picture covers, and Montre takes both, cuts the window to that part
 * and places it. Mouse and key events on the lens go back through ThoteLoupe to the host of the
 * latest Montre, with mouse positions converted to its paint box. The window is shared through
 * LoupeForm, which its constructor sets and its destructor clears.
 */
#include "acquisition/loupeU.h"

#include "ui_loupeU.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TLoupeForm* LoupeForm = nullptr;

// An eighth of the height, divided by k and rounded down to an even number so that the lens has an
// exact middle: 800 at k = 3 gives 100, 33, 16, then 32. Small areas give 0 (30 at k = 2), for
// which VueLoupe returns an empty view and Montre hides the lens.
int CoteLoupe(int hauteur, int k)
{
    if (k < 1)
        k = 1;
    return 2 * (((hauteur / 8) / k) / 2);
}

// `d` is written only when the result is deplace; for the other results the caller must not use
// it.
TactionTouche ActionTouche(const QKeyEvent* evenement, QPointF& d)
{
    const bool shift = evenement->modifiers() & Qt::ShiftModifier;
    const bool pave = evenement->modifiers() & Qt::KeypadModifier;
    switch (evenement->key()) {
    case Qt::Key_Left:
        d = {-1, 0};
        return TactionTouche::deplace;
    case Qt::Key_Right:
        d = {1, 0};
        return TactionTouche::deplace;
    case Qt::Key_Up:
        d = {0, -1};
        return TactionTouche::deplace;
    case Qt::Key_Down:
        d = {0, 1};
        return TactionTouche::deplace;
    case Qt::Key_4:
    case Qt::Key_6:
    case Qt::Key_8:
    case Qt::Key_2:
        // Digits typed on the main row lack the keypad modifier and are left to the window.
        if (!pave)
            return TactionTouche::aucune;
        d = evenement->key() == Qt::Key_4   ? QPointF(-1, 0)
            : evenement->key() == Qt::Key_6 ? QPointF(1, 0)
            : evenement->key() == Qt::Key_8 ? QPointF(0, -1)
                                            : QPointF(0, 1);
        return TactionTouche::deplace;
    case Qt::Key_PageUp:
        d = shift ? QPointF(-10, 0) : QPointF(0, -10);
        return TactionTouche::deplace;
    case Qt::Key_PageDown:
        d = shift ? QPointF(10, 0) : QPointF(0, 10);
        return TactionTouche::deplace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return TactionTouche::valide;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return TactionTouche::avalee;
    default:
        return TactionTouche::aucune;
    }
}

TLoupeForm* CreeLoupe(QWidget* proprietaire)
{
    // The result of new is not kept because the constructor stores itself in LoupeForm. The owner
    // counts only on the call that creates the lens; later calls ignore it.
    if (LoupeForm == nullptr)
        new TLoupeForm(proprietaire);
    return LoupeForm;
}

TLoupeForm::TLoupeForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), ui(new Ui::TLoupeForm)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    // Showing the lens must not take the keyboard focus from the host window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The cross-hair stands for the mouse cursor over the lens.
    setCursor(Qt::BlankCursor);
    ui->PaintBox->setCursor(Qt::BlankCursor);
    ui->PaintBox->installEventFilter(this);
    hide();
    LoupeForm = this;
    Rond();
}

TLoupeForm::~TLoupeForm()
{
    if (LoupeForm == this)
        LoupeForm = nullptr;
    delete ui;
}

void TLoupeForm::Rond()
{
    // Only the picture is shown: the window has no pixel beyond it, which without a compositor
    // would show black instead of what lies behind.
    QRegion rond(0, 0, width(), height(), QRegion::Ellipse);
    // couverte_ is in lens coordinates, like the mask, so the two intersect directly.
    if (!couverte_.isNull())
        rond &= couverte_;
    setMask(rond);
    update();
}

void TLoupeForm::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    Rond();
}

void TLoupeForm::Montre(ThoteLoupe* h, const QImage& vue, QPoint centre, QRect couverte)
{
    hote = h;
    image = vue;
    const int cote = std::min(vue.width(), maximumWidth());
    // Set before the resize, since resizeEvent calls Rond, which reads it.
    couverte_ = couverte.intersected(QRect(0, 0, cote, cote));
    if (couverte_.isEmpty()) {
        // Nothing of the picture under the lens.
        Cache();
        return;
    }
    if (size() != QSize(cote, cote))
        resize(cote, cote);
    // Needed even when the size is unchanged: no resize event comes then, yet the covered part may
    // have moved.
    Rond();
    move(centre.x() - cote / 2, centre.y() - cote / 2);
    ui->PaintBox->update();
    if (!isVisible()) {
        show();
        raise();
    }
}

void TLoupeForm::Cache()
{
    // A lens already hidden leaves the focus alone, so repeated calls do not pull the host's
    // window to the front.
    if (!isVisible())
        return;
    hide();
    if (hote)
        hote->PaintBoxHote()->window()->activateWindow();
}

void TLoupeForm::keyPressEvent(QKeyEvent* evenement)
{
    if (hote)
        hote->ToucheLoupe(evenement);
    else
        QWidget::keyPressEvent(evenement);
}

bool TLoupeForm::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet != ui->PaintBox)
        return QWidget::eventFilter(objet, evenement);
    switch (evenement->type()) {
    case QEvent::Paint: {
        QPainter p(ui->PaintBox);
        // Source mode replaces pixels instead of blending them, so the transparent fill really
        // erases the previous view.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(ui->PaintBox->rect(), Qt::transparent);
        p.drawImage(0, 0, image);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        if (!hote)
            return false;
        // A click on the lens acts on the picture beneath it, not at a magnified position.
        auto* souris = static_cast<QMouseEvent*>(evenement);
        // The lens and the paint box have different origins, so the position goes through screen
        // coordinates.
        const QPointF position = hote->PaintBoxHote()->mapFromGlobal(souris->globalPosition());
        hote->SourisLoupe(evenement->type(), position, souris->button());
        return true;
    }
    default:
        return false;
    }
}

QImage VueLoupe(const QImage& image, double pasZoom, QSize affiche, int x, int y, int k, int cote,
                QRect* couverte)
{
    QImage vue(cote, cote, QImage::Format_ARGB32_Premultiplied);
    vue.fill(Qt::transparent);
    if (couverte != nullptr)
        *couverte = QRect();
    if (cote <= 0 || !(pasZoom > 0))
        return vue;
    // Enough of the picture to cover the whole lens (a lens side that k does not divide would
    // otherwise leave an empty band on two sides), shifted so that (x, y) falls on its centre.
    const int demi = (cote + 2 * k - 1) / (2 * k);
    const int decalage = (cote - 2 * demi * k) / 2;
    int gauche = x - demi, haut = y - demi, droite = x + demi, bas = y + demi;
    int dl = decalage, dt = decalage;
    // What lies above or left of the picture becomes an empty margin. With y = 2 in the same
    // example, haut is -4, so dt goes from -2 to 10 and the first 10 rows stay transparent.
    if (haut < 0) {
        dt += -haut * k;
        haut = 0;
    }
    if (gauche < 0) {
        dl += -gauche * k;
        gauche = 0;
    }
    bas = std::min(bas, affiche.height());
    droite = std::min(droite, affiche.width());
    const int w = droite - gauche;
    const int h = bas - haut;
    QPainter p(&vue);
    // Far outside the picture w or h is zero or negative: nothing is drawn and `couverte` stays
    // null, which makes Montre hide the lens.
    if (w > 0 && h > 0) {
        // Converts host pixels to picture pixels. The corners of a QRect are inclusive, hence the
        // -1: at pasZoom 0.5, columns 10 to 22 read picture columns 20 to 43.
        const QRect source(QPoint(int(std::nearbyint(gauche / pasZoom)), int(std::nearbyint(haut / pasZoom))),
                           QPoint(int(std::nearbyint(droite / pasZoom)) - 1, int(std::nearbyint(bas / pasZoom)) - 1));
        p.drawImage(QRect(dl, dt, w * k, h * k), image, source);
        if (couverte != nullptr)
            *couverte = QRect(dl, dt, w * k, h * k).intersected(vue.rect());
    }
    const int r = cote / 2;
    // Difference with white inverts the colours under the lines.
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(0, r, cote / 3, r);
    p.drawLine(2 * cote / 3, r, cote, r);
    p.drawLine(r, 0, r, cote / 3);
    p.drawLine(r, 2 * cote / 3, r, cote);
    // The two strokes of the small cross meet at (r, r), which is inverted twice and so keeps the
    // picture's own colour: the aimed pixel stays readable.
    p.drawLine(r, r - 2, r, r + 2);
    p.drawLine(r - 2, r, r + 2, r);
    return vue;
}
