// The list box driven as a person would: picking by mouse and keys, the
// scroll bar and the wheel, and what code writes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backends/headless.h"
#include "platform/controls/form.h"
#include "platform/controls/list_box.h"
#include "platform/system/exceptions.h"
#include "platform/winapi/winapi.h"

namespace plat {
namespace {

// Drives a list of twenty items in a box five rows high through the headless screen and checks
// selection, scrolling and the click count. Input goes in as mouse, key or wheel events, and the
// result is read from ItemIndex, TopIndex and ItemRect, which is empty for a row out of view.
// Clicks counts OnClick, so each test can tell a choice by the user from a scroll or a write by
// code.
class ListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(0, 0, 300, 300);
    List = new TListBox(Form.get());
    List->SetParent(Form.get());
    // Five full rows plus 4 px, 2 for the edge at the top and 2 at the bottom. The row counts
    // expected below rest on this height.
    List->SetBounds(10, 10, 150, 4 + 5 * List->GetItemHeight());
    for (int i = 0; i < 20; ++i) List->GetItems()->Add("Item " + std::to_string(i));
    List->SetOnClick([this](TObject*) { ++Clicks; });
    Form->Show();
  }
  void ClickItem(int index) {
    TRect r = List->ItemRect(index);
    // A row scrolled out of view has no place to click. ASSERT leaves just this helper, so the
    // calling test runs on after such a failure.
    ASSERT_FALSE(r.IsEmpty()) << index;
    Screen.Click(List, r.Left + 10, (r.Top + r.Bottom) / 2);
  }
  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TListBox* List = nullptr;
  int Clicks = 0;
};

TEST_F(ListBoxTest, AClickSelectsTheItemUnderTheMouseFocusesTheListAndFiresOnClick) {
  ClickItem(2);
  EXPECT_EQ(List->GetItemIndex(), 2);
  EXPECT_TRUE(List->Focused());
  EXPECT_EQ(Clicks, 1);
  // The selected row is painted in the highlight colour.
  TRect r = List->ItemRect(2);
  // Both samples lie near the right end of their rows, away from the short captions, so they
  // compare backgrounds and not letters.
  EXPECT_NE(Screen.Pixel(List, r.Right - 5, (r.Top + r.Bottom) / 2),
            Screen.Pixel(List, r.Right - 5, (List->ItemRect(3).Top + List->ItemRect(3).Bottom) / 2));
}

TEST_F(ListBoxTest, KeysMoveTheSelectionWithinTheListAndScrollItIntoView) {
  Screen.Focus(List);
  struct TStep {
    unsigned Key;
    int Index;
  };
  // Page keys go by the rows in view. After End rows 15 to 19 show, so Page Up goes to 15; after
  // Home rows 0 to 4 show, so Page Down goes to 4 and then four further, to 8.
  const TStep steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_UP, 0}, {VK_UP, 0},    {VK_END, 19},
                         {VK_PRIOR, 15}, {VK_HOME, 0}, {VK_NEXT, 4}, {VK_NEXT, 8}, {VK_DOWN, 9}};
  // last starts at -1, the index of no selection, so the first Down counts as a move. Of the ten
  // keys just the second Up changes nothing, which makes nine clicks.
  int moves = 0, last = -1;
  for (const TStep& s : steps) {
    Screen.PressKey(s.Key);
    EXPECT_EQ(List->GetItemIndex(), s.Index) << "key " << s.Key;
    EXPECT_FALSE(List->ItemRect(s.Index).IsEmpty()) << "in view after key " << s.Key;
    moves += s.Index != last;
    last = s.Index;
  }
  EXPECT_EQ(Clicks, moves);  // a key that moves nothing fires nothing
}

TEST_F(ListBoxTest, TheScrollBarAndTheWheelScrollWithoutChangingTheSelection) {
  ASSERT_TRUE(List->HasScrollBar());
  List->SetItemIndex(1);
  // The middle of the bar, which sits inside the 2 px edge; the arrows are taken to be as high as
  // the bar is wide.
  const int barX = List->GetClientWidth() - 2 - TListBox::kScrollBarWidth / 2;
  const int bottom = List->GetClientHeight() - 2 - TListBox::kScrollBarWidth / 2;
  Screen.Click(List, barX, bottom);  // the down arrow: one row
  EXPECT_EQ(List->GetTopIndex(), 1);
  Screen.Hold(List, barX, bottom, 1000);  // held: it repeats
  EXPECT_GT(List->GetTopIndex(), 3);
  Screen.Click(List, barX, 2 + TListBox::kScrollBarWidth / 2);  // the up arrow
  // How far the held arrow got depends on its repeat rate, so the wheel is measured from here. One
  // notch is 120.
  const int top = List->GetTopIndex();
  Screen.Focus(List);
  WindowSystem().InjectMouseWheel(Form->GetHandle(), {50, 50}, -120);  // towards the user: down
  Screen.ProcessMessages();
  EXPECT_EQ(List->GetTopIndex(), top + TListBox::kWheelRows);
  // Ten notches up go past the first row, and the top index stops at 0.
  WindowSystem().InjectMouseWheel(Form->GetHandle(), {50, 50}, 10 * 120);
  Screen.ProcessMessages();
  EXPECT_EQ(List->GetTopIndex(), 0);
  // Dragging the thumb to the bottom shows the last rows.
  TRect bar{List->GetClientWidth() - 2 - TListBox::kScrollBarWidth, 2, List->GetClientWidth() - 2,
            List->GetClientHeight() - 2};
  // With the list at the top the thumb lies right below the up arrow, so 3 px further down takes
  // hold of it.
  Screen.Press(List, barX, bar.Top + TListBox::kScrollBarWidth + 3);
  Screen.MoveTo(List, barX, bar.Bottom);
  Screen.Release(List, barX, bar.Bottom);
  // Twenty items with five in view put the last top row at 15.
  EXPECT_EQ(List->GetTopIndex(), 20 - List->VisibleRows());
  EXPECT_EQ(List->GetItemIndex(), 1);
  EXPECT_EQ(Clicks, 0);
}

TEST_F(ListBoxTest, CodeWritesFireNothingAndAnIndexOutsideTheItemsIsRefused) {
  List->SetItemIndex(12);
  EXPECT_FALSE(List->ItemRect(12).IsEmpty());
  // The refused write must leave the old index alone, as the next line checks.
  EXPECT_THROW(List->SetItemIndex(20), EListError);
  EXPECT_EQ(List->GetItemIndex(), 12);
  // The higher index goes first, so 18 still names the same item afterwards. Both lie behind the
  // selection, which therefore stays at 12.
  List->GetItems()->Delete(19);
  List->GetItems()->Delete(18);
  EXPECT_EQ(List->GetItemIndex(), 12);
  List->GetItems()->Clear();
  EXPECT_EQ(List->GetItemIndex(), -1);
  EXPECT_FALSE(List->HasScrollBar());
  EXPECT_EQ(Clicks, 0);
}

}  // namespace
}  // namespace plat
