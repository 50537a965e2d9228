// The lit month grid as a person meets it: what it paints for lit, weekend and
// selected days, and what it reports for presses and double clicks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/controls/form.h"
#include "platform/graphics/colors.h"
#include "runtime/lit_month_grid.h"

namespace Zarcldrr {
namespace {

using namespace plat;

TEST(LitMonthGrid, StartsWithItsDefaults) {
  TCalendarLighted g(nullptr);
  EXPECT_EQ(g.GetWidth(), 122);
  EXPECT_EQ(g.GetHeight(), 115);
  EXPECT_EQ(g.GetColorLight(), 65535);
  EXPECT_EQ(g.GetColorLightSelect(), 65280);
  EXPECT_EQ(g.GetColorLightSunday(), 255);
  EXPECT_EQ(g.GetColorSunday(), 13535740);
  // 65 is 64 + 1, so bits 0 and 6 are set: two days make up the default weekend.
  EXPECT_EQ(g.GetWeekEnd().Bits(), 65);
  EXPECT_EQ(g.GetStartOfWeek(), 1);
  EXPECT_EQ(sizeof(TLightDay), 1u);
}

// A date counts by its whole day. The value 0.0 stands for "no date" and is not stored, yet a time
// on day 0 is an ordinary date. Adding and removing notify through OnChange, while Clear stays
// silent.
TEST(LitMonthGrid, NoDateIsNeverLitButDayZeroWithATimeIs) {
  TCalendarLighted g(nullptr);
  int changes = 0;
  g.SetOnChange([&](TObject*) { ++changes; });
  // Nothing is stored here, but OnChange still fires: the 3 changes expected below are this call
  // and the two for day 1.
  g.AddDate(0.0);  // exactly 0.0: no date
  g.AddDate(1.0);
  g.AddDate(1.5);  // the same day again still notifies
  EXPECT_FALSE(g.DateIsInList(0.0));
  EXPECT_FALSE(g.DateIsInList(0.7));
  EXPECT_TRUE(g.DateIsInList(1.0));
  EXPECT_EQ(g.CountDate(), 1);
  EXPECT_EQ(changes, 3);
  // Days are found by rounding down, not towards zero: 0.45 belongs to day 0 and -0.75 to day -1.
  // Truncation would put both on day 0, and the count would be 2 instead of 3.
  g.AddDate(0.45);  // 30 December 1899, 10:48
  g.AddDate(-0.75);  // 29 December 1899, 18:00
  EXPECT_TRUE(g.DateIsInList(0.7));
  EXPECT_TRUE(g.DateIsInList(-1.0));
  EXPECT_EQ(g.CountDate(), 3);
  // The two adds above notified as well; setting the counter back lets the numbers below go on
  // from 3.
  changes = 3;
  g.RemoveDate(1.0);
  EXPECT_EQ(changes, 4);
  g.Clear();
  EXPECT_EQ(g.CountDate(), 0);
  EXPECT_EQ(changes, 4);  // Clear does not notify
  EXPECT_THROW(g.GetDateFromList(0), EListError);
}

// On failure the output is overwritten with 0.0 instead of keeping its earlier value, so a caller
// must look at the result before using the date.
TEST(LitMonthGrid, StringIsDataValSwallowsBadText) {
  TCalendarLighted g(nullptr);
  TDateTime d = 99;
  EXPECT_TRUE(g.StringIsDataVal("12/31/2000", d));  // the tests run in en_US
  EXPECT_EQ(d, 36891.0);
  EXPECT_FALSE(g.StringIsDataVal("no date", d));
  EXPECT_EQ(d, 0.0);
}

// A grid of 7 columns of 30 pixels (216 wide) and rows of 20 pixels, showing
// February 2001 with Thursday the 15th selected. Weeks start on Monday.
class LitMonthGridOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(0, 0, 300, 220);
    // The form owns the grid and frees it, so the fixture keeps a plain pointer.
    Grid = new TCalendarLighted(Form.get());
    Grid->SetParent(Form.get());
    // Seven cells and six one-pixel lines between them: 7 * 30 + 6 = 216 across and 7 * 20 + 6 =
    // 146 down. Painted cells therefore start every 31 and 21 pixels.
    Grid->SetBounds(0, 0, 216, 7 * 20 + 6);
    Grid->SetCalendarDate(EncodeDate(2001, 2, 15));
    Form->Show();
    Screen.ProcessMessages();
  }
  // A point inside the day's cell, clear of its text.
  TPoint DayPoint(int day) const {
    // Row 0 holds the day names, so the search starts at row 1.
    for (int row = 1; row < 7; ++row)
      for (int col = 0; col < 7; ++col)
        if (Grid->GetCellText(col, row) == std::to_string(day)) {
          TRect r = Grid->CellRect(col, row);
          return {r.Left + 2, r.Top + 2};
        }
    // FAIL would need a void function; ADD_FAILURE records the failure and lets the empty point be
    // returned.
    ADD_FAILURE() << "no cell for day " << day;
    return {};
  }
  TPoint DayCentre(int day) const {
    TPoint p = DayPoint(day);
    // Together with the 2 pixels of DayPoint this is 14 across and 10 down, about the middle of a
    // 30 by 20 cell.
    return {p.X + 12, p.Y + 8};
  }
  std::uint32_t PaintedColour(int day) {
    // Asks for a new paint, so that the pixel shows the dates and flags set just before.
    Grid->Invalidate();
    TPoint p = DayPoint(day);
    return Screen.Pixel(Grid, p.X, p.Y);
  }

