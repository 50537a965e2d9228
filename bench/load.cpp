// Several users on one appointments table, each a process of its own (the
// application object serves one thread) with its own connection and a
// headless query-lit calendar bound to the day it shows, following the
// others' changes. Each does a mix of month changes, day picks, title edits
// and moves for a bounded time; afterwards the table is checked: every
// acknowledged write is there or was knowingly written over (no lost update),
// and every calendar's lit days equal the table's days of its month.
//
// Loopback only: PostgreSQL from LC_PG_URL (tests/data/with_postgres starts
// one), SQLite in a temporary file. Settable, and bounded:
//   LC_LOAD_SECONDS  seconds of work per run (default 10, at most 120)
//   LC_LOAD_CLIENTS  PostgreSQL clients of the many-client run (default 50, at most 64)
//   LC_LOAD_PROCS    SQLite processes of the many-client run (default 8, at most 16)
//   LC_LOAD_ROWS     rows of the table (default 100000, at most 200000)
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/controls/form.h"
#include "platform/data/change_notification.h"
#include "platform/data/data_source.h"
#include "platform/data/iso_dates.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "runtime/data_aware_calendars.h"

using namespace plat;
using namespace Zarcldrr;

namespace {

using TClock = std::chrono::steady_clock;

int Setting(const char* name, int fallback, int most) {
  const char* v = std::getenv(name);
  int n = v && *v ? std::atoi(v) : fallback;
  return std::clamp(n, 1, most);
}

// The table's days span three years from this day.
const TDateTime kFirstDay = EncodeDate(2026, 1, 1);
constexpr int kDays = 3 * 365;

void Exec(const std::string& db, const std::string& sql) {
  TQuery q(nullptr);
  q.SetSessionName("load admin");
  q.SetDatabaseName(db);
  q.GetSQL()->SetText(sql);
  q.ExecSQL();
}

// A fresh appointments table of `rows` rows spread over the three years.
void MakeTable(const std::string& db, bool pg, int rows) {
  Exec(db, "drop table if exists appointments");
  Exec(db, pg ? "create table appointments (id serial primary key, title text not null, start timestamp not null)"
              : "create table appointments (id integer primary key, title text not null, start timestamp not null)");
  std::string n = std::to_string(rows), days = std::to_string(kDays);
  if (pg)
    Exec(db, "insert into appointments (title, start) select 'start ' || i, timestamp '2026-01-01 08:00' + "
             "((i * 7919) % " + days + ") * interval '1 day' + (i % 10) * interval '1 hour' from generate_series(1, " + n + ") i");
  else
    Exec(db, "insert into appointments (title, start) with recursive s(i) as (select 1 union all select i + 1 from s "
             "where i < " + n + ") select 'start ' || i, datetime('2026-01-01 08:00', '+' || ((i * 7919) % " + days +
             ") || ' days', '+' || (i % 10) || ' hours') from s");
  Exec(db, "create index appointments_start on appointments (start)");
  CreateChangeNotification(db, "appointments", "start", DefaultChangeChannel("appointments"), "load admin");
  Sessions().CloseAll();
}

struct TClientResult {
  long MonthChanges = 0, Lookups = 0, Posts = 0, Conflicts = 0, Errors = 0;
  bool LitMatches = false;
  std::vector<double> MonthMs, MissMs, PostMs;  // latencies; MissMs: month changes that ran the lookup
};

// One client's work; its acknowledged writes go to `log` as
// "id<TAB>title read<TAB>title written".
TClientResult RunClient(const std::string& db, int client, TClock::time_point stop, const std::string& log) {
  TClientResult r;
  THeadlessScreen screen;
  std::ofstream acks(log);
  TForm form(nullptr);
  auto* lookup = new TTable(&form);
  lookup->SetDatabaseName(db);
  lookup->SetTableName("appointments");
  auto* day = new TQuery(&form);
  day->SetDatabaseName(db);
  day->SetRequestLive(true);
  day->GetSQL()->SetText("select id, title, start from appointments where start >= :a and start < :b order by id");
  auto* source = new TDataSource(&form);
  source->SetDataSet(day);
  source->SetEnabled(false);
  auto* cal = new TDBQFullCalendarLight(&form);
  cal->SetParent(&form);
  cal->SetBounds(0, 0, 330, 300);
  cal->SetLookUpTable(lookup);
  cal->SetLookUpField("start");
  cal->SetDataSource(source);
  cal->SetDataField("start");
  cal->SetNotifyChanges(true);
  form.Show();

  std::mt19937 rng(static_cast<unsigned>(client * 7919 + 17));
  auto randomDay = [&] { return kFirstDay + static_cast<int>(rng() % kDays); };
  auto ms = [](TClock::time_point a) { return std::chrono::duration<double, std::milli>(TClock::now() - a).count(); };
  auto lastPoll = TClock::now();
  long writes = 0;
  auto poll = [&] {
    if (TClock::now() - lastPoll < std::chrono::milliseconds(TDBQFullCalendarLight::kNotifyInterval)) return;
    lastPoll = TClock::now();
    try {
      cal->PollChanges();
    } catch (...) {
      ++r.Errors;
    }
  };
  auto pick = [&](TDateTime d) {
    source->SetEnabled(false);
    day->Close();
    day->ParamByName("a")->SetAsDateTime(d);
    day->ParamByName("b")->SetAsDateTime(d + 1);
    day->Open();
    source->SetEnabled(true);
  };
  auto write = [&](bool move) {
    if (!day->GetActive() || day->IsEmpty()) return;
    int skip = static_cast<int>(rng() % 8);
    day->First();
    for (int i = 0; i < skip && !day->Eof(); ++i) day->Next();
    std::string id = day->FieldByName("id")->GetAsString();
    std::string before = day->FieldByName("title")->GetAsString();
    std::string after = "c" + std::to_string(client) + "-" + std::to_string(++writes);
    day->Edit();
    day->FieldByName("title")->SetAsString(after);
    if (move) day->FieldByName("start")->SetAsDateTime(randomDay() + 0.375);
    auto t0 = TClock::now();
    try {
      day->Post();
      r.PostMs.push_back(ms(t0));
      ++r.Posts;
      acks << id << '\t' << before << '\t' << after << '\n';
    } catch (const EUpdateConflict&) {
      ++r.Conflicts;
      day->Cancel();
      day->Refresh();
    }
  };

  while (TClock::now() < stop) {
    try {
      unsigned op = rng() % 10;
      if (op < 4) {
        source->SetEnabled(false);
        TDateTime d = randomDay();
        bool miss = !cal->CacheMonths()->DateIsInList(d);
        auto t0 = TClock::now();
        cal->SetDate(d);
        r.MonthMs.push_back(ms(t0));
        if (miss) {
          ++r.Lookups;
          r.MissMs.push_back(r.MonthMs.back());
        }
        ++r.MonthChanges;
      } else if (op < 7) {
        pick(randomDay());
      } else {
        write(op == 9);
      }
    } catch (...) {
      ++r.Errors;
      if (day->GetActive() && day->GetState() != dsBrowse) day->Cancel();
    }
    poll();
  }
  acks.close();
  // Every client has stopped writing a moment after `stop`: take in the last
  // notifications, then compare the shown month with the table.
  source->SetEnabled(false);
  if (day->GetActive() && day->GetState() != dsBrowse) day->Cancel();
  auto settle = stop + std::chrono::milliseconds(1500);
  while (TClock::now() < settle) {
    usleep(50000);
    lastPoll = TClock::time_point{};
    poll();
  }
  std::uint16_t y = 0, m = 0, dd = 0;
  DecodeDate(cal->GetDate(), y, m, dd);
  TDateTime first = EncodeDate(y, m, 1);
  std::set<int> lit, stored;
  for (int d = 1; d <= DaysInAMonth(y, m); ++d)
    if (cal->DateIsInList(first + d - 1)) lit.insert(d);
  TQuery q(nullptr);
  q.SetDatabaseName(db);
  q.SetSessionName("check");
  q.GetSQL()->SetText("select start from appointments where start >= :a and start < :b");
  q.ParamByName("a")->SetAsDateTime(first);
  q.ParamByName("b")->SetAsDateTime(first + DaysInAMonth(y, m));
  q.Open();
  for (; !q.Eof(); q.Next()) {
    std::uint16_t yy = 0, mm = 0, d = 0;
    DecodeDate(q.Fields(0)->GetAsDateTime(), yy, mm, d);
    stored.insert(d);
  }
  r.LitMatches = lit == stored;
  return r;
}

std::string Encode(const TClientResult& r) {
  std::ostringstream o;
  o << r.MonthChanges << ' ' << r.Lookups << ' ' << r.Posts << ' ' << r.Conflicts << ' ' << r.Errors << ' '
    << r.LitMatches << ' ' << r.MonthMs.size();
  for (double v : r.MonthMs) o << ' ' << v;
  o << ' ' << r.MissMs.size();
  for (double v : r.MissMs) o << ' ' << v;
  o << ' ' << r.PostMs.size();
  for (double v : r.PostMs) o << ' ' << v;
  return o.str();
}

TClientResult Decode(const std::string& s) {
  TClientResult r;
  std::istringstream in(s);
  size_t n = 0;
  in >> r.MonthChanges >> r.Lookups >> r.Posts >> r.Conflicts >> r.Errors >> r.LitMatches >> n;
  r.MonthMs.resize(n);
  for (auto& v : r.MonthMs) in >> v;
  in >> n;
  r.MissMs.resize(n);
  for (auto& v : r.MissMs) in >> v;
  in >> n;
  r.PostMs.resize(n);
  for (auto& v : r.PostMs) in >> v;
  return r;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// Lost updates: each acknowledged title write must have replaced the title
// it read, and no two may have replaced the same one; the table's title is
// then the last of each record's chain.
long LostUpdates(const std::string& db, const std::vector<std::string>& logs) {
  std::map<std::string, std::map<std::string, std::string>> replaced;  // id -> read -> written
  long lost = 0;
  for (auto& path : logs) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream f(line);
      std::string id, before, after;
      std::getline(f, id, '\t');
      std::getline(f, before, '\t');
      std::getline(f, after, '\t');
      if (!replaced[id].emplace(before, after).second) ++lost;  // two writers replaced one version unseen
    }
  }
  TQuery q(nullptr);
  q.SetSessionName("load admin");
  q.SetDatabaseName(db);
  q.GetSQL()->SetText("select id, title from appointments where title not like 'start %'");
  q.Open();
  std::map<std::string, std::string> final;
  for (; !q.Eof(); q.Next()) final[q.Fields(0)->GetAsString()] = q.Fields(1)->GetAsString();
  q.Close();
  for (auto& [id, chain] : replaced) {
    // Walk from the written version that nobody replaced: it must be the stored one.
    std::set<std::string> reads;
    for (auto& [b, a] : chain) reads.insert(b);
    long heads = 0;
    std::string head;
    for (auto& [b, a] : chain)
      if (!reads.count(a)) {
        ++heads;
        head = a;
      }
    if (heads != 1 || final[id] != head) ++lost;
  }
  Sessions().CloseAll();
  return lost;
}

