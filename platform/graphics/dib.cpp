/*
 * Converts between DIB bytes, with or without the 14-byte file header, and 32-bit 0x00RRGGBB
 * pixels. Decoding goes through header, masks or palette, and pixels in that order, with a running
 * offset marking where the next part starts; lengths are checked before bytes are read, and bad
 * data throws EInvalidGraphic. Encoding writes an uncompressed, bottom-up image with a 40-byte
 * header, and at 8 bits or fewer maps each pixel to the nearest palette colour.
 */
#include "platform/graphics/dib.h"

#include <bit>
#include <cstring>
#include <map>
#include <string>

namespace plat::detail {

namespace {

constexpr std::uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;

[[noreturn]] void Bad(const std::string& why) { throw EInvalidGraphic("Invalid bitmap: " + why); }

class TReader {
 public:
  TReader(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}
  void Need(std::size_t at, std::size_t n) const {
    // Comparing n with the remaining length, rather than testing at + n, avoids a wrapped sum for
    // huge values. The first test keeps the subtraction from going below zero.
    if (at > FSize || n > FSize - at) Bad("the data ends too early");
  }
  std::uint16_t U16(std::size_t at) const {
    Need(at, 2);
    return static_cast<std::uint16_t>(FData[at] | FData[at + 1] << 8);
  }
  std::uint32_t U32(std::size_t at) const {
    Need(at, 4);
    return static_cast<std::uint32_t>(FData[at]) | static_cast<std::uint32_t>(FData[at + 1]) << 8 |
           static_cast<std::uint32_t>(FData[at + 2]) << 16 | static_cast<std::uint32_t>(FData[at + 3]) << 24;
  }
  std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
  // Does no check of its own: the caller must have covered the range with Need.
  const std::uint8_t* At(std::size_t at) const { return FData + at; }
  std::size_t Size() const { return FSize; }

 private:
  const std::uint8_t* FData;
  std::size_t FSize;
};

// A channel of a bit-field pixel, scaled to 0..255.
struct TField {
  std::uint32_t Mask = 0;
  int Shift = 0;
  std::uint32_t Max = 0;
  explicit TField(std::uint32_t mask) : Mask(mask) {
    if (mask == 0) return;
    Shift = std::countr_zero(mask);
    std::uint32_t bits = mask >> Shift;
    // A run of ones shares no bit with itself plus one: 0x1F & 0x20 is 0, while 0x5 & 0x6 is 4 and
    // is rejected.
    if ((bits & (bits + 1)) != 0) Bad("a colour mask is not one run of bits");
    Max = bits;
  }
  std::uint32_t Get(std::uint32_t v) const {
    // An absent channel reads as 0; returning here also avoids dividing by a Max of 0.
    if (Mask == 0) return 0;
    // Mask 0x03E0 has Shift 5 and Max 31, so a field of 31 gives 255 and one of 16 gives 4080 / 31
    // = 131. The product is 64 bits wide because a wide mask times 255 would overflow 32.
    return static_cast<std::uint32_t>(((v & Mask) >> Shift) * 255ull / Max);
  }
};

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

TDibImage DecodeDib(const std::uint8_t* data, std::size_t size, bool fileHeader) {
  TReader r(data, size);
  std::size_t info = 0;
  std::size_t bitsOffset = 0;
  if (fileHeader) {
    r.Need(0, 14);
    if (data[0] != 'B' || data[1] != 'M') Bad("no 'BM' signature");
    bitsOffset = r.U32(10);
    info = 14;
  }
  std::uint32_t headerSize = r.U32(info);
  // The 64-bit type lets the most negative 32-bit height be negated below without overflow.
  long long width = 0, height = 0;
  int bpp = 0;
  std::uint32_t compression = BI_RGB, colorsUsed = 0;
  std::size_t paletteEntry = 4;
  std::uint32_t masks[3] = {0, 0, 0};
  std::size_t after = 0;  // first byte after the header (and its masks)
  // The 12-byte header has 16-bit sizes, three-byte palette entries and no compression or colour
  // count, so the defaults above stay in force for those two.
  if (headerSize == 12) {
    width = r.U16(info + 4);
    height = static_cast<std::int16_t>(r.U16(info + 6));
    if (r.U16(info + 8) != 1) Bad("planes must be 1");
    bpp = r.U16(info + 10);
    paletteEntry = 3;
    after = info + 12;
  } else if (headerSize >= 40 && headerSize <= 1024) {
    r.Need(info, headerSize);
    width = r.I32(info + 4);
    height = r.I32(info + 8);
    if (r.U16(info + 12) != 1) Bad("planes must be 1");
    bpp = r.U16(info + 14);
    compression = r.U32(info + 16);
    colorsUsed = r.U32(info + 32);
    after = info + headerSize;
    if (compression == BI_BITFIELDS) {
      // The masks sit in the longer headers, or follow the short one.
      std::size_t at = headerSize >= 52 ? info + 40 : after;
      for (int i = 0; i < 3; ++i) masks[i] = r.U32(at + 4 * static_cast<std::size_t>(i));
      // With a 40-byte header at offset 14 the masks take bytes 54 to 65, and the next part starts
      // at 66.
      if (headerSize < 52) after += 12;
    }
  } else {
    Bad("unknown header size " + std::to_string(headerSize));
  }
  if (compression == BI_RLE4 || compression == BI_RLE8) Bad("run-length compression is not supported");
  if (compression != BI_RGB && compression != BI_BITFIELDS) Bad("unknown compression " + std::to_string(compression));
  if (compression == BI_BITFIELDS && bpp != 16 && bpp != 32) Bad("bit fields need 16 or 32 bits per pixel");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    Bad("unsupported " + std::to_string(bpp) + " bits per pixel");
  bool topDown = height < 0;
  // A negative height marks rows stored top first; from here on only the size matters.
  if (topDown) height = -height;
  // This must come before the casts to int and the row size products below.
  if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
    Bad("size " + std::to_string(width) + " x " + std::to_string(height) + " out of range");

  TDibImage img;
  img.Width = static_cast<int>(width);
  img.Height = static_cast<int>(height);
  // Records the depth of the source only, since the decoded pixels are 32-bit in every case. A
  // 16-bit source is reported as pf24bit.
  img.Format = bpp == 1 ? pf1bit : bpp == 4 ? pf4bit : bpp == 8 ? pf8bit : bpp == 32 ? pf32bit : pf24bit;
  if (bpp <= 8) {
    std::uint32_t max = 1u << bpp;
    // A count of zero stands for a full palette, such as 16 colours at 4 bits.
    std::uint32_t count = colorsUsed == 0 ? max : colorsUsed;
    if (count > max) Bad("a palette of " + std::to_string(count) + " colours for " + std::to_string(bpp) + " bits");
    r.Need(after, count * paletteEntry);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint8_t* e = r.At(after + i * paletteEntry);
      img.Palette.push_back(RGB(e[2], e[1], e[0]));
    }
    after += count * paletteEntry;
  } else if (headerSize != 12) {
    // These depths do not use a palette, but its bytes must be skipped when the pixel position is
    // derived from after. The limit is tested before the multiplication.
    if (colorsUsed > 256) Bad("too many palette entries");
    after += colorsUsed * paletteEntry;
  }
  // Without a stated offset the pixels directly follow the header, masks and palette.
  if (!fileHeader || bitsOffset == 0) bitsOffset = after;

  // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 =
  // 4 words, so 16 bytes.
  const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
  // This one check covers every row, which is why the loop below can use At without further tests.
  r.Need(bitsOffset, rowBytes * static_cast<std::size_t>(height));

  // Uncompressed 16-bit pixels carry no masks and use five bits per channel, so they can share the
  // bit-field path.
  if (compression == BI_RGB && bpp == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  }
  TField red(masks[0]), green(masks[1]), blue(masks[2]);

  // Allocated only after the length check, so a short file claiming a large size fails first.
  img.Pixels = AllocatePixels(static_cast<int>(width), static_cast<int>(height), "a bitmap");
  for (int row = 0; row < img.Height; ++row) {
    const std::uint8_t* src = r.At(bitsOffset + static_cast<std::size_t>(row) * rowBytes);
    // In a bottom-up image of height 3, file row 0 lands in y = 2.
    int y = topDown ? row : img.Height - 1 - row;
    std::uint32_t* dst = img.Pixels.get() + static_cast<std::size_t>(y) * img.Width;
    for (int x = 0; x < img.Width; ++x) {
      std::uint32_t px = 0;
      if (bpp <= 8) {
        std::size_t bit = static_cast<std::size_t>(x) * bpp;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12: byte 1,
        // shift 8 - 4 - 4 = 0, the low half.
        unsigned index = (src[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        // The palette may hold fewer colours than the depth can index, so each index is tested.
        if (index >= img.Palette.size()) Bad("a pixel's colour index " + std::to_string(index) + " lies outside the palette");
        px = RGBToPixel(img.Palette[index]);
      } else if (bpp == 24) {
        const std::uint8_t* p = src + 3 * static_cast<std::size_t>(x);
        px = static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
      } else if (bpp == 32 && compression == BI_RGB) {
        const std::uint8_t* p = src + 4 * static_cast<std::size_t>(x);
        // The fourth byte is ignored, which leaves the top byte of the pixel zero.
        px = static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
      } else {
        std::uint32_t v = 0;
        if (bpp == 16) {
          v = static_cast<std::uint32_t>(src[2 * x] | src[2 * x + 1] << 8);
        } else {
          const std::uint8_t* p = src + 4 * static_cast<std::size_t>(x);
          v = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
              static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
        }
        px = red.Get(v) << 16 | green.Get(v) << 8 | blue.Get(v);
      }
      dst[x] = px;
    }
  }
  return img;
}

std::vector<std::uint8_t> EncodeDib(const TSurface& surface, TPixelFormat format, const std::vector<TColor>& palette,
                                    bool fileHeader) {
  if (surface.Width <= 0 || surface.Height <= 0 || surface.Pixels == nullptr)
    throw EInvalidGraphic("Cannot save an empty bitmap");
  // Any format not listed here is written as 24 bits.
  int bpp = format == pf1bit ? 1 : format == pf4bit ? 4 : format == pf8bit ? 8 : format == pf32bit ? 32 : 24;
  std::vector<TColor> pal;
  if (bpp <= 8) {
    pal = palette.empty() ? StandardPalette16() : palette;
    // Cutting the palette to what the depth can index guarantees that the indexes found below fit
    // in bpp bits.
    if (pal.size() > (1u << bpp)) pal.resize(1u << bpp);
  }
  const std::size_t rowBytes = ((static_cast<std::size_t>(surface.Width) * bpp + 31) / 32) * 4;
  const std::size_t imageBytes = rowBytes * static_cast<std::size_t>(surface.Height);
  const std::size_t headerBytes = 40 + pal.size() * 4;

  std::vector<std::uint8_t> out;
  out.reserve((fileHeader ? 14 : 0) + headerBytes + imageBytes);
  if (fileHeader) {
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<std::uint32_t>(14 + headerBytes + imageBytes));
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(14 + headerBytes));
  }
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(surface.Width));
  Put32(out, static_cast<std::uint32_t>(surface.Height));  // positive: bottom row first
  Put16(out, 1);
  Put16(out, static_cast<std::uint16_t>(bpp));
  Put32(out, BI_RGB);
  Put32(out, static_cast<std::uint32_t>(imageBytes));
  Put32(out, 0);
  Put32(out, 0);
  // Zero is written for a full palette and for depths without one. A 16-colour palette gives 0 at
  // 4 bits but 16 at 8 bits.
  Put32(out, pal.size() == (bpp <= 8 ? (1u << bpp) : 0u) ? 0 : static_cast<std::uint32_t>(pal.size()));
  Put32(out, 0);
  // Entries are written from their raw channel bytes without ColorToRGB, so the palette has to
  // hold plain colours.
  for (TColor c : pal) {
    out.push_back(static_cast<std::uint8_t>(GetBValue(c)));
    out.push_back(static_cast<std::uint8_t>(GetGValue(c)));
    out.push_back(static_cast<std::uint8_t>(GetRValue(c)));
    out.push_back(0);
  }

