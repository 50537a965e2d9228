/*
 * Holds a live form in design mode and turns mouse and key messages on it into edits of its
 * components. IsDesignMsg takes the messages in and passes them to MouseMessage and KeyMessage,
 * which select, drag or call the edit methods. Undo works on text: a step is the whole form as
 * text plus the selected names, and going back reads that text into a new form. Component pointers
 * therefore do not survive an undo, a redo, a paste or a rolled-back edit, and selections cross
 * such a point by name. Handles, icons, band edges and guides sit on the form but belong to
 * FChrome, so a test of the owner tells them from designed components.
 */
#include "apps/designer/form_designer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "apps/designer/design_chrome.h"
#include "apps/designer/form_clipboard.h"
#include "platform/classes/form_file.h"
#include "platform/designer/property_editor.h"
#include "platform/system/exceptions.h"
#include "platform/winapi/window_system.h"
#include "platform/winapi/winapi.h"

namespace designer {

using namespace plat;

namespace {

// Each step holds the full text of the form, so the depth also bounds memory. Change and
// BeginChange discard the oldest step beyond it.
constexpr std::size_t kUndoDepth = 200;

}  // namespace

// FChrome has no owner itself. It owns the designer's own controls and the running test form,
// which keeps them out of the form's component list and so out of its text.
TFormDesigner::TFormDesigner()
    : FChrome(std::make_unique<TComponent>(nullptr)), FMethods(std::make_unique<TDesignMethods>()) {
  NewForm();
}

TFormDesigner::~TFormDesigner() {
  // The test form is owned by FChrome, so it goes while the chrome still stands.
  StopRunning();
  RemoveHandles();
  SetRubberBand({});
  FGuides.clear();
  ShowGuides();
  FIcons.clear();
  // The chrome sits on the form: it goes first, so the form never holds a
  // child that is already freed.
  FChrome.reset();
  // Detached first, so that nothing the form does while it is being freed calls back into a
  // designer that is half gone.
  if (FForm) FForm->SetDesigner(nullptr);
  FForm.reset();
}

void TFormDesigner::SetGridSize(int size) {
  // A grid of 1 means no snapping at all, as Snap shows.
  FGrid = std::clamp(size, 1, 64);
  if (FForm) FForm->Invalidate();
}

// Rounds to the nearest grid line, halves away from zero. With a grid of 8, 11 gives 8, 12 gives
// 16 and -12 gives -16. Negative values are turned around first because integer division cuts
// toward zero, which would round them differently from positive ones.
int TFormDesigner::Snap(int v) const {
  if (FGrid <= 1) return v;
  const int q = v >= 0 ? (v + FGrid / 2) / FGrid : -((-v + FGrid / 2) / FGrid);
  return q * FGrid;
}

// ---------------------------------------------------------------- the form

void TFormDesigner::NewForm() {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetDesigning(true);
  form->SetName("Form1");
  form->SetCaption("Form1");
  form->SetBounds(350, 160, 480, 360);
  form->SetDesigner(this);
  // Read before the old form goes, so the new one is shown only if the old one was. In the
  // constructor there is no old form yet.
  const bool showing = FForm && FForm->GetVisible();
  ClearSelection();
  // Icons are children of the old form and point at its components, so they are freed before it.
  for (auto& [c, icon] : FIcons) delete icon;
  FIcons.clear();
  if (FForm) FForm->SetDesigner(nullptr);
  FForm = std::move(form);
  // Replaced after the form, since the old form's events may still refer to the old method table
  // until it is gone. The undo lists are left alone here; New clears them.
  FMethods = std::make_unique<TDesignMethods>();
  if (showing) FForm->Show();
}

std::string TFormDesigner::FormText() const {
  return WriteComponentToText(FForm.get(), FMethods.get());
}

void TFormDesigner::LoadText(const std::string& text) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetDesigning(true);
  form->SetDesigner(this);
  // At design time a handler is only a name: any identifier is taken.
  auto methods = std::make_unique<TDesignMethods>();
  // Bad text raises here, while the half-read form is still held by the local pointer and no
  // member has changed.
  ReadComponentFromText(text, form.get(), methods.get());
  const bool showing = FForm && FForm->GetVisible();
  const TRect where = FForm ? FForm->GetBoundsRect() : TRect{};
  // The selection and the handles point at components that are about to be freed.
  ClearSelection();
  for (auto& [c, icon] : FIcons) delete icon;
  FIcons.clear();
  if (FForm) FForm->SetDesigner(nullptr);
  FForm = std::move(form);
  FMethods = std::move(methods);
  (void)where;
  if (showing) FForm->Show();
  // Builds icons for the new components. Handles are not needed yet, as the selection is empty;
  // callers that want a selection find the components again by name.
  UpdateIcons();
  DesignDataChanged();
}

void TFormDesigner::New() {
  NewForm();
  // Without this, Undo would bring back the form that New has just replaced.
  FUndo.clear();
  FRedo.clear();
  FFileName.clear();
  FModified = false;
  UpdateIcons();
  if (OnChanged) OnChanged();
}

void TFormDesigner::Open(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EFilerError("Cannot open " + path + ": " + std::strerror(errno));
  std::stringstream text;
  text << in.rdbuf();
  LoadText(text.str());  // raises with the reader's line; the old form stays
  // Set after the load, so a file that fails to read leaves the name, the modified flag and the
  // undo lists of the current form as they were.
  FFileName = path;
  FModified = false;
  FUndo.clear();
  FRedo.clear();
  if (OnChanged) OnChanged();
}

