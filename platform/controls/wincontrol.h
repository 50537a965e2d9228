#pragma once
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

using TKeyEvent = TEvent<TObject*, unsigned short&, TShiftState>;
using TKeyPressEvent = TEvent<TObject*, char32_t&>;

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  // ---- window
  HWND GetHandle() const { return FHandle; }
  // A top-level control whose code (or form file) set its bounds after it
  // was made: a desktop puts its window at Left, Top. Otherwise the desktop's
  // window manager places it.
  bool GetPlacedByCode() const { return FPlacedByCode; }
  bool HandleAllocated() const { return FHandle != 0; }
  /// A top-level control also tells the screen its minimum size.
  void SetConstraints(const TSizeConstraints& constraints) override;
  // The control behind a window of this application (nullptr if none).
  static TWinControl* FindControl(HWND window);

  // ---- children, in z order (last on top)
  int GetControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* GetControl(int index) const;
  TControl* Controls(int index) const { return GetControl(index); }
  bool ContainsControl(const TControl* control) const;  // any depth
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  // Lays aligned children out in the client rectangle: alTop, alBottom,
  // alLeft, alRight, then alClient, each group in its current order on screen.
  void Realign();
  void DisableAlign() { ++FAlignLevel; }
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
  bool GetTabStop() const { return FTabStop; }
  void SetTabStop(bool v) { FTabStop = v; }
  // The position among the parent's windowed children in tab order; -1
  // without a parent. Setting moves it (clamped to the list).
  int GetTabOrder() const;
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
  const TKeyEvent& GetOnKeyDown() const { return FOnKeyDown; }
  void SetOnKeyDown(TKeyEvent e) { FOnKeyDown = std::move(e); }
  const TKeyEvent& GetOnKeyUp() const { return FOnKeyUp; }
  void SetOnKeyUp(TKeyEvent e) { FOnKeyUp = std::move(e); }
  const TKeyPressEvent& GetOnKeyPress() const { return FOnKeyPress; }
  void SetOnKeyPress(TKeyPressEvent e) { FOnKeyPress = std::move(e); }
  const TNotifyEvent& GetOnEnter() const { return FOnEnter; }
  void SetOnEnter(TNotifyEvent e) { FOnEnter = std::move(e); }
  const TNotifyEvent& GetOnExit() const { return FOnExit; }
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

  virtual void WMPaint(TMessage& m);
  virtual void WMSize(TMessage& m);
  virtual void WMMove(TMessage& m);
  virtual void WMSetFocus(TMessage& m);
  virtual void WMKillFocus(TMessage& m);
  virtual void WMKeyDown(TMessage& m);
  virtual void WMKeyUp(TMessage& m);
  virtual void WMChar(TMessage& m);
  virtual void WMTimer(TMessage& m);
  virtual void CmEnter(TMessage& m);
  virtual void CmExit(TMessage& m);
  void WMLButtonDown(TMessage& m) override;
  void CmColorChanged(TMessage& m) override;
  void CmFontChanged(TMessage& m) override;

  // Dynamic methods behind the key events; each fires its event first. A
  // handler may change the key or set it to 0 to swallow it.
  virtual void KeyDown(unsigned short& key, TShiftState shift);
  virtual void KeyUp(unsigned short& key, TShiftState shift);
  virtual void KeyPress(char32_t& key);
  // True when the control takes Tab itself (an edit that inserts tabs).
  virtual bool WantsTabKey() const { return false; }
  virtual void DoEnter();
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
