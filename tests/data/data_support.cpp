/*
 * Gives a test its own empty database and removes it when the test object dies. The constructor
 * either creates a schema through a separate admin session or picks an unused file path, and sets
 * FUrl last, so an empty FUrl means there is nothing to use or clean up. Exec and Scalar then
 * reach the database by that URL, and the destructor closes its connection before removing the
 * storage.
 */
#include "tests/data/data_support.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "platform/data/session.h"

namespace lc_test {

std::string EngineName(Engine e) { return e == Engine::SQLite ? "SQLite" : "PostgreSQL"; }

namespace {
std::string UniqueSuffix() {
  static std::atomic<int> counter{0};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "t";
  std::string clean;
  for (char c : name) clean += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_';
  // The tail is kept, so the test's own name survives rather than the suite's. With prefix,
  // process id and counter added, the schema name stays within PostgreSQL's 63-byte limit.
  if (clean.size() > 40) clean = clean.substr(clean.size() - 40);
  return clean + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
}
}  // namespace

TestDatabase::TestDatabase(Engine engine) : FEngine(engine) {
  if (engine == Engine::SQLite) {
    FPath = (std::filesystem::temp_directory_path() / ("lc_data_" + UniqueSuffix() + ".db")).string();
    // A file left under the same name, say by a crashed run whose process id came round again,
    // would bring old tables along.
    std::filesystem::remove(FPath);
    FUrl = FPath;
    return;
  }
  const char* base = std::getenv("LC_PG_URL");
  if (!base || !*base) return;
  FSchema = "s_" + UniqueSuffix();
  std::string url = base;
  {
    plat::TQuery q(nullptr);
    q.SetSessionName("lc_test_admin");
    q.SetDatabaseName(url);
    q.GetSQL()->SetText("create schema " + FSchema);
    q.ExecSQL();
  }
  // The %3D is an encoded equals sign, since the value sits inside a URL parameter.
  FUrl = url + (url.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + FSchema;
}

TestDatabase::~TestDatabase() {
  if (FUrl.empty()) return;
  if (plat::TDatabase* db = plat::Sessions().OpenSession("")->FindDatabase(FUrl)) db->Close();
  if (FEngine == Engine::SQLite) {
    std::filesystem::remove(FPath);
    std::filesystem::remove(FPath + "-wal");
    std::filesystem::remove(FPath + "-shm");
    return;
  }
  try {
    plat::TQuery q(nullptr);
    q.SetSessionName("lc_test_admin");
    // A PostgreSQL FUrl is only set after this variable was read as non-empty.
    q.SetDatabaseName(std::getenv("LC_PG_URL"));
    q.GetSQL()->SetText("drop schema " + FSchema + " cascade");
    q.ExecSQL();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "dropping the test schema: " << e.what();
  }
}

void TestDatabase::Exec(const std::string& sql) {
  plat::TQuery q(nullptr);
  q.SetDatabaseName(FUrl);
  q.GetSQL()->SetText(sql);
  q.ExecSQL();
}

std::string TestDatabase::Scalar(const std::string& sql) {
  plat::TQuery q(nullptr);
  q.SetDatabaseName(FUrl);
  q.GetSQL()->SetText(sql);
  q.Open();
  return q.Eof() ? "" : q.Fields(0)->GetAsString();
}

std::string CreateApptSql(Engine e) {
  if (e == Engine::SQLite)
    return "create table appt (id integer primary key, name text not null, at date, t time, "
           "ts timestamp, n integer, x real, b boolean, note text default 'none')";
  return "create table appt (id serial primary key, name text not null, at date, t time, "
         "ts timestamp, n integer, x double precision, b boolean, note text default 'none')";
}

}  // namespace lc_test
