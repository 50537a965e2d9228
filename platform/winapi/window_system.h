#pragma once
#include "platform/winapi/winapi_export.h"
// TWindowSystem: the one object that holds every piece of window state - the
// window table, the message queue, timers, focus, capture, double-click memory,
// the clock and the backend. The classic functions of winapi.h act on
// TWindowSystem::Current(); tests call TWindowSystem::Reset() for a fresh one.
//
// Coordinates: a window's bounds are in its parent's client coordinates (a
// top-level window's in screen coordinates); a window has no frame, so its
// client area is its whole rectangle. Children are kept bottom first.
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/winapi/backend.h"
#include "platform/winapi/clock.h"
#include "platform/winapi/messages.h"
#include "platform/winapi/types.h"

namespace plat {

/// An unsigned integer as wide as a pointer (timer ids).
using UINT_PTR = std::uintptr_t;

// A retrieved message.
struct LC_WINAPI_API TMsg {
  /// The window it is for (0: a thread message such as WM_QUIT).
  HWND Hwnd = 0;
  /// The message code (WM_...).
  unsigned Message = WM_NULL;
  /// The message's parameters.
  ///@{
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  ///@}
  /// The clock's time (ms) when it was queued.
  TMilliseconds Time = 0;
};

/// What BeginPaint gives: the device context and the rectangle to paint.
struct LC_WINAPI_API TPaintStruct {
  /// The device context to paint with; owned by the window system until EndPaint.
  HDC Dc = nullptr;
  TRect Paint;  // client coordinates
  /// The background needs erasing first.
  bool Erase = false;
};

// The window procedure. The system copies it before each call, so a procedure
// may destroy its own window.
using TWindowProc = std::function<void(TMessage&)>;

/// How a window is created: class, style, parent and bounds.
struct LC_WINAPI_API TCreateParams {
  HWND Parent = 0;  // 0: a top-level window with an image of its own
  /// Position and size, in the parent's client coordinates (pixels).
  TRect Bounds;
  /// Shown, and taking input, from the start.
  ///@{
  bool Visible = true;
  bool Enabled = true;
  ///@}
  /// The mouse goes through to what lies below (a hint over a control).
  bool MouseTransparent = false;
  /// The window's text (caption), UTF-8.
  std::string Text;
  void* Owner = nullptr;  // the control behind the window, opaque here
  /// Receives every message sent or dispatched to the window.
  TWindowProc Proc;
};

/// A mouse button, for injected input.
enum class TMouseButtonId { Left, Right, Middle };

/// BitBlt's only raster operation: copy the source.
constexpr unsigned SRCCOPY = 0x00CC0020;
/// WM_SIZE's wParam for a plain resize.
constexpr unsigned SIZE_RESTORED = 0;
/// Two clicks within this many ms (and kDoubleClickDistance pixels) make a double click.
constexpr TMilliseconds kDefaultDoubleClickTime = 500;
/// How far (pixels, each way) the second click of a double click may land from the first.
constexpr int kDoubleClickDistance = 4;
/// Timer intervals below this many ms are raised to it.
constexpr unsigned kMinimumTimerInterval = 10;

/// All window state: windows, the message queue, timers, focus, capture, the clock and the backend.
class LC_WINAPI_API TWindowSystem {
 public:
  // The current system, created on first use with a TMemoryBackend.
  static TWindowSystem& Current();
  // Replaces the current system by a fresh one (all windows and timers gone).
  static TWindowSystem& Reset(std::unique_ptr<TBackend> backend = nullptr);

  /// Takes ownership of backend; nullptr: a TMemoryBackend.
  explicit TWindowSystem(std::unique_ptr<TBackend> backend = nullptr);
  ~TWindowSystem();
  TWindowSystem(const TWindowSystem&) = delete;
  TWindowSystem& operator=(const TWindowSystem&) = delete;

  /// The backend; owned by the window system.
  TBackend& Backend() { return *FBackend; }
  // Top-level images move to the new backend (their pixels are repainted).
  void SetBackend(std::unique_ptr<TBackend> backend);
  /// The backend's clock, and its time in ms.
  ///@{
  TClock& Clock() { return FBackend->Clock(); }
  TMilliseconds Now() { return FBackend->Clock().Now(); }
  ///@}

