// Two users' calendars on one database: each relights from the other's
// posts without a Refresh, only the months concerned, and the bound record
// shows the other user's change.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "platform/backends/headless.h"
#include "platform/classes/form_file.h"
#include "platform/controls/form.h"
#include "platform/data/change_notification.h"
#include "platform/data/data_source.h"
#include "platform/data/session.h"
#include "platform/data/table.h"
#include "runtime/data_aware_calendars.h"
#include "tests/data/data_support.h"

namespace Zarcldrr {
namespace {

using namespace plat;
using lc_test::Engine;

// One user: a form with a calendar lit from the table and bound to it.
struct TUser {
  // Owns the table, the source and the calendar below, which are freed with it.
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TTable* Table = nullptr;
  TDataSource* Source = nullptr;
  TDBQFullCalendarLight* Calendar = nullptr;
  int Noticed = 0;

  // The session name is set before the table opens, so each user works through a session of their
  // own and sees the other's posts as coming from outside.
  TUser(const std::string& url, const std::string& session) {
    Table = new TTable(Form.get());
    Table->SetSessionName(session);
    Table->SetDatabaseName(url);
    Table->SetTableName("appt");
    Table->Open();
    Source = new TDataSource(Form.get());
    Source->SetDataSet(Table);
    Form->SetBounds(0, 0, 360, 320);
    Calendar = new TDBQFullCalendarLight(Form.get());
    Calendar->SetParent(Form.get());
    Calendar->SetBounds(8, 8, 330, 300);
    Calendar->SetLookUpTable(Table);
    Calendar->SetLookUpField("start");
    // Visiting February and then March looks up both months and leaves March showing. The tests
    // rely on these two cached months.
    Calendar->SetDate(EncodeDate(2027, 2, 10));
    Calendar->SetDate(EncodeDate(2027, 3, 10));
    Calendar->SetDataSource(Source);
    Calendar->SetDataField("start");
    Calendar->SetNotifyChanges(true);
    // The handler captures this, so a TUser must stay at its address; the fixture holds it by
    // unique_ptr.
    Calendar->OnChangesNoticed = [this](TObject*) { ++Noticed; };
    Form->Show();
  }
  // Asks the calendar's own list, not the database, so it tells what this user would see lit.
  bool Lit(int month, int day) const { return Calendar->DateIsInList(EncodeDate(2027, month, day)); }
};

class LiveRelightTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    Db = std::make_unique<lc_test::TestDatabase>(GetParam());
    // Skipping leaves SetUp here, but TearDown still runs, with both users null.
    if (Db->Skipped()) GTEST_SKIP() << "no PostgreSQL server (LC_PG_URL)";
    // The engines differ in how a key is numbered by itself: SQLite does it for an integer primary
    // key, PostgreSQL needs serial.
    Db->Exec(GetParam() == Engine::SQLite
                 ? "create table appt (id integer primary key, title text not null, start timestamp)"
                 : "create table appt (id serial primary key, title text not null, start timestamp)");
    // The order of the rows matters: the tests reach Dentist with First and Lunch with Next.
    Db->Exec("insert into appt (title, start) values ('Dentist', '2027-03-12 09:00:00'), "
             "('Lunch', '2027-03-15 12:00:00'), ('Winter', '2027-02-03 10:00:00')");
    // Must come before the users start listening and posting, since posts made without it would
    // not be announced.
    CreateChangeNotification(Db->Url(), "appt", "start", DefaultChangeChannel("appt"));
    A = std::make_unique<TUser>(Db->Url(), "user a");
    B = std::make_unique<TUser>(Db->Url(), "user b");
    Screen.Wait(TDBQFullCalendarLight::kNotifyInterval + 10);  // both start listening
  }
  // The users go first, then their sessions, then the database, so that no connection is in use
  // when the database is removed. The sessions outlive the forms and are therefore closed by name.
  void TearDown() override {
    A.reset();
    B.reset();
    for (const char* s : {"user a", "user b"}) Sessions().OpenSession(s)->Close();
    Db.reset();
  }
  // Lets the calendars' timers run until `done` holds (the notification
  // travels through the server, so real time passes too) or a second is up.
  bool WaitFor(const std::function<bool()>& done) {
    // 50 rounds of 20 ms make the second. The sleep gives the server real time, and Screen.Wait
    // moves the headless clock by one interval so that the calendars' timers fire.
    for (int i = 0; i < 50 && !done(); ++i) {
      usleep(20000);
      Screen.Wait(TDBQFullCalendarLight::kNotifyInterval);
    }
    // Asked once more, so a change that arrives in the last round still counts.
    return done();
  }

  THeadlessScreen Screen;
  std::unique_ptr<lc_test::TestDatabase> Db;
  std::unique_ptr<TUser> A, B;
};

