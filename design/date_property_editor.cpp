#include "design/date_property_editor.h"

#include <cctype>

#include "platform/system/locale.h"
#include "platform/system/sysutils.h"

using namespace plat;

namespace Zarcldrd {

namespace {

// The class library's Copy, Delete and Insert with 1-based positions: a
// position below 1 means the start, counts are clipped to the text.
std::string Copy(const std::string& s, int index, int count) {
  int offset = index <= 0 ? 0 : index - 1;
  int len = static_cast<int>(s.size());
  if (offset >= len || count <= 0) return "";
  if (count > len - offset) count = len - offset;
  return s.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
}

void Delete(std::string& s, int index, int count) {
  int len = static_cast<int>(s.size());
  if (index < 1 || index > len || count <= 0) return;
  if (count > len - index + 1) count = len - index + 1;
  s.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
}

void Insert(const std::string& what, std::string& s, int index) {
  int len = static_cast<int>(s.size());
  if (index < 1) index = 1;
  if (index > len + 1) index = len + 1;
  s.insert(static_cast<std::size_t>(index - 1), what);
}

bool IsY(char c) { return std::toupper(static_cast<unsigned char>(c)) == 'Y'; }

}  // namespace

std::string TDateProperty::AlignDateFormat(const std::string& format) {
  int start = 0, last = 0;
  for (int i = 1; i <= static_cast<int>(format.size()); ++i)
    if (IsY(format[static_cast<std::size_t>(i - 1)])) {
      if (start == 0) start = i;
      last = i;
    }
  std::string result = format;
  if (start > 0) Delete(result, start, last - start + 1);
  Insert("yyyy", result, start);
  return result;
}

TDateTime TDateProperty::SetProperDate(const std::string& text, int& resultCode) {
  resultCode = -1;
  const TFormatSettings& fs = FormatSettings();
  const char sep = fs.DateSeparator;

  int yearField = 0;
  int count = 0;
  for (char c : fs.ShortDateFormat) {
    if (IsY(c) && yearField == 0) yearField = count + 1;
    if (c == sep) ++count;
  }

  int first = 0, last = 0;
  count = 0;
  for (int i = 1; i <= static_cast<int>(text.size()); ++i) {
    if (count == yearField - 1 && first == 0) first = i;
    if (text[static_cast<std::size_t>(i - 1)] == sep) {
      ++count;
      if (yearField == count) last = i - 1;
    }
  }
  if (yearField == 3 && last == 0) last = static_cast<int>(text.size());
  // With nothing after the separator before the year, first stays 0 and the
  // cut starts at the beginning: the year part is then the whole text.
  std::string yearPart = Copy(text, first, last - first + 1);

  std::uint16_t ty = 0, tm = 0, td = 0;
  DecodeDate(Date(), ty, tm, td);

  if (yearPart.size() > 2) {
    TDateTime d = StrToDate(text);
    resultCode = 0;
    return d;
  }
  if (ty % 100 > 80) {
    int typed = StrToInt(yearPart);
    if (typed < 50) {
      std::string changed = text;
      Delete(changed, first, static_cast<int>(yearPart.size()));
      Insert(IntToStr(static_cast<long long>(typed) + (ty / 100 + 1) * 100), changed, first);
      TDateTime d = StrToDate(changed);
      resultCode = 0;
      return d;
    }
  }
  TDateTime d = StrToDate(text);
  resultCode = 0;
  return d;
}

std::string TDateProperty::GetValue() const {
  return FormatDateTime(AlignDateFormat(FormatSettings().ShortDateFormat), GetFloatValue());
}

void TDateProperty::SetValue(const std::string& value) {
  TDateTime date = 0;
  try {
    int code = 0;
    date = SetProperDate(value, code);
  } catch (const std::exception&) {
    // The inspector shows the old value again. Nothing is written: writing
    // the first component's date back would overwrite the dates of the other
    // selected components.
    return;
  }
  SetFloatValue(date);
}

}  // namespace Zarcldrd
