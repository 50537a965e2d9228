// The combo box driven as a person would: opening, picking by mouse and keys,
// closing without a change, typing, and what code writes.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/classes/properties.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/form.h"
#include "platform/controls/metrics.h"
#include "platform/controls/panel.h"
#include "platform/winapi/winapi.h"

namespace plat {
namespace {

// These tests open, browse and close a combo box with mouse, keys and wheel on a headless screen,
// and check the item, the text and the events that follow. The fixture fills a list-style box with
// the first five of these names, and its four event handlers write to one log, so the order of
// events can be compared as a list. A second, empty box below takes the focus when it has to go
// elsewhere. Tests of long lists add the other seven names. The drop-down list is a control of its
// own, which the tests fetch from the box after opening it.
const char* const kNumbers[] = {"One", "Two",   "Three", "Four",   "Five",   "Six",
                                "Seven", "Eight", "Nine", "Ten", "Eleven", "Twelve"};

class ComboBoxTest : public ::testing::Test {
 protected:
  // The box gets its style and items before its handlers, and the log is meant to be empty when a
  // test starts. The focus goes to the box at the end, once the form is shown, so that keys reach
  // it without a click.
  void SetUp() override {
    Combo = new TComboBox(Form.get());
    Combo->SetParent(Form.get());
    Combo->SetBounds(10, 10, 120, 0);
    Combo->SetStyle(csDropDownList);
    for (int i = 0; i < 5; ++i) Combo->GetItems()->Add(kNumbers[i]);
    // The text is read at the time of the event, so an entry like "change Three" also proves that
    // the new text was in place when OnChange ran.
    Combo->SetOnChange([this](TObject*) { Log.push_back("change " + Combo->GetText()); });
    Combo->SetOnSelect([this](TObject*) { Log.push_back("select"); });
    Combo->SetOnDropDown([this](TObject*) { Log.push_back("dropdown"); });
    Combo->SetOnCloseUp([this](TObject*) { Log.push_back("closeup"); });
    Other = new TComboBox(Form.get());
    Other->SetParent(Form.get());
    Other->SetBounds(10, 150, 120, 0);
    Form->SetBounds(0, 0, 300, 200);
    Form->Show();
    Screen.Focus(Combo);
  }
  // Clicks the middle of an item of the open list.
  void ClickItem(int index) {
    TComboListBox* list = Combo->GetListBox();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(list, nullptr);
    TRect r = list->ItemRect(index);
    // An item scrolled out of view has an empty rectangle and could not be clicked.
    ASSERT_FALSE(r.IsEmpty());
    Screen.Click(list, r.Left + 10, (r.Top + r.Bottom) / 2);
  }
  using TLog = std::vector<std::string>;
  // Declared before the form, so it outlives the form and its boxes during destruction.
  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TComboBox* Combo = nullptr;
  TComboBox* Other = nullptr;
  TLog Log;
};

TEST_F(ComboBoxTest, AClickOpensTheListBelowTheBoxAndAClickOnAnItemPicksIt) {
  Screen.Click(Combo);
  ASSERT_TRUE(Combo->GetDroppedDown());  // the release after the opening press keeps it open
  TComboListBox* list = Combo->GetListBox();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetLeft(), Combo->GetLeft());
  // The list's position is in the same coordinates as the box's, so its top edge meets the bottom
  // edge of the box.
  EXPECT_EQ(list->GetTop(), Combo->GetTop() + Combo->GetHeight());
  EXPECT_EQ(list->GetWidth(), Combo->GetWidth());
  EXPECT_EQ(list->GetRowCount(), 5);
  ClickItem(2);
  EXPECT_FALSE(Combo->GetDroppedDown());
  EXPECT_EQ(Combo->GetItemIndex(), 2);
  EXPECT_EQ(Combo->GetText(), "Three");
  // The list is closed before the pick is reported, and OnChange comes before OnSelect.
  EXPECT_EQ(Log, (TLog{"dropdown", "closeup", "change Three", "select"}));

