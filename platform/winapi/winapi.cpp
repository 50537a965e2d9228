/*
 * Gives the free window functions their bodies by forwarding to the current TWindowSystem, which
 * is looked up again on each forwarded call. A call made after a Reset therefore reaches the new
 * system, and a first call creates one when none exists. SetTimer and GetKeyState add a little of
 * their own: a check on the callback and the conversion of a bool to the classic bit.
 */
#include "platform/winapi/winapi.h"

namespace plat {

LRESULT SendMessage(HWND w, unsigned m, WPARAM wp, LPARAM lp) { return WindowSystem().SendMessage(w, m, wp, lp); }
bool PostMessage(HWND w, unsigned m, WPARAM wp, LPARAM lp) { return WindowSystem().PostMessage(w, m, wp, lp); }
void PostQuitMessage(int code) { WindowSystem().PostQuitMessage(code); }
bool PeekMessage(TMsg& msg, bool remove) { return WindowSystem().PeekMessage(msg, remove); }
bool GetMessage(TMsg& msg) { return WindowSystem().GetMessage(msg); }
void DispatchMessage(const TMsg& msg) { WindowSystem().DispatchMessage(msg); }

// A non-null callback gives 0, the same answer the system gives for an unknown window or id 0, so
// callers need one failure test.
UINT_PTR SetTimer(HWND w, UINT_PTR id, unsigned ms, void* callback) {
  if (callback != nullptr) return 0;  // timer callbacks are not supported: messages only
  return WindowSystem().SetTimer(w, id, ms);
}
bool KillTimer(HWND w, UINT_PTR id) { return WindowSystem().KillTimer(w, id); }

HDC GetDC(HWND w) { return WindowSystem().GetDC(w); }
int ReleaseDC(HWND w, HDC dc) { return WindowSystem().ReleaseDC(w, dc); }
HDC BeginPaint(HWND w, TPaintStruct& ps) { return WindowSystem().BeginPaint(w, ps); }
bool EndPaint(HWND w, const TPaintStruct& ps) { return WindowSystem().EndPaint(w, ps); }
bool InvalidateRect(HWND w, const TRect* r, bool erase) { return WindowSystem().InvalidateRect(w, r, erase); }
bool ValidateRect(HWND w, const TRect* r) { return WindowSystem().ValidateRect(w, r); }
bool UpdateWindow(HWND w) { return WindowSystem().UpdateWindow(w); }
// Static in TWindowSystem: it works on the two contexts alone and does not create a current
// system.
bool BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, unsigned rop) {
  return TWindowSystem::BitBlt(dst, x, y, w, h, src, sx, sy, rop);
}

HWND SetFocus(HWND w) { return WindowSystem().SetFocus(w); }
HWND GetFocus() { return WindowSystem().GetFocus(); }
HWND SetCapture(HWND w) { return WindowSystem().SetCapture(w); }
bool ReleaseCapture() { return WindowSystem().ReleaseCapture(); }
HWND GetCapture() { return WindowSystem().GetCapture(); }
// As a short, 0x8000 is -32768, so both a test for a negative value and a mask with 0x8000 see a
// held key. The low bit stays 0.
short GetKeyState(unsigned vk) { return WindowSystem().GetKeyState(vk) ? static_cast<short>(0x8000) : 0; }

bool IsWindow(HWND w) { return WindowSystem().IsWindow(w); }
bool IsWindowVisible(HWND w) { return WindowSystem().IsWindowVisible(w); }
bool IsWindowEnabled(HWND w) { return WindowSystem().IsWindowEnabled(w); }
bool EnableWindow(HWND w, bool e) { return WindowSystem().EnableWindow(w, e); }
bool ShowWindow(HWND w, bool s) { return WindowSystem().ShowWindow(w, s); }
bool DestroyWindow(HWND w) { return WindowSystem().DestroyWindow(w); }
HWND GetParent(HWND w) { return WindowSystem().GetParent(w); }

}  // namespace plat
