#pragma once
#include "platform/graphics/graphics_export.h"
// TColor: a 32-bit colour 0x00BBGGRR (red in the low byte), the named colours,
// the system colours resolved through the theme palette, and the colour
// identifiers that form files use.
#include <cstdint>
#include <optional>
#include <string>

namespace plat {

struct TTypeInfo;

/// A colour: 0x00BBGGRR for a plain colour, or a system or special value below.
using TColor = std::int32_t;

/// A plain colour from its red, green and blue parts (0..255 each; higher bits are dropped).
inline constexpr TColor RGB(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
/// The red, green or blue part (0..255) of a plain colour.
///@{
inline constexpr int GetRValue(TColor c) { return c & 0xFF; }
inline constexpr int GetGValue(TColor c) { return (c >> 8) & 0xFF; }
inline constexpr int GetBValue(TColor c) { return (c >> 16) & 0xFF; }
///@}

///@{
// Plain colours.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clLtGray = clSilver;
inline constexpr TColor clDkGray = clGray;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
///@}

///@{
// Special values: no colour at all, and "whatever the owner's default is".
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
///@}

// System colours: the high bit set, the classic colour index in the low byte.
inline constexpr TColor SystemColor(int index) {
  return static_cast<TColor>(0x80000000u | static_cast<std::uint32_t>(index));
}
/// True for a system colour (high bit set), resolved through the theme palette.
inline constexpr bool IsSystemColor(TColor c) { return c < 0; }
/// The classic palette index (0..30) of a system colour.
inline constexpr int SystemColorIndex(TColor c) { return c & 0xFF; }
/// How many system colour indices the palette holds.
inline constexpr int SystemColorCount = 31;

/// The system colours: what the theme paints windows, buttons, menus, captions and hints in.
///@{
inline constexpr TColor clScrollBar = SystemColor(0);
inline constexpr TColor clBackground = SystemColor(1);
inline constexpr TColor clActiveCaption = SystemColor(2);
inline constexpr TColor clInactiveCaption = SystemColor(3);
inline constexpr TColor clMenu = SystemColor(4);
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowFrame = SystemColor(6);
inline constexpr TColor clMenuText = SystemColor(7);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clCaptionText = SystemColor(9);
inline constexpr TColor clActiveBorder = SystemColor(10);
inline constexpr TColor clInactiveBorder = SystemColor(11);
inline constexpr TColor clAppWorkSpace = SystemColor(12);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clInactiveCaptionText = SystemColor(19);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);
inline constexpr TColor clInfoText = SystemColor(23);
inline constexpr TColor clInfoBk = SystemColor(24);
inline constexpr TColor clHotLight = SystemColor(26);
inline constexpr TColor clGradientActiveCaption = SystemColor(27);
inline constexpr TColor clGradientInactiveCaption = SystemColor(28);
inline constexpr TColor clMenuHighlight = SystemColor(29);
inline constexpr TColor clMenuBar = SystemColor(30);
///@}

// The RGB value a colour stands for: system colours come from the theme
// palette (theme.h), an unknown system index gives black; clNone and clDefault
// and every plain colour keep their low 24 bits.
LC_GRAPHICS_API TColor ColorToRGB(TColor color);

// Surface pixels are 0x00RRGGBB; colours are 0x00BBGGRR.
inline constexpr std::uint32_t RGBToPixel(TColor rgb) {
  return static_cast<std::uint32_t>(GetRValue(rgb) << 16 | GetGValue(rgb) << 8 | GetBValue(rgb));
}
/// A surface pixel (0x00RRGGBB) back as a plain colour.
inline constexpr TColor PixelToColor(std::uint32_t pixel) {
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}
// ColorToRGB, then packed as a surface pixel.
LC_GRAPHICS_API std::uint32_t ColorToPixel(TColor color);

// Form-file identifiers ("clRed", "clBtnFace"...). IdentToColor ignores case.
LC_GRAPHICS_API bool ColorToIdent(TColor color, std::string& ident);
/// The colour an identifier names (case ignored); false and color untouched when it names none.
LC_GRAPHICS_API bool IdentToColor(const std::string& ident, TColor& color);
// An identifier when there is one, else "$00BBGGRR" (eight hex digits).
LC_GRAPHICS_API std::string ColorToString(TColor color);
// An identifier or a number (decimal or $hex); EConvertError otherwise.
LC_GRAPHICS_API TColor StringToColor(const std::string& text);

// The "TColor" property type: an integer with the identifiers above. Use
// .Type("TColor") on colour properties; the type is registered when this
// library loads, and this call makes sure of it from any static initialiser.
LC_GRAPHICS_API const TTypeInfo* ColorTypeInfo();

}  // namespace plat
