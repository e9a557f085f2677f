#pragma once
// Numbers, durations, dates and angles as the user types and reads them.
//
// Readers are tolerant: a comma or a point is accepted as decimal separator whatever the locale,
// number fields take small expressions. Writers give the user's decimal separator on screen and
// the point in files, XML, CSV and LaTeX.
#include "util/enumerations.h"
#include "util/erreurs.h"

#include <QChar>
#include <QString>

class QDate;
class QDateTime;
class QLocale;

// Significant digits of the values shown (FormatReelPrecision, unit displays); 4 at start.
extern int precisionGlobale;
// While set, every unit and value text is produced in LaTeX (siunitx forms).
extern bool modeLatex;

// The largest number that 15 significant digits write without rounding past the largest double
// (1.7976931348623157e308 would be written 1.79769313486232E308, out of range): the files' writers
// write anything larger in magnitude as this, so that it reads back as a number.
inline constexpr double plusGrandReelQuinzeChiffres = 1.79769313486231e308;

// Superscript digits in digit order: ⁰¹²³⁴⁵⁶⁷⁸⁹.
inline constexpr QChar tabExposants[10] = {QChar(0x2070), QChar(0x00B9), QChar(0x00B2), QChar(0x00B3),
                                           QChar(0x2074), QChar(0x2075), QChar(0x2076), QChar(0x2077),
                                           QChar(0x2078), QChar(0x2079)};

// The user's locale: its decimal separator and its date and time formats. It is the system's
// until set otherwise; tests set a comma locale through it.
const QLocale& localeUtilisateur();
void setLocaleUtilisateur(const QLocale& locale);
QChar separateurDecimal();

// ---- Reading

// First "," (point locale) or first "." (comma locale) becomes the decimal separator, then the
// text is read as a number; NaN when it is not one. Never raises.
double TexteVersReel(const QString& s);
// One number with an optional final SI prefix letter; x is NaN and the result false when unreadable.
bool TexteNombreVersReel(QString s, double& x);
// A number or a numeric expression of a number field; raises EGetFloatError.
double GetFloatExpression(const QString& s);
// A final SI prefix letter becomes its exponent ("3k" → "3E+3").
void PrefixeSIVersExposant(QString& s);
// The same, only when the letter follows a digit.
void PrefixeSIApresChiffre(QString& s);
// Degrees and minutes as integers, seconds as a real; a leading "-" of the degrees negates.
double DMSVersDegre(const QString& degres, const QString& minutes, const QString& secondes);
// An angle written with °, ' and " (or two apostrophes), or with blanks.
double DMSTexteVersDegre(const QString& s);
// A long duration "2d 03:04:05" (days marked "d" or "j"), "4:05" or a number of seconds; a sign
// before it applies to the whole duration.
double DureeVersSecondes(const QString& s);
// A value typed in a column or a field whose display format is `format`; dates and times give
// day counts from 30 December 1899, the time of day as fraction.
double TexteVersValeur(const QString& s, TnombreFormat format);
// A real of a settings file: `defaut` when the key is missing or empty, NaN when it is not a
// number. Any settings file that reads a key's text with ReadString(section, key, default) serves.
double LitReelTexteIni(const QString& texte, double defaut);
template <class Ini>
double LitReelIni(const Ini& ini, const QString& section, const QString& cle, double defaut)
{
    return LitReelTexteIni(ini.ReadString(section, cle, QString()), defaut);
}
// Value of a digit or of a superscript digit; 0 for any other character.
int ValeurChiffre(QChar c);

// Days from 30 December 1899: the day count of dates and times throughout the program.
double JoursDepuisOrigine(const QDate& date);
// A day count from 30 December 1899 (the time of day as fraction to the millisecond, whatever
// the sign) as a date and time in UTC; invalid beyond the years 1 to 9999.
QDateTime JoursVersDateHeure(double jours);

// ---- Writing

// General text with 15 significant digits and a point; "NAN", "INF" and "-INF" for the others.
QString ReelVersTextePoint(double x);
// General text with 4 significant digits, or `chiffres`, and a point; empty for NaN and the
// infinities.
QString ReelVersTexteLatex(double x, int chiffres = 4);
// A number as the screen writes it ("1,985", "2,5·10⁻³") as the files and the expression language
// read it ("1.985", "2.5E-3").
QString NombreAfficheVersPoint(QString affiche);
// General text (the shorter of fixed and scientific, trailing zeros dropped) with `precision`
// significant digits, an exponent of at least `chiffresExposant` digits and the user's decimal
// separator.
QString FormatReelGeneral(double x, int precision, int chiffresExposant);
// Fixed text with `decimales` digits after the point, rounded to `precision` significant digits.
QString ReelFixeVersTextePoint(double x, int precision, int decimales);
// Exactly `chiffres` significant digits, trailing zeros kept, exponent as "·10" and superscripts.
QString FormatReelSignificatif(double x, int chiffres);
QString FormatReelComplete(double x, int chiffres);
QString FormatReelPrecision(double x);
QString FormatReel3(double x);
// A ratio as a short percentage: " 5 %", " <0.1%", " ???".
QString FormatPourCentage(double x);
// n in superscript characters; empty for 0.
QString EntierEnExposant(int n);
// Signs and digits of s become superscript characters.
void ChiffresEnExposant(QString& s);
// Label of an angle axis tick: a fraction of π, or whole degrees in degree mode.
QString FormatAnglePi(double x);
// Label of a time axis tick: days "d", hours "h", then minutes below one day.
QString FormatDureeAxe(double secondes);
QString LibelleAngle(bool enDegre);
QString LibelleBasculeAngle(bool enDegre);

// ---- Keyboard filters of number fields (a refused key becomes the null character)

void FiltreToucheNombre(QChar& key);
void FiltreToucheChiffre(QChar& key);
// Keys with which a grid editor leaves its cell (Qt::Key codes).
bool IsToucheNavigation(int key);
