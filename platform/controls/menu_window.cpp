/*
 * Runs the open levels of a pop-up menu as a stack of child windows, the deepest at the back. Open
 * measures the root items and makes the first window, Activate adds a level beside a row, and
 * CloseFrom takes levels off the back, so a sub-menu goes before the level it hangs from. Mouse
 * messages enter at LevelMessage, turn into top-level client coordinates and go on to Pointer;
 * keys go to the deepest level through KeyDown and Char. Both paths meet in Activate, which opens
 * a sub-menu or picks. Row numbers count visible items and hold only until the level is measured
 * again.
 */
#include "platform/controls/menu_window.h"

#include <algorithm>

#include "platform/controls/accessible.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/theme.h"
#include "platform/winapi/winapi.h"

namespace plat {

namespace {

constexpr int kFrame = 3;         // a dark line and two pixels of menu colour
constexpr int kSeparatorHeight = 9;
constexpr int kRowPadding = 8;    // above and below the text, together
constexpr int kShortCutGap = 24;  // between the caption and the shortcut
constexpr int kArrowWidth = 14;
constexpr int kRightPadding = 6;

// Folds A to Z only; another letter must be typed exactly as GetHotkey returns it.
char32_t LowerAscii(char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Uses the font now set on the canvas, so callers set FFont first. A text height of 13 gives 21;
// one of 8 would give 16 and is raised to 18.
int RowHeight(const TCanvas& canvas) { return std::max(canvas.TextHeight("Ag") + kRowPadding, 18); }

// Bytes of the UTF-8 character starting at s[i].
std::size_t CharLength(const std::string& s, std::size_t i) {
  // A plain char may be signed, and a lead byte such as 0xC3 would then compare as negative and
  // count as one byte.
  const auto b = static_cast<unsigned char>(s[i]);
  std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  // A character cut off at the end of the string counts only the bytes that are there; i must lie
  // inside the string.
  return std::min(n, s.size() - i);
}

}  // namespace

TMenuChain::TMenuChain(TPopupMenu* menu)
    : FMenu(menu), FFont(std::make_unique<TFont>()), FBoldFont(std::make_unique<TFont>()),
      FAlive(std::make_shared<bool>(true)) {
  FBoldFont->SetStyle(TFontStyles{fsBold});
}

// The flag drops before the windows go, so a holder of AliveFlag that runs during Close already
// sees the chain as gone.
TMenuChain::~TMenuChain() {
  *FAlive = false;
  Close();
}

bool TMenuChain::Showing() const {
  if (FLevels.empty()) return false;
  TWindowSystem& ws = WindowSystem();
  return ws.IsWindow(FLevels.front().Window) && ws.IsWindowVisible(FLevels.front().Window);
}

// Hidden sub-items do not count: an item with nothing visible below it is picked like a plain one
// instead of opening an empty level.
bool TMenuChain::HasSubMenu(const TMenuItem* item) {
  for (int i = 0; i < item->GetCount(); ++i)
    if (item->GetItem(i)->GetVisible()) return true;
  return false;
}

// Appends to Rows, so the caller hands in a level whose Rows are empty. Sets the size with the
// origin at 0, 0; OpenLevel and Relayout then place it.
void TMenuChain::Measure(TLevel& level) const {
  TCanvas canvas;
  canvas.SetFont(FFont.get());
  const int rowHeight = RowHeight(canvas);
  int captionWidth = 0, shortCutWidth = 0;
  bool arrows = false;
  int y = kFrame;
  for (int i = 0; i < level.Item->GetCount(); ++i) {
    TMenuItem* item = level.Item->GetItem(i);
    if (!item->GetVisible()) continue;
    const int h = item->IsLine() ? kSeparatorHeight : rowHeight;
    // Right stays 0 until the widest row is known and is filled in after the loop.
    level.Rows.push_back({item, Rect(kFrame, y, 0, y + h)});
    y += h;
    if (item->IsLine()) continue;
    // The default item is drawn in bold, so it is measured in bold too, or its caption could run
    // into the shortcut.
    canvas.SetFont(item->GetDefault() ? FBoldFont.get() : FFont.get());
    captionWidth = std::max(captionWidth, canvas.TextWidth(StripHotkey(item->GetCaption())));
    canvas.SetFont(FFont.get());
    if (item->GetShortCut()) shortCutWidth = std::max(shortCutWidth, canvas.TextWidth(ShortCutToText(item->GetShortCut())));
    if (HasSubMenu(item)) arrows = true;
  }
  // The leading rowHeight is the square column for the check mark. With a row height of 21, a
  // caption of 80, a shortcut of 40 and an arrow: 21 + 80 + 24 + 40 + 14 + 6 = 185.
  int width = rowHeight + captionWidth + (shortCutWidth ? kShortCutGap + shortCutWidth : 0) +
              (arrows ? kArrowWidth : 0) + kRightPadding;
  width = std::max(width, 60);
  for (TRow& r : level.Rows) r.Bounds.Right = kFrame + width;
  // y already contains the top frame, so just the bottom one is added; the width needs both sides.
  level.Bounds = Bounds(0, 0, width + 2 * kFrame, y + kFrame);
}

bool TMenuChain::Open(HWND top, TPoint at, TPopupAlignment alignment) {
  Close();
  // Set after Close, which resets it to 0, and before OpenLevel, which reads the client area from
  // it and makes it the parent.
  FTop = top;
  FOpenedAt = at;
  FDragged = false;
  if (!OpenLevel(FMenu->GetItems(), Rect(at.X, at.Y, at.X, at.Y), false, alignment, false)) {
    FTop = 0;
    return false;
  }
  return true;
}

// Builds the level aside and adds it to FLevels once its window exists, so a failure leaves the
// open levels as they were. The anchor is a bare point for the first level and the parent row for
// a sub-menu, in top-level client coordinates.
bool TMenuChain::OpenLevel(TMenuItem* item, TRect anchor, bool sideways, TPopupAlignment alignment,
                           bool selectFirst) {
  TLevel level;
  level.Item = item;
  Measure(level);
  if (level.Rows.empty()) return false;
  TWindowSystem& ws = WindowSystem();
  const TRect area = ws.GetClientRect(FTop);
  const int w = level.Bounds.Width(), h = level.Bounds.Height();
  int x = 0, y = 0;
  if (!sideways) {
    // With the point at 100 and a width of 80, the left edge is 20 for paRight, 60 for paCenter
    // and 100 for paLeft.
    x = alignment == paRight ? anchor.Left - w : alignment == paCenter ? anchor.Left - w / 2 : anchor.Left;
    if (alignment == paLeft && x + w > area.Right) x = anchor.Left - w;
    y = anchor.Top;
    // Without room below, the menu stands on the point instead of hanging from it.
    if (y + h > area.Bottom) y = anchor.Top - h;
  } else {
    // Beside its item, to the right unless there is no room.
    x = anchor.Right - 2;
    if (x + w > area.Right) x = anchor.Left - w + 2;
    // The first row starts kFrame below the window's top, so this puts it level with the parent
    // row.
    y = anchor.Top - kFrame;
    if (y + h > area.Bottom) y = area.Bottom - h;
  }
  // The outer max wins when the menu is larger than the area: it starts at 0 and its far end is
  // cut off.
  x = std::max(0, std::min(x, area.Right - w));
  y = std::max(0, std::min(y, area.Bottom - h));
  level.Bounds = Bounds(x, y, w, h);
  if (selectFirst) level.Hot = NextPickable(level, -1, 1);

  // The procedure needs the handle before CreateWindow has returned it, so both share this cell.
  // Messages sent during creation carry 0, match no level and are dropped by LevelMessage.
  auto self = std::make_shared<HWND>(0);
  TCreateParams params;
  params.Parent = FTop;
  params.Bounds = level.Bounds;
  // Holds a bare pointer to the chain, which is why the destructor closes the windows.
  params.Proc = [this, self](TMessage& m) { LevelMessage(*self, m); };
  level.Window = ws.CreateWindow(params);
  if (!level.Window) return false;
  *self = level.Window;
  ws.BringToTop(level.Window);
  // May move the whole vector: references to a TLevel taken before this call are invalid after it.
  FLevels.push_back(std::move(level));
  return true;
}

void TMenuChain::Close() { CloseFrom(0); }

void TMenuChain::Repaint() {
  TWindowSystem& ws = WindowSystem();
  for (const TLevel& l : FLevels)
    if (ws.IsWindow(l.Window)) ws.InvalidateRect(l.Window, nullptr, true);
}

bool TMenuChain::Relayout() {
  TWindowSystem& ws = WindowSystem();
  const TRect area = FTop ? ws.GetClientRect(FTop) : TRect{};
  for (std::size_t i = 0; i < FLevels.size(); ++i) {
    TLevel& l = FLevels[i];
    // Kept as an item, not a row number, because showing or hiding an item shifts the rows below
    // it.
    TMenuItem* hot = l.Hot >= 0 ? l.Rows[static_cast<std::size_t>(l.Hot)].Item : nullptr;
    const TPoint at{l.Bounds.Left, l.Bounds.Top};
    l.Rows.clear();
    Measure(l);
    if (l.Rows.empty()) {
      // The level has nothing left to show, so it closes with those below it; the chain survives
      // unless this was the first level.
      CloseFrom(static_cast<int>(i));
      return !FLevels.empty();
    }
    const int w = l.Bounds.Width(), h = l.Bounds.Height();
    // Keeps the old top-left corner, moved only as far as the new size needs to fit the area.
    l.Bounds = Bounds(std::max(0, std::min(at.X, area.Right - w)), std::max(0, std::min(at.Y, area.Bottom - h)), w, h);
    l.Hot = -1;
    for (std::size_t r = 0; r < l.Rows.size(); ++r)
      if (l.Rows[r].Item == hot) l.Hot = static_cast<int>(r);
    if (ws.IsWindow(l.Window)) {
      ws.MoveWindow(l.Window, l.Bounds);
      ws.InvalidateRect(l.Window, nullptr, true);
    }
    // The next level hangs from this level's highlighted row.
    if (i + 1 < FLevels.size() && (l.Hot < 0 || l.Rows[static_cast<std::size_t>(l.Hot)].Item != FLevels[i + 1].Item)) {
      // Leaves the loop as well, since no deeper level remains to measure.
      CloseFrom(static_cast<int>(i) + 1);
      break;
    }
  }
  return true;
}

// A negative level closes everything, as 0 does.
void TMenuChain::CloseFrom(int level) {
  TWindowSystem& ws = WindowSystem();
  while (static_cast<int>(FLevels.size()) > std::max(level, 0)) {
    HWND w = FLevels.back().Window;
    // Removed before its window is destroyed, so messages sent during the destruction find no
    // level in LevelOf.
    FLevels.pop_back();
    if (ws.IsWindow(w)) ws.DestroyWindow(w);
  }
  if (FLevels.empty()) FTop = 0;
}

int TMenuChain::LevelOf(HWND window) const {
  for (std::size_t i = 0; i < FLevels.size(); ++i)
    if (FLevels[i].Window == window) return static_cast<int>(i);
  return -1;
}

TMenuItem* TMenuChain::LevelItem(int level) const {
  return level >= 0 && level < Levels() ? FLevels[static_cast<std::size_t>(level)].Item : nullptr;
}

TMenuItem* TMenuChain::Highlighted(int level) const {
  if (level < 0 || level >= Levels()) return nullptr;
  const TLevel& l = FLevels[static_cast<std::size_t>(level)];
  return l.Hot >= 0 ? l.Rows[static_cast<std::size_t>(l.Hot)].Item : nullptr;
}

TRect TMenuChain::LevelBounds(int level) const {
  return level >= 0 && level < Levels() ? FLevels[static_cast<std::size_t>(level)].Bounds : TRect{};
}

TRect TMenuChain::ItemBounds(const TMenuItem* item) const {
  for (const TLevel& l : FLevels)
    for (const TRow& r : l.Rows)
      if (r.Item == item) return r.Bounds.Offset(l.Bounds.Left, l.Bounds.Top);
  return {};
}

int TMenuChain::RowAt(const TLevel& level, TPoint client) const {
  for (std::size_t i = 0; i < level.Rows.size(); ++i)
    if (level.Rows[i].Bounds.Contains(client)) return static_cast<int>(i);
  return -1;
}

// Tries up to n rows from `from`, wrapping at both ends, and returns -1 when none can be picked.
// The last try is `from` itself, so a lone pickable row keeps the highlight. A negative `from`
// starts outside the list: going down finds the first row, going up the last.
int TMenuChain::NextPickable(const TLevel& level, int from, int step) const {
  const int n = static_cast<int>(level.Rows.size());
  if (n == 0) return -1;
  int start = from < 0 ? (step > 0 ? -1 : n) : from;
  for (int k = 1; k <= n; ++k) {
    // The remainder of a negative number is negative in C++, hence the second one: from row 0 of 4
    // upwards, -1 becomes 3.
    const int i = ((start + k * step) % n + n) % n;
    if (level.Rows[static_cast<std::size_t>(i)].Item->CanPick()) return i;
  }
  return -1;
}

// A row of -1 clears the highlight. The early return keeps mouse moves within one row from
// repainting and notifying again.
void TMenuChain::SetHot(int level, int row) {
  TLevel& l = FLevels[static_cast<std::size_t>(level)];
  if (l.Hot == row) return;
  l.Hot = row;
  WindowSystem().InvalidateRect(l.Window, nullptr, true);
  // A reader follows the highlight as it follows the focus.
  if (row >= 0 && row < static_cast<int>(l.Rows.size()))
    AccessibleNotify(l.Rows[static_cast<std::size_t>(row)].Item->GetAccessible(), TAccessibleEvent::Focus);
}

// Level and row must be valid. After a pick the chain may no longer exist, so the callers do
// nothing but return.
void TMenuChain::Activate(int level, int row, bool byKeyboard) {
  TMenuItem* item = FLevels[static_cast<std::size_t>(level)].Rows[static_cast<std::size_t>(row)].Item;
  if (!item->CanPick()) return;
  if (!HasSubMenu(item)) return Pick(item);
  SetHot(level, row);
  // The sub-menu is already open and stays; the keyboard just moves into it if it has no highlight
  // yet.
  if (level + 1 < Levels() && FLevels[static_cast<std::size_t>(level + 1)].Item == item) {
    TLevel& sub = FLevels[static_cast<std::size_t>(level + 1)];
    if (byKeyboard && sub.Hot < 0) SetHot(level + 1, NextPickable(sub, -1, 1));
    return;
  }
  CloseFrom(level + 1);
  const TLevel& l = FLevels[static_cast<std::size_t>(level)];
  // Copied out before OpenLevel, which may move the levels in memory. The anchor takes its height
  // from the row but its sides from the whole window, so the sub-menu sits at the window's edge.
  const TRect anchor = l.Rows[static_cast<std::size_t>(row)].Bounds.Offset(l.Bounds.Left, l.Bounds.Top);
  OpenLevel(item, Rect(l.Bounds.Left, anchor.Top, l.Bounds.Right, anchor.Bottom), true, paLeft, byKeyboard);
}

void TMenuChain::Pick(TMenuItem* item) {
  // The menu is gone before the handler runs, which may free it.
  FMenu->CloseMenu();
  // The last step on purpose: no member may be touched once the handler has run.
  item->Click();
}

// Keys listed here count as handled even when they change nothing, such as Left on the first
// level, so they do not reach the form behind the menu.
bool TMenuChain::KeyDown(unsigned short key) {
  if (FLevels.empty()) return false;
  const int d = Levels() - 1;
  TLevel& l = FLevels.back();
  switch (key) {
    case VK_DOWN: SetHot(d, NextPickable(l, l.Hot, 1)); return true;
    case VK_UP: SetHot(d, NextPickable(l, l.Hot, -1)); return true;
    case VK_HOME: SetHot(d, NextPickable(l, -1, 1)); return true;
    case VK_END: SetHot(d, NextPickable(l, -1, -1)); return true;
    case VK_RIGHT:
      // A plain item is not picked by Right; that takes Return or Space.
      if (l.Hot >= 0 && HasSubMenu(l.Rows[static_cast<std::size_t>(l.Hot)].Item)) Activate(d, l.Hot, true);
      return true;
    case VK_LEFT:
      if (d > 0) CloseFrom(d);
      return true;
    case VK_RETURN:
    case VK_SPACE:
      if (l.Hot >= 0) Activate(d, l.Hot, true);
      return true;
    case VK_ESCAPE:
      if (d > 0) CloseFrom(d);
      else FMenu->CloseMenu();
      return true;
    default: return false;
  }
}

void TMenuChain::Char(char32_t ch) {
  if (FLevels.empty()) return;
  const char32_t c = LowerAscii(ch);
  if (c == 0) return;
  const int d = Levels() - 1;
  const TLevel& l = FLevels.back();
  std::vector<int> matches;
  for (std::size_t i = 0; i < l.Rows.size(); ++i) {
    const TMenuItem* item = l.Rows[i].Item;
    if (item->CanPick() && GetHotkey(item->GetCaption()) == c) matches.push_back(static_cast<int>(i));
  }
  // A letter that fits one item acts at once, on a sub-menu as well as on a plain item.
  if (matches.size() == 1) return Activate(d, matches.front(), true);
  if (matches.empty()) return;
  // Several items share the letter: each press moves on to the next one.
  auto next = std::upper_bound(matches.begin(), matches.end(), l.Hot);
  // The matches are in rising row order. With rows 1, 4 and 6, a highlight on 4 moves to 6, and
  // one on 6 wraps to 1, where no highlight (-1) also leads.
  SetHot(d, next == matches.end() ? matches.front() : *next);
}

void TMenuChain::LevelMessage(HWND window, TMessage& m) {
  const int index = LevelOf(window);
  if (index < 0) return;
  TWindowSystem& ws = WindowSystem();
  if (m.Msg == WM_PAINT) {
    TPaintStruct ps;
    ws.BeginPaint(window, ps);
    TCanvas canvas;
    canvas.SetHandle(ps.Dc);
    Paint(FLevels[static_cast<std::size_t>(index)], canvas);
    // The canvas lets go of the device context before EndPaint ends its use.
    canvas.SetHandle(nullptr);
    ws.EndPaint(window, ps);
    return;
  }
  const bool move = m.Msg == WM_MOUSEMOVE;
  const bool press = m.Msg == WM_LBUTTONDOWN || m.Msg == WM_RBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK ||
                     m.Msg == WM_RBUTTONDBLCLK;
  const bool release = m.Msg == WM_LBUTTONUP || m.Msg == WM_RBUTTONUP;
  if (!move && !press && !release) return;
  // The pointer may be over another level (the mouse is captured by the
  // level that was pressed): the deepest level under it takes the event.
  const TRect& from = FLevels[static_cast<std::size_t>(index)].Bounds;
  // Adding the window's origin also holds for a captured pointer outside it: at -5, 20 in a level
  // placed at 100, 50 the point is 95, 70. Presses go in as hovers, since a pick waits for the
  // release.
  Pointer({PointX(m.LParam) + from.Left, PointY(m.LParam) + from.Top}, release);
}

bool TMenuChain::Pointer(TPoint p, bool release) {
  int level = -1;
  // Searches from the deepest level, which lies on top where a sub-menu overlaps its parent.
  for (int i = Levels() - 1; i >= 0 && level < 0; --i)
    if (FLevels[static_cast<std::size_t>(i)].Bounds.Contains(p)) level = i;
  if (level < 0) return false;
  const TLevel& l = FLevels[static_cast<std::size_t>(level)];
  const int row = RowAt(l, {p.X - l.Bounds.Left, p.Y - l.Bounds.Top});
  const bool pickable = row >= 0 && l.Rows[static_cast<std::size_t>(row)].Item->CanPick();
  // A release on a separator, a disabled item or the frame is used up and leaves the menu open.
  if (release) {
    if (pickable) Activate(level, row, false);
    return true;
  }
  // Staying on the same row must not reach CloseFrom, or each move would close and reopen its
  // sub-menu.
  if (row == l.Hot && pickable) return true;
  CloseFrom(level + 1);
  if (!pickable) {
    SetHot(level, -1);
    return true;
  }
  SetHot(level, row);
  if (HasSubMenu(l.Rows[static_cast<std::size_t>(row)].Item)) Activate(level, row, false);
  return true;
}

void TMenuChain::DragTo(TPoint p) {
  // Once set it stays set, even if the pointer returns to the start; until then a click that
  // merely opened the menu highlights nothing.
  if (p != FOpenedAt) FDragged = true;
  if (FDragged) Pointer(p, false);
}

bool TMenuChain::DragReleaseOnRow(TPoint p) const {
  if (!FDragged) return false;
  for (const TLevel& l : FLevels)
    if (l.Bounds.Contains(p)) return RowAt(l, {p.X - l.Bounds.Left, p.Y - l.Bounds.Top}) >= 0;
  return false;
}

void TMenuChain::Paint(const TLevel& level, TCanvas& canvas) const {
  const TRect all = Rect(0, 0, level.Bounds.Width(), level.Bounds.Height());
  TTheme& theme = CurrentTheme();
  theme.DrawMenu(&canvas, all);
  canvas.SetFont(FFont.get());
  // Must match the height Measure used, because the captions start this far from the row's left
  // edge.
  const int rowHeight = RowHeight(canvas);
  for (std::size_t i = 0; i < level.Rows.size(); ++i) {
    const TRow& row = level.Rows[i];
    const TMenuItem* item = row.Item;
    const TRect& r = row.Bounds;
    if (item->IsLine()) {
      theme.DrawMenuSeparator(&canvas, r);
      continue;
    }
    const bool hot = static_cast<int>(i) == level.Hot;
    // Disabled wins over highlighted, so such an item keeps its grey text.
    TColor text = !item->GetEnabled() ? theme.Role(crDisabled) : hot ? clHighlightText : clMenuText;
    if (hot) theme.DrawMenuHot(&canvas, r);
    // A clear brush lets the highlight show through behind the text.
    canvas.GetBrush()->SetStyle(bsClear);
    canvas.SetFont(item->GetDefault() ? FBoldFont.get() : FFont.get());
    canvas.GetFont()->SetColor(text);
    const int textTop = r.Top + (r.Height() - canvas.TextHeight("Ag")) / 2;
    if (item->GetChecked()) {
      theme.DrawGlyph(&canvas, Rect(r.Left, textTop, r.Left + rowHeight, textTop + canvas.TextHeight("Ag")),
                      item->GetRadioItem() ? tgRadio : tgCheck, text, false);
      canvas.GetBrush()->SetStyle(bsClear);
    }
    int at = -1;
    const std::string caption = StripHotkey(item->GetCaption(), &at);
    const int x = r.Left + rowHeight;
    canvas.TextOut(x, textTop, caption);
    // `at` is a byte position in the stripped caption, -1 for none; one at the very end has no
    // character to underline.
    if (at >= 0 && static_cast<std::size_t>(at) < caption.size()) {
      const int ux = x + canvas.TextWidth(caption.substr(0, static_cast<std::size_t>(at)));
      const int uw = canvas.TextWidth(caption.substr(static_cast<std::size_t>(at), CharLength(caption, at)));
      const int uy = textTop + canvas.TextHeight("Ag") - 2;
      // FillRect needs a solid brush for the underline; it is cleared again before the shortcut is
      // drawn.
      canvas.GetBrush()->SetStyle(bsSolid);
      canvas.GetBrush()->SetColor(text);
      canvas.FillRect(Rect(ux, uy, ux + uw, uy + 1));
      canvas.GetBrush()->SetStyle(bsClear);
    }
    canvas.SetFont(FFont.get());
    canvas.GetFont()->SetColor(text);
    const bool arrow = HasSubMenu(item);
    if (item->GetShortCut()) {
      const std::string keys = ShortCutToText(item->GetShortCut());
      // Right-aligned, leaving space for the arrow only on rows that have one. With r.Right at 188
      // and a text of 40 it starts at 142, or at 128 beside an arrow.
      canvas.TextOut(r.Right - kRightPadding - (arrow ? kArrowWidth : 0) - canvas.TextWidth(keys), textTop, keys);
    }
    if (arrow)
      theme.DrawGlyph(&canvas, Rect(r.Right - kRightPadding - kArrowWidth, r.Top, r.Right - kRightPadding, r.Bottom),
                      tgSubMenu, text, false);
  }
}

}  // namespace plat
