// The month grid driven as a person would: presses, double clicks, keys, Tab,
// and what it paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/classes/form_file.h"
#include "platform/classes/properties.h"
#include "platform/controls/calendar_grid.h"
#include "platform/controls/form.h"
#include "platform/graphics/bitmap.h"
#include "platform/system/exceptions.h"

namespace plat {
namespace {

// Logs the press handler (with the date as it stands after the inherited
// handling), the double-click event, and the canvas state DrawCell leaves.
class TProbeGrid : public TCalendar {
 public:
  using TCalendar::TCalendar;
  // One entry per press or double click, in delivery order; a test that makes several separate
  // presses clears it between them.
  std::vector<std::string> Log;
  struct TPainted {
    TColor Brush, Font;
  };
  // Each holds the colours of the cell of its kind painted last, and stays zeroed until the first
  // paint.
  TPainted Fixed{}, Selected{}, Plain{};

 protected:
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
    // The inherited handling fires OnChange, and a handler may delete this grid. The tracker lives
    // on the stack, so it can still be asked afterwards; without the early return, GetDay and Log
    // would be read from a destroyed object.
    TControlTracker alive(this);
    TCalendar::MouseDown(b, s, x, y);
    if (alive.Deleted()) return;
    Log.push_back(std::string(s.Contains(ssDouble) ? "dbl-" : "") + "down" + std::to_string(b) + " day " +
                  std::to_string(GetDay()));
  }
  void DblClick() override {
    // Logged before the inherited call, so the entry shows the date the presses left behind,
    // whatever an event handler does next.
    Log.push_back("dblclick day " + std::to_string(GetDay()));
    TCalendar::DblClick();
  }
  void DrawCell(int col, int row, const TRect& r, TGridDrawState state) override {
    // The inherited drawing has to come first, because it sets the brush and font colours that are
    // read back below.
    TCalendar::DrawCell(col, row, r, state);
    TPainted p{GetCanvas()->GetBrush()->GetColor(), GetCanvas()->GetFont()->GetColor()};
    // The order matters: a cell counts as fixed before selected, and only then as plain. Cells
    // without text are skipped, so the blanks after the 28th don't overwrite what the last
    // ordinary day left in Plain.
    if (state.Contains(gdFixed)) Fixed = p;
    else if (state.Contains(gdSelected)) Selected = p;
    else if (!GetCellText(col, row).empty()) Plain = p;
  }
};

// Cells of 30 by 20 pixels with 1-pixel lines: cell (c, r) starts at
// (31c, 21r). The grid shows Thursday 15 February 2001.
class CalendarGridTest : public ::testing::Test {
 protected:
  // The week start is left at its default, Sunday, so 1 February 2001, a Thursday, falls in column
  // 4 of row 1. The day in a cell is therefore (row - 1) * 7 + col - 3: column 4 of row 3 gives 14
  // + 4 - 3 = 15.
  void SetUp() override {
    Form->SetBounds(0, 0, 300, 200);
    Grid = new TProbeGrid(Form.get());
    Grid->SetParent(Form.get());
    // Seven cells and the six lines between them: 216 by 146 pixels, which divides with no
    // remainder into cells of 30 by 20.
    Grid->SetBounds(10, 10, 7 * 30 + 6, 7 * 20 + 6);
    Grid->SetCalendarDate(EncodeDate(2001, 2, 15));
    // Attached after the starting date is set, so Changes still reads 0 when a test begins.
    Grid->SetOnChange([this](TObject*) { ++Changes; });
    Form->Show();
    Screen.ProcessMessages();
  }
  // The middle of a cell: column 2 covers x 62 to 91, and CellX(2) is 77.
  static int CellX(int col) { return col * 31 + 15; }
  static int CellY(int row) { return row * 21 + 10; }
  void PressCell(int col, int row, TMouseButton b = mbLeft) { Screen.Click(Grid, CellX(col), CellY(row), b); }

