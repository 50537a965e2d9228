// A month change of the query-lit calendar on SQLite: with a cache miss (the
// query runs) and with a hit (the days come from the cache). And a record
// move reaching a calendar bound to the date field.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "platform/backends/headless.h"
#include "platform/controls/form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "runtime/data_aware_calendars.h"

using namespace plat;
using namespace Zarcldrr;

namespace {

struct Setup {
  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TDBQFullCalendarLight* Cal = new TDBQFullCalendarLight(Form.get());
  std::string Path = (std::filesystem::temp_directory_path() / "lc_bench_dbcal.db").string();
  Setup() {
    std::filesystem::remove(Path);
    TQuery q(nullptr);
    q.SetDatabaseName(Path);
    q.GetSQL()->SetText("create table appt (id integer primary key, at date)");
    q.ExecSQL();
    q.GetSQL()->SetText("insert into appt (at) with recursive s(i) as (select 1 union all select i + 1 from s "
                        "where i < 20000) select date('1990-01-01', '+' || (i % 5000) || ' days') from s");
    q.ExecSQL();
    auto* table = new TTable(Form.get());
    table->SetDatabaseName(Path);
    table->SetTableName("appt");
    Cal->SetParent(Form.get());
    Cal->SetLookUpTable(table);
    Cal->SetLookUpField("at");
    Form->Show();
    Screen.ProcessMessages();
  }
  ~Setup() {
    Form.reset();
    Sessions().CloseAll();
    std::filesystem::remove(Path);
  }
};

void BM_MonthChangeCacheMiss(benchmark::State& state) {
  Setup s;
  int m = 0;
  for (auto _ : state) {
    s.Cal->Clear();  // every month a miss
    s.Cal->SetDate(EncodeDate(1995, static_cast<std::uint16_t>(1 + (m++ % 12)), 10));
  }
}
BENCHMARK(BM_MonthChangeCacheMiss)->Unit(benchmark::kMicrosecond);

void BM_MonthChangeCacheHit(benchmark::State& state) {
  Setup s;
  for (int m = 1; m <= 12; ++m) s.Cal->SetDate(EncodeDate(1995, static_cast<std::uint16_t>(m), 10));
  int m = 0;
  for (auto _ : state) s.Cal->SetDate(EncodeDate(1995, static_cast<std::uint16_t>(1 + (m++ % 12)), 10));
}
BENCHMARK(BM_MonthChangeCacheHit)->Unit(benchmark::kMicrosecond);

// Walks the table one record at a time, wrapping at the end; every move
// brings the bound calendar the record's date.
void BM_RecordMoveToBoundCalendar(benchmark::State& state) {
  Setup s;
  auto* table = new TTable(s.Form.get());
  table->SetDatabaseName(s.Path);
  table->SetTableName("appt");
  auto* source = new TDataSource(s.Form.get());
  source->SetDataSet(table);
  auto* bound = new TDBFullCalendarLight(s.Form.get());
  bound->SetParent(s.Form.get());
  bound->SetDataSource(source);
  bound->SetDataField("at");
  table->Open();
  for (auto _ : state) {
    table->Next();
    if (table->Eof()) table->First();
  }
  benchmark::DoNotOptimize(bound->GetDate());
}
BENCHMARK(BM_RecordMoveToBoundCalendar)->Unit(benchmark::kMicrosecond);

}  // namespace
