/*
 * Gives drawing code a usable screen resolution, and keeps windows owned, within reach and wide
 * enough for their captions. No state is kept: each call reads the geometry afresh. An owner
 * passed as `fenetre` may be any widget inside a window, since its top-level window is looked up
 * first. GardeLargeurTitre runs ElargitPourTitre, then puts the box back over its former frame.
 */
#include "platform/ecran.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace plateforme {

int PixelsParPouceEcran()
{
    const QScreen* ecran = QGuiApplication::primaryScreen();
    if (ecran == nullptr) {
        return 96;
    }
    const double ppp = ecran->logicalDotsPerInch();
    // NaN fails the first test and infinity the second, so lround only gets a finite value: 95.6
    // gives 96.
    return ppp >= 1 && std::isfinite(ppp) ? static_cast<int>(std::lround(ppp)) : 96;
}

void RattacheDialogue(QWidget& dialogue, QWidget* fenetre)
{
    QWidget* porteur = fenetre != nullptr ? fenetre->window() : nullptr;
    // Reparenting hides a widget, so a dialog already owned is left alone; passing its flags keeps
    // it a window rather than a child inside its owner.
    if (porteur != nullptr && porteur != &dialogue && dialogue.parentWidget() != porteur)
        dialogue.setParent(porteur, dialogue.windowFlags());
}

void FixePlaceDocument(QWidget& fenetre, int gauche, int haut, int largeur, int hauteur)
{
    constexpr int limite = QWIDGETSIZE_MAX;
    fenetre.setGeometry(std::clamp(gauche, -limite, limite), std::clamp(haut, -limite, limite),
                        std::clamp(largeur, 1, limite), std::clamp(hauteur, 1, limite));
}

void PlaceSurFenetre(QWidget& dialogue, const QWidget* fenetre)
{
    const QWidget* porteur = fenetre != nullptr ? fenetre->window() : nullptr;
    const QScreen* ecran = porteur != nullptr ? porteur->screen() : dialogue.screen();
    if (ecran == nullptr)
        return;
    const QRect zone = ecran->availableGeometry();
    // A window not shown yet has no decorations to measure: it gets those of its owner.
    const QWidget* modele = dialogue.isVisible() || porteur == nullptr ? &dialogue : porteur;
    const QRect dedans = modele->geometry();
    const QRect dehors = modele->frameGeometry();
    const QMargins bords(dedans.left() - dehors.left(), dedans.top() - dehors.top(),
                         dehors.right() - dedans.right(), dehors.bottom() - dedans.bottom());
    QRect cadre = QRect(QPoint(0, 0), dialogue.size()).marginsAdded(bords);
    cadre.moveCenter(porteur != nullptr ? porteur->frameGeometry().center() : zone.center());
    // Taller or wider than the screen, the title bar and the left edge stay in sight.
    cadre.moveLeft(std::max(std::min(cadre.left(), zone.right() + 1 - cadre.width()), zone.left()));
    // The max comes last so that the top wins: in a zone from 0 to 999, a frame 1100 high gets
    // -100 from the min, then 0.
    cadre.moveTop(std::max(std::min(cadre.top(), zone.bottom() + 1 - cadre.height()), zone.top()));
    // setGeometry takes the area inside the frame, hence the borders added back.
    dialogue.setGeometry(QRect(cadre.topLeft() + QPoint(bords.left(), bords.top()), dialogue.size()));
}

void ElargitPourTitre(QWidget& fenetre)
{
    // The caption is set in a bold face; the icon and the three buttons of the bar take about
    // eight lines' height.
    QFont gras = fenetre.font();
    gras.setBold(true);
    const QFontMetrics mesure(gras);
    const int voulu = mesure.horizontalAdvance(fenetre.windowTitle()) + 8 * mesure.height();
    // The maximum goes up first: in a box of fixed width it would hold resize back.
    if (fenetre.maximumWidth() < voulu)
        fenetre.setMaximumWidth(voulu);
    if (fenetre.minimumWidth() < voulu)
        fenetre.setMinimumWidth(voulu);
    if (fenetre.width() < voulu)
        fenetre.resize(voulu, fenetre.height());
}

void GardeLargeurTitre(QWidget& boite, const QRect& avant, bool gardeCoin)
{
    ElargitPourTitre(boite);
    QRect cadre = boite.frameGeometry();
    if (cadre.size() == avant.size())
        return;
    if (gardeCoin)
        cadre.moveTopLeft(avant.topLeft());
    else
        cadre.moveCenter(avant.center());
    // Unlike setGeometry, move takes the frame's own corner.
    boite.move(cadre.topLeft());
}

} // namespace plateforme
