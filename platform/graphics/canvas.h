#pragma once
// TCanvas draws on any device context: pixel-exact geometry as on the classic
// window API, text through pango. Also its drawing tools TPen and TBrush.
//
// Raster rules (integer coordinates name pixels, right/bottom exclusive):
// - FillRect(r) colours exactly columns r.Left..r.Right-1 and rows
//   r.Top..r.Bottom-1.
// - Rectangle(r) draws the pen outline on the outermost pixels of r and fills
//   the inside with the brush; with psClear the fill covers r less its last
//   column and row, as on the classic API.
// - A polygon's fill takes pixel (x, y) when the point (x, y) is inside (even
//   odd rule); a point on a left or top edge is inside, on a right or bottom
//   edge outside. The outline is then drawn through the corners, so with a pen
//   the corner pixels themselves are covered.
// - A 1-pixel pen line is a Bresenham line from its start pixel towards its end
//   pixel, the end pixel excluded (LineTo, each polygon edge). Wider pens are
//   stroked by cairo, centred on the same line, without anti-aliasing.
// - Ellipses are filled and stroked by cairo without anti-aliasing, inscribed
//   in the exclusive bounding rectangle.
// Text is measured and drawn with pango and is anti-aliased. With a solid
// brush, TextOut and TextRect paint the brush behind the text (the classic
// opaque mode); with bsClear they do not.
//
// Measuring works on a canvas without a handle (controls without a window
// measure too); drawing without a handle raises EInvalidOperation.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/colors.h"
#include "platform/graphics/font.h"
#include "platform/winapi/types.h"

namespace plat {

class TBitmap;
struct TCoverageMask;  // a kept antialiased shape (canvas.cpp)

/// A point with sub-pixel precision for the antialiased paths; pixel (x, y)
/// covers x..x+1, so its centre is (x + 0.5, y + 0.5).
struct TPointF {
  double X = 0;
  double Y = 0;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

class TPen : public TGraphicsObject {
 public:
  TColor GetColor() const { return FColor; }
  void SetColor(TColor color);
  // Below 1 counts as 1, as on the classic API.
  int GetWidth() const { return FWidth; }
  void SetWidth(int width);
  TPenStyle GetStyle() const { return FStyle; }
  void SetStyle(TPenStyle style);
  void Assign(const TPen* source);

 private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
};

enum TBrushStyle { bsSolid, bsClear };

class TBrush : public TGraphicsObject {
 public:
  TColor GetColor() const { return FColor; }
  void SetColor(TColor color);
  TBrushStyle GetStyle() const { return FStyle; }
  void SetStyle(TBrushStyle style);
  void Assign(const TBrush* source);

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

class TCanvas : public TObject {
 public:
  TCanvas();
  ~TCanvas() override;

  // Binds the canvas to a device context (nullptr unbinds). The canvas reads
  // the DC's fields at every drawing call, so a DC whose surface was
  // reallocated or whose clip moved is followed.
  void SetHandle(HDC dc);
  HDC GetHandle() const { return FHandle; }
  bool HandleAllocated() const { return FHandle != nullptr; }

  TFont* GetFont() const { return FFont.get(); }
  void SetFont(const TFont* font) { FFont->Assign(font); }
  TPen* GetPen() const { return FPen.get(); }
  void SetPen(const TPen* pen) { FPen->Assign(pen); }
  TBrush* GetBrush() const { return FBrush.get(); }
  void SetBrush(const TBrush* brush) { FBrush->Assign(brush); }

  TPoint GetPenPos() const { return FPenPos; }
  void SetPenPos(TPoint p) { FPenPos = p; }

  // The DC's clip rectangle in canvas coordinates; empty without a handle.
  TRect GetClipRect() const;

