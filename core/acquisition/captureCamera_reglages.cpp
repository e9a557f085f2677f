/*
 * Holds the table of camera settings and the small calculations that turn ranges, track bar
 * positions, formats and a remembered name into what the camera windows use. The functions share
 * no state and depend only on their arguments.
 */
#include "acquisition/captureCamera_reglages.h"

const std::array<TreglageCamera, nbreReglagesCamera> reglagesCamera{{
    {"BacklightCompensation", "Backlight compensation", "BLC"},
    {"Brightness", "Brightness", "B"},
    {"ColorEnable", "Color enable", "CE"},
    {"Contrast", "Contrast", "C"},
    {"Exposure", "Exposure", "E"},
    {"Focus", "Focus", "F"},
    {"Gain", "Gain", "Gain"},
    {"Gamma", "Gamma", "Gamma"},
    {"Hue", "Hue", "H"},
    {"Iris", "Iris", "I"},
    {"Pan", "Pan", "P"},
    {"Roll", "Roll", "R"},
    {"Saturation", "Saturation", "Sat"},
    {"Sharpness", "Sharpness", "S"},
    {"Tilt", "Tilt", "T"},
    {"WhiteBalance", "White balance", "Balance"},
    {"Zoom", "Zoom", "Z"},
}};

int FrequenceGraduation(int mini, int maxi, int pas)
{
    if (pas < 1)
        return 1;
    // In 64 bits: a camera may report the whole 32-bit range.
    const std::int64_t etendue = std::int64_t{maxi} - mini;
    // A range of 0 to 255 at step 1 gives a tick every 10; 0 to 100 at step 5 has only 20 steps
    // and gives 1.
    if (etendue / pas > 25)
        return static_cast<int>(etendue / 25);
    return 1;
}

int ValeurGraduee(int position, int pas, int mini, int maxi)
{
    if (pas < 1)
        return position;
    // The values of the step on each side of the position, counted from the range's start.
    const std::int64_t d = std::int64_t{position} - mini;
    // Division rounded down, also for a position below mini, where plain integer division would
    // round up.
    const std::int64_t k = d >= 0 ? d / pas : -((-d + pas - 1) / pas);
    const std::int64_t dessous = mini + k * pas;
    const std::int64_t dessus = dessous == position ? dessous : dessous + pas;
    // With mini = -10 and a step of 4, position 3 gives 2 and position -3 gives -2. If maxi is -3,
    // that -2 is out of range and the next test falls back to -6.
    std::int64_t v = position >= 0 ? dessous : dessus;
    if (v > maxi && dessous >= mini)
        v = dessous;
    if (v < mini && dessus <= maxi)
        v = dessus;
    return static_cast<int>(v);
}

QString TexteFormatCamera(int largeur, int hauteur, std::int64_t dureeImage)
{
    QString texte = QStringLiteral("%1x%2").arg(largeur).arg(hauteur);
    // The division truncates: 333333 gives 30Hz, 333667 gives 29Hz.
    if (dureeImage > 0)
        texte += QStringLiteral(" %1Hz").arg(std::int64_t{10000000} / dureeImage);
    return texte;
}

int IndexCameraMemorisee(const QStringList& cameras, const QString& nom)
{
    if (cameras.isEmpty())
        return -1;
    const int index = static_cast<int>(cameras.lastIndexOf(nom));
    return index >= 0 ? index : 0;
}
