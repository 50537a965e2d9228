/*
 * Keeps one date, shows its month as a grid of day cells, and turns presses and keys into new
 * dates. FDate is the source of truth: a method that writes it then calls UpdateCalendar(), which
 * decodes it into the year, month, day and first weekday used by the cell methods, and then
 * Change(), which tells listeners. Input goes through SelectDate(), SelectDay() and SelectMonth(),
 * which respect ReadOnly and the date limits, while the property setters bypass both. Painting and
 * hit testing share the cell sizes that FitCells() derives from the control's size. The ring
 * around today depends on a window timer that painting starts and WMTimer() renews or stops.
 */
#include "platform/controls/calendar_grid.h"

#include <algorithm>
#include <cmath>

#include "platform/classes/properties.h"
#include "platform/controls/accessible.h"
#include "platform/graphics/theme.h"
#include "platform/system/exceptions.h"
#include "platform/system/locale.h"
#include "platform/system/sysutils.h"
#include "platform/winapi/winapi.h"

namespace plat {

namespace {

constexpr int kCols = 7;
// One header row and six day rows. Six are enough for the longest case: 31 days starting in the
// last column end at cell index 6 + 30 = 36, and the rows hold 42 cells.
constexpr int kRows = 7;
// The empty entry at 0 lets the element indexes 1, 2 and 3 address the table directly.
constexpr const char* kElementNames[] = {"", "Year", "Month", "Day"};
constexpr unsigned kTodayTimerId = 0x7D;
// A TDateTime counts in days, so a fraction of a day times this gives milliseconds.
constexpr TMilliseconds kDayMs = 86400000;

}  // namespace

// FDate is set directly, not through SetCalendarDate(), so construction fires no Change().
// UpdateCalendar() is virtual, but called from here it is this class's version that runs, not a
// descendant's.
TCalendar::TCalendar(TComponent* owner) : TCustomControl(owner) {
  SetTabStop(true);
  FDate = Date();
  UpdateCalendar();
  SetBounds(GetLeft(), GetTop(), 230, 160);
}

TCalendar::~TCalendar() {
  // KillTimer needs the window, so the flag alone is not enough: the handle may be gone before the
  // object is.
  if (FTodayTimer && HandleAllocated()) KillTimer(GetHandle(), kTodayTimerId);
}

// ---------------------------------------------------------------- the date

TDateTime TCalendar::CheckedDate(int year, int month, int day, int changedIndex) {
  TDateTime d = 0;
  if (!TryEncodeDate(year, month, day, d)) {
    // The message names the element that was written. Writing month 13 over 2024-05-10 gives
    // "Invalid Month 13: 2024-13-10 is not a date"; an index of 0 leaves the element out, for
    // callers that set all three together.
    std::string what = changedIndex >= 1 && changedIndex <= 3
                           ? std::string(kElementNames[changedIndex]) + " " +
                                 IntToStr(changedIndex == 1 ? year : changedIndex == 2 ? month : day) + ": "
                           : std::string();
    throw EConvertError("Invalid " + what + IntToStr(year) + "-" + IntToStr(month) + "-" + IntToStr(day) +
                        " is not a date");
  }
  return d;
}

void TCalendar::SetCalendarDate(TDateTime value) {
  static const TDateTime first = EncodeDate(1, 1, 1);
  // An exclusive bound one day past the last date, so that a time of day on 31 December 9999 still
  // passes.
  static const TDateTime afterLast = EncodeDate(9999, 12, 31) + 1;
  // Written so that NaN fails too.
  if (!(value >= first && value < afterLast))
    throw EConvertError(Format("Invalid calendar date %g: not within the years 1 to 9999", {value}));
  // The value is stored with its time of day and is not held against MinDate, MaxDate or ReadOnly,
  // which bind only the person using the grid.
  FDate = value;
  UpdateCalendar();
  Change();
}

int TCalendar::GetDateElement(int index) const {
  switch (index) {
    case 1: return FYear;
    case 2: return FMonth;
    case 3: return FDay;
    default: throw ERangeError("Date element index " + IntToStr(index) + " is not 1, 2 or 3");
  }
}

void TCalendar::SetDateElement(int index, int value) {
  if (index < 1 || index > 3) throw ERangeError("Date element index " + IntToStr(index) + " is not 1, 2 or 3");
  // While the form file is being read, elements are only collected, since a half-read date may not
  // exist: with 31 January showing, a stored 30 April would fail if Month were applied before Day.
  if (HasState(csLoading)) {
    // The first write copies the whole current date, so an element the file does not mention keeps
    // its value.
    if (!FLoadPending) {
      FLoadYear = FYear;
      FLoadMonth = FMonth;
      FLoadDay = FDay;
      FLoadPending = true;
    }
    (index == 1 ? FLoadYear : index == 2 ? FLoadMonth : FLoadDay) = value;
    return;
  }
  int y = FYear, m = FMonth, d = FDay;
  (index == 1 ? y : index == 2 ? m : d) = value;
  // CheckedDate() throws before the assignment, so a refused element leaves the date as it was.
  // The other elements are not adjusted to fit: year 2023 written over 29 February 2024 throws.
  // The new date carries no time of day.
  FDate = CheckedDate(y, m, d, index);
  UpdateCalendar();
  Change();
}

void TCalendar::Loaded() {
  TCustomControl::Loaded();
  if (!FLoadPending) return;
  // Cleared before the check, so that an exception from CheckedDate() does not leave old elements
  // pending.
  FLoadPending = false;
  FDate = CheckedDate(FLoadYear, FLoadMonth, FLoadDay, 0);
  UpdateCalendar();
  Change();
}

// Must follow every write to FDate and come before Change(): handlers and the cell methods read
// the decoded fields, not FDate. The start of the week is left out here, because FirstCol()
// applies it on demand.
void TCalendar::UpdateCalendar() {
  std::uint16_t y, m, d;
  DecodeDate(FDate, y, m, d);
  FYear = y;
  FMonth = m;
  FDay = d;
  FDaysInMonth = DaysInAMonth(y, m);
  FFirstWeekday = DayOfWeek(EncodeDate(y, m, 1)) - 1;  // 0 Sunday
  Invalidate();
}

int TCalendar::EffectiveStartOfWeek() const {
  // The locale is followed only while StartOfWeek equals its default, so setting it to that very
  // day does not override the locale. The double modulo folds any integer into 0..6: 7 becomes 0
  // and -1 becomes 6.
  if (FWeekFromLocale && FStartOfWeek == DefaultStartOfWeek()) return ((FormatSettings().FirstDayOfWeek % 7) + 7) % 7;
  return FStartOfWeek;
}

// Computed when asked: the locale settings may change under a grid that follows them.
int TCalendar::FirstCol() const { return (FFirstWeekday - EffectiveStartOfWeek() + kCols) % kCols; }

void TCalendar::SetStartOfWeek(int value) {
  // The % operator keeps the sign of its left side, so a negative remainder is lifted by 7: 8
  // becomes 1, and -1 stays -1 and then becomes 6.
  value %= kCols;
  if (value < 0) value += kCols;
  if (value == FStartOfWeek) return;
  FStartOfWeek = value;
  UpdateCalendar();
}

void TCalendar::SetWeekFromLocale(bool value) {
  if (value == FWeekFromLocale) return;
  FWeekFromLocale = value;
  // A repaint is enough, as the first column is worked out from the locale each time it is asked
  // for.
  Invalidate();
}

void TCalendar::SetShowToday(bool value) {
  if (value == FShowToday) return;
  // The timer needs no handling here: the next Paint() starts it when the ring is on, and its next
  // tick stops it when the ring is off.
  FShowToday = value;
  Invalidate();
}

void TCalendar::SetTodayColor(TColor value) {
  if (value == FTodayColor) return;
  FTodayColor = value;
  if (FShowToday) Invalidate();
}

void TCalendar::SetShowWeekNumbers(bool value) {
  if (value == FShowWeekNumbers) return;
  FShowWeekNumbers = value;
  // The column count changes between 7 and 8, so the widths must be shared out again: a grid 230
  // wide with lines of 1 goes from 32 to (230 - 7) / 8 = 27 pixels a column. A row height set by
  // hand is replaced too.
  FitCells();
  Invalidate();
}

void TCalendar::SetShowOtherMonths(bool value) {
  if (value == FShowOtherMonths) return;
  FShowOtherMonths = value;
  Invalidate();
}

void TCalendar::SetMinDate(TDateTime value) {
  if (!std::isfinite(value)) throw EConvertError("Invalid MinDate: not a number");
  // Zero switches the limit off. Limits are compared by whole days, so two times on one day do not
  // conflict. With MaxDate on 10 June, a MinDate of 20 June moves MaxDate to 20 June and leaves a
  // single allowed day. The grid's own date is not moved.
  FMinDate = value;
  // A range is never empty: the other limit gives way.
  if (FMinDate != 0 && FMaxDate != 0 && Floor(FMaxDate) < Floor(FMinDate)) FMaxDate = FMinDate;
  Invalidate();
}

void TCalendar::SetMaxDate(TDateTime value) {
  if (!std::isfinite(value)) throw EConvertError("Invalid MaxDate: not a number");
  FMaxDate = value;
  if (FMinDate != 0 && FMaxDate != 0 && Floor(FMinDate) > Floor(FMaxDate)) FMinDate = FMaxDate;
  Invalidate();
}

bool TCalendar::DateInRange(TDateTime D) const {
  // Only the day counts, so any time on the day of MaxDate is still in range.
  const std::int32_t day = Floor(D);
  if (FMinDate != 0 && day < Floor(FMinDate)) return false;
  if (FMaxDate != 0 && day > Floor(FMaxDate)) return false;
  return true;
}

TDateTime TCalendar::ClampToRange(TDateTime D) const {
  // The time of day is carried over to the limit's day: 5 June 18:00 with a MinDate of 10 June
  // gives 10 June 18:00. The setters keep the limits in order, so at most one of the two tests
  // below applies.
  const double time = D - std::floor(D);
  if (FMinDate != 0 && Floor(D) < Floor(FMinDate)) return Floor(FMinDate) + time;
  if (FMaxDate != 0 && Floor(D) > Floor(FMaxDate)) return Floor(FMaxDate) + time;
  return D;
}

void TCalendar::SelectDate(TDateTime date) {
  if (FReadOnly || !DateInRange(date)) return;
  std::uint16_t y, m, d;
  DecodeDate(date, y, m, d);
  TDateTime whole = 0;
  if (!TryEncodeDate(y, m, d, whole)) return;  // before year 1 or after 9999: no day to go to
  // Within the shown month only the day changes. For another month the three elements are replaced
  // at once below, because writing them one by one could pass through a day that does not exist
  // and would fire OnChange several times.
  if (y == FYear && m == FMonth) return SelectDay(d);
  FDate = whole;
  UpdateCalendar();
  Change();
}

void TCalendar::SetUseCurrentDate(bool value) {
  if (value == FUseCurrentDate) return;
  // Stored before the date moves, so an OnChange handler already reads the new setting. Today is
  // taken once, at the moment of switching on; writing true again does nothing.
  FUseCurrentDate = value;
  if (value) SetCalendarDate(Date());
}

// Callers make this their last step, and the handler is the last thing run here, because it may
// destroy the grid. Assistive technology is therefore told first.
void TCalendar::Change() {
  AccessibleNotify(this, TAccessibleEvent::SelectionChanged);
  if (FOnChange) FOnChange(this);
}

void TCalendar::SelectDay(int day) {
  if (FReadOnly || day < 1 || day > FDaysInMonth) return;
  TDateTime d = 0;
  if (TryEncodeDate(FYear, FMonth, day, d) && !DateInRange(d)) return;
  // Selecting the day that is already selected still writes the date and fires OnChange; a caller
  // that does not want this compares first, as the Home and End keys do.
  SetDateElement(3, day);
}

void TCalendar::SelectMonth(int year, int month) {
  if (FReadOnly) return;
  // One correction by 12 covers a step of one month either way: Page Up in January passes month 0,
  // which becomes December of the year before.
  if (month < 1) {
    month += 12;
    --year;
  } else if (month > 12) {
    month -= 12;
    ++year;
  }
  if (year < 1 || year > 9999) return;  // no month to show there
  // The day is cut to the length of the target month: 31 January moves to 29 February in 2024 and
  // to 28 February in 2023. The lost days do not come back on the next step.
  const int day = std::min(FDay, static_cast<int>(DaysInAMonth(year, month)));
  if (FMinDate != 0 || FMaxDate != 0) {
    // A month that reaches into the range is shown on its nearest allowed day;
    // one wholly outside is refused.
    const TDateTime wanted = EncodeDate(year, month, day);
    // The clamped date tells whether the month touches the range. Going back from 10 June with a
    // MinDate of 20 May, 10 May becomes 20 May, the same month, and is shown; with a MinDate of 5
    // June it becomes 5 June, another month, and the move is refused.
    const TDateTime inside = ClampToRange(wanted);
    std::uint16_t y, m, d;
    DecodeDate(inside, y, m, d);
    if (y != year || m != month) return;
    if (inside != wanted) {
      FDate = inside;
      UpdateCalendar();
      Change();
      return;
    }
  }
  // The elements change together and OnChange fires once, for the date
  // they make: a reader never sees a month with the old year.
  FDate = CheckedDate(year, month, day, 0);
  UpdateCalendar();
  Change();
}

// ---------------------------------------------------------------- cells

int TCalendar::CellDay(int col, int row) const {
  if (col < 0 || col >= kCols || row < 1 || row >= kRows) return 0;
  // Example: day 1 is a Wednesday (3) and weeks start on Monday (1), so FirstCol() is 2. Cell (2,
  // 1) gives 0 + 2 - 2 + 1 = 1 and cell (0, 2) gives 7 + 0 - 2 + 1 = 6, while cell (0, 1) gives
  // -1, which is no day of this month.
  int day = (row - 1) * kCols + col - FirstCol() + 1;
  return day >= 1 && day <= FDaysInMonth ? day : 0;
}

// The inverse of CellDay(), for a day that exists in the month. With FirstCol() at 2, day 6 has
// index 7 and so lands in column 0 of row 2; the added 1 skips the header row.
void TCalendar::DayCell(int day, int& col, int& row) const {
  int index = FirstCol() + day - 1;
  col = index % kCols;
  row = index / kCols + 1;
}

std::string TCalendar::GetCellText(int col, int row) const {
  if (col < 0 || col >= kCols || row < 0 || row >= kRows) return {};
  if (row == 0)
    return FormatSettings().ShortDayNames[static_cast<std::size_t>((EffectiveStartOfWeek() + col) % kCols + 1)];
  int day = CellDay(col, row);
  return day ? IntToStr(day) : std::string();
}

TDateTime TCalendar::CellDate(int col, int row) const {
  if (col < 0 || col >= kCols || row < 1 || row >= kRows) return 0;
  const TDateTime first = EncodeDate(static_cast<std::uint16_t>(FYear), static_cast<std::uint16_t>(FMonth), 1);
  // The same arithmetic as CellDay() without the cut at the month's ends, so cells before day 1
  // and after the last day run on into the neighbouring months. Only the leading cells of January
  // in year 1 and the trailing ones of December 9999 have no date.
  const TDateTime d = first + (row - 1) * kCols + col - FirstCol();
  static const TDateTime firstDay = EncodeDate(1, 1, 1), lastDay = EncodeDate(9999, 12, 31);
  return d >= firstDay && d <= lastDay ? d : 0;
}

std::string TCalendar::GetWeekNumberText(int row) const {
  if (!FShowWeekNumbers || row < 1 || row >= kRows) return {};
  // With Sunday as 0, Thursday is 4 and its column is (4 - start + 7) % 7: column 4 in a week from
  // Sunday, 3 from Monday, 6 from Friday. A row without a day of the shown month is numbered as
  // well, since CellDate() runs past the month.
  const int start = EffectiveStartOfWeek();
  TDateTime d = 0;
  int week = 0;
  if (FWeekFromLocale) {
    // The locale's rule numbers whole rows: a row is one of its weeks.
    d = CellDate(0, row);
    if (d == 0) return {};
    week = WeekOfYear(d, start, FormatSettings().MinimalDaysInFirstWeek);
  } else {
    // ISO weeks run Monday to Sunday; a row that starts on another day takes
    // the week of its Thursday, which holds most of its days.
    d = CellDate((4 - start + kCols) % kCols, row);
    if (d == 0) return {};
    week = WeekOfYear(d);
  }
  return LocaleDigits(week);
}

int TCalendar::ScreenColumn(int col) const {
  // Read left to right, the week numbers take screen column 0 and push the days one to the right.
  // Read right to left, they stand in screen column 7, after the mirrored days 6..0, so no shift
  // is needed.
  const int shift = FShowWeekNumbers && !GetRightToLeft() ? 1 : 0;
  return (GetRightToLeft() ? kCols - 1 - col : col) + shift;
}

TRect TCalendar::CellRect(int col, int row) const {
  if (col < 0 || col >= kCols || row < 0 || row >= kRows) return {};
  // Each cell is followed by one grid line, so with a width of 32 and a line of 1, screen column 2
  // starts at 2 * 33 = 66.
  return Bounds(ScreenColumn(col) * (FDefaultColWidth + FGridLineWidth), row * (FDefaultRowHeight + FGridLineWidth),
                FDefaultColWidth, FDefaultRowHeight);
}

TRect TCalendar::WeekNumberRect(int row) const {
  // Row 0 is accepted here although it has no number, so that the corner beside the day names gets
  // painted.
  if (!FShowWeekNumbers || row < 0 || row >= kRows) return {};
  const int screen = GetRightToLeft() ? kCols : 0;
  return Bounds(screen * (FDefaultColWidth + FGridLineWidth), row * (FDefaultRowHeight + FGridLineWidth),
                FDefaultColWidth, FDefaultRowHeight);
}

void TCalendar::MouseToCell(int x, int y, int& col, int& row) const {
  // Set first, so that every early return below reports no cell.
  col = row = -1;
  int colStep = FDefaultColWidth + FGridLineWidth, rowStep = FDefaultRowHeight + FGridLineWidth;
  // A grid too small for any cell has none to hit.
  if (x < 0 || y < 0 || colStep <= 0 || rowStep <= 0) return;
  // The quotient picks the cell and the remainder tells cell from line. With columns of 32 and
  // lines of 1, x = 70 gives column 2 with remainder 4, a hit; x = 65 gives column 1 with
  // remainder 32, which is the line.
  int c = x / colStep, r = y / rowStep;
  // A point on a grid line or in the slack right of or below the cells hits no cell.
  if (c >= ColumnCount() || r >= kRows || x % colStep >= FDefaultColWidth || y % rowStep >= FDefaultRowHeight)
    return;
  // The week-number column holds no day.
  if (FShowWeekNumbers) {
    // Undoes ScreenColumn(): the number column is rejected, the shift removed, and the column
    // mirrored last. A change to one of the two methods must be matched in the other.
    if (c == (GetRightToLeft() ? kCols : 0)) return;
    if (!GetRightToLeft()) --c;
  }
  col = GetRightToLeft() ? kCols - 1 - c : c;
  row = r;
}

// ---------------------------------------------------------------- geometry

int TCalendar::FittedRowHeight() const { return std::max(0, (GetHeight() - 6 * FGridLineWidth) / kRows); }

void TCalendar::FitCells() {
  const int cols = ColumnCount();
  // There is one line fewer than columns. A width of 230 gives (230 - 6) / 7 = 32, which fills it
  // exactly; with week numbers 8 * 27 + 7 = 223 leaves 7 pixels of slack at the right. A grid
  // narrower than its lines gets 0, not a negative width.
  FDefaultColWidth = std::max(0, (GetWidth() - (cols - 1) * FGridLineWidth) / cols);
  FDefaultRowHeight = FittedRowHeight();
}

void TCalendar::BoundsChanged(bool moved, bool resized) {
  // The sizes are refitted before the base class acts on the change, so whatever it triggers finds
  // cells that match the new bounds. A mere move keeps sizes set by hand.
  if (resized) FitCells();
  TCustomControl::BoundsChanged(moved, resized);
}

void TCalendar::SetGridLineWidth(int value) {
  value = std::clamp(value, 0, kMaxCoord);
  if (value == FGridLineWidth) return;
  FGridLineWidth = value;
  FitCells();
  Invalidate();
}

void TCalendar::SetDefaultRowHeight(int value) {
  value = std::clamp(value, 0, kMaxCoord);
  if (value == FDefaultRowHeight) return;
  FDefaultRowHeight = value;
  // No FitCells() here: it would overwrite the height just set.
  Invalidate();
}

void TCalendar::SetDefaultColWidth(int value) {
  value = std::clamp(value, 0, kMaxCoord);
  if (value == FDefaultColWidth) return;
  FDefaultColWidth = value;
  Invalidate();
}

// ---------------------------------------------------------------- painting

void TCalendar::Paint() {
  TCanvas* canvas = GetCanvas();
  bool focused = Focused();
  int selCol, selRow;
  // DayCell() returns row 1 or higher, so the selected cell is never in the header, and gdFixed
  // and gdSelected do not occur together.
  DayCell(FDay, selCol, selRow);
  // As soon as one short day name is wider than its column, the locale's
  // narrow names stand in for all seven: the header reads one way.
  FNarrowHeader = false;
  for (int col = 0; col < kCols && !FNarrowHeader; ++col)
    FNarrowHeader = canvas->TextWidth(GetCellText(col, 0)) > CellRect(col, 0).Width() - 2;
  // Cells outside the region being repainted would be clipped away whole.
  const TRect clip = canvas->GetClipRect();
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col) {
      const TRect cell = CellRect(col, row);
      if (cell.Intersect(clip).IsEmpty()) continue;
      TGridDrawState state;
      if (row == 0) state.Include(gdFixed);
      if (col == selCol && row == selRow) {
        state.Include(gdSelected);
        if (focused) state.Include(gdFocused);
      }
      DrawCell(col, row, cell, state);
    }
  // Week numbers: a column of their own, painted after the day cells.
  if (FShowWeekNumbers)
    for (int row = 0; row < kRows; ++row) DrawWeekNumberCell(row, WeekNumberRect(row));
  // Today: a ring over whatever the cell painting left.
  if (FShowToday) {
    const TDateTime today = Date();
    // Remembers the day the ring was painted for, which WMTimer() compares with the clock.
    FPaintedToday = Floor(today);
    for (int row = 1; row < kRows; ++row)
      for (int col = 0; col < kCols; ++col)
        if (CellDate(col, row) == today && (CellDay(col, row) || FShowOtherMonths))
          DrawTodayMark(canvas, CellRect(col, row));
    // Armed from painting, so a grid that has not yet been painted with the ring runs no timer.
    ArmTodayTimer();
  }
  if (FGridLineWidth > 0) {
    int colStep = FDefaultColWidth + FGridLineWidth, rowStep = FDefaultRowHeight + FGridLineWidth;
    // The last column and row have no line after them: 7 * 33 - 1 = 230. Line i fills the gap just
    // before cell i, so the first one is at x = 32.
    int right = ColumnCount() * colStep - FGridLineWidth, bottom = kRows * rowStep - FGridLineWidth;
    canvas->GetBrush()->SetColor(CurrentTheme().Role(crGridLine));
    canvas->GetBrush()->SetStyle(bsSolid);
    for (int i = 1; i < ColumnCount(); ++i) {
      int x = i * colStep - FGridLineWidth;
      canvas->FillRect(Rect(x, 0, x + FGridLineWidth, bottom));
    }
    for (int i = 1; i < kRows; ++i) {
      int y = i * rowStep - FGridLineWidth;
      canvas->FillRect(Rect(0, y, right, y + FGridLineWidth));
    }
  }
  // Drawn last, so that neither the ring nor the grid lines cover it.
  if (focused) DrawFocusRect(canvas, CellRect(selCol, selRow));
}

