#pragma once
// Text formatting with placeholders for the FITS library: card values and error messages are
// written with "." as decimal separator whatever the locale of the process.
#include "util/erreurs.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace Lumevant {

// A text that does not convert, a format that does not fit its arguments, a date that the
// calendar does not have: the program's own conversion error.
using ::EConversionError;

// One argument of Format: an integer, a floating-point number or a text.
class TFmtArg {
public:
    enum TKind : std::uint8_t { fkInteger, fkFloat, fkString };

    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    TFmtArg(T Value) : Kind(fkInteger), Int(static_cast<std::int64_t>(Value))
    {
    }
    TFmtArg(double Value) : Kind(fkFloat), Flt(Value) {}
    TFmtArg(const QString& Value) : Kind(fkString), Str(Value) {}
    TFmtArg(const char* Value) : Kind(fkString), Str(QString::fromUtf8(Value)) {}

    TKind Kind;
    std::int64_t Int = 0;
    double Flt = 0.0;
    QString Str;
};

// Fills the placeholders of Fmt with Args, in order. A placeholder is
// "%" [ "-" ] [ width ] [ "." precision ] type, type one of:
//   d  decimal integer, at least precision digits (zero-padded after the sign);
//   u  the integer's 64 bits as an unsigned number;  x  upper-case hexadecimal;
//   s  text, cut to precision characters when one is given;
//   f  fixed notation with precision decimals (2 when none is given);
//   e  scientific notation with precision significant digits (15 when none), E+ddd exponent;
//   g  general notation with precision significant digits (15 when none), see FormatGeneral.
// "%%" writes one "%". The width pads with blanks on the left, or on the right after "-".
// A missing argument, an argument of the wrong kind or an unknown placeholder raises
// EConversionError.
QString Format(const QString& Fmt, std::initializer_list<TFmtArg> Args);

// "%g": Digits significant digits, trailing zeros and a bare point dropped; fixed notation when
// the rounded value's decimal exponent lies from -4 up to Digits - 1, else mantissa, "E", "-"
// for a negative exponent (no "+") and the exponent in at least 3 digits: 1.5E-010, 1E020.
// Zero gives "0"; NaN and infinities give "NAN", "INF" and "-INF".
QString FormatGeneral(double Value, int Digits = 15);

// "%.Nf": fixed notation with exactly Decimals decimals, correctly rounded from the binary
// value. A value that rounds to zero carries no minus sign.
QString FormatFixed(double Value, int Decimals);

} // namespace Lumevant
