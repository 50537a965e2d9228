#pragma once
#include "platform/controls/controls_export.h"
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

/// How a control places itself in its parent: not at all, along an edge, or filling what is left.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
/// The reading direction of a control: left to right, right to left, or that
/// of the locale settings' language (Arabic, Hebrew, Persian read right to left).
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdFromLocale };
// Where a text sits across its box.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
/// A mouse button.
enum TMouseButton { mbLeft, mbRight, mbMiddle };
/// A modifier key or mouse button held, or a double click (ssDouble).
enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
/// The modifier keys and buttons held during an input event.
using TShiftState = TSet<TShiftStateFlag>;

/// The parent's edges a control keeps its distance to when the parent is
/// resized: left and top only (the default) never move it; left and right
/// stretch it; right alone moves it along.
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
/// The parent edges a control follows.
using TAnchors = TSet<TAnchorKind>;

/// The smallest and largest size (pixels) a control takes, whoever sets its
/// bounds; 0 for no limit.
struct LC_CONTROLS_API TSizeConstraints {
  /// The limits in pixels; 0 for none.
  ///@{
  int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
  ///@}
  /// Equal limits.
  bool operator==(const TSizeConstraints&) const = default;
};

// csOpaque: the control's Paint covers every pixel of its client area, so the
// window's background is not filled before it paints.
enum TControlStyleFlag { csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque };
/// A combination of TControlStyleFlag values.
using TControlStyle = TSet<TControlStyleFlag>;

/// OnMouseDown/OnMouseUp: sender, button, shift state and the point in client pixels.
using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;
/// OnMouseMove: sender, shift state and the point in client pixels.
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;

// The shift state of a mouse message's WParam plus the keys held now.
LC_CONTROLS_API TShiftState MouseShiftState(WPARAM keys);
// The modifier keys held now.
LC_CONTROLS_API TShiftState KeyShiftState();

// A weak reference to a control: a handler may free the control that fired
// it, and code that goes on afterwards checks Deleted() first.
class LC_CONTROLS_API TControlTracker {
 public:
  /// Tracks `control` from now on.
  explicit TControlTracker(const class TControl* control);
  /// True once the tracked control has been freed.
  bool Deleted() const { return !*FAlive; }

 private:
  std::shared_ptr<bool> FAlive;
};

// The range of a control's Left, Top, Width and Height: the classic window
// API's 16-bit coordinates.
constexpr int kMinCoord = -32768;
/// The largest coordinate.
constexpr int kMaxCoord = 32767;
// v brought into kMinCoord..kMaxCoord.
constexpr int ClampCoord(long long v) {
  return static_cast<int>(v < kMinCoord ? kMinCoord : v > kMaxCoord ? kMaxCoord : v);
}

/// The base of every control: bounds in its parent's client pixels, alignment,
/// visibility, enabled state, font, colour, mouse and key events, and painting on
/// request. A control without a window draws on its parent's.
class LC_CONTROLS_API TControl : public TComponent {
 public:
  /// Creates the control, owned by `owner`; it shows once it has a parent (SetParent()).
  explicit TControl(TComponent* owner);
  ~TControl() override;

  // ---- geometry (in the parent's client coordinates)
  /// The left edge in the parent's client pixels (property Left).
  int GetLeft() const { return FLeft; }
  /// The top edge in the parent's client pixels (property Top).
  int GetTop() const { return FTop; }
  /// The width in pixels (property Width).
  int GetWidth() const { return FWidth; }
  /// The height in pixels (property Height).
  int GetHeight() const { return FHeight; }
  /// Moves the left edge (SetBounds()).
  void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
  /// Moves the top edge (SetBounds()).
  void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
  /// Sets the width (SetBounds()).
  void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
  /// Sets the height (SetBounds()).
  void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
  // Positions are kept within kMinCoord..kMaxCoord and sizes within
  // 0..kMaxCoord, whoever writes them (code, a form file, SetPropValue), so
  // that no sum of coordinates overflows. With a window, a size change
  // arrives as WM_SIZE before SetBounds returns.
  virtual void SetBounds(int left, int top, int width, int height);
  /// Left, Top, Width and Height as a rectangle.
  TRect GetBoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  /// SetBounds() from a rectangle.
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  /// The client area in client coordinates.
  virtual TRect GetClientRect() const { return Rect(0, 0, FWidth, FHeight); }
  /// The width of the client area in pixels.
  int GetClientWidth() const { return GetClientRect().Width(); }
  /// The height of the client area in pixels.
  int GetClientHeight() const { return GetClientRect().Height(); }
  /// Sizes the control so that its client area is `v` pixels wide.
  void SetClientWidth(int v);
  /// Sizes the control so that its client area is `v` pixels high.
  void SetClientHeight(int v);
  /// A point of the client area in the parent's client coordinates.
  TPoint ClientToParent(TPoint p) const { return {p.X + FLeft, p.Y + FTop}; }

