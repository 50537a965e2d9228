// The message queue: priorities, paint order, sending and dispatch safety.
#include <gtest/gtest.h>

#include "tests/winapi/winapi_support.h"

namespace plat::test {
namespace {

class QueueTest : public ::testing::Test, public TWinapiFixture {};

TEST_F(QueueTest, PostedMessagesComeBeforePaintsAndPaintsBeforeTimers) {
  HWND top = Make(0, Bounds(0, 0, 100, 100));
  Ws().ProcessMessages();  // the first paint
  Log.clear();
  Ws().SetTimer(top, 7, 50);
  // SetNow moves the time without running the loop, so the 50 ms timer is already 10 ms overdue
  // when the loop starts. Timer, paint and posts are set up in the reverse of the expected order,
  // so arrival order cannot explain the result.
  Clock().SetNow(Clock().Now() + 60);
  Ws().InvalidateRect(top, nullptr, true);
  Ws().PostMessage(top, WM_USER + 1, 0, 0);
  Ws().PostMessage(top, WM_USER + 2, 0, 0);
  Ws().ProcessMessages();
  EXPECT_EQ(Msgs(top), (std::vector<unsigned>{WM_USER + 1, WM_USER + 2, WM_PAINT, WM_TIMER}));
}

TEST_F(QueueTest, ParentsPaintBeforeChildrenAndHiddenWindowsDoNotPaint) {
  HWND top = Make(0, Bounds(0, 0, 100, 100));
  HWND a = Make(top, Bounds(10, 10, 50, 50));
  HWND a1 = Make(a, Bounds(5, 5, 10, 10));
  HWND b = Make(top, Bounds(60, 10, 20, 20), false);
  Ws().ProcessMessages();
  std::vector<HWND> painted;
  for (const auto& l : Of(WM_PAINT)) painted.push_back(l.Window);
  EXPECT_EQ(painted, (std::vector<HWND>{top, a, a1}));
  // Invalidating a parent repaints the children it covers, after it.
  Log.clear();
  // In top's coordinates a starts at (10, 10) and a1 at (15, 15), so a rectangle reaching to 20
  // touches both. It misses b, at x = 60, which paints because it is shown.
  TRect r = Rect(0, 0, 20, 20);
  Ws().InvalidateRect(top, &r, true);
  Ws().ShowWindow(b, true);
  Ws().ProcessMessages();
  painted.clear();
  for (const auto& l : Of(WM_PAINT)) painted.push_back(l.Window);
  EXPECT_EQ(painted, (std::vector<HWND>{top, a, a1, b}));
}

TEST_F(QueueTest, AWindowThatIgnoresPaintIsValidatedAndBeginPaintClipsToTheUpdateRect) {
  TCreateParams p;
  p.Bounds = Bounds(0, 0, 40, 30);
  int paints = 0;
  // This procedure counts WM_PAINT but never calls BeginPaint. The total of 2 is one paint for
  // each window, so the ignored paint must not come round again.
  p.Proc = [&](TMessage& m) { paints += m.Msg == WM_PAINT; };
  HWND top = Ws().CreateWindow(p);
  HWND child = Make(top, Bounds(10, 5, 20, 20));
  EXPECT_EQ(Ws().ProcessMessages(), 2);
  EXPECT_EQ(paints, 1);
  TRect part = Rect(2, 3, 6, 8);
  Ws().InvalidateRect(child, &part, false);
  TPaintStruct ps;
  HDC dc = Ws().BeginPaint(child, ps);
  EXPECT_EQ(ps.Paint, part);
  EXPECT_EQ(dc->Origin, Point(10, 5));
  // ps.Paint is in the child's coordinates, the clip in top's: (2, 3, 6, 8) moved by the origin
  // (10, 5) gives (12, 8, 16, 13).
  EXPECT_EQ(dc->Clip, Rect(12, 8, 16, 13));
  Ws().EndPaint(child, ps);
  TRect none;
  EXPECT_FALSE(Ws().GetUpdateRect(child, none));
}

TEST_F(QueueTest, SendIsSynchronousAndPostWaitsForTheLoop) {
  HWND top = Make(0, Bounds(0, 0, 10, 10));
  Ws().ProcessMessages();
  Log.clear();
  Ws().PostMessage(top, WM_USER, 1, 0);
  // Posted first but logged second: the sent message, with WParam 2, is in the log before the loop
  // runs again.
  Ws().SendMessage(top, WM_USER, 2, 0);
  ASSERT_EQ(Log.size(), 1u);
  EXPECT_EQ(Log[0].WParam, 2u);
  Ws().ProcessMessages();
  ASSERT_EQ(Log.size(), 2u);
  EXPECT_EQ(Log[1].WParam, 1u);
  EXPECT_FALSE(Ws().PostMessage(12345678, WM_USER, 0, 0));
}

TEST_F(QueueTest, AnExceptionInAProcedureIsReportedAndDeliveryGoesOn) {
  std::vector<std::string> errors;
  Ws().SetExceptionHandler([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      errors.push_back(ex.what());
    }
  });
  TCreateParams p;
  p.Bounds = Bounds(0, 0, 10, 10);
  int seen = 0;
  p.Proc = [&](TMessage& m) {
    if (m.Msg != WM_USER) return;
    // Counted before the throw, so seen reaches 2 although the first message fails, while errors
    // gets one entry.
    ++seen;
    if (m.WParam == 1) throw Exception("boom");
  };
  HWND w = Ws().CreateWindow(p);
  Ws().PostMessage(w, WM_USER, 1, 0);
  Ws().PostMessage(w, WM_USER, 2, 0);
  Ws().ProcessMessages();
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(errors, std::vector<std::string>{"boom"});
}

TEST_F(QueueTest, AProcedureMayDestroyItsOwnWindow) {
  TCreateParams p;
  p.Bounds = Bounds(0, 0, 10, 10);
  // Captured by reference, because the handle is known only after CreateWindow has taken the
  // procedure.
  HWND self = 0;
  std::string big(1000, 'x');  // a capture large enough to live on the heap
  // The copy of big belongs to the closure, which must outlive the call in which it destroys its
  // own window.
  p.Proc = [&, big](TMessage& m) {
    if (m.Msg == WM_USER) Ws().DestroyWindow(self);
    if (m.Msg == WM_USER + 1) FAIL() << big.size();
  };
  self = Ws().CreateWindow(p);
  Ws().SetTimer(self, 1, 10);
  Ws().PostMessage(self, WM_USER, 0, 0);
  // Already queued when WM_USER destroys the window, so it must be dropped; delivering it would
  // reach FAIL.
  Ws().PostMessage(self, WM_USER + 1, 0, 0);
  Ws().ProcessMessages();
  EXPECT_FALSE(Ws().IsWindow(self));
  EXPECT_FALSE(Ws().HasTimer(self, 1));
}

TEST_F(QueueTest, QuitEndsGetMessageAndNothingToWaitForEndsItToo) {
  HWND top = Make(0, Bounds(0, 0, 10, 10));
  Ws().ProcessMessages();
  Ws().PostMessage(top, WM_USER, 0, 0);
  // Quit does not overtake the message posted before it: GetMessage first returns true with
  // WM_USER, then false with WM_QUIT and the exit code in WParam.
  Ws().PostQuitMessage(3);
  TMsg msg;
  ASSERT_TRUE(Ws().GetMessage(msg));
  EXPECT_EQ(msg.Message, WM_USER);
  EXPECT_FALSE(Ws().GetMessage(msg));
  EXPECT_EQ(msg.Message, WM_QUIT);
  EXPECT_EQ(msg.WParam, 3u);
  EXPECT_FALSE(Ws().GetMessage(msg));  // memory screen, nothing due: no endless wait
  EXPECT_EQ(msg.Message, WM_NULL);
}

}  // namespace
}  // namespace plat::test
