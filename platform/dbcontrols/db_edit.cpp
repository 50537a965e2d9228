#include "platform/dbcontrols/db_edit.h"

#include "platform/classes/properties.h"

namespace plat {

TDBEdit::TDBEdit(TComponent* owner) : TCustomEdit(owner), FDataLink(std::make_unique<TFieldDataLink>()) {
  FDataLink->SetControl(this);
  FDataLink->OnDataChange = TNotifyEvent(this, &TDBEdit::DataChange);
  FDataLink->OnUpdateData = TNotifyEvent(this, &TDBEdit::UpdateData);
  FDataLink->OnEditingChange = TNotifyEvent(this, &TDBEdit::EditingChange);
  TCustomEdit::SetReadOnly(true);
}

TDBEdit::~TDBEdit() { FDataLink.reset(); }

void TDBEdit::SetDataSource(TDataSource* v) {
  FDataLink->SetDataSource(v);
  if (v) v->FreeNotification(this);
}

void TDBEdit::SetReadOnly(bool v) {
  FDataLink->SetReadOnly(v);
  EditingChange(this);
}

void TDBEdit::Notification(TComponent* component, TOperation operation) {
  TCustomEdit::Notification(component, operation);
  if (FDataLink && operation == opRemove && component == GetDataSource()) SetDataSource(nullptr);
}

void TDBEdit::WndProc(TMessage& m) {
  if (m.Msg == CM_GETDATALINK) {
    m.Result = reinterpret_cast<LRESULT>(FDataLink.get());
    return;
  }
  TCustomEdit::WndProc(m);
}

void TDBEdit::ShowField() {
  TField* field = GetField();
  std::string text;
  if (field) {
    try {
      text = field->GetDisplayText();
    } catch (const std::exception&) {
      text.clear();  // a value the field cannot read shows as empty, never as garbage
    }
  }
  // The same text stays as it is, so the caret and selection survive the
  // dataset entering edit state under the user's first key.
  if (text == GetText()) {
    SetModified(false);
    return;
  }
  FShowing = true;
  try {
    SetText(text);
  } catch (...) {
    FShowing = false;
    throw;
  }
  FShowing = false;
  SetModified(false);
}

void TDBEdit::DataChange(TObject*) { ShowField(); }

void TDBEdit::UpdateData(TObject*) {
  if (TField* field = GetField()) field->SetAsString(GetText());
}

void TDBEdit::EditingChange(TObject*) {
  // Only a bound field that may be modified takes keys.
  TCustomEdit::SetReadOnly(!GetField() || !FDataLink->GetCanModify());
}

void TDBEdit::Change() {
  if (!FShowing) FDataLink->Modified();
  TCustomEdit::Change();
}

// The dataset must be editing before the edit base changes the text.
void TDBEdit::KeyDown(unsigned short& key, TShiftState shift) {
  // Delete, Ctrl+X and Ctrl+V change the text without a character.
  bool edits = key == VK_DELETE || (key == 'X' && shift.Contains(ssCtrl)) || (key == 'V' && shift.Contains(ssCtrl));
  if (edits && GetField() && !FDataLink->Edit()) key = 0;
  TCustomEdit::KeyDown(key, shift);
}

void TDBEdit::KeyPress(char32_t& key) {
  if (key == 27 && GetField()) {
    FDataLink->Reset();
    SelectAll();
    key = 0;
  }
  bool typing = key >= 32 || key == 8;
  if (typing && GetField() && !FDataLink->Edit()) key = 0;
  TCustomEdit::KeyPress(key);
}

void TDBEdit::CmExit(TMessage& m) {
  try {
    if (FDataLink->GetModified()) FDataLink->UpdateRecord();
  } catch (...) {
    SelectAll();
    try {
      SetFocus();
    } catch (...) {
    }
    throw;
  }
  TCustomEdit::CmExit(m);
}

static const TClassInfo& kDBEditInfo =
    DeclareClass<TDBEdit, TCustomEdit>("TDBEdit")
        .Property("DataField", &TDBEdit::GetDataField, &TDBEdit::SetDataField)
        .Property("DataSource", &TDBEdit::GetDataSource, &TDBEdit::SetDataSource)
        .Property("ReadOnly", &TDBEdit::GetReadOnly, &TDBEdit::SetReadOnly)
        .Default(TValue(false))
        .Property("AutoSelect", &TCustomEdit::GetAutoSelect, &TCustomEdit::SetAutoSelect)
        .Default(TValue(true))
        .Property("MaxLength", &TCustomEdit::GetMaxLength, &TCustomEdit::SetMaxLength)
        .Default(0)
        .Property("TabStop", &TDBEdit::GetTabStop, &TDBEdit::SetTabStop)
        .Default(TValue(true))
        .Creatable();

}  // namespace plat
