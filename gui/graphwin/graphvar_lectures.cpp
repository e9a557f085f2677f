// What the variables graph window shows of the point under the pointer: its coordinates in the
// status bar or in the floating labels, the gaps between the first two crosshairs, the residual
// of the data point under the pointer while a fit is shown, and the residual of a point of the
// residual graph.
#include "graphwin/graphvar.h"

#include "ui_graphvar.h"

#include "graph/bordsrect.h"
#include "graph/graphetav.h"
#include "graph/graphetav_curseurs.h"
#include "graphwin/graphvar_courbes.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "platform/controles.h"
#include "util/maths_vecteur.h"
#include "util/statcalc.h"
#include "util/tavutil_nombres.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTableWidget>

#include <cmath>
#include <numbers>

namespace {

// Three significant digits, trailing zeros dropped.
QString Trois(double v)
{
    return FormatReelGeneral(v, 3, 2);
}

// Without a quantity the bare number is shown, to three digits and with no unit.
QString ValeurEtUnite(Tgrandeur* g, double v)
{
    return g != nullptr ? g->formatValeurEtUnite(v) : Trois(v);
}

QString Nom(const Tgrandeur* g)
{
    return g != nullptr ? g->nom : QString();
}

// Abscissas of a polar graph follow the document's angle unit, while the cosine and sine below
// need radians: 90 becomes about 1.571 when angles are in degrees.
double EnRadians(double angle)
{
    return angleEnDegre ? angle * std::numbers::pi / 180 : angle;
}

// Converting a NaN or an infinity to int is undefined in C++, hence the 0.
int Arrondi(double v)
{
    return std::isfinite(v) ? static_cast<int>(std::nearbyint(v)) : 0;
}

// A read-out label: name=value and a blank, as wide as its text.
void EcritLabel(QLabel* label, const QString& nom, const QString& valeur)
{
    label->setText(nom + u'=' + valeur + u' ');
    label->adjustSize();
}

// A floating label shows its text on its own background, at (left, top) of the paint box.
void PlaceLabel(QLabel* label, const QWidget* boite, int left, int top)
{
    label->setAutoFillBackground(true);
    label->adjustSize();
    label->move(label->parentWidget()->mapFromGlobal(boite->mapToGlobal(QPoint(left, top))));
    label->raise();
}

// The mapping of PlaceLabel taken backwards: the top of a label in the paint box's own
// coordinates, whatever the label's parent is.
int HautLabel(const QLabel* label, const QWidget* boite)
{
    return boite->mapFromGlobal(label->parentWidget()->mapToGlobal(label->pos())).y();
}

// Fetches the current page and the residual statistics of model 1. Both outputs are written even
// when the result is false and may then be null: use them only after true, which means that the
// page's model is computed and its statistics are valid.
bool ModeleLuDansPage(const Tpage*& page, const TcalculStatistiqueResidu*& stat)
{
    page = pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
    TcalculStatistiqueResidu* residus =
        NbreModeles >= 1 && tabModeles[1] ? tabModeles[1]->ResiduStat.get() : nullptr;
    if (residus != nullptr)
        residus->EcritEcarts();
    stat = residus;
    return page != nullptr && page->ModeleCalcule && stat != nullptr && stat->StatOK;
}

QString NomResidus(const TcalculStatistiqueResidu& stat)
{
    return stat.avecIncertY ? QStringLiteral("Normalized residuals")
                            : QStringLiteral("Standardized residuals");
}

// An index outside the vector gives NaN, so callers can pass a row without comparing it with the
// vector's size.
double Element(const TVecteur& v, int i)
{
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)]
                                                    : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

void TFgrapheVariab::LecturesSouris(QWidget* Sender, TgrapheTav& G, int X, int Y)
{
    // Cleared at each move; LectureEcarts sets it again only when it gets to its end.
    mesureDelta = false;
    const Tcurseur outil = Curseur;
    if (outil != curSelect && outil != curBornes && outil != curReticuleData && outil != curEquivalence)
        LectureValeurs(Sender, G, X, Y);
    // Comes after LectureValeurs, because the gap labels are placed from the position and width of
    // the coordinate labels. Gaps need two crosshairs; with fewer, those of an earlier reading are
    // wiped.
    if (outil == curReticule) {
        if (G.cCourant < 2)
            CacheEcarts();
        else
            LectureEcarts(Sender, G);
    }
    // With the curModeleGr tool the coordinates have just been written in the header: the residual
    // then replaces the abscissa in panel 1, and the coordinates stay when LectureResidu finds no
    // row.
    if ((outil == curSelect || outil == curModeleGr) && indexGrCourant == 1 && PanelModeleOuvert() &&
        indexCourbeModele >= 0)
        LectureResidu(G, X, Y);
    if (outil == curSelect && indexGrCourant == 3)
        LectureGrapheResidus(G, X, Y);
}

