/*
 * Turns mouse and timer messages on the panel's own window into a held button. A press starts the
 * repeat timer, lowers the inner bevel and raises OnTick; WM_TIMER raises it again, and a release
 * or disabling ends both. FTimerId (0 when idle) and FDown carry that state between messages.
 * Painting takes a flat themed route or a bitmap route.
 */
#include "runtime/button_panel.h"

#include "platform/classes/properties.h"
#include "platform/winapi/winapi.h"
#include "runtime/full_calendar.h"

namespace Zarcldrr {

using namespace plat;

TButPanel::TButPanel(TComponent* owner) : TCustomPanel(owner) {
  FGlyph = std::make_unique<TBitmap>();
  SetCaption("");
  SetParentColor(true);
  SetBevelOuter(bvRaised);
  SetBevelInner(bvNone);
  FTimerId = 0;
  FAutoRepeat = 300;
  // Quick clicks step once each: a second press is never a double click.
  TControlStyle style = GetControlStyle();
  style.Exclude(csDoubleClicks);
  SetControlStyle(style);
}

TButPanel::~TButPanel() {
  if (FTimerId != 0) {
    KillTimer(GetHandle(), FTimerId);
    FTimerId = 0;
  }
  FGlyph.reset();
}

// Changes only the look and FDown, never the timer. WndProc reads FDown as "already pressed", so a
// button set down from code ignores presses until a release clears it.
void TButPanel::SetDown(bool value) {
  FDown = value;
  SetBevelInner(value ? bvLowered : bvNone);
}

void TButPanel::SetEnabled(bool value) {
  if (!value && FTimerId != 0) {
    // The release will not reach a disabled window.
    KillTimer(GetHandle(), FTimerId);
    FTimerId = 0;
    SetDown(false);
  }
  TCustomPanel::SetEnabled(value);
}

void TButPanel::SetGlyph(const TBitmap* value) {
  FGlyph->Assign(value);
  Invalidate();
}

void TButPanel::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_SYSCOLORCHANGE:
      // The composite's arrow glyph was drawn on the colours of the theme of
      // its day: drawn again on today's.
      if (FHasThemeGlyph && GetOwner())
        if (auto* owner = dynamic_cast<TFullCalendarAncestor*>(GetOwner())) {
          // A local bitmap is enough, since SetGlyph copies it. Any theme glyph other than
          // tgPrevious asks for the opposite arrow.
          TBitmap fresh;
          owner->ArrowImage(&fresh, FThemeGlyph == tgPrevious);
          SetGlyph(&fresh);
        }
      break;
    case WM_LBUTTONDOWN: {
      const int x = LoWord(Message.LParam);
      const int y = HiWord(Message.LParam);
      // On a panel 20 wide, x from 1 to 19 is a press; 0 and 20 are not.
      if (!(0 < x && x < GetWidth() && 0 < y && y < GetHeight())) {
        // The edge counts as outside; the press goes no further.
        KillTimer(GetHandle(), kRepeatTimerId);
        SetDown(false);
        return;
      }
      // Still reaches the inherited handler below, but without a second timer or an extra tick.
      if (FDown || HasState(csDesigning)) break;
      // If SetTimer fails it returns 0: the press still ticks once, but nothing repeats.
      FTimerId = static_cast<std::uint32_t>(SetTimer(GetHandle(), kRepeatTimerId,
                                                     static_cast<unsigned>(FAutoRepeat)));
      // Timer and pressed look are in place before the handler runs, so a handler that disables
      // the button undoes both through SetEnabled.
      SetDown(true);
      if (FOnTick.Assigned()) {
        // The handler may free this button; after that no member may be touched, nor the inherited
        // WndProc called.
        TControlTracker alive(this);
        FOnTick(this);
        if (alive.Deleted()) return;
      }
      break;
    }
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
      SetDown(false);
      if (FTimerId != 0) {
        KillTimer(GetHandle(), FTimerId);
        FTimerId = 0;
      }
      break;
    case WM_TIMER:
      // A timer id of 0 is never a running timer: without this test a stray
      // WM_TIMER with wParam 0 would tick a released button.
      if (FTimerId != 0 && Message.WParam == FTimerId && FOnTick.Assigned()) {
        TControlTracker alive(this);
        FOnTick(this);
        if (alive.Deleted()) return;
      }
      break;
    default:
      break;
  }
  TCustomPanel::WndProc(Message);
}

