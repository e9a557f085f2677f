#pragma once
// What a grid of texts filled by the graph shows: the read-out of the data cursors (two columns,
// names (0) and values (1), one row per text), or the marker table (three columns). The graph
// fills it; the graph window shows it in a grid control of that many rows and that height.
// Nothing here needs a screen.
#include <QString>
#include <vector>

class TgrilleCurseur {
public:
    // Rows of the grid; a grid grows to hold its texts and never shrinks.
    int RowCount() const { return static_cast<int>(lignes_.size()); }
    // Empty rows are added or the last ones dropped.
    void SetRowCount(int n);
    int ColCount() const { return colonnes_; }
    // Every row gets that many cells (at least one); cells beyond are dropped.
    void SetColCount(int n);
    // Text of a cell; empty outside the grid.
    QString Cells(int colonne, int ligne) const;
    // Writes a cell; ignored outside the grid.
    void SetCells(int colonne, int ligne, const QString& texte);

    int DefaultRowHeight = 24; // pixels
    int Height = 0;            // pixels, as the window must size the control

private:
    int colonnes_ = 2;
    std::vector<std::vector<QString>> lignes_;
};
