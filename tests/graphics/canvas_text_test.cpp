/*
 * Checks text measuring and drawing mostly by relations rather than exact pixels, since glyph
 * shapes depend on the installed fonts. Widths and heights are compared between strings, sizes,
 * styles and faces, and drawn text is judged by where its ink falls and whether the font colour
 * appears. The brush decides what counts as ink: a clear one leaves just the glyphs, while a solid
 * one also paints the box behind them. Several tests measure on a canvas whose bitmap has no size
 * yet, or with no bitmap at all.
 */
#include <gtest/gtest.h>

#include "platform/graphics/bitmap.h"
#include "tests/graphics/pixels_support.h"

namespace plat {
namespace {

TEST(CanvasText, WidthGrowsWithTextAndSizeWhileHeightStaysPerFont) {
  TBitmap bmp;
  TCanvas* c = bmp.GetCanvas();
  EXPECT_EQ(c->TextWidth(""), 0);
  int w1 = c->TextWidth("1"), w2 = c->TextWidth("12"), w3 = c->TextWidth("123");
  EXPECT_GT(w1, 0);
  EXPECT_LT(w1, w2);
  EXPECT_LT(w2, w3);
  const int h = c->TextHeight("x");
  EXPECT_GT(h, 0);
  // Height belongs to the font and not to the text, so an empty string and capitals with marks
  // give the same value.
  for (const char* s : {"", "a", "Wg", "ÄÖÜ", "september"}) EXPECT_EQ(c->TextHeight(s), h) << s;
  EXPECT_EQ(c->TextExtent("Wg"), (TSize{c->TextWidth("Wg"), h}));

  const int small = c->TextWidth("Wednesday");
  c->GetFont()->SetSize(16);
  EXPECT_GT(c->TextWidth("Wednesday"), small);
  EXPECT_GT(c->TextHeight("x"), h);
  // The size goes back to the default first, so bold is the sole difference from small.
  c->GetFont()->SetSize(DefaultFontSize);
  c->GetFont()->SetStyle({fsBold});
  EXPECT_GT(c->TextWidth("Wednesday"), small) << "bold is wider";
}

TEST(CanvasText, MeasuresAgreeAcrossCanvasesAndRepeatedCalls) {
  TCanvas a, b;
  b.GetFont()->SetName("dejavu sans");  // fontconfig names ignore case
  for (const char* s : {"Mo", "Tu", "31/12/2000", "September"}) {
    EXPECT_EQ(a.TextWidth(s), b.TextWidth(s)) << s;
    EXPECT_EQ(a.TextWidth(s), a.TextWidth(s)) << s;
  }
}

TEST(CanvasText, UnknownFaceFallsBackToTheDefault) {
  TCanvas known, unknown, other;
  unknown.GetFont()->SetName("No Such Face At All");
  other.GetFont()->SetName("DejaVu Serif");
  EXPECT_EQ(unknown.GetFont()->GetName(), "No Such Face At All") << "the name is kept as written";
  EXPECT_EQ(unknown.TextWidth("Wednesday"), known.TextWidth("Wednesday"));
  EXPECT_EQ(unknown.TextHeight("x"), known.TextHeight("x"));
  // Without this check the equal widths above would also hold if any name at all fell back to one
  // face.
  EXPECT_NE(other.TextWidth("Wednesday"), known.TextWidth("Wednesday")) << "a known face is used";
}

TEST(CanvasText, TextRectDrawsInsideItsRectangleOnly) {
  TBitmap bmp;
  test::Blank(bmp, 60, 30);
  TCanvas* c = bmp.GetCanvas();
  c->GetFont()->SetColor(clBlack);
  // A solid brush would fill the rectangle and satisfy the ink count with no glyph drawn.
  c->GetBrush()->SetStyle(bsClear);
  const TRect r = Rect(10, 5, 30, 20);
  // Starts left of the rectangle and runs far past its right edge.
  c->TextRect(r, 4, 6, "WWWWWWWWWW");
  auto ink = test::CountInk(bmp, r, clWhite);
  EXPECT_GT(ink.Inside, 10);
  EXPECT_EQ(ink.Outside, 0);
}

TEST(CanvasText, SolidBrushPaintsBehindTheText) {
  TBitmap bmp;
  test::Blank(bmp, 80, 30);
  TCanvas* c = bmp.GetCanvas();
  c->GetBrush()->SetColor(clYellow);
  c->GetFont()->SetColor(clBlack);
  c->TextOut(3, 4, "Mo");
  const TSize e = c->TextExtent("Mo");
  EXPECT_EQ(c->GetPenPos(), (TPoint{3 + e.cx, 4}));
  int yellow = 0, black = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x) {
      bool inBox = x >= 3 && x < 3 + e.cx && y >= 4 && y < 4 + e.cy;
      TColor p = bmp.GetPixel(x, y);
      if (!inBox) {
        EXPECT_EQ(p, clWhite) << x << "," << y;
      }
      // Pixels that mix text and background colour count for neither, so the checks below ask for
      // some of both and not for an exact sum.
      yellow += inBox && p == clYellow;
      black += inBox && p == clBlack;
    }
  EXPECT_GT(yellow, 0);
  EXPECT_GT(black, 0);

