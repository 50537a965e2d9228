/*
 * Writes one pixel value over a rectangle, through pixman for 64 pixels or more and by a plain row
 * loop for smaller areas or when pixman declines.
 */
#include "platform/winapi/surface_fill.h"

#include <pixman.h>

#include <algorithm>
#include <cstddef>

namespace plat {

void FillPixelRect(std::uint32_t* pixels, int stride, const TRect& r, std::uint32_t pixel) {
  if (pixels == nullptr || r.IsEmpty()) return;
  // pixman_fill counts its stride in 32-bit words, hence stride / 4; the row loop steps in bytes.
  const int w = r.Width(), h = r.Height();
  // Lines and small boxes: a call into pixman costs more than the pixels.
  if (static_cast<long long>(w) * h >= 64 &&
      pixman_fill(pixels, stride / 4, 32, r.Left, r.Top, w, h, pixel))
    return;
  for (int y = r.Top; y < r.Bottom; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * stride);
    std::fill(row + r.Left, row + r.Right, pixel);
  }
}

void FillSurfaceRect(const TSurface& surface, const TRect& r, std::uint32_t pixel) {
  FillPixelRect(surface.Pixels, surface.Stride, r, pixel);
}

}  // namespace plat