void TCalendar::DrawFocusRect(TCanvas* canvas, TRect r) {
  // Classic: every other pixel inverted one pixel inside the cell, so it
  // shows on any cell colour a descendant paints.
  CurrentTheme().DrawFocus(canvas, r, fkCell);
}

void TCalendar::DrawWeekNumberCell(int ARow, const TRect& ARect) {
  TCanvas* canvas = GetCanvas();
  TTheme& theme = CurrentTheme();
  canvas->GetBrush()->SetColor(theme.Role(crHeader));
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetFont()->SetColor(theme.Role(GetEnabled() ? crHeaderText : crDisabled));
  // The text comes from a virtual method, and an empty one, as in the header row, still has its
  // background filled.
  const std::string s = GetWeekNumberText(ARow);
  if (s.empty()) {
    canvas->FillRect(ARect);
    return;
  }
  const int x = ARect.Left + (ARect.Width() - canvas->TextWidth(s)) / 2;
  const int y = ARect.Top + (ARect.Height() - canvas->TextHeight(s)) / 2;
  canvas->TextRect(ARect, x, y, s);
}

void TCalendar::DrawTodayMark(TCanvas* canvas, const TRect& r) {
  // Two pixels inside the cell's edge, outside the focus mark's dotted line.
  if (r.Width() < 4 || r.Height() < 4) return;
  // TodayColor left at its default follows the theme.
  canvas->GetBrush()->SetColor(CurrentTheme().Pick(crToday, FTodayColor, clMaroon));
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->FillRect(Rect(r.Left, r.Top, r.Right, r.Top + 2));
  canvas->FillRect(Rect(r.Left, r.Bottom - 2, r.Right, r.Bottom));
  // The side strips start below the top strip and end above the bottom one, so the four do not
  // overlap. A cell under 4 pixels either way has no room for opposite strips and was skipped
  // above.
  canvas->FillRect(Rect(r.Left, r.Top + 2, r.Left + 2, r.Bottom - 2));
  canvas->FillRect(Rect(r.Right - 2, r.Top + 2, r.Right, r.Bottom - 2));
}

