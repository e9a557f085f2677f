#pragma once
// Annotations on a laid-out graph (one pixel per unit, the point (px − 4, 620 − py) at pixel
// (px, py)), drawn into a recorder of what reaches the painter or into an image.
#include "graphe_place_essai.h"

#include "graph/dessin.h"
#include "model/compile_document.h"
#include "platform/couleurs.h"

#include <QFont>
#include <QPainter>
#include <memory>

class DessinEssai : public GraphePlace {
protected:
    void SetUp() override
    {
        GraphePlace::SetUp();
        g.monde[mondeX].Axe = x;
        g.monde[mondeY].Axe = y;
        tabPages[1] = std::make_unique<Tpage>();
        NbrePages = 1;
        pageCourante = 1;
    }
    void TearDown() override
    {
        g.Dessins.Clear();
        GraphePlace::TearDown();
    }

    // A line from pixel a to pixel b, in the graph's list.
    Tdessin* ligne(QPoint a, QPoint b)
    {
        Tdessin* d = ajoute();
        d->isTexte = false;
        place(*d, a, b);
        return d;
    }
    // A text anchored at pixel ancre and written at pixel position.
    Tdessin* texte(QPoint ancre, QPoint position, const QStringList& lignes)
    {
        Tdessin* d = ajoute();
        d->Texte = lignes;
        place(*d, ancre, position);
        return d;
    }
    Tdessin* ajoute() { return g.Dessins.Get(g.Dessins.Add(std::make_unique<Tdessin>(&g))); }
    static void place(Tdessin& d, QPoint a, QPoint b)
    {
        d.x1 = X(a.x());
        d.y1 = Y(a.y());
        d.x2 = X(b.x());
        d.y2 = Y(b.y());
    }

    // Draws d on the device with the graph font of a screen paint.
    void dessine(Tdessin& d, QPaintDevice& sortie)
    {
        QPainter peintre(&sortie);
        QFont fonte(QStringLiteral("DejaVu Sans"));
        fonte.setPixelSize(16);
        peintre.setFont(fonte);
        g.canvas = &peintre;
        d.Draw();
        g.canvas = nullptr;
    }
    // What drawing d hands to the painter.
    std::unique_ptr<EnregistreurPeinture> trace(Tdessin& d)
    {
        auto e = std::make_unique<EnregistreurPeinture>(800, 656);
        dessine(d, *e);
        return e;
    }
    static std::vector<QLine> segments(const EnregistreurPeinture& e) { return e.lignes(); }
    // The filled triangles (arrow heads).
    static std::vector<QPolygon> triangles(const EnregistreurPeinture& e)
    {
        std::vector<QPolygon> t;
        for (const Tenregistrement& f : e.figures) {
            if (f.genre == Tenregistrement::rectangle && f.points.size() == 3) {
                t.push_back(f.points);
            }
        }
        return t;
    }
    // A constant of the document with that current value.
    static Tgrandeur* constante(const QString& nom, double valeur)
    {
        auto q = std::make_unique<Tgrandeur>();
        q->init(nom, QStringLiteral("m"), QString(), Constante);
        const TcodeGrandeur index = AjouteGrandeur(q);
        MajListesGrandeurs();
        tabGrandeurs[index]->valeurCourante = valeur;
        return tabGrandeurs[index];
    }
    static QRgb rgb(TColor c) { return plateforme::VersQColor(c).rgb(); }
};
