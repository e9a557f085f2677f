#pragma once
// What the parts of the native document's writer share while one document is written.
#include <QString>

// A path without its folder, "/" and the backslash both separating folders (names written on
// other systems).
QString NomSansDossier(const QString& chemin);

struct TetatEcritureTw3 {
    int nbreParam = 0;  // fitted parameters written by each page
    QString nomFichier; // the name the document is written under, for the pages' attached files
    bool copie = false; // a copy: the pages are left exactly as they are
};
extern TetatEcritureTw3 etatEcritureTw3;