  // Picking the item already picked selects again but changes nothing.
  Log.clear();
  Screen.Click(Combo);
  ClickItem(2);
  EXPECT_EQ(Log, (TLog{"dropdown", "closeup", "select"}));
}

TEST_F(ComboBoxTest, KeysOpenMoveAndPick) {
  struct TCase {
    const char* Name;
    unsigned OpenKey;
    TShiftState OpenShift;
  };
  const TCase cases[] = {{"Alt+Down", VK_DOWN, {ssAlt}}, {"F4", VK_F4, {}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Back to the first item from code, so the second round starts like the first and its pick is
    // a change again.
    Combo->SetItemIndex(0);
    Log.clear();
    Screen.PressKey(c.OpenKey, c.OpenShift);
    ASSERT_TRUE(Combo->GetDroppedDown());
    // The list opens with the current item highlighted, so two Downs lead from 0 to 2.
    EXPECT_EQ(Combo->GetListBox()->GetItemIndex(), 0);
    Screen.PressKey(VK_DOWN);
    Screen.PressKey(VK_DOWN);
    EXPECT_EQ(Combo->GetItemIndex(), 0);  // only highlighted so far
    Screen.PressKey(VK_RETURN);
    EXPECT_FALSE(Combo->GetDroppedDown());
    EXPECT_EQ(Combo->GetItemIndex(), 2);
    EXPECT_EQ(Log, (TLog{"dropdown", "closeup", "change Three", "select"}));
  }
}

TEST_F(ComboBoxTest, EscapeAClickOutsideAndFocusLossCloseWithoutAChange) {
  Combo->SetItemIndex(1);
  // Leaves the list open with item 4 highlighted while item 1 is still the box's own, so each way
  // of closing has a highlight to throw away.
  auto openAndWander = [&] {
    Screen.Click(Combo);
    ASSERT_TRUE(Combo->GetDroppedDown());
    Screen.PressKey(VK_DOWN);
    Screen.MoveTo(Combo->GetListBox(), 10, Combo->GetListBox()->ItemRect(4).Top + 2);
    EXPECT_EQ(Combo->GetListBox()->GetItemIndex(), 4);  // the item under the mouse lights
  };
  openAndWander();
  Screen.PressKey(VK_ESCAPE);
  EXPECT_FALSE(Combo->GetDroppedDown());

  openAndWander();
  // The point is right of both boxes and of the list, which all end at x = 130.
  Screen.Click(Form.get(), 250, 100);
  EXPECT_FALSE(Combo->GetDroppedDown());

  openAndWander();
  Screen.Click(Combo);  // the box itself closes it again
  EXPECT_FALSE(Combo->GetDroppedDown());

  openAndWander();
  Screen.Tab();
  EXPECT_FALSE(Combo->GetDroppedDown());
  EXPECT_TRUE(Other->Focused());

  EXPECT_EQ(Combo->GetItemIndex(), 1);
  EXPECT_EQ(Combo->GetText(), "Two");
  // Four openings and four closings, with neither a change nor a select among them.
  EXPECT_EQ(Log, (TLog{"dropdown", "closeup", "dropdown", "closeup", "dropdown", "closeup", "dropdown", "closeup"}));
}

TEST_F(ComboBoxTest, OnChangeComesFromTheUserNotFromCode) {
  Combo->SetItemIndex(3);
  // In list style, writing a text that matches an item selects that item, here the last one,
  // number 4.
  Combo->SetText("Five");
  EXPECT_EQ(Combo->GetItemIndex(), 4);
  EXPECT_TRUE(Log.empty());

  // Up and Down on the closed box step the selection, staying in the list.
  Screen.PressKey(VK_UP);
  Screen.PressKey(VK_DOWN);
  Screen.PressKey(VK_DOWN);
  // Up goes to "Four" and the first Down back to "Five". The second Down has nowhere to go: it
  // still reports a select, but no change.
  EXPECT_EQ(Log, (TLog{"change Four", "select", "change Five", "select", "select"}));
  Log.clear();
  // A typed letter picks the next item starting with it; the wheel steps.
  Screen.Type("t");
  // The search starts after the current item and wraps round: from "Five" it passes "One" and
  // stops at "Two", before "Three".
  EXPECT_EQ(Combo->GetText(), "Two");
  // One notch is 120, and a negative value turns the wheel towards the user, which steps to the
  // next item. The message has to be processed before its effect shows.
  WindowSystem().InjectMouseWheel(Form->GetHandle(), Point(20, 20), -120);
  Screen.ProcessMessages();
  EXPECT_EQ(Log, (TLog{"change Two", "select", "change Three", "select"}));
}

TEST_F(ComboBoxTest, WritingTextInListStyleSelectsTheMatchingItem) {
  struct TCase {
    const char* Written;
    int Index;
    const char* Text;
  };
  // Case is ignored in the comparison, but the text takes the item's own spelling. A text without
  // a match clears the selection and is not kept.
  const TCase cases[] = {{"Four", 3, "Four"}, {"four", 3, "Four"}, {"Nope", -1, ""}, {"", -1, ""}, {"One", 0, "One"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Written);
    Combo->SetText(c.Written);
    EXPECT_EQ(Combo->GetItemIndex(), c.Index);
    EXPECT_EQ(Combo->GetText(), c.Text);
  }
  EXPECT_TRUE(Log.empty());
  // Valid indexes are 0 to 4. The refused write leaves item 0, selected by the last case above.
  EXPECT_THROW(Combo->SetItemIndex(5), EListError);
  EXPECT_EQ(Combo->GetItemIndex(), 0);
}

TEST_F(ComboBoxTest, TheEditablePartTypesLikeAnEditAndFollowsTheItems) {
  Combo->SetStyle(csDropDown);
  Combo->SetText("Tw");  // from code: fires as an edit's text does
  EXPECT_EQ(Combo->GetItemIndex(), -1);
  // The caret must be at the end, so that the "o" completes "Two"; that text matches an item, and
  // the index follows.
  Screen.PressKey(VK_END);
  Screen.Type("o");
  EXPECT_EQ(Combo->GetItemIndex(), 1);
  Screen.PressKey(VK_BACK);
  Screen.PressKey(VK_HOME);
  Screen.Type("X");
  EXPECT_EQ(Combo->GetText(), "XTw");
  // One entry for each change of the text: the write from code, the "o", the Backspace and the
  // "X". Moving the caret adds none, and in this style typing reports no select.
  EXPECT_EQ(Log, (TLog{"change Tw", "change Two", "change Tw", "change XTw"}));
  Combo->SetItemIndex(-1);  // from code: clears the text without OnChange
  EXPECT_EQ(Combo->GetText(), "");
  EXPECT_EQ(Log.size(), 4u);
  // A click on the text part places the caret; only the button opens the list.
  Screen.Click(Combo, 6, Combo->GetHeight() / 2);
  EXPECT_FALSE(Combo->GetDroppedDown());
  EXPECT_EQ(Combo->GetCaretPos(), 0);
  // 5 pixels from the right edge is within the drop button.
  Screen.Click(Combo, Combo->GetWidth() - 5, Combo->GetHeight() / 2);
  EXPECT_TRUE(Combo->GetDroppedDown());
}

TEST_F(ComboBoxTest, ALongListShowsDropDownCountRowsAndScrolls) {
  for (int i = 5; i < 12; ++i) Combo->GetItems()->Add(kNumbers[i]);
  Combo->SetDropDownCount(4);
  Screen.PressKey(VK_F4);
  TComboListBox* list = Combo->GetListBox();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetRowCount(), 4);
  // The 2 is the border, one pixel above the rows and one below.
  EXPECT_EQ(list->GetHeight(), 4 * list->GetItemHeight() + 2);
  // Nothing is selected at first, so the first Down goes to item 0 and the sixth to item 5. With
  // four rows, items 2 to 5 are then in view.
  for (int i = 0; i < 6; ++i) Screen.PressKey(VK_DOWN);
  EXPECT_EQ(list->GetItemIndex(), 5);
  EXPECT_EQ(list->GetTopIndex(), 2);
  WindowSystem().InjectMouseWheel(Form->GetHandle(), Point(20, 20), -120);
  Screen.ProcessMessages();
  // One notch scrolls the open list by three rows, from 2 to 5, even with the mouse over the box
  // and not the list.
  EXPECT_EQ(list->GetTopIndex(), 5);
  Screen.PressKey(VK_END);
  // The last possible top row: 12 items less 4 rows.
  EXPECT_EQ(list->GetTopIndex(), 8);
  ClickItem(11);
  EXPECT_EQ(Combo->GetText(), "Twelve");
}

TEST_F(ComboBoxTest, EveryItemOfALongListCanBeReachedWithTheMouse) {
  for (int i = 5; i < 12; ++i) Combo->GetItems()->Add(kNumbers[i]);
  Combo->SetItemIndex(10);
  Screen.Click(Combo);
  TComboListBox* list = Combo->GetListBox();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetRowCount(), 8);  // DropDownCount's default
  // It opens with the current item in view.
  EXPECT_FALSE(list->ItemRect(10).IsEmpty());
  // Item 10 is the last of the eight visible rows, 3 to 10.
  EXPECT_EQ(list->GetTopIndex(), 3);

