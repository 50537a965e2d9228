// An SQLite file shared by several processes: write-ahead logging, and a
// write blocked by another process's lock waits with the window alive, then
// fails clearly with the edit kept.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/backends/headless.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/data/session.h"
#include "platform/data/table.h"
#include "platform/winapi/winapi.h"
#include "tests/data/data_support.h"

namespace plat {
namespace {

// Paints nothing but notes whether it painted while a statement waited.
class TProbe : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  bool PaintedWhileWaiting = false;

 protected:
  void Paint() override { PaintedWhileWaiting |= IsWaitingForDatabase(); }
};

// A form that must keep answering while a statement waits: a key press
// posted to its edit and a repaint of its probe are noted when they are
// handled inside the wait.
struct TAnsweringForm {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TEdit* Edit = new TEdit(Form.get());
  TProbe* Probe = new TProbe(Form.get());
  bool TypedWhileWaiting = false;
  explicit TAnsweringForm(THeadlessScreen& screen) {
    Form->SetBounds(0, 0, 300, 120);
    Edit->SetParent(Form.get());
    Edit->SetBounds(10, 10, 150, 0);
    Probe->SetParent(Form.get());
    Probe->SetBounds(10, 50, 50, 20);
    Edit->SetOnChange([this](TObject*) { TypedWhileWaiting |= IsWaitingForDatabase(); });
    Form->Show();
    Edit->SetFocus();
    screen.Wait(10);
  }
  // Just before the statement that will wait.
  void Nudge() {
    PostMessage(Edit->GetHandle(), WM_CHAR, 'x', 0);
    Probe->Invalidate();
  }
  void ExpectAnswered() const {
    EXPECT_TRUE(TypedWhileWaiting) << "the key press waited for the database";
    EXPECT_EQ(Edit->GetText(), "x");
    EXPECT_TRUE(Probe->PaintedWhileWaiting) << "the window did not paint during the wait";
  }
};

class BusyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "create table appointments (id integer primary key, title text not null, place text);"
                               "insert into appointments (title) values ('Dentist');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  void TearDown() override {
    if (Child > 0) waitpid(Child, nullptr, 0);
    Form.reset();
    Sessions().CloseAll();
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(Path + end);
  }
  // Another process takes the write lock, says so, holds it for `ms`, then
  // commits its own change.
  void LockFromAnotherProcess(int ms) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
      sqlite3* db = nullptr;
      sqlite3_open(Path.c_str(), &db);
      sqlite3_exec(db, "begin immediate; update appointments set title = 'Other' where id = 1", nullptr, nullptr,
                   nullptr);
      char c = 1;
      (void)!write(fds[1], &c, 1);
      usleep(static_cast<useconds_t>(ms) * 1000);
      sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      _exit(0);
    }
    close(fds[1]);
    char c = 0;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    close(fds[0]);
  }
  std::unique_ptr<TTable> OpenTable(const std::string& databaseName) {
    auto t = std::make_unique<TTable>(nullptr);
    t->SetDatabaseName(databaseName);
    t->SetTableName("appointments");
    t->Open();
    return t;
  }

  THeadlessScreen Screen;
  std::string Path =
      (std::filesystem::temp_directory_path() / ("lc-busy-" + std::to_string(getpid()) + ".db")).string();
  std::unique_ptr<TForm> Form;
  pid_t Child = -1;
};

TEST_F(BusyTest, AFileDatabaseUsesWriteAheadLogging) {
  auto t = OpenTable(Path);
  EXPECT_TRUE(std::filesystem::exists(Path + "-wal"));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "pragma journal_mode", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST_F(BusyTest, ABlockedWriteWaitsWithTheWindowAnsweringThenFailsKeepingTheEdit) {
  TAnsweringForm form(Screen);
  auto t = OpenTable("sqlite:" + Path + "?busy_timeout=400");
  t->Edit();
  t->FieldByName("title")->SetAsString("Dentist at 10");
  LockFromAnotherProcess(1500);
  form.Nudge();
  try {
    t->Post();
    FAIL() << "a write under another process's lock reported success";
  } catch (const EDatabaseError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("is locked by another program or user"), std::string::npos) << m;
    EXPECT_NE(m.find("400 ms"), std::string::npos) << m;
    EXPECT_NE(m.find(Path), std::string::npos) << m;
  }
  form.ExpectAnswered();
  EXPECT_EQ(t->GetState(), dsEdit);
  EXPECT_EQ(t->FieldByName("title")->GetAsString(), "Dentist at 10");

  // Once the other process has committed, its change is there to be seen.
  waitpid(Child, nullptr, 0);
  Child = -1;
  EXPECT_THROW(t->Post(), EUpdateConflict);
  t->Cancel();
  t->Refresh();
  EXPECT_EQ(t->FieldByName("title")->GetAsString(), "Other");
}

