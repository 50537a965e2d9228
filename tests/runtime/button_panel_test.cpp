// The arrow button as a person uses it: press, hold, release, under the virtual
// clock, and the glyph it shows.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/form.h"
#include "platform/graphics/colors.h"
#include "platform/winapi/winapi.h"
#include "runtime/button_panel.h"
#include "runtime/full_calendar.h"

namespace Zarcldrr {
namespace {

using namespace plat;

// Puts one 21 by 21 button on a shown form and counts its ticks and the presses that reach its
// mouse-down handler. Time moves only when a test asks the screen to wait, so the tick counts are
// exact.
class ButPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(0, 0, 200, 100);
    // The form owns the button and frees it; the fixture's pointer only borrows it.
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

  // Declared before the form so that it is destroyed after it: the form's windows still have their
  // screen while they are torn down.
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

// The press itself ticks once, and the 300 ms repeat adds ticks at 300, 600 and 900 within the
// 1000 ms wait, which makes four. Releasing must stop the timer, so the second wait adds none.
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
  // GetTimerId() is 0 while no timer runs, so a bare comparison with the current id would accept
  // this message as a tick.
  SendMessage(Button->GetHandle(), WM_TIMER, 0, 0);
  EXPECT_EQ(Ticks, 4);
}

// The second press of a double click must act as an ordinary press here, otherwise fast clicking
// would lose every other step. The plain control further down shows that the double click itself
// is still delivered to controls that want it.
TEST_F(ButPanelTest, EachPressOfAQuickDoubleClickTicks) {
  int doubles = 0;
  Button->SetOnDblClick([&](TObject*) { ++doubles; });
  Screen.DoubleClick(Button, 10, 10);
  EXPECT_EQ(Ticks, 2);
  EXPECT_EQ(MouseDowns, 2);
  EXPECT_EQ(doubles, 0);
  EXPECT_FALSE(Button->GetDown());
  EXPECT_EQ(Button->GetTimerId(), 0u);

  // A control that takes double clicks still gets its second press as one.
  auto* pad = new TCustomControl(Form.get());
  pad->SetParent(Form.get());
  pad->SetBounds(50, 10, 30, 30);
  std::vector<bool> pressesDouble;
  pad->SetOnMouseDown(
      [&](TObject*, TMouseButton, TShiftState s, int, int) { pressesDouble.push_back(s.Contains(ssDouble)); });
  pad->SetOnDblClick([&](TObject*) { ++doubles; });
  Screen.DoubleClick(pad, 5, 5);
  // Only the second press carries ssDouble. The counter was still 0 after the button's double
  // click, so the 1 comes from this control alone.
  EXPECT_EQ(pressesDouble, (std::vector<bool>{false, true}));
  EXPECT_EQ(doubles, 1);
}

// The double click steps two days and the single click one more, from 10 March to 13 March. A lost
// second press would end on the 12th.
TEST(ButPanelOnTheComposite, FastClickingAnArrowStepsOncePerClick) {
  THeadlessScreen screen;
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 300, 300);
  auto* cal = new TFullCalendarAncestor(form.get());
  cal->SetParent(form.get());
  form->Show();
  screen.ProcessMessages();
  cal->SetDate(EncodeDate(2026, 3, 10));
  TButPanel* nextDay = cal->ArrowButton(1);
  screen.DoubleClick(nextDay, nextDay->GetWidth() / 2, nextDay->GetHeight() / 2);
  screen.Click(nextDay);  // a third quick press starts a new pair and steps too
  EXPECT_EQ(cal->GetDate(), EncodeDate(2026, 3, 13));
}

