// Dates typed into the composite's date edit: the three field orders, the
// century window, the 1910 rule, and what a rejected text leaves behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/system/locale.h"
#include "platform/system/sysutils.h"
#include "tests/runtime/full_calendar_support.h"

namespace Zarcldrr {
namespace {

using namespace plat;

TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }

using FullCalendarTyping = FullCalendarOnForm;

TEST_F(FullCalendarTyping, TypedDatesAreTakenWithEnterAndOnLeavingTheEdit) {
  struct TCase {
    const char* Locale;
    const char* Format;  // what the locale's short date pattern becomes
    const char* Text;
    bool WithEnter;
    TDateTime Expected;
  } cases[] = {
      {"de_DE", "dd.MM.yyyy", "5.3.2001", true, D(2001, 3, 5)},
      {"de_DE", "dd.MM.yyyy", "05.03.2001", false, D(2001, 3, 5)},
      {"de_DE", "dd.MM.yyyy", "1.2.1905", true, D(2005, 2, 1)},  // below 1910: a century on
      {"de_DE", "dd.MM.yyyy", "1.2.1910", false, D(1910, 2, 1)},
      {"en_US", "M/d/yyyy", "3/12/2001", true, D(2001, 3, 12)},
      {"en_US", "M/d/yyyy", "12/31/1999", false, D(1999, 12, 31)},
      {"sv_SE", "yyyy-MM-dd", "2001-03-05", true, D(2001, 3, 5)},
      {"sv_SE", "yyyy-MM-dd", "1999-12-31", false, D(1999, 12, 31)},
  };
  for (const TCase& c : cases) {
    LoadFormatSettings(c.Locale);
    ASSERT_EQ(FormatSettings().ShortDateFormat, c.Format) << c.Locale;
    // The drop-down keeps the month names it was filled with; emptied, the
    // refresh fills it in the new locale, as for a calendar built there.
    Cal->MonthCombo()->GetItems()->Clear();
    Cal->SetDate(D(2005, 6, 15));
    Changes = 0;
    TypeDate(c.Text, c.WithEnter);
    const std::string what = std::string(c.Locale) + " " + c.Text;
    ExpectShows(c.Expected, what);
    EXPECT_EQ(Changes, 1) << what;
    if (!c.WithEnter) {
      // Tab goes on to the grid below the edit.
      EXPECT_TRUE(Cal->Calendar()->Focused()) << what;
    }
  }
}

TEST_F(FullCalendarTyping, CorrectStringToDateChecksFieldsAndAppliesTheCenturyWindow) {
  // In 1990 the platform's own reading puts a two-digit year in the 1900s,
  // so every year that lands elsewhere came from the window.
  SetNowSource([] { return EncodeDate(1990, 1, 1); });
  enum TOutcome { Accepted, Rejected, Raises };
  struct TCase {
    const char* Format;
    char Separator;
    int ShownYear;  // the year of the composite's date
    const char* Text;
    TOutcome Outcome;
    TDateTime Expected;
  } cases[] = {
      {"dd.MM.yyyy", '.', 2001, "5.3.2001", Accepted, D(2001, 3, 5)},
      {"dd.MM.yyyy", '.', 2001, "05.03.2001", Accepted, D(2001, 3, 5)},
      {"dd.MM.yyyy", '.', 2001, "5.3", Rejected, 0},
      {"dd.MM.yyyy", '.', 2001, "5.3.2001.", Rejected, 0},
      {"dd.MM.yyyy", '.', 2001, "5.13.2001", Rejected, 0},
      {"dd.MM.yyyy", '.', 2001, "0.3.2001", Rejected, 0},
      {"dd.MM.yyyy", '.', 2001, "32.1.2001", Rejected, 0},
      {"dd.MM.yyyy", '.', 2001, "5.x.2001", Rejected, 0},
      {"dd.MM.yyyy", '.', 2001, "5..2001", Rejected, 0},
      {"dd.MM.yyyy", '.', 2001, "5.3.y", Rejected, 0},
      {"dd.MM.yyyy", '.', 2001, "31.4.2001", Raises, 0},
      {"dd.MM.yyyy", '.', 1995, "5.3.05", Accepted, D(2005, 3, 5)},
      {"dd.MM.yyyy", '.', 1995, "05.03.05", Accepted, D(2005, 3, 5)},
      {"dd.MM.yyyy", '.', 1995, "5.3.49", Accepted, D(2049, 3, 5)},
      {"dd.MM.yyyy", '.', 1995, "5.3.50", Accepted, D(1950, 3, 5)},
      {"dd.MM.yyyy", '.', 1995, "5.3.95", Accepted, D(1995, 3, 5)},
      {"dd.MM.yyyy", '.', 1980, "5.3.05", Accepted, D(1905, 3, 5)},  // 80 is not above 80
      {"dd.MM.yyyy", '.', 1981, "5.3.05", Accepted, D(2005, 3, 5)},
      {"dd.MM.yyyy", '.', 2095, "5.3.05", Accepted, D(2105, 3, 5)},
      {"dd.MM.yyyy", '.', 1995, "5.3.095", Accepted, D(95, 3, 5)},  // three digits: no window
      {"M/d/yyyy", '/', 1990, "03/12/05", Accepted, D(2005, 3, 12)},
      {"M/d/yyyy", '/', 1990, "13/12/05", Rejected, 0},
      {"yyyy-MM-dd", '-', 2001, "2001-03-05", Accepted, D(2001, 3, 5)},
      {"yyyy-MM-dd", '-', 2001, "2001-03-5x", Rejected, 0},
  };
  const TDateTime fallback = D(2003, 7, 7);
  for (const TCase& c : cases) {
    FormatSettings().ShortDateFormat = c.Format;
    FormatSettings().DateSeparator = c.Separator;
    Cal->SetDate(D(c.ShownYear, 6, 15));
    const std::string what = std::string(c.Format) + " in " + std::to_string(c.ShownYear) + ": " + c.Text;
    int code = 99;
    switch (c.Outcome) {
      case Accepted:
        EXPECT_EQ(Cal->CorrectString_toDate(fallback, c.Text, code), c.Expected) << what;
        EXPECT_EQ(code, 0) << what;
        break;
      case Rejected:
        EXPECT_EQ(Cal->CorrectString_toDate(fallback, c.Text, code), fallback) << what;
        EXPECT_EQ(code, -1) << what;
        break;
      case Raises:
        EXPECT_THROW(Cal->CorrectString_toDate(fallback, c.Text, code), EConvertError) << what;
        EXPECT_EQ(code, -1) << what;
        break;
    }
  }
}

TEST_F(FullCalendarTyping, ATextNamingNoDateChangesNothingAndRaisesNothing) {
  LoadFormatSettings("de_DE");
  Cal->SetDate(D(2005, 6, 15));
  Changes = 0;
  TypeDate("31.4.2001");
  EXPECT_EQ(Cal->GetDate(), D(2005, 6, 15));
  EXPECT_EQ(Cal->DateEdit()->GetText(), "31.4.2001");  // left for the person to mend
  EXPECT_EQ(Changes, 0);
}

// After a rejected text the children stay disconnected: a day picked in the
// grid does not move the date until something reconnects them.
TEST_F(FullCalendarTyping, ARejectedTextDisconnectsTheChildrenUntilTheNextCompleteRun) {
  struct TCase {
    const char* How;
    std::function<void()> Reconnect;
  } cases[] = {
      {"an arrow step", [this] { Step(1); }},
      {"an accepted text", [this] { TypeDate("6/1/2005"); }},
      {"a repaint", [this] { Cal->Invalidate(); Screen.ProcessMessages(); }},
      {"a new layout", [this] { Cal->SetWidth(210); Screen.ProcessMessages(); }},
      {"listing a date", [this] { Cal->AddDate(D(2001, 1, 1)); }},
  };
  for (const TCase& c : cases) {
    Cal->SetDate(D(2005, 6, 15));
    TypeDate("6/1");
    EXPECT_EQ(Cal->GetDate(), D(2005, 6, 15)) << c.How;
    Changes = 0;
    ClickDay(10);  // the focus leaves the edit with the same text: rejected again
    EXPECT_EQ(Cal->GetDate(), D(2005, 6, 15)) << c.How;
    EXPECT_EQ(Cal->Calendar()->GetDay(), 10) << c.How;  // the grid moved on its own
    EXPECT_EQ(Changes, 0) << c.How;

    c.Reconnect();
    const TDateTime before = Cal->GetDate();
    ClickDay(20);
    std::uint16_t y = 0, m = 0, d = 0;
    DecodeDate(before, y, m, d);
    EXPECT_EQ(Cal->GetDate(), D(y, m, 20)) << c.How;
    EXPECT_EQ(Cal->DateEdit()->GetText(), DateToStr(D(y, m, 20))) << c.How;
  }
}

}  // namespace
}  // namespace Zarcldrr
