// Creating many composites in code on one form: each newcomer is told to its
// owner, so the total must grow linearly with the count (the form reader's
// path already does). Freeing them again must be linear too.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "platform/backends/headless.h"
#include "platform/controls/form.h"
#include "runtime/full_calendar.h"

namespace {

using namespace plat;

// A form holding `count` composites made in code.
std::unique_ptr<TForm> FormOfComposites(std::int64_t count) {
  auto form = std::make_unique<TForm>(nullptr);
  for (std::int64_t i = 0; i < count; ++i) {
    auto* cal = new Zarcldrr::TFullCalendarAncestor(form.get());
    cal->SetParent(form.get());
  }
  return form;
}

void BM_CreateCompositesOnOneForm(benchmark::State& state) {
  THeadlessScreen screen;
  for (auto _ : state) {
    auto form = FormOfComposites(state.range(0));
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FreeCompositesOnOneForm(benchmark::State& state) {
  THeadlessScreen screen;
  for (auto _ : state) {
    state.PauseTiming();
    auto form = FormOfComposites(state.range(0));
    state.ResumeTiming();
    form.reset();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_FreeCompositesOnOneForm)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateCompositesOnOneForm)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
