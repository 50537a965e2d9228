// Lighting many days: AddDate one by one (plain, and with a category and a
// text) against AddDateFast plus one sort, and membership tests on the lit list.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "runtime/lit_date_list.h"

namespace {

// Distinct days in random order.
std::vector<double> ShuffledDays(int count) {
  std::vector<double> days(count);
  std::iota(days.begin(), days.end(), 36526.0);
  std::mt19937 rng(42);
  std::shuffle(days.begin(), days.end(), rng);
  for (double& d : days) d += 0.25;  // with a time of day, as callers pass them
  return days;
}

void BM_AddDate(benchmark::State& state) {
  const auto days = ShuffledDays(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Zarcldrr::TListDates list;
    for (double d : days) list.AddDate(d);
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddDate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same days, each with a category and a text, as a lookup lights them.
void BM_AddDateWithCategory(benchmark::State& state) {
  const auto days = ShuffledDays(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Zarcldrr::TListDates list;
    int i = 0;
    for (double d : days) list.AddDate(d, i++ % 3, "Appointment");
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddDateWithCategory)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AddDateFastThenSort(benchmark::State& state) {
  const auto days = ShuffledDays(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Zarcldrr::TListDates list;
    for (double d : days) list.AddDateFast(d);
    list.SortAsDate();
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddDateFastThenSort)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Half the probes are lit, half are not; sorted (binary search) and unsorted
// (linear search) lists.
void Membership(benchmark::State& state, bool sorted) {
  const int count = static_cast<int>(state.range(0));
  const auto days = ShuffledDays(count);
  Zarcldrr::TListDates list;
  for (int i = 0; i < count; i += 2) list.AddDateFast(days[i]);
  if (sorted) list.SortAsDate();
  for (auto _ : state) {
    int hits = 0;
    for (double d : days) hits += list.DateIsInList(d);
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
void BM_DateIsInListSorted(benchmark::State& state) { Membership(state, true); }
void BM_DateIsInListUnsorted(benchmark::State& state) { Membership(state, false); }
BENCHMARK(BM_DateIsInListSorted)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DateIsInListUnsorted)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
