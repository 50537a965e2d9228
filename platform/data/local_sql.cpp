#include "platform/data/local_sql.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace plat {

namespace {

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Number of leading decimal digits of s from i, at most `max`; -1 when none.
int ReadNumber(const std::string& s, size_t& i, int max, int& digits) {
  int v = 0;
  digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && digits < max) {
    v = v * 10 + (s[i++] - '0');
    ++digits;
  }
  return digits ? v : -1;
}

// Copies a quoted run (quote char q, doubled quote escapes it) from s[i];
// returns the index after the closing quote (or the end of the text).
size_t SkipQuoted(const std::string& s, size_t i, char q, bool backslashEscapes) {
  size_t j = i + 1;
  while (j < s.size()) {
    if (backslashEscapes && s[j] == '\\' && j + 1 < s.size()) {
      j += 2;
      continue;
    }
    if (s[j] == q) {
      if (j + 1 < s.size() && s[j + 1] == q) {
        j += 2;
        continue;
      }
      return j + 1;
    }
    ++j;
  }
  return j;
}

// A PostgreSQL dollar quote ($$ or $tag$) starting at i: the index after its
// closing tag, or 0 when s[i] opens none.
size_t SkipDollarQuoted(const std::string& s, size_t i) {
  size_t j = i + 1;
  if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) return 0;  // $1: a placeholder
  while (j < s.size() && IsIdentChar(s[j])) ++j;
  if (j >= s.size() || s[j] != '$') return 0;
  std::string tag = s.substr(i, j - i + 1);
  size_t end = s.find(tag, j + 1);
  return end == std::string::npos ? s.size() : end + tag.size();
}

// Walks the text, calling the handlers for the parts that are scanned.
template <class OnDouble, class OnParam, class OnText>
void Scan(const std::string& s, OnDouble onDouble, OnParam onParam, OnText onText) {
  size_t i = 0, n = s.size();
  while (i < n) {
    char c = s[i];
    size_t start = i;
    size_t dollarEnd = c == '$' && (i == 0 || !IsIdentChar(s[i - 1])) ? SkipDollarQuoted(s, i) : 0;
    if (dollarEnd) {
      i = dollarEnd;
      onText(s.substr(start, i - start));
    } else if (c == '\'') {
      bool escapes = i > 0 && (s[i - 1] == 'E' || s[i - 1] == 'e') && (i < 2 || !IsIdentChar(s[i - 2]));
      i = SkipQuoted(s, i, '\'', escapes);
      onText(s.substr(start, i - start));
    } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      i = s.find('\n', i);
      if (i == std::string::npos) i = n;
      onText(s.substr(start, i - start));
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      size_t end = s.find("*/", i + 2);
      i = end == std::string::npos ? n : end + 2;
      onText(s.substr(start, i - start));
    } else if (c == '"') {
      i = SkipQuoted(s, start, '"', false);
      onDouble(s.substr(start, i - start), i);
    } else if (c == ':' && i + 1 < n && IsIdentStart(s[i + 1]) && (i == 0 || s[i - 1] != ':')) {
      size_t j = i + 1;
      while (j < n && IsIdentChar(s[j])) ++j;
      onParam(s.substr(i + 1, j - i - 1));
      i = j;
    } else {
      // Identifiers and numbers whole, so "a:b" style text inside them is not split.
      i = start + 1;
      if (IsIdentChar(c) || c == '$')
        while (i < n && (IsIdentChar(s[i]) || s[i] == '$')) ++i;
      onText(s.substr(start, i - start));
    }
  }
}

}  // namespace

bool ParseDateLiteral(const std::string& text, TDateTime& value, bool& hasTime) {
  size_t i = 0;
  int dm, dd, dy;
  int m = ReadNumber(text, i, 2, dm);
  if (m < 0 || i >= text.size() || text[i++] != '/') return false;
  int d = ReadNumber(text, i, 2, dd);
  if (d < 0 || i >= text.size() || text[i++] != '/') return false;
  int y = ReadNumber(text, i, 4, dy);
  if (y < 0) return false;
  double time = 0;
  hasTime = false;
  if (i < text.size()) {
    if (text[i++] != ' ') return false;
    int dh, dn, ds = 0;
    int h = ReadNumber(text, i, 2, dh);
    if (h < 0 || i >= text.size() || text[i++] != ':') return false;
    int mi = ReadNumber(text, i, 2, dn);
    if (mi < 0 || dn != 2) return false;
    int sec = 0;
    if (i < text.size() && text[i] == ':') {
      ++i;
      sec = ReadNumber(text, i, 2, ds);
      if (sec < 0 || ds != 2) return false;
    }
    if (i != text.size()) return false;
    if (h > 23 || mi > 59 || sec > 59) throw EDatabaseError("Invalid date literal \"" + text + "\"");
    time = (h * 3600.0 + mi * 60.0 + sec) / 86400.0;
    hasTime = true;
  }
  TDateTime date;
  if (!TryEncodeDate(y, m, d, date)) throw EDatabaseError("Invalid date literal \"" + text + "\"");
  value = date + time;
  return true;
}

