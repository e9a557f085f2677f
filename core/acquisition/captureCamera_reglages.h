#pragma once
// The rules the two camera windows share that need no screen: the seventeen image settings of a
// camera with their captions and their keys in the settings file, the tick spacing and the value
// sent for a track bar position, the text of a format in the format list, and the camera chosen
// from the name kept in the settings.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

struct TreglageCamera {
    const char* propriete; // the name of the row's controls: Label..., TrackBar..., CheckBox...
    const char* libelle;   // the row's caption
    const char* cle;       // the key in the sections "CameraCB" and "CameraTB"
};

constexpr int nbreReglagesCamera = 17;

// In the order of the rows, of every loop over the settings and of the keys in the file.
extern const std::array<TreglageCamera, nbreReglagesCamera> reglagesCamera;

// Ticks every (max - min) div 25 when the range has a step of 1 or more and 26 steps or more;
// otherwise every step.
int FrequenceGraduation(int mini, int maxi, int pas);

// The value sent for a track bar position of the range mini..maxi: the position rounded toward
// zero to one of the values mini + k·step the camera takes, within the range (a multiple of the
// step when mini is one); a step below 1 sends the position as it is.
int ValeurGraduee(int position, int pas, int mini, int maxi);

// A format as the format list shows it: "640x480 30Hz"; without the rate when the frame duration
// (in units of 100 ns) is not known (0 or less).
QString TexteFormatCamera(int largeur, int hauteur, std::int64_t dureeImage);

// The camera to select when the list has no selection: the last one named `nom`, or else the
// first; -1 for an empty list.
int IndexCameraMemorisee(const QStringList& cameras, const QString& nom);
