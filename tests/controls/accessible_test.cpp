// The standard controls as assistive technology reads them: names from
// captions, labels and AccessibleName, roles and states, actions that act as
// a person's press, menus that open and close with their events, and the
// node's lifetime.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/classes/form_file.h"
#include "platform/controls/accessible.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/list_box.h"
#include "platform/controls/memo.h"
#include "platform/controls/menu.h"
#include "platform/controls/panel.h"
#include "platform/controls/spin_edit.h"

namespace plat {
namespace {

// Records what the accessibility layer announces while the object lives. Events raised before it
// is constructed are missed, so tests create it just ahead of the step they watch. The destructor
// sets the listener to null instead of putting an earlier one back, so two logs should not
// overlap.
class TEventLog : public TAccessibilityListener {
 public:
  TEventLog() { SetAccessibilityListener(this); }
  ~TEventLog() override { SetAccessibilityListener(nullptr); }
  // Stored as event first, node second, the reverse of the parameter order. The node pointers are
  // not owned and may outlive their nodes.
  void AccessibleEvent(TAccessible* node, TAccessibleEvent event) override { Events.push_back({event, node}); }
  // Compares addresses without dereferencing them, so it can also be asked about a node that has
  // already been freed. It tells nothing about order or how often an event came.
  bool Has(TAccessibleEvent event, const TAccessible* node) const {
    for (const auto& e : Events)
      if (e.first == event && e.second == node) return true;
    return false;
  }
  std::vector<std::pair<TAccessibleEvent, TAccessible*>> Events;
};

// Shared form for the tests below: the label, edit and panel sit directly on the form, both
// buttons sit on the panel. Each control is constructed with the form as owner, whatever its
// parent, and the fixture deletes none of them itself.
class AccessibleControls : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetName("BookingForm");
    Form->SetCaption("Booking");
    // The offsets here and on the panel and button are added up later to check screen coordinates,
    // so changing one changes that expectation.
    Form->SetBounds(40, 30, 400, 300);
    Label = new TLabel(Form.get());
    Label->SetName("GuestLabel");
    Label->SetParent(Form.get());
    Label->SetCaption("&Guest name:");
    Label->SetBounds(10, 10, 80, 20);
    Edit = new TEdit(Form.get());
    Edit->SetName("GuestEdit");
    Edit->SetParent(Form.get());
    Edit->SetBounds(100, 10, 120, Edit->GetHeight());
    // This link is what gives the edit its accessible name; the edit has no AccessibleName of its
    // own.
    Label->SetFocusControl(Edit);
    Panel = new TPanel(Form.get());
    Panel->SetName("Buttons");
    Panel->SetParent(Form.get());
    Panel->SetBounds(10, 50, 300, 200);
    Ok = new TButton(Form.get());
    Ok->SetName("OkButton");
    Ok->SetParent(Panel);
    Ok->SetCaption("&OK");
    Ok->SetBounds(5, 5, 80, 25);
    Ok->SetDefault(true);
    Ok->SetOnClick([this](TObject*) { ++Clicks; });
    Cancel = new TButton(Form.get());
    Cancel->SetName("CancelButton");
    Cancel->SetParent(Panel);
    Cancel->SetCaption("Cancel");
    Cancel->SetBounds(90, 5, 80, 25);
    Cancel->SetCancel(true);
    Cancel->SetOnClick([this](TObject*) { ++Cancels; });
    Form->Show();
    Screen.ProcessMessages();
  }

  // Declared before Form because members are destroyed in reverse order: the form goes while the
  // screen still exists.
  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form;
  TLabel* Label = nullptr;
  TEdit* Edit = nullptr;
  TPanel* Panel = nullptr;
  TButton *Ok = nullptr, *Cancel = nullptr;
  int Clicks = 0, Cancels = 0;
};

