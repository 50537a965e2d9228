/*
 * Turns bitmaps into something a test can compare, either rows of characters or counts of changed
 * pixels, and prepares the plain background they start from.
 */
#include "tests/graphics/pixels_support.h"

namespace plat::test {

std::vector<std::string> Picture(const TBitmap& bitmap, const std::map<TColor, char>& legend) {
  std::vector<std::string> rows;
  for (int y = 0; y < bitmap.GetHeight(); ++y) {
    std::string row;
    for (int x = 0; x < bitmap.GetWidth(); ++x) {
      auto it = legend.find(bitmap.GetPixel(x, y));
      row += it == legend.end() ? '?' : it->second;
    }
    rows.push_back(row);
  }
  return rows;
}

void Blank(TBitmap& bitmap, int width, int height, TColor color) {
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, color);
}

// Every pixel of the bitmap is visited, not just those in `r`, so stray drawing elsewhere shows up
// in Outside. The conditional yields the counter itself, which is then incremented.
TInkCount CountInk(const TBitmap& bitmap, const TRect& r, TColor background) {
  TInkCount n;
  for (int y = 0; y < bitmap.GetHeight(); ++y)
    for (int x = 0; x < bitmap.GetWidth(); ++x)
      if (bitmap.GetPixel(x, y) != background) ++(r.Contains({x, y}) ? n.Inside : n.Outside);
  return n;
}

}  // namespace plat::test
