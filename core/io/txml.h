#pragma once
// The XML document (.txml), the second complete form of a document beside the native one: the
// expression lines, every experimental and text quantity with its values on every page, the fitted
// and global parameters, the fit intervals, the modelling text and the elements of the graph
// windows (each written and read by its window, io/txml_fenetres.h). Calculated quantities come
// back from the expression lines, which the quantities window compiles after the read.
#include "io/txml_fenetres.h"

#include <QString>

// Writes the whole current document to NomFichier, which is replaced only once the document is
// complete: a write that fails leaves the old file as it was. Raises EInOutError, with the reason,
// when the file cannot be created or written. The document is not changed.
void EcritDocumentXML(const QString& NomFichier);

// Reads the file into the document, which the caller has emptied. True when its root element is
// "Tavinexo" and it was read without error. Otherwise False, with erreurFichier holding "is not a
// Tavinexo XML file" (nothing was read) or "File read error" (a file that cannot be read or is not
// well-formed XML; the document is then emptied). Numbers that cannot be read are missing values,
// integers 0; elements that name a page, a parameter or a model line outside the document's
// tables are passed over.
bool LitDocumentXML(const QString& NomFichier);
