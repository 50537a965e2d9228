// The visual form designer: loads the component packages, shows their
// palette, and designs forms saved as text form files.
//
//   designer [--headless|--desktop] [FORM.lfm] [PACKAGE.so]...
//
// Without packages it loads ZAR_CLR5 and ZAR_CLD5 from the lib folder next
// to its own bin folder (or from LC_PACKAGE_DIR). Without a display it takes
// a scripted tour on the headless screen and writes out/designer-*.png (or
// to LC_DEMO_OUT), printing their paths.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/designer/designer_tour.h"
#include "apps/designer/designer_window.h"
#include "platform/backends/backend_select.h"
#include "platform/controls/application.h"
#include "platform/designer/package.h"

using namespace plat;

namespace {

std::string PackageDir() {
  if (const char* dir = std::getenv("LC_PACKAGE_DIR"); dir && *dir) return dir;
  return ProgramPackageDir();
}

constexpr const char* kUsage =
    "usage: designer [--headless|--desktop] [FORM] [PACKAGE.so]...\n"
    "  FORM         a form file to open\n"
    "  PACKAGE.so   a component package to load besides ZAR_CLR5 and ZAR_CLD5\n"
    "  --headless   take the scripted tour on the headless screen (PNGs to LC_DEMO_OUT or out/)\n"
    "  --desktop    real windows on the desktop\n"
    "  --help       this text\n";

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  try {
    const TBackendKind kind = SelectBackend(argc, argv);
    std::vector<std::string> packages;
    std::string form;
    for (int i = 1; i < argc; ++i) {
      const std::string a = argv[i];
      if (EndsWith(a, ".so") || a.find(".so.") != std::string::npos) packages.push_back(a);
      else if (a.rfind("--", 0) == 0) {
        std::fprintf(stderr, "designer: unknown option %s\n%s", a.c_str(), kUsage);
        return 2;
      } else form = a;
    }
    const std::string dir = PackageDir();
    std::vector<std::string> all = {dir + "/libZAR_CLR5.so.1", dir + "/libZAR_CLD5.so.1"};
    all.insert(all.end(), packages.begin(), packages.end());
    for (const std::string& p : all) {
      // One broken package costs its components, not the designer.
      try {
        LoadPackage(p);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "designer: warning: %s; going on without it\n", e.what());
      }
    }
    designer::RegisterPlatformComponents();

    if (kind == TBackendKind::Headless) {
      const char* env = std::getenv("LC_DEMO_OUT");
      return designer::RunTour(env && *env ? env : "out");
    }
    designer::TDesignerWindow window;
    Application().SetMainForm(window.MainForm());
    window.Show();
    if (!form.empty()) window.Open(form);
    Application().Run();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "designer: %s\n", e.what());
    return 1;
  }
}
