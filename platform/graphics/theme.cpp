#include "platform/graphics/theme.h"

namespace plat {

namespace {

// A light, flat theme: near-white button faces, mid-grey shadows and a blue
// selection. Every system colour the platform paints with comes from here.
constexpr TColor kPalette[SystemColorCount] = {
    RGB(200, 200, 200),  // clScrollBar
    RGB(58, 110, 165),   // clBackground
    RGB(153, 180, 209),  // clActiveCaption
    RGB(191, 205, 219),  // clInactiveCaption
    RGB(240, 240, 240),  // clMenu
    RGB(255, 255, 255),  // clWindow
    RGB(100, 100, 100),  // clWindowFrame
    RGB(0, 0, 0),        // clMenuText
    RGB(0, 0, 0),        // clWindowText
    RGB(0, 0, 0),        // clCaptionText
    RGB(180, 180, 180),  // clActiveBorder
    RGB(244, 247, 252),  // clInactiveBorder
    RGB(171, 171, 171),  // clAppWorkSpace
    RGB(0, 120, 215),    // clHighlight
    RGB(255, 255, 255),  // clHighlightText
    RGB(240, 240, 240),  // clBtnFace
    RGB(160, 160, 160),  // clBtnShadow
    RGB(109, 109, 109),  // clGrayText
    RGB(0, 0, 0),        // clBtnText
    RGB(67, 78, 84),     // clInactiveCaptionText
    RGB(255, 255, 255),  // clBtnHighlight
    RGB(105, 105, 105),  // cl3DDkShadow
    RGB(227, 227, 227),  // cl3DLight
    RGB(0, 0, 0),        // clInfoText
    RGB(255, 255, 225),  // clInfoBk
    RGB(0, 0, 0),        // index 25 has no colour
    RGB(0, 102, 204),    // clHotLight
    RGB(185, 209, 234),  // clGradientActiveCaption
    RGB(215, 228, 242),  // clGradientInactiveCaption
    RGB(0, 120, 215),    // clMenuHighlight
    RGB(240, 240, 240),  // clMenuBar
};

}  // namespace

TColor ThemeColor(int index) {
  if (index < 0 || index >= SystemColorCount) return clBlack;
  return kPalette[index];
}

void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
  if (canvas == nullptr) return;
  TBrush saved;
  saved.Assign(canvas->GetBrush());
  TBrush* brush = canvas->GetBrush();
  brush->SetStyle(bsSolid);
  for (int i = 0; i < width && !rect.IsEmpty(); ++i) {
    const TRect& r = rect;
    brush->SetColor(topColor);
    canvas->FillRect({r.Left, r.Top, r.Right - 1, r.Top + 1});
    canvas->FillRect({r.Left, r.Top, r.Left + 1, r.Bottom - 1});
    brush->SetColor(bottomColor);
    canvas->FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
    canvas->FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    rect = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  }
  brush->Assign(&saved);
}

void DrawEdge(TCanvas* canvas, TRect& rect, unsigned edge) {
  if (edge & BDR_RAISEDOUTER) Frame3D(canvas, rect, cl3DLight, cl3DDkShadow, 1);
  else if (edge & BDR_SUNKENOUTER) Frame3D(canvas, rect, clBtnShadow, clBtnHighlight, 1);
  if (edge & BDR_RAISEDINNER) Frame3D(canvas, rect, clBtnHighlight, clBtnShadow, 1);
  else if (edge & BDR_SUNKENINNER) Frame3D(canvas, rect, cl3DDkShadow, cl3DLight, 1);
}

}  // namespace plat
