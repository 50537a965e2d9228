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
  // Creates the screen, owned by `owner`, with no forms.
  explicit TScreen(TComponent* owner);

  // The screen's pixels per inch (96 unless set; see the font layer).
  int GetPixelsPerInch() const;
  // The number of forms that exist.
  int GetFormCount() const { return static_cast<int>(FForms.size()); }
  // A form by position (in the order they were made); EListError outside 0..FormCount-1.
  TCustomForm* GetForm(int index) const;
  // GetForm().
  TCustomForm* Forms(int index) const { return GetForm(index); }
  // The form holding the focus, or the active top-level window's form.
  TCustomForm* GetActiveForm() const;
  // The control whose window holds the focus.
  TWinControl* GetActiveControl() const;

  // Counts a new form in (once; a form already in is kept where it is).
  void AddForm(TCustomForm* form);
  // Leaves a form that goes away out; the screen never frees a form.
  void RemoveForm(TCustomForm* form);

 private:
  std::vector<TCustomForm*> FForms;
};

}  // namespace plat