void TFgrapheVariab::LectureValeurs(QWidget* Sender, TgrapheTav& G, int X, int Y)
{
    if (!G.monde[mondeX].defini || G.courbes.Count() == 0)
        return;
    // The nearest curve decides which ordinate world the pointer is read in; with none near, the
    // first curve does, which exists since the count was tested above.
    const int proche = G.CourbeProche(X, Y);
    const TCourbe& c = *G.courbes[proche >= 0 ? proche : 0];
    const TindiceMonde m = c.iMondeC;
    double x = 0;
    double y = 0;
    int px = X;
    int py = Y;
    // This tool reads crosshair 4 rather than the pointer, both for the values and for the pixel
    // the labels follow.
    if (Curseur == curReticuleDataNew) {
        const TcurseurOsc& r = G.CurseurOsc[4];
        x = r.x;
        y = r.y;
        px = r.xi;
        py = r.yi;
    } else {
        G.MondeRT(X, Y, m, x, y);
    }
    G.valeurCurseur[coX] = x;
    G.valeurCurseur[coY] = y;
    varYPos = c.varY;
    varXPos = c.varX;
    // A curve without a quantity of its own is named after the axis of its world; varXPos and
    // varYPos keep the curve's own pointers, null included.
    Tgrandeur* qY = c.varY != nullptr ? c.varY : G.monde[static_cast<std::size_t>(m)].Axe;
    Tgrandeur* qX = c.varX != nullptr ? c.varX : G.monde[mondeX].Axe;
    const QString nomY = Nom(qY);
    const QString nomX = Nom(qX);
    QString texteY;
    if (G.monde[static_cast<std::size_t>(m)].Graduation == gdB) {
        // The ordinate is a plain value and only its display is in decibels: 10 is shown as 20 dB.
        texteY = Trois(20 * std::log10(y)) + QStringLiteral(" dB");
        if (Curseur == curReticule && c.varY != nullptr) {
            G.CurseurOsc[1].grandeur = c.varY;
            G.CurseurOsc[1].monde = m;
        }
    } else {
        texteY = ValeurEtUnite(qY, y);
    }
    const QString texteX = ValeurEtUnite(qX, x);

    if (Curseur == curReticule || Curseur == curReticuleDataNew) {
        QLabel* labelX = ui->LabelX;
        QLabel* labelY = ui->LabelY;
        EcritLabel(labelX, nomX, texteX);
        EcritLabel(labelY, nomY, texteY);
        if (G.OptionGraphe.contient(OgPolaire)) {
            int x0 = 0;
            int y0 = 0;
            // The origin of the world gives the pixel of the pole, from which both polar labels
            // are placed.
            G.WindowRT(0, 0, m, x0, y0);
            // The angle label sits on the bisector of the angle, 60 pixels from the pole. At 60
            // degrees the half angle is 30: 52 pixels to the right and 30 up, the sine being
            // subtracted because pixel rows grow downwards.
            const double demiAngle = EnRadians(x) / 2;
            PlaceLabel(labelX, Sender, x0 + Arrondi(60 * std::cos(demiAngle)),
                       y0 - Arrondi(60 * std::sin(demiAngle)));
            // The radius label goes halfway along the radius: with the pole at (200,200) and the
            // point at (300,120), at (250,160).
            PlaceLabel(labelY, Sender, (px + x0) / 2, (py + y0) / 2);
        } else {
            // The abscissa label follows the point along the top edge, one character height lower
            // than the row LectureEcarts uses for the abscissa gap; the ordinate label follows it
            // along the left edge.
            PlaceLabel(labelX, Sender, px - labelX->width() / 2, Haut(G.LimiteFenetre) + G.HautCarac + 5);
            PlaceLabel(labelY, Sender, Gauche(G.LimiteFenetre) + 5, py - 8);
        }
        labelX->show();
        labelY->show();
    } else {
        EffaceStatut();
        AffichePanneau(ui->HeaderXY, 1, nomX + u'=' + texteX);
        AffichePanneau(ui->HeaderXY, 2, nomY + u'=' + texteY);
    }

    auto* grille = findChild<QTableWidget*>(QStringLiteral("CurseurGrid"));
    if (grille != nullptr && grille->isVisible()) {
        // Rows 0 and 1 hold the coordinates, rows 2 and 3 the gaps written by LectureEcarts.
        grille->setRowCount(4);
        grille->setColumnCount(2);
        const auto cellule = [grille](int colonne, int ligne, const QString& texte) {
            // The lambda takes the column first, setItem the row first. The table owns the new
            // item and deletes the one it replaces.
            grille->setItem(ligne, colonne, new QTableWidgetItem(texte));
        };
        cellule(0, 0, nomX);
        cellule(0, 1, nomY);
        cellule(1, 0, texteX);
        cellule(1, 1, texteY);
        grille->resize(grille->width(), 4 * grille->verticalHeader()->defaultSectionSize() + 4);
    }
}

