#pragma once
// The reader of the native document (.tw3). It rebuilds the emptied document from the file: the
// quantities in file order with their settings, the parameters, the document's options, the
// expression lines and model texts, the windows' blocks (each read by its window) and the pages.
// It is tolerant: a section is known by the words of its head line, unknown sections are passed
// over whole, keywords and expression forms of older documents are understood, and the reading
// stops quietly at the first line that begins no section.
#include <QString>

// Reads the file NomFichierData into the document, which the caller has emptied. True when the
// file was read without error and holds at least one page; the last page read is then the
// current page, bound to the quantities. False otherwise, erreurFichier holding "Incorrect data
// in file" or "File read error"; what was read before an error stays in the document. A first
// line that is not the program's shows "Incorrect file format". A file of more pages than a
// document holds, or one cut short inside a section, opens with what it holds and the user is
// told what was not read. A file that cannot be opened raises EInOutError.
bool LitFichierTw3();

// An expression line of an older document in today's form: "FOR i=1 TO N" (or NBRE, NOMBRE,
// NPOINTS) counts to the row-count quantity, and ENVNEG(x) becomes ENV(x,min).
QString LigneMemoActuelle(QString ligne);
