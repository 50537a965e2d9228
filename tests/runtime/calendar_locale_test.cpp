// The composite in the user's place: the week's shape from the locale, the
// names fitting their columns, today and week numbers, and MinDate/MaxDate
// through every way a person or a program moves the date. Looked at in the
// painted pixels of the grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/classes/form_file.h"
#include "platform/backends/headless.h"
#include "platform/controls/form.h"
#include "platform/system/exceptions.h"
#include "platform/system/locale.h"
#include "platform/system/sysutils.h"
#include "platform/winapi/messages.h"
#include "runtime/self_sizing_calendar.h"
#include "tests/runtime/full_calendar_support.h"

namespace Zarcldrr {
namespace {

using namespace plat;

struct TLocaleCase {
  const char* Name;
  int FirstDay;       // 0 Sunday .. 6 Saturday
  unsigned WeekEnd;   // bit n for day n
  bool RightToLeft;
};

// CLDR's week data, written out by hand so the test does not ask ICU what ICU says.
const TLocaleCase kLocales[] = {
    {"en_US", 0, 0x41, false}, {"de_DE", 1, 0x41, false}, {"fr_FR", 1, 0x41, false},
    {"ar_EG", 6, 0x60, true},  {"ar_SA", 0, 0x60, true},  {"he_IL", 0, 0x60, true},
    {"fa_IR", 6, 0x20, true},  {"ja_JP", 0, 0x41, false}, {"zh_CN", 1, 0x41, false},
};

class LocaleTable : public FullCalendarOnForm, public ::testing::WithParamInterface<TLocaleCase> {
 protected:
  void SetUp() override {
    LoadFormatSettings(GetParam().Name);
    FullCalendarOnForm::SetUp();
    Cal->SetWeekFromLocale(true);
    Screen.ProcessMessages();
  }
  void TearDown() override {
    FullCalendarOnForm::TearDown();
    ResetFormatSettings();
  }
  TCalendarLighted* Grid() const { return Cal->Calendar(); }
  // The grid's cell painted in screen column `x` (0 at the left) of a row.
  TRect ScreenCell(int x, int row) const {
    for (int col = 0; col < 7; ++col) {
      const TRect r = Grid()->CellRect(col, row);
      if (r.Left == x * (Grid()->GetDefaultColWidth() + Grid()->GetGridLineWidth())) return r;
    }
    return {};
  }
};

TEST_P(LocaleTable, FirstDayWeekendColumnsAndNamesThatFitArePainted) {
  const TLocaleCase& c = GetParam();
  const TFormatSettings& fs = FormatSettings();
  EXPECT_EQ(fs.FirstDayOfWeek, c.FirstDay);
  EXPECT_EQ(fs.WeekEndDays, c.WeekEnd);
  EXPECT_EQ(Grid()->EffectiveStartOfWeek(), c.FirstDay);
  // June 2005: row 2 holds seven days of the month, none of them the selected 15th.
  const std::uint32_t plain = ColorToPixel(Grid()->GetColor());
  const std::uint32_t weekend = ColorToPixel(Cal->GetColorSunday());
  for (int col = 0; col < 7; ++col) {
    const int day = (c.FirstDay + col) % 7;
    const TRect r = Grid()->CellRect(col, 2);
    const bool isWeekEnd = (c.WeekEnd >> day) & 1;
    EXPECT_EQ(Screen.Pixel(Grid(), r.Left + 1, r.Top + 1), isWeekEnd ? weekend : plain)
        << c.Name << " column " << col << " (day " << day << ")";
    EXPECT_EQ(DayOfWeek(Grid()->CellDate(col, 2)) - 1, day);
  }
  // Each day name inside its header cell: ink in the cell, none on its edges
  // (a name clipped by its cell, or running into the next, leaves ink there).
  const std::uint32_t face = ColorToPixel(clBtnFace);
  for (int col = 0; col < 7; ++col) {
    const TRect r = Grid()->CellRect(col, 0);
    bool ink = false;
    for (int y = r.Top; y < r.Bottom; ++y) {
      EXPECT_EQ(Screen.Pixel(Grid(), r.Left, y), face) << c.Name << " header " << col << " left edge";
      EXPECT_EQ(Screen.Pixel(Grid(), r.Right - 1, y), face) << c.Name << " header " << col << " right edge";
      for (int x = r.Left; x < r.Right; ++x) ink = ink || Screen.Pixel(Grid(), x, y) != face;
    }
    EXPECT_TRUE(ink) << c.Name << " header " << col << " is empty";
  }
}

// With BiDiMode from the locale, Arabic, Hebrew and Persian read right to left:
// the first day in the rightmost column, the layout mirrored, the date at the
// edit's right; the others stay as they are.
TEST_P(LocaleTable, TheReadingDirectionComesFromTheLocale) {
  const TLocaleCase& c = GetParam();
  Cal->SetBiDiMode(bdFromLocale);
  Screen.ProcessMessages();
  EXPECT_EQ(Grid()->GetRightToLeft(), c.RightToLeft);
  const TRect first = Grid()->CellRect(0, 2), last = Grid()->CellRect(6, 2);
  EXPECT_EQ(first.Left > last.Left, c.RightToLeft) << c.Name;
  // The previous-day arrow sits at the start of the line: left, or right.
  EXPECT_EQ(Arrow(2)->GetLeft() > Arrow(1)->GetLeft(), c.RightToLeft) << c.Name;
  EXPECT_EQ(Cal->MonthCombo()->GetLeft() + Cal->MonthCombo()->GetWidth() / 2 > Cal->GetWidth() / 2,
            Cal->DateEdit()->GetLeft() + Cal->DateEdit()->GetWidth() / 2 > Cal->GetWidth() / 2);
  // Weekend colours stay with their days, wherever the columns went.
  for (int col = 0; col < 7; ++col) {
    const TRect r = Grid()->CellRect(col, 2);
    const bool isWeekEnd = (c.WeekEnd >> ((c.FirstDay + col) % 7)) & 1;
    EXPECT_EQ(Screen.Pixel(Grid(), r.Left + 1, r.Top + 1),
              ColorToPixel(isWeekEnd ? Cal->GetColorSunday() : Grid()->GetColor()))
        << c.Name << " column " << col;
  }
  // The date text's ink: near the edit's right edge right to left, near its left otherwise.
  TEdit* edit = Cal->DateEdit();
  int inkLeft = edit->GetWidth(), inkRight = -1;
  const std::uint32_t back = ColorToPixel(edit->GetColor());
  for (int x = 4; x < edit->GetWidth() - 4; ++x)
    for (int y = 4; y < edit->GetHeight() - 4; ++y)
      if (Screen.Pixel(edit, x, y) != back) {
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x);
      }
  ASSERT_GE(inkRight, 0) << c.Name;
  EXPECT_EQ(edit->GetWidth() - inkRight < inkLeft, c.RightToLeft) << c.Name << " ink " << inkLeft << ".." << inkRight;
  // A press on a day still picks that day, and Left moves on in reading order.
  ClickDay(21);
  EXPECT_EQ(Floor(Cal->GetDate()), EncodeDate(2005, 6, 21));
  Screen.Focus(Grid());
  Screen.PressKey(VK_LEFT);
  EXPECT_EQ(Floor(Cal->GetDate()), EncodeDate(2005, 6, c.RightToLeft ? 22 : 20)) << c.Name;
}

TEST_P(LocaleTable, AnExplicitStartOfWeekAndWeekEndWin) {
  Cal->SetStartOfWeek(3);
  Cal->SetWeekEnd(TLightDay{WednesDay});
  Screen.ProcessMessages();
  EXPECT_EQ(Grid()->EffectiveStartOfWeek(), 3);
  EXPECT_EQ(Grid()->EffectiveWeekEnd(), TLightDay{WednesDay});
  const TRect r = Grid()->CellRect(0, 2);  // a Wednesday
  EXPECT_EQ(Screen.Pixel(Grid(), r.Left + 1, r.Top + 1), ColorToPixel(Cal->GetColorSunday()));
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleTable, ::testing::ValuesIn(kLocales),
                         [](const auto& info) { return std::string(info.param.Name); });

// The composite as the README shows it: week numbers and today marked, in the
// locale's week and reading direction (LC_TEST_PICTURES names a folder for the PNGs).
TEST(LocalePictures, CompositesWithWeekNumbersAndToday) {
  for (const char* name : {"ar_EG", "he_IL", "de_DE"}) {
    LoadFormatSettings(name);
    SetNowSource([] { return EncodeDate(2027, 1, 14) + 0.5; });
    {
      THeadlessScreen screen;
      TForm form(nullptr);
      form.SetBounds(0, 0, 300, 280);
      auto* cal = new TFullCalendarLight(&form);
      cal->SetParent(&form);
      cal->SetAlign(alClient);
      cal->SetWeekFromLocale(true);
      cal->SetBiDiMode(bdFromLocale);
      cal->SetShowWeekNumbers(true);
      cal->SetShowToday(true);
      cal->SetShowOtherMonths(true);
      cal->AddDate(EncodeDate(2027, 1, 8));
      cal->AddDate(EncodeDate(2027, 1, 20));
      cal->SetDate(EncodeDate(2027, 1, 19));
      form.Show();
      screen.ProcessMessages();
      // Today's ring is there, in its colour.
      TCalendarLighted* grid = cal->Calendar();
      bool ring = false;
      for (int row = 1; row < 7; ++row)
        for (int col = 0; col < 7; ++col)
          if (grid->CellDate(col, row) == EncodeDate(2027, 1, 14)) {
            const TRect r = grid->CellRect(col, row);
            ring = screen.Pixel(grid, r.Left, r.Top) == ColorToPixel(grid->GetTodayColor());
          }
      EXPECT_TRUE(ring) << name;
      EXPECT_FALSE(grid->GetWeekNumberText(2).empty());
      if (const char* keep = std::getenv("LC_TEST_PICTURES"))
        screen.SavePNG(&form, std::string(keep) + "/calendar-" + name + ".png");
    }
    SetNowSource({});
  }
  ResetFormatSettings();
}

// Without WeekFromLocale a calendar keeps Monday and Saturday-Sunday under any locale.
TEST(LocaleWeek, OffByDefault) {
  LoadFormatSettings("ar_EG");
  TFullCalendarAncestor cal(nullptr);
  EXPECT_FALSE(cal.GetWeekFromLocale());
  EXPECT_EQ(cal.Calendar()->EffectiveStartOfWeek(), 1);
  EXPECT_EQ(cal.Calendar()->EffectiveWeekEnd(), kDefaultWeekEnd);
  ResetFormatSettings();
}

// The week-number column is one more column of the grid's width, and the
// self-sizing calendar makes room for it.
TEST(WeekNumberWidth, TheLayoutCountsTheColumn) {
  LoadFormatSettings("ar_EG");  // wide day names: the grid decides the width
  TFullCalendarLight cal(nullptr);
  const TElemSizes without = cal.SetSizesVsFont(20);
  const int minWithout = cal.MeasureSize(20).MinWidth;
  cal.SetShowWeekNumbers(true);
  const TElemSizes with = cal.SetSizesVsFont(20);
  EXPECT_EQ((with.GridWidth + 3) * 7, (without.GridWidth + 3) * 8);
  EXPECT_EQ(cal.MeasureSize(20).MinWidth, with.GridWidth + 4);
  EXPECT_GT(cal.MeasureSize(20).MinWidth, minWithout);
  ResetFormatSettings();
}

// ============================================================ the date range

// 15 June 2005 (a Wednesday) with the range 10 June .. 5 July 2005.
class DateRange : public FullCalendarOnForm {
 protected:
  void SetUp() override {
    FullCalendarOnForm::SetUp();
    Cal->SetMinDate(Low);
    Cal->SetMaxDate(High);
    Screen.ProcessMessages();
    Changes = 0;
  }
  bool Enabled(int tag) const { return Arrow(tag)->GetEnabled(); }
  const TDateTime Low = EncodeDate(2005, 6, 10), High = EncodeDate(2005, 7, 5);
};

TEST_F(DateRange, SetDateBringsADateOutsideOntoTheNearerLimit) {
  Cal->SetDate(EncodeDate(2005, 8, 1));
  ExpectShows(High, "above");
  Cal->SetDate(EncodeDate(1999, 1, 1));
  ExpectShows(Low, "below");
  Cal->SetDate(EncodeDate(2005, 6, 20));
  ExpectShows(EncodeDate(2005, 6, 20), "inside");
  // A new limit moves a date outside onto it.
  Cal->SetMaxDate(EncodeDate(2005, 6, 18));
  ExpectShows(EncodeDate(2005, 6, 18), "new limit");
  // A limit past the other one takes it along; a limit no calendar holds is refused.
  Cal->SetMinDate(EncodeDate(2005, 7, 1));
  EXPECT_EQ(Cal->GetMaxDate(), EncodeDate(2005, 7, 1));
  ExpectShows(EncodeDate(2005, 7, 1), "range of one day");
  EXPECT_THROW(Cal->SetMaxDate(std::nan("")), EConvertError);
  EXPECT_THROW(Cal->SetMinDate(EncodeDate(9999, 12, 31) + 5), EConvertError);
  EXPECT_EQ(Cal->GetMinDate(), EncodeDate(2005, 7, 1));
}

TEST_F(DateRange, ALoadedCalendarStartsInsideItsRange) {
  const std::string text =
      "object Cal1: TFullCalendarAncestor\n"
      "  MinDate = " + std::to_string(static_cast<int>(EncodeDate(2006, 1, 1))) + ".0" + "\n"
      "  MaxDate = " + std::to_string(static_cast<int>(EncodeDate(2006, 12, 31))) + ".0" + "\n"
      "end\n";
  std::unique_ptr<TComponent> back(ReadComponentFromText(text, nullptr));
  auto* cal = dynamic_cast<TFullCalendarAncestor*>(back.get());
  ASSERT_NE(cal, nullptr);
  EXPECT_EQ(Floor(cal->GetDate()), EncodeDate(2006, 1, 1));  // today, 15 June 2005, is before it
}

TEST_F(DateRange, ArrowsStopAtTheLimitsAndThoseThatCannotMoveAreDisabled) {
  for (int tag = 1; tag <= 6; ++tag) EXPECT_TRUE(Enabled(tag)) << tag;
  Step(3);  // next month: 15 July is out, the step stops on 5 July
  ExpectShows(High, "next month");
  for (int tag : {1, 3, 5}) EXPECT_FALSE(Enabled(tag)) << tag;
  for (int tag : {2, 4, 6}) EXPECT_TRUE(Enabled(tag)) << tag;
  Step(1);  // disabled: nothing happens
  ExpectShows(High, "next day at the limit");
  Step(6);
  ExpectShows(Low, "previous year");
  for (int tag : {2, 4, 6}) EXPECT_FALSE(Enabled(tag)) << tag;
  Step(1);
  ExpectShows(Low + 1, "next day");
  EXPECT_EQ(Changes, 3);
  // No range: every arrow works again.
  Cal->SetMinDate(0);
  Cal->SetMaxDate(0);
  Screen.ProcessMessages();
  for (int tag = 1; tag <= 6; ++tag) EXPECT_TRUE(Enabled(tag)) << tag;
}

TEST_F(DateRange, GridPressesAndKeysStayInside) {
  // Sunday 5 June is out of reach: the plain colour, not the weekend's, with grey ink.
  const TPoint out = DayPoint(5), in = DayPoint(12);
  TCalendarLighted* grid = Cal->Calendar();
  const TRect outCell = grid->CellRect((out.X * 7) / grid->GetWidth(), 0);
  EXPECT_EQ(Screen.Pixel(grid, outCell.Left + 1, out.Y), ColorToPixel(grid->GetColor()));
  const TRect inCell = grid->CellRect((in.X * 7) / grid->GetWidth(), 0);
  EXPECT_EQ(Screen.Pixel(grid, inCell.Left + 1, in.Y), ColorToPixel(Cal->GetColorSunday()));
  ClickDay(9);  // greyed, out of reach
  EXPECT_EQ(Cal->GetDate(), Moment());
  EXPECT_EQ(Changes, 0);
  ClickDay(30);
  ExpectShows(EncodeDate(2005, 6, 30), "press inside");
  Screen.Focus(Cal->Calendar());
  for (int i = 0; i < 10; ++i) Screen.PressKey(VK_RIGHT);  // across into July, up to the 5th
  ExpectShows(High, "right arrows");
  Screen.PressKey(VK_NEXT);
  ExpectShows(High, "page down");
  Screen.PressKey(VK_NEXT, {ssCtrl});
  ExpectShows(High, "ctrl page down");
  Screen.PressKey(VK_PRIOR);
  ExpectShows(EncodeDate(2005, 6, 10), "page up lands on the nearer limit");
}

TEST_F(DateRange, TheMonthListAndTheYearBoxStopAtTheLimits) {
  Screen.Focus(Cal->MonthCombo());
  Screen.PressKey(VK_DOWN);  // July: the 15th is out, the 5th is the limit
  ExpectShows(High, "July from the list");
  Screen.PressKey(VK_DOWN);  // August: wholly out
  ExpectShows(High, "August from the list");
  Screen.Focus(Cal->YearSpin());
  Screen.PressKey(VK_DOWN);  // 2004
  ExpectShows(Low, "a year down");
  Screen.PressKey('A', {ssCtrl});
  Screen.Type("2010");
  Screen.PressKey(VK_RETURN);
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd", Cal->GetDate()), "2005-07-05");
}

TEST_F(DateRange, ATypedDateOutsideLandsOnTheNearerLimit) {
  TypeDate(DateToStr(EncodeDate(2005, 12, 24)));
  ExpectShows(High, "typed after");
  TypeDate(DateToStr(EncodeDate(2001, 1, 2)));
  ExpectShows(Low, "typed before");
  TypeDate(DateToStr(EncodeDate(2005, 6, 21)));
  ExpectShows(EncodeDate(2005, 6, 21), "typed inside");
}

// ============================================================ keyboard

TEST_F(FullCalendarOnForm, EscapeTakesBackATypedDateAndEnterOnTheGridActivates) {
  Screen.Focus(Cal->DateEdit());
  Screen.PressKey('A', {ssCtrl});
  Screen.Type("1/2/20");
  Screen.PressKey(VK_ESCAPE);
  EXPECT_EQ(Cal->DateEdit()->GetText(), DateToStr(EncodeDate(2005, 6, 15)));
  Screen.Tab();
  ExpectShows(EncodeDate(2005, 6, 15) + 0.4375, "after Escape");

  // Arrows cross months and years, and every child follows.
  Cal->SetDate(EncodeDate(2005, 12, 31));
  Screen.Focus(Cal->Calendar());
  Screen.PressKey(VK_RIGHT);
  ExpectShows(EncodeDate(2006, 1, 1), "right on 31 December");
  Screen.PressKey(VK_UP);
  ExpectShows(EncodeDate(2005, 12, 25), "up on 1 January");
  Cal->SetDate(EncodeDate(2005, 6, 15));

  std::vector<TDateTime> activated;
  Cal->SetOnDateActivate([&](TObject* s, TDateTime d) {
    EXPECT_EQ(s, Cal);
    activated.push_back(d);
  });
  Screen.Focus(Cal->Calendar());
  Screen.PressKey(VK_RIGHT);
  Screen.PressKey(VK_RETURN);
  ASSERT_EQ(activated.size(), 1u);
  EXPECT_EQ(Floor(activated[0]), EncodeDate(2005, 6, 16));
  Screen.Wait(600);
  const TPoint p = DayPoint(20);
  Screen.DoubleClick(Cal->Calendar(), p.X, p.Y);
  ASSERT_EQ(activated.size(), 2u);
  EXPECT_EQ(Floor(activated[1]), EncodeDate(2005, 6, 20));
}

TEST_F(FullCalendarOnForm, APressOnANeighbouringMonthsDayMovesThere) {
  Cal->SetShowOtherMonths(true);
  Screen.ProcessMessages();
  // June 2005 from Monday: the first row starts on Monday 30 May.
  TCalendarLighted* grid = Cal->Calendar();
  ASSERT_EQ(grid->GetCellText(0, 1), "");
  const TRect r = grid->CellRect(0, 1);
  Screen.Click(grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  ExpectShows(EncodeDate(2005, 5, 30) + 0.4375, "leading day");
  EXPECT_EQ(Changes, 1);
}

// ============================================================ stored forms

TEST_F(FullCalendarOnForm, NewSettingsAreStoredOnlyWhenSetAndReadBack) {
  Form->SetName("Form1");
  Outside->SetName("Outside");
  Cal->SetName("Cal1");
  const std::string plain = WriteComponentToText(Form.get());
  for (const char* name : {"WeekFromLocale", "ShowToday", "TodayColor", "ShowWeekNumbers", "ShowOtherMonths",
                           "MinDate", "MaxDate", "BiDiMode"})
    EXPECT_EQ(plain.find(name), std::string::npos) << name;
  Cal->SetWeekFromLocale(true);
  Cal->SetShowToday(true);
  Cal->SetTodayColor(clBlue);
  Cal->SetShowWeekNumbers(true);
  Cal->SetShowOtherMonths(true);
  Cal->SetMinDate(EncodeDate(2000, 1, 1));
  Cal->SetMaxDate(EncodeDate(2010, 12, 31));
  Cal->SetBiDiMode(bdFromLocale);
  const std::string text = WriteComponentToText(Form.get());
  std::unique_ptr<TComponent> back(ReadComponentFromText(text, nullptr));
  auto* cal = dynamic_cast<TFullCalendarAncestor*>(back->FindComponent("Cal1"));
  ASSERT_NE(cal, nullptr);
  EXPECT_TRUE(cal->GetWeekFromLocale());
  EXPECT_TRUE(cal->GetShowToday());
  EXPECT_EQ(cal->GetTodayColor(), clBlue);
  EXPECT_TRUE(cal->GetShowWeekNumbers());
  EXPECT_TRUE(cal->GetShowOtherMonths());
  EXPECT_EQ(cal->GetMinDate(), EncodeDate(2000, 1, 1));
  EXPECT_EQ(cal->GetMaxDate(), EncodeDate(2010, 12, 31));
  EXPECT_TRUE(cal->Calendar()->GetShowWeekNumbers());
  EXPECT_EQ(cal->GetBiDiMode(), bdFromLocale);
  EXPECT_EQ(cal->Calendar()->GetBiDiMode(), bdFromLocale);  // the children follow
  // Loading put today (15 June 2005) in the stored date's place: inside the range.
  EXPECT_EQ(Floor(cal->GetDate()), EncodeDate(2005, 6, 15));
  const std::string again = WriteComponentToText(back.get());
  for (const char* line : {"WeekFromLocale = True", "ShowToday = True", "TodayColor = clBlue", "ShowWeekNumbers = True",
                           "ShowOtherMonths = True", "MinDate = 36526.0", "MaxDate = 40543.0",
                           "BiDiMode = bdFromLocale"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_NE(again.find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace Zarcldrr
