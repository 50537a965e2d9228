// TQuery: the local dialect's date literals, parameters and refusals, on both engines.
#include <gtest/gtest.h>

#include "platform/data/fields.h"
#include "platform/data/local_sql.h"
#include "platform/data/query.h"
#include "platform/data/table.h"
#include "platform/system/sysutils.h"
#include "tests/data/data_support.h"

using namespace plat;
using lc_test::Engine;
using lc_test::TestDatabase;

namespace {

// Runs each test once per engine against a fresh appt table of seven rows, a to g. Expected lists
// throughout the tests rest on these rows, so a change to the insert in SetUp reaches most of
// them.
class QueryTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    db = std::make_unique<TestDatabase>(GetParam());
    // A skip in SetUp keeps the test body from running, so the bodies may use query without a null
    // check.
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
  // Collects the first field of the rows as text and sorts it, so expectations hold for queries
  // without an order by. It starts with First, which a forward-only query refuses once it has
  // moved; such tests read with their own loop.
  std::vector<std::string> Column() {
    std::vector<std::string> out;
    for (query->First(); !query->Eof(); query->Next()) out.push_back(query->Fields(0)->GetAsString());
    std::sort(out.begin(), out.end());
    return out;
  }
  // Members are destroyed in reverse order, so query goes before db. Swapping the two would close
  // the connection and delete the storage while the query still exists.
  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<TQuery> query;
};

// The upper bound is a strict less-than on the first of the next month: row e at 23:59:59 on
// December 31 stays in, row f at midnight on January 1 stays out. Rows c and d share a day, so
// distinct leaves three values from four rows.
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
  // The field must be a date type on both engines, although SQLite stores the column as text. A
  // distinct select is also a result that cannot be edited.
  EXPECT_TRUE(Is<TDateTimeField>(query->Fields(0)));
  EXPECT_EQ(query->RecordCount(), 3);
  EXPECT_FALSE(query->CanModify());
}

// Follows one query through refusal, binding and a change of text. The names lo and lo_name share
// a prefix, so a rewrite that replaced by prefix would bind the wrong value.
TEST_P(QueryTest, NamedParametersAreBound) {
  query->GetSQL()->SetText("select name from appt where at >= :lo and at < :hi and name <> :lo_name order by name");
  ASSERT_EQ(query->Params().Count(), 3);
  EXPECT_THROW(query->Open(), EDatabaseError) << "unbound parameters";
  EXPECT_FALSE(query->GetActive());
  query->ParamByName("lo")->SetAsDate(EncodeDate(2000, 12, 1));
  // The text says :hi, so this also shows that lookup ignores case.
  query->ParamByName("HI")->SetAsDate(EncodeDate(2001, 1, 1));
  // The quote and the delete must travel as plain data. No row has this name, so the condition
  // removes nothing and b to e remain.
  query->ParamByName("lo_name")->SetAsString("x'); delete from appt; --");
  query->Open();
  EXPECT_EQ(Column(), (std::vector<std::string>{"b", "c", "d", "e"}));
  // Changing the text closes the query and keeps the values of surviving names.
  query->GetSQL()->SetText("select count(*) from appt where at >= :lo");
  EXPECT_FALSE(query->GetActive());
  ASSERT_EQ(query->Params().Count(), 1);
  query->Open();
  // Rows b to f are on or after December 1, and the null date of g matches nothing. A count of
  // five needs lo to have kept its value, and also shows that the bound text deleted no rows.
  EXPECT_EQ(query->Fields(0)->GetAsInteger(), 5);
  EXPECT_THROW(query->ParamByName("hi"), EDatabaseError);
}

// Both kinds of refusal are covered: errors the engine finds, and texts turned down for holding
// two statements or an impossible date. Either way the query must end inactive with no fields, as
// a half-open state would leak into the next case.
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
    // The previous case's failure is not cleaned up here, so the loop also checks that a failed
    // Open leaves the query ready for new text.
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
  // Seven rows left means the delete behind the semicolon never ran.
  EXPECT_EQ(db->Scalar("select count(*) from appt"), "7");
  // The same query object works afterwards.
  query->GetSQL()->SetText("select count(*) from appt");
  query->Open();
  EXPECT_EQ(query->Fields(0)->GetAsInteger(), 7);
}

