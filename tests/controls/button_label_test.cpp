// Buttons and labels driven as a person would: clicks that count and clicks
// that do not, Space and Enter, the form's Default and Cancel buttons,
// modal results, and label accelerators and sizing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/timer.h"

namespace plat {
namespace {

// These tests act on buttons and labels through a headless screen and read back the clicks, focus,
// sizes and pixels that result. The fixture builds one form with an edit and two buttons, and each
// button's handler appends its caption to a shared log, so a test sees which clicks came and in
// what order. The label tests need no button, so they make their own screen and a form or a single
// parentless label.
class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(0, 0, 300, 200);
    Edit = new TEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetBounds(10, 10, 120, 0);
    Ok = MakeButton("OK", 10, 60);
    Cancel = MakeButton("Cancel", 100, 60);
    Form->Show();
  }
  TButton* MakeButton(const std::string& caption, int x, int y) {
    auto* b = new TButton(Form.get());
    b->SetParent(Form.get());
    b->SetBounds(x, y, 75, 25);
    b->SetCaption(caption);
    // The caption is captured by value, so the log shows the name given here even if a test
    // changes the button's caption later.
    b->SetOnClick([this, caption](TObject*) { Log.push_back(caption); });
    return b;
  }
  // Members are destroyed in reverse order, so declaring the screen before the form keeps it alive
  // while the form and its controls are torn down.
  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TEdit* Edit = nullptr;
  TButton* Ok = nullptr;
  TButton* Cancel = nullptr;
  std::vector<std::string> Log;
};

TEST_F(ButtonTest, APressAndReleaseOnTheButtonClicksItAndFocusesIt) {
  Screen.Press(Ok, 30, 12);
  EXPECT_TRUE(Ok->GetDown());
  EXPECT_TRUE(Log.empty());  // nothing before the release
  Screen.Release(Ok, 30, 12);
  EXPECT_FALSE(Ok->GetDown());
  EXPECT_EQ(Log, std::vector<std::string>{"OK"});
  EXPECT_TRUE(Ok->Focused());
}

TEST_F(ButtonTest, ReleasingOffTheButtonIsNoClickAndTheButtonComesUpWhenTheMouseLeaves) {
  Screen.Press(Ok, 30, 12);
  // x = 200 is beyond the button's width of 75 with the mouse still held, so the button comes up;
  // moving back inside presses it again.
  Screen.MoveTo(Ok, 200, 12);
  EXPECT_FALSE(Ok->GetDown());
  Screen.MoveTo(Ok, 30, 12);
  EXPECT_TRUE(Ok->GetDown());
  // The button is down at this moment, so it is the place of the release alone that makes this no
  // click.
  Screen.Release(Ok, 200, 12);
  EXPECT_TRUE(Log.empty());
}

TEST_F(ButtonTest, SpaceClicksOnItsReleaseAndEnterAtOnce) {
  Screen.Focus(Ok);
  // Space is sent as a separate press and release so that the state in between can be checked.
  Screen.KeyDown(VK_SPACE);
  EXPECT_TRUE(Ok->GetDown());
  EXPECT_TRUE(Log.empty());
  Screen.KeyUp(VK_SPACE);
  Screen.PressKey(VK_RETURN);
  EXPECT_EQ(Log, (std::vector<std::string>{"OK", "OK"}));
}

TEST_F(ButtonTest, EnterAndEscapeOnTheFormReachTheDefaultAndCancelButtons) {
  // With the focus in the edit, neither key goes to a button directly; it has to reach one through
  // the form.
  Screen.Focus(Edit);
  Screen.PressKey(VK_RETURN);
  Screen.PressKey(VK_ESCAPE);
  EXPECT_TRUE(Log.empty());  // neither button is Default or Cancel yet
  Ok->SetDefault(true);
  Cancel->SetCancel(true);
  Screen.PressKey(VK_RETURN);
  Screen.PressKey(VK_ESCAPE);
  EXPECT_EQ(Log, (std::vector<std::string>{"OK", "Cancel"}));
  // A disabled default button takes no key; the focused button takes Enter itself.
  Ok->SetEnabled(false);
  Screen.PressKey(VK_RETURN);
  Screen.Focus(Cancel);
  Screen.PressKey(VK_RETURN);
  // Only one entry was added: Enter did nothing while the default button was disabled, then
  // clicked the focused Cancel.
  EXPECT_EQ(Log, (std::vector<std::string>{"OK", "Cancel", "Cancel"}));
}

