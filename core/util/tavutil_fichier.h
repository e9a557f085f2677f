#pragma once
// Lines of the native text document. While a document is written or read there is exactly one open
// file, fichierTexte; the document reader and writer open and close it, and every window that keeps
// settings in the document writes and reads its lines through the routines below, strictly in the
// same order. The file holds one byte per character: Greek letters, µ and superscripts have codes
// of the program's own.
#include "util/erreurs.h"
#include "util/tavutil_couleurs.h"

#include <QString>
#include <memory>

class QFile;

class TfichierTexte {
public:
    TfichierTexte();
    ~TfichierTexte();
    TfichierTexte(const TfichierTexte&) = delete;
    TfichierTexte& operator=(const TfichierTexte&) = delete;

    // Opens an existing file for reading; False when it cannot be opened.
    bool OuvreLecture(const QString& nomFichier);
    // Creates or replaces the file for writing; raises EInOutError when that fails.
    void OuvreEcriture(const QString& nomFichier);
    // Closes the file; raises EInOutError when the last lines of a written file could not be stored.
    void Ferme();
    bool EstOuvert() const;
    // True when nothing is left to read (also when no file is open for reading).
    bool FinAtteinte() const;

    // One line without its end (LF, and a CR before it); empty at the end of the file; raises
    // EInOutError when no file is open for reading or the read fails.
    QByteArray LitOctets();
    // Writes the bytes and a CR LF; raises EInOutError when the write fails.
    void EcritOctets(const QByteArray& octets);

private:
    std::unique_ptr<QFile> fichier_;
    bool ecriture_ = false;
};

extern TfichierTexte fichierTexte;
// The end of fichierTexte was met or a read failed: every line read gives "" until
// LitEnTeteFichier reads the first line of a newly opened file.
extern bool finFichier;
// The last line returned by LitLigne, LitLigneOctets or LitEnTeteFichier.
extern QString ligneCourante;

// Opens the block of a window ("£0 FOURIER") and a section of n lines ("&5 FENETRE").
inline const QString MarqueurFichier = QStringLiteral("£");
inline const QString MarqueurSection = QStringLiteral("&");

// Writing: each raises EInOutError when the write fails. Lines end with CR LF.
// A text line, one byte per character, whole whatever its length; a character without a byte of
// its own is written "?", except "≤" and "≥", written "<=" and ">=" as expressions read them.
void EcritLigne(const QString& ligne);
// A number in the 23-character exponent form " 1.50000000000000E+0002"; "Nan", "+Inf" and "-Inf"
// right-aligned in 23 characters. The point is the separator whatever the locale.
void EcritReelLigne(double x);
void EcritEntierLigne(int n);
void EcritBooleenLigne(bool b);

// Reading: errors end the reading instead of raising (finFichier, empty lines, NaN, the default).
// A line as Windows-1252 text, without the stray "Â" that a re-save as UTF-8 put in front.
QString LitLigne();
// A text line written by EcritLigne, through the program's byte table.
QString LitLigneOctets();
// One number line: NaN when it holds no number written with the point (an empty line included) or
// the old missing-value mark 1E-26; 0 at the end of the file. finFichier is left alone.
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
// Reads the first line of a newly opened file: True when it is the program's document.
bool LitEnTeteFichier();
