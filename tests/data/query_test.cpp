// TQuery: the local dialect's date literals, parameters and refusals, on both engines.
#include <gtest/gtest.h>

#include "platform/data/query.h"
#include "tests/data/data_support.h"

using namespace plat;
using lc_test::Engine;
using lc_test::TestDatabase;

namespace {

class QueryTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    db = std::make_unique<TestDatabase>(GetParam());
    if (db->Skipped()) GTEST_SKIP() << "LC_PG_URL is not set; PostgreSQL cases need tests/data/with_postgres";
    db->Exec(lc_test::CreateApptSql(GetParam()));
    // Both sides of both month ends, a day twice, and times at the edges.
    db->Exec("insert into appt (name, at, ts) values "
             "('a', '2000-11-30', '2000-11-30 23:59:59'), ('b', '2000-12-01', '2000-12-01 00:00:00'), "
             "('c', '2000-12-15', '2000-12-15 12:00:00'), ('d', '2000-12-15', '2000-12-15 12:00:00'), "
             "('e', '2000-12-31', '2000-12-31 23:59:59'), ('f', '2001-01-01', '2001-01-01 00:00:00'), "
             "('g', null, null)");
    query = std::make_unique<TQuery>(nullptr);
    query->SetDatabaseName(db->Url());
  }
  std::vector<std::string> Column() {
    std::vector<std::string> out;
    for (query->First(); !query->Eof(); query->Next()) out.push_back(query->Fields(0)->GetAsString());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<TQuery> query;
};

TEST_P(QueryTest, MonthQueryWithDateLiteralsInBothForms) {
  struct Case {
    const char* sql;
    std::vector<std::string> rows;
  } cases[] = {
      {R"(select distinct w.at from appt w where (w.at>="12/1/2000")and((w.at<"1/1/2001")))",
       {"2000-12-01", "2000-12-15", "2000-12-31"}},
      {R"(select distinct w."at" from "appt" w where (w."at">="12/1/2000")and((w."at"<"1/1/2001")))",
       {"2000-12-01", "2000-12-15", "2000-12-31"}},
      {R"(select distinct w.ts from appt w where (w.ts>="12/1/2000")and((w.ts<"1/1/2001")))",
       {"2000-12-01 00:00:00", "2000-12-15 12:00:00", "2000-12-31 23:59:59"}},
      // Quoted strings and comments are left alone.
      {"select name from appt where name = '\"12/1/2000\"' -- \"1/1/2001\"\n", {}},
      {R"(select name from appt where ts >= "12/31/2000 12:00")", {"e", "f"}},
  };
  for (auto& c : cases) {
    query->Close();
    query->GetSQL()->SetText(c.sql);
    query->Open();
    EXPECT_EQ(Column(), c.rows) << c.sql;
  }
  query->Close();
  query->GetSQL()->SetText(R"(select distinct w.at from appt w where (w.at>="12/1/2000")and((w.at<"1/1/2001")))");
  query->Open();
  EXPECT_TRUE(Is<TDateTimeField>(query->Fields(0)));
  EXPECT_EQ(query->RecordCount(), 3);
  EXPECT_FALSE(query->CanModify());
}

TEST_P(QueryTest, NamedParametersAreBound) {
  query->GetSQL()->SetText("select name from appt where at >= :lo and at < :hi and name <> :lo_name order by name");
  ASSERT_EQ(query->Params().Count(), 3);
  EXPECT_THROW(query->Open(), EDatabaseError) << "unbound parameters";
  EXPECT_FALSE(query->GetActive());
  query->ParamByName("lo")->SetAsDate(EncodeDate(2000, 12, 1));
  query->ParamByName("HI")->SetAsDate(EncodeDate(2001, 1, 1));
  query->ParamByName("lo_name")->SetAsString("x'); delete from appt; --");
  query->Open();
  EXPECT_EQ(Column(), (std::vector<std::string>{"b", "c", "d", "e"}));
  // Changing the text closes the query and keeps the values of surviving names.
  query->GetSQL()->SetText("select count(*) from appt where at >= :lo");
  EXPECT_FALSE(query->GetActive());
  ASSERT_EQ(query->Params().Count(), 1);
  query->Open();
  EXPECT_EQ(query->Fields(0)->GetAsInteger(), 5);
  EXPECT_THROW(query->ParamByName("hi"), EDatabaseError);
}

TEST_P(QueryTest, RefusedTextRaisesWithTheEngineMessageAndStaysClosed) {
  struct Case {
    const char* sql;
    const char* fragment;  // part of the engine's own message
  } cases[] = {
      {"select nope from appt", "nope"},
      {"select * from missing_table", "missing_table"},
      {"selec 1", "selec"},
      {"select 1; delete from appt", "SQL refused"},
      {R"(select * from appt where at = "2/30/2000")", "2/30/2000"},
  };
  for (auto& c : cases) {
    query->GetSQL()->SetText(c.sql);
    try {
      query->Open();
      ADD_FAILURE() << "accepted: " << c.sql;
    } catch (const EDatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
    EXPECT_FALSE(query->GetActive()) << c.sql;
    EXPECT_EQ(query->GetState(), dsInactive);
    EXPECT_EQ(query->FieldCount(), 0);
  }
  EXPECT_EQ(db->Scalar("select count(*) from appt"), "7");
  // The same query object works afterwards.
  query->GetSQL()->SetText("select count(*) from appt");
  query->Open();
  EXPECT_EQ(query->Fields(0)->GetAsInteger(), 7);
}

TEST_P(QueryTest, ExecSqlChangesRowsAndReportsThem) {
  query->GetSQL()->SetText(R"(update appt set name = :n where at < "12/1/2000")");
  query->ParamByName("n")->SetAsString("early");
  query->ExecSQL();
  EXPECT_EQ(query->GetRowsAffected(), 1);
  EXPECT_EQ(db->Scalar("select name from appt where at = '2000-11-30'"), "early");
  query->GetSQL()->SetText("update nowhere set x = 1");
  EXPECT_THROW(query->ExecSQL(), EDatabaseError);
}

TEST_P(QueryTest, ReadOnlyResultRefusesEdits) {
  query->GetSQL()->SetText("select name from appt");
  query->Open();
  EXPECT_THROW(query->Edit(), EDatabaseError);
  EXPECT_THROW(query->Fields(0)->SetAsString("x"), EDatabaseError);
  EXPECT_EQ(query->GetState(), dsBrowse);
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return lc_test::EngineName(info.param); });

}  // namespace
