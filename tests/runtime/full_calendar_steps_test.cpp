// Every way the grid moves the date brings every child of the composite along
// at once, without waiting for a repaint.
#include <gtest/gtest.h>

#include "platform/winapi/winapi.h"
#include "tests/runtime/full_calendar_support.h"

namespace Zarcldrr {
namespace {

using namespace plat;

class GridKeySteps : public FullCalendarOnForm {};

int YearOf(TDateTime d) {
  std::uint16_t y = 0, m = 0, dd = 0;
  DecodeDate(d, y, m, dd);
  return y;
}
int MonthOf(TDateTime d) {
  std::uint16_t y = 0, m = 0, dd = 0;
  DecodeDate(d, y, m, dd);
  return m;
}

TEST_F(GridKeySteps, PageKeysAcrossAYearMoveTheYearBoxAtOnce) {
  struct TCase {
    unsigned Key;
    bool Ctrl;
    TDateTime From, To;
  };
  const TCase cases[] = {
      {VK_NEXT, false, EncodeDate(2004, 12, 15), EncodeDate(2005, 1, 15)},
      {VK_PRIOR, false, EncodeDate(2005, 1, 15), EncodeDate(2004, 12, 15)},
      {VK_NEXT, true, EncodeDate(2004, 6, 15), EncodeDate(2005, 6, 15)},
      {VK_PRIOR, true, EncodeDate(2005, 6, 15), EncodeDate(2004, 6, 15)},
      {VK_NEXT, true, EncodeDate(2009, 3, 1), EncodeDate(2010, 3, 1)},  // beyond the box's range
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(DateToStr(c.From) + (c.Ctrl ? " Ctrl+" : " ") + (c.Key == VK_NEXT ? "Page Down" : "Page Up"));
    Cal->SetDate(c.From);
    Screen.ProcessMessages();
    Screen.Focus(Cal->Calendar());
    Screen.PressKey(c.Key, c.Ctrl ? TShiftState{ssCtrl} : TShiftState{});
    // Straight after the key, before anything repaints.
    EXPECT_EQ(Cal->GetDate(), c.To);
    EXPECT_EQ(Cal->YearSpin()->GetValue(), YearOf(c.To));
    EXPECT_EQ(Cal->YearSpin()->GetText(), std::to_string(YearOf(c.To)));
    EXPECT_EQ(Cal->MonthCombo()->GetItemIndex() + 1, MonthOf(c.To));
    EXPECT_EQ(Cal->DateEdit()->GetText(), DateToStr(c.To));
    Screen.ProcessMessages();
    ExpectShows(c.To);
  }
}

}  // namespace
}  // namespace Zarcldrr
