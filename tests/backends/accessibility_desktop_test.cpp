// The programs as a screen reader meets them: on a private X server with a
// private D-Bus session, the AT-SPI bus and registry start on demand, and a
// reader (tests/backends/atspi_reader.py, pyatspi) walks the accessible tree,
// reads the grid's cells, follows the keyboard focus, presses an arrow
// through the action interface and types a date through the text interface.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/dates.h"
#include "platform/system/locale.h"
#include "platform/system/sysutils.h"
#include "tests/backends/desktop_support.h"

namespace plat::test {
namespace {

const std::string kReader = std::string(LC_SOURCE_DIR) + "/tests/backends/atspi_reader.py";

// The reader's lines, split at tabs.
std::vector<std::vector<std::string>> Lines(const std::string& output) {
  std::vector<std::vector<std::string>> out;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    out.push_back(fields);
  }
  return out;
}

// The lines of one kind, without their first field.
std::vector<std::vector<std::string>> Kind(const std::string& output, const std::string& kind) {
  std::vector<std::vector<std::string>> out;
  for (auto& l : Lines(output))
    if (!l.empty() && l[0] == kind) out.emplace_back(l.begin() + 1, l.end());
  return out;
}

// The dump's node with this role and name: its states ("" when missing).
std::string StatesOf(const std::string& output, const std::string& role, const std::string& name) {
  for (auto& n : Kind(output, "node"))
    if (n.size() >= 5 && n[1] == role && n[2] == name) return n[4].empty() ? "-" : n[4];
  return "";
}

bool Has(const std::string& states, const std::string& state) {
  return ("," + states + ",").find("," + state + ",") != std::string::npos;
}

class AccessibilityOnTheDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "No reader without /usr/bin/python3";
    std::string why;
    if (!Desktop.Start(why, 1920, 1200)) GTEST_SKIP() << "No desktop test without an X server: " << why;
    if (!Bus.Start(why)) GTEST_SKIP() << "No accessibility test without D-Bus: " << why;
    LoadFormatSettings("en_GB");
  }
  void TearDown() override { ResetFormatSettings(); }

  TEnvironment Env() const {
    return {{"DBUS_SESSION_BUS_ADDRESS", Bus.Address()}, {"XDG_RUNTIME_DIR", Bus.RuntimeDir()},
            {"AT_SPI_BUS_ADDRESS", ""}, {"NO_AT_BRIDGE", ""},
            {"LC_ALL", "en_GB.UTF-8"}, {"DISPLAY", Desktop.Display()}};
  }
  TProgramResult Read(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"/usr/bin/python3", kReader};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, Env(), 90000, true);
  }

  TDesktopSession Desktop;
  TSessionBus Bus;
};

std::string MonthName(TDateTime d) {
  std::uint16_t y = 0, m = 0, day = 0;
  DecodeDate(d, y, m, day);
  return FormatSettings().LongMonthNames[m] + " " + IntToStr(y);
}

TEST_F(AccessibilityOnTheDesktop, AReaderWalksReadsAndDrivesTheCalendarDemo) {
  const std::string demo = std::string(LC_BINARY_DIR) + "/bin/calendar_demo";
  std::uint16_t y = 0, m = 0, d = 0;
  DecodeDate(Date(), y, m, d);
  const TDateTime next = m == 12 ? EncodeDate(y + 1, 1, 1) : EncodeDate(y, m + 1, 1);
  std::uint16_t ny = 0, nm = 0, nd = 0;
  DecodeDate(next, ny, nm, nd);
  const TDateTime typed = nm == 12 ? EncodeDate(ny + 1, 1, 15) : EncodeDate(ny, nm + 1, 15);
  const std::string nextName = FormatSettings().LongDayNames[DayOfWeek(next)] + ", " +
                               FormatDateTime(FormatSettings().LongDateFormat, next);
  ASSERT_TRUE(Desktop.Launch({demo, "--desktop", FormatDateTime("yyyy-mm-dd", next)}, Env()));
  // Once its window shows, the program answers the bus from its message loop.
  ASSERT_FALSE(Desktop.FindWindow("Lit calendar - " + MonthName(Date()), 20000).empty());

  TProgramResult r = Read({"calendar", "calendar_demo", nextName, DateToStr(typed)});
  ASSERT_EQ(r.ExitCode, 0) << r.Output;
  const std::string& out = r.Output;

  // Every part of the composite with its role, name and states.
  EXPECT_TRUE(Has(StatesOf(out, "frame", "Lit calendar - " + MonthName(Date())), "active")) << out;
  EXPECT_NE(StatesOf(out, "grouping", "Calendar"), "") << out;
  for (const char* arrow : {"Previous day", "Next day", "Previous month", "Next month", "Previous year", "Next year"})
    EXPECT_TRUE(Has(StatesOf(out, "push button", arrow), "showing")) << arrow << "\n" << out;
  EXPECT_TRUE(Has(StatesOf(out, "entry", "Date"), "editable")) << out;
  EXPECT_TRUE(Has(StatesOf(out, "entry", "Date"), "focused")) << out;
  EXPECT_TRUE(Has(StatesOf(out, "table", MonthName(Date())), "focusable")) << out;
  EXPECT_TRUE(Has(StatesOf(out, "combo box", "Month"), "expandable")) << out;
  EXPECT_TRUE(Has(StatesOf(out, "spin button", "Year"), "enabled")) << out;
  EXPECT_EQ(Kind(out, "node").size(), 1u + 1 + 2 + 10 + 42 + 1 + 12) << out;

  // The first of next month shows outside this month, lit; after "Next
  // month", pressed through the action interface, inside it.
  auto cells = Kind(out, "cell");
  ASSERT_EQ(cells.size(), 2u) << out;
  EXPECT_EQ(cells[0][0], nextName);
  EXPECT_EQ(cells[0][1], "lit, outside the month");
  EXPECT_EQ(cells[1][1], "lit");
  auto grids = Kind(out, "grid");
  ASSERT_EQ(grids.size(), 3u) << out;
  EXPECT_EQ(grids[0][0], MonthName(Date()));
  EXPECT_EQ(grids[1][0], MonthName(next));
  EXPECT_EQ(Kind(out, "action").at(0).at(0), "press");

  // Tab moves through the composite top to bottom, and round again.
  std::vector<std::string> focus;
  for (auto& f : Kind(out, "focus"))
    if (f[0] != "table cell") focus.push_back(f[0] + " " + f[1]);
  EXPECT_EQ(focus, (std::vector<std::string>{"table " + MonthName(Date()), "combo box Month", "spin button Year",
                                             "entry Date"}))
      << out;

  // A date typed through the text interface is taken as typed.
  EXPECT_EQ(Kind(out, "text").at(0).at(0), DateToStr(typed));
  EXPECT_EQ(grids[2][0], MonthName(typed));
  auto selected = Kind(out, "selected");
  ASSERT_EQ(selected.size(), 1u) << out;
  EXPECT_EQ(selected[0][0], "1");
  EXPECT_EQ(selected[0][1], FormatSettings().LongDayNames[DayOfWeek(typed)] + ", " +
                                FormatDateTime(FormatSettings().LongDateFormat, typed));
}

