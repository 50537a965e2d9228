// Focus: CM_EXIT up to the common ancestor, CM_ENTER down to the new control,
// Tab order, click to focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/application.h"
#include "platform/controls/form.h"
#include "platform/controls/screen.h"

namespace plat {
namespace {

class FocusTest : public ::testing::Test {
 protected:
  // The form owns each control whatever its parent, while the parent alone decides the nesting
  // that focus and tab order follow. The handlers copy the name because they run long after this
  // call returns.
  TCustomControl* Make(const std::string& name, TWinControl* parent, int left, bool tabStop = true) {
    auto* c = new TCustomControl(Form.get());
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(left, 10, 40, 30);
    c->SetTabStop(tabStop);
    c->SetOnEnter([this, name](TObject*) { Log.push_back("enter " + name); });
    c->SetOnExit([this, name](TObject*) { Log.push_back("exit " + name); });
    return c;
  }
  void SetUp() override {
    Form->SetBounds(0, 0, 400, 200);
    // Form > P1 > (E1, P2 > E2), Form > Q > E3
    P1 = Make("P1", Form.get(), 0, false);
    // Replaces the 40 by 30 bounds given by Make, so that the children fit inside.
    P1->SetBounds(0, 0, 200, 100);
    E1 = Make("E1", P1, 0);
    P2 = Make("P2", P1, 50, false);
    P2->SetBounds(50, 0, 100, 80);
    E2 = Make("E2", P2, 0);
    Q = Make("Q", Form.get(), 250, false);
    Q->SetBounds(250, 0, 100, 100);
    E3 = Make("E3", Q, 0);
    Form->Show();  // focuses E1, the first in tab order
    // Showing the form already moved the focus to E1; clearing keeps those entries out of the
    // tests' expectations.
    Log.clear();
  }
  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  std::vector<std::string> Log;
  TCustomControl *P1 = nullptr, *E1 = nullptr, *P2 = nullptr, *E2 = nullptr, *Q = nullptr, *E3 = nullptr;
};

// From E1 to E2 the common ancestor is P1, which is neither left nor entered. From E2 to E3 it is
// the form, so E2, P2 and P1 are left from the inside out, then Q and E3 entered from the outside
// in.
TEST_F(FocusTest, FocusMovesExitUpToTheCommonAncestorAndEnterDownToTheNewControl) {
  ASSERT_TRUE(E1->Focused());
  Screen.Focus(E2);
  EXPECT_EQ(Log, (std::vector<std::string>{"exit E1", "enter P2", "enter E2"}));
  Log.clear();
  Screen.Focus(E3);
  EXPECT_EQ(Log, (std::vector<std::string>{"exit E2", "exit P2", "exit P1", "enter Q", "enter E3"}));
  EXPECT_EQ(Form->GetActiveControl(), E3);
  EXPECT_EQ(Application().GetScreen()->GetActiveControl(), E3);
}

TEST_F(FocusTest, TabAndShiftTabFollowTheTabOrderAndSkipWhatCannotTakeTheFocus) {
  // P1, P2 and Q have no tab stop, so with E2 disabled only E1 and E3 remain and one Tab goes from
  // E1 to E3.
  E2->SetEnabled(false);
  Screen.Tab();
  EXPECT_TRUE(E3->Focused());
  Screen.Tab();
  EXPECT_TRUE(E1->Focused());  // wraps round
  Screen.ShiftTab();
  EXPECT_TRUE(E3->Focused());
  E2->SetEnabled(true);
  // Tab order counts among siblings only, and E3 is Q's only child.
  E3->SetTabOrder(0);  // first among Q's children: no change in the form-wide order
  // The form-wide order becomes E3, E1, E2, so E3 stands directly before E1.
  Q->SetTabOrder(0);   // Q's group now comes before P1's
  Screen.Focus(E1);
  Screen.ShiftTab();
  EXPECT_TRUE(E3->Focused());
}

TEST_F(FocusTest, ClickingAFocusableControlFocusesItAndAPlainPanelDoesNot) {
  Screen.Click(E3, 5, 5);
  EXPECT_TRUE(E3->Focused());
  Screen.Wait(600);
  // E2 covers x 0 to 40 and y 10 to 40 of P2, so the point 60, 60 misses it. The focus must stay
  // where the first click put it.
  Screen.Click(P2, 60, 60);  // on P2 itself, below E2; P2 has no tab stop
  EXPECT_TRUE(E3->Focused());
}

TEST_F(FocusTest, FocusingAHiddenOrDetachedControlFails) {
  // Only the parent is hidden: E3 itself is unchanged, yet can't take the focus because an
  // ancestor isn't showing.
  Q->Hide();
  EXPECT_FALSE(E3->CanFocus());
  EXPECT_THROW(E3->SetFocus(), EInvalidOperation);
  TCustomControl loose(nullptr);
  EXPECT_FALSE(loose.CanFocus());
}

TEST_F(FocusTest, AnExitHandlerThatTakesTheFocusBackStopsTheMove) {
  // Replaces the handler set by Make, so it has to write the log entry itself.
  E1->SetOnExit([this](TObject*) {
    Log.push_back("exit E1");
    E1->SetFocus();
  });
  Screen.Focus(E3);
  EXPECT_TRUE(E1->Focused());
  EXPECT_EQ(Form->GetFocusedControl(), E1);
  // A single entry shows that P1 was not left, Q and E3 were not entered, and taking the focus
  // back did not fire the exit handler again.
  EXPECT_EQ(Log, std::vector<std::string>{"exit E1"});
}

TEST_F(FocusTest, FreeingTheFocusedControlLeavesNoDanglingFocus) {
  // The form owns E1, so deleting it early also has to take it off the form's books, or it would
  // be freed twice. E1 is not read again.
  delete E1;
  EXPECT_EQ(Form->GetFocusedControl(), nullptr);
  EXPECT_EQ(Form->GetActiveControl(), nullptr);
  // With nothing focused, Tab starts at the first control that can take the focus, now E2.
  Screen.Tab();
  EXPECT_TRUE(E2->Focused());
}

}  // namespace
}  // namespace plat