void RunLoad(benchmark::State& state, const std::string& db, bool pg, int clients) {
  const int seconds = Setting("LC_LOAD_SECONDS", 10, 120);
  const int rows = Setting("LC_LOAD_ROWS", 100000, 200000);
  for (auto _ : state) {
    state.PauseTiming();
    MakeTable(db, pg, rows);
    state.ResumeTiming();
    auto stop = TClock::now() + std::chrono::seconds(seconds);
    std::vector<pid_t> pids;
    std::vector<std::string> results, logs;
    std::string base = (std::filesystem::temp_directory_path() / ("lc_load_" + std::to_string(getpid()) + "_")).string();
    for (int c = 0; c < clients; ++c) {
      results.push_back(base + std::to_string(c) + ".out");
      logs.push_back(base + std::to_string(c) + ".acks");
      pid_t pid = fork();
      if (pid == 0) {
        int code = 0;
        try {
          std::ofstream(results.back()) << Encode(RunClient(db, c, stop, logs.back()));
        } catch (const std::exception& e) {
          std::fprintf(stderr, "client %d: %s\n", c, e.what());
          code = 1;
        }
        // The parent's objects are the parent's to close.
        std::fflush(nullptr);
        _exit(code);
      }
      pids.push_back(pid);
    }
    for (pid_t p : pids) waitpid(p, nullptr, 0);
    TClientResult all;
    long matching = 0;
    for (auto& path : results) {
      std::ifstream in(path);
      std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      TClientResult r = Decode(s);
      all.MonthChanges += r.MonthChanges;
      all.Lookups += r.Lookups;
      all.Posts += r.Posts;
      all.Conflicts += r.Conflicts;
      all.Errors += r.Errors;
      matching += r.LitMatches;
      all.MonthMs.insert(all.MonthMs.end(), r.MonthMs.begin(), r.MonthMs.end());
      all.MissMs.insert(all.MissMs.end(), r.MissMs.begin(), r.MissMs.end());
      all.PostMs.insert(all.PostMs.end(), r.PostMs.begin(), r.PostMs.end());
    }
    state.PauseTiming();
    long lost = LostUpdates(db, logs);
    for (auto& p : results) std::filesystem::remove(p);
    for (auto& p : logs) std::filesystem::remove(p);
    state.ResumeTiming();
    state.counters["clients"] = clients;
    state.counters["seconds"] = seconds;
    state.counters["lookups_per_s"] = static_cast<double>(all.Lookups) / seconds;
    state.counters["month_changes_per_s"] = static_cast<double>(all.MonthChanges) / seconds;
    state.counters["month_p50_ms"] = Percentile(all.MonthMs, 0.50);
    state.counters["month_p99_ms"] = Percentile(all.MonthMs, 0.99);
    state.counters["lookup_p50_ms"] = Percentile(all.MissMs, 0.50);
    state.counters["lookup_p99_ms"] = Percentile(all.MissMs, 0.99);
    state.counters["posts"] = static_cast<double>(all.Posts);
    state.counters["post_p50_ms"] = Percentile(all.PostMs, 0.50);
    state.counters["post_p99_ms"] = Percentile(all.PostMs, 0.99);
    state.counters["conflicts"] = static_cast<double>(all.Conflicts);
    state.counters["errors"] = static_cast<double>(all.Errors);
    state.counters["lost_updates"] = static_cast<double>(lost);
    state.counters["lit_days_match"] = static_cast<double>(matching);
    if (lost != 0) state.SkipWithError("lost updates found");
    else if (matching != clients) state.SkipWithError("a calendar's lit days differ from the table");
  }
}

