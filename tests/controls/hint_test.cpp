// Hints as a person meets them: the mouse rests, the hint opens after the
// pause; moving away, a click or a key closes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/backends/headless.h"
#include "platform/classes/form_file.h"
#include "platform/controls/application.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/form.h"
#include "platform/controls/hint_window.h"
#include "platform/controls/panel.h"
#include "platform/graphics/colors.h"
#include "platform/winapi/winapi.h"

namespace plat {
namespace {

// Two halves with hints of their own, as a grid's cells or a navigator's
// buttons have.
class THalves : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int Asked = 0;

 protected:
  // The hint request travels in LParam as a pointer to THintInfo, and the answer is written into
  // that same struct. CursorPos is measured from the control's own left edge: at width 200 the
  // split is 100, so x 20 gets "left half" and x 150 "right half".
  void CmHintShow(TMessage& m) override {
    ++Asked;
    auto* info = reinterpret_cast<THintInfo*>(m.LParam);
    const bool left = info->CursorPos.X < GetWidth() / 2;
    info->HintStr = left ? "left half" : "right half";
    // The rectangle marks the part the text is valid for, so it must split at the same GetWidth()
    // / 2 as the text. Leaving it closes the hint even though the mouse is still on the control.
    info->CursorRect = left ? Rect(0, 0, GetWidth() / 2, GetHeight()) : Rect(GetWidth() / 2, 0, GetWidth(), GetHeight());
  }
};

class HintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(0, 0, 400, 300);
    Panel = new TPanel(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetBounds(10, 10, 150, 80);
    // Only the part before the bar appears in the hint window; the whole string is still what
    // GetHint returns.
    Panel->SetHint("Save the day|Writes the day to the database");
    Panel->SetShowHint(true);
    // Gets neither a hint nor ShowHint of its own, so the tests can park the mouse here to leave
    // Panel.
    Plain = new TPanel(Form.get());
    Plain->SetParent(Form.get());
    Plain->SetBounds(200, 10, 150, 80);
    Halves = new THalves(Form.get());
    Halves->SetParent(Form.get());
    Halves->SetBounds(10, 150, 200, 60);
    Halves->SetShowHint(true);
    Form->Show();
    Screen.ProcessMessages();
  }
  // The hint window belongs to the application, not to the form, so it can still be asked after
  // the form is gone. Settings changed on Application() are not reset by SetUp; a test that
  // changes them has to put them back.
  const THintWindow& Hint() const { return Application().Hints().Window(); }
  bool Open() const { return Hint().Showing(); }

  // Declared before Form so that it is destroyed after it: members go in reverse order, and the
  // form needs its screen until the end.
  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  // The form owns the controls; these pointers are plain references and dangle once a test deletes
  // a control or resets Form.
  TPanel* Panel = nullptr;
  TPanel* Plain = nullptr;
  THalves* Halves = nullptr;
};

TEST_F(HintTest, OpensAfterThePauseWhereTheMouseRestsBelowThePointerInTheInfoColours) {
  EXPECT_EQ(Application().GetHintPause(), 500);
  Screen.MoveTo(Panel, 20, 20);
  Screen.Wait(300);
  Screen.MoveTo(Panel, 30, 20);  // moving on starts the pause again
  // 799 ms after the first move but only 499 after the second, so a pause that had not restarted
  // would already have opened the hint.
  Screen.Wait(499);
  EXPECT_FALSE(Open());
  Screen.Wait(1);
  ASSERT_TRUE(Open());
  EXPECT_EQ(Hint().GetCaption(), "Save the day");
  const TRect r = Hint().GetBoundsRect();
  // Panel's left edge 10 plus the 30 of the last move.
  EXPECT_EQ(r.Left, 40);       // the pointer's x on the form
  // Panel's top 10 plus the pointer's y 20 gives 30; the other 20 is the room left for the arrow.
  EXPECT_EQ(r.Top, 30 + 20);   // below the pointer's arrow
  EXPECT_EQ(Screen.Pixel(Form.get(), r.Left + 2, r.Bottom - 2), ColorToPixel(clInfoBk));
  EXPECT_EQ(Screen.Pixel(Form.get(), r.Left, r.Top + 3), ColorToPixel(clWindowFrame));
  if (const char* dir = std::getenv("LC_TEST_PICTURES")) Screen.SavePNG(Form.get(), std::string(dir) + "/hint_open.png");

  // It stays while the mouse moves within the control, then times out.
  Screen.MoveTo(Panel, 60, 40);
  EXPECT_TRUE(Open());
  Screen.Wait(Application().GetHintHidePause());
  EXPECT_FALSE(Open());
  Screen.Wait(2000);  // resting on shows it no more
  EXPECT_FALSE(Open());
  // A hint that timed out comes back only after the mouse has left the control, hence the detour.
  Screen.MoveTo(Plain, 5, 5);
  Screen.MoveTo(Panel, 20, 20);
  Screen.Wait(500);
  EXPECT_TRUE(Open());
}

