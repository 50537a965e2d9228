#pragma once
// A fresh window system on a virtual clock, and windows that log what they get.
#include <memory>
#include <string>
#include <vector>

#include "platform/system/exceptions.h"
#include "platform/winapi/winapi.h"

namespace plat::test {

struct TLogged {
  HWND Window;
  unsigned Msg;
  WPARAM WParam;
  LPARAM LParam;
};

class TWinapiFixture {
 public:
  TWinapiFixture();
  ~TWinapiFixture();
  TWindowSystem& Ws() { return *FWs; }
  TVirtualClock& Clock() { return *FClock; }
  // A window whose procedure logs every message except those in `quiet`; it
  // paints (BeginPaint/EndPaint) on WM_PAINT.
  HWND Make(HWND parent, TRect bounds, bool visible = true);
  // Messages of one kind, in order.
  std::vector<TLogged> Of(unsigned msg) const;
  std::vector<unsigned> Msgs(HWND window) const;
  std::vector<TLogged> Log;
  std::vector<unsigned> Quiet{WM_MOVE, WM_SIZE, WM_ENABLE, WM_CAPTURECHANGED};

 private:
  TWindowSystem* FWs;
  TVirtualClock* FClock;
};

}  // namespace plat::test
