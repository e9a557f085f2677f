#pragma once
// The settings files: the user file `fichierIni` ("Tavinexo.ini" in the user folder), and an
// optional administrator file beside the program whose keys win over the user's and which alone
// can switch autosave off. The options dialog shows and changes the settings; the routines here
// load, reload and store them, and keep the list of outside acquisition programs.
//
// At start ChargeConfig reads the user file and then the administrator file. Before each document
// is opened or made, ResetConfig reads one file again (the administrator file when it existed at
// its last reading, else the user file), unless the user has accepted the options dialog during
// this run: the accepted values then stay in force until the program ends.
#include "reglages/options_reglages.h"

#include <QString>
#include <QStringList>

class TfichierIni;

// ---- Where the files are

struct TemplacementsOptions {
    // The administrator file: the program file's path with the extension ".ini".
    QString fichierAdministrateur;
    // The program's folder, with a final separator: the known acquisition programs are looked for
    // there first.
    QString repertoireProgramme;
    // Base names of the known acquisition programs, in the order they are looked for.
    QStringList programmesConnus;
};
extern TemplacementsOptions emplacementsOptions;

// Sets the places from the program file (empty: this process's program).
void InitialiseEmplacementsOptions(const QString& cheminProgramme = {});
// The administrator file of a program file.
QString CheminIniAdministrateur(const QString& cheminProgramme);

// ---- State of the settings

// The administrator file existed at its last reading.
extern bool configGeneraleChargee;
// The user accepted the options dialog during this run; never cleared until the next start.
extern bool modifConfig;

// ---- Reading and writing

// Loads both files at start (the dialog's creation): the acquisition list, the user file, the
// administrator file, the videos folder check, then the search of the known acquisition programs.
// Clears modifConfig. The places of the files are taken from this program when not set before.
void ChargeConfig();
// Reads one file again before a document is opened or made; nothing once modifConfig is set.
void ResetConfig();
// The readers of each file. The administrator reader reads nothing, and clears
// configGeneraleChargee, when the file does not exist.
void LitConfigUtilisateur(const TfichierIni& ini);
void LitConfigAdministrateur(const QString& fichier);
// Sets every key of the user file from the settings (other keys of the file are kept).
void EcritConfigUtilisateur(TfichierIni& ini);
// Writes the user file; a file that cannot be written is left alone without a message.
void sauveOptions();
// The end of an accepted options dialog, once its controls are copied into the settings (and the
// parameter units cleared when the unit-prefix choice changed): marks the settings as accepted,
// applies the rules that tie settings together, checks the temporary folder and writes the user
// file.
void ValideOptions();

// ---- Choices of the dialog checked before they are taken

// The temporary folder chosen in the dialog: taken only when a file can be created in it, else the
// folder in force stays. False when refused.
bool FixeRepertoireTemp(const QString& dossier);

// The coverage factor as the files store it, the item of the dialog's "Size of ellipses":
// item 0 u, 1 2.u, 2 3.u.
int ItemCoeffElargissement(double coeff);
double CoeffElargissementItem(int item);

// ---- Outside acquisition programs (listeAcquisition)

// At most this many programs.
inline constexpr int maxAcquisition = 13;
// Base name of a program, as the menus show it: no folder, no extension, upper case.
QString NomBaseAcquisition(const QString& chemin);
// Empties the list and reads section "Acquisition" of the file: each line less what precedes its
// first "=" is a path, kept when the acceptance rule takes it.
void LitListeAcquisition(const TfichierIni& ini);
// The acceptance rule: the program exists, is not in the list yet, is not the configuration
// program of the family and, with testNomBase, no entry has its base name. False when refused.
bool AjouteProgrammeAcquisition(const QString& chemin, bool testNomBase);
// Looks for the known programs in the program's folder and in the program-files folder, while
// the list has room.
void ChercheProgrammesConnus();
// "&Add acquisition": adds the chosen program, dropping the last entry of a full list first.
// False when the program is already listed.
bool AjouteAcquisitionChoisie(const QString& chemin);
// "&Delete acquisition".
void SupprimeAcquisition(int index);
// Rewrites section "Acquisition": keys "0", "1"... with the full paths, in list order.
void EcritListeAcquisition(TfichierIni& ini);
