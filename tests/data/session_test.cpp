// Sessions share one connection per database name and close what uses them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/classes/properties.h"
#include "platform/data/data_source.h"
#include "platform/data/session.h"
#include "platform/data/table.h"
#include "tests/data/data_support.h"

using namespace plat;
using lc_test::Engine;
using lc_test::TestDatabase;

namespace {

TEST(Sessions, OneConnectionPerSessionAndDatabaseClosedWithTheSession) {
  TestDatabase db(Engine::SQLite);
  db.Exec("create table t (id integer primary key, v text)");
  db.Exec("insert into t (v) values ('x')");
  TTable a(nullptr), b(nullptr), c(nullptr);
  for (TTable* t : {&a, &b, &c}) {
    t->SetDatabaseName(db.Url());
    t->SetTableName("t");
  }
  c.SetSessionName("Other");
  a.Open();
  b.Open();
  c.Open();
  EXPECT_EQ(a.GetDatabase(), b.GetDatabase());
  EXPECT_NE(a.GetDatabase(), c.GetDatabase());
  EXPECT_EQ(Sessions().FindSession("default"), Sessions().FindSession(""));
  EXPECT_EQ(Sessions().FindSession("OTHER")->FindDatabase(db.Url()), c.GetDatabase());
  EXPECT_EQ(a.GetDatabase()->GetDataSetCount(), 2);
  // Properties that pick the database cannot change under an open dataset.
  EXPECT_THROW(a.SetDatabaseName("other.db"), EDatabaseError);
  EXPECT_THROW(a.SetTableName("u"), EDatabaseError);

  Sessions().FindSession("Other")->Close();
  EXPECT_FALSE(c.GetActive());
  EXPECT_TRUE(a.GetActive());
  c.Open();  // the session connects again on demand
  EXPECT_EQ(c.FieldByName("v")->GetAsString(), "x");
  Sessions().OpenSession("")->Close();
  EXPECT_FALSE(a.GetActive());
  EXPECT_FALSE(b.GetActive());
}

TEST(Sessions, DatabaseNamesPickTheEngine) {
  TestDatabase db(Engine::SQLite);
  db.Exec("create table t (id integer primary key)");
  TTable t(nullptr);
  t.SetTableName("t");
  t.SetDatabaseName("sqlite://" + db.Url());
  t.Open();
  EXPECT_EQ(t.GetDatabase()->Connection().EngineName(), "SQLite");
  t.Close();
  // Unreachable engines and missing names fail clearly and leave nothing open.
  for (const char* name : {"", "postgresql://nobody@127.0.0.1:1/none", "/nonexistent-dir/x.db"}) {
    TTable u(nullptr);
    u.SetTableName("t");
    u.SetDatabaseName(name);
    EXPECT_THROW(u.Open(), EDatabaseError) << name;
    EXPECT_FALSE(u.GetActive());
    EXPECT_EQ(u.GetDatabase(), nullptr);
  }
}

// A mistyped SQLite name must not leave an empty database behind: opening
// needs the file; running a statement, or asking with ?create=1, makes it.
TEST(Sessions, AnSqliteFileIsMadeOnlyWhenAskedFor) {
  std::string path =
      (std::filesystem::temp_directory_path() / ("lc_nofile_" + std::to_string(getpid()) + ".db")).string();
  std::filesystem::remove(path);
  auto expectRefusedWithoutFile = [&](const std::function<void()>& act, const char* what) {
    try {
      act();
      ADD_FAILURE() << what << " succeeded";
    } catch (const EDatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << what;
  };
  TTable t(nullptr);
  t.SetDatabaseName(path);
  t.SetTableName("appt");
  expectRefusedWithoutFile([&] { t.Open(); }, "opening a table");
  TQuery q(nullptr);
  q.SetDatabaseName(path);
  q.GetSQL()->SetText("select 1");
  expectRefusedWithoutFile([&] { q.Open(); }, "opening a query");
  // A first statement that fails takes its new file away again.
  q.GetSQL()->SetText("insert into appt values (1)");
  EXPECT_THROW(q.ExecSQL(), EDatabaseError);
  EXPECT_FALSE(std::filesystem::exists(path));

  q.GetSQL()->SetText("create table appt (id integer primary key)");
  q.ExecSQL();
  EXPECT_TRUE(std::filesystem::exists(path));
  t.Open();
  t.Close();
  Sessions().CloseAll();
  std::filesystem::remove(path);

  TTable u(nullptr);
  u.SetDatabaseName("sqlite://" + path + "?create=1");
  u.SetTableName("appt");
  EXPECT_THROW(u.Open(), EDatabaseError) << "no such table yet";
  EXPECT_TRUE(std::filesystem::exists(path)) << "the database itself was asked for";
  u.Close();
  u.SetDatabaseName("sqlite://" + path + "?mode=rwc");
  EXPECT_THROW(u.Open(), EDatabaseError) << "an unknown parameter";
  Sessions().CloseAll();
  std::filesystem::remove(path);
}

}  // namespace

namespace {

// As the form reader does it: by class name and property names, with Active
// taking effect only once loading ends.
TEST(DataComponents, CreatedByNameAndOpenedAfterLoading) {
  TestDatabase db(Engine::SQLite);
  db.Exec("create table t (id integer primary key, v date)");
  TComponent form(nullptr);
  TComponent* table = TClassRegistry::Instance().Create("TTable", &form);
  TComponent* source = TClassRegistry::Instance().Create("TDataSource", &form);
  form.SetLoading(true);
  SetPropValue(table, "DatabaseName", db.Url());
  SetPropValue(table, "TableName", std::string("t"));
  SetPropValue(table, "Active", true);
  SetPropValue(source, "DataSet", static_cast<TObject*>(table));
  EXPECT_FALSE(As<TTable>(table)->GetActive());
  table->Loaded();
  source->Loaded();
  EXPECT_TRUE(As<TTable>(table)->GetActive());
  EXPECT_EQ(As<TDataSource>(source)->GetState(), dsBrowse);
  EXPECT_TRUE(FindPropInfo(table, "Active")->IsStored(table));
  EXPECT_FALSE(FindPropInfo(source, "Enabled")->IsStored(source));
}

}  // namespace
