#pragma once
// A page of the document: one run of an experiment or one simulated data set. It holds its
// rows and, slot by slot, the storage of every quantity (a column of values and uncertainties
// for a Variable, one value and uncertainty for a Constante), with the fitted parameters and
// model results of the page, its Fourier data, markers, text columns, comment and attached file.
#include "model/compile_types.h"
#include "util/colonne_differee.h"
#include "util/maths_vecteur.h"
#include "util/statcalc.h"

#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <limits>
#include <vector>

class Tsauvegarde;
class Tindicateur;

// Rows of a page: at most 2^20; a new page has room for 2048.
inline constexpr int NbreLignesMax = 1048576;
inline constexpr int NmesMaxInitial = 2048;
// Room of a page's amplitude column: a transform of the page has at most NmesMax points (a power
// of two) and its amplitudes run to half of them.
inline std::size_t TailleAmplitudes(int NmesMax)
{
    return static_cast<std::size_t>(NmesMax) / 2 + 1;
}
// Rows that carry an activity flag; from this row on every row is active.
inline constexpr int NbreLignesActivite = 2048;

// Per-slot values of the quantities, indexed by TcodeGrandeur; slot 100 of ValeurConst holds
// the row count.
using TableauGrandeur = std::array<double, 128>;
using TableauParam = TtableauBorne<double, 1, NbreMaxParam>;
using TMatriceParam = TtableauBorne<TableauParam, 1, NbreMaxParam>;
// One value per model line 1..4.
using TableauReal = TtableauBorne<double, 1, NbreMaxModeles>;
using TableauBornes = TtableauBorne<int, 1, NbreMaxModeles>;

// What the last fit of a page found for one model line, kept with the page so that each page
// shows its own results: the standard deviation data/fit, chi2/(N-p), N-p, and the row left out
// of the fit (-1: none). N-p is 0 while the page has not been fitted since it was made or read.
struct TresultatModeleP {
    double sigmaY = std::numeric_limits<double>::quiet_NaN();
    double chi2Relatif = std::numeric_limits<double>::quiet_NaN();
    int NbrePointsModele = 0;
    int PosErreurModele = -1;
};

// A labelled marker of a page.
struct Trepere {
    double Valeur = 0;
    QString Texte;
};

// The markers of a page, in the order they were added.
class TlisteRepere {
public:
    int Add(const Trepere& r);
    const Trepere& Get(int i) const { return reperes.at(static_cast<std::size_t>(i)); }
    void Put(int i, const Trepere& r) { reperes.at(static_cast<std::size_t>(i)) = r; }
    Trepere& Items(int i) { return reperes.at(static_cast<std::size_t>(i)); }
    int Count() const { return static_cast<int>(reperes.size()); }
    void Clear() { reperes.clear(); }

private:
    std::vector<Trepere> reperes;
};

class Tpage {
public:
    // A page of 2048 rows of capacity with storage for every existing quantity, then reset.
    Tpage();
    virtual ~Tpage();
    Tpage(const Tpage&) = delete;
    Tpage& operator=(const Tpage&) = delete;

    // Back to no row, no comment, no marker, no fitted parameter; the capacity and the columns
    // of the quantities are kept.
    void razPage();

    int nmes() const { return Fnmes; }
    // Sets the row count. Growing beyond the capacity doubles it as needed, up to 2^20 rows,
    // keeping every column's contents; when memory runs out nothing changes.
    void EcritNmes(int Value);

    // The comment alone when the document has one page, else "N°", the number and the comment.
    QString TitrePage() const;

    // Gives slot index storage for its quantity: NaN columns for a Variable, NaN values for a
    // Constante. False when the memory runs out (the slot then stays without columns).
    bool AjouteGrandeurP(int index);
    // Frees the text column and, for a Variable, its Fourier data, smoothed copy and columns.
    void LibereGrandeurP(int index);
    // Saves the slot's data into S (when given), frees it and moves the slots above it down.
    void SupprimeGrandeurP(int index, Tsauvegarde* S);
    // Swaps everything two slots hold.
    void TransfereVariabP(int indexOrig, int IndexDest);
    // Parks the value column of indexOrig in OldValeurPython[IndexDest].
    void SauveVarP(int indexOrig, int IndexDest);
    // Gives the column parked in OldValeurPython[indexOrig] back to slot IndexDest.
    void RecupereVarP(int indexOrig, int IndexDest);
    // Drops the smoothed copy, and any left to compute: the smoothed slot shares the value
    // column again.
    void LibereLisseP(int index);
    // Drops the smoothed copies left to compute, which the slots no longer answer to.
    void OublieLissesDues();
    void LibereFourierP(int index);
    // Empties everything slot index holds, whatever its quantity.
    void VideSlot(int index);
    // Gives slot index its Fourier arrays when it has none, and binds its quantity to them.
    void NewFourierP(int index);
    // The smoothed column of a slot: its own copy when there is one, else the value column.
    TVecteur& colonneLisse(int index);

    // Points every Variable's columns at this page (the smoothed ones when lisse).
    void AffecteVariableP(bool lisse);
    // Computes one quantity on the page.
    void calcColonneP(TcodeGrandeur index, bool lisse);

    // Whether a row takes part in graphs and fits. On a page of 2048 rows or more every row
    // is; on the special page 0, row i is whether document page i+1 is active.
    bool getPointActif(int index) const;
    bool PointActif(int index) const { return getPointActif(index); }
    // Flags rows 0..2047; other rows are ignored.
    void setPointActif(int index, bool Value);
    // Every row of 0..2047 active.
    void ResetPointActif();

