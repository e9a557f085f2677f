#pragma once
// Edges of the rectangles of a graph (the drawing rectangle, the plot rectangle, a zoom
// rectangle). The drawing code reckons with right and bottom edges just past the last column
// and row of pixels, so that the width is right − left and the height bottom − top: a widget's
// rect() of 800 × 600 has the edges 0, 0, 800, 600.
#include <QRect>

inline int Gauche(const QRect& r)
{
    return r.x();
}
inline int Haut(const QRect& r)
{
    return r.y();
}
inline int Droite(const QRect& r)
{
    return r.x() + r.width();
}
inline int Bas(const QRect& r)
{
    return r.y() + r.height();
}
// The rectangle of those four edges.
inline QRect RectBords(int gauche, int haut, int droite, int bas)
{
    return QRect(gauche, haut, droite - gauche, bas - haut);
}
