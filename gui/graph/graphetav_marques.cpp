// The markers of the pages with their value labels, and the values read by the data cursors and
// the model crosshair. Every value is written on the background colour of cursor labels.
#include "graph/bordsrect.h"
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graph/graphetav_curseurs.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "reglages/options_reglages.h"
#include "util/tavutil_couleurs.h"
#include "util/tavutil_nombres.h"

#include <QFont>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

// Cursor colours are indexed from 1, so the data cursors 4 and 5 are blue. The two marker methods
// draw a page's list, then write labels at the plot's edges; the two cursor methods tie a cursor
// to a curve, read a row of its columns and store the values in valeurCurseur. All of them work
// from the scales in monde, which must be set before, and write with the shared couleurFonte and
// text alignment, so a method sets these before writing. TraceCurseursData also changes state that
// outlives the drawing: the cursors' rows, cCourant and the coPente option.
const TtableauBorne<TColor, 1, maxCurseur> couleurCurseur{{clRed, clRed, clRed, clBlue, clBlue}};

namespace {

// Labels shown on each axis at most.
constexpr int maxEtiquettes = 16;

// The text of v on world m: in the world's own format, its power of ten taken out.
QString NombreMonde(const Tmonde& m, double v)
{
    // Fexposant is a divisor and must not be zero: with 1000 there, a value of 2500 is written as
    // 2.5. A world without a quantity on its axis falls back to the general number format.
    const double w = v / m.Fexposant;
    return m.Axe != nullptr ? m.Axe->formatNombre(w) : FormatReelPrecision(w);
}

// The values a cursor reads stand beside each other: a whole one shows its digits as the others
// do.
QString ValeurEtUnite(Tgrandeur* g, double v)
{
    return g != nullptr ? g->formatValeurEtUnite(v, true) : FormatReelPrecision(v);
}

// A cursor's value in the scale its world shows, where the slope between two cursors is read.
double EchellePente(const Tmonde& m, double v)
{
    // The slope is a difference of these values: on a gLog world 10 and 1000 become 1 and 3, two
    // decades apart, and on gdB 10 becomes 20. The absolute value lets a negative reading have a
    // logarithm; linear and bit worlds pass v through unchanged.
    switch (m.Graduation) {
    case gLog:
        return std::log10(std::abs(v));
    case gInv:
        return 1 / v;
    case gdB:
        return 20 * std::log10(std::abs(v));
    case gLin:
    case gBits:
        break;
    }
    return v;
}

// The ordinate read by a cursor: in decibels on a decibel world, else with its unit.
QString TexteOrdonnee(const Tmonde& m, Tgrandeur* g, double y)
{
    if (m.Graduation == gdB) {
        // Three significant digits are kept in decibels: an ordinate of 10 reads as 20 dB. The
        // quantity's name is put in front here, and is left empty when there is no quantity.
        return (g != nullptr ? g->nom : QString()) + QStringLiteral("=") +
               FormatReelSignificatif(20 * std::log10(y), 3) + QStringLiteral(" dB");
    }
    return ValeurEtUnite(g, y);
}

// A marker's pixel compared with those of the labels already placed: the candidate's own kind
// chooses the field, read on every marker of the list.
bool Eloigne(const std::vector<Tequivalence*>& liste, int Tequivalence::*champ, const Tequivalence& e,
             int ecart)
{
    // Labels are taken first come, first served: a gap equal to ecart is still too close, and an
    // empty list accepts the candidate.
    for (const Tequivalence* autre : liste) {
        if (std::abs(e.*champ - autre->*champ) <= ecart) {
            return false;
        }
    }
    return true;
}

// The font of the canvas in bold or not.
void Gras(QPainter& canvas, bool gras)
{
    QFont f = canvas.font();
    f.setBold(gras);
    canvas.setFont(f);
}

} // namespace

