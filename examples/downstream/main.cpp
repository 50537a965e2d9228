// A program of another project: a self-sizing calendar on the headless screen,
// painted once. It prints the date and how many pixels show the lit day, and
// fails when nothing was lit.
#include <cstdio>
#include <memory>

#include "platform/backends/headless.h"
#include "platform/controls/form.h"
#include "platform/graphics/colors.h"
#include "runtime/self_sizing_calendar.h"

using namespace plat;

int main() {
  THeadlessScreen screen;  // no display needed
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 300, 330);
  auto* calendar = new Zarcldrr::TFullCalendarLight(form.get());
  calendar->SetParent(form.get());
  calendar->SetAlign(alClient);
  calendar->SetDate(EncodeDate(2026, 12, 1));
  calendar->AddDate(EncodeDate(2026, 12, 24));
  form->Show();
  screen.ProcessMessages();

  TControl* grid = calendar->Calendar();
  const std::uint32_t lit = ColorToPixel(calendar->GetColorLight());
  int litPixels = 0;
  for (int y = 0; y < grid->GetHeight(); ++y)
    for (int x = 0; x < grid->GetWidth(); ++x)
      if (screen.Pixel(grid, x, y) == lit) ++litPixels;
  std::printf("downstream: %s, %d lit pixels\n", DateToStr(calendar->GetDate()).c_str(), litPixels);
  return litPixels > 0 ? 0 : 1;
}
