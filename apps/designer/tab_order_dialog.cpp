/*
 * Lets the user reorder a container's controls by name and writes the result through the designer.
 * FNames holds the working order; the list box mirrors it and holds the pick, so Move swaps names
 * and Fill loads them again. Nothing is written before Finish(true), whose result goes to OnDone
 * after Show, or out of Execute.
 */
#include "apps/designer/tab_order_dialog.h"

#include <utility>

namespace designer {

using namespace plat;

TTabOrderDialog::TTabOrderDialog(TFormDesigner& designer, TWinControl* parent)
    : FDesigner(designer), FParent(parent ? parent : designer.Form()), FForm(std::make_unique<TForm>(nullptr)) {
  FParentName = FParent->GetName();
  for (TWinControl* w : FDesigner.TabOrderOf(FParent)) FNames.push_back(w->GetName());
  FForm->SetCaption("Tab order of " + FParentName);
  FForm->SetBounds(420, 220, 320, 300);
  FList = new TListBox(FForm.get());
  FList->SetParent(FForm.get());
  FList->SetBounds(8, 8, 200, 284);
  auto button = [this](const char* caption, int y, std::function<void()> act) {
    auto* b = new TButton(FForm.get());
    b->SetParent(FForm.get());
    b->SetBounds(216, y, 96, 28);
    b->SetCaption(caption);
    // Captures act by value, because the helper's parameter is gone by the time of a click.
    b->SetOnClick([act](TObject*) { act(); });
    return b;
  };
  FUp = button("Up", 8, [this] { Move(-1); });
  FDown = button("Down", 40, [this] { Move(1); });
  FOk = button("OK", 224, [this] { Finish(true); });
  FCancel = button("Cancel", 256, [this] { Finish(false); });
  FOk->SetDefault(true);
  FCancel->SetCancel(true);
  Fill(FNames.empty() ? -1 : 0);
}

TTabOrderDialog::~TTabOrderDialog() = default;

void TTabOrderDialog::Fill(int selected) {
  FList->GetItems()->Clear();
  for (const std::string& n : FNames) FList->GetItems()->Add(n);
  if (selected >= 0 && selected < static_cast<int>(FNames.size())) FList->SetItemIndex(selected);
}

void TTabOrderDialog::Move(int by) {
  const int i = FList->GetItemIndex(), j = i + by;
  // With nothing picked i is -1 and Down would make j 0, so i needs its own test.
  if (i < 0 || j < 0 || j >= static_cast<int>(FNames.size())) return;
  std::swap(FNames[static_cast<std::size_t>(i)], FNames[static_cast<std::size_t>(j)]);
  Fill(j);
}

void TTabOrderDialog::Finish(bool ok) {
  // The parent may have been read anew by an undo meanwhile: find it by name.
  TWinControl* parent = FParentName == FDesigner.Form()->GetName()
                            ? FDesigner.Form()
                            : dynamic_cast<TWinControl*>(FDesigner.Form()->FindComponent(FParentName));
  // Cancel or a parent that is no longer found ends the chain before SetTabOrder runs.
  FApplied = ok && parent && FDesigner.SetTabOrder(parent, FNames);
  FForm->Hide();
  if (!FModal && OnDone) OnDone(FApplied);
}

void TTabOrderDialog::Show() {
  FModal = false;
  FForm->Show();
}

bool TTabOrderDialog::Execute() {
  FModal = true;
  // Cleared first, so that a run ended without either button does not return an earlier result.
  FApplied = false;
  ShowModal(FForm.get());
  return FApplied;
}

}  // namespace designer
