/*
 * Turns mouse, keyboard and dialog keys into a button's Click(), paints the button, and runs forms
 * modally. The two halves meet in a shared list of running modal loops: ShowModal() puts a record
 * for its form there and handles messages until the record has a result, and Click() writes the
 * button's ModalResult into it. Handlers run by a click may delete the button or the form, so both
 * are tracked across such calls.
 */
#include "platform/controls/button.h"

#include <algorithm>
#include <vector>

#include "platform/classes/properties.h"
#include "platform/controls/application.h"
#include "platform/controls/form.h"
#include "platform/controls/menu.h"
#include "platform/graphics/theme.h"

namespace plat {

namespace {

// The modal loops running now, innermost last: a ModalResult button ends the
// loop of its own form.
struct TModalLoop {
  TCustomForm* Form;
  // mrNone means that the loop is still to go on.
  TModalResult Result;
};
// The pointers lead to records on the stack of running ShowModal() calls, so each must leave the
// list before its call ends.
std::vector<TModalLoop*>& ModalLoops() {
  static std::vector<TModalLoop*> loops;
  return loops;
}

}  // namespace

TButton::TButton(TComponent* owner) : TCustomControl(owner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
  SetColor(clBtnFace);
  SetControlStyle(GetControlStyle() - TControlStyle{csDoubleClicks});
}

void TButton::SetDefault(bool v) {
  if (v == FDefault) return;
  FDefault = v;
  Invalidate();
}

void TButton::Click() {
  TControlTracker alive(this);
  TCustomControl::Click();
  // The deletion test comes first because reading FModalResult is allowed only while the button
  // exists.
  if (alive.Deleted() || FModalResult == mrNone) return;
  TCustomForm* form = GetParentForm();
  if (!form) return;
  // Searched from the innermost loop outwards, so a form with two records gets its result in the
  // newer one. A form with no record is not modal and is closed instead.
  for (auto it = ModalLoops().rbegin(); it != ModalLoops().rend(); ++it)
    if ((*it)->Form == form) {
      (*it)->Result = FModalResult;
      return;
    }
  form->Close();
}

void TButton::Dispatch(TMessage& m) {
  if (m.Msg == CM_DIALOGKEY) {
    bool mine = (m.WParam == VK_RETURN && FDefault) || (m.WParam == VK_ESCAPE && FCancel);
    if (mine && IsShowing() && GetEnabled()) {
      // The key is marked as handled before the click, since the button may be gone afterwards.
      m.Result = 1;
      Click();
    }
    return;
  }
  if (m.Msg == CM_DIALOGCHAR) {
    // Alt and the caption's accelerator press the button.
    const char32_t hotkey = GetHotkey(GetCaption());
    const auto key = static_cast<char32_t>(m.WParam);
    // Only the letters A to Z are changed: 'D' is 68, and 68 - 65 + 97 = 100 is 'd'. Other
    // characters are compared as they are.
    const char32_t lower = key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
    if (hotkey != 0 && hotkey == lower && IsShowing() && GetEnabled()) {
      m.Result = 1;
      Click();
    }
    return;
  }
  TCustomControl::Dispatch(m);
}

void TButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && !shift.Contains(ssDouble)) {
    FMouseDown = true;
    FMouseInside = true;
    Invalidate();
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TButton::MouseMove(TShiftState shift, int x, int y) {
  if (FMouseDown) {
    bool inside = GetClientRect().Contains({x, y});
    // Repaints when the pointer crosses the button's edge, not at each move.
    if (inside != FMouseInside) {
      FMouseInside = inside;
      Invalidate();
    }
  }
  TCustomControl::MouseMove(shift, x, y);
}

void TButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && FMouseDown) {
    // Cleared before the inherited handler, so code run from there finds the button no longer
    // held.
    FMouseDown = false;
    Invalidate();
  }
  TCustomControl::MouseUp(button, shift, x, y);
}

void TButton::KeyDown(unsigned short& key, TShiftState shift) {
  // The inherited handler comes first and gets the key by reference, so it can change the key and
  // keep the button from acting on it.
  TCustomControl::KeyDown(key, shift);
  // A held key repeats, and FSpaceDown lets the first press alone take effect. The click waits for
  // KeyUp(), unlike Enter, which clicks at once.
  if (key == VK_SPACE && !FSpaceDown) {
    FSpaceDown = true;
    Invalidate();
  } else if (key == VK_RETURN) {
    key = 0;
    Click();
  }
}

