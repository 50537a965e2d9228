/*
 * Runs an application with its screen in memory and plays the part of its user. Constructing the
 * screen object passes a new memory backend to TApplication::Reset, and destroying it calls Reset
 * again; in between, the methods reach the window system through global accessors. Mouse calls and
 * pixel reads turn a control and a point in it into a top-level window and a point there. Input is
 * then injected and messages are processed before the call returns, so a caller can check the
 * result at once. The last mouse window and point are kept between calls, which lets a button be
 * released where it was pressed.
 */
#include "platform/backends/headless.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/controls/application.h"
#include "platform/controls/form.h"
#include "platform/controls/wincontrol.h"
#include "platform/winapi/winapi.h"

namespace plat {

THeadlessBackend::THeadlessBackend(bool virtualClock)
    : TMemoryBackend(virtualClock ? std::unique_ptr<TClock>(std::make_unique<TVirtualClock>())
                                  : std::unique_ptr<TClock>(std::make_unique<TMonotonicClock>())) {}

bool THeadlessBackend::PumpEvents(TWindowSystem& system, TMilliseconds waitMs) {
  return TMemoryBackend::PumpEvents(system, waitMs);
}

THeadlessScreen::THeadlessScreen(bool virtualClock, double scale) {
  // Written as a negation so that NaN counts as "not given" too, along with zero and negative
  // scales; LC_SCALE is read only then.
  if (!(scale > 0)) {
    const char* env = std::getenv("LC_SCALE");
    scale = env && *env ? std::atof(env) : 1;
  }
  // Text that atof cannot read gives 0, which is raised to 1; 1.5 stays 1.5 and 9 becomes 4. The
  // isfinite test comes first because clamp would let NaN through and turn infinity into 4.
  FScale = std::isfinite(scale) ? std::clamp(scale, 1.0, 4.0) : 1.0;
  auto backend = std::make_unique<THeadlessBackend>(virtualClock);
  backend->SetScale(FScale);
  TApplication::Reset(std::move(backend));
}

THeadlessScreen::~THeadlessScreen() { TApplication::Reset(); }

TMilliseconds THeadlessScreen::Now() const { return WindowSystem().Now(); }

void THeadlessScreen::ProcessMessages() { Application().ProcessMessages(); }

void THeadlessScreen::Wait(TMilliseconds ms) {
  TWindowSystem& ws = WindowSystem();
  // Virtual time is moved on in one step, without sleeping; on a real clock the wait must really
  // pass.
  if (ws.Clock().IsVirtual()) {
    ws.Advance(ms);
  } else {
    TMilliseconds end = ws.Now() + ms;
    while (ws.Now() < end) {
      // Pumps in slices of at most 10 ms, so messages that fall due during a long wait are handled
      // along the way: 25 ms asks for about 10, 10 and 5.
      ws.Backend().PumpEvents(ws, std::min<TMilliseconds>(10, end - ws.Now()));
      ProcessMessages();
    }
  }
  ProcessMessages();
}

THeadlessScreen::TWhere THeadlessScreen::Locate(TControl* control, int x, int y) const {
  if (!control) throw EInvalidOperation("No control to act on");
  // A control without a window of its own is reached through its parent's.
  TControl* c = control;
  // Each step turns the point into the parent's coordinates: (3, 4) in a label at (10, 20) becomes
  // (13, 24) in its parent. Without any windowed ancestor c ends as null, and the check below
  // throws.
  while (c && !dynamic_cast<TWinControl*>(c)) {
    x += c->GetLeft();
    y += c->GetTop();
    c = c->GetParent();
  }
  auto* wc = dynamic_cast<TWinControl*>(c);
  if (!wc || !wc->HandleAllocated())
    throw EInvalidOperation(control->ClassName() + " has no window: it is not on a form");
  TWindowSystem& ws = WindowSystem();
  return {ws.GetTopLevel(wc->GetHandle()), ws.ClientToTopLevel(wc->GetHandle(), {x, y})};
}

static TMouseButtonId ButtonId(TMouseButton b) {
  switch (b) {
    case mbRight: return TMouseButtonId::Right;
    case mbMiddle: return TMouseButtonId::Middle;
    default: return TMouseButtonId::Left;
  }
}

void THeadlessScreen::MoveTo(TControl* control, int x, int y) {
  TWhere w = Locate(control, x, y);
  FMouseWindow = w.Top;
  FMouse = w.Point;
  WindowSystem().InjectMouseMove(w.Top, w.Point);
  ProcessMessages();
}

// With the mouse already at the point no move is sent, so the second click of DoubleClick brings
// only button events while the control stays in place.
void THeadlessScreen::Button(TControl* control, int x, int y, TMouseButton button, bool down) {
  TWhere w = Locate(control, x, y);
  // A person moves the mouse there first.
  if (w.Top != FMouseWindow || w.Point != FMouse) MoveTo(control, x, y);
  WindowSystem().InjectMouseButton(w.Top, w.Point, ButtonId(button), down);
  ProcessMessages();
}

void THeadlessScreen::Press(TControl* control, int x, int y, TMouseButton button) { Button(control, x, y, button, true); }
void THeadlessScreen::Release(TControl* control, int x, int y, TMouseButton button) {
  Button(control, x, y, button, false);
}
// Uses the remembered place instead of Locate, so a control that its own press handler moved is
// not looked up again. Does nothing before the first mouse move.
void THeadlessScreen::Release(TMouseButton button) {
  if (!FMouseWindow) return;
  WindowSystem().InjectMouseButton(FMouseWindow, FMouse, ButtonId(button), false);
  ProcessMessages();
}

void THeadlessScreen::Hold(TControl* control, int x, int y, TMilliseconds ms, TMouseButton button) {
  Press(control, x, y, button);
  Wait(ms);
  Release(button);
}

void THeadlessScreen::Click(TControl* control, int x, int y, TMouseButton button) {
  Press(control, x, y, button);
  Release(button);
}

void THeadlessScreen::Click(TControl* control, TMouseButton button) {
  Click(control, control->GetWidth() / 2, control->GetHeight() / 2, button);
}

void THeadlessScreen::DoubleClick(TControl* control, int x, int y, TMouseButton button) {
  Click(control, x, y, button);
  Click(control, x, y, button);
}

void THeadlessScreen::KeyDown(unsigned vk) {
  WindowSystem().InjectKey(vk, true);
  ProcessMessages();
}

void THeadlessScreen::KeyUp(unsigned vk) {
  WindowSystem().InjectKey(vk, false);
  ProcessMessages();
}

// The character a key types, as the classic key translation gives it.
static unsigned KeyChar(unsigned vk, bool shift) {
  if (vk >= 'A' && vk <= 'Z') return shift ? vk : vk - 'A' + 'a';
  if ((vk >= '0' && vk <= '9') || vk == VK_SPACE) return vk;
  switch (vk) {
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 27;
  }
  return 0;
}

// Modifiers go down before the key and come up after it in reverse order, as on a keyboard.
// Messages are processed once, after the whole sequence.
void THeadlessScreen::PressKey(unsigned vk, TShiftState shift) {
  TWindowSystem& ws = WindowSystem();
  if (shift.Contains(ssShift)) ws.InjectKey(VK_SHIFT, true);
  if (shift.Contains(ssCtrl)) ws.InjectKey(VK_CONTROL, true);
  if (shift.Contains(ssAlt)) ws.InjectKey(VK_MENU, true);
  ws.InjectKey(vk, true);
  // With Ctrl or Alt held no character is injected, so a shortcut such as Ctrl+C arrives as key
  // events alone.
  unsigned ch = shift.Contains(ssCtrl) || shift.Contains(ssAlt) ? 0 : KeyChar(vk, shift.Contains(ssShift));
  if (ch) ws.InjectChar(ch);
  ws.InjectKey(vk, false);
  if (shift.Contains(ssAlt)) ws.InjectKey(VK_MENU, false);
  if (shift.Contains(ssCtrl)) ws.InjectKey(VK_CONTROL, false);
  if (shift.Contains(ssShift)) ws.InjectKey(VK_SHIFT, false);
  ProcessMessages();
}

void THeadlessScreen::Type(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // One UTF-8 sequence.
    unsigned char c = static_cast<unsigned char>(text[i]);
    unsigned cp = c;
    // The lead byte tells how many bytes follow, and the mask keeps its payload bits. For C3 A9,
    // extra is 1, C3 & 1F is 3, and (3 << 6) | 29 gives E9, which is "é".
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += 1 + extra;
    // Letters go by their capital's key code, and Shift decides the case: "a" presses 'A' alone,
    // "A" presses it with Shift.
    if (cp == '\t') PressKey(VK_TAB);
    else if (cp == '\n' || cp == '\r') PressKey(VK_RETURN);
    else if (cp >= 'A' && cp <= 'Z') PressKey(cp, {ssShift});
    else if (cp >= 'a' && cp <= 'z') PressKey(cp - 'a' + 'A');
    else if ((cp >= '0' && cp <= '9') || cp == ' ') PressKey(cp);
    else {
      // Punctuation and other characters arrive as characters alone.
      WindowSystem().InjectChar(cp);
      ProcessMessages();
    }
  }
}

