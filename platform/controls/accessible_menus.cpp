// The accessible nodes of pop-up menus: the menu, shown on the form it is
// open on, and its items with their sub-items as children.
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/accessible.h"
#include "platform/controls/menu.h"
#include "platform/controls/wincontrol.h"

namespace plat {

namespace {

// The visible items under a menu item, as the open menu shows them.
std::vector<TMenuItem*> VisibleItems(const TMenuItem* parent) {
  // The result keeps the menu's order but closes the gaps left by hidden items. With A, a hidden B
  // and C, the item C has child index 1 although it is item 2 of its parent. Visible separator
  // lines count as children.
  std::vector<TMenuItem*> out;
  for (int i = 0, n = parent->GetCount(); i < n; ++i)
    if (parent->GetItem(i)->GetVisible()) out.push_back(parent->GetItem(i));
  return out;
}

// The node stores nothing but the item and asks it afresh at each call, so a change of caption,
// check mark or visibility shows at once.
class TMenuItemAccessible : public TAccessible {
 public:
  explicit TMenuItemAccessible(TMenuItem* item) : FItem(item) {}
  TAccessibleRole Role() const override {
    // The order decides where several apply: a checked radio item is a RadioMenuItem, and its
    // check mark is told by asChecked in States().
    if (FItem->IsLine()) return TAccessibleRole::Separator;
    if (FItem->GetRadioItem()) return TAccessibleRole::RadioMenuItem;
    if (FItem->GetChecked()) return TAccessibleRole::CheckMenuItem;
    return TAccessibleRole::MenuItem;
  }
  // The accelerator mark is taken out, so "&Open" is named "Open".
  std::string Name() const override { return FItem->IsLine() ? std::string() : StripHotkey(FItem->GetCaption()); }
  std::string Description() const override { return FItem->GetHint(); }
  TAccessibleStates States() const override {
    TAccessibleStates s;
    TPopupMenu* menu = FItem->GetMenu();
    bool open = menu && menu->IsOpen();
    if (FItem->GetEnabled()) s.Include(asEnabled);
    if (FItem->GetVisible()) s.Include(asVisible);
    // An item can be visible as a property and still not be on the screen. Empty bounds in the
    // open menu mean it is not showing.
    if (open && FItem->GetVisible() && !menu->ItemBounds(FItem).IsEmpty()) s.Include(asShowing);
    if (FItem->CanPick()) s = s + TAccessibleStates{asSelectable, asFocusable};
    if (FItem->GetRadioItem() || FItem->GetChecked()) s.Include(asCheckable);
    if (FItem->GetChecked()) s.Include(asChecked);
    if (FItem->GetDefault()) s.Include(asDefault);
    // Each open level has its own highlighted item, so an item in an open submenu and the one that
    // leads to it can both be marked.
    for (int level = 0; open && level < menu->OpenLevels(); ++level)
      if (menu->HighlightedItem(level) == FItem) s = s + TAccessibleStates{asSelected, asFocused};
    return s;
  }
  TRect ScreenBounds() const override {
    TPopupMenu* menu = FItem->GetMenu();
    if (!menu || !menu->IsOpen()) return {};
    TRect r = menu->ItemBounds(FItem);
    TAccessible* form = menu->GetOpenForm() ? menu->GetOpenForm()->GetAccessible() : nullptr;
    // Item bounds are relative to the form the menu is open on. Without a node for that form the
    // offset is zero.
    TRect f = form ? form->ScreenBounds() : TRect{};
    return Bounds(f.Left + r.Left, f.Top + r.Top, r.Width(), r.Height());
  }
  TAccessible* Parent() const override {
    TMenuItem* parent = FItem->GetParent();
    if (!parent) return nullptr;
    // The menu's root item is not shown as a node of its own. Its children name the menu's node as
    // parent, which matches what TPopupMenuAccessible::Child() hands out.
    if (TPopupMenu* menu = FItem->GetMenu(); menu && menu->GetItems() == parent) return menu->GetAccessible();
    return parent->GetAccessible();
  }
  int ChildCount() const override { return static_cast<int>(VisibleItems(FItem).size()); }
  TAccessible* Child(int index) const override {
    // The list is built again at each call, so an index holds only until an item is shown, hidden,
    // added or removed.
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
    // An item with sub-items is not a choice in itself, so the action is refused for it even when
    // CanPick() allows it.
    if (index != 0 || !FItem->CanPick() || FItem->GetCount() > 0) return false;
    // An item whose menu is not open can still be picked, with nothing to close first.
    if (TPopupMenu* menu = FItem->GetMenu(); menu && menu->IsOpen()) menu->CloseMenu();
    FItem->Click();
    return true;
  }

 private:
  // The item owns this node through FAccessible, so the pointer lasts as long as the node.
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
    // Level 0 is the menu itself. Open submenus are further levels and are not part of these
    // bounds.
    TRect r = FMenu->LevelBounds(0);
    TAccessible* form = FMenu->GetOpenForm() ? FMenu->GetOpenForm()->GetAccessible() : nullptr;
    TRect f = form ? form->ScreenBounds() : TRect{};
    return Bounds(f.Left + r.Left, f.Top + r.Top, r.Width(), r.Height());
  }
  TAccessible* Parent() const override {
    // The parent depends on where the menu is open, and without such a form there is none.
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
  // The node is made on the first request and the same pointer is returned afterwards. The item
  // keeps ownership, so callers must not delete it. The const_cast is needed because the node's
  // action calls Click() from this const method's object.
  if (!FAccessible) FAccessible = std::make_unique<TMenuItemAccessible>(const_cast<TMenuItem*>(this));
  return FAccessible.get();
}

TAccessible* TPopupMenu::GetAccessible() const {
  // As with an item's node, the menu owns the result and later calls return the same one.
  if (!FAccessible) FAccessible = std::make_unique<TPopupMenuAccessible>(const_cast<TPopupMenu*>(this));
  return FAccessible.get();
}

}  // namespace plat
