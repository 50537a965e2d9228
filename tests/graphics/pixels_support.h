#pragma once
// Pictures of pixels for the drawing tests: a bitmap as rows of characters,
// one character per colour, so that an expected image reads as ASCII art.
#include <map>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace plat::test {

// Each pixel becomes the key's character of its colour, '?' for any other.
std::vector<std::string> Picture(const TBitmap& bitmap, const std::map<TColor, char>& legend);

// A white bitmap of the given size.
void Blank(TBitmap& bitmap, int width, int height, TColor color = clWhite);

// Pixels that differ from `background` inside and outside a rectangle.
struct TInkCount {
  int Inside = 0;
  int Outside = 0;
};
TInkCount CountInk(const TBitmap& bitmap, const TRect& r, TColor background);

}  // namespace plat::test
