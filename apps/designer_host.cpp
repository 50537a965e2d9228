// A headless designer host: loads packages as the form designer does, prints
// the component palette and the object inspector of one created component
// (its properties and its events), and sets properties through their editors.
//
//   designer_host [--class TFullCalendarLight] [--set Name=Value]... [package.so]...
//
// Without packages it loads ZAR_CLR5 and ZAR_CLD5 from the build's lib folder.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/designer/editor_registry.h"
#include "platform/designer/package.h"
#include "platform/designer/palette.h"

using namespace plat;

namespace {

int Usage(const char* why) {
  std::fprintf(stderr, "designer_host: %s\nusage: designer_host [--class Name] [--set Prop=Value]... [package.so]...\n",
               why);
  return 2;
}

void PrintPalette() {
  std::printf("Palette\n");
  for (const TPalettePage& page : TPalette::Instance().GetPages()) {
    std::printf("  %s\n", page.Name.c_str());
    for (const TPaletteItem& item : page.Items)
      std::printf("    %-24s bitmap %dx%d\n", item.Class->Name().c_str(), item.Bitmap->GetWidth(),
                  item.Bitmap->GetHeight());
  }
}

// Properties first, then the events (as the inspector's two pages show
// them), each event with its type and the handler's name.
void PrintInspector(TComponent* component) {
  std::printf("Object inspector: %s\n", component->ClassName().c_str());
  const TClassInfo* cls = TClassRegistry::Instance().ClassOf(component);
  auto print = [&](const TPropInfo& p, const std::string& kind) {
    std::string value;
    try {
      value = GetEditorClass(&p, component)->Create({component}, &p)->GetValue();
    } catch (const std::exception& e) {
      value = std::string("<") + e.what() + ">";
    }
    std::printf("  %-18s %-22s %s\n", p.Name.c_str(), kind.c_str(), value.c_str());
  };
  const auto isEvent = [](const TPropInfo& p) { return p.Type && p.Type->Kind == TTypeKind::tkMethod; };
  for (const TPropInfo& p : cls->Properties())
    if (!isEvent(p)) print(p, GetEditorClass(&p, component)->Name);
  // Events show their type, as the designer's events page does.
  std::printf("Events: %s\n", component->ClassName().c_str());
  for (const TPropInfo& p : cls->Properties())
    if (isEvent(p)) print(p, p.Type->Name);
}

}  // namespace

int main(int argc, char** argv) {
  std::string className = "TFullCalendarLight";
  std::vector<std::string> sets, packages;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--class" || a == "--set") {
      if (i + 1 >= argc) return Usage((a + " needs a value").c_str());
      (a == "--class" ? className : sets.emplace_back()) = argv[++i];
    } else if (a.rfind("--", 0) == 0) {
      return Usage(("unknown option " + a).c_str());
    } else {
      packages.push_back(a);
    }
  }
  if (packages.empty()) {
    const std::string dir = ProgramPackageDir();
    packages = {dir + "/libZAR_CLR5.so.1", dir + "/libZAR_CLD5.so.1"};
  }

  THeadlessScreen screen(false);
  try {
    std::printf("Packages\n");
    for (const std::string& p : packages) {
      LoadPackage(p);
      std::printf("  %s\n", p.c_str());
    }
    PrintPalette();

    const TClassInfo* cls = TClassRegistry::Instance().Find(className);
    if (!cls || !cls->CanCreate()) {
      std::fprintf(stderr, "designer_host: no creatable class %s\n", className.c_str());
      return 1;
    }
    std::unique_ptr<TComponent> component(cls->Create(nullptr));
    component->SetDesigning(true);
    for (const std::string& s : sets) {
      std::size_t eq = s.find('=');
      if (eq == std::string::npos || eq == 0) return Usage(("--set needs Prop=Value, not " + s).c_str());
      auto editor = CreatePropertyEditor({component.get()}, s.substr(0, eq));
      editor->Activate();
      editor->SetValue(s.substr(eq + 1));
      std::printf("Set %s through %s: %s\n", editor->GetName().c_str(),
                  GetEditorClass(editor->GetPropInfo(), component.get())->Name.c_str(), editor->GetValue().c_str());
    }
    PrintInspector(component.get());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "designer_host: %s\n", e.what());
    return 1;
  }
  return 0;
}