// Only row a lies before December 1, and the null date in g does not satisfy the comparison, so
// exactly one row changes. The literal and the named parameter share one statement, so their
// placeholders must be numbered together.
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
  // Setting a field is refused separately from Edit, so a caller cannot slip past the check by
  // writing to the field directly. The state must still be browse after both refusals.
  EXPECT_THROW(query->Fields(0)->SetAsString("x"), EDatabaseError);
  EXPECT_EQ(query->GetState(), dsBrowse);
}

// A literal compares with a date column as the date's midnight and with a
// timestamp as itself, on both engines (SQLite holds both as texts of
// different lengths), with or without a time of its own.
TEST_P(QueryTest, DateLiteralsCompareAsInstantsWithDateAndTimestampColumns) {
  // Repeats the dates SetUp inserts and must change with them. Row g is left out because a null
  // satisfies none of the operators, not even <>.
  struct Row {
    const char* name;
    TDateTime at, ts;
  } rows[] = {{"a", EncodeDate(2000, 11, 30), EncodeDate(2000, 11, 30) + EncodeTime(23, 59, 59, 0)},
              {"b", EncodeDate(2000, 12, 1), EncodeDate(2000, 12, 1)},
              {"c", EncodeDate(2000, 12, 15), EncodeDate(2000, 12, 15) + 0.5},
              {"d", EncodeDate(2000, 12, 15), EncodeDate(2000, 12, 15) + 0.5},
              {"e", EncodeDate(2000, 12, 31), EncodeDate(2000, 12, 31) + EncodeTime(23, 59, 59, 0)},
              {"f", EncodeDate(2001, 1, 1), EncodeDate(2001, 1, 1)}};
  struct Literal {
    const char* text;
    TDateTime value;
  } literals[] = {{"12/1/2000 0:00", EncodeDate(2000, 12, 1)},
                  {"12/1/2000 00:00:00", EncodeDate(2000, 12, 1)},
                  {"12/15/2000 12:00", EncodeDate(2000, 12, 15) + 0.5},
                  {"12/15/2000 9:30", EncodeDate(2000, 12, 15) + EncodeTime(9, 30, 0, 0)},
                  {"12/1/2000", EncodeDate(2000, 12, 1)},
                  {"1/1/2001", EncodeDate(2001, 1, 1)}};
  const char* ops[] = {"=", "<>", "<", "<=", ">", ">="};
  // Restates the operators on plain numbers. Exact equality works because both sides are built
  // from the same EncodeDate and EncodeTime sums, and 0.5 for noon has an exact binary form.
  auto holds = [](const std::string& op, TDateTime a, TDateTime b) {
    if (op == "=") return a == b;
    if (op == "<>") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a >= b;
  };
  for (const char* column : {"at", "ts"})
    for (auto& lit : literals)
      for (const char* op : ops) {
        // The rows are listed from a to f, so want comes out already sorted and can be compared
        // with Column directly. For example, at = "12/15/2000 12:00" expects no rows, since the
        // column means midnight, while ts expects c and d.
        std::vector<std::string> want;
        for (auto& r : rows)
          if (holds(op, std::string(column) == "at" ? r.at : r.ts, lit.value)) want.push_back(r.name);
        std::string sql = std::string("select name from appt where ") + column + " " + op + " \"" + lit.text + "\"";
        query->Close();
        query->GetSQL()->SetText(sql);
        query->Open();
        EXPECT_EQ(Column(), want) << sql;
      }
  // Between includes both ends, so f at midnight on January 1 counts here. The second case puts
  // the literal on the left, where the comparison must still be made by instant.
  struct Case {
    const char* sql;
    std::vector<std::string> rows;
  } cases[] = {
      {R"(select name from appt where ts between "12/1/2000" and "1/1/2001")", {"b", "c", "d", "e", "f"}},
      {R"(select name from appt where "12/1/2000" >= ts)", {"a", "b"}},
  };
  for (auto& c : cases) {
    query->Close();
    query->GetSQL()->SetText(c.sql);
    query->Open();
    EXPECT_EQ(Column(), c.rows) << c.sql;
  }
}

