#pragma once
#include "runtime/runtime_export.h"
// TCalendarLighted: a month grid that paints listed days in their own colours,
// the weekend days in a weekend colour, and reports a pressed or double-clicked
// day cell as a date. Also the weekday, weekend-set and date-event types that
// the composite calendars share with it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/controls/calendar_grid.h"
#include "platform/graphics/colors.h"
#include "platform/system/events.h"
#include "platform/system/sets.h"
#include "runtime/lit_colors.h"
#include "runtime/lit_date_list.h"

namespace plat {
struct TTypeInfo;
}

namespace Zarcldrr {

using plat::TColor;
using plat::TDateTime;

// Ordinal = DayOfWeek(date) - 1.
enum TDayOfWeek : std::uint8_t { SunDay, Monday, TuesDay, WednesDay, ThursDay, FriDay, SaturDay };
// Bit n stands for the day of ordinal n: {SunDay, SaturDay} is 65.
using TLightDay = plat::TSet<TDayOfWeek, std::uint8_t>;
// The published type of TLightDay properties, registered on first use.
LC_RUNTIME_API const plat::TTypeInfo* LightDayTypeInfo();

/// An event with a sender and a date.
using TDateNotifyEvent = plat::TEvent<plat::TObject*, TDateTime>;
/// An event with a sender, a date and the mouse button that pressed it.
using TDateMouseNotifyEvent = plat::TEvent<plat::TObject*, TDateTime, plat::TMouseButton>;
/// (Sender, Date, Text): the application supplies or changes the hint of a day.
using TDateHintEvent = plat::TEvent<plat::TObject*, TDateTime, std::string&>;

/// A day's hint shows at most this many texts, then "and N more".
constexpr int kDateHintLines = 5;

constexpr TColor kDefaultColorLight = 65535;         // clYellow
constexpr TColor kDefaultColorLightSelect = 65280;   // clLime
constexpr TColor kDefaultColorLightSunday = 255;     // clRed
constexpr TColor kDefaultColorSunday = 13535740;     // red 252, green 137, blue 206
/// Sunday and Saturday.
constexpr TLightDay kDefaultWeekEnd{SunDay, SaturDay};

/// The lit month grid: a month grid that paints the days of a TListDates list in
/// ColorLight (ColorLightSelect when selected, ColorLightSunday on a weekend day) and
/// the weekend in SundayColor.
///
/// Fires OnDateClick when a day is pressed and OnDateDblClick when one is double-clicked;
/// Change (the grid's OnChange) when the list changes through AddDate, RemoveDate or AddDates.
class LC_RUNTIME_API TCalendarLighted : public plat::TCalendar {
 public:
  /// Creates the grid, owned by `owner` (nullptr: the caller frees it).
  explicit TCalendarLighted(plat::TComponent* owner);
  ~TCalendarLighted() override;

  // ---- the lit days (neither repaints: a new lit day shows at the next paint)
  // Lists the day, keeps the list ascending, then Change.
  void AddDate(TDateTime D);
  // Unlists the day, then Change.
  void RemoveDate(TDateTime D);
  // Lists every day of Dates, keeps the list ascending, then one Change.
  void AddDates(std::span<const TDateTime> Dates);
  // Empties the list; no Change.
  void Clear();
  // The list alone, without Change, for an owner that keeps the grid's
  // change event to itself: true (or the count) when days were listed or
  // unlisted. A day is the Floor of its date, whatever its sign.
  bool ListDate(TDateTime D);
  /// Lists every day of Dates without Change; the number of days that were new.
  int ListDates(std::span<const TDateTime> Dates);
  /// Unlists the day of D without Change; true when it was listed.
  bool UnlistDate(TDateTime D);
  /// Lists the day with a category (0 the plain lit day) and a text, keeps
  /// the list ascending, then Change. Several categories or texts on one day
  /// add up; the lowest category gives the day its colour.
  void AddDate(TDateTime D, int Category, std::string Text = {});
  /// The list alone, as ListDate; true when the day was not listed before.
  bool ListDate(TDateTime D, int Category, std::string Text);
  /// The lowest category of a listed day (0 for a plain one), -1 otherwise.
  int DateCategory(TDateTime D) const;
  /// The categories and texts of a day, in the order added.
  const std::vector<TLitEntry>& DateEntries(TDateTime D) const;
  /// The day's hint: the texts of its entries one per line, at most
  /// kDateHintLines of them and then "and N more"; then OnDateHint may
  /// change it. Empty for a day without text. The same text serves the
  /// mouse (as the hint of the day's cell) and the keyboard (the focused day's
  /// description).
  std::string GetDateHint(TDateTime D);
  // False below 1.0 (and for NaN): day 0 is never lit.
  bool DateIsInList(TDateTime D) const;
  /// The lit day at Index (0 to CountDate() - 1, ascending); EListError outside.
  TDateTime GetDateFromList(int Index) const;
  /// The number of lit days.
  int CountDate() const;

