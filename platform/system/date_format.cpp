// Date texts: DateToStr, StrToDate and FormatDateTime by the locale settings.
#include <cstdint>
#include <string>

#include "platform/system/dates.h"
#include "platform/system/exceptions.h"
#include "platform/system/locale.h"
#include "platform/system/sysutils.h"

namespace plat {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A value wider than the width is kept whole, not cut: Padded(7, 2) gives "07" and Padded(123, 2)
// gives "123".
std::string Padded(int value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
  return s;
}

// Only the characters of s are lowered, so word must be given in lower case. A text that ends
// before the word does is a mismatch.
bool StartsWithNoCase(const std::string& s, std::size_t at, const char* word) {
  for (std::size_t k = 0; word[k]; ++k)
    if (at + k >= s.size() || Lower(s[at + k]) != word[k]) return false;
  return true;
}

// Length of the am/pm token at `at`, 0 if there is none.
std::size_t AmPmLength(const std::string& f, std::size_t at) {
  if (StartsWithNoCase(f, at, "am/pm")) return 5;
  if (StartsWithNoCase(f, at, "ampm")) return 4;
  if (StartsWithNoCase(f, at, "a/p")) return 3;
  return 0;
}

// An am/pm token anywhere outside quotes switches the hours to the 12-hour clock.
bool UsesTwelveHours(const std::string& f) {
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] == '"' || f[i] == '\'') {
      std::size_t end = f.find(f[i], i + 1);
      // An unclosed quote makes the rest of the format literal, as in AppendFormatted, so no token
      // can follow.
      if (end == std::string::npos) return false;
      i = end;
    } else if (Lower(f[i]) == 'a' && AmPmLength(f, i)) {
      return true;
    }
  }
  return false;
}

// The position must lie inside f, because its character is read first. Case is ignored, so "Dd" is
// a run of two.
std::size_t RunLength(const std::string& f, std::size_t at) {
  char c = Lower(f[at]);
  std::size_t n = 0;
  while (at + n < f.size() && Lower(f[at + n]) == c) ++n;
  return n;
}

// Nested formats (ddddd, c, t...) may name each other; two levels are enough
// for every meaningful setting and stop a format that names itself.
constexpr int kMaxNesting = 2;

