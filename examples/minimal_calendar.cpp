// The smallest program with a calendar: a window filled by a self-sizing
// calendar that lights one day and shows the chosen date in the title.
#include <memory>

#include "platform/backends/backend_select.h"
#include "platform/controls/application.h"
#include "platform/controls/form.h"
#include "runtime/self_sizing_calendar.h"

using namespace plat;

int main(int argc, char** argv) {
  SelectBackend(argc, argv);
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 300, 330);

  // Owned by the form, shown on it, filling it; the font follows the height.
  auto* calendar = new Zarcldrr::TFullCalendarLight(form.get());
  calendar->SetParent(form.get());
  calendar->SetAlign(alClient);
  calendar->AddDate(EncodeDate(2026, 12, 24));  // light a day
  calendar->SetOnChange([&](TObject*) {         // the date moved
    form->SetCaption(DateToStr(calendar->GetDate()));
  });
  calendar->SetOnDateClick([](TObject*, TDateTime /*day*/, TMouseButton /*button*/) {
    // a day was pressed, with any mouse button
  });

  Application().SetMainForm(form.get());
  form->Show();
  Application().Run();
}
