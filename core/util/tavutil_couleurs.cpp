/*
 * Converts colours between the bytes of a TColor and hue, luminance and saturation, and builds
 * contrasting and false colours. CouleurContrastee uses both conversions, CouleurArcEnCiel only
 * the one back to bytes, and CouleurBleuRouge sets its bytes directly. The conversions work in
 * integers, so a round trip can shift a component: grey 128 has luminance 120 and comes back as
 * 127.
 */
#include "util/tavutil_couleurs.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int hlsMax = 240;
constexpr int rgbMax = 255;
// Hue reported for greys, which have none.
constexpr int teinteIndefinie = hlsMax * 2 / 3;

// One component from the two luminance bounds and a hue shifted for that component.
int ComposanteTeinte(int bas, int haut, int teinte)
{
    // The callers shift by a third of a turn at most, so a hue that began in 0..240 needs only one
    // correction.
    if (teinte < 0)
        teinte += hlsMax;
    if (teinte > hlsMax)
        teinte -= hlsMax;
    // Around the circle a component climbs from bas to haut over hues 0..40, stays there until
    // 120, falls back by 160 and then rests at bas. The added 20 rounds the division by 40.
    if (teinte < hlsMax / 6)
        return bas + ((haut - bas) * teinte + hlsMax / 12) / (hlsMax / 6);
    if (teinte < hlsMax / 2)
        return haut;
    if (teinte < hlsMax * 2 / 3)
        return bas + ((haut - bas) * (hlsMax * 2 / 3 - teinte) + hlsMax / 12) / (hlsMax / 6);
    return bas;
}

int VersOctet(int composante)
{
    // Half the divisor is added to round: 120 gives 30720 / 240 = 128.
    return std::clamp((composante * rgbMax + hlsMax / 2) / hlsMax, 0, rgbMax);
}

} // namespace

THLS CouleurVersHLS(TColor c)
{
    const int r = RougeCouleur(c);
    const int g = VertCouleur(c);
    const int b = BleuCouleur(c);
    const int cMax = std::max({r, g, b});
    const int cMin = std::min({r, g, b});
    THLS hls{};
    hls.luminance = ((cMax + cMin) * hlsMax + rgbMax) / (2 * rgbMax);
    // Returning here for greys also keeps a zero ecart out of the divisions below.
    if (cMax == cMin) {
        hls.saturation = 0;
        hls.teinte = teinteIndefinie;
        return hls;
    }
    const int ecart = cMax - cMin;
    // The spread is compared with the widest one possible at this luminance. Neither divisor can
    // be 0, since the extremes differ.
    if (hls.luminance <= hlsMax / 2)
        hls.saturation = (ecart * hlsMax + (cMax + cMin) / 2) / (cMax + cMin);
    else
        hls.saturation = (ecart * hlsMax + (2 * rgbMax - cMax - cMin) / 2) / (2 * rgbMax - cMax - cMin);
    // Each delta is how far a component lies below cMax, on 0..40: (255, 128, 0) gives deltaG 20
    // and deltaB 40, hence hue 20.
    const int deltaR = ((cMax - r) * (hlsMax / 6) + ecart / 2) / ecart;
    const int deltaG = ((cMax - g) * (hlsMax / 6) + ecart / 2) / ecart;
    const int deltaB = ((cMax - b) * (hlsMax / 6) + ecart / 2) / ecart;
    int h;
    if (r == cMax)
        h = deltaB - deltaG;
    else if (g == cMax)
        h = hlsMax / 3 + deltaR - deltaB;
    else
        h = 2 * hlsMax / 3 + deltaG - deltaR;
    // Fuchsia gives 0 - 40 = -40, which becomes 200.
    if (h < 0)
        h += hlsMax;
    if (h > hlsMax)
        h -= hlsMax;
    hls.teinte = h;
    return hls;
}

