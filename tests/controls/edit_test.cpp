// The one-line edit box driven as a person would: typing, editing keys,
// selection by keyboard and mouse, limits, focus and its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/metrics.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/theme.h"
#include "platform/winapi/winapi.h"

namespace plat {
namespace {

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(0, 0, 300, 120);
    Edit = Add(10, 10, 200);
    Edit->SetOnChange([this](TObject*) { Changes.push_back(Edit->GetText()); });
    Form->Show();  // focuses Edit, the first in tab order
  }
  TEdit* Add(int left, int top, int width) {
    auto* e = new TEdit(Form.get());
    e->SetParent(Form.get());
    e->SetBounds(left, top, width, 0);
    return e;
  }
  // The client x of the caret place before character `index` of the text.
  int XAt(int index) {
    TCanvas c;
    c.SetFont(Edit->GetFont());
    std::string t = Edit->GetText();
    return kEditBorder + kEditPadding + c.TextWidth(t.substr(0, static_cast<std::size_t>(index)));
  }
  void Key(unsigned vk, TShiftState shift = {}) { Screen.PressKey(vk, shift); }

  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TEdit* Edit = nullptr;
  std::vector<std::string> Changes;
};

TEST_F(EditTest, TypingAndEditingKeysChangeTheTextWithOneOnChangeEach) {
  ASSERT_TRUE(Edit->Focused());
  Screen.Type("abc");
  Key(VK_LEFT);
  Key(VK_LEFT);
  Screen.Type("X");  // aXbc
  Key(VK_HOME);
  Key(VK_DELETE);  // Xbc
  Key(VK_END);
  Key(VK_BACK);  // Xb
  Key(VK_BACK);  // X
  EXPECT_EQ(Changes, (std::vector<std::string>{"a", "ab", "abc", "aXbc", "Xbc", "Xb", "X"}));
  EXPECT_EQ(Edit->GetSelStart(), 1);
  EXPECT_TRUE(Edit->GetModified());

  // Keys that change nothing fire nothing: Backspace at the start, Delete at the end.
  Key(VK_END);
  Key(VK_DELETE);
  Key(VK_HOME);
  Key(VK_BACK);
  EXPECT_EQ(Changes.size(), 7u);

  // Code writes fire too, once per real change, and put the caret at the start.
  Edit->SetText("from code");
  Edit->SetText("from code");
  EXPECT_EQ(Changes.back(), "from code");
  EXPECT_EQ(Changes.size(), 8u);
  EXPECT_EQ(Edit->GetSelStart(), 0);
}

TEST_F(EditTest, CaretMovesByCharactersInUtf8Text) {
  Screen.Type("aé€b");
  EXPECT_EQ(Edit->GetText(), "aé€b");
  EXPECT_EQ(Edit->GetTextLength(), 4);
  EXPECT_EQ(Edit->GetSelStart(), 4);
  Key(VK_LEFT);
  Key(VK_BACK);  // the euro sign, three bytes, goes whole
  EXPECT_EQ(Edit->GetText(), "aéb");
  Key(VK_LEFT, {ssShift});
  EXPECT_EQ(Edit->GetSelText(), "é");
  EXPECT_EQ(Edit->GetSelStart(), 1);
  EXPECT_EQ(Edit->GetSelLength(), 1);
  Screen.Type("ü");
  EXPECT_EQ(Edit->GetText(), "aüb");
  Edit->SetSelStart(2);
  Edit->SetSelLength(9);  // clamped to the end
  EXPECT_EQ(Edit->GetSelText(), "b");
}

TEST_F(EditTest, ShiftArrowsSelectAndTypingReplacesTheSelection) {
  Screen.Type("hello world");
  Key(VK_HOME);
  for (int i = 0; i < 5; ++i) Key(VK_RIGHT, {ssShift});
  EXPECT_EQ(Edit->GetSelText(), "hello");
  Screen.Type("J");
  EXPECT_EQ(Edit->GetText(), "J world");
  Key(VK_END, {ssShift});  // from the caret after J to the end
  EXPECT_EQ(Edit->GetSelText(), " world");
  Key(VK_LEFT);  // collapses to the selection's start
  EXPECT_EQ(Edit->GetSelStart(), 1);
  EXPECT_EQ(Edit->GetSelLength(), 0);
  Key(VK_END);
  Key(VK_LEFT, {ssShift, ssCtrl});  // a word at a time
  EXPECT_EQ(Edit->GetSelText(), "world");
  Key(VK_BACK);
  EXPECT_EQ(Edit->GetText(), "J ");
}

