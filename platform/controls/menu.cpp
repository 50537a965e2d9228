/*
 * Runs pop-up menus from caption and shortcut texts to the open menu's hold on keyboard and mouse.
 * Items form a tree under a root item that alone knows its menu, so every change walks up to that
 * root and then repaints, lays out or closes what is on screen. Popup() picks a top-level window,
 * fires OnPopup and hands placement to the menu's TMenuChain. One shared TMenuInput records which
 * menu is open and which leftover key or button messages must still be dropped.
 * MenuFilterMessage() has to see a control's messages before the control does, since it keeps that
 * record up to date and sends input to the open menu or to a shortcut. The two ContextMenuFrom
 * functions find the nearest menu up the parent chain and open it.
 */
#include "platform/controls/menu.h"

#include <algorithm>

#include "platform/classes/properties.h"
#include "platform/controls/accessible.h"
#include "platform/controls/form.h"
#include "platform/controls/menu_window.h"
#include "platform/controls/wincontrol.h"
#include "platform/system/exceptions.h"
#include "platform/winapi/winapi.h"

namespace plat {

namespace {

// Key codes of the classic window API that messages.h does not name.
constexpr unsigned short VK_APPS = 0x5D;
constexpr unsigned short VK_F10 = 0x79;

// Letters outside ASCII come back unchanged, so an accelerator such as a capital E with an accent
// keeps its case.
char32_t LowerAscii(char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Decodes one UTF-8 character at s[i]; i moves past it.
char32_t NextChar(const std::string& s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // The lead byte tells how many bytes follow: the pair 0xC3 0xA9 has one, keeps 3 from the lead
  // byte, and gives (3 << 6) | 0x29 = 0xE9.
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
  ++i;
  // A sequence cut off by the end of the string stops there with the bits read so far, so nothing
  // is read past the end.
  for (; extra > 0 && i < s.size(); --extra, ++i) c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return c;
}

struct TKeyName {
  unsigned short Key;
  const char* Name;
};
constexpr TKeyName kKeyNames[] = {
    {VK_BACK, "BkSp"}, {VK_TAB, "Tab"},   {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},   {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"}, {VK_END, "End"},     {VK_HOME, "Home"},    {VK_LEFT, "Left"},
    {VK_UP, "Up"},      {VK_RIGHT, "Right"}, {VK_DOWN, "Down"}, {VK_INSERT, "Ins"},   {VK_DELETE, "Del"},
};

// The one table of names for both directions: ShortCutToText() and TextToShortCut() go through it,
// so a key added here works in both. An empty result means the key has no name and cannot be
// written as a shortcut.
std::string KeyName(unsigned short key) {
  // Digit and letter keys have the code of their ASCII character, so the code itself is the name.
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
  // The 24 function keys are consecutive: F10 is 0x79, and 0x79 - 0x70 + 1 = 10.
  if (key >= VK_F1 && key < VK_F1 + 24) return "F" + std::to_string(key - VK_F1 + 1);
  for (const TKeyName& k : kKeyNames)
    if (k.Key == key) return k.Name;
  return "";
}

// The input state of pop-up menus: which one holds the keyboard, what is
// left of an input it took, and where the pointer was last seen.
struct TMenuInput {
  // Set by Popup() once the chain has opened, and cleared by CloseMenu(). It is not an owner.
  TPopupMenu* Open = nullptr;
  unsigned SwallowKey = 0;       // a key the menu took: its character and release go too
  unsigned SwallowRelease = 0;   // the release of a press that closed the menu
  // The top-level window of the last mouse move that passed MenuFilterMessage(). Pointer means
  // something only together with it, so compare this first.
  HWND PointerTop = 0;
  TPoint Pointer;                // in screen coordinates
};

// One state for all menus, made on first use; this is what keeps a single menu open at a time.
TMenuInput& Input() {
  static TMenuInput input;
  return input;
}

TPoint ScreenOf(HWND top) {
  TRect r = WindowSystem().GetWindowRect(top);
  return {r.Left, r.Top};
}

// A client point of a control in screen coordinates; false without a window.
bool ControlToScreen(const TControl* control, TPoint p, TPoint& screen, HWND& top) {
  // A control without a window of its own has no handle to convert with, so the point is moved up
  // parent by parent until a windowed control is reached.
  const TControl* c = control;
  while (c && !dynamic_cast<const TWinControl*>(c)) {
    p = c->ClientToParent(p);
    c = c->GetParent();
  }
  auto* windowed = static_cast<const TWinControl*>(c);
  // The output arguments stay untouched on failure. Popup() relies on it: its `top` remains 0 and
  // the next choice of window is tried.
  if (!windowed || !windowed->HandleAllocated()) return false;
  TWindowSystem& ws = WindowSystem();
  top = ws.GetTopLevel(windowed->GetHandle());
  TPoint onImage = ws.ClientToTopLevel(windowed->GetHandle(), p);
  TPoint origin = ScreenOf(top);
  // A point at (30, 40) in a window placed at (100, 200) becomes (130, 240).
  screen = {onImage.X + origin.X, onImage.Y + origin.Y};
  return true;
}

// The nearest pop-up menu up the parent chain.
TPopupMenu* MenuFor(TControl* control, TControl*& holder) {
  for (TControl* c = control; c; c = c->GetParent())
    if (TPopupMenu* menu = c->GetPopupMenu()) {
      // The holder is the control that carries the menu, which may be a parent of the one clicked;
      // callers make it the PopupComponent.
      holder = c;
      return menu;
    }
  return nullptr;
}

// Searches depth first and returns the first match in item order. A hidden or disabled item is
// skipped with its whole sub-menu, so shortcuts below it do not work either.
TMenuItem* FindShortCut(TMenuItem* item, TShortCut shortCut) {
  for (int i = 0; i < item->GetCount(); ++i) {
    TMenuItem* sub = item->GetItem(i);
    if (!sub->GetVisible() || !sub->GetEnabled()) continue;
    if (sub->GetShortCut() == shortCut && !sub->IsLine()) return sub;
    if (TMenuItem* found = FindShortCut(sub, shortCut)) return found;
  }
  return nullptr;
}

// Pressing Shift, Ctrl or Alt alone is not looked up as a shortcut; the key that follows carries
// them as flags.
bool IsModifier(unsigned key) { return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU; }

// Doubles as the test for a press: 0 means the message is not one. A double click counts, because
// it arrives in place of the second button-down message.
unsigned ReleaseOf(unsigned press) {
  switch (press) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: return WM_LBUTTONUP;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: return WM_RBUTTONUP;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: return WM_MBUTTONUP;
    default: return 0;
  }
}

}  // namespace

// ---------------------------------------------------------------- texts

TShortCut ShortCut(unsigned short key, TShiftState shift) {
  // Only the low byte holds the key, the high bits being the modifiers. Ctrl with L is 0x4000 |
  // 0x4C = 0x404C.
  if (key == 0 || key > 0xFF) return 0;
  TShortCut s = key;
  if (shift.Contains(ssShift)) s |= scShift;
  if (shift.Contains(ssCtrl)) s |= scCtrl;
  if (shift.Contains(ssAlt)) s |= scAlt;
  return s;
}

std::string ShortCutToText(TShortCut shortCut) {
  std::string name = KeyName(static_cast<unsigned short>(shortCut & 0xFF));
  // Without a key name the modifiers are not written either, so there is no text such as "Ctrl+"
  // alone.
  if (name.empty()) return "";
  std::string out;
  if (shortCut & scShift) out += "Shift+";
  if (shortCut & scCtrl) out += "Ctrl+";
  if (shortCut & scAlt) out += "Alt+";
  return out + name;
}

// Strips modifier prefixes in whatever order they come, then looks for the key whose KeyName()
// matches the rest. "Ctrl+Shift+F10" gives 0x4000 | 0x2000 | 0x79 = 0x6079, which ShortCutToText()
// writes back as "Shift+Ctrl+F10".
TShortCut TextToShortCut(const std::string& text) {
  TShortCut mods = 0;
  std::string rest = text;
  for (;;) {
    auto take = [&](const char* prefix, TShortCut flag) {
      const std::size_t n = std::char_traits<char>::length(prefix);
      // At least one character must remain after the prefix, so "Ctrl+" alone is not taken apart
      // and ends as 0.
      if (rest.size() > n && SameText(rest.substr(0, n), prefix)) {
        mods |= flag;
        rest.erase(0, n);
        return true;
      }
      return false;
    };
    if (!take("Shift+", scShift) && !take("Ctrl+", scCtrl) && !take("Alt+", scAlt)) break;
  }
  for (unsigned key = 1; key <= 0xFF; ++key) {
    const std::string name = KeyName(static_cast<unsigned short>(key));
    // Unnamed keys are skipped; otherwise an empty text would match the first of them.
    if (!name.empty() && SameText(name, rest)) return static_cast<TShortCut>(key | mods);
  }
  return 0;
}

// Reads the same marks as StripHotkey(), and the two must stay in step: "A&&B&Cd" gives 'c' here
// and "A&BCd" with offset 3 there.
char32_t GetHotkey(const std::string& caption) {
  for (std::size_t i = 0; i < caption.size();) {
    if (caption[i] != '&') {
      NextChar(caption, i);
      continue;
    }
    ++i;
    // A single '&' at the very end marks nothing.
    if (i >= caption.size()) return 0;
    if (caption[i] == '&') {
      ++i;
      continue;
    }
    return LowerAscii(NextChar(caption, i));
  }
  return 0;
}

std::string StripHotkey(const std::string& caption, int* hotkeyAt) {
  std::string out;
  int at = -1;
  // Going byte by byte is enough, since no byte of a multi-byte UTF-8 character equals '&'.
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      out += caption[i];
      continue;
    }
    if (i + 1 < caption.size() && caption[i + 1] == '&') {
      out += '&';
      ++i;
    } else if (at < 0 && i + 1 < caption.size()) {
      // Only the first single '&' sets the offset; later ones are dropped from the text without
      // moving it. The output size at this moment is the place where the marked character will
      // land.
      at = static_cast<int>(out.size());
    }
  }
  if (hotkeyAt) *hotkeyAt = at;
  return out;
}

