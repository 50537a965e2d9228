/*
 * Turns form text into nested blocks and back: copying cuts out the blocks of named components,
 * pasting merges such blocks into another form's text. Parse gives each block as a range of line
 * indexes, so blocks and the line vector they came from belong together. A paste runs in fixed
 * order: names are chosen for all copies, then the clip's lines are rewritten in place, then the
 * result goes in before the end lines of the receiving blocks. No line is inserted or erased on
 * the way, since that would shift the indexes; additions ride inside an existing line and removals
 * are only flagged.
 */
#include "apps/designer/form_clipboard.h"

#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "platform/classes/properties.h"
#include "platform/controls/form.h"
#include "platform/system/exceptions.h"
#include "platform/system/sysutils.h"

namespace designer {

using namespace plat;

namespace {

// First and Last are inclusive indexes into the parsed line vector. They hold as long as that
// vector keeps its line count.
struct TBlock {
  std::size_t First = 0, Last = 0;  // the header and the end line
  std::size_t Indent = 0;
  std::string Name, Class;
  std::vector<TBlock> Kids;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // std::getline splits at the line feed alone, so a CR LF text would keep its carriage return
    // at the end of the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// Counts spaces only: a line indented with a tab has indent 0.
std::size_t IndentOf(const std::string& line) {
  std::size_t n = 0;
  while (n < line.size() && line[n] == ' ') ++n;
  return n;
}

// Takes a line without its indentation. "object Button1: TButton" gives Button1 and TButton; the
// space within each keyword keeps a property whose name merely begins with "object" from matching.
// Without a colon it is no header, and the line counts as ordinary content.
bool Header(const std::string& trimmed, std::string& name, std::string& cls) {
  for (const char* word : {"object ", "inherited ", "inline "}) {
    if (trimmed.rfind(word, 0) != 0) continue;
    const std::string rest = trimmed.substr(std::string(word).size());
    const std::size_t colon = rest.find(':');
    if (colon == std::string::npos) return false;
    name = Trim(rest.substr(0, colon));
    cls = Trim(rest.substr(colon + 1));
    return true;
  }
  return false;
}

// The object blocks of `lines`, nested; lines outside any block are
// reported through `stray`.
std::vector<TBlock> Parse(const std::vector<std::string>& lines, bool* stray = nullptr) {
  // A block waits on the stack until its end line and is then handed to its parent, or to `top`
  // when it has none. A block that is never closed therefore does not appear in the result, nor do
  // the finished blocks inside it.
  std::vector<TBlock> top, stack;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string t = Trim(lines[i]);
    std::string name, cls;
    if (Header(t, name, cls)) {
      TBlock b;
      b.First = i;
      b.Indent = IndentOf(lines[i]);
      b.Name = name;
      b.Class = cls;
      stack.push_back(b);
    } else if (SameText(t, "end") && !stack.empty() && stack.back().Indent == IndentOf(lines[i])) {
      // Only an "end" at the header's own indentation closes the block, so one that ends a deeper
      // item inside a property value passes as content.
      TBlock b = std::move(stack.back());
      stack.pop_back();
      b.Last = i;
      (stack.empty() ? top : stack.back().Kids).push_back(std::move(b));
    } else if (stack.empty() && !t.empty() && stray) {
      *stray = true;
    }
  }
  if (!stack.empty() && stray) *stray = true;
  return top;
}

void Collect(const TBlock& b, const std::set<std::string>& names, const std::vector<std::string>& lines,
             std::string& out) {
  // `names` must be in upper case. Returning at the first match is what keeps a named component
  // inside another named one from being written twice.
  if (names.count(UpperCase(b.Name))) {
    // The smaller of the two indents is cut, so a line that stands further left than its header
    // loses no text.
    for (std::size_t i = b.First; i <= b.Last; ++i) out += lines[i].substr(std::min(b.Indent, IndentOf(lines[i]))) + "\n";
    return;
  }
  for (const TBlock& k : b.Kids) Collect(k, names, lines, out);
}

// Depth first, a block before its children. The pointer leads into `blocks` and dies with it.
const TBlock* Find(const std::vector<TBlock>& blocks, const std::string& name) {
  for (const TBlock& b : blocks) {
    if (SameText(b.Name, name)) return &b;
    if (const TBlock* k = Find(b.Kids, name)) return k;
  }
  return nullptr;
}

// The cast matters: std::isalpha is undefined for a negative char. A value with a dot or a quote
// fails the test, and the paste then leaves it as it is.
bool IsIdent(const std::string& s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// TButton becomes Button; a class called just "T" keeps its name, so the result is not empty.
std::string BaseName(const std::string& cls) {
  return cls.size() > 1 && (cls[0] == 'T' || cls[0] == 't') ? cls.substr(1) : cls;
}

bool IsControlClass(const std::string& cls) {
  // Controls have a Left of their own; other components keep theirs aside.
  const TClassInfo* info = TClassRegistry::Instance().Find(cls);
  // An unregistered class counts as no control, which sends its copy to the root block.
  return info && info->FindProperty("Left");
}

}  // namespace

std::string CopyFormText(const std::string& formText, const std::vector<std::string>& names) {
  const std::vector<std::string> lines = Lines(formText);
  const std::vector<TBlock> blocks = Parse(lines);
  std::set<std::string> wanted;
  for (const std::string& n : names) wanted.insert(UpperCase(n));
  std::string out;
  // The search starts below the root, so the form's own name finds nothing. The output follows the
  // order of the form text, not that of `names`.
  for (const TBlock& root : blocks)
    for (const TBlock& k : root.Kids) Collect(k, wanted, lines, out);
  return out;
}

TPasteResult PasteFormText(const std::string& formText, const std::string& clip, const std::string& into,
                           const std::function<bool(const std::string&)>& taken, int dx, int dy) {
  std::vector<std::string> clipLines = Lines(clip);
  bool stray = false;
  const std::vector<TBlock> pasted = Parse(clipLines, &stray);
  if (pasted.empty() || stray) throw EInvalidOperation("The clipboard holds no components");
  // A whole form file (a form is never pasted into a form): its components.
  const TClassInfo* formClass = TClassRegistry::Instance().Find(typeid(TCustomForm));
  if (const TClassInfo* info = TClassRegistry::Instance().Find(pasted.front().Class);
      pasted.size() == 1 && info && formClass && info->InheritsFrom(formClass)) {
    std::string inner;
    for (const TBlock& k : pasted.front().Kids)
      for (std::size_t i = k.First; i <= k.Last; ++i)
        inner += clipLines[i].substr(std::min(k.Indent, IndentOf(clipLines[i]))) + "\n";
    if (inner.empty()) throw EInvalidOperation("The clipboard holds a form without components");
    // The blocks found so far index the old lines, so the inner text is parsed afresh by a second
    // call.
    return PasteFormText(formText, inner, into, taken, dx, dy);
  }

  // New names, unique in the form and among the copies.
  std::set<std::string> used;
  // Filled for the whole clip before any line is rewritten, so a reference to a component further
  // down the text is already known.
  std::map<std::string, std::string> rename;  // upper-case old name -> new name
  auto isTaken = [&](const std::string& n) { return used.count(UpperCase(n)) || taken(n); };
  // A free name is kept. A taken one is numbered from 1 by its class: with Button1 and Button2 in
  // use, a pasted OK button of class TButton whose name is taken becomes Button3.
  std::function<void(const TBlock&)> name = [&](const TBlock& b) {
    std::string fresh = b.Name;
    if (isTaken(fresh))
      for (int n = 1;; ++n)
        if (fresh = BaseName(b.Class) + std::to_string(n); !isTaken(fresh)) break;
    used.insert(UpperCase(fresh));
    rename[UpperCase(b.Name)] = fresh;
    for (const TBlock& k : b.Kids) name(k);
  };
  for (const TBlock& b : pasted) name(b);

  // Headers renamed, references re-pointed or dropped, top-level blocks moved.
  std::vector<bool> drop(clipLines.size(), false);
  std::function<void(const TBlock&, bool)> rewrite = [&](const TBlock& b, bool topLevel) {
    const std::string pad(b.Indent, ' ');
    // The copy is a plain object even where the clip had "inherited" or "inline".
    clipLines[b.First] = pad + "object " + rename[UpperCase(b.Name)] + ": " + b.Class;
    const TClassInfo* info = TClassRegistry::Instance().Find(b.Class);
    bool movedX = false, movedY = false;
    std::size_t i = b.First + 1;
    auto kid = b.Kids.begin();
    for (; i < b.Last; ++i) {
      if (kid != b.Kids.end() && i == kid->First) {
        // Nested blocks are passed over here and rewritten by their own call; the loop's increment
        // then steps past the end line. One iterator is enough because Kids are in text order.
        i = kid->Last;
        ++kid;
        continue;
      }
      std::string& line = clipLines[i];
      // A block's own properties stand two spaces deeper than its header. Deeper lines belong to a
      // value that runs over several lines.
      if (IndentOf(line) != b.Indent + 2) continue;
      const std::size_t eq = line.find(" = ");
      if (eq == std::string::npos) continue;
      const std::string prop = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 3));
      // A copy comes last in the tab order; its original's place would push
      // the form's controls along.
      if (topLevel && SameText(prop, "TabOrder")) {
        drop[i] = true;
        continue;
      }
      if (topLevel && (SameText(prop, "Left") || SameText(prop, "Top"))) {
        const bool x = SameText(prop, "Left");
        const long long v = std::strtoll(value.c_str(), nullptr, 10) + (x ? dx : dy);
        line = line.substr(0, eq + 3) + std::to_string(v);
        (x ? movedX : movedY) = true;
        continue;
      }
      const TPropInfo* p = info ? info->FindProperty(prop) : nullptr;
      // Only a property declared with a class type can hold a reference, so a caption or other
      // text that happens to match a component's name stays untouched.
      if (!p || !p->Type || p->Type->Kind != TTypeKind::tkClass || !IsIdent(value) || SameText(value, "nil")) continue;
      if (auto it = rename.find(UpperCase(value)); it != rename.end()) line = line.substr(0, eq + 3) + it->second;
      else if (!taken(value)) drop[i] = true;
    }
    if (topLevel && (dx || dy) && (!movedX || !movedY)) {
      // A coordinate at its default of 0 is not written: add the moved one.
      std::string add;
      if (!movedX && dx) add += pad + "  Left = " + std::to_string(dx) + "\n";
      if (!movedY && dy) add += pad + "  Top = " + std::to_string(dy) + "\n";
      if (!add.empty()) {
        // The output loop ends each line itself. The header line now holds, say, "object Button2:
        // TButton" and "  Left = 8", and is split again when written out.
        add.pop_back();
        clipLines[b.First] += "\n" + add;
      }
    }
    // Children are placed relative to their parent, so they must not move as well.
    for (const TBlock& k : b.Kids) rewrite(k, false);
  };
  for (const TBlock& b : pasted) rewrite(b, true);

