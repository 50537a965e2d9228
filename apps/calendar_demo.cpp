// The demo: a self-sizing calendar filling its window, with a status line.
//
//   calendar_demo [--headless|--desktop] [DATE...]
//
// Each DATE (in the locale's short date format, or yyyy-mm-dd) is lit.
// Right-click a day to light or unlight it. Resize the window and the
// calendar picks the font size that fills it.
//
// Without a display the demo runs a short scripted tour on the headless
// screen and writes PNG pictures to out/ (or to LC_DEMO_OUT), printing
// their paths.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/backend_select.h"
#include "platform/backends/headless.h"
#include "platform/controls/application.h"
#include "platform/controls/form.h"
#include "platform/controls/panel.h"
#include "platform/system/locale.h"
#include "platform/system/sysutils.h"
#include "runtime/self_sizing_calendar.h"

using namespace plat;
using Zarcldrr::TFullCalendarLight;

namespace {

// "2027-02-14" or the locale's short form.
bool ReadDate(const std::string& text, TDateTime& date) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) == 3) return TryEncodeDate(y, m, d, date);
  return TryStrToDate(text, date);
}

std::string ButtonName(TMouseButton b) {
  return b == mbLeft ? "left" : b == mbRight ? "right" : "middle";
}

class TDemo {
 public:
  explicit TDemo(const std::vector<TDateTime>& lit) {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 300, 330);
    Status = new TPanel(Form.get());
    Status->SetParent(Form.get());
    Status->SetAlign(alBottom);
    Status->SetHeight(44);
    Status->SetBevelOuter(bvLowered);
    Status->SetAlignment(taLeftJustify);
    Calendar = new TFullCalendarLight(Form.get());
    Calendar->SetParent(Form.get());
    Calendar->SetAlign(alClient);
    for (TDateTime d : lit) Calendar->AddDate(d);
    Calendar->SetOnChange([this](TObject*) { ShowStatus(); });
    Calendar->SetOnListChange([this](TObject*) { ShowStatus(); });
    Calendar->SetOnDateClick([this](TObject*, TDateTime day, TMouseButton button) {
      LastClick = DateToStr(day) + " (" + ButtonName(button) + ")";
      if (button == mbRight) {
        if (Calendar->DateIsInList(day)) Calendar->RemoveDate(day);
        else Calendar->AddDate(day);
        Calendar->Calendar()->Invalidate();
      }
      ShowStatus();
    });
    ShowStatus();
    // For the desktop test: where the next-month arrow is once laid out.
    if (const char* report = std::getenv("LC_DEMO_REPORT"); report && *report) {
      ReportPath = report;
      Calendar->SetOnPaint([this](TObject*) { ReportArrow(); });
    }
  }

  void ReportArrow() {
    TControl* next = Calendar->ArrowButton(3);
    const int x = Calendar->GetLeft() + next->GetLeft() + next->GetWidth() / 2;
    const int y = Calendar->GetTop() + next->GetTop() + next->GetHeight() / 2;
    if (FILE* f = std::fopen(ReportPath.c_str(), "w")) {
      std::fprintf(f, "next-month %d %d\n", x, y);
      std::fclose(f);
    }
  }

  // The month in the title lets a person (and the desktop test) see it move.
  void ShowStatus() {
    std::uint16_t y = 0, m = 0, d = 0;
    DecodeDate(Calendar->GetDate(), y, m, d);
    std::string lit;
    for (int i = 0; i < Calendar->CountDate(); ++i) {
      std::uint16_t ly = 0, lm = 0, ld = 0;
      DecodeDate(Calendar->GetDateFromList(i), ly, lm, ld);
      if (ly == y && lm == m) lit += (lit.empty() ? "" : " ") + IntToStr(ld);
    }
    Status->SetCaption("  " + DateToStr(Calendar->GetDate()) + "   clicked: " +
                       (LastClick.empty() ? "-" : LastClick) + "   lit: " + (lit.empty() ? "-" : lit));
    Form->SetCaption("Lit calendar - " + FormatSettings().LongMonthNames[m] + " " + IntToStr(y));
  }

  std::unique_ptr<TForm> Form;
  TPanel* Status = nullptr;
  TFullCalendarLight* Calendar = nullptr;
  std::string LastClick;
  std::string ReportPath;
};

int RunTour(const std::vector<TDateTime>& lit) {
  const char* env = std::getenv("LC_DEMO_OUT");
  const std::string dir = env && *env ? env : "out";
  std::filesystem::create_directories(dir);
  THeadlessScreen screen;
  TDemo demo(lit);
  demo.Form->Show();
  screen.ProcessMessages();
  auto shot = [&](const std::string& name) {
    const std::string path = dir + "/" + name;
    screen.SavePNG(demo.Form.get(), path);
    std::printf("%s\n", path.c_str());
  };
  shot("demo-1-default.png");

  demo.Form->SetBounds(0, 0, 640, 520);
  screen.ProcessMessages();
  shot("demo-2-larger.png");

  TControl* next = demo.Calendar->ArrowButton(3);
  for (int i = 0; i < 3; ++i) {
    screen.Click(next);
    screen.Wait(600);  // three separate clicks, not a double click
  }
  shot("demo-3-three-months-on.png");

  screen.Focus(demo.Calendar->DateEdit());
  demo.Calendar->DateEdit()->SelectAll();
  screen.Type(DateToStr(EncodeDate(2027, 2, 14)));
  screen.PressKey(VK_RETURN);
  screen.Click(demo.Calendar->Calendar(), demo.Calendar->Calendar()->GetWidth() / 2,
               demo.Calendar->Calendar()->GetHeight() / 2, mbRight);
  shot("demo-4-typed-date.png");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const TBackendKind kind = SelectBackend(argc, argv);
    std::vector<TDateTime> lit;
    for (int i = 1; i < argc; ++i) {
      TDateTime d = 0;
      if (!ReadDate(argv[i], d)) {
        std::fprintf(stderr, "calendar_demo: '%s' is not a date\n", argv[i]);
        return 2;
      }
      lit.push_back(d);
    }
    if (kind == TBackendKind::Headless) return RunTour(lit);
    TDemo demo(lit);
    Application().SetMainForm(demo.Form.get());
    demo.Form->Show();
    Application().Run();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "calendar_demo: %s\n", e.what());
    return 1;
  }
}
