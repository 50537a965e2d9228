#pragma once
// The designer's windows: the main window (commands, file name, palette and
// status line), the object inspector, and the form being designed, which is
// a window of its own as it will be when it runs.
#include <functional>
#include <memory>
#include <string>

#include "apps/designer/component_tree.h"
#include "apps/designer/form_designer.h"
#include "apps/designer/object_inspector.h"
#include "apps/designer/palette_bar.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/panel.h"

namespace designer {

// The platform's own components on palette pages of their own, after the
// packages' pages.
void RegisterPlatformComponents();

// The answers to "save the changes first?".
enum class TSaveChoice { Save, Discard, Cancel };

// Asks the question in a small modal window with Save, Don't Save and Cancel.
TSaveChoice AskSaveDialog(const std::string& question);

class TDesignerWindow {
 public:
  TDesignerWindow();
  ~TDesignerWindow();

  void Show();
  // The commands, as the toolbar's buttons run them; errors go to the status
  // line and leave the designer as it was.
  void New();
  bool Open(const std::string& path);
  bool Save();
  bool SaveAs(const std::string& path);
  void Run();
  // Before New, Open or closing would drop unsaved changes: asks OnAskSave
  // and saves when told to. False when the user cancelled or the save failed.
  bool CanDiscard();
  // Ctrl+S saves, Ctrl+O opens through the file dialog, Ctrl+N starts a new
  // form, from any of the designer's windows. True when `key` was one.
  bool ShortCut(unsigned key, plat::TShiftState shift);
  // Ctrl+O's command: the save question, then the file dialog.
  void OpenWithDialog();
  // The Tab Order command: the tab order dialog for the selection's container.
  void EditTabOrder();
  // Replaces the modal tab order dialog (tests show it themselves).
  std::function<void(plat::TWinControl* parent)> OnTabOrder;

  // The question asked before unsaved work is dropped; AskSaveDialog when
  // not replaced (tests answer it themselves).
  std::function<TSaveChoice(const std::string& question)> OnAskSave = AskSaveDialog;
  // Asks for the file to open (`save` false) or to save to; "" when the user
  // cancelled. The file dialog when not replaced.
  std::function<std::string(bool save)> OnAskFileName;

  TFormDesigner& Designer() { return *FDesigner; }
  plat::TForm* MainForm() const { return FMain.get(); }
  plat::TForm* InspectorForm() const { return FInspectorForm.get(); }
  TObjectInspector* Inspector() const { return FInspector; }
  TComponentTree* Tree() const { return FTree; }
  TPaletteBar* Palette() const { return FPalette; }
  plat::TEdit* FileEdit() const { return FFileEdit; }
  plat::TPanel* Button(const std::string& caption) const;
  std::string StatusText() const { return FStatus->GetCaption(); }
  // Files opened or saved, newest first.
  const std::vector<std::string>& RecentFiles() const { return FRecent; }
  static constexpr std::size_t kRecentFiles = 8;

 private:
  plat::TPanel* AddButton(const std::string& caption, void (TDesignerWindow::*command)());
  void Refresh();
  void SetStatus(const std::string& text);
  bool OpenFile(const std::string& path);
  // The path typed in the file box when it names another file than the
  // document's, else "".
  std::string TypedOtherFile() const;
  std::string AskFileName(bool save);
  void AddRecent(const std::string& path);
  void OpenFromEdit();
  void SaveCommand();
  void SaveAsFromEdit();

  std::unique_ptr<TFormDesigner> FDesigner;
  std::unique_ptr<plat::TForm> FMain;
  std::unique_ptr<plat::TForm> FInspectorForm;
  plat::TPanel* FToolbar = nullptr;
  plat::TEdit* FFileEdit = nullptr;
  TPaletteBar* FPalette = nullptr;
  plat::TPanel* FStatus = nullptr;
  plat::TPanel* FInspectorCaption = nullptr;
  TObjectInspector* FInspector = nullptr;
  TComponentTree* FTree = nullptr;
  std::vector<plat::TPanel*> FButtons;
  std::string FLastError;
  std::vector<std::string> FRecent;
};

}  // namespace designer
