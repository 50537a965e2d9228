// Days that say what they are: two kinds of lit day in two colours, and
// each day's texts as the hint where the mouse rests on it.
#include "platform/backends/backend_select.h"
#include "platform/controls/application.h"
#include "platform/controls/form.h"
#include "runtime/self_sizing_calendar.h"

using namespace plat;

int main(int argc, char** argv) {
  SelectBackend(argc, argv);
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 300, 330);

  auto* calendar = new Zarcldrr::TFullCalendarLight(form.get());
  calendar->SetParent(form.get());
  calendar->SetAlign(alClient);
  calendar->SetDate(EncodeDate(2026, 12, 10));

  // Category 0 keeps the usual lit colour; 1 and 2 get colours of their own.
  constexpr int kMeeting = 1, kHoliday = 2;
  calendar->GetLitColors()->SetColor(kMeeting, RGB(150, 200, 255));
  calendar->GetLitColors()->SetColor(kHoliday, RGB(255, 170, 170));
  calendar->AddDate(EncodeDate(2026, 12, 3), kMeeting, "Team meeting");
  calendar->AddDate(EncodeDate(2026, 12, 3), kMeeting, "Budget review");  // two texts, one line each
  calendar->AddDate(EncodeDate(2026, 12, 24), kHoliday, "Christmas Eve");
  calendar->AddDate(EncodeDate(2026, 12, 24), kMeeting, "Short call");    // the lower category fills
  calendar->AddDate(EncodeDate(2026, 12, 15));                            // plain: category 0, no text

  // Hints where the mouse rests; the application may add to a day's text.
  calendar->SetShowHint(true);
  calendar->SetOnDateHint([](TObject*, TDateTime day, std::string& text) {
    if (text.empty() && DayOfWeek(day) == 1) text = "Sunday: nothing planned";
  });

  Application().SetMainForm(form.get());
  form->Show();
  Application().Run();
}
