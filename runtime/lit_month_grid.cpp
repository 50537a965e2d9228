/*
 * Keeps a month grid's list of lit days, paints each day cell from that list and the weekend set,
 * and turns presses into date events. ListDate, ListDates and UnlistDate touch only the list;
 * AddDate, AddDates and RemoveDate wrap them and then call Change. DrawCell looks its day up in
 * the same list at each paint. MouseDown records the press, and DbClick finds its cell from that
 * record, so it relies on a press having come first. The static constants at the end register the
 * types and published properties before the program uses them.
 */
#include "runtime/lit_month_grid.h"

#include <cmath>

#include "platform/classes/properties.h"
#include "platform/graphics/theme.h"
#include "platform/system/locale.h"
#include "platform/system/sysutils.h"

namespace Zarcldrr {

using namespace plat;

TCalendarLighted::TCalendarLighted(TComponent* owner) : TCalendar(owner) {
  FDates = std::make_unique<TListDates>();
  // Zero means "not set" only here: SetColorLight(0) later stores black and the field keeps it.
  if (FColorLight == 0) FColorLight = kDefaultColorLight;
  if (FColorLightSelect == 0) FColorLightSelect = kDefaultColorLightSelect;
  if (FColorLightSunday == 0) FColorLightSunday = kDefaultColorLightSunday;
  if (FColorSunday == 0) FColorSunday = kDefaultColorSunday;
  if (FWeekEnd.Empty()) FWeekEnd = kDefaultWeekEnd;
  // The published default of StartOfWeek and DefaultStartOfWeek use the same 1, so the three
  // change together.
  if (GetStartOfWeek() == 0) SetStartOfWeek(1);
  SetWidth(122);
  SetHeight(115);
  SetOnDblClick(TNotifyEvent(this, &TCalendarLighted::DbClick));
}

TCalendarLighted::~TCalendarLighted() { FDates.reset(); }

void TCalendarLighted::AddDate(TDateTime D) {
  ListDate(D);
  // Change runs even when the list stayed as it was, for a day already listed or a D of 0.0.
  Change();
}

void TCalendarLighted::AddDates(std::span<const TDateTime> Dates) {
  ListDates(Dates);
  Change();
}

void TCalendarLighted::RemoveDate(TDateTime D) {
  UnlistDate(D);
  Change();
}

bool TCalendarLighted::ListDate(TDateTime D) {
  // Exactly 0.0 is no date at all; any other value of day 0 is a real date.
  if (D == 0.0) return false;
  // AddDate leaves the list ascending.
  return FDates->AddDate(D);
}

int TCalendarLighted::ListDates(std::span<const TDateTime> Dates) {
  int added = 0;
  for (TDateTime D : Dates)
    if (D != 0.0 && FDates->AddDateFast(D)) ++added;
  // AddDateFast appends without sorting, so the order is restored here, once for the batch. For
  // 45002.25, 45000 and 45002.75 the list ends as 45000, 45002 and the result is 2, the third
  // being a day already listed.
  FDates->SortAsDate();
  return added;
}

// Unlike ListDate this does not turn 0.0 away: it unlists day 0, which a value such as 0.5 may
// have listed.
bool TCalendarLighted::UnlistDate(TDateTime D) { return FDates->RemoveDate(D); }

void TCalendarLighted::Clear() { FDates->Clear(); }

bool TCalendarLighted::DateIsInList(TDateTime D) const {
  // D != D holds only for NaN. Other values are looked up by their floor: 0.5 as day 0, -1.5 as
  // day -2.
  if (D == 0.0 || D != D) return false;
  return FDates->DateIsInList(D);
}

TDateTime TCalendarLighted::GetDateFromList(int Index) const { return FDates->GetDate(Index); }

int TCalendarLighted::CountDate() const { return FDates->Count(); }

void TCalendarLighted::GetLastClick(TMouseButton& Button, TShiftState& Shift, int& X, int& Y) const {
  Button = FLastButton;
  Shift = FLastShift;
  X = FLastX;
  Y = FLastY;
}

// StrToDate reports unreadable text by throwing, and any exception becomes false. D is overwritten
// even on failure; test the result, not D, since 0.0 can also be a date that was read.
bool TCalendarLighted::StringIsDataVal(const std::string& S, TDateTime& D) const {
  D = 0.0;
  try {
    D = StrToDate(S);
    return true;
  } catch (...) {
    D = 0.0;
    return false;
  }
}

TLightDay TCalendarLighted::EffectiveWeekEnd() const {
  // A WeekEnd set by hand to Sunday and Saturday equals the default, so the locale replaces it
  // too. The mask keeps the seven day bits; a value of 96 (32 + 64) gives FriDay and SaturDay.
  if (GetWeekFromLocale() && FWeekEnd == kDefaultWeekEnd)
    return TLightDay::FromBits(static_cast<std::uint8_t>(FormatSettings().WeekEndDays & 0x7F));
  return FWeekEnd;
}

bool TCalendarLighted::CellAt(int X, int Y, int& Col, int& Row) const {
  // A week-number column or a right-to-left layout moves the days away from
  // the whole-width rule; the grid's own hit test knows where they are.
  if (GetShowWeekNumbers() || GetRightToLeft()) {
    MouseToCell(X, Y, Col, Row);
    return Col >= 0;
  }
  // Integer division drops the remainder: a width of 122 gives columns of 17 pixels, so X = 40
  // falls in column 2. A width under 7 gives 0 and is refused below, before it could divide.
  const int colWidth = GetWidth() / 7;
  const int rowPitch = GetDefaultRowHeight() + GetGridLineWidth();
  if (colWidth <= 0 || rowPitch <= 0) return false;
  Col = X / colWidth;
  Row = Y / rowPitch;
  return true;
}

void TCalendarLighted::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  const TRect rect = ARect;
  const std::string S = GetCellText(ACol, ARow);
  int dayOfMonth = 0;
  if (!TryStrToInt(S, dayOfMonth)) {  // day names, cells outside the month
    TCalendar::DrawCell(ACol, ARow, rect, AState);
    return;
  }
  // A day cell is painted whole below, over anything the plain grid would
  // paint first: only its brush and font are taken.
  PrepareCell(AState);
  const TDateTime D = EncodeDate(static_cast<std::uint16_t>(GetDateElement(1)),
                                 static_cast<std::uint16_t>(GetDateElement(2)),
                                 static_cast<std::uint16_t>(dayOfMonth));
  // DayOfWeek counts from 1 for Sunday, so a Saturday, 7, becomes ordinal 6, SaturDay.
  const auto W = static_cast<TDayOfWeek>(DayOfWeek(D) - 1);
  const bool weekend = EffectiveWeekEnd().Contains(W);
  // The cell's day itself, which on 30 December 1899 is the value 0.0.
  const bool lit = FDates->DateIsInList(D);
  const bool selected = AState.Contains(gdSelected);

