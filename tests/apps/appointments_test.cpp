// The appointments application driven as a person would on the headless
// screen, against a fresh SQLite file and a fresh PostgreSQL schema: after
// every action the database is read back through a connection of its own,
// and exactly the change the action made is there, nothing else.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "apps/appointments/appointments_form.h"
#include "apps/appointments/store.h"
#include "apps/appointments/tour.h"
#include "platform/backends/headless.h"
#include "platform/controls/menu.h"
#include "platform/data/iso_dates.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/system/sysutils.h"
#include "tests/apps/appointments_support.h"
#include "tests/data/data_support.h"

namespace appts::test {
namespace {

using namespace plat;
using lc_test::Engine;

// A fixed day gives each run the same starting point. Lying early in the month, it leaves the
// later days of March for the tests that search for a free day after it.
const TDateTime kToday = EncodeDate(2027, 3, 10);

// Runs every test once per database engine. SetUp prepares a database, keeps its rows in Before
// and opens the form on it; a test then acts through Screen and compares a new ReadBack with
// Before. Before is not updated by a test's own changes, so it goes on describing the untouched
// sample.
class AppointmentsTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    Db = std::make_unique<lc_test::TestDatabase>(GetParam());
    if (Db->Skipped()) GTEST_SKIP() << "no PostgreSQL server (LC_PG_URL)";
    TPrepared p = PrepareDatabase(Db->Url(), kToday);
    ASSERT_TRUE(p.CreatedTable);
    ASSERT_GT(p.SampleRows, 200);
    // Taken before the form opens, so a write made by merely starting up would show as a
    // difference.
    Before = ReadBack(Db->Url());
    Open(kToday);
  }
  void TearDown() override { Form.reset(); }

  // The new form is built before the assignment destroys an old one. A test that reopens the
  // database therefore resets Form first, so that two forms do not exist together.
  void Open(TDateTime day) {
    Form = std::make_unique<TAppointmentsForm>(nullptr, Db->Url(), day);
    Form->Show();
    Screen.Wait(700);
  }
  // The days of the shown month the calendar lights.
  std::set<int> LitDays() const {
    std::set<int> days;
    std::uint16_t y = 0, m = 0, d = 0;
    DecodeDate(Form->Calendar()->GetDate(), y, m, d);
    // Trying 31 days suits every month: TryEncodeDate refuses dates such as 30 February, and those
    // are passed over.
    for (int i = 1; i <= 31; ++i) {
      TDateTime day = 0;
      if (TryEncodeDate(y, m, i, day) && Form->Calendar()->DateIsInList(day)) days.insert(i);
    }
    return days;
  }
  // The counterpart of LitDays for the same month, worked out from rows. Comparing the two sets
  // finds both a day wrongly lit and a day wrongly dark.
  std::set<int> DbDaysOfShownMonth(const TSnapshot& rows) const {
    std::uint16_t y = 0, m = 0, d = 0;
    DecodeDate(Form->Calendar()->GetDate(), y, m, d);
    return DaysWithAppointments(rows, y, m);
  }
  // The first day of the shown month with exactly `count` appointments.
  TDateTime DayWith(std::size_t count, TDateTime from = 0) const {
    std::uint16_t y = 0, m = 0, d = 0;
    DecodeDate(Form->Calendar()->GetDate(), y, m, d);
    // The search starts at the later of `from` and the first of the shown month, so the default 0
    // means the whole month. It ends when the month changes: after 31 March comes 1 April, and 0
    // is returned for "no such day". The counts come from Before, not from the present state of
    // the database.
    for (TDateTime day = std::max(from, EncodeDate(y, m, 1));; day += 1) {
      std::uint16_t dy = 0, dm = 0, dd = 0;
      DecodeDate(day, dy, dm, dd);
      if (dm != m) return 0;
      if (IdsOnDay(Before, day).size() == count) return day;
    }
  }
  // A failing ASSERT leaves this helper and not the test that called it, so the test goes on and
  // may report further failures.
  void Pick(TDateTime day) { ASSERT_TRUE(ClickDay(Screen, Form.get(), day)) << DateToStr(day); }
  // Everything but the listed rows reads back as before.
  void ExpectOnlyChanged(const TSnapshot& now, const std::set<long long>& changed) const {
    // Two passes are needed: this one finds rows lost or altered, the next one finds rows added.
    // Rows named in `changed` are not looked at here, so the caller has to check what became of
    // them.
    for (auto& [id, row] : Before)
      if (!changed.count(id)) {
        auto it = now.find(id);
        ASSERT_NE(it, now.end()) << "row " << id << " was lost";
        EXPECT_EQ(it->second, row) << "row " << id << " changed";
      }
    for (auto& [id, row] : now) {
      if (!Before.count(id)) {
        EXPECT_TRUE(changed.count(id)) << "unexpected new row " << id << " " << row.Title;
      }
    }
  }

