// The appointments application on a 1,000,000-row table: the first frame,
// a month change with a cache miss and with a hit, and a day picked with its
// list, each through the screen as a person does it. SQLite always;
// PostgreSQL too when LC_PG_URL names a server.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "apps/appointments/appointments_form.h"
#include "apps/appointments/store.h"
#include "apps/appointments/tour.h"
#include "platform/backends/headless.h"
#include "platform/data/query.h"
#include "platform/data/session.h"

using namespace plat;
using namespace appts;

namespace {

// Fills one appointments table per engine, then times a real form driven by clicks on a headless
// screen. Each benchmark gets its database name from its argument through Database and gives up
// through Skip when that name is empty. The fill happens on first use and is shared by the later
// benchmarks in the process. All but the first-frame benchmark keep one form open in a TApp for
// the whole loop, so their timings leave out start-up.
constexpr int kRows = 1000000;
// About 91 appointments a day, from 2000 on, for thirty years.
const TDateTime kDay = EncodeDate(2015, 6, 10);

void Exec(const std::string& db, const std::string& sql) {
  TQuery q(nullptr);
  q.SetDatabaseName(db);
  q.GetSQL()->SetText(sql);
  q.ExecSQL();
}

// The static is initialised by the lambda, so the million rows are inserted once per process. A
// file left by an earlier run is removed first, and PrepareDatabase has to come before the insert
// that relies on its table.
std::string SqliteDatabase() {
  static const std::string path = [] {
    std::string p = (std::filesystem::temp_directory_path() / "lc_bench_appointments.db").string();
    std::filesystem::remove(p);
    PrepareDatabase(p, kDay, false);
    // Row i falls on day i % 10957 and in half-hour slot (i / 10957) % 20 from 08:00. Row 10958 is
    // thus day 1, slot 1: 2000-01-02 at 08:30. The last slot starts at 17:30, and after 20 rows on
    // a day the start times repeat.
    Exec(p, "insert into appointments (title, start, duration, place) with recursive s(i) as (select 0 union all "
            "select i + 1 from s where i < " + std::to_string(kRows - 1) + ") select 'Appointment ' || i, "
            "datetime('2000-01-01 08:00:00', '+' || (i % 10957) || ' days', '+' || (((i / 10957) % 20) * 30) || "
            "' minutes'), 30, 'Room ' || (i % 50) from s");
    return p;
  }();
  return path;
}

// Returns an empty string when LC_PG_URL is unset or empty, which Skip reports. Otherwise the
// schema is dropped and made anew, so each process starts from an empty one.
std::string PostgresDatabase() {
  static const std::string url = []() -> std::string {
    const char* base = std::getenv("LC_PG_URL");
    if (!base || !*base) return "";
    Exec(base, "drop schema if exists lc_bench_appts cascade");
    Exec(base, "create schema lc_bench_appts");
    // Puts the schema on the search path of every connection opened with this URL, so unqualified
    // table names resolve there. The option is joined with & when the base already has a query
    // part; %3D is an encoded equals sign.
    std::string u = std::string(base) + (std::string(base).find('?') == std::string::npos ? "?" : "&") +
                    "options=-csearch_path%3Dlc_bench_appts";
    PrepareDatabase(u, kDay, false);
    Exec(u, "insert into appointments (title, start, duration, place) select 'Appointment ' || i, "
            "timestamp '2000-01-01 08:00:00' + (i % 10957) * interval '1 day' + ((i / 10957) % 20) * "
            "interval '30 minutes', 30, 'Room ' || (i % 50) from generate_series(0, " +
                std::to_string(kRows - 1) + ") i");
    // Gives the planner statistics for the rows just inserted, so the timed plans don't depend on
    // when autovacuum gets to them.
    Exec(u, "analyze appointments");
    return u;
  }();
  return url;
}

std::string Database(const benchmark::State& state) { return state.range(0) == 0 ? SqliteDatabase() : PostgresDatabase(); }

struct TApp {
  THeadlessScreen Screen;
  std::unique_ptr<TAppointmentsForm> Form;
  explicit TApp(const std::string& db) {
    Form = std::make_unique<TAppointmentsForm>(nullptr, db, kDay);
    Form->Show();
    Screen.ProcessMessages();
  }
  // Members are destroyed only after this body, so the form is released by hand to be gone before
  // its sessions close.
  ~TApp() {
    Form.reset();
    Sessions().CloseAll();
  }
};

// True tells the caller to return at once, before entering its timing loop.
bool Skip(benchmark::State& state, const std::string& db) {
  if (!db.empty()) return false;
  state.SkipWithError("no PostgreSQL server (LC_PG_URL)");
  return true;
}

void BM_FirstFrame(benchmark::State& state) {
  const std::string db = Database(state);
  if (Skip(state, db)) return;
  THeadlessScreen screen;
  for (auto _ : state) {
    auto form = std::make_unique<TAppointmentsForm>(nullptr, db, kDay);
    form->Show();
    screen.ProcessMessages();  // the first paint, with the month looked up
    benchmark::DoNotOptimize(form->Calendar()->CountDate());
    // Teardown is kept off the clock. Closing the sessions makes the next form connect again
    // rather than reuse an open session.
    state.PauseTiming();
    form.reset();
    Sessions().CloseAll();
    state.ResumeTiming();
  }
}

void BM_MonthChangeCacheMiss(benchmark::State& state) {
  const std::string db = Database(state);
  if (Skip(state, db)) return;
  TApp app(db);
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    app.Form->Calendar()->Clear();  // every month a miss
    state.ResumeTiming();
    app.Screen.Click(app.Form->Calendar()->ArrowButton(step++ % 2 == 0 ? 3 : 4));
    app.Screen.Wait(600);  // two clicks, not a double click
  }
}

void BM_MonthChangeCacheHit(benchmark::State& state) {
  const std::string db = Database(state);
  if (Skip(state, db)) return;
  TApp app(db);
  // Visits the second month before timing starts. The loop then begins at step 1, so its first
  // click is button 4; the hits rely on buttons 3 and 4 undoing each other.
  app.Screen.Click(app.Form->Calendar()->ArrowButton(3));
  app.Screen.Wait(600);
  int step = 1;
  for (auto _ : state) {
    app.Screen.Click(app.Form->Calendar()->ArrowButton(step++ % 2 == 0 ? 3 : 4));
    app.Screen.Wait(600);
  }
}

void BM_DayPickWithList(benchmark::State& state) {
  const std::string db = Database(state);
  if (Skip(state, db)) return;
  TApp app(db);
  int step = 0;
  for (auto _ : state) {
    // The form opens on kDay, so even steps pick the day after and odd steps return to it. Every
    // pick therefore changes the day.
    ClickDay(app.Screen, app.Form.get(), kDay + (step++ % 2 == 0 ? 1 : 0));
    app.Screen.Wait(600);
    benchmark::DoNotOptimize(app.Form->ListLines().size());
  }
}

}  // namespace

// Argument 0: SQLite; 1: PostgreSQL.
BENCHMARK(BM_FirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthChangeCacheMiss)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthChangeCacheHit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayPickWithList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
