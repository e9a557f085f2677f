#pragma once
// The line printer: a print job on the program's printer, a current position in printer pixels,
// texts and fixed-width table cells printed line after line, page breaks, and string grids
// printed in blocks of columns or transposed. Reports, the quantities window and the graph
// windows print through it.
//
// One job at a time: DebutImpression opens it, FinImpression closes it. The printer goes to the
// system's printer, to a PDF file once DirigeImpressionVersPdf names one (tests), or, without a
// printer, to the PDF file the user names for each print.
#include "util/grilletextes.h"

#include <QString>

class QAbstractItemModel;
class QPainter;
class QPrinter;
class QWidget;

// The display texts of an item model seen as a grid of texts.
class TgrilleModele : public TgrilleTextes {
public:
    explicit TgrilleModele(const QAbstractItemModel& modele) : modele_(modele) {}
    int NbreColonnes() const override;
    int NbreLignes() const override;
    QString Texte(int colonne, int ligne) const override;

private:
    const QAbstractItemModel& modele_;
};

enum TorientationImpression { poPortrait, poLandscape };

// State of the job, in printer pixels.
extern int xImpression;
extern int yImpression;
extern int margeImpression;
extern int droiteImpression; // page width - margin
extern int basImpression;    // page height - margin
extern int largeurPageImpression;
extern int hauteurPageImpression;
extern TorientationImpression orientationImpression; // the printer's orientation before the job

// The program's printer, made on first use.
QPrinter& Imprimante();
// Sends what is printed from now on to the PDF file `chemin`; an empty name gives the system's
// printer back.
void DirigeImpressionVersPdf(const QString& chemin);
// True when a job can start: the printer goes to the file DirigeImpressionVersPdf named, or the
// system has a printer. Without one, the user names the PDF file of each print, and is asked
// before one that exists is replaced (False when they cancel).
bool ImprimantePrete(QWidget* parent);
// The painter of the job in progress (null outside a job), for callers that draw pictures.
QPainter* PeintreImpression();
// The height of a printed line.
int HauteurLigneImpression();

// Opens a job in the given orientation; y := 0, then the print header (nomUtilisateur) is
// printed as the first line and y receives the next line's position. A printer that cannot
// start raises EInOutError and leaves no job open.
void DebutImpression(TorientationImpression orientation, int& y);
// Opens a job named `titre` without the print header: y := 0. Raises EInOutError as
// DebutImpression does.
void OuvreImpression(TorientationImpression orientation, const QString& titre, int& y);
// The printer's own orientation, as its set-up left it.
TorientationImpression OrientationImprimante();
// Prepares the page for printing from y (raised to the margin; a new page when y is past the
// bottom).
void InitPageImpression(int& y);
void FinImpression();
void NouvellePageImpression();
// Next line at the margin, on a new page when it would not end above the bottom margin.
int LigneSuivanteImpression();
void ImprimeTexte(const QString& texte);
int ImprimeLigne(const QString& texte, int& y);
// Starts a new page unless nbreLignes + 1 lines fit from y; otherwise leaves an empty line.
void ReserveLignesImpression(int nbreLignes, int& y);
// Prints a table cell of width `largeur` in column `colonne` of the current line.
void ImprimeCellule(const QString& texte, int largeur, int colonne);
// Prints a grid: about 64 of its rows in blocks of columns that fit the page, or, with
// permuteTableau and fewer columns than rows, transposed (each column of the grid becomes lines;
// more than 64 rows are refused with an error box). y receives the position after it.
void ImprimeGrille(const TgrilleTextes& grille, int& y);
void ImprimeGrille(const QAbstractItemModel& grille, int& y);

inline const QString texteTableauTropGrand = QStringLiteral("Printing large tables is not allowed.");
