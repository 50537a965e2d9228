// The accessible nodes of the standard controls: what each one adds to
// TControlAccessible. Kept apart so that a control's own file keeps to its
// behaviour and painting; the grid's and the menus' nodes have files of
// their own.
#include <algorithm>

#include "platform/controls/accessible.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit_base.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/list_box.h"
#include "platform/controls/memo.h"
#include "platform/controls/menu.h"
#include "platform/controls/spin_edit.h"
#include "platform/system/strings.h"
#include "platform/winapi/winapi.h"

namespace plat {

namespace {

// ---------------------------------------------------------------- forms

class TFormAccessible : public TControlAccessible {
 public:
  using TControlAccessible::TControlAccessible;
  TAccessibleRole Role() const override { return TAccessibleRole::Frame; }
  // Adds two states to those of a control. HandleAllocated is tested before GetHandle, so the
  // handle is only asked of a form that has a window, and asActive means that window is the window
  // system's active one at the moment of the call.
  TAccessibleStates States() const override {
    TAccessibleStates s = TControlAccessible::States();
    auto* form = static_cast<TCustomForm*>(Control());
    if (form->HandleAllocated() && form->GetVisible()) s.Include(asShowing);
    if (form->HandleAllocated() && WindowSystem().GetActiveWindow() == form->GetHandle()) s.Include(asActive);
    return s;
  }
  // The controls, then the pop-up menus open on the form: a reader finds an
  // open menu where it appears, above the form's contents.
  int ChildCount() const override { return TControlAccessible::ChildCount() + static_cast<int>(OpenMenus().size()); }
  // Indices run over the controls first and then the open menus. With three controls and one open
  // menu ChildCount is 4, Child(2) is the last control, and Child(3) becomes menu index 0. A
  // negative index also takes the first branch, where the base answers nullptr.
  TAccessible* Child(int index) const override {
    int controls = TControlAccessible::ChildCount();
    if (index < controls) return TControlAccessible::Child(index);
    std::vector<TPopupMenu*> menus = OpenMenus();
    index -= controls;
    return index < static_cast<int>(menus.size()) ? menus[static_cast<std::size_t>(index)]->GetAccessible() : nullptr;
  }

