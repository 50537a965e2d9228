#include "platform/system/locale.h"

#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/ucal.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/system/exceptions.h"

namespace plat {

TFormatSettings::TFormatSettings() {
  static const char* const kLongMonths[] = {"January", "February", "March",     "April",
                                            "May",     "June",     "July",      "August",
                                            "September", "October", "November", "December"};
  static const char* const kLongDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
  for (int i = 0; i < 12; ++i) {
    LongMonthNames[i + 1] = kLongMonths[i];
    ShortMonthNames[i + 1] = LongMonthNames[i + 1].substr(0, 3);
  }
  for (int i = 0; i < 7; ++i) {
    LongDayNames[i + 1] = kLongDays[i];
    ShortDayNames[i + 1] = LongDayNames[i + 1].substr(0, 3);
    NarrowDayNames[i + 1] = LongDayNames[i + 1].substr(0, 1);
  }
}

namespace {

std::string Utf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

// One piece of an ICU pattern: a run of one pattern letter, a quoted literal,
// or one other character.
struct TPatternToken {
  enum Kind { Letters, Quoted, Other } kind;
  char letter = 0;
  int count = 0;
  std::string text;  // literal text for Quoted and Other
};

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::vector<TPatternToken> Tokenize(const std::string& p) {
  std::vector<TPatternToken> tokens;
  for (std::size_t i = 0; i < p.size();) {
    char c = p[i];
    if (IsAsciiLetter(c)) {
      std::size_t j = i;
      while (j < p.size() && p[j] == c) ++j;
      tokens.push_back({TPatternToken::Letters, c, static_cast<int>(j - i), {}});
      i = j;
    } else if (c == '\'') {
      // '' is a quote character, inside or outside a quoted section.
      std::string text;
      ++i;
      if (i < p.size() && p[i] == '\'') {
        tokens.push_back({TPatternToken::Quoted, 0, 0, "'"});
        ++i;
        continue;
      }
      while (i < p.size()) {
        if (p[i] == '\'') {
          if (i + 1 < p.size() && p[i + 1] == '\'') {
            text += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        text += p[i++];
      }
      tokens.push_back({TPatternToken::Quoted, 0, 0, text});
    } else {
      tokens.push_back({TPatternToken::Other, 0, 0, std::string(1, c)});
      ++i;
    }
  }
  return tokens;
}

// A literal in our format letters: quoted unless it is harmless as it stands.
std::string Literal(const std::string& text) {
  bool plain = true;
  for (char c : text)
    if (IsAsciiLetter(c) || c == '/' || c == ':' || c == '"' || c == '\'') plain = false;
  if (plain) return text;
  if (text.find('"') == std::string::npos) return "\"" + text + "\"";
  if (text.find('\'') == std::string::npos) return "'" + text + "'";
  std::string out;
  for (char c : text) {
    const char quote = c == '"' ? '\'' : '"';
    out += quote;
    out += c;
    out += quote;
  }
  return out;
}

bool IsDayLetter(char c) { return c == 'd'; }
bool IsMonthLetter(char c) { return c == 'M' || c == 'L'; }
bool IsYearLetter(char c) { return c == 'y' || c == 'u' || c == 'U' || c == 'r'; }
bool IsWeekdayLetter(char c) { return c == 'E' || c == 'c' || c == 'e'; }

std::string MonthRun(int count) { return std::string(count > 4 ? 4 : count, 'M'); }

std::string TrimSpaces(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

// The short date pattern: three fields in ICU's order joined by one separator.
// Returns false when the pattern is not made of one day, month and year field.
bool MapShortDate(const std::string& pattern, std::string& format, char& separator) {
  std::vector<std::string> fields;
  bool seenDay = false, seenMonth = false, seenYear = false;
  char sep = 0;
  bool spaceBetween = false;
  for (const TPatternToken& t : Tokenize(pattern)) {
    if (t.kind == TPatternToken::Letters) {
      if (IsDayLetter(t.letter) && !seenDay) {
        fields.push_back(t.count >= 2 ? "dd" : "d");
        seenDay = true;
      } else if (IsMonthLetter(t.letter) && !seenMonth) {
        fields.push_back(MonthRun(t.count));
        seenMonth = true;
      } else if (IsYearLetter(t.letter) && !seenYear) {
        fields.push_back("yyyy");
        seenYear = true;
      } else if (t.letter == 'G') {
        continue;  // an era names no field of ours
      } else {
        return false;
      }
    } else if (!fields.empty() && fields.size() < 3 && sep == 0) {
      for (char c : t.text) {
        // One byte must do: a separator outside ASCII counts as a blank.
        if (c == ' ' || static_cast<unsigned char>(c) >= 0x80) spaceBetween = true;
        else if (sep == 0) sep = c;
      }
    }
  }
  if (fields.size() != 3) return false;
  if (sep == 0) sep = spaceBetween ? ' ' : '/';
  separator = sep;
  format = fields[0] + sep + fields[1] + sep + fields[2];
  return true;
}

std::string MapLongDate(const std::string& pattern) {
  std::string out;
  for (const TPatternToken& t : Tokenize(pattern)) {
    if (t.kind != TPatternToken::Letters) {
      out += Literal(t.text);
    } else if (IsDayLetter(t.letter)) {
      out += t.count >= 2 ? "dd" : "d";
    } else if (IsMonthLetter(t.letter)) {
      out += MonthRun(t.count);
    } else if (IsYearLetter(t.letter)) {
      out += "yyyy";
    } else if (IsWeekdayLetter(t.letter)) {
      out += t.count >= 4 ? "dddd" : "ddd";
    }
    // Eras, quarters and the like have no letter of ours: dropped.
  }
  return TrimSpaces(out);
}

// A time pattern in our letters; the first separator between fields is the
// time separator.
std::string MapTime(const std::string& pattern, char* separator) {
  std::string out;
  bool afterField = false;
  for (const TPatternToken& t : Tokenize(pattern)) {
    if (t.kind != TPatternToken::Letters) {
      if (separator && afterField && *separator == 0)
        for (char c : t.text)
          if (c != ' ' && *separator == 0) *separator = c;
      // The separator between the fields stays the placeholder ':'.
      out += t.text == ":" ? std::string(":") : Literal(t.text);
      continue;
    }
    switch (t.letter) {
      case 'h': case 'H': case 'k': case 'K': out += t.count >= 2 ? "hh" : "h"; afterField = true; break;
      case 'm': out += t.count >= 2 ? "nn" : "n"; afterField = true; break;
      case 's': out += t.count >= 2 ? "ss" : "s"; afterField = true; break;
      case 'a': case 'b': case 'B': out += "AM/PM"; break;
      default: break;
    }
  }
  return TrimSpaces(out);
}

std::string PatternOf(icu::DateFormat* format) {
  icu::UnicodeString p;
  if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format)) simple->toPattern(p);
  // ICU puts no-break spaces in some patterns ("h:mm\u202Fa"); texts typed by
  // people and read back by StrToDate have plain ones.
  p.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x202F)), icu::UnicodeString(" "));
  p.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x00A0)), icu::UnicodeString(" "));
  return Utf8(p);
}

