/*
 * Implements a canvas that draws shapes, text and bitmaps straight into a device context's 32-bit
 * pixels. A drawing call first resolves the context into a TTarget (pixels, origin, clip, scale);
 * canvas coordinates then gain the origin, are cut to the clip and are scaled to device pixels.
 * One-pixel lines, boxes and polygon fills are written directly, while wide pens, ellipses and
 * text go through a cairo context that is kept until the surface, origin or clip changes. The
 * antialiased shapes mostly blend coverage masks from a shared cache. Direct writes and cairo
 * share the same memory, so cairo is told of outside changes before it draws and is flushed after.
 */
#include "platform/graphics/canvas.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <numbers>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/text_engine.h"
#include "platform/winapi/surface_fill.h"
#include "platform/system/exceptions.h"

namespace plat {

// ---- TPen, TBrush -----------------------------------------------------------

void TPen::SetColor(TColor color) {
  // An equal value returns before Changed(), so assigning the same colour again is not reported as
  // a change. The other setters of pen and brush follow the same rule.
  if (color == FColor) return;
  FColor = color;
  Changed();
}

void TPen::SetWidth(int width) {
  // The width is raised to 1 before the comparison, so SetWidth(0) on a pen of width 1 counts as
  // no change.
  width = std::max(width, 1);
  if (width == FWidth) return;
  FWidth = width;
  Changed();
}

void TPen::SetStyle(TPenStyle style) {
  if (style == FStyle) return;
  FStyle = style;
  Changed();
}

// A null source or the pen itself leaves the pen untouched. The batch object lives until the
// function returns and so spans all three setters, each of which may call Changed().
void TPen::Assign(const TPen* source) {
  if (source == nullptr || source == this) return;
  TChangeBatch batch(*this);
  SetColor(source->FColor);
  SetWidth(source->FWidth);
  SetStyle(source->FStyle);
}

void TBrush::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
  if (style == FStyle) return;
  FStyle = style;
  Changed();
}

void TBrush::Assign(const TBrush* source) {
  if (source == nullptr || source == this) return;
  TChangeBatch batch(*this);
  SetColor(source->FColor);
  SetStyle(source->FStyle);
}

// ---- Targets and the cairo context ----------------------------------------

namespace {

// Takes long long so that callers can add an origin to an int coordinate before clamping without
// overflow. If lo exceeds hi the result is hi.
long long Clamp64(long long v, long long lo, long long hi) { return std::min(std::max(v, lo), hi); }

// C++ division truncates towards zero, so a negative inexact quotient is lowered by one: -7 / 2
// gives -3 and becomes -4. Pixel positions left of or above zero then round the same way as
// positive ones.
long long FloorDiv(long long a, long long b) {  // b > 0
  long long q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
// Rounds up by flooring the negated value: 7 over 2 gives 4, -7 over 2 gives -3. The divisor must
// be positive here too.
long long CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }

// On/off run lengths of the cosmetic dash styles, starting with "on".
struct TDashPattern {
  // Runs alternates on and off lengths, so an even index is drawn and an odd one is a gap. Period
  // must equal the sum of the Count runs, as PatternOn reduces a position by it first.
  const int* Runs;
  int Count;
  int Period;
};
// Changing a run means changing the matching period in PatternOf as well: these add up to 24, 6,
// 24 and 24.
constexpr int kDash[] = {18, 6};
constexpr int kDot[] = {3, 3};
constexpr int kDashDot[] = {9, 6, 3, 6};
constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3};

// A null result means an unbroken line, which PatternOn treats as on everywhere. The patterns are
// static, so the returned pointer stays valid.
const TDashPattern* PatternOf(TPenStyle style) {
  static const TDashPattern dash{kDash, 2, 24}, dot{kDot, 2, 6}, dashDot{kDashDot, 4, 24},
      dashDotDot{kDashDotDot, 6, 24};
  switch (style) {
    case psDash: return &dash;
    case psDot: return &dot;
    case psDashDot: return &dashDot;
    case psDashDotDot: return &dashDotDot;
    default: return nullptr;
  }
}

// Reduces the position to one period and then walks the runs. With dash-dot, position 40 becomes
// 16; taking off 9 and 6 leaves 1, which falls in the third run (index 2), so the pixel is drawn.
bool PatternOn(const TDashPattern* p, unsigned long long pos) {
  if (p == nullptr) return true;
  int at = static_cast<int>(pos % static_cast<unsigned>(p->Period));
  for (int i = 0; i < p->Count; ++i) {
    if (at < p->Runs[i]) return i % 2 == 0;
    at -= p->Runs[i];
  }
  // Reached only if the runs add up to less than Period, which none of the tables above do.
  return false;
}

// Resolves the colour to RGB first, then maps each channel from 0..255 to the 0..1 that cairo
// expects.
void SetSource(cairo_t* cr, TColor color) {
  TColor rgb = ColorToRGB(color);
  cairo_set_source_rgb(cr, GetRValue(rgb) / 255.0, GetGValue(rgb) / 255.0, GetBValue(rgb) / 255.0);
}

// Builds the ellipse as a unit circle under a scaled matrix. The matrix is restored before the
// caller strokes, because the path survives cairo_restore while the pen would otherwise be
// stretched with the axes. Both radii must be non-zero, since cairo refuses a scale that cannot be
// inverted.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_restore(cr);
}

}  // namespace

// The drawing surface as one call sees it, filled in by Target() and passed to the pixel routines.
// It borrows the pixels and must not outlive the call, since the context's origin, clip or surface
// may change afterwards.
struct TCanvas::TTarget {
  std::uint32_t* Pixels = nullptr;
  // In bytes, not pixels; Row() steps by it through a byte pointer.
  int Stride = 0;
  // Added to a canvas coordinate to get a surface coordinate, before any scaling.
  int OX = 0, OY = 0;
  TRect Clip;     // surface coordinates (logical), within the surface
  double Scale = 1;  // device pixels per logical pixel
  // A logical pixel v covers device pixels Dev(v) up to but not including Dev(v + 1). Neighbours
  // share that edge, so they leave no gap or overlap at fractional scales.
  int Dev(long long v) const { return TSurface::DeviceCoordinate(v, Scale); }
  TRect DeviceClip() const { return ToDevice(Clip); }
  // A logical surface rectangle (already clipped) in device pixels.
  TRect ToDevice(const TRect& s) const { return {Dev(s.Left), Dev(s.Top), Dev(s.Right), Dev(s.Bottom)}; }
  // Takes a device row and does no range check; callers cut y to the clip first.
  std::uint32_t* Row(int y) const {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(Pixels) +
                                            static_cast<std::ptrdiff_t>(y) * Stride);
  }
  // A canvas rectangle in surface coordinates, cut to the clip; safe for any
  // int input.
  TRect ToSurface(const TRect& r) const {
    // The sum is made in long long before it is cut, so a coordinate near the int limits cannot
    // wrap. With an origin of 10 and a clip of 0..100, the span -50..20 becomes -40..30 and then
    // 0..30. A span wholly outside collapses onto one clip edge and comes out empty.
    auto cx = [&](long long v) { return static_cast<int>(Clamp64(v + OX, Clip.Left, Clip.Right)); };
    auto cy = [&](long long v) { return static_cast<int>(Clamp64(v + OY, Clip.Top, Clip.Bottom)); };
    TRect s{cx(r.Left), cy(r.Top), cx(r.Right), cy(r.Bottom)};
    return s.IsEmpty() ? TRect{} : s;
  }
};

