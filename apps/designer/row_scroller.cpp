/*
 * Computes, paints and hit-tests a scroll bar for a list of rows. Paint, Press and Drag all take
 * the thumb's place from Thumb, so what is drawn and what is hit agree. Press and Drag only return
 * a top row; the caller has to store it in Top.
 */
#include "apps/designer/row_scroller.h"

#include <algorithm>

#include "platform/graphics/theme.h"

namespace designer {

using namespace plat;

TRect TRowScroller::Thumb() const {
  if (!Shown()) return {};
  const int track = Bar.Height() - 2 * kWidth;
  // With a 200 pixel track, 50 rows and 10 visible, the thumb is 40 high, and at Top 20 of 40 it
  // starts 80 below the upper arrow. The minimum of 8 keeps it grabbable in long lists.
  const int h = std::max(8, track * Visible / Rows);
  const int top = Bar.Top + kWidth + (track - h) * Top / std::max(1, MaxTop());
  return {Bar.Left, top, Bar.Right, top + h};
}

void TRowScroller::Paint(TCanvas* c) const {
  if (!Shown()) return;
  c->GetBrush()->SetStyle(bsSolid);
  c->GetBrush()->SetColor(clScrollBar);
  c->FillRect(Bar);
  auto face = [c](TRect r) {
    c->GetBrush()->SetColor(clBtnFace);
    c->FillRect(r);
    Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
  };
  auto button = [&](TRect b, bool up) {
    face(b);
    const int cx = (b.Left + b.Right) / 2, cy = (b.Top + b.Bottom) / 2;
    c->GetBrush()->SetColor(clBtnText);
    c->GetPen()->SetColor(clBtnText);
    if (up) c->Polygon({{cx - 4, cy + 2}, {cx + 4, cy + 2}, {cx, cy - 2}});
    else c->Polygon({{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}});
  };
  button({Bar.Left, Bar.Top, Bar.Right, Bar.Top + kWidth}, true);
  button({Bar.Left, Bar.Bottom - kWidth, Bar.Right, Bar.Bottom}, false);
  face(Thumb());
  c->GetBrush()->SetStyle(bsClear);
}

int TRowScroller::Press(int y) {
  const TRect thumb = Thumb();
  int top = Top;
  if (y < Bar.Top + kWidth) top = Top - 1;
  else if (y >= Bar.Bottom - kWidth) top = Top + 1;
  else if (y < thumb.Top) top = Top - Visible;
  else if (y >= thumb.Bottom) top = Top + Visible;
  else Grab = y - thumb.Top;
  return std::clamp(top, 0, MaxTop());
}

int TRowScroller::Drag(int y) const {
  const int track = Bar.Height() - 2 * kWidth - Thumb().Height();
  if (Grab < 0 || track <= 0) return Top;
  const int pos = y - Grab - (Bar.Top + kWidth);
  // Adding half the travel rounds to the nearest row: with 160 pixels and MaxTop 40, pos 5 gives
  // row 1, pos 6 row 2.
  return std::clamp((pos * MaxTop() + track / 2) / track, 0, MaxTop());
}

}  // namespace designer
