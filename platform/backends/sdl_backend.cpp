#include "platform/backends/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "platform/accessibility/atk_bridge.h"
#include "platform/controls/form.h"
#include "platform/system/exceptions.h"
#include "platform/winapi/window_system.h"
// Last: its macros (None, Bool, Status...) must not reach the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace plat {

namespace {

// Key codes of the classic window API that messages.h does not name.
constexpr unsigned VK_PAUSE = 0x13;
constexpr unsigned VK_CAPITAL = 0x14;
constexpr unsigned VK_SNAPSHOT = 0x2C;
constexpr unsigned VK_APPS = 0x5D;
constexpr unsigned VK_NUMPAD0 = 0x60;
constexpr unsigned VK_MULTIPLY = 0x6A;
constexpr unsigned VK_ADD = 0x6B;
constexpr unsigned VK_SUBTRACT = 0x6D;
constexpr unsigned VK_DECIMAL = 0x6E;
constexpr unsigned VK_DIVIDE = 0x6F;
constexpr unsigned VK_NUMLOCK = 0x90;
constexpr unsigned VK_SCROLL = 0x91;
constexpr unsigned VK_OEM_1 = 0xBA;  // ;
constexpr unsigned VK_OEM_PLUS = 0xBB;
constexpr unsigned VK_OEM_COMMA = 0xBC;
constexpr unsigned VK_OEM_MINUS = 0xBD;
constexpr unsigned VK_OEM_PERIOD = 0xBE;
constexpr unsigned VK_OEM_2 = 0xBF;  // /
constexpr unsigned VK_OEM_3 = 0xC0;  // `
constexpr unsigned VK_OEM_4 = 0xDB;  // [
constexpr unsigned VK_OEM_5 = 0xDC;  // backslash
constexpr unsigned VK_OEM_6 = 0xDD;  // ]
constexpr unsigned VK_OEM_7 = 0xDE;  // '
constexpr int kWheelDelta = 120;

// The virtual key of a native key; 0 for keys the classic API has no code for.
unsigned VirtualKey(const SDL_Keysym& k) {
  SDL_Keycode c = k.sym;
  if (c >= SDLK_a && c <= SDLK_z) return 'A' + (c - SDLK_a);
  if (c >= SDLK_0 && c <= SDLK_9) return '0' + (c - SDLK_0);
  if (c >= SDLK_F1 && c <= SDLK_F12) return VK_F1 + (c - SDLK_F1);
  if (c >= SDLK_KP_1 && c <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (c - SDLK_KP_1);
  switch (c) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_APPLICATION: return VK_APPS;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
  }
  return 0;
}

// Keys that the classic key translation turns into a character but that
// bring no native text event: the rest arrive as SDL_TEXTINPUT, once.
unsigned ControlChar(unsigned vk) {
  switch (vk) {
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 27;
  }
  return 0;
}

// Code points of UTF-8 text; a broken sequence gives U+FFFD and moves on.
template <class F>
void ForEachCodePoint(const char* s, F&& f) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  while (*p) {
    unsigned c = *p;
    int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? (c < 0xF0 ? 2 : -1) : c >= 0xC0 ? 1 : c >= 0x80 ? -1 : 0;
    if (extra < 0) {
      f(0xFFFDu);
      ++p;
      continue;
    }
    unsigned cp = extra ? c & (0x3Fu >> extra) : c;
    int k = 1;
    for (; k <= extra; ++k) {
      if ((p[k] & 0xC0) != 0x80) break;
      cp = (cp << 6) | (p[k] & 0x3F);
    }
    if (k <= extra) {
      f(0xFFFDu);
      p += k;
      continue;
    }
    f(cp);
    p += 1 + extra;
  }
}

}  // namespace

// X reports errors asynchronously: a request that named a window which the
// server has already destroyed (a hide or a state change racing the window's
// destruction when a form closes) comes back as BadWindow after the fact.
// Xlib's default handler ends the process for it; such an error means nothing
// here, so it is ignored and every other error keeps the previous handler.
using TXErrorHandler = int (*)(Display*, XErrorEvent*);
TXErrorHandler PreviousXErrorHandler = nullptr;