// The cairo surface and context kept between calls, with the values they were built for. The
// surface wraps the caller's pixels without copying them, so a change of pointer or size calls for
// a new one.
struct TCanvas::TCairoState {
  cairo_surface_t* Surface = nullptr;
  cairo_t* Cr = nullptr;
  // Snapshot, Origin and Clip are compared with the device context at each use; a difference in
  // any of them makes Cairo() rebuild the state.
  TSurface Snapshot;
  TPoint Origin;
  TRect Clip;
  // Either handle may still be null, as when the surface was refused and the context was not yet
  // created.
  ~TCairoState() {
    if (Cr) cairo_destroy(Cr);
    if (Surface) cairo_surface_destroy(Surface);
  }
};

TCanvas::TCanvas() : FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {}

// Defined here because TCairoState is complete in this file, and deleting the kept state needs the
// complete type.
TCanvas::~TCanvas() = default;

// Setting the same handle keeps the cairo state; Cairo() itself notices an origin, clip or surface
// altered behind that handle. The old state is dropped before a new handle is stored.
void TCanvas::SetHandle(HDC dc) {
  if (dc == FHandle) return;
  FCairo.reset();
  FHandle = dc;
}

void TCanvas::RequireHandle() const {
  if (FHandle == nullptr) throw EInvalidOperation("Canvas does not allow drawing");
}

// Resolves the device context for one drawing call. It throws without a handle, but returns false
// when there is merely nothing to draw on: no surface, no pixels or an empty clip. Callers return
// quietly on false and may use the fields only after true.
bool TCanvas::Target(TTarget& t) const {
  RequireHandle();
  const TSurface* s = FHandle->Surface;
  if (s == nullptr || s->Pixels == nullptr || s->Width <= 0 || s->Height <= 0) return false;
  if (s->Stride < s->Width * 4) throw EInvalidOperation("Surface stride is shorter than its rows");
  t.Pixels = s->Pixels;
  t.Stride = s->Stride;
  t.OX = FHandle->Origin.X;
  t.OY = FHandle->Origin.Y;
  // Cutting the context's clip to the surface bounds here is what lets the later routines test
  // against Clip alone.
  t.Clip = FHandle->Clip.Intersect({0, 0, s->Width, s->Height});
  // A scale below 1, zero included, counts as 1. Cairo() applies the same rule, so both ways of
  // drawing agree on positions.
  t.Scale = s->Scale >= 1 ? s->Scale : 1.0;
  return !t.Clip.IsEmpty();
}

// Returns a context whose user space is canvas coordinates. Call it after Target() has returned
// true, as it uses the handle and surface without checking them. The context is reused, so callers
// bracket their changes with cairo_save and cairo_restore, and flush the surface before pixels are
// touched directly again.
void* TCanvas::Cairo() const {
  const TSurface* s = FHandle->Surface;
  TCairoState* st = FCairo.get();
  bool fresh = st && st->Snapshot.Pixels == s->Pixels && st->Snapshot.Width == s->Width &&
               st->Snapshot.Height == s->Height && st->Snapshot.Stride == s->Stride &&
               st->Snapshot.Scale == s->Scale && st->Origin == FHandle->Origin && st->Clip == FHandle->Clip;
  if (!fresh) {
    // Dropped before the new state is built, so that a throw below leaves no stale state and the
    // next call starts afresh.
    FCairo.reset();
    auto ns = std::make_unique<TCairoState>();
    const double scale = s->Scale >= 1 ? s->Scale : 1.0;
    // RGB24 keeps a pixel as 0x00RRGGBB in a native 32-bit word, the same layout the direct
    // writers use.
    ns->Surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(s->Pixels), CAIRO_FORMAT_RGB24,
                                                      s->DeviceWidth(), s->DeviceHeight(), s->Stride);
    // Cairo reports failure through an error surface rather than null, so the status has to be
    // asked for. The surface is released by ns when this throws.
    if (cairo_surface_status(ns->Surface) != CAIRO_STATUS_SUCCESS)
      throw EInvalidOperation("Surface cannot be drawn on (its stride does not suit RGB24 pixels)");
    ns->Cr = cairo_create(ns->Surface);
    TRect clip = FHandle->Clip.Intersect({0, 0, s->Width, s->Height});
    // The clip on whole device pixels, then everything cairo draws (text,
    // ellipses, wide pens) in logical units on the device pixels.
    const int cl = s->ToDevice(clip.Left), ct = s->ToDevice(clip.Top);
    // Set while the matrix is still the identity, so the rectangle is taken in device pixels.
    // After cairo_scale the same numbers would be scaled a second time.
    cairo_rectangle(ns->Cr, cl, ct, s->ToDevice(clip.Right) - cl, s->ToDevice(clip.Bottom) - ct);
    cairo_clip(ns->Cr);
    // Scaling first and translating second makes a canvas point map to (p + origin) * scale: with
    // scale 2 and origin 10, x = 5 lands on 30. Swapping the two calls would leave the origin
    // unscaled.
    cairo_scale(ns->Cr, scale, scale);
    cairo_translate(ns->Cr, FHandle->Origin.X, FHandle->Origin.Y);
    // Shapes drawn through this context get hard edges by default; SmoothRoundRect turns
    // antialiasing on for itself between save and restore.
    cairo_set_antialias(ns->Cr, CAIRO_ANTIALIAS_NONE);
    // Recorded after the context has been built, from the same values, for the comparison on the
    // next call.
    ns->Snapshot = *s;
    ns->Origin = FHandle->Origin;
    ns->Clip = FHandle->Clip;
    FCairo = std::move(ns);
  }
  // Pixels may have been written directly since cairo last looked.
  cairo_surface_mark_dirty(FCairo->Surface);
  return FCairo->Cr;
}

// Gives the clip in canvas coordinates, hence the negated origin. Unlike the drawing methods it
// accepts a missing handle and returns an empty rectangle, and it does not cut the clip to the
// surface.
TRect TCanvas::GetClipRect() const {
  if (FHandle == nullptr) return {};
  return FHandle->Clip.Offset(-FHandle->Origin.X, -FHandle->Origin.Y);
}

// ---- Pixel-exact geometry ---------------------------------------------------

