#pragma once
#include "platform/data/data_export.h"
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

/// What a data set is doing: closed, browsing, editing the current record, or inserting a new one.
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
/// The data set events (BeforeOpen, AfterPost, ...): the data set as sender.
using TDataSetNotifyEvent = TEvent<TDataSet*>;
/// The values of one record, one per field.
using TRecordValues = std::vector<TDbValue>;

/// A set of records with a current one: Open/Close, navigation (First, Next, Eof...),
/// Edit/Insert/Post/Cancel, Fields and FieldByName; State says which of these it is in.
class LC_DATA_API TDataSet : public TComponent {
 public:
  /// Creates the data set, closed, owned by `owner`.
  explicit TDataSet(TComponent* owner);
  ~TDataSet() override;

  /// The current state (property State).
  TDataSetState GetState() const { return FState; }
  /// True while open (property Active).
  bool GetActive() const { return FState != dsInactive; }
  /// Opens (reads the columns, makes the fields, goes to the first record) or closes; fires the Before/After events.
  void SetActive(bool value);
  /// SetActive(true).
  void Open() { SetActive(true); }
  /// SetActive(false).
  void Close() { SetActive(false); }

  // Moving off a record that is being edited or inserted posts it first.
  void First();
  /// The next record; Eof() when there is none.
  void Next();
  /// The previous record; Bof() when there is none.
  void Prior();
  /// The last record.
  void Last();
  // Moves up to `distance` records (negative: backwards); the number moved.
  int MoveBy(int distance);
  /// True after a move past the last record (or in an empty data set).
  bool Eof() const { return FEof; }
  /// True at the first record after First() or a move before it.
  bool Bof() const { return FBof; }
  /// Eof() as a property.
  bool GetEof() const { return FEof; }
  /// Bof() as a property.
  bool GetBof() const { return FBof; }
  /// True when open without any record.
  bool IsEmpty() const { return GetActive() && !FHasRecord; }
  /// The number of records.
  int RecordCount() { return GetRecordCount(); }
  /// RecordCount() as a property.
  int GetRecordCount();

  /// The fields of the current record (owned by the data set).
  TFields& GetFields() { return FFields; }
  /// The fields of the current record.
  const TFields& GetFields() const { return FFields; }
  /// The field at `index` (0 to FieldCount() - 1).
  TField* Fields(int index) const { return FFields.Get(index); }
  /// The number of fields.
  int FieldCount() const { return FFields.GetCount(); }
  /// FieldCount() as a property.
  int GetFieldCount() const { return FieldCount(); }
  // EDatabaseError naming the field and the dataset when there is none.
  TField* FieldByName(const std::string& name) const;
  /// The field called `name` (ignoring case), or nullptr.
  TField* FindField(const std::string& name) const { return FFields.FindField(name); }

  /// Starts editing the current record (State dsEdit); raises when it cannot be modified.
  void Edit();
  /// Starts a new record (State dsInsert); fires OnNewRecord.
  void Insert();
  /// Starts a new record to be added at the end (State dsInsert).
  void Append();
  // Hands pending control data to the fields, checks required fields and
  // writes the record. On any failure the dataset stays in edit or insert
  // state with every value as it was, so nothing typed is lost.
  void Post();
  /// Drops the changes of the edited or inserted record and browses again.
  void Cancel();
  /// Deletes the current record; its neighbour becomes current.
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

  /// True when records can be edited, inserted and deleted.
  bool CanModify() const;
  /// When true the data set refuses every change (property ReadOnly).
  bool GetReadOnly() const { return FReadOnly; }
  /// Sets ReadOnly.
  void SetReadOnly(bool value) { FReadOnly = value; }
  // A field was written since the record was last posted, cancelled or left.
  bool GetModified() const { return FModified; }

  ///@{
  /// Fired before and after opening and closing.
  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  ///@}
  ///@{
  /// Fired before and after Insert()/Append() and Edit().
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  ///@}
  ///@{
  /// Fired before and after Post() and Cancel(); a Before handler that raises stops it.
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  ///@}
  ///@{
  /// Fired before and after Delete() and a move to another record.
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  ///@}
  /// Fired when a new record starts, to give it default values.
  TDataSetNotifyEvent OnNewRecord;

  void Loaded() override;

 protected:
  // The columns of the records to come; fields are made from them.
  virtual std::vector<TDbColumn> InternalOpen() = 0;
  /// Lets go of the records (the dataset is closing).
  virtual void InternalClose() = 0;
  ///@{
  // Each loads a record into `row` and returns true, or returns false and
  // leaves the position where it was.
  virtual bool InternalFirst(TRecordValues& row) = 0;
  virtual bool InternalLast(TRecordValues& row) = 0;
  virtual bool InternalNext(TRecordValues& row) = 0;
  virtual bool InternalPrior(TRecordValues& row) = 0;
  ///@}
  /// How many records there are.
  virtual int InternalRecordCount() = 0;
  /// Records can be inserted, edited and deleted; false by default.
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
  /// EDatabaseError unless the dataset is open.
  void CheckActive() const;
  /// EDatabaseError, naming what cannot change, while the dataset is open.
  void CheckInactive(const char* what) const;
  /// The dataset's name for messages (its class name when it has none).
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
