/*
 * Turns the pixel positions of a chronophotograph into scaled, rounded values and lays them out as
 * hand-over text or a Python script. CalculEchelle derives the scale, the rounding step and the
 * origin from the reference points and stores them. The values are computed from those stored
 * results, so it has to run again after a reference point or the known length changes. Text and
 * script both take their numbers from ValeurX and ValeurY and therefore agree.
 */
#include "acquisition/ChronoBitmap_mesure.h"

#include "acquisition/CourbesU_mesure.h" // ListePython
#include "util/tavutil_nombres.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdlib>

double LitNombreOuUn(const QString& texte)
{
    const double x = TexteVersReel(texte);
    // Only NaN is replaced: a typed zero or negative number goes through as it is.
    return std::isnan(x) ? 1 : x;
}

void TmesureChrono::NouvelleImage(int largeur, int hauteur)
{
    NouvelleTaille(largeur, hauteur);
    // Integer divisions keep the marks on whole pixels: a 640 × 480 picture gets its origin at
    // (128, 384) and a vector from (213, 120) to (213, 360). The scale is not recomputed here.
    FixeRepere(TrepereChrono::origine, QPointF(largeur / 5, 4 * hauteur / 5));
    FixeRepere(TrepereChrono::echelle1, QPointF(largeur / 3, hauteur / 4));
    FixeRepere(TrepereChrono::echelle2, QPointF(largeur / 3, 3 * hauteur / 4));
}

bool TmesureChrono::CalculEchelle()
{
    const QPointF v = repere(TrepereChrono::echelle2) - repere(TrepereChrono::echelle1);
    const double longueurImage = std::hypot(v.x(), v.y());
    // Written as a negation so that NaN is refused too. Nothing has been changed at this point.
    if (!(longueurImage > 0))
        return false;
    Echelle = Longueur / longueurImage;
    // The step is the power of ten at or below the size of one pixel: a length of 1 over 240
    // pixels gives 0.00417, hence 0.001. A length of 0 gives an infinite logarithm, and the step
    // falls back to 1 because the values are divided by it.
    const double n = std::floor(std::log10(std::fabs(Echelle)));
    arrondiXY = std::isfinite(n) ? std::pow(10.0, n) : 1;
    OrigineX = ArrondiEntier(repere(TrepereChrono::origine).x());
    OrigineY = ArrondiEntier(repere(TrepereChrono::origine).y());
    return true;
}

double TmesureChrono::ValeurBruteX(int i) const
{
    return Echelle * (Points[i].x - OrigineX);
}

double TmesureChrono::ValeurBruteY(int i) const
{
    // Image rows grow downwards, so with signeY at -1 a point 100 pixels above the origin comes
    // out positive.
    return signeY * Echelle * (Points[i].y - OrigineY);
}

QString TmesureChrono::ValeurX(int i) const
{
    // A bad index gives an empty text here, whereas the ValeurBrute methods do not check theirs.
    if (i < 0 || i >= NbrePoints())
        return {};
    // With a scale of 1/240 and a step of 0.001, 100 pixels give 0.41667, written as 0.417.
    return ReelVersTextePoint(arrondiXY * std::nearbyint(ValeurBruteX(i) / arrondiXY));
}

QString TmesureChrono::ValeurY(int i) const
{
    if (i < 0 || i >= NbrePoints())
        return {};
    return ReelVersTextePoint(arrondiXY * std::nearbyint(ValeurBruteY(i) / arrondiXY));
}

QString TempsGrille(int i, double deltaT)
{
    // Two decimals, or as many as the interval has: at 4 ms, rows 0.004 s apart would read
    // 0.00, 0.00, 0.01.
    int decimales = 2;
    const double pas = std::fabs(deltaT);
    // Adds decimals until the interval becomes a whole number: 0.125 gives 12.5 at two and 125 at
    // three. The cap of 9 ends the search for intervals such as 1/3, and a zero or non-finite
    // interval keeps two.
    while (decimales < 9 && std::isfinite(pas) && pas > 0) {
        const double n = pas * std::pow(10.0, decimales);
        if (std::fabs(n - std::nearbyint(n)) <= 1e-9 * n)
            break;
        ++decimales;
    }
    QString t = ReelFixeVersTextePoint(i * deltaT, 15, decimales);
    t.replace(u'.', separateurDecimal());
    return t;
}

