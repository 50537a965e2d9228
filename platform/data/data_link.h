#pragma once
#include "platform/data/data_export.h"
// Data links: how a control follows a data source. TDataLink turns the
// dataset's notifications into virtual calls; TFieldDataLink binds one field
// and turns them into the events a data-aware control handles. Every
// notification is synchronous: a field write, Edit, Reset and UpdateRecord
// call the link's events back from inside.
#include <string>

#include "platform/data/data_source.h"

namespace plat {

/// The link of a data-aware object to a TDataSource: told of data changes, state changes and requests for pending data.
class LC_DATA_API TDataLink : public TObject {
 public:
  TDataLink() = default;
  ~TDataLink() override;

  /// The data source linked to (not owned).
  TDataSource* GetDataSource() const { return FDataSource; }
  // EDatabaseError while DataSourceFixed is set.
  void SetDataSource(TDataSource* value);
  /// The data source's data set, or nullptr.
  TDataSet* GetDataSet() const { return FDataSource ? FDataSource->GetDataSet() : nullptr; }
  // A data source that the link's owner fixed, so it cannot be replaced.
  bool GetDataSourceFixed() const { return FDataSourceFixed; }
  /// When true the data source cannot be changed.
  void SetDataSourceFixed(bool value) { FDataSourceFixed = value; }
  // The data source is enabled and its dataset open.
  bool GetActive() const { return FActive; }
  // Active, the dataset edits or inserts a record, and the link may modify it.
  virtual bool GetEditing() const { return FEditing; }
  /// When true the link never puts the data set into edit state (property ReadOnly).
  bool GetReadOnly() const { return FReadOnly; }
  /// Sets ReadOnly.
  void SetReadOnly(bool value);

  // Asks the dataset to enter edit state (unless read-only); true when editing.
  virtual bool Edit();
  // Hands the link's pending data over now (UpdateData), without the echo.
  void UpdateRecord();

 protected:
  /// The data set opened or closed.
  virtual void ActiveChanged() {}
  /// Editing started or ended.
  virtual void EditingChanged() {}
  /// The whole view changed.
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  /// Another record became current.
  virtual void DataSetScrolled() { DataSetChanged(); }
  /// Fields were created or freed.
  virtual void LayoutChanged() { DataSetChanged(); }
  /// The current record (or one field of it) changed.
  virtual void RecordChanged(TField* /*field*/) {}
  /// Asked to hand pending data to the fields.
  virtual void UpdateData() {}
  /// The record is about to be left.
  virtual void CheckBrowseMode() {}
  /// Brings the link's idea of active and editing up to date.
  void UpdateState();

 private:
  friend class TDataSource;
  void DataEvent(TDataEvent event, TField* info);
  void Detach();

  TDataSource* FDataSource = nullptr;
  bool FDataSourceFixed = false;
  bool FActive = false;
  bool FEditing = false;
  bool FReadOnly = false;
  bool FUpdating = false;
};

/// A data link to one field of the data set, by name.
class LC_DATA_API TFieldDataLink : public TDataLink {
 public:
  // The control that owns the link (it answers CM_GETDATALINK with it).
  TComponent* GetControl() const { return FControl; }
  /// The control the link serves (not owned).
  void SetControl(TComponent* value) { FControl = value; }
  /// The name of the linked field (property FieldName).
  const std::string& GetFieldName() const { return FFieldName; }
  /// Links the field called `value`.
  void SetFieldName(const std::string& value);
  // The bound field; nullptr when inactive or when FieldName names no field.
  TField* GetField() const { return FField; }
  // Not read-only, and the field (when there is one) can be modified.
  bool GetCanModify() const;
  /// True when the field can be written.
  bool CanModify() const { return GetCanModify(); }
  bool GetEditing() const override { return FFieldEditing; }

  bool Edit() override;
  // Marks the link as holding a change from the control.
  void Modified() { FModified = true; }
  /// True when the control has a change not yet handed to the field.
  bool GetModified() const { return FModified; }
  // Drops the pending change and announces the record again (OnDataChange).
  void Reset();

  /// Fired when the field's value changed or another record became current.
  TNotifyEvent OnDataChange;
  /// Fired to hand the control's pending value to the field.
  TNotifyEvent OnUpdateData;
  /// Fired when editing starts or ends.
  TNotifyEvent OnEditingChange;
  /// Fired when the data set opens or closes.
  TNotifyEvent OnActiveChange;

 protected:
  void ActiveChanged() override;
  void EditingChanged() override;
  void LayoutChanged() override;
  void RecordChanged(TField* field) override;
  void UpdateData() override;

 private:
  void UpdateField();
  void SetField(TField* value);
  void SetFieldEditing(bool value);

  TComponent* FControl = nullptr;
  std::string FFieldName;
  TField* FField = nullptr;
  bool FModified = false;
  bool FFieldEditing = false;
};

}  // namespace plat
