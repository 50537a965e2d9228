#pragma once
// A private X display for desktop tests: starts Xvfb on a display number it
// picks itself, launches programs on it, drives them with xdotool as a person
// would, and reads the screen straight from the server's framebuffer file.
// Everything it started is killed when it goes, whatever the test did.
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/winapi/types.h"

namespace plat::test {

using TEnvironment = std::vector<std::pair<std::string, std::string>>;

struct TProgramResult {
  int ExitCode = -1;  // -1: killed or timed out
  std::string Output;
};

// Runs a program (no shell) with extra environment and collects its standard
// output (and its standard error too with `withErrors`); killed after
// `timeoutMs`.
TProgramResult RunProgram(const std::vector<std::string>& argv, const TEnvironment& env, int timeoutMs,
                          bool withErrors = false);

class TDesktopSession {
 public:
  TDesktopSession() = default;
  ~TDesktopSession();
  TDesktopSession(const TDesktopSession&) = delete;
  TDesktopSession& operator=(const TDesktopSession&) = delete;

  // Starts the server; false with the reason when it cannot start.
  bool Start(std::string& why, int width = 1024, int height = 768);
  const std::string& Display() const { return FDisplay; }

  // Starts a program on the display (DISPLAY set, WAYLAND_DISPLAY cleared).
  // One program at a time; the session kills it when it goes.
  bool Launch(const std::vector<std::string>& argv, const TEnvironment& env);
  // Waits for the launched program to end: its exit code, or nullopt when
  // it is still running after `timeoutMs`.
  std::optional<int> WaitExit(int timeoutMs);

  // The X id of a window whose title is exactly `title`, "" after `timeoutMs`.
  std::string FindWindow(const std::string& title, int timeoutMs);
  std::string WindowName(const std::string& window);
  // Position on the screen and size.
  TRect Geometry(const std::string& window);

  // Person-like input through the server's test extension.
  bool Click(const std::string& window, int x, int y, int button = 1);
  bool Focus(const std::string& window);
  bool Type(const std::string& text);
  bool Key(const std::string& keyName);
  bool Resize(const std::string& window, int width, int height);

  // The whole screen as the server holds it.
  std::unique_ptr<TBitmap> Screenshot();
  // The pixel (0x00RRGGBB) at a point of a window's client area.
  std::uint32_t Pixel(const std::string& window, int x, int y);

  // Runs xdotool on this display; its output, or nullopt when it failed.
  std::optional<std::string> Xdotool(const std::vector<std::string>& args);

 private:
  void Stop();
  pid_t FServer = -1;
  pid_t FProgram = -1;
  std::string FDisplay;
  std::string FDir;  // framebuffer file and scratch space
};

// A private D-Bus session bus, on which the AT-SPI accessibility bus and its
// registry start on demand when a program asks for them, as on a desktop.
// It has a runtime folder of its own (XDG_RUNTIME_DIR), where the services it
// starts keep their sockets, so that sessions side by side never meet. The
// daemon is stopped when this goes; the services it started end with it.
class TSessionBus {
 public:
  TSessionBus() = default;
  ~TSessionBus();
  TSessionBus(const TSessionBus&) = delete;
  TSessionBus& operator=(const TSessionBus&) = delete;

  // Starts the daemon; false with the reason when it cannot start.
  bool Start(std::string& why);
  // For DBUS_SESSION_BUS_ADDRESS.
  const std::string& Address() const { return FAddress; }
  // For XDG_RUNTIME_DIR.
  const std::string& RuntimeDir() const { return FRuntimeDir; }

 private:
  pid_t FDaemon = -1;
  std::string FAddress;
  std::string FRuntimeDir;
};

// Polls `ready` every few milliseconds until it is true or `timeoutMs` passed.
template <class F>
bool WaitFor(F&& ready, int timeoutMs);

// Reads a whole file ("" when missing).
std::string ReadFile(const std::string& path);

// Milliseconds on a monotonic clock.
long long NowMs();
void SleepMs(int ms);

template <class F>
bool WaitFor(F&& ready, int timeoutMs) {
  long long end = NowMs() + timeoutMs;
  for (;;) {
    if (ready()) return true;
    if (NowMs() >= end) return false;
    SleepMs(20);
  }
}

// The small form that the desktop test drives, run when this executable is
// started with LC_DESKTOP_CHILD set to the window title. It logs what it
// receives, one line per event, to the file named by LC_DESKTOP_LOG.
constexpr const char* kChildVariable = "LC_DESKTOP_CHILD";
constexpr const char* kChildLogVariable = "LC_DESKTOP_LOG";
// "x,y": the form is moved there (a form that asks for its position).
constexpr const char* kChildPositionVariable = "LC_DESKTOP_AT";
// A hint for the pad (shown where the mouse rests; each one opening is logged
// as "hint TEXT").
constexpr const char* kChildHintVariable = "LC_DESKTOP_HINT";

}  // namespace plat::test