TColor CouleurTexteGrille(TColor c)
{
    switch (c) {
    case clMaroon:
    case clRed:
    case clGreen:
    case clOlive:
    case clNavy:
    case clPurple:
    case clTeal:
    case clGray:
    case clBlue:
    case clFuchsia:
        return c;
    case clLime:
    case clMoneyGreen:
        return clGreen;
    case clMedGray:
        return clGray;
    case clSkyBlue:
    case clAqua:
        return clBlue;
    default:
        return clBlack;
    }
}

QStringList TexteChrono(const TmesureChrono& m, bool avecPage, const QString& nomT, const QString& NomX,
                        const QString& NomY, const QString& UniteT, const QString& Unite,
                        const QString& NomFichier)
{
    // The extremes start reversed, so any point replaces them. Without points both spreads are
    // negative and count as too narrow.
    int xMax = 0, yMax = 0, xMin = m.largeur(), yMin = m.hauteur();
    for (const TpointChrono& p : m.points()) {
        xMax = std::max(xMax, p.x);
        xMin = std::min(xMin, p.x);
        yMax = std::max(yMax, p.y);
        yMin = std::min(yMin, p.y);
    }
    const bool etenduX = xMax - xMin > m.largeur() / 32;
    const bool etenduY = yMax - yMin > m.hauteur() / 32;
    // A graph needs two axes out of x, y and time. A spread counts when it exceeds 1/32 of the
    // picture, so at least 21 pixels for a width of 640.
    if (int(etenduX) + int(etenduY) + int(m.AvecT) < 2)
        return {};
    const QChar tab = u'\t';
    // The title is the last line before the names: the reader makes it the page comment.
    QStringList t{QStringLiteral("Chronophotography")};
    const QString debutNoms = m.AvecT ? nomT + tab : QString();
    const QString debutUnites = m.AvecT ? UniteT + tab : QString();
    t << debutNoms + NomX + tab + NomY + tab;
    t << debutUnites + Unite + tab + Unite + tab;
    for (int i = 0; i < m.NbrePoints(); ++i) {
        const QString temps = m.AvecT ? ReelVersTextePoint(i * m.deltaT) + tab : QString();
        t << temps + m.ValeurX(i) + tab + m.ValeurY(i) + tab;
    }
    if (avecPage)
        return t;
    // With both spreads, y is plotted against x. Otherwise the test above guarantees that time is
    // in use, so nomT names a column that was written.
    if (etenduX && etenduY)
        t << QStringLiteral("&1 NOMX") << NomX << QStringLiteral("&1 NOMY") << NomY << QStringLiteral("&1 ORTHO")
          << QStringLiteral("1");
    else
        t << QStringLiteral("&1 NOMX") << nomT << QStringLiteral("&1 NOMY") << (etenduX ? NomX : NomY);
    t << QStringLiteral("&1 FICHIER") << NomFichier;
    return t;
}

QStringList ScriptPythonChrono(const TmesureChrono& m, const QString& NomX, const QString& NomY)
{
    QStringList x, y;
    for (int i = 0; i < m.NbrePoints(); ++i) {
        x << m.ValeurX(i);
        y << m.ValeurY(i);
    }
    QStringList s{QStringLiteral("#!/usr/bin/env python3"), QStringLiteral("# -*- coding: utf-8 -*-"),
                  QStringLiteral("import numpy as np"), QString(), QString()};
    s << ListePython(NomX, x) << QString() << ListePython(NomY, y);
    return s;
}

QString EcritScript(const QString& chemin, const QStringList& lignes)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return f.errorString();
    // The join puts line ends only between lines, hence the one added for the last. The file is
    // not opened in text mode, so CR LF is stored unchanged.
    const QByteArray texte = (lignes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    if (f.write(texte) != texte.size())
        return f.errorString();
    // The write may only have filled a buffer, so a full disk can show up first here. Left to the
    // destructor, that error would be lost.
    if (!f.flush())
        return f.errorString();
    return {};
}