  // Members are destroyed in reverse order, so the screen outlives the database and the form.
  THeadlessScreen Screen;
  std::unique_ptr<lc_test::TestDatabase> Db;
  std::unique_ptr<TAppointmentsForm> Form;
  TSnapshot Before;
};

TEST_P(AppointmentsTest, StartupShowsTheMonthLitFromTheDatabaseAndTodaysList) {
  EXPECT_EQ(Form->ShownDay(), kToday);
  EXPECT_EQ(LitDays(), DbDaysOfShownMonth(Before));
  const auto today = IdsOnDay(Before, kToday);
  ASSERT_EQ(today.size(), 2u);  // the sample gives today two
  EXPECT_EQ(Form->ListLines().size(), 2u);
  // The list starts on its first line, which is today's lowest id in the sample, and the title
  // field follows it.
  EXPECT_EQ(Form->Day()->CurrentKey(), std::to_string(*today.begin()));
  EXPECT_EQ(Form->TitleEdit()->GetText(), Before.at(*today.begin()).Title);
  // floor removes a time of day the calendar's date may carry.
  EXPECT_EQ(std::floor(Form->Calendar()->GetDate()), kToday);
  EXPECT_EQ(ReadBack(Db->Url()), Before);
}

TEST_P(AppointmentsTest, PickingDaysAndMonthsShowsTheirAppointmentsAndWritesNothing) {
  const TDateTime busy = DayWith(2);
  ASSERT_NE(busy, 0);
  Pick(busy);
  EXPECT_EQ(Form->ShownDay(), busy);
  EXPECT_EQ(Form->ListLines().size(), 2u);
  // The current key must belong to the picked day; which of the two appointments it is does not
  // matter here.
  EXPECT_TRUE(IdsOnDay(Before, busy).count(std::stoll(Form->Day()->CurrentKey())));
  ASSERT_TRUE(ClickLine(Screen, Form.get(), 1));
  EXPECT_EQ(Form->TitleEdit()->GetText(), Before.at(*IdsOnDay(Before, busy).rbegin()).Title);

  const TDateTime empty = DayWith(0);
  ASSERT_NE(empty, 0);
  Pick(empty);
  EXPECT_EQ(Form->ShownDay(), empty);
  EXPECT_TRUE(Form->ListLines().empty());
  EXPECT_EQ(std::floor(Form->Calendar()->GetDate()), empty);  // an empty day keeps the calendar there
  EXPECT_EQ(Form->TitleEdit()->GetText(), "");

  // Next month (a cache miss) and back (a hit): both lit as the database says.
  Screen.Click(Form->Calendar()->ArrowButton(3));
  Screen.Wait(700);
  EXPECT_EQ(LitDays(), DbDaysOfShownMonth(Before));
  // Two empty sets would be equal as well, so the comparison above needs this to mean something.
  EXPECT_FALSE(LitDays().empty());
  Screen.Click(Form->Calendar()->ArrowButton(4));
  Screen.Wait(700);
  EXPECT_EQ(LitDays(), DbDaysOfShownMonth(Before));
  EXPECT_EQ(ReadBack(Db->Url()), Before);
}

