/*
 * Keeps one window timer in step with the component's settings. The setters and Loaded all go
 * through UpdateTimer, which kills a running timer and starts a new one only when every condition
 * holds. Ticks reach WndProc through the hidden window, and Timer then calls the handler.
 */
#include "platform/controls/timer.h"

#include "platform/classes/properties.h"
#include "platform/system/exceptions.h"
#include "platform/winapi/winapi.h"

namespace plat {

namespace {
constexpr UINT_PTR kTimerId = 1;
}

TTimer::TTimer(TComponent* owner) : TComponent(owner), FWindow([this](TMessage& m) { WndProc(m); }) {}

TTimer::~TTimer() {
  FEnabled = false;
  // HandleAllocated is asked first because GetHandle would otherwise create a window just to kill
  // a timer on it.
  if (FRunning && FWindow.HandleAllocated()) WindowSystem().KillTimer(FWindow.GetHandle(), kTimerId);
  FRunning = false;
}

void TTimer::SetInterval(unsigned ms) {
  if (ms == FInterval) return;
  FInterval = ms;
  UpdateTimer();
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
  FOnTimer = std::move(handler);
  // There is no test for an unchanged handler, so assigning the same one again also restarts the
  // count.
  UpdateTimer();
}

bool TTimer::Running() const {
  return FRunning && FWindow.HandleAllocated();
}

void TTimer::Loaded() {
  TComponent::Loaded();
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  TWindowSystem& ws = WindowSystem();
  if (FRunning && FWindow.HandleAllocated()) ws.KillTimer(FWindow.GetHandle(), kTimerId);
  // Cleared before the checks and the throw, so a refused timer is not reported as running.
  FRunning = false;
  if (!FEnabled || FInterval == 0 || !FOnTimer.Assigned() || HasState(csDesigning)) return;
  if (!ws.SetTimer(FWindow.GetHandle(), kTimerId, FInterval))
    throw EInvalidOperation("Not enough timers available");
  FRunning = true;
}

void TTimer::WndProc(TMessage& m) {
  if (m.Msg != WM_TIMER || m.WParam != kTimerId) return;
  // Marked as designed after it started: stop rather than run user code.
  if (HasState(csDesigning)) {
    UpdateTimer();
    return;
  }
  Timer();  // may free this timer: nothing after it
}

void TTimer::Timer() {
  // Tested again here, so a tick delivered after disabling does not fire the handler.
  if (FEnabled && FOnTimer) FOnTimer(this);
}

static const TClassInfo& kTimerInfo =
    DeclareClass<TTimer, TComponent>("TTimer")
        .Property("Enabled", &TTimer::GetEnabled, &TTimer::SetEnabled)
        .Default(TValue(true))
        .Property("Interval", &TTimer::GetInterval, &TTimer::SetInterval)
        .Type("Cardinal")
        .Default(1000)
        .Property("Tag", &TTimer::GetTag, &TTimer::SetTag)
        .Default(0)
        .Creatable()
        .Property("OnTimer", &TTimer::GetOnTimer, &TTimer::SetOnTimer);

}  // namespace plat
