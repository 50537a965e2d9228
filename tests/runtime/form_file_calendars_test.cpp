// Form files of real controls: a form with a panel, an edit, a combo box, a
// month grid and a self-sizing calendar, written, read back and written again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/backends/headless.h"
#include "platform/classes/form_file.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/panel.h"
#include "platform/system/dates.h"
#include "runtime/lit_month_grid.h"
#include "runtime/self_sizing_calendar.h"

namespace Zarcldrr {
namespace {

using namespace plat;

// Each test gets a fresh form, filled in SetUp with values whose written form is known. The tests
// turn it into text, alter that text where needed, and read it back into a second, separate tree.
class FormFileCalendars : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->SetName("Form1");
    Form->SetBounds(0, 0, 800, 600);
    // Owner and parent are separate links: the form owns every control here, while Edit1 and Grid1
    // sit inside the panel. The file has to carry the nesting, and the lookups by name still go
    // through the form.
    auto* panel = new TPanel(Form.get());
    panel->SetName("Panel1");
    panel->SetParent(Form.get());
    panel->SetBounds(0, 0, 400, 300);
    auto* edit = new TEdit(Form.get());
    edit->SetName("Edit1");
    edit->SetParent(panel);
    // The quotes inside the text make the writer escape them: the file must hold 'hello ''you'''
    // and reading must undo the doubling.
    edit->SetText("hello 'you'");
    auto* combo = new TComboBox(Form.get());
    combo->SetName("Combo1");
    combo->SetParent(Form.get());
    combo->GetItems()->Add("first");
    combo->GetItems()->Add("second");
    auto* grid = new TCalendarLighted(Form.get());
    grid->SetName("Grid1");
    grid->SetParent(panel);
    grid->SetColorLight(clRed);
    auto* cal = new TFullCalendarLight(Form.get());
    cal->SetName("Cal1");
    cal->SetParent(Form.get());
    cal->SetColorLight(clLime);
    cal->SetSundayColor(0x123456);
    cal->SetWeekEnd(TLightDay{FriDay, SaturDay});
    cal->SetStartOfWeek(0);
    // A stored date always reads back as today: start from today.
    cal->SetDate(Floor(Now()));
  }

  // Members are destroyed in reverse order, so the screen outlives the form and its controls. Keep
  // it declared first.
  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
};

TEST_F(FormFileCalendars, RoundTripKeepsTextTreeAndValues) {
  const std::string first = WriteComponentToText(Form.get());
  // Defaults stay out; what was set goes in, colours by name where they have one.
  for (const char* absent : {"YearRange", "AutoRepeat", "DropDownCount", "BevelOuter", "ItemIndex"})
    EXPECT_EQ(first.find(absent), std::string::npos) << absent;
  // The Sunday colour has no name, so it appears as a decimal number: 0x123456 is 1193046.
  for (const char* present : {"ColorLight = clLime", "ColorSunday = 1193046", "WeekEnd = [FriDay, SaturDay]",
                              "StartOfWeek = 0", "Text = 'hello ''you'''", "'second'", "object Edit1: TEdit"})
    EXPECT_NE(first.find(present), std::string::npos) << present;

  std::unique_ptr<TComponent> back(ReadComponentFromText(first, nullptr));
  auto* form = dynamic_cast<TForm*>(back.get());
  ASSERT_NE(form, nullptr);
  // The calendar's layout puts its grid back to Monday first until a paint
  // brings the grid in step again.
  form->Show();
  Screen.ProcessMessages();
  // The first text was written from a form that had not been shown, so hide this one before
  // comparing.
  form->Hide();
  EXPECT_EQ(WriteComponentToText(form), first);

  auto* panel = dynamic_cast<TPanel*>(form->FindComponent("Panel1"));
  auto* edit = dynamic_cast<TEdit*>(form->FindComponent("Edit1"));
  auto* combo = dynamic_cast<TComboBox*>(form->FindComponent("Combo1"));
  auto* grid = dynamic_cast<TCalendarLighted*>(form->FindComponent("Grid1"));
  auto* cal = dynamic_cast<TFullCalendarLight*>(form->FindComponent("Cal1"));
  // A missing name or a wrong class gives a null pointer here, and the assertion stops the test
  // before any of them is used.
  ASSERT_TRUE(panel && edit && combo && grid && cal);
  EXPECT_EQ(panel->GetParent(), form);
  EXPECT_EQ(edit->GetParent(), panel);
  EXPECT_EQ(grid->GetParent(), panel);
  EXPECT_EQ(edit->GetText(), "hello 'you'");
  EXPECT_EQ(combo->GetItems()->GetCommaText(), "first,second");
  EXPECT_EQ(grid->GetColorLight(), clRed);
  EXPECT_EQ(cal->GetColorLight(), clLime);
  // The inner parentheses keep the comma in the braces from splitting the macro's argument.
  EXPECT_TRUE(cal->GetWeekEnd() == (TLightDay{FriDay, SaturDay}));
  EXPECT_EQ(cal->GetStartOfWeek(), 0);
  // Once reading is done, no component may still be marked as loading.
  for (int i = 0; i < form->GetComponentCount(); ++i) EXPECT_FALSE(form->GetComponent(i)->HasState(csLoading));
}

TEST_F(FormFileCalendars, StoredDateGivesWayToTodayWhileLoading) {
  std::string text = WriteComponentToText(Form.get());
  const std::size_t at = text.find("Date = ");
  ASSERT_NE(at, std::string::npos);
  const std::size_t end = text.find('\n', at);
  text.replace(at, end - at, "Date = 36526.0");  // 1 January 2000
  std::unique_ptr<TComponent> back(ReadComponentFromText(text, nullptr));
  auto* cal = dynamic_cast<TFullCalendarLight*>(back->FindComponent("Cal1"));
  ASSERT_NE(cal, nullptr);
  EXPECT_EQ(cal->GetDate(), Floor(Now()));
  // In the designer the stored date is the user's: shown and written back.
  TForm designed(nullptr);
  designed.SetDesigning(true);
  ReadComponentFromText(text, &designed);
  cal = dynamic_cast<TFullCalendarLight*>(designed.FindComponent("Cal1"));
  ASSERT_NE(cal, nullptr);
  EXPECT_EQ(cal->GetDate(), 36526.0);
  EXPECT_EQ(WriteComponentToText(&designed), text);
}

TEST_F(FormFileCalendars, AFaultyFormLeavesNoControlBehind) {
  std::string text = WriteComponentToText(Form.get());
  const std::size_t at = text.find("    WeekEnd = [FriDay, SaturDay]");
  ASSERT_NE(at, std::string::npos);
  // Replacing zero characters inserts the bad line ahead of WeekEnd, which moves down by one.
  text.replace(at, 0, "    StartOfWeek = Someday\n");
  const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
  // The failed read gets a real owner so that a leftover component would show up in its count.
  TComponent owner(nullptr);
  try {
    ReadComponentFromText(text, &owner);
    FAIL() << "accepted";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.GetLine(), line) << e.what();
  }
  EXPECT_EQ(owner.GetComponentCount(), 0);
  Screen.ProcessMessages();  // nothing freed leaves a message to a dead window
}

}  // namespace
}  // namespace Zarcldrr