  // Declared before Form so that it is destroyed after it; the form and its controls still have a
  // screen while they are torn down.
  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  // Owned by Form, so tests don't free it, except the one whose handler deletes it on purpose.
  TProbeGrid* Grid = nullptr;
  int Changes = 0;
};

// The grid's texts, one line per row, each cell right-aligned in 4 columns.
std::string GridText(const TCalendar& g) {
  std::string out;
  for (int row = 0; row < 7; ++row) {
    for (int col = 0; col < 7; ++col) {
      std::string s = g.GetCellText(col, row);
      // The min keeps the unsigned subtraction from wrapping when a text is longer than four
      // bytes; such a text gets no padding. "Sun" gets one blank, an empty cell four.
      out += std::string(4 - std::min<std::size_t>(4, s.size()), ' ') + s;
    }
    out += "\n";
  }
  return out;
}

TEST(CalendarGridCells, TextsFollowTheMonthAndTheFirstDayOfTheWeek) {
  struct TCase {
    int Year, Month, StartOfWeek;
    const char* Expected;
  } cases[] = {
      {2000, 2, 0,  // leap February starting on a Tuesday
       " Sun Mon Tue Wed Thu Fri Sat\n"
       "           1   2   3   4   5\n"
       "   6   7   8   9  10  11  12\n"
       "  13  14  15  16  17  18  19\n"
       "  20  21  22  23  24  25  26\n"
       "  27  28  29                \n"
       "                            \n"},
      {2001, 2, 1,  // 28 days starting on a Thursday
       " Mon Tue Wed Thu Fri Sat Sun\n"
       "               1   2   3   4\n"
       "   5   6   7   8   9  10  11\n"
       "  12  13  14  15  16  17  18\n"
       "  19  20  21  22  23  24  25\n"
       "  26  27  28                \n"
       "                            \n"},
      {2000, 10, 0,  // starts on a Sunday: the first column
       " Sun Mon Tue Wed Thu Fri Sat\n"
       "   1   2   3   4   5   6   7\n"
       "   8   9  10  11  12  13  14\n"
       "  15  16  17  18  19  20  21\n"
       "  22  23  24  25  26  27  28\n"
       "  29  30  31                \n"
       "                            \n"},
      {2000, 10, 1,  // the same Sunday is the last column when weeks start on Monday
       " Mon Tue Wed Thu Fri Sat Sun\n"
       "                           1\n"
       "   2   3   4   5   6   7   8\n"
       "   9  10  11  12  13  14  15\n"
       "  16  17  18  19  20  21  22\n"
       "  23  24  25  26  27  28  29\n"
       "  30  31                    \n"},
  };
  // The 10th exists in each month, so the table can vary year and month freely. For February 2001
  // from Monday, the 1st is a Thursday and lands in column (4 - 1) % 7 = 3, after three blank
  // cells.
  for (const TCase& c : cases) {
    TCalendar g(nullptr);
    g.SetStartOfWeek(c.StartOfWeek);
    g.SetCalendarDate(EncodeDate(c.Year, c.Month, 10));
    EXPECT_EQ(GridText(g), c.Expected) << c.Year << "-" << c.Month << " from " << c.StartOfWeek;
    // Cells just outside the seven by seven grid give an empty text instead of failing, on each of
    // the four sides.
    for (auto [col, row] : {std::pair{7, 1}, {-1, 1}, {0, 7}, {0, -1}, {7, 0}})
      EXPECT_EQ(g.GetCellText(col, row), "") << col << "," << row;
  }
}

TEST(CalendarGridCells, StartOfWeekIsReducedModuloSeven) {
  TCalendar g(nullptr);
  // Negative input needs more than C++'s %, which keeps the sign: -300 % 7 is -6, and adding 7
  // gives the expected 1. Likewise 255 is 36 * 7 + 3, giving 3.
  for (auto [in, out] : {std::pair{6, 6}, {7, 0}, {8, 1}, {-1, 6}, {-7, 0}, {255, 3}, {-300, 1}}) {
    g.SetStartOfWeek(in);
    EXPECT_EQ(g.GetStartOfWeek(), out) << in;
  }
}

TEST(CalendarGridCells, CellsShareTheSizeAndFollowEveryResize) {
  TCalendar g(nullptr);
  g.SetBounds(0, 0, 199, 120);
  // Six one-pixel lines come off before dividing, and the remainder is dropped: 193 / 7 is 27 and
  // 114 / 7 is 16. Cells therefore start every 28 pixels across and every 17 down.
  EXPECT_EQ(g.GetDefaultColWidth(), (199 - 6) / 7);
  EXPECT_EQ(g.GetDefaultRowHeight(), (120 - 6) / 7);
  EXPECT_EQ(g.CellRect(2, 3), Bounds(2 * 28, 3 * 17, 27, 16));
  EXPECT_EQ(g.CellRect(7, 0), TRect{});

  g.SetDefaultRowHeight(24);  // holds until the next resize
  EXPECT_EQ(g.CellRect(0, 1), Bounds(0, 25, 27, 24));
  // The new height replaces the row height set by hand: (146 - 6) / 7 is 20.
  g.SetHeight(146);
  EXPECT_EQ(g.GetDefaultRowHeight(), 20);
  // A wider line shrinks the cells at once, without a resize: 181 / 7 is 25 and 128 / 7 is 18. The
  // steps become 28 and 21, which the hit table below relies on.
  g.SetGridLineWidth(3);
  EXPECT_EQ(g.GetDefaultColWidth(), (199 - 18) / 7);
  EXPECT_EQ(g.GetDefaultRowHeight(), (146 - 18) / 7);

  // Column 0 covers x 0 to 24 and the line x 25 to 27. The last column ends at x 192, so 196 is
  // slack. A miss in one direction gives -1 for both column and row, even where the other
  // coordinate lies inside a cell.
  struct TCase {
    int X, Y, Col, Row;
  } hits[] = {
      {0, 0, 0, 0},     {24, 17, 0, 0},   {28, 0, 1, 0},    {26, 0, -1, -1},  // x 26..27 is a line
      {6 * 28 + 24, 6 * 21 + 17, 6, 6}, {7 * 28, 5, -1, -1},                  // slack right of the cells
      {-1, 5, -1, -1},  {5, 500, -1, -1},
  };
  for (const TCase& h : hits) {
    // Starting from 99 proves that a miss writes -1 into both results and doesn't leave them
    // untouched.
    int col = 99, row = 99;
    g.MouseToCell(h.X, h.Y, col, row);
    EXPECT_EQ(col, h.Col) << h.X << "," << h.Y;
    EXPECT_EQ(row, h.Row) << h.X << "," << h.Y;
  }

  // The six lines alone need 18 pixels of the 3 available. With line width 0 the cell width is 3 /
  // 7 = 0 and so is the step between cells, a case the hit test must survive without dividing by
  // it.
  g.SetBounds(0, 0, 3, 3);  // no room for any cell
  int col = 0, row = 0;
  g.MouseToCell(1, 1, col, row);
  EXPECT_EQ(col, -1);
  g.SetGridLineWidth(0);
  g.MouseToCell(1, 1, col, row);
  EXPECT_EQ(col, -1);
}

TEST(CalendarGridDate, ElementWritesKeepTheOtherTwoAndRefuseDatesThatDoNotExist) {
  TCalendar g(nullptr);
  int changes = 0;
  g.SetOnChange([&](TObject*) { ++changes; });
  g.SetCalendarDate(EncodeDate(2000, 2, 29));
  // Element 1 is the year, 2 the month and 3 the day. The count of 2 is one change from
  // SetCalendarDate and one from this write.
  g.SetDateElement(3, 29);  // the same value still counts as a change
  EXPECT_EQ(changes, 2);

  // Each write is tried against 29 February 2000. Year 2001 is a valid year but has no such day,
  // so it is refused like month 13. The error names the element and value, and the date stays as
  // it was.
  struct TCase {
    int Index, Value;
    const char* Named;
  } bad[] = {{1, 2001, "Year 2001"}, {3, 30, "Day 30"}, {2, 13, "Month 13"}, {1, 0, "Year 0"}, {3, 0, "Day 0"}};
  for (const TCase& c : bad) {
    try {
      g.SetDateElement(c.Index, c.Value);
      ADD_FAILURE() << c.Named << " was accepted";
    } catch (const EConvertError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Named), std::string::npos) << e.what();
    }
    EXPECT_EQ(g.GetCalendarDate(), EncodeDate(2000, 2, 29));
  }
  // An index outside 1 to 3 raises ERangeError, unlike a bad value, which raises EConvertError.
  EXPECT_THROW(g.SetDateElement(4, 1), ERangeError);
  EXPECT_THROW(g.GetDateElement(0), ERangeError);
  // Day 0 is 30 December 1899, so -800000 lies before year 1. NAN fails every ordered comparison,
  // so a range test has to be phrased to catch it. The unchanged count below shows that no refused
  // write fired OnChange.
  EXPECT_THROW(g.SetCalendarDate(-800000), EConvertError);
  EXPECT_THROW(g.SetCalendarDate(NAN), EConvertError);
  EXPECT_EQ(changes, 2);

  // Each write has to make a real date by itself: first 29 March 2000, then 29 March 2004.
  g.SetMonth(3);
  g.SetYear(2004);
  EXPECT_EQ(g.GetCalendarDate(), EncodeDate(2004, 3, 29));
  EXPECT_EQ(g.GetYear() * 10000 + g.GetMonth() * 100 + g.GetDay(), 20040329);
}

