#pragma once
#include "platform/data/data_export.h"
// TDataSource: the meeting point of one dataset and the data links of the
// controls that show it. The dataset is referenced, not owned; when it is
// freed the reference is cleared.
#include <cstdint>
#include <vector>

#include "platform/data/dataset.h"

namespace plat {

class TDataLink;
using TDataChangeEvent = TEvent<TObject*, TField*>;  // field: the one written, or nullptr

/// Connects a TDataSet to data-aware controls; not owned, notified when freed.
class LC_DATA_API TDataSource : public TComponent {
 public:
  /// Creates the data source, owned by `owner`.
  explicit TDataSource(TComponent* owner);
  ~TDataSource() override;

  /// The data set it connects (not owned; property DataSet).
  TDataSet* GetDataSet() const { return FDataSet; }
  /// Connects `value`; the data links see the new data.
  void SetDataSet(TDataSet* value);
  /// When false the data links see no data (property Enabled).
  bool GetEnabled() const { return FEnabled; }
  /// Sets Enabled.
  void SetEnabled(bool value);
  // Lets controls put the dataset into edit state when the user starts typing.
  bool GetAutoEdit() const { return FAutoEdit; }
  /// Sets AutoEdit.
  void SetAutoEdit(bool value) { FAutoEdit = value; }
  // The dataset's state; dsInactive without a dataset or while disabled.
  TDataSetState GetState() const;

  // Puts a browsing dataset into edit state when AutoEdit allows it.
  void Edit();

  /// Fired when the data changed or another record became current.
  TDataChangeEvent OnDataChange;
  /// Fired when the data set's State changed.
  TNotifyEvent OnStateChange;
  /// Fired before the record is written, to hand over pending data.
  TNotifyEvent OnUpdateData;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TDataSet;
  friend class TDataLink;
  void DataEvent(TDataEvent event, TField* info);
  void NotifyLinks(TDataEvent event, TField* info);
  void AddLink(TDataLink* link);
  void RemoveLink(TDataLink* link);

  TDataSet* FDataSet = nullptr;
  bool FEnabled = true;
  bool FAutoEdit = true;
  TDataSetState FState = dsInactive;
  std::vector<TDataLink*> FLinks;
  std::uint64_t FLinksVersion = 0;  // counts additions and removals
};

}  // namespace plat
