#pragma once
#include "platform/data/data_export.h"
// Writing one record back to its table so that no other user's change is
// lost: the UPDATE and DELETE carry the values the record had when it was
// read, and a write that finds no such row any more is refused.
#include <string>
#include <vector>

#include "platform/data/engine.h"

namespace plat {

/// Which original values an UPDATE or DELETE carries in its WHERE, so that a
/// row another user changed since it was read is not overwritten.
enum TUpdateMode {
  upWhereAll,      ///< the key and every column read
  upWhereChanged,  ///< the key and the columns this edit changes (a delete: every column read)
  upWhereKeyOnly   ///< the key only: the last write wins
};

/// Raised when an UPDATE or DELETE matches no row: another user changed the
/// record (in a column the update mode compares) or deleted it since it was read.
class LC_DATA_API EUpdateConflict : public EDatabaseError {
 public:
  /// `table`: the table as the dataset names it.
  explicit EUpdateConflict(const std::string& table)
      : EDatabaseError("Record changed or deleted by another user (table " + table + ")"), FTable(table) {}
  /// The table as the dataset names it.
  const std::string& GetTable() const { return FTable; }

 private:
  std::string FTable;
};

/// Builds and runs the writes of one record of a table. `columns` maps each
/// value of a record (the dataset's field order) to its column in
/// `info.Columns`. Values travel as bound parameters; a null original is
/// compared with IS NULL, any other exactly as it was read.
class LC_DATA_API TRowWriter {
 public:
  /// `tableName`: the table as the user named it, for messages. References
  /// are kept: all three must outlive the writer.
  TRowWriter(TDbConnection& conn, const TDbTableInfo& info, const std::string& tableName)
      : FConn(conn), FInfo(info), FTableName(tableName) {}

  /// Writes the values of `row` that differ from `old` to the row found by
  /// `key` (values of info.KeyExprs). The row's key after the write; the same
  /// key when nothing differs. EUpdateConflict when no row matches.
  std::vector<TDbValue> Update(const std::vector<TDbValue>& key, const std::vector<TDbValue>& row,
                               const std::vector<TDbValue>& old, const std::vector<int>& columns, TUpdateMode mode);
  /// Deletes the row found by `key` that still holds `old`. EUpdateConflict
  /// when no row matches.
  void Delete(const std::vector<TDbValue>& key, const std::vector<TDbValue>& old, const std::vector<int>& columns,
              TUpdateMode mode);

 private:
  // " AND ..." comparing the columns chosen to their original values.
  std::string OriginalValues(const std::vector<TDbValue>& old, const std::vector<int>& columns,
                             const std::vector<bool>& chosen, TDbParams& params) const;
  std::string KeyCondition(TDbParams& params, const std::vector<TDbValue>& key) const;
  bool Comparable(const TDbColumn& c) const;

  TDbConnection& FConn;
  const TDbTableInfo& FInfo;
  const std::string& FTableName;
};

}  // namespace plat