// Gaps go from crosshair 1 to crosshair 2, on the scales of the first one's world: a ratio on a
// log axis, decibels on a dB axis, a difference otherwise. They are stored in valeurCurseur, then
// shown in the floating labels and the cursor table.
void TFgrapheVariab::LectureEcarts(QWidget* Sender, TgrapheTav& G)
{
    const TcurseurOsc& c1 = G.CurseurOsc[1];
    const TcurseurOsc& c2 = G.CurseurOsc[2];
    // The range of the world is tested before it is used as an index. Leaving here keeps
    // mesureDelta false.
    if (!G.monde[mondeX].defini || c1.monde < mondeY || c1.monde > maxMonde ||
        !G.monde[static_cast<std::size_t>(c1.monde)].defini)
        return;
    const Tmonde& my = G.monde[static_cast<std::size_t>(c1.monde)];
    const Tmonde& mx = G.monde[mondeX];
    QString nomY;
    QString valeurY;
    double ecartY = 0;
    switch (my.Graduation) {
    case gLog:
        // From 2 to 20 the reading is a ratio of 10; it has no unit, so it is not formatted with
        // the axis quantity.
        ecartY = c2.y / c1.y;
        nomY = QStringLiteral("÷") + Nom(my.Axe);
        valeurY = Trois(ecartY);
        break;
    case gdB:
        // The decibel gap is the logarithm of the ratio, equal to the difference of the two
        // levels: from 1 to 10 it is 20 dB.
        ecartY = 20 * std::log10(c2.y / c1.y);
        nomY = QStringLiteral("Δ") + Nom(my.Axe);
        valeurY = Trois(ecartY) + QStringLiteral(" dB");
        break;
    default:
        ecartY = c2.y - c1.y;
        nomY = QStringLiteral("Δ") + Nom(my.Axe);
        valeurY = ValeurEtUnite(my.Axe, ecartY);
        break;
    }
    G.valeurCurseur[coDeltaY] = ecartY;
    QString nomX;
    QString valeurX;
    double ecartX = 0;
    if (mx.Graduation == gLog) {
        ecartX = c2.x / c1.x;
        nomX = QStringLiteral("÷") + Nom(mx.Axe);
        valeurX = Trois(ecartX);
    } else {
        ecartX = c2.x - c1.x;
        nomX = QStringLiteral("Δ") + Nom(mx.Axe);
        valeurX = ValeurEtUnite(mx.Axe, ecartX);
    }
    G.valeurCurseur[coDeltaX] = ecartX;

    if (Curseur == curReticule) {
        QLabel* deltaX = ui->LabelDeltaX;
        QLabel* deltaY = ui->LabelDeltaY;
        EcritLabel(deltaX, nomX, valeurX);
        EcritLabel(deltaY, nomY, valeurY);
        deltaX->show();
        deltaY->show();
        const int hautDeltaX = Haut(G.LimiteFenetre) + 5;
        if (G.OptionGraphe.contient(OgPolaire)) {
            const TcurseurOsc& c4 = G.CurseurOsc[4];
            // The distance takes its unit from the ordinate axis of crosshair 4's world; when that
            // world is out of range the bare number is shown.
            Tgrandeur* axeDistance = c4.monde >= mondeY && c4.monde <= maxMonde
                                         ? G.monde[static_cast<std::size_t>(c4.monde)].Axe
                                         : nullptr;
            // Law of cosines, with ordinates as radii and abscissas as angles: radii 3 and 4 at 0
            // and 90 degrees are 5 apart.
            const double distance =
                std::sqrt(c1.y * c1.y + c2.y * c2.y - 2 * c1.y * c2.y * std::cos(EnRadians(c1.x - c2.x)));
            QLabel* labelDistance = ui->LabelDistance;
            labelDistance->setText(ValeurEtUnite(axeDistance, distance));
            labelDistance->show();
            PlaceLabel(labelDistance, Sender, (c1.xi + c2.xi) / 2, (c1.yi + c2.yi) / 2);
            // The left edge is estimated from the number of characters plus two: 10 characters of
            // 8 pixels start 96 pixels from the right edge. Both gap labels use it, one 20 pixels
            // under the other.
            const int gauche =
                Droite(G.LimiteFenetre) - G.LargCarac * (static_cast<int>(deltaX->text().size()) + 2);
            PlaceLabel(deltaX, Sender, gauche, hautDeltaX);
            PlaceLabel(deltaY, Sender, gauche, Haut(G.LimiteFenetre) + 25);
        } else {
            ui->LabelDistance->hide();
            int hautDeltaY = (c1.yi + c2.yi) / 2;
            // The ordinate label was placed by LectureValeurs during the same move. With a
            // character height of 16 and the gap due at 100, a read-out at 95 pushes the gap down
            // to 111 and one at 104 pushes it up to 88.
            const int hautY = HautLabel(ui->LabelY, Sender);
            // The gap keeps clear of the ordinate read-out.
            if (std::abs(hautDeltaY - hautY) < G.HautCarac)
                hautDeltaY = hautY < hautDeltaY ? hautY + G.HautCarac : hautY - G.HautCarac;
            PlaceLabel(deltaY, Sender, Gauche(G.LimiteFenetre) + 4, hautDeltaY);
            PlaceLabel(deltaX, Sender, (c1.xi + c2.xi - ui->LabelX->width()) / 2, hautDeltaX);
        }
    }

    auto* grille = findChild<QTableWidget*>(QStringLiteral("CurseurGrid"));
    if (grille != nullptr && grille->isVisible()) {
        // Rows are only added, so that a longer table is not cut.
        grille->setRowCount(std::max(grille->rowCount(), 4));
        grille->setItem(2, 0, new QTableWidgetItem(nomX));
        grille->setItem(3, 0, new QTableWidgetItem(nomY));
        grille->setItem(2, 1, new QTableWidgetItem(valeurX));
        grille->setItem(3, 1, new QTableWidgetItem(valeurY));
    }
    mesureDelta = true;
}

