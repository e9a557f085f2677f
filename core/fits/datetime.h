#pragma once
// Calendar of the FITS library. A TDateTime counts days since 1899-12-30 00:00 in its integer
// part; its fraction is the time of day. Before that day the integer part is negative and the
// time of day is still counted forwards: -1.25 is 1899-12-29 06:00. Years run from 1 to 9999.
#include <cstdint>

namespace Lumevant {

using TDateTime = double;

// The date alone (time 00:00). A date the calendar does not have raises EConversionError.
TDateTime EncodeDate(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day);

// The time of day alone, as a fraction of a day. Hour 24, minute or second 60 and millisecond
// 1000 raise EConversionError.
TDateTime EncodeTime(std::uint16_t Hour, std::uint16_t Min, std::uint16_t Sec, std::uint16_t MSec);

// A date and a time of day joined, following the sign convention above.
TDateTime ComposeDateTime(TDateTime Date, TDateTime Time);

// Calendar date and time of day of Value, rounded to the millisecond. A value outside the years
// 1 to 9999, or not finite, raises EConversionError.
struct TDateTimeParts {
    std::uint16_t Year = 1899, Month = 12, Day = 30, Hour = 0, Min = 0, Sec = 0, MSec = 0;
};
TDateTimeParts DecodeDateTime(TDateTime Value);

// The current local date and time.
TDateTime Now();

} // namespace Lumevant