TEST_F(ButPanelTest, ThePanelsEdgeCountsAsOutside) {
  // Column 0 and row 0 are refused, while 20, the last column and row of the 21 pixels, is
  // accepted further down.
  for (auto [x, y] : {std::pair{0, 10}, {10, 0}, {0, 0}}) {
    Screen.Press(Button, x, y);
    EXPECT_EQ(Ticks, 0) << x << "," << y;
    EXPECT_FALSE(Button->GetDown());
    Screen.Release(Button, x, y);
    // Two repeat intervals pass here, so a timer wrongly started by the refused press would tick
    // and fail the next check of the count.
    Screen.Wait(600);
  }
  EXPECT_EQ(MouseDowns, 0);  // the press never reached the inherited handling
  Screen.Press(Button, 20, 20);
  EXPECT_EQ(Ticks, 1);
  Screen.Release(Button, 20, 20);
}

// A press is ignored when the button is already down and when it is being designed: it neither
// ticks nor starts the repeat. The release clears the down state in both cases, even when code had
// set it.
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

// The first tick must not depend on the timer. When the timer cannot be set, the button still goes
// down, ticks once and comes up on release; only the repeat is missing.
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
  // A 16 pixel glyph on 21 pixels starts at (21 - 16) / 2 = 2 and ends at 17, so 1 and 18 are the
  // first positions outside it.
  EXPECT_EQ(Screen.Pixel(Button, 2, 2), blue);
  EXPECT_EQ(Screen.Pixel(Button, 17, 17), blue);
  EXPECT_NE(Screen.Pixel(Button, 18, 18), blue);

  // Larger than the panel: drawn at negative coordinates, clipped by the window.
  TBitmap big;
  // The offset is (21 - 41) / 2 = -10, so the image spans -10 to 30 and fills the whole panel,
  // corner included.
  big.SetSize(41, 41);
  big.GetCanvas()->GetBrush()->SetColor(clRed);
  big.GetCanvas()->FillRect(Rect(0, 0, 41, 41));
  Button->SetGlyph(&big);
  EXPECT_EQ(Screen.Pixel(Button, 0, 0), ColorToPixel(clRed));
  EXPECT_EQ(Screen.Pixel(Form.get(), 9, 9), Screen.Pixel(Form.get(), 5, 5));  // nothing outside
}

// MDisp forwards a left-button message to the owner calendar's arrow button
// under the point, by posting it.
class MDispTest : public ::testing::Test {
 protected:
  // Each arrow gets a tick handler that records its tag, so a test can tell which button was
  // reached. The tag is captured by value because the loop variable is gone by the time a tick
  // arrives.
  void SetUp() override {
    Form->SetBounds(0, 0, 260, 260);
    Cal = new TFullCalendarAncestor(Form.get());
    Cal->SetParent(Form.get());
    Form->Show();
    Screen.ProcessMessages();
    for (int tag = 1; tag <= 6; ++tag)
      Cal->ArrowButton(tag)->SetOnTick([this, tag](TObject*) { Ticks.push_back(tag); });
  }
  TButPanel* Arrow(int tag) const { return Cal->ArrowButton(tag); }
  // The point of `target`'s client (x, y) in `from`'s client coordinates.
  static LPARAM Toward(TButPanel* from, TButPanel* target, int x, int y) {
    // Both buttons' positions are relative to the calendar, so their difference converts between
    // the two client areas. A negative difference does not survive the packing into 16-bit words:
    // -1 reads back as 65535.
    return MakeLParam(target->GetLeft() - from->GetLeft() + x, target->GetTop() - from->GetTop() + y);
  }
  bool NothingQueued() {
    TMsg msg;
    return !WindowSystem().PeekMessage(msg, false);
  }

  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TFullCalendarAncestor* Cal = nullptr;
  std::vector<int> Ticks;
};

