#pragma once
#include "platform/data/data_export.h"
// TTable: one table of a database, read in windows of rows ordered by the
// row key (the primary key, or the engine's row address), so that opening or
// walking a large table never reads it whole. Edits are written back by key
// with bound parameters.
#include <memory>
#include <string>
#include <vector>

#include "platform/data/db_dataset.h"
#include "platform/data/row_writer.h"

namespace plat {

/// A data set of one table (TableName), read in windows; writes go back by key.
class LC_DATA_API TTable : public TDBDataSet {
 public:
  /// Creates the table, closed, owned by `owner`.
  explicit TTable(TComponent* owner);
  ~TTable() override;

  // The table as the user names it; it is looked up in the engine's catalog
  // and never spliced into SQL as written.
  const std::string& GetTableName() const { return FTableName; }
  /// Sets the table's name (property TableName); the table must be closed.
  void SetTableName(const std::string& value);

  // Rows fetched per window.
  static constexpr int WindowSize = 200;

 protected:
  std::vector<TDbColumn> InternalOpen() override;
  void InternalClose() override;
  bool InternalFirst(TRecordValues& row) override;
  bool InternalLast(TRecordValues& row) override;
  bool InternalNext(TRecordValues& row) override;
  bool InternalPrior(TRecordValues& row) override;
  int InternalRecordCount() override;
  // False for a table whose update would move the row within the walk.
  bool InternalCanModify() const override;
  void InternalCheckEdit() const override;
  void InternalPost(TRecordValues& row, const TRecordValues& old, const std::vector<bool>& assigned,
                    bool inserting) override;
  bool InternalDelete(TRecordValues& row) override;
  bool InternalRefresh(TRecordValues& row) override;

 private:
  TRowWriter Writer() const;
  using TKey = std::vector<TDbValue>;
  // Reads up to WindowSize rows after (+1), before (-1) or from (0) `key`,
  // or from either end when key is null; rows come back in key order.
  std::vector<TRecordValues> Fetch(int direction, const TKey* key, bool fromEnd = false);
  // Makes rows fetched backwards the window, positioned on its last row.
  void TakeWindowEndingHere(std::vector<TRecordValues> rows, bool atEnd);
  TKey KeyOf(const TRecordValues& windowRow) const;
  TRecordValues FieldsOf(const TRecordValues& windowRow) const;
  std::string KeyCondition(const char* op, int firstParam) const;
  void Reposition(const TKey& key);
  TDbParams KeyParams(const TKey& key) const;

  std::string FTableName;
  TDbConnection* FConn = nullptr;
  std::unique_ptr<TDbTableInfo> FInfo;
  std::string FSelect;                    // SELECT keys, columns FROM table
  std::vector<int> FColumnMap;            // field i is column i
  std::vector<TRecordValues> FWindow;     // key values then field values
  int FPos = -1;
  bool FWindowAtStart = false, FWindowAtEnd = false;
};

}  // namespace plat
