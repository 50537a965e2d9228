#include "platform/data/postgres_engine.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <deque>
#include <cctype>
#include <chrono>
#include <poll.h>

#include "platform/data/iso_dates.h"
#include "platform/data/local_sql.h"
#include "platform/system/sysutils.h"

namespace plat {

namespace {

// Type identifiers of the built-in types (pg_type.oid), fixed by the server.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
              kNumeric = 1700, kDate = 1082, kTime = 1083, kTimestamp = 1114, kTimestampTz = 1184;

TFieldType FieldTypeOf(Oid type) {
  switch (type) {
    case kBool: return ftBoolean;
    case kInt2: case kInt4: case kInt8: case kOid: return ftInteger;
    case kFloat4: case kFloat8: case kNumeric: return ftFloat;
    case kDate: return ftDate;
    case kTime: return ftTime;
    case kTimestamp: case kTimestampTz: return ftDateTime;
    default: return ftString;
  }
}

struct TResult {
  PGresult* R = nullptr;
  explicit TResult(PGresult* r) : R(r) {}
  ~TResult() { PQclear(R); }
  TResult(const TResult&) = delete;
  TResult& operator=(const TResult&) = delete;
};

std::string EngineMessage(PGconn* conn, PGresult* res) {
  std::string m = res ? PQresultErrorMessage(res) : "";
  if (m.empty() && conn) m = PQerrorMessage(conn);
  return Trim(m);
}

// Parameters as libpq wants them: text values, with a type where the
// parameter carries one.
struct TWireParams {
  std::vector<std::string> Texts;
  std::vector<const char*> Values;
  std::vector<Oid> Types;
  explicit TWireParams(const TDbParams& params) {
    Texts.resize(params.size());
    Values.resize(params.size(), nullptr);
    Types.resize(params.size(), 0);
    for (size_t i = 0; i < params.size(); ++i) {
      const TDbParam& p = params[i];
      bool isNull = IsNullValue(p.Value);
      switch (p.Type) {
        case ftInteger: Types[i] = kInt8; break;
        case ftFloat: Types[i] = kFloat8; break;
        case ftBoolean: Types[i] = kBool; break;
        case ftDate: Types[i] = kDate; break;
        case ftTime: Types[i] = kTime; break;
        case ftDateTime: Types[i] = kTimestamp; break;
        default: Types[i] = 0; break;
      }
      if (isNull) continue;
      std::string& t = Texts[i];
      if (auto* v = std::get_if<long long>(&p.Value)) {
        if (p.Type == ftBoolean) t = *v ? "true" : "false";
        else t = std::to_string(*v);
      } else if (auto* d = std::get_if<double>(&p.Value)) {
        if (p.Type == ftDate) t = DateToIso(*d);
        else if (p.Type == ftTime) t = TimeToIso(*d);
        else if (p.Type == ftDateTime) t = DateTimeToIso(*d);
        else {
          char buf[40];
          auto r = std::to_chars(buf, buf + sizeof buf, *d);
          t.assign(buf, r.ptr);
        }
      } else {
        t = std::get<std::string>(p.Value);
      }
      if (t.find('\0') != std::string::npos)
        throw EDatabaseError("A text value holds a NUL character, which PostgreSQL cannot store");
    }
    for (size_t i = 0; i < params.size(); ++i)
      if (!IsNullValue(params[i].Value)) Values[i] = Texts[i].c_str();
  }
};

class TPgConnection;

// Rows of one statement as the server sends them, one at a time (libpq's
// single-row mode), so that opening a large result returns with its first row
// and memory holds only the row being read. While it streams, the cursor owns
// the connection; any other statement on the connection first makes it read
// the rest of its rows into memory (Settle), so interleaved work stays correct.
class TPgCursor : public TDbCursor {
 public:
  TPgCursor(TPgConnection* owner, PGconn* conn, PGresult* first);
  ~TPgCursor() override;
  const std::vector<TDbColumn>& Columns() const override { return FColumns; }
  bool Fetch(std::vector<TDbValue>& row) override;
  bool FetchView(std::vector<TDbValueView>& row) override;
  // Reads every row still on the wire into memory and lets go of the connection.
  void Settle();
  // The connection is going away: stop the statement, drop what is left.
  void Abandon();

