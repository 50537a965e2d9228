// Painting the lit month grid with every day of the month lit, and lighting
// many days on it.
#include <benchmark/benchmark.h>

#include "platform/backends/headless.h"
#include "platform/controls/form.h"
#include "runtime/lit_month_grid.h"

namespace {

using namespace plat;

// Arg 1 adds every opt-in mark: week numbers, today's ring, the neighbouring
// months and a range that greys part of the month.
void BM_PaintLitGrid31Days(benchmark::State& state) {
  THeadlessScreen screen;
  TForm form(nullptr);
  form.SetBounds(0, 0, 220, 140);
  auto* grid = new Zarcldrr::TCalendarLighted(&form);
  grid->SetParent(&form);
  grid->SetBounds(0, 0, 199, 120);
  grid->SetCalendarDate(EncodeDate(2000, 12, 15));
  for (int d = 1; d <= 31; ++d) grid->AddDate(EncodeDate(2000, 12, d));
  if (state.range(0)) {
    grid->SetShowWeekNumbers(true);
    grid->SetShowToday(true);
    grid->SetShowOtherMonths(true);
    grid->SetMinDate(EncodeDate(2000, 12, 5));
    grid->SetMaxDate(EncodeDate(2000, 12, 25));
  }
  form.Show();
  screen.ProcessMessages();
  for (auto _ : state) {
    grid->Invalidate();
    screen.ProcessMessages();
  }
}
BENCHMARK(BM_PaintLitGrid31Days)->Arg(0)->Arg(1);

// 10,000 days lit one call at a time on the bare grid: the floor for the
// composite's relay (bench_full_calendar's BM_AddDate10000).
void BM_GridAddDate10000(benchmark::State& state) {
  Zarcldrr::TCalendarLighted grid(nullptr);
  const TDateTime first = EncodeDate(2000, 1, 1);
  for (auto _ : state) {
    grid.Clear();
    for (int i = 0; i < 10000; ++i) grid.AddDate(first + i);
  }
}
BENCHMARK(BM_GridAddDate10000);

}  // namespace