void TFormDesigner::Save(const std::string& path) {
  const std::string text = FormText();
  // The text goes to a neighbouring file first and takes over the path by the rename, so a failed
  // write does not touch what is stored there.
  const std::string temp = path + ".saving";
  {
    // The enclosing scope closes the stream before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw EFilerError("Cannot write " + path + ": " + std::strerror(errno));
    out << text;
    // Buffered text may fail only when it is written out; flushing brings that failure to the test
    // below.
    out.flush();
    if (!out) {
      std::remove(temp.c_str());
      throw EFilerError("Cannot write " + path + ": " + std::strerror(errno));
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    // Kept before std::remove, which can overwrite errno.
    const std::string why = std::strerror(errno);
    std::remove(temp.c_str());
    throw EFilerError("Cannot write " + path + ": " + why);
  }
  FFileName = path;
  FModified = false;
  if (OnChanged) OnChanged();
}

// ---------------------------------------------------------------- undo

TFormDesigner::TStep TFormDesigner::Snapshot() const {
  // The selection is stored by name because restoring the step creates new components.
  TStep step;
  step.Text = FormText();
  for (TComponent* c : FSelection) step.Selected.push_back(c->GetName());
  return step;
}

void TFormDesigner::Restore(const TStep& step) {
  LoadText(step.Text);
  std::vector<TComponent*> sel;
  // The form is compared separately, as FindComponent looks among the components it owns. A name
  // that no longer exists is skipped.
  for (const std::string& name : step.Selected) {
    if (name == FForm->GetName()) sel.push_back(FForm.get());
    else if (TComponent* c = FForm->FindComponent(name)) sel.push_back(c);
  }
  SelectAll(sel);
}

// For an edit that is certain to change something: the step is recorded up front, whatever
// follows. Change records one only after it has seen a difference.
void TFormDesigner::BeginChange() {
  FUndo.push_back(Snapshot());
  if (FUndo.size() > kUndoDepth) FUndo.erase(FUndo.begin());
  FRedo.clear();
}

void TFormDesigner::DesignDataChanged() {
  if (!FForm) return;
  // A control may free or create others while it reads: walk a copy.
  std::vector<TControl*> controls;
  for (int i = 0; i < FForm->GetComponentCount(); ++i)
    if (auto* c = dynamic_cast<TControl*>(FForm->GetComponent(i))) controls.push_back(c);
  // Handling the message may lead to the form being replaced; the remaining pointers would then be
  // dead.
  TControlTracker alive(FForm.get());
  for (TControl* c : controls) {
    if (alive.Deleted()) return;
    // One control's failure is reported and the others still get the message.
    try {
      c->Perform(CM_DESIGNDATACHANGED);
    } catch (const std::exception& e) {
      if (OnError) OnError(c->GetName() + ": " + e.what());
    }
  }
}

// The common end of an edit. The undo step is the caller's business and must be recorded
// separately. Controls hear of the change first because they may lay themselves out again; icons
// and handles are placed after that, on the final bounds.
void TFormDesigner::Changed() {
  FModified = true;
  DesignDataChanged();
  // A composite that laid itself out again while the mouse was held does not
  // always repaint the children it moved; the whole form is cheap to paint.
  if (FForm) FForm->Invalidate();
  UpdateIcons();
  UpdateHandles();
  if (OnChanged) OnChanged();
}

void TFormDesigner::Undo() { StepBetween(FUndo, FRedo); }

void TFormDesigner::Redo() { StepBetween(FRedo, FUndo); }

// The current state goes to the other list before the form is replaced, which is what lets the
// same method serve both directions. The form counts as modified afterwards, even when the step
// leads back to the saved text.
void TFormDesigner::StepBetween(std::vector<TStep>& from, std::vector<TStep>& to) {
  if (from.empty()) return;
  to.push_back(Snapshot());
  TStep step = std::move(from.back());
  from.pop_back();
  Restore(step);
  Changed();
}

// Runs an edit as one undo step, found by comparing the form's text before and after. False means
// the edit raised and was rolled back; true covers an edit that changed nothing. After a rollback
// the components are new objects, so pointers held by the caller are stale.
bool TFormDesigner::Change(const std::string& what, const std::function<void()>& edit) {
  TStep before = Snapshot();
  try {
    edit();
  } catch (const std::exception& e) {
    // A write that failed on the third of three selected components has
    // changed the first two: put them all back.
    if (FormText() != before.Text) Restore(before);
    if (OnError) OnError(what + ": " + e.what());
    if (OnChanged) OnChanged();
    return false;
  }
  // Nothing changed in the text, so no step is added and the redo list survives.
  if (FormText() == before.Text) {
    if (OnChanged) OnChanged();
    return true;
  }
  FUndo.push_back(std::move(before));
  if (FUndo.size() > kUndoDepth) FUndo.erase(FUndo.begin());
  FRedo.clear();
  Changed();
  return true;
}

// ---------------------------------------------------------------- components

std::string TFormDesigner::UniqueName(const TClassInfo* cls) const {
  // TEdit gives Edit1, Edit2 and so on. The count starts at 1 each time, so with Edit1 and Edit3
  // present the gap is filled by Edit2.
  std::string base = cls->Name();
  if (base.size() > 1 && (base[0] == 'T' || base[0] == 't')) base = base.substr(1);
  for (int n = 1;; ++n) {
    std::string name = base + std::to_string(n);
    if (!FForm->FindComponent(name) && name != FForm->GetName()) return name;
  }
}

// `at` is in the coordinates of `parent`, or of the form when that is null. A null or abstract
// class raises to the caller; a failure while creating goes to OnError and gives null.
TComponent* TFormDesigner::Drop(const TClassInfo* cls, TWinControl* parent, TPoint at) {
  if (!cls || !cls->CanCreate()) throw EInvalidOperation("No creatable class to drop");
  TStep before = Snapshot();
  TComponent* made = nullptr;
  try {
    made = cls->Create(FForm.get());
    made->SetName(UniqueName(cls));
    if (auto* control = dynamic_cast<TControl*>(made)) {
      control->SetParent(parent ? parent : FForm.get());
      int w = control->GetWidth(), h = control->GetHeight();
      // A class without a size of its own would be invisible and could not be grabbed.
      if (w <= 0 || h <= 0) {
        w = 120;
        h = 24;
      }
      control->SetBounds(Snap(at.X), Snap(at.Y), w, h);
    } else {
      // Its icon goes where it was dropped, and stays there in the file.
      const TPoint p = ToForm(parent ? parent : FForm.get(), at);
      made->SetDesignPos(Snap(p.X), Snap(p.Y));
    }
  } catch (const std::exception& e) {
    // Null when Create itself raised, which delete accepts. The component must go before the texts
    // are compared, as the form owns it.
    delete made;
    if (FormText() != before.Text) Restore(before);
    if (OnError) OnError("Cannot drop " + cls->Name() + ": " + e.what());
    return nullptr;
  }
  FUndo.push_back(std::move(before));
  FRedo.clear();
  // Set directly rather than through Select, so that Changed updates the handles and tells
  // OnChanged once.
  FSelection = {made};
  Changed();
  return made;
}

bool TFormDesigner::IsContainer(const TControl* control) const {
  // A composite's own parts fill it: nothing is dropped or pasted among them.
  const auto* w = dynamic_cast<const TWinControl*>(control);
  if (!w || !w->GetControlStyle().Contains(csAcceptsControls)) return false;
  // Components owned by the control itself mark a composite. Controls dropped on a panel are owned
  // by the form, so a filled panel is still a container.
  for (int i = 0; i < w->GetComponentCount(); ++i)
    if (dynamic_cast<const TControl*>(w->GetComponent(i))) return false;
  return true;
}

TComponent* TFormDesigner::DesignTarget(TControl* control) const {
  if (!control) return nullptr;
  // Handles and icons are owned by the chrome, so the climb through the owners below would find
  // nothing for them; they name their target themselves.
  if (auto* handle = dynamic_cast<TGrabHandle*>(control)) return handle->Target();
  if (auto* icon = dynamic_cast<TComponentIcon*>(control)) return icon->Target();
  // Climbs until the owner is the form. A click on the inner edit of a composite thus selects the
  // composite.
  for (TComponent* c = control; c; c = c->GetOwner()) {
    if (c == FForm.get()) return FForm.get();
    if (c->GetOwner() == FForm.get()) return c;
  }
  return nullptr;
}

// With `add` this is a toggle: a component already selected is taken out, which can leave the
// selection empty. A null component changes nothing.
void TFormDesigner::Select(TComponent* component, bool add) {
  if (!component) return;
  if (add) {
    auto it = std::find(FSelection.begin(), FSelection.end(), component);
    if (it != FSelection.end()) FSelection.erase(it);
    else FSelection.push_back(component);
    // The form is never selected together with its components.
    if (FSelection.size() > 1)
      FSelection.erase(std::remove(FSelection.begin(), FSelection.end(), FForm.get()), FSelection.end());
  } else {
    FSelection = {component};
  }
  UpdateHandles();
  UpdateIcons();
  if (OnChanged) OnChanged();
}

void TFormDesigner::SelectAll(const std::vector<TComponent*>& components) {
  FSelection = components;
  UpdateHandles();
  UpdateIcons();
  if (OnChanged) OnChanged();
}

// Handles go at once because they point at the selected controls, which callers are often about to
// free. Listeners are not told; that is left to the caller.
void TFormDesigner::ClearSelection() {
  FSelection.clear();
  RemoveHandles();
}

bool TFormDesigner::IsSelected(const TComponent* component) const {
  return std::find(FSelection.begin(), FSelection.end(), component) != FSelection.end();
}

namespace {

// Shared by the keyboard moves and the mouse drag. The form itself is passed over and sizes stay
// at 1 or more. A non-visual component moves from where its icon is shown, so one that never had a
// position gets one by its first move; the icon follows at the next UpdateIcons.
void ApplyMove(const std::vector<TComponent*>& selection, int dx, int dy, int dw, int dh,
               const std::map<const TComponent*, TComponentIcon*>& icons) {
  for (TComponent* c : selection)
    if (auto* control = dynamic_cast<TControl*>(c); control && !dynamic_cast<TForm*>(c))
      control->SetBounds(control->GetLeft() + dx, control->GetTop() + dy, std::max(1, control->GetWidth() + dw),
                         std::max(1, control->GetHeight() + dh));
    else if (auto it = icons.find(c); it != icons.end() && (dx || dy))
      c->SetDesignPos(std::max(0, it->second->GetLeft() + dx), std::max(0, it->second->GetTop() + dy));
}

}  // namespace

void TFormDesigner::MoveSelection(int dx, int dy) {
  // A zero move ends here, before any snapshot is taken.
  if (FSelection.empty() || (dx == 0 && dy == 0)) return;
  Change("Move", [&] { ApplyMove(FSelection, dx, dy, 0, 0, FIcons); });
}

void TFormDesigner::ResizeSelection(int dw, int dh) {
  if (FSelection.empty() || (dw == 0 && dh == 0)) return;
  // Non-visual components have no size and stay as they are, since the offsets passed are 0.
  Change("Size", [&] { ApplyMove(FSelection, 0, 0, dw, dh, FIcons); });
}

void TFormDesigner::DeleteSelection() {
  std::vector<TComponent*> doomed;
  for (TComponent* c : FSelection)
    if (c != FForm.get()) doomed.push_back(c);
  if (doomed.empty()) return;
  // Before the selection is cleared, so that undo brings back the components and their selection
  // too.
  BeginChange();
  ClearSelection();
  std::vector<std::string> names;
  // Collected while all the components still exist; from here on they are looked up by name, since
  // a pointer may already be dead.
  for (TComponent* c : doomed) names.push_back(c->GetName());
  for (const std::string& name : names) {
    // A component freed earlier may have taken this one with it (a panel's
    // children are the form's, not the panel's, so this is rare).
    if (TComponent* c = FForm->FindComponent(name)) {
      if (auto it = FIcons.find(c); it != FIcons.end()) {
        // The icon holds a pointer to its component, so it is freed first.
        delete it->second;
        FIcons.erase(it);
      }
      delete c;
    }
  }
  FSelection = {FForm.get()};
  Changed();
}

namespace {

std::vector<std::string> NamesOf(const std::vector<TComponent*>& selection, const TComponent* form) {
  std::vector<std::string> names;
  for (const TComponent* c : selection)
    if (c != form) names.push_back(c->GetName());
  return names;
}

}  // namespace

// False when nothing but the form is selected, as the form is not copied.
bool TFormDesigner::Copy() {
  const std::string text = CopyFormText(FormText(), NamesOf(FSelection, FForm.get()));
  if (text.empty()) return false;
  try {
    WindowSystem().Backend().SetClipboardText(text);
  } catch (const std::exception& e) {
    if (OnError) OnError(std::string("Copy: ") + e.what());
    return false;
  }
  return true;
}

bool TFormDesigner::Cut() {
  // Nothing is deleted unless the clipboard has taken the text.
  if (!Copy()) return false;
  DeleteSelection();
  return true;
}

bool TFormDesigner::Paste() {
  std::string clip;
  try {
    clip = WindowSystem().Backend().GetClipboardText();
  } catch (const std::exception& e) {
    if (OnError) OnError(std::string("Paste: ") + e.what());
    return false;
  }
  return PasteText(clip, 0, 0);
}

// Works past the clipboard, whose content stays as it was. The copies land one grid step to the
// right and down.
bool TFormDesigner::Duplicate() {
  const std::string text = CopyFormText(FormText(), NamesOf(FSelection, FForm.get()));
  return !text.empty() && PasteText(text, FGrid, FGrid);
}

bool TFormDesigner::PasteText(const std::string& clip, int dx, int dy) {
  // Into the one selected control that takes children, else beside the
  // selected control in its container, else into the form.
  std::string into;
  if (FSelection.size() == 1 && FSelection[0] != FForm.get()) {
    auto* c = dynamic_cast<TControl*>(FSelection[0]);
    if (c && IsContainer(c)) into = c->GetName();
    else if (c && c->GetParent() && c->GetParent() != FForm.get()) into = c->GetParent()->GetName();
  }
  TForm* form = FForm.get();
  // Holds the current form's bare pointer. That is enough because both text pastes are finished
  // before LoadText replaces the form.
  auto taken = [form](const std::string& name) { return SameText(name, form->GetName()) || form->FindComponent(name); };
  TPasteResult pasted;
  try {
    // This works on text alone; the live form is untouched until Change loads the result.
    pasted = PasteFormText(FormText(), clip, into, taken, dx, dy);
    // Pasted beside its own original, a copy moves one grid step, so both show.
    if (dx == 0 && dy == 0 && pasted.Renamed) pasted = PasteFormText(FormText(), clip, into, taken, FGrid, FGrid);
  } catch (const std::exception& e) {
    if (OnError) OnError(std::string("Paste: ") + e.what());
    return false;
  }
  if (!Change("Paste", [&] { LoadText(pasted.FormText); })) return false;
  // The components are looked up in the new form: the pointers in the old selection went with the
  // old one.
  std::vector<TComponent*> sel;
  for (const std::string& name : pasted.Names)
    if (TComponent* c = FForm->FindComponent(name)) sel.push_back(c);
  if (!sel.empty()) SelectAll(sel);
  return true;
}

bool TFormDesigner::Rename(TComponent* component, const std::string& name) {
  if (!component) return false;
  // The name is checked inside the edit, so a bad one is reported through OnError and gives false
  // instead of raising to the caller.
  return Change("Rename " + component->GetName(), [&] {
    if (!IsIdentifier(name)) throw EPropertyError("'" + name + "' is not a valid component name");
    component->SetName(name);
  });
}

// ---------------------------------------------------------------- events

std::string TFormDesigner::GetHandlerName(const TComponent* component, const std::string& event) const {
  // An unknown property, one that cannot be read, one that holds no method and an unassigned event
  // all give an empty name.
  const TPropInfo* p = FindPropInfo(component, event);
  if (!p || !p->Get) return {};
  const TValue v = p->Get(component);
  const auto* m = std::get_if<TMethod>(&v);
  return m && m->Assigned() ? FMethods->MethodName(*m) : std::string();
}

// Writes the event straight away, without an undo step or a notice, and raises on an unknown event
// or a name that is no identifier. An empty handler name clears the event.
void TFormDesigner::SetHandlerName(TComponent* component, const std::string& event, const std::string& handler) {
  const TPropInfo* p = FindPropInfo(component, event);
  if (!p || !IsEventProperty(*p) || !p->Set) throw EPropertyError(component->GetName() + " has no event " + event);
  if (!handler.empty() && !IsIdentifier(handler))
    throw EPropertyError("'" + handler + "' is not a valid handler name");
  const TMethod m = handler.empty() ? TMethod() : FMethods->FindMethodFor(handler, *p);
  p->Set(component, TValue(m));
}

// ---------------------------------------------------------------- test mode

TRect PlaceBeside(const TRect& beside, TSize size, TSize screen) {
  constexpr int kGap = 16;
  const int w = std::min(size.cx, screen.cx), h = std::min(size.cy, screen.cy);
  const int roomRight = screen.cx - (beside.Right + kGap), roomLeft = beside.Left - kGap;
  int x = 0;
  if (roomRight >= w) x = beside.Right + kGap;
  else if (roomLeft >= w) x = roomLeft - w;
  // Neither side has room: the roomier one, against the screen's edge.
  else x = roomRight >= roomLeft ? screen.cx - w : 0;
  // The height was cut to the screen's above, so the upper limit cannot fall below 0, which
  // std::clamp requires.
  const int y = std::clamp(beside.Top, 0, screen.cy - h);
  return {x, y, x + w, y + h};
}

TForm* TFormDesigner::RunForm() {
  StopRunning();
  // The test form is a copy read from the design's text. It gets neither design mode nor a
  // designer, so running it does not alter the design.
  const std::string text = FormText();
  auto* form = new TForm(FChrome.get());
  try {
    // No code stands behind the handler names at design time: they bind to
    // handlers that do nothing, so the form runs with its own behaviour.
    ReadComponentFromText(text, form, FMethods.get());
  } catch (...) {
    delete form;
    throw;
  }
  const TRect at = PlaceBeside(FForm->GetBoundsRect(), {FForm->GetWidth(), FForm->GetHeight()},
                               WindowSystem().Backend().ScreenSize());
  form->SetBoundsRect(at);
  form->SetCaption(FForm->GetCaption() + " (running)");
  // Closing the window frees the form without telling the designer; FRunningAlive is how that is
  // noticed.
  form->SetOnClose([](TObject*, TCloseAction& action) { action = caFree; });
  FRunning = form;
  FRunningAlive = std::make_unique<TControlTracker>(form);
  form->Show();
  return form;
}

// FRunning may point at a form the user has closed, so the tracker is asked before the pointer is
// handed out.
TForm* TFormDesigner::RunningForm() const {
  return FRunningAlive && !FRunningAlive->Deleted() ? FRunning : nullptr;
}

void TFormDesigner::StopRunning() {
  // A form that was closed already gives null here and is not freed a second time.
  if (TForm* f = RunningForm()) delete f;
  FRunning = nullptr;
  FRunningAlive.reset();
}

// ---------------------------------------------------------------- chrome

void TFormDesigner::RemoveHandles() {
  for (TGrabHandle* h : FHandles) delete h;
  FHandles.clear();
}

void TFormDesigner::UpdateHandles() {
  if (!FForm) return RemoveHandles();
  std::vector<TControl*> targets;
  for (TComponent* c : FSelection)
    if (auto* control = dynamic_cast<TControl*>(c); control && control != FForm.get()) targets.push_back(control);
  // The same controls keep their handles, which only move: a handle being
  // dragged is never freed under the mouse.
  bool same = FHandles.size() == targets.size() * 8;
  // Handles lie in groups of eight in the order of the targets: handle 11 belongs to targets[1].
  // They are active only when a single control is selected, so that flag is compared too.
  for (std::size_t i = 0; same && i < FHandles.size(); ++i)
    same = FHandles[i]->Target() == targets[i / 8] && FHandles[i]->IsActive() == (targets.size() == 1);
  if (!same) {
    RemoveHandles();
    for (TControl* control : targets)
      for (int p = 0; p < 8; ++p) {
        auto* h = new TGrabHandle(FChrome.get(), this, control, static_cast<THandlePos>(p), targets.size() == 1);
        h->SetParent(FForm.get());
        FHandles.push_back(h);
      }
  }
  for (TGrabHandle* h : FHandles) {
    TControl* control = h->Target();
    // Handles are children of the form whatever the depth of their target, so its box is converted
    // to form coordinates.
    const TPoint origin = ToForm(control, {0, 0});
    h->PlaceOn({origin.X, origin.Y, origin.X + control->GetWidth(), origin.Y + control->GetHeight()});
  }
}

void TFormDesigner::UpdateIcons() {
  if (!FForm) return;
  // Icons of freed components go; new non-visual components get one.
  for (auto it = FIcons.begin(); it != FIcons.end();) {
    // The key may point at a freed component, so its address is compared with the living ones and
    // not followed.
    bool alive = false;
    for (int i = 0; i < FForm->GetComponentCount(); ++i)
      if (FForm->GetComponent(i) == it->first) alive = true;
    if (!alive) {
      delete it->second;
      it = FIcons.erase(it);
    } else {
      ++it;
    }
  }
  // Counts only the icons without a stored position, so the row has no gaps: the third one stands
  // at 8 + 2 * 36 = 80.
  int slot = 0;
  for (int i = 0; i < FForm->GetComponentCount(); ++i) {
    TComponent* c = FForm->GetComponent(i);
    if (dynamic_cast<TControl*>(c)) continue;
    // A reference into the map: a component seen for the first time gets a null entry here, which
    // the next lines fill.
    TComponentIcon*& icon = FIcons[c];
    if (!icon) {
      icon = new TComponentIcon(FChrome.get(), this, c);
      icon->SetParent(FForm.get());
    }
    if (c->HasDesignPos()) {
      icon->SetBounds(c->GetDesignLeft(), c->GetDesignTop(), 32, 32);
    } else {
      // Never placed (a file from before positions were kept): a row at the bottom.
      icon->SetBounds(8 + slot * 36, std::max(8, FForm->GetClientHeight() - 40), 32, 32);
      ++slot;
    }
    icon->SetSelected(IsSelected(c));
  }
}

TGrabHandle* TFormDesigner::Handle(THandlePos pos) const {
  // With several controls selected, this finds the handle of the first one.
  for (TGrabHandle* h : FHandles)
    if (h->Pos() == pos) return h;
  return nullptr;
}

TComponentIcon* TFormDesigner::IconOf(const TComponent* component) const {
  auto it = FIcons.find(component);
  return it == FIcons.end() ? nullptr : it->second;
}

void TFormDesigner::HandleDragged(TControl* control, THandlePos pos, TPoint formPoint, bool done) {
  // The first call of a drag records the state for undo and the starting box in form coordinates.
  // Later calls work from that box, not from the current bounds, so rounding does not add up from
  // move to move.
  if (FDrag != TDrag::Size) {
    FDrag = TDrag::Size;
    FDragBefore = Snapshot();
    FDragChanged = false;
    const TPoint o = ToForm(control, {0, 0});
    FSizeStart = {o.X, o.Y, o.X + control->GetWidth(), o.Y + control->GetHeight()};
  }
  TRect r = FSizeStart;
  const int x = Snap(formPoint.X), y = Snap(formPoint.Y);
  switch (pos) {
    case THandlePos::TopLeft: r.Left = x, r.Top = y; break;
    case THandlePos::Top: r.Top = y; break;
    case THandlePos::TopRight: r.Right = x, r.Top = y; break;
    case THandlePos::Right: r.Right = x; break;
    case THandlePos::BottomRight: r.Right = x, r.Bottom = y; break;
    case THandlePos::Bottom: r.Bottom = y; break;
    case THandlePos::BottomLeft: r.Left = x, r.Bottom = y; break;
    case THandlePos::Left: r.Left = x; break;
  }
  // An edge dragged past its opposite leaves a box one pixel wide or high: Left at 50 with Right
  // at 40 sets Right to 51.
  if (r.Right < r.Left + 1) r.Right = r.Left + 1;
  if (r.Bottom < r.Top + 1) r.Bottom = r.Top + 1;
  // The pointer and the box are in form coordinates, while a control's bounds are relative to its
  // parent.
  const TPoint parentOrigin = control->GetParent() ? ToForm(control->GetParent(), {0, 0}) : TPoint{0, 0};
  const TRect local = r.Offset(-parentOrigin.X, -parentOrigin.Y);
  if (local != control->GetBoundsRect()) {
    control->SetBoundsRect(local);
    control->Invalidate();
    FDragChanged = true;
  }
  if (!done) return;
  FDrag = TDrag::None;
  if (FDragChanged) {
    // The whole drag becomes one step, however many moves it took. A click on a handle that
    // changed nothing adds none.
    FUndo.push_back(std::move(FDragBefore));
    FRedo.clear();
    Changed();
  } else {
    UpdateHandles();
  }
}

// An empty rectangle just removes the band. It is drawn as four controls one pixel thick, so the
// inside stays uncovered.
void TFormDesigner::SetRubberBand(const TRect& r) {
  for (TControl* c : FBand) delete c;
  FBand.clear();
  if (r.IsEmpty() || !FForm) return;
  const TRect edges[4] = {{r.Left, r.Top, r.Right, r.Top + 1},
                          {r.Left, r.Bottom - 1, r.Right, r.Bottom},
                          {r.Left, r.Top, r.Left + 1, r.Bottom},
                          {r.Right - 1, r.Top, r.Right, r.Bottom}};
  for (const TRect& e : edges) {
    auto* edge = new TBandEdge(FChrome.get());
    edge->SetParent(FForm.get());
    edge->SetBoundsRect(e);
    FBand.push_back(edge);
  }
}

// Takes and returns the offset from the start of the drag, and fills FGuides for ShowGuides. The
// first selected control decides the parent; only its siblings are compared, and selected controls
// under other parents move along without being considered.
TPoint TFormDesigner::AlignToGuides(TPoint want) {
  FGuides.clear();
  std::vector<TControl*> moved;
  for (TComponent* c : FSelection)
    if (auto* control = dynamic_cast<TControl*>(c); control && control != FForm.get()) moved.push_back(control);
  if (moved.empty()) return want;
  TWinControl* parent = moved.front()->GetParent();
  if (!parent) return want;
  // Where the moved controls stood before this drag, as one box.
  TRect box;
  for (TControl* c : moved)
    if (c->GetParent() == parent) {
      // The controls have already moved by FDragApplied, so that is taken off again to get back to
      // the start.
      const TRect r = c->GetBoundsRect().Offset(-FDragApplied.X, -FDragApplied.Y);
      box = box.IsEmpty() ? r : box.Union(r);
    }
  std::vector<TRect> others;
  for (int i = 0; i < parent->GetControlCount(); ++i) {
    TControl* c = parent->GetControl(i);
    // The owner test leaves out handles and other chrome; selected controls move themselves and
    // are no fixed mark.
    if (c->GetOwner() != FForm.get() || !c->GetVisible() || IsSelected(c)) continue;
    others.push_back(c->GetBoundsRect());
  }
  // Near edge, middle and far edge of a box along one axis.
  auto lines = [](int a, int b) { return std::array<int, 3>{a, (a + b) / 2, b}; };
  // The nearest line of a neighbour within reach, per axis.
  auto nearest = [&](bool x, int offset) {
    // Starts one beyond the reach, so that whatever lies within it is closer. A moved edge at 80
    // with a neighbour's at 83 gives 3, and the offset grows by 3 if that is within kGuideSnap.
    // This may take the control off the grid.
    int best = kGuideSnap + 1;
    for (const TRect& o : others) {
      const TRect m = box.Offset(x ? offset : 0, x ? 0 : offset);
      for (int mine : x ? lines(m.Left, m.Right) : lines(m.Top, m.Bottom))
        for (int theirs : x ? lines(o.Left, o.Right) : lines(o.Top, o.Bottom))
          if (std::abs(theirs - mine) < std::abs(best)) best = theirs - mine;
    }
    return std::abs(best) <= kGuideSnap ? best : 0;
  };
  want.X += nearest(true, want.X);
  want.Y += nearest(false, want.Y);
  const TRect m = box.Offset(want.X, want.Y);
  const TPoint origin = ToForm(parent, {0, 0});
  // After the correction, lines that coincide exactly are shown. Each guide spans both boxes and
  // is converted from the parent's coordinates to the form's.
  for (const TRect& o : others) {
    for (int mine : lines(m.Left, m.Right))
      for (int theirs : lines(o.Left, o.Right))
        if (mine == theirs)
          FGuides.push_back(TRect{mine, std::min(m.Top, o.Top), mine + 1, std::max(m.Bottom, o.Bottom)}.Offset(origin.X, origin.Y));
    for (int mine : lines(m.Top, m.Bottom))
      for (int theirs : lines(o.Top, o.Bottom))
        if (mine == theirs)
          FGuides.push_back(TRect{std::min(m.Left, o.Left), mine, std::max(m.Right, o.Right), mine + 1}.Offset(origin.X, origin.Y));
  }
  return want;
}

void TFormDesigner::ShowGuides() {
  // The lines are rebuilt from FGuides on each call, so clearing that list and calling this
  // removes them.
  for (TControl* c : FGuideLines) delete c;
  FGuideLines.clear();
  if (!FForm) return;
  for (const TRect& g : FGuides) {
    auto* line = new TBandEdge(FChrome.get());
    line->SetColor(clFuchsia);
    line->SetParent(FForm.get());
    line->SetBoundsRect(g);
    FGuideLines.push_back(line);
  }
}

std::vector<TWinControl*> TFormDesigner::TabOrderOf(TWinControl* parent) const {
  if (!parent) parent = FForm.get();
  std::vector<TWinControl*> out;
  // The owner test keeps handles, icons and the inner parts of composites out of the list.
  for (int i = 0; i < parent->GetControlCount(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(parent->GetControl(i)); w && w->GetOwner() == FForm.get()) out.push_back(w);
  // Stable, so controls with equal tab orders keep the order they have in their parent.
  std::stable_sort(out.begin(), out.end(), [](TWinControl* a, TWinControl* b) { return a->GetTabOrder() < b->GetTabOrder(); });
  return out;
}

// `names` is the wanted order from 0 up. A name that is no windowed control of `parent` raises
// inside the edit, so the orders already given to earlier names are rolled back.
bool TFormDesigner::SetTabOrder(TWinControl* parent, const std::vector<std::string>& names) {
  if (!parent) parent = FForm.get();
  return Change("Tab order", [&] {
    int order = 0;
    for (const std::string& name : names) {
      auto* w = dynamic_cast<TWinControl*>(FForm->FindComponent(name));
      if (!w || w->GetParent() != parent) throw EInvalidOperation(name + " is not a control of " + parent->GetName());
      w->SetTabOrder(order++);
    }
  });
}

TWinControl* TFormDesigner::TabOrderParent() const {
  if (FSelection.size() == 1 && FSelection[0] != FForm.get()) {
    auto* w = dynamic_cast<TWinControl*>(FSelection[0]);
    // A selected container with controls to order is the parent meant; an empty one falls through
    // to the parent it stands in.
    if (w && IsContainer(w) && !TabOrderOf(w).empty()) return w;
    if (auto* c = dynamic_cast<TControl*>(FSelection[0]); c && c->GetParent()) return c->GetParent();
  }
  return FForm.get();
}

void TFormDesigner::RubberBandDone(TRect band, bool add) {
  SetRubberBand({});
  // `add` extends the current selection, otherwise it starts empty. The form is taken out so that
  // it does not end up among its components.
  std::vector<TComponent*> picked = add ? FSelection : std::vector<TComponent*>{};
  picked.erase(std::remove(picked.begin(), picked.end(), FForm.get()), picked.end());
  // Touching the band is enough. Only controls standing directly on the form are tested; those
  // inside a panel are reached through the panel.
  for (int i = 0; i < FForm->GetControlCount(); ++i) {
    TControl* c = FForm->GetControl(i);
    if (c->GetOwner() != FForm.get()) continue;
    if (!c->GetBoundsRect().Intersect(band).IsEmpty() && std::find(picked.begin(), picked.end(), c) == picked.end())
      picked.push_back(c);
  }
  for (auto& [component, icon] : FIcons)
    if (!icon->GetBoundsRect().Intersect(band).IsEmpty() &&
        std::find(picked.begin(), picked.end(), component) == picked.end())
      picked.push_back(const_cast<TComponent*>(component));
  // A band around nothing selects the form.
  if (picked.empty()) picked.push_back(FForm.get());
  SelectAll(picked);
}

// ---------------------------------------------------------------- input

TPoint TFormDesigner::ToForm(TControl* control, TPoint p) const {
  // Goes up parent by parent, each step adding that control's place. For the form itself, or for
  // null, the point comes back unchanged.
  for (TControl* c = control; c && c != FForm.get(); c = c->GetParent()) p = c->ClientToParent(p);
  return p;
}

// Goes down one container per round until none of the children holds the point, and returns the
// form when there is none at all. Children are tried from the last one back, so of two overlapping
// containers the later one wins. Hidden ones, chrome and composites are passed over.
TWinControl* TFormDesigner::ContainerAt(TPoint formPoint) const {
  TWinControl* container = FForm.get();
  TPoint local = formPoint;
  for (bool deeper = true; deeper;) {
    deeper = false;
    for (int i = container->GetControlCount() - 1; i >= 0; --i) {
      auto* child = dynamic_cast<TWinControl*>(container->GetControl(i));
      if (!child || child->GetOwner() != FForm.get() || !child->GetVisible()) continue;
      if (!IsContainer(child)) continue;
      if (!child->GetBoundsRect().Contains(local)) continue;
      // The point must be made relative to the child before its own children are tested.
      local = {local.X - child->GetLeft(), local.Y - child->GetTop()};
      container = child;
      deeper = true;
      break;
    }
  }
  return container;
}

// True means the designer has dealt with the message and the control is not to act on it; false
// lets it through, as with painting.
bool TFormDesigner::IsDesignMsg(TControl* sender, TMessage& m) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      return MouseMessage(sender, m);
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_TIMER:  // a designed control does nothing on its own
      return true;
    case WM_KEYDOWN:
      return KeyMessage(m);
    case WM_CLOSE:
      // The designed form lives as long as the designer.
      return sender == FForm.get();
    default:
      return false;
  }
}