 private:
  // The next result of the statement, nullptr at its end; raises on a refusal.
  PGresult* NextResult();
  // The result of the next row (the caller clears it), nullptr at the end.
  PGresult* NextRow();
  void Finish();

  TPgConnection* FOwner;
  PGconn* FConn;
  std::vector<TDbColumn> FColumns;
  std::deque<PGresult*> FPending;  // rows already received, one per result
  bool FStreaming = true;
  std::string FError;  // a refusal met while settling, raised at its row
  PGresult* FViewed = nullptr;  // the row FetchView handed out, until the next fetch
};

// A password written with a raw '@' or '/' ("user:ab@c@host/db") would be
// split at its first '@' by the URI reader, which then takes the rest of the
// password for the host and shows it in its errors. Everything before the
// last '@' of the authority is the user information, so its '@' and '/' are
// percent-encoded before the URL is handed on.
std::string WithEncodedUserInfo(const std::string& url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  const std::size_t begin = scheme + 3;
  const std::size_t query = std::min(url.find('?', begin), url.size());
  const std::size_t at = url.rfind('@', query == 0 ? 0 : query - 1);
  if (at == std::string::npos || at < begin) return url;
  std::string out = url.substr(0, begin);
  for (std::size_t i = begin; i < at; ++i) {
    if (url[i] == '@') out += "%40";
    else if (url[i] == '/') out += "%2F";
    else out += url[i];
  }
  return out + url.substr(at);
}

class TPgConnection : public TDbConnection {
 public:
  explicit TPgConnection(const std::string& url) {
    const bool isUri = url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0;
    FConn = PQconnectdb((isUri ? WithEncodedUserInfo(url) : url).c_str());
    if (!FConn || PQstatus(FConn) != CONNECTION_OK) {
      std::string m = FConn ? Trim(PQerrorMessage(FConn)) : "out of memory";
      PQfinish(FConn);
      FConn = nullptr;
      throw EDatabaseError("Cannot connect to the PostgreSQL server: " + m);
    }
    // Server notices (a cascading drop...) are not errors; keep them off stderr.
    PQsetNoticeProcessor(FConn, [](void*, const char*) {}, nullptr);
    ApplySessionSettings();
  }
  ~TPgConnection() override {
    if (FStream) FStream->Abandon();
    PQfinish(FConn);
  }

  std::string EngineName() const override { return "PostgreSQL"; }
  std::string Placeholder(int index) const override { return "$" + std::to_string(index); }

  std::unique_ptr<TDbCursor> OpenCursor(const std::string& sql, const TDbParams& params) override {
    CheckNotWaiting();
    TWireParams wire(params);
    for (int attempt = 0;; ++attempt) {
      Settle();
      EnsureConnected();
      if (!PQsendQueryParams(FConn, sql.c_str(), static_cast<int>(params.size()), wire.Types.data(),
                             wire.Values.data(), nullptr, nullptr, 0)) {
        if (attempt == 0 && Retriable(sql)) continue;
        throw EDatabaseError("SQL refused: " + Trim(PQerrorMessage(FConn)));
      }
      PQsetSingleRowMode(FConn);
      WaitForResult();
      PGresult* first = PQgetResult(FConn);
      ExecStatusType st = first ? PQresultStatus(first) : PGRES_FATAL_ERROR;
      if (st == PGRES_SINGLE_TUPLE || st == PGRES_TUPLES_OK) {
        auto cursor = std::make_unique<TPgCursor>(this, FConn, first);
        return cursor;
      }
      std::string m = EngineMessage(FConn, first);
      bool locked = first && LockTimedOut(first);
      PQclear(first);
      Drain();
      if (attempt == 0 && Retriable(sql)) continue;
      if (st == PGRES_COMMAND_OK) throw EDatabaseError("SQL refused: the statement returns no rows");
      throw EDatabaseError(locked ? LockMessage() : "SQL refused: " + m);
    }
  }