  // The scroll bar: a press above the thumb turns a page back, a drag of
  // the thumb to the bottom shows the last items, and the wheel scrolls.
  TRect bar = list->ScrollBarRect();
  ASSERT_FALSE(bar.IsEmpty());
  EXPECT_GE(bar.Width(), 8);
  Screen.Click(list, bar.Left + 2, bar.Top + 1);
  // A page back from 3 would go below 0, so it stops at the first item.
  EXPECT_EQ(list->GetTopIndex(), 0);
  EXPECT_TRUE(Combo->GetDroppedDown());
  TRect thumb = list->ThumbRect();
  Screen.Press(list, thumb.Left + 1, thumb.Top + 1);
  // Dragged as far as the bar goes, the thumb gives the largest top row, 12 - 8 = 4.
  Screen.MoveTo(list, thumb.Left + 1, bar.Bottom - 1);
  Screen.Release(list, thumb.Left + 1, bar.Bottom - 1);
  EXPECT_EQ(list->GetTopIndex(), 4);
  WindowSystem().InjectMouseWheel(Form->GetHandle(), Point(list->GetLeft() + 10, list->GetTop() + 10), 120);
  Screen.ProcessMessages();
  // A positive notch goes back three rows, from 4 to 1, which keeps item 2 in view for the click.
  EXPECT_EQ(list->GetTopIndex(), 1);
  ClickItem(2);
  EXPECT_EQ(Combo->GetText(), "Three");
  EXPECT_FALSE(Combo->GetDroppedDown());
}

