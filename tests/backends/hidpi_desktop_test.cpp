// A dense screen on the desktop: with LC_SCALE=2 the demo's window is made
// of twice the pixels each way, and a click lands where the scaled picture
// shows the arrow.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

TEST(DesktopScale, AForcedScaleEnlargesTheWindowAndMapsTheMouse) {
  const std::string demo = std::string(LC_BINARY_DIR) + "/bin/calendar_demo";
  ASSERT_EQ(access(demo.c_str(), X_OK), 0) << demo;
  for (const char* scale : {"2", "1.5"}) {
    SCOPED_TRACE(scale);
    const double s = std::atof(scale);
    TDesktopSession session;
    std::string why;
    if (!session.Start(why, 1600, 1200)) GTEST_SKIP() << "No desktop test without an X server: " << why;
    const std::string report = "/tmp/lc-hidpi-report-" + std::to_string(getpid());
    struct TRemove {
      std::string Path;
      ~TRemove() { unlink(Path.c_str()); }
    } removeReport{report};

    ASSERT_TRUE(session.Launch({demo, "--desktop", "--theme", "Light"},
                               {{"LC_DEMO_REPORT", report}, {"LC_ALL", "C.UTF-8"}, {"LC_SCALE", scale}}));
    const TDateTime today = Date();
    std::string window = session.FindWindow(MonthTitle(today), 20000);
    ASSERT_FALSE(window.empty());
    int x = 0, y = 0;
    ASSERT_TRUE(WaitFor([&] { return std::sscanf(ReadFile(report).c_str(), "next-month %d %d", &x, &y) == 2; },
                        15000));
    // The arrow at (x, y) of the form lies at (x, y) times the scale in the window.
    const int wx = static_cast<int>(x * s), wy = static_cast<int>(y * s);
    const TRect g = session.Geometry(window);
    EXPECT_GT(g.Width(), wx);
    EXPECT_GT(g.Height(), wy);
    SleepMs(200);
    ASSERT_TRUE(session.Click(window, wx, wy));
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeDate(today, year, month, day);
    const TDateTime nextMonth = month == 12 ? EncodeDate(year + 1, 1, 1) : EncodeDate(year, month + 1, 1);
    EXPECT_TRUE(WaitFor([&] { return session.WindowName(window) == MonthTitle(nextMonth); }, 15000))
        << session.WindowName(window);
  }
}

}  // namespace
}  // namespace plat::test
