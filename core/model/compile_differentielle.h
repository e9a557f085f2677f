#pragma once
// Recurrences and differential equations of a page: the quantities that must be computed row
// after row together, stepped (recurrences) or integrated by the classical fourth-order
// Runge-Kutta method along the abscissa of slot 0 (differential equations).
//
// A system gathers at most 16 member quantities in table order: the quantities of its kind, the
// quantities flagged by an earlier system, and the formulas coupled to them. Its members are
// flagged (isSysteme) so that the recalculation of the page leaves them to the system.
class Tpage;

inline constexpr int NbreMaxEquations = 16;

// Builds and steps the recurrence system of the bound page; premier is lowered to the smallest
// member index.
void ResoutRecurrences(Tpage& page, int& premier);
// Builds and integrates the differential-equation system of the bound page; premier is lowered
// to the smallest member index. Nothing is integrated on a page whose initial value is missing.
void ResoutEquationsDifferentielles(Tpage& page, int& premier);