TEST(CalendarGridDate, ElementsReadFromAFormFileMeetOnlyAtTheEnd) {
  TCalendar g(nullptr);
  g.SetCalendarDate(EncodeDate(2001, 2, 10));
  // While loading, elements are taken one by one without being checked together; Loaded joins
  // them. Outside loading, day 31 would be refused here because the month is still February.
  g.SetLoading(true);
  SetPropValue(&g, "UseCurrentDate", TValue(false));
  SetPropValue(&g, "Day", TValue(31LL));  // no date together with February
  SetPropValue(&g, "Month", TValue(3LL));
  SetPropValue(&g, "Year", TValue(1999LL));
  g.Loaded();
  EXPECT_EQ(g.GetCalendarDate(), EncodeDate(1999, 3, 31));

  const TPropInfo* day = FindPropInfo(&g, "Day");
  EXPECT_TRUE(day->IsStored(&g));
  // Switching this on jumps to today at once and stops the day from being stored, since it then
  // follows the clock.
  g.SetUseCurrentDate(true);
  EXPECT_EQ(g.GetCalendarDate(), Date());
  EXPECT_FALSE(day->IsStored(&g));
}

TEST(CalendarGridDate, AFreshGridWritesNothingButWhatDiffersFromItsDefaults) {
  // Made by class name through the registry, with no owner, so the unique_ptr must free it.
  std::unique_ptr<TComponent> made(TClassRegistry::Instance().Create("TCalendar", nullptr));
  auto* g = dynamic_cast<TCalendar*>(made.get());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetCalendarDate(), Date());
  const char* names[] = {"TabStop", "GridLineWidth", "StartOfWeek", "UseCurrentDate", "ReadOnly",
                         "Day",     "Month",         "Year",        "DefaultRowHeight"};
  for (const char* name : names) EXPECT_FALSE(FindPropInfo(g, name)->IsStored(g)) << name;
  // A row height worked out from the size isn't stored; one set by hand is.
  g->SetDefaultRowHeight(24);
  g->SetStartOfWeek(8);
  EXPECT_TRUE(FindPropInfo(g, "DefaultRowHeight")->IsStored(g));
  EXPECT_EQ(std::get<long long>(GetPropValue(g, "StartOfWeek")), 1);
}

