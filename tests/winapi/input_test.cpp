// Input routing: hit testing, capture, double clicks, enabled state, focus.
#include <gtest/gtest.h>

#include "tests/winapi/winapi_support.h"

namespace plat::test {
namespace {

// Sets up a top-level window with two children side by side, A over x 10 to 59 and B over x 100 to
// 149, with both over y 10 to 59.
class InputTest : public ::testing::Test, public TWinapiFixture {
 protected:
  void SetUp() override {
    Top = Make(0, Bounds(0, 0, 200, 100));
    A = Make(Top, Bounds(10, 10, 50, 50));
    B = Make(Top, Bounds(100, 10, 50, 50));
    Quiet.push_back(WM_PAINT);
    // Handles what creating the windows left pending, before a test injects its own input.
    Ws().ProcessMessages();
  }
  // Takes coordinates in Top's client area, and processes the queue so that the effects are
  // visible on return.
  void Button(int x, int y, bool down, TMouseButtonId b = TMouseButtonId::Left) {
    Ws().InjectMouseButton(Top, Point(x, y), b, down);
    Ws().ProcessMessages();
  }
  HWND Top = 0, A = 0, B = 0;
};

TEST_F(InputTest, ThePressedWindowCapturesTheMouseUntilTheRelease) {
  Button(20, 30, true);
  EXPECT_EQ(Ws().GetCapture(), A);
  // Stays queued until the next Button call processes it together with the release.
  Ws().InjectMouseMove(Top, Point(120, 20));  // over B
  Button(120, 20, false);
  EXPECT_EQ(Msgs(A), (std::vector<unsigned>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}));
  EXPECT_TRUE(Msgs(B).empty());
  auto up = Of(WM_LBUTTONUP).at(0);
  EXPECT_EQ(PointX(up.LParam), 110);  // A's client coordinates, outside A
  EXPECT_EQ(PointY(up.LParam), 10);
  EXPECT_EQ(Ws().GetCapture(), 0u);
  // The same point as before now reaches B, because the release ended the capture.
  Ws().InjectMouseMove(Top, Point(120, 20));
  Ws().ProcessMessages();
  EXPECT_EQ(Msgs(B), std::vector<unsigned>{WM_MOUSEMOVE});
}

TEST_F(InputTest, ASecondQuickNearPressIsADoubleClick) {
  Button(20, 20, true);
  Button(20, 20, false);
  Clock().SetNow(Clock().Now() + 200);
  // An offset of 3 across and 4 down after 200 ms still counts as the same place and pair.
  Button(23, 24, true);
  Button(23, 24, false);
  Button(23, 24, true);  // a third press starts a new pair
  EXPECT_EQ(Msgs(A), (std::vector<unsigned>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP,
                                            WM_LBUTTONDOWN}));
}

TEST_F(InputTest, DoubleClickNeedsTheSameButtonWindowTimeAndPlace) {
  struct TCase {
    const char* Name;
    int X2, Y2;
    TMilliseconds Delay;
    TMouseButtonId Second;
    unsigned Expected;
  };
  // The limits are tested on both sides: 500 ms still pairs and 501 does not, and a shift of 5
  // pixels is too far.
  const TCase cases[] = {
      {"right twin", 20, 20, 100, TMouseButtonId::Right, WM_RBUTTONDBLCLK},
      {"middle twin", 20, 20, 100, TMouseButtonId::Middle, WM_MBUTTONDBLCLK},
      {"at the time limit", 20, 20, 500, TMouseButtonId::Left, WM_LBUTTONDBLCLK},
      {"too slow", 20, 20, 501, TMouseButtonId::Left, WM_LBUTTONDOWN},
      {"too far", 25, 20, 100, TMouseButtonId::Left, WM_LBUTTONDOWN},
      {"other window", 110, 20, 100, TMouseButtonId::Left, WM_LBUTTONDOWN},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Clock().SetNow(Clock().Now() + 5000);  // forget the previous case
    TMouseButtonId first = c.Expected == WM_LBUTTONDOWN || c.Expected == WM_LBUTTONDBLCLK ? TMouseButtonId::Left : c.Second;
    Button(20, 20, true, first);
    Button(20, 20, false, first);
    Clock().SetNow(Clock().Now() + c.Delay);
    // Drops the first click, so the front entry is the message for the second press.
    Log.clear();
    Button(c.X2, c.Y2, true, c.Second);
    Button(c.X2, c.Y2, false, c.Second);
    ASSERT_FALSE(Log.empty());
    EXPECT_EQ(Log.front().Msg, c.Expected);
  }
}

TEST_F(InputTest, DisabledWindowsGetNoInputAndCannotTakeTheFocus) {
  Ws().EnableWindow(A, false);
  Button(20, 20, true);
  Button(20, 20, false);
  EXPECT_TRUE(Msgs(A).empty());
  // A click on a disabled child is not passed on to its parent.
  EXPECT_TRUE(Msgs(Top).empty());
  EXPECT_EQ(Ws().SetFocus(A), 0u);
  // SetFocus returns the previous holder, which is also 0 here, so the refusal has to be confirmed
  // separately.
  EXPECT_EQ(Ws().GetFocus(), 0u);
  // A disabled parent disables its children's input as well.
  HWND inner = Make(B, Bounds(0, 0, 10, 10));
  Ws().EnableWindow(B, false);
  // The inner window was never disabled itself; the answer depends on its parent.
  EXPECT_FALSE(Ws().AcceptsInput(inner));
}

TEST_F(InputTest, KeysGoToTheFocusedWindowAndFocusChangesAreAnnounced) {
  EXPECT_EQ(Ws().SetFocus(A), 0u);
  EXPECT_EQ(Ws().SetFocus(B), A);
  // A gains the focus with the first call and loses it with the second, so its log holds both
  // messages in that order.
  EXPECT_EQ(Msgs(A), (std::vector<unsigned>{WM_SETFOCUS, WM_KILLFOCUS}));
  Log.clear();
  Ws().InjectKey(VK_SHIFT, true);
  Ws().InjectKey('X', true);
  // Characters are injected separately from keys, which is why the expected list holds a single
  // WM_CHAR between the presses and releases.
  Ws().InjectChar('X');
  Ws().InjectKey('X', false);
  Ws().InjectKey(VK_SHIFT, false);
  Ws().ProcessMessages();
  EXPECT_EQ(Msgs(B), (std::vector<unsigned>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYUP}));
  EXPECT_TRUE(Msgs(A).empty());
  EXPECT_EQ(Of(WM_CHAR).at(0).WParam, static_cast<WPARAM>('X'));
  // Hiding the focused window takes the focus away.
  Ws().ShowWindow(B, false);
  EXPECT_EQ(Ws().GetFocus(), 0u);
}

TEST_F(InputTest, MouseMessagesCarryButtonsAndModifiers) {
  Ws().InjectKey(VK_CONTROL, true);
  Button(20, 20, true);
  // The left button has not been released, so it must still be reported as held.
  Button(20, 20, true, TMouseButtonId::Right);
  auto downs = Of(WM_RBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  // The flags include the button whose press is being reported, along with the left button and the
  // Control key.
  EXPECT_EQ(downs[0].WParam, MK_LBUTTON | MK_RBUTTON | MK_CONTROL);
  EXPECT_TRUE(Ws().GetKeyState(VK_CONTROL));
}

}  // namespace
}  // namespace plat::test
