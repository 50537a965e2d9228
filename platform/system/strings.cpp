/*
 * Builds the list operations on a few virtual primitives and holds change notifications back
 * during a batch. Adding, assigning and splitting text end in Clear, Insert and PutObject, and a
 * TStringList edit runs Changing, the edit, then Changed. BeginUpdate and EndUpdate nest through a
 * counter and call SetUpdateState only at the outermost level, so the calls must be paired. Object
 * pointers are stored as given and not deleted here.
 */
#include "platform/system/strings.h"

#include <algorithm>

#include "platform/system/exceptions.h"

namespace plat {

int TStrings::Add(const std::string& s) {
  int index = GetCount();
  Insert(index, s);
  return index;
}

// Insert stores a null object first, so outside a batch a TStringList notifies twice here.
int TStrings::AddObject(const std::string& s, TObject* obj) {
  int index = Add(s);
  PutObject(index, obj);
  return index;
}

void TStrings::AddStrings(const TStrings& other) {
  BeginUpdate();
  for (int i = 0; i < other.GetCount(); ++i) AddObject(other.Get(i), other.GetObject(i));
  EndUpdate();
}

void TStrings::Assign(const TStrings& other) {
  if (&other == this) return;
  BeginUpdate();
  Clear();
  AddStrings(other);
  EndUpdate();
}

int TStrings::IndexOf(const std::string& s) const {
  for (int i = 0; i < GetCount(); ++i)
    if (Get(i) == s) return i;
  return -1;
}

std::string TStrings::GetText() const {
  std::string text;
  for (int i = 0; i < GetCount(); ++i) {
    text += Get(i);
    text += '\n';
  }
  return text;
}

void TStrings::SetText(const std::string& text) {
  BeginUpdate();
  Clear();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Add(line);
    // Stepping past the break ends the loop after a final one: "a\n\nb\n" gives "a", "" and "b",
    // with no empty fourth line.
    start = end + 1;
  }
  EndUpdate();
}

std::string TStrings::GetCommaText() const {
  std::string out;
  for (int i = 0; i < GetCount(); ++i) {
    if (i) out += ',';
    std::string s = Get(i);
    // An empty line is quoted so that it stays visible. The lines a, b c and x"y come out as a,"b
    // c","x""y".
    bool quote = s.empty() || s.find_first_of(" ,\"") != std::string::npos;
    if (!quote) {
      out += s;
      continue;
    }
    out += '"';
    for (char c : s) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

void TStrings::BeginUpdate() {
  if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) SetUpdateState(false);
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= GetCount())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

std::string TStringList::Get(int index) const {
  CheckIndex(index);
  return FItems[index].Text;
}

void TStringList::Put(int index, const std::string& s) {
  CheckIndex(index);
  Changing();
  FItems[index].Text = s;
  Changed();
}

TObject* TStringList::GetObject(int index) const {
  CheckIndex(index);
  return FItems[index].Object;
}

void TStringList::PutObject(int index, TObject* obj) {
  CheckIndex(index);
  Changing();
  FItems[index].Object = obj;
  Changed();
}

void TStringList::Insert(int index, const std::string& s) {
  if (index < 0 || index > GetCount())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  Changing();
  FItems.insert(FItems.begin() + index, Item{s, nullptr});
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  Changing();
  FItems.erase(FItems.begin() + index);
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list fires no events.
  if (FItems.empty()) return;
  Changing();
  FItems.clear();
  Changed();
}

void TStringList::Sort() {
  Changing();
  // Texts compare byte by byte, so "Z" comes before "a"; equal texts keep their order, each with
  // its object.
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const Item& a, const Item& b) { return a.Text < b.Text; });
  Changed();
}

void TStringList::Changing() {
  if (!Updating()) OnChanging(this);
}

void TStringList::Changed() {
  if (Updating()) {
    FChangedWhileUpdating = true;
    return;
  }
  OnChange(this);
}

void TStringList::SetUpdateState(bool updating) {
  if (updating) {
    FChangedWhileUpdating = false;
    // The counter is already raised, so Changing would stay silent; the event is fired directly.
    // It comes even if the batch then changes nothing, while OnChange needs a recorded change.
    OnChanging(this);
  } else if (FChangedWhileUpdating) {
    FChangedWhileUpdating = false;
    OnChange(this);
  }
}

}  // namespace plat
