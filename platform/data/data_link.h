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

  TDataSource* GetDataSource() const { return FDataSource; }
  // EDatabaseError while DataSourceFixed is set.
  void SetDataSource(TDataSource* value);
  TDataSet* GetDataSet() const { return FDataSource ? FDataSource->GetDataSet() : nullptr; }
  // A data source that the link's owner fixed, so it cannot be replaced.
  bool GetDataSourceFixed() const { return FDataSourceFixed; }
  void SetDataSourceFixed(bool value) { FDataSourceFixed = value; }
  // The data source is enabled and its dataset open.
  bool GetActive() const { return FActive; }
  // Active, the dataset edits or inserts a record, and the link may modify it.
  virtual bool GetEditing() const { return FEditing; }
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);

  // Asks the dataset to enter edit state (unless read-only); true when editing.
  virtual bool Edit();
  // Hands the link's pending data over now (UpdateData), without the echo.
  void UpdateRecord();

 protected:
  virtual void ActiveChanged() {}
  virtual void EditingChanged() {}
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  virtual void DataSetScrolled() { DataSetChanged(); }
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void RecordChanged(TField* /*field*/) {}
  virtual void UpdateData() {}
  virtual void CheckBrowseMode() {}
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
  void SetControl(TComponent* value) { FControl = value; }
  const std::string& GetFieldName() const { return FFieldName; }
  void SetFieldName(const std::string& value);
  // The bound field; nullptr when inactive or when FieldName names no field.
  TField* GetField() const { return FField; }
  // Not read-only, and the field (when there is one) can be modified.
  bool GetCanModify() const;
  bool CanModify() const { return GetCanModify(); }
  bool GetEditing() const override { return FFieldEditing; }

  bool Edit() override;
  // Marks the link as holding a change from the control.
  void Modified() { FModified = true; }
  bool GetModified() const { return FModified; }
  // Drops the pending change and announces the record again (OnDataChange).
  void Reset();

  TNotifyEvent OnDataChange;
  TNotifyEvent OnUpdateData;
  TNotifyEvent OnEditingChange;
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