  long long Execute(const std::string& sql, const TDbParams& params) override {
    TResult res(Run(sql, params, false));
    const char* n = PQcmdTuples(res.R);
    return n && *n ? std::atoll(n) : 0;
  }

  std::vector<TDbValue> InsertRow(const TDbTableInfo& info, const std::string& columnsSql,
                                  const std::string& valuesSql, const TDbParams& params) override {
    std::string keys;
    for (auto& k : info.KeyExprs) keys += (keys.empty() ? "" : ", ") + k;
    std::string sql = "INSERT INTO " + info.QuotedName +
                      (columnsSql.empty() ? " DEFAULT VALUES" : " (" + columnsSql + ") VALUES (" + valuesSql + ")") +
                      " RETURNING " + keys;
    TResult res(Run(sql, params, true));
    std::vector<TDbValue> key;
    if (PQntuples(res.R) > 0)
      for (int i = 0; i < PQnfields(res.R); ++i)
        key.push_back(PQgetisnull(res.R, 0, i) ? TDbValue{} : TDbValue{std::string(PQgetvalue(res.R, 0, i))});
    return key;
  }

  void SetBusyTimeout(int ms) override {
    FBusyTimeout = std::max(0, ms);
    if (PQstatus(FConn) == CONNECTION_OK && !FStream && !FWaiting) ApplyLockTimeout();
  }
  int GetBusyTimeout() const override { return FBusyTimeout; }

  void Listen(const std::string& channel) override {
    TDbConnection::Listen(channel);
    if (std::find(FChannels.begin(), FChannels.end(), channel) != FChannels.end()) return;
    TResult r(Run("LISTEN " + QuoteIdentifier(channel), {}, false));
    FChannels.push_back(channel);
  }

  void PollNotifications(std::vector<TDbNotification>& out) override {
    // Rows still streaming own the connection; their reader is served first.
    if (FStream || FWaiting) return;
    if (PQstatus(FConn) != CONNECTION_OK || !PQconsumeInput(FConn)) {
      // Lost: listen again on a new connection; what came meanwhile is unknown.
      try {
        EnsureConnected();
      } catch (const EDatabaseError&) {
        return;
      }
      if (!FChannels.empty()) out.push_back({});
      return;
    }
    while (PGnotify* n = PQnotifies(FConn)) {
      out.push_back({n->relname ? n->relname : "", n->extra ? n->extra : ""});
      PQfreemem(n);
    }
  }

  TDbTableInfo DescribeTable(const std::string& name) override {
    static const char* kSelect =
        "SELECT c.oid, quote_ident(n.nspname) || '.' || quote_ident(c.relname) "
        "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind IN ('r','m','p') AND ";
    // The exact name of a visible table first; then the name read as SQL
    // would read it (schema, quotes, case folding) by to_regclass, which
    // parses it without running it. Both only ever receive it as a value.
    {
      TResult exact(Run(std::string(kSelect) + "c.relname = $1 AND pg_table_is_visible(c.oid)", {{name}}, true));
      if (PQntuples(exact.R) > 0) return Describe(PQgetvalue(exact.R, 0, 0), PQgetvalue(exact.R, 0, 1));
    }
    try {
      TResult rel(Run(std::string(kSelect) + "c.oid = to_regclass($1)", {{name}}, true));
      if (PQntuples(rel.R) > 0) return Describe(PQgetvalue(rel.R, 0, 0), PQgetvalue(rel.R, 0, 1));
    } catch (const EDatabaseError&) {
      // Not valid as a name at all.
    }
    throw EDatabaseError("Table '" + name + "' does not exist");
  }

 private:
  friend class TPgCursor;

