/*
 * Keeps a tree of windows and runs the classic message loop over it. Peek hands out queued input
 * and posted messages first, then quit, paint and timers; RouteInput picks the target of input
 * when it is taken, and Deliver calls the window's procedure. A top-level window has an image from
 * the backend, and its children draw into that image through device contexts. Released contexts
 * note the area to show, which FlushPresents later passes to the backend. A procedure may destroy
 * windows and so free their records: after a delivery a handle must be looked up again.
 */
#include "platform/winapi/window_system.h"

#include <algorithm>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "platform/system/exceptions.h"
#include "platform/winapi/surface_fill.h"

namespace plat {

// One window's record, owned by FWindows under its handle. Bounds count from the parent's client
// area, or from the screen for a top-level window. Invalid is a single bounding box, not a region.
struct TWindowSystem::TWindow {
  HWND Handle = 0;
  HWND Parent = 0;
  TWindow* Up = nullptr;       // the parent's record, kept with Parent
  std::vector<TWindow*> Children;  // bottom first; each lives as long as it is listed here
  TRect Bounds;
  bool Visible = true;
  bool Enabled = true;
  std::string Text;
  void* Owner = nullptr;
  TWindowProc Proc;
  TRect Invalid;  // client coordinates
  bool Erase = false;
  int PaintCount = 0;  // BeginPaint calls, to tell whether a WM_PAINT painted
  TSurface Surface;    // top-level windows only
  int MinWidth = 0, MinHeight = 0;  // what a screen lets the user shrink it to
};

// A running timer, known by Window and Id together. Seq is the order of creation and breaks ties
// between timers due at the same millisecond.
struct TWindowSystem::TTimer {
  HWND Window = 0;
  UINT_PTR Id = 0;
  unsigned Interval = 0;
  TMilliseconds Due = 0;
  std::uint64_t Seq = 0;
};

// Input is queued raw, with its point relative to the top-level window. It gets a target only when
// taken, so a focus or capture changed by an earlier message already counts.
struct TWindowSystem::TQueued {
  enum TKind { Posted, MouseMove, MouseButton, MouseWheel, Key, Char } Kind = Posted;
  HWND Hwnd = 0;  // the message's window, or the top-level window of mouse input
  unsigned Msg = 0;
  WPARAM W = 0;
  LPARAM L = 0;
  TPoint P;
  TMouseButtonId Button = TMouseButtonId::Left;
  bool Down = false;
  int Delta = 0;
  unsigned Code = 0;
  // Stamped by Enqueue. The double-click test compares these times, so a slow loop does not
  // stretch the gap between two presses.
  TMilliseconds Time = 0;
};

// The record behind an HDC, which is the address of Dc. It may outlive its window; Window and Top
// then become 0.
struct TWindowSystem::TDC {
  TDeviceContext Dc;
  HWND Window = 0;
  HWND Top = 0;
};

namespace {

std::unique_ptr<TWindowSystem>& CurrentSlot() {
  static std::unique_ptr<TWindowSystem> current;
  return current;
}

// Handles are never reused, not even across Reset: a control that outlives a
// reset must not reach a window of the new system by its old number.
HWND& HandleCounter() {
  // Starts at 1 because 0 means no window.
  static HWND next = 1;
  return next;
}

WPARAM ButtonFlag(TMouseButtonId b) {
  switch (b) {
    case TMouseButtonId::Left: return MK_LBUTTON;
    case TMouseButtonId::Right: return MK_RBUTTON;
    case TMouseButtonId::Middle: return MK_MBUTTON;
  }
  return 0;
}

// Relies on each button's numbers running down, up, double click: for the right button 0x0204
// gives 0x0205 for up and 0x0206 for a double click.
unsigned ButtonMessage(TMouseButtonId b, bool down, bool dbl) {
  unsigned base = b == TMouseButtonId::Left ? WM_LBUTTONDOWN : b == TMouseButtonId::Right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
  if (!down) return base + 1;
  return dbl ? base + 2 : base;
}

TPoint TopLeft(const TRect& r) { return {r.Left, r.Top}; }

// The image of a larger window covers only its first kMaxSurfaceSide pixels
// each way: drawing beyond is clipped away, as outside any screen.
int ImageSide(int side) { return std::clamp(side, 0, kMaxSurfaceSide); }

}  // namespace

// Both sides are clamped first, so a 20000 x 600 window gets an image of 16384 x 600. A
// std::bad_alloc from the backend becomes EOutOfResources with the clamped size; other exceptions
// pass through.
TSurface TWindowSystem::NewImage(HWND window, const TRect& bounds, bool resize) {
  const int width = ImageSide(bounds.Width()), height = ImageSide(bounds.Height());
  try {
    return resize ? FBackend->ResizeSurface(window, width, height) : FBackend->CreateSurface(window, width, height);
  } catch (const std::bad_alloc&) {
    throw EOutOfResources("Not enough memory for a window image of " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels");
  }
}

namespace {

}  // namespace

// Creates the system on first use. The reference is good only until the next Reset.
TWindowSystem& TWindowSystem::Current() {
  auto& slot = CurrentSlot();
  if (!slot) slot = std::make_unique<TWindowSystem>();
  return *slot;
}

// Starts over with a new system; the exception handler is carried across, windows, timers and
// queue are not.
TWindowSystem& TWindowSystem::Reset(std::unique_ptr<TBackend> backend) {
  auto& slot = CurrentSlot();
  std::function<void(std::exception_ptr)> handler;
  if (slot) handler = slot->FExceptionHandler;
  // The old system goes first, so its windows and their images are gone before the new one exists.
  slot.reset();
  slot = std::make_unique<TWindowSystem>(std::move(backend));
  slot->FExceptionHandler = std::move(handler);
  return *slot;
}

TWindowSystem::TWindowSystem(std::unique_ptr<TBackend> backend)
    : FBackend(backend ? std::move(backend) : std::make_unique<TMemoryBackend>()) {
  // A one-pixel surface for device contexts that have no living window, so that their Surface
  // pointer stays valid.
  FNowhere.Pixels = &FNowherePixel;
  FNowhere.Width = 1;
  FNowhere.Height = 1;
  FNowhere.Stride = 4;
}

TWindowSystem::~TWindowSystem() {
  // Walks a copy, since DestroyWindow takes each handle out of FTopLevels.
  for (HWND top : std::vector<HWND>(FTopLevels)) DestroyWindow(top);
}

// Moves the living windows to another backend; null is ignored. The old images are freed while
// their backend still exists. The new ones hold nothing of the old contents, so every showing
// window is invalidated whole.
void TWindowSystem::SetBackend(std::unique_ptr<TBackend> backend) {
  if (!backend) return;
  for (HWND h : FTopLevels) FBackend->DestroySurface(h);
  FBackend = std::move(backend);
  for (HWND h : FTopLevels) {
    TWindow* w = Find(h);
    w->Surface = NewImage(h, w->Bounds, false);
    FBackend->SetWindowText(h, w->Text);
    if (w->MinWidth || w->MinHeight) FBackend->SetWindowMinSize(h, w->MinWidth, w->MinHeight);
    FBackend->ShowWindow(h, w->Visible);
    RefreshDCs(w);
    InvalidateRect(h, nullptr, true);
  }
}

// ---------------------------------------------------------------- windows

TWindowSystem::TWindow* TWindowSystem::Find(HWND window) const {
  // Also null for 0, which is how loops over Find(p->Parent) end at a top-level window.
  auto it = FWindows.find(window);
  return it == FWindows.end() ? nullptr : it->second.get();
}

// Null in gives null out, so Top(Find(h)) needs no check in between.
TWindowSystem::TWindow* TWindowSystem::Top(TWindow* w) const {
  while (w && w->Up) w = w->Up;
  return w;
}

// Returns 0 when the parent does not exist. A new child goes on top of its siblings. No message is
// sent from here, not even WM_CREATE.
HWND TWindowSystem::CreateWindow(const TCreateParams& params) {
  if (params.Parent && !Find(params.Parent)) return 0;
  auto rec = std::make_unique<TWindow>();
  TWindow* w = rec.get();
  w->Handle = HandleCounter()++;
  w->Parent = params.Parent;
  w->Up = params.Parent ? Find(params.Parent) : nullptr;
  w->Bounds = params.Bounds;
  w->Visible = params.Visible;
  w->Enabled = params.Enabled;
  w->Text = params.Text;
  w->Owner = params.Owner;
  w->Proc = params.Proc;
  w->Invalid = GetClientRect(0);
  FWindows[w->Handle] = std::move(rec);
  if (w->Parent) {
    w->Up->Children.push_back(w);
  } else {
    try {
      w->Surface = NewImage(w->Handle, w->Bounds, false);
    } catch (...) {
      // No image, no window: nothing of it stays behind.
      FBackend->DestroySurface(w->Handle);
      FWindows.erase(w->Handle);
      throw;
    }
    FTopLevels.push_back(w->Handle);
    FBackend->SetWindowText(w->Handle, w->Text);
    FBackend->ShowWindow(w->Handle, w->Visible);
  }
  // Set directly, because InvalidateRect skips hidden windows; a hidden one keeps this box until
  // it shows.
  w->Invalid = Rect(0, 0, w->Bounds.Width(), w->Bounds.Height());
  w->Erase = true;
  return w->Handle;
}

// Removes w and all below it, children first, together with whatever refers to them by handle. The
// caller must have taken w out of its parent's list or FTopLevels already, or a dangling entry
// would stay there. No WM_DESTROY is sent.
void TWindowSystem::DestroyTree(TWindow* w) {
  for (TWindow* c : std::vector<TWindow*>(w->Children)) DestroyTree(c);
  HWND h = w->Handle;
  std::erase_if(FTimers, [h](const TTimer& t) { return t.Window == h; });
  // Only posted messages have a fixed target. Queued mouse moves and buttons of a destroyed
  // top-level window are dropped by RouteInput, which no longer finds it.
  std::erase_if(FQueue, [h](const TQueued& q) { return q.Kind == TQueued::Posted && q.Hwnd == h; });
  if (FFocus == h) FFocus = 0;
  if (FActive == h) FActive = 0;
  if (FCapture == h) FCapture = 0;
  if (FLastClick.Window == h) FLastClick.Valid = false;
  FToPresent.erase(h);
  FPresentRects.erase(h);
  for (auto& dc : FDCs)
    if (dc->Window == h) dc->Window = 0;
  // A child's context draws on the top-level image. When that image goes, every context on it is
  // turned to FNowhere with an empty clip, so later drawing calls change nothing.
  if (!w->Parent) {
    for (auto& dc : FDCs)
      if (dc->Top == h) {
        dc->Dc.Surface = &FNowhere;
        dc->Dc.Clip = {};
        dc->Top = 0;
      }
    FBackend->DestroySurface(h);
  }
  FWindows.erase(h);
}

bool TWindowSystem::DestroyWindow(HWND window) {
  TWindow* w = Find(window);
  if (!w) return false;
  if (w->Parent) {
    InvalidateParentArea(w);
    // Listed once; a parent freeing its children goes last first.
    auto& siblings = w->Up->Children;
    auto it = std::find(siblings.rbegin(), siblings.rend(), w);
    // base() of a reverse iterator points one past its element, so next(it).base() is the forward
    // iterator to w itself.
    if (it != siblings.rend()) siblings.erase(std::next(it).base());
  } else {
    std::erase(FTopLevels, window);
  }
  DestroyTree(w);
  return true;
}

bool TWindowSystem::IsWindow(HWND window) const { return Find(window) != nullptr; }

HWND TWindowSystem::GetParent(HWND window) const {
  TWindow* w = Find(window);
  return w ? w->Parent : 0;
}

HWND TWindowSystem::GetTopLevel(HWND window) const {
  TWindow* w = Top(Find(window));
  return w ? w->Handle : 0;
}

// Bottom first, and a copy: the caller may destroy windows while walking it.
std::vector<HWND> TWindowSystem::GetChildren(HWND window) const {
  TWindow* w = Find(window);
  std::vector<HWND> handles;
  if (w)
    for (const TWindow* c : w->Children) handles.push_back(c->Handle);
  return handles;
}

std::vector<HWND> TWindowSystem::TopLevelWindows() const { return FTopLevels; }

void* TWindowSystem::GetWindowOwner(HWND window) const {
  TWindow* w = Find(window);
  return w ? w->Owner : nullptr;
}

// Moves the window with its whole subtree; parent 0 makes it top level. Bounds keep their numbers
// but count from the new parent: a window at (10, 20) lands at (10, 20) there.
bool TWindowSystem::SetParent(HWND window, HWND parent) {
  TWindow* w = Find(window);
  if (!w) return false;
  if (w->Parent == parent) return true;
  if (parent) {
    // No cycles: the new parent may not lie inside the window.
    for (TWindow* p = Find(parent); p; p = Find(p->Parent))
      if (p == w) return false;
    if (!Find(parent)) return false;
  }
  if (w->Parent) {
    InvalidateParentArea(w);
    std::erase(w->Up->Children, w);
  } else {
    std::erase(FTopLevels, window);
    // The image is about to be destroyed, so contexts on it are detached as in DestroyTree.
    for (auto& dc : FDCs)
      if (dc->Top == window) {
        dc->Dc.Surface = &FNowhere;
        dc->Dc.Clip = {};
        dc->Top = 0;
      }
    FBackend->DestroySurface(window);
    w->Surface = {};
  }
  w->Parent = parent;
  w->Up = parent ? Find(parent) : nullptr;
  if (parent) {
    w->Up->Children.push_back(w);
  } else {
    FTopLevels.push_back(window);
    w->Surface = NewImage(window, w->Bounds, false);
    FBackend->ShowWindow(window, w->Visible);
  }
  InvalidateRect(window, nullptr, true);
  return true;
}

// Crossed edges collapse to a width or height of 0, and unchanged bounds send nothing. WM_MOVE
// goes out before WM_SIZE, each only when that part changed.
bool TWindowSystem::MoveWindow(HWND window, const TRect& bounds) {
  TWindow* w = Find(window);
  if (!w) return false;
  TRect b = bounds;
  if (b.Right < b.Left) b.Right = b.Left;
  if (b.Bottom < b.Top) b.Bottom = b.Top;
  if (b == w->Bounds) return true;
  bool moved = b.Left != w->Bounds.Left || b.Top != w->Bounds.Top;
  bool resized = b.Width() != w->Bounds.Width() || b.Height() != w->Bounds.Height();
  // The new image first: when it cannot be had, the window keeps its place,
  // its size and its old image.
  if (!w->Parent && resized) {
    w->Surface = NewImage(window, b, true);
    RefreshDCs(w);
  }
  // Still with the old Bounds, so the parent repaints the place the window leaves.
  InvalidateParentArea(w);
  w->Bounds = b;
  w->Invalid = w->Invalid.Intersect(GetClientRect(window));
  InvalidateRect(window, nullptr, true);
  if (moved) SendMessage(window, WM_MOVE, 0, MakeLParam(b.Left, b.Top));
  // The WM_MOVE handler may have destroyed the window, hence the check.
  if (resized && IsWindow(window)) SendMessage(window, WM_SIZE, SIZE_RESTORED, MakeLParam(b.Width(), b.Height()));
  return true;
}

TRect TWindowSystem::GetWindowRect(HWND window) const {
  TWindow* w = Find(window);
  return w ? w->Bounds : TRect{};
}

TRect TWindowSystem::GetClientRect(HWND window) const {
  TWindow* w = Find(window);
  return w ? Rect(0, 0, w->Bounds.Width(), w->Bounds.Height()) : TRect{};
}

// Adds up Left and Top below the top-level window, whose own Bounds are screen coordinates. A
// child at (10, 20) in a panel at (5, 5) lies at (15, 25). The result is not clipped, and w must
// not be null.
TRect TWindowSystem::RectOnSurface(const TWindow* w) const {
  int x = 0, y = 0;
  for (const TWindow* p = w; p && p->Up; p = p->Up) {
    x += p->Bounds.Left;
    y += p->Bounds.Top;
  }
  return Bounds(x, y, w->Bounds.Width(), w->Bounds.Height());
}

// Every ancestor must be visible too; null counts as not showing.
bool TWindowSystem::Showing(const TWindow* w) const {
  for (const TWindow* p = w; p; p = p->Up)
    if (!p->Visible) return false;
  return w != nullptr;
}

TRect TWindowSystem::VisibleOnSurface(const TWindow* w) const {
  if (!w) return {};
  // One walk up: the rectangle moves into each parent's client area and is
  // cut to it, so deep nesting costs its depth, not the depth squared.
  TRect r = Rect(0, 0, w->Bounds.Width(), w->Bounds.Height());
  for (const TWindow* p = w; p->Up; p = p->Up) {
    if (!p->Visible) return {};
    // A window 100 wide at Left 80 in a parent 120 wide becomes 80..180 and is cut to 80..120.
    r = r.Offset(p->Bounds.Left, p->Bounds.Top).Intersect(Rect(0, 0, p->Up->Bounds.Width(), p->Up->Bounds.Height()));
  }
  // The loop ends before the top-level window, so its flag is tested here.
  if (!Top(const_cast<TWindow*>(w))->Visible) return {};
  return r;
}

// An unknown window gives the point back unchanged.
TPoint TWindowSystem::ClientToTopLevel(HWND window, TPoint p) const {
  TWindow* w = Find(window);
  if (!w) return p;
  TRect r = RectOnSurface(w);
  return {p.X + r.Left, p.Y + r.Top};
}

TPoint TWindowSystem::TopLevelToClient(HWND window, TPoint p) const {
  TWindow* w = Find(window);
  if (!w) return p;
  TRect r = RectOnSurface(w);
  return {p.X - r.Left, p.Y - r.Top};
}

// Returns the former visibility, and false for a window that does not exist.
bool TWindowSystem::ShowWindow(HWND window, bool visible) {
  TWindow* w = Find(window);
  if (!w) return false;
  bool was = w->Visible;
  if (was == visible) return was;
  // Before the flag changes, since InvalidateParentArea ignores a hidden window.
  if (!visible) InvalidateParentArea(w);
  w->Visible = visible;
  if (!w->Parent) FBackend->ShowWindow(window, visible);
  if (visible) {
    InvalidateRect(window, nullptr, true);
  } else {
    // Walks up from h, so a focused or capturing descendant counts as well as the window itself.
    auto inside = [&](HWND h) {
      for (TWindow* p = Find(h); p; p = Find(p->Parent))
        if (p == w) return true;
      return false;
    };
    if (FCapture && inside(FCapture)) ReleaseCapture();
    if (FFocus && inside(FFocus)) SetFocus(0);
  }
  return was;
}

bool TWindowSystem::IsWindowVisible(HWND window) const { return Showing(Find(window)); }

// Returns whether the window was disabled before. Children keep their own flags, yet get no input
// under a disabled parent because AcceptsInput looks at every ancestor.
bool TWindowSystem::EnableWindow(HWND window, bool enabled) {
  TWindow* w = Find(window);
  if (!w) return false;
  bool wasDisabled = !w->Enabled;
  if (w->Enabled == enabled) return wasDisabled;
  // Set before capture and focus are taken away, so AcceptsInput already refuses the window while
  // their handlers run.
  w->Enabled = enabled;
  if (!enabled) {
    auto inside = [&](HWND h) {
      for (TWindow* p = Find(h); p; p = Find(p->Parent))
        if (p == w) return true;
      return false;
    };
    if (FCapture && inside(FCapture)) ReleaseCapture();
    if (FFocus && inside(FFocus)) SetFocus(0);
  }
  SendMessage(window, WM_ENABLE, enabled ? 1 : 0, 0);
  return wasDisabled;
}

bool TWindowSystem::IsWindowEnabled(HWND window) const {
  TWindow* w = Find(window);
  return w && w->Enabled;
}

bool TWindowSystem::AcceptsInput(HWND window) const {
  TWindow* w = Find(window);
  if (!w) return false;
  for (TWindow* p = w; p; p = Find(p->Parent))
    if (!p->Enabled || !p->Visible) return false;
  return true;
}

// The text is kept for top-level windows too, so that SetBackend can pass it to a new backend.
bool TWindowSystem::SetWindowText(HWND window, const std::string& text) {
  TWindow* w = Find(window);
  if (!w) return false;
  w->Text = text;
  if (!w->Parent) FBackend->SetWindowText(window, text);
  return true;
}

// Negative values count as 0. MoveWindow does not apply this limit; for top-level windows it is
// passed to the backend.
bool TWindowSystem::SetWindowMinSize(HWND window, int width, int height) {
  TWindow* w = Find(window);
  if (!w) return false;
  w->MinWidth = std::max(width, 0);
  w->MinHeight = std::max(height, 0);
  if (!w->Parent) FBackend->SetWindowMinSize(window, w->MinWidth, w->MinHeight);
  return true;
}

TPoint TWindowSystem::GetWindowMinSize(HWND window) const {
  TWindow* w = Find(window);
  return w ? TPoint{w->MinWidth, w->MinHeight} : TPoint{};
}

std::string TWindowSystem::GetWindowText(HWND window) const {
  TWindow* w = Find(window);
  return w ? w->Text : std::string();
}

// Finds the deepest visible window under p, given relative to the top-level window. Disabled
// windows are found as well: RouteInput then drops a click on them instead of passing it to what
// lies below.
HWND TWindowSystem::WindowFromPoint(HWND topLevel, TPoint p) const {
  TWindow* w = Find(topLevel);
  if (!w || w->Parent || !w->Visible) return 0;
  if (!Rect(0, 0, w->Bounds.Width(), w->Bounds.Height()).Contains(p)) return 0;
  for (;;) {
    TWindow* hit = nullptr;
    // Children are listed bottom first, so the search runs backwards to meet the uppermost one.
    for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it) {
      TWindow* c = *it;
      if (c->Visible && c->Bounds.Contains(p)) {
        hit = c;
        break;
      }
    }
    if (!hit) return w->Handle;
    // Into the child's own coordinates for the next level: (50, 40) over a child at (30, 10)
    // becomes (20, 30).
    p = {p.X - hit->Bounds.Left, p.Y - hit->Bounds.Top};
    w = hit;
  }
}

// Last in the list is on top. A child must be repainted over its siblings; top-level windows have
// separate images, so only their order changes.
bool TWindowSystem::BringToTop(HWND window) {
  TWindow* w = Find(window);
  if (!w) return false;
  if (w->Up) {
    std::erase(w->Up->Children, w);
    w->Up->Children.push_back(w);
    InvalidateRect(window, nullptr, true);
  } else {
    std::erase(FTopLevels, window);
    FTopLevels.push_back(window);
  }
  return true;
}

// ---------------------------------------------------------------- messages

void TWindowSystem::ReportException(std::exception_ptr e) {
  // When the handler itself throws, its exception is printed in place of the first one, and the
  // message loop goes on.
  if (FExceptionHandler) {
    try {
      FExceptionHandler(e);
      return;
    } catch (...) {
      e = std::current_exception();
    }
  }
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    std::cerr << "Exception: " << ex.what() << std::endl;
  } catch (...) {
    std::cerr << "Exception: unknown error" << std::endl;
  }
}

