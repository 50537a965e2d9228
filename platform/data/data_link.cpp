/*
 * Keeps a link in step with its data source and passes the source's events on to overridable
 * hooks. The source's state is boiled down to an active and an editing flag, and a hook runs only
 * when its flag flips. The field link builds on those hooks: it looks its field up by name,
 * narrows editing to what that field allows, and tracks whether there is a modification still to
 * hand over.
 */
#include "platform/data/data_link.h"

namespace plat {

// ---------------------------------------------------------------- TDataLink

TDataLink::~TDataLink() {
  if (FDataSource) FDataSource->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* value) {
  if (value == FDataSource) return;
  if (FDataSourceFixed) throw EDatabaseError("The data source of this link is fixed and cannot be changed");
  // The old source lets go before the new one is joined, and the state is worked out last, so the
  // hooks already see the new source.
  if (FDataSource) FDataSource->RemoveLink(this);
  FDataSource = value;
  if (value) value->AddLink(this);
  UpdateState();
}

void TDataLink::Detach() {
  // Clears the pointer without calling RemoveLink, and works on a fixed link too.
  FDataSource = nullptr;
  UpdateState();
}

// Active is settled before editing, which depends on it: going from dsEdit to no source calls
// ActiveChanged, then EditingChanged. Each flag is stored before its hook runs.
void TDataLink::UpdateState() {
  TDataSetState state = FDataSource ? FDataSource->GetState() : dsInactive;
  bool active = state != dsInactive;
  if (active != FActive) {
    FActive = active;
    ActiveChanged();
  }
  bool editing = FActive && (state == dsEdit || state == dsInsert) && !FReadOnly;
  if (editing != FEditing) {
    FEditing = editing;
    EditingChanged();
  }
}

void TDataLink::SetReadOnly(bool value) {
  if (value == FReadOnly) return;
  FReadOnly = value;
  UpdateState();
}

bool TDataLink::Edit() {
  if (!FReadOnly && FDataSource) FDataSource->Edit();
  return GetEditing();
}

void TDataLink::UpdateRecord() {
  // While this is set, DataEvent drops field and record changes; left set after an exception, it
  // would drop them for good.
  FUpdating = true;
  try {
    UpdateData();
  } catch (...) {
    FUpdating = false;
    throw;
  }
  FUpdating = false;
}

void TDataLink::DataEvent(TDataEvent event, TField* info) {
  // Comes before the active check, since an inactive link learns this way that it has become
  // active.
  if (event == TDataEvent::deUpdateState) {
    UpdateState();
    return;
  }
  if (!FActive) return;
  switch (event) {
    case TDataEvent::deFieldChange:
    case TDataEvent::deRecordChange:
      // The link's own hand-over of data is not echoed back to it.
      if (!FUpdating) RecordChanged(info);
      break;
    case TDataEvent::deDataSetChange: DataSetChanged(); break;
    case TDataEvent::deDataSetScroll: DataSetScrolled(); break;
    case TDataEvent::deLayoutChange: LayoutChanged(); break;
    case TDataEvent::deUpdateRecord: UpdateRecord(); break;
    case TDataEvent::deCheckBrowseMode: CheckBrowseMode(); break;
    default: break;
  }
}

// ---------------------------------------------------------------- TFieldDataLink

void TFieldDataLink::SetFieldName(const std::string& value) {
  if (value == FFieldName) return;
  FFieldName = value;
  UpdateField();
}

void TFieldDataLink::UpdateField() {
  TDataSet* ds = GetDataSet();
  SetField(GetActive() && ds && !FFieldName.empty() ? ds->FindField(FFieldName) : nullptr);
}

void TFieldDataLink::SetField(TField* value) {
  if (value == FField) return;
  FField = value;
  // Editing is worked out again first because it depends on the new field; the null then stands
  // for the whole record and forces a refresh.
  EditingChanged();
  RecordChanged(nullptr);
}

bool TFieldDataLink::GetCanModify() const { return !GetReadOnly() && (FField == nullptr || FField->CanModify()); }

bool TFieldDataLink::Edit() {
  if (GetCanModify()) TDataLink::Edit();
  return FFieldEditing;
}

void TFieldDataLink::Reset() { RecordChanged(nullptr); }

void TFieldDataLink::ActiveChanged() {
  UpdateField();
  if (OnActiveChange.Assigned()) OnActiveChange(this);
}

void TFieldDataLink::EditingChanged() { SetFieldEditing(TDataLink::GetEditing() && GetCanModify()); }

void TFieldDataLink::SetFieldEditing(bool value) {
  if (value == FFieldEditing) return;
  FFieldEditing = value;
  FModified = false;
  if (OnEditingChange.Assigned()) OnEditingChange(this);
}

void TFieldDataLink::LayoutChanged() { UpdateField(); }

void TFieldDataLink::RecordChanged(TField* field) {
  if (field == nullptr || field == FField) {
    FModified = false;
    if (OnDataChange.Assigned()) OnDataChange(this);
  }
}

void TFieldDataLink::UpdateData() {
  // The flag is cleared only after the handler returns, so if it throws, the modification still
  // counts as pending.
  if (!FModified) return;
  if (FField && OnUpdateData.Assigned()) OnUpdateData(this);
  FModified = false;
}

}  // namespace plat
