/*
 * Implements a combo box: a one-line box plus a drop-down list that is a window of its own. The
 * box owns the items, text, chosen index and caret; the list holds just a scroll position and a
 * highlight, and reads the items through its pointer to the box. Opening runs the drop-down
 * handler, places the list inside the form, creates its window and gives it the mouse capture, so
 * clicks reach the list while keys still reach the box and move the highlight. Closing destroys
 * that window and, on a pick, passes the highlighted index to UserSelect, which updates the box
 * before it fires the events. An event handler may free the box, so code that continues after one
 * checks a TControlTracker first.
 */
#include "platform/controls/combo_box.h"

#include <algorithm>
#include <cctype>

#include "platform/classes/properties.h"
#include "platform/controls/accessible.h"
#include "platform/controls/form.h"
#include "platform/controls/metrics.h"
#include "platform/graphics/theme.h"
#include "platform/system/exceptions.h"
#include "platform/system/sysutils.h"
#include "platform/winapi/winapi.h"

namespace plat {

// The drop-down list's node (accessible_controls.cpp).
TAccessible* ComboListNode(TComboBox* combo);

namespace {

constexpr int kScrollStrip = 8;  // the narrowest scroll bar of the list
constexpr int kWheelRows = 3;

// UTF-8 steps, so that the caret never sits inside a character.
int NextChar(const std::string& s, int i) {
  int n = static_cast<int>(s.size());
  if (i >= n) return n;
  // Steps past the lead byte, then past continuation bytes (10xxxxxx). In the bytes 61 C3 A9, a
  // step from 1 goes to 2, sees A9 and ends at 3.
  ++i;
  while (i < n && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

// The mirror of NextChar: it backs over continuation bytes until it stands on a lead byte, so in
// 61 C3 A9 a step from 3 ends at 1.
int PrevChar(const std::string& s, int i) {
  if (i <= 0) return 0;
  --i;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}

// Decodes the first UTF-8 character to a code point for the type-ahead search. An empty string
// gives 0, which matches no typed key because KeyPress drops keys below 32 first.
char32_t FirstChar(const std::string& s) {
  if (s.empty()) return 0;
  auto c = static_cast<unsigned char>(s[0]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra
  // bytes. E2 82 AC starts as 2, becomes 0x82, then 0x20AC. The loop also stops at the end of a
  // truncated string.
  char32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra && k < static_cast<int>(s.size()); ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[static_cast<std::size_t>(k)]) & 0x3F);
  return cp;
}

// Folds ASCII only, which also keeps the argument within the range toupper accepts. Other letters
// must match in their exact case.
char32_t FoldCase(char32_t c) { return c < 0x80 ? static_cast<char32_t>(std::toupper(static_cast<int>(c))) : c; }

}  // namespace

// Items that tell their box of every change.
class TComboItems : public TStringList {
 public:
  explicit TComboItems(TComboBox* combo) : FCombo(combo) {}

 protected:
  void Changed() override {
    TStringList::Changed();
    // Held back while a batch update runs, so the box does not refresh for each line added.
    if (!Updating()) FCombo->ItemsChanged();
  }

