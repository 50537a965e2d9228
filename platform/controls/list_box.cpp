/*
 * Keeps a list of text lines, the picked index and the first index shown, and turns mouse, key,
 * wheel and timer messages into changes of those two indexes. Row, bar and thumb geometry is not
 * stored but worked out from client size, font and item count, so painting and hit testing agree.
 * FTopIndex stays between 0 and MaxTop() and is clamped again when the items or the size change. A
 * press on the scroll bar sets drag or repeat state that MouseMove, WMTimer and MouseUp act on.
 * Keys select through UserSelect, which calls Click itself; a mouse pick waits for the click after
 * release.
 */
#include "platform/controls/list_box.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/classes/properties.h"
#include "platform/controls/accessible.h"
#include "platform/graphics/theme.h"
#include "platform/system/exceptions.h"
#include "platform/winapi/winapi.h"

namespace plat {

namespace {
constexpr UINT_PTR kRepeatTimer = 1;
constexpr unsigned kRepeatDelayMs = 400, kRepeatMs = 80;
}  // namespace

// FItems is built before the body runs because BoundsChanged counts its items when a resize
// reaches it.
TListBox::TListBox(TComponent* owner) : TCustomControl(owner), FItems(std::make_unique<TStringList>()) {
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
  FItems->OnChange = TNotifyEvent(this, &TListBox::ItemsChanged);
}

// Unhooks the handler first, so that no change notice from FItems can reach a half-destroyed list
// box.
TListBox::~TListBox() { FItems->OnChange = nullptr; }

TStrings* TListBox::GetItems() const { return FItems.get(); }

void TListBox::SetItems(TStrings* items) {
  if (items) FItems->Assign(*items);
  else FItems->Clear();
}

int TListBox::GetCount() const { return FItems->GetCount(); }

void TListBox::ItemsChanged(TObject*) {
  // With the last of five items selected (index 4), deleting one leaves a count of 4, so the
  // selection is dropped rather than left past the end.
  if (FItemIndex >= GetCount()) FItemIndex = -1;
  FTopIndex = std::clamp(FTopIndex, 0, MaxTop());
  Invalidate();
  AccessibleNotify(this, TAccessibleEvent::ChildrenChanged);
}

// The range check comes before any change, so a throw leaves the selection as it was. Click is not
// called here, which keeps assignments from code silent.
void TListBox::SetItemIndex(int index) {
  if (index < -1 || index >= GetCount())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  if (index == FItemIndex) return;
  FItemIndex = index;
  ScrollInView(index);
  Invalidate();
  AccessibleNotify(this, TAccessibleEvent::SelectionChanged);
}

void TListBox::SetTopIndex(int index) {
  index = std::clamp(index, 0, MaxTop());
  if (index == FTopIndex) return;
  FTopIndex = index;
  Invalidate();
}

// "Wg" has a tall letter and a descender, so it stands for a full line. Of the 2 extra pixels one
// goes above the text, as Paint draws it at Top + 1.
int TListBox::GetItemHeight() const { return GetCanvas()->TextHeight("Wg") + 2; }

TRect TListBox::ListRect() const {
  TRect r = GetClientRect();
  r = {r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
  if (HasScrollBar()) r.Right -= kScrollBarWidth;
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

int TListBox::VisibleRows() const {
  int h = GetClientHeight() - 4;
  // Counts from the client height alone, not from ListRect, which itself asks HasScrollBar and so
  // would recurse. The minimum of 1 keeps paging and the thumb arithmetic working in a tiny box. A
  // client height of 97 with 15-pixel items gives 93 / 15 = 6 rows.
  return std::max(1, h / std::max(GetItemHeight(), 1));
}

bool TListBox::HasScrollBar() const { return GetCount() > VisibleRows(); }
int TListBox::MaxTop() const { return std::max(0, GetCount() - VisibleRows()); }

TRect TListBox::BarRect() const {
  TRect r = GetClientRect();
  return {r.Right - 2 - kScrollBarWidth, r.Top + 2, r.Right - 2, r.Bottom - 2};
}

TRect TListBox::ThumbRect() const {
  TRect bar = BarRect();
  int track = bar.Height() - 2 * kScrollBarWidth;
  int n = std::max(GetCount(), 1);
  int rows = VisibleRows();
  // Thumb length is to the track as visible rows are to items, but at least 8 pixels. With a
  // 100-pixel track, 50 items and 10 rows it is 20 long; at FTopIndex 20 of 40 it starts (100 -
  // 20) * 20 / 40 = 40 pixels down the track.
  int h = std::max(8, track * rows / n);
  int range = std::max(1, MaxTop());
  int top = bar.Top + kScrollBarWidth + (track - h) * FTopIndex / range;
  return {bar.Left, top, bar.Right, top + h};
}

int TListBox::ItemAtPos(int x, int y) const {
  TRect r = ListRect();
  if (!r.Contains({x, y})) return -1;
  int index = FTopIndex + (y - r.Top) / GetItemHeight();
  return index < GetCount() ? index : -1;
}

TRect TListBox::ItemRect(int index) const {
  int row = index - FTopIndex;
  if (index < 0 || index >= GetCount() || row < 0 || row >= VisibleRows()) return {};
  TRect r = ListRect();
  int ih = GetItemHeight();
  return {r.Left, r.Top + row * ih, r.Right, std::min(r.Bottom, r.Top + (row + 1) * ih)};
}

// Scrolls by the least amount that shows the item: with top 0 and 6 rows, index 8 makes the top 8
// - 6 + 1 = 3. It does not repaint; callers invalidate afterwards.
void TListBox::ScrollInView(int index) {
  if (index < 0) return;
  int rows = VisibleRows();
  if (index < FTopIndex) FTopIndex = index;
  else if (index >= FTopIndex + rows) FTopIndex = index - rows + 1;
  FTopIndex = std::clamp(FTopIndex, 0, MaxTop());
}

void TListBox::UserSelect(int index) {
  if (GetCount() == 0) return;
  index = std::clamp(index, 0, GetCount() - 1);
  if (index == FItemIndex) return;
  FItemIndex = index;
  ScrollInView(index);
  Invalidate();
  AccessibleNotify(this, TAccessibleEvent::SelectionChanged);
  // Clears a mark left by an earlier press on the bar, or Click would swallow this selection's
  // event.
  FPressOnBar = false;
  Click();
}

void TListBox::Click() {
  // Scrolling is no click on the list.
  if (FPressOnBar) {
    FPressOnBar = false;
    return;
  }
  TCustomControl::Click();
}

void TListBox::BoundsChanged(bool moved, bool resized) {
  TCustomControl::BoundsChanged(moved, resized);
  // A taller box has a smaller MaxTop: 20 items going from 5 to 10 rows lower it from 15 to 10,
  // and the clamp avoids blank rows at the end.
  if (resized) FTopIndex = std::clamp(FTopIndex, 0, MaxTop());
}

// ---------------------------------------------------------------- input

void TListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && !HasState(csDesigning)) {
    FPressOnBar = HasScrollBar() && BarRect().Contains({x, y});
    if (FPressOnBar) {
      BarPress(y);
    } else {
      int index = ItemAtPos(x, y);
      // Set even when the press hits blank space, so dragging from there onto an item still
      // selects it.
      FSelecting = true;
      if (index >= 0 && index != FItemIndex) {
        // The click that follows the release reports it.
        FItemIndex = index;
        Invalidate();
      }
    }
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TListBox::MouseMove(TShiftState shift, int x, int y) {
  if (FThumbDrag) {
    TRect bar = BarRect();
    int track = bar.Height() - 2 * kScrollBarWidth - ThumbRect().Height();
    int pos = y - FThumbGrab - (bar.Top + kScrollBarWidth);
    // The reverse of ThumbRect, with half the track added to round to the nearest row: 80 pixels
    // of travel and MaxTop 40 turn pos 41 into (1640 + 40) / 80 = 21. SetTopIndex clamps a drag
    // past either end.
    SetTopIndex(track > 0 ? (pos * MaxTop() + track / 2) / track : 0);
  } else if (FSelecting) {
    TRect r = ListRect();
    // Clamping the point lets a drag outside the box go on selecting the nearest edge row. The -1
    // is needed because a rectangle's right and bottom edges lie outside it.
    int index = ItemAtPos(std::clamp(x, r.Left, r.Right - 1), std::clamp(y, r.Top, r.Bottom - 1));
    if (index >= 0 && index != FItemIndex) {
      FItemIndex = index;
      ScrollInView(index);
      Invalidate();
    }
  }
  TCustomControl::MouseMove(shift, x, y);
}

void TListBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    FSelecting = false;
    FThumbDrag = false;
    if (FBarHeld != 0 && HandleAllocated()) KillTimer(GetHandle(), kRepeatTimer);
    FBarHeld = 0;
  }
  TCustomControl::MouseUp(button, shift, x, y);
}

void TListBox::BarPress(int y) {
  TRect bar = BarRect();
  TRect thumb = ThumbRect();
  if (y < bar.Top + kScrollBarWidth) FBarHeld = -1;
  else if (y >= bar.Bottom - kScrollBarWidth) FBarHeld = 1;
  else if (y < thumb.Top) FBarHeld = -2;
  else if (y >= thumb.Bottom) FBarHeld = 2;
  else {
    FThumbDrag = true;
    // Remembers where on the thumb the press landed, so the thumb does not jump to the pointer on
    // the first move.
    FThumbGrab = y - thumb.Top;
    return;
  }
  // The first step happens at once; the timer repeats it after the longer delay while the button
  // is held.
  BarStep();
  if (HandleAllocated()) SetTimer(GetHandle(), kRepeatTimer, kRepeatDelayMs);
}

void TListBox::BarStep() {
  int step = FBarHeld == 1 || FBarHeld == -1 ? 1 : VisibleRows();
  SetTopIndex(FTopIndex + (FBarHeld > 0 ? step : -step));
}

void TListBox::WMTimer(TMessage& m) {
  if (m.WParam != kRepeatTimer) return TCustomControl::WMTimer(m);
  if (FBarHeld == 0) {
    KillTimer(GetHandle(), kRepeatTimer);
    return;
  }
  // Setting the same timer id again replaces the initial 400 ms wait with the 80 ms repeat.
  SetTimer(GetHandle(), kRepeatTimer, kRepeatMs);
  BarStep();
}

void TListBox::KeyDown(unsigned short& key, TShiftState shift) {
  // The inherited handler runs first; if it sets key to 0, the switch falls to default and the
  // selection stays.
  TCustomControl::KeyDown(key, shift);
  int rows = VisibleRows();
  int from = FItemIndex;
  switch (key) {
    case VK_UP: UserSelect(from < 0 ? 0 : from - 1); break;
    case VK_DOWN: UserSelect(from + 1); break;
    case VK_HOME: UserSelect(0); break;
    case VK_END: UserSelect(GetCount() - 1); break;
    // A page moves one row less than is visible, so one line of context remains: with 6 rows, Page
    // Down goes from item 2 to 7. UserSelect clamps at both ends.
    case VK_PRIOR: UserSelect(from < 0 ? 0 : from - (rows - 1)); break;
    case VK_NEXT: UserSelect(from < 0 ? rows - 1 : from + (rows - 1)); break;
    default: return;
  }
  // Marks the key as used, even when the selection was already at the end.
  key = 0;
}

void TListBox::Dispatch(TMessage& m) {
  if (m.Msg != WM_MOUSEWHEEL) return TCustomControl::Dispatch(m);
  // The wheel distance is signed and sits in the high word, so the cast to 16 bits restores its
  // sign. A delta of 240 is two notches, 6 rows up; a delta of 60 still counts as one.
  auto delta = static_cast<std::int16_t>(HiWord(static_cast<LPARAM>(m.WParam)));
  if (delta == 0 || !GetEnabled()) return;
  // Away from the user: up the list. A fast wheel sends several notches at once.
  int notches = std::max(1, std::abs(delta) / 120);
  SetTopIndex(FTopIndex + (delta > 0 ? -1 : 1) * notches * kWheelRows);
}

void TListBox::WMSetFocus(TMessage& m) {
  // The inherited call may run handlers that free this control, so it is touched afterwards only
  // if the tracker says it still exists.
  TControlTracker alive(this);
  TCustomControl::WMSetFocus(m);
  if (!alive.Deleted()) Invalidate();
}

void TListBox::WMKillFocus(TMessage& m) {
  TCustomControl::WMKillFocus(m);
  Invalidate();
}

// ---------------------------------------------------------------- painting

void TListBox::Paint() {
  TCanvas* c = GetCanvas();
  TRect r = GetClientRect();
  TTheme& theme = CurrentTheme();
  theme.DrawBox(c, r, GetColor(), TThemeState{GetEnabled(), false, Focused(), false},
                GetParent() ? GetParent()->GetColor() : clNone);
  TRect list = ListRect();
  c->GetBrush()->SetStyle(bsSolid);
  c->GetBrush()->SetColor(GetColor());
  c->FillRect(list);
  int ih = GetItemHeight();
  bool focused = Focused();
  // One row more than fits whole, to draw a partly visible last line cut at the list's bottom.
  // When the rows fit exactly, that rectangle is empty and ends the loop.
  for (int row = 0; row < VisibleRows() + 1; ++row) {
    int index = FTopIndex + row;
    if (index >= GetCount()) break;
    TRect ir{list.Left, list.Top + row * ih, list.Right, std::min(list.Bottom, list.Top + (row + 1) * ih)};
    if (ir.IsEmpty()) break;
    bool selected = index == FItemIndex;
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(selected ? clHighlight : GetColor());
    c->GetFont()->SetColor(!GetEnabled() ? theme.Role(crDisabled) : selected ? clHighlightText : GetFont()->GetColor());
    // Clear of the focus rectangle on the item's edge.
    c->TextRect(ir, ir.Left + 4, ir.Top + 1, FItems->Get(index));
    if (selected && focused) theme.DrawFocus(c, ir, fkItem);
  }
  if (!HasScrollBar()) return;
  TRect bar = BarRect();
  theme.DrawScrollTrack(c, bar);
  auto button = [&](TRect b, bool up) {
    TRect face = b;
    TThemeGlyph glyph = up ? tgScrollUp : tgScrollDown;
    theme.DrawSmallButton(c, face, glyph, clBtnFace, TThemeState{GetEnabled(), false, false, false});
    theme.DrawGlyph(c, theme.IsClassic() ? b : face, glyph,
                    GetEnabled() ? theme.Role(crButtonText) : theme.Role(crDisabled), false);
  };
  button({bar.Left, bar.Top, bar.Right, bar.Top + kScrollBarWidth}, true);
  button({bar.Left, bar.Bottom - kScrollBarWidth, bar.Right, bar.Bottom}, false);
  theme.DrawScrollThumb(c, ThumbRect());
}

// Items comes before ItemIndex, so setting properties in this order fills the list before the
// index is checked against it. The defaults match what the constructor leaves; change both
// together.
static const TClassInfo& kListBoxInfo =
    DeclareClass<TListBox, TCustomControl>("TListBox")
        .Property("Items", &TListBox::GetItems, &TListBox::SetItems)
        .Property("ItemIndex", &TListBox::GetItemIndex, &TListBox::SetItemIndex)
        .Default(-1)
        .Property("TabStop", &TListBox::GetTabStop, &TListBox::SetTabStop)
        .Default(TValue(true))
        .Creatable();

}  // namespace plat
