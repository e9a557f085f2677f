#pragma once
// Statistics calculators: one variable with its histogram, the residuals of a fitted model,
// and the least-squares line through two columns with its confidence band.
// Unusable results are signalled by StatOK, never by exceptions.
#include "util/maths_vecteur.h"

#include <cstdint>
#include <functional>

// How the classes of the histogram are built and what the data mean.
enum TClasseStat : std::uint8_t {
    csAuto,            // raw data; classes half a standard deviation wide around the mean
    csNombreImpose,    // raw data; the number of classes is given (NbreClasse)
    csEcartImpose,     // raw data; class width EcartDist and origin DebutDist are given
    csEffectifDonne,   // distinct values in Donnees with their counts in Effectif
    csFrequenceDonnee, // values in Donnees with their frequencies in Effectif (sum 1 or 100)
    csSigma            // raw data; classes one standard deviation wide around the mean
};

// The document keeps statistics: its file held them, or the user set them in the statistics
// window. A window opened only to look at them adds nothing to what Save writes.
extern bool statistiquesDuDocument;

class TcalculStatistique {
public:
    TcalculStatistique();

    int FNbre = 0;               // number of data n
    std::int64_t FNbreTotal = 0; // total count: n, the sum of the counts, or 100 or 1
    bool FpourCent = false;      // frequencies are per cent rather than fractions
    double Min = 0, Max = 0;
    double Moyenne = 0;
    double Mediane = 0;
    double Sigma = 0;        // standard deviation
    double t95 = 0, t99 = 0; // half-widths of the confidence intervals of the mean
    double ecartMoyen = 0;   // mean absolute deviation from the mean
    double SigmaMoyenne = 0; // standard deviation of the mean
    double Zscore = 0;       // distance of the target from the mean; NaN without a target
    TClasseStat ClasseStat = csAuto;
    TVecteur Donnees;
    TVecteur Effectif;         // counts or frequencies paired with Donnees
    double Cible;              // target of the z-score; NaN means none
    double EcartTypeCible = 0; // standard uncertainty of the target
    double EcartDist = 0;      // class width
    double DebutDist = 0;      // origin of the classes (boundary 0)
    double maxDist = 0;        // height of the histogram's scale
    TVecteur MoyDist;          // per class: mean of its data, or its centre when empty
    TVecteur NbreDist;         // per class: its count
    TVecteur BornesDist;       // per class: its upper boundary
    TVecteur DistPourCent;     // per class: count × 100 / FNbreTotal
    bool StatOK = false;       // the results belong to the present data
    bool avecTri = false;      // Calcul leaves the data sorted
    bool DataInteger = false;  // every datum is an integer (within 1e-6)
    int NbreClasse = 0;

    int Nbre() const { return FNbre; }
    // Sets the number of data (every datum of a column is used) and clears StatOK. Calcul leaves
    // the number of valid data: rows whose value or count is missing are skipped.
    void FixeNbre(int valeur);
    std::int64_t Ntotal() const { return FNbreTotal; }
    // Number of classes, brought into 2..32; only in csNombreImpose.
    void setNbreClasse(int anbre);
    void SetValeur(const TVecteur& valeur, int nmes, bool withTri);
    void SetValeurEffectif(const TVecteur& valeur, const TVecteur& valEff, int nmes);
    void Calcul();
    // Gives each class vector max(ataille + 1, 257) entries.
    void setTaille(int ataille);
    void TestDataEntier();
    bool TestEffectif() const;
    bool TestFrequence();

private:
    void RetireManquantes(bool avecEffectif);
    void TrieDonnees(bool avecEffectif);
    void StatistiquesBrutes();
    void EtendueDesPresentes(std::size_t n);
    void StatistiquesEffectif();
    void StatistiquesFrequence();
    void ClassesDesValeurs(bool effectifs);
    void ClassesAutomatiques();
};

class TcalculStatistiqueResidu {
public:
    TcalculStatistiqueResidu();
    // Back to what a new one holds, in place: vectors of the first size keep their memory, longer
    // ones give theirs back, and vectors no one sized since are left untouched. A new document
    // resets every model's residuals: fresh memory for sixteen of them, or even a pass over
    // memory they had not used for long, cost more than the rest of an empty document's reset.
    void Raz();