TEST_F(CalendarGridTest, APressOnADayMovesTheDateBeforeTheInheritedMouseDownReturns) {
  PressCell(0, 4);  // Sunday the 18th
  EXPECT_EQ(Grid->Log, (std::vector<std::string>{"down0 day 18"}));
  EXPECT_EQ(Grid->GetCalendarDate(), EncodeDate(2001, 2, 18));
  EXPECT_EQ(Changes, 1);
  EXPECT_TRUE(Grid->Focused());
}

TEST_F(CalendarGridTest, PressesThatSelectNothingStillReachMouseDown) {
  struct TCase {
    int Col, Row;
    TMouseButton Button;
  } cases[] = {
      {2, 0, mbLeft},    // the header
      {0, 1, mbLeft},    // before the 1st
      {4, 6, mbLeft},    // after the 28th
      {0, 4, mbRight},   // the 18th, right button
      {0, 4, mbMiddle},  // the 18th, middle button
  };
  for (const TCase& c : cases) {
    // Cleared for each case, so a size of 1 means this very press reached MouseDown.
    Grid->Log.clear();
    PressCell(c.Col, c.Row, c.Button);
    EXPECT_EQ(Grid->Log.size(), 1u) << c.Col << "," << c.Row;
    EXPECT_EQ(Grid->GetDay(), 15) << c.Col << "," << c.Row;
  }
  EXPECT_EQ(Changes, 0);
  Grid->SetReadOnly(true);
  PressCell(0, 4);
  EXPECT_EQ(Grid->GetDay(), 15);
}

