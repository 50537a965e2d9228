// The demo application in a real window on a private X server: a click on the
// next-month arrow moves the shown month, and the screen shows it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/system/dates.h"
#include "platform/system/locale.h"
#include "platform/system/sysutils.h"
#include "tests/backends/desktop_support.h"

namespace plat::test {
namespace {

std::string MonthTitle(TDateTime date) {
  std::uint16_t y = 0, m = 0, d = 0;
  DecodeDate(date, y, m, d);
  return "Lit calendar - " + FormatSettings().LongMonthNames[m] + " " + IntToStr(y);
}

TEST(DemoOnTheDesktop, NextMonthArrowMovesTheMonth) {
  const std::string demo = std::string(LC_BINARY_DIR) + "/bin/calendar_demo";
  ASSERT_EQ(access(demo.c_str(), X_OK), 0) << demo;

  TDesktopSession session;
  std::string why;
  if (!session.Start(why)) GTEST_SKIP() << "No desktop test without an X server: " << why;

  const std::string report = "/tmp/lc-demo-report-" + std::to_string(getpid());
  struct TRemove {
    std::string Path;
    ~TRemove() { unlink(Path.c_str()); }
  } removeReport{report};

  // The child reads the same locale the tests use.
  ASSERT_TRUE(session.Launch({demo, "--desktop"}, {{"LC_DEMO_REPORT", report}, {"LC_ALL", "C.UTF-8"}}));
  const TDateTime today = Date();
  std::string window = session.FindWindow(MonthTitle(today), 20000);
  ASSERT_FALSE(window.empty()) << "no window titled '" << MonthTitle(today) << "'";

  int x = 0, y = 0;
  ASSERT_TRUE(WaitFor([&] { return std::sscanf(ReadFile(report).c_str(), "next-month %d %d", &x, &y) == 2; },
                      15000));
  SleepMs(200);  // let the first paint reach the screen
  const std::uint32_t before = session.Pixel(window, 60, 120);

  ASSERT_TRUE(session.Click(window, x, y));
  std::uint16_t year = 0, month = 0, day = 0;
  DecodeDate(today, year, month, day);
  const TDateTime nextMonth = month == 12 ? EncodeDate(year + 1, 1, 1) : EncodeDate(year, month + 1, 1);
  EXPECT_TRUE(WaitFor([&] { return session.WindowName(window) == MonthTitle(nextMonth); }, 15000))
      << session.WindowName(window);

  // The grid was repainted for the new month: the screen changed under it.
  auto shot = session.Screenshot();
  ASSERT_TRUE(shot);
  shot->SaveToPNG("/tmp/lc-demo-desktop-" + std::to_string(getpid()) + ".png");
  bool changed = WaitFor(
      [&] {
        for (int px = 10; px < 290; px += 7)
          for (int py = 60; py < 220; py += 7)
            if (session.Pixel(window, px, py) != before) return true;
        return false;
      },
      12000);
  EXPECT_TRUE(changed);
}

TEST(DemoOnTheDesktop, EndsWhenTheWindowSystemClosesItsWindow) {
  const std::string demo = std::string(LC_BINARY_DIR) + "/bin/calendar_demo";
  TDesktopSession session;
  std::string why;
  if (!session.Start(why)) GTEST_SKIP() << "No desktop test without an X server: " << why;
  ASSERT_TRUE(session.Launch({demo, "--desktop"}, {{"LC_ALL", "C.UTF-8"}}));
  std::string window = session.FindWindow(MonthTitle(Date()), 20000);
  ASSERT_FALSE(window.empty());
  SleepMs(200);
  ASSERT_TRUE(session.Xdotool({"windowclose", window}).has_value());
  std::optional<int> code = session.WaitExit(15000);
  ASSERT_TRUE(code.has_value()) << "still running without its window";
  EXPECT_EQ(*code, 0);
}

// As a user's shell runs it: SDL chooses its own video driver, and the display
// named does not open.
TEST(DemoOnTheDesktop, WithoutADisplayDesktopFailsClearlyAndAutomaticTakesTheHeadlessScreen) {
  const std::string demo = std::string(LC_BINARY_DIR) + "/bin/calendar_demo";
  ASSERT_EQ(access(demo.c_str(), X_OK), 0) << demo;
  char dir[] = "/tmp/lc-demo-out-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  struct TRemove {
    std::string Path;
    ~TRemove() { std::filesystem::remove_all(Path); }
  } removeDir{dir};
  const TEnvironment env{{"DISPLAY", ":8765"}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""},
                         {"LC_BACKEND", ""},   {"LC_ALL", "C.UTF-8"},  {"LC_DEMO_OUT", dir}};

  TProgramResult insisted = RunProgram({demo, "--desktop"}, env, 20000, true);
  EXPECT_EQ(insisted.ExitCode, 1) << "-1 is a hang; output:\n" << insisted.Output;
  EXPECT_NE(insisted.Output.find("desktop"), std::string::npos) << insisted.Output;
  EXPECT_FALSE(std::filesystem::exists(std::string(dir) + "/demo-1-default.png"));

  TProgramResult automatic = RunProgram({demo}, env, 60000, true);
  EXPECT_EQ(automatic.ExitCode, 0) << automatic.Output;
  EXPECT_TRUE(std::filesystem::exists(std::string(dir) + "/demo-1-default.png")) << automatic.Output;
}

}  // namespace
}  // namespace plat::test
