/*
 * Keeps window images in process memory, for running without a real display. CreateSurface sizes a
 * window's pixel buffer and returns a surface that points into it, and ResizeSurface takes the
 * same path, so surfaces handed out earlier must be replaced by the new one. Present merely
 * counts, and PumpEvents has no input to deliver but lets the clock advance.
 */
#include "platform/winapi/backend.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <new>
#include <string>
#include <thread>

namespace plat {

namespace {

std::string SizeText(int width, int height) {
  // Multiplying as double keeps large sides from overflowing int. At 4 bytes a pixel, 1920 x 1080
  // is 7.91 MiB and prints as 8.
  const double mib = static_cast<double>(width) * height * 4 / (1024.0 * 1024.0);
  return std::to_string(width) + " x " + std::to_string(height) + " pixels (" +
         std::to_string(static_cast<long long>(mib + 0.5)) + " MiB)";
}

}  // namespace

std::unique_ptr<std::uint32_t[]> AllocatePixels(int width, int height, const char* what) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  try {
    // The pixels are not initialised, so the caller must write them before reading. Negative sides
    // were raised to 0 and give an empty array, not a null pointer.
    return std::unique_ptr<std::uint32_t[]>(new std::uint32_t[static_cast<std::size_t>(width) * height]);
  } catch (const std::bad_alloc&) {
    throw EOutOfResources(std::string("Not enough memory for ") + what + " of " + SizeText(width, height));
  }
}

TMemoryBackend::TMemoryBackend() : FClock(std::make_unique<TMonotonicClock>()) {}
TMemoryBackend::TMemoryBackend(std::unique_ptr<TClock> clock) : FClock(std::move(clock)) {}

TSurface TMemoryBackend::CreateSurface(HWND window, int width, int height) {
  width = std::clamp(width, 0, kMaxSurfaceSide);
  height = std::clamp(height, 0, kMaxSurfaceSide);
  TImage& img = FImages[window];
  const int dw = TSurface::DeviceCoordinate(width, FScale), dh = TSurface::DeviceCoordinate(height, FScale);
  try {
    // Either the new pixels or, on failure, the old image as it was.
    img.Pixels.assign(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh), 0x00FFFFFFu);
  } catch (const std::bad_alloc&) {
    // Drops an entry that has no pixels, such as the one just inserted, so that Image() does not
    // report it.
    if (!img.Surface.Pixels) FImages.erase(window);
    throw EOutOfResources("Not enough memory for a window image of " + SizeText(width, height));
  }
  img.Surface.Pixels = img.Pixels.empty() ? nullptr : img.Pixels.data();
  img.Surface.Width = width;
  img.Surface.Height = height;
  // Stride is in bytes of device pixels, while Width and Height stay logical: a device width of
  // 150 gives 600.
  img.Surface.Stride = dw * 4;
  img.Surface.Scale = FScale;
  return img.Surface;
}

// NaN would pass through clamp unchanged, so non-finite values become 1 first. Existing images
// keep their scale until they are created again.
void TMemoryBackend::SetScale(double scale) { FScale = std::isfinite(scale) ? std::clamp(scale, 1.0, 4.0) : 1.0; }

TSurface TMemoryBackend::ResizeSurface(HWND window, int width, int height) {
  return CreateSurface(window, width, height);
}

void TMemoryBackend::DestroySurface(HWND window) {
  FImages.erase(window);
  FPresents.erase(window);
}

void TMemoryBackend::Present(HWND window, const TRect&) { ++FPresents[window]; }

int TMemoryBackend::PresentCount(HWND window) const {
  auto it = FPresents.find(window);
  return it == FPresents.end() ? 0 : it->second;
}

const TMemoryBackend::TImage* TMemoryBackend::Image(HWND window) const {
  auto it = FImages.find(window);
  return it == FImages.end() ? nullptr : &it->second;
}

bool TMemoryBackend::PumpEvents(TWindowSystem&, TMilliseconds waitMs) {
  // No native events here: waiting only lets time pass, and waiting for
  // nothing in particular would never end.
  if (waitMs < 0) return false;
  if (waitMs == 0) return true;
  // A virtual clock is moved forward instead of sleeping, so its time passes at once.
  if (auto* v = dynamic_cast<TVirtualClock*>(FClock.get())) {
    v->SetNow(v->Now() + waitMs);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
  }
  return true;
}

}  // namespace plat
