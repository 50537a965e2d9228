/*
 * Shows a caption, sizes the control to fit it and passes the focus to FFocusControl when the
 * accelerator key arrives. The caption goes through DisplayText, which strips the & marks, and
 * then Lines, which splits and wraps it; AdjustBounds measures and Paint draws those same lines,
 * so size and picture agree. AccelOffset counts in the stripped text, which serves both the
 * underline in Paint and the key match in Dispatch.
 */
#include "platform/controls/label.h"

#include <algorithm>

#include "platform/classes/properties.h"
#include "platform/system/sysutils.h"

namespace plat {

TLabel::TLabel(TComponent* owner) : TCustomControl(owner) {
  SetBounds(0, 0, 65, 17);
  SetColor(clBtnFace);
  SetParentColor(true);
}

// Withdraws the free notification, so the linked control does not keep a pointer to a destroyed
// label.
TLabel::~TLabel() { SetFocusControl(nullptr); }

void TLabel::SetFocusControl(TWinControl* control) {
  if (control == FFocusControl) return;
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = control;
  if (FFocusControl) FFocusControl->FreeNotification(this);
}

void TLabel::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

void TLabel::SetAutoSize(bool v) {
  if (v == FAutoSize) return;
  FAutoSize = v;
  AdjustBounds();
}

void TLabel::SetAlignment(TAlignment v) {
  if (v == FAlignment) return;
  FAlignment = v;
  Invalidate();
}

void TLabel::SetWordWrap(bool v) {
  if (v == FWordWrap) return;
  FWordWrap = v;
  AdjustBounds();
  // Needed as well as AdjustBounds, which returns at once when AutoSize is off although the line
  // breaks have changed.
  Invalidate();
}

void TLabel::SetShowAccelChar(bool v) {
  if (v == FShowAccelChar) return;
  FShowAccelChar = v;
  AdjustBounds();
  Invalidate();
}

// A single & is dropped and && yields one &, so "&Save && E&xit" becomes "Save & Exit". A lone &
// at the end vanishes.
std::string TLabel::DisplayText() const {
  const std::string& s = GetCaption();
  if (!FShowAccelChar) return s;
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) ++i;
    else if (s[i] == '&') continue;
    out += s[i];
  }
  return out;
}

// Byte offset of the marked character in DisplayText, or -1 without one. In "A && &B" the pair
// counts as one shown character, so B is at 4, matching "A & B".
int TLabel::AccelOffset() const {
  if (!FShowAccelChar) return -1;
  const std::string& s = GetCaption();
  int shown = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) {
      ++i;
      if (s[i] != '&') return shown;
    }
    ++shown;
  }
  return -1;
}

// Letters are folded to upper case, so Dispatch matches only a WParam holding the upper-case code.
// 0 means no accelerator.
char32_t TLabel::AccelChar() const {
  int at = AccelOffset();
  if (at < 0) return 0;
  unsigned char ch = static_cast<unsigned char>(DisplayText()[static_cast<std::size_t>(at)]);
  if (ch >= 0x80) return 0;  // accelerators are plain letters and digits
  return static_cast<char32_t>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
}

