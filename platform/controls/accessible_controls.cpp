// The accessible nodes of the standard controls: what each one adds to
// TControlAccessible. Kept together so that a control's own file keeps to its
// behaviour and painting.
#include <algorithm>

#include "platform/controls/accessible.h"
#include "platform/controls/button.h"
#include "platform/controls/calendar_grid.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit_base.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/list_box.h"
#include "platform/controls/memo.h"
#include "platform/controls/menu.h"
#include "platform/controls/spin_edit.h"
#include "platform/system/dates.h"
#include "platform/system/locale.h"
#include "platform/system/strings.h"
#include "platform/system/sysutils.h"
#include "platform/winapi/winapi.h"

namespace plat {

namespace {

// ---------------------------------------------------------------- forms

class TFormAccessible : public TControlAccessible {
 public:
  using TControlAccessible::TControlAccessible;
  TAccessibleRole Role() const override { return TAccessibleRole::Frame; }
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
  TAccessible* Child(int index) const override {
    int controls = TControlAccessible::ChildCount();
    if (index < controls) return TControlAccessible::Child(index);
    std::vector<TPopupMenu*> menus = OpenMenus();
    index -= controls;
    return index < static_cast<int>(menus.size()) ? menus[static_cast<std::size_t>(index)]->GetAccessible() : nullptr;
  }

 private:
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
  std::string Name() const override {
    TControl* c = Control();
    return c->GetAccessibleName().empty() ? static_cast<TLabel*>(c)->DisplayText() : c->GetAccessibleName();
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
    if (!c->GetAccessibleName().empty()) return c->GetAccessibleName();
    const TControl* root = c;
    while (root->GetParent()) root = root->GetParent();
    return LabelName(root);
  }
  TAccessibleStates States() const override {
    TAccessibleStates s = TControlAccessible::States();
    s.Include(asSingleLine);
    if (Edit()->GetReadOnly()) s.Include(asReadOnly);
    else s.Include(asEditable);
    return s;
  }
  TAccessibleFeatures Features() const override { return {afText, afEditableText}; }
  std::string GetText() const override { return Edit()->GetText(); }
  int CaretOffset() const override { return Edit()->GetSelStart() + Edit()->GetSelLength(); }
  bool SetCaretOffset(int offset) override {
    Edit()->SetSelStart(offset);
    AccessibleNotify(this, TAccessibleEvent::CaretMoved);
    return true;
  }
  bool GetSelection(int& start, int& end) const override {
    start = Edit()->GetSelStart();
    end = start + Edit()->GetSelLength();
    return end > start;
  }
  bool SetSelection(int start, int end) override {
    if (start > end) std::swap(start, end);
    Edit()->SetSelStart(start);
    Edit()->SetSelLength(end - start);
    return true;
  }
  // As a person would: refused when read-only or disabled, and marks the
  // box modified, so that the control treats it as typed text.
  bool SetText(const std::string& text) override {
    if (Edit()->GetReadOnly() || !States().Contains(asEnabled)) return false;
    Edit()->SetText(text);
    Edit()->SetModified(true);
    Edit()->SetSelStart(Edit()->GetTextLength());
    return true;
  }

 protected:
  TCustomEdit* Edit() const { return static_cast<TCustomEdit*>(Control()); }

