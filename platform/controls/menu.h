#pragma once
#include "platform/controls/controls_export.h"
// Pop-up menus: a tree of TMenuItem under a TPopupMenu, shown in a menu
// window that sits above everything else on its form.
//
//   auto* menu = new TPopupMenu(form);
//   auto* light = new TMenuItem(form);
//   light->SetCaption("&Light this day");
//   light->SetOnClick([&](TObject*) { ... });
//   menu->GetItems()->Add(light);
//   calendar->SetPopupMenu(menu);   // a right click now opens it
//
// While a menu is open it has the keyboard: Up/Down move over the items that
// can be picked, Right opens a sub-menu and Left closes it, Enter picks,
// Escape closes one level, an item's accelerator letter (the character after
// '&' in its caption) picks it. A press anywhere outside the menu closes the
// whole menu and is not passed on. The form stands in for the screen: a menu
// is placed inside its form's client area.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/component.h"
#include "platform/controls/control.h"
#include "platform/system/events.h"
#include "platform/winapi/messages.h"

namespace plat {

class TPopupMenu;
class TWinControl;
class TAccessible;
class TMenuChain;

// A key with its modifiers: the virtual key in the low byte.
using TShortCut = std::uint16_t;
/// The modifier bits of a shortcut.
///@{
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
///@}
// The shortcut of `key` with the Shift, Ctrl and Alt of `shift`; 0 for no
// key or one above 0xFF.
LC_CONTROLS_API TShortCut ShortCut(unsigned short key, TShiftState shift);
// "Ctrl+L", "Shift+F10", "Del"; "" for 0.
LC_CONTROLS_API std::string ShortCutToText(TShortCut shortCut);
// The reverse; 0 for a text that names no key.
LC_CONTROLS_API TShortCut TextToShortCut(const std::string& text);

// The accelerator of a caption: the character after a single '&', lower case
// for ASCII letters; 0 when there is none ("&&" is a literal ampersand).
LC_CONTROLS_API char32_t GetHotkey(const std::string& caption);
// The caption as shown: "&&" becomes "&", a single '&' goes. `hotkeyAt`
// receives the byte offset of the accelerator in the result (-1: none).
LC_CONTROLS_API std::string StripHotkey(const std::string& caption, int* hotkeyAt = nullptr);

/// One item of a menu: caption, shortcut, checked and enabled state, sub-items; fires OnClick.
class LC_CONTROLS_API TMenuItem : public TComponent {
 public:
  // Creates the item, owned by `owner`; Add() or Insert() hangs it in a menu.
  explicit TMenuItem(TComponent* owner);
  // Frees the sub-items and leaves the parent item.
  ~TMenuItem() override;

  // The item's text; a '&' marks its accelerator.
  const std::string& GetCaption() const { return FCaption; }
  // Sets Caption; an open menu shows the change.
  void SetCaption(const std::string& caption) {
    FCaption = caption;
    Changed();
  }
  // A caption of "-" makes the item a separator line.
  bool IsLine() const { return FCaption == "-"; }
  // The item shows as checked.
  bool GetChecked() const { return FChecked; }
  // Checking a radio item unchecks the other radio items of its GroupIndex
  // among its siblings.
  void SetChecked(bool checked);
  // The item is one of a group of choices: see SetChecked().
  bool GetRadioItem() const { return FRadioItem; }
  // Sets RadioItem; a checked radio item unchecks its group's others at once.
  void SetRadioItem(bool radio);
  // The group of radio items among the siblings the item belongs to.
  std::uint8_t GetGroupIndex() const { return FGroupIndex; }
  // Moves the item to another group; a checked radio item unchecks the new
  // group's others.
  void SetGroupIndex(std::uint8_t index);
  // A disabled item shows greyed and cannot be picked.
  bool GetEnabled() const { return FEnabled; }
  // Sets Enabled; an open menu shows the change.
  void SetEnabled(bool enabled) {
    FEnabled = enabled;
    Changed();
  }
  // A hidden item takes no line in the menu.
  bool GetVisible() const { return FVisible; }
  // An open menu lays its lines out again: a hidden item leaves it, and its
  // highlight with it.
  void SetVisible(bool visible);
  // The default item is shown in bold.
  bool GetDefault() const { return FDefault; }
  // Sets Default; an open menu shows the change.
  void SetDefault(bool value) {
    FDefault = value;
    Changed();
  }
  // The key that picks the item (0: none); its text shows on the item's line.
  TShortCut GetShortCut() const { return FShortCut; }
  // Sets ShortCut; an open menu shows the change.
  void SetShortCut(TShortCut shortCut) {
    FShortCut = shortCut;
    Changed();
  }
  // A text about the item; assistive technology reads it as the item's
  // description.
  const std::string& GetHint() const { return FHint; }
  // Sets Hint.
  void SetHint(const std::string& hint) { FHint = hint; }

