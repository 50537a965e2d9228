/*
 * Keeps the list of forms without owning them, and finds the active form or control by asking the
 * window system on each call, so there is no cached answer to go stale.
 */
#include "platform/controls/screen.h"

#include <algorithm>

#include "platform/controls/form.h"
#include "platform/graphics/font.h"
#include "platform/winapi/winapi.h"

namespace plat {

TScreen::TScreen(TComponent* owner) : TComponent(owner) {}

int TScreen::GetPixelsPerInch() const { return plat::GetPixelsPerInch(); }

TCustomForm* TScreen::GetForm(int index) const {
  if (index < 0 || index >= GetFormCount())
    throw EListError("Form index out of bounds (" + std::to_string(index) + ")");
  return FForms[static_cast<std::size_t>(index)];
}

void TScreen::AddForm(TCustomForm* form) {
  if (std::find(FForms.begin(), FForms.end(), form) == FForms.end()) FForms.push_back(form);
}

void TScreen::RemoveForm(TCustomForm* form) { std::erase(FForms, form); }

TWinControl* TScreen::GetActiveControl() const {
  TWinControl* c = TWinControl::FindControl(WindowSystem().GetFocus());
  // A form's own window can hold the focus; that counts as no active control.
  return dynamic_cast<TCustomForm*>(c) ? nullptr : c;
}

TCustomForm* TScreen::GetActiveForm() const {
  // The focused control decides first; the active window matters only when no control has the
  // focus.
  if (TWinControl* c = TWinControl::FindControl(WindowSystem().GetFocus())) return c->GetParentForm();
  return dynamic_cast<TCustomForm*>(TWinControl::FindControl(WindowSystem().GetActiveWindow()));
}

}  // namespace plat
