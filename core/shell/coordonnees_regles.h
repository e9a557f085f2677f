#pragma once
// The rules of the axes and curves dialog that need no widget: the quantities it offers for the
// axes, how the curve slots of a settings carrier become the dialog's tabs, how curves are added,
// removed and given a world, the plot modes of the current curve, the expression lines of its
// velocity and acceleration vectors, and the worlds given on confirmation. The variables graph
// and the parameter graph (listeConst) share them.
#include "shell/donneestransfert.h"
#include "util/tavutil_texte.h"

#include <QStringList>

class Tgrandeur;

// ---- The quantities offered for X and Y

// Variables graph: the variables in table order, then, when the document has constants, the
// separator and "Cte:" + each constant and each global constant. Parameter graph: the constants,
// the fitted parameters in use, the separator and the global constants when there are some, the
// separator, then the variables but the first quantity of the table.
TstrListe ListeCoordonnees(bool listeConst);
// The name entry `position` stands for, without its "Cte:" prefix; the separator stands for the
// entry above it, a position past the end for the last entry, and an empty list for no name.
QString NomEntreeListe(const TstrListe& liste, int position);
// The entry a choice of `position` selects: the one above it for the separator.
int ChoixEntreeListe(const TstrListe& liste, int position);
// The quantity a name of the list (with or without "Cte:") stands for; null when none.
Tgrandeur* GrandeurCoordonnee(const QString& nom);

// ---- Curve slots and tabs

struct TongletsCoordonnees {
    int nombre = 0;    // tabs: slots 1..nombre are complete, in that order
    bool memeX = true; // every complete slot plots against the abscissa of slot 1
};

// Makes the carrier's slots ready to show: slot 1 takes the first and second entries of the list
// for names the list does not offer; a later slot loses an abscissa the list does not offer, and
// one with an ordinate alone takes the abscissa of slot 1 while the abscissae met so far are all
// that one. The complete slots then come first, in their order, with every setting of theirs.
TongletsCoordonnees PrepareOnglets(TdonneesTransfert& t, const TstrListe& liste);

// Fills slot nombre + 1 as a new curve and gives its number. Its abscissa becomes that of slot 1
// when it is not in the list or all curves share one abscissa (memeX). Its ordinate is the first
// quantity of the list (a variable; for the parameter graph also a constant or a fitted
// parameter) that no earlier curve plots on either axis, else the entry at position 1. Its world
// is that of the first earlier curve whose ordinate has the same dimension, else the left axis,
// the right axis or none, the first that no earlier curve uses.
int AjouteCourbe(TdonneesTransfert& t, const TstrListe& liste, int nombre, bool memeX, bool listeConst);

// Removes curve i of the nombre tabbed ones: the later curves move down one slot with their
// names, world and plot modes; the other settings stay with their slot, and the last slot keeps
// its names until the confirmation clears them.
void SupprimeCourbe(TdonneesTransfert& t, int i, int nombre);

// The abscissa chosen for curve n: for every tabbed curve when they share one abscissa.
void ChoisitAbscisse(TdonneesTransfert& t, int n, const QString& nom, int nombre, bool memeX);
// The ordinate chosen for curve n; the curve takes the world of the first other tabbed curve
// whose ordinate has the same dimension. True when it did.
bool ChoisitOrdonnee(TdonneesTransfert& t, int n, const QString& nom, int nombre);
// One abscissa for all: slots 2..6 take that of slot 1.
void AligneAbscisses(TdonneesTransfert& t);

// The names and worlds kept on confirmation, once the options and the superposition are in the
// carrier: the slots past the tabs are emptied; the logic analyser (unless pages are superposed)
// gives curve i world i and drops the common Y-zero; otherwise a lone curve on the right axis
// moves to the left one, and each curve without axis gets a hidden world of its own (3, 4 ...),
// which takes along the scale settings the curve had.
void ValideOnglets(TdonneesTransfert& t, int nombre);

// ---- Plot modes of the current curve

// A curve of more rows than this cannot be smoothed.
inline constexpr int maxLignesLissage = 512;
// New curves of more rows than this are drawn as lines rather than points.
inline constexpr int maxLignesPoints = 256;

// Velocity and acceleration vectors can be drawn for positions x and y: two variables, neither
// the first quantity of the table, outside the parameter graph.
bool VecteursPermis(const Tgrandeur* x, const Tgrandeur* y, bool listeConst);
// Velocity (acceleration) quantities exist for both positions.
bool VitesseCalculee(const QString& nomX, const QString& nomY);
bool AccelerationCalculee(const QString& nomX, const QString& nomY);

// A curve without plot mode gets one: a line in a simulation, else by the default plot mode
// traceDefaut on a page of nmes rows (points up to maxLignesPoints rows, then a line; line and
// points with smoothing).
void TraceDefautCourbe(TdonneesTransfert& t, int n, int nmes);
// The line kinds that cannot be had: the fit without a model, smoothing beyond
// maxLignesLissage rows.
bool LigneInterdite(Tligne ligne, bool modelePermis, int nmes);
// The kind shown or chosen: segments instead of a kind that cannot be had.
Tligne LigneAccessible(Tligne ligne, bool modelePermis, int nmes);
// The marker of curve n follows the uncertainties: the uncertainty ellipse when they are drawn
// and the ordinate y has some; otherwise a curve left with that marker takes the one of its rank.
void MotifSelonIncertitude(TdonneesTransfert& t, int n, const Tgrandeur* y);

// The option tabs of the dialog, in their order.
enum class TongletOptions { mecanique, optique, chimie, texte, astronomie, couleurPoint };
// The user chose tab `onglet` for curve n: the grey levels go with any other tab than optics,
// the vectors with any other than mechanics, and the reversed axes of the curve with any other
// than astronomy.
void ChoisitOngletOptions(TdonneesTransfert& t, int n, TongletOptions onglet);

// The expression lines that make the missing vector quantities of positions nomX and nomY
// against the first quantity of the table: the velocity components, their magnitude when both
// are new, and with acceleration the acceleration components and their magnitude likewise.
QStringList LignesVecteurs(const QString& nomX, const QString& nomY, bool acceleration);

// ---- Pages box

// The page before (after) page p among the document's pages, going round.
int PagePrecedente(int p);
int PageSuivante(int p);
