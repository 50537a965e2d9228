#include "apps/appointments/store.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <cstdlib>
#include <filesystem>

#include "platform/data/db_error.h"
#include "platform/data/session.h"
#include "platform/system/sysutils.h"

namespace appts {

using namespace plat;

std::string DefaultDatabasePath() {
  std::filesystem::path base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The base directory rules: a relative value is to be ignored.
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home && *home ? home : ".") / ".local" / "share";
  }
  return (base / "litcalendars" / "appointments.db").string();
}

bool IsPostgresUrl(const std::string& name) {
  return name.rfind("postgresql://", 0) == 0 || name.rfind("postgres://", 0) == 0;
}

namespace {

// A plain file path (not a URL): created here, so that opening it is an
// explicit act of the application and never a typing mistake's side effect.
void CreateSqliteFile(std::string path) {
  if (path.rfind("sqlite:", 0) == 0) {
    path = path.substr(7);
    if (path.rfind("//", 0) == 0) path = path.substr(2);
  }
  if (path.empty() || path == ":memory:" || std::filesystem::exists(path)) return;
  std::filesystem::path p(path);
  std::error_code ec;
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  if (ec) throw EDatabaseError("Cannot create the folder of " + path + ": " + ec.message());
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::string why = db ? sqlite3_errmsg(db) : "out of memory";
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw EDatabaseError("Cannot create " + path + ": " + why);
}

bool HasTable(TDbConnection& conn) {
  try {
    conn.DescribeTable(kTable);
    return true;
  } catch (const EDatabaseError&) {
    return false;
  }
}

}  // namespace

TPrepared PrepareDatabase(const std::string& databaseName, TDateTime today, bool sample) {
  const bool pg = IsPostgresUrl(databaseName);
  if (!pg) CreateSqliteFile(databaseName);
  TDbConnection& conn = Sessions().OpenSession("")->OpenDatabase(databaseName)->Connection();
  TPrepared result;
  if (HasTable(conn)) return result;
  if (pg) {
    conn.Execute(
        "CREATE TABLE IF NOT EXISTS appointments (id SERIAL PRIMARY KEY, title VARCHAR(200) NOT NULL, "
        "start TIMESTAMP NOT NULL, duration INTEGER NOT NULL DEFAULT 60, place VARCHAR(200) NOT NULL DEFAULT '')",
        {});
  } else {
    conn.Execute(
        "CREATE TABLE appointments (id INTEGER PRIMARY KEY, title TEXT NOT NULL, start TIMESTAMP NOT NULL, "
        "duration INTEGER NOT NULL DEFAULT 60, place TEXT NOT NULL DEFAULT '')",
        {});
  }
  // The calendar asks for a month and the list for a day: both by start.
  conn.Execute("CREATE INDEX IF NOT EXISTS appointments_start ON appointments (start)", {});
  result.CreatedTable = true;
  if (sample) result.SampleRows = WriteSampleYear(databaseName, today);
  return result;
}

int WriteSampleYear(const std::string& databaseName, TDateTime today) {
  static const char* const kTitles[] = {"Dentist",        "Team meeting", "Lunch with Anna", "Physiotherapy",
                                        "Car service",    "Haircut",      "Budget review",   "Piano lesson",
                                        "Parents' evening", "Eye test",   "Project demo",    "Yoga"};
  static const char* const kPlaces[] = {"Main Street 5", "Room 2.14", "Cafe Central", "Health centre",
                                        "Garage Weber",  "Online",    "Town hall",    "Music school"};
  TDbConnection& conn = Sessions().OpenSession("")->OpenDatabase(databaseName)->Connection();
  const std::string sql = "INSERT INTO appointments (title, start, duration, place) VALUES (" +
                          conn.Placeholder(1) + ", " + conn.Placeholder(2) + ", " + conn.Placeholder(3) + ", " +
                          conn.Placeholder(4) + ")";
  static const int kDurations[] = {30, 45, 60, 90};
  std::uint16_t y = 0, m = 0, d = 0;
  DecodeDate(today, y, m, d);
  std::uint32_t seed = 20270u + static_cast<std::uint32_t>(y * 12 + m);
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  int rows = 0;
  auto add = [&](TDateTime start) {
    const std::string title = kTitles[next(std::size(kTitles))];
    const std::string place = kPlaces[next(std::size(kPlaces))];
    conn.Execute(sql, {{TDbValue(title), ftString},
                       {TDbValue(static_cast<double>(start)), ftDateTime},
                       {TDbValue(static_cast<long long>(kDurations[next(4)])), ftInteger},
                       {TDbValue(place), ftString}});
    ++rows;
  };
  const int firstMonth = y * 12 + (m - 1) - 5, endMonth = firstMonth + 12;
  const TDateTime first = EncodeDate(static_cast<std::uint16_t>(firstMonth / 12),
                                     static_cast<std::uint16_t>(firstMonth % 12 + 1), 1);
  const TDateTime last = EncodeDate(static_cast<std::uint16_t>(endMonth / 12),
                                    static_cast<std::uint16_t>(endMonth % 12 + 1), 1) - 1;
  conn.Execute("BEGIN", {});
  try {
    for (TDateTime day = first; day <= last; day += 1) {
      const bool isToday = std::floor(day) == std::floor(today);
      const int weekday = DayOfWeek(day);  // 1 Sunday .. 7 Saturday
      int count = 0;
      if (isToday) count = 2;
      else if (weekday != 1 && weekday != 7) {
        // Most working days have one or two, some none: unlit days show too.
        std::uint32_t r = next(10);
        count = r < 3 ? 0 : r < 8 ? 1 : 2;
      }
      int slot = 16 + static_cast<int>(next(6));  // half hours: from 8:00
      for (int i = 0; i < count; ++i) {
        add(day + slot / 48.0);
        slot += 3 + static_cast<int>(next(6));
      }
    }
    conn.Execute("COMMIT", {});
  } catch (...) {
    try {
      conn.Execute("ROLLBACK", {});
    } catch (...) {
    }
    throw;
  }
  return rows;
}

}  // namespace appts
