#pragma once
// The spectra of the spectrum window written as CSV files: either one file per curve, or one file
// whose columns are the curves sharing the first curve's frequencies.
#include "util/maths_vecteur.h"

#include <QString>
#include <QStringList>

#include <vector>

struct TcourbeCSV {
    QString nomY;   // the ordinate quantity's name and unit
    QString uniteY;
    const TVecteur* X = nullptr;
    const TVecteur* Y = nullptr;
    int debut = 0; // first and last point written
    int fin = -1;
};

// The file of curve k: the name itself for k = 0, else k inserted before the last four
// characters ("spectre.csv", "spectre1.csv"...).
QString NomFichierCourbe(const QString& nom, int k);

// Writes the curves to nom (one file each when separes, named by NomFichierCourbe); header lines
// of names and units, then "x,y..." lines with "." decimals. In one file only the curves whose
// frequencies are those of curve 0 are written, and a curve shorter than curve 0 leaves its
// field empty. Returns the names of the files that could not be written.
QStringList EcritSpectresCSV(const QString& nom, const QString& nomX, const QString& uniteX,
                             const std::vector<TcourbeCSV>& courbes, bool separes);