// ---------------------------------------------------------------- TMenuItem

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  Destroying();
  // The menu closes while the items are still there, because its open levels refer to them.
  if (TPopupMenu* menu = GetMenu(); menu && menu->IsOpen()) menu->CloseMenu();
  while (!FItems.empty()) delete FItems.back();  // each one leaves the list itself
  // Leaving the parent's list is also what ends the loops that delete FItems.back(), here and in
  // Clear().
  if (FParent) FParent->Remove(this);
}

void TMenuItem::Changed() const {
  // An item that hangs in no menu has nothing to repaint. The chain is tested too, because it goes
  // before the items when the menu is destroyed.
  if (TPopupMenu* menu = GetMenu(); menu && menu->FChain) menu->FChain->Repaint();
  // Only a node a reader may know of has news to tell (checked, enabled).
  if (FAccessible) AccessibleNotify(FAccessible.get(), TAccessibleEvent::StateChanged);
}

// Showing or hiding changes which rows exist, so an open menu is laid out again where the other
// setters only call Changed().
void TMenuItem::SetVisible(bool visible) {
  if (visible == FVisible) return;
  FVisible = visible;
  TPopupMenu* menu = GetMenu();
  if (!menu || !menu->IsOpen()) return;
  // A menu left with no line to show closes.
  if (!menu->FChain->Relayout()) menu->CloseMenu();
}

