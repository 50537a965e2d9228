/*
 * Checks the bitmaps embedded for the component palette and the palette page that registration
 * builds. The first test reads the headers, colours and first pixel of each bitmap straight from
 * the bytes, then loads the same bytes through the bitmap class to see that both agree. The second
 * registers twice and inspects the shared palette, whose contents outlive the test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/designer/editor_registry.h"
#include "platform/designer/palette.h"
#include "platform/graphics/bitmap.h"
#include "runtime/registration.h"

namespace {

// BMP fields are little-endian, so the value is built byte by byte, whatever the machine's byte
// order or the pointer's alignment. The top byte is cast first because shifting it as an int would
// overflow from 0x80 up.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

TEST(Registration, PaletteBitmapsHaveTheBindingFormat) {
  const std::vector<plat::TColor>& standard = plat::StandardPalette16();
  for (const char* name : {"TCALENDARLIGHTED", "TFULLCALENDARLIGHT", "TDBFULLCALENDARLIGHT", "TDBQFULLCALENDARLIGHT"}) {
    SCOPED_TRACE(name);
    const Zarcldrr::TResourceBytes* r = Zarcldrr::FindPackageResource(name);
    ASSERT_NE(r, nullptr);
    const std::uint8_t* d = r->Data;
    // File header, info header, 16 colours of 4 bytes, and 24 rows of 12 bytes. At 4 bits a pixel,
    // 24 pixels fill 12 bytes, already a multiple of 4, so rows need no padding. The reads below
    // rely on this size.
    ASSERT_GE(r->Size, 14u + 40u + 64u + 24u * 12u);
    EXPECT_EQ(d[0], 'B');
    EXPECT_EQ(d[1], 'M');
    const std::uint8_t* info = d + 14;
    EXPECT_EQ(U32(info), 40u);                                  // plain info header
    EXPECT_EQ(static_cast<std::int32_t>(U32(info + 4)), 24);    // width
    EXPECT_EQ(static_cast<std::int32_t>(U32(info + 8)), 24);    // positive height: bottom row first
    EXPECT_EQ(U16(info + 14), 4);                               // bits per pixel
    EXPECT_EQ(U32(info + 16), 0u);                              // uncompressed
    // At 4 bits per pixel, 0 stands for the full 16 colours, so both values mean the same table.
    EXPECT_TRUE(U32(info + 32) == 0 || U32(info + 32) == 16);   // colours used
    const std::uint8_t* pal = info + 40;
    for (int i = 0; i < 16; ++i) {
      plat::TColor c = standard[static_cast<std::size_t>(i)];
      // A BMP colour entry is stored as blue, green, red and a reserved byte, which is not
      // compared.
      EXPECT_EQ(pal[i * 4 + 0], plat::GetBValue(c)) << "entry " << i;
      EXPECT_EQ(pal[i * 4 + 1], plat::GetGValue(c)) << "entry " << i;
      EXPECT_EQ(pal[i * 4 + 2], plat::GetRValue(c)) << "entry " << i;
    }
    EXPECT_EQ(plat::GetRValue(standard[3]), 0x80);
    EXPECT_EQ(plat::GetBValue(standard[3]), 0);  // index 3 is olive
    // The file header keeps the offset of the pixel data at byte 10.
    const std::uint8_t* pixels = d + U32(d + 10);
    // The high four bits hold the left pixel of a pair. Rows run bottom up, so this is the pixel
    // at 0, 23 that the loaded bitmap is asked for below.
    EXPECT_EQ(pixels[0] >> 4, 3) << "the first stored pixel, the lower-left one, is olive";

    plat::TBitmap bmp;
    bmp.LoadFromBMP(std::vector<std::uint8_t>(d, d + r->Size));
    EXPECT_EQ(bmp.GetPixel(0, 23), plat::clOlive);
    EXPECT_EQ(bmp.GetPixel(0, 0), plat::clOlive) << "olive background";
    EXPECT_EQ(bmp.GetTransparentColor(), plat::clOlive);
  }
  EXPECT_EQ(Zarcldrr::FindPackageResource("TBUTPANEL"), nullptr);
}

TEST(Registration, FourComponentsOnZARCompsInOrder) {
  Zarcldrr::Register();
  Zarcldrr::Register();  // a second installation changes nothing
  const plat::TPalettePage* page = plat::TPalette::Instance().FindPage("ZARComps");
  ASSERT_NE(page, nullptr);
  std::vector<std::string> names;
  for (const plat::TPaletteItem& i : page->Items) {
    names.push_back(i.Class->Name());
    EXPECT_EQ(i.Bitmap->GetWidth(), 24) << i.Class->Name();
    EXPECT_TRUE(i.Bitmap->GetTransparent()) << i.Class->Name();
    EXPECT_EQ(i.Bitmap->GetTransparentColor(), plat::clOlive) << i.Class->Name();
  }
  std::vector<std::string> expected{"TCalendarLighted", "TFullCalendarLight", "TDBFullCalendarLight",
                                    "TDBQFullCalendarLight"};
  // Comparing whole lists checks the order and the number together, so an entry added twice by the
  // second Register would fail here.
  EXPECT_EQ(names, expected);
  for (const char* hidden : {"TButPanel", "TFullCalendarAncestor"})
    EXPECT_EQ(plat::TPalette::Instance().PageOf(plat::TClassRegistry::Instance().Find(hidden)), nullptr) << hidden;
}

}  // namespace
