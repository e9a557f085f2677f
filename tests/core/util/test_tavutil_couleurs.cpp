/*
 * Fixes the colour conversions to known values: names for LaTeX, the HLS scale of 0 to 240, black
 * or white as a contrasting colour, and two scales that turn a number into a colour. Components
 * are mostly compared through Rgb, so a mismatch prints as three numbers. No test depends on
 * another or on shared state.
 */
#include "util/tavutil_couleurs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

Rgb Composantes(TColor c)
{
    return {RougeCouleur(c), VertCouleur(c), BleuCouleur(c)};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Rgb.
void PrintTo(const Rgb& c, std::ostream* os)
{
    *os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

} // namespace

TEST(Couleurs, NomLatex)
{
    // The names do not follow the constants: clPurple gives red and clFuchsia purple. A colour
    // outside the list, such as (1, 2, 3), gives black.
    const struct {
        TColor couleur;
        const char* nom;
    } cas[] = {{clPurple, "red"},
               {clFuchsia, "purple"},
               {clMaroon, "brown"},
               {clMoneyGreen, "green"},
               {clSkyBlue, "blue"},
               {clCream, "lightgray"},
               {clMedGray, "darkgray"},
               {clWhite, "white"},
               {clBlack, "black"},
               {clTeal, "teal"},
               {RGBVersCouleur(1, 2, 3), "black"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(CouleurLatex(c.couleur), QString::fromLatin1(c.nom));
    }
}

TEST(Couleurs, ConversionsHLSSurLEchelle240)
{
    // Hue is degrees × 240 / 360, so green at 120 gives 80. A grey has no hue and gets 160 with
    // saturation 0.
    const struct {
        Rgb rgb;
        THLS hls;
    } cas[] = {
        {{255, 0, 0}, {0, 120, 240}},    {{0, 255, 0}, {80, 120, 240}},    {{0, 0, 255}, {160, 120, 240}},
        {{255, 255, 0}, {40, 120, 240}}, {{255, 255, 255}, {160, 240, 0}}, {{0, 0, 0}, {160, 0, 0}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.rgb));
        const THLS hls = CouleurVersHLS(RGBVersCouleur(c.rgb.r, c.rgb.g, c.rgb.b));
        EXPECT_EQ(hls.teinte, c.hls.teinte);
        EXPECT_EQ(hls.luminance, c.hls.luminance);
        EXPECT_EQ(hls.saturation, c.hls.saturation);
        // Converts the table's values, not hls, so that each direction is checked on its own.
        EXPECT_EQ(Composantes(HLSVersCouleur(c.hls.teinte, c.hls.luminance, c.hls.saturation)), c.rgb);
    }
    // Hue 240 closes the circle on red; the 240 scale costs a few units of each component.
    EXPECT_EQ(Composantes(HLSVersCouleur(240, 120, 240)), (Rgb{255, 0, 0}));
    for (const TColor c : {RGBVersCouleur(178, 34, 34), RGBVersCouleur(12, 200, 90), clMedGray}) {
        const THLS hls = CouleurVersHLS(c);
        const TColor retour = HLSVersCouleur(hls.teinte, hls.luminance, hls.saturation);
        EXPECT_NEAR(RougeCouleur(retour), RougeCouleur(c), 4);
        EXPECT_NEAR(VertCouleur(retour), VertCouleur(c), 4);
        EXPECT_NEAR(BleuCouleur(retour), BleuCouleur(c), 4);
    }
}

TEST(Couleurs, ContrasteeBlancSurSombreNoirSurClair)
{
    EXPECT_EQ(CouleurContrastee(clBlack, false), clWhite);
    EXPECT_EQ(CouleurContrastee(clWhite, false), clBlack);
    EXPECT_EQ(CouleurContrastee(clNavy, false), clWhite);
    EXPECT_EQ(CouleurContrastee(clYellow, true), clBlack);
    EXPECT_EQ(CouleurContrastee(clMaroon, true), clWhite);
}

TEST(Couleurs, ArcEnCiel)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The hue is x turns of the circle: 0.1 is 36 degrees, which gives 255 × 36 / 60 = 153 of
    // green. The low end, negative values and NaN give black; 2 is held at 1.
    const struct {
        double x;
        Rgb rgb;
    } cas[] = {{0, {0, 0, 0}},         {0.05, {0, 0, 0}},    {nan, {0, 0, 0}}, {-3, {0, 0, 0}},
               {1.0 / 3, {0, 255, 0}}, {0.5, {0, 255, 255}}, {1, {255, 0, 0}}, {2, {255, 0, 0}},
               {2.0 / 3, {0, 0, 255}}, {0.1, {255, 153, 0}}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(Composantes(CouleurArcEnCiel(c.x)), c.rgb);
    }
}

TEST(Couleurs, BleuRouge)
{
    // Half way to blue, the other two components are 255 × 0.5 = 127.5, rounded to 128. Values
    // below -1 are held there, and NaN gives the white of 0.
    const struct {
        double x;
        Rgb rgb;
    } cas[] = {{-0.5, {128, 128, 255}},
               {-1, {0, 0, 255}},
               {-7, {0, 0, 255}},
               {0, {255, 255, 255}},
               {0.5, {255, 128, 128}},
               {1, {255, 0, 0}},
               {std::numeric_limits<double>::quiet_NaN(), {255, 255, 255}}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(Composantes(CouleurBleuRouge(c.x)), c.rgb);
    }
}
