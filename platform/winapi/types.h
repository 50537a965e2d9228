#pragma once
#include "platform/winapi/winapi_export.h"
// Geometry, pixel surfaces and device contexts: the seam between windows and drawing.
#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/system/exceptions.h"

namespace plat {

/// A point in pixels.
struct LC_WINAPI_API TPoint {
  ///@{
  /// The coordinates.
  int X = 0, Y = 0;
  ///@}
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

/// A width and height in pixels.
struct LC_WINAPI_API TSize {
  ///@{
  /// The width and height.
  int cx = 0, cy = 0;
  ///@}
  friend bool operator==(const TSize&, const TSize&) = default;
};

// Left/Top inclusive, Right/Bottom exclusive, as on the classic window API.
struct LC_WINAPI_API TRect {
  ///@{
  /// The edges; Right and Bottom lie just outside.
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  ///@}
  /// Right - Left.
  int Width() const { return Right - Left; }
  /// Bottom - Top.
  int Height() const { return Bottom - Top; }
  /// True when the rectangle holds no pixel.
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  /// True when `p` lies inside.
  bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  /// The rectangle moved by (dx, dy).
  TRect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
  /// The part both rectangles hold.
  TRect Intersect(const TRect& r) const {
    TRect o{std::max(Left, r.Left), std::max(Top, r.Top), std::min(Right, r.Right),
            std::min(Bottom, r.Bottom)};
    if (o.IsEmpty()) return {};
    return o;
  }
  /// The smallest rectangle holding both.
  TRect Union(const TRect& r) const {
    if (IsEmpty()) return r;
    if (r.IsEmpty()) return *this;
    return {std::min(Left, r.Left), std::min(Top, r.Top), std::max(Right, r.Right),
            std::max(Bottom, r.Bottom)};
  }
  friend bool operator==(const TRect&, const TRect&) = default;
};

/// A rectangle from its edges.
inline TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
/// A rectangle from its top-left corner and size.
inline TRect Bounds(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}
/// A point.
inline TPoint Point(int x, int y) { return {x, y}; }

// No image, a window's or a bitmap's, has a side longer than this: 16384 x
// 16384 pixels are 1 GiB. A window may be larger; its image then covers only
// this much of it, and a bitmap refuses the size.
constexpr int kMaxSurfaceSide = 16384;

// Memory for an image could not be had; the message names the size.
class LC_WINAPI_API EOutOfResources : public Exception {
  using Exception::Exception;
};

// Pixels for a width x height image (both within 0..kMaxSurfaceSide), not
// initialised; EOutOfResources naming `what` and the size when memory fails.
LC_WINAPI_API std::unique_ptr<std::uint32_t[]> AllocatePixels(int width, int height, const char* what);

// A block of 32-bit pixels, 0x00RRGGBB in native byte order (cairo's RGB24
// layout). Top row first; Stride is in bytes.
//
// Width and Height are logical pixels, the unit of every coordinate a window
// or a DC uses. A surface of Scale s holds about s x s device pixels for each
// of them (a high-density screen); Pixels, Stride and Row are device pixels.
// Logical coordinate v starts at device pixel ToDevice(v), so neighbouring
// rectangles tile the device pixels without gaps at any scale.
struct LC_WINAPI_API TSurface {
  /// The first row of device pixels (0x00RRGGBB; not owned).
  std::uint32_t* Pixels = nullptr;
  /// The width in logical pixels.
  int Width = 0;
  /// The height in logical pixels.
  int Height = 0;
  /// Bytes from one row of device pixels to the next.
  int Stride = 0;
  /// Device pixels per logical pixel along each axis: 1, or 1.25 .. 4 on dense screens.
  double Scale = 1.0;
  /// The device pixels of row `y`.
  std::uint32_t* Row(int y) const {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(Pixels) +
                                            static_cast<std::ptrdiff_t>(y) * Stride);
  }
  /// The device pixel where logical coordinate v starts.
  int ToDevice(int v) const { return DeviceCoordinate(v, Scale); }
  /// Logical coordinate v in device pixels at scale (rounded to the nearest).
  static int DeviceCoordinate(long long v, double scale) {
    return scale == 1.0 ? static_cast<int>(v) : static_cast<int>(std::floor(static_cast<double>(v) * scale + 0.5));
  }
  /// The size in device pixels.
  ///@{
  int DeviceWidth() const { return ToDevice(Width); }
  int DeviceHeight() const { return ToDevice(Height); }
  ///@}
  /// The same pixels seen as a surface of scale 1 (device pixels as logical).
  TSurface Device() const { return {Pixels, DeviceWidth(), DeviceHeight(), Stride, 1.0}; }
};

// A device context: where drawing lands on a surface. Coordinates given to a
// DC are relative to Origin and clipped to Clip (in surface coordinates).
struct LC_WINAPI_API TDeviceContext {
  /// The pixels drawn on.
  TSurface* Surface = nullptr;
  /// Where the context's (0, 0) lies on the surface.
  TPoint Origin;
  /// The part of the surface drawing may change.
  TRect Clip;
};
/// A device context.
using HDC = TDeviceContext*;

// Window handles are small non-zero numbers; 0 is no window.
using HWND = std::uintptr_t;

}  // namespace plat
