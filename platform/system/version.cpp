#include "platform/system/version.h"

namespace plat {

// Compiled into the library, so a program sees the release it runs with.
TLibraryVersion LibraryVersion() {
  return {LITCALENDARS_VERSION_MAJOR, LITCALENDARS_VERSION_MINOR, LITCALENDARS_VERSION_PATCH};
}

const char* LibraryVersionString() { return LITCALENDARS_VERSION_STRING; }

}  // namespace plat
