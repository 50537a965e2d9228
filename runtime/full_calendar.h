#pragma once
// TFullCalendarAncestor: the composite calendar panel every larger calendar is
// built on. It owns a date edit, six arrow buttons, the lit month grid, a month
// drop-down, a year spin box and a repeat timer, keeps them in step with one
// date, lays them out from its font and width, and moves the date by buttons,
// typing, the grid, the month and the year.
//
// Whenever it writes into its children it first detaches their four change
// handlers and attaches them again afterwards, so its own writes never look
// like user input. Every child event that can move the date reaches the one
// virtual dispatcher Edit1Exit.
#include <cstdint>
#include <span>
#include <string>

#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/panel.h"
#include "platform/controls/spin_edit.h"
#include "platform/controls/timer.h"
#include "platform/graphics/bitmap.h"
#include "runtime/button_panel.h"
#include "runtime/lit_month_grid.h"

namespace Zarcldrr {

// The four font measurements of a layout.
struct TElemSizes {
  std::uint16_t GridWidth = 0;    // 7 x (widest short day name + 2) - 3
  std::uint16_t EditWidth = 0;    // widest long month name or sample date + 23
  std::uint16_t TotalHeight = 0;  // FullHeight(EditHeight, EditHeight)
  std::uint16_t EditHeight = 0;   // a one-line edit box in the font
};

class TFullCalendarAncestor : public plat::TCustomPanel {
 public:
  explicit TFullCalendarAncestor(plat::TComponent* owner);
  ~TFullCalendarAncestor() override;

  // ---- the date
  TDateTime GetDate() const { return FDate; }
  // While loading, the date becomes today whatever is stored. A value outside
  // the years 1..9999 (or NaN) raises EConvertError, also while loading, and
  // the date stays.
  void SetDate(TDateTime Value);
  std::uint16_t GetYearRange() const { return FYearRange; }
  void SetYearRange(std::uint16_t Value);
  std::uint16_t GetAutoRepeat() const { return FAutoRepeat; }
  void SetAutoRepeat(std::uint16_t Value);

  // ---- colours, first day of the week, weekend (mirrored into the grid)
  TColor GetColorLight() const { return FColorLight; }
  void SetColorLight(TColor V);
  TColor GetColorLightSelect() const { return FColorLightSelect; }
  void SetColorLightSelect(TColor V);
  TColor GetColorLightSunday() const { return FColorLightSunday; }
  void SetColorLightSunday(TColor V);
  TColor GetColorSunday() const { return FColorSunday; }
  void SetSundayColor(TColor V);
  // The composite's own value, which the grid follows at every layout and refresh.
  int GetStartOfWeek() const;
  // Stores the remainder of V by 7, which keeps the sign of V.
  void SetStartOfWeek(int V);
  TLightDay GetWeekEnd() const { return FWeekEnd; }
  void SetWeekEnd(TLightDay V);

  // ---- week shape, marks and range (mirrored into the grid; all off by default)
  /// First day, weekend and week-number rule from the locale settings while
  /// StartOfWeek and WeekEnd stand at their defaults.
  bool GetWeekFromLocale() const { return FWeekFromLocale; }
  void SetWeekFromLocale(bool V);
  /// A ring in TodayColor around today's cell, following the day.
  bool GetShowToday() const { return FShowToday; }
  void SetShowToday(bool V);
  TColor GetTodayColor() const { return FTodayColor; }
  void SetTodayColor(TColor V);
  /// A week-number column in the grid (ISO 8601, or the locale's rule).
  bool GetShowWeekNumbers() const { return FShowWeekNumbers; }
  void SetShowWeekNumbers(bool V);
  /// The neighbouring months' days in grey in the grid's spare cells.
  bool GetShowOtherMonths() const { return FShowOtherMonths; }
  void SetShowOtherMonths(bool V);
  /// The first and last date a person or SetDate may reach; 0 for no limit.
  /// SetDate brings a date outside onto the nearer limit; a step of the
  /// arrows, keys, month list or year box that would leave the range stops at
  /// its limit, and the arrow buttons that cannot move are disabled; a typed
  /// date outside is brought onto the nearer limit. A date outside that a
  /// data-aware descendant takes from its field is shown as it is, and steps
  /// further away from the range are refused. Writing a limit moves a date
  /// outside onto it, and a limit written past the other one moves that one
  /// along. EConvertError for a limit outside the years 1..9999 (or NaN).
  TDateTime GetMinDate() const { return FMinDate; }
  void SetMinDate(TDateTime V);
  TDateTime GetMaxDate() const { return FMaxDate; }
  void SetMaxDate(TDateTime V);

  // ---- the lit-date list (it lives in the grid)
  // OnListChange fires when the day (the Floor of D) was not listed before,
  // or for RemoveDate when it was.
  void AddDate(TDateTime D);
  // Lists every day of Dates; one OnListChange when any of them was new.
  void AddDates(std::span<const TDateTime> Dates);
  void RemoveDate(TDateTime D);
  virtual void Clear();
  int CountDate() const;
  bool DateIsInList(TDateTime D) const;
  TDateTime GetDateFromList(int Index) const;

