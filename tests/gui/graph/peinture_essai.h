/*
 * Lets a test check painted output either by counting pixels of an image or by reading back shapes
 * in the order they were painted. A QPainter opened on the recorder fetches its engine, reports
 * pen changes to it and hands it shapes; the engine appends entries to the device's public list,
 * stamped with the last pen it was told of. The filters copy entries of one kind out of that list.
 * Nothing here empties the list, so a second painting on the same recorder adds to the first.
 */
#pragma once
// What the graph tests draw into: a white image at 96 dots per inch probed by pixel, and a
// paint device that only records the polylines, lines and figures handed to the painter.
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QPolygonF>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QTextItem>
#include <vector>

// A white image of that size at 96 dots per inch (3780 dots per metre).
inline QImage ImageEssai(int largeur, int hauteur, int dotsParMetre = 3780)
{
    // A new QImage holds undefined pixels, hence the fill. RGB32 reads back with full alpha, so
    // the colour counted later must be opaque to match.
    QImage image(largeur, hauteur, QImage::Format_RGB32);
    image.setDotsPerMeterX(dotsParMetre);
    image.setDotsPerMeterY(dotsParMetre);
    image.fill(Qt::white);
    return image;
}

// Pixels of that colour in the rectangle (the whole image when none is given).
inline int ComptePixels(const QImage& image, QRgb couleur, QRect zone = QRect())
{
    // A null rectangle stands for the whole image, so passing a frame that was left null counts
    // everything rather than nothing.
    if (zone.isNull()) {
        zone = image.rect();
    }
    // Clipping keeps pixel() inside the image. A zone wholly outside becomes empty, its bottom
    // above its top, and the count is 0.
    zone &= image.rect();
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y) {
        for (int x = zone.left(); x <= zone.right(); ++x) {
            n += image.pixel(x, y) == couleur ? 1 : 0;
        }
    }
    return n;
}

// Pixels that are not white.
inline int CompteEncre(const QImage& image, QRect zone = QRect())
{
    if (zone.isNull()) {
        zone = image.rect();
    }
    zone &= image.rect();
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y) {
        for (int x = zone.left(); x <= zone.right(); ++x) {
            // Faint anti-aliased edges count here, whereas ComptePixels wants the exact colour.
            n += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        }
    }
    return n;
}

// The figures a painter was asked to draw, in order, with the pen colour of each.
struct Tenregistrement {
    // Closed polygons are filed under rectangle too: an entry of three points is a triangle, while
    // a true rectangle has two.
    enum Tgenre { polyligne, ligne, ellipse, rectangle, point, texte };
    Tgenre genre;
    QPolygon points; // a line has two, an ellipse or a rectangle its top-left and bottom-right,
                     // a text its baseline origin
    QRgb couleur;
    QString chaine = {};
    qreal largeurPlume = 0;
    Qt::PenStyle stylePlume = Qt::SolidLine;
    int taille = 0; // the pixel size of a text's font
};

class EnregistreurPeinture : public QPaintDevice {
public:
    EnregistreurPeinture(int largeur, int hauteur) : moteur_(this), largeur_(largeur), hauteur_(hauteur) {}
    // The same engine serves successive painters, so the pen it remembers outlives a painter. The
    // const_cast is needed because Qt declares this accessor const yet wants a mutable engine.
    QPaintEngine* paintEngine() const override { return const_cast<Moteur*>(&moteur_); }

    std::vector<Tenregistrement> figures;