void TCanvas::FillBox(const TTarget& t, TRect r, std::uint32_t pixel) {
  // Goes from canvas to surface coordinates and the clip first, then to device pixels. Cutting
  // before scaling keeps far-away coordinates out of the scale step.
  FillPixelRect(t.Pixels, t.Stride, t.ToDevice(t.ToSurface(r)), pixel);
}

// Counterpart of FillBox for rectangles that already include origin and scale. SmoothRoundRect
// needs it because its corner size is counted in device pixels and may not match a whole logical
// pixel.
void TCanvas::FillDeviceBox(const TTarget& t, TRect r, std::uint32_t pixel) {
  const TRect clip = t.DeviceClip();
  auto cx = [&](long long v) { return static_cast<int>(Clamp64(v, clip.Left, clip.Right)); };
  auto cy = [&](long long v) { return static_cast<int>(Clamp64(v, clip.Top, clip.Bottom)); };
  TRect s{cx(r.Left), cy(r.Top), cx(r.Right), cy(r.Bottom)};
  if (s.IsEmpty()) return;
  FillPixelRect(t.Pixels, t.Stride, s, pixel);
}

// Paints one logical row, x1 included and x2 excluded.
void TCanvas::FillSpan(const TTarget& t, int x1, int x2, int y, std::uint32_t pixel) {
  FillBox(t, {x1, y, x2, y + 1}, pixel);
}

void TCanvas::FillRect(const TRect& r) {
  TTarget t;
  // Target() comes first, so a canvas without a handle throws even if the brush is clear.
  if (!Target(t) || FBrush->GetStyle() == bsClear) return;
  FillBox(t, r, ColorToPixel(FBrush->GetColor()));
}

void TCanvas::FrameRect(const TRect& r) {
  TTarget t;
  if (!Target(t) || r.IsEmpty() || FBrush->GetStyle() == bsClear) return;
  // The border is one logical pixel wide and takes the brush colour, not the pen's. The sides
  // overlap at the corners, which does no harm as the fill is opaque.
  std::uint32_t px = ColorToPixel(FBrush->GetColor());
  FillBox(t, {r.Left, r.Top, r.Right, r.Top + 1}, px);
  FillBox(t, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, px);
  FillBox(t, {r.Left, r.Top, r.Left + 1, r.Bottom}, px);
  FillBox(t, {r.Right - 1, r.Top, r.Right, r.Bottom}, px);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  TTarget t;
  if (!Target(t)) return;
  // Corners may come in any order; from here on x2 and y2 are the excluded right and bottom edges.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  bool fill = FBrush->GetStyle() != bsClear;
  std::uint32_t brush = ColorToPixel(FBrush->GetColor());
  TPenStyle style = FPen->GetStyle();
  if (style == psClear) {
    // Without a pen the fill stops one pixel short on the right and bottom: for 0,0,10,10 it
    // covers 9 x 9 pixels, where a pen of width 1 would have covered 10 x 10.
    if (fill) FillBox(t, {x1, y1, x2 - 1, y2 - 1}, brush);
    return;
  }
  int w = FPen->GetWidth();
  // A wide pen is centred on the edge, except for psInsideFrame, which grows inwards. For an edge
  // span of 0..10 and width 3, out is 1, the outer rectangle spans -1..11 and the inner one 2..8.
  int out = style == psInsideFrame ? 0 : (w - 1) / 2;
  TRect outer{x1 - out, y1 - out, x2 + out, y2 + out};
  TRect inner{outer.Left + w, outer.Top + w, outer.Right - w, outer.Bottom - w};
  // The brush fills just the inside of the frame. With a dashed pen the gaps therefore keep the
  // pixels that were there before.
  if (fill && !inner.IsEmpty()) FillBox(t, inner, brush);
  if (w == 1 && PatternOf(style) != nullptr) {
    // PenPath takes the pixels themselves as points, so the excluded edges are moved in by one.
    PenPath({{x1, y1}, {x2 - 1, y1}, {x2 - 1, y2 - 1}, {x1, y2 - 1}}, true);
    return;
  }
  std::uint32_t pen = ColorToPixel(FPen->GetColor());
  // The pen is so wide that the two sides meet, so the whole outer rectangle is pen.
  if (inner.IsEmpty()) {
    FillBox(t, outer, pen);
    return;
  }
  // Top and bottom run the full width, corners included; the side bars fill the height between
  // them.
  FillBox(t, {outer.Left, outer.Top, outer.Right, inner.Top}, pen);
  FillBox(t, {outer.Left, inner.Bottom, outer.Right, outer.Bottom}, pen);
  FillBox(t, {outer.Left, inner.Top, inner.Left, inner.Bottom}, pen);
  FillBox(t, {inner.Right, inner.Top, outer.Right, inner.Bottom}, pen);
}

// Walks the longer axis one pixel per step from a, leaving b out, so that joined segments do not
// draw their shared point twice. An open line thus ends one pixel before its last point.
// patternPos carries the dash position into the next segment.
void TCanvas::PenLine(const TTarget& t, TPoint a, TPoint b, unsigned& patternPos) {
  long long dx = static_cast<long long>(b.X) - a.X, dy = static_cast<long long>(b.Y) - a.Y;
  long long adx = std::llabs(dx), ady = std::llabs(dy);
  long long n = std::max(adx, ady);
  // A zero-length segment paints nothing and leaves the dash position alone; it would also make
  // the division below impossible.
  if (n == 0) return;
  const TDashPattern* pattern = PatternOf(FPen->GetStyle());
  std::uint32_t px = ColorToPixel(FPen->GetColor());
  bool xMajor = adx >= ady;
  long long sMajor = xMajor ? (dx < 0 ? -1 : 1) : (dy < 0 ? -1 : 1);
  long long sMinor = xMajor ? (dy < 0 ? -1 : 1) : (dx < 0 ? -1 : 1);
  long long major0 = (xMajor ? a.X + static_cast<long long>(t.OX) : a.Y + static_cast<long long>(t.OY));
  long long minor0 = (xMajor ? a.Y + static_cast<long long>(t.OY) : a.X + static_cast<long long>(t.OX));
  long long lo = xMajor ? t.Clip.Left : t.Clip.Top, hi = xMajor ? t.Clip.Right : t.Clip.Bottom;
  long long mlo = xMajor ? t.Clip.Top : t.Clip.Left, mhi = xMajor ? t.Clip.Bottom : t.Clip.Right;
  long long dMinor = xMajor ? ady : adx;
  // Only the steps whose major coordinate lies in the clip are walked, so a
  // line with far-away ends costs no more than the clip is wide.
  long long i0, i1;
  // Solves for the steps whose major coordinate falls in lo..hi-1. Going left from 50 with a clip
  // of 0..20, i0 is 31 (pixel 19) and i1 is 51, so the last step reaches pixel 0.
  if (sMajor > 0) {
    i0 = lo - major0;
    i1 = hi - major0;
  } else {
    i0 = major0 - (hi - 1);
    i1 = major0 - lo + 1;
  }
  i0 = std::max(i0, 0LL);
  // Capping at n rather than n + 1 is what keeps the end point out.
  i1 = std::min(i1, n);
  for (long long i = i0; i < i1; ++i) {
    // The minor coordinate is the exact line's, rounded half away from the start.
    long long minor = minor0 + sMinor * FloorDiv(2 * i * dMinor + n, 2 * n);
    if (minor < mlo || minor >= mhi) continue;
    // The position counts from the start of the path, with clipped steps included, so dashes stay
    // in place when just part of a line is repainted.
    if (!PatternOn(pattern, patternPos + static_cast<unsigned long long>(i))) continue;
    long long major = major0 + sMajor * i;
    int x = static_cast<int>(xMajor ? major : minor), y = static_cast<int>(xMajor ? minor : major);
    if (t.Scale == 1) {
      t.Row(y)[x] = px;
      continue;
    }
    for (int dy = t.Dev(y); dy < t.Dev(y + 1LL); ++dy) std::fill(t.Row(dy) + t.Dev(x), t.Row(dy) + t.Dev(x + 1LL), px);
  }
  // Advances by the full length, not by the steps drawn, so the next segment continues the pattern
  // at the right place.
  patternPos += static_cast<unsigned>(n);
}

