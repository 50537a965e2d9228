// Form files as the designer opens them, then worked as a person works the
// designer: select, click, drag, nudge and delete on the form, type and pick
// values in the inspector, drop components from the palette, undo and redo,
// run and stop, save and reopen. The component packages are loaded as the
// designer loads them, the platform's data-aware controls are there too.
//
// Input: the form file's text up to the first NUL byte; the bytes after it
// are the person's steps. "$SAMPLE_DB" in the text stands for the path of a
// small appointments database made afresh for each input.
//
// Checks: a file that cannot be read leaves the designer with the form it
// had; a refused inspector edit leaves the form's text as it was; what the
// designer saves, it opens again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/designer/designer_driver.h"
#include "apps/designer/designer_tour.h"
#include "apps/designer/designer_window.h"
#include "fuzz/fuzz_input.h"
#include "platform/backends/headless.h"
#include "platform/dbcontrols/db_edit.h"
#include "platform/designer/package.h"
#include "platform/designer/palette.h"
#include "platform/winapi/messages.h"

using namespace plat;
using namespace designer;

namespace {

std::string gDir;

void Setup() {
  LoadPackage(std::string(LC_BINARY_DIR) + "/lib/libZAR_CLR5.so");
  LoadPackage(std::string(LC_BINARY_DIR) + "/lib/libZAR_CLD5.so");
  // The data-aware controls' library is linked, not loaded: a control made
  // here keeps the linker from dropping it, and its classes registered.
  delete new TDBEdit(nullptr);
  RegisterPlatformComponents();
  std::string tmpl = (std::filesystem::temp_directory_path() / "lc-fuzz-designer-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  gDir = tmpl;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(gDir, ec);
  });
}

std::string WithoutDates(const std::string& text) {
  // The calendars open on today whatever date a file stores.
  std::stringstream in(text);
  std::string line, out;
  while (std::getline(in, line))
    if (line.find(" Date = ") == std::string::npos) out += line + "\n";
  return out;
}