TEST_F(CalendarGridTest, ADoubleClickDeliversItsSecondPressBeforeTheDoubleClickEvent) {
  Screen.DoubleClick(Grid, CellX(2), CellY(2));  // Tuesday the 6th
  EXPECT_EQ(Grid->Log, (std::vector<std::string>{"down0 day 6", "dbl-down0 day 6", "dblclick day 6"}));
}

TEST_F(CalendarGridTest, AChangeHandlerMayFreeTheGridOrReplaceItself) {
  int second = 0;
  // The handler is replaced while it is still running. The press in progress finishes with the old
  // one and the next press uses the new one, so each counts exactly once.
  Grid->SetOnChange([this, &second](TObject*) {
    ++Changes;
    Grid->SetOnChange([&second](TObject*) { ++second; });
  });
  PressCell(1, 3);
  PressCell(2, 3);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(second, 1);

  // The grid dies inside its own press handling. A control count of 0 shows that it also left the
  // form, which would otherwise keep a dangling child.
  Grid->SetOnChange([this](TObject*) { delete Grid; });
  PressCell(3, 3);
  EXPECT_EQ(Form->GetControlCount(), 0);
}

TEST_F(CalendarGridTest, ArrowKeysMoveTheDayAndCrossIntoTheNeighbouringMonths) {
  // Up and Down move seven days: 7 February less 7 is 31 January. A step past the last supported
  // date is dropped whole, not shortened: Down from 30 December 9999 stays there instead of
  // stopping on the 31st.
  struct TCase {
    TDateTime From;
    unsigned Key;
    TDateTime To;
  } cases[] = {
      {EncodeDate(2001, 2, 15), VK_LEFT, EncodeDate(2001, 2, 14)},
      {EncodeDate(2001, 2, 15), VK_RIGHT, EncodeDate(2001, 2, 16)},
      {EncodeDate(2001, 2, 15), VK_UP, EncodeDate(2001, 2, 8)},
      {EncodeDate(2001, 2, 15), VK_DOWN, EncodeDate(2001, 2, 22)},
      {EncodeDate(2001, 2, 1), VK_LEFT, EncodeDate(2001, 1, 31)},
      {EncodeDate(2001, 6, 30), VK_RIGHT, EncodeDate(2001, 7, 1)},
      {EncodeDate(2001, 2, 7), VK_UP, EncodeDate(2001, 1, 31)},
      {EncodeDate(2001, 2, 22), VK_DOWN, EncodeDate(2001, 3, 1)},
      {EncodeDate(2001, 12, 31), VK_RIGHT, EncodeDate(2002, 1, 1)},
      {EncodeDate(1, 1, 1), VK_LEFT, EncodeDate(1, 1, 1)},  // no day before the first
      {EncodeDate(9999, 12, 31), VK_RIGHT, EncodeDate(9999, 12, 31)},  // nor after the last
      {EncodeDate(9999, 12, 30), VK_DOWN, EncodeDate(9999, 12, 30)},
  };
  // Keys go to the focused control, so the grid needs the focus before any are sent.
  Screen.Focus(Grid);
  for (const TCase& c : cases) {
    Grid->SetCalendarDate(c.From);
    Screen.PressKey(c.Key);
    EXPECT_EQ(Grid->GetCalendarDate(), c.To) << DateToStr(c.From) << " key " << c.Key;
  }
  Grid->SetCalendarDate(EncodeDate(2001, 2, 28));
  Grid->SetReadOnly(true);
  Screen.PressKey(VK_LEFT);
  EXPECT_EQ(Grid->GetDay(), 28);
}

