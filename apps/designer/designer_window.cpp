/*
 * Builds the designer's main and inspector windows and joins them to the form designer, which
 * holds the document. Toolbar buttons, shortcuts and the main window's close query lead to the
 * same few commands, and those that would drop the document pass through CanDiscard first. Opening
 * ends in OpenFile and saving in SaveAs, where exceptions become status text and the file box and
 * recent list are brought up to date. Changes travel the other way through the designer's
 * OnChanged, which rebuilds the inspector, tree and title.
 */
#include "apps/designer/designer_window.h"

#include <filesystem>
#include <functional>
#include <typeinfo>

#include "apps/designer/file_dialog.h"
#include "apps/designer/tab_order_dialog.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/label.h"
#include "platform/controls/list_box.h"
#include "platform/controls/memo.h"
#include "platform/controls/panel.h"
#include "platform/controls/spin_edit.h"
#include "platform/controls/timer.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/table.h"
#include "platform/dbcontrols/db_edit.h"
#include "platform/dbcontrols/db_navigator.h"
#include "platform/dbcontrols/db_text.h"
#include "platform/designer/palette.h"
#include "platform/system/sysutils.h"

namespace designer {

using namespace plat;

void RegisterPlatformComponents() {
  // By C++ type, so that each layer whose classes are listed is linked in
  // and has registered them before the palette asks.
  auto page = [](const char* name, std::initializer_list<std::reference_wrapper<const std::type_info>> types) {
    // A class that is not registered or cannot be created is left out, and a page left with no
    // classes is not registered at all.
    std::vector<const TClassInfo*> list;
    for (const std::type_info& t : types)
      if (const TClassInfo* c = TClassRegistry::Instance().Find(t); c && c->CanCreate()) list.push_back(c);
    if (!list.empty()) RegisterComponents(name, list);
  };
  page("Standard", {typeid(TLabel), typeid(TEdit), typeid(TMemo), typeid(TButton), typeid(TListBox),
                    typeid(TComboBox), typeid(TPanel), typeid(TSpinEdit)});
  page("Data Access", {typeid(TDataSource), typeid(TTable), typeid(TQuery)});
  page("Data Controls", {typeid(TDBNavigator), typeid(TDBText), typeid(TDBEdit)});
  page("System", {typeid(TTimer)});
}

// Any way of closing other than Save or Don't Save counts as Cancel, so a closed window never
// costs the user unsaved work. The controls are owned by the dialog and go with it.
TSaveChoice AskSaveDialog(const std::string& question) {
  TForm dialog(nullptr);
  dialog.SetCaption("Form designer");
  dialog.SetBounds(400, 300, 360, 110);
  auto* text = new TLabel(&dialog);
  text->SetParent(&dialog);
  text->SetBounds(12, 12, 336, 40);
  text->SetWordWrap(true);
  text->SetCaption(question);
  const struct {
    const char* Caption;
    TModalResult Result;
  } buttons[] = {{"Save", mrYes}, {"Don't Save", mrNo}, {"Cancel", mrCancel}};
  // The buttons start at 12, 128 and 244; the last ends at 348, leaving the same margin of 12 in
  // the width of 360. Save is the default button and Cancel the cancel button.
  for (int i = 0; i < 3; ++i) {
    auto* b = new TButton(&dialog);
    b->SetParent(&dialog);
    b->SetBounds(12 + i * 116, 66, 104, 28);
    b->SetCaption(buttons[i].Caption);
    b->SetModalResult(buttons[i].Result);
    b->SetDefault(i == 0);
    b->SetCancel(i == 2);
  }
  switch (ShowModal(&dialog)) {
    case mrYes: return TSaveChoice::Save;
    case mrNo: return TSaveChoice::Discard;
    default: return TSaveChoice::Cancel;
  }
}

TDesignerWindow::TDesignerWindow() : FDesigner(std::make_unique<TFormDesigner>()) {
  FMain = std::make_unique<TForm>(nullptr);
  FMain->SetName("DesignerMain");
  FMain->SetCaption("Form designer");
  // Closing the main window is held to the same question as New and Open: a cancelled or failed
  // save keeps it open.
  FMain->SetOnCloseQuery([this](TObject*, bool& canClose) { canClose = CanDiscard(); });
  // Placed by the designer, so that its three windows never overlap.
  FMain->SetBounds(8, 8, 840, 128);

  FToolbar = new TPanel(FMain.get());
  FToolbar->SetParent(FMain.get());
  FToolbar->SetAlign(alTop);
  FToolbar->SetHeight(32);
  FToolbar->SetBevelOuter(bvNone);
  AddButton("New", &TDesignerWindow::New);
  AddButton("Open", &TDesignerWindow::OpenFromEdit);
  AddButton("Save", &TDesignerWindow::SaveCommand);
  AddButton("Save As", &TDesignerWindow::SaveAsFromEdit);
  // Undo and Redo belong to the designer, not to this class, so they have no command here and
  // AddButton wires them by caption.
  AddButton("Undo", nullptr);
  AddButton("Redo", nullptr);
  AddButton("Run", &TDesignerWindow::Run);
  AddButton("Tab Order", &TDesignerWindow::EditTabOrder);
  FFileEdit = new TEdit(FMain.get());
  FFileEdit->SetParent(FToolbar);
  // The 8 is the number of buttons above, each taking 64 pixels: the box starts at 516 and is 320
  // wide, ending 4 short of the window's edge. Another button means changing both.
  FFileEdit->SetBounds(4 + 8 * 64, 4, 840 - (8 + 8 * 64), 24);

  FPalette = new TPaletteBar(FMain.get());
  FPalette->SetParent(FMain.get());
  FPalette->SetAlign(alTop);
  // A null class means that nothing is armed any more, which also clears the prompt.
  FPalette->OnArm = [this](const TClassInfo* cls) {
    FDesigner->SetArmedClass(cls);
    SetStatus(cls ? "Click on the form to drop a " + cls->Name() : "");
  };
  // An empty hint leaves the status line as it is, so messages such as "Saved" are not wiped.
  FPalette->OnHint = [this](const std::string& hint) {
    if (!hint.empty()) SetStatus(hint);
  };

  FStatus = new TPanel(FMain.get());
  FStatus->SetParent(FMain.get());
  FStatus->SetAlign(alBottom);
  FStatus->SetHeight(22);
  FStatus->SetBevelOuter(bvLowered);
  FStatus->SetAlignment(taLeftJustify);

  FInspectorForm = std::make_unique<TForm>(nullptr);
  FInspectorForm->SetName("ObjectInspector");
  FInspectorForm->SetCaption("Object Inspector");
  FInspectorForm->SetBounds(8, 160, 330, 600);
  FInspectorCaption = new TPanel(FInspectorForm.get());
  FInspectorCaption->SetParent(FInspectorForm.get());
  FInspectorCaption->SetAlign(alTop);
  FInspectorCaption->SetHeight(24);
  FInspectorCaption->SetBevelOuter(bvLowered);
  FInspectorCaption->SetAlignment(taLeftJustify);
  FTree = new TComponentTree(FInspectorForm.get(), FDesigner.get());
  FTree->SetParent(FInspectorForm.get());
  FTree->SetAlign(alTop);
  FTree->SetHeight(150);
  FInspector = new TObjectInspector(FInspectorForm.get(), FDesigner.get());
  FInspector->SetParent(FInspectorForm.get());
  FInspector->SetAlign(alClient);

  FDesigner->OnChanged = [this] { Refresh(); };
  // The dialog starts in the document's own folder, or in the working folder when the form has no
  // file yet. It gets a copy of the recent list.
  OnAskFileName = [this](bool save) {
    std::string folder;
    if (!FDesigner->FileName().empty()) folder = std::filesystem::path(FDesigner->FileName()).parent_path().string();
    TFileDialog dialog(save, folder, FRecent);
    return dialog.Execute();
  };
  // Setting the key to 0 marks it as used, so the control does not also act on it.
  auto keys = [this](TObject*, unsigned short& key, TShiftState shift) {
    if (ShortCut(key, shift)) key = 0;
  };
  FFileEdit->SetOnKeyDown(keys);
  FTree->SetOnKeyDown(keys);
  FInspector->SetOnKeyDown(keys);
  FInspector->OnShortCut = [this](unsigned short& key) {
    if (!ShortCut(key, KeyShiftState())) return false;
    key = 0;
    return true;
  };
  // The designer, like the inspector, passes only the key, so the shift state is read at the
  // moment of the call.
  FDesigner->OnShortCut = [this](unsigned key) { return ShortCut(key, KeyShiftState()); };
  FDesigner->OnError = [this](const std::string& why) {
    FLastError = why;
    SetStatus(why);
  };
  // Selected last, when the callbacks and the controls they use are all in place.
  FDesigner->Select(FDesigner->Form());
}

// The order matters. The callbacks go first, since they write to controls about to be destroyed;
// the windows go next, because the tree and inspector hold plain pointers to the designer, which
// therefore goes last.
TDesignerWindow::~TDesignerWindow() {
  FDesigner->OnChanged = nullptr;
  FDesigner->OnError = nullptr;
  FInspectorForm.reset();
  FMain.reset();
  FDesigner.reset();
}

// The position follows from the buttons already made: the third one starts at 4 + 2 * 64 = 132. A
// null command with a caption other than Undo or Redo gives a button that does nothing.
TPanel* TDesignerWindow::AddButton(const std::string& caption, void (TDesignerWindow::*command)()) {
  auto* b = new TPanel(FMain.get());
  b->SetParent(FToolbar);
  b->SetCaption(caption);
  b->SetBounds(4 + static_cast<int>(FButtons.size()) * 64, 4, 60, 24);
  b->SetBevelOuter(bvRaised);
  // Two quick clicks on Undo are two steps back, not a double click.
  TControlStyle style = b->GetControlStyle();
  style.Exclude(csDoubleClicks);
  b->SetControlStyle(style);
  if (caption == "Undo") b->SetOnClick([this](TObject*) { FDesigner->Undo(); });
  else if (caption == "Redo") b->SetOnClick([this](TObject*) { FDesigner->Redo(); });
  else if (command) b->SetOnClick([this, command](TObject*) { (this->*command)(); });
  FButtons.push_back(b);
  return b;
}

// Finds a button by its exact caption; null when there is none.
TPanel* TDesignerWindow::Button(const std::string& caption) const {
  for (TPanel* b : FButtons)
    if (b->GetCaption() == caption) return b;
  return nullptr;
}

void TDesignerWindow::Show() {
  FMain->Show();
  FInspectorForm->Show();
  FDesigner->Form()->Show();
  Refresh();
}

void TDesignerWindow::SetStatus(const std::string& text) { FStatus->SetCaption("  " + text); }

// Runs on each change the designer reports. The title shows the file and a star for unsaved
// changes, as in "Form designer - (new form) *".
void TDesignerWindow::Refresh() {
  FInspector->Rebuild();
  FTree->Rebuild();
  FInspectorCaption->SetCaption("  " + FInspector->Caption());
  // The designer has let go of its class while the palette still shows one armed, so the palette
  // has to follow.
  if (!FDesigner->GetArmedClass() && FPalette->GetArmed()) {
    // The armed component was dropped: its "Click on the form" prompt goes.
    FPalette->SetArmed(nullptr);
    SetStatus("");
  }
  std::string title = "Form designer - " + (FDesigner->FileName().empty() ? "(new form)" : FDesigner->FileName());
  if (FDesigner->GetModified()) title += " *";
  FMain->SetCaption(title);
}

// True means the key was a command, even if that command was cancelled or failed, so callers
// swallow it either way. Ctrl with Alt is refused because some systems report AltGr that way, and
// those keys type characters.
bool TDesignerWindow::ShortCut(unsigned key, TShiftState shift) {
  if (!shift.Contains(ssCtrl) || shift.Contains(ssAlt)) return false;
  switch (key) {
    case 'S': Save(); return true;
    case 'O': OpenWithDialog(); return true;
    case 'N': New(); return true;
    default: return false;
  }
}

void TDesignerWindow::OpenWithDialog() {
  if (!CanDiscard()) return;
  const std::string path = AskFileName(false);
  // OpenFile and not Open, which would ask about the unsaved changes a second time.
  if (!path.empty()) OpenFile(path);
}

// True only when the document may be dropped: it is unmodified, the user gave it up, or it was
// really saved. With no OnAskSave set the answer is Cancel, which keeps the work.
bool TDesignerWindow::CanDiscard() {
  if (!FDesigner->GetModified()) return true;
  const std::string name = FDesigner->FileName().empty() ? FDesigner->Form()->GetName() : FDesigner->FileName();
  const TSaveChoice choice = OnAskSave ? OnAskSave("Save the changes to " + name + "?") : TSaveChoice::Cancel;
  if (choice == TSaveChoice::Discard) return true;
  if (choice == TSaveChoice::Cancel) return false;
  if (!FDesigner->FileName().empty()) return Save();
  // Never the typed path: it may be the file about to be opened.
  const std::string path = OnAskFileName ? OnAskFileName(true) : std::string();
  return !path.empty() && SaveAs(path);
}

void TDesignerWindow::New() {
  if (!CanDiscard()) return;
  FDesigner->New();
  FDesigner->Form()->Show();
  FDesigner->Select(FDesigner->Form());
  // The box is emptied so that a Save of the new form asks for a name instead of writing over the
  // previous file.
  FFileEdit->SetText("");
  SetStatus("New form");
}

bool TDesignerWindow::Open(const std::string& path) {
  if (!CanDiscard()) {
    // The box goes back to the present document's name, since the typed file was not opened.
    FFileEdit->SetText(FDesigner->FileName());
    return false;
  }
  return OpenFile(path);
}

// Opens without asking, so callers must have passed CanDiscard. The box, status and recent list
// change only once the designer has read the file.
bool TDesignerWindow::OpenFile(const std::string& path) {
  try {
    FDesigner->Open(path);
  } catch (const std::exception& e) {
    FLastError = e.what();
    SetStatus(path + ": " + e.what());
    // The refused file is not this document's: a Save must not land on it.
    FFileEdit->SetText(FDesigner->FileName());
    return false;
  }
  FDesigner->Form()->Show();
  FDesigner->Select(FDesigner->Form());
  FFileEdit->SetText(path);
  SetStatus("Opened " + path);
  AddRecent(path);
  return true;
}

// The comparison is of text, not of files: another spelling of the document's own path counts as a
// different file. An empty box on an unnamed form gives "".
std::string TDesignerWindow::TypedOtherFile() const {
  const std::string typed = Trim(FFileEdit->GetText());
  return typed == FDesigner->FileName() ? std::string() : typed;
}

std::string TDesignerWindow::AskFileName(bool save) {
  if (!OnAskFileName) return {};
  return OnAskFileName(save);
}

// A document with a file is saved there whatever the box says; only Save As follows a different
// typed path. An unnamed form takes the typed path, then the dialog's.
bool TDesignerWindow::Save() {
  if (!FDesigner->FileName().empty()) return SaveAs(FDesigner->FileName());
  std::string path = Trim(FFileEdit->GetText());
  if (path.empty()) path = AskFileName(true);
  if (path.empty()) {
    SetStatus("Not saved: no file name given");
    return false;
  }
  return SaveAs(path);
}

bool TDesignerWindow::SaveAs(const std::string& path) {
  if (path.empty()) {
    SetStatus("Type a file name first");
    return false;
  }
  try {
    FDesigner->Save(path);
  } catch (const std::exception& e) {
    FLastError = e.what();
    SetStatus(e.what());
    return false;
  }
  // Reached only after a successful write, so a failed save neither renames the box nor enters the
  // recent list.
  FFileEdit->SetText(path);
  SetStatus("Saved " + path);
  AddRecent(path);
  return true;
}

// AddButton takes commands that return nothing, and Save returns a bool.
void TDesignerWindow::SaveCommand() { Save(); }

void TDesignerWindow::OpenFromEdit() {
  // A typed path opens directly; otherwise the file dialog asks, after the
  // question about unsaved changes.
  const std::string typed = TypedOtherFile();
  if (!typed.empty()) {
    Open(typed);
    return;
  }
  OpenWithDialog();
}

void TDesignerWindow::SaveAsFromEdit() {
  std::string path = TypedOtherFile();
  // A box that still shows the document's own name is no new name, so the dialog asks. Cancelling
  // it saves nothing.
  if (path.empty()) path = AskFileName(true);
  if (!path.empty()) SaveAs(path);
}

// Erasing first moves a known path to the front without a duplicate. With 8 paths listed, a new
// one makes 9 and the oldest is cut off.
void TDesignerWindow::AddRecent(const std::string& path) {
  std::erase(FRecent, path);
  FRecent.insert(FRecent.begin(), path);
  if (FRecent.size() > kRecentFiles) FRecent.resize(kRecentFiles);
}

void TDesignerWindow::EditTabOrder() {
  if (OnTabOrder) {
    OnTabOrder(FDesigner->TabOrderParent());
    return;
  }
  TTabOrderDialog dialog(*FDesigner, FDesigner->TabOrderParent());
  dialog.Execute();
}

void TDesignerWindow::Run() {
  try {
    TForm* running = FDesigner->RunForm();
    SetStatus("Running " + FDesigner->Form()->GetName() + " (close it to return)");
    // The form may have its own close handler, and a plain SetOnClose would replace it. The old
    // one is kept and called first with the same action, so it still decides how the form closes.
    TCloseEvent closing = running->GetOnClose();
    running->SetOnClose([this, closing](TObject* sender, TCloseAction& action) {
      if (closing.Assigned()) closing(sender, action);
      SetStatus("");
    });
  } catch (const std::exception& e) {
    FLastError = e.what();
    SetStatus(std::string("Cannot run the form: ") + e.what());
  }
}

}  // namespace designer
