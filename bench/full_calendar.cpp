// The composite calendar's refresh, one arrow step, one layout and the
// lighting of many dates, each on a 209 by 209 composite shown on a form.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/controls/form.h"
#include "runtime/full_calendar.h"

namespace {

using namespace plat;
using Zarcldrr::TFullCalendarAncestor;

struct TShownCalendar {
  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TFullCalendarAncestor* Cal = nullptr;
  TShownCalendar() {
    Form->SetBounds(0, 0, 240, 240);
    Cal = new TFullCalendarAncestor(Form.get());
    Cal->SetParent(Form.get());
    Cal->SetDate(EncodeDate(2005, 6, 15));
    Form->Show();
    Screen.ProcessMessages();
  }
};

// A repaint of the composite: DateShow rewrites every child, then everything
// that changed paints.
void BM_DateShowAndRepaint(benchmark::State& state) {
  TShownCalendar s;
  for (auto _ : state) {
    s.Cal->Invalidate();
    s.Screen.ProcessMessages();
  }
}
BENCHMARK(BM_DateShowAndRepaint);

// A click on the next-month arrow as a person makes it, and the repaint after.
void BM_NextMonthStepAndRepaint(benchmark::State& state) {
  TShownCalendar s;
  auto* button = s.Cal->ArrowButton(3);
  for (auto _ : state) {
    s.Screen.Click(button);
    s.Screen.Wait(600);  // virtual time: keeps clicks from pairing into double clicks
  }
}
BENCHMARK(BM_NextMonthStepAndRepaint);

void BM_SetElems209(benchmark::State& state) {
  TShownCalendar s;
  for (auto _ : state) s.Cal->SetElems();
}
BENCHMARK(BM_SetElems209);

// 10,000 days lit one call at a time through the composite, as a lookup
// lights what it finds; bench_lit_month_grid has the same on the bare grid.
void BM_AddDate10000(benchmark::State& state) {
  TShownCalendar s;
  int listChanges = 0;
  s.Cal->SetOnListChange([&](TObject*) { ++listChanges; });
  const TDateTime first = EncodeDate(2000, 1, 1);
  for (auto _ : state) {
    s.Cal->Clear();
    for (int i = 0; i < 10000; ++i) s.Cal->AddDate(first + i);
  }
  benchmark::DoNotOptimize(listChanges);
}
BENCHMARK(BM_AddDate10000);

// The same days in one bulk call.
void BM_AddDates10000(benchmark::State& state) {
  TShownCalendar s;
  int listChanges = 0;
  s.Cal->SetOnListChange([&](TObject*) { ++listChanges; });
  std::vector<TDateTime> days;
  for (int i = 0; i < 10000; ++i) days.push_back(EncodeDate(2000, 1, 1) + i);
  for (auto _ : state) {
    s.Cal->Clear();
    s.Cal->AddDates(days);
  }
  benchmark::DoNotOptimize(listChanges);
}
BENCHMARK(BM_AddDates10000);

}  // namespace
