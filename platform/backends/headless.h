#pragma once
#include "platform/backends/backends_export.h"
// The headless screen: top-level windows paint into images in memory, time is
// virtual, and a THeadlessScreen drives mouse, keyboard and clock as a person
// would - through the real input routing (hit test, capture, double-click
// detection, focus), never by calling handlers.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/controls/control.h"
#include "platform/graphics/bitmap.h"
#include "platform/winapi/backend.h"

namespace plat {

class TWinControl;
class TCustomForm;

/// The headless backend: top-level windows paint into images in memory, on a virtual clock.
class LC_BACKENDS_API THeadlessBackend : public TMemoryBackend {
 public:
  // A virtual clock unless told otherwise.
  explicit THeadlessBackend(bool virtualClock = true);
  /// "headless".
  std::string Name() const override { return "headless"; }
  // With a virtual clock a wait moves time on to the next due timer; with
  // nothing due nothing can ever arrive.
  bool PumpEvents(TWindowSystem& system, TMilliseconds waitMs) override;
};

/// Installs the headless backend for its lifetime and drives it as a person would:
/// presses, releases, moves, keys, focus and the virtual clock, through the real input
/// routing. Tests and scripted tours hold one on the stack; Pixel() reads what was painted.
/// \code
/// plat::THeadlessScreen screen;     // no display needed
/// form->Show();
/// screen.ProcessMessages();
/// std::uint32_t p = screen.Pixel(control, 3, 4);
/// \endcode
class LC_BACKENDS_API THeadlessScreen {
 public:
  // Installs a fresh application and window system on a headless backend.
  // scale: device pixels per logical pixel (1..4, fractions such as 1.5
  // too) of every window, as on a dense screen; 0 takes LC_SCALE, else 1.
  explicit THeadlessScreen(bool virtualClock = true, double scale = 0);
  /// The screen's scale: pictures are this many device pixels per logical one.
  double GetScale() const { return FScale; }
  ~THeadlessScreen();
  THeadlessScreen(const THeadlessScreen&) = delete;
  THeadlessScreen& operator=(const THeadlessScreen&) = delete;

  // ---- time
  /// The virtual time, in milliseconds.
  TMilliseconds Now() const;
  // Virtual time passes: each due timer fires at its due time, the message
  // loop runs between them.
  void Wait(TMilliseconds ms);
  /// Runs the message loop until the queue is empty.
  void ProcessMessages();

  // ---- mouse, in the control's client coordinates. Every action is followed
  // by the message loop, as a person waits for the screen to answer.
  void MoveTo(TControl* control, int x, int y);
  /// Presses `button` at (x, y) of the control's client area.
  void Press(TControl* control, int x, int y, TMouseButton button = mbLeft);
  /// Releases `button` at (x, y) of the control's client area.
  void Release(TControl* control, int x, int y, TMouseButton button = mbLeft);
  // Releases where the mouse is now.
  void Release(TMouseButton button = mbLeft);
  // Press, `ms` of virtual time, release at the same point.
  void Hold(TControl* control, int x, int y, TMilliseconds ms, TMouseButton button = mbLeft);
  /// Press and release at (x, y).
  void Click(TControl* control, int x, int y, TMouseButton button = mbLeft);
  void Click(TControl* control, TMouseButton button = mbLeft);  // at its centre
  /// Two clicks at (x, y) within the double-click time.
  void DoubleClick(TControl* control, int x, int y, TMouseButton button = mbLeft);

  // ---- keyboard, to the window holding the focus
  // Down, character (for printable keys) and up, with the modifiers held.
  void PressKey(unsigned vk, TShiftState shift = {});
  /// The key `vk` goes down (no character).
  void KeyDown(unsigned vk);
  /// The key `vk` goes up.
  void KeyUp(unsigned vk);
  // Each character as a person types it: Tab and Enter as their keys, upper
  // case letters with Shift.
  void Type(const std::string& text);
  /// Tab: the focus moves to the next control in tab order.
  void Tab();
  /// Shift+Tab: the focus moves back.
  void ShiftTab();
  // Gives the focus as the system would (the control must be able to take it).
  void Focus(TWinControl* control);

  // ---- pictures (after processing pending paints), in device pixels: at
  // scale 2 a picture is twice as wide and high as the control.
  /// A copy of what the form or control shows.
  std::unique_ptr<TBitmap> Screenshot(TControl* formOrControl);
  /// Screenshot() saved as a PNG file at `path`.
  void SavePNG(TControl* formOrControl, const std::string& path);
  // The pixel (0x00RRGGBB) at a point of the control's client area (the
  // top-left device pixel of the logical one).
  std::uint32_t Pixel(TControl* control, int x, int y);

  // Where the mouse is, in top-level coordinates of `Window()`.
  TPoint MousePos() const { return FMouse; }
  /// The top-level window the mouse is over.
  HWND Window() const { return FMouseWindow; }

 private:
  double FScale = 1;
  struct TWhere {
    HWND Top;
    TPoint Point;
  };
  TWhere Locate(TControl* control, int x, int y) const;
  void Button(TControl* control, int x, int y, TMouseButton button, bool down);

  HWND FMouseWindow = 0;
  TPoint FMouse;
};

}  // namespace plat
