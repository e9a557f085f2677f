// Writers of numbers: significant digits on screen, the point in files, percentages and the
// labels of angle and time axes.
#include "util/maths_vecteur.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_nombres_interne.h"

#include <algorithm>
#include <cmath>

namespace {

// |x| rounded to `chiffres` significant digits (halves away from zero, as the screen shows
// them): the digits and the power of ten of the first one.
struct DecimalFormat {
    QString chiffres;
    int exposant = 0;
};

DecimalFormat Arrondi(double x, int chiffres)
{
    const QString e = QString::number(std::fabs(x), 'e', chiffres - 1);
    const qsizetype posE = e.indexOf(u'e');
    DecimalFormat d;
    d.chiffres = e.left(posE);
    d.chiffres.remove(u'.');
    d.exposant = e.mid(posE + 1).toInt();
    return d;
}

QString SansZerosFinaux(QString chiffres)
{
    while (chiffres.size() > 1 && chiffres.endsWith(u'0'))
        chiffres.chop(1);
    return chiffres;
}

// Digits placed around the separator for a value d × 10^exposant, with at least `decimales`
// digits after it (padded with zeros) and none when `decimales` is 0 and nothing follows.
QString EcritFixe(const QString& chiffres, int exposant, int decimales, QChar separateur)
{
    QString entier, fraction;
    if (exposant >= 0) {
        entier = chiffres.left(exposant + 1);
        entier = entier.leftJustified(exposant + 1, u'0');
        fraction = chiffres.mid(exposant + 1);
    } else {
        entier = QStringLiteral("0");
        fraction = QString(-exposant - 1, u'0') + chiffres;
    }
    if (fraction.size() < decimales)
        fraction = fraction.leftJustified(decimales, u'0');
    return fraction.isEmpty() ? entier : entier + separateur + fraction;
}

// The exponent of general texts: "E", a minus sign only when negative, at least
// `chiffresExposant` digits.
QString ExposantTexte(int exposant, int chiffresExposant)
{
    QString s = QString::number(std::abs(exposant)).rightJustified(chiffresExposant, u'0');
    return (exposant < 0 ? QStringLiteral("E-") : QStringLiteral("E")) + s;
}

// General format: the shortest of fixed and scientific texts for `precision` significant digits,
// trailing zeros dropped; fixed while the value has at most `precision` digits before the
// separator and is at least 0.00001.
QString FormatGeneral(double x, int precision, int chiffresExposant, QChar separateur)
{
    if (std::isnan(x))
        return QStringLiteral("NAN");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (x == 0)
        return QStringLiteral("0");
    precision = std::clamp(precision, 1, 17);
    const DecimalFormat d = Arrondi(x, precision);
    const QString chiffres = SansZerosFinaux(d.chiffres);
    const QString signe = x < 0 ? QStringLiteral("-") : QString();
    if (d.exposant >= -5 && d.exposant < precision)
        return signe + EcritFixe(chiffres, d.exposant, 0, separateur);
    QString mantisse = chiffres.left(1);
    if (chiffres.size() > 1)
        mantisse += separateur + chiffres.mid(1);
    return signe + mantisse + ExposantTexte(d.exposant, chiffresExposant);
}

// Significant digits written in a mantissa: leading zeros are not counted, a zero alone is one.
int ChiffresSignificatifs(const QString& mantisse)
{
    int compte = 0;
    bool significatif = false;
    for (const QChar c : mantisse) {
        if (c < u'0' || c > u'9')
            continue;
        significatif = significatif || c != u'0';
        if (significatif)
            ++compte;
    }
    return significatif ? compte : 1;
}

} // namespace

QString ReelVersTextePoint(double x)
{
    // Near the top of the range, rounding up to 15 digits would write a number past it.
    if (std::isfinite(x))
        x = std::copysign(std::min(std::fabs(x), plusGrandReelQuinzeChiffres), x);
    return FormatGeneral(x, 15, 0, u'.');
}

QString ReelVersTexteLatex(double x, int chiffres)
{
    if (NombreInvalide(x))
        return QString();
    return FormatGeneral(x, chiffres, 2, u'.');
}

QString NombreAfficheVersPoint(QString affiche)
{
    const QChar separateur = separateurDecimal();
    if (separateur != u'.')
        affiche.replace(separateur, u'.');
    const qsizetype i = affiche.indexOf(QStringLiteral("\u00B710"));
    if (i < 0)
        return affiche;
    QString exposant;
    for (const QChar c : QStringView(affiche).mid(i + 3))
        if (c == QChar(nombres_interne::exposantMoins))
            exposant += u'-';
        else if (c != QChar(nombres_interne::exposantPlus))
            exposant += QChar(u'0' + ValeurChiffre(c));
    return affiche.left(i) + u'E' + (exposant.isEmpty() ? QStringLiteral("0") : exposant);
}

QString FormatReelGeneral(double x, int precision, int chiffresExposant)
{
    return FormatGeneral(x, precision, std::clamp(chiffresExposant, 0, 4), separateurDecimal());
}