 private:
  // Built afresh on each call, so a menu joins or leaves the form's children as it opens or
  // closes. GetOpenMenu yields one menu at most, and it counts only when it was opened on this
  // very form; the vector therefore holds zero or one entry.
  std::vector<TPopupMenu*> OpenMenus() const {
    std::vector<TPopupMenu*> out;
    if (TPopupMenu* menu = TPopupMenu::GetOpenMenu(); menu && menu->GetOpenForm() == Control()) out.push_back(menu);
    return out;
  }
};

// ---------------------------------------------------------------- buttons, labels

class TPushButtonAccessible : public TButtonAccessible {
 public:
  using TButtonAccessible::TButtonAccessible;
  // The cast holds because TButton::CreateAccessible is what makes this node.
  TAccessibleStates States() const override {
    TAccessibleStates s = TButtonAccessible::States();
    if (static_cast<TButton*>(Control())->GetDefault()) s.Include(asDefault);
    return s;
  }
};

class TLabelAccessible : public TControlAccessible {
 public:
  using TControlAccessible::TControlAccessible;
  TAccessibleRole Role() const override { return TAccessibleRole::Label; }
  // An AccessibleName wins; otherwise the label reads the text it displays. Unlike the base, it
  // doesn't go looking for another label to name it.
  std::string Name() const override {
    TControl* c = Control();
    return c->GetAccessibleName().empty() ? static_cast<TLabel*>(c)->DisplayText() : c->GetAccessibleName();
  }
  // Cuts off the base's search: a label gives names to other controls and takes none from them.
  TAccessible* LabelledBy() const override { return nullptr; }
  // The reverse of LabelledBy on the target: it follows the same FocusControl link from the
  // label's side. A label without a FocusControl names nothing.
  TAccessible* LabelFor() const override {
    TWinControl* target = static_cast<TLabel*>(Control())->GetFocusControl();
    return target ? target->GetAccessible() : nullptr;
  }
};

// ---------------------------------------------------------------- edits

class TEditAccessible : public TControlAccessible {
 public:
  using TControlAccessible::TControlAccessible;
  TAccessibleRole Role() const override { return TAccessibleRole::Entry; }
  // An edit's caption is its contents, so only a label or AccessibleName names it.
  std::string Name() const override {
    TControl* c = Control();
    return c->GetAccessibleName().empty() ? LabelName() : c->GetAccessibleName();
  }
  // Exactly one of asReadOnly and asEditable is added. The memo and spin nodes build on this
  // result, so a change here reaches them too.
  TAccessibleStates States() const override {
    TAccessibleStates s = TControlAccessible::States();
    s.Include(asSingleLine);
    if (Edit()->GetReadOnly()) s.Include(asReadOnly);
    else s.Include(asEditable);
    return s;
  }
  TAccessibleFeatures Features() const override { return {afText, afEditableText}; }
  std::string GetText() const override { return Edit()->GetText(); }
  // The caret is reported at the end of the selection: a start of 2 and a length of 3 give 5. With
  // nothing selected the length is 0 and the start itself is the answer.
  int CaretOffset() const override { return Edit()->GetSelStart() + Edit()->GetSelLength(); }
  bool SetCaretOffset(int offset) override {
    Edit()->SetSelStart(offset);
    AccessibleNotify(this, TAccessibleEvent::CaretMoved);
    return true;
  }
  // Both outputs are written even when the result is false; they are then equal and hold the
  // position where a selection would start.
  bool GetSelection(int& start, int& end) const override {
    start = Edit()->GetSelStart();
    end = start + Edit()->GetSelLength();
    return end > start;
  }
  // Offsets may come in either order. A call with 7 and 3 is swapped to 3 and 7, which sets a
  // start of 3 and a length of 4.
  bool SetSelection(int start, int end) override {
    if (start > end) std::swap(start, end);
    Edit()->SetSelStart(start);
    Edit()->SetSelLength(end - start);
    return true;
  }
  // As a person would: refused when read-only or disabled, and marks the
  // box modified, so that the control treats it as typed text.
  bool SetText(const std::string& text) override {
    // States is virtual and takes in the enabled state of every parent, so an edit on a disabled
    // panel refuses as well. A control being designed refuses too.
    if (Edit()->GetReadOnly() || !States().Contains(asEnabled) || Edit()->HasState(csDesigning)) return false;
    Edit()->SetText(text);
    // Set after the text, so the flag ends up true whatever the assignment does to it.
    Edit()->SetModified(true);
    // The length is read after the assignment, so the caret goes to the end of the new text, not
    // the old.
    Edit()->SetSelStart(Edit()->GetTextLength());
    return true;
  }

 protected:
  // Every edit, memo and spin method goes through this unchecked cast, so a node derived from this
  // class may only be given a control that is a TCustomEdit.
  TCustomEdit* Edit() const { return static_cast<TCustomEdit*>(Control()); }
};

class TMemoAccessible : public TEditAccessible {
 public:
  using TEditAccessible::TEditAccessible;
  TAccessibleRole Role() const override { return TAccessibleRole::MultiLineText; }
  // Starts from the edit's states and swaps asSingleLine for asMultiLine; without the Exclude a
  // memo would claim both.
  TAccessibleStates States() const override {
    TAccessibleStates s = TEditAccessible::States();
    s.Exclude(asSingleLine);
    s.Include(asMultiLine);
    return s;
  }
};

class TSpinEditAccessible : public TEditAccessible {
 public:
  using TEditAccessible::TEditAccessible;
  TAccessibleRole Role() const override { return TAccessibleRole::SpinButton; }
  TAccessibleFeatures Features() const override { return {afText, afEditableText, afValue}; }
  double Value() const override { return Spin()->GetValue(); }
  double MinimumValue() const override { return Spin()->GetMinValue(); }
  double MaximumValue() const override { return Spin()->GetMaxValue(); }
  // The cast drops the fraction toward zero: 3.9 sets 3 and -2.7 sets -2. Modified is set last, as
  // in SetText.
  bool SetValue(double value) override {
    if (Spin()->GetReadOnly() || !States().Contains(asEnabled)) return false;
    Spin()->SetValue(static_cast<int>(value));
    Spin()->SetModified(true);
    return true;
  }

