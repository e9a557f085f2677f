#pragma once
// The state of one import of a delimited text table and the line machinery that the generic
// table reader and the dialect readers (runs of an acquisition interface, oscilloscopes, infrared
// camera, spectrophotometer, conductimeter) share: the file held in memory with its line breaks
// repaired, the separator, the fields of the current line cleaned and classified, the analysis
// of a header field into a name and a unit, and the folding of titles to plain letters.
//
// The file is read whole (a long one of ASCII text by pieces) and never written: its line breaks (CR LF, LF CR, LF or CR) are
// understood in memory. It is decoded as UTF-16 when it says so (a byte-order mark, or the NUL
// bytes of ASCII text in UTF-16), as UTF-8 when it is valid UTF-8 (a signature is skipped), and
// byte by byte (Latin-1) otherwise. The cleaning of the fields still folds back the accented
// letters of UTF-8 text that another program had already read as 8-bit text.
#include "io/fusion_unites.h"
#include "model/compile_types.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QFile;

// How the dates of a table are written: explicit, never the process locale. The time of day is
// always "hh:nn:ss", a fraction of the seconds allowed.
struct TformatsDate {
    enum Tordre : std::uint8_t { jourMoisAnnee, moisJourAnnee, anneeMoisJour };
    Tordre ordre = jourMoisAnnee;
};

// The whole text of a file and a reading position in it. Text in one byte a character (ASCII,
// Latin-1) is kept as bytes and widened line by line; other text is decoded whole. A long file of
// ASCII text is read piece by piece into room of a few hundred kilobytes, taken again and again,
// rather than whole: fresh memory for tens of megabytes cost more than reading them.
class TfichierCSV {
public:
    TfichierCSV();
    ~TfichierCSV();
    TfichierCSV(const TfichierCSV&) = delete;
    TfichierCSV& operator=(const TfichierCSV&) = delete;

    // Reads the file; raises EInOutError when it cannot be read (and, for a file read piece by
    // piece, when a later piece cannot be read).
    void ouvre(const QString& nom);
    // The text as given (tests and fuzzing).
    void ouvreTexte(QString texte);
    // Back to the first line.
    void reouvre() { pos_ = 0; }
    bool fin() const { return pos_ >= taille(); }
    // The next line without its break; empty at the end. The view holds until the next line.
    QStringView litLigne();
    // The lines left to read, at most `plafond`.
    int lignesRestantes(int plafond);
    // The bytes from the reading position on, for a text kept as bytes, the current line whole
    // among them with its break; false for decoded text and at the end. They hold until the
    // reading position moves.
    bool octetsRestants(const char*& debut, const char*& fin);
    // Where the line that ends at finLigne (its break, or the end of the bytes given) is followed
    // by the next one, in a text kept as bytes.
    const char* apresLigne(const char* finLigne) const;
    // Takes the lines up to `suivante` (a position given by apresLigne).
    void passeA(const char* suivante) { pos_ = base_ + (suivante - octets_.constData()); }
    // The reading position, to come back to after looking ahead.
    qsizetype position() const { return pos_; }
    void revientA(qsizetype position) { pos_ = position; }

    // The file is read by pieces rather than held whole.
    bool parPieces() const { return flux_ != nullptr; }
    // Files of at least `seuil` bytes are read by pieces of `piece` bytes (tests show the reading
    // by pieces on small files with small pieces). Gives the settings it replaces.
    static std::pair<qint64, qsizetype> FixeLectureParPieces(qint64 seuil, qsizetype piece);

private:
    qsizetype taille() const
    {
        return octetParOctet_ ? (flux_ ? tailleFlux_ : octets_.size()) : texte_.size();
    }
    template <class C> void chercheFinDeLigne(const C* d);
    template <class C> static qsizetype finDeLigne(const C* d, qsizetype n, qsizetype pos, char16_t premier,
                                                   char16_t second, qsizetype& suivante);
    void ouvreOctets(QByteArray octets);
    bool ouvreParPieces(std::unique_ptr<QFile>& f);
    void litPiece(qint64 debut, char* dans, qsizetype n);
    void assureLigne();

    bool octetParOctet_ = false;
    // Bytes pos base_.. of the file: the whole file, unless flux_ reads it by pieces.
    QByteArray octets_;
    qsizetype base_ = 0;
    // The last break held with a byte after it (the end of the file once it is held).
    qsizetype dernierSaut_ = -1;
    std::unique_ptr<QFile> flux_;
    qsizetype tailleFlux_ = 0;
    qsizetype piece_ = 0;
    char dernier_ = 0;
    // The CR and LF of each piece of the file read by pieces, for the count of the lines left.
    std::vector<std::array<qint64, 2>> sautsPieces_;
    QByteArray brouillon_;
    QString texte_;
    QString ligne_; // the current line widened from octets_
    qsizetype pos_ = 0;
    // The break of the file: CR LF, LF CR, or one character.
    char16_t breakPremier_ = u'\n';
    char16_t breakSecond_ = 0;
};