// The lookup's two texts as the query-lit calendar builds them, with names
// that are schema-qualified or shaped like dates.
TEST_P(QueryTest, LookupTextsFindQualifiedAndDateShapedNames) {
  // Builds the plain and the quoted form of the same lookup. The quoted template supplies the
  // outer quotes itself, so inner strips them: main.appt becomes "main"."appt", then main"."appt,
  // and the template completes it again.
  auto texts = [](const std::string& field, const std::string& table) {
    auto inner = [](const std::string& q) { return q.substr(1, q.size() - 2); };
    std::string f = SqlIdentifier(field), t = SqlIdentifier(table);
    std::string qf = inner(QuoteQualifiedIdentifier(field)), qt = inner(QuoteQualifiedIdentifier(table));
    return std::vector<std::string>{
        Format(R"(select distinct w.%s from %s w where (w.%s>="%d/%d/%d")and((w.%s<"%d/%d/%d")))",
               {f, t, f, 12, 1, 2000, f, 1, 1, 2001}),
        Format(R"(select distinct w."%s" from "%s" w where (w."%s">="%d/%d/%d")and((w."%s"<"%d/%d/%d")))",
               {qf, qt, qf, 12, 1, 2000, qf, 1, 1, 2001})};
  };
  // A name after AS is a name, so the table can be made by the same rule.
  db->Exec(GetParam() == Engine::SQLite ? R"(create table "2/30/2000" as select '2000-11-30' as "12/1/2000")"
                                        : R"(create table "2/30/2000" as select date '2000-11-30' as "12/1/2000")");
  // The two equal rows fall inside December and collapse to one under distinct, while the row the
  // table was created with, November 30, falls before the range.
  db->Exec(R"(insert into "2/30/2000" values ('2000-12-05'), ('2000-12-05'))");
  struct Case {
    std::string field, table;
    std::vector<std::string> rows;
  } cases[] = {
      {"at", db->Schema() + ".appt", {"2000-12-01", "2000-12-15", "2000-12-31"}},
      {"12/1/2000", "2/30/2000", {"2000-12-05"}},
      {"12/1/2000", db->Schema() + ".2/30/2000", {}},  // one name, which does not exist
  };
  for (auto& c : cases)
    for (auto& sql : texts(c.field, c.table)) {
      query->Close();
      query->GetSQL()->SetText(sql);
      // An empty list stands for a query that must be refused, not for one that finds no rows.
      if (c.rows.empty()) {
        EXPECT_THROW(query->Open(), EDatabaseError) << sql;
        continue;
      }
      query->Open();
      EXPECT_EQ(Column(), c.rows) << sql;
    }
}

TEST_P(QueryTest, ForwardOnlyReadsTheSameRowsAndRefusesToGoBack) {
  query->GetSQL()->SetText("select name from appt order by name");
  // The mode has to be chosen before Open, because changing it on an open query is refused.
  query->SetUniDirectional(true);
  query->Open();
  std::vector<std::string> names;
  // First is accepted here because nothing has been read past yet; the same call after the loop
  // must throw.
  for (query->First(); !query->Eof(); query->Next()) names.push_back(query->Fields(0)->GetAsString());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g"}));
  EXPECT_THROW(query->Prior(), EDatabaseError);
  EXPECT_THROW(query->First(), EDatabaseError);
  EXPECT_THROW(query->RecordCount(), EDatabaseError);
  EXPECT_THROW(query->SetUniDirectional(false), EDatabaseError) << "only while closed";
  query->Close();
  query->Open();
  // Last remains allowed because it only moves forward. It must stop on g with the row still
  // readable, even though Eof is already true.
  query->Next();
  query->Last();
  EXPECT_EQ(query->Fields(0)->GetAsString(), "g");
  EXPECT_TRUE(query->Eof());
  query->Close();
  query->GetSQL()->SetText("select name from appt where name = 'none'");
  query->Open();
  EXPECT_TRUE(query->Eof());
  EXPECT_TRUE(query->IsEmpty());
}

