#pragma once
#include "platform/backends/backends_export.h"
// The desktop window: each top-level window of the window system is a real
// SDL window. The window system paints into an off-screen image per window,
// as on the headless screen; Present copies the painted part to the native
// window. Native input is turned into the window system's raw input, so
// capture, double clicks and focus routing stay the window layer's.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/winapi/backend.h"

struct SDL_Window;
struct SDL_Surface;
struct _XDisplay;
union SDL_Event;

namespace plat {

class TAccessibilityBridge;

/// The desktop backend: each top-level form is an SDL2 window, on the real clock.
class LC_BACKENDS_API TSdlBackend : public TBackend {
 public:
  // Starts SDL's video subsystem; EInvalidOperation with SDL's reason when
  // there is no display to open, also when SDL would fall back on a video
  // driver that shows nothing (offscreen, dummy) without being asked for it.
  TSdlBackend();
  // A video driver that shows windows to a person: any but SDL's off-screen
  // and dummy drivers, which count only when SDL_VIDEODRIVER names them.
  static bool IsDisplayDriver(const char* driver);
  ~TSdlBackend() override;
  TSdlBackend(const TSdlBackend&) = delete;
  TSdlBackend& operator=(const TSdlBackend&) = delete;

  std::string Name() const override { return "desktop"; }
  TSurface CreateSurface(HWND window, int width, int height) override;
  TSurface ResizeSurface(HWND window, int width, int height) override;
  void DestroySurface(HWND window) override;
  void ShowWindow(HWND window, bool visible) override;
  void SetWindowText(HWND window, const std::string& text) override;
  bool ScreenOrigin(HWND window, TPoint& origin) const override;
  void SetWindowMinSize(HWND window, int width, int height) override;
  void Present(HWND window, const TRect& dirty) override;
  TClock& Clock() override { return FClock; }
  /// The first display's size (the nominal one when SDL cannot tell).
  TSize ScreenSize() const override;
  /// The desktop's clipboard, shared with other programs.
  void SetClipboardText(const std::string& text) override;
  std::string GetClipboardText() const override;
  // Handles every pending native event; with none pending waits up to
  // `waitMs` (-1: until one arrives) for the first. False once no window is
  // showing: then no input can ever arrive and a message loop must end.
  bool PumpEvents(TWindowSystem& system, TMilliseconds waitMs) override;

  // The native window behind a top-level window (nullptr if none).
  SDL_Window* NativeWindow(HWND window) const;
  // How often a window's image reached its native window.
  int PresentCount(HWND window) const;
  /// The bridge that shows the application to screen readers over AT-SPI;
  /// nullptr when the session has no accessibility bus, and until the
  /// first PumpEvents.
  TAccessibilityBridge* Accessibility() const { return FAccessibility.get(); }

 private:
  struct TNative {
    SDL_Window* Window = nullptr;
    SDL_Surface* Image = nullptr;  // what the window system paints into
    std::uint32_t Id = 0;          // SDL's window id, as events name it
    bool Shown = false;
    int Presents = 0;
    unsigned long XWindow = 0;  // the X window behind it, when SDL runs on X
    double Scale = 1;           // device pixels of the image per logical pixel
    double Points = 1;          // native window units per logical pixel
  };
  struct TPendingMotion {
    HWND Window = 0;
    int X = 0, Y = 0;
  };

  TNative* Find(HWND window);
  HWND FromId(std::uint32_t id) const;
  // Native window units per logical pixel of a window (1 when unknown).
  double Points(HWND window);
  TSurface MakeImage(TNative& n, int width, int height);
  // Chooses a new window's scale: LC_SCALE when set, else the display's
  // density (its drawable pixels against its window size).
  void ChooseScale(TNative& n);
  void PresentAll(HWND window);
  bool AnyShown() const;
  void Handle(TWindowSystem& system, const SDL_Event& e);
  void WindowEvent(TWindowSystem& system, const SDL_Event& e);
  void Activate(TWindowSystem& system, HWND top);
  // The window system destroyed a native window behind our back.
  void NativeWindowDestroyed(TWindowSystem& system, unsigned long xWindow);
  void FlushMotion(TWindowSystem& system);
  // The X display of a native window (nullptr: none, or not on X).
  ::_XDisplay* AnyDisplay() const;

  TMonotonicClock FClock;
  std::unique_ptr<TAccessibilityBridge> FAccessibility;
  bool FAccessibilityTried = false;
  std::map<HWND, TNative> FWindows;
  std::map<std::uint32_t, HWND> FById;
  TPendingMotion FMotion;
  // Set while a native resize is being passed on, so that the new image is
  // not pushed back to a window that may already have moved on.
  bool FFollowingNative = false;
};

}  // namespace plat
