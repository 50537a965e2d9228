/*
 * Checks turning dates into text and back under the settings of many locales. LoadFormatSettings
 * and ResetFormatSettings fill one shared FormatSettings object, which DateToStr, StrToDate and
 * FormatDateTime then read, so a test loads or changes the settings before it converts. The
 * fixture fixes the current date, since parsing takes missing years and centuries from it. ICU
 * serves as an independent reference for the order of day, month and year.
 */
#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/datefmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/dates.h"
#include "platform/system/exceptions.h"
#include "platform/system/locale.h"

using namespace plat;

namespace {

// StrToDate's current year and century come from here: 15 June 2025.
class DateText : public ::testing::Test {
 protected:
  // The half added to the date makes the fixed moment noon.
  void SetUp() override { SetNowSource([] { return EncodeDate(2025, 6, 15) + 0.5; }); }
  // The source is global, so it is cleared here to keep the fixed date from reaching later tests.
  void TearDown() override { SetNowSource({}); }
};

struct TLocaleCase {
  const char* locale;
  const char* shortFormat;
  char separator;
  const char* december31;  // DateToStr of 31 December 2000
  const char* march;       // LongMonthNames[3]
  const char* sunday;      // ShortDayNames[1]
};

TEST_F(DateText, LocalesGiveTheirPatternSeparatorAndNames) {
  const TLocaleCase cases[] = {
      {"en_US", "M/d/yyyy", '/', "12/31/2000", "March", "Sun"},
      {"de_DE", "dd.MM.yyyy", '.', "31.12.2000", "M\xC3\xA4rz", "So"},
      {"sv_SE", "yyyy-MM-dd", '-', "2000-12-31", "mars", "s\xC3\xB6n"},
      {"ja_JP", "yyyy/MM/dd", '/', "2000/12/31", "3\xE6\x9C\x88", "\xE6\x97\xA5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    LoadFormatSettings(c.locale);
    const TFormatSettings& fs = FormatSettings();
    EXPECT_EQ(fs.ShortDateFormat, c.shortFormat);
    EXPECT_EQ(fs.DateSeparator, c.separator);
    // The name arrays count from 1: index 3 is March and index 1 is Sunday. The entries 12 and 7
    // checked below are therefore the last ones.
    EXPECT_EQ(fs.LongMonthNames[3], c.march);
    EXPECT_EQ(fs.ShortDayNames[1], c.sunday);
    EXPECT_FALSE(fs.LongMonthNames[12].empty());
    EXPECT_FALSE(fs.LongDayNames[7].empty());
    // The fraction 0.75 is 18:00; the time of day must not show in the text or move the date.
    EXPECT_EQ(DateToStr(EncodeDate(2000, 12, 31) + 0.75), c.december31);
    // Every year survives the round trip through text, year 5 included.
    for (TDateTime d : {EncodeDate(2000, 12, 31), EncodeDate(5, 1, 2), EncodeDate(9999, 12, 31)})
      EXPECT_EQ(StrToDate(DateToStr(d)), d);
  }
}

TEST_F(DateText, LongDateKeepsLiteralTextAndUsesTheNames) {
  const TDateTime d = EncodeDate(2000, 12, 31);
  LoadFormatSettings("es_ES");
  // The pattern's own word "de" contains the letter d, which must come out as text and not be read
  // as a day field.
  EXPECT_EQ(FormatDateTime("dddddd", d), "31 de diciembre de 2000");
  LoadFormatSettings("de_DE");
  EXPECT_EQ(FormatDateTime("dddddd", d), "31. Dezember 2000");
  // A pattern with blanks and a closing dot keeps its first separator only.
  LoadFormatSettings("ko_KR");
  EXPECT_EQ(FormatSettings().ShortDateFormat, "yyyy.M.d");
  EXPECT_EQ(StrToDate("2000.12.31"), d);
}

TEST_F(DateText, ProcessLocaleComesFromTheEnvironment) {
  // Copied into a string at once, because the pointer getenv returns may become invalid when
  // setenv changes the variable.
  const std::string saved = getenv("LC_ALL") ? getenv("LC_ALL") : "";
  setenv("LC_ALL", "de_DE.UTF-8", 1);  // the C library's own locale stays C
  EXPECT_EQ(ProcessLocaleName(), "de_DE");
  ResetFormatSettings();
  EXPECT_EQ(FormatSettings().ShortDateFormat, "dd.MM.yyyy");
  setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_EQ(ProcessLocaleName(), "en_US_POSIX");
  setenv("LC_ALL", "xx_YY.UTF-8", 1);  // unknown: the settings fall back, no error
  EXPECT_NO_THROW(ResetFormatSettings());
  EXPECT_EQ(FormatSettings().ShortDateFormat, "M/d/yyyy");
  setenv("LC_ALL", saved.c_str(), 1);
}

// A failed load must change nothing: the German settings loaded first have to be intact after the
// exception, whose message names the rejected locale.
TEST_F(DateText, UnknownLocaleRaisesAndKeepsTheSettings) {
  LoadFormatSettings("de_DE");
  try {
    LoadFormatSettings("xx_YY");
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("xx_YY"), std::string::npos);
  }
  EXPECT_EQ(FormatSettings().ShortDateFormat, "dd.MM.yyyy");
  EXPECT_EQ(FormatSettings().DateSeparator, '.');
}

// A y of 0 marks a text that must be rejected; m and d are then not looked at.
struct TParseCase {
  const char* text;
  int y, m, d;
};

// The same digits mean different dates by locale: "1/2/05" under en_US is month 1, day 2, year
// 2000 + 5, while "3.4" under de_DE is day 3, month 4 of the fixed year 2025. A trailing
// separator, as in "1.2.", is an error and not a missing year.
TEST_F(DateText, StrToDateReadsTheLocaleFieldOrder) {
  struct TGroup {
    const char* locale;
    std::vector<TParseCase> cases;
  };
  const TGroup groups[] = {
      {"en_US",
       {{"12/31/2000", 2000, 12, 31},
        {"1/2/2000", 2000, 1, 2},
        {"01/02/0005", 5, 1, 2},    // four digits are taken as written
        {"1/2/05", 2005, 1, 2},      // one or two digits take the current century
        {"1/2/5", 2005, 1, 2},
        {"1/2/99", 2099, 1, 2},
        {"1/2/100", 100, 1, 2},
        {"12/31", 2025, 12, 31},     // two fields: month and day of this year
        {"2/29", 0, 0, 0},           // ...which has no 29 February
        {"  7/4/1776 \t", 1776, 7, 4}}},
      {"de_DE",
       {{"31.12.2000", 2000, 12, 31}, {"31.12.00", 2000, 12, 31}, {"3.4", 2025, 4, 3}, {"1.2.", 0, 0, 0}}},
      {"sv_SE", {{"2000-12-31", 2000, 12, 31}, {"05-1-2", 2005, 1, 2}, {"12-31", 2025, 12, 31}}},
  };
  for (const auto& g : groups) {
    LoadFormatSettings(g.locale);
    for (const auto& c : g.cases) {
      SCOPED_TRACE(std::string(g.locale) + " '" + c.text + "'");
      TDateTime d = 0;
      if (c.y == 0) {  // rejected
        EXPECT_FALSE(TryStrToDate(c.text, d));
        continue;
      }
      // Ends the test on failure, as d would hold no parsed date to compare.
      ASSERT_TRUE(TryStrToDate(c.text, d));
      EXPECT_EQ(d, EncodeDate(c.y, c.m, c.d));
    }
  }
}

TEST_F(DateText, CenturyWindowPutsTwoDigitYearsInTheHundredYearsFromItsStart) {
  // The window runs from 1975 for a hundred years, so 75 is its first year and 74 its last, 2074.
  FormatSettings().TwoDigitYearCenturyWindow = 50;  // 2025 - 50: 1975..2074
  EXPECT_EQ(StrToDate("1/1/74"), EncodeDate(2074, 1, 1));
  EXPECT_EQ(StrToDate("1/1/75"), EncodeDate(1975, 1, 1));
  EXPECT_EQ(StrToDate("1/1/00"), EncodeDate(2000, 1, 1));
  EXPECT_EQ(StrToDate("1/1/1950"), EncodeDate(1950, 1, 1));  // four digits stay
  // Zero turns the window off, and 75 takes the century of the fixed date: 2000 + 75.
  FormatSettings().TwoDigitYearCenturyWindow = 0;
  EXPECT_EQ(StrToDate("1/1/75"), EncodeDate(2075, 1, 1));
}

TEST_F(DateText, TextThatIsNoDateRaisesNamingIt) {
  // Covers blank text, too few or too many fields, impossible days, empty fields, foreign
  // separators, a sign, inner blanks and trailing text. The two long digit runs exceed 32 and 64
  // bits, so the number reader must not wrap round to an acceptable value.
  const char* bad[] = {"",         "   ",        "abc",        "1/2/3/4",   "13/1/2000", "2/30/2000",
                       "1//2000",  "1/2/",       "/1/2",       "1-2-2000",  "+1/2/2000", "1/2/20000",
                       "1 /2/2000", "1/2/2000x", "12/31/2000 10:00", "1",
                       "1/1/12345678901", "99999999999999999999/1/2000"};
  for (const char* text : bad) {
    SCOPED_TRACE(std::string("'") + text + "'");
    // An arbitrary start value that shows whether a failed parse leaves the output untouched.
    TDateTime d = 123;
    EXPECT_FALSE(TryStrToDate(text, d));
    EXPECT_EQ(d, 123);
    try {
      StrToDate(text);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("'") + text + "'"), std::string::npos) << e.what();
    }
  }
}

