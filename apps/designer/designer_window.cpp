/*
 * Fills the platform's palette pages and builds the windows around one TFormDesigner. Toolbar and
 * palette clicks call into the designer; it answers through OnChanged, which Refresh turns into
 * new inspector rows, palette state and title. Failures come as exceptions from the file commands
 * and Run, or through OnError from edits, and both end in the status line.
 */
#include "apps/designer/designer_window.h"

#include <functional>
#include <typeinfo>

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
    // Unknown classes and those that cannot be created are left out, and a page left with none is
    // not added.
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

TDesignerWindow::TDesignerWindow() : FDesigner(std::make_unique<TFormDesigner>()) {
  FMain = std::make_unique<TForm>(nullptr);
  FMain->SetName("DesignerMain");
  FMain->SetCaption("Form designer");
  // Placed by the designer, so that its three windows never overlap.
  FMain->SetBounds(8, 8, 840, 128);

  // Controls are owned by the form passed to them and freed with it; the members only point at
  // them.
  FToolbar = new TPanel(FMain.get());
  FToolbar->SetParent(FMain.get());
  FToolbar->SetAlign(alTop);
  FToolbar->SetHeight(32);
  FToolbar->SetBevelOuter(bvNone);
  AddButton("New", &TDesignerWindow::New);
  AddButton("Open", &TDesignerWindow::OpenFromEdit);
  AddButton("Save", &TDesignerWindow::SaveCommand);
  AddButton("Save As", &TDesignerWindow::SaveAsFromEdit);
  AddButton("Undo", nullptr);
  AddButton("Redo", nullptr);
  AddButton("Run", &TDesignerWindow::Run);
  FFileEdit = new TEdit(FMain.get());
  FFileEdit->SetParent(FToolbar);
  // Seven buttons of 64 pixels end at 452, and a width of 384 leaves a margin of 4. Another button
  // means changing both sevens.
  FFileEdit->SetBounds(4 + 7 * 64, 4, 840 - (8 + 7 * 64), 24);

  FPalette = new TPaletteBar(FMain.get());
  FPalette->SetParent(FMain.get());
  FPalette->SetAlign(alTop);
  // A null class means that nothing is armed any more, and clears the message.
  FPalette->OnArm = [this](const TClassInfo* cls) {
    FDesigner->SetArmedClass(cls);
    SetStatus(cls ? "Click on the form to drop a " + cls->Name() : "");
  };
  FPalette->OnHint = [this](const std::string& hint) {
    // Empty hints are skipped, so the last message stays.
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
  FInspectorForm->SetBounds(8, 160, 330, 560);
  FInspectorCaption = new TPanel(FInspectorForm.get());
  FInspectorCaption->SetParent(FInspectorForm.get());
  FInspectorCaption->SetAlign(alTop);
  FInspectorCaption->SetHeight(24);
  FInspectorCaption->SetBevelOuter(bvLowered);
  FInspectorCaption->SetAlignment(taLeftJustify);
  FInspector = new TObjectInspector(FInspectorForm.get(), FDesigner.get());
  FInspector->SetParent(FInspectorForm.get());
  FInspector->SetAlign(alClient);

  // Wired last, because Refresh uses the inspector, its caption and the palette.
  FDesigner->OnChanged = [this] { Refresh(); };
  FDesigner->OnError = [this](const std::string& why) {
    FLastError = why;
    SetStatus(why);
  };
  // This also fires OnChanged, which fills the inspector for the first time.
  FDesigner->Select(FDesigner->Form());
}

TDesignerWindow::~TDesignerWindow() {
  // The callbacks use panels and an inspector that go with their forms, so they are cut off before
  // anything is freed. The designer goes last, because the inspector was given a pointer to it.
  FDesigner->OnChanged = nullptr;
  FDesigner->OnError = nullptr;
  FInspectorForm.reset();
  FMain.reset();
  FDesigner.reset();
}

TPanel* TDesignerWindow::AddButton(const std::string& caption, void (TDesignerWindow::*command)()) {
  auto* b = new TPanel(FMain.get());
  b->SetParent(FToolbar);
  b->SetCaption(caption);
  // Buttons line up in the order they are added: the third starts at 4 + 2 * 64 = 132.
  b->SetBounds(4 + static_cast<int>(FButtons.size()) * 64, 4, 60, 24);
  b->SetBevelOuter(bvRaised);
  // Undo and Redo belong to the designer, so no member pointer of this class fits and the caption
  // decides.
  if (caption == "Undo") b->SetOnClick([this](TObject*) { FDesigner->Undo(); });
  else if (caption == "Redo") b->SetOnClick([this](TObject*) { FDesigner->Redo(); });
  else if (command) b->SetOnClick([this, command](TObject*) { (this->*command)(); });
  FButtons.push_back(b);
  return b;
}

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

void TDesignerWindow::Refresh() {
  FInspector->Rebuild();
  FInspectorCaption->SetCaption("  " + FInspector->Caption());
  // The designer disarms itself when a drop is made; the palette button is released here to match.
  if (!FDesigner->GetArmedClass()) FPalette->SetArmed(nullptr);
  std::string title = "Form designer - " + (FDesigner->FileName().empty() ? "(new form)" : FDesigner->FileName());
  if (FDesigner->GetModified()) title += " *";
  FMain->SetCaption(title);
}

void TDesignerWindow::New() {
  FDesigner->New();
  // New has replaced the form, so the pointer is fetched again.
  FDesigner->Form()->Show();
  FDesigner->Select(FDesigner->Form());
  FFileEdit->SetText("");
  SetStatus("New form");
}

bool TDesignerWindow::Open(const std::string& path) {
  try {
    // A failed read raises before the old form is let go, so the catch only has to report.
    FDesigner->Open(path);
  } catch (const std::exception& e) {
    FLastError = e.what();
    SetStatus(path + ": " + e.what());
    return false;
  }
  FDesigner->Form()->Show();
  FDesigner->Select(FDesigner->Form());
  FFileEdit->SetText(path);
  SetStatus("Opened " + path);
  return true;
}

bool TDesignerWindow::Save() {
  // Only a form without a file takes its name from the edit; later saves go to its own file,
  // whatever the edit says.
  if (FDesigner->FileName().empty()) return SaveAs(Trim(FFileEdit->GetText()));
  return SaveAs(FDesigner->FileName());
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
  FFileEdit->SetText(path);
  SetStatus("Saved " + path);
  return true;
}

// AddButton takes commands without a result; these drop it, as the status line already tells the
// outcome.
void TDesignerWindow::SaveCommand() { Save(); }
void TDesignerWindow::OpenFromEdit() { Open(Trim(FFileEdit->GetText())); }
void TDesignerWindow::SaveAsFromEdit() { SaveAs(Trim(FFileEdit->GetText())); }

void TDesignerWindow::Run() {
  try {
    // A form still running from before is closed first.
    FDesigner->RunForm();
    SetStatus("Running " + FDesigner->Form()->GetName() + " (close it to return)");
  } catch (const std::exception& e) {
    FLastError = e.what();
    SetStatus(std::string("Cannot run the form: ") + e.what());
  }
}

}  // namespace designer
