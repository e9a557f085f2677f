#pragma once
// The four commands that act on one quantity the user picks from a list: delete an experimental
// quantity, sort the rows by a variable, sort the pages by a parameter, and make an angle
// variable continuous. The chooser dialog shows the captions and the list and passes the chosen
// name here.
#include <QString>
#include <QStringList>

enum Toperation { oSuppression, oTriVariable, oTriPage, oPhase };

struct TlibellesOperation {
    QString titre;
    QString premier;
    QString second;
    bool avecTri = false; // "No longer sort the data afterward" is shown
};
TlibellesOperation LibellesOperation(Toperation operation);

// The names offered for the command, in the order of the table of quantities; for oTriPage the
// fitted parameters of the document follow.
QStringList ListeOperation(Toperation operation);

// What the caller still has to do after ExecuteOperation.
struct TsuiteOperation {
    bool fait = false;
    // oTriVariable: the quantities window sorts the rows by this quantity.
    int trierVariable = -1;
    // oPhase on a calculated variable: the line to append to the expression memo.
    QString ligneMemo;
};

// Runs the command on the quantity named `nom`. Nothing happens when no quantity has that name.
// Questions and errors go through the user interface.
TsuiteOperation ExecuteOperation(Toperation operation, const QString& nom);
