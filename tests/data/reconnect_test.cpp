// A PostgreSQL server that restarts under an open session: the data layer
// connects again with its own session settings, whatever the server's
// defaults, so dates still read and writes still land.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/data/query.h"
#include "platform/data/table.h"

using namespace plat;

namespace {

class PrivateServer {
 public:
  PrivateServer() {
    FScript = std::string(LC_SOURCE_DIR) + "/tests/data/pg_server";
    FDir = (std::filesystem::temp_directory_path() / ("lc_pg_restart_" + std::to_string(getpid()))).string();
    int port = 41000 + getpid() % 9000;
    std::filesystem::remove_all(FDir);
    // Day-month order in SQL style: every date the server sends by default
    // would read 01/12/2000.
    FStarted = Run("start '" + FDir + "' " + std::to_string(port) + " -c datestyle=SQL,DMY");
    FUrl = "postgresql://lc@127.0.0.1:" + std::to_string(port) + "/postgres";
  }
  ~PrivateServer() {
    Sessions().CloseAll();
    Run("stop '" + FDir + "'");
  }
  bool Started() const { return FStarted; }
  const std::string& Url() const { return FUrl; }
  bool Restart() { return Run("restart '" + FDir + "'"); }

 private:
  bool Run(const std::string& args) { return std::system(("'" + FScript + "' " + args).c_str()) == 0; }
  std::string FScript, FDir, FUrl;
  bool FStarted = false;
};

std::string ScalarText(const std::string& url, const std::string& sql) {
  TQuery q(nullptr);
  q.SetDatabaseName(url);
  q.GetSQL()->SetText(sql);
  q.Open();
  return q.Fields(0)->GetAsString();
}

TEST(PostgresReconnect, SessionSettingsComeBackAfterAServerRestart) {
  if (!std::getenv("LC_PG_URL")) GTEST_SKIP() << "PostgreSQL cases need tests/data/with_postgres";
  PrivateServer server;
  if (!server.Started()) GTEST_SKIP() << "no private PostgreSQL server could be started here";
  {
    TQuery q(nullptr);
    q.SetDatabaseName(server.Url());
    q.GetSQL()->SetText("create table appt (id serial primary key, at date, ts timestamp)");
    q.ExecSQL();
    q.GetSQL()->SetText("insert into appt (at, ts) values ('2000-12-01', '2000-12-01 14:30:00')");
    q.ExecSQL();
  }
  TTable t(nullptr);
  t.SetDatabaseName(server.Url());
  t.SetTableName("appt");
  t.Open();
  EXPECT_EQ(t.FieldByName("at")->GetAsDateTime(), EncodeDate(2000, 12, 1));

  ASSERT_TRUE(server.Restart());
  // A read is sent again on the new connection, and reads ISO dates.
  EXPECT_EQ(ScalarText(server.Url(), "select at from appt"), "2000-12-01");
  EXPECT_EQ(ScalarText(server.Url(), "select ts from appt"), "2000-12-01 14:30:00");
  // The open table writes and reads its record back.
  t.Edit();
  t.FieldByName("at")->SetAsDateTime(EncodeDate(2001, 3, 10));
  t.Post();
  EXPECT_EQ(t.FieldByName("at")->GetAsDateTime(), EncodeDate(2001, 3, 10));

  // A write that meets the lost connection is not sent twice behind the
  // user's back: it fails clearly, keeps the edit, and goes through when
  // posted again.
  ASSERT_TRUE(server.Restart());
  t.Edit();
  t.FieldByName("ts")->SetAsDateTime(EncodeDate(2001, 3, 10) + EncodeTime(9, 15, 0, 0));
  EXPECT_THROW(t.Post(), EDatabaseError);
  EXPECT_EQ(t.GetState(), dsEdit);
  t.Post();
  EXPECT_EQ(ScalarText(server.Url(), "select ts from appt"), "2001-03-10 09:15:00");
  EXPECT_EQ(ScalarText(server.Url(), "select count(*) from appt"), "1");
}

}  // namespace