// The load goes to this machine only: a URL whose host is the loopback
// address or localhost (a server elsewhere is never loaded by mistake).
bool IsLoopback(const std::string& url) {
  size_t at = url.find("://");
  if (at == std::string::npos) return false;
  std::string rest = url.substr(at + 3);
  rest = rest.substr(0, rest.find_first_of("/?"));
  if (size_t user = rest.rfind('@'); user != std::string::npos) rest = rest.substr(user + 1);
  if (rest.empty()) return url.find("host=") == std::string::npos;  // the local socket
  std::string host = rest[0] == '[' ? rest.substr(0, rest.find(']') + 1) : rest.substr(0, rest.find(':'));
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

void BM_LoadPostgres(benchmark::State& state) {
  const char* url = std::getenv("LC_PG_URL");
  if (!url || !*url) {
    state.SkipWithError("LC_PG_URL is not set (run through tests/data/with_postgres)");
    return;
  }
  if (!IsLoopback(url)) {
    state.SkipWithError("LC_PG_URL names a server on another machine: the load runs on loopback only");
    return;
  }
  int clients = state.range(0) == 1 ? 1 : Setting("LC_LOAD_CLIENTS", 50, 64);
  RunLoad(state, url, true, clients);
  Exec(url, "drop table if exists appointments");
  Exec(url, "drop function if exists appointments_changes_notify()");
  Sessions().CloseAll();
}

void BM_LoadSqlite(benchmark::State& state) {
  std::string path = (std::filesystem::temp_directory_path() / ("lc_load_" + std::to_string(getpid()) + ".db")).string();
  {
    TQuery q(nullptr);
    q.SetSessionName("load admin");
    q.SetDatabaseName("sqlite:" + path + "?create=1");
    q.GetSQL()->SetText("create table if not exists placeholder (x)");
    q.ExecSQL();
    Sessions().CloseAll();
  }
  int procs = state.range(0) == 1 ? 1 : Setting("LC_LOAD_PROCS", 8, 16);
  RunLoad(state, path, false, procs);
  Sessions().CloseAll();
  for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(path + end);
}

}  // namespace

BENCHMARK(BM_LoadPostgres)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_LoadSqlite)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
