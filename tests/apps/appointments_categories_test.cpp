// The appointments application's days in the colour of what they hold (work
// or private), the day's titles as its hint, and a database made before the
// category column existed.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "apps/appointments/appointments_form.h"
#include "apps/appointments/store.h"
#include "apps/appointments/tour.h"
#include "platform/backends/headless.h"
#include "platform/controls/application.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/graphics/colors.h"
#include "platform/system/sysutils.h"
#include "runtime/lit_month_grid.h"
#include "tests/apps/appointments_support.h"
#include "tests/data/data_support.h"

namespace appts::test {
namespace {

using namespace plat;
using lc_test::Engine;

// The sample data and the form both get this date, so the form opens on the month the tests read;
// 10 March is the day it selects.
const TDateTime kToday = EncodeDate(2027, 3, 10);

// Each day of March 2027: its categories and titles, read straight from the
// table.
struct TDayRows {
  // Ordered, so the first element is the day's lowest category.
  std::set<int> Categories;
  // A multiset, so two appointments with the same title on one day count as two.
  std::multiset<std::string> Titles;
};
// Without the category column the query leaves it out and every day gets category 0. Days with no
// appointment have no entry in the map.
std::map<int, TDayRows> MarchRows(const std::string& db, bool withCategory) {
  TQuery q(nullptr);
  q.SetSessionName("lc_appt_categories");
  q.SetDatabaseName(db);
  q.GetSQL()->SetText(std::string("select start, title") + (withCategory ? ", category" : "") +
                      " from appointments");
  q.Open();
  std::map<int, TDayRows> days;
  for (; !q.Eof(); q.Next()) {
    std::uint16_t y = 0, m = 0, d = 0;
    DecodeDate(q.Fields(0)->GetAsDateTime(), y, m, d);
    // The month is picked after decoding, so the SQL needs no date function and the same text
    // serves both engines.
    if (y != 2027 || m != 3) continue;
    days[d].Titles.insert(q.Fields(1)->GetAsString());
    days[d].Categories.insert(withCategory ? q.Fields(2)->GetAsInteger() : 0);
  }
  q.Close();
  Sessions().OpenSession("lc_appt_categories")->Close();
  return days;
}

class AppointmentsCategories : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    Db = std::make_unique<lc_test::TestDatabase>(GetParam());
    // Skipping in SetUp keeps the test body from running, but TearDown still runs; resetting the
    // null Form there is harmless.
    if (Db->Skipped()) GTEST_SKIP() << "no PostgreSQL server (LC_PG_URL)";
  }
  void TearDown() override { Form.reset(); }
  void Open() {
    Form = std::make_unique<TAppointmentsForm>(nullptr, Db->Url(), kToday);
    Form->Show();
    // The tests read lit days and colours straight after opening, so the wait has to come first.
    Screen.Wait(700);
  }
  // Searches the 42 cells below row 0 for the day's number as text. A miss records a failure
  // without stopping the test, and the caller goes on with a default rectangle.
  TRect DayRect(int day) const {
    auto* grid = Form->Calendar()->Calendar();
    for (int row = 1; row < 7; ++row)
      for (int col = 0; col < 7; ++col)
        if (grid->GetCellText(col, row) == IntToStr(day)) return grid->CellRect(col, row);
    ADD_FAILURE() << "no cell for day " << day;
    return {};
  }
  // Samples near the lower left corner, away from the middle of the cell: with Left 20 and Bottom
  // 50 it reads pixel (22, 47).
  std::uint32_t Fill(int day) {
    const TRect r = DayRect(day);
    return Screen.Pixel(Form->Calendar()->Calendar(), r.Left + 2, r.Bottom - 3);
  }
  std::string HintOn(int day) {
    const TRect r = DayRect(day);
    Screen.MoveTo(Form->Calendar()->Calendar(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    // The hint is read only after the pointer has rested for the application's own hint pause.
    Screen.Wait(Application().GetHintPause());
    const THintWindow& hint = Application().Hints().Window();
    // The placeholder tells a missing hint from one with an empty caption.
    std::string text = hint.Showing() ? hint.GetCaption() : "(none)";
    Screen.MoveTo(Form.get(), 820, 490);
    return text;
  }
  // Splits at line feeds and ignores order: "a\nb" gives a and b. The rest after the last line
  // feed is added too, so an empty text gives one empty line.
  static std::multiset<std::string> Lines(const std::string& text) {
    std::multiset<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
      lines.insert(text.substr(start, nl - start));
    lines.insert(text.substr(start));
    return lines;
  }

  // Members are destroyed in reverse order, so the form goes before the database and the screen it
  // uses.
  THeadlessScreen Screen;
  std::unique_ptr<lc_test::TestDatabase> Db;
  std::unique_ptr<TAppointmentsForm> Form;
};

TEST_P(AppointmentsCategories, WorkAndPrivateDaysLightInTwoColoursAndADaysTitlesAreItsHint) {
  // The table must be newly created, since the checks below count on the sample appointments being
  // in it.
  ASSERT_TRUE(PrepareDatabase(Db->Url(), kToday).CreatedTable);
  ASSERT_TRUE(HasCategoryColumn(Db->Url()));
  Open();
  const auto days = MarchRows(Db->Url(), true);
  int work = 0, priv = 0, both = 0;
  for (auto& [day, rows] : days) {
    if (day == 10) continue;  // selected
    const TDateTime date = EncodeDate(2027, 3, static_cast<std::uint16_t>(day));
    const int weekday = DayOfWeek(date);
    // Weekend days, 1 for Sunday and 7 for Saturday, are left out of both the colour check and the
    // counts.
    if (weekday == 1 || weekday == 7) continue;
    // A day holding both kinds is expected in the colour of its lowest category.
    const int lowest = *rows.Categories.begin();
    EXPECT_EQ(Form->Calendar()->DateCategory(date), lowest) << day;
    const TColor expected = lowest == kCategoryWork ? Zarcldrr::kDefaultColorLight : RGB(150, 200, 255);
    EXPECT_EQ(Fill(day), ColorToPixel(expected)) << day;
    if (rows.Categories.size() > 1) ++both;
    else if (lowest == kCategoryWork) ++work;
    else ++priv;
  }
  // These keep the loop from passing without having met a work day, a private day and a mixed day.
  EXPECT_GT(work, 0);
  EXPECT_GT(priv, 0);
  EXPECT_GT(both, 0);

  // Resting on a day with two appointments shows both titles.
  int two = 0;
  // The map ascends by day, so this takes the earliest day with exactly two titles; zero means
  // there was none.
  for (auto& [day, rows] : days)
    if (rows.Titles.size() == 2 && day != 10) {
      two = day;
      break;
    }
  ASSERT_NE(two, 0);
  EXPECT_EQ(Lines(HintOn(two)), days.at(two).Titles);
}

TEST_P(AppointmentsCategories, PickingPrivateInTheKindBoxWritesTheCategoryAndRelightsTheDay) {
  ASSERT_TRUE(PrepareDatabase(Db->Url(), kToday).CreatedTable);
  Open();
  const auto before = MarchRows(Db->Url(), true);
  int day = 0;
  // The day must hold a single work appointment, so that changing that one leaves the day with the
  // private category alone.
  for (auto& [d, rows] : before)
    if (d != 10 && rows.Titles.size() == 1 && *rows.Categories.begin() == kCategoryWork) {
      day = d;
      break;
    }
  ASSERT_NE(day, 0);
  const TDateTime date = EncodeDate(2027, 3, static_cast<std::uint16_t>(day));
  // Clicking the day brings its appointment up for editing; the kind box then starts at item 0,
  // work.
  ASSERT_TRUE(ClickDay(Screen, Form.get(), date, mbLeft));
  ASSERT_NE(Form->KindBox(), nullptr);
  EXPECT_EQ(Form->KindBox()->GetItemIndex(), 0);
  Screen.Focus(Form->KindBox());
  // One step down moves from item 0 to item 1, private. The table is checked only after the post
  // button is clicked.
  Screen.PressKey(VK_DOWN);
  EXPECT_EQ(Form->KindBox()->GetItemIndex(), 1);
  const TRect post = Form->Navigator()->ButtonRect(nbPost);
  Screen.Click(Form->Navigator(), (post.Left + post.Right) / 2, (post.Top + post.Bottom) / 2);
  Screen.Wait(700);
  // The change is checked in three places: the table through a separate query, the calendar's own
  // category for the day, and the kind box.
  EXPECT_EQ(MarchRows(Db->Url(), true).at(day).Categories, std::set<int>{kCategoryPrivate});
  EXPECT_EQ(Form->Calendar()->DateCategory(date), kCategoryPrivate);
  EXPECT_EQ(Form->KindBox()->GetItemIndex(), 1);
}

TEST_P(AppointmentsCategories, ADatabaseWithoutTheCategoryColumnStillOpensAndShowsTitles) {
  // SQLite numbers an integer primary key by itself, while PostgreSQL needs serial for that; the
  // inserts below give no id.
  const bool pg = GetParam() == Engine::PostgreSQL;
  Db->Exec(std::string("create table appointments (id ") + (pg ? "serial" : "integer") +
           " primary key, title text not null, start timestamp not null, duration integer not null default 60, "
           "place text not null default '')");
  // Two appointments fall on 3 March, for the two-line hint, and one on 17 March, for the colour.
  // Duration and place take their defaults.
  Db->Exec("insert into appointments (title, start) values ('Dentist', '2027-03-03 09:00:00'), "
           "('Yoga', '2027-03-03 18:00:00'), ('Budget review', '2027-03-17 11:00:00')");
  EXPECT_FALSE(PrepareDatabase(Db->Url(), kToday).CreatedTable);  // left as it is
  EXPECT_FALSE(HasCategoryColumn(Db->Url()));
  Open();
  // With no column to read, the form names no category field and makes no kind box, and the
  // calendar's lookups must still run without a failure.
  EXPECT_TRUE(Form->Calendar()->GetLookUpCategoryField().empty());
  EXPECT_EQ(Form->KindBox(), nullptr);
  EXPECT_EQ(Form->Calendar()->GetFailCount(), 0);
  // A day with appointments but no category column reports 0 and lights in the default colour.
  EXPECT_EQ(Form->Calendar()->DateCategory(EncodeDate(2027, 3, 3)), 0);
  EXPECT_EQ(Fill(17), ColorToPixel(Zarcldrr::kDefaultColorLight));
  EXPECT_EQ(Lines(HintOn(3)), (std::multiset<std::string>{"Dentist", "Yoga"}));
}

// Each test runs once per engine, with the engine's name ending the test's name, as in "/SQLite".
INSTANTIATE_TEST_SUITE_P(Engines, AppointmentsCategories, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace
}  // namespace appts::test
