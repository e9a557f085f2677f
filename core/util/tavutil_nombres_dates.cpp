// Readers of angles in degrees-minutes-seconds, long durations, dates and times of day.
#include "util/tavutil_nombres.h"
#include "util/tavutil_nombres_interne.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <array>
#include <cmath>

using nombres_interne::EntierStrict;

namespace {

constexpr QChar signeDegre = QChar(0x00B0);

// One part of an angle in degrees, minutes and seconds: a whole number, or, when it is the last
// part written, a number with decimals after a point or a comma.
double ChampAngle(const QString& texte, bool avecDecimales)
{
    const QString t = texte.trimmed();
    // indexOf gives -1 for the absent mark, so the maximum picks the one present. With both, the
    // later one wins and the other stays in the whole part, where EntierStrict refuses it: "1.2,3"
    // raises.
    const qsizetype virgule = avecDecimales ? std::max(t.indexOf(u'.'), t.indexOf(u',')) : -1;
    if (virgule < 0)
        return EntierStrict(t);
    const QString decimales = t.mid(virgule + 1);
    bool chiffres = !decimales.isEmpty();
    for (const QChar c : decimales)
        chiffres = chiffres && nombres_interne::EstChiffre(c);
    if (!chiffres)
        throw EConversionError(QStringLiteral("'%1' is not a valid number").arg(texte));
    const QString entier = t.left(virgule);
    // The whole part may be missing, as in ".5" or "-.5", and then counts as zero.
    const double partieEntiere = entier.isEmpty() || entier == u"-" || entier == u"+" ? 0 : EntierStrict(entier);
    const double fraction = QString(QStringLiteral("0.") + decimales).toDouble();
    // The sign is read from the text because a whole part of "-0" or "-" has lost it as a number.
    // "-12.5" gives -12 - 0.5, and "-0.5" gives 0 - 0.5.
    return t.startsWith(u'-') ? partieEntiere - fraction : partieEntiere + fraction;
}

using nombres_interne::EstChiffre;

bool QueDesChiffres(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (!EstChiffre(c))
            return false;
    return true;
}

// Being noreturn lets LitDateHeure end in its catch block without returning a value.
[[noreturn]] void ErreurDate(const QString& texte, const char* quoi)
{
    throw EConversionError(QStringLiteral("'%1' is not a valid %2").arg(texte, QLatin1String(quoi)));
}

// Order of day, month and year in the locale's short date format ("dMy", "Mdy", "ydM"...).
struct OrdreDate {
    // These defaults, day first and "/", stay when the locale's format lacks one of the three
    // letters or has no separator.
    std::array<char, 3> champs{'d', 'M', 'y'};
    QChar separateur{u'/'};
};

OrdreDate OrdreDuLocale(const QLocale& locale)
{
    OrdreDate ordre;
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    std::array<std::pair<qsizetype, char>, 3> positions{
        {{format.indexOf(u'd'), 'd'}, {format.indexOf(u'M'), 'M'}, {format.indexOf(u'y'), 'y'}}};
    bool complet = true;
    for (const auto& p : positions)
        complet = complet && p.first >= 0;
    if (complet) {
        // Sorting by position gives the order of the fields: "yyyy-MM-dd" has y at 0, M at 5 and d
        // at 8, so y, M, d.
        std::sort(positions.begin(), positions.end());
        for (int i = 0; i < 3; ++i)
            ordre.champs[i] = positions[i].second;
    }
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace() && c != u'\'') {
            ordre.separateur = c;
            break;
        }
    }
    return ordre;
}

int AnneeComplete(const QString& texte)
{
    const int annee = EntierStrict(texte);
    // The length of the text decides, not its value: "49" is 2049 and "50" is 1950, but "0049" is
    // the year 49.
    if (texte.size() > 2)
        return annee;
    return annee < 50 ? 2000 + annee : 1900 + annee;
}

double CombineDateHeure(double jours, double fraction)
{
    // The fraction moves away from zero on either side, which is how JoursVersDateHeure reads it
    // back. Day -2 at 06:00 is -2.25: truncation gives day -2 and the absolute remainder 0.25
    // gives 06:00.
    return jours < 0 ? jours - fraction : jours + fraction;
}

