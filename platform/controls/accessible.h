#pragma once
// What a control tells assistive technology (screen readers, magnifiers,
// test tools) about itself: a tree of TAccessible nodes, one per control
// plus the parts a control draws itself (a grid's day cells, a menu's
// items). A control makes its node in CreateAccessible; the node reads the
// control when asked, so it never goes stale and costs nothing until a
// reader asks. A bridge above this layer translates the tree to the
// desktop's accessibility bus and listens for the events below; no control
// knows the bus.
//
//   TAccessible* a = control->GetAccessible();
//   a->Role(); a->Name(); a->States().Contains(asFocused);
//   for (int i = 0; i < a->ChildCount(); ++i) a->Child(i)->Name();
#include <string>
#include <utility>
#include <vector>

#include "platform/controls/controls_export.h"
#include "platform/system/sets.h"
#include "platform/winapi/types.h"

namespace plat {

class TControl;

/// What kind of thing a node is, as screen readers announce it.
enum class TAccessibleRole {
  Unknown,
  Application,   ///< the root: the application's top-level windows
  Frame,         ///< a top-level form
  Panel,         ///< a container without meaning of its own
  Grouping,      ///< a container whose children belong together (the calendar)
  PushButton,
  Label,
  Entry,         ///< a one-line text box
  MultiLineText, ///< a memo
  ComboBox,
  List,
  ListItem,
  SpinButton,
  PopupMenu,
  MenuItem,
  CheckMenuItem,
  RadioMenuItem,
  Separator,
  Table,         ///< the month grid
  TableCell,     ///< one day of the month grid
  ColumnHeader,  ///< a day name above the grid's columns
  ToolBar,       ///< the data navigator's row of buttons
};

/// Role names as the accessibility bus spells them ("push button", "table cell").
LC_CONTROLS_API std::string AccessibleRoleName(TAccessibleRole role);

/// The states of a node. Lit, Today and OutsideMonth are the month grid's
/// own; the bridge passes them on as object attributes and in the text read
/// after the name.
enum TAccessibleState {
  asEnabled,
  asFocusable,
  asFocused,
  asSelectable,
  asSelected,
  asCheckable,
  asChecked,
  asEditable,
  asReadOnly,
  asVisible,
  asShowing,
  asSingleLine,
  asMultiLine,
  asActive,
  asExpandable,
  asExpanded,
  asDefault,
  asLit,
  asToday,
  asOutsideMonth,
};
/// A node's states.
using TAccessibleStates = TSet<TAccessibleState>;

/// What a reader is told happened; AccessibleNotify sends it.
enum class TAccessibleEvent {
  Focus,             ///< the node took the keyboard focus
  NameChanged,
  StateChanged,      ///< enabled, checked, visible... changed
  TextChanged,       ///< the text of a node with text changed
  CaretMoved,
  ValueChanged,      ///< a spin box's or a combo box's value
  SelectionChanged,  ///< the grid's selected day, a list's item
  ChildrenChanged,
  MenuOpened,        ///< a pop-up menu (the node) or a drop-down list opened
  MenuClosed,
  WindowCreated,     ///< a form was shown
  WindowDestroyed,   ///< a form was hidden or freed
  Destroyed,         ///< the node is going away: forget every pointer to it
};

/// The parts a node offers beyond role, name and states.
enum TAccessibleFeature { afAction, afText, afEditableText, afValue, afTable, afSelection };
/// The parts a node offers.
using TAccessibleFeatures = TSet<TAccessibleFeature>;

/// One node of the accessible tree. Everything is read from the thing
/// described at the time of the call. Nodes are owned by what they describe
/// (a control owns its node, a node owns the nodes of its drawn parts) and
/// send TAccessibleEvent::Destroyed as they go.
class LC_CONTROLS_API TAccessible {
 public:
  TAccessible() = default;
  virtual ~TAccessible();
  TAccessible(const TAccessible&) = delete;
  TAccessible& operator=(const TAccessible&) = delete;

  /// What the node is (a button, a cell), which tells a reader how to treat it.
  virtual TAccessibleRole Role() const = 0;
  /// What a reader says first ("OK", "Monday, 1 February 2027").
  virtual std::string Name() const = 0;
  /// What it says after the name and role ("lit", a hint).
  virtual std::string Description() const { return {}; }
  /// The node's states now (enabled, focused, checked, lit...).
  virtual TAccessibleStates States() const = 0;
  /// Position and size in screen pixels (a top-level window's position plus
  /// the point within it).
  virtual TRect ScreenBounds() const = 0;
  /// nullptr for the root.
  virtual TAccessible* Parent() const = 0;
  /// Children in the order a person meets them (the window tree's order
  /// unless a control says otherwise).
  virtual int ChildCount() const { return 0; }
  /// A child by position; nullptr outside 0..ChildCount-1.
  virtual TAccessible* Child(int index) const;
  /// The position among the parent's children; -1 for the root.
  int IndexInParent() const;
  /// Name and value pairs a reader may show ("lit" "true").
  virtual std::vector<std::pair<std::string, std::string>> Attributes() const { return {}; }
  /// The node whose text names this one (an edit's label), and the reverse;
  /// readers show them as labelled-by and label-for relations.
  ///@{
  virtual TAccessible* LabelledBy() const { return nullptr; }
  virtual TAccessible* LabelFor() const { return nullptr; }
  ///@}
  /// The control described, for nodes that describe one.
  virtual TControl* Control() const { return nullptr; }
  /// The parts the node offers (none by default); the members below serve them.
  virtual TAccessibleFeatures Features() const { return {}; }
  /// The child that holds the selection (the grid's selected day, a list's
  /// item), or nullptr.
  virtual TAccessible* SelectedChild() const { return nullptr; }
  /// Selects a child as a person would (afSelection); false when it cannot
  /// be selected now.
  virtual bool SelectChild(int index);