void TMenuItem::SetChecked(bool checked) {
  FChecked = checked;
  // Siblings are cleared through their field, not through SetChecked(), and the single Changed()
  // below repaints the menu for all of them. Unchecking touches no sibling, so a group may end up
  // with none checked.
  if (checked && FRadioItem && FParent)
    for (TMenuItem* sibling : FParent->FItems)
      if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex) sibling->FChecked = false;
  Changed();
}

void TMenuItem::SetRadioItem(bool radio) {
  FRadioItem = radio;
  // Runs the group rule again through SetChecked(). When the flag was just turned off, that call
  // leaves the siblings alone.
  if (FChecked) SetChecked(true);
  Changed();
}

void TMenuItem::SetGroupIndex(std::uint8_t index) {
  FGroupIndex = index;
  // An item that is checked but not a radio item passes through here without changing its new
  // group.
  if (FChecked) SetChecked(true);
}

TMenuItem* TMenuItem::GetItem(int index) const {
  if (index < 0 || index >= GetCount())
    throw EListError("Menu index out of bounds (" + std::to_string(index) + ")");
  return FItems[static_cast<std::size_t>(index)];
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(GetCount(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item) throw EInvalidOperation("No menu item to insert");
  // Putting an item under itself or one of its own sub-items would close a ring, and GetMenu()
  // walking up the parents would never end.
  for (const TMenuItem* p = this; p; p = p->FParent)
    if (p == item) throw EInvalidOperation("A menu item cannot hold itself");
  if (item->FParent) item->FParent->Remove(item);
  if (index < 0 || index > GetCount())
    throw EListError("Menu index out of bounds (" + std::to_string(index) + ")");
  // A change to the list closes an open menu instead of laying it out again.
  if (TPopupMenu* menu = GetMenu(); menu && menu->IsOpen()) menu->CloseMenu();
  FItems.insert(FItems.begin() + index, item);
  item->FParent = this;
  // A checked radio item that arrives unchecks the others of its group among its new siblings.
  // This needs FParent, so it comes after the line above.
  if (item->FChecked) item->SetChecked(true);
}

// An item that is not a direct sub-item is ignored. The caller keeps the responsibility for
// freeing the item unless its owner does.
void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  if (it == FItems.end()) return;
  // The lines on screen would point at an item that left.
  if (TPopupMenu* menu = GetMenu(); menu && menu->IsOpen()) menu->CloseMenu();
  FItems.erase(it);
  item->FParent = nullptr;
}

