#include "platform/graphics/canvas.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/text_engine.h"
#include "platform/winapi/surface_fill.h"
#include "platform/system/exceptions.h"

namespace plat {

// ---- TPen, TBrush -----------------------------------------------------------

void TPen::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  Changed();
}

void TPen::SetWidth(int width) {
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

long long Clamp64(long long v, long long lo, long long hi) { return std::min(std::max(v, lo), hi); }

long long FloorDiv(long long a, long long b) {  // b > 0
  long long q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
long long CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }

// On/off run lengths of the cosmetic dash styles, starting with "on".
struct TDashPattern {
  const int* Runs;
  int Count;
  int Period;
};
constexpr int kDash[] = {18, 6};
constexpr int kDot[] = {3, 3};
constexpr int kDashDot[] = {9, 6, 3, 6};
constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3};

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

bool PatternOn(const TDashPattern* p, unsigned long long pos) {
  if (p == nullptr) return true;
  int at = static_cast<int>(pos % static_cast<unsigned>(p->Period));
  for (int i = 0; i < p->Count; ++i) {
    if (at < p->Runs[i]) return i % 2 == 0;
    at -= p->Runs[i];
  }
  return false;
}

void SetSource(cairo_t* cr, TColor color) {
  TColor rgb = ColorToRGB(color);
  cairo_set_source_rgb(cr, GetRValue(rgb) / 255.0, GetGValue(rgb) / 255.0, GetBValue(rgb) / 255.0);
}

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_restore(cr);
}

}  // namespace

struct TCanvas::TTarget {
  std::uint32_t* Pixels = nullptr;
  int Stride = 0;
  int OX = 0, OY = 0;
  TRect Clip;  // surface coordinates, within the surface
  std::uint32_t* Row(int y) const {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(Pixels) +
                                            static_cast<std::ptrdiff_t>(y) * Stride);
  }
  // A canvas rectangle in surface coordinates, cut to the clip; safe for any
  // int input.
  TRect ToSurface(const TRect& r) const {
    auto cx = [&](long long v) { return static_cast<int>(Clamp64(v + OX, Clip.Left, Clip.Right)); };
    auto cy = [&](long long v) { return static_cast<int>(Clamp64(v + OY, Clip.Top, Clip.Bottom)); };
    TRect s{cx(r.Left), cy(r.Top), cx(r.Right), cy(r.Bottom)};
    return s.IsEmpty() ? TRect{} : s;
  }
};

struct TCanvas::TCairoState {
  cairo_surface_t* Surface = nullptr;
  cairo_t* Cr = nullptr;
  TSurface Snapshot;
  TPoint Origin;
  TRect Clip;
  ~TCairoState() {
    if (Cr) cairo_destroy(Cr);
    if (Surface) cairo_surface_destroy(Surface);
  }
};

TCanvas::TCanvas() : FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {}

TCanvas::~TCanvas() = default;

void TCanvas::SetHandle(HDC dc) {
  if (dc == FHandle) return;
  FCairo.reset();
  FHandle = dc;
}

void TCanvas::RequireHandle() const {
  if (FHandle == nullptr) throw EInvalidOperation("Canvas does not allow drawing");
}

bool TCanvas::Target(TTarget& t) const {
  RequireHandle();
  const TSurface* s = FHandle->Surface;
  if (s == nullptr || s->Pixels == nullptr || s->Width <= 0 || s->Height <= 0) return false;
  if (s->Stride < s->Width * 4) throw EInvalidOperation("Surface stride is shorter than its rows");
  t.Pixels = s->Pixels;
  t.Stride = s->Stride;
  t.OX = FHandle->Origin.X;
  t.OY = FHandle->Origin.Y;
  t.Clip = FHandle->Clip.Intersect({0, 0, s->Width, s->Height});
  return !t.Clip.IsEmpty();
}