// Wakes the grid shortly after midnight (and at least every minute, for a
// wall clock that jumps), so that the ring follows the day.
void TCalendar::ArmTodayTimer() {
  if (!HandleAllocated()) return;
  const TDateTime now = Now();
  // At 23:59:30 this is 30000 ms, and the timer is set to 30050, just past midnight. At noon the
  // limit of 60000 applies, and half a second before midnight 550 is raised to 1000.
  const double untilMidnight = (std::floor(now) + 1 - now) * kDayMs;
  const auto ms = static_cast<unsigned>(std::clamp(untilMidnight + 50.0, 1000.0, 60000.0));
  // SetTimer with the same window and id replaces the running timer, so arming again on each paint
  // and tick does not pile up timers.
  FTodayTimer = SetTimer(GetHandle(), kTodayTimerId, ms) != 0;
}

void TCalendar::WMTimer(TMessage& m) {
  if (m.WParam == kTodayTimerId && FTodayTimer) {
    if (!FShowToday) {
      KillTimer(GetHandle(), kTodayTimerId);
      FTodayTimer = false;
      return;
    }
    // Repaints only when the day has changed since the last paint. The timer is armed again in
    // either case, because the delay must shrink as midnight approaches.
    if (Floor(Now()) != FPaintedToday) Invalidate();
    ArmTodayTimer();
    return;
  }
  TCustomControl::WMTimer(m);
}

