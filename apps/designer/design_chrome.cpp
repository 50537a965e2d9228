/*
 * Implements the small controls the designer lays over a form. Handles and icons decide nothing
 * themselves: they pass mouse input to the designer along with the control or component they stand
 * for. A handle tracks a drag from press to release and reports each move in form coordinates. The
 * designer may replace these objects while handling such a call, so their own state is settled
 * beforehand.
 */
#include "apps/designer/design_chrome.h"

#include "platform/designer/palette.h"

namespace designer {

using namespace plat;

TGrabHandle::TGrabHandle(TComponent* owner, TFormDesigner* designer, TControl* target, THandlePos pos, bool active)
    : TCustomControl(owner), FDesigner(designer), FTarget(target), FPos(pos), FActive(active) {
  SetColor(active ? clBlack : clGray);
  SetBounds(0, 0, kSize, kSize);
}

// Centres the handle on its corner or edge middle: for a frame whose bottom right is (100, 60),
// that handle spans 97 to 103 across and 57 to 63 down.
void TGrabHandle::PlaceOn(const TRect& r) {
  const int h = kSize / 2;
  const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  int x = 0, y = 0;
  switch (FPos) {
    case THandlePos::TopLeft: x = r.Left, y = r.Top; break;
    case THandlePos::Top: x = cx, y = r.Top; break;
    case THandlePos::TopRight: x = r.Right, y = r.Top; break;
    case THandlePos::Right: x = r.Right, y = cy; break;
    case THandlePos::BottomRight: x = r.Right, y = r.Bottom; break;
    case THandlePos::Bottom: x = cx, y = r.Bottom; break;
    case THandlePos::BottomLeft: x = r.Left, y = r.Bottom; break;
    case THandlePos::Left: x = r.Left, y = cy; break;
  }
  SetBounds(x - h, y - h, kSize, kSize);
}

void TGrabHandle::Paint() {}

void TGrabHandle::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  // An inactive handle never starts a drag, so its moves and releases go no further than the base
  // class.
  FDragging = FActive && button == mbLeft;
}

void TGrabHandle::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  // Mouse positions are relative to the handle, so its own place is added: (10, 5) on a handle at
  // (97, 57) is (107, 62). The false says the drag is still going on.
  if (FDragging) FDesigner->HandleDragged(FTarget, FPos, {GetLeft() + x, GetTop() + y}, false);
}

void TGrabHandle::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (!FDragging) return TCustomControl::MouseUp(button, shift, x, y);
  FDragging = false;
  // The designer puts new handles in place of this one: nothing of this
  // object is touched after the call.
  FDesigner->HandleDragged(FTarget, FPos, {GetLeft() + x, GetTop() + y}, true);
}

TComponentIcon::TComponentIcon(TComponent* owner, TFormDesigner* designer, TComponent* target)
    : TCustomControl(owner), FDesigner(designer), FTarget(target) {
  SetColor(clBtnFace);
  SetHint(target->ClassName());
}

void TComponentIcon::SetSelected(bool selected) {
  // Setting the same state again causes no repaint.
  if (FSelected == selected) return;
  FSelected = selected;
  Invalidate();
}

void TComponentIcon::Paint() {
  TCanvas* c = GetCanvas();
  const TRect r = GetClientRect();
  c->GetBrush()->SetColor(FSelected ? clHighlight : clBtnShadow);
  c->FrameRect(r);
  // A second frame one pixel further in makes the selected border two pixels thick.
  if (FSelected) c->FrameRect({r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
  // The picture is the one the palette shows for the class. With no page, or no bitmap of any
  // width, the initials below stand in.
  const TPalettePage* page = TPalette::Instance().PageOf(TClassRegistry::Instance().ClassOf(FTarget));
  const TBitmap* bitmap = nullptr;
  if (page)
    for (const TPaletteItem& item : page->Items)
      if (item.Class == TClassRegistry::Instance().ClassOf(FTarget) && item.Bitmap && item.Bitmap->GetWidth() > 0)
        bitmap = item.Bitmap.get();
  if (bitmap) {
    c->Draw((r.Width() - bitmap->GetWidth()) / 2, (r.Height() - bitmap->GetHeight()) / 2, bitmap);
  } else {
    std::string initials;
    // Skips the first letter of the class name and takes up to three capitals from the rest:
    // TOpenDialog gives OD.
    for (char ch : FTarget->ClassName().substr(1))
      if (ch >= 'A' && ch <= 'Z' && initials.size() < 3) initials += ch;
    c->GetFont()->SetSize(8);
    const TSize e = c->TextExtent(initials);
    c->GetBrush()->SetStyle(bsClear);
    c->TextOut((r.Width() - e.cx) / 2, (r.Height() - e.cy) / 2, initials);
  }
}

void TComponentIcon::WndProc(TMessage& m) {
  // The icon stands for its component: a press selects it and a drag moves
  // it, as the designer handles them on a control. The designer may rebuild
  // the icons: nothing of this object is used after.
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      // True means the designer has dealt with the message, and this icon may be gone, so the base
      // class must not see it. Other messages, right clicks among them, go straight to the base
      // class.
      if (FDesigner->IsDesignMsg(this, m)) return;
      break;
    default:
      break;
  }
  TCustomControl::WndProc(m);
}

TBandEdge::TBandEdge(TComponent* owner) : TCustomControl(owner) { SetColor(clBlack); }

}  // namespace designer