TEST_F(AccessibleControls, NamesRolesStatesAndTheTreeFollowTheControls) {
  TAccessible* app = ApplicationAccessible();
  TAccessible* form = Form->GetAccessible();
  bool found = false;
  // Searches all children rather than assuming at which position the application lists this form.
  for (int i = 0; i < app->ChildCount(); ++i) found |= app->Child(i) == form;
  EXPECT_TRUE(found);
  EXPECT_EQ(form->Name(), "Booking");
  // Label, edit and panel. The two buttons count as children of the panel, not of the form.
  EXPECT_EQ(form->ChildCount(), 3);
  EXPECT_EQ(form->Child(0)->Role(), TAccessibleRole::Label);
  EXPECT_EQ(form->Child(0)->Name(), "Guest name:");  // no accelerator mark
  // The edit is named by the label that focuses it, not by its contents.
  Edit->SetText("Ada");
  EXPECT_EQ(form->Child(1)->Name(), "Guest name:");
  EXPECT_EQ(form->Child(1)->GetText(), "Ada");
  EXPECT_EQ(form->Child(1)->LabelledBy(), form->Child(0));
  EXPECT_EQ(form->Child(0)->LabelFor(), form->Child(1));
  EXPECT_EQ(Ok->GetAccessible()->LabelledBy(), nullptr);
  EXPECT_EQ(form->Child(2)->Role(), TAccessibleRole::Panel);
  TAccessible* ok = Ok->GetAccessible();
  EXPECT_EQ(ok->Parent(), Panel->GetAccessible());
  EXPECT_EQ(ok->Role(), TAccessibleRole::PushButton);
  EXPECT_EQ(ok->Name(), "OK");
  EXPECT_TRUE(ok->States().Contains(asDefault));
  EXPECT_FALSE(Cancel->GetAccessible()->States().Contains(asDefault));
  // Offsets of form, panel and button add up to 55, 85; the size stays the button's own 80 by 25.
  EXPECT_EQ(ok->ScreenBounds(), Bounds(40 + 10 + 5, 30 + 50 + 5, 80, 25));

  // An application's own name wins; a hint describes.
  Ok->SetAccessibleName("Confirm booking");
  // The hint serves as the description only until an explicit one is set, as the next lines show.
  Ok->SetHint("Books the room");
  EXPECT_EQ(ok->Name(), "Confirm booking");
  EXPECT_EQ(ok->Description(), "Books the room");
  Ok->SetAccessibleDescription("Books the room and sends the mail");
  EXPECT_EQ(ok->Description(), "Books the room and sends the mail");

  Screen.Focus(Edit);
  TAccessibleStates s = Edit->GetAccessible()->States();
  for (TAccessibleState want : {asEnabled, asVisible, asShowing, asFocusable, asFocused, asEditable, asSingleLine})
    EXPECT_TRUE(s.Contains(want)) << want;
  // Read-only removes the editable state, and the node then refuses new text by returning false.
  Edit->SetReadOnly(true);
  EXPECT_FALSE(Edit->GetAccessible()->States().Contains(asEditable));
  EXPECT_FALSE(Edit->GetAccessible()->SetText("Bob"));
  TEventLog log;
  Panel->SetEnabled(false);
  EXPECT_TRUE(log.Has(TAccessibleEvent::StateChanged, Panel->GetAccessible()));
  // Only the panel was disabled; the button's state is worked out from its parent as well.
  EXPECT_FALSE(ok->States().Contains(asEnabled));  // a disabled parent disables
  EXPECT_FALSE(ok->DoAction(0));
  Panel->SetVisible(false);
  // Visible reflects the button's own setting, while showing also needs its parent to be visible.
  // Hiding the panel therefore changes only the second.
  EXPECT_TRUE(ok->States().Contains(asVisible));
  EXPECT_FALSE(ok->States().Contains(asShowing));
}

TEST_F(AccessibleControls, AccessibleNamesAreStoredInFormFilesOnlyWhenSet) {
  Ok->SetAccessibleName("Confirm booking");
  const std::string text = WriteComponentToText(Form.get());
  EXPECT_NE(text.find("AccessibleName = 'Confirm booking'"), std::string::npos) << text;
  EXPECT_EQ(text.find("AccessibleDescription"), std::string::npos) << text;
  // The form is read back without an owner, so the unique_ptr has to free it.
  std::unique_ptr<TComponent> read(ReadComponentFromText(text, nullptr));
  // The cast gives null both when no component has that name and when it is of another type; the
  // assertion stops the test before the pointer is used.
  auto* button = dynamic_cast<TButton*>(read->FindComponent(Ok->GetName()));
  ASSERT_NE(button, nullptr) << text;
  EXPECT_EQ(button->GetAccessible()->Name(), "Confirm booking");
}

