// The global state of the document, its built-in quantities, reset and start-up.
#include "model/compile_document.h"

#include "model/compile_arbre.h"
#include "model/compile_boucle.h"
#include "model/compile_expression.h"
#include "model/compile_undo.h"
#include "util/fft.h"
#include "util/maths_vecteur.h"
#include "util/statcalc.h"
#include "util/tavutil_messages.h"

#include <algorithm>
#include <limits>

TtabGrandeurs tabGrandeurs;
int NbreGrandeurs = 0;
Tgrandeur* grandeurAux = nullptr;

TtableauIndex indexVariab, indexVariabExp, indexVariabTexte, indexVariabPython, indexVariabFiltre, indexConst,
    indexConstExp, indexConstTexte, indexConstPython, indexConstGlb;
int NbreVariab = 0, NbreVariabExp = 0, NbreVariabTexte = 0, NbreVariabPython = 0, NbreVariabFiltre = 0,
    NbreConst = 0, NbreConstExp = 0, NbreConstTexte = 0, NbreConstPython = 0, NbreConstGlb = 0;

TtabParametres tabParametres;
TtableauBorne<int, ParamGlb, ParamNormal> NbreParametres;
TtableauBorne<double, 1, NbreMaxParam> incertParamGlb, incert95ParamGlb;
TtableauBorne<bool, 1, NbreMaxParam> paramInverse;

std::array<std::unique_ptr<Tpage>, NbreMaxPages + 1> tabPages;
int NbrePages = 0;
int pageCourante = 0;

TtabModeles tabModeles, tabModelesDefinis, tabModelesGlb, tabModelesGlbDefinis;
int NbreModeles = 0, NbreModelesDefinis = 0, NbreModelesGlb = 0, NbreModelesGlbDefinis = 0;

TcodeGrandeur indexTri = 0;
QString nomTri;

std::array<std::unique_ptr<Tgrandeur>, tailleRingRetirees + 1> grandeursRetirees;
int posRetiree = 0;
int posRetireeDebut = 0;

QString texteErreurCalcul;
QString texteErreurCompile;
QString NomFichierData;
bool simulationLog = false;
bool ModelePagesIndependantes = false;
bool AvecBruit = false;
bool modeCalculPage = false;
bool RecupereParam = false;
QStringList ListeParamAffiches;
int NbrePointsCourant = 0;
int NbreFFTCourant = 0;

const TFonctionMath tabFonctionsMath[NbreCodesFonction] = {
    FoncAbsolue,               // absolue
    FoncSigne,                 // signe
    FoncEchelon,               // echelon
    FoncOppose,                // oppose
    FoncInverse,               // inverse
    FoncArcTangente,           // ArcTangente
    FoncEntier,                // entier
    FoncEntierSup,             // entierSup
    FoncEntierInf,             // entierInf
    FoncFractionnaire,         // fractionnaire
    FoncArrondi,               // arrondi
    FoncCarre,                 // Carre
    FoncRacine,                // racine
    FoncExponentielle,         // exponentielle
    FoncLogNeperien,           // lognep
    FoncLogDecimal,            // logdec
    SinusAngle,                // sinus
    CosinusAngle,              // cosinus
    TangenteAngle,             // tangente
    SinusCardinalAngle,        // sinusCardinal
    FoncDeriveeSinusCardinal,  // derSinCardinal
    FoncBesselCardinal,        // BesselCardinal
    FoncDeriveeBesselCardinal, // derBesselCardinal
    FoncErreur,                // errorFunction
    FoncAleatoire,             // aleatoire
    FoncArcSinus,              // ArcSinus
    FoncArcCosinus,            // arcCosinus
    FoncGamma,                 // CodeGamma
    FoncFactorielle,           // CodeFact
    FoncBruit,                 // CodeBruit
    FoncCosHyper,              // CosHyper
    FoncSinHyper,              // sinHyper
    FoncTanHyper,              // tanHyper
    FoncNon,                   // NotFunction
    FoncArgTanHyper,           // ArgTanHyper
    FoncArgCosHyper,           // ArgCosHyper
    FoncArgSinHyper,           // ArgSinHyper
    FoncReelle,                // reelle
    FoncNaN,                   // imaginaire
    FoncArgument,              // argument
    RadianEnAngle,             // angle
    FoncSecondesEnJours,       // DateTime
    FoncMois,                  // mois
    FoncJour,                  // jour
    FoncAnnee,                 // annee
    FoncHeure,                 // heure
    FoncSexaVersDecimal,       // SexaToDeci
    RadianEnAngle,             // UtilisateurToRadian
    FoncDeriveeGamma,          // derGamma
    FoncDerivee2SinusCard,     // der2SinCardinal
    FoncDerivee2BesselCard,    // der2BesselCardinal
    FoncNaN,                   // FonctInconnue
};