 private:
  std::string LabelName(const TControl* root) const {
    auto* w = dynamic_cast<const TWinControl*>(root);
    if (!w) return {};
    for (int i = 0, n = w->GetControlCount(); i < n; ++i) {
      TControl* c = w->GetControl(i);
      if (auto* label = dynamic_cast<TLabel*>(c); label && label->GetFocusControl() == Control())
        return label->DisplayText();
      if (std::string found = LabelName(c); !found.empty()) return found;
    }
    return {};
  }
};

class TMemoAccessible : public TEditAccessible {
 public:
  using TEditAccessible::TEditAccessible;
  TAccessibleRole Role() const override { return TAccessibleRole::MultiLineText; }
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

// One line of a list box or of a combo box's list.
class TListItemAccessible : public TAccessible {
 public:
  TListItemAccessible(TAccessible* list, TStrings* (*items)(const TControl*), int (*selected)(const TControl*),
                      int index)
      : FList(list), FItems(items), FSelected(selected), FIndex(index) {}
  TAccessibleRole Role() const override { return TAccessibleRole::ListItem; }
  std::string Name() const override {
    TStrings* items = FItems(Owner());
    return items && FIndex < items->Count() ? items->Get(FIndex) : std::string();
  }
  TAccessibleStates States() const override {
    TAccessibleStates s = FList->States() * TAccessibleStates{asEnabled, asVisible, asShowing};
    s.Include(asSelectable);
    if (FSelected(Owner()) == FIndex) s.Include(asSelected);
    return s;
  }
  TRect ScreenBounds() const override { return FList->ScreenBounds(); }
  TAccessible* Parent() const override { return FList; }

 private:
  TControl* Owner() const {
    for (TAccessible* a = FList; a; a = a->Parent())
      if (a->Control()) return a->Control();
    return nullptr;
  }
  TAccessible* FList;
  TStrings* (*FItems)(const TControl*);
  int (*FSelected)(const TControl*);
  int FIndex;
};

// The items of a list, made as they are asked for and kept while the list
// has that many.
class TListItems {
 public:
  TListItems(TAccessible* list, TStrings* (*items)(const TControl*), int (*selected)(const TControl*))
      : FList(list), FItems(items), FSelected(selected) {}
  int Count(const TControl* c) const {
    TStrings* items = FItems(c);
    return items ? items->Count() : 0;
  }
  TAccessible* Item(const TControl* c, int index) {
    if (index < 0 || index >= Count(c)) return nullptr;
    while (static_cast<int>(FNodes.size()) <= index)
      FNodes.push_back(std::make_unique<TListItemAccessible>(FList, FItems, FSelected, static_cast<int>(FNodes.size())));
    return FNodes[static_cast<std::size_t>(index)].get();
  }

 private:
  TAccessible* FList;
  TStrings* (*FItems)(const TControl*);
  int (*FSelected)(const TControl*);
  std::vector<std::unique_ptr<TListItemAccessible>> FNodes;
};

TStrings* ListBoxItems(const TControl* c) { return static_cast<const TListBox*>(c)->GetItems(); }
int ListBoxIndex(const TControl* c) { return static_cast<const TListBox*>(c)->GetItemIndex(); }
TStrings* ComboItems(const TControl* c) { return static_cast<const TComboBox*>(c)->GetItems(); }
int ComboIndex(const TControl* c) { return static_cast<const TComboBox*>(c)->GetItemIndex(); }

class TListBoxAccessible : public TControlAccessible {
 public:
  explicit TListBoxAccessible(TControl* c) : TControlAccessible(c), FItems(this, ListBoxItems, ListBoxIndex) {}
  TAccessibleRole Role() const override { return TAccessibleRole::List; }
  int ChildCount() const override { return FItems.Count(Control()); }
  TAccessible* Child(int index) const override { return FItems.Item(Control(), index); }
  TAccessible* SelectedChild() const override { return Child(ListBoxIndex(Control())); }

 private:
  mutable TListItems FItems;
};

// The drop-down part of a combo box: a list whose items are the box's.
class TComboListAccessible : public TAccessible {
 public:
  explicit TComboListAccessible(TAccessible* combo) : FCombo(combo), FItems(this, ComboItems, ComboIndex) {}
  TAccessibleRole Role() const override { return TAccessibleRole::List; }
  std::string Name() const override { return FCombo->Name(); }
  TAccessibleStates States() const override {
    TAccessibleStates s = FCombo->States() * TAccessibleStates{asEnabled};
    if (Combo()->GetDroppedDown()) s = s + TAccessibleStates{asVisible, asShowing};
    return s;
  }
  TRect ScreenBounds() const override {
    TComboListBox* list = Combo()->GetListBox();
    return list ? list->GetAccessible()->ScreenBounds() : TRect{};
  }
  TAccessible* Parent() const override { return FCombo; }
  int ChildCount() const override { return FItems.Count(Combo()); }
  TAccessible* Child(int index) const override { return FItems.Item(Combo(), index); }

