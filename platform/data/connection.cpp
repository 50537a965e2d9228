/*
 * Chooses the engine from how the database name begins: both PostgreSQL schemes pass the whole
 * name on, while any other name is reduced to a file path for SQLite.
 */
#include "platform/data/engine.h"
#include "platform/data/postgres_engine.h"
#include "platform/data/sqlite_engine.h"

namespace plat {

std::unique_ptr<TDbConnection> OpenConnection(const std::string& databaseName, bool create) {
  auto starts = [&](const char* prefix) { return databaseName.rfind(prefix, 0) == 0; };
  if (starts("postgresql://") || starts("postgres://")) return OpenPostgresConnection(databaseName);
  std::string path = databaseName;
  if (starts("sqlite:")) {
    path = path.substr(7);
    // sqlite:///abs/path and sqlite:relative/path both name files.
    if (path.rfind("//", 0) == 0) path = path.substr(2);
    // Only URLs take parameters: a plain path may hold a '?' of its own.
    size_t q = path.find('?');
    if (q != std::string::npos) {
      std::string params = path.substr(q + 1);
      path = path.substr(0, q);
      // Everything after the first '?' must equal one of these spellings, so "create=1&x=2"
      // throws.
      if (params == "create=1" || params == "create=yes" || params == "create=true") create = true;
      else throw EDatabaseError("Unknown database parameter '" + params + "' in '" + databaseName + "'");
    }
  }
  if (path.empty()) throw EDatabaseError("No database name given");
  return OpenSqliteConnection(path, create);
}

}  // namespace plat
