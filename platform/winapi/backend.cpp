#include "platform/winapi/backend.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace plat {

TMemoryBackend::TMemoryBackend() : FClock(std::make_unique<TMonotonicClock>()) {}
TMemoryBackend::TMemoryBackend(std::unique_ptr<TClock> clock) : FClock(std::move(clock)) {}

TSurface TMemoryBackend::CreateSurface(HWND window, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  TImage& img = FImages[window];
  img.Pixels.assign(static_cast<std::size_t>(width) * height, 0x00FFFFFFu);
  img.Surface.Pixels = img.Pixels.empty() ? nullptr : img.Pixels.data();
  img.Surface.Width = width;
  img.Surface.Height = height;
  img.Surface.Stride = width * 4;
  return img.Surface;
}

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
  if (auto* v = dynamic_cast<TVirtualClock*>(FClock.get())) {
    v->SetNow(v->Now() + waitMs);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
  }
  return true;
}

}  // namespace plat