void TgrapheTav::TraceMarquesPage(int p)
{
    // Callers may pass a page without a list; the test must come before Equivalences is indexed.
    if (p < 0 || p >= nbreListesEquivalence || canvas == nullptr) {
        return;
    }
    // Smallest gaps between two labels, in pixels: a line of text plus 4 for ordinates stacked
    // vertically, the width of six digits for abscissas side by side.
    const int h = HauteurTexte() + 4;
    const int w = LargeurTexte(QStringLiteral("000000"));
    std::vector<Tequivalence*> abscisses;
    std::vector<Tequivalence*> ordonnees;
    TlisteEquivalence& liste = Equivalences[static_cast<std::size_t>(p)];
    // After a zoom, a marker whose point lies outside the scale has no label at the plot's edge.
    const QRect& plot = LimiteCourbe;
    auto dansPlotX = [&plot](int x) { return x >= Gauche(plot) && x <= Droite(plot); };
    auto dansPlotY = [&plot](int y) { return y >= Haut(plot) && y <= Bas(plot); };
    // A marker of a gap (lrX or lrY) is judged by the middle of its two ends and on one axis
    // alone, since its label stands there; the others need their own point inside the plot on both
    // axes.
    auto pointVisible = [&](const Tequivalence& e) {
        switch (e.ligneRappel) {
        case lrX:
            return dansPlotX((e.x1i + e.x2i) / 2);
        case lrY:
            return dansPlotY((e.y1i + e.y2i) / 2);
        default:
            return dansPlotX(e.vei) && dansPlotY(e.phei);
        }
    };
    for (int k = 0; k < liste.Count(); ++k) {
        Tequivalence* e = liste[k];
        e->Draw();
        // Markers of another page are drawn but get no label. The two vectors therefore hold
        // markers of the current page alone, all of them correcte, which the deletion below relies
        // on.
        if (p != pageCourante || !e->correcte) {
            continue;
        }
        if (!pointVisible(*e)) {
            continue;
        }
        // An lrX marker gives an abscissa label, lrY an ordinate label, lrPente neither, and the
        // other kinds are offered to both lists. The two choices are independent: a marker may
        // keep its ordinate label and lose the abscissa one for lack of room.
        if (e->ligneRappel != lrY && e->ligneRappel != lrPente) {
            int Tequivalence::*champ = e->ligneRappel == lrX ? &Tequivalence::x2i : &Tequivalence::vei;
            if (Eloigne(abscisses, champ, *e, w) && abscisses.size() < maxEtiquettes) {
                abscisses.push_back(e);
            }
        }
        if (e->ligneRappel != lrX && e->ligneRappel != lrPente) {
            int Tequivalence::*champ = e->ligneRappel == lrY ? &Tequivalence::y1i : &Tequivalence::phei;
            if (Eloigne(ordonnees, champ, *e, h) && ordonnees.size() < maxEtiquettes) {
                ordonnees.push_back(e);
            }
        }
    }

    // Markers that could not be drawn go, but the first one, which the tools keep.
    if (pageCourante >= 1 && pageCourante < nbreListesEquivalence) {
        TlisteEquivalence& courante = Equivalences[static_cast<std::size_t>(pageCourante)];
        // Going backwards keeps the indices still to visit valid after a Delete. The label vectors
        // hold plain pointers into this list, but just to markers that are correcte, so none of
        // them is removed here.
        for (int k = courante.Count() - 1; k >= 1; --k) {
            if (!courante[k]->correcte) {
                // EquivalenceCourante must be cleared before the deletion, or it would go on
                // pointing at a marker no longer in the list.
                if (EquivalenceCourante == courante[k]) {
                    EquivalenceCourante = nullptr;
                }
                courante.Delete(k);
            }
        }
    }
    modif.fixe(gmEquivalence, false);

    Gras(*canvas, true);
    const Tmonde& m0 = monde[mondeX];
    for (Tequivalence* e : ordonnees) {
        couleurFonte = e->pen.couleur;
        const Tmonde& mp = monde[static_cast<std::size_t>(e->mondepH)];
        int x = 0;
        int y = 0;
        // The label is placed from the marker's physical values, converted again with its own
        // ordinate world, and the branches below then move it to an edge where needed.
        WindowRT(e->ve, e->phe, e->mondepH, x, y);
        QString texte;
        if (e->ligneRappel == lrTangente) {
            // UnitePente is shared, so it must be set for this marker's world before it formats
            // the slope.
            SetUnitePente(e->mondepH);
            texte = UnitePente.FormatNomPenteUnite(e->PenteEcran());
        } else if (e->ligneRappel == lrY) {
            // For a gap the label shows the difference, not a position: y1 = 2 and y2 = 5 give 3,
            // written at the right edge halfway between the two ends.
            texte = NombreMonde(mp, e->y2 - e->y1) + QStringLiteral(" ");
            x = Droite(LimiteCourbe) - Marge;
            y = (e->y1i + e->y2i) / 2;
        } else {
            texte = NombreMonde(mp, e->phe) + QStringLiteral(" ");
            y += margeCaracY;
            // The label goes to the side of the plot chosen by its world: the left edge for
            // mondeY, the right one for world 2. With another world it stays at the marker's
            // abscissa.
            if (e->mondepH == mondeY) {
                x = Gauche(LimiteCourbe) + Marge;
            } else if (e->mondepH == 2) {
                x = Droite(LimiteCourbe) - Marge;
            }
            if (!e->commentaire.isEmpty()) {
                MyTextOut(x + LargCarac, y - HautCarac, e->commentaire);
            }
        }
        // Written towards the middle of the plot, wherever the plot stands on its page.
        SetTextAlign(x > (Gauche(LimiteCourbe) + Droite(LimiteCourbe)) / 2 ? alignDroite : alignGauche);
        MyTextOutFond(x, y, texte, couleurFondReticule);
    }
    // The loop below centres its labels by subtracting half their width, which is right only with
    // left alignment; the last ordinate label may have left another one.
    SetTextAlign(alignGauche);
    for (Tequivalence* e : abscisses) {
        couleurFonte = e->pen.couleur;
        QString texte;
        int x = 0;
        int y = 0;
        // A tangent's text was already written with the ordinates, so it gets nothing at the foot
        // of the plot.
        if (e->ligneRappel == lrTangente) {
            continue;
        }
        // The gap between two abscissas is written at the top of the plot, midway between its
        // ends; the abscissa of a single point goes under the bottom edge, below that point.
        if (e->ligneRappel == lrX) {
            texte = NombreMonde(m0, e->x2 - e->x1) + QStringLiteral(" ");
            x = (e->x1i + e->x2i) / 2;
            y = Haut(LimiteCourbe);
        } else {
            texte = NombreMonde(m0, e->ve) + QStringLiteral(" ");
            int yi = 0;
            WindowRT(e->ve, e->phe, e->mondepH, x, yi);
            x += Marge;
            y = Bas(LimiteCourbe) + margeCaracY;
        }
        MyTextOutFond(x - LargeurTexte(texte) / 2, y, texte, couleurFondReticule);
    }
    SetTextAlign(alignGauche);
    Gras(*canvas, false);
}

