#pragma once
// Markers on a laid-out graph whose marker curve is a curve of page 1, with the quantities on
// the axes and the derivative quantity made by the document.
#include "graphe_place_essai.h"

#include "../../core/model/titrage_essai.h"

#include "graph/equivalence.h"
#include "model/compile_document.h"

#include <QFont>
#include <QPainter>
#include <memory>

class EquivalenceEssai : public GraphePlace {
protected:
    void SetUp() override
    {
        GraphePlace::SetUp();
        v = ajoute(QStringLiteral("V"), QStringLiteral("mL"));
        ph = ajoute(QStringLiteral("pH"), QString());
        ligneRappelCourante = lrEquivalence;
    }
    void TearDown() override
    {
        for (TlisteEquivalence& l : g.Equivalences) {
            l.Clear();
        }
        g.EquivalenceCourante = nullptr;
        ligneRappelCourante = lrEquivalence;
        ajouteLigneExpressions = AjouteLigneFValeurs;
        uniteSIActive = false;
        GraphePlace::TearDown();
    }

    // Page 1 and the marker curve of these values of gx and gy, with world 0 over x0..x1 and
    // world 1 over y0..y1 on the plot of the fixture; the derivative quantity exists.
    TCourbe* marque(const TVecteur& vx, const TVecteur& vy, Tgrandeur* gx, Tgrandeur* gy, double x0,
                    double x1, double y0, double y1)
    {
        page(vx, vy, gx, gy);
        TCourbe* c = courbe(vx, vy, {trLigne}, mondeY, gx, gy, 1);
        c->CourbeExp = true;
        // World 1 is undefined again: the plot keeps the fixture's left edge.
        g.SetMonde(mondeY, x0, y0, x1, y1);
        for (Tmonde& w : g.monde) {
            w.miniInt = -100000;
            w.maxiInt = 100000;
        }
        g.setCourbeDerivee();
        return c;
    }
    // The titration of the fixture's header, every pas mL up to 20 mL, on the pH quantity or on
    // a quantity of another name.
    TCourbe* titrage(double pas = 0.5, Tgrandeur* gy = nullptr)
    {
        CourbeTitrage(pas, 20, vt, pht);
        return marque(vt, pht, v, gy != nullptr ? gy : ph, 0, 20, 0, 14);
    }
    // The derivative of the marker curve's ordinate on page 1.
    const TVecteur& derivee(Tgrandeur* gy) const
    {
        const TcodeGrandeur d = IndexDerivee(gy, g.monde[mondeX].Axe, false, false);
        EXPECT_NE(d, grandeurInconnue);
        return tabPages[1]->ValeurVar[d];
    }
    TlisteEquivalence& marques() { return g.Equivalences[1]; }
    // A marker of the given kind added to page 1.
    Tequivalence* ajouteMarque(TligneRappel genre, double ve, double phe, double pente = 1)
    {
        auto e = std::make_unique<Tequivalence>(ve, phe, ve, phe, ve, phe, pente, &g);
        e->ligneRappel = genre;
        Tequivalence* r = e.get();
        marques().Add(std::move(e));
        return r;
    }

    // Runs f with the graph drawing into the device in the fixture's font.
    template <typename F> void surCanevas(QPaintDevice& sortie, F f)
    {
        QPainter peintre(&sortie);
        QFont fonte(QStringLiteral("DejaVu Sans"));
        fonte.setPixelSize(16);
        peintre.setFont(fonte);
        g.canvas = &peintre;
        f();
        g.canvas = nullptr;
    }
    // What drawing marker e hands to the painter.
    std::unique_ptr<EnregistreurPeinture> trace(Tequivalence& e)
    {
        auto r = std::make_unique<EnregistreurPeinture>(800, 656);
        surCanevas(*r, [&e] { e.Draw(); });
        return r;
    }
    static std::vector<QLine> segments(const EnregistreurPeinture& e) { return e.lignes(); }

    Tgrandeur* v = nullptr;
    Tgrandeur* ph = nullptr;
    TVecteur vt;
    TVecteur pht;
};