// The shape of the week from ICU's calendar data for the locale's region.
void ReadWeekData(const std::string& icuLocale, TFormatSettings& fs) {
  fs.LocaleName = icuLocale;
  UErrorCode status = U_ZERO_ERROR;
  UCalendar* cal = ucal_open(nullptr, 0, icuLocale.c_str(), UCAL_GREGORIAN, &status);
  if (U_SUCCESS(status) && cal) {
    fs.FirstDayOfWeek = ucal_getAttribute(cal, UCAL_FIRST_DAY_OF_WEEK) - UCAL_SUNDAY;
    fs.MinimalDaysInFirstWeek = ucal_getAttribute(cal, UCAL_MINIMAL_DAYS_IN_FIRST_WEEK);
    unsigned weekend = 0;
    for (int d = UCAL_SUNDAY; d <= UCAL_SATURDAY; ++d) {
      UErrorCode s = U_ZERO_ERROR;
      const UCalendarWeekdayType type = ucal_getDayOfWeekType(cal, static_cast<UCalendarDaysOfWeek>(d), &s);
      // A day the weekend starts or ends in counts as weekend: the grid paints whole days.
      if (U_SUCCESS(s) && type != UCAL_WEEKDAY) weekend |= 1u << (d - UCAL_SUNDAY);
    }
    fs.WeekEndDays = weekend;
  }
  if (cal) ucal_close(cal);
  fs.RightToLeft = uloc_isRightToLeft(icuLocale.c_str()) != 0;
}

}  // namespace

std::string LocaleDigits(int value) {
  const std::string& locale = FormatSettings().LocaleName;
  UErrorCode status = U_ZERO_ERROR;
  UNumberFormat* nf = unum_open(UNUM_DECIMAL, nullptr, 0, locale.c_str(), nullptr, &status);
  std::string out;
  if (U_SUCCESS(status) && nf) {
    unum_setAttribute(nf, UNUM_GROUPING_USED, 0);
    UChar buffer[32];
    const std::int32_t n = unum_format(nf, value, buffer, 32, nullptr, &status);
    if (U_SUCCESS(status)) icu::UnicodeString(buffer, n).toUTF8String(out);
  }
  if (nf) unum_close(nf);
  return out.empty() ? std::to_string(value) : out;
}

