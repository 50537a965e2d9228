/*
 * Checks colour numbers, their resolution through the theme, and their conversion to and from
 * text. A TColor holds red in its lowest byte, then green, then blue, while a surface pixel has
 * blue lowest and red highest. A system colour sets the top bit and carries an index in its low
 * bits, which ColorToRGB looks up in the theme. The identifiers are tested both by direct calls
 * and through the type information for TColor.
 */
#include <gtest/gtest.h>

#include "platform/classes/properties.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/theme.h"

namespace plat {
namespace {

TEST(Colors, NamedValuesAreTheClassicOnes) {
  EXPECT_EQ(clBlack, 0);
  EXPECT_EQ(clGray, 8421504);
  EXPECT_EQ(clRed, 255);
  EXPECT_EQ(clLime, 65280);
  EXPECT_EQ(clYellow, 65535);
  EXPECT_EQ(clBlue, 16711680);
  EXPECT_EQ(clBtnFace, -2147483633);
  // 206 * 65536 + 137 * 256 + 252 = 13535740, the colour that the text test writes as $00CE89FC.
  EXPECT_EQ(RGB(252, 137, 206), 13535740);
}

TEST(Colors, SystemColoursResolveThroughTheTheme) {
  EXPECT_EQ(ColorToRGB(clBtnFace), ThemeColor(15));
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
  EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
  EXPECT_EQ(ColorToRGB(clRed), clRed);
  EXPECT_EQ(ColorToRGB(SystemColor(200)), clBlack) << "unknown index";
  EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x8100000F)), clBlack) << "junk in the high bits";
  EXPECT_EQ(ColorToPixel(clRed), 0x00FF0000u) << "surface pixels are 0x00RRGGBB";
  EXPECT_EQ(PixelToColor(0x00FF0000u), clRed);
}

TEST(Colors, IdentifiersAndTextRoundTrip) {
  struct Case {
    TColor color;
    const char* text;
  };
  const Case cases[] = {
      {clBlack, "clBlack"},  {clOlive, "clOlive"},    {clBtnFace, "clBtnFace"}, {cl3DDkShadow, "cl3DDkShadow"},
      {clNone, "clNone"},    {clDefault, "clDefault"}, {clSilver, "clSilver"},   {13535740, "$00CE89FC"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorToString(c.color), c.text);
    EXPECT_EQ(StringToColor(c.text), c.color) << c.text;
  }
  TColor c = 0;
  EXPECT_TRUE(IdentToColor("CLRED", c));
  EXPECT_EQ(c, clRed);
  EXPECT_TRUE(IdentToColor("clLtGray", c)) << "an alias is read";
  EXPECT_EQ(c, clSilver);
  EXPECT_EQ(StringToColor("65535"), clYellow);
  // Read as unsigned, this number is above the signed range, and it has to wrap to the negative
  // value of clBtnFace.
  EXPECT_EQ(StringToColor("$8000000F"), clBtnFace);
  for (const char* bad : {"", "clNoSuch", "$", "$123456789", "12x", "99999999999"})
    EXPECT_THROW(StringToColor(bad), EConvertError) << bad;
}

TEST(Colors, TheColorTypeCarriesTheIdentifiersForFormFiles) {
  const TTypeInfo* t = FindTypeInfo("TColor");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t, ColorTypeInfo());
  ASSERT_TRUE(t->IntToIdent && t->IdentToInt);
  EXPECT_EQ(t->IntToIdent(clBtnFace), "clBtnFace");
  // A colour without a name gives nullopt here, where ColorToString falls back to hex digits.
  EXPECT_EQ(t->IntToIdent(13535740), std::nullopt);
  EXPECT_EQ(t->IdentToInt("clYellow"), 65535);
  EXPECT_EQ(t->IdentToInt("clNoSuch"), std::nullopt);
}

}  // namespace
}  // namespace plat
