/*
 * Passes the notifications of one dataset on to the registered links, then to the source's own
 * events. DataEvent is the entry: it compares a state event with the cached FState, drops other
 * events while disabled, and leaves the walk to NotifyLinks. Attaching a dataset, detaching it and
 * switching enabled also end in a state event, so links hear of them as they hear of an open or
 * close.
 */
#include "platform/data/data_source.h"

#include <algorithm>
#include <iterator>

#include "platform/data/data_link.h"

namespace plat {

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

TDataSource::~TDataSource() {
  auto links = FLinks;
  FLinks.clear();
  for (TDataLink* link : links) link->Detach();
  if (FDataSet) {
    auto& list = FDataSet->FDataSources;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    FDataSet = nullptr;
  }
}

void TDataSource::SetDataSet(TDataSet* value) {
  if (value == FDataSet) return;
  if (FDataSet) {
    auto& list = FDataSet->FDataSources;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    FDataSet->RemoveFreeNotification(this);
  }
  FDataSet = value;
  if (value) {
    value->FDataSources.push_back(this);
    value->FreeNotification(this);
  }
  DataEvent(TDataEvent::deUpdateState, nullptr);
}

void TDataSource::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  DataEvent(TDataEvent::deUpdateState, nullptr);
}

TDataSetState TDataSource::GetState() const { return FDataSet && FEnabled ? FDataSet->GetState() : dsInactive; }

void TDataSource::Edit() {
  // GetState reports dsBrowse only for an enabled source with a dataset, so FDataSet is not null
  // here.
  if (FAutoEdit && GetState() == dsBrowse) FDataSet->Edit();
}

void TDataSource::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component && component == FDataSet) SetDataSet(nullptr);
}

void TDataSource::AddLink(TDataLink* link) {
  FLinks.push_back(link);
  ++FLinksVersion;
}

void TDataSource::RemoveLink(TDataLink* link) {
  // A link is listed once; controls freed together leave last first.
  auto it = std::find(FLinks.rbegin(), FLinks.rend(), link);
  // The base of a reverse iterator lies one place after its element: for A, B, C and a match on C
  // it is the end, and stepping once more gives C itself.
  if (it != FLinks.rend()) FLinks.erase(std::next(it).base());
  ++FLinksVersion;
}

void TDataSource::NotifyLinks(TDataEvent event, TField* info) {
  // A handler may detach or free links; walk a copy and skip the gone. Only
  // once the list has changed under the walk is each link looked up again.
  auto links = FLinks;
  const std::uint64_t version = FLinksVersion;
  for (TDataLink* link : links)
    if (FLinksVersion == version || std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end())
      link->DataEvent(event, info);
}

void TDataSource::DataEvent(TDataEvent event, TField* info) {
  if (event == TDataEvent::deUpdateState) {
    TDataSetState state = GetState();
    // An unchanged state stops here: enabling a source over a closed dataset gives dsInactive
    // before and after, so no link is called.
    if (state == FState) return;
    FState = state;
    NotifyLinks(event, info);
    if (OnStateChange.Assigned()) OnStateChange(this);
    return;
  }
  // State events are handled before this test, since disabling must itself reach the links, as
  // dsInactive.
  if (!FEnabled) return;
  NotifyLinks(event, info);
  switch (event) {
    case TDataEvent::deFieldChange:
    case TDataEvent::deRecordChange:
    case TDataEvent::deDataSetChange:
    case TDataEvent::deDataSetScroll:
    case TDataEvent::deLayoutChange:
      if (OnDataChange.Assigned()) OnDataChange(this, event == TDataEvent::deFieldChange ? info : nullptr);
      break;
    case TDataEvent::deUpdateRecord:
      if (OnUpdateData.Assigned()) OnUpdateData(this);
      break;
    default:
      break;
  }
}

}  // namespace plat
