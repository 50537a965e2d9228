// The data-aware calendars against real databases, driven through the
// headless screen: the field binding both ways, and the month lookup with its
// cache, its two SQL texts and its failure limit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/classes/form_file.h"
#include "platform/controls/application.h"
#include "platform/controls/form.h"
#include "platform/controls/memo.h"
#include "platform/data/data_source.h"
#include "platform/data/session.h"
#include "platform/system/sysutils.h"
#include "platform/winapi/winapi.h"
#include "runtime/data_aware_calendars.h"

namespace Zarcldrr {
namespace {

using namespace plat;

enum class Engine { SQLite, PostgreSQL };

// A form text: Table1 open on the appt table of the database at `url`,
// Source1 on it, and Cal1 of `calendarClass` with `calendarLines` (indented
// by four) as its properties.
std::string CalendarFormText(const std::string& url, const std::string& calendarClass,
                             const std::string& calendarLines) {
  std::string quoted;
  for (char c : url) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return "object Form1: TForm\n"
         "  object Table1: TTable\n"
         "    Active = True\n"
         "    DatabaseName = '" + quoted + "'\n"
         "    TableName = 'appt'\n"
         "  end\n"
         "  object Source1: TDataSource\n"
         "    DataSet = Table1\n"
         "  end\n"
         "  object Cal1: " + calendarClass + "\n" + calendarLines +
         "  end\n"
         "end\n";
}

// A fresh SQLite file, or a fresh schema on the server of LC_PG_URL.
class Database {
 public:
  explicit Database(Engine e) : FEngine(e) {
    static std::atomic<int> counter{0};
    std::string suffix = std::to_string(getpid()) + "_" + std::to_string(counter++);
    if (e == Engine::SQLite) {
      FPath = (std::filesystem::temp_directory_path() / ("lc_dbcal_" + suffix + ".db")).string();
      std::filesystem::remove(FPath);
      FUrl = FPath;
      return;
    }
    const char* base = std::getenv("LC_PG_URL");
    if (!base || !*base) return;
    FSchema = "dbcal_" + suffix;
    Admin("create schema " + FSchema);
    FUrl = std::string(base) + (std::string(base).find('?') == std::string::npos ? "?" : "&") +
           "options=-csearch_path%3D" + FSchema;
  }
  ~Database() {
    if (FUrl.empty()) return;
    if (TDatabase* db = Sessions().OpenSession("")->FindDatabase(FUrl)) db->Close();
    if (FEngine == Engine::SQLite) std::filesystem::remove(FPath);
    else Admin("drop schema " + FSchema + " cascade");
  }
  bool Skipped() const { return FUrl.empty(); }
  const std::string& Url() const { return FUrl; }
  bool Postgres() const { return FEngine == Engine::PostgreSQL; }
  void Exec(const std::string& sql) const {
    TQuery q(nullptr);
    q.SetDatabaseName(FUrl);
    q.GetSQL()->SetText(sql);
    q.ExecSQL();
  }
  std::string Scalar(const std::string& sql) const {
    TQuery q(nullptr);
    q.SetDatabaseName(FUrl);
    q.GetSQL()->SetText(sql);
    q.Open();
    return q.Eof() ? "" : q.Fields(0)->GetAsString();
  }
  std::string Serial() const { return Postgres() ? "serial primary key" : "integer primary key"; }

 private:
  static void Admin(const std::string& sql) {
    TQuery q(nullptr);
    q.SetSessionName("lc_dbcal_admin");
    q.SetDatabaseName(std::getenv("LC_PG_URL"));
    q.GetSQL()->SetText(sql);
    q.ExecSQL();
  }
  Engine FEngine;
  std::string FUrl, FSchema, FPath;
};

TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }

// A form with an edit box to leave to and a calendar of class C, the current
// moment fixed at 15 June 2005, 10:30.
template <class C>
class OnForm {
 public:
  explicit OnForm(const Database& db) : Db(db) {
    SetNowSource([] { return EncodeDate(2005, 6, 15) + 0.4375; });
    Application().SetOnException([this](TObject*, const std::exception& e) { Errors.push_back(e.what()); });
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 320, 260);
    Outside = new TEdit(Form.get());
    Outside->SetParent(Form.get());
    Outside->SetBounds(220, 10, 90, Outside->GetHeight());
    Cal = new C(Form.get());
    Cal->SetParent(Form.get());
    Cal->SetOnChange([this](TObject*) {
      ++Changes;
      if (Table && Table->GetActive()) StatesAtChange.push_back(Table->GetState());
    });
  }
  ~OnForm() {
    Form.reset();
    SetNowSource({});
    Application().SetOnException(nullptr);
  }
  void Show() {
    Form->Show();
    Screen.ProcessMessages();
    Changes = 0;
    StatesAtChange.clear();
  }
  // The calendar bound to column `field` of `table` through a data source.
  void Bind(const std::string& table, const std::string& field) {
    Table = new TTable(Form.get());
    Table->SetDatabaseName(Db.Url());
    Table->SetTableName(table);
    Source = new TDataSource(Form.get());
    Source->SetDataSet(Table);
    Cal->SetDataSource(Source);
    Cal->SetDataField(field);
    Table->Open();
  }
  // A step of the next-month button requested while it is up: the date moves
  // without Change.
  void MonthOnQuietly() { Cal->Edit1Exit(Cal->ArrowButton(3)); }
  void SendChar(char32_t key) { WindowSystem().SendMessage(Cal->GetHandle(), WM_CHAR, key, 0); }

  const Database& Db;
  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form;
  TEdit* Outside = nullptr;
  C* Cal = nullptr;
  TTable* Table = nullptr;
  TDataSource* Source = nullptr;
  int Changes = 0;
  std::vector<TDataSetState> StatesAtChange;
  std::vector<std::string> Errors;
};

// ============================================================ field binding

