// The appointments application where a person meets its edges: times typed
// alone, dates in the calendar's own format, failed writes, nonsense values,
// keys, the window's size; on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "apps/appointments/appointments_form.h"
#include "apps/appointments/store.h"
#include "apps/appointments/tour.h"
#include "platform/backends/headless.h"
#include "platform/data/iso_dates.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/data/table.h"
#include "platform/system/locale.h"
#include "platform/system/sysutils.h"
#include "platform/winapi/winapi.h"
#include "tests/apps/appointments_support.h"
#include "tests/backends/desktop_support.h"
#include "tests/data/data_support.h"

namespace appts::test {
namespace {

using namespace plat;
using lc_test::Engine;

const TDateTime kToday = EncodeDate(2027, 3, 10);

class AppointmentsFaultsTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    Db = std::make_unique<lc_test::TestDatabase>(GetParam());
    if (Db->Skipped()) GTEST_SKIP() << "no PostgreSQL server (LC_PG_URL)";
    ASSERT_TRUE(PrepareDatabase(Db->Url(), kToday).CreatedTable);
    Before = ReadBack(Db->Url());
    Form = std::make_unique<TAppointmentsForm>(nullptr, Db->Url(), kToday);
    Form->Show();
    Screen.Wait(700);
  }
  void TearDown() override { Form.reset(); }

  long long CurrentId() const { return std::stoll(Form->Day()->CurrentKey()); }
  // The calendar shows every part of itself.
  void ExpectWhole() const {
    auto* cal = Form->Calendar();
    for (int tag = 1; tag <= 6; ++tag) {
      EXPECT_TRUE(cal->ArrowButton(tag)->GetVisible()) << "arrow " << tag;
      EXPECT_GT(cal->ArrowButton(tag)->GetWidth(), 0) << "arrow " << tag;
    }
    EXPECT_TRUE(cal->DateEdit()->GetVisible());
    EXPECT_GT(cal->DateEdit()->GetWidth(), 0);
    EXPECT_TRUE(cal->YearSpin()->GetVisible());
    EXPECT_GT(cal->YearSpin()->GetWidth(), 0);
    EXPECT_GT(cal->Calendar()->GetWidth(), 0);
  }

  // Pixels of the window that differ from a fresh repaint of all of it.
  int StalePixels() {
    auto shown = Screen.Screenshot(Form.get());
    Form->Invalidate();
    auto fresh = Screen.Screenshot(Form.get());
    int differ = 0;
    for (int y = 0; y < fresh->GetHeight(); ++y)
      for (int x = 0; x < fresh->GetWidth(); ++x) differ += shown->ScanLine(y)[x] != fresh->ScanLine(y)[x];
    return differ;
  }
  void RightClickDay(TDateTime day) { ASSERT_TRUE(ClickDay(Screen, Form.get(), day, mbRight)); }

  THeadlessScreen Screen;
  std::unique_ptr<lc_test::TestDatabase> Db;
  std::unique_ptr<TAppointmentsForm> Form;
  TSnapshot Before;
};

