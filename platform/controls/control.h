#pragma once
// TControl: position, size, visibility, font, colour, alignment, text and the
// mouse events of every control; the root of message dispatch.
//
// Messages reach a control through the virtual WndProc, which calls
// Dispatch: a switch by message number onto the virtual handlers below
// (WMLButtonDown, CmFontChanged...). A derived class overrides a handler to
// change one message and calls its base class's handler for the inherited
// behaviour:
//
//   void WMSize(TMessage& m) override { TCustomPanel::WMSize(m); SetElems(); }
//
// A message the base classes do not know is taken in an override of WndProc
// (or Dispatch), passing everything else on:
//
//   void WndProc(TMessage& m) override {
//     if (m.Msg == CM_GETDATALINK) return CmGetDataLink(m);
//     TWinControl::WndProc(m);
//   }
//
// Messages nobody handles end in DefaultHandler.
#include <memory>
#include <string>

#include "platform/classes/component.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/font.h"
#include "platform/system/events.h"
#include "platform/system/sets.h"
#include "platform/winapi/messages.h"
#include "platform/winapi/types.h"

namespace plat {

class TWinControl;
class TCustomForm;
class TPopupMenu;
class TAccessible;
class TControlAccessible;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
/// The reading direction of a control: left to right, right to left, or that
/// of the locale settings' language (Arabic, Hebrew, Persian read right to left).
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdFromLocale };
// Where a text sits across its box.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;

/// The parent's edges a control keeps its distance to when the parent is
/// resized: left and top only (the default) never move it; left and right
/// stretch it; right alone moves it along.
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;

/// The smallest and largest size (pixels) a control takes, whoever sets its
/// bounds; 0 for no limit.
struct TSizeConstraints {
  int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
  bool operator==(const TSizeConstraints&) const = default;
};

// csOpaque: the control's Paint covers every pixel of its client area, so the
// window's background is not filled before it paints.
enum TControlStyleFlag { csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque };
using TControlStyle = TSet<TControlStyleFlag>;

using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;

// The shift state of a mouse message's WParam plus the keys held now.
TShiftState MouseShiftState(WPARAM keys);
// The modifier keys held now.
TShiftState KeyShiftState();

// A weak reference to a control: a handler may free the control that fired
// it, and code that goes on afterwards checks Deleted() first.
class TControlTracker {
 public:
  explicit TControlTracker(const class TControl* control);
  bool Deleted() const { return !*FAlive; }

 private:
  std::shared_ptr<bool> FAlive;
};

