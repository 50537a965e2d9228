#pragma once
#include "platform/system/system_export.h"
// Date values. A TDateTime counts days from 30 December 1899 (day 0) with the
// time of day as its fraction; the Gregorian calendar applies to years 1..9999.
#include <cstdint>
#include <functional>
#include <string>

namespace plat {

/// Days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;

// Largest integer not greater than the argument, as a signed 32-bit value.
LC_SYSTEM_API std::int32_t Floor(double value);

/// True for a leap year of the Gregorian calendar.
LC_SYSTEM_API bool IsLeapYear(int year);
// 28..31; 0 for a month outside 1..12.
LC_SYSTEM_API int DaysInAMonth(int year, int month);

// The whole-number value of the date; EConvertError naming the three values
// when they form no date of years 1..9999.
LC_SYSTEM_API TDateTime EncodeDate(std::uint16_t year, std::uint16_t month, std::uint16_t day);
/// True and the date when year, month and day name a day (years 1 to 9999).
LC_SYSTEM_API bool TryEncodeDate(int year, int month, int day, TDateTime& date);
/// The time of day as a fraction of a day; EConvertError for a time that does not exist.
LC_SYSTEM_API TDateTime EncodeTime(std::uint16_t hour, std::uint16_t min, std::uint16_t sec, std::uint16_t msec);
// The calendar date of the value's day (the day of Floor(value)); 0, 0, 0 for
// a day before 1 January of year 1.
LC_SYSTEM_API void DecodeDate(TDateTime date, std::uint16_t& year, std::uint16_t& month, std::uint16_t& day);
/// The hour, minute, second and millisecond of `date`.
LC_SYSTEM_API void DecodeTime(TDateTime date, std::uint16_t& hour, std::uint16_t& min, std::uint16_t& sec,
                std::uint16_t& msec);
// 1 (Sunday) .. 7 (Saturday).
LC_SYSTEM_API int DayOfWeek(TDateTime date);
/// The week of the year the date's day lies in, for weeks that start on
/// firstDay (0 Sunday .. 6 Saturday) where week 1 is the first week holding at
/// least minimalDays days of the new year. The defaults are ISO 8601's (Monday,
/// 4): 1 January 2021 lies in week 53 of 2020.
LC_SYSTEM_API int WeekOfYear(TDateTime date, int firstDay = 1, int minimalDays = 4);

// The current local date and time; Date() is today at midnight. Tests may
// replace the source of the current moment.
LC_SYSTEM_API TDateTime Now();
/// Today, at midnight.
LC_SYSTEM_API TDateTime Date();
LC_SYSTEM_API void SetNowSource(std::function<TDateTime()> source);  // empty restores the system clock

// Texts, by the locale settings of platform/system/locale.h.
LC_SYSTEM_API std::string DateToStr(TDateTime date);
// Fields in ShortDateFormat's order separated by DateSeparator; a year of one
// or two digits is completed by the century window (TwoDigitYearCenturyWindow),
// two fields give the current year. EConvertError naming the text otherwise.
LC_SYSTEM_API TDateTime StrToDate(const std::string& text);
/// True and the date when `text` reads as a date in the short date format.
LC_SYSTEM_API bool TryStrToDate(const std::string& text, TDateTime& date);
// Format letters, in either case: d dd ddd dddd (day, names), ddddd and dddddd
// (ShortDateFormat, LongDateFormat), m mm mmm mmmm (month; minutes right after
// an hour), yy yyyy, h hh, n nn, s ss, z zzz, t tt (ShortTimeFormat,
// LongTimeFormat), c (short date, then the long time unless midnight), am/pm
// a/p ampm (12-hour clock), '/' the DateSeparator, ':' the TimeSeparator,
// "..." and '...' literals. An empty format is "c".
LC_SYSTEM_API std::string FormatDateTime(const std::string& format, TDateTime date);

}  // namespace plat
