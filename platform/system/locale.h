#pragma once
#include "platform/system/system_export.h"
// Locale settings read by the date and text routines.
//
// One process-wide instance, filled on first use from the process locale
// (LC_ALL, LC_TIME, LANG) through ICU. Applications and tests may assign its
// fields, or switch it to another locale with LoadFormatSettings.
//
// How ICU's patterns become ours: the short date pattern keeps its field order
// and the first separator between fields, the day and month runs keep their
// length (d/dd, M/MM; a text month stays mmm/mmmm), and the year is always
// "yyyy" whatever width ICU asks for, so that DateToStr and StrToDate round-trip
// every year from 1 to 9999 (en_US "M/d/yy" becomes "M/d/yyyy", de_DE
// "dd.MM.yy" becomes "dd.MM.yyyy", sv_SE "y-MM-dd" becomes "yyyy-MM-dd").
// Names are ICU's stand-alone forms (as a list or a grid header shows them),
// in UTF-8.
#include <array>
#include <string>

namespace plat {

/// The locale's date settings: short and long date formats, day and month names, separators, the first day of the week.
struct LC_SYSTEM_API TFormatSettings {
  /// The short date format (M/d/yyyy).
  std::string ShortDateFormat = "M/d/yyyy";
  /// The long date format.
  std::string LongDateFormat = "MMMM d, yyyy";
  /// The short time format.
  std::string ShortTimeFormat = "h:nn AM/PM";
  /// The long time format.
  std::string LongTimeFormat = "h:nn:ss AM/PM";
  /// The text of the morning.
  std::string TimeAMString = "AM";
  /// The text of the afternoon.
  std::string TimePMString = "PM";
  /// The separator of the date's parts.
  char DateSeparator = '/';
  /// The separator of the time's parts.
  char TimeSeparator = ':';
  // Index 1 is January (Sunday for the day names); index 0 stays empty.
  std::array<std::string, 13> LongMonthNames{};
  /// Jan to Dec at 1 to 12.
  std::array<std::string, 13> ShortMonthNames{};
  /// Sunday to Saturday at 1 to 7.
  std::array<std::string, 8> LongDayNames{};
  /// Sun to Sat at 1 to 7.
  std::array<std::string, 8> ShortDayNames{};
  // A one- or two-digit year read by StrToDate lands in the 100 years that
  // start this many years before the current year; 0 takes the current century.
  int TwoDigitYearCenturyWindow = 0;

  /// One- or two-letter day names (index 1 Sunday), for a column too narrow for ShortDayNames.
  std::array<std::string, 8> NarrowDayNames{};
  ///@{
  /// The locale's week: first day (0 Sunday .. 6 Saturday), the weekend as a
  /// bit set (bit n for day n; 65 is Saturday and Sunday), and how many days
  /// of the new year the first week of the year must hold.
  int FirstDayOfWeek = 0;
  unsigned WeekEndDays = 65;
  int MinimalDaysInFirstWeek = 1;
  ///@}
  /// Text runs right to left in this locale (Arabic, Hebrew, Persian...).
  bool RightToLeft = false;
  /// The ICU name the settings came from ("de_DE"); "en_US" for the built-in ones.
  std::string LocaleName = "en_US";

  TFormatSettings();  // English (United States) names and patterns
};

// The settings in use. The first call fills them from the process locale.
LC_SYSTEM_API TFormatSettings& FormatSettings();

// The settings of an ICU locale ("de_DE", "en_US", "ja_JP"; "de-DE" works too),
// without installing them. EConvertError naming the locale when ICU has no data
// for its language.
LC_SYSTEM_API TFormatSettings FormatSettingsFor(const std::string& icuLocale);

// Installs the settings of an ICU locale; on error the settings in use stay.
LC_SYSTEM_API void LoadFormatSettings(const std::string& icuLocale);

/// A whole number in the digits of the settings' locale (Arabic-Indic under
/// ar_EG, Latin under de_DE), without grouping separators.
LC_SYSTEM_API std::string LocaleDigits(int value);

// Back to the process locale's settings.
LC_SYSTEM_API void ResetFormatSettings();

// The ICU name of the process locale: "de_DE" for LANG=de_DE.UTF-8, "en_US_POSIX"
// for the C and POSIX locales.
LC_SYSTEM_API std::string ProcessLocaleName();

}  // namespace plat
