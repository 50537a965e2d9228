// TTable against real engines: browsing, editing and the rules that keep data whole.
#include <gtest/gtest.h>

#include "platform/data/iso_dates.h"
#include "platform/data/table.h"
#include "tests/data/data_support.h"

using namespace plat;
using lc_test::Engine;
using lc_test::TestDatabase;

namespace {

// Runs each test once per engine on a fresh appt table of four records, a to d, which get the ids
// 1 to 4; d is null in the columns given here except its name. The table is set up but left
// closed, so a test can still add rows, set properties or attach handlers before it calls Open.
class TableTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    db = std::make_unique<TestDatabase>(GetParam());
    // The skip returns from SetUp here and the test body does not run. TearDown still does, with
    // table null, which reset accepts.
    if (db->Skipped()) GTEST_SKIP() << "LC_PG_URL is not set; PostgreSQL cases need tests/data/with_postgres";
    db->Exec(lc_test::CreateApptSql(GetParam()));
    db->Exec("insert into appt (name, at, t, ts, n, x, b) values "
             "('a', '2000-11-30', '08:15:00', '2000-11-30 08:15:00', 1, 1.5, true), "
             "('b', '2000-12-01', '09:30:00', '2000-12-01 09:30:00', 2, 2.5, false), "
             "('c', '2000-12-15', '23:59:59', '2000-12-15 23:59:59', 3, 3.5, true), "
             "('d', null, null, null, null, null, null)");
    table = std::make_unique<TTable>(nullptr);
    table->SetDatabaseName(db->Url());
    table->SetTableName("appt");
  }
  void TearDown() override {
    // The table goes first, while the database it may still be open on exists.
    table.reset();
    db.reset();
  }
  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<TTable> table;
};

TEST_P(TableTest, FieldClassesFollowColumnTypes) {
  table->Open();
  struct Case {
    const char* name;
    TFieldType type;
    bool dateTime;
  } cases[] = {{"id", ftInteger, false}, {"name", ftString, false}, {"at", ftDate, true},
               {"t", ftTime, true},      {"ts", ftDateTime, true},  {"n", ftInteger, false},
               {"x", ftFloat, false},    {"b", ftBoolean, false}};
  for (auto& c : cases) {
    TField* f = table->FieldByName(c.name);
    EXPECT_EQ(f->GetDataType(), c.type) << c.name;
    // Is accepts a derived class too: the field for at is a TDateField and still counts as a
    // TDateTimeField, as do those for t and ts.
    EXPECT_EQ(Is<TDateTimeField>(f), c.dateTime) << c.name;
  }
  EXPECT_TRUE(Is<TDateField>(table->FieldByName("at")));
  EXPECT_TRUE(Is<TTimeField>(table->FieldByName("t")));
  EXPECT_TRUE(table->FieldByName("name")->GetRequired());
  EXPECT_FALSE(table->FieldByName("id")->GetRequired()) << "the engine fills the key";
  EXPECT_EQ(table->FieldByName("id")->GetIndex(), 0);
  EXPECT_EQ(table->FieldByName("id")->GetDataSet(), table.get());
  EXPECT_THROW(table->FieldByName("nope"), EDatabaseError);
  // FindField answers a missing name with null where FieldByName throws, so only its result needs
  // a null check.
  EXPECT_EQ(table->FindField("nope"), nullptr);
}

