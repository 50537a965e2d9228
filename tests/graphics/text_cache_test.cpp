// Drawing through the layout cache must give exactly the pixels of shaping
// every text afresh, whatever was measured, drawn or evicted before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/text_engine.h"
#include "tests/graphics/pixels_support.h"

namespace plat {
namespace {

using detail::TTextEngine;

class TextCache : public ::testing::Test {
 protected:
  void TearDown() override {
    Engine().SetLayoutCaching(true);
    Engine().SetLayoutCapacity(TTextEngine::DefaultLayoutCapacity);
    Engine().ClearCache();
  }
  static TTextEngine& Engine() { return TTextEngine::Instance(); }
};

struct TFace {
  const char* Name;
  int Height;  // < 0: pixel size; > 0: cell height
  TFontStyles Style;
};

// A grid of cells as the calendars paint them, in several faces and styles,
// opaque and clear, clipped and unclipped, with texts that shape unusually.
void PaintGrid(TBitmap& bmp) {
  test::Blank(bmp, 320, 240);
  TCanvas* c = bmp.GetCanvas();
  const std::vector<TFace> faces = {
      {DefaultFontName, -11, {}},
      {DefaultFontName, -11, {fsBold}},
      {DefaultFontName, -11, {fsUnderline}},  // same text, same face: must not share a layout
      {"DejaVu Serif", -14, {fsItalic, fsStrikeOut}},
      {DefaultFontName, 17, {fsBold, fsItalic, fsUnderline}},
      {"No Such Face", -9, {}},
  };
  const std::vector<std::string> texts = {"Mo", "31", "September", "ÄÖÜ gjy", "a\nb", "\xff\xfe" "x", "日本", "WWWWWWW"};
  const int cw = 320 / static_cast<int>(texts.size()), ch = 240 / static_cast<int>(faces.size());
  for (std::size_t f = 0; f < faces.size(); ++f) {
    c->GetFont()->SetName(faces[f].Name);
    c->GetFont()->SetHeight(faces[f].Height);
    c->GetFont()->SetStyle(faces[f].Style);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::string& s = texts[i];
      const TRect r = Bounds(static_cast<int>(i) * cw, static_cast<int>(f) * ch, cw, ch);
      c->GetFont()->SetColor((i + f) % 3 == 0 ? clRed : clBlack);
      c->GetBrush()->SetStyle((i + f) % 2 ? bsClear : bsSolid);
      c->GetBrush()->SetColor(f % 2 ? clYellow : clSilver);
      if (i % 3 == 0) {
        c->TextOut(r.Left + 1, r.Top + 1, s);
      } else {
        // Centred and cut by its cell, as the grid's cell painter does; the
        // long texts overflow it.
        c->TextRect(r, r.Left + (r.Width() - c->TextWidth(s)) / 2, r.Top + (r.Height() - c->TextHeight(s)) / 2, s);
      }
    }
  }
}

void ExpectSamePixels(const TBitmap& expected, const TBitmap& actual, const char* what) {
  ASSERT_EQ(expected.GetWidth(), actual.GetWidth());
  ASSERT_EQ(expected.GetHeight(), actual.GetHeight());
  int differing = 0;
  for (int y = 0; y < expected.GetHeight(); ++y)
    for (int x = 0; x < expected.GetWidth(); ++x)
      if (expected.GetPixel(x, y) != actual.GetPixel(x, y) && differing++ < 5)
        ADD_FAILURE() << what << ": pixel " << x << "," << y << " differs";
  EXPECT_EQ(differing, 0) << what;
}

TEST_F(TextCache, CachedDrawingMatchesFreshShapingPixelForPixel) {
  Engine().ClearCache();
  Engine().SetLayoutCaching(false);
  TBitmap fresh;
  PaintGrid(fresh);
  // The grid must actually show text, or the comparison proves nothing.
  EXPECT_GT(test::CountInk(fresh, {0, 0, 320, 240}, clWhite).Inside, 2000);

  Engine().SetLayoutCaching(true);
  Engine().ClearCache();
  TBitmap cold, warm;
  PaintGrid(cold);  // measured just before drawn: the measuring's shaping is drawn
  ExpectSamePixels(fresh, cold, "cold cache");
  const std::size_t cached = Engine().CachedLayouts();
  EXPECT_GT(cached, 0u);
  PaintGrid(warm);
  ExpectSamePixels(fresh, warm, "warm cache");
  EXPECT_EQ(Engine().CachedLayouts(), cached) << "a repaint shapes nothing new";

  // A cache smaller than one paint evicts layouts while the grid is drawn.
  Engine().SetLayoutCapacity(3);
  EXPECT_EQ(Engine().CachedLayouts(), 3u);
  TBitmap tight;
  PaintGrid(tight);
  ExpectSamePixels(fresh, tight, "evicting cache");
}

TEST_F(TextCache, MeasuringShapesOnceForTheDrawingThatFollows) {
  Engine().ClearCache();
  TBitmap bmp;
  test::Blank(bmp, 60, 20);
  TCanvas* c = bmp.GetCanvas();
  const int w = c->TextWidth("Tu");
  EXPECT_EQ(Engine().CachedLayouts(), 1u);
  c->TextOut(0, 0, "Tu");
  EXPECT_EQ(Engine().CachedLayouts(), 1u);
  EXPECT_EQ(c->GetPenPos(), (TPoint{w, 0}));
  TSize e;
  PangoLayout* first = Engine().ShapedLayout(*c->GetFont(), "Tu", e);
  EXPECT_EQ(e, c->TextExtent("Tu"));
  EXPECT_EQ(Engine().ShapedLayout(*c->GetFont(), "Tu", e), first);
}

}  // namespace
}  // namespace plat