namespace {

// Owners of the built-in quantities, by slot - 100.
std::array<std::unique_ptr<Tgrandeur>, TtabGrandeurs::taille - NbreMaxGrandeurs> grandeursInternes;
bool modeleDemarre = false;

constexpr int tailleVecteurFrequence = 1048576;

// What a built-in quantity is called and measured in when a document starts.
struct IdentiteInterne {
    TcodeGrandeur slot;
    const char* nom;
    const char* unite;
    const char* description;
    TgenreGrandeur genre;
};

constexpr IdentiteInterne identitesInternes[] = {
    {cNpoints, "Npoints", "", "Number of points", indiceBoucle},
    {cDeltaT, "Δt", "", "", Constante},
    {cGrandeurAux, "", "", "", ConstanteGlb},
    {cFrequence, "f", "Hz", "Frequency", Variable},
    {cIndiceLigne, "i", "", "Row index", Variable},
    {cIndicePage, "iPage", "", "Page index", Constante},
    {cMuette, "i", "", "dummy variable", ConstanteGlb},
};

void DonneIdentite(Tgrandeur& g, const IdentiteInterne& id)
{
    g.init(QString::fromUtf8(id.nom), QString::fromUtf8(id.unite), QString::fromUtf8(id.description),
           id.genre);
}

void CreeInterne(const IdentiteInterne& id)
{
    auto g = std::make_unique<Tgrandeur>();
    DonneIdentite(*g, id);
    g->indexG = id.slot;
    tabGrandeurs.reserveSlot(id.slot, g.get());
    grandeursInternes[id.slot - NbreMaxGrandeurs] = std::move(g);
}

// The step of a simulation and the frequency take the name and the unit of the abscissa of a
// document: the next document starts from their own again.
void RemetGrandeursInternes()
{
    for (const IdentiteInterne& id : identitesInternes)
        if (Tgrandeur* g = tabGrandeurs[id.slot])
            DonneIdentite(*g, id);
}

int BaseParam(TgenreGrandeur genre)
{
    switch (genre) {
    case ParamGlb:
        return 100;
    case ParamNormal:
        return 110;
    default:
        return 0;
    }
}

void CreeParametres()
{
    for (TgenreGrandeur genre : {ParamGlb, ParamNormal, ParamDiff1, ParamDiff2})
        for (int k = 1; k <= NbreMaxParam; ++k) {
            auto g = std::make_unique<Tgrandeur>();
            g->init(QString(), QString(), QString(), genre);
            g->indexG = static_cast<TcodeGrandeur>(BaseParam(genre) + k);
            tabParametres[genre].cree(k, std::move(g));
        }
    // The fitted and global parameters always have their slots, so that a slot of a parameter
    // never reads nil.
    for (int k = 1; k <= NbreMaxParam; ++k) {
        CodeGrandeurDeParam(ParamGlb, static_cast<TCodeParam>(k));
        CodeGrandeurDeParam(ParamNormal, static_cast<TCodeParam>(k));
    }
}

void CreeModeles()
{
    for (TtabModeles* table : {&tabModeles, &tabModelesDefinis, &tabModelesGlb, &tabModelesGlbDefinis})
        for (int k = 1; k <= NbreMaxModeles; ++k) {
            (*table)[k] = std::make_unique<Tmodele>();
            if (table == &tabModelesGlb || table == &tabModelesGlbDefinis)
                (*table)[k]->GenreParam = ParamGlb;
        }
}

} // namespace

