// The month grid's accessible node: a table of the six week rows' day cells,
// each named as a person says the day and saying whether it is lit, today,
// selected or outside the shown month.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/accessible.h"
#include "platform/controls/calendar_grid.h"
#include "platform/system/dates.h"
#include "platform/system/locale.h"
#include "platform/system/sysutils.h"
#include "platform/winapi/messages.h"

namespace plat {

namespace {

class TGridAccessible;

// One day of the grid's six rows.
class TDayCellAccessible : public TAccessible {
 public:
  // Row and column count from 0, while CellDate() and CellRect() are asked for FRow + 1, because
  // the calendar's first week row is its row 1.
  TDayCellAccessible(TGridAccessible* grid, int row, int col) : FGrid(grid), FRow(row), FCol(col) {}
  TAccessibleRole Role() const override { return TAccessibleRole::TableCell; }
  std::string Name() const override;
  std::string Description() const override;
  TAccessibleStates States() const override;
  TRect ScreenBounds() const override;
  TAccessible* Parent() const override;
  std::vector<std::pair<std::string, std::string>> Attributes() const override;
  TAccessibleFeatures Features() const override { return {afAction}; }
  std::vector<std::string> Actions() const override { return {"activate"}; }
  bool DoAction(int index) override;

  TDateTime Date() const;
  int Row() const { return FRow; }
  int Col() const { return FCol; }

 private:
  // The grid node owns this cell through FCells, so the plain pointer stays valid as long as the
  // cell exists.
  TGridAccessible* FGrid;
  int FRow, FCol;
};

// The cells are made once and hold no date. Their dates, names and states are worked out from the
// calendar at each call, so showing another month needs no rebuilding here.
class TGridAccessible : public TControlAccessible {
 public:
  explicit TGridAccessible(TCalendar* grid) : TControlAccessible(grid) {
    // The cells are stored row by row, which gives the cell at (r, c) the index r * 7 + c. Cell()
    // computes that index, so the loops must keep this order.
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < 7; ++c) FCells.push_back(std::make_unique<TDayCellAccessible>(this, r, c));
  }
  static constexpr int kRows = 6;

  TAccessibleRole Role() const override { return TAccessibleRole::Table; }
  // The month shown ("February 2027") unless named otherwise.
  std::string Name() const override {
    std::string own = TControlAccessible::Name();
    if (!own.empty()) return own;
    // The month number is the index as it stands, with nothing subtracted: "February 2027" takes
    // entry 2.
    return FormatSettings().LongMonthNames[static_cast<std::size_t>(Grid()->GetMonth())] + " " +
           std::to_string(Grid()->GetYear());
  }
  int ChildCount() const override { return static_cast<int>(FCells.size()); }
  TAccessible* Child(int index) const override {
    return index >= 0 && index < ChildCount() ? FCells[static_cast<std::size_t>(index)].get() : nullptr;
  }
  TAccessibleFeatures Features() const override { return {afTable, afSelection}; }
  // Choosing a day is activating its cell.
  bool SelectChild(int index) override {
    // Child() gives nullptr for an index outside the cells, which ends here as false. Otherwise
    // the cell's own checks decide whether the day can be chosen.
    TAccessible* cell = Child(index);
    return cell && cell->DoAction(0);
  }
  int RowCount() const override { return kRows; }
  int ColumnCount() const override { return 7; }
  TAccessible* Cell(int row, int column) const override {
    if (row < 0 || row >= kRows || column < 0 || column >= 7) return nullptr;
    // Row 2, column 3 is cell 2 * 7 + 3 = 17.
    return FCells[static_cast<std::size_t>(row * 7 + column)].get();
  }
  std::string ColumnHeader(int column) const override {
    // The day name in full: the weekday of the column's first-row day.
    if (column < 0 || column >= 7) return {};
    // CellDate() takes the column first and then the row, counted from 1. A date of 0 means that
    // the cell has no day, so its column gets an empty header.
    TDateTime d = Grid()->CellDate(column, 1);
    return d == 0 ? std::string() : FormatSettings().LongDayNames[static_cast<std::size_t>(DayOfWeek(d))];
  }
  bool CellPosition(const TAccessible* cell, int& row, int& column) const override {
    // The cell is found by its address, so no cast of the argument is needed and a node that is
    // not one of these cells goes to the inherited answer.
    for (const auto& c : FCells)
      if (c.get() == cell) {
        row = c->Row();
        column = c->Col();
        return true;
      }
    return TAccessible::CellPosition(cell, row, column);
  }
  TAccessible* SelectedChild() const override {
    // Selection is not stored in the nodes. The states are worked out cell by cell in row order
    // until one is selected.
    for (const auto& c : FCells)
      if (c->States().Contains(asSelected)) return c.get();
    return nullptr;
  }

  // The cast holds because the constructor accepts nothing but a TCalendar as the control.
  TCalendar* Grid() const { return static_cast<TCalendar*>(Control()); }

