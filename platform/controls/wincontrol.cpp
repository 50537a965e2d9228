#include "platform/controls/wincontrol.h"

#include <algorithm>
#include <iterator>

#include "platform/classes/properties.h"
#include "platform/controls/accessible.h"
#include "platform/controls/form.h"
#include "platform/controls/hint_window.h"
#include "platform/controls/menu.h"
#include "platform/winapi/winapi.h"

namespace plat {

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  Destroying();
  if (TWinControl* parent = GetParent()) parent->RemoveControl(this);
  DestroyHandle();
  // Children go with their parent, last first.
  while (!FControls.empty()) {
    TControl* c = FControls.back();
    RemoveControl(c);
    delete c;
  }
}

TWinControl* TWinControl::FindControl(HWND window) {
  if (!window) return nullptr;
  return static_cast<TWinControl*>(WindowSystem().GetWindowOwner(window));
}

// ---------------------------------------------------------------- children

TControl* TWinControl::GetControl(int index) const {
  if (index < 0 || index >= GetControlCount())
    throw EListError("Control index out of bounds (" + std::to_string(index) + ")");
  return FControls[static_cast<std::size_t>(index)];
}

bool TWinControl::ContainsControl(const TControl* control) const {
  for (const TControl* c = control; c; c = c->GetParent())
    if (c->GetParent() == this) return true;
  return false;
}

void TWinControl::InsertControl(TControl* control) {
  if (control->GetParent() == this) return;
  control->SetParentField(this);
  FControls.push_back(control);
  auto* wc = dynamic_cast<TWinControl*>(control);
  if (wc) AddToTabList(wc);
  control->Perform(CM_PARENTFONTCHANGED);
  control->Perform(CM_PARENTCOLORCHANGED);
  if (wc) wc->UpdateHandles();
  else control->Invalidate();
  if (control->GetAlign() != alNone) Realign();
  AccessibleNotify(this, TAccessibleEvent::ChildrenChanged);
}

void TWinControl::RemoveControl(TControl* control) {
  // Children mostly leave last first (a parent freeing them): look from the end.
  auto rit = std::find(FControls.rbegin(), FControls.rend(), control);
  if (rit == FControls.rend()) return;
  auto it = std::next(rit).base();
  auto* wc = dynamic_cast<TWinControl*>(control);
  if (wc)
    if (TCustomForm* form = GetParentForm()) form->ControlRemoved(wc);
  control->Invalidate();
  FControls.erase(it);
  if (wc) RemoveFromTabList(wc);
  control->SetParentField(nullptr);
  if (wc) wc->UpdateHandles();
  if (control->GetAlign() != alNone && !HasState(csDestroying)) Realign();
  AccessibleNotify(this, TAccessibleEvent::ChildrenChanged);
}

void TWinControl::AddToTabList(TWinControl* control) { FTabList.push_back(control); }
void TWinControl::RemoveFromTabList(TWinControl* control) {
  auto it = std::find(FTabList.rbegin(), FTabList.rend(), control);
  if (it != FTabList.rend()) FTabList.erase(std::next(it).base());
}