    std::vector<QPolygon> polylignes() const
    {
        std::vector<QPolygon> p;
        for (const Tenregistrement& f : figures) {
            if (f.genre == Tenregistrement::polyligne) {
                p.push_back(f.points);
            }
        }
        return p;
    }
    std::vector<QLine> lignes() const
    {
        std::vector<QLine> s;
        for (const Tenregistrement& f : figures) {
            if (f.genre == Tenregistrement::ligne) {
                s.emplace_back(f.points[0], f.points[1]);
            }
        }
        return s;
    }
    std::vector<Tenregistrement> textes() const
    {
        std::vector<Tenregistrement> t;
        for (const Tenregistrement& f : figures) {
            if (f.genre == Tenregistrement::texte) {
                t.push_back(f);
            }
        }
        return t;
    }
    int compte(Tenregistrement::Tgenre genre) const
    {
        int n = 0;
        for (const Tenregistrement& f : figures) {
            n += f.genre == genre ? 1 : 0;
        }
        return n;
    }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return largeur_;
        case PdmHeight:
            return hauteur_;
        // 25.4 mm per inch at 96 dots per inch, kept in integers: 800 pixels give 203200 / 960 =
        // 211 mm, truncated.
        case PdmWidthMM:
            return largeur_ * 254 / 960;
        case PdmHeightMM:
            return hauteur_ * 254 / 960;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        // Qt divides this value by the same factor to get the real ratio, so returning the factor
        // itself means 1.
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Moteur : public QPaintEngine {
    public:
        // Declaring all features tells the painter that nothing needs emulating, so shapes are not
        // turned into paths for want of a feature; drawPath would drop them.
        explicit Moteur(EnregistreurPeinture* d) : QPaintEngine(QPaintEngine::AllFeatures), d_(d) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& etat) override
        {
            // Only the pen is kept: a filled shape is recorded with its outline's colour, not its
            // brush. rgb() ignores the pen's alpha, so entries compare equal to opaque colours.
            if (etat.state() & QPaintEngine::DirtyPen) {
                couleur_ = etat.pen().color().rgb();
                plume_ = etat.pen();
            }
        }
        Type type() const override { return QPaintEngine::User; }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        // The painter hands over integer or real coordinates; both are recorded as pixels.
        void drawPolygon(const QPoint* points, int n, PolygonDrawMode mode) override
        {
            ajoute(mode == PolylineMode ? Tenregistrement::polyligne : Tenregistrement::rectangle,
                   QPolygon(QList<QPoint>(points, points + n)));
        }
        void drawPolygon(const QPointF* points, int n, PolygonDrawMode mode) override
        {
            // toPolygon() rounds each coordinate to the nearest integer. The temporary lives until
            // the call returns, by which time the points have been copied.
            drawPolygon(QPolygonF(QList<QPointF>(points, points + n)).toPolygon().constData(), n, mode);
        }
        void drawLines(const QLine* lignes, int n) override
        {
            for (int i = 0; i < n; ++i) {
                ajoute(Tenregistrement::ligne, QPolygon({lignes[i].p1(), lignes[i].p2()}));
            }
        }
        void drawLines(const QLineF* lignes, int n) override
        {
            for (int i = 0; i < n; ++i) {
                const QLine l = lignes[i].toLine();
                drawLines(&l, 1);
            }
        }
        void drawEllipse(const QRect& r) override
        {
            ajoute(Tenregistrement::ellipse, QPolygon({r.topLeft(), r.bottomRight()}));
        }
        void drawEllipse(const QRectF& r) override { drawEllipse(r.toRect()); }
        void drawRects(const QRect* r, int n) override
        {
            for (int i = 0; i < n; ++i) {
                ajoute(Tenregistrement::rectangle, QPolygon({r[i].topLeft(), r[i].bottomRight()}));
            }
        }
        void drawRects(const QRectF* r, int n) override
        {
            for (int i = 0; i < n; ++i) {
                const QRect q = r[i].toRect();
                drawRects(&q, 1);
            }
        }
        void drawPoints(const QPoint* p, int n) override
        {
            for (int i = 0; i < n; ++i) {
                ajoute(Tenregistrement::point, QPolygon({p[i]}));
            }
        }
        void drawPoints(const QPointF* p, int n) override
        {
            for (int i = 0; i < n; ++i) {
                const QPoint q = p[i].toPoint();
                drawPoints(&q, 1);
            }
        }
        void drawTextItem(const QPointF& p, const QTextItem& t) override
        {
            // Text bypasses ajoute because it also fills in the string and the font size.
            d_->figures.push_back({Tenregistrement::texte, QPolygon({p.toPoint()}), couleur_, t.text(),
                                   plume_.widthF(), plume_.style(), t.font().pixelSize()});
        }
        // Paths, like pixmaps, leave no entry: a test that counts shapes does not see what was
        // painted that way.
        void drawPath(const QPainterPath&) override {}

    private:
        void ajoute(Tenregistrement::Tgenre genre, const QPolygon& points)
        {
            // The braces follow the member order of Tenregistrement, so a member inserted among
            // them would shift the values. The font size keeps its 0.
            d_->figures.push_back({genre, points, couleur_, QString(), plume_.widthF(), plume_.style()});
        }

        EnregistreurPeinture* d_;
        QRgb couleur_ = qRgb(0, 0, 0);
        QPen plume_;
    };

    Moteur moteur_;
    int largeur_;
    int hauteur_;
};
