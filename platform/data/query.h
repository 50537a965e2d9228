#pragma once
#include "platform/data/data_export.h"
// TQuery: the rows of an SQL text in the local dialect (see local_sql.h),
// with :name parameters. Rows are read from the engine as the dataset moves
// and kept for moving back, unless the query is forward-only. The result is
// read-only unless RequestLive asks for it and the text selects plain columns
// of one table, its primary key among them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/db_dataset.h"
#include "platform/data/params.h"
#include "platform/data/row_store.h"
#include "platform/data/row_writer.h"
#include "platform/system/strings.h"

namespace plat {

/// A data set from an SQL statement (SQL), with :name parameters bound as values, never spliced.
class LC_DATA_API TQuery : public TDBDataSet {
 public:
  /// Creates the query, closed, owned by `owner`.
  explicit TQuery(TComponent* owner);
  ~TQuery() override;

  // Changing the text closes the query and re-reads its parameter names.
  TStrings* GetSQL() const { return FSQL.get(); }
  /// Copies the statement's lines from `value`.
  void SetSQL(const TStrings* value);
  /// The statement's :name parameters (owned by the query).
  TParams& GetParams() { return FParams; }
  /// GetParams().
  TParams& Params() { return FParams; }
  /// The parameter called `name`; EDatabaseError when there is none.
  TParam* ParamByName(const std::string& name) const { return FParams.ParamByName(name); }

  // Runs a statement that returns no rows; EDatabaseError with the engine's
  // message when refused.
  void ExecSQL();

  /// What ReadRows hands over for each row: the result's columns and the
  /// row's values where the engine holds them (texts as views), valid only
  /// during the call.
  using TRowVisitor = std::function<void(const std::vector<TDbColumn>& columns, const std::vector<TDbValueView>& row)>;
  /// Runs the statement and hands each row to `each`, front to back, as the
  /// engine reads it, without opening the query: no fields, no row kept, no
  /// dataset events. For a reader that looks at every row once. The query
  /// must be closed and not reading already (EDatabaseError); the engine's
  /// refusals raise as Open raises them, and what `each` throws ends the read.
  void ReadRows(const TRowVisitor& each);
  /// How many rows the last statement changed.
  long long GetRowsAffected() const { return FRowsAffected; }

  // Forward-only: no row is kept once the query moves past it, so reading a
  // result of any size takes the memory of one row. First (before the first
  // Next), Next and Last work; Prior, First later on and RecordCount raise.
  bool GetUniDirectional() const { return FUniDirectional; }
  /// When true the rows are read once, front to back, and not kept.
  void SetUniDirectional(bool value);

  /// Asks for an editable result. Takes effect on Open, when the text is a
  /// SELECT of plain columns of one table (no join, grouping, DISTINCT or
  /// union) that include the table's primary key; otherwise the result stays
  /// read-only (GetCanModify false). Edits are written with UpdateMode.
  bool GetRequestLive() const { return FRequestLive; }
  /// Sets RequestLive; EDatabaseError while open.
  void SetRequestLive(bool value);
  /// The open result can be edited (RequestLive was granted).
  bool GetCanModify() const { return CanModify(); }

 protected:
  std::vector<TDbColumn> InternalOpen() override;
  void InternalClose() override;
  bool InternalFirst(TRecordValues& row) override;
  bool InternalLast(TRecordValues& row) override;
  bool InternalNext(TRecordValues& row) override;
  bool InternalPrior(TRecordValues& row) override;
  int InternalRecordCount() override;
  bool InternalCanModify() const override { return FLive != nullptr && !FUniDirectional; }
  void InternalPost(TRecordValues& row, const TRecordValues& old, const std::vector<bool>& assigned,
                    bool inserting) override;
  bool InternalDelete(TRecordValues& row) override;
  bool InternalRefresh(TRecordValues& row) override;

 private:
  // What a live result needs to write its rows back.
  struct TLiveTable {
    std::string TableName;    // as the text names it
    TDbTableInfo Info;        // KeyExprs: the primary key columns
    std::vector<int> Columns; // field i is Info.Columns[Columns[i]]
    std::vector<int> KeyFields;  // the fields of the key, in KeyExprs order
    std::string ReadBack;     // SELECT fields FROM table WHERE key
  };
  void GrantLive(TDbConnection& conn, const std::string& text);
  std::vector<TDbValue> KeyOf(const TRecordValues& row) const;
  TRecordValues ReadBack(const std::vector<TDbValue>& key);
  void SQLChanged(TObject* sender);
  TDbParams Bind(const struct TLocalSql& sql) const;
  // The engine's text and parameters of the statement, translated for `conn`.
  void Translate(TDbConnection& conn, std::string& text, TDbParams& params) const;
  bool FetchMore();
  [[noreturn]] void ForwardOnly(const char* what) const;

  std::unique_ptr<TStringList> FSQL;
  TParams FParams;
  std::unique_ptr<TDbCursor> FCursor;
  TRowStore FRows;
  std::vector<TDbValueView> FFetched;  // the row a fetch shows, until the next fetch
  int FPos = -1;
  long long FRowsAffected = 0;
  bool FUniDirectional = false;
  bool FRequestLive = false;
  bool FReadingRows = false;  // inside ReadRows
  std::unique_ptr<TLiveTable> FLive;
  TDbConnection* FConn = nullptr;
  std::string FOpenSql;  // the engine's text and parameters of the open result
  TDbParams FOpenParams;
  TRecordValues FFirstRow;  // forward-only: the first row, while it is current
};

}  // namespace plat
