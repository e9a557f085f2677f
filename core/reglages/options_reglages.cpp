/*
 * Defines the storage of the program-wide settings and gives them their start values in one place,
 * ReglagesParDefaut. Most definitions carry no value: they are zero until the dynamic
 * initialization of reglagesInitialises, at the end, calls that function. Initializers of globals
 * in other source files may run earlier and must not rely on these settings. Later calls restore
 * the same values over whatever a settings file or dialog had put there.
 */
#include "reglages/options_reglages.h"
#include "util/fft.h"

bool avecLevenberg;
bool avecChi2;
// ReglagesParDefaut does not touch this one, so a reset keeps its current value.
bool avecRecuit = false;
bool ajusteAutoLin;
bool ajusteAutoGr;
bool avecCosinus;
bool valeurNonDefNulle;
bool modelePourCent;
bool avecDecibel;
bool avecQualite;
int nbreMonteCarlo;
bool visuAjustement;
bool afficheProbaP;
std::uint8_t modeAffIncertParam;
std::uint8_t modeChiffreSignif;
bool avecBandeConfiance;
bool avecBandePrediction;
bool afficheCoeffCorrel;
int chiffresCoeffCorrel;
bool uniteParamAuto;
bool avecModeleManuel;
bool avecOrigineEquaDiff;

bool avecDataModif;
bool sauveConfigAcquisition;
bool permuteTableau;
bool avecMathPlayer;
bool triDonnees;
bool sansTri;
int largeurColTexte;
int tailleFonteGraphe;
int nbreTexteGraphe;
int nbreCopies;
int tailleFonteImpression;
bool impressionMonochrome;
std::uint8_t dispositionFenetres;
bool sauvegardeActive;

TgrapheClipBoard formatCopieGraphe;
bool avecClavierGraphe;
TsetOptionGraphe optionGrapheDefaut;
double coeffElargissement;
bool modeleNumerique;
bool affCoeffElargissement;
bool avecEllipse;
std::uint8_t avecIncertRect;
std::uint8_t traceDefaut;
int taillePointDefaut;
int epaisseurAxe;
int epaisseurEcran;
int tailleGraduation;
std::uint8_t reperePageDefaut;
int ordreSpline;
bool avecRappel3;
std::uint8_t zoneVirage;
double largeurTangente;
double echelleVecteur;
int coeffStoechBecher;
int coeffStoechBurette;

TColor couleurNonExp;
TColor couleurExp;
TColor couleurTangente;
TColor couleurMethodeTangente;
TColor couleurReticule;
TColor couleurFondReticule;
TColor couleurAxe;
TPenStyle styleTangente;
TPenStyle styleReticule;
std::array<TColor, nbreCouleursCourbe> couleurCourbe;
std::array<TPenStyle, nbreCouleursCourbe> styleCourbe;
std::array<Tmotif, nbreCouleursCourbe> motifCourbe;
std::array<TColor, 7> couleurOrdonnee;
std::array<Tmotif, 7> motifOrdonnee;
TcouleursModele couleurModele;
TColor couleurIdent;
TmotifTexte motifIdent;
int hauteurIdent;
bool cadreIdent;
bool opaqueIdent;
TColor couleurLigne;
TColor couleurVitesse;
TColor couleurAcceleration;
bool couleurVitesseImposee;

bool optimiseFFT;
bool afficheHarmoniques;
double precisionFFT;
bool analyseSurPeriode;
bool dureeAnalyseFixee;

// The sign of k alone decides: -2 gives green and 2 gives red. Zero counts as positive and gives
// red, though the reset loop never asks for it.
TColor CouleurModeleParDefaut(int k)
{
    return k < 0 ? clGreen : clRed;
}

