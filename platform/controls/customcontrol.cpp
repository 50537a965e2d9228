#include "platform/controls/customcontrol.h"

#include "platform/classes/properties.h"

namespace plat {

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), FCanvas(std::make_unique<TCanvas>()) {
  FCanvas->GetFont()->Assign(GetFont());
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::FontChanged() {
  FCanvas->GetFont()->Assign(GetFont());
  TWinControl::FontChanged();
}

void TCustomControl::PaintWindow(HDC dc) {
  // An opaque control paints every pixel of its client area itself: filling
  // it first would only be painted over.
  if (!GetControlStyle().Contains(csOpaque)) TWinControl::PaintWindow(dc);
  FCanvas->SetHandle(dc);
  FCanvas->GetFont()->Assign(GetFont());
  FCanvas->GetBrush()->SetColor(GetColor());
  FCanvas->GetBrush()->SetStyle(bsSolid);
  try {
    Paint();
  } catch (...) {
    FCanvas->SetHandle(nullptr);
    throw;
  }
  FCanvas->SetHandle(nullptr);
}

static const TClassInfo& kCustomControlInfo = DeclareClass<TCustomControl, TWinControl>("TCustomControl");

}  // namespace plat
