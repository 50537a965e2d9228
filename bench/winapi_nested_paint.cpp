// Painting a chain of nested panels, every eighth one a pixel inside its
// parent, so that all of them show: the work per window should not grow with
// its depth.
#include <benchmark/benchmark.h>

#include "platform/backends/headless.h"
#include "platform/controls/form.h"
#include "platform/controls/panel.h"

namespace {

using namespace plat;

struct TNestedPanels {
  THeadlessScreen Screen;
  TForm Form{nullptr};
  TNestedPanels(int depth) {
    Form.SetBounds(0, 0, 600, 600);
    TWinControl* parent = &Form;
    int side = 600;
    for (int i = 0; i < depth; ++i) {
      auto* panel = new TPanel(&Form);
      panel->SetParent(parent);
      const int inset = i % 8 == 0 ? 1 : 0;
      side -= 2 * inset;
      panel->SetBounds(inset, inset, side, side);
      panel->SetBevelOuter(bvNone);
      parent = panel;
    }
    Form.Show();
    Screen.ProcessMessages();
  }
};

// The whole chain painted again, as after the form was uncovered.
void BM_RepaintNestedPanels(benchmark::State& state) {
  TNestedPanels s(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    s.Form.Invalidate();
    s.Screen.ProcessMessages();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RepaintNestedPanels)->Arg(100)->Arg(300)->Arg(1000)->Arg(2500)->Complexity();

}  // namespace