void ReglagesParDefaut()
{
    avecLevenberg = false;
    avecChi2 = false;
    ajusteAutoLin = true;
    ajusteAutoGr = false;
    avecCosinus = true;
    valeurNonDefNulle = false;
    modelePourCent = false;
    avecDecibel = false;
    avecQualite = true;
    nbreMonteCarlo = 1024;
    visuAjustement = false;
    afficheProbaP = false;
    modeAffIncertParam = 0;
    modeChiffreSignif = 0;
    avecBandeConfiance = false;
    avecBandePrediction = false;
    afficheCoeffCorrel = true;
    chiffresCoeffCorrel = 5;
    uniteParamAuto = true;
    avecModeleManuel = true;
    avecOrigineEquaDiff = false;

    avecDataModif = false;
    sauveConfigAcquisition = true;
    permuteTableau = false;
    avecMathPlayer = true;
    triDonnees = false;
    sansTri = false;
    largeurColTexte = 80;
    tailleFonteGraphe = 3;
    nbreTexteGraphe = 32;
    nbreCopies = 1;
    tailleFonteImpression = 10;
    impressionMonochrome = false;
    dispositionFenetres = 0;
    sauvegardeActive = true;

    formatCopieGraphe = gcJpeg;
    avecClavierGraphe = true;
    // Stored as bits 0 and 3, so bits() gives 1 + 8 = 9.
    optionGrapheDefaut = {OgQuadrillage, OgMemeZero};
    coeffElargissement = 1;
    modeleNumerique = false;
    affCoeffElargissement = false;
    avecEllipse = false;
    avecIncertRect = 0;
    traceDefaut = 1;
    taillePointDefaut = 3;
    epaisseurAxe = 1;
    epaisseurEcran = 1;
    tailleGraduation = 1;
    reperePageDefaut = 2;
    ordreSpline = 3;
    avecRappel3 = false;
    zoneVirage = 1;
    largeurTangente = 0.33;
    echelleVecteur = 0.06;
    // Values carried by a document have to be set after this call, which returns both to 1.
    coeffStoechBecher = 1;
    coeffStoechBurette = 1;

    couleurNonExp = clGray;
    couleurExp = clBlack;
    couleurTangente = clBlack;
    // This and clInfoBk below are system indices with high byte 0xFF, not RGB values, so their low
    // bytes must not be read as colour components.
    couleurMethodeTangente = clHighlight;
    couleurReticule = clBlack;
    couleurFondReticule = clInfoBk;
    couleurAxe = clMedGray;
    styleTangente = psSolid;
    styleReticule = psSolid;
    // Blue and grey occur twice among the 14 entries. The parallel arrays below keep them apart:
    // blue is dashed with a cross at index 1, solid with a square at index 10.
    couleurCourbe = {clGray,  clBlue,   clRed,     clOlive, clNavy, clPurple, clTeal,
                     clBlack, clMaroon, clFuchsia, clBlue,  clGray, clAqua,   clGreen};
    // The five styles repeat in enum order, so index k has style k % 5; a longer array would be
    // filled with psSolid.
    styleCourbe = {psSolid, psDash,    psDot,        psDashDot, psDashDotDot, psSolid, psDash,
                   psDot,   psDashDot, psDashDotDot, psSolid,   psDash,       psDot,   psDashDot};
    motifCourbe = {mCroix,      mCroix, mCercle, mCarre, mLosange, mCroixDiag, mCerclePlein,
                   mCarrePlein, mCroix, mCercle, mCarre, mLosange, mCroixDiag, mCerclePlein};
    // Entry 0 is only a filler; the first curve takes entry 1, red with a cross.
    couleurOrdonnee = {clBlack, clRed, clBlue, clGreen, clFuchsia, clOlive, clTeal};
    motifOrdonnee = {mCroix, mCroix, mCercle, mCarre, mLosange, mCroixDiag, mCerclePlein};
    // Clears entry 0 and the spare entries 5..10, which the loop does not reach.
    couleurModele = TcouleursModele{};
    // Sets both signs in one pass; k = 4 writes slots 8 and 0 of the table, and a fifth turn would
    // index slot -1.
    for (int k = 1; k <= 4; ++k) {
        couleurModele[k] = CouleurModeleParDefaut(k);
        couleurModele[-k] = CouleurModeleParDefaut(-k);
    }
    couleurIdent = clWhite;
    motifIdent = mtFleche;
    hauteurIdent = 3;
    cadreIdent = false;
    opaqueIdent = false;
    couleurLigne = clBlack;
    couleurVitesse = clRed;
    couleurAcceleration = clBlue;
    couleurVitesseImposee = true;

    optimiseFFT = false;
    afficheHarmoniques = false;
    // Not defined here: this variable comes from an included utility header but is reset with the
    // spectrum settings.
    nbreHarmAff = 0;
    dureeAnalyseFixee = false;
    precisionFFT = 0.005;
    analyseSurPeriode = false;
}

namespace {
// The values above are in force before any settings file is read.
const bool reglagesInitialises = (ReglagesParDefaut(), true);
} // namespace
