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

// What the demo reports of its layout: the room above the status line, the
// six arrows and the right edge of the grid's last column.
struct TDemoLayout {
  int ClientWidth = 0, ClientHeight = 0;
  TRect Arrows[6];
  int LastColumnRight = 0;
  std::string LastColumnName;
};

bool ReadLayout(const std::string& text, TDemoLayout& r) {
  const std::size_t client = text.find("client "), arrows = text.find("arrows "), last = text.find("last-column ");
  if (client == std::string::npos || arrows == std::string::npos || last == std::string::npos) return false;
  if (std::sscanf(text.c_str() + client, "client %d %d", &r.ClientWidth, &r.ClientHeight) != 2) return false;
  const char* p = text.c_str() + arrows + 6;
  for (TRect& a : r.Arrows) {
    int l = 0, t = 0, w = 0, h = 0, used = 0;
    if (std::sscanf(p, " %d %d %d %d%n", &l, &t, &w, &h, &used) != 4) return false;
    a = Bounds(l, t, w, h);
    p += used;
  }
  char name[64] = {};
  if (std::sscanf(text.c_str() + last, "last-column %d %63s", &r.LastColumnRight, name) != 2) return false;
  r.LastColumnName = name;
  return true;
}

// Sized by the window system, as a corner drag, a maximise and a restore do
// it: each time the whole calendar shows, Sunday's column and the six arrows
// with their glyphs on the screen.
TEST(DemoOnTheDesktop, AtEachWindowSizeTheWholeCalendarShows) {
  const std::string demo = std::string(LC_BINARY_DIR) + "/bin/calendar_demo";
  TDesktopSession session;
  std::string why;
  if (!session.Start(why)) GTEST_SKIP() << "No desktop test without an X server: " << why;
  const std::string report = "/tmp/lc-demo-layout-" + std::to_string(getpid());
  struct TRemove {
    std::string Path;
    ~TRemove() { unlink(Path.c_str()); }
  } removeReport{report};
  ASSERT_TRUE(session.Launch({demo, "--desktop"}, {{"LC_DEMO_REPORT", report}, {"LC_ALL", "C.UTF-8"}}));
  std::string window = session.FindWindow(MonthTitle(Date()), 20000);
  ASSERT_FALSE(window.empty());

  for (const auto& size : {std::pair{300, 330}, std::pair{400, 400}, std::pair{1024, 768}, std::pair{400, 400}}) {
    // Named copies: clang 14 cannot capture a structured binding in the lambda below.
    const int w = size.first, h = size.second;
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    ASSERT_TRUE(session.Resize(window, w, h));
    TDemoLayout layout;
    ASSERT_TRUE(WaitFor([&] { return ReadLayout(ReadFile(report), layout) && layout.ClientWidth == w; }, 15000))
        << ReadFile(report);
    SleepMs(300);  // the last paint reaches the screen
    ASSERT_TRUE(ReadLayout(ReadFile(report), layout));
    EXPECT_EQ(layout.LastColumnName, "Sun");
    EXPECT_LE(layout.LastColumnRight, w);
    const TRect g = session.Geometry(window);
    auto shot = session.Screenshot();
    ASSERT_TRUE(shot);
    for (int i = 0; i < 6; ++i) {
      const TRect& a = layout.Arrows[i];
      SCOPED_TRACE(testing::Message() << "arrow " << i + 1);
      EXPECT_GE(a.Left, 0);
      EXPECT_LE(a.Right, w);
      EXPECT_LE(a.Bottom, layout.ClientHeight);
      // The blue glyph at the button's centre is on the screen.
      bool blue = false;
      const int cx = g.Left + (a.Left + a.Right) / 2, cy = g.Top + (a.Top + a.Bottom) / 2;
      for (int y = cy - 4; y <= cy + 4 && !blue; ++y)
        for (int x = cx - 4; x <= cx + 4 && !blue; ++x) {
          if (x < 0 || y < 0 || x >= shot->GetWidth() || y >= shot->GetHeight()) continue;
          const std::uint32_t p = shot->ScanLine(y)[x];
          blue = (p & 0xFF) > 0x80 && ((p >> 8) & 0xFF) < 0x40 && ((p >> 16) & 0xFF) < 0x40;
        }
      EXPECT_TRUE(blue) << "no glyph near " << cx << "," << cy;
    }
  }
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
