#pragma once
// The program-wide settings kept in the settings files: the choices of the options dialog, the
// defaults of new graphs, the look of markers and cursors, the fit options and the spectrum
// options. Each value below holds its start value until the settings files are read; the
// settings readers and writers are in options.h.
//
// Settings that belong to the shared utilities are declared with them: angleEnDegre, the derivative
// and smoothing settings (maths_vecteur.h), precisionGlobale (tavutil_nombres.h), uniteSIActive and
// avecUnitePar (uniteker.h), the folders, fonts and graduation choices (tavutil_messages.h), the
// Fourier window and sonogram steps (fft.h).
#include "util/tavutil_couleurs.h"

#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>

// ---- Types of the graph settings

// Format of graph copies to the clipboard and to image files.
enum TgrapheClipBoard : std::uint8_t { gcJpeg, gcBitmap, gcPng };

// Point markers of curves.
enum Tmotif : std::uint8_t {
    mCroix,
    mCroixDiag,
    mCercle,
    mCarre,
    mLosange,
    mCerclePlein,
    mCarrePlein,
    mIncert,
    mEchantillon,
    mHisto,
    mSpectre,
    mPixel,
    mReticule,
    mBarreD,
    mBarreG,
    mLigneH,
    mLigneEuler
};
inline constexpr int motifMax = mLigneEuler;

// Markers at the anchor of a text label.
enum TmotifTexte : std::uint8_t { mtNone, mtCroix, mtFleche, mtVert, mtHoriz, mtLigneRappel, mtDoubleFleche };
inline constexpr int motifTexteMax = mtDoubleFleche;

// Pen styles, numbered as the settings files store them.
enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
inline constexpr int penStyleMax = psInsideFrame;

// Options of a graph; a set of them is stored as its bits (option k is bit k).
enum ToptionGraphe : std::uint8_t {
    OgQuadrillage,
    OgPolaire,
    OgOrthonorme,
    OgMemeZero,
    OgPseudo3D,
    OgAnalyseurLogique,
    OgMemeEchelle,
    OgZeroGradue
};

class TsetOptionGraphe {
public:
    constexpr TsetOptionGraphe() = default;
    constexpr TsetOptionGraphe(std::initializer_list<ToptionGraphe> options)
    {
        for (ToptionGraphe o : options)
            bits_ = static_cast<std::uint8_t>(bits_ | (1U << o));
    }
    static constexpr TsetOptionGraphe DepuisBits(std::uint8_t bits)
    {
        TsetOptionGraphe s;
        s.bits_ = bits;
        return s;
    }
    constexpr bool contient(ToptionGraphe o) const { return (bits_ >> o) & 1U; }
    constexpr void fixe(ToptionGraphe o, bool present)
    {
        bits_ = static_cast<std::uint8_t>(present ? bits_ | (1U << o) : bits_ & ~(1U << o));
    }
    constexpr std::uint8_t bits() const { return bits_; }
    constexpr bool operator==(const TsetOptionGraphe&) const = default;

private:
    std::uint8_t bits_ = 0;
};

// Colours given by the desktop rather than by value (high byte 0xFF, then the system index).
inline constexpr TColor clActiveCaption = static_cast<TColor>(0xFF000002);
inline constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
inline constexpr TColor clInfoBk = static_cast<TColor>(0xFF000018);
inline constexpr TColor clHighlight = static_cast<TColor>(0xFF00000D);

// Colours of the model curves: entry k (1..4) for fitted model k, entry -k for the model defined
// by ":=" number k; entries 5..10 are spare.
class TcouleursModele {
public:
    static constexpr int indexMin = -4;
    static constexpr int indexMax = 10;
    TColor& operator[](int i) { return tab_[static_cast<std::size_t>(i - indexMin)]; }
    TColor operator[](int i) const { return tab_[static_cast<std::size_t>(i - indexMin)]; }
    std::array<TColor, indexMax - indexMin + 1> tab_{};
};

// ---- Fit and calculation

extern bool avecLevenberg;              // fit by the Levenberg-Marquardt algorithm
extern bool avecChi2;                   // fit weighed by the uncertainties (χ²)
extern bool avecRecuit;                 // fits restarted from random values (not kept in the settings)
extern bool ajusteAutoLin;              // "Automatic adjustment of linear models"
extern bool ajusteAutoGr;               // "Automatic adjustment of predefined models"
extern bool avecCosinus;                // cosine form of the predefined oscillation models
extern bool valeurNonDefNulle;          // x[i] with an invalid i gives 0 instead of NaN
extern bool modelePourCent;             // deviation between data and model shown in percent
extern bool avecDecibel;                // predefined filter models: data in dB
extern bool avecQualite;                // predefined filter models use the quality factor
extern int nbreMonteCarlo;              // draws of the Monte-Carlo estimate
extern bool visuAjustement;             // parameters and graph refreshed while a fit iterates
extern bool afficheProbaP;              // p-values shown with the fit results
extern std::uint8_t modeAffIncertParam; // parameter uncertainties: 0 standard, 1 at 95 %, 2 both
extern std::uint8_t modeChiffreSignif;  // digits of uncertainties: 0 two, 1 two when 1..3 leads, 2 one
extern bool avecBandeConfiance;         // confidence band of linear fits
extern bool avecBandePrediction;        // prediction band of linear fits
extern bool afficheCoeffCorrel;         // correlation coefficient shown
extern int chiffresCoeffCorrel;         // its digits
extern bool uniteParamAuto;             // parameter units derived from the models
extern bool avecModeleManuel;           // manual fitting offered
extern bool avecOrigineEquaDiff;        // the initial value of first-order differential models is fitted too