// The range of a control's Left, Top, Width and Height: the classic window
// API's 16-bit coordinates.
constexpr int kMinCoord = -32768;
constexpr int kMaxCoord = 32767;
// v brought into kMinCoord..kMaxCoord.
constexpr int ClampCoord(long long v) {
  return static_cast<int>(v < kMinCoord ? kMinCoord : v > kMaxCoord ? kMaxCoord : v);
}

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  // ---- geometry (in the parent's client coordinates)
  int GetLeft() const { return FLeft; }
  int GetTop() const { return FTop; }
  int GetWidth() const { return FWidth; }
  int GetHeight() const { return FHeight; }
  void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
  void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
  void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
  void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
  // Positions are kept within kMinCoord..kMaxCoord and sizes within
  // 0..kMaxCoord, whoever writes them (code, a form file, SetPropValue), so
  // that no sum of coordinates overflows. With a window, a size change
  // arrives as WM_SIZE before SetBounds returns.
  virtual void SetBounds(int left, int top, int width, int height);
  TRect GetBoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  virtual TRect GetClientRect() const { return Rect(0, 0, FWidth, FHeight); }
  int GetClientWidth() const { return GetClientRect().Width(); }
  int GetClientHeight() const { return GetClientRect().Height(); }
  void SetClientWidth(int v);
  void SetClientHeight(int v);
  TPoint ClientToParent(TPoint p) const { return {p.X + FLeft, p.Y + FTop}; }

  // ---- state
  bool GetVisible() const { return FVisible; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // The control and all its parents are visible.
  bool IsShowing() const;
  virtual bool GetEnabled() const { return FEnabled; }
  virtual void SetEnabled(bool enabled);
  TWinControl* GetParent() const { return FParent; }
  virtual void SetParent(TWinControl* parent);
  TControlStyle GetControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle style) { FControlStyle = style; }
  // The form the control sits on (nullptr if none).
  TCustomForm* GetParentForm() const;

  // ---- appearance
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(const TFont* font) { FFont->Assign(font); }
  bool GetParentFont() const { return FParentFont; }
  void SetParentFont(bool v);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor color);
  bool GetParentColor() const { return FParentColor; }
  void SetParentColor(bool v);
  TAlign GetAlign() const { return FAlign; }
  void SetAlign(TAlign align);
  /// For a control without Align: which parent edges it follows when the
  /// parent is resized, from the bounds code gave it last.
  TAnchors GetAnchors() const { return FAnchors; }
  void SetAnchors(TAnchors anchors);
  /// Limits on the control's size, applied by SetBounds from now on (and to
  /// the current size at once). A top-level form declares its minimum to the
  /// screen, which keeps the user from shrinking the window below it.
  const TSizeConstraints& GetConstraints() const { return FConstraints; }
  virtual void SetConstraints(const TSizeConstraints& constraints);
  // Caption and Text are the same string, as in the class library.
  const std::string& GetCaption() const { return FText; }
  void SetCaption(const std::string& s) { SetText(s); }
  virtual std::string GetText() const { return FText; }
  virtual void SetText(const std::string& s);
  const std::string& GetHint() const { return FHint; }
  void SetHint(const std::string& s) { FHint = s; }
  // Opened by a right click or the context-menu key when its AutoPopup is
  // set; a control without one offers its parent's.
  TPopupMenu* GetPopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* menu);

  // ---- reading direction
  /// The control's own mode, or its parent's while ParentBiDiMode is set.
  TBiDiMode GetBiDiMode() const;
  /// Sets the control's own mode (ParentBiDiMode goes off); the control and
  /// the children that follow it lay out and repaint.
  void SetBiDiMode(TBiDiMode mode);
  /// True (the default): the mode is the parent's.
  bool GetParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool v);
  /// True when the control reads and lays out right to left now.
  bool UseRightToLeftReading() const;

  // ---- painting: Invalidate only marks; Repaint/Refresh paint now.
  virtual void Invalidate();
  virtual void Update();
  virtual void Repaint();
  void Refresh() { Repaint(); }

  // ---- messages
  virtual void WndProc(TMessage& message);
  LRESULT Perform(unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
  virtual void DefaultHandler(TMessage& message);

  // ---- events
  const TNotifyEvent& GetOnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent e) { FOnClick = std::move(e); }
  const TNotifyEvent& GetOnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(TNotifyEvent e) { FOnDblClick = std::move(e); }
  const TMouseEvent& GetOnMouseDown() const { return FOnMouseDown; }
  void SetOnMouseDown(TMouseEvent e) { FOnMouseDown = std::move(e); }
  const TMouseEvent& GetOnMouseUp() const { return FOnMouseUp; }
  void SetOnMouseUp(TMouseEvent e) { FOnMouseUp = std::move(e); }
  const TMouseMoveEvent& GetOnMouseMove() const { return FOnMouseMove; }
  void SetOnMouseMove(TMouseMoveEvent e) { FOnMouseMove = std::move(e); }
  const TNotifyEvent& GetOnResize() const { return FOnResize; }
  void SetOnResize(TNotifyEvent e) { FOnResize = std::move(e); }

  std::shared_ptr<bool> AliveFlag() const { return FAlive; }

  // ---- accessibility (platform/controls/accessible.h)
  /// The node that describes the control to assistive technology; made on
  /// first use and owned by the control.
  TAccessible* GetAccessible() const;
  /// The name a screen reader says for the control, when the caption (or a
  /// label's) is not the right one: an icon button, an unlabelled edit.
  const std::string& GetAccessibleName() const { return FAccessibleName; }
  void SetAccessibleName(const std::string& s);
  /// What the reader says after the name (empty: the hint).
  const std::string& GetAccessibleDescription() const { return FAccessibleDescription; }
  void SetAccessibleDescription(const std::string& s);

 protected:
  // The switch by message number; handlers below.
  virtual void Dispatch(TMessage& message);

  virtual void WMLButtonDown(TMessage& m);
  virtual void WMLButtonUp(TMessage& m);
  virtual void WMLButtonDblClk(TMessage& m);
  virtual void WMRButtonDown(TMessage& m);
  virtual void WMRButtonUp(TMessage& m);
  virtual void WMRButtonDblClk(TMessage& m);
  virtual void WMMButtonDown(TMessage& m);
  virtual void WMMButtonUp(TMessage& m);
  virtual void WMMButtonDblClk(TMessage& m);
  virtual void WMMouseMove(TMessage& m);
  virtual void CmEnabledChanged(TMessage& m);
  virtual void CmVisibleChanged(TMessage& m);
  virtual void CmFontChanged(TMessage& m);
  virtual void CmColorChanged(TMessage& m);
  virtual void CmTextChanged(TMessage& m);
  virtual void CmParentFontChanged(TMessage& m);
  virtual void CmParentColorChanged(TMessage& m);

  // Dynamic methods behind the mouse events; each fires its event.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void Click();
  virtual void DblClick();
  virtual void Resize();

  void Notification(TComponent* component, TOperation operation) override;

  // Called after the bounds fields changed (before any WM_SIZE).
  virtual void BoundsChanged(bool moved, bool resized);
  // The font object changed (directly or through ParentFont).
  virtual void FontChanged();
  /// The reading direction may have changed (own mode or the parent's);
  /// repaints. A windowed control passes it on to the children that follow it.
  virtual void BiDiModeChanged();

  /// Makes the control's accessible node; controls override it to describe
  /// themselves (a TControlAccessible by default).
  virtual std::unique_ptr<TAccessible> CreateAccessible();

  // True for forms only: GetParentForm asks the root of every control it is
  // called for, many of which (hidden layouts) sit on no form at all.
  virtual bool IsForm() const { return false; }
  // The control's own Enabled flag (GetEnabled may be overridden).
  bool GetEnabledFlag() const { return FEnabled; }
  // Used by TWinControl when the control joins or leaves it.
  void SetParentField(TWinControl* parent) { FParent = parent; }
  friend class TWinControl;
  friend class TControlAccessible;  // a press through the accessibility bus is a Click

 private:
  void DoMouseDown(TMessage& m, TMouseButton button, TShiftState extra);
  void DoMouseUp(TMessage& m, TMouseButton button);
  void FontObjectChanged(TObject* sender);

  TWinControl* FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  bool FApplyingParentFont = false;
  TColor FColor = clWindow;
  bool FParentColor = false;
  TAlign FAlign = alNone;
  TAnchors FAnchors{akLeft, akTop};
  TSizeConstraints FConstraints;
  // The bounds code gave the control last and its parent's client size then:
  // anchored moves are worked out from these, so they never drift.
  TRect FAnchorBounds;
  int FAnchorParentWidth = -1, FAnchorParentHeight = -1;
  bool FAnchoring = false;
  void KeepAnchorBase();
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  std::string FText;
  std::string FHint;
  TPopupMenu* FPopupMenu = nullptr;
  TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks};
  bool FClicked = false;  // a left press inside, waiting for its release
  TNotifyEvent FOnClick, FOnDblClick, FOnResize;
  TMouseEvent FOnMouseDown, FOnMouseUp;
  TMouseMoveEvent FOnMouseMove;
  std::shared_ptr<bool> FAlive;
  std::string FAccessibleName, FAccessibleDescription;
  mutable std::unique_ptr<TAccessible> FAccessible;
};

}  // namespace plat
