#pragma once
// The SQLite engine: the embedded default, one database file per connection.
#include <memory>
#include <string>

#include "platform/data/engine.h"

namespace plat {

// `path` is a file path (created when missing) or ":memory:".
std::unique_ptr<TDbConnection> OpenSqliteConnection(const std::string& path);

// The field type that an SQLite declared column type gives.
TFieldType SqliteFieldType(const std::string& declaredType);

}  // namespace plat