TEST_F(ButtonTest, AButtonWithAModalResultEndsTheModalLoopOfItsForm) {
  // SetUp has already shown the form. Hiding it gives the first modal run the same hidden start
  // that the second one gets from the end of the first.
  Form->Hide();
  Ok->SetModalResult(mrOk);
  Cancel->SetModalResult(mrCancel);
  Cancel->SetCancel(true);
  struct TCase {
    bool Escape;
    TModalResult Expected;
  };
  for (TCase c : {TCase{false, mrOk}, TCase{true, mrCancel}}) {
    // The person acts while the loop runs: a timer inside the loop stands for them.
    TTimer timer(nullptr);
    timer.SetInterval(50);
    timer.SetOnTimer([&](TObject*) {
      // The timer is stopped before acting, so that one run of the loop gets one action and no
      // later tick repeats it.
      timer.SetEnabled(false);
      if (c.Escape) Screen.PressKey(VK_ESCAPE);
      else Screen.Click(Ok);
    });
    // This has to come before ShowModal, which does not return until a button has ended the loop.
    timer.SetEnabled(true);
    EXPECT_EQ(ShowModal(Form.get()), c.Expected);
    EXPECT_FALSE(Form->GetVisible());
  }
}

// A button's caption marks its accelerator as a label's does: "&Delete"
// shows "Delete" with the D underlined ("&&" an ampersand), and Alt with the
// letter presses the button from wherever the focus is.
TEST_F(ButtonTest, TheCaptionsAcceleratorIsUnderlinedAndAltWithItPressesTheButton) {
  TButton* del = MakeButton("&Delete", 10, 100);
  MakeButton("Save && &close", 100, 100);
  TButton* plain = MakeButton("Delete", 10, 140);
  Screen.ProcessMessages();
  // The same picture as the plain caption but for the underline under the D.
  auto marked = Screen.Screenshot(del);
  auto unmarked = Screen.Screenshot(plain);
  int rowsDiffering = 0, lastRow = -1;
  for (int y = 0; y < marked->GetHeight(); ++y) {
    bool differs = false;
    for (int x = 0; x < marked->GetWidth(); ++x) differs |= marked->ScanLine(y)[x] != unmarked->ScanLine(y)[x];
    if (differs) {
      ++rowsDiffering;
      lastRow = y;
    }
  }
  EXPECT_EQ(rowsDiffering, 1);
  int underlined = 0;
  for (int x = 0; x < marked->GetWidth(); ++x) underlined += marked->ScanLine(lastRow)[x] != unmarked->ScanLine(lastRow)[x];
  EXPECT_GT(underlined, 3);
  EXPECT_LT(underlined, 15);  // one letter, not the word

  Screen.Focus(Edit);
  Screen.PressKey('D', TShiftState{ssAlt});
  EXPECT_EQ(Log, std::vector<std::string>{"&Delete"});
  Screen.PressKey('C', TShiftState{ssAlt});
  EXPECT_EQ(Log, (std::vector<std::string>{"&Delete", "Save && &close"}));
  Screen.PressKey('S', TShiftState{ssAlt});  // "&&" marks nothing
  del->SetEnabled(false);
  Screen.PressKey('D', TShiftState{ssAlt});
  EXPECT_EQ(Log.size(), 2u);
  Screen.PressKey('D');  // without Alt the letter is typed
  EXPECT_EQ(Log.size(), 2u);
}

TEST(Label, AnAcceleratorIsUnderlinedAndAltWithItFocusesTheFocusControl) {
  THeadlessScreen screen;
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 300, 120);
  auto* first = new TEdit(form.get());
  first->SetParent(form.get());
  first->SetBounds(100, 10, 100, 0);
  auto* second = new TEdit(form.get());
  second->SetParent(form.get());
  second->SetBounds(100, 50, 100, 0);
  auto* label = new TLabel(form.get());
  label->SetParent(form.get());
  label->SetBounds(10, 54, 0, 0);
  // The single & marks the P as the accelerator and is not shown, while && stands for one visible
  // &.
  label->SetCaption("&Place && time");
  label->SetFocusControl(second);
  form->Show();
  EXPECT_EQ(label->DisplayText(), "Place & time");
  EXPECT_EQ(label->AccelChar(), U'P');
  // The focus starts in the other edit, so the later move to the second one can only come from
  // Alt+P.
  EXPECT_TRUE(first->Focused());
  screen.PressKey('P', TShiftState{ssAlt});
  EXPECT_TRUE(second->Focused());
  // The underline: dark pixels in the row under the "P" and not under "l".
  const int underline = label->GetHeight() - 2;
  bool under = false;
  // The pixel at x = 30 in the same row serves as the background; one differing pixel among x = 0
  // to 5 is enough.
  for (int x = 0; x < 6; ++x) under |= screen.Pixel(label, x, underline) != screen.Pixel(label, 30, underline);
  EXPECT_TRUE(under);
  // Freeing the focus control leaves no dangling reference.
  delete second;
  EXPECT_EQ(label->GetFocusControl(), nullptr);
  // There is nothing to focus now, so the key merely has to be survived.
  screen.PressKey('P', TShiftState{ssAlt});
}

