#pragma once
// What the tests of the predefined models share: a graph with fixed linear worlds (pixel =
// a·value + b on each axis, rounded halves to even) that records the squares it is asked to
// invert, the settings the models read, and a document with a model on that graph.
#include "../model/compile_outils_test.h"
#include "fit/modelegr.h"
#include "reglages/options_reglages.h"
#include "util/maths_vecteur.h"

#include <cmath>
#include <vector>

class TgrapheModeleGrFixe : public TgrapheModeleGr {
public:
    struct Carre {
        int x, y;
        TColor couleur;
        bool operator==(const Carre&) const = default;
    };

    std::vector<TordonneeModeleGr> ordonnees{{"t", "u", 1}};
    double ax = 100, bx = 0;  // abscissa: 100 pixels per unit from column 0
    double ay = -100, by = 0; // ordinates (every world alike): 100 pixels per unit upwards
    int gauche = 0, droite = 1000;
    std::vector<Carre> carres;

    int NbreOrdonnee() const override { return static_cast<int>(ordonnees.size()); }
    TordonneeModeleGr Ordonnee(int i) const override { return ordonnees.at(static_cast<std::size_t>(i - 1)); }
    void MondeRT(int xi, int yi, int, double& xr, double& yr) const override
    {
        xr = (xi - bx) / ax;
        yr = (yi - by) / ay;
    }
    void WindowRT(double xr, double yr, int, int& xi, int& yi) const override
    {
        xi = Pixel(ax * xr + bx);
        yi = Pixel(ay * yr + by);
    }
    int LimiteGauche() const override { return gauche; }
    int LimiteDroite() const override { return droite; }
    void InverseCarre(int x, int y, TColor couleur) override { carres.push_back({x, y, couleur}); }

private:
    static int Pixel(double p)
    {
        return std::isfinite(p) && std::abs(p) < 1e9 ? static_cast<int>(std::nearbyint(p)) : -100;
    }
};

// The settings the predefined models read, the defaults in radians unless a case says.
struct ReglagesModeleGr {
    bool cosinus = true;
    bool degre = false;
    bool qualite = true;
    bool decibel = false;
    void applique() const
    {
        avecCosinus = cosinus;
        angleEnDegre = degre;
        avecQualite = qualite;
        avecDecibel = decibel;
    }
};

// A document with the quantities t and u, a graph of u against t, a model on it and the
// settings at their defaults in radians.
class DocumentModeleGr : public DocumentVide {
protected:
    void SetUp() override
    {
        DocumentVide::SetUp();
        remet();
        Ajoute("t");
        Ajoute("u");
    }
    void TearDown() override
    {
        remet();
        DocumentVide::TearDown();
    }
    static void remet()
    {
        ReglagesParDefaut();
        angleEnDegre = false;
        FixePassageEnRadianModeleGr({});
    }

    TgrapheModeleGrFixe graphe;
    TmodeleGr m;
};