int TWinControl::GetTabOrder() const {
  TWinControl* parent = GetParent();
  if (!parent) return -1;
  auto& list = parent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order) {
  TWinControl* parent = GetParent();
  if (!parent) return;
  auto& list = parent->FTabList;
  std::erase(list, this);
  order = std::clamp(order, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + order, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
  for (TWinControl* c : FTabList) {
    list.push_back(c);
    c->GetTabOrderList(list);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int n = static_cast<int>(list.size());
  auto it = std::find(list.begin(), list.end(), current);
  int start = it == list.end() ? (goForward ? -1 : n) : static_cast<int>(it - list.begin());
  for (int step = 1; step <= n; ++step) {
    int i = ((start + (goForward ? step : -step)) % n + n) % n;
    TWinControl* c = list[static_cast<std::size_t>(i)];
    if (c != current && c->CanFocus() && (!checkTabStop || c->GetTabStop())) return c;
  }
  return nullptr;
}

bool TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
  TWinControl* next = FindNextControl(current, goForward, checkTabStop);
  if (!next) return false;
  next->SetFocus();
  return true;
}

// ---------------------------------------------------------------- alignment

void TWinControl::Realign() {
  if (FAlignLevel > 0) {
    FRealignPending = true;
    return;
  }
  if (FAligning) return;
  FAligning = true;
  try {
    // A control that resized itself while it was placed (a self-sizing one
    // answering its WM_SIZE) asked for a place the pass had already given
    // out: the pass runs again with its new size. Controls that keep fighting
    // over a size get a few passes, not a hang.
    for (int pass = 0; pass < 4; ++pass) {
      FRealignAgain = false;
      AnchorControls();
      TRect r = GetAlignRect();
      AlignControls(r);
      if (!FRealignAgain) break;
    }
  } catch (...) {
    FAligning = false;
    throw;
  }
  FAligning = false;
}

void TWinControl::EnableAlign() {
  if (FAlignLevel > 0 && --FAlignLevel == 0 && FRealignPending) {
    FRealignPending = false;
    Realign();
  }
}

void TWinControl::AnchorControls() {
  const int width = GetClientWidth(), height = GetClientHeight();
  for (TControl* c : std::vector<TControl*>(FControls)) {
    const TAnchors a = c->FAnchors;
    if (c->FAlign != alNone || c->FAnchorParentWidth < 0 ||
        (!a.Contains(akRight) && !a.Contains(akBottom) && a.Contains(akLeft) && a.Contains(akTop)))
      continue;
    TRect b = c->FAnchorBounds;
    const int dw = width - c->FAnchorParentWidth, dh = height - c->FAnchorParentHeight;
    int left = b.Left, top = b.Top, w = b.Width(), h = b.Height();
    if (a.Contains(akRight)) {
      if (a.Contains(akLeft)) w += dw;
      else left += dw;
    } else if (!a.Contains(akLeft)) {
      left += dw / 2;  // neither edge: it keeps its place in the middle
    }
    if (a.Contains(akBottom)) {
      if (a.Contains(akTop)) h += dh;
      else top += dh;
    } else if (!a.Contains(akTop)) {
      top += dh / 2;
    }
    c->FAnchoring = true;
    try {
      c->SetBounds(left, top, std::max(w, 0), std::max(h, 0));
    } catch (...) {
      c->FAnchoring = false;
      throw;
    }
    c->FAnchoring = false;
  }
}

void TWinControl::SetConstraints(const TSizeConstraints& constraints) {
  if (constraints == GetConstraints()) return;
  TControl::SetConstraints(constraints);
  if (IsTopLevel() && FHandle)
    WindowSystem().SetWindowMinSize(FHandle, constraints.MinWidth, constraints.MinHeight);
}

void TWinControl::AlignControls(TRect& rect) {
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> group;
    for (TControl* c : FControls)
      if (c->GetAlign() == align && c->GetVisible()) group.push_back(c);
    // Each group keeps the order it shows on screen, nearest its edge first.
    auto key = [align](const TControl* c) {
      switch (align) {
        case alTop: return c->GetTop();
        case alBottom: return -(c->GetTop() + c->GetHeight());
        case alLeft: return c->GetLeft();
        case alRight: return -(c->GetLeft() + c->GetWidth());
        default: return 0;
      }
    };
    std::stable_sort(group.begin(), group.end(),
                     [&](const TControl* a, const TControl* b) { return key(a) < key(b); });
    for (TControl* c : group) {
      int w = c->GetWidth(), h = c->GetHeight();
      int cw = std::max(rect.Width(), 0), ch = std::max(rect.Height(), 0);
      const TRect before = c->GetBoundsRect();
      TRect given;
      switch (align) {
        case alTop:
          given = Bounds(rect.Left, rect.Top, cw, h);
          c->SetBoundsRect(given);
          rect.Top += c->GetHeight();
          break;
        case alBottom:
          given = Bounds(rect.Left, rect.Bottom - h, cw, h);
          c->SetBoundsRect(given);
          rect.Bottom -= c->GetHeight();
          break;
        case alLeft:
          given = Bounds(rect.Left, rect.Top, w, ch);
          c->SetBoundsRect(given);
          rect.Left += c->GetWidth();
          break;
        case alRight:
          given = Bounds(rect.Right - w, rect.Top, w, ch);
          c->SetBoundsRect(given);
          rect.Right -= c->GetWidth();
          break;
        default:
          given = Bounds(rect.Left, rect.Top, cw, ch);
          c->SetBoundsRect(given);
          break;
      }
      // A control that always keeps a size of its own (a one-line box) is no
      // reason for another pass; one that just changed it is.
      const TRect now = c->GetBoundsRect();
      if (now != given && now != before) FRealignAgain = true;
    }
  }
}

