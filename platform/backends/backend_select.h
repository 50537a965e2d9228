#pragma once
#include "platform/backends/backends_export.h"
// Which screen an application runs on, chosen once at start.
//
// Applications call SelectBackend(argc, argv) first, before making forms:
//
//   --headless            run on the headless screen (no window, real clock)
//   --desktop             insist on desktop windows; fails with a clear error
//                         when no display can be opened
//   LC_BACKEND=headless|desktop
//                         the same choice from the environment; the command
//                         line wins over it
//
// Without either, desktop windows are used when DISPLAY or WAYLAND_DISPLAY is
// set and the display opens, and the headless screen otherwise.
#include <string>

namespace plat {

/// The screen an application runs on: images in memory, or a desktop window.
enum class TBackendKind { Headless, Desktop };
/// The screen asked for; Automatic takes the desktop when a display opens.
enum class TBackendRequest { Automatic, Headless, Desktop };

// The request in the options and the LC_BACKEND value (nullptr or empty: not
// set). The options are removed from argv (argc shrinks), so the
// application's own parsing never sees them; "--" ends the options.
// EConvertError for an LC_BACKEND value other than the two names; argv is
// left as it was then.
LC_BACKENDS_API TBackendRequest ParseBackendRequest(int& argc, char** argv, const char* environmentValue);

// Parses the request (with LC_BACKEND from the environment), opens the
// chosen screen and installs it with a fresh application. On error
// (EConvertError, or EInvalidOperation for an insisted desktop without a
// display) nothing is installed and argv is unchanged.
LC_BACKENDS_API TBackendKind SelectBackend(int& argc, char** argv);

/// "headless" or "desktop".
LC_BACKENDS_API std::string BackendKindName(TBackendKind kind);

}  // namespace plat
