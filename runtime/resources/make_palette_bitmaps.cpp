// Draws the four palette bitmaps of the runtime package and writes them as
// 24 x 24, 4-bit ".bmp" files into the folder given on the command line.
// The files are committed; run this (target palette_bitmaps) after changing a
// picture.
#include <cstdio>
#include <string>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/colors.h"

using namespace plat;

namespace {

constexpr int kSize = 24;

void Fill(TBitmap& b, int x0, int y0, int x1, int y1, TColor c) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) b.SetPixel(x, y, c);
}

void Frame(TBitmap& b, int x0, int y0, int x1, int y1, TColor c) {
  Fill(b, x0, y0, x1, y0, c);
  Fill(b, x0, y1, x1, y1, c);
  Fill(b, x0, y0, x0, y1, c);
  Fill(b, x1, y0, x1, y1, c);
}

// A 3 x 5 digit, top-left at (x, y), each dot `scale` pixels square.
void Digit(TBitmap& b, int x, int y, int d, TColor c, int scale) {
  static const char* const kGlyphs[10] = {"111101101101111", "010110010010111", "111001111100111",
                                          "111001111001111", "101101111001001", "111100111001111",
                                          "111100111101111", "111001001001001", "111101111101111",
                                          "111101111001111"};
  for (int i = 0; i < 15; ++i)
    if (kGlyphs[d][i] == '1')
      Fill(b, x + i % 3 * scale, y + i / 3 * scale, x + i % 3 * scale + scale - 1, y + i / 3 * scale + scale - 1, c);
}

// The lit candle every picture shares, at the right edge.
void Candle(TBitmap& b) {
  Fill(b, 17, 21, 22, 22, clGray);    // holder
  Fill(b, 18, 12, 21, 20, clWhite);   // wax
  Fill(b, 21, 12, 21, 20, clSilver);  // shaded side
  b.SetPixel(19, 11, clBlack);        // wick
  Fill(b, 19, 7, 20, 10, clYellow);   // flame
  b.SetPixel(19, 6, clYellow);
  Fill(b, 19, 9, 20, 10, clRed);
}

// A plain month grid: white cells, gray rules, a red header row.
void Grid(TBitmap& b, int x0, int y0, int x1, int y1) {
  Fill(b, x0, y0, x1, y1, clWhite);
  Frame(b, x0, y0, x1, y1, clBlack);
  Fill(b, x0 + 1, y0 + 1, x1 - 1, y0 + 2, clRed);
  for (int y = y0 + 4; y < y1; y += 2) Fill(b, x0 + 1, y, x1 - 1, y, clGray);
  for (int x = x0 + 3; x < x1; x += 3) Fill(b, x, y0 + 3, x, y1 - 1, clGray);
}

// A data window: navy title bar over white rows.
void DataWindow(TBitmap& b, TColor rows) {
  Fill(b, 1, 1, 15, 10, clWhite);
  Frame(b, 1, 1, 15, 10, clBlack);
  Fill(b, 2, 2, 14, 3, clNavy);
  for (int y = 5; y <= 9; y += 2) Fill(b, 3, y, 13, y, rows);
}

void Blank(TBitmap& b) {
  b.SetSize(kSize, kSize);
  Fill(b, 0, 0, kSize - 1, kSize - 1, clOlive);
}

void CalendarLighted(TBitmap& b) {
  Blank(b);
  Fill(b, 1, 4, 15, 21, clWhite);
  Frame(b, 1, 4, 15, 21, clBlack);
  Fill(b, 2, 5, 14, 8, clRed);  // the leaf's binding
  for (int x = 3; x <= 13; x += 2) b.SetPixel(x, 3, clGray);  // torn-off edge of the leaf above
  // "21" in digits twice the small size.
  Digit(b, 2, 10, 2, clBlack, 2);
  Digit(b, 9, 10, 1, clBlack, 2);
  Candle(b);
}

void FullCalendarLight(TBitmap& b) {
  Blank(b);
  // Each row shifted one pixel to the right per three rows up: a grid seen
  // at a slant.
  for (int y = 4; y <= 21; ++y) {
    int shift = (21 - y) / 3;
    int x0 = 1 + shift, x1 = 12 + shift;
    TColor fill = y <= 6 ? clRed : (y % 3 == 0 ? clGray : clWhite);
    Fill(b, x0, y, x1, y, fill);
    b.SetPixel(x0, y, clBlack);
    b.SetPixel(x1, y, clBlack);
    for (int x = x0 + 3; x < x1; x += 3)
      if (y > 6) b.SetPixel(x, y, clGray);
  }
  Fill(b, 1 + 0, 21, 12, 21, clBlack);
  Fill(b, 1 + 5, 4, 12 + 5, 4, clBlack);
  Candle(b);
}

void DBFullCalendar(TBitmap& b, TColor rows) {
  Blank(b);
  Grid(b, 1, 12, 15, 22);
  DataWindow(b, rows);
  Candle(b);
}

bool Write(void (*draw)(TBitmap&), const std::string& dir, const std::string& name) {
  TBitmap b;
  draw(b);
  b.SetPixelFormat(pf4bit);
  b.SetPalette(StandardPalette16());
  std::string path = dir + "/" + name + ".bmp";
  try {
    b.SaveToFile(path);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  bool ok = Write(CalendarLighted, dir, "TCALENDARLIGHTED") && Write(FullCalendarLight, dir, "TFULLCALENDARLIGHT") &&
            Write([](TBitmap& b) { DBFullCalendar(b, clTeal); }, dir, "TDBFULLCALENDARLIGHT") &&
            Write([](TBitmap& b) { DBFullCalendar(b, clRed); }, dir, "TDBQFULLCALENDARLIGHT");
  return ok ? 0 : 1;
}
