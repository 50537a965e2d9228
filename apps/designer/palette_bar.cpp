/*
 * Draws a two-storey bar, page tabs above and a row of buttons below, and turns clicks into a
 * chosen page or an armed class. Pages and items are read from the shared TPalette at each use, so
 * only the page index, the armed class and the hovered button are kept here. Button 0 is the
 * pointer and stands for a null class; button n is item n - 1 of the current page. Painting and
 * mouse handling both go through TabRect and ButtonRect, so what is drawn and what is hit stay in
 * step.
 */
#include "apps/designer/palette_bar.h"

#include "platform/designer/palette.h"
#include "platform/graphics/theme.h"

namespace designer {

using namespace plat;

namespace {

// Null for an index outside the palette, as with no pages at all; callers then show the pointer
// button alone.
const TPalettePage* PageAt(int index) {
  const auto& pages = TPalette::Instance().GetPages();
  return index >= 0 && index < static_cast<int>(pages.size()) ? &pages[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

TPaletteBar::TPaletteBar(TComponent* owner) : TCustomControl(owner) {
  SetColor(clBtnFace);
  // The 8 is the 4 pixels ButtonRect leaves under the tabs plus 4 below the buttons.
  SetHeight(kTabHeight + kButton + 8);
}

int TPaletteBar::PageCount() const { return static_cast<int>(TPalette::Instance().GetPages().size()); }

// An index out of range leaves the page as it was. The armed class is untouched, so it stays armed
// while another page shows.
void TPaletteBar::SetPageIndex(int index) {
  if (index < 0 || index >= PageCount() || index == FPage) return;
  FPage = index;
  Invalidate();
}

// True also when the page was already showing; false means no page has that name.
bool TPaletteBar::ShowPage(const std::string& name) {
  const auto& pages = TPalette::Instance().GetPages();
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (SameText(pages[i].Name, name)) {
      SetPageIndex(static_cast<int>(i));
      return true;
    }
  return false;
}

TRect TPaletteBar::TabRect(int page) const {
  // Every tab is as wide as its name in bold (the chosen page's style), so
  // the tabs keep their places whichever page is chosen and whatever style
  // the canvas holds at the moment.
  TCanvas* c = GetCanvas();
  const TFontStyles style = c->GetFont()->GetStyle();
  c->GetFont()->SetStyle(TFontStyles{fsBold});
  int x = 4;
  TRect found;
  const auto& pages = TPalette::Instance().GetPages();
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
    // The 16 is 8 pixels each side of the name, matching the text offset in Paint. Names 40 and 60
    // wide give tabs from 4 to 60 and from 60 to 136.
    const int w = c->TextWidth(pages[static_cast<std::size_t>(i)].Name) + 16;
    if (i == page) {
      found = {x, 2, x + w, kTabHeight};
      // Leaves the loop rather than the method, so that the font style is put back below.
      break;
    }
    x += w;
  }
  c->GetFont()->SetStyle(style);
  return found;
}

TRect TPaletteBar::ButtonRect(int button) const {
  // Buttons after the pointer sit 6 pixels further right, which sets it apart from the classes.
  const int x = 4 + button * (kButton + 2) + (button > 0 ? 6 : 0);
  return {x, kTabHeight + 4, x + kButton, kTabHeight + 4 + kButton};
}

// Searches the current page only; -1 when the class is not on it. The first item gives 1, since 0
// is the pointer.
int TPaletteBar::ButtonOf(const std::string& className) const {
  const TPalettePage* page = PageAt(FPage);
  if (!page) return -1;
  for (std::size_t i = 0; i < page->Items.size(); ++i)
    if (SameText(page->Items[i].Class->Name(), className)) return static_cast<int>(i) + 1;
  return -1;
}

void TPaletteBar::SetArmed(const TClassInfo* cls) {
  if (FArmed == cls) return;
  FArmed = cls;
  Invalidate();
}

void TPaletteBar::Paint() {
  TCanvas* c = GetCanvas();
  const auto& pages = TPalette::Instance().GetPages();
  c->GetBrush()->SetStyle(bsClear);
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
    TRect t = TabRect(i);
    if (i == FPage) {
      c->GetBrush()->SetStyle(bsSolid);
      c->GetBrush()->SetColor(clWindow);
      c->FillRect(t);
      c->GetBrush()->SetStyle(bsClear);
    }
    TRect frame = t;
    Frame3D(c, frame, clBtnHighlight, clBtnShadow, 1);
    // Set after TabRect, which needs bold to measure and then restores the earlier style.
    c->GetFont()->SetStyle(i == FPage ? TFontStyles{fsBold} : TFontStyles{});
    c->TextOut(t.Left + 8, t.Top + (t.Height() - c->TextHeight("Ag")) / 2, pages[static_cast<std::size_t>(i)].Name);
  }
  c->GetFont()->SetStyle({});
  const TPalettePage* page = PageAt(FPage);
  const int count = page ? static_cast<int>(page->Items.size()) : 0;
  // Runs to count inclusive because of the pointer. Without a page only b = 0 is reached, so page
  // is not dereferenced.
  for (int b = 0; b <= count; ++b) {
    TRect r = ButtonRect(b);
    const TClassInfo* cls = b == 0 ? nullptr : page->Items[static_cast<std::size_t>(b - 1)].Class;
    // With nothing armed both sides are null, and the pointer is drawn pressed.
    const bool down = cls == FArmed;
    Frame3D(c, r, down ? clBtnShadow : clBtnHighlight, down ? clBtnHighlight : clBtnShadow, 1);
    if (b == FHover && !down) {
      c->GetBrush()->SetStyle(bsSolid);
      c->GetBrush()->SetColor(clBtnHighlight);
      c->FillRect(r);
    }
    if (b == 0) {
      // The pointer: an arrow.
      c->GetBrush()->SetStyle(bsSolid);
      c->GetBrush()->SetColor(clBlack);
      c->GetPen()->SetColor(clBlack);
      const int x = r.Left + 9, y = r.Top + 5;
      c->Polygon({{x, y}, {x, y + 16}, {x + 4, y + 12}, {x + 7, y + 18}, {x + 9, y + 17}, {x + 6, y + 11}, {x + 11, y + 11}});
      continue;
    }
    const TBitmap* bmp = page->Items[static_cast<std::size_t>(b - 1)].Bitmap.get();
    if (bmp && bmp->GetWidth() > 0) {
      c->Draw(r.Left + (r.Width() - bmp->GetWidth()) / 2 + (down ? 1 : 0),
              r.Top + (r.Height() - bmp->GetHeight()) / 2 + (down ? 1 : 0), bmp);
    } else {
      std::string initials;
      // Without a bitmap, up to three capitals after the first letter stand in: TDBGrid gives DBG.
      for (char ch : cls->Name().substr(1))
        if (ch >= 'A' && ch <= 'Z' && initials.size() < 3) initials += ch;
      c->GetBrush()->SetStyle(bsClear);
      c->GetFont()->SetSize(8);
      const TSize e = c->TextExtent(initials);
      c->TextOut(r.Left + (r.Width() - e.cx) / 2, r.Top + (r.Height() - e.cy) / 2, initials);
      // Undoes the size 8 before the next button is drawn.
      c->GetFont()->Assign(GetFont());
    }
  }
}

void TPaletteBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  for (int i = 0; i < PageCount(); ++i)
    if (TabRect(i).Contains({x, y})) return SetPageIndex(i);
  const TPalettePage* page = PageAt(FPage);
  const int count = page ? static_cast<int>(page->Items.size()) : 0;
  for (int b = 0; b <= count; ++b)
    if (ButtonRect(b).Contains({x, y})) {
      const TClassInfo* cls = b == 0 ? nullptr : page->Items[static_cast<std::size_t>(b - 1)].Class;
      SetArmed(cls);
      // Called even when the class was already armed, where SetArmed does nothing. Calling
      // SetArmed from code does not reach OnArm.
      if (OnArm) OnArm(cls);
      return;
    }
}

void TPaletteBar::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  const TPalettePage* page = PageAt(FPage);
  const int count = page ? static_cast<int>(page->Items.size()) : 0;
  int hover = -1;
  for (int b = 0; b <= count; ++b)
    if (ButtonRect(b).Contains({x, y})) hover = b;
  // Repaints and reports a hint only when the pointer crosses to another button; leaving them all
  // reports an empty hint.
  if (hover == FHover) return;
  FHover = hover;
  Invalidate();
  const std::string hint = hover < 0 ? "" : hover == 0 ? "Pointer" : page->Items[static_cast<std::size_t>(hover - 1)].Class->Name();
  SetHint(hint);
  if (OnHint) OnHint(hint);
}

}  // namespace designer
