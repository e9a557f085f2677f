#pragma once
// A curve actually plotted on a graph: the values it reads, the pixels it was last drawn at,
// its plot modes and its look.
#include "graph/typesgraphe.h"
#include "util/maths_vecteur.h"

#include <QString>
#include <QStringList>
#include <bitset>
#include <memory>

class Tgrandeur;

// A vector of values that a curve reads without copying it. A column held by someone else (a
// page, a window) is lent: the curve never frees it, and its owner keeps it alive while the
// curve exists (the owner rebuilds its curves when the columns go away). A vector made for the
// curve alone is shared: it lives as long as its last holder.
using TVecteurPartage = std::shared_ptr<TVecteur>;

// A column lent to a curve.
TVecteurPartage VecteurEmprunte(TVecteur& colonne);
// A vector made for a curve, which frees it with its last share.
TVecteurPartage VecteurPropre(TVecteur valeurs = {});

// The plot modes of the option "TracePoint": segments, points, or both.
TsetTrace TraceParDefaut();

class TCourbe {
public:
    // A curve on the shared vectors AX, AY, drawn from point D to point F, with the plot modes
    // of traceDefaut and the look of entry 1 of the curve tables.
    TCourbe(TVecteurPartage AX, TVecteurPartage AY, int D, int F, Tgrandeur* VX, Tgrandeur* VY);
    ~TCourbe();
    TCourbe(const TCourbe&) = delete;
    TCourbe& operator=(const TCourbe&) = delete;

    void setStyle(TColor Acouleur, TPenStyle Astyle, Tmotif Amotif);
    void setStylePoint(const QString& AcouleurPoint, TcodeCouleur AcodeCouleur);

    TVecteurInt valXe; // pixels of the points, computed when the curve is drawn
    TVecteurInt valYe;
    TVecteurPartage valX; // values, shared with their source
    TVecteurPartage valY;
    TVecteurPartage incertX; // uncertainties, or none
    TVecteurPartage incertY;
    TVecteur valXder; // time derivatives of x and y (velocity vectors)
    TVecteur valYder;
    TVecteur valXder2; // second derivatives (acceleration vectors)
    TVecteur valYder2;
    std::unique_ptr<QStringList> texteC; // texts drawn at the points; none for most curves
    TColor couleurTexte = clBlack;
    TsetTrace trace;
    int DebutC = 0; // first and last point drawn
    int finC = 0;
    int finE = 0;     // last index of the pixel arrays in use
    int lenvalXe = 0; // allocated length of valXe and valYe
    int NumAnim = 0;  // animation frame of the curve
    TindiceMonde iMondeC = mondeY;
    Tgrandeur* varX = nullptr; // quantities on the axes; not owned
    Tgrandeur* varY = nullptr;
    // Velocity (1) and acceleration (2) quantities of the abscissa position.
    TtableauBorne<Tgrandeur*, 1, 2> varDer{};
    TColor Couleur = clBlack;
    TPenStyle StyleT = psSolid;
    Tmotif Motif = mCroix;
    std::int8_t IndexModele = 0; // 0 data; k model k; -k the defined model k
    std::int8_t IndexBande = 0;  // kind of confidence or prediction band; 0 none
    Tligne OptionLigne = LiDroite;
    // valX and valY (incertX and incertY) were made for this curve alone: it may resize and
    // refill them. The shares themselves free them with their last holder.
    bool Adetruire = false;
    bool DetruireIncert = false;
    bool CourbeExp = false; // counts as data for automatic scaling
    bool PortraitDePhase = false;
    bool ModeleParametrique = false;
    bool ModeleParamX1 = false;
    int Page = 0;
    int decalage = 0; // pixel offset, times the output's offset factor
    std::bitset<256> PointSelect;
    QString couleurPoint; // expression whose value colours each point
    TcodeCouleur codeCouleur = tSigne;
};
