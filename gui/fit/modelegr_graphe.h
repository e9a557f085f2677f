#pragma once
// The graph of a graph window as its predefined models see it. The squares of the handle
// points are inverted over the graph's picture: on the canvas while the graph paints, and
// otherwise straight into its cached picture, whose control is then asked to repaint.
#include "fit/modelegr.h"

class TgrapheTav;

class TgrapheModeleGrTav final : public TgrapheModeleGr {
public:
    // The graph outlives this view of it.
    explicit TgrapheModeleGrTav(TgrapheTav& graphe) : graphe_(graphe) {}

    int NbreOrdonnee() const override;
    TordonneeModeleGr Ordonnee(int i) const override;
    void MondeRT(int xi, int yi, int monde, double& xr, double& yr) const override;
    void WindowRT(double xr, double yr, int monde, int& xi, int& yi) const override;
    int LimiteGauche() const override;
    int LimiteDroite() const override;
    void InverseCarre(int x, int y, TColor couleur) override;

private:
    TgrapheTav& graphe_;
};