// Outlines a path in one of two ways: width 1 pixel by pixel through PenLine, wider pens through
// cairo. Dash patterns apply to width 1 alone; a wide pen draws a solid line in any style but
// psClear.
void TCanvas::PenPath(const std::vector<TPoint>& points, bool closed) {
  TTarget t;
  if (!Target(t) || points.size() < 2 || FPen->GetStyle() == psClear) return;
  if (FPen->GetWidth() <= 1) {
    // Shared by all segments and the closing one, so dashes run on around the corners.
    unsigned pos = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) PenLine(t, points[i], points[i + 1], pos);
    if (closed) PenLine(t, points.back(), points.front(), pos);
    return;
  }
  auto* cr = static_cast<cairo_t*>(Cairo());
  cairo_save(cr);
  cairo_new_path(cr);
  // A point names a pixel, while cairo's whole numbers lie on the edges between pixels; the half
  // moves the line to pixel centres.
  cairo_move_to(cr, points[0].X + 0.5, points[0].Y + 0.5);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].X + 0.5, points[i].Y + 0.5);
  if (closed) cairo_close_path(cr);
  cairo_set_line_width(cr, FPen->GetWidth());
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetSource(cr, FPen->GetColor());
  cairo_stroke(cr);
  cairo_restore(cr);
  // Hands finished pixels back to memory, since the next call may read or write them directly.
  cairo_surface_flush(FCairo->Surface);
}

// Fills by scanline with the even-odd rule and then draws the outline on top. Two points give just
// an outline, and a clear brush skips the fill alone.
void TCanvas::Polygon(const std::vector<TPoint>& points) {
  TTarget t;
  if (!Target(t) || points.size() < 2) return;
  if (FBrush->GetStyle() != bsClear && points.size() >= 3) {
    std::uint32_t px = ColorToPixel(FBrush->GetColor());
    long long ymin = points[0].Y, ymax = points[0].Y;
    for (const TPoint& p : points) {
      ymin = std::min<long long>(ymin, p.Y);
      ymax = std::max<long long>(ymax, p.Y);
    }
    // The clip is moved into canvas coordinates by taking off the origin, so rows outside it are
    // not walked; ymax is excluded.
    ymin = std::max<long long>(ymin, static_cast<long long>(t.Clip.Top) - t.OY);
    ymax = std::min<long long>(ymax, static_cast<long long>(t.Clip.Bottom) - t.OY);
    const std::size_t n = points.size();
    // The edges, top end first, found once rather than again for every row.
    struct TEdge {
      TPoint A, B;
    };
    std::vector<TEdge> edges;
    edges.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      TPoint a = points[i], b = points[i + 1 == n ? 0 : i + 1];
      // Horizontal edges cross no scanline, and dropping them keeps the divisor below from being
      // zero.
      if (a.Y == b.Y) continue;
      if (a.Y > b.Y) std::swap(a, b);
      edges.push_back({a, b});
    }
    std::vector<long long> xs;
    xs.reserve(edges.size());
    for (long long y = ymin; y < ymax; ++y) {
      xs.clear();
      // Since an edge leaves out its bottom end, a vertex where one edge ends and the next goes on
      // counts once. Each row then has an even number of crossings, which the pairing below relies
      // on.
      for (const TEdge& e : edges) {
        const TPoint a = e.A, b = e.B;
        // Half-open in y: an edge owns its top end, not its bottom one.
        if (y < a.Y || y >= b.Y) continue;
        // Positive because the edges were stored top end first, as CeilDiv requires. For the edge
        // (0,0)-(3,2) at row 1, num is 3 and den is 2, so the crossing at 1.5 gives pixel 2.
        long long den = static_cast<long long>(b.Y) - a.Y;
        long long num = static_cast<long long>(a.X) * den + (y - a.Y) * (static_cast<long long>(b.X) - a.X);
        // The first pixel at or right of the crossing: left edges are in,
        // right edges out.
        xs.push_back(CeilDiv(num, den));
      }
      // Sorted crossings pair up as enter and leave, so regions covered twice by a self-crossing
      // outline stay unfilled.
      std::sort(xs.begin(), xs.end());
      for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
        long long x1 = Clamp64(xs[k], INT32_MIN / 2, INT32_MAX / 2);
        long long x2 = Clamp64(xs[k + 1], INT32_MIN / 2, INT32_MAX / 2);
        FillSpan(t, static_cast<int>(x1), static_cast<int>(x2), static_cast<int>(y), px);
      }
    }
  }
  PenPath(points, true);
}

// The pen position moves to the last point even when nothing was drawn, as with a single point; an
// empty list leaves it alone.
void TCanvas::Polyline(const std::vector<TPoint>& points) {
  if (points.empty()) return;
  PenPath(points, false);
  FPenPos = points.back();
}

