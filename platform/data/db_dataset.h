#pragma once
#include "platform/data/data_export.h"
// TDBDataSet: a dataset that reads from a database of a session.
#include <string>

#include "platform/data/dataset.h"
#include "platform/data/row_writer.h"
#include "platform/data/session.h"

namespace plat {

/// A data set read from a database named by DatabaseName (a file path, sqlite: or postgresql:// URL).
class LC_DATA_API TDBDataSet : public TDataSet {
 public:
  /// A closed dataset, owned by owner (may be nullptr).
  explicit TDBDataSet(TComponent* owner) : TDataSet(owner) {}
  ~TDBDataSet() override;

  // A file path or sqlite: URL (SQLite), or a postgresql:// URL. Opening a
  // table or query needs an existing SQLite file; ExecSQL on a missing one
  // makes it (and removes it again when that first statement fails), and an
  // sqlite: URL ending in "?create=1" makes it on any first use.
  const std::string& GetDatabaseName() const { return FDatabaseName; }
  /// Sets DatabaseName; EDatabaseError while open.
  void SetDatabaseName(const std::string& value);
  /// The session whose database it uses (empty: the default session).
  const std::string& GetSessionName() const { return FSessionName; }
  /// Sets SessionName; EDatabaseError while open.
  void SetSessionName(const std::string& value);
  // The database while the dataset is open, else nullptr.
  TDatabase* GetDatabase() const { return FDatabase; }
  /// Which original values Post and Delete compare, so that a record another
  /// user changed since it was read is refused (EUpdateConflict) instead of
  /// overwritten. Default upWhereChanged; may change while open.
  TUpdateMode GetUpdateMode() const { return FUpdateMode; }
  /// Sets UpdateMode.
  void SetUpdateMode(TUpdateMode value) { FUpdateMode = value; }

 protected:
  // Finds the session's database and its connection; call from InternalOpen.
  // `create`: a statement run on a missing SQLite file makes the database.
  TDbConnection& Connect(bool create = false);
  // Lets go of the database; call from InternalClose.
  void Disconnect();

 private:
  friend class TDatabase;
  std::string FDatabaseName;
  std::string FSessionName;
  TDatabase* FDatabase = nullptr;
  TUpdateMode FUpdateMode = upWhereChanged;
};

}  // namespace plat
