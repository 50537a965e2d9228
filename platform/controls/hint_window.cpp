/*
 * Shows a small text window when the mouse rests on a control. HintFilterMessage feeds mouse and
 * key messages to the controller's FilterMessage, which remembers the control under the pointer
 * and starts the show timer; Timer then calls ShowNow, which asks the control and the
 * application's OnShowHint before THintWindow places and paints the text. A second timer closes it
 * again. FCursorRect with FHaveRect is the area the hint belongs to, FWaitLeave blocks a new hint
 * until the mouse leaves that area, and FWasShowing selects the short pause.
 */
#include "platform/controls/hint_window.h"

#include <algorithm>
#include <vector>

#include <unicode/utf8.h>

#include "platform/controls/application.h"
#include "platform/controls/control.h"
#include "platform/controls/wincontrol.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/colors.h"
#include "platform/winapi/winapi.h"

namespace plat {

namespace {

constexpr int kPadX = 4;
constexpr int kPadY = 2;
constexpr int kCursorHeight = 20;  // the hint opens below the pointer's arrow
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kHideTimer = 2;

// Measuring and painting both split the text here, so the box height matches the lines drawn.
// "a\r\nb" gives "a" and "b"; an empty text gives one empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

// The line cut at a character boundary, with an ellipsis, to fit maxWidth.
std::string FitLine(const TCanvas& canvas, const std::string& line, int maxWidth) {
  if (canvas.TextWidth(line) <= maxWidth) return line;
  static const std::string kEllipsis = "\xE2\x80\xA6";
  int32_t end = static_cast<int32_t>(line.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(line.data());
  while (end > 0) {
    // Moves end back to the start of the previous UTF-8 character, so a cut never splits one. Each
    // pass shortens the line, which ends the loop; if nothing fits, the ellipsis stands alone.
    U8_BACK_1(bytes, 0, end);
    std::string cut = line.substr(0, static_cast<std::size_t>(end)) + kEllipsis;
    if (canvas.TextWidth(cut) <= maxWidth) return cut;
  }
  return kEllipsis;
}

// The hint a control shows: its own, or the nearest one up its parents, so
// that the parts of a composite control show the composite's hint.
std::string HintOf(const TControl* control) {
  // The search stops at the first non-empty raw hint. One like "|more" therefore yields an empty
  // short text, and ShowNow opens no window for it.
  for (const TControl* c = control; c; c = c->GetParent())
    if (!c->GetHint().empty()) return GetShortHint(c->GetHint());
  return {};
}

bool IsPress(unsigned msg) {
  switch (msg) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
    case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_MOUSEWHEEL:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string GetShortHint(const std::string& hint) {
  const std::size_t bar = hint.find('|');
  return bar == std::string::npos ? hint : hint.substr(0, bar);
}

// "Save|Writes the file" gives "Save" as the short hint and "Writes the file" as the long one.
// Without a bar both are the whole text.
std::string GetLongHint(const std::string& hint) {
  const std::size_t bar = hint.find('|');
  return bar == std::string::npos ? hint : hint.substr(bar + 1);
}

// ---------------------------------------------------------------- window

THintWindow::THintWindow() : FFont(std::make_unique<TFont>()) {}

THintWindow::~THintWindow() { ReleaseHandle(); }

TRect THintWindow::CalcHintRect(const std::string& text) const {
  TCanvas canvas;
  canvas.SetFont(FFont.get());
  int width = 0, height = 0;
  const int lineHeight = canvas.TextHeight("Ag");
  for (const std::string& line : Lines(text)) {
    width = std::max(width, canvas.TextWidth(line));
    height += lineHeight;
  }
  return Rect(0, 0, width + 2 * kPadX + 2, height + 2 * kPadY + 2);
}

void THintWindow::ActivateHint(HWND top, TPoint at, const std::string& text, int avoidY) {
  ReleaseHandle();
  TWindowSystem& ws = WindowSystem();
  if (!ws.IsWindow(top)) return;
  const TRect area = ws.GetClientRect(top);
  // Lines wider than the form are cut to fit, so the whole box stays on it.
  std::string shown = text;
  // The width left for text after padding and frame: a form 200 wide leaves 190.
  const int room = area.Width() - 2 * kPadX - 2;
  if (CalcHintRect(text).Width() > area.Width() && room > 0) {
    TCanvas canvas;
    canvas.SetFont(FFont.get());
    shown.clear();
    for (const std::string& line : Lines(text)) {
      if (!shown.empty()) shown += '\n';
      shown += FitLine(canvas, line, room);
    }
  }
  const TRect size = CalcHintRect(shown);
  const int w = size.Width(), h = size.Height();
  // With the pointer at 190 in a form 200 high, at.Y is by default 210; a box 20 high does not fit
  // there and moves to 190 - 20 - 2 = 168.
  int x = at.X, y = at.Y;
  // Kept whole inside the form: left of the right edge, above the pointer
  // when there is no room below it.
  if (y + h > area.Bottom) y = avoidY - h - 2;
  // The outer max wins, so a box larger than the form starts at its left or top edge.
  x = std::max(0, std::min(x, area.Right - w));
  y = std::max(0, std::min(y, area.Bottom - h));
  FBounds = Bounds(x, y, w, h);
  FText = shown;
  FTop = top;
  TCreateParams params;
  params.Parent = top;
  params.Bounds = FBounds;
  params.MouseTransparent = true;
  // The window's procedure holds this object's address, so the window must not outlive it; the
  // destructor releases it.
  params.Proc = [this](TMessage& m) { WindowMessage(m); };
  FHandle = ws.CreateWindow(params);
  if (!FHandle) {
    FText.clear();
    FTop = 0;
    return;
  }
  ws.BringToTop(FHandle);
  ws.InvalidateRect(FHandle, nullptr, true);
}

void THintWindow::ReleaseHandle() {
  TWindowSystem& ws = WindowSystem();
  // The hint is a child of the form's window and may have gone with it, so the handle is checked
  // before use. Releasing twice does no harm.
  if (FHandle && ws.IsWindow(FHandle)) ws.DestroyWindow(FHandle);
  FHandle = 0;
  FTop = 0;
  FText.clear();
}

bool THintWindow::Showing() const {
  TWindowSystem& ws = WindowSystem();
  return FHandle && ws.IsWindow(FHandle) && ws.IsWindowVisible(FHandle);
}

void THintWindow::WindowMessage(TMessage& m) {
  if (m.Msg != WM_PAINT) return;
  TWindowSystem& ws = WindowSystem();
  TPaintStruct ps;
  ws.BeginPaint(FHandle, ps);
  TCanvas canvas;
  canvas.SetHandle(ps.Dc);
  canvas.SetFont(FFont.get());
  const TRect r = Rect(0, 0, FBounds.Width(), FBounds.Height());
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(clInfoBk);
  canvas.FillRect(r);
  canvas.GetBrush()->SetColor(clWindowFrame);
  canvas.FrameRect(r);
  canvas.GetBrush()->SetStyle(bsClear);
  canvas.GetFont()->SetColor(clInfoText);
  const int lineHeight = canvas.TextHeight("Ag");
  int y = kPadY + 1;
  for (const std::string& line : Lines(FText)) {
    canvas.TextOut(kPadX + 1, y, line);
    y += lineHeight;
  }
  // The canvas lets go of the paint DC before EndPaint ends its validity.
  canvas.SetHandle(nullptr);
  ws.EndPaint(FHandle, ps);
}

// ---------------------------------------------------------------- controller

THintController::THintController() : FTimerWindow([this](TMessage& m) { Timer(m); }) {}

THintController::~THintController() = default;

// FControl may point to a freed control. Go through this method, which returns null then, before
// using it.
TControl* THintController::HintControl() const {
  return FControl && FAlive && !FAlive->Deleted() ? FControl : nullptr;
}

void THintController::StartTimer(unsigned id, int ms) {
  WindowSystem().SetTimer(FTimerWindow.GetHandle(), id, static_cast<unsigned>(std::max(ms, 1)));
}

void THintController::KillTimers() {
  if (!FTimerWindow.HandleAllocated()) return;
  TWindowSystem& ws = WindowSystem();
  ws.KillTimer(FTimerWindow.GetHandle(), kShowTimer);
  ws.KillTimer(FTimerWindow.GetHandle(), kHideTimer);
}

// Leaves the timers, the window and FWasShowing alone; CancelHint stops the first two as well.
void THintController::Forget() {
  FControl = nullptr;
  FAlive.reset();
  FHaveRect = false;
  FWaitLeave = false;
}

void THintController::CancelHint() {
  KillTimers();
  FWindow.ReleaseHandle();
  Forget();
}

// FControl must be alive on entry. The defaults, with the hint 20 below the pointer, can be
// changed by the control in CM_HINTSHOW, and a non-zero result refuses the hint. False means
// refused or deleted, so callers ask HintControl() to tell which. The area is stored even on
// refusal.
bool THintController::AskControl(THintInfo& info, TPoint p) {
  info.HintControl = FControl;
  info.CursorPos = p;
  info.CursorRect = FControl->GetClientRect();
  info.HintPos = {p.X, p.Y + kCursorHeight};
  info.HintStr = HintOf(FControl);
  info.HideTimeout = 0;
  TControlTracker alive(FControl);
  const LRESULT refused = FControl->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
  if (alive.Deleted()) return false;
  FCursorRect = info.CursorRect;
  FHaveRect = true;
  return refused == 0;
}

void THintController::FilterMessage(TWinControl* target, const TMessage& m) {
  // The pointer left the form's window (the desktop tells): its hint closes.
  if (m.Msg == CM_MOUSELEAVE) {
    TControl* control = HintControl();
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (windowed && target->HandleAllocated() && windowed->HandleAllocated() &&
        WindowSystem().GetTopLevel(windowed->GetHandle()) == target->GetHandle())
      CancelHint();
    return;
  }
  const bool move = m.Msg == WM_MOUSEMOVE;
  if (!move && !IsPress(m.Msg)) return;
  if (target->HasState(csDesigning) || !target->HandleAllocated()) return;
  // Only mouse messages carry a point here; the key branch returns before p is used.
  const TPoint p{PointX(m.LParam), PointY(m.LParam)};
  // Compared through the tracker, so a new control at a freed one's address does not pass for the
  // old one.
  const bool same = HintControl() == target;

  if (!move) {
    // A click or a key closes the hint; none opens again until the mouse
    // leaves the place it belongs to.
    const bool mouse = m.Msg != WM_KEYDOWN && m.Msg != WM_SYSKEYDOWN;
    KillTimers();
    FWindow.ReleaseHandle();
    FWasShowing = false;
    if (!same || !mouse) {
      if (!mouse) {
        // The key goes to the focused control, not to the one under the mouse.
        if (HintControl()) FWaitLeave = true;
        return;
      }
      FControl = target;
      FAlive = std::make_unique<TControlTracker>(target);
      FHaveRect = false;
    }
    // A control that shows no hints has no place to wait for the mouse to leave.
    if (!Application().GetShowHint() || !target->GetShowHint()) return Forget();
    // Asks only to learn which area the press falls in, so the answer itself is ignored. The
    // control may be deleted while answering, hence the check after it.
    if (!FHaveRect || !FCursorRect.Contains(p)) {
      THintInfo info;
      AskControl(info, p);
      if (!HintControl()) return Forget();
    }
    FWaitLeave = true;
    return;
  }

  // Dragging shows no hints.
  if (m.WParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) {
    if (FWindow.Showing() || HintControl()) CancelHint();
    return;
  }
  // A move inside the area while the show timer still runs falls through and restarts the pause,
  // so the hint waits for the pointer to rest.
  if (same && FHaveRect && FCursorRect.Contains(p)) {
    if (FWindow.Showing() || FWaitLeave) return;
  }
  if (same && p == FPoint && !FWindow.Showing()) return;  // a repeated report of a mouse that did not move

  // Left the hint's place: it closes, and the next hint (if the pointer rests)
  // comes after the short pause while the user is reading hints.
  const bool wasShowing = FWindow.Showing();
  if (wasShowing) FWindow.ReleaseHandle();
  KillTimers();
  if (!same) {
    FControl = target;
    FAlive = std::make_unique<TControlTracker>(target);
  }
  FHaveRect = false;
  FWaitLeave = false;
  FPoint = p;
  // Set but not cleared here, so further moves before the next hint keep the short pause.
  if (wasShowing) FWasShowing = true;
  TApplication& app = Application();
  if (!app.GetShowHint() || !target->GetShowHint()) {
    FWasShowing = false;
    return;
  }
  StartTimer(kShowTimer, FWasShowing ? app.GetHintShortPause() : app.GetHintPause());
}

void THintController::Timer(TMessage& m) {
  if (m.Msg != WM_TIMER) return;
  TWindowSystem& ws = WindowSystem();
  // Window timers repeat until killed; this makes each one fire once.
  ws.KillTimer(FTimerWindow.GetHandle(), m.WParam);
  if (m.WParam == kHideTimer) {
    FWindow.ReleaseHandle();
    // A hint that timed out stays closed until the mouse leaves its area, and the next one waits
    // the full pause.
    FWaitLeave = true;
    FWasShowing = false;
    return;
  }
  if (m.WParam == kShowTimer) ShowNow();
}

void THintController::ShowNow() {
  TControl* control = HintControl();
  auto* windowed = dynamic_cast<TWinControl*>(control);
  // The control may have been freed, hidden or lost its window since the timer started.
  if (!windowed || !windowed->HandleAllocated() || !control->IsShowing()) return Forget();
  TApplication& app = Application();
  if (!app.GetShowHint() || !control->GetShowHint()) return;
  THintInfo info;
  if (!AskControl(info, FPoint) || !HintControl()) {
    FWasShowing = false;
    return;
  }
  std::string text = info.HintStr;
  bool canShow = true;
  if (app.GetOnShowHint()) {
    TControlTracker alive(control);
    app.GetOnShowHint()(text, canShow, info);
    if (alive.Deleted()) return Forget();
    // The handler's text argument wins over a change it made to info.HintStr, while its CursorRect
    // replaces the control's.
    info.HintStr = text;
    FCursorRect = info.CursorRect;
  }
  if (!canShow || text.empty() || !windowed->HandleAllocated()) {
    FWasShowing = false;
    return;
  }
  TWindowSystem& ws = WindowSystem();
  const HWND handle = windowed->GetHandle();
  const HWND top = ws.GetTopLevel(handle);
  const TPoint at = ws.ClientToTopLevel(handle, info.HintPos);
  const TPoint pointer = ws.ClientToTopLevel(handle, info.CursorPos);
  FWindow.ActivateHint(top, at, text, pointer.Y);
  FWasShowing = false;
  // A positive time from the control overrides the application's. If both are 0, no hide timer
  // starts and the hint stays until the mouse or a key closes it.
  const int hide = info.HideTimeout > 0 ? info.HideTimeout : app.GetHintHidePause();
  if (hide > 0 && FWindow.Showing()) StartTimer(kHideTimer, hide);
}

void HintFilterMessage(TWinControl* target, const TMessage& message) {
  if (TApplication* app = TApplication::Instance()) app->Hints().FilterMessage(target, message);
}

}  // namespace plat
