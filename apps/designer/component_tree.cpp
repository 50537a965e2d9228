/*
 * Lists the designed form's components as indented rows and turns mouse and key input into
 * selecting and renaming. Rebuild flattens the form into FRows; painting, hit testing and
 * scrolling then work on indexes into that list, offset by FTop, the first row in view. The
 * selection itself stays with the designer and is asked for when needed. The stored component
 * pointers are only as fresh as the last Rebuild, so it must run after components come or go.
 */
#include "apps/designer/component_tree.h"

#include <algorithm>

#include "platform/system/sysutils.h"

namespace designer {

using namespace plat;

namespace {
constexpr unsigned kF2 = 0x71;
}  // namespace

TComponentTree::TComponentTree(TComponent* owner, TFormDesigner* designer)
    : TCustomControl(owner), FDesigner(designer) {
  SetColor(clWindow);
  SetTabStop(true);
  FEdit = new TEdit(this);
  FEdit->SetParent(this);
  FEdit->SetVisible(false);
  FEdit->SetOnKeyDown([this](TObject*, unsigned short& key, TShiftState) {
    if (key == VK_RETURN) {
      key = 0;
      EndRename(true);
    } else if (key == VK_ESCAPE) {
      key = 0;
      EndRename(false);
    }
  });
  // Leaving the edit commits the name. Hiding it in EndRename can also make it lose focus, but
  // FRenaming is already -1 by then, so the name is not committed twice.
  FEdit->SetOnExit([this](TObject*) {
    if (FRenaming >= 0) EndRename(true);
  });
}

// Adds rows depth first, so a parent's row comes directly before those of its children. A control
// skipped for its owner is not descended into either.
void TComponentTree::AddControls(TWinControl* parent, int level) {
  TForm* form = FDesigner->Form();
  for (int i = 0; i < parent->GetControlCount(); ++i) {
    TControl* c = parent->GetControl(i);
    // Only the form's own components: not the chrome, not a composite's parts.
    if (c->GetOwner() != form) continue;
    FRows.push_back({c, level});
    if (auto* w = dynamic_cast<TWinControl*>(c)) AddControls(w, level + 1);
  }
}

void TComponentTree::Rebuild() {
  // FRenaming is an index into FRows, so the rename is dropped before the rows are cleared.
  if (FRenaming >= 0) EndRename(false);
  FRows.clear();
  TForm* form = FDesigner->Form();
  if (!form) return Invalidate();
  FRows.push_back({form, 0});
  AddControls(form, 1);
  for (int i = 0; i < form->GetComponentCount(); ++i)
    if (TComponent* c = form->GetComponent(i); !dynamic_cast<TControl*>(c)) FRows.push_back({c, 1});
  const auto& sel = FDesigner->Selection();
  if (!sel.empty()) ScrollIntoView(FindRow(sel.front()));
  // A shorter list can leave FTop past its end: with 12 rows and 10 visible, an FTop of 5 becomes
  // 2. The inner max keeps the upper bound from going below 0 when all rows fit.
  FTop = std::clamp(FTop, 0, std::max(0, RowCount() - VisibleRows()));
  Invalidate();
}

std::string TComponentTree::RowText(int row) const {
  const TComponent* c = RowComponent(row);
  return c->GetName() + ": " + c->ClassName();
}

int TComponentTree::FindRow(const TComponent* component) const {
  for (int i = 0; i < RowCount(); ++i)
    if (FRows[static_cast<std::size_t>(i)].Component == component) return i;
  return -1;
}

// The 2 pixels are the gap above the first row and the line along the bottom: a height of 200
// gives 198 / 18 = 11 rows. The minimum of 1 holds even for a tiny control.
int TComponentTree::VisibleRows() const { return std::max(1, (GetClientHeight() - 2) / kLine); }

// Moves FTop as little as possible: with 10 rows visible from 0, row 15 gives an FTop of 6. A row
// of -1, FindRow's answer for no match, is ignored.
void TComponentTree::ScrollIntoView(int row) {
  if (row < 0) return;
  if (row < FTop) FTop = row;
  if (row >= FTop + VisibleRows()) FTop = row - VisibleRows() + 1;
}

TRect TComponentTree::RowRect(int row) {
  ScrollIntoView(row);
  const int top = 1 + (row - FTop) * kLine;
  return {0, top, GetClientWidth() - (HasScrollBar() ? TRowScroller::kWidth : 0), top + kLine};
}

// Built anew from the current state on each call, so a change made to the returned bar is lost
// unless the caller copies it back.
TRowScroller TComponentTree::Scroller() const {
  TRowScroller bar;
  bar.Rows = RowCount();
  bar.Visible = VisibleRows();
  bar.Top = FTop;
  bar.Grab = FThumbGrab;
  bar.Bar = {GetClientWidth() - TRowScroller::kWidth, 0, GetClientWidth(), GetClientHeight() - 1};
  return bar;
}

void TComponentTree::ScrollTo(int top) {
  top = std::clamp(top, 0, std::max(0, RowCount() - VisibleRows()));
  if (top == FTop) return;
  FTop = top;
  // The edit stays where it was placed, so after a scroll it would cover another row; the rename
  // is cancelled instead.
  if (FRenaming >= 0) EndRename(false);
  Invalidate();
}

void TComponentTree::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  if (FThumbGrab >= 0) ScrollTo(Scroller().Drag(y));
}