void* TCanvas::Cairo() const {
  const TSurface* s = FHandle->Surface;
  TCairoState* st = FCairo.get();
  bool fresh = st && st->Snapshot.Pixels == s->Pixels && st->Snapshot.Width == s->Width &&
               st->Snapshot.Height == s->Height && st->Snapshot.Stride == s->Stride &&
               st->Origin == FHandle->Origin && st->Clip == FHandle->Clip;
  if (!fresh) {
    FCairo.reset();
    auto ns = std::make_unique<TCairoState>();
    ns->Surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(s->Pixels),
                                                      CAIRO_FORMAT_RGB24, s->Width, s->Height, s->Stride);
    if (cairo_surface_status(ns->Surface) != CAIRO_STATUS_SUCCESS)
      throw EInvalidOperation("Surface cannot be drawn on (its stride does not suit RGB24 pixels)");
    ns->Cr = cairo_create(ns->Surface);
    TRect clip = FHandle->Clip.Intersect({0, 0, s->Width, s->Height});
    cairo_rectangle(ns->Cr, clip.Left, clip.Top, clip.Width(), clip.Height());
    cairo_clip(ns->Cr);
    cairo_translate(ns->Cr, FHandle->Origin.X, FHandle->Origin.Y);
    cairo_set_antialias(ns->Cr, CAIRO_ANTIALIAS_NONE);
    ns->Snapshot = *s;
    ns->Origin = FHandle->Origin;
    ns->Clip = FHandle->Clip;
    FCairo = std::move(ns);
  }
  // Pixels may have been written directly since cairo last looked.
  cairo_surface_mark_dirty(FCairo->Surface);
  return FCairo->Cr;
}

TRect TCanvas::GetClipRect() const {
  if (FHandle == nullptr) return {};
  return FHandle->Clip.Offset(-FHandle->Origin.X, -FHandle->Origin.Y);
}

// ---- Pixel-exact geometry ---------------------------------------------------

void TCanvas::FillBox(const TTarget& t, TRect r, std::uint32_t pixel) {
  FillPixelRect(t.Pixels, t.Stride, t.ToSurface(r), pixel);
}

void TCanvas::FillSpan(const TTarget& t, int x1, int x2, int y, std::uint32_t pixel) {
  FillBox(t, {x1, y, x2, y + 1}, pixel);
}

void TCanvas::FillRect(const TRect& r) {
  TTarget t;
  if (!Target(t) || FBrush->GetStyle() == bsClear) return;
  FillBox(t, r, ColorToPixel(FBrush->GetColor()));
}

void TCanvas::FrameRect(const TRect& r) {
  TTarget t;
  if (!Target(t) || r.IsEmpty() || FBrush->GetStyle() == bsClear) return;
  std::uint32_t px = ColorToPixel(FBrush->GetColor());
  FillBox(t, {r.Left, r.Top, r.Right, r.Top + 1}, px);
  FillBox(t, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, px);
  FillBox(t, {r.Left, r.Top, r.Left + 1, r.Bottom}, px);
  FillBox(t, {r.Right - 1, r.Top, r.Right, r.Bottom}, px);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  TTarget t;
  if (!Target(t)) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  bool fill = FBrush->GetStyle() != bsClear;
  std::uint32_t brush = ColorToPixel(FBrush->GetColor());
  TPenStyle style = FPen->GetStyle();
  if (style == psClear) {
    if (fill) FillBox(t, {x1, y1, x2 - 1, y2 - 1}, brush);
    return;
  }
  int w = FPen->GetWidth();
  int out = style == psInsideFrame ? 0 : (w - 1) / 2;
  TRect outer{x1 - out, y1 - out, x2 + out, y2 + out};
  TRect inner{outer.Left + w, outer.Top + w, outer.Right - w, outer.Bottom - w};
  if (fill && !inner.IsEmpty()) FillBox(t, inner, brush);
  if (w == 1 && PatternOf(style) != nullptr) {
    PenPath({{x1, y1}, {x2 - 1, y1}, {x2 - 1, y2 - 1}, {x1, y2 - 1}}, true);
    return;
  }
  std::uint32_t pen = ColorToPixel(FPen->GetColor());
  if (inner.IsEmpty()) {
    FillBox(t, outer, pen);
    return;
  }
  FillBox(t, {outer.Left, outer.Top, outer.Right, inner.Top}, pen);
  FillBox(t, {outer.Left, inner.Bottom, outer.Right, outer.Bottom}, pen);
  FillBox(t, {outer.Left, inner.Top, inner.Left, inner.Bottom}, pen);
  FillBox(t, {inner.Right, inner.Top, outer.Right, inner.Bottom}, pen);
}

