#include "apps/appointments/store.h"

#include "platform/data/change_notification.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <cstdlib>
#include <filesystem>
#include <vector>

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

std::string DisplayName(const std::string& name) {
  if (!IsPostgresUrl(name)) return name;
  const std::size_t scheme = name.find("://") + 3;
  // The parameters may hold a user or a password: they are never shown.
  const std::string rest = name.substr(scheme, name.find('?', scheme) - scheme);
  // A password may hold a raw '@' or '/' that the engine reads as part of
  // it: everything up to the last '@' is user information, whichever '@'
  // ends it, and none of it is shown.
  const std::size_t at = rest.rfind('@');
  return name.substr(0, scheme) + (at == std::string::npos ? rest : rest.substr(at + 1));
}

std::string HideUserInfo(const std::string& message, const std::string& databaseName) {
  if (!IsPostgresUrl(databaseName)) return message;
  const std::size_t scheme = databaseName.find("://") + 3;
  const std::string rest = databaseName.substr(scheme, databaseName.find('?', scheme) - scheme);
  const std::size_t at = rest.rfind('@');
  if (at == std::string::npos) return message;
  const std::string info = rest.substr(0, at);
  const std::size_t colon = info.find(':');
  const std::string user = info.substr(0, colon);
  const std::string password = colon == std::string::npos ? std::string() : info.substr(colon + 1);
  std::string out = message;
  auto hide = [&out](const std::string& secret, const std::string& shown) {
    if (secret.empty()) return;
    for (std::size_t i = out.find(secret); i != std::string::npos; i = out.find(secret, i + shown.size()))
      out.replace(i, secret.size(), shown);
  };
  hide(password, "...");
  if (!user.empty()) hide("\"" + user + "\"", "\"...\"");
  return out;
}

