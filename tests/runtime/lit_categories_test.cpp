// Lit days that say what they are: categories with their own colours, a mark
// for more, and the day's texts as the hint of its cell.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backends/headless.h"
#include "platform/classes/form_file.h"
#include "platform/controls/application.h"
#include "platform/controls/form.h"
#include "platform/controls/hint_window.h"
#include "platform/graphics/colors.h"
#include "platform/system/exceptions.h"
#include "runtime/full_calendar.h"
#include "tests/runtime/full_calendar_support.h"
#include "runtime/self_sizing_calendar.h"
#include "runtime/lit_date_list.h"
#include "runtime/lit_month_grid.h"

namespace Zarcldrr {
namespace {

using namespace plat;

TEST(LitDateCategories, EntriesAddUpPerDayAndLeaveThePlainListAsItWas) {
  TListDates list;
  const TDateTime d = 36891.75;
  EXPECT_TRUE(list.AddDate(d, 2, "Dentist"));
  EXPECT_FALSE(list.AddDate(36891.1, 1, "Standup"));
  EXPECT_FALSE(list.AddDate(d, 1, "Standup"));  // the same entry is kept once
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.DateCategory(36891), 1);  // the lowest wins
  EXPECT_EQ(list.CategoryCount(36891), 2);
  ASSERT_EQ(list.DateEntries(36891).size(), 2u);
  EXPECT_EQ(list.DateEntries(36891)[0], (TLitEntry{2, "Dentist"}));

  // A plain AddDate is category 0 without text, as before; a plain day that
  // later gets a category keeps its 0.
  list.AddDate(36900);
  EXPECT_TRUE(list.DateEntries(36900).empty());
  EXPECT_EQ(list.DateCategory(36900), 0);
  list.AddDate(36900, 3, "Trip");
  EXPECT_EQ(list.DateCategory(36900), 0);
  EXPECT_EQ(list.CategoryCount(36900), 2);
  list.AddDate(36920, 2, "Review");
  list.AddDate(36920);  // plain after the entry: category 0 as well
  EXPECT_EQ(list.DateCategory(36920), 0);
  EXPECT_EQ(list.CategoryCount(36920), 2);
  list.AddDate(36920);
  EXPECT_EQ(list.DateEntries(36920).size(), 2u);
  EXPECT_EQ(list.DateCategory(36950), -1);
  EXPECT_EQ(list.CategoryCount(36950), 0);

  // The entries go with their day, and follow it when PutDate moves it.
  list.PutDate(0, 36895);
  EXPECT_EQ(list.DateCategory(36895), 1);
  EXPECT_TRUE(list.DateEntries(36891).empty());
  list.RemoveDate(36895);
  EXPECT_TRUE(list.DateEntries(36895).empty());
  list.Clear();
  EXPECT_FALSE(list.HasEntries());
  // Unsorted adds, then a sort: the same entries.
  list.AddDateFast(36910, 4, "b");
  list.AddDateFast(36905, 5, "a");
  list.SortAsDate();
  EXPECT_EQ(list.GetDate(0), 36905.0);
  EXPECT_EQ(list.DateCategory(36910), 4);
}

TEST(LitDateCategories, LitColorLinesAreCheckedOnTheWayIn) {
  TLitColors colors;
  colors.SetColor(1, clRed);
  colors.SetColor(2, clBlue, clNavy);
  colors.SetColor(3, clAqua, clDefault, clFuchsia);
  EXPECT_EQ(colors.Get(0), "1=clRed");
  EXPECT_EQ(colors.Get(1), "2=clBlue,clNavy");
  EXPECT_EQ(colors.Get(2), "3=clAqua,,clFuchsia");
  colors.SetColor(1, clGreen);  // replaced in place
  EXPECT_EQ(colors.Count(), 3);
  TLitColor c;
  ASSERT_TRUE(colors.Find(1, c));
  EXPECT_EQ(c.Color, clGreen);
  EXPECT_FALSE(colors.Find(9, c));
  for (const char* bad : {"x=clRed", "1", "1=", "1=notacolour", "1=clRed,clRed,clRed,clRed"}) {
    EXPECT_THROW(colors.Add(bad), EConvertError) << bad;
    EXPECT_EQ(colors.Count(), 3) << bad;
  }
  colors.RemoveColor(2);
  EXPECT_FALSE(colors.Find(2, c));
  colors.Add("7 = $00112233");
  ASSERT_TRUE(colors.Find(7, c));
  EXPECT_EQ(c.Color, 0x112233);
}

// February 2001 on a grid of 30 by 20 pixel cells, Thursday the 15th selected.
class LitCategoriesOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(0, 0, 300, 220);
    Grid = new TCalendarLighted(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 216, 7 * 20 + 6);
    Grid->SetCalendarDate(EncodeDate(2001, 2, 15));
    Grid->GetLitColors()->SetColor(1, clAqua);
    Grid->GetLitColors()->SetColor(2, clFuchsia, clPurple, clTeal);
    Form->Show();
    Screen.ProcessMessages();
  }
  TRect DayRect(int day) const {
    for (int row = 1; row < 7; ++row)
      for (int col = 0; col < 7; ++col)
        if (Grid->GetCellText(col, row) == std::to_string(day)) return Grid->CellRect(col, row);
    ADD_FAILURE() << "no cell for day " << day;
    return {};
  }
  std::uint32_t Fill(int day) {
    Screen.ProcessMessages();
    const TRect r = DayRect(day);
    return Screen.Pixel(Grid, r.Left + 2, r.Bottom - 3);
  }
  std::uint32_t Corner(int day) {
    Screen.ProcessMessages();
    const TRect r = DayRect(day);
    return Screen.Pixel(Grid, r.Right - 2, r.Top + 1);
  }
  TDateTime Feb(int d) const { return EncodeDate(2001, 2, static_cast<std::uint16_t>(d)); }

  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TCalendarLighted* Grid = nullptr;
};

