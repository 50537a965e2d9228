// The rules a field sets for the records a dataset posts: a value that must
// be there, a range, and the application's own check; each refusal names the
// field and leaves the record in edit with nothing written.
#include <gtest/gtest.h>

#include "platform/data/table.h"
#include "tests/data/data_support.h"

using namespace plat;
using lc_test::Engine;
using lc_test::TestDatabase;

namespace {

class FieldRules : public ::testing::TestWithParam<Engine> {};

TEST_P(FieldRules, PostRefusesARecordThatBreaksARuleAndWritesNothing) {
  TestDatabase db(GetParam());
  if (db.Skipped()) GTEST_SKIP() << "LC_PG_URL is not set; PostgreSQL cases need tests/data/with_postgres";
  db.Exec("create table task (id integer primary key, title varchar(50) not null, minutes integer, note text)");
  db.Exec("insert into task values (1, 'Write', 30, '')");
  TTable t(nullptr);
  t.SetDatabaseName(db.Url());
  t.SetTableName("task");
  t.AfterOpen = [](TDataSet* ds) {
    TField* minutes = ds->FieldByName("minutes");
    minutes->SetDisplayLabel("Minutes");
    minutes->SetMinValue(1);
    minutes->SetMaxValue(1440);
    ds->FieldByName("note")->OnValidate = [](TField* f) {
      if (f->GetAsString().find('<') != std::string::npos) throw EDatabaseError("A note holds no markup");
    };
  };
  t.Open();
  EXPECT_TRUE(t.FieldByName("title")->GetRequired());  // NOT NULL without a default
  struct TCase {
    const char* Field;
    const char* Value;  // nullptr: null
    const char* Error;  // nullptr: accepted
  };
  const TCase cases[] = {
      {"title", "", "Field 'title' must have a value"},
      {"title", "   ", "Field 'title' must have a value"},
      {"title", nullptr, "Field 'title' must have a value"},
      {"minutes", "-30", "Field 'Minutes' must be at least 1"},
      {"minutes", "0", "Field 'Minutes' must be at least 1"},
      {"minutes", "1441", "Field 'Minutes' must be at most 1440"},
      {"note", "<b>x</b>", "A note holds no markup"},
      {"minutes", nullptr, nullptr},  // a null passes the range
      {"minutes", "1440", nullptr},
      {"note", "plain", nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Field) + " = " + (c.Value ? c.Value : "null"));
    t.Close();
    db.Exec("update task set title = 'Write', minutes = 30, note = '' where id = 1");
    t.Open();
    t.Edit();
    if (c.Value) t.FieldByName(c.Field)->SetAsString(c.Value);
    else t.FieldByName(c.Field)->Clear();
    if (!c.Error) {
      EXPECT_NO_THROW(t.Post());
      continue;
    }
    try {
      t.Post();
      ADD_FAILURE() << "posted";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(std::string(e.what()), c.Error);
    }
    EXPECT_EQ(t.GetState(), dsEdit);  // the edit is kept for the user to mend
    EXPECT_EQ(db.Scalar("select title || '/' || minutes || '/' || note from task"), "Write/30/");
    t.Cancel();
  }
  // Inserting runs the same rules.
  t.Append();
  t.FieldByName("id")->SetAsInteger(2);
  EXPECT_THROW(t.Post(), EDatabaseError);
  t.Cancel();
  EXPECT_EQ(db.Scalar("select count(*) from task"), "1");
}

INSTANTIATE_TEST_SUITE_P(Engines, FieldRules, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return lc_test::EngineName(info.param); });

}  // namespace
