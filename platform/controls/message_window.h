#pragma once
#include "platform/controls/controls_export.h"
// TMessageWindow: a hidden window that only receives messages, for objects
// that are not controls but need window timers or posted messages (TTimer).
#include "platform/winapi/window_system.h"

namespace plat {

/// A hidden window that only receives messages (timers, posted messages).
class LC_CONTROLS_API TMessageWindow {
 public:
  // Keeps `proc`, which receives every message sent or posted to the window;
  // the window itself is made by GetHandle().
  explicit TMessageWindow(TWindowProc proc);
  ~TMessageWindow();
  TMessageWindow(const TMessageWindow&) = delete;
  TMessageWindow& operator=(const TMessageWindow&) = delete;

  // Made on first use, and made again when the window system was replaced
  // since (tests start over with a fresh one).
  HWND GetHandle();
  // The window exists in the current window system.
  bool HandleAllocated() const;
  // Destroys the window, if it exists; the next GetHandle() makes a new one.
  void DestroyHandle();

 private:
  TWindowProc FProc;
  HWND FHandle = 0;
};

// The classic helpers: a message-only window calling `proc`, and its end.
LC_CONTROLS_API HWND AllocateHWnd(TWindowProc proc);
// Destroys a window AllocateHWnd made; 0 is ignored.
LC_CONTROLS_API void DeallocateHWnd(HWND window);

}  // namespace plat