  // TextRect with a solid brush fills its whole rectangle, text or not.
  c->GetBrush()->SetColor(clAqua);
  c->TextRect(Rect(50, 10, 70, 20), 50, 10, "");
  // Aqua is passed as the background here, so the count is of pixels the fill missed.
  EXPECT_EQ(test::CountInk(bmp, Rect(50, 10, 70, 20), clAqua).Inside, 0);
}

TEST(CanvasText, UnderlineAndColourShowInThePixels) {
  TBitmap plain, underlined;
  test::Blank(plain, 40, 20);
  test::Blank(underlined, 40, 20);
  for (TBitmap* b : {&plain, &underlined}) {
    b->GetCanvas()->GetBrush()->SetStyle(bsClear);
    b->GetCanvas()->GetFont()->SetColor(clRed);
  }
  underlined.GetCanvas()->GetFont()->SetStyle({fsUnderline});
  plain.GetCanvas()->TextOut(2, 2, "ab");
  underlined.GetCanvas()->TextOut(2, 2, "ab");
  EXPECT_GT(test::CountInk(underlined, {}, clWhite).Outside, test::CountInk(plain, {}, clWhite).Outside);
  bool sawRed = false;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) sawRed |= plain.GetPixel(x, y) == clRed;
  EXPECT_TRUE(sawRed);
}

// Large text is filled as outlines rather than drawn from glyph images (which
// the text stack keeps, megabytes each at these sizes): it must look the same,
// the same share of its extent inked, in its colour, lines under it included.
TEST(CanvasText, LargeTextLooksTheSameOnEitherSideOfTheOutlineSize) {
  struct TInk {
    double Share = 0;  // of the text's extent
    bool Red = false;
  };
  auto draw = [](int height, TFontStyles style) {
    const int margin = 20;
    TBitmap bmp;
    TCanvas* c = bmp.GetCanvas();
    c->GetFont()->SetHeight(height);
    c->GetFont()->SetStyle(style);
    c->GetFont()->SetColor(clRed);
    c->GetBrush()->SetStyle(bsClear);
    // The extent is measured while the bitmap is still empty, because it decides the bitmap's
    // size. The margin then leaves room for stray ink to be counted outside the text box.
    const TSize e = c->TextExtent("8");
    test::Blank(bmp, e.cx + 2 * margin, e.cy + 2 * margin);
    c->TextOut(margin, margin, "8");
    const auto ink = test::CountInk(bmp, Bounds(margin, margin, e.cx, e.cy), clWhite);
    EXPECT_EQ(ink.Outside, 0) << height;
    // A share of the extent barely depends on the size, which makes heights 250 and 1200
    // comparable.
    TInk out{static_cast<double>(ink.Inside) / (static_cast<double>(e.cx) * e.cy)};
    for (int y = 0; y < bmp.GetHeight() && !out.Red; ++y)
      for (int x = 0; x < bmp.GetWidth() && !out.Red; ++x) out.Red = bmp.GetPixel(x, y) == clRed;
    return out;
  };
  for (TFontStyles style : {TFontStyles{}, TFontStyles{fsUnderline}}) {
    const TInk images = draw(-250, style);
    EXPECT_TRUE(images.Red);
    EXPECT_GT(images.Share, 0.05);
    for (int height : {-260, -1200}) {
      const TInk outlines = draw(height, style);
      EXPECT_TRUE(outlines.Red) << height;
      EXPECT_NEAR(outlines.Share, images.Share, images.Share * 0.1) << height;
    }
  }
  // The 10 % tolerance above could hide a missing underline, so the same text is compared with and
  // without it, and the line must raise the share by more than 2 %.
  EXPECT_GT(draw(-1200, {fsUnderline}).Share, draw(-1200, {}).Share * 1.02) << "the line under it is filled too";
}

TEST(CanvasText, BytesThatAreNoUtf8AreMeasuredAndDrawnSafely) {
  TBitmap bmp;
  test::Blank(bmp, 40, 20);
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape. The two invalid bytes must take up width of their own and not vanish.
  const std::string bad = "a\xff\xfe" "b";
  EXPECT_GT(bmp.GetCanvas()->TextWidth(bad), bmp.GetCanvas()->TextWidth("ab"));
  EXPECT_NO_THROW(bmp.GetCanvas()->TextOut(0, 0, bad));
}

}  // namespace
}  // namespace plat
