#pragma once
#include "platform/graphics/graphics_export.h"
// TBitmap: an image in memory with its own pixels and a canvas bound to them.
//
// Pixels are kept as 32-bit 0x00RRGGBB (cairo's RGB24), top row first, whatever
// the format a file came in. PixelFormat and Palette remember how the image is
// written back: a 4-bit bitmap with a 16-colour palette is saved as one.
//
// The device-independent bitmap format is read with 1, 4, 8, 16, 24 and 32 bits
// per pixel (uncompressed, or bit fields for 16 and 32), bottom-up or top-down,
// with the file header (".bmp") or without it (a packed DIB, as resources keep
// them); it is written with 1, 4, 8, 24 or 32 bits, bottom row first.
// Bad data raises EInvalidGraphic and leaves the bitmap as it was.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/canvas.h"
#include "platform/graphics/colors.h"
#include "platform/system/events.h"
#include "platform/system/exceptions.h"
#include "platform/system/object.h"
#include "platform/winapi/types.h"

namespace plat {

class LC_GRAPHICS_API EInvalidGraphic : public Exception {
  using Exception::Exception;
};

/// The bits per pixel a bitmap keeps and writes.
enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf24bit, pf32bit };

// Black, maroon, green, olive, navy, purple, teal, silver, gray, red, lime,
// yellow, blue, fuchsia, aqua, white: the 16-colour palette in index order.
LC_GRAPHICS_API const std::vector<TColor>& StandardPalette16();

/// An image in memory with a canvas to draw on; reads .bmp data, loads and saves PNG.
class LC_GRAPHICS_API TBitmap : public TObject {
 public:
  TBitmap();
  ~TBitmap() override;

  /// The width in pixels.
  int GetWidth() const { return FSurface.Width; }
  /// The height in pixels.
  int GetHeight() const { return FSurface.Height; }
  /// SetSize() with a new width.
  void SetWidth(int width) { SetSize(width, GetHeight()); }
  /// SetSize() with a new height.
  void SetHeight(int height) { SetSize(GetWidth(), height); }
  // Keeps the overlapping part of the image; new pixels are white. Negative
  // sizes or more than kMaxSurfaceSide pixels a side raise EInvalidGraphic
  // naming the size, memory that cannot be had EOutOfResources; either way the
  // bitmap stays as it was.
  void SetSize(int width, int height);
  /// True when the bitmap has no pixels.
  bool Empty() const { return FSurface.Width == 0 || FSurface.Height == 0; }

  // Bound to this bitmap's pixels for its whole life; made on first use, as
  // most bitmaps (glyph copies) are never drawn on.
  TCanvas* GetCanvas() const;

  // A deep copy of pixels, format, palette and transparency; nullptr empties.
  void Assign(const TBitmap* source);

  /// The pixel format (property PixelFormat).
  TPixelFormat GetPixelFormat() const { return FPixelFormat; }
  // pf4bit and pf8bit take the standard 16-colour palette unless one is set.
  void SetPixelFormat(TPixelFormat format);
  /// The palette of a pf1bit, pf4bit or pf8bit bitmap.
  const std::vector<TColor>& GetPalette() const { return FPalette; }
  // At most 256 entries; EInvalidGraphic otherwise.
  void SetPalette(const std::vector<TColor>& palette);

  // With TransparentColor left at clDefault the colour is the lower-left pixel.
  bool GetTransparent() const { return FTransparent; }
  /// Sets Transparent.
  void SetTransparent(bool transparent) { FTransparent = transparent; }
  /// The colour drawn as transparent.
  TColor GetTransparentColor() const;
  /// Sets the colour drawn as transparent (clDefault: the lower-left pixel).
  void SetTransparentColor(TColor color) { FTransparentColor = color; }

  // Pixel access; outside the image GetPixel gives clNone, SetPixel ignores.
  TColor GetPixel(int x, int y) const;
  /// Sets one pixel; ignored outside the image.
  void SetPixel(int x, int y, TColor color);
  std::uint32_t* ScanLine(int y) const;  // EInvalidGraphic outside 0..Height-1
  /// The pixels (owned by the bitmap).
  const TSurface& GetSurface() const { return FSurface; }

  /// Writes the image as a PNG file.
  void SaveToPNG(const std::string& path) const;
  /// Reads a PNG file.
  void LoadFromPNG(const std::string& path);

  // A whole ".bmp" file (file header first).
  void LoadFromFile(const std::string& path);
  /// Writes a whole .bmp file.
  void SaveToFile(const std::string& path) const;
  /// Reads the bytes of a whole .bmp file.
  void LoadFromBMP(const std::vector<std::uint8_t>& data);
  /// The bytes of a whole .bmp file.
  std::vector<std::uint8_t> SaveToBMP() const;
  // A packed DIB: info header, palette and pixels, no file header.
  void LoadFromDIB(const std::vector<std::uint8_t>& data);
  /// The bytes of a packed DIB.
  std::vector<std::uint8_t> SaveToDIB() const;

  // Fired after the image is resized, assigned or loaded.
  TNotifyEvent OnChange;

 private:
  void Adopt(std::unique_ptr<std::uint32_t[]> pixels, int width, int height);
  void Changed();

  std::unique_ptr<std::uint32_t[]> FPixels;
  TSurface FSurface;
  mutable TDeviceContext FDC;  // the canvas draws through it
  mutable std::unique_ptr<TCanvas> FCanvas;
  TPixelFormat FPixelFormat = pfDevice;
  std::vector<TColor> FPalette;
  bool FTransparent = false;
  TColor FTransparentColor = clDefault;
};

}  // namespace plat
