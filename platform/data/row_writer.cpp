#include "platform/data/row_writer.h"

#include "platform/data/local_sql.h"
#include "platform/system/sysutils.h"

namespace plat {

bool TRowWriter::Comparable(const TDbColumn& c) const {
  // Types without an equality operator cannot be compared; the key and the
  // other columns still guard the row.
  std::string t = LowerCase(c.DeclaredType);
  for (const char* no : {"json", "xml", "point", "line", "lseg", "box", "path", "polygon", "circle"})
    if (t == no) return false;
  return true;
}

std::string TRowWriter::KeyCondition(TDbParams& params, const std::vector<TDbValue>& key) const {
  std::string sql;
  for (size_t i = 0; i < FInfo.KeyExprs.size(); ++i) {
    // Key values go back exactly as the engine gave them, with no type of
    // their own, so they compare as the key column does.
    params.push_back({key[i], ftUnknown});
    sql += (i ? " AND " : "") + FInfo.KeyExprs[i] + " = " + FConn.Placeholder(static_cast<int>(params.size()));
  }
  return sql;
}

std::string TRowWriter::OriginalValues(const std::vector<TDbValue>& old, const std::vector<int>& columns,
                                       const std::vector<bool>& chosen, TDbParams& params) const {
  std::string sql;
  for (size_t f = 0; f < columns.size(); ++f) {
    if (!chosen[f]) continue;
    const TDbColumn& c = FInfo.Columns[static_cast<size_t>(columns[f])];
    if (!Comparable(c)) continue;
    std::string name = QuoteIdentifier(c.Name);
    if (IsNullValue(old[f])) {
      sql += " AND " + name + " IS NULL";
      continue;
    }
    // As read: SQLite's own storage class, PostgreSQL's exact text (which
    // the server parses back to the very value, doubles and timestamps
    // included), so equality means "unchanged".
    params.push_back({old[f], ftUnknown});
    sql += " AND " + name + " = " + FConn.Placeholder(static_cast<int>(params.size()));
  }
  return sql;
}

std::vector<TDbValue> TRowWriter::Update(const std::vector<TDbValue>& key, const std::vector<TDbValue>& row,
                                         const std::vector<TDbValue>& old, const std::vector<int>& columns,
                                         TUpdateMode mode) {
  std::string sets;
  TDbParams params;
  std::vector<bool> changed(columns.size(), false), chosen(columns.size(), false);
  for (size_t f = 0; f < columns.size(); ++f) {
    const TDbColumn& c = FInfo.Columns[static_cast<size_t>(columns[f])];
    if (c.Generated || row[f] == old[f]) continue;
    changed[f] = true;
    params.push_back({row[f], ftUnknown});
    sets += (sets.empty() ? "" : ", ") + QuoteIdentifier(c.Name) + " = " +
            FConn.Placeholder(static_cast<int>(params.size()));
  }
  if (sets.empty()) return key;
  for (size_t f = 0; f < columns.size(); ++f)
    chosen[f] = mode == upWhereAll || (mode == upWhereChanged && changed[f]);
  std::string where = KeyCondition(params, key) + OriginalValues(old, columns, chosen, params);
  std::string returning;
  for (auto& k : FInfo.KeyExprs) returning += (returning.empty() ? "" : ", ") + k;
  auto cursor = FConn.OpenCursor(
      "UPDATE " + FInfo.QuotedName + " SET " + sets + " WHERE " + where + " RETURNING " + returning, params);
  std::vector<TDbValue> got;
  if (!cursor->Fetch(got)) throw EUpdateConflict(FTableName);
  return got;
}

void TRowWriter::Delete(const std::vector<TDbValue>& key, const std::vector<TDbValue>& old,
                        const std::vector<int>& columns, TUpdateMode mode) {
  TDbParams params;
  // A row someone changed since it was read is not deleted unseen, whatever
  // column they changed.
  std::vector<bool> chosen(columns.size(), mode != upWhereKeyOnly);
  std::string where = KeyCondition(params, key) + OriginalValues(old, columns, chosen, params);
  if (FConn.Execute("DELETE FROM " + FInfo.QuotedName + " WHERE " + where, params) == 0)
    throw EUpdateConflict(FTableName);
}

}  // namespace plat
