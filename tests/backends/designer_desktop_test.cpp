// The form designer in real windows on a private X server: a calendar picked
// on the palette and dropped on the form by mouse clicks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/backends/desktop_support.h"

namespace plat::test {
namespace {

TEST(DesignerOnTheDesktop, APaletteClickThenAFormClickDropsACalendar) {
  const std::string designer = std::string(LC_BINARY_DIR) + "/bin/designer";
  ASSERT_EQ(access(designer.c_str(), X_OK), 0) << designer;

  TDesktopSession session;
  std::string why;
  if (!session.Start(why, 1280, 800)) GTEST_SKIP() << "No desktop test without an X server: " << why;
  ASSERT_TRUE(session.Launch({designer, "--desktop"}, {{"LC_ALL", "C.UTF-8"}}));
  const std::string main = session.FindWindow("Form designer - (new form)", 20000);
  ASSERT_FALSE(main.empty()) << "no designer window";
  const std::string form = session.FindWindow("Form1", 20000);
  ASSERT_FALSE(form.empty()) << "no designed form";
  ASSERT_FALSE(session.FindWindow("Object Inspector", 20000).empty());
  SleepMs(300);

  // The palette opens on its first page, the calendars; the second button
  // after the pointer is TFullCalendarLight (32 px apart, below the 32 px
  // toolbar and the 22 px tabs).
  ASSERT_TRUE(session.Click(main, 4 + 2 * 32 + 6 + 15, 32 + 26 + 15));
  SleepMs(200);
  ASSERT_TRUE(session.Click(form, 40, 40));
  const bool dropped = WaitFor([&] { return session.WindowName(main) == "Form designer - (new form) *"; }, 15000);
  if (!dropped) {
    const std::string shot = "/tmp/lc-designer-desktop-" + std::to_string(getpid()) + ".png";
    if (auto screen = session.Screenshot()) screen->SaveToPNG(shot);
    ADD_FAILURE() << "nothing dropped; the screen is in " << shot << "; title " << session.WindowName(main);
  }
  // The calendar is on the form now: its face is no longer the grid's dots.
  EXPECT_NE(session.Pixel(form, 120, 120), session.Pixel(form, 470, 350));
}

}  // namespace
}  // namespace plat::test
