// The composite as assistive technology reads it on the headless screen:
// the tree and its order, the grid's day cells with their names and states,
// the arrows' actions, text set through the edit, and the events a reader
// hears while a person moves through the calendar with the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/accessible.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/spin_edit.h"
#include "platform/system/locale.h"
#include "platform/winapi/messages.h"
#include "tests/runtime/full_calendar_support.h"

namespace Zarcldrr {
namespace {

using namespace plat;

// Every event of the tree, as "event: role name".
class TEventLog : public TAccessibilityListener {
 public:
  TEventLog() { SetAccessibilityListener(this); }
  ~TEventLog() override { SetAccessibilityListener(nullptr); }
  void AccessibleEvent(TAccessible* node, TAccessibleEvent event) override {
    if (event == TAccessibleEvent::Destroyed) return;
    Events.push_back({event, node});
  }
  // The names of the nodes that took the focus, in order.
  std::vector<std::string> Focused() const {
    std::vector<std::string> out;
    for (const auto& e : Events)
      if (e.first == TAccessibleEvent::Focus) out.push_back(e.second->Name());
    return out;
  }
  int Count(TAccessibleEvent event, const TAccessible* node) const {
    int n = 0;
    for (const auto& e : Events) n += e.first == event && e.second == node;
    return n;
  }
  std::vector<std::pair<TAccessibleEvent, TAccessible*>> Events;
};

class CalendarAccessible : public FullCalendarOnForm {
 protected:
  void SetUp() override {
    LoadFormatSettings("en_GB");
    FullCalendarOnForm::SetUp();
    Cal->SetDate(EncodeDate(2027, 2, 10));
    Screen.ProcessMessages();
    Changes = 0;
  }
  void TearDown() override {
    FullCalendarOnForm::TearDown();
    ResetFormatSettings();
  }
  TAccessible* Node(TControl* c) const { return c->GetAccessible(); }
  TAccessible* Grid() const { return Node(Cal->Calendar()); }
  // The grid's cell named so.
  TAccessible* Day(const std::string& name) const {
    for (int i = 0; i < Grid()->ChildCount(); ++i)
      if (Grid()->Child(i)->Name() == name) return Grid()->Child(i);
    ADD_FAILURE() << "no cell " << name;
    return nullptr;
  }
  TAccessible* ByName(TAccessible* parent, const std::string& name) const {
    for (int i = 0; i < parent->ChildCount(); ++i)
      if (parent->Child(i)->Name() == name) return parent->Child(i);
    ADD_FAILURE() << "no child " << name;
    return nullptr;
  }
};

TEST_F(CalendarAccessible, TheCompositeIsAGroupOfNamedPartsInReadingOrder) {
  TAccessible* form = Node(Form.get());
  EXPECT_EQ(form->Role(), TAccessibleRole::Frame);
  EXPECT_EQ(form->Parent(), ApplicationAccessible());
  TAccessible* cal = Node(Cal);
  EXPECT_EQ(cal->Parent(), form);
  EXPECT_EQ(cal->Role(), TAccessibleRole::Grouping);
  EXPECT_EQ(cal->Name(), "Calendar");
  Cal->SetAccessibleName("Due date");
  EXPECT_EQ(cal->Name(), "Due date");

  struct TPart {
    std::string Name;
    TAccessibleRole Role;
  };
  const std::vector<TPart> expected = {
      {"Previous day", TAccessibleRole::PushButton},   {"Date", TAccessibleRole::Entry},
      {"Next day", TAccessibleRole::PushButton},       {"February 2027", TAccessibleRole::Table},
      {"Previous month", TAccessibleRole::PushButton}, {"Month", TAccessibleRole::ComboBox},
      {"Next month", TAccessibleRole::PushButton},     {"Previous year", TAccessibleRole::PushButton},
      {"Year", TAccessibleRole::SpinButton},           {"Next year", TAccessibleRole::PushButton},
  };
  ASSERT_EQ(cal->ChildCount(), static_cast<int>(expected.size()));
  for (int i = 0; i < cal->ChildCount(); ++i) {
    TAccessible* part = cal->Child(i);
    EXPECT_EQ(part->Name(), expected[i].Name) << i;
    EXPECT_EQ(part->Role(), expected[i].Role) << expected[i].Name;
    EXPECT_EQ(part->Parent(), cal) << expected[i].Name;
    EXPECT_EQ(part->IndexInParent(), i) << expected[i].Name;
    TAccessibleStates s = part->States();
    EXPECT_TRUE(s.Contains(asEnabled) && s.Contains(asVisible) && s.Contains(asShowing)) << expected[i].Name;
    // Inside the composite on the screen.
    TRect r = part->ScreenBounds(), outer = cal->ScreenBounds();
    EXPECT_TRUE(outer.Contains({r.Left, r.Top}) && r.Right <= outer.Right && r.Bottom <= outer.Bottom)
        << expected[i].Name;
  }
  // The text parts and the grid take the focus; the arrows are for the mouse.
  EXPECT_TRUE(Node(Cal->DateEdit())->States().Contains(asEditable));
  EXPECT_TRUE(Node(Cal->DateEdit())->States().Contains(asFocusable));
  EXPECT_TRUE(Grid()->States().Contains(asFocusable));
  EXPECT_FALSE(Node(Cal->ArrowButton(3))->States().Contains(asFocusable));
  EXPECT_EQ(Node(Cal->DateEdit())->GetText(), "10/02/2027");
  EXPECT_EQ(Node(Cal->MonthCombo())->GetText(), "February");
  EXPECT_EQ(Node(Cal->YearSpin())->Value(), 2027);

  Cal->SetEnabled(false);
  EXPECT_FALSE(Node(Cal->DateEdit())->States().Contains(asEnabled));
  EXPECT_FALSE(Node(Cal->ArrowButton(3))->DoAction(0));
  Cal->SetEnabled(true);
  Form->Hide();
  EXPECT_FALSE(Grid()->States().Contains(asShowing));
}

TEST_F(CalendarAccessible, DayCellsAreNamedAsSpokenAndSayLitSelectedTodayOrOutsideTheMonth) {
  SetNowSource([] { return EncodeDate(2027, 2, 3) + 0.5; });
  Cal->AddDate(EncodeDate(2027, 2, 1));
  Cal->AddDate(EncodeDate(2027, 2, 14));
  ASSERT_EQ(Grid()->ChildCount(), 42);
  EXPECT_EQ(Grid()->RowCount(), 6);
  EXPECT_EQ(Grid()->ColumnCount(), 7);

  TAccessible* first = Day("Monday, 1 February 2027");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Role(), TAccessibleRole::TableCell);
  EXPECT_TRUE(first->States().Contains(asLit));
  EXPECT_EQ(first->Description(), "lit");
  EXPECT_FALSE(first->States().Contains(asSelected));
  int row = -1, col = -1;
  ASSERT_TRUE(Grid()->CellPosition(first, row, col));
  EXPECT_EQ(Grid()->Cell(row, col), first);
  // The composite's week starts on Monday: the first column says so.
  EXPECT_EQ(Grid()->ColumnHeader(col), "Monday");

