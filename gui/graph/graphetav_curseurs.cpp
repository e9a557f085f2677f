// Crosshairs and data cursors: crosshairs 1..3 stand anywhere and read the values under their
// pixel; data cursors 4 and 5 sit on data points, move from point to point and feed the read-out
// grid with their values, their differences and the slope between them.
#include "graph/graphetav_curseurs.h"

#include "graph/bordsrect.h"
#include "graph/grillecurseur.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "platform/canevas.h"
#include "platform/couleurs.h"
#include "reglages/options_reglages.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

// ---- Where moving figures are drawn

TsurfaceFugitive::TsurfaceFugitive(TgrapheTav& graphe) : g(graphe), ancien_(graphe.canvas)
{
    if (g.canvas != nullptr && g.canvas->isActive()) {
        active_ = true;
        return;
    }
    QImage* image = g.bitmapTav.get();
    if (image == nullptr || image->isNull()) {
        return;
    }
    peintre_ = std::make_unique<QPainter>(image);
    // A blended edge would not come back when the figure is drawn again.
    peintre_->setRenderHint(QPainter::Antialiasing, false);
    g.canvas = peintre_.get();
    active_ = true;
}

TsurfaceFugitive::~TsurfaceFugitive()
{
    g.canvas = ancien_;
    if (peintre_ == nullptr) {
        return;
    }
    peintre_->end();
    if (g.paintBox != nullptr) {
        g.paintBox->update();
    }
}

QSize TaillePaintBox(const TgrapheTav& g)
{
    if (g.paintBox != nullptr) {
        return g.paintBox->size();
    }
    if (g.bitmapTav != nullptr && !g.bitmapTav->isNull()) {
        return g.bitmapTav->size();
    }
    return {Droite(g.LimiteFenetre), Bas(g.LimiteFenetre)};
}

bool PixelLigne(const TgrapheTav& g, const TCourbe& c, int i, int& px, int& py)
{
    if (i < 0 || !c.valX || !c.valY || i >= static_cast<int>(c.valX->size()) ||
        i >= static_cast<int>(c.valY->size())) {
        return false;
    }
    const double vx = (*c.valX)[static_cast<std::size_t>(i)];
    const double vy = (*c.valY)[static_cast<std::size_t>(i)];
    if (!std::isfinite(vx) || !std::isfinite(vy)) {
        return false;
    }
    g.WindowRT(vx, vy, c.iMondeC, px, py);
    return true;
}

int LigneProche(const TgrapheTav& g, const TCourbe& c, int premier, int dernier, int x, int y, bool Xseul,
                int& seuil, int& px, int& py)
{
    int trouve = -1;
    for (int i = std::max(premier, 0); i <= dernier; ++i) {
        int xi = 0;
        int yi = 0;
        if (!PixelLigne(g, c, i, xi, yi)) {
            continue;
        }
        const int d = Xseul ? std::abs(x - xi) : std::abs(x - xi) + std::abs(y - yi);
        if (d < seuil) {
            seuil = d;
            trouve = i;
            px = xi;
            py = yi;
        }
    }
    return trouve;
}

Tpage* PageDe(int numero)
{
    return numero >= 1 && numero <= NbreMaxPages ? tabPages[static_cast<std::size_t>(numero)].get() : nullptr;
}

const TVecteur* ValeursPageCourante(const Tgrandeur* g, int& nombre)
{
    nombre = 0;
    const Tpage* page = PageDe(pageCourante);
    if (page == nullptr || g == nullptr || g->indexG >= grandeurInconnue) {
        return nullptr;
    }
    const TVecteur& v = page->ValeurVar[static_cast<std::size_t>(g->indexG)];
    nombre = std::min(page->nmes(), static_cast<int>(v.size()));
    return &v;
}

