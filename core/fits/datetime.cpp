/*
 * Turns calendar dates and times of day into a day count held in a double, and back. Dates pass
 * through a whole number of days since 0001-01-01: encoding subtracts the constant cJour0 from it,
 * and decoding adds that constant back before peeling off years and months. Times pass through
 * whole milliseconds of the day. Encoding checks its fields and decoding checks its value; both
 * raise the same conversion error. Now joins an encoded date and an encoded time with
 * ComposeDateTime.
 */
#include "fits/datetime.h"

#include "fits/format.h"

#include <QDateTime>
#include <cmath>

namespace Lumevant {

namespace {

constexpr std::int64_t cMSecsPerDay = 86400000;

bool Bissextile(int Year)
{
    return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

int JoursDuMois(int Year, int Month)
{
    static const int jours[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return Month == 2 && Bissextile(Year) ? 29 : jours[Month - 1];
}

// Days from 0001-01-01 of the proleptic Gregorian calendar.
std::int64_t JoursDepuisAn1(int Year, int Month, int Day)
{
    // Leap days are counted over the complete years before Year: for 2001, a is 2000 and the terms
    // give 500 - 20 + 5 = 485.
    const std::int64_t a = Year - 1;
    std::int64_t jours = a * 365 + a / 4 - a / 100 + a / 400;
    for (int m = 1; m < Month; ++m) {
        jours += JoursDuMois(Year, m);
    }
    return jours + Day - 1;
}

// Must stay above the two bounds, which are computed from it at start-up in order of definition.
// It is 693593, so the bounds become -693593 and 2958465.
const std::int64_t cJour0 = JoursDepuisAn1(1899, 12, 30);
const std::int64_t cJourMin = JoursDepuisAn1(1, 1, 1) - cJour0;
const std::int64_t cJourMax = JoursDepuisAn1(9999, 12, 31) - cJour0;

[[noreturn]] void DateInvalide(const QString& Texte)
{
    throw EConversionError(QStringLiteral("Invalid date or time <%1>").arg(Texte));
}

} // namespace

TDateTime EncodeDate(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day)
{
    // The month is tested before JoursDuMois runs, because that function indexes its table with
    // Month - 1 unchecked.
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > JoursDuMois(Year, Month)) {
        DateInvalide(Format("%.4d-%.2d-%.2d", {Year, Month, Day}));
    }
    return double(JoursDepuisAn1(Year, Month, Day) - cJour0);
}

TDateTime EncodeTime(std::uint16_t Hour, std::uint16_t Min, std::uint16_t Sec, std::uint16_t MSec)
{
    if (Hour > 23 || Min > 59 || Sec > 59 || MSec > 999) {
        DateInvalide(Format("%.2d:%.2d:%.2d.%.3d", {Hour, Min, Sec, MSec}));
    }
    const std::int64_t ms = ((std::int64_t(Hour) * 60 + Min) * 60 + Sec) * 1000 + MSec;
    return double(ms) / double(cMSecsPerDay);
}

TDateTime ComposeDateTime(TDateTime Date, TDateTime Time)
{
    // For a negative day the time is subtracted, so day -1 at 06:00 gives -1 - 0.25 = -1.25.
    return Date >= 0 ? Date + Time : Date - Time;
}

TDateTimeParts DecodeDateTime(TDateTime Value)
{
    // Written as a negated "less than" so that NaN, which fails every comparison, is rejected too.
    // It must come before the cast to an integer, which is undefined for values out of range.
    if (!(std::fabs(Value) < double(cJourMax + 1))) {
        DateInvalide(FormatGeneral(Value));
    }
    // The day is the integer part, truncated towards zero, and the time of day its fraction,
    // counted forwards also before 1899-12-30. Only the time of day is rounded to the
    // millisecond: a time that rounds up to midnight moves to the next day along the time line,
    // whichever sign the day has.
    std::int64_t jour = static_cast<std::int64_t>(std::trunc(Value));
    // Values between -1 and 1 both truncate to day 0, so -0.25 and 0.25 decode alike, to 06:00 on
    // 1899-12-30.
    std::int64_t heure = static_cast<std::int64_t>(
        std::nearbyint(std::fabs(Value - std::trunc(Value)) * double(cMSecsPerDay)));
    if (heure >= cMSecsPerDay) {
        heure -= cMSecsPerDay;
        ++jour;
    }
    // Tested after the carry, since rounding up the last moment of 9999-12-31 moves past cJourMax.
    if (jour < cJourMin || jour > cJourMax) {
        DateInvalide(FormatGeneral(Value));
    }

    TDateTimeParts p;
    std::int64_t reste = jour + cJour0; // days since 0001-01-01
    int annee = 1;
    // 400 years hold 146097 days.
    annee += int(reste / 146097) * 400;
    reste %= 146097;
    // From here reste is a zero-based day within annee. Whole 400-year cycles are already gone, so
    // the loop runs fewer than 400 times.
    while (reste >= (Bissextile(annee) ? 366 : 365)) {
        reste -= Bissextile(annee) ? 366 : 365;
        ++annee;
    }
    int mois = 1;
    while (reste >= JoursDuMois(annee, mois)) {
        reste -= JoursDuMois(annee, mois);
        ++mois;
    }
    p.Year = std::uint16_t(annee);
    p.Month = std::uint16_t(mois);
    p.Day = std::uint16_t(reste + 1);
    p.MSec = std::uint16_t(heure % 1000);
    heure /= 1000;
    p.Sec = std::uint16_t(heure % 60);
    heure /= 60;
    p.Min = std::uint16_t(heure % 60);
    p.Hour = std::uint16_t(heure / 60);
    return p;
}

TDateTime Now()
{
    // One reading of the clock serves both halves; two readings around midnight could pair the old
    // date with the new time.
    const QDateTime maintenant = QDateTime::currentDateTime();
    const QDate d = maintenant.date();
    const QTime t = maintenant.time();
    return ComposeDateTime(
        EncodeDate(std::uint16_t(d.year()), std::uint16_t(d.month()), std::uint16_t(d.day())),
        EncodeTime(std::uint16_t(t.hour()), std::uint16_t(t.minute()), std::uint16_t(t.second()),
                   std::uint16_t(t.msec())));
}

} // namespace Lumevant
