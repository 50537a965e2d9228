/*
 * Checks that TBitmap keeps, copies, draws and serialises its pixels as expected, and that refused
 * operations leave the image as it was. Tests paint a small image with Blank, SetPixel or the
 * bitmap's canvas, and Picture turns it into rows of letters through a colour legend, so a whole
 * image compares at once. The DIB tests read and patch bytes at fixed offsets, which ties them to
 * a 40-byte little-endian header followed by the palette and padded rows. Tests that write to disk
 * get their paths from TempPath.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/graphics/bitmap.h"
#include "tests/graphics/pixels_support.h"

namespace plat {
namespace {

using test::Blank;
using test::Picture;

// Reads four bytes starting at at as a little-endian number: 00 80 80 00 gives 0x00808000. The top
// byte is cast before its shift because a byte promotes to signed int, where 0x80 or more shifted
// by 24 would not fit. The caller keeps at + 3 inside d, as the indexing is unchecked.
std::uint32_t U32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

// Prefixes the file with the running test's name, so tests using the same short name do not share
// a file. Call it from inside a test, since current_test_info() is null outside one.
std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + name);
}

TEST(Bitmap, SetSizeKeepsTheOverlapAndWhitensTheRest) {
  TBitmap bmp;
  EXPECT_TRUE(bmp.Empty());
  int changes = 0;
  bmp.OnChange = [&](TObject*) { ++changes; };
  Blank(bmp, 2, 2, clRed);
  // Going from 2 x 2 to 3 x 1, the overlap is two columns of one row, so two reds survive and the
  // third column is new.
  bmp.SetSize(3, 1);
  EXPECT_EQ(Picture(bmp, {{clRed, 'r'}, {clWhite, '.'}}), (std::vector<std::string>{"rr."}));
  EXPECT_EQ(changes, 2);
  bmp.SetSize(3, 1);
  EXPECT_EQ(changes, 2) << "no change, no event";
  EXPECT_THROW(bmp.SetSize(-1, 4), EInvalidGraphic);
  EXPECT_THROW(bmp.SetSize(40000, 4), EInvalidGraphic);
  EXPECT_EQ(bmp.GetWidth(), 3) << "a refused size changes nothing";
}

TEST(Bitmap, SizesPastTheLargestImageAreRefusedByName) {
  TBitmap bmp;
  // This red row stays in the bitmap through the whole loop, so a refusal that had already resized
  // or cleared it would show in Picture.
  Blank(bmp, 2, 1, clRed);
  for (auto [w, h] : {std::pair{16385, 1}, {1, 16385}, {20000, 20000}, {32767, 16400}, {-1, 5}}) {
    const std::string size = std::to_string(w) + " x " + std::to_string(h);
    try {
      bmp.SetSize(w, h);
      ADD_FAILURE() << size << " accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find(size), std::string::npos) << e.what();
    }
    EXPECT_EQ(Picture(bmp, {{clRed, 'r'}}), (std::vector<std::string>{"rr"})) << size;
  }
  // The largest side itself is an image.
  bmp.SetSize(kMaxSurfaceSide, 2);
  EXPECT_EQ(bmp.GetWidth(), kMaxSurfaceSide);
  EXPECT_EQ(bmp.GetPixel(kMaxSurfaceSide - 1, 1), clWhite);
  // A packed DIB that claims more is refused before anything is allocated.
  std::vector<std::uint8_t> dib = bmp.SaveToDIB();
  // The width is little-endian at offset 4, so 01 40 reads as 0x4001 = 16385. The two higher bytes
  // are already zero in the saved header.
  dib[4] = 0x01;  // width 16385
  dib[5] = 0x40;
  EXPECT_THROW(bmp.LoadFromDIB(dib), EInvalidGraphic);
}

TEST(Bitmap, AssignIsADeepCopy) {
  TBitmap a, b;
  Blank(a, 3, 2, clBlue);
  a.SetPixelFormat(pf4bit);
  a.SetTransparent(true);
  b.Assign(&a);
  // Changes to a come after the copy, once through SetPixel and once through its canvas, so shared
  // pixels would show up in b on either route. The fill covers columns 1 and 2, which makes a's
  // pixel at 2,1 lime for the check further down.
  a.SetPixel(0, 0, clRed);
  a.GetCanvas()->GetBrush()->SetColor(clLime);
  a.GetCanvas()->FillRect(Rect(1, 0, 3, 2));
  EXPECT_EQ(b.GetWidth(), 3);
  EXPECT_EQ(b.GetHeight(), 2);
  EXPECT_EQ(Picture(b, {{clBlue, 'B'}}), (std::vector<std::string>{"BBB", "BBB"}));
  EXPECT_EQ(b.GetPixelFormat(), pf4bit);
  EXPECT_EQ(b.GetPalette(), StandardPalette16());
  EXPECT_TRUE(b.GetTransparent());
  // The copy's canvas draws on the copy's own pixels.
  b.GetCanvas()->SetPixel(2, 1, clYellow);
  EXPECT_EQ(a.GetPixel(2, 1), clLime);
  b.Assign(nullptr);
  EXPECT_TRUE(b.Empty());
}

TEST(Bitmap, DrawAndCopyRectLandAtTheExactOffset) {
  TBitmap glyph;
  Blank(glyph, 3, 2, clBlue);
  glyph.SetPixel(0, 0, clRed);
  TBitmap target;
  Blank(target, 8, 5);
  TCanvas* c = target.GetCanvas();
  c->Draw(4, 2, &glyph);
  // Of the glyph, just pixel 2,1 falls on the target, at 2 - 2, 1 - 1 = 0,0: the single B in the
  // corner.
  c->Draw(-2, -1, &glyph);  // clipped at the top-left corner
  const std::map<TColor, char> legend{{clWhite, '.'}, {clBlue, 'B'}, {clRed, 'r'}, {clLime, 'L'}};
  EXPECT_EQ(Picture(target, legend), (std::vector<std::string>{
                                         "B.......",  //
                                         "........",  //
                                         "....rBB.",  //
                                         "....BBB.",  //
                                         "........",  //
                                     }));
  // Within one canvas, overlapping source and destination.
  c->CopyRect(Rect(3, 3, 6, 5), c, Rect(4, 2, 7, 4));
  // Source and destination share pixels 4,3 and 5,3. Row 3 becomes red at column 3 followed by two
  // copied blues, and the blue at column 6 stays from the first draw.
  EXPECT_EQ(Picture(target, legend), (std::vector<std::string>{
                                         "B.......",  //
                                         "........",  //
                                         "....rBB.",  //
                                         "...rBBB.",  //
                                         "...BBB..",  //
                                     }));
  // A larger destination scales the source by whole pixels.
  TBitmap big;
  Blank(big, 6, 4);
  big.GetCanvas()->CopyRect(Rect(0, 0, 6, 4), glyph.GetCanvas(), Rect(0, 0, 3, 2));
  EXPECT_EQ(Picture(big, legend), (std::vector<std::string>{"rrBBBB", "rrBBBB", "BBBBBB", "BBBBBB"}));
}

TEST(Bitmap, TransparentDrawLeavesTheLowerLeftColourOut) {
  TBitmap glyph;
  Blank(glyph, 2, 2, clOlive);
  glyph.SetPixel(1, 0, clRed);
  // No transparent colour was set, so it comes from the lower-left pixel, 0,1. That leaves the red
  // at 1,0 as the one pixel Draw puts down.
  EXPECT_EQ(glyph.GetTransparentColor(), clOlive);
  glyph.SetTransparent(true);
  TBitmap target;
  Blank(target, 2, 2);
  target.GetCanvas()->Draw(0, 0, &glyph);
  EXPECT_EQ(Picture(target, {{clWhite, '.'}, {clRed, 'r'}}), (std::vector<std::string>{".r", ".."}));
}

// A 3 x 2 picture in 16 colours: red olive blue / white black lime.
void FourBitFixture(TBitmap& bmp) {
  bmp.SetSize(3, 2);
  bmp.SetPixelFormat(pf4bit);
  const TColor colours[2][3] = {{clRed, clOlive, clBlue}, {clWhite, clBlack, clLime}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) bmp.SetPixel(x, y, colours[y][x]);
}

TEST(BitmapDib, FourBitsRoundTripWithPaletteBottomRowFirst) {
  TBitmap bmp;
  FourBitFixture(bmp);
  std::vector<std::uint8_t> dib = bmp.SaveToDIB();
  // Forty bytes of header, sixteen 4-byte palette entries, and two rows: three pixels of 4 bits
  // need 2 bytes, padded to 4. The ASSERT ends the test on a wrong size, because the reads below
  // index by fixed offsets.
  ASSERT_EQ(dib.size(), 40u + 16 * 4 + 2 * 4);
  EXPECT_EQ(U32(dib, 0), 40u);
  EXPECT_EQ(U32(dib, 4), 3u);
  EXPECT_EQ(U32(dib, 8), 2u) << "positive height: bottom-up";
  EXPECT_EQ(dib[14], 4) << "bits per pixel";
  EXPECT_EQ(U32(dib, 16), 0u) << "uncompressed";
  // Palette entries are blue, green, red, 0: olive is index 3.
  EXPECT_EQ(U32(dib, 40 + 3 * 4), 0x00808000u);
  const std::size_t bits = 40 + 64;
  // First stored row is the bottom one: white 15, black 0, lime 10.
  EXPECT_EQ(dib[bits + 0], 0xF0);
  // Two pixels share a byte with the left one in the high half, so lime alone gives 0xA0 with a
  // zero low half.
  EXPECT_EQ(dib[bits + 1], 0xA0);
  // Then red 9, olive 3, blue 12.
  EXPECT_EQ(dib[bits + 4], 0x93);
  EXPECT_EQ(dib[bits + 5], 0xC0);

  TBitmap back;
  back.LoadFromDIB(dib);
  EXPECT_EQ(back.GetPixelFormat(), pf4bit);
  EXPECT_EQ(back.GetPalette(), StandardPalette16());
  EXPECT_EQ(Picture(back, {{clRed, 'r'}, {clOlive, 'o'}, {clBlue, 'B'}, {clWhite, 'w'}, {clBlack, 'k'}, {clLime, 'L'}}),
            (std::vector<std::string>{"roB", "wkL"}));
  EXPECT_EQ(back.GetTransparentColor(), clWhite) << "the lower-left pixel";
  EXPECT_EQ(back.SaveToDIB(), dib);
}

TEST(BitmapDib, FormatsRoundTripThroughFilesAndMemory) {
  for (TPixelFormat format : {pf1bit, pf8bit, pf24bit, pf32bit}) {
    TBitmap bmp;
    // At 1, 8 or 24 bits a row of five pixels needs 1, 5 or 15 bytes and is padded to 4, 8 or 16.
    // A slip in the row length would therefore shift the later rows.
    bmp.SetSize(5, 3);
    bmp.SetPixelFormat(format);
    if (format == pf1bit) bmp.SetPalette({clBlack, clWhite});
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        TColor c = RGB(x * 40, y * 80, 200);
        if (format == pf1bit) c = (x + y) % 2 ? clWhite : clBlack;
        if (format == pf8bit) c = StandardPalette16()[(x + 5 * y) % 16];
        bmp.SetPixel(x, y, c);
      }
    TBitmap back;
    back.LoadFromBMP(bmp.SaveToBMP());
    // The loaded pixels are compared with what bmp itself reports, not with c, so a colour that
    // the format had to round still counts as a match.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(back.GetPixel(x, y), bmp.GetPixel(x, y)) << format << " " << x << "," << y;
    EXPECT_EQ(back.GetPixelFormat(), format);
  }
  // Colours outside a palette take its nearest entry.
  TBitmap bmp;
  bmp.SetSize(1, 1);
  bmp.SetPixelFormat(pf4bit);
  bmp.SetPixel(0, 0, RGB(250, 10, 5));
  TBitmap back;
  back.LoadFromDIB(bmp.SaveToDIB());
  EXPECT_EQ(back.GetPixel(0, 0), clRed);

  const auto path = TempPath("fixture.bmp");
  FourBitFixture(bmp);
  bmp.SaveToFile(path.string());
  back.LoadFromFile(path.string());
  EXPECT_EQ(back.SaveToDIB(), bmp.SaveToDIB());
  std::filesystem::remove(path);
}

TEST(BitmapDib, ReadsTopDownAndTwentyFourBitRows) {
  // 2 x 2, 24 bits, negative height: the first row in the data is the top.
  const std::uint8_t rows[] = {0, 0, 255, 0, 255, 0, 0, 0,     // red, green, pad
                               255, 0, 0, 255, 255, 255, 0, 0};  // blue, white, pad
  std::vector<std::uint8_t> dib(40 + sizeof rows, 0);
  dib[0] = 40;
  dib[4] = 2;
  // 0xFFFFFFFE is -2 in two's complement, and the sign marks rows stored top first. Read as
  // bottom-up, the same data would give Bw over rL.
  dib[8] = 0xFE;  // height -2
  dib[9] = dib[10] = dib[11] = 0xFF;
  dib[12] = 1;
  dib[14] = 24;
  std::copy(std::begin(rows), std::end(rows), dib.begin() + 40);
  TBitmap bmp;
  bmp.LoadFromDIB(dib);
  EXPECT_EQ(Picture(bmp, {{clRed, 'r'}, {clLime, 'L'}, {clBlue, 'B'}, {clWhite, 'w'}}),
            (std::vector<std::string>{"rL", "Bw"}));
}

TEST(BitmapDib, BadDataIsRefusedAndLosesNothing) {
  TBitmap good;
  FourBitFixture(good);
  const std::vector<std::uint8_t> dib = good.SaveToDIB();
  std::vector<std::uint8_t> bmpFile = good.SaveToBMP();

  // Takes the data by value and returns the changed copy, so dib and bmpFile stay valid for the
  // next case and calls can be nested.
  auto with = [](std::vector<std::uint8_t> d, std::size_t at, std::uint8_t v) {
    d[at] = v;
    return d;
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> data;
    bool fileHeader;
  };
  // A stored row here is 2 bytes of pixels and 2 of padding, so losing 3 bytes cuts into the
  // pixels of the last row and not just its padding.
  std::vector<std::uint8_t> truncated(dib.begin(), dib.end() - 3);
  // A palette count of 4 moves the pixels up to 40 + 4 * 4 = 56, which is 40 + 64 - 48. The byte
  // there becomes 0x70, so the first pixel asks for entry 7 of 4. The buffer keeps its old length,
  // which is more than enough, so the refusal is about the index.
  std::vector<std::uint8_t> indexPastPalette = with(with(dib, 32, 4), 40 + 16 * 4 - 48, 0x70);
  const Case cases[] = {
      {"empty", {}, false},
      {"truncated pixels", truncated, false},
      {"no BM signature", with(bmpFile, 0, 'X'), true},
      {"odd header size", with(dib, 0, 41), false},
      {"zero width", with(dib, 4, 0), false},
      {"planes not 1", with(dib, 12, 2), false},
      {"unsupported depth", with(dib, 14, 7), false},
      {"run-length compression", with(dib, 16, 2), false},
      {"palette larger than the depth allows", with(dib, 32, 17), false},
      {"pixel index outside a short palette", indexPastPalette, false},
  };
  for (const Case& tc : cases) {
    TBitmap bmp;
    Blank(bmp, 2, 1, clRed);
    EXPECT_THROW(tc.fileHeader ? bmp.LoadFromBMP(tc.data) : bmp.LoadFromDIB(tc.data), EInvalidGraphic) << tc.name;
    EXPECT_EQ(Picture(bmp, {{clRed, 'r'}}), (std::vector<std::string>{"rr"})) << tc.name;
  }
  TBitmap empty;
  EXPECT_THROW(empty.SaveToDIB(), EInvalidGraphic);
  EXPECT_THROW(empty.LoadFromFile(TempPath("missing.bmp").string()), EInvalidGraphic);
}

TEST(BitmapPng, SavesAndLoadsBackTheSamePixels) {
  TBitmap bmp;
  Blank(bmp, 7, 5, clTeal);
  bmp.GetCanvas()->GetBrush()->SetColor(clFuchsia);
  // The patch covers columns 1 to 3 and rows 1 to 2, off centre both ways, so a mirrored or
  // flipped image would not match.
  bmp.GetCanvas()->FillRect(Rect(1, 1, 4, 3));
  const auto path = TempPath("out.png");
  bmp.SaveToPNG(path.string());
  ASSERT_TRUE(std::filesystem::exists(path));
  std::ifstream in(path, std::ios::binary);
  char sig[4] = {};
  in.read(sig, 4);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  TBitmap back;
  back.LoadFromPNG(path.string());
  ASSERT_EQ(back.GetWidth(), 7);
  ASSERT_EQ(back.GetHeight(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(back.GetPixel(x, y), bmp.GetPixel(x, y)) << x << "," << y;
  std::filesystem::remove(path);

  TBitmap empty;
  EXPECT_THROW(empty.SaveToPNG(path.string()), EInvalidGraphic);
  EXPECT_THROW(back.LoadFromPNG(TempPath("missing.png").string()), EInvalidGraphic);
  EXPECT_EQ(back.GetWidth(), 7) << "a failed load keeps the image";
  EXPECT_THROW(bmp.SaveToPNG("/nonexistent-dir/x.png"), EInvalidGraphic);
}

}  // namespace
}  // namespace plat
