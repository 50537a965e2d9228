#pragma once
#include "runtime/runtime_export.h"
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
struct LC_RUNTIME_API TElemSizes {
  std::uint16_t GridWidth = 0;    // 7 x (widest short day name + 2) - 3
  std::uint16_t EditWidth = 0;    // widest long month name or sample date + 23
  std::uint16_t TotalHeight = 0;  // FullHeight(EditHeight, EditHeight)
  std::uint16_t EditHeight = 0;   // a one-line edit box in the font
};

/// The composite calendar: a date edit, six repeating arrow buttons (day, month and year
/// steps), the lit month grid, a month drop-down and a year spin box, kept in step with
/// one Date.
///
/// Owns all its children. Fires OnChange when the date moves, OnDateClick and OnDateDblClick
/// for presses on a day, OnListChange when the lit days change, OnEnter and OnExit as the
/// focus enters and leaves the group, OnPaint after painting and OnClear from Clear.
///
/// \code
/// auto* cal = new Zarcldrr::TFullCalendarAncestor(form);  // the form owns it
/// cal->SetParent(form);
/// cal->SetDate(plat::EncodeDate(2026, 12, 1));
/// cal->AddDate(plat::EncodeDate(2026, 12, 24));           // lit in the grid
/// cal->SetOnChange([&](plat::TObject*) { /* cal->GetDate() moved */ });
/// \endcode
class LC_RUNTIME_API TFullCalendarAncestor : public plat::TCustomPanel {
 public:
  /// Creates the composite and its children, owned by `owner` (nullptr: the caller frees it).
  explicit TFullCalendarAncestor(plat::TComponent* owner);
  ~TFullCalendarAncestor() override;

  // ---- the date
  /// The shown date (property Date); 0 until the first refresh makes it today.
  TDateTime GetDate() const { return FDate; }
  // While loading, the date becomes today whatever is stored. A value outside
  // the years 1..9999 (or NaN) raises EConvertError, also while loading, and
  // the date stays.
  void SetDate(TDateTime Value);
  /// How many years before and after the current year the year spin box offers (property YearRange).
  std::uint16_t GetYearRange() const { return FYearRange; }
  /// Sets YearRange and the spin box's bounds around the current year.
  void SetYearRange(std::uint16_t Value);
  /// Milliseconds between the steps of a held arrow button (property AutoRepeat).
  std::uint16_t GetAutoRepeat() const { return FAutoRepeat; }
  /// Sets AutoRepeat; the repeat timer takes it at once.
  void SetAutoRepeat(std::uint16_t Value);

  // ---- colours, first day of the week, weekend (mirrored into the grid)
  /// Background of a lit day (property ColorLight).
  TColor GetColorLight() const { return FColorLight; }
  /// Sets ColorLight in the composite and its grid and repaints.
  void SetColorLight(TColor V);
  /// Background of the lit day that is also selected (property ColorLightSelect).
  TColor GetColorLightSelect() const { return FColorLightSelect; }
  /// Sets ColorLightSelect in the composite and its grid and repaints.
  void SetColorLightSelect(TColor V);
  /// Background of a lit weekend day (property ColorLightSunday).
  TColor GetColorLightSunday() const { return FColorLightSunday; }
  /// Sets ColorLightSunday in the composite and its grid and repaints.
  void SetColorLightSunday(TColor V);
  /// Text colour of the weekend days (property SundayColor).
  TColor GetColorSunday() const { return FColorSunday; }
  /// Sets SundayColor in the composite and its grid and repaints.
  void SetSundayColor(TColor V);
  // The composite's own value, which the grid follows at every layout and refresh.
  int GetStartOfWeek() const;
  // Stores the remainder of V by 7, which keeps the sign of V.
  void SetStartOfWeek(int V);
  /// The days of the week painted as weekend (property WeekEnd).
  TLightDay GetWeekEnd() const { return FWeekEnd; }
  /// Sets WeekEnd in the composite and its grid and repaints.
  void SetWeekEnd(TLightDay V);

  // ---- week shape, marks and range (mirrored into the grid; all off by default)
  /// First day, weekend and week-number rule from the locale settings while
  /// StartOfWeek and WeekEnd stand at their defaults.
  bool GetWeekFromLocale() const { return FWeekFromLocale; }
  /// Sets WeekFromLocale (property WeekFromLocale).
  void SetWeekFromLocale(bool V);
  /// A ring in TodayColor around today's cell, following the day.
  bool GetShowToday() const { return FShowToday; }
  /// Sets ShowToday (property ShowToday).
  void SetShowToday(bool V);
  /// The colour of the ring around today (property TodayColor).
  TColor GetTodayColor() const { return FTodayColor; }
  /// Sets TodayColor.
  void SetTodayColor(TColor V);
  /// A week-number column in the grid (ISO 8601, or the locale's rule).
  bool GetShowWeekNumbers() const { return FShowWeekNumbers; }
  /// Sets ShowWeekNumbers (property ShowWeekNumbers).
  void SetShowWeekNumbers(bool V);
  /// The neighbouring months' days in grey in the grid's spare cells.
  bool GetShowOtherMonths() const { return FShowOtherMonths; }
  /// Sets ShowOtherMonths (property ShowOtherMonths).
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
  /// Sets MinDate (property MinDate).
  void SetMinDate(TDateTime V);
  /// The last date a person or SetDate may reach; 0 for no limit (property MaxDate).
  TDateTime GetMaxDate() const { return FMaxDate; }
  /// Sets MaxDate.
  void SetMaxDate(TDateTime V);