 private:
  TComboBox* Combo() const { return static_cast<TComboBox*>(FCombo->Control()); }
  TAccessible* FCombo;
  mutable TListItems FItems;
};

}  // namespace

class TComboBoxAccessible : public TControlAccessible {
 public:
  explicit TComboBoxAccessible(TControl* c) : TControlAccessible(c), FList(this) {}
  TAccessibleRole Role() const override { return TAccessibleRole::ComboBox; }
  // The text is the value; only a label or AccessibleName names the box.
  std::string Name() const override {
    TControl* c = Control();
    if (!c->GetAccessibleName().empty()) return c->GetAccessibleName();
    const TControl* root = c;
    while (root->GetParent()) root = root->GetParent();
    return LabelName(root);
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
  std::string LabelName(const TControl* root) const {
    auto* w = dynamic_cast<const TWinControl*>(root);
    if (!w) return {};
    for (int i = 0, n = w->GetControlCount(); i < n; ++i) {
      TControl* c = w->GetControl(i);
      if (auto* label = dynamic_cast<TLabel*>(c); label && label->GetFocusControl() == Control())
        return label->DisplayText();
      if (std::string found = LabelName(c); !found.empty()) return found;
    }
    return {};
  }
  mutable TComboListAccessible FList;
};

TAccessible* ComboListNode(TComboBox* combo) { return combo->GetAccessible()->Child(0); }

// ---------------------------------------------------------------- month grid

namespace {

class TGridAccessible;

// One day of the grid's six rows.
class TDayCellAccessible : public TAccessible {
 public:
  TDayCellAccessible(TGridAccessible* grid, int row, int col) : FGrid(grid), FRow(row), FCol(col) {}
  TAccessibleRole Role() const override { return TAccessibleRole::TableCell; }
  std::string Name() const override;
  std::string Description() const override;
  TAccessibleStates States() const override;
  TRect ScreenBounds() const override;
  TAccessible* Parent() const override;
  std::vector<std::pair<std::string, std::string>> Attributes() const override;
  TAccessibleFeatures Features() const override { return {afAction}; }
  std::vector<std::string> Actions() const override { return {"activate"}; }
  bool DoAction(int index) override;

  TDateTime Date() const;
  int Row() const { return FRow; }
  int Col() const { return FCol; }

 private:
  TGridAccessible* FGrid;
  int FRow, FCol;
};

class TGridAccessible : public TControlAccessible {
 public:
  explicit TGridAccessible(TCalendar* grid) : TControlAccessible(grid) {
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < 7; ++c) FCells.push_back(std::make_unique<TDayCellAccessible>(this, r, c));
  }
  static constexpr int kRows = 6;

  TAccessibleRole Role() const override { return TAccessibleRole::Table; }
  // The month shown ("February 2027") unless named otherwise.
  std::string Name() const override {
    std::string own = TControlAccessible::Name();
    if (!own.empty()) return own;
    return FormatSettings().LongMonthNames[static_cast<std::size_t>(Grid()->GetMonth())] + " " +
           std::to_string(Grid()->GetYear());
  }
  int ChildCount() const override { return static_cast<int>(FCells.size()); }
  TAccessible* Child(int index) const override {
    return index >= 0 && index < ChildCount() ? FCells[static_cast<std::size_t>(index)].get() : nullptr;
  }
  TAccessibleFeatures Features() const override { return {afTable}; }
  int RowCount() const override { return kRows; }
  int ColumnCount() const override { return 7; }
  TAccessible* Cell(int row, int column) const override {
    if (row < 0 || row >= kRows || column < 0 || column >= 7) return nullptr;
    return FCells[static_cast<std::size_t>(row * 7 + column)].get();
  }
  std::string ColumnHeader(int column) const override {
    // Day names as the locale spells them in full, from StartOfWeek on.
    if (column < 0 || column >= 7) return {};
    int weekday = (Grid()->GetStartOfWeek() + column) % 7;  // 0 Sunday
    return FormatSettings().LongDayNames[static_cast<std::size_t>(weekday + 1)];
  }
  bool CellPosition(const TAccessible* cell, int& row, int& column) const override {
    for (const auto& c : FCells)
      if (c.get() == cell) {
        row = c->Row();
        column = c->Col();
        return true;
      }
    return TAccessible::CellPosition(cell, row, column);
  }
  TAccessible* SelectedChild() const override {
    for (const auto& c : FCells)
      if (c->States().Contains(asSelected)) return c.get();
    return nullptr;
  }

