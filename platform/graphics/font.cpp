/*
 * Keeps a font as a name, a pixel height, a style and a colour, and converts between points and
 * pixels through one process-wide density. Setters check their input, drop a write that changes
 * nothing, then report through Changed, which either fires OnChange or, inside a batch, leaves a
 * mark for the batch's end. A static initialiser declares the font, pen and brush properties for
 * form files.
 */
#include "platform/graphics/font.h"

#include <algorithm>
#include <cmath>

#include "platform/classes/properties.h"
#include "platform/graphics/canvas.h"
#include "platform/system/exceptions.h"
#include "platform/system/sysutils.h"

namespace plat {

namespace {
// Read only at the moment of a conversion: fonts keep their pixel height when it changes, so a
// Height of -11 reads as 8 points at 96 and as 4 at 192.
int gPixelsPerInch = 96;

double PointsToPixels(int points) { return std::round(points * static_cast<double>(gPixelsPerInch) / 72.0); }
// At 96 per inch, 8 points give 10.67, rounded to 11 and stored as -11; GetSize turns that into
// 8.25 and so back to 8.
int PointsToHeight(int points) { return -static_cast<int>(PointsToPixels(points)); }
}  // namespace

int GetPixelsPerInch() { return gPixelsPerInch; }

void SetPixelsPerInch(int ppi) {
  if (ppi < 24 || ppi > 960) throw ERangeError("Pixels per inch must lie in 24..960, not " + IntToStr(ppi));
  gPixelsPerInch = ppi;
}

void TGraphicsObject::Changed() {
  if (FBatch > 0) {
    FPending = true;
    return;
  }
  OnChange(this);
}

// Batches may nest: only the outermost one reports. The mark is cleared before the handler runs,
// or a batch without changes opened by that handler would fire again.
TGraphicsObject::TChangeBatch::~TChangeBatch() {
  if (--FObj.FBatch == 0 && FObj.FPending) {
    FObj.FPending = false;
    FObj.OnChange(&FObj);
  }
}

TFont::TFont() : FHeight(PointsToHeight(DefaultFontSize)) {}

void TFont::SetName(const std::string& name) {
  // The current name is known to be good; Assign writes it back constantly.
  if (name == FName) return;
  // Trim serves the test alone; the name is stored with any blanks around it.
  if (Trim(name).empty()) throw EConvertError("A font needs a name");
  FName = name;
  Changed();
}

int TFont::GetSize() const {
  const int size = static_cast<int>(std::lround(std::abs(FHeight) * 72.0 / gPixelsPerInch));
  return size > 0 ? size : 1;  // a height of a pixel or two is still a font
}

void TFont::SetSize(int points) {
  if (points <= 0) throw ERangeError("A font size must be positive, not " + IntToStr(points));
  // The limit is applied while the value is still a double, because a huge point size times the
  // density can exceed an int.
  SetHeight(-static_cast<int>(std::min<double>(PointsToPixels(points), MaxFontHeight)));
}

void TFont::SetHeight(int height) {
  if (height == 0) throw ERangeError("A font height of 0 makes no font");
  // Clamping comes before the comparison, so writing 5000 to a font already at 4096 reports
  // nothing.
  height = std::clamp(height, -MaxFontHeight, MaxFontHeight);
  if (height == FHeight) return;
  FHeight = height;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == FStyle) return;
  FStyle = style;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  Changed();
}

void TFont::Assign(const TFont* source) {
  if (source == nullptr || source == this) return;
  TChangeBatch batch(*this);
  SetName(source->FName);
  SetHeight(source->FHeight);
  SetStyle(source->FStyle);
  SetColor(source->FColor);
}

// Compares the stored height, not the size: -11 and 11 both read as 8 points at 96 per inch, yet
// differ here. OnChange takes no part.
bool TFont::Equals(const TFont& other) const {
  return FName == other.FName && FHeight == other.FHeight && FStyle == other.FStyle && FColor == other.FColor;
}

namespace {

// Fonts, pens and brushes appear in form files as nested properties
// (Font.Name = 'DejaVu Sans').
const bool kDeclared = [] {
  ColorTypeInfo();
  // The names follow the order of the enumerators in TFontStyle; a new style has to go in at the
  // same place in both.
  RegisterSetType<TFontStyle>("TFontStyles", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
  RegisterEnumType<TPenStyle>("TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot",
                                            "psClear", "psInsideFrame"});
  RegisterEnumType<TBrushStyle>("TBrushStyle", {"bsSolid", "bsClear"});
  DeclareClass<TFont>("TFont")
      .Property("Color", &TFont::GetColor, &TFont::SetColor)
      .Type("TColor")
      .Property("Height", &TFont::GetHeight, &TFont::SetHeight)
      .Property("Name", &TFont::GetName, &TFont::SetName)
      .Property("Size", &TFont::GetSize, &TFont::SetSize)
      .StoredIf([](const TFont*) { return false; })  // Height says it already
      .Property("Style", &TFont::GetStyle, &TFont::SetStyle);
  DeclareClass<TPen>("TPen")
      .Property("Color", &TPen::GetColor, &TPen::SetColor)
      .Type("TColor")
      .Default(clBlack)
      .Property("Style", &TPen::GetStyle, &TPen::SetStyle)
      .Default(psSolid)
      .Property("Width", &TPen::GetWidth, &TPen::SetWidth)
      .Default(1);
  DeclareClass<TBrush>("TBrush")
      .Property("Color", &TBrush::GetColor, &TBrush::SetColor)
      .Type("TColor")
      .Default(clWhite)
      .Property("Style", &TBrush::GetStyle, &TBrush::SetStyle)
      .Default(bsSolid);
  return true;
}();

}  // namespace

}  // namespace plat
