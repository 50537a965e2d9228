#include "platform/data/query.h"

#include <algorithm>
#include <cctype>

#include "platform/data/local_sql.h"
#include "platform/system/sysutils.h"

namespace plat {

TQuery::TQuery(TComponent* owner) : TDBDataSet(owner), FSQL(std::make_unique<TStringList>()) {
  FSQL->OnChange = TNotifyEvent(this, &TQuery::SQLChanged);
}

TQuery::~TQuery() {
  DestroyingDataSet();
  FSQL->OnChange.Clear();
}

void TQuery::SetSQL(const TStrings* value) {
  if (value) FSQL->Assign(*value);
  else FSQL->Clear();
}

void TQuery::SQLChanged(TObject*) {
  Close();
  FParams.Rebuild(SqlParamNames(FSQL->GetText()));
}

// Values go out in placeholder order: with a date literal at index 1 and :id at index 2, out[0] is
// the literal and out[1] the value of id. A parameter explicitly set to null passes; one never
// given a value raises.
TDbParams TQuery::Bind(const TLocalSql& sql) const {
  TDbParams out;
  for (auto& ref : sql.Params) {
    if (ref.Name.empty()) {
      out.push_back(ref.Literal);
      continue;
    }
    TParam* p = FParams.FindParam(ref.Name);
    if (!p || !p->GetBound()) throw EDatabaseError("No value for parameter '" + ref.Name + "'");
    out.push_back(p->ToDbParam());
  }
  return out;
}

void TQuery::Translate(TDbConnection& conn, std::string& text, TDbParams& params) const {
  TLocalSql sql = TranslateLocalSql(
      Trim(FSQL->GetText()), [&](int i) { return conn.Placeholder(i); },
      [&](int i, bool bound) { return conn.DayLiteral(i, bound); });
  params = Bind(sql);
  text = std::move(sql.Text);
}

void TQuery::ReadRows(const TRowVisitor& each) {
  if (GetActive()) throw EDatabaseError(DisplayName() + ": cannot read the rows of an open query apart from it");
  if (FReadingRows) throw EDatabaseError(DisplayName() + ": is already reading its rows");
  if (Trim(FSQL->GetText()).empty()) throw EDatabaseError(DisplayName() + ": no SQL statement given");
  // Whatever ends the read, the query lets go of the database (unless the
  // visitor opened it meanwhile).
  auto finish = [this] {
    FReadingRows = false;
    if (!GetActive()) Disconnect();
  };
  FReadingRows = true;
  try {
    TDbConnection& conn = Connect();
    std::string text;
    TDbParams params;
    Translate(conn, text, params);
    std::unique_ptr<TDbCursor> cursor = conn.OpenCursor(text, params);
    const std::vector<TDbColumn>& columns = cursor->Columns();
    std::vector<TDbValueView> row;
    while (cursor->FetchView(row)) each(columns, row);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

std::vector<TDbColumn> TQuery::InternalOpen() {
  std::string text = Trim(FSQL->GetText());
  if (text.empty()) throw EDatabaseError(DisplayName() + ": no SQL statement given");
  TDbConnection& conn = Connect();
  try {
    Translate(conn, FOpenSql, FOpenParams);
    FCursor = conn.OpenCursor(FOpenSql, FOpenParams);
    FConn = &conn;
    if (FRequestLive) GrantLive(conn, text);
  } catch (...) {
    FCursor.reset();
    FLive.reset();
    FConn = nullptr;
    Disconnect();
    throw;
  }
  FRows.Clear();
  FPos = -1;
  std::vector<TDbColumn> columns = FCursor->Columns();
  // A live result is read whole now: an open statement would hold the
  // database's read snapshot, and its own writes could not see past it.
  if (FLive)
    while (FetchMore()) {
    }
  return columns;
}

void TQuery::SetRequestLive(bool value) {
  if (value == FRequestLive) return;
  CheckInactive("RequestLive");
  FRequestLive = value;
}

namespace {

// The tokens of an SQL text as far as deciding liveness needs: words (Up
// upper-cased), quoted identifiers with their quotes, one character for the
// rest; a string literal becomes one "'" token, comments none.
struct TToken {
  std::string Text, Up;
};

std::vector<TToken> SqlTokens(const std::string& sql) {
  std::vector<TToken> out;
  size_t i = 0, n = sql.size();
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; };
  while (i < n) {
    char c = sql[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      while (i < n && sql[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      size_t e = sql.find("*/", i + 2);
      i = e == std::string::npos ? n : e + 2;
    } else if (c == '\'' || c == '"') {
      size_t j = i + 1;
      while (j < n && !(sql[j] == c && (j + 1 >= n || sql[j + 1] != c))) j += sql[j] == c ? 2 : 1;
      std::string tok = c == '"' ? sql.substr(i, j + 1 - i) : "'";
      out.push_back({tok, tok});
      i = j + 1;
    } else if (word(c)) {
      size_t j = i;
      while (j < n && word(sql[j])) ++j;
      out.push_back({sql.substr(i, j - i), UpperCase(sql.substr(i, j - i))});
      i = j;
    } else {
      out.push_back({std::string(1, c), std::string(1, c)});
      ++i;
    }
  }
  return out;
}

bool NameToken(const TToken& t) {
  char c = t.Text.empty() ? 0 : t.Text[0];
  return c == '"' || std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

// A quoted identifier token's name ("a""b" names a"b); a word as it stands.
std::string TokenName(const TToken& t) {
  if (t.Text.empty() || t.Text[0] != '"') return t.Text;
  std::string out;
  for (size_t k = 1; k + 1 < t.Text.size(); ++k) {
    out += t.Text[k];
    if (t.Text[k] == '"') ++k;
  }
  return out;
}

}  // namespace

void TQuery::GrantLive(TDbConnection& conn, const std::string& text) {
  FLive.reset();
  auto t = SqlTokens(text);
  if (t.empty() || t[0].Up != "SELECT") return;
  size_t from = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const std::string& w = t[i].Up;
    if (w == "DISTINCT" || w == "JOIN" || w == "UNION" || w == "INTERSECT" || w == "EXCEPT" || w == "GROUP" ||
        w == "HAVING" || w == "WITH" || w == "RETURNING" || (w == "(" && i + 1 < t.size() && t[i + 1].Up == "SELECT"))
      return;
    if (w == "FROM") {
      if (from) return;
      from = i;
    }
  }
  if (!from || from + 1 >= t.size()) return;
  // The select list: columns only (name, alias.name, *), so that each field
  // is the column of its name; an expression or a renamed column is not.
  for (size_t i = 1; i < from;) {
    if (t[i].Text == "*") {
      ++i;
    } else if (NameToken(t[i]) && t[i].Up != "AS") {
      ++i;
      if (i + 1 < from && t[i].Text == "." && (NameToken(t[i + 1]) || t[i + 1].Text == "*")) i += 2;
    } else {
      return;
    }
    if (i < from && t[i].Text != ",") return;
    if (i < from) ++i;
  }
  // The table: one name, maybe schema-qualified, then maybe an alias.
  size_t i = from + 1;
  if (!NameToken(t[i])) return;
  std::string name = TokenName(t[i++]);
  if (i + 1 < t.size() && t[i].Text == "." && NameToken(t[i + 1])) {
    // schema.table, each part as DescribeTable reads a qualified name.
    name = t[i - 1].Text + "." + t[i + 1].Text;
    i += 2;
  }
  auto clause = [](const std::string& w) { return w == "WHERE" || w == "ORDER" || w == "LIMIT" || w == "OFFSET"; };
  if (i < t.size() && t[i].Up == "AS") ++i;
  if (i < t.size() && !clause(t[i].Up) && NameToken(t[i])) ++i;
  if (i < t.size() && t[i].Text != ";" && !clause(t[i].Up)) return;
  TDbTableInfo info;
  try {
    info = conn.DescribeTable(name);
  } catch (const EDatabaseError&) {
    return;
  }
  auto live = std::make_unique<TLiveTable>();
  live->TableName = name;
  std::vector<bool> used(info.Columns.size(), false);
  for (auto& rc : FCursor->Columns()) {
    int found = -1;
    for (size_t c = 0; c < info.Columns.size() && found < 0; ++c)
      if (!used[c] && SameText(info.Columns[c].Name, rc.Name)) found = static_cast<int>(c);
    if (found < 0) return;  // an expression, or a column of no table
    used[static_cast<size_t>(found)] = true;
    live->Columns.push_back(found);
  }
  std::vector<std::string> keys;
  for (size_t c = 0; c < info.Columns.size(); ++c) {
    if (!info.Columns[c].Key) continue;
    if (!used[c]) return;  // the key is needed to find the row again
    for (size_t f = 0; f < live->Columns.size(); ++f)
      if (live->Columns[f] == static_cast<int>(c)) live->KeyFields.push_back(static_cast<int>(f));
    keys.push_back(QuoteIdentifier(info.Columns[c].Name));
  }
  if (keys.empty()) return;
  info.KeyExprs = keys;
  info.RowAddressKey = false;
  info.UpdateMovesRow = false;
  std::string list, where;
  for (int c : live->Columns)
    list += (list.empty() ? "" : ", ") + QuoteIdentifier(info.Columns[static_cast<size_t>(c)].Name);
  for (size_t k = 0; k < keys.size(); ++k)
    where += (k ? " AND " : "") + keys[k] + " = " + conn.Placeholder(static_cast<int>(k) + 1);
  live->ReadBack = "SELECT " + list + " FROM " + info.QuotedName + " WHERE " + where;
  live->Info = std::move(info);
  FLive = std::move(live);
}

std::vector<TDbValue> TQuery::KeyOf(const TRecordValues& row) const {
  std::vector<TDbValue> key;
  for (int f : FLive->KeyFields) key.push_back(row[static_cast<size_t>(f)]);
  return key;
}

TRecordValues TQuery::ReadBack(const std::vector<TDbValue>& key) {
  TDbParams params;
  for (auto& v : key) params.push_back({v, ftUnknown});
  auto cursor = FConn->OpenCursor(FLive->ReadBack, params);
  TRecordValues row;
  if (!cursor->Fetch(row)) throw EDatabaseError(DisplayName() + ": the record was written but cannot be read back");
  return row;
}

void TQuery::InternalPost(TRecordValues& row, const TRecordValues& old, const std::vector<bool>& assigned,
                          bool inserting) {
  if (!FLive) TDataSet::InternalPost(row, old, assigned, inserting);
  TRowWriter writer(*FConn, FLive->Info, FLive->TableName);
  std::vector<TDbValue> key;
  if (inserting) {
    std::string names, values;
    TDbParams params;
    for (size_t f = 0; f < FLive->Columns.size(); ++f) {
      const TDbColumn& c = FLive->Info.Columns[static_cast<size_t>(FLive->Columns[f])];
      if (!assigned[f] || c.Generated) continue;
      params.push_back({row[f], ftUnknown});
      names += (names.empty() ? "" : ", ") + QuoteIdentifier(c.Name);
      values += (values.empty() ? "" : ", ") + FConn->Placeholder(static_cast<int>(params.size()));
    }
    key = FConn->InsertRow(FLive->Info, names, values, params);
    if (key.size() != FLive->KeyFields.size())
      throw EDatabaseError(DisplayName() + ": the engine gave no key for the new record");
  } else {
    if (FPos < 0) throw EDatabaseError(DisplayName() + ": no current record");
    key = writer.Update(KeyOf(old), row, old, FLive->Columns, GetUpdateMode());
  }
  try {
    row = ReadBack(key);
  } catch (const EDatabaseError&) {
    // An update that wrote nothing (no value differed) finds the record
    // only if no other user deleted it meanwhile.
    if (inserting) throw;
    throw EUpdateConflict(FLive->TableName);
  }
  if (inserting) {
    // The new record stands after the one that was current.
    FPos = FRows.Empty() ? 0 : FPos + 1;
    FRows.Insert(static_cast<size_t>(FPos), row);
  } else {
    FRows.Replace(static_cast<size_t>(FPos), row);
  }
}

bool TQuery::InternalDelete(TRecordValues& row) {
  if (!FLive) return TDataSet::InternalDelete(row);
  if (FPos < 0) throw EDatabaseError(DisplayName() + ": no current record");
  TRowWriter writer(*FConn, FLive->Info, FLive->TableName);
  const TRecordValues current = FRows.Row(static_cast<size_t>(FPos));
  writer.Delete(KeyOf(current), current, FLive->Columns, GetUpdateMode());
  FRows.Erase(static_cast<size_t>(FPos));
  if (FPos >= static_cast<int>(FRows.Size()) && !FetchMore()) --FPos;
  if (FPos < 0) return false;
  FRows.Read(static_cast<size_t>(FPos), row);
  return true;
}

bool TQuery::InternalRefresh(TRecordValues& row) {
  if (FUniDirectional) ForwardOnly("refresh");
  // The statement runs again; the same position is taken in its new rows.
  int at = std::max(FPos, 0);
  FCursor.reset();
  FRows.Clear();
  FPos = -1;
  FCursor = FConn->OpenCursor(FOpenSql, FOpenParams);
  while ((FLive || static_cast<int>(FRows.Size()) <= at) && FetchMore()) {
  }
  if (FRows.Empty()) return false;
  FPos = std::min(at, static_cast<int>(FRows.Size()) - 1);
  FRows.Read(static_cast<size_t>(FPos), row);
  return true;
}

void TQuery::SetUniDirectional(bool value) {
  if (value == FUniDirectional) return;
  // Only a real change needs a closed query, since the two modes keep rows already read
  // differently.
  CheckInactive("UniDirectional");
  FUniDirectional = value;
}

void TQuery::ForwardOnly(const char* what) const {
  throw EDatabaseError(DisplayName() + ": a forward-only query cannot " + what);
}

void TQuery::InternalClose() {
  FCursor.reset();
  FLive.reset();
  FConn = nullptr;
  FRows.Clear();
  FFirstRow.clear();
  FPos = -1;
  Disconnect();
}

bool TQuery::FetchMore() {
  if (!FCursor) return false;
  // Straight from where the engine holds the row into the store.
  if (!FCursor->FetchView(FFetched)) {
    FCursor.reset();
    return false;
  }
  FRows.AppendView(FFetched);
  return true;
}

bool TQuery::InternalFirst(TRecordValues& row) {
  if (FUniDirectional) {
    if (FPos > 0) ForwardOnly("go back to its first record");
    if (FPos < 0) {
      if (!FCursor || !FCursor->Fetch(FFirstRow)) return false;
      FPos = 0;
    }
    row = FFirstRow;
    return true;
  }
  if (FRows.Empty() && !FetchMore()) return false;
  FPos = 0;
  FRows.Read(0, row);
  return true;
}

bool TQuery::InternalLast(TRecordValues& row) {
  if (FUniDirectional) {
    if (FPos < 0 || !FCursor) return FPos >= 0;
    TRecordValues next = row;
    while (FCursor->Fetch(next)) {
      row.swap(next);
      ++FPos;
    }
    return true;
  }
  while (FetchMore()) {
  }
  if (FRows.Empty()) return false;
  FPos = static_cast<int>(FRows.Size()) - 1;
  FRows.Read(static_cast<size_t>(FPos), row);
  return true;
}

bool TQuery::InternalNext(TRecordValues& row) {
  if (FUniDirectional) {
    if (FPos < 0 || !FCursor || !FCursor->Fetch(row)) return false;
    if (++FPos == 1) FFirstRow.clear();
    return true;
  }
  if (FPos + 1 >= static_cast<int>(FRows.Size()) && !FetchMore()) return false;
  FRows.Read(static_cast<size_t>(++FPos), row);
  return true;
}

bool TQuery::InternalPrior(TRecordValues& row) {
  if (FUniDirectional) {
    if (FPos <= 0) return false;
    ForwardOnly("move back");
  }
  if (FPos <= 0) return false;
  FRows.Read(static_cast<size_t>(--FPos), row);
  return true;
}

int TQuery::InternalRecordCount() {
  if (FUniDirectional) ForwardOnly("count its records");
  while (FetchMore()) {
  }
  return static_cast<int>(FRows.Size());
}

void TQuery::ExecSQL() {
  std::string text = Trim(FSQL->GetText());
  if (text.empty()) throw EDatabaseError(DisplayName() + ": no SQL statement given");
  // Running a statement is the act that may make a new SQLite database.
  TDbConnection& conn = Connect(true);
  try {
    std::string engineText;
    TDbParams params;
    Translate(conn, engineText, params);
    FRowsAffected = conn.Execute(engineText, params);
  } catch (...) {
    if (!GetActive()) {
      TDatabase* db = GetDatabase();
      Disconnect();
      if (db) db->DiscardIfCreatedEmpty();
    }
    throw;
  }
  if (!GetActive()) Disconnect();
}

}  // namespace plat