 private:
  TSpinEdit* Spin() const { return static_cast<TSpinEdit*>(Control()); }
};

// ---------------------------------------------------------------- lists

// Where a list's lines come from: a list box, or a combo box and its
// drop-down.
class TListSource {
 public:
  virtual ~TListSource() = default;
  // TListItems::Count and an item's Name take nullptr for an empty list.
  virtual TStrings* Items() const = 0;
  // An index that matches no line, such as -1, means no selection: no item gets asSelected and
  // SelectedChild gives nullptr.
  virtual int Selected() const = 0;
  // The control that shows the lines (nullptr: none shows now), and a line's
  // place in its client area (empty when it is scrolled out of view).
  virtual TControl* View() const = 0;
  virtual TRect ItemRect(int index) const = 0;
};

// One line of a list box or of a combo box's list.
class TListItemAccessible : public TAccessible {
 public:
  TListItemAccessible(TAccessible* list, const TListSource* source, int index)
      : FList(list), FSource(source), FIndex(index) {}
  TAccessibleRole Role() const override { return TAccessibleRole::ListItem; }
  // The index is checked on each call because a node can outlast its line. If a list with a node
  // for index 4 shrinks to three lines, that node stays and reads as an empty name.
  std::string Name() const override {
    TStrings* items = FSource->Items();
    return items && FIndex < items->Count() ? items->Get(FIndex) : std::string();
  }
  // The product keeps only those of the list's states that also hold for a line, so a focused list
  // does not make its lines focused. asShowing is then taken away when no control shows the lines
  // or this one is scrolled out of view.
  TAccessibleStates States() const override {
    TAccessibleStates s = FList->States() * TAccessibleStates{asEnabled, asVisible, asShowing};
    s.Include(asSelectable);
    if (FSource->Selected() == FIndex) s.Include(asSelected);
    if (!FSource->View() || FSource->ItemRect(FIndex).IsEmpty()) s.Exclude(asShowing);
    return s;
  }
  // ItemRect is relative to the view, so the view's screen position is added. A view at 100, 200
  // and a line at 0, 40 sized 120 by 20 give 100, 240 with the same size. A line that isn't shown
  // has empty bounds.
  TRect ScreenBounds() const override {
    TControl* view = FSource->View();
    TRect r = view ? FSource->ItemRect(FIndex) : TRect{};
    if (r.IsEmpty()) return {};
    TRect v = view->GetAccessible()->ScreenBounds();
    return Bounds(v.Left + r.Left, v.Top + r.Top, r.Width(), r.Height());
  }
  TAccessible* Parent() const override { return FList; }

 private:
  TAccessible* FList;
  const TListSource* FSource;
  int FIndex;
};

// The lines of a list, made as they are asked for and kept while the list
// has that many.
class TListItems {
 public:
  // Takes ownership of the source but only stores the list pointer, which becomes the parent of
  // the items. Nothing is called on the list here, so owners can pass this from their own
  // constructors.
  TListItems(TAccessible* list, std::unique_ptr<TListSource> source) : FList(list), FSource(std::move(source)) {}
  int Count() const {
    TStrings* items = FSource->Items();
    return items ? items->Count() : 0;
  }
  // Fills every gap up to the index, so that a node's place in FNodes equals its FIndex: asking an
  // unused list for item 3 makes nodes 0 to 3. Nodes stand for positions, not texts; after an
  // insertion at the top, node 0 reads the new line. Since the vector holds pointers, a node keeps
  // its address as the vector grows.
  TAccessible* Item(int index) {
    if (index < 0 || index >= Count()) return nullptr;
    while (static_cast<int>(FNodes.size()) <= index)
      FNodes.push_back(std::make_unique<TListItemAccessible>(FList, FSource.get(), static_cast<int>(FNodes.size())));
    return FNodes[static_cast<std::size_t>(index)].get();
  }
  int Selected() const { return FSource->Selected(); }

