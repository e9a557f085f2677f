#pragma once
// Small routines on texts: LaTeX forms of names and texts, character classes of quantity names,
// units and data lines, blanks and widths, the variable-name list that ignores the "Cte:"
// prefix, and the child elements with which the XML writers and readers store values.
#include <QChar>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "util/tavutil_couleurs.h"

class QXmlStreamReader;
class QXmlStreamWriter;

// ---- LaTeX forms

// One character for math mode: Greek letters and symbols as commands, superscripts as ordinary
// digits and signs, "#", "%" and "&" escaped, accented letters as text; a character that LaTeX
// cannot set becomes "?".
QString CaractereVersLatexMath(QChar c);
QString ChaineVersLatexMath(const QString& s);
// Any text for running text, written so that it prints as it reads: the characters that LaTeX
// reads as commands ("\", "{", "}", "$", "_", "~", "^", "#", "%", "&") escaped, symbols and Greek
// letters as inline math, runs of superscripts as "$^{...}$" ("m·s⁻²" gives "m$\cdot$s$^{-2}$"),
// a hyphen that starts a number as a minus sign, the pairs the fonts would join kept apart,
// control characters left out, and a character that LaTeX cannot set written "?".
QString TexteBrutVersLatex(const QString& s);

// ---- Character classes and text helpers

// A letter of quantity names: A..Z, a..z and the Greek letters.
bool IsLettre(QChar c);
// A letter of names, a digit, the apostrophe, the double quote or "%".
bool IsCaractereNom(QChar c);
// A character that may be typed in a unit field: every character of the unit texts the unit
// reader takes (letters, digits, exponents and their signs, "/", the separators of factors,
// "°", "%"), and the apostrophe.
bool IsCaractereUnite(QChar c);
// The data-line test of the importers: only numbers (an SI prefix letter may follow a digit)
// and separators, with at least one number character.
bool IsLigneNombres(const QString& ligne);
// An empty or blank line, or one whose first non-blank character is "'" or ";".
bool IsLigneCommentaire(const QString& ligne);
// Removes every character with a code of 32 or less.
void SupprimeEspaces(QString& s);
// Removes every character with a code of 32 or less or above that of "z".
void GardeAsciiImprimable(QString& s);
// Non-overlapping occurrences of motif, searched from left to right; 0 for an empty motif.
int CompteOccurrences(const QString& s, const QString& motif);
// s filled with c up to largeur characters, or cut to largeur.
QString CompleteCaracteres(const QString& s, int largeur, QChar c);
QString CompleteEspaces(const QString& s, int largeur);
// Prefix of a constant listed among variables.
inline const QString prefixeCte = QStringLiteral("Cte:");
// Entry that separates variables from constants in the lists of names.
inline const QString separateurListe = QStringLiteral("________________");
// s without its first four characters when it holds "Cte:".
QString SansPrefixeCte(const QString& s);

// A list of variable names in which constants appear as "Cte:" + name.
class TstrListe : public QStringList {
public:
    using QList<QString>::QList;
    // The first entry equal to Item once its "Cte:" prefix is set aside; for the separator,
    // the entry above it; -1 when none matches.
    int MyIndexOf(const QString& Item) const;
};

// ---- Delimited texts (a list kept in one field)

// The items joined by delimiteur. An empty item, or one holding a character up to the blank, a
// double quote or the delimiter, is written between double quotes, its quotes doubled.
QString TexteDelimite(const QStringList& items, QChar delimiteur);
// The items of such a text. A quoted item runs to its closing quote (two quotes stand for
// one); an unquoted one ends at the delimiter or at any character up to the blank, and blanks
// and control characters between items are skipped, so that an empty unquoted item (as older
// files hold) is lost unless it ends the text.
QStringList DecoupeTexteDelimite(const QString& texte, QChar delimiteur);

// ---- XML child elements
//
// The documents are written and read as streams (QXmlStreamWriter and QXmlStreamReader of Qt
// Core): no document tree is kept. A writer helper writes one complete child element inside
// the element that is open in the writer; the attributes that the element carries are given
// with it, in order. A reader helper takes the reader positioned on the start of an element
// (after the caller has read its attributes) and consumes the element up to its end.

using TattributsXml = QList<QPair<QString, QString>>;

// The text without the characters an XML document cannot hold (control characters other than the
// tab and the line ends, unpaired surrogates, U+FFFE and U+FFFF): a writer given one of them would
// leave a file that no reader opens. The helpers below pass their texts and attributes through it.
QString TexteXmlValide(const QString& texte);

void AjouteNoeudTexte(QXmlStreamWriter& parent, const QString& nom, const QString& valeur,
                      const TattributsXml& attributs = {});
void AjouteNoeudEntier(QXmlStreamWriter& parent, const QString& nom, int valeur,
                       const TattributsXml& attributs = {});
// The value written with a point as decimal separator.
void AjouteNoeudReel(QXmlStreamWriter& parent, const QString& nom, double valeur,
                     const TattributsXml& attributs = {});
// A date-time counted in days from 30 December 1899 (the time of day as fraction), written in
// the user's short date format followed, unless it is midnight, by the time with seconds.
// Empty when the value is not a date.
void AjouteNoeudDate(QXmlStreamWriter& parent, const QString& nom, double valeur,
                     const TattributsXml& attributs = {});
// "1" or "0".
void AjouteNoeudBooleen(QXmlStreamWriter& parent, const QString& nom, bool valeur,
                        const TattributsXml& attributs = {});
// The colour's name ("clRed") or "$" and eight hexadecimal digits.
void AjouteNoeudCouleur(QXmlStreamWriter& parent, const QString& nom, TColor valeur,
                        const TattributsXml& attributs = {});

// False only when the element's text is "0".
bool LitNoeudBooleen(QXmlStreamReader& noeud);
// The element's text as a decimal integer; 0 when it is not one.
int LitNoeudEntier(QXmlStreamReader& noeud);
// The element's text as a number, either decimal separator; NaN when it is not one.
double LitNoeudReel(QXmlStreamReader& noeud);
// A colour name, or an integer in decimal or hexadecimal ("$" or "0x"); raises EErreur
// when the text is neither.
TColor LitNoeudCouleur(QXmlStreamReader& noeud);