TEST_F(ComboBoxTest, TheListOpensBelowAboveOrShortenedInsideTheForm) {
  for (int i = 5; i < 12; ++i) Combo->GetItems()->Add(kNumbers[i]);
  Combo->SetDropDownCount(12);
  Other->SetVisible(false);
  Form->SetBounds(0, 0, 300, 330);
  struct TCase {
    const char* Where;
    int Top;
    bool Below;
    bool Whole;
  } cases[] = {{"near the top", 10, true, true}, {"near the bottom", 300, false, true},
               {"in the middle", 150, true, false}, {"a little below the middle", 175, false, false}};
  // The row height depends on the font, so it is measured on a list opened once. That list is
  // closed again, so each case below starts with a closed box.
  const int ih = [&] {
    Screen.Click(Combo);
    int h = Combo->GetListBox()->GetItemHeight();
    Screen.PressKey(VK_ESCAPE);
    return h;
  }();
  // These two checks guard the positions in the table: were the rows much smaller or larger, the
  // cases would no longer need the side and length they name.
  ASSERT_GT(12 * ih + 2 + 30, Form->GetClientHeight() / 2);  // no side has room for all twelve
  ASSERT_LT(12 * ih + 2, 290);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Where);
    Combo->SetTop(c.Top);
    Screen.Wait(1000);  // apart from the last click: no double click
    Screen.Click(Combo);
    TComboListBox* list = Combo->GetListBox();
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->GetTop(), 0);
    EXPECT_LE(list->GetTop() + list->GetHeight(), Form->GetClientHeight());
    // The list counts as below when its top is at or past the bottom edge of the box. The last two
    // cases fit on neither side, so their list is cut to fewer than twelve rows.
    EXPECT_EQ(list->GetTop() >= Combo->GetTop() + Combo->GetHeight(), c.Below);
    EXPECT_EQ(list->GetRowCount() == 12, c.Whole);
    Screen.PressKey(VK_ESCAPE);
  }
}

TEST_F(ComboBoxTest, TheWheelOverAClosedBoxPicksTheNextItemAlsoWithoutTheFocus) {
  Other->SetStyle(csDropDownList);
  for (int i = 0; i < 3; ++i) Other->GetItems()->Add(kNumbers[i]);
  Other->SetItemIndex(0);
  TLog changes;
  Other->SetOnChange([&](TObject*) { changes.push_back(Other->GetText()); });
  ASSERT_TRUE(Combo->Focused());
  // The position is given in the form's coordinates, over the second box, while the first one
  // keeps the focus.
  const TPoint over{Other->GetLeft() + 20, Other->GetTop() + 5};
  // From item 0 the notches lead to 1 and 2, the third finds no next item and reports nothing, and
  // the last one goes back to 1.
  for (int delta : {-120, -120, -120, 120}) {
    WindowSystem().InjectMouseWheel(Form->GetHandle(), over, delta);
    Screen.ProcessMessages();
  }
  EXPECT_EQ(changes, (TLog{"Two", "Three", "Two"}));  // the last item stays the last
  EXPECT_TRUE(Combo->Focused());
  EXPECT_TRUE(Log.empty());
}

