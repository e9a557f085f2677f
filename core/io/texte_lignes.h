#pragma once
// The line primitives of every text table that reaches the document through the exchange form:
// the choice of the column separator from the first lines of the text, the cutting of a header
// line into names and units, the reading of one data row into the current page, the empty-line
// test and the copy of a comment line into the quantities window's expression lines. They never
// open a file and never show a message.
//
// Nothing a row holds is written outside a table: a row gives at most 128 values, and a value
// whose column maps to no quantity, to a quantity of the wrong kind or to a slot without storage
// is passed over.
#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// How the columns of a text table are separated.
enum TformatSepare : std::uint8_t { sTab, sBlanc, sComma, sSemiColon };

// A column that maps to no quantity.
inline constexpr int colonneSansGrandeur = 127;
// The most names a header line gives, and the most values a row gives.
inline constexpr int nbreMaxNomsLigne = 32;
inline constexpr int nbreMaxValeursLigne = 128;

// The quantity index of the column in which a time, a date, or a date with a time was last read
// (127 = none); the new-document reader sets them to 127 before it reads.
extern int colHeure;
extern int colDate;
extern int colDateHeure;

// The reading state of a text table: the separator mode and the column maps, with the text
// itself, one entry per line.
class TtableTexte {
public:
    TformatSepare avecTab = sBlanc;
    // Scale factors and raw zero of the oscilloscope listing.
    double CoeffTempsVellman = 1;
    double CoeffCH1Vellman = 1;
    double CoeffCH2Vellman = 1;
    int ZeroVellman = 0;
    // Entry j: the index in tabGrandeurs of the quantity that column j of data rows (of the
    // constants row) goes to; 127 for none.
    std::array<int, 128> DecodeVariab{};
    std::array<int, 128> DecodeConst{};
    // Column j holds uncertainties of its quantity rather than values.
    std::array<bool, 128> isPrecVariab{};
    std::array<bool, 128> isPrecConst{};
    int NbrePrecVariab = 0;
    int NbrePrecConst = 0;
    // Data columns the add-page reader expects.
    int NbreVariabAlire = 0;
    // What the rows read by LitLigneValeurs lost, for the reader to tell: fields of a column
    // with a quantity whose text was no value (an empty field or "NAN" is missing, not lost),
    // and rows not kept because their first value was none. The reader sets them to 0.
    int cellulesIllisibles = 0;
    int lignesNonRangees = 0;
    QChar separateurCSV = QLatin1Char('\t');
    QStringList donnees;

    // Sets avecTab and separateurCSV from the first lines of donnees. A table that none of the
    // numbers lines' decimal points or semicolons tells apart is comma-separated when its names
    // line and its first rows hold the same count of commas ("t,x,y" over "0,1,10").
    void ChoisitSeparateur();
    // Cuts a header line into at most 32 names and the unit read with each, as avecTab says.
    // With nomsGeneres an empty name becomes "x" followed by its position in noms.
    void DecoupeNoms(const QString& ligne, QStringList& noms, QStringList& unites, bool nomsGeneres) const;
    // Reads at most Nbre fields of a row (0: up to the end of the line, in the tab, comma and
    // semicolon modes) into the current page: a new row of its columns, or with constantes its
    // constants. The result tells the caller whether to go on reading rows.
    bool LitLigneValeurs(bool constantes, const QString& ligne, int Nbre);
    // A row of the table that holds words too: in the tab, comma and semicolon modes, a line of
    // which one field at least is a number, a date or a time. (In blank mode only a numbers
    // line is a row.)
    bool EstLigneDonnees(const QString& ligne) const;
    // The fields of a line as the rows of the tab, comma and semicolon modes are cut.
    QStringList ChampsLigne(const QString& ligne) const;
    // A field that reads as a number, a date or a time: number characters and a digit.
    static bool EstChampNombre(const QString& champ);
    // The line holds no character above blank.
    static bool LigneVide(const QString& ligne);
    // A line that is not empty becomes a comment line ("'" and the line) of the expression lines.
    static void AjouteCommentaire(const QString& ligne);

private:
    void ChoisitVirgulesComptees();
    double ConvertitChamp(const QString& champ, int colonne, bool constantes, bool& dateRatee) const;
    bool RangeLigne(bool constantes, const double* valeurs, int n) const;
};
