#include "apps/appointments/tour.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "apps/appointments/store.h"
#include "platform/controls/application.h"
#include "platform/data/session.h"
#include "platform/system/sysutils.h"

namespace appts {

using namespace plat;

bool ClickDay(THeadlessScreen& screen, TAppointmentsForm* form, TDateTime day, TMouseButton button) {
  auto* grid = form->Calendar()->Calendar();
  std::uint16_t y = 0, m = 0, d = 0, gy = 0, gm = 0, gd = 0;
  DecodeDate(day, y, m, d);
  DecodeDate(form->Calendar()->GetDate(), gy, gm, gd);
  if (y != gy || m != gm) return false;
  for (int row = 1; row < 7; ++row)
    for (int col = 0; col < 7; ++col)
      if (grid->GetCellText(col, row) == IntToStr(d)) {
        TRect r = grid->CellRect(col, row);
        screen.Click(grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, button);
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

namespace {

// Moves the mouse onto the middle of the day's cell; false when the grid does
// not show that day.
bool HoverDay(THeadlessScreen& screen, TAppointmentsForm* form, TDateTime day) {
  auto* grid = form->Calendar()->Calendar();
  std::uint16_t y = 0, m = 0, d = 0, gy = 0, gm = 0, gd = 0;
  DecodeDate(day, y, m, d);
  DecodeDate(form->Calendar()->GetDate(), gy, gm, gd);
  if (y != gy || m != gm) return false;
  for (int row = 1; row < 7; ++row)
    for (int col = 0; col < 7; ++col)
      if (grid->GetCellText(col, row) == IntToStr(d)) {
        const TRect r = grid->CellRect(col, row);
        screen.MoveTo(grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        return true;
      }
  return false;
}

int Failed(const char* why) {
  std::fprintf(stderr, "appointments tour: %s\n", why);
  return 1;
}

}  // namespace

int RunTour(const std::string& databaseName, TDateTime today, const std::string& dir) {
  THeadlessScreen screen;
  auto form = std::make_unique<TAppointmentsForm>(nullptr, databaseName, today);
  form->Show();
  screen.Wait(700);  // the calendar's redraw timer has looked the month up
  // Only a database that opened gets pictures, and their folder.
  std::filesystem::create_directories(dir);
  auto shot = [&](const std::string& name) {
    const std::string path = dir + "/appointments-" + name + ".png";
    screen.SavePNG(form.get(), path);
    std::printf("%s\n", path.c_str());
  };
  shot("1-startup");

  screen.Click(form->Calendar()->ArrowButton(3));  // next month
  screen.Wait(700);
  shot("2-next-month");

  // A day of the month with appointments, two or more where there is one.
  std::uint16_t y = 0, m = 0, d = 0;
  DecodeDate(form->Calendar()->GetDate(), y, m, d);
  const TDateTime firstOfMonth = EncodeDate(y, m, 1);
  TDateTime busy = FindDay(form.get(), firstOfMonth, true);
  for (TDateTime day = busy; day != 0; day = FindDay(form.get(), day + 1, true)) {
    if (!ClickDay(screen, form.get(), day)) break;
    if (form->ListLines().size() >= 2) {
      busy = day;
      break;
    }
  }
  // A database with nothing that month: the tour makes an appointment of its
  // own on the 10th, as a person would, and takes it away at the end.
  std::string made;
  if (busy == 0) {
    busy = firstOfMonth + 9;
    if (!ClickDay(screen, form.get(), busy)) return Failed("the 10th of the month is not in the calendar");
    ClickButton(screen, form.get(), nbInsert);
    TypeInto(screen, form->TitleEdit(), "Tour appointment");
    ClickButton(screen, form.get(), nbPost);
    screen.Wait(700);
    made = form->Day()->CurrentKey();
  }
  if (form->ShownDay() != busy && !ClickDay(screen, form.get(), busy))
    return Failed("the day with appointments is not in the calendar");
  if (!ClickLine(screen, form.get(), 0)) return Failed("the day with appointments shows none");
  shot("3-picked-day");

  // Edit its first appointment and move it to a free day of the month (to
  // the next day when every day has appointments).
  const std::string key = form->Day()->CurrentKey();
  const std::string title = form->TitleEdit()->GetText();
  const TDateTime start = form->Day()->FieldByName(kStartField)->GetAsDateTime();
  ClickButton(screen, form.get(), nbEdit);
  TypeInto(screen, form->TitleEdit(), "Moved: " + form->TitleEdit()->GetText());
  TDateTime to = FindDay(form.get(), busy + 1, false);
  if (to == 0) to = FindDay(form.get(), firstOfMonth, false);
  if (to == 0) to = busy + 1 < firstOfMonth + DaysInAMonth(y, m) ? busy + 1 : busy - 1;
  if (!ClickDay(screen, form.get(), to)) return Failed("the day to move to is not in the calendar");
  ClickButton(screen, form.get(), nbPost);
  screen.Wait(700);
  shot("4-moved");

  // Everything from the database again, as a new start would see it.
  form.reset();
  Sessions().CloseAll();
  form = std::make_unique<TAppointmentsForm>(nullptr, databaseName, to);
  form->Show();
  screen.Wait(700);
  shot("5-reopened");

  // Resting the mouse on the busy day opens its hint: the day's titles.
  if (HoverDay(screen, form.get(), busy)) {
    screen.Wait(Application().GetHintPause());
    if (Application().Hints().Window().Showing()) shot("6-day-hint");
    screen.MoveTo(form.get(), 2, 2);
  }

  // The calendar's menu on the day the appointment came from.
  const bool menu = ClickDay(screen, form.get(), busy, mbRight) && form->CalendarMenu()->IsOpen();
  if (menu) {
    const TRect r = form->CalendarMenu()->ItemBounds(form->MenuShow());
    screen.MoveTo(form.get(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    shot("7-calendar-menu");
    screen.PressKey(VK_ESCAPE);
  }

  // The tour leaves the user's appointments as it found them.
  TDayAppointments* day = form->Day();
  if (!day->Locate(key)) return Failed("the moved appointment is gone");
  if (key == made) {
    day->Delete();
  } else {
    day->Edit();
    day->FieldByName("title")->SetAsString(title);
    day->FieldByName(kStartField)->SetAsDateTime(start);
    day->Post();
  }
  screen.ProcessMessages();
  return menu ? 0 : Failed("a right click on a day opened no menu");
}

}  // namespace appts