  // ---- enabled state and focus
  bool GetEnabled() const override { return FEnabled; }
  // Enables the grid, edit, spin box and drop-down; the arrow buttons stay.
  void SetEnabled(bool V) override;
  // Gives the focus to the date edit.
  void SetFocus() override;
  // A child of the group holds the focus and OnEnter has been fired.
  bool Focused() const override { return FFocused; }
  void ObtainFocus(plat::TObject* Sender);
  void LoseFocus(plat::TObject* Sender);

  // ---- layout versus font
  TElemSizes SetSizesVsFont(int FontSize);
  static int FullHeight(int EditHeight, int RowHeight);
  void SetElems();
  void ArrowImage(plat::TBitmap* Bitmap, bool PointLeft);
  void EditKeyPress(plat::TObject* Sender, char32_t& Key);

  // ---- refresh
  virtual void DateShow();
  void DateTexts(TDateTime D);
  void SetSpinYear(int Value);

  // ---- navigation
  virtual void Edit1Exit(plat::TObject* Sender);
  static int DayInMonth(TDateTime D);
  void AutoRep(plat::TObject* Sender);
  void SetAutoRepEnabled(bool Value);
  // The typed text as a date: code -1 rejected (the fallback comes back), 0
  // accepted. A text that passes the checks but names no date (31 April)
  // raises the conversion error.
  TDateTime CorrectString_toDate(TDateTime Fallback, const std::string& Text, int& Code);

  // ---- event relays from the grid
  void CldrMouseClick(plat::TObject* Sender, TDateTime CldrDate, plat::TMouseButton But);
  void CldrDateDoubleClick(plat::TObject* Sender, TDateTime CldrDate);
  void CldrDoubleClick(plat::TObject* Sender);

  // ---- children (for descendants, layouts and tests)
  plat::TEdit* DateEdit() const { return FDateEdit; }
  plat::TSpinEdit* YearSpin() const { return FYearSpin; }
  plat::TComboBox* MonthCombo() const { return FMonthCombo; }
  TCalendarLighted* Calendar() const { return FCalendar; }
  plat::TTimer* RepeatTimer() const { return FRepeatTimer; }
  // Tag 1 to 6; nullptr for any other tag.
  TButPanel* ArrowButton(int Tag) const;
  int GetMinWidth() const { return FMinWidth; }
  int GetLayoutHeight() const { return FLayoutHeight; }
  int GetArrowSize() const { return FArrowSize; }
  bool GetAutoRepEnabled() const { return FAutoRepEnabled; }

  // ---- events
  const plat::TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(plat::TNotifyEvent e) { FOnChange = std::move(e); }
  const TDateMouseNotifyEvent& GetOnDateClick() const { return FOnDateClick; }
  void SetOnDateClick(TDateMouseNotifyEvent e) { FOnDateClick = std::move(e); }
  const TDateNotifyEvent& GetOnDateDblClick() const { return FOnDateDblClick; }
  void SetOnDateDblClick(TDateNotifyEvent e) { FOnDateDblClick = std::move(e); }
  /// Enter on the grid or a double click on a day: the person chose the date.
  const TDateNotifyEvent& GetOnDateActivate() const { return FOnDateActivate; }
  void SetOnDateActivate(TDateNotifyEvent e) { FOnDateActivate = std::move(e); }
  // The composite's own enter and exit events, fired by the focus tracking of
  // its children; they stand in for the panel's inherited ones, which the
  // composite never fires.
  const plat::TNotifyEvent& GetOnEnter() const { return FOnEnter; }
  void SetOnEnter(plat::TNotifyEvent e) { FOnEnter = std::move(e); }
  const plat::TNotifyEvent& GetOnExit() const { return FOnExit; }
  void SetOnExit(plat::TNotifyEvent e) { FOnExit = std::move(e); }
  const plat::TNotifyEvent& GetOnListChange() const { return FOnListChange; }
  void SetOnListChange(plat::TNotifyEvent e) { FOnListChange = std::move(e); }
  const plat::TNotifyEvent& GetOnPaint() const { return FOnPaint; }
  void SetOnPaint(plat::TNotifyEvent e) { FOnPaint = std::move(e); }
  const plat::TNotifyEvent& GetOnClear() const { return FOnClear; }
  void SetOnClear(plat::TNotifyEvent e) { FOnClear = std::move(e); }

 protected:
  /// Describes the control to assistive technology.
  std::unique_ptr<plat::TAccessible> CreateAccessible() override;
  // Fires OnChange.
  virtual void Change();
  void WMPaint(plat::TMessage& Message) override;
  void WMSize(plat::TMessage& Message) override;
  /// A date outside MinDate..MaxDate after loading (today, put in the stored
  /// date's place) moves onto the nearer limit, without OnChange.
  void Loaded() override;
  /// Right to left: lays everything out again, mirrored.
  void BiDiModeChanged() override;
  /// Mirrors the children's places across the composite's width (the
  /// right-to-left layout is the left-to-right one seen in a mirror).
  void MirrorLayout();

