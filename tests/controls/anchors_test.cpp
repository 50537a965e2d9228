// Controls that follow their parent's edges (Anchors) and keep within size
// limits (Constraints), as the window they sit on is resized.
#include <gtest/gtest.h>

#include <memory>

#include "platform/backends/headless.h"
#include "platform/classes/form_file.h"
#include "platform/controls/form.h"
#include "platform/controls/panel.h"
#include "platform/winapi/winapi.h"

namespace plat {
namespace {

TEST(Anchors, ChildrenKeepTheirDistanceToTheEdgesTheyAreAnchoredTo) {
  THeadlessScreen screen;
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 400, 300);
  const int cw = form->GetClientWidth(), ch = form->GetClientHeight();
  struct TCase {
    TAnchors Anchors;
    TRect Before;
    TRect After;  // once the client area is 200 wider and 100 higher
  };
  const TCase cases[] = {
      {{akLeft, akTop}, Bounds(10, 10, 50, 20), Bounds(10, 10, 50, 20)},
      {{akLeft, akTop, akRight}, Bounds(10, 10, cw - 20, 20), Bounds(10, 10, cw + 180, 20)},
      {{akTop, akRight}, Bounds(cw - 60, 10, 50, 20), Bounds(cw + 140, 10, 50, 20)},
      {{akLeft, akBottom}, Bounds(10, ch - 30, 50, 20), Bounds(10, ch + 70, 50, 20)},
      {{akLeft, akTop, akRight, akBottom}, Bounds(10, 40, cw - 20, ch - 80), Bounds(10, 40, cw + 180, ch + 20)},
      {{akRight, akBottom}, Bounds(cw - 60, ch - 30, 50, 20), Bounds(cw + 140, ch + 70, 50, 20)},
      {TAnchors{}, Bounds(100, 100, 40, 20), Bounds(200, 150, 40, 20)},  // no edge: stays centred
  };
  std::vector<TPanel*> panels;
  for (const TCase& c : cases) {
    auto* p = new TPanel(form.get());
    p->SetParent(form.get());
    p->SetBoundsRect(c.Before);
    p->SetAnchors(c.Anchors);
    panels.push_back(p);
  }
  form->Show();
  screen.ProcessMessages();
  form->SetBounds(0, 0, 600, 400);
  screen.ProcessMessages();
  for (std::size_t i = 0; i < panels.size(); ++i) EXPECT_EQ(panels[i]->GetBoundsRect(), cases[i].After) << i;
  // Back to the first size: exactly where they were, no drift.
  form->SetBounds(0, 0, 330, 250);
  form->SetBounds(0, 0, 400, 300);
  for (std::size_t i = 0; i < panels.size(); ++i) EXPECT_EQ(panels[i]->GetBoundsRect(), cases[i].Before) << i;
  // Bounds given by code become the new base.
  panels[2]->SetLeft(cw - 100);
  form->SetBounds(0, 0, 500, 300);
  EXPECT_EQ(panels[2]->GetLeft(), cw);
}

// Anchors other than the default are stored in form files and read back.
TEST(Anchors, AreStoredInFormFilesWhenTheyDifferFromTheDefault) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetName("Form1");
  auto* moved = new TPanel(form.get());
  moved->SetName("Moved");
  moved->SetParent(form.get());
  moved->SetAnchors({akRight, akBottom});
  auto* plain = new TPanel(form.get());
  plain->SetName("Plain");
  plain->SetParent(form.get());
  const std::string text = WriteComponentToText(form.get());
  EXPECT_NE(text.find("Anchors = [akRight, akBottom]"), std::string::npos) << text;
  EXPECT_EQ(text.find("Anchors = [akLeft, akTop]"), std::string::npos) << text;
  std::unique_ptr<TComponent> back(ReadComponentFromText(text, nullptr));
  auto* read = dynamic_cast<TControl*>(back->FindComponent("Moved"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetAnchors(), (TAnchors{akRight, akBottom}));
}

TEST(Constraints, SizesStayWithinTheLimitsAndAFormDeclaresItsMinimumToTheScreen) {
  THeadlessScreen screen;
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 400, 300);
  auto* grow = new TPanel(form.get());
  grow->SetParent(form.get());
  grow->SetBounds(0, 0, 100, 50);
  grow->SetAnchors({akLeft, akTop, akRight, akBottom});
  grow->SetConstraints({60, 30, 200, 120});
  form->Show();
  form->SetConstraints({300, 200, 0, 0});
  EXPECT_EQ(WindowSystem().GetWindowMinSize(form->GetHandle()), (TPoint{300, 200}));
  form->SetBounds(0, 0, 100, 100);  // below the form's minimum
  EXPECT_EQ(form->GetWidth(), 300);
  EXPECT_EQ(form->GetHeight(), 200);
  EXPECT_EQ(WindowSystem().GetWindowRect(form->GetHandle()).Width(), 300);
  EXPECT_EQ(grow->GetWidth(), 60);   // stretched down to its own minimum
  EXPECT_EQ(grow->GetHeight(), 30);
  form->SetBounds(0, 0, 1000, 800);
  EXPECT_EQ(grow->GetWidth(), 200);  // and up to its maximum
  EXPECT_EQ(grow->GetHeight(), 120);
  grow->SetConstraints({});
  EXPECT_EQ(grow->GetWidth(), 200);  // limits lifted: the size stays until the next change
  form->SetBounds(0, 0, 400, 300);
  EXPECT_EQ(grow->GetWidth(), 100);
  // A form made after its limits were set tells the screen when its window comes.
  auto second = std::make_unique<TForm>(nullptr);
  second->SetConstraints({250, 150, 0, 0});
  second->Show();
  EXPECT_EQ(WindowSystem().GetWindowMinSize(second->GetHandle()), (TPoint{250, 150}));
}

}  // namespace
}  // namespace plat
