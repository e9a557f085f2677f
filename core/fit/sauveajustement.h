#pragma once
// Turning the results of a fit into ordinary quantities of the document: fitted parameters into
// page constants, modelled values into an experimental variable, and the parameters and model
// lines into lines of the expressions of the quantities window.
#include "model/compile_types.h"

#include <QString>
#include <QStringList>

#include <array>

class Tmodele;
class Tpage;

// ---- Parameters to page constants

// The names offered: the fitted parameters in order, then, with independent pages, every name a
// page kept for its own parameters that is not listed yet, page after page.
QStringList ParametresASauver();

// The name of the constant that keeps the values of the parameter named nom. Every name of the
// document is one quantity's: a name a fitted parameter carries (in the models or on a page of its
// own) is followed by the first number that makes it free, or the name of a constant (which a
// save again overwrites). Empty when no such name can be made.
QString NomConstanteSauvee(const QString& nom);

// Saves the parameter named nom, listed at position (0-based), into its page constant (named by
// NomConstanteSauvee), created when no quantity has that name: on every page its fitted value and
// uncertainty (NaN where the page has no such parameter), with the parameter's unit and
// expression. False when the constant cannot be made (the quantity table is full). *change is
// set when the document held anything else before (the constant, a value, an uncertainty, the
// unit or the expression), and left as it was otherwise.
bool SauveParametre(const QString& nom, int position, bool* change = nullptr);

// ---- Model lines

// Replaces ancien by nouveau in texte where the occurrence is followed by ")", "*", "+", "-",
// "/" or ends the text; the character before an occurrence is not looked at.
QString RemplaceNomModele(const QString& texte, const QString& ancien, const QString& nouveau);

// The definition of a fitted model whose ordinate is named nom: "nom=expression" for an explicit
// model, "nom'=" or "nom\"=" and the expression written with nom for a differential one; empty
// for any other kind.
QString LigneModeleSauvee(const Tmodele& modele, const QString& nom);

// "name=value" of fitted parameter k in its own number format, with "_unit" when it has a unit;
// the name is that of the constant that keeps the parameter (NomConstanteSauvee).
QString LigneParametreGlobal(int k);

// Every page gets a constant per fitted parameter (named by NomConstanteSauvee) holding its fitted
// value there, with the parameter's unit and expression (uncertainties are not copied). False when
// the quantity table is full.
bool SauveParametresPages();

// ---- Modelled values to a variable

// The fitted models, 1..NbreModeles, already saved during one save.
using TmodelesSauves = std::array<bool, NbreMaxModeles + 1>;

// Saves model a under nom (a new experimental variable, or an existing one the user agrees to
// overwrite), together with every later model of the same abscissa and ordinate, each over its
// own rows. Marks those models saved. False when the name was refused (after its message) or the
// overwrite declined.
bool SauveValeurModele(int a, const QString& nom, TmodelesSauves& faits);

// Copies the values of model k on page p into the column cible, from the model's first row (the
// crossing with the previous model when there is one) to the page's last row.
void CopieValeursModele(Tpage& p, int k, TcodeGrandeur cible);
