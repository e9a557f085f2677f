#pragma once
// Card value texts: splitting and composing 80-column cards, and the conversions of value texts
// to and from logical values, BITPIX, integers, floating-point numbers, dates and times, right
// ascension and declination. Every failure is an EFitsStringException, codes 2001 to 2010;
// numbers are read and written with "." whatever the locale.
#include "fits/LumevantCommon.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace Lumevant {

// Degrees (or hours), minutes and seconds of a coordinate.
struct TSexagesimal {
    bool Negative = false;
    std::uint16_t Deg = 0;
    std::uint16_t Min = 0;
    Extended Sec = 0.0;
};

// Removes the leading and trailing characters of code 32 or less (blanks and control
// characters); TrimLeft the leading ones only.
QString Trim(const QString& S);
QString TrimLeft(const QString& S);

// Count blanks.
QString BlankStr(int Count);
// S padded with blanks to abs(Width) characters, in front for Width > 0 and behind for
// Width < 0; a longer S is never cut.
QString AlignStr(const QString& S, int Width);
// S cut or padded (as AlignStr) to exactly abs(Width) characters.
QString FitStr(const QString& S, int Width);
// 1-based position of the first C in S at or after Offset; 0 when there is none or Offset lies
// outside S.
int PosChar(QChar C, const QString& S, int Offset);
// S as a quoted card string: quotes doubled, padded with AlignStr(…, Width), quotes around.
QString QuoteStr(const QString& S, int Width);
// The inside of a quoted card string, trimmed, doubled quotes made single; any other text
// trimmed and otherwise unchanged.
QString UnquoteStr(const QString& S);

// Splits one card (at least 80 characters; only the first 80 count) into keyword, value text
// and comment (2001 for a shorter text).
TLineItem LineToItemStr(const QString& Line);
// Composes the 80-character card of Item: keyword upper-cased in columns 1 to 8, "=" or a blank,
// a blank, the value text, " / " and the comment when there is one.
QString ItemToLineStr(const TLineItem& Item);

bool StrToBoolean(const QString& S); // "T" or "F" (2002)
QString BooleanToStr(bool Value);

TBitPix StrToBitPix(const QString& S); // a BITPIX number (2003)
QString BitPixToStr(TBitPix Value);

std::int64_t StrToInteger(const QString& S); // decimal, or hexadecimal after "$" or "0x" (2004)
QString IntegerToStr(std::int64_t Value);
// Value through Fmt (one integer placeholder), trimmed, "+" in front of a value of 0 or more
// when Sign is true.
QString IntegerToStrFmt(std::int64_t Value, bool Sign, const QString& Fmt);
// Value with at least Digits digits, zero-padded after the sign.
QString IntegerToStrPrec(std::int64_t Value, bool Sign, std::uint16_t Digits);

// A decimal number, "." or a first "," as decimal separator, exponent letter E or e (2005).
Extended StrToFloat(const QString& S);
// The real value of a header card: as StrToFloat, and a number whose exponent is written with the
// letter D, as the FITS standard allows for double precision («1.0D-3»), is read as with E.
Extended StrToFloatCarte(const QString& S);
// Value through Fmt (one floating-point placeholder), trimmed, "+" in front of a value of 0 or
// more when Sign is true.
QString FloatToStrFmt(Extended Value, bool Sign, const QString& Fmt);
// Value rounded to FracDigits decimals, its integer part zero-padded to IntDigits digits. "-"
// for any negative Value, "+" for the others when Sign is true.
QString FloatToStrFixed(Extended Value, bool Sign, std::uint16_t IntDigits, std::uint16_t FracDigits);

// Splits S at the characters of Delimiters; runs of delimiters count as one. Parts gets
// MaxIndex + 1 slots; more parts than that fail with 2006. Returns the number of parts.
int StrToParts(const QString& S, const QString& Delimiters, QStringList& Parts, int MaxIndex);

// What a date-time text holds: date and time when longer than 13 characters, else time when it
// holds ":", else date.
TSliceDateTime StrToSliceDateTime(const QString& S);
// Reads a date, a time of day or both (2004 to 2007; a date or time the calendar does not have
// raises EConversionError).
TDateTime StrToDateTime(const QString& S, TSliceDateTime Slice, TFmtShortDate FmtShortDate);
// "2020-01-02", "03:04:05.678" or "2020-01-02T03:04:05.678".
QString DateTimeToStr(TDateTime Value, TSliceDateTime Slice);

// Sexagesimal when the trimmed S holds a blank, ":", "/" or "\".
TCoordNotate CoordNotateOf(const QString& S);
// Three parts separated by blanks, ":", "/" or "\" (2004 to 2006, 2008).
TSexagesimal StrToSexagesimal(const QString& S);
Extended SexagesimalToFloat(const TSexagesimal& Value);
TSexagesimal FloatToSexagesimal(Extended Value);
// Deg zero-padded to DegDigits digits, ":", minutes in 2 digits, ":", seconds with SecPrec
// decimals.
QString SexagesimalToStr(const TSexagesimal& Value, bool Sign, std::uint16_t DegDigits,
                         std::uint16_t SecPrec);

// A right ascension from 0 to 360 degrees (2009); a declination from -90 to 90 (2010).
void CheckRa(Extended Value);
void CheckDe(Extended Value);

// Right ascension text to degrees; under cmHour a value below 24 is taken as hours.
Extended StrToRa(const QString& S, TCoordMeasur Measur);
QString RaToStr(Extended Value, std::uint16_t Prec, TCoordNotate Notate, TCoordMeasur Measur);
// Declination text to degrees.
Extended StrToDe(const QString& S);
QString DeToStr(Extended Value, std::uint16_t Prec, TCoordNotate Notate);

} // namespace Lumevant
