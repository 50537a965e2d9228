// The month lookup over 1,000,000 dated rows with an index: the local-dialect
// text with date literals against the same query written in the engine's own
// SQL with bound parameters; opening the whole table; the query-lit
// calendar's month change against the raw engine's own select distinct of the
// same month, in the same process; and the first row of a PostgreSQL query
// over 1,000,000 rows against the raw client library.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>

#include <memory>

#include "platform/backends/headless.h"
#include "platform/controls/form.h"
#include "platform/data/query.h"
#include "platform/data/table.h"
#include "runtime/data_aware_calendars.h"

using namespace plat;
using namespace Zarcldrr;

namespace {

constexpr int kRows = 1000000;
const char* kLocal = R"(select distinct w.at from appt w where (w.at>="12/1/2000")and((w.at<"1/1/2001")))";

void Exec(const std::string& db, const std::string& sql) {
  TQuery q(nullptr);
  q.SetDatabaseName(db);
  q.GetSQL()->SetText(sql);
  q.ExecSQL();
}

std::string Scalar(const std::string& db, const std::string& sql) {
  TQuery q(nullptr);
  q.SetDatabaseName(db);
  q.GetSQL()->SetText(sql);
  q.Open();
  return q.Fields(0)->GetAsString();
}

// Dates spread over about 27 years, a few rows per day; built once and kept.
std::string SqliteDb() {
  static std::string path = [] {
    std::string p = (std::filesystem::temp_directory_path() / "lc_bench_appt_1m.db").string();
    bool ready = false;
    if (std::filesystem::exists(p)) {
      try {
        ready = Scalar(p, "select count(*) from appt") == std::to_string(kRows);
      } catch (const std::exception&) {
      }
    }
    if (!ready) {
      Sessions().CloseAll();
      std::filesystem::remove(p);
      Exec(p, "create table appt (id integer primary key, name text, at date)");
      Exec(p, "insert into appt (name, at) with recursive s(i) as (select 1 union all select i + 1 from s where i < " +
                  std::to_string(kRows) + ") select 'r' || i, date('1990-01-01', '+' || (i % 10000) || ' days') from s");
      Exec(p, "create index appt_at on appt (at)");
    }
    return p;
  }();
  return path;
}

std::string PostgresDb() {
  static std::string url = [] {
    const char* base = std::getenv("LC_PG_URL");
    if (!base || !*base) return std::string();
    std::string u = base;
    Exec(u, "create schema if not exists lc_bench");
    u += (u.find('?') == std::string::npos ? "?" : "&") + std::string("options=-csearch_path%3Dlc_bench");
    bool ready = false;
    try {
      ready = Scalar(u, "select count(*) from appt") == std::to_string(kRows);
    } catch (const std::exception&) {
    }
    if (!ready) {
      Exec(u, "drop table if exists appt");
      Exec(u, "create table appt (id serial primary key, name text, at date)");
      Exec(u, "insert into appt (name, at) select 'r' || i, date '1990-01-01' + (i % 10000) from generate_series(1, " +
                  std::to_string(kRows) + ") i");
      Exec(u, "create index appt_at on appt (at)");
      Exec(u, "analyze appt");
    }
    return u;
  }();
  return url;
}

std::string DbFor(int engine) { return engine == 0 ? SqliteDb() : PostgresDb(); }

void ReadAll(TQuery& q, benchmark::State& state) {
  int n = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    benchmark::DoNotOptimize(q.Fields(0)->GetAsDateTime());
    ++n;
  }
  if (n != 31) state.SkipWithError("the month query did not return 31 days");
}

void BM_MonthQuery_LocalDialect(benchmark::State& state) {
  std::string db = DbFor(static_cast<int>(state.range(0)));
  if (db.empty()) return state.SkipWithError("LC_PG_URL is not set");
  TQuery q(nullptr);
  q.SetDatabaseName(db);
  q.GetSQL()->SetText(kLocal);
  for (auto _ : state) {
    q.Open();
    ReadAll(q, state);
    q.Close();
  }
}

void BM_MonthQuery_HandWritten(benchmark::State& state) {
  std::string db = DbFor(static_cast<int>(state.range(0)));
  if (db.empty()) return state.SkipWithError("LC_PG_URL is not set");
  TQuery q(nullptr);
  q.SetDatabaseName(db);
  q.GetSQL()->SetText("select distinct at from appt where at >= :lo and at < :hi");
  q.ParamByName("lo")->SetAsDate(EncodeDate(2000, 12, 1));
  q.ParamByName("hi")->SetAsDate(EncodeDate(2001, 1, 1));
  for (auto _ : state) {
    q.Open();
    ReadAll(q, state);
    q.Close();
  }
}

void BM_OpenTable(benchmark::State& state) {
  std::string db = DbFor(static_cast<int>(state.range(0)));
  if (db.empty()) return state.SkipWithError("LC_PG_URL is not set");
  TTable t(nullptr);
  t.SetDatabaseName(db);
  t.SetTableName("appt");
  for (auto _ : state) {
    t.Open();
    benchmark::DoNotOptimize(t.FieldByName("at")->GetAsDateTime());
    t.Close();
  }
}

