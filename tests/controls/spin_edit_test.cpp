// The spin box: its value rules, buttons that repeat while held, keys and
// what may be typed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/metrics.h"
#include "platform/controls/spin_edit.h"
#include "platform/graphics/theme.h"

namespace plat {
namespace {

// Drives a spin box through simulated mouse, keys and virtual time, and checks its value, its text
// and the pixels of its two buttons. The fixture's change handler appends the box's text to
// Changes, so a test can check both how many change events came and what each one showed. Waiting
// and holding advance the screen's clock, which makes the number of repeat steps exact. The form
// owns the box, and Spin is a plain pointer to it.
class SpinEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(0, 0, 300, 120);
    Spin = new TSpinEdit(Form.get());
    Spin->SetParent(Form.get());
    Spin->SetBounds(10, 10, 100, 0);
    Spin->SetOnChange([this](TObject*) { Changes.push_back(Spin->GetText()); });
    Form->Show();
  }
  TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
  void HoldUp(TMilliseconds ms) {
    TPoint p = Centre(Spin->GetUpButtonRect());
    Screen.Hold(Spin, p.X, p.Y, ms);
  }

  // Has to come before Form: members are destroyed in reverse order, so the form and its box go
  // first.
  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TSpinEdit* Spin = nullptr;
  std::vector<std::string> Changes;
};

TEST_F(SpinEditTest, TheButtonsGrowWithTheFontAndStillStep) {
  Spin->SetMaxValue(9999);
  Spin->SetMinValue(1);
  Spin->SetValue(2026);
  EXPECT_EQ(Spin->GetUpButtonRect().Width(), kSpinButtonWidth);
  Spin->GetFont()->SetSize(40);
  Spin->SetWidth(280);
  const TRect up = Spin->GetUpButtonRect();
  // The column width follows from the height inside the top and bottom borders, which the larger
  // font has increased.
  EXPECT_EQ(up.Width(), SpinButtonWidthFor(Spin->GetHeight() - 2 * kEditBorder));
  EXPECT_GT(up.Width(), 2 * kSpinButtonWidth);
  // An odd inner height cannot be halved evenly, so the two buttons may differ by one pixel.
  EXPECT_LE(std::abs(up.Height() - Spin->GetDownButtonRect().Height()), 1);
  Screen.Click(Spin, Centre(up).X, Centre(up).Y);
  EXPECT_EQ(Spin->GetValue(), 2027);
  // The arrows grow too: each one's dark columns span more than a third of
  // its button.
  for (const TRect& b : {up, Spin->GetDownButtonRect()}) {
    int dark = 0;
    for (int x = b.Left; x < b.Right; ++x)
      for (int y = b.Top; y < b.Bottom; ++y)
        if (Screen.Pixel(Spin, x, y) == ColorToPixel(clBtnText)) {
          ++dark;
          // One dark pixel is enough for a column, so the count is the arrow's width and not its
          // area.
          break;
        }
    EXPECT_GT(dark, b.Width() / 3);
  }
  // A box just wide enough for its text keeps the narrow column.
  Spin->SetWidth(Spin->GetCanvas()->TextWidth("2027") + 2 * kEditBorder + kEditPadding + kSpinButtonWidth);
  EXPECT_EQ(Spin->GetUpButtonRect().Width(), kSpinButtonWidth);
}

TEST_F(SpinEditTest, IsAnEditBaseButNotATEdit) {
  EXPECT_FALSE(Is<TEdit>(Spin));
  EXPECT_TRUE(Is<TCustomEdit>(Spin));
  EXPECT_EQ(Spin->GetText(), "0");
  EXPECT_EQ(Spin->GetIncrement(), 1);
}