void TComponentTree::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  FThumbGrab = -1;
}

void TComponentTree::Paint() {
  TCanvas* c = GetCanvas();
  c->GetBrush()->SetStyle(bsSolid);
  c->GetBrush()->SetColor(clWindow);
  c->FillRect(GetClientRect());
  for (int i = FTop; i < RowCount() && i < FTop + VisibleRows(); ++i) {
    const TRow& row = FRows[static_cast<std::size_t>(i)];
    const int top = 1 + (i - FTop) * kLine;
    const bool sel = FDesigner->IsSelected(row.Component);
    const int x = 4 + row.Level * 14;
    const std::string text = RowText(i);
    if (sel) {
      c->GetBrush()->SetStyle(bsSolid);
      c->GetBrush()->SetColor(clHighlight);
      c->FillRect({x - 2, top, x + c->TextWidth(text) + 3, top + kLine});
    }
    // A clear brush keeps the text from painting its own background over the highlight.
    c->GetBrush()->SetStyle(bsClear);
    c->GetFont()->SetColor(sel ? clHighlightText : clWindowText);
    c->TextOut(x, top + (kLine - c->TextHeight("Ag")) / 2, text);
  }
  c->GetFont()->SetColor(clWindowText);
  Scroller().Paint(c);
  // Where the tree ends and the inspector's tabs begin.
  c->GetPen()->SetColor(clBtnShadow);
  c->MoveTo(0, GetClientHeight() - 1);
  c->LineTo(GetClientWidth(), GetClientHeight() - 1);
}

void TComponentTree::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  if (ScrollBarRect().Contains({x, y})) {
    TRowScroller bar = Scroller();
    const int top = bar.Press(y);
    // Press worked on a local copy of the bar, so its grab is kept here for MouseMove to drag
    // with.
    FThumbGrab = bar.Grab;
    ScrollTo(top);
    return;
  }
  // With FTop 3, a y of 40 gives 3 + 39 / 18 = row 5. Division rounds towards zero, so a y of 0
  // would pass for the first row; the test below rejects it.
  const int row = FTop + (y - 1) / kLine;
  if (y < 1 || row >= RowCount()) return;
  // DblClick gets no coordinates and relies on this index, checking it again because the rows may
  // have changed since.
  FLastClicked = row;
  TComponent* c = RowComponent(row);
  // Selecting rebuilds this tree: nothing of the old rows is used after.
  FDesigner->Select(c, shift.Contains(ssShift) || shift.Contains(ssCtrl));
}

void TComponentTree::DblClick() {
  TCustomControl::DblClick();
  if (FLastClicked >= 0 && FLastClicked < RowCount()) BeginRename(FLastClicked);
}

void TComponentTree::KeyDown(unsigned short& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  const auto& sel = FDesigner->Selection();
  if (key == kF2 && sel.size() == 1) {
    BeginRename(FindRow(sel.front()));
    key = 0;
  } else if ((key == VK_UP || key == VK_DOWN) && sel.size() == 1) {
    // The first and last rows are the ends: a step beyond them selects nothing, yet the key is
    // still used up.
    const int row = FindRow(sel.front()) + (key == VK_UP ? -1 : 1);
    if (row >= 0 && row < RowCount()) FDesigner->Select(RowComponent(row));
    key = 0;
  }
}

void TComponentTree::WndProc(TMessage& m) {
  if (m.Msg == WM_MOUSEWHEEL) {
    // The wheel delta is the signed high word; without the 16-bit cast a downward turn, such as
    // 0xFF88 for -120, would read as positive.
    const auto delta = static_cast<std::int16_t>(HiWord(static_cast<LPARAM>(m.WParam)));
    ScrollTo(FTop + (delta > 0 ? -3 : 3));
    return;
  }
  TCustomControl::WndProc(m);
}

void TComponentTree::BeginRename(int row) {
  if (row < 0 || row >= RowCount()) return;
  FRenaming = row;
  const TRect r = RowRect(row);
  // Two pixels left of where Paint starts the text: 30 against 32 at level 2.
  const int x = 2 + FRows[static_cast<std::size_t>(row)].Level * 14;
  FEdit->SetBounds(x, r.Top, std::max(40, GetClientWidth() - x - 2), kLine + 2);
  FEdit->SetText(RowComponent(row)->GetName());
  FEdit->SetVisible(true);
  FEdit->SelectAll();
  if (FEdit->CanFocus()) FEdit->SetFocus();
  Invalidate();
}

void TComponentTree::EndRename(bool commit) {
  if (FRenaming < 0) return;
  TComponent* c = FRows[static_cast<std::size_t>(FRenaming)].Component;
  const std::string name = Trim(FEdit->GetText());
  // Cleared before the edit is hidden, so an exit event from hiding finds no rename under way. The
  // component and the text are read first, since Rename may lead to a rebuild of the rows.
  FRenaming = -1;
  FEdit->SetVisible(false);
  // The designer refuses a name that is taken or no identifier, and says why.
  if (commit && name != c->GetName()) FDesigner->Rename(c, name);
  else Invalidate();
}

}  // namespace designer
