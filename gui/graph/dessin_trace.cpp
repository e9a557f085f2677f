// Drawing an annotation: the page it belongs to, the constants that place its guides, its
// pixels, then a text with its frame and decoration, or a line with its heads and caption.
#include "graph/bordsrect.h"
#include "graph/couleursgraphe.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graph/sortiegraphe.h"
#include "model/compile_document.h"
#include "platform/canevas.h"
#include "util/tavutil_nombres.h"

#include <QFont>
#include <QPainter>
#include <QPoint>
#include <algorithm>
#include <cmath>

namespace {

// Pixels of annotations are not clipped to the band of the world the way curve points are: a
// line running out of a zoomed plot keeps its direction. They are held within this range.
constexpr double pixelAnnotationMax = 100000;
// Widest pen of an annotation, whatever a document holds.
constexpr int largeurPlumeMax = 50;

int ArrondiPixelAnnotation(double p)
{
    if (!std::isfinite(p)) {
        return pixelInvalide;
    }
    return static_cast<int>(std::nearbyint(std::clamp(p, -pixelAnnotationMax, pixelAnnotationMax)));
}

int Arrondi(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

// Difference from a to b in the scale of world m; a decibel abscissa has no difference.
double Ecart(const Tmonde& m, double a, double b, bool ordonnee)
{
    switch (m.Graduation) {
    case gLog:
        return std::log10(b / a);
    case gInv:
        return 1 / b - 1 / a;
    case gdB:
        return ordonnee ? 20 * std::log10(b / a) : 0;
    case gLin:
    case gBits:
        break;
    }
    return b - a;
}

// Value v on the scale of world m, where a line drawn on it is straight.
double ValeurSurEchelle(const Tmonde& m, double v)
{
    switch (m.Graduation) {
    case gLog:
        return std::log10(v);
    case gInv:
        return 1 / v;
    case gdB:
        return 20 * std::log10(v < m.MinidB ? m.MinidB : v);
    case gLin:
    case gBits:
        break;
    }
    return v;
}

// The term of an equation standing for the scale value of world m's quantity.
QString TermeSurEchelle(const Tmonde& m)
{
    const QString nom = m.Axe != nullptr ? m.Axe->nom : QString();
    switch (m.Graduation) {
    case gLog:
        return QStringLiteral("log(") + nom + u')';
    case gInv:
        return QStringLiteral("(1/") + nom + u')';
    case gdB:
        return QStringLiteral("20*log(") + nom + u')';
    case gLin:
    case gBits:
        break;
    }
    return nom;
}

// The caption of the gap from a to b on world m, named and written in what the scale measures:
// the quantity's own unit on a linear scale, decades on a logarithmic one, decibels on a decibel
// one and the inverse unit on an inverse one. The quantity's unit alone would call 40 dB "40 V".
QString TexteEcart(const Tmonde& m, double a, double b)
{
    Tgrandeur& axe = *m.Axe;
    const QString delta = QStringLiteral("\u03B4");
    switch (m.Graduation) {
    case gLog:
        return delta + QStringLiteral("log(") + axe.nom + QStringLiteral(")=") +
               FormatReelPrecision(std::log10(b / a));
    case gInv: {
        Tunite inverse(axe);
        inverse.InverseUnite();
        return delta + QStringLiteral("(1/") + axe.nom + QStringLiteral(")=") +
               inverse.formatValeurEtUnite(1 / b - 1 / a);
    }
    case gdB:
        return delta + axe.nom + u'=' + FormatReelSignificatif(20 * std::log10(b / a), 3) +
               QStringLiteral(" dB");
    case gLin:
    case gBits:
        break;
    }
    return axe.formatNomEtUnite(b - a, true);
}

// The value of a constant or parameter named nom; false (and nom cleared) when it names none.
bool ValeurGuide(QString& nom, double& valeur)
{
    if (nom.isEmpty()) {
        return false;
    }
    const Tgrandeur* g = tabGrandeurs[IndexNom(nom)];
    if (g != nullptr && (g->genreG == Constante || g->genreG == ConstanteGlb || g->genreG == ParamGlb ||
                         g->genreG == ParamNormal)) {
        valeur = g->valeurCourante;
        return true;
    }
    nom.clear();
    return false;
}

} // namespace

bool Tdessin::MontreUnPoint() const
{
    switch (MotifTexte) {
    case mtCroix:
    case mtFleche:
    case mtDoubleFleche:
    case mtLigneRappel:
        return true;
    case mtVert:
    case mtHoriz:
    case mtNone:
        break;
    }
    return avecLigneRappel || Identification == identCoord || Identification == identDroite;
}

bool Tdessin::LigneVisible() const
{
    if (NumPage > NbrePages) {
        return false;
    }
    if (!Fgraphe->superposePage) {
        return NumPage == pageCourante;
    }
    const Tpage* page = NumPage <= NbreMaxPages ? tabPages[static_cast<std::size_t>(NumPage)].get() : nullptr;
    return page != nullptr && page->Active;
}

TColor Tdessin::CouleurTrace() const
{
    if (NumPage <= 0 || Fgraphe == nullptr)
        return pen.couleur;
    const bool dePage =
        isTexte ? NumPage <= NbrePages && Identification == identNone : Fgraphe->superposePage;
    return dePage ? CouleurPageDefaut(NumPage) : pen.couleur;
}

void Tdessin::Draw()
{
    if (Fgraphe == nullptr || Fgraphe->canvas == nullptr) {
        return;
    }
    TgrapheTav& g = *Fgraphe;
    NumeroPage = static_cast<TCodePage>(std::clamp(pageCourante, 0, NbreMaxPages));
    if (NumPage > 0) {
        if (isTexte) {
            if (NumPage <= NbrePages) {
                NumeroPage = static_cast<TCodePage>(NumPage);
                if (Identification == identNone) {
                    const Tpage* page = tabPages[static_cast<std::size_t>(NumPage)].get();
                    if (page == nullptr || !page->Active) {
                        return;
                    }
                }
            }
        } else {
            if (!LigneVisible()) {
                return;
            }
            NumeroPage = static_cast<TCodePage>(NumPage);
        }
    }
    if (iMonde < mondeY || iMonde > maxMonde) {
        iMonde = mondeY;
    }
    // The parts drawn below take the pen's colour; the colour held comes back once drawn.
    struct CouleurRendue {
        Tplume& plume;
        const TColor tenue;
        ~CouleurRendue() { plume.couleur = tenue; }
    } couleurRendue{pen, pen.couleur};
    pen.couleur = CouleurTrace();
    const bool selection = g.DessinCourant == this;
    ValeurGuide(nomX, x1);
    ValeurGuide(nomY, y1);

    int largeur = std::clamp(pen.largeur, 1, largeurPlumeMax) / std::max(1, g.penWidth);
    largeur = std::max(1, largeur);
    if (selection && !isTexte) {
        largeur = pen.largeur > 2 ? 1 : 2;
    }
    g.CreatePen(pen.style, largeur, pen.couleur);
    g.SetPenMode(pmCopy);

    if (Identification == identCoord) {
        for (int k = 0; k < g.courbes.Count(); ++k) {
            const TCourbe& c = *g.courbes[k];
            if (c.varY == nullptr || IndexNom(c.varY->nom) != NumCoord) {
                continue;
            }
            if (NumPoint < c.DebutC || NumPoint > c.finC) {
                NumPoint = (c.DebutC + c.finC) / 2;
            }
            const auto i = static_cast<std::size_t>(NumPoint);
            if (NumPoint >= 0 && c.valX && c.valY && i < c.valX->size() && i < c.valY->size()) {
                x1 = (*c.valX)[i];
                y1 = (*c.valY)[i];
            }
            iMonde = c.iMondeC;
            break;
        }
        MotifTexte = motifIdent;
        hauteur = hauteurIdent;
        avecCadre = cadreIdent;
        isOpaque = opaqueIdent;
        couleurFond = couleurIdent;
    }

    if (isTitre) {
        const QRect& f = g.LimiteFenetre;
        auto colonne = [&f](double x) {
            return ArrondiPixelAnnotation(Gauche(f) + (Droite(f) - Gauche(f)) * x);
        };
        auto rang = [&f](double y) { return ArrondiPixelAnnotation(Haut(f) + (Haut(f) - Bas(f)) * y); };
        x1i = colonne(x1);
        y1i = rang(y1);
        x2i = colonne(x2);
        y2i = rang(y2);
    } else {
        const Tmonde& mx = g.monde[mondeX];
        const Tmonde& my = g.monde[static_cast<std::size_t>(iMonde)];
        auto pixels = [&](double xr, double yr, int& xi, int& yi) {
            g.RTversXY(xr, yr, iMonde);
            xi = ArrondiPixelAnnotation(mx.a * xr + mx.b);
            yi = ArrondiPixelAnnotation(my.a * yr + my.b);
        };
        pixels(x1, y1, x1i, y1i);
        pixels(x2, y2, x2i, y2i);
        // After a zoom, a label whose point lies outside the scale is not drawn at the plot's edge;
        // the one being moved stays in sight.
        const QRect& plot = g.LimiteCourbe;
        const bool pointVisible =
            x1i >= Gauche(plot) && x1i <= Droite(plot) && y1i >= Haut(plot) && y1i <= Bas(plot);
        if (isTexte && MontreUnPoint() && !pointVisible && g.DessinCourant != this) {
            cadre = QRect();
            return;
        }
    }
    g.SetTextAlign(Alignement);

    QPainter& canvas = *g.canvas;
    const QFont fonte = canvas.font();
    const TColor couleurFonte = g.couleurFonte;
    if (isTexte) {
        DrawTexte();
    } else {
        DrawLigne();
    }
    canvas.setFont(fonte);
    g.orientationFonte = 0;
    g.couleurFonte = couleurFonte;
    g.SetTextAlign(0);
    canvas.setBrush(Qt::NoBrush);
}

namespace {

// A filled triangle in the colour of the pen.
void Triangle(TgrapheTav& g, TColor couleur, const QPoint& a, const QPoint& b, const QPoint& c)
{
    g.CreateSolidBrush(impressionMono ? clBlack : couleur);
    const QPoint sommets[] = {a, b, c};
    g.canvas->drawPolygon(sommets, 3);
    g.canvas->setBrush(Qt::NoBrush);
}

// The arrow of a text's decoration from a to b, its head (q pixels long) at a when the arrow
// is long enough to carry it.
void Fleche(TgrapheTav& g, TColor couleur, QPoint a, QPoint b, int q)
{
    g.Segment(a.x(), a.y(), b.x(), b.y());
    const int dx = b.x() - a.x();
    const int dy = b.y() - a.y();
    const int longueur = Arrondi(std::hypot(dx, dy));
    if (longueur == 0 || longueur < 3 * q) {
        return;
    }
    const int ux = Arrondi(static_cast<double>(q) * dx / longueur);
    const int uy = Arrondi(static_cast<double>(q) * dy / longueur);
    const QPoint base = a + QPoint(ux, uy);
    const int vx = Arrondi(ux / 3.0);
    const int vy = Arrondi(uy / 3.0);
    Triangle(g, couleur, a, base + QPoint(-vy, vx), base + QPoint(vy, -vx));
}

// The head of a line with its point at pointe, its base centre d further along the line.
void TeteLigne(TgrapheTav& g, TColor couleur, QPoint pointe, int dx, int dy)
{
    const QPoint base = pointe + QPoint(dx, dy);
    Triangle(g, couleur, pointe, base + QPoint(-dy / 3, dx / 3), base + QPoint(dy / 3, -dx / 3));
}

} // namespace

void Tdessin::DrawTexte()
{
    TgrapheTav& g = *Fgraphe;
    QPainter& canvas = *g.canvas;
    const QRect& f = g.LimiteFenetre;
    const int L = Gauche(f);
    const int T = Haut(f);
    const int R = Droite(f);
    const int B = Bas(f);
    if (Deplacable) {
        // A text dragged out of sight comes back a fifth of the way in.
        if (x2i > R) {
            x2i = (4 * R + L) / 5;
        } else if (x2i < L) {
            x2i = (4 * L + R) / 5;
        }
        if (y2i > B) {
            y2i = (4 * B + T) / 5;
        } else if (y2i < T) {
            y2i = (4 * T + B) / 5;
        }
    }

    const bool opaque = isOpaque && !impressionMono;
    g.couleurFonte = pen.couleur;
    const int u = ((R - L) + (B - T)) / 2;
    const int s = Arrondi(u * std::clamp(hauteur, 1, 20) / 100.0);
    QFont fonte = canvas.font();
    fonte.setPixelSize(std::max(1, s));
    fonte.setUnderline(souligne);
    canvas.setFont(fonte);
    g.orientationFonte = vertical ? 900 : 0;

    QStringList lignes = Texte;
    for (int i = 0; i < lignes.size(); ++i) {
        SetPourCent(i, lignes);
    }
    lignes.removeIf([](const QString& l) { return l.isEmpty(); });

    // The block of lines is centred on the text's position; the position itself stays where the
    // user put it, so that storing it again does not move the text.
    // A guide across the plot is drawn even through its own text (a page marker is written on its
    // guide), and first, so that an opaque text sits on it.
    const QRect& c = g.LimiteCourbe;
    const int a = g.HautCarac;
    if (MotifTexte == mtVert) {
        LigneMin = Haut(c);
        LigneMax = Bas(c);
        g.Segment(x1i, Haut(c), x1i, Bas(c));
    } else if (MotifTexte == mtHoriz) {
        LigneMin = Gauche(c) + a;
        LigneMax = Droite(c) - a;
        g.Segment(Gauche(c) + a, y1i, Droite(c) - a, y1i);
    }

    const int n = static_cast<int>(lignes.size());
    int xt = x2i;
    int yt = y2i;
    int fg = x2i;
    int fh = y2i;
    int fd = x2i;
    int fb = y2i;
    if (centre && !vertical) {
        const int hA = g.HauteurTexte();
        yt = std::max(yt - hA * (n - 1) / 2, T + hA);
        // A text placed near an axis is written beside it, within the plot, rather than over it
        // and cut at the window's edge: only where it is drawn moves, not its place.
        int largeur = 0;
        for (const QString& ligne : lignes)
            largeur = std::max(largeur, g.LargeurTexte(ligne));
        const int gauche = Gauche(c) + largeur / 2 + 3;
        const int droite = Droite(c) - largeur / 2 - 3;
        if (gauche <= droite)
            xt = std::clamp(xt, gauche, droite);
    }
    for (int k = 0; k < n; ++k) {
        QString ligne = lignes[k];
        if (Identification == identAnimation) {
            if (ligne.size() < longAnim) {
                ligne = ligne.leftJustified(longAnim, u' ');
            } else {
                longAnim = static_cast<int>(ligne.size());
            }
        }
        const int w = g.LargeurTexte(ligne);
        const int h = g.HauteurTexte();
        const int hw = w / 2;
        const int hh = h / 2;
        int x = xt;
        int y = yt;
        if (centre && !vertical) {
            x = xt - hw;
            y = yt + (2 * k - 1) * hh;
            fg = std::min(fg, xt - hw - 3);
            fd = std::max(fd, xt + hw + 3);
            if (k == 0) {
                fh = y - 3;
            }
            if (k == n - 1) {
                fb = y + 2 * hh + 6;
            }
        } else if (centre) {
            x = xt + 2 * k * hh - hh;
            y = yt + hw;
            fh = std::min(fh, yt - hw - 3);
            fb = std::max(fb, yt + hw + 3);
            if (k == 0) {
                fg = x - 3;
            }
            if (k == n - 1) {
                fd = x + 2 * hh + 3;
            }
        } else {
            y = yt + h * k;
            fd = std::max(fd, xt + w);
            fh = std::min(fh, y - h);
        }
        if (opaque) {
            g.MyTextOutFond(x, y, ligne, couleurFond);
        } else {
            canvas.setBackgroundMode(Qt::TransparentMode);
            g.MyTextOut(x, y, ligne);
        }
    }
    cadre = RectBords(fg, fh, fd, fb);

    const bool selection = g.DessinCourant == this;
    canvas.setBrush(Qt::NoBrush);
    if (selection) {
        const QPen plume = canvas.pen();
        g.CreatePenFin(psSolid, clRed);
        g.Rectangle(fg, fh, fd, fb);
        canvas.setPen(plume);
    } else if (avecCadre && !isOpaque) {
        g.Rectangle(fg, fh, fd, fb);
    }
    if (avecLigneRappel) {
        if (y1i > fb) {
            g.Segment(x1i, y1i, (fg + fd) / 2, fb);
        } else if (y1i < fh) {
            g.Segment(x1i, y1i, (fg + fd) / 2, fh);
        } else if (x1i < fg) {
            g.Segment(x1i, y1i, fg, (fh + fb) / 2);
        } else if (x1i > fd) {
            g.Segment(x1i, y1i, fd, (fh + fb) / 2);
        }
    }

    if (x1i > fg && x1i < fd && y1i > fh && y1i < fb) {
        return;
    }
    const int q = s / 2;
    const QPoint ancre(x1i, y1i);
    const QPoint position(x2i, y2i);
    switch (MotifTexte) {
    case mtCroix:
        g.Segment(x1i, y1i + a, x1i, y1i - a);
        g.Segment(x1i + a, y1i, x1i - a, y1i);
        break;
    case mtFleche:
        Fleche(g, pen.couleur, ancre, position, q);
        break;
    case mtLigneRappel:
        g.Segment(x1i, y1i, x1i, Bas(c));
        g.Segment(Gauche(c), y1i, x1i, y1i);
        break;
    case mtDoubleFleche:
        Fleche(g, pen.couleur, ancre, position, q);
        Fleche(g, pen.couleur, position, ancre, q);
        break;
    case mtVert:
    case mtHoriz:
    case mtNone:
        break;
    }
}

void Tdessin::DrawLigne()
{
    TgrapheTav& g = *Fgraphe;
    const QRect& c = g.LimiteCourbe;
    if (!nomX.isEmpty()) {
        g.Segment(x1i, Bas(c), x1i, (9 * Haut(c) + Bas(c)) / 10);
    } else if (!nomY.isEmpty()) {
        // As far across the plot as a guide to an abscissa goes up it.
        g.Segment(Gauche(c), y1i, (9 * Droite(c) + Gauche(c)) / 10, y1i);
    } else {
        g.Segment(x1i, y1i, x2i, y2i);
    }
    const int dx = (x2i - x1i) * 8 / 100;
    const int dy = (y2i - y1i) * 8 / 100;
    if (MotifTexte == mtDoubleFleche) {
        TeteLigne(g, pen.couleur, QPoint(x1i, y1i), dx, dy);
        TeteLigne(g, pen.couleur, QPoint(x2i, y2i), -dx, -dy);
    } else if (MotifTexte == mtFleche) {
        TeteLigne(g, pen.couleur, QPoint(x2i, y2i), -dx, -dy);
    }

    if (TexteLigne == tlNone) {
        return;
    }
    if (sousDessin == nullptr) {
        sousDessin = LegendeLigne();
    }
    Tdessin& legende = *sousDessin;
    legende.Texte.clear();
    g.MondeRT((x1i + x2i) / 2, (y1i + y2i) / 2, iMonde, legende.x1, legende.y1);
    legende.pen.couleur = pen.couleur;
    const QString texte = TexteLegende();
    if (!texte.isEmpty()) {
        legende.Texte.append(texte);
    }
}

Tdessin* Tdessin::LegendeLigne()
{
    TlisteDessin& dessins = Fgraphe->Dessins;
    for (int i = dessins.IndexOf(this) + 1; i > 0 && i < dessins.Count(); ++i) {
        Tdessin* d = dessins[i];
        if (d->isTexte && d->Identification == identDroite && d->proprietaire == nullptr) {
            d->proprietaire = this;
            return d;
        }
    }
    auto legende = std::make_unique<Tdessin>(Fgraphe);
    legende->avecLigneRappel = true;
    legende->proprietaire = this;
    legende->Identification = identDroite;
    legende->iMonde = iMonde;
    legende->x2 = (x1i + x2i < 321 ? 1.1 : 0.9) * (x1 + x2) / 2;
    legende->y2 = (y1i + y2i < 241 ? 1.1 : 0.9) * (y1 + y2) / 2;
    Tdessin* d = legende.get();
    dessins.Add(std::move(legende));
    return d;
}

QString Tdessin::TexteLegende()
{
    TgrapheTav& g = *Fgraphe;
    const Tmonde& mx = g.monde[mondeX];
    // The ordinates of the line are values of its own world: a line drawn on another stacked
    // trace than the first is measured on that trace's quantity and scale.
    const TindiceMonde mondeLigne = iMonde >= mondeY && iMonde <= maxMonde ? iMonde : mondeY;
    const Tmonde& my = g.monde[static_cast<std::size_t>(mondeLigne)];
    switch (TexteLigne) {
    case tlPente:
        if (x2i != x1i) {
            g.SetUnitePente(mondeLigne);
            const double dy = Ecart(my, y1, y2, true);
            const double dx = mx.Graduation == gdB || mx.Graduation == gBits ? 1 : Ecart(mx, x1, x2, false);
            return g.UnitePente.FormatNomPente(dy / dx);
        }
        break;
    case tlEquation: {
        const bool xDistincts = std::abs(x2i - x1i) > 1;
        const bool yDistincts = std::abs(y2i - y1i) > 1;
        if (xDistincts && yDistincts) {
            // The line drawn is straight in the scale's values: on a logarithmic axis its
            // equation is in log(x), not in x, or it would describe another curve.
            const double sx1 = ValeurSurEchelle(mx, x1);
            const double sx2 = ValeurSurEchelle(mx, x2);
            const double a = (ValeurSurEchelle(my, y2) - ValeurSurEchelle(my, y1)) / (sx2 - sx1);
            const double b = ValeurSurEchelle(my, y2) - a * sx2;
            return TermeSurEchelle(my) + u'=' + FormatReelPrecision(b) + u'+' + FormatReelPrecision(a) +
                   u'*' + TermeSurEchelle(mx);
        }
        if (xDistincts) {
            return my.Axe != nullptr ? my.Axe->formatNomEtUnite((y1 + y2) / 2, false) : QString();
        }
        return mx.Axe != nullptr ? mx.Axe->formatNomEtUnite((x1 + x2) / 2, false) : QString();
    }
    case tlEcartY:
        if (y2i != y1i && my.Axe != nullptr) {
            return TexteEcart(my, y1, y2);
        }
        break;
    case tlEcartX:
        if (x2i != x1i && mx.Axe != nullptr) {
            return TexteEcart(mx, x1, x2);
        }
        break;
    case tlNone:
        break;
    }
    return {};
}
