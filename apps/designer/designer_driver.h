#pragma once
// A person at the designer: every step is a click, a drag or typing on the
// headless screen, through the same windows a person sees. The scripted tour
// and the tests both work the designer through it.
#include <string>

#include "apps/designer/designer_window.h"
#include "apps/designer/design_chrome.h"
#include "platform/backends/headless.h"

namespace designer {

class TDesignerDriver {
 public:
  TDesignerDriver(plat::THeadlessScreen& screen, TDesignerWindow& window) : FScreen(screen), FWindow(window) {}

  // Clicks the palette tab, the component's button, then the form at (x, y)
  // of its client area. Returns the dropped component (nullptr if none).
  plat::TComponent* Drop(const std::string& page, const std::string& className, int x, int y);
  // Clicks a component on the form (Shift held to add it).
  void ClickComponent(plat::TComponent* component, bool shift = false);
  // Drags from one form point to another with the left button.
  void Drag(int x1, int y1, int x2, int y2, bool shift = false);

  // The inspector: types `text` into a row's value and presses Enter.
  bool Type(const std::string& path, const std::string& text);
  // Opens a row's drop-down and clicks `value` in it; false if it is not
  // offered.
  bool Pick(const std::string& path, const std::string& value);
  void Expand(const std::string& path);
  void ShowTab(TObjectInspector::TTab tab);

  // A toolbar command; for Open, Save As the file name is typed first.
  void Command(const std::string& caption, const std::string& fileName = "");

 private:
  int Row(const std::string& path);
  plat::THeadlessScreen& FScreen;
  TDesignerWindow& FWindow;
};

}  // namespace designer
