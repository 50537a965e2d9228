#pragma once
#include "platform/controls/controls_export.h"
// TWinControl: a control with a window of its own, children, keyboard input
// and focus.
//
// A windowed control has a window handle only while its parent chain reaches
// a top-level window (a form): handles are made when a chain gets connected
// and destroyed when it is cut. A control without one still measures, sizes
// and aligns its children.
#include <string>
#include <vector>

#include "platform/controls/control.h"
#include "platform/winapi/window_system.h"

namespace plat {

/// OnKeyDown/OnKeyUp: sender, the virtual key (a handler may change it or set it to 0) and the shift state.
using TKeyEvent = TEvent<TObject*, unsigned short&, TShiftState>;
/// OnKeyPress: sender and the typed character (a handler may change it or set it to 0).
using TKeyPressEvent = TEvent<TObject*, char32_t&>;

/// A control with a window of its own (once its parent chain reaches a top-level
/// window): children, focus, tab order and the keyboard.
class LC_CONTROLS_API TWinControl : public TControl {
 public:
  /// Creates the control, owned by `owner`; its window comes once its parent chain reaches a top-level window.
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  // ---- window
  /// The window, 0 while the control has none.
  HWND GetHandle() const { return FHandle; }
  // A top-level control whose code (or form file) set its bounds after it
  // was made: a desktop puts its window at Left, Top. Otherwise the desktop's
  // window manager places it.
  bool GetPlacedByCode() const { return FPlacedByCode; }
  /// True while the control has a window.
  bool HandleAllocated() const { return FHandle != 0; }
  /// A top-level control also tells the screen its minimum size.
  void SetConstraints(const TSizeConstraints& constraints) override;
  // The control behind a window of this application (nullptr if none).
  static TWinControl* FindControl(HWND window);

  // ---- children, in z order (last on top)
  /// The number of child controls.
  int GetControlCount() const { return static_cast<int>(FControls.size()); }
  /// The child at `index` (0 to GetControlCount() - 1, bottom first).
  TControl* GetControl(int index) const;
  /// GetControl().
  TControl* Controls(int index) const { return GetControl(index); }
  bool ContainsControl(const TControl* control) const;  // any depth
  /// Makes `control` a child (SetParent() calls it).
  void InsertControl(TControl* control);
  /// Takes `control` off the children.
  void RemoveControl(TControl* control);
  // Lays aligned children out in the client rectangle: alTop, alBottom,
  // alLeft, alRight, then alClient, each group in its current order on screen.
  void Realign();
  /// Holds the alignment of the children until the matching EnableAlign().
  void DisableAlign() { ++FAlignLevel; }
  /// Ends a DisableAlign(); the last one lays the children out again.
  void EnableAlign();
  // The client area that alignment shares out (the client rectangle here).
  virtual TRect GetAlignRect() const { return GetClientRect(); }

  // ---- focus
  // Visible and enabled up to its form, which is visible too.
  virtual bool CanFocus() const;
  // EInvalidOperation if the control cannot take the focus.
  virtual void SetFocus();
  // True while the control's window holds the input focus.
  virtual bool Focused() const;
  /// Whether Tab stops at this control (property TabStop).
  bool GetTabStop() const { return FTabStop; }
  /// Sets TabStop.
  void SetTabStop(bool v) { FTabStop = v; }
  // The position among the parent's windowed children in tab order; -1
  // without a parent. Setting moves it (clamped to the list).
  int GetTabOrder() const;
  /// Moves the control to `order` among its siblings' tab order (property TabOrder).
  void SetTabOrder(int order);
  // The windowed children in tab order.
  const std::vector<TWinControl*>& TabList() const { return FTabList; }
  // Appends every focusable candidate below this control in tab order
  // (depth first): the list Tab moves through.
  void GetTabOrderList(std::vector<TWinControl*>& list) const;
  // Next (or previous) control with TabStop after `current` in the tab
  // order under this control, wrapping round; nullptr if none.
  TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop) const;
  // Moves the focus there; false when there is no candidate.
  bool SelectNext(TWinControl* current, bool goForward, bool checkTabStop);