TEST_F(AccessibleControls, ButtonsPressAndEnterAndEscapeReachTheDefaultAndCancelButtons) {
  // One action means index 0 is the only valid one, which is why DoAction(1) is refused below.
  ASSERT_EQ(Ok->GetAccessible()->Actions(), std::vector<std::string>{"press"});
  EXPECT_TRUE(Ok->GetAccessible()->DoAction(0));
  EXPECT_EQ(Clicks, 1);
  EXPECT_FALSE(Ok->GetAccessible()->DoAction(1));
  // With the focus in the edit, Enter and Escape can reach the buttons only through their Default
  // and Cancel settings.
  Screen.Focus(Edit);
  Screen.PressKey(VK_RETURN);
  EXPECT_EQ(Clicks, 2);
  Screen.PressKey(VK_ESCAPE);
  EXPECT_EQ(Cancels, 1);
}

TEST_F(AccessibleControls, EventsTellFocusTextValueAndWindows) {
  TEventLog log;
  // Focusing the button first makes the move to the edit a real change, even if the edit already
  // had the focus.
  Screen.Focus(Ok);
  Screen.Focus(Edit);
  Screen.Type("Bo");
  EXPECT_TRUE(log.Has(TAccessibleEvent::Focus, Edit->GetAccessible()));
  EXPECT_TRUE(log.Has(TAccessibleEvent::TextChanged, Edit->GetAccessible()));
  // Replaces the whole text rather than inserting at the caret: the typed "Bo" is gone, and the
  // caret ends after the five letters of "Grace".
  EXPECT_TRUE(Edit->GetAccessible()->SetText("Grace"));
  EXPECT_EQ(Edit->GetText(), "Grace");
  EXPECT_TRUE(Edit->GetModified());
  EXPECT_EQ(Edit->GetAccessible()->CaretOffset(), 5);

  auto* spin = new TSpinEdit(Form.get());
  spin->SetParent(Form.get());
  spin->SetMinValue(1);
  spin->SetMaxValue(9);
  spin->SetValue(3);
  TAccessible* s = spin->GetAccessible();
  EXPECT_EQ(s->Role(), TAccessibleRole::SpinButton);
  EXPECT_EQ(s->Value(), 3);
  EXPECT_EQ(s->MaximumValue(), 9);
  // True means the request was accepted, not that the exact number was kept: 12 is cut to the
  // maximum of 9.
  EXPECT_TRUE(s->SetValue(12));
  EXPECT_EQ(spin->GetValue(), 9);  // kept within its bounds, as typed values are
  EXPECT_TRUE(log.Has(TAccessibleEvent::TextChanged, s));

  auto* list = new TListBox(Form.get());
  list->SetParent(Form.get());
  list->GetItems()->Add("Single");
  list->GetItems()->Add("Double");
  list->SetItemIndex(1);
  EXPECT_EQ(list->GetAccessible()->Role(), TAccessibleRole::List);
  ASSERT_EQ(list->GetAccessible()->ChildCount(), 2);
  EXPECT_EQ(list->GetAccessible()->SelectedChild()->Name(), "Double");
  // Checked before SelectChild runs, so the event must come from SetItemIndex in code.
  EXPECT_TRUE(log.Has(TAccessibleEvent::SelectionChanged, list->GetAccessible()));
  int clicks = 0;
  // Attached after SetItemIndex, so the count covers only the selection made through the node.
  list->SetOnClick([&](TObject*) { ++clicks; });
  ASSERT_TRUE(list->GetAccessible()->SelectChild(0));  // as a click on the line
  EXPECT_EQ(list->GetItemIndex(), 0);
  EXPECT_EQ(clicks, 1);
  // Two items give the valid indexes 0 and 1; a larger one returns false.
  EXPECT_FALSE(list->GetAccessible()->SelectChild(5));

  auto* memo = new TMemo(Form.get());
  memo->SetParent(Form.get());
  EXPECT_TRUE(memo->GetAccessible()->States().Contains(asMultiLine));

  auto dialog = std::make_unique<TForm>(nullptr);
  dialog->Show();
  EXPECT_TRUE(log.Has(TAccessibleEvent::WindowCreated, dialog->GetAccessible()));
  // Hiding is enough for the window to be reported as destroyed; the form object and its node are
  // still alive here.
  dialog->Hide();
  EXPECT_TRUE(log.Has(TAccessibleEvent::WindowDestroyed, dialog->GetAccessible()));

  // A freed control's node says so before it goes, then is forgotten.
  TAccessible* gone = memo->GetAccessible();
  const int children = Form->GetAccessible()->ChildCount();
  // Cleared right before the delete so that the exact count below covers nothing else. The memo's
  // node was fetched beforehand, since it cannot be asked for afterwards.
  log.Events.clear();
  delete memo;
  // The parent tells that a child left, the node says it goes; no node is
  // made anew on the way out.
  ASSERT_EQ(log.Events.size(), 2u);
  // The pointer is stale by now and may only be compared, which is all Has does.
  EXPECT_TRUE(log.Has(TAccessibleEvent::Destroyed, gone));
  EXPECT_TRUE(log.Has(TAccessibleEvent::ChildrenChanged, Form->GetAccessible()));
  EXPECT_EQ(Form->GetAccessible()->ChildCount(), children - 1);
}

