// The timer under the virtual clock: ticks, restarts, and a handler that
// frees its timer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/classes/properties.h"
#include "platform/controls/timer.h"
#include "platform/winapi/winapi.h"

namespace plat {
namespace {

// Runs timers on the headless screen's virtual clock and checks exactly when their handlers are
// called. Count installs a handler that records each tick as milliseconds since the fixture was
// built, and Wait moves the clock on. A timer starts once it has a handler, so tests set the
// interval first and call Count last. Ticks is shared by all timers counted in one test.
class TimerTest : public ::testing::Test {
 protected:
  // Starts counting ticks (with their times) on `timer`.
  void Count(TTimer& timer) {
    timer.SetOnTimer([this](TObject*) { Ticks.push_back(Screen.Now() - Start); });
  }
  THeadlessScreen Screen;
  // Reads the clock of Screen, which therefore has to be declared above it.
  TMilliseconds Start = Screen.Now();
  std::vector<TMilliseconds> Ticks;
};

TEST_F(TimerTest, TicksEveryIntervalOfVirtualTime) {
  TTimer timer(nullptr);
  timer.SetInterval(300);
  Count(timer);
  Screen.Wait(1000);
  EXPECT_EQ(Ticks, (std::vector<TMilliseconds>{300, 600, 900}));
}

TEST_F(TimerTest, DisablingStopsItAndEnablingStartsAFreshCount) {
  TTimer timer(nullptr);
  timer.SetInterval(300);
  Count(timer);
  // Ends 50 ms into the third interval. That part is lost: after enabling at 1650 the next tick is
  // a full 300 ms later, at 1950.
  Screen.Wait(650);
  timer.SetEnabled(false);
  Screen.Wait(1000);
  EXPECT_EQ(Ticks, (std::vector<TMilliseconds>{300, 600}));
  timer.SetEnabled(true);  // at 1650
  Screen.Wait(350);
  EXPECT_EQ(Ticks, (std::vector<TMilliseconds>{300, 600, 1950}));
}

TEST_F(TimerTest, ChangingTheIntervalRestartsTheCount) {
  TTimer timer(nullptr);
  timer.SetInterval(300);
  Count(timer);
  Screen.Wait(200);
  // Set at 200, so the count starts over and the ticks fall at 450 and 700 instead of 300.
  timer.SetInterval(250);
  Screen.Wait(500);
  EXPECT_EQ(Ticks, (std::vector<TMilliseconds>{450, 700}));
  Screen.Wait(100);
  timer.SetInterval(250);  // the same value is no change and no restart
  Screen.Wait(150);
  // The clock stood at 800 when 250 was set again; a restart would have moved this tick to 1050.
  EXPECT_EQ(Ticks.back(), 950);
}

TEST_F(TimerTest, RunsOnlyWithAHandlerAnIntervalAndOutsideTheDesigner) {
  TTimer bare(nullptr);
  EXPECT_TRUE(bare.GetEnabled());
  EXPECT_EQ(bare.GetInterval(), 1000u);
  EXPECT_FALSE(bare.Running());  // no OnTimer yet

  TTimer zero(nullptr);
  zero.SetInterval(0);
  Count(zero);
  EXPECT_FALSE(zero.Running());

  TComponent designer(nullptr);
  designer.SetDesigning(true);
  auto* designed = new TTimer(&designer);
  designed->SetInterval(100);
  Count(*designed);
  EXPECT_FALSE(designed->Running());

  // Marked as designed while running: the next due tick stops it unheard.
  TTimer late(nullptr);
  late.SetInterval(100);
  Count(late);
  late.SetDesigning(true);
  Screen.Wait(500);
  EXPECT_FALSE(late.Running());
  // Covers the zero-interval, designed and late timers together, since all three record here.
  EXPECT_TRUE(Ticks.empty());
}

TEST_F(TimerTest, AHandlerMayFreeClearOrReplaceItsTimer) {
  auto timer = std::make_unique<TTimer>(nullptr);
  timer->SetInterval(100);
  int freed = 0;
  timer->SetOnTimer([&](TObject*) {
    ++freed;
    timer.reset();
  });
  Screen.Wait(500);
  // Five intervals passed, but the timer was gone after the first.
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(timer, nullptr);

  TTimer cleared(nullptr);
  cleared.SetInterval(100);
  int clears = 0;
  cleared.SetOnTimer([&](TObject* sender) {
    ++clears;
    static_cast<TTimer*>(sender)->SetOnTimer(nullptr);
  });
  Screen.Wait(500);
  EXPECT_EQ(clears, 1);
  EXPECT_FALSE(cleared.Running());

  TTimer replaced(nullptr);
  replaced.SetInterval(100);
  std::vector<char> calls;
  replaced.SetOnTimer([&](TObject* sender) {
    calls.push_back('a');
    static_cast<TTimer*>(sender)->SetOnTimer([&](TObject*) { calls.push_back('b'); });
  });
  Screen.Wait(300);
  // The call in progress finishes as 'a' at 100 ms; the new handler takes the ticks at 200 and
  // 300.
  EXPECT_EQ(calls, (std::vector<char>{'a', 'b', 'b'}));
}

TEST_F(TimerTest, AFailedStartIsReportedAndNothingRuns) {
  TTimer timer(nullptr);
  timer.SetInterval(100);
  WindowSystem().FailNextSetTimer();
  // Installing the handler is what starts the timer, so the failure surfaces from Count.
  EXPECT_THROW(Count(timer), EInvalidOperation);
  EXPECT_FALSE(timer.Running());
  Screen.Wait(300);
  EXPECT_TRUE(Ticks.empty());
  // Count is not called again, so the tick below shows that the handler was kept through the
  // failed start.
  timer.SetInterval(150);  // the next start works
  Screen.Wait(150);
  EXPECT_EQ(Ticks.size(), 1u);
}

TEST_F(TimerTest, PublishesItsSettingsWithDefaults) {
  std::unique_ptr<TComponent> made(TClassRegistry::Instance().Create("TTimer", nullptr));
  auto* timer = dynamic_cast<TTimer*>(made.get());
  ASSERT_NE(timer, nullptr);
  const TPropInfo* interval = FindPropInfo(timer, "Interval");
  ASSERT_NE(interval, nullptr);
  EXPECT_FALSE(interval->IsStored(timer));
  SetPropValue(timer, "Interval", TValue(250LL));
  EXPECT_EQ(timer->GetInterval(), 250u);
  // Differs from the default of 1000, so it is now stored, while the untouched Enabled is not.
  EXPECT_TRUE(interval->IsStored(timer));
  EXPECT_FALSE(FindPropInfo(timer, "Enabled")->IsStored(timer));
}

}  // namespace
}  // namespace plat
