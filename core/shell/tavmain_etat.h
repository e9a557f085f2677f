#pragma once
// State that the main frame shares with the routines that open, build and save documents.
#include <QString>

#include <cstdint>

// Where the current document came from; it decides what a new page is made from. Stored in
// documents by the text of nomsAcquisition; values from 12 up behave like acqOscilloArduino.
enum TmodeAcquisition : std::uint8_t {
    acqClavier,
    acqFichier,
    acqExterne,
    acqPressePapier,
    acqRS232,
    acqSimulation,
    acqVideo,
    acqSon,
    acqChronophoto,
    acqCourbes,
    acqArduino,
    acqOscilloArduino
};
inline constexpr const char* nomsAcquisition[] = {"CLAVIER",     "FICHIER",    "EXTERNE", "PRESSE-PAPIER",
                                                  "RS232",       "SIMULATION", "VIDEO",   "SON",
                                                  "CHRONOPHOTO", "COURBES",    "ARDUINO", "OSCILLOARDUINO"};

extern std::uint8_t modeAcquisition;
// The document changed since it was read or saved.
extern bool modifDonnees;
// The message of the last failed read, shown at the end of the open.
extern QString erreurFichier;
// A native file is being read.
extern bool lectureEnCours;
// False for a run started beside a running one with "/N": that run does not offer the autosave
// file for recovery.
extern bool recuperationAutorisee;
