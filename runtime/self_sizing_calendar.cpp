#include "runtime/self_sizing_calendar.h"

#include <algorithm>
#include <array>
#include <memory>

#include "platform/classes/properties.h"
#include "platform/controls/application.h"
#include "platform/system/locale.h"
#include "platform/system/sysutils.h"

namespace Zarcldrr {

using namespace plat;

namespace {

// A composite that is never shown, measured with another font size. Without
// a parent it never gets a window, so making one costs no window work.
std::unique_ptr<TFullCalendarAncestor> HiddenComposite(TFullCalendarLight* owner, int size) {
  auto hidden = std::make_unique<TFullCalendarAncestor>(owner);
  hidden->SetVisible(false);
  // The font at its final size goes in with one change, so the children
  // follow it once rather than once for the face and again for the size.
  TFont font;
  font.Assign(owner->GetFont());
  font.SetSize(size);
  hidden->GetFont()->Assign(&font);
  hidden->SetParentFont(false);
  hidden->SetShowWeekNumbers(owner->GetShowWeekNumbers());
  return hidden;
}

}  // namespace

TFullCalendarLight::TFullCalendarLight(TComponent* owner) : TFullCalendarAncestor(owner) { FPaintCount = 0; }

int TFullCalendarLight::YSize(int Size) {
  auto hidden = HiddenComposite(this, Size);
  hidden->SetElems();
  return hidden->GetLayoutHeight();
}

TElemSizes TFullCalendarLight::SetSizesVsFont(int FontSize) {
  auto hidden = HiddenComposite(this, FontSize);
  TElemSizes R = hidden->SetSizesVsFont(FontSize);
  hidden->SetElems();
  R.TotalHeight = static_cast<std::uint16_t>(hidden->GetLayoutHeight());
  return R;
}

void TFullCalendarLight::SetElems() { TFullCalendarAncestor::SetElems(); }

TFullCalendarLight::TLayoutKey TFullCalendarLight::CurrentLayoutKey() const {
  TLayoutKey key;
  key.FontName = GetFont()->GetName();
  key.Style = GetFont()->GetStyle().Bits();
  key.PixelsPerInch = GetPixelsPerInch();
  const TFormatSettings& fs = FormatSettings();
  key.DayNames = fs.ShortDayNames;
  key.MonthNames = fs.LongMonthNames;
  key.SampleDate = DateToStr(EncodeDate(2000, 12, 31));
  key.WeekNumbers = GetShowWeekNumbers();
  return key;
}

void TFullCalendarLight::SetLayoutCache(bool On) {
  FLayoutCache = On;
  FLayoutsValid = false;
}

void TFullCalendarLight::CheckLayoutKey() {
  if (!FLayoutCache) return;
  TLayoutKey key = CurrentLayoutKey();
  if (FLayoutsValid && key == FLayoutKey) return;
  FLayoutKey = std::move(key);
  FLayouts = {};
  FLayoutsValid = true;
}

TFullCalendarLight::TSizeLayout TFullCalendarLight::MeasureSize(int Size) {
  CheckLayoutKey();
  return MeasureKept(Size);
}

TFullCalendarLight::TSizeLayout TFullCalendarLight::MeasureKept(int Size) {
  Size = std::clamp(Size, static_cast<int>(kMinFontSize), static_cast<int>(kMaxFontSize));
  if (FLayoutCache && FLayoutsValid && FLayouts[Size].LayoutHeight != 0) return FLayouts[Size];
  auto hidden = HiddenComposite(this, Size);
  hidden->SetElems();
  TSizeLayout m{hidden->GetLayoutHeight(), hidden->GetMinWidth()};
  if (FLayoutCache && FLayoutsValid) FLayouts[Size] = m;
  return m;
}

bool TFullCalendarLight::WidthFixedByParent() const {
  const TAlign a = GetAlign();
  return GetParent() && (a == alClient || a == alTop || a == alBottom);
}

int TFullCalendarLight::OptimalFontSize(TResizeState& State) {
  CheckLayoutKey();
  // H[s] for sizes 6..51, measured the first time the search needs it.
  std::array<int, kMaxFontSize + 1> H{};
  const int height = GetHeight();
  int s = kMinFontSize;
  bool found = false;
  while (s <= kMaxFontSize - 1 && !found) {
    if (H[s] == 0) H[s] = MeasureKept(s).LayoutHeight;
    if (H[s + 1] == 0) H[s + 1] = MeasureKept(s + 1).LayoutHeight;
    if (s == kMinFontSize && height < H[kMinFontSize]) {
      found = true;
    } else if (s == kMaxFontSize - 1 && height > H[kMaxFontSize - 1]) {
      s = kMaxFontSize;
    } else if (H[s] <= height && height <= H[s + 1]) {
      found = true;
    } else {
      ++s;
    }
  }
  State = s == kMinFontSize ? rsMinimal : s == kMaxFontSize ? rsMaximal : rsNormal;
  if (WidthFixedByParent()) {
    // A layout wider than the parent gives would stick out past its edge.
    const int width = GetWidth();
    int fits = s;
    while (fits > kMinFontSize && MeasureKept(fits).MinWidth > width) --fits;
    if (fits != s) {
      s = fits;
      State = s == kMinFontSize && height < H[kMinFontSize] ? rsMinimal : rsNormal;
    }
  }
  return s;
}

void TFullCalendarLight::WMSize(TMessage& Message) {
  TResizeState state = rsNormal;
  const int size = OptimalFontSize(state);
  GetFont()->SetSize(size);
  if (state == rsMinimal || state == rsMaximal) {
    SetElems();
    // With a window this delivers a nested WM_SIZE that runs the whole
    // sequence for the new height before this one goes on.
    SetHeight(GetLayoutHeight());
  }
  // The minimal width of the layout about to be applied: the one the last
  // layout recorded belongs to another size.
  const int minWidth = MeasureKept(size).MinWidth;
  if (!WidthFixedByParent() && minWidth > GetWidth()) SetWidth(minWidth);
  TFullCalendarAncestor::WMSize(Message);
  FineElemAlign();
  if (UseRightToLeftReading()) MirrorLayout();
  Invalidate();
}

void TFullCalendarLight::FineElemAlign() {
  TEdit* edit = DateEdit();
  TComboBox* combo = MonthCombo();
  TSpinEdit* spin = YearSpin();
  TCalendarLighted* grid = Calendar();
  const int height = GetHeight();
  const int width = GetWidth();

  grid->SetHeight(7 * (grid->GetHeight() / 7) + 3);
  auto spare = [&] {
    return height - grid->GetHeight() - edit->GetHeight() - combo->GetHeight() - spin->GetHeight() - 6;
  };
  int Spare = spare();
  // Lower the grid a week row at a time; at 3 pixels it cannot shrink further
  // and the rows simply overlap the bottom.
  while (Spare < 0 && grid->GetHeight() - 7 >= 3) {
    grid->SetHeight(grid->GetHeight() - 7);
    Spare = spare();
  }
  const int c = Spare / 5;
  const int r = Spare % 5;
  static constexpr int kA[5] = {1, 0, 1, 2, 2};
  static constexpr int kB[5] = {1, 2, 1, 1, 2};
  const int A = r >= 0 ? kA[r] : kA[0];
  const int B = r >= 0 ? kB[r] : kB[0];

  edit->SetTop(c + 2);
  ArrowButton(1)->SetTop(edit->GetTop());
  ArrowButton(2)->SetTop(edit->GetTop());
  grid->SetTop(edit->GetTop() + edit->GetHeight() + c);
  combo->SetTop(grid->GetTop() + grid->GetHeight() + c + A);
  ArrowButton(4)->SetTop(combo->GetTop());
  ArrowButton(3)->SetTop(combo->GetTop());
  spin->SetTop(combo->GetTop() + combo->GetHeight() + c + B);
  ArrowButton(5)->SetTop(spin->GetTop());
  ArrowButton(6)->SetTop(spin->GetTop());

  // Whole columns: seven days, and the week numbers when shown.
  const int columns = GetShowWeekNumbers() ? 8 : 7;
  if (columns * ((grid->GetWidth() - 3) / columns) + 2 * columns <= width)
    grid->SetWidth(columns * ((width - 7) / columns) + 3);

  grid->SetLeft((width - grid->GetWidth()) / 2);
  ArrowButton(2)->SetLeft(grid->GetLeft());
  ArrowButton(4)->SetLeft(grid->GetLeft());
  ArrowButton(6)->SetLeft(grid->GetLeft());
  TButPanel* nextDay = ArrowButton(1);
  nextDay->SetLeft(grid->GetLeft() + grid->GetWidth() - nextDay->GetWidth());
  ArrowButton(3)->SetLeft(nextDay->GetLeft());
  ArrowButton(5)->SetLeft(nextDay->GetLeft());
  edit->SetLeft((width - edit->GetWidth()) / 2 - 2);
  combo->SetLeft(edit->GetLeft());
  spin->SetLeft(edit->GetLeft());
}

void TFullCalendarLight::WMPaint(TMessage& Message) {
  if (FPaintCount == 0) {
    TMessage size;
    size.Msg = WM_SIZE;
    size.WParam = SIZE_RESTORED;
    size.LParam = MakeLParam(GetWidth() & 0xFFFF, GetHeight() & 0xFFFF);
    FPaintCount += 1000;
    WMSize(size);
  }
  TFullCalendarAncestor::WMPaint(Message);
}

void TFullCalendarLight::Loaded() {
  SetElems();
  if (GetMinWidth() > GetWidth()) SetWidth(GetMinWidth());
  Invalidate();
  Application().ProcessMessages();
  TFullCalendarAncestor::Loaded();
}

namespace {

const TClassInfo& kFullCalendarLightClass =
    DeclareClass<TFullCalendarLight, TFullCalendarAncestor>("TFullCalendarLight")
        .Property("Align", &TFullCalendarLight::GetAlign, &TFullCalendarLight::SetAlign)
        .Default(alNone)
        .Creatable();

}  // namespace

}  // namespace Zarcldrr