// Returns at least one line: an empty caption gives one empty line, so an auto-sized label keeps
// the height of a line.
std::vector<std::string> TLabel::Lines() const {
  std::vector<std::string> paragraphs;
  std::string text = DisplayText();
  std::size_t start = 0;
  for (;;) {
    std::size_t nl = text.find('\n', start);
    paragraphs.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  if (!FWordWrap) return paragraphs;
  TCanvas* c = GetCanvas();
  int width = std::max(GetWidth(), 1);
  std::vector<std::string> lines;
  for (const std::string& p : paragraphs) {
    std::string line;
    std::size_t i = 0;
    // The <= gives an empty paragraph, or one ending in a blank, a last pass with an empty word.
    while (i <= p.size()) {
      std::size_t sp = p.find(' ', i);
      std::string word = p.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
      std::string tryLine = line.empty() ? word : line + " " + word;
      // A word that does not fit starts a new line. At width 100, if "one two" takes 60 and "one
      // two three" 105, "three" moves down. A single word wider than the label stays whole.
      if (!line.empty() && c->TextWidth(tryLine) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = tryLine;
      }
      if (sp == std::string::npos) break;
      i = sp + 1;
    }
    lines.push_back(line);
  }
  return lines;
}

void TLabel::AdjustBounds() {
  // SetBounds below can come back here through BoundsChanged, and FAdjusting stops that recursion.
  // While loading, sizing waits for Loaded.
  if (!FAutoSize || FAdjusting || HasState(csLoading)) return;
  FAdjusting = true;
  TCanvas* c = GetCanvas();
  std::vector<std::string> lines = Lines();
  int w = 0;
  for (auto& l : lines) w = std::max(w, c->TextWidth(l));
  int h = c->TextHeight("Wg") * static_cast<int>(lines.size());
  // A wrapped label keeps its width and grows downwards.
  if (FWordWrap) SetBounds(GetLeft(), GetTop(), GetWidth(), h);
  else SetBounds(GetLeft(), GetTop(), w, h);
  FAdjusting = false;
}

void TLabel::Loaded() {
  TCustomControl::Loaded();
  AdjustBounds();
}

void TLabel::CmTextChanged(TMessage& m) {
  TCustomControl::CmTextChanged(m);
  AdjustBounds();
}

void TLabel::FontChanged() {
  TCustomControl::FontChanged();
  AdjustBounds();
}

void TLabel::BoundsChanged(bool moved, bool resized) {
  TCustomControl::BoundsChanged(moved, resized);
  // Only a wrapped label breaks its lines by width, so only then can a resize change the height it
  // needs.
  if (resized && FWordWrap) AdjustBounds();
}

void TLabel::Dispatch(TMessage& m) {
  if (m.Msg == CM_DIALOGCHAR) {
    char32_t accel = AccelChar();
    if (accel != 0 && accel == static_cast<char32_t>(m.WParam) && FFocusControl && FFocusControl->CanFocus()) {
      m.Result = 1;
      FFocusControl->SetFocus();
    }
    // Returns without calling the base class, and Result stays untouched unless the key matched
    // and the target can take the focus.
    return;
  }
  TCustomControl::Dispatch(m);
}

void TLabel::Paint() {
  TCanvas* c = GetCanvas();
  TRect r = GetClientRect();
  c->GetBrush()->SetStyle(bsClear);
  c->GetFont()->SetColor(GetEnabled() ? GetFont()->GetColor() : clGrayText);
  int lh = c->TextHeight("Wg");
  int accel = AccelOffset();
  int y = 0;
  int consumed = 0;  // display characters on the lines above
  for (const std::string& line : Lines()) {
    int tw = c->TextWidth(line);
    int x = FAlignment == taCenter ? (r.Width() - tw) / 2 : FAlignment == taRightJustify ? r.Width() - tw : 0;
    c->TextRect(r, x, y, line);
    // With "Save all\nE&xit" the offset is 10. The second line starts at 9, so the x at index 1
    // gets the underline. An offset of -1 matches no line, since consumed starts at 0.
    if (accel >= consumed && accel < consumed + static_cast<int>(line.size())) {
      std::size_t at = static_cast<std::size_t>(accel - consumed);
      int ux = x + c->TextWidth(line.substr(0, at));
      int uw = c->TextWidth(line.substr(at, 1));
      c->GetPen()->SetColor(c->GetFont()->GetColor());
      c->MoveTo(ux, y + lh - 2);
      c->LineTo(ux + uw, y + lh - 2);
    }
    // Wrapping dropped one blank (or the line break) between lines.
    consumed += static_cast<int>(line.size()) + 1;
    y += lh;
  }
}

// Registered by a static initializer; the default given for ParentColor is the value the
// constructor sets.
static const TClassInfo& kLabelInfo =
    DeclareClass<TLabel, TCustomControl>("TLabel")
        .Property("Alignment", &TLabel::GetAlignment, &TLabel::SetAlignment)
        .Default(static_cast<int>(taLeftJustify))
        .Property("AutoSize", &TLabel::GetAutoSize, &TLabel::SetAutoSize)
        .Default(TValue(true))
        .Property("FocusControl", &TLabel::GetFocusControl, &TLabel::SetFocusControl)
        .Property("ParentColor", &TLabel::GetParentColor, &TLabel::SetParentColor)
        .Default(TValue(true))
        .Property("ShowAccelChar", &TLabel::GetShowAccelChar, &TLabel::SetShowAccelChar)
        .Default(TValue(true))
        .Property("WordWrap", &TLabel::GetWordWrap, &TLabel::SetWordWrap)
        .Default(TValue(false))
        .Creatable();

}  // namespace plat