TEST_P(TableTest, BrowsesAndReadsTypedValues) {
  table->Open();
  EXPECT_EQ(table->GetState(), dsBrowse);
  EXPECT_TRUE(table->Bof());
  EXPECT_FALSE(table->Eof());
  EXPECT_EQ(table->RecordCount(), 4);
  EXPECT_EQ(table->FieldByName("name")->GetAsString(), "a");
  EXPECT_EQ(table->FieldByName("at")->GetAsDateTime(), EncodeDate(2000, 11, 30));
  // A date is a whole number of days and compares exactly. A time is a fraction of a day, 08:15
  // being 8.25 / 24 = 0.34375, so times and timestamps are compared with a tolerance for rounding.
  EXPECT_DOUBLE_EQ(table->FieldByName("t")->GetAsDateTime(), EncodeTime(8, 15, 0, 0));
  EXPECT_DOUBLE_EQ(table->FieldByName("ts")->GetAsDateTime(), EncodeDate(2000, 11, 30) + EncodeTime(8, 15, 0, 0));
  EXPECT_EQ(table->FieldByName("n")->GetAsInteger(), 1);
  EXPECT_DOUBLE_EQ(table->FieldByName("x")->GetAsFloat(), 1.5);
  EXPECT_TRUE(table->FieldByName("b")->GetAsBoolean());
  EXPECT_EQ(table->FieldByName("at")->GetAsString(), "2000-11-30");
  EXPECT_EQ(table->FieldByName("ts")->GetAsString(), "2000-11-30 08:15:00");

  std::string names;
  // Eof turns true only when Next finds nothing after d, not on reaching d, so the loop body still
  // sees the last record.
  for (table->First(); !table->Eof(); table->Next()) names += table->FieldByName("name")->GetAsString();
  EXPECT_EQ(names, "abcd");
  // Eof leaves the last record current; the null date reads as 0.
  EXPECT_EQ(table->FieldByName("name")->GetAsString(), "d");
  EXPECT_TRUE(table->FieldByName("at")->IsNull());
  EXPECT_EQ(table->FieldByName("at")->GetAsDateTime(), 0);
  EXPECT_FALSE(table->FieldByName("b")->GetAsBoolean());

  // Prior steps back from d itself, not from a place after it, so it lands on c.
  table->Prior();
  EXPECT_EQ(table->FieldByName("name")->GetAsString(), "c");
  // MoveBy returns the distance really moved: from c, the third record, only two steps back are
  // possible.
  EXPECT_EQ(table->MoveBy(-5), -2);
  EXPECT_TRUE(table->Bof());
  EXPECT_EQ(table->FieldByName("name")->GetAsString(), "a");
  table->Last();
  // Last sets Eof at once, without a further Next.
  EXPECT_TRUE(table->Eof());
  EXPECT_EQ(table->FieldByName("name")->GetAsString(), "d");
  table->Close();
  EXPECT_EQ(table->GetState(), dsInactive);
  // Closing drops the fields, so they have to be looked up again after the next Open.
  EXPECT_EQ(table->FieldCount(), 0);
}

TEST_P(TableTest, EditPostCancelInsertDelete) {
  table->Open();
  table->Next();  // b
  table->Edit();
  EXPECT_EQ(table->GetState(), dsEdit);
  table->FieldByName("at")->SetAsDateTime(EncodeDate(2001, 2, 3) + 0.75);  // the time is dropped
  // The mirror case of the date above: a time field keeps only the time of day, so 1999-01-01 is
  // dropped and 17:45:30 is stored.
  table->FieldByName("t")->SetAsDateTime(EncodeDate(1999, 1, 1) + EncodeTime(17, 45, 30, 0));
  table->FieldByName("ts")->SetAsDateTime(EncodeDate(2001, 2, 3) + EncodeTime(4, 5, 6, 0));
  table->FieldByName("n")->SetAsString("42");
  table->Post();
  EXPECT_EQ(table->GetState(), dsBrowse);
  EXPECT_EQ(table->FieldByName("name")->GetAsString(), "b");
  // These ask the database rather than the table, so they show what was really written and not
  // just what the record buffer holds.
  EXPECT_EQ(db->Scalar("select at from appt where name = 'b'"), "2001-02-03");
  EXPECT_EQ(db->Scalar("select t from appt where name = 'b'"), "17:45:30");
  EXPECT_EQ(db->Scalar("select ts from appt where name = 'b'"), "2001-02-03 04:05:06");
  EXPECT_EQ(db->Scalar("select n from appt where name = 'b'"), "42");

  table->Edit();
  table->FieldByName("name")->SetAsString("changed");
  table->Cancel();
  EXPECT_EQ(table->FieldByName("name")->GetAsString(), "b");
  EXPECT_EQ(db->Scalar("select count(*) from appt where name = 'changed'"), "0");

  // A new record gets the engine's key and defaults once posted.
  table->Append();
  EXPECT_EQ(table->GetState(), dsInsert);
  table->FieldByName("name")->SetAsString("e");
  table->Post();
  EXPECT_EQ(table->FieldByName("name")->GetAsString(), "e");
  EXPECT_EQ(table->FieldByName("note")->GetAsString(), "none");
  // The four records of SetUp took 1 to 4. The engine picks 5 during the post, so the table has to
  // read the new record back to show it.
  EXPECT_EQ(table->FieldByName("id")->GetAsInteger(), 5);
  EXPECT_EQ(table->RecordCount(), 5);

  table->Insert();
  table->FieldByName("name")->SetAsString("dropped");
  table->Cancel();
  // Cancelling an insert returns to the record that was current before it, here the e just posted.
  EXPECT_EQ(table->FieldByName("name")->GetAsString(), "e");

  // Deleting the last record makes its predecessor current.
  table->Delete();
  EXPECT_EQ(table->RecordCount(), 4);
  EXPECT_EQ(table->FieldByName("name")->GetAsString(), "d");
  table->First();
  table->Delete();
  // When a record other than the last is deleted, the one after it becomes current.
  EXPECT_EQ(table->FieldByName("name")->GetAsString(), "b");
}

