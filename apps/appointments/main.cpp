// The appointments application: a calendar lit from every day that has an
// appointment, the chosen day's list, the current appointment's fields and
// a navigator, over SQLite or PostgreSQL.
//
//   appointments [--headless|--desktop] [--theme NAME] [--db PATH|postgresql://...]
//
// Without --db the appointments live in $XDG_DATA_HOME/litcalendars/
// appointments.db (~/.local/share/litcalendars/ when XDG_DATA_HOME is not
// set); a new database starts with a sample year. Without a display the
// program takes a scripted tour on the headless screen, writes its pictures
// to out/ (or LC_DEMO_OUT) as appointments-*.png and prints their paths; the
// appointment it moves is put back at the end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "apps/appointments/appointments_form.h"
#include "apps/appointments/store.h"
#include "apps/appointments/tour.h"
#include "platform/backends/backend_select.h"
#include "platform/controls/application.h"
#include "platform/system/dates.h"

using namespace plat;

int main(int argc, char** argv) {
  // Asked for help, the program says how to use it and opens nothing.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::printf(
          "usage: appointments [--headless|--desktop] [--theme NAME] [--db PATH|postgresql://...]\n"
          "A calendar lit from every day that has an appointment, the day's list and its fields.\n"
          "--db names an SQLite file or a PostgreSQL URL (default: $XDG_DATA_HOME/litcalendars/\n"
          "appointments.db); a new database starts with a sample year. Without a display (or with\n"
          "--headless) a scripted tour writes its pictures to out/ (or LC_DEMO_OUT).\n"
          "--theme Classic, Light, Dark or HighContrast (LC_THEME too) chooses the look.\n");
      return 0;
    }
  }
  try {
    const TBackendKind kind = SelectBackend(argc, argv);
    TakeThemeArgument(argc, argv);
    std::string db;
    bool dbGiven = false;
    for (int i = 1; i < argc; ++i) {
      std::string a = argv[i];
      if (a == "--db" || a.rfind("--db=", 0) == 0) {
        if (a == "--db" && i + 1 >= argc) {
          std::fprintf(stderr, "appointments: --db needs a database: a file path or a postgresql:// URL\n");
          return 2;
        }
        db = a == "--db" ? argv[++i] : a.substr(5);
        dbGiven = true;
      } else {
        std::fprintf(stderr, "appointments: unknown argument '%s'\n", argv[i]);
        return 2;
      }
    }
    if (!dbGiven) db = appts::DefaultDatabasePath();
    const TDateTime today = Date();
    appts::TPrepared prepared;
    try {
      prepared = appts::PrepareDatabase(db, today);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "appointments: cannot use the database %s: %s\n",
                   db.empty() ? "''" : appts::DisplayName(db).c_str(), appts::HideUserInfo(e.what(), db).c_str());
      return 1;
    }
    if (prepared.CreatedTable)
      std::fprintf(stderr, "appointments: created the appointments table with %d sample appointments\n",
                   prepared.SampleRows);
    if (kind == TBackendKind::Headless) {
      const char* env = std::getenv("LC_DEMO_OUT");
      return appts::RunTour(db, today, env && *env ? env : "out");
    }
    auto* form = new appts::TAppointmentsForm(&Application(), db, today);
    Application().SetMainForm(form);
    form->Show();
    Application().Run();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "appointments: %s\n", e.what());
    return 1;
  }
}