  // Declared before the form, so it is destroyed after it and the form's windows still have their
  // screen while they close.
  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TCalendarLighted* Grid = nullptr;
};

// The 3rd is a Saturday, the 4th a Sunday and the 15th the selected day. A lit day takes the
// selected variant first, then the weekend variant, then the plain lit colour. Disabling the grid
// drops the weekend colours, and with them the light of a lit Saturday, but a lit Wednesday keeps
// its own.
TEST_F(LitMonthGridOnScreen, PaintsEachDayByTheColourTable) {
  const TDateTime feb = EncodeDate(2001, 2, 1) - 1;  // feb + d is the d-th
  struct TCase {
    const char* What;
    std::vector<int> Lit;
    TLightDay WeekEnd;
    bool Enabled;
    int Day;
    TColor Expected;
  } cases[] = {
      {"lit Saturday", {3}, kDefaultWeekEnd, true, 3, kDefaultColorLightSunday},
      {"lit Wednesday", {7}, kDefaultWeekEnd, true, 7, kDefaultColorLight},
      {"selected lit day", {15}, kDefaultWeekEnd, true, 15, kDefaultColorLightSelect},
      {"plain Sunday", {}, kDefaultWeekEnd, true, 4, kDefaultColorSunday},
      {"plain weekday", {}, kDefaultWeekEnd, true, 6, clWindow},
      {"selected plain day keeps the selection colour", {}, kDefaultWeekEnd, true, 15, clHighlight},
      {"disabled: lit Saturday as painted", {3}, kDefaultWeekEnd, false, 3, clWindow},
      {"disabled: plain Sunday as painted", {}, kDefaultWeekEnd, false, 4, clWindow},
      {"disabled: lit Wednesday still lit", {7}, kDefaultWeekEnd, false, 7, kDefaultColorLight},
      {"no weekend: lit Saturday", {3}, TLightDay{}, true, 3, kDefaultColorLight},
      {"no weekend: plain Sunday", {}, TLightDay{}, true, 4, clWindow},
  };
  for (const TCase& c : cases) {
    // The cases share one grid. Clear removes the lit days of the case before but not the weekend
    // or the enabled flag, so these are set again for each case.
    Grid->Clear();
    for (int d : c.Lit) Grid->AddDate(feb + d);
    Grid->SetWeekEnd(c.WeekEnd);
    Grid->SetEnabled(c.Enabled);
    EXPECT_EQ(PaintedColour(c.Day), ColorToPixel(c.Expected)) << c.What;
  }
}

