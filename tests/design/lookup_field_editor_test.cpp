/*
 * Checks the property editor registered for a calendar's LookUpField against a real SQLite table.
 * The fixture builds a database file, a closed table and a calendar before each test. A test then
 * links table and calendar, opens or closes the table, and asks the editor for its attributes and
 * values. The order of Activate and Open matters: attributes are fixed at activation, while the
 * value list follows the table's present state.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "design/lookup_field_editor.h"
#include "design/registration.h"
#include "platform/backends/headless.h"
#include "platform/data/table.h"
#include "platform/designer/editor_registry.h"
#include "runtime/data_aware_calendars.h"

using namespace plat;
using Zarcldrd::TQLookFieldProperty;

namespace {

// A lookup calendar beside a table in a fresh SQLite file: an integer key, a
// text, a date, a time and a date-time column; and one with no date at all.
class LookFieldEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    Zarcldrd::Register();
    // Process id and test name make the path unique, so test processes running side by side do not
    // share a file. A leftover file is deleted first, because "create table events" would fail on
    // one that already has that table.
    Path = "/tmp/lc_lookfield_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db";
    std::remove(Path.c_str());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path.c_str(), &db), SQLITE_OK);
    const char* sql =
        "create table events (id integer primary key, title text, day date, at time, stamp datetime);"
        "insert into events values (1, 'a', '2001-03-05', '10:30:00', '2001-03-05 10:30:00');"
        "create table plain (id integer primary key, title text);";
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // The table is named but left closed; each test that needs it open calls Open itself.
    Table = std::make_unique<TTable>(nullptr);
    Table->SetDatabaseName(Path);
    Table->SetTableName("events");
    Cal = std::make_unique<Zarcldrr::TDBQFullCalendarLight>(nullptr);
  }
  void TearDown() override {
    // The calendar may still point at the table through SetLookUpTable, so it goes first. The file
    // is removed last, once the table that uses it is gone.
    Cal.reset();
    Table.reset();
    std::remove(Path.c_str());
  }
  std::unique_ptr<TPropertyEditor> Editor() {
    auto e = CreatePropertyEditor({Cal.get()}, "LookUpField");
    EXPECT_NE(dynamic_cast<TQLookFieldProperty*>(e.get()), nullptr) << "the registered editor serves LookUpField";
    return e;
  }
  static std::vector<std::string> Values(const TPropertyEditor& e) {
    std::vector<std::string> out;
    e.GetValues([&](const std::string& s) { out.push_back(s); });
    return out;
  }

  THeadlessScreen Screen;
  std::string Path;
  std::unique_ptr<TTable> Table;
  std::unique_ptr<Zarcldrr::TDBQFullCalendarLight> Cal;
};

TEST_F(LookFieldEditor, WithoutAnOpenTableItIsAPlainTextOfSixtyCharacters) {
  // An unassigned table and an assigned but closed one must behave alike: no drop-down, and typed
  // text is stored without a check against real fields.
  for (bool assigned : {false, true}) {
    SCOPED_TRACE(assigned ? "closed table" : "no table");
    Cal->SetLookUpTable(assigned ? Table.get() : nullptr);
    auto e = Editor();
    e->Activate();
    EXPECT_TRUE(e->GetAttributes().Empty());
    EXPECT_EQ(e->GetEditLimit(), 60);
    EXPECT_TRUE(Values(*e).empty());
    e->SetValue("NotAField");
    EXPECT_EQ(Cal->GetLookUpField(), "NotAField");
    EXPECT_EQ(e->GetValue(), "NotAField");
  }
}

TEST_F(LookFieldEditor, OpenTableOffersItsDateTimeFieldsInFieldOrder) {
  Cal->SetLookUpTable(Table.get());
  Table->Open();
  auto e = Editor();
  e->Activate();
  EXPECT_EQ(e->GetAttributes(), TPropertyAttributes{paValueList});
  EXPECT_EQ(Values(*e), (std::vector<std::string>{"day", "at", "stamp"}));

  // The same editor is asked again without a new Activate, so the empty list shows that GetValues
  // reads the table's current fields.
  Table->Close();
  Table->SetTableName("plain");
  Table->Open();
  EXPECT_TRUE(Values(*e).empty()) << "no date-time field: an empty list";
}

TEST_F(LookFieldEditor, ActivateDecidesOnceGetValuesLooksEveryTime) {
  Cal->SetLookUpTable(Table.get());
  auto e = Editor();
  e->Activate();
  Table->Open();
  EXPECT_TRUE(e->GetAttributes().Empty()) << "opened after activation: still no list";
  // The three are day, at and stamp; id and title are not date-time fields.
  EXPECT_EQ(Values(*e).size(), 3u);
  e->Activate();
  EXPECT_TRUE(e->GetAttributes().Contains(paValueList));
  Table->Close();
  EXPECT_TRUE(e->GetAttributes().Contains(paValueList));
  EXPECT_TRUE(Values(*e).empty());
}

TEST_F(LookFieldEditor, AnotherComponentClassIsAnInvalidCast) {
  Zarcldrr::TFullCalendarLight other(nullptr);
  // Built directly rather than through the registry, with the property taken from Cal but a
  // component of another class. Construction succeeds; the cast fails only when Activate or
  // GetValues needs the calendar.
  TQLookFieldProperty e({&other}, FindPropInfo(Cal.get(), "LookUpField"));
  EXPECT_THROW(e.Activate(), EInvalidCast);
  EXPECT_THROW(e.GetValues([](const std::string&) {}), EInvalidCast);
}

}  // namespace