 private:
  // Not owned. The box owns this object through FItems, so the pointer stays valid for as long as
  // the items exist.
  TComboBox* FCombo;
};

// ---------------------------------------------------------------- the list

TComboListBox::TComboListBox(TComboBox* combo) : TCustomControl(nullptr), FCombo(combo) {
  // The base gets no owner, so the box itself has to delete the list, which its destructor does.
  SetColor(clWindow);
  SetVisible(true);
}

TComboListBox::~TComboListBox() {
  // Matters when the list dies before the box: the box must not keep a dangling pointer. When the
  // box goes first, it has already set FCombo to null.
  if (FCombo && FCombo->FList == this) FCombo->FList = nullptr;
}

void TComboListBox::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // The parent is the form's window, not the box, so the list can extend beyond the box. OpenList
  // must set FParentWindow before it creates the handle.
  params.Parent = FParentWindow;
}

int TComboListBox::Count() const { return FCombo ? FCombo->FItems->Count() : 0; }

// The two extra pixels leave one above and one below the text; Paint draws it at Top + 1.
int TComboListBox::GetItemHeight() const { return GetCanvas()->TextHeight("Wg") + 2; }

// Maps a point to an item index, or -1 for the frame, the scroll bar and blank rows. The one-pixel
// frame is taken off first: with 15-pixel rows, y = 31 gives row 2, which is item FTopIndex + 2.
int TComboListBox::ItemAtPos(int x, int y) const {
  int ih = GetItemHeight();
  int right = GetWidth() - 1 - (Count() > FRows ? ScrollBarWidth() : 0);
  if (x < 1 || x >= right || y < 1 || ih <= 0) return -1;
  int row = (y - 1) / ih;
  if (row >= FRows) return -1;
  int index = FTopIndex + row;
  return index < Count() ? index : -1;
}

TRect TComboListBox::ItemRect(int index) const {
  // An item scrolled out of view has no rectangle, so the result is empty.
  if (index < FTopIndex || index >= FTopIndex + FRows || index >= Count()) return {};
  int ih = GetItemHeight();
  int right = GetWidth() - 1 - (Count() > FRows ? ScrollBarWidth() : 0);
  int top = 1 + (index - FTopIndex) * ih;
  return Rect(1, top, right, top + ih);
}

void TComboListBox::ClampTop() {
  // The last page stays full: 10 items in 8 rows allow a top index of 0 to 2. With fewer items
  // than rows the inner max keeps the upper bound at 0.
  FTopIndex = std::clamp(FTopIndex, 0, std::max(0, Count() - FRows));
}

void TComboListBox::Highlight(int index) {
  int n = Count();
  // A negative index lands on the first item; the highlight is -1 only when there are no items.
  // Callers may therefore pass an index that is out of range.
  index = n == 0 ? -1 : std::clamp(index, 0, n - 1);
  if (index >= 0) {
    // Scrolls by the least amount that shows the item. With 8 rows and top 0, index 9 moves the
    // top to 2.
    if (index < FTopIndex) FTopIndex = index;
    if (index >= FTopIndex + FRows) FTopIndex = index - FRows + 1;
  }
  FItemIndex = index;
  ClampTop();
  Invalidate();
}

// Moves the view and leaves the highlight where it is, even if it goes out of sight.
void TComboListBox::ScrollBy(int rows) {
  int before = FTopIndex;
  FTopIndex += rows;
  ClampTop();
  if (FTopIndex != before) Invalidate();
}

void TComboListBox::Paint() {
  TCanvas* c = GetCanvas();
  TRect r = GetClientRect();
  c->GetBrush()->SetColor(clWindowFrame);
  c->FrameRect(r);
  int n = Count();
  int ih = GetItemHeight();
  bool scrolls = n > FRows;
  int right = r.Right - 1 - (scrolls ? ScrollBarWidth() : 0);
  for (int row = 0; row < FRows; ++row) {
    int index = FTopIndex + row;
    TRect ir = Rect(1, 1 + row * ih, right, 1 + (row + 1) * ih);
    bool hot = index == FItemIndex;
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(hot ? clHighlight : clWindow);
    c->GetFont()->SetColor(hot ? clHighlightText : clWindowText);
    // Rows past the last item are filled blank. A list without a box counts 0 items, so this test
    // also keeps FCombo from being read when it is null.
    if (index < n) {
      const std::string& item = FCombo->FItems->Get(index);
      // Right to left, the items line up at the right.
      const int x = FCombo->UseRightToLeftReading() ? std::max(ir.Left + 2, ir.Right - 2 - c->TextWidth(item)) : ir.Left + 2;
      c->TextRect(ir, x, ir.Top + 1, item);
    }
    else c->FillRect(ir);
  }
  if (scrolls) {
    TTheme& theme = CurrentTheme();
    if (theme.IsClassic()) {
      // The classic drop-down keeps its plain bar: a face-coloured track, a shadow thumb.
      c->GetBrush()->SetColor(clBtnFace);
      c->FillRect(ScrollBarRect());
      c->GetBrush()->SetColor(clBtnShadow);
      c->FillRect(ThumbRect());
    } else {
      theme.DrawScrollTrack(c, ScrollBarRect());
      theme.DrawScrollThumb(c, ThumbRect());
    }
  }
}

void TComboListBox::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_MOUSEWHEEL:
      // The wheel has one handler, in the box, which scrolls this list while it is open.
      if (FCombo) FCombo->WndProc(m);
      return;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      return Mouse(m);
    // Swallowed, since only a left release may pick an item.
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      return;
    case WM_CAPTURECHANGED:
      return CaptureChanged(m);
    default:
      TCustomControl::Dispatch(m);
  }
}

// Every branch that reaches the box returns at once: the box's handlers may
// free the box and this list with it.
TRect TComboListBox::ScrollBarRect() const {
  if (Count() <= FRows) return {};
  TRect r = GetClientRect();
  // Lies inside the one-pixel frame, against the right edge, where ItemAtPos finds no item.
  return Rect(r.Right - 1 - ScrollBarWidth(), 1, r.Right - 1, r.Bottom - 1);
}

// Three quarters of a row, kept between kScrollStrip and 24 pixels: a 16-pixel row gives a
// 12-pixel bar.
int TComboListBox::ScrollBarWidth() const { return std::clamp(GetItemHeight() * 3 / 4, kScrollStrip, 24); }

TRect TComboListBox::ThumbRect() const {
  TRect bar = ScrollBarRect();
  int n = Count();
  if (bar.IsEmpty() || n <= 0) return {};
  int h = bar.Height();
  // The thumb takes the visible share of the bar. With a 120-pixel bar, 8 rows and 24 items it is
  // 40 high, and top index 6 puts it 30 below the bar's top. The minimum of 4 keeps it grabbable
  // in long lists, and the min on the next line then stops it from passing the bar's end.
  int thumbHeight = std::max(4, h * FRows / n);
  int thumbTop = std::min(bar.Top + h * FTopIndex / n, bar.Bottom - thumbHeight);
  return Rect(bar.Left + 1, thumbTop, bar.Right - 1, thumbTop + thumbHeight);
}

