#pragma once
#include "platform/graphics/graphics_export.h"
// Reading and writing the device-independent bitmap format. Internal to the
// drawing layer; TBitmap is the public face.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace plat::detail {

struct LC_GRAPHICS_API TDibImage {
  int Width = 0;
  int Height = 0;
  std::unique_ptr<std::uint32_t[]> Pixels;  // 0x00RRGGBB, top row first, Width per row
  TPixelFormat Format = pf24bit;
  std::vector<TColor> Palette;
};

// EInvalidGraphic for anything malformed, truncated or unsupported.
LC_GRAPHICS_API TDibImage DecodeDib(const std::uint8_t* data, std::size_t size, bool fileHeader);

// Writes 1, 4 or 8 bits per pixel with the palette (pixels not in it take the
// nearest entry), or 24 / 32 bits; bottom row first.
LC_GRAPHICS_API std::vector<std::uint8_t> EncodeDib(const TSurface& surface, TPixelFormat format, const std::vector<TColor>& palette,
                                    bool fileHeader);

}  // namespace plat::detail
