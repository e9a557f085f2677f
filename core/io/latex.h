#pragma once
// The LaTeX output of the program: one list of lines, filled in the order of the report by the
// LaTeX export, the graphs' TikZ pictures and the result texts, then written to a file. Texts
// are converted for LaTeX here; lines given to AjouteLigneLatex go in as they are.
#include "model/compile_types.h"

#include <QString>
#include <QStringList>

class TgrilleTextes;
class Tmodele;
struct Telement;

// The one LaTeX output list of the program.
extern QStringList listeLatex;

// Empties the list, then appends the preamble of a French article that loads what the other
// operations use (siunitx, enumitem, TikZ and pgfplots, mathtools), opened with \begin{document}.
void DebutDocumentLatex(const QString& titre);
void FinDocumentLatex();
// The line as it is; an empty text gives an empty line.
void AjouteLigneLatex(const QString& Ligne);
// Running text, converted for LaTeX.
void AjouteTexteLatex(const QString& texte);
void AjouteParagrapheLatex(const QString& titre);
// A list item; a text that begins with "$" is already LaTeX and goes in unconverted.
void AjouteItemLatex(const QString& texte);
// An empty line and a tabular with one centred, ruled column per grid column; cells as they are.
void AjouteTableauLatex(const TgrilleTextes& grille);
// The display equation of a model line: its quantity = its expression, in the model's colour
// when couleur.
void AjouteModeleLatex(const Tmodele& modele, bool couleur);
// The display equation of quantity index according to how it is calculated; nothing for the
// quantities that are assigned or not compiled yet.
void AjouteEquationLatex(TcodeGrandeur index);
// Writes the list to the file NomFichier (replaced), UTF-8, one line each. Raises EInOutError
// when the file cannot be created or written.
void EcritFichierLatex(const QString& NomFichier);

// The LaTeX mathematics of an expression tree; empty for none.
QString ElementVersLatex(const Telement* p);
