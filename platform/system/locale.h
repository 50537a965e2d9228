#pragma once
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

struct TFormatSettings {
  std::string ShortDateFormat = "M/d/yyyy";
  std::string LongDateFormat = "MMMM d, yyyy";
  std::string ShortTimeFormat = "h:nn AM/PM";
  std::string LongTimeFormat = "h:nn:ss AM/PM";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  char DateSeparator = '/';
  char TimeSeparator = ':';
  // Index 1 is January (Sunday for the day names); index 0 stays empty.
  std::array<std::string, 13> LongMonthNames{};
  std::array<std::string, 13> ShortMonthNames{};
  std::array<std::string, 8> LongDayNames{};
  std::array<std::string, 8> ShortDayNames{};
  // A one- or two-digit year read by StrToDate lands in the 100 years that
  // start this many years before the current year; 0 takes the current century.
  int TwoDigitYearCenturyWindow = 0;

  /// One- or two-letter day names (index 1 Sunday), for a column too narrow for ShortDayNames.
  std::array<std::string, 8> NarrowDayNames{};
  /// The locale's week: first day (0 Sunday .. 6 Saturday), the weekend as a
  /// bit set (bit n for day n; 65 is Saturday and Sunday), and how many days
  /// of the new year the first week of the year must hold.
  int FirstDayOfWeek = 0;
  unsigned WeekEndDays = 65;
  int MinimalDaysInFirstWeek = 1;
  /// Text runs right to left in this locale (Arabic, Hebrew, Persian...).
  bool RightToLeft = false;
  /// The ICU name the settings came from ("de_DE"); "en_US" for the built-in ones.
  std::string LocaleName = "en_US";

  TFormatSettings();  // English (United States) names and patterns
};

// The settings in use. The first call fills them from the process locale.
TFormatSettings& FormatSettings();

// The settings of an ICU locale ("de_DE", "en_US", "ja_JP"; "de-DE" works too),
// without installing them. EConvertError naming the locale when ICU has no data
// for its language.
TFormatSettings FormatSettingsFor(const std::string& icuLocale);

// Installs the settings of an ICU locale; on error the settings in use stay.
void LoadFormatSettings(const std::string& icuLocale);

/// A whole number in the digits of the settings' locale (Arabic-Indic under
/// ar_EG, Latin under de_DE), without grouping separators.
std::string LocaleDigits(int value);

// Back to the process locale's settings.
void ResetFormatSettings();

// The ICU name of the process locale: "de_DE" for LANG=de_DE.UTF-8, "en_US_POSIX"
// for the C and POSIX locales.
std::string ProcessLocaleName();

}  // namespace plat