bool TFormDesigner::MouseMessage(TControl* sender, TMessage& m) {
  // Messages arrive in the coordinates of the control hit. Everything below works in form
  // coordinates, so a drag does not jump when the pointer crosses into another control.
  const TPoint p = ToForm(sender, {PointX(m.LParam), PointY(m.LParam)});
  const bool shift = MouseShiftState(m.WParam).Contains(ssShift);
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // A click on the design form gives it the keys (its controls never
      // take the focus themselves): Delete, arrows and Ctrl+C go here next.
      if (FForm->HandleAllocated() && WindowSystem().GetFocus() != FForm->GetHandle())
        WindowSystem().SetFocus(FForm->GetHandle());
      if (const TClassInfo* cls = FArmed) {
        // Disarmed before the drop, so one choice of a class makes one component, even if the drop
        // fails.
        FArmed = nullptr;
        TWinControl* parent = ContainerAt(p);
        const TPoint origin = ToForm(parent, {0, 0});
        Drop(cls, parent, {p.X - origin.X, p.Y - origin.Y});
        return true;
      }
      TComponent* target = DesignTarget(sender);
      if (!target) return false;
      if (target == FForm.get()) {
        FDrag = TDrag::Band;
        FDragStart = FDragLast = p;
        FDragShift = shift;
        return true;
      }
      // A plain press on a component that is already selected leaves the selection alone, so
      // several can be dragged together.
      if (shift) Select(target, true);
      else if (!IsSelected(target)) Select(target);
      // A press with Shift may just have taken the component out; no drag starts then.
      if (!IsSelected(target)) return true;
      FDrag = TDrag::Move;
      FDragStart = FDragLast = p;
      FDragApplied = {0, 0};
      // Taken after the selection is settled, so undoing the drag brings back the same selection.
      FDragBefore = Snapshot();
      FDragChanged = false;
      return true;
    }
    case WM_MOUSEMOVE:
      if (!(m.WParam & MK_LBUTTON)) return true;
      if (FDrag == TDrag::Move) {
        // The distance is snapped, not the position. With a grid of 8, a control at 13 dragged by
        // 9 pixels moves by 8 to 21 and stays off the grid as before.
        const TPoint want = AlignToGuides({Snap(p.X - FDragStart.X), Snap(p.Y - FDragStart.Y)});
        ShowGuides();
        if (want.X != FDragApplied.X || want.Y != FDragApplied.Y) {
          // Handles are taken away for the length of the move and come back when the button is
          // released.
          RemoveHandles();
          // The controls have moved by FDragApplied already, so only the difference is added.
          ApplyMove(FSelection, want.X - FDragApplied.X, want.Y - FDragApplied.Y, 0, 0, FIcons);
          UpdateIcons();
          FDragApplied = want;
          FDragChanged = true;
        }
      } else if (FDrag == TDrag::Band) {
        // The added 1 keeps the band from being empty when it is one pixel wide or high.
        SetRubberBand({std::min(FDragStart.X, p.X), std::min(FDragStart.Y, p.Y), std::max(FDragStart.X, p.X) + 1,
                       std::max(FDragStart.Y, p.Y) + 1});
      }
      FDragLast = p;
      return true;
    case WM_LBUTTONUP: {
      const TDrag drag = FDrag;
      // Reset before anything else runs, so the drag is over by the time listeners are called.
      FDrag = TDrag::None;
      FGuides.clear();
      ShowGuides();
      if (drag == TDrag::Move) {
        if (FDragChanged) {
          FUndo.push_back(std::move(FDragBefore));
          FRedo.clear();
          Changed();
        } else {
          UpdateHandles();
        }
      } else if (drag == TDrag::Band) {
        const TRect band{std::min(FDragStart.X, p.X), std::min(FDragStart.Y, p.Y), std::max(FDragStart.X, p.X) + 1,
                         std::max(FDragStart.Y, p.Y) + 1};
        // Start and end on the same point give a band of 1 by 1. Up to 2 by 2 counts as a click,
        // which selects the form unless Shift was held at the press.
        if (band.Width() <= 2 && band.Height() <= 2) {
          SetRubberBand({});
          if (!FDragShift) Select(FForm.get());
        } else {
          RubberBandDone(band, FDragShift);
        }
      }
      return true;
    }
  }
  return false;
}

