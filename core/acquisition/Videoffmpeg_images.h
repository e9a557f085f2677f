#pragma once
// The frames of the video window: what the probe reads of a video file, the numbered bitmap
// files the ffmpeg program writes into the program's temporary folder, and their emptying.
#include <QString>
#include <QStringList>

#include <limits>

// What a video file says of itself.
struct TsondeVideo {
    int largeur = 0; // pixels
    int hauteur = 0;
    double imagesParSeconde = std::numeric_limits<double>::quiet_NaN(); // the average frame rate
    double duree = std::numeric_limits<double>::quiet_NaN();            // seconds
};

// Reads the size, frame rate and duration of the video file `nom`; false, with the reason in
// `erreur`, when it is not a readable video.
bool SondeVideo(const QString& nom, TsondeVideo& sonde, QString& erreur);

// The file of frame `numero` (from 1): "test" and at least three digits, ".bmp".
QString NomImageVideo(int numero);
// The same in the folder (which ends with a separator) where the frames are written.
QString CheminImageVideo(const QString& dossier, int numero);
// The frame file is there and written whole (its size reached the one its header announces).
bool ImageVideoComplete(const QString& chemin);
// Removes the frame files from the folder; nothing else there is touched.
void VideImagesVideo(const QString& dossier);
// The arguments of the ffmpeg program that writes every frame of `video` into `dossier`.
QStringList ArgumentsFfmpeg(const QString& video, const QString& dossier);
// The last position of the frame track bar: the whole frames the duration holds, minus one.
int DerniereImageVideo(double duree, double dureeImage);
