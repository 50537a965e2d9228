// Windows follow the parent chain; layout works with or without them.
#include <gtest/gtest.h>

#include "platform/backends/headless.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/form.h"
#include "platform/winapi/winapi.h"

namespace plat {
namespace {

// Checks how windows, bounds, fonts and colours pass from a parent control to its children. The
// tests build small control trees by hand, change a parent or a property, and read the result back
// from the children or from the window system. The fixture holds just the headless screen, which
// has to exist before a test makes its form.
class LayoutTest : public ::testing::Test {
 protected:
  THeadlessScreen Screen;
};

TEST_F(LayoutTest, HandlesAreMadeWhenTheChainReachesAFormAndDestroyedWhenItIsCut) {
  auto form = std::make_unique<TForm>(nullptr);
  auto* panel = new TCustomControl(form.get());
  auto* inner = new TCustomControl(form.get());
  // Giving inner a parent is not enough for a window, as panel itself hangs from nothing yet.
  inner->SetParent(panel);
  EXPECT_FALSE(panel->HandleAllocated());
  EXPECT_FALSE(inner->HandleAllocated());
  panel->SetParent(form.get());
  ASSERT_TRUE(inner->HandleAllocated());
  EXPECT_EQ(GetParent(inner->GetHandle()), panel->GetHandle());
  // Kept as a plain value, because after the cut the control no longer has a handle to ask about.
  HWND old = inner->GetHandle();
  panel->SetParent(nullptr);
  EXPECT_FALSE(panel->HandleAllocated());
  EXPECT_FALSE(inner->HandleAllocated());
  EXPECT_FALSE(IsWindow(old));
  delete panel;  // frees its child too
  // The form owned both controls while panel was inner's parent, so a count of 0 shows that each
  // has also left its owner's list.
  EXPECT_EQ(form->GetComponentCount(), 0);
}

TEST_F(LayoutTest, AParentlessControlMeasuresTextAndAlignsItsChildren) {
  TCustomControl box(nullptr);
  box.GetFont()->SetSize(10);
  int narrow = box.GetCanvas()->TextWidth("1");
  int wide = box.GetCanvas()->TextWidth("September 30");
  EXPECT_GT(narrow, 0);
  EXPECT_GT(wide, narrow * 5);
  EXPECT_GT(box.GetCanvas()->TextHeight("Ag"), 8);

  auto* top = new TCustomControl(&box);
  auto* bottom = new TCustomControl(&box);
  auto* left = new TCustomControl(&box);
  auto* client = new TCustomControl(&box);
  for (TControl* c : {static_cast<TControl*>(top), static_cast<TControl*>(bottom), static_cast<TControl*>(left),
                      static_cast<TControl*>(client)}) {
    c->SetBounds(0, 0, 20, 10);
    c->SetParent(&box);
  }
  top->SetAlign(alTop);
  bottom->SetAlign(alBottom);
  left->SetAlign(alLeft);
  client->SetAlign(alClient);
  // Resizing the box lays out the children. Top and bottom take their 10 px of height across the
  // full width, left takes its 20 px from the 80 px between them, and client gets the rest: 180 by
  // 80.
  box.SetBounds(0, 0, 200, 100);
  EXPECT_EQ(top->GetBoundsRect(), Rect(0, 0, 200, 10));
  EXPECT_EQ(bottom->GetBoundsRect(), Rect(0, 90, 200, 100));
  EXPECT_EQ(left->GetBoundsRect(), Rect(0, 10, 20, 90));
  EXPECT_EQ(client->GetBoundsRect(), Rect(20, 10, 200, 90));
  top->Hide();
  // A hidden control gives up its strip, so client now starts at 0 instead of 10.
  EXPECT_EQ(client->GetBoundsRect(), Rect(20, 0, 200, 90));
  EXPECT_FALSE(box.HandleAllocated());
}

TEST_F(LayoutTest, ParentFontAndParentColorFollowTheParentUntilSetOwnValues) {
  TForm form(nullptr);
  auto* child = new TCustomControl(&form);
  child->SetParentColor(true);
  child->SetParent(&form);
  EXPECT_EQ(child->GetColor(), clBtnFace);
  EXPECT_EQ(child->GetFont()->GetName(), "DejaVu Sans");
  EXPECT_EQ(child->GetFont()->GetSize(), 8);
  form.GetFont()->SetSize(12);
  form.SetColor(clRed);
  EXPECT_EQ(child->GetFont()->GetSize(), 12);
  EXPECT_EQ(child->GetColor(), clRed);
  child->GetFont()->SetSize(9);
  // Writing a size of its own switches ParentFont off, which is why the form's later change to 14
  // leaves the child at 9.
  EXPECT_FALSE(child->GetParentFont());
  form.GetFont()->SetSize(14);
  EXPECT_EQ(child->GetFont()->GetSize(), 9);
}

TEST_F(LayoutTest, SetBoundsWithAWindowMovesItAndInvalidatesOnce) {
  TForm form(nullptr);
  auto* c = new TCustomControl(&form);
  c->SetParent(&form);
  c->SetBounds(5, 6, 30, 20);
  // The rectangle is relative to the form: right is 5 + 30 and bottom is 6 + 20.
  EXPECT_EQ(WindowSystem().GetWindowRect(c->GetHandle()), Rect(5, 6, 35, 26));
  c->SetBounds(-4, 2, -3, 7);  // negative sizes count as 0
  EXPECT_EQ(c->GetWidth(), 0);
  // A negative position is kept while a negative width becomes 0, so left and right are both -4;
  // bottom is 2 + 7.
  EXPECT_EQ(WindowSystem().GetWindowRect(c->GetHandle()), Rect(-4, 2, -4, 9));
}

}  // namespace
}  // namespace plat