 private:
  TAccessible* FList;
  std::unique_ptr<TListSource> FSource;
  // Declared after FSource so that it is destroyed first: each node keeps a raw pointer to the
  // source.
  std::vector<std::unique_ptr<TListItemAccessible>> FNodes;
};

class TListBoxSource : public TListSource {
 public:
  explicit TListBoxSource(TListBox* list) : FList(list) {}
  TStrings* Items() const override { return FList->GetItems(); }
  int Selected() const override { return FList->GetItemIndex(); }
  TControl* View() const override { return FList; }
  TRect ItemRect(int index) const override { return FList->ItemRect(index); }

 private:
  TListBox* FList;
};

class TComboSource : public TListSource {
 public:
  explicit TComboSource(TComboBox* combo) : FCombo(combo) {}
  TStrings* Items() const override { return FCombo->GetItems(); }
  int Selected() const override { return FCombo->GetItemIndex(); }
  TControl* View() const override { return FCombo->GetListBox(); }
  // The list box is fetched anew on each call and may be nullptr, in which case the empty
  // rectangle marks the line as not showing.
  TRect ItemRect(int index) const override {
    TComboListBox* list = FCombo->GetListBox();
    return list ? list->ItemRect(index) : TRect{};
  }

 private:
  TComboBox* FCombo;
};

// The drop-down part of a combo box: a list whose items are the box's.
class TComboListAccessible : public TAccessible {
 public:
  TComboListAccessible(TAccessible* combo, TComboBox* box)
      : FCombo(combo), FBox(box), FItems(this, std::make_unique<TComboSource>(box)) {}
  TAccessibleRole Role() const override { return TAccessibleRole::List; }
  std::string Name() const override { return FCombo->Name(); }
  // Only asEnabled comes from the box, since a visible box says nothing about its list. asVisible
  // and asShowing depend on the list being dropped down, and the items inherit the outcome through
  // their own States.
  TAccessibleStates States() const override {
    TAccessibleStates s = FCombo->States() * TAccessibleStates{asEnabled};
    if (FBox->GetDroppedDown()) s = s + TAccessibleStates{asVisible, asShowing};
    return s;
  }
  TRect ScreenBounds() const override {
    TComboListBox* list = FBox->GetListBox();
    return list ? list->GetAccessible()->ScreenBounds() : TRect{};
  }
  TAccessible* Parent() const override { return FCombo; }
  int ChildCount() const override { return FItems.Count(); }
  TAccessible* Child(int index) const override { return FItems.Item(index); }
  TAccessible* SelectedChild() const override { return Child(FItems.Selected()); }

 private:
  TAccessible* FCombo;
  TComboBox* FBox;
  // Mutable because Child is const yet makes item nodes on first request.
  mutable TListItems FItems;
};

}  // namespace

class TListBoxAccessible : public TControlAccessible {
 public:
  explicit TListBoxAccessible(TListBox* c)
      : TControlAccessible(c), FItems(this, std::make_unique<TListBoxSource>(c)) {}
  TAccessibleRole Role() const override { return TAccessibleRole::List; }
  int ChildCount() const override { return FItems.Count(); }
  TAccessible* Child(int index) const override { return FItems.Item(index); }
  TAccessible* SelectedChild() const override { return Child(FItems.Selected()); }
  TAccessibleFeatures Features() const override { return {afSelection}; }
  // As a click on the line: OnClick follows.
  bool SelectChild(int index) override {
    // Child serves as the range check, returning nullptr for an index outside the list.
    if (!Child(index) || !States().Contains(asEnabled) || Control()->HasState(csDesigning)) return false;
    static_cast<TListBox*>(Control())->UserSelect(index);
    return true;
  }