void TButPanel::Paint() {
  TTheme& theme = CurrentTheme();
  if (FHasThemeGlyph && !theme.IsClassic()) {
    TCanvas* c = GetCanvas();
    TRect r = GetClientRect();
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(GetColor());
    c->FillRect(r);
    theme.DrawSmallButton(c, r, FThemeGlyph, clBtnFace, TThemeState{GetEnabled(), FDown, false, false});
    theme.DrawGlyph(c, r, FThemeGlyph, theme.Role(GetEnabled() ? crButtonText : crDisabled), FDown);
    return;
  }
  // The base paints face and bevels first; the glyph then goes on top.
  TCustomPanel::Paint();
  if (!FGlyph) return;
  HDC dc = GetDC(GetHandle());
  // Width 21 with a glyph 8 wide gives 10 - 4 = 6. A glyph wider than the panel gives a negative x
  // and is clipped on both sides.
  const int x = GetWidth() / 2 - FGlyph->GetWidth() / 2;
  const int y = GetHeight() / 2 - FGlyph->GetHeight() / 2;
  // SRCCOPY is opaque, so the bitmap's own background shows on the face.
  BitBlt(dc, x, y, FGlyph->GetWidth(), FGlyph->GetHeight(), FGlyph->GetCanvas()->GetHandle(), 0, 0,
         SRCCOPY);
  ReleaseDC(GetHandle(), dc);
}

// Shifts the point by this button's position to compare it with its siblings, then back into the
// target's coordinates: x 30 on a button at left 100 is 130, or 10 on a target at left 120. The
// message is posted, so the target handles it after this returns.
HWND TButPanel::MDisp(const TMessage& Message) {
  if (Message.Msg != WM_LBUTTONDOWN && Message.Msg != WM_LBUTTONUP) return 0;
  if (!GetOwner()) return 0;
  auto* owner = As<TFullCalendarAncestor>(GetOwner());
  const int X = GetLeft() + LoWord(Message.LParam);
  const int Y = GetTop() + HiWord(Message.LParam);
  TButPanel* target = nullptr;
  for (int tag = 1; tag <= 6; ++tag) {
    TButPanel* b = owner->ArrowButton(tag);
    if (b && b->GetLeft() < X && X < b->GetLeft() + b->GetWidth() && b->GetTop() < Y &&
        Y < b->GetTop() + b->GetHeight())
      target = b;
  }
  if (!target || target == this) return 0;
  PostMessage(target->GetHandle(), Message.Msg, Message.WParam,
              MakeLParam(X - target->GetLeft(), Y - target->GetTop()));
  return target->GetHandle();
}

namespace {

// The AutoRepeat default repeats the constructor's 300; change both together.
const TClassInfo& kButPanelClass =
    DeclareClass<TButPanel, TCustomPanel>("TButPanel")
        .Property("AutoRepeat", &TButPanel::GetAutoRepeat, &TButPanel::SetAutoRepeat)
        .Default(300)
        .Property("Down", &TButPanel::GetDown, &TButPanel::SetDown)
        .Property("ExternalState", &TButPanel::GetExternalState, &TButPanel::SetExternalState)
        .Property("Glyph", &TButPanel::GetGlyph, &TButPanel::SetGlyph)
        .Creatable()
        .Property("OnTick", &TButPanel::GetOnTick, &TButPanel::SetOnTick);

}  // namespace

}  // namespace Zarcldrr