// What a person types into the Start field and what the record then holds:
// a time alone keeps the day, the calendar's own date format is understood,
// and a time of day on 30 December 1899 (day 0) is a real date the whole
// calendar shows and lights.
TEST_P(AppointmentsFaultsTest, TheStartFieldTakesTimesAloneAndTheCalendarsDatesAndTheCalendarStaysWhole) {
  struct TCase {
    const char* Typed;
    const char* Stored;
  };
  const TCase cases[] = {
      {"10:45", "2027-03-10 10:45:00"},
      {"9:15", "2027-03-10 09:15:00"},
      {"3/13/2027 8:30", "2027-03-13 08:30:00"},
      {"1/13/2027", "2027-01-13 00:00:00"},
      {"1899-12-30 10:45", "1899-12-30 10:45:00"},
      {"12/29/1899 18:00", "1899-12-29 18:00:00"},
  };
  const long long id = CurrentId();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    // Back to the appointment's own day: the one before may have moved it.
    TDateTime at = 0;
    ASSERT_TRUE(TryIsoToDateTime(ReadBack(Db->Url()).at(id).Start, at));
    if (std::floor(at) != Form->ShownDay()) Form->ShowDay(at, std::to_string(id));
    ASSERT_EQ(CurrentId(), id);
    Screen.Focus(Form->StartEdit());
    Screen.PressKey('A', TShiftState{ssCtrl});
    Screen.Type(c.Typed);
    ClickButton(Screen, Form.get(), nbPost);
    Screen.Wait(700);
    EXPECT_EQ(ReadBack(Db->Url()).at(id).Start, c.Stored);
    TDateTime stored = 0;
    ASSERT_TRUE(TryIsoToDateTime(c.Stored, stored));
    EXPECT_EQ(std::floor(Form->Calendar()->GetDate()), std::floor(stored));
    EXPECT_TRUE(Form->Calendar()->DateIsInList(stored));
    ExpectWhole();
  }
  // The calendar, left on December 1899, still moves: a month on and back.
  Screen.Click(Form->Calendar()->ArrowButton(3));
  Screen.Wait(700);
  EXPECT_EQ(Form->Calendar()->YearSpin()->GetValue(), 1900);
  Screen.Click(Form->Calendar()->ArrowButton(4));
  Screen.Wait(700);
  EXPECT_EQ(Form->Calendar()->YearSpin()->GetValue(), 1899);
  ExpectWhole();
  // The calendar's menu on 30 December 1899, day 0, shows that day.
  const TDateTime dayZero = EncodeDate(1899, 12, 30);
  ASSERT_NE(Form->ShownDay(), dayZero);
  RightClickDay(dayZero);
  ASSERT_TRUE(Form->CalendarMenu()->IsOpen());
  const TRect r = Form->CalendarMenu()->ItemBounds(Form->MenuShow());
  Screen.Click(Form.get(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  EXPECT_EQ(Form->ShownDay(), dayZero);
}

// The painted calendar equals a fresh repaint of it after a typed date sent
// it to another month.
TEST_P(AppointmentsFaultsTest, ACalendarMovedByTheStartFieldPaintsAllOfItself) {
  Screen.Focus(Form->StartEdit());
  Screen.PressKey('A', TShiftState{ssCtrl});
  Screen.Type("1899-12-30 10:45");
  ClickButton(Screen, Form.get(), nbPost);
  Screen.Wait(700);
  EXPECT_EQ(StalePixels(), 0);
}

// After any use of the calendar's menu the window equals a fresh repaint:
// picked by its accelerator, by a click, or closed with Escape.
TEST_P(AppointmentsFaultsTest, TheCalendarsMenuLeavesNothingStaleBehind) {
  const TDateTime free = FindDay(Form.get(), kToday + 1, false);
  ASSERT_NE(free, 0);
  RightClickDay(free);
  ASSERT_TRUE(Form->CalendarMenu()->IsOpen());
  Screen.Type("m");
  EXPECT_FALSE(Form->CalendarMenu()->IsOpen());
  Screen.Wait(700);
  EXPECT_EQ(StalePixels(), 0) << "after m";

  RightClickDay(kToday);
  Screen.PressKey(VK_ESCAPE);
  Screen.Wait(700);
  EXPECT_EQ(StalePixels(), 0) << "after Escape";

  RightClickDay(free + 1);
  TRect r = Form->CalendarMenu()->ItemBounds(Form->MenuShow());
  Screen.Click(Form.get(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  Screen.Wait(700);
  EXPECT_EQ(StalePixels(), 0) << "after a click";
}

// Writes that fail are shown in the window and lose nothing: the record
// stays in edit with what was typed, and closing asks what to do with it.
TEST_P(AppointmentsFaultsTest, AFailedWriteIsShownAndClosingAsksRetryDiscardOrCancel) {
  const long long id = CurrentId();
  TypeInto(Screen, Form->TitleEdit(), "Renamed");
  Db->Exec("delete from appointments where id = " + std::to_string(id));  // another user
  ClickButton(Screen, Form.get(), nbPost);
  EXPECT_EQ(Form->Day()->GetState(), dsEdit);
  EXPECT_EQ(Form->TitleEdit()->GetText(), "Renamed");
  EXPECT_NE(Form->ErrorText().find("deleted by another user"), std::string::npos) << Form->ErrorText();
  EXPECT_NE(Form->Status()->GetCaption().find("Not saved"), std::string::npos) << Form->Status()->GetCaption();
  EXPECT_NE(Form->Status()->GetCaption().find("deleted by another user"), std::string::npos);

  // The close box asks; Cancel keeps the window and the edit.
  auto closeBox = [&] {
    WindowSystem().PostMessage(Form->GetHandle(), WM_CLOSE, 0, 0);
    Screen.ProcessMessages();
  };
  closeBox();
  ASSERT_TRUE(Form->CloseQuestionShowing());
  EXPECT_TRUE(Form->GetVisible());
  EXPECT_NE(Form->CloseQuestionText().find("deleted by another user"), std::string::npos);
  Screen.PressKey(VK_ESCAPE);
  EXPECT_FALSE(Form->CloseQuestionShowing());
  EXPECT_TRUE(Form->GetVisible());
  EXPECT_EQ(Form->Day()->GetState(), dsEdit);
  EXPECT_EQ(Form->TitleEdit()->GetText(), "Renamed");

  // Retry while the write still fails asks again; once the row is back it saves and closes.
  closeBox();
  Screen.Click(Form->QuestionRetry());
  ASSERT_TRUE(Form->CloseQuestionShowing());
  EXPECT_TRUE(Form->GetVisible());
  const TStored row = Before.at(id);
  Db->Exec("insert into appointments (id, title, start, duration, place) values (" + std::to_string(id) + ", '" +
           row.Title + "', '" + row.Start + "', " + row.Duration + ", '" + row.Place + "')");
  Screen.PressKey('R', TShiftState{ssAlt});
  EXPECT_FALSE(Form->CloseQuestionShowing());
  EXPECT_FALSE(Form->GetVisible());
  EXPECT_EQ(ReadBack(Db->Url()).at(id).Title, "Renamed");
}

// Whatever the engine refuses a write with reaches the window: here a
// trigger stands in for a full disk or a file that became read-only.
TEST_P(AppointmentsFaultsTest, AWriteTheEngineRefusesIsShownAndTheEditKeptForASecondTry) {
  const long long id = CurrentId();
  if (GetParam() == Engine::SQLite) {
    Db->Exec("create trigger refuse before update on appointments begin select raise(abort, 'the disk is full'); end");
  } else {
    Db->Exec("create function refuse() returns trigger language plpgsql as "
             "$$ begin raise exception 'the disk is full'; end $$");
    Db->Exec("create trigger refuse before update on appointments for each row execute function refuse()");
  }
  TypeInto(Screen, Form->PlaceEdit(), "Room 12");
  ClickButton(Screen, Form.get(), nbPost);
  EXPECT_EQ(Form->Day()->GetState(), dsEdit);
  EXPECT_EQ(Form->PlaceEdit()->GetText(), "Room 12");
  EXPECT_NE(Form->Status()->GetCaption().find("the disk is full"), std::string::npos) << Form->Status()->GetCaption();
  EXPECT_EQ(ReadBack(Db->Url()).at(id), Before.at(id));
  Db->Exec(GetParam() == Engine::SQLite ? "drop trigger refuse" : "drop trigger refuse on appointments");
  ClickButton(Screen, Form.get(), nbPost);  // the second try saves it
  EXPECT_EQ(Form->Day()->GetState(), dsBrowse);
  EXPECT_EQ(Form->ErrorText(), "");
  EXPECT_EQ(ReadBack(Db->Url()).at(id).Place, "Room 12");
}

TEST_P(AppointmentsFaultsTest, DiscardDropsTheEditThatCannotBeSavedAndCloses) {
  const long long id = CurrentId();
  TypeInto(Screen, Form->TitleEdit(), "Renamed");
  Db->Exec("delete from appointments where id = " + std::to_string(id));
  WindowSystem().PostMessage(Form->GetHandle(), WM_CLOSE, 0, 0);
  Screen.ProcessMessages();
  ASSERT_TRUE(Form->CloseQuestionShowing());
  EXPECT_EQ(Form->Day()->GetState(), dsEdit);  // nothing dropped before the answer
  Screen.Click(Form->QuestionDiscard());
  EXPECT_FALSE(Form->GetVisible());
  EXPECT_EQ(Form->Day()->GetState(), dsBrowse);
  EXPECT_FALSE(ReadBack(Db->Url()).count(id));
}

// A value a field refuses, and a value the server refuses, are shown too;
// mending the value clears the message.
TEST_P(AppointmentsFaultsTest, RefusedValuesAreShownInTheStatusLine) {
  TypeInto(Screen, Form->DurationEdit(), "soon");
  Screen.Tab();
  EXPECT_TRUE(Form->DurationEdit()->Focused());
  EXPECT_NE(Form->Status()->GetCaption().find("'soon' is not a valid"), std::string::npos)
      << Form->Status()->GetCaption();
  TypeInto(Screen, Form->DurationEdit(), "45");
  Screen.Tab();
  EXPECT_EQ(Form->ErrorText(), "");
  EXPECT_EQ(Form->Status()->GetCaption().find("soon"), std::string::npos);
  TypeInto(Screen, Form->StartEdit(), "next Tuesday");
  Screen.Tab();
  EXPECT_TRUE(Form->StartEdit()->Focused());
  EXPECT_NE(Form->Status()->GetCaption().find("'next Tuesday' is not a valid date"), std::string::npos)
      << Form->Status()->GetCaption();
  ClickButton(Screen, Form.get(), nbCancel);
  EXPECT_EQ(Form->ErrorText(), "");
  if (GetParam() == Engine::PostgreSQL) {
    const long long id = CurrentId();
    TypeInto(Screen, Form->TitleEdit(), std::string(201, 'x'));  // longer than the column
    ClickButton(Screen, Form.get(), nbPost);
    EXPECT_EQ(Form->Day()->GetState(), dsEdit);
    EXPECT_FALSE(Form->ErrorText().empty());
    EXPECT_NE(Form->Status()->GetCaption().find("Not saved"), std::string::npos);
    ClickButton(Screen, Form.get(), nbCancel);
    EXPECT_EQ(Form->ErrorText(), "");
    EXPECT_EQ(ReadBack(Db->Url()).at(id), Before.at(id));
  }
}

// Nonsense the fields' rules refuse, with the field's name in the message,
// and nothing written.
TEST_P(AppointmentsFaultsTest, NonsenseValuesAreRefusedWithAClearMessage) {
  const long long id = CurrentId();
  struct TCase {
    TDBEdit* (TAppointmentsForm::*Edit)() const;
    const char* Typed;
    const char* Message;
  };
  const TCase cases[] = {
      {&TAppointmentsForm::DurationEdit, "-30", "Field 'Minutes' must be at least 1"},
      {&TAppointmentsForm::DurationEdit, "0", "Field 'Minutes' must be at least 1"},
      {&TAppointmentsForm::DurationEdit, "2000", "Field 'Minutes' must be at most 1440"},
      {&TAppointmentsForm::TitleEdit, "", "Field 'Title' must have a value"},
      {&TAppointmentsForm::TitleEdit, "   ", "Field 'Title' must have a value"},
      {&TAppointmentsForm::StartEdit, "", "Field 'Start' must have a value"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    TypeInto(Screen, (Form.get()->*c.Edit)(), c.Typed);
    if (!*c.Typed) Screen.PressKey(VK_DELETE);
    ClickButton(Screen, Form.get(), nbPost);
    EXPECT_EQ(Form->Day()->GetState(), dsEdit);
    EXPECT_NE(Form->Status()->GetCaption().find(c.Message), std::string::npos) << Form->Status()->GetCaption();
    ClickButton(Screen, Form.get(), nbCancel);
    EXPECT_EQ(ReadBack(Db->Url()).at(id), Before.at(id));
  }
  for (const std::string& line : Form->ListLines()) EXPECT_EQ(line.find("(-"), std::string::npos) << line;
  // A new appointment meets the same rules.
  ClickButton(Screen, Form.get(), nbInsert);
  TypeInto(Screen, Form->DurationEdit(), "-5");
  ClickButton(Screen, Form.get(), nbPost);
  EXPECT_EQ(Form->Day()->GetState(), dsInsert);
  EXPECT_NE(Form->ErrorText().find("Minutes"), std::string::npos);
  ClickButton(Screen, Form.get(), nbCancel);
  EXPECT_EQ(ReadBack(Db->Url()), Before);
}

// No part of a URL's user information or parameters is shown, however the
// password is written.
TEST(AppointmentsDisplayName, ShowsNoPartOfTheUserInformation) {
  const std::pair<const char*, const char*> cases[] = {
      {"postgresql://tester:ab@Se7ret@127.0.0.1:5432/appts", "postgresql://127.0.0.1:5432/appts"},
      {"postgresql://tester:a/b@c@127.0.0.1/appts", "postgresql://127.0.0.1/appts"},
      {"postgresql://tester:pw@host/appts?password=x&user=y", "postgresql://host/appts"},
      {"postgres://tester@host", "postgres://host"},
      {"postgresql://host:5432/appts", "postgresql://host:5432/appts"},
      {"postgresql:///appts?host=/run/postgresql&password=x", "postgresql:///appts"},
      {"/home/me/appointments.db", "/home/me/appointments.db"},
  };
  for (auto [url, shown] : cases) EXPECT_EQ(DisplayName(url), shown) << url;
  // The server's messages name the user in quotes; the password may be anywhere.
  EXPECT_EQ(HideUserInfo("password authentication failed for user \"tester\"",
                         "postgresql://tester:ab@Se7ret@host/appts"),
            "password authentication failed for user \"...\"");
  EXPECT_EQ(HideUserInfo("bad host ab@Se7ret@host", "postgresql://tester:ab@Se7ret@host/appts"), "bad host ...@host");
  EXPECT_EQ(HideUserInfo("role \"tester\" is unknown", "/home/tester/appointments.db"), "role \"tester\" is unknown");
}

// A password with a raw '@' reaches the server as the password (the test
// server trusts its user, so any password connects) and is never shown.
TEST_P(AppointmentsFaultsTest, APasswordWithARawAtSignConnectsAndStaysHidden) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "a server URL";
  std::string url = Db->Url();
  const std::size_t at = url.find('@');
  ASSERT_NE(at, std::string::npos);
  url = url.substr(0, at) + ":ab@Se7ret" + url.substr(at);
  EXPECT_EQ(DisplayName(url).find("Se7ret"), std::string::npos) << DisplayName(url);
  TQuery q(nullptr);
  q.SetSessionName("raw at sign");
  q.SetDatabaseName(url);
  q.GetSQL()->SetText("select count(*) from appointments");
  ASSERT_NO_THROW(q.Open());
  EXPECT_EQ(q.Fields(0)->GetAsInteger(), static_cast<int>(Before.size()));
  q.Close();
  Sessions().OpenSession("raw at sign")->Close();
}

// A file whose appointments table lacks a column the program reads: one
// line naming the program, the file and the columns, and the file untouched.
TEST(AppointmentsProgramFaults, ATableLackingAColumnIsRefusedNamingTheFileAndLeftAsItIs) {
  lc_test::TestDatabase db(Engine::SQLite);
  db.Exec("create table appointments (id integer primary key, title text, start timestamp)");
  db.Exec("insert into appointments (title, start) values ('Kept', '2027-03-10 09:00:00')");
  Sessions().CloseAll();
  auto run = plat::test::RunProgram({std::string(LC_BINARY_DIR) + "/bin/appointments", "--headless", "--db", db.Url()},
                                    {{"LC_DEMO_OUT", "/nonexistent/out"}}, 60000, true);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Output.rfind("appointments: cannot use the database " + db.Url() + ": ", 0), 0u) << run.Output;
  EXPECT_NE(run.Output.find("duration, place"), std::string::npos) << run.Output;
  EXPECT_EQ(run.Output.find("TDay"), std::string::npos) << run.Output;  // no class names
  EXPECT_EQ(db.Scalar("select count(*) from appointments"), "1");
  EXPECT_EQ(db.Scalar("select group_concat(name) from pragma_table_info('appointments')"), "id,title,start");
}

// The window's size: the calendar and the list take the room a larger
// window gives; at any size every field and button lies whole inside the
// window and can be used; the window declares its minimum to the screen.
TEST_P(AppointmentsFaultsTest, TheLayoutFollowsTheWindowAndEverythingStaysInReach) {
  auto onForm = [&](TControl* c) {
    TPoint origin{0, 0};
    for (TControl* p = c; p && p != Form.get(); p = p->GetParent()) origin = p->ClientToParent(origin);
    return origin;
  };
  auto inside = [&](TControl* c, const char* what) {
    const TPoint origin = onForm(c);
    EXPECT_GE(origin.X, 0) << what;
    EXPECT_GE(origin.Y, 0) << what;
    EXPECT_LE(origin.X + c->GetWidth(), Form->GetClientWidth()) << what;
    EXPECT_LE(origin.Y + c->GetHeight(), Form->Status()->GetTop()) << what;
  };
  EXPECT_EQ(WindowSystem().GetWindowMinSize(Form->GetHandle()),
            (TPoint{TAppointmentsForm::kMinWidth, TAppointmentsForm::kMinHeight}));
  const int calendarArea = Form->Calendar()->GetWidth() * Form->Calendar()->GetHeight();
  const int listHeight = Form->List()->GetHeight();
  struct TSize {
    int W, H;
  };
  for (TSize size : {TSize{600, 400}, TSize{700, 460}, TSize{1200, 800}, TSize{830, 500}}) {
    SCOPED_TRACE(std::to_string(size.W) + "x" + std::to_string(size.H));
    Form->SetBounds(0, 0, size.W, size.H);
    Screen.Wait(700);
    EXPECT_GE(Form->GetWidth(), TAppointmentsForm::kMinWidth);
    EXPECT_GE(Form->GetHeight(), TAppointmentsForm::kMinHeight);
    inside(Form->Calendar(), "calendar");
    for (int tag = 1; tag <= 6; ++tag) inside(Form->Calendar()->ArrowButton(tag), "arrow");
    inside(Form->List(), "list");
    inside(Form->TitleEdit(), "title");
    inside(Form->StartEdit(), "start");
    inside(Form->DurationEdit(), "duration");
    inside(Form->PlaceEdit(), "place");
    inside(Form->Navigator(), "navigator");
    // The calendar never covers the list and the fields beside it.
    EXPECT_LE(onForm(Form->Calendar()).X + Form->Calendar()->GetWidth(), Form->List()->GetLeft());
    EXPECT_LE(onForm(Form->Calendar()).Y + Form->Calendar()->GetHeight(), Form->Status()->GetTop());
    if (size.W == 1200) {
      EXPECT_GT(Form->Calendar()->GetWidth() * Form->Calendar()->GetHeight(), 2 * calendarArea);
      EXPECT_GT(Form->List()->GetHeight(), listHeight + 250);
    }
    // The buttons at the far end still work: Edit, then Cancel.
    ClickButton(Screen, Form.get(), nbEdit);
    EXPECT_EQ(Form->Day()->GetState(), dsEdit);
    ClickButton(Screen, Form.get(), nbCancel);
    EXPECT_EQ(Form->Day()->GetState(), dsBrowse);
  }
  EXPECT_EQ(Form->Calendar()->GetWidth() * Form->Calendar()->GetHeight(), calendarArea);  // back as it was
}

// A Today button, pressed by a click or Alt+O; a pending edit is saved first.
TEST_P(AppointmentsFaultsTest, TheTodayButtonGoesBackToToday) {
  Screen.Click(Form->Calendar()->ArrowButton(3));  // next month
  Screen.Wait(700);
  const TDateTime other = FindDay(Form.get(), EncodeDate(2027, 4, 1), true);
  ASSERT_NE(other, 0);
  ASSERT_TRUE(ClickDay(Screen, Form.get(), other));
  ASSERT_EQ(Form->ShownDay(), other);
  Screen.Click(Form->TodayButton());
  EXPECT_EQ(Form->ShownDay(), kToday);
  EXPECT_EQ(std::floor(Form->Calendar()->GetDate()), kToday);

  const TDateTime busy = FindDay(Form.get(), kToday + 1, true);
  ASSERT_NE(busy, 0);
  ASSERT_TRUE(ClickDay(Screen, Form.get(), busy));
  const long long id = CurrentId();
  TypeInto(Screen, Form->TitleEdit(), "Saved on the way");
  Screen.PressKey('O', TShiftState{ssAlt});
  EXPECT_EQ(Form->ShownDay(), kToday);
  EXPECT_EQ(Form->Day()->GetState(), dsBrowse);
  EXPECT_EQ(ReadBack(Db->Url()).at(id).Title, "Saved on the way");
}

// In a field, Enter posts the appointment and Escape drops the edit.
TEST_P(AppointmentsFaultsTest, EnterPostsAndEscapeCancelsInTheFields) {
  const long long id = CurrentId();
  TypeInto(Screen, Form->PlaceEdit(), "Room 9");
  Screen.PressKey(VK_RETURN);
  EXPECT_EQ(Form->Day()->GetState(), dsBrowse);
  EXPECT_EQ(ReadBack(Db->Url()).at(id).Place, "Room 9");
  TypeInto(Screen, Form->TitleEdit(), "Never saved");
  TypeInto(Screen, Form->DurationEdit(), "15");
  Screen.PressKey(VK_ESCAPE);
  EXPECT_EQ(Form->Day()->GetState(), dsBrowse);
  EXPECT_EQ(Form->TitleEdit()->GetText(), Before.at(id).Title);
  EXPECT_EQ(Form->DurationEdit()->GetText(), Before.at(id).Duration);
  EXPECT_EQ(ReadBack(Db->Url()).at(id).Title, Before.at(id).Title);
  // A new appointment: Enter saves it.
  ClickButton(Screen, Form.get(), nbInsert);
  TypeInto(Screen, Form->TitleEdit(), "By Enter");
  Screen.PressKey(VK_RETURN);
  EXPECT_EQ(Form->Day()->GetState(), dsBrowse);
  EXPECT_EQ(ReadBack(Db->Url()).rbegin()->second.Title, "By Enter");
}

// The Start field writes dates as the calendar does, and the day list's
// focus rectangle leaves its first character clear.
TEST_P(AppointmentsFaultsTest, OneDateFormatAndAClearFocusRectangle) {
  const std::string start = Form->StartEdit()->GetText();
  EXPECT_EQ(start, Form->Calendar()->DateEdit()->GetText() + " 09:30") << start;
  Screen.Focus(Form->List());
  ASSERT_GE(Form->List()->GetItemIndex(), 0);
  // Between the focus rectangle's left edge and the text: two clear columns.
  const TRect r = Form->List()->ItemRect(Form->List()->GetItemIndex());
  const std::uint32_t fill = Screen.Pixel(Form->List(), r.Right - 3, (r.Top + r.Bottom) / 2);
  for (int x = r.Left + 1; x <= r.Left + 2; ++x)
    for (int y = r.Top + 2; y < r.Bottom - 2; ++y) EXPECT_EQ(Screen.Pixel(Form->List(), x, y), fill) << x << "," << y;
}

// The delete question's buttons show their accelerators and answer to them.
TEST_P(AppointmentsFaultsTest, TheDeleteQuestionAnswersToAltKAndAltD) {
  const long long id = CurrentId();
  ClickButton(Screen, Form.get(), nbDelete);
  ASSERT_TRUE(Form->ConfirmShowing());
  Screen.PressKey('K', TShiftState{ssAlt});
  EXPECT_FALSE(Form->ConfirmShowing());
  EXPECT_TRUE(ReadBack(Db->Url()).count(id));
  ClickButton(Screen, Form.get(), nbDelete);
  Screen.PressKey('D', TShiftState{ssAlt});
  EXPECT_FALSE(Form->ConfirmShowing());
  EXPECT_FALSE(ReadBack(Db->Url()).count(id));
}

// On the desktop, a window made smaller than its minimum comes back to it.
TEST(AppointmentsDesktopFaults, TheWindowKeepsItsMinimumSize) {
  plat::test::TDesktopSession session;
  std::string why;
  if (!session.Start(why, 1280, 1024)) GTEST_SKIP() << "No desktop test without an X server: " << why;
  lc_test::TestDatabase db(Engine::SQLite);
  PrepareDatabase(db.Url(), Date());
  Sessions().CloseAll();
  ASSERT_TRUE(session.Launch({std::string(LC_BINARY_DIR) + "/bin/appointments", "--desktop", "--db", db.Url()},
                             {{"LC_ALL", "C.UTF-8"}}));
  std::uint16_t y = 0, m = 0, d = 0;
  DecodeDate(Date(), y, m, d);
  const std::string window =
      session.FindWindow("Appointments - " + FormatSettings().LongMonthNames[m] + " " + IntToStr(y), 20000);
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(session.Resize(window, 500, 300));
  EXPECT_TRUE(plat::test::WaitFor(
      [&] {
        const TRect g = session.Geometry(window);
        return g.Width() >= TAppointmentsForm::kMinWidth && g.Height() >= TAppointmentsForm::kMinHeight;
      },
      10000))
      << session.Geometry(window).Width() << "x" << session.Geometry(window).Height();
}

// A time alone where the record has no day to keep is refused, naming the field.
TEST(DateTimeFieldText, ATimeAloneNeedsADayToKeep) {
  lc_test::TestDatabase db(Engine::SQLite);
  db.Exec("create table t (id integer primary key, at timestamp, d date)");
  db.Exec("insert into t values (1, null, null)");
  TTable t(nullptr);
  t.SetDatabaseName(db.Url());
  t.SetTableName("t");
  t.Open();
  t.Edit();
  try {
    t.FieldByName("at")->SetAsString("10:45");
    FAIL() << "taken";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("'at' needs a date"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(t.FieldByName("at")->IsNull());
  EXPECT_THROW(t.FieldByName("d")->SetAsString("10:45"), EDatabaseError);  // a date field holds no time
  t.FieldByName("d")->SetAsString("1/13/2027");
  EXPECT_EQ(t.FieldByName("d")->GetAsString(), "2027-01-13");
  t.Cancel();
}

// Two first starts at once on a new database: both open it, and it holds
// one sample year. Each start is a process of its own, released together.
class FirstStarts : public ::testing::TestWithParam<Engine> {};

TEST_P(FirstStarts, TwoAtOnceBothOpenTheDatabaseWithOneSampleYear) {
  int sampleRows = 0;
  {
    lc_test::TestDatabase one(GetParam());
    if (one.Skipped()) GTEST_SKIP() << "no PostgreSQL server (LC_PG_URL)";
    sampleRows = PrepareDatabase(one.Url(), kToday).SampleRows;
    Sessions().CloseAll();
  }
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    lc_test::TestDatabase db(GetParam());
    if (db.Skipped()) GTEST_SKIP() << "no PostgreSQL server (LC_PG_URL)";
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    pid_t children[2];
    for (pid_t& child : children) {
      child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(gate[1]);
        char c;
        (void)!read(gate[0], &c, 1);  // the gate opens for both at once
        int code = 2;
        try {
          const TPrepared p = PrepareDatabase(db.Url(), kToday);
          code = p.CreatedTable ? 0 : 1;
        } catch (const std::exception& e) {
          std::fprintf(stderr, "second start: %s\n", e.what());
        }
        std::_Exit(code);
      }
    }
    close(gate[0]);
    close(gate[1]);
    int codes[2];
    for (int i = 0; i < 2; ++i) {
      int status = 0;
      ASSERT_EQ(waitpid(children[i], &status, 0), children[i]);
      ASSERT_TRUE(WIFEXITED(status));
      codes[i] = WEXITSTATUS(status);
    }
    EXPECT_EQ(std::min(codes[0], codes[1]), 0);  // one made the table
    EXPECT_EQ(std::max(codes[0], codes[1]), 1);  // the other found it
    EXPECT_EQ(ReadBack(db.Url()).size(), static_cast<std::size_t>(sampleRows));
    Sessions().CloseAll();
  }
}

// The README and the code say "about 240": what the sample year makes.
TEST(AppointmentsSample, TheSampleYearHasAbout240Appointments) {
  int total = 0;
  for (int month = 1; month <= 12; ++month) {
    lc_test::TestDatabase db(Engine::SQLite);
    const int rows = PrepareDatabase(db.Url(), EncodeDate(2027, month, 15)).SampleRows;
    EXPECT_GE(rows, 210) << month;
    EXPECT_LE(rows, 265) << month;
    total += rows;
    Sessions().CloseAll();
  }
  EXPECT_NEAR(total / 12.0, 240, 15);
}

// --help works for the programs: a usage line on stdout, nothing started.
TEST(ProgramsHelp, HelpPrintsTheUsageAndStartsNothing) {
  for (const char* program : {"appointments", "calendar_demo"}) {
    for (const char* flag : {"--help", "-h"}) {
      auto run = plat::test::RunProgram({std::string(LC_BINARY_DIR) + "/bin/" + program, flag},
                                        {{"LC_DEMO_OUT", "/nonexistent/out"}}, 60000, true);
      EXPECT_EQ(run.ExitCode, 0) << program << " " << flag << ": " << run.Output;
      EXPECT_EQ(run.Output.rfind(std::string("usage: ") + program, 0), 0u) << run.Output;
      EXPECT_EQ(run.Output.find("not a date"), std::string::npos) << run.Output;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, FirstStarts, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return lc_test::EngineName(info.param); });

INSTANTIATE_TEST_SUITE_P(Engines, AppointmentsFaultsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return lc_test::EngineName(info.param); });

}  // namespace
}  // namespace appts::test
