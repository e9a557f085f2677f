#pragma once
// The spectra of the spectrum window without a screen: for the listed quantities on the current
// page (or on every active page when pages are superposed), the curves of the frequency graph
// (line spectra or envelopes) and of the time graph (the analysed signals), the peak lists of
// the current page, the harmonics table, the DC read-out, the automatic frequency scale, the
// sonogram set-up and the playback availability. The window turns the curves described here
// into curves of its two graphs.
#include "model/compile_types.h"
#include "reglages/options_reglages.h"
#include "util/fft.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_couleurs.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class Tgrandeur;
class Tpage;

// Ordinate of the spectra: amplitude, power (amplitude squared), or amplitude divided by the
// main peak's.
enum TordonneeFFT : std::uint8_t { oAmplitude, oPuissance, oReduite };

// From this many rows read by its transforms, the spectrum window computes them on a thread of
// its own.
inline constexpr long long lignesCalculSepare = 65536;

// Quantities shown at once, and peak lists kept.
inline constexpr int maxSpectres = 6;
// Peaks kept in a list: the highest ones.
inline constexpr int maxRaies = 128;
// Envelope transform sizes, and the line count from which the envelope is skipped.
inline constexpr int enveloppeMin = 4096;
inline constexpr int enveloppeMax = 1048576;
inline constexpr int enveloppeSansSpectreFin = 524288;

// Ordinate worlds of a graph: separate curves beyond the last one share it.
inline constexpr int mondesFFT = 10;
// Pixels added between successive spectra when they are offset.
extern int decalageFFT;

// One curve the build asks a graph to draw. Its vectors are shared: those made for the curve
// die with its last holder; the page's columns that a time curve reads are lent (their share
// frees nothing) and the page outlives the curve until the next rebuild.
struct TcourbeFFT {
    std::shared_ptr<TVecteur> X;
    std::shared_ptr<TVecteur> Y;
    int nbre = 0;   // points
    int DebutC = 0; // first and last point drawn
    int finC = 0;
    int monde = 1;
    TColor couleur = clBlack;
    Tmotif motif = mCroix;
    bool ligne = false;           // a line; otherwise vertical bars from the axis (line spectrum)
    bool sonagramme = false;      // the cells of the sonogram
    bool enveloppe = false;       // a fine spectrum of a zero-padded transform
    bool vecteursPropres = false; // X and Y were made for this curve
    int decalage = 0;             // pixel offset of superposed spectra
    TcodeGrandeur grandeurX = 0;
    TcodeGrandeur grandeurY = 0;
    int page = 0;
};

// The harmonics table: columns × rows of texts, two columns per listed quantity (frequency and
// amplitude); row 0 the names, row 1 the units, row 2 the DC component, then one row per peak.
class TtableauHarmoniques {
public:
    int colonnes() const { return static_cast<int>(cellules_.size()); }
    int lignes() const { return lignes_; }
    // Resizes, keeping what fits.
    void dimensionne(int colonnes, int lignes);
    // At least that many rows.
    void lignesMin(int lignes);
    QString cellule(int colonne, int ligne) const;
    void fixe(int colonne, int ligne, const QString& texte);
    void vide();

private:
    std::vector<std::vector<QString>> cellules_; // [colonne][ligne]
    int lignes_ = 0;
};

// Whether the analysis interval can be played as sound, and why not.
struct TdisponibiliteSon {
    double frequence = 0; // samples per second of the interval; 0 with too few rows
    bool permis = false;
    QString conseil; // the play button's hint
};

// Playback needs more than 2048 intervals in the analysis interval of the page and a sampling
// rate strictly between 2 kHz and 100 kHz.
TdisponibiliteSon DisponibiliteSon(const Tpage& page);

// In a fresh window, with no sort variable named in the document: the frequency quantity takes
// a name that cannot clash with the first variable ("t" when that is "f", "σ" for "λ").
void NommeFrequence();

// The last point of an automatically scaled curve: its last amplitude that is not zero (the
// closing zero and any zero lines before it are left out); a line is drawn to its last point.
int FinAutomatique(const TcourbeFFT& courbe);

// The DC read-out of quantity g: "DC " with its name, value and unit when the DC amplitude A0
// passes 1/128 of the main peak's Amax; empty otherwise.
QString TexteContinu(Tgrandeur& g, double A0, double Amax);

// The amplitude of a line read y on a spectrum drawn in that ordinate (on a decibel axis or not):
// the square root of a power, a reduced height times the main peak's Amax. The DC line of a line
// spectrum keeps its amplitude in the reduced ordinate.
double AmplitudeLue(double y, TordonneeFFT ordonnee, bool decibels, double Amax, bool continuDeRaies);