void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
  std::abort();
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The components a click or a selection can reach: the form and all it owns.
std::vector<TComponent*> Components(TForm* form) {
  std::vector<TComponent*> out{form};
  for (int i = 0; i < form->GetComponentCount(); ++i) out.push_back(form->GetComponent(i));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Setup();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string all(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = all.find('\0');
  std::string text = all.substr(0, nul);
  const std::size_t stepsAt = nul == std::string::npos ? size : nul + 1;
  lcfuzz::TInput in(data + stepsAt, size - stepsAt);

  const std::string db = gDir + "/sample.db";
  if (const std::size_t at = text.find("$SAMPLE_DB"); at != std::string::npos) {
    MakeSampleDatabase(db);
    for (std::size_t p = at; p != std::string::npos; p = text.find("$SAMPLE_DB", p + db.size()))
      text.replace(p, 10, db);
  }
  const std::string file = gDir + "/form.lfm", saved = gDir + "/saved.lfm";
  Write(file, text);

  THeadlessScreen screen;
  TDesignerWindow window;
  window.Show();
  screen.ProcessMessages();
  TDesignerDriver person(screen, window);
  TFormDesigner& designer = window.Designer();
  TObjectInspector* inspector = window.Inspector();

  const std::string before = designer.FormText();
  if (!window.Open(file)) {
    if (designer.FormText() != before) Fail("a file that was refused changed the designer's form", window.StatusText());
  }
  if (std::getenv("LC_FUZZ_VERBOSE")) std::fprintf(stderr, "designer: %s\n", window.StatusText().c_str());
  screen.ProcessMessages();

  auto saveAndReopen = [&] {
    if (!window.SaveAs(saved)) return;  // a value the text cannot hold: refused with a message
    if (!window.Open(saved)) {
      std::ifstream back(saved, std::ios::binary);
      std::stringstream s;
      s << back.rdbuf();
      Fail("the designer does not open what it saved", window.StatusText() + "\n" + s.str());
    }
  };

  const unsigned keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_DELETE, VK_TAB, VK_ESCAPE, VK_RETURN};
  for (int step = 0; step < 32 && !in.Empty(); ++step) {
    TForm* form = designer.Form();
    const std::vector<TComponent*> components = Components(form);
    TComponent* some = components[in.Pick(static_cast<unsigned>(components.size()))];
    const int x = in.U16() % 900 - 50, y = in.U16() % 700 - 50;
    try {
      switch (in.Pick(14)) {
        case 0: designer.Select(some, in.Byte() & 1); break;
        case 1:
          if (dynamic_cast<TControl*>(some) && some != form) person.ClickComponent(some, in.Byte() & 1);
          break;
        case 2: person.Drag(x, y, in.U16() % 900 - 50, in.U16() % 700 - 50, in.Byte() & 1); break;
        case 3: {
          const unsigned b = in.Byte();
          TShiftState shift;
          if (b & 1) shift.Include(ssCtrl);
          if (b & 2) shift.Include(ssShift);
          screen.PressKey(keys[(b >> 2) % std::size(keys)], shift);
          break;
        }
        case 4:
          if (in.Byte() & 1) designer.MoveSelection(static_cast<std::int16_t>(in.U16()), static_cast<std::int16_t>(in.U16()));
          else designer.ResizeSelection(static_cast<std::int16_t>(in.U16()), static_cast<std::int16_t>(in.U16()));
          break;
        case 5: {  // type a value into an inspector row
          if (inspector->RowCount() == 0) break;
          const int row = static_cast<int>(in.Pick(static_cast<unsigned>(inspector->RowCount())));
          const std::string value = in.Text(24);
          inspector->ScrollIntoView(row);
          const TRect v = inspector->ValueRect(row);
          screen.Click(inspector, v.Left + 4, (v.Top + v.Bottom) / 2);
          TEdit* edit = inspector->Editor();
          if (!edit->GetVisible()) break;
          edit->SelectAll();
          screen.Type(value);  // a line break in it commits on its own
          const std::string was = WithoutDates(designer.FormText());
          screen.PressKey(VK_RETURN);
          if (!inspector->GetError().empty() && WithoutDates(designer.FormText()) != was)
            Fail("a refused edit changed the form", inspector->GetError() + "\nbefore:\n" + was + "after:\n" + designer.FormText());
          break;
        }
        case 6: {  // pick a value from a row's list
          if (inspector->RowCount() == 0) break;
          const int row = static_cast<int>(in.Pick(static_cast<unsigned>(inspector->RowCount())));
          const unsigned item = in.Byte();
          inspector->ScrollIntoView(row);
          const TRect v = inspector->ValueRect(row);
          screen.Click(inspector, v.Left + 4, (v.Top + v.Bottom) / 2);
          if (!inspector->RowHasList(row)) break;
          const TRect b = inspector->DropButtonRect(row);
          screen.Click(inspector, (b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
          TValueList* list = inspector->List();
          if (!list->GetVisible() || list->Items().empty()) break;
          const TRect r = list->ItemRect(static_cast<int>(item % list->Items().size()));
          screen.Click(list, r.Left + 4, (r.Top + r.Bottom) / 2);
          break;
        }
        case 7: {  // open or close a row, or switch the tab
          if (in.Byte() & 1) {
            inspector->SetTab(in.Byte() & 1 ? TObjectInspector::TTab::Events : TObjectInspector::TTab::Properties);
            break;
          }
          if (inspector->RowCount() == 0) break;
          const int row = static_cast<int>(in.Pick(static_cast<unsigned>(inspector->RowCount())));
          if (!inspector->RowExpandable(row)) break;
          inspector->ScrollIntoView(row);
          const TRect e = inspector->ExpandRect(row);
          screen.Click(inspector, (e.Left + e.Right) / 2, (e.Top + e.Bottom) / 2);
          break;
        }
        case 8: screen.Click(window.Button(in.Byte() & 1 ? "Undo" : "Redo")); break;
        case 9: saveAndReopen(); break;
        case 10: {  // drop a component from the palette
          const auto& pages = TPalette::Instance().GetPages();
          if (pages.empty()) break;
          const TPalettePage& page = pages[in.Pick(static_cast<unsigned>(pages.size()))];
          if (page.Items.empty()) break;
          const TPaletteItem& item = page.Items[in.Pick(static_cast<unsigned>(page.Items.size()))];
          person.Drop(page.Name, item.Class->Name(), x, y);
          break;
        }
        case 11:
          window.Run();
          screen.ProcessMessages();
          if (TForm* running = designer.RunningForm()) {
            screen.Click(running, x, y);
            screen.ProcessMessages();
          }
          designer.StopRunning();
          break;
        case 12: screen.Click(form, x, y, in.Byte() & 1 ? mbRight : mbLeft); break;
        default: screen.Type(in.Text(8)); break;
      }
      screen.ProcessMessages();
    } catch (const Exception& e) {
      // Refused and reported: the designer goes on with the form it has.
      (void)e;
    }
  }
  screen.ProcessMessages();
  saveAndReopen();
  return 0;
}