// Walks the format once, appending to out; nested formats call it again one level deeper. Each
// call works out its own 12-hour flag and hour state, so an am/pm token in the outer format does
// not change the hours of a nested t.
void AppendFormatted(std::string& out, const std::string& f, TDateTime date, int level) {
  if (level > kMaxNesting) return;
  const TFormatSettings& fs = FormatSettings();
  std::uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  DecodeDate(date, year, month, day);
  DecodeTime(date, hour, minute, second, msec);
  // This needs a look ahead over the whole format, since the am/pm token usually stands after the
  // hour it affects.
  const bool twelve = UsesTwelveHours(f);
  bool afterHour = false;  // an m right after an h is minutes
  for (std::size_t i = 0; i < f.size();) {
    const char c = f[i];
    const char lc = Lower(c);
    if (c == '"' || c == '\'') {
      std::size_t end = f.find(c, i + 1);
      if (end == std::string::npos) end = f.size();
      // An unclosed literal runs to the end of the format. For a quoted "at" at i = 0 the closing
      // quote is at 3, so 3 - 0 - 1 = 2 characters are copied.
      out.append(f, i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    const std::size_t n = RunLength(f, i);
    bool hourToken = false;
    switch (lc) {
      case 'd':
        if (n == 1) out += std::to_string(day);
        else if (n == 2) out += Padded(day, 2);
        else if (n == 3) out += fs.ShortDayNames[DayOfWeek(date)];
        else if (n == 4) out += fs.LongDayNames[DayOfWeek(date)];
        else if (n == 5) AppendFormatted(out, fs.ShortDateFormat, date, level + 1);
        else AppendFormatted(out, fs.LongDateFormat, date, level + 1);
        i += n;
        break;
      case 'm':
        // In "h:mm" the m's are minutes, but three or more m's stay a month name even after an
        // hour.
        if (afterHour && n <= 2) {
          out += n == 1 ? std::to_string(minute) : Padded(minute, 2);
        } else if (n == 1) {
          out += std::to_string(month);
        } else if (n == 2) {
          out += Padded(month, 2);
        } else if (month >= 1 && month <= 12) {
          // A day before year 1 decodes to month 0, which has no name, so the range test above
          // leaves the output unchanged.
          out += n == 3 ? fs.ShortMonthNames[month] : fs.LongMonthNames[month];
        }
        i += n;
        break;
      case 'y':
        out += n <= 2 ? Padded(year % 100, 2) : Padded(year, 4);
        i += n;
        break;
      case 'h': {
        int h = hour;
        if (twelve) {
          // Hour 0 becomes 12, 12 stays 12 and 13 becomes 1.
          h %= 12;
          if (h == 0) h = 12;
        }
        out += n == 1 ? std::to_string(h) : Padded(h, 2);
        hourToken = true;
        i += n;
        break;
      }
      case 'n':
        out += n == 1 ? std::to_string(minute) : Padded(minute, 2);
        i += n;
        break;
      case 's':
        out += n == 1 ? std::to_string(second) : Padded(second, 2);
        i += n;
        break;
      case 'z':
        out += n < 3 ? std::to_string(msec) : Padded(msec, 3);
        i += n;
        break;
      case 't':
        AppendFormatted(out, n == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, date, level + 1);
        i += n;
        break;
      case 'c':
        AppendFormatted(out, fs.ShortDateFormat, date, level + 1);
        // The decoded parts decide, not the raw fraction, so a moment that rounds to midnight's
        // first millisecond count of zero prints as a date alone.
        if (hour || minute || second || msec) {
          out += ' ';
          AppendFormatted(out, fs.LongTimeFormat, date, level + 1);
        }
        i += n;
        break;
      case 'a': {
        std::size_t len = AmPmLength(f, i);
        const bool pm = hour >= 12;
        // For "AM/PM" the second half starts three characters in; for "a/p" the second letter is
        // two in. Only "ampm" uses the locale's own texts.
        if (len == 5) out.append(f, pm ? i + 3 : i, 2);  // in the token's own case
        else if (len == 3) out += f[pm ? i + 2 : i];
        else if (len == 4) out += pm ? fs.TimePMString : fs.TimeAMString;
        else out += c;
        // An a that starts no token is copied as it is, and the index must still move on by one or
        // the loop would not end.
        i += len ? len : 1;
        break;
      }
      case '/':
        out += fs.DateSeparator;
        ++i;
        break;
      case ':':
        out += fs.TimeSeparator;
        ++i;
        break;
      default:
        out += c;
        ++i;
        break;
    }
    // In "h:mm" the colon keeps the flag, while in "h:nn mm" the n clears it, so that mm is the
    // month. Quoted literals continue the loop earlier and so keep the flag too.
    if (hourToken) afterHour = true;
    else if (lc >= 'a' && lc <= 'z') afterHour = false;  // separators between keep it
  }
}

}  // namespace

std::string FormatDateTime(const std::string& format, TDateTime date) {
  std::string out;
  // Only the outermost format gets this default; an empty nested setting adds nothing.
  AppendFormatted(out, format.empty() ? std::string("c") : format, date, 0);
  return out;
}

std::string DateToStr(TDateTime date) { return FormatDateTime("ddddd", date); }

// Works in three steps: find the field order, read the numbers, then assign them to day, month and
// year. The date is written only by TryEncodeDate on success, so a caller's value survives a
// failed parse.
bool TryStrToDate(const std::string& text, TDateTime& date) {
  const TFormatSettings& fs = FormatSettings();
  // Field order: the first d, m and y of the short format, outside quotes.
  std::string order;
  const std::string& f = fs.ShortDateFormat;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] == '"' || f[i] == '\'') {
      std::size_t end = f.find(f[i], i + 1);
      if (end == std::string::npos) break;
      i = end;
      continue;
    }
    char lc = Lower(f[i]);
    // Repeated letters are skipped, so "dd.MM.yyyy" gives "dmy".
    if ((lc == 'd' || lc == 'm' || lc == 'y') && order.find(lc) == std::string::npos) order += lc;
  }
  if (order.size() != 3) order = "mdy";

  const std::string s = Trim(text);
  int values[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int fields = 0;
  // The step ++i passes over the separator just checked. A trailing separator, as in "1/2/",
  // therefore leads to an empty field and is refused, as is an empty text or a fourth field.
  for (std::size_t i = 0;; ++i) {
    if (fields == 3) return false;
    std::size_t start = i;
    int v = 0;
    // Digits past the fourth make the text no date; they are counted, not added.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
      if (i - start < 4) v = v * 10 + (s[i] - '0');
    int len = static_cast<int>(i - start);
    if (len == 0 || len > 4) return false;
    values[fields] = v;
    digits[fields] = len;
    ++fields;
    if (i == s.size()) break;
    if (s[i] != fs.DateSeparator) return false;
  }
  if (fields < 2) return false;

  std::uint16_t curYear = 0, curMonth = 0, curDay = 0;
  DecodeDate(Date(), curYear, curMonth, curDay);
  int year = curYear, month = 0, day = 0;
  int yearDigits = 4;
  int k = 0;
  for (char field : order) {
    // Skipping the year without advancing k keeps the numbers in step: with order "ymd", "3/4" is
    // month 3, day 4 of the current year.
    if (fields == 2 && field == 'y') continue;
    if (field == 'y') {
      year = values[k];
      yearDigits = digits[k];
    } else if (field == 'm') {
      month = values[k];
    } else {
      day = values[k];
    }
    ++k;
  }
  // The count of digits decides, not the value, so "0024" stays year 24. With current year 2024
  // and window 50, base is 1974 and its century 1900: 80 becomes 1980, while 30 gives 1930, which
  // lies before base and moves to 2030. With window 0 both fall in the 2000s.
  if (yearDigits <= 2) {
    const int window = fs.TwoDigitYearCenturyWindow;
    const int base = curYear - (window > 0 ? window : 0);
    year += base / 100 * 100;
    if (window > 0 && year < base) year += 100;
  }
  return TryEncodeDate(year, month, day, date);
}

TDateTime StrToDate(const std::string& text) {
  TDateTime date = 0;
  if (!TryStrToDate(text, date)) throw EConvertError("'" + text + "' is not a valid date");
  return date;
}

}  // namespace plat