// A missing window or procedure leaves Result untouched. An exception stops here, so the sender
// gets whatever Result was set before the throw.
void TWindowSystem::Deliver(HWND window, TMessage& m) {
  TWindow* w = Find(window);
  if (!w || !w->Proc) return;
  TWindowProc proc = w->Proc;  // the window may be destroyed by its own procedure
  try {
    proc(m);
  } catch (...) {
    ReportException(std::current_exception());
  }
}

// Runs the procedure at once, past the queue; the answer is 0 when the window does not exist.
LRESULT TWindowSystem::SendMessage(HWND window, unsigned msg, WPARAM wParam, LPARAM lParam) {
  TMessage m{msg, wParam, lParam, 0};
  Deliver(window, m);
  return m.Result;
}

void TWindowSystem::Enqueue(TQueued& q) {
  q.Time = Now();
  FQueue.push_back(q);
}

// Window 0 is accepted: DispatchMessage skips such a message, so only a loop that looks at the
// TMsg itself can act on it.
bool TWindowSystem::PostMessage(HWND window, unsigned msg, WPARAM wParam, LPARAM lParam) {
  if (window && !Find(window)) return false;
  TQueued q;
  q.Kind = TQueued::Posted;
  q.Hwnd = window;
  q.Msg = msg;
  q.W = wParam;
  q.L = lParam;
  Enqueue(q);
  return true;
}

