#pragma once
// TFullCalendarLight: the composite calendar made to fill its height. On every
// resize it searches for the font size at which the laid-out composite is as
// high as the control, lays the children out at that size and spreads the
// spare pixels between the rows. At the smallest and the largest size it
// takes the height of its layout instead.
#include <cstdint>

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
  // The measurements of a hidden composite at FontSize, with TotalHeight
  // replaced by the height its layout needs.
  TElemSizes SetSizesVsFont(int FontSize);
  void SetElems();
  // The font size (6 to 51) whose layout fits Height.
  int OptimalFontSize(TResizeState& State);
  // The final placing of the children for the control's height and width.
  void FineElemAlign();

  void Loaded() override;

 protected:
  void WMSize(plat::TMessage& Message) override;
  void WMPaint(plat::TMessage& Message) override;

 private:
  std::int32_t FPaintCount = 0;
};

}  // namespace Zarcldrr