// ---------------------------------------------------------------- window

void TWinControl::CreateParams(TCreateParams& params) {
  params.Parent = GetParent() ? GetParent()->FHandle : 0;
  params.Bounds = GetBoundsRect();
  params.Visible = GetVisible();
  params.Enabled = GetEnabledFlag();
  params.Text = TControl::GetText();
  params.Owner = this;
  params.Proc = [this](TMessage& m) { ProcWndMessage(m); };
}

void TWinControl::ProcWndMessage(TMessage& m) {
  // A form being designed hands its controls' input to the designer.
  if (HasState(csDesigning)) {
    TCustomForm* form = GetParentForm();
    if (form && form->GetDesigner() && form->GetDesigner()->IsDesignMsg(this, m)) return;
  }
  // The hint controller watches the mouse and keys; it never takes a message.
  HintFilterMessage(this, m);
  // An open pop-up menu holds the keyboard and closes on a press elsewhere.
  if (MenuFilterMessage(this, m)) return;
  // A control that takes no double clicks (a push button) gets the second
  // press of a quick pair as the ordinary press it is to a person.
  if (!GetControlStyle().Contains(csDoubleClicks)) {
    switch (m.Msg) {
      case WM_LBUTTONDBLCLK: m.Msg = WM_LBUTTONDOWN; break;
      case WM_RBUTTONDBLCLK: m.Msg = WM_RBUTTONDOWN; break;
      case WM_MBUTTONDBLCLK: m.Msg = WM_MBUTTONDOWN; break;
      default: break;
    }
  }
  WndProc(m);
}

void TWinControl::UpdateHandles() {
  bool connected = !HasState(csDestroying) &&
                   (IsTopLevel() ? GetParent() == nullptr : GetParent() && GetParent()->HandleAllocated());
  TWindowSystem& ws = WindowSystem();
  if (connected && FHandle && !ws.IsWindow(FHandle)) FHandle = 0;  // the window system was reset
  if (connected && !FHandle) {
    CreateHandle();
  } else if (!connected && FHandle) {
    DestroyHandle();
  } else if (connected && FHandle && !IsTopLevel() && ws.GetParent(FHandle) != GetParent()->FHandle) {
    ws.SetParent(FHandle, GetParent()->FHandle);  // keeps the window, its timers and children
  }
}

void TWinControl::CreateHandle() {
  TCreateParams params;
  CreateParams(params);
  FHandle = WindowSystem().CreateWindow(params);
  if (!FHandle) throw EInvalidOperation("Cannot create a window for " + ClassName());
  if (IsTopLevel() && (GetConstraints().MinWidth || GetConstraints().MinHeight))
    WindowSystem().SetWindowMinSize(FHandle, GetConstraints().MinWidth, GetConstraints().MinHeight);
  for (TControl* c : std::vector<TControl*>(FControls))
    if (auto* wc = dynamic_cast<TWinControl*>(c)) wc->UpdateHandles();
  CreateWnd();
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  // The window system frees a window with every window inside it and repaints
  // only where it stood; freeing the children first would repaint this one
  // once per child, which is quadratic in a full form. The children then
  // forget their handles, already gone (handles are never reused), and let go
  // of windows of their own elsewhere (a combo box's list).
  const HWND handle = FHandle;
  FHandle = 0;
  WindowSystem().DestroyWindow(handle);
  for (TControl* c : FControls)
    if (auto* wc = dynamic_cast<TWinControl*>(c)) wc->DestroyHandle();
}

void TWinControl::BoundsChanged(bool moved, bool resized) {
  // The first bounds of a top-level control are its class's default size;
  // any later change (a move, or a SetBounds that also names the place) is
  // the code asking for where and how large the window is.
  if (IsTopLevel() && !FFollowingWindow && (moved || FTopLevelBoundsSet++ > 0)) FPlacedByCode = true;
  if (FHandle) {
    // The window answers with WM_SIZE, whose handler realigns.
    WindowSystem().MoveWindow(FHandle, GetBoundsRect());
  } else if (resized) {
    Realign();
    Resize();
  }
  TControl::BoundsChanged(moved, resized);
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
}

