// The month lookup over 1,000,000 dated rows with an index: the local-dialect
// text with date literals against the same query written in the engine's own
// SQL with bound parameters; and opening the whole table.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/data/query.h"
#include "platform/data/table.h"

using namespace plat;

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

}  // namespace

// Argument 0: SQLite, 1: PostgreSQL.
BENCHMARK(BM_MonthQuery_LocalDialect)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonthQuery_HandWritten)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenTable)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableNextAndLast)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