namespace {

// The file an SQLite database name stands for: a plain path, or the path of
// an sqlite: URL without its parameters.
std::string SqliteFilePath(const std::string& name) {
  if (name.rfind("sqlite:", 0) != 0) return name;
  std::string path = name.substr(7);
  if (path.rfind("//", 0) == 0) path = path.substr(2);
  return path.substr(0, path.find('?'));
}

// A name that looks like a URL of some other kind ("mysql://...") is refused
// rather than taken for a file path and created.
void CheckDatabaseName(const std::string& name) {
  if (name.empty()) throw EDatabaseError("No database given: name a file or a postgresql:// URL");
  const std::size_t scheme = name.find("://");
  if (scheme == std::string::npos || IsPostgresUrl(name) || name.rfind("sqlite:", 0) == 0) return;
  bool word = scheme > 0;
  for (std::size_t i = 0; i < scheme; ++i) {
    const char c = name[i];
    word = word && (std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.');
  }
  if (word)
    throw EDatabaseError("'" + name + "' is no database this program can use: give an SQLite file path, "
                         "an sqlite: URL or a postgresql:// URL");
}

// The folders made for a new database file, the outermost first, so that a
// database that could not be set up leaves none of them behind.
std::vector<std::filesystem::path> MakeFolders(const std::filesystem::path& file) {
  std::vector<std::filesystem::path> missing;
  std::error_code ec;
  for (auto dir = file.parent_path(); !dir.empty() && !std::filesystem::exists(dir, ec); dir = dir.parent_path()) {
    missing.insert(missing.begin(), dir);
    if (dir == dir.parent_path()) break;
  }
  for (std::size_t i = 0; i < missing.size(); ++i) {
    if (!std::filesystem::create_directory(missing[i], ec) && ec) {
      for (std::size_t j = i; j-- > 0;) std::filesystem::remove(missing[j], ec);
      throw EDatabaseError("Cannot create the folder " + missing[i].string() + " for " + file.string() + ": " +
                           ec.message());
    }
  }
  return missing;
}

// The server lock two first starts on one PostgreSQL database share.
constexpr long long kSetupLock = 0x4c43417070747331;  // "LCAppts1"

bool HasTable(TDbConnection& conn) {
  try {
    conn.DescribeTable(kTable);
    return true;
  } catch (const EDatabaseError&) {
    return false;
  }
}

// A table of that name made by something else is left as it is; one that
// lacks a column the program reads is refused before any window opens.
void CheckColumns(TDbConnection& conn) {
  const TDbTableInfo info = conn.DescribeTable(kTable);
  std::string missing, have;
  for (const char* needed : {"title", kStartField, "duration", "place"}) {
    bool found = false;
    for (const TDbColumn& c : info.Columns) found |= SameText(c.Name, needed);
    if (!found) missing += std::string(missing.empty() ? "" : ", ") + needed;
  }
  if (missing.empty()) return;
  for (const TDbColumn& c : info.Columns) have += (have.empty() ? "" : ", ") + c.Name;
  throw EDatabaseError("its table '" + std::string(kTable) + "' lacks the column(s) " + missing + " (it has " +
                       have + "); it was left as it is");
}

int InsertSampleYear(TDbConnection& conn, TDateTime today);

}  // namespace

TPrepared PrepareDatabase(const std::string& databaseName, TDateTime today, bool sample) {
  CheckDatabaseName(databaseName);
  const bool pg = IsPostgresUrl(databaseName);
  std::vector<std::filesystem::path> folders;
  if (!pg) {
    const std::string file = SqliteFilePath(databaseName);
    std::error_code ec;
    if (!file.empty() && file != ":memory:" && !std::filesystem::exists(file, ec)) folders = MakeFolders(file);
  }
  TDatabase* database = Sessions().OpenSession("")->OpenDatabase(databaseName);
  TPrepared result;
  try {
    // A new SQLite file is made here, on purpose, and never by a typing
    // mistake later on: the datasets open existing files only.
    TDbConnection& conn = database->Connection(!pg);
    // On PostgreSQL the table announces its changes, so that every running
    // instance relights at once (SQLite needs nothing for that). Without the
    // right to make triggers the application still works, with Refresh.
    auto announce = [&] {
      if (!pg) return;
      try {
        CreateChangeNotification(databaseName, kTable, kStartField, DefaultChangeChannel(kTable));
      } catch (const EDatabaseError&) {
      }
    };
    if (HasTable(conn)) {
      CheckColumns(conn);
      announce();
      return result;
    }
    // The table, its index and the sample year come as a whole or not at all.
    // Two first starts at once: the second waits for the first one's
    // transaction (SQLite's write lock, taken at once; a lock of the
    // program's own on the server) and then finds the table made.
    conn.Execute(pg ? "BEGIN" : "BEGIN IMMEDIATE", {});
    try {
      if (pg) {
        // Its one row comes once the lock is held.
        auto lock = conn.OpenCursor("SELECT pg_advisory_xact_lock(" + std::to_string(kSetupLock) + ")", {});
        std::vector<TDbValue> row;
        while (lock->Fetch(row)) {
        }
      }
      if (HasTable(conn)) {
        conn.Execute("COMMIT", {});
        CheckColumns(conn);
        announce();
        return result;
      }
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
      if (sample) result.SampleRows = InsertSampleYear(conn, today);
      conn.Execute("COMMIT", {});
    } catch (...) {
      try {
        conn.Execute("ROLLBACK", {});
      } catch (...) {
      }
      throw;
    }
    result.CreatedTable = true;
    announce();
    return result;
  } catch (...) {
    // A file made now that holds nothing goes again, and so do its folders;
    // the error the user sees stays the first one.
    try {
      database->DiscardIfCreatedEmpty();
    } catch (...) {
    }
    std::error_code ec;
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) std::filesystem::remove(*it, ec);
    throw;
  }
}

int WriteSampleYear(const std::string& databaseName, TDateTime today) {
  TDbConnection& conn = Sessions().OpenSession("")->OpenDatabase(databaseName)->Connection();
  conn.Execute("BEGIN", {});
  try {
    const int rows = InsertSampleYear(conn, today);
    conn.Execute("COMMIT", {});
    return rows;
  } catch (...) {
    try {
      conn.Execute("ROLLBACK", {});
    } catch (...) {
    }
    throw;
  }
}

namespace {

int InsertSampleYear(TDbConnection& conn, TDateTime today) {
  static const char* const kTitles[] = {"Dentist",        "Team meeting", "Lunch with Anna", "Physiotherapy",
                                        "Car service",    "Haircut",      "Budget review",   "Piano lesson",
                                        "Parents' evening", "Eye test",   "Project demo",    "Yoga"};
  static const char* const kPlaces[] = {"Main Street 5", "Room 2.14", "Cafe Central", "Health centre",
                                        "Garage Weber",  "Online",    "Town hall",    "Music school"};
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
  return rows;
}

}  // namespace

}  // namespace appts
