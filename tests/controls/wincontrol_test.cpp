// Windowed controls as their parents align them and as desktops place them.
#include <gtest/gtest.h>

#include <memory>

#include "platform/backends/headless.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/form.h"

namespace plat {
namespace {

// Takes a width of its own whenever it is resized, as a self-sizing control
// answers its WM_SIZE.
class TSelfWidening : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int Wanted = 90;

 protected:
  void WMSize(TMessage& m) override {
    TCustomControl::WMSize(m);
    if (GetWidth() != Wanted) SetWidth(Wanted);
  }
};

TEST(WinControlAlign, AChildThatResizesItselfWhilePlacedStaysAgainstItsEdge) {
  THeadlessScreen screen;
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 400, 300);
  auto* right = new TSelfWidening(form.get());
  right->SetParent(form.get());
  right->SetWidth(40);
  right->SetAlign(alRight);
  auto* client = new TCustomControl(form.get());
  client->SetParent(form.get());
  client->SetAlign(alClient);
  form->Show();
  screen.ProcessMessages();
  for (int wanted : {90, 150, 60}) {
    SCOPED_TRACE(wanted);
    right->Wanted = wanted;
    form->SetBounds(0, 0, 400, 300 + wanted);  // a taller form resizes it while aligning
    EXPECT_EQ(right->GetWidth(), wanted);
    EXPECT_EQ(right->GetLeft() + right->GetWidth(), form->GetClientWidth());
    EXPECT_EQ(client->GetLeft() + client->GetWidth(), right->GetLeft());
  }
}

// Takes a height of its own whenever it is resized.
class TSelfHeightening : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int Wanted = 90;

 protected:
  void WMSize(TMessage& m) override {
    TCustomControl::WMSize(m);
    if (GetHeight() != Wanted) SetHeight(Wanted);
  }
};

TEST(WinControlAlign, AChildThatChangesItsHeightWhilePlacedStaysAgainstTheBottom) {
  THeadlessScreen screen;
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 400, 300);
  auto* bottom = new TSelfHeightening(form.get());
  bottom->SetParent(form.get());
  bottom->SetHeight(40);
  bottom->SetAlign(alBottom);
  auto* client = new TCustomControl(form.get());
  client->SetParent(form.get());
  client->SetAlign(alClient);
  form->Show();
  screen.ProcessMessages();
  for (int wanted : {90, 150, 60}) {
    SCOPED_TRACE(wanted);
    bottom->Wanted = wanted;
    form->SetBounds(0, 0, 400 + wanted, 300);  // a wider form resizes it while aligning
    EXPECT_EQ(bottom->GetHeight(), wanted);
    EXPECT_EQ(bottom->GetTop() + bottom->GetHeight(), form->GetClientHeight());
    EXPECT_EQ(client->GetTop() + client->GetHeight(), bottom->GetTop());
  }
}

TEST(WinControlPlacement, AFormWhoseCodeSetItsBoundsAsksForItsPlace) {
  THeadlessScreen screen;
  TForm untouched(nullptr);
  EXPECT_FALSE(untouched.GetPlacedByCode());
  untouched.Show();
  screen.ProcessMessages();
  EXPECT_FALSE(untouched.GetPlacedByCode());
  TForm sized(nullptr);
  sized.SetBounds(0, 0, 300, 330);  // at the top left corner, explicitly
  EXPECT_TRUE(sized.GetPlacedByCode());
  TForm moved(nullptr);
  moved.SetBounds(120, 80, 300, 330);
  EXPECT_TRUE(moved.GetPlacedByCode());
  TForm left(nullptr);
  left.SetLeft(10);
  EXPECT_TRUE(left.GetPlacedByCode());
}

}  // namespace
}  // namespace plat
