#pragma once
// Logger Pro files (.cmbl, .xmbl, .qmbl): XML in which each data set becomes a page, each data
// column that holds numbers an experimental variable, the editable constants constants and the
// calculated columns expression lines of the quantities window.
#include <QString>

// Reads the file into the document. An empty document (no current page) takes the first data set's
// columns as its variables; a document with pages gets a new page for each data set whose columns
// are as many as its experimental variables, matched to them by their short names (nothing is
// created then but the constants the document lacks). True when some column gave a page more than
// 2 rows; otherwise False with "Incorrect data in file" in erreurFichier. A file that is not
// well-formed XML, or whose identifiers are not integers, shows "File read error" at once and
// leaves the document as it was before the import (erreurFichier then empty).
bool ImporteLoggerPro(const QString& NomFichier);
