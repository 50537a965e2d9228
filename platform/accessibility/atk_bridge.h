#pragma once
// The bridge from the controls' accessible tree (platform/controls/
// accessible.h) to AT-SPI, the desktop's accessibility bus that screen
// readers (Orca), magnifiers and test tools read. Each TAccessible node is
// shown as an ATK object, made when a reader first asks for it and kept
// until the node goes; the at-spi2-atk bridge puts those objects on the bus.
// Requests from readers are answered while the message loop calls Pump; the
// actions they ask for (press, click) run there too, never inside a reply.
//
// The desktop backend starts the bridge. With no accessibility bus to reach
// nothing starts: no connection is tried, nothing is printed, the start
// costs a look at two environment variables. NO_AT_BRIDGE=1 keeps it off,
// as for GTK applications.
#include <chrono>
#include <memory>

#include "platform/accessibility/accessibility_export.h"
#include "platform/controls/accessible.h"

namespace plat {

/// One per process: the ATK toolkit glue and the at-spi2-atk bridge are
/// process-wide.
class LC_ACCESSIBILITY_API TAccessibilityBridge : public TAccessibilityListener {
 public:
  /// Starts the bridge and makes it the accessibility listener when the
  /// session has an accessibility bus (AT_SPI_BUS_ADDRESS, or a session
  /// D-Bus that owns or can start org.a11y.Bus); nullptr otherwise, or when
  /// a bridge is already running.
  static std::unique_ptr<TAccessibilityBridge> StartIfAvailable();
  /// Leaves the bus and stops listening.
  ~TAccessibilityBridge() override;
  TAccessibilityBridge(const TAccessibilityBridge&) = delete;
  TAccessibilityBridge& operator=(const TAccessibilityBridge&) = delete;

  /// Answers what readers asked meanwhile and runs the actions they asked
  /// for; true when an action ran (the message loop may have work then).
  /// The message loop calls it at least every kPumpIntervalMs.
  bool Pump();
  /// The longest wait between two Pumps, in milliseconds, so that a reader's
  /// request is answered without a noticeable delay.
  static constexpr int kPumpIntervalMs = 20;
  /// A reader's requests come in bursts (a walk of the tree is hundreds of
  /// calls): while one is under way the loop pumps every millisecond.
  bool ReaderActive() const;
  /// Waits until the file descriptor `fd` (the display connection) can be
  /// read, a reader's request arrives, or `timeoutMs` passed (-1: no
  /// limit), answering the requests that came; true when `fd` is readable.
  /// A message loop that has its display's descriptor waits here instead of
  /// waking every kPumpIntervalMs.
  bool WaitWith(int fd, int timeoutMs);

  /// Passes a node's event on to the bus as the event readers listen for.
  void AccessibleEvent(TAccessible* node, TAccessibleEvent event) override;

 private:
  TAccessibilityBridge() = default;
  std::chrono::steady_clock::time_point FLastRequest{};
};

}  // namespace plat