TEST_F(CalendarGridTest, PageHomeAndEndKeysMoveByMonthYearAndToTheMonthsEnds) {
  // Paging keeps the day where it can and otherwise takes the month's last one, so 31 March goes
  // back to 28 February. With Ctrl the step is a year, and 29 February 2000 becomes 28 February
  // 2001.
  struct TCase {
    TDateTime From;
    unsigned Key;
    TShiftState Shift;
    TDateTime To;
  } cases[] = {
      {EncodeDate(2001, 2, 15), VK_NEXT, {}, EncodeDate(2001, 3, 15)},
      {EncodeDate(2001, 3, 31), VK_PRIOR, {}, EncodeDate(2001, 2, 28)},  // the day that month lacks
      {EncodeDate(2001, 12, 20), VK_NEXT, {}, EncodeDate(2002, 1, 20)},
      {EncodeDate(2001, 1, 20), VK_PRIOR, {}, EncodeDate(2000, 12, 20)},
      {EncodeDate(2000, 2, 29), VK_NEXT, {ssCtrl}, EncodeDate(2001, 2, 28)},
      {EncodeDate(2001, 2, 15), VK_PRIOR, {ssCtrl}, EncodeDate(2000, 2, 15)},
      {EncodeDate(2001, 2, 15), VK_HOME, {}, EncodeDate(2001, 2, 1)},
      {EncodeDate(2001, 2, 15), VK_END, {}, EncodeDate(2001, 2, 28)},
      {EncodeDate(9999, 12, 5), VK_NEXT, {}, EncodeDate(9999, 12, 5)},  // no month after
      {EncodeDate(1, 1, 5), VK_PRIOR, {ssCtrl}, EncodeDate(1, 1, 5)},
  };
  Screen.Focus(Grid);
  for (const TCase& c : cases) {
    SCOPED_TRACE(DateToStr(c.From) + " key " + std::to_string(c.Key));
    // The handler from the previous round refers to that round's `seen`, which no longer exists,
    // so it must go before SetCalendarDate can fire it. This also keeps the starting date out of
    // the new list.
    Grid->SetOnChange(nullptr);
    Grid->SetCalendarDate(c.From);
    std::vector<TDateTime> seen;
    Grid->SetOnChange([&](TObject*) { seen.push_back(Grid->GetCalendarDate()); });
    Screen.PressKey(c.Key, c.Shift);
    EXPECT_EQ(Grid->GetCalendarDate(), c.To);
    // One change, for the date the elements make together.
    EXPECT_EQ(seen, c.To == c.From ? std::vector<TDateTime>{} : std::vector<TDateTime>{c.To});
  }
  // Same reason as in the loop: the last handler still refers to a vector that is gone.
  Grid->SetOnChange(nullptr);
  Grid->SetCalendarDate(EncodeDate(2001, 2, 15));
  Grid->SetReadOnly(true);
  Screen.PressKey(VK_NEXT);
  Screen.PressKey(VK_END);
  EXPECT_EQ(Grid->GetCalendarDate(), EncodeDate(2001, 2, 15));
}

TEST_F(CalendarGridTest, TheFocusedGridMarksItsSelectedCellWithDots) {
  auto* other = new TCalendar(Form.get());
  other->SetParent(Form.get());
  other->SetBounds(10, 170, 100, 20);
  const TRect cell = Grid->CellRect(4, 3);  // Thursday the 15th
  // Samples the row one pixel inside the cell's top edge, leaving out both end columns: 28 pixels
  // of a 30-pixel cell.
  auto border = [&] {
    std::vector<std::uint32_t> px;
    for (int x = cell.Left + 1; x < cell.Right - 1; ++x) px.push_back(Screen.Pixel(Grid, x, cell.Top + 1));
    return px;
  };
  Screen.Focus(other);
  const std::vector<std::uint32_t> unfocused = border();
  for (std::uint32_t p : unfocused) EXPECT_EQ(p, ColorToPixel(clHighlight));
  // Clicking the day that is already selected moves the focus but not the selection, so the same
  // cell can be compared before and after.
  Screen.Click(Grid, CellX(4), CellY(3));
  ASSERT_TRUE(Grid->Focused());
  const std::vector<std::uint32_t> focused = border();
  // Every other pixel of the cell's inner edge is inverted.
  const std::uint32_t inverted = ColorToPixel(clHighlight) ^ 0x00FFFFFFu;
  int dots = 0;
  for (std::size_t i = 0; i < focused.size(); ++i) {
    if (focused[i] == inverted) ++dots;
    else EXPECT_EQ(focused[i], ColorToPixel(clHighlight)) << i;
  }
  // Rounded up, so an odd width would begin and end on a dot; the 28 pixels here give 14.
  EXPECT_EQ(dots, static_cast<int>(focused.size() + 1) / 2);
  Screen.Tab();
  EXPECT_EQ(border(), unfocused);
}