    int FNbre = 0;
    int FNbreParam = 0;
    TVecteur Residus;    // residuals r = y − model
    TVecteur ResidusX;   // residuals along x
    TVecteur ResidusNS;  // normalised residuals
    TVecteur ResidusXNS; // normalised x residuals
    TVecteur incertitudesY;
    TVecteur incertitudesX;
    bool StatOK = false;
    bool avecIncertY = false;
    bool avecIncertX = false;
    double sigma = 0; // standard deviation of the residuals
    double t95 = 0;   // Student factor at 95 % for n − NbreParam − 1 degrees of freedom
    bool ResiduSignificatif = false;

    int Nbre() const { return FNbre; }
    // Sets the number of residuals, growing the residuals and their normalised values to hold
    // them unless told not to; StatOK := more than 2. Residuals left to be written are dropped.
    void FixeNbre(int valeur, bool agrandit = true);
    // Grows the vectors of the uncertainties that avecIncertY and avecIncertX ask for (and of the
    // x residuals with avecIncertX) to the number of residuals.
    void PrepareIncertitudes();
    int NbreParam() const { return FNbreParam; }
    void FixeNbreParam(int valeur) { FNbreParam = valeur; }
    // The statistics, the leverages taken from the abscissa of residual j at abscisses[j] (Nbre()
    // of them): a fit reads them where the page holds them, without a copy.
    void Calcul(const double* abscisses);

    // Where residuals left to be written read their rows when first asked for: y, the model and
    // the abscissas from the first residual's row on, Nbre() of each; false when the rows are no
    // longer there.
    using TsourceEcarts =
        std::function<bool(const double*& y, const double*& modele, const double*& abscisses)>;
    // The statistics of the residuals y[j] - modele[j] (j < Nbre(), neither uncertainty used), the
    // residuals and their normalised values left to be written from source when first read: a
    // long fit read once has them shown rarely, and their room taken fresh from the system cost
    // the fit more than its sums. After FixeNbre(n, false) and FixeNbreParam.
    void CalculEcartsDifferes(const double* y, const double* modele, const double* abscisses,
                              TsourceEcarts source);
    // Writes the residuals and their normalised values left to be written, if any: whoever reads
    // Residus or ResidusNS calls it first.
    void EcritEcarts();
    bool EcartsDifferes() const { return static_cast<bool>(source_); }

private:
    static constexpr std::size_t tailleInitiale = 2049;
    TsourceEcarts source_;
    double xMoyen_ = 0;
    double sxx_ = 0;
    // The vectors may hold values: whoever fills them sizes them first (FixeNbre,
    // PrepareIncertitudes).
    bool remplis_ = false;
};

class TStatistiqueDeuxVar {
public:
    double Sy = 0, Sy2 = 0, Sx = 0, Sx2 = 0;
    double Sxx = 0, Syy = 0;
    double sigma = 0;               // standard deviation of the points about the line
    double U95Pente = 0, U95Y0 = 0; // 95 % half-widths of slope and intercept
    double covariance95PenteY0 = 0; // covariance of slope and intercept times t²
    double SSE = 0, SSR = 0;        // residual and explained sums of squares
    double xmoyen = 0, ymoyen = 0;
    const TVecteur* X = nullptr; // the caller's columns, not copied
    const TVecteur* Y = nullptr;
    double Fcorrelation = 0;
    int FNbre = 0;
    double covariance = 0;
    double pente = 0, Y0 = 0; // y = pente·x + Y0
    double sigmaPente = 0, sigmaY0 = 0;
    double covariancePenteY0 = 0;

    double Correlation() const { return Fcorrelation; }
    int Nbre() const { return FNbre; }
    // The least-squares line through rows debut..fin of ax and ay.
    void Init(const TVecteur& ax, const TVecteur& ay, int debut, int fin);
    // After Init: Xmax holds abscissae and Ymax the line's ordinates for rows 0..fin; on return
    // Xmin = Xmax and Ymin..Ymax is the confidence band of the line (confiance) or the
    // prediction band of a new point.
    void GenereBande(TVecteur& Xmin, TVecteur& Ymin, TVecteur& Xmax, TVecteur& Ymax, int fin,
                     bool confiance) const;
};
