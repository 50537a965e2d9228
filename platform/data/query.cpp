/*
 * Runs SQL text as a dataset or as a plain statement. A change to the text closes the query and
 * rebuilds its parameters; opening translates the text for the engine, binds the values and
 * obtains a cursor, from which navigation pulls rows on demand. Normally the rows read are kept in
 * FRows, so moving back and counting work; a forward-only query buffers just its first row. FPos
 * is the zero-based current row, -1 before the first.
 */
#include "platform/data/query.h"

#include "platform/data/local_sql.h"
#include "platform/system/sysutils.h"

namespace plat {

TQuery::TQuery(TComponent* owner) : TDBDataSet(owner), FSQL(std::make_unique<TStringList>()) {
  FSQL->OnChange = TNotifyEvent(this, &TQuery::SQLChanged);
}

TQuery::~TQuery() {
  DestroyingDataSet();
  FSQL->OnChange.Clear();
}

void TQuery::SetSQL(const TStrings* value) {
  if (value) FSQL->Assign(*value);
  else FSQL->Clear();
}

void TQuery::SQLChanged(TObject*) {
  Close();
  FParams.Rebuild(SqlParamNames(FSQL->GetText()));
}

// Values go out in placeholder order: with a date literal at index 1 and :id at index 2, out[0] is
// the literal and out[1] the value of id. A parameter explicitly set to null passes; one never
// given a value raises.
TDbParams TQuery::Bind(const TLocalSql& sql) const {
  TDbParams out;
  for (auto& ref : sql.Params) {
    if (ref.Name.empty()) {
      out.push_back(ref.Literal);
      continue;
    }
    TParam* p = FParams.FindParam(ref.Name);
    if (!p || !p->GetBound()) throw EDatabaseError("No value for parameter '" + ref.Name + "'");
    out.push_back(p->ToDbParam());
  }
  return out;
}

std::vector<TDbColumn> TQuery::InternalOpen() {
  std::string text = Trim(FSQL->GetText());
  if (text.empty()) throw EDatabaseError(DisplayName() + ": no SQL statement given");
  TDbConnection& conn = Connect();
  try {
    TLocalSql sql = TranslateLocalSql(
        text, [&](int i) { return conn.Placeholder(i); }, [&](int i, bool bound) { return conn.DayLiteral(i, bound); });
    FCursor = conn.OpenCursor(sql.Text, Bind(sql));
  } catch (...) {
    // Connect has already succeeded here, so a refused statement or missing parameter must give
    // the connection back before the error travels on.
    Disconnect();
    throw;
  }
  FRows.clear();
  FPos = -1;
  return FCursor->Columns();
}

void TQuery::SetUniDirectional(bool value) {
  if (value == FUniDirectional) return;
  // Only a real change needs a closed query, since the two modes keep rows already read
  // differently.
  CheckInactive("UniDirectional");
  FUniDirectional = value;
}

void TQuery::ForwardOnly(const char* what) const {
  throw EDatabaseError(DisplayName() + ": a forward-only query cannot " + what);
}

void TQuery::InternalClose() {
  // The cursor reads from the connection, so it goes before Disconnect.
  FCursor.reset();
  FRows.clear();
  FFirstRow.clear();
  FPos = -1;
  Disconnect();
}

bool TQuery::FetchMore() {
  if (!FCursor) return false;
  TRecordValues row;
  if (!FCursor->Fetch(row)) {
    // Dropping the cursor marks the end: later calls return false without asking the engine again.
    FCursor.reset();
    return false;
  }
  FRows.push_back(std::move(row));
  return true;
}

bool TQuery::InternalFirst(TRecordValues& row) {
  if (FUniDirectional) {
    // First may be repeated while still on the first record, served from FFirstRow; once Next has
    // moved on, that row can't be had again.
    if (FPos > 0) ForwardOnly("go back to its first record");
    if (FPos < 0) {
      if (!FCursor || !FCursor->Fetch(FFirstRow)) return false;
      FPos = 0;
    }
    row = FFirstRow;
    return true;
  }
  if (FRows.empty() && !FetchMore()) return false;
  FPos = 0;
  row = FRows[0];
  return true;
}

bool TQuery::InternalLast(TRecordValues& row) {
  if (FUniDirectional) {
    if (FPos < 0 || !FCursor) return FPos >= 0;
    // Rows are fetched into a spare and swapped in, so when a fetch fails, row still holds the
    // last good record. If nothing is left to read, the caller's current record stands unchanged.
    TRecordValues next = row;
    while (FCursor->Fetch(next)) {
      row.swap(next);
      ++FPos;
    }
    return true;
  }
  while (FetchMore()) {
  }
  if (FRows.empty()) return false;
  FPos = static_cast<int>(FRows.size()) - 1;
  row = FRows[FPos];
  return true;
}

bool TQuery::InternalNext(TRecordValues& row) {
  if (FUniDirectional) {
    if (FPos < 0 || !FCursor || !FCursor->Fetch(row)) return false;
    // On reaching the second record the saved first one is of no more use, as InternalFirst now
    // refuses.
    if (++FPos == 1) FFirstRow.clear();
    return true;
  }
  // With three rows buffered and FPos at 2, another must be fetched; if none comes, FPos stays on
  // the last row.
  if (FPos + 1 >= static_cast<int>(FRows.size()) && !FetchMore()) return false;
  row = FRows[++FPos];
  return true;
}

bool TQuery::InternalPrior(TRecordValues& row) {
  if (FUniDirectional) {
    if (FPos <= 0) return false;
    ForwardOnly("move back");
  }
  if (FPos <= 0) return false;
  row = FRows[--FPos];
  return true;
}

int TQuery::InternalRecordCount() {
  if (FUniDirectional) ForwardOnly("count its records");
  // Counting reads all remaining rows into memory but leaves FPos where it is.
  while (FetchMore()) {
  }
  return static_cast<int>(FRows.size());
}

void TQuery::ExecSQL() {
  std::string text = Trim(FSQL->GetText());
  if (text.empty()) throw EDatabaseError(DisplayName() + ": no SQL statement given");
  // Running a statement is the act that may make a new SQLite database.
  TDbConnection& conn = Connect(true);
  try {
    TLocalSql sql = TranslateLocalSql(
        text, [&](int i) { return conn.Placeholder(i); }, [&](int i, bool bound) { return conn.DayLiteral(i, bound); });
    FRowsAffected = conn.Execute(sql.Text, Bind(sql));
  } catch (...) {
    // An open dataset still uses this connection, so only a closed one lets go of it, here and
    // after success.
    if (!GetActive()) {
      TDatabase* db = GetDatabase();
      Disconnect();
      if (db) db->DiscardIfCreatedEmpty();
    }
    throw;
  }
  if (!GetActive()) Disconnect();
}

}  // namespace plat
