#pragma once
// A page of the document: its rows and, slot by slot, the storage of every quantity.
#include "model/compile_types.h"
#include "util/maths_vecteur.h"

#include <QString>
#include <QStringList>
#include <array>

class Tsauvegarde;

class Tpage {
public:
    // A page of capacity 2048 rows with storage for every existing quantity.
    Tpage();
    virtual ~Tpage();
    Tpage(const Tpage&) = delete;
    Tpage& operator=(const Tpage&) = delete;

    int nmes() const { return Fnmes; }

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
    void LibereLisseP(int index);
    void LibereFourierP(int index);
    // Points every Variable's columns at this page (the smoothed ones when lisse).
    void AffecteVariableP(bool lisse);
    // Computes one quantity on the page.
    void calcColonneP(TcodeGrandeur index, bool lisse);
    // The smoothed column of a slot: its own copy when there is one, else the value column.
    TVecteur& colonneLisse(int index);

    int Fnmes = 0;
    int NmesMax = 2048; // every column holds NmesMax+1 values
    bool Active = true;
    bool ModifiedP = false;
    TCodePage Numero = 1;
    int NbreFFT = 0;
    std::array<TVecteur, 128> ValeurVar;
    std::array<TVecteur, 128> ValeurLisse; // empty: shares ValeurVar
    std::array<TVecteur, 128> FenetreFourier;
    std::array<TVecteur, 128> IncertVar;
    std::array<TVecteur, 128> OldValeurPython; // by position in the ring of removed quantities
    std::array<TVecteur, 128> FFTimag;
    std::array<TVecteur, 128> FFTreel;
    std::array<TVecteur, 128> FFTampl;
    std::array<QStringList, 128> FTexteVar;
    std::array<QString, 128> TexteConst;
    std::array<double, 128> ValeurConst{};
    std::array<double, 128> IncertConst{};
    std::array<double, 128> ValeurConstLisse{};
    std::array<double, 128> OldValeurConst{}; // by position in the ring of removed quantities
    std::array<int, 128> iRaie1{};
    // Values of the fitted parameters and of the initial values of differential models.
    TtableauBorne<TtableauBorne<double, 1, NbreMaxParam>, ParamNormal, ParamDiff2> ValeurParam;
};
