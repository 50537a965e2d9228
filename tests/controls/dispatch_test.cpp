// Message dispatch: the most derived handler runs and may call the inherited
// one; messages no class knows are taken in WndProc overrides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/application.h"
#include "platform/controls/form.h"
#include "platform/controls/screen.h"
#include "platform/winapi/winapi.h"

namespace plat {
namespace {

// Shared by the handlers of both classes below, in call order. SetUp empties it because it
// outlives each test.
std::vector<std::string> gTrace;

class TBase : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;

 protected:
  void WMSize(TMessage& m) override {
    // The low word of LParam carries the new width, so a resize to 30 by 20 records "base size
    // 30".
    gTrace.push_back("base size " + std::to_string(LoWord(m.LParam)));
    // Passing the message on is what leads to Resize; when the chain stops earlier, no "resize" is
    // recorded.
    TCustomControl::WMSize(m);
  }
};

class TDerived : public TBase {
 public:
  using TBase::TBase;
  // When false, WMSize ends in this class and neither the base handler nor Resize runs.
  bool PassOn = true;

 protected:
  void WMSize(TMessage& m) override {
    gTrace.push_back("derived size");
    if (PassOn) TBase::WMSize(m);
  }
  void WndProc(TMessage& m) override {
    // Answered here without the inherited call, so 42 stays the result. Everything else must go on
    // to TBase::WndProc, or WM_SIZE would never arrive at WMSize.
    if (m.Msg == CM_GETDATALINK) {
      m.Result = 42;
      return;
    }
    TBase::WndProc(m);
  }
  void Resize() override { gTrace.push_back("resize"); }
};

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override { gTrace.clear(); }
  // Declared before Form and so destroyed after it: the form's windows go while the screen still
  // exists.
  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
};

TEST_F(DispatchTest, TheMostDerivedHandlerRunsAndCallsTheInheritedChain) {
  auto* c = new TDerived(Form.get());
  c->SetParent(Form.get());
  // Drops whatever creating and parenting the control recorded, leaving only the effects of
  // SetBounds.
  gTrace.clear();
  c->SetBounds(0, 0, 30, 20);  // with a window: WM_SIZE before SetBounds returns
  EXPECT_EQ(gTrace, (std::vector<std::string>{"derived size", "base size 30", "resize"}));
  gTrace.clear();
  c->PassOn = false;
  c->SetWidth(40);
  EXPECT_EQ(gTrace, std::vector<std::string>{"derived size"});
  // Sent to the window or performed on the object, the message ends in the same WndProc override.
  EXPECT_EQ(SendMessage(c->GetHandle(), CM_GETDATALINK, 0, 0), 42);
  EXPECT_EQ(c->Perform(CM_GETDATALINK), 42);
}

// The control has no parent, and the handle is still 0 after SetBounds. Resize therefore has to
// come without WM_SIZE, which would have recorded "derived size" first.
TEST_F(DispatchTest, AControlWithoutAWindowGetsNoSizeMessageButStillResizes) {
  TDerived c(nullptr);
  c.SetBounds(0, 0, 30, 20);
  EXPECT_EQ(gTrace, std::vector<std::string>{"resize"});
  EXPECT_EQ(c.GetHandle(), 0u);
}

class TThrower : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int Clicks = 0;

 protected:
  void Click() override {
    // Counted before the throw, so the click shows even though the handler never returns normally.
    ++Clicks;
    throw EConvertError("'x' is not a valid date");
  }
};

TEST_F(DispatchTest, AnExceptionInAHandlerReachesHandleExceptionAndTheApplicationGoesOn) {
  auto* t = new TThrower(Form.get());
  t->SetParent(Form.get());
  t->SetBounds(0, 0, 20, 20);
  Form->Show();
  std::vector<std::string> seen;
  // The lambda holds a reference to the local vector, so it has to be removed before the test
  // ends; setting nullptr below does that.
  Application().SetOnException([&](TObject*, const std::exception& e) { seen.push_back(e.what()); });
  Screen.Click(t);
  Screen.Click(t, 5, 5);
  EXPECT_EQ(t->Clicks, 2);
  EXPECT_EQ(seen, (std::vector<std::string>{"'x' is not a valid date", "'x' is not a valid date"}));
  EXPECT_FALSE(Application().GetTerminated());
  // Without a handler: one line on stderr.
  Application().SetOnException(nullptr);
  testing::internal::CaptureStderr();
  Screen.Wait(600);
  Screen.Click(t);
  std::string err = testing::internal::GetCapturedStderr();
  // The whole captured text is compared, so a second line or a repeated report would fail too.
  EXPECT_EQ(err, "Exception: 'x' is not a valid date\n");
}

TEST_F(DispatchTest, AHandlerMayFreeTheControlThatFiredIt) {
  auto* victim = new TCustomControl(Form.get());
  victim->SetParent(Form.get());
  victim->SetBounds(0, 0, 20, 20);
  int downs = 0;
  victim->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; });
  // Deleting through TObject* relies on its virtual destructor. The click would follow the
  // mouse-up, so the dispatch code has to notice that the control is gone before firing OnClick.
  victim->SetOnMouseUp([&](TObject* sender, TMouseButton, TShiftState, int, int) { delete sender; });
  victim->SetOnClick([&](TObject*) { FAIL() << "click after free"; });
  Form->Show();
  Screen.Click(victim, 5, 5);
  EXPECT_EQ(downs, 1);
  // The victim pointer dangles by now; only the form is asked, and it must have dropped its child.
  EXPECT_EQ(Form->GetControlCount(), 0);
}

}  // namespace
}  // namespace plat
