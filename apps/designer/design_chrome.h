#pragma once
// What the designer draws on a designed form without it being part of the
// form: grab handles round the selected controls, icons for components that
// have no window of their own, and the rubber band's edges. They are owned by
// the designer, so form files never see them.
#include "apps/designer/form_designer.h"
#include "platform/controls/customcontrol.h"

namespace designer {

class TGrabHandle : public plat::TCustomControl {
 public:
  static constexpr int kSize = 6;
  // `active` handles size the control; those of a multiple selection only
  // show it.
  TGrabHandle(TComponent* owner, TFormDesigner* designer, TControl* target, THandlePos pos, bool active);
  TControl* Target() const { return FTarget; }
  THandlePos Pos() const { return FPos; }
  bool IsActive() const { return FActive; }
  // Sits on the frame `r` (form coordinates) where its position says.
  void PlaceOn(const TRect& r);

 protected:
  void Paint() override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void MouseMove(plat::TShiftState shift, int x, int y) override;
  void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;

 private:
  TFormDesigner* FDesigner;
  TControl* FTarget;
  THandlePos FPos;
  bool FActive;
  bool FDragging = false;
};

class TComponentIcon : public plat::TCustomControl {
 public:
  TComponentIcon(TComponent* owner, TFormDesigner* designer, TComponent* target);
  TComponent* Target() const { return FTarget; }
  void SetSelected(bool selected);

 protected:
  void Paint() override;
  // A click selects what the icon stands for (Shift adds it); a drag moves it.
  void WndProc(plat::TMessage& m) override;

 private:
  TFormDesigner* FDesigner;
  TComponent* FTarget;
  bool FSelected = false;
};

class TBandEdge : public plat::TCustomControl {
 public:
  explicit TBandEdge(TComponent* owner);
};

}  // namespace designer
