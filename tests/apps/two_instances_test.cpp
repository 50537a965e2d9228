// Two instances of the appointments application on one database, each with
// its own connection: neither overwrites the other's change unseen, and each
// shows the other's new, moved and deleted appointments within a second.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <string>

#include "apps/appointments/appointments_form.h"
#include "apps/appointments/store.h"
#include "apps/appointments/tour.h"
#include "platform/backends/headless.h"
#include "platform/controls/application.h"
#include "platform/data/row_writer.h"
#include "platform/data/session.h"
#include "tests/apps/appointments_support.h"
#include "tests/data/data_support.h"

namespace appts::test {
namespace {

using namespace plat;
using lc_test::Engine;

const TDateTime kToday = EncodeDate(2027, 3, 10);

class TwoInstancesTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    Db = std::make_unique<lc_test::TestDatabase>(GetParam());
    if (Db->Skipped()) GTEST_SKIP() << "no PostgreSQL server (LC_PG_URL)";
    ASSERT_TRUE(PrepareDatabase(Db->Url(), kToday).CreatedTable);
    // Another name for the same database is another connection, as a second
    // process would have.
    // (A short lock wait keeps the locked-file case quick.)
    OtherUrl = GetParam() == Engine::SQLite ? "sqlite:" + Db->Url() + "?busy_timeout=300"
                                            : Db->Url() + "&application_name=second";
    Application().SetOnException([this](TObject*, const std::exception& e) { Errors += e.what(); });
    A = std::make_unique<TAppointmentsForm>(nullptr, Db->Url(), kToday);
    B = std::make_unique<TAppointmentsForm>(nullptr, OtherUrl, kToday);
    A->Show();
    B->Show();
    Screen.Wait(700);
  }
  void TearDown() override {
    A.reset();
    B.reset();
    Application().SetOnException({});
    if (TDatabase* d = Sessions().OpenSession("")->FindDatabase(OtherUrl)) d->Close();
  }
  bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 40 && !done(); ++i) {
      usleep(20000);
      Screen.Wait(250);
    }
    return done();
  }

  THeadlessScreen Screen;
  std::unique_ptr<lc_test::TestDatabase> Db;
  std::string OtherUrl, Errors;
  std::unique_ptr<TAppointmentsForm> A, B;
};

TEST_P(TwoInstancesTest, TheSecondTitleChangeIsRefusedWithTheEditKept) {
  const std::string key = A->Day()->CurrentKey();
  ASSERT_EQ(B->Day()->CurrentKey(), key);
  TypeInto(Screen, B->TitleEdit(), "Title by B");
  TypeInto(Screen, A->TitleEdit(), "Title by A");
  ClickButton(Screen, A.get(), nbPost);
  ASSERT_EQ(ReadBack(Db->Url()).at(std::stoll(key)).Title, "Title by A");
  ClickButton(Screen, B.get(), nbPost);
  EXPECT_NE(Errors.find("Record changed or deleted by another user (table appointments)"), std::string::npos)
      << Errors;
  EXPECT_NE(B->ErrorText().find("changed or deleted by another user"), std::string::npos) << B->ErrorText();
  EXPECT_EQ(B->Day()->GetState(), dsEdit);
  EXPECT_EQ(B->TitleEdit()->GetText(), "Title by B");
  EXPECT_EQ(ReadBack(Db->Url()).at(std::stoll(key)).Title, "Title by A");
  // Cancel and Refresh show A's title.
  ClickButton(Screen, B.get(), nbCancel);
  ClickButton(Screen, B.get(), nbRefresh);
  EXPECT_EQ(B->TitleEdit()->GetText(), "Title by A");
}

TEST_P(TwoInstancesTest, EachShowsTheOthersNewMovedAndDeletedAppointments) {
  const TSnapshot before = ReadBack(Db->Url());
  // A free day of the month, for a new appointment.
  TDateTime free = 0, free2 = 0;
  for (TDateTime d = kToday + 1; d < kToday + 20 && !free2; d += 1)
    if (IdsOnDay(before, d).empty()) (free ? free2 : free) = d;
  ASSERT_NE(free2, 0);
  ASSERT_FALSE(B->Calendar()->DateIsInList(free));
  {
    // A new appointment from A, written through A's own day view.
    A->ShowDay(free);
    A->Day()->Append();
    A->Day()->FieldByName("title")->SetAsString("Piano tuner");
    A->Day()->FieldByName("start")->SetAsDateTime(free + 0.5);
    A->Day()->Post();
  }
  EXPECT_TRUE(WaitFor([&] { return B->Calendar()->DateIsInList(free); })) << "B did not light A's new day";
  // A moves it to another free day.
  A->Day()->Edit();
  A->Day()->FieldByName("start")->SetAsDateTime(free2 + 0.5);
  A->Day()->Post();
  EXPECT_TRUE(WaitFor([&] { return B->Calendar()->DateIsInList(free2) && !B->Calendar()->DateIsInList(free); }))
      << "B did not follow A's move";

  // B deletes today's appointments; A's list and calendar follow.
  const auto today = IdsOnDay(before, kToday);
  ASSERT_FALSE(today.empty());
  A->ShowDay(kToday);
  ASSERT_EQ(A->ListLines().size(), today.size());
  while (!B->Day()->IsEmpty()) B->Day()->Delete();
  EXPECT_TRUE(WaitFor([&] { return !A->Calendar()->DateIsInList(kToday) && A->ListLines().empty(); }))
      << "A still shows the deleted appointments";
  EXPECT_TRUE(Errors.empty()) << Errors;
}

TEST_P(TwoInstancesTest, AFileLockedByAnotherProcessIsWaitedOutThenShownWithTheEditKept) {
  if (GetParam() != Engine::SQLite) GTEST_SKIP() << "a file lock is SQLite's";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Another program holds the write lock for a while.
    sqlite3* db = nullptr;
    sqlite3_open(Db->Url().c_str(), &db);
    sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
    char c = 1;
    (void)!write(fds[1], &c, 1);
    usleep(1200 * 1000);
    sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    _exit(0);
  }
  close(fds[1]);
  char c = 0;
  ASSERT_EQ(read(fds[0], &c, 1), 1);
  close(fds[0]);
  const std::string key = B->Day()->CurrentKey();
  TypeInto(Screen, B->TitleEdit(), "Title by B");
  ClickButton(Screen, B.get(), nbPost);
  EXPECT_NE(B->ErrorText().find("is locked by another program or user"), std::string::npos) << B->ErrorText();
  EXPECT_EQ(B->Day()->GetState(), dsEdit);
  EXPECT_EQ(B->TitleEdit()->GetText(), "Title by B");
  waitpid(child, nullptr, 0);
  // Once the other program is done, the same edit is saved.
  ClickButton(Screen, B.get(), nbPost);
  EXPECT_EQ(B->Day()->GetState(), dsBrowse);
  EXPECT_EQ(ReadBack(Db->Url()).at(std::stoll(key)).Title, "Title by B");
}

INSTANTIATE_TEST_SUITE_P(Engines, TwoInstancesTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return lc_test::EngineName(info.param); });

}  // namespace
}  // namespace appts::test
