// Reading, writing and freeing form files of many components: a form of
// panels, each holding an edit, at 1,000 to 20,000 components; and a showing
// form whose labels name the edit they focus and whose data-aware edits share
// one data source, so that freeing it drops many references. Time per
// component should stay flat as the form grows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/backends/headless.h"
#include "platform/classes/form_file.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"
#include "platform/data/data_source.h"
#include "platform/dbcontrols/db_edit.h"

namespace {

using namespace plat;

// Half the components are panels on the form, half edits inside them.
std::unique_ptr<TForm> MakeForm(int components) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetName("Form1");
  for (int i = 0; i < components / 2; ++i) {
    auto* panel = new TPanel(form.get());
    panel->SetName("Panel" + std::to_string(i));
    panel->SetParent(form.get());
    panel->SetBounds(i % 100, i / 100, 50, 20);
    auto* edit = new TEdit(form.get());
    edit->SetName("Edit" + std::to_string(i));
    edit->SetParent(panel);
    edit->SetText("text " + std::to_string(i));
  }
  return form;
}

void BM_WriteForm(benchmark::State& state) {
  THeadlessScreen screen;
  auto form = MakeForm(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) bytes = WriteComponentToText(form.get()).size();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteForm)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ReadForm(benchmark::State& state) {
  THeadlessScreen screen;
  const std::string text = WriteComponentToText(MakeForm(static_cast<int>(state.range(0))).get());
  for (auto _ : state) {
    std::unique_ptr<TComponent> form(ReadComponentFromText(text, nullptr));
    benchmark::DoNotOptimize(form->GetComponentCount());
    state.PauseTiming();  // freeing is measured on its own below
    form.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadForm)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_FreeForm(benchmark::State& state) {
  THeadlessScreen screen;
  const std::string text = WriteComponentToText(MakeForm(static_cast<int>(state.range(0))).get());
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TComponent> form(ReadComponentFromText(text, nullptr));
    state.ResumeTiming();
    form.reset();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FreeForm)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A third of the components are panels, each holding a label that focuses a
// data-aware edit; every edit is bound to the one data source.
std::unique_ptr<TForm> MakeLinkedForm(int components) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetName("Form1");
  auto* source = new TDataSource(form.get());
  source->SetName("DataSource1");
  for (int i = 0; i < components / 3; ++i) {
    auto* panel = new TPanel(form.get());
    panel->SetName("Panel" + std::to_string(i));
    panel->SetParent(form.get());
    panel->SetBounds(i % 100, i / 100, 50, 20);
    auto* edit = new TDBEdit(form.get());
    edit->SetName("Edit" + std::to_string(i));
    edit->SetParent(panel);
    edit->SetDataSource(source);
    auto* label = new TLabel(form.get());
    label->SetName("Label" + std::to_string(i));
    label->SetParent(panel);
    label->SetFocusControl(edit);
  }
  return form;
}

void BM_FreeLinkedShownForm(benchmark::State& state) {
  THeadlessScreen screen;
  const std::string text = WriteComponentToText(MakeLinkedForm(static_cast<int>(state.range(0))).get());
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TComponent> form(ReadComponentFromText(text, nullptr));
    static_cast<TForm*>(form.get())->Show();
    state.ResumeTiming();
    form.reset();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FreeLinkedShownForm)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