void TCalendar::WMSetFocus(TMessage& m) {
  // Code run by the base class may free the grid, so the tracker is asked before the grid is
  // touched again. The repaint brings in the focus mark.
  TControlTracker alive(this);
  TCustomControl::WMSetFocus(m);
  if (!alive.Deleted()) Invalidate();
}

void TCalendar::WMKillFocus(TMessage& m) {
  TCustomControl::WMKillFocus(m);
  Invalidate();
}

void TCalendar::PrepareCell(TGridDrawState AState) {
  TCanvas* canvas = GetCanvas();
  TTheme& theme = CurrentTheme();
  TColor back, text;
  if (AState.Contains(gdFixed)) {
    back = theme.Role(crHeader);
    text = theme.Role(crHeaderText);
  } else if (AState.Contains(gdSelected)) {
    back = theme.Role(crHighlight);
    text = theme.Role(crHighlightText);
  } else {
    back = GetColor();
    text = GetFont()->GetColor();
  }
  // Disabling greys the text in every state but keeps the background, so the selected day stays
  // visible.
  if (!GetEnabled()) text = theme.Role(crDisabled);
  canvas->GetBrush()->SetColor(back);
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetFont()->SetColor(text);
}

bool TCalendar::PrepareGreyedCell(int ACol, int ARow, TGridDrawState AState, std::string& text) {
  if (ARow < 1 || ARow >= kRows) return false;
  bool greyed = false;
  // Text already present means a header-free cell with a day of the shown month; empty text means
  // a neighbouring month's cell, whose number is filled in only with ShowOtherMonths.
  if (!text.empty()) {
    // Days outside MinDate..MaxDate; the selected day keeps its mark.
    greyed = !AState.Contains(gdSelected) && (FMinDate != 0 || FMaxDate != 0) && !DateInRange(CellDate(ACol, ARow));
  } else if (FShowOtherMonths) {
    // The neighbouring months' days.
    if (const TDateTime d = CellDate(ACol, ARow)) {
      std::uint16_t y, m, day;
      DecodeDate(d, y, m, day);
      text = IntToStr(day);
      greyed = true;
    }
  }
  if (!greyed) return false;
  TCanvas* canvas = GetCanvas();
  canvas->GetBrush()->SetColor(GetColor());
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetFont()->SetColor(CurrentTheme().Role(crDisabled));
  return true;
}