// Starts from the position left by the last LineTo, Polyline or TextOut. The end pixel itself is
// not painted, but a following LineTo begins on it.
void TCanvas::LineTo(int x, int y) {
  PenPath({FPenPos, {x, y}}, false);
  FPenPos = {x, y};
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  TTarget t;
  if (!Target(t)) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // A box with no width or height would give a zero radius, which EllipsePath cannot take.
  if (x1 == x2 || y1 == y2) return;
  auto* cr = static_cast<cairo_t*>(Cairo());
  cairo_save(cr);
  // Sums and differences are made in double, so coordinates near the int limits do not overflow. A
  // span of 0..10 gives centre 5 and radius 5.
  double cx = (static_cast<double>(x1) + x2) / 2, cy = (static_cast<double>(y1) + y2) / 2;
  double rx = (static_cast<double>(x2) - x1) / 2, ry = (static_cast<double>(y2) - y1) / 2;
  bool pen = FPen->GetStyle() != psClear;
  double w = FPen->GetWidth();
  if (FBrush->GetStyle() != bsClear) {
    EllipsePath(cr, cx, cy, rx, ry);
    SetSource(cr, FBrush->GetColor());
    cairo_fill(cr);
  }
  if (pen) {
    SetSource(cr, FPen->GetColor());
    // The pen reaches the centre, so the whole ellipse takes the pen colour; shrinking the radius
    // by half the pen would leave zero or less.
    if (rx <= w / 2 || ry <= w / 2) {
      EllipsePath(cr, cx, cy, rx, ry);
      cairo_fill(cr);
    } else {
      // The outline lies inside the bounding rectangle, as the fill does.
      EllipsePath(cr, cx, cy, rx - w / 2, ry - w / 2);
      // The stroke lies half on each side of the path. With radius 5 and width 2 the path has
      // radius 4, and the ink runs from 3 to 5.
      cairo_set_line_width(cr, w);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
  cairo_surface_flush(FCairo->Surface);
}

// ---- Antialiased paths ------------------------------------------------------
//
// Shapes are rasterised once by cairo into an 8-bit coverage mask and kept:
// themes paint the same glyphs and corners at every repaint, and blending a
// small mask costs far less than a cairo fill.

struct TCoverageMask {
  // One byte per pixel, 0 for untouched up to 255 for fully covered, with no padding between rows.
  // It holds no colour, so one mask serves a shape in whatever colour it is painted.
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Alpha;  // Width * Height, row-major
};

namespace {

// Adds a rounded rectangle as a sub-path of the current path.
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // The radius is held to half the shorter side, so opposite corners cannot overlap.
  radius = std::max(0.0, std::min(radius, std::min(w, h) / 2));
  // Without this, cairo would join the first arc to the end of an earlier path with a line, which
  // matters when a ring is built from two nested rectangles.
  cairo_new_sub_path(cr);
  if (radius <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  const double pi = std::numbers::pi;
  // The arcs run clockwise on screen from the top right corner, since y grows downwards; cairo
  // adds the straight sides between them.
  cairo_arc(cr, x + w - radius, y + radius, radius, -pi / 2, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, pi / 2);
  cairo_arc(cr, x + radius, y + h - radius, radius, pi / 2, pi);
  cairo_arc(cr, x + radius, y + radius, radius, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

// A kept mask, drawn by `draw` on a width x height A8 surface on first use.
template <class TDraw>
const TCoverageMask* Coverage(const std::string& key, int width, int height, TDraw draw);

}  // namespace

// Kept masks, a few hundred at most (every distinct glyph size and corner).
struct TCoverageCache {
  // Owns the masks by key. Coverage() empties the whole map when it is full, so pointers into it
  // are short-lived.
  std::unordered_map<std::string, std::unique_ptr<TCoverageMask>> Masks;
};

namespace {

// Created on first use and shared by all canvases, so a shape drawn on one is ready for the next.
TCoverageCache& CoverageCache() {
  static TCoverageCache cache;
  return cache;
}

template <class TDraw>
const TCoverageMask* Coverage(const std::string& key, int width, int height, TDraw draw) {
  // A size outside 1..4096 on either side yields null instead of a mask, and callers must check
  // for it.
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return nullptr;
  auto& masks = CoverageCache().Masks;
  // On a hit the draw callback is not run, so the key has to contain everything that callback's
  // result depends on.
  if (auto it = masks.find(key); it != masks.end()) return it->second.get();
  // Clearing here invalidates every mask pointer returned earlier; a mask must be used before
  // Coverage() is called again.
  if (masks.size() >= 512) masks.clear();
  auto mask = std::make_unique<TCoverageMask>();
  mask->Width = width;
  mask->Height = height;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* cr = cairo_create(surface);
  // With grey antialiasing and an opaque source, the alpha left on the surface is the share of
  // each pixel that the shape covers.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  mask->Alpha.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // Copied row by row because cairo may pad its rows, for instance to a stride of 8 for a width of
  // 5, while the mask's rows are tight.
  for (int y = 0; y < height; ++y)
    std::memcpy(mask->Alpha.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                data + static_cast<std::ptrdiff_t>(y) * stride, static_cast<std::size_t>(width));
  cairo_surface_destroy(surface);
  // Taken before the mask is moved into the map; the map owns the heap object, whose address does
  // not change with later insertions.
  const TCoverageMask* result = mask.get();
  masks.emplace(key, std::move(mask));
  return result;
}

// A number in a mask's key: to 1/256 of a pixel, as four raw bytes (keys
// are built at every paint; formatting text would cost more than the blend).
std::string KeyNumber(double v) {
  // 1.5 becomes 384, and values that round to the same 1/256 share a mask. The fixed four bytes
  // let numbers be joined without separators and still not be confused.
  const auto q = static_cast<std::int32_t>(std::lround(v * 256));
  return std::string(reinterpret_cast<const char*>(&q), sizeof q);
}

// A path's mask placed on whole pixels: the integer origin it goes to and the
// points moved next to (0, 0), so one mask serves every whole-pixel offset.
struct TPlacedPath {
  // X and Y are the device pixel where the mask's top-left corner goes; Points are relative to it.
  int X = 0, Y = 0, Width = 0, Height = 0;
  std::vector<TPointF> Points;
};
// Needs at least one point. The margin leaves room for the ink that a stroke puts outside its
// points.
TPlacedPath Place(const std::vector<TPointF>& points, double margin) {
  double minX = points[0].X, minY = points[0].Y, maxX = minX, maxY = minY;
  for (const TPointF& p : points) {
    minX = std::min(minX, p.X);
    minY = std::min(minY, p.Y);
    maxX = std::max(maxX, p.X);
    maxY = std::max(maxY, p.Y);
  }
  TPlacedPath placed;
  // One more pixel is left on each side for soft edges. With x from 10.25 to 20.5 and margin 1, X
  // is 8 and Width is 23 - 8 = 15, and the first point moves to 2.25.
  placed.X = static_cast<int>(std::floor(minX - margin)) - 1;
  placed.Y = static_cast<int>(std::floor(minY - margin)) - 1;
  placed.Width = static_cast<int>(std::ceil(maxX + margin)) + 1 - placed.X;
  placed.Height = static_cast<int>(std::ceil(maxY + margin)) + 1 - placed.Y;
  for (const TPointF& p : points) placed.Points.push_back({p.X - placed.X, p.Y - placed.Y});
  return placed;
}

// Canvas points on the surface's device pixels.
std::vector<TPointF> Scaled(const std::vector<TPointF>& points, double scale, int ox, int oy) {
  std::vector<TPointF> out;
  out.reserve(points.size());
  // The origin is added before scaling, the same mapping as the matrix set up in Cairo().
  for (const TPointF& p : points) out.push_back({(p.X + ox) * scale, (p.Y + oy) * scale});
  return out;
}

// Needs at least one point. Coordinates are used as given, without the half-pixel shift of
// PenPath.
void TracePath(cairo_t* cr, const std::vector<TPointF>& points, bool closed) {
  cairo_new_path(cr);
  cairo_move_to(cr, points[0].X, points[0].Y);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].X, points[i].Y);
  if (closed) cairo_close_path(cr);
}

}  // namespace

// Blends one colour through a mask whose top-left corner goes to device pixel (x, y), cut to the
// clip. The mirror flags flip the mask as it is read, so a single top-left corner mask can serve
// all four corners.
void TCanvas::BlendCoverage(const TTarget& t, const TCoverageMask& mask, int x, int y, std::uint32_t pixel, bool mirrorX,
                            bool mirrorY) {
  const int sr = (pixel >> 16) & 0xFF, sg = (pixel >> 8) & 0xFF, sb = pixel & 0xFF;
  const TRect clip = t.DeviceClip();
  const long long ox = 0, oy = 0;  // x and y are device pixels of the surface
  for (int my = 0; my < mask.Height; ++my) {
    const long long sy = static_cast<long long>(y) + my + oy;
    if (sy < clip.Top || sy >= clip.Bottom) continue;
    // Mirrored, output row 0 of a mask four high reads row 3.
    const std::uint8_t* row =
        mask.Alpha.data() + static_cast<std::size_t>(mirrorY ? mask.Height - 1 - my : my) * static_cast<std::size_t>(mask.Width);
    std::uint32_t* out = t.Row(static_cast<int>(sy));
    for (int mx = 0; mx < mask.Width; ++mx) {
      const long long sx = static_cast<long long>(x) + mx + ox;
      if (sx < clip.Left || sx >= clip.Right) continue;
      const int a = row[mirrorX ? mask.Width - 1 - mx : mx];
      if (a == 0) continue;
      std::uint32_t& d = out[sx];
      // Full coverage stores the colour exactly and skips the blend, which covers most of a
      // shape's inside.
      if (a == 255) {
        d = pixel;
        continue;
      }
      const int dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
      // Adding 127 rounds the division to nearest: source 200 over 100 at coverage 64 gives 32027
      // / 255 = 125. The result lies between the two inputs, so it needs no clamping.
      auto mix = [a](int s, int dst) { return (s * a + dst * (255 - a) + 127) / 255; };
      d = static_cast<std::uint32_t>(mix(sr, dr) << 16 | mix(sg, dg) << 8 | mix(sb, db));
    }
  }
}

void TCanvas::SmoothPolygon(const std::vector<TPointF>& points, TColor color) {
  TTarget t;
  // The cheap tests come before Target(), so too few points or clNone return quietly even on a
  // canvas without a handle.
  if (points.size() < 3 || color == clNone || !Target(t)) return;
  TPlacedPath placed = Place(Scaled(points, t.Scale, t.OX, t.OY), t.Scale);
  // The leading letter keeps the kinds of shape apart in the cache, as a polygon and a line may
  // have the same points.
  std::string key = "P";
  for (const TPointF& p : placed.Points) key += KeyNumber(p.X) + KeyNumber(p.Y);
  const TCoverageMask* mask = Coverage(key, placed.Width, placed.Height, [&](cairo_t* cr) {
    TracePath(cr, placed.Points, true);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
  });
  if (mask) BlendCoverage(t, *mask, placed.X, placed.Y, ColorToPixel(color));
}

void TCanvas::SmoothPolyline(const std::vector<TPointF>& points, TColor color, double width, bool closed) {
  TTarget t;
  // Written as !(width > 0) so that a NaN width is turned away along with zero and negative ones.
  if (points.size() < 2 || color == clNone || !(width > 0) || !Target(t)) return;
  width *= t.Scale;
  // The full width as margin is more than the half that the stroke and its round caps extend
  // beyond the points.
  TPlacedPath placed = Place(Scaled(points, t.Scale, t.OX, t.OY), width);
  std::string key = closed ? "C" : "L";
  // Width and closedness change the ink without changing the points, so both belong in the key.
  key += KeyNumber(width);
  for (const TPointF& p : placed.Points) key += KeyNumber(p.X) + KeyNumber(p.Y);
  const TCoverageMask* mask = Coverage(key, placed.Width, placed.Height, [&](cairo_t* cr) {
    TracePath(cr, placed.Points, closed);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  });
  if (mask) BlendCoverage(t, *mask, placed.X, placed.Y, ColorToPixel(color));
}

// Takes one of two routes. Normally the straight parts are filled as boxes and a cached corner
// mask is blended four times; shapes too small for that, or with a fractional ring, are drawn
// whole by cairo. Passing clNone leaves out the fill or the outline.
void TCanvas::SmoothRoundRect(const TRect& r, double radius, TColor fill, TColor outline, double width) {
  TTarget t;
  if (r.IsEmpty() || !Target(t)) return;
  const int w = r.Width(), h = r.Height();
  radius = std::max(0.0, std::min(radius, std::min(w, h) / 2.0));
  const bool ring = outline != clNone && width > 0;
  width = std::min(width, std::min(w, h) / 2.0);
  // The corners in device pixels: the rectangle, radius and ring width scaled.
  const double S = t.Scale;
  // Each edge is converted on its own rather than scaling the width, so rectangles that touch in
  // canvas coordinates still touch in device pixels.
  const TRect d{t.Dev(static_cast<long long>(r.Left) + t.OX), t.Dev(static_cast<long long>(r.Top) + t.OY),
                t.Dev(static_cast<long long>(r.Right) + t.OX), t.Dev(static_cast<long long>(r.Bottom) + t.OY)};
  const int dw = d.Width(), dh = d.Height();
  const double dr = radius * S, dwid = width * S;
  // The straight parts are whole pixels; only the corner squares are smooth.
  // A corner square is k pixels wide, at least the ring's width.
  const int k = static_cast<int>(std::ceil(std::max(dr, ring ? dwid : 0.0)));
  // The ring's straight sides are filled as whole-pixel boxes, so a width of 1 at scale 1.5 has to
  // take the cairo route while scale 2 need not.
  const bool wholeRing = !ring || dwid == std::floor(dwid);
  // Two corner squares must fit side by side in both directions. A k of 0, with square corners and
  // no ring, also goes to cairo.
  if (k > 0 && 2 * k <= dw && 2 * k <= dh && wholeRing) {
    auto corners = [&](const char* kind, std::uint32_t pixel, auto draw) {
      // The mask depends on radius, ring width and corner size but not on the rectangle, so
      // controls of different sizes share it.
      const std::string key = std::string(kind) + KeyNumber(dr) + KeyNumber(dwid) + std::to_string(k);
      const TCoverageMask* mask = Coverage(key, k, k, draw);
      if (!mask) return;
      BlendCoverage(t, *mask, d.Left, d.Top, pixel, false, false);
      BlendCoverage(t, *mask, d.Right - k, d.Top, pixel, true, false);
      BlendCoverage(t, *mask, d.Left, d.Bottom - k, pixel, false, true);
      BlendCoverage(t, *mask, d.Right - k, d.Bottom - k, pixel, true, true);
    };
    // The top-left corner of a shape big enough that only its corner shows.
    const double big = 4.0 * k + 4;
    if (fill != clNone) {
      const std::uint32_t px = ColorToPixel(fill);
      // These three boxes tile everything but the corner squares, which must be left alone: the
      // masks blend with what lies beneath.
      FillDeviceBox(t, {d.Left + k, d.Top, d.Right - k, d.Bottom}, px);
      FillDeviceBox(t, {d.Left, d.Top + k, d.Left + k, d.Bottom - k}, px);
      FillDeviceBox(t, {d.Right - k, d.Top + k, d.Right, d.Bottom - k}, px);
      corners("F", px, [&](cairo_t* cr) {
        cairo_new_path(cr);
        RoundRectPath(cr, 0, 0, big, big, dr);
        cairo_fill(cr);
      });
    }
    // Drawn after the fill so that the outline covers the fill's edge.
    if (ring) {
      const std::uint32_t px = ColorToPixel(outline);
      // Loses nothing, as wholeRing has made sure that the width is a whole number.
      const int iw = static_cast<int>(dwid);
      FillDeviceBox(t, {d.Left + k, d.Top, d.Right - k, d.Top + iw}, px);
      FillDeviceBox(t, {d.Left + k, d.Bottom - iw, d.Right - k, d.Bottom}, px);
      FillDeviceBox(t, {d.Left, d.Top + k, d.Left + iw, d.Bottom - k}, px);
      FillDeviceBox(t, {d.Right - iw, d.Top + k, d.Right, d.Bottom - k}, px);
      corners("R", px, [&](cairo_t* cr) {
        cairo_new_path(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        RoundRectPath(cr, 0, 0, big, big, dr);
        // Under the even-odd rule the inner rectangle cuts a hole in the outer one. Its radius is
        // smaller by the ring's width, which keeps the ring evenly thick around the corner.
        RoundRectPath(cr, dwid, dwid, big - 2 * dwid, big - 2 * dwid, std::max(0.0, dr - dwid));
        cairo_fill(cr);
      });
    }
    return;
  }
  // Too small for corners of their own (or a ring of part pixels): cairo
  // draws the whole shape.
  auto* cr = static_cast<cairo_t*>(Cairo());
  // Antialiasing and the fill rule are changed below on the shared context, and the restore puts
  // them back. Coordinates are logical here, since the context does the scaling.
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
  const double x = r.Left, y = r.Top;
  if (fill != clNone) {
    cairo_new_path(cr);
    RoundRectPath(cr, x, y, w, h, radius);
    SetSource(cr, fill);
    cairo_fill(cr);
  }
  if (ring) {
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    RoundRectPath(cr, x, y, w, h, radius);
    // If the outline leaves no inside, the hole is omitted and the outline colour fills the whole
    // shape.
    if (w > 2 * width && h > 2 * width)
      RoundRectPath(cr, x + width, y + width, w - 2 * width, h - 2 * width, std::max(0.0, radius - width));
    SetSource(cr, outline);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  cairo_surface_flush(FCairo->Surface);
}

// ---- Text -------------------------------------------------------------------

int TCanvas::TextWidth(const std::string& text) const { return TextExtent(text).cx; }

// The text is ignored, so an empty string has the height of a line too.
int TCanvas::TextHeight(const std::string&) const { return detail::TTextEngine::Instance().LineHeight(*FFont); }

TSize TCanvas::TextExtent(const std::string& text) const {
  return detail::TTextEngine::Instance().Extent(*FFont, text);
}

// The index is a byte offset into UTF-8 text and is held to 0..size.
int TCanvas::TextCaretX(const std::string& text, int index) const {
  PangoLayout* layout = detail::TTextEngine::Instance().CreateLayout(*FFont, text);
  PangoRectangle strong;
  pango_layout_get_cursor_pos(layout, std::clamp(index, 0, static_cast<int>(text.size())), &strong, nullptr);
  // The layout from CreateLayout is released here, whereas DrawText does not release the one it
  // gets from ShapedLayout.
  g_object_unref(layout);
  // Pango counts 1024 units to a pixel; the macro rounds to nearest, so 1536 units become 2
  // pixels.
  return PANGO_PIXELS(strong.x);
}

// The reverse of TextCaretX: takes a pixel position and returns a byte offset at a character
// boundary.
int TCanvas::TextIndexAt(const std::string& text, int x) const {
  PangoLayout* layout = detail::TTextEngine::Instance().CreateLayout(*FFont, text);
  int index = 0, trailing = 0;
  pango_layout_xy_to_index(layout, x * PANGO_SCALE, 0, &index, &trailing);
  g_object_unref(layout);
  // Past the middle of a character: the caret goes after it.
  const char* p = text.c_str() + index;
  // trailing counts characters, not bytes, so the pointer moves by whole UTF-8 characters. For a
  // two-byte letter at index 0 with trailing 1 the result is 2. The test on *p stops at the end of
  // the text.
  for (; trailing > 0 && *p; --trailing) p = g_utf8_next_char(p);
  return static_cast<int>(p - text.c_str());
}

void TCanvas::DrawText(const TRect* clip, int x, int y, const std::string& text) {
  TTarget t;
  if (!Target(t)) return;
  const bool opaque = FBrush->GetStyle() != bsClear;
  if (clip) {
    // With a rectangle the background fills all of it, even for empty text; without one, it fills
    // just the extent of the text.
    if (opaque) FillBox(t, *clip, ColorToPixel(FBrush->GetColor()));
    if (text.empty() || t.ToSurface(*clip).IsEmpty()) return;
  } else if (text.empty()) {
    return;
  }
  // The engine's layout is drawn before anything else calls into the engine.
  TSize e;
  PangoLayout* layout = detail::TTextEngine::Instance().ShapedLayout(*FFont, text, e);
  if (!clip && opaque) FillBox(t, {x, y, x + e.cx, y + e.cy}, ColorToPixel(FBrush->GetColor()));
  auto* cr = static_cast<cairo_t*>(Cairo());
  cairo_save(cr);
  if (clip) {
    // Given in canvas coordinates and intersected by cairo with the clip already set, so text
    // cannot leave either; the restore removes it.
    cairo_rectangle(cr, clip->Left, clip->Top, clip->Width(), clip->Height());
    cairo_clip(cr);
  }
  SetSource(cr, FFont->GetColor());
  cairo_move_to(cr, x, y);
  detail::TTextEngine::Instance().ShowLayout(cr, layout);
  cairo_restore(cr);
  cairo_surface_flush(FCairo->Surface);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  DrawText(nullptr, x, y, text);
  // Moves the pen to the right end of the text, so a following TextOut at that position continues
  // the line. TextRect leaves the pen where it was.
  FPenPos = {x + TextWidth(text), y};
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) { DrawText(&r, x, y, text); }

// ---- Pixels and copies ------------------------------------------------------

namespace {

// Copies src's rectangle (surface coordinates) onto dest's (surface
// coordinates, uncut), keeping to destClip and to the source's bounds. Pixels
// equal to `skip` are left out when `useSkip`.
void Blit(std::uint32_t* dstPixels, int dstStride, const TRect& destClip, const TRect& dest, const TSurface& src,
          const TRect& srcRect, bool useSkip, std::uint32_t skip) {
  if (dest.IsEmpty() || srcRect.IsEmpty() || src.Pixels == nullptr) return;
  auto dstRow = [&](int y) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(dstPixels) +
                                            static_cast<std::ptrdiff_t>(y) * dstStride);
  };
  TRect d = dest.Intersect(destClip);
  if (d.IsEmpty()) return;
  // The stretch ratio comes from the uncut rectangles, so clipping hides part of the image without
  // changing its scale.
  const long long dw = dest.Width(), dh = dest.Height(), sw = srcRect.Width(), sh = srcRect.Height();
  // Reading and writing the same pixels: take the source rows first.
  std::vector<std::uint32_t> copy;
  TSurface from = src;
  // Pixels asked for outside the source are skipped, and the destination keeps what it had there.
  TRect fromRect = srcRect.Intersect({0, 0, src.Width, src.Height});
  if (fromRect.IsEmpty()) return;
  // Copying within one surface, as in scrolling, could otherwise read rows that this call has
  // already overwritten.
  if (src.Pixels == dstPixels) {
    copy.resize(static_cast<std::size_t>(fromRect.Width()) * fromRect.Height());
    for (int y = fromRect.Top; y < fromRect.Bottom; ++y)
      std::memcpy(&copy[static_cast<std::size_t>(y - fromRect.Top) * fromRect.Width()], src.Row(y) + fromRect.Left,
                  static_cast<std::size_t>(fromRect.Width()) * 4);
  }
  auto srcAt = [&](int sx, int sy) -> const std::uint32_t* {
    if (!fromRect.Contains({sx, sy})) return nullptr;
    if (!copy.empty())
      return &copy[static_cast<std::size_t>(sy - fromRect.Top) * fromRect.Width() + (sx - fromRect.Left)];
    return from.Row(sy) + sx;
  };
  for (int y = d.Top; y < d.Bottom; ++y) {
    // When sizes differ, the centre of each destination pixel picks the nearest source pixel.
    // Stretching 2 rows to 4 reads 0, 0, 1, 1; shrinking 4 to 2 reads 1 and 3. Equal sizes skip
    // the division.
    long long sy = dh == sh ? srcRect.Top + (y - dest.Top) : srcRect.Top + FloorDiv((2LL * (y - dest.Top) + 1) * sh, 2 * dh);
    std::uint32_t* row = dstRow(y);
    for (int x = d.Left; x < d.Right; ++x) {
      long long sx =
          dw == sw ? srcRect.Left + (x - dest.Left) : srcRect.Left + FloorDiv((2LL * (x - dest.Left) + 1) * sw, 2 * dw);
      const std::uint32_t* p = srcAt(static_cast<int>(sx), static_cast<int>(sy));
      // The unused top byte is masked off before comparing and writing, so skip must have a zero
      // top byte to match.
      if (p == nullptr || (useSkip && (*p & 0xFFFFFF) == skip)) continue;
      row[x] = *p & 0xFFFFFF;
    }
  }
}

TRect Shift(const TRect& r, int dx, int dy) {
  // Held to half the int range: the widest span, from -1073741824 to 1073741823, is 2147483647 and
  // still fits an int.
  auto c = [](long long v) { return static_cast<int>(Clamp64(v, INT32_MIN / 2, INT32_MAX / 2)); };
  return {c(static_cast<long long>(r.Left) + dx), c(static_cast<long long>(r.Top) + dy),
          c(static_cast<long long>(r.Right) + dx), c(static_cast<long long>(r.Bottom) + dy)};
}

}  // namespace

void TCanvas::Draw(int x, int y, const TBitmap* bitmap) {
  TTarget t;
  if (!Target(t) || bitmap == nullptr || bitmap->Empty()) return;
  const TSurface& s = bitmap->GetSurface();
  // Not cut to the clip, because Blit needs the full rectangle to work out the ratio. A bitmap at
  // scale 1 drawn on a target at scale 2 is doubled there.
  TRect dest = t.ToDevice(Shift(Bounds(x, y, s.Width, s.Height), t.OX, t.OY));
  bool transparent = bitmap->GetTransparent();
  Blit(t.Pixels, t.Stride, t.DeviceClip(), dest, s.Device(), {0, 0, s.DeviceWidth(), s.DeviceHeight()}, transparent,
       transparent ? ColorToPixel(bitmap->GetTransparentColor()) : 0);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas* source, const TRect& sourceRect) {
  TTarget t;
  if (!Target(t) || source == nullptr) return;
  // The source canvas needs a handle as well and throws without one; a handle without a surface
  // just copies nothing.
  source->RequireHandle();
  const TSurface* s = source->FHandle->Surface;
  if (s == nullptr) return;
  // Uses the source's origin but not its clip, so pixels clipped for drawing can still be copied.
  TRect from = Shift(sourceRect, source->FHandle->Origin.X, source->FHandle->Origin.Y);
  from = {s->ToDevice(from.Left), s->ToDevice(from.Top), s->ToDevice(from.Right), s->ToDevice(from.Bottom)};
  Blit(t.Pixels, t.Stride, t.DeviceClip(), t.ToDevice(Shift(dest, t.OX, t.OY)), s->Device(), from, false, 0);
}

TColor TCanvas::GetPixel(int x, int y) const {
  TTarget t;
  if (!Target(t)) return clNone;
  long long sx = static_cast<long long>(x) + t.OX, sy = static_cast<long long>(y) + t.OY;
  // A pixel outside the clip reads as clNone even if it lies on the surface.
  if (sx < t.Clip.Left || sx >= t.Clip.Right || sy < t.Clip.Top || sy >= t.Clip.Bottom) return clNone;
  // At a larger scale this reads the top-left device pixel of the block that the logical pixel
  // covers.
  return PixelToColor(t.Row(t.Dev(sy))[t.Dev(sx)]);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  TTarget t;
  if (!Target(t)) return;
  long long sx = static_cast<long long>(x) + t.OX, sy = static_cast<long long>(y) + t.OY;
  if (sx < t.Clip.Left || sx >= t.Clip.Right || sy < t.Clip.Top || sy >= t.Clip.Bottom) return;
  const std::uint32_t px = ColorToPixel(color);
  // Fills the whole device block of the logical pixel, so that GetPixel at the same point reads
  // this colour back.
  for (int dy = t.Dev(sy); dy < t.Dev(sy + 1); ++dy) std::fill(t.Row(dy) + t.Dev(sx), t.Row(dy) + t.Dev(sx + 1), px);
}

}  // namespace plat
