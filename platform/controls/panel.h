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

enum TBevelCut { bvNone, bvLowered, bvRaised };

/// A windowed container with bevels and a caption.
class LC_CONTROLS_API TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* owner);

  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  TBevelCut GetBevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut cut);
  TBevelCut GetBevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut cut);
  // At least 1 (ERangeError below); past kMaxCoord it is kept at kMaxCoord,
  // as a control's size is, so the frame's insets never overflow.
  int GetBevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int width);
  // At least 0 (ERangeError below); kept at kMaxCoord past it.
  int GetBorderWidth() const { return FBorderWidth; }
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
  explicit TPanel(TComponent* owner);
};

}  // namespace plat
