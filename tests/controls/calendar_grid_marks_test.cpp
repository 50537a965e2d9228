// The month grid's opt-in marks and limits, driven as a person would and
// looked at in its pixels: today's ring, week numbers, the neighbouring months,
// MinDate/MaxDate, arrows across months, Enter and double click.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/backends/headless.h"
#include "platform/controls/calendar_grid.h"
#include "platform/controls/form.h"
#include "platform/system/dates.h"
#include "platform/system/locale.h"
#include "platform/system/sysutils.h"

namespace plat {
namespace {

// Cells of 30 by 20 pixels with 1-pixel lines (31 by 21 per step); the grid
// shows February 2001 (1 February is a Thursday), weeks from Monday.
class GridMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    SetNowSource([this] { return FMidnight - 1.0 / 1440 + Screen.Now() / 86400000.0; });
    Form->SetBounds(0, 0, 320, 220);
    Grid = new TCalendar(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetStartOfWeek(1);
    Grid->SetBounds(5, 5, 7 * 30 + 6, 7 * 20 + 6);
    Grid->SetCalendarDate(EncodeDate(2001, 2, 10));
    Grid->SetOnChange([this](TObject*) { ++Changes; });
    Form->Show();
    Screen.ProcessMessages();
  }
  void TearDown() override { SetNowSource({}); }
  // The cell of a day of the shown month.
  TRect Cell(int day) const {
    for (int row = 1; row < 7; ++row)
      for (int col = 0; col < 7; ++col)
        if (Grid->GetCellText(col, row) == IntToStr(day)) return Grid->CellRect(col, row);
    ADD_FAILURE() << "no cell for " << day;
    return {};
  }
  std::uint32_t CornerPixel(const TRect& r) { return Screen.Pixel(Grid, r.Left, r.Top); }
  void ClickAt(const TRect& r) { Screen.Click(Grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

  THeadlessScreen Screen;
  // The virtual clock starts one minute before midnight ending 15 February 2001.
  TDateTime FMidnight = EncodeDate(2001, 2, 16);
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TCalendar* Grid = nullptr;
  int Changes = 0;
};

TEST_F(GridMarks, TodaysRingFollowsTheClockAcrossMidnight) {
  const std::uint32_t plain15 = CornerPixel(Cell(15)), plain16 = CornerPixel(Cell(16));
  EXPECT_EQ(plain15, plain16);  // off by default: today looks like any day
  Grid->SetShowToday(true);
  Screen.ProcessMessages();
  const std::uint32_t ring = ColorToPixel(Grid->GetTodayColor());
  EXPECT_EQ(CornerPixel(Cell(15)), ring);
  EXPECT_EQ(CornerPixel(Cell(16)), plain16);
  // The selection keeps its own colour inside the ring.
  Grid->SetCalendarDate(EncodeDate(2001, 2, 15));
  Screen.ProcessMessages();
  const TRect r = Cell(15);
  EXPECT_EQ(CornerPixel(r), ring);
  EXPECT_EQ(Screen.Pixel(Grid, r.Left + 3, r.Top + 3), ColorToPixel(clHighlight));

  Screen.Wait(2 * 60 * 1000);  // past midnight, with nothing else happening
  EXPECT_EQ(CornerPixel(Cell(16)), ring);
  EXPECT_NE(CornerPixel(Cell(15)), ring);

  Grid->SetShowToday(false);
  Screen.ProcessMessages();
  EXPECT_EQ(CornerPixel(Cell(16)), plain16);
}

// ISO 8601 computed independently: the week of a day is the week of its
// Thursday, counted from the first Thursday of that Thursday's year.
int IsoWeek(TDateTime d) {
  using namespace std::chrono;
  const sys_days day = sys_days(year{1899} / December / 30) + days(Floor(d));
  const unsigned iso = weekday(day).iso_encoding();  // 1 Monday .. 7 Sunday
  const sys_days thursday = day - days(iso - 1) + days(3);
  const year y = year_month_day(thursday).year();
  return static_cast<int>((thursday - sys_days(y / January / 1)).count() / 7 + 1);
}

TEST(GridWeekNumbers, EveryRowOf1900To2100HasItsIsoWeek) {
  for (int start : {1, 0, 6}) {  // Monday, Sunday (en_US), Saturday (ar_EG) rows
    TCalendar grid(nullptr);
    grid.SetStartOfWeek(start);
    grid.SetShowWeekNumbers(true);
    int checked = 0;
    for (int y = 1900; y <= 2100; ++y)
      for (int m = 1; m <= 12; ++m) {
        grid.SetCalendarDate(EncodeDate(y, m, 1));
        for (int row = 1; row < 7; ++row) {
          // The row's Thursday decides for rows that do not start on Monday.
          const TDateTime thursday = grid.CellDate((4 - start + 7) % 7, row);
          ASSERT_EQ(grid.GetWeekNumberText(row), IntToStr(IsoWeek(thursday)))
              << y << "-" << m << " row " << row << " start " << start;
          ++checked;
        }
      }
    EXPECT_EQ(checked, 201 * 12 * 6);
  }
  EXPECT_EQ(WeekOfYear(EncodeDate(2021, 1, 1)), 53);
  EXPECT_EQ(WeekOfYear(EncodeDate(2026, 12, 31)), 53);
  EXPECT_EQ(WeekOfYear(EncodeDate(2024, 12, 30)), 1);
  // en_US's rule: weeks from Sunday, week 1 holds 1 January.
  EXPECT_EQ(WeekOfYear(EncodeDate(2022, 1, 1), 0, 1), 1);
  EXPECT_EQ(WeekOfYear(EncodeDate(2022, 1, 2), 0, 1), 2);
  // The grid takes that rule from the locale with WeekFromLocale: the row of
  // Sunday 26 December 2021 to Saturday 1 January is week 1 (ISO's 52).
  LoadFormatSettings("en_US");
  TCalendar grid(nullptr);
  grid.SetShowWeekNumbers(true);
  grid.SetCalendarDate(EncodeDate(2022, 1, 10));
  EXPECT_EQ(grid.GetWeekNumberText(1), "52");
  grid.SetWeekFromLocale(true);
  EXPECT_EQ(grid.GetCellText(0, 0), "Sun");
  EXPECT_EQ(grid.GetWeekNumberText(1), "1");
  EXPECT_EQ(grid.GetWeekNumberText(2), "2");
  ResetFormatSettings();
}

TEST_F(GridMarks, WeekNumberColumnComesFirstAndTheDaysStillAnswerPresses) {
  const TRect before = Cell(14);
  Grid->SetShowWeekNumbers(true);
  Screen.ProcessMessages();
  // Eight columns share the width now.
  EXPECT_EQ(Grid->GetDefaultColWidth(), (Grid->GetWidth() - 7) / 8);
  const TRect week = Grid->WeekNumberRect(3);
  EXPECT_EQ(week.Left, 0);
  EXPECT_EQ(Grid->GetWeekNumberText(1), "5");  // 1 February 2001 lies in week 5
  EXPECT_EQ(Grid->GetWeekNumberText(3), "7");
  EXPECT_GT(Cell(14).Left, before.Left);
  EXPECT_EQ(Screen.Pixel(Grid, week.Left + 1, week.Top + 1), ColorToPixel(clBtnFace));
  // Ink of the week number in the middle of its cell.
  bool ink = false;
  for (int x = week.Left; x < week.Right; ++x)
    for (int y = week.Top; y < week.Bottom; ++y)
      if (Screen.Pixel(Grid, x, y) != ColorToPixel(clBtnFace)) ink = true;
  EXPECT_TRUE(ink);
  ClickAt(Cell(14));
  EXPECT_EQ(Grid->GetDay(), 14);
  const int changes = Changes;
  ClickAt(week);  // no day there
  EXPECT_EQ(Grid->GetDay(), 14);
  EXPECT_EQ(Changes, changes);
}

TEST_F(GridMarks, WeekNumbersTakeTheLocalesDigits) {
  LoadFormatSettings("ar_EG");
  Grid->SetShowWeekNumbers(true);
  EXPECT_EQ(Grid->GetWeekNumberText(3), "\u0667");  // Arabic-Indic seven
  LoadFormatSettings("de_DE");
  EXPECT_EQ(Grid->GetWeekNumberText(3), "7");
  ResetFormatSettings();
}

TEST_F(GridMarks, NeighbouringMonthsShowGreyAndAPressMovesThere) {
  // Row 1 starts on Monday 29 January.
  EXPECT_EQ(Grid->GetCellText(0, 1), "");
  const TRect lead = Grid->CellRect(0, 1);
  auto inkOf = [&](const TRect& r) {
    std::uint32_t found = ColorToPixel(Grid->GetColor());
    for (int x = r.Left; x < r.Right; ++x)
      for (int y = r.Top; y < r.Bottom; ++y)
        if (Screen.Pixel(Grid, x, y) != ColorToPixel(Grid->GetColor())) found = Screen.Pixel(Grid, x, y);
    return found;
  };
  EXPECT_EQ(inkOf(lead), ColorToPixel(Grid->GetColor()));  // empty by default
  Grid->SetShowOtherMonths(true);
  Screen.ProcessMessages();
  EXPECT_EQ(Grid->GetCellText(0, 1), "");  // the texts keep their meaning
  EXPECT_NE(inkOf(lead), ColorToPixel(Grid->GetColor()));
  ClickAt(lead);
  EXPECT_EQ(Grid->GetCalendarDate(), EncodeDate(2001, 1, 29));
  // The trailing cells of January: 1 February onwards.
  ClickAt(Grid->CellRect(3, 5));
  EXPECT_EQ(Grid->GetCalendarDate(), EncodeDate(2001, 2, 1));
}

TEST_F(GridMarks, DaysOutsideTheRangeAreGreyAndOutOfReach) {
  Grid->SetMinDate(EncodeDate(2001, 2, 5));
  Grid->SetMaxDate(EncodeDate(2001, 2, 20));
  Screen.ProcessMessages();
  Changes = 0;
  // Greyed: the plain colour with grey ink.
  const TRect out = Cell(21);
  const int greyLevel = GetRValue(ColorToRGB(clGrayText));
  bool grey = false;
  for (int x = out.Left; x < out.Right; ++x)
    for (int y = out.Top; y < out.Bottom; ++y) {
      std::uint32_t p = Screen.Pixel(Grid, x, y);
      EXPECT_GE(static_cast<int>((p >> 16) & 0xFF), greyLevel - 1) << x << "," << y;  // no ink darker than grey
      if (p != ColorToPixel(Grid->GetColor())) grey = true;
    }
  EXPECT_TRUE(grey);
  ClickAt(Cell(21));
  ClickAt(Cell(4));
  EXPECT_EQ(Grid->GetDay(), 10);
  EXPECT_EQ(Changes, 0);
  Screen.Focus(Grid);
  struct TCase {
    TDateTime From;
    unsigned Key;
    TDateTime To;
  } cases[] = {
      {EncodeDate(2001, 2, 5), VK_LEFT, EncodeDate(2001, 2, 5)},
      {EncodeDate(2001, 2, 8), VK_UP, EncodeDate(2001, 2, 8)},
      {EncodeDate(2001, 2, 20), VK_RIGHT, EncodeDate(2001, 2, 20)},
      {EncodeDate(2001, 2, 19), VK_RIGHT, EncodeDate(2001, 2, 20)},
      {EncodeDate(2001, 2, 10), VK_HOME, EncodeDate(2001, 2, 10)},  // the 1st is out of reach
      {EncodeDate(2001, 2, 10), VK_NEXT, EncodeDate(2001, 2, 10)},  // no day of March is
      {EncodeDate(2001, 2, 10), VK_PRIOR, EncodeDate(2001, 2, 10)},
  };
  for (const TCase& c : cases) {
    Grid->SetCalendarDate(c.From);
    Screen.PressKey(c.Key);
    EXPECT_EQ(Grid->GetCalendarDate(), c.To) << DateToStr(c.From) << " key " << c.Key;
  }
  // A month that reaches into the range opens on its nearest allowed day.
  Grid->SetMaxDate(EncodeDate(2001, 3, 3));
  Grid->SetCalendarDate(EncodeDate(2001, 2, 10));
  Screen.PressKey(VK_NEXT);
  EXPECT_EQ(Grid->GetCalendarDate(), EncodeDate(2001, 3, 3));
}

TEST_F(GridMarks, EnterAndDoubleClickActivateTheDate) {
  int activations = 0;
  TDateTime activated = 0;
  Grid->SetOnDateActivate([&](TObject* s) {
    EXPECT_EQ(s, Grid);
    ++activations;
    activated = Grid->GetCalendarDate();
  });
  Screen.Focus(Grid);
  Screen.PressKey(VK_RETURN);
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(activated, EncodeDate(2001, 2, 10));
  const TRect r = Cell(12);
  Screen.DoubleClick(Grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  EXPECT_EQ(activations, 2);
  EXPECT_EQ(activated, EncodeDate(2001, 2, 12));
  Screen.Wait(600);
  Screen.DoubleClick(Grid, 5, 5);  // the header row holds no day
  EXPECT_EQ(activations, 2);
}

}  // namespace
}  // namespace plat
