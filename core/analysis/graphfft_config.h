#pragma once
// The spectrum window's settings as the document keeps them: the native block "£0 FOURIER" and
// the XML element "FOURIER". The window fills a TreglagesBlocFourier from its controls before a
// write and applies it after a read; the annotations of its frequency graph, which core does not
// see, go through the two callbacks.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class QXmlStreamReader;
class QXmlStreamWriter;

struct TreglagesBlocFourier {
    QStringList ListeY;   // at most six names, the main one first
    QString nomFrequence; // the frequency quantity
    bool superposePage = false;
    int graduation = 0; // of world 1 (Tgraduation)
    double MinidB = 1e-6;
    int nbreLignes = 0; // rows of the first page (written for information only)
    double precisionFFT = 0.01;
    bool enveloppeSpectre = false;
    bool sonagramme = false;
    bool nbreHarmOpt = true;
    int ordonnee = 0; // TordonneeFFT
    bool ContinuInclus = false;
    bool temps = true;
    int hauteurTemps = 100;
    int decadeDB = 3;
    int nbreHarmAff = 8;
    double pasSonagrammeAff = 0.01;
    int pasSonCalcul = 1;
    double freqMaxSonagramme = 4000;
    int typeFenetre = 0; // XML only: the window of the transform
    // State (0 normal, 1 minimised, 2 maximised), top, left, width, height; written only with the
    // window layout 4.
    std::optional<std::array<int, 5>> fenetre;
};

// The number of names the window lists.
inline constexpr int maxListeYFourier = 6;

// A precision as a document gives it, made safe for the automatic scale: in (0, 1], and 10
// thousandths when it is not a positive number.
double PrecisionFFTLue(double p);

// Writes the sections after the block head. Nothing at all when ListeY is empty. ecritDessins
// writes the annotation sections ("DESSIN"), after the options.
void EcritBlocFourier(const TreglagesBlocFourier& r, const std::function<void()>& ecritDessins = {});
// Reads the sections from ligneCourante on, updating r; returns with the first line after them as
// ligneCourante. litDessin is called on each "DESSIN" section with its head as ligneCourante and
// must read its n lines; without it they are skipped.
void LitBlocFourier(TreglagesBlocFourier& r, const std::function<void(int n)>& litDessin = {});

// The children of the element "FOURIER", which is open in the writer.
void EcritElementFourier(QXmlStreamWriter& w, const TreglagesBlocFourier& r);
// Reads the children with the reader on the element's start; returns on its end.
void LitElementFourier(QXmlStreamReader& x, TreglagesBlocFourier& r);

// Names joined by blanks, a name holding a blank put between double quotes, and back.
QString JointNomsFourier(const QStringList& noms);
QStringList SepareNomsFourier(const QString& texte);
