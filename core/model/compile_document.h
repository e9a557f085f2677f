#pragma once
// The open document: one global state read directly by every window and routine, with the
// registry through which quantities are found, added, swapped, removed and deleted, the built-in
// quantities, the reset and the start-up of the document model.
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_types.h"
#include "util/maths_fonctions.h"
#include "util/maths_vecteur.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

// The table of quantities, slots 0..126. Slots 0..NbreGrandeurs-1 hold the user's quantities
// and own them; the reserved slots 100..126 refer to the built-in quantities and to parameters
// owned elsewhere. Reading a slot outside 0..126 (grandeurInconnue included) gives nil.
class TtabGrandeurs {
public:
    static constexpr int taille = 127;

    Tgrandeur* operator[](int i) const
    {
        if (i < 0 || i >= taille)
            return nullptr;
        return i < NbreMaxGrandeurs ? utilisateur[i].get() : reserve[i - NbreMaxGrandeurs];
    }
    // Stores a user quantity in slot i (0..99) and gives back the one that was there.
    std::unique_ptr<Tgrandeur> place(int i, std::unique_ptr<Tgrandeur> g);
    // Takes the user quantity out of slot i, leaving the slot empty.
    std::unique_ptr<Tgrandeur> retire(int i);
    void echange(int a, int b);
    // Moves the user quantities of slots i+1..fin down by one; slot fin ends empty.
    void decale(int i, int fin);
    // Points reserved slot i (100..126) at a quantity owned elsewhere.
    void reserveSlot(int i, Tgrandeur* g);

private:
    std::array<std::unique_ptr<Tgrandeur>, NbreMaxGrandeurs> utilisateur;
    std::array<Tgrandeur*, taille - NbreMaxGrandeurs> reserve{};
};

// The ten parameters of one pool, numbered 1..10, owned by the pool.
class TpoolParametres {
public:
    Tgrandeur* operator[](int k) const { return k >= 1 && k <= NbreMaxParam ? parametres[k].get() : nullptr; }
    void cree(int k, std::unique_ptr<Tgrandeur> g) { parametres[k] = std::move(g); }
    void libere();

private:
    std::array<std::unique_ptr<Tgrandeur>, NbreMaxParam + 1> parametres;
};

// The four pools ParamGlb, ParamNormal, ParamDiff1 and ParamDiff2.
class TtabParametres {
public:
    TpoolParametres& operator[](TgenreGrandeur genre) { return pools[genre - ParamGlb]; }
    const TpoolParametres& operator[](TgenreGrandeur genre) const { return pools[genre - ParamGlb]; }

private:
    std::array<TpoolParametres, 4> pools;
};

using TtableauIndex = std::array<TcodeGrandeur, 128>;
using TtabModeles = TtableauBorne<std::unique_ptr<Tmodele>, 1, NbreMaxModeles>;

// ---- Quantities

extern TtabGrandeurs tabGrandeurs;
extern int NbreGrandeurs;      // user quantities, 0..100
extern Tgrandeur* grandeurAux; // slot 125, for passing expressions

// Positions of the user's quantities by kind, in table order; entries past the count hold
// grandeurInconnue, except that indexConstExp holds 100 ("Npoints") just after its last entry.
extern TtableauIndex indexVariab, indexVariabExp, indexVariabTexte, indexVariabPython, indexVariabFiltre,
    indexConst, indexConstExp, indexConstTexte, indexConstPython, indexConstGlb;
extern int NbreVariab, NbreVariabExp, NbreVariabTexte, NbreVariabPython, NbreVariabFiltre, NbreConst,
    NbreConstExp, NbreConstTexte, NbreConstPython, NbreConstGlb;

// ---- Parameters

extern TtabParametres tabParametres;
// Parameters in use in the pools ParamGlb and ParamNormal.
extern TtableauBorne<int, ParamGlb, ParamNormal> NbreParametres;
extern TtableauBorne<double, 1, NbreMaxParam> incertParamGlb, incert95ParamGlb;
// Fitted parameter k is fitted through its inverse.
extern TtableauBorne<bool, 1, NbreMaxParam> paramInverse;

// ---- Pages

// Slot 0: the special page whose row i stands for document page i+1; 1..NbrePages the
// document pages.
extern std::array<std::unique_ptr<Tpage>, NbreMaxPages + 1> tabPages;
extern int NbrePages;
extern int pageCourante; // 1..NbrePages; 0 only in an empty document

// ---- Models

extern TtabModeles tabModeles, tabModelesDefinis, tabModelesGlb, tabModelesGlbDefinis;
extern int NbreModeles, NbreModelesDefinis, NbreModelesGlb, NbreModelesGlbDefinis;

// ---- Sort variable, ring of removed quantities, shared scalars

extern TcodeGrandeur indexTri;
extern QString nomTri;