  // What every row read relies on: dates as ISO text and UTF-8, whatever the
  // server's own defaults say. Applied on every (re)connection.
  // A row locked by another user's transaction is waited for as long as a
  // locked SQLite file: then the statement fails clearly instead of hanging.
  void ApplyLockTimeout() {
    TResult r(PQexec(FConn, ("SET lock_timeout = " + std::to_string(FBusyTimeout)).c_str()));
    if (!r.R || PQresultStatus(r.R) != PGRES_COMMAND_OK)
      throw EDatabaseError("Cannot set up the PostgreSQL session: " + EngineMessage(FConn, r.R));
  }

  void ApplySessionSettings() {
    // Doubles as the shortest text that reads back as the same value, so a
    // value read can be compared again exactly.
    for (const char* set : {"SET DateStyle = ISO, YMD", "SET client_encoding = 'UTF8'", "SET extra_float_digits = 3"}) {
      TResult r(PQexec(FConn, set));
      if (!r.R || PQresultStatus(r.R) != PGRES_COMMAND_OK)
        throw EDatabaseError("Cannot set up the PostgreSQL session: " + EngineMessage(FConn, r.R));
    }
    ApplyLockTimeout();
    for (auto& channel : FChannels) {
      TResult r(PQexec(FConn, ("LISTEN " + QuoteIdentifier(channel)).c_str()));
      if (!r.R || PQresultStatus(r.R) != PGRES_COMMAND_OK)
        throw EDatabaseError("Cannot listen for changes: " + EngineMessage(FConn, r.R));
    }
  }

  // A statement waits for its result with the message loop running once it
  // takes longer than a moment (a row another user's transaction has locked),
  // so that the window keeps painting and answering.
  void WaitForResult() {
    auto start = std::chrono::steady_clock::now();
    const int fd = PQsocket(FConn);
    while (PQisBusy(FConn)) {
      pollfd p{fd, POLLIN, 0};
      bool slow = std::chrono::steady_clock::now() - start > std::chrono::milliseconds(50);
      if (::poll(&p, 1, slow ? 0 : 10) == 0 && slow) {
        FWaiting = true;
        DatabaseWaitStep();
        FWaiting = false;
      }
      if (!PQconsumeInput(FConn)) return;  // lost: PQgetResult reports it
    }
  }
  void CheckNotWaiting() const {
    // libpq runs one statement at a time: a handler run during the wait
    // must not start another on this connection.
    if (FWaiting) throw EDatabaseError("The database is busy waiting for a lock; try again in a moment");
  }
  static bool LockTimedOut(PGresult* res) {
    const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
    return state && std::string(state) == "55P03";
  }
  std::string LockMessage() const {
    return "A record is locked by another user; gave up after waiting " + std::to_string(FBusyTimeout) +
           " ms. Try again once the other side has finished";
  }

  void EnsureConnected() {
    if (PQstatus(FConn) == CONNECTION_OK) return;
    PQreset(FConn);
    if (PQstatus(FConn) != CONNECTION_OK)
      throw EDatabaseError("Connection to the PostgreSQL server lost: " + Trim(PQerrorMessage(FConn)));
    ApplySessionSettings();
  }

  // A statement that failed because the connection was lost is sent again on
  // a new one only when running it twice cannot change anything: a plain
  // read. A write may have been done before the loss, so it is reported.
  bool Retriable(const std::string& sql) const {
    if (PQstatus(FConn) == CONNECTION_OK) return false;
    std::string head = UpperCase(Trim(sql).substr(0, 7));
    return head.rfind("SELECT", 0) == 0 && (head.size() == 6 || !IsIdentChar(head[6])) &&
           sql.find(';') == std::string::npos;
  }
  static bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

  void Settle() {
    if (FStream) FStream->Settle();
  }

  // Reads and drops the rest of a statement's results.
  void Drain() {
    while (PGresult* r = PQgetResult(FConn)) PQclear(r);
  }

