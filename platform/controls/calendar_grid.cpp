#include "platform/controls/calendar_grid.h"

#include <algorithm>

#include "platform/classes/properties.h"
#include "platform/controls/accessible.h"
#include "platform/system/exceptions.h"
#include "platform/system/locale.h"
#include "platform/system/sysutils.h"

namespace plat {

namespace {

constexpr int kCols = 7;
constexpr int kRows = 7;
constexpr const char* kElementNames[] = {"", "Year", "Month", "Day"};

}  // namespace

TCalendar::TCalendar(TComponent* owner) : TCustomControl(owner) {
  SetTabStop(true);
  FDate = Date();
  UpdateCalendar();
  SetBounds(GetLeft(), GetTop(), 230, 160);
}

TCalendar::~TCalendar() = default;

// ---------------------------------------------------------------- the date

TDateTime TCalendar::CheckedDate(int year, int month, int day, int changedIndex) {
  TDateTime d = 0;
  if (!TryEncodeDate(year, month, day, d)) {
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
  static const TDateTime afterLast = EncodeDate(9999, 12, 31) + 1;
  // Written so that NaN fails too.
  if (!(value >= first && value < afterLast))
    throw EConvertError(Format("Invalid calendar date %g: not within the years 1 to 9999", {value}));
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
  if (HasState(csLoading)) {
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
  FDate = CheckedDate(y, m, d, index);
  UpdateCalendar();
  Change();
}

void TCalendar::Loaded() {
  TCustomControl::Loaded();
  if (!FLoadPending) return;
  FLoadPending = false;
  FDate = CheckedDate(FLoadYear, FLoadMonth, FLoadDay, 0);
  UpdateCalendar();
  Change();
}

void TCalendar::UpdateCalendar() {
  std::uint16_t y, m, d;
  DecodeDate(FDate, y, m, d);
  FYear = y;
  FMonth = m;
  FDay = d;
  FDaysInMonth = DaysInAMonth(y, m);
  int firstWeekday = DayOfWeek(EncodeDate(y, m, 1)) - 1;  // 0 Sunday
  FFirstCol = (firstWeekday - FStartOfWeek + kCols) % kCols;
  Invalidate();
}

void TCalendar::SetStartOfWeek(int value) {
  value %= kCols;
  if (value < 0) value += kCols;
  if (value == FStartOfWeek) return;
  FStartOfWeek = value;
  UpdateCalendar();
}

void TCalendar::SetUseCurrentDate(bool value) {
  if (value == FUseCurrentDate) return;
  FUseCurrentDate = value;
  if (value) SetCalendarDate(Date());
}

void TCalendar::Change() {
  AccessibleNotify(this, TAccessibleEvent::SelectionChanged);
  if (FOnChange) FOnChange(this);
}

void TCalendar::SelectDay(int day) {
  if (FReadOnly || day < 1 || day > FDaysInMonth) return;
  SetDateElement(3, day);
}

void TCalendar::SelectMonth(int year, int month) {
  if (FReadOnly) return;
  if (month < 1) {
    month += 12;
    --year;
  } else if (month > 12) {
    month -= 12;
    ++year;
  }
  if (year < 1 || year > 9999) return;  // no month to show there
  const int day = std::min(FDay, static_cast<int>(DaysInAMonth(year, month)));
  // The elements change together and OnChange fires once, for the date
  // they make: a reader never sees a month with the old year.
  FDate = CheckedDate(year, month, day, 0);
  UpdateCalendar();
  Change();
}

// ---------------------------------------------------------------- cells

int TCalendar::CellDay(int col, int row) const {
  if (col < 0 || col >= kCols || row < 1 || row >= kRows) return 0;
  int day = (row - 1) * kCols + col - FFirstCol + 1;
  return day >= 1 && day <= FDaysInMonth ? day : 0;
}

void TCalendar::DayCell(int day, int& col, int& row) const {
  int index = FFirstCol + day - 1;
  col = index % kCols;
  row = index / kCols + 1;
}

std::string TCalendar::GetCellText(int col, int row) const {
  if (col < 0 || col >= kCols || row < 0 || row >= kRows) return {};
  if (row == 0) return FormatSettings().ShortDayNames[static_cast<std::size_t>((FStartOfWeek + col) % kCols + 1)];
  int day = CellDay(col, row);
  return day ? IntToStr(day) : std::string();
}

TRect TCalendar::CellRect(int col, int row) const {
  if (col < 0 || col >= kCols || row < 0 || row >= kRows) return {};
  return Bounds(col * (FDefaultColWidth + FGridLineWidth), row * (FDefaultRowHeight + FGridLineWidth),
                FDefaultColWidth, FDefaultRowHeight);
}

void TCalendar::MouseToCell(int x, int y, int& col, int& row) const {
  col = row = -1;
  int colStep = FDefaultColWidth + FGridLineWidth, rowStep = FDefaultRowHeight + FGridLineWidth;
  // A grid too small for any cell has none to hit.
  if (x < 0 || y < 0 || colStep <= 0 || rowStep <= 0) return;
  int c = x / colStep, r = y / rowStep;
  // A point on a grid line or in the slack right of or below the cells hits no cell.
  if (c >= kCols || r >= kRows || x % colStep >= FDefaultColWidth || y % rowStep >= FDefaultRowHeight) return;
  col = c;
  row = r;
}

// ---------------------------------------------------------------- geometry

int TCalendar::FittedRowHeight() const { return std::max(0, (GetHeight() - 6 * FGridLineWidth) / kRows); }

void TCalendar::FitCells() {
  FDefaultColWidth = std::max(0, (GetWidth() - 6 * FGridLineWidth) / kCols);
  FDefaultRowHeight = FittedRowHeight();
}

void TCalendar::BoundsChanged(bool moved, bool resized) {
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
  DayCell(FDay, selCol, selRow);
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
  if (FGridLineWidth > 0) {
    int colStep = FDefaultColWidth + FGridLineWidth, rowStep = FDefaultRowHeight + FGridLineWidth;
    int right = kCols * colStep - FGridLineWidth, bottom = kRows * rowStep - FGridLineWidth;
    canvas->GetBrush()->SetColor(clBtnFace);
    canvas->GetBrush()->SetStyle(bsSolid);
    for (int i = 1; i < kCols; ++i) {
      int x = i * colStep - FGridLineWidth;
      canvas->FillRect(Rect(x, 0, x + FGridLineWidth, bottom));
    }
    for (int i = 1; i < kRows; ++i) {
      int y = i * rowStep - FGridLineWidth;
      canvas->FillRect(Rect(0, y, right, y + FGridLineWidth));
    }
  }
  if (focused) DrawFocusRect(canvas, CellRect(selCol, selRow));
}

void TCalendar::DrawFocusRect(TCanvas* canvas, TRect r) {
  // One pixel inside the cell, every other pixel inverted: it shows on any
  // cell colour a descendant paints.
  r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  if (r.Width() < 2 || r.Height() < 2) return;
  auto invert = [&](int x, int y) {
    TColor c = canvas->GetPixel(x, y);
    if (c != clNone) canvas->SetPixel(x, y, static_cast<TColor>(ColorToRGB(c) ^ 0x00FFFFFF));
  };
  auto dot = [&](int x, int y) {
    if ((x + y) % 2 == 0) invert(x, y);
  };
  for (int x = r.Left; x < r.Right; ++x) {
    dot(x, r.Top);
    dot(x, r.Bottom - 1);
  }
  for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
    dot(r.Left, y);
    dot(r.Right - 1, y);
  }
}

void TCalendar::WMSetFocus(TMessage& m) {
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
  TColor back, text;
  if (AState.Contains(gdFixed)) {
    back = clBtnFace;
    text = clBtnText;
  } else if (AState.Contains(gdSelected)) {
    back = clHighlight;
    text = clHighlightText;
  } else {
    back = GetColor();
    text = GetFont()->GetColor();
  }
  if (!GetEnabled()) text = clGrayText;
  canvas->GetBrush()->SetColor(back);
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetFont()->SetColor(text);
}

void TCalendar::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  PrepareCell(AState);
  TCanvas* canvas = GetCanvas();
  std::string s = GetCellText(ACol, ARow);
  if (s.empty()) {
    canvas->FillRect(ARect);
    return;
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
    if (int day = CellDay(col, row)) {
      // The handler of OnChange may free the grid.
      TControlTracker alive(this);
      SelectDay(day);
      if (alive.Deleted()) return;
    }
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TCalendar::KeyDown(unsigned short& key, TShiftState shift) {
  TControlTracker alive(this);
  TCustomControl::KeyDown(key, shift);
  if (alive.Deleted()) return;
  const bool ctrl = shift.Contains(ssCtrl);
  int step = 0;
  switch (key) {
    case VK_LEFT: step = -1; break;
    case VK_RIGHT: step = 1; break;
    case VK_UP: step = -kCols; break;
    case VK_DOWN: step = kCols; break;
    case VK_PRIOR: return ctrl ? SelectMonth(FYear - 1, FMonth) : SelectMonth(FYear, FMonth - 1);
    case VK_NEXT: return ctrl ? SelectMonth(FYear + 1, FMonth) : SelectMonth(FYear, FMonth + 1);
    case VK_HOME:
      if (FDay != 1) SelectDay(1);
      return;
    case VK_END:
      if (FDay != FDaysInMonth) SelectDay(FDaysInMonth);
      return;
    default: return;
  }
  // A move that would leave the shown month does nothing.
  SelectDay(FDay + step);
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
        .Creatable()
        .Property("OnChange", &TCalendar::GetOnChange, &TCalendar::SetOnChange);

}  // namespace plat
