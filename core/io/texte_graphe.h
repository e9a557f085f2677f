#pragma once
// The settings of the variables graph window's first graph that a hand-over text can carry: the
// six curve settings, the graduation and forced zero of the eleven axis worlds (0 the abscissa,
// 1..10 the ordinates) and the graph options. The document view keeps them; the graph window
// takes them over when it applies its settings after configCharge was set.
#include "reglages/options_reglages.h"
#include "util/enumerations.h"

#include <QString>

#include <array>

struct TcourbeTexte {
    QString nomX;
    QString nomY;
    int iMondeC = 1;
    // The plot modes a text chose: points, a line, or both; neither when it chose none.
    bool tracePoint = false;
    bool traceLigne = false;
    // The points are joined by straight segments.
    bool ligneDroite = false;
};

struct TmondeTexte {
    Tgraduation Graduation = gLin;
    bool zeroInclus = false;
};

struct TreglagesGrapheTexte {
    static constexpr int nbreCourbes = 6;
    static constexpr int maxMonde = 10;
    std::array<TcourbeTexte, nbreCourbes + 1> coordonnee; // 1..6
    std::array<TmondeTexte, maxMonde + 1> monde;
    TsetOptionGraphe OptionGraphe;
    // Settings were loaded from a document: the window applies them instead of its own.
    bool configCharge = false;
    bool majFichierEnCours = false;
};