// The transforms of a rebuild taken out of the pages, so that they can run on another thread:
// prepared on the pages (TspectresFFT::PrepareCalcul), computed from copies of their columns into
// columns of their own (Calcule), then put into the pages by the rebuild that follows
// (TspectresFFT::InstalleCalcul), which gives what the rebuild computing them itself gives.
class TcalculSpectres {
public:
    TcalculSpectres();
    ~TcalculSpectres();
    TcalculSpectres(const TcalculSpectres&) = delete;
    TcalculSpectres& operator=(const TcalculSpectres&) = delete;

    bool vide() const { return spectres_.empty(); }
    // Any thread, once. Stops between two spectra when `arret` is set or when the transform's
    // settings are no longer those it was prepared with; it is then incomplete.
    void Calcule(const std::atomic<bool>& arret);
    // It stopped because the memory ran out: the rebuild computing the spectra itself says so as
    // it always has.
    bool manqueMemoire() const { return manqueMemoire_; }

private:
    friend class TspectresFFT;
    struct Page {
        int p = 0;
        const Tpage* adresse = nullptr;
        int nmes = 0;
        int NmesMax = 0;
        int debut = 0;
        int fin = 0;
        TVecteur temps;
        // The times of the transformed samples (the page's TempsFourier), shared by the page's
        // spectra; whole (made as the page makes it) when the page had none.
        TVecteur lisse;
        bool lisseEntier = false;
        bool lisseRendu = false;
        int NbreFFT = 0;
        double Periode = 0;
        int dernierN = -1; // length of the last transform made on the page
    };
    struct Spectre {
        int page = 0; // in pages_
        TcodeGrandeur q = 0;
        TVecteur signal;
        // The page's Fourier columns of q; whole (made as the page makes them) when it had none,
        // else only what the transform writes.
        TVecteur fenetre, reel, imag, ampl;
        bool entier = false;
        TVecteur frequence; // the frequency axis up to N/2
        int NbreFFT = -1;   // N; -1 when the range was too short to transform
        double Periode = 0;
        // What the transform left for the computations that follow it on the same spectrum
        // (the fine amplitude spectrum reads its zero-padding correction).
        TetatFFT etat;
        bool rendu = false;
    };
    std::vector<Page> pages_;
    std::vector<Spectre> spectres_;
    // The tables of the first transform's length, built on a thread of their own from the
    // preparation on: the first spectrum of a length spends more on them than on its transform.
    struct Tables;
    std::unique_ptr<Tables> tables_;
    std::uint8_t typeFenetre_ = 0;
    bool zeroPadding_ = false;
    TcodeGrandeur tri_ = 0;
    std::vector<std::pair<int, TcodeGrandeur>> demandes_; // every (page, quantity) of the rebuild
    bool complet_ = false;
    bool manqueMemoire_ = false;
};

// Seconds in one unit of the sort variable t when it is a time (0.001 for ms), else 1.
double SecondesParUnite(const Tgrandeur& t);

class TspectresFFT {
public:
    TspectresFFT();
    virtual ~TspectresFFT();
    TspectresFFT(const TspectresFFT&) = delete;
    TspectresFFT& operator=(const TspectresFFT&) = delete;

    // ---- The window's state that the build reads

    QStringList ListeY; // names of the quantities shown, in order; the first is the main one
    TordonneeFFT ordonneeFFTgr = oAmplitude;
    bool ContinuInclus = false;    // the DC bin is drawn
    bool enveloppeSpectre = false; // envelopes instead of line spectra
    // Options of the frequency graph: pages superposed, each spectrum on its own world
    // ("Separate curves"), the first world graduated in decibels.
    bool superposePage = false;
    bool separeCourbes = false;
    bool ordonneeDB = false;

    // How the window colours the spectra of a page (superposed pages) and the windowed signals;
    // until it says, the ordinate colours and the colour itself.
    std::function<TColor(int page)> CouleurPage;
    std::function<TColor(TColor)> CouleurClaire;
    // The current page had to be sorted: the quantities window redraws its grid.
    std::function<void()> SignaleTri;

    // ---- What the build gives

    std::vector<TcourbeFFT> courbesFrequence;
    std::vector<TcourbeFFT> courbesTemps;
    std::array<TlistePic, maxSpectres + 1> listePic; // 1..6: the peaks of ordinate i
    TtableauHarmoniques tableau;
    QString texteContinu;                      // the DC read-out of the main quantity; empty when negligible
    std::array<QString, maxSpectres + 1> nomY; // 1..NbreOrdonnee
    int NbreOrdonnee = 0;
    int indexFonction = 0;  // the main quantity
    int CourbeCourante = 0; // the curve the read-out follows
    int nbreMondes = 1;     // ordinate worlds in use
    double fmax = 0;        // the highest frequency reached by the spectra
    double AmaxPrincipal = 0; // the main peak of the main quantity's spectrum on the current page
    int indexSonagramme = 0;

