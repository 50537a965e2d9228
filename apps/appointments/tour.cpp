#include "apps/appointments/tour.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "apps/appointments/store.h"
#include "platform/data/session.h"
#include "platform/system/sysutils.h"

namespace appts {

using namespace plat;

bool ClickDay(THeadlessScreen& screen, TAppointmentsForm* form, TDateTime day) {
  auto* grid = form->Calendar()->Calendar();
  std::uint16_t y = 0, m = 0, d = 0, gy = 0, gm = 0, gd = 0;
  DecodeDate(day, y, m, d);
  DecodeDate(form->Calendar()->GetDate(), gy, gm, gd);
  if (y != gy || m != gm) return false;
  for (int row = 1; row < 7; ++row)
    for (int col = 0; col < 7; ++col)
      if (grid->GetCellText(col, row) == IntToStr(d)) {
        TRect r = grid->CellRect(col, row);
        screen.Click(grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        return true;
      }
  return false;
}

bool ClickLine(THeadlessScreen& screen, TAppointmentsForm* form, int index) {
  TRect r = form->List()->ItemRect(index);
  if (r.IsEmpty()) return false;
  screen.Click(form->List(), r.Left + 20, (r.Top + r.Bottom) / 2);
  return true;
}

void ClickButton(THeadlessScreen& screen, TAppointmentsForm* form, TNavigateBtn button) {
  TRect r = form->Navigator()->ButtonRect(button);
  screen.Click(form->Navigator(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

void TypeInto(THeadlessScreen& screen, TCustomEdit* edit, const std::string& text) {
  screen.Focus(edit);
  edit->SelectAll();
  screen.Type(text);
}

TDateTime FindDay(TAppointmentsForm* form, TDateTime from, bool lit) {
  std::uint16_t y = 0, m = 0, d = 0;
  DecodeDate(form->Calendar()->GetDate(), y, m, d);
  for (TDateTime day = std::floor(from);; day += 1) {
    std::uint16_t dy = 0, dm = 0, dd = 0;
    DecodeDate(day, dy, dm, dd);
    if (dy != y || dm != m) return 0;
    if (form->Calendar()->DateIsInList(day) == lit) return day;
  }
}

int RunTour(const std::string& databaseName, TDateTime today, const std::string& dir) {
  std::filesystem::create_directories(dir);
  THeadlessScreen screen;
  auto form = std::make_unique<TAppointmentsForm>(nullptr, databaseName, today);
  form->Show();
  screen.Wait(700);  // the calendar's redraw timer has looked the month up
  auto shot = [&](const std::string& name) {
    const std::string path = dir + "/appointments-" + name + ".png";
    screen.SavePNG(form.get(), path);
    std::printf("%s\n", path.c_str());
  };
  shot("1-startup");

  screen.Click(form->Calendar()->ArrowButton(3));  // next month
  screen.Wait(700);
  shot("2-next-month");

  // The month's first day with appointments, then its list.
  std::uint16_t y = 0, m = 0, d = 0;
  DecodeDate(form->Calendar()->GetDate(), y, m, d);
  TDateTime busy = FindDay(form.get(), EncodeDate(y, m, 1), true);
  if (busy == 0 || !ClickDay(screen, form.get(), busy)) {
    std::fprintf(stderr, "appointments tour: no day with appointments in the month\n");
    return 1;
  }
  ClickLine(screen, form.get(), 0);
  shot("3-picked-day");

  // Edit its first appointment and move it to a free day of the month.
  const std::string key = form->Day()->CurrentKey();
  const std::string title = form->TitleEdit()->GetText();
  const TDateTime start = form->Day()->FieldByName(kStartField)->GetAsDateTime();
  ClickButton(screen, form.get(), nbEdit);
  TypeInto(screen, form->TitleEdit(), "Moved: " + form->TitleEdit()->GetText());
  TDateTime free = FindDay(form.get(), busy + 1, false);
  if (free == 0) free = FindDay(form.get(), EncodeDate(y, m, 1), false);
  if (free == 0 || !ClickDay(screen, form.get(), free)) {
    std::fprintf(stderr, "appointments tour: no free day in the month\n");
    return 1;
  }
  ClickButton(screen, form.get(), nbPost);
  screen.Wait(700);
  shot("4-moved");

  // Everything from the database again, as a new start would see it.
  form.reset();
  Sessions().CloseAll();
  form = std::make_unique<TAppointmentsForm>(nullptr, databaseName, free);
  form->Show();
  screen.Wait(700);
  shot("5-reopened");

  // The tour leaves the user's appointments as it found them.
  TDayAppointments* day = form->Day();
  if (!day->Locate(key)) {
    std::fprintf(stderr, "appointments tour: the moved appointment is gone\n");
    return 1;
  }
  day->Edit();
  day->FieldByName("title")->SetAsString(title);
  day->FieldByName(kStartField)->SetAsDateTime(start);
  day->Post();
  screen.ProcessMessages();
  return 0;
}

}  // namespace appts
