#pragma once
#include "platform/controls/controls_export.h"
// Sizes that several standard controls share, derived from their font.
#include "platform/graphics/font.h"

namespace plat {

// The frame of a one-line text box: a 2-pixel sunken border on each side.
constexpr int kEditBorder = 2;
// Space between the border and the text, above and below.
constexpr int kEditPadding = 2;

// The height a one-line text box (edit, spin box, drop-down list) takes for
// its font: the font's line height plus border and padding. One rule for
// every font and size, so layouts built on it scale with the font.
LC_CONTROLS_API int EditHeightFor(const TFont* font);

}  // namespace plat
