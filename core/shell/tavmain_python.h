#pragma once
// The current page's variables as a Python script that builds one numpy array per variable, so
// that the data can be processed outside the program. Constants, parameters and other pages are
// not written.
#include <QByteArray>
#include <QString>

// The script of the current page, UTF-8: the header lines, then for each experimental variable
// its values (with its expression and unit as comments) and its uncertainties when the page has
// them, and for each variable calculated from an expression a comment line and its
// uncertainties. Eleven numbers a line; a missing value is np.nan, an infinite one np.inf or
// -np.inf, every number with a point whatever the locale. An array takes the quantity's name
// where Python can use it; otherwise (a word of the language, the module np, a quote or percent
// sign in the name) a name of its own that a comment line gives.
QByteArray TextePython();

// Writes the script of the current page under NomFichier, replacing the file. The script goes to
// a temporary file that takes the name only once whole; raises EInOutError when it cannot be
// written, the old file then staying as it was.
void ExportePython(const QString& NomFichier);