void TMenuItem::Delete(int index) { Remove(GetItem(index)); }

void TMenuItem::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

TPopupMenu* TMenuItem::GetMenu() const {
  // Only the root item has FMenu set, so a tree not yet added to a menu gives nullptr.
  const TMenuItem* root = this;
  while (root->FParent) root = root->FParent;
  return root->FMenu;
}

// Does not look at CanPick() itself; the shortcut path has already filtered hidden, disabled and
// separator items in FindShortCut().
void TMenuItem::Click() {
  if (FOnClick) FOnClick(this);
}

// ---------------------------------------------------------------- TPopupMenu

TPopupMenu::TPopupMenu(TComponent* owner)
    : TComponent(owner), FItems(std::make_unique<TMenuItem>(nullptr)), FChain(std::make_unique<TMenuChain>(this)) {
  // The root has no owner and is held by the menu alone. This link is how each item below finds
  // its menu.
  FItems->FMenu = this;
}

TPopupMenu::~TPopupMenu() {
  Destroying();
  // Closing comes first because it still needs the chain and the accessible node for its notice.
  // The items go last: their destructors ask IsOpen(), which answers false once the chain is gone.
  CloseMenu();
  FAccessible.reset();
  FChain.reset();
  FItems.reset();
}

void TPopupMenu::SetPopupComponent(TControl* control) {
  if (control == FPopupComponent) return;
  // The link stays: the control may still hold this menu as its PopupMenu.
  FPopupComponent = control;
  // Asks the control to report its end, so that Notification() can clear the pointer before it
  // dangles.
  if (control) control->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::Popup(int x, int y) {
  TWindowSystem& ws = WindowSystem();
  HWND top = 0;
  // Only the window is wanted here; the converted point is thrown away.
  if (FPopupComponent) {
    TPoint ignored;
    ControlToScreen(FPopupComponent, {0, 0}, ignored, top);
  }
  if (!top || !ws.IsWindowVisible(top)) top = ws.GetActiveWindow();
  if (!top || !ws.IsWindow(top) || !ws.IsWindowVisible(top)) {
    top = 0;
    std::vector<HWND> tops = ws.TopLevelWindows();
    // Goes through the list from its end, so where two visible windows both contain the point, the
    // later one is taken.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
      if (ws.IsWindowVisible(*it) && ws.GetWindowRect(*it).Contains({x, y})) {
        top = *it;
        break;
      }
  }
  TMenuInput& in = Input();
  // This also closes the menu itself when it is already open, and it happens even if no window was
  // found to open on.
  if (in.Open) in.Open->CloseMenu();
  if (!top) return;

  if (FOnPopup) {
    // The handler may free this menu. The shared flag outlives the chain, so it can be read
    // afterwards without touching the menu; after a free no member may be used.
    std::shared_ptr<bool> alive = FChain->AliveFlag();
    FOnPopup(this);
    if (!*alive) return;
  }
  const TPoint origin = ScreenOf(top);
  // A control that reads right to left opens its menu to the left of the point.
  TPopupAlignment alignment = FAlignment;
  if (alignment == paLeft && FPopupComponent && FPopupComponent->UseRightToLeftReading()) alignment = paRight;
  // The chain works in coordinates of the top-level window: screen point (130, 240) with the
  // window at (100, 200) is passed as (30, 40).
  if (!FChain->Open(top, {x - origin.X, y - origin.Y}, alignment)) return;
  // Taken only after the chain has opened, so a menu with nothing to show never holds the
  // keyboard.
  in.Open = this;
  AccessibleNotify(GetAccessible(), TAccessibleEvent::MenuOpened);
}

// May be called on a closed menu, which then sends no notice. The shared state is cleared before
// the chain closes, and whether the menu was open is read before its levels go.
void TPopupMenu::CloseMenu() {
  TMenuInput& in = Input();
  if (in.Open == this) in.Open = nullptr;
  const bool wasOpen = IsOpen();
  if (FChain) FChain->Close();
  if (wasOpen) AccessibleNotify(GetAccessible(), TAccessibleEvent::MenuClosed);
}

TPopupMenu* TPopupMenu::GetOpenMenu() { return Input().Open; }

// The chain is null while the menu is being destroyed; this and the queries below then answer as
// for a closed menu.
bool TPopupMenu::IsOpen() const { return FChain && FChain->Levels() > 0; }
int TPopupMenu::OpenLevels() const { return FChain ? FChain->Levels() : 0; }
TMenuItem* TPopupMenu::LevelItem(int level) const { return FChain ? FChain->LevelItem(level) : nullptr; }
TMenuItem* TPopupMenu::HighlightedItem(int level) const { return FChain ? FChain->Highlighted(level) : nullptr; }
TRect TPopupMenu::LevelBounds(int level) const { return FChain ? FChain->LevelBounds(level) : TRect{}; }
TRect TPopupMenu::ItemBounds(const TMenuItem* item) const { return FChain ? FChain->ItemBounds(item) : TRect{}; }

TWinControl* TPopupMenu::GetOpenForm() const {
  if (!IsOpen()) return nullptr;
  return TWinControl::FindControl(FChain->TopWindow());
}

// ---------------------------------------------------------------- hooks

bool MenuFilterMessage(TWinControl* target, TMessage& m) {
  TMenuInput& in = Input();
  // Recorded before any return below, whether or not a menu is open, because ContextMenuFromKey()
  // needs the last position later.
  if (m.Msg == WM_MOUSEMOVE && target->HandleAllocated()) {
    TPoint screen;
    HWND top = 0;
    if (ControlToScreen(target, {PointX(m.LParam), PointY(m.LParam)}, screen, top)) {
      in.PointerTop = top;
      in.Pointer = screen;
    }
  }
  const bool keyUp = m.Msg == WM_KEYUP || m.Msg == WM_SYSKEYUP;
  // A key the menu took still has a character and a release on the way. Enter that picked an item
  // would otherwise type a line break into the focused text box. The state ends with the release
  // of that same key.
  if (in.SwallowKey) {
    if (m.Msg == WM_CHAR) return true;
    if (keyUp && m.WParam == in.SwallowKey) {
      in.SwallowKey = 0;
      return true;
    }
  }
  // The control never saw the press that closed the menu, so it must not see the release alone.
  if (in.SwallowRelease && m.Msg == in.SwallowRelease) {
    in.SwallowRelease = 0;
    return true;
  }

  TPopupMenu* open = in.Open;
  // A menu whose form went away or was hidden lets go of the keyboard.
  if (open && !open->FChain->Showing()) {
    open->CloseMenu();
    open = nullptr;
  }
  const bool keyDown = m.Msg == WM_KEYDOWN || m.Msg == WM_SYSKEYDOWN;
  const auto key = static_cast<unsigned short>(m.WParam);
  if (!open) {
    if (!keyDown || IsModifier(key) || target->HasState(csDesigning)) return false;
    const TShortCut shortCut = ShortCut(key, KeyShiftState());
    // With no menu open, the menus of the target and of its parents are searched, nearest first. A
    // menu without a match does not stop the search, and AutoPopup plays no part.
    for (TControl* c = target; c; c = c->GetParent()) {
      TPopupMenu* menu = c->GetPopupMenu();
      if (!menu) continue;
      if (TMenuItem* item = FindShortCut(menu->GetItems(), shortCut)) {
        // Set before Click(), so that it already holds for messages that arrive while the handler
        // runs, and the item is not needed after it.
        in.SwallowKey = key;
        item->Click();
        return true;
      }
    }
    return false;
  }
  if (keyDown) {
    // All key presses are kept from the control while a menu is open. A key the chain has no use
    // for is not marked, so its character still comes through as WM_CHAR and can match an
    // accelerator.
    if (open->FChain->KeyDown(key)) in.SwallowKey = key;
    return true;
  }
  if (m.Msg == WM_CHAR) {
    open->FChain->Char(static_cast<char32_t>(m.WParam));
    return true;
  }
  if (keyUp) return true;
  // The control holding the mouse since the press that opened the menu:
  // dragging onto the menu and letting go there picks, as on the menu itself.
  const bool held = (m.WParam & (MK_LBUTTON | MK_RBUTTON)) != 0;
  if ((m.Msg == WM_MOUSEMOVE && held) || m.Msg == WM_LBUTTONUP || m.Msg == WM_RBUTTONUP) {
    TPoint screen;
    HWND top = 0;
    TMenuChain* chain = open->FChain.get();
    // A pointer over another top-level window cannot be on the menu, so the control keeps the
    // message.
    if (!ControlToScreen(target, {PointX(m.LParam), PointY(m.LParam)}, screen, top) || top != chain->TopWindow())
      return false;
    const TPoint origin = ScreenOf(top);
    const TPoint p{screen.X - origin.X, screen.Y - origin.Y};
    if (m.Msg == WM_MOUSEMOVE) {
      chain->DragTo(p);
      // The menu follows the drag, but the control that holds the mouse still gets its move.
      return false;
    }
    if (!chain->DragReleaseOnRow(p)) return false;
    // The control hears of its release first; then the row is picked.
    std::shared_ptr<bool> alive = chain->AliveFlag();
    // Delivered by hand so that the control can end its press before the pick. That is why true is
    // returned below: passing the message on would deliver it twice.
    target->WndProc(m);
    // The control's handler may have closed or freed the menu, so the flag is read before `open`
    // is used.
    if (*alive && open->IsOpen()) chain->Pointer(p, true);
    return true;
  }
  if (unsigned release = ReleaseOf(m.Msg)) {
    // A press on a control while the menu is open only closes the menu. Its release is remembered,
    // since the control did not get the press.
    open->CloseMenu();
    in.SwallowRelease = release;
    return true;
  }
  return false;
}

void ContextMenuFromMouse(TControl* control, int x, int y) {
  if (control->HasState(csDesigning)) return;
  TControl* holder = nullptr;
  TPopupMenu* menu = MenuFor(control, holder);
  if (!menu || !menu->GetAutoPopup()) return;
  TPoint screen;
  HWND top = 0;
  if (!ControlToScreen(control, {x, y}, screen, top)) return;
  // Set before Popup(), which uses the component to choose the window and the reading direction.
  menu->SetPopupComponent(holder);
  menu->Popup(screen.X, screen.Y);
}

bool ContextMenuFromKey(TWinControl* control, unsigned short key, TShiftState shift) {
  // Only Shift by itself makes F10 the context-menu key; with Ctrl or Alt the key is left to
  // others.
  const bool shiftOnly = shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
  if (!(key == VK_APPS || (key == VK_F10 && shiftOnly))) return false;
  if (control->HasState(csDesigning)) return false;
  TControl* holder = nullptr;
  TPopupMenu* menu = MenuFor(control, holder);
  if (!menu || !menu->GetAutoPopup()) return false;
  TPoint corner;
  HWND top = 0;
  if (!ControlToScreen(control, {0, 0}, corner, top)) return false;
  const TMenuInput& in = Input();
  TPoint at = corner;
  const TRect area = Bounds(corner.X, corner.Y, control->GetWidth(), control->GetHeight());
  // The window is compared as well as the area, because a position last seen over another window
  // may fall inside the same screen rectangle. For an 80 by 20 control at (100, 200), a pointer at
  // (150, 210) is used and one at (300, 210) gives the corner.
  if (in.PointerTop == top && area.Contains(in.Pointer)) at = in.Pointer;
  menu->SetPopupComponent(holder);
  menu->Popup(at.X, at.Y);
  if (!menu->IsOpen()) return false;
  // The release of the opening key is still to come and would otherwise reach the menu or the
  // control. Nothing is marked when the menu did not open.
  Input().SwallowKey = key;
  return true;
}

// False means the pair is not a menu relation and nothing was changed, so the caller can place the
// child in another way.
bool InsertMenuChild(TComponent* parent, TComponent* child) {
  auto* item = dynamic_cast<TMenuItem*>(child);
  if (!item) return false;
  if (auto* menu = dynamic_cast<TPopupMenu*>(parent)) {
    menu->GetItems()->Add(item);
    return true;
  }
  if (auto* parentItem = dynamic_cast<TMenuItem*>(parent)) {
    parentItem->Add(item);
    return true;
  }
  return false;
}

TComponent* MenuParentOf(const TComponent* component) {
  auto* item = dynamic_cast<const TMenuItem*>(component);
  if (!item || !item->GetParent()) return nullptr;
  TMenuItem* parent = item->GetParent();
  // The root item is internal to the menu; naming the menu instead mirrors InsertMenuChild(),
  // which adds to the root when given a menu.
  if (!parent->GetParent()) return parent->GetMenu();  // the root item stands for its menu
  return parent;
}

// ---------------------------------------------------------------- published

static const bool kMenuTypes = [] {
  // Statics of one source file are initialised in the order they are written, so the enum is known
  // before kPopupMenuInfo declares Alignment.
  RegisterEnumType<TPopupAlignment>("TPopupAlignment", {"paLeft", "paRight", "paCenter"});
  return true;
}();

// The declared defaults equal the initial values of the fields in TMenuItem; change both together.
static const TClassInfo& kMenuItemInfo = DeclareClass<TMenuItem, TComponent>("TMenuItem")
                                             .Property("Caption", &TMenuItem::GetCaption, &TMenuItem::SetCaption)
                                             .Default(std::string())
                                             .Property("Checked", &TMenuItem::GetChecked, &TMenuItem::SetChecked)
                                             .Default(false)
                                             .Property("Default", &TMenuItem::GetDefault, &TMenuItem::SetDefault)
                                             .Default(false)
                                             .Property("Enabled", &TMenuItem::GetEnabled, &TMenuItem::SetEnabled)
                                             .Default(true)
                                             .Property("GroupIndex", &TMenuItem::GetGroupIndex,
                                                       &TMenuItem::SetGroupIndex)
                                             .Default(0)
                                             .Property("Hint", &TMenuItem::GetHint, &TMenuItem::SetHint)
                                             .Default(std::string())
                                             .Property("RadioItem", &TMenuItem::GetRadioItem,
                                                       &TMenuItem::SetRadioItem)
                                             .Default(false)
                                             .Property("ShortCut", &TMenuItem::GetShortCut, &TMenuItem::SetShortCut)
                                             .Default(0)
                                             .Property("Visible", &TMenuItem::GetVisible, &TMenuItem::SetVisible)
                                             .Default(true)
                                             .Creatable()
                                             .Property("OnClick", &TMenuItem::GetOnClick, &TMenuItem::SetOnClick);

// The same holds here: paLeft and true are what a new TPopupMenu starts with.
static const TClassInfo& kPopupMenuInfo =
    DeclareClass<TPopupMenu, TComponent>("TPopupMenu")
        .Property("Alignment", &TPopupMenu::GetAlignment, &TPopupMenu::SetAlignment)
        .Default(static_cast<int>(paLeft))
        .Property("AutoPopup", &TPopupMenu::GetAutoPopup, &TPopupMenu::SetAutoPopup)
        .Default(true)
        .Creatable()
        .Property("OnPopup", &TPopupMenu::GetOnPopup, &TPopupMenu::SetOnPopup);

}  // namespace plat
