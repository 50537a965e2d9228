/*
 * Converts between calendar dates or clock times and TDateTime values, and derives weekdays and
 * week numbers from them. Whole days go through one day count, shifted by kDateDelta:
 * TryEncodeDate builds it and DecodeDate takes it apart. Floor picks the day for DecodeDate,
 * DayOfWeek and WeekOfYear, so fractions count forward from midnight even for negative values. Now
 * and Date read a replaceable source shared by the whole process, or the system clock while that
 * source is empty.
 */
#include "platform/system/dates.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cmath>
#include <ctime>
#include <string>

#include "platform/system/exceptions.h"

namespace plat {

namespace {

// Days from 1 January of year 1 to 30 December 1899 (TDateTime 0).
constexpr long kDateDelta = 693594;

std::function<TDateTime()>& NowSource() {
  static std::function<TDateTime()> source;
  return source;
}

}  // namespace

std::int32_t Floor(double value) {
  // No date produces a value outside the 32-bit range; saturate rather than
  // hand back whatever an out-of-range conversion would give.
  double f = std::floor(value);
  // The negated comparison also catches NaN, which fails every ordering test and so ends as
  // INT32_MIN.
  if (!(f >= static_cast<double>(INT32_MIN))) return f > 0 ? INT32_MAX : INT32_MIN;
  if (f > static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<std::int32_t>(f);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInAMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Leaves `date` untouched on failure, which WeekOfYear and EncodeDate detect by the result alone.
bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInAMonth(year, month))
    return false;
  long days = day;
  for (int m = 1; m < month; ++m) days += DaysInAMonth(year, m);
  long y = year - 1;
  // Adds the full years before this one, with one leap day per 4 years, less centuries, plus every
  // 400. For 30 December 1899 that is 693230, and day 364 of the year makes 693594, hence value 0.
  days += y * 365 + y / 4 - y / 100 + y / 400;
  date = static_cast<double>(days - kDateDelta);
  return true;
}

TDateTime EncodeDate(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
  TDateTime d = 0;
  if (!TryEncodeDate(year, month, day, d))
    throw EConvertError("Invalid argument to date encode: " + std::to_string(year) + "-" +
                        std::to_string(month) + "-" + std::to_string(day));
  return d;
}

TDateTime EncodeTime(std::uint16_t hour, std::uint16_t min, std::uint16_t sec, std::uint16_t msec) {
  if (hour >= 24 || min >= 60 || sec >= 60 || msec >= 1000)
    throw EConvertError("Invalid argument to time encode: " + std::to_string(hour) + ":" +
                        std::to_string(min) + ":" + std::to_string(sec) + "." +
                        std::to_string(msec));
  // Whole milliseconds are summed first and divided once, so 18:00 is 64800000 / 86400000 = 0.75.
  return (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / 86400000.0;
}

void DecodeDate(TDateTime date, std::uint16_t& year, std::uint16_t& month, std::uint16_t& day) {
  // Days since 1 January of year 1 (day 0), by 400/100/4/1-year cycles.
  long t = static_cast<long>(Floor(date)) + kDateDelta - 1;
  if (t < 0) {
    year = month = day = 0;
    return;
  }
  constexpr long d1 = 365, d4 = d1 * 4 + 1, d100 = d4 * 25 - 1, d400 = d100 * 4 + 1;
  long y = 1;
  y += (t / d400) * 400;
  t %= d400;
  long i = t / d100;
  long rem = t % d100;
  // The last day of a 400-year cycle, such as 31 December 2000, divides to a fifth century; it
  // belongs to the fourth, as its extra day.
  if (i == 4) {
    i = 3;
    rem += d100;
  }
  y += i * 100;
  t = rem;
  y += (t / d4) * 4;
  t %= d4;
  i = t / d1;
  rem = t % d1;
  // Likewise, 31 December of a leap year is day 1460 of its four years, and 1460 / 365 = 4 would
  // name the next year.
  if (i == 4) {
    i = 3;
    rem += d1;
  }
  y += i;
  t = rem;
  int m = 1;
  while (t >= DaysInAMonth(static_cast<int>(y), m)) {
    t -= DaysInAMonth(static_cast<int>(y), m);
    ++m;
  }
  year = static_cast<std::uint16_t>(y);
  month = static_cast<std::uint16_t>(m);
  day = static_cast<std::uint16_t>(t + 1);
}

void DecodeTime(TDateTime date, std::uint16_t& hour, std::uint16_t& min, std::uint16_t& sec,
                std::uint16_t& msec) {
  // For -1.25 the floor is -2 and the fraction 0.75, so the time is 18:00 on day -2, the day
  // DecodeDate reports.
  double frac = date - std::floor(date);
  if (!(frac >= 0 && frac < 1)) frac = 0;  // NaN and infinities have no time of day
  long ms = std::lround(frac * 86400000.0);
  // Rounding can reach a full day; without the cap the hour would be 24 while the date stayed the
  // same.
  if (ms >= 86400000) ms = 86399999;
  hour = static_cast<std::uint16_t>(ms / 3600000);
  min = static_cast<std::uint16_t>(ms / 60000 % 60);
  sec = static_cast<std::uint16_t>(ms / 1000 % 60);
  msec = static_cast<std::uint16_t>(ms % 1000);
}

int DayOfWeek(TDateTime date) {
  // Day 0 (30 December 1899) was a Saturday. The day number saturates at the
  // 32-bit limits; 64-bit arithmetic keeps the step past it defined.
  int d = static_cast<int>((static_cast<std::int64_t>(Floor(date)) + 6) % 7);
  // The remainder of a negative number is negative or zero in C++: day -7 gives -1, then 6, again
  // a Saturday.
  if (d < 0) d += 7;
  return d + 1;
}

TDateTime Now() {
  if (NowSource()) return NowSource()();
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return EncodeDate(static_cast<std::uint16_t>(local.tm_year + 1900),
                    static_cast<std::uint16_t>(local.tm_mon + 1),
                    static_cast<std::uint16_t>(local.tm_mday)) +
         EncodeTime(static_cast<std::uint16_t>(local.tm_hour), static_cast<std::uint16_t>(local.tm_min),
                    static_cast<std::uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec),
                    static_cast<std::uint16_t>(ms));
}

int WeekOfYear(TDateTime date, int firstDay, int minimalDays) {
  firstDay = ((firstDay % 7) + 7) % 7;
  minimalDays = std::clamp(minimalDays, 1, 7);
  const std::int32_t day = Floor(date);
  // The first day of week 1 of a year.
  auto weekOneStart = [&](int year) -> std::int32_t {
    TDateTime jan1 = 0;
    // The limits stand in for years that cannot be encoded, so a day in 9999 is never moved to the
    // year 10000.
    if (!TryEncodeDate(year, 1, 1, jan1)) return year < 1 ? INT32_MIN : INT32_MAX;
    const int offset = (DayOfWeek(jan1) - 1 - firstDay + 7) % 7;
    const std::int32_t start = Floor(jan1) - offset;
    // The week holding 1 January has 7 - offset days in the new year. In 2021 that is a Friday:
    // with Monday weeks, offset 4 leaves 3 days, under 4, so week 1 starts on 4 January.
    return 7 - offset >= minimalDays ? start : start + 7;
  };
  std::uint16_t y, m, d;
  DecodeDate(date, y, m, d);
  int year = y;
  // The last days of December may already belong to week 1 of the next year, as 30 December 2019
  // does by the defaults.
  if (day >= weekOneStart(year + 1)) return 1;
  if (day < weekOneStart(year)) --year;
  return (day - weekOneStart(year)) / 7 + 1;
}

TDateTime Date() { return Floor(Now()); }

void SetNowSource(std::function<TDateTime()> source) { NowSource() = std::move(source); }

}  // namespace plat
