// Property writes by name, as form files, the designer and SetPropValue make
// them: any published property of the controls, any value of any kind, then a
// paint, then the form written and read back. A write may be refused with an
// exception; it must never leave a control that cannot paint or be saved.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/backends/headless.h"
#include "platform/classes/form_file.h"
#include "platform/classes/properties.h"
#include "platform/controls/form.h"

using namespace plat;

namespace {

// No data sets: their writes reach files and servers.
const char* const kClasses[] = {"TPanel",   "TEdit",           "TComboBox",          "TSpinEdit",
                                "TMemo",    "TCalendarLighted", "TFullCalendarLight", "TDBFullCalendarLight",
                                "TDBQFullCalendarLight", "TTimer"};

TValue Value(lcfuzz::TInput& in, TObject* self, TObject* form) {
  switch (in.Pick(7)) {
    case 0: return TValue{};
    case 1: return TValue{static_cast<long long>(in.I32())};
    case 2: return TValue{static_cast<long long>(in.I64())};
    case 3: return TValue{in.Double()};
    case 4: return TValue{static_cast<bool>(in.Byte() & 1)};
    case 5: return TValue{in.Text(32)};
    default: {
      TObject* objects[] = {nullptr, self, form};
      return TValue{objects[in.Pick(3)]};
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lcfuzz::TInput in(data, size);
  THeadlessScreen screen;
  auto form = std::make_unique<TForm>(nullptr);
  form->SetName("Form1");
  form->SetBounds(0, 0, 320, 340);
  const TClassInfo* cls = TClassRegistry::Instance().Find(kClasses[in.Pick(std::size(kClasses))]);
  if (!cls || !cls->CanCreate()) return 0;
  TComponent* component = cls->Create(form.get());
  component->SetName("C1");
  if (auto* control = dynamic_cast<TControl*>(component)) control->SetParent(form.get());
  form->Show();
  screen.ProcessMessages();

  for (int step = 0; step < 16 && !in.Empty(); ++step) {
    TObject* target = in.Byte() % 3 == 0 ? static_cast<TObject*>(form.get()) : component;
    const TClassInfo* info = TClassRegistry::Instance().ClassOf(target);
    if (!info || info->Properties().empty()) continue;
    const unsigned pick = in.Byte();
    std::string name;
    if (pick >= 0xF0) {
      // By name, "Font.Height" reaching into a class-typed property: how the
      // reproducers are written.
      name = in.Text(32);
      for (std::size_t dot; (dot = name.find('.')) != std::string::npos;) {
        TObject* inner = nullptr;
        try {
          const TValue sub = GetPropValue(target, name.substr(0, dot));
          if (auto* o = std::get_if<TObject*>(&sub)) inner = *o;
        } catch (const Exception&) {
        }
        if (!inner) break;
        target = inner;
        name.erase(0, dot + 1);
      }
    } else {
      const TPropInfo* prop = &info->Properties()[pick % info->Properties().size()];
      // A class-typed property (Font, Pen...) is a way down to its own properties.
      if (prop->Type && prop->Type->Kind == TTypeKind::tkClass && prop->Get && (in.Byte() & 1)) {
        TValue sub = prop->Get(target);
        TObject* const* inner = std::get_if<TObject*>(&sub);
        const TClassInfo* innerInfo = inner && *inner ? TClassRegistry::Instance().ClassOf(*inner) : nullptr;
        if (innerInfo && !innerInfo->Properties().empty()) {
          target = *inner;
          prop = &innerInfo->Properties()[in.Pick(static_cast<unsigned>(innerInfo->Properties().size()))];
        }
      }
      name = prop->Name;
    }
    try {
      SetPropValue(target, name, Value(in, component, form.get()));
    } catch (const Exception&) {
    }
    if (in.Byte() & 1) screen.ProcessMessages();
  }

  std::string written;
  try {
    screen.ProcessMessages();
    written = WriteComponentToText(form.get());
  } catch (const Exception&) {
    return 0;
  }
  form->Hide();
  try {
    std::unique_ptr<TComponent> back(ReadComponentFromText(written, nullptr));
  } catch (const Exception& e) {
    std::fprintf(stderr, "written form does not read back: %s\n%s\n", e.what(), written.c_str());
    std::abort();
  }
  return 0;
}
