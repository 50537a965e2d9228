// Tells the form files how controls nest: a control read inside a windowed
// control becomes its child, and is written inside it.
#include "platform/classes/form_file.h"
#include "platform/controls/menu.h"
#include "platform/controls/wincontrol.h"

namespace plat {
namespace {

const bool kHooks = [] {
  RegisterChildHooks(
      [](TComponent* parent, TComponent* child) {
        if (InsertMenuChild(parent, child)) return true;
        auto* windowed = dynamic_cast<TWinControl*>(parent);
        auto* control = dynamic_cast<TControl*>(child);
        if (!windowed || !control) return false;
        control->SetParent(windowed);
        return true;
      },
      [](const TComponent* component) -> TComponent* {
        if (TComponent* menu = MenuParentOf(component)) return menu;
        auto* control = dynamic_cast<const TControl*>(component);
        return control ? control->GetParent() : nullptr;
      });
  return true;
}();

}  // namespace
}  // namespace plat