// A flag, not a queue entry: WM_QUIT comes out only when the queue is empty, and a second call
// before that just replaces the exit code.
void TWindowSystem::PostQuitMessage(int exitCode) {
  FQuit = true;
  FExitCode = exitCode;
}

WPARAM TWindowSystem::MouseKeyFlags() const {
  WPARAM w = FButtonsDown;
  if (FKeysDown.count(VK_SHIFT)) w |= MK_SHIFT;
  if (FKeysDown.count(VK_CONTROL)) w |= MK_CONTROL;
  return w;
}

// Turns a queue entry into a message by the state of this moment. With apply it also records keys,
// buttons, the last click and the capture; without it nothing changes, so a peek can be repeated.
// nullopt means no window can take the input and the entry is to be dropped.
std::optional<TMsg> TWindowSystem::RouteInput(const TQueued& q, bool apply) {
  TMsg msg;
  msg.Time = q.Time;
  switch (q.Kind) {
    case TQueued::Posted:
      msg.Hwnd = q.Hwnd;
      msg.Message = q.Msg;
      msg.WParam = q.W;
      msg.LParam = q.L;
      return msg;
    case TQueued::MouseMove:
    case TQueued::MouseButton: {
      TWindow* top = Find(q.Hwnd);
      if (!top) return std::nullopt;
      // Screen coordinates serve as common ground, as the capture may belong to another top-level
      // window. With the window at (100, 50), point (10, 10) becomes (110, 60).
      TPoint screen{q.P.X + top->Bounds.Left, q.P.Y + top->Bounds.Top};
      HWND target = FCapture ? FCapture : WindowFromPoint(q.Hwnd, q.P);
      WPARAM keys = FButtonsDown;
      bool dbl = false;
      if (q.Kind == TQueued::MouseButton) {
        WPARAM flag = ButtonFlag(q.Button);
        // The message carries the buttons as they are after this event. The state is stored before
        // the target is checked, so a release over a disabled window still clears its button.
        keys = q.Down ? (keys | flag) : (keys & ~flag);
        if (apply) FButtonsDown = static_cast<unsigned>(keys);
      }
      if (!target || !AcceptsInput(target)) return std::nullopt;
      if (q.Kind == TQueued::MouseButton && q.Down) {
        const TLastClick& lc = FLastClick;
        // Same window, same button, soon enough and near enough, with the distance measured on the
        // screen.
        dbl = lc.Valid && lc.Window == target && lc.Button == q.Button && q.Time - lc.Time <= FDoubleClickTime &&
              std::abs(screen.X - lc.Where.X) <= kDoubleClickDistance &&
              std::abs(screen.Y - lc.Where.Y) <= kDoubleClickDistance;
        if (apply) {
          // A double click ends the pair: a third press starts a new one.
          if (dbl) FLastClick.Valid = false;
          else FLastClick = {target, q.Button, screen, q.Time, true};
          // A press captures the mouse, so the release reaches the same window wherever the
          // pointer has gone. DispatchMessage ends the capture once no button is down.
          if (!FCapture) FCapture = target;
        }
      }
      TWindow* tw = Find(target);
      TRect tr = RectOnSurface(tw);
      TWindow* ttop = Top(tw);
      // May lie outside the window while the mouse is captured: an x of -5 travels as 0xFFFB, and
      // PointX reads -5 again.
      TPoint client{screen.X - ttop->Bounds.Left - tr.Left, screen.Y - ttop->Bounds.Top - tr.Top};
      msg.Hwnd = target;
      msg.Message = q.Kind == TQueued::MouseMove ? WM_MOUSEMOVE : ButtonMessage(q.Button, q.Down, dbl);
      msg.WParam = keys | (FKeysDown.count(VK_SHIFT) ? MK_SHIFT : 0) | (FKeysDown.count(VK_CONTROL) ? MK_CONTROL : 0);
      msg.LParam = MakeLParam(client.X, client.Y);
      return msg;
    }
    case TQueued::MouseWheel: {
      // The wheel turns what is under the pointer (or what holds the mouse),
      // as on today's desktops; the focus takes it where nothing is.
      HWND target = FCapture;
      if (!target && Find(q.Hwnd)) target = WindowFromPoint(q.Hwnd, q.P);
      if (!target || !AcceptsInput(target)) target = FFocus ? FFocus : FActive;
      if (!target || !AcceptsInput(target)) return std::nullopt;
      msg.Hwnd = target;
      msg.Message = WM_MOUSEWHEEL;
      // The signed delta fills the high 16 bits: -120 becomes 0xFF88, and with just Shift held
      // WParam is 0xFF880004.
      msg.WParam = (static_cast<WPARAM>(static_cast<std::uint16_t>(q.Delta)) << 16) | MouseKeyFlags();
      // Relative to the top-level window under the pointer, unlike the client coordinates of the
      // other mouse messages.
      msg.LParam = MakeLParam(q.P.X, q.P.Y);
      return msg;
    }
    case TQueued::Key: {
      // Recorded even when no window takes the key; otherwise a key released without a target
      // would count as held.
      if (apply) {
        if (q.Down) FKeysDown.insert(q.Code);
        else FKeysDown.erase(q.Code);
      }
      // Without a focus the active top-level window gets the key.
      HWND target = FFocus ? FFocus : FActive;
      if (!target || !AcceptsInput(target)) return std::nullopt;
      msg.Hwnd = target;
      msg.Message = q.Down ? WM_KEYDOWN : WM_KEYUP;
      msg.WParam = q.Code;
      // Repeat count 1; a release also sets bits 30 and 31, was down and is going up, as on the
      // classic API.
      msg.LParam = q.Down ? 1 : static_cast<LPARAM>(0xC0000001u);
      return msg;
    }
    case TQueued::Char: {
      HWND target = FFocus ? FFocus : FActive;
      if (!target || !AcceptsInput(target)) return std::nullopt;
      msg.Hwnd = target;
      msg.Message = WM_CHAR;
      msg.WParam = q.Code;
      msg.LParam = 1;
      return msg;
    }
  }
  return std::nullopt;
}

