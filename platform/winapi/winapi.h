#pragma once
// The classic window functions, acting on TWindowSystem::Current(). Controls
// and the packages call these directly, as code on the classic API would.
#include "platform/winapi/window_system.h"

namespace plat {

inline TWindowSystem& WindowSystem() { return TWindowSystem::Current(); }

LRESULT SendMessage(HWND window, unsigned msg, WPARAM wParam, LPARAM lParam);
bool PostMessage(HWND window, unsigned msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
bool PeekMessage(TMsg& msg, bool remove = true);
bool GetMessage(TMsg& msg);
void DispatchMessage(const TMsg& msg);

// `callback` exists for the classic signature; it must be nullptr here.
UINT_PTR SetTimer(HWND window, UINT_PTR id, unsigned intervalMs, void* callback = nullptr);
bool KillTimer(HWND window, UINT_PTR id);

HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC BeginPaint(HWND window, TPaintStruct& ps);
bool EndPaint(HWND window, const TPaintStruct& ps);
bool InvalidateRect(HWND window, const TRect* r, bool erase);
bool ValidateRect(HWND window, const TRect* r);
bool UpdateWindow(HWND window);
bool BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, unsigned rop);

HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetCapture(HWND window);
bool ReleaseCapture();
HWND GetCapture();
// Bit 0x8000 set while the key is held, as on the classic API.
short GetKeyState(unsigned vk);

bool IsWindow(HWND window);
bool IsWindowVisible(HWND window);
bool IsWindowEnabled(HWND window);
bool EnableWindow(HWND window, bool enable);
bool ShowWindow(HWND window, bool show);
bool DestroyWindow(HWND window);
HWND GetParent(HWND window);

}  // namespace plat
