/*
 * Converts points placed on a picture into axis values, using three handles and the values they
 * stand for. The handle functions place and move the axes, and CalculEchelle condenses handles and
 * bounds into slopes, zeros and rounding steps. ValeurX and ValeurY read that stored state, so
 * CalculEchelle has to run again after a handle or a bound changes, or points are read on the old
 * scale. The text table and the Python script are both built from the rounded values.
 */
#include "acquisition/CourbesU_mesure.h"

#include "util/tavutil_fichier.h"
#include "util/tavutil_nombres.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double degresParRadian = 57.29577951308232;

// The power of ten held as a double: 10^-3 is the double nearest 0.001, not a product of tenths.
double PuissanceDix(double exposant)
{
    // A slope of 0 has a logarithm of minus infinity, an infinite slope one of plus infinity. NaN
    // replaces the step of 0 or infinity they would give, and carries through ArrondiTexte into
    // the written value.
    if (!std::isfinite(exposant))
        return std::numeric_limits<double>::quiet_NaN();
    return std::pow(10.0, exposant);
}

QString ArrondiTexte(double v, double pas)
{
    return ReelVersTextePoint(pas * std::nearbyint(v / pas));
}

// On a logarithmic axis the step fits the smaller bound; a value below it (a point beyond the
// origin's decade) keeps two significant digits instead of rounding to that step, which would
// turn 0.0316 into 0.03 on an axis starting at 0.1.
double PasLogarithmique(double v, double pas)
{
    if (!(v > 0) || !std::isfinite(v))
        return pas;
    // For 0.0316 the logarithm is about -1.5, its floor -2 and the step 10^-3, which gives 0.032.
    // A NaN axis step makes the comparison below false and is returned as it is.
    const double pasValeur = PuissanceDix(std::floor(std::log10(v)) - 1);
    return pasValeur < pas ? pasValeur : pas;
}

} // namespace

// The substitutions depend on their order: not-a-number, then the logarithmic limits, then
// equality. On a logarithmic axis an origin that is not a number becomes 0, then 2; with an end of
// 2 the result is 2 and 3.
TbornesAxe LitBornesAxe(const QString& origine, const QString& fin, bool logarithmique)
{
    double maxi = TexteVersReel(fin);
    if (std::isnan(maxi))
        maxi = 1;
    if (logarithmique && maxi <= 0)
        maxi = 1;
    double mini = TexteVersReel(origine);
    if (std::isnan(mini))
        mini = 0;
    if (logarithmique && mini <= 0)
        mini = 2;
    if (maxi == mini)
        maxi = mini + 1;
    return {mini, maxi};
}

void TmesureCourbes::NouvelleImage(int largeur, int hauteur)
{
    NouvelleTaille(largeur, hauteur);
    FixeRepere(TrepereCourbe::origine, QPointF(largeur / 5, 4 * hauteur / 5));
    FixeRepere(TrepereCourbe::echelleY, QPointF(largeur / 5, hauteur / 5));
    FixeRepere(TrepereCourbe::echelleX, QPointF(4 * largeur / 5, 4 * hauteur / 5));
}

// The upper limit is applied last, so it wins when the picture is narrower than two margins: at a
// width of 8, x ends at 3.
void TmesureCourbes::BorneReperes()
{
    const double maxX = Largeur - margeRepere;
    const double maxY = Hauteur - margeRepere;
    for (int i = 0; i < 3; ++i) {
        const auto r = static_cast<TrepereCourbe>(i);
        const bool xLibre = echelle.orthonorme && r == TrepereCourbe::echelleX;
        const bool yLibre = echelle.orthonorme && r == TrepereCourbe::echelleY;
        QPointF& p = reperes[i];
        if (!xLibre)
            p.setX(std::min(std::max(p.x(), double(margeRepere)), maxX));
        if (!yLibre)
            p.setY(std::min(std::max(p.y(), double(margeRepere)), maxY));
    }
}

