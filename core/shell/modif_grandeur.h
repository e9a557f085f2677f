#pragma once
// The properties of one quantity or parameter as its dialog shows and changes them: what the
// dialog shows for a slot, the rename rule that rewrites the expressions, the removal of an
// uncertainty, the conversion of a calculated variable into data, and the acceptance of the
// dialog's fields in their fixed order. The dialog only gathers the fields and moves the focus.
#include "model/compile_types.h"
#include "util/enumerations.h"

#include <QString>
#include <QStringList>

class Tgrandeur;

// The uncertainties of quantity `index` and of those after it, on every page, from their new
// expressions or values; the current page is bound again after.
void RecalculeIncertitudes(int index);

// ---- Display formats

// The items of the format box, in TnombreFormat order.
QStringList LibellesFormats();

// The digits spin edit of a format: shown or not, its label and its range.
struct TchiffresFormat {
    bool visible = false;
    QString libelle;
    int minimum = 0;
    int maximum = 0;
};
TchiffresFormat ChiffresFormat(TnombreFormat format);

// ---- What the dialog shows for slot `index`

inline const QString texteVariableControle = QStringLiteral("Simulation control variable");

struct TpresentationModif {
    bool symboleActif = false; // symbol and comment may be changed
    bool uniteVisible = true;  // a text quantity has no unit
    bool calculAutoVisible = false;
    bool verrouVisible = false; // "Lock the calculated value"
    bool incertVisible = false; // the two uncertainty fields and their reset
    QString genre;              // the kind line
};
TpresentationModif PresentationModif(const Tgrandeur& g, int index);

// ---- Rules on texts

// Renames as `nouveau` every name `ancien` that the expression language reads in `texte` (an
// expression line or an uncertainty expression), whatever blanks stand around it, a derivative's
// primes after it kept; texts between quotes, the unit after "_" and numbers are left. In a
// comment line, only the quantity its meaning is given to ("'x=meaning") is renamed.
QString RenommeTexte(const QString& texte, const QString& ancien, const QString& nouveau);
// The rename applied to every memo line and to both uncertainty expressions of every quantity.
void RenommeExpressions(QStringList& memo, const QString& ancien, const QString& nouveau);
// Deletes the first memo line that defines `nom` (blanks around the name and "=" allowed); False
// when none does.
bool SupprimeLigneDefinition(QStringList& memo, const QString& nom);
// An uncertainty expression as it is stored: no blank, SI prefixes after digits as powers of ten.
QString TexteIncertitude(QString texte);

// ---- Actions

// Both uncertainty expressions of the user quantity `index` emptied, and its stored uncertainty
// NaN on every page. Takes effect at once, whatever closes the dialog.
void RazIncertitude(int index);

// The fields of the dialog when OK is pressed.
struct TsaisieModif {
    QString symbole;
    bool symboleActif = false;
    QString unite;
    TnombreFormat format = fDefaut;
    int precision = 4;
    QString commentaire;
    bool affSignif = false;
    QString incertA;
    QString incertB;
    QString calculAuto;
    bool verrou = false;
    bool uniteGrapheImposee = false;
    QString uniteGraphe;
};

// Where the dialog puts the focus when it stays open.
enum class TchampModif { aucun, incertitude, unite, symbole };

struct TresultatModif {
    bool accepte = false;
    TchampModif focus = TchampModif::aucun;
    bool modification = false; // the unit or the symbol changed
};

// Applies the fields to quantity g of slot `index` in the dialog's order: uncertainties, unit,
// automatic calculation, lock, format, rename, the plain fields, the graph unit. An uncertainty
// that does not compile or a refused unit stops there and keeps the dialog open. `oldFormatU` is
// the format when the dialog was shown; a rename brings it up to date. The questions go through
// the user interface; the memo is the quantities window's expression memo.
TresultatModif AccepteModif(Tgrandeur& g, int index, TnombreFormat& oldFormatU, const TsaisieModif& saisie,
                            QStringList& memo);
