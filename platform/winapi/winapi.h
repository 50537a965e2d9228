#pragma once
#include "platform/winapi/winapi_export.h"
// The classic window functions, acting on TWindowSystem::Current(). Controls
// and the packages call these directly, as code on the classic API would.
#include "platform/winapi/window_system.h"

namespace plat {

inline TWindowSystem& WindowSystem() { return TWindowSystem::Current(); }

LC_WINAPI_API LRESULT SendMessage(HWND window, unsigned msg, WPARAM wParam, LPARAM lParam);
LC_WINAPI_API bool PostMessage(HWND window, unsigned msg, WPARAM wParam, LPARAM lParam);
LC_WINAPI_API void PostQuitMessage(int exitCode);
LC_WINAPI_API bool PeekMessage(TMsg& msg, bool remove = true);
LC_WINAPI_API bool GetMessage(TMsg& msg);
LC_WINAPI_API void DispatchMessage(const TMsg& msg);

// `callback` exists for the classic signature; it must be nullptr here.
LC_WINAPI_API UINT_PTR SetTimer(HWND window, UINT_PTR id, unsigned intervalMs, void* callback = nullptr);
LC_WINAPI_API bool KillTimer(HWND window, UINT_PTR id);

LC_WINAPI_API HDC GetDC(HWND window);
LC_WINAPI_API int ReleaseDC(HWND window, HDC dc);
LC_WINAPI_API HDC BeginPaint(HWND window, TPaintStruct& ps);
LC_WINAPI_API bool EndPaint(HWND window, const TPaintStruct& ps);
LC_WINAPI_API bool InvalidateRect(HWND window, const TRect* r, bool erase);
LC_WINAPI_API bool ValidateRect(HWND window, const TRect* r);
LC_WINAPI_API bool UpdateWindow(HWND window);
LC_WINAPI_API bool BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, unsigned rop);

LC_WINAPI_API HWND SetFocus(HWND window);
LC_WINAPI_API HWND GetFocus();
LC_WINAPI_API HWND SetCapture(HWND window);
LC_WINAPI_API bool ReleaseCapture();
LC_WINAPI_API HWND GetCapture();
// Bit 0x8000 set while the key is held, as on the classic API.
LC_WINAPI_API short GetKeyState(unsigned vk);

LC_WINAPI_API bool IsWindow(HWND window);
LC_WINAPI_API bool IsWindowVisible(HWND window);
LC_WINAPI_API bool IsWindowEnabled(HWND window);
LC_WINAPI_API bool EnableWindow(HWND window, bool enable);
LC_WINAPI_API bool ShowWindow(HWND window, bool show);
LC_WINAPI_API bool DestroyWindow(HWND window);
LC_WINAPI_API HWND GetParent(HWND window);

}  // namespace plat