TEST_F(SpinEditTest, ValueTextAndBoundsFollowTheirRules) {
  struct TCase {
    const char* Name;
    int Min, Max;
    bool WriteValue;  // else the text is written
    int Value;
    const char* Text;
    const char* ExpectText;
    int ExpectValue;
  };
  // Only SetValue clamps, and only when the bounds differ. Text is kept as written, even beyond
  // the bounds, and is judged when the value is read: what does not convert to an integer reads as
  // Min, so "abc" with Min 3 gives 3.
  const TCase cases[] = {
      {"inside", 0, 100, true, 50, "", "50", 50},
      {"above the bounds", 0, 100, true, 150, "", "100", 100},
      {"below the bounds", 10, 100, true, -5, "", "10", 10},
      {"equal bounds: no clamping", 5, 5, true, 99, "", "99", 99},
      {"both zero: no clamping", 0, 0, true, -7, "", "-7", -7},
      {"text beyond the bounds", 0, 100, false, 0, "999", "999", 999},
      {"text not a number", 3, 100, false, 0, "abc", "abc", 3},
      {"empty text", -4, 100, false, 0, "", "", -4},
      {"blanks before digits", 0, 100, false, 0, "  42", "  42", 42},
      {"beyond the integer range", 0, 0, false, 0, "99999999999", "99999999999", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A common starting text that differs from every expected one, so each case is a real change.
    // Its own change event is cleared away below.
    Spin->SetText("1");
    Spin->SetMinValue(c.Min);
    Spin->SetMaxValue(c.Max);
    EXPECT_EQ(Spin->GetText(), "1");  // the bounds never move the value
    Changes.clear();
    if (c.WriteValue) Spin->SetValue(c.Value);
    else Spin->SetText(c.Text);
    EXPECT_EQ(Spin->GetText(), c.ExpectText);
    EXPECT_EQ(Spin->GetValue(), c.ExpectValue);
    // Exactly one event, with the final text: writing 150 under a maximum of 100 reports "100" and
    // never "150".
    EXPECT_EQ(Changes, std::vector<std::string>{c.ExpectText});
  }
}

TEST_F(SpinEditTest, AHeldButtonStepsAtThePressAfterTheDelayAndAtEachRepeat) {
  // 0 ms, 400 ms, then every 100 ms up to 1000 ms: 8 steps.
  HoldUp(1000);
  EXPECT_EQ(Spin->GetValue(), 8);
  EXPECT_EQ(Changes, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
  Screen.Wait(1000);  // released: no more steps
  EXPECT_EQ(Spin->GetValue(), 8);

  // A short click is one step; the down button steps down by Increment.
  Spin->SetIncrement(5);
  TPoint down = Centre(Spin->GetDownButtonRect());
  // One millisecond short of the repeat delay, so only the press itself counts: 8 - 5 = 3.
  Screen.Hold(Spin, down.X, down.Y, 399);
  EXPECT_EQ(Spin->GetValue(), 3);
  Screen.Wait(600);
  // Just long enough for the first repeat, so two steps: 3 - 5 - 5 = -7. A stray step during the
  // wait above would also upset this total.
  Screen.Hold(Spin, down.X, down.Y, 400);
  EXPECT_EQ(Spin->GetValue(), -7);
}

TEST_F(SpinEditTest, HoldingStopsAtTheBoundAndPausesOffTheButton) {
  Spin->SetMaxValue(3);
  // Long enough for 18 steps (at 0 ms, then 400 to 2000 ms), of which only the first three can
  // change the value.
  HoldUp(2000);
  EXPECT_EQ(Spin->GetValue(), 3);
  EXPECT_EQ(Changes.size(), 3u);  // no change events once at the bound

  Spin->SetMaxValue(100);
  TPoint up = Centre(Spin->GetUpButtonRect());
  Screen.Wait(600);
  Screen.Press(Spin, up.X, up.Y);  // 4
  Screen.MoveTo(Spin, 10, up.Y);   // off the button, still held
  Screen.Wait(1000);
  EXPECT_EQ(Spin->GetValue(), 4);
  Screen.MoveTo(Spin, up.X, up.Y);  // back on it: the repeat goes on
  // Two repeats, to 5 and 6: coming back is neither a new press with its own step nor a new 400 ms
  // delay.
  Screen.Wait(200);
  Screen.Release();
  EXPECT_EQ(Spin->GetValue(), 6);
}

TEST_F(SpinEditTest, ArrowKeysStepAndOnlyDigitsAndALeadingMinusCanBeTyped) {
  Spin->SetText("");
  // The letter, the point and the minus after digits are dropped, which leaves 123.
  Screen.Type("1a2.-3");
  EXPECT_EQ(Spin->GetText(), "123");
  Screen.PressKey(VK_HOME);
  Screen.Type("-");
  Screen.PressKey(VK_HOME);
  Screen.Type("-5");  // neither a second minus nor anything in front of it
  EXPECT_EQ(Spin->GetText(), "-123");
  Screen.PressKey(VK_UP);
  EXPECT_EQ(Spin->GetValue(), -122);
  Screen.PressKey(VK_DOWN);
  Screen.PressKey(VK_DOWN);
  EXPECT_EQ(Spin->GetValue(), -124);

  Spin->SetEditorEnabled(false);  // stepping only
  Screen.PressKey(VK_END);
  Screen.Type("9");
  Screen.PressKey(VK_BACK);
  Screen.PressKey(VK_UP);
  EXPECT_EQ(Spin->GetText(), "-123");

  Spin->SetReadOnly(true);  // not even stepping
  Screen.PressKey(VK_UP);
  // Would be three steps, at 0, 400 and 500 ms, if the box were not read-only.
  HoldUp(500);
  EXPECT_EQ(Spin->GetText(), "-123");
}

TEST_F(SpinEditTest, AStepFreeingTheBoxEndsTheRepeatSafely) {
  Spin->SetOnChange([this](TObject*) {
    // The press steps to 1 and the first repeat, at 400 ms, to 2, so the box is deleted from
    // inside its own repeat.
    if (Spin->GetValue() == 2) {
      delete Spin;
      Spin = nullptr;
    }
  });
  TPoint up = Centre(Spin->GetUpButtonRect());
  Screen.Press(Spin, up.X, up.Y);
  // Runs on for 600 ms after the deletion, when six more repeats would have been due.
  Screen.Wait(1000);
  Screen.Release();
  EXPECT_EQ(Spin, nullptr);
}

TEST_F(SpinEditTest, PaintsRaisedButtonsWithArrowsAndAPressedOneSunken) {
  TRect up = Spin->GetUpButtonRect(), down = Spin->GetDownButtonRect();
  EXPECT_EQ(up.Right, Spin->GetWidth() - 2);  // inside the border, at the right end
  EXPECT_EQ(up.Bottom, down.Top);
  EXPECT_EQ(Screen.Pixel(Spin, up.Left, up.Top), ColorToPixel(cl3DLight));
  // Right and Bottom lie just outside the rectangle, so the last pixel is one less in each
  // direction.
  EXPECT_EQ(Screen.Pixel(Spin, up.Right - 1, up.Bottom - 1), ColorToPixel(cl3DDkShadow));
  EXPECT_EQ(Screen.Pixel(Spin, up.Left + 2, up.Top + 2), ColorToPixel(clBtnFace));
  TPoint c = Centre(up), d = Centre(down);
  EXPECT_EQ(Screen.Pixel(Spin, c.X, c.Y), ColorToPixel(clBtnText));
  EXPECT_EQ(Screen.Pixel(Spin, d.X, d.Y), ColorToPixel(clBtnText));

  Screen.Press(Spin, c.X, c.Y);
  // Sunken means the top left edge turns dark; the release below has to bring the light edge back.
  EXPECT_EQ(Screen.Pixel(Spin, up.Left, up.Top), ColorToPixel(clBtnShadow));
  Screen.Release();
  EXPECT_EQ(Screen.Pixel(Spin, up.Left, up.Top), ColorToPixel(cl3DLight));
}

}  // namespace
}  // namespace plat