TEST_P(TableTest, MovingOffAnEditedRecordPostsIt) {
  table->Open();
  table->Edit();
  table->FieldByName("name")->SetAsString("a2");
  // Next posts the pending edit before it moves. The database must therefore hold a2 although Post
  // is not called here.
  table->Next();
  EXPECT_EQ(table->GetState(), dsBrowse);
  EXPECT_EQ(table->FieldByName("name")->GetAsString(), "b");
  EXPECT_EQ(db->Scalar("select name from appt where id = 1"), "a2");
}

TEST_P(TableTest, RefusedWritesChangeNothing) {
  table->Open();
  TField* name = table->FieldByName("name");
  // Outside edit state.
  EXPECT_THROW(name->SetAsString("x"), EDatabaseError);
  EXPECT_THROW(name->Clear(), EDatabaseError);
  EXPECT_EQ(name->GetAsString(), "a");
  // A value the field cannot take.
  table->Edit();
  // Text is converted when it is assigned, not when the record is posted. A failed conversion
  // leaves the old value in place and the record unmodified, which the two checks below confirm.
  EXPECT_THROW(table->FieldByName("n")->SetAsString("twelve"), EDatabaseError);
  EXPECT_THROW(table->FieldByName("at")->SetAsString("31/12/2000"), EDatabaseError);
  EXPECT_EQ(table->FieldByName("n")->GetAsInteger(), 1);
  EXPECT_FALSE(table->GetModified());
  // A read-only field.
  name->SetReadOnly(true);
  EXPECT_THROW(name->SetAsString("x"), EDatabaseError);
  name->SetReadOnly(false);
  // A required field left empty: the post is refused and the record stays in edit.
  name->Clear();
  table->FieldByName("n")->SetAsInteger(7);
  EXPECT_THROW(table->Post(), EDatabaseError);
  EXPECT_EQ(table->GetState(), dsEdit);
  EXPECT_EQ(table->FieldByName("n")->GetAsInteger(), 7);
  table->Cancel();
  EXPECT_EQ(db->Scalar("select n from appt where id = 1"), "1");
}

TEST_P(TableTest, EngineRefusalKeepsTheEdit) {
  // The index makes the engine itself refuse the post, a refusal that only comes once the
  // statement is run, unlike the required field check.
  db->Exec("create unique index appt_name on appt (name)");
  table->Open();
  table->Edit();
  table->FieldByName("name")->SetAsString("b");  // taken by the next record
  table->FieldByName("n")->SetAsInteger(99);
  try {
    table->Post();
    FAIL() << "the duplicate was accepted";
  } catch (const EDatabaseError& e) {
    // The message has to show that the engine refused the SQL, to tell this failure from one
    // raised by the table's own checks.
    EXPECT_NE(std::string(e.what()).find("SQL refused"), std::string::npos) << e.what();
  }
  EXPECT_EQ(table->GetState(), dsEdit);
  EXPECT_EQ(table->FieldByName("n")->GetAsInteger(), 99);
  // The record is still in edit state, so correcting the one bad value is enough: the second post
  // also carries the 99 entered before the refusal.
  table->FieldByName("name")->SetAsString("a3");
  table->Post();
  EXPECT_EQ(db->Scalar("select n from appt where name = 'a3'"), "99");
}

