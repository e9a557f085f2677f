#pragma once
// How the program comes up: one running copy per user, the shared units made ready before any
// window, then the start-up windows, then the event loop.
#include <QString>
#include <QStringList>

class QApplication;
class TFTavinexoMain;

namespace plateforme {
class ServeurInstance;
}

// True for a switch of the command line ("/N", "/O-"...): an argument that begins with "/" and is
// no path, that is holds no other "/" and names no existing file.
bool EstOptionLigneCommande(const QString& argument);
// The switches among the arguments, in order.
QStringList OptionsLigneCommande(const QStringList& arguments);

// The file named by a command line: the arguments that are no switches, joined with single
// blanks (so that a path with a blank, split by the shell, is whole again). Empty arguments are
// skipped. A relative name is made absolute in the folder the program was started from.
QString TexteLigneCommande(const QStringList& arguments);

// True when one argument is exactly "/N" or "/n" (the first one found ends the look); a run so
// started beside a running one does not offer the autosave file, nor write it (recuperationAutorisee
// cleared).
bool AutoriseNouvelleInstance(const QStringList& arguments);

enum class TissueInstance {
    premiere, // no copy of ours runs, or it did not take the command line: a normal start
    seconde,  // a copy runs, and "/N" lets this one run beside it
    remise    // the running copy was raised and given the command line: this start ends
};

// The single-instance rule, run before the folders are known and before any window exists. A
// copy that runs on listens on `nomServeur` through `serveur`, or takes the name as soon as the
// copy holding it ends. An empty name (no private place for it) makes every start a normal one.
TissueInstance VerifInstanceUnique(const QStringList& arguments, const QString& nomServeur,
                                   plateforme::ServeurInstance& serveur);

// Hands the command line to the copy listening on `nomServeur`, which comes forward and opens the
// file it names (nothing is opened when no argument names one). False when none answers.
bool EnvoieLigneCommande(const QString& nomServeur, const QStringList& arguments);

// "/DDE" followed by a macro line: this start only sends the line to the running copy's macro
// service `nomService` and ends. Returns the process's exit code (0 when the copy took it), or
// -1 when the command line is no such command.
int CommandeMacroLigneCommande(const QStringList& arguments, const QString& nomService);

// The document readers and the windows a document names, registered before the frame is made.
void EnregistreFenetresProgramme();
// What the frame is given once made: the native writer, the keyboard-entry dialog, the frame's
// dialogs and every window kind it makes on demand (the macro service aside).
void CableProgramme(TFTavinexoMain& cadre);

// The whole run of the program, from the single-instance rule to the end of the event loop; the
// process's exit code.
int Demarre(QApplication& application);
