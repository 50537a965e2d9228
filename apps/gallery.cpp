// The standard controls and the calendars on one form, painted on the
// headless screen and saved as PNG pictures in out/.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/backends/headless.h"
#include "platform/controls/calendar_grid.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/panel.h"
#include "platform/controls/spin_edit.h"
#include "platform/graphics/theme.h"
#include "platform/controls/application.h"
#include "platform/system/locale.h"
#include "runtime/full_calendar.h"

using namespace plat;

// Writes each picture under the directory named by the first argument, or under out when there is
// none, and prints its path once saved. Both forms stay alive to the end, because the theme loop
// paints them again after their plain pictures are done.
int main(int argc, char** argv) {
  const std::string outDir = argc > 1 ? argv[1] : "out";
  std::filesystem::create_directories(outDir);
  // Declared ahead of both forms, so it is destroyed after them.
  THeadlessScreen screen;

  auto form = std::make_unique<TForm>(nullptr);
  form->SetCaption("Gallery");
  form->SetBounds(0, 0, 520, 300);

  // The form is passed twice: as owner in the constructor, which is why nothing here deletes the
  // control, and as parent, which places it in the window.
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBounds(12, 12, 240, 40);
  panel->SetCaption("A raised panel");

  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(12, 64, 240, 0);
  edit->SetText("Text in an edit box");

  auto* combo = new TComboBox(form.get());
  combo->SetParent(form.get());
  combo->SetBounds(12, 100, 240, 0);
  combo->SetStyle(csDropDownList);
  for (int m = 1; m <= 12; ++m) combo->GetItems()->Add(FormatSettings().LongMonthNames[m]);
  // Month names are numbered from 1 but items from 0, so index 11 is month 12, December, the same
  // month the grid shows.
  combo->SetItemIndex(11);
  combo->SetDropDownCount(6);

  auto* spin = new TSpinEdit(form.get());
  spin->SetParent(form.get());
  spin->SetBounds(12, 136, 120, 0);
  // The range is in place before the value, and 2026 lies inside 1900 to 2100.
  spin->SetMinValue(1900);
  spin->SetMaxValue(2100);
  spin->SetValue(2026);

  auto* grid = new TCalendar(form.get());
  grid->SetParent(form.get());
  grid->SetBounds(270, 12, 236, 160);
  grid->SetCalendarDate(EncodeDate(2026, 12, 22));

  form->Show();
  edit->SetFocus();
  // Lets the pending messages run, painting included, before the picture is taken.
  screen.ProcessMessages();
  const std::string plain = outDir + "/gallery.png";
  screen.SavePNG(form.get(), plain);
  std::printf("%s\n", plain.c_str());

  screen.Click(combo);
  const std::string open = outDir + "/gallery-combo-open.png";
  screen.SavePNG(form.get(), open);
  std::printf("%s\n", open.c_str());
  // Closes the list again, since this same form is saved once more for each theme below.
  screen.PressKey(VK_ESCAPE);

  // The composite calendar at its constructed size of 209 by 209.
  auto calendarForm = std::make_unique<TForm>(nullptr);
  calendarForm->SetCaption("Calendar");
  calendarForm->SetBounds(0, 0, 225, 225);
  auto* calendar = new Zarcldrr::TFullCalendarAncestor(calendarForm.get());
  calendar->SetParent(calendarForm.get());
  calendar->SetLeft(8);
  calendar->SetTop(8);
  calendar->SetDate(EncodeDate(2026, 12, 22));
  for (int d : {3, 11, 24, 25, 31}) calendar->AddDate(EncodeDate(2026, 12, d));
  calendarForm->Show();
  screen.ProcessMessages();
  const std::string composite = outDir + "/full_calendar.png";
  screen.SavePNG(calendarForm.get(), composite);
  std::printf("%s\n", composite.c_str());

  // The composite (its grid focused) and the controls in each theme.
  screen.Focus(calendar->Calendar());
  // The theme belongs to the application, so one SetTheme serves both forms. The theme's name goes
  // into both file names, which keeps the pictures of one theme from overwriting another's.
  for (const std::string& theme : ThemeNames()) {
    Application().SetTheme(theme);
    const std::string themed = outDir + "/full_calendar-" + theme + ".png";
    screen.SavePNG(calendarForm.get(), themed);
    std::printf("%s\n", themed.c_str());
    const std::string controls = outDir + "/gallery-" + theme + ".png";
    screen.SavePNG(form.get(), controls);
    std::printf("%s\n", controls.c_str());
  }
  Application().SetTheme("Classic");
  return 0;
}
