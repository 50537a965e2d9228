#pragma once
#include "platform/controls/controls_export.h"
// TScreen: what the application knows of its screen - pixels per inch, the
// forms, the active form and the control holding the focus.
#include <vector>

#include "platform/classes/component.h"

namespace plat {

class TCustomForm;
class TWinControl;

/// The screen: pixels per inch, the forms, the active form and the focused control.
class LC_CONTROLS_API TScreen : public TComponent {
 public:
  explicit TScreen(TComponent* owner);

  int GetPixelsPerInch() const;
  int GetFormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* GetForm(int index) const;
  TCustomForm* Forms(int index) const { return GetForm(index); }
  // The form holding the focus, or the active top-level window's form.
  TCustomForm* GetActiveForm() const;
  // The control whose window holds the focus.
  TWinControl* GetActiveControl() const;

  void AddForm(TCustomForm* form);
  void RemoveForm(TCustomForm* form);

 private:
  std::vector<TCustomForm*> FForms;
};

}  // namespace plat