TEST_F(EditTest, MouseDragSelectsAndTypingReplacesIt) {
  Edit->SetText("hello world");
  int y = Edit->GetHeight() / 2;
  Screen.Press(Edit, XAt(6), y);
  Screen.MoveTo(Edit, XAt(11) + 30, y);  // past the end of the text
  Screen.Release();
  EXPECT_EQ(Edit->GetSelText(), "world");
  Screen.Type("there");
  EXPECT_EQ(Edit->GetText(), "hello there");

  // Shift+click extends from the caret; a plain click collapses.
  Screen.Wait(600);
  Screen.Click(Edit, XAt(0), y);
  Screen.Wait(600);
  WindowSystem().InjectKey(VK_SHIFT, true);
  Screen.Click(Edit, XAt(5), y);
  WindowSystem().InjectKey(VK_SHIFT, false);
  EXPECT_EQ(Edit->GetSelText(), "hello");

  // A double click takes the word under the pointer.
  Screen.Wait(600);
  Screen.DoubleClick(Edit, XAt(8), y);
  EXPECT_EQ(Edit->GetSelText(), "there");
}

TEST_F(EditTest, MaxLengthLimitsTypingButNotCode) {
  Edit->SetMaxLength(3);
  Screen.Type("abcd");
  EXPECT_EQ(Edit->GetText(), "abc");
  EXPECT_EQ(Changes.size(), 3u);
  Key(VK_LEFT, {ssShift});
  Screen.Type("Z");  // replacing a selection fits
  EXPECT_EQ(Edit->GetText(), "abZ");
  Edit->SetText("longer than three");
  EXPECT_EQ(Edit->GetText(), "longer than three");
  Key(VK_END);
  Key(VK_BACK);  // deleting from an over-long text still works
  EXPECT_EQ(Edit->GetText(), "longer than thre");
}

TEST_F(EditTest, ReadOnlyRefusesEveryChangeButMovesAndSelects) {
  Edit->SetText("fixed");
  Changes.clear();
  Edit->SetReadOnly(true);
  Key(VK_END);
  Screen.Type("x");
  Key(VK_BACK);
  Key(VK_HOME);
  Key(VK_DELETE);
  Key(VK_END, {ssShift});
  EXPECT_EQ(Edit->GetText(), "fixed");
  EXPECT_TRUE(Changes.empty());
  EXPECT_EQ(Edit->GetSelText(), "fixed");
  EXPECT_FALSE(Edit->GetModified());
}

TEST_F(EditTest, OnKeyPressSeesEnterAsThirteenAndMayChangeOrSwallowKeys) {
  std::vector<char32_t> seen;
  Edit->SetOnKeyPress([&](TObject*, char32_t& key) {
    seen.push_back(key);
    if (key == U'a') key = U'b';
    if (key == U'x') key = 0;
  });
  Screen.Type("ax\nc");
  EXPECT_EQ(seen, (std::vector<char32_t>{U'a', U'x', 13, U'c'}));
  EXPECT_EQ(Edit->GetText(), "bc");  // Enter inserted nothing
}

TEST_F(EditTest, KeyboardFocusSelectsAllAndAClickPlacesTheCaret) {
  Edit->SetText("first");
  TEdit* second = Add(10, 50, 200);
  second->SetText("second");
  Screen.Tab();
  ASSERT_TRUE(second->Focused());
  EXPECT_EQ(second->GetSelText(), "second");
  Screen.Type("new");  // typing over the selection replaces the old value
  EXPECT_EQ(second->GetText(), "new");

  Screen.Click(Edit, XAt(2), Edit->GetHeight() / 2);
  ASSERT_TRUE(Edit->Focused());
  EXPECT_EQ(Edit->GetSelLength(), 0);
  EXPECT_EQ(Edit->GetSelStart(), 2);

  second->SetAutoSelect(false);
  second->SetSelStart(1);
  Screen.Tab();
  ASSERT_TRUE(second->Focused());
  EXPECT_EQ(second->GetSelLength(), 0);
}