namespace {

bool MondeValide(TindiceMonde m)
{
    return m >= mondeY && m <= maxMonde;
}

bool EstCurseurData(int i)
{
    return i == 4 || i == 5;
}

// The polar figure of a cursor at (xi, yi) on world m: the circle through it about the pole, the
// radius to it and a 50-pixel arc from the polar axis to its direction.
void TracePolaire(TgrapheTav& g, int xi, int yi, TindiceMonde m)
{
    int xc = 0;
    int yc = 0;
    g.WindowRT(0, 0, m, xc, yc);
    const int r = ArrondiEntierBorne(std::hypot(static_cast<double>(xi - xc), static_cast<double>(yi - yc)));
    g.canvas->setBrush(Qt::NoBrush);
    g.Ellipse(xc - r, yc - r, xc + r, yc + r);
    g.Segment(xc, yc, xi, yi);
    // Angles counter-clockwise on the screen, from the polar axis; below the pole the arc runs
    // from the cursor's direction round to the axis.
    const double a =
        std::atan2(static_cast<double>(yc - yi), static_cast<double>(xi - xc)) * 180 / std::numbers::pi;
    double debut = 0;
    double etendue = a;
    if (yi >= yc) {
        debut = a;
        etendue = a <= 0 ? -a : 360 - a;
    }
    constexpr int rayonArc = 50;
    g.canvas->drawArc(QRect(xc - rayonArc, yc - rayonArc, 2 * rayonArc, 2 * rayonArc),
                      static_cast<int>(std::lround(debut * 16)), static_cast<int>(std::lround(etendue * 16)));
}

// Formats of the read-out: the value and unit of quantity g, or the plain value without one. The
// values stand in one column: a whole one shows its digits as the others do.
QString ValeurEtUnite(Tgrandeur* g, double v)
{
    return g != nullptr ? g->formatValeurEtUnite(v, true) : FormatReelPrecision(v);
}

QString Nom(const Tgrandeur* g)
{
    return g != nullptr ? g->nom : QString();
}

QString Decibels(double v)
{
    return FormatReelSignificatif(v, 3) + QStringLiteral(" dB");
}

// A difference row of the read-out, and its term in the slope.
struct TecartCurseur {
    QString nom;
    QString valeur;
    double terme = 0;
    bool pente = false; // the term can make a slope
};

// The difference between the two data cursors on a scale of graduation gr showing quantity axe:
// cur and oth are the values of the selected cursor and of the other one, v1 and v2 those of
// cursors 1 and 2. A gap runs from the other cursor to the selected one; a logarithmic scale
// shows the ratio from cursor 1 to cursor 2, as the graph's label does. The term of the slope
// always runs from the other cursor to the selected one, on both axes, so that the slope does not
// depend on the cursor selected. An abscissa in decibels or bits gives an empty row and no slope.
TecartCurseur Ecart(Tgraduation gr, Tgrandeur* axe, double cur, double oth, double v1, double v2,
                    bool ordonnee)
{
    const QString nom = Nom(axe);
    const QString delta = QStringLiteral("Δ") + nom;
    switch (gr) {
    case gLin:
        return {delta, ValeurEtUnite(axe, cur - oth), cur - oth, true};
    case gLog:
        return {nom + QStringLiteral("*"), FormatReelPrecision(v2 / v1), std::log10(cur / oth), true};
    case gInv: {
        // The gap reads from the other cursor; the slope term runs from the other cursor to the
        // selected one like those of the other scales, or a mixed slope would change sign.
        const double d = 1 / oth - 1 / cur;
        return {delta, FormatReelPrecision(d), -d, true};
    }
    case gdB:
        if (ordonnee) {
            const double d = 20 * std::log10(cur / oth);
            return {delta, Decibels(d), d, true};
        }
        break;
    case gBits:
        if (ordonnee) {
            return {nom, QString(), 1, true};
        }
        break;
    }
    return {};
}

} // namespace

// ---- Crosshairs

void TgrapheTav::InitReticule(int x, int y)
{
    if (!monde[mondeX].defini) {
        return;
    }
    TindiceMonde m = 0;
    if (monde[1].defini) {
        m = 1;
    } else if (monde[2].defini) {
        m = 2;
    } else {
        return;
    }
    for (int i = 1; i <= 3; ++i) {
        TcurseurOsc& c = CurseurOsc[i];
        c.xi = x;
        c.yi = y;
        c.monde = m;
        c.grandeur = monde[static_cast<std::size_t>(m)].Axe;
    }
    cCourant = 1;
    TraceReticule(1);
}