 private:
  // Each cell has its own allocation and the list does not change after construction, so pointers
  // given out by Child() and Cell() last as long as the grid node.
  std::vector<std::unique_ptr<TDayCellAccessible>> FCells;
};

// 0 for a cell before 1 January of year 1 or after 9999.
TDateTime TDayCellAccessible::Date() const { return FGrid->Grid()->CellDate(FCol, FRow + 1); }

std::string TDayCellAccessible::Name() const {
  TDateTime d = Date();
  // Leaving here keeps a cell without a day from being formatted or used to look up a weekday.
  if (d == 0) return {};
  const std::string& format = FormatSettings().LongDateFormat;
  std::string text = FormatDateTime(format, d);
  // "Monday, 1 February 2027": the weekday first unless the locale's long
  // form already says it.
  if (LowerCase(format).find("dddd") != std::string::npos) return text;
  return FormatSettings().LongDayNames[static_cast<std::size_t>(DayOfWeek(d))] + ", " + text;
}

TAccessibleStates TDayCellAccessible::States() const {
  TCalendar* g = FGrid->Grid();
  // The product of two sets is what they share, so a cell takes over these three states as far as
  // the grid has them. Focus is left out on purpose of the intersection and is added below for the
  // selected day alone.
  TAccessibleStates s = FGrid->States() * TAccessibleStates{asEnabled, asVisible, asShowing};
  TDateTime d = Date();
  // Without asSelectable, too, so DoAction() refuses a cell that has no day.
  if (d == 0) return s - TAccessibleStates{asEnabled};
  // A day outside MinDate..MaxDate cannot be chosen.
  if (!g->DateInRange(d)) s.Exclude(asEnabled);
  else if (!g->GetReadOnly()) s.Include(asSelectable);  // a read-only grid keeps its day
  std::uint16_t y = 0, m = 0, day = 0;
  DecodeDate(d, y, m, day);
  // The year counts as well as the month: a grid showing January 2027 can hold days of December
  // 2026.
  bool inMonth = y == g->GetYear() && m == g->GetMonth();
  if (!inMonth) s.Include(asOutsideMonth);
  // The day number alone would not do. With 1 February selected, the same grid can also show 1
  // March, which must not count as selected.
  if (inMonth && day == g->GetDay()) {
    s.Include(asSelected);
    if (FGrid->States().Contains(asFocused)) s.Include(asFocused);
  }
  // Floor() drops the time of day, so two moments of one day compare equal. The plat:: is needed
  // because a plain Date() here means the cell's own method.
  if (Floor(d) == Floor(plat::Date())) s.Include(asToday);
  if (g->DescribeDay(d).Lit) s.Include(asLit);
  return s;
}

std::string TDayCellAccessible::Description() const {
  TAccessibleStates s = States();
  std::vector<std::string> parts;
  if (s.Contains(asToday)) parts.push_back("today");
  if (s.Contains(asLit)) {
    // A lit cell has a day, since States() returns before setting asLit when the date is 0.
    std::string text = FGrid->Grid()->DescribeDay(Date()).Text;
    parts.push_back(text.empty() ? "lit" : "lit: " + text);
  }
  if (s.Contains(asOutsideMonth)) parts.push_back("outside the month");
  std::string out;
  // The separator goes in front of every part but the first, as in "today, lit, outside the
  // month".
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

std::vector<std::pair<std::string, std::string>> TDayCellAccessible::Attributes() const {
  TAccessibleStates s = States();
  std::vector<std::pair<std::string, std::string>> out;
  if (s.Contains(asLit)) out.emplace_back("lit", "true");
  if (s.Contains(asToday)) out.emplace_back("today", "true");
  if (s.Contains(asOutsideMonth)) out.emplace_back("outside-month", "true");
  // The day's text is given here whether or not the day is lit, while Description() mentions it
  // for lit days only.
  std::string text = FGrid->Grid()->DescribeDay(Date()).Text;
  if (!text.empty()) out.emplace_back("day-text", text);
  return out;
}

TRect TDayCellAccessible::ScreenBounds() const {
  TRect grid = FGrid->ScreenBounds();
  // The cell's rectangle is relative to the calendar, so the grid's screen corner is added: a grid
  // at (100, 50) puts a cell at (20, 30) on the screen at (120, 80).
  TRect r = FGrid->Grid()->CellRect(FCol, FRow + 1);
  return Bounds(grid.Left + r.Left, grid.Top + r.Top, r.Width(), r.Height());
}

TAccessible* TDayCellAccessible::Parent() const { return FGrid; }

// Selects the day as a click on it would.
bool TDayCellAccessible::DoAction(int index) {
  TCalendar* g = FGrid->Grid();
  // Another month's day is a click target only where the grid shows it.
  const TAccessibleStates st = States();
  // asSelectable is missing for a cell without a day, a day outside the allowed range and a
  // read-only calendar, so this one test covers all three.
  if (index != 0 || !st.Contains(asSelectable) || (st.Contains(asOutsideMonth) && !g->GetShowOtherMonths()))
    return false;
  TRect r = g->CellRect(FCol, FRow + 1);
  TPoint centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  // Mouse messages carry x in the low 16 bits and y in the next 16. A centre of (30, 50) gives 50
  // * 65536 + 30 = 3276830. The masks keep one coordinate from spilling into the other.
  LPARAM at = static_cast<LPARAM>((centre.X & 0xFFFF) | ((centre.Y & 0xFFFF) << 16));
  // Handlers run by the press may delete the calendar, so the release is sent only while it still
  // exists.
  TControlTracker alive(g);
  g->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
  if (!alive.Deleted()) g->Perform(WM_LBUTTONUP, 0, at);
  // True says that the click was sent, not that the selection changed. No member is read after the
  // messages.
  return true;
}

}  // namespace

std::unique_ptr<TAccessible> TCalendar::CreateAccessible() { return std::make_unique<TGridAccessible>(this); }

}  // namespace plat