// The scroll bar: a press above or below the thumb turns a page, the thumb
// follows a drag.
bool TComboListBox::ScrollBarMouse(TMessage& m, int x, int y) {
  // Returns true when the message belongs to the scroll bar, and Mouse then does nothing more with
  // it. FDragOffset is the grab point within the thumb, or -1 when no drag is running.
  TRect bar = ScrollBarRect();
  if (m.Msg == WM_LBUTTONUP) {
    // The release that ends a drag is consumed wherever the pointer is; otherwise letting go over
    // a row would pick that item.
    bool was = FDragOffset >= 0;
    FDragOffset = -1;
    return was || (!bar.IsEmpty() && bar.Contains({x, y}));
  }
  if (m.Msg == WM_MOUSEMOVE) {
    if (FDragOffset < 0) return false;
    int before = FTopIndex;
    int h = std::max(1, bar.Height());
    // Reverses the sum in ThumbRect: with the bar at 1, 120 pixels high, 24 items and a grab
    // offset of 5, y = 36 gives 30 * 24 / 120 = 6. The height of at least 1 avoids a division by
    // zero if the bar vanishes during a drag.
    FTopIndex = (y - FDragOffset - bar.Top) * Count() / h;
    ClampTop();
    if (FTopIndex != before) Invalidate();
    return true;
  }
  if (m.Msg != WM_LBUTTONDOWN && m.Msg != WM_LBUTTONDBLCLK) return false;
  if (bar.IsEmpty() || !bar.Contains({x, y})) return false;
  TRect thumb = ThumbRect();
  if (y < thumb.Top) ScrollBy(-FRows);
  else if (y >= thumb.Bottom) ScrollBy(FRows);
  else FDragOffset = y - thumb.Top;
  return true;
}

void TComboListBox::Mouse(TMessage& m) {
  // Mouse messages that arrive once the list has closed are ignored.
  if (!FCombo || !FCombo->FDroppedDown) return;
  int x = PointX(m.LParam), y = PointY(m.LParam);
  if (ScrollBarMouse(m, x, y)) return;
  bool inside = GetClientRect().Contains({x, y});
  switch (m.Msg) {
    case WM_MOUSEMOVE:
      // Outside the rows the last highlight stays, so Enter still has an item to pick.
      if (inside) {
        int index = ItemAtPos(x, y);
        if (index >= 0 && index != FItemIndex) Highlight(index);
      }
      return;
    case WM_LBUTTONUP:
      // Also a release after dragging in from the box that opened the list.
      if (inside) {
        int index = ItemAtPos(x, y);
        if (index >= 0) {
          // Set directly, as CloseList reads this index and the window is about to go. A release
          // outside the rows leaves the list open, so the click that opened it does not close it
          // again.
          FItemIndex = index;
          FCombo->CloseList(true);
        }
      }
      return;
    default:  // a press
      // The capture brings presses from elsewhere here too; they cancel the list. A press on a row
      // only highlights it, and the release picks it.
      if (!inside) {
        FCombo->CloseList(false);
        return;
      }
      if (int index = ItemAtPos(x, y); index >= 0 && index != FItemIndex) Highlight(index);
      return;
  }
}

void TComboListBox::CaptureChanged(TMessage& m) {
  // CloseList clears FDroppedDown before it destroys the window, so the capture lost by that step
  // ends here and does not close the list twice.
  if (!FCombo || !FCombo->FDroppedDown) return;
  TWindowSystem& ws = WindowSystem();
  // Releasing the button gives the capture up; the open list takes it back.
  // Another window taking it, or the list going out of sight, closes it.
  if (m.LParam == 0 && HandleAllocated() && ws.IsWindowVisible(GetHandle()) && ws.AcceptsInput(GetHandle())) {
    ws.SetCapture(GetHandle());
    return;
  }
  FCombo->CloseList(false);
}

// ---------------------------------------------------------------- the box

TComboBox::TComboBox(TComponent* owner) : TCustomControl(owner), FItems(std::make_unique<TComboItems>(this)) {
  SetColor(clWindow);
  SetTabStop(true);
  // Must be known before SetBounds, which uses FBoxHeight in place of the height it is given.
  FBoxHeight = EditHeightFor(GetFont());
  SetBounds(0, 0, 145, FBoxHeight);
}

TComboBox::~TComboBox() {
  FDroppedDown = false;
  if (FList) {
    // Cut before the delete, so the dying list neither reads the items nor writes to FList.
    FList->FCombo = nullptr;
    delete FList;
    FList = nullptr;
  }
}

TStrings* TComboBox::GetItems() const { return FItems.get(); }

void TComboBox::SetItems(TStrings* items) {
  // Assigning the box's own list to itself is a no-op. Other lists are assigned into FItems, so
  // the object handed out by GetItems stays the same; null empties it.
  if (items == FItems.get()) return;
  if (items) FItems->Assign(*items);
  else FItems->Clear();
}

// The height argument is ignored: the height follows the font alone.
void TComboBox::SetBounds(int left, int top, int width, int) {
  TCustomControl::SetBounds(left, top, width, FBoxHeight);
}

void TComboBox::FontChanged() {
  TCustomControl::FontChanged();
  FBoxHeight = EditHeightFor(GetFont());
  SetBounds(GetLeft(), GetTop(), GetWidth(), FBoxHeight);
  if (FList) FList->GetFont()->Assign(GetFont());
  // Row height depends on the font, so an open list has to be measured and placed again.
  if (FDroppedDown) PlaceList();
}

int TComboBox::MatchIndex(const std::string& s, bool anyCase) const {
  // An exact match wins over an earlier item that differs only in case. The second pass runs only
  // if anyCase is set, and takes the first hit.
  int exact = FItems->IndexOf(s);
  if (exact >= 0 || !anyCase) return exact;
  for (int i = 0; i < FItems->Count(); ++i)
    if (SameText(FItems->Get(i), s)) return i;
  return -1;
}

