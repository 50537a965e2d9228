/*
 * Turns a text edit into an integer spinner whose value is stored nowhere but in the text: a step
 * parses it, adds or subtracts the increment, limits the result and writes it back. Arrow keys,
 * button presses and timer ticks all end in UpClick or DownClick. A press records the held button
 * and starts the timer; the mouse, timer and paint handlers read that state, and release, loss of
 * focus or disabling clears it through StopRepeat. One column rectangle, computed afresh on each
 * call, gives both button areas and the edge of the text area.
 */
#include "platform/controls/spin_edit.h"

#include <algorithm>
#include <climits>

#include "platform/classes/properties.h"
#include "platform/controls/metrics.h"
#include "platform/graphics/theme.h"
#include "platform/system/sysutils.h"
#include "platform/winapi/winapi.h"

namespace plat {

namespace {
constexpr UINT_PTR kRepeatTimer = 1;
}

TSpinEdit::TSpinEdit(TComponent* owner) : TCustomEdit(owner) { SetText("0"); }

TSpinEdit::~TSpinEdit() = default;

// ---------------------------------------------------------------- value

int TSpinEdit::GetValue() const {
  int v = 0;
  // Text that does not parse counts as FMinValue, so with a minimum of 5 and an increment of 1,
  // stepping up from an empty box gives 6.
  return TryStrToInt(GetText(), v) ? v : FMinValue;
}

int TSpinEdit::CheckValue(long long v) const {
  // Equal bounds, such as the initial 0 and 0, mean no limit; only the int range below then
  // applies.
  if (FMaxValue != FMinValue) {
    if (v < FMinValue) v = FMinValue;
    else if (v > FMaxValue) v = FMaxValue;
  }
  // A step past the integer range stops at its end instead of wrapping.
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

void TSpinEdit::SetValue(int v) { SetText(IntToStr(CheckValue(v))); }

void TSpinEdit::UpClick() {
  if (GetReadOnly()) return;
  // Widened before the addition, since the sum could overflow an int: 2147483647 + 1 reaches
  // CheckValue intact and comes back as 2147483647.
  SetText(IntToStr(CheckValue(static_cast<long long>(GetValue()) + FIncrement)));
}

void TSpinEdit::DownClick() {
  if (GetReadOnly()) return;
  SetText(IntToStr(CheckValue(static_cast<long long>(GetValue()) - FIncrement)));
}

bool TSpinEdit::IsValidChar(char32_t key) const {
  if (!FEditorEnabled) return false;
  if (key == U'\b' || key == 0x7F) return true;
  if (key != U'-' && (key < U'0' || key > U'9')) return false;
  // Only one minus, and only in front: nothing may go before it either.
  if (GetSelStart() != 0) return key != U'-';
  // The selection starts at 0 here, so this is the text that will follow the typed character. With
  // "-12" and nothing selected, a digit is refused; with "-1" selected, "2" remains and the digit
  // is accepted.
  std::string rest = GetText().substr(GetSelText().size());
  return rest.empty() || rest[0] != '-';
}

// ---------------------------------------------------------------- geometry

int SpinButtonWidthFor(int innerHeight) {
  constexpr int kDefaultInner = 17;  // a box at the default font
  // An inner height of 26 gives 15 + 9 / 3 = 18.
  return innerHeight <= kDefaultInner ? kSpinButtonWidth : kSpinButtonWidth + (innerHeight - kDefaultInner) / 3;
}

TRect TSpinEdit::ButtonColumn() const {
  TRect r = GetClientRect();
  int right = r.Right - kEditBorder;
  int top = r.Top + kEditBorder, bottom = std::max(top, r.Bottom - kEditBorder);
  int width = SpinButtonWidthFor(bottom - top);
  // Growing with the font, the buttons leave the text the room it needs.
  if (width > kSpinButtonWidth) {
    int room = right - (r.Left + kEditBorder) - kEditPadding - GetCanvas()->TextWidth(GetText());
    // If 18 is wanted, room for 16 gives 16, while room for 9 still gives 15: the column never
    // shrinks below its default width for the text's sake.
    width = std::max(kSpinButtonWidth, std::min(width, room));
  }
  // Right to left the buttons stand at the start of the line, on the left.
  if (UseRightToLeftReading()) return {r.Left + kEditBorder, top, std::min(right, r.Left + kEditBorder + width), bottom};
  return {std::max(r.Left + kEditBorder, right - width), top, right, bottom};
}

TRect TSpinEdit::GetUpButtonRect() const {
  TRect c = ButtonColumn();
  // An odd height leaves the extra pixel to the lower button: 17 splits into 8 and 9.
  // GetDownButtonRect must use the same half, or the two would overlap or leave a gap.
  return {c.Left, c.Top, c.Right, c.Top + c.Height() / 2};
}

TRect TSpinEdit::GetDownButtonRect() const {
  TRect c = ButtonColumn();
  return {c.Left, c.Top + c.Height() / 2, c.Right, c.Bottom};
}

TRect TSpinEdit::GetTextRect() const {
  TRect r = TCustomEdit::GetTextRect();
  // The limit against the opposite edge keeps the rectangle from turning inside out in a very
  // narrow box.
  if (UseRightToLeftReading()) r.Left = std::min(r.Right, ButtonColumn().Right + kEditPadding);
  else r.Right = std::max(r.Left, ButtonColumn().Left - kEditPadding);
  return r;
}

// ---------------------------------------------------------------- input

void TSpinEdit::KeyDown(unsigned short& key, TShiftState shift) {
  TControlTracker alive(this);
  // The key goes by reference, so a handler that sets it to 0 prevents the step; it may also free
  // the control, hence the check that follows.
  TCustomEdit::KeyDown(key, shift);
  if (alive.Deleted()) return;
  if (key == VK_UP) UpClick();
  else if (key == VK_DOWN) DownClick();
}

void TSpinEdit::Step(TSpinButton button) {
  if (button == sbUp) UpClick();
  else if (button == sbDown) DownClick();
}

void TSpinEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TSpinButton hit = GetUpButtonRect().Contains({x, y}) ? sbUp : GetDownButtonRect().Contains({x, y}) ? sbDown : sbNone;
  if (button != mbLeft || hit == sbNone) return TCustomEdit::MouseDown(button, shift, x, y);
  // The hold is fully set up before Step, whose change handler may disable the control, which must
  // find a hold to cancel, or free it, after which no field may be touched.
  FPressed = hit;
  FPressedInside = true;
  FRepeating = false;
  if (HandleAllocated()) SetTimer(GetHandle(), kRepeatTimer, kSpinInitialDelay);
  Invalidate();
  TControlTracker alive(this);
  Step(hit);
  if (alive.Deleted()) return;
  TCustomControl::MouseDown(button, shift, x, y);  // the event, without placing the caret
}

void TSpinEdit::MouseMove(TShiftState shift, int x, int y) {
  if (FPressed == sbNone) return TCustomEdit::MouseMove(shift, x, y);
  // Only the button first pressed counts: sliding onto the other one pauses the repeat and does
  // not switch direction.
  TRect r = FPressed == sbUp ? GetUpButtonRect() : GetDownButtonRect();
  bool inside = r.Contains({x, y});
  if (inside != FPressedInside) {
    FPressedInside = inside;
    Invalidate();
  }
  TCustomControl::MouseMove(shift, x, y);
}

void TSpinEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (FPressed == sbNone || button != mbLeft) return TCustomEdit::MouseUp(button, shift, x, y);
  StopRepeat();
  TCustomControl::MouseUp(button, shift, x, y);
}