// Rows that stream from the server while other statements use the same
// connection: every row still arrives, and a query left half read frees it.
TEST_P(QueryTest, AResultReadInPartsSurvivesOtherStatementsOnItsConnection) {
  // Large enough that the rows are unlikely to be all fetched by the time the other statements
  // run; a handful of rows would leave the interleaving untested.
  const int n = 5000;
  db->Exec("create table big (i integer)");
  db->Exec(GetParam() == Engine::SQLite
               ? "insert into big with recursive s(i) as (select 1 union all select i + 1 from s where i < " +
                     std::to_string(n) + ") select i from s"
               : "insert into big select i from generate_series(1, " + std::to_string(n) + ") i");
  for (bool forwardOnly : {true, false}) {
    query->Close();
    query->SetUniDirectional(forwardOnly);
    query->GetSQL()->SetText("select i from big order by i");
    query->Open();
    long long sum = 0;
    int count = 0;
    // The loop steps before it counts, so it stops on the eleventh row with ten added up. The
    // later loop starts by reading that row, so none is skipped or counted twice.
    for (; !query->Eof() && count < 10; query->Next(), ++count) sum += query->Fields(0)->GetAsInteger();
    EXPECT_EQ(db->Scalar("select count(*) from appt"), "7");
    // A second open dataset and then an update join in on the same connection while the big result
    // is half read.
    TTable t(nullptr);
    t.SetDatabaseName(db->Url());
    t.SetTableName("appt");
    t.Open();
    db->Exec("update appt set n = 1 where name = 'a'");
    for (; !query->Eof(); query->Next(), ++count) sum += query->Fields(0)->GetAsInteger();
    EXPECT_EQ(count, n) << forwardOnly;
    // The count alone would miss one row lost and another repeated; the sum catches that. For 5000
    // rows it is 12502500.
    EXPECT_EQ(sum, static_cast<long long>(n) * (n + 1) / 2) << forwardOnly;
  }
  // A statement that fails part way (on the server, while its rows stream)
  // is reported to its own reader, not to the statement that ran meanwhile.
  if (GetParam() == Engine::PostgreSQL) {
    query->Close();
    query->SetUniDirectional(true);
    // Integer division by zero strikes at i = 4000, after many good rows. SQLite yields null for
    // it instead of an error, so this part runs on PostgreSQL only.
    query->GetSQL()->SetText("select 10 / (4000 - i) from big");
    query->Open();
    // Runs between the open and the failing row, and must return its own result rather than the
    // other statement's error.
    EXPECT_EQ(db->Scalar("select count(*) from appt"), "7");
    EXPECT_THROW(
        {
          while (!query->Eof()) query->Next();
        },
        EDatabaseError);
    query->Close();
  }
  query->GetSQL()->SetText("select i from big order by i");
  // Left after a few rows: the connection serves the next statement at once.
  query->Close();
  query->Open();
  query->Next();
  query->Close();
  EXPECT_EQ(db->Scalar("select count(*) from big"), std::to_string(n));
}

// Dates held as numbers (SQLite's Julian days) follow the same years 1..9999
// as dates held as text; a value past them is a clear error on reading.
TEST_P(QueryTest, DatesOutsideTheYearRangeAreRefusedOnReading) {
  if (GetParam() == Engine::SQLite) {
    // Both engines get six rows in matching order: a normal date, two past year 9999, one before
    // year 1, the first day of year 1, and one at the zero point of TDateTime.
    db->Exec("create table nums (id integer primary key, at date)");
    // Julian days begin at noon, so midnight ends in .5: 2451879.5 is the start of 2000-12-01. The
    // last value has no half and therefore means noon on 1899-12-29, which is -0.5 as a TDateTime.
    db->Exec("insert into nums (at) values (2451879.5), (5373484.5), (1e300), (-1e10), (1721425.5), (2415018)");
  } else {
    db->Exec("create table nums (id serial primary key, at date)");
    db->Exec("insert into nums (at) values ('2000-12-01'), ('10000-01-01'), ('20000-01-01'), "
             "('0001-01-01 BC'), ('0001-01-01'), ('1899-12-30')");
  }
  struct Case {
    bool ok;
    TDateTime value;
  } want[] = {{true, EncodeDate(2000, 12, 1)}, {false, 0}, {false, 0},
              {false, 0}, {true, EncodeDate(1, 1, 1)}, {true, GetParam() == Engine::SQLite ? -0.5 : 0.0}};
  // The id order ties the rows to the want list, which is matched by position.
  query->GetSQL()->SetText("select at from nums order by id");
  query->Open();
  for (auto& w : want) {
    ASSERT_FALSE(query->Eof());
    if (w.ok) {
      EXPECT_EQ(query->Fields(0)->GetAsDateTime(), w.value);
    } else {
      EXPECT_THROW(query->Fields(0)->GetAsDateTime(), EDatabaseError) << query->Fields(0)->GetAsString();
    }
    // Moving on must work after a refused read, since a bad value spoils only its own field and
    // not the cursor.
    query->Next();
  }
}