  // ---- sub-items
  // The number of sub-items.
  int GetCount() const { return static_cast<int>(FItems.size()); }
  TMenuItem* GetItem(int index) const;  // EListError outside 0..Count-1
  // GetItem().
  TMenuItem* Items(int index) const { return GetItem(index); }
  // The sub-item's position; -1 when `item` is not one.
  int IndexOf(const TMenuItem* item) const;
  // An item sits under one parent: adding it elsewhere moves it.
  void Add(TMenuItem* item);
  // Puts `item` at `index` (0..Count); EListError outside it,
  // EInvalidOperation for no item or one that would hold itself.
  void Insert(int index, TMenuItem* item);
  void Remove(TMenuItem* item);  // the item is not freed
  void Delete(int index);        // the item is not freed
  void Clear();                  // frees every sub-item
  // The item this one is a sub-item of (nullptr: none).
  TMenuItem* GetParent() const { return FParent; }
  // The pop-up menu the item's tree hangs from (nullptr: none).
  TPopupMenu* GetMenu() const;
  // The item can be picked: visible, enabled, no separator.
  bool CanPick() const { return FVisible && FEnabled && !IsLine(); }

  // Picks the item: fires OnClick.
  virtual void Click();
  // The handler Click() calls.
  const TNotifyEvent& GetOnClick() const { return FOnClick; }
  // Sets OnClick.
  void SetOnClick(TNotifyEvent e) { FOnClick = std::move(e); }

  /// The item's node for assistive technology (a menu item with a "click"
  /// action; its sub-items are its children); made on first use, owned here.
  TAccessible* GetAccessible() const;

 private:
  friend class TPopupMenu;
  mutable std::unique_ptr<TAccessible> FAccessible;
  // An open menu shows the change.
  void Changed() const;
  std::string FCaption;
  bool FChecked = false;
  bool FRadioItem = false;
  std::uint8_t FGroupIndex = 0;
  bool FEnabled = true;
  bool FVisible = true;
  bool FDefault = false;
  TShortCut FShortCut = 0;
  std::string FHint;
  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
  TPopupMenu* FMenu = nullptr;  // set on the root item only
  TNotifyEvent FOnClick;
};

// Where the menu sits across its pop-up point.
enum TPopupAlignment { paLeft, paRight, paCenter };

/// A pop-up menu of TMenuItem items, shown by Popup() or by a right click on a control that has it.
class LC_CONTROLS_API TPopupMenu : public TComponent {
 public:
  // Creates the menu, owned by `owner`, with no items.
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;