TEST_F(DateText, FormatDateTimeLetters) {
  // Sunday 31 December 2000, 13:05:09.007
  const TDateTime t = EncodeDate(2000, 12, 31) + EncodeTime(13, 5, 9, 7);
  const std::pair<const char*, const char*> cases[] = {
      {"d/m/yy", "31/12/00"},
      {"dd.mm.yyyy", "31.12.2000"},
      {"DD-MM-YYYY", "31-12-2000"},
      {"ddd dddd", "Sun Sunday"},
      {"mmm MMMM", "Dec December"},
      {"y yyy", "00 2000"},
      {"h:n:s", "13:5:9"},
      {"hh:nn:ss.zzz", "13:05:09.007"},
      {"hh:mm", "13:05"},  // m right after an hour is minutes
      {"h am/pm", "1 pm"},
      {"hh AM/PM", "01 PM"},
      {"h a/p", "1 p"},
      {"'d' \"mm\" yy", "d mm 00"},
      {"ddddd", "12/31/2000"},
      {"dddddd", "December 31, 2000"},
      {"c", "12/31/2000 1:05:09 PM"},
      {"", "12/31/2000 1:05:09 PM"},
      {"Week x", "Week x"},
  };
  for (const auto& [format, expected] : cases) EXPECT_EQ(FormatDateTime(format, t), expected) << format;
  // A date without a time part makes "c" leave the time out, unlike the cases above.
  EXPECT_EQ(FormatDateTime("c", EncodeDate(2000, 12, 31)), "12/31/2000");
  // Day 0 is 30 December 1899, so a date in year 5 is a negative number; its time must still read
  // as midnight.
  EXPECT_EQ(FormatDateTime("d/m h:n", EncodeDate(5, 1, 2)), "2/1 0:0");
}

