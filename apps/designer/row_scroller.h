#pragma once
// The vertical scroll bar of a control that draws its own rows (the
// inspector, the component tree): arrows step a row, the track a page, the
// thumb drags. The control paints it and hands it the presses on it.
#include "platform/graphics/canvas.h"
#include "platform/winapi/types.h"

namespace designer {

struct TRowScroller {
  static constexpr int kWidth = 16;

  plat::TRect Bar;  // where the bar stands, client coordinates
  int Rows = 0, Visible = 1, Top = 0;
  int Grab = -1;  // where the thumb was taken while it is dragged, else -1

  bool Shown() const { return Rows > Visible && !Bar.IsEmpty(); }
  int MaxTop() const { return Rows > Visible ? Rows - Visible : 0; }
  plat::TRect Thumb() const;
  void Paint(plat::TCanvas* c) const;
  // The top row a press at `y` on the bar asks for; a press on the thumb
  // starts dragging it and keeps the top.
  int Press(int y);
  // The top row for the mouse at `y` while the thumb is held.
  int Drag(int y) const;
};

}  // namespace designer