  // The four change handlers: the OnChange events of the date edit, grid,
  // drop-down and spin box.
  void DetachChangeHandlers();
  void AttachChangeHandlers();
  plat::TNotifyEvent Dispatcher() { return plat::TNotifyEvent(this, &TFullCalendarAncestor::Edit1Exit); }

  // Month, year, grid and typed steps keep the time of day of the date, as
  // day steps do, instead of giving a whole date; set by the data-aware
  // calendars, whose timestamp fields must not lose their time.
  bool FKeepTimeOfDay = false;
  /// True while SetDate takes a date that stays even outside MinDate..MaxDate
  /// (a data-aware descendant showing its field's value).
  virtual bool TakesDateOutsideRange() const { return false; }

 private:
  friend class TButPanel;  // MDisp tests the six arrow buttons
  void ButtonStep(TButPanel* Button);
  // Accessible names for the parts (calendar_accessible.cpp).
  void NameParts();
  // The typed-text path; false when it ended early.
  bool TypedText();
  void TakeTypedDate(TDateTime Held, bool Reread);
  // The whole date Day with the time of day of From, when FKeepTimeOfDay.
  TDateTime WithTimeOf(TDateTime Day, TDateTime From) const;
  void YearChoice();
  void MonthChoice();
  // Brings the grid, spin box, drop-down and texts in line with FDate.
  void ShowStepResult();
  // Writes the grid's year, month and day so that no intermediate state of
  // the grid is an impossible date.
  void WriteGridDate(int Y, int M, int D);
  // After a relay: the grid's change event reaches the navigation again, as
  // it does after any write of the composite's.
  void KeepGridDispatching();
  bool RangeSet() const { return FMinDate != 0 || FMaxDate != 0; }
  // Where a step from From towards To may go: To inside the range; the limit
  // when From is inside; To when it comes nearer from outside; From otherwise.
  TDateTime RangeStep(TDateTime From, TDateTime To) const;
  // The arrow buttons that would not move the date are disabled (only while a range is set).
  void UpdateArrowStates();
  void MirrorGridSettings();
  void GridActivate(plat::TObject* Sender);
  void EditKeyDown(plat::TObject* Sender, unsigned short& Key, plat::TShiftState Shift);
  // A colour writer: the composite's field, then the grid's, then a repaint.
  void MirrorColor(TColor& Field, TColor V, void (TCalendarLighted::*GridSetter)(TColor));

  plat::TNotifyEvent FOnClear;
  TDateNotifyEvent FOnDateActivate;
  bool FWeekFromLocale = false;
  bool FShowToday = false;
  TColor FTodayColor = plat::clMaroon;
  bool FShowWeekNumbers = false;
  bool FShowOtherMonths = false;
  TDateTime FMinDate = 0;
  TDateTime FMaxDate = 0;
  bool FArrowsLimited = false;
  TDateNotifyEvent FOnDateDblClick;
  TDateMouseNotifyEvent FOnDateClick;
  std::int32_t FRepeatNesting = 0;
  bool FAutoRepEnabled = true;
  int FMinWidth = 0;
  int FLayoutHeight = 0;
  plat::TNotifyEvent FOnListChange;
  bool FEnabled = true;
  bool FFocused = false;
  int FStartOfWeek = 1;
  TLightDay FWeekEnd = kDefaultWeekEnd;
  TColor FColorLight = kDefaultColorLight;
  TColor FColorLightSelect = kDefaultColorLightSelect;
  TColor FColorLightSunday = kDefaultColorLightSunday;
  TColor FColorSunday = kDefaultColorSunday;
  std::int32_t FChangeNotified = 0;
  plat::TNotifyEvent FOnChange;
  plat::TNotifyEvent FOnPaint;
  plat::TNotifyEvent FOnEnter;
  plat::TNotifyEvent FOnExit;
  int FArrowSize = 16;
  TButPanel* FNextDayButton = nullptr;
  TButPanel* FPrevDayButton = nullptr;
  TButPanel* FNextMonthButton = nullptr;
  TButPanel* FPrevMonthButton = nullptr;
  TButPanel* FNextYearButton = nullptr;
  TButPanel* FPrevYearButton = nullptr;
  plat::TEdit* FDateEdit = nullptr;
  plat::TSpinEdit* FYearSpin = nullptr;
  TCalendarLighted* FCalendar = nullptr;
  TDateTime FDate = 0;
  plat::TComboBox* FMonthCombo = nullptr;
  std::uint16_t FYearRange = 5;
  std::uint16_t FAutoRepeat = 300;
  plat::TTimer* FRepeatTimer = nullptr;
  // Dispatcher() made once, for the relays to compare against.
  plat::TNotifyEvent FDispatcher;
};

}  // namespace Zarcldrr