void TgrapheTav::TraceMarquesParam()
{
    // Draws list 0 and labels its crosshair markers at the edges. Unlike the page markers, there
    // is no selection by distance and no limit on the number of labels.
    if (canvas == nullptr) {
        return;
    }
    const Tmonde& m0 = monde[mondeX];
    TlisteEquivalence& liste = Equivalences[0];
    for (int k = 0; k < liste.Count(); ++k) {
        Tequivalence* e = liste[k];
        e->Draw();
        couleurFonte = e->pen.couleur;
        int x = 0;
        int y = 0;
        WindowRT(e->ve, e->phe, e->mondepH, x, y);
        // The alignment is chosen from the marker's abscissa and serves all its labels. With the
        // right edge at 600, markers beyond 400 are right-aligned so that their text does not run
        // out of the plot.
        SetTextAlign(x > Droite(LimiteCourbe) * 2 / 3 ? alignDroite : alignGauche);
        if (e->ligneRappel != lrReticule) {
            continue;
        }
        const Tmonde& mp = monde[static_cast<std::size_t>(e->mondepH)];
        const QString ordonnee = NombreMonde(mp, e->phe) + QStringLiteral(" ");
        if (e->mondepH == mondeY) {
            MyTextOutFond(Gauche(LimiteCourbe) + Marge, y + margeCaracY, ordonnee, couleurFondReticule);
        } else if (e->mondepH == 2) {
            // The label is moved in from the right edge by the digits of world 2 plus one
            // character: 5 digits at 8 pixels a character give 48 pixels.
            MyTextOutFond(Droite(LimiteCourbe) - (monde[2].NbreChiffres + 1) * LargCarac, y + margeCaracY,
                          ordonnee, couleurFondReticule);
        }
        MyTextOutFond(x + Marge, Bas(LimiteCourbe) + margeCaracY,
                      NombreMonde(m0, e->ve) + QStringLiteral(" "), couleurFondReticule);
        SetTextAlign(alignGauche);
    }
    // A marker that is not a crosshair leaves the loop body early with its alignment still set, so
    // it is put back here once more.
    SetTextAlign(alignGauche);
}