// Dates and timestamps; row 4 has no date.
class FieldBinding : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    Db = std::make_unique<Database>(GetParam());
    if (Db->Skipped()) GTEST_SKIP() << "LC_PG_URL is not set";
    Db->Exec("create table appt (id integer primary key, name text, at date, ts timestamp)");
    Db->Exec("insert into appt (id, name, at, ts) values (1, 'a', '2000-12-05', '2000-12-05 14:30:00'), "
             "(2, 'b', '2001-03-10', '2001-03-10 09:15:00'), (3, 'c', '2001-03-10', null), (4, 'd', null, null)");
    Restart("at", 1);
  }
  void TearDown() override {
    if (F) {
      EXPECT_TRUE(F->Errors.empty()) << F->Errors.front();
    }
    F.reset();
    Db.reset();
  }
  // A new form whose calendar is bound to `field`, shown on record `row`.
  void Restart(const std::string& field, int row, bool readOnly = false) {
    F.reset();
    F = std::make_unique<OnForm<TDBFullCalendarLight>>(*Db);
    F->Bind("appt", field);
    F->Cal->SetReadOnly(readOnly);
    F->Table->MoveBy(row - 1);
    F->Show();
  }
  TField* Field() const { return F->Table->FieldByName(F->Cal->GetDataField()); }
  std::string Stored(int id) const {
    return Db->Scalar("select " + F->Cal->GetDataField() + " from appt where id = " + std::to_string(id));
  }
  void ClickDay(int day) {
    TCalendarLighted* grid = F->Cal->Calendar();
    for (int row = 1; row < 7; ++row)
      for (int col = 0; col < 7; ++col)
        if (grid->GetCellText(col, row) == std::to_string(day)) {
          TRect r = grid->CellRect(col, row);
          F->Screen.Click(grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
          F->Screen.Wait(600);
          return;
        }
    ADD_FAILURE() << "no cell for day " << day;
  }
  void Click(TControl* c) {
    F->Screen.Click(c);
    F->Screen.Wait(600);
  }
  // From the edit outside, Tab through every stop of the calendar and out.
  void TabThrough() {
    F->Screen.Focus(F->Outside);
    std::vector<TWinControl*> stops;
    for (int i = 0; i < 8; ++i) {
      F->Screen.Tab();
      if (F->Outside->Focused()) break;
      for (TWinControl* c : std::initializer_list<TWinControl*>{F->Cal->MonthCombo(), F->Cal->Calendar(),
                                                                F->Cal->YearSpin(), F->Cal->DateEdit()})
        if (c->Focused()) stops.push_back(c);
    }
    EXPECT_TRUE(F->Outside->Focused()) << "Tab never came back out of the calendar";
    EXPECT_EQ(stops.size(), 4u) << "Tab passed " << stops.size() << " of the calendar's four stops";
  }

  std::unique_ptr<Database> Db;
  std::unique_ptr<OnForm<TDBFullCalendarLight>> F;
};

TEST_P(FieldBinding, MovingToAnotherDayTakesItWithOneChangeAndNoWriteBack) {
  EXPECT_EQ(F->Cal->GetDate(), D(2000, 12, 5));
  F->Table->Next();
  EXPECT_EQ(F->Cal->GetDate(), D(2001, 3, 10));
  EXPECT_EQ(F->Changes, 1);
  // Same day number: nothing moves.
  F->Table->Next();
  EXPECT_EQ(F->Changes, 1);
  EXPECT_EQ(F->Table->GetState(), dsBrowse);
  EXPECT_EQ(F->Cal->GetField(), Field());
}

TEST_P(FieldBinding, APickedDayFiresChangeFirstThenEditsTheField) {
  ClickDay(20);
  EXPECT_EQ(F->Cal->GetDate(), D(2000, 12, 20));
  ASSERT_EQ(F->StatesAtChange, std::vector<TDataSetState>{dsBrowse});
  EXPECT_EQ(F->Table->GetState(), dsEdit);
  EXPECT_EQ(Field()->GetAsDateTime(), D(2000, 12, 20));
  F->Table->Post();
  EXPECT_EQ(Stored(1), "2000-12-20");
}

TEST_P(FieldBinding, EscapeTakesTheFieldBackFocusesTheEditAndSwallowsTheKey) {
  std::vector<char32_t> seen;
  F->Cal->SetOnKeyPress([&](TObject*, char32_t& key) { seen.push_back(key); });
  F->Screen.Focus(F->Outside);
  F->MonthOnQuietly();
  ASSERT_EQ(F->Cal->GetDate(), D(2001, 1, 5));
  F->SendChar(27);
  EXPECT_EQ(F->Cal->GetDate(), D(2000, 12, 5));
  EXPECT_TRUE(F->Cal->DateEdit()->Focused());
  EXPECT_EQ(seen, std::vector<char32_t>{0});
}

TEST_P(FieldBinding, DigitsAndTheDateSeparatorStartEditing) {
  struct Case {
    char32_t key;
    TDataSetState state;
  };
  for (Case c : {Case{U'7', dsEdit}, Case{U'/', dsEdit}, Case{U'a', dsBrowse}, Case{U'-', dsBrowse}}) {
    F->Table->Cancel();
    F->SendChar(c.key);
    EXPECT_EQ(F->Table->GetState(), c.state) << static_cast<char>(c.key);
  }
}

TEST_P(FieldBinding, LeavingWritesTheDateIntoTheRecord) {
  F->Screen.Focus(F->Cal->DateEdit());
  F->MonthOnQuietly();
  EXPECT_EQ(F->Table->GetState(), dsBrowse);
  F->Screen.Focus(F->Outside);
  EXPECT_TRUE(F->Outside->Focused());
  EXPECT_EQ(F->Table->GetState(), dsEdit);
  EXPECT_EQ(Field()->GetAsDateTime(), D(2001, 1, 5));
  EXPECT_EQ(F->Cal->GetDate(), D(2001, 1, 5));
}

// Left from the grid, so that the write-back on leaving is the calendar's
// own: leaving the date edit first runs the composite's Change.
TEST_P(FieldBinding, AFailingWriteOnLeavingKeepsTheFocusAndPropagates) {
  F->Screen.Focus(F->Cal->Calendar());
  F->MonthOnQuietly();
  F->Table->BeforeEdit = [](TDataSet*) { throw EDatabaseError("the record is locked"); };
  F->Screen.Focus(F->Outside);
  ASSERT_EQ(F->Errors.size(), 1u);
  F->Errors.clear();
  EXPECT_TRUE(F->Cal->DateEdit()->Focused());
  EXPECT_FALSE(F->Outside->Focused());
  EXPECT_EQ(Field()->GetAsDateTime(), D(2000, 12, 5));
  // A failed write of a pick leaves nothing behind that hides the next
  // record's date.
  ClickDay(20);
  EXPECT_FALSE(F->Errors.empty());
  F->Errors.clear();
  F->Table->Next();
  EXPECT_EQ(F->Cal->GetDate(), D(2001, 3, 10));
}

