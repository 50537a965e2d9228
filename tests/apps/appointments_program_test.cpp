// The appointments program as a user starts it: where its database lives,
// the first run that creates it, the headless tour and its pictures, and
// what a bad command line or database gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/appointments/store.h"
#include "platform/data/session.h"
#include "platform/graphics/bitmap.h"
#include "tests/apps/appointments_support.h"
#include "tests/backends/desktop_env_support.h"
#include "tests/backends/desktop_support.h"
#include "tests/data/data_support.h"

namespace appts::test {
namespace {

using namespace plat;
using plat::test::RunProgram;
using plat::test::TEnvOverride;

const std::string kProgram = std::string(LC_BINARY_DIR) + "/bin/appointments";

// Names a folder after the process id and the running test, so tests running side by side do not
// share one. It must be built inside a test body, because current_test_info() is null outside one.
// The constructor only clears leftovers and does not create the folder, so a test that needs it
// beforehand creates it itself.
struct TTempDir {
  std::filesystem::path Path = std::filesystem::temp_directory_path() /
                               ("lc-appts-" + std::to_string(getpid()) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TTempDir() { std::filesystem::remove_all(Path); }
  ~TTempDir() {
    // Sessions are closed before the folder goes, so that no connection of this process is still
    // open on a database file being deleted.
    Sessions().CloseAll();
    std::filesystem::remove_all(Path);
  }
};

// Splits on newlines and drops empty lines, so the size counts lines with text: "a\n\nb\n" gives
// two.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

TEST(AppointmentsData, TheDatabaseLivesInTheUsersDataFolder) {
  struct TCase {
    std::optional<std::string> Xdg;
    std::string Expected;
  };
  // Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values all fall back to
  // .local/share under HOME, which is fixed below so the result does not depend on who runs the
  // test.
  const TCase cases[] = {{std::string("/srv/data"), "/srv/data/litcalendars/appointments.db"},
                         {std::nullopt, "/home/u/.local/share/litcalendars/appointments.db"},
                         {std::string(""), "/home/u/.local/share/litcalendars/appointments.db"},
                         {std::string("relative/dir"), "/home/u/.local/share/litcalendars/appointments.db"}};
  for (const TCase& c : cases) {
    TEnvOverride env({{"XDG_DATA_HOME", c.Xdg}, {"HOME", std::string("/home/u")}});
    EXPECT_EQ(DefaultDatabasePath(), c.Expected) << c.Xdg.value_or("(unset)");
  }
}

TEST(AppointmentsData, AFirstRunCreatesFolderFileTableAndSampleYearOnceOnly) {
  TTempDir dir;
  // Neither "deep" nor "folder" exists yet, so the first PrepareDatabase has to make the whole
  // chain of parents.
  const std::string db = (dir.Path / "deep" / "folder" / "appointments.db").string();
  const TDateTime today = EncodeDate(2027, 12, 30);  // the sample runs into the next year
  TPrepared first = PrepareDatabase(db, today);
  EXPECT_TRUE(first.CreatedTable);
  EXPECT_GE(first.SampleRows, 200);
  EXPECT_LE(first.SampleRows, 400);
  TSnapshot rows = ReadBack(db);
  EXPECT_EQ(static_cast<int>(rows.size()), first.SampleRows);
  EXPECT_EQ(IdsOnDay(rows, today).size(), 2u);
  // The sample made for 30 December 2027 reaches into June 2028 and stops before July, which pins
  // its far end across the change of year.
  EXPECT_FALSE(DaysWithAppointments(rows, 2028, 6).empty());
  EXPECT_TRUE(DaysWithAppointments(rows, 2028, 7).empty());
  for (auto& [id, r] : rows) EXPECT_FALSE(r.Title.empty()) << id;
  // The same call again must find the table and add nothing; comparing whole snapshots also
  // catches changed rows, not just a changed count.
  TPrepared second = PrepareDatabase(db, today);
  EXPECT_FALSE(second.CreatedTable);
  EXPECT_EQ(ReadBack(db), rows);
}

TEST(AppointmentsData, APostgreSQLDatabaseGetsItsTableWhenMissing) {
  lc_test::TestDatabase pg(lc_test::Engine::PostgreSQL);
  if (pg.Skipped()) GTEST_SKIP() << "no PostgreSQL server (LC_PG_URL)";
  TPrepared first = PrepareDatabase(pg.Url(), EncodeDate(2027, 3, 10));
  EXPECT_TRUE(first.CreatedTable);
  EXPECT_EQ(static_cast<int>(ReadBack(pg.Url()).size()), first.SampleRows);
  EXPECT_FALSE(PrepareDatabase(pg.Url(), EncodeDate(2027, 3, 10)).CreatedTable);
}

TEST(AppointmentsProgram, TheHeadlessTourWritesItsPicturesAndPrintsTheirPaths) {
  TTempDir dir;
  const std::string db = (dir.Path / "data" / "appointments.db").string();
  const std::string out = (dir.Path / "out").string();
  auto run = RunProgram({kProgram, "--headless", "--db", db}, {{"LC_DEMO_OUT", out}, {"LC_ALL", "C.UTF-8"}}, 120000);
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const auto paths = Lines(run.Output);
  // Exactly six non-empty lines: one additional message in the captured output fails this as
  // surely as a missing picture.
  ASSERT_EQ(paths.size(), 6u) << run.Output;
  for (const std::string& p : paths) {
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(p.rfind(out + "/appointments-", 0), 0u) << p;
    TBitmap picture;
    picture.LoadFromPNG(p);
    EXPECT_GT(picture.GetWidth(), 600) << p;
  }
  // The tour moved one appointment and put it back: the sample is whole.
  TSnapshot rows = ReadBack(db);
  EXPECT_GT(rows.size(), 200u);
  for (auto& [id, r] : rows) EXPECT_EQ(r.Title.find("Moved"), std::string::npos) << id;
  // A second run finds the database made and takes the same tour on it.
  auto again = RunProgram({kProgram, "--headless", "--db", db}, {{"LC_DEMO_OUT", out}, {"LC_ALL", "C.UTF-8"}}, 120000);
  EXPECT_EQ(again.ExitCode, 0);
  // Equal snapshots mean the second tour left no row added, lost or altered.
  EXPECT_EQ(ReadBack(db), rows);
}

TEST(AppointmentsProgram, TheTourOnADatabaseWithoutAppointmentsMakesItsOwnAndTakesItAway) {
  TTempDir dir;
  const std::string db = (dir.Path / "empty.db").string();
  // The false asks for the table without the sample year, so the tour starts with no appointment
  // to use.
  ASSERT_TRUE(PrepareDatabase(db, EncodeDate(2027, 3, 10), false).CreatedTable);
  Sessions().CloseAll();
  const std::string out = (dir.Path / "out").string();
  auto run = RunProgram({kProgram, "--headless", "--db", db}, {{"LC_DEMO_OUT", out}, {"LC_ALL", "C.UTF-8"}}, 120000,
                        true);
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_EQ(Lines(run.Output).size(), 6u) << run.Output;
  EXPECT_TRUE(ReadBack(db).empty());
}

TEST(AppointmentsProgram, ABadCommandLineOrDatabaseGivesAClearErrorAndTouchesNothing) {
  TTempDir dir;
  std::filesystem::create_directories(dir.Path);
  // A plain file stands where a folder is needed, so a database path beneath it cannot be created.
  const std::string file = (dir.Path / "not-a-folder").string();
  { std::ofstream(file) << "x"; }
  struct TCase {
    std::vector<std::string> Args;
    int Exit;
  };
  // Exit code 2 is for a command line that cannot be understood, 1 for a database that cannot be
  // used. So "--db" with nothing after it gives 2, while "--db=" is understood, names an empty
  // database and gives 1. The last two URLs put a raw '@' or '/' in the password, where cutting at
  // the first such sign would leave part of it showing.
  const TCase cases[] = {{{"--headless", "--frobnicate"}, 2},
                         {{"--headless", "--db"}, 2},
                         {{"--headless", "--db="}, 1},
                         {{"--headless", "--db", file + "/appointments.db"}, 1},
                         {{"--headless", "--db", "mysql://localhost/appointments"}, 1},
                         {{"--headless", "--db", "postgresql://nobody@127.0.0.1:1/none"}, 1},
                         {{"--headless", "--db", "postgresql://nobody:ab@Se7ret@127.0.0.1:1/none"}, 1},
                         {{"--headless", "--db", "postgresql://nobody:a/b@Se7ret@127.0.0.1:1/none"}, 1}};
  for (const TCase& c : cases) {
    std::vector<std::string> argv{kProgram};
    argv.insert(argv.end(), c.Args.begin(), c.Args.end());
    auto run = RunProgram(argv, {{"LC_DEMO_OUT", (dir.Path / "out").string()}}, 60000, true);
    EXPECT_EQ(run.ExitCode, c.Exit) << c.Args.back();
    EXPECT_NE(run.Output.find("appointments: "), std::string::npos) << c.Args.back() << ": " << run.Output;
    EXPECT_EQ(run.Output.find("nobody"), std::string::npos) << run.Output;  // no user names shown
    EXPECT_EQ(run.Output.find("Se7ret"), std::string::npos) << run.Output;  // nor any part of a password
  }
  // Nothing was made: no pictures, no stray file or folder.
  EXPECT_FALSE(std::filesystem::exists(dir.Path / "out"));
  EXPECT_FALSE(std::filesystem::exists("mysql:"));  // where a file path would have led
  std::vector<std::string> left;
  for (auto& e : std::filesystem::directory_iterator(dir.Path)) left.push_back(e.path().filename().string());
  // The one entry left must be the file the test wrote itself, so anything a refused run creates
  // in this folder shows up here.
  EXPECT_EQ(left, std::vector<std::string>{"not-a-folder"});
}

}  // namespace
}  // namespace appts::test