// True where a double-quoted token can only be a name: right after a '.'
// or before one (a qualified name), or after a keyword that a name follows.
// A value never stands there, so a name shaped like a date stays a name.
bool NamePosition(const std::string& before, const std::string& s, size_t after) {
  size_t j = after;
  while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
  if (j < s.size() && s[j] == '.') return true;
  size_t e = before.size();
  while (e > 0 && std::isspace(static_cast<unsigned char>(before[e - 1]))) --e;
  if (e > 0 && before[e - 1] == '.') return true;
  size_t b = e;
  while (b > 0 && IsIdentChar(before[b - 1])) --b;
  if (b == e || (b > 0 && before[b - 1] == '$')) return false;
  std::string word;
  for (size_t k = b; k < e; ++k) word += static_cast<char>(std::toupper(static_cast<unsigned char>(before[k])));
  for (const char* kw : {"FROM", "JOIN", "INTO", "UPDATE", "TABLE", "AS"})
    if (word == kw) return true;
  return false;
}

// The text ends in ">=" or "<": the literal after it is the lower or upper
// bound of a range.
bool RangeBound(const std::string& before) {
  size_t e = before.size();
  while (e > 0 && std::isspace(static_cast<unsigned char>(before[e - 1]))) --e;
  if (e >= 2 && before[e - 2] == '>' && before[e - 1] == '=') return true;
  return e >= 1 && before[e - 1] == '<' && (e < 2 || (before[e - 2] != '<' && before[e - 2] != '='));
}

TLocalSql TranslateLocalSql(const std::string& sql, const std::function<std::string(int)>& placeholder,
                            const std::function<std::string(int, bool)>& dayPlaceholder) {
  TLocalSql out;
  std::map<std::string, int> named;  // upper-cased name -> placeholder index
  auto add = [&](TSqlParamRef ref) {
    out.Params.push_back(std::move(ref));
    return static_cast<int>(out.Params.size());
  };
  Scan(
      sql,
      [&](const std::string& token, size_t after) {
        std::string inner = token.size() >= 2 && token.back() == '"' ? token.substr(1, token.size() - 2) : "";
        TDateTime value;
        bool hasTime;
        if (!inner.empty() && !NamePosition(out.Text, sql, after) && ParseDateLiteral(inner, value, hasTime)) {
          // A time of exactly midnight names the same instant as the day alone.
          bool day = !hasTime || std::llround(value * 86400000.0) % 86400000 == 0;
          TSqlParamRef ref;
          ref.Literal.Type = day ? ftDate : ftDateTime;
          ref.Literal.Value = value;
          int index = add(std::move(ref));
          out.Text += day && dayPlaceholder ? dayPlaceholder(index, RangeBound(out.Text)) : placeholder(index);
        } else {
          out.Text += token;
        }
      },
      [&](const std::string& name) {
        std::string key;
        for (char c : name) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        auto it = named.find(key);
        int index;
        if (it != named.end()) {
          index = it->second;
        } else {
          TSqlParamRef ref;
          ref.Name = name;
          index = add(std::move(ref));
          named[key] = index;
        }
        out.Text += placeholder(index);
      },
      [&](const std::string& text) { out.Text += text; });
  return out;
}

std::vector<std::string> SqlParamNames(const std::string& sql) {
  std::vector<std::string> names;
  auto seen = [&](const std::string& name) {
    for (auto& n : names)
      if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
            return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
          }))
        return true;
    return false;
  };
  Scan(
      sql, [](const std::string&, size_t) {},
      [&](const std::string& name) {
        if (!seen(name)) names.push_back(name);
      },
      [](const std::string&) {});
  return names;
}

bool IsPlainIdentifier(const std::string& name) {
  if (name.empty() || !IsIdentStart(name[0])) return false;
  for (char c : name)
    if (!IsIdentChar(c)) return false;
  return true;
}

std::string QuoteIdentifier(const std::string& name) {
  if (name.empty()) throw EDatabaseError("Empty identifier");
  if (name.find('\0') != std::string::npos) throw EDatabaseError("Identifier holds a NUL character");
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

namespace {

// The parts of a dotted name when every part is a plain identifier.
bool PlainParts(const std::string& name, std::vector<std::string>& parts) {
  parts.clear();
  size_t start = 0;
  for (;;) {
    size_t dot = name.find('.', start);
    std::string part = name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!IsPlainIdentifier(part)) return false;
    parts.push_back(std::move(part));
    if (dot == std::string::npos) return true;
    start = dot + 1;
  }
}

}  // namespace

std::string SqlIdentifier(const std::string& name) {
  std::vector<std::string> parts;
  return PlainParts(name, parts) ? name : QuoteIdentifier(name);
}

std::string QuoteQualifiedIdentifier(const std::string& name) {
  std::vector<std::string> parts;
  if (!PlainParts(name, parts) || parts.size() == 1) return QuoteIdentifier(name);
  std::string out;
  for (auto& p : parts) out += (out.empty() ? "" : ".") + QuoteIdentifier(p);
  return out;
}

}  // namespace plat