  void FillRect(const TRect& r);
  // A one-pixel frame in the brush colour (the classic FrameRect).
  void FrameRect(const TRect& r);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void Polygon(const std::vector<TPoint>& points);
  void Polygon(std::initializer_list<TPoint> points) { Polygon(std::vector<TPoint>(points)); }
  // The pen through the points, the last one excluded; PenPos ends there.
  void Polyline(const std::vector<TPoint>& points);
  void MoveTo(int x, int y) { FPenPos = {x, y}; }
  void LineTo(int x, int y);
  void Ellipse(int x1, int y1, int x2, int y2);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }

  // ---- antialiased paths (themes' glyphs and rounded shapes); the classic
  // primitives above stay pixel-exact.
  /// Fills the closed path through the points (even-odd) in `color`, antialiased.
  void SmoothPolygon(const std::vector<TPointF>& points, TColor color);
  /// Strokes the path through the points `width` pixels wide in `color`,
  /// antialiased, with round joins and caps; closed joins the last to the first.
  void SmoothPolyline(const std::vector<TPointF>& points, TColor color, double width, bool closed = false);
  /// A rounded rectangle within r (corner radius in pixels), antialiased: the
  /// inside in `fill` (clNone: not filled), then an outline `width` pixels
  /// wide lying inside r in `outline` (clNone or width 0: none).
  void SmoothRoundRect(const TRect& r, double radius, TColor fill, TColor outline, double width);

  // Text with the top of its line at y; PenPos moves to the end of the text.
  void TextOut(int x, int y, const std::string& text);
  // Text at (x, y), drawn only inside r (the brush, if solid, fills r).
  void TextRect(const TRect& r, int x, int y, const std::string& text);
  int TextWidth(const std::string& text) const;
  // The font's line height (ascent + descent): the same for every text.
  int TextHeight(const std::string& text) const;
  TSize TextExtent(const std::string& text) const;
  /// The x (pixels from the text's left) of the caret before byte `index` of
  /// the text as pango lays it out, right-to-left runs included; `index` at
  /// the end gives the caret after the text's logical end.
  int TextCaretX(const std::string& text, int index) const;
  /// The byte index of the caret position nearest to x (pixels from the
  /// text's left) in the text as pango lays it out.
  int TextIndexAt(const std::string& text, int x) const;

  // Copies the whole bitmap with its top-left corner at (x, y); a bitmap with
  // Transparent set leaves its transparent colour's pixels out.
  void Draw(int x, int y, const TBitmap* bitmap);
  // Copies source's rectangle into dest, scaled (nearest pixel) when the two
  // differ in size. The source may be this very canvas; overlaps are safe.
  void CopyRect(const TRect& dest, const TCanvas* source, const TRect& sourceRect);

  // Pixels in canvas coordinates. Outside the clip GetPixel gives clNone and
  // SetPixel does nothing.
  TColor GetPixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

 private:
  struct TCairoState;
  struct TTarget;
  // Blends color into the pixels under a coverage mask whose top-left lies
  // at canvas (x, y); mirrorX/mirrorY read the mask flipped.
  void BlendCoverage(const TTarget& t, const TCoverageMask& mask, int x, int y, std::uint32_t pixel, bool mirrorX = false,
                     bool mirrorY = false);
  bool Target(TTarget& t) const;
  void RequireHandle() const;
  void FillSpan(const TTarget& t, int x1, int x2, int y, std::uint32_t pixel);
  void FillBox(const TTarget& t, TRect r, std::uint32_t pixel);
  // r in canvas coordinates times the surface's scale (device pixels).
  void FillDeviceBox(const TTarget& t, TRect r, std::uint32_t pixel);
  void PenLine(const TTarget& t, TPoint a, TPoint b, unsigned& patternPos);
  void PenPath(const std::vector<TPoint>& points, bool closed);
  void* Cairo() const;  // cairo_t*, set up for the current DC; nullptr if it cannot draw
  void DrawText(const TRect* clip, int x, int y, const std::string& text);

  HDC FHandle = nullptr;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  TPoint FPenPos;
  mutable std::unique_ptr<TCairoState> FCairo;
};

}  // namespace plat