TEST_F(AccessibleControls, MenusOpenOnTheirFormWithNamedItemsAndCloseWithEscape) {
  TEventLog log;
  auto* menu = new TPopupMenu(Form.get());
  auto* light = new TMenuItem(Form.get());
  light->SetCaption("&Light this day");
  int lit = 0;
  light->SetOnClick([&](TObject*) { ++lit; });
  auto* line = new TMenuItem(Form.get());
  // A caption of a single dash turns the item into a separator, and it still counts as a child of
  // the menu.
  line->SetCaption("-");
  auto* show = new TMenuItem(Form.get());
  show->SetCaption("Show week numbers");
  show->SetChecked(true);
  menu->GetItems()->Add(light);
  menu->GetItems()->Add(line);
  menu->GetItems()->Add(show);
  Panel->SetPopupMenu(menu);
  // The buttons reach only to x 170 and y 30 on the panel, so this point hits the panel itself and
  // opens its popup menu.
  Screen.Click(Panel, 200, 100, mbRight);
  ASSERT_TRUE(menu->IsOpen());
  TAccessible* m = menu->GetAccessible();
  EXPECT_TRUE(log.Has(TAccessibleEvent::MenuOpened, m));
  TAccessible* form = Form->GetAccessible();
  // An open menu is appended after the form's controls, here at index 3. Once it closes, the form
  // is back to three children.
  ASSERT_EQ(form->Child(form->ChildCount() - 1), m);
  EXPECT_EQ(m->Parent(), form);
  EXPECT_EQ(m->Role(), TAccessibleRole::PopupMenu);
  ASSERT_EQ(m->ChildCount(), 3);
  EXPECT_EQ(m->Child(0)->Name(), "Light this day");
  EXPECT_EQ(m->Child(0)->Role(), TAccessibleRole::MenuItem);
  EXPECT_EQ(m->Child(1)->Role(), TAccessibleRole::Separator);
  EXPECT_EQ(m->Child(2)->Role(), TAccessibleRole::CheckMenuItem);
  EXPECT_TRUE(m->Child(2)->States().Contains(asChecked));
  EXPECT_TRUE(m->Child(0)->States().Contains(asShowing));
  EXPECT_FALSE(m->Child(0)->ScreenBounds().IsEmpty());

  // The highlight is the reader's focus.
  Screen.PressKey(VK_DOWN);
  // Nothing was highlighted on opening, so the first Down lands on the first item.
  EXPECT_TRUE(log.Has(TAccessibleEvent::Focus, m->Child(0)));
  EXPECT_TRUE(m->Child(0)->States().Contains(asSelected));
  Screen.PressKey(VK_ESCAPE);
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_EQ(Cancels, 0);  // Escape closed the menu, not the form's Cancel button
  EXPECT_TRUE(log.Has(TAccessibleEvent::MenuClosed, m));
  EXPECT_EQ(form->ChildCount(), 3);

  // Clicking an item through its action picks it as Enter does.
  Screen.Click(Panel, 200, 100, mbRight);
  // The node pointer comes from the first opening, so this relies on the menu and its items
  // keeping their nodes when closed and opened again.
  ASSERT_TRUE(m->Child(0)->DoAction(0));
  EXPECT_EQ(lit, 1);
  EXPECT_FALSE(menu->IsOpen());
  // Child 1 is the separator, and the menu has closed by now; the action reports false.
  EXPECT_FALSE(m->Child(1)->DoAction(0));
}

