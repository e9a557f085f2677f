// The graph on the page of the print job in progress.
#include "graph/bordsrect.h"
#include "graph/graphetav.h"
#include "graph/sortiegraphe.h"
#include "platform/impression.h"
#include "reglages/options_reglages.h"
#include "util/erreurs.h"
#include "util/tavutil_messages.h"

#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace {

void VerifieImprimante()
{
    if (Imprimante().printerState() == QPrinter::Error)
        throw EInOutError(QStringLiteral("the printer reported an error"));
}

} // namespace

bool TgrapheTav::VersImprimante(double HauteurGr, int& bas)
{
    QPainter* const canvasEcran = canvas;
    QPainter* imprimante = nullptr;
    bool imprime = false;
    bool sauve = false;
    try {
        imprimante = PeintreImpression();
        if (imprimante == nullptr)
            throw EInOutError(QStringLiteral("no print job is open"));
        setEchelle(imprimante);
        const int largeur = largeurPageImpression;
        const int hauteur = hauteurPageImpression;
        facteurDecalage = std::max(Marge / 20, 1);
        const int m = margeImpression;
        if (Imprimante().pageLayout().orientation() == QPageLayout::Landscape) {
            // One graph a page: a page already begun gives way to a new one.
            if (bas > 3 * m) {
                NouvellePageImpression();
                VerifieImprimante();
                bas = m / 2;
            }
            LimiteFenetre = RectBords(m, bas + m / 2, largeur - m, hauteur - m);
            bas = hauteur;
        } else {
            const int h = static_cast<int>(std::nearbyint(hauteur * HauteurGr));
            int haut = bas + m / 2;
            if (haut + h > hauteur) {
                NouvellePageImpression();
                VerifieImprimante();
                haut = m;
            }
            LimiteFenetre = RectBords(m, haut, largeur - m, haut + h);
            bas = Bas(LimiteFenetre) + m / 2;
        }
        // The lines printed after the graph keep the pen, brush and font of the job.
        imprimante->save();
        sauve = true;
        imprimante->setClipRect(LimiteFenetre);
        impressionEnCours = true;
        // A printer set to grey levels gets the black and white drawing, made for paper.
        impressionMono = impressionMonochrome || Imprimante().colorMode() == QPrinter::GrayScale;
        canvas = imprimante;
        Draw();
        VerifieImprimante();
        imprime = true;
    } catch (const std::exception& erreur) {
        const auto* tav = dynamic_cast<const EErreur*>(&erreur);
        AfficheErreur(QStringLiteral("The graph could not be printed: ") +
                          (tav != nullptr ? tav->message() : QString::fromLocal8Bit(erreur.what())),
                      0);
    }
    if (sauve)
        imprimante->restore();
    impressionEnCours = false;
    impressionMono = false;
    facteurDecalage = 1;
    resetEchelle();
    canvas = canvasEcran;
    return imprime;
}