  // ---- the lit-date list (it lives in the grid)
  // OnListChange fires when the day (the Floor of D) was not listed before,
  // or for RemoveDate when it was.
  void AddDate(TDateTime D);
  // Lists every day of Dates; one OnListChange when any of them was new.
  void AddDates(std::span<const TDateTime> Dates);
  /// Unlists the day of D; OnListChange when it was lit.
  void RemoveDate(TDateTime D);
  /// Lists the day with a category and a text (see TCalendarLighted);
  /// OnListChange fires when the day was not listed before.
  void AddDate(TDateTime D, int Category, std::string Text = {});
  /// The lowest category of a listed day (0 for a plain one), -1 otherwise.
  int DateCategory(TDateTime D) const;
  /// The day's hint text (its texts one per line, after OnDateHint): what the
  /// day's cell shows as hint, and the focused day's description.
  std::string GetDateHint(TDateTime D);
  /// The grid's category colours (the grid owns them); SetLitColors copies.
  TLitColors* GetLitColors() const;
  /// Copies the lines into the grid's table (nullptr empties it).
  void SetLitColors(plat::TStrings* Value);
  /// Unlists every day and fires OnClear.
  virtual void Clear();
  /// The number of lit days.
  int CountDate() const;
  /// True when the day of D is lit.
  bool DateIsInList(TDateTime D) const;
  /// The lit day at Index (0 to CountDate() - 1, ascending); EListError outside.
  TDateTime GetDateFromList(int Index) const;

  // ---- enabled state and focus
  /// Whether the calendar takes input (property Enabled).
  bool GetEnabled() const override { return FEnabled; }
  // Enables the grid, edit, spin box and drop-down; the arrow buttons stay.
  void SetEnabled(bool V) override;
  // Gives the focus to the date edit.
  void SetFocus() override;
  // A child of the group holds the focus and OnEnter has been fired.
  bool Focused() const override { return FFocused; }
  /// Handler of the children's enter events: fires OnEnter once as the focus enters the group.
  void ObtainFocus(plat::TObject* Sender);
  /// Handler of the children's exit events: fires OnExit once the focus has left every child.
  void LoseFocus(plat::TObject* Sender);

  // ---- layout versus font
  /// The measurements of the layout in the control's font at FontSize points.
  TElemSizes SetSizesVsFont(int FontSize);
  /// The height in pixels of a layout whose edit boxes are EditHeight and grid rows RowHeight high.
  static int FullHeight(int EditHeight, int RowHeight);
  /// Lays the children out for the current font and width.
  void SetElems();
  /// Draws an arrow glyph of the current arrow size into Bitmap, pointing left or right.
  void ArrowImage(plat::TBitmap* Bitmap, bool PointLeft);
  /// The glyph ArrowImage draws, from the glyphs drawn before when one is
  /// alike (valid until the next call).
  const plat::TBitmap* ArrowGlyph(bool PointLeft);
  /// Handler of the date edit's key presses: Enter takes the typed date.
  void EditKeyPress(plat::TObject* Sender, char32_t& Key);

  // ---- refresh
  /// Shows Date in every child: the edit's text, the month, the year and the grid.
  virtual void DateShow();
  /// Writes the texts of D into the date edit and the month drop-down.
  void DateTexts(TDateTime D);
  /// Shows the year Value in the spin box, widening its range (and YearRange) when needed.
  void SetSpinYear(int Value);

  // ---- navigation
  /// The one dispatcher of every child event that can move the date (an arrow
  /// button, the grid, the month, the year or the typed text): moves Date accordingly
  /// and fires OnChange when it moved.
  virtual void Edit1Exit(plat::TObject* Sender);
  /// The number of days in the month of D.
  static int DayInMonth(TDateTime D);
  /// Handler of the repeat timer: one more step of the held arrow button.
  void AutoRep(plat::TObject* Sender);
  /// Starts (true) or stops the repeat timer.
  void SetAutoRepEnabled(bool Value);
  // The typed text as a date: code -1 rejected (the fallback comes back), 0
  // accepted. A text that passes the checks but names no date (31 April)
  // raises the conversion error.
  TDateTime CorrectString_toDate(TDateTime Fallback, const std::string& Text, int& Code);

  // ---- event relays from the grid
  /// Relays the grid's day press as OnDateClick, with this composite as the sender.
  void CldrMouseClick(plat::TObject* Sender, TDateTime CldrDate, plat::TMouseButton But);
  /// Relays the grid's day double click as OnDateDblClick with the composite's date.
  void CldrDateDoubleClick(plat::TObject* Sender, TDateTime CldrDate);
  /// Relays a double click on the grid as OnDateDblClick with the composite's date.
  void CldrDoubleClick(plat::TObject* Sender);