inline constexpr int tailleRingRetirees = 100;
// Positions 0..99 are used; a quantity placed here is freed when its position comes round again.
extern std::array<std::unique_ptr<Tgrandeur>, tailleRingRetirees + 1> grandeursRetirees;
extern int posRetiree;
extern int posRetireeDebut; // position at the start of the current memo compilation

extern QString texteErreurCalcul;
extern QString texteErreurCompile;
extern QString NomFichierData;
extern bool simulationLog;
// Each page keeps its own model text (TexteModeleP); the variables graph window shows it ticked.
extern bool ModelePagesIndependantes;
extern bool AvecBruit;
extern bool modeCalculPage;
extern bool RecupereParam;
// The constants the frame's band shows, as the user chose them (empty: the first three).
extern QStringList ListeParamAffiches;
extern int NbrePointsCourant;
extern int NbreFFTCourant;

// The routine of each scalar built-in, indexed by TCodeFonction.
extern const TFonctionMath tabFonctionsMath[NbreCodesFonction];

// The constants the band shows: ListeParamAffiches without the names that are no constant (any
// more); when that leaves none, ParamAffichesParDefaut().
QStringList ParamAffichesVerifies();
// The first three constants: what the band shows of a document that chose none.
QStringList ParamAffichesParDefaut();

// ---- Registry

// Position of the user quantity named nom; else 100, 126 or 123 for the names of "Npoints",
// of the step and of the row index; else grandeurInconnue.
TcodeGrandeur IndexGrandeur(const QString& nom);
// IndexGrandeur, then the parameters in use of the pools ParamGlb and ParamNormal (a parameter
// found is placed in its slot).
TcodeGrandeur IndexNom(const QString& nom);
// Appends a created quantity and takes it over. With 100 quantities already, gives
// grandeurInconnue and leaves g with the caller.
TcodeGrandeur AjouteGrandeur(std::unique_ptr<Tgrandeur>& g);
// The user quantity of that name and genre, or a new experimental one; grandeurInconnue when
// the table is full.
TcodeGrandeur AjouteGrandeurExp(const QString& nom, TgenreGrandeur genre);
// Removes a quantity without undo into the ring of removed quantities.
void RetireGrandeur(TcodeGrandeur index);
// Deletes a quantity, pushing an undo record for experimental and text quantities.
void SupprimeGrandeur(TcodeGrandeur index);
void EchangeGrandeurs(TcodeGrandeur indexOrig, TcodeGrandeur IndexDest);
// Experimental and text quantities outlive a compilation, which puts them before the quantities
// it makes again from the expressions.
bool GardeeParCompilation(const Tgrandeur& g);
// A quantity that outlives a compilation, just added at the end, moved where a read of the
// document saved places it: a variable after the variables that outlive a compilation, a constant
// after the quantities that do, both before the calculated ones. The quantities it passes keep
// their order, and the models' quantity indexes, the sort variable and the current page's columns
// follow them. Returns its new index.
TcodeGrandeur PlaceAvantCalculees(TcodeGrandeur index);
// AjouteGrandeurExp, a quantity it makes placed where a read of the document saved puts it
// (PlaceAvantCalculees); one that exists already stays where it is.
TcodeGrandeur AjouteGrandeurExpPlacee(const QString& nom, TgenreGrandeur genre);
void EchangeParametres(TgenreGrandeur genre, TCodeParam a, TCodeParam b);
void MajListesGrandeurs();
void RazParametres();
// The quantity holding dy/dx, found, converted from a declared y' or (cree) created.
TcodeGrandeur IndexDerivee(Tgrandeur* y, Tgrandeur* x, bool calcule, bool cree);
TcodeGrandeur IndexVitesse(const QString& nomPosition);
TcodeGrandeur IndexAcceleration(const QString& nomPosition);
TcodeGrandeur IndexValeurInitiale(const Tgrandeur* g);

// ---- Parameter slots

// Puts parameter k of the pool into its slot (100+k or 110+k) and gives the slot.
TcodeGrandeur CodeGrandeurDeParam(TgenreGrandeur genre, TCodeParam k);
// The parameter number of a slot of the pool, or grandeurInconnue.
TCodeParam CodeParamDeGrandeur(TgenreGrandeur genre, TcodeGrandeur slot);

// ---- Built-in quantities, reset and start-up

// Makes the shared nodes and the seven built-in quantities.
void CreeGrandeursInternes();
// Resolves the sort variable and gives "f" the inverse of its unit.
void AffecteVariableTri();
// Empties the document; page 0, the built-in quantities and the parameter and model objects
// stay.
void RazDocument();
// Builds the start-up state and gives page 0.
Tpage* CreeDocumentInitial();
// Starts the document model once (the undo stack and the initial empty document).
void InitialisationCompile();
// Frees everything the document model holds, at program end.
void FinalisationCompile();
