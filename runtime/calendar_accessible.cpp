// What the calendars tell assistive technology: the arrow buttons are push
// buttons named for what they do, the lit grid says which days are lit, and
// the composite is a group of its parts in the order they appear.
#include <algorithm>

#include "platform/controls/accessible.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/spin_edit.h"
#include "runtime/button_panel.h"
#include "runtime/full_calendar.h"
#include "runtime/lit_month_grid.h"

namespace Zarcldrr {

using namespace plat;

namespace {

// A press of the arrow as a person's: down (one step, the repeat timer
// starts) and up at once (the timer stops), so one action is one step.
class TArrowAccessible : public TButtonAccessible {
 public:
  using TButtonAccessible::TButtonAccessible;

 protected:
  void Press() override {
    TControl* c = Control();
    const LPARAM centre = static_cast<LPARAM>(((c->GetWidth() / 2) & 0xFFFF) | ((c->GetHeight() / 2) << 16));
    TControlTracker alive(c);
    c->Perform(WM_LBUTTONDOWN, MK_LBUTTON, centre);
    if (!alive.Deleted()) c->Perform(WM_LBUTTONUP, 0, centre);
  }
};

class TCompositeAccessible : public TControlAccessible {
 public:
  using TControlAccessible::TControlAccessible;
  TAccessibleRole Role() const override { return TAccessibleRole::Grouping; }
  std::string Name() const override {
    std::string own = TControlAccessible::Name();
    return own.empty() ? std::string("Calendar") : own;
  }
  TAccessibleStates States() const override {
    TAccessibleStates s = TControlAccessible::States();
    // The composite takes no focus itself; its parts do.
    s.Exclude(asFocusable);
    s.Exclude(asFocused);
    return s;
  }

 protected:
  // Reading order: row by row, left to right, as the parts are laid out.
  std::vector<TControl*> ChildControls() const override {
    std::vector<TControl*> c = TControlAccessible::ChildControls();
    std::stable_sort(c.begin(), c.end(), [](const TControl* a, const TControl* b) {
      return a->GetTop() != b->GetTop() ? a->GetTop() < b->GetTop() : a->GetLeft() < b->GetLeft();
    });
    return c;
  }
};

}  // namespace

std::unique_ptr<TAccessible> TButPanel::CreateAccessible() { return std::make_unique<TArrowAccessible>(this); }

std::unique_ptr<TAccessible> TFullCalendarAncestor::CreateAccessible() {
  return std::make_unique<TCompositeAccessible>(this);
}

plat::TCalendar::TDayDescription TCalendarLighted::DescribeDay(TDateTime Day) const {
  TDayDescription d;
  d.Lit = DateIsInList(Day);
  return d;
}

// The names a screen reader gives the composite's parts; the arrows show
// only a glyph.
void TFullCalendarAncestor::NameParts() {
  FDateEdit->SetAccessibleName("Date");
  FMonthCombo->SetAccessibleName("Month");
  FYearSpin->SetAccessibleName("Year");
  FNextDayButton->SetAccessibleName("Next day");
  FPrevDayButton->SetAccessibleName("Previous day");
  FNextMonthButton->SetAccessibleName("Next month");
  FPrevMonthButton->SetAccessibleName("Previous month");
  FNextYearButton->SetAccessibleName("Next year");
  FPrevYearButton->SetAccessibleName("Previous year");
}

}  // namespace Zarcldrr