// Replaces the text without firing Change, and puts the caret at the end. Callers keep FItemIndex
// in step themselves.
void TComboBox::SetTextQuiet(const std::string& s) {
  TCustomControl::SetText(s);
  FCaret = static_cast<int>(s.size());
  Invalidate();
}

void TComboBox::SetItemIndex(int index) {
  if (HasState(csLoading)) {
    FItemIndex = index;  // Items may come later in the form file; Loaded checks it
    return;
  }
  // -1 is valid and means no choice, which also clears the text. With 3 items the accepted range
  // is -1 to 2.
  if (index < -1 || index >= FItems->Count())
    throw EListError("Item index out of bounds (" + std::to_string(index) + ")");
  // The text is compared as well, because the item at this index may have been altered since it
  // was chosen.
  if (index == FItemIndex && GetText() == (index < 0 ? std::string() : FItems->Get(index))) return;
  FItemIndex = index;
  SetTextQuiet(index >= 0 ? FItems->Get(index) : std::string());
}

void TComboBox::Loaded() {
  TCustomControl::Loaded();
  int index = FItemIndex;
  FItemIndex = -1;
  // An editable box with no stored index is skipped, since SetItemIndex(-1) would wipe the text
  // just loaded.
  if (FStyle == csDropDownList || index >= 0) SetItemIndex(index);
}

void TComboBox::SetText(const std::string& s) {
  if (FStyle == csDropDownList) {
    if (HasState(csLoading)) return;  // the stored ItemIndex decides
    // A pick-only box can show nothing but an item, so the text is looked up in any case and
    // replaced by the item's own spelling. Without a match both index and text are cleared, and no
    // Change fires.
    int index = MatchIndex(s, true);
    FItemIndex = index;
    SetTextQuiet(index >= 0 ? FItems->Get(index) : std::string());
    return;
  }
  if (s == GetText()) return;
  SetTextQuiet(s);
  // The index is updated before Change, so a handler sees text and index that agree.
  FItemIndex = MatchIndex(s, false);
  if (FDroppedDown && FList) FList->Highlight(FItemIndex);
  if (!HasState(csLoading)) Change();
}

void TComboBox::SetStyle(TComboBoxStyle style) {
  if (style == FStyle) return;
  FStyle = style;
  if (style == csDropDownList && !HasState(csLoading)) {
    // Turning pick-only keeps the chosen item or finds one that matches the typed text; text
    // matching no item is dropped. While loading this is left to Loaded.
    if (FItemIndex < 0) FItemIndex = MatchIndex(GetText(), true);
    SetTextQuiet(FItemIndex >= 0 ? FItems->Get(FItemIndex) : std::string());
  }
  Invalidate();
}

void TComboBox::SetDropDownCount(int count) {
  // PlaceList clamps its row count between 1 and this value, which needs a limit of at least 1.
  if (count < 1) throw ERangeError("DropDownCount must be at least 1 (" + std::to_string(count) + ")");
  if (count == FDropDownCount) return;
  FDropDownCount = count;
  if (FDroppedDown) PlaceList();
}

void TComboBox::SetDroppedDown(bool dropped) {
  // Closing from code cancels the highlight rather than picking it.
  if (dropped) OpenList();
  else CloseList(false);
}

void TComboBox::ItemsChanged() {
  if (HasState(csLoading)) return;
  int n = FItems->Count();
  // The index is kept by position, not by text. A pick-only box then shows whatever item now
  // stands there, while an editable box keeps its text.
  if (FItemIndex >= n) FItemIndex = -1;
  if (FStyle == csDropDownList) SetTextQuiet(FItemIndex >= 0 ? FItems->Get(FItemIndex) : std::string());
  if (FDroppedDown && FList) {
    // Reset before PlaceList, whose Highlight call would otherwise move a stale index to the last
    // item.
    if (FList->FItemIndex >= n) FList->FItemIndex = -1;
    PlaceList();
    FList->Invalidate();
  }
  Invalidate();
  if (GetAccessibilityListener()) AccessibleNotify(ComboListNode(this), TAccessibleEvent::ChildrenChanged);
}

// ---------------------------------------------------------------- opening and closing

void TComboBox::PlaceList() {
  TCustomForm* form = GetParentForm();
  if (!FList || !form || !HandleAllocated()) return;
  TWindowSystem& ws = WindowSystem();
  // The list is a child of the form's window, so the box's corner is needed in the form's
  // coordinates.
  TPoint origin = ws.ClientToTopLevel(GetHandle(), {0, 0});
  int n = FItems->Count();
  const int ih = std::max(1, FList->GetItemHeight());
  // An empty list still shows one blank row.
  const int wanted = std::clamp(n, 1, FDropDownCount);
  // Below the box when the list fits there, else above when it fits there,
  // else shortened on the side with more room: always inside the form.
  const int below = (form->GetClientHeight() - (origin.Y + GetHeight()) - 2) / ih;
  const int above = (origin.Y - 2) / ih;
  bool up = false;
  int rows = wanted;
  if (below < wanted) {
    if (above >= wanted) up = true;
    else {
      up = above > below;
      // With 8 rows wanted, 3 fitting below and 5 above, the list opens upwards with 5. A tie goes
      // below, and one row is the minimum even when neither side has room.
      rows = std::max(1, up ? above : below);
    }
  }
  // Set first, because ClampTop and Highlight both work from FRows.
  FList->FRows = rows;
  int height = rows * ih + 2;
  int top = up ? origin.Y - height : origin.Y + GetHeight();
  FList->SetBounds(origin.X, top, GetWidth(), height);
  FList->ClampTop();
  if (FList->FItemIndex >= 0) FList->Highlight(FList->FItemIndex);
}