  // ---- actions (afAction)
  /// The actions' names ("press", "click"), index for DoAction.
  virtual std::vector<std::string> Actions() const { return {}; }
  /// Performs an action as a person would; false when there is none or the
  /// node cannot act now (disabled).
  virtual bool DoAction(int index);

  // ---- text (afText, afEditableText); offsets count characters
  /// The node's text (empty by default).
  virtual std::string GetText() const { return {}; }
  /// Where the caret stands.
  virtual int CaretOffset() const { return 0; }
  /// Moves the caret; false when the node cannot (the default).
  virtual bool SetCaretOffset(int offset);
  /// The selection as start and end offsets; false when nothing is selected.
  virtual bool GetSelection(int& start, int& end) const;
  /// Selects from `start` up to `end`; false when the node cannot (the default).
  virtual bool SetSelection(int start, int end);
  /// Replaces the whole text, firing the control's change event; false when
  /// the node is not editable now (read-only, disabled).
  virtual bool SetText(const std::string& text);

  // ---- value (afValue)
  /// The current value, and its range.
  ///@{
  virtual double Value() const { return 0; }
  virtual double MinimumValue() const { return 0; }
  virtual double MaximumValue() const { return 0; }
  ///@}
  /// Sets the value as a person would; false when the node cannot (the default).
  virtual bool SetValue(double value);

  // ---- table (afTable)
  /// The table's size in rows and columns.
  ///@{
  virtual int RowCount() const { return 0; }
  virtual int ColumnCount() const { return 0; }
  ///@}
  /// The cell at a row and column (0-based), nullptr outside.
  virtual TAccessible* Cell(int row, int column) const;
  /// A column's heading ("Monday"); empty by default.
  virtual std::string ColumnHeader(int column) const;
  /// A cell's row and column; false when the node is not a cell of this table.
  virtual bool CellPosition(const TAccessible* cell, int& row, int& column) const;
};

/// The node of a control: role Panel, the control's accessible name (or
/// Caption), states from Enabled, Visible, the focus and TabStop, children
/// the node of each child control. Controls derive from it and change what
/// differs.
class LC_CONTROLS_API TControlAccessible : public TAccessible {
 public:
  /// The control owns this node; it is valid as long as the control.
  explicit TControlAccessible(TControl* control) : FControl(control) {}

  /// Panel.
  TAccessibleRole Role() const override { return TAccessibleRole::Panel; }
  /// AccessibleName, else the caption, else the caption of a label whose
  /// FocusControl this is.
  std::string Name() const override;
  /// AccessibleDescription, else the hint.
  std::string Description() const override;
  /// Enabled (with every parent), Visible, Showing, focus and TabStop.
  TAccessibleStates States() const override;
  TRect ScreenBounds() const override;
  /// The parent control's node, or the application's for a form.
  TAccessible* Parent() const override;
  int ChildCount() const override;
  /// The node of a child control; nullptr outside 0..ChildCount-1.
  TAccessible* Child(int index) const override;
  TControl* Control() const override { return FControl; }

 protected:
  /// The caption without accelerator marks ("&Save" reads "Save").
  std::string PlainCaption() const;
  /// The caption of a label on the same form whose FocusControl this is.
  std::string LabelName() const;

 public:
  /// That label's node, or nullptr.
  TAccessible* LabelledBy() const override;

 protected:
  /// The controls the children describe, in order; the default is the
  /// window tree's order.
  virtual std::vector<TControl*> ChildControls() const;
  /// The control's own Click, as a finished press gives it.
  static void ClickControl(TControl* control);

 private:
  TControl* FControl;
};

/// A node for a push button (TButton, the calendar's arrows, a navigator
/// button): one "press" action that clicks it.
class LC_CONTROLS_API TButtonAccessible : public TControlAccessible {
 public:
  using TControlAccessible::TControlAccessible;
  /// PushButton.
  TAccessibleRole Role() const override { return TAccessibleRole::PushButton; }
  /// An action.
  TAccessibleFeatures Features() const override { return {afAction}; }
  std::vector<std::string> Actions() const override { return {"press"}; }
  /// Clicks the control when it is enabled and showing.
  bool DoAction(int index) override;

 protected:
  /// What pressing does; the default is the control's Click.
  virtual void Press();
};

/// The application: the root of the tree, its children the forms that
/// exist (shown or not).
LC_CONTROLS_API TAccessible* ApplicationAccessible();

/// Receives every event of the tree: the bridge, or a test.
class LC_CONTROLS_API TAccessibilityListener {
 public:
  virtual ~TAccessibilityListener() = default;
  /// Called with every event, as it happens.
  virtual void AccessibleEvent(TAccessible* node, TAccessibleEvent event) = 0;
};

/// The one listener of the application (not owned; nullptr: none, and
/// events cost a test of a pointer).
///@{
LC_CONTROLS_API void SetAccessibilityListener(TAccessibilityListener* listener);
LC_CONTROLS_API TAccessibilityListener* GetAccessibilityListener();
///@}
/// Tells the listener, if any.
LC_CONTROLS_API void AccessibleNotify(TAccessible* node, TAccessibleEvent event);
/// The same for a control's node; nothing is made when no one listens.
LC_CONTROLS_API void AccessibleNotify(TControl* control, TAccessibleEvent event);

}  // namespace plat
