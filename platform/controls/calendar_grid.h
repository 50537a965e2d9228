#pragma once
#include "platform/controls/controls_export.h"
// TCalendar: a month grid of 7 columns by 7 rows. Row 0 holds the locale's
// short day names starting at StartOfWeek, rows 1 to 6 the days of the shown
// month. The grid keeps one date; pressing a day cell or moving with the
// arrow keys selects another day of the same month.
//
// Rows and columns share the grid's size: every resize sets
//   DefaultColWidth  = (Width  - 6 * GridLineWidth) div 7
//   DefaultRowHeight = (Height - 6 * GridLineWidth) div 7
// and cell (c, r) starts at c * (DefaultColWidth + GridLineWidth),
// r * (DefaultRowHeight + GridLineWidth).
//
// OnChange fires on every write of the date (from code, a press, a key),
// also when the value written equals the current one.
#include <string>

#include "platform/controls/customcontrol.h"
#include "platform/graphics/colors.h"
#include "platform/system/dates.h"
#include "platform/system/sets.h"

namespace plat {

/// The state of a cell as DrawCell() paints it.
enum TGridDrawStateFlag { gdSelected, gdFocused, gdFixed };
/// A combination of TGridDrawStateFlag values.
using TGridDrawState = TSet<TGridDrawStateFlag>;

/// The month grid: seven columns by seven rows, the day names of the locale's week in
/// row 0 and the days of the shown month below; a press on a day selects it and makes it
/// the date. DrawCell() paints one cell and is the hook descendants override.
class LC_CONTROLS_API TCalendar : public TCustomControl {
 public:
  /// Creates the grid, owned by `owner`, showing today's month.
  explicit TCalendar(TComponent* owner);
  ~TCalendar() override;

  // ---- the date
  /// The grid's date (property CalendarDate).
  TDateTime GetCalendarDate() const { return FDate; }
  // EConvertError for a value outside the years 1..9999 (the date stays).
  void SetCalendarDate(TDateTime value);
  // 1 year, 2 month, 3 day. Writing one keeps the other two and stores the
  // whole date they make; EConvertError naming the element when they make
  // none (the date stays), ERangeError for an index outside 1..3.
  int GetDateElement(int index) const;
  /// Writes one element of the date (see GetDateElement()).
  void SetDateElement(int index, int value);
  /// The date's year (property Year).
  int GetYear() const { return GetDateElement(1); }
  /// Sets the year, keeping month and day.
  void SetYear(int v) { SetDateElement(1, v); }
  /// The date's month, 1 to 12 (property Month).
  int GetMonth() const { return GetDateElement(2); }
  /// Sets the month, keeping year and day.
  void SetMonth(int v) { SetDateElement(2, v); }
  /// The date's day (property Day).
  int GetDay() const { return GetDateElement(3); }
  /// Sets the day, keeping year and month.
  void SetDay(int v) { SetDateElement(3, v); }
  // Recomputes where the month starts in the grid and repaints later.
  virtual void UpdateCalendar();

  // 0 Sunday .. 6 Saturday; any integer is taken modulo 7.
  int GetStartOfWeek() const { return FStartOfWeek; }
  /// Sets StartOfWeek.
  void SetStartOfWeek(int value);
  // True: the date starts as today (switching it on moves the date to today).
  bool GetUseCurrentDate() const { return FUseCurrentDate; }
  /// Sets UseCurrentDate.
  void SetUseCurrentDate(bool value);
  // Keeps the person from selecting another day; code may still set the date.
  bool GetReadOnly() const { return FReadOnly; }
  /// Sets ReadOnly.
  void SetReadOnly(bool value) { FReadOnly = value; }

  // ---- week shape, marks and limits (each off by default: a grid that sets
  // none of them paints and behaves as it always did)

