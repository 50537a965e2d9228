#pragma once
#include "platform/winapi/winapi_export.h"
// Filling a rectangle of a surface with one pixel value: the inner loop of
// every solid fill, on pixman's vectorised fill whatever the build's
// optimisation level.
#include <cstdint>

#include "platform/winapi/types.h"

namespace plat {

// Sets every pixel of r (surface coordinates, already within the surface) to
// pixel. An empty r changes nothing.
LC_WINAPI_API void FillSurfaceRect(const TSurface& surface, const TRect& r, std::uint32_t pixel);
// The same on raw rows: pixels with a stride in bytes (a multiple of 4).
LC_WINAPI_API void FillPixelRect(std::uint32_t* pixels, int stride, const TRect& r, std::uint32_t pixel);

}  // namespace plat
