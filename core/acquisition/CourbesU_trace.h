#pragma once
// The automatic trace of a curve drawn in a colour of its own: the points of the picture nearest
// that colour, column by column from left to right (cartesian axes) or along 128 rays from the
// origin (polar reading). The points found replace those of the reading.
#include <cstdint>
#include <functional>
#include <vector>

class TmesureCourbes;

// A picture as rows of 3 bytes per pixel (blue, green, red), without padding.
struct TimageBGR {
    int largeur = 0;
    int hauteur = 0;
    std::vector<std::uint8_t> octets;

    TimageBGR() = default;
    TimageBGR(int l, int h) : largeur(l), hauteur(h), octets(std::size_t(l) * std::size_t(h) * 3, 255) {}
    const std::uint8_t* ligne(int r) const { return octets.data() + std::size_t(r) * std::size_t(largeur) * 3; }
    std::uint8_t* ligne(int r) { return octets.data() + std::size_t(r) * std::size_t(largeur) * 3; }
    bool contient(int c, int r) const { return c >= 0 && r >= 0 && c < largeur && r < hauteur; }
    void fixe(int c, int r, std::uint8_t rouge, std::uint8_t vert, std::uint8_t bleu)
    {
        std::uint8_t* p = ligne(r) + 3 * c;
        p[0] = bleu;
        p[1] = vert;
        p[2] = rouge;
    }
};

struct TcouleurCible {
    std::uint8_t bleu = 0, vert = 0, rouge = 0;
};

// Sum of the absolute differences of the three components, 0 to 765.
inline int DistanceCouleur(const TcouleurCible& c, const std::uint8_t* bgr)
{
    const auto ecart = [](int a, int b) { return a > b ? a - b : b - a; };
    return ecart(c.bleu, bgr[0]) + ecart(c.vert, bgr[1]) + ecart(c.rouge, bgr[2]);
}

// Cartesian trace: replaces the points of m by those found; `avance` (optional) receives the
// progress out of largeur + hauteur. Returns false when the point list filled up before the end.
bool TraceCartesien(TmesureCourbes& m, const TimageBGR& image, TcouleurCible cible,
                    const std::function<void(int)>& avance = {});

// Polar trace about the origin handle, as far as the x-axis end; false when the list filled up.
bool TracePolaire(TmesureCourbes& m, const TimageBGR& image, TcouleurCible cible);
