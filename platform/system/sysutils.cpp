/*
 * Reads and writes integers as text, trims and changes the case of byte strings, encodes single
 * characters as UTF-8 and fills printf-like patterns. The integer readers form a chain: StrToInt
 * and StrToIntDef call TryStrToInt, which narrows what ValInt parsed, and they differ in how they
 * answer a failure. Format walks its pattern once, rebuilds each specifier and hands numbers to
 * the C formatter through CFormat, but pads and cuts text itself. Nothing is kept between calls.
 */
#include "platform/system/sysutils.h"

#include <climits>
#include <cstdio>
#include <vector>

#include "platform/system/exceptions.h"

namespace plat {

std::string IntToStr(long long value) { return std::to_string(value); }

bool ValInt(std::string_view text, long long& value) {
  std::size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Catches an empty text, blanks alone and a lone sign. Blanks after the digits fail in the loop
  // below, and value is written only on success.
  if (i >= n) return false;
  unsigned long long acc = 0;
  // The negative side reaches one further than the positive, so the sign must be known before the
  // digits are read.
  const unsigned long long limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
  for (; i < n; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    acc = acc * 10 + static_cast<unsigned long long>(c - '0');
    if (acc > limit) return false;
  }
  // Negating while still unsigned avoids the signed overflow that -9223372036854775808 would
  // cause.
  value = negative ? static_cast<long long>(0 - acc) : static_cast<long long>(acc);
  return true;
}

bool TryStrToInt(const std::string& text, int& value) {
  long long v = 0;
  // The range test runs on the 64-bit number, before the cast could cut it; on failure value keeps
  // what the caller had in it.
  if (!ValInt(text, v) || v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

int StrToInt(const std::string& text) {
  int v = 0;
  if (!TryStrToInt(text, v)) throw EConvertError("'" + text + "' is not a valid integer value");
  return v;
}

int StrToIntDef(const std::string& text, int fallback) {
  int v = 0;
  return TryStrToInt(text, v) ? v : fallback;
}

// Without the unsigned cast, bytes from 0x80 up would be negative where char is signed, and the
// bytes of UTF-8 letters would be trimmed as blanks.
static bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string TrimLeft(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return s.substr(i);
}

std::string TrimRight(const std::string& s) {
  std::size_t n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return s.substr(0, n);
}

std::string Trim(const std::string& s) { return TrimLeft(TrimRight(s)); }

std::string UpperCase(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string LowerCase(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

std::string EncodeUtf8(char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: U+20AC gives E2 82 AC.
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

bool SameText(const std::string& a, const std::string& b) { return UpperCase(a) == UpperCase(b); }

namespace {

// One C conversion, into a text as long as it needs.
template <class T>
std::string CFormat(const std::string& conversion, T value) {
  // The first call only measures. The buffer needs one more byte for the closing NUL, which
  // pop_back removes: "%5lld" with 42 measures 5, allocates 6 and returns 5 characters.
  int n = std::snprintf(nullptr, 0, conversion.c_str(), value);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), conversion.c_str(), value);
  out.pop_back();
  return out;
}

}  // namespace

std::string Format(const std::string& pattern, std::initializer_list<TFormatArg> args) {
  const std::vector<TFormatArg> argv(args);
  std::size_t next = 0;
  std::string out;
  // Always throws, so the code after a failed test can rely on the tested condition, such as a
  // non-null pointer from get_if.
  auto fail = [&]() -> void {
    throw EConvertError("Format '" + pattern + "' invalid or incompatible with argument");
  };
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c != '%') {
      out += c;
      continue;
    }
    if (++i >= pattern.size()) fail();
    // Handled before any argument is fetched, so "%%" uses none up.
    if (pattern[i] == '%') {
      out += '%';
      continue;
    }
    std::string conversion = "%";
    if (pattern[i] == '-') conversion += pattern[i++];
    std::size_t widthDigits = 0;
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
      conversion += pattern[i++];
      ++widthDigits;
    }
    int precision = -1;
    if (i < pattern.size() && pattern[i] == '.') {
      conversion += pattern[i++];
      precision = 0;
      while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
        // Stops growing once past 999999, so a long run of digits cannot overflow the int; the
        // value reached is still large enough to be refused below.
        if (precision <= 999999) precision = precision * 10 + (pattern[i] - '0');
        conversion += pattern[i++];
      }
    }
    // Six digits of width or precision are plenty; more would only allocate.
    if (widthDigits > 6 || precision > 999999) fail();
    // A pattern that ends inside a specifier fails here too. Arguments left over at the end are
    // ignored.
    if (i >= pattern.size() || next >= argv.size()) fail();
    char kind = static_cast<char>(pattern[i] | 0x20);  // specifiers are case-insensitive
    const auto& value = argv[next++].Value();
    switch (kind) {
      case 's': {
        const std::string* s = std::get_if<std::string>(&value);
        if (!s) fail();
        // %s pads or cuts the text itself: the C routine would stop at a NUL byte.
        std::string text = precision >= 0 ? s->substr(0, precision) : *s;
        // Reads the width back from the digits before the dot. "%-8.3s" with "January" cuts the
        // text to "Jan", finds width 8 and adds 5 blanks on the right. Width and precision both
        // count bytes.
        std::size_t width = 0;
        for (char ch : conversion)
          if (ch == '.') break;
          else if (ch >= '0' && ch <= '9') width = width * 10 + (ch - '0');
        std::size_t pad = width > text.size() ? width - text.size() : 0;
        if (conversion.size() > 1 && conversion[1] == '-') out += text + std::string(pad, ' ');
        else out += std::string(pad, ' ') + text;
        break;
      }
      case 'd':
      case 'u':
      case 'x': {
        const long long* v = std::get_if<long long>(&value);
        if (!v) fail();
        // The length modifier must match the 64-bit type that TFormatArg stores integers in. Hex
        // digits come out in upper case: 255 gives "FF".
        out += CFormat(conversion + (kind == 'd' ? "lld" : kind == 'u' ? "llu" : "llX"), *v);
        break;
      }
      case 'f':
      case 'e':
      case 'g':
      case 'n': {
        double d = 0;
        // Integers are accepted for floating specifiers, while the integer specifiers above refuse
        // a double.
        if (auto* f = std::get_if<double>(&value)) d = *f;
        else if (auto* l = std::get_if<long long>(&value)) d = static_cast<double>(*l);
        else fail();
        // Without a precision, two decimals are used, so "%f" with 3.14159 gives "3.14"; g keeps
        // the C default.
        if (precision < 0 && kind != 'g') conversion += ".2";
        // n must become f, because to the C routine %n means storing a count through a pointer.
        out += CFormat(conversion + (kind == 'n' ? 'f' : kind), d);
        break;
      }
      default:
        fail();
    }
  }
  return out;
}

}  // namespace plat