    // Line indexP of the text column of slot indexV; empty when there is none.
    QString getTexteVar(int indexV, int indexP) const;
    QString TexteVar(int indexV, int indexP) const { return getTexteVar(indexV, indexP); }
    // Sets that line, creating the column and the lines before it as needed.
    void setTexteVar(int indexV, int indexP, const QString& Value);

    void AjouteRepere(double z, const QString& s);

    // The attached image, sound or video file, looked up beside the document when it moved;
    // empty when none is found.
    QString NomFichierBitMap();
    QString LitNomFichierBitMap() { return NomFichierBitMap(); }
    void setNomFichierBitMap(const QString& nom);
    // A video is attached.
    bool AcquisitionAVI() const;
    // Copies the attached file beside the document when it is saved under a new name.
    void VerifNomBitmap(const QString& NouveauNomFichierData);

    // Some experimental Variable has an uncertainty on this page.
    bool incertDefinie() const;
    // Every experimental Variable's uncertainty is given by an expression.
    bool IncertCalculee() const;

    // Sorts the rows by the sort variable when they must be sorted; rows that moved on the
    // current page are announced (MajTri) unless the caller announces the change itself. True
    // when rows moved.
    bool Tri(bool annonce = true);
    // Rows flagged for sorting that a sort would move.
    bool TriEnAttente() const;
    // The order a sort gives the rows: ordre[r] is the row that goes to r. True when a row moves.
    bool OrdreTri(std::vector<int>& ordre) const;
    // The same once rows debut..debut+n-1, the last of the page, were put back after the others
    // (an undone deletion): when the rows before them are in order, with every key of the page
    // distinct, the order is the only one a sort can give, and the rows go straight to their
    // place; otherwise Tri.
    void TriLignesRemises(int debut, int n, bool annonce = true);
    // What a change of the rows' order leaves stale: the smoothed columns, the spectra and the
    // times of the transformed samples.
    void LibereAnnexesTri();

    std::bitset<NbreLignesActivite + 1> FPointActif;
    TlisteRepere ListeRepere;
    std::array<QStringList, 128> FTexteVar; // text column of each text Variable
    int StoechBecher = 1;
    int StoechBurette = 1;
    double maxiSimulation = 1;
    double miniSimulation = 0;
    double FdeltaSimulation = 1;
    QString FNomFichierBitMap;
    QString FextensionBitmap; // upper case, with its dot
    int NbrePointsSauves = 0; // row count at the last autosave
    int Fnmes = 0;
    int NmesMax = NmesMaxInitial; // capacity; the room of the columns: model/compile_page_colonnes.h
    bool ParamAjustes = false;
    bool changeAdresse = false; // the columns were reallocated by a growth
    bool Experimentale = true;
    bool Active = true;
    bool ModeleCalcule = false;
    bool ModeleErrone = false;
    TCodePage Numero = 1;
    TcalculStatistique Stat, statK, statV;
    TStatistiqueDeuxVar Stat2;
    // Fitted parameters (ParamNormal) and initial values of differential models.
    TtableauBorne<TableauParam, ParamNormal, ParamDiff2> ValeurParam;
    TMatriceParam CovarianceParam;
    TableauParam incertParam, incert95Param;
    std::array<TVecteur, 128> ValeurVar;
    std::array<TVecteur, 128> ValeurLisse; // empty: shares ValeurVar
    // The Variables whose smoothed copy the page's last fit left to compute (CalculeLissesDues):
    // they read the models' values, and only a graph that draws them needs them. A copy they
    // still hold is that of an earlier fit.
    TsetGrandeur LissesDues;
    std::array<TVecteur, 128> FenetreFourier;
    // Times of the samples the last spectrum of the page transformed (zero-padded or resampled),
    // against which the spectrum window draws the windowed signal: the transform's own column,
    // which no quantity shares.
    TVecteur TempsFourier;
    // NaN until given: a column never written holds no storage.
    TcolonnesDifferees IncertVar{std::nan("")};
    std::array<TVecteur, 128> OldValeurPython; // by position in the ring of removed quantities
    std::array<QString, 128> TexteConst;
    TableauGrandeur ValeurConst{};
    TableauGrandeur IncertConst{};
    TableauGrandeur ValeurConstLisse{};
    TableauGrandeur OldValeurConst{}; // by position in the ring of removed quantities
    std::array<int, 128> iRaie1{};
    std::array<TVecteur, 128> FFTimag;
    std::array<TVecteur, 128> FFTreel;
    std::array<TVecteur, 128> FFTampl;
    TtableauBorne<TVecteur, 1, NbreMaxModeles> ValeurTheorique;
    // Zeros, where an uncertainty column is needed and none exists; stored only once something
    // asks for it as a plain vector.
    TcolonneDifferee incertNulle{0.0};
    int debutFFT = 0;
    int finFFT = -1;
    bool chi2Actif = false;
    double PeriodeFFT = 0;
    int NbreFFT = 0;
    bool ModifiedP = false; // must be recalculated
    bool TriAfaire = false; // the rows must be sorted before next use
    QString CommentaireP;
    TableauReal X_inter, Y_inter, sigmaX_inter, sigmaY_inter;
    TableauReal PrecisionModele, Chi2;
    TtableauBorne<TresultatModeleP, 1, NbreMaxModeles> ResultatModeleP;
    TableauBornes Debut, Fin;
    QStringList TexteResultatModele, TexteModeleP;
    int NumeroAnim = 0;
    TableauReal ValeurTheoriqueGlb;
    TableauGrandeur ValeurCourante{};
    Tindicateur* indicateurP = nullptr; // not owned
    TtableauBorne<QString, 1, NbreMaxParam> nomParam;
};

// The row of the current page is active and neither the model's x nor its y is NaN there.
bool PointActifModele(const Tmodele& modele, int index);