TEST_P(AppointmentsTest, MovingTheCurrentAppointmentThroughTheCalendarWritesItAndRelightsBothDays) {
  const TDateTime from = DayWith(1);
  // The target is searched behind `from`, within the same month. If `from` was not found it is 0,
  // and the search simply begins on the first; the checks below then stop the test.
  const TDateTime to = DayWith(0, from + 1);
  ASSERT_NE(from, 0);
  ASSERT_NE(to, 0);
  Pick(from);
  const long long id = std::stoll(Form->Day()->CurrentKey());
  ClickButton(Screen, Form.get(), nbEdit);
  Pick(to);
  EXPECT_EQ(Form->ShownDay(), from);  // editing: the pick moved the appointment, not the view
  ClickButton(Screen, Form.get(), nbPost);

  TSnapshot now = ReadBack(Db->Url());
  ExpectOnlyChanged(now, {id});
  TStored expected = Before.at(id);
  // The date takes the first 10 characters of the stored text, so from "2027-03-12 09:00:00" the
  // part " 09:00:00" is kept and the new date goes in front.
  expected.Start = DateToIso(to) + expected.Start.substr(10);  // the day moved, the time of day stayed
  EXPECT_EQ(now.at(id), expected);
  EXPECT_TRUE(Form->Calendar()->DateIsInList(to));
  EXPECT_FALSE(Form->Calendar()->DateIsInList(from));  // its only appointment left it
  EXPECT_EQ(Form->ShownDay(), to);
  // The view has followed the appointment to its new day, and it is still the current one.
  EXPECT_EQ(Form->Day()->CurrentKey(), std::to_string(id));

  // Across a month: the arrow moves the edited appointment a month on.
  ClickButton(Screen, Form.get(), nbEdit);
  Screen.Click(Form->Calendar()->ArrowButton(3));
  ClickButton(Screen, Form.get(), nbPost);
  now = ReadBack(Db->Url());
  ExpectOnlyChanged(now, {id});
  TDateTime moved = 0;
  // The day the arrow leads to is read from the database instead of being worked out here.
  ASSERT_TRUE(TryIsoToDateTime(now.at(id).Start, moved));
  EXPECT_TRUE(Form->Calendar()->DateIsInList(moved));
  EXPECT_EQ(LitDays(), DbDaysOfShownMonth(now));
  Screen.Click(Form->Calendar()->ArrowButton(4));  // the month it left, looked up again
  Screen.Wait(700);
  EXPECT_EQ(LitDays(), DbDaysOfShownMonth(now));
  // This day was free in the sample and held just the moved appointment, so it must be dark again.
  EXPECT_FALSE(Form->Calendar()->DateIsInList(to));
}

TEST_P(AppointmentsTest, ANewAppointmentLightsItsDay) {
  const TDateTime empty = DayWith(0);
  ASSERT_NE(empty, 0);
  Pick(empty);
  EXPECT_FALSE(Form->Calendar()->DateIsInList(empty));
  // A new appointment dropped again leaves the day as it was.
  ClickButton(Screen, Form.get(), nbInsert);
  ClickButton(Screen, Form.get(), nbCancel);
  EXPECT_EQ(std::floor(Form->Calendar()->GetDate()), empty);
  // Cancelling must leave no trace in the table, not even an empty row.
  EXPECT_EQ(ReadBack(Db->Url()), Before);
  ClickButton(Screen, Form.get(), nbInsert);
  TypeInto(Screen, Form->TitleEdit(), "Tax adviser");
  TypeInto(Screen, Form->PlaceEdit(), "Old Town 3");
  ClickButton(Screen, Form.get(), nbPost);

  TSnapshot now = ReadBack(Db->Url());
  ASSERT_EQ(now.size(), Before.size() + 1);
  // The map is sorted by id and new rows get the highest one, so the last entry is the row just
  // added.
  const long long id = now.rbegin()->first;
  ExpectOnlyChanged(now, {id});
  // Title and place were typed. The picked day, the start at 09:00 and the 60 minutes are what the
  // form filled in by itself.
  EXPECT_EQ(now.at(id), (TStored{"Tax adviser", DateToIso(empty) + " 09:00:00", "60", "Old Town 3"}));
  EXPECT_TRUE(Form->Calendar()->DateIsInList(empty));
  EXPECT_EQ(Form->ListLines().size(), 1u);
  EXPECT_EQ(Form->Day()->CurrentKey(), std::to_string(id));
}

TEST_P(AppointmentsTest, DeletingAsksFirstAndTheLastAppointmentOfADayUnlightsIt) {
  const TDateTime day = DayWith(1);
  ASSERT_NE(day, 0);
  Pick(day);
  const long long id = std::stoll(Form->Day()->CurrentKey());
  ClickButton(Screen, Form.get(), nbDelete);
  ASSERT_TRUE(Form->ConfirmShowing());
  Screen.Click(Form->ConfirmNo());
  EXPECT_FALSE(Form->ConfirmShowing());
  // Answering no must leave the row in place, so the deletion cannot have happened before the
  // question.
  EXPECT_EQ(ReadBack(Db->Url()), Before);

  ClickButton(Screen, Form.get(), nbDelete);
  Screen.Click(Form->ConfirmYes());
  TSnapshot now = ReadBack(Db->Url());
  EXPECT_EQ(now.size(), Before.size() - 1);
  // ExpectOnlyChanged passes over the ids it is given, so the absence of the deleted row is
  // checked here.
  EXPECT_FALSE(now.count(id));
  ExpectOnlyChanged(now, {id});
  EXPECT_FALSE(Form->Calendar()->DateIsInList(day));
  EXPECT_TRUE(Form->ListLines().empty());
  EXPECT_EQ(LitDays(), DbDaysOfShownMonth(now));
}

