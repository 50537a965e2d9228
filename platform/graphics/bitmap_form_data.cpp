// Bitmaps travel in form files as the hex of their packed DIB.
#include "platform/classes/form_file.h"
#include "platform/graphics/bitmap.h"

namespace plat {
namespace {

const bool kBitmapData = [] {
  RegisterBinaryData<TBitmap>(
      [](const TBitmap& b) { return b.Empty() ? std::vector<std::uint8_t>() : b.SaveToDIB(); },
      [](TBitmap& b, const std::vector<std::uint8_t>& data) { b.LoadFromDIB(data); });
  return true;
}();

}  // namespace
}  // namespace plat
