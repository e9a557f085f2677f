#pragma once
// A graph over a small document, painted into an image at 96 dots per inch or into a recorder
// of what reaches the painter.
#include "graph/graphetav.h"
#include "graph/reglagesgraphe.h"
#include "graph/sortiegraphe.h"
#include "peinture_essai.h"

#include "model/compile.h"
#include "reglages/options_reglages.h"
#include "util/nan.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <limits>
#include <utility>

class GrapheEssai : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitialisationCompile();
        RazDocument();
        remet();
        // The first quantity is the sort quantity of the document.
        x = ajoute("x", "m");
        y = ajoute("y", "m");
        u = ajoute("u", "m");
        g.OptionGraphe = {};
    }
    void TearDown() override
    {
        RazDocument();
        remet();
        remetModeles();
    }
    // The tests stand models of their own in the document's model slots or empty them; the
    // program keeps every slot filled for its whole run, and the tests after these (in the same
    // process) compile their models into the slots.
    static void remetModeles()
    {
        for (TtabModeles* table : {&tabModeles, &tabModelesDefinis, &tabModelesGlb, &tabModelesGlbDefinis})
            for (int k = 1; k <= NbreMaxModeles; ++k)
                if (!(*table)[k]) {
                    (*table)[k] = std::make_unique<Tmodele>();
                    if (table == &tabModelesGlb || table == &tabModelesGlbDefinis)
                        (*table)[k]->GenreParam = ParamGlb;
                }
    }
    static void remet()
    {
        ReglagesParDefaut();
        optionGrapheDefaut = {};
        impressionEnCours = false;
        impressionMono = false;
        imageEnCours = false;
        facteurDecalage = 1;
        erreurEchelleLog = false;
        verifOrthonorme = false;
        ReglagesGrapheParDefaut();
    }

    static Tgrandeur* ajoute(const QString& nom, const QString& unite, TgenreCalcul genreC = g_experimentale)
    {
        auto q = std::make_unique<Tgrandeur>();
        q->init(nom, unite, QString(), Variable);
        q->fonct->genreC = genreC;
        const TcodeGrandeur index = AjouteGrandeur(q);
        EXPECT_NE(index, grandeurInconnue);
        return tabGrandeurs[index];
    }
    // Document page 1 of nmes rows, current, its columns of x and y holding vx and vy.
    static Tpage* page(const TVecteur& vx, const TVecteur& vy, Tgrandeur* gx, Tgrandeur* gy)
    {
        tabPages[1] = std::make_unique<Tpage>();
        Tpage* p = tabPages[1].get();
        p->Numero = 1;
        p->EcritNmes(static_cast<int>(vx.size()));
        for (std::size_t i = 0; i < vx.size(); ++i) {
            p->ValeurVar[static_cast<std::size_t>(gx->indexG)][i] = vx[i];
            p->ValeurVar[static_cast<std::size_t>(gy->indexG)][i] = vy[i];
        }
        NbrePages = 1;
        pageCourante = 1;
        p->AffecteVariableP(false);
        return p;
    }

    // A curve of the values given, on world m, in red, drawn as a line, points or both.
    TCourbe* courbe(TVecteur vx, TVecteur vy, TsetTrace trace = {trLigne}, TindiceMonde m = mondeY,
                    Tgrandeur* gx = nullptr, Tgrandeur* gy = nullptr, int pageCourbe = 1)
    {
        const int n = static_cast<int>(vx.size());
        TCourbe* c = g.AjouteCourbe(VecteurPropre(std::move(vx)), VecteurPropre(std::move(vy)), m, n,
                                    gx != nullptr ? gx : x, gy != nullptr ? gy : y, pageCourbe);
        c->trace = trace;
        c->Couleur = clRed;
        return c;
    }
    // Fixes the range of world m; every range is then kept by the scaling.
    void fixe(TindiceMonde m, double mini, double maxi)
    {
        Tmonde& w = g.monde[static_cast<std::size_t>(m)];
        w.SetMinMaxDefaut(mini, maxi);
        w.defini = true;
        g.useDefaut = true;
        g.useDefautX = true;
    }

    void peint(QPaintDevice& sortie, const QRect& fenetre)
    {
        QPainter peintre(&sortie);
        g.canvas = &peintre;
        g.LimiteFenetre = fenetre;
        g.Draw();
        g.canvas = nullptr;
    }
    // The pixel of a physical point of curve c's world.
    QPoint pixel(double vx, double vy, TindiceMonde m = mondeY) const
    {
        int xi = 0;
        int yi = 0;
        g.WindowRT(vx, vy, m, xi, yi);
        return {xi, yi};
    }

    static constexpr QRgb rouge = 0xFFFF0000;

    Tgrandeur* x = nullptr;
    Tgrandeur* y = nullptr;
    Tgrandeur* u = nullptr;
    TgrapheTav g;
};
