// Resizing the self-sizing calendar on a shown form: the font search over
// hidden composites, the layout and the spreading of spare pixels.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/backends/headless.h"
#include "platform/controls/form.h"
#include "runtime/self_sizing_calendar.h"

namespace {

using namespace plat;
using Zarcldrr::TFullCalendarLight;

// Wide enough for the layout at size 51, so that no resize also widens it.
constexpr int kWidth = 1100;

struct TShownCalendar {
  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TFullCalendarLight* Calendar = nullptr;

  TShownCalendar() {
    Form->SetBounds(0, 0, 1200, 1200);
    Calendar = new TFullCalendarLight(Form.get());
    Calendar->SetParent(Form.get());
    Form->Show();
    Screen.ProcessMessages();
  }
};

// Two heights that both end the search at `size`, so that every iteration is
// a real resize. Above H(50) and below H(6) the control snaps to its layout
// height, which runs the sequence a second time through the nested WM_SIZE.
void HeightsFor(TFullCalendarLight* c, int size, int& a, int& b) {
  if (size == TFullCalendarLight::kMinFontSize) {
    a = c->YSize(size) - 20;
    b = a - 1;
  } else if (size == TFullCalendarLight::kMaxFontSize) {
    a = c->YSize(size) + 20;
    b = a + 1;
  } else {
    a = c->YSize(size) + 1;
    b = a + 1;
  }
}

// What a user dragging the control's edge costs: SetBounds on a shown form.
// The middle case is 21: with the default face at 96 pixels per inch sizes 20
// and 21 lay out equally high, so no height ends the search at 20.
void BM_ResizeEndingAt(benchmark::State& state) {
  TShownCalendar shown;
  int a = 0, b = 0;
  HeightsFor(shown.Calendar, static_cast<int>(state.range(0)), a, b);
  bool flip = false;
  for (auto _ : state) {
    shown.Calendar->SetBounds(0, 0, kWidth, flip ? a : b);
    flip = !flip;
  }
  if (shown.Calendar->GetFont()->GetSize() != state.range(0)) state.SkipWithError("wrong size found");
}
BENCHMARK(BM_ResizeEndingAt)->Arg(6)->Arg(21)->Arg(51)->Unit(benchmark::kMillisecond);

// A person dragging a window corner between two sizes: each step is a resize
// and the repaint of the whole calendar that follows it. Argument 1 keeps the
// measured layouts, 0 measures every size on new hidden composites.
void BM_Resize209To400WithRepaint(benchmark::State& state) {
  TShownCalendar shown;
  shown.Calendar->SetLayoutCache(state.range(0) != 0);
  bool flip = false;
  for (auto _ : state) {
    const int side = flip ? 400 : 209;
    shown.Calendar->SetBounds(0, 0, side, side);
    shown.Screen.ProcessMessages();
    flip = !flip;
  }
}
BENCHMARK(BM_Resize209To400WithRepaint)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One resize sequence alone (no nested WM_SIZE): the control already has the
// height of its layout.
void BM_OneResizeSequence(benchmark::State& state) {
  TShownCalendar shown;
  const int size = static_cast<int>(state.range(0));
  shown.Calendar->SetBounds(0, 0, kWidth, shown.Calendar->YSize(size) + (size == 6 || size == 51 ? 0 : 1));
  shown.Screen.ProcessMessages();
  const LPARAM lp = MakeLParam(shown.Calendar->GetWidth(), shown.Calendar->GetHeight());
  for (auto _ : state) shown.Calendar->Perform(WM_SIZE, SIZE_RESTORED, lp);
  if (shown.Calendar->GetFont()->GetSize() != size) state.SkipWithError("wrong size found");
}
BENCHMARK(BM_OneResizeSequence)->Arg(6)->Arg(21)->Arg(51)->Unit(benchmark::kMillisecond);

// One hidden composite measured: the unit of the search.
void BM_YSize(benchmark::State& state) {
  TShownCalendar shown;
  for (auto _ : state) benchmark::DoNotOptimize(shown.Calendar->YSize(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_YSize)->Arg(6)->Arg(51)->Unit(benchmark::kMicrosecond);

}  // namespace
