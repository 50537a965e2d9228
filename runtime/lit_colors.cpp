/*
 * Keeps the colours of each category as text lines, a category number and one to three colours per
 * line. Put and Insert parse a line before storing it, so a malformed one raises EConvertError and
 * leaves the list as it was. Changed turns the lines into FTable, which Find reads; SetColor and
 * RemoveColor edit the lines, not the table.
 */
#include "runtime/lit_colors.h"

#include "platform/system/exceptions.h"
#include "platform/system/sysutils.h"

namespace Zarcldrr {

using namespace plat;

namespace {

// Empty parts are kept: "a,,b" gives three, and an empty text gives one empty part, which
// ParseLine rejects as a missing colour.
std::vector<std::string> SplitCommas(const std::string& s) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = s.find(',', start);
    parts.push_back(Trim(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

}  // namespace

std::pair<int, TLitColor> TLitColors::ParseLine(const std::string& Line) {
  // Texts here are built by appending: g++ 12 warns falsely (-Wrestrict) on
  // a literal + string chain.
  const auto bad = [&Line](const std::string& why) {
    std::string text(1, '\'');
    text.append(Line).append("' is no lit colour line (Category=Color[,Weekend[,Selected]]): ").append(why);
    return EConvertError(text);
  };
  const std::size_t eq = Line.find('=');
  if (eq == std::string::npos) throw bad("no '='");
  int category = 0;
  if (!TryStrToInt(Trim(Line.substr(0, eq)), category)) throw bad("the category is no integer");
  const auto parts = SplitCommas(Line.substr(eq + 1));
  if (parts.size() > 3) throw bad("more than three colours");
  TLitColor color;
  TColor* slots[] = {&color.Color, &color.Weekend, &color.Selected};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // An empty second or third part leaves that colour at its initial value in TLitColor.
    if (parts[i].empty()) {
      if (i == 0) throw bad("no colour");
      continue;
    }
    try {
      *slots[i] = StringToColor(parts[i]);
    } catch (const EConvertError&) {
      std::string why(1, '\'');
      throw bad(why.append(parts[i]).append("' is no colour"));
    }
  }
  return {category, color};
}

std::string TLitColors::FormatLine(int Category, const TLitColor& Color) {
  std::string line = std::to_string(Category);
  line.append(1, '=').append(ColorToString(Color.Color));
  // The comma holds the weekend's place even when that colour is left out: category 3 with only
  // Color and Selected gives 3=Color,,Selected.
  if (Color.Weekend != clDefault || Color.Selected != clDefault) {
    line.append(1, ',');
    if (Color.Weekend != clDefault) line.append(ColorToString(Color.Weekend));
  }
  if (Color.Selected != clDefault) line.append(1, ',').append(ColorToString(Color.Selected));
  return line;
}

void TLitColors::Put(int index, const std::string& s) {
  ParseLine(s);
  TStringList::Put(index, s);
}

void TLitColors::Insert(int index, const std::string& s) {
  ParseLine(s);
  TStringList::Insert(index, s);
}

void TLitColors::Changed() {
  // Rebuilt before the inherited Changed, so whatever that call sets off finds the new colours.
  FTable.clear();
  // Every line was checked on its way in; a later line of a category wins.
  for (int i = 0; i < GetCount(); ++i) {
    auto [category, color] = ParseLine(Get(i));
    FTable[category] = color;
  }
  TStringList::Changed();
}

// Searches from the end, because the last line of a category is the one FTable holds.
int TLitColors::IndexOfCategory(int Category) const {
  for (int i = GetCount() - 1; i >= 0; --i)
    if (ParseLine(Get(i)).first == Category) return i;
  return -1;
}

void TLitColors::SetColor(int Category, TColor Color, TColor Weekend, TColor Selected) {
  const std::string line = FormatLine(Category, {Color, Weekend, Selected});
  const int index = IndexOfCategory(Category);
  if (index >= 0) Put(index, line);
  else Add(line);
}

void TLitColors::RemoveColor(int Category) {
  // Duplicates must go too, or an earlier line would take effect again.
  for (int index = IndexOfCategory(Category); index >= 0; index = IndexOfCategory(Category)) Delete(index);
}

// Color stays untouched when the category has no line.
bool TLitColors::Find(int Category, TLitColor& Color) const {
  auto it = FTable.find(Category);
  if (it == FTable.end()) return false;
  Color = it->second;
  return true;
}

}  // namespace Zarcldrr
