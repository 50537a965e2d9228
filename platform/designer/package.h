#pragma once
#include "platform/designer/designer_export.h"
// Packages: shared libraries that bring components and editors into the
// designer. A package exports
//
//   extern "C" void lc_register_package();
//
// which calls the Register of each of its units. A loaded package stays
// loaded: the palette and the editor registrations point into its code.
#include <string>
#include <deque>

#include "platform/system/exceptions.h"

namespace plat {

class LC_DESIGNER_API EPackageError : public Exception {
  using Exception::Exception;
};

/// The C function a package library exports; loading calls it to register the package's components.
inline constexpr const char* kPackageEntry = "lc_register_package";

/// A loaded package: its path and the loader's handle.
struct LC_DESIGNER_API TPackage {
  /// The library's file path, as loaded.
  std::string Path;
  /// The dynamic loader's handle (from dlopen).
  void* Handle = nullptr;
};

// dlopen with RTLD_NOW | RTLD_GLOBAL, then the entry. A library that cannot be
// loaded raises EPackageError with the loader's text; one without the entry is
// closed again and raises EPackageError. Loading a library that is already
// loaded as a package returns it without registering it twice.
LC_DESIGNER_API const TPackage& LoadPackage(const std::string& path);
// In loading order; references stay valid.
LC_DESIGNER_API const std::deque<TPackage>& LoadedPackages();

// Where a program's packages are found by default: the install's library
// folder beside the folder that holds the running program (bin/../lib/<multiarch>
// on Debian) when there is one, else bin/../lib as the build tree lays them
// out; "lib" when the program's path is unknown.
LC_DESIGNER_API std::string ProgramPackageDir();

}  // namespace plat