// The gap cells are emptied, not removed: the table keeps its four rows, and cells that were never
// filled are skipped.
void TFgrapheVariab::CacheEcarts()
{
    auto* grille = findChild<QTableWidget*>(QStringLiteral("CurseurGrid"));
    if (grille != nullptr && grille->isVisible())
        for (int ligne : {2, 3})
            for (int colonne : {0, 1})
                if (QTableWidgetItem* cellule = grille->item(ligne, colonne))
                    cellule->setText(QString());
    for (QLabel* label : {ui->LabelDeltaX, ui->LabelDeltaY, ui->LabelDistance})
        label->hide();
}

void TFgrapheVariab::LectureResidu(TgrapheTav& G, int X, int Y)
{
    // The index may date from an earlier set of curves, so it is checked against the present count
    // before it is used.
    if (indexCourbeModele >= G.courbes.Count())
        return;
    const Tpage* page =
        pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
    if (page == nullptr)
        return;
    // The row is that of the data point under the pointer: the model curve, sampled over the
    // visible range when it is extrapolated, has no rows.
    int courbe = indexCourbeModele;
    // The search is limited when it falls back on the model curve and unlimited when a data curve
    // of model 1 is found on the current page.
    bool limite = true;
    for (int k = 0; k < G.courbes.Count(); ++k) {
        const TCourbe& c = *G.courbes[k];
        if (c.CourbeExp && c.IndexModele == 1 && c.Page == pageCourante) {
            courbe = k;
            limite = false;
            break;
        }
    }
    int px = X;
    int py = Y;
    const int r = G.PointProche(px, py, courbe, limite, false);
    // Only the rows model 1 was fitted on have a residual; elsewhere the header is left as it was.
    if (r < 0 || r < page->Debut[1] || r > page->Fin[1])
        return;
    QString t1;
    QString t2;
    const TcalculStatistiqueResidu* stat = nullptr;
    // When the model has no valid statistics both texts stay empty, and writing them below clears
    // the two panels.
    if (ModeleLuDansPage(page, stat)) {
        // The residual vectors start at the first fitted row: with Debut[1] at 5, row 8 is element
        // 3.
        const int i = r - page->Debut[1];
        if (ui->ResidusNormalisesCB->isChecked()) {
            t1 = NomResidus(*stat) + QStringLiteral(" = ") + Trois(Element(stat->ResidusNS, i));
            // Student's limit is given only when the ordinate has no uncertainties, that is for
            // standardized residuals.
            if (!stat->avecIncertY)
                t2 = QStringLiteral(" (Student's limit at 95%: ") + Trois(stat->t95) + u')';
        } else {
            Tgrandeur* y =
                tabModeles[1]->indexY < NbreGrandeurs ? tabGrandeurs[tabModeles[1]->indexY] : nullptr;
            t1 = QStringLiteral("Residual ") + QStringLiteral("= ") +
                 ValeurEtUnite(y, Element(stat->Residus, i));
            // The uncertainty of the same row is added so that the plain residual can be compared
            // with it, in the same unit.
            if (stat->avecIncertY)
                t2 = QStringLiteral("Uncertainty") + QStringLiteral(" = ") +
                     ValeurEtUnite(y, Element(stat->incertitudesY, i));
        }
    }
    AffichePanneau(ui->HeaderXY, 1, t1);
    AffichePanneau(ui->HeaderXY, 0, t2);
}

