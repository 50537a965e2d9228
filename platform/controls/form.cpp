/*
 * Carries a top-level window through its life: it starts hidden and registered with the screen,
 * Show brings it up and gives out the focus, Close consults the handlers and hides it, and a
 * posted CM_RELEASE frees it. FFocusedControl and FActiveControl are plain pointers to controls
 * the form may outlive, so ControlRemoved and Notification clear them. Handlers can delete the
 * form or move the focus halfway through a method, which is why Show and SetFocusedControl check
 * trackers after calling out.
 */
#include "platform/controls/form.h"

#include <algorithm>
#include <optional>

#include "platform/classes/properties.h"
#include "platform/controls/accessible.h"
#include "platform/controls/application.h"
#include "platform/controls/screen.h"
#include "platform/winapi/winapi.h"

namespace plat {

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
  // The qualified call skips the form's own SetVisible, so no accessibility event goes out for a
  // form that was never shown.
  TControl::SetVisible(false);
  SetBounds(0, 0, 320, 240);
  SetColor(clBtnFace);
  Application().GetScreen()->AddForm(this);
  UpdateHandles();
}

TCustomForm::~TCustomForm() {
  Destroying();
  if (TApplication* app = TApplication::Instance()) {
    app->GetScreen()->RemoveForm(this);
    if (app->GetMainForm() == this) app->SetMainForm(nullptr);
  }
  FFocusedControl = nullptr;
  FActiveControl = nullptr;
  DestroyHandle();
}

void TCustomForm::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.Parent = 0;
}

void TCustomForm::SetParent(TWinControl* parent) {
  if (parent) throw EInvalidOperation("A form is a top-level window and takes no parent");
}

void TCustomForm::SetVisible(bool visible) {
  bool was = GetVisible();
  TWinControl::SetVisible(visible);
  // Showing a visible form again announces nothing and fires no OnShow. That event comes last
  // because its handler may delete the form; use no member after it.
  if (visible != was)
    AccessibleNotify(this, visible ? TAccessibleEvent::WindowCreated : TAccessibleEvent::WindowDestroyed);
  if (visible && !was && FOnShow) FOnShow(this);
}

void TCustomForm::SetDesigner(TDesignerHook* designer) {
  if (FDesigner == designer) return;
  FDesigner = designer;
  Invalidate();
}

void TCustomForm::PaintWindow(HDC dc) {
  TWinControl::PaintWindow(dc);
  if (FDesigner && HasState(csDesigning)) FDesigner->PaintGrid(dc);
}

double TCustomForm::GetScaleFactor() const {
  if (!HandleAllocated()) return 1;
  const TSurface* s = WindowSystem().GetSurface(GetHandle());
  return s && s->Scale >= 1 ? s->Scale : 1.0;
}

void TCustomForm::Show() {
  // SetVisible fires OnShow and SetFocus can run focus handlers; either may free the form, so the
  // tracker is asked after both.
  TControlTracker alive(this);
  SetVisible(true);
  if (alive.Deleted()) return;
  TWindowSystem& ws = WindowSystem();
  ws.BringToTop(GetHandle());
  TWinControl* target = FActiveControl && FActiveControl->CanFocus() ? FActiveControl : FindNextControl(nullptr, true, true);
  // Controls being designed never take the focus: the form keeps the keys.
  if (HasState(csDesigning)) target = nullptr;
  if (target) target->SetFocus();
  else ws.SetFocus(GetHandle());  // keys still need somewhere to go
  if (!alive.Deleted() && FOnActivate) FOnActivate(this);
}

void TCustomForm::Close() {
  bool canClose = true;
  if (FOnCloseQuery) FOnCloseQuery(this, canClose);
  if (!canClose) return;
  TApplication& app = Application();
  bool isMain = app.GetMainForm() == this;
  // Stands when there is no OnClose handler. For the main form only caNone makes a difference:
  // with another action it is hidden and the application terminates.
  TCloseAction action = isMain ? caFree : caHide;
  if (FOnClose) FOnClose(this, action);
  if (action == caNone) return;
  if (isMain) {
    // The main form stays until the application frees it.
    Hide();
    app.Terminate();
    return;
  }
  Hide();
  // Posted rather than deleted here, because Close may be running inside a handler of this very
  // form, and those calls have to return first.
  if (action == caFree) WindowSystem().PostMessage(GetHandle(), CM_RELEASE, 0, 0);
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (control && control->GetParentForm() != this)
    throw EInvalidOperation("The active control must be a control on the form");
  FActiveControl = control;
  // A hidden form just remembers the control for Show. Passing null clears the memory and leaves
  // the focus where it is.
  if (control && GetVisible() && control->CanFocus() && !HasState(csDesigning)) control->SetFocus();
}