int TolerantXErrorHandler(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  return PreviousXErrorHandler ? PreviousXErrorHandler(display, error) : 0;
}

// Destroys a native window and, on X, waits for the server to answer, so
// that an error about the window arrives while the tolerant handler is in
// place: SDL puts the default handler back when the video subsystem quits,
// and that one ends the process.
void DestroyNativeWindow(SDL_Window* window) {
  Display* display = nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) display = info.info.x11.display;
  SDL_DestroyWindow(window);
  if (display) XSync(display, False);
}

// Installed before SDL opens the display: SDL keeps the handler it finds
// and puts it back when the video subsystem quits, while the connections it
// closes then may still deliver errors.
void InstallXErrorHandler() {
  TXErrorHandler previous = XSetErrorHandler(TolerantXErrorHandler);
  if (previous != TolerantXErrorHandler) PreviousXErrorHandler = previous;
}

TSdlBackend::TSdlBackend() {
  // Ctrl+C and SIGTERM keep their usual meaning; a window that is clicked to
  // activate it also gets the click; a calendar has no reason to keep the
  // screen saver away. Images reach the window by plain copies: no GPU
  // context is made for a window that only shows a picture.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  InstallXErrorHandler();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw EInvalidOperation(std::string("Cannot open the desktop display: ") + SDL_GetError());
  // Without a display SDL falls back on a driver that shows nothing: windows
  // then "open" and the message loop waits for ever on input that cannot
  // come. Only a driver someone asked for by name stands in for a display.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!IsDisplayDriver(driver)) {
    std::string name = driver ? driver : "none";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw EInvalidOperation("Cannot open the desktop display: no display was found (SDL took its '" + name +
                            "' video driver, which shows no windows)");
  }
  SDL_StartTextInput();
  // The window system may destroy a window itself (a close that skips the
  // window manager's protocol): SDL reports that only as a raw X event.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool TSdlBackend::IsDisplayDriver(const char* driver) {
  if (!driver || !*driver) return false;
  if (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0) return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked && SDL_strcasecmp(asked, driver) == 0;
}

TSize TSdlBackend::ScreenSize() const {
  SDL_Rect r{};
  if (SDL_GetDisplayBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return TBackend::ScreenSize();
  return {r.w, r.h};
}

void TSdlBackend::SetClipboardText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) throw EOutOfResources(std::string("Cannot set the clipboard: ") + SDL_GetError());
}

std::string TSdlBackend::GetClipboardText() const {
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  std::string out = text;
  SDL_free(text);
  return out;
}