// Walking a window's worth further than the first one, then jumping to the end.
void BM_TableNextAndLast(benchmark::State& state) {
  std::string db = DbFor(static_cast<int>(state.range(0)));
  if (db.empty()) return state.SkipWithError("LC_PG_URL is not set");
  TTable t(nullptr);
  t.SetDatabaseName(db);
  t.SetTableName("appt");
  t.Open();
  for (auto _ : state) {
    t.First();
    for (int i = 0; i < 1000; ++i) t.Next();
    t.Last();
  }
}

// ---------------------------------------------------------------- the lookup

// 1,000,000 timestamps, each its own, about 2,780 in every month of 30 years.
std::string StampsDb() {
  static std::string path = [] {
    std::string p = (std::filesystem::temp_directory_path() / "lc_bench_stamps_1m.db").string();
    bool ready = false;
    if (std::filesystem::exists(p)) {
      try {
        ready = Scalar(p, "select count(*) from stamps") == std::to_string(kRows);
      } catch (const std::exception&) {
      }
    }
    if (!ready) {
      Sessions().CloseAll();
      std::filesystem::remove(p);
      Exec(p, "create table stamps (id integer primary key, ts timestamp)");
      Exec(p, "insert into stamps (ts) with recursive s(i) as (select 1 union all select i + 1 from s where i < " +
                  std::to_string(kRows) + ") select datetime('1990-01-01', '+' || (i * 946) || ' seconds') from s");
      Exec(p, "create index stamps_ts on stamps (ts)");
    }
    Sessions().CloseAll();
    return p;
  }();
  return path;
}

// The months the lookups step through: 1995 to 2014, every one a cache miss.
void MonthOf(int i, int& y, int& m) {
  y = 1995 + (i / 12) % 20;
  m = 1 + i % 12;
}

struct LookupCalendar {
  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TDBQFullCalendarLight* Cal = new TDBQFullCalendarLight(Form.get());
  LookupCalendar() {
    auto* table = new TTable(Form.get());
    table->SetDatabaseName(StampsDb());
    table->SetTableName("stamps");
    Cal->SetParent(Form.get());
    Cal->SetLookUpTable(table);
    Cal->SetLookUpField("ts");
    Form->Show();
    Screen.ProcessMessages();
  }
  ~LookupCalendar() {
    Form.reset();
    Sessions().CloseAll();
  }
};

// What the calendar does on a month change with a cache miss: the local-
// dialect text, the rows read as dates, the days lit and cached.
void BM_LookupMonthChange_CacheMiss(benchmark::State& state) {
  LookupCalendar c;
  int i = 0, lit = 0;
  for (auto _ : state) {
    int y, m;
    MonthOf(i++, y, m);
    c.Cal->Clear();
    c.Cal->SetDate(EncodeDate(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m), 10));
    lit = c.Cal->CountDate();
  }
  if (lit < 28) state.SkipWithError("the month lit too few days");
}