  /// True: the first day of the week and the week-number rule come from the
  /// locale settings (FormatSettings().FirstDayOfWeek, MinimalDaysInFirstWeek)
  /// while StartOfWeek stands at its default; a StartOfWeek set to another day wins.
  bool GetWeekFromLocale() const { return FWeekFromLocale; }
  /// Sets WeekFromLocale.
  void SetWeekFromLocale(bool value);
  /// The first day of the week the grid shows: StartOfWeek, or the locale's.
  int EffectiveStartOfWeek() const;
  /// Marks today's cell with a ring in TodayColor; the ring moves when the
  /// day changes while the grid is shown (checked by a window timer).
  bool GetShowToday() const { return FShowToday; }
  /// Sets ShowToday.
  void SetShowToday(bool value);
  /// The colour of the ring around today (property TodayColor).
  TColor GetTodayColor() const { return FTodayColor; }
  /// Sets TodayColor.
  void SetTodayColor(TColor value);
  /// A column of week numbers before the first day (after it, right to left):
  /// ISO 8601 weeks, or the locale's rule with WeekFromLocale, in the
  /// locale's digits. The day columns share the width with it.
  bool GetShowWeekNumbers() const { return FShowWeekNumbers; }
  /// Sets ShowWeekNumbers.
  void SetShowWeekNumbers(bool value);
  /// The week number shown in row 1..6 (empty for row 0 and outside the grid).
  virtual std::string GetWeekNumberText(int row) const;
  /// The leading and trailing cells show the neighbouring months' days in
  /// grey; pressing one moves the date there.
  bool GetShowOtherMonths() const { return FShowOtherMonths; }
  /// Sets ShowOtherMonths.
  void SetShowOtherMonths(bool value);
  /// The first and last day a person may select (0: no limit). Days outside
  /// are drawn greyed and ignore presses and keys. Code may still set any
  /// date (an owner showing a stored date outside the range, or moving the
  /// date one element at a time); ClampToRange gives the nearest allowed one.
  /// A limit written past the other one moves that one along.
  TDateTime GetMinDate() const { return FMinDate; }
  /// Sets MinDate.
  void SetMinDate(TDateTime value);
  /// The last date the grid can take; 0 for no limit (property MaxDate).
  TDateTime GetMaxDate() const { return FMaxDate; }
  /// Sets MaxDate.
  void SetMaxDate(TDateTime value);
  /// True when the day of D is within MinDate..MaxDate.
  bool DateInRange(TDateTime D) const;
  /// D brought within MinDate..MaxDate (the time of day is kept inside).
  TDateTime ClampToRange(TDateTime D) const;
  /// The days run right to left (the first day in the rightmost column, the
  /// week numbers after the last) while the grid reads right to left (BiDiMode).
  bool GetRightToLeft() const { return UseRightToLeftReading(); }

  /// The date of any day cell, rows 1..6, also of the neighbouring months'
  /// cells; 0 for the header row and outside the grid.
  TDateTime CellDate(int col, int row) const;

  /// Enter on the grid and a double click on a day; the date is the grid's.
  const TNotifyEvent& GetOnDateActivate() const { return FOnDateActivate; }
  /// Sets OnDateActivate.
  void SetOnDateActivate(TNotifyEvent e) { FOnDateActivate = std::move(e); }

  // ---- cells
  // Day name for row 0, the day number for a cell of the shown month, empty
  // text for other cells and for any cell outside the 7 by 7 grid.
  virtual std::string GetCellText(int col, int row) const;
  // Empty for a cell outside the grid.
  TRect CellRect(int col, int row) const;
  /// The week-number cell of a row; empty without ShowWeekNumbers.
  TRect WeekNumberRect(int row) const;
  // The cell under a client point; -1, -1 outside the cells.
  void MouseToCell(int x, int y, int& col, int& row) const;

  // ---- geometry
  /// The width of the lines between cells, in pixels (property GridLineWidth).
  int GetGridLineWidth() const { return FGridLineWidth; }
  // Kept within 0..kMaxCoord; recomputes the cell sizes from the current size.
  void SetGridLineWidth(int value);
  /// The row height in pixels (property DefaultRowHeight).
  int GetDefaultRowHeight() const { return FDefaultRowHeight; }
  // Holds until the next resize. Kept within 0..kMaxCoord, as is the column width.
  void SetDefaultRowHeight(int value);
  /// The column width in pixels (property DefaultColWidth).
  int GetDefaultColWidth() const { return FDefaultColWidth; }
  /// Sets DefaultColWidth.
  void SetDefaultColWidth(int value);
  // The row height the current Height gives.
  int FittedRowHeight() const;

  // ---- accessibility
  /// What a day says to assistive technology beyond its date: whether it is
  /// lit and the text it carries (a lit day's note). Nothing by default;
  /// grids that light days override it.
  struct TDayDescription {
    /// The day is lit.
    bool Lit = false;
    /// The lit day's note (empty: none).
    std::string Text;
  };
  /// Describes `day` for assistive technology.
  virtual TDayDescription DescribeDay(TDateTime day) const {
    (void)day;
    return {};
  }