TEST_P(LiveRelightTest, EachCalendarRelightsFromTheOthersPosts) {
  // Checks the starting state, since the later expectations would prove nothing if the 20th were
  // lit already.
  ASSERT_TRUE(A->Lit(3, 12) && A->Lit(3, 15) && !A->Lit(3, 20));
  ASSERT_EQ(A->Calendar->CacheMonths()->GetCount(), 2) << "February and March were looked up";
  // B moves the dentist to the 20th.
  B->Table->First();
  B->Table->Edit();
  B->Table->FieldByName("start")->SetAsString("2027-03-20 09:00:00");
  B->Table->Post();
  EXPECT_TRUE(WaitFor([&] { return A->Lit(3, 20); })) << "A did not see B's move";
  EXPECT_FALSE(A->Lit(3, 12));
  EXPECT_TRUE(A->Lit(3, 15));
  // Which months stay cached is checked for PostgreSQL alone; for SQLite the test makes no claim
  // about it.
  if (GetParam() == Engine::PostgreSQL) {
    // The notification named March: February stays cached and lit.
    EXPECT_TRUE(A->Calendar->CacheMonths()->DateIsInList(EncodeDate(2027, 2, 1)));
    EXPECT_TRUE(A->Lit(2, 3));
  }
  // The bound record was read again: it shows B's change.
  EXPECT_EQ(A->Table->FieldByName("start")->GetAsString(), "2027-03-20 09:00:00");
  // At least one, because the number of notices for a post depends on timing.
  EXPECT_GE(A->Noticed, 1);

  // A deletes the lunch and adds an appointment: B relights from A.
  A->Table->Next();
  // Makes sure that the delete below hits the right row. Lunch still follows Dentist although
  // Dentist now starts later, so the records are not ordered by start.
  ASSERT_EQ(A->Table->FieldByName("title")->GetAsString(), "Lunch");
  A->Table->Delete();
  A->Table->Append();
  A->Table->FieldByName("title")->SetAsString("Tea");
  A->Table->FieldByName("start")->SetAsString("2027-03-25 16:00:00");
  A->Table->Post();
  // The delete and the insert are separate changes and may be noticed in different rounds, so both
  // effects are waited for together.
  EXPECT_TRUE(WaitFor([&] { return B->Lit(3, 25) && !B->Lit(3, 15); })) << "B did not see A's posts";
  EXPECT_TRUE(B->Lit(3, 20));
}

// A calendar relights even while its user is editing, but the bound record is not read again then,
// as that would throw away the typed text.
TEST_P(LiveRelightTest, AnEditInProgressIsNotTouched) {
  A->Table->First();
  A->Table->Edit();
  A->Table->FieldByName("title")->SetAsString("A's own title");
  B->Table->First();
  B->Table->Edit();
  B->Table->FieldByName("start")->SetAsString("2027-03-21 09:00:00");
  B->Table->Post();
  EXPECT_TRUE(WaitFor([&] { return A->Lit(3, 21); }));
  EXPECT_EQ(A->Table->GetState(), dsEdit);
  EXPECT_EQ(A->Table->FieldByName("title")->GetAsString(), "A's own title");
  // The original values still guard A's write: B's move is not overwritten unseen.
  A->Table->FieldByName("start")->SetAsString("2027-03-22 09:00:00");
  // A began editing when the start was the 12th, and B has since stored the 21st. The post
  // compares the row with the values A first read, finds them changed and raises instead of
  // writing the 22nd.
  EXPECT_THROW(A->Table->Post(), EUpdateConflict);
}

INSTANTIATE_TEST_SUITE_P(Engines, LiveRelightTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return lc_test::EngineName(info.param); });

// A channel must be a plain identifier because it goes into SQL text as it is. A table name may
// contain a space, as it is put in quotes.
TEST(NotifyChannel, IsAPlainIdentifierAndTheTriggerSqlSplicesNothingElse) {
  TDBQFullCalendarLight cal(nullptr);
  for (const char* bad : {"a b", "x;drop table appt", "1abc", "a\"b", "ch'"})
    EXPECT_THROW(cal.SetNotifyChannel(bad), EDatabaseError) << bad;
  // PostgreSQL names hold at most 63 bytes, so 64 is the first length to be refused.
  EXPECT_THROW(cal.SetNotifyChannel(std::string(64, 'c')), EDatabaseError);
  cal.SetNotifyChannel("appointments_live");
  EXPECT_EQ(cal.GetNotifyChannel(), "appointments_live");
  EXPECT_THROW(ChangeNotificationSql("appt", "start", "bad channel"), EDatabaseError);
  EXPECT_THROW(ChangeNotificationSql("appt$x", "start", "ok"), EDatabaseError);
  auto sql = ChangeNotificationSql("my table", "start", "ok");
  EXPECT_NE(sql[2].find("ON \"my table\""), std::string::npos) << sql[2];
  EXPECT_EQ(DefaultChangeChannel("Appointments"), "appointments_changes");
  // A space cannot be part of a channel name, so no default is offered and the result is empty.
  EXPECT_EQ(DefaultChangeChannel("my table"), "");
  double o = 0, n = 0;
  // The payload is the old date, a comma and the new date. An empty side gives 0, as here, where
  // there is no old date. A payload that is no such pair returns false.
  EXPECT_TRUE(ParseChangePayload(",2027-03-20", o, n));
  EXPECT_EQ(o, 0);
  EXPECT_EQ(n, EncodeDate(2027, 3, 20));
  EXPECT_FALSE(ParseChangePayload("*", o, n));
}

// The text of a form that leaves notification off must not mention it, so both properties are
// written just when they differ from their defaults.
TEST(NotifyChanges, IsOffByDefaultAndStoredOnlyWhenOn) {
  THeadlessScreen screen;
  TForm form(nullptr);
  form.SetName("Form1");
  auto& cal = *new TDBQFullCalendarLight(&form);
  cal.SetName("Cal1");
  cal.SetParent(&form);
  EXPECT_FALSE(cal.GetNotifyChanges());
  std::string text = WriteComponentToText(&form);
  EXPECT_EQ(text.find("Notify"), std::string::npos) << text;
  cal.SetNotifyChanges(true);
  cal.SetNotifyChannel("appt_live");
  text = WriteComponentToText(&form);
  EXPECT_NE(text.find("NotifyChanges = True"), std::string::npos) << text;
  EXPECT_NE(text.find("NotifyChannel = 'appt_live'"), std::string::npos) << text;
}

}  // namespace
}  // namespace Zarcldrr
