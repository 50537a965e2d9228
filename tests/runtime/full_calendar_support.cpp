/*
 * Sets up and drives a form that holds a composite calendar, with a fixed clock and simulated
 * input so that results are exact. Setup discards the report of the first paint, so tests count
 * only their own changes. The click helpers turn a day into the centre of its cell and then wait,
 * and a shared check compares the date with the grid, year box, month list and edit.
 */
#include "tests/runtime/full_calendar_support.h"

#include "platform/system/sysutils.h"
#include "platform/winapi/messages.h"

namespace Zarcldrr {

using namespace plat;

void FullCalendarOnForm::SetUp() {
  SetNowSource(&Moment);
  Application().SetOnException([this](TObject*, const std::exception& e) { Errors.push_back(e.what()); });
  Form = std::make_unique<TForm>(nullptr);
  Form->SetBounds(0, 0, 320, 260);
  // Created first, so the form's first focus lands outside the calendar.
  Outside = new TEdit(Form.get());
  Outside->SetParent(Form.get());
  Outside->SetBounds(220, 10, 90, Outside->GetHeight());
  Cal = new TFullCalendarAncestor(Form.get());
  Cal->SetParent(Form.get());
  Cal->SetOnChange([this](TObject* sender) {
    EXPECT_EQ(sender, Cal);
    ++Changes;
    ChangeDates.push_back(Cal->GetDate());
  });
  Form->Show();
  Screen.ProcessMessages();
  Changes = 0;  // the first paint's once-only report
  ChangeDates.clear();
}

void FullCalendarOnForm::TearDown() {
  // The form goes first, while the fixed clock is still installed, and takes the controls it owns
  // with it. The streamed front() below is evaluated only when the check fails, so an empty list
  // is not read.
  Form.reset();
  SetNowSource({});
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

void FullCalendarOnForm::Step(int tag) {
  Screen.Click(Arrow(tag));
  Screen.Wait(600);  // past the double-click time: two clicks stay two presses
}

TPoint DayPoint(TCalendarLighted* grid, int day) {
  // Row 0 holds the day names, so the search starts at row 1.
  for (int row = 1; row < 7; ++row)
    for (int col = 0; col < 7; ++col)
      if (grid->GetCellText(col, row) == IntToStr(day)) {
        TRect r = grid->CellRect(col, row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
      }
  ADD_FAILURE() << "no cell for day " << day;
  return {};
}

TPoint FullCalendarOnForm::DayPoint(int day) const { return Zarcldrr::DayPoint(Cal->Calendar(), day); }

void FullCalendarOnForm::ClickDay(int day) {
  TPoint p = DayPoint(day);
  Screen.Click(Cal->Calendar(), p.X, p.Y);
  Screen.Wait(600);
}

void FullCalendarOnForm::TypeDate(const std::string& text, bool withEnter) {
  // An edit that already has the focus gets Ctrl+A instead, so the typed text replaces the old one
  // rather than adding to it.
  if (!Cal->DateEdit()->Focused()) Screen.Focus(Cal->DateEdit());
  else Screen.PressKey('A', {ssCtrl});
  Screen.Type(text);
  if (withEnter) Screen.PressKey(VK_RETURN);
  else Screen.Tab();
}

void FullCalendarOnForm::ExpectShows(TDateTime date, const std::string& what) {
  std::uint16_t y = 0, m = 0, d = 0;
  DecodeDate(date, y, m, d);
  const std::string label = what + " expecting " + FormatDateTime("yyyy-mm-dd", date);
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd", Cal->GetDate()), FormatDateTime("yyyy-mm-dd", date)) << label;
  EXPECT_EQ(Cal->Calendar()->GetCalendarDate(), Floor(date)) << label;
  EXPECT_EQ(Cal->YearSpin()->GetValue(), y) << label;
  EXPECT_EQ(Cal->MonthCombo()->GetItemIndex(), m - 1) << label;
  EXPECT_EQ(Cal->DateEdit()->GetText(), DateToStr(date)) << label;
}

}  // namespace Zarcldrr