TEST_F(BusyTest, AShortLockIsWaitedOut) {
  auto t = OpenTable(Path);
  EXPECT_EQ(t->GetDatabase()->Connection().GetBusyTimeout(), kDefaultBusyTimeout);
  LockFromAnotherProcess(300);
  // The other process changes the title; a change of another field goes
  // through once its lock is gone.
  t->Edit();
  t->FieldByName("place")->SetAsString("Room 2");
  EXPECT_NO_THROW(t->Post());
}

TEST(PostgresLockWait, ARowAnotherUserLockedIsWaitedForWithTheWindowAnsweringThenFailsClearly) {
  lc_test::TestDatabase db(lc_test::Engine::PostgreSQL);
  if (db.Skipped()) GTEST_SKIP() << "no PostgreSQL server (LC_PG_URL)";
  db.Exec("create table appointments (id serial primary key, title text not null, place text)");
  db.Exec("insert into appointments (title) values ('Dentist')");
  THeadlessScreen screen;
  TAnsweringForm form(screen);
  // Another user's transaction holds the row.
  TQuery other(nullptr);
  other.SetSessionName("other user");
  other.SetDatabaseName(db.Url());
  for (const char* sql : {"begin", "update appointments set place = 'Room 1' where id = 1"}) {
    other.GetSQL()->SetText(sql);
    other.ExecSQL();
  }
  // The table lives on a form the user closes while the write waits.
  auto* owner = new TForm(nullptr);
  owner->Show();
  const HWND ownerWindow = owner->GetHandle();
  TTable& t = *new TTable(owner);
  t.SetSessionName("this user");
  t.SetDatabaseName(db.Url());
  t.SetTableName("appointments");
  t.Open();
  t.GetDatabase()->Connection().SetBusyTimeout(400);
  t.Edit();
  t.FieldByName("title")->SetAsString("Dentist at 10");
  form.Nudge();
  PostMessage(ownerWindow, CM_RELEASE, 0, 0);
  try {
    t.Post();
    FAIL() << "a write of a locked row reported success";
  } catch (const EDatabaseError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("locked by another user; gave up after waiting 400 ms"), std::string::npos) << m;
  }
  form.ExpectAnswered();
  // The form and its table outlived the wait; the form goes after it.
  ASSERT_TRUE(TWindowSystem::Current().IsWindow(ownerWindow));
  EXPECT_EQ(t.GetState(), dsEdit);
  other.GetSQL()->SetText("rollback");
  other.ExecSQL();
  t.Post();
  EXPECT_EQ(db.Scalar("select title from appointments where id = 1"), "Dentist at 10");
  screen.ProcessMessages();
  EXPECT_FALSE(TWindowSystem::Current().IsWindow(ownerWindow));
  for (const char* s : {"other user", "this user"}) Sessions().OpenSession(s)->Close();
}

TEST(BusyTimeoutParameter, IsReadFromTheUrl) {
  for (const char* bad : {"sqlite:/tmp/x.db?busy_timeout=", "sqlite:/tmp/x.db?busy_timeout=-1",
                          "sqlite:/tmp/x.db?busy_timeout=5s", "sqlite:/tmp/x.db?create=1&nope=1"})
    EXPECT_THROW(OpenConnection(bad), EDatabaseError) << bad;
  auto conn = OpenConnection("sqlite::memory:?create=1&busy_timeout=250");
  EXPECT_EQ(conn->GetBusyTimeout(), 250);
}

}  // namespace
}  // namespace plat
