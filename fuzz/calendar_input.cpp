// Input events on a self-sizing calendar, as a person makes them: moves,
// presses and releases of any button anywhere, holds, double clicks, keys,
// typing, focus moves and window resizes, under the virtual clock. The
// calendar keeps a date in its range whatever arrives.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/backends/headless.h"
#include "platform/controls/form.h"
#include "platform/winapi/messages.h"
#include "runtime/self_sizing_calendar.h"

using namespace plat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lcfuzz::TInput in(data, size);
  THeadlessScreen screen;
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 300, 330);
  auto* calendar = new Zarcldrr::TFullCalendarLight(form.get());
  calendar->SetParent(form.get());
  calendar->SetAlign(alClient);
  calendar->SetDate(EncodeDate(2000 + in.Pick(30), 1 + in.Pick(12), 1 + in.Pick(28)));
  for (int i = in.Pick(4); i > 0; --i) calendar->AddDate(calendar->GetDate() + in.Pick(60) - 30);
  form->Show();
  screen.ProcessMessages();

  const TMouseButton buttons[] = {mbLeft, mbRight, mbMiddle};
  for (int step = 0; step < 64 && !in.Empty(); ++step) {
    const int x = in.U16() % 420 - 60, y = in.U16() % 460 - 60;  // a little outside, too
    const TMouseButton button = buttons[in.Pick(3)];
    switch (in.Pick(10)) {
      case 0: screen.MoveTo(form.get(), x, y); break;
      case 1: screen.Press(form.get(), x, y, button); break;
      case 2: screen.Release(form.get(), x, y, button); break;
      case 3: screen.Click(form.get(), x, y, button); break;
      case 4: screen.DoubleClick(form.get(), x, y, button); break;
      case 5: screen.Hold(form.get(), x, y, in.U16() % 3000, button); break;
      case 6: screen.PressKey(in.Byte(), TShiftState{}); break;
      case 7: screen.Type(in.Text(16)); break;
      case 8: in.Byte() & 1 ? screen.Tab() : screen.ShiftTab(); break;
      default: form->SetBounds(0, 0, in.U16() % 1200, in.U16() % 1200); break;
    }
    screen.Wait(in.Byte() * 4);
    const TDateTime d = calendar->GetDate();
    if (!(d >= -693593 && d <= 2958465)) {
      std::fprintf(stderr, "the calendar's date left the calendar: %f\n", d);
      std::abort();
    }
  }
  screen.ProcessMessages();
  return 0;
}