void TCanvas::PenLine(const TTarget& t, TPoint a, TPoint b, unsigned& patternPos) {
  long long dx = static_cast<long long>(b.X) - a.X, dy = static_cast<long long>(b.Y) - a.Y;
  long long adx = std::llabs(dx), ady = std::llabs(dy);
  long long n = std::max(adx, ady);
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
  if (sMajor > 0) {
    i0 = lo - major0;
    i1 = hi - major0;
  } else {
    i0 = major0 - (hi - 1);
    i1 = major0 - lo + 1;
  }
  i0 = std::max(i0, 0LL);
  i1 = std::min(i1, n);
  for (long long i = i0; i < i1; ++i) {
    // The minor coordinate is the exact line's, rounded half away from the start.
    long long minor = minor0 + sMinor * FloorDiv(2 * i * dMinor + n, 2 * n);
    if (minor < mlo || minor >= mhi) continue;
    if (!PatternOn(pattern, patternPos + static_cast<unsigned long long>(i))) continue;
    long long major = major0 + sMajor * i;
    int x = static_cast<int>(xMajor ? major : minor), y = static_cast<int>(xMajor ? minor : major);
    t.Row(y)[x] = px;
  }
  patternPos += static_cast<unsigned>(n);
}

void TCanvas::PenPath(const std::vector<TPoint>& points, bool closed) {
  TTarget t;
  if (!Target(t) || points.size() < 2 || FPen->GetStyle() == psClear) return;
  if (FPen->GetWidth() <= 1) {
    unsigned pos = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) PenLine(t, points[i], points[i + 1], pos);
    if (closed) PenLine(t, points.back(), points.front(), pos);
    return;
  }
  auto* cr = static_cast<cairo_t*>(Cairo());
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, points[0].X + 0.5, points[0].Y + 0.5);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].X + 0.5, points[i].Y + 0.5);
  if (closed) cairo_close_path(cr);
  cairo_set_line_width(cr, FPen->GetWidth());
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetSource(cr, FPen->GetColor());
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_surface_flush(FCairo->Surface);
}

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
      if (a.Y == b.Y) continue;
      if (a.Y > b.Y) std::swap(a, b);
      edges.push_back({a, b});
    }
    std::vector<long long> xs;
    xs.reserve(edges.size());
    for (long long y = ymin; y < ymax; ++y) {
      xs.clear();
      for (const TEdge& e : edges) {
        const TPoint a = e.A, b = e.B;
        // Half-open in y: an edge owns its top end, not its bottom one.
        if (y < a.Y || y >= b.Y) continue;
        long long den = static_cast<long long>(b.Y) - a.Y;
        long long num = static_cast<long long>(a.X) * den + (y - a.Y) * (static_cast<long long>(b.X) - a.X);
        // The first pixel at or right of the crossing: left edges are in,
        // right edges out.
        xs.push_back(CeilDiv(num, den));
      }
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

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  if (points.empty()) return;
  PenPath(points, false);
  FPenPos = points.back();
}

void TCanvas::LineTo(int x, int y) {
  PenPath({FPenPos, {x, y}}, false);
  FPenPos = {x, y};
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  TTarget t;
  if (!Target(t)) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) return;
  auto* cr = static_cast<cairo_t*>(Cairo());
  cairo_save(cr);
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
    if (rx <= w / 2 || ry <= w / 2) {
      EllipsePath(cr, cx, cy, rx, ry);
      cairo_fill(cr);
    } else {
      // The outline lies inside the bounding rectangle, as the fill does.
      EllipsePath(cr, cx, cy, rx - w / 2, ry - w / 2);
      cairo_set_line_width(cr, w);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
  cairo_surface_flush(FCairo->Surface);
}

// ---- Text -------------------------------------------------------------------

int TCanvas::TextWidth(const std::string& text) const { return TextExtent(text).cx; }

int TCanvas::TextHeight(const std::string&) const { return detail::TTextEngine::Instance().LineHeight(*FFont); }

TSize TCanvas::TextExtent(const std::string& text) const {
  return detail::TTextEngine::Instance().Extent(*FFont, text);
}

int TCanvas::TextCaretX(const std::string& text, int index) const {
  PangoLayout* layout = detail::TTextEngine::Instance().CreateLayout(*FFont, text);
  PangoRectangle strong;
  pango_layout_get_cursor_pos(layout, std::clamp(index, 0, static_cast<int>(text.size())), &strong, nullptr);
  g_object_unref(layout);
  return PANGO_PIXELS(strong.x);
}

