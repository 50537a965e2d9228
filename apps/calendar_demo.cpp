// The demo: a self-sizing calendar filling its window, with a status line.
//
//   calendar_demo [--headless|--desktop] [--theme NAME] [DATE...]
//
// Each DATE (in the locale's short date format, or yyyy-mm-dd) is lit.
// Right-click a day (or press the context-menu key) for a menu that lights
// or unlights it, clears every lit day or goes back to today. Resize the
// window and the calendar picks the font size that fills it.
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
#include "platform/controls/menu.h"
#include "platform/controls/panel.h"
#include "platform/system/locale.h"
#include "platform/system/sysutils.h"
#include "platform/winapi/winapi.h"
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
    Calendar->SetShowToday(true);
    for (TDateTime d : lit) Calendar->AddDate(d);
    Calendar->SetOnChange([this](TObject*) { ShowStatus(); });
    Calendar->SetOnListChange([this](TObject*) { ShowStatus(); });
    Calendar->SetOnDateClick([this](TObject*, TDateTime day, TMouseButton button) {
      LastClick = DateToStr(day) + " (" + ButtonName(button) + ")";
      // The grid reports the day before the menu opens.
      if (button == mbRight) ClickedDay = day;
      ShowStatus();
    });
    BuildMenu();
    ShowStatus();
    // For the desktop test: where the next-month arrow is once laid out.
    if (const char* report = std::getenv("LC_DEMO_REPORT"); report && *report) {
      ReportPath = report;
      Calendar->SetOnPaint([this](TObject*) { ReportArrow(); });
    }
  }

  TMenuItem* AddItem(const std::string& caption, void (TDemo::*action)()) {
    auto* item = new TMenuItem(Form.get());
    item->SetCaption(caption);
    if (action) item->SetOnClick([this, action](TObject*) { (this->*action)(); });
    Menu->GetItems()->Add(item);
    return item;
  }

  void BuildMenu() {
    Menu = new TPopupMenu(Form.get());
    LightItem = AddItem("&Light this day", &TDemo::LightDay);
    UnlightItem = AddItem("&Unlight this day", &TDemo::UnlightDay);
    AddItem("-", nullptr);
    ClearItem = AddItem("&Clear all lit days", &TDemo::ClearDays);
    AddItem("&Today", &TDemo::GoToday);
    Menu->SetOnPopup([this](TObject*) {
      // A right click on a day names it; the keyboard means the shown date.
      MenuDay = ClickedDay != 0 ? ClickedDay : Floor(Calendar->GetDate());
      ClickedDay = 0;
      const bool lit = Calendar->DateIsInList(MenuDay);
      LightItem->SetEnabled(!lit);
      UnlightItem->SetEnabled(lit);
      ClearItem->SetEnabled(Calendar->CountDate() > 0);
    });
    Calendar->SetPopupMenu(Menu);
  }

  void LightDay() {
    Calendar->AddDate(MenuDay);
    Calendar->Calendar()->Invalidate();
  }
  void UnlightDay() {
    Calendar->RemoveDate(MenuDay);
    Calendar->Calendar()->Invalidate();
  }
  void ClearDays() {
    Calendar->Clear();
    Calendar->Calendar()->Invalidate();
    ShowStatus();
  }
  void GoToday() { Calendar->SetDate(Date()); }

  // Where a day of the shown month is, in the form's coordinates.
  TPoint DayPoint(int day) const {
    Zarcldrr::TCalendarLighted* grid = Calendar->Calendar();
    for (int row = 1; row < 7; ++row)
      for (int col = 0; col < 7; ++col)
        if (grid->GetCellText(col, row) == IntToStr(day)) {
          const TRect r = grid->CellRect(col, row);
          return {Calendar->GetLeft() + grid->GetLeft() + (r.Left + r.Right) / 2,
                  Calendar->GetTop() + grid->GetTop() + (r.Top + r.Bottom) / 2};
        }
    return {};
  }

  void ReportArrow() {
    TControl* next = Calendar->ArrowButton(3);
    const int x = Calendar->GetLeft() + next->GetLeft() + next->GetWidth() / 2;
    const int y = Calendar->GetTop() + next->GetTop() + next->GetHeight() / 2;
    const TPoint day = DayPoint(20);
    std::string lit;
    for (int i = 0; i < Calendar->CountDate(); ++i) lit += " " + IntToStr(Floor(Calendar->GetDateFromList(i)));
    // Where each arrow and the grid's Sunday column are, and the room the
    // form gives: a test can see whether the whole calendar shows.
    std::string placed = "client " + IntToStr(Form->GetClientWidth()) + " " + IntToStr(Status->GetTop()) + "\narrows";
    for (int tag = 1; tag <= 6; ++tag) {
      TControl* b = Calendar->ArrowButton(tag);
      placed += " " + IntToStr(Calendar->GetLeft() + b->GetLeft()) + " " + IntToStr(Calendar->GetTop() + b->GetTop()) +
                " " + IntToStr(b->GetWidth()) + " " + IntToStr(b->GetHeight());
    }
    Zarcldrr::TCalendarLighted* grid = Calendar->Calendar();
    placed += "\nlast-column " + IntToStr(Calendar->GetLeft() + grid->GetLeft() + grid->CellRect(6, 0).Right) + " " +
              grid->GetCellText(6, 0);
    if (FILE* f = std::fopen(ReportPath.c_str(), "w")) {
      std::fprintf(f, "next-month %d %d\nday-20 %d %d %d\nlit%s\n%s\n", x, y, day.X, day.Y,
                   Floor(Calendar->GetDate()), lit.c_str(), placed.c_str());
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
    if (!ReportPath.empty()) ReportArrow();
  }

  std::unique_ptr<TForm> Form;
  TPanel* Status = nullptr;
  TFullCalendarLight* Calendar = nullptr;
  TPopupMenu* Menu = nullptr;
  TMenuItem *LightItem = nullptr, *UnlightItem = nullptr, *ClearItem = nullptr;
  TDateTime ClickedDay = 0, MenuDay = 0;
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

  // The window resized as a person does it: the window system gives the
  // window its new size and the form follows, as after a corner drag or a
  // maximise on the desktop.
  auto resize = [&](int width, int height) {
    WindowSystem().MoveWindow(demo.Form->GetHandle(), Bounds(demo.Form->GetLeft(), demo.Form->GetTop(), width, height));
    screen.ProcessMessages();
  };
  resize(400, 400);
  shot("demo-2-400x400.png");
  resize(1600, 1200);  // maximised on a screen of that size
  shot("demo-3-maximised.png");
  resize(400, 400);  // and restored
  shot("demo-4-restored.png");

  demo.Form->SetBounds(0, 0, 640, 520);
  screen.ProcessMessages();
  shot("demo-5-larger.png");

  TControl* next = demo.Calendar->ArrowButton(3);
  for (int i = 0; i < 3; ++i) {
    screen.Click(next);
    screen.Wait(600);  // three separate clicks, not a double click
  }
  shot("demo-6-three-months-on.png");

  screen.Focus(demo.Calendar->DateEdit());
  demo.Calendar->DateEdit()->SelectAll();
  screen.Type(DateToStr(EncodeDate(2027, 2, 14)));
  screen.PressKey(VK_RETURN);
  shot("demo-7-typed-date.png");

  // The menu on the 20th, the pointer over its first line, then picked.
  const TPoint day = demo.DayPoint(20);
  screen.Press(demo.Form.get(), day.X, day.Y, mbRight);
  screen.Release(demo.Form.get(), day.X, day.Y, mbRight);
  const TRect light = demo.Menu->ItemBounds(demo.LightItem);
  screen.MoveTo(demo.Form.get(), (light.Left + light.Right) / 2, (light.Top + light.Bottom) / 2);
  shot("demo-8-popup-menu.png");
  screen.Click(demo.Form.get(), (light.Left + light.Right) / 2, (light.Top + light.Bottom) / 2);
  shot("demo-9-lit-from-the-menu.png");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Asked for help, the program says how to use it and starts nothing.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::printf(
          "usage: calendar_demo [--headless|--desktop] [DATE...]\n"
          "A calendar that fills its window; each DATE (the locale's short date or yyyy-mm-dd) is lit.\n"
          "Right-click a day for a menu that lights or unlights it. Without a display (or with\n"
          "--headless) a scripted tour writes its pictures to out/ (or LC_DEMO_OUT).\n");
      return 0;
    }
  }
  try {
    const TBackendKind kind = SelectBackend(argc, argv);
    TakeThemeArgument(argc, argv);
    std::vector<TDateTime> lit;
    for (int i = 1; i < argc; ++i) {
      if (argv[i][0] == '-' && argv[i][1] == '-') {
        std::fprintf(stderr, "calendar_demo: unknown option '%s' (--help lists the options)\n", argv[i]);
        return 2;
      }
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