QString ReelFixeVersTextePoint(double x, int precision, int decimales)
{
    if (NombreInvalide(x))
        return FormatGeneral(x, 15, 0, u'.');
    precision = std::clamp(precision, 1, 17);
    decimales = std::clamp(decimales, 0, 18);
    if (x == 0)
        return EcritFixe(QStringLiteral("0"), 0, decimales, u'.');
    const DecimalFormat d = Arrondi(x, precision);
    if (d.exposant + 1 > precision) {
        const QString chiffres = SansZerosFinaux(d.chiffres);
        QString mantisse = chiffres.left(1);
        if (chiffres.size() > 1)
            mantisse += u'.' + chiffres.mid(1);
        return (x < 0 ? QStringLiteral("-") : QString()) + mantisse + ExposantTexte(d.exposant, 0);
    }
    // Rounded once: at the last decimal when it comes before the last significant digit.
    if (d.exposant + 1 + decimales < precision) {
        const QString fixe = QString::number(std::fabs(x), 'f', decimales);
        const bool nul =
            std::none_of(fixe.begin(), fixe.end(), [](QChar c) { return c > u'0' && c <= u'9'; });
        return (x < 0 && !nul ? QStringLiteral("-") : QString()) + fixe;
    }
    return (x < 0 ? QStringLiteral("-") : QString()) + EcritFixe(d.chiffres, d.exposant, decimales, u'.');
}

QString FormatReelSignificatif(double x, int chiffres)
{
    if (NombreInvalide(x))
        return QString();
    chiffres = std::clamp(chiffres, 1, 17);
    const QChar separateur = separateurDecimal();
    const QString general = FormatGeneral(x, chiffres, 2, separateur);
    const qsizetype posE = general.indexOf(u'E');
    QString mantisse = posE < 0 ? general : general.left(posE);
    // Trailing zeros are kept: the text shows exactly the digits asked for.
    const int manquants = chiffres - ChiffresSignificatifs(mantisse);
    if (manquants > 0) {
        if (!mantisse.contains(separateur))
            mantisse += separateur;
        mantisse += QString(manquants, u'0');
    }
    if (posE >= 0)
        mantisse += QStringLiteral("\u00B710") + EntierEnExposant(general.mid(posE + 1).toInt());
    return mantisse;
}

QString FormatReelComplete(double x, int chiffres)
{
    QString s = FormatReelSignificatif(x, chiffres);
    if (s.size() <= chiffres && s.contains(separateurDecimal()) && !s.contains(u'E'))
        s = s.leftJustified(chiffres + 1, u'0');
    return s;
}

QString FormatReelPrecision(double x)
{
    return FormatReelComplete(x, precisionGlobale);
}

QString FormatReel3(double x)
{
    return FormatReelComplete(x, 3);
}

QString FormatPourCentage(double x)
{
    if (std::isnan(x) || x >= 1)
        return QStringLiteral(" ???");
    if (x > 0.001) {
        // One significant digit, written without exponent even from 10 % up.
        const DecimalFormat d = Arrondi(x * 100, 1);
        return u' ' + EcritFixe(d.chiffres, d.exposant, 0, separateurDecimal()) + QStringLiteral(" %");
    }
    // The bound in the user's own decimal separator, as the percentages above it.
    return QStringLiteral(" <0") + separateurDecimal() + QStringLiteral("1%");
}

QString FormatAnglePi(double x)
{
    if (!NombreValide(x))
        return QString();
    const QString signe = x < 0 ? QStringLiteral("-") : QString();
    double a = std::fabs(x);
    if (angleEnDegre)
        a *= 0.017453292519943295;
    if (a < 0.2617993877991494)
        return QStringLiteral("0");
    // The angle in twelfths of π, then the fraction reduced.
    a = std::nearbyint(a * 12 / 3.141592653589793);
    double b = 12;
    auto pair = [](double v) { return std::fmod(v, 2) == 0; };
    if (pair(a)) {
        a /= 2;
        b = 6;
        if (pair(a)) {
            a /= 2;
            b = 3;
        }
    }
    if (std::fmod(a, 3) == 0) {
        a /= 3;
        b /= 3;
    }
    auto entier = [](double v) { return QString::number(v, 'f', 0); };
    if (angleEnDegre)
        return signe + entier(a * 180 / b);
    QString texte = signe;
    if (a != 1)
        texte += entier(a);
    texte += QChar(0x03C0);
    if (b != 1)
        texte += u'/' + entier(b);
    return texte;
}

QString FormatDureeAxe(double secondes)
{
    if (NombreInvalide(secondes))
        return QString();
    // The sign stands before the whole duration, as in the cells.
    const double s = std::nearbyint(std::fabs(secondes));
    auto entier = [](double v) { return QString::number(v + 0.0, 'f', 0); };
    const double resteJour = std::fmod(s, 86400);
    const double jours = (s - resteJour) / 86400;
    const double resteHeure = std::fmod(resteJour, 3600);
    const double heures = (resteJour - resteHeure) / 3600;
    QString texte;
    if (jours > 0)
        texte += entier(jours) + u'd';
    if (heures > 0)
        texte += entier(heures) + u'h';
    if (jours == 0)
        texte += entier((resteHeure - std::fmod(resteHeure, 60)) / 60);
    if (secondes < 0 && texte != u"0")
        texte.prepend(u'-');
    return texte;
}
