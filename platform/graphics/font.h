#pragma once
#include "platform/graphics/graphics_export.h"
// Fonts, the screen's pixels per inch and the default face.
//
// A TFont keeps its size as Height in pixels, as the class library stores it:
// a negative Height is the character (em) height, so Size in points maps to
// Height = -round(Size * ppi / 72) and back Size = round(-Height * 72 / ppi).
// A positive Height is a cell height: the font is realised at the largest em
// height whose line (ascent + descent) fits in it, and its Size is that cell
// height in points (a positive number, so that code which takes the Size and
// sets it again gets a font). Integer point sizes survive the round trip at
// every usual pixel density.
//
// Heights lie within -MaxFontHeight..MaxFontHeight (0 excluded) in either
// sign: a height or size beyond is taken as the largest one of its sign.
#include <string>

#include "platform/graphics/colors.h"
#include "platform/system/events.h"
#include "platform/system/object.h"
#include "platform/system/sets.h"

namespace plat {

// The screen's pixels per inch, 96 unless set. SetPixelsPerInch raises
// ERangeError outside 24..960.
LC_GRAPHICS_API int GetPixelsPerInch();
/// Sets the screen's pixels per inch (24 to 960).
LC_GRAPHICS_API void SetPixelsPerInch(int ppi);

// The face and size every new TFont starts with; controls use them as well.
inline constexpr const char* DefaultFontName = "DejaVu Sans";
/// In points.
inline constexpr int DefaultFontSize = 8;
/// The largest Height in pixels.
inline constexpr int MaxFontHeight = 4096;

/// A style of a font.
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
/// A combination of font styles.
using TFontStyles = TSet<TFontStyle>;

// Font, pen and brush: small value objects that tell their owner of every
// real change through OnChange (a write of the current value fires nothing).
class LC_GRAPHICS_API TGraphicsObject : public TObject {
 public:
  /// Fired after every change.
  TNotifyEvent OnChange;

 protected:
  /// Fires OnChange (once at the end of a TChangeBatch).
  void Changed();
  // Assign's batching: changes inside are reported once, at the end.
  class TChangeBatch {
   public:
    /// Starts a batch on obj; its end (the destructor) reports the changes once.
    explicit TChangeBatch(TGraphicsObject& obj) : FObj(obj) { ++FObj.FBatch; }
    ~TChangeBatch();
    TChangeBatch(const TChangeBatch&) = delete;
    TChangeBatch& operator=(const TChangeBatch&) = delete;

   private:
    TGraphicsObject& FObj;
  };

 private:
  int FBatch = 0;
  bool FPending = false;
};

/// A font: name, Height (pixels) or Size (points), style and colour; fires OnChange.
class LC_GRAPHICS_API TFont : public TGraphicsObject {
 public:
  TFont();

  /// The face's name (property Name).
  const std::string& GetName() const { return FName; }
  // An empty name is refused (EConvertError); an unknown one is kept as
  // written and drawn with the default face.
  void SetName(const std::string& name);
  /// The size in points (property Size).
  int GetSize() const;
  // A size of 0 or below is refused (ERangeError): it would make no font.
  void SetSize(int points);
  /// The height in pixels: negative the em height, positive the cell height (property Height).
  int GetHeight() const { return FHeight; }
  // 0 is refused (ERangeError); heights past MaxFontHeight are clamped.
  void SetHeight(int height);
  /// The styles (property Style).
  TFontStyles GetStyle() const { return FStyle; }
  /// Sets Style; OnChange.
  void SetStyle(TFontStyles style);
  /// The text colour (property Color).
  TColor GetColor() const { return FColor; }
  /// Sets Color; OnChange.
  void SetColor(TColor color);

  // Copies name, height, style and colour; fires OnChange once if any differs.
  // nullptr leaves the font as it is.
  void Assign(const TFont* source);
  /// True when name, height, style and colour are the same.
  bool Equals(const TFont& other) const;

  // The em height in pixels this font is realised at, for a negative Height;
  // for a positive one, the same Height passed on (the text engine scales it).
  int GetPixelHeight() const { return FHeight < 0 ? -FHeight : FHeight; }

 private:
  std::string FName = DefaultFontName;
  int FHeight;
  TFontStyles FStyle;
  TColor FColor = clWindowText;
};

}  // namespace plat
