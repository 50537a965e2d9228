// The composite calendar's full repaint (the panel and every child) in each
// theme, on a 209 by 209 composite with lit days shown on a form.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/backends/headless.h"
#include "platform/controls/application.h"
#include "platform/controls/form.h"
#include "platform/graphics/theme.h"
#include "runtime/full_calendar.h"

namespace {

using namespace plat;

// Recurses depth first through the child controls; a control that is no TWinControl has no
// children to visit and ends its branch.
void InvalidateTree(TControl* control) {
  control->Invalidate();
  if (auto* w = dynamic_cast<TWinControl*>(control))
    for (int i = 0; i < w->GetControlCount(); ++i) InvalidateTree(w->GetControl(i));
}

void BM_CompositeRepaint(benchmark::State& state) {
  // Declared before the form, so it is destroyed after it and outlives the form and the calendar
  // the form owns.
  THeadlessScreen screen;
  const std::string theme = ThemeNames()[static_cast<std::size_t>(state.range(0))];
  Application().SetTheme(theme);
  state.SetLabel(theme);
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 240, 240);
  auto* cal = new Zarcldrr::TFullCalendarAncestor(form.get());
  cal->SetParent(form.get());
  cal->SetDate(EncodeDate(2026, 12, 22));
  // All six days lie in the month of the date set above, December 2026.
  for (int d : {3, 11, 12, 24, 25, 31}) cal->AddDate(EncodeDate(2026, 12, d));
  form->Show();
  screen.Focus(cal->Calendar());
  // Handles the messages of showing and focusing before the timed loop starts.
  screen.ProcessMessages();
  for (auto _ : state) {
    InvalidateTree(cal);
    screen.ProcessMessages();
  }
}
// DenseRange includes both ends: four runs, with 0 to 3 as indexes into ThemeNames(), which must
// hold at least four names.
BENCHMARK(BM_CompositeRepaint)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
