/*
 * Edits and draws UTF-8 text in one or several lines. Caret, selection and line positions count
 * characters, and FBounds turns them into byte offsets, so TextStored has to run after a new text
 * is stored and before a position is used. Typed and deleted text goes through UserReplace, which
 * applies the read-only and length rules, and then Replace, which stores it, moves the caret,
 * scrolls, repaints and fires OnChange. Caret moves go through MoveCaret. Painting and hit testing
 * share Lines, XOf and TextShift, so a click lands on the character drawn there.
 */
#include "platform/controls/edit_base.h"

#include <algorithm>
#include <cstdlib>

#include "platform/classes/properties.h"
#include "platform/controls/metrics.h"
#include "platform/graphics/theme.h"
#include "platform/system/sysutils.h"
#include "platform/winapi/winapi.h"

namespace plat {

namespace {

// True for ASCII too: just the bytes 10xxxxxx, which continue a character, fail. In C3 A9 the
// first byte gives C0 and counts, the second gives 80 and does not.
bool IsLeadByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// Counts as TextStored does: a continuation byte at the very start still opens a character, so
// both agree on the length of the same string.
int CharCount(const std::string& s) {
  int n = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (i == 0 || IsLeadByte(s[i])) ++n;
  return n;
}

// The first `count` characters of s.
std::string FirstChars(const std::string& s, int count) {
  int n = 0;
  // Stops at the first byte of the character after the last one wanted, so no sequence is split:
  // two characters of "aéb" are its first 3 bytes. A count of 0 gives an empty string.
  for (std::size_t i = 0; i < s.size(); ++i)
    if (i == 0 || IsLeadByte(s[i])) {
      if (n == count) return s.substr(0, i);
      ++n;
    }
  return s;
}

bool IsBlankByte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The key a Delete press asks IsValidChar about.
constexpr char32_t kDeleteChar = 0x7F;

}  // namespace

TCustomEdit::TCustomEdit(TComponent* owner) : TCustomControl(owner) {
  SetTabStop(true);
  SetColor(clWindow);
  SetBounds(0, 0, 121, 0);  // the height comes from the font
}

TCustomEdit::~TCustomEdit() = default;

// ---------------------------------------------------------------- text

void TCustomEdit::TextStored() {
  // FBounds holds the byte offset of each character and, last, the size of the text, so a
  // character's end is the next entry. The bytes 61 C3 A9 0A give 0, 1, 3, 4.
  const std::string& t = GetCaption();
  FBounds.clear();
  for (std::size_t i = 0; i < t.size(); ++i)
    if (i == 0 || IsLeadByte(t[i])) FBounds.push_back(static_cast<int>(i));
  FBounds.push_back(static_cast<int>(t.size()));
}

void TCustomEdit::SetText(const std::string& s) {
  // Setting the same text again keeps the caret, the selection and the scroll position, and fires
  // no OnChange.
  if (s == GetCaption()) return;
  TCustomControl::SetText(s);
  TextStored();
  // The old positions may lie past the end of the new text, so they are reset before OnChange can
  // run and look at them.
  FAnchor = FCaret = 0;
  FScrollX = 0;
  FTopLine = 0;
  FGoalX = -1;
  Change();
}

void TCustomEdit::Change() {
  if (FOnChange) FOnChange(this);
}

// Takes character positions with 0 <= from <= to <= the text length. Nothing is checked here: a
// position beyond that reads outside FBounds.
std::string TCustomEdit::Substr(int from, int to) const {
  const std::string& t = GetCaption();
  int a = FBounds[static_cast<std::size_t>(from)], b = FBounds[static_cast<std::size_t>(to)];
  return t.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
}

// Swaps the characters from..to for s; `caret` is a position in the resulting text. Read-only and
// MaxLength are not looked at, since SetSelText comes this way too. If the text stays the same,
// the caret still moves but OnChange is not fired.
void TCustomEdit::Replace(int from, int to, const std::string& s, int caret) {
  std::string text = Substr(0, from) + s + Substr(to, GetTextLength());
  bool changed = text != GetCaption();
  if (changed) {
    TCustomControl::SetText(text);
    TextStored();
  }
  FAnchor = FCaret = std::clamp(caret, 0, GetTextLength());
  FGoalX = -1;
  ScrollToCaret();
  Invalidate();
  // Comes last, so the handler finds text, caret and scroll position already in step.
  if (changed) Change();
}

// Replaces the selection on the user's behalf. Returns false, with text and selection untouched,
// if the box is read-only, is full, or there is nothing to insert or delete. An empty s skips the
// length check, so deleting works even in a text longer than MaxLength.
bool TCustomEdit::UserReplace(const std::string& s) {
  if (FReadOnly) return false;
  int from = GetSelStart(), to = from + GetSelLength();
  std::string piece = s;
  if (FMaxLength > 0 && !piece.empty()) {
    // What does not fit is cut off, as a paste into a full box would be.
    int room = FMaxLength - (GetTextLength() - (to - from));
    // The selected characters make room as they go. With MaxLength 5 and 2 of 5 characters
    // selected, room is 5 - (5 - 2) = 2, and "abc" goes in as "ab".
    if (room <= 0) return false;
    piece = FirstChars(piece, room);
  }
  if (piece.empty() && from == to) return false;
  // Set before Replace, so an OnChange handler already sees the box as modified.
  FModified = true;
  Replace(from, to, piece, from + CharCount(piece));
  return true;
}

// Zero means no limit, and negative values become zero. Text already longer than the new limit is
// not cut.
void TCustomEdit::SetMaxLength(int v) { FMaxLength = std::max(v, 0); }

void TCustomEdit::SetAutoSize(bool v) {
  FAutoSize = v;
  AdjustHeight();
}

void TCustomEdit::SetHideSelection(bool v) {
  if (v == FHideSelection) return;
  FHideSelection = v;
  Invalidate();
}

// ---------------------------------------------------------------- selection

int TCustomEdit::GetSelStart() const { return std::min(FAnchor, FCaret); }
int TCustomEdit::GetSelLength() const { return std::abs(FCaret - FAnchor); }

// Drops the selection, so code that selects a range sets the start first and the length after it.
void TCustomEdit::SetSelStart(int v) {
  FGoalX = -1;
  MoveCaret(v, false);
}

void TCustomEdit::SetSelLength(int v) {
  // Read before the anchor is overwritten: a selection made backwards, anchor 7 and caret 3,
  // starts at 3, and its anchor moves there. The caret then becomes the far end.
  int start = GetSelStart();
  FAnchor = start;
  FGoalX = -1;
  MoveCaret(start + std::max(v, 0), true);
}

std::string TCustomEdit::GetSelText() const { return Substr(GetSelStart(), GetSelStart() + GetSelLength()); }

// Goes straight to Replace, so code can change a read-only box and exceed MaxLength, and FModified
// is left alone.
void TCustomEdit::SetSelText(const std::string& s) {
  int from = GetSelStart();
  Replace(from, from + GetSelLength(), s, from + CharCount(s));
}

void TCustomEdit::SelectAll() {
  FAnchor = 0;
  FGoalX = -1;
  MoveCaret(GetTextLength(), true);
}

// Clamps the position, so callers may pass one step past either end. With `extend` the anchor
// stays and the selection grows or shrinks. FGoalX is left to the callers, because Up and Down
// need it kept.
void TCustomEdit::MoveCaret(int pos, bool extend) {
  FCaret = std::clamp(pos, 0, GetTextLength());
  if (!extend) FAnchor = FCaret;
  ScrollToCaret();
  Invalidate();
}

// ---------------------------------------------------------------- lines and geometry

std::vector<TCustomEdit::TLine> TCustomEdit::Lines() const {
  std::vector<TLine> lines;
  int n = GetTextLength();
  // A one-line box has a single line even if its text holds line breaks; LineText turns those into
  // blanks.
  if (!IsMultiLine()) return {{0, n}};
  const std::string& t = GetCaption();
  int start = 0;
  // A break belongs to neither line's length: "ab\n\ncd" gives {0,2}, {3,0}, {4,2}. The part after
  // the last break is added even if empty, so the result has at least one line and callers may
  // index it.
  for (int i = 0; i < n; ++i)
    if (t[static_cast<std::size_t>(FBounds[static_cast<std::size_t>(i)])] == '\n') {
      lines.push_back({start, i - start});
      start = i + 1;
    }
  lines.push_back({start, n - start});
  return lines;
}

int TCustomEdit::LineOf(const std::vector<TLine>& lines, int pos) const {
  auto it = std::upper_bound(lines.begin(), lines.end(), pos,
                             [](int p, const TLine& l) { return p < l.Start; });
  return std::max(0, static_cast<int>(it - lines.begin()) - 1);
}

std::string TCustomEdit::LineText(const TLine& line) const {
  std::string s = Substr(line.Start, line.Start + line.Length);
  // One byte for one, so character positions still map to the same bytes.
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return s;
}

// Pixels from the start of the line's text, before scrolling and TextShift are applied. Left to
// right, pos must not exceed the line's end, as it is not clamped there.
int TCustomEdit::XOf(const TLine& line, int pos) const {
  if (UseRightToLeftReading()) {
    // pango places the caret where the bidirectional runs put that character.
    const int index = FBounds[static_cast<std::size_t>(std::clamp(pos, line.Start, line.Start + line.Length))] -
                      FBounds[static_cast<std::size_t>(line.Start)];
    return GetCanvas()->TextCaretX(LineText(line), index);
  }
  if (pos <= line.Start) return 0;
  return GetCanvas()->TextWidth(LineText({line.Start, pos - line.Start}));
}

int TCustomEdit::TextShift(const TLine& line) const {
  if (!UseRightToLeftReading() || IsMultiLine()) return 0;
  // Pushes short right-to-left text to the right edge, less one pixel column for the caret: width
  // 100 and text 40 give 59. Text too wide to fit gets 0 and scrolls instead.
  return std::max(0, GetTextRect().Width() - 1 - GetCanvas()->TextWidth(LineText(line)));
}

// At least 1, because PositionAt and ScrollToCaret divide by it.
int TCustomEdit::LineHeight() const { return std::max(1, GetCanvas()->TextHeight("Wg")); }

TRect TCustomEdit::GetTextRect() const {
  constexpr int inset = kEditBorder + kEditPadding;
  TRect r = GetClientRect();
  // In a box smaller than its insets the rectangle shrinks to zero size rather than turning inside
  // out.
  return {r.Left + inset, r.Top + inset, std::max(r.Left + inset, r.Right - inset),
          std::max(r.Top + inset, r.Bottom - inset)};
}

int TCustomEdit::PositionAt(int x, int y) const {
  TRect tr = GetTextRect();
  std::vector<TLine> lines = Lines();
  int index = 0;
  if (IsMultiLine()) {
    int dy = y - tr.Top;
    // Rounds down above the text as well. With 16-pixel lines, dy -1 to -16 is row -1 and -17 is
    // row -2; plain division would make -1 row 0, and dragging above the top would not scroll up.
    int row = dy < 0 ? -1 - (-dy - 1) / LineHeight() : dy / LineHeight();
    index = std::clamp(FTopLine + row, 0, static_cast<int>(lines.size()) - 1);
  }
  const TLine& line = lines[static_cast<std::size_t>(index)];
  int target = x - tr.Left + FScrollX - TextShift(line);
  if (UseRightToLeftReading()) {
    // The canvas answers in bytes within the line, so the loop below walks FBounds to get back to
    // a character position.
    const int byte = FBounds[static_cast<std::size_t>(line.Start)] + GetCanvas()->TextIndexAt(LineText(line), target);
    int pos = line.Start;
    while (pos < line.Start + line.Length && FBounds[static_cast<std::size_t>(pos)] < byte) ++pos;
    return pos;
  }
  // Widths of growing prefixes only grow: find the last one left of target.
  int lo = 0, hi = line.Length;
  while (lo < hi) {
    // Rounded up so that mid is above lo; rounded down, the loop would never end once hi is lo +
    // 1.
    int mid = (lo + hi + 1) / 2;
    if (XOf(line, line.Start + mid) <= target) lo = mid;
    else hi = mid - 1;
  }
  if (lo < line.Length) {
    int left = XOf(line, line.Start + lo), right = XOf(line, line.Start + lo + 1);
    // Picks the nearer edge of the character hit. With 10-pixel characters and target 27, the
    // search stops at 2; 27 is 7 from 20 and 3 from 30, so the caret goes to 3.
    if (target - left > right - target) ++lo;
  }
  return line.Start + lo;
}

void TCustomEdit::ScrollToCaret() {
  TRect tr = GetTextRect();
  std::vector<TLine> lines = Lines();
  int li = LineOf(lines, FCaret);
  const TLine& line = lines[static_cast<std::size_t>(li)];
  int width = std::max(tr.Width(), 1);
  int cx = XOf(line, FCaret);
  // Scrolls just far enough to show the caret, which is one pixel wide. With width 100 and the
  // caret at 130, FScrollX becomes 31 and the caret sits in the last column, 99.
  if (cx - FScrollX < 0) FScrollX = cx;
  else if (cx - FScrollX > width - 1) FScrollX = cx - (width - 1);
  if (!IsMultiLine() && FScrollX > 0) {
    // After a deletion, pull the text back so its end meets the right edge.
    int full = UseRightToLeftReading() ? GetCanvas()->TextWidth(LineText(line)) : XOf(line, line.Start + line.Length);
    if (full - FScrollX < width - 1) FScrollX = std::max(0, full - (width - 1));
  }
  if (IsMultiLine()) {
    // A box lower than one line still counts as showing one, which keeps the caret's line on top.
    int visible = std::max(1, tr.Height() / LineHeight());
    if (li < FTopLine) FTopLine = li;
    else if (li >= FTopLine + visible) FTopLine = li - visible + 1;
    FTopLine = std::clamp(FTopLine, 0, static_cast<int>(lines.size()) - 1);
  }
}

void TCustomEdit::AdjustHeight() {
  if (FAutoSize && !IsMultiLine()) SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

void TCustomEdit::SetBounds(int left, int top, int width, int height) {
  // Overrides whatever height the caller asked for, which is why AdjustHeight can simply pass the
  // current bounds back in.
  if (FAutoSize && !IsMultiLine()) height = EditHeightFor(GetFont());
  TCustomControl::SetBounds(left, top, width, height);
}

// Both may reach OnResize, whose handler may free the box.
void TCustomEdit::FontChanged() {
  TControlTracker alive(this);
  // The base call gives the canvas the new font, so it has to come before anything is measured.
  TCustomControl::FontChanged();
  if (!alive.Deleted()) AdjustHeight();
  if (!alive.Deleted()) ScrollToCaret();
}

void TCustomEdit::BoundsChanged(bool moved, bool resized) {
  TControlTracker alive(this);
  TCustomControl::BoundsChanged(moved, resized);
  if (resized && !alive.Deleted()) ScrollToCaret();
}

// Blanks and the rest: Ctrl+arrows and double clicks go by runs of either.
int TCustomEdit::WordStart(int pos) const {
  const std::string& t = GetCaption();
  auto blank = [&](int i) { return IsBlankByte(t[static_cast<std::size_t>(FBounds[static_cast<std::size_t>(i)])]); };
  while (pos > 0 && blank(pos - 1)) --pos;
  while (pos > 0 && !blank(pos - 1)) --pos;
  // From the end of "foo  bar" this gives 5, and from 5 it gives 0: blanks are skipped first, then
  // the word.
  return pos;
}

// Skips the word first and the blanks after it, so it lands on the start of the next word: from 0
// in "foo  bar" it gives 5. Line breaks count as blanks, so both searches cross lines.
int TCustomEdit::WordEnd(int pos) const {
  const std::string& t = GetCaption();
  int n = GetTextLength();
  auto blank = [&](int i) { return IsBlankByte(t[static_cast<std::size_t>(FBounds[static_cast<std::size_t>(i)])]); };
  while (pos < n && !blank(pos)) ++pos;
  while (pos < n && blank(pos)) ++pos;
  return pos;
}

// ---------------------------------------------------------------- keyboard

bool TCustomEdit::IsValidChar(char32_t key) const {
  if (key == U'\b' || key == kDeleteChar) return true;
  // Refuses the other control codes, values beyond Unicode, and surrogates, which are not
  // characters on their own.
  return key >= 0x20 && key <= 0x10FFFF && !(key >= 0xD800 && key <= 0xDFFF);
}

void TCustomEdit::KeyDown(unsigned short& key, TShiftState shift) {
  TControlTracker alive(this);
  TCustomControl::KeyDown(key, shift);  // OnKeyDown may change or swallow the key
  if (alive.Deleted() || key == 0) return;
  bool extend = shift.Contains(ssShift), ctrl = shift.Contains(ssCtrl);
  bool vertical = key == VK_UP || key == VK_DOWN;
  // Up and Down keep aiming at the column where the run began, even across shorter lines. Other
  // keys end the run, but pressing a modifier alone does not.
  if (!vertical && key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU) FGoalX = -1;
  // Taken after the base call, since OnKeyDown may have changed the text.
  std::vector<TLine> lines = Lines();
  int li = LineOf(lines, FCaret);
  const TLine& line = lines[static_cast<std::size_t>(li)];
  switch (key) {
    case VK_LEFT:
      // With a selection and no Shift, the arrow just drops the selection and goes to its edge,
      // even with Ctrl held.
      if (HasSelection() && !extend) MoveCaret(GetSelStart(), false);
      else MoveCaret(ctrl ? WordStart(FCaret) : FCaret - 1, extend);
      break;
    case VK_RIGHT:
      if (HasSelection() && !extend) MoveCaret(GetSelStart() + GetSelLength(), false);
      else MoveCaret(ctrl ? WordEnd(FCaret) : FCaret + 1, extend);
      break;
    case VK_HOME:
      MoveCaret(ctrl || !IsMultiLine() ? 0 : line.Start, extend);
      break;
    case VK_END:
      MoveCaret(ctrl || !IsMultiLine() ? GetTextLength() : line.Start + line.Length, extend);
      break;
    case VK_UP:
    case VK_DOWN: {
      if (!IsMultiLine()) break;
      int target = li + (key == VK_UP ? -1 : 1);
      if (target < 0 || target >= static_cast<int>(lines.size())) break;
      if (FGoalX < 0) FGoalX = XOf(line, FCaret);
      int goal = FGoalX;
      TRect tr = GetTextRect();
      // Aim at the goal column on the target row, as a click there would.
      int y = tr.Top + (target - FTopLine) * LineHeight();
      // PositionAt takes off tr.Left and adds FScrollX, so what it looks for on the target row is
      // exactly the goal column.
      MoveCaret(PositionAt(tr.Left - FScrollX + goal, y), extend);
      FGoalX = goal;
      break;
    }
    case VK_DELETE: {
      // Checked before the selection is touched, so a refused Delete leaves the caret where it
      // was.
      if (FReadOnly || !IsValidChar(kDeleteChar)) break;
      if (!HasSelection()) {
        int end = ctrl ? WordEnd(FCaret) : FCaret + 1;
        if (end > GetTextLength()) break;
        // Selects what is to go and lets UserReplace delete it. Ctrl+Delete at the end selects
        // nothing, and UserReplace then does nothing.
        FAnchor = FCaret;
        FCaret = end;
      }
      UserReplace(std::string());
      break;
    }
    case 'A':
      if (ctrl) SelectAll();
      break;
    default:
      break;
  }
}

void TCustomEdit::KeyPress(char32_t& key) {
  TControlTracker alive(this);
  TCustomControl::KeyPress(key);  // OnKeyPress may change or swallow the key
  if (alive.Deleted() || key == 0 || !IsValidChar(key)) return;
  if (key == U'\b') {
    if (FReadOnly) return;
    if (!HasSelection()) {
      if (FCaret == 0) return;
      // Selects the character before the caret, so Backspace deletes through the same path as
      // Delete.
      FAnchor = FCaret - 1;
    }
    UserReplace(std::string());
  } else if (key == U'\r') {
    if (IsMultiLine()) UserReplace("\n");
  } else if (key >= 0x20 && key != kDeleteChar) {
    UserReplace(EncodeUtf8(key));
  }
}

// ---------------------------------------------------------------- mouse and focus

void TCustomEdit::WMLButtonDown(TMessage& m) {
  TControlTracker alive(this);
  // Tells CmEnter, if it arrives during the base call, that the mouse brought the focus. It is
  // cleared on an exception too, or the next focus by keyboard would not select the text.
  FMouseFocusing = true;
  try {
    TCustomControl::WMLButtonDown(m);
  } catch (...) {
    if (!alive.Deleted()) FMouseFocusing = false;
    throw;
  }
  if (!alive.Deleted()) FMouseFocusing = false;
}

void TCustomEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    int pos = PositionAt(x, y);
    FGoalX = -1;
    if (shift.Contains(ssDouble)) {
      // The run of blanks or of other characters under the pointer.
      const std::string& t = GetCaption();
      int n = GetTextLength();
      auto blank = [&](int i) { return IsBlankByte(t[static_cast<std::size_t>(FBounds[static_cast<std::size_t>(i)])]); };
      // A double click past the last character takes that character. In an empty text probe is -1
      // and nothing is selected.
      int probe = pos < n ? pos : pos - 1;
      if (probe >= 0) {
        bool kind = blank(probe);
        int a = probe, b = probe + 1;
        while (a > 0 && blank(a - 1) == kind && t[static_cast<std::size_t>(FBounds[static_cast<std::size_t>(a - 1)])] != '\n') --a;
        while (b < n && blank(b) == kind && t[static_cast<std::size_t>(FBounds[static_cast<std::size_t>(b)])] != '\n') ++b;
        // The anchor goes to the run's start and the caret to its end: a double click on the
        // blanks in "foo  bar" selects 3 to 5.
        FAnchor = a;
        MoveCaret(b, true);
      }
    } else {
      MoveCaret(pos, shift.Contains(ssShift));
    }
    FDragging = true;
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomEdit::MouseMove(TShiftState shift, int x, int y) {
  // The anchor stays where the button went down. A pointer outside the text still maps to a
  // position, and MoveCaret scrolls to it.
  if (FDragging) MoveCaret(PositionAt(x, y), true);
  TCustomControl::MouseMove(shift, x, y);
}

void TCustomEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) FDragging = false;
  TCustomControl::MouseUp(button, shift, x, y);
}

