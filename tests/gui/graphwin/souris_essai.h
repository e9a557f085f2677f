#pragma once
// The graph window of modele_essai.h driven by the mouse on its main graph, as the user drives
// it, with what it shows in its status bar.
#include "modele_essai.h"

#include "graph/graphetav_curseurs.h"
#include "platform/controles.h"

#include <QLabel>
#include <QStatusBar>

class SourisEssai : public FenetreModele {
protected:
    TgrapheTav& G1() const { return *fenetre->Graphes[1]; }
    QWidget* Boite() const { return fenetre->PaintBox(1); }
    // Pixel of row i of curve k of graph 1.
    QPoint Pixel(int i, int k = 0) const
    {
        QPoint p;
        EXPECT_TRUE(PixelLigne(G1(), *G1().courbes[k], i, p.rx(), p.ry()));
        return p;
    }
    void Appui(QPoint p) { fenetre->PaintBoxMouseDown(Boite(), Qt::LeftButton, {}, false, p.x(), p.y()); }
    void Glisse(QPoint p) { fenetre->PaintBoxMouseMove(Boite(), Qt::LeftButton, {}, p.x(), p.y()); }
    void Survole(QPoint p) { fenetre->PaintBoxMouseMove(Boite(), Qt::NoButton, {}, p.x(), p.y()); }
    void Relache(QPoint p) { fenetre->PaintBoxMouseUp(Boite(), Qt::LeftButton, {}, p.x(), p.y()); }
    // The text of panel k of the status bar.
    QString Panneau(int k) const
    {
        return plateforme::Panneau(Enfant<QStatusBar>(QStringLiteral("HeaderXY")), k)->text().trimmed();
    }
};
