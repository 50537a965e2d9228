// What a turn of the desktop event pump costs: idle, and with a burst of
// mouse motion (collapsed into one routed move) on SDL's off-screen driver.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>

#include "platform/backends/sdl_backend.h"
#include "platform/controls/application.h"
#include "platform/controls/form.h"
#include "platform/winapi/winapi.h"

namespace {

// Each benchmark builds its own shown form on an SDL backend and handles the start-up messages
// before timing begins. The idle case then only pumps; the burst case pushes motion events, pumps
// them and lets the application process the result. The application owns the backend, so the raw
// pointer is good only until Reset.
struct TDesktop {
  TDesktop() {
    // SDL picks its driver when video starts, so this must come before the backend is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto backend = std::make_unique<plat::TSdlBackend>();
    Backend = backend.get();
    plat::TApplication::Reset(std::move(backend));
    Form = new plat::TForm(&plat::Application());
    Form->Show();
    plat::Application().ProcessMessages();
  }
  ~TDesktop() { plat::TApplication::Reset(); }
  plat::TSdlBackend* Backend;
  plat::TForm* Form;
};

void BM_PumpIdle(benchmark::State& state) {
  TDesktop d;
  for (auto _ : state) benchmark::DoNotOptimize(d.Backend->PumpEvents(plat::WindowSystem(), 0));
}
BENCHMARK(BM_PumpIdle);

void BM_PumpMotionBurst(benchmark::State& state) {
  TDesktop d;
  Uint32 id = SDL_GetWindowID(d.Backend->NativeWindow(d.Form->GetHandle()));
  const int burst = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < burst; ++i) {
      SDL_Event e{};
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = id;
      e.motion.x = i % 300;
      e.motion.y = i % 200;
      SDL_PushEvent(&e);
    }
    d.Backend->PumpEvents(plat::WindowSystem(), 0);
    plat::Application().ProcessMessages();
  }
  // Items are pushed events, not turns: 10 iterations at burst 64 count as 640.
  state.SetItemsProcessed(state.iterations() * burst);
}
BENCHMARK(BM_PumpMotionBurst)->Arg(1)->Arg(64);

}  // namespace