TColor HLSVersCouleur(int teinte, int luminance, int saturation)
{
    // The hue is not clamped: ComposanteTeinte brings it back by one turn only.
    luminance = std::clamp(luminance, 0, hlsMax);
    saturation = std::clamp(saturation, 0, hlsMax);
    if (saturation == 0) {
        const int gris = luminance * rgbMax / hlsMax;
        return RGBVersCouleur(gris, gris, gris);
    }
    const int haut = luminance <= hlsMax / 2
                         ? (luminance * (hlsMax + saturation) + hlsMax / 2) / hlsMax
                         : luminance + saturation - (luminance * saturation + hlsMax / 2) / hlsMax;
    // bas mirrors haut about the luminance: luminance 120 at full saturation gives 240 and 0.
    const int bas = 2 * luminance - haut;
    return RGBVersCouleur(VersOctet(ComposanteTeinte(bas, haut, teinte + hlsMax / 3)),
                          VersOctet(ComposanteTeinte(bas, haut, teinte)),
                          VersOctet(ComposanteTeinte(bas, haut, teinte - hlsMax / 3)));
}

QString CouleurLatex(TColor c)
{
    // Only an exact value matches: a red of 254 instead of 255 gives "black".
    switch (c) {
    case clMaroon:
        return QStringLiteral("brown");
    case clRed:
    case clPurple:
        return QStringLiteral("red");
    case clGreen:
    case clMoneyGreen:
        return QStringLiteral("green");
    case clOlive:
        return QStringLiteral("olive");
    case clLime:
        return QStringLiteral("lime");
    case clYellow:
        return QStringLiteral("yellow");
    case clNavy:
    case clSkyBlue:
    case clBlue:
    case clAqua:
        return QStringLiteral("blue");
    case clTeal:
        return QStringLiteral("teal");
    case clGray:
        return QStringLiteral("gray");
    case clMedGray:
        return QStringLiteral("darkgray");
    case clSilver:
    case clCream:
        return QStringLiteral("lightgray");
    case clFuchsia:
        return QStringLiteral("purple");
    case clWhite:
        return QStringLiteral("white");
    default:
        return QStringLiteral("black");
    }
}

TColor CouleurContrastee(TColor c, bool quantifie)
{
    THLS hls = CouleurVersHLS(c);
    hls.teinte = hls.teinte > hlsMax / 2 ? hls.teinte - hlsMax / 2 : hls.teinte + hlsMax / 2;
    // At luminance 240 or 0 the two bounds meet, so the result is white or black. Pure red, at
    // exactly 120, counts as light and gets black.
    hls.luminance = hls.luminance < hlsMax / 2 ? hlsMax : 0;
    hls.saturation = hlsMax;
    const TColor resultat = HLSVersCouleur(hls.teinte, hls.luminance, hls.saturation);
    if (!quantifie)
        return resultat;
    // From 64 on, a value goes up to the next level: 100 gives 128 and 150 gives 192.
    const auto palier = [](int v) { return v < 64 ? 0 : v < 128 ? 128 : v < 192 ? 192 : 255; };
    return RGBVersCouleur(palier(RougeCouleur(resultat)), palier(VertCouleur(resultat)),
                          palier(BleuCouleur(resultat)));
}

TColor CouleurArcEnCiel(double x)
{
    // std::clamp lets NaN through, and converting it to int would be undefined.
    if (std::isnan(x))
        return clBlack;
    const int teinte = static_cast<int>(std::nearbyint(hlsMax * std::clamp(x, 0.0, 1.0)));
    // Hues 0 and 240 are both red, so black at the low end keeps the two ends of the scale apart.
    if (teinte < 18)
        return clBlack;
    return HLSVersCouleur(teinte, hlsMax / 2, hlsMax);
}

TColor CouleurBleuRouge(double x)
{
    if (std::isnan(x))
        return clWhite;
    x = std::clamp(x, -1.0, 1.0);
    // The two fading components shrink as x leaves 0: -0.5 gives (128, 128, 255), and 0 gives
    // white.
    const int a = static_cast<int>(std::nearbyint(rgbMax * (1 - std::abs(x))));
    return x < 0 ? RGBVersCouleur(a, a, rgbMax) : RGBVersCouleur(rgbMax, a, a);
}
