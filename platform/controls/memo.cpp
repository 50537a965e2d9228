/*
 * Keeps a multi-line edit's text as one string and presents it as lines split from that string on
 * demand. Outside a batch each change splits the text, edits the lines, joins them and calls
 * SetText. Inside a batch the edits go to FPending, and one SetText at the end writes them back.
 * SetText reduces "\r\n" to "\n", so splitting looks for "\n" alone.
 */
#include "platform/controls/memo.h"

#include <vector>

#include "platform/classes/properties.h"
#include "platform/system/exceptions.h"

namespace plat {

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  // Without this, empty text would come back as one empty line.
  if (text.empty()) return lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// Breaks go between lines only, so "a" and "" join to "a\n". A single empty line joins to "",
// which splits back to no lines.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += '\n';
    text += lines[i];
  }
  return text;
}

// The memo's lines, read from and written to its text. Inside an update batch
// the lines are worked on apart and written back once at the end.
class TMemoStrings : public TStrings {
 public:
  explicit TMemoStrings(TMemo* memo) : FMemo(memo) {}

  int GetCount() const override { return static_cast<int>(Current().size()); }
  std::string Get(int index) const override {
    CheckIndex(index, GetCount());
    return Current()[static_cast<std::size_t>(index)];
  }
  // The index is checked inside the edit, against the lines about to change; a throw skips the
  // write back.
  void Put(int index, const std::string& s) override {
    Edit([&](std::vector<std::string>& l) {
      CheckIndex(index, static_cast<int>(l.size()));
      l[static_cast<std::size_t>(index)] = s;
    });
  }
  TObject* GetObject(int index) const override {
    CheckIndex(index, GetCount());
    return nullptr;  // a memo's lines carry no objects
  }
  void PutObject(int index, TObject*) override { CheckIndex(index, GetCount()); }
  void Insert(int index, const std::string& s) override {
    Edit([&](std::vector<std::string>& l) {
      // One more than the count is allowed, so index == size appends.
      CheckIndex(index, static_cast<int>(l.size()) + 1);
      l.insert(l.begin() + index, s);
    });
  }
  void Delete(int index) override {
    Edit([&](std::vector<std::string>& l) {
      CheckIndex(index, static_cast<int>(l.size()));
      l.erase(l.begin() + index);
    });
  }
  void Clear() override {
    Edit([](std::vector<std::string>& l) { l.clear(); });
  }

 protected:
  void SetUpdateState(bool updating) override {
    if (updating) {
      // The batch works on this copy, so text set on the memo meanwhile is overwritten when the
      // batch ends.
      FPending = SplitLines(FMemo->GetText());
      FBatch = true;
    } else {
      // The batch is over before SetText runs, so code that reacts to the change and reads the
      // lines sees the new text.
      FBatch = false;
      std::string text = JoinLines(FPending);
      FPending.clear();
      FMemo->SetText(text);
    }
  }

 private:
  static void CheckIndex(int index, int count) {
    if (index < 0 || index >= count) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  }
  // Returns a copy; outside a batch each call splits the whole text again.
  std::vector<std::string> Current() const { return FBatch ? FPending : SplitLines(FMemo->GetText()); }
  template <class F>
  void Edit(F change) {
    if (FBatch) return change(FPending);
    std::vector<std::string> lines = SplitLines(FMemo->GetText());
    change(lines);
    FMemo->SetText(JoinLines(lines));
  }

  TMemo* FMemo;
  std::vector<std::string> FPending;
  bool FBatch = false;
};

// Drops a "\r" only when "\n" follows: "a\r\nb\rc" becomes "a\nb\rc".
std::string WithoutCarriageReturns(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i)
    if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out += s[i];
  return out;
}

}  // namespace

TMemo::TMemo(TComponent* owner) : TCustomEdit(owner), FLines(std::make_unique<TMemoStrings>(this)) {
  SetAutoSize(false);
  SetAutoSelect(false);
  SetBounds(0, 0, 185, 89);
}

TMemo::~TMemo() = default;

void TMemo::SetText(const std::string& s) { TCustomEdit::SetText(WithoutCarriageReturns(s)); }

// Both branches edit through TMemoStrings, so they end in SetText like any other change of the
// lines.
void TMemo::SetLines(TStrings* lines) {
  if (lines) FLines->Assign(*lines);
  else FLines->Clear();
}

bool TMemo::IsValidChar(char32_t key) const {
  if (key == U'\r') return FWantReturns;
  return TCustomEdit::IsValidChar(key);
}

static const TClassInfo& kMemoInfo =
    DeclareClass<TMemo, TCustomEdit>("TMemo")
        .Property("Lines", &TMemo::GetLines, &TMemo::SetLines)
        .StoredIf([](const TMemo* m) { return m->GetLines()->GetCount() > 0; })
        .Property("WantReturns", &TMemo::GetWantReturns, &TMemo::SetWantReturns)
        .Default(TValue(true))
        .Creatable();

}  // namespace plat
