// Two users on one table: a write that would overwrite or delete another
// user's change unseen is refused, keeps the edit, and Refresh shows theirs.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/classes/form_file.h"
#include "platform/data/query.h"
#include "platform/data/table.h"
#include "tests/data/data_support.h"

using namespace plat;
using lc_test::Engine;
using lc_test::TestDatabase;

namespace {

class UpdateConflictTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    db = std::make_unique<TestDatabase>(GetParam());
    if (db->Skipped()) GTEST_SKIP() << "LC_PG_URL is not set; PostgreSQL cases need tests/data/with_postgres";
    db->Exec(lc_test::CreateApptSql(GetParam()));
    db->Exec("insert into appt (name, at, ts, n, x) values "
             "('a', '2000-11-30', '2000-11-30 08:15:00.123456', null, 0.30000000000000004), "
             "('b', '2000-12-01', '2000-12-01 09:30:00', 2, 2.5)");
    // Each user has a session of their own, so a connection of their own.
    a = Open("user a");
    b = Open("user b");
  }
  void TearDown() override {
    a.reset();
    b.reset();
    Sessions().OpenSession("user a")->Close();
    Sessions().OpenSession("user b")->Close();
    db.reset();
  }
  std::unique_ptr<TTable> Open(const std::string& session) {
    auto t = std::make_unique<TTable>(nullptr);
    t->SetSessionName(session);
    t->SetDatabaseName(db->Url());
    t->SetTableName("appt");
    t->Open();
    return t;
  }
  static void Set(TTable& t, const char* field, const std::string& value) {
    t.Edit();
    t.FieldByName(field)->SetAsString(value);
  }
  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<TTable> a, b;
};

TEST_P(UpdateConflictTest, TheSecondWriterOfOneFieldIsRefusedAndKeepsTheEdit) {
  Set(*a, "name", "from a");
  a->Post();
  Set(*b, "name", "from b");
  try {
    b->Post();
    FAIL() << "B silently replaced A's title";
  } catch (const EUpdateConflict& e) {
    EXPECT_STREQ(e.what(), "Record changed or deleted by another user (table appt)");
  }
  EXPECT_EQ(b->GetState(), dsEdit);
  EXPECT_EQ(b->FieldByName("name")->GetAsString(), "from b");
  EXPECT_EQ(db->Scalar("select name from appt where id = 1"), "from a");
  // Refresh is a move: it posts a pending edit, which is refused again.
  EXPECT_THROW(b->Refresh(), EUpdateConflict);
  b->Cancel();
  b->Refresh();
  EXPECT_EQ(b->FieldByName("name")->GetAsString(), "from a");
  // Having seen A's value, B may now write over it.
  Set(*b, "name", "from b");
  b->Post();
  EXPECT_EQ(db->Scalar("select name from appt where id = 1"), "from b");
}

TEST_P(UpdateConflictTest, WhatEachModeCompares) {
  // A changes n; B then changes name (another field) of the same record.
  struct Case {
    TUpdateMode mode;
    bool refused;
  } cases[] = {{upWhereChanged, false}, {upWhereKeyOnly, false}, {upWhereAll, true}};
  for (auto& c : cases) {
    a->Refresh();
    b->Refresh();
    b->SetUpdateMode(c.mode);
    Set(*a, "n", std::to_string(10 + c.mode));
    a->Post();
    Set(*b, "name", "mode " + std::to_string(c.mode));
    if (c.refused) {
      EXPECT_THROW(b->Post(), EUpdateConflict) << c.mode;
      b->Cancel();
    } else {
      EXPECT_NO_THROW(b->Post()) << c.mode;
      // Edits of different fields merge.
      EXPECT_EQ(db->Scalar("select n from appt where id = 1"), std::to_string(10 + c.mode));
      EXPECT_EQ(db->Scalar("select name from appt where id = 1"), "mode " + std::to_string(c.mode));
    }
  }
  // Key only: the same field too, the last write wins.
  b->Refresh();
  b->SetUpdateMode(upWhereKeyOnly);
  Set(*a, "name", "a wins?");
  a->Post();
  Set(*b, "name", "b wins");
  b->Post();
  EXPECT_EQ(db->Scalar("select name from appt where id = 1"), "b wins");
}

TEST_P(UpdateConflictTest, DeletingARecordAnotherUserChangedOrDeletedIsRefused) {
  Set(*a, "n", "42");
  a->Post();
  EXPECT_THROW(b->Delete(), EUpdateConflict);
  EXPECT_EQ(db->Scalar("select count(*) from appt"), "2");
  EXPECT_EQ(b->FieldByName("name")->GetAsString(), "a");
  b->Refresh();
  EXPECT_EQ(b->FieldByName("n")->GetAsInteger(), 42);
  b->Delete();
  EXPECT_EQ(db->Scalar("select count(*) from appt"), "1");
  // A still shows the record B deleted: neither an edit nor a delete of it
  // reports success, in any mode.
  for (TUpdateMode mode : {upWhereChanged, upWhereKeyOnly, upWhereAll}) {
    a->SetUpdateMode(mode);
    Set(*a, "name", "ghost");
    EXPECT_THROW(a->Post(), EUpdateConflict) << mode;
    a->Cancel();
    EXPECT_THROW(a->Delete(), EUpdateConflict) << mode;
  }
  // Even an edit that changes no value is no success on a deleted record.
  Set(*a, "name", "a");
  EXPECT_THROW(a->Post(), EUpdateConflict);
  a->Cancel();
  a->Refresh();
  EXPECT_EQ(a->FieldByName("name")->GetAsString(), "b") << "the next record after the deleted one";
}

