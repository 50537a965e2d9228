// The arrow button as a person uses it: press, hold, release, under the virtual
// clock, and the glyph it shows.
#include <gtest/gtest.h>

#include <memory>

#include "platform/backends/headless.h"
#include "platform/controls/form.h"
#include "platform/graphics/colors.h"
#include "platform/winapi/winapi.h"
#include "runtime/button_panel.h"

namespace Zarcldrr {
namespace {

using namespace plat;

class ButPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(0, 0, 200, 100);
    Button = new TButPanel(Form.get());
    Button->SetParent(Form.get());
    Button->SetBounds(10, 10, 21, 21);
    Button->SetOnTick([this](TObject* sender) {
      EXPECT_EQ(sender, Button);
      ++Ticks;
    });
    Button->SetOnMouseDown([this](TObject*, TMouseButton, TShiftState, int, int) { ++MouseDowns; });
    Form->Show();
    Screen.ProcessMessages();
  }

  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TButPanel* Button = nullptr;
  int Ticks = 0;
  int MouseDowns = 0;
};

TEST_F(ButPanelTest, StartsUpWithItsDefaults) {
  EXPECT_FALSE(Button->GetDown());
  EXPECT_EQ(Button->GetAutoRepeat(), 300);
  EXPECT_EQ(Button->GetBevelOuter(), bvRaised);
  EXPECT_EQ(Button->GetBevelInner(), bvNone);
  EXPECT_TRUE(Button->GetParentColor());
  EXPECT_EQ(Button->GetCaption(), "");
  EXPECT_EQ(Button->GetTimerId(), 0u);
}

TEST_F(ButPanelTest, HoldingTicksAtThePressAndEveryInterval) {
  Screen.Press(Button, 10, 10);
  EXPECT_EQ(Ticks, 1);
  EXPECT_TRUE(Button->GetDown());
  EXPECT_EQ(Button->GetBevelInner(), bvLowered);
  EXPECT_EQ(MouseDowns, 1);  // the press goes on to the inherited handling
  Button->SetAutoRepeat(100);  // taken at the press: this hold keeps 300 ms
  Screen.Wait(1000);
  EXPECT_EQ(Ticks, 1 + 3);
  Screen.Release(Button, 10, 10);
  EXPECT_FALSE(Button->GetDown());
  EXPECT_EQ(Button->GetTimerId(), 0u);
  Screen.Wait(1000);
  EXPECT_EQ(Ticks, 4);

  // A WM_TIMER arriving after the release fires nothing.
  SendMessage(Button->GetHandle(), WM_TIMER, TButPanel::kRepeatTimerId, 0);
  SendMessage(Button->GetHandle(), WM_TIMER, 0, 0);
  EXPECT_EQ(Ticks, 4);
}

TEST_F(ButPanelTest, ThePanelsEdgeCountsAsOutside) {
  for (auto [x, y] : {std::pair{0, 10}, {10, 0}, {0, 0}}) {
    Screen.Press(Button, x, y);
    EXPECT_EQ(Ticks, 0) << x << "," << y;
    EXPECT_FALSE(Button->GetDown());
    Screen.Release(Button, x, y);
    Screen.Wait(600);
  }
  EXPECT_EQ(MouseDowns, 0);  // the press never reached the inherited handling
  Screen.Press(Button, 20, 20);
  EXPECT_EQ(Ticks, 1);
  Screen.Release(Button, 20, 20);
}

TEST_F(ButPanelTest, APressWhileDownOrInDesignModeDoesNotTick) {
  Button->SetDown(true);
  Screen.Press(Button, 10, 10);
  Screen.Wait(1000);
  EXPECT_EQ(Ticks, 0);
  EXPECT_EQ(Button->GetTimerId(), 0u);
  Screen.Release(Button, 10, 10);
  EXPECT_FALSE(Button->GetDown());

  Screen.Wait(600);
  Button->SetDesigning(true);
  Screen.Press(Button, 10, 10);
  EXPECT_FALSE(Button->GetDown());
  Screen.Wait(1000);
  EXPECT_EQ(Ticks, 0);
  Button->SetDown(true);
  Screen.Release(Button, 10, 10);
  EXPECT_FALSE(Button->GetDown());
}

TEST_F(ButPanelTest, ATimerThatCannotBeSetGivesOneTickAndNoRepeat) {
  WindowSystem().FailNextSetTimer();
  Screen.Press(Button, 10, 10);
  EXPECT_EQ(Ticks, 1);
  EXPECT_TRUE(Button->GetDown());
  Screen.Wait(1000);
  EXPECT_EQ(Ticks, 1);
  Screen.Release(Button, 10, 10);
  EXPECT_FALSE(Button->GetDown());
}

TEST_F(ButPanelTest, TheGlyphIsBlittedOpaqueAtTheCentre) {
  TBitmap glyph;
  glyph.SetSize(16, 16);
  glyph.GetCanvas()->GetBrush()->SetColor(clBlue);
  glyph.GetCanvas()->FillRect(Rect(0, 0, 16, 16));
  Button->SetGlyph(&glyph);
  glyph.GetCanvas()->GetBrush()->SetColor(clRed);  // the panel keeps its own copy
  glyph.GetCanvas()->FillRect(Rect(0, 0, 16, 16));
  const std::uint32_t blue = ColorToPixel(clBlue);
  EXPECT_NE(Screen.Pixel(Button, 1, 1), blue);
  EXPECT_EQ(Screen.Pixel(Button, 2, 2), blue);
  EXPECT_EQ(Screen.Pixel(Button, 17, 17), blue);
  EXPECT_NE(Screen.Pixel(Button, 18, 18), blue);

  // Larger than the panel: drawn at negative coordinates, clipped by the window.
  TBitmap big;
  big.SetSize(41, 41);
  big.GetCanvas()->GetBrush()->SetColor(clRed);
  big.GetCanvas()->FillRect(Rect(0, 0, 41, 41));
  Button->SetGlyph(&big);
  EXPECT_EQ(Screen.Pixel(Button, 0, 0), ColorToPixel(clRed));
  EXPECT_EQ(Screen.Pixel(Form.get(), 9, 9), Screen.Pixel(Form.get(), 5, 5));  // nothing outside
}

}  // namespace
}  // namespace Zarcldrr
