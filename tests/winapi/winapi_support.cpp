/*
 * Gives each test its own window system in memory, on a clock the test moves by hand. Windows from
 * Make append what they receive to one shared log, which Of and Msgs filter in arrival order.
 */
#include "tests/winapi/winapi_support.h"

#include <algorithm>

namespace plat::test {

TWinapiFixture::TWinapiFixture() {
  auto clock = std::make_unique<TVirtualClock>(10000);
  // Taken before the move: the backend owns the clock from then on.
  FClock = clock.get();
  FWs = &TWindowSystem::Reset(std::make_unique<TMemoryBackend>(std::move(clock)));
}

TWinapiFixture::~TWinapiFixture() { TWindowSystem::Reset(); }

HWND TWinapiFixture::Make(HWND parent, TRect bounds, bool visible) {
  TCreateParams p;
  p.Parent = parent;
  p.Bounds = bounds;
  p.Visible = visible;
  // The procedure needs the handle before CreateWindow returns it and long after Make has ended,
  // so both share it on the heap. Messages logged during creation carry 0.
  auto handle = std::make_shared<HWND>(0);
  p.Proc = [this, handle](TMessage& m) {
    if (std::find(Quiet.begin(), Quiet.end(), m.Msg) == Quiet.end())
      Log.push_back({*handle, m.Msg, m.WParam, m.LParam});
    if (m.Msg == WM_PAINT) {
      TPaintStruct ps;
      FWs->BeginPaint(*handle, ps);
      FWs->EndPaint(*handle, ps);
    }
  };
  *handle = FWs->CreateWindow(p);
  return *handle;
}

std::vector<TLogged> TWinapiFixture::Of(unsigned msg) const {
  std::vector<TLogged> out;
  for (const auto& l : Log)
    if (l.Msg == msg) out.push_back(l);
  return out;
}

std::vector<unsigned> TWinapiFixture::Msgs(HWND window) const {
  std::vector<unsigned> out;
  for (const auto& l : Log)
    if (l.Window == window) out.push_back(l.Msg);
  return out;
}

}  // namespace plat::test
