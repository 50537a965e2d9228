#pragma once
#include "runtime/runtime_export.h"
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

/// The self-sizing calendar: a TFullCalendarAncestor that picks the largest font
/// (kMinFontSize to kMaxFontSize points) whose layout fits its height, and its width when
/// the parent fixes it. Most programs use this class.
///
/// \code
/// auto* calendar = new Zarcldrr::TFullCalendarLight(form);  // owned by the form
/// calendar->SetParent(form);
/// calendar->SetAlign(plat::alClient);                       // the font follows the size
/// calendar->AddDate(plat::EncodeDate(2026, 12, 24));
/// \endcode
/// \see examples/minimal_calendar.cpp
class LC_RUNTIME_API TFullCalendarLight : public TFullCalendarAncestor {
 public:
  /// The smallest font size the search takes, in points.
  static constexpr int kMinFontSize = 6;
  /// The largest font size the search takes, in points.
  static constexpr int kMaxFontSize = 51;

  /// Creates the calendar, owned by `owner` (nullptr: the caller frees it).
  explicit TFullCalendarLight(plat::TComponent* owner);

  // The layout height of a hidden composite with this control's font at Size.
  int YSize(int Size);
  // What the search needs of one size's layout: the height it takes and the
  // narrowest width it fits.
  struct TSizeLayout {
    /// The height the layout takes, in pixels.
    int LayoutHeight = 0;
    /// The narrowest width the layout fits, in pixels.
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
  /// Switches the kept layouts on or off (property LayoutCache).
  void SetLayoutCache(bool On);
  // The measurements of a hidden composite at FontSize, with TotalHeight
  // replaced by the height its layout needs.
  TElemSizes SetSizesVsFont(int FontSize);
  /// Searches the font size for the current bounds, then lays the children out.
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
  /// Searches the font size again for the new size.
  void WMSize(plat::TMessage& Message) override;
  /// Paints as the composite does.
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
