#pragma once
// A private database per test: a fresh SQLite file, or a fresh schema on the
// PostgreSQL server of LC_PG_URL (reached through a URL whose search path is
// that schema, so the tests' SQL names plain tables).
#include <gtest/gtest.h>

#include <string>

#include "platform/data/query.h"

namespace lc_test {

enum class Engine { SQLite, PostgreSQL };
std::string EngineName(Engine e);

class TestDatabase {
 public:
  // Sets skipped() instead of a database when the engine is not reachable.
  explicit TestDatabase(Engine engine);
  ~TestDatabase();
  bool Skipped() const { return FUrl.empty(); }
  const std::string& Url() const { return FUrl; }
  Engine GetEngine() const { return FEngine; }
  // The schema that holds the test's tables ("main" on SQLite).
  std::string Schema() const { return FEngine == Engine::SQLite ? "main" : FSchema; }
  // Runs statements (one per call) on the shared connection.
  void Exec(const std::string& sql);
  // The first column of the first row as text ("" for none or null).
  std::string Scalar(const std::string& sql);

 private:
  Engine FEngine;
  std::string FUrl, FSchema, FPath;
};

// Column types of the standard appointment table per engine.
std::string CreateApptSql(Engine e);

}  // namespace lc_test