// Parent first, then children from the bottom up, so each window paints before what lies above it.
// A hidden window keeps its whole subtree out of the search.
TWindowSystem::TWindow* TWindowSystem::NextToPaintUnder(TWindow* w) const {
  if (!w || !w->Visible) return nullptr;
  if (!w->Invalid.IsEmpty()) return w;
  for (TWindow* c : w->Children)
    if (TWindow* found = NextToPaintUnder(c)) return found;
  return nullptr;
}

TWindowSystem::TWindow* TWindowSystem::NextToPaint() const {
  for (HWND top : FTopLevels)
    if (TWindow* found = NextToPaintUnder(Find(top))) return found;
  return nullptr;
}

// Picks the earliest due timer, by Seq on a tie. The limit lets ProcessMessages leave out timers
// that come due after it began, so a fast timer cannot keep it running.
bool TWindowSystem::TakeTimer(TMsg& msg, bool remove, TMilliseconds limit) {
  TMilliseconds now = Now();
  TTimer* best = nullptr;
  for (TTimer& t : FTimers)
    if (t.Due <= limit && t.Due <= now && (!best || t.Due < best->Due || (t.Due == best->Due && t.Seq < best->Seq)))
      best = &t;
  if (!best) return false;
  msg = {};
  msg.Hwnd = best->Window;
  msg.Message = WM_TIMER;
  msg.WParam = best->Id;
  msg.Time = now;
  if (remove) {
    // One WM_TIMER per timer: a timer that fell behind skips the missed ticks.
    TMilliseconds next = best->Due + best->Interval;
    // Interval 100, due at 1000: taken at 1030 the next tick is 1100, still in step. Taken at
    // 1250, 1100 has passed, so the next is 1350.
    best->Due = next > now ? next : now + best->Interval;
  }
  return true;
}

