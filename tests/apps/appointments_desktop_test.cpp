// The appointments program in a real window on a private X server, driven
// by real input: a line of today's list picked, its title edited and posted,
// the next month shown; the database read back afterwards has the edit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "apps/appointments/appointments_form.h"
#include "apps/appointments/store.h"
#include "platform/backends/headless.h"
#include "platform/data/session.h"
#include "platform/system/locale.h"
#include "platform/system/sysutils.h"
#include "tests/apps/appointments_support.h"
#include "tests/backends/desktop_support.h"

namespace appts::test {
namespace {

using namespace plat;
using plat::test::TDesktopSession;
using plat::test::WaitFor;

// DecodeDate gives the month as 1 to 12 and the name array is indexed with it directly, so a day
// in March 2027 gives "Appointments - March 2027" where month names are English. The name comes
// from this process's locale settings and has to match the one the launched program uses.
std::string Title(TDateTime date) {
  std::uint16_t y = 0, m = 0, d = 0;
  DecodeDate(date, y, m, d);
  return "Appointments - " + FormatSettings().LongMonthNames[m] + " " + IntToStr(y);
}

// Starts in the control's own coordinates and converts through one parent after another. It stops
// at the control without a parent, so the point is relative to the form, as the clicks on the
// window need it.
TPoint Centre(TControl* control) {
  TPoint p{control->GetWidth() / 2, control->GetHeight() / 2};
  for (TControl* c = control; c->GetParent(); c = c->GetParent()) p = c->ClientToParent(p);
  return p;
}

TEST(AppointmentsOnTheDesktop, RealInputEditsTheDatabaseAndMovesTheMonth) {
  const std::string program = std::string(LC_BINARY_DIR) + "/bin/appointments";
  TDesktopSession session;
  std::string why;
  if (!session.Start(why, 1920, 1200)) GTEST_SKIP() << "No desktop test without an X server: " << why;

  // The process id keeps runs at the same time apart, and a folder left by an earlier process with
  // that id is cleared first.
  const auto dir = std::filesystem::temp_directory_path() / ("lc-appts-desktop-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  const std::string db = (dir / "appointments.db").string();
  const TDateTime today = Date();
  PrepareDatabase(db, today);
  const TSnapshot before = ReadBack(db);
  // The lowest id of today is taken for the list's first line, the one clicked below.
  const long long first = *IdsOnDay(before, today).begin();

  // Where things are: the same form laid out here, off screen.
  TPoint line, edit, post, title, next;
  {
    // Form and screen end with this block, before the program starts; the five points are what is
    // kept.
    THeadlessScreen screen;
    TAppointmentsForm form(nullptr, db, today);
    form.Show();
    screen.ProcessMessages();
    TRect r = form.List()->ItemRect(0);
    line = Centre(form.List());
    // Centre gives the middle of the list, so half its height is taken off to reach its top. With
    // the list at 100, 200 high, and a row from 0 to 20, this is 200 + 10 - 100 = 110.
    line.Y += (r.Top + r.Bottom) / 2 - form.List()->GetHeight() / 2;
    auto button = [&](TNavigateBtn b) {
      TRect br = form.Navigator()->ButtonRect(b);
      TPoint p = Centre(form.Navigator());
      return TPoint{p.X - form.Navigator()->GetWidth() / 2 + (br.Left + br.Right) / 2, p.Y};
    };
    edit = button(nbEdit);
    post = button(nbPost);
    title = Centre(form.TitleEdit());
    next = Centre(form.Calendar()->ArrowButton(3));
  }
  Sessions().CloseAll();

  ASSERT_TRUE(session.Launch({program, "--desktop", "--db", db}, {{"LC_ALL", "C.UTF-8"}}));
  const std::string window = session.FindWindow(Title(today), 20000);
  ASSERT_FALSE(window.empty()) << "no window titled '" << Title(today) << "'";
  plat::test::SleepMs(300);

  ASSERT_TRUE(session.Click(window, line.X, line.Y));
  ASSERT_TRUE(session.Click(window, edit.X, edit.Y));
  ASSERT_TRUE(session.Click(window, title.X, title.Y));
  // The click may put the caret inside the title; End moves it behind the text, so the typing
  // appends.
  ASSERT_TRUE(session.Key("End"));
  ASSERT_TRUE(session.Type(" at noon"));
  ASSERT_TRUE(session.Click(window, post.X, post.Y));
  // The program is another process and posts in its own time, so the database is polled instead of
  // read once.
  EXPECT_TRUE(WaitFor([&] { return ReadBack(db).at(first).Title == before.at(first).Title + " at noon"; }, 15000))
      << ReadBack(db).at(first).Title;

  ASSERT_TRUE(session.Click(window, next.X, next.Y));
  std::uint16_t y = 0, m = 0, d = 0;
  DecodeDate(today, y, m, d);
  // December goes on to January of the next year. Taking day 1 avoids dates such as 31 February.
  const TDateTime nextMonth = m == 12 ? EncodeDate(y + 1, 1, 1) : EncodeDate(y, m + 1, 1);
  EXPECT_TRUE(WaitFor([&] { return session.WindowName(window) == Title(nextMonth); }, 15000))
      << session.WindowName(window);

  // Nothing but the title changed.
  TSnapshot after = ReadBack(db);
  // With the expected edit taken back, one comparison covers the other fields and finds lost or
  // added rows.
  after.at(first).Title = before.at(first).Title;
  EXPECT_EQ(after, before);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace appts::test
