/*
 * Checks number parsing, number output, trimming, case changes and the Format function. Valid
 * inputs are compared with exact results. Invalid ones must raise EConvertError with the offending
 * text or pattern in the message, so the failure tables run each entry inside a try block.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/system/exceptions.h"
#include "platform/system/sysutils.h"

using namespace plat;

namespace {

TEST(StrToInt, ReadsDecimalTextsByTheValRule) {
  // Leading blanks and a plus sign are accepted, and leading zeros do not mean octal. The smallest
  // value is written as a difference because 2147483648 is not an int literal.
  const std::pair<const char*, int> good[] = {
      {"0", 0},   {"42", 42},         {"-12", -12},           {"+7", 7},
      {"  42", 42}, {"007", 7}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
  };
  for (const auto& [text, value] : good) EXPECT_EQ(StrToInt(text), value) << text;
}

TEST(StrToInt, AnythingElseRaisesNamingTheText) {
  const char* bad[] = {"", " ", "42 ", "4 2", "1a", "0x10", "$10", "--1", "-", "+",
                       "2147483648", "-2147483649", "99999999999999999999", "1.0"};
  for (const char* text : bad) {
    // The 5 is a marker: a failed attempt must leave the output untouched.
    int v = 5;
    EXPECT_FALSE(TryStrToInt(text, v)) << text;
    EXPECT_EQ(v, 5);
    EXPECT_EQ(StrToIntDef(text, -1), -1);
    try {
      StrToInt(text);
      ADD_FAILURE() << "no error for '" << text << "'";
    } catch (const EConvertError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("'") + text + "'"), std::string::npos);
    }
  }
  long long big = 0;
  // The negative limit has no positive counterpart in 64 bits, so the same digits are valid with a
  // minus sign and overflow without it.
  EXPECT_TRUE(ValInt("-9223372036854775808", big));
  EXPECT_EQ(big, INT64_MIN);
  EXPECT_FALSE(ValInt("9223372036854775808", big));
}

TEST(IntToStr, NoPaddingOrBlanks) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-36891), "-36891");
  EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
}

TEST(TextRoutines, TrimAndCase) {
  EXPECT_EQ(Trim("  a b \t\r\n"), "a b");
  EXPECT_EQ(Trim("\t \n"), "");
  EXPECT_EQ(TrimLeft("  x  "), "x  ");
  EXPECT_EQ(TrimRight("  x  "), "  x");
  // Only a to z change; UTF-8 bytes and other characters stay.
  EXPECT_EQ(UpperCase("abc-xyz_19 \xC3\xA4\xC3\xB6"), "ABC-XYZ_19 \xC3\xA4\xC3\xB6");
  EXPECT_EQ(LowerCase("ABC \xC3\x84"), "abc \xC3\x84");
  EXPECT_TRUE(SameText("TCalendar", "tcalENDAR"));
  EXPECT_FALSE(SameText("a", "b"));
}

TEST(Format, FillsSpecifiers) {
  EXPECT_EQ(Format("select %s from %s where d=%d", {"x", "t", 5}), "select x from t where d=5");
  // A width pads on the left, a minus sign pads on the right, and a precision on a text cuts it.
  EXPECT_EQ(Format("[%5d|%-5d|%-4s|%4s|%.2s]", {42, 42, "ab", "ab", "abcdef"}), "[   42|42   |ab  |  ab|ab]");
  EXPECT_EQ(Format("%x %u %%", {255, 7u}), "FF 7 %");
  // Without a precision, %f gives two decimals. 2.25 is exact in binary, so this tie goes to the
  // even digit, 2.2.
  EXPECT_EQ(Format("%f %.1f %g", {2.5, 2.25, 0.5}), "2.50 2.2 0.5");
  EXPECT_EQ(Format("%D %S", {3, "s"}), "3 s");
  // Texts longer than any buffer keep their width, and NUL bytes survive.
  std::string longText(2000, 'x');
  EXPECT_EQ(Format("%2010s", {longText}), std::string(10, ' ') + longText);
  EXPECT_EQ(Format("%s|", {std::string("a\0b", 3)}), std::string("a\0b|", 4));
  EXPECT_EQ(Format("%600d", {1}).size(), 600u);
}

TEST(Format, MismatchRaisesNamingThePattern) {
  // The rows cover wrong argument types, too few arguments, a pattern that ends after the percent
  // sign, an unknown letter and a width too large for 32 bits.
  const std::pair<const char*, std::function<void(const char*)>> bad[] = {
      {"%d", [](const char* p) { Format(p, {"text"}); }},
      {"%s", [](const char* p) { Format(p, {5}); }},
      {"%x", [](const char* p) { Format(p, {1.5}); }},
      {"%d %d", [](const char* p) { Format(p, {1}); }},
      {"%", [](const char* p) { Format(p, {}); }},
      {"%q", [](const char* p) { Format(p, {1}); }},
      {"%99999999999d", [](const char* p) { Format(p, {1}); }},
  };
  for (const auto& [pattern, call] : bad) {
    try {
      call(pattern);
      ADD_FAILURE() << "no error for " << pattern;
    } catch (const EConvertError& e) {
      EXPECT_NE(std::string(e.what()).find(pattern), std::string::npos) << e.what();
    }
  }
}

}  // namespace
