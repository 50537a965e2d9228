// Painting a form of standard controls, and the composite calendar.
#include <benchmark/benchmark.h>

#include "platform/backends/headless.h"
#include "platform/controls/calendar_grid.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/panel.h"
#include "platform/controls/spin_edit.h"
#include "platform/system/locale.h"

namespace {

using namespace plat;

// Builds one form holding a panel, edit, combo box, spin edit and calendar grid, shows it, and
// then times full repaints on the headless screen. Each iteration marks the form invalid and
// processes messages, so setup and the first paint stay outside the measurement.
void BM_PaintGalleryForm(benchmark::State& state) {
  THeadlessScreen screen;
  TForm form(nullptr);
  form.SetBounds(0, 0, 520, 300);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(12, 12, 240, 40);
  panel->SetCaption("A raised panel");
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  edit->SetBounds(12, 64, 240, 0);
  edit->SetText("Text in an edit box");
  auto* combo = new TComboBox(&form);
  combo->SetParent(&form);
  combo->SetBounds(12, 100, 240, 0);
  combo->SetStyle(csDropDownList);
  for (int m = 1; m <= 12; ++m) combo->GetItems()->Add(FormatSettings().LongMonthNames[m]);
  // Items count from 0 while the month names count from 1, so index 11 selects the name added for
  // m = 12.
  combo->SetItemIndex(11);
  auto* spin = new TSpinEdit(&form);
  spin->SetParent(&form);
  spin->SetBounds(12, 136, 120, 0);
  spin->SetMaxValue(2100);
  spin->SetValue(2026);
  auto* grid = new TCalendar(&form);
  grid->SetParent(&form);
  grid->SetBounds(270, 12, 236, 160);
  grid->SetCalendarDate(EncodeDate(2026, 12, 22));
  form.Show();
  screen.ProcessMessages();
  for (auto _ : state) {
    // Without this, later iterations would have no new repaint request to process.
    form.Invalidate();
    screen.ProcessMessages();
  }
}
BENCHMARK(BM_PaintGalleryForm)->Unit(benchmark::kMicrosecond);

}  // namespace
