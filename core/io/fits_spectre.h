#pragma once
// One-dimensional spectra stored in FITS files (.fit, .fits): the wavelength "λ" and the
// intensity "I" of one page, the wavelengths turned into nanometres where the file's unit calls
// for it (Angstrom, or no unit at all, times 0.1; "um" times 1000).
#include "util/tavutil_messages.h"

#include <QString>

// A FITS file whose data end before the size its header gives them.
inline const QString texteFitsTronque =
    QStringLiteral("The file is cut short: it ends before the end of the data its header announces.");

// The spectrum as the emptied document's first page, with its two quantities. A file that is not
// a spectrum shows texteSansSpectre; a missing or unreadable file, or one of
// more points than a page holds, gives "Unable to add the file" in erreurFichier; a document
// already of 32 pages gives False alone.
bool ImporteFichierFits(const QString& NomFichier);
// The spectrum as a new page of the current document, into its quantities 0 and 1, whose units
// stay; the wavelengths are divided by ten when the file's unit is Angstrom or quantity 0 has no
// unit, unless the file's unit is "um" (times 1000).
bool AjouteFichierFits(const QString& NomFichier);
