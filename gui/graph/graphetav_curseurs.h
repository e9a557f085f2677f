#pragma once
// Shared by the drawing of cursors and fit-bound handles and by the hit tests of a graph.
#include "graph/graphetav.h"

#include <QSize>
#include <memory>

class Tpage;

// Where the moving figures of a graph go (crosshairs, cursors, handles): on the graph's canvas
// while it paints; otherwise over its cached picture bitmapTav, which the paint box is then
// asked to show again. For as long as the object lives the graph's canvas is that surface; the
// inverting pen mode works on both, so that a figure drawn twice leaves the picture as it was,
// and the next full paint of the picture removes whatever is left.
class TsurfaceFugitive {
public:
    explicit TsurfaceFugitive(TgrapheTav& graphe);
    ~TsurfaceFugitive();
    TsurfaceFugitive(const TsurfaceFugitive&) = delete;
    TsurfaceFugitive& operator=(const TsurfaceFugitive&) = delete;

    // There is somewhere to draw.
    bool active() const { return active_; }

private:
    TgrapheTav& g;
    QPainter* ancien_;
    std::unique_ptr<QPainter> peintre_;
    bool active_ = false;
};

// Size of what the paint box shows: the control, else the cached picture, else the drawing
// rectangle.
QSize TaillePaintBox(const TgrapheTav& g);

// Pixel of row i of curve c on its world; false when the row lies outside the curve's values or
// holds a missing value.
bool PixelLigne(const TgrapheTav& g, const TCourbe& c, int i, int& px, int& py);

// Row of c among premier..dernier whose pixel is strictly nearer to (x, y) than seuil (by column
// only with Xseul), the first of equal ones; seuil becomes its distance and (px, py) its pixel.
// -1 when none.
int LigneProche(const TgrapheTav& g, const TCourbe& c, int premier, int dernier, int x, int y, bool Xseul,
                int& seuil, int& px, int& py);

// Page numero of the document; none outside 1..NbreMaxPages.
Tpage* PageDe(int numero);

// Values of quantity g on the current page, and the page's row count (at most the column's
// length); none when there is no such page or quantity.
const TVecteur* ValeursPageCourante(const Tgrandeur* g, int& nombre);
