#include "platform/data/sqlite_engine.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/data/iso_dates.h"
#include "platform/data/local_sql.h"
#include "platform/system/sysutils.h"

namespace plat {

namespace {

// The handle outlives the connection object while cursors still hold it.
struct TSqliteHandle {
  sqlite3* Db = nullptr;
  bool Utf8 = false;  // texts are stored as UTF-8 (the default encoding)
  std::string Path;
  int BusyTimeout = kDefaultBusyTimeout;
  bool Waiting = false;  // inside the busy handler: the connection must not be used
  std::chrono::steady_clock::time_point WaitStart;
  ~TSqliteHandle() { sqlite3_close_v2(Db); }
};
using THandlePtr = std::shared_ptr<TSqliteHandle>;

[[noreturn]] void Fail(sqlite3* db, const std::string& what, const TSqliteHandle* h = nullptr) {
  if (db && (sqlite3_errcode(db) & 0xff) == SQLITE_BUSY) {
    const char* file = sqlite3_db_filename(db, "main");
    int ms = h ? h->BusyTimeout : 0;
    throw EDatabaseError("The database '" + std::string(file && *file ? file : "?") +
                         "' is locked by another program or user; gave up after waiting " +
                         std::to_string(ms) + " ms. Try again once the other side has finished");
  }
  throw EDatabaseError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// Waits for another connection's lock in short steps, the message loop
// running between them, so a window stays alive for the whole wait.
int BusyHandler(void* context, int count) {
  auto* h = static_cast<TSqliteHandle*>(context);
  auto now = std::chrono::steady_clock::now();
  if (count == 0) h->WaitStart = now;
  if (now - h->WaitStart >= std::chrono::milliseconds(h->BusyTimeout)) return 0;
  h->Waiting = true;
  DatabaseWaitStep();
  h->Waiting = false;
  return 1;
}

void CheckNotWaiting(const TSqliteHandle& h) {
  // A handler run while this connection waits must not use it: the engine
  // forbids it, and the statement waiting would see a changed connection.
  if (h.Waiting)
    throw EDatabaseError("The database '" + h.Path + "' is busy waiting for a lock; try again in a moment");
}

// An ISO date text in its shortest form: "YYYY-MM-DD", then " HH:MM:SS" and
// a fraction without trailing zeros only when they are not zero; 'T' reads as
// a blank and missing seconds as ":00". Zero when the text is no such date.
int CanonicalIso(const char* p, int n, char (&out)[40]) {
  auto digits = [&](int from, int count) {
    for (int k = from; k < from + count; ++k)
      if (k >= n || p[k] < '0' || p[k] > '9') return false;
    return true;
  };
  if (n < 10 || !digits(0, 4) || p[4] != '-' || !digits(5, 2) || p[7] != '-' || !digits(8, 2)) return 0;
  std::memcpy(out, p, 10);
  if (n == 10) return 10;
  if ((p[10] != ' ' && p[10] != 'T') || !digits(11, 2) || n < 16 || p[13] != ':' || !digits(14, 2)) return 0;
  char t[28] = {' ', p[11], p[12], ':', p[14], p[15], ':', '0', '0'};
  int len = 9;
  int i = 16;
  if (i < n && p[i] == ':') {
    if (!digits(i + 1, 2)) return 0;
    t[7] = p[i + 1];
    t[8] = p[i + 2];
    i += 3;
    if (i < n && p[i] == '.') {
      int start = i++;
      while (i < n && p[i] >= '0' && p[i] <= '9' && i - start < 18) ++i;
      int end = i;
      while (end > start + 1 && p[end - 1] == '0') --end;
      if (end > start + 1) {
        std::memcpy(t + len, p + start, static_cast<size_t>(end - start));
        len += end - start;
      }
    }
  }
  if (i != n) return 0;
  bool midnight = len == 9 && std::memcmp(t, " 00:00:00", 9) == 0;
  if (midnight) return 10;
  std::memcpy(out + 10, t, static_cast<size_t>(len));
  return 10 + len;
}

int CompareIsoTexts(void*, int n1, const void* v1, int n2, const void* v2) {
  auto* a = static_cast<const char*>(v1);
  auto* b = static_cast<const char*>(v2);
  char ca[40], cb[40];
  int la = CanonicalIso(a, n1, ca), lb = CanonicalIso(b, n2, cb);
  if (la && lb) {
    a = ca;
    b = cb;
    n1 = la;
    n2 = lb;
  }
  int c = std::memcmp(a, b, static_cast<size_t>(std::min(n1, n2)));
  if (c != 0) return c;
  return n1 < n2 ? -1 : n1 > n2 ? 1 : 0;
}

class TStatement {
 public:
  TStatement(THandlePtr handle, const std::string& sql) : FHandle(std::move(handle)) {
    CheckNotWaiting(*FHandle);
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(FHandle->Db, sql.c_str(), static_cast<int>(sql.size()), &FStmt, &tail) != SQLITE_OK)
      Fail(FHandle->Db, "SQL refused", FHandle.get());
    if (!FStmt) throw EDatabaseError("SQL refused: the text holds no statement");
    // A second statement would silently be ignored; refuse it instead.
    std::string rest = tail ? Trim(tail) : "";
    while (!rest.empty() && rest[0] == ';') rest = Trim(rest.substr(1));
    if (!rest.empty()) {
      sqlite3_finalize(FStmt);
      FStmt = nullptr;
      throw EDatabaseError("SQL refused: more than one statement in one text");
    }
  }
  ~TStatement() { sqlite3_finalize(FStmt); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;

  void Bind(const TDbParams& params) {
    int expected = sqlite3_bind_parameter_count(FStmt);
    if (expected > static_cast<int>(params.size()))
      throw EDatabaseError("SQL refused: " + std::to_string(expected) + " parameters expected, " +
                           std::to_string(params.size()) + " given");
    for (int i = 0; i < expected; ++i) {
      const TDbParam& p = params[i];
      int rc = SQLITE_OK;
      if (auto* v = std::get_if<long long>(&p.Value)) {
        rc = sqlite3_bind_int64(FStmt, i + 1, *v);
      } else if (auto* d = std::get_if<double>(&p.Value)) {
        // Dates are stored as ISO-8601 text, so they are compared as such.
        std::string iso = p.Type == ftDate       ? DateToIso(*d)
                          : p.Type == ftTime     ? TimeToIso(*d)
                          : p.Type == ftDateTime ? DateTimeToIso(*d)
                                                 : std::string();
        if (iso.empty()) rc = sqlite3_bind_double(FStmt, i + 1, *d);
        else rc = sqlite3_bind_text(FStmt, i + 1, iso.data(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
      } else if (auto* s = std::get_if<std::string>(&p.Value)) {
        rc = sqlite3_bind_text(FStmt, i + 1, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
      } else {
        rc = sqlite3_bind_null(FStmt, i + 1);
      }
      if (rc != SQLITE_OK) Fail(FHandle->Db, "Binding a parameter failed");
    }
  }

  // SQLITE_ROW or SQLITE_DONE; anything else raises.
  int Step() {
    CheckNotWaiting(*FHandle);
    int rc = sqlite3_step(FStmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(FHandle->Db, "SQL refused", FHandle.get());
    return rc;
  }

  // Column i into `out`, reusing the text `out` already holds.
  void ColumnInto(int i, TDbValue& out) const {
    sqlite3_value* v = sqlite3_column_value(FStmt, i);
    switch (sqlite3_value_type(v)) {
      case SQLITE_INTEGER: out = static_cast<long long>(sqlite3_value_int64(v)); return;
      case SQLITE_FLOAT: out = sqlite3_value_double(v); return;
      case SQLITE_NULL: out = std::monostate{}; return;
      default: {
        // In a UTF-8 database a text's bytes are read where the engine holds
        // them; asking for text would have it copy them to add a NUL first.
        bool utf8 = FHandle->Utf8;
        auto* p = static_cast<const char*>(utf8 ? sqlite3_value_blob(v) : sqlite3_value_text(v));
        auto n = static_cast<size_t>(sqlite3_value_bytes(v));
        if (!p) p = "";
        if (auto* s = std::get_if<std::string>(&out)) s->assign(p, n);
        else out.emplace<std::string>(p, n);
      }
    }
  }

  // Column i where the engine holds it, valid until the next step.
  TDbValueView ColumnView(int i) const {
    sqlite3_value* v = sqlite3_column_value(FStmt, i);
    switch (sqlite3_value_type(v)) {
      case SQLITE_INTEGER: return static_cast<long long>(sqlite3_value_int64(v));
      case SQLITE_FLOAT: return sqlite3_value_double(v);
      case SQLITE_NULL: return std::monostate{};
      default: {
        auto* p = static_cast<const char*>(FHandle->Utf8 ? sqlite3_value_blob(v) : sqlite3_value_text(v));
        // An empty text may come without bytes at all: it is still a text.
        return p ? std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string_view("", 0);
      }
    }
  }

  TDbValue Column(int i) const {
    switch (sqlite3_column_type(FStmt, i)) {
      case SQLITE_INTEGER: return static_cast<long long>(sqlite3_column_int64(FStmt, i));
      case SQLITE_FLOAT: return sqlite3_column_double(FStmt, i);
      case SQLITE_NULL: return std::monostate{};
      default: {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(FStmt, i));
        return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(FStmt, i)));
      }
    }
  }

  sqlite3_stmt* Get() const { return FStmt; }
  sqlite3* Db() const { return FHandle->Db; }

 private:
  THandlePtr FHandle;
  sqlite3_stmt* FStmt = nullptr;
};

class TSqliteCursor : public TDbCursor {
 public:
  TSqliteCursor(THandlePtr handle, const std::string& sql, const TDbParams& params)
      : FStmt(std::move(handle), sql) {
    FStmt.Bind(params);
    sqlite3_stmt* st = FStmt.Get();
    int n = sqlite3_column_count(st);
    if (n == 0) throw EDatabaseError("SQL refused: the statement returns no rows");
    // The first step runs the statement, so a refusal shows at open time and
    // expression columns can take their type from the first row.
    FPending = FStmt.Step() == SQLITE_ROW;
    for (int i = 0; i < n; ++i) {
      TDbColumn c;
      c.Name = sqlite3_column_name(st, i) ? sqlite3_column_name(st, i) : "";
      const char* decl = sqlite3_column_decltype(st, i);
      c.DeclaredType = decl ? decl : "";
      c.Type = SqliteFieldType(c.DeclaredType);
      if (c.DeclaredType.empty() && FPending) {
        switch (sqlite3_column_type(st, i)) {
          case SQLITE_INTEGER: c.Type = ftInteger; break;
          case SQLITE_FLOAT: c.Type = ftFloat; break;
          default: c.Type = ftString; break;
        }
      }
      FColumns.push_back(std::move(c));
    }
  }
  const std::vector<TDbColumn>& Columns() const override { return FColumns; }
  bool Fetch(std::vector<TDbValue>& row) override {
    if (!Advance()) return false;
    row.resize(FColumns.size());
    for (size_t i = 0; i < FColumns.size(); ++i) FStmt.ColumnInto(static_cast<int>(i), row[i]);
    return true;
  }
  bool FetchView(std::vector<TDbValueView>& row) override {
    if (!Advance()) return false;
    row.resize(FColumns.size());
    for (size_t i = 0; i < FColumns.size(); ++i) row[i] = FStmt.ColumnView(static_cast<int>(i));
    return true;
  }

 private:
  // Onto the next row: the one the opening step read, then a step each.
  bool Advance() {
    if (!FPending) {
      if (FDone) return false;
      if (FStmt.Step() != SQLITE_ROW) {
        FDone = true;
        return false;
      }
    }
    FPending = false;
    return true;
  }

  TStatement FStmt;
  std::vector<TDbColumn> FColumns;
  bool FPending = false;
  bool FDone = false;
};

class TSqliteConnection : public TDbConnection {
 public:
  TSqliteConnection(const std::string& path, bool create, int busyTimeout)
      : FHandle(std::make_shared<TSqliteHandle>()), FPath(path) {
    bool memory = path == ":memory:";
    std::error_code ec;
    bool existed = memory || std::filesystem::exists(path, ec);
    if (!existed && !create)
      throw EDatabaseError("Cannot open database '" + path +
                           "': the file does not exist (a new database is made only when asked for)");
    // A connection is used by the thread that made it only (the UI thread),
    // so the engine's per-call locking is dropped.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &FHandle->Db, flags, nullptr);
    if (rc != SQLITE_OK) Fail(FHandle->Db, "Cannot open database '" + path + "'");
    FCreated = !existed;
    FHandle->Path = path;
    FHandle->BusyTimeout = busyTimeout;
    sqlite3_busy_handler(FHandle->Db, &BusyHandler, FHandle.get());
    sqlite3_extended_result_codes(FHandle->Db, 1);
    if (sqlite3_create_collation_v2(FHandle->Db, "ISODATE", SQLITE_UTF8, nullptr, &CompareIsoTexts, nullptr) !=
        SQLITE_OK)
      Fail(FHandle->Db, "Cannot open database '" + path + "'");
    TSqliteCursor enc(FHandle, "PRAGMA encoding", {});
    std::vector<TDbValue> row;
    FHandle->Utf8 = enc.Fetch(row) && std::holds_alternative<std::string>(row[0]) &&
                    std::get<std::string>(row[0]) == "UTF-8";
    // Several processes share a file best with write-ahead logging: readers
    // never block the writer nor it them. A file that cannot have it (a
    // read-only folder, a file system without shared memory) or a database
    // busy right now keeps its journal; that is no error.
    if (!memory) {
      try {
        TSqliteCursor wal(FHandle, "PRAGMA journal_mode = WAL", {});
        wal.Fetch(row);
      } catch (const EDatabaseError&) {
      }
    }
  }
  void PollNotifications(std::vector<TDbNotification>& out) override {
    // The counter moves with every commit of another connection (another
    // process included), never with this one's own.
    TSqliteCursor c(FHandle, "PRAGMA data_version", {});
    std::vector<TDbValue> row;
    if (!c.Fetch(row) || !std::holds_alternative<long long>(row[0])) return;
    long long v = std::get<long long>(row[0]);
    if (FDataVersion >= 0 && v != FDataVersion) out.push_back({});
    FDataVersion = v;
  }
  void SetBusyTimeout(int ms) override { FHandle->BusyTimeout = std::max(0, ms); }
  int GetBusyTimeout() const override { return FHandle->BusyTimeout; }
  std::string EngineName() const override { return "SQLite"; }
  std::string Placeholder(int index) const override { return "?" + std::to_string(index); }
  // A date column holds "YYYY-MM-DD", a timestamp "YYYY-MM-DD HH:MM:SS". A
  // day bound as "YYYY-MM-DD" orders right against both as the lower or upper
  // end of a range (>=, <); any other comparison would take a timestamp at
  // midnight for later than its day, so there the collation compares both as
  // instants (at the cost of an index).
  std::string DayLiteral(int index, bool rangeBound) const override {
    return rangeBound ? Placeholder(index) : Placeholder(index) + " COLLATE ISODATE";
  }

  bool DiscardIfCreatedEmpty() override {
    if (!FCreated) return false;
    TSqliteCursor c(FHandle, "SELECT count(*) FROM sqlite_schema", {});
    std::vector<TDbValue> row;
    if (!c.Fetch(row) || std::get<long long>(row[0]) != 0) return false;
    FHandle.reset();
    std::error_code ec;
    std::filesystem::remove(FPath, ec);
    std::filesystem::remove(FPath + "-wal", ec);
    std::filesystem::remove(FPath + "-shm", ec);
    return true;
  }

  std::unique_ptr<TDbCursor> OpenCursor(const std::string& sql, const TDbParams& params) override {
    return std::make_unique<TSqliteCursor>(FHandle, sql, params);
  }

  long long Execute(const std::string& sql, const TDbParams& params) override {
    TStatement st(FHandle, sql);
    st.Bind(params);
    while (st.Step() == SQLITE_ROW) {
    }
    return sqlite3_changes64(FHandle->Db);
  }

  std::vector<TDbValue> InsertRow(const TDbTableInfo& info, const std::string& columnsSql,
                                  const std::string& valuesSql, const TDbParams& params) override {
    std::string sql = "INSERT INTO " + info.QuotedName +
                      (columnsSql.empty() ? " DEFAULT VALUES" : " (" + columnsSql + ") VALUES (" + valuesSql + ")");
    std::string keys;
    for (auto& k : info.KeyExprs) keys += (keys.empty() ? "" : ", ") + k;
    sql += " RETURNING " + keys;
    TStatement st(FHandle, sql);
    st.Bind(params);
    std::vector<TDbValue> key;
    if (st.Step() == SQLITE_ROW)
      for (size_t i = 0; i < info.KeyExprs.size(); ++i) key.push_back(st.Column(static_cast<int>(i)));
    while (st.Step() == SQLITE_ROW) {
    }
    return key;
  }

  TDbTableInfo DescribeTable(const std::string& name) override {
    TDbTableInfo info;
    std::string exact, schema = "main";
    bool withoutRowid = false;
    // The name as one table name first; then, for schema.table of plain
    // parts, that table of that attached schema (the schema name is spliced
    // in quoted; the table name travels as a value).
    auto find = [&](const std::string& inSchema, const std::string& table) {
      TSqliteCursor c(FHandle,
                      "SELECT name, sql FROM " + QuoteIdentifier(inSchema) +
                          ".sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                      {{table}});
      std::vector<TDbValue> row;
      if (!c.Fetch(row)) return false;
      exact = std::get<std::string>(row[0]);
      schema = inSchema;
      if (auto* sql = std::get_if<std::string>(&row[1]))
        withoutRowid = UpperCase(*sql).find("WITHOUT ROWID") != std::string::npos;
      return true;
    };
    size_t dot = name.find('.');
    bool found = find("main", name);
    if (!found && dot != std::string::npos && name.find('.', dot + 1) == std::string::npos &&
        IsPlainIdentifier(name.substr(0, dot)) && IsPlainIdentifier(name.substr(dot + 1))) {
      try {
        found = find(name.substr(0, dot), name.substr(dot + 1));
      } catch (const EDatabaseError&) {
        // No such schema.
      }
    }
    if (!found) throw EDatabaseError("Table '" + name + "' does not exist");
    info.QuotedName = schema == "main" ? QuoteIdentifier(exact) : QuoteIdentifier(schema) + "." + QuoteIdentifier(exact);
    TSqliteCursor c(FHandle,
                    "SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?1, ?2)",
                    {{exact}, {schema}});
    std::vector<TDbValue> row;
    std::vector<std::pair<long long, std::string>> pk;
    while (c.Fetch(row)) {
      long long hidden = std::get<long long>(row[5]);
      if (hidden == 1) continue;  // hidden columns of virtual tables
      TDbColumn col;
      col.Name = std::get<std::string>(row[0]);
      col.DeclaredType = std::holds_alternative<std::string>(row[1]) ? std::get<std::string>(row[1]) : "";
      col.Type = SqliteFieldType(col.DeclaredType);
      if (col.Type == ftUnknown) col.Type = ftString;
      col.NotNull = std::get<long long>(row[2]) != 0;
      col.HasDefault = !IsNullValue(row[3]);
      col.Generated = hidden == 2 || hidden == 3;
      long long pkIndex = std::get<long long>(row[4]);
      col.Key = pkIndex > 0;
      if (col.Key) pk.emplace_back(pkIndex, col.Name);
      info.Columns.push_back(std::move(col));
    }
    // A rowid table is always found again by its rowid: unique, never null, and
    // the INTEGER PRIMARY KEY itself when there is one.
    if (!withoutRowid) {
      info.KeyExprs = {"rowid"};
      info.RowAddressKey = true;
      // An INTEGER PRIMARY KEY is filled in by the engine when left empty.
      if (pk.size() == 1)
        for (auto& col : info.Columns)
          if (col.Key && UpperCase(col.DeclaredType) == "INTEGER") col.HasDefault = true;
    } else {
      std::sort(pk.begin(), pk.end());
      for (auto& p : pk) info.KeyExprs.push_back(QuoteIdentifier(p.second));
    }
    return info;
  }

 private:
  THandlePtr FHandle;
  std::string FPath;
  bool FCreated = false;
  long long FDataVersion = -1;
};

}  // namespace

TFieldType SqliteFieldType(const std::string& declaredType) {
  std::string t = UpperCase(Trim(declaredType));
  if (t.empty()) return ftUnknown;
  // The date types first: DATETIME holds both DATE and TIME, and none of them
  // is found by SQLite's own affinity rules.
  if (t.find("DATETIME") != std::string::npos || t.find("TIMESTAMP") != std::string::npos) return ftDateTime;
  if (t.find("DATE") != std::string::npos) return ftDate;
  if (t.find("TIME") != std::string::npos) return ftTime;
  if (t.find("BOOL") != std::string::npos) return ftBoolean;
  if (t.find("INT") != std::string::npos) return ftInteger;
  if (t.find("CHAR") != std::string::npos || t.find("CLOB") != std::string::npos ||
      t.find("TEXT") != std::string::npos)
    return ftString;
  if (t.find("REAL") != std::string::npos || t.find("FLOA") != std::string::npos ||
      t.find("DOUB") != std::string::npos || t.find("NUMERIC") != std::string::npos ||
      t.find("DECIMAL") != std::string::npos)
    return ftFloat;
  return ftString;
}

std::unique_ptr<TDbConnection> OpenSqliteConnection(const std::string& path, bool create, int busyTimeout) {
  return std::make_unique<TSqliteConnection>(path, create, busyTimeout);
}

}  // namespace plat
