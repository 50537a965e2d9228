// What a screen reader costs the calendar: one walk of the composite's
// accessible tree (role, name, description and states of every node, the 42
// day cells included), and an arrow step while a listener hears the events.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/backends/headless.h"
#include "platform/controls/accessible.h"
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

int Walk(TAccessible* node) {
  int n = 1;
  benchmark::DoNotOptimize(node->Role());
  benchmark::DoNotOptimize(node->Name());
  benchmark::DoNotOptimize(node->Description());
  benchmark::DoNotOptimize(node->States());
  for (int i = 0; i < node->ChildCount(); ++i) n += Walk(node->Child(i));
  return n;
}

void BM_WalkTheCompositeTree(benchmark::State& state) {
  TShownCalendar s;
  int nodes = 0;
  for (auto _ : state) nodes = Walk(s.Form->GetAccessible());
  state.counters["nodes"] = nodes;
}
BENCHMARK(BM_WalkTheCompositeTree);

struct TCounter : TAccessibilityListener {
  long Events = 0;
  void AccessibleEvent(TAccessible*, TAccessibleEvent) override { ++Events; }
};

// Against BM_NextMonthStepAndRepaint (no listener): the price of the events.
void BM_NextMonthStepWithAListener(benchmark::State& state) {
  TShownCalendar s;
  TCounter counter;
  SetAccessibilityListener(&counter);
  auto* button = s.Cal->ArrowButton(3);
  for (auto _ : state) {
    s.Screen.Click(button);
    s.Screen.Wait(600);
  }
  SetAccessibilityListener(nullptr);
  state.counters["events/step"] = benchmark::Counter(static_cast<double>(counter.Events) / state.iterations());
}
BENCHMARK(BM_NextMonthStepWithAListener);

}  // namespace