// ---- Data, tables and printing

extern bool avecDataModif;               // "Permission to modify data"
extern bool sauveConfigAcquisition;      // "Save the acquisition configuration"
extern bool permuteTableau;              // tables printed and copied with rows and columns swapped
extern bool avecMathPlayer;              // the formula view of the quantities window
extern bool triDonnees;                  // "Don't sort data"
extern bool sansTri;                     // the rows of the current document keep their order
extern int largeurColTexte;              // width of text columns
extern int tailleFonteGraphe;            // size of graph texts, % of the graph height
extern int nbreTexteGraphe;              // most texts drawn by a graph of text quantities
extern int nbreCopies;                   // "Number maxi of copies"
extern int tailleFonteImpression;        // printer font size, 10 or 12
extern bool impressionMonochrome;        // graphs printed in black and white
extern std::uint8_t dispositionFenetres; // 0 maximized, 1 cascade, 2 vertical, 3 horizontal, 4 manual
extern bool sauvegardeActive;            // autosave on

// ---- Graph defaults

extern TgrapheClipBoard formatCopieGraphe;
extern bool avecClavierGraphe; // "Enter data via keyboard with graph"
extern TsetOptionGraphe optionGrapheDefaut;
extern double coeffElargissement;     // coverage factor of uncertainty marks: 1, 2 or 3
extern bool modeleNumerique;          // models are shown with the values of their parameters
extern bool affCoeffElargissement;    // fit captions show the coverage factor
extern bool avecEllipse;              // uncertainties drawn
extern std::uint8_t avecIncertRect;   // 0 ellipse, 1 error bar, 2 rectangle
extern std::uint8_t traceDefaut;      // 0 segments, 1 points, 2 points and smoothing
extern int taillePointDefaut;         // 1 one pixel, else relative to the graph height
extern int epaisseurAxe;              // pen width of the axes
extern int epaisseurEcran;            // pen width of curves on the screen
extern int tailleGraduation;          // size of the axis ticks
extern std::uint8_t reperePageDefaut; // superposed pages told by 0 pen style, 1 marker, 2 colour
extern int ordreSpline;               // order of the smoothing of drawn curves, 3..7
extern bool avecRappel3;
extern std::uint8_t zoneVirage; // drawing of the colour-change zone of indicators
extern double largeurTangente;  // tangent length factor
extern double echelleVecteur;   // longest velocity or acceleration vector, share of the plot size
// Stoichiometric coefficients of the beaker's and the burette's species of a titration (1..6),
// set by the tangent dialog and carried by the document rather than by the settings files.
extern int coeffStoechBecher;
extern int coeffStoechBurette;

// ---- Colours, pen styles and markers

extern TColor couleurNonExp; // values that were not measured
extern TColor couleurExp;
extern TColor couleurTangente;
extern TColor couleurMethodeTangente;
extern TColor couleurReticule;
extern TColor couleurFondReticule;
extern TColor couleurAxe;
extern TPenStyle styleTangente;
extern TPenStyle styleReticule;
inline constexpr int nbreCouleursCourbe = 14;
extern std::array<TColor, nbreCouleursCourbe> couleurCourbe; // page and curve colours
extern std::array<TPenStyle, nbreCouleursCourbe> styleCourbe;
extern std::array<Tmotif, nbreCouleursCourbe> motifCourbe;
// Entries 1..6 (entry 0 unused): the six curve settings of a graph.
extern std::array<TColor, 7> couleurOrdonnee;
extern std::array<Tmotif, 7> motifOrdonnee;
extern TcouleursModele couleurModele;
// The start colour of model entry k: red for a fitted model, green for a defined one.
TColor CouleurModeleParDefaut(int k);
// Point labels, lines drawn with the line tool, velocity and acceleration vectors.
extern TColor couleurIdent;
extern TmotifTexte motifIdent;
extern int hauteurIdent;
extern bool cadreIdent;
extern bool opaqueIdent;
extern TColor couleurLigne;
extern TColor couleurVitesse;
extern TColor couleurAcceleration;
extern bool couleurVitesseImposee;

// ---- Spectrum

extern bool optimiseFFT;
extern bool afficheHarmoniques; // harmonics shown
extern double precisionFFT;     // peak threshold, fraction of the maximum, 0.003..0.1
extern bool analyseSurPeriode;  // the analysed interval is a whole number of periods
extern bool dureeAnalyseFixee;  // the spectrum window shows the controls of the analysed interval

// Puts every setting above back to its start value.
void ReglagesParDefaut();