// A date in the locale's order, with its separator or "/", "-", "."; the year may be left out.
double LitDate(const QString& texte)
{
    const QString t = texte.trimmed();
    const OrdreDate ordre = OrdreDuLocale(localeUtilisateur());
    QString separateurs = QStringLiteral("/-.");
    separateurs += ordre.separateur;
    QStringList champs;
    QString champ;
    for (const QChar c : t) {
        if (separateurs.contains(c)) {
            champs << champ;
            champ.clear();
        } else {
            champ += c;
        }
    }
    champs << champ;
    if (champs.size() < 2 || champs.size() > 3)
        ErreurDate(texte, "date");
    // Empty fields fail too, so doubled or trailing separators are refused.
    for (const QString& c : champs)
        if (!QueDesChiffres(c))
            ErreurDate(texte, "date");
    // The current year stands when only day and month are written, so 29 February without a year
    // is valid only during a leap year.
    int jour = 0, mois = 0, annee = QDate::currentDate().year();
    // A first field of more than two digits can only be a year, so "2024-03-05" is read as year,
    // month, day whatever the locale's order.
    if (champs.size() == 3 && champs[0].size() > 2) {
        annee = EntierStrict(champs[0]);
        mois = EntierStrict(champs[1]);
        jour = EntierStrict(champs[2]);
    } else {
        int i = 0;
        for (const char quoi : ordre.champs) {
            // Skipped without advancing i, so the two fields written still go to day and month in
            // the locale's order.
            if (quoi == 'y' && champs.size() == 2)
                continue;
            const QString& c = champs[i++];
            if (c.size() > 4)
                ErreurDate(texte, "date");
            if (quoi == 'd')
                jour = EntierStrict(c);
            else if (quoi == 'M')
                mois = EntierStrict(c);
            else
                annee = AnneeComplete(c);
        }
    }
    const QDate date(annee, mois, jour);
    if (!date.isValid())
        ErreurDate(texte, "date");
    return JoursDepuisOrigine(date);
}

// A time of day "h:m", "h:m:s" or "h:m:s.fff", with an optional AM/PM mark; a fraction of a day.
double LitHeure(const QString& texte)
{
    const QLocale& locale = localeUtilisateur();
    QString t = texte.trimmed();
    int demiJournee = 0; // 1 before noon, 2 after
    const std::array<std::pair<QString, int>, 4> marques{
        {{locale.amText(), 1}, {locale.pmText(), 2}, {QStringLiteral("AM"), 1}, {QStringLiteral("PM"), 2}}};
    // The locale's own marks are tried before the plain AM and PM. The first match is cut off and
    // ends the search.
    for (const auto& [marque, demi] : marques) {
        if (!marque.isEmpty() && t.endsWith(marque, Qt::CaseInsensitive)) {
            t.chop(marque.size());
            t = t.trimmed();
            demiJournee = demi;
            break;
        }
    }
    const QStringList champs = t.split(u':');
    // A lone number is a time only with a mark: "5 PM" is accepted, "5" is not.
    if (champs.size() > 3 || (champs.size() == 1 && demiJournee == 0))
        ErreurDate(texte, "time");
    int heures = 0, minutes = 0;
    double secondes = 0;
    for (qsizetype i = 0; i < champs.size(); ++i) {
        QString c = champs[i];
        if (i == 2) {
            const qsizetype virgule =
                c.indexOf(separateurDecimal()) >= 0 ? c.indexOf(separateurDecimal()) : c.indexOf(u'.');
            if (virgule >= 0) {
                const QString fraction = c.mid(virgule + 1);
                if (!fraction.isEmpty() && !QueDesChiffres(fraction))
                    ErreurDate(texte, "time");
                secondes = fraction.isEmpty() ? 0 : (QStringLiteral("0.") + fraction).toDouble();
                c.truncate(virgule);
            }
        }
        if (!QueDesChiffres(c) || c.size() > 2)
            ErreurDate(texte, "time");
        const int v = EntierStrict(c);
        if (i == 0)
            heures = v;
        else if (i == 1)
            minutes = v;
        else
            secondes += v;
    }
    if (demiJournee != 0) {
        if (heures < 1 || heures > 12)
            ErreurDate(texte, "time");
        // 12 wraps to 0 before the half day is added: 12:30 AM is 0:30, 12:30 PM is 12:30 and 5 PM
        // is 17:00.
        heures = heures % 12 + (demiJournee == 2 ? 12 : 0);
    }
    if (heures > 23 || minutes > 59 || secondes >= 60)
        ErreurDate(texte, "time");
    return (heures * 3600.0 + minutes * 60.0 + secondes) / 86400.0;
}

