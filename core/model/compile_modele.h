#pragma once
// Model lines of the graph windows: compiling one line into its model with the roles of its
// parameters, the units of the fitted and global parameters drawn from the models, and what a
// fitted model tells of its residuals and of the uncertainties of its quantities.
#include "model/compile_types.h"
#include "util/maths_vecteur.h"

#include <QString>

// Fitted parameter k may still be fitted through its inverse. The graph window sets all ten
// before it compiles its models.
extern TtableauBorne<bool, 1, NbreMaxParam> inversePermis;
// A parameter was withdrawn from the inverse form after the operator of its node had already
// been turned into a product: the window compiles its models again.
extern bool inverseAnnule;

// ---- Model lines

// Compiles one line "y=...", "y:=...", "y(x)=...", "y'=...", "y''=..." or "u[i]=..." into the
// model. False with the message in texteErreurCompile and the 1-based error position within
// the line (0 for the left-hand side as a whole) and its length.
bool compileM(Tmodele& modele, const QString& LigneCourante, int& posErreur, int& LongErreur);

// Empties the units of the ten global and the ten fitted parameters.
void RazUnitesParam();
// Units of the fitted parameters from the models of tabModeles.
void CalculUnitesParam();
// Units of the global parameters from the models of tabModelesGlb.
void CalculUnitesParamGlb();

// ---- Residuals and uncertainties

// Residual statistics of the model over its interval mC (1..4) of the current page.
void CalculResidu(Tmodele& modele, int mC);
// The quantity has an uncertainty: given by an expression, propagated through its formula, or
// measured on the pages.
bool IncertDefinie(const Tgrandeur& g);
// One of its uncertainties is given by an expression.
bool IncertCalculee(const Tgrandeur& g);
// A chi-square can be computed for the model: every quantity it uses has an uncertainty, or is a
// measured Variable or Constante given without one, which is taken as exact (nothing is written).
bool chi2Permis(const Tmodele& modele);