bool TFormDesigner::KeyMessage(TMessage& m) {
  const unsigned key = static_cast<unsigned>(m.WParam);
  const TShiftState shift = KeyShiftState();
  const bool ctrl = shift.Contains(ssCtrl), sh = shift.Contains(ssShift);
  // The window's commands may replace this form: nothing of it is used after.
  if (ctrl && OnShortCut && OnShortCut(key)) return true;
  // The arrows leave the switch and are handled below it; all the other keys return from within.
  int dx = 0, dy = 0;
  switch (key) {
    case VK_LEFT: dx = -1; break;
    case VK_RIGHT: dx = 1; break;
    case VK_UP: dy = -1; break;
    case VK_DOWN: dy = 1; break;
    case VK_DELETE: DeleteSelection(); return true;
    case VK_ESCAPE:
      if (FSelection.size() == 1 && FSelection[0] != FForm.get()) {
        auto* control = dynamic_cast<TControl*>(FSelection[0]);
        TWinControl* parent = control ? control->GetParent() : nullptr;
        // Escape goes one level up: from a button to its panel, from there to the form. A
        // non-visual component, or a parent the form does not own, leads straight to the form.
        Select(parent && parent->GetOwner() == FForm.get() ? static_cast<TComponent*>(parent) : FForm.get());
      }
      return true;
    case 'Z':
      // Letters pressed without Ctrl do nothing here but still count as handled.
      if (ctrl) sh ? Redo() : Undo();
      return true;
    case 'Y':
      if (ctrl) Redo();
      return true;
    case 'C':
      if (ctrl) Copy();
      return true;
    case 'X':
      if (ctrl) Cut();
      return true;
    case 'V':
      if (ctrl) Paste();
      return true;
    case 'D':
      if (ctrl) Duplicate();
      return true;
    default:
      return true;
  }
  // Ctrl moves by one pixel, Shift sizes by one pixel, a plain arrow moves
  // by one grid step.
  if (sh) ResizeSelection(dx, dy);
  else if (ctrl) MoveSelection(dx, dy);
  else MoveSelection(dx * FGrid, dy * FGrid);
  return true;
}

void TFormDesigner::PaintGrid(HDC dc) {
  // Below 4 pixels the dots would run together into a shade.
  if (FGrid < 4 || !FForm) return;
  const std::uint32_t dot = ColorToPixel(clBtnShadow);
  const int w = FForm->GetClientWidth(), h = FForm->GetClientHeight();
  // Dots start at the client origin, so on the form itself they mark the positions Snap gives.
  for (int y = 0; y < h; y += FGrid)
    for (int x = 0; x < w; x += FGrid) TWindowSystem::FillSolidRect(dc, {x, y, x + 1, y + 1}, dot);
}

}  // namespace designer
