#pragma once
// The lists of the XML document, kept in the text of one element: number lists (a page column,
// the numbers separated by single blanks) and text lists (lines joined by carriage returns, a line
// that is empty or holds a blank, a control character or a double quote written between double
// quotes, its quotes doubled). The number forms are those of ReelVersTextePoint and TexteVersReel, written
// and read without a text object per number: a page column holds up to 2^20 of them.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// ---- Numbers

// Room that FormeReelPoint needs.
inline constexpr int largeurReelPoint = 32;
// Puts into sortie the text ReelVersTextePoint gives for x (15 significant digits, the shorter of
// the fixed and scientific forms, "NAN", "INF", "-INF"); returns its length.
int FormeReelPoint(double x, char* sortie);
// Appends the number list of the n values, single blanks between them.
void AjouteListeNombres(QByteArray& texte, const double* valeurs, int n);

// One item of a number list as TexteVersReel reads it ("," or "." as decimal separator, NaN when
// it is no number); the "INF" and "-INF" the writer gives for infinities come back as such.
double ReelListe(QStringView item);
// The items of a number list, separated by any run of characters of codes up to 32, appended to
// valeurs. The bytes are those of an ASCII-compatible text.
void LitListeNombres(QByteArrayView texte, std::vector<double>& valeurs);
void LitListeNombres(QStringView texte, std::vector<double>& valeurs);

// ---- Texts

// The text list of the lines: an empty line is written as two double quotes, so that it comes
// back in its place; no line at all gives an empty text.
QString TexteListe(const QStringList& lignes);
// The text list of the cells of a text column: every cell keeps its row when read back.
QString TexteListeCellules(const QStringList& cellules);
// The lines of a text list: a quoted item runs to its closing quote (two quotes standing for one),
// any other item to the next character of code up to 32; empty unquoted items are not kept.
QStringList LignesListe(const QString& texte);