  // Into the form text: controls inside `into`, the others in the root.
  std::vector<std::string> lines = Lines(formText);
  const std::vector<TBlock> blocks = Parse(lines);
  if (blocks.empty()) throw EInvalidOperation("The form has no object block");
  const TBlock& root = blocks.front();
  const TBlock* container = into.empty() ? &root : Find(blocks, into);
  if (!container) container = &root;
  std::string toContainer, toRoot;
  TPasteResult result;
  for (const TBlock& b : pasted) {
    const bool control = IsControlClass(b.Class);
    const TBlock& where = control ? *container : root;
    std::string& out = control ? toContainer : toRoot;
    const std::string pad(where.Indent + 2, ' ');
    for (std::size_t i = b.First; i <= b.Last; ++i)
      if (!drop[i]) {
        std::stringstream parts(clipLines[i]);
        for (std::string part; std::getline(parts, part);) out += pad + part.substr(std::min(b.Indent, IndentOf(part))) + "\n";
      }
    result.Names.push_back(rename[UpperCase(b.Name)]);
    result.Renamed = result.Renamed || !SameText(result.Names.back(), b.Name);
  }
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Copies go in just before the end line, which makes them the last children. When the
    // container is the root, controls come before the other components.
    if (i == container->Last) text += toContainer;
    if (i == root.Last) text += toRoot;
    text += lines[i] + "\n";
  }
  result.FormText = text;
  return result;
}

}  // namespace designer
