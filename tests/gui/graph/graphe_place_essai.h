#pragma once
// A graph laid out without painting: the plot rectangle runs over columns 4..796 and rows
// 20..620 (792 × 600 pixels), and worlds 0 and 1 give one pixel per unit, so that the point
// (px − 4, 620 − py) stands at pixel (px, py). Pixels are never clipped.
#include "graphe_essai.h"

#include "graph/bordsrect.h"

class GraphePlace : public GrapheEssai {
protected:
    void SetUp() override
    {
        GrapheEssai::SetUp();
        g.LimiteFenetre = RectBords(0, 0, 800, 656);
        g.LargCarac = 8;
        g.HautCarac = 16;
        g.Marge = 4;
        g.MargeBorne = 4;
        g.dimBorne = 8;
        g.penWidth = 1;
        pageCourante = 1; // curves are on page 1 unless told otherwise
        place(mondeY);
    }
    // World m over the same rows as world 1, 0..600, or over mini..maxi.
    void place(TindiceMonde m, double mini = 0, double maxi = 600)
    {
        // The plot keeps its left edge whatever world is placed.
        const bool defini1 = g.monde[mondeY].defini;
        g.monde[mondeY].defini = false;
        g.SetMonde(m, 0, mini, 792, maxi);
        if (m != mondeY) {
            g.monde[mondeY].defini = defini1;
        }
        for (Tmonde& w : g.monde) {
            w.miniInt = -100000;
            w.maxiInt = 100000;
        }
    }
    // The physical values of a pixel of world 1.
    static double X(int px) { return px - 4; }
    static double Y(int py) { return 620 - py; }
    // A curve through the pixels given, on page p.
    TCourbe* courbePixels(std::initializer_list<QPoint> points, int p = 1, TindiceMonde m = mondeY,
                          Tgrandeur* gy = nullptr)
    {
        TVecteur vx;
        TVecteur vy;
        for (const QPoint& q : points) {
            vx.push_back(X(q.x()));
            vy.push_back(Y(q.y()));
        }
        // Adding a curve asks for a new scaling: the layout here is kept.
        const bool definiX = g.monde[mondeX].defini;
        const bool defini = g.monde[static_cast<std::size_t>(m)].defini;
        TCourbe* c = courbe(vx, vy, {trLigne}, m, x, gy != nullptr ? gy : y, p);
        g.monde[mondeX].defini = definiX;
        g.monde[static_cast<std::size_t>(m)].defini = defini;
        return c;
    }
    // Page 1 of the document with n rows.
    Tpage* pageDe(int n)
    {
        const TVecteur zeros(static_cast<std::size_t>(n), 0);
        return page(zeros, zeros, x, y);
    }
    // A white cached picture of the graph's size, where moving figures go when no paint runs.
    void imageCache() { *g.bitmapTav = ImageEssai(800, 656); }
};