TEST_F(AccessibleControls, ComboBoxesShowTheirValueAndTheirList) {
  auto* combo = new TComboBox(Form.get());
  combo->SetParent(Form.get());
  // This style lets the user pick but not type, hence no editable state below.
  combo->SetStyle(csDropDownList);
  combo->SetAccessibleName("Room");
  for (const char* room : {"Garden", "Tower", "Cellar"}) combo->GetItems()->Add(room);
  combo->SetItemIndex(1);
  int changes = 0;
  // Set after the initial SetItemIndex, so only the change made through the node is counted.
  combo->SetOnChange([&](TObject*) { ++changes; });
  TAccessible* c = combo->GetAccessible();
  EXPECT_EQ(c->Name(), "Room");
  EXPECT_EQ(c->GetText(), "Tower");
  EXPECT_EQ(c->Value(), 1);
  EXPECT_FALSE(c->States().Contains(asEditable));
  // A combo box's accessible value is its item index: 2 selects the third entry, "Cellar", and
  // fires OnChange once, like a choice by the user.
  ASSERT_TRUE(c->SetValue(2));
  EXPECT_EQ(combo->GetText(), "Cellar");
  EXPECT_EQ(changes, 1);
  // The only child is the list, and the items are children of that list. It is there even while
  // the drop-down is closed, but without the showing state.
  ASSERT_EQ(c->ChildCount(), 1);
  EXPECT_EQ(c->Child(0)->Child(2)->Name(), "Cellar");
  EXPECT_FALSE(c->Child(0)->States().Contains(asShowing));
  // The Escape presses below go to the focused control, so the combo box needs the focus first.
  Screen.Focus(combo);
  EXPECT_TRUE(c->Child(0)->Child(0)->ScreenBounds().IsEmpty());  // nothing shows them yet
  ASSERT_TRUE(c->DoAction(0));
  EXPECT_TRUE(c->Child(0)->States().Contains(asShowing));
  // The lines are where the drop-down shows them: under the box, one below the other.
  TRect box = c->ScreenBounds(), first = c->Child(0)->Child(0)->ScreenBounds(),
        second = c->Child(0)->Child(1)->ScreenBounds();
  EXPECT_FALSE(first.IsEmpty());
  // One pixel of overlap is allowed between the bottom of the box and the first line.
  EXPECT_GE(first.Top, box.Bottom - 1);
  EXPECT_EQ(second.Top, first.Bottom);
  EXPECT_TRUE(c->Child(0)->Child(1)->States().Contains(asShowing));
  Screen.PressKey(VK_ESCAPE);
  EXPECT_FALSE(combo->GetDroppedDown());
  EXPECT_EQ(combo->GetText(), "Cellar");  // Escape picks nothing
  EXPECT_EQ(Cancels, 0);                  // and leaves the Cancel button alone
  Screen.PressKey(VK_ESCAPE);             // until the list is closed
  EXPECT_EQ(Cancels, 1);
}

}  // namespace
}  // namespace plat