bool TWindowSystem::Peek(TMsg& msg, bool remove, TMilliseconds timerLimit) {
  while (!FQueue.empty()) {
    TQueued q = FQueue.front();
    std::optional<TMsg> routed = RouteInput(q, remove);
    if (!routed) {
      if (!remove) RouteInput(q, true);  // dropped input still moves the key and button state
      FQueue.pop_front();
      continue;
    }
    if (remove) FQueue.pop_front();
    msg = *routed;
    return true;
  }
  // Not cleared here, whatever remove says: PeekMessage and GetMessage clear it themselves.
  if (FQuit) {
    msg = {};
    msg.Message = WM_QUIT;
    msg.WParam = static_cast<WPARAM>(FExitCode);
    return true;
  }
  // WM_PAINT is made from the invalid boxes, not queued; it comes again on every call until the
  // box is cleared.
  if (TWindow* w = NextToPaint()) {
    msg = {};
    msg.Hwnd = w->Handle;
    msg.Message = WM_PAINT;
    msg.Time = Now();
    return true;
  }
  // With nothing left to paint, the finished drawing goes to the backend before a timer runs or
  // the loop waits.
  FlushPresents();
  return TakeTimer(msg, remove, timerLimit);
}

bool TWindowSystem::PeekMessage(TMsg& msg, bool remove) {
  bool got = Peek(msg, remove, Now());
  if (got && remove && msg.Message == WM_QUIT) FQuit = false;
  return got;
}

// Also returns false, with an empty message, when PumpEvents returns false and nothing is queued
// or waiting to paint.
bool TWindowSystem::GetMessage(TMsg& msg) {
  for (;;) {
    if (Peek(msg, true, Now())) {
      if (msg.Message == WM_QUIT) {
        FQuit = false;
        return false;
      }
      return true;
    }
    std::optional<TMilliseconds> due = NextTimerDue();
    // Wait at most until the next timer: 0 when it is already late, -1 when there is none.
    TMilliseconds wait = due ? std::max<TMilliseconds>(0, *due - Now()) : -1;
    if (!FBackend->PumpEvents(*this, wait) && FQueue.empty() && !NextToPaint()) {
      msg = {};
      return false;
    }
  }
}

