#pragma once
#include "platform/data/data_export.h"
// The SQLite engine: the embedded default, one database file per connection.
#include <memory>
#include <string>

#include "platform/data/engine.h"

namespace plat {

// `path` is a file path or ":memory:". A missing file is an error naming the
// path unless `create` is true. A file database is switched to write-ahead
// logging when the file allows it (readers and one writer then never block
// each other); a lock another process holds is waited for up to
// `busyTimeout` ms with the message loop running, then fails naming the file.
LC_DATA_API std::unique_ptr<TDbConnection> OpenSqliteConnection(const std::string& path, bool create,
                                                                int busyTimeout = kDefaultBusyTimeout);

// The field type that an SQLite declared column type gives.
LC_DATA_API TFieldType SqliteFieldType(const std::string& declaredType);

}  // namespace plat