// Returns the first handle within the limit, not the closest. Handles are scaled by the zoom
// first, so limite is a distance on screen; r is untouched when the result is false.
bool TmesureCourbes::RepereProche(double x, double y, double pasZoom, double limite, TrepereCourbe& r) const
{
    for (const auto essai : {TrepereCourbe::origine, TrepereCourbe::echelleX, TrepereCourbe::echelleY}) {
        const QPointF e = repere(essai) * pasZoom;
        if (std::hypot(e.x() - x, e.y() - y) < limite) {
            r = essai;
            return true;
        }
    }
    return false;
}

// Works in paint-box coordinates, then converts all three handles back to whole image pixels. The
// dragged handle takes the mouse position and the others follow it.
void TmesureCourbes::DeplaceRepere(TrepereCourbe r, double x, double y, double pasZoom)
{
    if (!AvecImage() || !(pasZoom > 0))
        return;
    const double largeurAff = ArrondiEntier(Largeur * pasZoom);
    const double hauteurAff = ArrondiEntier(Hauteur * pasZoom);
    x = std::min(std::max(x, 0.0), largeurAff - margeRepere);
    y = std::min(std::max(y, 0.0), hauteurAff - margeRepere);
    QPointF o = repere(TrepereCourbe::origine) * pasZoom;
    QPointF ex = repere(TrepereCourbe::echelleX) * pasZoom;
    QPointF ey = repere(TrepereCourbe::echelleY) * pasZoom;
    const bool egales = echelle.orthonorme || echelle.polaire;
    switch (r) {
    case TrepereCourbe::origine:
        o = QPointF(x, y);
        ex.setY(o.y());
        ey.setX(o.x());
        // Rows grow downwards, so the y end lies at minus the length: with the origin at (100,
        // 300) and the x end at 400, it goes to (100, 0).
        if (egales) {
            const double d = ex.x() - o.x();
            ex = o + QPointF(d, 0);
            ey = o + QPointF(0, -d);
        }
        break;
    case TrepereCourbe::echelleX:
        ex = QPointF(x, y);
        o.setY(ex.y());
        if (egales)
            ey = o + QPointF(0, -(ex.x() - o.x()));
        break;
    case TrepereCourbe::echelleY:
        ey = QPointF(x, y);
        o.setX(ey.x());
        if (egales)
            ex = o + QPointF(-(ey.y() - o.y()), 0);
        break;
    }
    const auto versImage = [pasZoom](QPointF p) {
        return QPointF(ArrondiEntier(p.x() / pasZoom), ArrondiEntier(p.y() / pasZoom));
    };
    FixeRepere(TrepereCourbe::origine, versImage(o));
    FixeRepere(TrepereCourbe::echelleX, versImage(ex));
    FixeRepere(TrepereCourbe::echelleY, versImage(ey));
}