  TAccessible* selected = Day("Wednesday, 10 February 2027");
  EXPECT_TRUE(selected->States().Contains(asSelected));
  EXPECT_EQ(Grid()->SelectedChild(), selected);
  TAccessible* today = Day("Wednesday, 3 February 2027");
  EXPECT_TRUE(today->States().Contains(asToday));
  EXPECT_EQ(today->Description(), "today");
  EXPECT_EQ(Day("Sunday, 14 February 2027")->Attributes(),
            (std::vector<std::pair<std::string, std::string>>{{"lit", "true"}}));

  // Cells around the month name the neighbouring days and say they are outside.
  TAccessible* after = Day("Monday, 1 March 2027");
  EXPECT_TRUE(after->States().Contains(asOutsideMonth));
  EXPECT_EQ(after->Description(), "outside the month");
  EXPECT_FALSE(after->DoAction(0));

  // A cell is where its day is painted.
  TRect cell = first->ScreenBounds(), grid = Grid()->ScreenBounds();
  TRect painted = Cal->Calendar()->CellRect(col, row + 1);
  EXPECT_EQ(cell.Left - grid.Left, painted.Left);
  EXPECT_EQ(cell.Top - grid.Top, painted.Top);

  // Activating a cell selects its day as a click does.
  ASSERT_TRUE(Day("Thursday, 18 February 2027")->DoAction(0));
  Screen.ProcessMessages();
  EXPECT_EQ(Cal->GetDate(), EncodeDate(2027, 2, 18));
  EXPECT_TRUE(Day("Thursday, 18 February 2027")->States().Contains(asSelected));
}

TEST_F(CalendarAccessible, DaysOutsideTheRangeCannotBeChosenAndShownNeighboursCan) {
  Cal->SetMinDate(EncodeDate(2027, 2, 5));
  Screen.ProcessMessages();
  TAccessible* early = Day("Thursday, 4 February 2027");
  EXPECT_FALSE(early->States().Contains(asEnabled));
  EXPECT_FALSE(early->DoAction(0));
  EXPECT_TRUE(Day("Friday, 5 February 2027")->States().Contains(asEnabled));
  Cal->Calendar()->SetReadOnly(true);
  EXPECT_FALSE(Day("Friday, 5 February 2027")->States().Contains(asSelectable));
  EXPECT_FALSE(Day("Friday, 5 February 2027")->DoAction(0));
  Cal->Calendar()->SetReadOnly(false);

  // Another month's day acts only where the grid shows it, and moves there.
  TAccessible* march = Day("Monday, 1 March 2027");
  EXPECT_FALSE(march->DoAction(0));
  Cal->SetShowOtherMonths(true);
  Screen.ProcessMessages();
  ASSERT_TRUE(march->DoAction(0));
  Screen.ProcessMessages();
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd", Cal->GetDate()), "2027-03-01");
  EXPECT_EQ(Grid()->Name(), "March 2027");
}

TEST_F(CalendarAccessible, ArrowsAndTheEditWorkThroughTheirInterfaces) {
  TEventLog log;
  TAccessible* next = ByName(Node(Cal), "Next month");
  ASSERT_EQ(next->Actions(), std::vector<std::string>{"press"});
  ASSERT_TRUE(next->DoAction(0));
  Screen.ProcessMessages();
  EXPECT_EQ(Grid()->Name(), "March 2027");
  EXPECT_EQ(Cal->GetDate(), EncodeDate(2027, 3, 10));
  EXPECT_EQ(Changes, 1);  // one press, one step, as a click
  EXPECT_GE(log.Count(TAccessibleEvent::SelectionChanged, Grid()), 1);
  EXPECT_GE(log.Count(TAccessibleEvent::TextChanged, Node(Cal->DateEdit())), 1);
  EXPECT_TRUE(Day("Wednesday, 10 March 2027")->States().Contains(asSelected));
  ASSERT_TRUE(ByName(Node(Cal), "Previous year")->DoAction(0));
  Screen.ProcessMessages();
  EXPECT_EQ(Node(Cal->YearSpin())->Value(), 2026);

  // A date typed through the text interface is taken as a typed one.
  TAccessible* edit = Node(Cal->DateEdit());
  ASSERT_TRUE(edit->SetText("05/07/2028"));
  Screen.ProcessMessages();
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd", Cal->GetDate()), "2028-07-05");
  EXPECT_EQ(Grid()->Name(), "July 2028");
  EXPECT_EQ(edit->CaretOffset(), 10);
  ASSERT_TRUE(edit->SetSelection(0, 2));
  int start = -1, end = -1;
  ASSERT_TRUE(edit->GetSelection(start, end));
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 2);