// A date followed by a time of day, a date alone or a time alone.
double LitDateHeure(const QString& texte)
{
    const QString t = texte.trimmed();
    const qsizetype blanc = t.indexOf(u' ');
    // Errors from the inner readers quote only their own piece, so they are raised again with the
    // whole text.
    try {
        if (blanc >= 0)
            return CombineDateHeure(LitDate(t.left(blanc)), LitHeure(t.mid(blanc + 1)));
        if (t.contains(u':'))
            return LitHeure(t);
        return LitDate(t);
    } catch (const EConversionError&) {
        ErreurDate(texte, "date and time");
    }
}

} // namespace

double JoursDepuisOrigine(const QDate& date)
{
    // Dates before the origin give negative counts; 1 January 1900 is day 2.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

QDateTime JoursVersDateHeure(double jours)
{
    // Day counts of the years 1 to 9999.
    if (!(jours >= -693593.0 && jours < 2958466.0)) {
        return {};
    }
    double entier = std::trunc(jours);
    long long ms = std::llround(std::fabs(jours - entier) * 86400000.0);
    // Rounding to the millisecond can reach a full day, which QTime does not accept. It then
    // becomes midnight of the next day, and adding 1 is right for negative counts too, as the time
    // runs forward within its day.
    if (ms >= 86400000) {
        ms -= 86400000;
        entier += 1;
    }
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(entier));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), Qt::UTC);
}

double DMSVersDegre(const QString& degres, const QString& minutes, const QString& secondes)
{
    QString d = degres.trimmed();
    // The sign is removed first and applied to the total, so "-0" degrees and 30 minutes give
    // -0.5. Unreadable degrees or minutes raise, while unreadable seconds make the result NaN.
    const bool negatif = d.startsWith(u'-');
    if (negatif)
        d.remove(0, 1);
    const double valeur = EntierStrict(d) + EntierStrict(minutes) / 60.0 + TexteVersReel(secondes) / 3600.0;
    return negatif ? -valeur : valeur;
}

double DMSTexteVersDegre(const QString& s)
{
    QString t = s.trimmed();
    // The seconds mark is cut off before the minute mark is looked for; otherwise the first
    // apostrophe of "15''" would be taken for minutes.
    qsizetype finSecondes = t.indexOf(u'"');
    if (finSecondes < 0)
        finSecondes = t.indexOf(QLatin1String("''"));
    if (finSecondes >= 0)
        t.truncate(finSecondes);

    // Without a degree sign the first blank ends the degrees, as in "12 30 15".
    qsizetype degre = t.indexOf(signeDegre);
    if (degre < 0)
        degre = t.indexOf(u' ');
    qsizetype minute = t.indexOf(u'\'');
    // The search starts two characters on, to step over a blank that directly follows the degree
    // sign: in "12° 30 15" the blank found is the one after 30.
    if (minute < 0 && degre >= 0)
        minute = t.indexOf(u' ', degre + 2);

    // With no mark for degrees or minutes, the text is decimal degrees or an expression.
    if (degre < 0 && minute < 0) {
        // Seconds alone ("15.7\"") are seconds, not degrees.
        if (finSecondes >= 0)
            return ChampAngle(t, true) / 3600;
        return GetFloatExpression(t);
    }
    if (degre >= 0 && minute >= 0 && minute < degre)
        throw EConversionError(QStringLiteral("'%1' is not a valid angle").arg(s));

    QString texteDegres, texteMinutes, texteSecondes;
    if (degre >= 0) {
        texteDegres = t.left(degre).trimmed();
        if (minute >= 0) {
            texteMinutes = t.mid(degre + 1, minute - degre - 1).trimmed();
            texteSecondes = t.mid(minute + 1).trimmed();
        } else {
            texteMinutes = t.mid(degre + 1).trimmed();
        }
    } else {
        texteMinutes = t.left(minute).trimmed();
        texteSecondes = t.mid(minute + 1).trimmed();
    }
    // The last part written keeps its decimals (15.7 seconds, 30.5 minutes, 12.5 degrees); the
    // parts before it are whole numbers.
    const bool secondesDernieres = !texteSecondes.isEmpty();
    const bool minutesDernieres = !secondesDernieres && !texteMinutes.isEmpty();
    const double d = texteDegres.isEmpty() ? 0 : ChampAngle(texteDegres, !secondesDernieres && !minutesDernieres);
    // Minutes may be absent, but a minute mark with nothing before it goes to ChampAngle and
    // raises.
    const double m = texteMinutes.isEmpty() && minute < 0 ? 0 : ChampAngle(texteMinutes, minutesDernieres);
    const double sec = texteSecondes.isEmpty() ? 0 : ChampAngle(texteSecondes, secondesDernieres);
    const double reste = m / 60 + sec / 3600;
    // The sign is taken from the text, as "-0" degrees is no negative number: "-0°30'" gives 0 -
    // 0.5. "12°30'15" gives 12 + 0.5 + 15/3600, about 12.5042.
    return texteDegres.startsWith(u'-') ? d - reste : d + reste;
}