void TWinControl::SetVisible(bool visible) {
  if (visible == GetVisible()) return;
  TControl::SetVisible(visible);
  if (FHandle) WindowSystem().ShowWindow(FHandle, visible);
}

void TWinControl::SetEnabled(bool enabled) {
  if (enabled == GetEnabledFlag()) return;
  TControl::SetEnabled(enabled);
  if (FHandle) WindowSystem().EnableWindow(FHandle, enabled);
}

void TWinControl::SetParent(TWinControl* parent) { TControl::SetParent(parent); }

void TWinControl::Invalidate() {
  if (FHandle) WindowSystem().InvalidateRect(FHandle, nullptr, true);
}

void TWinControl::Update() {
  if (FHandle) WindowSystem().UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

void TWinControl::SetText(const std::string& s) {
  if (s == TControl::GetText()) return;
  TControl::SetText(s);
  if (FHandle) WindowSystem().SetWindowText(FHandle, s);
}

void TWinControl::NotifyControls(unsigned msg) {
  for (TControl* c : std::vector<TControl*>(FControls)) c->Perform(msg);
}

void TWinControl::FontChanged() { TControl::FontChanged(); }

// ---------------------------------------------------------------- focus

bool TWinControl::CanFocus() const {
  TCustomForm* form = GetParentForm();
  if (!form || !FHandle) return false;
  for (const TControl* c = this; c; c = c->GetParent())
    if (!c->GetVisible() || !c->GetEnabledFlag()) return false;
  return true;
}

void TWinControl::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  WindowSystem().SetFocus(FHandle);
}

bool TWinControl::Focused() const { return FHandle && WindowSystem().GetFocus() == FHandle; }

// ---------------------------------------------------------------- messages

void TWinControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_PAINT: return WMPaint(m);
    case WM_SIZE: return WMSize(m);
    case WM_MOVE: return WMMove(m);
    case WM_SETFOCUS: return WMSetFocus(m);
    case WM_KILLFOCUS: return WMKillFocus(m);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return WMKeyDown(m);
    case WM_KEYUP:
    case WM_SYSKEYUP: return WMKeyUp(m);
    case WM_CHAR: return WMChar(m);
    case WM_TIMER: return WMTimer(m);
    case CM_ENTER: return CmEnter(m);
    case CM_EXIT: return CmExit(m);
    default: TControl::Dispatch(m);
  }
}

void TWinControl::DefaultHandler(TMessage& m) {
  // A wheel nobody below took goes on to the parent, which may scroll.
  if (m.Msg == WM_MOUSEWHEEL && GetParent()) {
    GetParent()->WndProc(m);
    return;
  }
  TControl::DefaultHandler(m);
}

void TWinControl::PaintWindow(HDC dc) {
  TWindowSystem::FillSolidRect(dc, GetClientRect(), ColorToPixel(GetColor()));
}

void TWinControl::WMPaint(TMessage&) {
  if (!FHandle) return;
  TWindowSystem& ws = WindowSystem();
  TPaintStruct ps;
  HWND handle = FHandle;
  ws.BeginPaint(handle, ps);
  try {
    PaintWindow(ps.Dc);
  } catch (...) {
    ws.EndPaint(handle, ps);
    throw;
  }
  ws.EndPaint(handle, ps);
}

void TWinControl::WMSize(TMessage&) {
  if (IsTopLevel() && FHandle) {
    // A screen may resize a top-level window itself: take its size.
    TRect r = WindowSystem().GetWindowRect(FHandle);
    if (r.Width() != GetWidth() || r.Height() != GetHeight()) {
      FFollowingWindow = true;
      TControl::SetBounds(GetLeft(), GetTop(), r.Width(), r.Height());
      FFollowingWindow = false;
    }
  }
  Realign();
  Resize();
}

void TWinControl::WMMove(TMessage&) {}
void TWinControl::WMSetFocus(TMessage&) {
  TControlTracker alive(this);
  if (TCustomForm* form = GetParentForm()) form->SetFocusedControl(this);
  // An exit handler may have moved the focus on (or freed this control).
  if (!alive.Deleted() && Focused()) AccessibleNotify(this, TAccessibleEvent::Focus);
}
void TWinControl::WMKillFocus(TMessage&) {}
void TWinControl::WMTimer(TMessage&) {}

