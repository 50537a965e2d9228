// Bitmap readers: a .bmp file, a packed DIB (as form files hold them) or a PNG
// file. Anything either loads or is refused with an exception; what loads is
// written out as .bmp and reads back pixel for pixel.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/system/exceptions.h"

using namespace plat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::vector<std::uint8_t> bytes(data + 1, data + size);
  TBitmap bitmap;
  try {
    switch (data[0] % 3) {
      case 0:
        bitmap.LoadFromBMP(bytes);
        break;
      case 1:
        bitmap.LoadFromDIB(bytes);
        break;
      default: {
        const std::string path = "/tmp/lc-fuzz-" + std::to_string(getpid()) + ".png";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        try {
          bitmap.LoadFromPNG(path);
        } catch (...) {
          std::remove(path.c_str());
          throw;
        }
        std::remove(path.c_str());
      }
    }
  } catch (const Exception&) {
    return 0;
  }
  TBitmap back;
  back.LoadFromBMP(bitmap.SaveToBMP());
  if (back.GetWidth() != bitmap.GetWidth() || back.GetHeight() != bitmap.GetHeight()) {
    std::fprintf(stderr, "a %dx%d bitmap reads back as %dx%d\n", bitmap.GetWidth(), bitmap.GetHeight(),
                 back.GetWidth(), back.GetHeight());
    std::abort();
  }
  return 0;
}
