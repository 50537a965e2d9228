/*
 * Presents the live controls, the forms and the application as a tree of nodes whose names,
 * states, places and actions are read when asked for. TAccessible supplies defaults that refuse,
 * TControlAccessible answers from the control it stands for, and one static application node sits
 * above the forms. Parent() climbs this tree, while ChildCount() and Child() descend it. Events
 * travel the other way, through AccessibleNotify() to the single listener in ListenerSlot(), and
 * are dropped while none is set.
 */
#include "platform/controls/accessible.h"

#include <algorithm>

#include "platform/controls/application.h"
#include "platform/controls/control.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/menu.h"
#include "platform/controls/screen.h"
#include "platform/controls/wincontrol.h"
#include "platform/winapi/winapi.h"

namespace plat {

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// role added without a name. A value outside the enumeration ends at the last return.
std::string AccessibleRoleName(TAccessibleRole role) {
  switch (role) {
    case TAccessibleRole::Unknown: return "unknown";
    case TAccessibleRole::Application: return "application";
    case TAccessibleRole::Frame: return "frame";
    case TAccessibleRole::Panel: return "panel";
    case TAccessibleRole::Grouping: return "grouping";
    case TAccessibleRole::PushButton: return "push button";
    case TAccessibleRole::Label: return "label";
    case TAccessibleRole::Entry: return "entry";
    case TAccessibleRole::MultiLineText: return "text";
    case TAccessibleRole::ComboBox: return "combo box";
    case TAccessibleRole::List: return "list";
    case TAccessibleRole::ListItem: return "list item";
    case TAccessibleRole::SpinButton: return "spin button";
    case TAccessibleRole::PopupMenu: return "popup menu";
    case TAccessibleRole::MenuItem: return "menu item";
    case TAccessibleRole::CheckMenuItem: return "check menu item";
    case TAccessibleRole::RadioMenuItem: return "radio menu item";
    case TAccessibleRole::Separator: return "separator";
    case TAccessibleRole::Table: return "table";
    case TAccessibleRole::TableCell: return "table cell";
    case TAccessibleRole::ColumnHeader: return "column header";
    case TAccessibleRole::ToolBar: return "tool bar";
  }
  return "unknown";
}

// ---------------------------------------------------------------- TAccessible

TAccessible::~TAccessible() { AccessibleNotify(this, TAccessibleEvent::Destroyed); }

TAccessible* TAccessible::Child(int) const { return nullptr; }

// Finds the node by pointer identity, so a parent must return the same node for the same child on
// each call. The result is -1 both without a parent and when the parent does not list this node.
int TAccessible::IndexInParent() const {
  TAccessible* parent = Parent();
  if (!parent) return -1;
  for (int i = 0, n = parent->ChildCount(); i < n; ++i)
    if (parent->Child(i) == this) return i;
  return -1;
}

// From here to CellPosition() a node refuses what its subclass does not override. Output
// parameters are still set (0, 0 for a selection, -1, -1 for a cell), so a caller that ignores the
// result reads defined values.
bool TAccessible::DoAction(int) { return false; }
bool TAccessible::SelectChild(int) { return false; }
bool TAccessible::SetCaretOffset(int) { return false; }
bool TAccessible::GetSelection(int& start, int& end) const {
  start = end = 0;
  return false;
}
bool TAccessible::SetSelection(int, int) { return false; }
bool TAccessible::SetText(const std::string&) { return false; }
bool TAccessible::SetValue(double) { return false; }
TAccessible* TAccessible::Cell(int, int) const { return nullptr; }
std::string TAccessible::ColumnHeader(int) const { return {}; }
bool TAccessible::CellPosition(const TAccessible*, int& row, int& column) const {
  row = column = -1;
  return false;
}

// ---------------------------------------------------------------- controls

namespace {

// A label on the same form that names `control` through FocusControl.
const TLabel* FindLabelFor(const TWinControl* root, const TControl* control) {
  // Depth-first in child order, and the first match wins: a panel at index 0 is searched to its
  // bottom before a label at index 1 is looked at.
  for (int i = 0, n = root->GetControlCount(); i < n; ++i) {
    TControl* c = root->GetControl(i);
    if (auto* label = dynamic_cast<const TLabel*>(c); label && label->GetFocusControl() == control) return label;
    if (auto* w = dynamic_cast<const TWinControl*>(c))
      if (const TLabel* found = FindLabelFor(w, control)) return found;
  }
  return nullptr;
}

}  // namespace

std::string TControlAccessible::PlainCaption() const { return StripHotkey(FControl->GetCaption()); }

// An explicit accessible name wins, then the caption, then the text of a label pointing here. An
// edit box without a caption is thus named by the label whose FocusControl it is.
std::string TControlAccessible::Name() const {
  if (!FControl->GetAccessibleName().empty()) return FControl->GetAccessibleName();
  std::string caption = PlainCaption();
  return caption.empty() ? LabelName() : caption;
}

// Searches from the topmost parent, so the label may sit in another panel than the control. Unlike
// Name(), it reports the label even when the control has a caption of its own.
TAccessible* TControlAccessible::LabelledBy() const {
  const TControl* root = FControl;
  while (root->GetParent()) root = root->GetParent();
  auto* w = dynamic_cast<const TWinControl*>(root);
  const TLabel* label = w ? FindLabelFor(w, FControl) : nullptr;
  return label ? label->GetAccessible() : nullptr;
}

// The same search as LabelledBy(), but it takes the label's text without asking for the label's
// node.
std::string TControlAccessible::LabelName() const {
  const TControl* root = FControl;
  while (root->GetParent()) root = root->GetParent();
  if (auto* w = dynamic_cast<const TWinControl*>(root))
    if (const TLabel* label = FindLabelFor(w, FControl)) return label->DisplayText();
  return {};
}

std::string TControlAccessible::Description() const {
  if (!FControl->GetAccessibleDescription().empty()) return FControl->GetAccessibleDescription();
  return FControl->GetHint();
}

TAccessibleStates TControlAccessible::States() const {
  TAccessibleStates s;
  bool enabled = true;
  // One disabled ancestor is enough to lose asEnabled. asVisible below reads only the control's
  // own flag, so a visible button on a hidden panel keeps it.
  for (const TControl* c = FControl; c; c = c->GetParent())
    if (!c->GetEnabled()) enabled = false;
  if (enabled) s.Include(asEnabled);
  if (FControl->GetVisible()) s.Include(asVisible);
  // Showing: the control and its parents are visible and its form is on the screen.
  const TControl* top = FControl;
  while (top->GetParent()) top = top->GetParent();
  auto* topWin = dynamic_cast<const TWinControl*>(top);
  if (FControl->IsShowing() && topWin && topWin->HandleAllocated()) s.Include(asShowing);
  if (auto* w = dynamic_cast<const TWinControl*>(FControl)) {
    if (w->GetTabStop()) s.Include(asFocusable);
    if (w->Focused()) s.Include(asFocused);
  }
  return s;
}

TRect TControlAccessible::ScreenBounds() const {
  // A control with a window: where the window system has it on its
  // top-level window (drop-down lists live there outside the control tree),
  // plus where the screen has that window.
  if (auto* w = dynamic_cast<const TWinControl*>(FControl); w && w->HandleAllocated()) {
    TWindowSystem& ws = WindowSystem();
    const HWND top = ws.GetTopLevel(w->GetHandle());
    const TRect placed = ws.GetWindowRect(top);
    // The window rectangle's corner is the starting value; it stands unless the backend puts
    // another in its place.
    TPoint origin{placed.Left, placed.Top};
    ws.Backend().ScreenOrigin(top, origin);
    // A top-level window is its own origin, hence the zero offset. Otherwise the offset inside the
    // top-level window is added: origin (100, 50) and offset (20, 30) give (120, 80).
    const TPoint at = top == w->GetHandle() ? TPoint{0, 0} : ws.ClientToTopLevel(w->GetHandle(), {0, 0});
    return Bounds(origin.X + at.X, origin.Y + at.Y, FControl->GetWidth(), FControl->GetHeight());
  }
  // Sums the offsets up to, but not including, the topmost parent, whose own ScreenBounds()
  // supplies the rest. A label at (5, 6) in a panel at (10, 20) on a form at screen (100, 50)
  // gives x = 15, y = 26 and so (115, 76). A control without a parent just reports its own Left
  // and Top.
  int x = 0, y = 0;
  for (const TControl* c = FControl; c; c = c->GetParent()) {
    if (c != FControl && !c->GetParent()) {
      // A windowless control on a shown form: from the form's place.
      TRect top = c->GetAccessible()->ScreenBounds();
      return Bounds(top.Left + x, top.Top + y, FControl->GetWidth(), FControl->GetHeight());
    }
    x += c->GetLeft();
    y += c->GetTop();
  }
  return Bounds(x, y, FControl->GetWidth(), FControl->GetHeight());
}

// Only a form without a parent hangs under the application; any other parentless control has no
// parent node, and its IndexInParent() is -1.
TAccessible* TControlAccessible::Parent() const {
  if (TWinControl* p = FControl->GetParent()) return p->GetAccessible();
  return dynamic_cast<TCustomForm*>(FControl) ? ApplicationAccessible() : nullptr;
}

// Empty for a windowless control. ChildCount() and Child() both use this list, which is built
// afresh on each call, so an index holds only until the controls change.
std::vector<TControl*> TControlAccessible::ChildControls() const {
  std::vector<TControl*> out;
  if (auto* w = dynamic_cast<const TWinControl*>(FControl))
    for (int i = 0, n = w->GetControlCount(); i < n; ++i) out.push_back(w->GetControl(i));
  return out;
}

int TControlAccessible::ChildCount() const { return static_cast<int>(ChildControls().size()); }

TAccessible* TControlAccessible::Child(int index) const {
  std::vector<TControl*> c = ChildControls();
  if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
  return c[static_cast<std::size_t>(index)]->GetAccessible();
}

// A button has one action, index 0. States() is asked rather than the control's own flag, so a
// button on a disabled panel refuses too.
bool TButtonAccessible::DoAction(int index) {
  // A control being designed does not act: the designer's own clicks select it.
  if (index != 0 || !States().Contains(asEnabled) || !Control()->IsShowing() || Control()->HasState(csDesigning))
    return false;
  // The click runs program code that may free the control, so nothing of this object is read
  // afterwards.
  Press();
  return true;
}

void TButtonAccessible::Press() { ClickControl(Control()); }

void TControlAccessible::ClickControl(TControl* control) { control->Click(); }

// ---------------------------------------------------------------- the root

namespace {

// Looks the application up on each call and holds no pointer to it. Without an application the
// title is empty and there are no children.
class TApplicationAccessible : public TAccessible {
 public:
  TAccessibleRole Role() const override { return TAccessibleRole::Application; }
  std::string Name() const override {
    TApplication* app = TApplication::Instance();
    return app ? app->GetTitle() : std::string();
  }
  TAccessibleStates States() const override { return {}; }
  TRect ScreenBounds() const override { return {}; }
  TAccessible* Parent() const override { return nullptr; }
  int ChildCount() const override {
    TApplication* app = TApplication::Instance();
    return app && app->GetScreen() ? app->GetScreen()->GetFormCount() : 0;
  }
  TAccessible* Child(int index) const override {
    // ChildCount() is 0 without an application or screen, so passing this test also proves that
    // the pointers used next are not null.
    if (index < 0 || index >= ChildCount()) return nullptr;
    return TApplication::Instance()->GetScreen()->GetForm(index)->GetAccessible();
  }
};

// Returns a reference so that the setter and the readers share one slot. The slot does not own the
// listener: whoever sets it must reset it to nullptr before freeing it.
TAccessibilityListener*& ListenerSlot() {
  static TAccessibilityListener* listener = nullptr;
  return listener;
}

}  // namespace

// The static node is destroyed at program exit, and its destructor then sends Destroyed to a
// listener that is still set.
TAccessible* ApplicationAccessible() {
  // Stateless: it reads the application of the moment, so resets of the
  // application (tests, a new backend) need nothing here.
  static TApplicationAccessible root;
  return &root;
}

// The listener lives beside the application rather than in it: the bridge
// that sets it belongs to the screen, which outlasts resets of the
// application object.
void SetAccessibilityListener(TAccessibilityListener* listener) { ListenerSlot() = listener; }
TAccessibilityListener* GetAccessibilityListener() { return ListenerSlot(); }

// For Destroyed, the call comes from ~TAccessible, when the subclass part is already gone. A
// listener can use the node then as an identity to forget, not to ask for its name or role.
void AccessibleNotify(TAccessible* node, TAccessibleEvent event) {
  if (TAccessibilityListener* l = ListenerSlot(); l && node) l->AccessibleEvent(node, event);
}

// The listener is tested first, so no nodes are made for controls while nobody listens. The inner
// call passes a node and so picks the other overload.
void AccessibleNotify(TControl* control, TAccessibleEvent event) {
  // A control on its way out makes no new node (its own is already gone).
  if (ListenerSlot() && control && !control->HasState(csDestroying) && *control->AliveFlag())
    AccessibleNotify(control->GetAccessible(), event);
}

}  // namespace plat