TEST_F(AccessibilityOnTheDesktop, TheAppointmentsApplicationShowsEveryControl) {
  const std::string program = std::string(LC_BINARY_DIR) + "/bin/appointments";
  const auto dir = std::filesystem::temp_directory_path() / ("lc-a11y-appts-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  TEnvironment env = Env();
  env.push_back({"XDG_DATA_HOME", dir.string()});
  ASSERT_TRUE(Desktop.Launch({program, "--desktop"}, env));
  ASSERT_FALSE(Desktop.FindWindow("Appointments - " + MonthName(Date()), 30000).empty());
  TProgramResult r = Read({"dump", "appointments"});
  std::filesystem::remove_all(dir);
  ASSERT_EQ(r.ExitCode, 0) << r.Output;
  const std::string& out = r.Output;

  EXPECT_NE(StatesOf(out, "grouping", "Calendar"), "") << out;
  EXPECT_EQ(StatesOf(out, "table", MonthName(Date())).empty(), false) << out;
  // The fields are named by their labels; the navigator's buttons by what they do.
  for (const std::string field : {"Title", "Start", "Minutes", "Place"}) {
    EXPECT_NE(StatesOf(out, "label", field), "") << field << "\n" << out;
    EXPECT_TRUE(Has(StatesOf(out, "entry", field), "showing")) << field << "\n" << out;
    bool related = false;
    for (auto& n : Kind(out, "node"))
      related |= n.size() >= 6 && n[1] == "entry" && n[2] == field && n[5] == "label " + field;
    EXPECT_TRUE(related) << field << " is not labelled by its label\n" << out;
  }
  EXPECT_NE(StatesOf(out, "tool bar", ""), "") << out;
  for (const char* button : {"First record", "Next record", "Insert record", "Post edit", "Refresh data"})
    EXPECT_TRUE(Has(StatesOf(out, "push button", button), "showing")) << button << "\n" << out;
  EXPECT_TRUE(Has(StatesOf(out, "push button", "Next record"), "enabled")) << out;
  EXPECT_FALSE(Has(StatesOf(out, "push button", "Post edit"), "enabled")) << out;  // nothing is being edited
  bool list = false;
  for (auto& n : Kind(out, "node")) list |= n[1] == "list" && Has(n[4], "focusable") && Has(n[4], "showing");
  EXPECT_TRUE(list) << "the day's list\n" << out;
}

TEST_F(AccessibilityOnTheDesktop, WithoutAnAccessibilityBusTheDemoStartsQuietly) {
  const std::string demo = std::string(LC_BINARY_DIR) + "/bin/calendar_demo";
  TEnvironment env = Env();
  for (auto& [name, value] : env)
    if (name == "DBUS_SESSION_BUS_ADDRESS") value = "";
  const std::string log = "/tmp/lc-a11y-quiet-" + std::to_string(getpid());
  std::vector<std::string> argv{"/bin/sh", "-c", "exec \"$0\" --desktop 2>\"$1\"", demo, log};
  ASSERT_TRUE(Desktop.Launch(argv, env));
  EXPECT_FALSE(Desktop.FindWindow("Lit calendar - " + MonthName(Date()), 20000).empty());
  // Nothing reached for a bus that is not there, nothing said about it.
  const std::string errors = ReadFile(log);
  unlink(log.c_str());
  EXPECT_EQ(errors.find("ccessib"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("bus"), std::string::npos) << errors;
}

}  // namespace
}  // namespace plat::test
