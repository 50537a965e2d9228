/*
 * Paints the text of one dataset field, read through a field data link. The text is not cached: a
 * data change only invalidates the control, and Paint fetches it again through GetFieldText. The
 * link is created in the constructor and released first in the destructor.
 */
#include "platform/dbcontrols/db_text.h"

#include "platform/classes/properties.h"

namespace plat {

TDBText::TDBText(TComponent* owner) : TCustomControl(owner), FDataLink(std::make_unique<TFieldDataLink>()) {
  SetBounds(0, 0, 65, 17);
  SetColor(clBtnFace);
  SetParentColor(true);
  FDataLink->SetControl(this);
  FDataLink->OnDataChange = TNotifyEvent(this, &TDBText::DataChange);
}

TDBText::~TDBText() { FDataLink.reset(); }

void TDBText::SetDataSource(TDataSource* v) {
  FDataLink->SetDataSource(v);
  if (v) v->FreeNotification(this);
}

void TDBText::SetAlignment(TAlignment v) {
  if (v == FAlignment) return;
  FAlignment = v;
  Invalidate();
}

void TDBText::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  // FDataLink is tested first because GetDataSource dereferences it without a check.
  if (FDataLink && operation == opRemove && component == GetDataSource()) SetDataSource(nullptr);
}

void TDBText::WndProc(TMessage& m) {
  if (m.Msg == CM_GETDATALINK) {
    // Hands out a borrowed pointer; the control keeps ownership of the link.
    m.Result = reinterpret_cast<LRESULT>(FDataLink.get());
    return;
  }
  TCustomControl::WndProc(m);
}

std::string TDBText::GetFieldText() const {
  if (TField* field = GetField()) {
    try {
      return field->GetDisplayText();
    } catch (const std::exception&) {
      // A field that fails to give its text shows as blank, so the exception does not escape into
      // painting.
      return std::string();
    }
  }
  return HasState(csDesigning) ? GetDataField() : std::string();
}

void TDBText::DataChange(TObject*) { Invalidate(); }

void TDBText::Paint() {
  TCanvas* c = GetCanvas();
  std::string text = GetFieldText();
  TRect r = GetClientRect();
  int tw = c->TextWidth(text);
  // With width 65 and text 25 wide, x is 20 centred and 40 right-aligned. Text wider than the
  // control gives a negative x, so its start falls outside the left edge.
  int x = FAlignment == taCenter ? (r.Width() - tw) / 2 : FAlignment == taRightJustify ? r.Width() - tw : 0;
  c->GetBrush()->SetStyle(bsClear);
  c->GetFont()->SetColor(GetEnabled() ? GetFont()->GetColor() : clGrayText);
  c->TextRect(r, x, (r.Height() - c->TextHeight(text)) / 2, text);
}

// The default for Alignment matches the initial value of FAlignment; keep the two in step.
static const TClassInfo& kDBTextInfo =
    DeclareClass<TDBText, TCustomControl>("TDBText")
        .Property("Alignment", &TDBText::GetAlignment, &TDBText::SetAlignment)
        .Default(static_cast<int>(taLeftJustify))
        .Property("DataField", &TDBText::GetDataField, &TDBText::SetDataField)
        .Property("DataSource", &TDBText::GetDataSource, &TDBText::SetDataSource)
        .Property("ParentColor", &TDBText::GetParentColor, &TDBText::SetParentColor)
        .Default(TValue(true))
        .Creatable();

}  // namespace plat
