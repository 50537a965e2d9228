/*
 * Pins down which pixels the canvas and the theme's frame helpers paint. A typical test whitens a
 * bitmap with Blank, sets pen and brush on its canvas, draws, and compares the result as letters
 * through Picture, as a set of points through Inked, or as counts through CountInk. Pen, brush and
 * pen position persist on a canvas between calls, so setters have to come before the drawing they
 * are meant for. Where a test sets no pen colour, the black in its expected picture is the pen's
 * default.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/theme.h"
#include "tests/graphics/pixels_support.h"

namespace plat {
namespace {

using test::Blank;
using test::Picture;

// Right and bottom lie outside the rectangle: 2 to 10 paints columns 2 to 9, and 3 to 8 paints
// rows 3 to 7. The loop also visits the pixels around it, so a surplus column fails as surely as a
// missing one.
TEST(CanvasGeometry, FillRectColoursExactlyItsColumnsAndRows) {
  TBitmap bmp;
  Blank(bmp, 12, 10);
  bmp.GetCanvas()->GetBrush()->SetColor(clRed);
  bmp.GetCanvas()->FillRect(Rect(2, 3, 10, 8));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) {
      bool inside = x >= 2 && x <= 9 && y >= 3 && y <= 7;
      EXPECT_EQ(bmp.GetPixel(x, y), inside ? clRed : clWhite) << x << "," << y;
    }
}

TEST(CanvasGeometry, FillRectWithClearBrushOrEmptyRectPaintsNothing) {
  TBitmap bmp;
  Blank(bmp, 6, 6);
  TCanvas* c = bmp.GetCanvas();
  c->GetBrush()->SetColor(clRed);
  c->FillRect(Rect(4, 4, 1, 1));  // inverted
  // The brush is still solid for the inverted rectangle, and the rectangle is valid for the clear
  // brush, so each call tests one reason for painting nothing.
  c->GetBrush()->SetStyle(bsClear);
  c->FillRect(Rect(0, 0, 6, 6));
  EXPECT_EQ(test::CountInk(bmp, {}, clWhite).Outside, 0);
}

TEST(CanvasGeometry, RectangleOutlinesWithPenAndFillsInsideExclusively) {
  struct Case {
    const char* name;
    TPenStyle style;
    int width;
    std::vector<std::string> expected;
  };
  // Rectangle(2, 2, 8, 6) spans columns 2 to 7 and rows 2 to 5. A 3-pixel pen reaches one pixel
  // beyond that and takes rows 1 to 3 and 4 to 6; the 2-pixel inside frame takes rows 2 to 3 and 4
  // to 5. In both cases the strokes meet, so no red fill is left to see.
  const Case cases[] = {
      {"solid pen",
       psSolid,
       1,
       {"..........",  //
        "..........",  //
        "..kkkkkk..",  //
        "..krrrrk..",  //
        "..krrrrk..",  //
        "..kkkkkk..",  //
        "..........",  //
        ".........."}},
      {"clear pen leaves out the last row and column",
       psClear,
       1,
       {"..........",  //
        "..........",  //
        "..rrrrr...",  //
        "..rrrrr...",  //
        "..rrrrr...",  //
        "..........",  //
        "..........",  //
        ".........."}},
      {"3-pixel pen centred on the outline",
       psSolid,
       3,
       {"..........",  //
        ".kkkkkkkk.",  //
        ".kkkkkkkk.",  //
        ".kkkkkkkk.",  //
        ".kkkkkkkk.",  //
        ".kkkkkkkk.",  //
        ".kkkkkkkk.",  //
        ".........."}},
      {"2-pixel pen inside the frame",
       psInsideFrame,
       2,
       {"..........",  //
        "..........",  //
        "..kkkkkk..",  //
        "..kkkkkk..",  //
        "..kkkkkk..",  //
        "..kkkkkk..",  //
        "..........",  //
        ".........."}},
  };
  for (const Case& tc : cases) {
    TBitmap bmp;
    Blank(bmp, 10, 8);
    TCanvas* c = bmp.GetCanvas();
    c->GetPen()->SetStyle(tc.style);
    c->GetPen()->SetWidth(tc.width);
    c->GetBrush()->SetColor(clRed);
    c->Rectangle(2, 2, 8, 6);
    EXPECT_EQ(Picture(bmp, {{clWhite, '.'}, {clBlack, 'k'}, {clRed, 'r'}}), tc.expected) << tc.name;
  }
}

// The arrow glyph of the calendar's buttons: a fill of the whole bitmap by a
// polygon whose outline lies outside it, then a grey-outlined blue triangle.
TEST(CanvasGeometry, PolygonFillFollowsCornersAndOutlineCoversThem) {
  TBitmap bmp;
  bmp.SetSize(16, 16);
  TCanvas* c = bmp.GetCanvas();
  c->GetBrush()->SetColor(clBtnFace);
  // Corners at -1 and 16 put the outline just off the pixels 0 to 15, so the pen, whose colour is
  // not yet set here, leaves no trace.
  c->Polygon({{-1, -1}, {16, -1}, {16, 16}, {-1, 16}});
  c->GetPen()->SetColor(clGray);
  c->GetBrush()->SetColor(clBlue);
  // The slanted sides move one column per row, so the outline in row y starts at 3 + |7 - y|. Row
  // 4 has grey at columns 6 and 10 and blue from 7 to 9.
  c->Polygon({{3, 7}, {10, 0}, {10, 14}});
  // Pixels hold resolved colours, so the legend needs the theme's value and not the system colour
  // itself.
  const TColor face = ColorToRGB(clBtnFace);
  EXPECT_EQ(Picture(bmp, {{face, '.'}, {clGray, 'g'}, {clBlue, 'B'}}),
            (std::vector<std::string>{
                "..........g.....",  //
                ".........gg.....",  //
                "........gBg.....",  //
                ".......gBBg.....",  //
                "......gBBBg.....",  //
                ".....gBBBBg.....",  //
                "....gBBBBBg.....",  //
                "...gBBBBBBg.....",  //
                "....gBBBBBg.....",  //
                ".....gBBBBg.....",  //
                "......gBBBg.....",  //
                ".......gBBg.....",  //
                "........gBg.....",  //
                ".........gg.....",  //
                "..........g.....",  //
                "................",  //
            }));
}

TEST(CanvasGeometry, PolygonWithoutPenTakesLeftAndTopEdgesOnly) {
  TBitmap bmp;
  Blank(bmp, 8, 8);
  TCanvas* c = bmp.GetCanvas();
  c->GetPen()->SetStyle(psClear);
  c->GetBrush()->SetColor(clBlue);
  // With no outline to cover the edges, corners at 1 and 6 fill columns 1 to 5, and corners at 1
  // and 5 fill rows 1 to 4.
  c->Polygon({{1, 1}, {6, 1}, {6, 5}, {1, 5}});
  // A second square sharing the first one's right edge must not overlap it.
  c->GetBrush()->SetColor(clRed);
  c->Polygon({{6, 1}, {8, 1}, {8, 5}, {6, 5}});
  EXPECT_EQ(Picture(bmp, {{clWhite, '.'}, {clBlue, 'B'}, {clRed, 'r'}}), (std::vector<std::string>{
                                                                            "........",  //
                                                                            ".BBBBBrr",  //
                                                                            ".BBBBBrr",  //
                                                                            ".BBBBBrr",  //
                                                                            ".BBBBBrr",  //
                                                                            "........",  //
                                                                            "........",  //
                                                                            "........",  //
                                                                        }));
}

// Collects the non-white pixels, so it is meaningful on a bitmap that started white. A set makes
// the comparison independent of the direction in which a line was drawn.
std::set<std::pair<int, int>> Inked(const TBitmap& bmp) {
  std::set<std::pair<int, int>> s;
  for (int y = 0; y < bmp.GetHeight(); ++y)
    for (int x = 0; x < bmp.GetWidth(); ++x)
      if (bmp.GetPixel(x, y) != clWhite) s.insert({x, y});
  return s;
}

TEST(CanvasGeometry, LineToCoversBresenhamPixelsWithoutTheEndPixel) {
  struct Case {
    TPoint from, to;
    std::set<std::pair<int, int>> pixels;
  };
  // For 0,0 to 6,2 the height is x / 3 rounded: columns 1 to 5 give 0, 1, 1, 1, 2. The reverse
  // line covers the same inner pixels but leaves out 0,0 instead of 6,2, and a line of no length
  // paints nothing.
  const Case cases[] = {
      {{1, 1}, {6, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
      {{2, 5}, {2, 2}, {{2, 5}, {2, 4}, {2, 3}}},
      {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
      {{0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
      {{6, 2}, {0, 0}, {{6, 2}, {5, 2}, {4, 1}, {3, 1}, {2, 1}, {1, 0}}},
      {{3, 3}, {3, 3}, {}},
  };
  for (const Case& tc : cases) {
    TBitmap bmp;
    Blank(bmp, 8, 8);
    TCanvas* c = bmp.GetCanvas();
    c->MoveTo(tc.from.X, tc.from.Y);
    c->LineTo(tc.to.X, tc.to.Y);
    EXPECT_EQ(Inked(bmp), tc.pixels) << tc.from.X << "," << tc.from.Y << " -> " << tc.to.X << "," << tc.to.Y;
    // The pen still moves to the unpainted end, so a following LineTo starts there and the joint
    // is painted once.
    EXPECT_EQ(c->GetPenPos(), tc.to);
  }
}

TEST(CanvasGeometry, LinesWithFarEndsAreClippedNotWalked) {
  TBitmap bmp;
  Blank(bmp, 8, 4);
  TCanvas* c = bmp.GetCanvas();
  c->MoveTo(-2000000000, 1);
  // The ends are 4,000,000,000 apart, more than a signed 32-bit int holds, so their difference
  // needs a wider type. Stepping along the line would also take billions of steps for eight
  // visible pixels.
  c->LineTo(2000000000, 1);
  std::set<std::pair<int, int>> row;
  for (int x = 0; x < 8; ++x) row.insert({x, 1});
  EXPECT_EQ(Inked(bmp), row);
}

TEST(CanvasGeometry, DashedPenLeavesGaps) {
  TBitmap bmp;
  Blank(bmp, 30, 1);
  TCanvas* c = bmp.GetCanvas();
  c->GetPen()->SetStyle(psDot);
  c->MoveTo(0, 0);
  c->LineTo(30, 0);
  std::string row = Picture(bmp, {{clWhite, '.'}, {clBlack, 'k'}})[0];
  EXPECT_EQ(row, "kkk...kkk...kkk...kkk...kkk...");
}

// A child window's DC: its origin and clip lie inside a larger surface.
TEST(CanvasGeometry, DrawingFollowsTheDeviceContextOriginAndClip) {
  TBitmap surface;
  Blank(surface, 20, 16);
  // The origin 5,4 and the clip 6,5 to 15,12 are in surface coordinates. GetClipRect subtracts the
  // origin, giving 1,1 to 10,8, and drawing adds it, so canvas 2,2 is surface 7,6.
  TDeviceContext dc{const_cast<TSurface*>(&surface.GetSurface()), {5, 4}, {6, 5, 15, 12}};
  TCanvas c;
  c.SetHandle(&dc);
  EXPECT_EQ(c.GetClipRect(), Rect(1, 1, 10, 8));
  c.GetBrush()->SetColor(clRed);
  c.FillRect(Rect(-100, -100, 100, 100));
  EXPECT_EQ(test::CountInk(surface, {6, 5, 15, 12}, clWhite).Inside, 9 * 7);
  EXPECT_EQ(test::CountInk(surface, {6, 5, 15, 12}, clWhite).Outside, 0);
  c.SetPixel(2, 2, clBlue);
  EXPECT_EQ(surface.GetPixel(7, 6), clBlue);
  EXPECT_EQ(c.GetPixel(2, 2), clBlue);
  EXPECT_EQ(c.GetPixel(0, 0), clNone) << "outside the clip";
}

TEST(CanvasGeometry, EllipseStaysInsideItsBoundingRectangle) {
  TBitmap bmp;
  Blank(bmp, 14, 12);
  TCanvas* c = bmp.GetCanvas();
  c->GetBrush()->SetColor(clRed);
  c->Ellipse(2, 2, 12, 10);
  auto ink = test::CountInk(bmp, {2, 2, 12, 10}, clWhite);
  EXPECT_EQ(ink.Outside, 0);
  // An ideal 10 x 8 ellipse has about 63 pixels (pi * 5 * 4), so 40 leaves room for how the edge
  // is rounded.
  EXPECT_GT(ink.Inside, 40);
  EXPECT_EQ(bmp.GetPixel(7, 6), clRed) << "centre filled";
  EXPECT_EQ(bmp.GetPixel(2, 2), clWhite) << "corner left out";
  EXPECT_EQ(bmp.GetPixel(2, 6), clBlack) << "outline at the left end";
}

TEST(CanvasGeometry, DrawingNeedsAHandleButMeasuringDoesNot) {
  TCanvas c;
  EXPECT_GT(c.TextWidth("abc"), 0);
  EXPECT_THROW(c.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
  EXPECT_THROW(c.LineTo(1, 1), EInvalidOperation);
  EXPECT_THROW(c.TextOut(0, 0, "x"), EInvalidOperation);
  TBitmap empty;  // an empty bitmap's canvas draws nowhere, without error
  EXPECT_NO_THROW(empty.GetCanvas()->FillRect(Rect(0, 0, 5, 5)));
  EXPECT_NO_THROW(empty.GetCanvas()->TextOut(0, 0, "x"));
}

TEST(Theme, Frame3DPaintsRingsAndShrinksTheRect) {
  TBitmap bmp;
  Blank(bmp, 6, 5);
  TRect r = Rect(0, 0, 6, 5);
  Frame3D(bmp.GetCanvas(), r, clWhite, clGray, 1);
  EXPECT_EQ(r, Rect(1, 1, 5, 4));
  // r came back one pixel smaller on each side, so this ring lies inside the first. The top-right
  // and bottom-left corners take the second colour.
  Frame3D(bmp.GetCanvas(), r, clRed, clBlack, 1);
  EXPECT_EQ(Picture(bmp, {{clWhite, 'w'}, {clGray, 'g'}, {clRed, 'r'}, {clBlack, 'k'}}),
            (std::vector<std::string>{
                "wwwwwg",  //
                "wrrrkg",  //
                "wrwwkg",  //
                "wkkkkg",  //
                "gggggg",  //
            }));
}

TEST(Theme, DrawEdgeUsesThemeColoursForRaisedAndSunken) {
  TBitmap bmp;
  Blank(bmp, 6, 6);
  TRect r = Rect(0, 0, 6, 6);
  DrawEdge(bmp.GetCanvas(), r, EDGE_RAISED);
  EXPECT_EQ(r, Rect(2, 2, 4, 4));
  EXPECT_EQ(bmp.GetPixel(0, 0), ColorToRGB(cl3DLight));
  EXPECT_EQ(bmp.GetPixel(5, 5), ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(bmp.GetPixel(1, 1), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(bmp.GetPixel(4, 4), ColorToRGB(clBtnShadow));
  // DrawEdge shrank r by two rings, so it is set back before the sunken edge is drawn over the
  // raised one.
  r = Rect(0, 0, 6, 6);
  DrawEdge(bmp.GetCanvas(), r, EDGE_SUNKEN);
  EXPECT_EQ(bmp.GetPixel(0, 0), ColorToRGB(clBtnShadow));
  EXPECT_EQ(bmp.GetPixel(1, 1), ColorToRGB(cl3DDkShadow));
}

}  // namespace
}  // namespace plat
