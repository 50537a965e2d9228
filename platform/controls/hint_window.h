#pragma once
// Hints: the small window with a control's Hint that opens where the mouse
// rests, and the one controller (held by the application) that opens and
// closes it. Like the menu levels, the hint window is a child of the form's
// window brought above everything else on it; it is not a control.
#include <memory>
#include <string>

#include "platform/controls/controls_export.h"
#include "platform/controls/message_window.h"
#include "platform/graphics/font.h"
#include "platform/system/events.h"
#include "platform/winapi/types.h"

namespace plat {

class TControl;
class TControlTracker;
class TWinControl;
struct TMessage;

/// What a hint about to open shows and where. The control under the mouse
/// receives it with CM_HINTSHOW (LParam: a THintInfo*) and may change any
/// field; a non-zero Result cancels the hint. OnShowHint sees it next.
struct LC_CONTROLS_API THintInfo {
  /// The control the mouse rests on.
  TControl* HintControl = nullptr;
  /// The mouse, in HintControl's client coordinates.
  TPoint CursorPos;
  /// Client rectangle of HintControl the hint belongs to: while the mouse
  /// stays inside, the hint stays; leaving it closes the hint, and resting
  /// again elsewhere opens the hint of the new place (a grid's cell).
  TRect CursorRect;
  /// Top-left corner of the hint window, in HintControl's client coordinates
  /// (below the pointer by default); the window is moved to stay on screen.
  TPoint HintPos;
  /// The text; lines are split at '\n'. Empty: no hint.
  std::string HintStr;
  /// Milliseconds the hint stays open; 0 takes Application's HintHidePause.
  int HideTimeout = 0;
};

/// (HintStr, CanShow, HintInfo): the application's last word on a hint
/// about to open; it may change the text or set CanShow to false.
using TShowHintEvent = TEvent<std::string&, bool&, THintInfo&>;

/// The part of a hint before the first '|' (the whole hint without one).
LC_CONTROLS_API std::string GetShortHint(const std::string& hint);
/// The part after the first '|' (the whole hint without one).
LC_CONTROLS_API std::string GetLongHint(const std::string& hint);

/// The hint window: a framed box in the info colours (clInfoBk, clInfoText)
/// with one line of text per '\n'.
class LC_CONTROLS_API THintWindow {
 public:
  THintWindow();
  ~THintWindow();
  THintWindow(const THintWindow&) = delete;
  THintWindow& operator=(const THintWindow&) = delete;

  /// The size the text needs, at the origin.
  TRect CalcHintRect(const std::string& text) const;
  /// Shows the text over top-level window `top`, its top-left corner at
  /// `at` (the top-level window's client coordinates), moved so that the
  /// whole box stays inside that window; above `avoidY` when there is no
  /// room below it. Replaces an open hint.
  void ActivateHint(HWND top, TPoint at, const std::string& text, int avoidY);
  /// Closes the window (nothing when none is open).
  void ReleaseHandle();
  /// Open and visible.
  bool Showing() const;
  /// The text shown (empty when closed).
  const std::string& GetCaption() const { return FText; }
  /// Bounds in the top-level window's client coordinates.
  TRect GetBoundsRect() const { return FBounds; }
  /// The window showing the hint (0 while closed).
  HWND GetHandle() const { return FHandle; }
  /// The top-level window the hint opens on (0 while closed).
  HWND GetTopWindow() const { return FTop; }
  /// The font the hint's text is measured and drawn with; owned here.
  TFont* GetFont() const { return FFont.get(); }

 private:
  void WindowMessage(TMessage& m);

  HWND FHandle = 0;
  HWND FTop = 0;
  TRect FBounds;
  std::string FText;
  std::unique_ptr<TFont> FFont;
};

/// The application's hint machinery: watches the mouse and keyboard
/// messages of every windowed control (through HintFilterMessage), opens the
/// hint after Application's HintPause where the mouse rests and closes it on
/// leave (another control, outside the hint's place, or CM_MOUSELEAVE to the
/// form's window when the pointer leaves it), click, key, after
/// HintHidePause, or when its control goes.
class LC_CONTROLS_API THintController {
 public:
  THintController();
  ~THintController();
  THintController(const THintController&) = delete;
  THintController& operator=(const THintController&) = delete;

  /// Called for every message the window system delivers to a windowed
  /// control; never takes the message.
  void FilterMessage(TWinControl* target, const TMessage& m);
  /// Closes an open hint and forgets a pending one.
  void CancelHint();
  /// The hint window (its state tells whether a hint is open).
  const THintWindow& Window() const { return FWindow; }
  /// The control whose hint is open or pending (nullptr when none).
  TControl* HintControl() const;

 private:
  void Timer(TMessage& m);
  void ShowNow();
  void StartTimer(unsigned id, int ms);
  void KillTimers();
  void Forget();
  // The control's CM_HINTSHOW answer for the pointer at client point p.
  bool AskControl(THintInfo& info, TPoint p);

  THintWindow FWindow;
  TMessageWindow FTimerWindow;
  TControl* FControl = nullptr;
  std::unique_ptr<TControlTracker> FAlive;
  TPoint FPoint;            // FControl's client coordinates
  TRect FCursorRect;        // FControl's client coordinates
  bool FHaveRect = false;   // FCursorRect holds for the pointer
  bool FWaitLeave = false;  // closed by a click, key or time-out: no new hint inside FCursorRect
  bool FWasShowing = false; // a hint was open a moment ago: the next one comes after the short pause
};

/// Every message delivered to a windowed control passes here first (the
/// application's hint controller sees it); it never takes the message.
LC_CONTROLS_API void HintFilterMessage(TWinControl* target, const TMessage& message);

}  // namespace plat
