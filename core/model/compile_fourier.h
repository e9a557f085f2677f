#pragma once
// Smoothed columns and Fourier data of a page: the page's own smoothed copies, the model-valued
// columns of the graph windows, the spectrum of a quantity against the sort variable, and the
// calculated columns that work through the spectrum (filters, filter definitions, the delay axis
// of a correlation, envelopes, harmonics, correlations).
//
// Every spectrum is taken against the sort variable, over the page's spectrum range; the
// frequency axis is the column of "f". The columns computed here leave the window of the
// transform and the page's spectrum range as they found them.
#include "model/compile_types.h"
#include "util/fft.h"

#include <mutex>
#include <utility>

class Tpage;

// The transform's tables and settings (the window, the zero padding, what a spectrum leaves for
// its inverse) are one for the whole program, and the spectrum window transforms long pages on a
// thread of its own: whoever transforms, or changes those settings, holds this.
std::recursive_mutex& VerrouFourier();

// Gives a Variable its own smoothed column when it still shares its value column. False when it
// has none afterwards (the memory ran out, or slot index is not a Variable).
bool GenereLisseP(Tpage& page, TcodeGrandeur index);
// Fills the smoothed columns of the quantities drawn from the fitted models, and leaves the
// Variables that depend on them to compute with smoothed columns (page.LissesDues); the others
// drop their smoothed copy.
void RemplitVarLisse(Tpage& page);
// Computes the smoothed columns the page's last fit left to compute, as the fit would have: to
// be called before they are read, while the page holds the values and parameters of that fit.
// The quantities are left bound to the page's smoothed columns.
void CalculeLissesDues(Tpage& page);
// Spectrum of quantity index over the page's spectrum range (widened to every row when shorter
// than 8 rows); for a filter definition only the frequency axis.
void GenereSpectreFourierP(Tpage& page, TcodeGrandeur index);
// What GenereSpectreFourierP does before the transform, apart from making the page's Fourier
// columns of index (Tpage::NewFourierP): the spectrum range made sound, and for a filter
// definition the frequency axis. True when the transform is left to do: CalculSpectreFFT over
// that range of index against the sort variable, into those columns, the page's TempsFourier
// and the frequency axis.
bool PrepareSpectreFourierP(Tpage& page, TcodeGrandeur index);
// The spectrum range (debut, fin) as a spectrum of a page of n rows makes it sound: its end
// within the rows, every row when it would hold fewer than nine.
std::pair<int, int> BornesFFTSurLignes(int debut, int fin, int n);
// Spectrum of quantity index over every row, prepared for calculFFT; the range is not touched.
void CalculFourierP(Tpage& page, TcodeGrandeur index, TcalculFFT calculFFT);
// The spectrum range back to every row, with the frequency axis of the abscissa.
void AffecteNbreFFT(Tpage& page);
// Recomputes the Fourier-based columns of the page and whatever depends on them.
void RecalculFourierP(Tpage& page);

// When the filtered column index of the page was computed last from the values it would be
// computed from now, and what that computation left is found as it left it: binds the page (with
// smoothed columns when lisse, the filtered values then copied into the column's smoothed copy)
// and puts back what the computation sets beside its columns, and gives true. Otherwise false:
// the column is to be computed (a spectrum of its signal made meanwhile is the one the
// computation makes first).
bool ReprendColonneFourier(Tpage& page, TcodeGrandeur index, bool lisse);

// Computes a Fourier-based column (filter, filter definition, delay axis, envelope, harmonics,
// correlation) of the bound page; other kinds are left alone.
void CalculColonneFourier(Tpage& page, TcodeGrandeur index);