  TCalendar* Grid() const { return static_cast<TCalendar*>(Control()); }
  // Where day 1 of the shown month sits in the cell rows: found from the
  // cell texts, so that any layout of the grid is followed.
  int FirstIndex() const {
    TCalendar* g = Grid();
    for (int i = 0; i < kRows * 7; ++i)
      if (g->GetCellText(i % 7, i / 7 + 1) == "1") return i;
    return 0;
  }

 private:
  std::vector<std::unique_ptr<TDayCellAccessible>> FCells;
};

TDateTime TDayCellAccessible::Date() const {
  TCalendar* g = FGrid->Grid();
  TDateTime first = EncodeDate(static_cast<std::uint16_t>(g->GetYear()), static_cast<std::uint16_t>(g->GetMonth()), 1);
  return first + (FRow * 7 + FCol - FGrid->FirstIndex());
}

std::string TDayCellAccessible::Name() const {
  TDateTime d = Date();
  const std::string& format = FormatSettings().LongDateFormat;
  std::string text = FormatDateTime(format, d);
  // "Monday, 1 February 2027": the weekday first unless the locale's long
  // form already says it.
  if (LowerCase(format).find("dddd") != std::string::npos) return text;
  return FormatSettings().LongDayNames[static_cast<std::size_t>(DayOfWeek(d))] + ", " + text;
}

TAccessibleStates TDayCellAccessible::States() const {
  TCalendar* g = FGrid->Grid();
  TAccessibleStates s = FGrid->States() * TAccessibleStates{asEnabled, asVisible, asShowing};
  s.Include(asSelectable);
  TDateTime d = Date();
  std::uint16_t y = 0, m = 0, day = 0;
  DecodeDate(d, y, m, day);
  bool inMonth = y == g->GetYear() && m == g->GetMonth();
  if (!inMonth) s.Include(asOutsideMonth);
  if (inMonth && day == g->GetDay()) {
    s.Include(asSelected);
    if (FGrid->States().Contains(asFocused)) s.Include(asFocused);
  }
  if (Floor(d) == Floor(plat::Date())) s.Include(asToday);
  if (g->DescribeDay(d).Lit) s.Include(asLit);
  return s;
}

std::string TDayCellAccessible::Description() const {
  TAccessibleStates s = States();
  std::vector<std::string> parts;
  if (s.Contains(asToday)) parts.push_back("today");
  if (s.Contains(asLit)) {
    std::string text = FGrid->Grid()->DescribeDay(Date()).Text;
    parts.push_back(text.empty() ? "lit" : "lit: " + text);
  }
  if (s.Contains(asOutsideMonth)) parts.push_back("outside the month");
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

std::vector<std::pair<std::string, std::string>> TDayCellAccessible::Attributes() const {
  TAccessibleStates s = States();
  std::vector<std::pair<std::string, std::string>> out;
  if (s.Contains(asLit)) out.emplace_back("lit", "true");
  if (s.Contains(asToday)) out.emplace_back("today", "true");
  if (s.Contains(asOutsideMonth)) out.emplace_back("outside-month", "true");
  std::string text = FGrid->Grid()->DescribeDay(Date()).Text;
  if (!text.empty()) out.emplace_back("day-text", text);
  return out;
}

TRect TDayCellAccessible::ScreenBounds() const {
  TRect grid = FGrid->ScreenBounds();
  TRect r = FGrid->Grid()->CellRect(FCol, FRow + 1);
  return Bounds(grid.Left + r.Left, grid.Top + r.Top, r.Width(), r.Height());
}

TAccessible* TDayCellAccessible::Parent() const { return FGrid; }

// Selects the day as a click on it would (days of the shown month only).
bool TDayCellAccessible::DoAction(int index) {
  TCalendar* g = FGrid->Grid();
  if (index != 0 || States().Contains(asOutsideMonth) || !FGrid->States().Contains(asEnabled)) return false;
  TRect r = g->CellRect(FCol, FRow + 1);
  TPoint centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  LPARAM at = static_cast<LPARAM>((centre.X & 0xFFFF) | ((centre.Y & 0xFFFF) << 16));
  TControlTracker alive(g);
  g->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
  if (!alive.Deleted()) g->Perform(WM_LBUTTONUP, 0, at);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- menus

namespace {

// The visible items under a menu item, as the open menu shows them.
std::vector<TMenuItem*> VisibleItems(const TMenuItem* parent) {
  std::vector<TMenuItem*> out;
  for (int i = 0, n = parent->GetCount(); i < n; ++i)
    if (parent->GetItem(i)->GetVisible()) out.push_back(parent->GetItem(i));
  return out;
}

class TMenuItemAccessible : public TAccessible {
 public:
  explicit TMenuItemAccessible(TMenuItem* item) : FItem(item) {}
  TAccessibleRole Role() const override {
    if (FItem->IsLine()) return TAccessibleRole::Separator;
    if (FItem->GetRadioItem()) return TAccessibleRole::RadioMenuItem;
    if (FItem->GetChecked()) return TAccessibleRole::CheckMenuItem;
    return TAccessibleRole::MenuItem;
  }
  std::string Name() const override { return FItem->IsLine() ? std::string() : StripHotkey(FItem->GetCaption()); }
  std::string Description() const override { return FItem->GetHint(); }
  TAccessibleStates States() const override {
    TAccessibleStates s;
    TPopupMenu* menu = FItem->GetMenu();
    bool open = menu && menu->IsOpen();
    if (FItem->GetEnabled()) s.Include(asEnabled);
    if (FItem->GetVisible()) s.Include(asVisible);
    if (open && FItem->GetVisible() && !menu->ItemBounds(FItem).IsEmpty()) s.Include(asShowing);
    if (FItem->CanPick()) s = s + TAccessibleStates{asSelectable, asFocusable};
    if (FItem->GetRadioItem() || FItem->GetChecked()) s.Include(asCheckable);
    if (FItem->GetChecked()) s.Include(asChecked);
    if (FItem->GetDefault()) s.Include(asDefault);
    for (int level = 0; open && level < menu->OpenLevels(); ++level)
      if (menu->HighlightedItem(level) == FItem) s = s + TAccessibleStates{asSelected, asFocused};
    return s;
  }
  TRect ScreenBounds() const override {
    TPopupMenu* menu = FItem->GetMenu();
    if (!menu || !menu->IsOpen()) return {};
    TRect r = menu->ItemBounds(FItem);
    TAccessible* form = menu->GetOpenForm() ? menu->GetOpenForm()->GetAccessible() : nullptr;
    TRect f = form ? form->ScreenBounds() : TRect{};
    return Bounds(f.Left + r.Left, f.Top + r.Top, r.Width(), r.Height());
  }
  TAccessible* Parent() const override {
    TMenuItem* parent = FItem->GetParent();
    if (!parent) return nullptr;
    if (TPopupMenu* menu = FItem->GetMenu(); menu && menu->GetItems() == parent) return menu->GetAccessible();
    return parent->GetAccessible();
  }
  int ChildCount() const override { return static_cast<int>(VisibleItems(FItem).size()); }
  TAccessible* Child(int index) const override {
    std::vector<TMenuItem*> items = VisibleItems(FItem);
    return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)]->GetAccessible()
                                                                 : nullptr;
  }
  TAccessibleFeatures Features() const override { return FItem->IsLine() ? TAccessibleFeatures{} : TAccessibleFeatures{afAction}; }
  std::vector<std::string> Actions() const override {
    return FItem->IsLine() ? std::vector<std::string>{} : std::vector<std::string>{"click"};
  }
  // Picks the item as Enter on it does: the menu closes, then OnClick.
  bool DoAction(int index) override {
    if (index != 0 || !FItem->CanPick() || FItem->GetCount() > 0) return false;
    if (TPopupMenu* menu = FItem->GetMenu(); menu && menu->IsOpen()) menu->CloseMenu();
    FItem->Click();
    return true;
  }

 private:
  TMenuItem* FItem;
};

class TPopupMenuAccessible : public TAccessible {
 public:
  explicit TPopupMenuAccessible(TPopupMenu* menu) : FMenu(menu) {}
  TAccessibleRole Role() const override { return TAccessibleRole::PopupMenu; }
  std::string Name() const override { return {}; }
  TAccessibleStates States() const override {
    TAccessibleStates s{asEnabled};
    if (FMenu->IsOpen()) s = s + TAccessibleStates{asVisible, asShowing};
    return s;
  }
  TRect ScreenBounds() const override {
    if (!FMenu->IsOpen()) return {};
    TRect r = FMenu->LevelBounds(0);
    TAccessible* form = FMenu->GetOpenForm() ? FMenu->GetOpenForm()->GetAccessible() : nullptr;
    TRect f = form ? form->ScreenBounds() : TRect{};
    return Bounds(f.Left + r.Left, f.Top + r.Top, r.Width(), r.Height());
  }
  TAccessible* Parent() const override {
    TWinControl* form = FMenu->GetOpenForm();
    return form ? form->GetAccessible() : nullptr;
  }
  int ChildCount() const override { return static_cast<int>(VisibleItems(FMenu->GetItems()).size()); }
  TAccessible* Child(int index) const override {
    std::vector<TMenuItem*> items = VisibleItems(FMenu->GetItems());
    return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)]->GetAccessible()
                                                                 : nullptr;
  }