    // ---- The build

    // The start of every rebuild: the sort variable resolved, then with fewer than two
    // variables the error box and false, else the list checked (VerifieListeY).
    bool PrepareSpectres(const QString& defaut);
    // Drops the names that no longer denote a Variable; an empty list then takes `defaut` (the
    // first ordinate of the variables graph) when it is a Variable, else the second variable.
    void VerifieListeY(const QString& defaut);
    // The spectra of the listed quantities: the curves, peaks, table and DC read-out. The sort
    // variable must be resolved and the list checked.
    void GenereSpectres();
    // Every curve of the frequency graph made to run to fmax (the highest frequency of all of
    // them), each stopping at its own last point.
    void EtendJusquaFmax();
    // The sonogram of the main quantity over the whole current page: its cells, and the curve
    // that shows them. False when there is nothing to show.
    bool GenereSonagramme();
    // Forgets every curve and peak.
    void VideSpectres();

    // The transforms the next GenereSpectres makes, prepared on the pages as it would prepare
    // them (the pages sorted, their spectrum ranges made sound) and their columns copied out;
    // empty, the pages untouched, when they would read fewer than `lignesMin` rows or one of the
    // quantities is a filter definition. The sort variable must be resolved and the list checked.
    std::unique_ptr<TcalculSpectres> PrepareCalcul(long long lignesMin);
    // The next GenereSpectres takes its transforms from `calcul` instead of computing them. False
    // when it is incomplete, or was made for other pages or quantities than the rebuild's, or the
    // pages and settings it was prepared on have changed since: it is dropped.
    bool InstalleCalcul(std::unique_ptr<TcalculSpectres> calcul);

    // The quantity whose name and unit the frequency graph, its table and its read-out give to
    // the spectrum of quantity q as drawn: q itself for the amplitude, a quantity of the same
    // name in the square of q's unit for the power, without unit for the reduced ordinate (a
    // ratio). The curves keep pointing at it: it lives as long as this object, updated in place
    // at each call.
    Tgrandeur& GrandeurOrdonnee(TcodeGrandeur q);

private:
    // What GrandeurOrdonnee gives for the power and reduced ordinates, by quantity.
    std::map<TcodeGrandeur, std::unique_ptr<Tgrandeur>> grandeursOrdonnee_;
    // One rebuild's running state: the pixel offset of the next spectrum and the ordinate
    // (1..6) whose spectra are being added.
    int decalageCourant_ = 0;
    int ordonnee_ = 1;
    std::unique_ptr<TcalculSpectres> calculInstalle_;

    // The pages whose spectra of a quantity the rebuild shows, in order.
    std::vector<int> PagesSpectres() const;
    // Puts the transform of q on page p computed by the installed calculation into the page.
    // False when it holds none.
    bool RendSpectre(Tpage& page, int p, TcodeGrandeur q);
    // The vectors of the last build's spectra that nothing else holds, emptied, while a build
    // runs: it fills them again instead of taking fresh memory, which long spectra pay dearly.
    std::vector<std::shared_ptr<TVecteur>> reserve_;

    // An empty vector, from the reserve when one there holds room for n values and not much more.
    std::shared_ptr<TVecteur> Reprend(std::size_t n);
    // A copy of a column in room from the reserve.
    TVecteur Copie(const TVecteur& colonne);
    // The columns a calculation copied from the pages, into the reserve: the curves of the
    // rebuild that installs it take them.
    void ReprendColonnesCalcul(TcalculSpectres& calcul);

    // The spectrum of the current ordinate's quantity q on page p, with colour, column pair c of
    // the table and world Am.
    void AjouteSpectre(TcodeGrandeur q, TColor couleur, int p, int c, int Am);
    void AjouteCourbeSpectre(TcodeGrandeur q, int p, std::shared_ptr<TVecteur> A, std::shared_ptr<TVecteur> F,
                             double Amax, int& n, TColor couleur, int Am);
    void AjouteCourbesTemps(TcodeGrandeur q, Tpage& page, int p, TColor couleur, int Am);
    void AjouteEnveloppe(TcodeGrandeur q, Tpage& page, int p, double Amax, TColor couleur, int Am,
                         bool courante);
    void ChercheRaies(TcodeGrandeur q, const TVecteur& A, const TVecteur& F, int n, int c);
    void PrepareTableauRaies(TcodeGrandeur q, const TVecteur& F, int n, int c);
};
