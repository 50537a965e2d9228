// Window timers on the virtual clock.
#include <gtest/gtest.h>

#include "tests/winapi/winapi_support.h"

namespace plat::test {
namespace {

class TimerTest : public ::testing::Test, public TWinapiFixture {
 protected:
  // Runs the loop once and clears the log, so the creation messages and first paint of W do not
  // mix with what a test provokes.
  void SetUp() override {
    W = Make(0, Bounds(0, 0, 10, 10));
    Ws().ProcessMessages();
    Log.clear();
  }
  int Ticks(UINT_PTR id) const {
    int n = 0;
    for (const auto& l : Of(WM_TIMER)) n += l.WParam == id;
    return n;
  }
  HWND W = 0;
};

TEST_F(TimerTest, HeldForASecondA300msTimerFiresThreeTimesAtItsDueTimes) {
  TMilliseconds start = Clock().Now();
  std::vector<TMilliseconds> at;
  Quiet.push_back(WM_TIMER);
  TCreateParams p;
  p.Bounds = Bounds(0, 0, 5, 5);
  p.Proc = [&](TMessage& m) {
    if (m.Msg == WM_TIMER) at.push_back(Clock().Now() - start);
  };
  HWND w = Ws().CreateWindow(p);
  EXPECT_EQ(Ws().SetTimer(w, 1, 300), 1u);
  // The handler reads the clock itself, so Advance has to stop at each due time instead of jumping
  // to the end. The next tick, at 1200, lies beyond the 1000 ms.
  Ws().Advance(1000);
  EXPECT_EQ(at, (std::vector<TMilliseconds>{300, 600, 900}));
  EXPECT_TRUE(Ws().KillTimer(w, 1));
  Ws().Advance(1000);
  EXPECT_EQ(at.size(), 3u);
  EXPECT_FALSE(Ws().KillTimer(w, 1));
}

TEST_F(TimerTest, TimersAreToldApartByIdAndResettingAnIdReplacesItsInterval) {
  Ws().SetTimer(W, 1, 300);
  Ws().SetTimer(W, 2, 250);
  Ws().SetTimer(W, 1, 100);  // replaces the 300 ms one
  // The end point counts: timer 1 fires at 100, 200, 300, 400 and 500, timer 2 at 250 and 500. In
  // due order the third entry, index 2, is therefore timer 2.
  Ws().Advance(500);
  EXPECT_EQ(Ticks(1), 5);
  EXPECT_EQ(Ticks(2), 2);
  // Equal due times come in the order the timers were set.
  auto timers = Of(WM_TIMER);
  ASSERT_GE(timers.size(), 4u);
  EXPECT_EQ(timers[0].WParam, 1u);  // 100
  EXPECT_EQ(timers[2].WParam, 2u);  // 250 before 1's 300
}

TEST_F(TimerTest, ALateLoopGetsOneTimerMessageNotABacklog) {
  Ws().SetTimer(W, 1, 100);
  // Ten periods of 100 ms pass unseen, yet a single tick is delivered, and the following 100 ms
  // bring just one more.
  Clock().SetNow(Clock().Now() + 1000);  // the loop did not run for a second
  Ws().ProcessMessages();
  EXPECT_EQ(Ticks(1), 1);
  Ws().Advance(100);
  EXPECT_EQ(Ticks(1), 2);
}

TEST_F(TimerTest, WhatATimerHandlerPostsIsHandledBeforeTheNextTick) {
  std::vector<unsigned> order;
  TCreateParams p;
  p.Bounds = Bounds(0, 0, 5, 5);
  HWND w = 0;
  p.Proc = [&](TMessage& m) {
    if (m.Msg == WM_TIMER || m.Msg == WM_USER) order.push_back(m.Msg);
    // Ticks fall at 300, 600 and 900. If Advance delivered them without emptying the queue in
    // between, the three WM_USER messages would not alternate with them.
    if (m.Msg == WM_TIMER) Ws().PostMessage(w, WM_USER, 0, 0);
  };
  w = Ws().CreateWindow(p);
  Ws().SetTimer(w, 1, 300);
  Ws().Advance(1000);
  EXPECT_EQ(order, (std::vector<unsigned>{WM_TIMER, WM_USER, WM_TIMER, WM_USER, WM_TIMER, WM_USER}));
}

TEST_F(TimerTest, SetTimerFailures) {
  EXPECT_EQ(Ws().SetTimer(0, 1, 100), 0u);        // no window
  EXPECT_EQ(Ws().SetTimer(987654, 1, 100), 0u);   // no such window
  EXPECT_EQ(Ws().SetTimer(W, 0, 100), 0u);        // 0 is the failure value
  Ws().FailNextSetTimer();
  EXPECT_EQ(Ws().SetTimer(W, 1, 100), 0u);
  EXPECT_FALSE(Ws().HasTimer(W, 1));
  EXPECT_EQ(Ws().SetTimer(W, 1, 100), 1u);  // only the next one failed
  // Destroying a window takes its timers with it, without a KillTimer.
  Ws().DestroyWindow(W);
  EXPECT_FALSE(Ws().HasTimer(W, 1));
  EXPECT_THROW(TWindowSystem().Advance(10), EInvalidOperation);  // real clock
}

}  // namespace
}  // namespace plat::test
