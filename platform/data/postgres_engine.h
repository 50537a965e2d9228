#pragma once
// The PostgreSQL engine over libpq, for data shared by many users.
#include <memory>
#include <string>

#include "platform/data/engine.h"

namespace plat {

// `url` is a postgresql:// (or postgres://) connection URL.
std::unique_ptr<TDbConnection> OpenPostgresConnection(const std::string& url);

}  // namespace plat