// ---- Table of quantities

std::unique_ptr<Tgrandeur> TtabGrandeurs::place(int i, std::unique_ptr<Tgrandeur> g)
{
    if (g)
        g->indexG = static_cast<TcodeGrandeur>(i);
    std::swap(utilisateur[i], g);
    return g;
}

std::unique_ptr<Tgrandeur> TtabGrandeurs::retire(int i)
{
    return std::move(utilisateur[i]);
}

void TtabGrandeurs::echange(int a, int b)
{
    std::swap(utilisateur[a], utilisateur[b]);
    if (utilisateur[a])
        utilisateur[a]->indexG = static_cast<TcodeGrandeur>(a);
    if (utilisateur[b])
        utilisateur[b]->indexG = static_cast<TcodeGrandeur>(b);
}

void TtabGrandeurs::decale(int i, int fin)
{
    for (int k = i; k < fin; ++k) {
        utilisateur[k] = std::move(utilisateur[k + 1]);
        if (utilisateur[k])
            utilisateur[k]->indexG = static_cast<TcodeGrandeur>(k);
    }
    utilisateur[fin].reset();
}

void TtabGrandeurs::reserveSlot(int i, Tgrandeur* g)
{
    reserve[i - NbreMaxGrandeurs] = g;
}

void TpoolParametres::libere()
{
    for (auto& p : parametres)
        p.reset();
}

// ---- Parameter slots

TcodeGrandeur CodeGrandeurDeParam(TgenreGrandeur genre, TCodeParam k)
{
    const int base = BaseParam(genre);
    const auto slot = static_cast<TcodeGrandeur>(base + k);
    // The sensitivity pools have no slots of their own: slots 1..10 are the user's.
    if (base != 0)
        tabGrandeurs.reserveSlot(slot, tabParametres[genre][k]);
    return slot;
}

TCodeParam CodeParamDeGrandeur(TgenreGrandeur genre, TcodeGrandeur slot)
{
    const int base = BaseParam(genre);
    if (slot > base && slot <= base + NbreMaxParam)
        return static_cast<TCodeParam>(slot - base);
    return grandeurInconnue;
}

// ---- Built-in quantities

void CreeGrandeursInternes()
{
    CreeElementsPartages();
    for (const IdentiteInterne& id : identitesInternes)
        CreeInterne(id);
    grandeurAux = tabGrandeurs[cGrandeurAux];
    Tgrandeur* f = tabGrandeurs[cFrequence];
    f->valeurPropre.assign(tailleVecteurFrequence, 0);
    f->valeur = &f->valeurPropre;
    Tgrandeur* iPage = tabGrandeurs[cIndicePage];
    iPage->valeurPropre.assign(NbreMaxPages + 1, 0);
    iPage->valeur = &iPage->valeurPropre;
}

void AffecteVariableTri()
{
    if (NbreGrandeurs == 0)
        return;
    if (!nomTri.isEmpty()) {
        indexTri = IndexGrandeur(nomTri);
        if (indexTri == grandeurInconnue) {
            indexTri = 0;
            nomTri.clear();
        }
    } else
        indexTri = 0;
    Tgrandeur* f = tabGrandeurs[cFrequence];
    f->RecopieUnite(*tabGrandeurs[indexTri]);
    f->UniteDonnee = false;
    f->UniteImposee = false;
    f->InverseUnite();
    // The text of the sort variable's unit does not name its inverse: the frequency's own text
    // is made from its dimension when it is shown.
    f->imposeNomUnite(QString());
}

// ---- Reset and start-up