TEST_F(LitCategoriesOnScreen, EachCategoryPaintsItsColourAndTheLowestWins) {
  Grid->AddDate(Feb(6), 1, "Standup");    // Tuesday
  Grid->AddDate(Feb(7), 2, "Dentist");    // Wednesday
  Grid->AddDate(Feb(8));                  // plain: the lit colour
  Grid->AddDate(Feb(9), 9, "unknown");    // no colour line: the lit colour
  Grid->AddDate(Feb(3), 2, "Hike");       // Saturday: the weekend variant
  Grid->AddDate(Feb(15), 2, "Today");     // selected: the selected variant
  Grid->AddDate(Feb(4), 1, "Brunch");     // Sunday without a weekend variant: its own colour
  Grid->AddDate(Feb(12), 2, "Review");
  Grid->AddDate(Feb(12), 1, "Standup");   // two categories: 1 wins, 2 marks the corner
  Grid->Invalidate();
  struct TCase {
    int Day;
    TColor Fill;
  } cases[] = {{6, clAqua}, {7, clFuchsia}, {8, kDefaultColorLight}, {9, kDefaultColorLight}, {3, clPurple},
               {15, clTeal}, {4, clAqua}, {12, clAqua}};
  for (const TCase& c : cases) EXPECT_EQ(Fill(c.Day), ColorToPixel(c.Fill)) << "day " << c.Day;
  EXPECT_EQ(Corner(12), ColorToPixel(clFuchsia));
  EXPECT_EQ(Corner(6), ColorToPixel(clAqua));  // one category: no mark
  if (const char* dir = std::getenv("LC_TEST_PICTURES")) Screen.SavePNG(Form.get(), std::string(dir) + "/lit_categories.png");
}

TEST_F(LitCategoriesOnScreen, ACategoryZeroLineRecoloursPlainDaysAndLinesRepaint) {
  Grid->AddDate(Feb(6));
  Grid->Invalidate();
  EXPECT_EQ(Fill(6), ColorToPixel(kDefaultColorLight));
  Grid->GetLitColors()->SetColor(0, clLime);  // repaints by itself
  EXPECT_EQ(Fill(6), ColorToPixel(clLime));
  Grid->GetLitColors()->RemoveColor(0);
  EXPECT_EQ(Fill(6), ColorToPixel(kDefaultColorLight));
}

