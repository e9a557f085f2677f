#pragma once
// Colours of the graphs and acquisition windows, kept as plain integers so that the core needs no
// graphics library: red in the low byte, green in the second, blue in the third. Settings files and
// documents store colours as this integer.
#include <QString>
#include <cstdint>

using TColor = std::int32_t;

constexpr TColor RGBVersCouleur(int rouge, int vert, int bleu)
{
    return static_cast<TColor>((rouge & 0xFF) | ((vert & 0xFF) << 8) | ((bleu & 0xFF) << 16));
}
constexpr int RougeCouleur(TColor c)
{
    return c & 0xFF;
}
constexpr int VertCouleur(TColor c)
{
    return (c >> 8) & 0xFF;
}
constexpr int BleuCouleur(TColor c)
{
    return (c >> 16) & 0xFF;
}

// The named colours that the graph settings offer.
constexpr TColor clBlack = RGBVersCouleur(0, 0, 0);
constexpr TColor clMaroon = RGBVersCouleur(128, 0, 0);
constexpr TColor clGreen = RGBVersCouleur(0, 128, 0);
constexpr TColor clOlive = RGBVersCouleur(128, 128, 0);
constexpr TColor clNavy = RGBVersCouleur(0, 0, 128);
constexpr TColor clPurple = RGBVersCouleur(128, 0, 128);
constexpr TColor clTeal = RGBVersCouleur(0, 128, 128);
constexpr TColor clGray = RGBVersCouleur(128, 128, 128);
constexpr TColor clSilver = RGBVersCouleur(192, 192, 192);
constexpr TColor clRed = RGBVersCouleur(255, 0, 0);
constexpr TColor clLime = RGBVersCouleur(0, 255, 0);
constexpr TColor clYellow = RGBVersCouleur(255, 255, 0);
constexpr TColor clBlue = RGBVersCouleur(0, 0, 255);
constexpr TColor clFuchsia = RGBVersCouleur(255, 0, 255);
constexpr TColor clAqua = RGBVersCouleur(0, 255, 255);
constexpr TColor clWhite = RGBVersCouleur(255, 255, 255);
constexpr TColor clMoneyGreen = RGBVersCouleur(192, 220, 192);
constexpr TColor clSkyBlue = RGBVersCouleur(166, 202, 240);
constexpr TColor clCream = RGBVersCouleur(255, 251, 240);
constexpr TColor clMedGray = RGBVersCouleur(160, 160, 164);

// Hue, luminance and saturation, each on the scale 0..240.
struct THLS {
    int teinte;
    int luminance;
    int saturation;
};

// Grey colours have no hue: they report 160, and any hue gives grey at saturation 0.
THLS CouleurVersHLS(TColor c);
TColor HLSVersCouleur(int teinte, int luminance, int saturation);

// xcolor name used in LaTeX and TikZ output; "black" for a colour without a name there.
QString CouleurLatex(TColor c);
// White on a dark colour, black on a light one; quantifie snaps each component to 0, 128, 192, 255.
TColor CouleurContrastee(TColor c, bool quantifie);
// False colours: rainbow for x in 0..1 (black at the low end), blue-white-red for x in -1..1.
// A missing x gives black on the rainbow and white on the blue-white-red scale.
TColor CouleurArcEnCiel(double x);
TColor CouleurBleuRouge(double x);
