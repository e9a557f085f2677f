#pragma once
// Reading another native document into the open one instead of replacing it: its pages as new
// pages (the merge), or only its calculations.
#include <QString>

// Adds the pages of the file NomFichier after the document's. The file's experimental variables
// and constants are matched by name with the document's; a variable the document lacks is
// created or replaced by one of its own as the user answers in the merge dialog; the file's
// expression lines that define quantities the document lacks are added. Each new page's comment
// is the file's name, " : " and the page's own comment. A name that cannot be matched shows
// "Error reading the file" and stops the merge, what was added before staying; one the user
// declines to match (Cancel in the dialog, No to making a calculated quantity experimental) stops
// it without a box. The file is closed
// on every road out; a file that cannot be opened, and a kind that is no integer, raise
// EInOutError, a section count beyond what a document holds EFichierIncorrect, and memory that
// runs out std::bad_alloc; so does a file that gives no page when nothing was said of it
// (EFichierIncorrect, "Error reading the file"). The caller recalculates the new pages. True when
// a page took the file's rows.
bool AjouteFichierTw3(const QString& NomFichier);

// Takes from the file NomFichier its expression lines (those that define a quantity the document
// has are left out), its model texts and the constant values of its first page, for the current
// page. The file's experimental variables must be the document's: otherwise "Incompatible
// variable names" and nothing of the calculations is taken. Then the expression lines are
// compiled and every page recalculated. A missing file gives "File not found : <name>", an
// unreadable one "File read error".
void ImporteCalculsTw3(const QString& NomFichier);