TEST(Label, AutoSizeFollowsTheTextAndWordWrapGrowsDownwards) {
  THeadlessScreen screen;
  TLabel label(nullptr);
  label.SetCaption("Short");
  // The height of a single line is the unit for the wrapped height further down.
  const int h = label.GetHeight();
  const int w = label.GetWidth();
  EXPECT_GT(w, 0);
  label.SetCaption("A much longer caption");
  EXPECT_GT(label.GetWidth(), w);
  EXPECT_EQ(label.GetHeight(), h);
  label.SetWordWrap(true);
  const int narrow = label.GetCanvas()->TextWidth("caption") + 2;  // the longest word fits
  label.SetWidth(narrow);
  EXPECT_EQ(label.GetWidth(), narrow);
  // "longer" and "caption" cannot share a line this narrow, nor can "much" and "longer", so at
  // least three lines result.
  EXPECT_GE(label.GetHeight(), 3 * h);
  for (const std::string& line : label.Lines()) EXPECT_LE(label.GetCanvas()->TextWidth(line), narrow) << line;
  label.SetAutoSize(false);
  label.SetCaption("x");
  EXPECT_EQ(label.GetWidth(), narrow);
}

TEST(Label, AlignmentPlacesEveryLineInTheLabelsWidth) {
  THeadlessScreen screen;
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 300, 120);
  auto* label = new TLabel(form.get());
  label->SetParent(form.get());
  // Without this the label would shrink to its text and leave no spare width in which the
  // alignments could differ.
  label->SetAutoSize(false);
  label->SetWordWrap(true);
  label->SetBounds(10, 10, 200, 60);
  label->SetCaption("Room 2.14 Wednesday");  // two lines of different widths
  form->Show();
  const int lh = label->GetCanvas()->TextHeight("Wg");
  ASSERT_EQ(label->Lines().size(), 1u);
  label->SetWidth(110);
  ASSERT_EQ(label->Lines().size(), 2u);
  // The first and last inked columns of a line of text.
  auto ink = [&](int line) {
    auto shot = screen.Screenshot(label);
    const std::uint32_t paper = screen.Pixel(label, label->GetWidth() - 1, label->GetHeight() - 1);
    int first = -1, last = -1;
    for (int x = 0; x < shot->GetWidth(); ++x)
      for (int y = line * lh; y < (line + 1) * lh && y < shot->GetHeight(); ++y)
        if (shot->ScanLine(y)[x] != paper) {
          if (first < 0) first = x;
          last = x;
        }
    return std::pair{first, last};
  };
  struct TCase {
    TAlignment Alignment;
    const char* Name;
  };
  for (const TCase c : {TCase{taLeftJustify, "left"}, TCase{taCenter, "centre"}, TCase{taRightJustify, "right"}}) {
    label->SetAlignment(c.Alignment);
    for (int line = 0; line < 2; ++line) {
      const auto [first, last] = ink(line);
      ASSERT_GE(first, 0) << c.Name << " line " << line;
      const int width = label->GetWidth();
      switch (c.Alignment) {
        case taLeftJustify: EXPECT_LE(first, 2) << c.Name << " line " << line; break;
        case taRightJustify: EXPECT_GE(last, width - 3) << c.Name << " line " << line; break;
        // Equal margins m put the ink from m to width - 1 - m, which add up to width - 1: at width
        // 110, ink from 20 to 89 gives 109.
        default: EXPECT_NEAR(first + last, width - 1, 4) << c.Name << " line " << line; break;
      }
    }
  }
}

}  // namespace
}  // namespace plat
