#pragma once
// The dates, times of day and hour angles of ephemeris tables (VOTables and the text listings),
// in the program's day count. A field that cannot be read raises EConversionError, which ends
// the import with the reader's error.
#include <QDate>
#include <QString>

// An integer field; raises when it is not one.
int EntierEphemeride(const QString& champ);
[[noreturn]] void ErreurChampEphemeride(const QString& champ);

// A time of day "h:m:s" or "h:m" as a fraction of a day; raises out of 0:0:0 .. 23:59:59.
double FractionJour(const QString& heure);

// Groups separated by blanks as "h:m:s", decimals dropped: "12 30 45.25" gives "12:30:45",
// "12  5 30" "12:05:30", and two groups are minutes and seconds ("5 30" gives "0:5:30").
QString HeureDepuisGroupes(const QString& champ);

// A time of day written as groups ("12 30 45.25") as a fraction of a day, the decimals of the
// seconds included.
double FractionJourGroupes(const QString& champ);

// Hours, minutes and seconds written as groups ("2 14 30.5") in degrees, 15 to the hour, the
// decimals of the seconds included.
double HeuresEnDegres(const QString& champ);

// A date "year-month-day" (or "day/month/year"), then optionally "T" and a time of day, the
// decimals of its seconds kept and a "Z" of universal time passed over: the day, and in
// `fraction` the part of it.
QDate DateHeureEphemeride(const QString& texte, double& fraction);

// The date as the text column of an ephemeris table shows it: "05 mars 2024" in the user's locale.
QString TexteDateEphemeride(const QDate& date);