TEST_F(ComboBoxTest, TheDropButtonGrowsWithTheFontButLeavesTheTextItsRoom) {
  EXPECT_EQ(Combo->GetButtonRect().Width(), kDropButtonWidth);
  // A larger font makes the box taller, and the button would like to grow with it. The widths set
  // below decide how much of that it gets.
  Combo->GetFont()->SetSize(40);
  // A box made just wide enough for its widest item at the default margin
  // keeps the text's room.
  Combo->SetWidth(Combo->GetCanvas()->TextWidth("Three") + 23);
  EXPECT_EQ(Combo->GetButtonRect().Width(), kDropButtonWidth);
  Combo->SetWidth(Combo->GetCanvas()->TextWidth("Three") + 33);
  // Ten pixels more than in the case before, and all ten go to the button, since the text already
  // has its room.
  EXPECT_EQ(Combo->GetButtonRect().Width(), kDropButtonWidth + 10);
  Combo->SetWidth(600);
  // With width to spare, only the height inside the borders sets the button's width.
  EXPECT_EQ(Combo->GetButtonRect().Width(), DropButtonWidthFor(Combo->GetHeight() - 2 * kEditBorder));
  // The arrow grows too: its dark rows span more than a third of the button.
  const TRect b = Combo->GetButtonRect();
  int dark = 0;
  // Counts columns, not pixels: the inner loop stops at the first dark pixel, so each column adds
  // at most one.
  for (int x = b.Left; x < b.Right; ++x)
    for (int y = b.Top; y < b.Bottom; ++y)
      if (Screen.Pixel(Combo, x, y) == ColorToPixel(clBtnText)) {
        ++dark;
        break;
      }
  EXPECT_GT(dark, b.Width() / 3);
}

TEST_F(ComboBoxTest, TheOpenListShowsOnTheFormAboveItsSiblings) {
  // A panel made after the box lies above it in the form's order.
  auto* panel = new TPanel(Form.get());
  panel->SetParent(Form.get());
  // The panel spans the form's width from y = 30 to 130, across the area where the list opens.
  panel->SetBounds(0, 30, 300, 100);
  Screen.Click(Combo);
  TComboListBox* list = Combo->GetListBox();
  // ItemRect is relative to the list, so the list's top is added when the form's screenshot is
  // read.
  TRect hot = list->ItemRect(3);
  Screen.MoveTo(list, 10, hot.Top + 2);
  auto shot = Screen.Screenshot(Form.get());
  auto at = [&](int x, int y) { return shot->ScanLine(y)[x]; };
  int left = list->GetLeft(), top = list->GetTop();
  EXPECT_EQ(at(left, top + 5), ColorToPixel(clWindowFrame));                    // its border
  // 100 pixels in is still within the list's width of 120 but well to the right of the short text,
  // so the background is read.
  EXPECT_EQ(at(left + 100, top + hot.Top + 1), ColorToPixel(clHighlight));      // the lit item
  EXPECT_EQ(at(left + 100, top + list->ItemRect(0).Top + 1), ColorToPixel(clWindow));
  EXPECT_EQ(at(left + 150, top + 5), ColorToPixel(clBtnFace));                  // the panel beside it
  Screen.PressKey(VK_ESCAPE);
  // A new screenshot is needed, as the earlier one still holds the open list. The same point now
  // shows the panel again.
  EXPECT_EQ(Screen.Screenshot(Form.get())->ScanLine(top + hot.Top + 1)[left + 100], ColorToPixel(clBtnFace));
}

