#pragma once
// TDBDataSet: a dataset that reads from a database of a session.
#include <string>

#include "platform/data/dataset.h"
#include "platform/data/session.h"

namespace plat {

class TDBDataSet : public TDataSet {
 public:
  explicit TDBDataSet(TComponent* owner) : TDataSet(owner) {}
  ~TDBDataSet() override;

  // A file path or sqlite: URL (SQLite), or a postgresql:// URL.
  const std::string& GetDatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const std::string& value);
  const std::string& GetSessionName() const { return FSessionName; }
  void SetSessionName(const std::string& value);
  // The database while the dataset is open, else nullptr.
  TDatabase* GetDatabase() const { return FDatabase; }

 protected:
  // Finds the session's database and its connection; call from InternalOpen.
  TDbConnection& Connect();
  // Lets go of the database; call from InternalClose.
  void Disconnect();

 private:
  friend class TDatabase;
  std::string FDatabaseName;
  std::string FSessionName;
  TDatabase* FDatabase = nullptr;
};

}  // namespace plat