void TgrapheTav::TraceCurseursData()
{
    // Without an abscissa scale and at least one ordinate scale no point can be placed, and the
    // cursors are left as they were.
    if (canvas == nullptr || !monde[mondeX].defini || !(monde[1].defini || monde[2].defini)) {
        return;
    }
    TcurseurOsc& c4 = CurseurOsc[4];
    TcurseurOsc& c5 = CurseurOsc[5];
    for (TcurseurOsc* c : {&c4, &c5}) {
        // World 0 means "not tied to a curve". The steps below test it, so both cursors must be
        // reset before the search or they would keep the curve of an earlier drawing.
        c->monde = 0;
        c->courbe = -1;
    }
    for (int i = 0; i < courbes.Count(); ++i) {
        const TCourbe& k = *courbes[i];
        if (k.Page != pageCourante) {
            continue;
        }
        for (TcurseurOsc* c : {&c4, &c5}) {
            // The first curve of the page showing the cursor's quantity wins, because courbe is no
            // longer negative afterwards. The two cursors may end up on the same curve.
            if (c->grandeur != nullptr && c->courbe < 0 && c->grandeur == k.varY) {
                c->monde = k.iMondeC;
                c->courbe = i;
            }
        }
    }
    const bool polaire = OptionGraphe.contient(OgPolaire);
    const Tmonde& m0 = monde[mondeX];
    for (int k = 4; k <= 5; ++k) {
        TcurseurOsc& c = CurseurOsc[k];
        if (c.monde == 0) {
            continue;
        }
        const TCourbe& C = *courbes[c.courbe];
        // The shorter column sets the limit, so that a row below nombre can be read in both.
        const int nombre = static_cast<int>(std::min(C.valX->size(), C.valY->size()));
        const int tiers = (C.DebutC + C.finC) / 3;
        // A cursor not yet placed (row -1) or left outside the points drawn goes to a third (or
        // two thirds); one the user put on the first or the last point drawn stays there.
        if (c.ic < C.DebutC || c.ic > C.finC) {
            // For rows 0 to 299 tiers is 99: cursor 4 goes to row 99 and cursor 5 to row 198, k -
            // 3 being 1 or 2.
            c.ic = tiers * (k - 3);
            // On a logarithmic abscissa a third of the rows may well lie in the last decade: the
            // cursor takes the point nearest a third (or two thirds) of the decades shown.
            if (!polaire && m0.Graduation == gLog) {
                // The range is divided in scale values, then turned back into a physical one: from
                // 0 to 3 decades the targets are 10 and 100. If the search finds no usable row,
                // the third by rows stands.
                const double cible = VersPhysique(m0, m0.mini + (m0.maxi - m0.mini) * (k - 3) / 3);
                const int i = PointProcheReal(cible, 0, C, mondeX);
                if (i >= 0 && i < nombre) {
                    c.ic = i;
                }
            }
        }
        // Two cursors on one row would give no gap to read, so cursor 5 moves away. For rows 0 to
        // 299 the middle is 149: with cursor 4 on row 198 it goes to 99, with cursor 4 on 99 it
        // goes to 198.
        if (k == 5 && c.ic == c4.ic) {
            c.ic = (C.finC + C.DebutC) / 2 < c4.ic ? tiers : 2 * tiers;
        }
        // A row the columns do not hold unties the cursor: with world 0 it is neither read nor
        // drawn below.
        if (c.ic < 0 || c.ic >= nombre) {
            c.monde = 0;
            continue;
        }
        c.x = (*C.valX)[static_cast<std::size_t>(c.ic)];
        c.y = (*C.valY)[static_cast<std::size_t>(c.ic)];
        WindowRT(c.x, c.y, C.iMondeC, c.xi, c.yi);
        // After the loop cCourant is the last cursor placed, and the colour of the gaps is taken
        // from it.
        cCourant = k;
        // The range is held in scale values (decades on a log scale), the cursor in physical ones.
        const double s = VersEchelleX(m0, c.x);
        if (!polaire && (s < m0.mini || s > m0.maxi)) {
            // A cursor whose point has left the abscissa range, after a zoom for instance, is
            // brought back to a third or two thirds of what is shown. Its pixels must then be
            // computed again.
            c.x = VersPhysique(m0, m0.mini + (m0.maxi - m0.mini) * (k - 3) / 3);
            const int i = PointProcheReal(c.x, 0, C, mondeX);
            if (i >= 0 && i < nombre) {
                // A data cursor stands on the point it reads.
                c.ic = i;
                c.x = (*C.valX)[static_cast<std::size_t>(i)];
                c.y = (*C.valY)[static_cast<std::size_t>(i)];
            }
            WindowRT(c.x, c.y, C.iMondeC, c.xi, c.yi);
        }
    }

    // A slope needs both ordinates on one scale. The option itself is removed, not just passed
    // over for this drawing, and this also happens when a single cursor is tied to a curve.
    if (c4.monde != c5.monde) {
        optionCurseur.fixe(coPente, false);
    }
    if (optionCurseur.contient(coPente)) {
        SetUnitePente(c4.monde);
    }
    SetTextAlign(alignGauche);
    TColor couleur = couleurReticule;
    if (cCourant != 0) {
        couleur = couleurCurseur[cCourant];
    } else if (c4.courbe >= 0) {
        couleur = courbes[c4.courbe]->Couleur;
    }
    couleurFonte = couleur;

    const bool ecarts = optionCurseur.contient(coPente) || optionCurseur.contient(coDeltaX) ||
                        optionCurseur.contient(coDeltaY);
    if (ecarts && c4.monde != 0 && c5.monde != 0) {
        TracePente();
        CreatePen(psSolid, 1, couleur);
        // With both cursors at the same abscissa the slope's denominator would be zero, so cursors
        // sharing a pixel column give no slope.
        const bool memeColonne = c4.xi == c5.xi;
        int xm = 0;
        int ym = 0;
        WindowRT((c4.x + c5.x) / 2, (c4.y + c5.y) / 2, c4.monde, xm, ym);
        WindowRT(c4.x, c4.y, c4.monde, c4.xi, c4.yi);
        WindowRT(c5.x, c5.y, c5.monde, c5.xi, c5.yi);
        const int m = Marge;
        double d = 0;
        double e = 0;
        // Half the estimated width of a text, for centring it: 8 characters of 7 pixels give 28.
        // Code needing the full width doubles it.
        auto largeur = [this](const QString& t) { return static_cast<int>(t.size()) * LargCarac / 2; };
        // The slope alone also requires this block: on a bit world it takes its numerator from d.
        if ((optionCurseur.contient(coDeltaY) || optionCurseur.contient(coPente)) && c4.monde == c5.monde) {
            const Tmonde& mm = monde[static_cast<std::size_t>(c4.monde)];
            Tgrandeur* A = mm.Axe;
            const QString nomA = A != nullptr ? A->nom : QString();
            QString texte;
            switch (mm.Graduation) {
            case gLin:
                d = std::abs(c4.y - c5.y);
                texte = ValeurEtUnite(A, d);
                break;
            case gLog: {
                // From cursor 1 to cursor 2, as on the abscissa: their quotient is the log slope.
                const double r = std::abs(c5.y / c4.y);
                texte = QStringLiteral(" ") + nomA + QStringLiteral("*") + FormatReelPrecision(r);
                d = std::log10(r);
                break;
            }
            case gInv:
                // The gap is taken between the reciprocals shown: ordinates 0.5 and 0.25 stand at
                // 2 and 4, so d is 2.
                d = std::abs(1 / c4.y - 1 / c5.y);
                texte = QStringLiteral(" d(") + nomA + QStringLiteral(")=") + FormatReelPrecision(d);
                break;
            case gdB:
                d = 20 * std::abs(std::log10(c4.y / c5.y));
                texte = FormatReelSignificatif(d, 3) + QStringLiteral(" dB");
                break;
            default:
                d = 1;
                break;
            }
            if (optionCurseur.contient(coDeltaY)) {
                if (polaire) {
                    const double t4 = c4.x * (angleEnDegre ? std::numbers::pi / 180 : 1);
                    const double t5 = c5.x * (angleEnDegre ? std::numbers::pi / 180 : 1);
                    // In polar coordinates the gap is the distance between the two points, by the
                    // law of cosines, and replaces the d found above: radii 3 and 4 at a right
                    // angle give 5. The cosine needs radians, hence the conversion of angles held
                    // in degrees.
                    d = std::sqrt(c4.y * c4.y + c5.y * c5.y - 2 * c4.y * c5.y * std::cos(t4 - t5));
                    texte = ValeurEtUnite(A, d);
                    MyTextOutFond((c5.xi + c4.xi) / 2, (c5.yi + c4.yi) / 2, texte, couleurFondReticule);
                } else {
                    const int L = largeur(texte);
                    const int xa = Droite(LimiteCourbe) - L;
                    Segment(xa, c4.yi, xa, c5.yi);
                    // Pixels grow downwards, so t is 1 when cursor 4 is the higher one; it turns
                    // the barbs of both arrowheads towards the inside of the line.
                    const int t = c4.yi < c5.yi ? 1 : -1;
                    Segment(xa - m, c4.yi + 3 * m * t, xa, c4.yi);
                    Segment(xa + m, c4.yi + 3 * m * t, xa, c4.yi);
                    Segment(xa - m, c5.yi - 3 * m * t, xa, c5.yi);
                    Segment(xa + m, c5.yi - 3 * m * t, xa, c5.yi);
                    MyTextOutFond(Droite(LimiteCourbe) - 2 * L, ym, texte, couleurFondReticule);
                }
                valeurCurseur[coDeltaY] = d;
            }
        }
        // Same scheme as for the ordinates, but the worlds need not match since both cursors share
        // the abscissa; scales other than gLog and gInv use the plain difference.
        if (optionCurseur.contient(coDeltaX) || optionCurseur.contient(coPente)) {
            Tgrandeur* A0 = m0.Axe;
            const QString nomA = A0 != nullptr ? A0->nom : QString();
            QString texte;
            switch (m0.Graduation) {
            case gLog: {
                const double r = std::abs(c5.x / c4.x);
                texte = QStringLiteral(" ") + nomA + QStringLiteral("*") + FormatReelPrecision(r);
                e = std::log10(r);
                break;
            }
            case gInv:
                e = std::abs(1 / c4.x - 1 / c5.x);
                texte = FormatReelPrecision(e);
                break;
            default:
                e = std::abs(c4.x - c5.x);
                texte = ValeurEtUnite(A0, e);
                break;
            }
            if (optionCurseur.contient(coDeltaX)) {
                if (polaire) {
                    int xo = 0;
                    int yo = 0;
                    // A polar plot has no horizontal gap to draw, so the text is written beside
                    // the origin.
                    WindowRT(0, 0, mondeY, xo, yo);
                    MyTextOutFond(xo - largeur(texte), yo, texte, couleurFondReticule);
                } else {
                    const int yr = Haut(LimiteCourbe) + HautCarac / 2;
                    Segment(c4.xi, yr, c5.xi, yr);
                    const int v = c4.xi < c5.xi ? 1 : -1;
                    Segment(c4.xi + 3 * m * v, yr + m, c4.xi, yr);
                    Segment(c4.xi + 3 * m * v, yr - m, c4.xi, yr);
                    Segment(c5.xi - 3 * m * v, yr + m, c5.xi, yr);
                    Segment(c5.xi - 3 * m * v, yr - m, c5.xi, yr);
                    MyTextOutFond(xm - largeur(texte), Haut(LimiteCourbe), texte, couleurFondReticule);
                }
                valeurCurseur[coDeltaX] = e;
            }
        }
        if (optionCurseur.contient(coPente) && !polaire && !memeColonne) {
            // The slope of the segment drawn from cursor 1 to cursor 2, in the scales shown: the
            // gaps above are lengths, the slope keeps its sign (a falling curve reads negative).
            const Tmonde& my = monde[static_cast<std::size_t>(c4.monde)];
            // Both cursors are known to share a world here, since coPente was removed otherwise.
            // On log-log scales, going from (10, 100) to (100, 1) gives dy = -2 over 1 decade, a
            // slope of -2. A bit world counts a step of 1.
            const double dy = my.Graduation == gBits ? d : EchellePente(my, c5.y) - EchellePente(my, c4.y);
            const double pente = dy / (EchellePente(m0, c5.x) - EchellePente(m0, c4.x));
            const QString texte = UnitePente.FormatNomPente(pente);
            MyTextOutFond(xm - largeur(texte), ym, texte, couleurFondReticule);
            valeurCurseur[coPente] = pente;
        }
    }

    // The cursors are drawn after the gaps. valeurCurseur has one coX and one coY entry for the
    // pair, so with both tied it ends with the values of cursor 5.
    for (int k = 4; k <= 5; ++k) {
        TcurseurOsc& c = CurseurOsc[k];
        if (c.monde == 0) {
            continue;
        }
        TraceCurseur(k);
        WindowRT(c.x, c.y, c.monde, c.xi, c.yi);
        int xo = 0;
        int yo = 0;
        if (polaire) {
            WindowRT(0, 0, c.monde, xo, yo);
        }
        if (optionCurseur.contient(coY)) {
            const QString texte = TexteOrdonnee(monde[static_cast<std::size_t>(c.monde)], c.grandeur, c.y);
            if (polaire) {
                // In polar coordinates the ordinate is a radius, so its value is written halfway
                // along the line from the origin to the cursor.
                MyTextOutFond((xo + c.xi) / 2, (yo + c.yi) / 2, texte, couleurFondReticule);
            } else {
                MyTextOutFond(Gauche(LimiteCourbe) + Marge, c.yi + margeCaracY / 2, texte,
                              couleurFondReticule);
            }
            valeurCurseur[coY] = c.y;
        }
        if (optionCurseur.contient(coX)) {
            const QString texte = ValeurEtUnite(m0.Axe, c.x);
            if (polaire) {
                double angle = 0;
                double rayon = 0;
                MondeRT(c.xi, c.yi, c.monde, angle, rayon);
                const double theta = angle * (angleEnDegre ? std::numbers::pi / 180 : 1);
                // The angle is written 60 pixels from the origin on the bisector of the angle: for
                // 60 degrees the text stands at 30 degrees, 52 pixels right and 30 up. The sine is
                // subtracted because pixels grow downwards.
                MyTextOutFond(xo + ArrondiEntierBorne(60 * std::cos(theta / 2)),
                              yo - ArrondiEntierBorne(60 * std::sin(theta / 2)), texte, couleurFondReticule);
            } else {
                MyTextOutFond(c.xi - static_cast<int>(texte.size()) * LargCarac / 2,
                              Bas(LimiteCourbe) + margeCaracY, texte, couleurFondReticule);
            }
            valeurCurseur[coX] = c.x;
        }
    }
}

