#include "platform/controls/customcontrol.h"

#include "platform/classes/properties.h"

namespace plat {

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

TCustomControl::~TCustomControl() = default;

TCanvas* TCustomControl::GetCanvas() const {
  // Made when first asked for: many controls are created and never painted
  // or measured (hidden pages, controls made in bulk).
  if (!FCanvas) {
    FCanvas = std::make_unique<TCanvas>();
    FCanvas->GetFont()->Assign(GetFont());
  }
  return FCanvas.get();
}

void TCustomControl::FontChanged() {
  if (FCanvas) FCanvas->GetFont()->Assign(GetFont());
  TWinControl::FontChanged();
}

void TCustomControl::PaintWindow(HDC dc) {
  // An opaque control paints every pixel of its client area itself: filling
  // it first would only be painted over.
  if (!GetControlStyle().Contains(csOpaque)) TWinControl::PaintWindow(dc);
  TCanvas* canvas = GetCanvas();
  canvas->SetHandle(dc);
  canvas->GetFont()->Assign(GetFont());
  canvas->GetBrush()->SetColor(GetColor());
  canvas->GetBrush()->SetStyle(bsSolid);
  try {
    Paint();
  } catch (...) {
    canvas->SetHandle(nullptr);
    throw;
  }
  canvas->SetHandle(nullptr);
}

static const TClassInfo& kCustomControlInfo = DeclareClass<TCustomControl, TWinControl>("TCustomControl");

}  // namespace plat
