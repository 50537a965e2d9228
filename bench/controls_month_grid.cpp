// Painting the month grid at the size the composite calendars give it.
#include <benchmark/benchmark.h>

#include "platform/backends/headless.h"
#include "platform/controls/calendar_grid.h"
#include "platform/controls/form.h"

namespace {

using namespace plat;

void BM_PaintMonthGrid(benchmark::State& state) {
  THeadlessScreen screen;
  TForm form(nullptr);
  form.SetBounds(0, 0, 220, 140);
  auto* grid = new TCalendar(&form);
  grid->SetParent(&form);
  grid->SetBounds(0, 0, 199, 120);
  grid->SetCalendarDate(EncodeDate(2001, 2, 15));
  form.Show();
  screen.ProcessMessages();
  for (auto _ : state) {
    grid->Invalidate();
    screen.ProcessMessages();
  }
}
BENCHMARK(BM_PaintMonthGrid);

// Moving the selection repaints the grid; a person holding an arrow key does this.
void BM_SelectAndPaint(benchmark::State& state) {
  THeadlessScreen screen;
  TForm form(nullptr);
  form.SetBounds(0, 0, 220, 140);
  auto* grid = new TCalendar(&form);
  grid->SetParent(&form);
  grid->SetBounds(0, 0, 199, 120);
  grid->SetCalendarDate(EncodeDate(2001, 2, 1));
  form.Show();
  screen.ProcessMessages();
  int day = 0;
  for (auto _ : state) {
    grid->SetDay(day++ % 28 + 1);
    screen.ProcessMessages();
  }
}
BENCHMARK(BM_SelectAndPaint);

}  // namespace