TEST_P(AppointmentsTest, TypedFieldsAreWrittenAndARefusedValueLosesNothing) {
  const long long id = std::stoll(Form->Day()->CurrentKey());
  TypeInto(Screen, Form->PlaceEdit(), "Room 4");
  EXPECT_EQ(Form->Day()->GetState(), dsEdit);  // typing started the edit
  TypeInto(Screen, Form->DurationEdit(), "soon");
  Screen.Tab();  // the field refuses the text: the focus stays for the user to mend it
  EXPECT_TRUE(Form->DurationEdit()->Focused());
  // The place has been typed by now as well, but nothing is posted yet, so the database still
  // equals the sample.
  EXPECT_EQ(ReadBack(Db->Url()), Before);
  TypeInto(Screen, Form->DurationEdit(), "75");
  ClickButton(Screen, Form.get(), nbPost);
  TSnapshot now = ReadBack(Db->Url());
  ExpectOnlyChanged(now, {id});
  TStored expected = Before.at(id);
  // The place typed before the refused duration must still be there after the post.
  expected.Place = "Room 4";
  expected.Duration = "75";
  EXPECT_EQ(now.at(id), expected);

  // A click on another line posts the edit and goes there.
  const auto today = IdsOnDay(Before, kToday);
  // No button is clicked after this: the click on the other line has to do the posting.
  TypeInto(Screen, Form->TitleEdit(), "Renamed");
  ASSERT_TRUE(ClickLine(Screen, Form.get(), 1));
  Screen.ProcessMessages();
  EXPECT_EQ(Form->Day()->CurrentKey(), std::to_string(*today.rbegin()));
  EXPECT_EQ(Form->List()->GetItemIndex(), 1);
  now = ReadBack(Db->Url());
  // `expected` still holds the place and duration posted before, so this also shows that the
  // second post kept them.
  expected.Title = "Renamed";
  EXPECT_EQ(now.at(id), expected);
  ExpectOnlyChanged(now, {id});
  // Back to the first line, so that the next edit is on the same appointment and `expected` can be
  // used again.
  ASSERT_TRUE(ClickLine(Screen, Form.get(), 0));

  // Escape in a field and Cancel drop what was typed.
  TypeInto(Screen, Form->TitleEdit(), "Never saved");
  ClickButton(Screen, Form.get(), nbCancel);
  EXPECT_EQ(Form->TitleEdit()->GetText(), expected.Title);
  // Compared with `now` and not with Before, because the earlier edits were posted and have to
  // stay.
  EXPECT_EQ(ReadBack(Db->Url()), now);
}

TEST_P(AppointmentsTest, AReopenedDatabaseShowsEveryChange) {
  const TDateTime from = DayWith(1);
  const TDateTime to = DayWith(0, from + 1);
  ASSERT_NE(to, 0);
  Pick(from);
  ClickButton(Screen, Form.get(), nbEdit);
  // Title and day are changed within one edit, so a single post has to write both.
  TypeInto(Screen, Form->TitleEdit(), "Moved and renamed");
  Pick(to);
  ClickButton(Screen, Form.get(), nbPost);
  const TSnapshot now = ReadBack(Db->Url());

  // The form goes first and then the sessions, so the second start reads from the database and not
  // from a connection or cache of the first.
  Form.reset();
  Sessions().CloseAll();
  EXPECT_FALSE(PrepareDatabase(Db->Url(), kToday).CreatedTable);  // a second start adds nothing
  // `to` was free in the sample, so the moved appointment is the only one there and its title must
  // be in the field.
  Open(to);
  EXPECT_EQ(ReadBack(Db->Url()), now);
  EXPECT_EQ(Form->TitleEdit()->GetText(), "Moved and renamed");
  EXPECT_FALSE(Form->Calendar()->DateIsInList(from));
  EXPECT_TRUE(Form->Calendar()->DateIsInList(to));
  EXPECT_EQ(LitDays(), DbDaysOfShownMonth(now));
}

