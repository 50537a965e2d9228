#pragma once
#include "platform/data/data_export.h"
// ISO-8601 texts of date values, the form dates take in SQLite and on the
// PostgreSQL wire: YYYY-MM-DD, HH:MM:SS and YYYY-MM-DD HH:MM:SS, with
// milliseconds only when there are any.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system/dates.h"

namespace plat {

/// The date part as "YYYY-MM-DD".
LC_DATA_API std::string DateToIso(TDateTime value);
/// The time part as "hh:mm:ss", with ".zzz" when it has milliseconds.
LC_DATA_API std::string TimeToIso(TDateTime value);
/// Both, as "YYYY-MM-DD hh:mm:ss[.zzz]".
LC_DATA_API std::string DateTimeToIso(TDateTime value);

// Reads a date, a time, or a date and time ('T' or a blank between them),
// with optional fractional seconds and a trailing zone offset, which is
// ignored: a value reads as the wall-clock time it shows. False for any other
// text, and for dates outside years 1..9999. Allocates nothing; the fixed
// layouts YYYY-MM-DD and YYYY-MM-DD HH:MM:SS take a short path.
LC_DATA_API bool TryIsoToDateTime(std::string_view text, TDateTime& value);
// The day (Floor) of the value TryIsoToDateTime reads from the same texts,
// without the arithmetic of the time of day.
LC_DATA_API bool TryIsoToDay(std::string_view text, std::int32_t& day);

// True when `value` is a date of years 1..9999 (finite, not NaN).
LC_DATA_API bool IsDateInRange(TDateTime value);

}  // namespace plat