  // An exception escaping a window procedure goes here; without a handler
  // it is reported on stderr. Delivery always goes on.
  void SetExceptionHandler(std::function<void(std::exception_ptr)> handler) {
    FExceptionHandler = std::move(handler);
  }

  // ---- windows
  // A top-level window's image covers at most kMaxSurfaceSide pixels each
  // way; a larger window keeps its size and draws nothing past its image.
  // When the image's memory cannot be had, CreateWindow and MoveWindow raise
  // EOutOfResources naming the size and leave the window as it was (none).
  HWND CreateWindow(const TCreateParams& params);
  // Destroys the window and its children without sending them anything: the
  // controls behind them are going away. Their timers and queued messages go.
  bool DestroyWindow(HWND window);
  /// The handle names a live window.
  bool IsWindow(HWND window) const;
  /// The parent window; 0 for a top-level or unknown window.
  HWND GetParent(HWND window) const;
  /// The top-level window that holds the window (itself when top-level).
  HWND GetTopLevel(HWND window) const;
  /// The direct children, bottom to top.
  std::vector<HWND> GetChildren(HWND window) const;
  /// Every top-level window.
  std::vector<HWND> TopLevelWindows() const;
  /// TCreateParams::Owner of the window; nullptr for unknown handles.
  void* GetWindowOwner(HWND window) const;
  // Moves a window under another parent (0: makes it top-level).
  bool SetParent(HWND window, HWND parent);
  // Sends WM_MOVE and WM_SIZE (synchronously) when position or size change.
  bool MoveWindow(HWND window, const TRect& bounds);
  TRect GetWindowRect(HWND window) const;  // in the parent's client coordinates
  TRect GetClientRect(HWND window) const;  // (0, 0, width, height)
  // Client point to the top-level window's image coordinates and back.
  TPoint ClientToTopLevel(HWND window, TPoint p) const;
  /// A point of the top-level window's image in the window's client coordinates.
  TPoint TopLevelToClient(HWND window, TPoint p) const;
  /// Shows or hides the window (and so its children); false for unknown handles.
  bool ShowWindow(HWND window, bool visible);
  // The window and all its ancestors are visible.
  bool IsWindowVisible(HWND window) const;
  /// Sets the window's own enabled flag; false for unknown handles.
  bool EnableWindow(HWND window, bool enabled);
  bool IsWindowEnabled(HWND window) const;  // the window's own flag
  // The window and all its ancestors are enabled: the window may get input.
  bool AcceptsInput(HWND window) const;
  /// The window's text (UTF-8); the backend shows a top-level one as its title.
  ///@{
  bool SetWindowText(HWND window, const std::string& text);
  std::string GetWindowText(HWND window) const;
  ///@}
  /// The smallest size (pixels; 0 for no limit) a screen lets the user give
  /// a top-level window; told to the backend.
  bool SetWindowMinSize(HWND window, int width, int height);
  /// X the minimum width, Y the minimum height; 0, 0 for none.
  TPoint GetWindowMinSize(HWND window) const;
  // The deepest visible window under a point of a top-level window's image.
  HWND WindowFromPoint(HWND topLevel, TPoint p) const;
  // Brings a window to the top of its siblings.
  bool BringToTop(HWND window);