TEST_F(ComboBoxTest, HandlersMayFillTheListOrFreeTheBox) {
  // The handler swaps five items for one before the list is laid out, so the list opens with a
  // single row.
  Combo->SetOnDropDown([this](TObject*) {
    Combo->GetItems()->Clear();
    Combo->GetItems()->Add("Fresh");
  });
  Screen.Click(Combo);
  ASSERT_TRUE(Combo->GetDroppedDown());
  EXPECT_EQ(Combo->GetListBox()->GetRowCount(), 1);
  // The handler clears itself and then frees the box while both are in use. The caller has to keep
  // the running handler alive and must not touch the box once it returns.
  Combo->SetOnChange([this](TObject*) {
    Combo->SetOnChange(nullptr);
    delete Combo;
    Combo = nullptr;
  });
  ClickItem(0);
  EXPECT_EQ(Combo, nullptr);
  Screen.Click(Form.get(), 50, 20);  // the form goes on working
  // Only the second box is left on the form.
  EXPECT_EQ(Form->GetControlCount(), 1);

  // A form freed with a list open takes the list with it.
  Other->GetItems()->Add("Last");
  Screen.Focus(Other);
  Screen.PressKey(VK_F4);
  ASSERT_TRUE(Other->GetDroppedDown());
  // The form goes while the list is still open; processing messages afterwards shows that nothing
  // left in the queue needs the freed controls.
  Form.reset();
  Screen.ProcessMessages();
}

TEST_F(ComboBoxTest, HeightFollowsTheFontAlsoWithoutAWindow) {
  EXPECT_EQ(Combo->GetHeight(), EditHeightFor(Combo->GetFont()));
  // The written height is not kept; the font alone decides.
  Combo->SetHeight(60);
  EXPECT_EQ(Combo->GetHeight(), EditHeightFor(Combo->GetFont()));
  // With no owner, parent or window, the height still has to be worked out from the font.
  TComboBox loose(nullptr);
  int before = loose.GetHeight();
  loose.GetFont()->SetSize(20);
  EXPECT_GT(loose.GetHeight(), before);
  EXPECT_EQ(loose.GetHeight(), EditHeightFor(loose.GetFont()));
  loose.SetDroppedDown(true);  // nowhere to show it
  EXPECT_FALSE(loose.GetDroppedDown());
}

// A page is DropDownCount rows, and a form file may make that any positive int.
TEST_F(ComboBoxTest, APageOfTheLargestDropDownCountGoesToTheEnds) {
  // Adding such a page to item 1 would overflow an int, so the step has to be limited to the items
  // without forming that sum. The page keys then simply reach the last item, 4, and the first, 0.
  SetPropValue(Combo, "DropDownCount", TValue(static_cast<long long>(INT_MAX)));
  Combo->SetItemIndex(1);
  Screen.PressKey(VK_NEXT);
  EXPECT_EQ(Combo->GetItemIndex(), 4);
  Screen.PressKey(VK_PRIOR);
  EXPECT_EQ(Combo->GetItemIndex(), 0);
  Screen.PressKey(VK_F4);
  ASSERT_TRUE(Combo->GetDroppedDown());
  // In the open list the page key only moves the highlight; Enter then picks the item.
  Screen.PressKey(VK_NEXT);
  Screen.PressKey(VK_RETURN);
  EXPECT_EQ(Combo->GetItemIndex(), 4);
}

TEST_F(ComboBoxTest, FormFilesStoreTheSelectionAndLoadItInAnyOrder) {
  std::unique_ptr<TComponent> made(TClassRegistry::Instance().Create("TComboBox", nullptr));
  auto* combo = dynamic_cast<TComboBox*>(made.get());
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(FindPropInfo(combo, "ItemIndex")->IsStored(combo));
  EXPECT_FALSE(FindPropInfo(combo, "DropDownCount")->IsStored(combo));
  // While loading, an index may come before the items it refers to and is kept until Loaded.
  combo->SetLoading(true);
  SetPropValue(combo, "ItemIndex", TValue(1LL));  // before its items
  SetPropValue(combo, "Style", TValue(static_cast<long long>(csDropDownList)));
  combo->GetItems()->Add("a");
  combo->GetItems()->Add("b");
  combo->SetLoading(false);
  // Both items exist by now, so the kept index 1 selects "b".
  combo->Loaded();
  EXPECT_EQ(combo->GetText(), "b");
  // The index already carries the selection in list style, so neither Text nor Caption is stored
  // as well.
  EXPECT_FALSE(FindPropInfo(combo, "Text")->IsStored(combo));
  EXPECT_FALSE(FindPropInfo(combo, "Caption")->IsStored(combo));
  EXPECT_TRUE(FindPropInfo(combo, "ItemIndex")->IsStored(combo));
  // The count has to be positive, and writing through the property checks it too.
  EXPECT_THROW(SetPropValue(combo, "DropDownCount", TValue(0LL)), ERangeError);
}

}  // namespace
}  // namespace plat
