/*
 * Adapts a graph to the interface its predefined models work with. Queries are forwarded to the
 * graph with their indices clamped, while InverseCarre draws by inversion, so that the same call
 * made twice on one surface erases its own mark.
 */
#include "fit/modelegr_graphe.h"

#include "graph/bordsrect.h"
#include "graph/graphetav.h"
#include "platform/couleurs.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace {

// Each pixel of the square becomes NOT(colour XOR pixel): on a white background the square
// shows in its colour, and a second pass gives every pixel back.
void Inverse(QPainter& p, const QRect& carre, TColor couleur)
{
    p.save();
    // Smoothed edges would blend partially covered pixels, and a second pass could not restore
    // them.
    p.setRenderHint(QPainter::Antialiasing, false);
    // For one channel, colour 0x14 over pixel 0xF0 gives 0x1B, and applying 0x14 again gives back
    // 0xF0.
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    p.fillRect(carre, plateforme::VersQColor(couleur));
    p.restore();
}

} // namespace

int TgrapheModeleGrTav::NbreOrdonnee() const
{
    return graphe_.NbreOrdonnee;
}

TordonneeModeleGr TgrapheModeleGrTav::Ordonnee(int i) const
{
    // The clamp follows the capacity of the table, not NbreOrdonnee: index 0 yields record 1, and
    // an index above the current count still reads a record inside the table.
    const TCoordonnee& c = graphe_.coordonnee[std::clamp(i, 1, maxOrdonnee)];
    return {c.nomX, c.nomY, c.iMondeC};
}

void TgrapheModeleGrTav::MondeRT(int xi, int yi, int monde, double& xr, double& yr) const
{
    graphe_.MondeRT(xi, yi, std::clamp(monde, 0, maxMonde), xr, yr);
}

void TgrapheModeleGrTav::WindowRT(double xr, double yr, int monde, int& xi, int& yi) const
{
    graphe_.WindowRT(xr, yr, std::clamp(monde, 0, maxMonde), xi, yi);
}

int TgrapheModeleGrTav::LimiteGauche() const
{
    return Gauche(graphe_.LimiteCourbe);
}

int TgrapheModeleGrTav::LimiteDroite() const
{
    return Droite(graphe_.LimiteCourbe);
}

void TgrapheModeleGrTav::InverseCarre(int x, int y, TColor couleur)
{
    const QRect carre =
        RectBords(x - demiCotePointGr, y - demiCotePointGr, x + demiCotePointGr, y + demiCotePointGr);
    QPainter* canvas = graphe_.canvas;
    // An active painter means the graph is being painted, so the square joins that drawing and no
    // repaint is requested.
    if (canvas != nullptr && canvas->isActive()) {
        Inverse(*canvas, carre, couleur);
        return;
    }
    QImage* image = graphe_.bitmapTav.get();
    if (image == nullptr || image->isNull())
        return;
    {
        // The inner block ends this painter before the repaint is requested.
        QPainter p(image);
        Inverse(p, carre, couleur);
    }
    if (graphe_.paintBox != nullptr)
        graphe_.paintBox->update();
}
