#pragma once
// Monte-Carlo uncertainties of the fitted parameters: the models of the current page are fitted
// again and again on data drawn at random within their uncertainties; the mean and the standard
// deviation of each parameter over the draws become its value and its standard uncertainty.
#include <QStringList>

#include <cstdint>
#include <functional>

class Tmodelisation;

// Means and deviations are taken over at most this many draws.
inline constexpr int NbreMaxTiragesStatistique = 2048;

// Every model has a defined uncertainty, or a noise, on its ordinate or its abscissa.
bool IncertitudesMonteCarloDefinies();

// Runs N draws on the current page with a generator seeded by graine; ajuste does one full
// fit of the page (the window's own, which knows its options). The page's data are restored
// row for row afterwards; its parameters take the means and its standard uncertainties the
// deviations; with chi2Actif the chi-square of the means is computed. Returns the lines of the
// results text; empty, after the error box "Undefined uncertainties", when a model has neither
// uncertainty nor noise, and then nothing changes. No progress display and no message of the
// fit engine reach the user while it runs.
QStringList MonteCarloParametres(Tmodelisation& fen, int N, std::uint32_t graine,
                                 const std::function<void()>& ajuste);
