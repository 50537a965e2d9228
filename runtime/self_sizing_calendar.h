#pragma once
// TFullCalendarLight: the composite calendar made to fill its height. On every
// resize it searches for the font size at which the laid-out composite is as
// high as the control, lays the children out at that size and spreads the
// spare pixels between the rows. At the smallest and the largest size it
// takes the height of its layout instead.
#include <array>
#include <cstdint>
#include <string>

#include "runtime/full_calendar.h"

namespace Zarcldrr {

// The outcome of the font search.
enum TResizeState : std::uint8_t { rsMinimal, rsNormal, rsMaximal };

class TFullCalendarLight : public TFullCalendarAncestor {
 public:
  static constexpr int kMinFontSize = 6;
  static constexpr int kMaxFontSize = 51;

  explicit TFullCalendarLight(plat::TComponent* owner);

  // The layout height of a hidden composite with this control's font at Size.
  int YSize(int Size);
  // What the search needs of one size's layout: the height it takes and the
  // narrowest width it fits.
  struct TSizeLayout {
    int LayoutHeight = 0;
    int MinWidth = 0;
  };
  // The layout of a hidden composite at Size, measured once and kept for as
  // long as the font's face and style, the pixels per inch and the locale's
  // day names, month names and short date text stay the same.
  TSizeLayout MeasureSize(int Size);
  // Drops the kept layouts; the next search measures afresh.
  void ForgetLayouts() { FLayoutsValid = false; }
  // Off, every search measures every size it needs on a new hidden
  // composite, as a search without memory does (for comparisons).
  bool GetLayoutCache() const { return FLayoutCache; }
  void SetLayoutCache(bool On);
  // The measurements of a hidden composite at FontSize, with TotalHeight
  // replaced by the height its layout needs.
  TElemSizes SetSizesVsFont(int FontSize);
  void SetElems();
  // The font size (6 to 51) whose layout fits Height. When the parent fixes
  // the width (alClient, alTop, alBottom), the largest size that fits the
  // height and whose minimal width fits Width (6 when none does).
  int OptimalFontSize(TResizeState& State);
  // The width is the parent's to choose, not the control's.
  bool WidthFixedByParent() const;
  // The final placing of the children for the control's height and width.
  void FineElemAlign();

  void Loaded() override;

 protected:
  void WMSize(plat::TMessage& Message) override;
  void WMPaint(plat::TMessage& Message) override;

 private:
  // Everything besides the size that a hidden composite's layout depends on.
  struct TLayoutKey {
    std::string FontName;
    unsigned Style = 0;
    int PixelsPerInch = 0;
    std::array<std::string, 8> DayNames;
    std::array<std::string, 13> MonthNames;
    std::string SampleDate;
    bool WeekNumbers = false;
    bool operator==(const TLayoutKey&) const = default;
  };
  TLayoutKey CurrentLayoutKey() const;
  // Drops the kept layouts when what they depend on changed.
  void CheckLayoutKey();
  // MeasureSize without looking at the key (the caller just did).
  TSizeLayout MeasureKept(int Size);

  std::int32_t FPaintCount = 0;
  bool FLayoutCache = true;
  bool FLayoutsValid = false;
  TLayoutKey FLayoutKey;
  std::array<TSizeLayout, kMaxFontSize + 1> FLayouts{};
};

}  // namespace Zarcldrr
