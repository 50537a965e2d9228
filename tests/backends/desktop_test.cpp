// A real desktop window on a private X server, driven with xdotool.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/graphics/colors.h"
#include "tests/backends/desktop_support.h"

namespace plat::test {
namespace {

// The pad's two colours in the 0x00RRGGBB form that Pixel returns.
constexpr std::uint32_t kGreen = 0x008000, kRed = 0xFF0000;

// Matches whole lines only. The newline put in front lets the first line match too, and a last
// line still missing its newline doesn't count yet.
bool Has(const std::string& log, const std::string& line) {
  return ("\n" + log).find("\n" + line + "\n") != std::string::npos;
}

// Joins what follows each "char ": "char H\nchar i\n" gives "Hi". With no newline after the last
// entry, `end` is npos: substr stops at the end of the text and the next find ends the loop.
std::string TypedChars(const std::string& log) {
  std::string typed;
  std::size_t at = 0;
  while ((at = log.find("char ", at)) != std::string::npos) {
    std::size_t end = log.find('\n', at);
    typed += log.substr(at + 5, end - at - 5);
    at = end;
  }
  return typed;
}

// A scratch file the program under test logs to, removed afterwards.
struct TChildLog {
  std::string Path;
  TChildLog() {
    char name[] = "/tmp/lc-desktop-log-XXXXXX";
    int fd = mkstemp(name);
    // mkstemp has created the file, so only the name is needed; the child opens it by path for
    // each line.
    if (fd >= 0) close(fd);
    Path = name;
  }
  ~TChildLog() { unlink(Path.c_str()); }
  std::string Text() const { return ReadFile(Path); }
};

TEST(DesktopWindow, ClickTypeResizeAndCloseReachTheForm) {
  TDesktopSession session;
  std::string why;
  if (!session.Start(why)) GTEST_SKIP() << "No desktop test without an X server: " << why;

  // The process id keeps titles apart between test runs, and FindWindow needs an exact match.
  std::string title = "LC desktop " + std::to_string(getpid());
  TChildLog childLog;
  const std::string& logPath = childLog.Path;
  auto log = [&] { return childLog.Text(); };

  // After the fork /proc/self/exe still names this test executable, so the child runs the same
  // binary, and the two variables turn it into the form.
  ASSERT_TRUE(session.Launch({"/proc/self/exe"}, {{kChildVariable, title}, {kChildLogVariable, logPath}}));
  std::string window = session.FindWindow(title, 20000);
  ASSERT_FALSE(window.empty()) << "no window titled '" << title << "'; log:\n" << log();
  // No wait is needed: the child logs its backend before it creates the form.
  EXPECT_TRUE(Has(log(), "backend desktop")) << log();

  // The pad is at (40, 40, 120 x 80) in the form.
  ASSERT_TRUE(WaitFor([&] { return session.Pixel(window, 100, 80) == kGreen; }, 12000))
      << std::hex << session.Pixel(window, 100, 80);
  // (10, 10) lies outside the pad, which starts at 40, so the form's own white must show.
  EXPECT_EQ(session.Pixel(window, 10, 10), 0xFFFFFFu);

  ASSERT_TRUE(session.Click(window, 100, 80));
  ASSERT_TRUE(WaitFor([&] { return Has(log(), "click"); }, 12000)) << log();
  // The handler has run by now, but the title and the picture still have to reach the server, so
  // both are polled.
  EXPECT_TRUE(WaitFor([&] { return session.WindowName(window) == title + " clicked"; }, 12000))
      << session.WindowName(window);
  EXPECT_TRUE(WaitFor([&] { return session.Pixel(window, 100, 80) == kRed; }, 12000))
      << std::hex << session.Pixel(window, 100, 80);
  if (const char* keep = std::getenv("LC_DESKTOP_SCREENSHOT"))
    if (auto shot = session.Screenshot()) shot->SaveToPNG(keep);

  // Each typed character arrives once, shifted ones included.
  ASSERT_TRUE(session.Focus(window));
  ASSERT_TRUE(session.Type("Hi!"));
  EXPECT_TRUE(WaitFor([&] { return TypedChars(log()).size() >= 3; }, 12000)) << log();
  // Three characters are in; the pause gives a repeated one time to arrive, so that the exact
  // comparison below would catch it.
  SleepMs(300);
  EXPECT_EQ(TypedChars(log()), "Hi!") << log();

  ASSERT_TRUE(session.Resize(window, 400, 300));
  EXPECT_TRUE(WaitFor([&] { return Has(log(), "size 400 300"); }, 12000)) << log();
  // The larger image reaches the screen: the new area is painted white.
  EXPECT_TRUE(WaitFor([&] { return session.Pixel(window, 390, 290) == 0xFFFFFFu; }, 12000))
      << std::hex << session.Pixel(window, 390, 290);

  // Escape closes the main form: Run returns and the program ends.
  ASSERT_TRUE(session.Key("Escape"));
  std::optional<int> code = session.WaitExit(15000);
  ASSERT_TRUE(code.has_value()) << "still running; log:\n" << log();
  EXPECT_EQ(*code, 0);
  // The child has ended and wrote this line before it did, so one look at the log is enough.
  EXPECT_TRUE(Has(log(), "exit")) << log();
}

TEST(DesktopWindow, TheMouseRestingOnAControlOpensItsHintAndLeavingClosesIt) {
  TDesktopSession session;
  std::string why;
  if (!session.Start(why)) GTEST_SKIP() << "No desktop test without an X server: " << why;
  std::string title = "LC hint " + std::to_string(getpid());
  TChildLog childLog;
  auto log = [&] { return childLog.Text(); };
  ASSERT_TRUE(session.Launch({"/proc/self/exe"},
                             {{kChildVariable, title}, {kChildLogVariable, childLog.Path}, {kChildHintVariable, "Pad hint"}}));
  std::string window = session.FindWindow(title, 20000);
  ASSERT_FALSE(window.empty()) << log();
  ASSERT_TRUE(WaitFor([&] { return session.Pixel(window, 100, 80) == kGreen; }, 12000));

  // Real motion onto the pad, then rest: the hint opens below the pointer in
  // the info colour (255, 255, 225).
  ASSERT_TRUE(session.Xdotool({"mousemove", "--window", window, "60", "50"}).has_value());
  ASSERT_TRUE(session.Xdotool({"mousemove", "--window", window, "70", "55"}).has_value());
  ASSERT_TRUE(WaitFor([&] { return Has(log(), "hint Pad hint"); }, 12000)) << log();
  // The pointer rests at (70, 55), so this point is 4 right of it and 23 below. It is also on the
  // pad, which reaches to y = 120, so the same pixel is the hint's colour while open and green
  // once closed.
  EXPECT_TRUE(WaitFor([&] { return session.Pixel(window, 74, 78) == 0xFFFFE1u; }, 12000))
      << std::hex << session.Pixel(window, 74, 78);

  // Off the pad onto the form: the hint closes and the pad shows again.
  ASSERT_TRUE(session.Xdotool({"mousemove", "--window", window, "250", "170"}).has_value());
  EXPECT_TRUE(WaitFor([&] { return session.Pixel(window, 74, 78) == kGreen; }, 12000))
      << std::hex << session.Pixel(window, 74, 78);

  // Open again, then out of the window altogether: it closes as well.
  ASSERT_TRUE(session.Xdotool({"mousemove", "--window", window, "72", "56"}).has_value());
  // The pixel is polled and not the log, which still holds the line from the first opening and
  // would match at once. The point is again 4 right of and 23 below the pointer, now at (72, 56).
  ASSERT_TRUE(WaitFor([&] { return session.Pixel(window, 76, 79) == 0xFFFFE1u; }, 12000))
      << std::hex << session.Pixel(window, 76, 79);
  const TRect g = session.Geometry(window);
  // Without --window the position counts from the corner of the screen. A 320 x 200 form at (0, 0)
  // gives (360, 240), outside the window but still on the 1024 x 768 screen.
  ASSERT_TRUE(session.Xdotool({"mousemove", std::to_string(g.Right + 40), std::to_string(g.Bottom + 40)}).has_value());
  EXPECT_TRUE(WaitFor([&] { return session.Pixel(window, 76, 79) == kGreen; }, 12000))
      << std::hex << session.Pixel(window, 76, 79);
  ASSERT_TRUE(session.Key("Escape"));
  EXPECT_TRUE(session.WaitExit(15000).has_value());
}

TEST(DesktopWindow, AFormThatAsksForAPlaceGetsIt) {
  TDesktopSession session;
  std::string why;
  if (!session.Start(why)) GTEST_SKIP() << "No desktop test without an X server: " << why;
  struct TCase {
    const char* At;
    bool Placed;
  };
  // Both cases share one session: the second Launch ends the first program before it starts its
  // own.
  for (const TCase& c : {TCase{"123,77", true}, TCase{"", false}}) {
    SCOPED_TRACE(c.At);
    // Different endings keep the second search from matching the first case's window.
    std::string title = "LC placed " + std::to_string(getpid()) + (c.Placed ? " a" : " b");
    TChildLog childLog;
    ASSERT_TRUE(session.Launch({"/proc/self/exe"},
                               {{kChildVariable, title}, {kChildLogVariable, childLog.Path}, {kChildPositionVariable, c.At}}));
    std::string window = session.FindWindow(title, 20000);
    ASSERT_FALSE(window.empty()) << "no window titled '" << title << "'; log:\n" << childLog.Text();
    TRect g = session.Geometry(window);
    // One comparison serves both cases: the form must be at exactly (123, 77) when `Placed` is
    // true, and anywhere else when it is false.
    EXPECT_EQ(g.Left == 123 && g.Top == 77, c.Placed) << g.Left << "," << g.Top;
  }
}

}  // namespace
}  // namespace plat::test