void TSpinEdit::StopRepeat() {
  // Several events can end the same hold, so a repeated call does nothing.
  if (FPressed == sbNone) return;
  FPressed = sbNone;
  FRepeating = false;
  if (HandleAllocated()) KillTimer(GetHandle(), kRepeatTimer);
  Invalidate();
}

void TSpinEdit::WMTimer(TMessage& m) {
  if (m.WParam != kRepeatTimer) return TCustomEdit::WMTimer(m);
  // A tick arriving after the hold has ended must not change the value.
  if (FPressed == sbNone) {
    KillTimer(GetHandle(), kRepeatTimer);
    return;
  }
  // The first tick ends the long delay and sets the same timer to the short interval: steps fall
  // at about 0, 400, 500 and 600 ms.
  if (!FRepeating) {
    FRepeating = true;
    SetTimer(GetHandle(), kRepeatTimer, kSpinRepeatInterval);
  }
  // The timer keeps running while the pointer is off the button, so coming back resumes at the
  // next tick without a new delay. The step stays last because its handlers may free the control.
  if (FPressedInside) Step(FPressed);
}

void TSpinEdit::WMKillFocus(TMessage& m) {
  // Without this, a hold whose release goes to another window would keep stepping.
  StopRepeat();
  TCustomEdit::WMKillFocus(m);
}

void TSpinEdit::CmEnabledChanged(TMessage& m) {
  if (!GetEnabled()) StopRepeat();
  TCustomEdit::CmEnabledChanged(m);
}

// ---------------------------------------------------------------- painting

void TSpinEdit::Paint() {
  TCustomEdit::Paint();
  TCanvas* c = GetCanvas();
  TTheme& theme = CurrentTheme();
  TColor arrow = GetEnabled() ? theme.Role(crButtonText) : theme.Role(crDisabled);
  for (TSpinButton b : {sbUp, sbDown}) {
    TRect r = b == sbUp ? GetUpButtonRect() : GetDownButtonRect();
    if (r.IsEmpty()) continue;
    // The button looks pressed under the same condition that lets it repeat.
    bool down = FPressed == b && FPressedInside;
    TThemeGlyph glyph = b == sbUp ? tgSpinUp : tgSpinDown;
    theme.DrawSmallButton(c, r, glyph, clBtnFace, TThemeState{GetEnabled(), down, false, false});
    theme.DrawGlyph(c, r, glyph, arrow, down);
  }
}

// These defaults match the initial values of the fields and the "0" the constructor writes; change
// them together.
static const TClassInfo& kSpinEditInfo =
    DeclareClass<TSpinEdit, TCustomEdit>("TSpinEdit")
        .Property("AutoSelect", &TCustomEdit::GetAutoSelect, &TCustomEdit::SetAutoSelect)
        .Default(TValue(true))
        .Property("AutoSize", &TCustomEdit::GetAutoSize, &TCustomEdit::SetAutoSize)
        .Default(TValue(true))
        .Property("EditorEnabled", &TSpinEdit::GetEditorEnabled, &TSpinEdit::SetEditorEnabled)
        .Default(TValue(true))
        .Property("Increment", &TSpinEdit::GetIncrement, &TSpinEdit::SetIncrement)
        .Default(1)
        .Property("MaxValue", &TSpinEdit::GetMaxValue, &TSpinEdit::SetMaxValue)
        .Default(0)
        .Property("MinValue", &TSpinEdit::GetMinValue, &TSpinEdit::SetMinValue)
        .Default(0)
        .Property("Value", &TSpinEdit::GetValue, &TSpinEdit::SetValue)
        .Default(0)
        .Creatable();

}  // namespace plat
