/*
 * Relays change notifications to the registered windows and loads a page's values into the
 * quantities when that page becomes current. EnvoieMaj and EnvoieMessageMaj build a message for
 * WMTavMaj, which lets the centre act first, then serves the quantities window, then the child
 * windows in list order; EnvoieMajDirect skips that route. The registered pointers, the child list
 * and the delivery counter are file-level state shared by all of these. Receivers may register,
 * unregister or notify again while they are being served, so a removal during a delivery only
 * marks its place.
 */
#include "model/notification.h"

#include "reglages/tavmain_etat.h"

#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "util/uniteker.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

TcentreMaj* centre = nullptr;
TrecepteurMaj* fenetreGrandeurs = nullptr;
TrecepteurMaj* fenetreGrapheVariab = nullptr;

// The child windows in the frame's order. A window taken out while a notification is being
// delivered leaves a hole, so that the loops under way keep their positions; the holes go once
// no delivery runs any more.
std::vector<TrecepteurMaj*> enfants;
// A depth rather than a flag, because deliveries nest: when an inner one ends, the depth falls
// from 2 to 1 and the holes must stay for the outer loop.
int livraisonsEnCours = 0;

void RetireTrous()
{
    // Erasing moves later windows down. With A, a hole and B, a loop standing at index 1 would
    // step to 2 and miss B, which has just moved to 1.
    if (livraisonsEnCours == 0)
        enfants.erase(std::remove(enfants.begin(), enfants.end(), nullptr), enfants.end());
}

// Counts a delivery for as long as the object lives, so that early returns and exceptions bring
// the depth back down too.
struct Livraison {
    Livraison() { ++livraisonsEnCours; }
    ~Livraison()
    {
        --livraisonsEnCours;
        RetireTrous();
    }
    // A copy would lower the depth twice for a single increment.
    Livraison(const Livraison&) = delete;
    Livraison& operator=(const Livraison&) = delete;
};

void Transmet(TrecepteurMaj* fenetre, std::uint32_t msg, std::uintptr_t wparam, std::intptr_t lparam)
{
    // Each window gets its own record, since it receives a reference it can write to; the next
    // window still sees the original values.
    TWMTavMessage copie;
    copie.Msg = msg;
    copie.WParam = wparam;
    copie.LParam = lparam;
    fenetre->WMTavMaj(copie);
}

bool PanneauARafraichir(int code)
{
    // MajFinFichier is absent here because WMTavMaj refreshes the panel for it in its own branch.
    switch (code) {
    case MajGrandeur:
    case MajPage:
    case MajAjoutPage:
    case MajSupprPage:
    case MajPagesActives:
    case MajGroupePage:
        return true;
    default:
        return false;
    }
}

bool EtatASauver(int code)
{
    return code == MajAjoutPage || code == MajSupprPage || code == MajTri;
}

// Loads the constants and fitted parameters of a page into the current values of the
// quantities, so that expressions evaluate on that page.
void AffecteConstParam(Tpage& page)
{
    for (int i = 0; i < NbreConst; ++i) {
        Tgrandeur* g = tabGrandeurs[indexConst[i]];
        if (g == nullptr)
            continue;
        const int slot = indexConst[i];
        double valeur = page.ValeurConst[slot];
        double incertitude = page.IncertConst[slot];
        const bool experimentale = g->fonct && g->fonct->genreC == g_experimentale;
        // Only experimental constants are converted here: with coeffSI 0.001, a stored 250 becomes
        // 0.25, and its uncertainty is scaled alike. The parameters below are converted whatever
        // their kind.
        if (uniteSIActive && experimentale) {
            valeur *= g->coeffSI;
            incertitude *= g->coeffSI;
        }
        g->valeurCourante = valeur;
        g->IncertCourante = incertitude;
    }
    // Parameters are numbered from 1, so the count itself is a valid index.
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k) {
        Tgrandeur* p = tabParametres[ParamNormal][k];
        if (p == nullptr)
            continue;
        double valeur = page.ValeurParam[ParamNormal][k];
        double incertitude = page.incertParam[k];
        if (uniteSIActive) {
            valeur *= p->coeffSI;
            incertitude *= p->coeffSI;
        }
        p->valeurCourante = valeur;
        // An uncertainty that is not a number counts as none, while the value is passed on as it
        // is.
        p->IncertCourante = std::isnan(incertitude) ? 0 : incertitude;
    }
    if (Tgrandeur* iPage = tabGrandeurs[cIndicePage])
        iPage->valeurCourante = page.Numero;
    // The point count comes from the page's rows and is set after the loop, so that an older count
    // stored among the constants cannot win.
    if (Tgrandeur* npoints = tabGrandeurs[cNpoints])
        npoints->valeurCourante = page.nmes();
    page.ValeurConst[cNpoints] = page.nmes();
    texteErreurCalcul.clear();
}

} // namespace