 private:
  mutable TListItems FItems;
};

// The tree below a combo box has two levels: its one child is the drop-down list, and the lines
// are that list's children. The list node is a member, so it exists while the list is closed and
// goes with this node.
class TComboBoxAccessible : public TControlAccessible {
 public:
  explicit TComboBoxAccessible(TComboBox* c) : TControlAccessible(c), FList(this, c) {}
  TAccessibleRole Role() const override { return TAccessibleRole::ComboBox; }
  // The text is the value; only a label or AccessibleName names the box.
  std::string Name() const override {
    TControl* c = Control();
    return c->GetAccessibleName().empty() ? LabelName() : c->GetAccessibleName();
  }
  TAccessibleStates States() const override {
    TAccessibleStates s = TControlAccessible::States();
    s.Include(asExpandable);
    if (Combo()->GetDroppedDown()) s.Include(asExpanded);
    if (Combo()->GetStyle() != csDropDownList) s.Include(asEditable);
    return s;
  }
  int ChildCount() const override { return 1; }
  TAccessible* Child(int index) const override { return index == 0 ? &FList : nullptr; }
  TAccessibleFeatures Features() const override { return {afText, afValue, afAction}; }
  std::vector<std::string> Actions() const override { return {"press"}; }
  // Opens the list, or closes it when open, as a press on the arrow does.
  bool DoAction(int index) override {
    if (index != 0 || !States().Contains(asEnabled)) return false;
    Combo()->SetDroppedDown(!Combo()->GetDroppedDown());
    return true;
  }
  std::string GetText() const override { return Combo()->GetText(); }
  double Value() const override { return Combo()->GetItemIndex(); }
  double MinimumValue() const override { return 0; }
  // The value is the index of the chosen line, so three items give a range of 0 to 2. The max
  // keeps an empty list at 0 instead of -1.
  double MaximumValue() const override { return std::max(0, Combo()->GetItems()->Count() - 1); }
  // A choice as a person makes it: OnChange when it changed, then OnSelect.
  bool SetValue(double value) override {
    int index = static_cast<int>(value);
    if (!States().Contains(asEnabled) || index < 0 || index >= Combo()->GetItems()->Count()) return false;
    Combo()->UserSelect(index);
    return true;
  }

 private:
  TComboBox* Combo() const { return static_cast<TComboBox*>(Control()); }
  mutable TComboListAccessible FList;
};

// Gives code outside this file the list's node, whose class is local to it. This relies on child 0
// being the list; the combo box's node keeps ownership.
TAccessible* ComboListNode(TComboBox* combo) { return combo->GetAccessible()->Child(0); }

// ---------------------------------------------------------------- factories

std::unique_ptr<TAccessible> TCustomForm::CreateAccessible() { return std::make_unique<TFormAccessible>(this); }
// Each factory pairs a control class with the node whose casts expect that class, so the two must
// change together.
std::unique_ptr<TAccessible> TButton::CreateAccessible() { return std::make_unique<TPushButtonAccessible>(this); }
std::unique_ptr<TAccessible> TLabel::CreateAccessible() { return std::make_unique<TLabelAccessible>(this); }
std::unique_ptr<TAccessible> TCustomEdit::CreateAccessible() { return std::make_unique<TEditAccessible>(this); }
// The memo and the spin edit need factories of their own; the one for TCustomEdit would present
// them as one-line entries without a value.
std::unique_ptr<TAccessible> TMemo::CreateAccessible() { return std::make_unique<TMemoAccessible>(this); }
std::unique_ptr<TAccessible> TSpinEdit::CreateAccessible() { return std::make_unique<TSpinEditAccessible>(this); }
std::unique_ptr<TAccessible> TComboBox::CreateAccessible() { return std::make_unique<TComboBoxAccessible>(this); }
std::unique_ptr<TAccessible> TListBox::CreateAccessible() { return std::make_unique<TListBoxAccessible>(this); }

}  // namespace plat