void TComboBox::OpenList() {
  if (FDroppedDown || !HandleAllocated() || !GetEnabled()) return;
  if (!WindowSystem().IsWindowVisible(GetHandle())) return;
  TControlTracker alive(this);
  // Runs before anything is measured, so the handler can still fill the items. It may also free
  // the box, open the list itself or destroy the handle, hence the second round of checks.
  DropDown();
  if (alive.Deleted() || FDroppedDown || !HandleAllocated()) return;
  TCustomForm* form = GetParentForm();
  if (!form || !form->HandleAllocated()) return;
  if (!FList) FList = new TComboListBox(this);
  FList->GetFont()->Assign(GetFont());
  FList->FParentWindow = form->GetHandle();
  FList->FTopIndex = 0;
  // The current choice is set before PlaceList, which scrolls it into view.
  FList->FItemIndex = FItemIndex;
  PlaceList();
  FList->CreateHandle();
  TWindowSystem& ws = WindowSystem();
  ws.BringToTop(FList->GetHandle());
  // Must be true before the capture is taken, as the list ignores mouse and capture messages while
  // it is false.
  FDroppedDown = true;
  ws.SetCapture(FList->GetHandle());
  Invalidate();
  AccessibleNotify(ComboListNode(this), TAccessibleEvent::MenuOpened);
}

void TComboBox::CloseList(bool pick) {
  if (!FDroppedDown) return;
  // Cleared first, so that messages caused by destroying the window, and calls made by handlers,
  // find the list already closed.
  FDroppedDown = false;
  int index = FList ? FList->FItemIndex : -1;
  if (FList) FList->DestroyHandle();  // gives the capture up with the window
  Invalidate();
  AccessibleNotify(ComboListNode(this), TAccessibleEvent::MenuClosed);
  TControlTracker alive(this);
  // The closing event comes before Change and Select. The index was read earlier, and UserSelect
  // checks it again in case this handler removed items.
  CloseUp();
  if (alive.Deleted() || !pick || index < 0) return;
  UserSelect(index);
}

void TComboBox::DestroyHandle() {
  // The box leaves its form: the list goes with it, silently.
  if (FDroppedDown) {
    FDroppedDown = false;
    if (FList) FList->DestroyHandle();
  }
  TCustomControl::DestroyHandle();
}

// ---------------------------------------------------------------- user changes

int TComboBox::StepIndex(int from, int delta) const {
  int n = FItems->Count();
  if (n == 0) return -1;
  // With nothing chosen, a step in either direction starts at the first item. Otherwise the result
  // is held at the ends: from 5 by 8 in 10 items gives 9.
  if (from < 0) return 0;
  // A page is DropDownCount rows, which may be any positive int.
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(from) + delta, 0, n - 1));
}

int TComboBox::SearchIndex(int from, char32_t ch) const {
  int n = FItems->Count();
  for (int k = 1; k <= n; ++k) {
    // Starts after the current item and wraps, trying that item last: with 4 items and from = 2
    // the order is 3, 0, 1, 2. Typing a letter again thus cycles through its items.
    int i = ((from < 0 ? -1 : from) + k) % n;
    if (FoldCase(FirstChar(FItems->Get(i))) == FoldCase(ch)) return i;
  }
  return -1;
}

void TComboBox::UserSelect(int index) {
  if (index < 0 || index >= FItems->Count()) return;
  // Change fires only if the index or the text really differs, while Select fires on every pick,
  // even of the same item.
  bool changed = index != FItemIndex || GetText() != FItems->Get(index);
  FItemIndex = index;
  SetTextQuiet(FItems->Get(index));
  TControlTracker alive(this);
  if (changed) Change();
  if (!alive.Deleted()) Select();
}

void TComboBox::EditText(const std::string& text, int caret) {
  // Set here, and the base SetText called below, because SetTextQuiet would send the caret to the
  // end of the text.
  FCaret = caret;
  if (text == GetText()) {
    Invalidate();
    return;
  }
  TCustomControl::SetText(text);
  FItemIndex = MatchIndex(text, false);
  if (FDroppedDown && FList) FList->Highlight(FItemIndex);
  Invalidate();
  Change();
}

