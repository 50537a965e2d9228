#include "platform/classes/component.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "platform/classes/global_roots.h"
#include "platform/system/sysutils.h"

namespace plat {

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  // Subscribers learn first, while this object is still whole as a TComponent.
  NotifySubscribers();
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
  if (FGlobal) detail::ForgetGlobal(this);
}

TComponent* TComponent::GetComponent(int index) const {
  if (index < 0 || index >= GetComponentCount())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FComponents[index];
}

int TComponent::GetComponentIndex() const {
  if (!FOwner) return -1;
  auto& list = FOwner->FComponents;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty() || !FNameIndex) return nullptr;
  auto it = FNameIndex->find(UpperCase(name));
  return it == FNameIndex->end() ? nullptr : it->second;
}

void TComponent::IndexName(TComponent* component, const std::string& oldName) {
  if (!oldName.empty() && FNameIndex) {
    auto it = FNameIndex->find(UpperCase(oldName));
    if (it != FNameIndex->end() && it->second == component) FNameIndex->erase(it);
  }
  if (component->FName.empty()) return;
  if (!FNameIndex) FNameIndex = std::make_unique<std::unordered_map<std::string, TComponent*>>();
  (*FNameIndex)[UpperCase(component->FName)] = component;
}

static bool IsIdentifier(const std::string& s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

void TComponent::SetName(const std::string& name) {
  if (name == FName) return;
  if (!name.empty() && !IsIdentifier(name))
    throw EInvalidOperation("'" + name + "' is not a valid component name");
  if (!name.empty() && FOwner) {
    TComponent* other = FOwner->FindComponent(name);
    if (other && other != this)
      throw EInvalidOperation("A component named " + name + " already exists");
  }
  const std::string old = std::move(FName);
  FName = name;
  if (FOwner) FOwner->IndexName(this, old);
}

void TComponent::SetComponentStateFlags(TComponentState flags, bool on) {
  if (on) FComponentState |= flags;
  else FComponentState &= static_cast<TComponentState>(~flags);
}

void TComponent::SetLoading(bool loading) {
  SetComponentStateFlags(csLoading | csReading, loading);
  for (TComponent* c : FComponents) c->SetLoading(loading);
}

void TComponent::SetDesigning(bool designing) {
  SetComponentStateFlags(csDesigning, designing);
  for (TComponent* c : FComponents) c->SetDesigning(designing);
}

void TComponent::Destroying() {
  if (HasState(csDestroying)) return;
  FComponentState |= csDestroying;
  for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::InsertIntoList(TComponent* component) {
  FComponents.push_back(component);
  component->FOwner = this;
  IndexName(component, {});
}

void TComponent::RemoveFromList(TComponent* component) {
  // Components mostly leave last first (DestroyComponents): look from the end.
  auto it = std::find(FComponents.rbegin(), FComponents.rend(), component);
  if (it != FComponents.rend()) FComponents.erase(std::next(it).base());
  component->FOwner = nullptr;
  if (!component->FName.empty() && FNameIndex) {
    auto found = FNameIndex->find(UpperCase(component->FName));
    if (found != FNameIndex->end() && found->second == component) FNameIndex->erase(found);
  }
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component || component->FOwner == this) return;
  if (!component->FName.empty() && FindComponent(component->FName))
    throw EInvalidOperation("A component named " + component->FName + " already exists");
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  InsertIntoList(component);
  if (HasState(csDesigning)) component->SetDesigning(true);
  Notify(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->FOwner != this) return;
  Notify(component, opRemove);
  RemoveFromList(component);
}

void TComponent::NotifySubscribers() {
  while (!FFreeNotifies.empty()) {
    TComponent* other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    DropFrom(other->FFreeNotifies, this);
    other->Notify(this, opRemove);
  }
}

void TComponent::DropFrom(std::vector<TComponent*>& list, TComponent* component) {
  // Each appears at most once; the newest subscriptions end first, so look
  // from the end.
  auto it = std::find(list.rbegin(), list.rend(), component);
  if (it != list.rend()) list.erase(std::next(it).base());
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  // The two lists mirror each other: searching the shorter one keeps many
  // controls subscribing to one data source linear.
  const auto& shorter = FFreeNotifies.size() <= component->FFreeNotifies.size() ? FFreeNotifies : component->FFreeNotifies;
  TComponent* other = &shorter == &FFreeNotifies ? component : this;
  if (std::find(shorter.begin(), shorter.end(), other) == shorter.end()) {
    FFreeNotifies.push_back(component);
    component->FFreeNotifies.push_back(this);
  }
  FComponentState |= csFreeNotification;
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  // Mirrored lists again: the shorter one tells whether there is anything to
  // drop. A removal reaches components that hold no subscription (and a
  // subscriber told by NotifySubscribers, which has already dropped it): a
  // search of a data source's long list would find nothing at great cost.
  const bool mineShorter = FFreeNotifies.size() <= component->FFreeNotifies.size();
  auto& shorter = mineShorter ? FFreeNotifies : component->FFreeNotifies;
  auto& longer = mineShorter ? component->FFreeNotifies : FFreeNotifies;
  const std::size_t had = shorter.size();
  DropFrom(shorter, mineShorter ? component : this);
  if (shorter.size() != had) DropFrom(longer, mineShorter ? this : component);
}

TMethodTable& TComponent::Methods() {
  if (!FMethods) FMethods = std::make_unique<TMethodTable>();
  return *FMethods;
}

void TComponent::Loaded() { SetComponentStateFlags(csLoading | csReading, false); }

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component) RemoveFreeNotification(component);
  // A newcomer is news to its owner only: nothing else can hold a reference
  // to a component that did not exist, and telling every component of the
  // tree of every newcomer would make building a large form quadratic, in
  // code as when a form file is read.
  if (operation == opInsert) return;
  // Once this component is being freed, everything it owns goes with it: a
  // removal is not passed down to them all, which would make freeing a large
  // form quadratic. Whoever holds a reference to a component asked to be told
  // (FreeNotification); when one of ours leaves, they learn it here, while it
  // is still whole. Derived classes still see every call (they act before or
  // after this base), so an owner keeps track of its own components.
  if (HasState(csDestroying)) {
    if (operation == opRemove && component && component->FOwner == this) component->NotifySubscribers();
    return;
  }
  // A notified component may free others; walk by index and re-clamp.
  for (int i = GetComponentCount() - 1; i >= 0; --i) {
    if (i >= GetComponentCount()) {
      i = GetComponentCount();
      continue;
    }
    FComponents[i]->Notification(component, operation);
  }
}

void TComponent::DestroyComponents() {
  // Each one leaves through RemoveComponent, so that the components that
  // subscribed to it drop their references before it goes.
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    RemoveComponent(c);
    delete c;
  }
}

}  // namespace plat

#include "platform/classes/properties.h"

namespace plat {
namespace {
// Every component has a name and a tag in its form file.
const TClassInfo& kComponentInfo = DeclareClass<TComponent>("TComponent")
                                       .Property("Name", &TComponent::GetName, &TComponent::SetName)
                                       .Property("Tag", &TComponent::GetTag, &TComponent::SetTag)
                                       .Default(0);
}  // namespace
}  // namespace plat