void TFgrapheVariab::LectureGrapheResidus(TgrapheTav& R, int X, int Y)
{
    const Tpage* page = nullptr;
    const TcalculStatistiqueResidu* stat = nullptr;
    int px = X;
    int py = Y;
    // The points of curve 0 are taken as the residuals themselves: r indexes the vectors directly,
    // without the shift by Debut[1] that LectureResidu needs.
    const int r = R.courbes.Count() > 0 ? R.PointProche(px, py, 0, true, false) : -1;
    if (r < 0 || !ModeleLuDansPage(page, stat)) {
        // Away from a point, or without valid statistics, the panels are cleared so that an old
        // residual does not stay on view.
        EffacePanneau(ui->HeaderXY, 0);
        EffacePanneau(ui->HeaderXY, 1);
        return;
    }
    if (ui->ResidusNormalisesCB->isChecked()) {
        const double v = Element(stat->ResidusNS, r);
        const double L = stat->t95;
        // The sign compares the size of the residual with the limit: -2.5 against 2.1 gives ">",
        // and equality counts as within.
        const QString signe = std::abs(v) <= L ? QStringLiteral("<") : QStringLiteral(">");
        AffichePanneau(ui->HeaderXY, 1,
                       NomResidus(*stat) + QStringLiteral(" = ") + Trois(v) + u' ' + signe +
                           QStringLiteral(" (Student's limit at 95%: ") + Trois(L) + u')');
    } else {
        // A plain residual is in the unit of the modelled quantity: the Student limit, a bare
        // factor, bounds only the standardized ones, as the lines of the residual graph show.
        const Tmodele& M1 = *tabModeles[1];
        Tgrandeur* y = M1.indexY < NbreGrandeurs ? tabGrandeurs[M1.indexY] : nullptr;
        AffichePanneau(ui->HeaderXY, 1,
                       QStringLiteral("Residual = ") + ValeurEtUnite(y, Element(stat->Residus, r)));
    }
    // The gap is the plain residual in both display modes, as a bare number.
    AffichePanneau(ui->HeaderXY, 0, QStringLiteral("gap = ") + Trois(Element(stat->Residus, r)));
}

void TFgrapheVariab::LabelYMouseMove(QWidget* Sender, Qt::MouseButtons Boutons, Qt::KeyboardModifiers Shift,
                                     int X, int Y)
{
    // The ordinate label lies over paint box 1 and would hide moves from it: they are passed on
    // through screen coordinates, in the box's own frame, so that the crosshair keeps following
    // the pointer.
    QWidget* boite = PaintBox(1);
    const QPoint p = boite->mapFromGlobal(Sender->mapToGlobal(QPoint(X, Y)));
    PaintBoxMouseMove(boite, Boutons, Shift, p.x(), p.y());
}
