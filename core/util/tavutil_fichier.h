#pragma once
// Lines of the native text document. While a document is written or read there is exactly one open
// file, fichierTexte; the document reader and writer open and close it, and every window that keeps
// settings in the document writes and reads its lines through the routines below, strictly in the
// same order. The file holds one byte per character: Greek letters, µ and superscripts have codes
// of the program's own. A document whose texts hold characters those bytes cannot carry is stored
// as UTF-8 instead, behind a byte-order mark that tells the reader so.
#include "util/erreurs.h"
#include "util/tavutil_couleurs.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

class QFileDevice;

// How the text lines of a file being written are stored.
enum class TcodageTexte : std::uint8_t {
    // One byte per character through the program's byte table; a character without a byte of its
    // own is stored as the nearest one ("κ" as "k", "?" for the rest).
    octets,
    // The same bytes, but a text that would not read back as it was raises ETexteHorsOctets.
    octetsExacts,
    // UTF-8, the file opening with the byte-order mark: every line then reads back as it was.
    utf8
};

// A text line that one byte per character cannot carry, met while writing in octetsExacts.
class ETexteHorsOctets : public std::exception {
public:
    const char* what() const noexcept override { return "text beyond single bytes"; }
};

class TfichierTexte {
public:
    TfichierTexte();
    ~TfichierTexte();
    TfichierTexte(const TfichierTexte&) = delete;
    TfichierTexte& operator=(const TfichierTexte&) = delete;

    // Opens an existing file for reading; False when it cannot be opened.
    bool OuvreLecture(const QString& nomFichier);
    // Opens the file for writing. The lines go to a temporary file in the same folder, which
    // replaces the file only when Ferme succeeds: a write that fails halfway leaves the old file as
    // it was. A device is written to directly. Raises EInOutError when the file cannot be
    // created. In UTF-8 the byte-order mark is written at once. With `garde`, every byte written
    // is also kept in memory, as OuvreEcritureMemoire keeps it, but the runs EcritBrut is told to
    // give the file alone; PrendMemoire takes them once the file is closed.
    void OuvreEcriture(const QString& nomFichier, TcodageTexte codage = TcodageTexte::octets, bool garde = false);
    // Opens for writing into memory: the lines are kept until PrendMemoire takes them.
    void OuvreEcritureMemoire(TcodageTexte codage = TcodageTexte::octets);
    // How the text lines of the file being written are stored; for a file being read, whether
    // its lines are UTF-8 (utf8) or single bytes (octets).
    TcodageTexte Codage() const { return codage_; }
    void FixeCodage(TcodageTexte codage) { codage_ = codage; }
    // The bytes written into memory so far.
    qsizetype TailleMemoire() const { return memoire_.size(); }
    // What was written into memory, taken: the memory is empty afterwards.
    QByteArray PrendMemoire() { return std::exchange(memoire_, {}); }
    // Closes the file; for a written file, puts it in place of the old one, raising EInOutError
    // when the lines could not all be stored (the old file then stays).
    void Ferme();
    // Closes a file being written without putting it in place: the old file stays as it was.
    void Abandonne();
    bool EstOuvert() const;
    // True when nothing is left to read (also when no file is open for reading).
    bool FinAtteinte() const;

    // One line without its end (LF, and a CR before it); empty at the end of the file; raises
    // EInOutError when no file is open for reading or the read fails.
    QByteArray LitOctets();
    // Writes the bytes and a CR LF; raises EInOutError when the write fails.
    void EcritOctets(const QByteArray& octets);
    // Writes the bytes as they are: whole lines, each already ended by CR LF (long runs of rows
    // are written in one piece), which start going to the disk every few MiB. Raises EInOutError
    // when the write fails. With `garde` false, a file that keeps its bytes in memory too (see
    // OuvreEcriture) does not keep these.
    void EcritBrut(QByteArrayView octets, bool garde = true);

private:
    std::unique_ptr<QFileDevice> fichier_;
    bool ecriture_ = false;
    bool enMemoire_ = false;
    bool garde_ = false; // a file whose bytes are also kept in memory_
    QByteArray memoire_;
    qint64 versDisque_ = 0; // the bytes from which the disk has not yet been asked to take them
    TcodageTexte codage_ = TcodageTexte::octets;
};

// A file opened to be written in place of nomFichier: the bytes go to a temporary file in the same
// folder, which takes the file's place only once ValideFichierEcrit succeeds, so that a write that
// fails halfway leaves the old file as it was; a link keeps pointing at the file replaced, and a
// device or a pipe is written to directly. Raises EInOutError when it cannot be created.
std::unique_ptr<QFileDevice> OuvreFichierEcriture(const QString& nomFichier);
// Puts the written file in place (a device is flushed); raises EInOutError when the bytes could not
// all be stored, the old file then staying.
void ValideFichierEcrit(QFileDevice& fichier);
// Drops what was written: the old file stays as it was.
void AbandonneFichierEcrit(QFileDevice& fichier);
// Writes the bytes as the whole file nomFichier, in the same way: raises EInOutError when they
// cannot all be stored, the old file then staying as it was.
void EcritFichierEntier(const QString& nomFichier, const QByteArray& octets);