  // The result of one statement, owned by the caller; EDatabaseError with the
  // server's message when it is refused, or when wantRows and it gives none.
  PGresult* Run(const std::string& sql, const TDbParams& params, bool wantRows) {
    CheckNotWaiting();
    TWireParams wire(params);
    for (int attempt = 0;; ++attempt) {
      Settle();
      EnsureConnected();
      PGresult* res = nullptr;
      if (PQsendQueryParams(FConn, sql.c_str(), static_cast<int>(params.size()), wire.Types.data(),
                            wire.Values.data(), nullptr, nullptr, 0)) {
        WaitForResult();
        // As PQexec gives it: the last result, or the first refusal.
        while (PGresult* r = PQgetResult(FConn)) {
          bool failed = res && PQresultStatus(res) != PGRES_TUPLES_OK && PQresultStatus(res) != PGRES_COMMAND_OK;
          if (failed) {
            PQclear(r);
            continue;
          }
          PQclear(res);
          res = r;
        }
      }
      ExecStatusType st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
      if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
        std::string m = EngineMessage(FConn, res);
        bool locked = res && LockTimedOut(res);
        PQclear(res);
        if (attempt == 0 && Retriable(sql)) continue;
        throw EDatabaseError(locked ? LockMessage() : "SQL refused: " + m);
      }
      if (wantRows && st != PGRES_TUPLES_OK) {
        PQclear(res);
        throw EDatabaseError("SQL refused: the statement returns no rows");
      }
      return res;
    }
  }

  TDbTableInfo Describe(const std::string& oid, const std::string& quotedName) {
    TDbTableInfo info;
    info.QuotedName = quotedName;
    TResult cols(Run("SELECT a.attname, a.atttypid, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
                     "a.atthasdef OR a.attidentity <> '', a.attgenerated <> '', "
                     "coalesce((SELECT k.n FROM unnest(i.indkey) WITH ORDINALITY k(att, n) WHERE k.att = a.attnum), 0) "
                     "FROM pg_attribute a LEFT JOIN pg_index i ON i.indrelid = a.attrelid AND i.indisprimary "
                     "WHERE a.attrelid = $1::oid AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
                     {{oid}}, true));
    std::vector<std::pair<int, std::string>> pk;
    for (int r = 0; r < PQntuples(cols.R); ++r) {
      TDbColumn c;
      c.Name = PQgetvalue(cols.R, r, 0);
      c.Type = FieldTypeOf(static_cast<Oid>(std::strtoul(PQgetvalue(cols.R, r, 1), nullptr, 10)));
      c.DeclaredType = PQgetvalue(cols.R, r, 2);
      c.NotNull = PQgetvalue(cols.R, r, 3)[0] == 't';
      c.HasDefault = PQgetvalue(cols.R, r, 4)[0] == 't';
      c.Generated = PQgetvalue(cols.R, r, 5)[0] == 't';
      int keyPos = std::atoi(PQgetvalue(cols.R, r, 6));
      c.Key = keyPos > 0;
      if (c.Key) pk.emplace_back(keyPos, c.Name);
      info.Columns.push_back(std::move(c));
    }
    if (pk.empty()) {
      // Without a primary key only the row address finds a row, and an
      // update gives the row a new one: records can be read, inserted and
      // deleted, but an edit would move the record within the walk.
      info.KeyExprs = {"ctid"};
      info.RowAddressKey = true;
      info.UpdateMovesRow = true;
    } else {
      std::sort(pk.begin(), pk.end());
      for (auto& p : pk) info.KeyExprs.push_back(QuoteIdentifier(p.second));
    }
    return info;
  }

