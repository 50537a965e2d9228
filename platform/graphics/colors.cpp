/*
 * Resolves colour values to RGB and surface pixels, and converts them to and from text. One table
 * pairs values with identifiers, and lookups in both directions scan it from the top.
 * ColorToString and StringToColor try that table before they fall back to numbers, and the TColor
 * property type registered here wraps the same lookups, so a new table entry reaches all of them.
 */
#include "platform/graphics/colors.h"

#include <cstdlib>
#include <iterator>

#include "platform/classes/properties.h"
#include "platform/graphics/theme.h"
#include "platform/system/exceptions.h"
#include "platform/system/sysutils.h"

namespace plat {

namespace {

struct TColorIdent {
  TColor Color;
  const char* Name;
};

// The first entry of a colour is the one written to form files; later ones
// (clLtGray, clDkGray) are only read.
constexpr TColorIdent kColorIdents[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clLtGray, "clLtGray"},
    {clDkGray, "clDkGray"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clHotLight, "clHotLight"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuBar, "clMenuBar"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};

}  // namespace

TColor ColorToRGB(TColor color) {
  if (IsSystemColor(color)) {
    // Only the index byte is meaningful; anything else in the high bits is no
    // system colour we know.
    if ((static_cast<std::uint32_t>(color) & 0x7FFFFF00u) != 0) return clBlack;
    // The palette is asked on each call; no resolved colour is kept here.
    return ThemeColor(SystemColorIndex(color));
  }
  // The mask drops the high byte: clNone comes out as 0xFFFFFF, the same as white, and clDefault
  // as 0, the same as black. Code that treats those two specially must test for them before
  // converting.
  return color & 0xFFFFFF;
}

std::uint32_t ColorToPixel(TColor color) { return RGBToPixel(ColorToRGB(color)); }

// Compares the unresolved value, so a plain colour never gets a system colour's name even if both
// look the same. ident is left untouched when the result is false.
bool ColorToIdent(TColor color, std::string& ident) {
  for (const auto& e : kColorIdents)
    if (e.Color == color) {
      ident = e.Name;
      return true;
    }
  return false;
}

bool IdentToColor(const std::string& ident, TColor& color) {
  for (const auto& e : kColorIdents)
    if (SameText(ident, e.Name)) {
      color = e.Color;
      return true;
    }
  return false;
}

std::string ColorToString(TColor color) {
  std::string ident;
  if (ColorToIdent(color, ident)) return ident;
  // Going through 32 unsigned bits keeps a negative value from widening to sixteen digits where
  // long has 64 bits. The value 0x123456 gives "$00123456".
  return Format("$%.8x", {static_cast<unsigned long>(static_cast<std::uint32_t>(color))});
}

TColor StringToColor(const std::string& text) {
  TColor color = 0;
  std::string t = Trim(text);
  if (IdentToColor(t, color)) return color;
  bool ok = false;
  long long value = 0;
  if (t.size() > 1 && t[0] == '$') {
    std::string digits = t.substr(1);
    // The digits are checked first because strtoull alone would also take leading blanks, a sign
    // or a 0x prefix.
    ok = digits.size() <= 8 && digits.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    if (ok) value = static_cast<long long>(std::strtoull(digits.c_str(), nullptr, 16));
    // Eight hex digits are a 32-bit pattern: $8000000F is clBtnFace.
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  } else {
    // The number must fit 32 signed bits: 2147483663 is refused, though the same bits written as
    // $8000000F are accepted and give -2147483633.
    ok = ValInt(t, value) && value >= INT32_MIN && value <= INT32_MAX;
  }
  if (!ok) throw EConvertError("'" + text + "' is not a valid colour");
  return static_cast<TColor>(value);
}

const TTypeInfo* ColorTypeInfo() {
  // The static local runs the registration once, on the first call. The pointer comes from
  // FindTypeInfo because t itself ends with the lambda.
  static const TTypeInfo* info = [] {
    TTypeInfo t;
    t.Name = "TColor";
    t.Kind = TTypeKind::tkInteger;
    t.IntToIdent = [](long long v) -> std::optional<std::string> {
      std::string ident;
      // The range test comes before the narrowing cast; without it 0x1000000FF would lose its top
      // bits and be named clRed.
      if (v >= INT32_MIN && v <= INT32_MAX && ColorToIdent(static_cast<TColor>(v), ident)) return ident;
      return std::nullopt;
    };
    t.IdentToInt = [](const std::string& s) -> std::optional<long long> {
      TColor c = 0;
      if (IdentToColor(s, c)) return c;
      return std::nullopt;
    };
    RegisterTypeInfo(t);
    return FindTypeInfo("TColor");
  }();
  return info;
}

namespace {
// Initialising this constant is what triggers the registration at load time.
[[maybe_unused]] const TTypeInfo* const kColorType = ColorTypeInfo();
}

}  // namespace plat
