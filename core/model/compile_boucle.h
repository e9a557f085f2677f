#pragma once
// FOR ... END loops of the calculation memo.
//
// A FOR line runs the row index "i" between two integer bounds; the quantities defined by the
// lines up to the matching END line form the body of the loop, and the bounds limit the rows of
// the page's recurrences. A loop on any other index is refused: the recalculation has no loop to
// run it. Each FOR line becomes one BoucleFor node of listeBoucle.
#include "model/compile_types.h"

#include <QString>
#include <vector>

class TlisteBoucle {
public:
    TlisteBoucle() = default;
    TlisteBoucle(const TlisteBoucle&) = delete;
    TlisteBoucle& operator=(const TlisteBoucle&) = delete;

    // Appends a node and takes it over; gives its index.
    int Add(Pelement Item);
    // The node at Index, nil outside the list.
    Telement* Get(int Index) const;
    // Replaces the node at Index, freeing the one that was there.
    void Put(int Index, Pelement Item);
    int Count() const { return static_cast<int>(elements.size()); }
    // Frees the node at Index and closes the gap.
    void Delete(int Index);
    // Frees every node; no loop is open any more.
    void Clear();

private:
    std::vector<Pelement> elements;
};

// The loops of the memo, emptied when a memo compilation begins.
extern TlisteBoucle listeBoucle;

// Compiles a FOR line ("for i:=0 to Npoints-1 do begin") and appends its loop to listeBoucle;
// the row index "i" is usable until the loop is closed. On failure: False, the message in
// texteErreurCompile, the 1-based position and the length of the faulty token, and listeBoucle
// as it was.
bool CompileBoucle(const QString& ligne, int& posErreur, int& LongErreur);
// Closes the last loop: its body is the quantities defined since its FOR line. Always True.
bool FinBoucle();