TEST_F(DateText, SeparatorsComeFromTheSettings) {
  FormatSettings().DateSeparator = '-';
  FormatSettings().TimeSeparator = '.';
  const TDateTime t = EncodeDate(2000, 12, 31) + EncodeTime(13, 5, 0, 0);
  EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn", t), "2000-12-31 13.05");
  EXPECT_EQ(DateToStr(t), "12-31-2000");  // ShortDateFormat's '/' is the placeholder
  EXPECT_EQ(StrToDate("12-31-2000"), EncodeDate(2000, 12, 31));
  EXPECT_THROW(StrToDate("12/31/2000"), EConvertError);
}

// "ddddd" stands for ShortDateFormat and "tt" for LongTimeFormat, so both settings name themselves
// and unlimited expansion would never end. Only returning without an exception is required, not a
// particular text.
TEST_F(DateText, SelfNamingFormatsStop) {
  FormatSettings().ShortDateFormat = "ddddd c";
  FormatSettings().LongTimeFormat = "tt";
  // The .5 is noon, which gives "c" in the next call a time to print and so brings in the long
  // time format too.
  EXPECT_NO_THROW(DateToStr(36891.5));
  EXPECT_NO_THROW(FormatDateTime("c", 36891.5));
}


// The order of day (5), month (3) and year in a text of 5 March 2001, as
// "dmy"; empty when a field is missing (a month spelled out).
std::string FieldOrder(const std::string& text) {
  // Searching for "01" finds the year whether it is written 01 or 2001. The digits 5 and 3 occur
  // in neither, so the three searches cannot hit each other's field, even with padding such as 05
  // and 03.
  const std::size_t day = text.find('5'), month = text.find('3'), year = text.find("01");
  if (day == std::string::npos || month == std::string::npos || year == std::string::npos) return "";
  std::string order = "dmy";
  const std::size_t at[3] = {day, month, year};
  // Sorts the letters by where their fields were found. In "2001-03-05" the year is at 2, the
  // month at 6 and the day at 9, which gives "ymd".
  std::sort(order.begin(), order.end(), [&](char a, char b) {
    return at[std::string("dmy").find(a)] < at[std::string("dmy").find(b)];
  });
  return order;
}

