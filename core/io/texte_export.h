#pragma once
// The export of the pages as a text table: chosen variables, one column each, as a
// tab-separated text (".txt", lines ending with CR LF) or a CSV file (lines ending with LF),
// with a names line and a units line unless only the values are wanted.
#include <QString>
#include <QStringList>

#include <vector>

// What the export writes, and where.
struct TexportTableur {
    // The slots of the variables, in the order of their columns.
    std::vector<int> variables;
    // CSV rather than tab-separated text: the separator is ";" with the user's decimal separator
    // when that is a comma, else "," with the point; vraiCSV always takes "," and the point.
    bool csv = false;
    bool vraiCSV = false;
    // No names line, no units line (for programs that read numbers only).
    bool valeursSeules = false;
};

// CSV for a name ending with ".csv" in any letter case, tab-separated text otherwise.
bool EstNomCSV(const QString& nom);

// The variables of the document in the columns dialog's order: their slots, and the line it
// shows for each, the name, " : " and the meaning or the formula.
struct TvariableExport {
    int index;
    QString ligne;
};
std::vector<TvariableExport> VariablesExportables();

// Writes the rows of every page under nom, replacing the file: in a document of several pages a
// first column "Page" gives each row's page number, and the pages follow in their order; a
// document of one page is written as that page alone. A text column writes its texts (in CSV
// between double quotes when they hold the separator, a quote or a line break). Nothing is written without a
// variable or a page. The file is written whole or not at all: a write that fails raises
// EInOutError "File write error" and leaves any former file as it was.
void EcritFichierTableur(const QString& nom, const TexportTableur& choix);

// x as the export writes it, at p: 15 significant digits in the general format (fixed from
// 1E-5 to below 1E15, else a mantissa and "E" with its exponent), the decimal separator given;
// "NAN", "INF" and "-INF" for the others. Writes at most 24 characters; gives the end.
char* EcritReelTableur(char* p, double x, char separateurDecimal);