TSdlBackend::~TSdlBackend() {
  FAccessibility.reset();
  for (auto& [h, n] : FWindows) {
    if (n.Image) SDL_FreeSurface(n.Image);
    if (n.Window) DestroyNativeWindow(n.Window);
  }
  FWindows.clear();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TSdlBackend::TNative* TSdlBackend::Find(HWND window) {
  auto it = FWindows.find(window);
  return it == FWindows.end() ? nullptr : &it->second;
}

HWND TSdlBackend::FromId(std::uint32_t id) const {
  auto it = FById.find(id);
  return it == FById.end() ? 0 : it->second;
}

SDL_Window* TSdlBackend::NativeWindow(HWND window) const {
  auto it = FWindows.find(window);
  return it == FWindows.end() ? nullptr : it->second.Window;
}

int TSdlBackend::PresentCount(HWND window) const {
  auto it = FWindows.find(window);
  return it == FWindows.end() ? 0 : it->second.Presents;
}

double TSdlBackend::Points(HWND window) {
  TNative* n = Find(window);
  return n && n->Points > 0 ? n->Points : 1.0;
}

namespace {
// Native window units to logical pixels, and back.
int FloorDiv(int a, double points) { return points == 1.0 ? a : static_cast<int>(std::floor(a / points)); }
int Native(int v, double points) { return points == 1.0 ? v : static_cast<int>(std::lround(v * points)); }
}  // namespace

TSurface TSdlBackend::MakeImage(TNative& n, int width, int height) {
  if (n.Image) SDL_FreeSurface(n.Image);
  n.Image = nullptr;
  TSurface s;
  if (width <= 0 || height <= 0) return s;
  // XRGB8888 is the window system's 0x00RRGGBB pixel in native byte order.
  n.Image = SDL_CreateRGBSurfaceWithFormat(0, TSurface::DeviceCoordinate(width, n.Scale),
                                           TSurface::DeviceCoordinate(height, n.Scale), 32, SDL_PIXELFORMAT_RGB888);
  if (!n.Image) throw EInvalidOperation(std::string("Cannot make a window image: ") + SDL_GetError());
  SDL_SetSurfaceBlendMode(n.Image, SDL_BLENDMODE_NONE);
  SDL_FillRect(n.Image, nullptr, 0x00FFFFFFu);
  s.Pixels = static_cast<std::uint32_t*>(n.Image->pixels);
  s.Width = width;
  s.Height = height;
  s.Stride = n.Image->pitch;
  s.Scale = n.Scale;
  return s;
}

void TSdlBackend::ChooseScale(TNative& n) {
  int density = 1;
  if (n.Window) {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetWindowSizeInPixels(n.Window, &pw, &ph);
    SDL_GetWindowSize(n.Window, &ww, &wh);
    if (ww > 0 && pw > ww) density = std::clamp((pw + ww / 2) / ww, 1, 4);
  }
  double scale = density;
  if (const char* env = std::getenv("LC_SCALE"); env && *env) {
    const double forced = std::atof(env);
    if (std::isfinite(forced)) scale = std::clamp(forced, 1.0, 4.0);
  }
  // A forced scale below the display's density keeps the density.
  scale = std::max(scale, static_cast<double>(density));
  n.Scale = scale;
  n.Points = scale / density;
}

TSurface TSdlBackend::CreateSurface(HWND window, int width, int height) {
  if (Find(window)) return ResizeSurface(window, width, height);
  TNative& n = FWindows[window];
  // The window system is in the middle of making its window: a failure here
  // must not unwind through it, so a window SDL refuses lives on as an
  // image only, and says so.
  n.Window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, std::max(width, 1),
                              std::max(height, 1), SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  ChooseScale(n);
  if (n.Window && n.Points != 1)
    SDL_SetWindowSize(n.Window, Native(std::max(width, 1), n.Points), Native(std::max(height, 1), n.Points));
  if (n.Window) {
    n.Id = SDL_GetWindowID(n.Window);
    FById[n.Id] = window;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(n.Window, &info) && info.subsystem == SDL_SYSWM_X11)
      n.XWindow = static_cast<unsigned long>(info.info.x11.window);
  } else {
    std::cerr << "Cannot open a desktop window: " << SDL_GetError() << std::endl;
  }
  try {
    return MakeImage(n, width, height);
  } catch (const Exception& e) {
    std::cerr << e.what() << std::endl;
    return {};
  }
}

TSurface TSdlBackend::ResizeSurface(HWND window, int width, int height) {
  TNative* n = Find(window);
  if (!n) return CreateSurface(window, width, height);
  TSurface s;
  try {
    s = MakeImage(*n, width, height);
  } catch (const Exception& e) {
    std::cerr << e.what() << std::endl;
  }
  if (n->Window && !FFollowingNative) {
    int w = 0, h = 0;
    SDL_GetWindowSize(n->Window, &w, &h);
    const int pw = Native(std::max(width, 1), n->Points), ph = Native(std::max(height, 1), n->Points);
    if (w != pw || h != ph) SDL_SetWindowSize(n->Window, pw, ph);
  }
  return s;
}

void TSdlBackend::DestroySurface(HWND window) {
  TNative* n = Find(window);
  if (!n) return;
  if (n->Image) SDL_FreeSurface(n->Image);
  if (n->Window) DestroyNativeWindow(n->Window);
  FById.erase(n->Id);
  if (FMotion.Window == window) FMotion = {};
  FWindows.erase(window);
}

