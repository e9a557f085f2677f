#pragma once
// The light-intensity reading: a picture resampled to the panel that shows it, the measuring and
// scale segments placed on it, the red, green, blue and luminance profiles read along the
// measuring segment, and what is handed over (the document's text, the Python script).
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

// A picture of 24 bits a pixel: red, green, blue bytes, rows without padding.
struct TimageRVB {
    int largeur = 0;
    int hauteur = 0;
    std::vector<std::uint8_t> octets;

    TimageRVB() = default;
    TimageRVB(int l, int h) : largeur(l), hauteur(h), octets(static_cast<std::size_t>(l) * h * 3, 0) {}
    bool vide() const { return largeur <= 0 || hauteur <= 0; }
    std::uint8_t* pixel(int x, int y) { return octets.data() + (static_cast<std::size_t>(y) * largeur + x) * 3; }
    const std::uint8_t* pixel(int x, int y) const
    {
        return octets.data() + (static_cast<std::size_t>(y) * largeur + x) * 3;
    }
    // The rectangle (inside the picture) as a picture of its own.
    TimageRVB Extrait(const QRect& zone) const;
};

// A copy of b scaled by f: each output pixel is the inverse-distance weighted mean of the source
// pixels around its centre, rounded to the nearest level, or the source pixel itself where the
// centre falls on one. An empty picture (or a factor that leaves nothing) gives an empty picture.
TimageRVB RedimensionneBitmap(const TimageRVB& b, float f);

// The factor that fits a picture into a panel (the smaller of the two ratios; a small picture is
// enlarged), and the size it is shown at. 0 for an empty picture.
float FacteurAjustement(QSize panneau, QSize image);
QSize TailleAjustee(QSize image, float f);

// The ends of the measuring segment (bsPoint1, bsPoint2) and of the scale segment (bsEchelle1,
// bsEchelle2), in pixels of the picture shown.
struct TsegmentsOptique {
    QPoint P1, P2, E1, E2;
};
// Across the middle of a picture W × H shown, and the scale segment in its lower quarter.
TsegmentsOptique SegmentsDefaut(QSize taille);
// The ends where they stand on a picture shown at another size.
TsegmentsOptique SegmentsMisAEchelle(const TsegmentsOptique& s, QSize avant, QSize apres);

// The zoom rectangle between the two corners of a drag, whatever its direction.
QRect ZoneZoom(QPoint debut, QPoint fin);
// A zoom rectangle is kept only when 50 pixels at least each way.
bool ZoneZoomValide(QPoint debut, QPoint fin);
// The rectangle of the source picture under a rectangle of the picture shown at factor f,
// limited to the source.
QRect ZoneSource(const QRect& zone, float f, QSize source);

enum class Taxe { aX, aY, apX, apY };

// Metres per picture pixel. indexUnite 0..3: m, mm, µm, nm. modePixel false: `longueur` units is
// the length of the scale segment E1E2; true: the size of one pixel. A scale segment of no
// length gives NaN.
double TaillePixel(int indexUnite, double longueur, bool modePixel, QPoint E1, QPoint E2);

inline constexpr int nbreMaxProfil = 8193;
using TprofilValeurs = std::array<float, nbreMaxProfil>;

// The profiles along the measuring segment: `Nbre` + 1 points.
struct TprofilOptique {
    int Nbre = 0;
    Taxe axeI = Taxe::aX;
    float Pente = 0;
    std::array<double, nbreMaxProfil> Position{}; // metres from the first end
    std::array<QPoint, nbreMaxProfil> PosRet{};   // the pixel of each point of the central line
    TprofilValeurs intensite{}, rouge{}, vert{}, bleu{}; // 0..1

    // No profile: abscissas 0, 1, 2... and every value 0.
    void Efface();
};

// The class and slope of the segment P1P2.
Taxe ClasseSegment(QPoint P1, QPoint P2, float& Pente);

// Reads the mean red, green, blue (0..1) and luminance (to the power gamma) of the 2x + 1 lines
// parallel to P1P2 at every pixel step along its main axis (at most nbreMaxProfil points); a
// pixel outside the picture adds nothing but still counts in the mean. p: metres per pixel.
void CalculeProfil(const TimageRVB& image, QPoint P1, QPoint P2, int x, double gamma, double p, TprofilOptique& profil);

// Luminance 0..1 of a pixel.
inline float Luminance(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return static_cast<float>((0.299 * r + 0.587 * g + 0.114 * b) / 255.0);
}

// The profiles handed over and the zero levels subtracted from them.
struct TchoixOptique {
    bool rouge = false, vert = false, bleu = false, lum = true;
    bool traceMini = false; // the levels below are in use
    float miniI = 0, miniRouge = 0, miniVert = 0, miniBleu = 0;
};

// The hand-over text: program, empty line, names, units, meanings, one row a point, and the file.
QStringList TexteOptique(const TprofilOptique& profil, const TchoixOptique& choix, const QString& cheminProgramme,
                         const QString& NomFichier);

// The Python script of the luminance profile (zero level not subtracted), lines without ends.
QStringList ScriptPythonOptique(const TprofilOptique& profil);
