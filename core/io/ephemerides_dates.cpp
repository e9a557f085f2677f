/*
 * Parses the date and time fields of ephemeris tables into a QDate and a fraction of a day, and
 * formats a date back for display. Integer parsing and range checks sit in EntierEphemeride and
 * FractionJour, which the other parsers go through, so a bad field ends in the same exception.
 * Decimals of seconds are read apart and added afterwards, because the integer parser refuses
 * them.
 */
#include "io/ephemerides_dates.h"

#include "util/erreurs.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"

#include <QLocale>
#include <QStringList>

#include <utility>

void ErreurChampEphemeride(const QString& champ)
{
    throw EConversionError(QStringLiteral("'%1' is not a valid value").arg(champ));
}

int EntierEphemeride(const QString& champ)
{
    bool ok = false;
    const int n = champ.trimmed().toInt(&ok);
    if (!ok)
        ErreurChampEphemeride(champ);
    return n;
}

double FractionJour(const QString& heure)
{
    const QStringList p = heure.split(u':');
    if (p.size() < 2 || p.size() > 3)
        ErreurChampEphemeride(heure);
    const int h = EntierEphemeride(p[0]), m = EntierEphemeride(p[1]);
    const int s = p.size() > 2 ? EntierEphemeride(p[2]) : 0;
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        ErreurChampEphemeride(heure);
    // 12:30:45 is 45045 s, about 0.52135 of a day; the checks above keep the result below 1.
    return (h * 3600.0 + m * 60.0 + s) / 86400.0;
}

QString HeureDepuisGroupes(const QString& champ)
{
    QString s = champ;
    if (const qsizetype point = s.indexOf(u'.'); point >= 0)
        s.truncate(point);
    s = s.trimmed();
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u' ')
            continue;
        s[i] = u':';
        // The second of two blanks pads a one-digit group. Left as a blank it would become another
        // colon, and the empty group between them would not parse.
        if (i + 1 < s.size() && s[i + 1] == u' ')
            s[i + 1] = u'0';
    }
    if (s.count(u':') < 2)
        s.prepend(QStringLiteral("0:"));
    return s;
}

double FractionJourGroupes(const QString& champ)
{
    double decimales = 0;
    if (const qsizetype point = champ.indexOf(u'.'); point >= 0) {
        qsizetype fin = point + 1;
        while (fin < champ.size() && champ[fin].isDigit())
            ++fin;
        // The slice starts at the point itself, so ".25" reads as 0.25; a point without digits
        // after it leaves 0.
        if (fin > point + 1)
            decimales = QStringView(champ).sliced(point, fin - point).toDouble();
    }
    return FractionJour(HeureDepuisGroupes(champ)) + decimales / 86400.0;
}

// A full day is 360 degrees: "2 14 30.5" is 8070.5 s, which gives about 33.6271.
double HeuresEnDegres(const QString& champ)
{
    // The seconds keep their decimals: a tenth of a second of right ascension is 1.5".
    return FractionJourGroupes(champ) * 360.0;
}

QDate DateHeureEphemeride(const QString& texte, double& fraction)
{
    const qsizetype t = texte.indexOf(u'T');
    QString date = t >= 0 ? texte.left(t) : texte;
    GardeAsciiImprimable(date);
    date = date.trimmed();
    QStringList parties = date.split(u'-');
    if (parties.size() != 3) {
        // Day, month and year the other way round.
        parties = date.split(u'/');
        // The parts are read below as year, month, day, so 05/03/2024 becomes 2024, 03, 05.
        if (parties.size() == 3)
            std::swap(parties[0], parties[2]);
    }
    if (parties.size() != 3)
        ErreurChampEphemeride(texte);
    const QDate jour(EntierEphemeride(parties[0]), EntierEphemeride(parties[1]), EntierEphemeride(parties[2]));
    if (!jour.isValid())
        ErreurChampEphemeride(texte);
    // A date without a time of day means midnight; when the date is refused, the caller's value
    // stays untouched.
    fraction = 0;
    if (t >= 0) {
        QString heure = texte.mid(t + 1).trimmed();
        // Universal time is the time as written.
        if (heure.endsWith(u'Z'))
            heure.chop(1);
        // The seconds keep their decimals: rows half a second apart keep their times.
        double decimales = 0;
        if (const qsizetype point = heure.indexOf(u'.'); point >= 0) {
            qsizetype fin = point + 1;
            while (fin < heure.size() && heure[fin].isDigit())
                ++fin;
            if (fin > point + 1)
                decimales = QStringView(heure).sliced(point, fin - point).toDouble();
            heure.truncate(point);
        }
        // With the decimals cut off, "12:00:00.5" gives 0.5 from the whole seconds plus 0.5/86400.
        fraction = FractionJour(heure.trimmed()) + decimales / 86400.0;
    }
    return jour;
}

QString TexteDateEphemeride(const QDate& date)
{
    return localeUtilisateur().toString(date, QStringLiteral("dd MMM yyyy"));
}