void TgrapheTav::TraceReticule(int index)
{
    if (index < 1 || index > maxCurseur) {
        return;
    }
    TcurseurOsc& c = CurseurOsc[index];
    if (!monde[mondeX].defini || !MondeValide(c.monde) || !monde[static_cast<std::size_t>(c.monde)].defini) {
        return;
    }
    MondeRT(c.xi, c.yi, c.monde, c.x, c.y);
    TsurfaceFugitive surface(*this);
    if (!surface.active()) {
        return;
    }
    CreatePen(styleReticule, 1, couleurReticule);
    SetPenMode(pmNotXor);
    if (OptionGraphe.contient(OgPolaire)) {
        TracePolaire(*this, c.xi, c.yi, c.monde);
    } else {
        const QSize taille = TaillePaintBox(*this);
        Segment(0, c.yi, taille.width(), c.yi);
        Segment(c.xi, 0, c.xi, taille.height());
    }
    SetPenMode(pmCopy);
}

void TgrapheTav::TraceEcart()
{
    const TcurseurOsc& c1 = CurseurOsc[1];
    const TcurseurOsc& c2 = CurseurOsc[2];
    if (!monde[mondeX].defini || !MondeValide(c1.monde) ||
        !monde[static_cast<std::size_t>(c1.monde)].defini) {
        return;
    }
    TsurfaceFugitive surface(*this);
    if (!surface.active()) {
        return;
    }
    CreatePen(styleReticule, 1, clHighlight);
    SetPenMode(pmNotXor);
    if (c2.yi != c1.yi) {
        const int x = Gauche(LimiteFenetre) + 1;
        Segment(x, c2.yi, x, c1.yi);
    }
    if (c2.xi != c1.xi) {
        const int y = Haut(LimiteFenetre) + 1;
        Segment(c2.xi, y, c1.xi, y);
    }
    Segment(c2.xi, c2.yi, c1.xi, c1.yi);
    SetPenMode(pmCopy);
}

// ---- Cursors

void TgrapheTav::TraceCurseur(int i)
{
    if (i < 1 || i > maxCurseur) {
        return;
    }
    TcurseurOsc& c = CurseurOsc[i];
    if (!MondeValide(c.monde) || !monde[mondeX].defini || !monde[static_cast<std::size_t>(c.monde)].defini) {
        return;
    }
    const bool data = i > 3;
    // A data cursor follows its point through rescales; the one on point 0 keeps its pixel.
    if (data && c.ic > 0 && c.courbe >= 0 && c.courbe < courbes.Count()) {
        const TCourbe& k = *courbes[c.courbe];
        if (k.valX && k.valY && c.ic < static_cast<int>(k.valX->size()) &&
            c.ic < static_cast<int>(k.valY->size())) {
            c.x = (*k.valX)[static_cast<std::size_t>(c.ic)];
            c.y = (*k.valY)[static_cast<std::size_t>(c.ic)];
            WindowRT(c.x, c.y, c.monde, c.xi, c.yi);
        }
    }
    TsurfaceFugitive surface(*this);
    if (!surface.active()) {
        return;
    }
    CreatePen(styleReticule, 1, couleurReticule);
    if (!data || avecReticule) {
        SetPenMode(pmNotXor);
        if (OptionGraphe.contient(OgPolaire)) {
            TracePolaire(*this, c.xi, c.yi, c.monde);
        } else {
            const int largeurLabel = labelYcurseur != nullptr ? labelYcurseur->width() : 0;
            Segment(Gauche(LimiteCourbe) + largeurLabel, c.yi, Droite(LimiteFenetre), c.yi);
            if (c.xi > largeurLabel || labelYcurseur == nullptr) {
                Segment(c.xi, 0, c.xi, Bas(LimiteCourbe));
            } else {
                // The vertical line leaves a gap around the label that shows the ordinate.
                const int haut = labelYcurseur->y() - (paintBox != nullptr ? paintBox->y() : 0);
                Segment(c.xi, 0, c.xi, haut - 2);
                Segment(c.xi, haut + labelYcurseur->height() + 2, c.xi, Bas(LimiteCourbe));
            }
        }
        SetPenMode(pmCopy);
        return;
    }
    CreateSolidBrush(couleurReticule);
    Rectangle(c.xi - dimBorne, c.yi - dimBorne, c.xi + dimBorne, c.yi + dimBorne);
    canvas->setBrush(Qt::NoBrush);
}

