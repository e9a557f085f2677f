#pragma once
// What the read-out grid of the data cursors shows: two columns, names (0) and values (1), one
// row per text. The graph fills it; the graph window shows it in a grid control of that many
// rows and that height. Nothing here needs a screen.
#include <QString>
#include <array>
#include <vector>

class TgrilleCurseur {
public:
    // Rows of the grid; a grid grows to hold its texts and never shrinks.
    int RowCount() const { return static_cast<int>(lignes_.size()); }
    // Empty rows are added or the last ones dropped.
    void SetRowCount(int n);
    // Text of a cell; empty outside the grid.
    QString Cells(int colonne, int ligne) const;
    // Writes a cell; ignored outside the grid.
    void SetCells(int colonne, int ligne, const QString& texte);

    int DefaultRowHeight = 24; // pixels
    int Height = 0;            // pixels, as the window must size the control

private:
    std::vector<std::array<QString, 2>> lignes_;
};
