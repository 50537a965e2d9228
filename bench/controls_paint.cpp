// Painting a form with a few controls and a 60-cell text grid, and measuring
// text through a control's canvas with a cold and a warm cache.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/backends/headless.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/form.h"

namespace {

using namespace plat;

// Ten columns by six rows of numbered cells.
class TCells : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;

 protected:
  void Paint() override {
    TCanvas* c = GetCanvas();
    int cw = GetWidth() / 10, ch = GetHeight() / 6;
    for (int row = 0; row < 6; ++row)
      for (int col = 0; col < 10; ++col) {
        TRect r = Bounds(col * cw, row * ch, cw, ch);
        c->GetBrush()->SetColor((row + col) % 2 ? clYellow : clWhite);
        c->FillRect(r);
        std::string s = std::to_string(row * 10 + col + 1);
        c->TextRect(r, r.Left + (cw - c->TextWidth(s)) / 2, r.Top + (ch - c->TextHeight(s)) / 2, s);
      }
  }
};

void BM_PaintFormWithCells(benchmark::State& state) {
  THeadlessScreen screen;
  TForm form(nullptr);
  form.SetBounds(0, 0, 320, 240);
  auto* cells = new TCells(&form);
  cells->SetParent(&form);
  cells->SetBounds(10, 40, 300, 180);
  for (int i = 0; i < 4; ++i) {
    auto* c = new TCustomControl(&form);
    c->SetParent(&form);
    c->SetBounds(10 + i * 75, 5, 70, 30);
  }
  form.Show();
  screen.ProcessMessages();
  for (auto _ : state) {
    form.Invalidate();
    screen.ProcessMessages();
  }
}
BENCHMARK(BM_PaintFormWithCells);

void BM_MeasureTextCold(benchmark::State& state) {
  TCustomControl box(nullptr);
  int n = 0;
  for (auto _ : state) {
    // A text never measured before misses every cache.
    benchmark::DoNotOptimize(box.GetCanvas()->TextWidth("Cold " + std::to_string(n++)));
  }
}
BENCHMARK(BM_MeasureTextCold);

void BM_MeasureTextWarm(benchmark::State& state) {
  TCustomControl box(nullptr);
  const char* texts[] = {"January", "February", "September", "Mo", "Tu", "We", "31", "2024"};
  for (const char* t : texts) box.GetCanvas()->TextWidth(t);
  for (auto _ : state)
    for (const char* t : texts) benchmark::DoNotOptimize(box.GetCanvas()->TextWidth(t));
}
BENCHMARK(BM_MeasureTextWarm);

}  // namespace
