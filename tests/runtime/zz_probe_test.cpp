/*
 * Prints measurements of the calendar composite to standard output and holds no expectations, so
 * its results are read by a person. It first asks one control for its element sizes under eight
 * font faces at sizes 1 to 14, then prints the geometry of that same control's children and saves
 * a picture of the form.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <memory>
#include "platform/backends/headless.h"
#include "platform/controls/form.h"
#include "runtime/full_calendar.h"
using namespace plat;
using namespace Zarcldrr;
TEST(Probe, Heights) {
  THeadlessScreen screen;
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 260, 260);
  auto* c = new TFullCalendarAncestor(form.get());
  c->SetParent(form.get());
  form->Show();
  screen.ProcessMessages();
  // The face is set on the control before the inner loop, because SetSizesVsFont receives only a
  // size. The size loop runs inside this one, giving 8 × 14 = 112 lines.
  for (const char* f : {"DejaVu Sans", "Nimbus Sans", "DejaVu Sans Mono", "Noto Sans Mono", "URW Gothic", "Nimbus Roman", "DejaVu Serif", "Nimbus Sans Narrow"}) { c->GetFont()->SetName(f);
  for (int s = 1; s <= 14; ++s) {
    TElemSizes S = c->SetSizesVsFont(s);
    std::printf("size %d edit %d grid %d editw %d\n", s, S.EditHeight, S.GridWidth, S.EditWidth);
  } std::printf("--- %s\n", f); } c->GetFont()->SetName("DejaVu Sans");
  std::printf("font %s %d edit h %d spin h %d combo h %d\n", c->GetFont()->GetName().c_str(), c->GetFont()->GetSize(), c->DateEdit()->GetHeight(), c->YearSpin()->GetHeight(), c->MonthCombo()->GetHeight());
  for (int t = 1; t <= 6; ++t) { auto* b = c->ArrowButton(t); std::printf("btn %d %d,%d %dx%d\n", t, b->GetLeft(), b->GetTop(), b->GetWidth(), b->GetHeight()); }
  std::printf("grid %d,%d %dx%d minw %d lh %d arrow %d\n", c->Calendar()->GetLeft(), c->Calendar()->GetTop(), c->Calendar()->GetWidth(), c->Calendar()->GetHeight(), c->GetMinWidth(), c->GetLayoutHeight(), c->GetArrowSize());
  screen.SavePNG(form.get(), "/tmp/composite_shot.png");
}
