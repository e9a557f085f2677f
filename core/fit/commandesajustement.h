#pragma once
// What the fit commands of the variables graph window do to the document: the reset of the
// fitted parameters, whether a Monte-Carlo estimate can be made, the initial values of
// differential models taken from the data, and the check that a page is sorted along the
// abscissa of its models.
#include "model/compile_types.h"

#include <array>
#include <vector>

class Tpage;

// Every page loses its fit results, and each fitted parameter takes the typical magnitude of its
// quantity.
void RazParametresPages();

// The data allow a Monte-Carlo estimate on page p: it holds fit results, there is a model, and
// every model has an uncertainty or a noise on its abscissa or its ordinate.
bool MonteCarloPermis(const Tpage& p);

// The initial value of each differential model of page p, when it is a fitted parameter, from
// the data at the model's first row; for a second-order model 1, also each initial slope, from
// the mean of the model's derivative column over the five rows around that first row (those of
// the page, with a value). Gives the numbers of the slope parameters changed.
std::vector<int> ValeursInitialesEquaDiff(Tpage& p);

// Pages of more rows than this are never checked for their order.
inline constexpr int NbreLignesMaxTri = 512;

// The abscissa of the first model whose interval (not the whole page) holds a value outside the
// range of its two ends; grandeurInconnue when none, or when the page has more than 512 rows.
TcodeGrandeur AbscisseNonTriee(const Tpage& p);

// The abscissa values at the ends of the models of abscissa x, remembered before a sort.
struct TbornesAbscisse {
    TcodeGrandeur x = grandeurInconnue;
    std::array<double, NbreMaxModeles + 1> debut{};
    std::array<double, NbreMaxModeles + 1> fin{};
};
TbornesAbscisse BornesAbscisse(const Tpage& p, TcodeGrandeur x);
// After the sort: each of those models starts and ends on the last row of the value it started
// and ended at (a bound whose value is no longer found stays).
void RetrouveBornes(Tpage& p, const TbornesAbscisse& bornes);

// Makes x the sort key of the rows: every page is to be sorted, page p at once.
void TriePageSelon(Tpage& p, TcodeGrandeur x);