  // The root item: its sub-items are the menu's lines.
  TMenuItem* GetItems() const { return FItems.get(); }
  // A right click or the context-menu key on a control opens the menu.
  bool GetAutoPopup() const { return FAutoPopup; }
  // Sets AutoPopup.
  void SetAutoPopup(bool value) { FAutoPopup = value; }
  // Where the menu sits across its pop-up point: paLeft puts its left edge
  // there (its right edge for a right-to-left popup component).
  TPopupAlignment GetAlignment() const { return FAlignment; }
  // Sets Alignment; used from the next Popup().
  void SetAlignment(TPopupAlignment value) { FAlignment = value; }
  // The control the menu was last opened for (nullptr after it went away).
  TControl* GetPopupComponent() const { return FPopupComponent; }
  // Sets PopupComponent; the menu hears when the control is freed.
  void SetPopupComponent(TControl* control);
  // Fired before the menu shows, so that a handler can set up its items.
  const TNotifyEvent& GetOnPopup() const { return FOnPopup; }
  // Sets OnPopup.
  void SetOnPopup(TNotifyEvent e) { FOnPopup = std::move(e); }

  // Opens the menu at a screen point (a top-level window's image coordinates
  // plus its position): on the popup component's form, else on the active
  // form, else on the form under the point. Fires OnPopup first; a menu with
  // nothing visible does not open. Another open menu closes.
  void Popup(int x, int y);
  // Closes every open level; nothing is picked.
  void CloseMenu();
  // Some level of the menu is showing.
  bool IsOpen() const;

  // ---- what a person sees while the menu is open (tests, the demo tour)
  // Open levels, the top one first.
  int OpenLevels() const;
  // The item whose sub-items the level shows, and its highlighted item
  // (nullptr: none).
  TMenuItem* LevelItem(int level) const;
  // The level's highlighted item (nullptr: none).
  TMenuItem* HighlightedItem(int level) const;
  // The level's window and an item's row in the form's client coordinates;
  // empty when the item is not on an open level.
  TRect LevelBounds(int level) const;
  // The item's row; empty when it is not on an open level.
  TRect ItemBounds(const TMenuItem* item) const;
  // The form the menu is open on.
  TWinControl* GetOpenForm() const;
  /// The menu open now (one at a time), or nullptr.
  static TPopupMenu* GetOpenMenu();
  /// The menu's node for assistive technology (a popup menu, shown as a
  /// child of the form it is open on); made on first use, owned here.
  /// Opening and closing send MenuOpened and MenuClosed.
  TAccessible* GetAccessible() const;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TMenuChain;
  friend bool MenuFilterMessage(TWinControl* target, TMessage& message);
  friend class TMenuItem;
  std::unique_ptr<TMenuItem> FItems;
  bool FAutoPopup = true;
  TPopupAlignment FAlignment = paLeft;
  TControl* FPopupComponent = nullptr;
  TNotifyEvent FOnPopup;
  std::unique_ptr<TMenuChain> FChain;
  mutable std::unique_ptr<TAccessible> FAccessible;
};

// ---- hooks of the controls layer

// Every message the window system delivers to a windowed control passes here
// first. True when an open menu took it (the keyboard, a press outside the
// menu) or a menu item's shortcut picked it; the control then never sees it.
LC_CONTROLS_API bool MenuFilterMessage(TWinControl* target, TMessage& message);
// A right press on `control` at a client point, after its MouseDown: opens
// the nearest pop-up menu up the parent chain that has AutoPopup.
LC_CONTROLS_API void ContextMenuFromMouse(TControl* control, int x, int y);
// The context-menu key or Shift+F10 on a focused control (true when it was
// one of them and a menu opened): at the pointer when it is over the
// control, at the control's top-left corner otherwise.
LC_CONTROLS_API bool ContextMenuFromKey(TWinControl* control, unsigned short key, TShiftState shift);

// Form files: sub-items are read into their menu and written inside it.
LC_CONTROLS_API bool InsertMenuChild(TComponent* parent, TComponent* child);
// The component a sub-item is written inside: its parent item, or the menu
// for a top-level item; nullptr for anything else.
LC_CONTROLS_API TComponent* MenuParentOf(const TComponent* component);

}  // namespace plat
