#pragma once
// The component palette as a person uses it: a row of tabs, one per page,
// and the page's buttons with their 24x24 bitmaps. The first button is the
// pointer, which disarms; a component's button arms its class, so that the
// next click on the form drops one.
#include <functional>
#include <string>

#include "platform/classes/properties.h"
#include "platform/controls/customcontrol.h"

namespace designer {

class TPaletteBar : public plat::TCustomControl {
 public:
  static constexpr int kTabHeight = 22;
  static constexpr int kButton = 30;

  explicit TPaletteBar(plat::TComponent* owner);

  int PageCount() const;
  int GetPageIndex() const { return FPage; }
  void SetPageIndex(int index);
  // False when no page has the name.
  bool ShowPage(const std::string& name);
  // In client coordinates.
  plat::TRect TabRect(int page) const;
  // Button 0 is the pointer, 1.. the current page's components.
  plat::TRect ButtonRect(int button) const;
  int ButtonOf(const std::string& className) const;  // -1 if not on this page

  const plat::TClassInfo* GetArmed() const { return FArmed; }
  void SetArmed(const plat::TClassInfo* cls);

  // The class a button arms (nullptr: the pointer), and the hint shown for
  // the button under the mouse.
  std::function<void(const plat::TClassInfo*)> OnArm;
  std::function<void(const std::string&)> OnHint;

 protected:
  void Paint() override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void MouseMove(plat::TShiftState shift, int x, int y) override;

 private:
  int FPage = 0;
  const plat::TClassInfo* FArmed = nullptr;
  int FHover = -1;
};

}  // namespace designer
