#pragma once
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
const plat::TTypeInfo* LightDayTypeInfo();

using TDateNotifyEvent = plat::TEvent<plat::TObject*, TDateTime>;
using TDateMouseNotifyEvent = plat::TEvent<plat::TObject*, TDateTime, plat::TMouseButton>;

constexpr TColor kDefaultColorLight = 65535;         // clYellow
constexpr TColor kDefaultColorLightSelect = 65280;   // clLime
constexpr TColor kDefaultColorLightSunday = 255;     // clRed
constexpr TColor kDefaultColorSunday = 13535740;     // red 252, green 137, blue 206
constexpr TLightDay kDefaultWeekEnd{SunDay, SaturDay};

class TCalendarLighted : public plat::TCalendar {
 public:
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
  int ListDates(std::span<const TDateTime> Dates);
  bool UnlistDate(TDateTime D);
  // False below 1.0 (and for NaN): day 0 is never lit.
  bool DateIsInList(TDateTime D) const;
  TDateTime GetDateFromList(int Index) const;
  int CountDate() const;

  // ---- settings (plain field writes: the owner repaints when it wants to)
  TLightDay GetWeekEnd() const { return FWeekEnd; }
  void SetWeekEnd(TLightDay Value) { FWeekEnd = Value; }
  /// The weekend the grid paints: WeekEnd, or the locale's weekend days when
  /// WeekFromLocale is on and WeekEnd stands at its default.
  TLightDay EffectiveWeekEnd() const;
  TColor GetColorLight() const { return FColorLight; }
  void SetColorLight(TColor v) { FColorLight = v; }
  TColor GetColorLightSelect() const { return FColorLightSelect; }
  void SetColorLightSelect(TColor v) { FColorLightSelect = v; }
  TColor GetColorLightSunday() const { return FColorLightSunday; }
  void SetColorLightSunday(TColor v) { FColorLightSunday = v; }
  TColor GetColorSunday() const { return FColorSunday; }
  void SetColorSunday(TColor v) { FColorSunday = v; }

  // ---- the last press
  void GetLastClick(plat::TMouseButton& Button, plat::TShiftState& Shift, int& X, int& Y) const;

  // True and the date when S reads as a date; false and 0.0 otherwise.
  bool StringIsDataVal(const std::string& S, TDateTime& D) const;

  // The handler the constructor puts on the grid's double-click event.
  void DbClick(plat::TObject* Sender);

  /// Lit days say "lit" to assistive technology.
  TDayDescription DescribeDay(TDateTime Day) const override;

  const TDateMouseNotifyEvent& GetOnDateClick() const { return FOnDateClick; }
  void SetOnDateClick(TDateMouseNotifyEvent e) { FOnDateClick = std::move(e); }
  const TDateNotifyEvent& GetOnDateDblClick() const { return FOnDateDblClick; }
  void SetOnDateDblClick(TDateNotifyEvent e) { FOnDateDblClick = std::move(e); }

 protected:
  void DrawCell(int ACol, int ARow, const plat::TRect& ARect, plat::TGridDrawState AState) override;
  void Change() override;
  void MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
  int DefaultStartOfWeek() const override { return 1; }

 private:
  // The cell under a client point by the grid's own rule: the column from the
  // whole width, the row from the row height plus the grid line. False when
  // the grid is too small for the rule to give any cell.
  bool CellAt(int X, int Y, int& Col, int& Row) const;

  TDateMouseNotifyEvent FOnDateClick;
  TDateNotifyEvent FOnDateDblClick;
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