  // ---- messages
  /// Calls the window's procedure now and returns its result (0 for unknown handles).
  LRESULT SendMessage(HWND window, unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
  /// Queues the message for the loop; false for an unknown window (0: a thread message).
  bool PostMessage(HWND window, unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
  /// Queues WM_QUIT: GetMessage then returns false, and ExitCode gives exitCode.
  void PostQuitMessage(int exitCode);
  // Next message by priority: posted messages and input in arrival order,
  // then WM_PAINT for invalid visible windows (parents first), then WM_TIMER
  // for due timers. With remove=false the message stays queued.
  bool PeekMessage(TMsg& msg, bool remove = true);
  // Waits for a message. False on WM_QUIT or when nothing can ever arrive.
  bool GetMessage(TMsg& msg);
  /// Hands a retrieved message to its window's procedure.
  void DispatchMessage(const TMsg& msg);
  // Dispatches until nothing is pending; timers count as pending when they
  // were due as the call began. Returns the number of messages dispatched.
  int ProcessMessages();
  // Virtual clock only: moves time on by `ms`, stopping at each timer's due
  // time to deliver it and run the message loop, then processes what is left.
  void Advance(TMilliseconds ms);
  /// WM_QUIT was posted, and with what exit code.
  ///@{
  bool QuitPosted() const { return FQuit; }
  int ExitCode() const { return FExitCode; }
  ///@}

  // ---- timers
  // Returns `id` (non-zero) or 0 on failure: no such window, id 0, or a
  // failure asked for with FailNextSetTimer. Setting an existing id replaces
  // its interval and restarts it. At most one WM_TIMER per timer is ever due.
  UINT_PTR SetTimer(HWND window, UINT_PTR id, unsigned intervalMs);
  /// Stops the timer: no WM_TIMER comes from it after; false when there is none.
  bool KillTimer(HWND window, UINT_PTR id);
  // Test hook: the next `count` calls of SetTimer fail.
  void FailNextSetTimer(int count = 1) { FFailTimers = count; }
  /// The window has a timer of that id.
  bool HasTimer(HWND window, UINT_PTR id) const;
  /// The clock time (ms) the earliest timer is due; none without timers.
  std::optional<TMilliseconds> NextTimerDue() const;

  // ---- focus, capture, keyboard state
  // Sends WM_KILLFOCUS to the old and WM_SETFOCUS to the new window. A window
  // that cannot take input cannot take the focus (returns 0, nothing changes).
  HWND SetFocus(HWND window);
  /// The window with the keyboard focus (0: none).
  HWND GetFocus() const { return FFocus; }
  /// The active top-level window (0: none).
  HWND GetActiveWindow() const { return FActive; }
  /// Sends all mouse input to the window until released; returns the previous capture. The old one gets WM_CAPTURECHANGED.
  HWND SetCapture(HWND window);
  /// Ends the capture.
  bool ReleaseCapture();
  /// The window holding the mouse capture (0: none).
  HWND GetCapture() const { return FCapture; }
  bool GetKeyState(unsigned vk) const;  // true while held
  /// The longest time (ms) between the two clicks of a double click.
  ///@{
  void SetDoubleClickTime(TMilliseconds ms) { FDoubleClickTime = ms; }
  TMilliseconds GetDoubleClickTime() const { return FDoubleClickTime; }
  ///@}

  // ---- input, as a backend or a test driver delivers it. Queued like posted
  // messages; routed (hit test, capture, double click) when retrieved.
  void InjectMouseMove(HWND topLevel, TPoint p);
  /// A button pressed (down) or released at p, in the top-level image's pixels.
  void InjectMouseButton(HWND topLevel, TPoint p, TMouseButtonId button, bool down);
  /// A wheel turn at p; delta goes to WM_MOUSEWHEEL as it stands.
  void InjectMouseWheel(HWND topLevel, TPoint p, int delta);
  /// A key (virtual-key code) pressed or released; goes to the focused window.
  void InjectKey(unsigned vk, bool down);
  /// A typed character; goes to the focused window as WM_CHAR.
  void InjectChar(unsigned ch);

  // ---- painting
  // r in client coordinates; nullptr: the whole window. Descendants and
  // overlapping later siblings are invalidated with it, so that paints (which
  // go parents first) rebuild the picture in the right order.
  bool InvalidateRect(HWND window, const TRect* r, bool erase = true);
  /// Marks r (client coordinates; nullptr: all) as painted.
  bool ValidateRect(HWND window, const TRect* r);
  /// The bounds of what needs painting, in client coordinates; false when nothing does.
  bool GetUpdateRect(HWND window, TRect& r) const;
  // Paints the window and its invalid descendants now, parents first.
  bool UpdateWindow(HWND window);
  // A DC on the top-level image: Origin at the window's client origin, Clip
  // its visible rectangle. GetDC(0) gives a DC that draws nowhere.
  HDC GetDC(HWND window);
  /// Gives back a DC from GetDC and presents what it drew; 0 for a DC not handed out.
  int ReleaseDC(HWND window, HDC dc);
  /// Starts WM_PAINT handling: ps gets a DC clipped to the invalid part, which counts as painted.
  HDC BeginPaint(HWND window, TPaintStruct& ps);
  /// Ends it: the DC goes back and the painted part is presented.
  bool EndPaint(HWND window, const TPaintStruct& ps);
  // The image of a top-level window (nullptr for children and unknown handles).
  TSurface* GetSurface(HWND topLevel);
  // Presents every top-level window painted since the last call.
  void FlushPresents();
  /// Copies width x height pixels from (sx, sy) on src to (x, y) on dst, inside dst's clip; rop must be SRCCOPY.
  static bool BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy,
                     unsigned rop);
  // Fills r (DC coordinates) with one pixel value 0x00RRGGBB, inside the clip.
  static bool FillSolidRect(HDC dc, const TRect& r, std::uint32_t pixel);

 private:
  struct TWindow;
  struct TTimer;
  struct TQueued;
  struct TDC;

  // The backend's image for a top-level window of these bounds, clamped to
  // kMaxSurfaceSide; EOutOfResources naming the size when memory fails.
  TSurface NewImage(HWND window, const TRect& bounds, bool resize);
  TWindow* Find(HWND window) const;
  TWindow* Top(TWindow* w) const;
  TRect RectOnSurface(const TWindow* w) const;  // window rect in image coordinates
  TRect VisibleOnSurface(const TWindow* w) const;
  bool Showing(const TWindow* w) const;
  void Deliver(HWND window, TMessage& m);
  void DestroyTree(TWindow* w);
  // origin: w's client origin on the surface.
  void InvalidateOnSurface(TWindow* w, TPoint origin, const TRect& surfaceRect, bool erase, bool siblings);
  void InvalidateParentArea(TWindow* w);
  TWindow* NextToPaint() const;
  TWindow* NextToPaintUnder(TWindow* w) const;
  void PaintNow(TWindow* w);
  std::optional<TMsg> RouteInput(const TQueued& q, bool apply);
  bool TakeTimer(TMsg& msg, bool remove, TMilliseconds limit);
  bool Peek(TMsg& msg, bool remove, TMilliseconds timerLimit);
  void RefreshDCs(TWindow* top);
  WPARAM MouseKeyFlags() const;
  void ReportException(std::exception_ptr e);
  // Stamps a posted message or input event with the time and queues it.
  void Enqueue(TQueued& q);

  std::unique_ptr<TBackend> FBackend;
  std::unordered_map<HWND, std::unique_ptr<TWindow>> FWindows;
  std::vector<HWND> FTopLevels;
  std::deque<TQueued> FQueue;
  std::vector<TTimer> FTimers;
  std::uint64_t FTimerSeq = 0;
  int FFailTimers = 0;
  std::vector<std::unique_ptr<TDC>> FDCs;
  TSurface FNowhere;
  std::uint32_t FNowherePixel = 0;
  std::set<HWND> FToPresent;
  std::map<HWND, TRect> FPresentRects;
  HWND FFocus = 0, FActive = 0, FCapture = 0;
  std::set<unsigned> FKeysDown;
  unsigned FButtonsDown = 0;  // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON
  struct TLastClick {
    HWND Window = 0;
    TMouseButtonId Button = TMouseButtonId::Left;
    TPoint Where;  // top-level coordinates
    TMilliseconds Time = 0;
    bool Valid = false;
  } FLastClick;
  TMilliseconds FDoubleClickTime = kDefaultDoubleClickTime;
  bool FQuit = false;
  int FExitCode = 0;
  std::function<void(std::exception_ptr)> FExceptionHandler;
  int FPaintDepth = 0;
};

}  // namespace plat
