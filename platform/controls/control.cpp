/*
 * Keeps a control's bounds, visibility, font, colour, text and reading direction, and turns window
 * messages into virtual handler calls and user events. Most setters follow one path: return if
 * nothing changes, store the value, then tell the control through Perform, which runs WndProc and
 * Dispatch synchronously before the setter returns. Values taken from the parent (font, colour,
 * hint display, reading direction) are guarded by a flag, which writing the control's own value
 * clears. User handlers may free the control, so code that goes on after one checks a
 * TControlTracker first. Static initialisers at the end register the enumerations, event types and
 * published properties, in that order.
 */
#include "platform/controls/control.h"

#include <algorithm>
#include <utility>

#include "platform/classes/properties.h"
#include "platform/controls/accessible.h"
#include "platform/controls/form.h"
#include "platform/controls/menu.h"
#include "platform/controls/wincontrol.h"
#include "platform/system/locale.h"
#include "platform/winapi/winapi.h"

namespace plat {

TShiftState KeyShiftState() {
  TShiftState s;
  TWindowSystem& ws = WindowSystem();
  if (ws.GetKeyState(VK_SHIFT)) s.Include(ssShift);
  if (ws.GetKeyState(VK_CONTROL)) s.Include(ssCtrl);
  if (ws.GetKeyState(VK_MENU)) s.Include(ssAlt);
  return s;
}

TShiftState MouseShiftState(WPARAM keys) {
  TShiftState s;
  if (keys & MK_SHIFT) s.Include(ssShift);
  if (keys & MK_CONTROL) s.Include(ssCtrl);
  if (keys & MK_LBUTTON) s.Include(ssLeft);
  if (keys & MK_RBUTTON) s.Include(ssRight);
  if (keys & MK_MBUTTON) s.Include(ssMiddle);
  // The MK_ flags have no bit for Alt, so it is read from the keyboard as it stands during this
  // call, while the other flags come from the message itself.
  if (WindowSystem().GetKeyState(VK_MENU)) s.Include(ssAlt);
  return s;
}

// Shares ownership of the flag, not of the control: the bool outlives the control, so Deleted()
// can still be asked after the destructor has run. The control is dereferenced here and must not
// be null.
TControlTracker::TControlTracker(const TControl* control) : FAlive(control->AliveFlag()) {}

TControl::TControl(TComponent* owner)
    : TComponent(owner) {
  // A change to the font object, made through SetFont, directly on GetFont() or by copying the
  // parent's font, arrives in FontObjectChanged.
  FFont.OnChange = TNotifyEvent(this, &TControl::FontObjectChanged);
}

std::shared_ptr<bool> TControl::AliveFlag() const {
  // Starting from !FGone makes a flag first asked for during destruction read as dead at once;
  // starting from true would leave that tracker believing in a freed control.
  if (!FAlive) FAlive = std::make_shared<bool>(!FGone);
  return FAlive;
}

TControl::~TControl() {
  // Set before anything else is torn down, so that code called from here on, such as the
  // accessible node's clean-up, sees the control as gone.
  FGone = true;
  if (FAlive) *FAlive = false;
  // The node goes first, telling any reader, while the control is still in
  // its parent's list.
  FAccessible.reset();
  // RemoveControl comes last but is still needed: the parent would otherwise keep a pointer to a
  // freed child.
  if (FParent) FParent->RemoveControl(this);
}

TAccessible* TControl::GetAccessible() const {
  // The node is made on first use rather than in the constructor, where the virtual
  // CreateAccessible would not yet reach a derived class's override.
  if (!FAccessible) FAccessible = const_cast<TControl*>(this)->CreateAccessible();
  return FAccessible.get();
}

std::unique_ptr<TAccessible> TControl::CreateAccessible() { return std::make_unique<TControlAccessible>(this); }

void TControl::SetAccessibleName(const std::string& s) {
  if (s == FAccessibleName) return;
  FAccessibleName = s;
  AccessibleNotify(this, TAccessibleEvent::NameChanged);
}

void TControl::SetAccessibleDescription(const std::string& s) {
  if (s == FAccessibleDescription) return;
  FAccessibleDescription = s;
  AccessibleNotify(this, TAccessibleEvent::NameChanged);
}

// Brings the request into range, applies the constraints, and reports only a real change. The
// maximum is applied before the minimum, so the minimum wins where they conflict: a width of 150
// with MaxWidth 100 and MinWidth 120 becomes 100, then 120. A limit of 0 has no effect, since
// sizes are already at least 0.
void TControl::SetBounds(int left, int top, int width, int height) {
  left = ClampCoord(left);
  top = ClampCoord(top);
  width = std::max(ClampCoord(width), 0);
  height = std::max(ClampCoord(height), 0);
  if (FConstraints.MaxWidth > 0) width = std::min(width, FConstraints.MaxWidth);
  if (FConstraints.MaxHeight > 0) height = std::min(height, FConstraints.MaxHeight);
  width = std::max(width, FConstraints.MinWidth);
  height = std::max(height, FConstraints.MinHeight);
  // Bounds from code (not from following the parent) are the new base.
  struct TKeep {
    TControl* C;
    // Runs on every way out, the early return for unchanged bounds and an exception included.
    // Writing the same bounds again therefore still takes the parent's present client size as the
    // new base. With FAnchoring set the base is left alone.
    ~TKeep() {
      if (!C->FAnchoring) C->KeepAnchorBase();
    }
  } keep{this};
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  bool moved = left != FLeft || top != FTop;
  bool resized = width != FWidth || height != FHeight;
  // All four fields are written before BoundsChanged is called, so an override sees the complete
  // new bounds and never a mix of old and new.
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  BoundsChanged(moved, resized);
}

void TControl::KeepAnchorBase() {
  FAnchorBounds = GetBoundsRect();
  // Without a parent the sizes are -1, which no real client size can be, since widths and heights
  // are kept at 0 or more.
  FAnchorParentWidth = FParent ? FParent->GetClientWidth() : -1;
  FAnchorParentHeight = FParent ? FParent->GetClientHeight() : -1;
}

void TControl::SetAnchors(TAnchors anchors) {
  if (anchors == FAnchors) return;
  FAnchors = anchors;
  // The new anchors measure from where the control is now, not from a base recorded under the old
  // ones.
  KeepAnchorBase();
}

void TControl::SetConstraints(const TSizeConstraints& constraints) {
  if (constraints == FConstraints) return;
  FConstraints = constraints;
  // The limits apply now; the bounds code gave stay the anchors' base.
  const bool was = std::exchange(FAnchoring, true);
  try {
    SetBounds(FLeft, FTop, FWidth, FHeight);
  } catch (...) {
    // Puts back the earlier value rather than false, so a call made while FAnchoring was already
    // set does not end that state too early.
    FAnchoring = was;
    throw;
  }
  FAnchoring = was;
}

void TControl::BoundsChanged(bool, bool) {
  // An aligned control that changes its own bounds has the parent lay out again. If that layout
  // gives it the bounds it already has, SetBounds returns early and this is not reached a second
  // time.
  if (FParent && FAlign != alNone) FParent->Realign();
}

// Adds the part of the width outside the client area: with a width of 200 and a client width of
// 196, asking for 300 sets 304. The sum is made in long long so that a huge v is clamped instead
// of overflowing int.
void TControl::SetClientWidth(int v) { SetWidth(ClampCoord(static_cast<long long>(v) + (FWidth - GetClientWidth()))); }
void TControl::SetClientHeight(int v) {
  SetHeight(ClampCoord(static_cast<long long>(v) + (FHeight - GetClientHeight())));
}

void TControl::SetVisible(bool visible) {
  if (visible == FVisible) return;
  // The field changes before the message goes out, so handlers that ask GetVisible or IsShowing
  // get the new state.
  FVisible = visible;
  Perform(CM_VISIBLECHANGED, visible ? 1 : 0);
  if (FParent && FAlign != alNone) FParent->Realign();
  AccessibleNotify(this, TAccessibleEvent::StateChanged);
}

bool TControl::IsShowing() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FVisible) return false;
  return true;
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  Perform(CM_ENABLEDCHANGED);
  AccessibleNotify(this, TAccessibleEvent::StateChanged);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == FParent) return;
  // Walks from the new parent up to its root, which catches both the control itself and any of its
  // descendants; either would close the parent chain into a loop, and walks such as GetParentForm
  // would never end. It runs before anything is changed, so a refused parent leaves the control
  // where it was.
  for (const TControl* p = parent; p; p = p->FParent)
    if (p == this) throw EInvalidOperation("A control cannot be its own parent");
  // Read before the move, because a followed direction is looked up through FParent and would
  // afterwards give the new parent's answer.
  const bool wasRtl = UseRightToLeftReading();
  if (FParent) FParent->RemoveControl(this);
  if (parent) parent->InsertControl(this);
  // A control that follows its parent's reading direction may now read the other way.
  if (FParentBiDiMode && wasRtl != UseRightToLeftReading()) BiDiModeChanged();
  KeepAnchorBase();
}

