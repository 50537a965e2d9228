#pragma once
#include "platform/system/system_export.h"
// Text routines of the platform.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace plat {

// Decimal text of an integer: no leading zeros or blanks.
LC_SYSTEM_API std::string IntToStr(long long value);

// The class library's Val rule for integers: optional leading blanks, an
// optional sign, then at least one decimal digit and nothing else. Returns
// false for any other text (an empty text included) or on overflow of 64 bits.
LC_SYSTEM_API bool ValInt(std::string_view text, long long& value);

// Whole-text conversion to a 32-bit integer by the Val rule; EConvertError
// naming the text for anything else (also out of the 32-bit range).
LC_SYSTEM_API int StrToInt(const std::string& text);
/// True and the number when `text` reads as an int.
LC_SYSTEM_API bool TryStrToInt(const std::string& text, int& value);
/// The number `text` reads as, or `fallback`.
LC_SYSTEM_API int StrToIntDef(const std::string& text, int fallback);

// Without leading and trailing blanks and control characters (code <= 32).
LC_SYSTEM_API std::string Trim(const std::string& s);
/// `s` without leading blanks and control characters.
LC_SYSTEM_API std::string TrimLeft(const std::string& s);
/// `s` without trailing blanks and control characters.
LC_SYSTEM_API std::string TrimRight(const std::string& s);
// Only the letters a to z (A to Z) change; other bytes stay.
LC_SYSTEM_API std::string UpperCase(const std::string& s);
/// `s` with A to Z in lower case.
LC_SYSTEM_API std::string LowerCase(const std::string& s);
/// True when `a` and `b` are equal ignoring the case of A to Z.
LC_SYSTEM_API bool SameText(const std::string& a, const std::string& b);

// The UTF-8 bytes of one character (code points above U+10FFFF and
// surrogates come out as U+FFFD).
LC_SYSTEM_API std::string EncodeUtf8(char32_t c);

// One argument of Format.
class LC_SYSTEM_API TFormatArg {
 public:
  ///@{
  /// An integer, float or text argument (a null char pointer is an empty text).
  TFormatArg(int v) : FValue(static_cast<long long>(v)) {}
  TFormatArg(long v) : FValue(static_cast<long long>(v)) {}
  TFormatArg(long long v) : FValue(v) {}
  TFormatArg(unsigned v) : FValue(static_cast<long long>(v)) {}
  TFormatArg(unsigned long v) : FValue(static_cast<long long>(v)) {}
  TFormatArg(double v) : FValue(v) {}
  TFormatArg(const char* v) : FValue(std::string(v ? v : "")) {}
  TFormatArg(const std::string& v) : FValue(v) {}
  ///@}
  /// The argument's value.
  const std::variant<long long, double, std::string>& Value() const { return FValue; }

 private:
  std::variant<long long, double, std::string> FValue;
};

// Fills a pattern: %s text, %d decimal, %u unsigned, %x hex, %f %e %g %n
// floating, %% a percent sign; each with optional '-', width and .precision.
// A specifier that does not match its argument, or too few arguments, raises
// EConvertError naming the pattern.
LC_SYSTEM_API std::string Format(const std::string& pattern, std::initializer_list<TFormatArg> args);

}  // namespace plat
