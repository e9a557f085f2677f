#pragma once
// Index types and enumerations of the document model. Their numeric values are stored in
// documents and compared by number, so the order of every enumeration is fixed.
#include <bitset>
#include <cstdint>
#include <memory>

// Slot of the table of quantities, 0..127; grandeurInconnue means "none" or "not found".
using TcodeGrandeur = std::uint8_t;
// Page number: 0 is the special page of slot 0, 1..32 the document pages.
using TCodePage = std::uint8_t;
// Number of a parameter within a pool, 1..10.
using TCodeParam = std::uint8_t;
// A set of quantity slots (only 0..127 are used).
using TsetGrandeur = std::bitset<256>;

inline constexpr TcodeGrandeur grandeurInconnue = 127;
inline constexpr int NbreMaxGrandeurs = 100; // quantities of the user, slots 0..99
inline constexpr int NbreMaxPages = 32;
inline constexpr int NbreMaxParam = 10; // parameters in each pool
inline constexpr int NbreMaxModeles = 4;

// Reserved slots of the table of quantities.
inline constexpr TcodeGrandeur cNpoints = 100;
inline constexpr TcodeGrandeur cFrequence = 121;
inline constexpr TcodeGrandeur cMuette = 122;
inline constexpr TcodeGrandeur cIndiceLigne = 123;
inline constexpr TcodeGrandeur cIndicePage = 124;
inline constexpr TcodeGrandeur cGrandeurAux = 125;
inline constexpr TcodeGrandeur cDeltaT = 126;

enum TgenreGrandeur : std::uint8_t {
    Variable,     // one value per row of each page
    Constante,    // one value per page
    ConstanteGlb, // one value for the document
    ParamGlb,     // parameter of the parameter graph
    ParamNormal,  // fitted parameter of the variables graph
    ParamDiff1,   // sensitivities of differential-equation models
    ParamDiff2,
    indiceBoucle // loop index; also the kind of "Npoints"
};

enum TgenreCalcul : std::uint8_t {
    g_experimentale,
    g_fonction,
    g_derivee,
    g_deriveeSeconde,
    g_lissageCentre,
    g_FreqInst,
    g_phaseContinue,
    g_equation,
    g_diff1,
    g_diff2,
    g_filtrage,
    g_definitionFiltre,
    g_retardCorr,
    g_enveloppe,
    g_harmonique,
    g_correlation,
    g_integrale,
    g_a_affecter,
    g_forward, // declared, not compiled successfully yet
    g_texte,
    g_euler, // recurrence on the quantity's own earlier rows
    g_decalage,
    g_PythonVar,
    g_PythonConst,
    g_lissageGlissant,
    g_RmsInst
};

enum TgenreMecanique : std::uint8_t { gm_position, gm_vitesse, gm_acceleration, gm_initial };

enum ToptionCurseur : std::uint8_t { coX, coY, coPente, coDeltaX, coDeltaY };

enum ToptionCurseurF : std::uint8_t { gFrequence, gAmplitude };

// Kind of a node of an expression tree.
enum TCodeElement : std::uint8_t {
    Operateur,
    Fonction,
    Nombre,
    Grandeur,
    IfThenElse,
    PieceWise,
    RacineMoinsUn,
    FonctionGlb,
    GrandeurIndicee,
    grandeurEuler,
    Incert,
    IncertIndicee,
    BoucleFor,
    Texte
};

// Scalar built-ins, evaluated through tabFonctionsMath.
enum TCodeFonction : std::uint8_t {
    absolue,
    signe,
    echelon,
    oppose,
    inverse,
    ArcTangente,
    entier,
    entierSup,
    entierInf,
    fractionnaire,
    arrondi,
    Carre,
    racine,
    exponentielle,
    lognep,
    logdec,
    sinus,
    cosinus,
    tangente,
    sinusCardinal,
    derSinCardinal,
    BesselCardinal,
    derBesselCardinal,
    errorFunction,
    aleatoire,
    ArcSinus,
    arcCosinus,
    CodeGamma,
    CodeFact,
    CodeBruit,
    CosHyper,
    sinHyper,
    tanHyper,
    NotFunction,
    ArgTanHyper,
    ArgCosHyper,
    ArgSinHyper,
    reelle,
    imaginaire,
    argument,
    angle,
    DateTime,
    mois,
    jour,
    annee,
    heure,
    SexaToDeci,
    UtilisateurToRadian,
    derGamma,
    der2SinCardinal,
    der2BesselCardinal,
    FonctInconnue
};
inline constexpr int NbreCodesFonction = FonctInconnue + 1;

// Functions over a column or over all pages, and built-ins of several operands.
enum TCodeFonctionGlb : std::uint8_t {
    Minimum,
    Position,
    Moyenne,
    MoyenneAll,
    MoyenneFFT,
    Somme,
    SommeFFT,
    Efficace,
    EfficaceAll,
    Initial,
    Frequence,
    FrequenceInstantanee,
    RmsInstantanee,
    Phase,
    EcartType,
    Pente,
    Origine,
    cCnp,
    cCreneau,
    cTriangle,
    cBitAlea,
    Filtrage,
    DefinitionFiltre,
    Enveloppe,
    Harmonique,
    CodeCorrelation,
    Equation,
    EquaDiff1,
    EquaDiff2,
    Derivee,
    DeriveeSeconde,
    Surface,
    LissageGlissant,
    LissageCentre,
    FonctionPage,
    RetardCorr,
    PhaseContinue,
    Integrale,
    IntegraleDefinie,
    IntegraleMuette,
    cPoisson,
    cGauss,
    cBinomial,
    cBessel,
    cPeigne,
    cPhaseModulo,
    dGaussMean,
    dGaussSigma,
    PythonVar,
    PythonConst,
    grandeurPage,
    Maximum
};

class Tgrandeur;
class Tfonction;
class Tmodele;
class Tpage;
struct Telement;

// Frees a node with its sub-trees, except the shared constant nodes, which belong to no tree.
struct LibereNoeud {
    void operator()(Telement* p) const noexcept;
};
// An owning link to an expression tree. A link may hold a shared constant node: releasing it
// then frees nothing.
using Pelement = std::unique_ptr<Telement, LibereNoeud>;