void TComboBox::KeyDown(unsigned short& key, TShiftState shift) {
  TControlTracker alive(this);
  TCustomControl::KeyDown(key, shift);
  // The base call may run a handler that frees the box or sets the key to 0 to consume it.
  if (alive.Deleted() || key == 0) return;
  bool alt = shift.Contains(ssAlt);
  // F4 and Alt with an arrow toggle the list. Closing this way takes the highlighted item, unlike
  // Escape.
  if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
    key = 0;
    if (FDroppedDown) CloseList(true);
    else OpenList();
    return;
  }
  bool list = FStyle == csDropDownList;
  if (FDroppedDown && FList) {
    // With the list open, keys move only the highlight, and the text follows when the list closes
    // with a pick. A page is the number of rows on show, which may be less than DropDownCount.
    int rows = FList->FRows;
    switch (key) {
      case VK_ESCAPE: key = 0; return CloseList(false);
      case VK_RETURN: key = 0; return CloseList(true);
      case VK_UP: key = 0; return FList->Highlight(StepIndex(FList->FItemIndex, -1));
      case VK_DOWN: key = 0; return FList->Highlight(StepIndex(FList->FItemIndex, 1));
      case VK_PRIOR: key = 0; return FList->Highlight(StepIndex(FList->FItemIndex, -rows));
      case VK_NEXT: key = 0; return FList->Highlight(StepIndex(FList->FItemIndex, rows));
      case VK_HOME:
        // In an editable box Home and End fall through to the caret handling below.
        if (list) { key = 0; return FList->Highlight(0); }
        break;
      case VK_END:
        if (list) { key = 0; return FList->Highlight(FItems->Count() - 1); }
        break;
      default: break;
    }
  } else {
    int step = 0;
    switch (key) {
      case VK_UP: step = -1; break;
      case VK_DOWN: step = 1; break;
      case VK_PRIOR: step = -FDropDownCount; break;
      case VK_NEXT: step = FDropDownCount; break;
      case VK_LEFT: if (list) step = -1; break;
      case VK_RIGHT: if (list) step = 1; break;
      // A step as long as the list reaches the first item from any index. With no items the step
      // is 0 and the key is not consumed.
      case VK_HOME: if (list) step = -FItems->Count(); break;
      case VK_END: if (list) step = FItems->Count(); break;
      default: break;
    }
    if (step) {
      key = 0;
      return UserSelect(StepIndex(FItemIndex < 0 && step < 0 ? 0 : FItemIndex, step));
    }
  }
  // A pick-only box has no caret, so the editing keys below are for the editable style.
  if (list) return;
  const std::string text = GetText();
  switch (key) {
    case VK_LEFT: key = 0; FCaret = PrevChar(text, FCaret); return Invalidate();
    case VK_RIGHT: key = 0; FCaret = NextChar(text, FCaret); return Invalidate();
    case VK_HOME: key = 0; FCaret = 0; return Invalidate();
    case VK_END: key = 0; FCaret = static_cast<int>(text.size()); return Invalidate();
    case VK_DELETE: {
      key = 0;
      if (FCaret >= static_cast<int>(text.size())) return;
      int end = NextChar(text, FCaret);
      return EditText(text.substr(0, static_cast<std::size_t>(FCaret)) + text.substr(static_cast<std::size_t>(end)), FCaret);
    }
    default: break;
  }
}

void TComboBox::KeyPress(char32_t& key) {
  TControlTracker alive(this);
  TCustomControl::KeyPress(key);
  // Enter, Escape and Tab also arrive as characters and must not be inserted or searched for.
  if (alive.Deleted() || key == 0 || key == U'\r' || key == 27 || key == U'\t') return;
  if (FStyle == csDropDownList) {
    if (key < 32) return;
    // Typing moves the highlight while the list is open, but chooses at once, with events, while
    // it is closed.
    if (FDroppedDown && FList) {
      int index = SearchIndex(FList->FItemIndex, key);
      if (index >= 0) FList->Highlight(index);
    } else {
      int index = SearchIndex(FItemIndex, key);
      if (index >= 0) UserSelect(index);
    }
    return;
  }
  const std::string text = GetText();
  auto caret = static_cast<std::size_t>(std::clamp(FCaret, 0, static_cast<int>(text.size())));
  if (key == U'\b') {
    if (caret == 0) return;
    // Removes a whole character, not a byte: a two-byte letter before caret 2 goes entirely and
    // the caret lands at 0.
    auto start = static_cast<std::size_t>(PrevChar(text, static_cast<int>(caret)));
    return EditText(text.substr(0, start) + text.substr(caret), static_cast<int>(start));
  }
  if (key < 32 || key == 127) return;
  std::string ch = EncodeUtf8(key);
  // The caret counts bytes, so it advances by the encoded length, 2 for a two-byte letter.
  EditText(text.substr(0, caret) + ch + text.substr(caret), static_cast<int>(caret + ch.size()));
}

void TComboBox::WMLButtonDown(TMessage& m) {
  TControlTracker alive(this);
  TCustomControl::WMLButtonDown(m);  // focuses the box, then MouseDown
  if (alive.Deleted() || !GetEnabled() || HasState(csDesigning)) return;
  int x = PointX(m.LParam);
  // A pick-only box opens from a click anywhere on it, as there is no caret to place.
  if (FStyle == csDropDownList || x >= ButtonRect().Left) {
    if (FDroppedDown) CloseList(false);
    else OpenList();
    return;
  }
  FCaret = CaretFromX(x);
  Invalidate();
}

void TComboBox::WMLButtonDblClk(TMessage& m) {
  if (FDroppedDown) return;
  TControlTracker alive(this);
  TCustomControl::WMLButtonDblClk(m);
  if (alive.Deleted() || !GetEnabled() || HasState(csDesigning)) return;
  // The second press of a quick pair arrives as a double click instead of a press, so it has to be
  // able to open the list too.
  if (FStyle == csDropDownList || PointX(m.LParam) >= ButtonRect().Left) OpenList();
}

