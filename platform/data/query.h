#pragma once
#include "platform/data/data_export.h"
// TQuery: the rows of an SQL text in the local dialect (see local_sql.h),
// with :name parameters. Rows are read from the engine as the dataset moves
// and kept for moving back, unless the query is forward-only; the result is
// read-only.
#include <memory>
#include <string>
#include <vector>

#include "platform/data/db_dataset.h"
#include "platform/data/params.h"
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
  /// How many rows the last statement changed.
  long long GetRowsAffected() const { return FRowsAffected; }

  // Forward-only: no row is kept once the query moves past it, so reading a
  // result of any size takes the memory of one row. First (before the first
  // Next), Next and Last work; Prior, First later on and RecordCount raise.
  bool GetUniDirectional() const { return FUniDirectional; }
  /// When true the rows are read once, front to back, and not kept.
  void SetUniDirectional(bool value);

 protected:
  std::vector<TDbColumn> InternalOpen() override;
  void InternalClose() override;
  bool InternalFirst(TRecordValues& row) override;
  bool InternalLast(TRecordValues& row) override;
  bool InternalNext(TRecordValues& row) override;
  bool InternalPrior(TRecordValues& row) override;
  int InternalRecordCount() override;

 private:
  void SQLChanged(TObject* sender);
  TDbParams Bind(const struct TLocalSql& sql) const;
  bool FetchMore();
  [[noreturn]] void ForwardOnly(const char* what) const;

  std::unique_ptr<TStringList> FSQL;
  TParams FParams;
  std::unique_ptr<TDbCursor> FCursor;
  std::vector<TRecordValues> FRows;
  int FPos = -1;
  long long FRowsAffected = 0;
  bool FUniDirectional = false;
  TRecordValues FFirstRow;  // forward-only: the first row, while it is current
};

}  // namespace plat