 private:
  TPopupMenu* FMenu;
};

}  // namespace

TAccessible* TMenuItem::GetAccessible() const {
  if (!FAccessible) FAccessible = std::make_unique<TMenuItemAccessible>(const_cast<TMenuItem*>(this));
  return FAccessible.get();
}

TAccessible* TPopupMenu::GetAccessible() const {
  if (!FAccessible) FAccessible = std::make_unique<TPopupMenuAccessible>(const_cast<TPopupMenu*>(this));
  return FAccessible.get();
}

// ---------------------------------------------------------------- factories

std::unique_ptr<TAccessible> TCustomForm::CreateAccessible() { return std::make_unique<TFormAccessible>(this); }
std::unique_ptr<TAccessible> TButton::CreateAccessible() { return std::make_unique<TPushButtonAccessible>(this); }
std::unique_ptr<TAccessible> TLabel::CreateAccessible() { return std::make_unique<TLabelAccessible>(this); }
std::unique_ptr<TAccessible> TCustomEdit::CreateAccessible() { return std::make_unique<TEditAccessible>(this); }
std::unique_ptr<TAccessible> TMemo::CreateAccessible() { return std::make_unique<TMemoAccessible>(this); }
std::unique_ptr<TAccessible> TSpinEdit::CreateAccessible() { return std::make_unique<TSpinEditAccessible>(this); }
std::unique_ptr<TAccessible> TComboBox::CreateAccessible() { return std::make_unique<TComboBoxAccessible>(this); }
std::unique_ptr<TAccessible> TListBox::CreateAccessible() { return std::make_unique<TListBoxAccessible>(this); }
std::unique_ptr<TAccessible> TCalendar::CreateAccessible() { return std::make_unique<TGridAccessible>(this); }

}  // namespace plat