// Slopes are values per image pixel, or decades per pixel on a logarithmic axis: 1 to 1000 over
// 300 pixels is 0.01. With the y end above the origin dY is negative, so rising values give a
// negative penteY and higher points read larger.
void TmesureCourbes::CalculEchelle()
{
    QPointF& o = reperes[static_cast<int>(TrepereCourbe::origine)];
    QPointF& ex = reperes[static_cast<int>(TrepereCourbe::echelleX)];
    QPointF& ey = reperes[static_cast<int>(TrepereCourbe::echelleY)];
    // The clamp writes into the stored handles and must come before dX and dY are taken.
    // Orthonormal ends are exempt, since cutting one would make the axis lengths unequal.
    if (!echelle.orthonorme) {
        ey.setY(std::min(std::max(ey.y(), 0.0), double(Hauteur)));
        ex.setX(std::min(std::max(ex.x(), 0.0), double(Largeur)));
    }
    const double dX = ex.x() - o.x();
    const double dY = ey.y() - o.y();
    ZeroX = o.x();
    zeroY = o.y();
    const TechelleCourbe& e = echelle;
    const auto pasLog = [](double mini, double maxi) {
        const double m = maxi > mini ? mini : maxi;
        return PuissanceDix(std::floor(std::log10(m)) - 1);
    };
    if (e.echelleLogX) {
        PenteX = std::log10(e.MaxiX / e.MiniX) / dX;
        arrondiX = pasLog(e.MiniX, e.MaxiX);
    } else {
        PenteX = (e.MaxiX - e.MiniX) / dX;
        // The step is the power of ten at or just below what one pixel covers: 5 units over 400
        // pixels are 0.0125 each, so values round to 0.01.
        arrondiX = PuissanceDix(std::floor(std::log10(std::fabs(PenteX))));
    }
    if (e.echelleLogY) {
        penteY = std::log10(e.maxiY / e.miniY) / dY;
        arrondiY = pasLog(e.miniY, e.maxiY);
    } else {
        // Has to follow the x block: polar mode overwrites its slope and step, and orthonormal
        // mode borrows its slope. With a radius of 5 over 250 pixels the polar slope is 0.02, and
        // the angle step is 57.3 / 250 = 0.229, lowered to 0.1 degree.
        if (e.polaire) {
            PenteX = e.maxiY / dX;
            penteY = e.maxiY / dY;
            // The angle is rounded to what one pixel subtends at the end handles, not to a step
            // of the x values, which the polar reading hides and does not use.
            arrondiX = PuissanceDix(std::floor(std::log10(degresParRadian / std::fabs(dX))));
        } else if (e.orthonorme)
            // The same length per pixel on both axes; the y values grow towards the y-axis end
            // when its value exceeds the origin's, as on any other axis (the picture's rows grow
            // downwards, so the bare x slope would turn the y axis upside down).
            penteY = std::copysign(std::fabs(PenteX), (e.maxiY - e.miniY) / dY);
        else
            penteY = (e.maxiY - e.miniY) / dY;
        arrondiY = PuissanceDix(std::floor(std::log10(std::fabs(penteY))));
    }
    CalculEtendue();
}

// In polar mode the extent is mirrored about the origin: an origin at 300 and an end at 500 give
// 600 - 500 = 100, hence 100 to 500. TraceCartesien starts its search midway between Ymin and
// Ymax.
void TmesureCourbes::CalculEtendue()
{
    const QPointF o = repere(TrepereCourbe::origine);
    Ymax = ArrondiEntier(repere(TrepereCourbe::echelleY).y());
    Xmax = ArrondiEntier(repere(TrepereCourbe::echelleX).x());
    if (echelle.polaire) {
        Ymin = ArrondiEntier(2 * o.y()) - Ymax;
        Xmin = ArrondiEntier(2 * o.x()) - Xmax;
    } else {
        Ymin = ArrondiEntier(o.y());
        Xmin = ArrondiEntier(o.x());
    }
    if (Ymin > Ymax)
        std::swap(Ymin, Ymax);
    if (Xmin > Xmax)
        std::swap(Xmin, Xmax);
}

double TmesureCourbes::ValeurBruteX(int i) const
{
    const double u = PenteX * (Points[i].x - ZeroX);
    if (echelle.echelleLogX)
        return echelle.MiniX * std::pow(10.0, u);
    if (echelle.polaire) {
        // + 0.0 turns a negative zero into zero: straight left of the origin reads 180, not -180.
        const double w = penteY * (Points[i].y - zeroY) + 0.0;
        // Both components are already in value units, so axes of unequal pixel length do not skew
        // the angle.
        return std::atan2(w, u) * degresParRadian;
    }
    return echelle.MiniX + u;
}

// The polar radius ignores miniY and is 0 at the origin: components of 3 and 4 read 5.
double TmesureCourbes::ValeurBruteY(int i) const
{
    const double w = penteY * (Points[i].y - zeroY);
    if (echelle.echelleLogY)
        return echelle.miniY * std::pow(10.0, w);
    if (echelle.polaire) {
        const double u = PenteX * (Points[i].x - ZeroX);
        return std::sqrt(u * u + w * w);
    }
    return echelle.miniY + w;
}

QString TmesureCourbes::ValeurX(int i) const
{
    if (i < 0 || i >= NbrePoints())
        return {};
    const double v = ValeurBruteX(i);
    return ArrondiTexte(v, echelle.echelleLogX ? PasLogarithmique(v, arrondiX) : arrondiX);
}