void TSdlBackend::ShowWindow(HWND window, bool visible) {
  TNative* n = Find(window);
  if (!n || n->Shown == visible) return;
  n->Shown = visible;
  if (!n->Window) return;
  if (visible) {
    // A form its code placed shows where it asked; others where the window
    // manager puts them.
    if (auto* form = dynamic_cast<TWinControl*>(TWinControl::FindControl(window)); form && form->GetPlacedByCode()) {
      TRect r = TWindowSystem::Current().GetWindowRect(window);
      SDL_SetWindowPosition(n->Window, r.Left, r.Top);
    }
    SDL_ShowWindow(n->Window);
    PresentAll(window);
  } else {
    SDL_HideWindow(n->Window);
  }
}

bool TSdlBackend::ScreenOrigin(HWND window, TPoint& origin) const {
  auto it = FWindows.find(window);
  if (it == FWindows.end() || !it->second.Window) return false;
  SDL_GetWindowPosition(it->second.Window, &origin.X, &origin.Y);
  return true;
}

void TSdlBackend::SetWindowText(HWND window, const std::string& text) {
  if (TNative* n = Find(window); n && n->Window) SDL_SetWindowTitle(n->Window, text.c_str());
}

void TSdlBackend::SetWindowMinSize(HWND window, int width, int height) {
  if (TNative* n = Find(window); n && n->Window) SDL_SetWindowMinimumSize(n->Window, width, height);
}

void TSdlBackend::Present(HWND window, const TRect& dirty) {
  TNative* n = Find(window);
  if (!n || !n->Shown || !n->Window || !n->Image) return;
  // dirty is logical; the image holds Scale device pixels per logical one.
  const double s = n->Scale;
  TRect r = Rect(TSurface::DeviceCoordinate(dirty.Left, s), TSurface::DeviceCoordinate(dirty.Top, s),
                 TSurface::DeviceCoordinate(dirty.Right, s), TSurface::DeviceCoordinate(dirty.Bottom, s))
                .Intersect(Rect(0, 0, n->Image->w, n->Image->h));
  if (r.IsEmpty()) return;
  SDL_Surface* target = SDL_GetWindowSurface(n->Window);
  if (!target) return;
  SDL_Rect src{r.Left, r.Top, r.Width(), r.Height()};
  SDL_Rect dst = src;
  if (target->w == n->Image->w || n->Image->w == 0) {
    if (SDL_BlitSurface(n->Image, &src, target, &dst) != 0) return;
  } else {
    // A window surface of another density than the image: scaled to it.
    const double k = static_cast<double>(target->w) / n->Image->w;
    dst = {static_cast<int>(r.Left * k), static_cast<int>(r.Top * k), static_cast<int>(std::ceil(r.Width() * k)),
           static_cast<int>(std::ceil(r.Height() * k))};
    if (SDL_BlitScaled(n->Image, &src, target, &dst) != 0) return;
  }
  SDL_Rect shown = dst;
  SDL_UpdateWindowSurfaceRects(n->Window, &shown, 1);
  ++n->Presents;
}

void TSdlBackend::PresentAll(HWND window) {
  if (TNative* n = Find(window); n && n->Image)
    Present(window, Rect(0, 0, static_cast<int>(std::ceil(n->Image->w / n->Scale)), static_cast<int>(std::ceil(n->Image->h / n->Scale))));
}

bool TSdlBackend::AnyShown() const {
  return std::any_of(FWindows.begin(), FWindows.end(), [](const auto& w) { return w.second.Shown; });
}

// ---------------------------------------------------------------- events

Display* TSdlBackend::AnyDisplay() const {
  for (const auto& [h, n] : FWindows) {
    if (!n.Window) continue;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(n.Window, &info) && info.subsystem == SDL_SYSWM_X11) return info.info.x11.display;
  }
  return nullptr;
}

