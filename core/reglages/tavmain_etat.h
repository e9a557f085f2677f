#pragma once
// State that the main frame shares with the routines that open, build and save documents.
// modeAcquisition, where the document came from, is kept with the expression reader, which
// reads it too.
#include <QString>

#include <cstdint>

// A flag that also counts the times it was set: each change of the document sets it, so that the
// count tells whether the document changed since a given moment, whatever the flag's value.
class TdrapeauModifie {
public:
    TdrapeauModifie& operator=(bool valeur)
    {
        valeur_ = valeur;
        if (valeur)
            ++revision_;
        return *this;
    }
    // A change that leaves the flag as it is.
    void NoteChangement() { ++revision_; }
    operator bool() const { return valeur_; }
    std::uint64_t Revision() const { return revision_; }

private:
    bool valeur_ = false;
    std::uint64_t revision_ = 0;
};

// The document changed since it was read or saved.
extern TdrapeauModifie modifDonnees;
// The message of the last failed read, shown at the end of the open.
extern QString erreurFichier;
// A native file is being read.
extern bool lectureEnCours;
// Files or a table are being added to the document (cleared by the next end of an open, or
// when the table's page is announced): the graph windows skip their painting meanwhile.
extern bool ajoutEnCours;
// The windows hear of the pages just added to the document: the pages already there hold the
// rows and quantities they held, and their fits stand.
extern bool finAjoutEnCours;
// The expressions of the document just read did not compile.
extern bool erreurCompilation;
// The document was read with the places of its windows: they stay where it put them, and a save
// writes them again, whatever the user's window layout, which a document never changes.
extern bool dispositionDocument;
// The layout the document's windows follow: manual (4) when the document places them, else the
// user's own.
int DispositionEffective();
// The outside acquisition program the document came from: its full path; empty when none.
extern QString programmeAcquisition;
// False for a run started beside a running one with "/N": that run does not offer the autosave
// file for recovery, and leaves that file and its unclean-exit flag to the running one.
extern bool recuperationAutorisee;