void TCalendar::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  // The order matters: PrepareCell() sets the ordinary colours, then PrepareGreyedCell() overrides
  // them and may supply the text that decides below between a blank cell and a drawn one.
  PrepareCell(AState);
  TCanvas* canvas = GetCanvas();
  std::string s = GetCellText(ACol, ARow);
  PrepareGreyedCell(ACol, ARow, AState, s);
  if (s.empty()) {
    canvas->FillRect(ARect);
    return;
  }
  if (ARow == 0 && FNarrowHeader) {
    const std::string& narrow =
        FormatSettings().NarrowDayNames[static_cast<std::size_t>((EffectiveStartOfWeek() + ACol) % kCols + 1)];
    // A locale without a narrow name for this day keeps the short one.
    if (!narrow.empty()) s = narrow;
  }
  if (TTheme& theme = CurrentTheme(); !theme.IsClassic()) {
    // Flat themes lay the cell's shape first and the text over it.
    theme.DrawCell(canvas, ARect, canvas->GetBrush()->GetColor(), AState.Contains(gdSelected));
    // A clear brush keeps the text from painting a box over the shape. The style stays clear
    // afterwards, so each later painting step sets bsSolid again itself.
    canvas->GetBrush()->SetStyle(bsClear);
  }
  int x = ARect.Left + (ARect.Width() - canvas->TextWidth(s)) / 2;
  int y = ARect.Top + (ARect.Height() - canvas->TextHeight(s)) / 2;
  canvas->TextRect(ARect, x, y, s);
}

