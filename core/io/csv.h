#pragma once
// Import of delimited text tables (.csv, and the .txt exports of acquisition interfaces): as a
// new document or as one more page of the current document. The dialects of several instruments
// and programs are recognised by the texts of their first lines and read by their own readers;
// every other file goes through the generic table reader.
#include "io/csv_etat.h"

#include <QString>

// Reads the file into the document: nouveau, into the document that the caller has emptied;
// otherwise as one more page of the current document. isPasco: the caller says the file is a
// run export of an acquisition interface. True when the reader that took the file found enough
// data; otherwise erreurFichier holds "Incorrect data in file", "File read error" (an error
// while loading) or the dialect's own message, and an added page leaves the document as it was.
// The file is never written. Raises EInOutError when the file cannot be read.
bool ImporteFichierCSV(const QString& NomFichier, bool nouveau, bool isPasco,
                       const TformatsDate& formats = TformatsDate());

// The file begins as a run export of an acquisition interface does (a run label over each
// column, then the quantities' names): what the caller's choice of that export is checked against.
bool EstExportPasco(const QString& NomFichier);

// Reads a table laid out by rows (each line one variable: its name with the unit in
// parentheses, then at most 99 values) as the one page of the document the caller has emptied.
// True when the document holds quantities and the page has rows; otherwise erreurFichier holds
// "Incorrect data in file". Raises EInOutError when the file cannot be read.
bool ImporteCSVhorizontal(const QString& NomFichier);
