/*
 * Keeps an image as one block of 32-bit pixels and moves it between memory, PNG files and the
 * device-independent bitmap format. Loading, assigning and resizing build the new block apart from
 * the old one, hand it to Adopt and then call Changed. FPixels owns the block, FSurface describes
 * it and FDC points at FSurface, so the canvas follows a new block without being bound again.
 * Files are saved under a temporary name that is renamed at the end.
 */
#include "platform/graphics/bitmap.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/graphics/dib.h"
#include "platform/system/sysutils.h"

namespace plat {

namespace {


// Writes through a temporary file, so a failed save never leaves a cut-off
// file where a good one was.
template <class Write>
void SaveAtomically(const std::string& path, Write write) {
  std::string tmp = path + ".tmp";
  bool ok = false;
  try {
    ok = write(tmp);
  } catch (...) {
    std::remove(tmp.c_str());
    throw;
  }
  // A writer that returns false and a rename that fails end the same way: the temporary file is
  // deleted and the caller gets one error naming the path.
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    throw EInvalidGraphic("Cannot write '" + path + "'");
  }
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EInvalidGraphic("Cannot open '" + path + "'");
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

const std::vector<TColor>& StandardPalette16() {
  static const std::vector<TColor> palette = {clBlack, clMaroon, clGreen,  clOlive, clNavy, clPurple,
                                              clTeal,  clSilver, clGray,   clRed,   clLime, clYellow,
                                              clBlue,  clFuchsia, clAqua, clWhite};
  return palette;
}

TBitmap::TBitmap() { FDC.Surface = &FSurface; }

TCanvas* TBitmap::GetCanvas() const {
  if (!FCanvas) {
    FCanvas = std::make_unique<TCanvas>();
    FCanvas->SetHandle(&FDC);
  }
  return FCanvas.get();
}

TBitmap::~TBitmap() = default;

// Takes ownership of width * height pixels, or of none for an empty image, and frees the old
// block. It does not notify: the loaders set the format and palette after it and call Changed
// last, so a handler sees the new image as a whole.
void TBitmap::Adopt(std::unique_ptr<std::uint32_t[]> pixels, int width, int height) {
  FPixels = std::move(pixels);
  FSurface.Pixels = FPixels.get();
  FSurface.Width = width;
  FSurface.Height = height;
  FSurface.Stride = width * 4;
  FDC.Origin = {};
  FDC.Clip = {0, 0, width, height};
}

void TBitmap::Changed() { OnChange(this); }

void TBitmap::SetSize(int width, int height) {
  if (width < 0 || height < 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
    throw EInvalidGraphic("Invalid bitmap size " + IntToStr(width) + " x " + IntToStr(height) + ": each side must lie within 0 to " +
                          IntToStr(kMaxSurfaceSide));
  if (width == FSurface.Width && height == FSurface.Height) return;
  // An empty bitmap still records its sides. SetWidth(10) on a 0 x 0 bitmap gives 10 x 0 without
  // pixels, and SetHeight(5) after it allocates 10 x 5.
  if (width == 0 || height == 0) {
    Adopt(nullptr, width, height);
    Changed();
    return;
  }
  auto pixels = AllocatePixels(width, height, "a bitmap");
  std::fill_n(pixels.get(), static_cast<std::size_t>(width) * height, 0xFFFFFFu);
  int keepW = std::min(width, FSurface.Width), keepH = std::min(height, FSurface.Height);
  // Rows are copied one at a time because the two widths may differ. Going from 2 x 2 to 3 x 4
  // keeps two rows of 8 bytes, and the second lands at index 3 of the new block.
  for (int y = 0; y < keepH; ++y)
    std::memcpy(pixels.get() + static_cast<std::size_t>(y) * width, FSurface.Row(y), static_cast<std::size_t>(keepW) * 4);
  Adopt(std::move(pixels), width, height);
  Changed();
}

void TBitmap::Assign(const TBitmap* source) {
  if (source == this) return;
  if (source == nullptr) {
    Adopt(nullptr, 0, 0);
    FPixelFormat = pfDevice;
    FPalette.clear();
    Changed();
    return;
  }
  // The copy is complete before Adopt runs, so a failed allocation leaves this bitmap alone. An
  // empty source hands over a null block with its own width and height.
  std::unique_ptr<std::uint32_t[]> pixels;
  if (!source->Empty()) {
    pixels = AllocatePixels(source->GetWidth(), source->GetHeight(), "a bitmap");
    for (int y = 0; y < source->GetHeight(); ++y)
      std::memcpy(pixels.get() + static_cast<std::size_t>(y) * source->GetWidth(), source->FSurface.Row(y),
                  static_cast<std::size_t>(source->GetWidth()) * 4);
  }
  Adopt(std::move(pixels), source->GetWidth(), source->GetHeight());
  FPixelFormat = source->FPixelFormat;
  FPalette = source->FPalette;
  FTransparent = source->FTransparent;
  FTransparentColor = source->FTransparentColor;
  Changed();
}

// Only records the format: the pixels in memory stay 32-bit, and the choice takes effect when
// EncodeDib writes the image.
void TBitmap::SetPixelFormat(TPixelFormat format) {
  FPixelFormat = format;
  if ((format == pf1bit || format == pf4bit || format == pf8bit) && FPalette.empty()) FPalette = StandardPalette16();
}

void TBitmap::SetPalette(const std::vector<TColor>& palette) {
  if (palette.size() > 256) throw EInvalidGraphic("A palette holds at most 256 colours");
  FPalette = palette;
}

TColor TBitmap::GetTransparentColor() const {
  if (FTransparentColor != clDefault) return FTransparentColor;
  if (Empty()) return clNone;
  // The pixel is read at each call, so drawing over it changes the transparent colour.
  return GetPixel(0, GetHeight() - 1);
}

TColor TBitmap::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return clNone;
  return PixelToColor(FSurface.Row(y)[x]);
}

void TBitmap::SetPixel(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return;
  FSurface.Row(y)[x] = ColorToPixel(color);
}

// The pointer is writable and holds until a resize, an assignment or a load replaces the pixels.
// Writing through it does not fire OnChange.
std::uint32_t* TBitmap::ScanLine(int y) const {
  if (y < 0 || y >= GetHeight()) throw EInvalidGraphic("Scan line " + IntToStr(y) + " out of range");
  return FSurface.Row(y);
}

void TBitmap::SaveToPNG(const std::string& path) const {
  if (Empty()) throw EInvalidGraphic("Cannot save an empty bitmap");
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> s(
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(FSurface.Pixels), CAIRO_FORMAT_RGB24,
                                          FSurface.Width, FSurface.Height, FSurface.Stride),
      &cairo_surface_destroy);
  SaveAtomically(path, [&](const std::string& tmp) {
    return cairo_surface_write_to_png(s.get(), tmp.c_str()) == CAIRO_STATUS_SUCCESS;
  });
}

void TBitmap::LoadFromPNG(const std::string& path) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    throw EInvalidGraphic("Cannot read '" + path + "' as PNG");
  }
  int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
  if (w <= 0 || h <= 0 || w > kMaxSurfaceSide || h > kMaxSurfaceSide) {
    cairo_surface_destroy(png);
    throw EInvalidGraphic("'" + path + "' has an unsupported size");
  }
  std::unique_ptr<std::uint32_t[]> pixels;
  // png is a plain handle that nothing else frees, so a failed allocation has to release it before
  // passing the exception on.
  try {
    pixels = AllocatePixels(w, h, "a bitmap");
  } catch (...) {
    cairo_surface_destroy(png);
    throw;
  }
  cairo_surface_t* dst = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.get()),
                                                             CAIRO_FORMAT_RGB24, w, h, w * 4);
  // Transparent parts come out over white, as on a fresh bitmap.
  cairo_t* cr = cairo_create(dst);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_surface(cr, png, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(dst);
  cairo_surface_destroy(dst);
  cairo_surface_destroy(png);
  // cairo leaves the top byte of an RGB24 pixel undefined, while pixels here are 0x00RRGGBB, so it
  // is cleared.
  for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) pixels[i] &= 0xFFFFFF;
  Adopt(std::move(pixels), w, h);
  FPixelFormat = pfDevice;
  FPalette.clear();
  Changed();
}

