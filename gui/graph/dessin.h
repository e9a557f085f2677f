#pragma once
// One annotation of a graph: a line (with arrow heads, a guide to a constant's value, a caption
// computing a slope, an equation or a gap) or a text (framed or opaque, vertical, underlined,
// with a decoration pointing at an anchor). Page markers and point labels are annotations too.
// The graph's annotation list owns them.
#include "graph/typesgraphe.h"

#include <QRect>
#include <QString>
#include <QStringList>

class TgrapheTav;
struct Trepere;

class Tdessin {
public:
    // A new annotation of the graph gr: a blue centred text, movable, for every page.
    explicit Tdessin(TgrapheTav* gr);
    virtual ~Tdessin();
    Tdessin(const Tdessin&) = delete;
    Tdessin& operator=(const Tdessin&) = delete;

    TgrapheTav* Fgraphe; // not owned
    // First point (the anchor) and second point (end of a line, position of a text): physical
    // values on world 0 and world iMonde, or fractions of the drawing rectangle when isTitre.
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    int x1i = 0; // the two points in pixels, as last drawn
    int y1i = 0;
    int x2i = 0;
    int y2i = 0;
    QString nomX; // constant or parameter whose value gives x1 (a vertical line)
    QString nomY; // the same for y1 (a horizontal line)
    TindiceMonde iMonde = mondeY;
    int LigneMax = 0; // extent of a guide line, for the windows' mouse tools
    int LigneMin = 0;
    int longAnim = 0; // longest line of an animation text, in characters
    QRect cadre;      // frame of a text, as last drawn
    int hauteur = 3;  // text size, percent of the drawing size
    bool souligne = false;
    bool avecCadre = false;
    bool centre = true;
    bool vertical = false;
    int Alignement = 0; // text alignment flags
    Tplume pen{clBlue, psSolid, 1};
    Tidentification Identification = identNone;
    bool paramModeleBrut = false;
    bool isTexte = true;
    bool avecLigneRappel = false; // a guide joins the anchor to the frame
    bool isOpaque = false;
    bool isTitre = false; // positions are fractions of the drawing rectangle
    TColor couleurFond;   // background of an opaque text, as an RGB value
    TmotifTexte MotifTexte = mtNone;
    Tmotif MotifCourbe = mCroix;
    TtexteLigne TexteLigne = tlNone;
    QStringList Texte;
    int NumPage = 0; // page of the annotation; 0 every page
    bool Deplacable = true;
    Tdessin* sousDessin = nullptr;   // caption of a line, owned by the graph's list
    Tdessin* proprietaire = nullptr; // for a caption: its line
    Trepere* repere = nullptr;       // page marker shown; not owned
    TCodePage NumeroPage = 0;        // page whose values the placeholders use
    int NumCoord = 0;                // identCoord: quantity of the labelled ordinate
    int NumPoint = 0;                // identCoord: index of the labelled point
};