// ReadRows hands over, row by row, what an open query's fields would read;
// it refuses an open query and a read within a read, and a refusal or a
// visitor's exception leaves the query closed and its connection free.
TEST_P(QueryTest, ReadRowsGivesWhatTheFieldsWouldReadWithoutOpening) {
  // Fills the remaining columns in row c only, so the comparison covers real values there and
  // nulls in the other rows. SQLite takes 1 for the boolean, PostgreSQL needs true.
  db->Exec("update appt set t = '09:30:00', n = 7, x = 2.5, b = " +
           std::string(GetParam() == Engine::SQLite ? "1" : "true") + " where name = 'c'");
  query->GetSQL()->SetText(R"(select name, at, t, ts, n, x, b from appt where at >= "12/1/2000" or at is null order by id)");
  // Seventeen significant digits identify a double exactly, so two date values that differ in the
  // last bit give different texts.
  auto num = [](double v) {
    char out[32];
    std::snprintf(out, sizeof out, "%.17g", v);
    return std::string(out);
  };
  std::vector<std::string> seen;
  query->ReadRows([&](const std::vector<TDbColumn>& columns, const std::vector<TDbValueView>& row) {
    ASSERT_EQ(columns.size(), 7u);
    std::string line = TextOfValue(row[0]);
    // Columns 1 to 3 are the date, time and timestamp, 4 and 6 the integer and boolean, and 5 the
    // real number. The second loop must build its lines in the same layout, or the comparison
    // fails for no real reason.
    for (int c : {1, 2, 3}) line += " " + num(DateTimeOfValue(columns[c].Type, row[c], columns[c].Name));
    for (int c : {4, 6}) line += " " + std::to_string(IntegerOfValue(columns[c].Type, row[c], columns[c].Name));
    line += " " + TextOfValue(row[5]);
    seen.push_back(line);
  });
  EXPECT_FALSE(query->GetActive());
  query->Open();
  std::vector<std::string> fields;
  for (; !query->Eof(); query->Next()) {
    std::string line = query->Fields(0)->GetAsString();
    for (int c : {1, 2, 3}) line += " " + num(query->Fields(c)->GetAsDateTime());
    for (int c : {4, 6}) line += " " + std::to_string(query->Fields(c)->GetAsLargeInt());
    line += " " + TextOfValue(ViewOf(query->Fields(5)->GetValue()));
    fields.push_back(line);
  }
  // Rows b to g qualify, g through its null date. Checking the size first rules out two empty
  // lists passing as equal.
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen, fields);
  EXPECT_THROW(query->ReadRows([](auto&, auto&) {}), EDatabaseError) << "open";
  query->Close();

  // A date that cannot be read raises the field's own error.
  query->GetSQL()->SetText("select name from appt where name = 'a'");
  std::string error;
  query->ReadRows([&](const std::vector<TDbColumn>& columns, const std::vector<TDbValueView>& row) {
    // The error is caught inside the visitor, so the read itself runs to its end normally and only
    // the message is examined.
    try {
      DateTimeOfValue(columns[0].Type, row[0], columns[0].Name);
    } catch (const EDatabaseError& e) {
      error = e.what();
    }
  });
  EXPECT_EQ(error, "'a' is not a valid date value for field 'name'");

  query->GetSQL()->SetText("select name from appt order by name");
  int rows = 0;
  // The inner call throws on the second row, and the exception passes through the visitor and out
  // of the outer call. The next check reuses the same query, so the refusal must have ended the
  // outer read too.
  EXPECT_THROW(query->ReadRows([&](auto&, auto&) {
    if (++rows == 2) query->ReadRows([](auto&, auto&) {});
  }),
               EDatabaseError)
      << "a read within a read";
  // The visitor's exception must arrive with its own type, not wrapped in a database error.
  EXPECT_THROW(query->ReadRows([&](auto&, auto&) { throw std::runtime_error("enough"); }), std::runtime_error);
  query->GetSQL()->SetText("select nosuch from appt");
  EXPECT_THROW(query->ReadRows([](auto&, auto&) {}), EDatabaseError);
  EXPECT_FALSE(query->GetActive());
  EXPECT_EQ(query->GetDatabase(), nullptr) << "lets go of the database";
  EXPECT_EQ(db->Scalar("select count(*) from appt"), "7");
  query->GetSQL()->SetText("select name from appt order by name");
  rows = 0;
  query->ReadRows([&](auto&, auto&) { ++rows; });
  // A full read of all seven rows after the nested read, the visitor's exception and the unknown
  // column shows that none of them left the query marked as busy.
  EXPECT_EQ(rows, 7);
}

// The generated names put the engine into the test's name, so a filter or a failure report can
// tell the two runs apart.
INSTANTIATE_TEST_SUITE_P(Engines, QueryTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return lc_test::EngineName(info.param); });

}  // namespace