void FixeCentreMaj(TcentreMaj* c)
{
    centre = c;
}

void FixeFenetreGrandeurs(TrecepteurMaj* fenetre)
{
    fenetreGrandeurs = fenetre;
}

TrecepteurMaj* FenetreGrandeurs()
{
    return fenetreGrandeurs;
}

void FixeFenetreGrapheVariab(TrecepteurMaj* fenetre)
{
    fenetreGrapheVariab = fenetre;
}

TrecepteurMaj* FenetreGrapheVariab()
{
    return fenetreGrapheVariab;
}

void AjouteFenetreEnfant(TrecepteurMaj* fenetre)
{
    // A window listed twice would hear each notification twice.
    if (fenetre != nullptr && std::find(enfants.begin(), enfants.end(), fenetre) == enfants.end())
        enfants.push_back(fenetre);
}

void RetireFenetreEnfant(TrecepteurMaj* fenetre)
{
    if (fenetre == nullptr)
        return;
    std::replace(enfants.begin(), enfants.end(), fenetre, static_cast<TrecepteurMaj*>(nullptr));
    RetireTrous();
}

void WMTavMaj(TWMTavMessage& message)
{
    if (fenetreGrandeurs == nullptr)
        return;
    // Taken before the centre or a window is called, since any of them may unregister a window.
    Livraison livraison;
    const int code = message.code();
    // The end of a load stops at the panel and the quantities window: menus and child windows are
    // not reached from here.
    if (code == MajFinFichier) {
        if (centre)
            centre->MajPanelPage();
        Transmet(fenetreGrandeurs, WM_TAV_MAJ, MajFinFichier, message.LParam);
        return;
    }
    if (code == MajPointCourant) {
        Transmet(fenetreGrandeurs, WM_TAV_MAJ, MajPointCourant, message.LParam);
        return;
    }
    if (centre) {
        if (PanneauARafraichir(code))
            centre->MajPanelPage();
        if (EtatASauver(code)) {
            // A page added, deleted or sorted: the document is not the one stored any more.
            modifDonnees.NoteChangement();
            centre->SauveEtatCourant();
        }
        centre->UpdateMenuItems();
    }
    // The quantities window may go while the menus or the panel are refreshed.
    if (fenetreGrandeurs == nullptr)
        return;
    Transmet(fenetreGrandeurs, message.Msg, message.WParam, message.LParam);
    // The count is read at each step: a window created meanwhile is reached when it comes after.
    for (std::size_t i = 0; i < enfants.size(); ++i) {
        TrecepteurMaj* fenetre = enfants[i];
        if (fenetre != nullptr && fenetre != fenetreGrandeurs)
            Transmet(fenetre, message.Msg, message.WParam, message.LParam);
    }
}

void EnvoieMessageMaj(int code, std::intptr_t argument)
{
    TWMTavMessage message;
    // Going through 32 unsigned bits avoids sign extension: -1 is carried as 0xFFFFFFFF, which
    // code() turns back into -1.
    message.WParam = static_cast<std::uintptr_t>(static_cast<std::uint32_t>(code));
    message.LParam = argument;
    WMTavMaj(message);
}

void EnvoieMaj(int code)
{
    // Pages are numbered from 1. Without a valid current page nothing is loaded, but the
    // notification still goes out.
    if (code == MajPage && pageCourante > 0 && pageCourante <= NbrePages) {
        if (Tpage* page = tabPages[pageCourante].get()) {
            AffecteConstParam(*page);
            page->AffecteVariableP(false);
        }
    }
    EnvoieMessageMaj(code, 0);
}

void EnvoieMajDirect(TrecepteurMaj* fenetre, int code, std::intptr_t argument)
{
    if (fenetre == nullptr)
        return;
    Livraison livraison;
    Transmet(fenetre, WM_TAV_MAJ, static_cast<std::uintptr_t>(static_cast<std::uint32_t>(code)), argument);
}

void ChangePageCourante(int nouvellePage)
{
    EnvoieMaj(MajAvantPage);
    pageCourante = nouvellePage;
    EnvoieMaj(MajPage);
}