  TCanvas* canvas = GetCanvas();
  TBrush* brush = canvas->GetBrush();
  // A colour left at its default follows the theme; one the user set wins.
  TTheme& theme = CurrentTheme();
  const TColor colorLight = theme.Pick(crLit, FColorLight, kDefaultColorLight);
  const TColor colorLightSelect = theme.Pick(crLitSelect, FColorLightSelect, kDefaultColorLightSelect);
  const TColor colorLightSunday = theme.Pick(crLitWeekend, FColorLightSunday, kDefaultColorLightSunday);
  const TColor colorSunday = theme.Pick(crWeekend, FColorSunday, kDefaultColorSunday);
  // Cells the table leaves "as painted" keep the inherited brush colour.
  std::string shown = S;
  // Must come before the fill is chosen, because a greyed cell skips it. The text is measured and
  // drawn from shown, the copy passed here, not from S.
  const bool greyed = PrepareGreyedCell(ACol, ARow, AState, shown);
  if (greyed) {
    // Out of reach: the grid's greyed plain cell, neither lit nor weekend.
  } else if (!weekend) {
    // A selected day that is not lit keeps the brush PrepareCell left, on weekdays and weekends
    // alike.
    if (!selected) brush->SetColor(lit ? colorLight : GetColor());
    else if (lit) brush->SetColor(colorLightSelect);
  } else if (GetEnabled()) {
    // Reached only while the grid is enabled: a disabled grid leaves weekend days, lit ones
    // included, with the prepared brush, while lit weekdays keep their lit colour.
    if (!selected) brush->SetColor(lit ? colorLightSunday : colorSunday);
    else if (lit) brush->SetColor(colorLightSelect);
  }
  // Any font colour other than clWindowText counts as the user's choice and stays. A lit weekend
  // day takes the lit text colour.
  if (!greyed && !selected && GetEnabled() && (lit || weekend) && GetFont()->GetColor() == clWindowText)
    canvas->GetFont()->SetColor(theme.Role(lit ? crLitText : crWeekendText));
  // Classic: TextRect fills the cell with the brush before the text. Flat
  // themes lay the cell's shape first and the text over it.
  if (!theme.IsClassic()) {
    theme.DrawCell(canvas, rect, brush->GetColor(), selected);
    // With a clear brush, TextRect does not fill over the shape just drawn.
    brush->SetStyle(bsClear);
  }
  const int x = rect.Left + (rect.Right - rect.Left - canvas->TextWidth(shown)) / 2;
  const int y = rect.Top + (rect.Bottom - rect.Top - canvas->TextHeight(shown)) / 2;
  canvas->TextRect(rect, x, y, shown);
}

void TCalendarLighted::Change() { TCalendar::Change(); }

