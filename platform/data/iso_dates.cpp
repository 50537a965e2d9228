#include "platform/data/iso_dates.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace plat {

namespace {

constexpr long long kMsPerDay = 86400000LL;

// Day and millisecond of the day, rounded to the millisecond so that a value a
// hair before midnight prints as the next day rather than as 24:00:00.
void Split(TDateTime value, long long& day, long long& ms) {
  long long total = std::llround(value * static_cast<double>(kMsPerDay));
  day = total / kMsPerDay;
  ms = total % kMsPerDay;
  if (ms < 0) {
    ms += kMsPerDay;
    --day;
  }
}

std::string DatePart(long long day) {
  std::uint16_t y, m, d;
  DecodeDate(static_cast<double>(day), y, m, d);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04u-%02u-%02u", unsigned(y), unsigned(m), unsigned(d));
  return buf;
}

std::string TimePart(long long ms) {
  char buf[24];
  unsigned h = unsigned(ms / 3600000), n = unsigned(ms / 60000 % 60), s = unsigned(ms / 1000 % 60),
           z = unsigned(ms % 1000);
  if (z) std::snprintf(buf, sizeof buf, "%02u:%02u:%02u.%03u", h, n, s, z);
  else std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", h, n, s);
  return buf;
}

struct Reader {
  std::string_view s;
  size_t i = 0;
  bool Digits(int count, int& out) {
    out = 0;
    for (int k = 0; k < count; ++k) {
      if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
      out = out * 10 + (s[i++] - '0');
    }
    return true;
  }
  bool Char(char c) {
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  bool AtEnd() const { return i == s.size(); }
};

bool ReadTime(Reader& r, double& fraction) {
  int h, n, sec = 0;
  if (!r.Digits(2, h) || !r.Char(':') || !r.Digits(2, n)) return false;
  double frac = 0;
  if (r.Char(':')) {
    if (!r.Digits(2, sec)) return false;
    if (r.Char('.')) {
      double scale = 0.1;
      bool any = false;
      while (r.i < r.s.size() && std::isdigit(static_cast<unsigned char>(r.s[r.i]))) {
        frac += (r.s[r.i++] - '0') * scale;
        scale /= 10;
        any = true;
      }
      if (!any) return false;
    }
  }
  if (h > 23 || n > 59 || sec > 59) return false;
  // Milliseconds are the platform's resolution.
  double ms = std::round(frac * 1000.0);
  if (ms >= 1000) ms = 999;
  fraction = (h * 3600000.0 + n * 60000.0 + sec * 1000.0 + ms) / kMsPerDay;
  return true;
}

// A zone offset (+HH, +HH:MM, +HHMM, Z) at the end of a time.
bool SkipZone(Reader& r) {
  if (r.AtEnd()) return true;
  if (r.Char('Z')) return r.AtEnd();
  if (!(r.Char('+') || r.Char('-'))) return false;
  int h, m;
  if (!r.Digits(2, h)) return false;
  if (r.Char(':')) {
    if (!r.Digits(2, m)) return false;
  } else if (!r.AtEnd() && !r.Digits(2, m)) {
    return false;
  }
  if (r.Char(':') && !r.Digits(2, m)) return false;
  return r.AtEnd();
}

// Days of the year before each month (non-leap).
constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
// Day 0 (30 December 1899) counted from 1 January of year 1 as day 1.
constexpr long kDayZero = 693594;

inline bool Digit2(std::string_view t, size_t i, int& out) {
  unsigned a = static_cast<unsigned>(t[i] - '0'), b = static_cast<unsigned>(t[i + 1] - '0');
  if (a > 9 || b > 9) return false;
  out = static_cast<int>(a * 10 + b);
  return true;
}

// YYYY-MM-DD at the start of t (t holds at least 10 characters) as the day
// number of its date.
inline bool FixedDay(std::string_view t, long& day) {
  int c, y2, m, d;
  if (t[4] != '-' || t[7] != '-' || !Digit2(t, 0, c) || !Digit2(t, 2, y2) || !Digit2(t, 5, m) || !Digit2(t, 8, d))
    return false;
  int y = c * 100 + y2;
  if (y < 1 || m < 1 || m > 12 || d < 1) return false;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  static constexpr int kLen[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d > kLen[m - 1] + (m == 2 && leap)) return false;
  long yy = y - 1;
  long days = yy * 365 + yy / 4 - yy / 100 + yy / 400 + kDaysBefore[m - 1] + (m > 2 && leap) + d;
  day = days - kDayZero;
  return true;
}

inline bool FixedDate(std::string_view t, TDateTime& date) {
  long day;
  if (!FixedDay(t, day)) return false;
  date = static_cast<double>(day);
  return true;
}

// HH:MM:SS at t[11] of a 19-character text, as hours, minutes and seconds.
inline bool FixedTime(std::string_view t, int& h, int& n, int& sec) {
  return t[10] == ' ' && t[13] == ':' && t[16] == ':' && Digit2(t, 11, h) && Digit2(t, 14, n) &&
         Digit2(t, 17, sec) && h <= 23 && n <= 59 && sec <= 59;
}

}  // namespace

std::string DateToIso(TDateTime value) {
  long long day, ms;
  Split(value, day, ms);
  return DatePart(day);
}

std::string TimeToIso(TDateTime value) {
  long long day, ms;
  Split(value, day, ms);
  return TimePart(ms);
}

std::string DateTimeToIso(TDateTime value) {
  long long day, ms;
  Split(value, day, ms);
  return DatePart(day) + " " + TimePart(ms);
}

bool IsDateInRange(TDateTime value) {
  // 1 January 0001 and 31 December 9999, inclusive of the last day's times.
  return value >= -693593.0 && value < 2958466.0;
}

bool TryIsoToDateTime(std::string_view text, TDateTime& value) {
  // The two layouts the engines write, without the general reader.
  if (text.size() == 10) {
    if (FixedDate(text, value)) return true;
  } else if (text.size() == 19) {
    TDateTime date;
    int h, n, sec;
    if (FixedTime(text, h, n, sec) && FixedDate(text, date)) {
      value = date + (h * 3600000.0 + n * 60000.0 + sec * 1000.0) / kMsPerDay;
      return true;
    }
  }
  Reader r{text};
  if (text.size() >= 5 && text[2] == ':') {
    double t;
    if (!ReadTime(r, t) || !SkipZone(r)) return false;
    value = t;
    return true;
  }
  int y, m, d;
  if (!r.Digits(4, y) || !r.Char('-') || !r.Digits(2, m) || !r.Char('-') || !r.Digits(2, d))
    return false;
  TDateTime date;
  if (!TryEncodeDate(y, m, d, date)) return false;
  if (r.AtEnd()) {
    value = date;
    return true;
  }
  if (!(r.Char(' ') || r.Char('T'))) return false;
  double t;
  if (!ReadTime(r, t) || !SkipZone(r)) return false;
  // The platform counts times before 1899 forward from the day, as DecodeTime does.
  value = date + t;
  return true;
}

bool TryIsoToDay(std::string_view text, std::int32_t& day) {
  long d;
  int h, n, sec;
  if ((text.size() == 10 || (text.size() == 19 && FixedTime(text, h, n, sec))) && FixedDay(text, d)) {
    day = static_cast<std::int32_t>(d);
    return true;
  }
  TDateTime v;
  if (!TryIsoToDateTime(text, v)) return false;
  day = Floor(v);
  return true;
}

}  // namespace plat
