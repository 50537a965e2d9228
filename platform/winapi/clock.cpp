/*
 * Measures steady time from construction in whole milliseconds, rounding down after the
 * subtraction: 1,999,999 elapsed nanoseconds read as 1.
 */
#include "platform/winapi/clock.h"

#include <chrono>

namespace plat {

static std::int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

TMonotonicClock::TMonotonicClock() : FStartNs(SteadyNs()) {}

TMilliseconds TMonotonicClock::Now() const { return (SteadyNs() - FStartNs) / 1000000; }

}  // namespace plat