void TWindowSystem::DispatchMessage(const TMsg& msg) {
  if (!msg.Hwnd) return;
  TWindow* w = Find(msg.Hwnd);
  if (!w) return;
  TMessage m{msg.Message, msg.WParam, msg.LParam, 0};
  if (msg.Message == WM_PAINT) {
    int before = w->PaintCount;
    // A plain counter is enough, as Deliver catches what the handler throws and the decrement is
    // reached.
    ++FPaintDepth;
    Deliver(msg.Hwnd, m);
    --FPaintDepth;
    // A window that does not paint is taken as painted, or the queue would
    // hand out its WM_PAINT for ever.
    if (TWindow* after = Find(msg.Hwnd); after && after->PaintCount == before) {
      after->Invalid = {};
      after->Erase = false;
    }
    return;
  }
  Deliver(msg.Hwnd, m);
  // The capture ends after the handler has seen the release, and only with the last button: with
  // left and right held, letting go of left keeps it.
  bool release = msg.Message == WM_LBUTTONUP || msg.Message == WM_RBUTTONUP || msg.Message == WM_MBUTTONUP;
  if (release && FButtonsDown == 0 && FCapture) ReleaseCapture();
}

// Dispatches what is ready and returns the number of messages. It neither waits nor asks the
// backend for events.
int TWindowSystem::ProcessMessages() {
  TMilliseconds limit = Now();
  int n = 0;
  TMsg msg;
  while (Peek(msg, true, limit)) {
    if (msg.Message == WM_QUIT) break;  // stays pending for the loop that owns it
    DispatchMessage(msg);
    ++n;
  }
  // Needed after the break for WM_QUIT, where Peek returns before its own flush.
  FlushPresents();
  return n;
}

// Stops the clock at each due time on the way. From 0 to 1000, a timer due at 300 with interval
// 300 runs at 300, 600 and 900. Negative ms counts as 0.
void TWindowSystem::Advance(TMilliseconds ms) {
  auto* clock = dynamic_cast<TVirtualClock*>(&Clock());
  if (!clock) throw EInvalidOperation("Time can only be advanced on a virtual clock");
  TMilliseconds target = clock->Now() + std::max<TMilliseconds>(ms, 0);
  // Work already waiting runs before time moves.
  ProcessMessages();
  for (;;) {
    // Asked afresh each round, so timers set or killed by the last handlers count.
    std::optional<TMilliseconds> due = NextTimerDue();
    if (!due || *due > target) break;
    clock->SetNow(*due);
    ProcessMessages();
  }
  clock->SetNow(target);
  ProcessMessages();
}

// ---------------------------------------------------------------- timers

UINT_PTR TWindowSystem::SetTimer(HWND window, UINT_PTR id, unsigned intervalMs) {
  // While FFailTimers is above 0, each call uses up one and returns 0 without starting a timer.
  if (FFailTimers > 0) {
    --FFailTimers;
    return 0;
  }
  if (!Find(window) || id == 0) return 0;
  intervalMs = std::max(intervalMs, kMinimumTimerInterval);
  TMilliseconds due = Now() + intervalMs;
  for (TTimer& t : FTimers)
    if (t.Window == window && t.Id == id) {
      // Same window and id: the running timer starts over from now with the new interval and keeps
      // its Seq, instead of a second one ticking beside it.
      t.Interval = intervalMs;
      t.Due = due;
      return id;
    }
  FTimers.push_back({window, id, intervalMs, due, ++FTimerSeq});
  return id;
}

bool TWindowSystem::KillTimer(HWND window, UINT_PTR id) {
  auto n = std::erase_if(FTimers, [&](const TTimer& t) { return t.Window == window && t.Id == id; });
  return n > 0;
}

bool TWindowSystem::HasTimer(HWND window, UINT_PTR id) const {
  return std::any_of(FTimers.begin(), FTimers.end(),
                     [&](const TTimer& t) { return t.Window == window && t.Id == id; });
}

// May lie in the past when a timer has fallen behind; empty without timers.
std::optional<TMilliseconds> TWindowSystem::NextTimerDue() const {
  std::optional<TMilliseconds> best;
  for (const TTimer& t : FTimers)
    if (!best || t.Due < *best) best = t.Due;
  return best;
}

// ---------------------------------------------------------------- focus, capture, input

HWND TWindowSystem::SetFocus(HWND window) {
  // WM_KILLFOCUS goes out while FFocus still names the old window, WM_SETFOCUS once it names the
  // new one. A window that cannot take input gives 0 and leaves the focus alone.
  HWND old = FFocus;
  if (window == old) return old;
  if (window && (!AcceptsInput(window))) return 0;
  if (old && Find(old)) {
    SendMessage(old, WM_KILLFOCUS, window, 0);
    if (FFocus != old) return old;  // the handler moved the focus itself
  }
  // Asked again, since the WM_KILLFOCUS handler may have hidden, disabled or destroyed the window;
  // then nobody has the focus.
  if (window && !AcceptsInput(window)) {
    FFocus = 0;
    return old;
  }
  FFocus = window;
  if (window) {
    FActive = GetTopLevel(window);
    SendMessage(window, WM_SETFOCUS, old, 0);
  }
  return old;
}

HWND TWindowSystem::SetCapture(HWND window) {
  // An unknown window changes nothing. The former holder is told after FCapture has changed, with
  // the new holder in LParam.
  HWND old = FCapture;
  if (window && !Find(window)) return old;
  FCapture = window;
  if (old && old != window) SendMessage(old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(window));
  return old;
}

bool TWindowSystem::ReleaseCapture() {
  HWND old = FCapture;
  // Cleared before the message, so a handler that calls ReleaseCapture again does not recurse.
  FCapture = 0;
  if (old) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return true;
}

// Mouse buttons are asked for by key codes too but live in FButtonsDown. The state follows the
// messages taken from the queue, not the moment of injection.
bool TWindowSystem::GetKeyState(unsigned vk) const {
  switch (vk) {
    case 0x01: return FButtonsDown & MK_LBUTTON;
    case 0x02: return FButtonsDown & MK_RBUTTON;
    case 0x04: return FButtonsDown & MK_MBUTTON;
  }
  return FKeysDown.count(vk) > 0;
}

void TWindowSystem::InjectMouseMove(HWND topLevel, TPoint p) {
  TQueued q;
  q.Kind = TQueued::MouseMove;
  q.Hwnd = topLevel;
  q.P = p;
  Enqueue(q);
}

void TWindowSystem::InjectMouseButton(HWND topLevel, TPoint p, TMouseButtonId button, bool down) {
  TQueued q;
  q.Kind = TQueued::MouseButton;
  q.Hwnd = topLevel;
  q.P = p;
  q.Button = button;
  q.Down = down;
  Enqueue(q);
}

void TWindowSystem::InjectMouseWheel(HWND topLevel, TPoint p, int delta) {
  TQueued q;
  q.Kind = TQueued::MouseWheel;
  q.Hwnd = topLevel;
  q.P = p;
  q.Delta = delta;
  Enqueue(q);
}