// The engine alone: the same select distinct of the same month, prepared,
// bound and stepped through with each row's text read, as a program written
// straight against SQLite would.
void BM_LookupMonth_RawSqlite(benchmark::State& state) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(StampsDb().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    return state.SkipWithError("cannot open the database");
  const char* sql = "select distinct w.ts from stamps w where (w.ts>=?1)and((w.ts<?2))";
  int i = 0;
  long rows = 0;
  for (auto _ : state) {
    int y, m;
    MonthOf(i++, y, m);
    char lo[16], hi[16];
    std::snprintf(lo, sizeof lo, "%04d-%02d-01", y, m);
    std::snprintf(hi, sizeof hi, "%04d-%02d-01", m == 12 ? y + 1 : y, m == 12 ? 1 : m + 1);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    sqlite3_bind_text(st, 1, lo, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, hi, -1, SQLITE_TRANSIENT);
    rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
      ++rows;
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  state.counters["rows"] = static_cast<double>(rows);
}

// ---------------------------------------------------------------- PostgreSQL first row

long RssKiB() {
  std::ifstream f("/proc/self/statm");
  long pages = 0, resident = 0;
  f >> pages >> resident;
  return resident * 4;
}

// Open, read the first row, close: the time to the first row and how much
// memory the open took.
void BM_PgSelectAll_FirstRow(benchmark::State& state) {
  std::string db = PostgresDb();
  if (db.empty()) return state.SkipWithError("LC_PG_URL is not set");
  TQuery q(nullptr);
  q.SetDatabaseName(db);
  q.GetSQL()->SetText("select * from appt");
  q.SetUniDirectional(state.range(0) != 0);
  long grown = 0;
  for (auto _ : state) {
    long before = RssKiB();
    auto t0 = std::chrono::steady_clock::now();
    q.Open();
    benchmark::DoNotOptimize(q.Fields(0)->GetAsInteger());
    auto t1 = std::chrono::steady_clock::now();
    grown = std::max(grown, RssKiB() - before);
    q.Close();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["rss_growth_KiB"] = static_cast<double>(grown);
}

// Every row of the million, forward-only: memory stays that of a row.
void BM_PgSelectAll_ReadAllForwardOnly(benchmark::State& state) {
  std::string db = PostgresDb();
  if (db.empty()) return state.SkipWithError("LC_PG_URL is not set");
  TQuery q(nullptr);
  q.SetDatabaseName(db);
  q.GetSQL()->SetText("select * from appt");
  q.SetUniDirectional(true);
  long grown = 0;
  for (auto _ : state) {
    long before = RssKiB();
    q.Open();
    long n = 0;
    for (; !q.Eof(); q.Next()) ++n;
    grown = std::max(grown, RssKiB() - before);
    q.Close();
    if (n != kRows) state.SkipWithError("not every row arrived");
  }
  state.counters["rss_growth_KiB"] = static_cast<double>(grown);
}

// The client library alone, whole result at once (what Open did before) and
// the first row in single-row mode.
void BM_PgSelectAll_RawLibpq(benchmark::State& state) {
  std::string db = PostgresDb();
  if (db.empty()) return state.SkipWithError("LC_PG_URL is not set");
  PGconn* conn = PQconnectdb(db.c_str());
  if (PQstatus(conn) != CONNECTION_OK) return state.SkipWithError("cannot connect");
  bool singleRow = state.range(0) != 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    PQsendQuery(conn, "select * from appt");
    if (singleRow) PQsetSingleRowMode(conn);
    PGresult* r = PQgetResult(conn);
    benchmark::DoNotOptimize(PQgetvalue(r, 0, 0));
    auto t1 = std::chrono::steady_clock::now();
    PQclear(r);
    if (singleRow) {
      PGcancel* c = PQgetCancel(conn);
      char err[256];
      PQcancel(c, err, sizeof err);
      PQfreeCancel(c);
    }
    while ((r = PQgetResult(conn))) PQclear(r);
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  PQfinish(conn);
}

// ---------------------------------------------------------------- PostgreSQL full walk

// A bidirectional query over the million rows walked to its end and back,
// reading every row's key on the way, and the memory its rows took.
void BM_PgFullWalk_Query(benchmark::State& state) {
  std::string db = PostgresDb();
  if (db.empty()) return state.SkipWithError("LC_PG_URL is not set");
  TQuery q(nullptr);
  q.SetDatabaseName(db);
  q.GetSQL()->SetText("select * from appt");
  long grown = 0;
  long long sum = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const long before = RssKiB();
    q.Open();
    TField* id = q.Fields(0);
    for (; !q.Eof(); q.Next()) sum += id->GetAsInteger();
    for (q.Last(); !q.Bof(); q.Prior()) sum += id->GetAsInteger();
    grown = std::max(grown, RssKiB() - before);
    q.Close();
  }
  benchmark::DoNotOptimize(sum);
  state.counters["rss_growth_MiB"] = static_cast<double>(grown) / 1024;
}

// The client library alone doing the same. Arg 0: the whole result at once
// (one result holds every row); arg 1: streamed in single-row mode, each
// row's text read and its result freed, as a streaming reader must.
void BM_PgFullWalk_RawLibpq(benchmark::State& state) {
  std::string db = PostgresDb();
  if (db.empty()) return state.SkipWithError("LC_PG_URL is not set");
  PGconn* conn = PQconnectdb(db.c_str());
  if (PQstatus(conn) != CONNECTION_OK) return state.SkipWithError("cannot connect");
  const bool streamed = state.range(0) != 0;
  long grown = 0;
  long long sum = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const long before = RssKiB();
    if (streamed) {
      PQsendQuery(conn, "select * from appt");
      PQsetSingleRowMode(conn);
      while (PGresult* r = PQgetResult(conn)) {
        if (PQresultStatus(r) == PGRES_SINGLE_TUPLE) sum += std::atoll(PQgetvalue(r, 0, 0));
        PQclear(r);
      }
    } else {
      PGresult* r = PQexec(conn, "select * from appt");
      const int n = PQntuples(r);
      for (int i = 0; i < n; ++i) sum += std::atoll(PQgetvalue(r, i, 0));
      for (int i = n - 1; i >= 0; --i) sum += std::atoll(PQgetvalue(r, i, 0));
      grown = std::max(grown, RssKiB() - before);
      PQclear(r);
    }
  }
  PQfinish(conn);
  benchmark::DoNotOptimize(sum);
  state.counters["rss_growth_MiB"] = static_cast<double>(grown) / 1024;
}

}  // namespace

BENCHMARK(BM_LookupMonthChange_CacheMiss)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupMonth_RawSqlite)->Unit(benchmark::kMicrosecond);
// Argument: 0 keeps the rows read, 1 forward-only.
BENCHMARK(BM_PgSelectAll_FirstRow)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PgSelectAll_ReadAllForwardOnly)->Iterations(2)->Unit(benchmark::kMillisecond);
// Argument: 0 the whole result, 1 single-row mode.
BENCHMARK(BM_PgFullWalk_Query)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PgFullWalk_RawLibpq)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PgSelectAll_RawLibpq)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Argument 0: SQLite, 1: PostgreSQL.
BENCHMARK(BM_MonthQuery_LocalDialect)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonthQuery_HandWritten)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenTable)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableNextAndLast)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
