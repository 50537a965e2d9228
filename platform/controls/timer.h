#pragma once
#include "platform/controls/controls_export.h"
// TTimer: a component (not a control) that fires OnTimer every Interval
// milliseconds on the window system's timers and clock, through a hidden
// message window of its own.
//
// The timer runs only while Enabled, Interval > 0 and OnTimer assigned, and
// never while the component is being designed. Changing Interval, Enabled or
// OnTimer starts the count again. A handler may free the timer.
#include "platform/classes/component.h"
#include "platform/controls/message_window.h"
#include "platform/system/events.h"
#include "platform/winapi/messages.h"

namespace plat {

/// Fires OnTimer every Interval milliseconds while Enabled, from the message loop.
class LC_CONTROLS_API TTimer : public TComponent {
 public:
  /// Creates the timer, owned by `owner`; enabled, 1000 ms.
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  /// Milliseconds between two OnTimer (property Interval).
  unsigned GetInterval() const { return FInterval; }
  /// Sets Interval; the count starts again.
  void SetInterval(unsigned ms);
  /// Whether the timer runs (property Enabled).
  bool GetEnabled() const { return FEnabled; }
  /// Starts or stops the timer.
  void SetEnabled(bool enabled);
  /// Fired every Interval milliseconds (event OnTimer).
  const TNotifyEvent& GetOnTimer() const { return FOnTimer; }
  /// Sets OnTimer; the count starts again.
  void SetOnTimer(TNotifyEvent handler);

  // The window timer is running now.
  bool Running() const;
  void Loaded() override;

 protected:
  // Fires OnTimer.
  virtual void Timer();

 private:
  void UpdateTimer();
  void WndProc(TMessage& m);

  unsigned FInterval = 1000;
  bool FEnabled = true;
  TNotifyEvent FOnTimer;
  TMessageWindow FWindow;
  bool FRunning = false;
};

}  // namespace plat