void TBitmap::LoadFromBMP(const std::vector<std::uint8_t>& data) {
  detail::TDibImage img = detail::DecodeDib(data.data(), data.size(), true);
  Adopt(std::move(img.Pixels), img.Width, img.Height);
  FPixelFormat = img.Format;
  FPalette = std::move(img.Palette);
  Changed();
}

void TBitmap::LoadFromDIB(const std::vector<std::uint8_t>& data) {
  detail::TDibImage img = detail::DecodeDib(data.data(), data.size(), false);
  Adopt(std::move(img.Pixels), img.Width, img.Height);
  FPixelFormat = img.Format;
  FPalette = std::move(img.Palette);
  Changed();
}

std::vector<std::uint8_t> TBitmap::SaveToBMP() const { return detail::EncodeDib(FSurface, FPixelFormat, FPalette, true); }

std::vector<std::uint8_t> TBitmap::SaveToDIB() const { return detail::EncodeDib(FSurface, FPixelFormat, FPalette, false); }

void TBitmap::LoadFromFile(const std::string& path) {
  // Read outside the try block, as its error already names the path; decoding errors get the path
  // added below.
  std::vector<std::uint8_t> data = ReadFile(path);
  try {
    LoadFromBMP(data);
  } catch (const EInvalidGraphic& e) {
    throw EInvalidGraphic("'" + path + "': " + e.Message());
  }
}

void TBitmap::SaveToFile(const std::string& path) const {
  std::vector<std::uint8_t> data = SaveToBMP();
  SaveAtomically(path, [&](const std::string& tmp) {
    std::ofstream out(tmp, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Closing flushes the buffer, so a full disk may show up only here. The stream state is
    // therefore tested afterwards.
    out.close();
    return static_cast<bool>(out);
  });
}

}  // namespace plat
