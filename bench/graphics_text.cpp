// Text measurement with a cold and a warm extent cache, and painting a month
// grid's 49 cells with centred text as the calendar's cell painter does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/text_engine.h"

namespace {

// What one layout pass measures: day names, month names and a date.
const std::vector<std::string> kTexts = {"Mon",     "Tue",      "Wed",       "Thu",     "Fri",
                                         "Sat",     "Sun",      "January",   "February", "March",
                                         "April",   "May",      "June",      "July",    "August",
                                         "September", "October", "November", "December", "31/12/2000"};

void BM_MeasureCold(benchmark::State& state) {
  plat::TCanvas canvas;
  for (auto _ : state) {
    plat::detail::TTextEngine::Instance().ClearCache();
    int total = 0;
    for (const std::string& s : kTexts) total += canvas.TextWidth(s);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(kTexts.size()));
}
BENCHMARK(BM_MeasureCold);

void BM_MeasureWarm(benchmark::State& state) {
  plat::TCanvas canvas;
  for (const std::string& s : kTexts) canvas.TextWidth(s);
  for (auto _ : state) {
    int total = 0;
    for (const std::string& s : kTexts) total += canvas.TextWidth(s);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(kTexts.size()));
}
BENCHMARK(BM_MeasureWarm);

// A 199 x 120 grid of 7 x 7 cells: fill each cell, then its text centred and
// clipped to it.
void BM_PaintGrid(benchmark::State& state) {
  plat::TBitmap bmp;
  bmp.SetSize(199, 120);
  plat::TCanvas* c = bmp.GetCanvas();
  const int cw = 199 / 7, ch = 120 / 7;
  std::vector<std::string> cells;
  for (const char* d : {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"}) cells.push_back(d);
  for (int i = 1; i <= 42; ++i) cells.push_back(i <= 31 ? std::to_string(i) : "");
  for (auto _ : state) {
    for (int i = 0; i < 49; ++i) {
      plat::TRect r = plat::Bounds((i % 7) * cw, (i / 7) * ch, cw, ch);
      c->GetBrush()->SetColor(i % 7 >= 5 ? plat::clYellow : plat::clWindow);
      c->FillRect(r);
      const std::string& s = cells[static_cast<std::size_t>(i)];
      c->TextRect(r, r.Left + (r.Width() - c->TextWidth(s)) / 2, r.Top + (r.Height() - c->TextHeight(s)) / 2, s);
    }
    benchmark::DoNotOptimize(bmp.GetSurface().Pixels);
  }
  state.SetItemsProcessed(state.iterations() * 49);
}
BENCHMARK(BM_PaintGrid);

}  // namespace