TEST_P(FieldBinding, AnswersWithItsLinkAndForgetsAFreedDataSource) {
  auto* link = reinterpret_cast<TFieldDataLink*>(WindowSystem().SendMessage(F->Cal->GetHandle(), CM_GETDATALINK));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->GetControl(), F->Cal);
  EXPECT_EQ(link->GetField(), Field());

  delete F->Source;
  EXPECT_EQ(F->Cal->GetDataSource(), nullptr);
  EXPECT_EQ(F->Cal->GetField(), nullptr);

  // A data source of no owner is noticed through its free notification.
  auto elsewhere = std::make_unique<TDataSource>(nullptr);
  elsewhere->SetDataSet(F->Table);
  F->Cal->SetDataSource(elsewhere.get());
  EXPECT_EQ(F->Cal->GetField(), Field());
  elsewhere.reset();
  EXPECT_EQ(F->Cal->GetDataSource(), nullptr);
  F->Table->Next();  // nothing left to reach the calendar
  EXPECT_EQ(F->Cal->GetDate(), D(2000, 12, 5));
}

// The calendar shows today for an empty date; merely passing the record must
// not store that date in it.
TEST_P(FieldBinding, AnEmptyDateShowsTodayAndStaysEmpty) {
  F->Table->Last();
  EXPECT_EQ(F->Cal->GetDate(), D(2005, 6, 15));
  EXPECT_EQ(F->Table->GetState(), dsBrowse);
  F->Table->First();
  EXPECT_EQ(Db->Scalar("select count(*) from appt where at is null"), "1");
}

// Showing (with an OnChange handler), focusing, tabbing through and leaving
// are no pick: an empty date stays empty and the record is not edited. A pick
// fills it, also a pick of the day shown in its place.
TEST_P(FieldBinding, AnEmptyDateIsFilledOnlyByAPick) {
  Restart("at", 4);
  auto untouched = [&](const char* what) {
    EXPECT_EQ(F->Table->GetState(), dsBrowse) << what;
    EXPECT_TRUE(Field()->IsNull()) << what;
    EXPECT_EQ(F->Cal->GetDate(), D(2005, 6, 15)) << what;
  };
  untouched("shown");
  Click(F->Cal->DateEdit());
  untouched("focused");
  TabThrough();
  untouched("tabbed through");
  Click(F->Cal->DateEdit());
  F->Screen.PressKey(VK_RETURN);
  Click(F->Outside);
  untouched("confirmed and left");
  EXPECT_EQ(Stored(4), "");

  struct Pick {
    const char* what;
    std::function<void()> act;
  } picks[] = {
      {"a click on the day shown", [&] { ClickDay(15); }},
      {"the day shown, typed",
       [&] {
         F->Screen.Focus(F->Cal->DateEdit());
         F->Screen.PressKey('A', {ssCtrl});
         F->Screen.Type(DateToStr(D(2005, 6, 15)));
         F->Screen.PressKey(VK_RETURN);
       }},
  };
  for (const Pick& p : picks) {
    Restart("at", 4);
    p.act();
    EXPECT_EQ(F->Table->GetState(), dsEdit) << p.what;
    EXPECT_EQ(Field()->GetAsDateTime(), D(2005, 6, 15)) << p.what;
    F->Table->Cancel();
  }
  ClickDay(15);
  F->Table->Post();
  EXPECT_EQ(Stored(4), "2005-06-15");
}

// Only the date part moves, whichever way the person moves it; passing
// through moves nothing.
TEST_P(FieldBinding, ATimestampKeepsItsTimeOfDay) {
  Restart("ts", 1);
  const TDateTime time = 14.5 / 24;
  ASSERT_EQ(F->Cal->GetDate(), D(2000, 12, 5) + time);
  TabThrough();
  EXPECT_EQ(F->Table->GetState(), dsBrowse);
  EXPECT_EQ(F->Cal->GetDate(), D(2000, 12, 5) + time);

  TSpinEdit* spin = F->Cal->YearSpin();
  const TRect up = spin->GetUpButtonRect();
  struct Step {
    const char* what;
    std::function<void()> act;
    TDateTime day;
  } steps[] = {
      {"next month", [&] { Click(F->Cal->ArrowButton(3)); }, D(2001, 1, 5)},
      {"next year", [&] { Click(F->Cal->ArrowButton(5)); }, D(2002, 1, 5)},
      {"a day in the grid", [&] { ClickDay(20); }, D(2002, 1, 20)},
      {"the year box's arrow",
       [&] {
         F->Screen.Click(spin, (up.Left + up.Right) / 2, (up.Top + up.Bottom) / 2);
         F->Screen.Wait(600);
       },
       D(2003, 1, 20)},
      {"the month list",
       [&] {
         F->Screen.Focus(F->Cal->MonthCombo());
         F->Screen.PressKey(VK_DOWN);
       },
       D(2003, 2, 20)},
      {"a typed date",
       [&] {
         F->Screen.Focus(F->Cal->DateEdit());
         F->Screen.PressKey('A', {ssCtrl});
         F->Screen.Type(DateToStr(D(2003, 3, 4)));
         F->Screen.PressKey(VK_RETURN);
       },
       D(2003, 3, 4)},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(F->Cal->GetDate(), s.day + time) << s.what;
    EXPECT_EQ(Field()->GetAsDateTime(), s.day + time) << s.what;
  }
  F->Table->Post();
  EXPECT_EQ(Stored(1), "2003-03-04 14:30:00");
}

// Moved while the record is browsing (a step asked for with the button up),
// the date reaches the record when the focus leaves the calendar.
TEST_P(FieldBinding, ADateMovedWhileBrowsingIsWrittenOnLeaving) {
  F->Screen.Focus(F->Cal->Calendar());
  F->MonthOnQuietly();
  ASSERT_EQ(F->Table->GetState(), dsBrowse);
  Click(F->Outside);
  EXPECT_TRUE(F->Outside->Focused());
  EXPECT_EQ(F->Cal->GetDate(), D(2001, 1, 5));
  EXPECT_EQ(Field()->GetAsDateTime(), D(2001, 1, 5));
  F->Table->Post();
  EXPECT_EQ(Stored(1), "2001-01-05");
}

