/*
 * Builds a date picker from a date edit, a grid of lit days, a month drop-down, a year box and six
 * arrow buttons, and keeps them showing one date, FDate. Edit1Exit takes input: it detaches the
 * children's change handlers, turns the sender's state into a new FDate, rewrites the other
 * children, attaches the handlers again and calls Change. SetDate and painting go the other way,
 * through DateShow, from FDate to the children. Colours, week settings and limits are held here
 * and mirrored into the grid, which needs the limits before it can clamp a date.
 */
#include "runtime/full_calendar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>

#include "platform/classes/properties.h"
#include "platform/controls/application.h"
#include "platform/controls/menu.h"
#include "platform/system/locale.h"
#include "platform/system/sysutils.h"

namespace Zarcldrr {

using namespace plat;

namespace {

int YearOf(TDateTime D) {
  std::uint16_t y = 0, m = 0, d = 0;
  DecodeDate(D, y, m, d);
  return y;
}

int CurrentYear() { return YearOf(Now()); }

// The last day number a TDateTime of years 1..9999 can have, and the first.
constexpr double kLastDay = 2958465.0;
// Day 0 is 30 December 1899, so earlier dates are negative: this is 1 January of the year 1, and
// kLastDay is 31 December 9999.
constexpr double kFirstDay = -693593.0;

// The floor lets every time of the last day through: 2958465.75 passes and 2958466 does not. A NaN
// fails both comparisons and so counts as out of range.
bool InDateRange(TDateTime D) {
  const double day = std::floor(D);
  return day >= kFirstDay && day <= kLastDay;
}

}  // namespace

// ---------------------------------------------------------------- construction

TFullCalendarAncestor::TFullCalendarAncestor(TComponent* owner) : TCustomPanel(owner) {
  // Kept as a member so that KeepGridDispatching can bind the grid's change event to it again.
  FDispatcher = Dispatcher();
  FAutoRepEnabled = true;
  FColorLight = kDefaultColorLight;
  FColorLightSelect = kDefaultColorLightSelect;
  FColorLightSunday = kDefaultColorLightSunday;
  FColorSunday = kDefaultColorSunday;
  FWeekEnd = kDefaultWeekEnd;
  FStartOfWeek = 1;
  FFocused = false;
  FEnabled = true;
  FArrowSize = 16;

  SetCaption("");
  SetHeight(209);
  SetWidth(209);
  FAutoRepeat = 300;
  // This date carries the present time of day, unlike the whole day that SetDate puts in while a
  // form loads.
  FDate = Now();
  FYearRange = 5;

  FMonthCombo = new TComboBox(this);
  FMonthCombo->SetParent(this);
  FCalendar = new TCalendarLighted(this);
  FCalendar->SetParent(this);
  FYearSpin = new TSpinEdit(this);
  FYearSpin->SetParent(this);
  FDateEdit = new TEdit(this);
  FDateEdit->SetParent(this);
  // The position in this table fixes each button's tag: 1 and 2 step a day forward and back, 3 and
  // 4 a month, 5 and 6 a year. ArrowButton and ButtonStep use the same numbers, so the three
  // places change together.
  TButPanel** buttons[] = {&FNextDayButton,  &FPrevDayButton,  &FNextMonthButton,
                           &FPrevMonthButton, &FNextYearButton, &FPrevYearButton};
  for (int tag = 1; tag <= 6; ++tag) {
    TButPanel* button = new TButPanel(this);
    button->SetParent(this);
    button->SetTag(tag);
    *buttons[tag - 1] = button;
  }

  // Tab follows the layout, top to bottom: the date edit, the grid, the
  // month, the year.
  FDateEdit->SetTabOrder(0);
  FCalendar->SetTabOrder(1);
  FMonthCombo->SetTabOrder(2);
  FYearSpin->SetTabOrder(3);
  NameParts();

  // The timer starts switched off. AutoRep reads from its Tag which arrow to repeat.
  FRepeatTimer = new TTimer(this);
  FRepeatTimer->SetEnabled(false);
  FRepeatTimer->SetInterval(FAutoRepeat);
  FRepeatTimer->SetOnTimer(TNotifyEvent(this, &TFullCalendarAncestor::AutoRep));

  FLayoutHeight = GetHeight();
  // Comes last because it positions every child and binds its events, and so needs all of them to
  // exist.
  SetElems();
}

TFullCalendarAncestor::~TFullCalendarAncestor() {
  // Children go in a fixed order; each pointer is cleared first so that
  // nothing reached during the teardown sees a freed child.
  auto release = [](auto*& child) {
    auto* doomed = child;
    child = nullptr;
    delete doomed;
  };
  release(FPrevYearButton);
  release(FNextYearButton);
  release(FPrevMonthButton);
  release(FNextMonthButton);
  release(FPrevDayButton);
  release(FNextDayButton);
  release(FDateEdit);
  release(FYearSpin);
  release(FCalendar);
  release(FMonthCombo);
  // The arrows are already gone here, so ArrowButton would give nullptr and a late tick would end
  // without a step.
  if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
  release(FRepeatTimer);
}

// Turns a tag into its button. A tag outside 1..6, such as the 0 of a timer that has been given no
// arrow, yields nullptr, which AutoRep takes as nothing to repeat.
TButPanel* TFullCalendarAncestor::ArrowButton(int Tag) const {
  switch (Tag) {
    case 1: return FNextDayButton;
    case 2: return FPrevDayButton;
    case 3: return FNextMonthButton;
    case 4: return FPrevMonthButton;
    case 5: return FNextYearButton;
    case 6: return FPrevYearButton;
    default: return nullptr;
  }
}

// ---------------------------------------------------------------- properties

void TFullCalendarAncestor::SetDate(TDateTime Value) {
  // Every refresh decodes the date: one no calendar holds would fail each paint.
  if (!InDateRange(Value))
    throw EConvertError(Format("Invalid date %g: not within the years 1 to 9999", {Value}));
  // No clamping while loading: Date is declared before MinDate and MaxDate, so the limits may not
  // have been read yet, and Loaded clamps afterwards. TakesDateOutsideRange lets a descendant show
  // a date beyond the limits as it is.
  if (RangeSet() && !HasState(csLoading) && !TakesDateOutsideRange()) Value = FCalendar->ClampToRange(Value);
  // Compares the time of day as well: 45000.25 and 45000.5 differ although they are the same day.
  // It has to be taken before FDate is overwritten.
  const bool differs = Value != FDate;
  // A form opens on today when it runs; in the designer the stored date is
  // the user's and is shown and saved back as it stands.
  FDate = HasState(csLoading) && !HasState(csDesigning) ? static_cast<TDateTime>(Floor(Now())) : Value;
  // The children are refreshed first, so a Change handler that reads them already sees the new
  // date.
  DateShow();
  if (differs) Change();
}

// The span is centred on today's year, not on the shown one: in 2024 a value of 5 allows 2019 to
// 2029. SetSpinYear widens it when a shown year falls outside.
void TFullCalendarAncestor::SetYearRange(std::uint16_t Value) {
  FYearRange = Value;
  if (!FYearSpin) return;
  const int year = CurrentYear();
  FYearSpin->SetMaxValue(year + Value);
  FYearSpin->SetMinValue(year - Value);
}

// Sets the milliseconds between two repeated steps. With 0, AutoRep makes no step at all.
void TFullCalendarAncestor::SetAutoRepeat(std::uint16_t Value) {
  FAutoRepeat = Value;
  if (FRepeatTimer) FRepeatTimer->SetInterval(Value);
}

// The composite's field is written even when there is no grid. DateShow compares the two later and
// copies the value over if they differ.
void TFullCalendarAncestor::MirrorColor(TColor& Field, TColor V, void (TCalendarLighted::*GridSetter)(TColor)) {
  Field = V;
  if (!FCalendar) return;
  // Straight into the grid's field: its writer does not repaint, so we do.
  (FCalendar->*GridSetter)(V);
  FCalendar->Invalidate();
}

void TFullCalendarAncestor::SetColorLight(TColor V) { MirrorColor(FColorLight, V, &TCalendarLighted::SetColorLight); }

void TFullCalendarAncestor::SetColorLightSelect(TColor V) { MirrorColor(FColorLightSelect, V, &TCalendarLighted::SetColorLightSelect); }

void TFullCalendarAncestor::SetColorLightSunday(TColor V) { MirrorColor(FColorLightSunday, V, &TCalendarLighted::SetColorLightSunday); }

void TFullCalendarAncestor::SetSundayColor(TColor V) { MirrorColor(FColorSunday, V, &TCalendarLighted::SetColorSunday); }

// The composite's own value: the layout and the refresh make the grid follow
// it, so a save between the two keeps it.
int TFullCalendarAncestor::GetStartOfWeek() const { return FStartOfWeek; }

void TFullCalendarAncestor::SetStartOfWeek(int V) {
  // Brings the day index into one week: 7 becomes 0 and 8 becomes 1.
  FStartOfWeek = V % 7;
  if (!FCalendar) return;
  // The grid takes a one-byte day index.
  FCalendar->SetStartOfWeek(static_cast<std::uint8_t>(FStartOfWeek));
  FCalendar->Invalidate();
}

void TFullCalendarAncestor::SetWeekEnd(TLightDay V) {
  FWeekEnd = V;
  if (!FCalendar) return;
  FCalendar->SetWeekEnd(V);
  FCalendar->Invalidate();
}

// ---------------------------------------------------------------- week, marks, range

void TFullCalendarAncestor::MirrorGridSettings() {
  // Copies the composite's settings into the grid. The setters, SetElems and DateShow call it, so
  // it also runs at every paint; the limits are therefore written only when they differ.
  if (!FCalendar) return;
  FCalendar->SetWeekFromLocale(FWeekFromLocale);
  FCalendar->SetShowToday(FShowToday);
  FCalendar->SetTodayColor(FTodayColor);
  FCalendar->SetShowWeekNumbers(FShowWeekNumbers);
  FCalendar->SetShowOtherMonths(FShowOtherMonths);
  if (FCalendar->GetMinDate() != FMinDate) FCalendar->SetMinDate(FMinDate);
  if (FCalendar->GetMaxDate() != FMaxDate) FCalendar->SetMaxDate(FMaxDate);
}

void TFullCalendarAncestor::SetWeekFromLocale(bool V) {
  FWeekFromLocale = V;
  MirrorGridSettings();
}

void TFullCalendarAncestor::SetShowToday(bool V) {
  FShowToday = V;
  MirrorGridSettings();
}

void TFullCalendarAncestor::SetTodayColor(TColor V) {
  FTodayColor = V;
  MirrorGridSettings();
}

void TFullCalendarAncestor::SetShowWeekNumbers(bool V) {
  // An unchanged value skips the new layout that the extra column would call for.
  if (V == FShowWeekNumbers) return;
  FShowWeekNumbers = V;
  MirrorGridSettings();
  // The minimal width counts the column.
  if (!HasState(csLoading)) {
    SetElems();
    Invalidate();
  }
}

void TFullCalendarAncestor::SetShowOtherMonths(bool V) {
  FShowOtherMonths = V;
  MirrorGridSettings();
}

void TFullCalendarAncestor::SetMinDate(TDateTime V) {
  // 0 stands for no limit and passes the check, so day 0 itself, 30 December 1899, cannot serve as
  // a limit.
  if (!std::isfinite(V) || (V != 0 && !InDateRange(V)))
    throw EConvertError(Format("Invalid MinDate %g: not within the years 1 to 9999", {V}));
  FMinDate = V;
  // A range is never empty: the other limit gives way.
  if (FMinDate != 0 && FMaxDate != 0 && std::floor(FMaxDate) < std::floor(FMinDate)) FMaxDate = FMinDate;
  // The grid does the range checks, so it has to hold the new limits before DateInRange and
  // ClampToRange are called below.
  MirrorGridSettings();
  if (!HasState(csLoading) && !FCalendar->DateInRange(FDate)) SetDate(FCalendar->ClampToRange(FDate));
  // SetDate has refreshed the arrows only if the date had to move. This call covers a date that
  // stays put while a limit comes to lie on it or moves away from it.
  UpdateArrowStates();
}

void TFullCalendarAncestor::SetMaxDate(TDateTime V) {
  if (!std::isfinite(V) || (V != 0 && !InDateRange(V)))
    throw EConvertError(Format("Invalid MaxDate %g: not within the years 1 to 9999", {V}));
  FMaxDate = V;
  // With MinDate 45000, setting MaxDate to 44990 pulls MinDate down to 44990 as well, which leaves
  // a range of one day.
  if (FMinDate != 0 && FMaxDate != 0 && std::floor(FMinDate) > std::floor(FMaxDate)) FMinDate = FMaxDate;
  MirrorGridSettings();
  if (!HasState(csLoading) && !FCalendar->DateInRange(FDate)) SetDate(FCalendar->ClampToRange(FDate));
  UpdateArrowStates();
}

// Decides where a step from From to To may land. With limits 100..200, a step from 150 to 230
// lands on 200. From 250, which a bound record can show, a step to 240 is taken because it comes
// nearer, while a step to 260 leaves the date at 250.
TDateTime TFullCalendarAncestor::RangeStep(TDateTime From, TDateTime To) const {
  if (!RangeSet() || FCalendar->DateInRange(To)) return To;
  if (FCalendar->DateInRange(From)) return FCalendar->ClampToRange(To);
  // From outside: only a step that comes nearer to the range is taken.
  const double from = std::floor(From), to = std::floor(To);
  const double fromLimit = std::floor(FCalendar->ClampToRange(From));
  // The product is positive only when both dates lie on the same side of the limit. With the range
  // 199..200, a step from 250 to 180 comes nearer to 200 but jumps over the whole range, so it is
  // refused.
  if (std::abs(to - fromLimit) < std::abs(from - fromLimit) && (to - fromLimit) * (from - fromLimit) > 0) return To;
  return From;
}

void TFullCalendarAncestor::UpdateArrowStates() {
  // The limits and the date can be set before the arrows exist or after they are released.
  if (!FNextDayButton) return;
  // Without limits the buttons' enabled state is left alone. The exception is the first call after
  // the limits were removed: FArrowsLimited is still true then, and that one pass enables all six
  // again.
  if (!RangeSet() && !FArrowsLimited) return;
  FArrowsLimited = RangeSet();
  const double day = std::floor(FDate);
  // A missing limit is replaced by the end of the years 1 to 9999, so a range open on one side
  // still stops at a real date.
  const double low = FMinDate != 0 ? std::floor(FMinDate) : kFirstDay;
  const double high = FMaxDate != 0 ? std::floor(FMaxDate) : kLastDay;
  // Forward arrows stop at the upper limit, backward ones at the lower.
  const bool forward = !FArrowsLimited || day < high;
  const bool backward = !FArrowsLimited || day > low;
  for (TButPanel* b : {FNextDayButton, FNextMonthButton, FNextYearButton}) b->SetEnabled(forward);
  for (TButPanel* b : {FPrevDayButton, FPrevMonthButton, FPrevYearButton}) b->SetEnabled(backward);
}

void TFullCalendarAncestor::Loaded() {
  TCustomPanel::Loaded();
  // Does the clamping that SetDate leaves out while loading. FDate is set directly, so Change is
  // not called for it; the repaint shows the result through DateShow.
  if (RangeSet() && !FCalendar->DateInRange(FDate)) {
    FDate = FCalendar->ClampToRange(FDate);
    Invalidate();
  }
}

// Reflects each child about the panel's middle: in a width of 209, a child 30 wide at 4 moves to
// 209 - 4 - 30 = 175. A second call would undo the first, so it may run only on a layout freshly
// placed from left to right.
void TFullCalendarAncestor::MirrorLayout() {
  for (TControl* child : {static_cast<TControl*>(FDateEdit), static_cast<TControl*>(FCalendar),
                          static_cast<TControl*>(FMonthCombo), static_cast<TControl*>(FYearSpin),
                          static_cast<TControl*>(FNextDayButton), static_cast<TControl*>(FPrevDayButton),
                          static_cast<TControl*>(FNextMonthButton), static_cast<TControl*>(FPrevMonthButton),
                          static_cast<TControl*>(FNextYearButton), static_cast<TControl*>(FPrevYearButton)})
    child->SetLeft(GetWidth() - child->GetLeft() - child->GetWidth());
}

void TFullCalendarAncestor::BiDiModeChanged() {
  TCustomPanel::BiDiModeChanged();
  if (!FCalendar) return;
  // The whole layout again, as a resize would make it.
  TMessage size;
  // Both sizes are masked to 16 bits because a WM_SIZE message carries the width and the height in
  // the two halves of LParam.
  size.Msg = WM_SIZE;
  size.WParam = SIZE_RESTORED;
  size.LParam = MakeLParam(GetWidth() & 0xFFFF, GetHeight() & 0xFFFF);
  WMSize(size);
  Invalidate();
}

void TFullCalendarAncestor::GridActivate(TObject* /*Sender*/) {
  // The handler gets FDate, with the time of day it may hold, and the composite as sender instead
  // of the grid.
  if (FOnDateActivate.Assigned()) FOnDateActivate(this, FDate);
}

void TFullCalendarAncestor::EditKeyDown(TObject* /*Sender*/, unsigned short& Key, TShiftState /*Shift*/) {
  // Escape is used up only when there is typed text to take back. Otherwise the key passes on
  // unchanged, so that whoever handles it next still gets it.
  if (Key != VK_ESCAPE || FDateEdit->GetText() == DateToStr(FDate)) return;
  // Escape takes back a date typed but not confirmed.
  DetachChangeHandlers();
  FDateEdit->SetText(DateToStr(FDate));
  // This also ends the detached state that Edit1Exit leaves behind after a text it could not read.
  AttachChangeHandlers();
  // A zeroed key counts as handled and goes no further.
  Key = 0;
}

// ---------------------------------------------------------------- lit dates

// The relays change the list without the grid's change notification, which
// would otherwise have to be kept from the navigation by detaching it.
void TFullCalendarAncestor::KeepGridDispatching() {
  // The composite binds nothing but the dispatcher to the grid's change
  // event, so a handler bound to it is the dispatcher; anything else (none,
  // or someone else's) gives way to it.
  const TNotifyEvent& current = FCalendar->GetOnChange();
  if (!current.Assigned() || current.Data() != this) FCalendar->SetOnChange(FDispatcher);
}

void TFullCalendarAncestor::AddDate(TDateTime D) {
  const bool added = FCalendar->ListDate(D);
  KeepGridDispatching();
  // The event depends on what the grid reports, so a call that added nothing stays silent.
  if (added && FOnListChange.Assigned()) FOnListChange(this);
}

void TFullCalendarAncestor::AddDates(std::span<const TDateTime> Dates) {
  const int added = FCalendar->ListDates(Dates);
  KeepGridDispatching();
  // One event for the whole batch, however many days were added.
  if (added > 0 && FOnListChange.Assigned()) FOnListChange(this);
}

void TFullCalendarAncestor::RemoveDate(TDateTime D) {
  const bool removed = FCalendar->UnlistDate(D);
  KeepGridDispatching();
  if (removed && FOnListChange.Assigned()) FOnListChange(this);
}

void TFullCalendarAncestor::AddDate(TDateTime D, int Category, std::string Text) {
  const bool added = FCalendar->ListDate(D, Category, std::move(Text));
  KeepGridDispatching();
  if (added && FOnListChange.Assigned()) FOnListChange(this);
}

int TFullCalendarAncestor::DateCategory(TDateTime D) const { return FCalendar->DateCategory(D); }

std::string TFullCalendarAncestor::GetDateHint(TDateTime D) { return FCalendar->GetDateHint(D); }

TLitColors* TFullCalendarAncestor::GetLitColors() const { return FCalendar->GetLitColors(); }

void TFullCalendarAncestor::SetLitColors(TStrings* Value) { FCalendar->SetLitColors(Value); }

void TFullCalendarAncestor::CldrDateHint(TObject* /*Sender*/, TDateTime CldrDate, std::string& Text) {
  if (FOnDateHint.Assigned()) FOnDateHint(this, CldrDate, Text);
}

// OnClear fires even when the list was already empty, and OnListChange does not fire here.
void TFullCalendarAncestor::Clear() {
  FCalendar->Clear();
  if (FOnClear.Assigned()) FOnClear(this);
}

int TFullCalendarAncestor::CountDate() const { return FCalendar->CountDate(); }

// Without a grid, before it is created or once the destructor has released it, no day counts as
// lit.
bool TFullCalendarAncestor::DateIsInList(TDateTime D) const {
  return FCalendar ? FCalendar->DateIsInList(D) : false;
}

TDateTime TFullCalendarAncestor::GetDateFromList(int Index) const { return FCalendar->GetDateFromList(Index); }

// ---------------------------------------------------------------- enabled, focus

void TFullCalendarAncestor::SetEnabled(bool V) {
  FCalendar->SetEnabled(V);
  FDateEdit->SetEnabled(V);
  FYearSpin->SetEnabled(V);
  FMonthCombo->SetEnabled(V);
  FEnabled = V;
  Invalidate();
}

void TFullCalendarAncestor::SetFocus() { FDateEdit->SetFocus(); }

void TFullCalendarAncestor::ObtainFocus(TObject* /*Sender*/) {
  // FFocused makes OnEnter fire once for a whole visit: moving from one child to another finds it
  // set already. LoseFocus resets it.
  if (FFocused || !FOnEnter.Assigned()) return;
  FFocused = true;
  FOnEnter(this);
}

// Runs when a child loses the focus. If another of the four input children has it by then, the
// focus is still inside the calendar and OnExit does not fire.
void TFullCalendarAncestor::LoseFocus(TObject* /*Sender*/) {
  if (FDateEdit->Focused() || FCalendar->Focused() || FYearSpin->Focused() || FMonthCombo->Focused())
    return;
  FFocused = false;
  if (FOnExit.Assigned()) FOnExit(this);
}

// ---------------------------------------------------------------- events

void TFullCalendarAncestor::Change() {
  if (FOnChange.Assigned()) FOnChange(this);
}

void TFullCalendarAncestor::CldrMouseClick(TObject* /*Sender*/, TDateTime CldrDate, TMouseButton But) {
  if (FOnDateClick.Assigned()) FOnDateClick(this, CldrDate, But);
}

void TFullCalendarAncestor::CldrDateDoubleClick(TObject* /*Sender*/, TDateTime /*CldrDate*/) {
  // Passes FDate rather than the grid's day, so the handler also gets the time of day the calendar
  // holds.
  if (FOnDateDblClick.Assigned()) FOnDateDblClick(this, FDate);
}

void TFullCalendarAncestor::CldrDoubleClick(TObject* Sender) {
  if (FOnDateDblClick.Assigned()) FOnDateDblClick(Sender, FDate);
}

// ---------------------------------------------------------------- layout

int TFullCalendarAncestor::FullHeight(int EditHeight, int RowHeight) {
  return 3 * (EditHeight + 2) + 7 * (RowHeight + 1) + 4;
}

// Finds the space the parts need from the texts they have to show. The widths are measured in the
// panel's current font; FontSize affects only the height taken from the probe edit.
TElemSizes TFullCalendarAncestor::SetSizesVsFont(int FontSize) {
  // A date with a two-digit day and month, so that a format without leading zeros is measured at
  // its longest.
  const TDateTime sample = EncodeDate(2000, 12, 31);
  int widestDay = 0;
  int widestText = 0;
  {
    auto measure = std::make_unique<TBitmap>();
    TCanvas* canvas = measure->GetCanvas();
    canvas->SetFont(GetFont());
    const TFormatSettings& fs = FormatSettings();
    // The name arrays are indexed from 1, hence 1..7 here and 1..12 for the months.
    for (int i = 1; i <= 7; ++i) widestDay = std::max(widestDay, canvas->TextWidth(fs.ShortDayNames[i]));
    for (int i = 1; i <= 12; ++i) widestText = std::max(widestText, canvas->TextWidth(fs.LongMonthNames[i]));
    widestText = std::max(widestText, canvas->TextWidth(DateToStr(sample)));
  }
  int editHeight = 0;
  {
    // An edit's height depends on its font and border, so it is read from a temporary edit that is
    // destroyed at the end of this block.
    auto probe = std::make_unique<TEdit>(&Application());
    probe->GetFont()->SetName(GetFont()->GetName());
    probe->GetFont()->SetSize(FontSize);
    editHeight = probe->GetHeight();
  }
  TElemSizes sizes;
  // The week-number column is one more column of the same width.
  const int columns = FShowWeekNumbers ? 8 : 7;
  // With a widest day name of 20, seven columns need 7 * 22 - 3 = 151 and eight need 173.
  sizes.GridWidth = static_cast<std::uint16_t>(columns * (widestDay + 2) - 3);
  sizes.EditWidth = static_cast<std::uint16_t>(widestText + 23);
  sizes.TotalHeight = static_cast<std::uint16_t>(FullHeight(editHeight, editHeight));
  sizes.EditHeight = static_cast<std::uint16_t>(editHeight);
  return sizes;
}

void TFullCalendarAncestor::ArrowImage(TBitmap* Bitmap, bool PointLeft) {
  Bitmap->SetSize(FArrowSize, FArrowSize);
  TCanvas* canvas = Bitmap->GetCanvas();
  const int w = Bitmap->GetWidth();
  const int h = Bitmap->GetHeight();
  // The whole bitmap in the panel's colour (a polygon around it whose outline
  // lies outside would paint the same pixels, at several times the cost of
  // this fill, and layouts draw these glyphs often).
  canvas->GetBrush()->SetColor(GetColor());
  canvas->FillRect(Rect(0, 0, w, h));
  canvas->GetPen()->SetColor(clGray);
  canvas->GetBrush()->SetColor(clBlue);
  // The triangle's tip lies halfway down: for a size of 16 the left arrow has its tip at (3, 7)
  // and its other corners at (10, 0) and (10, 14).
  if (PointLeft)
    canvas->Polygon({Point(3, FArrowSize / 2 - 1), Point(10, 0), Point(10, FArrowSize - 2)});
  else
    canvas->Polygon({Point(10, FArrowSize / 2 - 1), Point(3, 0), Point(3, FArrowSize - 2)});
}

const TBitmap* TFullCalendarAncestor::ArrowGlyph(bool PointLeft) {
  // The composites of a program draw the same few glyphs: each is drawn once
  // per size, panel colour (as shown now) and direction, and kept. The
  // buttons copy what they are given, so the cache may be emptied at will.
  struct TKey {
    int Size;
    TColor Color;
    bool Left;
    bool operator<(const TKey& o) const { return std::tie(Size, Color, Left) < std::tie(o.Size, o.Color, o.Left); }
  };
  // Left to the end of the process: freed at exit it could outlive the text
  // engine its canvas measures with.
  static auto* cache = new std::map<TKey, std::unique_ptr<TBitmap>>();
  const TKey key{FArrowSize, ColorToRGB(GetColor()), PointLeft};
  auto it = cache->find(key);
  if (it != cache->end()) return it->second.get();
  if (cache->size() >= 16) cache->clear();
  auto glyph = std::make_unique<TBitmap>();
  ArrowImage(glyph.get(), PointLeft);
  return cache->emplace(key, std::move(glyph)).first->second.get();
}

void TFullCalendarAncestor::SetElems() {
  const TElemSizes S = SetSizesVsFont(GetFont()->GetSize());
  // Rounds the usable width down to a multiple of seven: 209 gives 7 * (205 / 7) = 203. The rows
  // below are placed within this width.
  const int W7 = 7 * ((GetWidth() - 4) / 7);

  // Low edits get a smaller, even arrow size so that the glyph fits: a height of 17 gives 2 * (11
  // / 2) = 10.
  FArrowSize = S.EditHeight >= 20 ? 16 : 2 * ((S.EditHeight - 6) / 2);
  const TBitmap* L = ArrowGlyph(true);
  const TBitmap* R = ArrowGlyph(false);

  FDateEdit->SetFont(GetFont());
  FDateEdit->SetWidth(S.EditWidth);
  FDateEdit->SetTop(2);
  FDateEdit->SetLeft((W7 - FDateEdit->GetWidth()) / 2);
  // Unlike the other input children, the date edit sends its exit to the dispatcher, so that typed
  // text is taken in on leaving. TakeTypedDate then calls LoseFocus itself.
  FDateEdit->SetOnExit(Dispatcher());
  FDateEdit->SetOnKeyPress(TKeyPressEvent(this, &TFullCalendarAncestor::EditKeyPress));
  FDateEdit->SetOnKeyDown(TKeyEvent(this, &TFullCalendarAncestor::EditKeyDown));
  FDateEdit->SetOnEnter(TNotifyEvent(this, &TFullCalendarAncestor::ObtainFocus));

  auto placeButton = [&](TButPanel* button, int top, int left, const TBitmap* glyph, int width,
                         int height) {
    button->SetTop(top);
    button->SetLeft(left);
    button->SetGlyph(glyph);
    // The theme's arrow is chosen by comparing glyph pointers, so swapping L and R for
    // right-to-left reading turns the themed arrows round too.
    button->SetThemeGlyph(glyph == L ? tgPrevious : tgNext);
    button->SetWidth(width);
    button->SetHeight(height);
    button->SetOnTick(Dispatcher());
    button->SetVisible(true);
  };
  // Right to left the whole layout is mirrored: the next arrows point left.
  const bool rtl = UseRightToLeftReading();
  const TBitmap* nextGlyph = rtl ? L : R;
  const TBitmap* prevGlyph = rtl ? R : L;
  // The arrow fills what is left beside the edit: with W7 = 203 and an edit 100 wide at 51, it
  // starts at 153 and is 50 wide.
  placeButton(FNextDayButton, FDateEdit->GetTop(), FDateEdit->GetLeft() + FDateEdit->GetWidth() + 2,
              nextGlyph, W7 - (FDateEdit->GetLeft() + FDateEdit->GetWidth() + 2), FDateEdit->GetHeight());
  placeButton(FPrevDayButton, FDateEdit->GetTop(), 4, prevGlyph, FDateEdit->GetLeft() - 4,
              FDateEdit->GetHeight());

  FCalendar->SetFont(GetFont());
  // Each row takes its top from the row above it, so the rows have to be placed from top to
  // bottom.
  FCalendar->SetTop(FNextDayButton->GetTop() + FNextDayButton->GetHeight() + 2);
  FCalendar->SetLeft(4);
  FCalendar->SetWidth(W7 - 4);
  FCalendar->SetHeight(6 * (S.EditHeight - 1));
  FCalendar->SetStartOfWeek(static_cast<std::uint8_t>(FStartOfWeek));
  FCalendar->SetOnChange(Dispatcher());
  FCalendar->SetOnDateDblClick(TDateNotifyEvent(this, &TFullCalendarAncestor::CldrDateDoubleClick));
  FCalendar->SetOnDateClick(TDateMouseNotifyEvent(this, &TFullCalendarAncestor::CldrMouseClick));
  FCalendar->SetOnDateHint(TDateHintEvent(this, &TFullCalendarAncestor::CldrDateHint));
  FCalendar->SetOnExit(TNotifyEvent(this, &TFullCalendarAncestor::LoseFocus));
  FCalendar->SetOnEnter(TNotifyEvent(this, &TFullCalendarAncestor::ObtainFocus));
  FCalendar->SetOnDateActivate(TNotifyEvent(this, &TFullCalendarAncestor::GridActivate));
  MirrorGridSettings();

  try {
    FMonthCombo->SetFont(GetFont());
    FMonthCombo->SetTop(FCalendar->GetTop() + FCalendar->GetHeight() + 2);
    FMonthCombo->SetWidth(FDateEdit->GetWidth());
    FMonthCombo->SetLeft(FDateEdit->GetLeft());
    FMonthCombo->SetStyle(csDropDownList);
    FMonthCombo->SetDropDownCount(12);
    FMonthCombo->SetOnChange(Dispatcher());
    FMonthCombo->SetOnEnter(TNotifyEvent(this, &TFullCalendarAncestor::ObtainFocus));
    FMonthCombo->SetOnExit(TNotifyEvent(this, &TFullCalendarAncestor::LoseFocus));
  } catch (...) {
    // The drop-down's setup is optional to the layout; the rows below still go on.
  }

  // The month and year arrows take their left edge and width from the row above, which keeps the
  // three pairs in line.
  placeButton(FNextMonthButton, FMonthCombo->GetTop(), FNextDayButton->GetLeft(), nextGlyph,
              FNextDayButton->GetWidth(), FNextDayButton->GetHeight());
  placeButton(FPrevMonthButton, FMonthCombo->GetTop(), FPrevDayButton->GetLeft(), prevGlyph,
              FPrevDayButton->GetWidth(), FPrevDayButton->GetHeight());

  FYearSpin->SetFont(GetFont());
  FYearSpin->SetTop(FNextMonthButton->GetTop() + FNextMonthButton->GetHeight() + 2);
  FYearSpin->SetWidth(FDateEdit->GetWidth());
  FYearSpin->SetLeft(FDateEdit->GetLeft());
  FYearSpin->SetOnChange(Dispatcher());
  FYearSpin->SetOnEnter(TNotifyEvent(this, &TFullCalendarAncestor::ObtainFocus));
  FYearSpin->SetOnExit(TNotifyEvent(this, &TFullCalendarAncestor::LoseFocus));

  placeButton(FNextYearButton, FYearSpin->GetTop(), FNextMonthButton->GetLeft(), nextGlyph,
              FNextMonthButton->GetWidth(), FYearSpin->GetHeight());
  placeButton(FPrevYearButton, FNextYearButton->GetTop(), FPrevMonthButton->GetLeft(), prevGlyph,
              FPrevMonthButton->GetWidth(), FNextYearButton->GetHeight());

  // Mirroring has to wait until every child is placed, because the rows above derive their
  // positions from siblings laid out from left to right.
  if (rtl) MirrorLayout();
  FLayoutHeight = FPrevYearButton->GetTop() + FPrevYearButton->GetHeight() + 2;
  // The minimal width is the larger of two needs. An edit width of 100 asks for 168 and a grid
  // width of 173 for 177, so 177 wins.
  FMinWidth = S.EditWidth + 68;
  if (FMinWidth < S.GridWidth + 4) FMinWidth = S.GridWidth + 4;
}

void TFullCalendarAncestor::EditKeyPress(TObject* /*Sender*/, char32_t& Key) {
  // Enter takes in the typed date at once, by the same path as leaving the edit.
  if (Key == 13) Edit1Exit(FDateEdit);
}

// ---------------------------------------------------------------- refresh

void TFullCalendarAncestor::DetachChangeHandlers() {
  FDateEdit->SetOnChange(nullptr);
  FCalendar->SetOnChange(nullptr);
  FMonthCombo->SetOnChange(nullptr);
  FYearSpin->SetOnChange(nullptr);
}

void TFullCalendarAncestor::AttachChangeHandlers() {
  FDateEdit->SetOnChange(Dispatcher());
  FCalendar->SetOnChange(Dispatcher());
  FMonthCombo->SetOnChange(Dispatcher());
  FYearSpin->SetOnChange(Dispatcher());
}

// Brings every child in line with FDate and the composite's settings. SetDate calls it, and so
// does each paint, so it must not invalidate the grid unless something really differs.
void TFullCalendarAncestor::DateShow() {
  DetachChangeHandlers();
  // 0 means that no date has been set, and today's takes its place.
  if (FDate == 0) FDate = Floor(Now());

  struct TColorMirror {
    TColor (TCalendarLighted::*get)() const;
    void (TCalendarLighted::*set)(TColor);
    TColor value;
  };
  const TColorMirror colours[] = {
      {&TCalendarLighted::GetColorLight, &TCalendarLighted::SetColorLight, FColorLight},
      {&TCalendarLighted::GetColorLightSelect, &TCalendarLighted::SetColorLightSelect, FColorLightSelect},
      {&TCalendarLighted::GetColorLightSunday, &TCalendarLighted::SetColorLightSunday, FColorLightSunday},
      {&TCalendarLighted::GetColorSunday, &TCalendarLighted::SetColorSunday, FColorSunday},
  };
  for (const TColorMirror& c : colours) {
    // WMPaint calls this method, so invalidating the grid without a difference would make each
    // paint ask for the next.
    if ((FCalendar->*c.get)() == c.value) continue;
    (FCalendar->*c.set)(c.value);
    FCalendar->Invalidate();
  }
  if (FCalendar->GetStartOfWeek() != FStartOfWeek) {
    FCalendar->SetStartOfWeek(static_cast<std::uint8_t>(FStartOfWeek));
    FCalendar->Invalidate();
  }
  if (!(FCalendar->GetWeekEnd() == FWeekEnd)) {
    FCalendar->SetWeekEnd(FWeekEnd);
    FCalendar->Invalidate();
  }
  MirrorGridSettings();
  UpdateArrowStates();

  TStrings* items = FMonthCombo->GetItems();
  // The month names are filled in when the list is empty or nearly so, because the index and text
  // below need all twelve.
  if (items->GetCount() < 2) {
    items->Clear();
    for (int i = 1; i <= 12; ++i) items->Add(FormatSettings().LongMonthNames[i]);
  }
  std::uint16_t year = 0, month = 0, day = 0;
  DecodeDate(FDate, year, month, day);
  FMonthCombo->SetItemIndex(month - 1);
  FMonthCombo->SetText(items->Get(month - 1));
  // A minimum of 0 means the year box has no limits yet. They are set around the shown year with
  // one year to spare: 2024 with a range of 5 gives 2018 to 2030.
  if (FYearSpin->GetMinValue() == 0) {
    FYearSpin->SetMinValue(year - FYearRange - 1);
    FYearSpin->SetMaxValue(year + FYearRange + 1);
  }
  SetSpinYear(year);
  FDateEdit->SetText(DateToStr(FDate));
  FCalendar->SetCalendarDate(FDate);
  // Announces the first shown date once, outside the designer. FChangeNotified is set before the
  // call, so a handler that sets the date and thereby comes back here does not cause a second
  // announcement. Until a handler is assigned the announcement stays due.
  if (FOnChange.Assigned() && FChangeNotified == 0 && !HasState(csDesigning)) {
    FChangeNotified = -1;
    Change();
  }
  AttachChangeHandlers();
}

void TFullCalendarAncestor::DateTexts(TDateTime D) {
  std::uint16_t year = 0, month = 0, day = 0;
  DecodeDate(D, year, month, day);
  FDateEdit->SetText(DateToStr(D));
  try {
    FMonthCombo->SetText(FormatSettings().LongMonthNames[month]);
  } catch (...) {
    // The drop-down may not know the name (its list emptied); the date edit
    // already shows the date.
  }
}

// Shows a year even when it lies outside the box's limits, by moving the limit it crosses. If
// today is in 2024 and the maximum is 2029, 2035 raises the maximum to 2035 and sets FYearRange to
// 11 + 1 = 12.
void TFullCalendarAncestor::SetSpinYear(int Value) {
  if (FYearSpin->GetMinValue() <= Value && Value <= FYearSpin->GetMaxValue()) {
    FYearSpin->SetValue(Value);
    return;
  }
  const int distance = std::abs(Value - CurrentYear()) + 1;
  if (Value < FYearSpin->GetMinValue()) FYearSpin->SetMinValue(Value);
  else FYearSpin->SetMaxValue(Value);
  FYearRange = static_cast<std::uint16_t>(distance);
  FYearSpin->SetText(IntToStr(Value));
}

void TFullCalendarAncestor::WMPaint(TMessage& Message) {
  // Settings changed since the last paint reach the children here, before the panel is drawn.
  DateShow();
  TControlTracker alive(this);
  TCustomPanel::WMPaint(Message);
  // The control may be destroyed while it paints, so its members are read only if the tracker says
  // it still exists.
  if (!alive.Deleted() && FOnPaint.Assigned()) FOnPaint(this);
}

void TFullCalendarAncestor::WMSize(TMessage& Message) {
  TCustomPanel::WMSize(Message);
  // Follows the panel's own handling, because SetElems works from the new width.
  SetElems();
}

// ---------------------------------------------------------------- navigation

int TFullCalendarAncestor::DayInMonth(TDateTime D) {
  std::uint16_t year = 0, month = 0, day = 0;
  DecodeDate(D, year, month, day);
  return DaysInAMonth(year, month);
}

// Carries out one step for the child that sent the event, chosen by its type. The handlers stay
// detached while the children are rewritten, otherwise each write would start a step of its own.
void TFullCalendarAncestor::Edit1Exit(TObject* Sender) {
  DetachChangeHandlers();
  auto* pressed = dynamic_cast<TButPanel*>(Sender);
  // A step onto a limit disables (and so releases) its button: the press still counts.
  const bool pressedDown = pressed && pressed->GetDown();
  if (pressed) ButtonStep(pressed);
  if (Is<TCalendarLighted>(Sender)) {
    auto* grid = static_cast<TCalendarLighted*>(Sender);
    // The grid's elements 1, 2 and 3 are the year, month and day. They hold no time, so WithTimeOf
    // takes it from the old FDate.
    FDate = WithTimeOf(EncodeDate(static_cast<std::uint16_t>(grid->GetDateElement(1)),
                                  static_cast<std::uint16_t>(grid->GetDateElement(2)),
                                  static_cast<std::uint16_t>(grid->GetDateElement(3))),
                       FDate);
    DateTexts(FDate);
    // The grid's keys reach other months and years: the boxes follow them.
    if (FYearSpin->GetValue() != grid->GetDateElement(1)) SetSpinYear(grid->GetDateElement(1));
    if (FMonthCombo->GetItemIndex() != grid->GetDateElement(2) - 1) FMonthCombo->SetItemIndex(grid->GetDateElement(2) - 1);
  }
  // A rejected or unreadable text ends the step here, leaving the change
  // handlers detached so that a date being typed is not overwritten.
  if (Is<TEdit>(Sender) && !TypedText()) return;
  if (Is<TSpinEdit>(Sender)) YearChoice();
  if (Is<TComboBox>(Sender)) MonthChoice();
  AttachChangeHandlers();
  // A step by an arrow that was not down when it began moves the date but does not call Change.
  if (pressed && !pressedDown) return;
  // Comes after the handlers are attached, so a Change handler that works on the children finds
  // them live again.
  Change();
}

// Works out the date an arrow leads to, passes it through RangeStep and shows the result. A target
// outside the years 1 to 9999 leaves FDate as it was.
void TFullCalendarAncestor::ButtonStep(TButPanel* Button) {
  std::uint16_t y16 = 0, m16 = 0, d16 = 0;
  DecodeDate(FDate, y16, m16, d16);
  const int Y = y16, M = m16, D = d16;
  // A date on the last day of its month stays on the last day through month steps: 31 January 2024
  // goes to 29 February and then to 31 March. 30 January also lands on 29 February, and from there
  // on it counts as a month end too.
  const bool monthEnd = DayInMonth(FDate) == D;
  const int currentYear = CurrentYear();
  TDateTime next = FDate;
  bool valid = true;
  // The date a move to (year, month) gives for the day D and the month-end mark.
  auto moveTo = [&](int year, int month) {
    const int last = DaysInAMonth(year, month);
    // Other days keep their number unless the target month is shorter: the 30th of January becomes
    // the 28th or 29th of February.
    const int day = monthEnd || last < D ? last : D;
    valid = TryEncodeDate(year, month, day, next);
  };
  switch (Button->GetTag()) {
    case 1:
      // Adding a whole day keeps the time of day, which is the fraction of the value.
      next = FDate + 1;
      valid = InDateRange(next);
      break;
    case 2:
      next = FDate - 1;
      valid = InDateRange(next);
      break;
    case 3:
      if (M == 12) moveTo(Y + 1, 1);
      else moveTo(Y, M + 1);
      break;
    case 4:
      if (M == 1) moveTo(Y - 1, 12);
      else moveTo(Y, M - 1);
      break;
    case 5:
      // February's last day stays the last; other days keep their number.
      valid = TryEncodeDate(Y + 1, M, M == 2 && monthEnd ? DaysInAMonth(Y + 1, 2) : D, next);
      // A step past the year box's span widens it first: in 2024 with a range of 5, stepping to
      // 2030 sets the range to 6.
      if (valid && std::abs(Y + 1 - currentYear) > FYearRange)
        SetYearRange(static_cast<std::uint16_t>(std::abs(Y + 1 - currentYear)));
      break;
    case 6:
      valid = TryEncodeDate(Y - 1, M, M == 2 && monthEnd ? DaysInAMonth(Y - 1, 2) : D, next);
      if (valid && std::abs(Y - 1 - currentYear) > 5)
        SetYearRange(static_cast<std::uint16_t>(std::abs(Y - currentYear)));
      break;
    // With any other tag next still equals FDate, so the date does not move.
    default:
      break;
  }
  // Month and year steps encode a whole date; a day step kept the time.
  const bool whole = Button->GetTag() >= 3 && Button->GetTag() <= 6;
  if (valid) FDate = RangeStep(FDate, whole ? WithTimeOf(next, FDate) : next);  // a step out of years 1..9999 is refused
  ShowStepResult();
}

void TFullCalendarAncestor::WriteGridDate(int Y, int M, int D) {
  const int gridDay = FCalendar->GetDateElement(3);
  // The year goes first; a day the new year's month lacks (29 February) is
  // brought within it, so the grid never holds an impossible date.
  const int fit = DaysInAMonth(Y, FCalendar->GetDateElement(2));
  if (gridDay > fit) FCalendar->SetDateElement(3, fit);
  FCalendar->SetDateElement(1, Y);
  // The order avoids an impossible date in between. From 31 January to 30 April the day goes
  // first, since April has no 31st. From 30 April to 31 May the month goes first, since setting
  // the day to 31 while still in April would fail.
  if (DaysInAMonth(Y, M) < gridDay) {
    FCalendar->SetDateElement(3, D);
    FCalendar->SetDateElement(2, M);
  } else {
    FCalendar->SetDateElement(2, M);
    FCalendar->SetDateElement(3, D);
  }
}

// Writes FDate into all the children after a step. It relies on Edit1Exit having detached the
// handlers.
void TFullCalendarAncestor::ShowStepResult() {
  std::uint16_t y = 0, m = 0, d = 0;
  DecodeDate(FDate, y, m, d);
  WriteGridDate(y, m, d);
  SetSpinYear(y);
  FMonthCombo->SetItemIndex(m - 1);
  DateTexts(FDate);
  UpdateArrowStates();
}

// Takes in the text of the date edit. A false result tells Edit1Exit to stop without calling
// Change.
bool TFullCalendarAncestor::TypedText() {
  // Remembered because FDate is overwritten below, while the time of day still has to come from
  // the old date.
  const TDateTime held = FDate;
  // A text that still says the held date keeps it, time of day included:
  // passing through the date edit moves nothing.
  if (FDateEdit->GetText() == DateToStr(held)) {
    TakeTypedDate(held, true);
    return true;
  }
  try {
    int code = -1;
    // An unreadable text returns the fallback, so FDate is assigned its own value. If the
    // conversion throws, the assignment does not happen; either way the held date survives.
    FDate = CorrectString_toDate(FDate, FDateEdit->GetText(), code);
    if (code != 0) return false;
    TakeTypedDate(held, false);
    return true;
  } catch (...) {
    return false;  // a text that names no date (31 April)
  }
}

// Adds the time of From to Day when FKeepTimeOfDay is set: 45000 and 44990.75 give 45000.75. The
// floor keeps the fraction positive for early dates, so -1.25 contributes 0.75. Day has to be a
// whole day number.
TDateTime TFullCalendarAncestor::WithTimeOf(TDateTime Day, TDateTime From) const {
  return FKeepTimeOfDay ? Day + (From - std::floor(From)) : Day;
}

// Shows a date read from the edit in the other children. With Reread the text still named the held
// date, so FDate is not rebuilt and neither the century rule nor the limits touch it.
void TFullCalendarAncestor::TakeTypedDate(TDateTime Held, bool Reread) {
  std::uint16_t y16 = 0, m16 = 0, d16 = 0;
  DecodeDate(FDate, y16, m16, d16);
  int Y = y16;
  if (!Reread) {
    // A year before 1910 is moved on by a century, so 1905 becomes 2005.
    if (Y < 1910) Y += 100;
    FDate = WithTimeOf(EncodeDate(static_cast<std::uint16_t>(Y), m16, d16), Held);
    if (RangeSet() && !FCalendar->DateInRange(FDate)) {
      // A typed date out of reach lands on the nearer limit.
      FDate = FCalendar->ClampToRange(FDate);
      // Clamping may have changed the day, month and year together, so all three are read again
      // before the children are written.
      DecodeDate(FDate, y16, m16, d16);
      Y = y16;
    }
  }
  WriteGridDate(Y, m16, d16);
  FMonthCombo->SetItemIndex(m16 - 1);
  FMonthCombo->SetText(FMonthCombo->GetItems()->Get(m16 - 1));
  SetSpinYear(Y);
  DateTexts(FDate);
  // Fires OnExit if the focus has left the calendar. After Enter the edit still has the focus, and
  // the call does nothing.
  LoseFocus(FDateEdit);
}

// Moves the date to the year in the box and keeps the month and day shown in the grid, with the
// day shortened where the month demands it.
void TFullCalendarAncestor::YearChoice() {
  const int V = FYearSpin->GetValue();
  const int month = FCalendar->GetDateElement(2);
  if (V < 1 || V > 9999) {
    // No such year: the date stays and the box shows its year again.
    SetSpinYear(YearOf(FDate));
    return;
  }
  // With limits the result can land on another month or day than the grid shows, so every child is
  // rewritten. Without them only the year and perhaps the day change.
  if (RangeSet()) {
    const int day = std::min(FCalendar->GetDateElement(3), DaysInAMonth(V, month));
    FDate = RangeStep(FDate, WithTimeOf(EncodeDate(static_cast<std::uint16_t>(V), static_cast<std::uint16_t>(month),
                                                   static_cast<std::uint16_t>(day)),
                                        FDate));
    std::uint16_t y = 0, m = 0, d = 0;
    DecodeDate(FDate, y, m, d);
    WriteGridDate(y, m, d);
    FMonthCombo->SetItemIndex(m - 1);
    DateTexts(FDate);
    UpdateArrowStates();
    // A year still being typed ("20" on the way to "2010") keeps its text.
    if (y != V && FYearSpin->GetText().size() >= 4) SetSpinYear(y);
    return;
  }
  const int last = DaysInAMonth(V, month);
  // The day is lowered before the year is written: going from 29 February 2024 to 2023, the grid
  // would otherwise hold 29 February 2023.
  if (last < FCalendar->GetDateElement(3)) FCalendar->SetDateElement(3, last);
  FDate = WithTimeOf(EncodeDate(static_cast<std::uint16_t>(V), static_cast<std::uint16_t>(month),
                                static_cast<std::uint16_t>(FCalendar->GetDateElement(3))),
                     FDate);
  FCalendar->SetDateElement(1, V);
  DateTexts(FDate);
}

// Moves the date to the month picked in the drop-down, within the year shown in the grid.
void TFullCalendarAncestor::MonthChoice() {
  const int M = FMonthCombo->GetItemIndex() + 1;
  // With no item selected the index is -1, which gives 0 here.
  if (M < 1 || M > 12) return;  // nothing picked
  const int Y = FCalendar->GetDateElement(1);
  if (RangeSet()) {
    // The day is cut to the new month's length: from 31 January, picking April gives the 30th.
    const int day = std::min(FCalendar->GetDateElement(3), DaysInAMonth(Y, M));
    FDate = RangeStep(FDate, WithTimeOf(EncodeDate(static_cast<std::uint16_t>(Y), static_cast<std::uint16_t>(M),
                                                   static_cast<std::uint16_t>(day)),
                                        FDate));
    ShowStepResult();
    // ShowStepResult has set the index to the month actually reached, which the limits may have
    // made another than the one picked. The text follows that index.
    FMonthCombo->SetText(FMonthCombo->GetItems()->Get(FMonthCombo->GetItemIndex()));
    return;
  }
  const int last = DaysInAMonth(Y, M);
  // The day goes first, so that the grid does not hold a 31st in a month of 30 days when the month
  // is written.
  if (last < FCalendar->GetDateElement(3)) FCalendar->SetDateElement(3, last);
  FDate = WithTimeOf(EncodeDate(static_cast<std::uint16_t>(Y), static_cast<std::uint16_t>(M),
                                static_cast<std::uint16_t>(FCalendar->GetDateElement(3))),
                     FDate);
  FCalendar->SetDateElement(2, M);
  DateTexts(FDate);
}

// Repeats the step of the arrow named by the timer's Tag, exactly as if that arrow had sent the
// event itself.
void TFullCalendarAncestor::AutoRep(TObject* /*Sender*/) {
  // A tick that arrives while an earlier one is still in its step, for instance because a handler
  // processes messages, is dropped.
  if (++FRepeatNesting > 1) {
    --FRepeatNesting;
    return;
  }
  // After the repeat has been turned off, the next tick stops the timer and makes no step.
  if (!FAutoRepEnabled) FRepeatTimer->SetEnabled(false);
  TButPanel* button = ArrowButton(static_cast<int>(FRepeatTimer->GetTag()));
  if (!button) {
    --FRepeatNesting;
    return;
  }
  try {
    if (FAutoRepeat > 0 && FAutoRepEnabled) Edit1Exit(button);
  } catch (...) {
    // Without this, one exception would leave the count raised and every later tick would be
    // dropped.
    --FRepeatNesting;
    throw;
  }
  // The count is released before messages are processed, so a tick delivered in there can make its
  // own step.
  --FRepeatNesting;
  Application().ProcessMessages();
}

void TFullCalendarAncestor::SetAutoRepEnabled(bool Value) {
  FAutoRepEnabled = Value;
  // The timer follows the flag at once. While its Tag names no arrow, the ticks do nothing.
  FRepeatTimer->SetEnabled(Value);
}

// ---------------------------------------------------------------- typed dates

TDateTime TFullCalendarAncestor::CorrectString_toDate(TDateTime Fallback, const std::string& Text,
                                                      int& Code) {
  // Code becomes 0 only once a date has been read. On the early returns it stays -1 and the result
  // is Fallback; a text that StrToDate rejects leaves by an exception instead.
  Code = -1;
  const TFormatSettings& fs = FormatSettings();
  const char sep = fs.DateSeparator;
  enum { kYear, kMonth, kDay };
  int field[3] = {0, 0, 0};
  {
    // Learns from the locale's short format which part comes where: with "dd.mm.yyyy" the day is
    // part 1, the month 2 and the year 3. Only a letter's first appearance counts, in either case.
    int count = 0;
    for (char c : fs.ShortDateFormat) {
      const char u = static_cast<char>(UpperCase(std::string(1, c))[0]);
      const char letters[3] = {'Y', 'M', 'D'};
      for (int k = 0; k < 3; ++k)
        if (u == letters[k] && field[k] == 0) field[k] = count + 1;
      if (c == sep) ++count;
    }
  }
  // First and last positions of each part, 1-based; 0 while not found.
  int first[3] = {0, 0, 0};
  int last[3] = {0, 0, 0};
  int separators = 0;
  {
    // Finds where each part lies in the text. For "5.12.24" in that order the day covers position
    // 1 and the month 3 to 4. The year starts at 6 and has no end yet, since no separator follows
    // it.
    int count = 0;
    for (int i = 1; i <= static_cast<int>(Text.size()); ++i) {
      for (int k = 0; k < 3; ++k)
        if (count == field[k] - 1 && first[k] == 0) first[k] = i;
      if (Text[i - 1] == sep) {
        ++count;
        ++separators;
        for (int k = 0; k < 3; ++k)
          if (field[k] == count) last[k] = i - 1;
      }
    }
  }
  // A date needs all three parts, so a half-typed "5.12" ends here and the date stays.
  if (separators != 2) return Fallback;
  // The third part ends with the text: position 7 for "5.12.24".
  for (int k = 0; k < 3; ++k)
    if (field[k] == 3 && last[k] == 0) last[k] = static_cast<int>(Text.size());
  std::string part[3];
  for (int k = 0; k < 3; ++k)
    if (first[k] >= 1 && last[k] >= first[k]) part[k] = Text.substr(first[k] - 1, last[k] - first[k] + 1);

  long long yearValue = 0, monthValue = 0, dayValue = 0;
  if (!ValInt(part[kYear], yearValue)) return Fallback;
  if (!ValInt(part[kMonth], monthValue)) return Fallback;
  const auto month16 = static_cast<std::uint16_t>(monthValue);
  if (month16 == 0 || month16 > 12) return Fallback;
  if (!ValInt(part[kDay], dayValue)) return Fallback;
  const auto day16 = static_cast<std::uint16_t>(dayValue);
  if (day16 == 0 || day16 > 31) return Fallback;

  // The century of a short year is judged by the date the calendar holds, not by today's.
  const int CY = YearOf(FDate);
  // A year written with three or more digits is taken as it stands.
  if (part[kYear].size() > 2) {
    const TDateTime result = StrToDate(Text);
    Code = 0;
    return result;
  }
  const auto year16 = static_cast<std::uint16_t>(yearValue);
  // Near the end of a century a low two-digit year means the next one: with 1999 held, "05"
  // becomes 5 + (19 + 1) * 100 = 2005. In other cases StrToDate applies its own rule for short
  // years.
  if (CY % 100 > 80 && year16 % 100 < 50) {
    const int newYear = StrToInt(part[kYear]) + (CY / 100 + 1) * 100;
    const std::string replacement[3] = {IntToStr(newYear), IntToStr(month16), IntToStr(day16)};
    // Replace from the rightmost part so earlier positions stay valid.
    int order[3] = {kYear, kMonth, kDay};
    std::sort(order, order + 3, [&](int a, int b) { return first[a] > first[b]; });
    std::string rebuilt = Text;
    for (int k : order) {
      // A part that was not found has no positions to replace.
      if (first[k] < 1 || last[k] < first[k]) continue;
      rebuilt.replace(first[k] - 1, last[k] - first[k] + 1, replacement[k]);
    }
    const TDateTime result = StrToDate(rebuilt);
    Code = 0;
    return result;
  }
  const TDateTime result = StrToDate(Text);
  Code = 0;
  return result;
}

// ---------------------------------------------------------------- published

namespace {

// Publishes the properties under their names. The defaults repeat what the constructor sets, such
// as YearRange 5, AutoRepeat 300 and StartOfWeek 1, so the two places have to change together.
// Date stands before MinDate and MaxDate, and SetDate and Loaded are written with that order in
// mind.
const TClassInfo& kFullCalendarAncestorClass =
    DeclareClass<TFullCalendarAncestor, TCustomPanel>("TFullCalendarAncestor")
        .InDeclaredOrder()
        .Property("Align", &TFullCalendarAncestor::GetAlign, &TFullCalendarAncestor::SetAlign)
        .Default(alNone)
        // The panel's caption is never shown: the children cover it.
        .Property("Caption", &TFullCalendarAncestor::GetText, &TFullCalendarAncestor::SetText)
        .Default(TValue(std::string()))
        .Property("Font", &TFullCalendarAncestor::GetFont, &TFullCalendarAncestor::SetFont)
        .StoredIf([](const TFullCalendarAncestor* c) { return !c->GetParentFont(); })
        .Property("BevelOuter", &TFullCalendarAncestor::GetBevelOuter, &TFullCalendarAncestor::SetBevelOuter)
        .Default(bvRaised)
        .Property("BevelWidth", &TFullCalendarAncestor::GetBevelWidth, &TFullCalendarAncestor::SetBevelWidth)
        .Default(1)
        .Property("Color", &TFullCalendarAncestor::GetColor, &TFullCalendarAncestor::SetColor)
        .Type("TColor")
        .Default(clBtnFace)
        .StoredIf([](const TFullCalendarAncestor* c) { return !c->GetParentColor(); })
        .Property("ParentColor", &TFullCalendarAncestor::GetParentColor, &TFullCalendarAncestor::SetParentColor)
        .Default(TValue(false))
        .Property("Date", &TFullCalendarAncestor::GetDate, &TFullCalendarAncestor::SetDate)
        .Type("TDateTime")
        .Property("YearRange", &TFullCalendarAncestor::GetYearRange, &TFullCalendarAncestor::SetYearRange)
        .Type("Word")
        .Default(5)
        .Property("AutoRepeat", &TFullCalendarAncestor::GetAutoRepeat, &TFullCalendarAncestor::SetAutoRepeat)
        .Type("Word")
        .Default(300)
        .Property("Enabled", &TFullCalendarAncestor::GetEnabled, &TFullCalendarAncestor::SetEnabled)
        .Default(TValue(true))
        .Property("ColorLight", &TFullCalendarAncestor::GetColorLight, &TFullCalendarAncestor::SetColorLight)
        .Type("TColor")
        .Default(kDefaultColorLight)
        .Property("ColorLightSelect", &TFullCalendarAncestor::GetColorLightSelect,
                  &TFullCalendarAncestor::SetColorLightSelect)
        .Type("TColor")
        .Default(kDefaultColorLightSelect)
        .Property("ColorLightSunday", &TFullCalendarAncestor::GetColorLightSunday,
                  &TFullCalendarAncestor::SetColorLightSunday)
        .Type("TColor")
        .Default(kDefaultColorLightSunday)
        .Property("ColorSunday", &TFullCalendarAncestor::GetColorSunday, &TFullCalendarAncestor::SetSundayColor)
        .Type("TColor")
        .Default(kDefaultColorSunday)
        .Property("StartOfWeek", &TFullCalendarAncestor::GetStartOfWeek, &TFullCalendarAncestor::SetStartOfWeek)
        .Default(1)
        .Property("WeekEnd", &TFullCalendarAncestor::GetWeekEnd, &TFullCalendarAncestor::SetWeekEnd)
        .Type(LightDayTypeInfo()->Name)
        // A right click on any child bubbles up to this menu, after the
        // grid's OnDateClick has told a handler which day it was.
        .Property("PopUpMenu", &TControl::GetPopupMenu, &TControl::SetPopupMenu)
        .Property("WeekFromLocale", &TFullCalendarAncestor::GetWeekFromLocale, &TFullCalendarAncestor::SetWeekFromLocale)
        .Default(TValue(false))
        .Property("ShowToday", &TFullCalendarAncestor::GetShowToday, &TFullCalendarAncestor::SetShowToday)
        .Default(TValue(false))
        .Property("TodayColor", &TFullCalendarAncestor::GetTodayColor, &TFullCalendarAncestor::SetTodayColor)
        .Type("TColor")
        .Default(clMaroon)
        .Property("ShowWeekNumbers", &TFullCalendarAncestor::GetShowWeekNumbers,
                  &TFullCalendarAncestor::SetShowWeekNumbers)
        .Default(TValue(false))
        .Property("ShowOtherMonths", &TFullCalendarAncestor::GetShowOtherMonths,
                  &TFullCalendarAncestor::SetShowOtherMonths)
        .Default(TValue(false))
        .Property("MinDate", &TFullCalendarAncestor::GetMinDate, &TFullCalendarAncestor::SetMinDate)
        .Type("TDateTime")
        .Default(0.0)
        .Property("MaxDate", &TFullCalendarAncestor::GetMaxDate, &TFullCalendarAncestor::SetMaxDate)
        .Type("TDateTime")
        .Default(0.0)
        .Creatable()
        .Property("OnChange", &TFullCalendarAncestor::GetOnChange, &TFullCalendarAncestor::SetOnChange)
        .Property("OnDateClick", &TFullCalendarAncestor::GetOnDateClick, &TFullCalendarAncestor::SetOnDateClick)
        .Property("OnDateDblClick", &TFullCalendarAncestor::GetOnDateDblClick, &TFullCalendarAncestor::SetOnDateDblClick)
        .Property("OnEnter", &TFullCalendarAncestor::GetOnEnter, &TFullCalendarAncestor::SetOnEnter)
        .Property("OnExit", &TFullCalendarAncestor::GetOnExit, &TFullCalendarAncestor::SetOnExit)
        .Property("OnListChange", &TFullCalendarAncestor::GetOnListChange, &TFullCalendarAncestor::SetOnListChange)
        .Property("OnPaint", &TFullCalendarAncestor::GetOnPaint, &TFullCalendarAncestor::SetOnPaint)
        .Property("OnClear", &TFullCalendarAncestor::GetOnClear, &TFullCalendarAncestor::SetOnClear)
        .Property("OnDateActivate", &TFullCalendarAncestor::GetOnDateActivate,
                  &TFullCalendarAncestor::SetOnDateActivate)
        .Property("LitColors", &TFullCalendarAncestor::GetLitColors, &TFullCalendarAncestor::SetLitColors)
        .Property("OnDateHint", &TFullCalendarAncestor::GetOnDateHint, &TFullCalendarAncestor::SetOnDateHint);

}  // namespace

}  // namespace Zarcldrr
