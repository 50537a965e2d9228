#pragma once
// Where the appointments live and how a database gets its table: the data
// folder, the table's definition per engine, and the sample year a new
// database starts with.
#include <string>

#include "platform/system/dates.h"

namespace appts {

inline constexpr const char* kTable = "appointments";
inline constexpr const char* kStartField = "start";

// $XDG_DATA_HOME/litcalendars/appointments.db, with ~/.local/share for an
// unset or relative XDG_DATA_HOME.
std::string DefaultDatabasePath();
bool IsPostgresUrl(const std::string& name);
// A message about the database fit to show: the user name (where quoted, as
// the server quotes it) and the password of `databaseName` taken out.
std::string HideUserInfo(const std::string& message, const std::string& databaseName);
// A database name fit to show: a server URL without its user, password
// and parameters (a raw '@' in the password included).
std::string DisplayName(const std::string& name);

struct TPrepared {
  bool CreatedTable = false;
  int SampleRows = 0;  // rows of the sample year written now
};

// Makes sure the database exists (a missing SQLite file is created, with
// its folder) and has the appointments table; a table created now gets the
// sample year around `today`. An existing table is left as it is.
// EDatabaseError for an empty name, a URL of another kind, or when the
// engine cannot be reached or refuses; a file or folder made for the
// database is then removed again.
TPrepared PrepareDatabase(const std::string& databaseName, plat::TDateTime today, bool sample = true);

// The sample year: about 240 appointments (210 to 265, by the month of
// `today`) on the working days of the twelve
// months from five months before `today`'s month to six after, the same for
// the same `today`, two of them on `today`. The number of rows written.
int WriteSampleYear(const std::string& databaseName, plat::TDateTime today);

}  // namespace appts
