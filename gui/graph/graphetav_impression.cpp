// The graph on the page of the print job in progress.
#include "graph/graphetav.h"

#include "graph/sortiegraphe.h"
#include "platform/impression.h"
#include "reglages/options_reglages.h"

#include <QPainter>
#include <QPrinter>

#include <cmath>

void TgrapheTav::VersImprimante(double HauteurGr, int& bas)
{
    QPainter* imprimante = PeintreImpression();
    if (imprimante == nullptr)
        return;
    QPainter* const canvasEcran = canvas;
    // The flags and the screen's state come back whatever happens on the printer.
    struct Retour {
        TgrapheTav& G;
        QPainter* canvasEcran;
        QPainter* imprimante;
        ~Retour()
        {
            imprimante->setClipping(false);
            impressionEnCours = false;
            impressionMono = false;
            facteurDecalage = 1;
            G.resetEchelle();
            G.canvas = canvasEcran;
        }
    } retour{*this, canvasEcran, imprimante};

    setEchelle(imprimante);
    const QRect page(0, 0, largeurPageImpression, hauteurPageImpression);
    LimiteFenetre = page;
    facteurDecalage = std::max(Marge / 20, 1);
    const int m = margeImpression;
    if (Imprimante().pageLayout().orientation() == QPageLayout::Landscape) {
        if (bas > 3 * m) {
            NouvellePageImpression();
            bas = m / 2;
        }
        LimiteFenetre.setTop(LimiteFenetre.top() + bas + m / 2);
        bas = LimiteFenetre.bottom();
        LimiteFenetre.adjust(m, 0, -m, -m);
    } else {
        LimiteFenetre.adjust(m, 0, -m, 0);
        const int h = static_cast<int>(std::nearbyint(page.height() * HauteurGr));
        LimiteFenetre.setTop(bas + m / 2);
        LimiteFenetre.setBottom(LimiteFenetre.top() + h);
        if (LimiteFenetre.bottom() > page.height()) {
            NouvellePageImpression();
            LimiteFenetre.setTop(m);
            LimiteFenetre.setBottom(m + h);
        }
        bas = LimiteFenetre.bottom() + m / 2;
    }
    imprimante->setClipRect(LimiteFenetre);
    impressionEnCours = true;
    impressionMono = impressionMonochrome || Imprimante().colorMode() == QPrinter::GrayScale;
    canvas = imprimante;
    Draw();
}