extern TfichierTexte fichierTexte;
// The end of fichierTexte was met or a read failed: every line read gives "" until
// LitEnTeteFichier reads the first line of a newly opened file.
extern bool finFichier;
// The last line returned by LitLigne, LitLigneOctets or LitEnTeteFichier.
extern QString ligneCourante;
// Lines asked for after the end of fichierTexte since it was opened for reading. A document that
// ends where it should is asked for one line past its end; one that ends inside a section, for
// more.
extern int lecturesApresFin;

// Opens the block of a window ("£0 FOURIER") and a section of n lines ("&5 FENETRE").
inline const QString MarqueurFichier = QStringLiteral("£");
inline const QString MarqueurSection = QStringLiteral("&");

// Writing: each raises EInOutError when the write fails. Lines end with CR LF.
// A text line, whole whatever its length. In single bytes, a character without a byte of its own
// is written "?", except "≤" and "≥", written "<=" and ">=" as expressions read them; "{", "|",
// "}", "~", DEL and "Â", whose bytes the byte table reads as other characters or drops, are
// written after a byte 194, so that they read back as they were. In UTF-8, the text as it is.
// Raises ETexteHorsOctets in octetsExacts when the text would not read back as it was.
void EcritLigne(const QString& ligne);
// A plain line in Windows-1252, as LitLigne reads it back; a character outside it is written "?"
// (in octetsExacts it raises ETexteHorsOctets). In UTF-8, the text as it is.
void EcritLigneAnsi(const QString& ligne);
// The head line of a section: the marker ("£" for the document's sections and the windows'
// blocks, "&" for the sections of a page or of a block), the count of lines that follow, a blank
// and the keyword: "&2 OPTIONS".
void EcritEnTete(const QString& marqueur, int n, const QString& motCle);
// Width of a number written by EcritReelLigne.
inline constexpr int largeurReelFichier = 23;
// Puts x in the 23-character form of EcritReelLigne into sortie[0..22].
void FormatReelFichier(double x, char* sortie);
// The 15 significant digits of a (finite, >= 0) rounded to nearest, ties to even, as the integer
// of [10^14, 10^15) they make (0 for zero), and the decimal exponent of the first digit: those of
// std::to_chars in the scientific form with 14 decimals, found without it. False for the numbers
// of 10^42 and more, which only std::to_chars gives.
bool QuinzeChiffres(double a, unsigned long long& chiffres, int& exposant);
// A number in the 23-character exponent form " 1.50000000000000E+0002"; "Nan", "+Inf" and "-Inf"
// right-aligned in 23 characters. The point is the separator whatever the locale.
void EcritReelLigne(double x);
void EcritEntierLigne(int n);
void EcritBooleenLigne(bool b);

// Reading: errors end the reading instead of raising (finFichier, empty lines, NaN, the default).
// A file that begins with the UTF-8 byte-order mark has every line read as UTF-8; a byte there that
// is no UTF-8 reads as it would in a file of single bytes, so that what is read is saved as read.
// A line as Windows-1252 text, without the stray "Â" that a re-save as UTF-8 put in front.
QString LitLigne();
// A text line written by EcritLigne, through the program's byte table; a byte 194 is dropped, except
// before one of the characters EcritLigne writes after it, which then reads as it is.
QString LitLigneOctets();
// The next line's bytes as they are (without CR LF); empty, with finFichier set, at the end of the
// file or when the read fails. ligneCourante is left alone: the rows of a page are read this way.
QByteArray LitLigneBrute();
// Makes these bytes, read by LitLigneBrute, the current line as LitLigne would have given it.
void FixeLigneCourante(const QByteArray& octets);
// A field of a data row: a number with "." or "," as its decimal separator, as TexteVersReel
// reads it; NaN when it is not one.
double ChampVersReel(QByteArrayView champ);
// One number line: NaN when it holds no number written with the point (an empty line included) or
// the old missing-value mark 1E-26, and at the end of the file. "+Inf" and "-Inf" are the
// infinities. finFichier is left alone.
void LitReelLigne(double& x);
// One integer line; 0 at the end of the file; raises EInOutError when the line is not an integer.
int LitEntierLigne();
// False for an empty line or one that begins with "0".
bool LitBooleenLigne();
// A colour stored as its integer in the user's locale; defaut on any error. Leaves ligneCourante.
TColor LitCouleurLigne(TColor defaut);
// The count of a section line ("&12 OPTIONS" gives 12); 0 without digits. Raises EInOutError
// when the count is too large for an integer.
int NombreEnTete(const QString& ligne);
// A section whose count comes from the file needs one more line: raises EInOutError ("File read
// error") when fichierTexte has none left, so that a count larger than the file stops at its end.
void ExigeLigne();
// Reads the first line of a newly opened file: True when it is the program's document. A
// byte-order mark before it makes the file's lines read as UTF-8.
bool LitEnTeteFichier();