namespace {

// The whole number of days before the day mark; 0 when the text is no whole number.
double JoursDuree(QStringView texte)
{
    texte = texte.trimmed();
    double jours = 0;
    for (const QChar c : texte) {
        if (c < u'0' || c > u'9')
            return 0;
        jours = jours * 10 + (c.unicode() - u'0');
    }
    return jours;
}

} // namespace

double DureeVersSecondes(const QString& s)
{
    // A sign stands for the whole duration, as the durations are written: "-2d 03:00" is
    // minus two days and three hours.
    QString reste = s.trimmed();
    const bool negatif = reste.startsWith(u'-');
    if (negatif || reste.startsWith(u'+'))
        reste.remove(0, 1);
    double jours = 0;
    // Days are marked "d", or "j" as older texts write them.
    qsizetype marque = reste.indexOf(u'd');
    // When both letters occur, the first one marks the days.
    if (const qsizetype j = reste.indexOf(u'j'); j >= 0 && (marque < 0 || j < marque))
        marque = j;
    if (marque >= 0) {
        jours = JoursDuree(QStringView(reste).left(marque));
        reste = reste.mid(marque + 1);
    }
    double secondes = 0;
    // Without days or a colon, the text is a plain number of seconds and may have decimals; the
    // fields of the other branch must be whole numbers.
    if (jours == 0 && !reste.contains(u':')) {
        // A duration has no thousands to group: the point or the comma is the decimal
        // separator, whatever the locale's, as in the number fields.
        const QChar separateur = separateurDecimal();
        const qsizetype autre = reste.indexOf(separateur == u'.' ? u',' : u'.');
        if (autre >= 0)
            reste[autre] = separateur;
        secondes = nombres_interne::ReelLocaleStrict(reste);
    } else {
        const QStringList champs = reste.split(u':');
        // After days the first field is hours, so "2d 3" is two days and three hours. Without
        // days, two fields are minutes and seconds: "4:05" is 245, while "1:02:03" has hours and
        // is 3723.
        const bool avecHeures = jours > 0 || champs.size() > 2;
        const int nombreChamps = avecHeures ? 3 : 2;
        std::array<double, 3> valeurs{0, 0, 0};
        for (int i = 0; i < nombreChamps && i < champs.size(); ++i) {
            // The last field runs to the end of the text, colons included.
            const QString champ = i == nombreChamps - 1 ? QStringList(champs.mid(i)).join(u':') : champs[i];
            // An empty field counts as zero, which lets "2d" stand alone for 172800 seconds.
            // Surplus colons stay in the last field, and EntierStrict refuses them.
            valeurs[static_cast<size_t>(i)] = champ.isEmpty() ? 0 : EntierStrict(champ);
        }
        const double h = avecHeures ? valeurs[0] : 0;
        const double m = avecHeures ? valeurs[1] : valeurs[0];
        const double sec = avecHeures ? valeurs[2] : valeurs[1];
        secondes = jours * 86400.0 + h * 3600 + m * 60 + sec;
    }
    return negatif ? -secondes : secondes;
}

double TexteVersValeur(const QString& s, TnombreFormat format)
{
    switch (format) {
    case fLongueDuree:
        return DureeVersSecondes(s);
    case fDateTime:
        return LitDateHeure(s);
    case fDate:
        return LitDate(s);
    case fTime:
        return LitHeure(s);
    default:
        break;
    }
    QString t = s;
    // Outside the date and duration formats, colons separate the parts of an angle: "12:30:15"
    // becomes "12°30'15". The second search finds the second colon because the first has already
    // been replaced.
    qsizetype i = t.indexOf(u':');
    if (i >= 0) {
        t[i] = signeDegre;
        i = t.indexOf(u':');
        if (i >= 0)
            t[i] = QChar(u'\'');
    }
    if (!t.contains(u'"')) {
        i = t.indexOf(QLatin1String("''"));
        if (i >= 0)
            t.replace(i, 2, QStringLiteral("\""));
    }
    // Any angle mark sends the text to the angle reader; the rest is read as a number or an
    // expression.
    if (t.contains(signeDegre) || t.contains(u'\'') || t.contains(u'"'))
        return DMSTexteVersDegre(t);
    return GetFloatExpression(t);
}