// ICU's own Gregorian short form of the date, in Latin digits.
std::string IcuShortDate(const char* locale, TDateTime date) {
  icu::Locale loc(locale);
  UErrorCode status = U_ZERO_ERROR;
  // Without these two keywords a locale could answer in its own calendar or digits, and FieldOrder
  // would not find the fields.
  loc.setKeywordValue("calendar", "gregorian", status);
  loc.setKeywordValue("numbers", "latn", status);
  std::unique_ptr<icu::DateFormat> f(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, loc));
  if (!f) return "";
  f->setTimeZone(*icu::TimeZone::getGMT());
  // ICU counts milliseconds from 1970. For 5 March 2001 this is (36955 - 25569 + 0.5) days, or
  // 983793600000. GMT and noon keep the formatted day from slipping to a neighbouring one.
  const UDate noon = (date - 25569 + 0.5) * 86400000.0;  // 25569: 1 January 1970
  icu::UnicodeString text;
  f->format(noon, text);
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

TEST_F(DateText, EveryLocaleKeepsItsFieldOrder) {
  std::int32_t count = 0;
  const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
  // Guards against missing ICU data, with which the loop would check little or nothing and still
  // pass.
  ASSERT_GT(count, 100);
  const TDateTime march5 = EncodeDate(2001, 3, 5);
  for (std::int32_t i = 0; i < count; ++i) {
    const char* name = locales[i].getName();
    SCOPED_TRACE(name);
    try {
      LoadFormatSettings(name);
    } catch (const EConvertError&) {
      continue;  // a language ICU has no date names for
    }
    const std::string text = DateToStr(march5);
    TDateTime back = 0;
    // The round trip is required of each locale that loads, even where the order cannot be
    // compared below.
    EXPECT_TRUE(TryStrToDate(text, back) && back == march5) << "'" << text << "'";
    const std::string icu = IcuShortDate(name, march5);
    // ICU's short form may spell the month out, leaving no order to compare with.
    if (FieldOrder(icu).empty()) continue;
    EXPECT_EQ(FieldOrder(text), FieldOrder(icu))
        << "'" << text << "' from " << FormatSettings().ShortDateFormat << ", ICU '" << icu << "'";
  }
}

// Thailand's Buddhist calendar would write 2001 as 2544; the expected texts hold the Gregorian
// year in Latin digits, and must parse back to the same day.
TEST_F(DateText, LocalesOfOtherCalendarsUseTheirGregorianPattern) {
  const struct {
    const char* locale;
    const char* march5;
  } cases[] = {{"ar_SA", "5/3/2001"}, {"ps_AF", "2001/3/5"}, {"ckb_IR", "2001-03-05"}, {"th_TH", "5/3/2001"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    LoadFormatSettings(c.locale);
    EXPECT_EQ(DateToStr(EncodeDate(2001, 3, 5)), c.march5);
    EXPECT_EQ(StrToDate(c.march5), EncodeDate(2001, 3, 5));
  }
}

}  // namespace