void TgrapheTav::TraceReticuleModele()
{
    if (canvas == nullptr || !monde[mondeX].defini || !grapheOK) {
        return;
    }
    // The crosshair is cursor 1. It follows the first curve of the current page that belongs to
    // model 1 and is not experimental; its world and quantity are taken from that curve, and
    // mondeY serves when there is none.
    TcurseurOsc& c = CurseurOsc[1];
    c.monde = mondeY;
    const TCourbe* C = nullptr;
    for (int i = 0; i < courbes.Count(); ++i) {
        const TCourbe& k = *courbes[i];
        if (k.Page == pageCourante && k.IndexModele == 1 && !k.CourbeExp) {
            C = &k;
            c.monde = k.iMondeC;
            c.grandeur = k.varY;
            break;
        }
    }
    if (C != nullptr && C->valX && C->valY) {
        // The two end rows count as not placed here, unlike for the data cursors: with rows 0 to
        // 200, a crosshair on 0 or 200 goes to 100.
        if (c.ic <= C->DebutC || c.ic >= C->finC) {
            c.ic = (C->DebutC + C->finC) / 2;
        }
        // The drawn range may exceed the columns; the crosshair then keeps its former values
        // instead of reading past their end.
        if (c.ic >= 0 && c.ic < static_cast<int>(std::min(C->valX->size(), C->valY->size()))) {
            c.x = (*C->valX)[static_cast<std::size_t>(c.ic)];
            c.y = (*C->valY)[static_cast<std::size_t>(c.ic)];
        }
    }
    // Without a fitted curve the crosshair keeps what it last read.
    WindowRT(c.x, c.y, c.monde, c.xi, c.yi);
    SetTextAlign(alignGauche);
    couleurFonte = couleurReticule;
    TraceCurseur(1);
    const QString ordonnee = TexteOrdonnee(monde[static_cast<std::size_t>(c.monde)], c.grandeur, c.y);
    MyTextOutFond(Gauche(LimiteCourbe) + Marge, c.yi + margeCaracY / 2, ordonnee, couleurFondReticule);
    valeurCurseur[coY] = c.y;
    const QString abscisse = ValeurEtUnite(monde[mondeX].Axe, c.x);
    MyTextOutFond(c.xi - static_cast<int>(abscisse.size()) * LargCarac / 2, Bas(LimiteCourbe) + margeCaracY,
                  abscisse, couleurFondReticule);
    valeurCurseur[coX] = c.x;
}
