#pragma once
// The designer's file dialog: a folder's subfolders and form files, the
// recent files, and a file name to type. A click on a folder opens it, a
// click on a file or a recent file takes its name, a double click (or Enter
// in the name box) chooses; Save adds ".lfm" to a name without an extension
// and replaces an existing file only when chosen a second time; Open only
// chooses a file that exists.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/list_box.h"

namespace designer {

class TFileDialog {
 public:
  // `save` chooses a file to write, otherwise one to read; the dialog opens
  // on `folder` (the working folder when empty).
  TFileDialog(bool save, const std::string& folder, std::vector<std::string> recent);
  ~TFileDialog();

  // Shows the dialog and waits for the choice: the chosen path, "" when
  // cancelled.
  std::string Execute();
  // Shows it without waiting (tests drive it); OnDone tells the choice.
  void Show();
  std::function<void(const std::string& path)> OnDone;

  void SetFolder(const std::string& folder);
  const std::string& Folder() const { return FFolder; }
  // The folder list's lines: "..", then "name/" for folders, then files.
  std::vector<std::string> Entries() const;

  plat::TForm* Form() const { return FForm.get(); }
  plat::TListBox* FolderList() const { return FList; }
  plat::TListBox* RecentList() const { return FRecentList; }
  plat::TEdit* NameEdit() const { return FName; }
  plat::TButton* OkButton() const { return FOk; }
  plat::TButton* CancelButton() const { return FCancel; }
  std::string Message() const { return FMessage->GetCaption(); }

 private:
  void ListClick();
  void ListDblClick();
  void RecentClick();
  void Choose();
  void Finish(const std::string& path);

  bool FSave;
  std::string FFolder;
  std::vector<std::string> FRecent;
  std::unique_ptr<plat::TForm> FForm;
  plat::TEdit* FPath = nullptr;
  plat::TListBox* FList = nullptr;
  plat::TListBox* FRecentList = nullptr;
  plat::TEdit* FName = nullptr;
  plat::TButton* FOk = nullptr;
  plat::TButton* FCancel = nullptr;
  plat::TLabel* FMessage = nullptr;
  bool FModal = false;
  std::string FChosen;
  std::string FConfirmed;  // an existing file the user was told of once
};

}  // namespace designer