  // The year box and the month drop-down take values as a person's choice.
  ASSERT_TRUE(Node(Cal->YearSpin())->SetValue(2026));
  Screen.ProcessMessages();
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd", Cal->GetDate()), "2026-07-05");
  ASSERT_TRUE(Node(Cal->MonthCombo())->SetValue(0));
  Screen.ProcessMessages();
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd", Cal->GetDate()), "2026-01-05");
  EXPECT_FALSE(Node(Cal->MonthCombo())->SetValue(12));
}

TEST_F(CalendarAccessible, KeyboardFocusMovesInVisualOrderAndReadersHearIt) {
  TEventLog log;
  Screen.Focus(Outside);
  log.Events.clear();
  for (int i = 0; i < 5; ++i) Screen.Tab();
  EXPECT_EQ(log.Focused(), (std::vector<std::string>{"Date", "February 2027", "Month", "Year", ""}));
  EXPECT_TRUE(Outside->Focused());
  Screen.ShiftTab();
  EXPECT_TRUE(Cal->YearSpin()->Focused());
  EXPECT_TRUE(Node(Cal->YearSpin())->States().Contains(asFocused));

  // The grid's day moves with the arrow keys; each move is a selection change.
  Screen.ShiftTab();
  Screen.ShiftTab();
  ASSERT_TRUE(Cal->Calendar()->Focused());
  log.Events.clear();
  Screen.PressKey(VK_RIGHT);
  EXPECT_GE(log.Count(TAccessibleEvent::SelectionChanged, Grid()), 1);
  EXPECT_TRUE(Grid()->SelectedChild()->States().Contains(asFocused));
  EXPECT_EQ(Grid()->SelectedChild()->Name(), "Thursday, 11 February 2027");

  // The month drop-down opens and closes; Escape closes it.
  Screen.Tab();
  ASSERT_TRUE(Cal->MonthCombo()->Focused());
  TAccessible* combo = Node(Cal->MonthCombo());
  ASSERT_TRUE(combo->DoAction(0));
  EXPECT_TRUE(combo->States().Contains(asExpanded));
  EXPECT_EQ(log.Count(TAccessibleEvent::MenuOpened, combo->Child(0)), 1);
  EXPECT_EQ(combo->Child(0)->ChildCount(), 12);
  EXPECT_EQ(combo->Child(0)->Child(1)->Name(), "February");
  EXPECT_TRUE(combo->Child(0)->Child(1)->States().Contains(asSelected));
  Screen.PressKey(VK_ESCAPE);
  EXPECT_FALSE(Cal->MonthCombo()->GetDroppedDown());
  EXPECT_EQ(log.Count(TAccessibleEvent::MenuClosed, combo->Child(0)), 1);
}

}  // namespace
}  // namespace Zarcldrr
