#pragma once
#include "platform/controls/controls_export.h"
// TCustomControl: a windowed control that draws itself: WM_PAINT binds its
// Canvas to the paint DC and calls the virtual Paint.
#include <memory>

#include "platform/controls/wincontrol.h"
#include "platform/graphics/canvas.h"

namespace plat {

/// A windowed control with a canvas of its own, painted in Paint().
class LC_CONTROLS_API TCustomControl : public TWinControl {
 public:
  /// Creates the control, owned by `owner`; its canvas takes the control's font.
  explicit TCustomControl(TComponent* owner);
  ~TCustomControl() override;

  // Bound to a DC only while painting; measuring works at any time. Made
  // when first asked for, with the control's font.
  TCanvas* GetCanvas() const;

 protected:
  // Draws the control; the background is already filled with Color.
  virtual void Paint() {}
  void PaintWindow(HDC dc) override;
  void FontChanged() override;

 private:
  mutable std::unique_ptr<TCanvas> FCanvas;
};

}  // namespace plat
