/*
 * Walks one table through FWindow, a block of at most WindowSize rows that Fetch reads with a new
 * query each time. InternalOpen describes the table and builds the SELECT that Fetch extends, so
 * it must run before FInfo or FConn is used. Moves step FPos inside the window and query again
 * only at an edge not known to be the table's. Window rows hold key values first, then field
 * values: the key bounds the next query, the fields go to the caller. Posting and deleting write
 * by key, then reload the window.
 */
#include "platform/data/table.h"

#include <algorithm>

#include "platform/data/local_sql.h"

namespace plat {

TTable::TTable(TComponent* owner) : TDBDataSet(owner) {}

// Runs while the object is still a TTable: once this body ends, virtual calls from the base no
// longer reach InternalClose here, and the window members are gone.
TTable::~TTable() { DestroyingDataSet(); }

void TTable::SetTableName(const std::string& value) {
  if (value == FTableName) return;
  CheckInactive("TableName");
  FTableName = value;
}

std::vector<TDbColumn> TTable::InternalOpen() {
  if (FTableName.empty()) throw EDatabaseError(DisplayName() + ": no TableName given");
  TDbConnection& conn = Connect();
  try {
    FInfo = std::make_unique<TDbTableInfo>(conn.DescribeTable(FTableName));
  } catch (...) {
    // Undoes the Connect above when the table cannot be described; FConn is not set yet at this
    // point.
    Disconnect();
    throw;
  }
  FConn = &conn;
  std::string list;
  // Keys come first, so key k and columns k and a give SELECT k, "k", "a": a key column is read
  // twice, once for the walk and once as a field. The column loop's leading comma relies on at
  // least one key expression.
  for (auto& k : FInfo->KeyExprs) list += (list.empty() ? "" : ", ") + k;
  for (auto& c : FInfo->Columns) list += ", " + QuoteIdentifier(c.Name);
  FSelect = "SELECT " + list + " FROM " + FInfo->QuotedName;
  FColumnMap.clear();
  for (size_t i = 0; i < FInfo->Columns.size(); ++i) FColumnMap.push_back(static_cast<int>(i));
  return FInfo->Columns;
}

void TTable::InternalClose() {
  FWindow.clear();
  FPos = -1;
  FInfo.reset();
  FConn = nullptr;
  Disconnect();
}

TTable::TKey TTable::KeyOf(const TRecordValues& windowRow) const {
  return TKey(windowRow.begin(), windowRow.begin() + static_cast<long>(FInfo->KeyExprs.size()));
}

TRecordValues TTable::FieldsOf(const TRecordValues& windowRow) const {
  return TRecordValues(windowRow.begin() + static_cast<long>(FInfo->KeyExprs.size()), windowRow.end());
}

TDbParams TTable::KeyParams(const TKey& key) const {
  TDbParams p;
  // Key values go back exactly as the engine gave them, with no type of
  // their own, so they compare as the key column does.
  for (auto& v : key) p.push_back({v, ftUnknown});
  return p;
}

// Compares a composite key as one row value: keys a and b with ">" from parameter 1 give (a, b) >
// (p1, p2), which orders by a and then by b. Comparing each column separately would drop rows such
// as (2, 0) after (1, 9).
std::string TTable::KeyCondition(const char* op, int firstParam) const {
  const auto& keys = FInfo->KeyExprs;
  if (keys.size() == 1) return keys[0] + " " + op + " " + FConn->Placeholder(firstParam);
  std::string l, r;
  for (size_t i = 0; i < keys.size(); ++i) {
    l += (i ? ", " : "") + keys[i];
    r += (i ? ", " : "") + FConn->Placeholder(firstParam + static_cast<int>(i));
  }
  return "(" + l + ") " + op + " (" + r + ")";
}

std::vector<TRecordValues> TTable::Fetch(int direction, const TKey* key, bool fromEnd) {
  // Going back must sort descending, or LIMIT would keep the rows farthest from the key. With keys
  // 1 to 500 and a window of 200, going back from 401 reads 400 down to 201, and the reversal
  // below returns 201 to 400.
  bool descending = direction < 0 || (fromEnd && !key);
  std::string order;
  for (auto& k : FInfo->KeyExprs) order += (order.empty() ? "" : ", ") + k + (descending ? " DESC" : "");
  std::string sql = FSelect;
  TDbParams params;
  if (key) {
    sql += " WHERE " + KeyCondition(direction > 0 ? ">" : direction < 0 ? "<" : ">=", 1);
    params = KeyParams(*key);
  }
  sql += " ORDER BY " + order + " LIMIT " + std::to_string(WindowSize);
  auto cursor = FConn->OpenCursor(sql, params);
  std::vector<TRecordValues> rows;
  TRecordValues row;
  while (cursor->Fetch(row)) rows.push_back(row);
  if (descending) std::reverse(rows.begin(), rows.end());
  return rows;
}

bool TTable::InternalFirst(TRecordValues& row) {
  auto rows = Fetch(1, nullptr);
  FWindowAtStart = true;
  // A full window proves nothing: a table of exactly 200 rows leaves this false, and InternalNext
  // finds the end later through an empty fetch.
  FWindowAtEnd = static_cast<int>(rows.size()) < WindowSize;
  FWindow = std::move(rows);
  FPos = FWindow.empty() ? -1 : 0;
  if (FPos < 0) return false;
  row = FieldsOf(FWindow[FPos]);
  return true;
}

void TTable::TakeWindowEndingHere(std::vector<TRecordValues> rows, bool atEnd) {
  FWindowAtEnd = atEnd;
  // A short window backwards means nothing lies before it.
  FWindowAtStart = static_cast<int>(rows.size()) < WindowSize;
  FWindow = std::move(rows);
  FPos = static_cast<int>(FWindow.size()) - 1;
}

bool TTable::InternalLast(TRecordValues& row) {
  TakeWindowEndingHere(Fetch(-1, nullptr, true), true);
  if (FPos < 0) return false;
  row = FieldsOf(FWindow[FPos]);
  return true;
}

bool TTable::InternalNext(TRecordValues& row) {
  if (FPos < 0) return false;
  if (FPos + 1 < static_cast<int>(FWindow.size())) {
    row = FieldsOf(FWindow[++FPos]);
    return true;
  }
  if (FWindowAtEnd) return false;
  TKey key = KeyOf(FWindow[FPos]);
  auto rows = Fetch(1, &key);
  // The old window and FPos stay as they are, so the last record remains current and InternalPrior
  // still works from it.
  if (rows.empty()) {
    FWindowAtEnd = true;
    return false;
  }
  // The row just left lies before the new window, which starts after its key and does not overlap
  // the old one.
  FWindowAtStart = false;
  FWindowAtEnd = static_cast<int>(rows.size()) < WindowSize;
  FWindow = std::move(rows);
  FPos = 0;
  row = FieldsOf(FWindow[0]);
  return true;
}

bool TTable::InternalPrior(TRecordValues& row) {
  if (FPos < 0) return false;
  if (FPos > 0) {
    row = FieldsOf(FWindow[--FPos]);
    return true;
  }
  if (FWindowAtStart) return false;
  TKey key = KeyOf(FWindow[FPos]);
  auto rows = Fetch(-1, &key);
  if (rows.empty()) {
    FWindowAtStart = true;
    return false;
  }
  TakeWindowEndingHere(std::move(rows), false);
  row = FieldsOf(FWindow[FPos]);
  return true;
}

int TTable::InternalRecordCount() {
  auto cursor = FConn->OpenCursor("SELECT COUNT(*) FROM " + FInfo->QuotedName, {});
  TRecordValues row;
  if (!cursor->Fetch(row) || row.empty()) return 0;
  if (auto* n = std::get_if<long long>(&row[0])) return static_cast<int>(*n);
  if (auto* s = std::get_if<std::string>(&row[0])) return std::stoi(*s);
  return 0;
}

void TTable::Reposition(const TKey& key) {
  auto rows = Fetch(0, &key);
  // The query asks for keys from this one on, so it would return the next row if the written one
  // were gone; the comparison rules that out.
  if (rows.empty() || KeyOf(rows[0]) != key)
    throw EDatabaseError(DisplayName() + ": the record was written but cannot be read back");
  FWindow = std::move(rows);
  FPos = 0;
  // Whether rows lie before the key was not looked up, so InternalPrior has to ask.
  FWindowAtStart = false;
  FWindowAtEnd = static_cast<int>(FWindow.size()) < WindowSize;
}

TRowWriter TTable::Writer() const { return TRowWriter(*FConn, *FInfo, FTableName); }

bool TTable::InternalRefresh(TRecordValues& row) {
  if (FPos < 0) return InternalFirst(row);
  // From the record's own key on: the record as stored now, or, when another
  // user deleted it, the one after it (else the last one).
  TKey key = KeyOf(FWindow[FPos]);
  auto rows = Fetch(0, &key);
  if (rows.empty()) return InternalLast(row);
  FWindow = std::move(rows);
  FPos = 0;
  FWindowAtStart = false;
  FWindowAtEnd = static_cast<int>(FWindow.size()) < WindowSize;
  row = FieldsOf(FWindow[0]);
  return true;
}

bool TTable::InternalCanModify() const { return !(FInfo && FInfo->UpdateMovesRow); }

void TTable::InternalCheckEdit() const {
  // The walk goes by row address; an update would move the record elsewhere
  // in it, and records would be skipped or met twice. Such a table is
  // read-only, and says so to every control that asks CanModify.
  if (FInfo && FInfo->UpdateMovesRow)
    throw EDatabaseError(DisplayName() + ": table '" + FTableName +
                         "' has no primary key, so it is read-only (an update would move the row); "
                         "give the table a primary key");
}

void TTable::InternalPost(TRecordValues& row, const TRecordValues& old, const std::vector<bool>& assigned,
                          bool inserting) {
  const auto& cols = FInfo->Columns;
  TKey newKey;
  if (inserting) {
    std::string names, values;
    TDbParams params;
    for (size_t i = 0; i < cols.size(); ++i) {
      // Only what the user wrote, so the engine fills defaults in the rest.
      if (!assigned[i] || cols[i].Generated) continue;
      params.push_back({row[i], ftUnknown});
      names += (names.empty() ? "" : ", ") + QuoteIdentifier(cols[i].Name);
      // Numbered by parameters pushed, not by column: if only columns 0 and 2 are assigned, they
      // take placeholders 1 and 2 with no gap.
      values += (values.empty() ? "" : ", ") + FConn->Placeholder(static_cast<int>(params.size()));
    }
    newKey = FConn->InsertRow(*FInfo, names, values, params);
    if (newKey.size() != FInfo->KeyExprs.size())
      throw EDatabaseError(DisplayName() + ": the engine gave no key for the new record");
  } else {
    if (FPos < 0) throw EDatabaseError(DisplayName() + ": no current record");
    // The edit may have changed a key column, so the row is found by its stored key but read back
    // by the one Update returns.
    newKey = Writer().Update(KeyOf(FWindow[FPos]), row, old, FColumnMap, GetUpdateMode());
  }
  try {
    Reposition(newKey);
  } catch (const EDatabaseError&) {
    // An update with nothing to write finds the record only if no other
    // user deleted it meanwhile: no success is reported for it.
    if (inserting) throw;
    throw EUpdateConflict(FTableName);
  }
  // Hands back the row as stored, including defaults and generated values the engine filled in.
  row = FieldsOf(FWindow[0]);
}

bool TTable::InternalDelete(TRecordValues& row) {
  if (FPos < 0) throw EDatabaseError(DisplayName() + ": no current record");
  TKey key = KeyOf(FWindow[FPos]);
  Writer().Delete(key, FieldsOf(FWindow[FPos]), FColumnMap, GetUpdateMode());
  // The key still marks the place after its row is gone. Deleting 5 from 3, 5, 8 lands on 8;
  // deleting 8 finds nothing after it, so the window ending at 5 is taken. If that is empty too,
  // FPos is -1 and the table has no records left.
  auto rows = Fetch(1, &key);
  if (!rows.empty()) {
    FWindowAtStart = false;
    FWindowAtEnd = static_cast<int>(rows.size()) < WindowSize;
    FWindow = std::move(rows);
    FPos = 0;
  } else {
    TakeWindowEndingHere(Fetch(-1, &key), true);
  }
  if (FPos < 0) return false;
  row = FieldsOf(FWindow[FPos]);
  return true;
}

}  // namespace plat