void TButton::KeyUp(unsigned short& key, TShiftState shift) {
  TCustomControl::KeyUp(key, shift);
  // A space pressed in another control and released here is no click, because FSpaceDown was not
  // set here.
  if (key == VK_SPACE && FSpaceDown) {
    FSpaceDown = false;
    Invalidate();
    Click();
  }
}

void TButton::WMSetFocus(TMessage& m) {
  TCustomControl::WMSetFocus(m);
  Invalidate();
}

void TButton::WMKillFocus(TMessage& m) {
  TCustomControl::WMKillFocus(m);
  // Space released elsewhere is no click.
  FSpaceDown = false;
  Invalidate();
}

void TButton::Paint() {
  TCanvas* c = GetCanvas();
  TRect r = GetClientRect();
  TTheme& theme = CurrentTheme();
  bool down = GetDown();
  TThemeState state{GetEnabled(), down, Focused(), FDefault};
  theme.DrawButton(c, r, GetColor(), state, GetParent() ? GetParent()->GetColor() : clNone);
  if (r.IsEmpty()) return;
  // "&Delete" shows "Delete" with the D underlined; "&&" is an ampersand.
  int accel = -1;
  const std::string caption = StripHotkey(GetCaption(), &accel);
  int tw = c->TextWidth(caption), th = c->TextHeight(caption);
  // The text is centred and moves by one pixel while pressed: in a width of 75, a text 35 wide
  // starts at 20, or at 21 when down.
  int x = r.Left + (r.Width() - tw) / 2 + (down ? 1 : 0);
  int y = r.Top + (r.Height() - th) / 2 + (down ? 1 : 0);
  c->GetBrush()->SetStyle(bsClear);
  c->GetFont()->SetColor(GetEnabled() ? GetFont()->GetColor() : theme.Role(crDisabled));
  if (!caption.empty()) c->TextRect(r, x, y, caption);
  if (accel >= 0) {
    const auto at = static_cast<std::size_t>(accel);
    const auto lead = static_cast<unsigned char>(caption[at]);
    // The lead byte of a UTF-8 character tells its length, so the underline spans the whole
    // character: 0xC3 stands for two bytes. The minimum stops at the end of a caption that is cut
    // short.
    const std::size_t len = std::min<std::size_t>(lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1,
                                                  caption.size() - at);
    // The underline starts after the width of the text before the accelerator, which is a byte
    // position in the stripped caption.
    const int ux = x + c->TextWidth(caption.substr(0, at));
    const int uw = c->TextWidth(caption.substr(at, len));
    c->GetPen()->SetColor(c->GetFont()->GetColor());
    c->MoveTo(ux, y + th - 2);
    c->LineTo(ux + uw, y + th - 2);
  }
  if (Focused()) theme.DrawFocus(c, r, fkButton);
}

TModalResult ShowModal(TCustomForm* form) {
  TModalLoop loop{form, mrNone};
  ModalLoops().push_back(&loop);
  TControlTracker alive(form);
  try {
    form->Show();
    TApplication& app = Application();
    // Besides a result, the loop ends when the application terminates or the form is deleted or
    // hidden. The deletion test stands before GetVisible(), which needs the form.
    while (loop.Result == mrNone && !app.GetTerminated() && !alive.Deleted() && form->GetVisible())
      app.HandleMessage();
  } catch (...) {
    // Taken out on this path as well, or the list would keep a pointer into a stack frame that is
    // gone.
    std::erase(ModalLoops(), &loop);
    throw;
  }
  std::erase(ModalLoops(), &loop);
  // A loop that ended without a button's result counts as cancelled.
  if (loop.Result == mrNone) loop.Result = mrCancel;
  if (!alive.Deleted()) form->Hide();
  return loop.Result;
}

// Each Default() belongs to the property named just before it. The one for TabStop is true to
// match what the constructor sets.
static const TClassInfo& kButtonInfo =
    DeclareClass<TButton, TCustomControl>("TButton")
        .Property("Cancel", &TButton::GetCancel, &TButton::SetCancel)
        .Default(TValue(false))
        .Property("Default", &TButton::GetDefault, &TButton::SetDefault)
        .Default(TValue(false))
        .Property("ModalResult", &TButton::GetModalResult, &TButton::SetModalResult)
        .Default(0)
        .Property("TabStop", &TButton::GetTabStop, &TButton::SetTabStop)
        .Default(TValue(true))
        .Creatable();

}  // namespace plat