// The fields of one line. A field is a view into the line or into a text of the list's own
// (a quoted field with a doubled quote, a field that cleaning changed): it stays valid until
// the next line is split.
class TlisteChampsCSV {
public:
    static constexpr int maxChamps = 101;

    // Splits at the separator only; with guillemets, a field that begins with a double quote
    // runs to the closing one (a doubled quote standing for one) and loses its quotes. An empty
    // line has no field. Fields past the 101st are not kept, only counted.
    void decoupe(QStringView ligne, QChar separateur, bool guillemets);
    int count() const { return static_cast<int>(champs_.size()); }
    // The fields the line holds, kept or not, an empty last field not counted.
    int total() const { return total_; }
    QStringView operator[](int j) const
    {
        return j >= 0 && j < count() ? champs_[static_cast<std::size_t>(j)] : QStringView();
    }
    QString texte(int j) const { return operator[](j).toString(); }
    void remplace(int j, QStringView s);
    void remplace(int j, QString s);

private:
    std::vector<QStringView> champs_;
    std::array<QString, maxChamps> propres_;
    int total_ = 0;
};

// Whether a line, or several joined, ends inside a quoted field as TlisteChampsCSV::decoupe
// splits it: a field that begins with a double quote runs to the closing one. A null separator
// stands for any of ";", "," and TAB (the separator is not known yet).
class TguillemetsCSV {
public:
    explicit TguillemetsCSV(QChar separateur) : separateur_(separateur) {}
    // Walks on through the text; true while a quoted field is open at its end.
    bool avance(QStringView texte);

private:
    QChar separateur_;
    bool ouvert_ = false;
    bool debutChamp_ = true;
};

// Columns, names and units of a table: 0..100.
inline constexpr int maxColonnesCSV = 101;

struct EtatImportCSV {
    QString nomFichier;
    bool nouveau = true;
    bool isPasco = false;
    bool resultat = false;
    TfichierCSV fichier;
    QString ligne; // the current line while the dialect is being recognised
    QChar separateur = u',';
    TlisteChampsCSV liste;
    bool guillemets = true; // the field list honours double quotes
    bool finDonnees = false;
    bool ligneValide = false;
    int nbreColonnes = 0;
    std::array<QString, maxColonnesCSV> noms;
    std::array<QString, maxColonnesCSV> unites;
    std::array<int, maxColonnesCSV> colonneGrandeur{};
    // Fields of the current line found to be text.
    std::bitset<256> colonnesTexte;
    // Names of quantities to delete once the rows are loaded (letter case counts: "T" is not "t").
    QStringList aSupprimer;
    bool uniteTrouvee = false;
    bool entetesNoms = false;
    // No line of the file has a separator: the file is one column.
    bool uneColonne = false;
    int colonneDateHeure = grandeurInconnue;
    int colonneHeure = grandeurInconnue;
    int colonneDate = grandeurInconnue;
    TformatsDate formatsDate;
    // The ISO rule switched the dates of the rest of the file to year/month/day.
    bool dateISO = false;
    QString commentaire;
    // Quantities and pages the document had before the call: an added page never deletes them.
    int grandeursAvant = 0;
    int pagesAvant = 0;
    // Data lines that held fewer fields than the header: their rows were kept with the missing
    // cells empty, and the user is told how many there were.
    int lignesCourtes = 0;
    // The current line was read by LitLigneNombres: its values are in `valeurs`, not in `liste`,
    // and `videsNombres` tells its empty fields from its unreadable ones (both NaN).
    bool ligneNombres = false;
    std::array<double, maxColonnesCSV> valeurs{};
    std::bitset<maxColonnesCSV> videsNombres;
    // The physical lines that a quoted field holding line breaks joined into the current line.
    QString lignesJointes;
    // What the reading left out or could not read, told to the user in one message once the
    // table is read. Lines inside a table that hold no row of it; cells whose text is no value,
    // by column (only the columns that keep their quantity count); columns past the 100th, or
    // past the quantities a document can hold.
    int lignesLaissees = 0;
    std::array<int, maxColonnesCSV> illisibles{};
    // Lines past the rows a page can hold.
    int lignesAuDela = 0;
    int colonnesLaissees = 0;
    // The document could hold no more quantities from this column of the header on.
    int colonnePleine = maxColonnesCSV;
    // The header's title of each column, and the columns that took no quantity (an empty title,
    // a field past the header) yet held a value in a row that was kept: named to the user.
    std::array<QString, maxColonnesCSV> titres;
    std::bitset<maxColonnesCSV> colonnesPerdues;
    // The columns that held words and not one number: their quantity goes, and the user is told
    // which (`column 2 "U (V)"`).
    QStringList colonnesDeMots;
    // The columns whose quantity took a name other than the one their title gives (a name
    // taken, a title of no letter), each as the user is told it: `column 9 "€€ (V)" is named Var8`.
    QStringList renommees;
    // The columns of a merged file whose title names no experimental variable of the document,
    // each with the variable it went into by its place: `column 1 "n" went into t`.
    QStringList parPosition;
    // Column j received a value in a row that was kept: an empty cell of it afterwards belongs to
    // a run that ended earlier than the others, or to a gap, not to a row that is no row.
    std::bitset<maxColonnesCSV> colonnesLues;
    // An instrument's file added as a page: each of its quantities with the conversion from the
    // file's unit to the document's.
    std::vector<std::pair<int, TconversionFusion>> conversionsLecteur;
};