TEST_P(TableTest, ReadOnlyTableRefusesEveryWrite) {
  // Set while the table is closed, before Open works out what may be modified.
  table->SetReadOnly(true);
  table->Open();
  EXPECT_FALSE(table->CanModify());
  EXPECT_FALSE(table->FieldByName("name")->CanModify());
  EXPECT_THROW(table->Edit(), EDatabaseError);
  EXPECT_THROW(table->Insert(), EDatabaseError);
  EXPECT_THROW(table->Delete(), EDatabaseError);
  EXPECT_THROW(table->FieldByName("name")->SetAsString("x"), EDatabaseError);
  EXPECT_EQ(table->GetState(), dsBrowse);
  EXPECT_EQ(db->Scalar("select count(*) from appt"), "4");
  EXPECT_EQ(db->Scalar("select name from appt where id = 1"), "a");
}

TEST_P(TableTest, HostileTableNamesNameNothingElse) {
  // Each text is taken whole as the name of one table. No such table exists, so Open fails and the
  // rest of the text is not run as SQL; the count of 4 below shows that appt is untouched.
  for (const char* name : {"appt\"; drop table appt; --", "appt; delete from appt", "appt w", "appt'--"}) {
    TTable t(nullptr);
    t.SetDatabaseName(db->Url());
    t.SetTableName(name);
    EXPECT_THROW(t.Open(), EDatabaseError) << name;
    EXPECT_FALSE(t.GetActive());
  }
  EXPECT_EQ(db->Scalar("select count(*) from appt"), "4");
  // A table whose real name holds those characters opens and edits like any other.
  db->Exec("create table \"we\"\"ird; name\" (\"a b\" integer primary key, \"c;d\" text)");
  db->Exec("insert into \"we\"\"ird; name\" values (1, 'x')");
  TTable t(nullptr);
  t.SetDatabaseName(db->Url());
  // The SQL above doubles the quote because it stands inside a quoted identifier. SetTableName
  // takes the plain name, with a single quote and no escaping.
  t.SetTableName("we\"ird; name");
  t.Open();
  t.Edit();
  // The value must arrive as data: it is stored letter for letter, quote and semicolon included.
  t.FieldByName("c;d")->SetAsString("y'); drop table appt; --");
  t.Post();
  EXPECT_EQ(db->Scalar("select \"c;d\" from \"we\"\"ird; name\""), "y'); drop table appt; --");
  EXPECT_EQ(db->Scalar("select count(*) from appt"), "4");
}

// The table a schema-qualified lookup names opens as that table, and edits.
TEST_P(TableTest, ASchemaQualifiedNameOpensThatTable) {
  TTable t(nullptr);
  t.SetDatabaseName(db->Url());
  t.SetTableName(db->Schema() + ".appt");
  t.Open();
  EXPECT_EQ(t.FieldByName("name")->GetAsString(), "a");
  t.Edit();
  t.FieldByName("name")->SetAsString("a2");
  t.Post();
  EXPECT_EQ(db->Scalar("select name from appt where n = 1"), "a2");
  // The table name cannot be changed while the dataset is open. In the loop below each failed Open
  // leaves it closed, so the next name can be set.
  t.Close();
  // In turn an unknown schema, an unknown table in a known schema, and a name with one part too
  // many.
  for (std::string name : {std::string("nowhere.appt"), db->Schema() + ".nothing", db->Schema() + ".appt.x"}) {
    t.SetTableName(name);
    EXPECT_THROW(t.Open(), EDatabaseError) << name;
  }
}