bool TSdlBackend::PumpEvents(TWindowSystem& system, TMilliseconds waitMs) {
  SDL_Event e;
  int handled = 0;
  while (SDL_PollEvent(&e)) {
    Handle(system, e);
    ++handled;
  }
  // Readers see the application once its message loop runs (so that it
  // answers them at once) on a desktop that has an accessibility bus;
  // without one this costs nothing.
  if (!FAccessibilityTried) {
    FAccessibilityTried = true;
    FAccessibility = TAccessibilityBridge::StartIfAvailable();
  }
  if (FAccessibility) FAccessibility->Pump();
  if (handled == 0 && waitMs != 0 && AnyShown()) {
    if (FAccessibility) {
      // Readers' requests arrive on the bus, not as SDL events. On X the
      // wait is on the display connection and the bus together; elsewhere
      // it is cut into slices with the bridge answering between them.
      const TMilliseconds until = waitMs < 0 ? 0 : FClock.Now() + waitMs;
      Display* display = AnyDisplay();
      for (;;) {
        if (display) {
          XFlush(display);  // what was drawn goes out before the wait
          const TMilliseconds left = waitMs < 0 ? -1 : std::max<TMilliseconds>(until - FClock.Now(), 0);
          FAccessibility->WaitWith(ConnectionNumber(display), static_cast<int>(std::min<TMilliseconds>(left, INT_MAX)));
          if (SDL_PollEvent(&e)) {
            Handle(system, e);
            while (SDL_PollEvent(&e)) Handle(system, e);
            break;
          }
          if (FAccessibility->Pump()) break;
          if (waitMs >= 0 && FClock.Now() >= until) break;
          continue;
        }
        TMilliseconds slice = FAccessibility->ReaderActive() ? 1 : TAccessibilityBridge::kPumpIntervalMs;
        if (waitMs >= 0) slice = std::min(slice, std::max<TMilliseconds>(until - FClock.Now(), 0));
        if (SDL_WaitEventTimeout(&e, static_cast<int>(slice))) {
          Handle(system, e);
          while (SDL_PollEvent(&e)) Handle(system, e);
          break;
        }
        // A reader's action may have left work for the message loop.
        if (FAccessibility->Pump()) break;
        if (waitMs >= 0 && FClock.Now() >= until) break;
      }
    } else {
      int got = waitMs < 0 ? SDL_WaitEvent(&e)
                           : SDL_WaitEventTimeout(&e, static_cast<int>(std::min<TMilliseconds>(waitMs, INT_MAX)));
      if (got) {
        Handle(system, e);
        while (SDL_PollEvent(&e)) Handle(system, e);
      }
    }
  }
  FlushMotion(system);
  if (FAccessibility) FAccessibility->Pump();
  return AnyShown();
}

void TSdlBackend::FlushMotion(TWindowSystem& system) {
  if (!FMotion.Window) return;
  TPendingMotion m = FMotion;
  FMotion = {};
  system.InjectMouseMove(m.Window, {m.X, m.Y});
}