void TWinControl::BiDiModeChanged() {
  TControl::BiDiModeChanged();
  for (int i = 0; i < GetControlCount(); ++i)
    if (TControl* child = GetControl(i); child->GetParentBiDiMode()) child->BiDiModeChanged();
}

namespace {

// Depth first over the form's controls until one acts on the key.
bool OfferDialogKey(TControl* control, unsigned msg, unsigned key) {
  if (!control->GetVisible() || !control->GetEnabled()) return false;
  if (control->Perform(msg, key) != 0) return true;
  if (auto* wc = dynamic_cast<TWinControl*>(control))
    for (int i = 0; i < wc->GetControlCount(); ++i)
      if (OfferDialogKey(wc->GetControl(i), msg, key)) return true;
  return false;
}

}  // namespace

void TWinControl::WMKeyDown(TMessage& m) {
  auto key = static_cast<unsigned short>(m.WParam);
  TShiftState shift = KeyShiftState();
  TControlTracker alive(this);
  KeyDown(key, shift);
  if (alive.Deleted()) return;
  if (key && ContextMenuFromKey(this, key, shift)) return;
  if (key == VK_TAB && !WantsTabKey() && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
    if (TCustomForm* form = GetParentForm()) form->SelectNextFromFocus(!shift.Contains(ssShift));
  } else if (key == VK_RETURN || key == VK_ESCAPE || (shift.Contains(ssAlt) && key >= '0' && key <= 'Z')) {
    // A key the focused control left alone goes to the form's dialog keys:
    // the Default and Cancel buttons, the labels' accelerators.
    if (TCustomForm* form = GetParentForm()) OfferDialogKey(form, key == VK_RETURN || key == VK_ESCAPE ? CM_DIALOGKEY : CM_DIALOGCHAR, key);
  }
}

void TWinControl::WMKeyUp(TMessage& m) {
  auto key = static_cast<unsigned short>(m.WParam);
  KeyUp(key, KeyShiftState());
}

void TWinControl::WMChar(TMessage& m) {
  auto key = static_cast<char32_t>(m.WParam);
  if (key == U'\t' && !WantsTabKey()) return;  // Tab moved the focus already
  KeyPress(key);
}

void TWinControl::WMLButtonDown(TMessage& m) {
  // Clicking a focusable control focuses it before the press is handled.
  if (GetTabStop() && !HasState(csDesigning) && CanFocus() && !Focused()) {
    TControlTracker alive(this);
    SetFocus();
    if (alive.Deleted()) return;
  }
  TControl::WMLButtonDown(m);
}

void TWinControl::CmEnter(TMessage&) { DoEnter(); }
void TWinControl::CmExit(TMessage&) { DoExit(); }

void TWinControl::CmColorChanged(TMessage& m) {
  TControl::CmColorChanged(m);
  NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CmFontChanged(TMessage& m) {
  TControl::CmFontChanged(m);
  NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::KeyDown(unsigned short& key, TShiftState shift) {
  if (FOnKeyDown) FOnKeyDown(this, key, shift);
}
void TWinControl::KeyUp(unsigned short& key, TShiftState shift) {
  if (FOnKeyUp) FOnKeyUp(this, key, shift);
}
void TWinControl::KeyPress(char32_t& key) {
  if (FOnKeyPress) FOnKeyPress(this, key);
}
void TWinControl::DoEnter() {
  if (FOnEnter) FOnEnter(this);
}
void TWinControl::DoExit() {
  if (FOnExit) FOnExit(this);
}
static const bool kWinControlEvents = [] {
  RegisterEventType<TKeyEvent>("TKeyEvent");
  RegisterEventType<TKeyPressEvent>("TKeyPressEvent");
  return true;
}();

static const TClassInfo& kWinControlInfo =
    DeclareClass<TWinControl, TControl>("TWinControl")
        .Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder)
        .Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop)
        .Default(TValue(false))
        .Property("OnEnter", &TWinControl::GetOnEnter, &TWinControl::SetOnEnter)
        .Property("OnExit", &TWinControl::GetOnExit, &TWinControl::SetOnExit)
        .Property("OnKeyDown", &TWinControl::GetOnKeyDown, &TWinControl::SetOnKeyDown)
        .Property("OnKeyPress", &TWinControl::GetOnKeyPress, &TWinControl::SetOnKeyPress)
        .Property("OnKeyUp", &TWinControl::GetOnKeyUp, &TWinControl::SetOnKeyUp);

}  // namespace plat
