#pragma once
// A form showing a 209 by 209 composite calendar beside an edit box to leave
// it to, with the current moment fixed at 15 June 2005, 10:30, so that every
// rule that depends on the current year is exact.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/controls/application.h"
#include "platform/controls/form.h"
#include "platform/system/dates.h"
#include "runtime/full_calendar.h"

namespace Zarcldrr {

// A point inside the grid's cell of that day of the shown month (a test
// failure when no cell shows it).
plat::TPoint DayPoint(TCalendarLighted* grid, int day);

class FullCalendarOnForm : public ::testing::Test {
 protected:
  static constexpr int kThisYear = 2005;
  static TDateTime Moment() { return plat::EncodeDate(2005, 6, 15) + 0.4375; }

  void SetUp() override;
  void TearDown() override;

  // The arrow button with this Tag (1 to 6).
  TButPanel* Arrow(int tag) const { return Cal->ArrowButton(tag); }
  // A click at the button's centre: one tick, with the button down.
  void Step(int tag);
  // A point inside the grid's cell of that day of the shown month.
  plat::TPoint DayPoint(int day) const;
  void ClickDay(int day);
  // Focuses the date edit (which selects its text), types and confirms with
  // Enter, or leaves the edit with Tab.
  void TypeDate(const std::string& text, bool withEnter = true);
  // Date and every child agree on the date.
  void ExpectShows(TDateTime date, const std::string& what = "");

  plat::THeadlessScreen Screen;
  std::unique_ptr<plat::TForm> Form;
  plat::TEdit* Outside = nullptr;
  TFullCalendarAncestor* Cal = nullptr;
  int Changes = 0;
  std::vector<TDateTime> ChangeDates;
  std::vector<std::string> Errors;  // exceptions that reached the application
};

}  // namespace Zarcldrr
