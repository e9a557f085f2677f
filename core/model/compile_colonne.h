#pragma once
// Calculated Variables computed from a whole column at once: first and second derivatives,
// exponential and centred smoothing, the instantaneous frequency and RMS value of a periodic
// signal, the continuous phase and the cumulative integral.
//
// The page must be bound (its columns shared with the quantities); the column of the quantity is
// filled in place over the page's rows.
class Tgrandeur;
class Tpage;

// Computes q by the kind of its column function (derivative, smoothing, instantaneous frequency
// or RMS value, continuous phase, integral); other kinds are left alone.
void CalculColonne(Tpage& page, Tgrandeur& q);