TEST_F(LitMonthGridOnScreen, ReportsThePressedDayWithItsButton) {
  std::vector<std::pair<TDateTime, TMouseButton>> clicks;
  Grid->SetOnDateClick([&](TObject* sender, TDateTime d, TMouseButton b) {
    EXPECT_EQ(sender, Grid);
    clicks.push_back({d, b});
  });
  TPoint p = DayCentre(14);
  Screen.Click(Grid, p.X, p.Y, mbRight);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].first, EncodeDate(2001, 2, 14));
  EXPECT_EQ(clicks[0].second, mbRight);
  EXPECT_EQ(Grid->GetCalendarDate(), EncodeDate(2001, 2, 15));  // a right press selects nothing

  // Keeps the next press from being taken as the second half of a double click.
  Screen.Wait(600);
  p = DayCentre(20);
  Screen.Click(Grid, p.X, p.Y);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[1].first, EncodeDate(2001, 2, 20));
  EXPECT_EQ(Grid->GetCalendarDate(), EncodeDate(2001, 2, 20));

  TMouseButton button;
  TShiftState shift;
  int x = 0, y = 0;
  Grid->GetLastClick(button, shift, x, y);
  EXPECT_EQ(button, mbLeft);
  EXPECT_EQ(x, p.X);
  EXPECT_EQ(y, p.Y);
}

TEST_F(LitMonthGridOnScreen, HeaderEmptyCellsAndTheLastPixelsReportNothing) {
  int clicks = 0;
  Grid->SetOnDateClick([&](TObject*, TDateTime, TMouseButton) { ++clicks; });
  Screen.Click(Grid, 40, 5);  // the day names
  Screen.Wait(600);
  // February 2001 starts on a Thursday, so its 28 days fill rows 1 to 5. The point 6 * 21 + 10 =
  // 136 lies in the middle of row 6.
  Screen.Click(Grid, 5, 6 * 21 + 10);  // row 6 is empty in February 2001
  Screen.Wait(600);
  // The hit test divides by Width div 7 = 216 div 7 = 30 and leaves out the grid lines. Column 6
  // is painted from 6 * 31 = 186 to 215, so this point is inside a visible cell and still gives
  // column 7, past the last one.
  Screen.Click(Grid, 213, 30);  // 213 div 30 is column 7
  EXPECT_EQ(clicks, 0);
  TMouseButton button;
  TShiftState shift;
  int x = 0, y = 0;
  Grid->GetLastClick(button, shift, x, y);
  EXPECT_EQ(x, 213);  // still recorded
}

// With a column width of 0 the column cannot be found by division, so the grid has to give up
// before dividing. Both handlers add to one counter, which covers single and double clicks.
TEST_F(LitMonthGridOnScreen, TooSmallAGridReportsNothingAndRaisesNothing) {
  int clicks = 0;
  Grid->SetOnDateClick([&](TObject*, TDateTime, TMouseButton) { ++clicks; });
  Grid->SetOnDateDblClick([&](TObject*, TDateTime) { ++clicks; });
  Grid->SetWidth(6);  // Width div 7 is 0
  EXPECT_NO_THROW(Screen.DoubleClick(Grid, 3, 30));
  EXPECT_EQ(clicks, 0);
}

// The event carries the grid's current date, not one worked out from the pointer. It is the 9th
// here because the first press of the double click has already moved the selection from the 15th.
TEST_F(LitMonthGridOnScreen, DoubleClickReportsTheGridsDate) {
  std::vector<TDateTime> dates;
  Grid->SetOnDateDblClick([&](TObject* sender, TDateTime d) {
    EXPECT_EQ(sender, Grid);
    dates.push_back(d);
  });
  TPoint p = DayCentre(9);
  Screen.DoubleClick(Grid, p.X, p.Y);
  ASSERT_EQ(dates.size(), 1u);
  EXPECT_EQ(dates[0], EncodeDate(2001, 2, 9));
  Screen.Wait(600);
  // The grid still has a date at this point, so the position must be checked before the event is
  // raised.
  Screen.DoubleClick(Grid, 40, 5);  // the header reports nothing
  EXPECT_EQ(dates.size(), 1u);
}

}  // namespace
}  // namespace Zarcldrr