  // ---- state
  /// Whether the control is shown when its parent is (property Visible).
  bool GetVisible() const { return FVisible; }
  /// Shows or hides the control; CM_VISIBLECHANGED.
  virtual void SetVisible(bool visible);
  /// SetVisible(true).
  void Show() { SetVisible(true); }
  /// SetVisible(false).
  void Hide() { SetVisible(false); }
  // The control and all its parents are visible.
  bool IsShowing() const;
  /// Whether the control takes input (property Enabled).
  virtual bool GetEnabled() const { return FEnabled; }
  /// Enables or disables the control; CM_ENABLEDCHANGED.
  virtual void SetEnabled(bool enabled);
  /// The windowed control it is shown on, or nullptr (property Parent; not the owner).
  TWinControl* GetParent() const { return FParent; }
  /// Shows the control on `parent` (nullptr: takes it off); the owner stays.
  virtual void SetParent(TWinControl* parent);
  /// What the control does with the mouse and its children (csCaptureMouse, ...).
  TControlStyle GetControlStyle() const { return FControlStyle; }
  /// Sets the control style.
  void SetControlStyle(TControlStyle style) { FControlStyle = style; }
  // The form the control sits on (nullptr if none).
  TCustomForm* GetParentForm() const;

  // ---- appearance
  /// The control's font (owned by the control; property Font).
  TFont* GetFont() const { return &FFont; }
  /// Copies `font` into the control's font.
  void SetFont(const TFont* font) { FFont.Assign(font); }
  /// When true the control takes its parent's font (property ParentFont).
  bool GetParentFont() const { return FParentFont; }
  /// Sets ParentFont.
  void SetParentFont(bool v);
  /// The background colour (property Color).
  TColor GetColor() const { return FColor; }
  /// Sets Color and repaints.
  void SetColor(TColor color);
  /// When true the control takes its parent's colour (property ParentColor).
  bool GetParentColor() const { return FParentColor; }
  /// Sets ParentColor.
  void SetParentColor(bool v);
  /// How the control places itself in its parent (property Align).
  TAlign GetAlign() const { return FAlign; }
  /// Sets Align; the parent lays its children out again.
  void SetAlign(TAlign align);
  /// For a control without Align: which parent edges it follows when the
  /// parent is resized, from the bounds code gave it last.
  TAnchors GetAnchors() const { return FAnchors; }
  /// Sets Anchors.
  void SetAnchors(TAnchors anchors);
  /// Limits on the control's size, applied by SetBounds from now on (and to
  /// the current size at once). A top-level form declares its minimum to the
  /// screen, which keeps the user from shrinking the window below it.
  const TSizeConstraints& GetConstraints() const { return FConstraints; }
  /// Sets Constraints and applies them to the current size.
  virtual void SetConstraints(const TSizeConstraints& constraints);
  // Caption and Text are the same string, as in the class library.
  const std::string& GetCaption() const { return FText; }
  /// SetText().
  void SetCaption(const std::string& s) { SetText(s); }
  /// The control's text (property Text).
  virtual std::string GetText() const { return FText; }
  /// Sets the text; CM_TEXTCHANGED.
  virtual void SetText(const std::string& s);
  /// The text of the hint that opens where the mouse rests on the control
  /// (the part before a '|'); an empty hint shows the nearest parent's.
  ///@{
  const std::string& GetHint() const { return FHint; }
  void SetHint(const std::string& s) { FHint = s; }
  ///@}
  /// Whether the control opens its hint: the parent's value while
  /// ParentShowHint is set (false without a parent). Writing it clears
  /// ParentShowHint.
  ///@{
  bool GetShowHint() const;
  void SetShowHint(bool v);
  ///@}
  /// ShowHint follows the parent's (true by default).
  ///@{
  bool GetParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool v) { FParentShowHint = v; }
  ///@}
  // Opened by a right click or the context-menu key when its AutoPopup is
  // set; a control without one offers its parent's.
  TPopupMenu* GetPopupMenu() const { return FPopupMenu; }
  /// Sets the pop-up menu (not owned; its freeing is noticed).
  void SetPopupMenu(TPopupMenu* menu);

  // ---- reading direction
  /// The control's own mode, or its parent's while ParentBiDiMode is set.
  TBiDiMode GetBiDiMode() const;
  /// Sets the control's own mode (ParentBiDiMode goes off); the control and
  /// the children that follow it lay out and repaint.
  void SetBiDiMode(TBiDiMode mode);
  /// True (the default): the mode is the parent's.
  bool GetParentBiDiMode() const { return FParentBiDiMode; }
  /// Sets ParentBiDiMode.
  void SetParentBiDiMode(bool v);
  /// True when the control reads and lays out right to left now.
  bool UseRightToLeftReading() const;

  // ---- painting: Invalidate only marks; Repaint/Refresh paint now.
  /// Marks the control for painting; the paint comes later from the message loop.
  virtual void Invalidate();
  /// Paints what is marked now.
  virtual void Update();
  /// Invalidate() and Update().
  virtual void Repaint();
  /// Repaint().
  void Refresh() { Repaint(); }

  // ---- messages
  /// Every message of the control comes here and goes on to its handler (Dispatch()).
  virtual void WndProc(TMessage& message);
  /// Sends a message straight to WndProc() and returns its Result.
  LRESULT Perform(unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
  /// Handles a message no handler took.
  virtual void DefaultHandler(TMessage& message);

  // ---- events
  /// Fired by a click (event OnClick).
  const TNotifyEvent& GetOnClick() const { return FOnClick; }
  /// Sets OnClick.
  void SetOnClick(TNotifyEvent e) { FOnClick = std::move(e); }
  /// Fired by a double click (event OnDblClick).
  const TNotifyEvent& GetOnDblClick() const { return FOnDblClick; }
  /// Sets OnDblClick.
  void SetOnDblClick(TNotifyEvent e) { FOnDblClick = std::move(e); }
  /// Fired when a mouse button goes down over the control (event OnMouseDown).
  const TMouseEvent& GetOnMouseDown() const { return FOnMouseDown; }
  /// Sets OnMouseDown.
  void SetOnMouseDown(TMouseEvent e) { FOnMouseDown = std::move(e); }
  /// Fired when a mouse button goes up (event OnMouseUp).
  const TMouseEvent& GetOnMouseUp() const { return FOnMouseUp; }
  /// Sets OnMouseUp.
  void SetOnMouseUp(TMouseEvent e) { FOnMouseUp = std::move(e); }
  /// Fired when the mouse moves over the control (event OnMouseMove).
  const TMouseMoveEvent& GetOnMouseMove() const { return FOnMouseMove; }
  /// Sets OnMouseMove.
  void SetOnMouseMove(TMouseMoveEvent e) { FOnMouseMove = std::move(e); }
  /// Fired after the size changed (event OnResize).
  const TNotifyEvent& GetOnResize() const { return FOnResize; }
  /// Sets OnResize.
  void SetOnResize(TNotifyEvent e) { FOnResize = std::move(e); }

  /// True while the control lives; what TControlTracker watches. Made when
  /// first asked for.
  std::shared_ptr<bool> AliveFlag() const;

  // ---- accessibility (platform/controls/accessible.h)
  /// The node that describes the control to assistive technology; made on
  /// first use and owned by the control.
  TAccessible* GetAccessible() const;
  /// The name a screen reader says for the control, when the caption (or a
  /// label's) is not the right one: an icon button, an unlabelled edit.
  ///@{
  const std::string& GetAccessibleName() const { return FAccessibleName; }
  void SetAccessibleName(const std::string& s);
  ///@}
  /// What the reader says after the name (empty: the hint).
  ///@{
  const std::string& GetAccessibleDescription() const { return FAccessibleDescription; }
  void SetAccessibleDescription(const std::string& s);
  ///@}

 protected:
  // The switch by message number; handlers below.
  virtual void Dispatch(TMessage& message);

  /// WM_LBUTTONDOWN: MouseDown() with the left button.
  virtual void WMLButtonDown(TMessage& m);
  /// WM_LBUTTONUP: MouseUp(), and Click() when pressed on the control.
  virtual void WMLButtonUp(TMessage& m);
  /// WM_LBUTTONDBLCLK: MouseDown() with ssDouble, then DblClick() (csDoubleClicks).
  virtual void WMLButtonDblClk(TMessage& m);
  /// WM_RBUTTONDOWN: MouseDown() with the right button.
  virtual void WMRButtonDown(TMessage& m);
  /// WM_RBUTTONUP: MouseUp() with the right button.
  virtual void WMRButtonUp(TMessage& m);
  /// WM_RBUTTONDBLCLK: MouseDown() with ssDouble, then the pop-up menu.
  virtual void WMRButtonDblClk(TMessage& m);
  /// WM_MBUTTONDOWN: MouseDown() with the middle button.
  virtual void WMMButtonDown(TMessage& m);
  /// WM_MBUTTONUP: MouseUp() with the middle button.
  virtual void WMMButtonUp(TMessage& m);
  /// WM_MBUTTONDBLCLK: MouseDown() with ssDouble.
  virtual void WMMButtonDblClk(TMessage& m);
  /// WM_MOUSEMOVE: MouseMove().
  virtual void WMMouseMove(TMessage& m);
  /// CM_ENABLEDCHANGED: repaints.
  virtual void CmEnabledChanged(TMessage& m);
  /// CM_VISIBLECHANGED.
  virtual void CmVisibleChanged(TMessage& m);
  /// CM_FONTCHANGED: repaints.
  virtual void CmFontChanged(TMessage& m);
  /// CM_COLORCHANGED: repaints.
  virtual void CmColorChanged(TMessage& m);
  /// CM_TEXTCHANGED: repaints.
  virtual void CmTextChanged(TMessage& m);
  /// CM_PARENTFONTCHANGED: takes the parent's font while ParentFont.
  virtual void CmParentFontChanged(TMessage& m);
  /// CM_PARENTCOLORCHANGED: takes the parent's colour while ParentColor.
  virtual void CmParentColorChanged(TMessage& m);
  /// A hint is about to open (LParam: THintInfo*); a control with parts
  /// (cells, buttons) names the part's text and rectangle here.
  virtual void CmHintShow(TMessage& m);

  // Dynamic methods behind the mouse events; each fires its event.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  /// Fires OnMouseUp.
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  /// Fires OnMouseMove.
  virtual void MouseMove(TShiftState shift, int x, int y);
  /// Fires OnClick.
  virtual void Click();
  /// Fires OnDblClick.
  virtual void DblClick();
  /// Fires OnResize.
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
  mutable TFont FFont;  // held in place: every control has one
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
  bool FShowHint = false;
  bool FParentShowHint = true;
  TPopupMenu* FPopupMenu = nullptr;
  TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks};
  bool FClicked = false;  // a left press inside, waiting for its release
  TNotifyEvent FOnClick, FOnDblClick, FOnResize;
  TMouseEvent FOnMouseDown, FOnMouseUp;
  TMouseMoveEvent FOnMouseMove;
  mutable std::shared_ptr<bool> FAlive;
  bool FGone = false;  // the control is being freed
  std::string FAccessibleName, FAccessibleDescription;
  mutable std::unique_ptr<TAccessible> FAccessible;
};

}  // namespace plat