TEST_P(TableTest, WalksALargeTableInWindows) {
  // Two full windows and part of a third, so walking and jumping have to cross window borders. The
  // new rows follow the four of SetUp, which makes the full count total + 4.
  int total = 2 * TTable::WindowSize + 57;
  if (GetParam() == Engine::SQLite)
    db->Exec("insert into appt (name, n) with recursive s(i) as (select 1 union all select i + 1 from s where i < " +
             std::to_string(total) + ") select 'r' || i, i from s");
  else
    db->Exec("insert into appt (name, n) select 'r' || i, i from generate_series(1, " + std::to_string(total) + ") i");
  table->Open();
  int count = 0;
  long long last = -1;
  bool ordered = true;
  for (table->First(); !table->Eof(); table->Next()) {
    long long id = table->FieldByName("id")->GetAsLargeInt();
    ordered = ordered && id > last;
    last = id;
    ++count;
  }
  EXPECT_TRUE(ordered);
  EXPECT_EQ(count, total + 4);
  EXPECT_EQ(table->RecordCount(), total + 4);
  count = 0;
  // Bof turns true only when Prior finds nothing before the first record, so that record is
  // counted too and both directions give the same number.
  for (table->Last(); !table->Bof(); table->Prior()) ++count;
  EXPECT_EQ(count, total + 4);
  EXPECT_EQ(table->FieldByName("id")->GetAsInteger(), 1);
  table->Last();
  EXPECT_EQ(table->MoveBy(-(TTable::WindowSize + 10)), -(TTable::WindowSize + 10));
  // The last record has n = total and n falls by one per step back. The target is n = WindowSize +
  // 47, still among the generated rows, and the jump is longer than one window.
  EXPECT_EQ(table->FieldByName("n")->GetAsInteger(), total - TTable::WindowSize - 10);
}

TEST_P(TableTest, EventsComeInOrder) {
  std::string log;
  // Makes a handler that adds its tag to the log. The tag is captured by value because the
  // parameter is gone once on returns; log is captured by reference and has to outlive the
  // handlers' calls.
  auto on = [&](const char* tag) { return [&log, tag](TDataSet*) { log += std::string(tag) + " "; }; };
  table->BeforeOpen = on("BeforeOpen");
  table->AfterOpen = on("AfterOpen");
  table->BeforeEdit = on("BeforeEdit");
  table->AfterEdit = on("AfterEdit");
  table->BeforePost = on("BeforePost");
  table->AfterPost = on("AfterPost");
  table->BeforeScroll = on("BeforeScroll");
  table->AfterScroll = on("AfterScroll");
  table->BeforeInsert = on("BeforeInsert");
  // Runs between BeforeInsert and AfterInsert, when the record is already in insert state;
  // otherwise setting the field would be refused. This is the place to give a new record its first
  // values.
  table->OnNewRecord = [&](TDataSet* ds) {
    log += "OnNewRecord ";
    ds->FieldByName("name")->SetAsString("fresh");
  };
  table->AfterInsert = on("AfterInsert");
  table->BeforeCancel = on("BeforeCancel");
  table->AfterCancel = on("AfterCancel");
  table->BeforeDelete = on("BeforeDelete");
  table->AfterDelete = on("AfterDelete");
  table->BeforeClose = on("BeforeClose");
  table->AfterClose = on("AfterClose");
  table->Open();
  table->Edit();
  table->FieldByName("n")->SetAsInteger(5);
  table->Next();
  table->Insert();
  EXPECT_EQ(table->FieldByName("name")->GetAsString(), "fresh");
  table->Cancel();
  table->Delete();
  table->Close();
  // Next on an edited record posts first and scrolls afterwards. Insert, Cancel and Delete report
  // no scroll events, although Delete makes another record current.
  EXPECT_EQ(log,
            "BeforeOpen AfterOpen BeforeEdit AfterEdit BeforePost AfterPost BeforeScroll AfterScroll "
            "BeforeInsert OnNewRecord AfterInsert BeforeCancel AfterCancel BeforeDelete AfterDelete "
            "BeforeClose AfterClose ");
  // A Before handler that raises stops the operation.
  table->BeforeEdit = [](TDataSet*) { throw EDatabaseError("not now"); };
  table->Open();
  EXPECT_THROW(table->Edit(), EDatabaseError);
  EXPECT_EQ(table->GetState(), dsBrowse);
}

