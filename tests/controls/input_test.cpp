// Mouse and keyboard reaching controls through the real routing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/form.h"

namespace plat {
namespace {

// Records the dynamic methods as they run.
class TSpy : public TCustomControl {
 public:
  // The log belongs to the fixture, and both spies append to the same vector, so one comparison
  // checks the order of events across controls.
  explicit TSpy(TComponent* owner, std::vector<std::string>* log) : TCustomControl(owner), Log(log) {}
  std::vector<std::string>* Log;

 protected:
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
    // Logged ahead of the inherited call, so whatever that call sets off lands behind this entry.
    // The digit is the button's enum value: "down1" is mbRight.
    Log->push_back(std::string(s.Contains(ssDouble) ? "dbl-" : "") + "down" + std::to_string(b) + " " +
                   std::to_string(x) + "," + std::to_string(y));
    TCustomControl::MouseDown(b, s, x, y);
  }
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override {
    Log->push_back("up" + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
    TCustomControl::MouseUp(b, s, x, y);
  }
  void Click() override { Log->push_back("click"); }
  void DblClick() override { Log->push_back("dblclick"); }
  void KeyDown(unsigned short& key, TShiftState s) override {
    // The inherited call goes first because key is a reference. KeyPress below relies on this: an
    // OnKeyPress handler may replace the character or zero it, and a zero leaves no entry.
    TCustomControl::KeyDown(key, s);
    Log->push_back("keydown " + std::to_string(key));
  }
  void KeyPress(char32_t& key) override {
    TCustomControl::KeyPress(key);
    if (key) Log->push_back(std::string("char ") + static_cast<char>(key));
  }
};

class ControlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The form owns both spies, so the raw pointers need no delete. A covers x from 10 up to 60
    // and B from 100 up to 150 in the same rows, which leaves a gap between them.
    A = new TSpy(Form.get(), &Log);
    A->SetParent(Form.get());
    A->SetBounds(10, 10, 50, 40);
    B = new TSpy(Form.get(), &Log);
    B->SetParent(Form.get());
    B->SetBounds(100, 10, 50, 40);
    Form->Show();
  }
  // Declared ahead of Form so that the screen exists before the form is made and outlives it on
  // teardown.
  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  std::vector<std::string> Log;
  TSpy* A = nullptr;
  TSpy* B = nullptr;
};

TEST_F(ControlInputTest, ADoubleClickGivesDownUpClickThenTheSecondPressBeforeDblClick) {
  Screen.DoubleClick(A, 5, 6);
  // The second press is marked "dbl-" and is followed by DblClick; its release brings no second
  // Click.
  EXPECT_EQ(Log, (std::vector<std::string>{"down0 5,6", "up0 5,6", "click", "dbl-down0 5,6", "dblclick",
                                           "up0 5,6"}));
}

TEST_F(ControlInputTest, AReleaseOutsideReachesThePressedControlWithoutAClick) {
  Screen.Press(A, 5, 5);
  Screen.Release(B, 5, 5);  // over B now: 95 px right of A's origin
  EXPECT_EQ(Log, (std::vector<std::string>{"down0 5,5", "up0 95,5"}));
}

TEST_F(ControlInputTest, RightAndMiddleButtonsFireNoClick) {
  Screen.Click(A, 1, 2, mbRight);
  Screen.Click(A, 3, 4, mbMiddle);
  EXPECT_EQ(Log, (std::vector<std::string>{"down1 1,2", "up1 1,2", "down2 3,4", "up2 3,4"}));
}

TEST_F(ControlInputTest, ADisabledControlGetsNoInput) {
  A->SetEnabled(false);
  Screen.Click(A, 5, 5);
  EXPECT_TRUE(Log.empty());
}

TEST_F(ControlInputTest, KeysGoToTheFocusedControlAndAHandlerMaySwallowThem) {
  A->SetTabStop(true);
  Screen.Focus(A);
  A->SetOnKeyPress([](TObject*, char32_t& key) {
    // Both tests run on the same reference, so x turns into y and passes the second test. For q
    // the log still holds "keydown 81", since KeyDown ran before the character was dropped.
    if (key == U'x') key = U'y';
    if (key == U'q') key = 0;
  });
  Screen.Type("axq");
  EXPECT_EQ(Log, (std::vector<std::string>{"keydown 65", "char a", "keydown 88", "char y", "keydown 81"}));
}

}  // namespace
}  // namespace plat