void TCustomForm::SetFocusedControl(TWinControl* control) {
  if (control == this) control = nullptr;
  if (control == FFocusedControl) return;
  TWinControl* old = FFocusedControl;
  std::vector<TWinControl*> leaving, entering;
  // Both lists run from the control outwards, so shared parents sit at the back and can be popped
  // in step. With edits A and B on one panel, leaving is {A, panel} and entering is {B, panel};
  // the panel drops out, A gets CM_EXIT and B gets CM_ENTER.
  for (TWinControl* p = old; p && p != this; p = p->GetParent()) leaving.push_back(p);
  for (TWinControl* p = control; p && p != this; p = p->GetParent()) entering.push_back(p);
  // Below the common ancestor only.
  while (!leaving.empty() && !entering.empty() && leaving.back() == entering.back()) {
    leaving.pop_back();
    entering.pop_back();
  }
  // Set up before the first handler runs, since a handler may free controls still waiting in the
  // lists.
  std::vector<TControlTracker> leavingAlive, enteringAlive;
  for (TWinControl* c : leaving) leavingAlive.emplace_back(c);
  for (TWinControl* c : entering) enteringAlive.emplace_back(c);
  TControlTracker formAlive(this);
  // The control itself may be the common ancestor (the focus moves from a
  // child to its parent), so it is tracked on its own.
  std::optional<TControlTracker> controlAlive;
  if (control) controlAlive.emplace(control);
  for (std::size_t i = 0; i < leaving.size(); ++i) {
    if (leavingAlive[i].Deleted()) continue;
    leaving[i]->Perform(CM_EXIT);
    if (formAlive.Deleted()) return;
    // An exit handler that moved the focus (perhaps back) ends this move.
    if (FFocusedControl != old) return;
    // The window focus must already be on the new control when this method is called. If a handler
    // took it elsewhere, this move stops without recording the control.
    if (control && WindowSystem().GetFocus() != control->GetHandle()) return;
  }
  if (control) {
    if (controlAlive->Deleted()) return;
    if (WindowSystem().GetFocus() != control->GetHandle()) return;  // moved elsewhere meanwhile
  }
  // Set between the two passes: CM_EXIT handlers still see the old control as focused, CM_ENTER
  // handlers the new one. FActiveControl survives a move to null, so a later Show can return to
  // it.
  FFocusedControl = control;
  if (control) FActiveControl = control;
  for (std::size_t i = entering.size(); i-- > 0;) {
    if (enteringAlive[i].Deleted()) continue;
    entering[i]->Perform(CM_ENTER);
    if (formAlive.Deleted() || FFocusedControl != control) return;
  }
}

void TCustomForm::ControlRemoved(TWinControl* control) {
  // Removing a panel must also drop a focused edit inside it, hence the test for descendants.
  auto inside = [control](TWinControl* c) { return c && (c == control || control->ContainsControl(c)); };
  if (inside(FFocusedControl)) FFocusedControl = nullptr;
  if (inside(FActiveControl)) FActiveControl = nullptr;
}

void TCustomForm::SelectNextFromFocus(bool goForward) { SelectNext(FFocusedControl, goForward, true); }

void TCustomForm::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == opRemove) {
    if (component == FActiveControl) FActiveControl = nullptr;
    if (component == FFocusedControl) FFocusedControl = nullptr;
  }
}

void TCustomForm::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_CLOSE: return WMClose(m);
    case CM_RELEASE:
      // Inside a wait that runs the message loop the form is freed after it.
      if (Application().KeepRelease(GetHandle())) return;
      // Requires a form created with new; nothing after this may touch a member.
      delete this;
      return;
    default: TWinControl::Dispatch(m);
  }
}

void TCustomForm::DefaultHandler(TMessage& m) { TWinControl::DefaultHandler(m); }

void TCustomForm::WMClose(TMessage&) { Close(); }

TForm::TForm(TComponent* owner) : TCustomForm(owner) {}
// Statics in one source file are initialised top to bottom, so the event types are registered
// before the TForm properties that use them.
static const bool kFormEvents = [] {
  RegisterEventType<TCloseEvent>("TCloseEvent");
  RegisterEventType<TCloseQueryEvent>("TCloseQueryEvent");
  return true;
}();

static const TClassInfo& kFormInfo = DeclareClass<TCustomForm, TWinControl>("TCustomForm");
using TFormIntGetter = int (TForm::*)() const;
using TFormIntSetter = void (TForm::*)(int);
// The casts turn inherited accessors into members of TForm with one exact signature. The Color
// default has to match the colour set in the TCustomForm constructor.
static const TClassInfo& kTFormInfo =
    DeclareClass<TForm, TCustomForm>("TForm")
        .Property("ClientWidth", static_cast<TFormIntGetter>(&TForm::GetClientWidth),
                  static_cast<TFormIntSetter>(&TForm::SetClientWidth))
        .Property("ClientHeight", static_cast<TFormIntGetter>(&TForm::GetClientHeight),
                  static_cast<TFormIntSetter>(&TForm::SetClientHeight))
        .Property("Color", static_cast<TColor (TForm::*)() const>(&TForm::GetColor),
                  static_cast<void (TForm::*)(TColor)>(&TForm::SetColor))
        .Type("TColor")
        .Default(static_cast<int>(clBtnFace))
        .Creatable()
        .Property("OnActivate", &TForm::GetOnActivate, &TForm::SetOnActivate)
        .Property("OnClose", &TForm::GetOnClose, &TForm::SetOnClose)
        .Property("OnCloseQuery", &TForm::GetOnCloseQuery, &TForm::SetOnCloseQuery)
        .Property("OnShow", &TForm::GetOnShow, &TForm::SetOnShow);

}  // namespace plat