// Without a primary key rows are found by their address. SQLite's rowid
// stays put on an update; PostgreSQL's row address moves, which would make a
// walk skip records, so there the table is read-only: CanModify says so, and
// an edit, insert or delete is refused before anything changes.
TEST_P(TableTest, ATableWithoutPrimaryKeyIsWalkedAndEditedRecordByRecord) {
  // More than one window, so the walk has to fetch again from a row address, on SQLite after rows
  // already passed have been updated.
  const int n = TTable::WindowSize + 20;
  db->Exec("create table nokey (v integer, d date)");
  db->Exec(GetParam() == Engine::SQLite
               ? "insert into nokey with recursive s(i) as (select 1 union all select i + 1 from s where i < " +
                     std::to_string(n) + ") select i, '2000-01-01' from s"
               : "insert into nokey select i, date '2000-01-01' from generate_series(1, " + std::to_string(n) + ") i");
  TTable t(nullptr);
  t.SetDatabaseName(db->Url());
  t.SetTableName("nokey");
  t.Open();
  bool editable = GetParam() == Engine::SQLite;
  EXPECT_EQ(t.CanModify(), editable);
  EXPECT_EQ(t.FieldByName("d")->CanModify(), editable);
  std::vector<int> seen;
  for (t.First(); !t.Eof(); t.Next()) {
    seen.push_back(t.FieldByName("v")->GetAsInteger());
    if (editable) {
      t.Edit();
      t.FieldByName("d")->SetAsDateTime(EncodeDate(2000, 1, 2));
      // Posting in the middle of the walk is the point of the test: Next must still find the
      // following row after the current one was updated.
      t.Post();
    } else {
      try {
        t.Edit();
        ADD_FAILURE() << "a keyless PostgreSQL record was put in edit state";
      } catch (const EDatabaseError& e) {
        // The message has to name the missing primary key, so that the user learns why the table
        // cannot be edited.
        EXPECT_NE(std::string(e.what()).find("primary key"), std::string::npos) << e.what();
      }
      EXPECT_EQ(t.GetState(), dsBrowse);
    }
  }
  std::vector<int> all(n);
  for (int i = 0; i < n; ++i) all[i] = i + 1;
  EXPECT_EQ(seen, all) << "every record once, in order";
  EXPECT_EQ(db->Scalar("select count(*) from nokey where d = '2000-01-02'"), editable ? std::to_string(n) : "0");

  if (!editable) {
    // The plus turns each lambda into a plain function pointer. Both then have the same type,
    // which the braced list of the loop needs.
    for (auto refused : {+[](TTable& t) { t.Append(); }, +[](TTable& t) { t.Delete(); }}) {
      try {
        refused(t);
        ADD_FAILURE() << "a keyless PostgreSQL table was modified";
      } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
      }
      EXPECT_EQ(t.GetState(), dsBrowse);
    }
    // Neither refused call may have added or removed a row.
    EXPECT_EQ(db->Scalar("select count(*) from nokey"), std::to_string(n));
    return;
  }
  // Inserting and deleting move no other row.
  t.Append();
  // 0 lies outside the values 1 to n, so the new row can be told from the others.
  t.FieldByName("v")->SetAsInteger(0);
  t.Post();
  EXPECT_EQ(t.FieldByName("v")->GetAsInteger(), 0);
  // The posted row is still current, so this removes the 0 again. First then goes to v = 1 and the
  // second Delete removes that, leaving n - 1 rows with 2 as the smallest.
  t.Delete();
  t.First();
  t.Delete();
  EXPECT_EQ(db->Scalar("select count(*) from nokey"), std::to_string(n - 1));
  EXPECT_EQ(db->Scalar("select min(v) from nokey"), "2");
}

// Runs every TEST_P above once per engine and adds the engine's name to the test name.
INSTANTIATE_TEST_SUITE_P(Engines, TableTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return lc_test::EngineName(info.param); });

}  // namespace
