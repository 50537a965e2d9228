// The repaint of the month grid and of the composite against the floor: cairo
// alone filling a frame of the same size and drawing 42 cells, each a fill
// and a text run shaped once beforehand. Sizes 209, 800 and 1600 pixels show
// that the cost grows no faster than the pixels.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/controls/form.h"
#include "runtime/full_calendar.h"
#include "runtime/lit_month_grid.h"

namespace {

using namespace plat;

// One text run as cairo draws it: its glyphs relative to the cell's top left.
struct TRun {
  // An owned reference, null until Shape meets the first run; whoever holds the TRun must drop it,
  // as copying the struct does not add another.
  cairo_scaled_font_t* Font = nullptr;
  std::vector<cairo_glyph_t> Glyphs;
};

// Lays the text out once and flattens its first line into glyphs with a running pen position, so
// that drawing later needs no Pango call. One font is kept for the whole text, so the text has to
// shape in a single font.
TRun Shape(PangoContext* context, PangoFontDescription* desc, const std::string& text) {
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, desc);
  pango_layout_set_text(layout, text.c_str(), -1);
  TRun out;
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  // Pango counts in units of 1/PANGO_SCALE; dividing as double keeps the fractions of a pixel.
  const double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
  double x = 0;
  for (GSList* l = line->runs; l; l = l->next) {
    auto* run = static_cast<PangoGlyphItem*>(l->data);
    // The scaled font is borrowed from Pango's font, so a reference is taken to keep it valid
    // after the layout is gone.
    if (!out.Font)
      out.Font = cairo_scaled_font_reference(pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font)));
    for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
      const PangoGlyphInfo& g = run->glyphs->glyphs[i];
      // Cairo places a glyph by its origin on the baseline, hence the baseline as y rather than
      // the top of the cell.
      out.Glyphs.push_back({g.glyph, x + g.geometry.x_offset / double(PANGO_SCALE), baseline});
      x += g.geometry.width / double(PANGO_SCALE);
    }
  }
  // The line and its runs belong to the layout, so it can go only once they have been read.
  g_object_unref(layout);
  return out;
}

void BM_Floor(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size);
  cairo_t* cr = cairo_create(surface);
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(map);
  PangoFontDescription* desc = pango_font_description_from_string("DejaVu Sans 8");
  std::vector<TRun> runs;
  const char* names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  for (const char* n : names) runs.push_back(Shape(context, desc, n));
  // Seven names and 35 numbers make the 42 runs that the paint loop indexes by cell.
  for (int d = 1; d <= 35; ++d) runs.push_back(Shape(context, desc, std::to_string(d)));
  // The pitch stays fractional so that rounding does not add up across the columns: at 209 it is
  // 29.86, so column 6 starts at pixel 179 and its fill is 28 wide, ending at 207.
  const double cw = size / 7.0, ch = size / 7.0;
  for (auto _ : state) {
    cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
    cairo_paint(cr);
    for (int i = 0; i < 42; ++i) {
      const double x = (i % 7) * cw, y = (i / 7) * ch;
      cairo_rectangle(cr, int(x), int(y), int(cw) - 1, int(ch) - 1);
      cairo_set_source_rgb(cr, i % 7 >= 5 ? 1.0 : 1.0, 1.0, i % 3 ? 1.0 : 0.0);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      // Works on a copy because the stored glyphs are relative to the cell; shifting them in place
      // would move the text further on each iteration.
      std::vector<cairo_glyph_t> placed = runs[i].Glyphs;
      for (auto& g : placed) {
        g.x += int(x) + 4;
        g.y += int(y) + 2;
      }
      cairo_set_scaled_font(cr, runs[i].Font);
      cairo_show_glyphs(cr, placed.data(), int(placed.size()));
    }
    // Cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  // Gives back the references taken in Shape. The font map is not released, since Pango owns the
  // default one.
  for (TRun& r : runs) cairo_scaled_font_destroy(r.Font);
  pango_font_description_free(desc);
  g_object_unref(context);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.SetLabel(std::to_string(size) + "x" + std::to_string(size));
}
// From 800 to 1600 the pixels grow fourfold, so a time that grows by more than about four is worse
// than linear.
BENCHMARK(BM_Floor)->Arg(209)->Arg(800)->Arg(1600)->Unit(benchmark::kMicrosecond);

// The lit grid alone, a few days lit, the whole control repainted.
void BM_GridRepaint(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  THeadlessScreen screen;
  TForm form(nullptr);
  form.SetBounds(0, 0, size + 20, size + 40);
  auto* grid = new Zarcldrr::TCalendarLighted(&form);
  grid->SetParent(&form);
  grid->SetBounds(0, 0, size, size);
  grid->SetCalendarDate(EncodeDate(2005, 6, 15));
  for (int d : {1, 8, 15, 22, 29}) grid->AddDate(EncodeDate(2005, 6, d));
  form.Show();
  // Handles what showing the form has queued, so that the first paint stays out of the timing.
  screen.ProcessMessages();
  for (auto _ : state) {
    grid->Invalidate();
    screen.ProcessMessages();
  }
}
BENCHMARK(BM_GridRepaint)->Arg(209)->Arg(800)->Arg(1600)->Unit(benchmark::kMicrosecond);

// The composite: every child repainted.
void BM_CompositeRepaint(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  THeadlessScreen screen;
  TForm form(nullptr);
  form.SetBounds(0, 0, size + 20, size + 40);
  auto* cal = new Zarcldrr::TFullCalendarAncestor(&form);
  cal->SetParent(&form);
  cal->SetBounds(0, 0, size, size);
  cal->SetDate(EncodeDate(2005, 6, 15));
  // The days are seven apart and in the month shown, so they share one weekday.
  for (int d : {1, 8, 15, 22, 29}) cal->AddDate(EncodeDate(2005, 6, d));
  form.Show();
  screen.ProcessMessages();
  for (auto _ : state) {
    cal->Invalidate();
    screen.ProcessMessages();
  }
}
BENCHMARK(BM_CompositeRepaint)->Arg(209)->Arg(800)->Arg(1600)->Unit(benchmark::kMicrosecond);

}  // namespace
