#pragma once
#include "runtime/runtime_export.h"
// The runtime package's registration: its components on the palette page
// "ZARComps", and the palette bitmaps it carries.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Zarcldrr {

// Called by the designer when it loads the package.
LC_RUNTIME_API void Register();

// A resource of this package (the palette bitmaps, as ".bmp" files, under the
// class names in capital letters); nullptr when it carries none of that name.
struct LC_RUNTIME_API TResourceBytes {
  /// The bytes, owned by the package.
  const std::uint8_t* Data;
  /// Their number.
  std::size_t Size;
};
/// The resource called `name`, or nullptr.
LC_RUNTIME_API const TResourceBytes* FindPackageResource(const std::string& name);

}  // namespace Zarcldrr

// The package's entry for the designer's loader.
extern "C" LC_RUNTIME_API void lc_register_package();
