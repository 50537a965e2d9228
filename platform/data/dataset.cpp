/*
 * Runs a dataset as a state machine around one current record: closed, browsing, editing or
 * inserting. A typical operation checks the state, fires its Before event, calls an Internal
 * method for the rows, updates the buffer and the begin and end flags, then tells the data sources
 * through DataEvent and fires its After event. FBuffer holds the current row and FOldBuffer the
 * row from before Edit or Insert, which Cancel restores and Post hands on. Moving, inserting and
 * refreshing first settle a pending edit through CheckBrowseMode.
 */
#include "platform/data/dataset.h"

#include <algorithm>

#include "platform/data/data_source.h"

namespace plat {

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

TDataSet::~TDataSet() { DestroyingDataSet(); }

// Once ~TDataSet runs, virtual calls no longer reach a descendant's overrides, so a descendant
// that needs its own InternalClose has to call this from its own destructor. FDestroyed then turns
// the base call into a no-op.
void TDataSet::DestroyingDataSet() {
  if (FDestroyed) return;
  FDestroyed = true;
  if (GetActive()) DoClose(false);
  // Data sources forget this dataset now: the component notification that
  // would tell them comes only after this object is gone.
  auto sources = FDataSources;
  for (TDataSource* ds : sources) ds->SetDataSet(nullptr);
}

std::string TDataSet::DisplayName() const { return GetName().empty() ? ClassName() : GetName(); }

void TDataSet::CheckActive() const {
  if (!GetActive()) throw EDatabaseError(DisplayName() + ": cannot perform this operation on a closed dataset");
}

void TDataSet::CheckInactive(const char* what) const {
  if (GetActive()) throw EDatabaseError(DisplayName() + ": cannot change " + what + " of an open dataset");
}

// InternalCheckEdit is called for the exception it may throw; if it returns, the general error
// follows.
void TDataSet::CheckCanModify() const {
  if (CanModify()) return;
  // The dataset's own reason, when it has one, says more than the general one.
  if (GetActive() && !FReadOnly) InternalCheckEdit();
  throw EDatabaseError(DisplayName() + ": cannot modify a read-only dataset");
}

bool TDataSet::CanModify() const { return GetActive() && !FReadOnly && InternalCanModify(); }

void TDataSet::SetActive(bool value) {
  // While a form file is loading, the properties that say what to open may not be set yet, so the
  // value is only kept for Loaded().
  if (HasState(csLoading)) {
    FStreamedActive = value;
    return;
  }
  if (value == GetActive()) return;
  if (value) DoOpen();
  else DoClose(true);
}

void TDataSet::Loaded() {
  TComponent::Loaded();
  if (FStreamedActive) {
    FStreamedActive = false;
    SetActive(true);
  }
}

void TDataSet::DoOpen() {
  if (FDestroyed) return;
  if (BeforeOpen.Assigned()) BeforeOpen(this);
  try {
    std::vector<TDbColumn> columns = InternalOpen();
    FFields.FList.clear();
    for (auto& c : columns) {
      auto f = CreateField(this, c.Name, c.Type);
      f->FIndex = FFields.GetCount();
      f->FReadOnly = c.Generated;
      // The database fills a column that has a default or is generated, so only a NOT NULL column
      // with neither must be given a value.
      f->FRequired = c.NotNull && !c.HasDefault && !c.Generated;
      FFields.FList.push_back(std::move(f));
    }
    TRecordValues row;
    FHasRecord = InternalFirst(row);
    // An empty result still gets a row of nulls, one for each column, so the buffer matches the
    // field list.
    FBuffer = FHasRecord ? std::move(row) : TRecordValues(columns.size());
  } catch (...) {
    // Undoes a half-finished opening. An error from closing is swallowed so that the original one
    // reaches the caller.
    try {
      InternalClose();
    } catch (...) {
    }
    FFields.FList.clear();
    FBuffer.clear();
    FHasRecord = false;
    throw;
  }
  FBof = true;
  FEof = !FHasRecord;
  FModified = false;
  // Comes after the fields, buffer and flags are set, because it notifies the links, which may
  // read them at once.
  SetState(dsBrowse);
  if (AfterOpen.Assigned()) AfterOpen(this);
}

void TDataSet::DoClose(bool withEvents) {
  if (withEvents && BeforeClose.Assigned()) BeforeClose(this);
  // Links let go of their fields before the fields are freed.
  SetState(dsInactive);
  // A failure to close is dropped so that the clearing below still happens.
  try {
    InternalClose();
  } catch (...) {
  }
  FFields.FList.clear();
  FBuffer.clear();
  FOldBuffer.clear();
  FAssigned.clear();
  FHasRecord = FOldHasRecord = FModified = false;
  FBof = FEof = true;
  if (withEvents && AfterClose.Assigned()) AfterClose(this);
}

void TDataSet::SetState(TDataSetState state) {
  if (state == FState) return;
  FState = state;
  DataEvent(TDataEvent::deUpdateState);
}

void TDataSet::DataEvent(TDataEvent event, TField* info) {
  if (FDataSources.empty()) return;
  // A handler may detach a data source (or free it); walk a copy and skip the gone.
  auto sources = FDataSources;
  for (TDataSource* ds : sources)
    if (std::find(FDataSources.begin(), FDataSources.end(), ds) != FDataSources.end()) ds->DataEvent(event, info);
}

// ---------------------------------------------------------------- navigation

void TDataSet::Scroll(int direction) {
  CheckActive();
  // Posts or cancels a pending edit; if the post throws, the dataset does not move.
  CheckBrowseMode();
  if (BeforeScroll.Assigned()) BeforeScroll(this);
  TRecordValues row;
  switch (direction) {
    case -2:  // first
      FHasRecord = InternalFirst(row);
      FBuffer = FHasRecord ? std::move(row) : TRecordValues(FFields.GetCount());
      FBof = true;
      FEof = !FHasRecord;
      DataEvent(TDataEvent::deDataSetChange);
      break;
    case 2:  // last
      row = FBuffer;  // a forward-only query already on its last row keeps it
      FHasRecord = InternalLast(row);
      FBuffer = FHasRecord ? std::move(row) : TRecordValues(FFields.GetCount());
      FEof = true;
      FBof = !FHasRecord;
      DataEvent(TDataEvent::deDataSetChange);
      break;
    case 1:
      // Straight into the record buffer: a forward read reuses its storage.
      if (FHasRecord && InternalNext(FBuffer)) {
        FBof = false;
        DataEvent(TDataEvent::deDataSetScroll);
      } else {
        // The last row stays current and only the flag changes: on row 3 of 3, Next() sets FEof
        // and sends no data event. InternalNext must therefore leave the buffer intact when it
        // returns false.
        FEof = true;
      }
      break;
    default:
      // Reads into the scratch row, so a failed step cannot disturb the current one.
      if (FHasRecord && InternalPrior(FScratch)) {
        FBuffer.swap(FScratch);
        FEof = false;
        DataEvent(TDataEvent::deDataSetScroll);
      } else {
        FBof = true;
      }
      break;
  }
  if (AfterScroll.Assigned()) AfterScroll(this);
}

void TDataSet::First() { Scroll(-2); }
void TDataSet::Last() { Scroll(2); }
void TDataSet::Next() { Scroll(1); }
void TDataSet::Prior() { Scroll(-1); }

// Returns the signed number of steps really made. With two rows left, MoveBy(5) returns 2 and sets
// FEof, while MoveBy(2) also returns 2 but does not set it, since only a failed step does.
int TDataSet::MoveBy(int distance) {
  CheckActive();
  CheckBrowseMode();
  if (distance == 0) return 0;
  if (BeforeScroll.Assigned()) BeforeScroll(this);
  int moved = 0;
  // Read into a row kept for the purpose and swapped with the buffer: a
  // step reuses the texts of the rows before it instead of allocating.
  TRecordValues& row = FScratch;
  while (moved != distance && FHasRecord) {
    bool ok = distance > 0 ? InternalNext(row) : InternalPrior(row);
    if (!ok) {
      if (distance > 0) FEof = true;
      else FBof = true;
      break;
    }
    FBuffer.swap(row);
    if (distance > 0) {
      ++moved;
      FBof = false;
    } else {
      --moved;
      FEof = false;
    }
  }
  // The links hear of the whole move once, not of each row passed.
  if (moved != 0) DataEvent(TDataEvent::deDataSetScroll);
  if (AfterScroll.Assigned()) AfterScroll(this);
  return moved;
}

int TDataSet::GetRecordCount() {
  CheckActive();
  return InternalRecordCount();
}

TField* TDataSet::FieldByName(const std::string& name) const {
  TField* f = FindField(name);
  if (!f) throw EDatabaseError(DisplayName() + ": field '" + name + "' not found");
  return f;
}

// ---------------------------------------------------------------- editing

void TDataSet::Edit() {
  CheckActive();
  // A second call must not save the half-edited row over the original in FOldBuffer.
  if (FState == dsEdit || FState == dsInsert) return;
  CheckCanModify();
  // With no record to edit, editing starts a new one.
  if (!FHasRecord) {
    Insert();
    return;
  }
  InternalCheckEdit();
  if (BeforeEdit.Assigned()) BeforeEdit(this);
  FOldBuffer = FBuffer;
  FOldHasRecord = FHasRecord;
  // Marks which fields get written during this edit; InternalPost receives the marks together with
  // the old row.
  FAssigned.assign(FBuffer.size(), false);
  FModified = false;
  SetState(dsEdit);
  DataEvent(TDataEvent::deRecordChange);
  if (AfterEdit.Assigned()) AfterEdit(this);
}

void TDataSet::StartInsert() {
  CheckActive();
  CheckBrowseMode();
  CheckCanModify();
  if (BeforeInsert.Assigned()) BeforeInsert(this);
  FOldBuffer = FBuffer;
  FOldHasRecord = FHasRecord;
  FBuffer.assign(FFields.GetCount(), TDbValue{});
  FAssigned.assign(FBuffer.size(), false);
  // The record flag and the insert state must be set before OnNewRecord runs: without them
  // FieldValue would return null and CheckFieldWrite would refuse the handler's values. FModified
  // is cleared beforehand too, so values written by the handler count as a change.
  FHasRecord = true;
  FModified = false;
  SetState(dsInsert);
  try {
    if (OnNewRecord.Assigned()) OnNewRecord(this);
  } catch (...) {
    // A failing handler puts the previous record back, and the dataset browses again.
    FBuffer = FOldBuffer;
    FHasRecord = FOldHasRecord;
    FModified = false;
    SetState(dsBrowse);
    throw;
  }
  DataEvent(TDataEvent::deDataSetChange);
  if (AfterInsert.Assigned()) AfterInsert(this);
}

void TDataSet::Insert() { StartInsert(); }
void TDataSet::Append() { StartInsert(); }

void TDataSet::UpdateRecord() {
  if (FState != dsEdit && FState != dsInsert)
    throw EDatabaseError(DisplayName() + ": dataset not in edit or insert mode");
  DataEvent(TDataEvent::deUpdateRecord);
}

void TDataSet::Post() {
  CheckActive();
  if (FState != dsEdit && FState != dsInsert)
    throw EDatabaseError(DisplayName() + ": dataset not in edit or insert mode");
  // Controls hand over their pending values first, so that BeforePost and the validation see them.
  UpdateRecord();
  if (BeforePost.Assigned()) BeforePost(this);
  // The fields' rules: required, range, validation handlers.
  for (auto& f : FFields.FList) f->Validate();
  bool inserting = FState == dsInsert;
  // InternalPost gets a copy that it may alter. If it throws, the buffer and the edit state
  // remain, and the user can correct the record or cancel.
  TRecordValues stored = FBuffer;
  InternalPost(stored, FOldBuffer, FAssigned, inserting);
  FBuffer = std::move(stored);
  FHasRecord = true;
  FModified = false;
  // An empty dataset had both flags set, which no longer holds with a record in it.
  if (inserting) FBof = FEof = false;
  SetState(dsBrowse);
  DataEvent(TDataEvent::deDataSetChange);
  if (AfterPost.Assigned()) AfterPost(this);
}

void TDataSet::Cancel() {
  if (FState != dsEdit && FState != dsInsert) return;
  if (BeforeCancel.Assigned()) BeforeCancel(this);
  FBuffer = FOldBuffer;
  FHasRecord = FOldHasRecord;
  FModified = false;
  SetState(dsBrowse);
  DataEvent(TDataEvent::deDataSetChange);
  if (AfterCancel.Assigned()) AfterCancel(this);
}

void TDataSet::Delete() {
  CheckActive();
  // A record not yet posted is only dropped, and the row from before the insert returns.
  if (FState == dsInsert) {
    Cancel();
    return;
  }
  if (!FHasRecord) throw EDatabaseError(DisplayName() + ": cannot delete from an empty dataset");
  CheckCanModify();
  if (BeforeDelete.Assigned()) BeforeDelete(this);
  TRecordValues row = FBuffer;
  // The row goes in as the record to delete and comes back as the one to show next; false means
  // none is left.
  bool has = InternalDelete(row);
  FBuffer = has ? std::move(row) : TRecordValues(FFields.GetCount());
  FHasRecord = has;
  if (!has) FBof = FEof = true;
  FModified = false;
  SetState(dsBrowse);
  DataEvent(TDataEvent::deDataSetChange);
  if (AfterDelete.Assigned()) AfterDelete(this);
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  // Links may react by ending the edit themselves, so the state is tested only afterwards.
  DataEvent(TDataEvent::deCheckBrowseMode);
  if (FState == dsEdit || FState == dsInsert) {
    // Comes before the test of FModified, because a value still held by a control sets that flag
    // only once it is written to its field. An untouched record is cancelled, so merely moving on
    // writes nothing.
    UpdateRecord();
    if (FModified) Post();
    else Cancel();
  }
}

void TDataSet::Refresh() {
  CheckActive();
  CheckBrowseMode();
  TRecordValues row;
  FHasRecord = InternalRefresh(row);
  FBuffer = FHasRecord ? std::move(row) : TRecordValues(FFields.GetCount());
  if (!FHasRecord) FBof = FEof = true;
  DataEvent(TDataEvent::deDataSetChange);
}

// Unless overridden, a refresh starts over at the first row and does not keep the position.
bool TDataSet::InternalRefresh(TRecordValues& row) { return InternalFirst(row); }

void TDataSet::InternalPost(TRecordValues&, const TRecordValues&, const std::vector<bool>&, bool) {
  throw EDatabaseError(DisplayName() + ": cannot modify a read-only dataset");
}

bool TDataSet::InternalDelete(TRecordValues&) {
  throw EDatabaseError(DisplayName() + ": cannot modify a read-only dataset");
}

// ---------------------------------------------------------------- field access

const TDbValue& TDataSet::FieldValue(int index) const {
  // Static, so that the returned reference outlives the call; it stands in when there is no record
  // or the index is out of range.
  static const TDbValue kNull;
  if (!FHasRecord || index < 0 || index >= static_cast<int>(FBuffer.size())) return kNull;
  return FBuffer[index];
}

void TDataSet::CheckFieldWrite(const TField* field) const {
  if (FState != dsEdit && FState != dsInsert)
    throw EDatabaseError("Cannot modify field '" + field->GetFieldName() + "': " + DisplayName() +
                         " is not in edit or insert mode");
  if (field->GetReadOnly()) throw EDatabaseError("Field '" + field->GetFieldName() + "' cannot be modified");
}

void TDataSet::SetFieldValue(TField* field, TDbValue value) {
  CheckFieldWrite(field);
  FBuffer[field->FIndex] = std::move(value);
  // Set even when the new value equals the old one, as no comparison is made.
  FAssigned[field->FIndex] = true;
  FModified = true;
  // Handlers run before the write returns and already see the new value in the buffer.
  DataEvent(TDataEvent::deFieldChange, field);
}

}  // namespace plat