QString TmesureCourbes::ValeurY(int i) const
{
    if (i < 0 || i >= NbrePoints())
        return {};
    const double v = ValeurBruteY(i);
    return ArrondiTexte(v, echelle.echelleLogY ? PasLogarithmique(v, arrondiY) : arrondiY);
}

// Rows are numbered from 1 while ValeurX and ValeurY count from 0. A page ends after the points; a
// new document adds sections, each a header line followed by its content.
QStringList TexteCourbes(const TmesureCourbes& m, const QString& cheminProgramme, bool avecPage,
                         const QString& NomX, const QString& NomY, const QString& UniteX,
                         const QString& UniteY, const QString& signifX, const QString& signifY,
                         const QString& NomFichier)
{
    const QString titre = QStringLiteral("Curves from an image");
    const QChar tab = u'\t';
    QStringList t;
    // One title line: each comment line of the text becomes a line of the expressions memo.
    t << cheminProgramme << QString() << titre;
    t << QStringLiteral("index") + tab + NomX + tab + NomY;
    t << tab + UniteX + tab + UniteY;
    t << QStringLiteral("index") + tab + signifX + tab + signifY;
    for (int i = 0; i < m.NbrePoints(); ++i)
        t << QString::number(i + 1) + tab + m.ValeurX(i) + tab + m.ValeurY(i);
    if (avecPage)
        return t;
    t << QStringLiteral("&1 NOMX") << NomX;
    if (m.echelle.echelleLogX)
        t << MarqueurSection + QStringLiteral("1 LOGX") << QStringLiteral("1");
    if (m.echelle.polaire)
        t << MarqueurSection + QStringLiteral("1 POLAIRE") << QStringLiteral("1");
    t << QStringLiteral("&1 NOMY") << NomY;
    if (m.echelle.echelleLogY)
        t << MarqueurSection + QStringLiteral("1 LOGY") << QStringLiteral("1");
    t << QStringLiteral("&1 FICHIER") << NomFichier;
    return t;
}

namespace {

// The number writer's NAN and INF are no Python names: the script would stop at its first list.
QString NombreTextePython(const QString& valeur)
{
    // The comparison is exact and case-sensitive; a text spelled otherwise goes into the script
    // unchanged.
    if (valeur == QLatin1String("NAN"))
        return QStringLiteral("np.nan");
    if (valeur == QLatin1String("INF"))
        return QStringLiteral("np.inf");
    if (valeur == QLatin1String("-INF"))
        return QStringLiteral("-np.inf");
    return valeur;
}

} // namespace

// The last value is added outside the loop so that no comma follows it. Twelve values give eleven
// on the first line and the twelfth with the bracket on the second. nom is written as it stands,
// as a Python variable name.
QStringList ListePython(const QString& nom, const QStringList& valeurs)
{
    QStringList lignes;
    QString ligne = nom + QStringLiteral("List=[");
    for (qsizetype i = 0; i + 1 < valeurs.size(); ++i) {
        ligne += NombreTextePython(valeurs[i]) + u',';
        if (i % 11 == 10) {
            lignes << ligne;
            ligne.clear();
        }
    }
    if (!valeurs.isEmpty())
        ligne += NombreTextePython(valeurs.last());
    lignes << ligne + u']';
    lignes << nom + QStringLiteral("=np.array(") + nom + QStringLiteral("List)");
    return lignes;
}

QStringList ScriptPythonCourbes(const TmesureCourbes& m, const QString& NomX, const QString& NomY,
                                const QString& UniteX, const QString& UniteY)
{
    QStringList x, y;
    for (int i = 0; i < m.NbrePoints(); ++i) {
        x << m.ValeurX(i);
        y << m.ValeurY(i);
    }
    QStringList s{QStringLiteral("#!/usr/bin/env python3"), QStringLiteral("# -*- coding: utf-8 -*-"),
                  QStringLiteral("import numpy as np"), QString()};
    s << QStringLiteral("# Unit of ") + NomX + u'=' + UniteX;
    s << QStringLiteral("# Unit of ") + NomY + u'=' + UniteY;
    s << QString();
    s << ListePython(NomX, x) << QString() << ListePython(NomY, y);
    return s;
}
