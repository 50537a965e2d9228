/*
 * Checks how a calendar's Date is shown and typed in a property editor. The text shown follows the
 * program's short date format with the year widened to four digits; typed text is turned into a
 * date, with a special rule for two-digit years late in a century, and then goes to every selected
 * calendar or, if it is no date, to none. The results depend on the current year and on the date
 * format, which are shared by the whole program, so the fixture sets both before each test and
 * puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "design/date_property_editor.h"
#include "design/registration.h"
#include "platform/backends/headless.h"
#include "platform/designer/editor_registry.h"
#include "platform/system/dates.h"
#include "platform/system/locale.h"
#include "runtime/self_sizing_calendar.h"

using namespace plat;
using Zarcldrd::TDateProperty;

namespace {

class DateEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs before every test of the fixture, so registering again within one process must do no
    // harm.
    Zarcldrd::Register();
    Saved = FormatSettings();
    Today(2024);
    UseFormat("dd.MM.yyyy", '.');
    A = std::make_unique<Zarcldrr::TFullCalendarLight>(nullptr);
    B = std::make_unique<Zarcldrr::TFullCalendarLight>(nullptr);
    A->SetDate(EncodeDate(2001, 3, 5));
    B->SetDate(EncodeDate(2010, 7, 20));
  }
  void TearDown() override {
    SetNowSource({});
    FormatSettings() = Saved;  // the locale is the program's: leave it as found
  }

  static void Today(int year) {
    // Noon on 15 June of the given year; the expected results vary only with the year.
    SetNowSource([year] { return EncodeDate(static_cast<std::uint16_t>(year), 6, 15) + 0.5; });
  }
  static void UseFormat(const std::string& format, char sep) {
    FormatSettings().ShortDateFormat = format;
    FormatSettings().DateSeparator = sep;
  }
  std::unique_ptr<TPropertyEditor> Editor(bool both = false) {
    std::vector<TComponent*> sel{A.get()};
    if (both) sel.push_back(B.get());
    auto e = CreatePropertyEditor(sel, "Date");
    EXPECT_NE(dynamic_cast<TDateProperty*>(e.get()), nullptr) << "the registered editor serves Date";
    return e;
  }

  THeadlessScreen Screen;
  TFormatSettings Saved;
  std::unique_ptr<Zarcldrr::TFullCalendarLight> A, B;
};

// Everything from the first y to the last, in either case, gives way to "yyyy". In "dd.YY.MM.y"
// that span takes the month with it and leaves "dd.yyyy". Without any y the four letters go in
// front.
TEST(AlignDateFormat, YearRunBecomesFourLetters) {
  struct Case {
    const char* format;
    const char* aligned;
  } cases[] = {{"dd.MM.yy", "dd.MM.yyyy"}, {"M/d/yy", "M/d/yyyy"},     {"yy/MM/dd", "yyyy/MM/dd"},
               {"dd.MM.yyyy", "dd.MM.yyyy"}, {"y-MM-dd", "yyyy-MM-dd"}, {"dd.MM", "yyyydd.MM"},
               {"dd.YY.MM.y", "dd.yyyy"},  // first y to last y, whatever stands between
               {"", "yyyy"}};
  for (const Case& c : cases) EXPECT_EQ(TDateProperty::AlignDateFormat(c.format), c.aligned) << c.format;
}

TEST_F(DateEditor, ShowsTheDateWithAFourDigitYear) {
  UseFormat("dd.MM.yy", '.');
  EXPECT_EQ(Editor()->GetValue(), "05.03.2001");
  UseFormat("dd.MM", '.');
  // "dd.MM" has no year, so it becomes "yyyydd.MM", and 5 March 2001 reads 2001, 05, a dot and 03.
  EXPECT_EQ(Editor()->GetValue(), "200105.03");
}

// When the last two digits of the current year are above 80, a typed year below 50 belongs to the
// next century: in 1995, 49 gives 2049 but 50 gives 1950, and in 2095, 05 gives 2105. In 1980 the
// rule does not yet apply and 05 stays 1905.
TEST_F(DateEditor, TypedYearsAndTheCenturyWindow) {
  struct Case {
    int today;
    const char* format;
    char sep;
    const char* typed;
    int y, m, d;
  } cases[] = {
      {2024, "dd.MM.yyyy", '.', "5.3.05", 2005, 3, 5},  // 24 is not above 80: StrToDate's own rule
      {1995, "dd.MM.yyyy", '.', "5.3.05", 2005, 3, 5},  // the window; StrToDate alone says 1905
      {1995, "dd.MM.yyyy", '.', "5.3.49", 2049, 3, 5},
      {1995, "dd.MM.yyyy", '.', "5.3.50", 1950, 3, 5},
      {1980, "dd.MM.yyyy", '.', "5.3.05", 1905, 3, 5},  // 80 is not above 80
      {1981, "dd.MM.yyyy", '.', "5.3.05", 2005, 3, 5},
      {2095, "dd.MM.yyyy", '.', "5.3.05", 2105, 3, 5},
      {1995, "dd.MM.yyyy", '.', "5.3.2001", 2001, 3, 5},
      {1990, "M/d/yyyy", '/', "03/12/05", 2005, 3, 12},
      {1995, "yyyy-MM-dd", '-', "05-3-7", 2005, 3, 7},  // the year replaced where it stands
      {2024, "dd.MM.yyyy", '.', "5.3", 2024, 3, 5},     // one separator: the whole text is the year part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " in " + std::to_string(c.today) + " with " + c.format);
    Today(c.today);
    UseFormat(c.format, c.sep);
    auto e = Editor();
    e->SetValue(c.typed);
    EXPECT_EQ(A->GetDate(), EncodeDate(static_cast<std::uint16_t>(c.y), static_cast<std::uint16_t>(c.m),
                                       static_cast<std::uint16_t>(c.d)));
    // Starts at -1 so that the 0 expected afterwards must have been set by the call.
    int code = -1;
    TDateProperty::SetProperDate(c.typed, code);
    EXPECT_EQ(code, 0);
  }
  Today(1995);
  UseFormat("dd.MM.yyyy", '.');
  EXPECT_EQ(StrToDate("5.3.05"), EncodeDate(1905, 3, 5)) << "so the 2005 above is the window's";
}

TEST_F(DateEditor, TextThatIsNoDateLeavesTheValue) {
  const TDateTime before = A->GetDate();
  for (const char* typed : {"abc", "31.4.2001", "", "5.3.x"}) {
    Today(std::string(typed) == "5.3.x" ? 1995 : 2024);  // 1995: the window reads the year and fails
    Editor()->SetValue(typed);
    EXPECT_EQ(A->GetDate(), before) << typed;
    // SetProperDate throws and also sets the code to -1, starting here from 7, whereas SetValue
    // above takes the same text without an exception and leaves the date alone.
    int code = 7;
    EXPECT_THROW(TDateProperty::SetProperDate(typed, code), EConvertError) << typed;
    EXPECT_EQ(code, -1);
  }
}

TEST_F(DateEditor, SeveralSelectedAllTakeTheNewDateOrKeepTheirOwnOnFailure) {
  auto e = Editor(true);
  e->SetValue("1.2.2003");
  EXPECT_EQ(A->GetDate(), EncodeDate(2003, 2, 1));
  EXPECT_EQ(B->GetDate(), EncodeDate(2003, 2, 1));

  // B gets a date different from A's, so a failed entry that wrote the first calendar's date to
  // both would be noticed.
  B->SetDate(EncodeDate(2010, 7, 20));
  e->SetValue("abc");
  EXPECT_EQ(A->GetDate(), EncodeDate(2003, 2, 1));
  EXPECT_EQ(B->GetDate(), EncodeDate(2010, 7, 20)) << "a failed text overwrites no component's date";
}

}  // namespace
