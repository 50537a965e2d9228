#pragma once
#include "platform/winapi/winapi_export.h"
// Clocks of the window system: milliseconds on a monotonic time line. Timers
// and double-click detection read the clock; tests use the virtual one so that
// "hold for one second" is exact and instant.
#include <cstdint>

namespace plat {

/// A time in milliseconds.
using TMilliseconds = std::int64_t;

/// Milliseconds on a monotonic time line: the real clock, or a virtual one in tests.
class LC_WINAPI_API TClock {
 public:
  virtual ~TClock() = default;
  /// The time now, in milliseconds; never goes backwards.
  virtual TMilliseconds Now() const = 0;
  // True when time only moves because someone advances it.
  virtual bool IsVirtual() const { return false; }
};

// The real monotonic clock, counted from its creation.
class LC_WINAPI_API TMonotonicClock : public TClock {
 public:
  TMonotonicClock();
  TMilliseconds Now() const override;

 private:
  std::int64_t FStartNs;
};

// Time that moves only when told to. TWindowSystem::Advance moves it timer by
// timer so that each WM_TIMER is delivered at its own due time.
class LC_WINAPI_API TVirtualClock : public TClock {
 public:
  /// A virtual clock that stands at `start`.
  explicit TVirtualClock(TMilliseconds start = 0) : FNow(start) {}
  TMilliseconds Now() const override { return FNow; }
  bool IsVirtual() const override { return true; }
  // Never moves backwards: a monotonic clock stays monotonic.
  void SetNow(TMilliseconds t) {
    if (t > FNow) FNow = t;
  }

 private:
  TMilliseconds FNow;
};

}  // namespace plat
