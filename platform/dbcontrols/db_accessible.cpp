// What the data controls tell assistive technology: a field's text reads as
// a label; the navigator is a tool bar of named push buttons.
#include "platform/controls/accessible.h"
#include "platform/dbcontrols/db_navigator.h"
#include "platform/dbcontrols/db_text.h"

namespace plat {

namespace {

class TDBTextAccessible : public TControlAccessible {
 public:
  using TControlAccessible::TControlAccessible;
  TAccessibleRole Role() const override { return TAccessibleRole::Label; }
  std::string Name() const override {
    TControl* c = Control();
    // An accessible name set on the control wins over the field's text. The cast holds because
    // TDBText::CreateAccessible is what builds this object.
    return c->GetAccessibleName().empty() ? static_cast<TDBText*>(c)->GetFieldText() : c->GetAccessibleName();
  }
};

class TNavigatorAccessible;

// One of the navigator's drawn buttons, named by its hint ("Next record").
class TNavButtonAccessible : public TAccessible {
 public:
  TNavButtonAccessible(TAccessible* bar, TNavigateBtn button) : FBar(bar), FButton(button) {}
  TAccessibleRole Role() const override { return TAccessibleRole::PushButton; }
  std::string Name() const override { return TDBNavigator::ButtonHint(FButton); }
  TAccessibleStates States() const override {
    // Visible and showing are taken from the bar, while enabled needs both the bar and the button,
    // so a disabled navigator disables all its buttons.
    TAccessibleStates s = FBar->States() * TAccessibleStates{asVisible, asShowing};
    if (FBar->States().Contains(asEnabled) && Nav()->ButtonEnabled(FButton)) s.Include(asEnabled);
    return s;
  }
  TRect ScreenBounds() const override {
    TRect bar = FBar->ScreenBounds();
    TRect r = Nav()->ButtonRect(FButton);
    // ButtonRect is relative to the navigator: a button at left 24, top 0 in a bar at screen
    // position (100, 50) is reported at (124, 50).
    return Bounds(bar.Left + r.Left, bar.Top + r.Top, r.Width(), r.Height());
  }
  TAccessible* Parent() const override { return FBar; }
  TAccessibleFeatures Features() const override { return {afAction}; }
  std::vector<std::string> Actions() const override { return {"press"}; }
  // As a click on an enabled button: its action, then OnClick.
  bool DoAction(int index) override {
    if (index != 0 || !States().Contains(asEnabled)) return false;
    TRect r = Nav()->ButtonRect(FButton);
    // Mouse messages carry x in the low word and y in the high word; a button spanning 24 to 48
    // across and 0 to 20 down is pressed at x 36, y 10.
    const LPARAM centre =
        static_cast<LPARAM>((((r.Left + r.Right) / 2) & 0xFFFF) | (((r.Top + r.Bottom) / 2) << 16));
    // Handlers run by the press may free the navigator, so the release is sent only if it still
    // exists.
    TControlTracker alive(Nav());
    Nav()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, centre);
    if (!alive.Deleted()) Nav()->Perform(WM_LBUTTONUP, 0, centre);
    return true;
  }
  TNavigateBtn Button() const { return FButton; }

 private:
  TDBNavigator* Nav() const { return static_cast<TDBNavigator*>(FBar->Control()); }
  // Not owned: the bar holds this button in FButtons and so outlives it.
  TAccessible* FBar;
  TNavigateBtn FButton;
};

class TNavigatorAccessible : public TControlAccessible {
 public:
  explicit TNavigatorAccessible(TDBNavigator* nav) : TControlAccessible(nav) {
    // Builds all ten buttons once, in this order, so pointers given out by Child stay valid while
    // buttons are hidden or shown again.
    for (TNavigateBtn b : {nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh})
      FButtons.push_back(std::make_unique<TNavButtonAccessible>(this, b));
  }
  TAccessibleRole Role() const override { return TAccessibleRole::ToolBar; }
  int ChildCount() const override { return static_cast<int>(Visible().size()); }
  // The index counts visible buttons only: with nbFirst hidden and nbPrior shown, Child(0) is
  // nbPrior. An index can therefore mean another button after the visible set changes; one out of
  // range gives null.
  TAccessible* Child(int index) const override {
    std::vector<TNavButtonAccessible*> v = Visible();
    return index >= 0 && index < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(index)] : nullptr;
  }

 private:
  std::vector<TNavButtonAccessible*> Visible() const {
    std::vector<TNavButtonAccessible*> out;
    auto* nav = static_cast<TDBNavigator*>(Control());
    for (const auto& b : FButtons)
      if (nav->GetVisibleButtons().Contains(b->Button())) out.push_back(b.get());
    return out;
  }
  std::vector<std::unique_ptr<TNavButtonAccessible>> FButtons;
};

}  // namespace

std::unique_ptr<TAccessible> TDBText::CreateAccessible() { return std::make_unique<TDBTextAccessible>(this); }
std::unique_ptr<TAccessible> TDBNavigator::CreateAccessible() {
  return std::make_unique<TNavigatorAccessible>(this);
}

}  // namespace plat