void TCustomEdit::CmEnter(TMessage& m) {
  // Keyboard focus selects everything, so typing replaces the old value; a
  // click places the caret instead.
  if (FAutoSelect && !FMouseFocusing && !IsMultiLine()) SelectAll();
  TCustomControl::CmEnter(m);
}

void TCustomEdit::WMSetFocus(TMessage& m) {
  TControlTracker alive(this);
  TCustomControl::WMSetFocus(m);
  // Paint draws the caret, and a selection under HideSelection, just while focused, so gaining
  // focus needs a repaint.
  if (!alive.Deleted()) Invalidate();
}

void TCustomEdit::WMKillFocus(TMessage& m) {
  // Ends the drag along with the focus, so later pointer moves do not go on selecting.
  FDragging = false;
  TCustomControl::WMKillFocus(m);
  Invalidate();
}

// ---------------------------------------------------------------- painting

void TCustomEdit::Paint() {
  TCanvas* c = GetCanvas();
  TRect inner = GetClientRect();
  TTheme& theme = CurrentTheme();
  theme.DrawBox(c, inner, GetColor(), TThemeState{GetEnabled(), false, Focused(), false},
                GetParent() ? GetParent()->GetColor() : clNone);
  TRect tr = GetTextRect();
  // Sideways the text stops at the padding so scrolled text stays off the border; up and down it
  // may use the whole client height.
  TRect clip = TRect{tr.Left, inner.Top, tr.Right, inner.Bottom}.Intersect(inner);
  if (clip.IsEmpty()) return;

  TColor textColor = GetEnabled() ? GetFont()->GetColor() : theme.Role(crDisabled);
  bool focused = Focused();
  bool showSelection = HasSelection() && (focused || !FHideSelection);
  int selFrom = GetSelStart(), selTo = selFrom + GetSelLength();
  int lh = LineHeight();
  std::vector<TLine> lines = Lines();
  int caretLine = LineOf(lines, FCaret);
  int x0 = tr.Left - FScrollX;

  for (int i = IsMultiLine() ? FTopLine : 0; i < static_cast<int>(lines.size()); ++i) {
    int y = tr.Top + (i - (IsMultiLine() ? FTopLine : 0)) * lh;
    if (y >= clip.Bottom) break;
    const TLine& line = lines[static_cast<std::size_t>(i)];
    std::string text = LineText(line);
    x0 = tr.Left - FScrollX + TextShift(line);
    c->GetBrush()->SetStyle(bsClear);
    c->GetFont()->SetColor(textColor);
    // The whole line is drawn in the normal color first. The selected part is then drawn over it
    // from the same x0 with a narrower clip, so the glyphs do not shift.
    c->TextRect(clip, x0, y, text);

    int lineEnd = line.Start + line.Length;
    int a = std::max(selFrom, line.Start), b = std::min(selTo, lineEnd);
    bool acrossBreak = IsMultiLine() && selTo > lineEnd && selFrom <= lineEnd;
    if (showSelection && (a < b || acrossBreak)) {
      int x1 = x0 + XOf(line, a);
      // A selected line break shows as a small block past the line's end.
      int x2 = x0 + XOf(line, b) + (acrossBreak ? std::max(2, lh / 3) : 0);
      if (x2 < x1) std::swap(x1, x2);  // a right-to-left run
      TRect sel = TRect{x1, y, x2, y + lh}.Intersect(clip);
      if (!sel.IsEmpty()) {
        c->GetBrush()->SetStyle(bsSolid);
        c->GetBrush()->SetColor(clHighlight);
        c->GetFont()->SetColor(clHighlightText);
        c->TextRect(sel, x0, y, text);
      }
    }
    if (focused && i == caretLine) {
      int cx = x0 + XOf(line, FCaret);
      TRect caret = TRect{cx, y, cx + 1, y + lh}.Intersect(clip);
      if (!caret.IsEmpty()) {
        c->GetBrush()->SetStyle(bsSolid);
        c->GetBrush()->SetColor(GetFont()->GetColor());
        c->FillRect(caret);
      }
    }
    if (!IsMultiLine()) break;
  }
}

// Initializing this reference registers the class. The defaults for Color and TabStop repeat what
// the constructor sets, so change them together.
static const TClassInfo& kCustomEditInfo =
    DeclareClass<TCustomEdit, TCustomControl>("TCustomEdit")
        // The text is stored once, as Text (or Lines): not again as Caption.
        .Property("Caption", &TControl::GetText, &TControl::SetText)
        .StoredIf([](const TCustomEdit*) { return false; })
        .Property("Color", &TControl::GetColor, &TControl::SetColor)
        .Type("TColor")
        .Default(static_cast<int>(clWindow))
        .StoredIf([](const TCustomEdit* e) { return !e->GetParentColor(); })
        .Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop)
        .Default(TValue(true))
        .Property("HideSelection", &TCustomEdit::GetHideSelection, &TCustomEdit::SetHideSelection)
        .Default(TValue(true))
        .Property("MaxLength", &TCustomEdit::GetMaxLength, &TCustomEdit::SetMaxLength)
        .Default(0)
        .Property("ReadOnly", &TCustomEdit::GetReadOnly, &TCustomEdit::SetReadOnly)
        .Default(TValue(false))
        .Property("OnChange", &TCustomEdit::GetOnChange, &TCustomEdit::SetOnChange);

}  // namespace plat
