#pragma once
// The scripted tour of the appointments application on the headless screen,
// and the person-like steps it (and the tests) take.
#include <string>

#include "apps/appointments/appointments_form.h"
#include "platform/backends/headless.h"

namespace appts {

// Clicks the day's cell in the calendar's grid; the day must lie in the
// shown month. False when it does not.
bool ClickDay(plat::THeadlessScreen& screen, TAppointmentsForm* form, plat::TDateTime day,
              plat::TMouseButton button = plat::mbLeft);
// Clicks a line of the day's list; false when it is out of view.
bool ClickLine(plat::THeadlessScreen& screen, TAppointmentsForm* form, int index);
// Clicks a navigator button.
void ClickButton(plat::THeadlessScreen& screen, TAppointmentsForm* form, plat::TNavigateBtn button);
// Replaces the text of an edit as a person does: focus, select all, type.
void TypeInto(plat::THeadlessScreen& screen, plat::TCustomEdit* edit, const std::string& text);
// The first day of the shown month, from `from` on, with (lit) or without
// appointments; 0 when there is none.
plat::TDateTime FindDay(TAppointmentsForm* form, plat::TDateTime from, bool lit);

// Startup, the next month with its lit days, a picked day with its list, an
// appointment moved to another day, the database reopened, the calendar's
// menu: appointments-*.png in `dir`, their paths printed. Works on any
// database (one with nothing next month gets an appointment of the tour's
// own) and leaves it as it was. The exit code.
int RunTour(const std::string& databaseName, plat::TDateTime today, const std::string& dir);

}  // namespace appts
