/*
 * Settles at start whether the program gets desktop windows or an in-memory screen, and installs
 * that choice through TApplication::Reset. SelectBackend lets ParseBackendRequest work on a copy
 * of the arguments, then tries the desktop if it was asked for or a display variable is set. The
 * shortened arguments are written back only after Reset has returned, so an exception on the way
 * leaves the caller's argv as it was.
 */
#include "platform/backends/backend_select.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/backends/sdl_backend.h"
#include "platform/controls/application.h"
#include "platform/system/exceptions.h"

namespace plat {

namespace {

// A variable that is set but empty counts as not set.
bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

TBackendRequest ParseBackendRequest(int& argc, char** argv, const char* environmentValue) {
  TBackendRequest request = TBackendRequest::Automatic;
  if (environmentValue && *environmentValue) {
    if (std::strcmp(environmentValue, "headless") == 0) request = TBackendRequest::Headless;
    else if (std::strcmp(environmentValue, "desktop") == 0) request = TBackendRequest::Desktop;
    else
      throw EConvertError("LC_BACKEND is '" + std::string(environmentValue) +
                          "'; it must be 'headless' or 'desktop'");
  }
  if (!argv || argc <= 0) return request;
  // Kept arguments are packed towards the front, after the program name: {app, --headless, x}
  // becomes {app, x} with argc 2.
  int kept = 1;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // The "--" itself is not dropped: it reaches the copy below, and so does everything after it.
    if (options && a && std::strcmp(a, "--") == 0) options = false;
    if (options && a && std::strcmp(a, "--headless") == 0) {
      request = TBackendRequest::Headless;  // the last of the two wins
      continue;
    }
    if (options && a && std::strcmp(a, "--desktop") == 0) {
      request = TBackendRequest::Desktop;
      continue;
    }
    argv[kept++] = argv[i];
  }
  argc = kept;
  argv[argc] = nullptr;
  return request;
}

TBackendKind SelectBackend(int& argc, char** argv) {
  // Parse a copy first: a bad request must leave argv alone.
  std::vector<char*> copy(argv ? argv : nullptr, argv ? argv + argc : nullptr);
  // ParseBackendRequest writes a null at argv[argc], so the copy needs this extra slot when no
  // option is removed.
  copy.push_back(nullptr);
  int copyCount = argv ? argc : 0;
  TBackendRequest request = ParseBackendRequest(copyCount, copy.data(), std::getenv("LC_BACKEND"));

  std::unique_ptr<TBackend> backend;
  TBackendKind kind = TBackendKind::Headless;
  bool display = Set("DISPLAY") || Set("WAYLAND_DISPLAY");
  if (request == TBackendRequest::Desktop || (request == TBackendRequest::Automatic && display)) {
    try {
      backend = std::make_unique<TSdlBackend>();
      kind = TBackendKind::Desktop;
    } catch (const Exception& e) {
      // Only an explicit request turns the failure into an error; an automatic choice carries on
      // below with no backend yet.
      if (request == TBackendRequest::Desktop)
        throw EInvalidOperation(std::string("The desktop was asked for but cannot be used: ") + e.what());
      // A display was named and did not open: say why before the program
      // goes on without windows.
      std::fprintf(stderr, "%s; the headless screen is used instead\n", e.what());
    }
  }
  if (!backend) backend = std::make_unique<THeadlessBackend>(false);
  TApplication::Reset(std::move(backend));
  if (argv) {
    // The bound is inclusive so that the null terminator is copied too.
    for (int i = 0; i <= copyCount; ++i) argv[i] = copy[i];
    argc = copyCount;
  }
  return kind;
}

std::string BackendKindName(TBackendKind kind) {
  return kind == TBackendKind::Desktop ? "desktop" : "headless";
}

}  // namespace plat
