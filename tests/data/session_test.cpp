// Sessions share one connection per database name and close what uses them.
#include <gtest/gtest.h>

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