TEST_F(HintTest, LeaveClickAndKeyCloseTheHintAndNoneReopensUntilTheMouseLeaves) {
  struct TCase {
    const char* Name;
    std::function<void(THeadlessScreen&, TControl*)> Act;
  };
  const TCase cases[] = {
      {"leave", [this](THeadlessScreen& s, TControl*) { s.MoveTo(Form.get(), 390, 290); }},
      {"click", [](THeadlessScreen& s, TControl* p) { s.Click(p, 20, 20); }},
      {"right click", [](THeadlessScreen& s, TControl* p) { s.Click(p, 20, 20, mbRight); }},
      {"key", [](THeadlessScreen& s, TControl*) { s.PressKey('A'); }},
      // What the desktop backend posts when the pointer leaves the window.
      {"leave the window", [this](THeadlessScreen& s, TControl*) {
         // Posting only queues the message; the hint closes when ProcessMessages delivers it.
         WindowSystem().PostMessage(Form->GetHandle(), CM_MOUSELEAVE);
         s.ProcessMessages();
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The previous case left the hint dismissed, so each round leaves Panel and enters it afresh.
    Screen.MoveTo(Plain, 5, 5);
    Screen.MoveTo(Panel, 20, 20);
    Screen.Wait(500);
    ASSERT_TRUE(Open());
    c.Act(Screen, Panel);
    EXPECT_FALSE(Open());
    // Twice the normal pause, so a hint wrongly scheduled again would have opened by now.
    Screen.Wait(1000);
    EXPECT_FALSE(Open());
  }
}

TEST_F(HintTest, APartWithItsOwnTextReopensWhenTheMouseRestsOnTheNextPart) {
  Screen.MoveTo(Halves, 20, 20);
  Screen.Wait(500);
  ASSERT_TRUE(Open());
  EXPECT_EQ(Hint().GetCaption(), "left half");
  Screen.MoveTo(Halves, 150, 20);
  EXPECT_FALSE(Open());  // left its part
  Screen.Wait(Application().GetHintShortPause());  // reading on: the short pause
  ASSERT_TRUE(Open());
  EXPECT_EQ(Hint().GetCaption(), "right half");
}

TEST_F(HintTest, StaysInsideTheFormNearItsEdges) {
  Panel->SetHint("a hint that is far too wide to fit at the right edge");
  // Fills the form's bottom right corner: the pointer at 95, 45 is at 395, 295 on the form, and 20
  // below that would be 315, past the height of 300.
  Panel->SetBounds(300, 250, 100, 50);
  Screen.MoveTo(Panel, 95, 45);
  Screen.Wait(500);
  ASSERT_TRUE(Open());
  const TRect r = Hint().GetBoundsRect();
  const TRect area = Form->GetClientRect();
  EXPECT_GE(r.Left, 0);
  EXPECT_LE(r.Right, area.Right);
  EXPECT_LE(r.Bottom, 250 + 45);  // above the pointer: no room below
  EXPECT_GE(r.Top, 0);

  // A line wider than the whole form is cut, at a character, with an ellipsis.
  Screen.MoveTo(Plain, 5, 5);
  std::string wide;
  for (int i = 0; i < 40; ++i) wide += "Zeitüberschreitung ";
  Panel->SetHint(wide);
  Screen.MoveTo(Panel, 50, 10);
  Screen.Wait(500);
  ASSERT_TRUE(Open());
  EXPECT_LE(Hint().GetBoundsRect().Width(), area.Width());
  EXPECT_GE(Hint().GetBoundsRect().Left, 0);
  EXPECT_LE(Hint().GetBoundsRect().Right, area.Right);
  const std::string shown = Hint().GetCaption();
  // The ellipsis is one character but three bytes in UTF-8, so the last three bytes are compared
  // here and left out of the prefix check below.
  EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6");
  EXPECT_EQ(wide.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0);
}

TEST_F(HintTest, ShowHintSettingsAndOnShowHintDecide) {
  // A child follows its parent's ShowHint and shows the nearest hint.
  auto* inner = new TPanel(Form.get());
  // Owned by the form but parented to Panel; ShowHint and the hint text are looked up through the
  // parent, not the owner.
  inner->SetParent(Panel);
  inner->SetBounds(5, 5, 40, 30);
  EXPECT_TRUE(inner->GetParentShowHint());
  EXPECT_TRUE(inner->GetShowHint());
  Screen.MoveTo(inner, 10, 10);
  Screen.Wait(500);
  ASSERT_TRUE(Open());
  EXPECT_EQ(Hint().GetCaption(), "Save the day");

  Screen.MoveTo(Plain, 5, 5);
  Plain->SetHint("plain");  // ShowHint false (the form's): no hint
  Screen.MoveTo(Plain, 10, 10);
  Screen.Wait(1000);
  EXPECT_FALSE(Open());

  Application().SetShowHint(false);
  // Outside inner, which ends at 45, 35, so this asks Panel itself, whose own ShowHint is still
  // true.
  Screen.MoveTo(Panel, 100, 50);
  Screen.Wait(1000);
  EXPECT_FALSE(Open());
  Application().SetShowHint(true);

  // The handler gets the text by reference after it has been looked up, so the brackets go around
  // "Save the day".
  Application().SetOnShowHint([](std::string& text, bool& canShow, THintInfo& info) {
    canShow = info.HintControl != nullptr;
    text = "[" + text + "]";
  });
  Screen.MoveTo(Panel, 110, 50);
  Screen.Wait(500);
  EXPECT_EQ(Hint().GetCaption(), "[Save the day]");
  Application().SetOnShowHint([](std::string&, bool& canShow, THintInfo&) { canShow = false; });
  Screen.MoveTo(Plain, 5, 5);
  Screen.MoveTo(Panel, 20, 20);
  Screen.Wait(1000);
  EXPECT_FALSE(Open());
  // An empty function removes the handler; left in place, it would veto hints in later tests of
  // the same process.
  Application().SetOnShowHint({});
}

TEST_F(HintTest, AControlFreedUnderAPendingOrOpenHintTakesTheHintWithIt) {
  Screen.MoveTo(Panel, 20, 20);
  // Short of the 500 ms pause, so Panel dies while its hint is still pending; the Halves part
  // below covers an open one.
  Screen.Wait(200);
  delete Panel;
  Screen.Wait(1000);
  EXPECT_FALSE(Open());
  EXPECT_EQ(Application().Hints().HintControl(), nullptr);

  Screen.MoveTo(Halves, 20, 20);
  Screen.Wait(500);
  ASSERT_TRUE(Open());
  // Frees Halves along with the form while its hint shows; the long wait then gives leftover
  // timers time to fire.
  Form.reset();
  Screen.Wait(3000);
  EXPECT_FALSE(Open());
}

TEST_F(HintTest, ShowHintRoundTripsThroughAFormFileOnlyWhenItIsTheControlsOwn) {
  delete Halves;  // a test class, not declared for form files
  Form->SetName("HintForm");
  // The names are what FindComponent looks up in the copy.
  Plain->SetName("Plain");
  Panel->SetName("Panel");
  const std::string text = WriteComponentToText(Form.get());
  EXPECT_NE(text.find("ShowHint = True"), std::string::npos);
  // "ShowHint = True" is also the tail of "ParentShowHint = True", so the check above proves
  // Panel's own setting only together with this one.
  EXPECT_EQ(text.find("ParentShowHint = True"), std::string::npos);
  std::unique_ptr<TComponent> copy(ReadComponentFromText(text, nullptr));
  auto* panel = dynamic_cast<TPanel*>(copy->FindComponent("Panel"));
  auto* plain = dynamic_cast<TPanel*>(copy->FindComponent("Plain"));
  ASSERT_TRUE(panel && plain);
  EXPECT_TRUE(panel->GetShowHint());
  // Setting ShowHint in SetUp made the value Panel's own, and reading it back must do the same.
  EXPECT_FALSE(panel->GetParentShowHint());
  EXPECT_TRUE(plain->GetParentShowHint());
  EXPECT_EQ(panel->GetHint(), "Save the day|Writes the day to the database");
}

}  // namespace
}  // namespace plat
