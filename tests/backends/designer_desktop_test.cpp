// The form designer in real windows on a private X server: a calendar picked
// on the palette and dropped on the form by mouse clicks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

// The faults people met first, with real clicks and keys: calendars side by
// side stay drawn after clicks, Ctrl+S asks for a file in the file dialog,
// and Ctrl+N or closing the main window with unsaved changes asks first.
TEST(DesignerOnTheDesktop, CalendarsStayDrawnCtrlSSavesThroughTheFileDialogAndUnsavedWorkIsAskedFor) {
  const std::string designer = std::string(LC_BINARY_DIR) + "/bin/designer";
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("lc-designer-desk-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  TDesktopSession session;
  std::string why;
  if (!session.Start(why, 1280, 800)) GTEST_SKIP() << "No desktop test without an X server: " << why;
  ASSERT_TRUE(session.Launch({designer, "--desktop"}, {{"LC_ALL", "C.UTF-8"}}));
  const std::string main = session.FindWindow("Form designer - (new form)", 20000);
  ASSERT_FALSE(main.empty()) << "no designer window";
  std::string form = session.FindWindow("Form1", 20000);
  ASSERT_FALSE(form.empty()) << "no designed form";
  SleepMs(300);
  auto drop = [&](int x, int y) {
    // The second button after the pointer is TFullCalendarLight.
    session.Click(main, 4 + 2 * 32 + 6 + 15, 32 + 26 + 15);
    SleepMs(200);
    session.Click(form, x, y);
    SleepMs(400);
  };
  drop(8, 8);
  drop(232, 8);
  ASSERT_TRUE(WaitFor([&] { return session.WindowName(main) == "Form designer - (new form) *"; }, 15000));
  const std::uint32_t background = session.Pixel(form, 470, 350);
  // The date boxes of both calendars (their first row, between the arrows).
  auto drawn = [&] {
    return session.Pixel(form, 8 + 100, 8 + 14) != background && session.Pixel(form, 232 + 100, 8 + 14) != background;
  };
  // A lost picture stays lost: waiting a moment only spares a slow screen.
  EXPECT_TRUE(WaitFor(drawn, 3000));
  session.Click(form, 470, 350);  // the form
  SleepMs(300);
  EXPECT_TRUE(WaitFor(drawn, 3000)) << "after a click on the form";
  session.Click(form, 8 + 100, 8 + 100);  // the first calendar
  SleepMs(300);
  EXPECT_TRUE(WaitFor(drawn, 3000)) << "after a click on the first calendar";

  // Ctrl+S on a new form: the file dialog asks for the name.
  session.Focus(form);
  session.Key("ctrl+s");
  const std::string dialog = session.FindWindow("Save form as", 15000);
  ASSERT_FALSE(dialog.empty()) << "no file dialog";
  SleepMs(300);
  session.Type((dir / "desk.lfm").string());
  session.Key("Return");
  const std::string saved = "Form designer - " + (dir / "desk.lfm").string();
  EXPECT_TRUE(WaitFor([&] { return session.WindowName(main) == saved; }, 15000)) << session.WindowName(main);
  EXPECT_NE(ReadFile((dir / "desk.lfm").string()).find("object FullCalendarLight2: TFullCalendarLight"), std::string::npos);

  // A change, then Ctrl+N: the question comes; Don't Save drops the change.
  drop(8, 240);
  ASSERT_TRUE(WaitFor([&] { return session.WindowName(main) == saved + " *"; }, 15000)) << session.WindowName(main);
  session.Focus(form);
  session.Key("ctrl+n");
  const std::string question = session.FindWindow("Form designer", 15000);
  ASSERT_FALSE(question.empty()) << "no question";
  SleepMs(300);
  ASSERT_TRUE(session.Click(question, 12 + 116 + 52, 66 + 14));  // Don't Save
  EXPECT_TRUE(WaitFor([&] { return session.WindowName(main) == "Form designer - (new form)"; }, 15000))
      << session.WindowName(main);
  EXPECT_EQ(ReadFile((dir / "desk.lfm").string()).find("FullCalendarLight3"), std::string::npos);

  // Closing the main window with a change asks too; Don't Save ends the
  // program. New made a new form window.
  form = session.FindWindow("Form1", 15000);
  ASSERT_FALSE(form.empty());
  SleepMs(300);
  drop(8, 8);
  ASSERT_TRUE(WaitFor([&] { return session.WindowName(main) == "Form designer - (new form) *"; }, 15000));
  ASSERT_TRUE(session.Xdotool({"windowclose", main}).has_value());
  const std::string asked = session.FindWindow("Form designer", 15000);
  ASSERT_FALSE(asked.empty()) << "no question on closing";
  SleepMs(300);
  ASSERT_TRUE(session.Click(asked, 12 + 116 + 52, 66 + 14));  // Don't Save
  const std::optional<int> code = session.WaitExit(15000);
  ASSERT_TRUE(code.has_value()) << "still running";
  EXPECT_EQ(*code, 0);
  std::filesystem::remove_all(dir);
}

TEST(DesignerProgram, HelpPrintsTheUsageAndABrokenPackageIsLeftOutWithAWarning) {
  const std::string designer = std::string(LC_BINARY_DIR) + "/bin/designer";
  const auto help = RunProgram({designer, "--help"}, {}, 20000, true);
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_EQ(help.Output.rfind("usage: designer", 0), 0u) << help.Output;

  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("lc-designer-pkg-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string broken = (dir / "libBroken.so").string();
  std::ofstream(broken) << "not a shared library\n";
  const auto run = RunProgram({designer, "--headless", broken},
                              {{"LC_DEMO_OUT", (dir / "out").string()}, {"LC_ALL", "C.UTF-8"}}, 120000, true);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("warning"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("libBroken.so"), std::string::npos) << run.Output;
  EXPECT_TRUE(std::filesystem::exists(dir / "out" / "designer-overview.png")) << run.Output;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace plat::test
