#pragma once
// Settings of the graph kernel. Some are settings the options keep (reglages/options_reglages.h)
// under the name the drawing code gives them: each such name refers to the options' own value,
// so that the options dialog and the drawing read and write one setting.
#include "reglages/options_reglages.h"

#include <QString>
#include <cstdint>

inline int& tailleTick = tailleGraduation;          // a major tick is Marge × tailleTick pixels long
inline int& dimPointBase = taillePointDefaut;       // marker size at 96 dpi; 1 selects pixel markers
inline int& penWidthEcran = epaisseurEcran;         // width of curve lines and of small markers
inline int& ordreBSpline = ordreSpline;             // order of the smoothing B-spline, 3..7
inline std::uint8_t& reperePage = reperePageDefaut; // superposed pages told apart by 0 line style,
                                                    // 1 point marker, 2 colour
inline int& nbreTexteMax = nbreTexteGraphe;         // about how many texts a curve shows

extern int decalage3D;                    // pixel shift between the curves of the pseudo-3D view
extern std::uint8_t genreResiduNormalise; // residuals shown 0 standardised, 1 divided by their uncertainty
extern std::uint8_t optionsIndicateur;    // pH-indicator extras, bits below

inline constexpr std::uint8_t oiZoneVirage = 1;    // the colour-change zone
inline constexpr std::uint8_t oiEchelleTeinte = 2; // the hue scale, and points in the indicator's colours
inline constexpr std::uint8_t oiNom = 4;           // the indicator's name

// Settings of the special plot modes, shared by every graph.
extern double gammaGris;              // contrast exponent of the intensity plot
extern bool faussesCouleurs;          // sonogram in false colours with its scale, else inverted grey
extern int nbreDecadesDB;             // decades shown by the sonogram in decibels; 0 linear
inline int& decadeDB = nbreDecadesDB; // the spectrum window's name for it
extern int nbreVecteurs;              // about how many vectors a curve shows
extern bool prolongeAcceleration;     // each acceleration vector prolonged by a dashed line
extern bool projeteVitesse;           // each velocity vector drawn with its two projections
extern bool vecteurPointSelectionne;  // vectors only at the selected points of a curve
extern QString messageResidus;        // warning written under a residual plot; empty for none

// Puts the settings declared here back to their start values.
void ReglagesGrapheParDefaut();
