#pragma once
// Column functions: the functions over a whole column or over all pages (minimum, mean, RMS
// value, frequency, phase, slope ...), the special functions computed row by row (square and
// triangle signals, probability laws, derivatives at a row, integrals, equation solving), and
// the value that the page's column computation leaves in the node for the others.
//
// The page-wide value is computed when the row index "i" is 0 and kept in the node's valeurGlb;
// the other rows read it, so a page recalculation, which runs from row 0 upwards, pays one pass
// over the rows (or pages) per page.
#include "model/compile_types.h"

// The value of a FonctionGlb node at the current row.
double ValeurFonctionGlb(Telement* p);

// Uncertainty of a mean or a sum: u is the tree of the uncertainty of the operand at a row. NaN
// for a nil node, another function, fewer than 2 rows or any failure.
double IncertitudeFonctionGlb(Telement* p, Telement* u);