TEST_P(AppointmentsTest, TheCalendarsMenuAddsOnAndMovesToTheRightClickedDay) {
  // The form opens on today's first appointment; this is the one that the menu moves.
  const long long id = std::stoll(Form->Day()->CurrentKey());
  const TDateTime free = DayWith(0, kToday + 1);
  ASSERT_NE(free, 0);
  auto rightClick = [&](TDateTime day) {
    auto* grid = Form->Calendar()->Calendar();
    // The cell is found by its text, counted from 1 March 2027: for 11 March the difference is 10
    // and the text "11". This holds while that month is shown. Row 0 is left out. If no cell
    // matches, nothing is clicked and the check for an open menu in `pick` fails.
    for (int row = 1; row < 7; ++row)
      for (int col = 0; col < 7; ++col)
        if (grid->GetCellText(col, row) == IntToStr(static_cast<int>(day - EncodeDate(2027, 3, 1)) + 1)) {
          TRect r = grid->CellRect(col, row);
          Screen.Click(grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, mbRight);
          return;
        }
  };
  auto pick = [&](TMenuItem* item) {
    ASSERT_TRUE(Form->CalendarMenu()->IsOpen());
    TRect r = Form->CalendarMenu()->ItemBounds(item);
    ASSERT_FALSE(r.IsEmpty());
    // The item's bounds are used as coordinates on the form, so the click is given to the form and
    // not to the menu.
    Screen.Click(Form.get(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  rightClick(free);
  pick(Form->MenuMove());
  TSnapshot now = ReadBack(Db->Url());
  ExpectOnlyChanged(now, {id});
  EXPECT_EQ(now.at(id).Start.substr(0, 10), DateToIso(free));
  // The menu changes the day alone; the time of day has to stay as it was.
  EXPECT_EQ(now.at(id).Start.substr(10), Before.at(id).Start.substr(10));
  EXPECT_TRUE(Form->Calendar()->DateIsInList(free));
  EXPECT_EQ(Form->ShownDay(), free);

  // DayWith looks at Before, where `free` still counts as empty although an appointment now lies
  // there. The search must therefore start one day later.
  const TDateTime other = DayWith(0, free + 1);
  ASSERT_NE(other, 0);
  rightClick(other);
  pick(Form->MenuNew());
  EXPECT_EQ(Form->ShownDay(), other);
  EXPECT_EQ(Form->Day()->GetState(), dsInsert);
  // Typed without clicking a field first, so the menu command must have left the focus in the
  // title.
  Screen.Type("Piano tuner");
  ClickButton(Screen, Form.get(), nbPost);
  now = ReadBack(Db->Url());
  EXPECT_EQ(now.rbegin()->second.Title, "Piano tuner");
  EXPECT_EQ(now.rbegin()->second.Start.substr(0, 10), DateToIso(other));
  EXPECT_TRUE(Form->Calendar()->DateIsInList(other));
}

TEST_P(AppointmentsTest, RefreshShowsWhatAnotherUserWrote) {
  const TDateTime free = DayWith(0, kToday + 1);
  ASSERT_NE(free, 0);
  {
    // A second session with its own name writes past the form, as another program would.
    TQuery other(nullptr);
    other.SetSessionName("another user");
    other.SetDatabaseName(Db->Url());
    other.GetSQL()->SetText("insert into appointments (title, start, duration, place) values (:t, :s, 30, '')");
    // The fraction is the time of day: 0.75 is 18:00 and 0.5 is noon. One row goes to the shown
    // day and one to a day without any.
    for (TDateTime at : {kToday + 0.75, free + 0.5}) {
      other.ParamByName("t")->SetAsString("Call back");
      other.ParamByName("s")->SetAsDateTime(at);
      other.ExecSQL();
    }
  }
  Sessions().OpenSession("another user")->Close();
  // The form has not been told of the new rows, so the day stays dark until the refresh.
  EXPECT_FALSE(Form->Calendar()->DateIsInList(free));
  ClickButton(Screen, Form.get(), nbRefresh);
  EXPECT_TRUE(Form->Calendar()->DateIsInList(free));
  // The sample's two and the new one. At 18:00 it is expected behind them, on the third line.
  ASSERT_EQ(Form->ListLines().size(), 3u);
  EXPECT_NE(Form->ListLines()[2].find("Call back"), std::string::npos);
}

// The engine's name becomes part of each test's name, so a report tells which database failed.
// Without a PostgreSQL server that half is skipped in SetUp.
INSTANTIATE_TEST_SUITE_P(Engines, AppointmentsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return lc_test::EngineName(info.param); });

}  // namespace
}  // namespace appts::test
