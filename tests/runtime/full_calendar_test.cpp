// The composite calendar moved as a person moves it: arrows clicked and held
// under the virtual clock, days picked in the grid, years refused at the ends
// of the calendar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/sysutils.h"
#include "tests/runtime/full_calendar_support.h"

namespace Zarcldrr {
namespace {

using namespace plat;

TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }

using FullCalendarNavigation = FullCalendarOnForm;

TEST_F(FullCalendarNavigation, HoldingNextMonthMovesAMonthPerTickWithAChangeEach) {
  Cal->SetDate(D(2005, 1, 15));
  Changes = 0;
  ChangeDates.clear();
  Screen.Hold(Arrow(3), 20, 10, 1000);
  ExpectShows(D(2005, 5, 15));
  EXPECT_EQ(Changes, 1 + 3);
  EXPECT_EQ(ChangeDates, (std::vector<TDateTime>{D(2005, 2, 15), D(2005, 3, 15), D(2005, 4, 15), D(2005, 5, 15)}));
  EXPECT_FALSE(Arrow(3)->GetDown());
  Screen.Wait(1000);
  EXPECT_EQ(Changes, 4);
}

TEST_F(FullCalendarNavigation, ArrowStepsKeepMonthEndsAndClampDays) {
  enum { NextDay = 1, PrevDay, NextMonth, PrevMonth, NextYear, PrevYear };
  struct TCase {
    const char* What;
    TDateTime Start;
    int Tag;
    std::vector<TDateTime> After;  // after each click
  } cases[] = {
      {"31 Jan, leap year", D(2004, 1, 31), NextMonth, {D(2004, 2, 29), D(2004, 3, 31)}},
      {"31 Jan", D(2005, 1, 31), NextMonth, {D(2005, 2, 28), D(2005, 3, 31)}},
      {"30 Jan clamps, then sits on month ends", D(2005, 1, 30), NextMonth, {D(2005, 2, 28), D(2005, 3, 31)}},
      {"31 Mar back", D(2005, 3, 31), PrevMonth, {D(2005, 2, 28), D(2005, 1, 31)}},
      {"30 Apr is a month end", D(2005, 4, 30), NextMonth, {D(2005, 5, 31)}},
      {"15 Dec into January", D(2005, 12, 15), NextMonth, {D(2006, 1, 15)}},
      {"15 Jan into December", D(2005, 1, 15), PrevMonth, {D(2004, 12, 15)}},
      {"29 Feb 2004 next year, and back", D(2004, 2, 29), NextYear, {D(2005, 2, 28)}},
      {"28 Feb 2005 back to the leap day", D(2005, 2, 28), PrevYear, {D(2004, 2, 29)}},
      {"28 Feb 2004 is no month end", D(2004, 2, 28), NextYear, {D(2005, 2, 28)}},
      {"28 Feb 2003 to the leap day", D(2003, 2, 28), NextYear, {D(2004, 2, 29)}},
      {"31 Dec next day", D(2005, 12, 31), NextDay, {D(2006, 1, 1)}},
      {"1 Mar 2004 previous day", D(2004, 3, 1), PrevDay, {D(2004, 2, 29)}},
  };
  for (const TCase& c : cases) {
    Cal->SetDate(c.Start);
    Changes = 0;
    for (std::size_t i = 0; i < c.After.size(); ++i) {
      Step(c.Tag);
      ExpectShows(c.After[i], std::string(c.What) + " #" + std::to_string(i + 1));
    }
    EXPECT_EQ(Changes, static_cast<int>(c.After.size())) << c.What;
  }
}

TEST_F(FullCalendarNavigation, DaysKeepTheTimeOfDayOtherStepsDropIt) {
  Cal->SetDate(D(2005, 3, 10) + 0.75);
  Step(1);
  EXPECT_EQ(Cal->GetDate(), D(2005, 3, 11) + 0.75);
  Step(2);
  Step(2);
  EXPECT_EQ(Cal->GetDate(), D(2005, 3, 9) + 0.75);
  Step(3);
  EXPECT_EQ(Cal->GetDate(), D(2005, 4, 9));
  Cal->SetDate(D(2005, 3, 10) + 0.75);
  Step(5);
  EXPECT_EQ(Cal->GetDate(), D(2006, 3, 10));
}

TEST(FullCalendarDayInMonth, FollowsTheGregorianLeapRule) {
  struct {
    int Y, M, Days;
  } cases[] = {{1900, 2, 28}, {2000, 2, 29}, {2004, 2, 29}, {2100, 2, 28}, {2005, 2, 28},
               {2005, 4, 30}, {2005, 12, 31}, {2005, 1, 31}, {2005, 9, 30}};
  for (auto c : cases)
    EXPECT_EQ(TFullCalendarAncestor::DayInMonth(EncodeDate(c.Y, c.M, 17) + 0.5), c.Days) << c.Y << "-" << c.M;
}

// The year box spans YearRange years around the current year N = 2005.
TEST_F(FullCalendarNavigation, YearStepsWidenTheRangeAroundTheCurrentYear) {
  // The first paint gave a 2005 date the range 1999..2011.
  EXPECT_EQ(Cal->YearSpin()->GetMinValue(), 1999);
  EXPECT_EQ(Cal->YearSpin()->GetMaxValue(), 2011);

  // Next year from N + 5 asks for 6 years on either side.
  Cal->SetDate(D(2010, 6, 15));
  Step(5);
  ExpectShows(D(2011, 6, 15));
  EXPECT_EQ(Cal->GetYearRange(), 6);
  EXPECT_EQ(Cal->YearSpin()->GetMinValue(), 1999);
  EXPECT_EQ(Cal->YearSpin()->GetMaxValue(), 2011);
  // Inside the range nothing is widened.
  Cal->SetDate(D(2008, 6, 15));
  Step(5);
  EXPECT_EQ(Cal->GetYearRange(), 6);

  // Previous year from N - 5: the range is set from the year before the step
  // (5), then the box widens for N - 6 alone.
  Cal->SetYearRange(5);
  EXPECT_EQ(Cal->YearSpin()->GetMinValue(), 2000);
  EXPECT_EQ(Cal->YearSpin()->GetMaxValue(), 2010);
  Cal->SetDate(D(2000, 6, 15));
  Step(6);
  ExpectShows(D(1999, 6, 15));
  EXPECT_EQ(Cal->YearSpin()->GetMinValue(), 1999);
  EXPECT_EQ(Cal->YearSpin()->GetMaxValue(), 2010);
  EXPECT_EQ(Cal->GetYearRange(), 7);
}

TEST_F(FullCalendarNavigation, StepsOutOfTheCalendarAreRefused) {
  struct TCase {
    const char* What;
    TDateTime Start;
    int Tag;
  } cases[] = {
      {"next day from 31 Dec 9999", D(9999, 12, 31), 1},
      {"next month from Dec 9999", D(9999, 12, 15), 3},
      {"next year in 9999", D(9999, 6, 15), 5},
      {"previous day from 1 Jan 1", D(1, 1, 1), 2},
      {"previous month from Jan 1", D(1, 1, 20), 4},
      {"previous year in 1", D(1, 6, 15), 6},
  };
  for (const TCase& c : cases) {
    Cal->SetDate(c.Start);
    Changes = 0;
    Step(c.Tag);
    ExpectShows(c.Start, c.What);
    EXPECT_EQ(Changes, 1) << c.What;  // the press still reports
  }
  // A year box value that is no year puts the box back to the date's year.
  Cal->SetDate(D(2005, 3, 31));
  Cal->YearSpin()->SetText("0");
  ExpectShows(D(2005, 3, 31), "year 0");
  Cal->YearSpin()->SetText("10000");
  ExpectShows(D(2005, 3, 31), "year 10000");
}

TEST_F(FullCalendarNavigation, YearAndMonthChoiceClampTheDay) {
  Cal->SetDate(D(2004, 2, 29));
  Cal->YearSpin()->SetText("2005");  // as typing the last digit would
  ExpectShows(D(2005, 2, 28));
  Cal->SetDate(D(2005, 1, 31));
  Changes = 0;
  // Picking months one by one clamps at February and, unlike the arrows,
  // remembers no month end.
  Screen.Focus(Cal->MonthCombo());
  for (int i = 0; i < 3; ++i) Screen.PressKey(VK_DOWN);
  ExpectShows(D(2005, 4, 28));
  EXPECT_EQ(Changes, 3);
}

TEST_F(FullCalendarNavigation, AGridClickMovesTheDateAndTheTexts) {
  Cal->SetDate(D(2005, 3, 10) + 0.5);
  Changes = 0;
  ClickDay(24);
  EXPECT_EQ(Cal->GetDate(), D(2005, 3, 24));
  EXPECT_EQ(Cal->DateEdit()->GetText(), DateToStr(D(2005, 3, 24)));
  EXPECT_EQ(Changes, 1);
}

TEST_F(FullCalendarNavigation, DisabledChildrenButLiveArrows) {
  Cal->SetDate(D(2005, 3, 10));
  Cal->SetEnabled(false);
  EXPECT_FALSE(Cal->GetEnabled());
  EXPECT_FALSE(Cal->Calendar()->GetEnabled());
  EXPECT_FALSE(Cal->DateEdit()->GetEnabled());
  EXPECT_FALSE(Cal->YearSpin()->GetEnabled());
  EXPECT_FALSE(Cal->MonthCombo()->GetEnabled());
  ClickDay(20);  // the grid takes no press
  ExpectShows(D(2005, 3, 10));
  Step(1);
  ExpectShows(D(2005, 3, 11));
  Cal->SetEnabled(true);
  EXPECT_TRUE(Cal->DateEdit()->GetEnabled());
}

TEST_F(FullCalendarNavigation, TheRepeatTimerStepsOnlyForAnArrowTag) {
  Cal->SetDate(D(2005, 1, 15));
  Changes = 0;
  EXPECT_FALSE(Cal->RepeatTimer()->GetEnabled());
  Cal->SetAutoRepEnabled(true);
  EXPECT_EQ(Cal->RepeatTimer()->GetInterval(), 300u);
  Screen.Wait(1000);  // Tag 0 names no button
  ExpectShows(D(2005, 1, 15));
  Cal->RepeatTimer()->SetTag(3);
  Screen.Wait(1000);  // three ticks, with the button up: no Change
  ExpectShows(D(2005, 4, 15));
  EXPECT_EQ(Changes, 0);
  Cal->SetAutoRepEnabled(false);
  Screen.Wait(1000);
  ExpectShows(D(2005, 4, 15));
}

TEST_F(FullCalendarNavigation, AButtonOfAnotherTagStillRealignsAndReports) {
  Cal->SetDate(D(2005, 1, 15));
  Changes = 0;
  TButPanel stray(nullptr);
  stray.SetTag(9);
  Cal->Edit1Exit(&stray);  // up: no report
  EXPECT_EQ(Changes, 0);
  Cal->Calendar()->SetOnChange(nullptr);
  Cal->Calendar()->SetDay(20);  // out of line with the date, unnoticed
  stray.SetDown(true);
  Cal->Edit1Exit(&stray);
  ExpectShows(D(2005, 1, 15));
  EXPECT_EQ(Changes, 1);
}

TEST_F(FullCalendarNavigation, StartOfWeekIsTakenModuloSeven) {
  for (auto [set, read] : {std::pair{8, 1}, {7, 0}, {3, 3}, {14, 0}}) {
    Cal->SetStartOfWeek(set);
    EXPECT_EQ(Cal->GetStartOfWeek(), read) << set;
    Screen.ProcessMessages();  // a refresh keeps it
    EXPECT_EQ(Cal->Calendar()->GetStartOfWeek(), read) << set;
  }
}

}  // namespace
}  // namespace Zarcldrr
