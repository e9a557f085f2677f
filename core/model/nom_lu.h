#pragma once
// The names of the quantities that readers of outside files create. A file may head a column
// with any text ("RA (deg)", "%", "=t", "Phase", two columns "x"): every reader passes that text
// through here, so that each quantity it creates bears a name the name check accepts and no other
// quantity bears, and can be used in expressions.
#include "model/compile_types.h"

#include <QString>

// The letter of names that c stands for once its accent is set aside (é: e, É: E, ά: α, the micro
// sign: μ), or a null character.
QChar LettreDeBase(QChar c);

// texte kept to the characters of names: accented letters become their base letters (the micro
// sign the Greek mu), every other character a name refuses goes, and so do the characters before
// the first letter.
QString CaracteresNom(const QString& texte);

// A valid, unused name for the quantity a reader found under texte: texte itself when the name
// check accepts it; else CaracteresNom(texte) cut to the longest name, when the check accepts
// that; else that text (or "V" when it is empty) followed by the first number that makes a
// free name. Leaves texteErreurCompile as it was.
QString NomGrandeurLue(const QString& texte);

// Creates the experimental quantity of genre that a reader found under texte, named
// NomGrandeurLue(texte); when the name is not texte, texte becomes the quantity's meaning, so
// that what the file said is kept. reprend: a quantity of genre already named texte is given
// instead (a reader filling the columns of the same name). grandeurInconnue when the table of
// quantities is full.
TcodeGrandeur AjouteGrandeurLue(const QString& texte, TgenreGrandeur genre, bool reprend = false);