// Read-only through the calendar or through the field: nothing the person
// does moves the date or raises, the focus leaves freely, and the next
// record shows its own date.
TEST_P(FieldBinding, AReadOnlyBindingRefusesCleanly) {
  for (bool calendarReadOnly : {true, false}) {
    const char* what = calendarReadOnly ? "read-only calendar" : "read-only field";
    Restart("at", 1, calendarReadOnly);
    if (!calendarReadOnly) Field()->SetReadOnly(true);
    ClickDay(20);
    Click(F->Cal->ArrowButton(3));
    F->Screen.Focus(F->Cal->DateEdit());
    F->Screen.PressKey('A', {ssCtrl});
    F->Screen.Type(DateToStr(D(2000, 12, 24)));
    F->Screen.PressKey(VK_RETURN);
    EXPECT_EQ(F->Cal->GetDate(), D(2000, 12, 5)) << what;
    EXPECT_EQ(F->Cal->Calendar()->GetCalendarDate(), D(2000, 12, 5)) << what;
    EXPECT_EQ(F->Cal->DateEdit()->GetText(), DateToStr(D(2000, 12, 5))) << what;
    // A date moved by code is not written on leaving either, and goes back.
    F->MonthOnQuietly();
    Click(F->Outside);
    EXPECT_TRUE(F->Outside->Focused()) << what;
    EXPECT_EQ(F->Cal->GetDate(), D(2000, 12, 5)) << what;
    EXPECT_EQ(F->Table->GetState(), dsBrowse) << what;
    F->Table->Next();
    EXPECT_EQ(F->Cal->GetDate(), D(2001, 3, 10)) << what;
    EXPECT_EQ(Stored(1), "2000-12-05") << what;
    EXPECT_TRUE(F->Errors.empty()) << what << ": " << F->Errors.front();
  }
}

// Typing 2006 into the year box passes through the years 2, 20 and 200; the
// calendar follows each keystroke, the record gets only the year confirmed:
// with Enter, by leaving the calendar, or by moving to the next record.
TEST_P(FieldBinding, ATypedYearReachesTheRecordOnlyWhenConfirmed) {
  struct Case {
    const char* what;
    const char* year;
    std::function<void()> confirm;
  } cases[] = {
      {"Enter", "2006", [&] { F->Screen.PressKey(VK_RETURN); }},
      {"leaving", "2007", [&] { Click(F->Outside); }},
      {"the next record", "2008", [&] { F->Table->Next(); }},
  };
  for (const Case& c : cases) {
    Restart("at", 1);
    F->Screen.Focus(F->Cal->YearSpin());
    F->Screen.PressKey('A', {ssCtrl});
    const TDateTime before = Field()->GetAsDateTime();
    std::string typed;
    for (char ch : std::string(c.year)) {
      F->Screen.Type(std::string(1, ch));
      typed += ch;
      std::uint16_t y = 0, m = 0, d = 0;
      DecodeDate(F->Cal->GetDate(), y, m, d);
      EXPECT_EQ(std::to_string(y), typed) << c.what;
      EXPECT_EQ(Field()->GetAsDateTime(), before) << c.what << " after " << typed;
    }
    c.confirm();
    if (F->Table->GetState() != dsBrowse) F->Table->Post();
    EXPECT_EQ(Stored(1), std::string(c.year) + "-12-05") << c.what;
  }
}

// Read from a form text, the calendar shows the current record's date as
// soon as loading ends, not the loading day.
TEST_P(FieldBinding, AFormLoadedCalendarShowsTheCurrentRecord) {
  const std::string text = CalendarFormText(Db->Url(), "TDBFullCalendarLight",
                                            "    DataField = 'ts'\n"
                                            "    DataSource = Source1\n");
  std::unique_ptr<TComponent> form(ReadComponentFromText(text, nullptr));
  auto* cal = dynamic_cast<TDBFullCalendarLight*>(form->FindComponent("Cal1"));
  auto* table = dynamic_cast<TTable*>(form->FindComponent("Table1"));
  ASSERT_TRUE(cal && table);
  EXPECT_EQ(cal->GetDate(), D(2000, 12, 5) + 14.5 / 24);
  EXPECT_EQ(cal->DateEdit()->GetText(), DateToStr(D(2000, 12, 5)));
  EXPECT_EQ(table->GetState(), dsBrowse);
  table->Next();
  EXPECT_EQ(cal->GetDate(), D(2001, 3, 10) + 9.25 / 24);
}

// A stored date no reader understands, or one outside the years 1 to 9999:
// the calendar shows that record as empty, the error reaches the application
// once, and nothing is written.
TEST_P(FieldBinding, ARowWhoseDateCannotBeReadShowsAsEmpty) {
  struct Bad {
    const char* sql;    // the value as the insert writes it
    const char* shown;  // what the error quotes of it
  };
  const std::vector<Bad> bad = Db->Postgres()
                                   ? std::vector<Bad>{{"'infinity'", "infinity"}, {"'20000-01-01'", "20000"}}
                                   : std::vector<Bad>{{"'soon'", "soon"}, {"1e300", "1e+300"}};
  for (const Bad& b : bad) {
    Db->Exec("delete from appt where id = 5");
    Db->Exec(std::string("insert into appt (id, name, at) values (5, 'e', ") + b.sql + ")");
    Restart("at", 3);
    ASSERT_EQ(F->Cal->GetDate(), D(2001, 3, 10));
    EXPECT_NO_THROW(F->Table->Last());
    EXPECT_EQ(F->Cal->GetDate(), D(2005, 6, 15)) << b.sql;
    F->Screen.ProcessMessages();
    TabThrough();
    EXPECT_EQ(F->Table->GetState(), dsBrowse) << b.sql;
    ASSERT_EQ(F->Errors.size(), 1u) << b.sql;
    EXPECT_NE(F->Errors.front().find(b.shown), std::string::npos) << F->Errors.front();
    F->Errors.clear();
    F->Table->First();
    EXPECT_EQ(F->Cal->GetDate(), D(2000, 12, 5)) << b.sql;
  }
}