void TCalendarLighted::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Recorded before the base call, so handlers it runs can already read this press through
  // GetLastClick, and presses outside the days are recorded too.
  FLastX = X;
  FLastY = Y;
  FLastShift = Shift;
  FLastButton = Button;
  // A handler may free the grid, so the tracker is asked after each call that can run one, before
  // any member is touched.
  TControlTracker alive(this);
  TCalendar::MouseDown(Button, Shift, X, Y);
  if (alive.Deleted()) return;

  int col = 0, row = 0;
  if (!CellAt(X, Y, col, row)) return;
  const std::string T = Trim(GetCellText(col, row));
  // Row 0 holds the day names, which are not empty but are no dates.
  if (T.empty() || row == 0) return;
  // Both limits at 0 mean no limits, and the range test is skipped.
  if ((GetMinDate() != 0 || GetMaxDate() != 0) && !DateInRange(CellDate(col, row))) return;

  std::uint16_t year = 0, month = 0, day = 0;
  // Only year and month are used; the day comes from the cell. With a calendar date of 15 March
  // 2024, a press on "7" reports 7 March 2024.
  DecodeDate(GetCalendarDate(), year, month, day);
  if (FOnDateClick.Assigned()) {
    const int clickedDay = StrToInt(Trim(GetCellText(col, row)));
    FOnDateClick(this, EncodeDate(year, month, static_cast<std::uint16_t>(clickedDay)), Button);
    if (alive.Deleted()) return;
  }
  Invalidate();
}

void TCalendarLighted::DbClick(TObject* /*Sender*/) {
  TMouseButton button;
  TShiftState shift;
  int x = 0, y = 0;
  GetLastClick(button, shift, x, y);
  int col = 0, row = 0;
  if (!CellAt(FLastX, FLastY, col, row)) return;
  const std::string S = GetCellText(col, row);
  // The cell only decides whether to fire; the date sent is the grid's current one. Firing is the
  // last step, so a handler that frees the grid does no harm here.
  if (!S.empty() && row != 0 && FOnDateDblClick.Assigned()) FOnDateDblClick(this, GetCalendarDate());
}

// Other units declare TLightDay properties during their own static
// initialisation, which may come first.
const plat::TTypeInfo* LightDayTypeInfo() {
  // A local static is set up on the first call, whichever unit makes it, and registers just once.
  // The names follow the ordinals of TDayOfWeek.
  static const plat::TTypeInfo* info = plat::RegisterSetType<TDayOfWeek, std::uint8_t>(
      "TLightDay", {"SunDay", "Monday", "TuesDay", "WednesDay", "ThursDay", "FriDay", "SaturDay"});
  return info;
}

namespace {

const TTypeInfo* const kDayOfWeekType = RegisterEnumType<TDayOfWeek>(
    "TDayOfWeek", {"SunDay", "Monday", "TuesDay", "WednesDay", "ThursDay", "FriDay", "SaturDay"});
const TTypeInfo* const kLightDayType = LightDayTypeInfo();
// The value is only a holder that makes the registrations run at start-up. Constants of one unit
// are initialised from top to bottom, so the types are known before the class below is declared.
const bool kDateEvents = [] {
  plat::RegisterEventType<TDateNotifyEvent>("TDateNotifyEvent");
  plat::RegisterEventType<TDateMouseNotifyEvent>("TDateMouseNotifyEvent");
  return true;
}();

// The colour defaults are the constants the constructor assigns; keep the declared and assigned
// values equal.
const TClassInfo& kCalendarLightedClass =
    DeclareClass<TCalendarLighted, TCalendar>("TCalendarLighted")
        .Property("ColorLight", &TCalendarLighted::GetColorLight, &TCalendarLighted::SetColorLight)
        .Type("TColor")
        .Default(kDefaultColorLight)
        .Property("ColorLightSelect", &TCalendarLighted::GetColorLightSelect,
                  &TCalendarLighted::SetColorLightSelect)
        .Type("TColor")
        .Default(kDefaultColorLightSelect)
        .Property("ColorLightSunday", &TCalendarLighted::GetColorLightSunday,
                  &TCalendarLighted::SetColorLightSunday)
        .Type("TColor")
        .Default(kDefaultColorLightSunday)
        .Property("ColorSunday", &TCalendarLighted::GetColorSunday, &TCalendarLighted::SetColorSunday)
        .Type("TColor")
        .Default(kDefaultColorSunday)
        .Property("StartOfWeek", &TCalendarLighted::GetStartOfWeek, &TCalendarLighted::SetStartOfWeek)
        .Default(1)
        .Property("DefaultRowHeight", &TCalendarLighted::GetDefaultRowHeight,
                  &TCalendarLighted::SetDefaultRowHeight)
        .Default(24)
        .Property("WeekEnd", &TCalendarLighted::GetWeekEnd, &TCalendarLighted::SetWeekEnd)
        .Creatable()
        .Property("OnDateClick", &TCalendarLighted::GetOnDateClick, &TCalendarLighted::SetOnDateClick)
        .Property("OnDateDblClick", &TCalendarLighted::GetOnDateDblClick, &TCalendarLighted::SetOnDateDblClick);

}  // namespace

}  // namespace Zarcldrr
