#pragma once
#include "platform/winapi/winapi_export.h"
// TBackend: the one narrow interface through which a screen plugs in below the
// controls. The window system asks it for the off-screen image of each
// top-level window, tells it when such an image has new pixels, reads its
// clock and lets it feed native input in. The headless screen and the desktop
// window are the two implementations; TMemoryBackend is the fallback used until
// one is installed.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/winapi/clock.h"
#include "platform/winapi/types.h"

namespace plat {

class TWindowSystem;

/// The narrow interface through which a screen plugs in below the controls.
class LC_WINAPI_API TBackend {
 public:
  virtual ~TBackend() = default;
  /// The backend's short name ("memory", "sdl"...).
  virtual std::string Name() const = 0;

  // The off-screen image of a top-level window, width x height pixels (each
  // within 0..kMaxSurfaceSide), cleared to white. The backend owns the memory;
  // the surface stays valid until the next Resize/Destroy of that window.
  // EOutOfResources when the memory cannot be had; a failed resize leaves the
  // old image.
  virtual TSurface CreateSurface(HWND window, int width, int height) = 0;
  // A new image for a resized window; its old pixels are gone (the window
  // system invalidates the whole window).
  virtual TSurface ResizeSurface(HWND window, int width, int height) = 0;
  /// Frees the window's image; its surface is invalid from then on.
  virtual void DestroySurface(HWND window) = 0;

  // Window state a real screen shows; the headless screen just notes it.
  virtual void ShowWindow(HWND /*window*/, bool /*visible*/) {}
  /// Gives a top-level window its title (UTF-8).
  virtual void SetWindowText(HWND /*window*/, const std::string& /*text*/) {}
  /// Where a top-level window's client area starts on the screen, in
  /// pixels, when the backend knows better than the window's own position
  /// (a window manager placed it); false otherwise.
  virtual bool ScreenOrigin(HWND /*window*/, TPoint& /*origin*/) const { return false; }
  /// The smallest size the user may give the window (0: no limit).
  virtual void SetWindowMinSize(HWND /*window*/, int /*width*/, int /*height*/) {}

  // The window's image has new pixels in `dirty` (window coordinates): a real
  // screen copies them to the display.
  virtual void Present(HWND window, const TRect& dirty) = 0;

  /// The clock behind timers and message times; owned by the backend.
  virtual TClock& Clock() = 0;

  /// The screen's size in pixels, for placing new windows inside it. Images
  /// in memory have a nominal 1280 by 800 screen.
  virtual TSize ScreenSize() const { return {1280, 800}; }

  ///@{
  /// The clipboard's text (UTF-8). A real screen shares it with every
  /// program; images in memory keep it for this process.
  virtual void SetClipboardText(const std::string& text) { FClipboardText = text; }
  virtual std::string GetClipboardText() const { return FClipboardText; }
  ///@}

 private:
  std::string FClipboardText;

 public:

  // Turns pending native events into input of the window system
  // (TWindowSystem::InjectMouse / InjectKey...). When `waitMs` > 0 and nothing
  // is pending, waits up to that long (-1: until something arrives). Returns
  // false when no event can ever arrive (a headless screen with nothing due),
  // so that a message loop does not wait forever.
  virtual bool PumpEvents(TWindowSystem& system, TMilliseconds waitMs) = 0;
};

// Images in memory and the real monotonic clock; no native events.
class LC_WINAPI_API TMemoryBackend : public TBackend {
 public:
  TMemoryBackend();
  /// Uses clock (owned from now on), e.g. a virtual clock for tests.
  explicit TMemoryBackend(std::unique_ptr<TClock> clock);
  /// "memory".
  std::string Name() const override { return "memory"; }
  TSurface CreateSurface(HWND window, int width, int height) override;
  TSurface ResizeSurface(HWND window, int width, int height) override;
  /// Frees the window's image.
  void DestroySurface(HWND window) override;
  void Present(HWND window, const TRect& dirty) override;
  /// The clock given at construction (the monotonic one by default).
  TClock& Clock() override { return *FClock; }
  bool PumpEvents(TWindowSystem& system, TMilliseconds waitMs) override;

  // How often a window was presented (tests of paint coalescing).
  int PresentCount(HWND window) const;

  /// Device pixels per logical pixel (1..4, fractions too) of the images
  /// made from now on.
  double GetScale() const { return FScale; }
  /// Sets the scale of new images (clamped to 1..4).
  void SetScale(double scale);

 protected:
  /// A window's image: its pixel memory and the surface over it.
  struct TImage {
    /// The device pixels, row after row.
    std::vector<std::uint32_t> Pixels;
    /// The surface that views Pixels.
    TSurface Surface;
  };
  /// The window's image; nullptr when it has none.
  const TImage* Image(HWND window) const;

 private:
  std::unique_ptr<TClock> FClock;
  std::map<HWND, TImage> FImages;
  std::map<HWND, int> FPresents;
  double FScale = 1;
};

}  // namespace plat
