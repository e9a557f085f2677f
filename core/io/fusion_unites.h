#pragma once
// The unit a column of a merged file is written in, against the unit of the document's quantity
// that receives it: the values are converted where the units convert, and the merge is refused,
// naming the quantity and both units, where they do not.
#include <QString>

class Tunite;

struct TconversionFusion {
    bool possible = true;
    double facteur = 1;
    double decalage = 0;
    QString refus; // the message that says why the file is not merged
    // The value in the document's unit.
    double Convertit(double x) const { return facteur * x + decalage; }
    bool Identite() const { return facteur == 1 && decalage == 0; }
};

// quoi: what the file's column holds ("λ", "radio velocity"), uniteFichier its unit text.
// A column without a unit, or a quantity without one, has nothing to compare: its values go as
// they are, unless sansUniteRefusee, where a column without a unit cannot go into a quantity
// that has one (the pixel numbers of a spectrum into wavelengths).
TconversionFusion ConversionFusion(const QString& quoi, const QString& uniteFichier, const QString& nomCible,
                                   const Tunite& cible, bool sansUniteRefusee);