  // ---- children (for descendants, layouts and tests)
  /// The date edit (owned by the composite).
  plat::TEdit* DateEdit() const { return FDateEdit; }
  /// The year spin box (owned by the composite).
  plat::TSpinEdit* YearSpin() const { return FYearSpin; }
  /// The month drop-down (owned by the composite).
  plat::TComboBox* MonthCombo() const { return FMonthCombo; }
  /// The lit month grid (owned by the composite).
  TCalendarLighted* Calendar() const { return FCalendar; }
  /// The timer that repeats a held arrow button (owned by the composite).
  plat::TTimer* RepeatTimer() const { return FRepeatTimer; }
  // Tag 1 to 6; nullptr for any other tag.
  TButPanel* ArrowButton(int Tag) const;
  /// The narrowest width in pixels the current layout fits.
  int GetMinWidth() const { return FMinWidth; }
  /// The height in pixels the current layout takes.
  int GetLayoutHeight() const { return FLayoutHeight; }
  /// The side in pixels of the arrow glyphs.
  int GetArrowSize() const { return FArrowSize; }
  /// Whether the repeat timer runs (an arrow button is held).
  bool GetAutoRepEnabled() const { return FAutoRepEnabled; }

  // ---- events
  /// Fired when Date moves, from the children or from code (event OnChange).
  const plat::TNotifyEvent& GetOnChange() const { return FOnChange; }
  /// Sets OnChange.
  void SetOnChange(plat::TNotifyEvent e) { FOnChange = std::move(e); }
  /// Fired when a day of the grid is pressed, with its date and the mouse button (event OnDateClick).
  const TDateMouseNotifyEvent& GetOnDateClick() const { return FOnDateClick; }
  /// Sets OnDateClick.
  void SetOnDateClick(TDateMouseNotifyEvent e) { FOnDateClick = std::move(e); }
  /// Fired when a day of the grid is double-clicked, with the date (event OnDateDblClick).
  const TDateNotifyEvent& GetOnDateDblClick() const { return FOnDateDblClick; }
  /// Sets OnDateDblClick.
  void SetOnDateDblClick(TDateNotifyEvent e) { FOnDateDblClick = std::move(e); }
  /// Enter on the grid or a double click on a day: the person chose the date.
  const TDateNotifyEvent& GetOnDateActivate() const { return FOnDateActivate; }
  /// Sets OnDateActivate.
  void SetOnDateActivate(TDateNotifyEvent e) { FOnDateActivate = std::move(e); }
  // The composite's own enter and exit events, fired by the focus tracking of
  // its children; they stand in for the panel's inherited ones, which the
  // composite never fires.
  const plat::TNotifyEvent& GetOnEnter() const { return FOnEnter; }
  /// Sets OnEnter.
  void SetOnEnter(plat::TNotifyEvent e) { FOnEnter = std::move(e); }
  /// Fired once the focus has left every child (event OnExit).
  const plat::TNotifyEvent& GetOnExit() const { return FOnExit; }
  /// Sets OnExit.
  void SetOnExit(plat::TNotifyEvent e) { FOnExit = std::move(e); }
  /// Fired when the lit days change (event OnListChange).
  const plat::TNotifyEvent& GetOnListChange() const { return FOnListChange; }
  /// Sets OnListChange.
  void SetOnListChange(plat::TNotifyEvent e) { FOnListChange = std::move(e); }
  /// Fired after the composite has painted (event OnPaint).
  const plat::TNotifyEvent& GetOnPaint() const { return FOnPaint; }
  /// Sets OnPaint.
  void SetOnPaint(plat::TNotifyEvent e) { FOnPaint = std::move(e); }
  /// Fired by Clear (event OnClear).
  const plat::TNotifyEvent& GetOnClear() const { return FOnClear; }
  /// Sets OnClear.
  void SetOnClear(plat::TNotifyEvent e) { FOnClear = std::move(e); }
  /// (Sender, Date, Text): supplies or changes a day's hint; Sender is the
  /// composite.
  const TDateHintEvent& GetOnDateHint() const { return FOnDateHint; }
  /// Sets the day-hint handler.
  void SetOnDateHint(TDateHintEvent e) { FOnDateHint = std::move(e); }
  /// The grid's OnDateHint handler: passes the day on to OnDateHint.
  void CldrDateHint(plat::TObject* Sender, TDateTime CldrDate, std::string& Text);

 protected:
  /// Describes the control to assistive technology.
  std::unique_ptr<plat::TAccessible> CreateAccessible() override;
  // Fires OnChange.
  virtual void Change();
  /// Paints the panel, then fires OnPaint.
  void WMPaint(plat::TMessage& Message) override;
  /// Lays the children out again for the new size.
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
  /// Puts the four change handlers back.
  void AttachChangeHandlers();
  /// Edit1Exit as a change handler.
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
  TDateHintEvent FOnDateHint;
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
