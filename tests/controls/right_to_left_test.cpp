// Controls reading right to left: the mode a control takes from its parent or
// the locale, an edit whose text sits at the right and whose caret follows
// pango's bidirectional layout, a popup menu opening to the left of the point.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backends/headless.h"
#include "platform/classes/form_file.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/menu.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/panel.h"
#include "platform/controls/spin_edit.h"
#include "platform/system/locale.h"

namespace plat {
namespace {

class RightToLeft : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(0, 0, 300, 200);
    Panel = new TPanel(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetBounds(0, 0, 300, 200);
    Edit = new TEdit(Panel);
    Edit->SetParent(Panel);
    Edit->SetBounds(10, 10, 200, 0);
    Form->Show();
    Screen.ProcessMessages();
  }
  // The leftmost and rightmost columns of the edit with text ink (not the
  // background, not the border).
  std::pair<int, int> Ink() {
    const std::uint32_t back = ColorToPixel(Edit->GetColor());
    int left = Edit->GetWidth(), right = -1;
    for (int x = 3; x < Edit->GetWidth() - 3; ++x)
      for (int y = 3; y < Edit->GetHeight() - 3; ++y)
        if (Screen.Pixel(Edit, x, y) != back) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return {left, right};
  }

  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TPanel* Panel = nullptr;
  TEdit* Edit = nullptr;
};

TEST_F(RightToLeft, ChildrenFollowTheirParentUntilTheyChooseTheirOwn) {
  EXPECT_EQ(Edit->GetBiDiMode(), bdLeftToRight);
  EXPECT_FALSE(Edit->UseRightToLeftReading());
  Panel->SetBiDiMode(bdRightToLeft);
  EXPECT_TRUE(Edit->GetParentBiDiMode());
  EXPECT_TRUE(Edit->UseRightToLeftReading());
  Edit->SetBiDiMode(bdLeftToRight);
  EXPECT_FALSE(Edit->GetParentBiDiMode());
  EXPECT_FALSE(Edit->UseRightToLeftReading());
  Edit->SetParentBiDiMode(true);
  EXPECT_TRUE(Edit->UseRightToLeftReading());
  // From the locale: the locale settings' language decides.
  Panel->SetBiDiMode(bdFromLocale);
  LoadFormatSettings("he_IL");
  EXPECT_TRUE(Edit->UseRightToLeftReading());
  LoadFormatSettings("fr_FR");
  EXPECT_FALSE(Edit->UseRightToLeftReading());
  ResetFormatSettings();
  // Stored only where a control does not follow its parent.
  Form->SetName("Form1");
  Panel->SetName("Panel1");
  Edit->SetName("Edit1");
  const std::string text = WriteComponentToText(Form.get());
  EXPECT_NE(text.find("BiDiMode = bdFromLocale"), std::string::npos);
  EXPECT_EQ(text.find("BiDiMode", text.find("object Edit1")), std::string::npos);
  std::unique_ptr<TComponent> back(ReadComponentFromText(text, nullptr));
  auto* panel = dynamic_cast<TPanel*>(back->FindComponent("Panel1"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetBiDiMode(), bdFromLocale);
  EXPECT_FALSE(panel->GetParentBiDiMode());
}

TEST_F(RightToLeft, AnEditShowsItsTextAtTheRightAndPlacesTheCaretByTheBidiLayout) {
  Screen.Focus(Edit);
  Screen.Type("12/31");
  const auto [ltrLeft, ltrRight] = Ink();
  EXPECT_LT(ltrLeft, 10);
  Panel->SetBiDiMode(bdRightToLeft);
  Screen.ProcessMessages();
  const auto [rtlLeft, rtlRight] = Ink();
  EXPECT_GT(rtlLeft, Edit->GetWidth() / 2);
  EXPECT_GE(rtlRight, Edit->GetWidth() - 8);

  // Hebrew runs right to left: after typing, the caret (the logical end) is
  // at the text's left; a press at the text's right edge puts it before the
  // first letter.
  Screen.PressKey('A', {ssCtrl});
  Screen.Type("\u05E9\u05DC\u05D5\u05DD");  // shalom
  EXPECT_EQ(Edit->GetSelStart(), 4);
  const auto [heLeft, heRight] = Ink();
  Screen.Click(Edit, heRight, Edit->GetHeight() / 2);
  EXPECT_EQ(Edit->GetSelStart(), 0);
  Screen.Click(Edit, heLeft, Edit->GetHeight() / 2);
  EXPECT_EQ(Edit->GetSelStart(), 4);
  Screen.PressKey(VK_BACK);
  EXPECT_EQ(Edit->GetText(), "\u05E9\u05DC\u05D5");
}

TEST_F(RightToLeft, SpinAndDropDownButtonsStandOnTheLeft) {
  auto* spin = new TSpinEdit(Panel);
  spin->SetParent(Panel);
  spin->SetBounds(10, 50, 100, 0);
  spin->SetMinValue(1);
  spin->SetMaxValue(9999);
  spin->SetValue(2005);
  auto* combo = new TComboBox(Panel);
  combo->SetParent(Panel);
  combo->SetBounds(10, 90, 120, 0);
  combo->SetStyle(csDropDownList);
  for (const char* m : {"January", "February"}) combo->GetItems()->Add(m);
  combo->SetItemIndex(0);
  Panel->SetBiDiMode(bdRightToLeft);
  Screen.ProcessMessages();
  // The upper half of the button column, a few pixels in from the left edge.
  Screen.Click(spin, 5, 5);
  EXPECT_EQ(spin->GetValue(), 2006);
  Screen.Click(combo, 6, combo->GetHeight() / 2);
  EXPECT_TRUE(combo->GetDroppedDown());
  Screen.PressKey(VK_ESCAPE);
  Panel->SetBiDiMode(bdLeftToRight);
  Screen.ProcessMessages();
  Screen.Click(spin, spin->GetWidth() - 5, 5);
  EXPECT_EQ(spin->GetValue(), 2007);
}

TEST_F(RightToLeft, APopupMenuOpensToTheLeftOfThePoint) {
  auto* menu = new TPopupMenu(Form.get());
  auto* item = new TMenuItem(Form.get());
  item->SetCaption("Light this day");
  menu->GetItems()->Add(item);
  Edit->SetPopupMenu(menu);
  Screen.Click(Edit, 150, 5, mbRight);
  ASSERT_TRUE(menu->IsOpen());
  const TRect ltr = menu->LevelBounds(0);
  Screen.PressKey(VK_ESCAPE);
  Panel->SetBiDiMode(bdRightToLeft);
  Screen.Click(Edit, 150, 5, mbRight);
  ASSERT_TRUE(menu->IsOpen());
  const TRect rtl = menu->LevelBounds(0);
  Screen.PressKey(VK_ESCAPE);
  EXPECT_EQ(rtl.Width(), ltr.Width());
  EXPECT_EQ(rtl.Right, ltr.Left);  // its right edge at the point
}

}  // namespace
}  // namespace plat