  // Saves searching the whole palette again for a colour already met.
  std::map<std::uint32_t, unsigned> indexOf;  // pixel -> palette index, filled as met
  auto nearest = [&](std::uint32_t px) {
    auto it = indexOf.find(px);
    if (it != indexOf.end()) return it->second;
    int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    unsigned best = 0;
    long bestDist = -1;
    for (unsigned i = 0; i < pal.size(); ++i) {
      long dr = r - GetRValue(pal[i]), dg = g - GetGValue(pal[i]), db = b - GetBValue(pal[i]);
      long d = dr * dr + dg * dg + db * db;
      // The strict comparison gives a tie to the lower index; -1 marks that no entry has been
      // measured yet.
      if (bestDist < 0 || d < bestDist) {
        bestDist = d;
        best = i;
      }
    }
    indexOf.emplace(px, best);
    return best;
  };

  std::size_t base = out.size();
  // The zero fill matters: palette indexes are merged in with |=, and row padding and the fourth
  // byte of 32-bit pixels are never written later.
  out.resize(base + imageBytes, 0);
  for (int row = 0; row < surface.Height; ++row) {
    const std::uint32_t* src = surface.Row(surface.Height - 1 - row);
    std::uint8_t* dst = out.data() + base + static_cast<std::size_t>(row) * rowBytes;
    for (int x = 0; x < surface.Width; ++x) {
      // Dropping the top byte makes pixels of the same colour share one entry in indexOf.
      std::uint32_t px = src[x] & 0xFFFFFF;
      if (bpp <= 8) {
        std::size_t bit = static_cast<std::size_t>(x) * bpp;
        dst[bit / 8] |= static_cast<std::uint8_t>(nearest(px) << (8 - bpp - bit % 8));
      } else {
        std::uint8_t* p = dst + static_cast<std::size_t>(x) * (bpp / 8);
        p[0] = static_cast<std::uint8_t>(px);
        p[1] = static_cast<std::uint8_t>(px >> 8);
        p[2] = static_cast<std::uint8_t>(px >> 16);
      }
    }
  }
  return out;
}

}  // namespace plat::detail
