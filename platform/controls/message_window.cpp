/*
 * Creates hidden, zero-sized windows that hand their messages to a callback, and wraps one in an
 * owner that makes it on first request and destroys it with itself.
 */
#include "platform/controls/message_window.h"

#include "platform/system/exceptions.h"
#include "platform/winapi/winapi.h"

namespace plat {

HWND AllocateHWnd(TWindowProc proc) {
  TCreateParams params;
  params.Bounds = Bounds(0, 0, 0, 0);
  params.Visible = false;
  params.Proc = std::move(proc);
  HWND h = WindowSystem().CreateWindow(params);
  if (!h) throw EInvalidOperation("Cannot create a message window");
  return h;
}

void DeallocateHWnd(HWND window) {
  if (window) WindowSystem().DestroyWindow(window);
}

TMessageWindow::TMessageWindow(TWindowProc proc) : FProc(std::move(proc)) {}

TMessageWindow::~TMessageWindow() { DestroyHandle(); }

bool TMessageWindow::HandleAllocated() const { return FHandle && WindowSystem().IsWindow(FHandle); }

HWND TMessageWindow::GetHandle() {
  // Handles are never reused, so a stale one is simply not a window any more.
  if (!HandleAllocated()) FHandle = AllocateHWnd(FProc);
  return FHandle;
}

void TMessageWindow::DestroyHandle() {
  // A handle left from a replaced window system fails this test, so it is only forgotten, not
  // passed on for destruction.
  if (HandleAllocated()) DeallocateHWnd(FHandle);
  FHandle = 0;
}

}  // namespace plat