void THeadlessScreen::Tab() { PressKey(VK_TAB); }
void THeadlessScreen::ShiftTab() { PressKey(VK_TAB, {ssShift}); }

void THeadlessScreen::Focus(TWinControl* control) {
  control->SetFocus();
  ProcessMessages();
}

std::unique_ptr<TBitmap> THeadlessScreen::Screenshot(TControl* control) {
  ProcessMessages();
  TWhere origin = Locate(control, 0, 0);
  TSurface* s = WindowSystem().GetSurface(origin.Top);
  auto bmp = std::make_unique<TBitmap>();
  const double n = s ? s->Scale : 1.0;
  const int left = TSurface::DeviceCoordinate(origin.Point.X, n), top = TSurface::DeviceCoordinate(origin.Point.Y, n);
  // The size is the difference of two converted edges, not a converted width, so neighbours share
  // an edge at fractional scales: at 1.5, controls spanning 0 to 3 and 3 to 6 neither overlap nor
  // leave a gap.
  const int w = TSurface::DeviceCoordinate(static_cast<long long>(origin.Point.X) + control->GetWidth(), n) - left;
  const int h = TSurface::DeviceCoordinate(static_cast<long long>(origin.Point.Y) + control->GetHeight(), n) - top;
  bmp->SetSize(w, h);
  for (int y = 0; y < h; ++y) {
    int sy = top + y;
    for (int x = 0; x < w; ++x) {
      int sx = left + x;
      // Parts of the control beyond the surface, or all of it when there is no surface, come out
      // as 0.
      bool inside = s && sx >= 0 && sy >= 0 && sx < s->DeviceWidth() && sy < s->DeviceHeight();
      bmp->ScanLine(y)[x] = inside ? s->Row(sy)[sx] : 0;
    }
  }
  return bmp;
}

void THeadlessScreen::SavePNG(TControl* control, const std::string& path) { Screenshot(control)->SaveToPNG(path); }

std::uint32_t THeadlessScreen::Pixel(TControl* control, int x, int y) {
  ProcessMessages();
  TWhere w = Locate(control, x, y);
  TSurface* s = WindowSystem().GetSurface(w.Top);
  // The bounds are those of the window in unscaled units, not of the control, so a point beyond
  // the control reads whatever is drawn there. Outside the window the result is 0, the value
  // Screenshot uses too.
  if (!s || w.Point.X < 0 || w.Point.Y < 0 || w.Point.X >= s->Width || w.Point.Y >= s->Height) return 0;
  return s->Row(s->ToDevice(w.Point.Y))[s->ToDevice(w.Point.X)];
}

}  // namespace plat