void TgrapheTav::TracePente()
{
    const TcurseurOsc& c4 = CurseurOsc[4];
    const TcurseurOsc& c5 = CurseurOsc[5];
    const ToptionCurseur option = OptionGraphe.contient(OgPolaire) ? coDeltaY : coPente;
    if (c4.courbe != c5.courbe || !MondeValide(c4.monde) || !MondeValide(c5.monde) ||
        !optionCurseur.contient(option)) {
        return;
    }
    int x4 = 0;
    int y4 = 0;
    WindowRT(c4.x, c4.y, c4.monde, x4, y4);
    if (x4 < 0 || y4 < 0) {
        return;
    }
    int x5 = 0;
    int y5 = 0;
    WindowRT(c5.x, c5.y, c5.monde, x5, y5);
    if (x5 < 0 || y5 < 0) {
        return;
    }
    TsurfaceFugitive surface(*this);
    if (!surface.active()) {
        return;
    }
    CreatePen(styleTangente, 1, couleurTangente);
    Segment(x4, y4, x5, y5);
}

void TgrapheTav::GetCurseurProche(int x, int y, bool force)
{
    auto distance = [this, x, y](int i) {
        return std::abs(x - CurseurOsc[i].xi) + std::abs(y - CurseurOsc[i].yi);
    };
    cCourant = 0;
    for (int i = 4; i <= 5; ++i) {
        if (CurseurOsc[i].courbe >= 0 && distance(i) < 5) {
            cCourant = i;
        }
    }
    if (force && cCourant == 0) {
        cCourant = CurseurOsc[5].courbe >= 0 && distance(5) < distance(4) ? 5 : 4;
    }
}

bool TgrapheTav::GetReticuleModeleProche(int x, int y) const
{
    return std::abs(x - CurseurOsc[1].xi) + std::abs(y - CurseurOsc[1].yi) < 5;
}

void TgrapheTav::SetSegmentInt(int x, int y)
{
    const int c = cCourant;
    if (!EstCurseurData(c) || !monde[mondeX].defini || !(monde[1].defini || monde[2].defini)) {
        return;
    }
    TraceCurseur(c);
    TracePente();
    TcurseurOsc& r = CurseurOsc[c];
    int i = PointProche(x, y, r.courbe, true, false);
    if (i < 0) {
        const int k = CourbeProche(x, y);
        if (k >= 0) {
            i = PointProche(x, y, k, true, false);
            if (i >= 0) {
                r.courbe = k;
                r.monde = courbes[k]->iMondeC;
                r.grandeur = courbes[k]->varY;
            }
        }
    }
    if (i >= 0) {
        r.ic = i;
        r.xi = x;
        r.yi = y;
        // Drawing re-reads the values of every point but the first: read them here so that the
        // read-out of point 0 is right too.
        const TCourbe& k = *courbes[r.courbe];
        r.x = (*k.valX)[static_cast<std::size_t>(i)];
        r.y = (*k.valY)[static_cast<std::size_t>(i)];
    }
    TraceCurseur(c);
    TracePente();
}

void TgrapheTav::SetSegmentReal(int i)
{
    const int c = cCourant;
    if (!EstCurseurData(c) || !monde[mondeX].defini || !(monde[1].defini || monde[2].defini)) {
        return;
    }
    TcurseurOsc& r = CurseurOsc[c];
    if (r.courbe < 0 || r.courbe >= courbes.Count()) {
        return;
    }
    const TCourbe& k = *courbes[r.courbe];
    if (i < 0 || !k.valX || !k.valY || i >= static_cast<int>(k.valX->size()) ||
        i >= static_cast<int>(k.valY->size())) {
        return;
    }
    TraceCurseur(c);
    TracePente();
    r.ic = i;
    r.x = (*k.valX)[static_cast<std::size_t>(i)];
    r.y = (*k.valY)[static_cast<std::size_t>(i)];
    WindowRT(r.x, r.y, k.iMondeC, r.xi, r.yi);
    TraceCurseur(c);
    TracePente();
}

void TgrapheTav::SetUnitePente(TindiceMonde iMonde)
{
    if (!MondeValide(iMonde)) {
        return;
    }
    const Tmonde& mx = monde[mondeX];
    const Tmonde& my = monde[static_cast<std::size_t>(iMonde)];
    const Tunite vide;
    UnitePente.UniteDerivee(mx.Axe != nullptr ? *mx.Axe : vide, my.Axe != nullptr ? *my.Axe : vide,
                            mx.Graduation, my.Graduation);
    UnitePente.CoeffAff = mx.Fexposant / my.Fexposant;
}

// ---- Read-out grid