  // ---- events
  /// Fired when the date changes (event OnChange).
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  /// Sets OnChange.
  void SetOnChange(TNotifyEvent e) { FOnChange = std::move(e); }

  void Loaded() override;

 protected:
  /// Describes the control to assistive technology.
  std::unique_ptr<TAccessible> CreateAccessible() override;
  // Paints cell (ACol, ARow) inside ARect. Leaves the canvas brush at the
  // cell's background colour and the font at its text colour, so that a
  // descendant can repaint the cell in the same font.
  virtual void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState);
  // Sets the canvas's brush and font for a cell in AState as DrawCell paints
  // it, painting nothing: for a descendant that paints the whole cell itself.
  void PrepareCell(TGridDrawState AState);
  /// The greyed step of a day cell: a day outside MinDate..MaxDate (unless
  /// selected), or with ShowOtherMonths a neighbouring month's day (whose
  /// number it puts in `text`), gets the plain colour and grey ink. False,
  /// and the canvas untouched, for any other cell.
  bool PrepareGreyedCell(int ACol, int ARow, TGridDrawState AState, std::string& text);
  // Fires OnChange.
  virtual void Change();

  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  // Arrows move the day within the month; Page Up / Page Down a month,
  // with Ctrl a year; Home / End the first / last day of the month.
  void KeyDown(unsigned short& key, TShiftState shift) override;
  void BoundsChanged(bool moved, bool resized) override;
  void WMSetFocus(TMessage& m) override;
  void WMKillFocus(TMessage& m) override;
  // The dotted mark around the selected cell while the grid has the focus.
  virtual void DrawFocusRect(TCanvas* canvas, TRect r);
  /// Painting steps after DrawCell: the week-number cell of a row and the
  /// ring around today's cell.
  virtual void DrawWeekNumberCell(int ARow, const TRect& ARect);
  /// Draws the ring around today's cell `r`.
  virtual void DrawTodayMark(TCanvas* canvas, const TRect& r);
  /// The default of StartOfWeek, against which WeekFromLocale decides.
  virtual int DefaultStartOfWeek() const { return 0; }
  void WMTimer(TMessage& m) override;
  void DblClick() override;
  /// Selects a date as a person does: refused when read-only or outside the
  /// range; another month is shown when the date lies in one.
  void SelectDate(TDateTime date);

 private:
  // The one place that decides whether three elements make a date.
  static TDateTime CheckedDate(int year, int month, int day, int changedIndex);
  void FitCells();
  // Selects a day of the shown month as a person does: refused when read-only.
  void SelectDay(int day);
  // Shows another month (12 + 1 is January of the next year), keeping the
  // day where the month has it and its last day otherwise.
  void SelectMonth(int year, int month);
  // Columns in the grid (7, 8 with week numbers) and the screen column of a day column.
  int ColumnCount() const { return FShowWeekNumbers ? 8 : 7; }
  int ScreenColumn(int col) const;
  int FirstCol() const;
  void ArmTodayTimer();
  // The cell of a day of the shown month.
  void DayCell(int day, int& col, int& row) const;
  // The day of the shown month in a cell; 0 for none.
  int CellDay(int col, int row) const;

  TDateTime FDate = 0;
  int FYear = 0, FMonth = 0, FDay = 0;  // FDate decoded
  int FDaysInMonth = 0;
  int FFirstWeekday = 0;  // the weekday of day 1 (0 Sunday); its column follows the start of the week
  int FStartOfWeek = 0;
  bool FUseCurrentDate = true;
  bool FReadOnly = false;
  int FGridLineWidth = 1;
  int FDefaultRowHeight = 0;
  int FDefaultColWidth = 0;
  // Element writes read from a form file wait for the end of loading, so the
  // order of Day, Month and Year in the file cannot matter.
  bool FLoadPending = false;
  int FLoadYear = 0, FLoadMonth = 0, FLoadDay = 0;
  TNotifyEvent FOnChange;
  TNotifyEvent FOnDateActivate;
  bool FWeekFromLocale = false;
  bool FShowToday = false;
  TColor FTodayColor = clMaroon;
  bool FShowWeekNumbers = false;
  bool FShowOtherMonths = false;
  TDateTime FMinDate = 0;
  TDateTime FMaxDate = 0;
  bool FTodayTimer = false;
  bool FNarrowHeader = false;  // this paint's header shows the narrow day names
  bool FPressedDay = false;  // the last press was on a day cell: its double click activates
  std::int32_t FPaintedToday = 0;
};

}  // namespace plat
