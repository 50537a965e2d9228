// Windowed controls as their parents align them and as desktops place them.
#include <gtest/gtest.h>

#include <memory>

#include "platform/backends/headless.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/form.h"

namespace plat {
namespace {

// Takes a width (or height) of its own whenever it is resized, as a
// self-sizing control answers its WM_SIZE.
class TSelfSizing : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  bool Vertical = false;
  int Wanted = 90;

 protected:
  void WMSize(TMessage& m) override {
    TCustomControl::WMSize(m);
    if (Vertical && GetHeight() != Wanted) SetHeight(Wanted);
    if (!Vertical && GetWidth() != Wanted) SetWidth(Wanted);
  }
};

// A right- or bottom-aligned child that takes a size of its own while its
// parent aligns stays against that edge, and the client fills the rest.
TEST(WinControlAlign, AChildThatResizesItselfWhilePlacedStaysAgainstItsEdge) {
  for (TAlign align : {alRight, alBottom}) {
    const bool vertical = align == alBottom;
    SCOPED_TRACE(vertical ? "alBottom" : "alRight");
    THeadlessScreen screen;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 400, 300);
    auto* edge = new TSelfSizing(form.get());
    edge->Vertical = vertical;
    edge->SetParent(form.get());
    if (vertical) edge->SetHeight(40);
    else edge->SetWidth(40);
    edge->SetAlign(align);
    auto* client = new TCustomControl(form.get());
    client->SetParent(form.get());
    client->SetAlign(alClient);
    form->Show();
    screen.ProcessMessages();
    for (int wanted : {90, 150, 60}) {
      SCOPED_TRACE(wanted);
      edge->Wanted = wanted;
      // Growing the other way resizes the child while the form aligns.
      if (vertical) form->SetBounds(0, 0, 400 + wanted, 300);
      else form->SetBounds(0, 0, 400, 300 + wanted);
      if (vertical) {
        EXPECT_EQ(edge->GetHeight(), wanted);
        EXPECT_EQ(edge->GetTop() + edge->GetHeight(), form->GetClientHeight());
        EXPECT_EQ(client->GetTop() + client->GetHeight(), edge->GetTop());
      } else {
        EXPECT_EQ(edge->GetWidth(), wanted);
        EXPECT_EQ(edge->GetLeft() + edge->GetWidth(), form->GetClientWidth());
        EXPECT_EQ(client->GetLeft() + client->GetWidth(), edge->GetLeft());
      }
    }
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