void TgrapheTav::SetStatusReticuleData(TgrilleCurseur& Agrid)
{
    QStringList& noms = StatusSegment[1];
    QStringList& valeurs = StatusSegment[2];
    noms.clear();
    valeurs.clear();
    auto ligne = [&noms, &valeurs](const QString& nom, const QString& valeur) {
        noms.append(nom);
        valeurs.append(valeur);
    };
    auto present = [this](int k) {
        return MondeValide(CurseurOsc[k].monde) &&
               monde[static_cast<std::size_t>(CurseurOsc[k].monde)].defini;
    };
    const bool selection = cCourant >= 1 && cCourant <= maxCurseur;
    const bool lisible = monde[mondeX].defini &&
                         (!selection || (MondeValide(CurseurOsc[cCourant].monde) &&
                                         monde[static_cast<std::size_t>(CurseurOsc[cCourant].monde)].defini));
    Tmonde& mx = monde[mondeX];
    if (lisible) {
        for (int k = 4; k <= 5; ++k) {
            if (!present(k)) {
                continue;
            }
            const TcurseurOsc& c = CurseurOsc[k];
            ligne(QStringLiteral("No."), QString::number(c.ic));
            if (optionCurseur.contient(coY)) {
                const bool dB = monde[static_cast<std::size_t>(c.monde)].Graduation == gdB;
                ligne(Nom(c.grandeur), dB ? Decibels(20 * std::log10(c.y)) : ValeurEtUnite(c.grandeur, c.y));
            }
            if (optionCurseur.contient(coX)) {
                ligne(Nom(mx.Axe), ValeurEtUnite(mx.Axe, c.x));
            }
        }
    }
    // Differences, read from the selected data cursor to the other one.
    if (lisible && EstCurseurData(cCourant) && present(4) && present(5)) {
        const TcurseurOsc& cur = CurseurOsc[cCourant];
        const TcurseurOsc& oth = CurseurOsc[cCourant == 4 ? 5 : 4];
        const Tmonde& my = monde[static_cast<std::size_t>(CurseurOsc[4].monde)];
        const TcurseurOsc& c1 = CurseurOsc[4];
        const TcurseurOsc& c2 = CurseurOsc[5];
        const TecartCurseur dY = Ecart(my.Graduation, my.Axe, cur.y, oth.y, c1.y, c2.y, true);
        const TecartCurseur dX = Ecart(mx.Graduation, mx.Axe, cur.x, oth.x, c1.x, c2.x, false);
        if (optionCurseur.contient(coDeltaY) && cur.monde == oth.monde) {
            ligne(dY.nom, dY.valeur);
        }
        if (optionCurseur.contient(coDeltaX)) {
            ligne(dX.nom, dX.valeur);
        }
        if (optionCurseur.contient(coPente) && dX.pente && cur.xi != oth.xi) {
            ligne(QString(), UnitePente.FormatNomPente(dY.terme / dX.terme));
        }
    }
    if (lisible && EstCurseurData(cCourant)) {
        for (int k = 4; k <= 5; ++k) {
            const TcurseurOsc& c = CurseurOsc[k];
            if (!present(k) || c.courbe < 0 || c.courbe >= courbes.Count()) {
                continue;
            }
            const TCourbe& courbe = *courbes[c.courbe];
            const auto i = static_cast<std::size_t>(c.ic);
            auto norme = [i](const TVecteur& vx, const TVecteur& vy) {
                return i < vx.size() && i < vy.size() ? std::hypot(vx[i], vy[i])
                                                      : std::numeric_limits<double>::quiet_NaN();
            };
            if (courbe.trace.contient(trVitesse)) {
                ligne(QStringLiteral("v"), FormatReelPrecision(norme(courbe.valXder, courbe.valYder)));
            }
            if (courbe.trace.contient(trAcceleration)) {
                ligne(QStringLiteral("a"), FormatReelPrecision(norme(courbe.valXder2, courbe.valYder2)));
            }
        }
    }

    // The grid grows to hold the texts and keeps its size; the rows it no longer needs are
    // emptied.
    const int n = static_cast<int>(noms.size());
    if (n > Agrid.RowCount()) {
        Agrid.SetRowCount(n);
        Agrid.Height = n * Agrid.DefaultRowHeight + 4;
    }
    for (int i = 0; i < Agrid.RowCount(); ++i) {
        Agrid.SetCells(1, i, i < n ? valeurs[i] : QString());
        Agrid.SetCells(0, i, i < n ? noms[i] : QString());
    }
}