void RazDocument()
{
    nomTri.clear();
    indexTri = 0;
    // Loop nodes name the loop indices and the quantities of their bodies: they go first.
    listeBoucle.Clear();
    for (int p = NbrePages; p >= 1; --p)
        tabPages[p].reset();
    NbrePages = 0;
    pageCourante = 0;
    for (auto& g : grandeursRetirees)
        g.reset();
    posRetiree = 0;
    posRetireeDebut = 0;
    for (int i = NbreGrandeurs - 1; i >= 0; --i)
        tabGrandeurs.retire(i).reset();
    NbreGrandeurs = 0;
    MajListesGrandeurs();
    texteModelisation.clear();
    // A new document shares one model among its pages until it says otherwise (its reader, the
    // fit menu): the pages of the document before are no reason for it.
    ModelePagesIndependantes = false;
    statistiquesDuDocument = false;
    RecupereParam = false;
    RazParametres();
    NbreModeles = 0;
    NbreModelesDefinis = 0;
    NbreModelesGlbDefinis = 0;
    // The residuals of the fits of the document going are no one's: on a long recording they held
    // two columns of the document after it was replaced.
    for (TtabModeles* table : {&tabModeles, &tabModelesDefinis, &tabModelesGlb, &tabModelesGlbDefinis})
        for (auto& m : *table)
            if (m && m->ResiduStat)
                m->ResiduStat->Raz();
            else if (m)
                m->ResiduStat = std::make_unique<TcalculStatistiqueResidu>();
    RemetGrandeursInternes();
    while (std::unique_ptr<Tsauvegarde> s = pileSauvegarde.Pop())
        s->LibereS();
    ListeParamAffiches.clear();
    OublieChoixAngle();
}

QStringList ParamAffichesParDefaut()
{
    QStringList noms;
    for (int i = 0; i < std::min(NbreConst, 3); ++i)
        if (const Tgrandeur* g = tabGrandeurs[indexConst[i]])
            noms << g->nom;
    return noms;
}

QStringList ParamAffichesVerifies()
{
    QStringList noms = ListeParamAffiches;
    noms.removeIf([](const QString& nom) {
        const TcodeGrandeur index = IndexNom(nom);
        const Tgrandeur* g = tabGrandeurs[index];
        return index == grandeurInconnue || g == nullptr || g->genreG != Constante;
    });
    return noms.isEmpty() ? ParamAffichesParDefaut() : noms;
}

Tpage* CreeDocumentInitial()
{
    CreeGrandeursInternes();
    CreeParametres();
    CreeModeles();
    NbrePages = 0;
    nbreHarmAff = 0;
    ListeParamAffiches.clear();
    RazDocument();
    tabPages[0] = std::make_unique<Tpage>();
    tabPages[0]->Numero = 0;
    return tabPages[0].get();
}

void InitialisationCompile()
{
    if (modeleDemarre)
        return;
    modeleDemarre = true;
    CreeDocumentInitial();
}

void FinalisationCompile()
{
    if (!modeleDemarre)
        return;
    RazDocument();
    for (TtabModeles* table : {&tabModeles, &tabModelesDefinis, &tabModelesGlb, &tabModelesGlbDefinis})
        for (auto& m : *table)
            m.reset();
    for (TgenreGrandeur genre : {ParamGlb, ParamNormal, ParamDiff1, ParamDiff2})
        tabParametres[genre].libere();
    for (int slot = NbreMaxGrandeurs; slot < TtabGrandeurs::taille; ++slot)
        tabGrandeurs.reserveSlot(slot, nullptr);
    grandeurAux = nullptr;
    for (auto& g : grandeursInternes) {
        if (g) {
            g->valeurPropre = TVecteur();
            g.reset();
        }
    }
    ListeParamAffiches.clear();
    tabPages[0].reset();
    // Every tree is gone now: the shared nodes can go too.
    LibereElementsPartages();
    texteErreurCompile.clear();
    texteErreurCalcul.clear();
    nomTri.clear();
    modeleDemarre = false;
}
