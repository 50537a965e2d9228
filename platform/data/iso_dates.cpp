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
  const std::string& s;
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

bool TryIsoToDateTime(const std::string& text, TDateTime& value) {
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

}  // namespace plat
