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
  explicit TDataSource(TComponent* owner);
  ~TDataSource() override;

  TDataSet* GetDataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* value);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool value);
  // Lets controls put the dataset into edit state when the user starts typing.
  bool GetAutoEdit() const { return FAutoEdit; }
  void SetAutoEdit(bool value) { FAutoEdit = value; }
  // The dataset's state; dsInactive without a dataset or while disabled.
  TDataSetState GetState() const;

  // Puts a browsing dataset into edit state when AutoEdit allows it.
  void Edit();

  TDataChangeEvent OnDataChange;
  TNotifyEvent OnStateChange;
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