// ---- The shared line machinery

// Reads the next line into `liste`, cleans and classifies it (finDonnees, ligneValide,
// nbreColonnes, colonnesTexte). A line is a data line when it has no text field, or when at
// least one field is a number and the text does not stand in its first field of a table of
// fewer than five columns. A quoted field that holds line breaks takes the lines up to its
// closing quote (when that comes within a hundred lines; else the line is read alone).
void LitChampsCSV(EtatImportCSV& e);
// The same for a data line of plain numbers of a text kept as bytes (digits, signs, points,
// commas and exponents between the separators), read in place into `valeurs` (NaN for a missing
// or unreadable one), which gives the values and the classification LitChampsCSV would; false,
// nothing read, for any other line, which LitChampsCSV then reads.
bool LitLigneNombres(EtatImportCSV& e);
// One field trimmed, with the primes, accented letters, degree and superscript two of UTF-8
// text read as 8-bit text folded back.
QString NettoieChamp(QStringView s);
// The current line can name the columns. Empty fields among the first seven get default names.
bool EstLigneNoms(EtatImportCSV& e);
// Splits header field j into noms[j] and unites[j]: "name (unit)", "name en unit".
void AnalyseEntete(EtatImportCSV& e, int j);
// Keeps the letters of names (the Greek ones too) and the digits; an accented letter becomes its
// base letter and a superscript digit its digit; drops the rest.
QString NomSansAccent(QStringView s);
// A number of a table field: the first "," or "." is the decimal separator; NaN when the text
// is not a number.
double ChampVersReel(QStringView s);
// A line without the characters U+0000 and U+0001 (UTF-16 text read as 8-bit text).
QString LitLigneSansNul(EtatImportCSV& e);
// A time of day "h:m" or "h:m:s[.f]" as a fraction of a day; NaN when unreadable.
double LitHeureCSV(QStringView s);
// A date in the order of `formats` (a first field of four digits is a year), optionally followed
// by a blank and a time of day, as a day count from 30 December 1899; NaN when unreadable.
double LitDateCSV(QStringView s, const TformatsDate& formats);

// ---- What the readers do to the document

class Tpage;

// The experimental Variable of that name, made when missing, with that unit and meaning when
// made; grandeurInconnue when the document holds 100 quantities.
int CreeGrandeurCSV(const QString& nom, const QString& unite, const QString& sens);
// The page has room for row r (it grows when needed); false past the rows a page can hold.
bool AssureLigne(Tpage& page, int r);
// Quantity k (from 0) of the document's experimental Variables; grandeurInconnue when there are
// fewer.
int VariableExp(int k);
inline void AjouteASupprimer(EtatImportCSV& e, const QString& nom)
{
    if (!e.aSupprimer.contains(nom))
        e.aSupprimer << nom;
}
// Deletes the quantities named in aSupprimer that this import made.
void SupprimeGrandeursCSV(EtatImportCSV& e);

// ---- The dialect readers, called by ImporteFichierCSV on its state

void ImportePasco(EtatImportCSV& e);
void ImporteOscilloRecord(EtatImportCSV& e);
void ImporteOscilloMemoire(EtatImportCSV& e);
void ImporteOscilloDescription(EtatImportCSV& e);
void ImporteCameraIR(EtatImportCSV& e);
void ImporteUviLine(EtatImportCSV& e);
void ImporteConductimetre(EtatImportCSV& e);
