/*
 * Converts a date to its whole day number and back to midnight.
 */
#include "runtime/date_values.h"

namespace Zarcldrr {

std::int32_t DayNumber(plat::TDateTime date) { return plat::Floor(date); }

plat::TDateTime DayToDate(std::int32_t day) { return static_cast<plat::TDateTime>(day); }

}  // namespace Zarcldrr
