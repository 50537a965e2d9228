#pragma once
#include "runtime/runtime_export.h"
// Day numbers: the whole days of a TDateTime, as the lit-date list and the
// calendars keep them.
#include <cstdint>

#include "platform/system/dates.h"

namespace Zarcldrr {

// Floor of the value: every time of one day gives that day's number, and a
// negative value with a time part belongs to the day below (-1.25 gives -2).
LC_RUNTIME_API std::int32_t DayNumber(plat::TDateTime date);

// Midnight of the day.
LC_RUNTIME_API plat::TDateTime DayToDate(std::int32_t day);

}  // namespace Zarcldrr
