#pragma once
#include "platform/winapi/winapi_export.h"
// The classic window functions, acting on TWindowSystem::Current(). Controls
// and the packages call these directly, as code on the classic API would.
#include "platform/winapi/window_system.h"

namespace plat {

/// The current window system.
inline TWindowSystem& WindowSystem() { return TWindowSystem::Current(); }

/// Delivers a message to the window's procedure now; its result.
LC_WINAPI_API LRESULT SendMessage(HWND window, unsigned msg, WPARAM wParam, LPARAM lParam);
/// Queues a message for the window; false for a window that does not exist.
LC_WINAPI_API bool PostMessage(HWND window, unsigned msg, WPARAM wParam, LPARAM lParam);
/// Queues WM_QUIT with `exitCode`.
LC_WINAPI_API void PostQuitMessage(int exitCode);
/// The next message if one waits (removed from the queue when `remove`); false when none.
LC_WINAPI_API bool PeekMessage(TMsg& msg, bool remove = true);
/// Waits for the next message; false for WM_QUIT.
LC_WINAPI_API bool GetMessage(TMsg& msg);
/// Delivers `msg` to its window's procedure.
LC_WINAPI_API void DispatchMessage(const TMsg& msg);

// `callback` exists for the classic signature; it must be nullptr here.
LC_WINAPI_API UINT_PTR SetTimer(HWND window, UINT_PTR id, unsigned intervalMs, void* callback = nullptr);
/// Stops the window's timer `id`; false when it does not run.
LC_WINAPI_API bool KillTimer(HWND window, UINT_PTR id);

/// A device context for drawing on the window; give it back with ReleaseDC().
LC_WINAPI_API HDC GetDC(HWND window);
/// Gives back a device context from GetDC().
LC_WINAPI_API int ReleaseDC(HWND window, HDC dc);
/// Starts painting the window's invalid region (WM_PAINT); ends with EndPaint().
LC_WINAPI_API HDC BeginPaint(HWND window, TPaintStruct& ps);
/// Ends a BeginPaint(); the painted region is valid again.
LC_WINAPI_API bool EndPaint(HWND window, const TPaintStruct& ps);
/// Marks `r` (nullptr: the whole client area) for painting; WM_PAINT comes later.
LC_WINAPI_API bool InvalidateRect(HWND window, const TRect* r, bool erase);
/// Takes `r` (nullptr: everything) off the region to paint.
LC_WINAPI_API bool ValidateRect(HWND window, const TRect* r);
/// Paints the window's invalid region now.
LC_WINAPI_API bool UpdateWindow(HWND window);
/// Copies pixels from `src` at (sx, sy) to `dst` at (x, y); `rop` SRCCOPY.
LC_WINAPI_API bool BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, unsigned rop);

/// Gives the keyboard focus to the window; the window that had it.
LC_WINAPI_API HWND SetFocus(HWND window);
/// The window with the keyboard focus, or 0.
LC_WINAPI_API HWND GetFocus();
/// Sends every mouse message to the window until ReleaseCapture(); the previous capture.
LC_WINAPI_API HWND SetCapture(HWND window);
/// Ends the mouse capture.
LC_WINAPI_API bool ReleaseCapture();
/// The window holding the mouse capture, or 0.
LC_WINAPI_API HWND GetCapture();
// Bit 0x8000 set while the key is held, as on the classic API.
LC_WINAPI_API short GetKeyState(unsigned vk);

/// True for a window that exists.
LC_WINAPI_API bool IsWindow(HWND window);
/// True when the window and its parents are visible.
LC_WINAPI_API bool IsWindowVisible(HWND window);
/// True when the window takes input.
LC_WINAPI_API bool IsWindowEnabled(HWND window);
/// Enables or disables the window's input.
LC_WINAPI_API bool EnableWindow(HWND window, bool enable);
/// Shows or hides the window.
LC_WINAPI_API bool ShowWindow(HWND window, bool show);
/// Destroys the window and its children.
LC_WINAPI_API bool DestroyWindow(HWND window);
/// The window's parent, or 0.
LC_WINAPI_API HWND GetParent(HWND window);

}  // namespace plat