TEST_P(UpdateConflictTest, NullsTimestampsAndDoublesCompareExactly) {
  // Record 1 holds a null, a timestamp with microseconds and a double with
  // no short decimal form: unchanged, they all match as read.
  a->SetUpdateMode(upWhereAll);
  Set(*a, "name", "all matched");
  EXPECT_NO_THROW(a->Post());
  // The smallest change of each by another user is noticed.
  struct Case {
    const char* column;
    const char* sql;
  } cases[] = {{"x", "update appt set x = x + 1e-16 where id = 1"},
               {"ts", "update appt set ts = '2000-11-30 08:15:00.123457' where id = 1"},
               {"n", "update appt set n = 0 where id = 1"}};
  for (auto& c : cases) {
    a->Refresh();
    db->Exec(c.sql);
    Set(*a, "name", std::string("after ") + c.column);
    EXPECT_THROW(a->Post(), EUpdateConflict) << c.column;
    a->Cancel();
  }
  // Where changed compares a changed column's original exactly too.
  a->SetUpdateMode(upWhereChanged);
  a->Refresh();
  b->Refresh();
  Set(*a, "x", "1.25");
  EXPECT_NO_THROW(a->Post());
  Set(*b, "x", "1.5");
  EXPECT_THROW(b->Post(), EUpdateConflict);
}

TEST_P(UpdateConflictTest, ALiveQueryWritesBackAndDetectsConflicts) {
  TQuery q(nullptr);
  q.SetSessionName("user b");
  q.SetDatabaseName(db->Url());
  q.SetRequestLive(true);
  q.GetSQL()->SetText("select w.id, w.name, x from appt w where w.id > 0 and lower(name) <> 'zz' order by id");
  q.Open();
  ASSERT_TRUE(q.GetCanModify());
  q.Edit();
  q.FieldByName("name")->SetAsString("by query");
  q.Post();
  EXPECT_EQ(db->Scalar("select name from appt where id = 1"), "by query");
  EXPECT_EQ(q.FieldByName("name")->GetAsString(), "by query");

  a->Refresh();
  Set(*a, "name", "by a");
  a->Post();
  q.Edit();
  q.FieldByName("name")->SetAsString("query again");
  EXPECT_THROW(q.Post(), EUpdateConflict);
  EXPECT_EQ(q.GetState(), dsEdit);
  q.Cancel();
  q.Refresh();
  EXPECT_EQ(q.FieldByName("name")->GetAsString(), "by a");

  q.Append();
  q.FieldByName("name")->SetAsString("new");
  q.Post();
  EXPECT_EQ(db->Scalar("select count(*) from appt where name = 'new'"), "1");
  q.Delete();
  EXPECT_EQ(db->Scalar("select count(*) from appt where name = 'new'"), "0");
  q.Close();

  // Results that cannot be written back stay read-only.
  for (const char* sql : {"select name, x from appt", "select id, name || 'x' as n2 from appt",
                          "select distinct id, name from appt", "select a.id, a.name from appt a join appt b on a.id = b.id",
                          "select id, name from appt where id in (select id from appt)",
                          "select id, note as name from appt", "select id, coalesce(name, 'x') as name from appt",
                          "select id, name from appt union select id, name from appt"}) {
    q.GetSQL()->SetText(sql);
    q.Open();
    EXPECT_FALSE(q.GetCanModify()) << sql;
    EXPECT_THROW(q.Edit(), EDatabaseError) << sql;
    q.Close();
  }
  q.SetRequestLive(false);
  q.GetSQL()->SetText("select id, name from appt");
  q.Open();
  EXPECT_FALSE(q.GetCanModify());
}

INSTANTIATE_TEST_SUITE_P(Engines, UpdateConflictTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return lc_test::EngineName(info.param); });

TEST(UpdateModeProperty, IsStoredOnlyWhenNotTheDefault) {
  TTable t(nullptr);
  t.SetName("Appointments");
  EXPECT_EQ(t.GetUpdateMode(), upWhereChanged);
  EXPECT_EQ(WriteComponentToText(&t).find("UpdateMode"), std::string::npos);
  t.SetUpdateMode(upWhereKeyOnly);
  std::string text = WriteComponentToText(&t);
  EXPECT_NE(text.find("UpdateMode = upWhereKeyOnly"), std::string::npos) << text;
  std::unique_ptr<TComponent> back(ReadComponentFromText(text, nullptr));
  ASSERT_TRUE(back);
  EXPECT_EQ(static_cast<TTable*>(back.get())->GetUpdateMode(), upWhereKeyOnly);
}

}  // namespace
