#pragma once
// The LaTeX output of the program: one list of lines, filled in the order of the report by the
// LaTeX export, the graphs' TikZ pictures and the result texts, then written to a file. Texts
// are converted for LaTeX here; lines given to AjouteLigneLatex go in as they are.
#include "model/compile_types.h"

#include <QString>
#include <QStringList>

#include <cstdint>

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
// Whether a text handed over is LaTeX already or a text to convert (TexteBrutVersLatex).
enum class TtexteLatex : std::uint8_t { texte, latex };
// Running text, converted for LaTeX.
void AjouteTexteLatex(const QString& texte);
void AjouteParagrapheLatex(const QString& titre);
// A list item of a text, converted for LaTeX.
void AjouteItemLatex(const QString& texte);
// A list of those lines, without bullets when sansPuces; nothing at all without lines, as LaTeX
// refuses a list without items.
void AjouteListeLatex(const QStringList& lignes, bool sansPuces, TtexteLatex forme = TtexteLatex::texte);
// The rows of the tabulars of a table: more would run off their page.
inline constexpr int lignesTabularLatex = 30;
// An empty line and a tabular with one centred, ruled column per grid column; its first
// lignesTitre rows are its head. The cells below the head are the texts a window shows, written
// so that they print as they read (TexteBrutVersLatex); so is the head unless it is LaTeX. A
// table of more than lignesTabularLatex rows is written as several tabulars, each headed by
// that head, so that it breaks across pages. The quantities window builds the titles and units of
// its grids for the report while modeLatex is set, so that they are LaTeX already; the heads of
// the other windows' tables are the texts they show.
void AjouteTableauLatex(const TgrilleTextes& grille, int lignesTitre = 0,
                        TtexteLatex titres = TtexteLatex::texte);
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

// Sets modeLatex for its lifetime and gives the mode before it back: the report's texts are
// LaTeX, the texts a window builds for the screen are not.
class TmodeLatex {
public:
    explicit TmodeLatex(bool actif);
    ~TmodeLatex();
    TmodeLatex(const TmodeLatex&) = delete;
    TmodeLatex& operator=(const TmodeLatex&) = delete;

private:
    bool avant_;
};
