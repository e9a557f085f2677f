#pragma once
// The kinds of file the main frame opens, merges and saves, and who reads and writes each kind.
//
// A file is known by its extension, in any letter case. Each reader and writer registers itself
// under its kind when its code is there; a kind nobody registered fails like an unreadable file
// ("Incorrect file format"), so the frame's commands never call into code that does not exist.
//
// How a reader joins: a reader of core adds its lines to LecteursParDefaut (which the program
// runs once at start, and tests at their set-up), for instance
//     EnregistreLecteur(TformatFichier::csv, TusageLecteur::ouverture,
//                       [](const QString& nom, bool isPasco) { return ImporteFichierCSV(nom, true, isPasco); });
//     EnregistreLecteur(TformatFichier::csv, TusageLecteur::fusion,
//                       [](const QString& nom, bool) { return ImporteFichierCSV(nom, false, false); });
// A reader that lives with a window registers from the program's start-up, after
// LecteursParDefaut. The open empties the document before it calls the reader; the merge does
// not. A reader gives True on success, or False with its message in erreurFichier (left empty
// when it has told the user itself); the frame does the rest (the end of the open, the recent
// files, the caption, the recalculation after a merge).
#include <QString>

#include <cstdint>
#include <functional>

// What reads a file opened or merged, and the reader expected for it (open / merge). The
// acquisition kinds (video, son, image) are opened by their window, which builds the document
// later: their rows are registered by the main frame.
enum class TformatFichier : std::uint8_t {
    tw3,           // native document: LitFichierTw3 / AjouteFichierTw3
    csv,           // delimited text, a Pasco export too: ImporteFichierCSV (new document or not)
    txml,          // XML document: LitDocumentXML (opened; a merge is refused)
    loggerPro,     // .xmbl, .cmbl, .qmbl: ImporteLoggerPro
    video,         // video pointing window: OuvreVideo
    son,           // sound window: OuvreSon
    votable,       // ephemeris table (.xml): ImporteVOTable (new document or not)
    image,         // light-intensity window: OuvreImage (open only)
    fits,          // FITS spectrum: ImporteFichierFits / AjouteFichierFits
    hdf5,          // oscilloscope file (.h5): ImporteFichierHDF5 (open only)
    tableur,       // text table of any other extension: ImporteFichierTableur / AjouteFichierTableur
    csvHorizontal, // one variable per row: ImporteCSVhorizontal (its own command, never by extension)
    nombre
};

// The reader of a file opened as the new document (ouverture) or added to it (fusion).
enum class TusageLecteur : std::uint8_t { ouverture, fusion };

// Reads the file `nom`: True on success; False with the reason in erreurFichier (empty when the
// reader told the user itself). isPasco: the user chose the Pasco export filter. The reader of an
// acquisition kind gives True when its window took the file, the document built or not yet (the
// window waits for the user), and False only when the window refused the file.
using TlecteurFichier = std::function<bool(const QString& nom, bool isPasco)>;

// The kind of a file opened as the new document: by its extension, and by the Pasco filter for a
// ".txt". A name without extension is a native document.
TformatFichier FormatOuverture(const QString& nom, bool isPasco);
// The kind of a file merged into the document.
TformatFichier FormatFusion(const QString& nom);

// Registers the reader of a kind (an empty one takes it out).
void EnregistreLecteur(TformatFichier format, TusageLecteur usage, TlecteurFichier lecteur);
bool LecteurDisponible(TformatFichier format, TusageLecteur usage);
// Runs the reader of the kind on the file. No reader: False with "Incorrect file format". A
// reader that raises gives False with erreurFichier empty.
bool LitSelonFormat(TformatFichier format, TusageLecteur usage, const QString& nom, bool isPasco);

// ---- Saving

// The formats of Save as, in the order of its filters.
enum class TformatEcriture : std::uint8_t {
    tw3,    // "Tavinexo": EcritFichierTw3
    texte,  // "Text with tab": ExporteFichierTableur (".TXT")
    csv,    // "OpenOffice, CSV": ExporteFichierTableur
    txml,   // "Tavinexo XML": EcritDocumentXML
    python, // "Python": the Python export
    nombre
};

// Writes the document, or the export, under the name given; False when it could not (the writer
// has told the user).
using TecrivainFichier = std::function<bool(const QString& nom)>;
void EnregistreEcrivain(TformatEcriture format, TecrivainFichier ecrivain);
bool EcrivainDisponible(TformatEcriture format);
// Runs the writer of the format. No writer: False and "Incorrect file format" shown. A writer
// that raises a file error has its message shown and gives False.
bool EcritFichierFormat(TformatEcriture format, const QString& nom);

// The readers and writers of the program itself: the native and XML documents', the delimited
// tables' and Logger Pro files', and the Python export. Every other kind is left without one until its code registers it.
void LecteursParDefaut();

// What a save writes: the format and the file name.
struct TchoixEcriture {
    TformatEcriture format;
    QString nom;
    bool operator==(const TchoixEcriture&) const = default;
};
// Save on a named document: an XML document stays one under its name; any other name is written
// as a native document with the extension ".tw3".
TchoixEcriture ChoixEnregistrement(const QString& nom);
// Save as: a typed extension of a format the program writes (".tw3", ".txml", ".csv", ".txt", in
// any letter case) decides the format; else the chosen filter decides it. The name takes the
// format's extension: ".TXT" for the text export, ".py" for the Python export, ".tw3" for the
// native document, ".csv" and ".txml" (a name that ends with one of these three in any letter
// case keeps it).
TchoixEcriture ChoixEnregistrementSous(TformatEcriture filtre, const QString& nom);

// Before a file that exists is replaced: the question "<nom> already exists. Do you want to
// replace it?", No its default button; True on Yes, and when there is no such file.
bool ConfirmeRemplacement(const QString& nom);

// The name with its extension replaced by `extension` (added when it has none).
QString ChangeExtension(const QString& nom, const QString& extension);