  // ---- settings (plain field writes: the owner repaints when it wants to)
  /// The days of the week painted as weekend (property WeekEnd).
  TLightDay GetWeekEnd() const { return FWeekEnd; }
  /// Sets WeekEnd.
  void SetWeekEnd(TLightDay Value) { FWeekEnd = Value; }
  /// The weekend the grid paints: WeekEnd, or the locale's weekend days when
  /// WeekFromLocale is on and WeekEnd stands at its default.
  TLightDay EffectiveWeekEnd() const;
  /// Background of a lit day (property ColorLight).
  TColor GetColorLight() const { return FColorLight; }
  /// Sets ColorLight.
  void SetColorLight(TColor v) { FColorLight = v; }
  /// Background of the selected lit day (property ColorLightSelect).
  TColor GetColorLightSelect() const { return FColorLightSelect; }
  /// Sets ColorLightSelect.
  void SetColorLightSelect(TColor v) { FColorLightSelect = v; }
  /// Background of a lit weekend day (property ColorLightSunday).
  TColor GetColorLightSunday() const { return FColorLightSunday; }
  /// Sets ColorLightSunday.
  void SetColorLightSunday(TColor v) { FColorLightSunday = v; }
  /// Text colour of the weekend days (property ColorSunday).
  TColor GetColorSunday() const { return FColorSunday; }
  /// Sets ColorSunday.
  void SetColorSunday(TColor v) { FColorSunday = v; }
  /// The colours of the categories other than 0 (category 0 is ColorLight,
  /// ColorLightSunday and ColorLightSelect); owned by the grid, which repaints
  /// when they change. SetLitColors copies the lines (nullptr empties).
  TLitColors* GetLitColors() const { return FLitColors.get(); }
  /// Copies the lines (nullptr empties the table); the grid repaints.
  void SetLitColors(plat::TStrings* Value);
  /// The fill of a lit day of a category: weekday, weekend or selected colour.
  TColor CategoryColor(int Category, bool Weekend, bool Selected) const;

  // ---- the last press
  /// The button, shift state and client position (pixels) of the last press on the grid.
  void GetLastClick(plat::TMouseButton& Button, plat::TShiftState& Shift, int& X, int& Y) const;

  // True and the date when S reads as a date; false and 0.0 otherwise.
  bool StringIsDataVal(const std::string& S, TDateTime& D) const;

  // The handler the constructor puts on the grid's double-click event.
  void DbClick(plat::TObject* Sender);

  /// Lit days say "lit" to assistive technology.
  TDayDescription DescribeDay(TDateTime Day) const override;

  /// Fired when a day is pressed, with its date and the mouse button (event OnDateClick).
  const TDateMouseNotifyEvent& GetOnDateClick() const { return FOnDateClick; }
  /// Sets OnDateClick.
  void SetOnDateClick(TDateMouseNotifyEvent e) { FOnDateClick = std::move(e); }
  /// Fired when a day is double-clicked, with its date (event OnDateDblClick).
  const TDateNotifyEvent& GetOnDateDblClick() const { return FOnDateDblClick; }
  /// Sets OnDateDblClick.
  void SetOnDateDblClick(TDateNotifyEvent e) { FOnDateDblClick = std::move(e); }
  /// Fired by GetDateHint for every day asked about (lit or not).
  const TDateHintEvent& GetOnDateHint() const { return FOnDateHint; }
  /// Sets the day-hint handler.
  void SetOnDateHint(TDateHintEvent e) { FOnDateHint = std::move(e); }

 protected:
  void DrawCell(int ACol, int ARow, const plat::TRect& ARect, plat::TGridDrawState AState) override;
  void Change() override;
  void MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
  int DefaultStartOfWeek() const override { return 1; }
  // A day cell's hint is the day's text, for as long as the mouse stays on it.
  void CmHintShow(plat::TMessage& m) override;

 private:
  // The mark of a day with more than one category: a small corner triangle
  // in the colour of the next category.
  void DrawMoreMark(const plat::TRect& Rect, TDateTime D, bool Weekend, bool Selected);
  // The cell under a client point by the grid's own rule: the column from the
  // whole width, the row from the row height plus the grid line. False when
  // the grid is too small for the rule to give any cell.
  bool CellAt(int X, int Y, int& Col, int& Row) const;

  TDateMouseNotifyEvent FOnDateClick;
  TDateNotifyEvent FOnDateDblClick;
  TDateHintEvent FOnDateHint;
  std::unique_ptr<TLitColors> FLitColors;
  int FLastX = 0;
  int FLastY = 0;
  plat::TShiftState FLastShift;
  plat::TMouseButton FLastButton = plat::mbLeft;
  TLightDay FWeekEnd;
  std::unique_ptr<TListDates> FDates;
  TColor FColorLight = 0;
  TColor FColorLightSelect = 0;
  TColor FColorLightSunday = 0;
  TColor FColorSunday = 0;
};

}  // namespace Zarcldrr
