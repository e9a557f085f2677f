#pragma once
// Pictures handed to the light-intensity and video windows: the average colour of a picture and
// the conversion of a GIF picture into a 24-bit bitmap file.
#include "acquisition/CourbesU_trace.h"
#include "util/tavutil_couleurs.h"

#include <QString>

class QImage;

// The mean of the 64 pixels of an 8 × 8 grid: rows (height div 9)·i and columns (width div 9)·j
// for i, j = 1..8, each component the integer mean (sum div 64). Black for an empty picture.
TColor CouleurMoyenneBitmap(const QImage& b);

// Reads the picture of nomFichier with its extension replaced by ".gif", and saves it as a
// 24-bit bitmap "gif.bmp" in a private temporary folder of the program (never in a folder of
// the user's, whose files it could overwrite), whose path nomBmp receives; each conversion
// replaces the previous one. Raises EInOutError
// with the reader's or the writer's reason when the picture cannot be read or the bitmap
// written.
void GifVersBmp(const QString& nomFichier, QString& nomBmp);

// The picture as rows of blue, green, red bytes, and back (24 bits per pixel).
TimageBGR VersBGR(const QImage& image);
QImage DepuisBGR(const TimageBGR& image);
