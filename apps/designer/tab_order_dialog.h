#pragma once
// The tab order of one container's controls as a list to reorder: Up and
// Down move the picked control, OK writes the order as one undoable change,
// Cancel leaves it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/designer/form_designer.h"
#include "platform/controls/button.h"
#include "platform/controls/form.h"
#include "platform/controls/list_box.h"

namespace designer {

class TTabOrderDialog {
 public:
  TTabOrderDialog(TFormDesigner& designer, plat::TWinControl* parent);
  ~TTabOrderDialog();

  // Shows the dialog and waits; true when OK wrote the order.
  bool Execute();
  // Shows it without waiting (tests drive it); OnDone tells whether OK was
  // clicked and the order written.
  void Show();
  std::function<void(bool applied)> OnDone;

  // The names in the order shown.
  const std::vector<std::string>& Order() const { return FNames; }
  plat::TForm* Form() const { return FForm.get(); }
  plat::TListBox* List() const { return FList; }
  plat::TButton* UpButton() const { return FUp; }
  plat::TButton* DownButton() const { return FDown; }
  plat::TButton* OkButton() const { return FOk; }
  plat::TButton* CancelButton() const { return FCancel; }

 private:
  void Move(int by);
  void Fill(int selected);
  void Finish(bool ok);

  TFormDesigner& FDesigner;
  plat::TWinControl* FParent;
  std::string FParentName;
  std::vector<std::string> FNames;
  std::unique_ptr<plat::TForm> FForm;
  plat::TListBox* FList = nullptr;
  plat::TButton *FUp = nullptr, *FDown = nullptr, *FOk = nullptr, *FCancel = nullptr;
  bool FModal = false, FApplied = false;
};

}  // namespace designer
