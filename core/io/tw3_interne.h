#pragma once
// What the parts of the native document's writer share while one document is written.
#include "io/tw3_ecriture.h"

#include <QString>

#include <array>
#include <vector>

class QIODevice;
struct TsectionDifferee;

// A path without its folder, "/" and the backslash both separating folders (names written on
// other systems).
QString NomSansDossier(const QString& chemin);

struct TetatEcritureTw3 {
    int nbreParam = 0;  // fitted parameters written by each page
    QString nomFichier; // the name the document is written under, for the pages' attached files
    bool copie = false; // a copy: the pages are left exactly as they are
    // The slot of the parameter written k-th, for k = 1..nbreParam.
    TordreParametres ordreParam{};
    // The variables whose texts each page writes, in table order: the text variables, and those
    // of the kinds 18 and 20 that no expression line defines, which the reader takes for the text
    // variables of older documents and whose lines it therefore expects (empty ones).
    std::vector<int> variablesTexte;
    // The save changed the document as it wrote it (empty rows left a page, an attached file was
    // copied beside the new name): what it wrote before the change may differ from a copy's.
    bool documentChange = false;
};
extern TetatEcritureTw3 etatEcritureTw3;

// While set, the pages' long sections leave their rows here, their values copied (or, while
// sectionsEmpruntees is set, the pages' own columns named), instead of writing them.
extern std::vector<TsectionDifferee>* sectionsDifferees;
extern bool sectionsEmpruntees;
// While set, the long sections written to the file are also named here, the pages' own columns,
// at the place of their rows among the bytes the file keeps in memory (TfichierTexte's `garde`).
extern std::vector<TsectionDifferee>* sectionsEcrites;
// The rows of a section left for later, written to `sortie`; raises EInOutError when they cannot
// be. Any thread.
void EcritSectionDifferee(const TsectionDifferee& section, QIODevice& sortie);
// The memory the formatting of long sections keeps between sections goes, the document written.
void LibereReserveEcriture();