void TComboBox::Dispatch(TMessage& m) {
  if (m.Msg != WM_MOUSEWHEEL) return TCustomControl::Dispatch(m);
  // The delta is the signed high word, so the cast to 16 bits is what makes a turn towards the
  // user negative. Its size is not used: each message counts as one notch.
  auto delta = static_cast<std::int16_t>(HiWord(static_cast<LPARAM>(m.WParam)));
  if (delta == 0) return;
  int notches = delta > 0 ? -1 : 1;  // wheel away from the user: up the list
  if (FDroppedDown && FList) return FList->ScrollBy(notches * kWheelRows);
  // Over the closed box the wheel picks the next or previous item.
  if (GetEnabled() && !HasState(csDesigning))
    UserSelect(StepIndex(FItemIndex < 0 && notches < 0 ? 0 : FItemIndex, notches));
}

void TComboBox::WMSetFocus(TMessage& m) {
  TControlTracker alive(this);
  TCustomControl::WMSetFocus(m);
  // The caret and the highlight are drawn only with the focus, so a focus change needs a repaint.
  if (!alive.Deleted()) Invalidate();
}

void TComboBox::WMKillFocus(TMessage& m) {
  TCustomControl::WMKillFocus(m);
  Invalidate();
  // Last, because the closing handler may free the box. Losing the focus never picks the
  // highlighted item.
  CloseList(false);
}

void TComboBox::CmEnabledChanged(TMessage& m) {
  TCustomControl::CmEnabledChanged(m);
  if (!GetEnabled()) CloseList(false);
}

void TComboBox::CmVisibleChanged(TMessage& m) {
  TCustomControl::CmVisibleChanged(m);
  if (!GetVisible()) CloseList(false);
}

void TComboBox::Change() {
  if (FOnChange) FOnChange(this);
}
void TComboBox::Select() {
  if (FOnSelect) FOnSelect(this);
}
void TComboBox::DropDown() {
  if (FOnDropDown) FOnDropDown(this);
}
void TComboBox::CloseUp() {
  if (FOnCloseUp) FOnCloseUp(this);
}

// ---------------------------------------------------------------- painting

int DropButtonWidthFor(int innerHeight) {
  // The button is square up to kDropButtonWidth, then grows by a third of the extra height: 12
  // pixels more make it 4 wider. A negative height gives 0.
  if (innerHeight <= kDropButtonWidth) return std::max(0, innerHeight);
  return kDropButtonWidth + (innerHeight - kDropButtonWidth) / 3;
}

// Measures every item on each call, so ButtonRect asks for it only when the button would exceed
// its normal width.
int TComboBox::WidestText() const {
  TCanvas* c = GetCanvas();
  int widest = c->TextWidth(GetText());
  for (int i = 0; i < FItems->Count(); ++i) widest = std::max(widest, c->TextWidth(FItems->Get(i)));
  return widest;
}

TRect TComboBox::ButtonRect() const {
  TRect inner = Rect(kEditBorder, kEditBorder, GetWidth() - kEditBorder, GetHeight() - kEditBorder);
  // The width wanted from the height is cut to what the widest text leaves free, but not below
  // kDropButtonWidth. If text and padding need 70 of 100 pixels, the button gets at most 30, or
  // kDropButtonWidth if that is more.
  int side = DropButtonWidthFor(inner.Height());
  // A larger button never takes room the texts need: layouts size a box for
  // its widest text plus the margin of the button at the default font.
  if (side > kDropButtonWidth)
    side = std::max(kDropButtonWidth, std::min(side, inner.Width() - kEditPadding - WidestText()));
  // Right to left the button stands at the start of the line, on the left.
  if (UseRightToLeftReading()) return Rect(inner.Left, inner.Top, std::min(inner.Right, inner.Left + side), inner.Bottom);
  return Rect(std::max(inner.Left, inner.Right - side), inner.Top, inner.Right, inner.Bottom);
}

TRect TComboBox::TextArea() const {
  // Takes what the button leaves, so the text area shifts whenever the button's width or side
  // does.
  TRect b = ButtonRect();
  if (UseRightToLeftReading()) return Rect(b.Right, kEditBorder, GetWidth() - kEditBorder, GetHeight() - kEditBorder);
  return Rect(kEditBorder, kEditBorder, b.Left, GetHeight() - kEditBorder);
}

int TComboBox::CaretFromX(int x) const {
  const std::string text = GetText();
  TRect area = TextArea();
  // Turns the mouse position into a distance from the start of the text, undoing the scroll that
  // Paint applied.
  int target = x - (area.Left + kEditPadding) + FScrollX;
  int best = 0, bestDistance = std::abs(target);
  for (int i = NextChar(text, 0); i > 0; i = i < static_cast<int>(text.size()) ? NextChar(text, i) : 0) {
    // Compares the width up to each character's end with the target. For edges at 0, 8 and 14, a
    // target of 10 picks 8; a tie keeps the earlier edge. Empty text skips the loop and gives 0.
    int d = std::abs(GetCanvas()->TextWidth(text.substr(0, static_cast<std::size_t>(i))) - target);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
    if (i >= static_cast<int>(text.size())) break;
  }
  return best;
}