TEST_F(LitCategoriesOnScreen, RestingOnALitDayShowsItsTextsAndOnDateHintHasTheLastWord) {
  Grid->SetShowHint(true);
  for (int i = 1; i <= 7; ++i) Grid->AddDate(Feb(7), 1, "Meeting " + std::to_string(i));
  Grid->AddDate(Feb(8), 2, "Dentist");
  Grid->AddDate(Feb(9));  // lit without text: no hint
  const THintWindow& hint = Application().Hints().Window();
  auto restOn = [&](int day) {
    const TRect r = DayRect(day);
    Screen.MoveTo(Grid, r.Left + 3, r.Top + 3);
    Screen.Wait(Application().GetHintPause());
  };
  restOn(7);
  ASSERT_TRUE(hint.Showing());
  EXPECT_EQ(hint.GetCaption(), "Meeting 1\nMeeting 2\nMeeting 3\nMeeting 4\nMeeting 5\nand 2 more");
  if (const char* dir = std::getenv("LC_TEST_PICTURES")) Screen.SavePNG(Form.get(), std::string(dir) + "/lit_day_hint.png");
  restOn(8);
  ASSERT_TRUE(hint.Showing());
  EXPECT_EQ(hint.GetCaption(), "Dentist");
  restOn(9);
  EXPECT_FALSE(hint.Showing());
  // Leaving the grid closes the hint.
  restOn(8);
  Screen.MoveTo(Form.get(), 290, 210);
  EXPECT_FALSE(hint.Showing());

  // The application may supply a text for any day; the keyboard path asks
  // for the same text.
  Grid->SetOnDateHint([&](TObject* sender, TDateTime d, std::string& text) {
    EXPECT_EQ(sender, Grid);
    if (d == Feb(10)) text = "Holiday";
    else if (!text.empty()) text += "!";
  });
  restOn(10);
  ASSERT_TRUE(hint.Showing());
  EXPECT_EQ(hint.GetCaption(), "Holiday");
  EXPECT_EQ(Grid->GetDateHint(Feb(8)), "Dentist!");
}

TEST_F(LitCategoriesOnScreen, TheCompositeRelaysCategoriesColoursAndHints) {
  auto* cal = new TFullCalendarLight(Form.get());
  cal->SetParent(Form.get());
  int changes = 0;
  cal->SetOnListChange([&](TObject*) { ++changes; });
  cal->AddDate(Feb(7), 2, "Dentist");
  cal->AddDate(Feb(7), 1, "Standup");
  EXPECT_EQ(changes, 1);  // the day was new once
  EXPECT_EQ(cal->DateCategory(Feb(7)), 1);
  EXPECT_EQ(cal->GetLitColors(), cal->Calendar()->GetLitColors());
  TObject* seen = nullptr;
  cal->SetOnDateHint([&](TObject* sender, TDateTime, std::string&) { seen = sender; });
  EXPECT_EQ(cal->GetDateHint(Feb(7)), "Dentist\nStandup");
  EXPECT_EQ(seen, cal);

  // ShowHint on the composite reaches its grid: resting on the day shows it.
  Grid->SetVisible(false);
  cal->SetBounds(0, 0, 209, 209);
  cal->SetDate(Feb(10));
  cal->SetShowHint(true);
  Screen.ProcessMessages();
  TCalendarLighted* grid = cal->Calendar();
  EXPECT_TRUE(grid->GetShowHint());
  const TPoint p = DayPoint(grid, 7);
  Screen.MoveTo(grid, p.X, p.Y);
  Screen.Wait(Application().GetHintPause());
  const THintWindow& hint = Application().Hints().Window();
  ASSERT_TRUE(hint.Showing());
  EXPECT_EQ(hint.GetCaption(), "Dentist\nStandup");
}

TEST(LitCategoriesFormFile, LitColorsRoundTripAndADefaultCalendarWritesNone) {
  TForm form(nullptr);
  form.SetName("Form1");
  auto* cal = new TFullCalendarLight(&form);
  cal->SetName("Cal");
  cal->SetParent(&form);
  EXPECT_EQ(WriteComponentToText(&form).find("LitColors"), std::string::npos);
  cal->GetLitColors()->SetColor(1, clAqua);
  cal->GetLitColors()->SetColor(2, clFuchsia, clPurple);
  const std::string text = WriteComponentToText(&form);
  EXPECT_NE(text.find("LitColors.Strings"), std::string::npos) << text;
  std::unique_ptr<TComponent> copy(ReadComponentFromText(text, nullptr));
  auto* read = dynamic_cast<TFullCalendarLight*>(copy->FindComponent("Cal"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetLitColors()->GetText(), "1=clAqua\n2=clFuchsia,clPurple\n");
  EXPECT_NE(WriteComponentToText(copy.get()).find("      '2=clFuchsia,clPurple')"), std::string::npos);

  // A bad line is an error with its line number and leaves nothing behind.
  std::string bad = text;
  bad.replace(bad.find("'1=clAqua'"), 10, "'1=aqua'");
  EXPECT_THROW(ReadComponentFromText(bad, nullptr), EReadError);
}

}  // namespace
}  // namespace Zarcldrr