void TWindowSystem::InjectKey(unsigned vk, bool down) {
  TQueued q;
  q.Kind = TQueued::Key;
  q.Code = vk;
  q.Down = down;
  Enqueue(q);
}

// WM_KEYDOWN produces no WM_CHAR here, so typed text must be injected through this call.
void TWindowSystem::InjectChar(unsigned ch) {
  TQueued q;
  q.Kind = TQueued::Char;
  q.Code = ch;
  Enqueue(q);
}

// ---------------------------------------------------------------- painting

void TWindowSystem::InvalidateOnSurface(TWindow* w, TPoint origin, const TRect& s, bool erase, bool siblings) {
  // s is a rectangle on the image and origin is where w starts on it. The part w covers is marked,
  // then passed down to its children and, when siblings is set, to the windows above it.
  const TRect onSurface = Bounds(origin.X, origin.Y, w->Bounds.Width(), w->Bounds.Height());
  TRect mine = s.Intersect(onSurface);
  if (mine.IsEmpty()) return;
  // Stored in client coordinates: for a window at (10, 20) the box (15, 25)-(30, 40) becomes (5,
  // 5)-(20, 20).
  w->Invalid = w->Invalid.Union(mine.Offset(-origin.X, -origin.Y));
  w->Erase = w->Erase || erase;
  // The update region is one box: the window paints all of it, also between
  // two small invalid places, so what lies above it repaints all of it too.
  mine = w->Invalid.Offset(origin.X, origin.Y);
  // Each child's origin follows from this one: no walk up per descendant.
  for (TWindow* c : w->Children)
    InvalidateOnSurface(c, {origin.X + c->Bounds.Left, origin.Y + c->Bounds.Top}, mine, erase, false);
  if (siblings && w->Up) {
    // Later siblings lie above this window: they paint after it, so they
    // must repaint where it does.
    const TPoint parentOrigin{origin.X - w->Bounds.Left, origin.Y - w->Bounds.Top};
    auto& list = w->Up->Children;
    auto it = std::find(list.begin(), list.end(), w);
    if (it != list.end())
      for (++it; it != list.end(); ++it)
        if (TWindow* sw = *it; sw->Visible)
          InvalidateOnSurface(sw, {parentOrigin.X + sw->Bounds.Left, parentOrigin.Y + sw->Bounds.Top}, mine, erase,
                              false);
  }
}

// Bounds are already in the parent's coordinates. Call this while Parent, Visible and Bounds still
// describe the place to be repainted.
void TWindowSystem::InvalidateParentArea(TWindow* w) {
  if (!w->Parent || !w->Visible) return;
  TRect b = w->Bounds;
  InvalidateRect(w->Parent, &b, true);
}

bool TWindowSystem::InvalidateRect(HWND window, const TRect* r, bool erase) {
  TWindow* w = Find(window);
  if (!w) return false;
  // A window that is not showing paints nothing; showing it invalidates it
  // whole. Skipping here keeps building a hidden form linear in its controls.
  if (!Showing(w)) return true;
  TRect origin = RectOnSurface(w);
  // Client coordinates move onto the image, where the areas of different windows can be compared;
  // null takes the whole window.
  TRect s = r ? r->Offset(origin.Left, origin.Top) : origin;
  InvalidateOnSurface(w, TopLeft(origin), s, erase, true);
  return true;
}

bool TWindowSystem::ValidateRect(HWND window, const TRect* r) {
  TWindow* w = Find(window);
  if (!w) return false;
  // r must cover the whole box: (0, 0)-(15, 30) leaves a box of (10, 10)-(20, 20) as it is.
  bool covers = r && r->Left <= w->Invalid.Left && r->Top <= w->Invalid.Top &&
                r->Right >= w->Invalid.Right && r->Bottom >= w->Invalid.Bottom;
  if (!r || covers) {
    w->Invalid = {};
    w->Erase = false;
  }
  // A partial validation keeps the bounding rectangle: the region is one box.
  return true;
}

bool TWindowSystem::GetUpdateRect(HWND window, TRect& r) const {
  TWindow* w = Find(window);
  r = w ? w->Invalid : TRect{};
  return !r.IsEmpty();
}

// Goes through DispatchMessage, which clears the box of a window that does not paint; UpdateWindow
// would otherwise meet the same window again and again.
void TWindowSystem::PaintNow(TWindow* w) {
  HWND h = w->Handle;
  TMsg msg;
  msg.Hwnd = h;
  msg.Message = WM_PAINT;
  msg.Time = Now();
  DispatchMessage(msg);
}

bool TWindowSystem::UpdateWindow(HWND window) {
  TWindow* w = Find(window);
  if (!w) return false;
  // An invalid ancestor paints over this window when its turn comes: it
  // paints first, so that what is painted now stays.
  HWND root = window;
  // The last match wins, so root ends as the topmost invalid ancestor.
  for (TWindow* p = w->Up; p; p = p->Up)
    if (!p->Invalid.IsEmpty()) root = p->Handle;
  // Parents first: repaint while anything in this subtree is invalid.
  for (int guard = 0; guard < 10000; ++guard) {
    // A handler may have destroyed the ancestor. The limit on rounds ends the loop when painting
    // keeps invalidating something.
    if (!Find(root)) root = window;
    TWindow* next = NextToPaintUnder(Find(root));
    if (!next || !Showing(next)) break;
    PaintNow(next);
    if (!Find(window)) break;
  }
  FlushPresents();
  return true;
}

// Window 0 gives a context whose empty clip lets nothing be drawn; a missing window gives null.
// Origin is worked out once, so a context held while its window moves keeps the old place.
// ReleaseDC must follow, as it also puts the drawing up for presenting.
HDC TWindowSystem::GetDC(HWND window) {
  auto dc = std::make_unique<TDC>();
  if (window == 0) {
    dc->Dc.Surface = &FNowhere;
  } else {
    TWindow* w = Find(window);
    if (!w) return nullptr;
    TWindow* top = Top(w);
    dc->Window = window;
    dc->Top = top->Handle;
    dc->Dc.Surface = &top->Surface;
    dc->Dc.Origin = TopLeft(RectOnSurface(w));
    dc->Dc.Clip = VisibleOnSurface(w);
  }
  // Still valid after the move: only the owning pointer changes place, not the record.
  HDC h = &dc->Dc;
  FDCs.push_back(std::move(dc));
  return h;
}

int TWindowSystem::ReleaseDC(HWND, HDC dc) {
  auto it = std::find_if(FDCs.begin(), FDCs.end(), [dc](const auto& d) { return &d->Dc == dc; });
  if (it == FDCs.end()) return 0;
  const TSurface* image = (*it)->Dc.Surface;
  // What was really drawn is not tracked, so the whole clip counts as drawn.
  const TRect drawn = image ? (*it)->Dc.Clip.Intersect(Rect(0, 0, image->Width, image->Height)) : TRect{};
  if ((*it)->Top && !drawn.IsEmpty()) {
    HWND top = (*it)->Top;
    FToPresent.insert(top);
    FPresentRects[top] = FPresentRects[top].Union(drawn);
  }
  FDCs.erase(it);
  return 1;
}