int TCanvas::TextIndexAt(const std::string& text, int x) const {
  PangoLayout* layout = detail::TTextEngine::Instance().CreateLayout(*FFont, text);
  int index = 0, trailing = 0;
  pango_layout_xy_to_index(layout, x * PANGO_SCALE, 0, &index, &trailing);
  g_object_unref(layout);
  // Past the middle of a character: the caret goes after it.
  const char* p = text.c_str() + index;
  for (; trailing > 0 && *p; --trailing) p = g_utf8_next_char(p);
  return static_cast<int>(p - text.c_str());
}

void TCanvas::DrawText(const TRect* clip, int x, int y, const std::string& text) {
  TTarget t;
  if (!Target(t)) return;
  const bool opaque = FBrush->GetStyle() != bsClear;
  if (clip) {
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
  const long long dw = dest.Width(), dh = dest.Height(), sw = srcRect.Width(), sh = srcRect.Height();
  // Reading and writing the same pixels: take the source rows first.
  std::vector<std::uint32_t> copy;
  TSurface from = src;
  TRect fromRect = srcRect.Intersect({0, 0, src.Width, src.Height});
  if (fromRect.IsEmpty()) return;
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
    long long sy = dh == sh ? srcRect.Top + (y - dest.Top) : srcRect.Top + FloorDiv((2LL * (y - dest.Top) + 1) * sh, 2 * dh);
    std::uint32_t* row = dstRow(y);
    for (int x = d.Left; x < d.Right; ++x) {
      long long sx =
          dw == sw ? srcRect.Left + (x - dest.Left) : srcRect.Left + FloorDiv((2LL * (x - dest.Left) + 1) * sw, 2 * dw);
      const std::uint32_t* p = srcAt(static_cast<int>(sx), static_cast<int>(sy));
      if (p == nullptr || (useSkip && (*p & 0xFFFFFF) == skip)) continue;
      row[x] = *p & 0xFFFFFF;
    }
  }
}

TRect Shift(const TRect& r, int dx, int dy) {
  auto c = [](long long v) { return static_cast<int>(Clamp64(v, INT32_MIN / 2, INT32_MAX / 2)); };
  return {c(static_cast<long long>(r.Left) + dx), c(static_cast<long long>(r.Top) + dy),
          c(static_cast<long long>(r.Right) + dx), c(static_cast<long long>(r.Bottom) + dy)};
}

}  // namespace

void TCanvas::Draw(int x, int y, const TBitmap* bitmap) {
  TTarget t;
  if (!Target(t) || bitmap == nullptr || bitmap->Empty()) return;
  const TSurface& s = bitmap->GetSurface();
  TRect dest = Shift(Bounds(x, y, s.Width, s.Height), t.OX, t.OY);
  bool transparent = bitmap->GetTransparent();
  Blit(t.Pixels, t.Stride, t.Clip, dest, s, {0, 0, s.Width, s.Height}, transparent,
       transparent ? ColorToPixel(bitmap->GetTransparentColor()) : 0);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas* source, const TRect& sourceRect) {
  TTarget t;
  if (!Target(t) || source == nullptr) return;
  source->RequireHandle();
  const TSurface* s = source->FHandle->Surface;
  if (s == nullptr) return;
  TRect from = Shift(sourceRect, source->FHandle->Origin.X, source->FHandle->Origin.Y);
  Blit(t.Pixels, t.Stride, t.Clip, Shift(dest, t.OX, t.OY), *s, from, false, 0);
}

TColor TCanvas::GetPixel(int x, int y) const {
  TTarget t;
  if (!Target(t)) return clNone;
  long long sx = static_cast<long long>(x) + t.OX, sy = static_cast<long long>(y) + t.OY;
  if (sx < t.Clip.Left || sx >= t.Clip.Right || sy < t.Clip.Top || sy >= t.Clip.Bottom) return clNone;
  return PixelToColor(t.Row(static_cast<int>(sy))[sx]);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  TTarget t;
  if (!Target(t)) return;
  long long sx = static_cast<long long>(x) + t.OX, sy = static_cast<long long>(y) + t.OY;
  if (sx < t.Clip.Left || sx >= t.Clip.Right || sy < t.Clip.Top || sy >= t.Clip.Bottom) return;
  t.Row(static_cast<int>(sy))[sx] = ColorToPixel(color);
}

}  // namespace plat