TFormatSettings FormatSettingsFor(const std::string& icuLocale) {
  icu::Locale loc(icuLocale.c_str());
  UErrorCode status = U_ZERO_ERROR;
  icu::DateFormatSymbols symbols(loc, status);
  // ICU quietly falls back to its default locale for a language it does not
  // know; that would hand out English names for "xx_YY".
  bool known = !loc.isBogus() && U_SUCCESS(status) && *loc.getLanguage() != '\0';
  if (known) {
    UErrorCode s2 = U_ZERO_ERROR;
    icu::Locale valid = symbols.getLocale(ULOC_VALID_LOCALE, s2);
    known = U_SUCCESS(s2) && std::string(valid.getLanguage()) == loc.getLanguage();
  }
  if (!known) throw EConvertError("'" + icuLocale + "' is not a known locale");

  TFormatSettings fs;
  // Our dates are Gregorian; a locale whose own calendar is another (Islamic,
  // Persian, Buddhist...) has Gregorian patterns too, in its own field order.
  icu::Locale gregorian(loc);
  UErrorCode keywordStatus = U_ZERO_ERROR;
  gregorian.setKeywordValue("calendar", "gregorian", keywordStatus);
  if (U_FAILURE(keywordStatus)) gregorian = loc;
  std::unique_ptr<icu::DateFormat> shortDate(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, gregorian));
  std::unique_ptr<icu::DateFormat> longDate(icu::DateFormat::createDateInstance(icu::DateFormat::kLong, gregorian));
  std::unique_ptr<icu::DateFormat> shortTime(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, gregorian));
  std::unique_ptr<icu::DateFormat> longTime(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, gregorian));
  if (shortDate) {
    std::string format;
    char sep = '/';
    if (MapShortDate(PatternOf(shortDate.get()), format, sep)) {
      fs.ShortDateFormat = format;
      fs.DateSeparator = sep;
    }
  }
  if (longDate) {
    std::string mapped = MapLongDate(PatternOf(longDate.get()));
    if (!mapped.empty()) fs.LongDateFormat = mapped;
  }
  if (longTime) {
    char sep = 0;
    std::string mapped = MapTime(PatternOf(longTime.get()), &sep);
    if (!mapped.empty()) fs.LongTimeFormat = mapped;
    fs.TimeSeparator = sep ? sep : ':';
  }
  if (shortTime) {
    std::string mapped = MapTime(PatternOf(shortTime.get()), nullptr);
    if (!mapped.empty()) fs.ShortTimeFormat = mapped;
  }

  std::int32_t count = 0;
  const icu::UnicodeString* months =
      symbols.getMonths(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE);
  for (int i = 0; i < 12 && i < count; ++i) fs.LongMonthNames[i + 1] = Utf8(months[i]);
  months = symbols.getMonths(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::ABBREVIATED);
  for (int i = 0; i < 12 && i < count; ++i) fs.ShortMonthNames[i + 1] = Utf8(months[i]);
  // ICU's weekday arrays already run from index 1 (Sunday) to 7.
  const icu::UnicodeString* days =
      symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE);
  for (int i = 1; i <= 7 && i < count; ++i) fs.LongDayNames[i] = Utf8(days[i]);
  days = symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::ABBREVIATED);
  for (int i = 1; i <= 7 && i < count; ++i) fs.ShortDayNames[i] = Utf8(days[i]);
  days = symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::NARROW);
  for (int i = 1; i <= 7 && i < count; ++i) fs.NarrowDayNames[i] = Utf8(days[i]);
  ReadWeekData(icuLocale, fs);
  const icu::UnicodeString* ampm = symbols.getAmPmStrings(count);
  if (count >= 2) {
    fs.TimeAMString = Utf8(ampm[0]);
    fs.TimePMString = Utf8(ampm[1]);
  }
  return fs;
}

std::string ProcessLocaleName() {
  std::string name;
  if (const char* current = std::setlocale(LC_TIME, nullptr)) name = current;
  auto isPlain = [](const std::string& n) {
    return n.empty() || n == "C" || n == "POSIX" || n.rfind("C.", 0) == 0;
  };
  // A program that never called setlocale still runs in the user's locale.
  if (isPlain(name)) {
    name.clear();
    for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
      const char* v = std::getenv(var);
      if (v && *v) {
        name = v;
        break;
      }
    }
  }
  std::size_t cut = name.find_first_of(".@");
  if (cut != std::string::npos) name.erase(cut);
  if (name.empty() || name == "C" || name == "POSIX") return "en_US_POSIX";
  return name;
}

namespace {

TFormatSettings ProcessSettings() {
  try {
    return FormatSettingsFor(ProcessLocaleName());
  } catch (const Exception&) {
  }
  try {
    return FormatSettingsFor("en_US_POSIX");
  } catch (const Exception&) {
    return TFormatSettings();  // no ICU data at all: the built-in English settings
  }
}

}  // namespace

TFormatSettings& FormatSettings() {
  static TFormatSettings settings = ProcessSettings();
  return settings;
}

void LoadFormatSettings(const std::string& icuLocale) { FormatSettings() = FormatSettingsFor(icuLocale); }

void ResetFormatSettings() { FormatSettings() = ProcessSettings(); }

}  // namespace plat
