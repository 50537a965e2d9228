/*
 * Builds a set of named scenes that put forms into known visual states and return a picture of
 * each, plus a pixel counter for comparing two pictures. A scene creates its form, leaves it in
 * the caller's holder, processes messages, drives the headless screen with focus, mouse or keys,
 * and then takes the screenshot. The builders fix captions, dates and positions, so the scenes
 * that share a builder start from the same layout. Control pointers handed around here are
 * borrowed from the form, so they are good only while the holder keeps that form.
 */
#include "tests/runtime/theme_support.h"

#include <algorithm>

#include "platform/controls/button.h"
#include "platform/controls/calendar_grid.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/controls/menu.h"
#include "platform/controls/panel.h"
#include "platform/controls/spin_edit.h"
#include "platform/system/locale.h"
#include "platform/system/sysutils.h"
#include "runtime/full_calendar.h"
#include "runtime/lit_month_grid.h"
#include "runtime/self_sizing_calendar.h"

namespace plat::test {

namespace {

// The form is passed both as constructor argument and as parent, and nothing here deletes the
// control. Callers get a plain pointer for further setup and must not free it.
template <class T>
T* Add(TForm* form, int x, int y, int w, int h) {
  auto* c = new T(form);
  c->SetParent(form);
  c->SetBounds(x, y, w, h);
  return c;
}

// Borrowed pointers to the form and to the controls a scene may want to drive. Panels, the
// disabled controls, the typed combo and the plain grid have no field, because they are only there
// to be drawn.
struct TControlsForm {
  TForm* Form;
  TButton* Ok;
  TButton* Cancel;
  TSpinEdit* Spin;
  TComboBox* Combo;
  TEdit* Edit;
  TListBox* List;
  Zarcldrr::TCalendarLighted* Lit;
};

// Ownership goes to the holder instead of the result, so the form is still alive after a scene
// returns its picture. Assigning the holder destroys a form left there earlier, before the new one
// gets its controls.
TControlsForm BuildControls(std::unique_ptr<TForm>& holder) {
  holder = std::make_unique<TForm>(nullptr);
  TForm* form = holder.get();
  form->SetCaption("Controls");
  form->SetBounds(0, 0, 560, 330);
  // The values follow the field order of the struct: the form first, then seven nulls for the
  // controls filled in below. A new or moved field means changing this line too.
  TControlsForm f{form, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  Add<TPanel>(form, 12, 12, 160, 36)->SetCaption("A raised panel");
  auto* lowered = Add<TPanel>(form, 180, 12, 160, 36);
  lowered->SetCaption("A lowered panel");
  lowered->SetBevelOuter(bvLowered);
  f.Edit = Add<TEdit>(form, 12, 60, 200, 0);
  f.Edit->SetText("Text in an edit box");
  auto* disabled = Add<TEdit>(form, 220, 60, 120, 0);
  disabled->SetText("Disabled");
  disabled->SetEnabled(false);
  f.Combo = Add<TComboBox>(form, 12, 96, 200, 0);
  f.Combo->SetStyle(csDropDownList);
  // Month names are indexed from 1 while list items count from 0, so month m becomes item m - 1.
  // The names come from the current format settings, so the drawn text changes with them.
  for (int m = 1; m <= 12; ++m) f.Combo->GetItems()->Add(FormatSettings().LongMonthNames[m]);
  // Index 11 is the twelfth month. With twelve items and a drop-down count of 6, the selected item
  // lies outside the first six rows.
  f.Combo->SetItemIndex(11);
  f.Combo->SetDropDownCount(6);
  auto* typed = Add<TComboBox>(form, 220, 96, 120, 0);
  typed->SetText("Typed");
  f.Spin = Add<TSpinEdit>(form, 12, 132, 120, 0);
  f.Spin->SetMinValue(1900);
  f.Spin->SetMaxValue(2100);
  f.Spin->SetValue(2026);
  f.Ok = Add<TButton>(form, 12, 170, 90, 28);
  f.Ok->SetCaption("OK");
  f.Ok->SetDefault(true);
  f.Cancel = Add<TButton>(form, 110, 170, 90, 28);
  f.Cancel->SetCaption("Cancel");
  auto* off = Add<TButton>(form, 208, 170, 90, 28);
  off->SetCaption("Disabled");
  off->SetEnabled(false);
  f.List = Add<TListBox>(form, 12, 210, 200, 100);
  for (int i = 1; i <= 12; ++i) f.List->GetItems()->Add("Item " + IntToStr(i));
  // Items count from 0, so index 2 selects "Item 3".
  f.List->SetItemIndex(2);
  auto* grid = Add<TCalendar>(form, 350, 12, 196, 140);
  grid->SetCalendarDate(EncodeDate(2026, 12, 22));
  f.Lit = Add<Zarcldrr::TCalendarLighted>(form, 350, 170, 196, 140);
  f.Lit->SetCalendarDate(EncodeDate(2026, 12, 22));
  // The lit days include neighbours (12 and 13, 24 and 25), single days and the last day of the
  // month. The selected day, 22, is not among them, so selection and lighting are seen on separate
  // cells.
  for (int d : {3, 12, 13, 24, 25, 31}) f.Lit->AddDate(EncodeDate(2026, 12, d));
  form->Show();
  return f;
}

// The composite at its constructed size, or (side > 0) the self-sizing one
// made side pixels square.
std::unique_ptr<TForm> BuildComposite(int side, Zarcldrr::TFullCalendarAncestor*& calendar) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetCaption("Calendar");
  calendar = side ? new Zarcldrr::TFullCalendarLight(form.get()) : new Zarcldrr::TFullCalendarAncestor(form.get());
  calendar->SetParent(form.get());
  calendar->SetLeft(8);
  calendar->SetTop(8);
  if (side) {
    calendar->SetWidth(side);
    calendar->SetHeight(side);
  }
  calendar->SetDate(EncodeDate(2026, 12, 22));
  for (int d : {3, 11, 12, 24, 25, 31}) calendar->AddDate(EncodeDate(2026, 12, d));
  // The size is read back from the calendar after any resizing. Its offset of 8 plus 16 extra
  // pixels leaves a margin of 8 on each side: a side of 400 gives a form 416 wide.
  form->SetBounds(0, 0, calendar->GetWidth() + 16, calendar->GetHeight() + 16);
  form->Show();
  return form;
}

}  // namespace

// The lambdas capture nothing, so the scenes can be kept and run after this function has returned.
// Each one builds its own form and does not depend on another having run.
std::vector<TShowcaseScene> ShowcaseScenes() {
  std::vector<TShowcaseScene> scenes;
  scenes.push_back({"controls", [](THeadlessScreen& screen, std::unique_ptr<TForm>& holder) {
                      TControlsForm f = BuildControls(holder);
                      screen.ProcessMessages();
                      // Focus is set after the messages that follow Show have been processed, and
                      // the text is selected after that, so the picture has both focus and
                      // selection in the edit.
                      screen.Focus(f.Edit);
                      f.Edit->SelectAll();
                      return screen.Screenshot(f.Form);
                    }});
  scenes.push_back({"focus", [](THeadlessScreen& screen, std::unique_ptr<TForm>& holder) {
                      // A focused button, list and lit grid side by side on three forms'
                      // worth of states: one picture per focus.
                      TControlsForm f = BuildControls(holder);
                      screen.ProcessMessages();
                      screen.Focus(f.Cancel);
                      // Each picture has to be taken before the focus moves on, since all three
                      // show the same form.
                      auto shot = screen.Screenshot(f.Form);
                      screen.Focus(f.List);
                      auto list = screen.Screenshot(f.Form);
                      screen.Focus(f.Lit);
                      auto lit = screen.Screenshot(f.Form);
                      // Stack the three vertically.
                      auto all = std::make_unique<TBitmap>();
                      // The first picture sets the size for all three, which relies on the form
                      // not being resized between shots. If a shot is 560 by 330, the result is
                      // 560 by 990.
                      all->SetSize(shot->GetWidth(), shot->GetHeight() * 3);
                      TCanvas* c = all->GetCanvas();
                      c->CopyRect(Rect(0, 0, shot->GetWidth(), shot->GetHeight()), shot->GetCanvas(),
                                  Rect(0, 0, shot->GetWidth(), shot->GetHeight()));
                      // Rect takes edges, not a width and height. The target runs from one picture
                      // height to two, the same size as the source, so the copy is not stretched.
                      c->CopyRect(Rect(0, shot->GetHeight(), shot->GetWidth(), 2 * shot->GetHeight()),
                                  list->GetCanvas(), Rect(0, 0, shot->GetWidth(), shot->GetHeight()));
                      c->CopyRect(Rect(0, 2 * shot->GetHeight(), shot->GetWidth(), 3 * shot->GetHeight()),
                                  lit->GetCanvas(), Rect(0, 0, shot->GetWidth(), shot->GetHeight()));
                      return all;
                    }});
  scenes.push_back({"pressed", [](THeadlessScreen& screen, std::unique_ptr<TForm>& holder) {
                      TControlsForm f = BuildControls(holder);
                      screen.ProcessMessages();
                      screen.Press(f.Cancel, 20, 10);
                      // The picture is taken between press and release, because only then is the
                      // button held down. The release must come before the spin is pressed, or the
                      // second picture would show two presses.
                      auto shot = screen.Screenshot(f.Form);
                      screen.Release(f.Cancel, 20, 10);
                      // The spin's upper button held.
                      screen.Press(f.Spin, f.Spin->GetWidth() - 4, 3);
                      auto spin = screen.Screenshot(f.Form);
                      screen.Release(f.Spin, f.Spin->GetWidth() - 4, 3);
                      auto all = std::make_unique<TBitmap>();
                      all->SetSize(shot->GetWidth(), shot->GetHeight() * 2);
                      TCanvas* c = all->GetCanvas();
                      c->CopyRect(Rect(0, 0, shot->GetWidth(), shot->GetHeight()), shot->GetCanvas(),
                                  Rect(0, 0, shot->GetWidth(), shot->GetHeight()));
                      c->CopyRect(Rect(0, shot->GetHeight(), shot->GetWidth(), 2 * shot->GetHeight()),
                                  spin->GetCanvas(), Rect(0, 0, shot->GetWidth(), shot->GetHeight()));
                      return all;
                    }});
  scenes.push_back({"combo-open", [](THeadlessScreen& screen, std::unique_ptr<TForm>& holder) {
                      TControlsForm f = BuildControls(holder);
                      screen.ProcessMessages();
                      screen.Click(f.Combo);
                      // The picture is kept in a local so that Escape can be sent after the shot
                      // and before returning. Sending it first would close the list and lose what
                      // the scene is meant to show.
                      auto shot = screen.Screenshot(f.Form);
                      screen.PressKey(VK_ESCAPE);
                      return shot;
                    }});
  scenes.push_back({"menu", [](THeadlessScreen& screen, std::unique_ptr<TForm>& holder) {
                      holder = std::make_unique<TForm>(nullptr);
                      TForm* form = holder.get();
                      form->SetBounds(0, 0, 360, 240);
                      auto* pad = Add<TPanel>(form, 10, 10, 200, 100);
                      auto* menu = new TPopupMenu(form);
                      // Creates an item, adds it at the end of the given parent and returns it for
                      // further settings. Passing an item as parent, as done with "More", makes a
                      // submenu.
                      auto item = [&](TMenuItem* parent, const std::string& caption) {
                        auto* i = new TMenuItem(form);
                        i->SetCaption(caption);
                        parent->Add(i);
                        return i;
                      };
                      item(menu->GetItems(), "&Light this day")->SetChecked(true);
                      item(menu->GetItems(), "&Unlight this day")->SetEnabled(false);
                      item(menu->GetItems(), "-");
                      TMenuItem* more = item(menu->GetItems(), "&More");
                      TMenuItem* alpha = item(more, "&Alpha");
                      alpha->SetRadioItem(true);
                      alpha->SetChecked(true);
                      item(more, "&Beta");
                      TMenuItem* today = item(menu->GetItems(), "&Today");
                      today->SetShortCut(ShortCut('T', TShiftState{ssCtrl}));
                      today->SetDefault(true);
                      pad->SetPopupMenu(menu);
                      form->Show();
                      screen.ProcessMessages();
                      screen.Click(pad, 20, 10, mbRight);
                      // The bounds are asked for only after the right click has opened the menu.
                      // The pointer then moves to the middle of "More", so the picture is taken
                      // with that item under the mouse.
                      TRect r = menu->ItemBounds(more);
                      screen.MoveTo(form, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
                      return screen.Screenshot(form);
                    }});
  scenes.push_back({"composite", [](THeadlessScreen& screen, std::unique_ptr<TForm>& holder) {
                      Zarcldrr::TFullCalendarAncestor* calendar = nullptr;
                      holder = BuildComposite(0, calendar);
                      screen.ProcessMessages();
                      // The reference pictures show the month drop-down focused.
                      screen.Focus(calendar->MonthCombo());
                      return screen.Screenshot(holder.get());
                    }});
  scenes.push_back({"composite-large", [](THeadlessScreen& screen, std::unique_ptr<TForm>& holder) {
                      Zarcldrr::TFullCalendarAncestor* calendar = nullptr;
                      // A nonzero side picks the self-sizing calendar, where the scene above
                      // passes 0 and gets the one at its constructed size.
                      holder = BuildComposite(400, calendar);
                      screen.ProcessMessages();
                      // The reference pictures show the month drop-down focused.
                      screen.Focus(calendar->MonthCombo());
                      return screen.Screenshot(holder.get());
                    }});
  return scenes;
}

// Counts positions whose colours are not exactly equal, with no tolerance. Pictures of different
// sizes are not compared pixel by pixel: the larger area is returned, so 10 by 10 against 10 by 20
// gives 200. A size mismatch therefore counts as a full difference, not as a match.
int DifferingPixels(const TBitmap& a, const TBitmap& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
    return std::max(a.GetWidth() * a.GetHeight(), b.GetWidth() * b.GetHeight());
  int n = 0;
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x)
      if (a.GetCanvas()->GetPixel(x, y) != b.GetCanvas()->GetPixel(x, y)) ++n;
  return n;
}

}  // namespace plat::test
