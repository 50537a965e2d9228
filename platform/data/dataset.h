#pragma once
// TDataSet: a set of records seen one at a time, with navigation, editing and
// the notifications that data sources and data links rely on. The records
// themselves come from a descendant (TTable, TQuery) through the Internal*
// operations; this class keeps the state, the current record and the rules.
#include <string>
#include <vector>

#include "platform/classes/component.h"
#include "platform/data/fields.h"
#include "platform/system/events.h"

namespace plat {

class TDataSource;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// What a dataset tells its data sources and, through them, the data links.
enum class TDataEvent {
  deFieldChange,     // one field was written (info: the field)
  deRecordChange,    // the current record changed as a whole (Edit)
  deDataSetChange,   // the whole view changed (open, post, cancel, delete)
  deDataSetScroll,   // another record became current
  deLayoutChange,    // fields were created or freed
  deUpdateRecord,    // controls are asked to hand over pending data
  deUpdateState,     // State changed
  deCheckBrowseMode  // the record is about to be left
};

class TDataSet;
using TDataSetNotifyEvent = TEvent<TDataSet*>;
using TRecordValues = std::vector<TDbValue>;

class TDataSet : public TComponent {
 public:
  explicit TDataSet(TComponent* owner);
  ~TDataSet() override;

  TDataSetState GetState() const { return FState; }
  bool GetActive() const { return FState != dsInactive; }
  void SetActive(bool value);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }

  // Moving off a record that is being edited or inserted posts it first.
  void First();
  void Next();
  void Prior();
  void Last();
  // Moves up to `distance` records (negative: backwards); the number moved.
  int MoveBy(int distance);
  bool Eof() const { return FEof; }
  bool Bof() const { return FBof; }
  bool GetEof() const { return FEof; }
  bool GetBof() const { return FBof; }
  bool IsEmpty() const { return GetActive() && !FHasRecord; }
  int RecordCount() { return GetRecordCount(); }
  int GetRecordCount();

  TFields& GetFields() { return FFields; }
  const TFields& GetFields() const { return FFields; }
  TField* Fields(int index) const { return FFields.Get(index); }
  int FieldCount() const { return FFields.GetCount(); }
  int GetFieldCount() const { return FieldCount(); }
  // EDatabaseError naming the field and the dataset when there is none.
  TField* FieldByName(const std::string& name) const;
  TField* FindField(const std::string& name) const { return FFields.FindField(name); }

  void Edit();
  void Insert();
  void Append();
  // Hands pending control data to the fields, checks required fields and
  // writes the record. On any failure the dataset stays in edit or insert
  // state with every value as it was, so nothing typed is lost.
  void Post();
  void Cancel();
  void Delete();
  // Posts a modified record, cancels an unmodified one.
  void CheckBrowseMode();
  /// Reads the current record again as the database holds it now (another
  /// user's changes included); when it was deleted meanwhile the next record
  /// (else the last) becomes current. A pending edit is posted first, as on
  /// any move. Fires deDataSetChange to the data sources.
  virtual void Refresh();
  // Asks every data link to hand its pending change to its field.
  void UpdateRecord();

  bool CanModify() const;
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  // A field was written since the record was last posted, cancelled or left.
  bool GetModified() const { return FModified; }

  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TDataSetNotifyEvent OnNewRecord;

  void Loaded() override;

 protected:
  // The columns of the records to come; fields are made from them.
  virtual std::vector<TDbColumn> InternalOpen() = 0;
  virtual void InternalClose() = 0;
  // Each loads a record into `row` and returns true, or returns false and
  // leaves the position where it was.
  virtual bool InternalFirst(TRecordValues& row) = 0;
  virtual bool InternalLast(TRecordValues& row) = 0;
  virtual bool InternalNext(TRecordValues& row) = 0;
  virtual bool InternalPrior(TRecordValues& row) = 0;
  virtual int InternalRecordCount() = 0;
  virtual bool InternalCanModify() const { return false; }
  // Raises, before anything changes, when the current record cannot be edited.
  virtual void InternalCheckEdit() const {}
  // Writes the record (assigned: the fields written since Insert) and loads
  // it back into `row` as stored. Raises, changing nothing, when refused.
  virtual void InternalPost(TRecordValues& row, const TRecordValues& old, const std::vector<bool>& assigned,
                            bool inserting);
  // Deletes the current record and loads its neighbour into `row` (false: none left).
  virtual bool InternalDelete(TRecordValues& row);
  // Reads the current record again into `row` (false: no record left).
  virtual bool InternalRefresh(TRecordValues& row);

  // Descendants call this first in their destructors, while their own part
  // still exists: it closes without events and lets go of the data sources.
  void DestroyingDataSet();
  void CheckActive() const;
  void CheckInactive(const char* what) const;
  std::string DisplayName() const;

 private:
  friend class TField;
  friend class TDataSource;

  void DoOpen();
  void DoClose(bool withEvents);
  void SetState(TDataSetState state);
  void DataEvent(TDataEvent event, TField* info = nullptr);
  void CheckCanModify() const;
  void StartInsert();
  void Scroll(int direction);

  const TDbValue& FieldValue(int index) const;
  void CheckFieldWrite(const TField* field) const;
  void SetFieldValue(TField* field, TDbValue value);

  TDataSetState FState = dsInactive;
  bool FBof = true, FEof = true;
  bool FHasRecord = false, FOldHasRecord = false;
  bool FModified = false;
  bool FReadOnly = false;
  bool FStreamedActive = false;
  bool FDestroyed = false;
  TRecordValues FBuffer, FOldBuffer;
  TRecordValues FScratch;  // the next row of a move, read before it becomes the buffer
  std::vector<bool> FAssigned;
  TFields FFields;
  std::vector<TDataSource*> FDataSources;
};

}  // namespace plat