  PGconn* FConn = nullptr;
  TPgCursor* FStream = nullptr;  // the cursor whose rows are still on the wire
  std::vector<std::string> FChannels;  // listened to, again after a reconnection
  int FBusyTimeout = kDefaultBusyTimeout;
  bool FWaiting = false;  // inside WaitForResult's message loop
};

TPgCursor::TPgCursor(TPgConnection* owner, PGconn* conn, PGresult* first) : FOwner(owner), FConn(conn) {
  int n = PQnfields(first);
  for (int i = 0; i < n; ++i) {
    TDbColumn c;
    c.Name = PQfname(first, i);
    c.Type = FieldTypeOf(PQftype(first, i));
    FColumns.push_back(std::move(c));
  }
  if (PQresultStatus(first) == PGRES_SINGLE_TUPLE) {
    FPending.push_back(first);
    FOwner->FStream = this;
  } else {
    // No row at all: the statement is complete.
    PQclear(first);
    FStreaming = false;
    FOwner->Drain();
  }
}

TPgCursor::~TPgCursor() {
  PQclear(FViewed);
  for (PGresult* r : FPending) PQclear(r);
  if (FStreaming && FConn) {
    // Left before its end: ask the server to stop sending, then read what is
    // still on the way so the connection is free for the next statement.
    if (PGcancel* c = PQgetCancel(FConn)) {
      char err[256];
      PQcancel(c, err, sizeof err);
      PQfreeCancel(c);
    }
    FOwner->Drain();
    FOwner->FStream = nullptr;
  }
}

void TPgCursor::Finish() {
  FStreaming = false;
  FOwner->Drain();
  FOwner->FStream = nullptr;
}

PGresult* TPgCursor::NextResult() {
  PGresult* r = PQgetResult(FConn);
  ExecStatusType st = r ? PQresultStatus(r) : PGRES_TUPLES_OK;
  if (st == PGRES_SINGLE_TUPLE) return r;
  std::string m = st == PGRES_TUPLES_OK ? "" : EngineMessage(FConn, r);
  PQclear(r);
  Finish();
  if (!m.empty()) throw EDatabaseError("Reading the rows failed: " + m);
  return nullptr;
}

PGresult* TPgCursor::NextRow() {
  PQclear(FViewed);
  FViewed = nullptr;
  PGresult* r = nullptr;
  if (!FPending.empty()) {
    r = FPending.front();
    FPending.pop_front();
  } else if (FStreaming && FConn) {
    r = NextResult();
  } else if (!FError.empty()) {
    std::string m = std::move(FError);
    FError.clear();
    throw EDatabaseError(m);
  }
  return r;
}

bool TPgCursor::FetchView(std::vector<TDbValueView>& row) {
  PGresult* r = NextRow();
  if (!r) return false;
  FViewed = r;
  row.resize(FColumns.size());
  for (int i = 0; i < static_cast<int>(FColumns.size()); ++i) {
    if (PQgetisnull(r, 0, i)) row[i] = std::monostate{};
    else row[i] = std::string_view(PQgetvalue(r, 0, i), static_cast<size_t>(PQgetlength(r, 0, i)));
  }
  return true;
}

bool TPgCursor::Fetch(std::vector<TDbValue>& row) {
  PGresult* r = NextRow();
  if (!r) return false;
  TResult hold(r);
  row.resize(FColumns.size());
  for (int i = 0; i < static_cast<int>(FColumns.size()); ++i) {
    if (PQgetisnull(r, 0, i)) {
      row[i] = std::monostate{};
      continue;
    }
    const char* p = PQgetvalue(r, 0, i);
    auto len = static_cast<size_t>(PQgetlength(r, 0, i));
    // Into the text the row already holds, so a reused row allocates nothing.
    if (auto* s = std::get_if<std::string>(&row[i])) s->assign(p, len);
    else row[i].emplace<std::string>(p, len);
  }
  return true;
}

void TPgCursor::Settle() {
  // A refusal of this statement belongs to its own reader, not to the
  // statement that made it settle.
  try {
    while (FStreaming)
      if (PGresult* r = NextResult()) FPending.push_back(r);
  } catch (const EDatabaseError& e) {
    FError = e.what();
  }
}

void TPgCursor::Abandon() {
  for (PGresult* r : FPending) PQclear(r);
  FPending.clear();
  FStreaming = false;
  FOwner->FStream = nullptr;
  FConn = nullptr;
}

}  // namespace

std::unique_ptr<TDbConnection> OpenPostgresConnection(const std::string& url) {
  return std::make_unique<TPgConnection>(url);
}

}  // namespace plat