TEST_F(MDispTest, PostsThePressToTheButtonUnderThePoint) {
  TButPanel* from = Arrow(2);
  // The queue has to start empty, or the tick seen after ProcessMessages could come from an older
  // message.
  ASSERT_TRUE(NothingQueued());
  EXPECT_EQ(from->MDisp({WM_LBUTTONDOWN, 0, Toward(from, Arrow(5), 7, 5)}), Arrow(5)->GetHandle());
  EXPECT_TRUE(Ticks.empty());  // posted, not sent
  Screen.ProcessMessages();
  EXPECT_EQ(Ticks, std::vector<int>{5});
  EXPECT_TRUE(Arrow(5)->GetDown());
  EXPECT_EQ(from->MDisp({WM_LBUTTONUP, 0, Toward(from, Arrow(5), 7, 5)}), Arrow(5)->GetHandle());
  Screen.ProcessMessages();
  EXPECT_FALSE(Arrow(5)->GetDown());
  // No virtual time passed between the press and the release, so the repeat had no chance to add a
  // tick.
  EXPECT_EQ(Ticks.size(), 1u);
}

// A hit needs a point strictly inside the target: 0 misses, 1 hits, and the width or height misses
// again. The single tick at the end also shows that none of the misses posted anything.
TEST_F(MDispTest, EdgesMissAndTheSelfIsNoTarget) {
  TButPanel* from = Arrow(2);
  TButPanel* target = Arrow(1);
  for (auto [x, y] : {std::pair{0, 5}, {5, 0}, {target->GetWidth(), 5}, {5, target->GetHeight()}})
    EXPECT_EQ(from->MDisp({WM_LBUTTONDOWN, 0, Toward(from, target, x, y)}), 0u) << x << "," << y;
  EXPECT_EQ(from->MDisp({WM_LBUTTONDOWN, 0, MakeLParam(5, 5)}), 0u);  // its own face
  // The point's words are unsigned: nothing above or left of the panel is reached.
  EXPECT_EQ(Arrow(6)->MDisp({WM_LBUTTONDOWN, 0, Toward(Arrow(6), Arrow(1), 5, 5)}), 0u);
  EXPECT_EQ(from->MDisp({WM_LBUTTONDOWN, 0, Toward(from, target, 1, 1)}), target->GetHandle());
  Screen.ProcessMessages();
  EXPECT_EQ(Ticks, std::vector<int>{1});
}

// Button 4 is laid exactly over button 1, so the point lies in both and only the tag can decide.
TEST_F(MDispTest, OverlappingButtonsGoToTheHigherTag) {
  Arrow(4)->SetBounds(Arrow(1)->GetLeft(), Arrow(1)->GetTop(), Arrow(1)->GetWidth(), Arrow(1)->GetHeight());
  TButPanel* from = Arrow(2);
  EXPECT_EQ(from->MDisp({WM_LBUTTONDOWN, 0, Toward(from, Arrow(1), 5, 5)}), Arrow(4)->GetHandle());
}

TEST_F(MDispTest, OtherMessagesAndOwnersGetNothing) {
  TButPanel* from = Arrow(2);
  // The double-click message is refused too: only a plain left press or release is passed on.
  for (unsigned msg : {WM_RBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MOUSEMOVE, WM_NCLBUTTONUP, WM_TIMER})
    EXPECT_EQ(from->MDisp({msg, 0, Toward(from, Arrow(1), 5, 5)}), 0u) << msg;
  EXPECT_TRUE(NothingQueued());
  Screen.ProcessMessages();
  EXPECT_TRUE(Ticks.empty());

  // Without an owner there is no calendar to search, and the answer is 0 rather than an exception.
  // It can live on the stack because no owner will delete it.
  TButPanel orphan(nullptr);
  EXPECT_EQ(orphan.MDisp({WM_LBUTTONDOWN, 0, MakeLParam(5, 5)}), 0u);
  auto* onForm = new TButPanel(Form.get());
  // An owner that is not a calendar is an error, unlike having no owner at all.
  EXPECT_THROW(onForm->MDisp({WM_LBUTTONDOWN, 0, MakeLParam(5, 5)}), EInvalidCast);
}

}  // namespace
}  // namespace Zarcldrr
