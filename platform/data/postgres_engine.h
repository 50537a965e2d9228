#pragma once
#include "platform/data/data_export.h"
// The PostgreSQL engine over libpq, for data shared by many users.
#include <memory>
#include <string>

#include "platform/data/engine.h"

namespace plat {

// `url` is a postgresql:// (or postgres://) connection URL.
LC_DATA_API std::unique_ptr<TDbConnection> OpenPostgresConnection(const std::string& url);

}  // namespace plat