TEST(CalendarGridFont, AHugeCellHeightGivesAFontAndAPictureWithoutHanging) {
  THeadlessScreen screen;
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 240, 180);
  form->Show();
  for (const char* height : {"2147483647", "1000000", "40000"}) {
    SCOPED_TRACE(height);
    const std::string text = std::string("object Grid: TCalendar\n  Font.Height = ") + height + "\nend\n";
    // Owned here, not by the form, so each round's grid is freed before the next height is tried.
    std::unique_ptr<TComponent> read(ReadComponentFromText(text, nullptr));
    auto* grid = dynamic_cast<TCalendar*>(read.get());
    ASSERT_NE(grid, nullptr);
    grid->SetParent(form.get());
    grid->SetBounds(0, 0, 230, 160);
    screen.ProcessMessages();  // paints the grid's texts in that font
    // The font may come out smaller than asked but not larger, hence a lower bound well above
    // ordinary text and an upper bound at the requested height.
    const int h = grid->GetCanvas()->TextHeight("Wg");
    EXPECT_GT(h, 100);
    EXPECT_LE(h, std::stoi(height));
  }
}

TEST_F(CalendarGridTest, TabReachesTheGrid) {
  auto* other = new TCalendar(Form.get());
  other->SetParent(Form.get());
  other->SetBounds(10, 170, 100, 20);
  Screen.Focus(Grid);
  Screen.Tab();
  EXPECT_TRUE(other->Focused());
  Screen.Tab();
  EXPECT_TRUE(Grid->Focused());
}

// The darkest channel of any pixel inside a cell: where its text is.
int Darkest(const TBitmap& shot, const TRect& r) {
  // Starts at the lightest value, so a blank white cell gives 255 and black text pulls the result
  // towards 0. It suits unselected cells, whose background is light.
  int darkest = 255;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) {
      TColor c = shot.GetCanvas()->GetPixel(x, y);
      darkest = std::min({darkest, GetRValue(c), GetGValue(c), GetBValue(c)});
    }
  return darkest;
}

TEST_F(CalendarGridTest, TheSelectedDayIsPaintedInTheHighlightColour) {
  PressCell(3, 4);  // Wednesday the 21st
  // Three pixels in from the cell's left and top edges, clear of both the centred text and the
  // focus dots, which run one pixel inside the edge.
  EXPECT_EQ(Screen.Pixel(Grid, CellX(3) - 12, CellY(4) - 7), ColorToPixel(clHighlight));
  EXPECT_EQ(Screen.Pixel(Grid, CellX(3) - 12, CellY(3) - 7), ColorToPixel(clWindow));  // the 14th
  EXPECT_EQ(Screen.Pixel(Grid, CellX(3) - 12, CellY(0) - 7), ColorToPixel(clBtnFace));  // header
  EXPECT_EQ(Screen.Pixel(Grid, 30, CellY(2)), ColorToPixel(clBtnFace));                 // a grid line

  // What DrawCell leaves on the canvas for a descendant to repaint with.
  EXPECT_EQ(Grid->Selected.Brush, clHighlight);
  EXPECT_EQ(Grid->Selected.Font, clHighlightText);
  EXPECT_EQ(Grid->Fixed.Brush, clBtnFace);
  EXPECT_EQ(Grid->Plain.Brush, clWindow);
  EXPECT_EQ(Grid->Plain.Font, clWindowText);
}

TEST_F(CalendarGridTest, ADisabledGridPaintsItsTextGrey) {
  TRect cell = Grid->CellRect(3, 3);  // the 14th
  // CellRect counts from the grid's corner but the screenshot covers the whole form, so the cell
  // is moved by the grid's position: its left edge goes from 93 to 103.
  cell = cell.Offset(Grid->GetLeft(), Grid->GetTop());
  EXPECT_LT(Darkest(*Screen.Screenshot(Form.get()), cell), 40);
  Grid->SetEnabled(false);
  int grey = GetRValue(ColorToRGB(clGrayText));
  int darkest = Darkest(*Screen.Screenshot(Form.get()), cell);
  // The tolerance allows for smoothed glyph edges; black text, below 40 in the check above, must
  // no longer appear.
  EXPECT_GE(darkest, grey - 10);
  EXPECT_LE(darkest, grey + 10);
  EXPECT_EQ(Grid->Plain.Font, clGrayText);
}

}  // namespace
}  // namespace plat
