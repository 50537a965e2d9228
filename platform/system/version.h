#pragma once
#include "platform/system/system_export.h"
// The release of these libraries. The macros give the version a program was
// compiled against; LibraryVersion() the one it runs with (the shared
// libraries may be newer within the same major version).
// The build checks that these numbers are the project's version.

/// Major version: a change breaks the ABI and goes with a new soname.
#define LITCALENDARS_VERSION_MAJOR 1
/// Minor version: new API, the ABI of the same major version kept.
#define LITCALENDARS_VERSION_MINOR 0
/// Patch version: fixes only.
#define LITCALENDARS_VERSION_PATCH 0
/// "MAJOR.MINOR.PATCH".
#define LITCALENDARS_VERSION_STRING "1.0.0"
/// One comparable number, e.g. `#if LITCALENDARS_VERSION >= LITCALENDARS_VERSION_CHECK(1, 1, 0)`.
#define LITCALENDARS_VERSION_CHECK(major, minor, patch) ((major) * 10000 + (minor) * 100 + (patch))
/// The version of these headers as one number (LITCALENDARS_VERSION_CHECK).
#define LITCALENDARS_VERSION \
  LITCALENDARS_VERSION_CHECK(LITCALENDARS_VERSION_MAJOR, LITCALENDARS_VERSION_MINOR, LITCALENDARS_VERSION_PATCH)

namespace plat {

/// A release number of the libraries.
struct LC_SYSTEM_API TLibraryVersion {
  int Major;  ///< LITCALENDARS_VERSION_MAJOR of the release
  int Minor;  ///< LITCALENDARS_VERSION_MINOR of the release
  int Patch;  ///< LITCALENDARS_VERSION_PATCH of the release
};

/// The version of the libraries the program runs with (not the headers it was
/// compiled against: compare with the LITCALENDARS_VERSION_* macros).
LC_SYSTEM_API TLibraryVersion LibraryVersion();
/// LibraryVersion() as "MAJOR.MINOR.PATCH"; a static string, never freed.
LC_SYSTEM_API const char* LibraryVersionString();

}  // namespace plat
