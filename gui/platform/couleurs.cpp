#include "platform/couleurs.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace plateforme {

namespace {

struct Trole {
    QPalette::ColorGroup groupe;
    QPalette::ColorRole role;
};

// The palette role that stands for each desktop colour index (0..30).
Trole RoleSysteme(int index)
{
    using P = QPalette;
    switch (index) {
    case 0:  // scroll bar
    case 15: // button face
        return {P::Active, P::Button};
    case 1:  // desktop
    case 4:  // menu
    case 10: // active border
    case 11: // inactive border
    case 30: // menu bar
        return {P::Active, P::Window};
    case 2:  // active caption
    case 13: // highlight
    case 27: // gradient of the active caption
    case 29: // menu highlight
        return {P::Active, P::Highlight};
    case 3:  // inactive caption
    case 28: // gradient of the inactive caption
        return {P::Inactive, P::Mid};
    case 5: // window background
        return {P::Active, P::Base};
    case 6:  // window frame
    case 21: // 3D dark shadow
        return {P::Active, P::Shadow};
    case 7: // menu text
        return {P::Active, P::WindowText};
    case 8: // window text
        return {P::Active, P::Text};
    case 9:  // caption text
    case 14: // highlighted text
        return {P::Active, P::HighlightedText};
    case 12: // application work space
    case 16: // button shadow
        return {P::Active, P::Dark};
    case 17: // grey text
        return {P::Disabled, P::Text};
    case 18: // button text
        return {P::Active, P::ButtonText};
    case 19: // inactive caption text
        return {P::Inactive, P::HighlightedText};
    case 20: // button highlight
        return {P::Active, P::Light};
    case 22: // 3D light
        return {P::Active, P::Midlight};
    case 23: // tooltip text
        return {P::Active, P::ToolTipText};
    case 24: // tooltip background
        return {P::Active, P::ToolTipBase};
    case 26: // hot-tracked item
        return {P::Active, P::Link};
    default:
        return {P::Active, P::WindowText};
    }
}

} // namespace

TColor CouleurRGB(TColor c)
{
    const auto u = static_cast<std::uint32_t>(c);
    if ((u >> 24) != 0xFF) {
        return static_cast<TColor>(u & 0xFFFFFF);
    }
    const Trole r = RoleSysteme(static_cast<int>(u & 0xFF));
    const QPalette palette = qGuiApp != nullptr ? QGuiApplication::palette() : QPalette();
    const QColor q = palette.color(r.groupe, r.role);
    return RGBVersCouleur(q.red(), q.green(), q.blue());
}

QColor VersQColor(TColor c)
{
    const TColor rgb = CouleurRGB(c);
    return QColor(RougeCouleur(rgb), VertCouleur(rgb), BleuCouleur(rgb));
}

} // namespace plateforme
