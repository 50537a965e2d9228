/*
 * Keeps one day's rows of a table in memory and lets the inherited dataset code step through them.
 * Opening reads the rows whose date falls on the chosen day, each split into its key and its
 * column values, and navigation then only moves an index over that list. Posts and deletes go to
 * the database by key first, and the list changes only after they succeed. A posted row is read
 * back, so the list holds what the database stored. Changing the day or refreshing closes and
 * reopens the dataset, after any pending edit has been dealt with.
 */
#include "apps/appointments/day_appointments.h"

#include <cmath>

#include "platform/data/local_sql.h"
#include "platform/system/sysutils.h"

namespace appts {

using namespace plat;

std::string KeyText(const std::vector<TDbValue>& key) {
  std::string text;
  for (const TDbValue& v : key) {
    if (!text.empty()) text += ",";
    if (auto* i = std::get_if<long long>(&v)) text += std::to_string(*i);
    else if (auto* d = std::get_if<double>(&v)) text += std::to_string(*d);
    else if (auto* s = std::get_if<std::string>(&v)) text += *s;
  }
  return text;
}

TDayAppointments::TDayAppointments(TComponent* owner) : TDBDataSet(owner) {}

// Called here because virtual calls made from a base destructor would no longer reach this class's
// overrides.
TDayAppointments::~TDayAppointments() { DestroyingDataSet(); }

void TDayAppointments::SetTableName(const std::string& v) {
  if (v == FTableName) return;
  CheckInactive("TableName");
  FTableName = v;
}

void TDayAppointments::SetDateField(const std::string& v) {
  if (v == FDateField) return;
  CheckInactive("DateField");
  FDateField = v;
}

void TDayAppointments::SetDay(TDateTime day) {
  day = std::floor(day);
  if (day == FDay) return;
  if (!GetActive()) {
    FDay = day;
    return;
  }
  // Comes before FDay changes: if the pending edit cannot be settled and this throws, the old day
  // and its rows stay.
  CheckBrowseMode();
  FDay = day;
  Close();
  Open();
}

// During an insert FPos still points to the row that was current before, so the new record has to
// be reported as having no key.
std::string TDayAppointments::CurrentKey() const {
  if (!GetActive() || IsEmpty() || FPos < 0 || GetState() == dsInsert) return std::string();
  return KeyText(FRows[static_cast<std::size_t>(FPos)].Key);
}

bool TDayAppointments::Locate(const std::string& key) {
  CheckActive();
  for (std::size_t i = 0; i < FRows.size(); ++i)
    if (KeyText(FRows[i].Key) == key) {
      const int target = static_cast<int>(i);
      if (target != FPos || GetState() != dsBrowse) {
        CheckBrowseMode();
        // MoveBy is relative, so counting starts from row 0: index 3 is reached by three steps.
        First();
        MoveBy(target);
      }
      return true;
    }
  return false;
}

void TDayAppointments::Refresh() {
  CheckActive();
  CheckBrowseMode();
  // Taken after the pending edit is settled, so a record just inserted has its key, and before
  // Close empties the rows.
  const std::string key = CurrentKey();
  Close();
  Open();
  if (!key.empty()) Locate(key);
}

std::string TDayAppointments::ViewKey(int index) const {
  return KeyText(FRows.at(static_cast<std::size_t>(index)).Key);
}

// Answers with empty text when closed or when the column is unknown, but an index out of range
// throws while open.
std::string TDayAppointments::ViewText(int index, const std::string& column) const {
  if (!FInfo) return std::string();
  const auto& row = FRows.at(static_cast<std::size_t>(index)).Values;
  for (std::size_t i = 0; i < FInfo->Columns.size() && i < row.size(); ++i)
    if (SameText(FInfo->Columns[i].Name, column)) return KeyText({row[i]});
  return std::string();
}

std::vector<TDbColumn> TDayAppointments::InternalOpen() {
  if (FTableName.empty() || FDateField.empty())
    throw EDatabaseError(DisplayName() + ": a table and a date column are needed");
  TDbConnection& conn = Connect();
  try {
    FInfo = std::make_unique<TDbTableInfo>(conn.DescribeTable(FTableName));
    std::string keys, list;
    for (auto& k : FInfo->KeyExprs) keys += (keys.empty() ? "" : ", ") + k;
    list = keys;
    bool found = false;
    for (auto& c : FInfo->Columns) {
      list += ", " + QuoteIdentifier(c.Name);
      found |= SameText(c.Name, FDateField);
    }
    if (!found) throw EDatabaseError(DisplayName() + ": the table has no column '" + FDateField + "'");
    FSelect = "SELECT " + list + " FROM " + FInfo->QuotedName;
    const std::string date = QuoteIdentifier(FDateField);
    // The range is half open: day 45000 takes values from 45000 up to but not including 45001, so
    // 23:59 belongs and the next midnight does not. The keys settle the order of equal times.
    const std::string sql = FSelect + " WHERE " + date + " >= " + conn.Placeholder(1) + " AND " + date + " < " +
                            conn.Placeholder(2) + " ORDER BY " + date + ", " + keys;
    auto cursor = conn.OpenCursor(sql, {{TDbValue(FDay), ftDateTime}, {TDbValue(FDay + 1), ftDateTime}});
    FRows.clear();
    TRecordValues got;
    // The select lists the key expressions before the columns: with one key and four columns, the
    // first of five values goes to Key and the other four to Values.
    const auto nk = static_cast<long>(FInfo->KeyExprs.size());
    while (cursor->Fetch(got)) FRows.push_back({TKey(got.begin(), got.begin() + nk), TRecordValues(got.begin() + nk, got.end())});
  } catch (...) {
    FInfo.reset();
    FRows.clear();
    Disconnect();
    throw;
  }
  FConn = &conn;
  FPos = -1;
  return FInfo->Columns;
}

void TDayAppointments::InternalClose() {
  FRows.clear();
  FPos = -1;
  FInfo.reset();
  FConn = nullptr;
  Disconnect();
}

// A position out of range leaves FPos and the row untouched, so a failed step past the last row
// stays on it.
bool TDayAppointments::Load(int pos, TRecordValues& row) {
  if (pos < 0 || pos >= static_cast<int>(FRows.size())) return false;
  FPos = pos;
  row = FRows[static_cast<std::size_t>(pos)].Values;
  return true;
}

bool TDayAppointments::InternalFirst(TRecordValues& row) { return Load(0, row); }
bool TDayAppointments::InternalLast(TRecordValues& row) { return Load(static_cast<int>(FRows.size()) - 1, row); }
bool TDayAppointments::InternalNext(TRecordValues& row) { return FPos >= 0 && Load(FPos + 1, row); }
bool TDayAppointments::InternalPrior(TRecordValues& row) { return FPos > 0 && Load(FPos - 1, row); }

TDbParams TDayAppointments::KeyParams(const TKey& key) const {
  TDbParams p;
  for (auto& v : key) p.push_back({v, ftUnknown});
  return p;
}

// Numbers the placeholders upward from firstParam in the order of KeyExprs, the same order in
// which KeyParams supplies the values.
std::string TDayAppointments::KeyCondition(int firstParam) const {
  std::string cond;
  for (std::size_t i = 0; i < FInfo->KeyExprs.size(); ++i)
    cond += (i ? " AND " : "") + FInfo->KeyExprs[i] + " = " + FConn->Placeholder(firstParam + static_cast<int>(i));
  return cond;
}

// Searches by key without the day's range, so a row just moved to another day is still found.
TDayAppointments::TRow TDayAppointments::ReadRow(const TKey& key) {
  auto cursor = FConn->OpenCursor(FSelect + " WHERE " + KeyCondition(1), KeyParams(key));
  TRecordValues got;
  if (!cursor->Fetch(got)) throw EDatabaseError(DisplayName() + ": the record was written but cannot be read back");
  const auto nk = static_cast<long>(FInfo->KeyExprs.size());
  return {TKey(got.begin(), got.begin() + nk), TRecordValues(got.begin() + nk, got.end())};
}

void TDayAppointments::InternalPost(TRecordValues& row, const TRecordValues& old, const std::vector<bool>& assigned,
                                    bool inserting) {
  const auto& cols = FInfo->Columns;
  TKey key;
  if (inserting) {
    std::string names, values;
    TDbParams params;
    for (std::size_t i = 0; i < cols.size(); ++i) {
      // Columns left unassigned stay out of the statement, so the database can apply its own
      // defaults. Placeholders count the parameters added, not the columns: assigned columns 0 and
      // 2 get numbers 1 and 2.
      if (!assigned[i] || cols[i].Generated) continue;
      params.push_back({row[i], ftUnknown});
      names += (names.empty() ? "" : ", ") + QuoteIdentifier(cols[i].Name);
      values += (values.empty() ? "" : ", ") + FConn->Placeholder(static_cast<int>(params.size()));
    }
    key = FConn->InsertRow(*FInfo, names, values, params);
    if (key.size() != FInfo->KeyExprs.size())
      throw EDatabaseError(DisplayName() + ": the engine gave no key for the new record");
  } else {
    if (FPos < 0) throw EDatabaseError(DisplayName() + ": no current record");
    // The original values guard the write: another user's change to the
    // same appointment is refused (EUpdateConflict), never overwritten.
    std::vector<int> columns(cols.size());
    for (std::size_t i = 0; i < cols.size(); ++i) columns[i] = static_cast<int>(i);
    key = TRowWriter(*FConn, *FInfo, FTableName)
              .Update(FRows[static_cast<std::size_t>(FPos)].Key, row, old, columns, GetUpdateMode());
  }
  TRow stored = ReadRow(key);
  row = stored.Values;
  if (inserting) {
    // A new row goes where its time puts it among the day's rows.
    const int n = static_cast<int>(FRows.size());
    int at = n;
    std::size_t dateCol = 0;
    for (std::size_t i = 0; i < cols.size(); ++i)
      if (SameText(cols[i].Name, FDateField)) dateCol = i;
    // The strict comparison puts a new row after those with the same time: among 9:00, 10:00 and
    // 10:00, a new 10:00 goes to index 3 and a 9:30 to index 1.
    for (int i = 0; i < n; ++i)
      if (stored.Values[dateCol] < FRows[static_cast<std::size_t>(i)].Values[dateCol]) {
        at = i;
        break;
      }
    FRows.insert(FRows.begin() + at, std::move(stored));
    FPos = at;
  } else {
    // An edited row keeps its index even if its time or day changed; the next open sorts and
    // filters again.
    FRows[static_cast<std::size_t>(FPos)] = std::move(stored);
  }
}

bool TDayAppointments::InternalDelete(TRecordValues& row) {
  if (FPos < 0) throw EDatabaseError(DisplayName() + ": no current record");
  const TRow& current = FRows[static_cast<std::size_t>(FPos)];
  std::vector<int> columns(FInfo->Columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) columns[i] = static_cast<int>(i);
  TRowWriter(*FConn, *FInfo, FTableName).Delete(current.Key, current.Values, columns, GetUpdateMode());
  // Reached only if the database delete did not throw. The erase ends the life of the reference
  // `current`, which must not be used below.
  FRows.erase(FRows.begin() + FPos);
  if (FRows.empty()) {
    FPos = -1;
    return false;
  }
  // The following row has moved into the freed index. After deleting index 2 of three rows, min(2,
  // 1) picks the new last row instead.
  return Load(std::min(FPos, static_cast<int>(FRows.size()) - 1), row);
}

}  // namespace appts
