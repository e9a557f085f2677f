#pragma once
// The change-notification bus. Every change to the document is announced to the main frame,
// which keeps its own page panel, autosave and menus up to date and passes the notification on,
// in a fixed order, to the quantities window and then to every other child window of the frame.
//
// Delivery is synchronous: a receiver that notifies again while it handles a notification has
// its nested notification delivered completely, through the same steps, before the outer
// delivery goes on to the next window.
#include <cstdint>

// ---- Private messages of the program's windows

inline constexpr std::uint32_t WM_USER = 0x0400;
inline constexpr std::uint32_t WM_TAV_MAJ = WM_USER;                // a change notification
inline constexpr std::uint32_t WM_TAV_CALCUL = WM_USER + 1;         // recompile, refit...
inline constexpr std::uint32_t WM_TAV_ORIGINE = WM_USER + 2;        // change of the graph origin
inline constexpr std::uint32_t WM_TAV_OUVREFICHIER = WM_USER + 3;   // open a handed-over file
inline constexpr std::uint32_t WM_TAV_INITMODELE = WM_USER + 4;     // initialise the model
inline constexpr std::uint32_t WM_TAV_PROGRES = WM_USER + 6;        // progress of a fit
inline constexpr std::uint32_t WM_TAV_ANIMATION = WM_USER + 7;      // animation step
inline constexpr std::uint32_t WM_TAV_IMAGESUIVANTE = WM_USER + 9;  // next video frame
inline constexpr std::uint32_t WM_TAV_SONENREGISTRE = WM_USER + 10; // a recording was saved

// ---- Change codes. Windows test these numbers: an existing code never changes its number, and
// a new code takes a free one (8, 11, 16, 17 and 21 are free).

enum TtypeMaj : int {
    MajAjustement = 0,     // a fit finished
    MajGrandeur = 1,       // the set of quantities changed
    MajValeur = 2,         // values were recomputed
    MajFinFichier = 3,     // a document was loaded, merged or replaced
    MajPage = 4,           // the current page changed (pageCourante holds the new one)
    MajAjoutPage = 5,      // pages were added or changed by a page operation
    MajSupprPage = 6,      // a page was deleted
    MajDebutFichier = 7,   // a document is about to be replaced
    MajTri = 9,            // rows or pages were sorted
    MajPolice = 10,        // fonts or display settings changed
    MajIncertitude = 12,   // uncertainties changed
    MajRedessine = 13,     // repaint only
    MajPointCourant = 14,  // the graph selected data row CodeMaj
    MajUnite = 15,         // the unit of a quantity changed
    MajParamGlb = 18,      // global-model parameters changed
    MajUniteParam = 19,    // the unit of a parameter changed
    MajSupprPoint = 20,    // data points were deleted
    MajRenomme = 22,       // quantity CodeMaj was renamed
    MajLigne = 23,         // rows of the table changed
    MajPagesActives = 24,  // the set of active pages changed
    MajPreferences = 25,   // preferences and window layout changed
    MajGroupePage = 26,    // active pages were grouped into one
    MajOptionsGraphe = 27, // graph options changed
    MajOrigine = 28,       // the abscissa origin changed
    MajAvantPage = 29,     // the current page is about to change
    MajConstante = 30,     // page constants were edited
    MajDerivee = 31        // derivative or smoothing options changed
};

// The message record, fields in the order the windows have always read them.
struct TWMTavMessage {
    std::uint32_t Msg = WM_TAV_MAJ;
    std::uintptr_t WParam = 0; // the change code, or the request code of WM_TAV_CALCUL
    std::intptr_t LParam = 0;  // the argument of the code, 0 when none
    std::intptr_t Result = 0;  // not used by the bus

    std::uintptr_t& TypeMaJ() { return WParam; }
    std::uintptr_t TypeMaJ() const { return WParam; }
    std::intptr_t& CodeMaj() { return LParam; }
    std::intptr_t CodeMaj() const { return LParam; }
    std::intptr_t& ResultR() { return Result; }
    // The change code as the receivers compare it: the low 32 bits of WParam.
    int code() const { return static_cast<int>(static_cast<std::uint32_t>(WParam)); }
};

// A window that hears notifications.
class TrecepteurMaj {
public:
    virtual ~TrecepteurMaj() = default;
    virtual void WMTavMaj(TWMTavMessage& message) = 0;
};

// What the main frame does itself, before it passes a notification on.
class TcentreMaj {
public:
    virtual ~TcentreMaj() = default;
    virtual void MajPanelPage() = 0;     // refresh the page panel
    virtual void SauveEtatCourant() = 0; // write the autosave file
    virtual void UpdateMenuItems() = 0;  // bring the menus up to date
};

// ---- Registration. The callers keep ownership; a receiver unregisters before it dies.

// The main frame (nullptr: none).
void FixeCentreMaj(TcentreMaj* centre);
// The quantities window (nullptr: none). While there is none, every notification is dropped.
void FixeFenetreGrandeurs(TrecepteurMaj* fenetre);
TrecepteurMaj* FenetreGrandeurs();
// The variables graph window (nullptr: none), to which some notifications go straight
// (EnvoieMajDirect): MajOptionsGraphe and MajDerivee after the options, MajDebutFichier...
void FixeFenetreGrapheVariab(TrecepteurMaj* fenetre);
TrecepteurMaj* FenetreGrapheVariab();
// A child window of the frame, placed after those already there (the frame's child order). The
// quantities window may be among them: it still hears each notification once.
void AjouteFenetreEnfant(TrecepteurMaj* fenetre);
// Takes a child window out; safe while a notification is being delivered.
void RetireFenetreEnfant(TrecepteurMaj* fenetre);

// ---- Sending

// The hub: what the main frame does with a notification it receives.
void WMTavMaj(TWMTavMessage& message);
// How any window or routine notifies: WM_TAV_MAJ with the code and its argument, to the main
// frame, synchronously.
void EnvoieMessageMaj(int code, std::intptr_t argument = 0);
// The main frame's own way to notify (argument 0). For MajPage it first loads the new current
// page into the quantities: its constants and fitted parameters, then its columns.
void EnvoieMaj(int code);
// A delivery that bypasses the hub and goes to the one window concerned (nothing when nullptr).
void EnvoieMajDirect(TrecepteurMaj* fenetre, int code, std::intptr_t argument = 0);
// The page-change protocol: MajAvantPage while pageCourante still names the page being left,
// then pageCourante := nouvellePage, then MajPage.
void ChangePageCourante(int nouvellePage);