HDC TWindowSystem::BeginPaint(HWND window, TPaintStruct& ps) {
  TWindow* w = Find(window);
  ps = {};
  if (!w) return nullptr;
  HDC dc = GetDC(window);
  TRect origin = RectOnSurface(w);
  ps.Paint = w->Invalid;
  ps.Erase = w->Erase;
  // Drawing is held to what is both visible and invalid.
  dc->Clip = dc->Clip.Intersect(w->Invalid.Offset(origin.Left, origin.Top));
  ps.Dc = dc;
  // Cleared at the start, not in EndPaint, so an InvalidateRect during painting leads to another
  // WM_PAINT.
  w->Invalid = {};
  w->Erase = false;
  ++w->PaintCount;
  return dc;
}

bool TWindowSystem::EndPaint(HWND window, const TPaintStruct& ps) {
  return ps.Dc && ReleaseDC(window, ps.Dc) != 0;
}

// Points into the window's record: a resize updates it in place, destroying the window ends it.
// Null for a child.
TSurface* TWindowSystem::GetSurface(HWND topLevel) {
  TWindow* w = Find(topLevel);
  return w && !w->Parent ? &w->Surface : nullptr;
}

void TWindowSystem::RefreshDCs(TWindow* top) {
  // DCs point at the window's TSurface, which was updated in place; only
  // clips may now lie outside a smaller image.
  for (auto& dc : FDCs)
    if (dc->Top == top->Handle)
      dc->Dc.Clip = dc->Dc.Clip.Intersect(Rect(0, 0, top->Surface.Width, top->Surface.Height));
}

void TWindowSystem::FlushPresents() {
  if (FToPresent.empty()) return;
  std::set<HWND> tops;
  // Swapped out first, so a context released during Present adds to a fresh set, not to the one
  // being walked.
  tops.swap(FToPresent);
  for (HWND top : tops) {
    TRect r = FPresentRects[top];
    FPresentRects.erase(top);
    if (Find(top)) FBackend->Present(top, r);
  }
}

// Works in surface coordinates, cut to the destination's clip and both images; the source's Clip
// plays no part. A copy with nothing left to do still returns true.
bool TWindowSystem::BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy,
                           unsigned rop) {
  if (!dst || !src || rop != SRCCOPY || !dst->Surface || !src->Surface) return false;
  const TSurface& ds = *dst->Surface;
  const TSurface& ss = *src->Surface;
  if (!ds.Pixels || !ss.Pixels || width <= 0 || height <= 0) return true;
  TRect d = Bounds(x + dst->Origin.X, y + dst->Origin.Y, width, height);
  // Copying from x 5 to x 20 with both origins at 0 gives dx = -15, so destination column 20 reads
  // source column 5.
  int dx = sx + src->Origin.X - d.Left;  // source = dest + (dx, dy)
  int dy = sy + src->Origin.Y - d.Top;
  TRect clip = d.Intersect(dst->Clip).Intersect(Rect(0, 0, ds.Width, ds.Height));
  // The source image seen from the destination: with dx = -15 and a source 100 wide, only columns
  // 15 to 114 can be filled.
  clip = clip.Intersect(Rect(0, 0, ss.Width, ss.Height).Offset(-dx, -dy));
  if (clip.IsEmpty()) return true;
  if (ds.Scale != 1.0 || ss.Scale != 1.0) {
    // Device pixels: each destination pixel takes the source pixel under its
    // centre (a glyph of scale 1 doubles on a surface of scale 2).
    const int x0 = ds.ToDevice(clip.Left), x1 = ds.ToDevice(clip.Right);
    const int y0 = ds.ToDevice(clip.Top), y1 = ds.ToDevice(clip.Bottom);
    const int cols = x1 - x0, rows = y1 - y0;
    if (cols <= 0 || rows <= 0) return true;
    auto source = [&](int dev, int lo, int hi, int shift, int sourceLimit) {
      // The logical point under the device pixel's centre, kept in the clip.
      const double logical = std::clamp((dev + 0.5) / ds.Scale, static_cast<double>(lo), hi - 1e-9);
      // From scale 1 to scale 2 without a shift, device pixels 6 and 7 have their centres at 3.25
      // and 3.75, and both read source column 3.
      const int s = static_cast<int>(std::floor((logical + shift) * ss.Scale));
      return std::clamp(s, 0, sourceLimit - 1);
    };
    std::vector<int> sourceX(static_cast<std::size_t>(cols));
    for (int x = 0; x < cols; ++x) sourceX[static_cast<std::size_t>(x)] = source(x0 + x, clip.Left, clip.Right, dx, ss.DeviceWidth());
    // Everything is read before anything is written, so source and destination may overlap on one
    // surface.
    std::vector<std::uint32_t> copy(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    for (int y = 0; y < rows; ++y) {
      const std::uint32_t* from = ss.Row(source(y0 + y, clip.Top, clip.Bottom, dy, ss.DeviceHeight()));
      for (int x = 0; x < cols; ++x) copy[static_cast<std::size_t>(y) * cols + x] = from[sourceX[static_cast<std::size_t>(x)]];
    }
    for (int y = 0; y < rows; ++y)
      std::memcpy(ds.Row(y0 + y) + x0, &copy[static_cast<std::size_t>(y) * cols], static_cast<std::size_t>(cols) * 4);
    return true;
  }
  std::size_t bytes = static_cast<std::size_t>(clip.Width()) * 4;
  bool sameSurface = ds.Pixels == ss.Pixels;
  auto copyRow = [&](int row) {
    // memmove, because source and destination can overlap within a row when dy is 0.
    std::memmove(ds.Row(row) + clip.Left, ss.Row(row + dy) + clip.Left + dx, bytes);
  };
  // On one surface copy rows in the order that reads each source row before
  // it is overwritten.
  if (sameSurface && dy < 0) {
    // With dy = -1 row 5 takes row 4, which must still be unwritten, so the bottom row goes first.
    for (int row = clip.Bottom - 1; row >= clip.Top; --row) copyRow(row);
  } else {
    for (int row = clip.Top; row < clip.Bottom; ++row) copyRow(row);
  }
  return true;
}

bool TWindowSystem::FillSolidRect(HDC dc, const TRect& r, std::uint32_t pixel) {
  if (!dc || !dc->Surface || !dc->Surface->Pixels) return false;
  const TSurface& s = *dc->Surface;
  TRect f = r.Offset(dc->Origin.X, dc->Origin.Y).Intersect(dc->Clip).Intersect(Rect(0, 0, s.Width, s.Height));
  // Edges are converted, not sizes, so neighbours meet: at scale 1.25 logical 1..2 and 2..3 become
  // device 1..3 and 3..4.
  FillSurfaceRect(s, Rect(s.ToDevice(f.Left), s.ToDevice(f.Top), s.ToDevice(f.Right), s.ToDevice(f.Bottom)), pixel);
  return true;
}

}  // namespace plat