// ---------------------------------------------------------------- input

void TCalendar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    int col, row;
    MouseToCell(x, y, col, row);
    FPressedDay = false;
    if (int day = CellDay(col, row)) {
      // Set before the selection, which may free the grid. It depends on the limits but not on
      // ReadOnly, so a double click on a day in range can activate a read-only grid too.
      FPressedDay = DateInRange(CellDate(col, row));
      // The handler of OnChange may free the grid.
      TControlTracker alive(this);
      SelectDay(day);
      if (alive.Deleted()) return;
    } else if (FShowOtherMonths && row > 0) {
      if (const TDateTime d = CellDate(col, row)) {
        TControlTracker alive(this);
        SelectDate(d);
        if (alive.Deleted()) return;
      }
    }
  }
  // The base class comes after the selection, so whatever it triggers finds the new date in place.
  TCustomControl::MouseDown(button, shift, x, y);
}

void TCalendar::KeyDown(unsigned short& key, TShiftState shift) {
  TControlTracker alive(this);
  // The base class goes first and receives the key by reference, so a key it changes is seen
  // changed by the switch below.
  TCustomControl::KeyDown(key, shift);
  if (alive.Deleted()) return;
  const bool ctrl = shift.Contains(ssCtrl);
  int step = 0;
  switch (key) {
    // Left and Right follow the reading direction.
    case VK_LEFT: step = GetRightToLeft() ? 1 : -1; break;
    case VK_RIGHT: step = GetRightToLeft() ? -1 : 1; break;
    // A row is a week, so Up from 3 June goes to 27 May.
    case VK_UP: step = -kCols; break;
    case VK_DOWN: step = kCols; break;
    // The selection is returned directly, with nothing run after it, because OnChange may free the
    // grid.
    case VK_PRIOR: return ctrl ? SelectMonth(FYear - 1, FMonth) : SelectMonth(FYear, FMonth - 1);
    case VK_NEXT: return ctrl ? SelectMonth(FYear + 1, FMonth) : SelectMonth(FYear, FMonth + 1);
    case VK_HOME:
      // Without this test, Home on day 1 would fire OnChange for a date that did not move.
      if (FDay != 1) SelectDay(1);
      return;
    case VK_END:
      if (FDay != FDaysInMonth) SelectDay(FDaysInMonth);
      return;
    case VK_RETURN:
      if (FOnDateActivate) FOnDateActivate(this);
      return;
    default: return;
  }
  // Arrows cross into the neighbouring months (Right on 30 June is 1 July).
  SelectDate(std::floor(FDate) + step);
}

