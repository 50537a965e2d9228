#pragma once
#include "platform/graphics/graphics_export.h"
// The theme: the one palette behind the system colours, and the bevel
// painters the standard controls share.
#include "platform/graphics/canvas.h"
#include "platform/graphics/colors.h"

namespace plat {

// The RGB value of system colour index 0..SystemColorCount-1 (black outside).
LC_GRAPHICS_API TColor ThemeColor(int index);

// Draws `width` nested one-pixel rings inside rect: top and left in topColor,
// right and bottom (and the top-right and bottom-left corners) in
// bottomColor, then shrinks rect by width on every side.
LC_GRAPHICS_API void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);

// The classic edge kinds: an outer and an inner ring, each raised or sunken.
inline constexpr unsigned BDR_RAISEDOUTER = 0x1;
inline constexpr unsigned BDR_SUNKENOUTER = 0x2;
inline constexpr unsigned BDR_RAISEDINNER = 0x4;
inline constexpr unsigned BDR_SUNKENINNER = 0x8;
inline constexpr unsigned EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr unsigned EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr unsigned EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr unsigned EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;

// Paints the outer ring then the inner one (each only when asked for) and
// shrinks rect past what it painted. Raised: light above and left, dark below
// and right; sunken the reverse.
LC_GRAPHICS_API void DrawEdge(TCanvas* canvas, TRect& rect, unsigned edge);

}  // namespace plat
