#pragma once
#include "platform/designer/designer_export.h"
// The component palette: pages in the order they were first named, components
// in the order they were registered, each with the bitmap that its package
// carries under the class name in capital letters.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/properties.h"
#include "platform/graphics/bitmap.h"

namespace plat {

// A named block of bytes a package carries (palette bitmaps as ".bmp" files).
struct LC_DESIGNER_API TPackageResource {
  /// The package that carries it.
  std::string Package;
  /// The resource name, unique across packages.
  std::string Name;
  ///@{
  /// The bytes, owned by the package library (valid while it is loaded), and how many.
  const std::uint8_t* Data = nullptr;
  std::size_t Size = 0;
  ///@}
};

// Packages announce their resources when they load; the names are unique
// across packages and a second registration of a name replaces the first.
LC_DESIGNER_API void RegisterPackageResource(const std::string& package, const std::string& name, const std::uint8_t* data,
                             std::size_t size);
// Ignoring case; nullptr when no package carries it.
LC_DESIGNER_API const TPackageResource* FindResource(const std::string& name);

/// One component class on a palette page, with its bitmap.
struct LC_DESIGNER_API TPaletteItem {
  /// The component class.
  const TClassInfo* Class = nullptr;
  // Empty (0 x 0) when the package carries no bitmap for the class;
  // otherwise transparent in the colour of its lower-left pixel.
  std::shared_ptr<TBitmap> Bitmap;
};

/// One page of the palette.
struct LC_DESIGNER_API TPalettePage {
  /// The page's name as the palette shows it.
  std::string Name;
  /// The page's classes, in registration order.
  std::vector<TPaletteItem> Items;
};

/// The component palette that RegisterComponents() fills.
class LC_DESIGNER_API TPalette {
 public:
  /// The one palette the designer shows.
  static TPalette& Instance();

  // A class already on any page stays where it is; EInvalidOperation for a
  // null class or an empty page name, before anything is added.
  void RegisterComponents(const std::string& page, const std::vector<const TClassInfo*>& classes);
  /// The pages, in the order they were first registered.
  const std::vector<TPalettePage>& GetPages() const { return FPages; }
  const TPalettePage* FindPage(const std::string& name) const;  // ignoring case
  // The page holding the class, or nullptr.
  const TPalettePage* PageOf(const TClassInfo* cls) const;
  /// Removes every page.
  void Clear() { FPages.clear(); }

 private:
  std::vector<TPalettePage> FPages;
};

/// TPalette::Instance().RegisterComponents.
LC_DESIGNER_API void RegisterComponents(const std::string& page, const std::vector<const TClassInfo*>& classes);

}  // namespace plat