void TCalendar::DblClick() {
  TControlTracker alive(this);
  TCustomControl::DblClick();
  if (alive.Deleted()) return;
  // FPressedDay keeps a double click on the header, a grid line or a day outside the limits from
  // activating the date.
  if (FPressedDay && FOnDateActivate) FOnDateActivate(this);
}

// ---------------------------------------------------------------- published

static const TClassInfo& kCalendarInfo =
    DeclareClass<TCalendar, TCustomControl>("TCalendar")
        .Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop)
        .Default(TValue(true))
        .Property("GridLineWidth", &TCalendar::GetGridLineWidth, &TCalendar::SetGridLineWidth)
        .Default(1)
        .Property("StartOfWeek", &TCalendar::GetStartOfWeek, &TCalendar::SetStartOfWeek)
        .Default(0)
        .Property("UseCurrentDate", &TCalendar::GetUseCurrentDate, &TCalendar::SetUseCurrentDate)
        .Default(TValue(true))
        .Property("ReadOnly", &TCalendar::GetReadOnly, &TCalendar::SetReadOnly)
        .Default(TValue(false))
        // A grid that follows today keeps no fixed date in its form file.
        .Property("Day", &TCalendar::GetDay, &TCalendar::SetDay)
        .StoredIf([](const TCalendar* c) { return !c->GetUseCurrentDate(); })
        .Property("Month", &TCalendar::GetMonth, &TCalendar::SetMonth)
        .StoredIf([](const TCalendar* c) { return !c->GetUseCurrentDate(); })
        .Property("Year", &TCalendar::GetYear, &TCalendar::SetYear)
        .StoredIf([](const TCalendar* c) { return !c->GetUseCurrentDate(); })
        // Stored only where it differs from what the grid's Height gives.
        .Property("DefaultRowHeight", &TCalendar::GetDefaultRowHeight, &TCalendar::SetDefaultRowHeight)
        .StoredIf([](const TCalendar* c) { return c->GetDefaultRowHeight() != c->FittedRowHeight(); })
        .Property("WeekFromLocale", &TCalendar::GetWeekFromLocale, &TCalendar::SetWeekFromLocale)
        .Default(TValue(false))
        .Property("ShowToday", &TCalendar::GetShowToday, &TCalendar::SetShowToday)
        .Default(TValue(false))
        .Property("TodayColor", &TCalendar::GetTodayColor, &TCalendar::SetTodayColor)
        .Type("TColor")
        .Default(clMaroon)
        .Property("ShowWeekNumbers", &TCalendar::GetShowWeekNumbers, &TCalendar::SetShowWeekNumbers)
        .Default(TValue(false))
        .Property("ShowOtherMonths", &TCalendar::GetShowOtherMonths, &TCalendar::SetShowOtherMonths)
        .Default(TValue(false))
        .Property("MinDate", &TCalendar::GetMinDate, &TCalendar::SetMinDate)
        .Type("TDateTime")
        .Default(0.0)
        .Property("MaxDate", &TCalendar::GetMaxDate, &TCalendar::SetMaxDate)
        .Type("TDateTime")
        .Default(0.0)
        .Creatable()
        .Property("OnChange", &TCalendar::GetOnChange, &TCalendar::SetOnChange)
        .Property("OnDateActivate", &TCalendar::GetOnDateActivate, &TCalendar::SetOnDateActivate);

}  // namespace plat