// A record's date outside MinDate..MaxDate is shown as it is; steps further
// out are refused, a step back towards the range is taken and written.
TEST_P(FieldBinding, AFieldDateOutsideTheRangeShowsButStepsFurtherOutAreRefused) {
  F.reset();
  F = std::make_unique<OnForm<TDBFullCalendarLight>>(*Db);
  F->Cal->SetMinDate(D(2001, 1, 1));
  F->Cal->SetMaxDate(D(2001, 12, 31));
  F->Bind("appt", "at");
  F->Show();
  EXPECT_EQ(F->Cal->GetDate(), D(2000, 12, 5));
  EXPECT_EQ(F->Cal->Calendar()->GetCalendarDate(), D(2000, 12, 5));
  EXPECT_FALSE(F->Cal->ArrowButton(4)->GetEnabled());  // previous month: further out
  Click(F->Cal->ArrowButton(4));
  Click(F->Cal->ArrowButton(6));
  EXPECT_EQ(F->Cal->GetDate(), D(2000, 12, 5));
  EXPECT_EQ(F->Table->GetState(), dsBrowse);
  Click(F->Cal->ArrowButton(3));  // next month: into the range
  EXPECT_EQ(F->Cal->GetDate(), D(2001, 1, 5));
  EXPECT_EQ(Field()->GetAsDateTime(), D(2001, 1, 5));
  // Code outside the binding is held to the range.
  F->Cal->SetDate(D(1999, 1, 1));
  EXPECT_EQ(F->Cal->GetDate(), D(2001, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(Engines, FieldBinding, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

// The record a table opens on is like any other: opening, showing and
// passing on write nothing into an empty or unreadable date, whichever of the
// calendars shows it, before or after the table opens.
class FirstRecord : public ::testing::TestWithParam<Engine> {};

TEST_P(FirstRecord, OpeningOnAnEmptyOrUnreadableDateWritesNothing) {
  Database db(GetParam());
  if (db.Skipped()) GTEST_SKIP() << "LC_PG_URL is not set";
  std::vector<std::string> values = {"null"};
  if (db.Postgres()) values.push_back("'infinity'");
  else values.insert(values.end(), {"'soon'", "1e300", "'10000-01-01'"});
  db.Exec("create table appt (id integer primary key, at date)");
  for (const std::string& v : values) {
    for (bool openFirst : {false, true}) {
      SCOPED_TRACE(v + (openFirst ? ", opened before binding" : ", bound before opening"));
      db.Exec("delete from appt");
      db.Exec("insert into appt (id, at) values (1, " + v + "), (2, '2001-01-01')");
      const std::string before = db.Scalar("select coalesce(cast(at as text), 'null') from appt where id = 1");
      auto run = [&](auto* kind) {
        OnForm<std::remove_pointer_t<decltype(kind)>> f(db);
        f.Table = new TTable(f.Form.get());
        f.Table->SetDatabaseName(db.Url());
        f.Table->SetTableName("appt");
        f.Source = new TDataSource(f.Form.get());
        f.Source->SetDataSet(f.Table);
        if (openFirst) f.Table->Open();
        f.Cal->SetDataSource(f.Source);
        f.Cal->SetDataField("at");
        if (!openFirst) f.Table->Open();
        EXPECT_EQ(f.Table->GetState(), dsBrowse);
        f.Show();
        f.Screen.Wait(700);
        EXPECT_EQ(f.Table->GetState(), dsBrowse);
        EXPECT_EQ(f.Cal->GetDate(), D(2005, 6, 15));  // today stands in for it
        f.Table->Next();
        EXPECT_EQ(f.Cal->GetDate(), D(2001, 1, 1));
        f.Table->First();
        EXPECT_EQ(f.Table->GetState(), dsBrowse);
        f.Errors.clear();
      };
      run(static_cast<TDBFullCalendarLight*>(nullptr));
      run(static_cast<TDBQFullCalendarLight*>(nullptr));
      EXPECT_EQ(db.Scalar("select coalesce(cast(at as text), 'null') from appt where id = 1"), before);
    }
  }
}

// A table that cannot be modified (PostgreSQL without a primary key) says
// so: an arrow step is refused quietly and the record's date stays shown.
TEST_P(FirstRecord, AnArrowStepOnAKeylessPostgresTableIsRefusedQuietly) {
  Database db(GetParam());
  if (db.Skipped()) GTEST_SKIP() << "LC_PG_URL is not set";
  db.Exec("create table appt (at date)");
  db.Exec("insert into appt (at) values ('2000-12-01')");
  OnForm<TDBFullCalendarLight> f(db);
  f.Bind("appt", "at");
  f.Show();
  ASSERT_EQ(f.Cal->GetDate(), D(2000, 12, 1));
  f.Screen.Click(f.Cal->ArrowButton(1));  // next day
  f.Screen.Wait(600);
  if (db.Postgres()) {
    EXPECT_FALSE(f.Table->CanModify());
    EXPECT_EQ(f.Cal->GetDate(), D(2000, 12, 1));
    EXPECT_EQ(f.Table->GetState(), dsBrowse);
    EXPECT_TRUE(f.Errors.empty()) << f.Errors.front();
    EXPECT_EQ(db.Scalar("select at from appt"), "2000-12-01");
  } else {
    EXPECT_EQ(f.Cal->GetDate(), D(2000, 12, 2));
    EXPECT_EQ(f.Table->GetState(), dsEdit);
  }
}

// A dataset that refuses the edit (its BeforeEdit raises) gets the error
// reported once, and the calendar shows the record's date, not the refused one.
TEST_P(FirstRecord, AStepTheDatasetRefusesShowsTheRecordsDateAgain) {
  Database db(GetParam());
  if (db.Skipped()) GTEST_SKIP() << "LC_PG_URL is not set";
  db.Exec("create table appt (id integer primary key, at date)");
  db.Exec("insert into appt (id, at) values (1, '2000-12-01')");
  OnForm<TDBFullCalendarLight> f(db);
  f.Bind("appt", "at");
  f.Table->BeforeEdit = [](TDataSet*) { throw EDatabaseError("the record is locked elsewhere"); };
  f.Show();
  f.Screen.Click(f.Cal->ArrowButton(1));  // next day
  f.Screen.Wait(600);
  ASSERT_EQ(f.Errors.size(), 1u);
  EXPECT_NE(f.Errors.front().find("locked elsewhere"), std::string::npos);
  EXPECT_EQ(f.Cal->GetDate(), D(2000, 12, 1));
  EXPECT_EQ(f.Cal->DateEdit()->GetText(), DateToStr(D(2000, 12, 1)));
  EXPECT_EQ(f.Cal->Calendar()->GetCalendarDate(), D(2000, 12, 1));
  EXPECT_EQ(f.Table->GetState(), dsBrowse);
  EXPECT_EQ(db.Scalar("select at from appt"), "2000-12-01");
  f.Errors.clear();
}

INSTANTIATE_TEST_SUITE_P(Engines, FirstRecord, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

// ============================================================ month lookup

class MonthLookup : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    Db = std::make_unique<Database>(GetParam());
    if (Db->Skipped()) GTEST_SKIP() << "LC_PG_URL is not set";
    Db->Exec("create table appt (id " + Db->Serial() + ", at date)");
    Db->Exec("insert into appt (at) values ('2000-11-30'), ('2000-12-01'), ('2000-12-15'), ('2000-12-15'), "
             "('2000-12-31'), ('2001-01-01'), ('2001-01-20'), ('2001-05-02')");
    F = std::make_unique<OnForm<TDBQFullCalendarLight>>(*Db);
    Lookup = new TTable(F->Form.get());
    Lookup->SetDatabaseName(Db->Url());
    Lookup->SetTableName("appt");
    F->Cal->SetLookUpTable(Lookup);
    F->Cal->SetLookUpField("at");
    F->Cal->SetOnListChange([this](TObject*) { MemoSeen.push_back(MemoOverGrid()); });
    F->Show();
    LookUpsBefore = F->Cal->GetLookUpCount();
    MemoSeen.clear();
  }
  void TearDown() override {
    if (F) {
      EXPECT_TRUE(F->Errors.empty()) << F->Errors.front();
    }
    F.reset();
    Db.reset();
  }
  bool MemoOverGrid() const {
    for (int i = 0; i < F->Cal->GetControlCount(); ++i)
      if (auto* m = dynamic_cast<TMemo*>(F->Cal->GetControl(i)))
        return m->GetVisible() && m->GetBoundsRect() == F->Cal->Calendar()->GetBoundsRect();
    return false;
  }
  std::vector<int> LitDaysOf(int y, int m) const {
    std::vector<int> days;
    for (int d = 1; d <= 31; ++d) {
      TDateTime v;
      if (TryEncodeDate(y, m, d, v) && F->Cal->DateIsInList(v)) days.push_back(d);
    }
    return days;
  }
  std::vector<int> CachedDaysOf(int y, int m) const {
    TMonthDays days;
    if (!F->Cal->CacheMonths()->DateState(D(y, m, 1), days)) return {-1};
    std::vector<int> lit;
    for (int d = 1; d <= 31; ++d)
      if (days[d]) lit.push_back(d);
    return lit;
  }
  std::string SqlText() const { return Trim(F->Cal->Query()->GetSQL()->GetText()); }

  std::unique_ptr<Database> Db;
  std::unique_ptr<OnForm<TDBQFullCalendarLight>> F;
  TTable* Lookup = nullptr;
  // The months asked of the database since the form showed.
  int Opens() const { return F->Cal->GetLookUpCount() - LookUpsBefore; }
  int LookUpsBefore = 0;
  std::vector<bool> MemoSeen;
};

TEST_P(MonthLookup, LightsTheMonthsDaysOnceAndThenFromTheCache) {
  F->Cal->SetDate(D(2000, 12, 10));
  EXPECT_EQ(SqlText(), R"(select distinct w.at from appt w where (w.at>="12/1/2000")and((w.at<"1/1/2001")))");
  EXPECT_EQ(Opens(), 1);
  EXPECT_EQ(LitDaysOf(2000, 12), (std::vector<int>{1, 15, 31}));
  EXPECT_EQ(LitDaysOf(2000, 11), std::vector<int>{});
  EXPECT_EQ(LitDaysOf(2001, 1), std::vector<int>{});
  EXPECT_EQ(CachedDaysOf(2000, 12), (std::vector<int>{1, 15, 31}));
  EXPECT_EQ(MemoSeen, std::vector<bool>(3, true));
  EXPECT_FALSE(MemoOverGrid());
  EXPECT_EQ(F->Cal->GetLastMonth(), 12);
  EXPECT_EQ(F->Cal->GetLastYear(), 2000);

  F->Cal->SetDate(D(2001, 1, 10));
  EXPECT_EQ(Opens(), 2);
  EXPECT_EQ(LitDaysOf(2001, 1), (std::vector<int>{1, 20}));

  // Back to December: the days come from the cache, with no query and no memo.
  for (int d : {1, 15, 31}) F->Cal->RemoveDate(D(2000, 12, d));
  MemoSeen.clear();
  F->Cal->SetDate(D(2000, 12, 20));
  EXPECT_EQ(Opens(), 2);
  EXPECT_EQ(LitDaysOf(2000, 12), (std::vector<int>{1, 15, 31}));
  EXPECT_EQ(MemoSeen, std::vector<bool>(3, false));
}

TEST_P(MonthLookup, FailuresAlternateTheTextsUntilTheLimitWithTheTableClosed) {
  F->Cal->SetLookUpField("nosuch");
  struct Step {
    int y, m;
    int failCount;
    bool quotedAfter;
    const char* usedField;  // how the column appears in the text tried
  };
  const Step steps[] = {
      {2000, 12, 1, true, "w.nosuch"},   {2001, 1, 2, false, "w.\"nosuch\""},
      {2001, 2, 3, true, "w.nosuch"},    {2001, 3, 3, true, nullptr},  // closed table: not tried
  };
  for (const Step& s : steps) {
    F->Cal->SetDate(D(s.y, s.m, 3));
    EXPECT_EQ(F->Cal->GetFailCount(), s.failCount) << s.m;
    EXPECT_EQ(F->Cal->GetQuoted(), s.quotedAfter) << s.m;
    if (s.usedField) {
      EXPECT_NE(SqlText().find(s.usedField), std::string::npos) << SqlText();
    }
    EXPECT_EQ(CachedDaysOf(s.y, s.m), std::vector<int>{}) << s.m;
  }
  EXPECT_EQ(Opens(), 0);

  // With the table open, lookups try again; the count never goes back.
  Lookup->Open();
  F->Cal->SetDate(D(2001, 4, 3));
  EXPECT_EQ(F->Cal->GetFailCount(), 4);
  EXPECT_FALSE(F->Cal->GetQuoted());
  F->Cal->SetLookUpField("at");
  F->Cal->SetDate(D(2001, 5, 3));
  EXPECT_EQ(Opens(), 1);
  EXPECT_EQ(LitDaysOf(2001, 5), std::vector<int>{2});
  EXPECT_EQ(F->Cal->GetFailCount(), 4);
}

TEST_P(MonthLookup, TheQuotedTextFindsTheSameDays) {
  F->Cal->SetQuoted(true);
  F->Cal->SetDate(D(2000, 12, 10));
  EXPECT_EQ(SqlText(),
            R"(select distinct w."at" from "appt" w where (w."at">="12/1/2000")and((w."at"<"1/1/2001")))");
  EXPECT_EQ(LitDaysOf(2000, 12), (std::vector<int>{1, 15, 31}));
  EXPECT_EQ(F->Cal->GetFailCount(), 0);
  EXPECT_TRUE(F->Cal->GetQuoted());
}

TEST_P(MonthLookup, TheRedrawTimerCatchesAMonthChangeWithoutChange) {
  F->Cal->SetDate(D(2000, 12, 10));
  ASSERT_EQ(Opens(), 1);
  F->MonthOnQuietly();
  ASSERT_EQ(F->Cal->GetDate(), D(2001, 1, 10));
  EXPECT_EQ(Opens(), 1);
  F->Screen.Wait(600);
  EXPECT_EQ(Opens(), 2);
  EXPECT_EQ(LitDaysOf(2001, 1), (std::vector<int>{1, 20}));
  EXPECT_EQ(F->Cal->GetLastMonth(), 1);
  EXPECT_EQ(F->Cal->GetLastYear(), 2001);
}

TEST_P(MonthLookup, RefreshEmptiesEverythingAndQueriesAgain) {
  F->Cal->SetDate(D(2000, 12, 10));
  F->Cal->SetDate(D(2001, 1, 10));
  int clears = 0;
  F->Cal->SetOnClear([&](TObject*) { ++clears; });
  F->Cal->Refresh();
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(Opens(), 3);
  EXPECT_EQ(F->Cal->CountDate(), 2);
  EXPECT_EQ(F->Cal->CacheMonths()->GetCount(), 1);
  EXPECT_EQ(CachedDaysOf(2000, 12), std::vector<int>{-1});
}

TEST_P(MonthLookup, OddIdentifiersOnlyEverNameSomething) {
  Db->Exec(R"(create table "odd ""t""; drop table appt" (id )" + Db->Serial() + R"(, "a ""b""; c" date))");
  Db->Exec(R"(insert into "odd ""t""; drop table appt" ("a ""b""; c") values ('2000-12-24'))");
  Lookup->SetTableName(R"(odd "t"; drop table appt)");
  F->Cal->SetLookUpField(R"(a "b"; c)");
  F->Cal->SetDate(D(2000, 12, 10));
  EXPECT_EQ(LitDaysOf(2000, 12), std::vector<int>{24});
  F->Cal->SetQuoted(true);
  F->Cal->SetDate(D(2001, 12, 10));  // the quoted text, on an empty month
  EXPECT_EQ(F->Cal->GetFailCount(), 0);

  // A name written to change the statement is one name that does not exist.
  Lookup->SetTableName("appt");
  for (const char* hostile : {"at from appt; drop table appt; --", "at\" from appt; drop table appt; --"}) {
    F->Cal->SetLookUpField(hostile);
    F->Cal->Refresh();
  }
  EXPECT_EQ(F->Cal->GetFailCount(), 2);
  EXPECT_EQ(Db->Scalar("select count(*) from appt"), "8");
}

// Read from a form text: the calendar's own query must really run while the
// form finishes loading, first for the loaded month, then for the record's.
// The record's date is taken, never replaced by the loading day.
TEST_P(MonthLookup, AFormLoadedCalendarLooksUpItsMonthThenTakesTheRecordsDate) {
  Db->Exec("insert into appt (at) values ('2005-06-03')");
  const std::string text = CalendarFormText(Db->Url(), "TDBQFullCalendarLight",
                                            "    DataField = 'at'\n"
                                            "    DataSource = Source1\n"
                                            "    LookUpField = 'at'\n"
                                            "    LookUpTable = Table1\n");
  std::unique_ptr<TComponent> form(ReadComponentFromText(text, nullptr));
  auto* cal = dynamic_cast<TDBQFullCalendarLight*>(form->FindComponent("Cal1"));
  auto* table = dynamic_cast<TTable*>(form->FindComponent("Table1"));
  ASSERT_TRUE(cal && table);
  EXPECT_EQ(cal->GetDate(), D(2000, 11, 30));
  EXPECT_EQ(table->GetState(), dsBrowse);
  EXPECT_EQ(table->FieldByName("at")->GetAsDateTime(), D(2000, 11, 30));
  for (TDateTime d : {D(2005, 6, 3), D(2000, 11, 30)}) EXPECT_TRUE(cal->DateIsInList(d)) << d;
  ASSERT_EQ(cal->CacheMonths()->GetCount(), 2);
  EXPECT_EQ(cal->CacheMonths()->Month(0)->MonthStart, D(2000, 11, 1));
  EXPECT_EQ(cal->CacheMonths()->Month(1)->MonthStart, D(2005, 6, 1));
  EXPECT_EQ(cal->GetFailCount(), 0);
}

// However late in its day a value comes, the cache lights that same day on
// the way back, never the following one.
TEST_P(MonthLookup, AValueLateInTheDayIsCachedForItsOwnDay) {
  Db->Exec("create table stamps (id " + Db->Serial() + ", ts timestamp)");
  Db->Exec("insert into stamps (ts) values ('2000-12-07 12:00:00'), ('2000-12-15 23:59:55'), "
           "('2000-12-31 23:59:55')");
  Lookup->SetTableName("stamps");
  F->Cal->SetLookUpField("ts");
  F->Cal->SetDate(D(2000, 12, 10));
  EXPECT_EQ(LitDaysOf(2000, 12), (std::vector<int>{7, 15, 31}));
  EXPECT_EQ(CachedDaysOf(2000, 12), (std::vector<int>{7, 15, 31}));

  F->Cal->SetDate(D(2001, 1, 10));
  for (int d : {7, 15, 31}) F->Cal->RemoveDate(D(2000, 12, d));
  F->Cal->SetDate(D(2000, 12, 10));
  EXPECT_EQ(Opens(), 2);
  EXPECT_EQ(LitDaysOf(2000, 12), (std::vector<int>{7, 15, 31}));
}

// Each looked-up value lights what its field would read: a date with a time
// lights its day, midnight of 30 December 1899 (0, no date) lights nothing,
// and a text no reader understands stops the lookup with the field's error,
// caching nothing of that month.
TEST_P(MonthLookup, ValuesLightWhatTheirFieldsWouldRead) {
  Db->Exec("create table edge (id " + Db->Serial() + ", ts timestamp)");
  Db->Exec("insert into edge (ts) values ('1899-12-30 00:00:00'), ('1899-12-29 23:00:00'), ('1899-12-02 00:00:00')");
  Lookup->SetTableName("edge");
  F->Cal->SetLookUpField("ts");
  F->Cal->SetDate(D(1899, 12, 10));
  EXPECT_EQ(LitDaysOf(1899, 12), (std::vector<int>{2, 29}));
  EXPECT_EQ(Opens(), 1);
  if (Db->Postgres()) return;
  // Texts within the month's range as SQLite compares them.
  Db->Exec("insert into edge (ts) values ('2000-12-03 '), ('2000-12-04 10:00:00.250'), ('2000-12-3x')");
  try {
    F->Cal->SetDate(D(2000, 12, 10));
    ADD_FAILURE() << "the unreadable value passed";
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "'2000-12-3x' is not a valid date value for field 'ts'");
  }
  EXPECT_EQ(CachedDaysOf(2000, 12), std::vector<int>{-1});
  Db->Exec("delete from edge where ts = '2000-12-3x'");
  F->Cal->SetDate(D(2001, 1, 10));
  F->Cal->SetDate(D(2000, 12, 10));
  EXPECT_EQ(LitDaysOf(2000, 12), (std::vector<int>{3, 4}));
  EXPECT_EQ(CachedDaysOf(2000, 12), (std::vector<int>{3, 4}));
}

TEST_P(MonthLookup, NoTableOrNoFieldRunsNothing) {
  int cached = F->Cal->CacheMonths()->GetCount();
  F->Cal->SetLookUpField("");
  F->Cal->SetDate(D(2000, 12, 10));
  EXPECT_EQ(F->Cal->GetLastMonth(), 12);  // the month is handled, with nothing to look up
  EXPECT_EQ(F->Cal->CacheMonths()->GetCount(), cached);
  F->Cal->SetLookUpField("at");
  F->Cal->SetLookUpTable(nullptr);
  F->Cal->SetDate(D(2001, 1, 10));
  EXPECT_EQ(F->Cal->GetLastMonth(), 12);
  EXPECT_EQ(Opens(), 0);

  // In the designer nothing queries: not Change, not Refresh, not the timer.
  F->Cal->SetLookUpTable(Lookup);
  F->Cal->SetDesigning(true);
  F->Cal->SetDate(D(2001, 2, 10));
  F->Cal->Refresh();
  F->Screen.Wait(600);
  F->Cal->SetDesigning(false);
  EXPECT_EQ(Opens(), 0);
  // ...unless its lookup table is open: then the designer shows its days.
  Lookup->Open();
  F->Cal->SetDesigning(true);
  F->Cal->SetDate(D(2000, 12, 10));
  F->Cal->SetDesigning(false);
  EXPECT_EQ(Opens(), 1);
  EXPECT_EQ(LitDaysOf(2000, 12), (std::vector<int>{1, 15, 31}));
}

TEST_P(MonthLookup, AFreedLookupTableIsForgottenWhereverItLived) {
  auto elsewhere = std::make_unique<TTable>(nullptr);
  elsewhere->SetDatabaseName(Db->Url());
  elsewhere->SetTableName("appt");
  F->Cal->SetLookUpTable(elsewhere.get());
  elsewhere.reset();
  EXPECT_EQ(F->Cal->GetLookUpTable(), nullptr);
  F->Cal->SetLookUpTable(Lookup);
  delete Lookup;
  EXPECT_EQ(F->Cal->GetLookUpTable(), nullptr);
  F->Cal->SetDate(D(2000, 12, 10));
  EXPECT_EQ(Opens(), 0);
}

TEST_P(MonthLookup, CategoriesAndTextsComeInTheSameQueryAndStayInTheCache) {
  Db->Exec("create table busy (id " + Db->Serial() + ", at date, kind integer, title text)");
  Db->Exec("insert into busy (at, kind, title) values ('2000-12-01', 2, 'Dentist'), ('2000-12-01', 1, 'Standup'), "
           "('2000-12-15', null, null), ('2000-12-20', 1, 'Review'), ('2001-01-05', 2, 'Trip')");
  Lookup->SetTableName("busy");
  F->Cal->SetLookUpCategoryField("kind");
  F->Cal->SetLookUpTextField("title");
  F->Cal->SetDate(D(2000, 12, 10));
  EXPECT_EQ(SqlText(), R"(select distinct w.at, w.kind, w.title from busy w where (w.at>="12/1/2000")and((w.at<"1/1/2001")))");
  EXPECT_EQ(Opens(), 1);
  EXPECT_EQ(LitDaysOf(2000, 12), (std::vector<int>{1, 15, 20}));
  EXPECT_EQ(F->Cal->DateCategory(D(2000, 12, 1)), 1);
  EXPECT_EQ(F->Cal->DateCategory(D(2000, 12, 15)), 0);  // a null category is 0
  const std::string first = F->Cal->GetDateHint(D(2000, 12, 1));
  EXPECT_TRUE(first == "Dentist\nStandup" || first == "Standup\nDentist") << first;
  EXPECT_EQ(F->Cal->GetDateHint(D(2000, 12, 15)), "");
  EXPECT_EQ(CachedDaysOf(2000, 12), (std::vector<int>{1, 15, 20}));

  // Back from January, lit list kept: the categories stay what they were.
  F->Cal->SetDate(D(2001, 1, 10));
  F->Cal->SetDate(D(2000, 12, 10));
  EXPECT_EQ(Opens(), 2);
  EXPECT_EQ(F->Cal->DateCategory(D(2000, 12, 1)), 1);
  EXPECT_EQ(F->Cal->DateCategory(D(2000, 12, 20)), 1);

  // Again with the lit list emptied: the same categories and texts, from the cache.
  F->Cal->SetDate(D(2001, 1, 10));
  F->Cal->Calendar()->Clear();
  F->Cal->SetDate(D(2000, 12, 10));
  EXPECT_EQ(Opens(), 2);
  EXPECT_EQ(F->Cal->DateCategory(D(2000, 12, 1)), 1);
  EXPECT_EQ(F->Cal->DateCategory(D(2000, 12, 20)), 1);
  EXPECT_EQ(F->Cal->GetDateHint(D(2000, 12, 1)), first);

  // The quoted text quotes the extra columns too; only a text column is fine.
  F->Cal->SetQuoted(true);
  F->Cal->SetLookUpCategoryField("");
  F->Cal->Refresh();
  EXPECT_EQ(SqlText(), R"(select distinct w."at", w."title" from "busy" w where (w."at">="12/1/2000")and((w."at"<"1/1/2001")))");
  EXPECT_EQ(F->Cal->DateCategory(D(2000, 12, 1)), 0);
  EXPECT_EQ(F->Cal->GetDateHint(D(2000, 12, 20)), "Review");
  EXPECT_EQ(F->Cal->GetFailCount(), 0);
}

TEST_P(MonthLookup, HostileCategoryAndTextNamesOnlyEverNameAColumn) {
  for (const char* hostile : {"kind from appt; drop table appt; --", "x\" from appt; drop table appt; --", "a.b"}) {
    SCOPED_TRACE(hostile);
    F->Cal->SetLookUpCategoryField(hostile);
    const std::string sql = F->Cal->PlainSql(D(2000, 12, 1));
    EXPECT_NE(sql.find("w.\""), std::string::npos) << sql;  // one quoted name
    F->Cal->Refresh();
  }
  EXPECT_EQ(F->Cal->GetFailCount(), 3);
  EXPECT_EQ(Db->Scalar("select count(*) from appt"), "8");
  F->Cal->SetLookUpTextField(std::string("ti\0tle", 6));
  EXPECT_THROW(F->Cal->PlainSql(D(2000, 12, 1)), EDatabaseError);
}

INSTANTIATE_TEST_SUITE_P(Engines, MonthLookup, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace
}  // namespace Zarcldrr
