// The demo's pop-up menu in a real window on a private X server: a right
// click on a day opens the menu on the screen, and the keyboard picks
// "Light this day".
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/system/dates.h"
#include "platform/system/locale.h"
#include "platform/system/sysutils.h"
#include "tests/backends/desktop_support.h"

namespace plat::test {
namespace {

struct TReport {
  int X = 0, Y = 0;  // the 20th of the shown month, in the form
  std::string Lit;   // the lit day numbers, each after a blank
};

bool ReadReport(const std::string& path, TReport& r) {
  const std::string text = ReadFile(path);
  const std::size_t day = text.find("day-20 "), lit = text.find("\nlit");
  if (day == std::string::npos || lit == std::string::npos) return false;
  int shown = 0;
  if (std::sscanf(text.c_str() + day, "day-20 %d %d %d", &r.X, &r.Y, &shown) != 3) return false;
  const std::size_t end = text.find('\n', lit + 1);
  if (end == std::string::npos) return false;
  r.Lit = text.substr(lit + 4, end - lit - 4) + " ";
  return r.X > 0 && r.Y > 0;
}

TEST(DemoOnTheDesktop, ARightClickedDayIsLitFromThePopupMenu) {
  const std::string demo = std::string(LC_BINARY_DIR) + "/bin/calendar_demo";
  ASSERT_EQ(access(demo.c_str(), X_OK), 0) << demo;

  TDesktopSession session;
  std::string why;
  if (!session.Start(why)) GTEST_SKIP() << "No desktop test without an X server: " << why;

  const std::string report = "/tmp/lc-demo-menu-report-" + std::to_string(getpid());
  struct TRemove {
    std::string Path;
    ~TRemove() { unlink(Path.c_str()); }
  } removeReport{report};
  ASSERT_TRUE(session.Launch({demo, "--desktop"}, {{"LC_DEMO_REPORT", report}, {"LC_ALL", "C.UTF-8"}}));

  std::uint16_t year = 0, month = 0, day = 0;
  DecodeDate(Date(), year, month, day);
  const std::string title = "Lit calendar - " + FormatSettings().LongMonthNames[month] + " " + IntToStr(year);
  const std::string window = session.FindWindow(title, 20000);
  ASSERT_FALSE(window.empty()) << "no window titled '" << title << "'";
  TReport r;
  ASSERT_TRUE(WaitFor([&] { return ReadReport(report, r); }, 15000)) << ReadFile(report);
  const std::string the20th = " " + IntToStr(Floor(EncodeDate(year, month, 20))) + " ";
  ASSERT_EQ(r.Lit.find(the20th), std::string::npos);
  SleepMs(300);  // the first paint reaches the screen

  // The menu shows: around the pointer the screen turns to the menu's colour.
  const TRect where = session.Geometry(window);
  auto menuPixels = [&] {
    auto shot = session.Screenshot();
    int n = 0;
    for (int dx = -100; dx <= 100; dx += 2)
      for (int dy = -60; dy <= 60; dy += 2) {
        const int x = where.Left + r.X + dx, y = where.Top + r.Y + dy;
        if (shot && x >= 0 && y >= 0 && x < shot->GetWidth() && y < shot->GetHeight() &&
            shot->ScanLine(y)[x] == 0xF0F0F0u)
          ++n;
      }
    return n;
  };
  const int before = menuPixels();
  ASSERT_TRUE(session.Click(window, r.X, r.Y, 3));
  EXPECT_TRUE(WaitFor([&] { return menuPixels() > before + 400; }, 12000)) << before << " " << menuPixels();
  if (auto shot = session.Screenshot()) shot->SaveToPNG("/tmp/lc-demo-menu-" + std::to_string(getpid()) + ".png");

  ASSERT_TRUE(session.Key("Down"));
  ASSERT_TRUE(session.Key("Return"));
  EXPECT_TRUE(WaitFor([&] { return ReadReport(report, r) && r.Lit.find(the20th) != std::string::npos; }, 12000))
      << ReadFile(report);
  // The menu went with the pick.
  EXPECT_TRUE(WaitFor([&] { return menuPixels() <= before + 80; }, 12000)) << before << " " << menuPixels();
}

}  // namespace
}  // namespace plat::test