TCustomForm* TControl::GetParentForm() const {
  const TControl* c = this;
  while (c->FParent) c = c->FParent;
  return c->IsForm() ? static_cast<TCustomForm*>(const_cast<TControl*>(c)) : nullptr;
}

void TControl::FontObjectChanged(TObject*) {
  // A font change from anywhere but CmParentFontChanged means the control now has a font of its
  // own, so it stops following its parent.
  if (!FApplyingParentFont) FParentFont = false;
  FontChanged();
}

void TControl::FontChanged() { Perform(CM_FONTCHANGED); }

void TControl::SetParentFont(bool v) {
  FParentFont = v;
  // Switching on fetches the parent's font at once through CmParentFontChanged; switching off
  // leaves the font as it is.
  if (v && FParent) Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetColor(TColor color) {
  if (color == FColor) {
    // Writing the colour the control already shows still makes it the control's own, so a later
    // change of the parent's colour no longer reaches it.
    FParentColor = false;
    return;
  }
  FColor = color;
  FParentColor = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool v) {
  FParentColor = v;
  if (v && FParent) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetAlign(TAlign align) {
  if (align == FAlign) return;
  FAlign = align;
  // Called for alNone as well, so the parent also lays out again when a control gives up its
  // alignment.
  if (FParent) FParent->Realign();
}

void TControl::SetText(const std::string& s) {
  if (s == FText) return;
  FText = s;
  Perform(CM_TEXTCHANGED);
  AccessibleNotify(this, TAccessibleEvent::TextChanged);
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
  if (menu == FPopupMenu) return;
  // The link stays: the menu may still name this control as its PopupComponent.
  FPopupMenu = menu;
  if (menu) menu->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Reached when the menu is freed, through the FreeNotification asked for in SetPopupMenu;
  // clearing the link keeps it from dangling.
  if (operation == opRemove && component != nullptr && component == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::Invalidate() {
  if (FParent) {
    TRect r = GetBoundsRect();
    // The control draws on its parent's window here, so the area marked is its bounds in the
    // parent's client coordinates. Without a parent, or before the parent has a window, nothing is
    // marked.
    if (FParent->HandleAllocated()) WindowSystem().InvalidateRect(FParent->GetHandle(), &r, true);
  }
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::WndProc(TMessage& message) { Dispatch(message); }

LRESULT TControl::Perform(unsigned msg, WPARAM wParam, LPARAM lParam) {
  TMessage m{msg, wParam, lParam, 0};
  WndProc(m);
  return m.Result;
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN: return WMLButtonDown(m);
    case WM_LBUTTONUP: return WMLButtonUp(m);
    case WM_LBUTTONDBLCLK: return WMLButtonDblClk(m);
    case WM_RBUTTONDOWN: return WMRButtonDown(m);
    case WM_RBUTTONUP: return WMRButtonUp(m);
    case WM_RBUTTONDBLCLK: return WMRButtonDblClk(m);
    case WM_MBUTTONDOWN: return WMMButtonDown(m);
    case WM_MBUTTONUP: return WMMButtonUp(m);
    case WM_MBUTTONDBLCLK: return WMMButtonDblClk(m);
    case WM_MOUSEMOVE: return WMMouseMove(m);
    case CM_ENABLEDCHANGED: return CmEnabledChanged(m);
    case CM_VISIBLECHANGED: return CmVisibleChanged(m);
    case CM_FONTCHANGED: return CmFontChanged(m);
    case CM_COLORCHANGED: return CmColorChanged(m);
    case CM_TEXTCHANGED: return CmTextChanged(m);
    case CM_PARENTFONTCHANGED: return CmParentFontChanged(m);
    case CM_PARENTCOLORCHANGED: return CmParentColorChanged(m);
    case CM_HINTSHOW: return CmHintShow(m);
    default: DefaultHandler(m);
  }
}

void TControl::DoMouseDown(TMessage& m, TMouseButton button, TShiftState extra) {
  TShiftState shift = MouseShiftState(m.WParam) + extra;
  // Only a plain left press arms a click. A double click arrives as press, release, double-click
  // press, release: the second press carries ssDouble and does not arm, so the sequence gives one
  // Click and one DblClick, not two Clicks.
  if (button == mbLeft && !extra.Contains(ssDouble) && FControlStyle.Contains(csClickEvents)) FClicked = true;
  MouseDown(button, shift, PointX(m.LParam), PointY(m.LParam));
}

void TControl::DoMouseUp(TMessage& m, TMouseButton button) {
  int x = PointX(m.LParam), y = PointY(m.LParam);
  // The armed state is copied and cleared before any handler runs, so it cannot survive into a
  // later release even if MouseUp throws or frees the control.
  bool clicked = button == mbLeft && FClicked;
  if (button == mbLeft) FClicked = false;
  TControlTracker alive(this);
  MouseUp(button, MouseShiftState(m.WParam), x, y);
  if (alive.Deleted()) return;
  // A click is a press and a release both on the control.
  if (clicked && GetClientRect().Contains({x, y})) Click();
}

bool TControl::GetShowHint() const {
  if (!FParentShowHint) return FShowHint;
  // Climbs until an ancestor has its own setting; a chain that ends without one gives false.
  return FParent && static_cast<const TControl*>(FParent)->GetShowHint();
}

void TControl::SetShowHint(bool v) {
  FShowHint = v;
  FParentShowHint = false;
}

void TControl::CmHintShow(TMessage& m) { DefaultHandler(m); }

void TControl::WMLButtonDown(TMessage& m) { DoMouseDown(m, mbLeft, {}); }
void TControl::WMLButtonUp(TMessage& m) { DoMouseUp(m, mbLeft); }
void TControl::WMLButtonDblClk(TMessage& m) {
  // The second press reaches MouseDown before the double-click event.
  TControlTracker alive(this);
  DoMouseDown(m, mbLeft, {ssDouble});
  if (!alive.Deleted() && FControlStyle.Contains(csDoubleClicks)) DblClick();
}
void TControl::WMRButtonDown(TMessage& m) {
  // The press handler may free the control, and the context menu, which opens on the press rather
  // than the release, needs it alive.
  TControlTracker alive(this);
  DoMouseDown(m, mbRight, {});
  if (!alive.Deleted()) ContextMenuFromMouse(this, PointX(m.LParam), PointY(m.LParam));
}
void TControl::WMRButtonUp(TMessage& m) { DoMouseUp(m, mbRight); }
void TControl::WMRButtonDblClk(TMessage& m) {
  TControlTracker alive(this);
  DoMouseDown(m, mbRight, {ssDouble});
  if (!alive.Deleted()) ContextMenuFromMouse(this, PointX(m.LParam), PointY(m.LParam));
}
void TControl::WMMButtonDown(TMessage& m) { DoMouseDown(m, mbMiddle, {}); }
void TControl::WMMButtonUp(TMessage& m) { DoMouseUp(m, mbMiddle); }
void TControl::WMMButtonDblClk(TMessage& m) { DoMouseDown(m, mbMiddle, {ssDouble}); }
void TControl::WMMouseMove(TMessage& m) { MouseMove(MouseShiftState(m.WParam), PointX(m.LParam), PointY(m.LParam)); }

void TControl::CmEnabledChanged(TMessage&) { Invalidate(); }
void TControl::CmVisibleChanged(TMessage&) {}
void TControl::CmFontChanged(TMessage&) { Invalidate(); }
void TControl::CmColorChanged(TMessage&) { Invalidate(); }
void TControl::CmTextChanged(TMessage&) { Invalidate(); }

void TControl::CmParentFontChanged(TMessage&) {
  if (!FParentFont || !FParent) return;
  // Assign fires the font's OnChange, which lands in FontObjectChanged. Without this flag that
  // would clear FParentFont, and the control would follow its parent only once. The flag is also
  // reset when Assign throws, or later changes by code would be mistaken for the parent's.
  FApplyingParentFont = true;
  try {
    FFont.Assign(FParent->GetFont());
  } catch (...) {
    FApplyingParentFont = false;
    throw;
  }
  FApplyingParentFont = false;
}

void TControl::CmParentColorChanged(TMessage&) {
  if (!FParentColor || !FParent) return;
  if (FColor == FParent->GetColor()) return;
  // Written to the field directly, because SetColor would clear FParentColor and end the
  // following.
  FColor = FParent->GetColor();
  Perform(CM_COLORCHANGED);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (FOnMouseDown) FOnMouseDown(this, button, shift, x, y);
}
void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (FOnMouseUp) FOnMouseUp(this, button, shift, x, y);
}
void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (FOnMouseMove) FOnMouseMove(this, shift, x, y);
}
void TControl::Click() {
  if (FOnClick) FOnClick(this);
}
void TControl::DblClick() {
  if (FOnDblClick) FOnDblClick(this);
}
void TControl::Resize() {
  if (FOnResize) FOnResize(this);
}

// ---- reading direction

TBiDiMode TControl::GetBiDiMode() const {
  // Climbs while each control follows its parent; a root has nobody to follow and answers with its
  // own FBiDiMode, even with ParentBiDiMode set.
  if (FParentBiDiMode && FParent) return static_cast<const TControl*>(FParent)->GetBiDiMode();
  return FBiDiMode;
}

void TControl::SetBiDiMode(TBiDiMode mode) {
  const bool wasRtl = UseRightToLeftReading();
  // Leaving the parent's mode counts as a change even when the direction stays the same.
  const bool changed = mode != FBiDiMode || FParentBiDiMode;
  FBiDiMode = mode;
  FParentBiDiMode = false;
  if (changed || wasRtl != UseRightToLeftReading()) BiDiModeChanged();
}

void TControl::SetParentBiDiMode(bool v) {
  if (v == FParentBiDiMode) return;
  const bool wasRtl = UseRightToLeftReading();
  FParentBiDiMode = v;
  // Only a change in the resulting direction is reported: a control whose own mode is
  // bdLeftToRight under a left-to-right parent can switch either way without a repaint.
  if (wasRtl != UseRightToLeftReading()) BiDiModeChanged();
}

bool TControl::UseRightToLeftReading() const {
  switch (GetBiDiMode()) {
    case bdRightToLeft: return true;
    case bdFromLocale: return FormatSettings().RightToLeft;
    default: return false;
  }
}

void TControl::BiDiModeChanged() { Invalidate(); }

// Published properties. Enumerations first, so the form files can name them.
static const bool kControlTypes = [] {
  // The names carry no values, so their order has to match the enum declarations in control.h; a
  // new enumerator needs its name at the same position here.
  RegisterEnumType<TAlign>("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
  RegisterEnumType<TBiDiMode>("TBiDiMode", {"bdLeftToRight", "bdRightToLeft", "bdFromLocale"});
  RegisterEnumType<TMouseButton>("TMouseButton", {"mbLeft", "mbRight", "mbMiddle"});
  RegisterSetType<TShiftStateFlag>("TShiftState",
                                   {"ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble"});
  RegisterSetType<TAnchorKind>("TAnchors", {"akLeft", "akTop", "akRight", "akBottom"});
  return true;
}();

static const bool kControlEvents = [] {
  RegisterEventType<TMouseEvent>("TMouseEvent");
  RegisterEventType<TMouseMoveEvent>("TMouseMoveEvent");
  return true;
}();

// Statics in one source file are initialised from top to bottom, so this must stay below the
// registrations it relies on. The setters are member pointers, and calls through them still
// dispatch virtually: writing Caption reaches a derived class's SetText. Color, Font and ShowHint
// carry a StoredIf condition because, while the control follows its parent, their values are not
// its own.
static const TClassInfo& kControlInfo =
    DeclareClass<TControl, TComponent>("TControl")
        .Property("Left", &TControl::GetLeft, &TControl::SetLeft)
        .Property("Top", &TControl::GetTop, &TControl::SetTop)
        .Property("Width", &TControl::GetWidth, &TControl::SetWidth)
        .Property("Height", &TControl::GetHeight, &TControl::SetHeight)
        .Property("Align", &TControl::GetAlign, &TControl::SetAlign)
        .Default(static_cast<int>(alNone))
        .Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors)
        .Default(TAnchors{akLeft, akTop})
        .Property("Caption", &TControl::GetText, &TControl::SetText)
        .Property("Color", &TControl::GetColor, &TControl::SetColor)
        .Type("TColor")
        .StoredIf([](const TControl* c) { return !c->GetParentColor(); })
        .Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled)
        .Default(TValue(true))
        .Property("Font", &TControl::GetFont, &TControl::SetFont)
        .StoredIf([](const TControl* c) { return !c->GetParentFont(); })
        .Property("Hint", &TControl::GetHint, &TControl::SetHint)
        .Default(TValue(std::string()))
        .Property("AccessibleName", &TControl::GetAccessibleName, &TControl::SetAccessibleName)
        .Default(TValue(std::string()))
        .Property("AccessibleDescription", &TControl::GetAccessibleDescription,
                  &TControl::SetAccessibleDescription)
        .Default(TValue(std::string()))
        .Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor)
        .Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont)
        .Default(TValue(true))
        .Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint)
        .Default(TValue(true))
        .Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint)
        .StoredIf([](const TControl* c) { return !c->GetParentShowHint(); })
        .Property("Visible", &TControl::GetVisible, &TControl::SetVisible)
        .Default(TValue(true))
        .Property("PopupMenu", &TControl::GetPopupMenu, &TControl::SetPopupMenu)
        // Stored only where the control does not follow its parent.
        .Property("BiDiMode", &TControl::GetBiDiMode, &TControl::SetBiDiMode)
        .Default(static_cast<int>(bdLeftToRight))
        .StoredIf([](const TControl* c) { return !c->GetParentBiDiMode(); })
        .Property("ParentBiDiMode", &TControl::GetParentBiDiMode, &TControl::SetParentBiDiMode)
        .Default(TValue(true))
        .Property("OnClick", &TControl::GetOnClick, &TControl::SetOnClick)
        .Property("OnDblClick", &TControl::GetOnDblClick, &TControl::SetOnDblClick)
        .Property("OnMouseDown", &TControl::GetOnMouseDown, &TControl::SetOnMouseDown)
        .Property("OnMouseMove", &TControl::GetOnMouseMove, &TControl::SetOnMouseMove)
        .Property("OnMouseUp", &TControl::GetOnMouseUp, &TControl::SetOnMouseUp)
        .Property("OnResize", &TControl::GetOnResize, &TControl::SetOnResize);

}  // namespace plat
