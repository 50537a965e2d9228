#pragma once
#include "platform/controls/controls_export.h"
// TCustomPanel / TPanel: a container drawn as a bevelled box with a caption.
//
// From the outside in: the outer bevel (BevelWidth rings), BorderWidth rings
// in Color, the inner bevel (BevelWidth rings), then the face in Color with
// the caption centred vertically and placed by Alignment. Aligned children
// share what is left inside the bevels and the border.
#include "platform/controls/customcontrol.h"

namespace plat {

/// A bevel: none, lowered or raised.
enum TBevelCut { bvNone, bvLowered, bvRaised };

/// A windowed container with bevels and a caption.
class LC_CONTROLS_API TCustomPanel : public TCustomControl {
 public:
  /// Creates the panel, owned by `owner`.
  explicit TCustomPanel(TComponent* owner);

  /// Where the caption sits (property Alignment).
  TAlignment GetAlignment() const { return FAlignment; }
  /// Sets Alignment and repaints.
  void SetAlignment(TAlignment alignment);
  /// The inner bevel (property BevelInner).
  TBevelCut GetBevelInner() const { return FBevelInner; }
  /// Sets BevelInner and repaints.
  void SetBevelInner(TBevelCut cut);
  /// The outer bevel (property BevelOuter).
  TBevelCut GetBevelOuter() const { return FBevelOuter; }
  /// Sets BevelOuter and repaints.
  void SetBevelOuter(TBevelCut cut);
  // At least 1 (ERangeError below); past kMaxCoord it is kept at kMaxCoord,
  // as a control's size is, so the frame's insets never overflow.
  int GetBevelWidth() const { return FBevelWidth; }
  /// Sets BevelWidth (pixels, at least 1: ERangeError otherwise) and repaints.
  void SetBevelWidth(int width);
  // At least 0 (ERangeError below); kept at kMaxCoord past it.
  int GetBorderWidth() const { return FBorderWidth; }
  /// Sets BorderWidth (pixels, not negative: ERangeError otherwise) and repaints.
  void SetBorderWidth(int width);

  // The client rectangle less both bevels and the border.
  TRect GetAlignRect() const override;

 protected:
  void Paint() override;

 private:
  // A change of the frame moves the aligned children and repaints.
  void FrameChanged();

  TAlignment FAlignment = taCenter;
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
};

/// The panel a program or a form file places.
class LC_CONTROLS_API TPanel : public TCustomPanel {
 public:
  /// Creates the panel, owned by `owner`.
  explicit TPanel(TComponent* owner);
};

}  // namespace plat