void TSdlBackend::Handle(TWindowSystem& system, const SDL_Event& e) {
  // Consecutive motions of one window collapse into the last: a burst of
  // them costs one routed move. Anything else keeps its order after them.
  if (e.type == SDL_MOUSEMOTION) {
    HWND h = FromId(e.motion.windowID);
    if (!h) return;
    if (FMotion.Window && FMotion.Window != h) FlushMotion(system);
    const double p = Points(h);
    FMotion = {h, FloorDiv(e.motion.x, p), FloorDiv(e.motion.y, p)};
    return;
  }
  FlushMotion(system);
  switch (e.type) {
    case SDL_WINDOWEVENT: return WindowEvent(system, e);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      HWND h = FromId(e.button.windowID);
      if (!h) return;
      TMouseButtonId b;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT: b = TMouseButtonId::Left; break;
        case SDL_BUTTON_RIGHT: b = TMouseButtonId::Right; break;
        case SDL_BUTTON_MIDDLE: b = TMouseButtonId::Middle; break;
        default: return;
      }
      const double p = Points(h);
      system.InjectMouseButton(h, {FloorDiv(e.button.x, p), FloorDiv(e.button.y, p)}, b, e.type == SDL_MOUSEBUTTONDOWN);
      return;
    }
    case SDL_MOUSEWHEEL: {
      HWND h = FromId(e.wheel.windowID);
      if (!h || e.wheel.y == 0) return;
      int delta = e.wheel.y * kWheelDelta;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
      const double p = Points(h);
      system.InjectMouseWheel(h, {FloorDiv(e.wheel.mouseX, p), FloorDiv(e.wheel.mouseY, p)}, delta);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      unsigned vk = VirtualKey(e.key.keysym);
      if (!vk) return;
      bool down = e.type == SDL_KEYDOWN;
      system.InjectKey(vk, down);
      bool modified = e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT);
      if (down && !modified)
        if (unsigned ch = ControlChar(vk)) system.InjectChar(ch);
      return;
    }
    case SDL_TEXTINPUT:
      ForEachCodePoint(e.text.text, [&](unsigned cp) { system.InjectChar(cp); });
      return;
    case SDL_SYSWMEVENT: {
      const SDL_SysWMmsg* m = e.syswm.msg;
      if (m && m->subsystem == SDL_SYSWM_X11 && m->msg.x11.event.type == DestroyNotify)
        NativeWindowDestroyed(system, static_cast<unsigned long>(m->msg.x11.event.xdestroywindow.window));
      return;
    }
    default:
      // SDL_QUIT needs nothing: each window's close arrives on its own.
      return;
  }
}

void TSdlBackend::WindowEvent(TWindowSystem& system, const SDL_Event& e) {
  HWND h = FromId(e.window.windowID);
  if (!h || !system.IsWindow(h)) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      const double p = Points(h);
      int w = FloorDiv(e.window.data1, p), ht = FloorDiv(e.window.data2, p);
      TRect r = system.GetWindowRect(h);
      if (r.Width() == w && r.Height() == ht) return;
      FFollowingNative = true;
      system.MoveWindow(h, Bounds(r.Left, r.Top, w, ht));
      FFollowingNative = false;
      // The form may have kept a size of its own (constraints): the native
      // window follows it.
      TRect now = system.GetWindowRect(h);
      if (TNative* n = Find(h); n && n->Window && (now.Width() != w || now.Height() != ht) && !now.IsEmpty())
        SDL_SetWindowSize(n->Window, Native(now.Width(), p), Native(now.Height(), p));
      return;
    }
    case SDL_WINDOWEVENT_EXPOSED:
      PresentAll(h);
      return;
    case SDL_WINDOWEVENT_CLOSE:
      system.PostMessage(h, WM_CLOSE);
      return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Activate(system, h);
      return;
    case SDL_WINDOWEVENT_LEAVE:
      // The pointer left the window: a hint open over it closes.
      system.PostMessage(h, CM_MOUSELEAVE);
      return;
    default:
      return;
  }
}

void TSdlBackend::NativeWindowDestroyed(TWindowSystem& system, unsigned long xWindow) {
  for (auto& [h, n] : FWindows) {
    if (!n.Window || n.XWindow != xWindow) continue;
    // Gone for good: nothing shows it any more, and closing its form is what
    // the person who closed it meant. A form that refuses to close still
    // counts as not showing, so the message loop can end.
    n.Shown = false;
    n.XWindow = 0;
    if (system.IsWindow(h)) system.PostMessage(h, WM_CLOSE);
    return;
  }
}

void TSdlBackend::Activate(TWindowSystem& system, HWND top) {
  HWND focus = system.GetFocus();
  if (focus && system.GetTopLevel(focus) == top) return;
  // The form remembers where its focus was; keys go back there.
  HWND target = top;
  if (auto* form = dynamic_cast<TCustomForm*>(TWinControl::FindControl(top))) {
    TWinControl* c = form->GetFocusedControl();
    if (!c || !c->CanFocus()) c = form->GetActiveControl();
    if (c && c->CanFocus()) target = c->GetHandle();
  }
  system.SetFocus(target);
}

}  // namespace plat
