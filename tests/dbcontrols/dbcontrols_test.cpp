// The data-aware edit, text and navigator driven as a person would over a
// table in a fresh SQLite file: what they show, what typing and the
// navigator's buttons write, and what they refuse.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/backends/headless.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/menu.h"
#include "platform/controls/timer.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/data/table.h"
#include "platform/dbcontrols/db_edit.h"
#include "platform/dbcontrols/db_navigator.h"
#include "platform/dbcontrols/db_text.h"
#include "platform/winapi/winapi.h"

namespace plat {
namespace {

// Runs the data-aware controls against a real table and checks both the screen and the stored
// rows. Each test starts on a shown form where two edits, a text and a navigator share one data
// source over an open table of three people, with Ada current. Input goes through the headless
// screen, as clicks and keys, so focus and button states count as they would for a user. Results
// are read from the controls, from the table's state, or through Stored, which queries the file on
// a session of its own and so sees what was written, not what is being typed.
class DBControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sqlite3* db = nullptr;
    // A fatal assertion here ends SetUp and keeps the test body from running; TearDown still runs.
    ASSERT_EQ(sqlite3_open_v2(Path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "create table people (id integer primary key, name text not null, age integer);"
                           "insert into people (name, age) values ('Ada', 36), ('Bob', 41), ('Cy', 29);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // The form is the owner of the components made here, so the fixture's raw pointers are never
    // deleted and dangle once the form is freed.
    Table = new TTable(Form.get());
    Table->SetDatabaseName(Path);
    Table->SetTableName("people");
    Source = new TDataSource(Form.get());
    Source->SetDataSet(Table);
    Form->SetBounds(0, 0, 400, 200);
    Name = MakeEdit("name", 10);
    Age = MakeEdit("age", 40);
    Text = new TDBText(Form.get());
    Text->SetParent(Form.get());
    Text->SetBounds(10, 70, 100, 20);
    Text->SetDataSource(Source);
    Text->SetDataField("name");
    Nav = new TDBNavigator(Form.get());
    Nav->SetParent(Form.get());
    Nav->SetBounds(10, 100, 300, 25);
    Nav->SetDataSource(Source);
    // Opened after the controls are wired and before the form shows, so the tests begin in browse
    // state on the first record.
    Table->Open();
    Form->Show();
  }
  void TearDown() override {
    // The order matters: the form and its table go first, then the sessions that hold the
    // connections, and the file is removed last.
    Form.reset();
    Sessions().CloseAll();
    std::filesystem::remove(Path);
  }
  TDBEdit* MakeEdit(const char* field, int y) {
    auto* e = new TDBEdit(Form.get());
    e->SetParent(Form.get());
    e->SetBounds(10, y, 150, 0);
    e->SetDataSource(Source);
    e->SetDataField(field);
    return e;
  }
  void Press(TNavigateBtn b) {
    TRect r = Nav->ButtonRect(b);
    Screen.Click(Nav, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  // Joins the first column of the result with commas, so the fresh table gives "Ada,Bob,Cy" for
  // the names. No rows give an empty string. The separator depends on what is already collected,
  // so a leading empty value would leave no trace.
  std::string Stored(const std::string& sql) {
    TQuery q(nullptr);
    q.SetSessionName("readback");
    q.SetDatabaseName(Path);
    q.GetSQL()->SetText(sql);
    q.Open();
    std::string s;
    for (; !q.Eof(); q.Next()) s += (s.empty() ? "" : ",") + q.Fields(0)->GetAsString();
    q.Close();
    Sessions().OpenSession("readback")->Close();
    return s;
  }
  std::string Names() { return Stored("select name from people order by id"); }

  // Declared before the form, so it is built first and destroyed after it.
  THeadlessScreen Screen;
  // The process id keeps test processes running side by side apart. Tests within one process share
  // the name, so the file must be gone before the next SetUp, whose "create table" would fail on a
  // leftover.
  std::string Path = (std::filesystem::temp_directory_path() /
                      ("lc-dbcontrols-" + std::to_string(getpid()) + ".db")).string();
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TTable* Table = nullptr;
  TDataSource* Source = nullptr;
  TDBEdit *Name = nullptr, *Age = nullptr;
  TDBText* Text = nullptr;
  TDBNavigator* Nav = nullptr;
};

TEST_F(DBControlsTest, TheControlsFollowTheRecordAndTypingIsWrittenOnPost) {
  EXPECT_EQ(Name->GetText(), "Ada");
  EXPECT_EQ(Text->GetFieldText(), "Ada");
  Press(nbNext);
  EXPECT_EQ(Name->GetText(), "Bob");
  EXPECT_EQ(Age->GetText(), "41");
  EXPECT_EQ(Text->GetFieldText(), "Bob");

  Screen.Focus(Name);
  Name->SelectAll();
  // Focus and selection alone must not start an edit.
  EXPECT_EQ(Table->GetState(), dsBrowse);
  Screen.Type("Bea");
  EXPECT_EQ(Table->GetState(), dsEdit);  // the first key started the edit
  EXPECT_EQ(Name->GetText(), "Bea");     // and replaced the selection
  EXPECT_EQ(Names(), "Ada,Bob,Cy");      // nothing written yet
  Press(nbPost);
  EXPECT_EQ(Names(), "Ada,Bea,Cy");
  EXPECT_EQ(Text->GetFieldText(), "Bea");
}

TEST_F(DBControlsTest, EscapeDropsTheTypedTextAndARefusedValueKeepsTheFocus) {
  Screen.Focus(Name);
  Name->SelectAll();
  Screen.Type("Zed");
  Screen.PressKey(VK_ESCAPE);
  EXPECT_EQ(Name->GetText(), "Ada");
  Press(nbCancel);

  Screen.Focus(Age);
  Age->SelectAll();
  Screen.Type("old");
  Screen.Tab();  // 'old' is no integer: the error goes on, the user stays
  EXPECT_TRUE(Age->Focused());
  EXPECT_EQ(Age->GetText(), "old");
  // Cancel has to work even while the edit holds text that its field refuses; otherwise the user
  // could not get out.
  Press(nbCancel);
  EXPECT_EQ(Table->GetState(), dsBrowse);
  EXPECT_EQ(Age->GetText(), "36");
  EXPECT_EQ(Stored("select age from people order by id"), "36,41,29");
}

TEST_F(DBControlsTest, AReadOnlyEditOrDatasetTakesNoKeys) {
  Name->SetReadOnly(true);
  Screen.Focus(Name);
  Screen.Type("x");
  EXPECT_EQ(Name->GetText(), "Ada");
  EXPECT_EQ(Table->GetState(), dsBrowse);
  Name->SetReadOnly(false);
  Table->SetReadOnly(true);
  // Detaching and attaching the same table makes the source announce it again.
  Source->SetDataSet(nullptr);  // the controls see the read-only state anew
  Source->SetDataSet(Table);
  Screen.Focus(Age);
  Screen.Type("9");
  EXPECT_EQ(Age->GetText(), "36");
  EXPECT_FALSE(Nav->ButtonEnabled(nbInsert));
  EXPECT_FALSE(Nav->ButtonEnabled(nbEdit));
}

TEST_F(DBControlsTest, TheNavigatorEnablesWhatTheStateAllowsAndRunsItsButtons) {
  struct TRow {
    const char* When;
    TButtonSet Enabled;
  };
  // Compares the whole set: a button missing from the row must be disabled, not merely left
  // unchecked. The loop relies on the button values running without gaps from nbFirst to
  // nbRefresh.
  auto check = [&](const TRow& row) {
    for (int b = nbFirst; b <= nbRefresh; ++b) {
      auto button = static_cast<TNavigateBtn>(b);
      EXPECT_EQ(Nav->ButtonEnabled(button), row.Enabled.Contains(button)) << row.When << ": button " << b;
    }
  };
  check({"at the first record", {nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbRefresh}});
  Press(nbLast);
  EXPECT_EQ(Name->GetText(), "Cy");
  check({"at the last record", {nbFirst, nbPrior, nbInsert, nbDelete, nbEdit, nbRefresh}});
  Press(nbPrior);
  EXPECT_EQ(Name->GetText(), "Bob");
  Press(nbEdit);
  check({"editing", {nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbPost, nbCancel}});
  Press(nbCancel);
  Press(nbInsert);
  EXPECT_EQ(Table->GetState(), dsInsert);
  Screen.Focus(Name);
  Screen.Type("Dee");
  Press(nbPost);
  // The insert gives no id, so SQLite assigns the next one, 4, and Dee sorts last.
  EXPECT_EQ(Names(), "Ada,Bob,Cy,Dee");
  // A press on a disabled button does nothing; neither does one released off it.
  Press(nbFirst);
  const TRect next = Nav->ButtonRect(nbNext);
  // Pressed inside Next and released inside Last. If either had fired, the name would be Bob or
  // Dee instead of Ada.
  Screen.Press(Nav, next.Left + 3, 5);
  Screen.Release(Nav, Nav->ButtonRect(nbLast).Left + 3, 5);
  EXPECT_EQ(Name->GetText(), "Ada");
  Press(nbPrior);
  EXPECT_EQ(Name->GetText(), "Ada");
  Press(nbRefresh);
  EXPECT_EQ(Name->GetText(), "Ada");
}

TEST_F(DBControlsTest, DeleteAsksTheApplicationFirst) {
  bool answer = false;
  int asked = 0;
  // The handler captures by reference, so changing answer below changes the reply to the next
  // press.
  Nav->SetOnConfirmDelete([&](TObject*, bool& allow) {
    ++asked;
    allow = answer;
  });
  Press(nbDelete);
  EXPECT_EQ(Names(), "Ada,Bob,Cy");
  answer = true;
  Press(nbDelete);
  EXPECT_EQ(Names(), "Bob,Cy");
  EXPECT_EQ(Name->GetText(), "Bob");
  // With confirmation off the third press deletes Bob without calling the handler, which is why
  // asked stays at 2 after three presses.
  Nav->SetConfirmDelete(false);
  Press(nbDelete);
  EXPECT_EQ(Names(), "Cy");
  EXPECT_EQ(asked, 2);
}

TEST_F(DBControlsTest, WithoutAnAnswerDeleteAsksTheUserInADialog) {
  // The user answers inside the dialog's loop: Enter on the default No
  // first, then Tab to Yes and Enter.
  for (bool yes : {false, true}) {
    // The press on Delete does not return until the dialog is answered, so the answer must come
    // from a timer that fires inside the dialog's loop.
    TTimer person(nullptr);
    person.SetInterval(100);
    person.SetOnTimer([&](TObject*) {
      // Stopped before any key is sent, so each dialog gets one answer and no later tick types
      // into the form.
      person.SetEnabled(false);
      if (yes) Screen.Tab();
      Screen.PressKey(VK_RETURN);
    });
    person.SetEnabled(true);
    Press(nbDelete);
    EXPECT_EQ(Names(), yes ? "Bob,Cy" : "Ada,Bob,Cy");
  }
}

// Freeing a showing form frees its controls (by parent) and then the rest,
// last created first. Each component here outlives the one it refers to and
// checks, as it goes, that it was told in time.
TEST_F(DBControlsTest, FreeingTheFormDropsEveryReferenceBeforeItsTargetGoes) {
  int checked = 0;
  // A derived destructor runs before its base's, so the getters still work here and show whether
  // the reference was already cleared.
  struct TCheckedEdit : TDBEdit {
    using TDBEdit::TDBEdit;
    int* Checked = nullptr;
    ~TCheckedEdit() override {
      EXPECT_EQ(GetDataSource(), nullptr);
      EXPECT_EQ(GetPopupMenu(), nullptr);
      ++*Checked;
    }
  };
  struct TCheckedLabel : TLabel {
    using TLabel::TLabel;
    int* Checked = nullptr;
    ~TCheckedLabel() override {
      EXPECT_EQ(GetFocusControl(), nullptr);
      ++*Checked;
    }
  };
  struct TCheckedSource : TDataSource {
    using TDataSource::TDataSource;
    int* Checked = nullptr;
    ~TCheckedSource() override {
      EXPECT_EQ(GetDataSet(), nullptr);
      ++*Checked;
    }
  };
  struct TCheckedMenu : TPopupMenu {
    using TPopupMenu::TPopupMenu;
    int* Checked = nullptr;
    ~TCheckedMenu() override {
      EXPECT_EQ(GetPopupComponent(), nullptr);
      ++*Checked;
    }
  };
  auto* holder = new TCheckedEdit(Form.get());  // no parent: freed among the last
  holder->Checked = &checked;
  auto* label = new TCheckedLabel(Form.get());
  label->Checked = &checked;
  label->SetParent(Form.get());
  auto* target = new TDBEdit(Form.get());  // freed by the form before the label
  target->SetParent(Form.get());
  target->SetBounds(200, 10, 100, 0);
  target->SetDataSource(Source);
  target->SetDataField("name");
  label->SetFocusControl(target);
  auto* source = new TCheckedSource(Form.get());
  source->Checked = &checked;
  auto* menu = new TCheckedMenu(Form.get());
  menu->Checked = &checked;
  // The menu points at a control that is freed with the form's children, before the menu itself.
  menu->SetPopupComponent(target);
  auto* table = new TTable(Form.get());
  table->SetDatabaseName(Path);
  table->SetTableName("people");
  // The table is created after the source, so it is freed first and the source must have let go of
  // it by then.
  source->SetDataSet(table);
  table->Open();
  holder->SetDataSource(source);
  holder->SetDataField("age");
  holder->SetPopupMenu(menu);
  // Makes the form's active control one of those about to be freed.
  target->SetFocus();
  ASSERT_EQ(Form->GetActiveControl(), target);
  Form.reset();
  // Holder, label, source and menu: a count of 4 proves that the checks in all four destructors
  // ran.
  EXPECT_EQ(checked, 4);
}

TEST_F(DBControlsTest, RefreshShowsAnotherUsersChangeOnTheSameRecord) {
  // Moves off the first record, so a refresh that jumped back to the start would show Ada and
  // fail.
  Press(nbNext);
  ASSERT_EQ(Name->GetText(), "Bob");
  {
    // Written on another session, so the open table is not told of the change. The inner scope
    // destroys the query before its session is closed.
    TQuery other(nullptr);
    other.SetSessionName("another user");
    other.SetDatabaseName(Path);
    other.GetSQL()->SetText("update people set name = 'Robert' where id = 2");
    other.ExecSQL();
  }
  Sessions().OpenSession("another user")->Close();
  Press(nbRefresh);
  EXPECT_EQ(Name->GetText(), "Robert");
  EXPECT_EQ(Table->FieldByName("id")->GetAsInteger(), 2) << "the record stays current";
}

}  // namespace
}  // namespace plat
