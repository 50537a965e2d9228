/*
 * Lets the user pick a form file to open or save, either in a modal loop or driven through Show
 * and OnDone. Clicks and typing only fill the name box; Choose then turns that name into a full
 * path, checks it and hands it to Finish. An empty path stands for cancelled throughout. SetFolder
 * is the one place where the current folder, the path box and the folder list change together.
 */
#include "apps/designer/file_dialog.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/system/sysutils.h"

namespace designer {

using namespace plat;
namespace fs = std::filesystem;

namespace {

// Compared in lower case, so "Main.DFM" is listed too.
bool IsFormFile(const fs::path& p) {
  const std::string ext = LowerCase(p.extension().string());
  return ext == ".lfm" || ext == ".dfm";
}

TLabel* Caption(TForm* form, const std::string& text, int x, int y) {
  auto* l = new TLabel(form);
  l->SetParent(form);
  l->SetBounds(x, y, 200, 18);
  l->SetCaption(text);
  return l;
}

}  // namespace

TFileDialog::TFileDialog(bool save, const std::string& folder, std::vector<std::string> recent)
    : FSave(save), FRecent(std::move(recent)), FForm(std::make_unique<TForm>(nullptr)) {
  FForm->SetCaption(save ? "Save form as" : "Open form");
  FForm->SetBounds(360, 180, 560, 400);
  Caption(FForm.get(), "Folder", 8, 10);
  FPath = new TEdit(FForm.get());
  FPath->SetParent(FForm.get());
  FPath->SetBounds(64, 8, 488, 24);
  // Enter in the path box only changes folder; it does not choose a file.
  FPath->SetOnKeyDown([this](TObject*, unsigned short& key, TShiftState) {
    if (key != VK_RETURN) return;
    key = 0;
    SetFolder(Trim(FPath->GetText()));
  });
  FList = new TListBox(FForm.get());
  FList->SetParent(FForm.get());
  FList->SetBounds(8, 40, 320, 280);
  FList->SetOnClick([this](TObject*) { ListClick(); });
  FList->SetOnDblClick([this](TObject*) { ListDblClick(); });
  FList->SetOnKeyDown([this](TObject*, unsigned short& key, TShiftState) {
    if (key != VK_RETURN) return;
    key = 0;
    ListDblClick();  // Enter opens the folder or chooses the file, as a double click
  });
  Caption(FForm.get(), "Recent files", 336, 40);
  FRecentList = new TListBox(FForm.get());
  FRecentList->SetParent(FForm.get());
  FRecentList->SetBounds(336, 60, 216, 260);
  for (const std::string& r : FRecent) FRecentList->GetItems()->Add(r);
  FRecentList->SetOnClick([this](TObject*) { RecentClick(); });
  // Recent entries fill the name box with their stored path, and Choose uses an absolute one
  // without regard to the current folder.
  FRecentList->SetOnDblClick([this](TObject*) {
    RecentClick();
    Choose();
  });
  Caption(FForm.get(), "File name", 8, 332);
  FName = new TEdit(FForm.get());
  FName->SetParent(FForm.get());
  FName->SetBounds(80, 330, 248, 24);
  FName->SetOnKeyDown([this](TObject*, unsigned short& key, TShiftState) {
    if (key != VK_RETURN) return;
    key = 0;
    Choose();
  });
  FOk = new TButton(FForm.get());
  FOk->SetParent(FForm.get());
  FOk->SetBounds(336, 328, 104, 28);
  FOk->SetCaption(save ? "Save" : "Open");
  FOk->SetOnClick([this](TObject*) { Choose(); });
  FCancel = new TButton(FForm.get());
  FCancel->SetParent(FForm.get());
  FCancel->SetBounds(448, 328, 104, 28);
  FCancel->SetCaption("Cancel");
  FCancel->SetCancel(true);  // Escape
  FCancel->SetOnClick([this](TObject*) { Finish(""); });
  FMessage = Caption(FForm.get(), "", 8, 366);
  // Caption makes labels 200 wide, too narrow for messages that contain a path.
  FMessage->SetWidth(544);
  // The name is what a person types first.
  FForm->SetActiveControl(FName);
  std::error_code ec;
  // SetFolder writes to the path box, list and message label, so it can run only after all three
  // are made.
  SetFolder(folder.empty() ? fs::current_path(ec).string() : folder);
}

TFileDialog::~TFileDialog() = default;

// Errors end the listing instead of throwing: an unreadable folder gives just "..". Names starting
// with a dot are skipped. A folder holding "forms" and "main.lfm" gives "..", "forms/",
// "main.lfm".
std::vector<std::string> TFileDialog::Entries() const {
  std::vector<std::string> folders, files;
  std::error_code ec;
  for (fs::directory_iterator it(FFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path p = it->path();
    const std::string name = p.filename().string();
    if (name.empty() || name[0] == '.') continue;
    // A separate code, because an error in ec would end the loop; one entry that cannot be
    // examined must not hide those after it.
    std::error_code kind;
    if (it->is_directory(kind)) folders.push_back(name + "/");
    else if (IsFormFile(p)) files.push_back(name);
  }
  std::sort(folders.begin(), folders.end());
  std::sort(files.begin(), files.end());
  std::vector<std::string> out{".."};
  out.insert(out.end(), folders.begin(), folders.end());
  out.insert(out.end(), files.begin(), files.end());
  return out;
}

// A folder that does not exist changes nothing but the message, and the path box returns to the
// current folder, so the box and list stay in step.
void TFileDialog::SetFolder(const std::string& folder) {
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(fs::path(folder), ec);
  if (ec || !fs::is_directory(p, ec)) {
    FMessage->SetCaption("No such folder: " + folder);
    FPath->SetText(FFolder);
    return;
  }
  FFolder = p.string();
  FPath->SetText(FFolder);
  FMessage->SetCaption("");
  FList->GetItems()->Clear();
  for (const std::string& e : Entries()) FList->GetItems()->Add(e);
}

void TFileDialog::ListClick() {
  const int i = FList->GetItemIndex();
  if (i < 0) return;
  const std::string entry = FList->GetItems()->Get(i);
  // The final slash marks a folder, as no file name can contain one. Folders stay out of the name
  // box.
  if (entry == ".." || entry.back() == '/') return;
  FName->SetText(entry);
}

void TFileDialog::ListDblClick() {
  const int i = FList->GetItemIndex();
  if (i < 0) return;
  const std::string entry = FList->GetItems()->Get(i);
  if (entry == "..") return SetFolder(fs::path(FFolder).parent_path().string());
  // The slash added by Entries is taken off again: "forms/" within /work leads to /work/forms.
  if (entry.back() == '/') return SetFolder((fs::path(FFolder) / entry.substr(0, entry.size() - 1)).string());
  FName->SetText(entry);
  Choose();
}

void TFileDialog::RecentClick() {
  const int i = FRecentList->GetItemIndex();
  if (i >= 0) FName->SetText(FRecentList->GetItems()->Get(i));
}

// The order of the checks counts. A folder is entered, not chosen; the extension is added before
// looking for an existing file, so the check is about the file that will be written. Saving "main"
// in /work asks about /work/main.lfm, while "main.txt" keeps its ending.
void TFileDialog::Choose() {
  const std::string name = Trim(FName->GetText());
  if (name.empty()) {
    FMessage->SetCaption("Choose or type a file name");
    return;
  }
  fs::path p = fs::path(name).is_absolute() ? fs::path(name) : fs::path(FFolder) / name;
  std::error_code ec;
  if (fs::is_directory(p, ec)) {
    SetFolder(p.string());
    FName->SetText("");
    return;
  }
  if (FSave && !p.has_extension()) p += ".lfm";
  if (!FSave && !fs::exists(p, ec)) {
    FMessage->SetCaption("No such file: " + p.string());
    return;
  }
  // Another file is never replaced by one click: the second Save confirms.
  if (FSave && fs::exists(p, ec) && FConfirmed != p.string()) {
    FConfirmed = p.string();
    FMessage->SetCaption(p.filename().string() + " exists: Save again to replace it");
    return;
  }
  Finish(p.string());
}

// In a modal run Execute returns the stored path and OnDone is not called; otherwise OnDone gets
// it, after the form is hidden.
void TFileDialog::Finish(const std::string& path) {
  FChosen = path;
  if (FModal) {
    FForm->Hide();  // ends the modal loop
  } else {
    FForm->Hide();
    if (OnDone) OnDone(path);
  }
}

void TFileDialog::Show() {
  FModal = false;
  FForm->Show();
  if (FName->CanFocus()) FName->SetFocus();
}

std::string TFileDialog::Execute() {
  FModal = true;
  // Cleared so that a window closed without Finish reads as cancelled, not as an earlier choice.
  FChosen.clear();
  ShowModal(FForm.get());
  return FChosen;
}

}  // namespace designer