  // ---- events
  /// Fired when a key goes down while the control has the focus (event OnKeyDown).
  const TKeyEvent& GetOnKeyDown() const { return FOnKeyDown; }
  /// Sets OnKeyDown.
  void SetOnKeyDown(TKeyEvent e) { FOnKeyDown = std::move(e); }
  /// Fired when a key goes up (event OnKeyUp).
  const TKeyEvent& GetOnKeyUp() const { return FOnKeyUp; }
  /// Sets OnKeyUp.
  void SetOnKeyUp(TKeyEvent e) { FOnKeyUp = std::move(e); }
  /// Fired for a typed character (event OnKeyPress).
  const TKeyPressEvent& GetOnKeyPress() const { return FOnKeyPress; }
  /// Sets OnKeyPress.
  void SetOnKeyPress(TKeyPressEvent e) { FOnKeyPress = std::move(e); }
  /// Fired when the focus comes to this control or into it (event OnEnter, from CM_ENTER).
  const TNotifyEvent& GetOnEnter() const { return FOnEnter; }
  /// Sets OnEnter.
  void SetOnEnter(TNotifyEvent e) { FOnEnter = std::move(e); }
  /// Fired when the focus leaves it (event OnExit, from CM_EXIT).
  const TNotifyEvent& GetOnExit() const { return FOnExit; }
  /// Sets OnExit.
  void SetOnExit(TNotifyEvent e) { FOnExit = std::move(e); }

  void SetBounds(int left, int top, int width, int height) override;
  void SetVisible(bool visible) override;
  void SetEnabled(bool enabled) override;
  void SetParent(TWinControl* parent) override;
  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  void SetText(const std::string& s) override;

 protected:
  void Dispatch(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;

  // Top-level controls (forms) make their window without a parent.
  virtual bool IsTopLevel() const { return false; }
  // Makes the window (and the children's) when the chain is connected.
  virtual void CreateHandle();
  // Destroys the window and the children's windows.
  virtual void DestroyHandle();
  // After the window exists; children's windows exist too.
  virtual void CreateWnd() {}
  // Fills the parameters of the window about to be made.
  virtual void CreateParams(TCreateParams& params);
  // Paints the window's content on a DC: the background in Color here.
  virtual void PaintWindow(HDC dc);
  void UpdateHandles();  // handles follow the parent chain

  /// WM_PAINT: paints the invalid region.
  virtual void WMPaint(TMessage& m);
  /// WM_SIZE: the children are laid out again, then Resize().
  virtual void WMSize(TMessage& m);
  /// WM_MOVE.
  virtual void WMMove(TMessage& m);
  /// WM_SETFOCUS: the window got the keyboard focus.
  virtual void WMSetFocus(TMessage& m);
  /// WM_KILLFOCUS: the window lost the keyboard focus.
  virtual void WMKillFocus(TMessage& m);
  /// WM_KEYDOWN: KeyDown().
  virtual void WMKeyDown(TMessage& m);
  /// WM_KEYUP: KeyUp().
  virtual void WMKeyUp(TMessage& m);
  /// WM_CHAR: KeyPress().
  virtual void WMChar(TMessage& m);
  /// WM_TIMER: one of the window's timers is due.
  virtual void WMTimer(TMessage& m);
  /// CM_ENTER: DoEnter().
  virtual void CmEnter(TMessage& m);
  /// CM_EXIT: DoExit().
  virtual void CmExit(TMessage& m);
  void WMLButtonDown(TMessage& m) override;
  void CmColorChanged(TMessage& m) override;
  void CmFontChanged(TMessage& m) override;

  // Dynamic methods behind the key events; each fires its event first. A
  // handler may change the key or set it to 0 to swallow it.
  virtual void KeyDown(unsigned short& key, TShiftState shift);
  /// Fires OnKeyUp.
  virtual void KeyUp(unsigned short& key, TShiftState shift);
  /// Fires OnKeyPress.
  virtual void KeyPress(char32_t& key);
  // True when the control takes Tab itself (an edit that inserts tabs).
  virtual bool WantsTabKey() const { return false; }
  /// Fires OnEnter.
  virtual void DoEnter();
  /// Fires OnExit.
  virtual void DoExit();

  void BoundsChanged(bool moved, bool resized) override;
  void FontChanged() override;
  // Passes a change of reading direction on to the children that follow it.
  void BiDiModeChanged() override;
  // Sent to the children whose Parent* flag is set.
  void NotifyControls(unsigned msg);

 private:
  friend class TCustomForm;
  void AlignControls(TRect& rect);
  // Moves and stretches the children anchored to the right or bottom edge.
  void AnchorControls();
  void AddToTabList(TWinControl* control);
  void RemoveFromTabList(TWinControl* control);
  void ProcWndMessage(TMessage& m);

  HWND FHandle = 0;
  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FTabList;
  bool FTabStop = false;
  int FAlignLevel = 0;
  bool FAligning = false;
  bool FRealignPending = false;
  bool FRealignAgain = false;  // a child changed its own size during the pass
  bool FPlacedByCode = false;
  int FTopLevelBoundsSet = 0;
  bool FFollowingWindow = false;  // taking the size a screen gave the window
  TKeyEvent FOnKeyDown, FOnKeyUp;
  TKeyPressEvent FOnKeyPress;
  TNotifyEvent FOnEnter, FOnExit;
};

}  // namespace plat