void TComboBox::Paint() {
  TCanvas* c = GetCanvas();
  bool enabled = GetEnabled();
  bool focused = Focused();
  TRect r = GetClientRect();
  TTheme& theme = CurrentTheme();
  if (!enabled) {
    c->GetBrush()->SetColor(clBtnFace);
    c->FillRect(r);
  }
  theme.DrawBox(c, r, enabled ? GetColor() : clBtnFace, TThemeState{enabled, FDroppedDown, focused, false},
                GetParent() ? GetParent()->GetColor() : clNone);

  TRect b = ButtonRect();
  if (!b.IsEmpty()) {
    TRect edge = b;
    theme.DrawSmallButton(c, edge, tgDropDown, clBtnFace, TThemeState{enabled, FDroppedDown, focused, false});
    // The classic arrow is placed on the whole button, the flat one inside its face.
    theme.DrawGlyph(c, theme.IsClassic() ? b : edge, tgDropDown,
                    enabled ? theme.Role(crButtonText) : theme.Role(crDisabled), FDroppedDown);
  }

  TRect area = TextArea();
  if (area.IsEmpty()) return;
  const std::string text = GetText();
  TColor textColor = enabled ? GetFont()->GetColor() : theme.Role(crDisabled);
  bool editable = FStyle == csDropDown;
  // The highlight marks the focus in a pick-only box. It is left off while the list is open, where
  // the highlighted row takes over.
  if (!editable && focused && !FDroppedDown) {
    TRect h = Rect(area.Left + 1, area.Top + 1, area.Right - 1, area.Bottom - 1);
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(clHighlight);
    c->FillRect(h);
    textColor = clHighlightText;
  }
  int left = area.Left + kEditPadding;
  int width = std::max(0, area.Width() - 2 * kEditPadding);
  int caretX = 0;
  if (editable) {
    // The caret's x is the width of the text before it. With 100 pixels of room and the caret at
    // 130, the scroll becomes 30; CaretFromX reads the same FScrollX later.
    caretX = c->TextWidth(text.substr(0, static_cast<std::size_t>(std::clamp(FCaret, 0, static_cast<int>(text.size())))));
    // Scrolls just enough to keep the caret in the box.
    if (caretX - FScrollX > width) FScrollX = caretX - width;
    if (caretX < FScrollX) FScrollX = caretX;
  } else {
    FScrollX = 0;
  }
  int top = area.Top + kEditPadding;
  c->GetFont()->SetColor(textColor);
  // A clear brush lets the highlight drawn above show behind the text.
  c->GetBrush()->SetStyle(bsClear);
  // Right to left, a pick-only box shows its text at the right.
  const int shift = !editable && UseRightToLeftReading() ? std::max(0, width - c->TextWidth(text)) : 0;
  c->TextRect(Rect(left, area.Top, left + width + 1, area.Bottom), left - FScrollX + shift, top, text);
  if (editable && focused) {
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(textColor);
    int x = left + caretX - FScrollX;
    c->FillRect(Rect(x, top, x + 1, top + c->TextHeight(text)));
  }
}

// ---------------------------------------------------------------- published

static const bool kComboTypes = [] {
  // Runs during static initialisation; the constant exists only to trigger it. It stands above
  // kComboInfo because statics in one file are initialised in order, so the style names are
  // registered before the class is declared.
  RegisterEnumType<TComboBoxStyle>("TComboBoxStyle", {"csDropDown", "csDropDownList"});
  return true;
}();

// Caption is an alias of Text and is never stored. Text itself is stored only for the editable
// style; a pick-only box gets its text back from Items and ItemIndex in Loaded.
static const TClassInfo& kComboInfo =
    DeclareClass<TComboBox, TCustomControl>("TComboBox")
        .Property("Caption", &TComboBox::GetText, &TComboBox::SetText)
        .StoredIf([](const TComboBox*) { return false; })
        .Property("Color", &TComboBox::GetColor, &TComboBox::SetColor)
        .Type("TColor")
        .Default(static_cast<int>(clWindow))
        .StoredIf([](const TComboBox* c) { return !c->GetParentColor(); })
        .Property("TabStop", &TComboBox::GetTabStop, &TComboBox::SetTabStop)
        .Default(TValue(true))
        .Property("Style", &TComboBox::GetStyle, &TComboBox::SetStyle)
        .Default(static_cast<int>(csDropDown))
        .Property("DropDownCount", &TComboBox::GetDropDownCount, &TComboBox::SetDropDownCount)
        .Default(8)
        .Property("Items", &TComboBox::GetItems, &TComboBox::SetItems)
        .Property("ItemIndex", &TComboBox::GetItemIndex, &TComboBox::SetItemIndex)
        .Default(-1)
        .Property("Text", &TComboBox::GetText, &TComboBox::SetText)
        .Default(TValue(std::string()))
        .StoredIf([](const TComboBox* c) { return c->GetStyle() == csDropDown; })
        .Creatable()
        .Property("OnChange", &TComboBox::GetOnChange, &TComboBox::SetOnChange)
        .Property("OnCloseUp", &TComboBox::GetOnCloseUp, &TComboBox::SetOnCloseUp)
        .Property("OnDropDown", &TComboBox::GetOnDropDown, &TComboBox::SetOnDropDown)
        .Property("OnSelect", &TComboBox::GetOnSelect, &TComboBox::SetOnSelect);

}  // namespace plat
