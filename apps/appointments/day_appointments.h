#pragma once
// TDayAppointments: the rows of one day of a table with a timestamp column,
// in the order of that column, editable. A day holds few rows, so the day is
// read whole on Open; an edited row is written back by its key with bound
// parameters, as a table writes it, and stays in the view when it moves to
// another day until the view is read again.
#include <memory>
#include <string>
#include <vector>

#include "platform/data/db_dataset.h"
#include "platform/dbcontrols/db_navigator.h"

namespace appts {

class TDayAppointments : public plat::TDBDataSet, public plat::IRefreshable {
 public:
  explicit TDayAppointments(plat::TComponent* owner);
  ~TDayAppointments() override;

  const std::string& GetTableName() const { return FTableName; }
  void SetTableName(const std::string& v);
  const std::string& GetDateField() const { return FDateField; }
  void SetDateField(const std::string& v);
  // The day shown (its time of day is ignored). Changing it while open reads
  // the new day, first row current; a pending edit is posted first.
  plat::TDateTime GetDay() const { return FDay; }
  void SetDay(plat::TDateTime day);

  // The key of the current row as text ("" when none): what finds it again.
  std::string CurrentKey() const;
  // Makes the row with that key current; false (nothing moved) when the
  // view holds no such row.
  bool Locate(const std::string& key);
  // Reads the day again, keeping the current row when it is still there.
  void Refresh() override;

  // The rows of the view as read, without moving the current row.
  int ViewCount() const { return static_cast<int>(FRows.size()); }
  std::string ViewKey(int index) const;
  // The stored value of a column ("" for null or an unknown column).
  std::string ViewText(int index, const std::string& column) const;

 protected:
  std::vector<plat::TDbColumn> InternalOpen() override;
  void InternalClose() override;
  bool InternalFirst(plat::TRecordValues& row) override;
  bool InternalLast(plat::TRecordValues& row) override;
  bool InternalNext(plat::TRecordValues& row) override;
  bool InternalPrior(plat::TRecordValues& row) override;
  int InternalRecordCount() override { return static_cast<int>(FRows.size()); }
  bool InternalCanModify() const override { return true; }
  void InternalPost(plat::TRecordValues& row, const plat::TRecordValues& old, const std::vector<bool>& assigned,
                    bool inserting) override;
  bool InternalDelete(plat::TRecordValues& row) override;

 private:
  using TKey = std::vector<plat::TDbValue>;
  struct TRow {
    TKey Key;
    plat::TRecordValues Values;
  };
  std::string KeyCondition(int firstParam) const;
  plat::TDbParams KeyParams(const TKey& key) const;
  TRow ReadRow(const TKey& key);
  bool Load(int pos, plat::TRecordValues& row);

  std::string FTableName, FDateField;
  plat::TDateTime FDay = 0;
  plat::TDbConnection* FConn = nullptr;
  std::unique_ptr<plat::TDbTableInfo> FInfo;
  std::string FSelect;  // SELECT keys, columns FROM table
  std::vector<TRow> FRows;
  int FPos = -1;
};

// The text of a key as CurrentKey gives it.
std::string KeyText(const std::vector<plat::TDbValue>& key);

}  // namespace appts
