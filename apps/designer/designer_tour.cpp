/*
 * Fills a small SQLite database, then works the designer's windows on a headless screen and saves
 * pictures of them. The database comes first, because the table dropped on the form is made active
 * while still being designed. The form is then saved, cleared, read back from its file and run, so
 * the last pictures show what survived the file. A failed drop or run ends the tour with 1, while
 * a database that cannot be made ends it with an exception.
 */
#include "apps/designer/designer_tour.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "apps/designer/designer_driver.h"
#include "apps/designer/design_chrome.h"
#include "platform/backends/headless.h"
#include "platform/graphics/canvas.h"
#include "platform/system/dates.h"
#include "platform/system/exceptions.h"

namespace designer {

using namespace plat;

void MakeSampleDatabase(const std::string& path) {
  // The old file has to go: "create table" fails when appt is already there.
  std::filesystem::remove(path);
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails. Its message is copied before the
    // close that ends its life, and closing null does nothing.
    std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw EInvalidOperation("Cannot create " + path + ": " + why);
  }
  // The days lie in the current month, the one a calendar opens on.
  std::uint16_t y = 0, m = 0, d = 0;
  DecodeDate(Now(), y, m, d);
  char sql[1024];
  // The numbered arguments let one year and one month serve all five rows: 2024 and 3 give
  // '2024-03-03 09:30:00'. The highest day is 28, which every month has.
  std::snprintf(sql, sizeof sql,
                "create table appt (id integer primary key, title text, start datetime);"
                "insert into appt (title, start) values"
                " ('Dentist', '%1$04u-%2$02u-03 09:30:00'), ('Team meeting', '%1$04u-%2$02u-10 14:00:00'),"
                " ('Review', '%1$04u-%2$02u-15 11:00:00'), ('Lunch with Ana', '%1$04u-%2$02u-22 12:30:00'),"
                " ('Concert', '%1$04u-%2$02u-28 20:00:00');",
                static_cast<unsigned>(y), static_cast<unsigned>(m));
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  // The text is copied before sqlite3_free releases it; the throw waits until the handle is
  // closed, so neither leaks.
  std::string why = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw EInvalidOperation("Cannot fill " + path + ": " + why);
}

int RunTour(const std::string& outDir) {
  std::filesystem::create_directories(outDir);
  const std::string db = std::filesystem::absolute(outDir + "/designer-tour.db").string();
  const std::string formFile = std::filesystem::absolute(outDir + "/designer-tour.lfm").string();
  MakeSampleDatabase(db);

  THeadlessScreen screen;
  TDesignerWindow window;
  window.Show();
  screen.ProcessMessages();
  TDesignerDriver person(screen, window);
  auto shot = [&](TControl* what, const std::string& name) {
    const std::string path = outDir + "/" + name;
    screen.SavePNG(what, path);
    std::printf("%s\n", path.c_str());
  };

  TComponent* calendar = person.Drop("ZARComps", "TDBQFullCalendarLight", 16, 16);
  TComponent* table = person.Drop("Data Access", "TTable", 300, 24);
  TComponent* source = person.Drop("Data Access", "TDataSource", 340, 24);
  if (!calendar || !table || !source) {
    std::fprintf(stderr, "designer: the tour could not drop its components\n");
    return 1;
  }
  shot(window.MainForm(), "designer-1-palette.png");

  person.ClickComponent(table);
  person.Type("DatabaseName", db);
  person.Type("TableName", "appt");
  person.Pick("Active", "True");
  person.ClickComponent(source);
  person.Pick("DataSet", "Table1");
  person.ClickComponent(calendar);
  person.Pick("DataSource", "DataSource1");
  person.Type("DataField", "start");
  person.Pick("LookUpTable", "Table1");
  person.Pick("LookUpField", "start");
  // A day of the sample's month: the design surface lights its days too.
  {
    // The 15th is one of the sample's days, so the chosen date has an appointment of its own.
    std::uint16_t y = 0, m = 0, d = 0;
    DecodeDate(Now(), y, m, d);
    person.Type("Date", DateToStr(EncodeDate(y, m, 15)));
  }
  // A larger calendar: drag its lower-right handle.
  if (TGrabHandle* corner = window.Designer().Handle(THandlePos::BottomRight)) {
    screen.Press(corner, 2, 2);
    screen.MoveTo(window.Designer().Form(), 200, 150);
    screen.MoveTo(window.Designer().Form(), 264, 232);
    screen.Release(window.Designer().Form(), 264, 232);
  }
  person.Expand("Font");
  shot(window.Designer().Form(), "designer-2-form.png");
  shot(window.InspectorForm(), "designer-3-inspector.png");

  // Saving comes before New because New asks about unsaved changes, by default in a modal window.
  person.Command("Save As", formFile);
  person.Command("New");
  person.Command("Open", formFile);
  person.Command("Run");
  TForm* running = window.Designer().RunningForm();
  if (!running) {
    // Run reports a failure on the status line instead of throwing, so the reason is read from
    // there.
    std::fprintf(stderr, "designer: %s\n", window.StatusText().c_str());
    return 1;
  }
  screen.ProcessMessages();
  shot(running, "designer-4-running.png");

  // The whole screen as a person sees it, with the calendar selected.
  if (TComponent* designed = window.Designer().Form()->FindComponent("DBQFullCalendarLight1"))
    person.ClickComponent(designed);
  window.Palette()->ShowPage("ZARComps");
  screen.ProcessMessages();
  std::vector<TForm*> windows = {window.MainForm(), window.InspectorForm(), window.Designer().Form(), running};
  // The picture reaches the furthest right and bottom edges plus 8 pixels. A main window at left 8
  // and 840 wide makes it at least 856 wide.
  int w = 0, h = 0;
  for (TForm* f : windows) {
    w = std::max(w, f->GetLeft() + f->GetWidth());
    h = std::max(h, f->GetTop() + f->GetHeight());
  }
  TBitmap overview;
  overview.SetSize(w + 8, h + 8);
  overview.GetCanvas()->GetBrush()->SetColor(clAppWorkSpace);
  overview.GetCanvas()->FillRect({0, 0, w + 8, h + 8});
  // Drawn in list order, so the running form lies over the others where they overlap.
  for (TForm* f : windows) {
    auto picture = screen.Screenshot(f);
    overview.GetCanvas()->Draw(f->GetLeft(), f->GetTop(), picture.get());
  }
  const std::string path = outDir + "/designer-overview.png";
  overview.SaveToPNG(path);
  std::printf("%s\n", path.c_str());
  return 0;
}

}  // namespace designer
