// The standard controls of the composite calendar: opening, moving in and
// closing a combo box's list by keys, and painting a bevelled panel.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/backends/headless.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/form.h"
#include "platform/controls/panel.h"
#include "platform/controls/timer.h"

namespace {

using namespace plat;

// Times a combo box driven by keys, a panel's repaint and a timer's ticks, each on a headless
// screen of its own. Controls are built and shown before the loop, so only the interaction is
// measured.
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

void BM_ComboOpenStepPickClose(benchmark::State& state) {
  THeadlessScreen screen;
  auto form = std::make_unique<TForm>(nullptr);
  auto* combo = new TComboBox(form.get());
  combo->SetParent(form.get());
  combo->SetBounds(10, 10, 150, 0);
  combo->SetStyle(csDropDownList);
  combo->SetDropDownCount(12);
  for (const char* m : kMonths) combo->GetItems()->Add(m);
  combo->SetItemIndex(0);
  form->Show();
  // The key presses below go to the focused control, so the combo must have the focus first.
  screen.Focus(combo);
  int step = 1;
  for (auto _ : state) {
    screen.PressKey(VK_F4);
    screen.PressKey(step > 0 ? VK_DOWN : VK_UP);
    screen.PressKey(VK_RETURN);
    // Turns round at either end of the list. From item 0 the picks run 1, 2 up to 11, then 10 down
    // to 0, so each round really changes the selection.
    if (combo->GetItemIndex() == 11 || combo->GetItemIndex() == 0) step = -step;
  }
}
BENCHMARK(BM_ComboOpenStepPickClose);

void BM_PaintPanel(benchmark::State& state) {
  THeadlessScreen screen;
  auto form = std::make_unique<TForm>(nullptr);
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBounds(0, 0, 209, 209);
  panel->SetBevelInner(bvLowered);
  panel->SetCaption("Caption");
  form->Show();
  for (auto _ : state) {
    // Marks the panel for repainting; without it the later rounds would have no paint to process.
    panel->Invalidate();
    screen.ProcessMessages();
  }
}
BENCHMARK(BM_PaintPanel);

void BM_TimerTicks(benchmark::State& state) {
  THeadlessScreen screen;
  TTimer timer(nullptr);
  timer.SetInterval(10);
  long ticks = 0;
  timer.SetOnTimer([&](TObject*) { ++ticks; });
  for (auto _ : state) screen.Wait(1000);  // 100 ticks of virtual time
  // The total over all iterations of the run, not a mean: 50 iterations give 5,000.
  state.counters["ticks"] = static_cast<double>(ticks);
}
BENCHMARK(BM_TimerTicks);

}  // namespace