TEST_F(EditTest, HeightFollowsTheFontAlsoWithoutParentOrWindow) {
  struct TCase {
    const char* Name;
    int Size;
  };
  for (TCase c : {TCase{"DejaVu Sans", 8}, TCase{"DejaVu Serif", 20}}) {
    SCOPED_TRACE(c.Name);
    TEdit loose(nullptr);
    loose.GetFont()->SetName(c.Name);
    loose.GetFont()->SetSize(c.Size);
    TCanvas canvas;
    canvas.SetFont(loose.GetFont());
    EXPECT_EQ(loose.GetHeight(), canvas.TextHeight("Wg") + 2 * (kEditBorder + kEditPadding));
    EXPECT_EQ(loose.GetHeight(), EditHeightFor(loose.GetFont()));
    EXPECT_FALSE(loose.HandleAllocated());
  }
  // On a form, through its font, and an explicit height does not stick.
  int small = Edit->GetHeight();
  Edit->GetFont()->SetSize(20);
  EXPECT_GT(Edit->GetHeight(), small);
  EXPECT_EQ(Edit->GetHeight(), EditHeightFor(Edit->GetFont()));
  Edit->SetHeight(100);
  EXPECT_EQ(Edit->GetHeight(), EditHeightFor(Edit->GetFont()));
  Edit->SetAutoSize(false);
  Edit->SetHeight(100);
  EXPECT_EQ(Edit->GetHeight(), 100);
}

TEST_F(EditTest, HandlersMayReplaceThemselvesOrFreeTheEditWhileItIsTyping) {
  int second = 0;
  Edit->SetOnChange([&](TObject*) {
    Edit->SetOnChange([&](TObject*) { ++second; });
  });
  Screen.Type("ab");
  EXPECT_EQ(second, 1);

  Edit->SetOnChange([&](TObject*) {
    delete Edit;
    Edit = nullptr;
  });
  Screen.Type("cd");  // the second key goes to whatever has the focus now
  EXPECT_EQ(Edit, nullptr);

  TEdit* other = Add(10, 50, 100);
  other->SetOnKeyPress([&](TObject*, char32_t&) { delete other; });
  Screen.Focus(other);
  Screen.Type("x");
  SUCCEED();
}

TEST_F(EditTest, PaintsASunkenBorderTextSelectionAndGreyWhenDisabled) {
  Edit->SetText("WWWW");
  const int w = Edit->GetWidth(), h = Edit->GetHeight();
  // The darkest channel among the text's first columns: black text reaches
  // near 0, grey text never goes below its own grey.
  auto darkest = [&] {
    int d = 255;
    for (int y = 4; y < h - 4; ++y)
      for (int x = 4; x < XAt(4); ++x) {
        std::uint32_t p = Screen.Pixel(Edit, x, y);
        d = std::min({d, int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)});
      }
    return d;
  };
  Screen.Focus(Form.get());  // no focus: no caret, no selection shown
  EXPECT_EQ(Screen.Pixel(Edit, 0, 0), ColorToPixel(clBtnShadow));
  EXPECT_EQ(Screen.Pixel(Edit, 1, 1), ColorToPixel(cl3DDkShadow));
  EXPECT_EQ(Screen.Pixel(Edit, w - 1, h - 1), ColorToPixel(clBtnHighlight));
  EXPECT_EQ(Screen.Pixel(Edit, w - 2, h - 2), ColorToPixel(cl3DLight));
  EXPECT_EQ(Screen.Pixel(Edit, w - 10, h / 2), ColorToPixel(clWindow));
  EXPECT_LT(darkest(), 60);

  Edit->SelectAll();
  Edit->SetHideSelection(false);
  EXPECT_EQ(Screen.Pixel(Edit, XAt(4) - 1, h - 5), ColorToPixel(clHighlight));
  EXPECT_EQ(Screen.Pixel(Edit, XAt(4) + 3, h - 5), ColorToPixel(clWindow));

  Edit->SetSelLength(0);
  Edit->SetEnabled(false);
  int grey = GetRValue(ColorToRGB(clGrayText));
  EXPECT_GE(darkest(), grey);
  EXPECT_LT(darkest(), grey + 60);
}

TEST_F(EditTest, LongTextScrollsSoTheCaretStaysInView) {
  Edit->SetWidth(80);
  Screen.Type("WWWWWWWWWWWWWWWWWWWW     ");  // ends in blanks: the caret stands alone
  const int h = Edit->GetHeight();
  auto caretColumn = [&](int x) {
    for (int y = 4; y < h - 4; ++y)
      if (Screen.Pixel(Edit, x, y) != ColorToPixel(clWindowText)) return false;
    return true;
  };
  int found = -1;
  for (int x = 4; x < 80 - 4; ++x)
    if (caretColumn(x)) found = x;
  EXPECT_GT(found, 40);  // at the right end, not past the edge
  Key(VK_HOME);
  EXPECT_TRUE(caretColumn(4));
}

}  // namespace
}  // namespace plat
