#pragma once
#include "platform/graphics/graphics_export.h"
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
struct LC_GRAPHICS_API TPointF {
  /// Across and down, in pixels.
  ///@{
  double X = 0;
  double Y = 0;
  ///@}
};

/// How a pen draws: solid, dashed, dotted, not at all (psClear), or inside the figure.
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

/// The line colour, width and style of a canvas.
class LC_GRAPHICS_API TPen : public TGraphicsObject {
 public:
  /// The pen's colour (property Color).
  TColor GetColor() const { return FColor; }
  /// Sets Color; OnChange.
  void SetColor(TColor color);
  // Below 1 counts as 1, as on the classic API.
  int GetWidth() const { return FWidth; }
  /// Sets the width in pixels; OnChange.
  void SetWidth(int width);
  /// The pen's style (property Style).
  TPenStyle GetStyle() const { return FStyle; }
  /// Sets Style; OnChange.
  void SetStyle(TPenStyle style);
  /// Copies colour, width and style from `source`.
  void Assign(const TPen* source);

 private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
};

/// How a brush fills: solid or not at all.
enum TBrushStyle { bsSolid, bsClear };

/// The fill colour and style of a canvas.
class LC_GRAPHICS_API TBrush : public TGraphicsObject {
 public:
  /// The fill colour (property Color).
  TColor GetColor() const { return FColor; }
  /// Sets Color; OnChange.
  void SetColor(TColor color);
  /// The brush's style (property Style).
  TBrushStyle GetStyle() const { return FStyle; }
  /// Sets Style; OnChange.
  void SetStyle(TBrushStyle style);
  /// Copies colour and style from `source`.
  void Assign(const TBrush* source);

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

/// Draws lines, rectangles, polygons, text and images (cairo and pango), pixel-exact
/// for geometry, with a Pen, a Brush and a Font.
class LC_GRAPHICS_API TCanvas : public TObject {
 public:
  TCanvas();
  ~TCanvas() override;

  // Binds the canvas to a device context (nullptr unbinds). The canvas reads
  // the DC's fields at every drawing call, so a DC whose surface was
  // reallocated or whose clip moved is followed.
  void SetHandle(HDC dc);
  /// The device context drawn on, nullptr when none.
  HDC GetHandle() const { return FHandle; }
  /// True while the canvas has a device context.
  bool HandleAllocated() const { return FHandle != nullptr; }

  /// The font text is drawn in (owned by the canvas).
  TFont* GetFont() const { return FFont.get(); }
  /// Copies `font` into the canvas's font.
  void SetFont(const TFont* font) { FFont->Assign(font); }
  /// The pen lines and outlines are drawn with (owned by the canvas).
  TPen* GetPen() const { return FPen.get(); }
  /// Copies `pen` into the canvas's pen.
  void SetPen(const TPen* pen) { FPen->Assign(pen); }
  /// The brush figures are filled with (owned by the canvas).
  TBrush* GetBrush() const { return FBrush.get(); }
  /// Copies `brush` into the canvas's brush.
  void SetBrush(const TBrush* brush) { FBrush->Assign(brush); }

  /// Where the next LineTo() starts.
  TPoint GetPenPos() const { return FPenPos; }
  /// Sets the pen position.
  void SetPenPos(TPoint p) { FPenPos = p; }

  // The DC's clip rectangle in canvas coordinates; empty without a handle.
  TRect GetClipRect() const;

  /// Fills `r` with the brush (no outline).
  void FillRect(const TRect& r);
  // A one-pixel frame in the brush colour (the classic FrameRect).
  void FrameRect(const TRect& r);
  /// The pen's outline on the outermost pixels of the rectangle, filled inside with the brush.
  void Rectangle(int x1, int y1, int x2, int y2);
  /// Rectangle() of `r`.
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  /// A closed polygon through `points`, outlined with the pen and filled with the brush.
  void Polygon(const std::vector<TPoint>& points);
  /// Polygon() of a list of points.
  void Polygon(std::initializer_list<TPoint> points) { Polygon(std::vector<TPoint>(points)); }
  // The pen through the points, the last one excluded; PenPos ends there.
  void Polyline(const std::vector<TPoint>& points);
  /// Moves the pen position without drawing.
  void MoveTo(int x, int y) { FPenPos = {x, y}; }
  /// A line from the pen position to (x, y), the end pixel excluded; the pen position moves there.
  void LineTo(int x, int y);
  /// An ellipse in the rectangle, outlined with the pen and filled with the brush.
  void Ellipse(int x1, int y1, int x2, int y2);
  /// Ellipse() in `r`.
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
  /// The width of `text` in pixels in the canvas's font.
  int TextWidth(const std::string& text) const;
  // The font's line height (ascent + descent): the same for every text.
  int TextHeight(const std::string& text) const;
  /// The width and height of `text` in pixels in the canvas's font.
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
  /// Sets one pixel.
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
